#include "Engine/Script/oCScriptContext.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oWholeFile.h"
#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oSLogLevel.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCTypedPtr.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Engine/Script/oScriptBridge.h"
#include "Engine/Script/oScriptLibraries.h"
#include "Platform/Script/oScriptKit.h"

#include <cstdio>
#include <string>
#include <vector>

oMETA_CLASS_DEFINE_CONCRETE(oCScriptContext, oCScriptContext::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCScriptContext::RegisterMembers(oCMetaClass*) {}

namespace
{
oCScriptVm* s_pScriptMachine = nullptr;
std::int32_t s_iScriptMachineReferences = 0;
// The machine's count of memory refusals when a context last looked: a run
// nested in another (a native calling a script) is stopped by its own
// context, and the outer one then does not take that refusal for its own.
std::uint32_t s_uScriptRefusalsSeen = 0;
// The machines a release let go of while they ran (a native of a run
// released the last reference): each is freed once its run ends, by the
// call of a context that ran it, or by the next acquire or release.
std::vector<oCScriptVm*> s_vRetiredScriptMachines;

// Frees the let-go machines of which nothing runs any more.
void FreeRetiredScriptMachines()
{
    for (std::size_t i = s_vRetiredScriptMachines.size(); i-- > 0;)
    {
        oCScriptVm* pVm = s_vRetiredScriptMachines[i];
        if (pVm->IsRunning())
            continue;
        s_vRetiredScriptMachines.erase(s_vRetiredScriptMachines.begin() + static_cast<std::ptrdiff_t>(i));
        (void)pVm->Reset(); // nothing of it runs: it resets
        delete pVm;
    }
}

// Writes the machine's log entries to the engine log at Warn and empties
// the log; whether there were any.
bool WriteScriptLog(oCScriptVm& a_rVm)
{
    if (a_rVm.GetLogCount() == 0)
        return false;
    const oSStringRef sLabel = oSLogLevel::GetLabel(oSLogLevel::Warn);
    for (std::uint32_t i = 0; i < a_rVm.GetLogCount(); ++i)
    {
        std::string sLine(sLabel.GetText(), sLabel.Length());
        sLine += "Script: ";
        sLine += a_rVm.GetLogEntry(i);
        // Entries end with "\r\n"; the engine log's lines end with "\n".
        if (sLine.size() >= 2 && sLine[sLine.size() - 2] == '\r')
            sLine.erase(sLine.size() - 2, 1);
        oConsolePrint(sLine.c_str());
    }
    a_rVm.ClearLog();
    return true;
}

// Collection off for the length of a write: the key and the value are held
// by nothing until the table holds them.
struct oSScriptNoCollection
{
    explicit oSScriptNoCollection(oCScriptVm& a_rVm) : m_rVm(a_rVm), m_bWas(a_rVm.IsCollectionEnabled())
    {
        a_rVm.SetCollectionEnabled(false);
    }
    ~oSScriptNoCollection() { m_rVm.SetCollectionEnabled(m_bWas); }
    oCScriptVm& m_rVm;
    bool m_bWas;
};
} // namespace

oCScriptVm* oCScriptContext::GetMachine() { return s_pScriptMachine; }
std::int32_t oCScriptContext::GetMachineReferences() { return s_iScriptMachineReferences; }

oCScriptContext::oCScriptContext(const oCScriptContext& a_rOther) : oISerializable(a_rOther) {}

oCScriptContext& oCScriptContext::operator=(const oCScriptContext& a_rOther)
{
    // The copy holds no reference and no table of its own: what this context
    // held is given back, so no reference is released twice or leaked.
    if (this != &a_rOther)
    {
        oISerializable::operator=(a_rOther);
        ReleaseMachine();
        m_bFailed = false;
        m_vMissingReport.Clear();
    }
    return *this;
}

oCScriptContext::~oCScriptContext() { ReleaseMachine(); }

void oCScriptContext::AcquireMachine()
{
    FreeRetiredScriptMachines();
    if (m_bAcquired)
        return;
    if (s_iScriptMachineReferences > 0 && s_pScriptMachine)
    {
        ++s_iScriptMachineReferences;
        m_bAcquired = true;
        return;
    }
    s_pScriptMachine = new oCScriptVm();
    s_uScriptRefusalsSeen = 0;
    oInstallScriptBridge(*s_pScriptMachine);
    oInstallScriptLibraries(*s_pScriptMachine);
    s_iScriptMachineReferences = 1;
    m_bAcquired = true;
}

void oCScriptContext::ReleaseMachine()
{
    if (!m_bAcquired)
        return;
    m_bAcquired = false;
    oCScriptVm* pVm = s_pScriptMachine;
    if (pVm && m_uThread != 0)
        pVm->KillThread(m_uThread);
    m_uThread = 0;
    SetTable(nullptr);
    if (--s_iScriptMachineReferences > 0)
        return;
    s_iScriptMachineReferences = 0;
    s_pScriptMachine = nullptr;
    if (!pVm)
        return;
    oUninstallScriptBridge(*pVm);
    // A native of the machine's run released it: the run still stands on
    // the machine, which is freed when that run ends.
    if (!pVm->Reset())
    {
        s_vRetiredScriptMachines.push_back(pVm);
        return;
    }
    delete pVm;
    FreeRetiredScriptMachines();
}

void oCScriptContext::SetTable(oCScriptTable* a_pTable)
{
    if (m_pTable == a_pTable)
        return;
    if (m_pTable && s_pScriptMachine)
        s_pScriptMachine->ReleaseRoot(m_pTable);
    m_pTable = a_pTable;
    if (m_pTable && s_pScriptMachine)
        s_pScriptMachine->AddRoot(m_pTable);
}

bool oCScriptContext::LoadFromFile(const oCString& a_rsPath)
{
    m_bFailed = false;
    if (!oFileExists(oSStringRef(a_rsPath.GetText())))
        return false;
    oCString sText;
    if (!oReadFileText(a_rsPath.GetText(), sText))
        return false;
    return LoadFromText(sText, a_rsPath);
}

bool oCScriptContext::LoadFromText(const oCString& a_rsText, const oCString& a_rsPath)
{
    m_bFailed = false;
    if (a_rsText.Length() == 0)
        return true;
    const char* pPath = a_rsPath.GetText();
    const char* pName = pPath;
    for (const char* p = pPath; *p; ++p)
        if (*p == '\\')
            pName = p + 1;
    return Compile(a_rsText, oCString(pName));
}

bool oCScriptContext::Compile(const oCString& a_rsSource, const oCString& a_rsFileName)
{
    m_bFailed = false;
    oCScriptVm* pVm = s_pScriptMachine;
    if (!m_bAcquired || !pVm)
        return false;
    // The old table goes (the machine collects it once nothing holds it).
    if (m_uThread != 0)
        pVm->KillThread(m_uThread);
    m_uThread = 0;
    SetTable(nullptr);
    SetTable(pVm->AllocTable());
    m_sFileName = a_rsFileName;
    std::uint32_t uThread = 0;
    const std::uint32_t uRefusals = pVm->GetMemoryRefusalCount();
    oCScriptTable* pTable = m_pTable;
    oCLifeGuard oAlive(m_oLife);
    const int iErrors =
        pVm->Execute(std::string_view(a_rsSource.GetText(), a_rsSource.Length()), a_rsFileName.GetText(),
                     oSScriptVar::Table(pTable), true, &uThread);
    if (!oAlive.IsAlive() || pVm != s_pScriptMachine || !m_bAcquired || m_pTable != pTable)
    {
        // A native of the top level destroyed the context, released the
        // machine (this context's reference, or the last one) or compiled
        // the context again: the thread and the table went, and this
        // compile did not take.
        if (uThread != 0)
            pVm->KillThread(uThread); // a let-go machine is freed below
        // What the rest of the run logged is said all the same (a let-go
        // machine's log goes with it).
        if (WriteScriptLog(*pVm) && oAlive.IsAlive())
            m_bFailed = true;
        FreeRetiredScriptMachines();
        return false;
    }
    m_uThread = uThread;
    StopWhenRefused(uRefusals);
    // Said here, run-time errors of the top level too: left in the log,
    // they would fail the next context that drains it.
    DrainLog();
    return iErrors == 0;
}

oCScriptContext::oECall oCScriptContext::CallFunction(const char* a_pName, bool a_bReportMissing)
{
    oCScriptVm* pVm = s_pScriptMachine;
    if (!m_pTable || !pVm || !a_pName)
        return oECall::NotFound;
    const oSScriptVar oFunction = m_pTable->Get(oSScriptVar::String(pVm->AllocPermanentString(a_pName)));
    oECall eCall = oECall::NotFound;
    if (oFunction.IsFunction())
    {
        eCall = oECall::Ran;
        std::uint32_t uId = 0;
        const std::uint32_t uRefusals = pVm->GetMemoryRefusalCount();
        oCLifeGuard oAlive(m_oLife);
        oCScriptVmThread* pThread = pVm->CreateThread(&uId);
        pThread->Push(oSScriptVar::Table(m_pTable));
        pThread->Push(oFunction);
        const oEScriptThreadState eState = pThread->PushFrame(0);
        if (eState == oEScriptThreadState::Killed)
            pThread->SetKilled();
        else if (eState == oEScriptThreadState::Running)
            pThread->Run();
        // A thread that suspended would wait for ever: nothing resumes it.
        pVm->KillThread(uId);
        if (!oAlive.IsAlive() || pVm != s_pScriptMachine)
        {
            // A native of the call destroyed the context or released the
            // machine: a let-go machine goes now that its outermost run
            // ended, and nothing of either is read again.
            const bool bGone = !oAlive.IsAlive();
            // What the rest of the run logged is said all the same (a
            // let-go machine's log goes with it); a context that stands is
            // failed by it.
            if (WriteScriptLog(*pVm) && !bGone)
                m_bFailed = true;
            FreeRetiredScriptMachines();
            return bGone ? oECall::Gone : oECall::Ran;
        }
        StopWhenRefused(uRefusals);
    }
    else if (a_bReportMissing)
    {
        m_vMissingReport.Clear();
        oSScriptTableCursor oCursor;
        oSScriptVar oKey, oValue;
        while (m_pTable->Next(oCursor, oKey, oValue))
            if (oValue.IsFunction() && oKey.IsString())
                m_vMissingReport.Add(oCString(oKey.ToText()));
    }
    DrainLog();
    return eCall;
}

void oCScriptContext::StopWhenRefused(std::uint32_t a_uRefusalsBefore)
{
    oCScriptVm* pVm = s_pScriptMachine;
    if (!pVm)
        return;
    const std::uint32_t uNow = pVm->GetMemoryRefusalCount();
    const bool bRefused = uNow != a_uRefusalsBefore && uNow != s_uScriptRefusalsSeen;
    s_uScriptRefusalsSeen = uNow;
    if (!bRefused)
        return;
    // The script keeps the memory it reaches through its table: it goes, so
    // that the other scripts of the machine run on.
    DrainLog();
    m_bFailed = true;
    if (m_uThread != 0)
        pVm->KillThread(m_uThread);
    m_uThread = 0;
    SetTable(nullptr);
    const oSStringRef sLabel = oSLogLevel::GetLabel(oSLogLevel::Warn);
    std::string sLine(sLabel.GetText(), sLabel.Length());
    sLine += "Script: ";
    sLine += m_sFileName.GetText();
    sLine += ": stopped: it holds more than the memory cap of the script machine\n";
    oConsolePrint(sLine.c_str());
}

void oCScriptContext::Write(const char* a_pName, const oSScriptVar& a_rValue)
{
    oCScriptVm* pVm = s_pScriptMachine;
    if (!m_pTable || !pVm || !a_pName)
        return;
    m_pTable->Set(oSScriptVar::String(pVm->AllocString(a_pName)), a_rValue);
}

void oCScriptContext::SetInt(const char* a_pName, std::int32_t a_iValue) { Write(a_pName, oSScriptVar::Int(a_iValue)); }

void oCScriptContext::SetFloat(const char* a_pName, float a_fValue) { Write(a_pName, oSScriptVar::Float(a_fValue)); }

void oCScriptContext::SetString(const char* a_pName, const char* a_pText)
{
    if (!m_pTable || !s_pScriptMachine)
        return;
    oSScriptNoCollection oOff(*s_pScriptMachine);
    Write(a_pName, oSScriptVar::String(s_pScriptMachine->AllocString(a_pText ? a_pText : "")));
}

void oCScriptContext::SetObject(const char* a_pName, const oCTypedPtr& a_rObject)
{
    if (!m_pTable || !s_pScriptMachine)
        return;
    oSScriptNoCollection oOff(*s_pScriptMachine);
    Write(a_pName, oScriptObjectValue(*s_pScriptMachine, a_rObject.m_pObject, a_rObject.m_pMetaClass));
}

void oCScriptContext::SetNoObject(const char* a_pName, oIMetaClass* a_pClass)
{
    if (!m_pTable || !s_pScriptMachine)
        return;
    oSScriptNoCollection oOff(*s_pScriptMachine);
    Write(a_pName, oScriptNoObjectValue(*s_pScriptMachine, a_pClass));
}

void oCScriptContext::CollectValues(oCTVector<oSScriptNamedValue>& a_rvValues) const
{
    if (!m_pTable)
        return;
    oSScriptTableCursor oCursor;
    oSScriptVar oKey, oValue;
    while (m_pTable->Next(oCursor, oKey, oValue))
    {
        if (!oKey.IsString() || !(oValue.IsInt() || oValue.IsFloat() || oValue.IsString()))
            continue;
        oSScriptNamedValue& rNamed = *a_rvValues.InsertDefault(a_rvValues.Count(), 1);
        rNamed.m_sName = oCString(oKey.ToText());
        if (oValue.IsInt())
            rNamed.m_oValue.SetCopyOf(static_cast<int>(oValue.m_iInt));
        else if (oValue.IsFloat())
            rNamed.m_oValue.SetCopyOf(oValue.m_fFloat);
        else
            rNamed.m_oValue.SetCopyOf(oCString(oValue.ToText()));
    }
}

void oCScriptContext::DrainLog()
{
    if (s_pScriptMachine && WriteScriptLog(*s_pScriptMachine))
        m_bFailed = true;
}
