#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/Input/oSVirtualStickKeys.h"

#include <cstdint>

class oCCamera;

// The settings of a basic pad controller (class 0x0FFA55F6, 1.0, "Basic
// Pad Controller"): the four components that the first pad's face buttons
// keep active while held (bottom, right, left, top; any component kind).
// Setting the owner only records it.
//
// Stored form (no member names): the base part, then the four pickers.
class oCEntityCpntBasicPadControllerSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntBasicPadControllerSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0FFA55F6;
    static constexpr std::uint32_t ButtonCount = 4;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntBasicPadControllerSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;

    oCEntityCpntPicker m_aButtonCpnts[ButtonCount];
};

// The runtime (class 0x0FFA5E12). Link resolution finds the four
// components and binds the four button actions to the key codes 94 to 97
// (the first pad's bottom, right, left and top face buttons, no
// modifiers). While active (pre-update, 1000): a button's component is
// asked to be active while its action is held (not masked, consumed or
// disabled), inactive otherwise; each stick (the first pad's left, then
// right; no keys) gives a ground direction relative to the game's camera:
// (0, 0, 0) inside the dead zone (squared length 0.01 or less), else
// -y along the camera's horizontal forward plus -x along its horizontal
// up-cross-forward axis, so that pushing up walks away from the camera and
// pushing right walks to the screen's right. The first stick's direction
// goes out on 0x0FFA5590, the second's on 0x0FFA5584.
//
// The camera is the one held by the game of the entity's game scene; a
// camera looking straight along its up (or an entity outside a game) takes
// the world's axes as if looking along -z, so the directions stay finite.
class oCEntityCpntBasicPadController : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntBasicPadController);

public:
    static constexpr std::uint32_t ClassId = 0x0FFA5E12;
    static constexpr std::uint32_t FirstStickOutputId = 0x0FFA5590;
    static constexpr std::uint32_t SecondStickOutputId = 0x0FFA5584;
    static constexpr std::int32_t PrePriority = 1000;
    static constexpr std::uint16_t FirstButtonKey = 94;
    // Squared stick length at or below which a stick counts as centred.
    static constexpr float DeadZoneSquared = 0.01f;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntBasicPadController(const oCEntityCpntBasicPadControllerSettings* a_pSettings);

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    void OnPreUpdate(const oSTime& a_rTime) override;

    // A stick value (y negative pushed up) as a ground direction relative to
    // the camera (null: the world's axes).
    static oCVec3 ComputeGroundDirection(const oCCamera* a_pCamera, float a_fX, float a_fY);
    // The camera of the entity's game, or null.
    const oCCamera* FindCamera() const;

    const oSInputAction& GetButtonAction(std::uint32_t a_uButton) const { return m_aButtons[a_uButton]; }
    oIEntityCpnt* GetButtonCpnt(std::uint32_t a_uButton) const { return m_apButtonCpnts[a_uButton]; }
    const oSVirtualStickKeys& GetStick(std::uint32_t a_uStick) const { return a_uStick ? m_oSecondStick : m_oFirstStick; }

    oCEntityCpntOutput m_oFirstStickOutput;
    oCEntityCpntOutput m_oSecondStickOutput;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntBasicPadControllerSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntBasicPadControllerSettings*>(m_pSettings);
    }

    oSVirtualStickKeys m_oFirstStick;
    oSVirtualStickKeys m_oSecondStick;
    oSInputAction m_aButtons[oCEntityCpntBasicPadControllerSettings::ButtonCount];
    oIEntityCpnt* m_apButtonCpnts[oCEntityCpntBasicPadControllerSettings::ButtonCount] = {};
};
