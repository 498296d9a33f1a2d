#pragma once

#include "Legacy/Cinematics/CKStateTable.h"
#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Gameplay/Framework/IKHookLife.h"
#include "Legacy/Scene/Shadows/CKShadowSpot.h"
#include "Legacy/Services/Avoidance/CKSrvAvoidance.h"

#include <array>
#include <cstdint>

class CKFlaggedPath;
class CKShadowCpnt;
class CKSoundDictionaryID;
class CParticlesNodeFx;
struct GfxTexture;
class IKBoundingVolume;
class IKPath;
class IKProjectileType;
class IKTime;

// The boss machine (2, 177; class words 11330, 2 and 12): a four-sided war
// machine that drives along its path, patrols it and fires volleys of aimed
// shots at the active hero. It can be hurt only while its shield is open
// (state 4): its sides slide out and the two weak points of each present
// side take hits from heroes' attack volumes (kind byte 3), one hit per
// volume until two updates later. A side whose two weak points are gone
// falls, throws debris and advances the phase; when as many sides as are
// present have fallen the machine is defeated and, after a delay, explodes,
// throws its bonuses and is gone.
//
// States: 0 dormant, 1 drive to the path's end, 2 patrol or stand and shoot,
// 3 halt, 4 shield open, 5 defeated, 6 done. Messages (all answered 0;
// words outside 0x0300-0x4CFF ignored): 0x0300 contacts, 0x0301 sphere
// contacts, 0x0C0A hero query, 0x4601 (3), 0x487B camera vectors, 0x4C15
// start, 0x4C16 remote shield, 0x4C17 shield, 0x4C18 halt, 0x4C1A (15),
// 0x4C1C every weak point destroyed. It answers a scoring attacker's owner
// with 0x4603.
//
// Level record (kind 0), after the hook's: avoidance velocity and radius,
// 38 tuning floats, shake distance, minimum and rumble factor, three bonus
// counts, weak point hits, hero class, five phases of 77 bytes, three shake
// records, sounds, four particles, four shot records, fence boxes, trigger,
// body volumes, turret, head, path, three collision objects, four sides,
// eight weak points, six event ids, defeat effect A (two floats, eight
// bytes, a named graphics object, a float), defeat effect B (seven words and
// a reference) and the camera path. The path, the side nodes and the weak
// points' nodes and hit volumes are required: a record without them fails
// the load, as does one cut short or holding a reference of another kind.
// Other kinds read only the hook's record; Save writes nothing.
class CKHkBoss : public IKHook
{
public:
    static constexpr int ClassId = 177;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int SideCount = 4;
    static constexpr int WeakPointCount = 8;
    static constexpr int PhaseCount = 5;
    static constexpr int TuningCount = 38;
    static constexpr int StateCount = 7;
    // Hook flags.
    static constexpr std::uint32_t FlagPathMode = 0x0001;
    static constexpr std::uint32_t FlagForward = 0x0002;
    static constexpr std::uint32_t FlagUpdated = 0x0004;
    static constexpr std::uint32_t FlagRemoteShield = 0x0008;
    static constexpr std::uint32_t FlagShieldOpen = 0x0010;
    static constexpr std::uint32_t FlagCameraPath = 0x0020;
    static constexpr std::uint32_t FlagSide0 = 0x0040;
    static constexpr std::uint32_t FlagNoEndPause = 0x0400;
    static constexpr int QuarterShift = 11;
    // States.
    static constexpr std::uint8_t StateDormant = 0;
    static constexpr std::uint8_t StateDrive = 1;
    static constexpr std::uint8_t StatePatrol = 2;
    static constexpr std::uint8_t StateHalt = 3;
    static constexpr std::uint8_t StateShield = 4;
    static constexpr std::uint8_t StateDefeated = 5;
    static constexpr std::uint8_t StateDone = 6;
    // Sound entries.
    static constexpr std::uint32_t SoundEngine = 0;
    static constexpr std::uint32_t SoundDrive = 1;
    static constexpr std::uint32_t SoundVent = 2;
    static constexpr std::uint32_t SoundShieldTriggered = 3;
    static constexpr std::uint32_t SoundShieldPhase = 4;
    static constexpr std::uint32_t SoundWeakHit = 5;
    static constexpr std::uint32_t SoundSideDown = 6;
    static constexpr std::uint32_t SoundDefeat = 7;
    static constexpr std::uint32_t SoundShot = 8;
    // Messages.
    static constexpr int MessageContacts = 0x0300;
    static constexpr int MessageSphereContacts = 0x0301;
    static constexpr int MessageHeroQuery = 0x0C0A;
    static constexpr int MessageKind = 0x4601;
    static constexpr int MessageHitScored = 0x4603;
    static constexpr int MessageCamera = 0x487B;
    static constexpr int MessageStart = 0x4C15;
    static constexpr int MessageRemoteShield = 0x4C16;
    static constexpr int MessageShield = 0x4C17;
    static constexpr int MessageHalt = 0x4C18;
    static constexpr int MessageKindB = 0x4C1A;
    static constexpr int MessageDestroyAll = 0x4C1C;
    // The camera service's bit that the fight clears.
    static constexpr std::uint32_t CameraBossFlag = 0x1000;
    static constexpr std::uint32_t AvoidanceLimit = 200;
    // Sizes of the record's parts after the hook's.
    static constexpr std::int64_t PhaseRecordSize = 16 * 4 + 12 + 1;
    static constexpr std::int64_t FixedRecordSize = 16 + TuningCount * 4 + 12 + 12 + 2 +
                                                    PhaseCount * PhaseRecordSize + 3 * 20 + 4 + 16 + 4 * 20 +
                                                    28 + 12 + 12 + 4 * 16 + 8 * 20 + 12;
    static constexpr std::int64_t TailRecordSize = 32 + 4;

    struct SShot
    {
        IKProjectileType* m_pKind = nullptr;
        float m_fValue = 0.0f;
        float m_fMinSpeed = 0.0f;
        float m_fMaxSpeed = 0.0f;
        float m_fSpread = 0.0f;
    };
    struct SSide
    {
        CSGLeaf* m_pNode = nullptr;
        float m_fShieldTimer = 0.0f;
        float m_fSlideTarget = 0.0f;
        float m_fSlideTopSpeed = 0.0f;
        float m_fSlideSpeed = 0.0f;
        float m_fSlideAccel = 0.0f;
        float m_fSlide = 0.0f;
        IKBoundingVolume* m_pShieldVolume = nullptr;
        IKBoundingVolume* m_pFurtherVolume = nullptr;
        CKShadowCpnt* m_pShadowSource = nullptr;
        KSShadowRequest m_oShadow;
        std::uint8_t m_u8ShadowRegistered = 0;
    };
    struct SWeakPoint
    {
        CSGLeaf* m_pNode = nullptr;
        CSGLeaf* m_pSecondNode = nullptr;
        std::uint8_t m_u8Hits = 0;
        IKBoundingVolume* m_pHitVolume = nullptr;
        IKBoundingVolume* m_pSecondVolume = nullptr;
        IKBaseClass* m_pCollisionObject = nullptr;
        float m_fOpeningTarget = 0.0f;
        float m_fOpeningRate = 0.0f;
        float m_fOpening = 0.0f;
    };
    struct SShake
    {
        float m_fAmplitude = 0.0f;
        float m_fMinAmplitude = 0.0f;
        std::uint32_t m_u32Period = 0;
        float m_fDuration = 0.0f;
        float m_fDecay = 0.0f;
    };
    struct SPhase
    {
        std::uint32_t m_u32Unused1 = 0;
        float m_fTremble = 0.0f;
        std::uint32_t m_u32Unused3 = 0;
        float m_fEnginePitch = 1.0f;
        float m_fSideSpin = 0.0f;
        float m_fShieldTime = 0.0f;
        float m_fSlideTarget = 0.0f;
        float m_fSlideTopSpeed = 0.0f;
        float m_fVentThreshold = 0.0f;
        float m_fPathSpeed = 0.0f;
        float m_fShotSpread = 0.0f;
        float m_fShotInterval = 0.0f;
        float m_fShieldOpenTime = 0.0f;
        float m_fEndPause = 0.0f;
        float m_fVolleyPause = 0.0f;
        float m_fShotLead = 0.0f;
        std::uint8_t m_u8ShotsPerVolley = 0;
    };
    // The machine's avoidance body: its velocity and radius from the level,
    // the service's record after them.
    struct SAvoidance
    {
        KV3d m_v3Velocity{};
        CSAvoidanceAgent m_oAgent;
        bool m_bRegistered = false;
    };
    // Defeat effect A: its graphics object is named in the record and kept
    // (its count raised) until Release.
    struct SDefeatFxA
    {
        float m_fA = 0.0f;
        float m_fB = 0.0f;
        std::uint8_t m_au8Bytes[8] = {};
        GfxTexture* m_pShared = nullptr;
        float m_fC = 0.0f;
    };
    struct SDefeatFxB
    {
        std::uint32_t m_au32Words[7] = {};
        IKBaseClass* m_pObject = nullptr;
    };

    CKHkBoss();
    ~CKHkBoss() override;
    CKHkBoss(const CKHkBoss&) = delete;
    CKHkBoss& operator=(const CKHkBoss&) = delete;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHook::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Kind 0: the state table built, the fight reset.
    int Prepare(int a_iKind) override;
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // The state table freed (no state) and the graphics object of defeat
    // effect A given back (destroyed by its last holder).
    void Release();

    // The fight's start values (Prepare, the life's Start and Stop).
    void ResetFight();
    // The life's operations.
    void OnLifeStart();
    void OnLifeStop();
    void Frame(IKTime* a_pTime);
    void FrameWith(float a_fDt);

    std::uint8_t GetState() const { return m_oStates.m_uCurrent; }
    void SetState(std::uint8_t a_uState) { SetStateWithCallbacks(m_oStates, a_uState); }
    int PresentSides() const;
    bool IsSidePresent(int a_iSide) const { return (m_u32Flags & (FlagSide0 << a_iSide)) != 0; }
    bool IsSideAlive(int a_iSide) const;
    // A contact of an own hit volume (kind byte 3) with another volume in
    // state 4.
    // False when the attacker's answer destroyed the boss.
    [[nodiscard]] bool TakeHit(IKBoundingVolume* a_pOwn, IKBoundingVolume* a_pAttacker);
    // The weak point goes (and its side with the second): shots launched,
    // volumes off. False when a shot kind's launch destroyed the boss (touch
    // nothing of it then).
    [[nodiscard]] bool DestroyWeakPoint(int a_iWeakPoint);
    void FireShot();
    void ProximityShake(float a_fFactor);

    CKStateTable m_oStates;
    CKSoundDictionaryID* m_pSounds = nullptr;
    std::array<CParticlesNodeFx*, 4> m_pBossParticles{};
    std::array<SShot, 4> m_oShots{};
    std::array<SSide, SideCount> m_oSides{};
    std::array<SWeakPoint, WeakPointCount> m_oWeakPoints{};
    SShake m_oShakeDefeat, m_oShakeNear, m_oShakeSide;
    CSGLeaf* m_pTurretNode = nullptr;
    CSGLeaf* m_pHeadNode = nullptr;
    CKFlaggedPath* m_pPath = nullptr;
    std::array<IKBaseClass*, 3> m_pCollisionObjects{};
    std::array<IKBoundingVolume*, 4> m_pFenceBoxes{};
    IKBoundingVolume* m_pTriggerVolume = nullptr;
    std::array<IKBoundingVolume*, 2> m_pBodyVolumes{};
    SAvoidance m_oAvoidance;
    std::array<float, TuningCount> m_afTuning{};
    float m_fShakeDistance = 0.0f;
    float m_fShakeMinDistance = 0.0f;
    float m_fRumbleFactor = 0.0f;
    std::int32_t m_iBonusCountA = 0;
    std::int32_t m_iBonusCountB = 0;
    std::int32_t m_iBonusCountC = 0;
    std::uint8_t m_u8WeakPointHits = 0;
    std::uint8_t m_u8HeroClass = 0;
    std::int16_t m_i16PathCell = -1;
    std::array<SPhase, PhaseCount> m_oPhases{};
    std::int8_t m_i8Phase = 0;
    float m_fStateTimer = 0.0f;
    float m_fVolleyTimer = 0.0f;
    std::uint8_t m_u8VolleyCount = 0;
    float m_fShieldTimer = 0.0f;
    float m_fPushCooldown = 0.0f;
    float m_fPathParam = 0.0f;
    float m_fTurretTarget = 0.0f;
    float m_fTurretSpeed = 0.0f;
    float m_fTurretHeight = 0.0f;
    KV3d m_v3Position{};
    IKTime* m_pTime = nullptr;
    KV3d m_v3CameraPos{};
    KV3d m_v3CameraAim{0.0f, 1.0f, 0.0f};
    float m_fCameraProgress = 0.0f;
    std::uint16_t m_u16EventDone = 0xFFFF;
    std::uint16_t m_u16EventOnTop = 0xFFFF;
    std::uint16_t m_u16EventShieldEnd = 0xFFFF;
    std::uint16_t m_u16EventShieldClosed = 0xFFFF;
    std::uint16_t m_u16EventCameraDone = 0xFFFF;
    std::uint16_t m_u16EventDefeat = 0xFFFF;
    SDefeatFxA m_oDefeatFxA;
    SDefeatFxB m_oDefeatFxB;
    IKPath* m_pCameraPath = nullptr;
    IKBoundingVolume* m_pLastAttacker = nullptr;
    // The frame time of the update in progress (0 outside one).
    float m_fFrameTime = 0.0f;
    // Aimed shots fired and debris thrown, for those who watch the fight.
    std::uint32_t m_u32ShotsFired = 0;

    const SPhase& Phase() const
    {
        return m_oPhases[std::size_t(m_i8Phase < 0 ? 0 : m_i8Phase > 4 ? 4 : m_i8Phase)];
    }

private:
    static int StateCallback(void* a_pOwner, int a_iPhase, int a_iArgument);
    int OnState(int a_iPhase, int a_iArgument);
    int UpdateState(std::uint8_t a_uState);
    void EnterState(std::uint8_t a_uState, int a_iPrevious);
    void LeaveState(std::uint8_t a_uState, int a_iNext);
    void EnableFight(bool a_bOn);
    // The contact lists (KWalkContacts): false when a call destroyed the boss.
    [[nodiscard]] bool OnContacts(void* a_pParameter);
    [[nodiscard]] bool OnSphereContacts(void* a_pParameter);
    void OpenShield();
    void Volleys();
    void CameraPathStep();
    void StartCameraPath();
    void Footprint(bool a_bBlock);
    void SideVent(int a_iSide);
    void Explode();
    void ThrowBonuses();
    void AnimateSides();
    void PlaceFenceLength(float a_fLength);
    float PathLength() const;
    KV3d PathAt(float a_fParam, bool a_bMove);
    void TellHeroes(int a_iMessage, void* a_pParameter = nullptr);
};

// The boss's life (3, 118; class words 7555, 766, 1022, 3 and 12; life
// kind 39). Start resets the fight into the dormant state; Stop frees the
// footprint and stops the engine sounds; Update runs the fight's frame.
// Save and Reset answer 1.
class CKHkBossLife : public IKHookLife
{
public:
    static constexpr int ClassId = 118;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHookLife::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int GetGroupClassId() const override { return 39; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Start() override;
    void Restart() override;
    void Stop() override;
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime* a_pTime) override;

    CKHkBoss* GetBoss() const;
};

static_assert(CKHkBoss::ClassWord == 11330u && CKHkBossLife::ClassWord == 7555u);
