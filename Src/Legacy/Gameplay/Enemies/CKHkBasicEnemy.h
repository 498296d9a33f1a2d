#pragma once

#include "Legacy/Gameplay/Enemies/IKHkSeizableEnemy.h"

#include <cstdint>

class CAnimatedNode;
class CAnimationDictionary;
class CKBasicEnemyCpnt;
class CKSoundDictionaryID;
class IKBoundingBox;

// The ordinary soldier (2, 93; class words 5954, 5890, 5378, 5122, 2 and 12,
// not 5634): a seizable squad member that guards the place its squad gives
// it, charges an attack at the active hero who comes close and strikes with
// its attack volume, under the game's limit of simultaneous attackers, and
// loses armour pieces as it is hit. States 0 guard, 8 attack, 9 guard the
// place, 10 keep away, after the seizable states 1-7.
//
// Level record (kind 0) after the seizable one, 158 bytes: the squad block
// and word, the head piece, the three body pieces, the four charge effects,
// the animation dictionary, the sound list, the attack volume, the head and
// the body attachment points, the head and the body scale.
class CKHkBasicEnemy : public IKHkSquadSeizableEnemy
{
public:
    static constexpr int ClassId = 93;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 4 + 12 + 16 + 12 + 8;
    static constexpr int StateAttack = 8;
    static constexpr int StateGuardPlace = 9;
    static constexpr int StateKeepAway = 10;
    static constexpr std::uint8_t AnimWalkToPlace = 33;
    static constexpr std::uint8_t AnimIdle = 34;
    static constexpr std::uint8_t AnimIdleVariant = 35;
    static constexpr std::uint8_t AnimStrike = 41;
    static constexpr std::uint8_t AnimCharge = 42;
    static constexpr int MessageHeadAttach = 0x4C19;
    static constexpr std::uint32_t HookFlagBackwards = 1u << 5;
    static constexpr std::uint32_t HookFlagMoveSpeed = 1u << 6;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord ||
               (a_uClassWord != 5634u && IKHkSquadSeizableEnemy::IsKindOf(a_uClassWord));
    }
    void Clear() override { IKHkSquadSeizableEnemy::Clear(); }
    int GetClassId() const override { return ClassId; }
    // The seizable answers; then 0x0C0A with a third byte of 1 switches the
    // attack volume off, 0x4C19 answers the head attachment's address.
    // Answers 0 (2 for a query without a record).
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Init(int a_iArgument) override;
    void Restart() override;
    void ReadBackNode() override;
    void Deactivate() override;
    // Eleven states; none entered (Restart does).
    void SetupStates() override;
    std::uint8_t ChooseState() override;
    int OnState0(int a_iPhase, int a_iArgument) override;
    void ApplyAnimRequest() override;
    void PlayCueA() override;
    void PlayCueB() override { PlaySound(8 + std::uint32_t(Random() / 8192), m_fVoice); }
    void PlayCueC() override { PlaySound(5, m_fVoice); }
    void PlayCueD() override { PlaySound(7, m_fVoice); }
    void PlayCueE() override { PlaySound(12, m_fVoice); }
    void PlayCueF() override { PlaySound(13, 1.0f); }
    void OnHit() override;
    void OnRecovered() override;
    void UpdateArmour() override;
    void DisableCollision() override;
    void PlaceCollision() override;
    virtual void PlayCueG();

    int OnAttackState(int a_iPhase, int a_iArgument);
    int OnGuardState(int a_iPhase, int a_iArgument);
    int OnKeepAwayState(int a_iPhase, int a_iArgument);

    // The attack permission: the token held, or the global attacker count
    // below the difficulty's limit, or a kind that is not counted.
    bool MayAttack() const;
    void TakeToken();
    void ReleaseToken();
    // The armour level of the hit points: 0, 1 or 2 (with piece C).
    int ArmourLevel() const;
    // The charge display's level of the clock (1-4).
    int ChargeLevel(float a_fClock) const;
    // The attack time at the current difficulty.
    float AttackTime() const;
    const CKBasicEnemyCpnt* GetBasicCpnt() const;

    CSGLeaf* m_pHeadPiece = nullptr;
    CSGLeaf* m_apBodyPiece[3] = {};
    KV3d m_v3HeadPieceVelocity{};
    KV3d m_v3BodyPieceVelocity{};
    CSAttachPoint m_oHeadAttach;
    CSAttachPoint m_oBodyAttach;
    float m_fHeadScale = 1.0f;
    float m_fBodyScale = 1.0f;
    CAnimationDictionary* m_pAnimDict = nullptr;
    float m_fAnimSpeed = 1.0f;
    CKSoundDictionaryID* m_pSoundList = nullptr;
    IKBoundingVolume* m_pAttackVolume = nullptr;
    float m_fAttackWait = 0.0f;
    float m_fAttackClock = 0.0f;
    float m_fSavedYaw = 0.0f;
    INodeFx* m_apChargeFx[4] = {};
    std::uint8_t m_bAttackToken = 0;

protected:
    // The hero's position (the active hero's: the trio group's leader).
    KV3d HeroPosition() const;
    // Within d of a point on the ground plane.
    static bool Within(const KV3d& a_rA, const KV3d& a_rB, float a_fDistance);
    bool AtPlace() const { return Within(m_v3Position, m_oSquadSlot.m_v3Place, 0.2f); }
    bool Attacking() const { return m_u8AnimRequest == AnimStrike || m_u8AnimRequest == AnimCharge; }
    void Steer(const KV3d& a_rPlace, const KV3d& a_rFacing);
    // The attack of states 0, 8 and 9.
    void RunAttack();
    void UpdateChargeDisplay();
    void StrikeTiming();
    // The strike timing when striking, else the attack volume off; then the
    // position settled.
    void EndAttackUpdate();
    void LeaveAttack();
    std::uint8_t LocomotionChoice();
    void SetVolume(bool a_bOn);
    void PlaySound(std::uint32_t a_uIndex, float a_fFactor);
    // Animation a_uIndex of a dictionary, blended or set at once; nothing
    // past the dictionary.
    void PlayAnim(CAnimationDictionary* a_pDict, std::uint8_t a_uIndex, bool a_bBlend, float a_fStart);
    void AttachPiece(CSGLeaf* a_pPiece, const CSAttachPoint& a_rPoint, float a_fScale);
    void FlyPiece(CSGLeaf* a_pPiece, KV3d& a_rVelocity);
    static int Random();
    bool LoadBasicRecord(IKFile* a_pFile);
    // The handlers of the basic enemy's states 0 to 10 and, when given, a
    // subclass's own state 11.
    void BuildBasicStateTable(const KStateEntry* a_pTwelfth);
};

// The leader (2, 148; class words 9474 and the basic enemy's): a basic enemy
// that gives its squad's orders with one of three order animations and
// sounds (state 11). Its record adds the order animations and sounds.
class CKHkBasicEnemyLeader : public CKHkBasicEnemy
{
public:
    static constexpr int ClassId = 148;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int StateOrder = 11;
    static constexpr std::uint32_t FlagOrder = 1u << 27;
    static constexpr std::uint8_t NoOrder = 255;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKHkBasicEnemy::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // The basic answers; 0x4C1E sets bit 16; 0x4D12-0x4D14 give order 0-2 in
    // states 0 and 7 to 11.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    void Init(int a_iArgument) override;
    void Restart() override;
    void SetupStates() override;
    std::uint8_t ChooseState() override;
    void ApplyAnimRequest() override;
    virtual void PlayOrderCueA() { PlayOrderSound(0); }
    virtual void PlayOrderCueB() { PlayOrderSound(1); }
    virtual void PlayOrderCueC() { PlayOrderSound(2); }

    int OnOrderState(int a_iPhase, int a_iArgument);

    CKSoundDictionaryID* m_pOrderSounds = nullptr;
    CAnimationDictionary* m_pOrderAnims = nullptr;
    std::uint8_t m_u8Order = NoOrder;
    std::uint8_t m_u8OrderShown = NoOrder;

private:
    void PlayOrderSound(std::uint32_t a_uIndex);
};

static_assert(CKHkBasicEnemy::ClassWord == 5954u && CKHkBasicEnemyLeader::ClassWord == 9474u);
