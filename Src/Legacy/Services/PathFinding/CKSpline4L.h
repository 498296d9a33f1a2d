#pragma once

#include "Legacy/Services/PathFinding/IKPath.h"

#include <vector>

// A curve resampled into K evenly spaced points (12, 31; class word 1996),
// the first at distance 0 and the last at the total length, evaluated on
// those points.
//
// Level record (every kind): segment count (1 byte), total length, step
// factor, one byte, control point count and points (kept, not evaluated),
// sample count K and K points. Fewer than two samples, or a record the file
// does not hold, fail the load (0).
class CKSpline4L : public IKPath
{
public:
    static constexpr int Category = 12;
    static constexpr int ClassId = 31;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKPath::IsKindOf(a_uClassWord);
    }
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    int Load(IKFile* a_pFile, int a_iKind) override;

    // Below 0 the first sample, at or beyond the total length the last (with
    // the backward difference as tangent).
    void ComputePoint(KV3d& a_rPoint, float a_fDistance, KV3d* a_pTangent) override;
    float GetLength() const override { return m_fLength; }
    const KV3d* GetControlPoints(std::uint32_t& a_ruCount) const override
    {
        a_ruCount = std::uint32_t(m_vControlPoints.size());
        return m_vControlPoints.data();
    }

    // Unit direction from sample i to i + 1, or from i - 1 to i at the last.
    KV3d ComputeSampleDirection(std::uint32_t a_uIndex) const;
    // A distance along the path near a point: from the nearest sample (by
    // the sum of absolute coordinate differences, the first of equal ones)
    // projected on its neighbouring interval; -1 before the first sample and
    // the total length + 1 beyond the last.
    float ProjectPoint(const KV3d& a_rPoint) const;

private:
    bool LoadRecord(IKFile* a_pFile);

public:
    std::uint8_t m_uSegmentCount = 0;
    float m_fLength = 0.0f;
    float m_fStepFactor = 0.0f;
    std::uint8_t m_uKept = 0;
    std::vector<KV3d> m_vControlPoints;
    std::vector<KV3d> m_vSamples;
};
