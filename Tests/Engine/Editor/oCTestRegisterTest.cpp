/*
 * Checks how test cases enter and leave a process-wide list and how an executor walks that list
 * for one suite, filtering by name before it runs or visits a case. Constructing a registration
 * adds it and destroying it takes it out, so scopes and declaration order in these tests decide
 * what is run and in which order. Case bodies write into one log at file level, which has to be
 * cleared before a run whose entries are compared.
 */
#include "Engine/Editor/oCTestRegister.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Suites of their own, so that no other registration of the process counts.
constexpr std::uint32_t oRegTestSuiteA = 0x7E57A001;
// Serves as the foreign suite in the filter test, and later keeps the self-destroying case apart
// from oChanger, which is still registered in the first suite at that point.
constexpr std::uint32_t oRegTestSuiteB = 0x7E57A002;

// Global because a case body is a plain function that receives nothing but its case.
std::vector<std::string> s_vRegTestRun;

void oRegTestLogRun(oCTestRegister& a_rCase)
{
    // Stores a copy of the name, so the entry stays valid after the case is destroyed.
    s_vRegTestRun.push_back(a_rCase.m_szName);
}

// Records the counts of every finished run.
class oCRegTestCountingExec : public oCTestExec
{
public:
    using oCTestExec::oCTestExec;
    void OnFinished(std::uint32_t a_uRun, std::uint32_t a_uFiltered, std::uint32_t a_uSkipped) override
    {
        // The callback passes filtered before skipped, but the struct is filled with skipped
        // before filtered. The arguments share one type, so a swap would compile unnoticed.
        m_vFinished.push_back({a_uRun, a_uSkipped, a_uFiltered});
    }
    // Gets one entry per finished run, so its size also tells how often a run was reported.
    std::vector<oSTestCaseCounts> m_vFinished;
};

// A case that logs its three steps.
class oCRegTestStepCase : public oCTestRegister
{
public:
    oCRegTestStepCase(const char* a_szName, std::uint32_t a_uSuite) : oCTestRegister(a_szName, &oRegTestLogRun, false, a_uSuite) {}
    void SetUp() override { s_vRegTestRun.push_back("setup"); }
    void TearDown() override { s_vRegTestRun.push_back("teardown"); }
};
} // namespace

TEST(oCTestRegister, RunsTheSuiteNewestFirstWithFilterAndExclusions)
{
    s_vRegTestRun.clear();
    oCTestRegister oA("MathFast", &oRegTestLogRun, false, oRegTestSuiteA);
    oCTestRegister oB("MathSlow", &oRegTestLogRun, false, oRegTestSuiteA);
    oCTestRegister oC("Strings", &oRegTestLogRun, false, oRegTestSuiteA);
    // The third argument marks the case as skipped: it is counted but its function is not called.
    oCTestRegister oD("MathSkipped", &oRegTestLogRun, true, oRegTestSuiteA);
    oCTestRegister oOther("MathOther", &oRegTestLogRun, false, oRegTestSuiteB);

    oCRegTestCountingExec oExec(oRegTestSuiteA);
    oExec.Run(nullptr, nullptr);
    EXPECT_EQ(s_vRegTestRun, (std::vector<std::string>{"Strings", "MathSlow", "MathFast"})) << "newest first";
    ASSERT_EQ(oExec.m_vFinished.size(), 1u);
    EXPECT_EQ(oExec.m_vFinished[0].m_uRun, 3u);
    EXPECT_EQ(oExec.m_vFinished[0].m_uSkipped, 1u);
    EXPECT_EQ(oExec.m_vFinished[0].m_uFilteredOut, 0u) << "another suite counts nowhere";

    s_vRegTestRun.clear();
    // Empty and null entries must exclude nothing. As a plain substring, the empty one would match
    // every name and leave no case to run.
    const char* aszExcluded[] = {"", nullptr, "Slow"};
    const oSTestExclusions oExclusions{3, aszExcluded};
    // Strings fails the filter and MathSlow is excluded, which makes 2 filtered out. MathSkipped
    // passes both checks and counts as skipped, and MathFast alone runs.
    oExec.Run("Math", &oExclusions);
    EXPECT_EQ(s_vRegTestRun, (std::vector<std::string>{"MathFast"}));
    // Counts start again with each run; added to the first run this would be 4.
    EXPECT_EQ(oExec.GetRunCount(), 1u);
    EXPECT_EQ(oExec.GetSkippedCount(), 1u);
    EXPECT_EQ(oExec.GetFilteredOutCount(), 2u) << "MathSlow excluded, Strings not matching";
    EXPECT_EQ(oExec.GetCurrentCase(), nullptr);

    s_vRegTestRun.clear();
    oExec.Run("", nullptr);
    EXPECT_EQ(s_vRegTestRun.size(), 3u) << "an empty filter matches everything";

    // An exclusion wins over a matching filter, the comparison is case-sensitive, and a null name
    // behaves like an empty one: it matches the empty filter but not "a".
    struct oSMatch
    {
        const char* m_szName;
        const char* m_szFilter;
        bool m_bMatches;
    } aMatches[] = {{"MathSlow", "Math", false}, {"MathFast", "Math", true}, {"MathFast", "math", false},
                    {"x", nullptr, true},        {nullptr, "", true},         {nullptr, "a", false}};
    for (const oSMatch& rMatch : aMatches)
        EXPECT_EQ(oCTestExec::Matches(rMatch.m_szName, rMatch.m_szFilter, &oExclusions), rMatch.m_bMatches)
            << (rMatch.m_szName ? rMatch.m_szName : "null") << " / " << (rMatch.m_szFilter ? rMatch.m_szFilter : "null");
}

TEST(oCTestRegister, EmptyListRunsNothingAndStillFinishes)
{
    oCRegTestCountingExec oExec(oRegTestSuiteA);
    oExec.Run("x", nullptr);
    ASSERT_EQ(oExec.m_vFinished.size(), 1u);
    EXPECT_EQ(oExec.m_vFinished[0].m_uRun + oExec.m_vFinished[0].m_uSkipped + oExec.m_vFinished[0].m_uFilteredOut, 0u);

    // Removing the only registration leaves the list uninitialised; a new one
    // starts it again.
    const bool bHadOthers = oCTestRegister::GetListIfInitialised() != nullptr;
    {
        // The inner scope matters: its end destroys the registration and takes it off the list.
        oCTestRegister oOnly("Only", &oRegTestLogRun, false, oRegTestSuiteA);
        ASSERT_NE(oCTestRegister::GetListIfInitialised(), nullptr);
    }
    // The list is shared by all suites, so it can be empty here only if nothing else in the
    // process is registered.
    if (!bHadOthers)
    {
        EXPECT_EQ(oCTestRegister::GetListIfInitialised(), nullptr);
        // The list that is always there is empty then.
        EXPECT_EQ(oCTestRegister::GetList().GetCount(), 0u);
    }
    {
        oCTestRegister oAgain("Again", &oRegTestLogRun, false, oRegTestSuiteA);
        ASSERT_NE(oCTestRegister::GetListIfInitialised(), nullptr);
        // New registrations go to the front, so this holds even when others exist.
        EXPECT_EQ(oCTestRegister::GetListIfInitialised()->GetFirst(), &oAgain);
        EXPECT_EQ(&oCTestRegister::GetList(), oCTestRegister::GetListIfInitialised());
    }
}

TEST(oCTestRegister, RunCaseCallsSetUpRunTearDownAndTheListeners)
{
    s_vRegTestRun.clear();
    oCRegTestStepCase oCase("Case", oRegTestSuiteA);
    oCTestExec oExec(oRegTestSuiteA);
    // Static so that the lambda can use it without a capture. It outlives the test, hence the
    // clear before use.
    static std::vector<std::string> s_vHeard;
    s_vHeard.clear();
    const oCTestExec::oFnCaseListener pfnListener = [](std::uintptr_t a_uUser, oCTestRegister& a_rCase) {
        s_vHeard.push_back(std::to_string(a_uUser) + a_rCase.m_szName);
    };
    oExec.AddCaseListener(1, pfnListener);
    oExec.AddCaseListener(2, pfnListener);
    oExec.Run(nullptr, nullptr);
    EXPECT_EQ(s_vRegTestRun, (std::vector<std::string>{"setup", "Case", "teardown"}));
    EXPECT_EQ(s_vHeard, (std::vector<std::string>{"1Case", "2Case"}));
    // Removal goes by function and user value together: the same function stays registered under
    // 2, and the second run adds one entry to the two already heard.
    oExec.RemoveCaseListener(1, pfnListener);
    oExec.Run(nullptr, nullptr);
    EXPECT_EQ(s_vHeard.back(), "2Case");
    EXPECT_EQ(s_vHeard.size(), 3u);
}

TEST(oCTestRegister, VisitCasesCallsTheDelegateOfEachKind)
{
    oCTestRegister oA("MathFast", &oRegTestLogRun, false, oRegTestSuiteA);
    oCTestRegister oB("MathSlow", &oRegTestLogRun, true, oRegTestSuiteA);
    oCTestRegister oC("Strings", &oRegTestLogRun, false, oRegTestSuiteA);
    std::vector<std::string> vSeen;
    // The object pointer comes back untyped, so the cast must name the very type whose address is
    // passed to VisitCases.
    auto pfnRun = [](void* a_pObject, oCTestRegister& a_rCase) {
        static_cast<std::vector<std::string>*>(a_pObject)->push_back(std::string("run ") + a_rCase.m_szName);
    };
    auto pfnSkipped = [](void* a_pObject, oCTestRegister& a_rCase) {
        static_cast<std::vector<std::string>*>(a_pObject)->push_back(std::string("skip ") + a_rCase.m_szName);
    };
    oCTestExec oExec(oRegTestSuiteA);
    s_vRegTestRun.clear();
    // Strings fails the filter and has only an empty delegate, yet it is still counted.
    const oSTestCaseCounts oCounts =
        oExec.VisitCases({&vSeen, pfnRun}, {&vSeen, pfnSkipped}, {}, "Math", nullptr);
    EXPECT_EQ(vSeen, (std::vector<std::string>{"skip MathSlow", "run MathFast"}));
    EXPECT_TRUE(s_vRegTestRun.empty()) << "nothing is run";
    EXPECT_EQ(oCounts.m_uRun, 1u);
    EXPECT_EQ(oCounts.m_uSkipped, 1u);
    EXPECT_EQ(oCounts.m_uFilteredOut, 1u) << "counted without a delegate";
}

TEST(oCTestRegister, CasesMayDestroyAndRegisterCasesAndTheExecutorDuringARun)
{
    // The newest case destroys an older one, registers a new one (run only
    // by the next run) and removes a listener; the destroyed case never runs.
    static oCTestRegister* s_pVictim = nullptr;
    static oCTestRegister* s_pAdded = nullptr;
    // Points first to a local executor and later to one on the heap. Only the second may be
    // deleted by a case.
    static oCTestExec* s_pExec = nullptr;
    static std::vector<std::string> s_vHeard;
    s_vRegTestRun.clear();
    s_vHeard.clear();
    const oCTestExec::oFnCaseListener pfnHeard = [](std::uintptr_t, oCTestRegister& a_rCase) {
        s_vHeard.push_back(a_rCase.m_szName);
    };
    // On the heap because another case deletes it. It is registered before oChanger, so the
    // newest-first walk reaches oChanger while this one is still waiting.
    auto* pVictim = new oCTestRegister("Victim", &oRegTestLogRun, false, oRegTestSuiteA);
    s_pVictim = pVictim;
    oCTestRegister oChanger(
        "Changer",
        [](oCTestRegister& a_rCase) {
            oRegTestLogRun(a_rCase);
            delete s_pVictim;
            s_pVictim = nullptr;
            // The body runs again in the second run, where this check prevents a second
            // registration; the delete above then gets null and does nothing.
            if (!s_pAdded)
                s_pAdded = new oCTestRegister("Added", &oRegTestLogRun, false, oRegTestSuiteA);
            // Calls the removal in the middle of a run with a pair that was never added, so
            // pfnHeard stays registered under 7.
            s_pExec->RemoveCaseListener(0, [](std::uintptr_t, oCTestRegister&) {});
        },
        false, oRegTestSuiteA);
    oCRegTestCountingExec oExec(oRegTestSuiteA);
    s_pExec = &oExec;
    oExec.AddCaseListener(7, pfnHeard);
    oExec.Run(nullptr, nullptr);
    EXPECT_EQ(s_vRegTestRun, (std::vector<std::string>{"Changer"}));
    EXPECT_EQ(s_vHeard, (std::vector<std::string>{"Changer"}));
    ASSERT_EQ(oExec.m_vFinished.size(), 1u);
    EXPECT_EQ(oExec.m_vFinished[0].m_uRun, 1u);

    s_vRegTestRun.clear();
    oExec.Run(nullptr, nullptr);
    // The case added during the first run is now the newest and comes first.
    EXPECT_EQ(s_vRegTestRun, (std::vector<std::string>{"Added", "Changer"}));
    // Has to go by hand, since no scope owns it; the null below lets a repeated test register it
    // afresh.
    delete s_pAdded;
    s_pAdded = nullptr;

    // A case that destroys itself and the executor: the run stops at once.
    s_vRegTestRun.clear();
    auto* pSelf = new oCTestRegister(
        "SelfAndExec",
        [](oCTestRegister& a_rCase) {
            oRegTestLogRun(a_rCase);
            // The executor goes first and the case last, because the case is reached through
            // a_rCase until the final delete. Run must touch neither of them once this body
            // returns.
            delete s_pExec;
            s_pExec = nullptr;
            delete &a_rCase;
        },
        false, oRegTestSuiteB);
    oCTestRegister oLater("Later", &oRegTestLogRun, false, oRegTestSuiteB);
    (void)pSelf;
    // oLater is newer: it runs first, then the self-destroying case.
    s_pExec = new oCTestExec(oRegTestSuiteB);
    s_pExec->AddCaseListener(0, pfnHeard);
    s_pExec->Run(nullptr, nullptr);
    EXPECT_EQ(s_vRegTestRun, (std::vector<std::string>{"Later", "SelfAndExec"}));
    // Null shows that the body ran to its delete. The executor is gone here, so no count can be
    // read from it.
    EXPECT_EQ(s_pExec, nullptr);
}
