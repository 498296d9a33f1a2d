#pragma once

#include <cstdint>

class CTimeManager;

// The queue of calls that must complete between legacy frames (the level's
// sector switch). A fixed pool of five nodes; a call waits in the pending
// list, highest priority first, until its callback reports completion.
// Calls run only while the running flag is set: each full frame with time
// not stopped sets it, the game loop's Stop clears it.
//
// A pending call never holds the main thread: RunPending asks the first
// call once and, while it has not completed, presents one idle frame and
// reports that the legacy frame must wait (the next engine frame asks
// again). Main thread only.
class CKTrcManager
{
public:
    static constexpr int PoolSize = 5;
    static constexpr int SectorSwitchId = 203;

    // True when the call has completed.
    using oFnCall = bool (*)(void* a_pUserData, int a_iId, int a_iParameter);
    // Presents one idle frame (the game loop's idle frame step).
    using oFnIdleFrame = void (*)(void* a_pContext);

    struct oSNode
    {
        oSNode* m_pNext = nullptr;
        std::uint8_t m_uPriority = 127;
        std::int32_t m_iId = -1;
        void* m_pUserData = nullptr;
        oFnCall m_pfnCall = nullptr;
        std::int32_t m_iParameter = 0;
    };

    CKTrcManager();
    CKTrcManager(const CKTrcManager&) = delete;
    CKTrcManager& operator=(const CKTrcManager&) = delete;
    virtual ~CKTrcManager() = default;

    void SetIdleFrame(oFnIdleFrame a_pfnIdle, void* a_pContext)
    {
        m_pfnIdleFrame = a_pfnIdle;
        m_pIdleContext = a_pContext;
    }
    void SetTimeManager(CTimeManager* a_pTimeManager) { m_pTimeManager = a_pTimeManager; }

    // Queues a call unless one with the same identifier is pending or no
    // node is free (the call is then dropped: false). The call goes before
    // the first pending call of lower or equal priority; when the running
    // flag is set, the calls that have completed are taken off at once
    // (without an idle frame).
    bool Queue(std::uint8_t a_uPriority, int a_iId, void* a_pUserData, oFnCall a_pfnCall, int a_iParameter);
    // The level's sector switch (priority 2, identifier 203): complete once
    // a_pfnIsDone(level, 203, sector) answers true.
    bool QueueSectorSwitch(void* a_pLevel, int a_iSector, oFnCall a_pfnIsDone)
    {
        return Queue(2, SectorSwitchId, a_pLevel, a_pfnIsDone, a_iSector);
    }

    // Runs the pending calls in order while they complete. True when none is
    // left; false after presenting one idle frame for a call still waiting.
    // Does nothing (true) unless the running flag is set.
    bool RunPending();

    bool HasPending() const { return m_pPending != nullptr; }
    const oSNode* GetFirstPending() const { return m_pPending; }
    int CountFree() const;
    bool IsRunning() const { return m_uRunning != 0; }
    void SetRunning(bool a_bRunning) { m_uRunning = a_bRunning ? 1 : 0; }

private:
    // Takes completed calls off the front; true when none is left.
    bool RunCompleted();

    oSNode* m_pFree = nullptr;
    oSNode* m_pPending = nullptr;
    oSNode m_aPool[PoolSize];
    std::uint8_t m_uRunning = 0;
    oFnIdleFrame m_pfnIdleFrame = nullptr;
    void* m_pIdleContext = nullptr;
    CTimeManager* m_pTimeManager = nullptr;
};
