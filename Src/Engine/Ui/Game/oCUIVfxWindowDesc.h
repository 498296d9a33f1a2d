#pragma once

#include "Engine/Ui/Game/oC2dElementDesc.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/Pointers/oIGoPtrOwnerRelay.h"

class oCVFxSettingsGo;

// An element that plays the effect of an effect-settings object of the
// level in an oCUIVfxWindow. The description owns its pointer to that object
// and forwards the pointer's questions to the owner of its element tree
// (SetGoPtrOwner). The pointer links once, when the description is loaded or
// builds its window, and is unlinked when the description is unloaded.
// Stored after the base: the pointer's path.
class oCUIVfxWindowDesc : public oC2dElementDesc, public oIGoPtrOwnerRelay
{
    oMETA_CLASS_DECLARE(oCUIVfxWindowDesc);

public:
    static constexpr std::uint32_t ClassId = 0x0FB84CA0;
    static constexpr std::uint32_t Version = 0;
    oMETA_CLASS_VIRTUALS()
    // Label "VFX Window", category "VFX".
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCUIVfxWindowDesc();
    // The copy's pointer has the source's path, this copy as its owner, and
    // is not linked.
    oCUIVfxWindowDesc(const oCUIVfxWindowDesc& a_rOther);
    ~oCUIVfxWindowDesc() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    // The name, else the pointer's path, else the class label.
    void AppendLabel(oCTString<char>& a_rOut) const override;
    void Load() override;
    void Unload() override;
    // An effect window under the parent, given the settings object's
    // effect when the pointer found one.
    oCUIWindow* CreateWindow(oCUIWindow* a_pParent) override;

    // The owner of the element tree.
    oIGoPtrOwner* GetRelayTarget() const override { return GetGoPtrOwner(); }
    // The target going: the window linked to this description stops playing
    // its effect (the effect belongs to the target).
    void OnGoPtrUnlinked(oEGoPtrLinkReason a_eReason, oIGoPtr* a_pPointer) override;

    oCTGoPtrImpl<oCVFxSettingsGo>& GetVfxSettingsPtr() { return m_oVfxSettings; }
    const oCTGoPtrImpl<oCVFxSettingsGo>& GetVfxSettingsPtr() const { return m_oVfxSettings; }
    bool IsBound() const { return m_bBound; }

private:
    // Links the pointer unless it is empty or already linked.
    void Bind();

    oCTGoPtrImpl<oCVFxSettingsGo> m_oVfxSettings;
    bool m_bBound = false;
};
