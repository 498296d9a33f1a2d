#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Math/oCBox3.h"

#include <recastnavigation/Recast.h>

#include <cstdint>

// How a navigation mesh is voxelised and built: Recast's own build block
// (rcConfig, handed to Recast whole) with the metre values the cell counts
// are derived from. The setters keep both in step (quantised height =
// walkableHeight x ch, climb = walkableClimb x ch, radius = walkableRadius x
// cs, borderSize = walkableRadius + 3, the detail values from their factors);
// nothing else does, so write through them. Plain copyable value.
class oCDetourNavMeshConfig : public oISerializable
{
    oMETA_CLASS_DECLARE(oCDetourNavMeshConfig);

public:
    static constexpr std::uint32_t ClassId = 0x015FA331;
    static constexpr std::uint16_t VersionMinor = 2;
    // The smallest cell size the setters store.
    static constexpr float MinCellSize = 1e-7f;
    oMETA_CLASS_VIRTUALS()
    // The label "Detour config" and the version.
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCDetourNavMeshConfig();
    oCDetourNavMeshConfig(const oCDetourNavMeshConfig&) = default;
    oCDetourNavMeshConfig& operator=(const oCDetourNavMeshConfig&) = default;
    ~oCDetourNavMeshConfig() override = default;

    // 0 for values <= 0, 89 above 89.
    void SetWalkableSlopeAngle(float a_fDegrees);
    float GetWalkableSlopeAngle() const { return m_oConfig.walkableSlopeAngle; }
    float GetDesiredWalkableHeight() const { return m_fQuantizedWalkableHeight; }
    void SetDesiredWalkableHeight(float a_fMetres);
    std::uint32_t GetNormalizedWalkableHeight() const { return static_cast<std::uint32_t>(m_oConfig.walkableHeight); }
    void SetNormalizedWalkableHeight(std::uint32_t a_uCells);
    float GetQuantizedWalkableHeight() const { return static_cast<float>(m_oConfig.walkableHeight) * m_oConfig.ch; }
    float GetWalkableClimb() const { return m_fWalkableClimb; }
    void SetWalkableClimb(float a_fMetres);
    float GetWalkableRadius() const { return m_fWalkableRadius; }
    void SetWalkableRadius(float a_fMetres);
    oCBox3 Ui_GetBounding() const;
    // Stores the corners and recomputes width and height from them.
    void Ui_SetBounding(const oCBox3& a_rBox);
    float GetProbeCellWidth() const { return m_oConfig.cs; }
    // cs (at least MinCellSize), then width/height, the radius and the
    // detail sample distance follow.
    void SetProbeCellWidth(float a_fMetres);
    std::uint32_t GetProbeWidthCount() const { return static_cast<std::uint32_t>(m_oConfig.width); }
    // Changes width only: the bounds keep their corners.
    void SetProbeWidthCount(std::uint32_t a_uCells) { m_oConfig.width = static_cast<int>(a_uCells); }
    float GetBoundingVolumeHorizontalSize() const { return static_cast<float>(m_oConfig.width) * m_oConfig.cs; }
    void SetBoundingVolumeHorizontalSize(float a_fSize) { m_fTotalHorizontalSize = a_fSize; }
    float GetProbeCellHeight() const { return m_oConfig.ch; }
    // ch (at least MinCellSize), then the height, climb and detail error follow.
    void SetProbeCellHeight(float a_fMetres);
    std::uint32_t GetProbeHeightCount() const { return static_cast<std::uint32_t>(m_oConfig.height); }
    void SetProbeHeightCount(std::uint32_t a_uCells) { m_oConfig.height = static_cast<int>(a_uCells); }
    float GetBoundingVolumeVerticalSize() const { return static_cast<float>(m_oConfig.height) * m_oConfig.ch; }
    void SetBoundingVolumeVerticalSize(float a_fSize) { m_fTotalVerticalSize = a_fSize; }

    // detailSampleDist = 0 for a factor below 0.9 (no detail samples), else
    // cs x factor.
    void SetDetailSampleDistance(float a_fFactor);
    void SetDetailSampleMaxError(float a_fFactor);
    void SetMaxSimplificationError(float a_fError) { m_oConfig.maxSimplificationError = a_fError; }
    void SetMaxVertsPerPoly(int a_iCount) { m_oConfig.maxVertsPerPoly = a_iCount; }
    void ResetMaxEdgeLength() { m_oConfig.maxEdgeLen = 12; }
    void ResetRegionMinSize();
    void ResetRegionMergeSize();
    // ceil(width / tileSize) and ceil(height / tileSize); 0 without a tile size.
    std::uint32_t GetTileCountX() const;
    std::uint32_t GetTileCountZ() const;

    // True when the values a build divides by or sizes with are sound: cell
    // sizes finite and above 0, every float finite, counts not negative.
    bool IsUsable() const;

    // The cell sizes, slope, Recast's counts and limits, the detail values,
    // the bounds, width and height, then (writing, or data of version 2 and
    // above) border, tile size and the two region sides, then the three metre
    // values; version 0 carries one more float. Data of version 0 or 1 gets
    // its derived values rebuilt. A read leaving a value IsUsable refuses
    // fails.
    bool Serialize(oISerializer& a_rSerializer) override;

    const rcConfig& GetRecastConfig() const { return m_oConfig; }
    // The tiled mesh sets the tile size; tests and tools may set the rest.
    rcConfig& GetRecastConfig() { return m_oConfig; }
    std::int32_t GetRegionMinSize() const { return m_iRegionMinSize; }
    std::int32_t GetRegionMergeSize() const { return m_iRegionMergeSize; }
    float GetDetailSampleDistanceFactor() const { return m_fDetailSampleDistFactor; }
    float GetDetailSampleErrorFactor() const { return m_fDetailSampleErrorFactor; }

private:
    void UpdateResolution();
    void UpdateRadius();

    float m_fQuantizedWalkableHeight = 2.0f;
    float m_fWalkableClimb = 0.4f;
    float m_fWalkableRadius = 0.6f;
    std::int32_t m_iRegionMinSize = 8;
    std::int32_t m_iRegionMergeSize = 20;
    float m_fDetailSampleDistFactor = 1.0f;
    float m_fDetailSampleErrorFactor = 0.2f;
    // Written by their setters and never read or saved.
    float m_fTotalHorizontalSize = 0.0f;
    float m_fTotalVerticalSize = 0.0f;
    rcConfig m_oConfig;
};
