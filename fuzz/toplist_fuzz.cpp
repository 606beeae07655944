// Fuzz target: the top list reader. Whatever the text holds, there are ten
// entries, every name ends inside its slot, and every name is written back
// as exactly one non-empty token; so is the entry of a waiting result.
#include "toplista.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

// A name in the file's form: one token, not empty, within its slot.
static void egy_token(const char *nev)
{
    const size_t n = std::strlen(nev);
    if (n == 0 || n > NEV_MAX)
        std::abort();
    for (size_t j = 0; j < n; j++)
        if (std::isspace(static_cast<unsigned char>(nev[j])))
            std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *adat, size_t meret)
{
    const std::string szoveg(reinterpret_cast<const char *>(adat), meret);
    Toplista t;
    std::memset(&t, 'Z', sizeof t);
    toplista_szovegbol(szoveg, t);
    for (int i = 0; i < TOP_DB; i++) {
        const size_t hossz = strnlen(t.nevek[i], sizeof t.nevek[i]);
        if (hossz == sizeof t.nevek[i])
            std::abort();
        char ki[NEV_MAX + 1];
        toplista_nev(t.nevek[i], ki);
        egy_token(ki);
    }
    Bejegyzes e;
    std::memset(&e, 'Z', sizeof e);
    if (toplista_bejegyzes(szoveg, &e))
        egy_token(e.nev);
    return 0;
}
