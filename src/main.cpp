// akasztofa: a letter-guessing word game. The program is procedural on
// purpose: free functions, plain records and a few globals (the back buffer,
// the tick counters, the key table and the secret word), one module per
// concern. Screens are functions that run their own loop and return.
#include "main.h"

#include "grafika.h"
#include "screens.h"

int main()
{
    if (grafika_be(KEPERNYO_W, KEPERNYO_H) != 0)
        return 1;
    jatekmenu();
    grafika_ki();
    return 0;
}
END_OF_MAIN()
