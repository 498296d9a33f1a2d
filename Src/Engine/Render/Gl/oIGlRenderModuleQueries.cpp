// Occlusion queries and GPU timers of the OpenGL module.
#include "Engine/Render/Gl/oIGlRenderModule.h"

#include "Kernel/Time/oIClock.h"
#include "Engine/Render/Gl/oGlEntryPoints.h"
#include "Engine/Render/Module/oCGpuTimer.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace oGlQueryImpl
{
// Yields 0 when the entry point is missing. GL hands out no query named 0, so the callers read 0
// as "no query" and skip their GL calls.
GLuint NewQuery()
{
    GLuint uName = 0;
    if (oglGenQueries != nullptr)
        oglGenQueries(1, &uName);
    return uName;
}

// Zeroes the caller's field even when nothing was deleted, so a second call on the same field does
// nothing.
void DeleteQuery(uint32_t& a_ruName)
{
    if (a_ruName != 0 && oglDeleteQueries != nullptr)
    {
        const GLuint uName = a_ruName;
        oglDeleteQueries(1, &uName);
    }
    a_ruName = 0;
}

void Unlink(oCOcclusionQueryList& a_rList, oSOcclusionQuery* a_pQuery)
{
    // Only a record of this list: an untracked record has nothing to undo.
    if (a_pQuery->IsLinked() && a_pQuery->GetList() == &a_rList)
        oUnlinkListNode(a_rList, a_pQuery);
}
} // namespace oGlQueryImpl

void oIGlRenderModule::ResetActiveQueries()
{
    for (oSOcclusionQuery* pQuery : m_oActiveQueries)
        pQuery->m_uFetched = 0;
}

// Gives each tracked record a fresh GL query with no draws in between. Tracking is off because the
// records are already in the list, which must not change while the loop walks it.
void oIGlRenderModule::ReissueActiveQueries()
{
    for (oSOcclusionQuery* pQuery : m_oActiveQueries)
    {
        BeginQuery(pQuery, false);
        EndQuery(pQuery);
    }
}

// GL allows one running samples-passed query at a time, so calls must pair with EndQuery and not
// nest; m_uCurrentGlQuery carries the name from one to the other.
void oIGlRenderModule::BeginQuery(oSOcclusionQuery* a_pQuery, bool a_bTrack)
{
    a_pQuery->m_uState = oSOcclusionQuery::Running;
    m_pCurrentQuery = a_pQuery;
    if (a_bTrack && !a_pQuery->IsLinked())
        oPushListNodeFront(m_oActiveQueries, a_pQuery);
    // A record begun again (reissued) would otherwise leave its older GL
    // query behind for good.
    oGlQueryImpl::DeleteQuery(a_pQuery->m_uGlQuery);
    m_uCurrentGlQuery = oGlQueryImpl::NewQuery();
    a_pQuery->m_uGlQuery = m_uCurrentGlQuery;
    if (m_uCurrentGlQuery != 0 && oglBeginQuery != nullptr)
        oglBeginQuery(GL_SAMPLES_PASSED, m_uCurrentGlQuery);
}

void oIGlRenderModule::EndQuery(oSOcclusionQuery* a_pQuery)
{
    m_pCurrentQuery = nullptr;
    a_pQuery->m_uState = oSOcclusionQuery::Ended;
    // Ending a query when none was begun would be a GL error.
    if (m_uCurrentGlQuery != 0 && oglEndQuery != nullptr)
        oglEndQuery(GL_SAMPLES_PASSED);
    m_uCurrentGlQuery = 0;
}

bool oIGlRenderModule::IsQueryResultAvailable(oSOcclusionQuery* a_pQuery)
{
    if (a_pQuery->m_uGlQuery == 0 || oglGetQueryObjectiv == nullptr)
        return false;
    GLint iAvailable = 0;
    oglGetQueryObjectiv(a_pQuery->m_uGlQuery, GL_QUERY_RESULT_AVAILABLE, &iAvailable);
    return iAvailable != 0;
}

// Polls first, so a ready result costs no sleep, then about every millisecond until
// m_uMaxQueryWait microseconds have passed: at 5000 that is about five sleeps. On a timeout
// m_uResult keeps its earlier value and the state says TimedOut. Either way the record leaves the
// active list and its GL query is deleted.
void oIGlRenderModule::GetQueryResult(oSOcclusionQuery* a_pQuery)
{
    oIClock& rClock = oGetClock();
    const int64_t iStart = rClock.NowMicroseconds();
    bool bAvailable = IsQueryResultAvailable(a_pQuery);
    while (!bAvailable)
    {
        rClock.SleepMicroseconds(1000);
        if (rClock.NowMicroseconds() - iStart > int64_t(m_uMaxQueryWait))
            break;
        bAvailable = IsQueryResultAvailable(a_pQuery);
    }
    oGlQueryImpl::Unlink(m_oActiveQueries, a_pQuery);
    if (bAvailable)
    {
        GLuint uSamples = 0;
        if (oglGetQueryObjectuiv != nullptr)
            oglGetQueryObjectuiv(a_pQuery->m_uGlQuery, GL_QUERY_RESULT, &uSamples);
        a_pQuery->m_uResult = uSamples;
    }
    oGlQueryImpl::DeleteQuery(a_pQuery->m_uGlQuery);
    a_pQuery->m_uState = bAvailable ? oSOcclusionQuery::Ready : oSOcclusionQuery::TimedOut;
}

void oIGlRenderModule::ReleaseQuery(oSOcclusionQuery* a_pQuery)
{
    a_pQuery->m_uState = oSOcclusionQuery::Idle;
    oGlQueryImpl::Unlink(m_oActiveQueries, a_pQuery);
    oGlQueryImpl::DeleteQuery(a_pQuery->m_uGlQuery);
}

void oIGlRenderModule::BeginGpuTimer(oCGpuTimer* a_pTimer)
{
    if (!m_bGpuTiming)
        return;
    // The old end goes too: paired with a new start it would give a meaningless span.
    oGlQueryImpl::DeleteQuery(a_pTimer->m_uStartQuery);
    oGlQueryImpl::DeleteQuery(a_pTimer->m_uEndQuery);
    a_pTimer->m_uStartQuery = oGlQueryImpl::NewQuery();
    if (a_pTimer->m_uStartQuery != 0 && oglQueryCounter != nullptr)
        oglQueryCounter(a_pTimer->m_uStartQuery, GL_TIMESTAMP);
    a_pTimer->m_bResolved = false;
}

void oIGlRenderModule::EndGpuTimer(oCGpuTimer* a_pTimer)
{
    if (!m_bGpuTiming)
        return;
    // A second stop replaces the first end timestamp.
    oGlQueryImpl::DeleteQuery(a_pTimer->m_uEndQuery);
    a_pTimer->m_uEndQuery = oGlQueryImpl::NewQuery();
    if (a_pTimer->m_uEndQuery != 0 && oglQueryCounter != nullptr)
        oglQueryCounter(a_pTimer->m_uEndQuery, GL_TIMESTAMP);
    a_pTimer->m_bResolved = false;
}

// Marks the timer resolved even when a query is missing or the wait runs out; the elapsed time is
// then 0. With timing off the timer is not touched.
void oIGlRenderModule::ResolveGpuTimer(oCGpuTimer* a_pTimer)
{
    if (!m_bGpuTiming)
        return;
    a_pTimer->m_dElapsed = 0.0;
    if (a_pTimer->m_uStartQuery != 0 && a_pTimer->m_uEndQuery != 0 && oglGetQueryObjectui64v != nullptr)
    {
        // Profiling only: spin without sleeping, but never for good (a query
        // whose timestamp was refused never becomes available).
        oIClock& rClock = oGetClock();
        const int64_t iStart = rClock.NowMicroseconds();
        GLuint64 uAvailable = 0;
        // The end timestamp was requested last, so once it is available the start is too.
        oglGetQueryObjectui64v(a_pTimer->m_uEndQuery, GL_QUERY_RESULT_AVAILABLE, &uAvailable);
        while (uAvailable == 0 && rClock.NowMicroseconds() - iStart <= int64_t(kuGpuTimerMaxWaitMicroSec))
            oglGetQueryObjectui64v(a_pTimer->m_uEndQuery, GL_QUERY_RESULT_AVAILABLE, &uAvailable);
        if (uAvailable != 0)
        {
            GLuint64 uStart = 0, uEnd = 0;
            oglGetQueryObjectui64v(a_pTimer->m_uStartQuery, GL_QUERY_RESULT, &uStart);
            oglGetQueryObjectui64v(a_pTimer->m_uEndQuery, GL_QUERY_RESULT, &uEnd);
            a_pTimer->m_uStartTimestamp = uStart;
            a_pTimer->m_uEndTimestamp = uEnd;
            // GL timestamps are nanoseconds, so this gives milliseconds: 7500000 - 5000000 becomes
            // 2.5. The signed cast turns an end before its start into a small negative value
            // instead of a huge one.
            a_pTimer->m_dElapsed = double(int64_t(uEnd - uStart)) / 1000000.0;
        }
    }
    oGlQueryImpl::DeleteQuery(a_pTimer->m_uStartQuery);
    oGlQueryImpl::DeleteQuery(a_pTimer->m_uEndQuery);
    a_pTimer->m_bResolved = true;
}

// Not tied to m_bGpuTiming, so queries made before timing was switched off are freed too.
void oIGlRenderModule::ReleaseGpuTimer(oCGpuTimer* a_pTimer)
{
    oGlQueryImpl::DeleteQuery(a_pTimer->m_uStartQuery);
    oGlQueryImpl::DeleteQuery(a_pTimer->m_uEndQuery);
}
