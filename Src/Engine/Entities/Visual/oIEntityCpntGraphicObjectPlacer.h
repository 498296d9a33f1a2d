#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oSVertex.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oIEntityCpntSettings.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>

// A placement record is a vertex of the triangle-mesh format (48 bytes):
// position, normal (not normalised), two zero words, colour (weight, 1, 1,
// 1), so that records are drawn as vertices or instances as they are.
using oSPlacementRecord = oSVertex;
static_assert(sizeof(oSPlacementRecord) == 48);

// The settings every placer shares (class 0x12C0B9C6, version 1.0, "Object
// Placer", filed under Graphic): the surface to scatter on, the expected
// candidates per unit of area, the seed of the sampling and the vertex
// colour channel (0 red to 3 alpha) that is the acceptance probability.
// Stored form, by position: the base part; the geometry reference; the
// mask channel (int32); the density (float); the seed (uint32).
class oIEntityCpntPlacerSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oIEntityCpntPlacerSettings);

public:
    static constexpr std::uint32_t ClassId = 0x12C0B9C6;
    static constexpr std::uint16_t VersionMinor = 0;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    // The placement geometry loaded when it is named.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    // The loaded placement geometry released.
    void ClearOwner(oCEntitySettings* a_pOwner) override;

    oCTResourceRef<oCGeometry> m_rPlacementGeometry;
    float m_fDensity = 1.0f;
    std::uint32_t m_uSeed = 1;
    std::int32_t m_iMaskChannel = 0;
};

// The runtime every placer shares (class 0x12C0B9C7): the records sampled
// once, at spawn, from the settings' geometry, and the last-update phase
// (order 90) while active, where the kinds hand the records on.
class oIEntityCpntGraphicObjectPlacer : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oIEntityCpntGraphicObjectPlacer);

public:
    static constexpr std::uint32_t ClassId = 0x12C0B9C7;
    static constexpr std::int32_t LastUpdateOrder = 90;
    // Sampling stops at this many records (logged once per sampling).
    static constexpr std::uint32_t MaxRecords = 1000000;
    // And after this many candidates, so that a huge density over a mask
    // that refuses them cannot run for hours.
    static constexpr std::uint64_t MaxCandidates = 64ull * MaxRecords;
    oMETA_CLASS_VIRTUALS()

    explicit oIEntityCpntGraphicObjectPlacer(const oIEntityCpntPlacerSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }

    // Replaces the records with the sampling of the settings' loaded
    // geometry: per mesh part (its first triangle mesh, vertex positions as
    // stored), per triangle in index order, area x density candidates (the
    // fraction by one draw), each a uniform point whose interpolated mask
    // must exceed a draw. The generator state carries on across triangles
    // and parts. No geometry, a mask channel outside 0-3 (noted on the
    // console) or a density that is negative or not a number give none;
    // triangles naming a missing vertex are skipped. Returns the count.
    static std::uint32_t GeneratePlacements(const oIEntityCpntPlacerSettings& a_rSettings,
                                            oCTVector<oSPlacementRecord>& a_rvOut);
    std::uint32_t GeneratePlacements(const oIEntityCpntPlacerSettings& a_rSettings)
    {
        return GeneratePlacements(a_rSettings, m_vRecords);
    }

    const oCTVector<oSPlacementRecord>& GetRecords() const { return m_vRecords; }
    bool HasChanged() const { return m_bChanged; }
    bool IsDirty() const { return m_bDirty; }
    bool IsRegistered() const { return m_bRegistered; }

protected:
    void _OnSpawn(oCEntity& a_rEntity) override;
    void OnLastUpdate(const oSTime& a_rTime) override;
    void _OnActivate() override;
    void _OnDeactivate() override;
    // What a kind does after the records are sampled at spawn, and at each
    // last update; nothing here.
    virtual void OnPlaced() {}
    virtual void OnKindUpdate() {}
    const oIEntityCpntPlacerSettings& PlacerSettings() const
    {
        return *static_cast<const oIEntityCpntPlacerSettings*>(m_pSettings);
    }
    void GenerateIfDirty();

    oCTVector<oSPlacementRecord> m_vRecords;
    bool m_bChanged = false;
    bool m_bDirty = true;
    bool m_bRegistered = false;
};
