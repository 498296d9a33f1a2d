#pragma once

#include "Engine/Input/oSVirtualStickKeys.h"
#include "Engine/World/GameObjects/oCGoComponent.h"

// The virtual stick component: a two-axis input (an override, four
// direction keys or a pad stick) and a dead zone, read by its owner, which
// applies the dead zone per axis. It does nothing by itself.
class oCGoCptVirtualStick : public oCGoComponent
{
    oMETA_CLASS_DECLARE(oCGoCptVirtualStick);

public:
    static constexpr std::uint32_t ClassId = 23535661;

    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    oCGoCptVirtualStick() = default;
    oCGoCptVirtualStick(const oCGoCptVirtualStick&) = delete;

    // The component's part, the stick keys, the dead zone.
    bool Serialize(oISerializer& a_rSerializer) override;

    // The stick keys' value.
    void GetValue(float& a_rfX, float& a_rfY) const { m_oStickKeys.GetValue(a_rfX, a_rfY); }
    // The value with each axis of magnitude at most the dead zone made 0.
    void GetValueInDeadZone(float& a_rfX, float& a_rfY) const;

    oSVirtualStickKeys m_oStickKeys;
    float m_fDeadZone = 0.4f;
};
