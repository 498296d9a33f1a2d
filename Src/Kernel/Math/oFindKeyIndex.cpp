#include "Kernel/Math/oFindKeyIndex.h"

#include <cassert>

uint32_t oFindKeyIndex(const oCTVector<float>& a_rvTimes, float a_fX)
{
    assert(a_rvTimes.Count() > 0);
    if (a_rvTimes.Count() == 0)
        return 0;
    const float* pfTimes = a_rvTimes.Data();
    uint32_t uLo = 0;
    uint32_t uHi = a_rvTimes.Count() - 1;
    if (uHi >= 2)
    {
        do
        {
            const uint32_t uMid = (uLo + uHi) / 2;
            if (pfTimes[uMid] > a_fX)
                uHi = uMid;
            else
                uLo = uMid;
        } while (uHi - uLo >= 2);
    }
    return pfTimes[uHi] > a_fX ? uLo : uHi;
}
