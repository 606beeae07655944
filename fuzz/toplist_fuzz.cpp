// Fuzz target: the top list reader. Whatever the file holds, there are ten
// entries, every name ends inside its slot, and every name is written back
// as exactly one non-empty token.
#include "toplist.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *adat, size_t meret)
{
    std::FILE *f = fmemopen(const_cast<uint8_t *>(adat), meret, "r");
    if (!f)
        return 0;
    Toplista t;
    std::memset(&t, 'Z', sizeof t);
    toplista_olvas_fajlbol(f, t);
    std::fclose(f);
    for (int i = 0; i < TOP_DB; i++) {
        const size_t hossz = strnlen(t.nevek[i], sizeof t.nevek[i]);
        if (hossz == sizeof t.nevek[i])
            std::abort();
        char ki[NEV_MAX + 1];
        nev_fajlba(t.nevek[i], ki);
        const size_t n = std::strlen(ki);
        if (n == 0 || n > NEV_MAX)
            std::abort();
        for (size_t j = 0; j < n; j++)
            if (std::isspace(static_cast<unsigned char>(ki[j])))
                std::abort();
    }
    return 0;
}
