#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Gameplay/Framework/IKHookLife.h"
#include "Legacy/Scene/Shadows/CKShadowSpot.h"
#include "Legacy/Services/Collision/KCollisionRecords.h"

#include <array>
#include <cstdint>

class CAnimatedNode;
class CAnimationDictionary;
class CKDynBSphereProjectile;
class CKShadowCpnt;
class CKSoundDictionaryID;
class CParticlesNodeFx;
class CSGBranch;
class IKBoundingVolume;
class IKProjectileType;
class INodeFx;

// The enemies' catapult (2, 130; class words 8322, 2 and 12): a war
// machine that, while the active hero stands within its range ring and it
// is enabled, turns its arm towards the hero and lobs its four balls in
// turn at the spot where the hero stood: a ball rises out of sight,
// reappears above the target, falls onto it at the throw angle and blasts
// there, its growing hit sphere hurting what it touches (a ball that comes
// down on water splashes there, on the splash pool, and does not blast). Heroes' attack
// volumes (kind byte 3) hit it, once per attacker until that attacker stops
// touching for 0.05 s; at its last hit point it throws bonuses and eight
// debris of its projectile kind and is gone. It works only while its sector
// is the collision service's current sector (hidden otherwise).
//
// Messages (all answered 0; a destroyed catapult ignores them): 0x5000
// enable, 0x5001 disable and empty its balls, 0x5002 destroy at once,
// 0x5003 sink into the ground (destroyed 10 below its base), 0x0C0A a
// hero's query (hero class, kind & 7, 0), 0x0300 its contacts. It answers
// an attacker's owner with 0x4C0E. Sounds: 0 hit, 1 destroyed, 2 incoming
// ball, 3 impact.
//
// Level record (kind 0), after the hook's: the animation set, sounds,
// collision object, arm node, ready ball, four balls, cup (references); the
// flags (1 byte, replaced by the reset); the body volume; base position,
// turn speed, target, start facing; hit points, hero class, kind (bytes);
// range minimum and maximum, rise hide height; throw offset; throw angle
// (degrees, in (0, 90): anything else fails the load), ball radius, ball
// speed, rise and fall times, blast growth and blast radius; the blast
// node; the reload time; the ball particles, blast, two wreck and hit
// effects, the shadow source (references); bonus count, strong hit damage,
// sector (bytes); the debris kind and the splash pool (references). Every
// load ends with the reset; Save writes nothing.
class CKHkCatapult : public IKHook
{
public:
    static constexpr int ClassId = 130;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int BallCount = 4;
    // m_u8CatapultFlags.
    static constexpr std::uint8_t FlagInRange = 0x01;
    static constexpr std::uint8_t FlagHit = 0x02;
    static constexpr std::uint8_t FlagDestroyed = 0x04;
    static constexpr std::uint8_t FlagSpheresBack = 0x08;
    static constexpr std::uint8_t FlagEnabled = 0x10;
    static constexpr std::uint8_t FlagAnimRunning = 0x20;
    static constexpr std::uint8_t FlagSnap = 0x40;
    static constexpr std::uint8_t FlagSinking = 0x80;
    // Animation numbers.
    static constexpr std::uint8_t AnimAim = 0;
    static constexpr std::uint8_t AnimIdle = 1;
    static constexpr std::uint8_t AnimThrow = 2;
    static constexpr std::uint8_t AnimHit = 3;
    static constexpr std::uint8_t AnimReload = 4;
    // Sound entries.
    static constexpr std::uint32_t SoundHit = 0;
    static constexpr std::uint32_t SoundDestroyed = 1;
    static constexpr std::uint32_t SoundIncoming = 2;
    static constexpr std::uint32_t SoundImpact = 3;
    static constexpr std::uint8_t AttackKind = 3;
    static constexpr std::uint8_t BallKind = 8;
    static constexpr float AttackerMemory = 0.05f;
    // The ground flag of water (its triangles are the bed, its reference
    // height the water level) and the strength of a ball's splash there.
    static constexpr std::uint16_t WaterGround = 0x02;
    static constexpr float SplashStrength = 2.0f;
    static constexpr int MessageEnable = 0x5000;
    static constexpr int MessageDisable = 0x5001;
    static constexpr int MessageDestroy = 0x5002;
    static constexpr int MessageSink = 0x5003;
    static constexpr int MessageHeroQuery = 0x0C0A;
    static constexpr int MessageStruck = 0x4C0E;

    struct SBallShadow
    {
        KSShadowRequest m_oRequest;
    };

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHook::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Kind 0: the body volume hangs under the arm node (extents 1.2, 1.5,
    // 2), the arm under the catapult's node, the ready ball under the cup,
    // sounds 0 and 1 follow the node. 0 without a node.
    int Prepare(int a_iKind) override;
    int OnMessage(int a_iMessage, void* a_pParameter) override;

    // The state a load leaves.
    void Reset();
    // The life's start: balls hidden, the arm on its wanted animation, the
    // node at the base, the body volume on.
    void OnLifeStart();
    // The spheres given back (once).
    void OnLifeStop();
    // One frame with the time's delta.
    void Frame(float a_fDt);
    // The ball probe forgotten: no ground found (state 4), no object (the
    // catapult group asks it when a sector comes in).
    void ClearGroundProbe();

    std::uint8_t m_u8CatapultFlags = 0;
    std::uint8_t m_u8BallsRising = 0;
    std::uint8_t m_u8BallsFalling = 0;
    std::uint8_t m_u8BallsBlast = 0;
    std::uint8_t m_u8Kind = 0;
    std::uint8_t m_u8Sector = 0;
    std::uint8_t m_u8WantedAnim = AnimIdle;
    std::uint8_t m_u8CurrentAnim = AnimIdle;
    std::uint8_t m_u8MaxHitPoints = 0;
    std::uint8_t m_u8HeroClass = 0;
    std::uint8_t m_u8HitPoints = 0;
    std::uint8_t m_u8NextBall = 0;
    std::uint8_t m_u8BonusCount = 0;
    std::uint8_t m_u8StrongHitDamage = 0;
    float m_fFrameTime = 0.0f;
    float m_fSinkFloor = 0.0f;
    float m_fTurnSpeed = 0.0f;
    IKBoundingVolume* m_pAttackerA = nullptr;
    IKBoundingVolume* m_pAttackerB = nullptr;
    float m_fAttackerTimeA = 0.0f;
    float m_fAttackerTimeB = 0.0f;
    std::array<float, BallCount> m_afBallTimers{};
    float m_fMinRange = 0.0f;
    float m_fMaxRange = 0.0f;
    float m_fRiseHideHeight = 0.0f;
    float m_fThrowAngle = 45.0f;
    float m_fBallRadius = 0.0f;
    float m_fBallSpeed = 0.0f;
    float m_fRiseTime = 0.0f;
    float m_fFallTime = 0.0f;
    float m_fBlastGrowth = 0.0f;
    float m_fBlastRadius = 0.0f;
    float m_fReloadTimer = 0.0f;
    float m_fReloadTime = 0.0f;
    CSGLeaf* m_pArmNode = nullptr;
    CSGLeaf* m_pReadyBallNode = nullptr;
    CSGLeaf* m_pCupNode = nullptr;
    CAnimationDictionary* m_pAnimSet = nullptr;
    CKSoundDictionaryID* m_pSounds = nullptr;
    IKBaseClass* m_pCollisionObject = nullptr;
    IKBoundingVolume* m_pBodyVolume = nullptr;
    CParticlesNodeFx* m_pBallParticles = nullptr;
    INodeFx* m_pBlastFx = nullptr;
    INodeFx* m_pWreckFxA = nullptr;
    INodeFx* m_pWreckFxB = nullptr;
    INodeFx* m_pHitFx = nullptr;
    std::array<CSGLeaf*, BallCount> m_apBallNodes{};
    std::array<CKDynBSphereProjectile*, BallCount> m_apBallSpheres{};
    CSGLeaf* m_pBlastNode = nullptr;
    CKShadowCpnt* m_pShadowSource = nullptr;
    IKProjectileType* m_pDebrisKind = nullptr;
    IKBaseClass* m_pSplashPool = nullptr;
    KV3d m_v3BasePosition{};
    KV3d m_v3PlacedPosition{};
    KV3d m_v3Target{};
    KV3d m_v3Aim{0.0f, 0.0f, 1.0f};
    KV3d m_v3StartFacing{0.0f, 0.0f, 1.0f};
    KV3d m_v3ThrowOffset{};
    KV3d m_v3WantedFacing{0.0f, 0.0f, 1.0f};
    KV3d m_v3Facing{0.0f, 0.0f, 1.0f};
    float m_fTurnStep = 0.0f;
    std::array<SBallShadow, BallCount> m_aoBallShadows{};
    CSGroundThresholds m_oBallProbe;
    CSGroundContact m_oBallContact;

private:
    bool InSector() const;
    KV3d NodeWorldPosition() const;
    void TakeBallSpheres();
    void GiveBackBallSpheres();
    void DropBall(int a_iBall);
    void Aim();
    void Place();
    void ThrowStep();
    // Ball i's flight this frame; false when a dropped ball ends the flight
    // step for the frame.
    bool FlyBall(int a_iBall);
    void TestBallGround(int a_iBall);
    void Impact(int a_iBall, const KV3d& a_rPoint, bool a_bWater);
    void GrowBlast(int a_iBall);
    // The pair contacts (KWalkContacts): false when a call destroyed the
    // catapult.
    [[nodiscard]] bool OnContacts(void* a_pParameter);
    void TakeHit();
    void Destroy();
    void AnimationStep();
    void EmitBallParticles();
    void RemoveBallShadow(int a_iBall);
    CAnimatedNode* Arm() const;
};

// The catapult's life (3, 108; class words 6915, 766, 1022, 3, 12; its
// group is the catapults' group, 54). Save image (kind 4): the destroyed
// and enabled bits as two bytes (0 or 1); a byte above 1 fails the load.
// Other kinds beyond the life's level record read and write nothing.
class CKHkCatapultLife : public IKHookLife
{
public:
    static constexpr int ClassId = 108;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHookLife::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int GetGroupClassId() const override { return 54; }
    // Registers the life, then the hook declares the same kind. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Start() override;
    void Restart() override {}
    void Stop() override;
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime* a_pTime) override;

    CKHkCatapult* GetCatapult() const;
};

static_assert(CKHkCatapult::ClassWord == 8322u && CKHkCatapultLife::ClassWord == 6915u);
