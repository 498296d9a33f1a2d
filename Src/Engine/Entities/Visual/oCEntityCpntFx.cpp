#include "Engine/Entities/Visual/oCEntityCpntFx.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Memory/oLifeGuardedWalk.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCMetaClassCategory.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntFxSettings, oCEntityCpntFxSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntFx, oCEntityCpntFx::ClassId, oIEntityCpnt, oEMetaRoute::Virtual)

void oCEntityCpntFxSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Fx"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntFxSettings::~oCEntityCpntFxSettings()
{
    for (oCEntityCpntFxSetup* p : m_vpSetups)
        oDestroySerializable(p);
    m_vpSetups.Clear();
}

bool oCEntityCpntFxSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer))
        return false;
    if (!bWriting && uVersion <= 1 && !a_rSerializer.SerializeBool(&m_bAutoDeactivate, nullptr))
        return false;
    if (uVersion >= 1 && !a_rSerializer.SerializeBool(&m_bKillOnDeactivate, nullptr))
        return false;
    const bool bSetups = oTSerializeOwnedVector(a_rSerializer, m_vpSetups, nullptr);
    if (!bWriting)
    {
        // A failed element was set to null; the others stay owned.
        for (std::uint32_t i = m_vpSetups.Count(); i > 0; --i)
            if (m_vpSetups[i - 1] == nullptr)
                m_vpSetups.RemoveAt(i - 1);
        for (oCEntityCpntFxSetup* p : m_vpSetups)
            p->SetRelayTarget(this);
    }
    if (!bSetups)
        return false;
    return uVersion < 3 || a_rSerializer.SerializeBool(&m_bKillOnUnresolve, nullptr);
}

oIMetaClass* oCEntityCpntFxSettings::GetCpntMetaClass() const { return oCEntityCpntFx::GetStaticMetaClass(); }

oIEntityCpnt* oCEntityCpntFxSettings::CreateCpnt() const { return new oCEntityCpntFx(this); }

void oCEntityCpntFxSettings::AddSetup(oCEntityCpntFxSetup* a_pSetup)
{
    if (a_pSetup == nullptr)
        return;
    a_pSetup->SetRelayTarget(this);
    m_vpSetups.Add(a_pSetup);
}

void oCEntityCpntFxSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    for (oCEntityCpntFxSetup* p : m_vpSetups)
        p->Attach(this);
}

void oCEntityCpntFxSettings::LateResolveLinks()
{
    for (oCEntityCpntFxSetup* p : m_vpSetups)
        p->ResolvePointers();
}

void oCEntityCpntFxSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    for (oCEntityCpntFxSetup* p : m_vpSetups)
        p->Release();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

oCEntityCpntFx::~oCEntityCpntFx() { DestroySetupRts(); }

void oCEntityCpntFx::DestroySetupRts()
{
    for (oCEntityCpntFxSetupRt* p : m_vpSetupRts)
        delete p;
    m_vpSetupRts.Clear();
}

void oCEntityCpntFx::EnsureRegistered()
{
    if (m_bRegistered)
        return;
    m_bRegistered = true;
    _RegisterLastUpdate(LastUpdateOrder);
}

void oCEntityCpntFx::_OnDespawn()
{
    if (m_bRegistered)
        _UnregisterLastUpdate();
    m_bRegistered = false;
    oIEntityCpnt::_OnDespawn();
}

void oCEntityCpntFx::_ResolveLinks()
{
    oIEntityCpnt::_ResolveLinks();
    DestroySetupRts();
    for (const oCEntityCpntFxSetup* pSetup : Settings().m_vpSetups)
    {
        auto* pRt = new oCEntityCpntFxSetupRt();
        m_vpSetupRts.Add(pRt);
        pRt->Bind(pSetup, this);
    }
}

void oCEntityCpntFx::_UnresolveLinks()
{
    const bool bKill = Settings().m_bKillOnUnresolve;
    // A kill's end callbacks may unresolve or destroy this component: its
    // runtimes then went, and the unresolving that did it finished the job.
    bool bGone = false;
    if (!oWalkLifeGuarded(
            m_vpSetupRts.Data(), m_vpSetupRts.Count(), GetLife(),
            [](oCEntityCpntFxSetupRt& a_rRt) -> const oCLifeAnchor& { return a_rRt.GetLife(); },
            [bKill, &bGone](oCEntityCpntFxSetupRt& a_rRt) -> bool {
                bGone = bKill && !a_rRt.StopAll(true);
                if (!bGone)
                    a_rRt.Unbind();
                return !bGone;
            }) ||
        bGone)
        return;
    DestroySetupRts();
    oIEntityCpnt::_UnresolveLinks();
}

void oCEntityCpntFx::OnLastUpdate(const oSTime&)
{
    // A target's runtimes may unresolve this component or resolve it again
    // (its set-ups go: the walk stops, and this frame ends there; set-ups
    // built meanwhile wait), or destroy it with its entity: nothing of it is
    // touched then.
    bool bAny = false;
    bool bGone = false;
    if (!oWalkLifeGuarded(
            m_vpSetupRts.Data(), m_vpSetupRts.Count(), GetLife(),
            [](oCEntityCpntFxSetupRt& a_rRt) -> const oCLifeAnchor& { return a_rRt.GetLife(); },
            [&bAny, &bGone](oCEntityCpntFxSetupRt& a_rRt) -> bool {
                const oCEntityCpntFxSetupRt::oEFollow eFollow = a_rRt.Follow();
                bGone = eFollow == oCEntityCpntFxSetupRt::oEFollow::Gone;
                bAny = bAny || eFollow == oCEntityCpntFxSetupRt::oEFollow::Tracking;
                return !bGone;
            }) ||
        bGone || bAny)
        return;
    RequestDeactivate();
    m_bRegistered = false;
    _UnregisterLastUpdate();
}

void oCEntityCpntFx::_OnActivate()
{
    // A spawn's handlers may unresolve this component or resolve it again
    // (its runtimes go: the walk stops there, and runtimes built meanwhile
    // wait), or destroy it with its entity: nothing of it is touched then.
    bool bGone = false;
    if (!oWalkLifeGuarded(
            m_vpSetupRts.Data(), m_vpSetupRts.Count(), GetLife(),
            [](oCEntityCpntFxSetupRt& a_rRt) -> const oCLifeAnchor& { return a_rRt.GetLife(); },
            [&bGone](oCEntityCpntFxSetupRt& a_rRt) -> bool {
                bGone = a_rRt.Spawn() == oCEntityCpntFxSetupRt::oESpawn::Gone;
                return !bGone;
            }) ||
        bGone)
        return;
    EnsureRegistered();
}

void oCEntityCpntFx::_OnDeactivate()
{
    if (IsAutoDeactivate())
        return;
    const bool bKill = Settings().m_bKillOnDeactivate;
    // The stops may unresolve or destroy this component (its runtimes go
    // with either): nothing of it is touched then.
    (void)oWalkLifeGuarded( // the last step: nothing of the component follows
        m_vpSetupRts.Data(), m_vpSetupRts.Count(), GetLife(),
        [](oCEntityCpntFxSetupRt& a_rRt) -> const oCLifeAnchor& { return a_rRt.GetLife(); },
        [bKill](oCEntityCpntFxSetupRt& a_rRt) -> bool { return a_rRt.StopAll(bKill); });
}

void oCEntityCpntFx::DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB)
{
    const bool bAsked = a_bOptionA || a_bOptionB || (m_pSettings != nullptr && m_pSettings->m_bDebugDraw) ||
                        oCDebugDrawFlagsMgr::IsFlagEnabled(DebugDrawFlagId);
    if (!bAsked)
        return;
    for (const oCEntityCpntFxSetupRt* p : m_vpSetupRts)
        p->DebugDraw(a_rDrawer);
}
