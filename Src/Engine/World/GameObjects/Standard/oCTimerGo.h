#pragma once

#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

// The timer game object, in the least form saves need: its loop counters,
// the time left in the running loop and the running mark, which puts it in
// its scene's list of running timers. Stores nothing of its own yet.
class oCTimerGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCTimerGo);

public:
    static constexpr std::uint32_t ClassId = 8110;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The signals' calls resolve pointers where the timer stands.
    oCTimerGo() : m_oOneLoopEndSignal(this), m_oAllLoopsEndSignal(this) {}
    oCTimerGo(const oCTimerGo&) = delete;

    // Leaves the running list.
    void GameUnregister() override;

    // oCTimerGoState.
    oIMetaClass* GetSaveStateClass() const override;
    void SaveState(oIGoState* a_pState) override;
    // Sets the four values; a loop with time left starts running (entered
    // in the running list) unless the timer runs already.
    void LoadState(oIGoState* a_pState) override;

    bool IsRunning() const { return m_bRunning; }
    void SetRunning(bool a_bRunning);

    // --- Script methods (oStandardGoScript.cpp) ------------------------------------
    // A run is under way while loops are left.
    bool Sc_IsRunning() const { return m_uRunLoopsLeft != 0; }
    // Starts a run of m_uLoopsCount loops of m_fLoopDuration seconds from its
    // first loop (a running timer restarts, firing nothing); nothing for a
    // count of 0.
    void Sc_Begin();
    // Leaves the running list and returns to idle; fires nothing.
    void Sc_End();
    // Loops left plus loops done (at most the largest count).
    std::uint32_t Sc_GetRunLoopsTotal() const;
    std::uint32_t Sc_GetRunLoopsDone() const { return m_uRunLoopDone; }
    std::uint32_t Sc_GetRunLoopsLeft() const { return m_uRunLoopsLeft; }
    // While running, adds a_uCount loops (saturating at the largest count)
    // and returns the loops left; idle, changes nothing and returns 0.
    std::uint32_t Sc_AddRunLoopsLeft(std::uint32_t a_uCount);
    // Publishes the methods above (from RegisterMembers).
    static void RegisterMethods(oCMetaClass* a_pClass);

    // The run a Begin starts: loop length in seconds and number of loops.
    float m_fLoopDuration = 5.0f;
    std::uint32_t m_uLoopsCount = 1;
    // The designer's other options (reflected; not stored by the least form,
    // which neither begins at start nor fires): begin a run at start, log,
    // and the signals of a loop's end and of the run's end.
    bool m_bBeginOnGameStart = false;
    bool m_bLog = false;
    oCGameCallSignal m_oOneLoopEndSignal;
    oCGameCallSignal m_oAllLoopsEndSignal;

    std::uint32_t m_uRunLoopsLeft = 0;
    std::uint32_t m_uRunLoopDone = 0;
    float m_fRunLoopsDuration = 0.0f;
    float m_fCurrentLoopTimeLeft = 0.0f;

private:
    bool m_bRunning = false;
};
