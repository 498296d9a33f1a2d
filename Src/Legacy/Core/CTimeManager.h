#pragma once

#include <cstdint>

class CKTime;

// Owns the legacy time, advances it once per legacy frame and measures the
// frames per second over blocks of 100 frames. Flag bit 0 is set while the
// queued cross-thread calls run (node effects test it).
class CTimeManager
{
public:
    static constexpr std::uint8_t FlagRunningCalls = 1;
    static constexpr std::uint32_t FramesPerMeasure = 100;

    CTimeManager() = default;
    CTimeManager(const CTimeManager&) = delete;
    CTimeManager& operator=(const CTimeManager&) = delete;
    virtual ~CTimeManager() = default;

    // The time this manager drives (owned by the game loop's Init/Shutdown).
    void SetTime(CKTime* a_pTime) { m_pTime = a_pTime; }
    CKTime* GetTime() const { return m_pTime; }

    // Advances the time, then counts the frame: once 100 frames are counted,
    // the frames per second become 100 / their time (rounded) and counting
    // starts again. A block of frames that took no time (all paused) keeps
    // the last measure.
    void Update();
    void Start();
    void Restart();
    void Stop();
    void Pause();
    void Resume();

    std::uint16_t GetFramesPerSecond() const { return m_uFramesPerSecond; }
    std::uint8_t GetFlags() const { return m_uFlags; }
    void SetFlags(std::uint8_t a_uFlags) { m_uFlags = a_uFlags; }
    float GetTimeScale() const { return m_fTimeScale; }
    void SetTimeScale(float a_fScale) { m_fTimeScale = a_fScale; }

private:
    CKTime* m_pTime = nullptr;
    std::uint16_t m_uFramesPerSecond = 0;
    std::uint8_t m_uFlags = 0;
    float m_fTimeScale = 1.0f;
    std::uint32_t m_uFrameCount = 0;
    float m_fMeasuredTime = 0.0f;
};
