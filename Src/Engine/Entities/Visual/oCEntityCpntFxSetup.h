#pragma once

#include "Common/Files/oISerializable.h"
#include "Engine/Entities/oCEntity3dLocatorSettings.h"
#include "Engine/Vfx/Effects/oCVFxSettingsGo.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/Pointers/oIGoPtrOwnerRelay.h"

#include <cstdint>

class oIEntityCpntSettings;

// How set-ups stored before 1.5 replaced the placement (32-bit integers; a
// value past the last fails the read). They are read into the source
// locator's own modes.
enum class oSFxPositionOverride : std::int32_t
{
    None = 0,
    WorldPositionValue = 1,
};
enum class oSFxOrientationOverride : std::int32_t
{
    None = 0,
    LocatorOrientation = 1,
    WorldAtValue = 2,
};
enum class oSFxScaleOverride : std::int32_t
{
    None = 0,
    ScaleValue = 1,
};

// One effect an Fx component plays (class 0x0CCCFC8C, "Fx Type", 1.6): the
// effect object of the level to spawn from, whether the effect stays where
// it was spawned (detached) or follows the source locator every frame, and
// the target locator whose world position every emitter receives. Its
// pointers ask through the owning Fx settings (the relay target).
//
// Stored form (no member names), 1.5 and 1.6: the effect pointer, the
// detached flag, the source locator, from 1.6 the target locator. 1.2 to
// 1.4: the effect pointer, a node-component locator, a scale value picker,
// the detached flag, the position override and its picker, the orientation
// override, its reference and its picker, from 1.3 the scale override, at
// 1.4 a dropped bool and picker; they become the source locator. 1.0 and
// 1.1: a dropped integer, the detached flag, a dropped component picker and
// bool, the effect pointer, a vector of node-component locators (the first
// becomes the source locator's reference), from 1.1 a position and an
// orientation picker. Any failing step fails the read.
class oCEntityCpntFxSetup : public oISerializable, public oCGoPtrOwnerRelay
{
    oMETA_CLASS_DECLARE(oCEntityCpntFxSetup);

public:
    static constexpr std::uint32_t ClassId = 0x0CCCFC8C;
    static constexpr std::uint16_t VersionMinor = 6;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntFxSetup();
    oCEntityCpntFxSetup(const oCEntityCpntFxSetup&) = delete;
    oCEntityCpntFxSetup& operator=(const oCEntityCpntFxSetup&) = delete;
    // The pointer is unlinked (its owner told).
    ~oCEntityCpntFxSetup() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    // The effect's path, or "(Empty FX)" without one.
    void AppendLabel(oCTString<char>& a_rOut) const override;

    // The pointers forward to the settings; the effect is linked when it has
    // a path and is not linked yet; both locators get the settings as owner.
    void Attach(oIEntityCpntSettings* a_pSettings);
    // The effect looked up again.
    void ResolvePointers();
    // The effect unlinked, the pickers' references released.
    void Release();

    oCTGoPtrImpl<oCVFxSettingsGo> m_oEffect;
    bool m_bDetached = false;
    oCEntity3dLocatorSettings m_oLocator;
    oCEntity3dLocatorSettings m_oTargetLocator;

private:
    bool SerializeOld(oISerializer& a_rSerializer, std::uint32_t a_uVersion);
    bool SerializeOldest(oISerializer& a_rSerializer, std::uint32_t a_uVersion);
};
oCONTAINER_OBJECT_POINTER(oCEntityCpntFxSetup);
