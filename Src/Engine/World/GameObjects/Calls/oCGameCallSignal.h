#pragma once

#include "Common/Files/oCSerializableCallSignal0.h"
#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/World/GameObjects/Calls/oIGameCall.h"

#include <cstdint>

class oCGameObject;
class oCGameScene;
class oIGoPtrOwner;
struct oSCheckReport;
struct oSGameCallContext;

// A game-call signal: the member through which a game object (or a call
// holding signals of its own) fires designer-authored calls. It owns its
// calls (the array of the base) and links the game calls among them into a
// list in attachment order.
//
// Life cycle, driven by the holder: Register (scene) when the holder
// registers in a scene, OnSignalPostRegister when its registration pass
// ends, CancelPending when it unregisters. Trigger queues every enabled
// attached call in the scene's game-call step, due at the scene's game time
// plus the call's delay; a signal that is not registered queues nothing.
// Among calls due at the same time, those of a later firing run first, and
// those of one firing in list order.
//
// A call that leaves the signal (removed, deleted, cleared, destroyed with
// the signal) takes its queued entries with it: they never run.
//
// Not copy-constructed: Assign (and assignment) duplicates the source's calls through their stored
// form; a call that does not come back from it is left out of the copy, said on stderr.
// Address-bound while calls are attached or entries queued.
class oCGameCallSignal : public oCSerializableCallSignal0
{
    oMETA_CLASS_DECLARE(oCGameCallSignal);

public:
    static constexpr std::uint32_t ClassId = 8210;
    static void RegisterMembers(oCMetaClass* a_pClass);

    // a_pOwner: the object whose scopes the calls' game-object pointers
    // resolve in (null: the calls have none).
    explicit oCGameCallSignal(oIGoPtrOwner* a_pOwner = nullptr) : m_pOwner(a_pOwner) {}
    oCGameCallSignal(const oCGameCallSignal&) = delete;
    // Assign: how reflection sets a signal member.
    oCGameCallSignal& operator=(const oCGameCallSignal& a_rSource)
    {
        Assign(a_rSource);
        return *this;
    }
    // Cancels what is still queued and destroys the calls.
    ~oCGameCallSignal() override;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return StaticClassId; }

    // The base's part, then a u32 version (1) and a bool (false, ignored
    // when read); both absent from files before format minor 8.
    bool Serialize(oISerializer& a_rSerializer) override;
    // Serialize, then after a successful read every call is attached in
    // array order (AttachToSignal, then OnCallAdded). Holders store their
    // signal members through this.
    bool SerializeMember(oISerializer& a_rSerializer);

    void OnCallAdded(oISerializableCall0* a_pCall, bool a_bCreated) override;
    void OnCallRemoved(oISerializableCall0* a_pCall) override;

    void Trigger(const oSGameCallContext& a_rContext);
    // Register, CancelPending, OnSignalPostRegister and CheckData tell every
    // call attached when they start, in list order. A call told may take
    // calls out (one not reached yet is passed over, also when another is
    // built in its storage), attach some (they wait for the next pass) or
    // destroy the signal: the pass ends and answers false, and the caller
    // touches nothing of the signal (nor of its holder) then.
    [[nodiscard]] bool Register(oCGameScene* a_pScene);
    [[nodiscard]] bool CancelPending();
    [[nodiscard]] bool OnSignalPostRegister();
    // Passed to every attached call, first to last.
    [[nodiscard]] bool CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject);
    // Destroys every call (RemoveAllCalls); false when a hook destroyed the
    // signal.
    [[nodiscard]] bool Clear() { return RemoveAllCalls(); }
    // Clear, then a duplicate of each of the source's calls, in order,
    // added to this signal; a call that cannot be duplicated is skipped.
    void Assign(const oCGameCallSignal& a_rSource);
    // Runs one call at once with the context (set around the call). The call
    // may destroy the signal, also building another in its storage: the old
    // context is put back only on the signal that stands.
    void InvokeNow(oIGameCall* a_pCall, const oSGameCallContext& a_rContext);
    // "empty", "1 call" or "<n> calls" (attached calls).
    void AppendLabel(oCString& a_rsOut) const;

    // The list of attached calls; oIGameCall links and unlinks itself.
    void LinkCall(oIGameCall* a_pCall);
    void UnlinkCall(oIGameCall* a_pCall);
    const oCTNodeList<oIGameCall, 0>& GetAttachedCalls() const { return m_lCalls; }

    const oSGameCallContext* GetContext() const { return m_pContext; }
    oIGoPtrOwner* GetOwner() const { return m_pOwner; }
    void SetOwner(oIGoPtrOwner* a_pOwner) { m_pOwner = a_pOwner; }
    oCGameScene* GetScene() const { return m_pScene; }
    bool IsRegistered() const { return m_bRegistered; }

    // The invoke function of the game-call step's entries: the call, with
    // its signal's context pointed at the entry's copy while it runs.
    static void RunQueuedCall(void* a_pCall, const void* a_pContext);

private:
    static oIGameCall* AsGameCall(oISerializableCall0* a_pCall);
    void DropQueuedEntries(oIGameCall* a_pCall);

    const oSGameCallContext* m_pContext = nullptr;
    oIGoPtrOwner* m_pOwner = nullptr;
    oCGameScene* m_pScene = nullptr;
    oCTNodeList<oIGameCall, 0> m_lCalls;
    bool m_bRegistered = false;
};
