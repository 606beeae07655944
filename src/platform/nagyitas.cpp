#include "nagyitas.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

int nagyitas = 1;

int nagyitas_vissza(int v, int n)
{
    if (n <= 1)
        return v;
    return v >= 0 ? v / n : -((-v + n - 1) / n);
}

// A plain loop over rows: the first row of each block is built pixel by
// pixel, the others are copies of it, which the C library does at its best
// speed on every processor.
void nagyitas_sorok(BITMAP *forras, int fy, int db, BITMAP *cel, int cy, int n)
{
    if (n < 1)
        return;
    const int w = std::min(forras->w, cel->w / n);
    if (w <= 0)
        return;
    const std::size_t sor_bajt = static_cast<std::size_t>(w) * n * sizeof(uint32_t);
    for (int r = 0; r < db; r++) {
        const int y = fy + r;
        const int c0 = cy + r * n;
        if (y < 0 || y >= forras->h || c0 < 0 || c0 >= cel->h)
            continue;
        const uint32_t *be = reinterpret_cast<const uint32_t *>(forras->line[y]);
        uint32_t *ki = reinterpret_cast<uint32_t *>(cel->line[c0]);
        if (n == 1) {
            std::memcpy(ki, be, sor_bajt);
        } else if (n == 2) {
            for (int x = 0; x < w; x++)
                ki[2 * x] = ki[2 * x + 1] = be[x];
        } else {
            for (int x = 0; x < w; x++)
                std::fill_n(ki + x * n, n, be[x]);
        }
        for (int k = 1; k < n && c0 + k < cel->h; k++)
            if (cel->line[c0 + k] != cel->line[c0]) // a row that is the same memory holds it already
                std::memcpy(cel->line[c0 + k], ki, sor_bajt);
    }
}
