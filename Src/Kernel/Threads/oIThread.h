#pragma once

#include "Kernel/Threads/oSThreadSettings.h"
#include "Kernel/Threads/oThread.h"

#include <atomic>
#include <cstdint>

// The entry function oIThread::Start gives a thread: calls Run on the
// thread object its user data points at.
void oIThreadRunEntry(uintptr_t a_uThis);

// An engine thread: derive and implement Run. The object must outlive its
// thread: the thread calls Run on it. Stopping is cooperative: RequestStop,
// wake the thread by whatever it waits on, then Join. The destructor neither
// stops nor joins; the owner joins first (a thread still held then is
// detached).
class oIThread
{
public:
    oIThread();
    virtual ~oIThread();
    oIThread(const oIThread&) = delete;
    oIThread& operator=(const oIThread&) = delete;

    // The thread's body.
    virtual void Run() = 0;
    // Whether the thread has what its body needs; Start refuses (null) when
    // not. Every thread can start unless a derived class says otherwise.
    virtual bool CanStart() const { return true; }

    // Copies a_rSettings, replaces their entry by one that calls Run on this
    // object, and starts the thread. Returns the handle; null on failure and
    // when CanStart answers false. The object must be idle.
    oHThread Start(const oSThreadSettings& a_rSettings);
    // Starts a thread that was started suspended.
    void Resume();

    // Waits without limit for the thread to end; the object is idle after.
    // Returns 0, or the system's error code.
    uint32_t Join();
    // Waits at most a_iTimeoutMicroseconds / 1000 + 1 ms. True when the
    // thread ended (the object is idle after); false on time-out, and the
    // object keeps its thread so it can still be joined.
    bool JoinFor(int64_t a_iTimeoutMicroseconds);
    // Lets the thread run on unwatched; the object is idle after. The object
    // must still outlive the thread.
    bool Detach();

    void RequestStop() { m_bStopRequested.store(true, std::memory_order_release); }
    bool IsStopRequested() const { return m_bStopRequested.load(std::memory_order_acquire); }

    bool IsStarted() const { return m_hThread != nullptr; }
    oHThread GetHandle() const { return m_hThread; }
    uint32_t GetThreadId() const { return m_uThreadId; }
    bool IsCurrentThread() const { return m_uThreadId != 0 && m_uThreadId == oGetCurrentThreadId(); }
    const oSThreadSettings& GetSettings() const { return m_oSettings; }

private:
    friend void oIThreadRunEntry(uintptr_t a_uThis);
    void Forget();

    oHThread m_hThread = nullptr;
    uint32_t m_uThreadId = 0;
    std::atomic<bool> m_bStopRequested{false};
    oSThreadSettings m_oSettings;
};
