#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

class oCMultiStateApplyGo;

// A named switch of a level with two states (m_sStateName0, "Off", and
// m_sStateName1, "On"). Apply objects (oCMultiStateApplyGo) attach
// themselves to it when they start and hold prepared object states per
// switch state; Select moves the switch, Apply applies a switch state on
// every attached apply object, the last attached first. Registered stores
// sit in their scene's list of multi stores, the newest first. The
// current state index (0 at construction) is not stored with the level;
// saves keep it (oCStateSave).
class oCMultiStateStoreGo : public oIImmaterialGo, public oCTNodeListNode<oCMultiStateStoreGo, 0>
{
    oMETA_CLASS_DECLARE(oCMultiStateStoreGo);

public:
    static constexpr std::uint32_t ClassId = 0x06AD6C2B;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCMultiStateStoreGo();
    oCMultiStateStoreGo(const oCMultiStateStoreGo&) = delete;
    oCMultiStateStoreGo& operator=(const oCMultiStateStoreGo&) = delete;
    // Leaves the scene's list when still in it; every attached apply
    // object is detached.
    ~oCMultiStateStoreGo() override;

    // The game object, then the two state names.
    bool Serialize(oISerializer& a_rSerializer) override;
    // The object's registration, then the front of the scene's list.
    void GameRegister() override;
    // The object's unregistration, then out of the scene's list.
    void GameUnregister() override;

    void Select(std::uint32_t a_uState) { m_uCurrentState = a_uState; }
    std::uint32_t GetCurrentState() const { return m_uCurrentState; }
    // Switch state a_uState on every attached apply object, first to last;
    // apply objects without that state are skipped. The states loaded may
    // detach, destroy or attach apply objects, apply the store again or
    // destroy it: one detached meanwhile is not applied, one attached
    // meanwhile (also one detached and attached again, or one built in a
    // destroyed one's storage) waits for the next Apply, an Apply nested in
    // it walks the list as it then stands, and a destroyed store ends the
    // walk.
    void Apply(std::uint32_t a_uState);

    // Used by the apply objects.
    void AttachApplyObject(oCMultiStateApplyGo* a_pApply);
    void DetachApplyObject(oCMultiStateApplyGo* a_pApply);
    const oCTNodeList<oCMultiStateApplyGo, 0>& GetApplyObjects() const { return m_lApplyObjects; }

    oCString m_sStateName0;
    oCString m_sStateName1;

private:
    oCTNodeList<oCMultiStateApplyGo, 0> m_lApplyObjects;
    std::uint32_t m_uCurrentState = 0;
    oCLifeAnchor m_oLife;
};
