#pragma once

#include <cstdint>
#include <pthread.h>

// The engine's lock: re-entrant (the owning thread may enter again and must
// leave as often as it entered). Every section is created with the engine's
// spin count of 4000, which is accepted for callers and ignored here.
class oCCriticalSection
{
public:
    static constexpr uint32_t SpinCount = 4000;

    // Initialised at once.
    oCCriticalSection();
    // Initialises nothing; Init must run before use.
    enum class ENoInit
    {
        Value
    };
    explicit oCCriticalSection(ENoInit);
    // Destroys only an initialised section.
    ~oCCriticalSection();
    oCCriticalSection(const oCCriticalSection&) = delete;
    oCCriticalSection& operator=(const oCCriticalSection&) = delete;

    void Init();
    void Destroy();
    bool IsInitialised() const { return m_bInitialised; }

    void Enter();
    void Leave();
    // True only when entered at once.
    bool TryEnter();
    // Tries at once, then every 5 ms (on oGetClock) until entered, checking
    // the time-out (microseconds) only after each sleep: a time-out of 0 on a
    // section held elsewhere fails after one 5 ms sleep.
    bool TryEnterFor(int64_t a_iTimeoutMicroseconds);

private:
    pthread_mutex_t m_oMutex;
    bool m_bInitialised;
};
