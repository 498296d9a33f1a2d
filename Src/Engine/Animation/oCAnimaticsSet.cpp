#include "Engine/Animation/oCAnimaticsSet.h"

#include "Kernel/Memory/oLifeGuardedWalk.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCTVectorMetaClass.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Animation/oCAlternateAnimatic.h"
#include "Engine/Animation/oCAnimaticsGroup.h"
#include "Engine/Animation/oCExternalAnimaticsGroup.h"


oMETA_CLASS_DEFINE_CONCRETE(oCAnimaticsSet, oCAnimaticsSet::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_COLLECTION_DEFINE(oCAnimaticsGroup*)

void oCAnimaticsSet::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCAnimaticsSet;
    a_pClass->SetLabel(oSStringRef("Animatic set"));
    a_pClass->SetVersion(1, 0);
    oCreateMetaAttribute<oCTVector<oCAnimaticsGroup*>, C>(InternalGroupsMemberId, "m_vpInternalGroups",
                                                          oMETA_OFFSETOF(C, m_vpInternalGroups))
        ->SetLabel("Internal groups");
}

oCAnimaticsSet::~oCAnimaticsSet()
{
    // The groups' deactivations run inside: what they would add here would
    // outlive the set.
    m_bDestroying = true;
    Clear();
}

template<class F>
void oCAnimaticsSet::ForEachGroup(F&& a_fnVisit) const
{
    for (oCAnimaticsGroup* p : m_vpInternalGroups)
        a_fnVisit(*p);
    for (oCExternalAnimaticsGroup* p : m_vpExternalGroups)
        a_fnVisit(*static_cast<oCAnimaticsGroup*>(p));
}

template<class F>
bool oCAnimaticsSet::WalkGroups(bool a_bExternal, F&& a_fnVisit)
{
    // Guarded on the groups' places in the set: a group that leaves
    // (destroyed or not) is passed over by identity.
    oCTVector<oCAnimaticsGroup*> vpGroups(m_vpInternalGroups);
    if (a_bExternal)
        for (oCExternalAnimaticsGroup* p : m_vpExternalGroups)
            vpGroups.Add(p);
    return oWalkLifeGuarded(
        vpGroups.Data(), vpGroups.Count(), m_oLife,
        [](oCAnimaticsGroup& a_rGroup) -> const oCLifeAnchor& { return a_rGroup.m_oPlace; },
        [&a_fnVisit](oCAnimaticsGroup& a_rGroup) { a_fnVisit(a_rGroup); });
}

void oCAnimaticsSet::DestroyGroup(oCAnimaticsGroup* a_pGroup)
{
    a_pGroup->m_pSet = nullptr;
    a_pGroup->m_oPlace.Invalidate();
    if (!a_pGroup->IsWalking())
    {
        oDestroySerializable(a_pGroup);
        return;
    }
    // It outlives the set's lists: it must name nothing of them.
    a_pGroup->SetCinematicsContext(nullptr, nullptr, nullptr);
    a_pGroup->m_bDestroyAfterWalk = true;
}

bool oCAnimaticsSet::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    if (s.IsWriting())
        return oTSerializeOwnedVector(s, m_vpInternalGroups, nullptr);
    Clear();
    const bool bOk = oTSerializeOwnedVector(s, m_vpInternalGroups, nullptr);
    // A hole left by a failed element would be a group index naming nothing.
    for (std::uint32_t i = m_vpInternalGroups.Count(); i-- > 0;)
        if (!m_vpInternalGroups[i])
            m_vpInternalGroups.RemoveAt(i);
    for (oCAnimaticsGroup* p : m_vpInternalGroups)
        p->m_pSet = this;
    return bOk;
}

bool oCAnimaticsSet::TellGroupLeaving(oCAnimaticsGroup* a_pGroup)
{
    if (!m_oGroupLeavingCallback.IsSet())
        return true;
    oCLifeGuard oAlive(m_oLife);
    m_oGroupLeavingCallback.Invoke(a_pGroup);
    return oAlive.IsAlive();
}

bool oCAnimaticsSet::TellAlternatesLeaving(const oCTVector<oCAlternateAnimatic*>& a_rvpTaken)
{
    if (!m_oAlternateLeavingCallback.IsSet())
        return true;
    return oWalkLifeGuarded(
        a_rvpTaken.Data(), a_rvpTaken.Count(), m_oLife,
        [](oCAlternateAnimatic& a_rAlternate) -> const oCLifeAnchor& { return a_rAlternate.m_oCinematic.GetLife(); },
        [this](oCAlternateAnimatic& a_rAlternate) { m_oAlternateLeavingCallback.Invoke(&a_rAlternate); });
}

void oCAnimaticsSet::ReceiveNamedEvent(const oCGameNamedEvent& a_rEvent)
{
    if (m_oNamedEventCallback.IsSet())
        m_oNamedEventCallback.Invoke(const_cast<oCGameNamedEvent*>(&a_rEvent));
}

void oCAnimaticsSet::Clear()
{
    // Told first: the callback may change the lists or destroy the set.
    if (m_oGroupLeavingCallback.IsSet() &&
        !WalkGroups(true, [this](oCAnimaticsGroup& a_rGroup) { (void)TellGroupLeaving(&a_rGroup); }))
        return;
    // The own groups are taken out before their deactivation, which may
    // reach the set again (or destroy it): they are this call's to destroy.
    oCLifeGuard oAlive(m_oLife);
    oCTVector<oCAnimaticsGroup*> vpTaken(std::move(m_vpInternalGroups));
    m_vpInternalGroups.Clear();
    for (oCAnimaticsGroup* p : vpTaken)
        p->m_oPlace.Invalidate();
    for (oCAnimaticsGroup* p : vpTaken)
    {
        // The set went with an earlier group's deactivation (another may
        // stand in its storage): the groups left name it no more, and their
        // blocs' stops reach neither it nor its timeline list. DestroyGroup
        // is static: it reads nothing of the set.
        if (!oAlive.IsAlive())
        {
            p->m_pSet = nullptr;
            p->SetCinematicsContext(nullptr, nullptr, nullptr);
        }
        oCLifeGuard oGroup(p->GetLife());
        if (p->IsActive())
            p->Deactivate();
        if (oGroup.IsAlive())
            DestroyGroup(p);
    }
    if (!oAlive.IsAlive())
        return;
    // Forgotten groups must not point back at this set, nor list the
    // timelines that went.
    for (oCExternalAnimaticsGroup* p : m_vpExternalGroups)
    {
        p->SetCinematicsContext(nullptr, nullptr, nullptr);
        p->m_pSet = nullptr;
        p->m_iExternalId = -1;
        p->m_oPlace.Invalidate();
    }
    m_vpExternalGroups.Clear();
    m_viExternalIds.Clear();
    m_vpCinematics.Clear();
}

void oCAnimaticsSet::Activate()
{
    m_bActive = true;
    RebuildCinematicList();
    // The last call here and below: nothing is touched after it.
    (void)WalkGroups(false, [](oCAnimaticsGroup& a_rGroup) { a_rGroup.Activate(); });
}

void oCAnimaticsSet::Deactivate()
{
    m_vpCinematics.Clear();
    ApplyCinematicsContext();
    m_bActive = false;
    (void)WalkGroups(false, [](oCAnimaticsGroup& a_rGroup) { a_rGroup.Deactivate(); });
}

void oCAnimaticsSet::SetContext(oCGameScene* a_pScene, oCGameLevel* a_pLevel)
{
    m_pScene = a_pScene;
    m_pLevel = a_pLevel;
    if (m_bActive)
        ApplyCinematicsContext();
}

void oCAnimaticsSet::RebuildCinematicList()
{
    m_vpCinematics.Clear();
    ForEachGroup([this](oCAnimaticsGroup& r) {
        for (oCAlternateAnimatic* p : r.m_vpAlternates)
            m_vpCinematics.Add(&p->m_oCinematic);
    });
    ApplyCinematicsContext();
}

void oCAnimaticsSet::ApplyCinematicsContext()
{
    ForEachGroup([this](oCAnimaticsGroup& r) { r.SetCinematicsContext(m_pScene, m_pLevel, this, &m_vpCinematics); });
}

oCAnimaticsGroup* oCAnimaticsSet::AddGroup(std::uint32_t a_uPosition)
{
    if (m_bDestroying)
        return nullptr;
    oCAnimaticsGroup* p = oTCreateSerializable<oCAnimaticsGroup>();
    if (!p)
        return nullptr;
    p->m_pSet = this;
    // The group is not active: its first alternate is not activated and no
    // handler runs, so null only says the alternate could not be made. A
    // group of one alternate is what is asked: none is made then.
    if (!p->AddAlternate())
    {
        oDestroySerializable(p);
        return nullptr;
    }
    m_vpInternalGroups.Insert(a_uPosition < m_vpInternalGroups.Count() ? a_uPosition : m_vpInternalGroups.Count(), p);
    if (m_pScene)
        ApplyCinematicsContext();
    return p;
}

oCAnimaticsGroup* oCAnimaticsSet::AppendGroup() { return AddGroup(m_vpInternalGroups.Count()); }

void oCAnimaticsSet::ResizeGroups(std::uint32_t a_uCount)
{
    while (m_vpInternalGroups.Count() < a_uCount)
        if (!AppendGroup())
            return;
    // A removal may add groups back or destroy the set: at most one try
    // for each group to go.
    oCLifeGuard oAlive(m_oLife);
    for (std::uint32_t uTries = m_vpInternalGroups.Count() - a_uCount;
         uTries > 0 && oAlive.IsAlive() && m_vpInternalGroups.Count() > a_uCount; --uTries)
        RemoveGroupAt(m_vpInternalGroups.Count() - 1);
}

void oCAnimaticsSet::RemoveGroupAt(std::uint32_t a_uIndex)
{
    if (a_uIndex >= m_vpInternalGroups.Count())
        return;
    oCAnimaticsGroup* p = m_vpInternalGroups[a_uIndex];
    // The callback and the deactivation may change the list (removing this
    // group themselves) or destroy the set.
    oCLifeGuard oAlive(m_oLife);
    oCLifeGuard oPlace(p->m_oPlace);
    if (!TellGroupLeaving(p) || !oPlace.IsAlive())
        return;
    if (p->IsActive())
    {
        p->Deactivate();
        if (!oAlive.IsAlive() || !oPlace.IsAlive())
            return;
    }
    // Its timelines leave the list: it would point into the freed group.
    for (oCAlternateAnimatic* pAlternate : p->m_vpAlternates)
        m_vpCinematics.Remove(&pAlternate->m_oCinematic);
    m_vpInternalGroups.Remove(p);
    // Its alternates' blocs, stopped by its destruction, may destroy the set.
    DestroyGroup(p);
    if (!oAlive.IsAlive())
        return;
    // Nor may the other timelines' sibling lists.
    ApplyCinematicsContext();
}

void oCAnimaticsSet::RemoveGroup(oCAnimaticsGroup* a_pGroup)
{
    std::uint32_t u = 0;
    if (m_vpInternalGroups.Find(a_pGroup, &u))
        RemoveGroupAt(u);
}

std::int32_t oCAnimaticsSet::AddExternalGroup(oCExternalAnimaticsGroup* a_pGroup)
{
    if (!a_pGroup)
        return -1;
    std::uint32_t u = 0;
    if (m_vpExternalGroups.Find(a_pGroup, &u))
        return m_viExternalIds[u];
    const std::int32_t iId = m_iNextExternalId;
    // Ids go down and are never reused; past the lowest one nothing more
    // registers.
    if (iId == INT32_MIN)
        return -1;
    --m_iNextExternalId;
    m_vpExternalGroups.Add(a_pGroup);
    m_viExternalIds.Add(iId);
    for (oCAlternateAnimatic* p : a_pGroup->m_vpAlternates)
        m_vpCinematics.Add(&p->m_oCinematic);
    ApplyCinematicsContext();
    a_pGroup->m_pSet = this;
    return iId;
}

void oCAnimaticsSet::RemoveExternalGroup(oCExternalAnimaticsGroup* a_pGroup)
{
    std::uint32_t u = 0;
    if (!a_pGroup || !m_vpExternalGroups.Find(a_pGroup, &u))
        return;
    // The callback may take the group out itself, or destroy it or the set.
    oCLifeGuard oPlace(a_pGroup->m_oPlace);
    if (!TellGroupLeaving(a_pGroup) || !oPlace.IsAlive() || !m_vpExternalGroups.Find(a_pGroup, &u))
        return;
    a_pGroup->m_oPlace.Invalidate();
    m_vpExternalGroups.RemoveAt(u);
    m_viExternalIds.RemoveAt(u);
    for (oCAlternateAnimatic* p : a_pGroup->m_vpAlternates)
        m_vpCinematics.Remove(&p->m_oCinematic);
    ApplyCinematicsContext();
    // Its timelines no longer play in this set's context.
    a_pGroup->SetCinematicsContext(nullptr, nullptr, nullptr);
    a_pGroup->m_pSet = nullptr;
}

bool oCAnimaticsSet::HasExternalId(std::int32_t a_iId) const { return m_viExternalIds.Find(a_iId); }

oCAnimaticsGroup* oCAnimaticsSet::GroupAt(std::int32_t a_iIndex) const
{
    if (a_iIndex >= 0)
        return std::uint32_t(a_iIndex) < m_vpInternalGroups.Count() ? m_vpInternalGroups[std::uint32_t(a_iIndex)]
                                                                     : nullptr;
    std::uint32_t u = 0;
    if (a_iIndex == -1 || !m_viExternalIds.Find(a_iIndex, &u))
        return nullptr;
    return m_vpExternalGroups[u];
}

std::int32_t oCAnimaticsSet::IndexOfGroup(const oCAnimaticsGroup* a_pGroup) const
{
    for (std::uint32_t i = 0; i < m_vpInternalGroups.Count(); ++i)
        if (m_vpInternalGroups[i] == a_pGroup)
            return std::int32_t(i);
    for (std::uint32_t i = 0; i < m_vpExternalGroups.Count(); ++i)
        if (m_vpExternalGroups[i] == a_pGroup)
            return m_viExternalIds[i];
    return -1;
}

oCAnimaticsGroup* oCAnimaticsSet::FindGroupContaining(const oCAlternateAnimatic* a_pAlternate) const
{
    oCAnimaticsGroup* pFound = nullptr;
    ForEachGroup([&](oCAnimaticsGroup& r) {
        if (!pFound && r.ContainsAlternate(a_pAlternate))
            pFound = &r;
    });
    return pFound;
}

bool oCAnimaticsSet::FindGroupOfAlternate(const oCAlternateAnimatic* a_pAlternate, std::int32_t* a_piIndex) const
{
    const oCAnimaticsGroup* p = FindGroupContaining(a_pAlternate);
    if (!p)
        return false;
    if (a_piIndex)
        *a_piIndex = IndexOfGroup(p);
    return true;
}

oCAlternateAnimatic* oCAnimaticsSet::FindAlternateByClip(const oCAnimation* a_pClip) const
{
    oCAlternateAnimatic* pFound = nullptr;
    ForEachGroup([&](oCAnimaticsGroup& r) {
        if (!pFound)
            pFound = r.FindAlternateByClip(a_pClip);
    });
    return pFound;
}

oCAlternateAnimatic* oCAnimaticsSet::FindAlternateByCinematic(const oCCinematic* a_pCinematic) const
{
    oCAlternateAnimatic* pFound = nullptr;
    ForEachGroup([&](oCAnimaticsGroup& r) {
        if (!pFound)
            pFound = r.FindAlternateByCinematic(a_pCinematic);
    });
    return pFound;
}

oCAlternateAnimatic* oCAnimaticsSet::FindAlternateByClipReference(const oCResourceRef& a_rReference) const
{
    oCAlternateAnimatic* pFound = nullptr;
    ForEachGroup([&](oCAnimaticsGroup& r) {
        if (!pFound)
            pFound = r.FindAlternateByClipReference(a_rReference);
    });
    return pFound;
}

bool oCAnimaticsSet::ForEachInternalCinematic(bool (*a_pfnVisit)(void* a_pContext, oCCinematic& a_rCinematic),
                                              void* a_pContext)
{
    for (std::uint32_t i = 0; i < m_vpInternalGroups.Count(); ++i)
        if (m_vpInternalGroups[i]->ForEachCinematic(a_pfnVisit, a_pContext))
            return true;
    return false;
}

void oCAnimaticsSet::SetCinematicsTransform(const oCMatrix4& a_rm4Transform)
{
    for (oCCinematic* p : m_vpCinematics)
        p->GetContext().m_m4Placement = a_rm4Transform;
}
