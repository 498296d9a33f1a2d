#pragma once

#include "Kernel/Math/oCVec3.h"
#include "Engine/Entities/oCEntity.h"

#include <cstdint>

// The settings of a follow camera (class 0x1327C400, version 0, "Follow
// Camera", filed under Move). Stored form (no member names), after the base
// part: a flag nothing reads, the camera-space flag, the offset (three
// floats).
class oCEntityCpntFollowCameraSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntFollowCameraSettings);

public:
    static constexpr std::uint32_t ClassId = 0x1327C400;
    static constexpr std::uint16_t VersionMinor = 0;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntFollowCameraSettings() = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;

    bool m_bFollowCameraFlag = false;
    bool m_bCameraSpaceOffset = false;
    oCVec3 m_v3Offset{0.0f, 0.0f, 0.0f};
};

// The follow camera (class 0x1327C401): while active, every post-update
// (priority 950) puts its entity at the game's camera: the eye + the offset,
// or with the camera-space flag the offset placed by the camera's world
// transform (the inverse of its view: x along its right, y its up, z its
// own z axis, which points back from where it looks). Nothing without a
// game camera.
//
// The post phase runs before the camera context's final update, which
// writes the camera the frame is drawn with (a staging's camera, the entity
// cameras' modifiers); until then the game's camera holds what the frame
// began with (last frame's, or what a game wrote into it, such as a legacy
// camera). So the same placement runs again in the last phase (priority
// 950), after that update: the entity stands at the camera that draws the
// frame, a switched camera included, in the frame it switched.
class oCEntityCpntFollowCamera : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntFollowCamera);

public:
    static constexpr std::uint32_t ClassId = 0x1327C401;
    static constexpr std::int32_t PostPriority = 950;
    static constexpr std::int32_t LastPriority = 950;
    oMETA_CLASS_VIRTUALS()

    oCEntityCpntFollowCamera() = default;
    explicit oCEntityCpntFollowCamera(const oCEntityCpntFollowCameraSettings* a_pSettings) : oIEntityCpnt(a_pSettings)
    {
    }
    oCEntityCpntFollowCamera(const oCEntityCpntFollowCamera& a_rOther) : oIEntityCpnt(a_rOther.m_pSettings) {}

    void OnPostUpdate(const oSTime& a_rTime) override;
    void OnLastUpdate(const oSTime& a_rTime) override;

protected:
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    void PlaceAtGameCamera();
};
