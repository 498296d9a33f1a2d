/*
 * Selects registered test cases by suite and name, then runs them or hands them to delegates. Walk
 * takes a snapshot of the global list, classifies each case of the executor's suite and passes it
 * to a visitor; Run and VisitCases differ only in that visitor. Since cases, listeners and
 * delegates may destroy cases or the executor, a life guard is checked after such calls before the
 * object is used again.
 */
#include "Engine/Editor/oCTestRegister.h"

#include "Kernel/Memory/oCLifeGuardArray.h"

#include <cstring>
#include <vector>

oCTestRegister::oCTestRegister(const char* a_szName, oFnTest a_pfnTest, bool a_bSkip, std::uint32_t a_uSuite)
    : m_uSuite(a_uSuite), m_szName(a_szName), m_pfnTest(a_pfnTest), m_bSkip(a_bSkip)
{
}

void oCTestRegister::SetUp()
{
}

void oCTestRegister::Run()
{
    // A case without a function still passes through SetUp and TearDown and counts as run.
    if (m_pfnTest)
        m_pfnTest(*this);
}

void oCTestRegister::TearDown()
{
}

bool oCTestExec::Matches(const char* a_szName, const char* a_szFilter, const oSTestExclusions* a_pExclusions)
{
    const char* szName = a_szName ? a_szName : "";
    // Exclusions are tested first and win over the filter: "MathVec" with filter "Math" and
    // exclusion "Vec" does not match. The comparison is case-sensitive.
    if (a_pExclusions && a_pExclusions->m_pszTexts)
        for (std::uint32_t i = 0; i < a_pExclusions->m_uCount; ++i)
        {
            const char* szExcluded = a_pExclusions->m_pszTexts[i];
            // strstr finds an empty text in every name, so without the *szExcluded test one empty
            // entry would exclude all cases.
            if (szExcluded && *szExcluded && std::strstr(szName, szExcluded))
                return false;
        }
    return !a_szFilter || !*a_szFilter || std::strstr(szName, a_szFilter);
}

template<class F>
void oCTestExec::Walk(const char* a_szFilter, const oSTestExclusions* a_pExclusions, F&& a_fnVisit)
{
    oCTestRegister::oCList* pList = oCTestRegister::GetListIfInitialised();
    if (!pList)
        return;
    // The cases as they stand now, each guarded: a case may destroy or
    // register others (or itself) while it runs.
    std::vector<oCTestRegister*> vpCases;
    vpCases.reserve(pList->m_uCount);
    for (oCTestRegister* pCase : *pList)
        vpCases.push_back(pCase);
    // The guards are taken before the first visit, while all the pointers are still valid.
    oCLifeGuardArray oCasesAlive(static_cast<std::uint32_t>(vpCases.size()));
    for (std::uint32_t i = 0; i < vpCases.size(); ++i)
        oCasesAlive.Guard(i, vpCases[i]->GetLife());

    for (std::uint32_t i = 0; i < vpCases.size(); ++i)
    {
        // This must come before the dereference below, since an earlier visit may have destroyed
        // the case.
        if (!oCasesAlive.IsAlive(i))
            continue;
        oCTestRegister& rCase = *vpCases[i];
        // Cases of other suites reach no visitor, so they appear in none of the counts.
        if (rCase.m_uSuite != m_uSuite)
            continue;
        // The name decides before the skip flag: a case marked to be skipped that does not match
        // counts as filtered out, not as skipped.
        oECaseKind eKind = oECaseKind::FilteredOut;
        if (Matches(rCase.m_szName, a_szFilter, a_pExclusions))
            eKind = rCase.m_bSkip ? oECaseKind::Skipped : oECaseKind::Run;
        // The loop reads m_uSuite again for the next case, so it must stop once the visitor
        // reports that the executor is gone.
        if (!a_fnVisit(rCase, eKind))
            return;
    }
}

void oCTestExec::Run(const char* a_szFilter, const oSTestExclusions* a_pExclusions)
{
    m_uRunCount = 0;
    m_uSkippedCount = 0;
    m_uFilteredOutCount = 0;
    // The lambda works on this executor's members, so it needs a guard that outlives the executor
    // itself.
    oCLifeGuard oAlive(m_oLife);
    Walk(a_szFilter, a_pExclusions, [&](oCTestRegister& a_rCase, oECaseKind a_eKind) {
        if (a_eKind == oECaseKind::FilteredOut)
        {
            ++m_uFilteredOutCount;
            return true;
        }
        if (a_eKind == oECaseKind::Skipped)
        {
            ++m_uSkippedCount;
            return true;
        }
        oCLifeGuard oCaseAlive(a_rCase.GetLife());
        m_pCurrentCase = &a_rCase;
        RunCase(a_rCase);
        // Nothing of the executor may be touched past this point if the case destroyed it, not
        // even the counter.
        if (!oAlive.IsAlive())
            return false;
        ++m_uRunCount;
        // Cleared before the listeners are called, so GetCurrentCase answers null inside them.
        m_pCurrentCase = nullptr;
        // A case that destroyed itself has been counted, but there is nothing left to show the
        // listeners, so the walk goes on with the next one.
        if (!oCaseAlive.IsAlive())
            return true;
        // False: a listener destroyed this run (and the list with it).
        if (!m_oListeners.ForEach([&](oSCaseListener& a_rListener) {
                a_rListener.m_pfnListener(a_rListener.m_uUserData, a_rCase);
                // Each listener receives the case by reference, so none may be called after one of
                // them destroyed it.
                return oCaseAlive.IsAlive();
            }))
            return false;
        return oAlive.IsAlive();
    });
    if (oAlive.IsAlive())
        OnFinished(m_uRunCount, m_uFilteredOutCount, m_uSkippedCount);
}

void oCTestExec::RunCase(oCTestRegister& a_rCase)
{
    // Each stage may destroy the case, and the later stages are then dropped. No executor member
    // is used here after SetUp, so a surviving case still gets its TearDown when the executor is
    // gone.
    oCLifeGuard oCaseAlive(a_rCase.GetLife());
    a_rCase.SetUp();
    if (!oCaseAlive.IsAlive())
        return;
    a_rCase.Run();
    if (!oCaseAlive.IsAlive())
        return;
    a_rCase.TearDown();
}

void oCTestExec::OnFinished(std::uint32_t, std::uint32_t, std::uint32_t)
{
}

oSTestCaseCounts oCTestExec::VisitCases(const oSTestCaseDelegate& a_rOnRun, const oSTestCaseDelegate& a_rOnSkipped,
                                        const oSTestCaseDelegate& a_rOnFilteredOut, const char* a_szFilter,
                                        const oSTestExclusions* a_pExclusions)
{
    // The delegates are copied: a handler may destroy what held them.
    const oSTestCaseDelegate aDelegates[3] = {a_rOnRun, a_rOnSkipped, a_rOnFilteredOut};
    // Local counts stay valid if a delegate destroys the executor, and they leave the figures of
    // the last Run unchanged.
    oSTestCaseCounts oCounts;
    oCLifeGuard oAlive(m_oLife);
    Walk(a_szFilter, a_pExclusions, [&](oCTestRegister& a_rCase, oECaseKind a_eKind) {
        // The array order must follow oECaseKind: Run is 0, Skipped 1 and FilteredOut 2.
        const oSTestCaseDelegate& rDelegate = aDelegates[static_cast<int>(a_eKind)];
        // A skipped case counts before its delegate, the others after.
        if (a_eKind == oECaseKind::Skipped)
            ++oCounts.m_uSkipped;
        if (rDelegate.m_pfnCall)
            rDelegate.m_pfnCall(rDelegate.m_pObject, a_rCase);
        if (a_eKind == oECaseKind::Run)
            ++oCounts.m_uRun;
        else if (a_eKind == oECaseKind::FilteredOut)
            ++oCounts.m_uFilteredOut;
        return oAlive.IsAlive();
    });
    return oCounts;
}

void oCTestExec::AddCaseListener(std::uintptr_t a_uUserData, oFnCaseListener a_pfnListener)
{
    // Null functions are refused here because Run calls listeners without a check.
    if (a_pfnListener)
        m_oListeners.Add(oSCaseListener{a_uUserData, a_pfnListener});
}

void oCTestExec::RemoveCaseListener(std::uintptr_t a_uUserData, oFnCaseListener a_pfnListener)
{
    m_oListeners.Remove(oSCaseListener{a_uUserData, a_pfnListener});
}
