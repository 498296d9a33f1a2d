#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Object data (level files, every kind) of the legacy paths: lines (12, 30),
// cubic splines with arc-length tables (12, 11), resampled splines (12, 31)
// and flagged paths (12, 23, kind 0).

using oLegacyPoint = std::array<float, 3>;

// A line through the points; the segment lengths and the total are measured
// unless given (a_rLengths empty, a_fTotal negative).
std::vector<std::uint8_t> oLegacyLineData(const std::vector<oLegacyPoint>& a_rPoints,
                                          const std::vector<float>& a_rLengths = {}, float a_fTotal = -1.0f);

struct oSLegacySplineRecord
{
    std::uint8_t m_uSegmentCount = 0;
    float m_fLength = 0.0f;
    float m_fStepFactor = 1.0f;
    std::uint8_t m_uKept = 0;
    std::vector<oLegacyPoint> m_vControlPoints; // four per segment
    std::vector<std::uint32_t> m_vSegmentValues;
    std::vector<std::uint8_t> m_vSampleSegments;
    std::vector<float> m_vSampleParameters;
    std::vector<float> m_vSplitFractions;
};
std::vector<std::uint8_t> oLegacySpline4Data(const oSLegacySplineRecord& a_rSpline);

// The arc-length tables of a Bezier spline of the given segments (four
// control points each) with a_uSamples samples of equal length, measured by
// fine stepping; fills length, samples and split fractions.
oSLegacySplineRecord oLegacyMeasureSpline(const std::vector<oLegacyPoint>& a_rControlPoints, std::uint32_t a_uSamples);

// A resampled spline: K samples, the total length measured along them
// unless given.
std::vector<std::uint8_t> oLegacySpline4LData(const std::vector<oLegacyPoint>& a_rSamples, float a_fTotal = -1.0f,
                                              const std::vector<oLegacyPoint>& a_rControlPoints = {});

struct oSLegacyPathFlag
{
    float m_fDistance = 0.0f;
    std::uint16_t m_uEvent = 0xFFFF;
};
// A flagged path on the path named by a_uPath; a_iCount other than -1 is
// stored as the flag count in place of the flags'.
std::vector<std::uint8_t> oLegacyFlaggedPathData(std::uint32_t a_uPath, float a_fCursor,
                                                 const std::vector<oSLegacyPathFlag>& a_rFlags,
                                                 std::int64_t a_iCount = -1);
