#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

// A counting semaphore that starts at 0 and never exceeds its maximum.
class oCSemaphore
{
public:
    static constexpr uint32_t DefaultMaximum = 0x100000;

    // Both create the semaphore at once.
    oCSemaphore() : oCSemaphore(DefaultMaximum) {}
    explicit oCSemaphore(uint32_t a_uMaximum);
    ~oCSemaphore() = default;
    oCSemaphore(const oCSemaphore&) = delete;
    oCSemaphore& operator=(const oCSemaphore&) = delete;

    // Re-creates the semaphore with count 0 and the given maximum. No thread
    // may be waiting.
    void Create(uint32_t a_uMaximum);
    // Marks the semaphore gone; Release and TryAcquire then fail.
    void Destroy();
    bool IsCreated() const { return m_bCreated; }

    // Adds a_uCount units and wakes as many waiters. A count of 0 does
    // nothing; a release that would pass the maximum adds nothing and fails.
    bool Release(uint32_t a_uCount = 1);
    // True when a unit was taken at once.
    bool TryAcquire();
    // Waits without limit for a unit; returns 0 (the wait result "signalled"),
    // or 1 when the semaphore is not created.
    uint32_t Acquire();

    uint32_t GetCount() const;

private:
    mutable std::mutex m_oMutex;
    std::condition_variable m_oAvailable;
    uint32_t m_uCount = 0;
    uint32_t m_uMaximum = DefaultMaximum;
    bool m_bCreated = false;
};
