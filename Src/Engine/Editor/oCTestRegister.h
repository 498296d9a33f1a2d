#pragma once

#include "Kernel/Containers/oCTGlobalListNode.h"
#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdint>

// One test case of the engine's own test framework. Constructing the
// registration links it into the process-wide list (newest first, static
// objects included); destroying it unlinks it.
class oCTestRegister : public oCTGlobalListNode<oCTestRegister, 0>
{
public:
    using oFnTest = void (*)(oCTestRegister& a_rCase);
    using oCList = oCTNodeList<oCTestRegister, 0>;

    // The name is not copied (a literal).
    oCTestRegister(const char* a_szName, oFnTest a_pfnTest, bool a_bSkip, std::uint32_t a_uSuite);
    oCTestRegister(const oCTestRegister&) = delete;
    oCTestRegister& operator=(const oCTestRegister&) = delete;
    virtual ~oCTestRegister() = default;

    virtual void SetUp();
    // Calls the test function with this registration.
    virtual void Run();
    virtual void TearDown();

    // The list of every registration, or null while there is none.
    static oCList* GetListIfInitialised() { return GetGlobalList(); }
    // The list of every registration, always: an empty list while there is
    // none (never linked to, so it stays empty).
    static const oCList& GetList()
    {
        static const oCList s_oNone;
        const oCList* pList = GetGlobalList();
        return pList != nullptr ? *pList : s_oNone;
    }
    const oCLifeAnchor& GetLife() const { return m_oLife; }

    std::uint32_t m_uSuite;
    const char* m_szName;
    oFnTest m_pfnTest;
    bool m_bSkip;

private:
    oCLifeAnchor m_oLife;
};

// Texts a case name must not contain. Null or empty texts are ignored.
struct oSTestExclusions
{
    std::uint32_t m_uCount = 0;
    const char* const* m_pszTexts = nullptr;
};

struct oSTestCaseCounts
{
    std::uint32_t m_uRun = 0;
    std::uint32_t m_uSkipped = 0;
    std::uint32_t m_uFilteredOut = 0;
};

// {object, function}; not called when the function is null.
struct oSTestCaseDelegate
{
    void* m_pObject = nullptr;
    void (*m_pfnCall)(void* a_pObject, oCTestRegister& a_rCase) = nullptr;
};

// Runs the cases of one suite whose names match a filter, newest
// registration first. A case (or a listener) may register and destroy cases,
// add and remove listeners, or destroy the executor while a run goes on:
// cases registered during a run wait for the next one, destroyed ones are
// passed over, and a destroyed executor stops the run at once.
class oCTestExec
{
public:
    using oFnCaseListener = void (*)(std::uintptr_t a_uUserData, oCTestRegister& a_rCase);

    explicit oCTestExec(std::uint32_t a_uSuite) : m_uSuite(a_uSuite) {}
    oCTestExec(const oCTestExec&) = delete;
    oCTestExec& operator=(const oCTestExec&) = delete;
    virtual ~oCTestExec() = default;

    // Either may be null.
    virtual void Run(const char* a_szFilter, const oSTestExclusions* a_pExclusions);
    // SetUp, Run, TearDown.
    virtual void RunCase(oCTestRegister& a_rCase);
    // After every run, with its counts; nothing here.
    virtual void OnFinished(std::uint32_t a_uRun, std::uint32_t a_uFilteredOut, std::uint32_t a_uSkipped);

    // The same walk and matching as Run, calling a delegate per case instead
    // of running it.
    oSTestCaseCounts VisitCases(const oSTestCaseDelegate& a_rOnRun, const oSTestCaseDelegate& a_rOnSkipped,
                                const oSTestCaseDelegate& a_rOnFilteredOut, const char* a_szFilter,
                                const oSTestExclusions* a_pExclusions);

    // Called after every case that ran, in order of addition.
    void AddCaseListener(std::uintptr_t a_uUserData, oFnCaseListener a_pfnListener);
    void RemoveCaseListener(std::uintptr_t a_uUserData, oFnCaseListener a_pfnListener);

    // No exclusion text occurs in the name, and the filter (when not null or
    // empty) does.
    static bool Matches(const char* a_szName, const char* a_szFilter, const oSTestExclusions* a_pExclusions);

    std::uint32_t GetSuite() const { return m_uSuite; }
    std::uint32_t GetRunCount() const { return m_uRunCount; }
    std::uint32_t GetSkippedCount() const { return m_uSkippedCount; }
    std::uint32_t GetFilteredOutCount() const { return m_uFilteredOutCount; }
    oCTestRegister* GetCurrentCase() const { return m_pCurrentCase; }

private:
    struct oSCaseListener
    {
        std::uintptr_t m_uUserData;
        oFnCaseListener m_pfnListener;
        bool operator==(const oSCaseListener& a_rOther) const
        {
            return m_uUserData == a_rOther.m_uUserData && m_pfnListener == a_rOther.m_pfnListener;
        }
    };

    enum class oECaseKind
    {
        Run,
        Skipped,
        FilteredOut,
    };

    // The walk both runs share: a_fnVisit(case, kind) answers false when the
    // executor died.
    template<class F>
    void Walk(const char* a_szFilter, const oSTestExclusions* a_pExclusions, F&& a_fnVisit);

    std::uint32_t m_uSuite;
    std::uint32_t m_uRunCount = 0;
    std::uint32_t m_uSkippedCount = 0;
    std::uint32_t m_uFilteredOutCount = 0;
    oCTReentrantList<oSCaseListener> m_oListeners;
    oCTestRegister* m_pCurrentCase = nullptr;
    oCLifeAnchor m_oLife;
};
