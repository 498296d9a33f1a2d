/*
 * Starts, names, prioritises and joins threads on top of pthreads, and keeps the main thread id,
 * message pump and start routine of the process. oStartThread and ThreadEntry meet through a
 * shared record: the thread copies its settings and reports its id, then waits at a gate while the
 * starter sets its priority. The starter gives up its reference through oJoinThread, a successful
 * oJoinThreadFor or oDetachThread, and must not use the handle afterwards. Waits with a time-out
 * and waits without joining watch a flag the thread sets as it ends.
 */
#include "Kernel/Threads/oThread.h"

#include "Kernel/Time/oIClock.h"
#include "Kernel/Threads/oSThreadHook.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <limits.h>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

// One per started thread, shared by the starter's handle and the thread
// itself; the last of the two to let go frees it.
struct oSThreadRecord
{
    pthread_t m_oThread{};
    std::mutex m_oMutex;
    std::condition_variable m_oChanged;
    const oSThreadSettings* m_pStartSettings = nullptr; // valid until m_bReady
    std::string m_sName;
    uint32_t m_uId = 0;
    std::atomic<uint32_t> m_uPriorityIndex{3};
    bool m_bReady = false;    // the thread copied its settings and knows its id
    bool m_bResumed = false;
    bool m_bEnded = false;
    std::atomic<int> m_iReferences{2};

    void Release()
    {
        if (m_iReferences.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
};

namespace
{
// Null before any dynamic initialiser runs, so a routine set by another file's static initialiser
// is not overwritten later.
constinit std::atomic<oFnThreadStartRoutine> s_pfnThreadStartRoutine{nullptr};
} // namespace

void oSetThreadStartRoutine(oFnThreadStartRoutine a_pfnRoutine)
{
    s_pfnThreadStartRoutine.store(a_pfnRoutine);
}

oFnThreadStartRoutine oGetThreadStartRoutine()
{
    return s_pfnThreadStartRoutine.load();
}

namespace
{
// 2^31 ms, about 24.8 days: the longest time-out oJoinThreadFor hands to the clock.
constexpr int64_t oLongestTimedWaitMilliseconds = int64_t(1) << 31;
const int32_t g_aiPriorityTable[7] = {-15, -2, -1, 0, 1, 2, 15};
// Scheduler niceness standing in for each priority index.
const int g_aiNiceTable[7] = {19, 10, 5, 0, -5, -10, -19};

thread_local std::string t_sThreadName;

std::atomic<oFnMessagePump> g_pfnMessagePump{nullptr};

uint32_t CurrentId()
{
    return static_cast<uint32_t>(gettid());
}

// Starts as the thread that runs the static initialisers; oSetMainThreadId replaces it.
std::atomic<uint32_t> g_uMainThreadId{CurrentId()};

void ApplyNice(uint32_t a_uThreadId, uint32_t a_uIndex)
{
    // Raising may need privileges; the requested index stays readable.
    setpriority(PRIO_PROCESS, static_cast<id_t>(a_uThreadId), g_aiNiceTable[a_uIndex < 7 ? a_uIndex : 6]);
}

bool ApplyAffinity(pthread_t a_oThread, uint32_t a_uMask)
{
    cpu_set_t oSet;
    CPU_ZERO(&oSet);
    // Bit n stands for processor n, so mask 5 selects processors 0 and 2, and processors from 32
    // up cannot be chosen. Mask 0 gives an empty set, which the system refuses: the answer is
    // false.
    for (int iCpu = 0; iCpu < 32; ++iCpu)
        if (a_uMask & (1u << iCpu))
            CPU_SET(iCpu, &oSet);
    return pthread_setaffinity_np(a_oThread, sizeof(oSet), &oSet) == 0;
}

void SetSystemName(pthread_t a_oThread, const char* a_pName)
{
    // The system refuses names longer than 15 characters, hence the cut; strncpy writes no
    // terminator when it cuts, so the last byte is set by hand.
    char acShort[16];
    std::strncpy(acShort, a_pName, 15);
    acShort[15] = 0;
    pthread_setname_np(a_oThread, acShort);
}

// Announces the end of a thread from a destructor, so that it also happens when pthread_exit
// unwinds the stack, as glibc does. The reference goes last: a waiter may see the flag and release
// its own before notify_all has finished with the record.
struct oSEndGuard
{
    explicit oSEndGuard(oSThreadRecord* a_pRecord) : m_pRecord(a_pRecord) {}
    ~oSEndGuard()
    {
        {
            std::lock_guard<std::mutex> oLock(m_pRecord->m_oMutex);
            m_pRecord->m_bEnded = true;
        }
        m_pRecord->m_oChanged.notify_all();
        m_pRecord->Release();
    }
    oSThreadRecord* m_pRecord;
};

void* ThreadEntry(void* a_pRecord)
{
    oSThreadRecord* pRecord = static_cast<oSThreadRecord*>(a_pRecord);
    oSEndGuard oEnd(pRecord);
    oSThreadSettings oSettings;
    {
        std::unique_lock<std::mutex> oLock(pRecord->m_oMutex);
        // The starter's settings may be gone once m_bReady is seen, so they are copied first,
        // under the lock.
        oSettings = *pRecord->m_pStartSettings;
        pRecord->m_pStartSettings = nullptr;
        pRecord->m_uId = CurrentId();
        pRecord->m_sName = oSettings.m_pName ? oSettings.m_pName : "";
        pRecord->m_bReady = true;
        pRecord->m_oChanged.notify_all();
        // Waiting lets go of the mutex, which is what allows the starter to see m_bReady. A resume
        // that came earlier is not lost, as the flag stays set.
        pRecord->m_oChanged.wait(oLock, [pRecord] { return pRecord->m_bResumed; });
    }
    // Read after the gate, so a routine set while the thread was suspended still runs, on the new
    // thread and ahead of its entry function.
    if (const oFnThreadStartRoutine pfnStart = s_pfnThreadStartRoutine.load())
        pfnStart();
    if (oSettings.m_pName && oSettings.m_pName[0] != 0)
        oSetCurrentThreadDebugName(oSettings.m_pName);
    if (oSettings.m_uAffinityMask != 0)
        ApplyAffinity(pthread_self(), oSettings.m_uAffinityMask);
    oSettings.RunEntry();
    return nullptr;
}
} // namespace

void oSThreadSettings::RunEntry() const
{
    if (m_bRunThreadHooks)
        oRunThreadHooks(true);
    // Called without a check: m_pfnEntry must be set before the thread is started.
    m_pfnEntry(m_uUserData);
    if (m_bRunThreadHooks)
        oRunThreadHooks(false);
}

int32_t oGetThreadPriorityFromIndex(uint32_t a_uIndex)
{
    return g_aiPriorityTable[a_uIndex < 7 ? a_uIndex : 6];
}

oHThread oStartThread(const oSThreadSettings& a_rSettings, uint32_t* a_puThreadId)
{
    oSThreadRecord* pRecord = new oSThreadRecord;
    pRecord->m_pStartSettings = &a_rSettings;
    pRecord->m_uPriorityIndex = a_rSettings.m_uPriorityIndex;

    pthread_attr_t oAttributes;
    pthread_attr_init(&oAttributes);
    if (a_rSettings.m_uStackSize != 0)
    {
        size_t uStack = a_rSettings.m_uStackSize;
        // pthread_attr_setstacksize fails below this minimum and would leave the default size in
        // place.
        if (uStack < static_cast<size_t>(PTHREAD_STACK_MIN))
            uStack = PTHREAD_STACK_MIN;
        pthread_attr_setstacksize(&oAttributes, uStack);
    }
    const int iError = pthread_create(&pRecord->m_oThread, &oAttributes, &ThreadEntry, pRecord);
    pthread_attr_destroy(&oAttributes);
    if (iError != 0)
    {
        // No thread exists to drop the second reference, so the record is deleted directly instead
        // of through Release.
        delete pRecord;
        return nullptr;
    }
    {
        std::unique_lock<std::mutex> oLock(pRecord->m_oMutex);
        pRecord->m_oChanged.wait(oLock, [pRecord] { return pRecord->m_bReady; });
    }
    // The thread waits at its gate until its id is out and its priority set,
    // so its entry finds both in place.
    if (a_rSettings.m_uPriorityIndex != 3)
        ApplyNice(pRecord->m_uId, a_rSettings.m_uPriorityIndex);
    if (a_puThreadId)
        *a_puThreadId = pRecord->m_uId;
    // A thread left suspended stays at its gate until oResumeThread; joining it before that waits
    // for ever.
    if (!a_rSettings.m_bStartSuspended)
        oResumeThread(pRecord);
    return pRecord;
}

void oResumeThread(oHThread a_hThread)
{
    {
        // Setting the flag under the lock keeps the wake-up from falling between the thread's
        // check and its wait. Resuming again changes nothing.
        std::lock_guard<std::mutex> oLock(a_hThread->m_oMutex);
        a_hThread->m_bResumed = true;
    }
    a_hThread->m_oChanged.notify_all();
}

uint32_t oJoinThread(oHThread a_hThread)
{
    const int iError = pthread_join(a_hThread->m_oThread, nullptr);
    // The reference goes even when the join failed; the answer is 0 or the pthread error.
    a_hThread->Release();
    return static_cast<uint32_t>(iError);
}

bool oJoinThreadFor(oHThread a_hThread, int64_t a_iTimeoutMicroseconds)
{
    {
        std::unique_lock<std::mutex> oLock(a_hThread->m_oMutex);
        // Rounded up so the wait is not shorter than asked: 1500 microseconds give 2 ms, and 0
        // gives 1 ms. A negative result is cut to 0 below, which only checks the flag. On a
        // time-out the handle stays valid.
        const int64_t iMilliseconds = a_iTimeoutMicroseconds / 1000 + 1;
        auto Ended = [a_hThread] { return a_hThread->m_bEnded; };
        // Beyond a few weeks a time-out is a wait without limit (and would
        // overflow the clock's arithmetic).
        if (iMilliseconds > oLongestTimedWaitMilliseconds)
            a_hThread->m_oChanged.wait(oLock, Ended);
        else if (!a_hThread->m_oChanged.wait_for(oLock, std::chrono::milliseconds(iMilliseconds > 0 ? iMilliseconds : 0),
                                                  Ended))
            return false;
    }
    // Called after the lock's scope has closed, since the join may free the record and the mutex
    // in it.
    oJoinThread(a_hThread);
    return true;
}

void oDetachThread(oHThread a_hThread)
{
    // The thread's own reference keeps the record until it ends. Resume a suspended thread first:
    // afterwards no handle is left to do it with.
    pthread_detach(a_hThread->m_oThread);
    a_hThread->Release();
}

bool oHasThreadEnded(oHThread a_hThread)
{
    std::lock_guard<std::mutex> oLock(a_hThread->m_oMutex);
    // True once the entry function is over; the handle still has to be joined or detached.
    return a_hThread->m_bEnded;
}

void oWaitForHandle(oHThread a_hThread)
{
    std::unique_lock<std::mutex> oLock(a_hThread->m_oMutex);
    a_hThread->m_oChanged.wait(oLock, [a_hThread] { return a_hThread->m_bEnded; });
}

void oWaitForAll(const oHThread* a_phThreads, uint32_t a_uCount)
{
    for (uint32_t u = 0; u < a_uCount; ++u)
        oWaitForHandle(a_phThreads[u]);
}

uint32_t oGetThreadId(oHThread a_hThread)
{
    // Needs no lock: the id is written before oStartThread returns the handle and does not change
    // afterwards.
    return a_hThread->m_uId;
}

void oSetThreadPriorityIndex(oHThread a_hThread, uint32_t a_uIndex)
{
    // Kept as given, while ApplyNice limits it: index 9 reads back as 9 but runs with the niceness
    // of 6.
    a_hThread->m_uPriorityIndex = a_uIndex;
    ApplyNice(a_hThread->m_uId, a_uIndex);
}

uint32_t oGetThreadPriorityIndex(oHThread a_hThread)
{
    return a_hThread->m_uPriorityIndex;
}

bool oSetThreadAffinity(oHThread a_hThread, uint32_t a_uMask)
{
    return ApplyAffinity(a_hThread->m_oThread, a_uMask);
}

bool oSetCurrentThreadAffinity(uint32_t a_uMask)
{
    return ApplyAffinity(pthread_self(), a_uMask);
}

const char* oGetThreadName(oHThread a_hThread)
{
    return a_hThread->m_sName.c_str();
}

void oSetThreadDebugName(uint32_t a_uThreadId, const char* a_pName)
{
    if (a_uThreadId == CurrentId())
    {
        oSetCurrentThreadDebugName(a_pName);
        return;
    }
    char acPath[64];
    // Another thread's name is reached through its comm file. This changes the system's name only,
    // not the text oGetCurrentThreadDebugName returns there; an unknown id opens no file and does
    // nothing.
    std::snprintf(acPath, sizeof(acPath), "/proc/self/task/%u/comm", a_uThreadId);
    if (FILE* pFile = std::fopen(acPath, "w"))
    {
        std::fprintf(pFile, "%.15s", a_pName);
        std::fclose(pFile);
    }
}

void oSetCurrentThreadDebugName(const char* a_pName)
{
    t_sThreadName = a_pName;
    SetSystemName(pthread_self(), a_pName);
}

const char* oGetCurrentThreadDebugName()
{
    return t_sThreadName.c_str();
}

uint32_t oGetCurrentThreadId()
{
    return CurrentId();
}

void oExitThread()
{
    pthread_exit(nullptr);
}

void oCpuPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    sched_yield();
#endif
}

int64_t oSleepMilliseconds(int64_t a_iMicroseconds)
{
    const float fMilliseconds = static_cast<float>(a_iMicroseconds) / 1000.0f;
    const int64_t iWhole = static_cast<int64_t>(fMilliseconds);
    // Rounds to the nearest millisecond, an exact half going down: 1500 gives 1, 2700 gives 3.
    return (fMilliseconds - static_cast<float>(iWhole)) > 0.5f ? iWhole + 1 : iWhole;
}

void oSleepMicroseconds(int64_t a_iMicroseconds)
{
    // Sleeps whole milliseconds only: 700 becomes 1000 microseconds, 400 becomes 0.
    oGetClock().SleepMicroseconds(oSleepMilliseconds(a_iMicroseconds) * 1000);
}

// The processors this process may run on (its affinity mask, which taskset
// or a container narrows), not the machine's: the schedulers start one
// worker per processor, and workers beyond the mask only take turns. The
// machine's online count stands in when the mask cannot be read.
uint32_t oGetProcessorCount()
{
    // Counted on the first call and kept, so a mask changed later is not seen.
    static const uint32_t s_uCount = [] {
        cpu_set_t oSet;
        CPU_ZERO(&oSet);
        if (sched_getaffinity(0, sizeof(oSet), &oSet) == 0)
        {
            const int iAllowed = CPU_COUNT(&oSet);
            if (iAllowed > 0)
                return static_cast<uint32_t>(iAllowed);
        }
        const long iCount = sysconf(_SC_NPROCESSORS_ONLN);
        return iCount > 0 ? static_cast<uint32_t>(iCount) : 1u;
    }();
    return s_uCount;
}

void oSetMainThreadId(uint32_t a_uThreadId)
{
    g_uMainThreadId = a_uThreadId;
}

uint32_t oGetMainThreadId()
{
    return g_uMainThreadId;
}

bool oIsMainThread()
{
    return CurrentId() == g_uMainThreadId;
}

void oSetMessagePump(oFnMessagePump a_pfnPump)
{
    g_pfnMessagePump = a_pfnPump;
}

int32_t oPumpMessages()
{
    // Loaded once, so a pump cleared by another thread between the check and the call cannot make
    // this a null call.
    if (oFnMessagePump pfnPump = g_pfnMessagePump.load())
        pfnPump();
    return 0;
}
