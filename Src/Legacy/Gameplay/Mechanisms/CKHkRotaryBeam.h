#pragma once

#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"

#include <cstdint>

class CAnimationDictionary;
class CKSoundDictionaryID;

// A rotary beam (2, 57; class words 3650, 3458, 2 and 12) that turns about
// the vertical axis between a rest angle A, a middle angle B and a far
// angle C. Level messages set its target or advance it in steps, the heroes
// push it (family 0x0C) and are told when it has arrived (0x0C02) and when
// it lets go (0x0C03). Its angle follows the target on a damped spring; a
// softer spring lags behind the angle and bends the beam's end (the node's
// first child, an animated node) through the first animation of its list.
// After a delay it swings back to A.
//
// Flag bits (the hook's): 0-2 the state (0 at rest, 1 pushed, 2 arrived, 3
// released, 4 stepped to B, 5 stepped to C), 3-7 the steps from A to B,
// 8-12 the steps from B to C.
//
// Level record (kind 0) after the hook's, 48 bytes: the animation list and
// the sound list (references), the pushed and released events (u16), the
// return delay, the hold time, the lag spring's stiffness and damping, the
// main spring's stiffness and damping, angles A, B and C (f32). Save (kind
// 0) writes the same; no save state.
class CKHkRotaryBeam : public IKHkMeca
{
public:
    static constexpr int ClassId = 57;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 48;
    static constexpr std::uint32_t StateMask = 0x7;
    static constexpr std::uint32_t StateRest = 0;
    static constexpr std::uint32_t StatePushed = 1;
    static constexpr std::uint32_t StateArrived = 2;
    static constexpr std::uint32_t StateReleased = 3;
    static constexpr std::uint32_t StateAtB = 4;
    static constexpr std::uint32_t StateAtC = 5;
    static constexpr int MessageArrived = 0x0C02;
    static constexpr int MessageLetGo = 0x0C03;

    // What the heroes are told with 0x0C02 and 0x0C03.
    struct KSNotice
    {
        std::uint8_t m_u8Marker = 255;
        CSGLeaf* m_pEnd = nullptr;
        CKHkRotaryBeam* m_pBeam = nullptr;
    };

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kind 0 registers the beam and resets its two lists. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Update(IKTime* a_pTime) override;
    void OnStart() override;
    void Activate() override;
    void Deactivate() override;

    // One step of 0x0903; false (nothing done) outside states 0 and 1.
    bool Step();
    std::uint32_t GetState() const { return m_u32Flags & StateMask; }
    void SetState(std::uint32_t a_uState) { m_u32Flags = (m_u32Flags & ~StateMask) | (a_uState & StateMask); }
    int StepsToB() const { return int((m_u32Flags >> 3) & 0x1F); }
    int StepsToC() const { return int((m_u32Flags >> 8) & 0x1F); }
    // The bend the lag gives, as a fraction of the animation (0.5 for none).
    static float BendFraction(float a_fLag);

    float m_fReturnDelay = 0.0f;
    float m_fReturnTimer = -1.0f;
    float m_fHoldTime = 0.0f;
    float m_fHoldTimer = -1.0f;
    float m_fLagTarget = 0.0f;
    float m_fLagAngle = 0.0f;
    float m_fLagSpeed = 0.0f;
    float m_fLagStiffness = 0.0f;
    float m_fLagDamping = 0.0f;
    float m_fTarget = 0.0f;
    float m_fAngle = 0.0f;
    float m_fSpeed = 0.0f;
    float m_fStiffness = 0.0f;
    float m_fDamping = 0.0f;
    float m_fAngleA = 0.0f;
    float m_fAngleB = 0.0f;
    float m_fAngleC = 0.0f;
    CAnimationDictionary* m_pAnims = nullptr;
    CKSoundDictionaryID* m_pSounds = nullptr;
    std::uint16_t m_u16PushedEvent = 0xFFFF;
    std::uint16_t m_u16ReleasedEvent = 0xFFFF;

private:
    void PlayMove(float a_fPitch);
    void Notify(int a_iMessage);
    CSGLeaf* End() const;
    // The bending animation's length (0 without one).
    float BendDuration() const;
};

static_assert(CKHkRotaryBeam::ClassWord == 3650u);
