#pragma once

#include "Engine/World/GameObjects/Values/oCTGameVar.h"

#include <limits>

// A delay in seconds: a float game variable (initial value 1 unless given)
// and a mark, the time on its holder's clock at which the delay runs out.
// Every operation takes that time t. A cleared mark (the lowest float) makes
// the delay elapsed at any time. The running length is the current value,
// so Reset also gives back the initial length.
class oCDelayGameVar : public oCTGameVar<float>
{
    oMETA_CLASS_DECLARE(oCDelayGameVar);

public:
    static constexpr std::uint32_t ClassId = 45512978;
    static constexpr std::uint32_t InitialValueMemberId = 0x02A73AA7;
    static constexpr float ClearedMark = std::numeric_limits<float>::lowest();

    oMETA_CLASS_VIRTUALS()
    // The label "Delay" and the initial value as the property
    // "GetInitialValue/SetInitialValue" (seconds, never below 0).
    static void RegisterMembers(oCMetaClass* a_pClass);

    explicit oCDelayGameVar(float a_fInitial = 1.0f, std::uint32_t a_uOwnerWord = 0)
        : oCTGameVar<float>(a_fInitial, a_uOwnerWord)
    {
    }
    // Both values and the mark.
    oCDelayGameVar(const oCDelayGameVar&) = default;

    // The current value becomes the initial value and the mark is cleared.
    void Reset() override
    {
        oCTGameVar<float>::Reset();
        ClearMark();
    }

    // The delay runs out at t + the current value.
    void Start(float a_fTime) { m_fMark = a_fTime + m_CurrentValue; }
    // Start, when the delay has elapsed at t; otherwise nothing changes.
    void RestartIfElapsed(float a_fTime)
    {
        if (IsElapsed(a_fTime))
            Start(a_fTime);
    }
    bool IsElapsed(float a_fTime) const { return a_fTime >= m_fMark; }
    bool IsRunning(float a_fTime) const { return m_fMark > a_fTime; }
    // The time left while running, 0 otherwise.
    float GetRemaining(float a_fTime) const { return IsRunning(a_fTime) ? m_fMark - a_fTime : 0.0f; }
    // While running, the mark and the current value grow by a_fExtra; an
    // elapsed delay stays as it is.
    void Extend(float a_fTime, float a_fExtra)
    {
        if (!IsRunning(a_fTime))
            return;
        m_fMark += a_fExtra;
        m_CurrentValue += a_fExtra;
    }
    void ClearMark() { m_fMark = ClearedMark; }
    float GetMark() const { return m_fMark; }

private:
    float m_fMark = ClearedMark;
};
