#pragma once

#include <cstdint>

// The three in-game timers of the game manager: a countdown with repeats,
// a staged counter whose stage speeds the countdown up and whose limit
// starts an active phase, and the active phase of limited length. The game
// manager embeds one and steps it from its in-game state.
struct KGameTimers
{
    static constexpr std::uint32_t FlagActive = 0x4000; // of the settings state word
    static constexpr float ProgressionAfter = 60.0f;
    static constexpr int ProgressionEntry = 22;

    // Skipped while active. A running countdown drops by the frame time;
    // when it would reach 0 it is reloaded from the period and the repeat
    // counter, when not zero, drops by one. A countdown at 0 or below clears
    // the word after the repeat counter.
    void StepCountdown(float a_fDt);
    // While not active the active time is 0. While active it grows with the
    // frame time while time remains (else it is 0), and past 60 seconds the
    // progression entry is reached; with no time left the repeats, the
    // staged counter, its companion and the active flag are cleared, else
    // the remaining time drops (to 0 at most).
    void StepActivePhase(float a_fDt);
    // Skipped while active. The first stage whose range [threshold i,
    // threshold i + 1) holds the staged counter (stage 2 up to 255) becomes
    // the stage; a higher stage than before sets the countdown to 5 periods.
    // The remaining time is cleared; a staged counter at the limit takes the
    // companion from the settings and starts the active phase.
    void PickStage();

    bool IsActive() const { return (m_uSettingsState & FlagActive) != 0; }

    float m_fCountdown = 0.0f;
    float m_fCountdownPeriod = 0.0f;
    std::uint32_t m_uRepeats = 0;
    std::uint32_t m_uAfterRepeats = 0;
    std::uint8_t m_uStaged = 0;
    std::uint8_t m_uCompanion = 0;
    std::uint32_t m_uCompanionWord = 0;
    std::uint8_t m_auThresholds[3] = {};
    std::uint8_t m_uLimit = 0;
    std::uint8_t m_uCompanionSetting = 0; // what the companion takes at the limit
    float m_fActiveRemaining = 0.0f;
    float m_fActiveLength = 0.0f;
    float m_fActiveTime = 0.0f;
    std::uint32_t m_uStage = 0; // two bits
    std::uint32_t m_uSettingsState = 0;
    // The game layer's progression table: entry reached and updated.
    void (*m_pfnReachProgression)(void* a_pContext, int a_iEntry) = nullptr;
    void* m_pContext = nullptr;
};
