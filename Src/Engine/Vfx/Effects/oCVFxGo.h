#pragma once

#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Vfx/Effects/oCScheduledVfx.h"
#include "Engine/Vfx/Effects/oCVFxSettingsGo.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

// A visual effect placed in a level ("VFX Instance", class 0x52992A,
// version 1.3): it plays one copy of the description of the settings object
// it points at, on its own scene node at its position. The copy is attached
// while the object is registered (so it is listed in the scene's
// scheduled-effect context) and detached when it unregisters; starting the
// object applies the description (and plays it when "Play on start" is
// set); scripts start and stop it; stopping the object kills it. When the
// settings pointer loses its object, the copy is stopped at once and forgets
// the description, which goes with that object.
//
// Stored form (keyless): the position-rotation object's, the settings
// pointer, from 1.1 the play-on-start flag; 1.2 files then hold one more
// flag, read and dropped.
class oCVFxGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCVFxGo);

public:
    static constexpr std::uint32_t ClassId = 0x52992A;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCVFxGo() : m_pSettings(this), m_oVfx(this) {}
    oCVFxGo(const oCVFxGo&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    // The base registration, the settings pointer linked, then the node
    // placed at the object below the scene graph's root and the copy
    // attached to it.
    void GameRegister() override;
    void OnPostGameRegister() override;
    // The description applied (as it says to loop), then played when
    // "Play on start" is set.
    void GameStart() override;
    // The copy killed.
    void GameStop() override;
    // The copy detached and its effects deleted, the node taken out, the
    // settings pointer unlinked, then the base unregistration.
    void GameUnregister() override;
    void OnGoPtrUnlinked(oEGoPtrLinkReason a_eReason, oIGoPtr* a_pPointer) override;
    // "VFXi-" and the settings path when it names an object; otherwise the
    // base label.
    void AppendLabel(oCTString<char>& a_rOut) const override;
    // The timeline's blocs hear the event.
    void ReceiveNamedEvent(const oCGameNamedEvent& a_rEvent) override;

    void Sc_Start();
    void Sc_Stop();
    void Sc_StopImmediate();

    oCScheduledVfx& GetScheduledVfx() { return m_oVfx; }
    const oCBasic3dGraphNode& GetNode() const { return m_oNode; }

    oCTGoPtrImpl<oCVFxSettingsGo> m_pSettings;
    bool m_bPlayOnStart = false;

private:
    oCBasic3dGraphNode m_oNode{oCBasic3dGraphNode::Member};
    oCScheduledVfx m_oVfx;
};
