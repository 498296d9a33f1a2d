/*
 * Checks a step that holds pointers to objects and calls one member function on each, either in
 * order on its own thread or in chunks on the task scheduler's workers. Objects join through
 * Schedule, which finds or creates the step by priority and identifier, and leave through
 * Unschedule; the last one to leave frees the step. The cases change the array while a run is in
 * progress and compare tag logs or call counts. Tests that need workers start them with the hook
 * and stop them at the end, because others require that there are none.
 */
#include "Engine/Scheduling/oCTArrayScheduleStep.h"
#include "Engine/Scheduling/oCTGameAtomArrayScheduleStep.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// An object with a per-frame member that logs its tag and runs an action.
class oCArrayTestItem
{
public:
    oCArrayTestItem() = default;
    oCArrayTestItem(std::vector<int>* a_pLog, int a_iTag) : m_pLog(a_pLog), m_iTag(a_iTag) {}

    // May run on several workers at once, which is why the count is atomic. The log is a plain
    // vector without a lock, so the tests set it only where the calls come on one thread. The
    // action comes last, so an object that unschedules itself has already been counted and logged.
    void Update(const oSTime&)
    {
        m_iCalls.fetch_add(1);
        if (m_pLog)
            m_pLog->push_back(m_iTag);
        if (m_fnAction)
            m_fnAction(this);
    }

    // The step's preparation before a parallel run: notes where and when it
    // came, logs the tag and runs its own action.
    void Prepare(const oSTime&)
    {
        m_bPreparedOnStepThread = std::this_thread::get_id() == m_oStepThread;
        // Looks at this object's own count only, and means something in its first run alone: from
        // the second run on, the count is no longer 0.
        m_bPreparedBeforeUpdate = m_iCalls.load() == 0;
        ++m_iPrepares;
        // Kept apart from m_pLog, so that a parallel test can log preparations, which come on one
        // thread, while the member itself logs nothing.
        if (m_pPrepareLog)
            m_pPrepareLog->push_back(m_iTag);
        if (m_fnPrepareAction)
            m_fnPrepareAction(this);
    }

    std::vector<int>* m_pLog = nullptr;
    int m_iTag = 0;
    // An atomic can be neither copied nor moved, so these items have to be built in place.
    std::atomic<int> m_iCalls{0};
    std::function<void(oCArrayTestItem*)> m_fnAction;
    // Taken when the item is built. The tests build items on the thread that later calls Run, so a
    // match in Prepare means that the step's own thread did the preparation.
    std::thread::id m_oStepThread = std::this_thread::get_id();
    bool m_bPreparedOnStepThread = false;
    bool m_bPreparedBeforeUpdate = false;
    int m_iPrepares = 0;
    std::vector<int>* m_pPrepareLog = nullptr;
    std::function<void(oCArrayTestItem*)> m_fnPrepareAction;
};

using oCArrayTestStep = oCTArrayScheduleStep<oCArrayTestItem, &oCArrayTestItem::Update>;
// The same objects, prepared before each parallel run.
using oCPreparedTestStep = oCTArrayScheduleStep<oCArrayTestItem, &oCArrayTestItem::Update, &oCArrayTestItem::Prepare>;

constexpr int32_t ArrayTestPriority = -12000;
// ArrayTestId + 1 serves as a second key at the same priority, which has to give a separate step.
constexpr uint32_t ArrayTestId = 250691913;
const oSTime g_oArrayTestTime{0.016f, 2.0f};

// The least game atom: a class identifier and a per-frame member that is
// private and reached through the step it names.
class oCArrayTestAtom
{
public:
    // A compile-time constant, because Step takes it as a template argument; GetClassHash returns
    // the same value at run time.
    static constexpr uint32_t ClassHash = 0x1FAE;

    virtual ~oCArrayTestAtom() = default;
    virtual uint32_t GetClassHash() const { return ClassHash; }

    void GameStart(oSScheduler& a_rScheduler)
    {
        m_bScheduled = true;
        Step::Schedule(a_rScheduler, this);
    }
    // The flag set by GameStart makes a second stop return early. It is cleared before Unschedule,
    // so the atom already counts as stopped while it is being taken out.
    void GameStop(oSScheduler& a_rScheduler)
    {
        if (!m_bScheduled)
            return;
        m_bScheduled = false;
        Step::Unschedule(a_rScheduler, this);
    }

    int m_iUpdates = 0;
    bool m_bStopSelf = false;
    // Must be set before a run with m_bStopSelf on, as _GameUpdate dereferences it without a
    // check.
    oSScheduler* m_pScheduler = nullptr;

private:
    // Stands before the alias Step because a class body can only name members already declared in
    // it. The alias takes the address inside the class, where private members are accessible, so
    // the function can stay private.
    void _GameUpdate(const oSTime&)
    {
        ++m_iUpdates;
        // Counted before leaving, so the update in which the atom stops itself still shows in
        // m_iUpdates.
        if (m_bStopSelf)
            GameStop(*m_pScheduler);
    }

public:
    using Step = oCTGameAtomArrayScheduleStep<oCArrayTestAtom, &oCArrayTestAtom::_GameUpdate, 30, ClassHash, false>;

private:
    bool m_bScheduled = false;
};
} // namespace

TEST(oCTArrayScheduleStep, FirstObjectCreatesTheStepLastOneFreesIt)
{
    oSScheduler oScheduler;
    oCArrayTestItem oA, oB;
    oCArrayTestStep* pStep = oCArrayTestStep::Schedule(oScheduler, &oA, ArrayTestPriority, ArrayTestId);
    ASSERT_NE(pStep, nullptr);
    // Schedule creates the step without handing it to an owner, so it has to be marked for the
    // scheduler to free.
    EXPECT_TRUE(pStep->m_bAutoDelete);
    EXPECT_FALSE(pStep->m_bParallel);
    // -1 is the cursor's value while no pass is going on; it has to be back there after a run too.
    EXPECT_EQ(pStep->m_iCursor, -1);
    EXPECT_EQ(oScheduler.FindStep(ArrayTestPriority, ArrayTestId), pStep);
    // The same priority and identifier find the step made for oA, so the object joins it and the
    // step count stays 1.
    EXPECT_EQ(oCArrayTestStep::Schedule(oScheduler, &oB, ArrayTestPriority, ArrayTestId), pStep);
    EXPECT_EQ(oScheduler.GetStepCount(), 1u);
    // Another identifier at the same priority is another step, behind it.
    oCArrayTestItem oC;
    oCArrayTestStep* pOther = oCArrayTestStep::Schedule(oScheduler, &oC, ArrayTestPriority, ArrayTestId + 1);
    EXPECT_NE(pOther, pStep);
    EXPECT_EQ(oScheduler.GetFirstStep(), pStep);

    EXPECT_TRUE(oScheduler.Run(g_oArrayTestTime));
    EXPECT_EQ(oA.m_iCalls.load() + oB.m_iCalls.load() + oC.m_iCalls.load(), 3);

    oCArrayTestStep::Unschedule(oScheduler, &oA, ArrayTestPriority, ArrayTestId);
    // oB still holds the first step open, so both steps remain although oA has left.
    EXPECT_EQ(oScheduler.GetStepCount(), 2u);
    oCArrayTestStep::Unschedule(oScheduler, &oB, ArrayTestPriority, ArrayTestId);
    // pStep points to freed memory from here on, so the remaining checks go by key and do not use
    // it.
    EXPECT_EQ(oScheduler.FindStep(ArrayTestPriority, ArrayTestId), nullptr);
    // Unknown keys and objects that are not held change nothing.
    oCArrayTestStep::Unschedule(oScheduler, &oB, ArrayTestPriority, ArrayTestId);
    oCArrayTestStep::Unschedule(oScheduler, &oA, ArrayTestPriority, ArrayTestId + 1);
    // Neither call reached this step's one object: the first named a key that has no step, the
    // second an object that this step does not hold.
    EXPECT_EQ(pOther->m_vpItems.Count(), 1u);

    // Scheduling again makes a fresh step, now behind the remaining one.
    oCArrayTestStep* pAgain = oCArrayTestStep::Schedule(oScheduler, &oA, ArrayTestPriority, ArrayTestId);
    EXPECT_EQ(oScheduler.GetFirstStep(), pOther);
    EXPECT_EQ(pOther->GetNext(), pAgain);
    oCArrayTestStep::Unschedule(oScheduler, &oA, ArrayTestPriority, ArrayTestId);
    oCArrayTestStep::Unschedule(oScheduler, &oC, ArrayTestPriority, ArrayTestId + 1);
    EXPECT_EQ(oScheduler.GetStepCount(), 0u);
}

TEST(oCTArrayScheduleStep, SerialRunHandlesRemovalsAndAdditionsDuringThePass)
{
    // Items A B C D (tags 1-4) in one serial step; B acts during the first pass.
    struct Case
    {
        const char* m_pName;
        std::function<void(oSScheduler&, oCArrayTestItem*)> m_fnAction; // given the array of five items
        std::vector<int> m_viFirstPass;
        std::vector<int> m_viSecondPass;
    };
    // Declared before the case table, whose lambdas hold it by reference and call it later, during
    // the runs.
    auto fnUnschedule = [](oSScheduler& a_rScheduler, oCArrayTestItem* a_pItem)
    { oCArrayTestStep::Unschedule(a_rScheduler, a_pItem, ArrayTestPriority, ArrayTestId); };
    // When B removes itself, C and D close up by one place, so a pass that merely moved on would
    // skip C; expected is 1, 2, 3, 4, then 1, 3, 4. Removing A as well shifts the rest by two, and
    // C must still come next. An object added during a serial pass goes to the end and gets its
    // call in that same pass, hence the 5 in the first list.
    const Case aCases[] = {
        {"B removes itself", [&](oSScheduler& s, oCArrayTestItem* a) { fnUnschedule(s, &a[1]); }, {1, 2, 3, 4}, {1, 3, 4}},
        {"B removes D, not yet reached", [&](oSScheduler& s, oCArrayTestItem* a) { fnUnschedule(s, &a[3]); }, {1, 2, 3}, {1, 2, 3}},
        {"B removes A, already run", [&](oSScheduler& s, oCArrayTestItem* a) { fnUnschedule(s, &a[0]); }, {1, 2, 3, 4}, {2, 3, 4}},
        {"B removes an object not held", [&](oSScheduler& s, oCArrayTestItem* a) { fnUnschedule(s, &a[4]); }, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"B adds E", [](oSScheduler& s, oCArrayTestItem* a)
         { oCArrayTestStep::Schedule(s, &a[4], ArrayTestPriority, ArrayTestId); }, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
        {"B removes A and itself", [&](oSScheduler& s, oCArrayTestItem* a) { fnUnschedule(s, &a[0]); fnUnschedule(s, &a[1]); },
         {1, 2, 3, 4}, {3, 4}},
    };
    for (const Case& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        std::vector<int> viLog;
        oCArrayTestItem aItems[5];
        // All five items get a log and a tag, but only the first four are scheduled; the fifth is
        // the object not held, or the one that B adds.
        for (int i = 0; i < 5; ++i)
        {
            aItems[i].m_pLog = &viLog;
            aItems[i].m_iTag = i + 1;
        }
        oSScheduler oScheduler;
        for (int i = 0; i < 4; ++i)
            oCArrayTestStep::Schedule(oScheduler, &aItems[i], ArrayTestPriority, ArrayTestId);
        bool bDone = false;
        aItems[1].m_fnAction = [&](oCArrayTestItem*)
        {
            // B runs again in the second pass, which has to show the result of one change and not
            // of two.
            if (bDone)
                return;
            bDone = true;
            rCase.m_fnAction(oScheduler, aItems);
        };
        EXPECT_TRUE(oScheduler.Run(g_oArrayTestTime));
        EXPECT_EQ(viLog, rCase.m_viFirstPass);
        viLog.clear();
        EXPECT_TRUE(oScheduler.Run(g_oArrayTestTime));
        EXPECT_EQ(viLog, rCase.m_viSecondPass);
        // Goes over all five items although some are no longer held; those calls change nothing,
        // and the last held item to leave takes the step with it.
        for (oCArrayTestItem& rItem : aItems)
            fnUnschedule(oScheduler, &rItem);
        EXPECT_EQ(oScheduler.GetStepCount(), 0u);
    }
}

TEST(oCTArrayScheduleStep, LastObjectLeavingDuringItsOwnRunFreesTheStepAfterTheRun)
{
    oSScheduler oScheduler;
    std::vector<int> viLog;
    oCArrayTestItem oItem(&viLog, 1);
    oCArrayTestItem oLater(&viLog, 2); // a step of lower priority still runs in the pass
    oItem.m_fnAction = [&](oCArrayTestItem* a_pSelf)
    {
        // The step's Run is still on the stack at this point, so freeing the step now would pull
        // it away from under its own loop.
        oCArrayTestStep::Unschedule(oScheduler, a_pSelf, ArrayTestPriority, ArrayTestId);
        // Still held: the scheduler removes it after its Run.
        EXPECT_NE(oScheduler.FindStep(ArrayTestPriority, ArrayTestId), nullptr);
    };
    oCArrayTestStep::Schedule(oScheduler, &oItem, ArrayTestPriority, ArrayTestId);
    // The different priority, -12001, makes this a second step with the same identifier, so it
    // shows that the pass goes on past the emptied one.
    oCArrayTestStep::Schedule(oScheduler, &oLater, ArrayTestPriority - 1, ArrayTestId);
    EXPECT_TRUE(oScheduler.Run(g_oArrayTestTime));
    EXPECT_EQ(viLog, (std::vector<int>{1, 2}));
    EXPECT_EQ(oScheduler.FindStep(ArrayTestPriority, ArrayTestId), nullptr);
    oCArrayTestStep::Unschedule(oScheduler, &oLater, ArrayTestPriority - 1, ArrayTestId);
}

TEST(oCTArrayScheduleStep, ParallelStepRunsEveryObjectOnceOnTheMainTaskScheduler)
{
    oTaskSchedulersHook(true);
    {
        // The inner scope destroys the scheduler and the items before the hook stops the workers.
        oSScheduler oScheduler;
        // Built at its full size, as the items cannot be moved and the step holds their addresses;
        // the vector must not grow afterwards.
        std::vector<oCArrayTestItem> voItems(1000);
        for (oCArrayTestItem& rItem : voItems)
            oCArrayTestStep::Schedule(oScheduler, &rItem, ArrayTestPriority, ArrayTestId + 1, true);
        oCArrayTestStep* pStep =
            static_cast<oCArrayTestStep*>(oScheduler.FindStep(ArrayTestPriority, ArrayTestId + 1));
        ASSERT_NE(pStep, nullptr);
        EXPECT_TRUE(pStep->m_bParallel);
        EXPECT_TRUE(pStep->m_oLock.IsInitialised());
        // An existing step keeps its mode.
        oCArrayTestItem oExtra;
        EXPECT_EQ(oCArrayTestStep::Schedule(oScheduler, &oExtra, ArrayTestPriority, ArrayTestId + 1, false), pStep);
        EXPECT_TRUE(pStep->m_bParallel);
        // A serial twin at the same priority is another step.
        oCArrayTestItem oSerial;
        // It is the identifier that separates the two steps. The mode is no part of the key, as
        // the call above shows by asking for a serial step and getting the parallel one.
        EXPECT_NE(oCArrayTestStep::Schedule(oScheduler, &oSerial, ArrayTestPriority, ArrayTestId, false), pStep);

        EXPECT_TRUE(oScheduler.Run(g_oArrayTestTime));
        // Run returns only after the last chunk is done, so the counts are final here and can be
        // read one after another.
        for (const oCArrayTestItem& rItem : voItems)
            ASSERT_EQ(rItem.m_iCalls.load(), 1);
        EXPECT_EQ(oExtra.m_iCalls.load(), 1);
        EXPECT_EQ(oSerial.m_iCalls.load(), 1);
        EXPECT_EQ(pStep->m_iCursor, -1);

        for (oCArrayTestItem& rItem : voItems)
            oCArrayTestStep::Unschedule(oScheduler, &rItem, ArrayTestPriority, ArrayTestId + 1);
        oCArrayTestStep::Unschedule(oScheduler, &oExtra, ArrayTestPriority, ArrayTestId + 1);
        oCArrayTestStep::Unschedule(oScheduler, &oSerial, ArrayTestPriority, ArrayTestId);
        EXPECT_EQ(oScheduler.GetStepCount(), 0u);
    }
    oTaskSchedulersHook(false);
}

TEST(oCTArrayScheduleStep, ParallelRunQueuesRemovalsAndAppliesThemAfterTheLastChunk)
{
    // Items 0..9, in a parallel step; some objects are held twice.
    struct Case
    {
        const char* m_pName;
        // These numbers index aItems; a number listed twice means that the array holds the same
        // object at two places.
        std::vector<int> m_viHeld;            // item numbers in the array, in order
        std::vector<int> m_viRemovedByTwo;    // item 2's member unschedules these
        std::vector<int> m_viRemovedByFive;   // item 5's member unschedules these
        std::vector<int> m_viAfter;           // the array after the run
    };
    // A removal takes out one occurrence. Held 1, 3, 2, 3, 5 with items 2 and 5 each removing 3,
    // both 3s go and 1, 2, 5 stay. Held 2, 1, 2, 5 with one removal of 2, the first 2 goes and 1,
    // 2, 5 stay. Held once but removed twice, the second request finds nothing and takes out no
    // other object.
    const Case aCases[] = {
        {"each removes itself", {1, 2, 3, 4, 5}, {2}, {5}, {1, 3, 4}},
        {"the same object twice, held once", {1, 2, 3, 5}, {3, 3}, {}, {1, 2, 5}},
        {"the same object twice, held twice", {1, 3, 2, 3, 5}, {3}, {3}, {1, 2, 5}},
        {"duplicate held, removed once", {2, 1, 2, 5}, {2}, {}, {1, 2, 5}},
        {"every object", {1, 2, 5}, {1, 2}, {5}, {}},
    };
    oTaskSchedulersHook(true);
    for (const Case& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSScheduler oScheduler;
        oCArrayTestItem aItems[10];
        // Atomic because an object held twice may have both its calls in progress on different
        // workers; fetch_add returns 0 to exactly one of them.
        std::atomic<int> iActed2{0}, iActed5{0};
        auto fnRemove = [&](const std::vector<int>& a_rNumbers, std::atomic<int>& a_rActed)
        {
            if (a_rActed.fetch_add(1) != 0)
                return; // once, even for an object held twice
            for (int iNumber : a_rNumbers)
                oCArrayTestStep::Unschedule(oScheduler, &aItems[iNumber], ArrayTestPriority, ArrayTestId);
        };
        aItems[2].m_fnAction = [&](oCArrayTestItem*) { fnRemove(rCase.m_viRemovedByTwo, iActed2); };
        aItems[5].m_fnAction = [&](oCArrayTestItem*) { fnRemove(rCase.m_viRemovedByFive, iActed5); };
        // Counts how often each item is held: 2, 1, 2, 5 gives two expected calls for item 2 and
        // one each for items 1 and 5.
        std::vector<int> viCallsExpected(10, 0);
        for (int iNumber : rCase.m_viHeld)
        {
            oCArrayTestStep::Schedule(oScheduler, &aItems[iNumber], ArrayTestPriority, ArrayTestId, true);
            ++viCallsExpected[iNumber];
        }
        oCArrayTestStep* pStep = static_cast<oCArrayTestStep*>(oScheduler.FindStep(ArrayTestPriority, ArrayTestId));
        ASSERT_NE(pStep, nullptr);

        EXPECT_TRUE(oScheduler.Run(g_oArrayTestTime));
        // Every held occurrence ran exactly once, removed or not.
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(aItems[i].m_iCalls.load(), viCallsExpected[i]) << "item " << i;
        // With all the objects gone the scheduler has freed the step, so pStep must not be read;
        // the case ends after the lookup.
        if (rCase.m_viAfter.empty())
        {
            EXPECT_EQ(oScheduler.FindStep(ArrayTestPriority, ArrayTestId), nullptr);
            continue;
        }
        // Has to hold before the array is read through pStep below, hence an assertion that ends
        // the test.
        ASSERT_EQ(oScheduler.FindStep(ArrayTestPriority, ArrayTestId), pStep);
        std::vector<int> viAfter;
        // Subtracting the array's start turns a held pointer back into its item number.
        for (oCArrayTestItem* pItem : pStep->m_vpItems)
            viAfter.push_back(int(pItem - aItems));
        EXPECT_EQ(viAfter, rCase.m_viAfter);
        // A request left in the queue would be applied again after a later run and could take out
        // an object scheduled anew.
        EXPECT_TRUE(pStep->m_vpPendingRemovals.IsEmpty());
        // Twice for each item, enough for an object held twice; the calls that find nothing change
        // nothing, so held and removed items need no telling apart.
        for (int i = 0; i < 10; ++i)
            for (int iTimes = 0; iTimes < 2; ++iTimes)
                oCArrayTestStep::Unschedule(oScheduler, &aItems[i], ArrayTestPriority, ArrayTestId);
        EXPECT_EQ(oScheduler.GetStepCount(), 0u);
    }
    oTaskSchedulersHook(false);
}

TEST(oCTArrayScheduleStep, ParallelRunPreparesEveryObjectOnTheStepsThreadFirstEvenWhenPreparationsChangeTheArray)
{
    // Items 1-4 (A B C D) in a parallel step with preparation; B's
    // preparation acts once. Heap items leave the step when destroyed.
    struct Case
    {
        const char* m_pName;
        // Gets the array of owning pointers rather than plain items, so that an action can destroy
        // an item and leave a null in its place.
        std::function<void(oSScheduler&, std::unique_ptr<oCArrayTestItem>*)> m_fnAction;
        std::vector<int> m_viPrepared;  // tags, in preparation order
        std::vector<int> m_viRan;       // tags whose member ran in the parallel run
    };
    auto fnUnschedule = [](oSScheduler& a_rScheduler, oCArrayTestItem* a_pItem)
    { oCPreparedTestStep::Unschedule(a_rScheduler, a_pItem, ArrayTestPriority, ArrayTestId); };
    // When B destroys C, C is unscheduled first, as the step would otherwise keep a pointer to
    // freed memory; D is still prepared, giving 1, 2, 4, and the same three run. When B adds E, E
    // is prepared and run in the same pass. When B removes everything, A and B have been prepared,
    // C and D are not reached, and no member runs.
    const Case aCases[] = {
        {"nothing", [](oSScheduler&, std::unique_ptr<oCArrayTestItem>*) {}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"B removes itself", [&](oSScheduler& s, std::unique_ptr<oCArrayTestItem>* a) { fnUnschedule(s, a[1].get()); },
         {1, 2, 3, 4}, {1, 3, 4}},
        {"B removes A, already prepared", [&](oSScheduler& s, std::unique_ptr<oCArrayTestItem>* a)
         { fnUnschedule(s, a[0].get()); }, {1, 2, 3, 4}, {2, 3, 4}},
        {"B destroys C, not yet prepared", [&](oSScheduler& s, std::unique_ptr<oCArrayTestItem>* a)
         { fnUnschedule(s, a[2].get()); a[2].reset(); }, {1, 2, 4}, {1, 2, 4}},
        {"B adds E", [](oSScheduler& s, std::unique_ptr<oCArrayTestItem>* a)
         { oCPreparedTestStep::Schedule(s, a[4].get(), ArrayTestPriority, ArrayTestId, true); },
         {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
        {"B removes everything", [&](oSScheduler& s, std::unique_ptr<oCArrayTestItem>* a)
         { for (int i = 0; i < 4; ++i) fnUnschedule(s, a[i].get()); }, {1, 2}, {}},
    };
    oTaskSchedulersHook(true);
    // Without workers the chunks would run on this thread, and the test would not show that
    // preparation stays on the step's thread while the members run elsewhere.
    ASSERT_GT(oGetMainTaskScheduler().GetWorkerCount(), 0u);
    for (const Case& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        std::vector<int> viPrepared;
        std::unique_ptr<oCArrayTestItem> apItems[5];
        for (int i = 0; i < 5; ++i)
        {
            // The members run on workers: only the preparations log.
            apItems[i] = std::make_unique<oCArrayTestItem>(nullptr, i + 1);
            apItems[i]->m_pPrepareLog = &viPrepared;
        }
        oSScheduler oScheduler;
        for (int i = 0; i < 4; ++i)
            oCPreparedTestStep::Schedule(oScheduler, apItems[i].get(), ArrayTestPriority, ArrayTestId, true);
        bool bDone = false;
        apItems[1]->m_fnPrepareAction = [&](oCArrayTestItem*)
        {
            if (bDone)
                return;
            bDone = true;
            rCase.m_fnAction(oScheduler, apItems);
        };
        EXPECT_TRUE(oScheduler.Run(g_oArrayTestTime));
        EXPECT_EQ(viPrepared, rCase.m_viPrepared);
        std::vector<int> viRan;
        // Collected in item order and not in the order of the calls, which workers do not fix. A
        // destroyed item is null, and an item that was removed or not added has no calls; both are
        // left out.
        for (const auto& p : apItems)
            if (p && p->m_iCalls.load() != 0)
            {
                EXPECT_EQ(p->m_iCalls.load(), 1) << p->m_iTag;
                EXPECT_EQ(p->m_iPrepares, 1) << p->m_iTag;
                EXPECT_TRUE(p->m_bPreparedOnStepThread) << p->m_iTag;
                EXPECT_TRUE(p->m_bPreparedBeforeUpdate) << p->m_iTag;
                viRan.push_back(p->m_iTag);
            }
        EXPECT_EQ(viRan, rCase.m_viRan);
        for (const auto& p : apItems)
            if (p)
                fnUnschedule(oScheduler, p.get());
        EXPECT_EQ(oScheduler.GetStepCount(), 0u);
    }
    oTaskSchedulersHook(false);

    // A serial step of the same objects never prepares them.
    oSScheduler oScheduler;
    oCArrayTestItem oSerial;
    // The last argument asks for serial mode, in which the preparation named by the type is not
    // called: one update, no preparation.
    oCPreparedTestStep::Schedule(oScheduler, &oSerial, 0, 1, false);
    EXPECT_TRUE(oScheduler.Run(g_oArrayTestTime));
    EXPECT_EQ(oSerial.m_iCalls.load(), 1);
    EXPECT_EQ(oSerial.m_iPrepares, 0);
    oCPreparedTestStep::Unschedule(oScheduler, &oSerial, 0, 1);
}

TEST(oCTArrayScheduleStep, ParallelStepEmptiedDuringItsRunReportsFinishedButStaysUntilTheRunEnds)
{
    // No workers: the one chunk runs on this thread, so the checks inside
    // the member see the run in progress.
    ASSERT_EQ(oGetMainTaskScheduler().GetWorkerCount(), 0u);
    oSScheduler oScheduler;
    oCArrayTestItem oFirst, oSecond;
    oCArrayTestStep* pStep = oCArrayTestStep::Schedule(oScheduler, &oFirst, 0, 1, true);
    oCArrayTestStep::Schedule(oScheduler, &oSecond, 0, 1, true);
    // Each flag starts at the opposite of its expected value, so the checks fail if the action
    // never runs.
    bool bFinishedAfterOne = true, bFinishedAfterBoth = false, bHeld = false;
    // The second item acts, and the chunk goes through the array in order, so the first has
    // already had its call when both are unscheduled.
    oSecond.m_fnAction = [&](oCArrayTestItem*)
    {
        oCArrayTestStep::Unschedule(oScheduler, &oFirst, 0, 1);
        // One of two objects is waiting to leave, so the step is not finished yet; with the second
        // request both are, and it is. IsFinished therefore has to take the queued removals into
        // account, as the array itself still holds two.
        bFinishedAfterOne = pStep->IsFinished();
        oCArrayTestStep::Unschedule(oScheduler, &oSecond, 0, 1);
        bFinishedAfterBoth = pStep->IsFinished();
        // Read during the run, when the step is still in the scheduler and its array has not been
        // touched; the removals are applied later, and the step is gone once Run returns.
        bHeld = oScheduler.FindStep(0, 1) == pStep && pStep->m_vpItems.Count() == 2;
    };
    EXPECT_TRUE(oScheduler.Run(g_oArrayTestTime));
    EXPECT_FALSE(bFinishedAfterOne);
    EXPECT_TRUE(bFinishedAfterBoth);
    EXPECT_TRUE(bHeld);
    EXPECT_EQ(oFirst.m_iCalls.load(), 1);
    EXPECT_EQ(oSecond.m_iCalls.load(), 1);
    EXPECT_EQ(oScheduler.GetStepCount(), 0u);
}

TEST(oCTArrayScheduleStep, ParallelRunWithNoWorkersRunsOnTheCallingThread)
{
    // The main task scheduler is not started: the step's own thread runs
    // every chunk.
    ASSERT_EQ(oGetMainTaskScheduler().GetWorkerCount(), 0u);
    oSScheduler oScheduler;
    oCArrayTestItem aItems[3];
    for (oCArrayTestItem& rItem : aItems)
        oCArrayTestStep::Schedule(oScheduler, &rItem, 0, 1, true);
    // There is no other thread to pass the chunks to, so the three calls have to be made before
    // Run returns.
    EXPECT_TRUE(oScheduler.Run(g_oArrayTestTime));
    for (oCArrayTestItem& rItem : aItems)
    {
        EXPECT_EQ(rItem.m_iCalls.load(), 1);
        oCArrayTestStep::Unschedule(oScheduler, &rItem, 0, 1);
    }
    EXPECT_EQ(oScheduler.GetStepCount(), 0u);
}

TEST(oCTArrayScheduleStep, TaskSetChunkCallsTheMemberOnItsIndicesInOrder)
{
    std::vector<int> viLog;
    oCArrayTestItem aItems[5];
    for (int i = 0; i < 5; ++i)
    {
        aItems[i].m_pLog = &viLog;
        // Tags count from 0 here, so the log shows the array indices directly.
        aItems[i].m_iTag = i;
    }
    // Filled with AddItem and never given to a scheduler, so one chunk can be run by itself.
    oCArrayTestStep oStep;
    for (oCArrayTestItem& rItem : aItems)
        oStep.AddItem(&rItem);
    oCArrayTestStep::_oCTaskSet oSet(&oStep, &g_oArrayTestTime);
    EXPECT_EQ(oSet.m_uCount, 5u);
    // The range is half open: start 1 and end 4 call indices 1, 2 and 3, leaving out 0 and 4. An
    // end taken as included would make neighbouring chunks call their border object twice.
    oSet.Execute(1, 4, 3);
    EXPECT_EQ(viLog, (std::vector<int>{1, 2, 3}));
}

TEST(oCTGameAtomArrayScheduleStep, AtomsScheduleWithTheirClassIdentifierAndFixedPriority)
{
    oSScheduler oScheduler;
    oCArrayTestAtom oFirst, oSecond;
    // The template argument and the virtual function have to agree, or a lookup by an atom's class
    // identifier would not find its step.
    EXPECT_EQ(oCArrayTestAtom::Step::Id, oFirst.GetClassHash());
    oFirst.m_pScheduler = oSecond.m_pScheduler = &oScheduler;
    oFirst.GameStart(oScheduler);
    oSecond.GameStart(oScheduler);
    // The priority 30 and the identifier come from the alias Step, not from the atoms, so both
    // atoms share this step.
    oIScheduleStep* pStep = oScheduler.FindStep(30, oCArrayTestAtom::ClassHash);
    ASSERT_NE(pStep, nullptr);
    EXPECT_EQ(oScheduler.GetStepCount(), 1u);

    oFirst.m_bStopSelf = true; // leaves from inside its own update
    EXPECT_TRUE(oScheduler.Run(g_oArrayTestTime));
    EXPECT_TRUE(oScheduler.Run(g_oArrayTestTime));
    // Both atoms update in the first pass, where oFirst leaves; only oSecond is still there in the
    // second, giving 1 and 2.
    EXPECT_EQ(oFirst.m_iUpdates, 1);
    EXPECT_EQ(oSecond.m_iUpdates, 2);

    oSecond.GameStop(oScheduler);
    oSecond.GameStop(oScheduler); // not scheduled any more: nothing
    EXPECT_EQ(oScheduler.GetStepCount(), 0u);
}
