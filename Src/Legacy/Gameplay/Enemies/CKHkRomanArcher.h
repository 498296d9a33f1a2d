#pragma once

#include "Legacy/Gameplay/Enemies/IKHkSeizableEnemy.h"
#include "Legacy/Gameplay/Enemies/KEnemySupport.h"

#include <cstdint>

class CAnimationDictionary;
class CKRomanArcherCpnt;
class CKSoundDictionaryID;
class CSGLeaf;
class IKProjectileType;
class INodeFx;

// The archer (2, 95; class words 6082, 5890, 5378, 5122, 2 and 12): a
// seizable squad member that guards its post and shoots at the active hero:
// it draws, nocks, turns and aims while a charge effect grows, then looses a
// volley of five arrows (the component's behaviour bit 7) or a series of
// single arrows, and recovers. Its bow flies off while it is dazed and is
// put back when the daze ends.
//
// States: 0-7 the squad seizable member's (0 the post guard), 8 the
// waiting guard (guard order 5). The attack phase is bits 27-28 of the
// enemy flags: 0 draw, 1 nock, 2 aim, 3 recover.
//
// Level record (kind 0) after the squad seizable one: the arrow node, the
// bow piece, the bow and the second attach points, the four charge
// effects, the soldier and bow animation lists, the current and requested
// bow animation (bytes), the arrow kind and the sound list. The guard timer
// is zeroed after every load.
//
// Messages: the seizable ones, then 0x0301 (projectile contacts: each one
// not on the archer's own volumes goes to the arrow kind) and 0x4C19 (the
// bow attach point's address into the parameter; 2 without one).
class CKHkRomanArcher : public IKHkSquadSeizableEnemy
{
public:
    static constexpr int ClassId = 95;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 4 + 4 + 16 + 8 + 2 + 4 + 4;
    static constexpr int StateWaitingGuard = 8;
    static constexpr std::uint32_t PhaseShift = 27;
    static constexpr std::uint32_t PhaseMask = 3u << PhaseShift;
    static constexpr std::uint32_t VolleyMode = 1u << 7;
    static constexpr int VolleyArrows = 5;
    static constexpr int MessageBowAttach = 0x4C19;
    static constexpr int MessageProjectileContacts = 0x0301;
    // Soldier animations of the attack.
    static constexpr std::uint8_t AnimRest = 0x22;
    static constexpr std::uint8_t AnimAimReady = 0x23;
    static constexpr std::uint8_t AnimNockB = 0x24;
    static constexpr std::uint8_t AnimRelease = 0x25;
    static constexpr std::uint8_t AnimAim = 0x26;
    static constexpr std::uint8_t AnimDraw = 0x27;
    static constexpr std::uint8_t AnimNockA = 0x28;
    // Bow animations.
    static constexpr std::uint8_t BowRest = 0;
    static constexpr std::uint8_t BowDrawn = 1;
    static constexpr std::uint8_t BowReleased = 2;
    static constexpr std::uint8_t BowAiming = 3;
    static constexpr std::uint8_t BowReady = 4;
    // Sound list entries: the arrows leave.
    static constexpr std::uint32_t SoundShot = 14;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord ||
               (a_uClassWord != 5634u && IKHkSquadSeizableEnemy::IsKindOf(a_uClassWord));
    }
    void Clear() override { IKHkSquadSeizableEnemy::Clear(); }
    int GetClassId() const override { return ClassId; }
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Restart() override;
    void ReadBackNode() override;
    // Nine states; none entered (Restart does).
    void SetupStates() override;
    std::uint8_t ChooseState() override;
    int OnState0(int a_iPhase, int a_iArgument) override;
    int OnWaitingGuard(int a_iPhase, int a_iArgument);
    void ApplyAnimRequest() override;
    void PlayCueA() override;
    void PlayCueB() override;
    void PlayCueC() override;
    void PlayCueD() override { PlaySound(7); }
    void PlayCueE() override { PlaySound(12); }
    void PlayCueF() override { PlaySound(13); }
    // The arrows leave.
    virtual void OnShot() { PlaySound(SoundShot); }
    void OnHit() override;
    void OnRecovered() override;

    std::uint32_t GetPhase() const { return (m_uEnemyFlags & PhaseMask) >> PhaseShift; }
    void SetPhase(std::uint32_t a_uPhase)
    {
        m_uEnemyFlags = (m_uEnemyFlags & ~PhaseMask) | ((a_uPhase << PhaseShift) & PhaseMask);
    }
    const CKRomanArcherCpnt* GetArcherCpnt() const;
    // The hero is within the shooting range and outside the minimum range
    // (each on both horizontal axes and in horizontal distance).
    bool HeroInShootingRange() const;
    // One step of the attack: the turn, then the phase's work.
    void RunAttack();
    // The charge level (1-4) of the aim timer.
    int ChargeLevel() const;

    CSGLeaf* m_pArrowNode = nullptr;
    CSGLeaf* m_pBowPiece = nullptr;
    CSAttachPoint m_oBowAttach;
    CSAttachPoint m_oSecondAttach;
    INodeFx* m_apChargeFx[4] = {};
    CAnimationDictionary* m_pSoldierAnims = nullptr;
    CAnimationDictionary* m_pBowAnims = nullptr;
    std::uint8_t m_u8BowAnimCurrent = 0;
    std::uint8_t m_u8BowAnimRequest = 0;
    IKProjectileType* m_pArrowKind = nullptr;
    CKSoundDictionaryID* m_pSounds = nullptr;
    float m_fAimTimer = 0.0f;
    float m_fSecondTimer = 0.0f;
    std::uint8_t m_u8ShotCount = 0;
    float m_fGuardTimer = 0.0f;
    KV3d m_v3BowVelocity{};
    // Whether the bow animation is to start anew at the next commit.
    bool m_bBowRestart = false;

protected:
    KV3d HeroPosition() const;
    static bool Within(const KV3d& a_rA, const KV3d& a_rB, float a_fDistance);
    bool AtPost() const { return Within(m_v3Position, m_oSquadSlot.m_v3Place, 0.2f); }
    void Steer(const KV3d& a_rPlace, const KV3d& a_rFacing);
    // Back to the post (facing the post facing, or the hero).
    void StandDown(bool a_bFaceHero);
    void Loose(const KV3d& a_rTarget);
    void Recover();
    void RequestBow(std::uint8_t a_u8Anim);
    bool SoldierAnimOver(std::uint8_t a_u8Anim) const;
    std::uint8_t LocomotionChoice();
    void PlaySound(std::uint32_t a_uIndex);
    static int Random();
};

static_assert(CKHkRomanArcher::ClassWord == 6082u);
