#pragma once

#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"
#include "Engine/Vfx/Effects/oCScheduledVfx.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"

// A visual effect placed in a level: its scheduled effect plays at the
// object's own scene node, attached while the object is registered (so it
// is listed in the scene's scheduled-effect context) and detached when it
// unregisters. Scripts start and stop it.
class oCVFxGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCVFxGo);

public:
    static constexpr std::uint32_t ClassId = 0x52992A;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCVFxGo() : m_oVfx(this) {}
    oCVFxGo(const oCVFxGo&) = delete;

    // The base registration, then the node placed at the object and the
    // effect attached to it.
    void GameRegister() override;
    // The effect detached, then the base unregistration.
    void GameUnregister() override;

    void Sc_Start();
    void Sc_Stop();
    void Sc_StopImmediate();

    oCScheduledVfx& GetScheduledVfx() { return m_oVfx; }
    const oCBasic3dGraphNode& GetNode() const { return m_oNode; }

private:
    oCBasic3dGraphNode m_oNode;
    oCScheduledVfx m_oVfx;
};
