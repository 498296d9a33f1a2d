#pragma once

#include "Legacy/Gameplay/Enemies/IKHkSeizableEnemy.h"
#include "Legacy/Scene/Effects/CKExplosionNodeFx.h"

#include <array>
#include <initializer_list>
#include <cstdint>

class CAnimationDictionary;
class CKMobileTowerCpnt;
class CKSoundDictionaryID;
class CParticlesNodeFx;
class INodeFx;
class IKProjectileType;

// The mobile siege tower (2, 176; class words 11266, 5634, 5122, 2 and 12):
// a wheeled squad member with two swinging side arms, destroyed side by
// side. Each side starts with 4T hits (T the component's side threshold)
// and has three breakable pieces that break once each when its counter
// reaches 3T, 2T and T; at 0 the side falls. With both sides down only the
// body can be struck, until the hit points reach 0 and the tower sinks.
//
// States: 0 rolling, 1 destroyed, 2 struck, 3 heavy hit.
//
// Level record (kind 0), after the hook's: five nodes (body, arms, arm
// ends), the six pieces, four effects, the passenger, the two rings, five
// attachment points, six volumes (base, arms, sides, body), five wall
// volumes, the shock and extra volumes, the body and side debris kinds,
// the two animation dictionaries and the sound list, four particle
// effects and the explosion (seven words and a sound list); then the
// enemy's record and the squad block and word. A record cut short, or a
// reference of another kind, fails the load. Save and Reset do nothing.
class CKHkMobileTower : public IKHkSquadEnemy
{
public:
    static constexpr int ClassId = 176;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 18 * 4 + 5 * CSAttachPoint::RecordSize + 22 * 4 + 7 * 4 + 4;
    static constexpr int MessageFlags = 0x4C01;
    static constexpr int MessageKillOrder = 0x4C13;
    static constexpr int MessageStruck = 0x4C0E;
    static constexpr int MessageRingTest = 0x4C14;
    static constexpr int MessageDestroyed = 0x4D09;
    // To the passenger at each respawn: it rides on the tower, or stays away.
    static constexpr int MessagePassengerRides = 0x5128;
    static constexpr int MessagePassengerAway = 0x5129;
    static constexpr std::uint8_t StateRolling = 0;
    static constexpr std::uint8_t StateDestroyed = 1;
    static constexpr std::uint8_t StateStruck = 2;
    static constexpr std::uint8_t StateHeavy = 3;
    // Enemy flags of the kind.
    static constexpr std::uint32_t FlagDestroyed = 1u << 1;
    static constexpr std::uint32_t FlagStruck = 1u << 2;
    static constexpr std::uint32_t FlagForce = 1u << 4;
    static constexpr std::uint32_t FlagHandled = 1u << 5;
    static constexpr std::uint32_t FlagLeftStruck = 1u << 6;
    static constexpr std::uint32_t FlagShock = 1u << 7;
    static constexpr std::uint32_t FlagSwinging = 1u << 8;
    static constexpr std::uint32_t FlagRising = 1u << 9;
    static constexpr std::uint32_t FlagRings = 1u << 10;
    static constexpr std::uint32_t FlagHeavy = 1u << 11;
    static constexpr std::uint32_t FlagSpinning = 1u << 12;
    static constexpr std::uint32_t FlagFacingForward = 1u << 13;
    static constexpr std::uint32_t FlagLeftRingTest = 1u << 14;
    static constexpr std::uint32_t FlagRightRingTest = 1u << 15;
    // Animation indices of the node and the body.
    static constexpr std::uint8_t AnimRolling = 0;
    static constexpr std::uint8_t AnimStruck = 1;
    static constexpr std::uint8_t AnimBroken = 2;
    static constexpr int SoundCount = 11;
    // The hold bit of an effect's flag word (bit 2, the leaf's mark bit):
    // set on the four effects at each respawn, cleared when the tower rolls
    // again. The effect nodes do not read it.
    static constexpr std::uint16_t EffectHold = 1u << 2;
    // Depths: the destroyed tower is removed at SinkGone, a tower without
    // sides settles to SinkSettled.
    static constexpr float SinkGone = 10.0f;
    static constexpr float SinkSettled = 1.8f;
    static constexpr float SinkRate = 4.0f;

    // What a side's hit broke.
    enum class EBreak : std::uint8_t
    {
        None,
        Piece,
        Side
    };

    CKHkMobileTower() = default;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkSquadEnemy::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The squad member's answers; then 0x4C01 answers the enemy flags, and
    // the kill order (0x4C13) starts a heavy hit down to the component's
    // kill threshold when that is below a counter.
    int OnMessage(int a_iMessage, void* a_pParameter) override;

    // The squad member's preparation, then the parts that hang on the
    // tower (AttachNodes).
    int Prepare(int a_iKind) override;
    // The second piece of each side turned by -120 degrees and the third by
    // +120 about the x axis; the left arm and arm end by 180 about z; sounds
    // 3 to 6 follow the hook's node, sound 10 the body.
    void AttachNodes();
    void Init(int a_iArgument) override;
    void Restart() override;
    // Position and heading from the node; the node and the body take the
    // animation of m_u8AnimIndex; everything hidden.
    void ReadBackNode() override;
    // The node takes the position and heading, the body the position
    // lowered by the sink depth.
    void SyncNode() override;
    void SuspendSounds() override;
    void Deactivate() override;
    void SetupStates() override;
    std::uint8_t ChooseState() override;
    int OnState0(int a_iPhase, int a_iArgument) override;
    int OnState1(int a_iPhase, int a_iArgument) override;
    int OnState2(int a_iPhase, int a_iArgument) override;
    int OnHeavyState(int a_iPhase, int a_iArgument);
    void UpdateStep() override;

    const CKMobileTowerCpnt* GetTowerCpnt() const;
    bool SideStands(bool a_bLeft) const { return a_bLeft ? !m_bLeftFallen : !m_bRightFallen; }
    bool BothSidesDown() const { return m_bLeftFallen && m_bRightFallen; }
    // A struck side loses a_u8Damage (not below 0) and breaks what its
    // counter now reaches: a piece at 3T, 2T or T (each once, in order),
    // or the side itself at 0 once its third piece is broken.
    EBreak StrikeSide(bool a_bLeft, std::uint8_t a_u8Damage);
    // The struck state's entry: the side (or with both sides down the body)
    // takes the hit.
    void TakeHit();
    // A heavy hit started: down to a_u8Floor, lasting a_fTime, leaning by
    // a_fLean.
    void StartHeavyHit(std::uint8_t a_u8Floor, float a_fTime, float a_fLean);
    // The heavy hit's entry: each counter above the floor loses the heavy
    // damage, not below the floor.
    void ApplyHeavyDamage();
    // The arm swing's step of one value towards a target by at most a rate
    // times the frame time, never passing it.
    static float StepToward(float a_fValue, float a_fTarget, float a_fStep);
    // One frame of the arm swing's motion (speed towards the target speed,
    // angle towards the target angle, speed decaying at the target).
    void StepArm(float a_fDelta);
    // The arm swing's phases for one frame (raise speed a, lower speed b,
    // hold h): while swinging (bit 8) outside squad mode 0 or in a spin,
    // up to the raised angle (the standing sides' arm volumes then on),
    // down to minus the lowered angle (then held for h with the rings out);
    // otherwise the hold counts down at the lowered angle, or the arms go
    // back to 0. Answers false while the arms are held down (the tower
    // neither rolls nor turns).
    bool SwingArms(float a_fRaise, float a_fLower, float a_fHold, float a_fDelta);
    std::uint32_t SquadMode() const { return m_uSquadWord & 7u; }
    // One frame of a spin: answers the turn (degrees); the spin ends once
    // it has turned more than the break code times 720 degrees.
    float StepSpin(float a_fDelta);
    // One frame of the sinking: the destroyed tower at 4 units a second
    // down to SinkGone; one without sides by 2 depth delta + 0.1 down to
    // SinkSettled. Answers whether the depth grew.
    bool StepSink(float a_fDelta);
    // Contacts on the tower's own volumes of kind 3 (0x0300): attackers are
    // remembered for 0.05 s (a remembered one only restarts its timer); a
    // new attacker on the body volume while a side stands ends the list;
    // otherwise its owner hears 0x4C0E and the tower is struck (the left
    // side when the contact is on the left side volume). False when a call
    // destroyed the tower (KWalkContacts).
    [[nodiscard]] bool OnTowerContacts(void* a_pContacts);
    // Special volumes (0x0301): a kind-7 volume touching a side or the body
    // starts a heavy hit; the list is read up to the first of the tower's
    // own volumes. False as OnTowerContacts.
    [[nodiscard]] bool OnTowerSpecialContacts(void* a_pContacts);
    // The reach test (both sides standing) and the volley test (one side).
    void ReachTest();
    void VolleyTest();
    // The shock volume: placed at the struck arm and grown to its radius.
    void StepShock(float a_fDelta);
    // The rings: grown out of the standing arm ends, each testing the hero
    // (0x4C14 to the heroes' group) until it answers 1.
    void StepRings(float a_fDelta);
    // Debris of a kind launched at speed 5 from a point along the side's
    // axis lifted by 1, turned about the vertical by each angle (radians;
    // the first launch unturned).
    void LaunchDebris(IKProjectileType* a_pKind, bool a_bLeft, const KV3d& a_rFrom,
                      std::initializer_list<float> a_lTurns);
    KV3d SideAxis(bool a_bLeft) const;
    // The top's facing for one frame: spinning (squad mode 2 or a spin),
    // turning towards the hero (squad mode 5), or easing back to the node's
    // forward axis; the body faces it.
    void TurnTop(float a_fDelta);
    // The animations of the node and the body: with the index unchanged and
    // no forced change, both advance by the frame time, unless the node's
    // animation wraps in this frame while the tower is struck (the struck
    // bit is then cleared instead); otherwise both take the index's
    // animation of their dictionaries.
    void StepAnimation(float a_fDelta);
    // The hook's node, the body, the arms, the arm ends and the six pieces
    // hidden or shown; the rings always hidden.
    void SetHidden(bool a_bHidden);
    // A pad rumble request (strength 0-255) to the game layer's receiver,
    // when there is one. 1.
    static int QueuePadRumble(int a_iMotor, std::uint8_t a_u8Strength, float a_fDuration);

    std::uint8_t m_u8LeftHits = 0;
    std::uint8_t m_u8RightHits = 0;
    std::uint8_t m_u8HitFloor = 0;
    std::uint8_t m_u8AnimIndex = AnimRolling;
    std::uint8_t m_u8ShownAnimIndex = AnimBroken;
    std::uint8_t m_u8VolleysLeft = 0;
    std::uint8_t m_u8BreakCode = 0;
    float m_fSinkDepth = 0.0f;
    float m_fArmHold = 0.0f;
    float m_fArmShownAngle = 0.0f;
    float m_fVolleyPause = 0.0f;
    float m_fHitTimer = 0.0f;
    float m_fSpinAngle = 0.0f;
    float m_fAttackerTimeA = 0.0f;
    float m_fAttackerTimeB = 0.0f;
    float m_fHeavyClock = 0.0f;
    float m_fHeavyTime = 0.0f;
    float m_fHeavyLean = 0.0f;
    CSGLeaf* m_pBody = nullptr;
    CSGLeaf* m_pLeftArm = nullptr;
    CSGLeaf* m_pRightArm = nullptr;
    CSGLeaf* m_pLeftArmEnd = nullptr;
    CSGLeaf* m_pRightArmEnd = nullptr;
    std::array<CSGLeaf*, 3> m_apLeftPieces{};
    std::array<CSGLeaf*, 3> m_apRightPieces{};
    CSGLeaf* m_pLeftRing = nullptr;
    CSGLeaf* m_pRightRing = nullptr;
    std::array<INodeFx*, 4> m_apEffects{};
    IKProjectileType* m_pBodyDebris = nullptr;
    IKProjectileType* m_pSideDebris = nullptr;
    IKHook* m_pPassenger = nullptr;
    IKBoundingVolume* m_pBaseVolume = nullptr;
    IKBoundingVolume* m_pLeftArmVolume = nullptr;
    IKBoundingVolume* m_pRightArmVolume = nullptr;
    IKBoundingVolume* m_pLeftSideVolume = nullptr;
    IKBoundingVolume* m_pRightSideVolume = nullptr;
    IKBoundingVolume* m_pBodyVolume = nullptr;
    IKBoundingVolume* m_pExtraVolume = nullptr;
    IKBoundingVolume* m_pShockVolume = nullptr;
    std::array<IKBoundingVolume*, 5> m_apWallVolumes{};
    std::array<const IKBoundingVolume*, 2> m_apRecentAttackers{};
    CParticlesNodeFx* m_pFireFx = nullptr;
    CParticlesNodeFx* m_pStruckArmFx = nullptr;
    CParticlesNodeFx* m_pArmDustFx = nullptr;
    CParticlesNodeFx* m_pArmEndFx = nullptr;
    CAnimationDictionary* m_pTowerAnims = nullptr;
    CAnimationDictionary* m_pBodyAnims = nullptr;
    CKSoundDictionaryID* m_pSounds = nullptr;
    KV3d m_v3LastForward{};
    KV3d m_v3PassengerCell{};
    std::int16_t m_i16PassengerCell = -1;
    float m_fArmTarget = 0.0f;
    float m_fArmTargetSpeed = 0.0f;
    float m_fArmSpeed = 0.0f;
    float m_fArmAccel = 0.0f;
    float m_fArmAngle = 0.0f;
    KV3d m_v3FacingFrom{};
    KV3d m_v3FacingTo{};
    float m_fFacingRate = 0.0f;
    float m_fTurnRateCopy = 0.0f;
    std::array<CSAttachPoint, 5> m_aAttachPoints{};
    std::uint32_t m_auExplosion[7] = {};
    IKBaseClass* m_pExplosionObject = nullptr;
    CSExplosionFxParams m_oExplosion;
    // Which of the six pieces (left 0-2, right 3-5) are broken, and which
    // sides have fallen: kept here so that each breaks once whether or not
    // the level gives its node.
    std::array<bool, 6> m_abPieceBroken{};
    bool m_bLeftFallen = false;
    bool m_bRightFallen = false;
    // The shock volume's radius while it grows, and the rings' length.
    float m_fShockRadius = 0.0f;
    float m_fRingLength = 0.0f;

private:
    void FallSide(bool a_bLeft);
    void RequestExplosion(CSGLeaf* a_pAt, float a_fA, float a_fB, float a_fC);
    void ReportDestroyed();
    void DisableHitVolumes();
};

static_assert(CKHkMobileTower::ClassWord == 11266u);
