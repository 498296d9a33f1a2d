/*
 * Builds an effect window from its stored description and keeps it tied to the level object that
 * supplies the effect. Load and CreateWindow both link the pointer through Bind, so either may
 * come first. When the target goes, OnGoPtrUnlinked takes the settings away from the window before
 * they can dangle.
 */
#include "Engine/Ui/Game/oCUIVfxWindowDesc.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Ui/Game/oCUIVfxWindow.h"
#include "Engine/Vfx/Effects/oCVFxSettingsGo.h"

oMETA_CLASS_DEFINE_CONCRETE(oCUIVfxWindowDesc, oCUIVfxWindowDesc::ClassId, oC2dElementDesc, oEMetaRoute::Virtual)

namespace
{
const oCMetaClassCategory& VfxWindowCategory()
{
    static const oCMetaClassCategory s_oCategory(oSStringRef("VFX"), oSStringRef(""));
    return s_oCategory;
}
} // namespace

void oCUIVfxWindowDesc::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, VfxWindowCategory());
    a_pClass->SetLabel(oSStringRef("VFX Window"));
    a_pClass->SetVersion(1, Version);
}

oCUIVfxWindowDesc::oCUIVfxWindowDesc() : m_oVfxSettings(static_cast<oIGoPtrOwner*>(this)) {}

oCUIVfxWindowDesc::oCUIVfxWindowDesc(const oCUIVfxWindowDesc& a_rOther)
    : oC2dElementDesc(a_rOther), oIGoPtrOwnerRelay(a_rOther), m_oVfxSettings(static_cast<oIGoPtrOwner*>(this))
{
    m_oVfxSettings.SetPath(a_rOther.m_oVfxSettings.GetPath());
}

oCUIVfxWindowDesc::~oCUIVfxWindowDesc()
{
    // The pointer's notifications come to this description: it lets go of
    // its target while the description is still whole.
    m_oVfxSettings.Unlink();
}

bool oCUIVfxWindowDesc::Serialize(oISerializer& a_rSerializer)
{
    // The base's data must be read or written first, and a failure there leaves the pointer
    // untouched.
    return oC2dElementDesc::Serialize(a_rSerializer) && m_oVfxSettings.Serialize(a_rSerializer);
}

void oCUIVfxWindowDesc::AppendLabel(oCTString<char>& a_rOut) const
{
    if (!m_sName.IsEmpty())
        a_rOut.Append(m_sName);
    else if (m_oVfxSettings.IsSet())
        a_rOut.Append(m_oVfxSettings.GetPath());
    else
        oISerializable::AppendLabel(a_rOut);
}

void oCUIVfxWindowDesc::Bind()
{
    if (m_oVfxSettings.IsEmpty() || m_oVfxSettings.IsLinked())
        return;
    m_oVfxSettings.SetOwner(this);
    m_oVfxSettings.Link(oEGoPtrLinkReason::Link);
    // Set only when the link was made here, so Unload leaves alone a link made through
    // GetVfxSettingsPtr.
    m_bBound = true;
}

void oCUIVfxWindowDesc::Load()
{
    oC2dElementDesc::Load();
    Bind();
}

void oCUIVfxWindowDesc::Unload()
{
    oC2dElementDesc::Unload();
    if (m_bBound)
        m_oVfxSettings.Unlink();
    m_bBound = false;
}

oCUIWindow* oCUIVfxWindowDesc::CreateWindow(oCUIWindow* a_pParent)
{
    Bind();
    auto* pWindow = new oCUIVfxWindow();
    if (a_pParent)
        a_pParent->AddChild(pWindow);
    pWindow->m_fAngle = m_fRotation;
    // An unresolved pointer still yields a window, just one with nothing to play. Handing over
    // settings doesn't start the effect; that waits for Play or a visibility change.
    if (const oCVFxSettingsGo* pSettings = m_oVfxSettings.Get())
        pWindow->SetVfxSettings(pSettings->GetVfxSettings());
    return pWindow;
}

void oCUIVfxWindowDesc::OnGoPtrUnlinked(oEGoPtrLinkReason /*a_eReason*/, oIGoPtr* a_pPointer)
{
    if (a_pPointer != &m_oVfxSettings)
        return;
    // The cast gives null both when no window is linked and when it is of another type. Null
    // settings also stop a running effect.
    if (auto* pWindow = dynamic_cast<oCUIVfxWindow*>(GetWindow()))
        pWindow->SetVfxSettings(nullptr);
}
