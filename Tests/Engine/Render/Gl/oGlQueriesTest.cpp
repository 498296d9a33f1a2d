// Occlusion queries and GPU timers against stand-in GL query entry points,
// so results that never arrive and the clock that bounds the wait are ours.
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oGlEntryPoints.h"
#include "Engine/Render/Module/oCGpuTimer.h"

#include "Kernel/Time/oIClock.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
// The GL side of the queries: names handed out, deleted names, which
// queries are available and what they hold.
struct GlQueryStub
{
    // Names start at 1, so 0 stays free to mean "no query". No name is handed out twice, so a
    // reissued query can be told from the one it replaces.
    GLuint m_uNext = 1;
    // A deleted name keeps its entry with false, so a test can ask about a name after it is gone.
    std::map<GLuint, bool> m_mLive;
    std::map<GLuint, GLuint64> m_mValue;
    // One switch for all queries: both polling stubs read it, so false holds back occlusion
    // results and timestamps alike.
    bool m_bAvailable = true;
    std::vector<GLuint> m_vBegun;
    // Counts calls of the two stubs that answer availability, the 64-bit result reads included.
    // The 32-bit result read is not counted.
    uint32_t m_uPolls = 0;
};
// GL entry points are plain functions without a user pointer, so the stubs reach their state
// through this global. It is set only between SetUp and TearDown.
GlQueryStub* g_pGlQueryStub = nullptr;

void APIENTRY StubGenQueries(GLsizei n, GLuint* p)
{
    for (GLsizei i = 0; i < n; ++i)
    {
        p[i] = g_pGlQueryStub->m_uNext++;
        g_pGlQueryStub->m_mLive[p[i]] = true;
    }
}
void APIENTRY StubDeleteQueries(GLsizei n, const GLuint* p)
{
    // Deleting name 0 only adds a false entry, which LiveQueries does not count.
    for (GLsizei i = 0; i < n; ++i)
        g_pGlQueryStub->m_mLive[p[i]] = false;
}
void APIENTRY StubBeginQuery(GLenum, GLuint a_uName) { g_pGlQueryStub->m_vBegun.push_back(a_uName); }
void APIENTRY StubEndQuery(GLenum) {}
void APIENTRY StubGetQueryObjectiv(GLuint, GLenum, GLint* p)
{
    ++g_pGlQueryStub->m_uPolls;
    *p = g_pGlQueryStub->m_bAvailable ? 1 : 0;
}
// The result is derived from the name, so that a result really read is never 0 for the names used
// here: query 4 answers 400.
void APIENTRY StubGetQueryObjectuiv(GLuint a_uName, GLenum, GLuint* p) { *p = GLuint(a_uName * 100); }
// Issuing a timestamp stores 0 for its name. A test that wants other times must write them after
// Start and Stop, or they are overwritten here.
void APIENTRY StubQueryCounter(GLuint a_uName, GLenum) { g_pGlQueryStub->m_mValue[a_uName] = 0; }
void APIENTRY StubGetQueryObjectui64v(GLuint a_uName, GLenum a_eWhat, GLuint64* p)
{
    ++g_pGlQueryStub->m_uPolls;
    // The same entry point serves both questions: availability answers 1 or 0, anything else the
    // stored timestamp in nanoseconds.
    if (a_eWhat == GL_QUERY_RESULT_AVAILABLE)
        *p = g_pGlQueryStub->m_bAvailable ? 1 : 0;
    else
        *p = g_pGlQueryStub->m_mValue[a_uName];
}

// A clock whose time moves on by a step at every reading and every sleep.
class GlQueryTestClock : public oIClock
{
public:
    // Installs itself as the clock and keeps the one it replaces; the destructor puts that back,
    // so the test clock rules just for its own scope.
    explicit GlQueryTestClock(int64_t a_iStep) : m_iStep(a_iStep) { m_pPrevious = oSetClock(this); }
    ~GlQueryTestClock() override { oSetClock(m_pPrevious); }
    // Time moves before it is returned: with a step of 100 the first reading is 100. With a step
    // of 0 only sleeps move the time.
    int64_t NowMicroseconds() override { return m_iNow += m_iStep; }
    void SleepMicroseconds(int64_t a_iMicroseconds) override
    {
        // Returns at once and moves the time by exactly the requested amount, without the step, so
        // waits cost no real time.
        m_iNow += a_iMicroseconds;
        ++m_iSleeps;
    }
    int64_t m_iNow = 0;
    int64_t m_iStep;
    int64_t m_iSleeps = 0;

private:
    oIClock* m_pPrevious = nullptr;
};

// Swaps eight GL entry points for the stubs around each test. The module is a member, so it is
// destroyed after TearDown, when the stubs are out of reach; queries have to be given back within
// the test body.
class GlQueries : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_pGlQueryStub = &m_oStub;
        // The slot numbers here must match those in TearDown, since the casts to void* drop the
        // signatures and the compiler could not notice a mix-up.
        m_aSaved[0] = reinterpret_cast<void*>(oglGenQueries);
        m_aSaved[1] = reinterpret_cast<void*>(oglDeleteQueries);
        m_aSaved[2] = reinterpret_cast<void*>(oglBeginQuery);
        m_aSaved[3] = reinterpret_cast<void*>(oglEndQuery);
        m_aSaved[4] = reinterpret_cast<void*>(oglGetQueryObjectiv);
        m_aSaved[5] = reinterpret_cast<void*>(oglGetQueryObjectuiv);
        m_aSaved[6] = reinterpret_cast<void*>(oglQueryCounter);
        m_aSaved[7] = reinterpret_cast<void*>(oglGetQueryObjectui64v);
        oglGenQueries = &StubGenQueries;
        oglDeleteQueries = &StubDeleteQueries;
        oglBeginQuery = &StubBeginQuery;
        oglEndQuery = &StubEndQuery;
        oglGetQueryObjectiv = &StubGetQueryObjectiv;
        oglGetQueryObjectuiv = &StubGetQueryObjectuiv;
        oglQueryCounter = &StubQueryCounter;
        oglGetQueryObjectui64v = &StubGetQueryObjectui64v;
    }
    void TearDown() override
    {
        oglGenQueries = reinterpret_cast<PFNGLGENQUERIESPROC>(m_aSaved[0]);
        oglDeleteQueries = reinterpret_cast<PFNGLDELETEQUERIESPROC>(m_aSaved[1]);
        oglBeginQuery = reinterpret_cast<PFNGLBEGINQUERYPROC>(m_aSaved[2]);
        oglEndQuery = reinterpret_cast<PFNGLENDQUERYPROC>(m_aSaved[3]);
        oglGetQueryObjectiv = reinterpret_cast<PFNGLGETQUERYOBJECTIVPROC>(m_aSaved[4]);
        oglGetQueryObjectuiv = reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(m_aSaved[5]);
        oglQueryCounter = reinterpret_cast<PFNGLQUERYCOUNTERPROC>(m_aSaved[6]);
        oglGetQueryObjectui64v = reinterpret_cast<PFNGLGETQUERYOBJECTUI64VPROC>(m_aSaved[7]);
        // Cleared after the real entry points are back, so no installed stub is left with a null
        // state.
        g_pGlQueryStub = nullptr;
    }
    uint32_t LiveQueries() const
    {
        uint32_t uLive = 0;
        // Counts names generated and not deleted; 0 at the end of a test means that no GL query
        // leaked.
        for (const auto& rEntry : m_oStub.m_mLive)
            uLive += rEntry.second ? 1 : 0;
        return uLive;
    }
    std::vector<oSOcclusionQuery*> ListOrder() const
    {
        // Copies the linked list into a vector, so that one comparison checks members, order and
        // duplicates.
        std::vector<oSOcclusionQuery*> v;
        for (oSOcclusionQuery* p : m_oModule.GetActiveQueries())
            v.push_back(p);
        return v;
    }
    // One slot for each replaced entry point, in the order used by SetUp.
    void* m_aSaved[8] = {};
    GlQueryStub m_oStub;
    oCGlslRenderModule m_oModule;
};
} // namespace

TEST_F(GlQueries, TrackedQueriesFormTheActiveListNewestFirst)
{
    oSOcclusionQuery a, b, c;
    for (oSOcclusionQuery* p : {&a, &b, &c})
    {
        m_oModule.BeginQuery(p, true);
        EXPECT_EQ(m_oModule.GetCurrentQuery(), p);
        EXPECT_EQ(m_oModule.GetCurrentGlQuery(), p->m_uGlQuery);
        EXPECT_EQ(p->m_uState, oSOcclusionQuery::Running);
        m_oModule.EndQuery(p);
        EXPECT_EQ(m_oModule.GetCurrentQuery(), nullptr);
        EXPECT_EQ(m_oModule.GetCurrentGlQuery(), 0u);
        EXPECT_EQ(p->m_uState, oSOcclusionQuery::Ended);
    }
    // Begun as a, b, c, the records stand as c, b, a: each tracked begin links at the head.
    EXPECT_EQ(ListOrder(), (std::vector<oSOcclusionQuery*>{&c, &b, &a}));

    // Releasing the middle record keeps head and tail.
    m_oModule.ReleaseQuery(&b);
    EXPECT_EQ(ListOrder(), (std::vector<oSOcclusionQuery*>{&c, &a}));
    EXPECT_EQ(m_oModule.GetActiveQueries().GetCount(), 2u);
    EXPECT_EQ(m_oModule.GetActiveQueries().GetLast(), &a);
    EXPECT_EQ(b.m_uState, oSOcclusionQuery::Idle);
    EXPECT_EQ(b.m_uGlQuery, 0u);
    EXPECT_FALSE(b.IsLinked());

    // Reissuing keeps order and count, with fresh GL queries and none left behind.
    a.m_uFetched = c.m_uFetched = 1;
    // Resetting clears the fetched marks of all linked records; the sum of two unsigned marks set
    // to 1 is 0 only once both are cleared.
    m_oModule.ResetActiveQueries();
    EXPECT_EQ(a.m_uFetched + c.m_uFetched, 0u);
    // Kept because reissuing overwrites the record's name, and the old one must be shown to be
    // deleted.
    const uint32_t uOldA = a.m_uGlQuery;
    m_oModule.ReissueActiveQueries();
    EXPECT_EQ(ListOrder(), (std::vector<oSOcclusionQuery*>{&c, &a}));
    EXPECT_NE(a.m_uGlQuery, uOldA);
    EXPECT_FALSE(m_oStub.m_mLive[uOldA]);
    // Two records, two live queries: the old pair was deleted when the new pair was made.
    EXPECT_EQ(LiveQueries(), 2u);

    // Reading a result also unlinks the record and gives its GL query back. That is why releasing
    // c alone, below, empties the list and brings the live count to 0.
    m_oModule.GetQueryResult(&a);
    EXPECT_EQ(a.m_uState, oSOcclusionQuery::Ready);
    EXPECT_GT(a.m_uResult, 0u);
    m_oModule.ReleaseQuery(&c);
    EXPECT_TRUE(m_oModule.GetActiveQueries().IsEmpty());
    // The first element of an empty list is the end marker, not a null pointer.
    EXPECT_EQ(m_oModule.GetActiveQueries().GetFirst(), oListEnd<oSOcclusionQuery>());
    EXPECT_EQ(LiveQueries(), 0u);
}

TEST_F(GlQueries, UntrackedRecordsLeaveTheListAlone)
{
    oSOcclusionQuery a, loose;
    m_oModule.BeginQuery(&a, true);
    m_oModule.EndQuery(&a);
    // A second tracked begin of a linked record does not link it twice.
    m_oModule.BeginQuery(&a, true);
    m_oModule.EndQuery(&a);
    // With false the record gets a GL query but no place in the list.
    m_oModule.BeginQuery(&loose, false);
    m_oModule.EndQuery(&loose);
    m_oModule.ReleaseQuery(&loose);
    // Asking for the result of a record already released must neither link it nor leave a GL query
    // behind.
    m_oModule.GetQueryResult(&loose);
    EXPECT_EQ(ListOrder(), (std::vector<oSOcclusionQuery*>{&a}));
    m_oModule.ReleaseQuery(&a);
    // Record a was begun twice but released once, so 0 also shows that the second begin left no
    // query of the first behind.
    EXPECT_EQ(LiveQueries(), 0u);
}

TEST_F(GlQueries, AResultThatNeverArrivesTimesOutAfterTheMaximumWait)
{
    struct Case
    {
        uint32_t wait;
        int64_t sleepsAtLeast;
    };
    // Waits in microseconds against sleeps of 1000. For 2500 the time runs 1000, 2000, 3000 and
    // passes the wait at the third sleep. For 10000 the tenth sleep only reaches the limit, so one
    // more is needed. A wait of 0 still sleeps once.
    for (const Case& c : {Case{10000, 10}, Case{0, 1}, Case{2500, 3}})
    {
        // A step of 0 makes readings free, so m_iNow is the time slept and nothing else. Each case
        // starts again at 0.
        GlQueryTestClock oClock(0);
        m_oStub.m_bAvailable = false;
        m_oModule.SetMaxQueryWait(c.wait);
        oSOcclusionQuery q;
        m_oModule.BeginQuery(&q, true);
        m_oModule.EndQuery(&q);
        m_oModule.GetQueryResult(&q);
        // A timeout ends like a release: the GL query is deleted and the record unlinked, with its
        // state telling the two apart.
        EXPECT_EQ(q.m_uState, oSOcclusionQuery::TimedOut);
        EXPECT_EQ(q.m_uGlQuery, 0u);
        EXPECT_FALSE(q.IsLinked());
        // 1 ms sleeps until the wait is exceeded: slightly more than it.
        EXPECT_GE(oClock.m_iSleeps, c.sleepsAtLeast);
        // Together with the next check this allows at most one sleep beyond the wait.
        EXPECT_LE(oClock.m_iNow, int64_t(c.wait) + 1000);
        EXPECT_GT(oClock.m_iNow, int64_t(c.wait));
    }
    EXPECT_EQ(LiveQueries(), 0u);
}

TEST_F(GlQueries, GpuTimersMeasureOnlyWhileTimingIsOn)
{
    oCGpuTimer oTimer(oCString("Frame"));
    // Values set by hand, so that a Start or Stop that touched the timer with timing off would
    // show.
    oTimer.m_dElapsed = 7.0;
    oTimer.m_bResolved = true;
    m_oModule.SetGpuTiming(false);
    oTimer.Start();
    oTimer.Stop();
    EXPECT_EQ(oTimer.m_uStartQuery, 0u);
    EXPECT_TRUE(oTimer.IsResolved());
    EXPECT_FLOAT_EQ(oTimer.GetTime(), 7.0f);

    m_oModule.SetGpuTiming(true);
    oTimer.Start();
    oTimer.Stop();
    // A new measurement takes back the resolved mark, so the old 7.0 is no longer the answer.
    EXPECT_FALSE(oTimer.IsResolved());
    // Written after Stop, as issuing the timestamps set both to 0.
    m_oStub.m_mValue[oTimer.m_uStartQuery] = 1000000;
    m_oStub.m_mValue[oTimer.m_uEndQuery] = 3500000;
    // 3500000 - 1000000 = 2500000 ns, which is 2.5 ms.
    EXPECT_FLOAT_EQ(oTimer.GetTime(), 2.5f);
    EXPECT_TRUE(oTimer.IsResolved());
    // Reading gives both queries back and zeroes their names, while the timestamps stay in the
    // timer.
    EXPECT_EQ(oTimer.m_uStartQuery + oTimer.m_uEndQuery, 0u);
    EXPECT_EQ(oTimer.m_uEndTimestamp, 3500000u);

    // Started but never stopped: elapsed 0, so the (empty) children's sum.
    oTimer.Start();
    EXPECT_FLOAT_EQ(oTimer.GetTime(), 0.0f);
    EXPECT_TRUE(oTimer.IsResolved());
    // Resolving without a start: elapsed 0 and resolved.
    oCGpuTimer oFresh;
    m_oModule.ResolveGpuTimer(&oFresh);
    EXPECT_TRUE(oFresh.IsResolved());
    EXPECT_EQ(oFresh.m_dElapsed, 0.0);
    EXPECT_EQ(LiveQueries(), 0u);
}

TEST_F(GlQueries, ATimestampThatNeverArrivesStopsTheSpin)
{
    // Each reading costs 100 microseconds, so a loop that only reads the clock still reaches its
    // limit. With a step of 0 it would spin forever.
    GlQueryTestClock oClock(100);
    m_oModule.SetGpuTiming(true);
    oCGpuTimer oTimer;
    oTimer.Start();
    oTimer.Stop();
    m_oStub.m_bAvailable = false;
    oTimer.Resolve();
    EXPECT_TRUE(oTimer.IsResolved());
    EXPECT_EQ(oTimer.m_dElapsed, 0.0);
    EXPECT_EQ(oClock.m_iSleeps, 0); // spins, never sleeps
    EXPECT_GT(oClock.m_iNow, int64_t(oIGlRenderModule::kuGpuTimerMaxWaitMicroSec));
    // Both queries are given back although neither timestamp was ever available.
    EXPECT_EQ(LiveQueries(), 0u);
}

TEST_F(GlQueries, GpuTimerTreesSumTheirChildren)
{
    m_oModule.SetGpuTiming(true);
    oCGpuTimer oParent(oCString("Scene")), oFirst(oCString("Opaque")), oSecond(oCString("Alpha"));
    // The root is shared by the whole process, so the parent has to be taken out again before this
    // test ends.
    oCGpuTimer::GetRoot().AddChild(&oParent);
    oParent.AddChild(&oFirst);
    oParent.AddChild(&oSecond);
    // Children are appended, so they stand in the order added, unlike the active occlusion
    // queries.
    EXPECT_EQ(oParent.GetChildren().GetFirst(), &oFirst);
    EXPECT_EQ(oParent.GetChildren().GetLast(), &oSecond);
    oFirst.m_dElapsed = 1.5;
    oSecond.m_dElapsed = 2.0;
    for (oCGpuTimer* p : {&oParent, &oFirst, &oSecond})
        p->m_bResolved = true;
    // The parent has no time of its own, so it reports 1.5 + 2.0 = 3.5 ms, or 3500 microseconds.
    EXPECT_FLOAT_EQ(oParent.GetTime(), 3.5f);
    EXPECT_DOUBLE_EQ(oParent.GetAverageMicroseconds(), 3500.0);
    // A time of its own wins over the children's.
    oParent.m_dElapsed = 9.0;
    EXPECT_FLOAT_EQ(oParent.GetTime(), 9.0f);

    oCString sName;
    oSecond.GetFullName(sName);
    EXPECT_STREQ(sName.GetText(), "Root > Scene > Alpha");
    sName = "";
    oCGpuTimer::GetRoot().GetFullName(sName);
    EXPECT_STREQ(sName.GetText(), "Root");

    {
        oCGpuTimer oShortLived;
        // The child dies at the end of this scope while still linked; its destructor has to take
        // it out of the parent's list.
        oSecond.AddChild(&oShortLived);
    }
    EXPECT_TRUE(oSecond.GetChildren().IsEmpty());
    oCGpuTimer::GetRoot().RemoveChild(&oParent);
    EXPECT_TRUE(oCGpuTimer::GetRoot().GetChildren().IsEmpty());
}

TEST_F(GlQueries, GpuTimerElapsedMsReadsOnceAndResetTreeReleasesHeldQueries)
{
    m_oModule.SetGpuTiming(true);
    // A resolved timer answers its stored time without the module.
    oCGpuTimer oDone;
    oDone.m_dElapsed = 4.25;
    oDone.m_bResolved = true;
    // Taken before the read, so that an unchanged count proves that GL was not asked.
    const uint32_t uPolls = m_oStub.m_uPolls;
    EXPECT_FLOAT_EQ(oDone.GetElapsedMs(), 4.25f);
    EXPECT_EQ(m_oStub.m_uPolls, uPolls);

    // Own time only: a parent without time of its own reports 0 here.
    oCGpuTimer oParent(oCString("Scene")), oFirst(oCString("Opaque")), oSecond(oCString("Alpha")),
        oNested(oCString("Decals"));
    oParent.AddChild(&oFirst);
    oParent.AddChild(&oSecond);
    oFirst.AddChild(&oNested);
    oFirst.Start();
    oFirst.Stop();
    m_oStub.m_mValue[oFirst.m_uStartQuery] = 2000000;
    m_oStub.m_mValue[oFirst.m_uEndQuery] = 2750000;
    // 2750000 - 2000000 = 750000 ns, or 0.75 ms. This read also gives the pair back, so oFirst
    // holds no query from here on.
    EXPECT_FLOAT_EQ(oFirst.GetElapsedMs(), 0.75f);
    // Marked by hand, so the parent answers its stored 0 while GetTime still falls back to the
    // children.
    oParent.m_bResolved = true;
    EXPECT_FLOAT_EQ(oParent.GetElapsedMs(), 0.0f);
    EXPECT_FLOAT_EQ(oParent.GetTime(), 0.75f);

    // Every timer of the tree is cleared; queries still held (a stretch
    // started and stopped but never read) go back to the device.
    oSecond.Start();
    oSecond.Stop();
    oNested.Start();
    oNested.m_dElapsed = 1.0;
    oNested.m_uEndTimestamp = 9;
    // Two from oSecond and one from oNested, which was started but not stopped.
    EXPECT_EQ(LiveQueries(), 3u);
    // oNested is a grandchild, so the reset has to go down the whole tree and not just one level.
    oParent.ResetTree();
    EXPECT_EQ(LiveQueries(), 0u);
    for (const oCGpuTimer* p : {&oParent, &oFirst, &oSecond, &oNested})
    {
        EXPECT_EQ(p->m_uStartQuery + p->m_uEndQuery, 0u) << p->GetName().GetText();
        EXPECT_EQ(p->m_uStartTimestamp + p->m_uEndTimestamp, 0u) << p->GetName().GetText();
        EXPECT_EQ(p->m_dElapsed, 0.0) << p->GetName().GetText();
    }
    // The resolved marks stay as they were.
    EXPECT_TRUE(oParent.IsResolved());
    EXPECT_TRUE(oFirst.IsResolved());
    EXPECT_FALSE(oSecond.IsResolved());
    EXPECT_FALSE(oNested.IsResolved());

    // A timer without children clears only itself.
    oCGpuTimer oAlone;
    oAlone.m_dElapsed = 3.0;
    oAlone.ResetTree();
    EXPECT_EQ(oAlone.m_dElapsed, 0.0);

    // With GPU timing off nothing is issued; a pending pair still goes back.
    m_oModule.SetGpuTiming(false);
    oCGpuTimer oOff;
    oOff.Start();
    oOff.Stop();
    EXPECT_EQ(oOff.m_uStartQuery + oOff.m_uEndQuery, 0u);
    EXPECT_FLOAT_EQ(oOff.GetElapsedMs(), 0.0f);
    m_oModule.SetGpuTiming(true);
    // Issued while timing is on and cleared after it is off: the switch stops new queries but must
    // not keep a held one from being deleted.
    oOff.Start();
    m_oModule.SetGpuTiming(false);
    EXPECT_EQ(LiveQueries(), 1u);
    oOff.ResetTree();
    EXPECT_EQ(LiveQueries(), 0u);
}
