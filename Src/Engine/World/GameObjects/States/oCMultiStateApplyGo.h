#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Math/oContainerElements.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/States/oCGoStateBuffer.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

class oCMultiStateApplyGo;
class oCMultiStateStoreGo;

// One target of an apply object: a pointer (starting with the default
// path) whose scope questions go to the apply object. The owner is set by
// the apply object when it takes the target.
class oCStateApplyTarget : public oISerializable, public oIGoPtrOwner
{
    oMETA_CLASS_DECLARE(oCStateApplyTarget);

public:
    static constexpr std::uint32_t ClassId = 0x06AD75A5;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCStateApplyTarget();
    oCStateApplyTarget(const oCStateApplyTarget&) = delete;
    oCStateApplyTarget& operator=(const oCStateApplyTarget&) = delete;

    // The pointer only.
    bool Serialize(oISerializer& a_rSerializer) override;
    // The pointer's path.
    void AppendLabel(oCString& a_rsOut) const override;

    // Forwarded to the owner; nothing without one.
    const oCTVector<oCGameObject*>& GetScopeRoot(const oSStringRef& a_rScope) override;
    oCGameObject* FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope) override;
    void ListContexts(oIGoPtrOwnerContextLister& a_rLister) override;

    // The editor's accessor pair: reads the pointer, adopts another's path.
    const oIGoPtr& UiGetObject() const { return m_pObject; }
    void UiSetObject(const oIGoPtr& a_rPointer) { m_pObject.ChangePath(a_rPointer); }

    void SetOwner(oCMultiStateApplyGo* a_pOwner) { m_pOwner = a_pOwner; }
    oCMultiStateApplyGo* GetOwner() const { return m_pOwner; }

    oCTGoPtrImpl<oCGameObject> m_pObject;

private:
    oCMultiStateApplyGo* m_pOwner = nullptr;
};

oCONTAINER_OBJECT_POINTER(oCStateApplyTarget);

// The prepared states of one switch state: one state per target of the
// owning apply object, in target order.
class oCStateApplyState : public oISerializable
{
    oMETA_CLASS_DECLARE(oCStateApplyState);

public:
    static constexpr std::uint32_t ClassId = 0x06AD707F;
    static constexpr std::uint32_t StateMemberId = 112030007;

    oMETA_CLASS_VIRTUALS()
    // The label "State" and the member m_oState (a state buffer).
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCStateApplyState() = default;
    oCStateApplyState(const oCStateApplyState&) = delete;
    oCStateApplyState& operator=(const oCStateApplyState&) = delete;

    // m_oState as an embedded object.
    bool Serialize(oISerializer& a_rSerializer) override;

    void SetOwner(oCMultiStateApplyGo* a_pOwner) { m_pOwner = a_pOwner; }
    oCMultiStateApplyGo* GetOwner() const { return m_pOwner; }

    oCGoStateBuffer m_oState;

private:
    oCMultiStateApplyGo* m_pOwner = nullptr;
};

oCONTAINER_OBJECT_POINTER(oCStateApplyState);

// Applies prepared object states when a multi state store switches: at
// start it attaches to the store m_pStore names (skipped when the path is
// empty or names only a scope) and applies the store's current state; while
// attached, every store-wide apply reaches it. State k of the switch is
// m_vpApplyStates[k], whose buffer pairs with m_vpApplyTargets by index.
// Detaches at unregistration. Owns its targets and states.
class oCMultiStateApplyGo : public oIImmaterialGo, public oCTNodeListNode<oCMultiStateApplyGo, 0>
{
    oMETA_CLASS_DECLARE(oCMultiStateApplyGo);

public:
    static constexpr std::uint32_t ClassId = 0x06AD6C99;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCMultiStateApplyGo();
    oCMultiStateApplyGo(const oCMultiStateApplyGo&) = delete;
    oCMultiStateApplyGo& operator=(const oCMultiStateApplyGo&) = delete;
    // Detaches; destroys the targets and states.
    ~oCMultiStateApplyGo() override;

    // The game object, the store pointer, the targets, the states (owned
    // references); every target and state read gets its owner.
    bool Serialize(oISerializer& a_rSerializer) override;
    bool NeedsPostLoad() const override { return true; }
    void OnPostLoad(oISerializerPostLoad& a_rSerializer) override;
    // Without a name: the store pointer's path.
    void AppendLabel(oCString& a_rsOut) const override;

    // The object's start, then attach and apply the store's current state.
    void GameStart() override;
    // The object's unregistration, then detach.
    void GameUnregister() override;

    // Switch state a_uState: target i, looked up at its turn (null where it
    // does not resolve), loads state i of the state's buffer; nothing for a
    // state beyond the list. A load may destroy later targets or this
    // object: those are not touched afterwards.
    void ApplyState(std::uint32_t a_uState);
    // The object each target resolves to, null where none, in order.
    void ResolveTargets(oCTVector<oCGameObject*>& a_rvpOut);

    // Forgets the store; used by the store when it goes.
    void ForgetStore() { m_pAttachedStore = nullptr; }
    // Its entry in a store's list: ends each time the store detaches it, so
    // that a store-wide apply running meanwhile passes it over, also when it
    // is attached again (or another object built in its storage is) before
    // its turn (oWalkLinkedElements).
    const oCLifeAnchor& GetListEntry() const { return m_oListEntry; }
    oCMultiStateStoreGo* GetAttachedStore() const { return m_pAttachedStore; }

    // Takes a target or a state (appended, owner set).
    void AddTarget(oCStateApplyTarget* a_pTarget);
    void AddState(oCStateApplyState* a_pState);
    const oCTVector<oCStateApplyTarget*>& GetTargets() const { return m_vpApplyTargets; }
    const oCTVector<oCStateApplyState*>& GetStates() const { return m_vpApplyStates; }

    oCTGoPtrImpl<oCMultiStateStoreGo> m_pStore;

private:
    void Attach();
    void Detach();
    void AdoptParts();
    void DestroyParts();

    friend class oCMultiStateStoreGo;
    oCMultiStateStoreGo* m_pAttachedStore = nullptr;
    oCLifeAnchor m_oLife;
    oCLifeAnchor m_oListEntry;
    oCTVector<oCStateApplyTarget*> m_vpApplyTargets;
    oCTVector<oCStateApplyState*> m_vpApplyStates;
};
