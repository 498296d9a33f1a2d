#pragma once

#include "Platform/Script/oScriptObjects.h"
#include "Platform/Script/oSScriptVar.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class oCScriptVmThread;

// What a step of the budget buys outside the instructions (oSScriptLimits).
constexpr std::uint32_t oSCRIPT_STEP_BYTES = 64;
constexpr std::uint32_t oSCRIPT_STEP_ENTRIES = 8;

// The least garbage a run makes before it collects by itself.
constexpr std::size_t oSCRIPT_COLLECT_MIN_BYTES = std::size_t(1) << 20;

// The bounds a machine holds scripts to. Scripts are outside data: each bound
// that a script reaches ends what it was doing with a log entry (a compile
// error, or a run time error that ends the thread), never a crash or a hang.
struct oSScriptLimits
{
    // Steps one Run (or one Execute) may take, the runs that natives start
    // inside it included; a step is a jump (taken or not), a call, or one
    // turn of a foreach loop, so every loop and every recursion spends steps.
    // Work done for the run outside its instructions spends steps too, so
    // that the budget bounds time: the bytes the machine allocates (strings,
    // joins, tables and their growth, stacks) a step per oSCRIPT_STEP_BYTES;
    // a collection a step per object it visits and per oSCRIPT_STEP_ENTRIES
    // table entries it reads; a comparison of two strings, or a table key
    // that is a long string, a step per oSCRIPT_STEP_BYTES bytes; and what a
    // native says its work costs (oCScriptVm::Charge: the engine's libraries
    // charge the same rates for the bytes and entries they read). The run
    // stops at its next step once the budget is spent, so each native call
    // ends first: no native may do work out of proportion to the data it
    // was given (the string and table limits bound that data).
    std::uint32_t m_uStepBudget = 50'000'000;
    // Milliseconds one Run may last (its nested runs included), checked at
    // least every few thousand steps; 0 for no bound in time.
    std::uint32_t m_uTimeBudgetMs = 0;
    // Script frames a thread may hold at once.
    std::uint32_t m_uCallDepth = 1000;
    // Runs of threads inside natives called by other runs (C stack depth).
    std::uint32_t m_uRunNesting = 32;
    // Nesting of the compiler: brackets, blocks and statements inside one
    // another, and the depth of an expression's tree counted by nesting, not
    // by the length of a chain: a + b + ... and a chain of else-if arms nest
    // one deep whatever their length, (a + (b + ...)) one per bracket.
    std::uint32_t m_uNesting = 200;
    // Bytes of one string made by a script (joins), entries of one table.
    std::uint32_t m_uStringBytes = 1u << 20;
    std::uint32_t m_uTableEntries = 1u << 20;
    // Bytes of all the machine's objects and thread stacks, checked whenever
    // a script makes a string or a table or grows one, or a native it called
    // returns. The cap counts what is live: a run that reaches it collects
    // first and is refused only when what it reaches still passes it.
    std::size_t m_uMemoryBytes = std::size_t(256) << 20;
    // Log entries kept; one more says that later entries were dropped.
    std::uint32_t m_uLogEntries = 1000;
};

// Callbacks a type may set for operators. The operands come in a_pOperands
// and the result goes to a_pOperands[0]; answer 0, or -1 for a script
// exception. Binary operators get {left, right}; Neg, Not and BitInv get
// {operand}; GetDot gets {object, key string} and answers null when it has
// no such member (the type's method table is then asked); SetDot gets
// {object, value, key string}; GetInd gets {object, index}; SetInd gets
// {object, index, value}. The operators of int and float with each other
// are fixed and never call out.
enum class oEScriptOperator : std::uint8_t
{
    GetDot,
    SetDot,
    GetInd,
    SetInd,
    Add,
    Sub,
    Mul,
    Div,
    Rem,
    BitOr,
    BitXor,
    BitAnd,
    ShiftLeft,
    ShiftRight,
    BitInv,
    Lt,
    Gt,
    Lte,
    Gte,
    Eq,
    Neq,
    Neg,
    Not,
    Count,
};
using oScriptOperatorFn = int (*)(oCScriptVmThread* a_pThread, oSScriptVar* a_pOperands);

// A script machine: its objects, types, globals, threads and log. The
// language it runs is described in oScriptKit.h. One thread of the program
// at a time; nothing is locked.
//
// Collection: objects are freed by CollectGarbage (which the script function
// "sysCollectGarbage" calls), by Reset and by the destructor, and by the
// collections a run makes by itself: when the memory used has grown, since
// the last collection, past twice what that collection kept (and by at
// least oSCRIPT_COLLECT_MIN_BYTES), the run collects at its next jump, call
// or foreach turn; and an allocation that passes the memory cap collects
// before it is refused. A run collects by itself only while no native is in
// progress (a native may hold objects that no root reaches yet), so the
// engine need never collect from frame to frame.
// A collection keeps what is reachable from the roots: the globals, the
// types' method tables, the permanent strings, every live thread's stack,
// and every object the engine has rooted with AddRoot. An object the engine
// holds and has not rooted (or has released) may be freed by the next
// collection: the engine roots the tables it keeps between calls.
class oCScriptVm
{
public:
    explicit oCScriptVm(const oSScriptLimits& a_rLimits = oSScriptLimits());
    ~oCScriptVm();
    oCScriptVm(const oCScriptVm&) = delete;
    oCScriptVm& operator=(const oCScriptVm&) = delete;

    // Frees every object, thread, user type and root and empties the log;
    // the machine is then as newly made (its machine library installed).
    // Not while a thread of the machine runs (answers false then).
    bool Reset();

    const oSScriptLimits& GetLimits() const { return m_oLimits; }
    void SetLimits(const oSScriptLimits& a_rLimits) { m_oLimits = a_rLimits; }

    // Types. A user type takes the next identifier after the last type made;
    // a name already used answers the existing type. Type identifiers are
    // the oSCRIPT_ built-ins and these.
    std::uint32_t CreateUserType(const char* a_pName);
    std::uint32_t FindType(const char* a_pName) const; // oSCRIPT_NULL when none has the name
    std::uint32_t GetTypeCount() const { return static_cast<std::uint32_t>(m_vTypes.size()); }
    const char* GetTypeName(std::uint32_t a_uType) const; // "" for an unknown type
    void SetTypeUserData(std::uint32_t a_uType, void* a_pUserData);
    void* GetTypeUserData(std::uint32_t a_uType) const;
    // The table of a type's methods: a.Name(...) on a value of the type that
    // is not a table finds Name here. Null for an unknown type.
    oCScriptTable* GetTypeMethods(std::uint32_t a_uType) const;
    void SetTypeOperator(std::uint32_t a_uType, oEScriptOperator a_eOperator, oScriptOperatorFn a_pFunction);
    oScriptOperatorFn GetTypeOperator(std::uint32_t a_uType, oEScriptOperator a_eOperator) const;

    // Registers native functions into the globals, or into a type's method
    // table (false for an unknown type). An entry with a null name ends the
    // list early; a_uCount bounds it.
    void RegisterFunctions(const oSScriptNativeEntry* a_pEntries, std::uint32_t a_uCount);
    bool RegisterTypeFunctions(std::uint32_t a_uType, const oSScriptNativeEntry* a_pEntries, std::uint32_t a_uCount);

    // Objects. AllocString gives one object per short text (see
    // oCScriptString); AdoptString makes a new string from the text it takes
    // over. A permanent string is never collected (keys the engine uses again
    // and again) and is one object per text at any length; a string once made
    // permanent stays so. Strings of equal text are equal values and one key
    // however they were made.
    oCScriptString* AllocString(std::string_view a_sText);
    // The same, taking the text over.
    oCScriptString* AdoptString(std::string&& a_rsText);
    oCScriptString* AllocPermanentString(std::string_view a_sText);
    oCScriptTable* AllocTable();
    oCScriptUserObject* AllocUserObject(void* a_pPointer, std::uint32_t a_uType);
    // A user object whose pointer points at its own copy of a_uBytes bytes
    // (at most oSCRIPT_USER_VALUE_BYTES; null for more, or for an unknown
    // type).
    oCScriptUserObject* AllocUserValue(std::uint32_t a_uType, const void* a_pBytes, std::uint32_t a_uBytes);
    // A user object (null pointer) holding a new table of its own; null for
    // an unknown type.
    oCScriptUserObject* AllocUserTable(std::uint32_t a_uType);
    oCScriptFunction* AllocNativeFunction(const char* a_pName, oScriptNativeFn a_pFunction, void* a_pUserData);
    oCScriptTable* GetGlobals() const { return m_pGlobals; }

    // Engine references: a rooted object (and all it reaches) survives
    // collections until each AddRoot has been matched by a ReleaseRoot.
    void AddRoot(oCScriptObject* a_pObject);
    void ReleaseRoot(oCScriptObject* a_pObject);

    // Compiles a source text (a_pFile names it in messages) into a function
    // and makes a thread that calls it with the given `this`. With a_bNow the
    // thread runs at once until it ends or suspends; otherwise it is left
    // ready, and nothing runs it. Answers the number of compile errors (no
    // thread is made then) and sets *a_pThreadId to the thread's identifier
    // (0 when none). Errors go to the log.
    int Execute(std::string_view a_sSource, const char* a_pFile, const oSScriptVar& a_rThis, bool a_bNow,
                std::uint32_t* a_pThreadId);
    // Compiles only: the top-level function, or null after logging the error.
    oCScriptFunction* Compile(std::string_view a_sSource, const char* a_pFile);

    // Threads. A thread lives until it ends (finishes, is killed, or raises
    // an exception); a thread that suspends (yield, sleep) lives on until it
    // is killed or the machine resets; nothing resumes it. After a call that
    // ends a thread its pointer is gone: keep its identifier.
    oCScriptVmThread* CreateThread(std::uint32_t* a_pThreadId = nullptr);
    oCScriptVmThread* FindThread(std::uint32_t a_uThreadId) const;
    // Ends the thread (a running one ends at its next instruction). An
    // unknown identifier does nothing.
    void KillThread(std::uint32_t a_uThreadId);
    std::uint32_t GetThreadCount() const { return static_cast<std::uint32_t>(m_oThreads.size()); }

    // The log: entries in the order written, each ending with "\r\n".
    // Entries are read by index, so a walk may append while it walks.
    void Log(const char* a_pFormat, ...) __attribute__((format(printf, 2, 3)));
    std::uint32_t GetLogCount() const { return static_cast<std::uint32_t>(m_vLog.size()); }
    const char* GetLogEntry(std::uint32_t a_uIndex) const;
    // Empties the log (a reader that consumes what it read), so that the
    // entry limit counts from here again.
    void ClearLog()
    {
        m_vLog.clear();
        m_bLogFull = false;
    }

    // Frees every object no root reaches. Does nothing while collection is
    // switched off.
    void CollectGarbage();
    void SetCollectionEnabled(bool a_bEnabled) { m_bCollectionEnabled = a_bEnabled; }
    bool IsCollectionEnabled() const { return m_bCollectionEnabled; }
    std::uint32_t GetObjectCount() const { return m_uObjectCount; }
    std::size_t GetMemoryUsed() const { return m_uMemoryUsed; }
    // What the last collection kept (live then); before any collection, all
    // the memory in use.
    std::size_t GetMemoryKept() const { return m_uCollections != 0 ? m_uMemoryKept : m_uMemoryUsed; }
    // Collections made so far (asked for or made by runs).
    std::uint32_t GetCollectionCount() const { return m_uCollections; }
    // Runs ended by the memory cap so far: what they reached passed it even
    // after a collection. The engine reads it to stop the script that holds
    // too much, not every script of the machine.
    std::uint32_t GetMemoryRefusalCount() const { return m_uMemoryRefusals; }
    // Whether a run or a native of the machine is in progress.
    bool IsRunning() const { return m_uRunDepth != 0; }
    // Counts work done by a native against the step budget of the run in
    // progress (nothing outside a run): once the budget is spent, the run
    // stops at its next step.
    void Charge(std::uint64_t a_uSteps)
    {
        if (m_uActiveRuns == 0)
            return;
        if (a_uSteps <= m_uStepsLeft)
        {
            m_uStepsLeft -= static_cast<std::uint32_t>(a_uSteps);
            return;
        }
        ChargeBanked(a_uSteps);
    }
    void ChargeBytes(std::size_t a_uBytes) { Charge(a_uBytes / oSCRIPT_STEP_BYTES); }

private:
    friend class oCScriptTable;
    friend class oCScriptVmThread;
    friend class oCScriptCompiler;

    struct oSType
    {
        std::string m_sName;
        void* m_pUserData = nullptr;
        oCScriptTable* m_pMethods = nullptr;
        oScriptOperatorFn m_aOperators[static_cast<int>(oEScriptOperator::Count)] = {};
    };

    void Install();
    void FreeAll();
    void Link(oCScriptObject* a_pObject, std::size_t a_uBytes);
    oCScriptString* Intern(oCScriptString* a_pString);
    void FreeObject(oCScriptObject* a_pObject);
    oCScriptFunction* AllocScriptFunction();
    void AccountFunction(oCScriptFunction* a_pFunction);
    void ChargeBanked(std::uint64_t a_uSteps);
    void AddMemory(std::size_t a_uBytes)
    {
        ChargeBytes(a_uBytes);
        m_uMemoryUsed += a_uBytes;
        if (m_uMemoryUsed >= m_uCollectAt)
            WantCollection();
    }
    // Asks the run in progress (or the next one) to collect at its next step.
    void WantCollection();
    // At a point of a run where every value it holds is on a thread's stack:
    // collects when no native is in progress; true when under the cap.
    bool MakeRoom();
    void SubMemory(std::size_t a_uBytes) { m_uMemoryUsed -= a_uBytes < m_uMemoryUsed ? a_uBytes : m_uMemoryUsed; }
    bool OverMemory() const { return m_uMemoryUsed > m_oLimits.m_uMemoryBytes; }
    void EndThread(oCScriptVmThread* a_pThread);
    static std::size_t ObjectBytes(const oCScriptObject* a_pObject);

    oSScriptLimits m_oLimits;
    oCScriptObject* m_pObjects = nullptr;
    std::uint32_t m_uObjectCount = 0;
    std::size_t m_uMemoryUsed = 0;
    std::unordered_map<std::string_view, oCScriptString*> m_oStrings; // the interned strings
    // The objects a collection keeps whatever reaches them: rooted ones (each
    // once, while its count is above 0) and permanent strings.
    std::vector<oCScriptObject*> m_vRooted;
    std::vector<oCScriptObject*> m_vPermanent;
    std::vector<oSType> m_vTypes;
    oCScriptTable* m_pGlobals = nullptr;
    std::unordered_map<std::uint32_t, std::unique_ptr<oCScriptVmThread>> m_oThreads;
    // An ended thread's stack storage, empty, for the next thread made (a
    // call from the engine makes and ends one each time); only a small one
    // is kept, as its memory no longer counts against the cap.
    std::vector<oSScriptVar> m_vSpareStack;
    // An ended thread's entry of m_oThreads, its thread freed, for the next
    // thread made.
    decltype(m_oThreads)::node_type m_oSpareThreadEntry;
    std::uint32_t m_uNextThreadId = 1;
    std::uint32_t m_uRunDepth = 0;  // runs and native calls in progress, one inside another
    std::uint32_t m_uActiveRuns = 0; // runs of script code in progress
    // The outermost run's step budget: the steps before the next checkpoint
    // (the interpreter's counter) and the rest (oCScriptVmThread::Checkpoint).
    std::uint32_t m_uStepsLeft = 0;
    std::uint32_t m_uStepsBanked = 0;
    std::int64_t m_iDeadlineUs = 0; // of the outermost run's time budget, on a steady clock
    std::size_t m_uCollectAt = oSCRIPT_COLLECT_MIN_BYTES; // memory used that asks for a collection
    bool m_bCollectWanted = false;
    std::uint32_t m_uCollections = 0;
    std::size_t m_uMemoryKept = 0;
    std::uint32_t m_uMemoryRefusals = 0;
    std::vector<std::string> m_vLog;
    bool m_bLogFull = false;
    bool m_bCollectionEnabled = true;
};
