#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Framework/IKGroup.h"
#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Scene/Shadows/CKShadowSpot.h"
#include "Legacy/Services/Collision/KCollisionRecords.h"

#include <array>
#include <cstdint>

class CAnimatedNode;
class CAnimationDictionary;
class CDynamicGround;
class CKShadowCpnt;
class CKSoundDictionaryID;
class CSGBranch;
class IKPath;
class IKProjectileType;
class INodeFx;

// The heavy bolt gun a hero mounts (2, 31; class words 1986, 3458, 2, 12):
// on a fixed mount the steering turns its barrel; on a track (four wheels)
// the steering drives it along the track and turns it near the track's
// ends. While mounted the fire button fires bolts at the fire interval: the
// bolt node runs along the barrel, then a projectile of the gun's kind is
// launched from the muzzle; a burst of m_u8SmokeShots shots smokes and one
// of m_u8BurstLength overheats the gun (its barrel tilts up, a loop plays)
// until the button is released. The gun blocks the path-finding cells
// under it, keeps a shadow and tells the heroes' group when a hero may
// mount it (0x4A01 with the gun), when it fired (0x4A02) and how it moves
// (0x4A03 with the movement mode).
//
// Steering and fire come from the input map "Torvik Baliste" (its first
// three actions: left, right, fire), looked up at start. A level without
// that map gives a mounted gun no steering and no fire.
//
// Level record (kind 0) after the hook's, 260 bytes: fire interval, bolt
// speed, track (a path; none on a fixed mount), position and start
// fraction, track point, maximum speed, steering acceleration, largest yaw
// and yaw speed, largest recoil, recoil kick and return, burst length and
// smoke shots (bytes), overheat pitch, pitch speed limit, pitch
// acceleration, mount radius, launch height, barrel length, rest pitch,
// animations, sounds, barrel and bolt (references), bolt rest position,
// bolt trail, smoke and muzzle flash effects, four kept floats, four
// wheels, wheel centre, wheel offset, wheel size and turn factor, bolt
// parent and the three heroes' spots, the configuration byte, the mount and
// dismount events, the two carried grounds and the projectile kind, the
// blocking box (maximum, then minimum), the shadow description, the probe
// offset and the marker byte. Save (kind 0) writes the same fields; the gun
// keeps no save state. Every Load ends in Init (the run-time state reset).
// All references may be none.
class CKHkMachinegun : public IKHkMeca
{
public:
    static constexpr int ClassId = 31;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 260;
    static constexpr const char* InputMapName = "Torvik Baliste";
    // Positions in the input map.
    static constexpr int InputLeft = 0;
    static constexpr int InputRight = 1;
    static constexpr int InputFire = 2;
    // Distance from either end of the track within which the steering turns
    // the gun instead of driving it.
    static constexpr float TrackEndZone = 0.2f;

    // m_u8Config: level bits, then run-time bits.
    static constexpr std::uint8_t ConfigBoltOut = 1u << 0;
    static constexpr std::uint8_t ConfigTrack = 1u << 1;
    static constexpr std::uint8_t ConfigSmoothSteer = 1u << 2;
    static constexpr std::uint8_t ConfigNoProbe = 1u << 3;
    static constexpr std::uint8_t ConfigShotSound = 1u << 4;
    static constexpr std::uint8_t ConfigOverheatLoop = 1u << 5;
    static constexpr std::uint8_t ConfigRollingLoop = 1u << 6;
    static constexpr std::uint8_t ConfigSteering = 1u << 7;
    // m_u32GunFlags.
    static constexpr std::uint32_t FlagMounted = 1u << 0;
    static constexpr std::uint32_t FlagSettling = 1u << 1;
    static constexpr std::uint32_t FlagFire = 1u << 3;
    static constexpr std::uint32_t FlagProbe = 1u << 4;
    static constexpr int ModeShift = 6;
    static constexpr std::uint32_t ModeMask = 3u << ModeShift;
    // Movement modes.
    static constexpr int ModeStill = 0;
    static constexpr int ModeForward = 1;
    static constexpr int ModeBackward = 2;
    // m_u8AnimState.
    static constexpr std::uint8_t AnimIdle = 0;
    static constexpr std::uint8_t AnimFiring = 1;
    static constexpr std::uint8_t AnimStartIdle = 2;
    // Sounds of m_pSounds.
    static constexpr std::uint32_t SoundShot = 0;
    static constexpr std::uint32_t SoundOverheat = 1;
    static constexpr std::uint32_t SoundRolling = 2;

    // Messages.
    static constexpr int MessageMount = 0x4A00;
    static constexpr int MessageOffer = 0x4A01;
    static constexpr int MessageFired = 0x4A02;
    static constexpr int MessageMode = 0x4A03;
    static constexpr int MessageTorvikSpot = 0x4A04;
    static constexpr int MessageGrumboSpot = 0x4A05;
    static constexpr int MessageWuffelSpot = 0x4A06;
    static constexpr int MessageDrive = 0x4A07;
    static constexpr int MessageSteering = 0x4A08;
    // The pad rumble of a shot (while the game's vibration is on).
    static constexpr int RumbleMotor = 1;
    static constexpr float RumbleStrength = 168.0f / 255.0f;
    static constexpr float RumbleDuration = 0.1f;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    // Forgets the shadow description (a shadow still listed is taken off
    // the shadow service first, so that it holds nothing of the gun).
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    // 0x0301 (contacts to the projectile kind; 1), 0x4A00 mount (non-zero)
    // or dismount, 0x4A04-0x4A06 the heroes' spots and 0x4A07 the drive
    // level into the word pointed at (2 for a null pointer), 0x4A08 the
    // steering on; 0 for these. Every other message 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Nothing. 1.
    int DeclareSave(int) override { return 1; }
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The three sounds follow the new node.
    void OnNodeChanged(CSGLeaf* a_pNewNode) override;

    // Takes the frame time and runs one frame.
    void Update(IKTime* a_pTime) override;
    // The start of the hook (the idle animation, a probe pending).
    void OnStart() override;
    void OnSelected() override;
    void OnDeselected() override;
    // The node, barrel and bolt shown and the ground probe forgotten; or
    // hidden with a probe pending.
    void Activate() override;
    void Deactivate() override;

    // The run-time state of a freshly loaded gun.
    void Init();
    // The placement at start: the input map, the base matrix, the place on
    // the track, the wheels, the bolt under its parent, the rest pitch and
    // the blocked cells (looked up at the barrel for the life's start, at
    // the node for the hook's).
    void Start(bool a_bFromLife);
    // One frame (m_pTime's delta and total).
    void Frame();

    bool IsMounted() const { return (m_u32GunFlags & FlagMounted) != 0; }
    int GetMode() const { return int((m_u32GunFlags & ModeMask) >> ModeShift); }
    float TrackLength() const;
    // The drive reported to the heroes: m_fMaxSpeed x drive / 255 inside
    // the track's usable part (TrackEndZone from either end), else 0.
    float DriveLevel() const;
    // The input map found at start, -1 for none.
    int GetInputMap() const { return m_iInputMap; }

    std::uint8_t m_u8Config = 0;
    std::uint8_t m_u8Marker = 0;
    std::uint8_t m_u8AnimState = AnimStartIdle;
    std::uint8_t m_u8BurstLength = 0;
    std::uint8_t m_u8SmokeShots = 0;
    std::uint8_t m_u8ShotCount = 0;
    std::uint16_t m_u16MountEvent = 0xFFFF;
    std::uint16_t m_u16DismountEvent = 0xFFFF;
    std::array<float, 4> m_afKept{};
    KV3d m_vWheelOffset{};
    float m_fWheelSize = 1.0f;
    float m_fWheelTurnFactor = 1.0f;
    float m_fDriveLevel = 0.0f;
    float m_fProbeOffset = 0.0f;
    float m_fSteer = 0.0f;
    float m_fFireInterval = 0.0f;
    float m_fLastShotTime = 0.0f;
    float m_fBoltSpeed = 0.0f;
    float m_fBarrelLength = 0.0f;
    float m_fLaunchHeight = 0.0f;
    float m_fRestPitch = 0.0f;
    float m_fPosition = 0.0f;
    float m_fStartFraction = 0.0f;
    float m_fPrevPosition = 0.0f;
    float m_fSteerAccel = 0.0f;
    float m_fDrive = 0.0f;
    float m_fMaxSpeed = 0.0f;
    float m_fMaxYaw = 0.0f;
    float m_fYawSpeed = 0.0f;
    float m_fPrevYaw = 0.0f;
    float m_fMaxRecoil = 0.0f;
    float m_fRecoilKick = 0.0f;
    float m_fRecoilReturn = 0.0f;
    float m_fRecoil = 0.0f;
    float m_fRecoilSpeed = 0.0f;
    float m_fOverheatPitch = 0.0f;
    float m_fMaxPitchSpeed = 0.0f;
    float m_fPitchAccel = 0.0f;
    float m_fMountRadius = 0.0f;
    CDynamicGround* m_pGroundA = nullptr;
    CDynamicGround* m_pGroundB = nullptr;
    IKProjectileType* m_pProjectileKind = nullptr;
    CKShadowCpnt* m_pShadowDesc = nullptr;
    INodeFx* m_pSmokeFx = nullptr;
    INodeFx* m_pBoltTrailFx = nullptr;
    INodeFx* m_pFireFx = nullptr;
    CSGBranch* m_pBoltParent = nullptr;
    CSGLeaf* m_pTorvikSpot = nullptr;
    CSGLeaf* m_pGrumboSpot = nullptr;
    CSGLeaf* m_pWuffelSpot = nullptr;
    std::array<CSGLeaf*, 4> m_apWheels{};
    CAnimationDictionary* m_pAnimations = nullptr;
    CKSoundDictionaryID* m_pSounds = nullptr;
    IKPath* m_pTrack = nullptr;
    // The node's local matrix at start: the yaw's base on a fixed mount.
    GfxMatrix m_oBaseMatrix{};
    IKTime* m_pTime = nullptr;
    CAnimatedNode* m_pGunNode = nullptr;
    CSGLeaf* m_pBolt = nullptr;
    std::uint32_t m_u32GunFlags = FlagProbe;
    KV3d m_vBoltRest{};
    KV3d m_vBoxMin{};
    KV3d m_vBoxMax{};
    // The box blocked now (valid while m_bBlocked).
    KV3d m_vBlockedMin{};
    KV3d m_vBlockedMax{};
    KV3d m_vBlockedAt{};
    bool m_bBlocked = false;
    KV3d m_vWheelCentre{};
    KV3d m_vTrackPoint{};
    // The track's unit tangent at the track point.
    KV3d m_vTrackTangent{};
    float m_fSteerTarget = 0.0f;
    float m_fSmoothSteer = 0.0f;
    float m_fYawTarget = 0.0f;
    float m_fYawRate = 0.0f;
    float m_fYaw = 0.0f;
    float m_fPitchTarget = 0.0f;
    float m_fPitchSpeedLimit = 0.0f;
    float m_fPitchSpeed = 0.0f;
    float m_fPitchAccelNow = 0.0f;
    float m_fPitch = 0.0f;
    // The shadow's ground point (contact plus m_fProbeOffset along the
    // node's up axis) and the service's mark that the shadow is listed.
    KSShadowRequest m_oShadow;
    CSGroundThresholds m_oProbeInput;
    CSGroundContact m_oProbe;

private:
    void OfferMount();
    void ReadInput();
    void MoveAndAim(float a_fDt);
    bool DriveOnTrack(float a_fDt);
    // The yaw turned towards a target at a rate (degrees per second).
    void TurnYaw(float a_fTarget, float a_fRate, float a_fDt);
    void Recoil(float a_fDt);
    void Pitch(float a_fDt);
    void TurnWheels(float a_fDt);
    void ProbeGround();
    void PlaceNode();
    void PlaceBarrel();
    void Fire(float a_fDt);
    void LaunchBolt();
    void MovementMode();
    void BlockCells(const KV3d& a_rLookup);
    void FreeCells();
    void Animate(float a_fDt);
    void PlaySounds();
    void TellHeroes(int a_iMessage, void* a_pParameter) const;
    float Now() const;

    int m_iInputMap = -1;
};

// The machine gun's life (3, 21; class words 1347, 3, 766, 1022, 12; group
// class 11): Start places its gun (then a probe is pending), Update runs
// the gun's frame. Record: the hook life's. Save writes nothing.
class CKHkMachinegunLife : public IKHookLife
{
public:
    static constexpr int ClassId = 21;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHookLife::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int GetGroupClassId() const override { return 11; }
    // Registers the life, then the hook declares the same kind. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override { return IKHookLife::Load(a_pFile, a_iKind); }

    void Start() override;
    void Restart() override {}
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime* a_pTime) override;

    CKHkMachinegun* GetGun() const;
};

// The machine guns of a level (4, 10; class words 644, 4, 382, 12): a plain
// group of guns under the root group. Record: the group's. No save state.
class CKGrpMachinegun : public IKGroup<CKHkMachinegun>
{
public:
    static constexpr int ClassId = 10;
    static constexpr std::uint32_t GroupWord = KMakeClassWord(4, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == GroupWord || IKGroup<CKHkMachinegun>::IsKindOf(a_uClassWord);
    }
    void Clear() override { ClearGroup(); }
    int GetClassId() const override { return ClassId; }
    int GetParentClassId() const override { return 1; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override
    {
        return a_iKind == KSaveLevel ? IKGroup<CKHkMachinegun>::Load(a_pFile, a_iKind) : 1;
    }
};

static_assert(CKHkMachinegun::ClassWord == 1986u && CKHkMachinegunLife::ClassWord == 1347u
              && CKGrpMachinegun::GroupWord == 644u);
