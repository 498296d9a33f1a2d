#pragma once

#include "Platform/Script/oSScriptVar.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class oCScriptVm;
class oCScriptFunction;

enum class oEScriptThreadState : std::uint8_t
{
    Running,   // has a frame to run (or is running)
    Yielded,   // suspended by yield(); nothing resumes it
    Sleeping,  // suspended by sleep(); nothing resumes it
    Killed,    // ended: finished, or killed
    Exception, // ended by a run time error (logged)
};

// A script thread: a value stack and the frames of the calls in progress.
//
// Starting a call (the engine's side): Push `this`, Push the function, Push
// the arguments, then PushFrame(argument count). A native function runs
// inside PushFrame; when that was the thread's only call it reports Killed
// (the thread has finished, its result is still on the stack): SetKilled
// then ends the thread. A script function reports Running: Run then runs it
// until it ends or suspends.
//
// Inside a native (the callback's side): GetArgCount, GetArg, GetThis,
// GetUserData (the function's) and GetMachine read the call; Push leaves the
// result (the last value pushed; null when none); SetError says why the
// native answers -1.
class oCScriptVmThread
{
public:
    oCScriptVmThread(const oCScriptVmThread&) = delete;
    oCScriptVmThread& operator=(const oCScriptVmThread&) = delete;
    ~oCScriptVmThread();

    std::uint32_t GetId() const { return m_uId; }
    oEScriptThreadState GetState() const { return m_eState; }
    oCScriptVm& GetMachine() const { return *m_pVm; }

    void Push(const oSScriptVar& a_rValue);
    void PushNull() { Push(oSScriptVar()); }
    void PushInt(std::int32_t a_iValue) { Push(oSScriptVar::Int(a_iValue)); }
    void PushFloat(float a_fValue) { Push(oSScriptVar::Float(a_fValue)); }
    void PushString(std::string_view a_sText);

    // Opens the call of the function under the a_iArgs arguments on top of
    // the stack, `this` below the function. A value that is not a function
    // logs an error and ends the thread (Exception).
    oEScriptThreadState PushFrame(int a_iArgs);
    // Runs until the thread ends or suspends; answers the state it stopped
    // in. A thread that ends is freed before this answers (not one that is
    // running further out, inside whose native this run was started: that
    // one ends when control comes back to it).
    oEScriptThreadState Run();
    // Ends the thread; it is freed at once unless it is running, in which case
    // it stops at its next instruction and is freed when its run returns.
    void SetKilled();

    // The native call in progress (valid only inside a native).
    int GetArgCount() const { return m_iNativeArgs; }
    oSScriptVar GetArg(int a_iIndex) const; // null out of range
    oSScriptVar GetThis() const;
    void* GetUserData() const;
    const oCScriptFunction* GetFunction() const { return m_pNativeFunction; }
    // The reason logged when the native answers -1.
    void SetError(const char* a_pFormat, ...) __attribute__((format(printf, 2, 3)));
    // Suspends the thread when the native returns (yield, sleep).
    void Suspend(oEScriptThreadState a_eState);

    // The value on top of the stack (a finished call's result), null when empty.
    oSScriptVar GetTop() const { return m_uTop ? m_vStack[m_uTop - 1] : oSScriptVar(); }

private:
    friend class oCScriptVm;
    struct oSFrame
    {
        oCScriptFunction* m_pFunction;
        std::uint32_t m_uReturnPc; // caller's next instruction
        std::uint32_t m_uBase;     // first argument's stack index
    };

    oCScriptVmThread(oCScriptVm& a_rVm, std::uint32_t a_uId);
    // Makes room for a_uSlots more values; false (error logged) past the memory limit.
    bool Reserve(std::uint32_t a_uSlots)
    {
        return static_cast<std::size_t>(m_uTop) + a_uSlots <= m_vStack.size() || Grow(a_uSlots);
    }
    bool Grow(std::uint32_t a_uSlots);
    // Calls the native whose `this`, function and arguments end the stack;
    // leaves its result in the `this` slot. False when it raised an exception.
    bool CallNative(oCScriptFunction* a_pFunction, std::uint32_t a_uArgs);
    // Opens a script function's frame; false (error raised) past the call depth.
    bool EnterScript(oCScriptFunction* a_pFunction, std::uint32_t a_uArgs, std::uint32_t a_uReturnPc);
    // The interpreter loop.
    void Execute();
    void RaiseError(const char* a_pFormat, ...) __attribute__((format(printf, 2, 3)));
    // Whether a run or native call may start inside those in progress (the
    // C stack's depth); false after raising the error when it may not.
    bool MayNest();
    // The memory cap refuses the run (counted by the machine).
    void RaiseMemoryLimit();
    // The step counter ran out: collects when the machine asked for it, then
    // takes the next steps of the budget; false (error raised) when none is
    // left. The interpreter's state must be written back first.
    bool Checkpoint();
    bool BinarySlow(std::uint8_t a_uOp, const oSScriptVar& a_rA, const oSScriptVar& a_rB, oSScriptVar& a_rResult);
    bool CallOperator(int a_iOperator, oSScriptVar* a_pOperands, int a_iCount, bool& a_rHandled);
    void MarkRoots(std::vector<oCScriptObject*>& a_rGray) const;

    oCScriptVm* m_pVm;
    std::uint32_t m_uId;
    oEScriptThreadState m_eState = oEScriptThreadState::Running;
    std::vector<oSScriptVar> m_vStack; // sized to its capacity; m_uTop values are live
    std::uint32_t m_uTop = 0;
    std::vector<oSFrame> m_vFrames;
    std::uint32_t m_uPc = 0; // next instruction of the innermost frame
    // Native call in progress.
    int m_iNativeArgs = 0;
    std::uint32_t m_uNativeBase = 0;
    const oCScriptFunction* m_pNativeFunction = nullptr;
    std::string m_sNativeError;
    bool m_bNativeErrorSet = false;
    oEScriptThreadState m_eSuspendRequest = oEScriptThreadState::Running;
    // Liveness: a run in progress, a kill asked for meanwhile.
    std::uint32_t m_uRunning = 0;
    bool m_bKillRequested = false;
};
