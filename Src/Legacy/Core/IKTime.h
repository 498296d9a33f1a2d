#pragma once

#include <cstdint>

// The legacy time passed to every legacy Update, BeginFrame and EndFrame.
// States: 0 running, 1 paused, 2 stopped (the state at construction).
class IKTime
{
public:
    static constexpr int Running = 0;
    static constexpr int Paused = 1;
    static constexpr int Stopped = 2;

    virtual ~IKTime() = default;
    virtual int Init(void* a_pOwner) = 0;
    virtual void Shutdown() = 0;
    // Seconds of real time since the last Start.
    virtual float GetRealTime() const = 0;
    virtual void Update() = 0;
    virtual void Stop() = 0;
    virtual void Start() = 0;
    virtual void Restart() {}
    virtual void Pause() = 0;
    virtual void Resume() = 0;

    int GetState() const { return m_iState; }

protected:
    int m_iState = Stopped;
};

// The legacy time: total, previous total and delta in seconds of legacy
// time. A running time advances by the game layer's frame time, at most
// MaxDelta per frame; a paused one reports a delta of 0; a stopped one does
// not change. Real time is the kernel clock (oGetClock) since the last Start.
class CKTime : public IKTime
{
public:
    static constexpr float MaxDelta = 0.1f;

    // Zeroes the times and the state (running); 1.
    int Init(void* a_pOwner) override;
    void Shutdown() override {}
    float GetRealTime() const override;
    void Update() override;
    void Stop() override { m_iState = Stopped; }
    // Takes the current real time as the origin; zeroes the times; running.
    void Start() override;
    void Pause() override { m_iState = Paused; }
    // Running again with a delta of 0.
    void Resume() override;

    float GetTotal() const { return m_fTotal; }
    float GetPreviousTotal() const { return m_fPreviousTotal; }
    float GetDelta() const { return m_fDelta; }

private:
    float m_fTotal = 0.0f;
    float m_fPreviousTotal = 0.0f;
    float m_fDelta = 0.0f;
};
