#pragma once

#include "Legacy/Services/PathFinding/IKPath.h"

#include <vector>

// A piecewise cubic Bezier curve (12, 11; class word 716) with an arc-length
// table: segment s uses control points 4s to 4s + 3 (start, two controls,
// end); N samples of equal length each start on a segment at a parameter,
// and a segment that ends inside a sample ends at its split fraction of it.
//
// Level record (every kind): segment count m (1 byte), total length, step
// factor, one byte, then counted arrays (32-bit count first): control
// points, per-segment values (4 bytes), sample segments (1 byte), sample
// parameters (N floats), split fractions. The load fails (0) without a
// segment or a sample, with fewer than 4m control points, fewer split
// fractions than segments, a sample-segment count other than N, a sample
// naming a segment past m, or a record the file does not hold.
class CKSpline4 : public IKPath
{
public:
    static constexpr int Category = 12;
    static constexpr int ClassId = 11;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKPath::IsKindOf(a_uClassWord);
    }
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    int Load(IKFile* a_pFile, int a_iKind) override;

    // At or below 0 the first control point, at or beyond the total length
    // the last segment's end.
    void ComputePoint(KV3d& a_rPoint, float a_fDistance, KV3d* a_pTangent) override;
    float GetLength() const override { return m_fLength; }
    const KV3d* GetControlPoints(std::uint32_t& a_ruCount) const override
    {
        a_ruCount = std::uint32_t(m_vControlPoints.size());
        return m_vControlPoints.data();
    }

    // The cubic of segment s at parameter t.
    KV3d ComputeSegmentPoint(std::uint32_t a_uSegment, float a_fT) const;
    // Its unit tangent (de Casteljau); zero where the curve stands still.
    KV3d ComputeTangent(std::uint32_t a_uSegment, float a_fT) const;
    // The segment's length measured in steps of 0.1 x the step factor from
    // parameter 1 down; 0 past the segments (or for a step that cannot
    // advance).
    float ComputeSegmentLength(std::uint32_t a_uSegment) const;

private:
    bool LoadRecord(IKFile* a_pFile);

public:
    std::uint8_t m_uSegmentCount = 0;
    float m_fLength = 0.0f;
    float m_fStepFactor = 0.0f;
    std::uint8_t m_uKept = 0;
    std::vector<KV3d> m_vControlPoints;
    std::vector<std::uint32_t> m_vSegmentValues;
    std::vector<std::uint8_t> m_vSampleSegments;
    std::vector<float> m_vSampleParameters;
    std::vector<float> m_vSplitFractions;
};
