#pragma once

#include "Engine/Terrain/oIHmInputLayer.h"

#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

// Heights of a height grid as seen by generators: pointer, counts.
struct oSHmHeightGrid
{
    const float* m_pfHeights = nullptr;
    std::uint32_t m_uCountX = 0;
    std::uint32_t m_uCountZ = 0;
};

// "Height layer" (0x10F799D3, version 1.1): one float per point, in world
// units, and the lowest and highest of them, recomputed when asked after an
// edit.
//
// Stored form: the layer's part, the heights as Bytes "HeightMap" of
// count x 4 bytes, from 1.1 Float min and Float max (a 1.0 layer computes
// its range when first asked). A load fails on a block that is not exactly
// count x 4 bytes and on a non-finite height or range.
class oCHmInputLayerHeight : public oIHmInputLayer
{
    oMETA_CLASS_DECLARE(oCHmInputLayerHeight);

public:
    static constexpr std::uint32_t ClassId = 0x10F799D3;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCHmInputLayerHeight() = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    std::vector<std::uint8_t> GetRawData() const override;
    bool SetRawData(const void* a_pData, std::uint32_t a_uSize) override;
    oCString GetChannelName(std::uint32_t a_uChannel) const override;

    // Resizes to count X x count Z heights of a_fHeight; false (nothing
    // changed) past MaxPoints. Marks the whole layer dirty.
    bool Reset(std::uint32_t a_uCountX, std::uint32_t a_uCountZ, float a_fHeight = 0.0f);
    // The heights for writing: the range is recomputed when next asked.
    oCTVector<float>& EditHeights()
    {
        m_bRangeDirty = true;
        return m_vfHeights;
    }
    const oCTVector<float>& GetHeights() const { return m_vfHeights; }
    oSHmHeightGrid GetHeightGrid() const { return {m_vfHeights.Data(), GetPointCount().m_uX, GetPointCount().m_uY}; }
    // {min, max}; on a layer without heights the starting values
    // (3.4028235e38, -3.4028235e38).
    oCVec2 GetHeightRange();
    bool IsRangeDirty() const { return m_bRangeDirty; }
    // One in-place pass: each point becomes the mean of its four neighbours
    // (X outer, Z inner; a neighbour past the border is the point itself;
    // points already replaced are read with their new values).
    void Smooth();

private:
    oCTVector<float> m_vfHeights;
    float m_fMin = 0.0f;
    float m_fMax = 0.0f;
    bool m_bRangeDirty = true;
};
