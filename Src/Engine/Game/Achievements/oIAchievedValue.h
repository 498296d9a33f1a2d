#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTNodeList.h"
#include "Engine/Game/Achievements/oSAchievementState.h"

#include <cstdint>

// One goal of the game, tied to one named achievement: a flag reached once
// (oCAchievedBool), a counter with a target (oCAchievedUInt) or an amount
// with a target (oCAchievedFloat). The value counts; its achievement state
// asks the achievements service at most once while the answer is known and
// unlocks the achievement when the goal is reached.
//
// Values live in an achievement progression (oIAchievementProgression), which
// creates, registers, stores and destroys them. Only the value itself is
// stored (the state and the target come from the progression's game table
// when it binds the values). Copies take the state without its list links.
class oIAchievedValue : public oISerializable, public oCTNodeListNode<oIAchievedValue, 0>
{
    oMETA_CLASS_DECLARE(oIAchievedValue);

public:
    static constexpr std::uint32_t ClassId = 0x8E01510;

    oMETA_CLASS_VIRTUALS()

    oIAchievedValue() = default;
    // The state copied from a_Template (manager, state, flag, name).
    explicit oIAchievedValue(oSAchievementState a_Template) : m_oState(a_Template) {}
    oIAchievedValue(const oIAchievedValue&) = default;
    oIAchievedValue& operator=(const oIAchievedValue&) = delete;
    ~oIAchievedValue() override = default;

    // Stores nothing here; each value class stores its value.
    bool Serialize(oISerializer& a_rSerializer) override;

    // Whether the goal is reached by the value alone.
    virtual bool IsComplete() const = 0;
    // Forgets the state's answer and the unlock request (the value classes
    // also set the value back to false or 0).
    virtual void Reset();
    // Puts the value at its goal and unlocks the achievement (see each class).
    virtual void Complete() = 0;

    // Asks an unknown state, then unlocks it unless it is achieved.
    void Achieve();
    // Unlocks the achievement through the state (Unlock's result).
    bool Unlock() { return m_oState.Unlock(); }

    oSAchievementState& GetAchievementState() { return m_oState; }
    const oSAchievementState& GetAchievementState() const { return m_oState; }

protected:
    oSAchievementState m_oState;
};

// A goal reached once.
class oCAchievedBool : public oIAchievedValue
{
    oMETA_CLASS_DECLARE(oCAchievedBool);

public:
    static constexpr std::uint32_t ClassId = 0x8E01513;

    oMETA_CLASS_VIRTUALS()

    oCAchievedBool() = default;
    explicit oCAchievedBool(oSAchievementState a_Template) : oIAchievedValue(a_Template) {}
    oCAchievedBool(const oCAchievedBool&) = default;

    // The reached flag.
    bool Serialize(oISerializer& a_rSerializer) override;
    bool IsComplete() const override { return m_bReached; }
    void Reset() override;
    // The flag becomes true, then Achieve.
    void Complete() override;
    // The same as Complete: the goal is met.
    void Set() { Complete(); }

    bool IsReached() const { return m_bReached; }

private:
    bool m_bReached = false;
};

// A counter that reaches its goal at a target.
class oCAchievedUInt : public oIAchievedValue
{
    oMETA_CLASS_DECLARE(oCAchievedUInt);

public:
    static constexpr std::uint32_t ClassId = 0x8E01512;
    static constexpr std::uint32_t DefaultTarget = 0xFFFFFFFFu;

    oMETA_CLASS_VIRTUALS()

    oCAchievedUInt() = default;
    oCAchievedUInt(oSAchievementState a_Template, std::uint32_t a_uTarget)
        : oIAchievedValue(a_Template), m_uTarget(a_uTarget)
    {
    }
    oCAchievedUInt(const oCAchievedUInt&) = default;

    // The count.
    bool Serialize(oISerializer& a_rSerializer) override;
    bool IsComplete() const override { return m_uCount >= m_uTarget; }
    void Reset() override;
    // The count becomes the target, then the state is unlocked.
    void Complete() override;

    // Asks an unknown state; nothing more once achieved. Otherwise the count
    // grows by a_uAmount (held at the largest count rather than wrapping) and
    // the state is unlocked when the count reaches the target.
    void Add(std::uint32_t a_uAmount);
    // The count becomes a_uCount; the state is unlocked when it reaches the
    // target (without asking an unknown state first).
    void Set(std::uint32_t a_uCount);

    std::uint32_t GetCount() const { return m_uCount; }
    std::uint32_t GetTarget() const { return m_uTarget; }
    void SetTarget(std::uint32_t a_uTarget) { m_uTarget = a_uTarget; }

private:
    std::uint32_t m_uTarget = DefaultTarget;
    std::uint32_t m_uCount = 0;
};

// An amount that reaches its goal at a target. After a refused unlock the
// service is asked again only once the amount has moved by more than the
// reporting threshold from the amount last reported.
class oCAchievedFloat : public oIAchievedValue
{
    oMETA_CLASS_DECLARE(oCAchievedFloat);

public:
    static constexpr std::uint32_t ClassId = 0x8E01511;
    // The default target, the largest finite float: a value whose target was
    // never set is never reached.
    static constexpr float DefaultTarget = 3.4028235e38f;

    oMETA_CLASS_VIRTUALS()

    oCAchievedFloat() = default;
    oCAchievedFloat(oSAchievementState a_Template, float a_fTarget)
        : oIAchievedValue(a_Template), m_fTarget(a_fTarget)
    {
    }
    oCAchievedFloat(const oCAchievedFloat&) = default;

    // The amount; reading it also forgets the amount last reported.
    bool Serialize(oISerializer& a_rSerializer) override;
    // Amount at least the target (false for a NaN amount or target).
    bool IsComplete() const override { return m_fAmount >= m_fTarget; }
    void Reset() override;
    // The amount becomes the target. A NaN target stops there; otherwise,
    // when the target differs from the amount last reported by more than the
    // threshold, it becomes the amount last reported and the state is
    // unlocked.
    void Complete() override;

    // Asks an unknown state; nothing more once achieved. Otherwise the
    // amount grows by a_fAmount, then the report test runs.
    void Add(float a_fAmount);
    // The amount becomes a_fAmount, then the report test runs.
    void Set(float a_fAmount);

    float GetAmount() const { return m_fAmount; }
    float GetTarget() const { return m_fTarget; }
    void SetTarget(float a_fTarget) { m_fTarget = a_fTarget; }
    float GetThreshold() const { return m_fThreshold; }
    void SetThreshold(float a_fThreshold) { m_fThreshold = a_fThreshold; }
    float GetLastReported() const { return m_fLastReported; }

private:
    // The report test: when the target is at most the amount and the amount
    // differs from the amount last reported by more than the threshold, the
    // amount is reported (it becomes the last reported one and the state is
    // unlocked).
    void ReportIfReached();

    float m_fThreshold = 0.0f;
    float m_fLastReported = 0.0f;
    float m_fTarget = DefaultTarget;
    float m_fAmount = 0.0f;
};
