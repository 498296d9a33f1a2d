// Fuzzes the script interpreter with outside source: any bytes compile or
// are refused with one log entry, and what compiles runs under a step
// budget, a time budget and a memory cap, then every function it stored in `this` is
// called as the engine calls a level script's functions, garbage is
// collected and the machine reset. Nothing may crash or hang, and every log
// entry is a line ending "\r\n".
#include "Platform/Script/oScriptKit.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace
{
void ScriptFuzzCheckLog(const oCScriptVm& a_rVm)
{
    for (std::uint32_t i = 0; i < a_rVm.GetLogCount(); ++i)
    {
        const char* pEntry = a_rVm.GetLogEntry(i);
        const std::size_t uLength = std::strlen(pEntry);
        if (uLength < 2 || pEntry[uLength - 2] != '\r' || pEntry[uLength - 1] != '\n')
            std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    oSScriptLimits oLimits;
    // Room for collections (a run collects by itself past 1 MB of garbage,
    // and at the cap) and for loops whose natives and joins spend steps; the
    // time budget bounds what the steps would not.
    oLimits.m_uStepBudget = 2'000'000;
    oLimits.m_uTimeBudgetMs = 500;
    oLimits.m_uCallDepth = 200;
    oLimits.m_uNesting = 100;
    oLimits.m_uStringBytes = 64u << 10;
    oLimits.m_uTableEntries = 20000;
    oLimits.m_uMemoryBytes = 6u << 20;
    oLimits.m_uLogEntries = 100;
    oCScriptVm oVm(oLimits);
    oCScriptTable* pThis = oVm.AllocTable();
    oVm.AddRoot(pThis);
    const std::string_view sSource(reinterpret_cast<const char*>(a_pData), a_uSize);
    std::uint32_t uThread = 0;
    const int iErrors = oVm.Execute(sSource, "fuzz.gm", oSScriptVar::Table(pThis), true, &uThread);
    if (iErrors != 0 && (uThread != 0 || oVm.GetLogCount() != 1))
        std::abort();
    oVm.KillThread(uThread);

    // The functions the top level stored, called twice each with no arguments.
    std::vector<oSScriptVar> vFunctions;
    oSScriptTableCursor oCursor;
    oSScriptVar oKey, oValue;
    while (pThis->Next(oCursor, oKey, oValue) && vFunctions.size() < 8)
        if (oValue.IsFunction())
        {
            // The script may empty its table while a call runs: the
            // functions stay reachable only through these roots.
            oVm.AddRoot(oValue.m_pObject);
            vFunctions.push_back(oValue);
        }
    for (int iRound = 0; iRound < 2; ++iRound)
        for (const oSScriptVar& rFunction : vFunctions)
        {
            oCScriptVmThread* pThread = oVm.CreateThread();
            pThread->Push(oSScriptVar::Table(pThis));
            pThread->Push(rFunction);
            if (pThread->PushFrame(0) == oEScriptThreadState::Killed)
                pThread->SetKilled();
            else
                pThread->Run();
        }
    // Threads left suspended are killed, as a context's release does.
    while (oVm.GetThreadCount() > 0)
    {
        bool bKilled = false;
        for (std::uint32_t uId = 1; uId < 1000000 && !bKilled; ++uId)
            if (oVm.FindThread(uId))
            {
                oVm.KillThread(uId);
                bKilled = true;
            }
        if (!bKilled)
            std::abort();
    }
    for (const oSScriptVar& rFunction : vFunctions)
        oVm.ReleaseRoot(rFunction.m_pObject);
    oVm.CollectGarbage();
    ScriptFuzzCheckLog(oVm);
    oVm.ReleaseRoot(pThis);
    oVm.CollectGarbage();
    if (!oVm.Reset() || oVm.GetLogCount() != 0)
        std::abort();
    return 0;
}
