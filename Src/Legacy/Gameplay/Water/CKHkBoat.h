#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Framework/IKGroup.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Gameplay/Framework/IKHookLife.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Services/Collision/KCollisionRecords.h"

#include <array>
#include <cstdint>

class CAnimatedNode;
class CKFlaggedPath;
class CKHkWaterFx;
class CKSoundDictionaryID;
class INodeFx;
struct CSMarker;
struct KSWaterWake;

// The boat the heroes ride down a river (2, 39; class words 2498, 2, 12): it
// follows its flagged path in a corridor, floats, sways, is steered or
// cruises, and puts the heroes ashore at an exit marker. This class holds
// its record, its save state (the checkpoint distance) and its commands
// (family 0x49); the ride itself is run by its life.
//
// Level record after the hook's (500 bytes, then 4 per wake strength, then
// 56): the hull and ballast values, the corridor and steering values, three
// gears (speed, acceleration, four throttle steps each), the crash
// cooldown, the wall mask, seven references (a kept object, hull node, deck
// ground, the three seats, the path), the marker span and count, the marker
// switch, 64 marker nodes, the two animation tables, jump values, the crew
// node, free steering, the water height, the landing delay, the wake pool,
// the wake-strength count and strengths, the start and end events, the
// spray emitter and splash effect, the two exit markers as indices of the
// marker service's table, four effects, the push values, the sound list and
// the two respawn distances. A marker count above 64 or a wake-strength
// count above 4 is a malformed record and fails the load; an exit marker
// index outside the marker table loads as none. Save (kind 0) writes the
// hook's record and the same fields (an exit marker as its index, -1 for
// none), so that what it writes reads back.
//
// Save state (kinds 4 to 6): the checkpoint distance.
class CKHkBoat : public IKHook
{
public:
    static constexpr int ClassId = 39;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int MaxMarkerNodes = 64;
    static constexpr int WakeCount = 4;
    static constexpr std::int64_t RecordHead = 500;
    static constexpr std::int64_t RecordTail = 56;

    // m_u32RideFlags.
    static constexpr std::uint32_t PathKindMask = 0x3;
    static constexpr std::uint32_t DriveModeShift = 2;
    static constexpr std::uint32_t DriveModeMask = 0x3u << DriveModeShift;
    static constexpr std::uint32_t GearShift = 8;
    static constexpr std::uint32_t GearMask = 0x3u << GearShift;
    static constexpr std::uint32_t LeanShift = 10;
    static constexpr std::uint32_t LeanMask = 0x3u << LeanShift;
    static constexpr std::uint32_t FlagOutOfWater = 1u << 14;
    static constexpr std::uint32_t FlagAirborne = 1u << 15;
    static constexpr std::uint32_t FlagSteerNegative = 1u << 16;
    static constexpr std::uint32_t FlagSteerPositive = 1u << 17;
    static constexpr std::uint32_t FlagRideEnded = 1u << 18;
    static constexpr std::uint32_t FlagSecondExit = 1u << 19;
    static constexpr std::uint32_t FlagPushed = 1u << 20;
    static constexpr std::uint32_t FlagStranded = 1u << 21;
    // Drive modes.
    static constexpr std::uint32_t DriveIdle = 0;
    static constexpr std::uint32_t DriveSteered = 1;
    static constexpr std::uint32_t DriveCruising = 2;
    static constexpr std::uint32_t DriveWrecked = 3;
    static constexpr float StraightAhead = 1.5707964f;

    CKHkBoat();

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHook::IsKindOf(a_uClassWord);
    }
    // Forgets the references and the wakes' slots.
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Registers the boat with the saving manager (every kind). 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    int Prepare(int) override { return 1; }

    std::uint32_t GetDriveMode() const { return (m_u32RideFlags & DriveModeMask) >> DriveModeShift; }
    void SetDriveMode(std::uint32_t a_uMode)
    {
        m_u32RideFlags = (m_u32RideFlags & ~DriveModeMask) | ((a_uMode & 3u) << DriveModeShift);
    }
    std::uint32_t GetGear() const { return (m_u32RideFlags & GearMask) >> GearShift; }
    void SetGear(std::uint32_t a_uGear) { m_u32RideFlags = (m_u32RideFlags & ~GearMask) | ((a_uGear & 3u) << GearShift); }
    std::uint32_t GetPathKind() const { return m_u32RideFlags & PathKindMask; }
    // The path kind of the path's curve: 1 four-point spline, 2 linear
    // spline, 3 line, 0 none (no path, or a curve of another class).
    std::uint32_t CurvePathKind() const;
    // The sway limits from the hull length and the largest angles.
    void ComputeSwayLimits();
    // The path set to the distance without raising its flags: position,
    // sway point and previous position take its point, the tangent its
    // tangent. Nothing without a path.
    void PlaceOnPath(float a_fDistance);
    // The reset placement of the life's Start, Restart and Stop: on the path
    // at the checkpoint, probed, idle, markers laid, crew animation 2.
    void ResetPlacement();

    // The ride: one frame of a_fDt seconds (what the life's Update runs).
    void Ride(float a_fDt);
    // Its steps, in the order a frame runs them.
    void HeroContact();
    void SteeringStep();
    void CruiseStep();
    void PathMove();
    void WreckDrift();
    void ModelFrame();
    void ProbeAndWalls();
    void Animations();
    void AdvanceMarkers();
    void EndRide();
    void UpdateWakes();
    void EngineSound();
    // The move sequence: path move, model frame, probe and walls,
    // animations, markers.
    void MoveSequence();
    void HullSway();
    void ComputeAngles();
    // The model's rise above the boat's point in drive modes 1 and 2.
    float ModelLift() const;
    void PlaceMarkerPair(std::uint32_t a_uPair, float a_fDistance);
    // Crash effects on side 1 or 2 (nothing within the cooldown).
    void Crash(int a_iSide);
    // The marker pairs laid from the distance on (see the class comment).
    void PlaceMarkers(float a_fDistance);
    // The heading turned towards the target by the turn rate.
    void TurnHeading(float a_fTarget, float a_fRate);
    // The probe result as the ride reads it: 0 water, 1 solid ground, 3 not
    // probed this frame, 4 nothing below.
    int ProbeKind() const { return m_iProbeKind; }
    // Gives back each borrowed wake and empties its slot.
    void ReturnWakes();
    float GetPathLength() const;

    IKBaseClass* m_pAuxObject = nullptr;
    CAnimatedNode* m_pHullNode = nullptr;
    CAnimatedNode* m_pCrewNode = nullptr;
    std::array<CSGLeaf*, MaxMarkerNodes> m_apMarkerNodes{};
    IKBaseClass* m_pDeckGround = nullptr;
    IKBaseClass* m_pSeatTorvik = nullptr;
    IKBaseClass* m_pSeatGrumbo = nullptr;
    IKBaseClass* m_pSeatWuffel = nullptr;
    float m_fHullLength = 0.0f;
    float m_fHullBottom = 1.0f;
    float m_fDraught = 0.0f;
    float m_fMaxPitch = 0.0f;
    float m_fMaxRoll = 0.0f;
    float m_fMaxPitchOffset = 0.0f;
    float m_fMaxRollOffset = 0.0f;
    float m_fPitchLift = 0.0f;
    float m_fImmersion = 0.0f;
    float m_fWaterHeight = 0.0f;
    std::uint32_t m_u32RideFlags = 0;
    std::uint16_t m_u16StartEvent = 0xFFFF;
    std::uint16_t m_u16EndEvent = 0xFFFF;
    float m_fDeltaTime = 0.0f;
    IKTime* m_pTime = nullptr;
    float m_fMass = 0.0f;
    float m_fInverseMass = 0.0f;
    float m_fBuoyancy = 0.0f;
    float m_fHeaveDamping = 0.0f;
    float m_fReserved = 0.0f;
    KV3d m_vPosition{};
    KV3d m_vVelocity{};
    KV3d m_vImpulse{};
    KV3d m_vPrevPosition{};
    float m_fPathDistance = 0.0f;
    float m_fLateralOffset = 0.0f;
    KV3d m_vPathTangent{};
    float m_fSwayMass = 0.0f;
    float m_fInverseSwayMass = 0.0f;
    float m_fPitchSpring = 0.0f;
    float m_fPitchDamping = 0.0f;
    float m_fRollSpring = 0.0f;
    float m_fRollDamping = 0.0f;
    KV3d m_vSwayPoint{};
    KV3d m_vSwayVelocity{};
    KV3d m_vSwayImpulse{};
    float m_fRollOffset = 0.0f;
    float m_fPitchOffset = 0.0f;
    int m_iInputGroup = -1;
    float m_fSteerInput = 0.0f;
    float m_fThrottleInput = 0.0f;
    float m_fTargetHeading = StraightAhead;
    float m_fTurnRate = 0.0f;
    float m_fHeading = StraightAhead;
    float m_fTargetYaw = 0.0f;
    float m_fYawSmoothing = 0.5f;
    float m_fSmoothedYaw = 0.0f;
    float m_fMaxLateralOffset = 0.0f;
    float m_fSoftLateralOffset = 0.0f;
    float m_fMaxSteerAngle = 0.0f;
    float m_fLateralSpeed = 0.0f;
    float m_fSteerRate = 0.0f;
    float m_fRecentreRate = 0.0f;
    float m_fTargetSpeed = 0.0f;
    float m_fAcceleration = 0.0f;
    float m_fSpeed = 0.0f;
    std::array<float, 3> m_afGearSpeed{};
    std::array<float, 3> m_afGearAccel{};
    // Per gear: full brake, light brake, full throttle, light throttle.
    std::array<std::array<float, 4>, 3> m_aGearThrottle{};
    float m_fCrashCooldown = 0.0f;
    float m_fJumpSpeed = 0.0f;
    float m_fLandingSteerDelay = 0.0f;
    float m_fTimeSinceJump = 0.0f;
    std::uint8_t m_bMarkers = 0;
    float m_fMarkerSpan = 0.0f;
    std::uint32_t m_u32MarkerCount = 0;
    float m_fMarkerSpacing = 0.0f;
    std::uint32_t m_u32NextMarkerPair = 0;
    float m_fNextMarkerDistance = 0.0f;
    float m_fYaw = 0.0f;
    float m_fPitch = 0.0f;
    float m_fRoll = 0.0f;
    float m_fCrashTimer = 0.0f;
    std::uint32_t m_u32WallMask = 0;
    std::uint8_t m_u8HullAnim = 255;
    std::uint8_t m_u8CrewAnim = 255;
    IKBaseClass* m_pHullAnims = nullptr;
    IKBaseClass* m_pCrewAnims = nullptr;
    CKFlaggedPath* m_pPath = nullptr;
    std::uint8_t m_bFreeSteer = 0;
    float m_fReserved2 = 0.0f;
    std::uint8_t m_bPiloted = 0;
    float m_fPitchKickTarget = 0.0f;
    float m_fPitchKickRate = 10.0f;
    float m_fPitchKick = 0.0f;
    float m_fJumpPitch = 0.0f;
    float m_fLandingKick = 0.0f;
    CKHkWaterFx* m_pWakePool = nullptr;
    std::array<KSWaterWake*, WakeCount> m_apWakes{};
    std::array<float, WakeCount> m_afWakeStrength{1.0f, 1.0f, 1.0f, 1.0f};
    IKBaseClass* m_pSprayEmitter = nullptr;
    INodeFx* m_pSplashFx = nullptr;
    float m_fCheckpointDistance = 0.0f;
    const CSMarker* m_pExitMarkerA = nullptr;
    const CSMarker* m_pExitMarkerB = nullptr;
    float m_fRespawnDistanceA = 0.0f;
    float m_fRespawnDistanceB = 0.0f;
    INodeFx* m_pLandingFx = nullptr;
    INodeFx* m_pWakeFxA = nullptr;
    INodeFx* m_pWakeFxB = nullptr;
    INodeFx* m_pWakeFxC = nullptr;
    float m_fPushStrength = 0.0f;
    float m_fPushLift = 0.0f;
    CKSoundDictionaryID* m_pSounds = nullptr;
    float m_fWreckTime = 0.0f;
    // The model's work matrix (rows right, up, at, position).
    GfxMatrix m_oModelMatrix = {};
    // The ground probe: its settings and its last result.
    CSGroundThresholds m_oProbe;
    CSGroundContact m_oProbeResult;
    int m_iProbeKind = 4;

private:
    void InitialState();
    // Sends a message to the game manager's heroes group; nothing without one.
    static void TellHeroes(int a_iMessage, void* a_pParameter);
};

// The boat's life (3, 55; class words 3523, 3, 766, 1022, 12; group class
// 16). Record after the life's: the boat; Save (kind 0) writes the life's
// record and the boat. Start looks up the input group "Torvik Bateau",
// places the boat and empties its wake slots; Restart places it; Stop places
// it and gives its wakes back. Update runs one frame of the ride.
class CKHkBoatLife : public IKHookLife
{
public:
    static constexpr int ClassId = 55;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHookLife::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int GetGroupClassId() const override { return 16; }
    // Registers the life, then the hook's DeclareSave with the same kind. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    void Start() override;
    void Restart() override;
    void Stop() override;
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime* a_pTime) override;

    CKHkBoat* m_pBoat = nullptr;
};

// The boats' group (4, 16; class words 1028, 4, 382, 12): passes 0x490F
// (checkpoint) and 0x4911 (wreck) to every boat of its list.
class CKGrpBoat : public IKGroup<CKHkBoat>
{
public:
    static constexpr int ClassId = 16;
    static constexpr std::uint32_t GroupWord = KMakeClassWord(4, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == GroupWord || IKGroup<CKHkBoat>::IsKindOf(a_uClassWord);
    }
    void Clear() override { ClearGroup(); }
    int GetClassId() const override { return ClassId; }
    int GetParentClassId() const override { return 1; }
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override
    {
        return a_iKind == KSaveLevel ? IKGroup<CKHkBoat>::Load(a_pFile, a_iKind) : 1;
    }
};
