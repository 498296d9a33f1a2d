#pragma once

#include "Legacy/Gameplay/Enemies/IKHkSeizableEnemy.h"

#include <array>
#include <cstdint>

class CAnimationDictionary;
class CKGrpSquad;
class CKJetPackRomanCpnt;
class CKSoundDictionaryID;
class INodeFx;
class IKBoundingVolume;
class IKProjectileType;

// v scaled to length l (through the square root); a zero vector stays zero.
void V3dScaleToLength(KV3d& a_rV, float a_fLength);

// The jet-pack Roman (2, 167; class words 10690, 5634, 5122, 2 and 12): a
// squad member that flies inside its squad's flight box (the squad's zone
// m_oZone) below a ceiling, wanders, is sent by its squad on hearth runs and
// attack runs, shoots, douses a torch held near it, tumbles when hit and,
// beaten, drops a bonus and rises out of the box.
//
// States: 0 wander, 1 defeated (rising), 2 hit, 3 tumble, 4 hearth run, 5
// attack run, 6 climb.
//
// Enemy flags: bit 1 defeated, 2 hit, 4 re-enter, 5 tumble, 6 hearth run, 7
// attack run, 8 climb, 9 the state's entry handled, 10 restart the
// animation unblended, 11 aiming, 12 fast turn, 13 shooting allowed (bits
// 6, 7, 11, 12 and 13 are set by the squad).
//
// Level record (kind 0), after the hook's: the body, hit and third volumes,
// the douse and hearth spheres, the two jet flame effects, the nozzle and
// launch attachment points, the projectile kind, the animation list and the
// sound list; then the enemy's record and the squad block and word. A
// record cut short, or a reference of another kind, fails the load and
// leaves the Roman as it was. Other kinds read the enemy part only. Save
// and Reset do nothing.
class CKHkJetPackRoman : public IKHkSquadEnemy
{
public:
    static constexpr int ClassId = 167;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 10 * 4 + 2 * CSAttachPoint::RecordSize;
    static constexpr std::uint32_t FlagDefeated = 1u << 1;
    static constexpr std::uint32_t FlagHit = 1u << 2;
    static constexpr std::uint32_t FlagForce = 1u << 4;
    static constexpr std::uint32_t FlagTumble = 1u << 5;
    static constexpr std::uint32_t FlagHearthRun = 1u << 6;
    static constexpr std::uint32_t FlagAttackRun = 1u << 7;
    static constexpr std::uint32_t FlagClimb = 1u << 8;
    static constexpr std::uint32_t FlagHandled = 1u << 9;
    static constexpr std::uint32_t FlagUnblended = 1u << 10;
    static constexpr std::uint32_t FlagAiming = 1u << 11;
    static constexpr std::uint32_t FlagFastTurn = 1u << 12;
    static constexpr std::uint32_t FlagShooting = 1u << 13;
    static constexpr std::uint8_t StateWander = 0;
    static constexpr std::uint8_t StateDefeated = 1;
    static constexpr std::uint8_t StateHit = 2;
    static constexpr std::uint8_t StateTumble = 3;
    static constexpr std::uint8_t StateHearthRun = 4;
    static constexpr std::uint8_t StateAttackRun = 5;
    static constexpr std::uint8_t StateClimb = 6;
    static constexpr int SoundCount = 7;
    static constexpr int MessageStruck = 0x4C0E;
    static constexpr int MessageBeaten = 0x4D09;
    // Hero hooks answer this class word.
    static constexpr std::uint32_t HeroClassWord = 1602;
    // A held torch this near (each axis and distance) is doused.
    static constexpr float TorchRange = 7.0f;

    CKHkJetPackRoman() = default;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkSquadEnemy::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The squad member's answers; then 0x0300 (body pushes and hits) and
    // 0x0301 (projectile contacts handed to the projectile kind).
    int OnMessage(int a_iMessage, void* a_pParameter) override;

    // The enemy's, then sounds 0-6 follow the node.
    int Prepare(int a_iKind) override;
    void Init(int a_iArgument) override;
    void Restart() override;
    // The enemy's, then the current animation started unblended.
    void ReadBackNode() override;
    // Sounds 0-6 stopped.
    void SuspendSounds() override;
    void Deactivate() override;
    void SetupStates() override;
    std::uint8_t ChooseState() override;
    int OnState0(int a_iPhase, int a_iArgument) override;
    int OnState1(int a_iPhase, int a_iArgument) override;
    int OnState2(int a_iPhase, int a_iArgument) override;
    int OnTumbleState(int a_iPhase, int a_iArgument);
    int OnHearthState(int a_iPhase, int a_iArgument);
    int OnAttackState(int a_iPhase, int a_iArgument);
    int OnClimbState(int a_iPhase, int a_iArgument);
    void UpdateStep() override;
    // The position into the node (its orientation is the flight's).
    void SyncNode() override;

    const CKJetPackRomanCpnt* GetJetCpnt() const;
    // The squad as the owner of the flight box, or none.
    const CKGrpSquad* GetFlightSquad() const;
    // The box top minus its height times the component's ceiling fraction.
    void ComputeCeiling();
    // One flight step along d at speed s (inside the box: the push added,
    // limited to s, refused outside the box or above the ceiling; outside:
    // straight back towards its centre), then the facing and the lean.
    void Fly(const KV3d& a_rDirection, float a_fSpeed);
    // The wander flight of states 0 and 3 (a new direction each 1-2 s).
    void Wander(float a_fSpeed, bool a_bTumble);
    void AttackRun();
    void HearthRun();
    void Climb();
    // A held torch near the soldier is doused each second.
    void CheckTorch();
    void FireFlames();
    // Where the squad's trail is fired: under the soldier on the ground the
    // step found, else on the flight box's floor (or at the soldier's
    // height without a squad).
    KV3d SquadFxPoint() const;
    void UpdateAnimation();
    void VolumesOn();
    void VolumesOff();

    std::uint8_t m_u8JetStep = 0;
    std::uint8_t m_u8AnimCurrent = 0;
    std::uint8_t m_u8AnimPrevious = 0;
    float m_fCeilingHeight = 0.0f;
    // The frame delta kept by the step.
    float m_fJetFrameTime = 0.0f;
    // The state timer.
    float m_fJetTimer = 0.0f;
    float m_fAttackCooldown = 0.0f;
    // Seconds until the wander flight draws a new direction (zeroed when
    // the Roman is struck).
    float m_fWanderTimer = 0.0f;
    // What the squad sent the Roman at (a level target, the held object or
    // the hero); a hearth is the hearth run's target.
    IKHook* m_pJetTarget = nullptr;
    CAnimationDictionary* m_pAnims = nullptr;
    CKSoundDictionaryID* m_pJetSounds = nullptr;
    // Body (kind 1 contacts push), hit (kind 3 contacts strike) and third.
    std::array<IKBoundingVolume*, 3> m_apJetVolumes{};
    IKBoundingVolume* m_pDouseSphere = nullptr;
    IKBoundingVolume* m_pHearthSphere = nullptr;
    std::array<INodeFx*, 2> m_apJetFx{};
    // The trail the squad handed the Roman (none: not handed one yet).
    INodeFx* m_pSquadFx = nullptr;
    IKProjectileType* m_pShotKind = nullptr;
    CSAttachPoint m_oNozzlePoint;
    CSAttachPoint m_oLaunchPoint;
    const IKBoundingVolume* m_pLastHitter = nullptr;
    float m_fHitterTimer = 0.0f;
    KV3d m_v3Wanted{};
    // Pushes of the frame (the squad's spacing, body contacts): used by the
    // flight, cleared at the end of each step.
    KV3d m_v3Push{};
    KV3d m_v3Facing{0.0f, 0.0f, 1.0f};
    KV3d m_v3SmoothFacing{0.0f, 0.0f, 1.0f};
    float m_fTurnRate = 0.0f;
    float m_fLeanTarget = 0.0f;
    float m_fLean = 0.0f;
    float m_fLeanRate = 0.0f;
    // The douse clock of a torch held near the soldier, and whether the
    // torch has been found near (the game manager told once).
    float m_fDouseTimer = 0.0f;
    bool m_bTorchNear = false;

private:
    void FaceAlong(const KV3d& a_rVelocity);
    // The shadow registered with the shadow service (when the soldier has
    // one and it is not yet), and taken out of it.
    void AddShadow();
    void RemoveShadow();
    KV3d ForwardAxis() const;
};

static_assert(CKHkJetPackRoman::ClassWord == 10690u);
