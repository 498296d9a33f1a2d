#pragma once

#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

// The timer game object: a run counts down m_uLoopsCount loops of
// m_fLoopDuration seconds; the end of each loop fires the one-loop signal,
// the end of the last also the all-loops signal, and the timer goes idle.
//
// A running timer is in the scene's array step 8110 (priority 30, serial),
// which it joins when a run begins (or a state with time left is restored)
// and leaves when the run ends, on Sc_End and at GameStop. At most one loop
// ends per frame: a frame longer than the time left ends the loop, and the
// next loop starts with its full duration (the overrun is dropped).
//
// Idle: loops left 0, loops done 0, run loop duration -1, time left 0.
class oCTimerGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCTimerGo);

public:
    static constexpr std::uint32_t ClassId = 8110;
    static constexpr std::int32_t UpdatePriority = 30;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The signals' calls resolve pointers where the timer stands.
    oCTimerGo() : m_oOneLoopEndSignal(this), m_oAllLoopsEndSignal(this) {}
    oCTimerGo(const oCTimerGo&) = delete;

    // The game object's part, the loop duration, the loops count, the begin
    // flag, the log flag, then the one-loop and the all-loops signals. The
    // values are read as stored: a count of 0 gives a timer that never
    // begins (the clamps apply to reflection only).
    bool Serialize(oISerializer& a_rSerializer) override;

    void GameRegister() override;
    void OnPostGameRegister() override;
    // Out of the update step, both signals cancelled, then the base.
    void GameUnregister() override;
    // The base, idle, then a run when m_bBeginOnGameStart.
    void GameStart() override;
    // Idle, then the base.
    void GameStop() override;

    // oCTimerGoState.
    oIMetaClass* GetSaveStateClass() const override;
    void SaveState(oIGoState* a_pState) override;
    // Takes the four counters; with time left the timer joins the update
    // step. A state whose time left or loop duration is not finite, or
    // which has time left but no loop left, would count for ever: it
    // loads idle. Fires nothing.
    void LoadState(oIGoState* a_pState) override;

    // The update step's member (see the class comment).
    void _GameUpdate(const oSTime& a_rTime);
    bool IsUpdating() const { return m_bUpdating; }

    // --- Script methods (oStandardGoScript.cpp) ------------------------------------
    bool Sc_IsRunning() const { return m_uRunLoopsLeft != 0; }
    // Starts a run from its first loop (a running timer restarts, firing
    // nothing); nothing for a count of 0.
    void Sc_Begin();
    // Idle and out of the step; fires nothing.
    void Sc_End();
    // Loops left plus loops done (saturating).
    std::uint32_t Sc_GetRunLoopsTotal() const;
    std::uint32_t Sc_GetRunLoopsDone() const { return m_uRunLoopDone; }
    std::uint32_t Sc_GetRunLoopsLeft() const { return m_uRunLoopsLeft; }
    // While running, adds a_iCount (which may be negative) to the loops left
    // and returns the new count: a total below 1 ends the run as Sc_End does
    // (returning 0), one above 4294967294 stays at 4294967294. The answer is
    // the new count, at most 2147483647 (the largest signed 32-bit answer).
    // Idle, changes nothing and returns 0.
    std::int32_t Sc_AddRunLoopsLeft(std::int32_t a_iCount);
    // Publishes the methods above (from RegisterMembers).
    static void RegisterMethods(oCMetaClass* a_pClass);

    // Stored options (reflected).
    static constexpr float DefaultLoopDuration = 5.0f;
    // Stored; a stored value that is not finite reads as the default (said
    // on the console).
    float m_fLoopDuration = DefaultLoopDuration;
    std::uint32_t m_uLoopsCount = 1;
    bool m_bBeginOnGameStart = false;
    // Stored and edited; nothing reads it.
    bool m_bLog = false;
    oCGameCallSignal m_oOneLoopEndSignal;
    oCGameCallSignal m_oAllLoopsEndSignal;

    // Run time (the saved state).
    std::uint32_t m_uRunLoopsLeft = 0;
    std::uint32_t m_uRunLoopDone = 0;
    float m_fRunLoopsDuration = -1.0f;
    float m_fCurrentLoopTimeLeft = 0.0f;

    static constexpr std::uint32_t MaxLoops = 4294967294u;

private:
    void SetIdle();
    void Fire(oCGameCallSignal& a_rSignal);
    void JoinUpdateStep();
    void LeaveUpdateStep();

    bool m_bUpdating = false;
};
