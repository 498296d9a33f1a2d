#pragma once

#include "Kernel/Math/oCQuaternion.h"
#include "Engine/Entities/Action/oCEntityCpntCollisionVolumeDetector.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPicker.h"

#include <cstdint>

// The settings of a collision volume movement linker (class 0x10ECD634,
// 1.1, "Collision Volume Movement Linker", filed under Physic, sort
// priority 1000): the detector listened to (the entity's first when no name
// is given) and the standing threshold (0.5): a contact whose normal's y is
// below minus the threshold stands on the touched volume.
//
// Stored form (no member names), after the base part: the detector picker;
// from 1.1 the threshold.
class oCEntityCpntCollisionVolumeFollowLinkerSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntCollisionVolumeFollowLinkerSettings);

public:
    static constexpr std::uint32_t ClassId = 0x10ECD634;
    static constexpr std::uint16_t VersionMinor = 1;
    static constexpr std::int32_t SortPriority = 1000;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntCollisionVolumeFollowLinkerSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return SortPriority; }

    oCEntityCpntPicker m_oDetectorPicker;
    float m_fGroundThreshold = 0.5f;

private:
    void SetPickerOwners();
};

// The runtime (class 0x10ECD635). While active it hears its detector's
// contact groups; standing on another entity's collision volume links it
// to that entity (the carrier), whose moves it repeats on its own entity
// and around whose turns it moves (and, for a turn of at most pi/4, turns
// with it; the yaw change is taken in [-pi, pi)). A step (order 198) after
// one without standing contact unlinks it, as do the carrier's despawn, its
// own deactivation and its own entity's despawn. Without a detector it
// deactivates right after each activation.
class oCEntityCpntCollisionVolumeFollowLinker : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntCollisionVolumeFollowLinker);

public:
    static constexpr std::uint32_t ClassId = 0x10ECD635;
    static constexpr std::int32_t StepOrder = 198;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntCollisionVolumeFollowLinker(
        const oCEntityCpntCollisionVolumeFollowLinkerSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }
    ~oCEntityCpntCollisionVolumeFollowLinker() override;

    // The yaw of a quaternion about the up axis.
    static float Yaw(const oCQuaternion& a_q);

    oCEntity* GetCarrier() const { return m_pCarrier; }
    // With the settings' draw switch or either option, while carried: the
    // stored carrier orientation's x, y and z axes from the entity (unit
    // lines in red, green and blue).
    void DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB) override;
    void OnStepUpdate(const oSTime& a_rTime) override;
    static void OnContactGroup(void* a_pThis, const oSCollisionVolumeContactGroup& a_rGroup);

protected:
    void _OnDespawn() override;
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntCollisionVolumeFollowLinkerSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntCollisionVolumeFollowLinkerSettings*>(m_pSettings);
    }
    void Link(oCEntity* a_pCarrier);
    void Unlink();
    void StopListening();
    static void OnCarrierMove(void* a_pThis, const oCVec3& a_rFrom, const oCVec3& a_rTo);
    static void OnCarrierRotate(void* a_pThis, const oCQuaternion& a_rOrientation);
    static void OnCarrierDespawn(void* a_pThis, oCEntity& a_rCarrier);

    oCEntityCpntCollisionVolumeDetector* m_pDetector = nullptr;
    oCEntityCpntCollisionVolumeDetector* m_pListenedDetector = nullptr;
    oCEntity* m_pCarrier = nullptr;
    oCQuaternion m_qCarrierOrientation;
    bool m_bLinkedThisStep = false;
};
