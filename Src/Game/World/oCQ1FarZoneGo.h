#pragma once

#include "Engine/Render/Pipeline/oCRenderSettingsZoneGo.h"

#include <cstdint>

// A placed box that pulls the game camera's far plane towards FarDistance
// while the viewer is in or near it: each update hands the zone's weight at
// the viewer (the game's view camera: the free camera while the game views
// through it, else the game camera; the scene's viewpoint without a game)
// and FarDistance to the game's graphic synchronisation, which blends the
// remaster far plane with them. It adds nothing to the render settings
// stack. Several zones: the last one updated in a frame stands.
// Unregistering sets the weight back to 0 (the distance stays).
//
// Class version 1.1: the zone's fields, then FarDistance from minor 1 (an
// older file keeps the default, 1000).
class oCQ1FarZoneGo : public oCRenderSettingsZoneGo
{
    oMETA_CLASS_DECLARE(oCQ1FarZoneGo);

public:
    static constexpr std::uint32_t ClassId = 346861353;
    static constexpr std::uint16_t VersionMinor = 1;
    static constexpr float DefaultFarDistance = 1000.0f;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void GameUnregister() override;
    void GameUpdate(const oSTime& a_rTime) override;

    // The weight at a viewer position and FarDistance go to the current
    // graphic synchronisation (nothing without one).
    void PullFarPlane(const oCVec3& a_rv3Viewer) const;

    float m_fFarDistance = DefaultFarDistance;
};
