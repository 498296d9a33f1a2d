#pragma once

#include "Kernel/Process/oSCommandLine.h"

#include <cstdint>

class oSInitHookList;

// The one application object the application loop drives (oIWinEntryPoint):
// it holds the process's arguments, reads the command-line switches, records
// the process-wide facts (main thread, run mode, command-line mode), starts
// the start-up hooks in Init and stops them in Exit.
//
// Constructing an application makes it the current application and its
// (empty) command line the current command line; destroying it clears both
// when they are still its own. Exactly one application exists in a run; the
// program builds it as a static object.
//
// Init on an initialised application, and Frame or Exit on one that is not,
// are programming errors: they fail an assertion and do nothing.
class oIApplication
{
public:
    // Type numbers of IsKindOf, one per class of the chain.
    enum : uint32_t
    {
        TypeApplication = 0,
        TypeResourceApplication = 1,
        TypeEngineApplication = 2,
    };

    oIApplication();
    virtual ~oIApplication();
    oIApplication(const oIApplication&) = delete;
    oIApplication& operator=(const oIApplication&) = delete;

    virtual bool IsKindOf(uint32_t a_uType) const;
    // Stores the application name (oSetApplicationName); an empty or null
    // name stores "Trabex application".
    virtual void SetName(const char* a_pName);
    virtual void Init();
    virtual void Exit();
    virtual void Frame();
    // Whether the loop must stop before the next frame. Always true here:
    // the base application has no frames to run.
    virtual bool IsQuitRequested() const;
    virtual void ReleaseUnusedResources();

    // Takes the process's arguments (see oSCommandLine::Set: all of them).
    void SetArguments(int a_iArgCount, const char* const* a_ppArgs);
    const oSCommandLine& GetCommandLine() const { return m_oCommandLine; }
    // The start-up hooks Init starts and Exit stops: the process's list
    // unless another is given (tests run their own hooks).
    void SetInitHookList(oSInitHookList* a_pList) { m_pInitHooks = a_pList; }
    bool IsInitialised() const { return m_bInitialised; }

protected:
    // What every application does first in Init, in this order: records the
    // calling thread as the main thread; applies the run-mode switches
    // ("-dev" wins over "-demo"); sets the command-line mode ("-cmdline":
    // no message box, no cursor confinement); binds the main thread to the
    // "-tam=" mask, then to the first processor when "-pt=" is given; makes
    // the process DPI aware where the platform has such a thing; sorts and
    // starts the start-up hooks; last, "-crash" raises the test crash, which
    // leaves Init as an exception.
    void InitCommon();

    oSCommandLine m_oCommandLine;
    bool m_bInitialised = false;
    oSInitHookList* m_pInitHooks = nullptr; // null: the process's list
};

// The current application; null while there is none.
oIApplication* oGetApplication();

// The command-line mode set by "-cmdline" in Init.
bool oIsCommandLineMode();

// The main-thread mask that a "-tam=" value asks for: the value read as a
// signed decimal 64-bit number (leading white space and a sign allowed,
// anything after the digits ignored) when at least one digit was read, it did
// not overflow, it lies in 0 to 4294967295 and it is not 0; otherwise 1 (the
// first processor alone).
uint32_t oReadAffinityMask(const char* a_pValue);

// The affinity mask that InitCommon last gave the main thread (0 when none
// was set), whether or not the system could apply it.
uint32_t oGetMainThreadAffinityRequest();
