/*
 * Answers points on a chain of cubic Bezier segments by distance travelled. ComputePoint turns the
 * distance into a table sample and a fraction of it, derives a segment and a curve parameter from
 * them, and passes both to ComputeSegmentPoint and ComputeTangent. LoadRecord checks that the
 * table's sizes and segment numbers agree, because ComputePoint indexes with them. After a failed
 * load the emptied arrays make ComputePoint return without touching its outputs.
 */
#include "Legacy/Services/PathFinding/CKSpline4.h"

#include "Legacy/Core/CKTClassRegistration.h"

namespace
{
const CKTClassRegistration<CKSpline4> s_oSpline4Registration(12, 11);

KV3d SplineLerp(const KV3d& a_rX, const KV3d& a_rY, float a_fT)
{
    return {a_rX.x + (a_rY.x - a_rX.x) * a_fT, a_rX.y + (a_rY.y - a_rX.y) * a_fT, a_rX.z + (a_rY.z - a_rX.z) * a_fT};
}
} // namespace

int CKSpline4::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    if (LoadRecord(a_pFile))
        return 1;
    // A path that failed its load answers no point.
    m_vControlPoints.clear();
    m_vSegmentValues.clear();
    m_vSampleSegments.clear();
    m_vSampleParameters.clear();
    m_vSplitFractions.clear();
    return 0;
}

bool CKSpline4::LoadRecord(IKFile* a_pFile)
{
    if (a_pFile->ReadValues(&m_uSegmentCount, 1, 1) != 1 || a_pFile->ReadValues(&m_fLength, 4, 1) != 4
        || a_pFile->ReadValues(&m_fStepFactor, 4, 1) != 4 || a_pFile->ReadValues(&m_uKept, 1, 1) != 1)
        return false;
    if (!KReadPathArray(a_pFile, m_vControlPoints) || !KReadPathArray(a_pFile, m_vSegmentValues)
        || !KReadPathArray(a_pFile, m_vSampleSegments) || !KReadPathArray(a_pFile, m_vSampleParameters)
        || !KReadPathArray(a_pFile, m_vSplitFractions))
        return false;
    // Evaluation indexes the control points and split fractions by the
    // samples' segments, and the segments by the samples.
    const std::size_t uSegments = m_uSegmentCount;
    // Two segments, for example, need at least 8 control points and 2 split fractions. The size of
    // m_vSegmentValues is not compared, since no evaluation here reads it.
    if (uSegments == 0 || m_vSampleParameters.empty() || m_vSampleSegments.size() != m_vSampleParameters.size()
        || m_vControlPoints.size() < uSegments * 4 || m_vSplitFractions.size() < uSegments)
        return false;
    for (const std::uint8_t uSegment : m_vSampleSegments)
        if (uSegment >= uSegments)
            return false;
    return true;
}

KV3d CKSpline4::ComputeSegmentPoint(std::uint32_t a_uSegment, float a_fT) const
{
    // Testing for the end of the group of four covers p[0] to p[3] at once. An index past the
    // curve answers a default KV3d.
    if (std::size_t(a_uSegment) * 4 + 4 > m_vControlPoints.size())
        return KV3d{};
    const KV3d* p = &m_vControlPoints[std::size_t(a_uSegment) * 4];
    const float fU = 1.0f - a_fT;
    // The four Bernstein weights add up to 1, so the point is a weighted mean of the control
    // points. At a_fT 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    const float f0 = fU * fU * fU;
    const float f1 = 3.0f * fU * fU * a_fT;
    const float f2 = 3.0f * fU * a_fT * a_fT;
    const float f3 = a_fT * a_fT * a_fT;
    return {p[0].x * f0 + p[1].x * f1 + p[2].x * f2 + p[3].x * f3, p[0].y * f0 + p[1].y * f1 + p[2].y * f2 + p[3].y * f3,
            p[0].z * f0 + p[1].z * f1 + p[2].z * f2 + p[3].z * f3};
}

KV3d CKSpline4::ComputeTangent(std::uint32_t a_uSegment, float a_fT) const
{
    if (std::size_t(a_uSegment) * 4 + 4 > m_vControlPoints.size())
        return KV3d{};
    const KV3d* p = &m_vControlPoints[std::size_t(a_uSegment) * 4];
    const KV3d vA = SplineLerp(p[0], p[1], a_fT);
    const KV3d vB = SplineLerp(p[1], p[2], a_fT);
    const KV3d vC = SplineLerp(p[2], p[3], a_fT);
    // The last two points of the de Casteljau scheme lie on the tangent line. Their difference is
    // a third of the derivative, a factor that normalizing removes.
    const KV3d vFrom = SplineLerp(vA, vB, a_fT);
    const KV3d vTo = SplineLerp(vB, vC, a_fT);
    KV3d vTangent{vTo.x - vFrom.x, vTo.y - vFrom.y, vTo.z - vFrom.z};
    V3dNormalize(vTangent);
    return vTangent;
}

// Adds up straight chords between curve points one step apart, so a smaller m_fStepFactor follows
// a bend more closely and costs more evaluations. The negated comparison also turns away a NaN
// step.
float CKSpline4::ComputeSegmentLength(std::uint32_t a_uSegment) const
{
    const float fStep = m_fStepFactor * 0.1f;
    // The walk must cover [0, 1] in a bounded number of steps.
    if (a_uSegment >= m_uSegmentCount || !(fStep >= 1e-6f))
        return 0.0f;
    float fU = 0.0f;
    float fTotal = 0.0f;
    KV3d vPrevious = ComputeSegmentPoint(a_uSegment, 1.0f);
    while (fU <= 1.0f)
    {
        fU += fStep;
        const KV3d vPoint = ComputeSegmentPoint(a_uSegment, 1.0f - fU);
        fTotal += V3dDistance(vPoint, vPrevious);
        vPrevious = vPoint;
    }
    return fTotal;
}

void CKSpline4::ComputePoint(KV3d& a_rPoint, float a_fDistance, KV3d* a_pTangent)
{
    const std::uint32_t uSegments = m_uSegmentCount;
    const std::uint32_t uSamples = std::uint32_t(m_vSampleParameters.size());
    // The arrays are public and can change after loading, so the sizes that the indexing depends
    // on are tested again here.
    if (uSegments == 0 || uSamples == 0 || m_vSampleSegments.size() != uSamples)
        return;
    std::uint32_t uSegment = 0;
    float fT = 0.0f;
    // Tested before the start case, so a path of length 0 answers its end at distance 0. Segment
    // and parameter are set for the tangent too.
    if (a_fDistance >= m_fLength)
    {
        uSegment = uSegments - 1;
        fT = 1.0f;
    }
    else if (a_fDistance > 0.0f)
    {
        // Samples cover equal distances: length 100 with 10 samples gives a step of 10, and
        // distance 37 falls in sample 3 with x 0.7. The table lookups rely on c being at most
        // uSamples - 1.
        const float fStep = m_fLength / float(uSamples);
        const std::uint32_t c = KPathStepIndex(a_fDistance, fStep, uSamples - 1);
        const float x = (a_fDistance - float(c) * fStep) / fStep;
        uSegment = m_vSampleSegments[c];
        // Within one segment the parameter runs linearly from this sample's value to the next
        // one's. The last sample has no successor and runs to 1, the end of its segment.
        const float fT0 = m_vSampleParameters[c];
        if (c + 1 < uSamples && m_vSampleSegments[c + 1] != uSegment)
        {
            // The next sample lies on another segment, so this one ends at fraction g of the
            // sample. With fT0 0.8, g 0.4 and a next parameter of 0.3, x 0.2 gives 0.2 / 0.4 * 0.2
            // + 0.8 = 0.9 on the old segment, and x 0.7 gives 0.3 / 0.6 * 0.3 = 0.15 on the new
            // one.
            const float g = uSegment < m_vSplitFractions.size() ? m_vSplitFractions[uSegment] : 1.0f;
            if (g > x)
                fT = x / g * (1.0f - fT0) + fT0;
            else
            {
                // An x equal to g comes here and gives parameter 0, the start of the new segment.
                fT = (x - g) / (1.0f - g) * m_vSampleParameters[c + 1];
                uSegment = m_vSampleSegments[c + 1];
            }
        }
        else if (c + 1 < uSamples)
            fT = fT0 + (m_vSampleParameters[c + 1] - fT0) * x;
        else
            fT = fT0 + (1.0f - fT0) * x;
    }
    // Exact ends: the first and the last control point themselves.
    if (a_fDistance >= m_fLength)
        a_rPoint = m_vControlPoints[std::size_t(uSegment) * 4 + 3];
    else if (!(a_fDistance > 0.0f))
        a_rPoint = m_vControlPoints[0];
    else
        a_rPoint = ComputeSegmentPoint(uSegment, fT);
    // Uses the segment and parameter chosen above, which below the start are still segment 0 and
    // parameter 0.
    if (a_pTangent)
        *a_pTangent = ComputeTangent(uSegment, fT);
}
