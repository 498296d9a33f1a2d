#pragma once

#include "Kernel/Threads/oSThreadSettings.h"

#include <cstdint>

// Threads over pthreads. A started thread is known by its handle (null when
// creation failed) and by its system thread id. A handle stays valid until
// it is given back by oJoinThread, a successful oJoinThreadFor or
// oDetachThread; every started thread's handle is given back exactly once.

struct oSThreadRecord;
typedef oSThreadRecord* oHThread;

// Win32 priority of each priority index: -15 idle, -2 lowest, -1 below
// normal, 0 normal, 1 above normal, 2 highest, 15 time critical.
int32_t oGetThreadPriorityFromIndex(uint32_t a_uIndex);

// Starts a thread on a_rSettings (which may go once this returns): it names
// itself when the name is not empty, binds itself to the affinity mask when
// not 0, runs the entry (inside the thread hooks when asked), then ends.
// Priorities are hints: the requested index is kept (oGetThreadPriorityIndex)
// even where the system refuses to raise a thread. Writes the new thread's id
// through a_puThreadId when given. Returns null when creation failed.
oHThread oStartThread(const oSThreadSettings& a_rSettings, uint32_t* a_puThreadId = nullptr);

// A routine every thread started by oStartThread runs first, before its
// hooks and its entry (null: none). The crash handler sets one that gives
// each thread its alternate signal stack. Set it before threads start.
typedef void (*oFnThreadStartRoutine)();
void oSetThreadStartRoutine(oFnThreadStartRoutine a_pfnRoutine);
oFnThreadStartRoutine oGetThreadStartRoutine();

// Lets a thread started suspended run; nothing for a running one.
void oResumeThread(oHThread a_hThread);

// Waits without limit for the thread to end and gives the handle back.
// Returns 0, or the system's error code.
uint32_t oJoinThread(oHThread a_hThread);
// Waits at most a_iTimeoutMicroseconds / 1000 + 1 milliseconds. When the
// thread ended, gives the handle back and returns true; on time-out returns
// false and the handle stays valid.
bool oJoinThreadFor(oHThread a_hThread, int64_t a_iTimeoutMicroseconds);
// Gives the handle back without waiting; the thread runs on and cleans up
// after itself.
void oDetachThread(oHThread a_hThread);
// Whether the thread has returned from its entry.
bool oHasThreadEnded(oHThread a_hThread);

// Waits without limit for one thread, or for all of several, to end. The
// handles stay valid.
void oWaitForHandle(oHThread a_hThread);
void oWaitForAll(const oHThread* a_phThreads, uint32_t a_uCount);

uint32_t oGetThreadId(oHThread a_hThread);
void oSetThreadPriorityIndex(oHThread a_hThread, uint32_t a_uIndex);
uint32_t oGetThreadPriorityIndex(oHThread a_hThread);
// Binds the thread to the processors of the mask; false when the system refused.
bool oSetThreadAffinity(oHThread a_hThread, uint32_t a_uMask);
// The same for the calling thread (any thread, started here or not).
bool oSetCurrentThreadAffinity(uint32_t a_uMask);
// The full name the thread was started with.
const char* oGetThreadName(oHThread a_hThread);

// Names a thread for debuggers and system tools (15 characters reach the
// system). The calling thread also keeps the full name (oGetCurrentThreadDebugName).
void oSetThreadDebugName(uint32_t a_uThreadId, const char* a_pName);
void oSetCurrentThreadDebugName(const char* a_pName);
const char* oGetCurrentThreadDebugName();

uint32_t oGetCurrentThreadId();
// Ends the calling engine thread at once (exit code 0); it must have been
// started by oStartThread.
[[noreturn]] void oExitThread();
// The processor's spin-wait hint.
void oCpuPause();

// Sleeps on oGetClock: a_iMicroseconds / 1000 milliseconds, rounded to the
// nearest whole millisecond (0.5 goes down): 2500 sleeps 2 ms, 2600 sleeps 3.
void oSleepMicroseconds(int64_t a_iMicroseconds);
// The milliseconds oSleepMicroseconds sleeps for a_iMicroseconds.
int64_t oSleepMilliseconds(int64_t a_iMicroseconds);

// Logical processors, asked once.
uint32_t oGetProcessorCount();

// The main thread is the one that ran static initialisation, unless set.
void oSetMainThreadId(uint32_t a_uThreadId);
uint32_t oGetMainThreadId();
bool oIsMainThread();

// Runs the pending window messages of the calling thread through the pump
// the platform window layer installed (none: nothing); returns 0.
typedef void (*oFnMessagePump)();
void oSetMessagePump(oFnMessagePump a_pfnPump);
int32_t oPumpMessages();
