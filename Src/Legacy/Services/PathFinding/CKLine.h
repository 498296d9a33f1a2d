#pragma once

#include "Legacy/Services/PathFinding/IKPath.h"

#include <vector>

// A polyline (12, 30; class word 1932): n segments between n + 1 points,
// with their stored lengths and total length.
//
// Level record (every kind): segment count n (1 byte), total length, n + 1
// points (12 bytes each), n segment lengths. A record without a segment of
// non-zero length, or one the file does not hold, fails the load (0).
class CKLine : public IKPath
{
public:
    static constexpr int Category = 12;
    static constexpr int ClassId = 30;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKPath::IsKindOf(a_uClassWord);
    }
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    int Load(IKFile* a_pFile, int a_iKind) override;

    // Beyond the total length the end point; a negative distance runs back
    // along the first segment's line. A distance on a segment boundary
    // belongs to the earlier segment.
    void ComputePoint(KV3d& a_rPoint, float a_fDistance, KV3d* a_pTangent) override;
    float GetLength() const override { return m_fLength; }
    const KV3d* GetControlPoints(std::uint32_t& a_ruCount) const override
    {
        a_ruCount = std::uint32_t(m_vPoints.size());
        return m_vPoints.data();
    }

    // Unit vector from point i to point i + 1 (zero past the segments).
    KV3d GetSegmentDirection(std::uint32_t a_uIndex) const;
    // Distance between points i and i + 1; 0 when i is not below the count.
    float GetSegmentLength(std::uint32_t a_uIndex) const;
    // Measures and stores every segment length; answers their sum.
    float ComputeLengths();

private:
    bool LoadRecord(IKFile* a_pFile);

public:
    std::uint8_t m_uSegmentCount = 0;
    float m_fLength = 0.0f;
    std::vector<KV3d> m_vPoints;
    std::vector<float> m_vSegmentLengths;
};
