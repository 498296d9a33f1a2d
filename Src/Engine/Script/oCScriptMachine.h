#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Text/oCTString.h"
#include "Engine/Script/oSScriptValue.h"

class oIMetaCall;
class oIMetaClass;
class oIMetaMethod;
class oIMetaType;

// The scripting kit's side of the reflected classes, in its least form: the
// script types made from published classes, the calls of their methods and
// the error log. It has no interpreter: callers hand over script values.

// A method as a script type lists it: its display text (the name without
// its script or editor prefix) and the method.
struct oSScriptMethodEntry
{
    oCString m_sName;
    oIMetaMethod* m_pMethod = nullptr;
};

// A published class as scripts see it.
struct oSScriptType
{
    oCString m_sName;
    oIMetaClass* m_pClass = nullptr;
    // The class's own methods, then each base's, in registration order; a
    // display text already listed is not entered again, so a class's own
    // method hides a base's of the same text.
    oCTVector<oSScriptMethodEntry> m_vMethods;

    const oSScriptMethodEntry* FindMethod(const oSStringRef& a_rName) const;
};

class oCScriptMachine
{
public:
    oCScriptMachine() = default;
    oCScriptMachine(const oCScriptMachine&) = delete;
    oCScriptMachine& operator=(const oCScriptMachine&) = delete;

    // Creates a script type for every registered class whose flags carry
    // ScriptExposed and records its index in the meta class (user data
    // ScriptTypeIndex; a class exported again keeps one record, updated). A
    // type lists every ScriptExposed method of the class and its bases whose
    // argument types all convert (oIsScriptConvertible). Types made by an
    // earlier export are replaced.
    void ExportClasses();

    std::uint32_t GetTypeCount() const { return m_vTypes.Count(); }
    const oSScriptType& GetType(std::uint32_t a_uIndex) const { return m_vTypes[a_uIndex]; }
    // The type of a class of this machine's last export (its record), or null.
    const oSScriptType* FindTypeOf(oIMetaClass* a_pClass) const;

    void LogError(const oCString& a_rsMessage) { m_vErrors.Add(a_rsMessage); }
    const oCTVector<oCString>& GetErrors() const { return m_vErrors; }
    void ClearErrors() { m_vErrors.Clear(); }

private:
    oCTVector<oSScriptType> m_vTypes;
    oCTVector<oCString> m_vErrors;
};

// One script thread: the values a call pushed and whether it is in
// exception (a failed call raises one).
class oCScriptThread
{
public:
    explicit oCScriptThread(oCScriptMachine& a_rMachine) : m_rMachine(a_rMachine) {}

    oCScriptMachine& GetMachine() const { return m_rMachine; }
    // Logs the message to the machine and puts the thread in exception.
    void Raise(const oCString& a_rsMessage);
    bool HasException() const { return m_bException; }
    void ClearException() { m_bException = false; }

    void Push(const oSScriptValue& a_rValue) { m_vStack.Add(a_rValue); }
    oCTVector<oSScriptValue>& GetStack() { return m_vStack; }

private:
    oCScriptMachine& m_rMachine;
    oCTVector<oSScriptValue> m_vStack;
    bool m_bException = false;
};

// Whether scripts can pass a value of the type: the null class, "oUInt",
// "oInt", "oBool", "oSz", "oFloat", "oCTypedPtr" and the class with id
// 1882833; pointer, plain and reference types whose target converts; a
// vector of such pointers; any type that carries ScriptExposed itself.
bool oIsScriptConvertible(oIMetaType* a_pType);

// Calls a method (with a_pThis) or a function (without) from a script.
// Fewer values than the call declares fail with "expecting %d param(s)";
// each declared argument is converted from its script value, a failure
// failing with "can't cast param %d from %s to %s" (index from 0, script
// type, meta type name); extra values are ignored. The result, when there
// is one, is pushed on the thread: an object result whose target is not a
// class fails with "Return type %s is not a class", one whose class has no
// script type with "Return type %s is not existing in script". A failed call
// raises the error on the thread and answers false; one that fails before
// the call has not run it.
bool oScriptCallMetaMethod(oCScriptThread& a_rThread, oIMetaCall* a_pCall, void* a_pThis,
                           const oSScriptValue* a_pValues, std::uint32_t a_uValueCount);
