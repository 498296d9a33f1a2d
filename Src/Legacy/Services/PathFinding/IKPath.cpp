#include "Legacy/Services/PathFinding/IKPath.h"

#include <cmath>

float Length2(float a_fX, float a_fY)
{
    return TableSqrt(a_fX * a_fX + a_fY * a_fY);
}

void V3dZero(KV3d& a_rV)
{
    a_rV = KV3d{};
}

bool KPathCountFits(IKFile* a_pFile, std::uint32_t a_uCount, std::uint32_t a_uSize)
{
    const std::int64_t iLeft = a_pFile->RecordBytesLeft();
    if (iLeft < 0)
        return a_uCount <= 0x10000u;
    return std::int64_t(a_uCount) * a_uSize <= iLeft;
}

std::uint32_t KPathStepIndex(float a_fDistance, float a_fStep, std::uint32_t a_uLast)
{
    const float fIndex = a_fDistance / a_fStep;
    // Written so that NaN takes the first branch: no float reaches the
    // integer conversion outside its range.
    if (!(fIndex >= 1.0f))
        return 0;
    if (fIndex >= float(a_uLast))
        return a_uLast;
    return std::uint32_t(fIndex);
}
