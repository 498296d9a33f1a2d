#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

// A waitable event, created non-signalled.
//
// Manual reset (the default): Signal releases every thread waiting at that
// moment and keeps the event signalled until the last thread that was
// released by it leaves Wait; that thread resets it. A thread that leaves by
// time-out never resets it, and a released thread does not reset a newer
// Signal that came after the one it saw (each Signal starts a new
// generation), so no Signal is lost.
//
// Auto reset: Signal releases one waiter (or the next thread to wait), which
// consumes it.
class oCEvent
{
public:
    static constexpr int64_t Infinite = INT64_MAX;

    explicit oCEvent(bool a_bManualReset = true);
    ~oCEvent() = default;
    oCEvent(const oCEvent&) = delete;
    oCEvent& operator=(const oCEvent&) = delete;

    // Makes the event new: non-signalled, no generation seen.
    void Create(bool a_bManualReset = true);
    // Marks the event closed: Wait fails at once, Signal does nothing.
    void Close();
    bool IsCreated() const { return m_bCreated; }

    void Signal();
    // Waits at most a_iTimeoutMicroseconds / 1000 milliseconds (Infinite
    // waits without limit; 0 or less only tests). True when signalled.
    bool Wait(int64_t a_iTimeoutMicroseconds);

    bool IsSignalled() const;
    int32_t GetWaiterCount() const;

private:
    mutable std::mutex m_oMutex;
    std::condition_variable m_oChanged;
    uint64_t m_uGeneration = 0;     // number of Signal calls so far
    uint64_t m_uSeenGeneration = 0; // newest generation some waiter was released by
    int32_t m_iWaiters = 0;         // threads inside Wait
    int32_t m_iBlocked = 0;         // waiters not yet released
    bool m_bSignalled = false;
    bool m_bManualReset = true;
    bool m_bCreated = false;
};
