/*
 * Runs script bytecode on one thread: a value stack and a stack of frames over it, driven by an
 * interpreter loop. A caller pushes `this`, a function and its arguments, opens a frame with
 * PushFrame and calls Run, which enters Execute until the thread finishes, fails, is killed or is
 * suspended by a native. Natives and type operators are called from the loop and report back
 * through fields of the thread (error text, suspend request, kill request) that are read once they
 * return. Memory use, run depth and the step and time budgets live in the shared machine, so
 * nested runs of other threads draw on the same amounts. Code that can push, collect or raise
 * relies on m_uTop and m_uPc being current, which is why the loop writes its local copies back
 * first.
 */
#include "Platform/Script/oCScriptVmThread.h"

#include "Platform/Script/oCScriptVm.h"
#include "Platform/Script/oScriptObjects.h"
#include "Platform/Script/oScriptOpcodes.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
// Only null, int 0 and float 0.0 (also -0.0) count as false. A string, table, function or user
// value is true whatever it holds, and so is a NaN, since it compares unequal to zero.
inline bool ScriptTruthy(const oSScriptVar& a_rVar)
{
    switch (a_rVar.m_uType)
    {
    case oSCRIPT_NULL: return false;
    case oSCRIPT_INT: return a_rVar.m_iInt != 0;
    case oSCRIPT_FLOAT: return a_rVar.m_fFloat != 0.0f;
    default: return true;
    }
}

inline oSScriptVar ScriptTable(oCScriptTable* a_pTable) { return oSScriptVar::Object(oSCRIPT_TABLE, a_pTable); }

// Operator spelling for error messages. The constant-operand instructions have no entry because
// their callers pass the plain operator they stand for; anything else reads "?".
const char* ScriptOpText(int a_iOp)
{
    switch (a_iOp)
    {
    case oSOP_ADD: return "+";
    case oSOP_SUB: return "-";
    case oSOP_MUL: return "*";
    case oSOP_DIV: return "/";
    case oSOP_REM: return "%";
    case oSOP_BIT_OR: return "|";
    case oSOP_BIT_XOR: return "^";
    case oSOP_BIT_AND: return "&";
    case oSOP_SHL: return "<<";
    case oSOP_SHR: return ">>";
    case oSOP_LT: return "<";
    case oSOP_GT: return ">";
    case oSOP_LTE: return "<=";
    case oSOP_GTE: return ">=";
    case oSOP_EQ: return "==";
    case oSOP_NEQ: return "!=";
    case oSOP_NEG: return "unary -";
    case oSOP_NOT: return "!";
    case oSOP_BIT_INV: return "~";
    default: return "?";
    }
}

// Translates bytecode numbers to the numbering that type operators are registered under, so the
// two enumerations may be ordered differently. An opcode with no overload gives Count.
oEScriptOperator ScriptOperatorOf(int a_iOp)
{
    switch (a_iOp)
    {
    case oSOP_ADD: return oEScriptOperator::Add;
    case oSOP_SUB: return oEScriptOperator::Sub;
    case oSOP_MUL: return oEScriptOperator::Mul;
    case oSOP_DIV: return oEScriptOperator::Div;
    case oSOP_REM: return oEScriptOperator::Rem;
    case oSOP_BIT_OR: return oEScriptOperator::BitOr;
    case oSOP_BIT_XOR: return oEScriptOperator::BitXor;
    case oSOP_BIT_AND: return oEScriptOperator::BitAnd;
    case oSOP_SHL: return oEScriptOperator::ShiftLeft;
    case oSOP_SHR: return oEScriptOperator::ShiftRight;
    case oSOP_LT: return oEScriptOperator::Lt;
    case oSOP_GT: return oEScriptOperator::Gt;
    case oSOP_LTE: return oEScriptOperator::Lte;
    case oSOP_GTE: return oEScriptOperator::Gte;
    case oSOP_EQ: return oEScriptOperator::Eq;
    case oSOP_NEQ: return oEScriptOperator::Neq;
    case oSOP_NEG: return oEScriptOperator::Neg;
    case oSOP_NOT: return oEScriptOperator::Not;
    case oSOP_BIT_INV: return oEScriptOperator::BitInv;
    default: return oEScriptOperator::Count;
    }
}

// The text of a number in a join: ints in decimal, floats in the shortest
// form that reads back as the same float.
std::size_t ScriptNumberText(const oSScriptVar& a_rVar, char* a_pBuffer, std::size_t a_uSize)
{
    // std::to_chars writes no terminating zero, so the text is usable only together with the
    // returned length. It also ignores the locale: 0.5 reads "0.5" everywhere, and 3.0 reads "3",
    // so joining "a" and 3.0 gives "a3".
    std::to_chars_result oResult;
    if (a_rVar.IsInt())
        oResult = std::to_chars(a_pBuffer, a_pBuffer + a_uSize, a_rVar.m_iInt);
    else
        oResult = std::to_chars(a_pBuffer, a_pBuffer + a_uSize, a_rVar.m_fFloat);
    // A buffer that is too small yields length 0, that is an empty text instead of a cut one. The
    // 32 bytes BinarySlow passes hold the longest int (11 characters) and any float in shortest
    // form.
    return oResult.ec == std::errc() ? static_cast<std::size_t>(oResult.ptr - a_pBuffer) : 0;
}

// Microseconds on a steady clock, for the time budget.
std::int64_t ScriptNowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Reads the 32 bits as two's complement. 2147483647 + 1 is 2147483648 unsigned and comes back as
// -2147483648, where the same sum on signed ints would be undefined behaviour in C++.
inline std::int32_t ScriptWrap(std::uint32_t a_uValue) { return static_cast<std::int32_t>(a_uValue); }

// An operator on two ints into a_rResult: 0, or 1 for a division and 2 for
// a remainder by zero (a_rResult unchanged). Ints are 32-bit and wrap: the
// arithmetic is done unsigned.
// Always inlined: it is the body of the interpreter's int operators, and the
// interpreter loop is too large for the compiler's own choice to keep it.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline int ScriptIntOp(std::uint8_t a_uOp, std::int32_t a, std::int32_t b, std::int32_t& a_rResult)
{
    const std::uint32_t ua = static_cast<std::uint32_t>(a), ub = static_cast<std::uint32_t>(b);
    switch (a_uOp)
    {
    case oSOP_ADD: a_rResult = ScriptWrap(ua + ub); return 0;
    case oSOP_SUB: a_rResult = ScriptWrap(ua - ub); return 0;
    case oSOP_MUL: a_rResult = ScriptWrap(ua * ub); return 0;
    case oSOP_DIV:
        if (b == 0)
            return 1;
        // Dividing the smallest int by -1 overflows and traps on common processors, so -1 is
        // handled as a wrapped negation: -2147483648 / -1 stays -2147483648. Other quotients
        // truncate toward zero, so 7 / -2 is -3.
        a_rResult = (b == -1) ? ScriptWrap(0u - ua) : a / b;
        return 0;
    case oSOP_REM:
        if (b == 0)
            return 2;
        // The remainder by -1 is 0 for every int; computing it with % would hit the same overflow
        // as the division for the smallest int.
        a_rResult = (b == -1) ? 0 : a % b;
        return 0;
    case oSOP_BIT_OR: a_rResult = a | b; return 0;
    case oSOP_BIT_XOR: a_rResult = a ^ b; return 0;
    case oSOP_BIT_AND: a_rResult = a & b; return 0;
    // Only the low five bits of the count are used, because a shift by 32 or more is undefined in
    // C++. 1 << 33 therefore acts as 1 << 1 and gives 2, and a count of -1 acts as 31.
    case oSOP_SHL: a_rResult = ScriptWrap(ua << (ub & 31u)); return 0;
    // The left operand stays signed here, so the sign is carried down: -8 >> 1 is -4.
    case oSOP_SHR: a_rResult = a >> (ub & 31u); return 0;
    // Comparisons have no boolean type to answer with; they yield the int 1 or 0.
    case oSOP_LT: a_rResult = a < b; return 0;
    case oSOP_GT: a_rResult = a > b; return 0;
    case oSOP_LTE: a_rResult = a <= b; return 0;
    case oSOP_GTE: a_rResult = a >= b; return 0;
    case oSOP_EQ: a_rResult = a == b; return 0;
    case oSOP_NEQ: a_rResult = a != b; return 0;
    default: return 0;
    }
}

// The operator each constant-operand instruction applies, from oSOP_ADD_K on.
const std::uint8_t kScriptConstantOps[] = {oSOP_ADD, oSOP_SUB, oSOP_LT, oSOP_GT, oSOP_LTE, oSOP_GTE, oSOP_EQ, oSOP_NEQ};
} // namespace

oCScriptVmThread::oCScriptVmThread(oCScriptVm& a_rVm, std::uint32_t a_uId) : m_pVm(&a_rVm), m_uId(a_uId) {}

// Gives back what Grow charged to the machine. Grow adds each increase of the vector's size, so
// the final size is the sum of those charges; a resize made elsewhere without AddMemory would
// unbalance the count.
oCScriptVmThread::~oCScriptVmThread() { m_pVm->SubMemory(m_vStack.size() * sizeof(oSScriptVar)); }

// Makes a_uSlots slots available above m_uTop without moving m_uTop. The vector is resized before
// the limit is looked at, so after a false answer the slots exist and only the memory cap is
// exceeded; the caller may still make room and carry on. Any pointer into the stack is invalid
// after a resize.
bool oCScriptVmThread::Grow(std::uint32_t a_uSlots)
{
    // Widened before the addition so that a large request cannot wrap in 32 bits and look small.
    const std::size_t uNeed = static_cast<std::size_t>(m_uTop) + a_uSlots;
    if (uNeed <= m_vStack.size())
        return true;
    // Starts at 64 slots and doubles. With 64 slots, m_uTop at 60 and 200 wanted, the need is 260,
    // so the size goes 128, 256, 512 and 448 new slots are charged.
    std::size_t uSize = m_vStack.size() < 64 ? 64 : m_vStack.size() * 2;
    while (uSize < uNeed)
        uSize *= 2;
    m_pVm->AddMemory((uSize - m_vStack.size()) * sizeof(oSScriptVar));
    m_vStack.resize(uSize);
    return !m_pVm->OverMemory();
}

// The answer of Reserve is not used: a native pushing over the memory cap still gets its slot, and
// Execute checks the cap once that native has returned. The push may move the stack, which is why
// the loop reloads its pointers after a call.
void oCScriptVmThread::Push(const oSScriptVar& a_rValue)
{
    Reserve(1);
    m_vStack[m_uTop++] = a_rValue;
}

// The new string is reachable by the collector only once Push has stored it below m_uTop, so
// nothing that can collect belongs between the two.
void oCScriptVmThread::PushString(std::string_view a_sText)
{
    Push(oSScriptVar::String(m_pVm->AllocString(a_sText)));
}

// Arguments are counted from 0 at m_uNativeBase, in the order they were pushed. An index outside
// the call's arguments answers null, so a native can read optional arguments without checking the
// count first.
oSScriptVar oCScriptVmThread::GetArg(int a_iIndex) const
{
    if (a_iIndex < 0 || a_iIndex >= m_iNativeArgs)
        return oSScriptVar();
    return m_vStack[m_uNativeBase + static_cast<std::uint32_t>(a_iIndex)];
}

// A call is laid out as `this`, function, arguments, and m_uNativeBase is the first argument, so
// `this` lies two slots below it. Outside a native call the answer is null.
oSScriptVar oCScriptVmThread::GetThis() const
{
    return m_pNativeFunction && m_uNativeBase >= 2 ? m_vStack[m_uNativeBase - 2] : oSScriptVar();
}

void* oCScriptVmThread::GetUserData() const { return m_pNativeFunction ? m_pNativeFunction->m_pUserData : nullptr; }

// Only records the message, cut to 511 characters. CallNative or CallOperator raises it if the
// callee then returns non-zero; on a zero return the text is ignored, and the flag is cleared
// before the next call.
void oCScriptVmThread::SetError(const char* a_pFormat, ...)
{
    char aBuffer[512];
    va_list args;
    va_start(args, a_pFormat);
    std::vsnprintf(aBuffer, sizeof(aBuffer), a_pFormat, args);
    va_end(args);
    m_sNativeError = aBuffer;
    m_bNativeErrorSet = true;
}

// Leaves a request instead of changing m_eState, because the native asking is still running.
// Execute or PushFrame applies it after the native has returned without error. States other than
// Yielded and Sleeping are ignored, and Running in m_eSuspendRequest means that nothing was asked.
void oCScriptVmThread::Suspend(oEScriptThreadState a_eState)
{
    if (a_eState == oEScriptThreadState::Yielded || a_eState == oEScriptThreadState::Sleeping)
        m_eSuspendRequest = a_eState;
}

// Logs the message with the file and line of the innermost frame and marks the thread as failed.
// It does not unwind: the caller must stop and return false or go to Unwind. The frames must still
// be in place when it is called, or the position is lost.
void oCScriptVmThread::RaiseError(const char* a_pFormat, ...)
{
    char aBuffer[768];
    va_list args;
    va_start(args, a_pFormat);
    std::vsnprintf(aBuffer, sizeof(aBuffer), a_pFormat, args);
    va_end(args);
    if (!m_vFrames.empty())
    {
        const oCScriptFunction* pFunction = m_vFrames.back().m_pFunction;
        // m_uPc is already past the last word read, so the word at fault is the one before it.
        // This holds inside the loop only if the program counter was written back first.
        const std::uint32_t uPc = m_uPc ? m_uPc - 1 : 0;
        const std::int32_t iLine = uPc < pFunction->m_vLines.size() ? pFunction->m_vLines[uPc] : 0;
        m_pVm->Log("%s(%d): run time error: %s", pFunction->m_pFile ? pFunction->m_pFile->GetText() : "", iLine,
                   aBuffer);
    }
    else
        m_pVm->Log("run time error: %s", aBuffer);
    m_eState = oEScriptThreadState::Exception;
}

// Checks the depth before one more level is entered; the caller then raises and lowers m_uRunDepth
// itself. Runs and native calls both count, so a script calling a native that runs another script
// uses levels 1, 2 and 3, and a limit of 3 just admits it.
bool oCScriptVmThread::MayNest()
{
    const std::uint32_t uLimit = m_pVm->GetLimits().m_uRunNesting;
    if (m_pVm->m_uRunDepth < uLimit)
        return true;
    RaiseError("runs nested deeper than %u", uLimit);
    return false;
}

void oCScriptVmThread::RaiseMemoryLimit()
{
    ++m_pVm->m_uMemoryRefusals;
    RaiseError("memory limit of %zu bytes reached", m_pVm->GetLimits().m_uMemoryBytes);
}

// Reached when the handed-out steps are gone. It collects garbage if wanted, tests the clock, then
// moves a new chunk from the bank to m_uStepsLeft. False means the error has been raised and the
// run must unwind. The clock is looked at only here, so a time budget can be overrun by the length
// of a chunk.
bool oCScriptVmThread::Checkpoint()
{
    // Steps handed out at a time: the checkpoint costs one call per chunk.
    constexpr std::uint32_t kChunk = 1u << 14;
    oCScriptVm& rVm = *m_pVm;
    // Depth 1 means this run is the outermost activity. Deeper down, a native further out may hold
    // objects in C++ variables that no root reaches, so the wish to collect is left for later.
    if (rVm.m_bCollectWanted && rVm.m_uRunDepth == 1)
        rVm.CollectGarbage();
    if (rVm.GetLimits().m_uTimeBudgetMs != 0 && ScriptNowUs() >= rVm.m_iDeadlineUs)
    {
        RaiseError("time budget of %u ms used up", rVm.GetLimits().m_uTimeBudgetMs);
        return false;
    }
    // Takes a full chunk or whatever remains. A bank of 40000 steps is handed out as 16384, 16384
    // and 7232 if nothing else draws on it, and the checkpoint after that finds 0 and ends the
    // run.
    const std::uint32_t uTake = rVm.m_uStepsBanked < kChunk ? rVm.m_uStepsBanked : kChunk;
    if (uTake == 0)
    {
        RaiseError("step budget of %u steps used up", rVm.GetLimits().m_uStepBudget);
        return false;
    }
    // The bank and m_uStepsLeft belong to the machine, so a nested run on another thread goes on
    // spending the same chunk.
    rVm.m_uStepsBanked -= uTake;
    rVm.m_uStepsLeft = uTake;
    return true;
}

// Queues what this thread keeps alive. Slots at or above m_uTop are skipped even if old values
// remain there, so a value the loop has pushed counts only after its stack pointer is written
// back.
void oCScriptVmThread::MarkRoots(std::vector<oCScriptObject*>& a_rGray) const
{
    for (std::uint32_t i = 0; i < m_uTop; ++i)
    {
        const oSScriptVar& rVar = m_vStack[i];
        // The mark is set when an object is queued, not when it is scanned, so an object found in
        // several slots enters the gray list once.
        if (rVar.IsObject() && !rVar.m_pObject->m_bMarked)
        {
            rVar.m_pObject->m_bMarked = true;
            a_rGray.push_back(rVar.m_pObject);
        }
    }
    // The loop holds raw pointers to a frame's code, constants and hints, so each running function
    // is a root in its own right, whether or not a stack slot still refers to it.
    for (const oSFrame& rFrame : m_vFrames)
        if (!rFrame.m_pFunction->m_bMarked)
        {
            rFrame.m_pFunction->m_bMarked = true;
            a_rGray.push_back(rFrame.m_pFunction);
        }
}

// Calls a native whose `this`, function and arguments are on top of the stack and replaces them
// all by one result. With `this` at 5, the function at 6 and arguments at 7 and 8, uBase is 7; the
// result goes to slot 5 and m_uTop becomes 6. This is done even on failure, and the interrupted
// call's fields are restored before the error is raised.
bool oCScriptVmThread::CallNative(oCScriptFunction* a_pFunction, std::uint32_t a_uArgs)
{
    const std::uint32_t uBase = m_uTop - a_uArgs;
    // A native may run other threads, and through them natives of this
    // thread's machine: keep the call it interrupts.
    const int iSavedArgs = m_iNativeArgs;
    const std::uint32_t uSavedBase = m_uNativeBase;
    const oCScriptFunction* pSavedFunction = m_pNativeFunction;
    m_iNativeArgs = static_cast<int>(a_uArgs);
    m_uNativeBase = uBase;
    m_pNativeFunction = a_pFunction;
    m_bNativeErrorSet = false;
    // The native may push and so move the stack; from here on slots are addressed by index from
    // uBase, not through a pointer taken earlier.
    const int iResult = a_pFunction->m_pNative(this);
    // The result is the topmost value, but only if the native left something above its arguments.
    // A native that pushed nothing returns null instead of its own last argument.
    const oSScriptVar oResult = m_uTop > uBase + a_uArgs ? m_vStack[m_uTop - 1] : oSScriptVar();
    m_vStack[uBase - 2] = oResult;
    m_uTop = uBase - 1;
    m_iNativeArgs = iSavedArgs;
    m_uNativeBase = uSavedBase;
    m_pNativeFunction = pSavedFunction;
    if (iResult != 0)
    {
        if (m_bNativeErrorSet)
            RaiseError("%s", m_sNativeError.c_str());
        else
            RaiseError("'%s' raised an exception", a_pFunction->GetName());
        return false;
    }
    return true;
}

// Opens a frame for a script function whose arguments are on top of the stack. On success m_uPc is
// 0 and the next pass of the loop starts in the callee; a_uReturnPc is kept in the frame for the
// return instruction. On false the error has been raised and no frame was added.
bool oCScriptVmThread::EnterScript(oCScriptFunction* a_pFunction, std::uint32_t a_uArgs, std::uint32_t a_uReturnPc)
{
    const oSScriptLimits& rLimits = m_pVm->GetLimits();
    if (m_vFrames.size() >= rLimits.m_uCallDepth)
    {
        RaiseError("calls nested deeper than %u", rLimits.m_uCallDepth);
        return false;
    }
    const std::uint32_t uBase = m_uTop - a_uArgs;
    // Surplus arguments are dropped by lowering the top. They must go before the locals are
    // cleared, or they would show up as starting values of locals that lie after the parameters.
    if (a_uArgs > a_pFunction->m_uParams)
        m_uTop = uBase + a_pFunction->m_uParams;
    // A failed Reserve has still provided the slots, so if MakeRoom succeeds there is no need to
    // reserve again.
    if (!Reserve(a_pFunction->m_uMaxStack) && !m_pVm->MakeRoom())
    {
        RaiseMemoryLimit();
        return false;
    }
    // Parameters are the first locals. With 2 parameters, 3 locals, uBase 10 and one argument,
    // m_uTop is 11 and uEnd 13, so slots 11 and 12 become null: the missing parameter and the
    // local. Clearing also keeps stale values of earlier calls away from the script and the
    // collector.
    const std::uint32_t uEnd = uBase + a_pFunction->m_uLocals;
    for (std::uint32_t i = m_uTop; i < uEnd; ++i)
        m_vStack[i] = oSScriptVar();
    m_uTop = uEnd;
    m_vFrames.push_back(oSFrame{a_pFunction, a_uReturnPc, uBase});
    m_uPc = 0;
    return true;
}

// Starts a call from the engine. A script function only gets its frame here and needs Run to
// execute; a native is called at once. The returned state tells the caller which happened: Running
// if there is something to run, otherwise a failure, a suspension or the end of the thread.
oEScriptThreadState oCScriptVmThread::PushFrame(int a_iArgs)
{
    if (m_uRunning)
    {
        m_pVm->Log("run time error: a frame cannot be opened on a running thread");
        return m_eState;
    }
    if (m_eState != oEScriptThreadState::Running)
        return m_eState;
    // Two slots are needed besides the arguments, for `this` and the function. A call with 3
    // arguments thus needs m_uTop to be at least 5.
    if (a_iArgs < 0 || static_cast<std::uint32_t>(a_iArgs) + 2 > m_uTop)
    {
        RaiseError("a call needs `this`, a function and its arguments on the stack");
        return m_eState;
    }
    const std::uint32_t uArgs = static_cast<std::uint32_t>(a_iArgs);
    const oSScriptVar oFunction = m_vStack[m_uTop - uArgs - 1];
    if (!oFunction.IsFunction())
    {
        RaiseError("call of a %s, not a function", m_pVm->GetTypeName(oFunction.m_uType));
        return m_eState;
    }
    oCScriptFunction* pFunction = static_cast<oCScriptFunction*>(oFunction.m_pObject);
    if (!pFunction->IsNative())
    {
        // The answer need not be tested: on failure RaiseError has already set m_eState to
        // Exception, which is what gets returned.
        EnterScript(pFunction, uArgs, 0);
        return m_eState;
    }
    if (!MayNest())
        return m_eState;
    // Marks the thread as running so that a SetKilled made by the native is deferred instead of
    // freeing the thread under it. m_uActiveRuns is left alone, so a Run started by this native
    // opens a budget of its own.
    ++m_uRunning;
    ++m_pVm->m_uRunDepth;
    const bool bOk = CallNative(pFunction, uArgs);
    --m_pVm->m_uRunDepth;
    --m_uRunning;
    // The order decides between outcomes that occur together: a kill wins over an error, and an
    // error over a suspend request. The thread is not freed here; a later Run sees the final state
    // and ends it.
    if (m_bKillRequested)
        m_eState = oEScriptThreadState::Killed;
    else if (!bOk)
        m_eState = oEScriptThreadState::Exception;
    else if (m_eSuspendRequest != oEScriptThreadState::Running)
    {
        m_eState = m_eSuspendRequest;
        m_eSuspendRequest = oEScriptThreadState::Running;
    }
    else if (m_vFrames.empty())
        m_eState = oEScriptThreadState::Killed; // the call was all the thread had to do
    return m_eState;
}

// Runs the thread until it stops and frees it if it is killed, finished or failed, so the caller
// may use the thread afterwards only if the answer is another state. A call on a thread that is
// already running, or one that is suspended, changes nothing and reports the state.
oEScriptThreadState oCScriptVmThread::Run()
{
    if (m_uRunning)
        return m_eState;
    oCScriptVm& rVm = *m_pVm;
    if (m_eState == oEScriptThreadState::Running && !m_vFrames.empty())
    {
        if (MayNest())
        {
            // Runs started inside this one (by natives) spend its budget: a
            // budget per run would let nested runs multiply it.
            if (rVm.m_uActiveRuns == 0)
            {
                // A script whose calls are too short to take a step (no
                // loop, no call) still has its garbage collected: by the
                // next call, when the engine holds nothing the roots miss.
                if (rVm.m_bCollectWanted && rVm.m_uRunDepth == 0)
                    rVm.CollectGarbage();
                // The first step takes the checkpoint, which hands out the
                // budget (and collects when the machine asked for it).
                rVm.m_uStepsBanked = rVm.GetLimits().m_uStepBudget;
                // Zero steps in hand sends the first jump, call or loop step through Checkpoint.
                // There m_uRunDepth is 1 for an outermost run, which is the depth at which it may
                // collect.
                rVm.m_uStepsLeft = 0;
                if (rVm.GetLimits().m_uTimeBudgetMs != 0)
                    rVm.m_iDeadlineUs = ScriptNowUs() + std::int64_t(rVm.GetLimits().m_uTimeBudgetMs) * 1000;
            }
            // The three counters are raised around Execute and lowered in reverse. m_uRunning
            // guards this thread against re-entry and early freeing, m_uRunDepth bounds nesting,
            // and m_uActiveRuns tells a nested run to leave the budget alone.
            ++m_uRunning;
            ++rVm.m_uRunDepth;
            ++rVm.m_uActiveRuns;
            Execute();
            --rVm.m_uActiveRuns;
            --rVm.m_uRunDepth;
            --m_uRunning;
        }
    }
    else if (m_eState == oEScriptThreadState::Running)
        m_eState = oEScriptThreadState::Killed; // nothing (left) to run
    // A kill requested during the run overrides whatever state Execute left, including a
    // suspension.
    if (m_bKillRequested)
        m_eState = oEScriptThreadState::Killed;
    // Copied to a local because EndThread destroys this object; reading m_eState for the return
    // value after that would touch freed memory.
    const oEScriptThreadState eState = m_eState;
    if (eState == oEScriptThreadState::Killed || eState == oEScriptThreadState::Exception)
        rVm.EndThread(this); // frees this thread
    return eState;
}

// Inside a run this only leaves a request, since natives and the interpreter loop further up the
// C++ stack still use the thread. They notice it after the current call returns. Outside a run the
// thread is freed at once, and the caller must drop its pointer.
void oCScriptVmThread::SetKilled()
{
    if (m_uRunning)
    {
        m_bKillRequested = true;
        return;
    }
    m_eState = oEScriptThreadState::Killed;
    m_pVm->EndThread(this); // frees this thread
}

// Looks for an operator supplied by the operands' types and calls it. The callee gets the operand
// array and leaves its result in a_pOperands[0]. There are three outcomes: false for an error
// already raised, true with a_rHandled false when no type has the operator, and true with
// a_rHandled true when it ran.
bool oCScriptVmThread::CallOperator(int a_iOperator, oSScriptVar* a_pOperands, int a_iCount, bool& a_rHandled)
{
    a_rHandled = false;
    const oEScriptOperator eOperator = static_cast<oEScriptOperator>(a_iOperator);
    oScriptOperatorFn pFunction = m_pVm->GetTypeOperator(a_pOperands[0].m_uType, eOperator);
    // The right operand's type is asked only for true binary operators, so `2 * v` can reach the
    // operator of v's type. Member and index access pass a count of 1 although the array holds
    // more values, because the type of a key or value must not take over the access.
    if (!pFunction && a_iCount == 2)
        pFunction = m_pVm->GetTypeOperator(a_pOperands[1].m_uType, eOperator);
    if (!pFunction)
        return true;
    a_rHandled = true;
    m_bNativeErrorSet = false;
    if (pFunction(this, a_pOperands) != 0)
    {
        if (m_bNativeErrorSet)
            RaiseError("%s", m_sNativeError.c_str());
        else
            RaiseError("an operator of %s raised an exception", m_pVm->GetTypeName(a_pOperands[0].m_uType));
        return false;
    }
    return true;
}

// Every binary operator on operands other than two ints. Answers false after
// raising the error. May call out (a type's operator).
bool oCScriptVmThread::BinarySlow(std::uint8_t a_uOp, const oSScriptVar& a_rA, const oSScriptVar& a_rB,
                                  oSScriptVar& a_rResult)
{
    oCScriptVm& rVm = *m_pVm;
    if (a_rA.m_uType == oSCRIPT_INT && a_rB.m_uType == oSCRIPT_INT)
    {
        std::int32_t iResult = 0;
        const int iError = ScriptIntOp(a_uOp, a_rA.m_iInt, a_rB.m_iInt, iResult);
        if (iError != 0)
        {
            RaiseError("integer %s by zero", iError == 1 ? "division" : "remainder");
            return false;
        }
        a_rResult = oSScriptVar::Int(iResult);
        return true;
    }
    // At least one operand is a float here, and both are taken as floats. Large ints lose
    // precision: 16777217 becomes 16777216, so it compares equal to 16777216.0. There is no test
    // for a zero divisor; the result is then an infinity or NaN and not a script error.
    if (a_rA.IsNumber() && a_rB.IsNumber())
    {
        const float a = a_rA.ToFloat(), b = a_rB.ToFloat();
        switch (a_uOp)
        {
        case oSOP_ADD: a_rResult = oSScriptVar::Float(a + b); return true;
        case oSOP_SUB: a_rResult = oSScriptVar::Float(a - b); return true;
        case oSOP_MUL: a_rResult = oSScriptVar::Float(a * b); return true;
        case oSOP_DIV: a_rResult = oSScriptVar::Float(a / b); return true;
        // std::fmod gives the result the sign of the left operand, like the int remainder: -5.5 %
        // 2 is -1.5.
        case oSOP_REM: a_rResult = oSScriptVar::Float(std::fmod(a, b)); return true;
        case oSOP_LT: a_rResult = oSScriptVar::Int(a < b); return true;
        case oSOP_GT: a_rResult = oSScriptVar::Int(a > b); return true;
        case oSOP_LTE: a_rResult = oSScriptVar::Int(a <= b); return true;
        case oSOP_GTE: a_rResult = oSScriptVar::Int(a >= b); return true;
        case oSOP_EQ: a_rResult = oSScriptVar::Int(a == b); return true;
        case oSOP_NEQ: a_rResult = oSScriptVar::Int(a != b); return true;
        default:
            RaiseError("'%s' needs two ints, not a %s and a %s", ScriptOpText(a_uOp), rVm.GetTypeName(a_rA.m_uType),
                       rVm.GetTypeName(a_rB.m_uType));
            return false;
        }
    }
    // A type's own operator comes first.
    {
        // Copies, because the operator overwrites the first entry with its result and may move the
        // stack the originals came from.
        oSScriptVar aOperands[2] = {a_rA, a_rB};
        bool bHandled = false;
        if (!CallOperator(static_cast<int>(ScriptOperatorOf(a_uOp)), aOperands, 2, bHandled))
            return false;
        if (bHandled)
        {
            a_rResult = aOperands[0];
            return true;
        }
    }
    // Joins two texts, or a text and a number in either order. Other partners such as null or a
    // table fail this test and end in the "cannot apply" error, unless a type operator took them
    // above.
    if (a_uOp == oSOP_ADD && (a_rA.IsString() || a_rB.IsString()) && (a_rA.IsString() || a_rA.IsNumber()) &&
        (a_rB.IsString() || a_rB.IsNumber()))
    {
        char aLeft[32], aRight[32];
        std::string_view sLeft, sRight;
        if (a_rA.IsString())
            sLeft = static_cast<oCScriptString*>(a_rA.m_pObject)->GetStdString();
        else
            sLeft = std::string_view(aLeft, ScriptNumberText(a_rA, aLeft, sizeof(aLeft)));
        if (a_rB.IsString())
            sRight = static_cast<oCScriptString*>(a_rB.m_pObject)->GetStdString();
        else
            sRight = std::string_view(aRight, ScriptNumberText(a_rB, aRight, sizeof(aRight)));
        const std::size_t uLength = sLeft.size() + sRight.size();
        const std::uint32_t uLimit = rVm.GetLimits().m_uStringBytes;
        if (uLength > uLimit)
        {
            RaiseError("a string of %zu bytes is over the limit of %u", uLength, uLimit);
            return false;
        }
        // The operands are on the stack: room may be made before the string
        // is, which nothing would reach yet.
        if (rVm.m_uMemoryUsed + sizeof(oCScriptString) + uLength > rVm.GetLimits().m_uMemoryBytes && !rVm.MakeRoom())
        {
            RaiseMemoryLimit();
            return false;
        }
        std::string sJoined;
        sJoined.reserve(uLength);
        sJoined.append(sLeft);
        sJoined.append(sRight);
        a_rResult = oSScriptVar::Object(oSCRIPT_STRING, rVm.AdoptString(std::move(sJoined)));
        // The joined string is so far held only by a_rResult, which is no root. Making room now
        // could collect it, so being over the cap at this point is an error at once.
        if (rVm.OverMemory())
        {
            RaiseMemoryLimit();
            return false;
        }
        return true;
    }
    if (a_rA.IsString() && a_rB.IsString())
    {
        // Comparing two texts reads them.
        const std::uint32_t uA = static_cast<oCScriptString*>(a_rA.m_pObject)->GetLength();
        const std::uint32_t uB = static_cast<oCScriptString*>(a_rB.m_pObject)->GetLength();
        // A comparison reads at most as far as the shorter text, so that length is charged to the
        // budget. Without it, a loop comparing huge strings would cost no more than one comparing
        // ints.
        rVm.ChargeBytes(uA < uB ? uA : uB);
    }
    // Equality is defined for every pair that gets this far, so comparing null with a table gives
    // 0 or 1 and raises nothing.
    if (a_uOp == oSOP_EQ || a_uOp == oSOP_NEQ)
    {
        const bool bSame = oScriptSameKey(a_rA, a_rB);
        a_rResult = oSScriptVar::Int(a_uOp == oSOP_EQ ? bSame : !bSame);
        return true;
    }
    // The range test relies on the four ordering opcodes being adjacent, from oSOP_LT to oSOP_GTE.
    // Texts are ordered by byte value, so "Z" comes before "a".
    if (a_rA.IsString() && a_rB.IsString() && a_uOp >= oSOP_LT && a_uOp <= oSOP_GTE)
    {
        const int iCompare = static_cast<oCScriptString*>(a_rA.m_pObject)
                                 ->GetStdString()
                                 .compare(static_cast<oCScriptString*>(a_rB.m_pObject)->GetStdString());
        const bool b = a_uOp == oSOP_LT ? iCompare < 0 : a_uOp == oSOP_GT ? iCompare > 0
                     : a_uOp == oSOP_LTE ? iCompare <= 0 : iCompare >= 0;
        a_rResult = oSScriptVar::Int(b);
        return true;
    }
    RaiseError("cannot apply '%s' to a %s and a %s", ScriptOpText(a_uOp), rVm.GetTypeName(a_rA.m_uType),
               rVm.GetTypeName(a_rB.m_uType));
    return false;
}

// The interpreter copies values as two 64-bit words (see oSScriptVar):
// GCC's block vectoriser would merge them into one 16-byte access, which
// cannot take its data from the two 8-byte stores just made.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC push_options
#pragma GCC optimize("no-tree-slp-vectorize")
#endif
// The interpreter loop. The stack pointers it keeps in locals are written
// back (Sync) before anything that can call out (natives, operators) or
// grow the stack, and read again afterwards (Reload): a native may push,
// and a push may move the stack.
void oCScriptVmThread::Execute()
{
    // Needs at least one open frame, which Run checks. It leaves in one of three ways: by return
    // after a suspension or the last frame's end, through Unwind after an error, or through Killed
    // after a kill request. State is handed over in m_eState.
    oCScriptVm& rVm = *m_pVm;
    oCScriptTable* const pGlobals = rVm.m_pGlobals;

    // Dispatch: with GNU C each instruction's code ends in its own jump to the
    // next one (labels as values), which branch predictors follow far better
    // than the one jump of a switch; elsewhere a plain switch.
#if defined(__GNUC__)
    static void* const kDispatch[256] = {
        &&oScriptOp_oSOP_PUSH_NULL,
        &&oScriptOp_oSOP_PUSH_INT,
        &&oScriptOp_oSOP_PUSH_FLOAT,
        &&oScriptOp_oSOP_PUSH_CONST,
        &&oScriptOp_oSOP_PUSH_THIS,
        &&oScriptOp_oSOP_GET_LOCAL,
        &&oScriptOp_oSOP_SET_LOCAL,
        &&oScriptOp_oSOP_GET_GLOBAL,
        &&oScriptOp_oSOP_SET_GLOBAL,
        &&oScriptOp_oSOP_GET_DOT,
        &&oScriptOp_oSOP_SET_DOT,
        &&oScriptOp_oSOP_GET_DOT_KEEP,
        &&oScriptOp_oSOP_GET_IND,
        &&oScriptOp_oSOP_SET_IND,
        &&oScriptOp_oSOP_DUP,
        &&oScriptOp_oSOP_DUP2,
        &&oScriptOp_oSOP_POP,
        &&oScriptOp_oSOP_ADD,
        &&oScriptOp_oSOP_SUB,
        &&oScriptOp_oSOP_MUL,
        &&oScriptOp_oSOP_DIV,
        &&oScriptOp_oSOP_REM,
        &&oScriptOp_oSOP_BIT_OR,
        &&oScriptOp_oSOP_BIT_XOR,
        &&oScriptOp_oSOP_BIT_AND,
        &&oScriptOp_oSOP_SHL,
        &&oScriptOp_oSOP_SHR,
        &&oScriptOp_oSOP_LT,
        &&oScriptOp_oSOP_GT,
        &&oScriptOp_oSOP_LTE,
        &&oScriptOp_oSOP_GTE,
        &&oScriptOp_oSOP_EQ,
        &&oScriptOp_oSOP_NEQ,
        &&oScriptOp_oSOP_NEG,
        &&oScriptOp_oSOP_NOT,
        &&oScriptOp_oSOP_BIT_INV,
        &&oScriptOp_oSOP_JUMP,
        &&oScriptOp_oSOP_JUMP_FALSE,
        &&oScriptOp_oSOP_JUMP_TRUE,
        &&oScriptOp_oSOP_CALL,
        &&oScriptOp_oSOP_RETURN,
        &&oScriptOp_oSOP_RETURN_NULL,
        &&oScriptOp_oSOP_NEW_TABLE,
        &&oScriptOp_oSOP_FOR_NEXT,
        &&oScriptOp_oSOP_FOR_START,
        &&oScriptOp_oSOP_ADD_K,
        &&oScriptOp_oSOP_SUB_K,
        &&oScriptOp_oSOP_LT_K,
        &&oScriptOp_oSOP_GT_K,
        &&oScriptOp_oSOP_LTE_K,
        &&oScriptOp_oSOP_GTE_K,
        &&oScriptOp_oSOP_EQ_K,
        &&oScriptOp_oSOP_NEQ_K,
        &&oScriptOp_oSOP_ADD_LOCAL_K,
        // Unknown opcodes.
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default, &&oScriptOp_Default,
        &&oScriptOp_Default, &&oScriptOp_Default,
    };
// The label is pasted from the opcode's name. A new opcode needs both a case in the loop and its
// label in kDispatch at the index equal to its number; a shift in the table would run the wrong
// instruction without any diagnostic.
#define oSCRIPT_CASE(a_Op) oScriptOp_##a_Op:
#define oSCRIPT_DEFAULT oScriptOp_Default:
#define oSCRIPT_DISPATCH() goto* kDispatch[static_cast<std::uint8_t>(uIns)];
#define oSCRIPT_NEXT()                                                  \
    do                                                                  \
    {                                                                   \
        uIns = pCode[uPc++];                                            \
        uArg = uIns >> 8;                                               \
        goto* kDispatch[static_cast<std::uint8_t>(uIns)];               \
    } while (0)
#else
#define oSCRIPT_CASE(a_Op) case a_Op:
#define oSCRIPT_DEFAULT default:
#define oSCRIPT_DISPATCH() switch (static_cast<std::uint8_t>(uIns))
// Here the break leaves the switch, and the inner for loop fetches the next word. An instruction
// must therefore not use this macro inside a loop or switch of its own, even though the jumping
// form would work there.
#define oSCRIPT_NEXT() break
#endif
// Turns the loop's pointer into an index, which survives a move of the stack. The collector then
// sees exactly the live slots, and an error can find its line.
#define oSCRIPT_SYNC()                                                  \
    do                                                                  \
    {                                                                   \
        m_uTop = static_cast<std::uint32_t>(pSp - m_vStack.data());     \
        m_uPc = uPc;                                                    \
    } while (0)
// Rebuilds both pointers from indices. The base comes from the innermost frame and the top from
// m_uTop, so whatever the callee left there becomes the loop's new top.
#define oSCRIPT_RELOAD()                                                \
    do                                                                  \
    {                                                                   \
        pBp = m_vStack.data() + m_vFrames.back().m_uBase;               \
        pSp = m_vStack.data() + m_uTop;                                 \
    } while (0)
#define oSCRIPT_RAISE(...)                                              \
    do                                                                  \
    {                                                                   \
        oSCRIPT_SYNC();                                                 \
        RaiseError(__VA_ARGS__);                                        \
        goto Unwind;                                                    \
    } while (0)
// A step of the budget, taken first by its instruction (which has read
// a_Words words of code so far). When the counter runs out, the checkpoint
// runs with the state written back, and the instruction starts again from
// that state: nothing the loop keeps in registers lives across the call.
#define oSCRIPT_STEP(a_Words)                                           \
    do                                                                  \
    {                                                                   \
        if (rVm.m_uStepsLeft == 0)                                      \
        {                                                               \
            oSCRIPT_SYNC();                                             \
            if (!Checkpoint())                                          \
                goto Unwind;                                            \
            m_uPc = uPc - (a_Words);                                    \
            goto NextFrame;                                             \
        }                                                               \
        --rVm.m_uStepsLeft;                                             \
    } while (0)
// A key that is a long string may be compared whole with an entry's.
#define oSCRIPT_CHARGE_KEY(a_Key)                                       \
    do                                                                  \
    {                                                                   \
        if ((a_Key).m_uType == oSCRIPT_STRING)                          \
        {                                                               \
            const std::uint32_t uKeyBytes_ =                            \
                static_cast<const oCScriptString*>((a_Key).m_pObject)->GetLength(); \
            if (uKeyBytes_ >= oSCRIPT_STEP_BYTES)                       \
                rVm.ChargeBytes(uKeyBytes_);                            \
        }                                                               \
    } while (0)
// After an allocation whose result the stack or a table holds: over the cap,
// room is made at once, and the run is refused only when none is found.
#define oSCRIPT_MEMORY()                                                \
    do                                                                  \
    {                                                                   \
        if (rVm.OverMemory())                                           \
        {                                                               \
            oSCRIPT_SYNC();                                             \
            if (!rVm.MakeRoom())                                        \
            {                                                           \
                RaiseMemoryLimit();                                     \
                goto Unwind;                                            \
            }                                                           \
        }                                                               \
    } while (0)
// A kill is looked at before the pointers are rebuilt, and before any result of the call is used.
// It reads m_uTop, so the state must have been written back before the call.
#define oSCRIPT_AFTER_CALLOUT()                                         \
    do                                                                  \
    {                                                                   \
        if (m_bKillRequested)                                           \
            goto Killed;                                                \
        oSCRIPT_RELOAD();                                               \
    } while (0)

    // Each pass loads the innermost frame into locals. Entering a function, returning from one and
    // restarting after a checkpoint all change that frame or m_uPc and then go to NextFrame,
    // instead of patching the locals one by one.
    for (;;)
    {
        oCScriptFunction* pFunction = m_vFrames.back().m_pFunction;
        const std::uint32_t* const pCode = pFunction->m_vCode.data();
        const oSScriptVar* const pConstants = pFunction->m_vConstants.data();
        // There is one hint per constant index, handed to the table lookups along with the key.
        // Instructions of this function that name the same constant share its hint, even when they
        // access different tables.
        std::uint32_t* const pHints = pFunction->m_vHints.data();
        oSScriptVar* pBp = m_vStack.data() + m_vFrames.back().m_uBase;
        oSScriptVar* pSp = m_vStack.data() + m_uTop;
        std::uint32_t uPc = m_uPc;
        for (;;)
        {
            std::uint32_t uIns = pCode[uPc++];
            // The low 8 bits of a word are the opcode and the upper 24 its operand. For example
            // 0x00000305 is opcode 5, which kDispatch lists as oSOP_GET_LOCAL, with operand 3: it
            // pushes local 3. Wider operands follow in words of their own.
            std::uint32_t uArg = uIns >> 8;
            oSCRIPT_DISPATCH()
            {
            oSCRIPT_CASE(oSOP_PUSH_NULL) *pSp++ = oSScriptVar(); oSCRIPT_NEXT();
            oSCRIPT_CASE(oSOP_PUSH_INT) *pSp++ = oSScriptVar::Int(static_cast<std::int32_t>(pCode[uPc++])); oSCRIPT_NEXT();
            oSCRIPT_CASE(oSOP_PUSH_FLOAT)
            {
                float fValue;
                // The next word holds the bits of the float; memcpy reinterprets them without
                // breaking the aliasing rules.
                std::memcpy(&fValue, &pCode[uPc++], sizeof(fValue));
                *pSp++ = oSScriptVar::Float(fValue);
                oSCRIPT_NEXT();
            }
            oSCRIPT_CASE(oSOP_PUSH_CONST) *pSp++ = pConstants[uArg]; oSCRIPT_NEXT();
            // The frame base is the first argument, so the function lies at -1 and `this` at -2,
            // the same layout natives see through GetThis.
            oSCRIPT_CASE(oSOP_PUSH_THIS) *pSp++ = pBp[-2]; oSCRIPT_NEXT();
            oSCRIPT_CASE(oSOP_GET_LOCAL) *pSp++ = pBp[uArg]; oSCRIPT_NEXT();
            oSCRIPT_CASE(oSOP_SET_LOCAL) pBp[uArg] = *--pSp; oSCRIPT_NEXT();
            oSCRIPT_CASE(oSOP_GET_GLOBAL) *pSp++ = pGlobals->GetHinted(pConstants[uArg], pHints[uArg]); oSCRIPT_NEXT();
            oSCRIPT_CASE(oSOP_SET_GLOBAL)
            {
                // Popping first is fine here: until the store nothing can collect, and afterwards
                // the table holds the value when room has to be made.
                --pSp;
                if (!pGlobals->SetHinted(pConstants[uArg], *pSp, pHints[uArg]))
                    oSCRIPT_RAISE("a table holds no more than %u entries", rVm.GetLimits().m_uTableEntries);
                oSCRIPT_MEMORY();
                oSCRIPT_NEXT();
            }
            // The plain form replaces the object by the member. The KEEP form leaves the object
            // and pushes the member above it, which is just the `this`, function order a call
            // expects, so a method call evaluates its object once.
            oSCRIPT_CASE(oSOP_GET_DOT)
            oSCRIPT_CASE(oSOP_GET_DOT_KEEP)
            {
                const oSScriptVar oObject = pSp[-1];
                const oSScriptVar& rKey = pConstants[uArg];
                oSScriptVar oResult;
                if (oObject.m_uType == oSCRIPT_TABLE)
                    oResult = static_cast<oCScriptTable*>(oObject.m_pObject)->GetHinted(rKey, pHints[uArg]);
                else if (oObject.IsNull())
                    oSCRIPT_RAISE("cannot read member '%s' of null", rKey.ToText());
                else
                {
                    // Values that are not tables ask their type's operator first. If there is none
                    // or it answers null, the type's method table is tried, and a member found in
                    // neither reads as null without an error.
                    oSScriptVar aOperands[2] = {oObject, rKey};
                    bool bHandled = false;
                    oSCRIPT_SYNC();
                    const bool bOk = CallOperator(static_cast<int>(oEScriptOperator::GetDot), aOperands, 1, bHandled);
                    if (!bOk)
                        goto Unwind;
                    oSCRIPT_AFTER_CALLOUT();
                    if (bHandled && !aOperands[0].IsNull())
                        oResult = aOperands[0];
                    else if (oCScriptTable* pMethods = rVm.GetTypeMethods(oObject.m_uType))
                        oResult = pMethods->Get(rKey);
                }
                if (static_cast<std::uint8_t>(uIns) == oSOP_GET_DOT)
                    pSp[-1] = oResult;
                else
                    *pSp++ = oResult;
                oSCRIPT_NEXT();
            }
            oSCRIPT_CASE(oSOP_SET_DOT)
            {
                const oSScriptVar oValue = pSp[-1];
                const oSScriptVar oObject = pSp[-2];
                const oSScriptVar& rKey = pConstants[uArg];
                if (oObject.m_uType == oSCRIPT_TABLE)
                {
                    // Both values were copied out above. After the store neither is needed from
                    // the stack, so it does not matter if a table held by nothing else is
                    // collected while room is made.
                    pSp -= 2;
                    if (!static_cast<oCScriptTable*>(oObject.m_pObject)->SetHinted(rKey, oValue, pHints[uArg]))
                        oSCRIPT_RAISE("a table holds no more than %u entries", rVm.GetLimits().m_uTableEntries);
                    oSCRIPT_MEMORY();
                    oSCRIPT_NEXT();
                }
                // The order for a member write is object, value, key, while an index write passes
                // object, index, value. Type operators depend on these positions.
                oSScriptVar aOperands[3] = {oObject, oValue, rKey};
                bool bHandled = false;
                oSCRIPT_SYNC();
                if (!CallOperator(static_cast<int>(oEScriptOperator::SetDot), aOperands, 1, bHandled))
                    goto Unwind;
                if (!bHandled)
                    oSCRIPT_RAISE("cannot write member '%s' of a %s", rKey.ToText(), rVm.GetTypeName(oObject.m_uType));
                oSCRIPT_AFTER_CALLOUT();
                // On the operator path the operands are popped only after the call, so that they
                // remain roots while it runs.
                pSp -= 2;
                oSCRIPT_NEXT();
            }
            oSCRIPT_CASE(oSOP_GET_IND)
            {
                const oSScriptVar oIndex = pSp[-1];
                const oSScriptVar oObject = pSp[-2];
                // Charged before the type of the object is known, so indexing with a long string
                // costs steps for tables and other types alike. Short keys go free to keep common
                // accesses fast.
                oSCRIPT_CHARGE_KEY(oIndex);
                if (oObject.m_uType == oSCRIPT_TABLE)
                {
                    pSp[-2] = static_cast<oCScriptTable*>(oObject.m_pObject)->Get(oIndex);
                    --pSp;
                    oSCRIPT_NEXT();
                }
                oSScriptVar aOperands[2] = {oObject, oIndex};
                bool bHandled = false;
                oSCRIPT_SYNC();
                if (!CallOperator(static_cast<int>(oEScriptOperator::GetInd), aOperands, 1, bHandled))
                    goto Unwind;
                if (!bHandled)
                    oSCRIPT_RAISE("cannot index a %s", rVm.GetTypeName(oObject.m_uType));
                oSCRIPT_AFTER_CALLOUT();
                // Addressed from the reloaded pointer. The operator may have moved the stack, so a
                // pointer taken before the call could refer to the old storage.
                pSp[-2] = aOperands[0];
                --pSp;
                oSCRIPT_NEXT();
            }
            oSCRIPT_CASE(oSOP_SET_IND)
            {
                const oSScriptVar oValue = pSp[-1];
                const oSScriptVar oIndex = pSp[-2];
                const oSScriptVar oObject = pSp[-3];
                oSCRIPT_CHARGE_KEY(oIndex);
                if (oObject.m_uType == oSCRIPT_TABLE)
                {
                    pSp -= 3;
                    // Null is refused as a key when writing; the read instruction makes no such
                    // test of its own.
                    if (oIndex.IsNull())
                        oSCRIPT_RAISE("null is not a table key");
                    if (!static_cast<oCScriptTable*>(oObject.m_pObject)->Set(oIndex, oValue))
                        oSCRIPT_RAISE("a table holds no more than %u entries", rVm.GetLimits().m_uTableEntries);
                    oSCRIPT_MEMORY();
                    oSCRIPT_NEXT();
                }
                oSScriptVar aOperands[3] = {oObject, oIndex, oValue};
                bool bHandled = false;
                oSCRIPT_SYNC();
                if (!CallOperator(static_cast<int>(oEScriptOperator::SetInd), aOperands, 1, bHandled))
                    goto Unwind;
                if (!bHandled)
                    oSCRIPT_RAISE("cannot index a %s", rVm.GetTypeName(oObject.m_uType));
                oSCRIPT_AFTER_CALLOUT();
                pSp -= 3;
                oSCRIPT_NEXT();
            }
            oSCRIPT_CASE(oSOP_DUP)
                pSp[0] = pSp[-1];
                ++pSp;
                oSCRIPT_NEXT();
            // Turns a, b on top of the stack into a, b, a, b, keeping their order.
            oSCRIPT_CASE(oSOP_DUP2)
                pSp[0] = pSp[-2];
                pSp[1] = pSp[-1];
                pSp += 2;
                oSCRIPT_NEXT();
            oSCRIPT_CASE(oSOP_POP) --pSp; oSCRIPT_NEXT();
            oSCRIPT_CASE(oSOP_ADD)
            oSCRIPT_CASE(oSOP_SUB)
            oSCRIPT_CASE(oSOP_MUL)
            oSCRIPT_CASE(oSOP_DIV)
            oSCRIPT_CASE(oSOP_REM)
            oSCRIPT_CASE(oSOP_BIT_OR)
            oSCRIPT_CASE(oSOP_BIT_XOR)
            oSCRIPT_CASE(oSOP_BIT_AND)
            oSCRIPT_CASE(oSOP_SHL)
            oSCRIPT_CASE(oSOP_SHR)
            oSCRIPT_CASE(oSOP_LT)
            oSCRIPT_CASE(oSOP_GT)
            oSCRIPT_CASE(oSOP_LTE)
            oSCRIPT_CASE(oSOP_GTE)
            oSCRIPT_CASE(oSOP_EQ)
            oSCRIPT_CASE(oSOP_NEQ)
            {
                // A reference into the stack, good only for the int path, where nothing can move
                // the stack. The slow path copies it before calling out.
                oSScriptVar& rA = pSp[-2];
                const oSScriptVar oB = pSp[-1];
                if (rA.m_uType == oSCRIPT_INT && oB.m_uType == oSCRIPT_INT)
                {
                    // Values are written whole: a later 16-byte load of a value
                    // written in part stalls on the store it cannot forward.
                    std::int32_t iValue = 0;
                    const int iResult = ScriptIntOp(static_cast<std::uint8_t>(uIns), rA.m_iInt, oB.m_iInt, iValue);
                    // The slot is overwritten before the zero test. After a division by zero it
                    // holds 0, which nobody reads because the error drops the whole stack.
                    rA = oSScriptVar::Int(iValue);
                    if (iResult != 0)
                        oSCRIPT_RAISE("integer %s by zero", iResult == 1 ? "division" : "remainder");
                    --pSp;
                    oSCRIPT_NEXT();
                }
                const oSScriptVar oA = rA;
                // Both operands stay on the stack (rooted) while an operator calls out.
                oSCRIPT_SYNC();
                oSScriptVar oResult;
                if (!BinarySlow(static_cast<std::uint8_t>(uIns), oA, oB, oResult))
                    goto Unwind;
                oSCRIPT_AFTER_CALLOUT();
                pSp[-2] = oResult;
                --pSp;
                oSCRIPT_NEXT();
            }
            // The opcode's distance from oSOP_ADD_K selects the plain operator: oSOP_GT_K is 3
            // further, and entry 3 of kScriptConstantOps is oSOP_GT. The two orders must stay in
            // step.
            oSCRIPT_CASE(oSOP_ADD_K)
            oSCRIPT_CASE(oSOP_SUB_K)
            oSCRIPT_CASE(oSOP_LT_K)
            oSCRIPT_CASE(oSOP_GT_K)
            oSCRIPT_CASE(oSOP_LTE_K)
            oSCRIPT_CASE(oSOP_GTE_K)
            oSCRIPT_CASE(oSOP_EQ_K)
            oSCRIPT_CASE(oSOP_NEQ_K)
            {
                // The right operand is the int in the next word.
                const std::uint8_t uBase = kScriptConstantOps[static_cast<std::uint8_t>(uIns) - oSOP_ADD_K];
                const std::int32_t iK = static_cast<std::int32_t>(pCode[uPc++]);
                oSScriptVar& rA = pSp[-1];
                if (rA.m_uType == oSCRIPT_INT)
                {
                    std::int32_t iValue = 0;
                    // The status can be ignored because no division or remainder is among the
                    // constant forms, so there is no error to report.
                    ScriptIntOp(uBase, rA.m_iInt, iK, iValue);
                    rA = oSScriptVar::Int(iValue);
                    oSCRIPT_NEXT();
                }
                const oSScriptVar oA = rA;
                oSCRIPT_SYNC();
                oSScriptVar oResult;
                // Floats, strings and user types come this way with the constant boxed as an int,
                // so "a" + 1 joins to "a1" just as with the two-operand form.
                if (!BinarySlow(uBase, oA, oSScriptVar::Int(iK), oResult))
                    goto Unwind;
                oSCRIPT_AFTER_CALLOUT();
                pSp[-1] = oResult;
                oSCRIPT_NEXT();
            }
            oSCRIPT_CASE(oSOP_ADD_LOCAL_K)
            {
                // local[operand] += the int in the next word.
                const std::int32_t iK = static_cast<std::int32_t>(pCode[uPc++]);
                // Works on the local in place and leaves the stack top alone. The local is not
                // overwritten until the result is known, so the old value stays rooted during an
                // operator call.
                oSScriptVar& rLocal = pBp[uArg];
                if (rLocal.m_uType == oSCRIPT_INT)
                {
                    rLocal = oSScriptVar::Int(
                        ScriptWrap(static_cast<std::uint32_t>(rLocal.m_iInt) + static_cast<std::uint32_t>(iK)));
                    oSCRIPT_NEXT();
                }
                const oSScriptVar oA = rLocal;
                oSCRIPT_SYNC();
                oSScriptVar oResult;
                if (!BinarySlow(oSOP_ADD, oA, oSScriptVar::Int(iK), oResult))
                    goto Unwind;
                oSCRIPT_AFTER_CALLOUT();
                // Written through the reloaded base and not through rLocal, which may refer to
                // storage the stack has left.
                pBp[uArg] = oResult;
                oSCRIPT_NEXT();
            }
            oSCRIPT_CASE(oSOP_NEG)
            oSCRIPT_CASE(oSOP_NOT)
            oSCRIPT_CASE(oSOP_BIT_INV)
            {
                const std::uint8_t uOp = static_cast<std::uint8_t>(uIns);
                const oSScriptVar oA = pSp[-1];
                // `!` is kept out of the fast path because it depends on truth, not on the bits.
                // Negation wraps, so -(-2147483648) is -2147483648 again.
                if (oA.IsInt() && uOp != oSOP_NOT)
                {
                    pSp[-1] = oSScriptVar::Int(uOp == oSOP_NEG ? ScriptWrap(0u - static_cast<std::uint32_t>(oA.m_iInt))
                                                               : ~oA.m_iInt);
                    oSCRIPT_NEXT();
                }
                if (oA.IsFloat() && uOp == oSOP_NEG)
                {
                    pSp[-1] = oSScriptVar::Float(-oA.m_fFloat);
                    oSCRIPT_NEXT();
                }
                // User types may overload all three, `!` included. When no operator exists nothing
                // was called and the pointers are still valid, so the code goes on to the truth
                // test or the error without a reload.
                if (oA.IsUser())
                {
                    oSScriptVar aOperands[1] = {oA};
                    bool bHandled = false;
                    oSCRIPT_SYNC();
                    if (!CallOperator(static_cast<int>(ScriptOperatorOf(uOp)), aOperands, 1, bHandled))
                        goto Unwind;
                    if (bHandled)
                    {
                        oSCRIPT_AFTER_CALLOUT();
                        pSp[-1] = aOperands[0];
                        oSCRIPT_NEXT();
                    }
                }
                if (uOp == oSOP_NOT)
                {
                    pSp[-1] = oSScriptVar::Int(!ScriptTruthy(oA));
                    oSCRIPT_NEXT();
                }
                oSCRIPT_RAISE("cannot apply '%s' to a %s", ScriptOpText(uOp), rVm.GetTypeName(oA.m_uType));
            }
            // Targets are absolute word positions in the function's code. Jumps, calls and foreach
            // steps are what spends the step budget, so every way of repeating code passes a
            // checkpoint sooner or later.
            oSCRIPT_CASE(oSOP_JUMP)
                oSCRIPT_STEP(1);
                uPc = uArg;
                oSCRIPT_NEXT();
            // The step is taken before the condition is popped. After a checkpoint the instruction
            // starts over, and it must find its operand still on the stack.
            oSCRIPT_CASE(oSOP_JUMP_FALSE)
                oSCRIPT_STEP(1);
                if (!ScriptTruthy(*--pSp))
                    uPc = uArg;
                oSCRIPT_NEXT();
            oSCRIPT_CASE(oSOP_JUMP_TRUE)
                oSCRIPT_STEP(1);
                if (ScriptTruthy(*--pSp))
                    uPc = uArg;
                oSCRIPT_NEXT();
            oSCRIPT_CASE(oSOP_CALL)
            {
                oSCRIPT_STEP(1);
                // With 2 arguments these are at -1 and -2, the function at -3 and `this` at -4.
                // The cast matters: uArg is unsigned, and negating it as such would give a huge
                // positive offset.
                const oSScriptVar oCallee = pSp[-static_cast<std::ptrdiff_t>(uArg) - 1];
                if (oCallee.m_uType != oSCRIPT_FUNCTION)
                    oSCRIPT_RAISE("call of a %s, not a function", rVm.GetTypeName(oCallee.m_uType));
                oCScriptFunction* pCallee = static_cast<oCScriptFunction*>(oCallee.m_pObject);
                // m_uPc now points past the call. A native that suspends the thread resumes there,
                // and an error raised in the callee's setup is reported at the calling line.
                oSCRIPT_SYNC();
                if (!pCallee->m_pNative)
                {
                    if (!EnterScript(pCallee, uArg, uPc))
                        goto Unwind;
                    goto NextFrame;
                }
                if (!MayNest())
                    goto Unwind; // the state was written back above
                ++rVm.m_uRunDepth;
                const bool bOk = CallNative(pCallee, uArg);
                --rVm.m_uRunDepth;
                // Tested before the result, so a native that kills its own thread and also fails
                // ends it as killed.
                if (m_bKillRequested)
                    goto Killed;
                if (!bOk)
                    goto Unwind;
                if (m_eSuspendRequest != oEScriptThreadState::Running)
                {
                    // CallNative has already put the result on the stack and m_uPc is past the
                    // call. The next run thus continues with the value as if the call had just
                    // returned. The request is reset so it does not suspend that run again.
                    m_eState = m_eSuspendRequest;
                    m_eSuspendRequest = oEScriptThreadState::Running;
                    return;
                }
                oSCRIPT_RELOAD();
                // What the native made is on the stack now.
                oSCRIPT_MEMORY();
                oSCRIPT_NEXT();
            }
            oSCRIPT_CASE(oSOP_RETURN)
            oSCRIPT_CASE(oSOP_RETURN_NULL)
            {
                // Read before the frame goes and the top is lowered. The result then takes the
                // slot of `this` and the top ends just above it, so the caller cannot tell a
                // script function from a native.
                const oSScriptVar oResult = static_cast<std::uint8_t>(uIns) == oSOP_RETURN ? pSp[-1] : oSScriptVar();
                const oSFrame oFrame = m_vFrames.back();
                m_vFrames.pop_back();
                m_vStack[oFrame.m_uBase - 2] = oResult;
                m_uTop = oFrame.m_uBase - 1;
                m_uPc = oFrame.m_uReturnPc;
                // Finishing the last frame is reported with the same state as being killed; Run
                // ends the thread on either.
                if (m_vFrames.empty())
                {
                    m_eState = oEScriptThreadState::Killed;
                    return;
                }
                goto NextFrame;
            }
            oSCRIPT_CASE(oSOP_NEW_TABLE)
            {
                *pSp++ = ScriptTable(rVm.AllocTable());
                // The new table was pushed first and the macro writes the top back, so the table
                // is a root by the time room is made.
                oSCRIPT_MEMORY();
                oSCRIPT_NEXT();
            }
            // Sets up a walk in three neighbouring locals: the table, the cursor's index and its
            // last sequence number. Keeping the table in a local roots it for the whole loop, even
            // if the script drops its own reference.
            oSCRIPT_CASE(oSOP_FOR_START)
            {
                const oSScriptVar oTable = *--pSp;
                if (!oTable.IsTable())
                    oSCRIPT_RAISE("foreach needs a table, not a %s", rVm.GetTypeName(oTable.m_uType));
                pBp[uArg] = oTable;
                oSScriptVar oWalk;
                // Only the type word is set, which keeps the cursor slots from being taken for an
                // ordinary script value. The next instruction rewrites just their raw part, so
                // this type lasts for the whole loop.
                oWalk.m_uTypeWord = oSCRIPT_ITERATOR;
                pBp[uArg + 1] = oWalk;
                pBp[uArg + 2] = oWalk;
                oSCRIPT_NEXT();
            }
            oSCRIPT_CASE(oSOP_FOR_NEXT)
            {
                // Three words follow the instruction: the local for the key, the local for the
                // value and the position to go to when the walk ends. The table was type-checked
                // by oSOP_FOR_START with the same operand, so it is cast here without a test.
                const std::uint32_t uKey = pCode[uPc];
                const std::uint32_t uValue = pCode[uPc + 1];
                const std::uint32_t uEnd = pCode[uPc + 2];
                uPc += 3;
                // Four words have been read, the instruction and its three operands. If the
                // checkpoint runs with uPc at 14, the restart is at 10. The cursor has not been
                // advanced yet, so no entry is skipped.
                oSCRIPT_STEP(4);
                const oCScriptTable* pTable = static_cast<const oCScriptTable*>(pBp[uArg].m_pObject);
                oSScriptTableCursor oCursor;
                oCursor.m_uIndex = static_cast<std::uint32_t>(pBp[uArg + 1].m_uRaw);
                oCursor.m_uLastSequence = pBp[uArg + 2].m_uRaw;
                oSScriptVar oKey, oEntryValue;
                if (!pTable->Next(oCursor, oKey, oEntryValue))
                {
                    uPc = uEnd;
                    oSCRIPT_NEXT();
                }
                pBp[uArg + 1].m_uRaw = oCursor.m_uIndex;
                pBp[uArg + 2].m_uRaw = oCursor.m_uLastSequence;
                // A loop that asks only for values marks the key with oSCRIPT_NO_LOCAL, and the
                // key is then dropped.
                if (uKey != oSCRIPT_NO_LOCAL)
                    pBp[uKey] = oKey;
                pBp[uValue] = oEntryValue;
                oSCRIPT_NEXT();
            }
            oSCRIPT_DEFAULT oSCRIPT_RAISE("bad instruction %u", static_cast<unsigned>(uIns & 0xFFu));
            }
        }
    // Reached by goto only: the inner loop has no normal end. Locals are reloaded from the
    // members, which must be current by now.
    NextFrame:;
    }

Unwind:
    // Every path here has raised its error already, while the frames were still there to give the
    // line. Dropping frames and values releases their objects for the collector, and Run then ends
    // the thread.
    m_eState = oEScriptThreadState::Exception;
    m_vFrames.clear();
    m_uTop = 0;
    return;
Killed:
    // Same cleanup as for an error, but nothing is logged.
    m_eState = oEScriptThreadState::Killed;
    m_vFrames.clear();
    m_uTop = 0;
    return;

#undef oSCRIPT_SYNC
#undef oSCRIPT_CASE
#undef oSCRIPT_DEFAULT
#undef oSCRIPT_DISPATCH
#undef oSCRIPT_NEXT
#undef oSCRIPT_RELOAD
#undef oSCRIPT_RAISE
#undef oSCRIPT_STEP
#undef oSCRIPT_MEMORY
#undef oSCRIPT_CHARGE_KEY
#undef oSCRIPT_AFTER_CALLOUT
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC pop_options
#endif
