#pragma once

#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"

#include <cstdint>

class CKSoundDictionaryID;

// A drawbridge (2, 34; class words 2178, 3458, 2 and 12): its deck (the
// node's first child) swings about the x axis between two angles A and B,
// all the way to either end or one step at a time, on level messages. The
// deck turns faster the farther it is from its target and raises an event
// when it arrives at B.
//
// Messages (answer 0; the mechanism base is not asked; others 1): 0x0996
// target A, 0x0997 one step towards A, 0x0998 one step towards B (landing
// on B within 0.05 of it), 0x0999 target B. A message that finds the
// target already at its end changes nothing; otherwise the sound list's
// first sound plays at the node (pitch 0.9 for the whole way, 1.0 for a
// step).
//
// Level record (kind 0) after the hook's, 34 bytes: two kept references
// and the sound list (references), the arrival event (u16), the turn
// speed, angle A, an angle the load replaces, angle B and the step (f32).
// Save (kind 0) writes the same, angle A in the replaced angle's place.
// Save state (kind 4): the angle and the target.
class CKHkDrawbridge : public IKHkMeca
{
public:
    static constexpr int ClassId = 34;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 34;
    static constexpr float SnapDistance = 0.05f;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kind 0 registers the bridge and resets its sound list; kind 4
    // registers. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Update(IKTime* a_pTime) override;
    // The deck takes the angle; the node is shown.
    void Activate() override;
    // The deck's frame: a turn about the x axis by the angle.
    void ApplyAngle();

    float m_fTurnSpeed = 0.0f;
    float m_fAngleA = 0.0f;
    float m_fAngleB = 0.0f;
    float m_fTargetAngle = 0.0f;
    float m_fAngle = 0.0f;
    float m_fStep = 0.0f;
    IKBaseClass* m_pKeptA = nullptr;
    IKBaseClass* m_pKeptB = nullptr;
    CKSoundDictionaryID* m_pSounds = nullptr;
    std::uint16_t m_u16ArrivedEvent = 0xFFFF;
};

static_assert(CKHkDrawbridge::ClassWord == 2178u);
