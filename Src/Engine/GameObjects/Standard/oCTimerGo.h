#pragma once

#include "Engine/GameObjects/oIImmaterialGo.h"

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

    std::uint32_t m_uRunLoopsLeft = 0;
    std::uint32_t m_uRunLoopDone = 0;
    float m_fRunLoopsDuration = 0.0f;
    float m_fCurrentLoopTimeLeft = 0.0f;

private:
    bool m_bRunning = false;
};
