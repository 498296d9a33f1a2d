#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oCVariant.h"

#include <cstdint>

class oCScriptTable;
class oCScriptVm;
class oCTypedPtr;

// A named value of a script's table, as CollectValues gives it.
struct oSScriptNamedValue
{
    oCString m_sName;
    oCVariant m_oValue;
};

// One script: the table its source filled when it ran, on the one script
// machine every context of the process shares.
//
// The machine. The first context that acquires it creates it (the bridge's
// script types first, so the reflected classes take the first user types,
// then the kit's libraries, oScriptLibraries.h); the last release resets and
// deletes it. Main thread only; nothing is locked.
//
// Life of a context: it starts unacquired without a table. AcquireMachine
// makes it acquired; a successful Compile (or LoadFromFile) gives it a table
// (rooted on the machine while the context holds it) and the identifier of
// the thread that ran the top level; ReleaseMachine ends that thread when it
// still lives, drops the table and returns the context to unacquired. A
// context destroyed while acquired releases the machine. A copy starts
// unacquired without a table (it holds no reference of its own).
//
// Errors. Scripts log to the machine's log. DrainLog reads the entries
// logged since the last drain, writes each to the engine log at Warn, marks
// this context failed and empties the log: only the context whose compile
// or call logged an entry is failed, not every context that drains after
// it. Compile and CallFunction drain when they end. A compile or call
// whose native destroyed the context or let the machine go writes the log of
// the machine it ran on all the same (a let-go machine's log would go with
// it), and fails the context only when it stands.
//
// Calls run at once on a new thread of the machine. A function that suspends
// (yield, sleep) is ended when the call returns: nothing would resume it.
// A native that a compile or a call runs may release the machine (this
// context's reference or another's), acquire it, compile this context again
// or destroy it: the machine whose run it is stays until that run ends and
// is freed then, and the compile or call touches nothing of what went (a
// compile whose table or machine went answers false; a call whose context
// was destroyed answers Gone, and the caller touches nothing of it then).
// What is left of a run on a let-go machine finds no engine object: the
// bridge is the next machine's, so a method called there fails as a script
// error, and an object handed in reads as none.
//
// Memory. The machine collects its garbage by itself as scripts run; a
// compile or call whose script reaches more than the machine's memory cap
// even so stops that script alone: the context drops its table (what the
// script held goes with the next collection), is marked failed, and the
// engine log names its file at Warn. Other contexts run on.
class oCScriptContext : public oISerializable
{
    oMETA_CLASS_DECLARE(oCScriptContext);

public:
    static constexpr std::uint32_t ClassId = 5905;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCScriptContext() = default;
    oCScriptContext(const oCScriptContext& a_rOther);
    oCScriptContext& operator=(const oCScriptContext& a_rOther);
    ~oCScriptContext() override;

    // Takes a reference on the shared machine, creating it when there is
    // none. A context already acquired keeps its one reference.
    void AcquireMachine();
    // Gives the reference back (nothing when not acquired).
    void ReleaseMachine();

    // Reads the file whole and compiles it under its file name (the part of
    // the path after its last backslash, the whole path when it has none).
    // False, nothing compiled and the table unchanged, for a path that names
    // no file (missing, or a folder) or a file that cannot be read. An empty
    // file answers true and compiles nothing. Clears failed first.
    bool LoadFromFile(const oCString& a_rsPath);
    // LoadFromFile for a text read by other means (a text resource's): the
    // text is compiled under the file name of a_rsPath by the same rule, and
    // an empty text answers true and compiles nothing. Clears failed first.
    bool LoadFromText(const oCString& a_rsText, const oCString& a_rsPath);
    // Runs the source at once into a new table, which replaces the old one.
    // False on a compile error or when the context is not acquired. Clears
    // failed first; what the compile and the run of the top level logged is
    // drained (failed set), a run-time error of the top level answering
    // true all the same.
    bool Compile(const oCString& a_rsSource, const oCString& a_rsFileName);
    // What a call came to.
    enum class oECall : std::uint8_t
    {
        NotFound, // no table, no machine, or no function of that name in the table
        Ran,      // the function was found and run (the context still stands)
        Gone,     // a native of the run destroyed the context: touch nothing of it
    };
    // Calls the function the table holds under the name (only the table: a
    // global function of that name is not found), with the table as `this`;
    // its result is not used. Drains the log (see the class comment).
    [[nodiscard]] oECall CallFunction(const char* a_pName, bool a_bReportMissing = false);

    // Write the table's entry under the name; nothing without a table. An
    // object of no class with a script type is written as null.
    void SetInt(const char* a_pName, std::int32_t a_iValue);
    void SetFloat(const char* a_pName, float a_fValue);
    void SetString(const char* a_pName, const char* a_pText);
    void SetObject(const char* a_pName, const oCTypedPtr& a_rObject);
    // An object of the class's script type that refers to no object
    // (oScriptNoObjectValue); null for a class without a script type.
    void SetNoObject(const char* a_pName, oIMetaClass* a_pClass);

    // Appends the table's entries whose key is a string and whose value is an
    // int, a float or a string, in the table's order.
    void CollectValues(oCTVector<oSScriptNamedValue>& a_rvValues) const;

    // See the class comment.
    void DrainLog();

    bool IsAcquired() const { return m_bAcquired; }
    bool HasFailed() const { return m_bFailed; }
    oCScriptTable* GetTable() const { return m_pTable; }
    std::uint32_t GetTopLevelThread() const { return m_uThread; }
    // The names of the table's function entries gathered by the last
    // CallFunction that missed with its report flag set.
    const oCTVector<oCString>& GetMissingReport() const { return m_vMissingReport; }

    // The shared machine, null when no context holds it; how many contexts do.
    static oCScriptVm* GetMachine();
    static std::int32_t GetMachineReferences();

private:
    void SetTable(oCScriptTable* a_pTable);
    void Write(const char* a_pName, const struct oSScriptVar& a_rValue);
    // After a run of this context's script: when the memory cap refused it
    // (and not a run nested in it, which its own context stopped), stops it.
    void StopWhenRefused(std::uint32_t a_uRefusalsBefore);

    oCScriptTable* m_pTable = nullptr;
    oCString m_sFileName; // of the last compile, for the engine log
    std::uint32_t m_uThread = 0;
    bool m_bAcquired = false;
    bool m_bFailed = false;
    oCTVector<oCString> m_vMissingReport;
    oCLifeAnchor m_oLife; // a native of a run may destroy the context
};
