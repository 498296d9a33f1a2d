#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Gameplay/Framework/IKHookLife.h"
#include "Legacy/Services/Collision/KCollisionRecords.h"

#include <cstdint>

class CAnimationDictionary;

// A character that roams on the ground (2, 208; class words 13314, 2 and
// 12): it walks straight ahead for a random time, then turns smoothly
// towards a new heading within a spread of its own, may stop for a random
// time (idle animation, entry 0; walking is entry 1) and turns away from
// the walls it runs into.
//
// Level record: the hook's, then, when the record still holds them (its end
// offset leaves room), the tuning, 49 bytes: flags (u8: bit 0 walks, bit 1
// may stop), the animation list (reference), the home position (three
// f32), the speed, the turn speed (radians per second), the shortest and
// longest walk, the largest change of heading (radians), the chance to
// stop (0 to 1), the shortest and longest stop. Without the tuning the
// character stays where its node stands and does not walk. Save writes
// nothing.
class CKHkMovableCharacter : public IKHook
{
public:
    static constexpr int ClassId = 208;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(2, ClassId);
    static constexpr int TuningSize = 49;
    static constexpr std::uint8_t FlagWalks = 0x1;
    static constexpr std::uint8_t FlagMayStop = 0x2;
    static constexpr std::uint8_t FlagStopped = 0x10;
    static constexpr int AnimIdle = 0;
    static constexpr int AnimWalk = 1;

    CKHkMovableCharacter();

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHook::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // Registers the hook for every kind, then reaches the animation list. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    // 1; 0 for a cut hook record, a cut tuning or a reference of another
    // kind.
    int Load(IKFile* a_pFile, int a_iKind) override;

    void InitRoaming();
    // The life's Start: the playing animation, home, then InitRoaming and,
    // walking, PlaceOnGround.
    void BeginRoaming();
    void PlaceOnGround();
    void SetStopped(std::uint8_t a_uStopped);
    void NewWalkTime();
    void WalkStep(IKTime* a_pTime);
    void AnimationStep(IKTime* a_pTime);
    // One frame (the life's Update).
    void UpdateRoaming(IKTime* a_pTime);

    // acos(z), 2 pi - acos(z) for x > 0.
    static float HeadingOf(const KV3d& a_rDirection);
    // a + (b - a) r / 32767 for a fresh draw r.
    static float Draw(float a_fMin, float a_fMax);

    std::uint8_t m_u8Flags = 0;
    CAnimationDictionary* m_pAnimations = nullptr;
    std::uint8_t m_u8PlayingAnim = AnimWalk;
    std::uint8_t m_u8WantedAnim = AnimWalk;
    float m_fWalkLeft = 0.0f;
    float m_fStopLeft = 0.0f;
    float m_fTargetHeading = 0.0f;
    float m_fTurnRate = 0.0f;
    float m_fHeading = 0.0f;
    KV3d m_v3Direction{0.0f, 0.0f, 1.0f};
    KV3d m_v3Home;
    float m_fSpeed = 0.0f;
    float m_fTurnSpeed = 0.0f;
    float m_fWalkMin = 0.0f;
    float m_fWalkMax = 0.0f;
    float m_fHeadingSpread = 0.0f;
    float m_fStopChance = 0.0f;
    float m_fStopMin = 0.0f;
    float m_fStopMax = 0.0f;
    CSGroundThresholds m_oProbeParameters;
    CSGroundContact m_oProbe;
    // Whether the record held the tuning.
    bool m_bTuned = false;

private:
    void SetAnimation(int a_iEntry, float a_fBlend);
    void EmptyProbe();
};

// The life of a movable character (3, 131): Start begins the roaming,
// Update runs it. Its lives belong to the storage group.
class CKHkMovableCharacterLife : public IKHookLife
{
public:
    static constexpr int ClassId = 131;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(3, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHookLife::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // Registers the life for every kind, then the hook.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override { return IKHookLife::Load(a_pFile, a_iKind); }
    void Start() override;
    void Restart() override {}
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime* a_pTime) override;
    int GetGroupClassId() const override { return 59; }

    CKHkMovableCharacter* Character() const;
};
