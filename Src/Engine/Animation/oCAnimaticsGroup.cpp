#include "Engine/Animation/oCAnimaticsGroup.h"

#include "Kernel/Math/oRandom.h"
#include "Kernel/Math/oSUnit.h"
#include "Kernel/Memory/oCLifeGuardArray.h"
#include "Kernel/Memory/oLifeGuardedWalk.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCTVectorMetaClass.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Animation/oCAlternateAnimatic.h"
#include "Engine/Animation/oCAnimaticsGroupProbabilities.h"
#include "Engine/Animation/oCAnimaticsSet.h"

#include <cmath>
#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCAnimaticsGroup, oCAnimaticsGroup::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_COLLECTION_DEFINE(oCAlternateAnimatic*)

void oCAnimaticsGroup::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCAnimaticsGroup;
    a_pClass->SetLabel(oSStringRef("Animatic group"));
    a_pClass->SetVersion(1, VersionMinor);
    oSetMetaFieldUnit(oCreateMetaAttribute<float, C>(BlendInDurationMemberId, "m_fBlendInDuration",
                                                     oMETA_OFFSETOF(C, m_fBlendInDuration)),
                      oSUnit::Find(oSStringRef("Duration"), oSStringRef("s")));
    oCreateMetaAttribute<oCTVector<oCAlternateAnimatic*>, C>(AlternatesMemberId, "m_vpAlternates",
                                                             oMETA_OFFSETOF(C, m_vpAlternates));
}

oCAnimaticsGroup::oCAnimaticsGroup(const oCAnimaticsGroup& a_rOther) : oISerializable(a_rOther)
{
    CopyAlternatesFrom(a_rOther);
    m_sName = a_rOther.m_sName;
    m_fBlendInDuration = a_rOther.m_fBlendInDuration;
}

oCAnimaticsGroup& oCAnimaticsGroup::operator=(const oCAnimaticsGroup& a_rOther)
{
    if (this != &a_rOther)
    {
        CopyAlternatesFrom(a_rOther);
        m_sName = a_rOther.m_sName;
        m_fBlendInDuration = a_rOther.m_fBlendInDuration;
    }
    return *this;
}

oCAnimaticsGroup::~oCAnimaticsGroup()
{
    // A record outliving the group must not point at it.
    for (oCAnimaticsGroupProbabilities* pRecord : m_vpAttachedProbabilities)
        if (pRecord && pRecord->m_pTargetGroup == this)
            pRecord->m_pTargetGroup = nullptr;
    m_vpAttachedProbabilities.Clear();
    Clear();
}

template<class F>
bool oCAnimaticsGroup::WalkAlternates(F&& a_fnVisit)
{
    ++m_uWalkDepth;
    // An alternate leaves only by its destruction, which ends its
    // timeline's life. A group its set gave up visits nothing more: it only
    // waits to go.
    if (!oWalkLifeGuarded(
            m_vpAlternates.Data(), m_vpAlternates.Count(), m_oLife,
            [](oCAlternateAnimatic& a_rAlternate) -> const oCLifeAnchor& { return a_rAlternate.m_oCinematic.GetLife(); },
            [&](oCAlternateAnimatic& a_rAlternate) -> bool {
                if (m_bDestroyAfterWalk)
                    return false;
                a_fnVisit(a_rAlternate);
                return true;
            }))
        return false;
    if (--m_uWalkDepth == 0 && m_bDestroyAfterWalk)
    {
        // The set gave the group up during the walk (see the class comment).
        oDestroySerializable(this);
        return false;
    }
    return true;
}

oCAlternateAnimatic* oCAnimaticsGroup::ActivateNew(oCAlternateAnimatic* a_pAlternate)
{
    // Its blocs' registration may take it out again (or destroy the group).
    // Its false also says it has no clip (a new one has none): the guard
    // tells whether it went.
    oCLifeGuard oAlive(a_pAlternate->m_oCinematic.GetLife());
    if (!a_pAlternate->Activate() && !oAlive.IsAlive())
        return nullptr;
    return a_pAlternate;
}

bool oCAnimaticsGroup::DropAlternates(oCTVector<oCAlternateAnimatic*>& a_rvpTaken, bool a_bDeactivate)
{
    oCLifeGuard oAlive(m_oLife);
    // The calls out below may destroy a taken alternate (its blocs, or a
    // handler that kept it): it is not destroyed again.
    oCLifeGuardArray oTaken(a_rvpTaken.Count());
    for (std::uint32_t u = 0; u < a_rvpTaken.Count(); ++u)
        if (a_rvpTaken[u])
            oTaken.Guard(u, a_rvpTaken[u]->m_oCinematic.GetLife());
    // A player of the set stops playing them while they still live. Its
    // callback may destroy the group: nothing of it is read below.
    if (m_pSet)
        (void)m_pSet->TellAlternatesLeaving(a_rvpTaken);
    for (std::uint32_t u = 0; u < a_rvpTaken.Count(); ++u)
    {
        oCAlternateAnimatic* p = a_rvpTaken[u];
        if (!oTaken.IsAlive(u))
            continue;
        // The group went with an earlier one's blocs: these name it no more.
        if (!oAlive.IsAlive())
            p->m_pGroup = nullptr;
        // An alternate its own blocs destroyed is not destroyed again.
        if (!a_bDeactivate || p->Deactivate())
            oDestroySerializable(p);
    }
    return oAlive.IsAlive();
}

void oCAnimaticsGroup::Clear()
{
    // Taken out first: the deactivations may reach the group again.
    oCTVector<oCAlternateAnimatic*> vpTaken(std::move(m_vpAlternates));
    m_vpAlternates.Clear();
    m_vfDefaultProbabilities.Clear();
    m_vfProbabilities.Clear();
    (void)DropAlternates(vpTaken, m_bActive);
}

bool oCAnimaticsGroup::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    if (!bWriting)
        Clear();
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    bool bOk = s.SerializeString(&m_sName, nullptr) && oTSerializeOwnedVector(s, m_vpAlternates, nullptr) &&
               s.SerializeFloat(&m_fBlendInDuration, nullptr) &&
               (!(bWriting || uVersion >= 1) || oTSerializeVector(s, m_vfDefaultProbabilities, nullptr));
    if (bWriting)
        return bOk;
    // NaN and infinities would reach the choice's sums and the blends.
    if (!std::isfinite(m_fBlendInDuration) || !AreFinite(m_vfDefaultProbabilities))
    {
        m_fBlendInDuration = 0.0f;
        m_vfDefaultProbabilities.Clear();
        bOk = false;
    }
    // An element that failed or could not be taken leaves a hole: the list
    // holds alternates only.
    for (std::uint32_t i = m_vpAlternates.Count(); i-- > 0;)
        if (!m_vpAlternates[i])
            m_vpAlternates.RemoveAt(i);
    for (oCAlternateAnimatic* p : m_vpAlternates)
        p->m_pGroup = this;
    const std::uint32_t n = m_vpAlternates.Count();
    if (uVersion == 0)
    {
        m_vfDefaultProbabilities.Clear();
        m_vfDefaultProbabilities.SetCapacity(n);
        for (oCAlternateAnimatic* p : m_vpAlternates)
            m_vfDefaultProbabilities.Add(p->m_fAlternateProbability);
    }
    // One default per alternate whatever the file holds: the choice reads
    // one weight per alternate.
    if (m_vfDefaultProbabilities.Count() > n)
        m_vfDefaultProbabilities.Truncate(n);
    while (m_vfDefaultProbabilities.Count() < n)
        m_vfDefaultProbabilities.Add(1.0f);
    m_vfProbabilities = m_vfDefaultProbabilities;
    return bOk;
}

bool oCAnimaticsGroup::AreFinite(const oCTVector<float>& a_rvfValues)
{
    for (const float f : a_rvfValues)
        if (!std::isfinite(f))
            return false;
    return true;
}

void oCAnimaticsGroup::AppendLabel(oCTString<char>& a_rOut) const { a_rOut.Assign(m_sName); }

std::int32_t oCAnimaticsGroup::Pick() const
{
    const std::uint32_t n = m_vpAlternates.Count();
    if (n == 0)
        return -1;
    if (n == 1)
        return 0;
    const float* p = m_vfProbabilities.Data();
    if (m_vfProbabilities.Count() != n)
        return std::int32_t(std::uint32_t(oRand()) % n);
    float s = 0.0f;
    for (std::uint32_t i = 0; i < n; ++i)
        s += p[i];
    if (!(s > 1e-7f))
        return std::int32_t(std::uint32_t(oRand()) % n);
    const std::uint32_t r = std::uint32_t(oRand());
    float x = float(r % 1000u) * 0.001f;
    x = x * s;
    for (std::uint32_t i = 0; i + 1 < n; ++i)
    {
        x = x - p[i];
        if (x <= 0.0f)
            return std::int32_t(i);
    }
    return std::int32_t(n - 1);
}

oCAlternateAnimatic* oCAnimaticsGroup::InsertNew(std::uint32_t a_uIndex, float a_fDefault, float a_fCurrent)
{
    oCAlternateAnimatic* p = oTCreateSerializable<oCAlternateAnimatic>();
    if (!p)
        return nullptr;
    p->m_pGroup = this;
    m_vpAlternates.Insert(a_uIndex, p);
    m_vfDefaultProbabilities.Insert(a_uIndex, a_fDefault);
    m_vfProbabilities.Insert(a_uIndex, a_fCurrent);
    return p;
}

oCAlternateAnimatic* oCAnimaticsGroup::AddAlternate()
{
    oCAlternateAnimatic* p = InsertNew(m_vpAlternates.Count(), 1.0f, 1.0f);
    return p && m_bActive ? ActivateNew(p) : p;
}

oCAlternateAnimatic* oCAnimaticsGroup::DuplicateAlternate(std::uint32_t a_uIndex)
{
    if (a_uIndex >= m_vpAlternates.Count())
        return nullptr;
    const oCAlternateAnimatic& rSource = *m_vpAlternates[a_uIndex];
    oCAlternateAnimatic* p =
        InsertNew(a_uIndex + 1, m_vfDefaultProbabilities[a_uIndex], m_vfProbabilities[a_uIndex]);
    if (!p)
        return nullptr;
    *p = rSource;
    return m_bActive ? ActivateNew(p) : p;
}

void oCAnimaticsGroup::RemoveAlternate(std::uint32_t a_uIndex)
{
    if (a_uIndex >= m_vpAlternates.Count())
        return;
    // Taken out first: its deactivation may reach the group again.
    oCTVector<oCAlternateAnimatic*> vpTaken;
    vpTaken.Add(m_vpAlternates[a_uIndex]);
    m_vpAlternates.RemoveAt(a_uIndex);
    m_vfDefaultProbabilities.RemoveAt(a_uIndex);
    m_vfProbabilities.RemoveAt(a_uIndex);
    (void)DropAlternates(vpTaken, m_bActive);
}

void oCAnimaticsGroup::CopyAlternatesFrom(const oCAnimaticsGroup& a_rSource, const std::uint32_t* a_puLoadFlags)
{
    if (&a_rSource == this)
        return;
    oCLifeGuard oAlive(m_oLife);
    oCLifeGuard oSource(a_rSource.m_oLife);
    Clear();
    if (!oAlive.IsAlive() || !oSource.IsAlive())
        return;
    m_vpAlternates.SetCapacity(a_rSource.m_vpAlternates.Count());
    for (const oCAlternateAnimatic* pSource : a_rSource.m_vpAlternates)
    {
        oCAlternateAnimatic* p = InsertNew(m_vpAlternates.Count(), 1.0f, 1.0f);
        if (!p)
            break;
        *p = *pSource;
    }
    if (m_bActive)
        // One whose activation destroyed it is passed over by the walk.
        (void)WalkAlternates(
            [a_puLoadFlags](oCAlternateAnimatic& a_rAlternate) { (void)a_rAlternate.Activate(a_puLoadFlags); });
}

void oCAnimaticsGroup::Activate()
{
    m_bActive = true;
    // The last call here and below: nothing is touched after it. An
    // alternate whose activation destroyed it is passed over by the walk.
    (void)WalkAlternates([](oCAlternateAnimatic& a_rAlternate) { (void)a_rAlternate.Activate(); });
}

void oCAnimaticsGroup::Deactivate()
{
    m_bActive = false;
    // An alternate its blocs destroyed is passed over by the walk.
    (void)WalkAlternates([](oCAlternateAnimatic& a_rAlternate) { (void)a_rAlternate.Deactivate(); });
}

void oCAnimaticsGroup::ResetProbabilities() { m_vfProbabilities = m_vfDefaultProbabilities; }

bool oCAnimaticsGroup::SetProbabilities(const oCTVector<float>& a_rvValues)
{
    if (a_rvValues.Count() != m_vpAlternates.Count())
        return false;
    m_vfProbabilities = a_rvValues;
    return true;
}

void oCAnimaticsGroup::SetProbability(std::uint32_t a_uIndex, float a_fValue)
{
    if (a_uIndex < m_vfProbabilities.Count())
        m_vfProbabilities[a_uIndex] = a_fValue;
}

void oCAnimaticsGroup::SetDefaultProbability(std::uint32_t a_uIndex, float a_fValue)
{
    if (a_uIndex < m_vfDefaultProbabilities.Count())
        m_vfDefaultProbabilities[a_uIndex] = a_fValue;
}

std::int32_t oCAnimaticsGroup::IndexOfAlternate(const oCAlternateAnimatic* a_pAlternate) const
{
    for (std::uint32_t i = 0; i < m_vpAlternates.Count(); ++i)
        if (m_vpAlternates[i] == a_pAlternate)
            return std::int32_t(i);
    return -1;
}

oCAlternateAnimatic* oCAnimaticsGroup::FindAlternateByCinematic(const oCCinematic* a_pCinematic) const
{
    for (oCAlternateAnimatic* p : m_vpAlternates)
        if (&p->m_oCinematic == a_pCinematic)
            return p;
    return nullptr;
}

oCAlternateAnimatic* oCAnimaticsGroup::FindAlternateByClip(const oCAnimation* a_pClip) const
{
    if (!a_pClip)
        return nullptr;
    for (oCAlternateAnimatic* p : m_vpAlternates)
        if (p->GetClip() == a_pClip)
            return p;
    return nullptr;
}

namespace
{
bool SameText(const oCTString<char>& a_rA, const oCTString<char>& a_rB)
{
    return a_rA.Length() == a_rB.Length() &&
           (a_rA.Length() == 0 || std::memcmp(a_rA.GetText(), a_rB.GetText(), a_rA.Length()) == 0);
}
} // namespace

oCAlternateAnimatic* oCAnimaticsGroup::FindAlternateByClipReference(const oCResourceRef& a_rReference) const
{
    for (oCAlternateAnimatic* p : m_vpAlternates)
        if (p->m_rAnimation.IsEmpty() == a_rReference.IsEmpty() &&
            SameText(p->m_rAnimation.GetCategory(), a_rReference.GetCategory()) &&
            SameText(p->m_rAnimation.GetPath(), a_rReference.GetPath()))
            return p;
    return nullptr;
}

bool oCAnimaticsGroup::ForEachCinematic(bool (*a_pfnVisit)(void* a_pContext, oCCinematic& a_rCinematic),
                                        void* a_pContext)
{
    // A visitor may change the list: the walk follows the list as it is at
    // each step and ends with it.
    for (std::uint32_t i = 0; i < m_vpAlternates.Count(); ++i)
        if (a_pfnVisit(a_pContext, m_vpAlternates[i]->m_oCinematic))
            return true;
    return false;
}

void oCAnimaticsGroup::SetCinematicsContext(oCGameScene* a_pScene, oCGameLevel* a_pLevel,
                                            oIGameNamedEventReceiver* a_pReceiver,
                                            const oCTVector<oCCinematic*>* a_pvpSiblings)
{
    for (oCAlternateAnimatic* p : m_vpAlternates)
    {
        oSCinematicContext& r = p->m_oCinematic.GetContext();
        r.m_pScene = a_pScene;
        r.m_pLevel = a_pLevel;
        r.m_pNamedEventReceiver = a_pReceiver;
        r.m_vpSiblings.Clear();
        if (a_pvpSiblings)
            for (oCCinematic* pSibling : *a_pvpSiblings)
                r.m_vpSiblings.Add(pSibling);
    }
}

void oCAnimaticsGroup::AttachProbabilities(oCAnimaticsGroupProbabilities* a_pRecord)
{
    if (a_pRecord)
        m_vpAttachedProbabilities.Add(a_pRecord);
}

void oCAnimaticsGroup::DetachProbabilities(oCAnimaticsGroupProbabilities* a_pRecord)
{
    m_vpAttachedProbabilities.Remove(a_pRecord);
}
