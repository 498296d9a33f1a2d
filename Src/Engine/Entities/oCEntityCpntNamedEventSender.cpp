/*
 * Activating the component sends one named event to a list of targets; the settings half loads,
 * saves and owns the description of those targets. When links are resolved, the runtime builds a
 * second list with one slot for each target settings, and activation walks that list in order. The
 * event itself is made at spawn, so spawning has to come before the first send. Unresolving,
 * resolving again and destruction all go through the same teardown of the runtime list.
 */
#include "Engine/Entities/oCEntityCpntNamedEventSender.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oSLogLevel.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Kernel/Text/oFormat.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntNamedEventSenderSettings, oCEntityCpntNamedEventSenderSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntNamedEventSender, oCEntityCpntNamedEventSender::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntNamedEventSenderSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetScriptingMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Named Event Sender"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntNamedEventSenderSettings::oCEntityCpntNamedEventSenderSettings()
{
    // A virtual call inside a constructor reaches this class's override, not that of a further
    // derived class, so the value set here is true.
    m_bAutoDeactivate = GetDefaultAutoDeactivate();
}

oCEntityCpntNamedEventSenderSettings::~oCEntityCpntNamedEventSenderSettings() { ClearTargets(); }

void oCEntityCpntNamedEventSenderSettings::ClearTargets()
{
    // The vector holds bare pointers, so the objects have to be destroyed before the slots are
    // dropped.
    for (oIEntityEventTargetSettings* p : m_vpTargets)
        oDestroySerializable(p);
    m_vpTargets.Clear();
}

bool oCEntityCpntNamedEventSenderSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing uses the current minor, so the older layouts below are only ever read.
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer) || !a_rSerializer.SerializeString(&m_sEventName, nullptr))
        return false;
    // A read replaces the list. Without this, the older layout, which adds its target at the end,
    // would leave the previous targets in front of it.
    if (!bWriting)
        ClearTargets();
    // Minors 0, 1 and 2 describe a single target and end there; from 3 on the vector follows the
    // name.
    if (!bWriting && uVersion <= 2)
        return SerializeLegacyTarget(a_rSerializer, uVersion);
    const bool bOk = oTSerializeOwnedVector(a_rSerializer, m_vpTargets, nullptr);
    if (!bWriting)
    {
        // A read that stopped part way leaves unread (null) slots.
        std::uint32_t uKept = 0;
        // Closes the gaps and keeps the order: [A, null, B] becomes [A, B] with uKept at 2. It
        // runs after a failed read too, because SetOwner, ClearOwner and ResolveOwnerLinks call
        // through each pointer without a null check. The failure itself is still returned.
        for (std::uint32_t i = 0; i < m_vpTargets.Count(); ++i)
            if (m_vpTargets[i] != nullptr)
                m_vpTargets[uKept++] = m_vpTargets[i];
        m_vpTargets.Truncate(uKept);
    }
    return bOk;
}

bool oCEntityCpntNamedEventSenderSettings::SerializeLegacyTarget(oISerializer& a_rSerializer, std::uint32_t a_uVersion)
{
    // A minor 0 file stores neither value, so the kind stays 0 and the sending entity becomes the
    // target.
    std::uint32_t uKind = 0;
    oCEntityCpntPicker oPicker(this);
    // Each field is read only if the file's minor has it: minor 1 reads the kind alone, minor 2
    // the kind and then the picker. The picker is read whatever the kind is, and only kind 2 uses
    // it.
    if ((a_uVersion >= 1 && !a_rSerializer.SerializeUInt32(&uKind, nullptr)) ||
        (a_uVersion >= 2 && !a_rSerializer.SerializeObject(&oPicker, nullptr)))
        return false;
    oIEntityEventTargetSettings* pTarget = nullptr;
    if (uKind == 2)
    {
        // The detected-entity target belongs to the perception components;
        // without them in the program such a file cannot be read.
        oIMetaClass* pClass = oFindMetaClassById(DetectedEntityTargetClassId);
        // Looking the class up by id avoids a link dependency on it; the cast relies on that id
        // belonging to a target settings class.
        pTarget = pClass != nullptr ? static_cast<oIEntityEventTargetSettings*>(oCreateSerializable(pClass)) : nullptr;
        oCEntityCpntPicker* pPicker = pTarget != nullptr ? pTarget->GetCpntPicker() : nullptr;
        // One test covers three failures: the class is not registered, the object was not created,
        // or the target has no picker to fill.
        if (pPicker == nullptr)
        {
            oDestroySerializable(pTarget);
            char ac[256];
            // The precision caps the name at 128 bytes and snprintf cuts the line to the buffer,
            // so a long name cannot overrun it.
            std::snprintf(ac, sizeof ac, "%sNamed event sender [%.128s]: its detected-entity target cannot be read\n",
                          oSLogLevel::GetLabel(oSLogLevel::Error).GetText(), GetName().GetText());
            oConsolePrint(ac);
            return false;
        }
        pPicker->CopyFrom(oPicker);
    }
    else if (uKind == 1)
        pTarget = oTCreateSerializable<oCEntityEventTargetSceneSettings>();
    else
        pTarget = oTCreateSerializable<oCEntityEventTargetEntitySettings>();
    if (pTarget == nullptr)
        return false;
    // The list owns the target from here; ClearTargets destroys it.
    m_vpTargets.Add(pTarget);
    return true;
}

bool oCEntityCpntNamedEventSenderSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    // The base has the first say; the old name is tried only if the base did not match.
    return oIEntityCpntSettings::FixupClassName(a_rContext) ||
           oSClassAlias{OldClassName, "oCEntityCpntNamedEventSenderSettings"}.Match(a_rContext);
}

void oCEntityCpntNamedEventSenderSettings::GetDisplayName(oCString& a_rOut) const
{
    oCString sBase;
    oIEntityCpntSettings::GetDisplayName(sBase);
    a_rOut = oCString();
    oFormat(a_rOut, "{} ({})", sBase.GetText(), m_sEventName.GetText());
}

oIMetaClass* oCEntityCpntNamedEventSenderSettings::GetCpntMetaClass() const
{
    return oCEntityCpntNamedEventSender::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntNamedEventSenderSettings::CreateCpnt() const { return new oCEntityCpntNamedEventSender(this); }

void oCEntityCpntNamedEventSenderSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    for (oIEntityEventTargetSettings* p : m_vpTargets)
    {
        // The owner is set before the references are resolved, and the base call above has already
        // attached these settings to the entity settings.
        p->SetOwner(this);
        p->ResolveRefs();
    }
}

void oCEntityCpntNamedEventSenderSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // The reverse of SetOwner: targets let go of their references while these settings still have
    // their owner.
    for (oIEntityEventTargetSettings* p : m_vpTargets)
        p->ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

void oCEntityCpntNamedEventSenderSettings::ResolveOwnerLinks(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::ResolveOwnerLinks(a_pOwner);
    for (oIEntityEventTargetSettings* p : m_vpTargets)
        p->OnRefsResolved();
}

void oCEntityCpntNamedEventSenderSettings::CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport,
                                                               oCGameObject* a_pObject) const
{
    oIEntityCpntSettings::CollectEditionNotes(a_uMode, a_rReport, a_pObject);
    if (a_uMode != 0 || m_sEventName.Length() != 0)
        return;
    oCString sText;
    oFormat(sText, "{} : EventName is empty", GetName().GetText());
    a_rReport.AddEntry(1, sText, 0, a_pObject);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntNamedEventSender::~oCEntityCpntNamedEventSender() { DestroyTargets(); }

void oCEntityCpntNamedEventSender::_OnSpawn(oCEntity&) { m_oEvent = oCGameNamedEvent(Settings().m_sEventName); }

void oCEntityCpntNamedEventSender::_ResolveLinks()
{
    // Resolving twice in a row would otherwise append a second set of targets and send each event
    // twice.
    DestroyTargets();
    for (const oIEntityEventTargetSettings* pSettings : Settings().m_vpTargets)
    {
        oIMetaClass* pClass = pSettings != nullptr ? pSettings->GetTargetMetaClass() : nullptr;
        auto* pTarget = pClass != nullptr ? static_cast<oIEntityEventTarget*>(pClass->CreateInstance()) : nullptr;
        if (pTarget != nullptr)
            pTarget->Bind(m_pEntity, pSettings);
        // A null is added as well, so slot i here matches slot i of the settings; the loops over
        // this list skip it.
        m_vpTargets.Add(pTarget);
    }
}

void oCEntityCpntNamedEventSender::_UnresolveLinks() { DestroyTargets(); }

void oCEntityCpntNamedEventSender::DestroyTargets()
{
    for (oIEntityEventTarget* p : m_vpTargets)
    {
        if (p == nullptr)
            continue;
        p->Unbind();
        // The class is fetched while the object is still alive, since it is needed to free the
        // memory after the destructor has run.
        oIMetaClass* pClass = p->GetMetaClass();
        pClass->Destruct(p);
        pClass->Free(p);
    }
    m_vpTargets.Clear();
}

void oCEntityCpntNamedEventSender::SendToTargets()
{
    if (m_oEvent.GetName().Length() == 0)
        return;
    // A target delivers at once (an entity not already dispatching calls
    // its receivers now): a receiver may despawn this entity, and this
    // component goes with its targets; nothing of it is touched then. The
    // targets change only with the links, so the count is read at each turn.
    const oCLifeGuard oAlive(GetLife());
    for (std::uint32_t u = 0; u < m_vpTargets.Count(); ++u)
    {
        oIEntityEventTarget* p = m_vpTargets[u];
        if (p == nullptr)
            continue;
        p->Send(m_oEvent);
        // This has to come before the loop condition, which reads a member. If the second of three
        // targets gets the entity despawned, the third is not sent to.
        if (!oAlive.IsAlive())
            return;
    }
}
