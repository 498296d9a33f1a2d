/*
 * Provides the arithmetic behind the header's small value types: roots forwarded to GfxSqrt and
 * GfxInvSqrt, vector helpers, two movers, swap removal and a malloc-backed growing block. The
 * movers write each new position or colour back into the structure they are given, so the next
 * call continues from there. The array's block belongs to it until Free, and a failed allocation
 * leaves its members as they were.
 */
#include "Legacy/Core/KMath.h"

#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>

float TableSqrt(float a_fValue)
{
    return GfxSqrt(a_fValue);
}

float TableInvSqrt(float a_fValue)
{
    return GfxInvSqrt(a_fValue);
}

float V3dLength(const KV3d& a_rV)
{
    return TableSqrt(a_rV.x * a_rV.x + a_rV.y * a_rV.y + a_rV.z * a_rV.z);
}

float V3dDistance(const KV3d& a_rA, const KV3d& a_rB)
{
    const float dx = a_rA.x - a_rB.x, dy = a_rA.y - a_rB.y, dz = a_rA.z - a_rB.z;
    return TableSqrt(dx * dx + dy * dy + dz * dz);
}

float V3dNormalize(KV3d& a_rV)
{
    const float fLength = V3dLength(a_rV);
    // Dividing by a zero length would fill the vector with infinities or NaNs.
    if (fLength == 0.0f)
        return 0.0f;
    const float fInverse = 1.0f / fLength;
    a_rV.x *= fInverse;
    a_rV.y *= fInverse;
    a_rV.z *= fInverse;
    return fLength;
}

void V3dSub(KV3d& a_rA, const KV3d& a_rB)
{
    a_rA.x -= a_rB.x;
    a_rA.y -= a_rB.y;
    a_rA.z -= a_rB.z;
}

void V3dAdd(KV3d& a_rOut, const KV3d& a_rA, const KV3d& a_rB)
{
    // a_rOut may be one of the operands, as each component is written only after both of its
    // inputs are read.
    a_rOut.x = a_rA.x + a_rB.x;
    a_rOut.y = a_rA.y + a_rB.y;
    a_rOut.z = a_rA.z + a_rB.z;
}

void V3dScaleInv(KV3d& a_rV, float a_fScale)
{
    const float fInverse = 1.0f / a_fScale;
    a_rV.x *= fInverse;
    a_rV.y *= fInverse;
    a_rV.z *= fInverse;
}

const KV3d& MovePointTowards(KPointMover& a_rMover, float a_fDt)
{
    KV3d& rCurrent = a_rMover.m_vCurrent;
    const KV3d& rTarget = a_rMover.m_vTarget;
    // Also keeps a zero distance from the inverse root: with a step of 0 the landing test below (0
    // > 0) would not catch it.
    if (rCurrent.x == rTarget.x && rCurrent.y == rTarget.y && rCurrent.z == rTarget.z)
        return rCurrent;
    const float fStep = a_rMover.m_fSpeed * a_fDt;
    const KV3d vDelta{rTarget.x - rCurrent.x, rTarget.y - rCurrent.y, rTarget.z - rCurrent.z};
    const float fDistance2 = vDelta.x * vDelta.x + vDelta.y * vDelta.y + vDelta.z * vDelta.z;
    // Comparing squares saves a root. For a delta of (3, 4, 0) a step of 6 lands, as 36 > 25; a
    // step of 2 gives a scale of about 0.4 and moves by (1.2, 1.6, 0).
    if (fStep * fStep > fDistance2)
    {
        rCurrent = rTarget;
        return rCurrent;
    }
    const float fScale = TableInvSqrt(fDistance2) * fStep;
    rCurrent.x += vDelta.x * fScale;
    rCurrent.y += vDelta.y * fScale;
    rCurrent.z += vDelta.z * fScale;
    return rCurrent;
}

std::uint32_t MoveColorTowards(CKColourFader& a_rMover, float a_fDt)
{
    if (a_rMover.m_uCurrent == a_rMover.m_uTarget)
        return a_rMover.m_uCurrent;
    const float fStepSum = a_rMover.m_fSpeed * a_fDt * 255.0f + a_rMover.m_fRemainder;
    // A speed (or time) that is not a number moves nothing, and nothing is
    // carried.
    if (fStepSum != fStepSum)
    {
        a_rMover.m_fRemainder = 0.0f;
        return a_rMover.m_uCurrent;
    }
    // Channel steps stay within a byte's range: larger sums land on the target below.
    const float fStep = fStepSum > 1024.0f ? 1024.0f : fStepSum < -1024.0f ? -1024.0f : float(int(fStepSum));
    // Keeps what the cast to int dropped: speed 0.5 and time 0.01 sum to 1.275, so the step is 1
    // and 0.275 is carried. Without the carry, a fade of less than one unit per call would never
    // move.
    a_rMover.m_fRemainder = fStepSum - fStep;
    float aDelta[4];
    float fLength2 = 0.0f;
    for (int i = 0; i < 4; ++i)
    {
        aDelta[i] = float(int((a_rMover.m_uTarget >> (8 * i)) & 0xFF) - int((a_rMover.m_uCurrent >> (8 * i)) & 0xFF));
        fLength2 += aDelta[i] * aDelta[i];
    }
    // Four channels differ by at most 510 in length, so a step clamped to 1024 lands here.
    if (fStep * fStep > fLength2)
    {
        a_rMover.m_uCurrent = a_rMover.m_uTarget;
        return a_rMover.m_uCurrent;
    }
    const float fScale = TableInvSqrt(fLength2) * fStep;
    std::uint32_t uColor = 0;
    for (int i = 0; i < 4; ++i)
    {
        // Each share is cut towards zero: deltas of 10 and 100 with a step of 5 give a scale near
        // 0.05, so the first channel stays and the second moves by 4.
        const int iChannel = int((a_rMover.m_uCurrent >> (8 * i)) & 0xFF) + int(aDelta[i] * fScale);
        uColor |= std::uint32_t(iChannel & 0xFF) << (8 * i);
    }
    a_rMover.m_uCurrent = uColor;
    return uColor;
}

void SetCurrentColor(CKColourFader& a_rMover, std::uint32_t a_uColor)
{
    a_rMover.m_uCurrent = a_uColor;
}

std::pair<bool, std::int32_t> RemoveSwapPointer(KPointerArray& a_rArray, const void* a_pItem)
{
    if (a_rArray.m_iCount <= 0 || !a_rArray.m_ppItems)
        return {false, 0};
    for (std::int32_t i = 0; i < a_rArray.m_iCount; ++i)
    {
        if (a_rArray.m_ppItems[i] != a_pItem)
            continue;
        // Lowered first so that the count indexes the last item. Removing B from A, B, C, D leaves
        // A, D, C: order is not kept, and the returned index now holds an item not yet visited.
        --a_rArray.m_iCount;
        if (i != a_rArray.m_iCount)
            a_rArray.m_ppItems[i] = a_rArray.m_ppItems[a_rArray.m_iCount];
        return {true, i};
    }
    return {false, a_rArray.m_iCount};
}

KGranuleArray::KGranuleArray(std::uint32_t a_uElementSize, std::uint32_t a_uGranule)
    : m_uCapacity(a_uGranule), m_uElementSize(a_uElementSize), m_uGranule(a_uGranule ? a_uGranule : 1)
{
}

bool KGranuleArray::Allocate(std::uint32_t a_uCount)
{
    if (m_pItems)
        return false;
    const std::uint32_t uCapacity = a_uCount ? a_uCount : m_uCapacity;
    const std::uint64_t uBytes = std::uint64_t(uCapacity) * m_uElementSize;
    // At least one byte is asked for, so a null result means failure and not an empty request.
    void* pBlock = std::malloc(std::size_t(uBytes ? uBytes : 1));
    if (!pBlock)
        return false;
    m_pItems = pBlock;
    m_uCapacity = uCapacity;
    return true;
}

bool KGranuleArray::Resize(std::uint32_t a_uCount)
{
    if (m_uCapacity < a_uCount || !m_pItems)
    {
        // With a granule of 16, a count of 20 gives 32, and so does 16: an exact multiple still
        // gains a granule.
        const std::uint64_t uCapacity = std::uint64_t(a_uCount) / m_uGranule * m_uGranule + m_uGranule;
        const std::uint64_t uBytes = uCapacity * m_uElementSize;
        if (uCapacity > std::numeric_limits<std::uint32_t>::max())
            return false;
        // Realloc on null acts as malloc, which covers the first block. The old block survives a
        // failure, so m_pItems is replaced only after the check; growth may move the block and
        // invalidate pointers into it.
        void* pBlock = std::realloc(m_pItems, std::size_t(uBytes ? uBytes : 1));
        if (!pBlock)
            return false;
        m_pItems = pBlock;
        m_uCapacity = std::uint32_t(uCapacity);
    }
    m_uCount = a_uCount;
    return true;
}

void KGranuleArray::Free()
{
    std::free(m_pItems);
    // Lets the destructor call Free again after an explicit one.
    m_pItems = nullptr;
    m_uCount = 0;
}
