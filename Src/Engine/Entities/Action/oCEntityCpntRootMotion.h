#pragma once

#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include <cstdint>

// The settings of a root motion (class 0x0FDD4381, version 1.2, "Root
// Motion", filed under Move): the graphic object whose animation's root
// motion moves the entity (the first one when no name is picked), whether
// the motion's frame comes from the direction (Vec3) rather than the
// entity's facing, and the ratio (Float, 1) of the translation.
//
// Stored form (no member names), after the base part: the graphic object
// picker, the use-direction flag (from 1.2), the direction picker, the
// ratio picker (from 1.1).
class oCEntityCpntRootMotionSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntRootMotionSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0FDD4381;
    static constexpr std::uint16_t VersionMinor = 2;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntRootMotionSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;

    oCEntityCpntPicker m_oAnimatedCpntPicker;
    bool m_bUseDirectionPicker = false;
    oCEntityCpntValuePicker m_oDirectionPicker;
    oCEntityCpntValuePicker m_oRatioPicker;
};

// The root motion (class 0x0FDD4385): while active it listens to its
// graphic object's root motion. Each transform change M moves the entity
// by M's translation (z forward, x sideways) times the graphic object's
// stored uniform scale and the ratio, re-expressed in the frame (the
// direction normalised, or the entity's forward axis), then turns it by
// M's rotation. Without a graphic object it listens to nothing.
class oCEntityCpntRootMotion : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntRootMotion);

public:
    static constexpr std::uint32_t ClassId = 0x0FDD4385;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntRootMotion(const oCEntityCpntRootMotionSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}

    // One transform change of the animation's root.
    void ApplyRootMotion(const oCMatrix4& a_rm4Motion);
    oCEntityCpnt3dGraphicObject* GetGraphicObject() const { return m_pGraphicObject; }
    bool IsListening() const { return m_pListened != nullptr; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntRootMotionSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntRootMotionSettings*>(m_pSettings);
    }
    static void OnRootMotion(void* a_pThis, const oCMatrix4& a_rm4Motion);
    void StopListening();

    oCEntityCpnt3dGraphicObject* m_pGraphicObject = nullptr;
    // The graphic object listened to while active.
    oCEntityCpnt3dGraphicObject* m_pListened = nullptr;
    oCEntityCpntValueListener m_oDirection;
    oCEntityCpntValueListener m_oRatio;
};
