#pragma once

#include "Legacy/Gameplay/Enemies/IKHkSeizableEnemy.h"

#include <cstdint>

class CAnimationDictionary;
class CKJumpingRomanCpnt;
class CKSoundDictionaryID;

// The jumping Roman (2, 75; class words 4802, 5890, 5378, 5122, 2 and 12): a
// seizable squad soldier that attacks by leaping. While the active hero is
// inside its squad's zone and comes within the engage range, it backs away,
// taunts, runs at him, leaps out of sight, waits hidden, drops onto the
// hero's position (scattered by up to the landing scatter on x and z) with
// its strike volume on, lands, looks around and starts again. With the hero
// outside the zone it follows its squad, and leaps back to its squad place
// when it stands in another path cell than the place.
//
// States: 0, 5, 6 and 7 follow the squad; 1-4 the seizable bases'; 8 leap
// up; 9 hidden; 10 drop; 11 landed; 12 assault. The jump mode (bits 0-2 of
// m_u32JumpWord) picks the state: 0 follow, 1 and 6 assault (hero far,
// near), 2 leap, 3 hidden, 4 drop, 5 landed, 7 the seizable choice.
//
// Level record (kind 0) after the seizable one: the squad block and word,
// two unused references, the carry and the second attachment points, the
// animation dictionary, the sound list, the strike volume, the two probe
// heights restored after a drop (both then set to 2), a spare word and the
// jump word. Save and Reset do nothing.
class CKHkJumpingRoman : public IKHkSquadSeizableEnemy
{
public:
    static constexpr int ClassId = 75;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 8 + 2 * CSAttachPoint::RecordSize + 12 + 16;
    static constexpr int MessageCarryPoint = 0x4C19;
    // The states of the kind.
    static constexpr std::uint8_t StateLeap = 8;
    static constexpr std::uint8_t StateHidden = 9;
    static constexpr std::uint8_t StateDrop = 10;
    static constexpr std::uint8_t StateLanded = 11;
    static constexpr std::uint8_t StateAssault = 12;
    // Jump modes.
    static constexpr std::uint32_t ModeFollow = 0;
    static constexpr std::uint32_t ModeAssaultFar = 1;
    static constexpr std::uint32_t ModeLeap = 2;
    static constexpr std::uint32_t ModeHidden = 3;
    static constexpr std::uint32_t ModeDrop = 4;
    static constexpr std::uint32_t ModeLanded = 5;
    static constexpr std::uint32_t ModeAssaultNear = 6;
    static constexpr std::uint32_t ModeChoice = 7;
    // Animations.
    static constexpr std::uint8_t AnimWalk = 33;
    static constexpr std::uint8_t AnimLocomotion = 34;
    static constexpr std::uint8_t AnimAssault = 40;
    static constexpr std::uint8_t AnimRun = 41;
    static constexpr std::uint8_t AnimTaunt = 42;
    static constexpr std::uint8_t AnimBackAway = 43;
    static constexpr std::uint8_t AnimLeapStart = 44;
    static constexpr std::uint8_t AnimLeapRise = 45;
    static constexpr std::uint8_t AnimDrop = 46;
    static constexpr std::uint8_t AnimLanding = 47;
    static constexpr std::uint8_t AnimLookA = 48;
    static constexpr std::uint8_t AnimLookB = 49;
    static constexpr std::uint8_t AnimLandEnd = 50;
    // Enemy flags of the kind.
    static constexpr std::uint32_t FlagLeaping = 1u << 14;
    static constexpr std::uint32_t FlagAssaulted = 1u << 15;
    static constexpr std::uint32_t FlagBackwards = 1u << 27;
    static constexpr std::uint32_t FlagLocomotion = 1u << 28;
    // The probe heights a record's rest values are replaced by.
    static constexpr float ProbeRest = 2.0f;
    static constexpr float Blend = 0.12f;

    CKHkJumpingRoman() = default;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkSquadSeizableEnemy::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // The squad seizable answers; then 0x4C19 answers the carry point's
    // address (2 without a parameter).
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Init(int a_iArgument) override;
    void Restart() override;
    void ReadBackNode() override;
    void Deactivate() override;
    // The ground under the Roman: on ground (0 and 1) it stands on it; a
    // wall or no ground (2 and 4) puts it back where the update started,
    // stops it and starts a leap at once.
    void SettlePosition() override;
    void SetupStates() override;
    std::uint8_t ChooseState() override;
    int OnState0(int a_iPhase, int a_iArgument) override;
    int OnState2(int a_iPhase, int a_iArgument) override;
    void ApplyAnimRequest() override;
    void PlayCueA() override { PlayAtNode(std::uint32_t(5 * Random() / 32768)); }
    void PlayCueB() override { PlayAtNode(8 + std::uint32_t(Random() / 8192)); }
    void PlayCueC() override { PlayAtNode(5 + std::uint32_t(Random() / 16384)); }
    void PlayCueD() override { PlayAtNode(7); }
    void PlayCueE() override { PlayAtNode(12); }
    void PlayCueF() override { PlayAtNode(13); }
    void DisableCollision() override;
    void PlaceCollision() override;
    virtual void PlayStrikeCue() { PlayAtNode(14); }
    virtual void PlayLeapCue() { PlayAtNode(15); }
    virtual void PlayDropCue() { PlayAtNode(16); }
    virtual void PlayLandCue() { PlayAtNode(17); }
    virtual void PlayLookCue() { PlayAtNode(18); }

    int OnLeapState(int a_iPhase, int a_iArgument);
    int OnHiddenState(int a_iPhase, int a_iArgument);
    int OnDropState(int a_iPhase, int a_iArgument);
    int OnLandedState(int a_iPhase, int a_iArgument);
    int OnAssaultState(int a_iPhase, int a_iArgument);

    std::uint32_t GetJumpMode() const { return m_u32JumpWord & 7u; }
    void SetJumpMode(std::uint32_t a_uMode) { m_u32JumpWord = (m_u32JumpWord & ~7u) | (a_uMode & 7u); }
    const CKJumpingRomanCpnt* GetJumpingCpnt() const;
    // Whether a point lies in the squad's zone box (each coordinate between
    // its minimum and maximum); false without a squad.
    bool InZone(const KV3d& a_rPoint) const;
    // The locomotion animation of the steering's motion code (bit 28 set,
    // bit 27 too for code 5).
    std::uint8_t LocomotionAnim();

    std::uint32_t m_u32JumpWord = 0;
    IKBaseClass* m_pJumpRefA = nullptr;
    IKBaseClass* m_pJumpRefB = nullptr;
    KV3d m_v3JumpSpare{};
    CSAttachPoint m_oCarryPoint;
    CSAttachPoint m_oSecondPoint;
    CAnimationDictionary* m_pAnims = nullptr;
    float m_fAnimRate = 1.0f;
    CKSoundDictionaryID* m_pSounds = nullptr;
    IKBoundingVolume* m_pStrikeVolume = nullptr;
    std::uint32_t m_uJumpSpareA = 0;
    std::uint32_t m_uJumpSpareB = 0;
    std::uint32_t m_uJumpSpareC = 0;
    float m_fProbeUpRest = ProbeRest;
    float m_fProbeDownRest = ProbeRest;
    // The clock of the hidden wait and of the looking around.
    float m_fJumpTimer = 0.0f;

protected:
    KV3d HeroPosition() const;
    // Whether the squad place lies in the same path cell as the Roman (false
    // when either cell is not found, or without the path service).
    bool SameCellAsPlace() const;
    // Whether the path cell at the position is walkable for squads (true
    // without the path service).
    bool WalkableHere() const;
    // The assault's two walks.
    void BackAway();
    void RunAtHero();
    void StepAlong(const KV3d& a_rVelocity);
    // A change of state at once, from within an update (the current state
    // left with the new one as argument).
    void ForceState(std::uint8_t a_u8State);
    bool AnimEnds() const;
    void PlayAnim(std::uint8_t a_uIndex, bool a_bBlend, float a_fStart);
    void PlayAtNode(std::uint32_t a_uIndex);
    void SwitchStrikeVolume(bool a_bOn);
    static int Random();
};

static_assert(CKHkJumpingRoman::ClassWord == 4802u);
