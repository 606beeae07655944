// Fuzz target: the word list reader. Whatever the file holds, the chosen word
// is empty or a word the player can complete, and nothing is read or written
// out of bounds (the build adds AddressSanitizer).
#include "szolista.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The reader explains bad lists on standard error; keep the fuzzer's output
    // readable. Only the stream variable is swapped: libFuzzer and the
    // sanitizers keep writing their reports to file descriptor 2.
    stderr = std::fopen("/dev/null", "w");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *adat, size_t meret)
{
    std::FILE *f = fmemopen(const_cast<uint8_t *>(adat), meret, "r");
    if (!f)
        return 0;
    std::memset(szo, 'Z', sizeof szo);
    szolista_fajlbol(f);
    std::fclose(f);
    const size_t hossz = strnlen(szo, sizeof szo);
    if (hossz == sizeof szo)
        std::abort(); // not terminated inside szo
    for (size_t i = 0; i < hossz; i++)
        if (szo[i] < 'a' || szo[i] > 'z')
            std::abort(); // a word the player could not complete
    return 0;
}
