#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdint>

// Start-up hooks. A subsystem that must be set up before the first frame, or
// torn down after the last one, declares a static oSInitHook with a function
// and a priority. Static initialisers only register; nothing runs until the
// application sorts the list (oSortInitHooks) and starts it
// (oRunInitHooks(true)): hooks start in descending priority, equal priorities
// in registration order, and stop (oRunInitHooks(false)) in exactly the
// reverse order. The order between subsystems is expressed by priorities
// alone: 30000 COM, 10000 node pools, 9999 assertion handlers, 7000 meta
// classes, 600 engine start, ...
//
// Registration happens during static construction on the process's first
// thread and the passes run on the main thread: the list has no lock.
//
// A hook's function may register hooks, unregister or destroy hooks (itself
// too), or destroy a hook and build another in its storage, while a pass
// calls it. The pass goes on with the hooks it has not reached: a hook that
// went before its turn is not called, and one built in a destroyed one's
// storage is another hook (each hook has a life and a place of its own, and
// the pass marks each hook it reaches). A hook registered during a pass
// takes its sorted place: ahead of the pass it is reached in this pass,
// behind it (a higher priority while starting) it waits for the next one.
// A hook may also destroy the list (or destroy it and build another in its
// storage): the pass ends after that call, touching nothing of the list, and
// answers the hooks it visited. A list that goes lets its hooks go: they are
// no longer registered anywhere, and their own destruction touches no list.

// A hook function: true = start, false = stop.
typedef void (*oFnInitHook)(bool a_bStart);

// The designated empty function: a hook holding it (or null) does nothing,
// is never called and is not counted by the passes.
void oNullInitHook(bool a_bStart);

class oSInitHookList;

class oSInitHook : public oCTNodeListNode<oSInitHook, 0>
{
public:
    // Registers in the process-wide list. a_iUnused is kept for callers that
    // pass a third argument; it means nothing.
    oSInitHook(oFnInitHook a_pfnHook, uint32_t a_uPriority, int a_iUnused = 0);
    // Registers in a_rList instead (tests keep lists of their own).
    oSInitHook(oSInitHookList& a_rList, oFnInitHook a_pfnHook, uint32_t a_uPriority);
    ~oSInitHook();
    oSInitHook(const oSInitHook&) = delete;
    oSInitHook& operator=(const oSInitHook&) = delete;

    bool HasFunction() const { return m_pfnHook != nullptr && m_pfnHook != &oNullInitHook; }

    oFnInitHook m_pfnHook;
    uint32_t m_uPriority;  // larger values start earlier and stop later
    bool m_bStarted;       // whether the function was last called with true
    oSInitHookList* m_pOwner; // the list the hook is registered in

private:
    friend class oSInitHookList;
    oCLifeAnchor m_oLife;   // ends with the hook
    oCLifeAnchor m_oPlace;  // ends when the hook leaves the list, and with it
    uint32_t m_uReached = 0; // the pass that reached it last (0: none)
};

// A hook list {count; first; last; initialised; running}. Valid in static
// storage before dynamic initialisation: it is set up by the first
// registration and returns to the not-initialised state when its last hook
// unregisters.
class oSInitHookList
{
public:
    constexpr oSInitHookList() : m_oHooks(oENoInit::Value) {}
    // Lets every hook still registered go (see the head of this file); a
    // pass running ends after the call that destroyed the list.
    ~oSInitHookList();
    oSInitHookList(const oSInitHookList&) = delete;
    oSInitHookList& operator=(const oSInitHookList&) = delete;

    // Puts a_rHook first; during a pass it goes straight to its sorted place
    // (before the first hook whose priority is <= its own), so a lower priority
    // than the running hook still starts in this pass and a higher one does not.
    void Register(oSInitHook& a_rHook);
    void Unregister(oSInitHook& a_rHook);

    // Sorts by descending priority (unsigned), equal priorities in
    // registration order. Done once, before the start pass.
    void Sort();

    // true: calls every hook with a function that is not started, first to
    // last, with true and marks it started. false: calls every started hook,
    // last to first, with false and marks it stopped. Returns the number of
    // hooks with a function that were visited. An exception thrown by a hook
    // leaves the pass (the running flag is cleared). See the head of this
    // file for what a hook may change while it is called; when a hook
    // destroyed the list the pass ends there (the hooks visited until then).
    uint32_t Run(bool a_bStart);

    bool IsInitialised() const { return m_bInitialised; }
    bool IsRunning() const { return m_bRunning; }
    uint32_t GetCount() const { return m_bInitialised ? m_oHooks.m_uCount : 0; }
    // The hooks in list order (empty while not initialised).
    const oCTNodeList<oSInitHook, 0>& GetHooks() const;

private:
    struct oSPassScope;

    void InsertSorted(oCTNodeList<oSInitHook, 0>& a_rList, oSInitHook* a_pHook);
    // The first hook, in the running pass's direction, that it has not
    // reached (an end marker when there is none).
    oSInitHook* FirstNotReached() const;

    oCTNodeList<oSInitHook, 0> m_oHooks;
    bool m_bInitialised = false;
    bool m_bRunning = false;
    bool m_bStarting = false; // the direction of the running pass
    uint32_t m_uPass = 0;     // the running (or last) pass, never 0 once one ran
    oCLifeAnchor m_oLife;     // ends with the list: a pass learns that a hook destroyed it
};

// The process-wide hook list.
oSInitHookList& oGetInitHookList();
void oSortInitHooks();
uint32_t oRunInitHooks(bool a_bStart);
