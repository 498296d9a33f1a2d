#pragma once

#include "Common/Files/oISerializableCall0.h"
#include "Kernel/Containers/oCTNodeList.h"
#include "Engine/World/GameObjects/Pointers/oIGoPtrOwner.h"

#include <cstdint>

class oCGameCallSignal;
class oCGameObject;
class oCGameScene;
struct oSCheckReport;
struct oSGameCallContext;

// A game call: a small stored action that a level designer attaches to a
// game-call signal (oCGameCallSignal). When the signal fires, each enabled
// call is queued in the signal's game scene and invoked m_fDelay seconds of
// game time later with the context of the firing (GetContext, valid only
// while Invoke runs).
//
// A call links only to a game-call signal: AttachToSignal appends it to the
// signal's list of attached calls (any other signal is ignored), and
// DetachFromSignal unlinks it and drops its queued entries. The signal owns
// the call; the destructor does not detach (the signal detaches first).
// Copies start detached.
//
// A call owns the game-object pointers it holds; their scope queries go to
// the owner of its signal (the object holding the signal), so they resolve
// where that object stands. A detached call finds nothing.
class oIGameCall : public oISerializableCall0, public oCTNodeListNode<oIGameCall, 0>, public oIGoPtrOwner
{
    oMETA_CLASS_DECLARE(oIGameCall);

public:
    static constexpr std::uint32_t ClassId = 8235;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIGameCall() = default;
    oIGameCall(const oIGameCall& a_rOther);
    oIGameCall& operator=(const oIGameCall&) = delete;
    ~oIGameCall() override = default;

    // m_bEnable (the base's level), then m_fDelay from class version 1.1 on;
    // a file of 1.0 keeps the default delay (0).
    bool Serialize(oISerializer& a_rSerializer) override;

    void AttachToSignal(oCSerializableCallSignal0* a_pSignal) override;
    void DetachFromSignal(oCSerializableCallSignal0* a_pSignal) override;

    // Adds what is wrong with the call's data to the report; a_pObject is
    // the object the messages concern (null: the holder of the signal).
    // Level 0 checks settings and pointers, 2 what is saved.
    virtual void CheckData(std::uint32_t /*a_uLevel*/, oSCheckReport& /*a_rReport*/, oCGameObject* /*a_pObject*/) {}
    // Run for every attached call when the holder of the signal registers
    // in its scene, unregisters, and finishes registering.
    virtual void OnSignalRegister() {}
    virtual void OnSignalUnregister() {}
    virtual void OnSignalPostRegister() {}

    const oCTVector<oCGameObject*>& GetScopeRoot(const oSStringRef& a_rScope) override;
    oCGameObject* FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope) override;
    void ListContexts(oIGoPtrOwnerContextLister& a_rLister) override;

    oCGameCallSignal* GetSignal() const { return m_pSignal; }
    // The scene of the signal (null while the signal is not registered).
    oCGameScene* GetScene() const;
    // The context of the firing being run; null outside Invoke.
    const oSGameCallContext* GetContext() const;
    // Ends when the call leaves its signal's list of attached calls (and
    // with the call): the signal's walks of that list pass over a call that
    // left, and one linked again waits for the next walk.
    const oCLifeAnchor& GetListEntry() const { return m_oListEntry; }

    float m_fDelay = 0.0f; // seconds of game time between firing and invocation, >= 0

private:
    friend class oCGameCallSignal;
    oCGameCallSignal* m_pSignal = nullptr;
    oCLifeAnchor m_oListEntry;
};

oCONTAINER_OBJECT_POINTER(oIGameCall);
