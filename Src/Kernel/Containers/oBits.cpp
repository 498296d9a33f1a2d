#include "Kernel/Containers/oBits.h"

uint32_t oCountLeadingZeros(uint32_t a_uValue)
{
    // Smear the highest set bit downwards, then count the zeros above it as
    // the population count of the complement.
    uint32_t x = a_uValue;
    x |= x >> 1;
    x |= x >> 2;
    x |= x >> 3;
    x |= x >> 4;
    x |= x >> 8;
    x |= x >> 16;
    x = ~x;
    x = x - ((x >> 1) & 0x55555555u);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0Fu;
    x += x >> 8;
    x += x >> 16;
    return x & 0x3Fu;
}

uint32_t oCeilLog2(uint32_t a_uCount)
{
    if (a_uCount <= 1)
        return 0;
    return 32 - oCountLeadingZeros(a_uCount - 1);
}
