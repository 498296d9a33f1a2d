/*
 * Treats a path as straight pieces between evenly spaced samples. ComputePoint goes from a
 * distance to a point, and ProjectPoint goes back from a point to a distance. Both take the
 * spacing as the total length divided by the number of intervals, so they need two samples;
 * LoadRecord insists on that, and a failed Load empties the samples so that both leave early. The
 * control points play no part in either calculation.
 */
#include "Legacy/Services/PathFinding/CKSpline4L.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <algorithm>
#include <cmath>

namespace
{
const CKTClassRegistration<CKSpline4L> s_oSpline4LRegistration(12, 31);

KV3d SampledDifference(const KV3d& a_rFrom, const KV3d& a_rTo)
{
    return {a_rTo.x - a_rFrom.x, a_rTo.y - a_rFrom.y, a_rTo.z - a_rFrom.z};
}

} // namespace

int CKSpline4L::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    if (LoadRecord(a_pFile))
        return 1;
    // A path that failed its load answers no point.
    m_vControlPoints.clear();
    m_vSamples.clear();
    return 0;
}

bool CKSpline4L::LoadRecord(IKFile* a_pFile)
{
    if (a_pFile->ReadValues(&m_uSegmentCount, 1, 1) != 1 || a_pFile->ReadValues(&m_fLength, 4, 1) != 4
        || a_pFile->ReadValues(&m_fStepFactor, 4, 1) != 4 || a_pFile->ReadValues(&m_uKept, 1, 1) != 1)
        return false;
    if (!KReadPathArray(a_pFile, m_vControlPoints) || !KReadPathArray(a_pFile, m_vSamples))
        return false;
    // Evaluation works on intervals between samples.
    return m_vSamples.size() >= 2;
}

KV3d CKSpline4L::ComputeSampleDirection(std::uint32_t a_uIndex) const
{
    KV3d vDirection;
    const std::size_t uCount = m_vSamples.size();
    if (uCount < 2 || a_uIndex >= uCount)
        return vDirection;
    // The last sample has no successor and borrows the interval before it: with 5 samples, indices
    // 3 and 4 both answer the direction from 3 to 4.
    vDirection = a_uIndex + 1 < uCount ? SampledDifference(m_vSamples[a_uIndex], m_vSamples[a_uIndex + 1])
                                       : SampledDifference(m_vSamples[a_uIndex - 1], m_vSamples[a_uIndex]);
    V3dNormalize(vDirection);
    return vDirection;
}

void CKSpline4L::ComputePoint(KV3d& a_rPoint, float a_fDistance, KV3d* a_pTangent)
{
    const std::uint32_t uCount = std::uint32_t(m_vSamples.size());
    if (uCount < 2)
        return;
    const std::uint32_t uLast = uCount - 1;
    if (a_fDistance >= m_fLength)
    {
        a_rPoint = m_vSamples[uLast];
        if (a_pTangent)
            *a_pTangent = ComputeSampleDirection(uLast);
        return;
    }
    const float fDistance = std::max(a_fDistance, 0.0f);
    // K samples bound K - 1 intervals. Five samples over length 100 lie 25 apart, so distance 60
    // gives c 2 and x (60 - 50) / 25 = 0.4.
    const float fStep = m_fLength / float(uLast);
    const std::uint32_t c = KPathStepIndex(fDistance, fStep, uLast);
    // Sample c + 1 exists only below uLast. An index of uLast itself answers the last sample
    // instead of reading past the end.
    if (c < uLast)
    {
        // A path of no length stands on its first sample.
        const float x = fStep != 0.0f ? (fDistance - float(c) * fStep) / fStep : 0.0f;
        const KV3d& rA = m_vSamples[c];
        const KV3d& rB = m_vSamples[c + 1];
        a_rPoint = {rA.x + (rB.x - rA.x) * x, rA.y + (rB.y - rA.y) * x, rA.z + (rB.z - rA.z) * x};
    }
    else
        a_rPoint = m_vSamples[uLast];
    // The direction is constant along an interval, so the tangent turns abruptly at a sample
    // rather than gradually.
    if (a_pTangent)
        *a_pTangent = ComputeSampleDirection(c);
}

float CKSpline4L::ProjectPoint(const KV3d& a_rPoint) const
{
    const std::uint32_t uCount = std::uint32_t(m_vSamples.size());
    if (uCount < 2)
        return 0.0f;
    const std::uint32_t uLast = uCount - 1;
    std::uint32_t uNearest = 0;
    float fBest = 0.0f;
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        const KV3d& rS = m_vSamples[i];
        // This measure can prefer another sample than straight-line distance would: an offset of
        // (3, 3, 0) counts 6 and loses to (5, 0, 0) with 5, although it is only about 4.24 long.
        const float fDistance =
            std::fabs(a_rPoint.x - rS.x) + std::fabs(a_rPoint.y - rS.y) + std::fabs(a_rPoint.z - rS.z);
        // The first sample sets the starting best, and the strict comparison keeps the earlier of
        // two equal ones.
        if (i == 0 || fDistance < fBest)
        {
            fBest = fDistance;
            uNearest = i;
        }
    }
    const float fPerSample = m_fLength / float(uLast);
    const KV3d& rNearest = m_vSamples[uNearest];
    const KV3d vOffset = SampledDifference(rNearest, a_rPoint);
    // A projection onto an interval of two equal samples stays on the sample.
    const auto Along = [](float a_fDot, const KV3d& a_rSegment) {
        // Dividing by the squared length turns the dot product into a fraction of the interval:
        // segment (4, 0, 0) and offset (1, 2, 0) give 4 / 16 = 0.25.
        const float fSquared = GfxDot3(a_rSegment, a_rSegment);
        return fSquared != 0.0f ? a_fDot / fSquared : 0.0f;
    };
    if (uNearest == 0)
    {
        const KV3d vSegment = SampledDifference(rNearest, m_vSamples[1]);
        const float fDot = GfxDot3(vOffset, vSegment);
        // The -1 is a fixed marker, not a measured distance. ComputePoint clamps it to the first
        // sample, just as it answers the last sample for the total length + 1 returned below.
        if (fDot < 0.0f)
            return -1.0f;
        return fPerSample * Along(fDot, vSegment);
    }
    if (uNearest == uLast)
    {
        // This vector points backwards from the last sample, so the fraction is subtracted: with
        // uLast 4, spacing 25 and fraction 0.25 the result is 3.75 * 25 = 93.75.
        const KV3d vSegment = SampledDifference(rNearest, m_vSamples[uLast - 1]);
        const float fDot = GfxDot3(vOffset, vSegment);
        if (fDot < 0.0f)
            return m_fLength + 1.0f;
        return fPerSample * (float(uLast) - Along(fDot, vSegment));
    }
    // The following interval is tried first, so at a sharp bend where the point projects onto both
    // sides, the later part of the path wins.
    const KV3d vNext = SampledDifference(rNearest, m_vSamples[uNearest + 1]);
    const float fNext = GfxDot3(vOffset, vNext);
    if (fNext > 0.0f)
        return (float(uNearest) + Along(fNext, vNext)) * fPerSample;
    const KV3d vPrevious = SampledDifference(rNearest, m_vSamples[uNearest - 1]);
    const float fPrevious = GfxDot3(vOffset, vPrevious);
    if (fPrevious > 0.0f)
        return (float(uNearest) - Along(fPrevious, vPrevious)) * fPerSample;
    // The point projects onto neither side, as on the outside of a corner, so the sample's own
    // distance is the answer.
    return float(uNearest) * fPerSample;
}
