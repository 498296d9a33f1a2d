#include "Kernel/Math/oLatticeNoise.h"

#include <cmath>

namespace
{
// Added to every lattice index; nothing changes it.
constexpr std::uint32_t LatticeSeedOffset = 0;
// Pi as the smoothing uses it: rounded to single precision.
constexpr float LatticePi = 3.14159265358979f;

inline float LatticeValue(std::uint32_t a_uX)
{
    // Unsigned: the hash wraps by design.
    const std::uint32_t uX = a_uX ^ (a_uX << 13);
    const std::uint32_t uH = (uX * (uX * uX * 15731u + 789221u) - 771171059u) & 0x7FFFFFFFu;
    return static_cast<float>(1.0 - static_cast<double>(uH) / 1073741824.0);
}

inline float LatticeSum(std::uint32_t a_uIndex)
{
    const std::uint32_t uE = a_uIndex + LatticeSeedOffset;
    return LatticeValue(uE - 1u) + LatticeValue(uE) + 0.5f * LatticeValue(uE + 1u);
}
} // namespace

float oLatticeHashValue(std::int32_t a_iIndex)
{
    return LatticeValue(static_cast<std::uint32_t>(a_iIndex));
}

float oLatticeNoise(std::int32_t a_iIndex)
{
    return LatticeSum(static_cast<std::uint32_t>(a_iIndex));
}

float oSmoothNoise(float a_fX)
{
    std::uint32_t uCell = 0;
    float fFraction = 0.0f;
    if (a_fX >= -2147483648.0f && a_fX < 2147483648.0f)
    {
        const std::int32_t iCell = static_cast<std::int32_t>(a_fX);
        uCell = static_cast<std::uint32_t>(iCell);
        fFraction = a_fX - static_cast<float>(iCell);
    }
    else if (std::isfinite(a_fX))
    {
        // A whole number here: fmod is exact, and its remainder fits an int64.
        const double dReduced = std::fmod(static_cast<double>(a_fX), 4294967296.0);
        uCell = static_cast<std::uint32_t>(static_cast<std::int64_t>(dReduced));
    }
    if (fFraction == 0.0f)
        return LatticeSum(uCell);
    const float fWeight =
        (1.0f - static_cast<float>(std::cos(static_cast<double>(fFraction * LatticePi)))) * 0.5f;
    // N(c) and N(c + 1) share two of their three hash values.
    const std::uint32_t uE = uCell + LatticeSeedOffset;
    const float fV0 = LatticeValue(uE - 1u), fV1 = LatticeValue(uE), fV2 = LatticeValue(uE + 1u),
                fV3 = LatticeValue(uE + 2u);
    const float fLow = fV0 + fV1 + 0.5f * fV2, fHigh = fV1 + fV2 + 0.5f * fV3;
    return (1.0f - fWeight) * fLow + fWeight * fHigh;
}
