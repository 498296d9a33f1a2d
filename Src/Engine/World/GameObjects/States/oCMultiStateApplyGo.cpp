/*
 * Connects prepared states to a multi state store: GameStart attaches and applies the store's
 * current state, and GameUnregister or the destructor detaches. ApplyState picks a state by number
 * and pairs its buffer with the targets by index, so the order of both lists matters. Targets pass
 * scope questions to their owner, which AdoptParts or AddTarget has to set first. Loading a state
 * can destroy this very object, which shapes the loop in ApplyState.
 */
#include "Engine/World/GameObjects/States/oCMultiStateApplyGo.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/World/GameObjects/States/oCMultiStateStoreGo.h"

oMETA_CLASS_DEFINE_CONCRETE(oCStateApplyTarget, oCStateApplyTarget::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCStateApplyState, oCStateApplyState::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCMultiStateApplyGo, oCMultiStateApplyGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)

// --- Targets ------------------------------------------------------------------------

void oCStateApplyTarget::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Multi State Apply Target"));
}

oCStateApplyTarget::oCStateApplyTarget() : m_pObject(static_cast<oIGoPtrOwner*>(this), oEGoPtrScope::None) {}

bool oCStateApplyTarget::Serialize(oISerializer& a_rSerializer)
{
    return m_pObject.Serialize(a_rSerializer);
}

void oCStateApplyTarget::AppendLabel(oCString& a_rsOut) const
{
    a_rsOut.Append(m_pObject.GetPath());
}

const oCTVector<oCGameObject*>& oCStateApplyTarget::GetScopeRoot(const oSStringRef& a_rScope)
{
    // The result is a reference, so a target without an owner needs a shared empty array to
    // return.
    return m_pOwner ? m_pOwner->GetScopeRoot(a_rScope) : oSharedEmptyGoArray();
}

oCGameObject* oCStateApplyTarget::FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope)
{
    return m_pOwner ? m_pOwner->FindGo(a_rName, a_rScope) : nullptr;
}

void oCStateApplyTarget::ListContexts(oIGoPtrOwnerContextLister& a_rLister)
{
    if (m_pOwner)
        m_pOwner->ListContexts(a_rLister);
}

// --- States ---------------------------------------------------------------------------

void oCStateApplyState::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCStateApplyState;
    a_pClass->SetLabel(oSStringRef("State"));
    oCreateMetaAttribute<oCGoStateBuffer, C>(StateMemberId, "m_oState", oMETA_OFFSETOF(C, m_oState));
}

bool oCStateApplyState::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeObject(&m_oState, nullptr);
}

// --- Apply objects ------------------------------------------------------------------------

void oCMultiStateApplyGo::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetScriptStructureMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Multi State Apply"));
}

oCMultiStateApplyGo::oCMultiStateApplyGo() : m_pStore(this) {}

oCMultiStateApplyGo::~oCMultiStateApplyGo()
{
    // Detaching comes first, so the store lets go of this object before its targets and states are
    // destroyed.
    Detach();
    DestroyParts();
}

void oCMultiStateApplyGo::DestroyParts()
{
    for (oCStateApplyState* pState : m_vpApplyStates)
        oDestroySerializable(pState);
    m_vpApplyStates.Clear();
    for (oCStateApplyTarget* pTarget : m_vpApplyTargets)
        oDestroySerializable(pTarget);
    m_vpApplyTargets.Clear();
}

void oCMultiStateApplyGo::AdoptParts()
{
    for (oCStateApplyTarget* pTarget : m_vpApplyTargets)
        if (pTarget)
            pTarget->SetOwner(this);
    for (oCStateApplyState* pState : m_vpApplyStates)
        if (pState)
            pState->SetOwner(this);
}

bool oCMultiStateApplyGo::Serialize(oISerializer& a_rSerializer)
{
    if (!oIImmaterialGo::Serialize(a_rSerializer) || !m_pStore.Serialize(a_rSerializer))
        return false;
    const bool bWriting = a_rSerializer.IsWriting();
    if (!bWriting)
        DestroyParts();
    // The targets come before the states in the data, and when they fail the states are not read
    // at all.
    const bool bRead = oTSerializeOwnedVector(a_rSerializer, m_vpApplyTargets, nullptr) &&
                       oTSerializeOwnedVector(a_rSerializer, m_vpApplyStates, nullptr);
    // Also runs after a failed read, so the parts that did arrive have their owner.
    if (!bWriting)
        AdoptParts();
    return bRead;
}

void oCMultiStateApplyGo::OnPostLoad(oISerializerPostLoad& a_rSerializer)
{
    oIImmaterialGo::OnPostLoad(a_rSerializer);
    AdoptParts();
}

void oCMultiStateApplyGo::AppendLabel(oCString& a_rsOut) const
{
    if (GetName().IsEmpty())
        a_rsOut.Append(m_pStore.GetPath());
    else
        oIImmaterialGo::AppendLabel(a_rsOut);
}

void oCMultiStateApplyGo::GameStart()
{
    oIImmaterialGo::GameStart();
    Attach();
    // Catches up with a switch made before this object started. Attach may have found no store,
    // hence the test.
    if (m_pAttachedStore)
        ApplyState(m_pAttachedStore->GetCurrentState());
}

void oCMultiStateApplyGo::GameUnregister()
{
    oIImmaterialGo::GameUnregister();
    Detach();
}

void oCMultiStateApplyGo::Attach()
{
    // Keeps a second call from entering this object into the store's list again.
    if (m_pAttachedStore)
        return;
    const oCString& rsPath = m_pStore.GetPath();
    // "town:" names only a scope and is skipped. The empty test has to come first, since an empty
    // path has no last character to look at.
    if (rsPath.IsEmpty() || rsPath.GetText()[rsPath.Length() - 1] == ':')
        return;
    auto* pStore = dynamic_cast<oCMultiStateStoreGo*>(m_pStore.LookUp());
    if (!pStore)
        return;
    m_pAttachedStore = pStore;
    pStore->AttachApplyObject(this);
}

void oCMultiStateApplyGo::Detach()
{
    if (!m_pAttachedStore)
        return;
    // The store is told while the pointer is still set; clearing it afterwards makes a second
    // Detach, such as the destructor's after GameUnregister, do nothing.
    m_pAttachedStore->DetachApplyObject(this);
    m_pAttachedStore = nullptr;
}

void oCMultiStateApplyGo::ResolveTargets(oCTVector<oCGameObject*>& a_rvpOut)
{
    a_rvpOut.Clear();
    // Targets that do not resolve stay in as null. Leaving them out would shift later objects onto
    // the wrong index.
    for (oCStateApplyTarget* pTarget : m_vpApplyTargets)
        a_rvpOut.Add(pTarget ? pTarget->m_pObject.LookUp() : nullptr);
}

void oCMultiStateApplyGo::ApplyState(std::uint32_t a_uState)
{
    if (a_uState >= m_vpApplyStates.Count() || !m_vpApplyStates[a_uState])
        return;
    // A loaded state may destroy a later target or this object (and its
    // buffer with it): each target is looked up at its turn, so one that
    // left its level meanwhile is not found, and the walk ends with this
    // object.
    const oCLifeGuard oAlive(m_oLife);
    // This reference points into a state owned by this object, so it must not be used once the
    // object is gone.
    const oCTVector<oIGoState*>& rvpStates = m_vpApplyStates[a_uState]->m_oState.m_vpGoStates;
    // Both counts are read again on each round, and the shorter list ends the walk: 4 states and 3
    // targets load states 0 to 2.
    for (std::uint32_t i = 0; i < rvpStates.Count() && i < m_vpApplyTargets.Count(); ++i)
    {
        const oCStateApplyTarget* pTarget = m_vpApplyTargets[i];
        oLoadGoStateChecked(pTarget ? pTarget->m_pObject.LookUp() : nullptr, rvpStates[i]);
        // Has to come directly after the load, because the loop condition reads members of this
        // object.
        if (!oAlive.IsAlive())
            return;
    }
}

void oCMultiStateApplyGo::AddTarget(oCStateApplyTarget* a_pTarget)
{
    if (!a_pTarget)
        return;
    // Without the owner the target's scope questions would go unanswered, so it is set before the
    // target joins the list.
    a_pTarget->SetOwner(this);
    m_vpApplyTargets.Add(a_pTarget);
}

void oCMultiStateApplyGo::AddState(oCStateApplyState* a_pState)
{
    if (!a_pState)
        return;
    a_pState->SetOwner(this);
    m_vpApplyStates.Add(a_pState);
}
