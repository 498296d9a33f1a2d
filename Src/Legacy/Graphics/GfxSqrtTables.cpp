#include "Legacy/Graphics/GfxSqrtTables.h"

#include <bit>
#include <cmath>

namespace
{
SqrtTables GfxBuildSqrtTables()
{
    SqrtTables oTables{};
    for (std::uint32_t i = 0; i < 4096; ++i)
    {
        // Bit 11 is the exponent's lowest bit: set for an odd biased
        // exponent, i.e. an even power of two, whose root keeps the mantissa
        // range [1, 2); otherwise the mantissa counts twice.
        const bool bOddExponent = (i & 0x800u) != 0;
        const double dMantissa = 1.0 + double(i & 0x7FFu) / 2048.0;
        const double dValue = bOddExponent ? dMantissa : 2.0 * dMantissa;
        const std::uint32_t uRoot = std::bit_cast<std::uint32_t>(float(std::sqrt(dValue)));
        const std::uint32_t uInvRoot = std::bit_cast<std::uint32_t>(float(2.0 / std::sqrt(dValue)));
        // The halved exponent added at lookup carries the exponent's low bit
        // into bit 22 for an odd exponent (sqrt) or an even one (rsqrt); the
        // entries take it back out and rebias the exponent.
        oTables.m_aSqrt[i] = bOddExponent ? uRoot - (63u << 23) - (1u << 22) : uRoot - (64u << 23);
        oTables.m_aInvSqrt[i] = bOddExponent ? uInvRoot - (65u << 23) : uInvRoot - (64u << 23) - (1u << 22);
    }
    return oTables;
}
} // namespace

const SqrtTables& GfxGetSqrtTables()
{
    static const SqrtTables s_oTables = GfxBuildSqrtTables();
    return s_oTables;
}
