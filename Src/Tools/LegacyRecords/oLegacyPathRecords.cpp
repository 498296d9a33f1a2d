/*
 * Writes the records of lines, splines, resampled splines and flagged paths, and measures the
 * tables that the arc-length spline needs. Lengths come from straight distances between
 * neighbouring points; for a Bezier spline those points are taken by stepping finely along the
 * curve. oLegacyMeasureSpline returns a record that can go straight into oLegacySpline4Data, while
 * the other writers take their values as arguments. A negative total asks the line and the
 * resampled spline to measure it themselves.
 */
#include "Tools/LegacyRecords/oLegacyPathRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

#include <algorithm>
#include <cmath>

namespace
{
float PathRecordDistance(const oLegacyPoint& a_rA, const oLegacyPoint& a_rB)
{
    const float x = a_rB[0] - a_rA[0], y = a_rB[1] - a_rA[1], z = a_rB[2] - a_rA[2];
    return std::sqrt(x * x + y * y + z * z);
}

// The count is optional because a line already gives it through its segment count, while the
// splines store it in front of the points.
void PathRecordPoints(oCLegacyRecordBuilder& a_rOut, const std::vector<oLegacyPoint>& a_rPoints, bool a_bCounted)
{
    if (a_bCounted)
        a_rOut.U32(std::uint32_t(a_rPoints.size()));
    for (const oLegacyPoint& r : a_rPoints)
        a_rOut.F32(r[0]).F32(r[1]).F32(r[2]);
}

oLegacyPoint PathRecordBezier(const oLegacyPoint* a_pControl, float a_fT)
{
    const float u = 1.0f - a_fT;
    const float f[4] = {u * u * u, 3.0f * u * u * a_fT, 3.0f * u * a_fT * a_fT, a_fT * a_fT * a_fT};
    oLegacyPoint o{};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k)
            o[std::size_t(k)] += a_pControl[i][std::size_t(k)] * f[i];
    return o;
}
} // namespace

std::vector<std::uint8_t> oLegacyLineData(const std::vector<oLegacyPoint>& a_rPoints,
                                          const std::vector<float>& a_rLengths, float a_fTotal)
{
    std::vector<float> vLengths = a_rLengths;
    // Comparing i + 1 with the size, rather than i with the size less one, keeps the unsigned
    // arithmetic from wrapping on an empty list.
    if (vLengths.empty())
        for (std::size_t i = 0; i + 1 < a_rPoints.size(); ++i)
            vLengths.push_back(PathRecordDistance(a_rPoints[i], a_rPoints[i + 1]));
    float fTotal = a_fTotal;
    if (fTotal < 0.0f)
    {
        fTotal = 0.0f;
        // Sums the lengths that will be written, so lengths given by the caller also decide a
        // measured total.
        for (const float f : vLengths)
            fTotal += f;
    }
    oCLegacyRecordBuilder o;
    // One segment fewer than points, with 0 for no points as well as for one. The count is a byte,
    // so a line can hold at most 255 segments, that is 256 points.
    o.U8(std::uint8_t(a_rPoints.empty() ? 0 : a_rPoints.size() - 1)).F32(fTotal);
    PathRecordPoints(o, a_rPoints, false);
    for (const float f : vLengths)
        o.F32(f);
    return o.Take();
}

// The fixed head is followed by five lists, each with its own 32-bit count. Nothing here checks
// that their sizes agree with the segment count; oLegacyMeasureSpline fills them to match.
std::vector<std::uint8_t> oLegacySpline4Data(const oSLegacySplineRecord& a_rSpline)
{
    oCLegacyRecordBuilder o;
    o.U8(a_rSpline.m_uSegmentCount).F32(a_rSpline.m_fLength).F32(a_rSpline.m_fStepFactor).U8(a_rSpline.m_uKept);
    PathRecordPoints(o, a_rSpline.m_vControlPoints, true);
    o.U32(std::uint32_t(a_rSpline.m_vSegmentValues.size()));
    for (const std::uint32_t u : a_rSpline.m_vSegmentValues)
        o.U32(u);
    o.U32(std::uint32_t(a_rSpline.m_vSampleSegments.size()));
    for (const std::uint8_t u : a_rSpline.m_vSampleSegments)
        o.U8(u);
    o.U32(std::uint32_t(a_rSpline.m_vSampleParameters.size()));
    for (const float f : a_rSpline.m_vSampleParameters)
        o.F32(f);
    o.U32(std::uint32_t(a_rSpline.m_vSplitFractions.size()));
    for (const float f : a_rSpline.m_vSplitFractions)
        o.F32(f);
    return o.Take();
}

// Works in three passes: it measures every segment, places a_uSamples samples at equal arc lengths
// from the start, then works out where each segment's end falls within its sample.
oSLegacySplineRecord oLegacyMeasureSpline(const std::vector<oLegacyPoint>& a_rControlPoints, std::uint32_t a_uSamples)
{
    constexpr int Steps = 4096;
    oSLegacySplineRecord oSpline;
    // Four points make a segment and none are shared, so neighbouring segments repeat their common
    // end point. Points left over after the last full four are stored but not measured.
    const std::size_t uSegments = a_rControlPoints.size() / 4;
    oSpline.m_uSegmentCount = std::uint8_t(uSegments);
    oSpline.m_vControlPoints = a_rControlPoints;
    oSpline.m_vSegmentValues.assign(uSegments, 0);
    // Cumulative length at every fine step of every segment.
    std::vector<float> vStart(uSegments + 1, 0.0f);
    std::vector<std::vector<float>> vCumulative(uSegments);
    for (std::size_t s = 0; s < uSegments; ++s)
    {
        const oLegacyPoint* pControl = &a_rControlPoints[s * 4];
        // Entry i is the length from the segment's start to parameter i / Steps, so the last entry
        // is the whole segment's length.
        vCumulative[s].assign(Steps + 1, 0.0f);
        oLegacyPoint vPrevious = PathRecordBezier(pControl, 0.0f);
        for (int i = 1; i <= Steps; ++i)
        {
            const oLegacyPoint vPoint = PathRecordBezier(pControl, float(i) / Steps);
            vCumulative[s][std::size_t(i)] = vCumulative[s][std::size_t(i - 1)] + PathRecordDistance(vPrevious, vPoint);
            vPrevious = vPoint;
        }
        vStart[s + 1] = vStart[s] + vCumulative[s][Steps];
    }
    oSpline.m_fLength = vStart[uSegments];
    // Without segments or samples there is no step to divide by; the record then keeps its length
    // and control points, with empty sample tables.
    if (uSegments == 0 || a_uSamples == 0)
        return oSpline;
    const float fStep = oSpline.m_fLength / float(a_uSamples);
    // The segment and parameter at an arc length.
    const auto Locate = [&](float a_fDistance, std::size_t& a_ruSegment) {
        a_ruSegment = 0;
        // A distance exactly on a boundary goes to the segment that starts there, at parameter 0;
        // the last segment takes whatever remains.
        while (a_ruSegment + 1 < uSegments && a_fDistance >= vStart[a_ruSegment + 1])
            ++a_ruSegment;
        const std::vector<float>& rC = vCumulative[a_ruSegment];
        const float fLocal = a_fDistance - vStart[a_ruSegment];
        int i = 0;
        // Finds the fine step whose end reaches the distance, then interpolates linearly within
        // it: a quarter past step 1024 gives 1024.25 / 4096. A step of no length, as with
        // coinciding control points, takes fraction 0.
        while (i < Steps && rC[std::size_t(i + 1)] < fLocal)
            ++i;
        const float fSpan = rC[std::size_t(i + 1)] - rC[std::size_t(i)];
        const float fFraction = fSpan > 0.0f ? (fLocal - rC[std::size_t(i)]) / fSpan : 0.0f;
        return (float(i) + fFraction) / Steps;
    };
    oSpline.m_vSplitFractions.assign(uSegments, 1.0f);
    for (std::uint32_t c = 0; c < a_uSamples; ++c)
    {
        std::size_t uSegment = 0;
        const float fT = Locate(float(c) * fStep, uSegment);
        oSpline.m_vSampleSegments.push_back(std::uint8_t(uSegment));
        oSpline.m_vSampleParameters.push_back(fT);
    }
    // The last segment is left out and keeps the fraction 1 assigned above, since its end is the
    // end of the last sample.
    for (std::size_t s = 0; s + 1 < uSegments; ++s)
    {
        // The sample that holds the end (an end on a sample's start belongs
        // to the sample before, at fraction 1).
        const float fEnd = vStart[s + 1];
        // Segments of length 3 and 5 with 4 samples give a step of 2. The first ends at 3, so
        // ceil(1.5) - 1 is sample 1 and the fraction is (3 - 2) / 2 = 0.5. An end at 4 would also
        // give sample 1, with fraction 1. The max keeps a first segment of no length in sample 0.
        const float fSample = std::max(std::ceil(fEnd / fStep) - 1.0f, 0.0f);
        oSpline.m_vSplitFractions[s] = (fEnd - fSample * fStep) / fStep;
    }
    return oSpline;
}

std::vector<std::uint8_t> oLegacySpline4LData(const std::vector<oLegacyPoint>& a_rSamples, float a_fTotal,
                                              const std::vector<oLegacyPoint>& a_rControlPoints)
{
    float fTotal = a_fTotal;
    if (fTotal < 0.0f)
    {
        fTotal = 0.0f;
        for (std::size_t i = 0; i + 1 < a_rSamples.size(); ++i)
            fTotal += PathRecordDistance(a_rSamples[i], a_rSamples[i + 1]);
    }
    oCLegacyRecordBuilder o;
    // The same head as oLegacySpline4Data, with step factor 1 and kept byte 0. With the default
    // empty control points, the segment count and the point count are both 0.
    o.U8(std::uint8_t(a_rControlPoints.size() / 4)).F32(fTotal).F32(1.0f).U8(0);
    PathRecordPoints(o, a_rControlPoints, true);
    PathRecordPoints(o, a_rSamples, true);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyFlaggedPathData(std::uint32_t a_uPath, float a_fCursor,
                                                 const std::vector<oSLegacyPathFlag>& a_rFlags, std::int64_t a_iCount)
{
    oCLegacyRecordBuilder o;
    // Only the stored count is replaced by a_iCount: with 5 given and two flags, the record says 5
    // but still holds two distances and two events.
    o.U32(a_uPath).U32(std::uint32_t(a_iCount >= 0 ? a_iCount : std::int64_t(a_rFlags.size()))).F32(a_fCursor);
    // Two loops keep the distances together ahead of the events; a single loop would interleave
    // them and change the format.
    for (const oSLegacyPathFlag& r : a_rFlags)
        o.F32(r.m_fDistance);
    for (const oSLegacyPathFlag& r : a_rFlags)
        o.U16(r.m_uEvent);
    return o.Take();
}
