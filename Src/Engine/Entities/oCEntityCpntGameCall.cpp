/*
 * Connects the activation of an entity's component to a game-call signal held in the template's
 * settings. SetOwner registers that signal with the scene of the owning game object,
 * ResolveOwnerLinks runs its post-registration step, and ClearOwner cancels what is pending. On
 * activation the runtime component goes back to its settings and calls Trigger, which needs an
 * owning game object. Several signal calls return false when the signal and its holder are gone,
 * so members must not be touched after such a result.
 */
#include "Engine/Entities/oCEntityCpntGameCall.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oFormat.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntGameCallSettings, oCEntityCpntGameCallSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntGameCall, oCEntityCpntGameCall::ClassId, oIEntityCpnt, oEMetaRoute::Virtual)

void oCEntityCpntGameCallSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetScriptingMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Game Call"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntGameCallSettings::oCEntityCpntGameCallSettings() : m_oCallSignal(static_cast<oIGoPtrOwner*>(this))
{
    // Inside this constructor the virtual call reaches this class's override, which returns true.
    // The base constructor could not have reached it.
    m_bAutoDeactivate = GetDefaultAutoDeactivate();
}

bool oCEntityCpntGameCallSettings::Serialize(oISerializer& a_rSerializer)
{
    // Writing uses the current minor version, so the two version 0 branches below run only when
    // reading.
    const std::uint32_t uVersion =
        a_rSerializer.IsWriting() ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer))
        return false;
    // The old picker has to be consumed here, or the signal would be read from the wrong place in
    // the stream.
    if (uVersion == 0)
    {
        oCEntityCpntPicker oDropped;
        if (!a_rSerializer.SerializeObject(&oDropped, nullptr))
            return false;
    }
    if (!m_oCallSignal.SerializeMember(a_rSerializer))
        return false;
    if (uVersion == 0)
    {
        oCGameCallSignal oDropped;
        return oDropped.SerializeMember(a_rSerializer);
    }
    return true;
}

oIMetaClass* oCEntityCpntGameCallSettings::GetCpntMetaClass() const { return oCEntityCpntGameCall::GetStaticMetaClass(); }

oIEntityCpnt* oCEntityCpntGameCallSettings::CreateCpnt() const { return new oCEntityCpntGameCall(this); }

void oCEntityCpntGameCallSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    oCGameObject* pObject = GetGo();
    // Registers only when the scene differs, so setting an owner in the same scene again keeps the
    // queued calls. On a change, calls pending in the old scene are cancelled before the signal
    // joins the new one.
    if (pObject != nullptr && pObject->GetScene() != nullptr && m_oCallSignal.GetScene() != pObject->GetScene())
    {
        if (m_oCallSignal.IsRegistered() && !m_oCallSignal.CancelPending())
            return; // the signal went, and its holder with it
        if (!m_oCallSignal.Register(pObject->GetScene()))
            return; // the signal went, and its holder with it
    }
}

void oCEntityCpntGameCallSettings::ResolveOwnerLinks(oCEntitySettings*)
{
    if (m_oCallSignal.IsRegistered())
        if (!m_oCallSignal.OnSignalPostRegister())
            return; // the signal went, and its holder with it
}

void oCEntityCpntGameCallSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    (void)m_oCallSignal.CancelPending(); // a teardown goes on
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

void oCEntityCpntGameCallSettings::CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport,
                                                       oCGameObject* a_pObject) const
{
    oIEntityCpntSettings::CollectEditionNotes(a_uMode, a_rReport, a_pObject);
    if (a_uMode != 0)
        return;
    if (GetGo() == nullptr)
    {
        oCString sText;
        oFormat(sText, "{} : no game object owns the template, its calls cannot run", GetName().GetText());
        a_rReport.AddEntry(NoOwnerNoteSeverity, sText, 0, a_pObject);
    }
    // The cast is needed because this method is const and CheckData is called on a non-const
    // signal. It stays last because the settings may be gone afterwards.
    if (!const_cast<oCGameCallSignal&>(m_oCallSignal).CheckData(0, a_rReport, GetGo()))
        return; // the signal went, and its holder with it
}

bool oCEntityCpntGameCallSettings::Trigger()
{
    oCGameObject* pObject = GetGo();
    if (pObject == nullptr)
        return false;
    // The sender's position is taken at the moment of firing.
    m_oCallSignal.Trigger(oSGameCallContext::Of(pObject, pObject->GetWorldPosition()));
    return true;
}

void oCEntityCpntGameCall::_OnActivate()
{
    // The settings are the template's, shared by its entities; firing only
    // queues calls in the scene.
    const_cast<oCEntityCpntGameCallSettings*>(static_cast<const oCEntityCpntGameCallSettings*>(m_pSettings))->Trigger();
}
