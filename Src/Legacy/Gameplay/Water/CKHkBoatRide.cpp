// The boat's ride, one legacy frame at a time: steering or cruising along
// the path in the corridor, the buoyancy and the two sway springs, the
// ground probe and the wall sweep, crashes, the wreck's drift, the end of
// the ride, the animations, the corridor markers, the wakes and the engine
// sound.
#include "Legacy/Gameplay/Water/CKHkBoat.h"

#include "Kernel/Math/oRandom.h"

#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKGameManager.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KLevelMarkers.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Gameplay/Water/CKHkWaterFx.h"
#include "Legacy/Gameplay/Water/KWaterShared.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Klusters/CKMeshKluster.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Legacy/Services/PathFinding/IKPath.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CKSoundManager.h"
#include "Legacy/Services/Sound/CSSoundObject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr float RideGravity = 9.81f;
// Three times RideGravity. PathMove and WreckDrift use it while the airborne flag is set, so a
// jump falls faster than a boat that has merely left the water.
constexpr float RideAirGravity = 29.43f;
constexpr float RideTwoPi = 6.2831853f;
// Radians per second: a level wreck needs about 3.3 seconds to reach the 1.5707964 limit in
// ComputeAngles.
constexpr float RideTipRate = 0.47123894f;
constexpr float RideDegrees = 57.29578f;

KV3d RideAdd(const KV3d& a_rA, const KV3d& a_rB)
{
    return {a_rA.x + a_rB.x, a_rA.y + a_rB.y, a_rA.z + a_rB.z};
}
KV3d RideScale(const KV3d& a_rV, float a_fScale)
{
    return {a_rV.x * a_fScale, a_rV.y * a_fScale, a_rV.z * a_fScale};
}
KV3d RideV(const GfxVector3& a_rV)
{
    return {a_rV.x, a_rV.y, a_rV.z};
}
// The horizontal part of a vector, normalised ((0, 0, 0) when it has none).
KV3d RideFlat(const KV3d& a_rV)
{
    // The height is dropped before the length is taken, so a steep vector still gives a unit
    // horizontal axis. A vertical one gives zero, and offsets measured along it are then zero too.
    KV3d v{a_rV.x, 0.0f, a_rV.z};
    const float fLength = std::sqrt(v.x * v.x + v.z * v.z);
    return fLength > 0.0f ? RideScale(v, 1.0f / fLength) : KV3d{};
}
// The side axis of a tangent, (t.z, 0, -t.x) normalised.
KV3d RideSide(const KV3d& a_rTangent)
{
    // For a tangent of (0, 0, 1) this is (1, 0, 0), the right row of an unturned boat. A positive
    // lateral offset therefore lies on that side, and ProbeAndWalls splits wall pushes by the same
    // sign.
    return RideFlat({a_rTangent.z, 0.0f, -a_rTangent.x});
}

// The approach rule: a_rValue moves towards the target by the step and takes
// the target when the step reaches or passes it.
void RideApproach(float& a_rValue, float a_fTarget, float a_fStep)
{
    a_rValue = KMecaApproach(a_rValue, a_fTarget, a_fStep);
}

float RideSymmetric()
{
    // A draw of 0 gives 1 and a draw of 32767 gives -1, so callers can scale the result straight
    // into a plus-or-minus jitter.
    return 1.0f - 2.0f * float(oRand()) / 32767.0f;
}

void RideCollisionChanged()
{
    // Called after a ground is switched on or off: both the level's sectors and the mesh klusters
    // are told that the set of active grounds has changed.
    if (IKLevelSectors* pLevel = KGetLevelSectors())
        pLevel->SetUpdateFlags(std::uint8_t(pLevel->GetUpdateFlags() | IKLevelSectors::GroundsChanged));
    CKMeshKluster::NoteGroundsChanged();
}

CKSrvCollision* RideCollision()
{
    return KFindInPages<CKSrvCollision>(&CKYellowPages::GetCollisionService);
}

CKSoundManager* RideSoundManager()
{
    return KFindInPages<CKSoundManager>(&CKYellowPages::GetSoundModule);
}

void RideTellHeroes(int a_iMessage, void* a_pParameter)
{
    if (IKGrpLeader* pHeroes = KMecaHeroesGroup())
        pHeroes->OnMessage(a_iMessage, a_pParameter);
}

// An effect restarted: its restart bit, then switched on.
void RideRestartFx(INodeFx* a_pFx)
{
    // The cast also covers a null pointer and effects of another class, so callers pass their
    // optional references without testing them.
    if (auto* pParticles = dynamic_cast<CParticlesNodeFx*>(a_pFx))
    {
        // The bit is set before the activation so that it is already there when SetActive runs.
        pParticles->m_uFlags |= CParticlesNodeFx::FlagStartLocal;
        pParticles->SetActive(true);
    }
}

void RideSwitchFx(INodeFx* a_pFx, bool a_bOn)
{
    // SetActive is called only on a real change, which lets UpdateWakes ask for the same state
    // every frame.
    if (auto* pParticles = dynamic_cast<CParticlesNodeFx*>(a_pFx))
        if (pParticles->IsActive() != a_bOn)
            pParticles->SetActive(a_bOn);
}

// The value of an action of the boat's input group (its first map), 0 to
// 255; 0 without the module or the group.
float RideAction(int a_iGroup, int a_iAction)
{
    return KMecaInputValue(a_iGroup, a_iAction);
}

// The first pad's stick when the game layer's bridge supplies one.
bool RidePadStick(KPadStick& a_rStick)
{
    // False without a bridge or a stick, in which case SteeringStep keeps the values it read from
    // the input group.
    IKInputBridge* pBridge = KGetLegacyGameLayer().m_pInputBridge;
    return pBridge && pBridge->GetPadStick(a_rStick);
}

// A ground's surface height: the reference height of a ground, else 0.
float RideSurfaceHeight(const ICollisionMesh* a_pMesh)
{
    const auto* pGround = dynamic_cast<const CGround*>(a_pMesh);
    return pGround ? pGround->m_fReferenceHeight : 0.0f;
}

// A matrix turned about the vertical (rows right, up, at).
void RideYaw(GfxMatrix& a_rMatrix, float a_fAngle)
{
    // Angle 0 gives the identity, and a positive angle turns the at row from +z towards +x. Only
    // the three rotation rows are written; position and flags stay as the caller left them.
    const float c = std::cos(a_fAngle), s = std::sin(a_fAngle);
    a_rMatrix.m_vRight = {c, 0.0f, -s};
    a_rMatrix.m_vUp = {0.0f, 1.0f, 0.0f};
    a_rMatrix.m_vAt = {s, 0.0f, c};
}

// Each row of the matrix carried by the 3 x 3 rotation b (rows).
GfxMatrix RideCompose(const GfxMatrix& a_rA, const GfxMatrix& a_rB)
{
    // Starting from a copy of a keeps its position and flags, and the position is not rotated.
    // Vectors are rows here, so a is applied first and b second.
    GfxMatrix oOut = a_rA;
    const auto Row = [&](const GfxVector3& r) {
        return GfxVector3{r.x * a_rB.m_vRight.x + r.y * a_rB.m_vUp.x + r.z * a_rB.m_vAt.x,
                          r.x * a_rB.m_vRight.y + r.y * a_rB.m_vUp.y + r.z * a_rB.m_vAt.y,
                          r.x * a_rB.m_vRight.z + r.y * a_rB.m_vUp.z + r.z * a_rB.m_vAt.z};
    };
    oOut.m_vRight = Row(a_rA.m_vRight);
    oOut.m_vUp = Row(a_rA.m_vUp);
    oOut.m_vAt = Row(a_rA.m_vAt);
    return oOut;
}

// The crash sprays of one side: three points and directions in the boat's
// frame, repetitions, point jitter.
struct KRideSpray
{
    // Points and directions are in the hull's axes: x along the right row, z along the at row.
    KV3d m_avPoints[3];
    KV3d m_avDirections[3];
    int m_iRepetitions;
    float m_fJitter;
};
// Entry 0 serves crash side 1 and sprays at +x; entry 1 serves side 2 and sprays at -x. Side 1
// means the wall pushed the boat towards -x, so the water flies up on the side that was hit.
const KRideSpray RideSprays[2] = {
    {{{0.0f, 1.0f, 4.0f}, {2.0f, 1.0f, 2.0f}, {2.0f, 1.0f, 0.0f}},
     {{0.0f, 0.7f, 0.7f}, {0.57f, 0.57f, 0.57f}, {0.7f, 0.7f, 0.0f}},
     6,
     1.0f},
    {{{0.0f, 1.0f, 4.0f}, {-2.0f, 1.0f, 2.0f}, {-2.0f, 1.0f, 0.0f}},
     {{0.0f, 0.7f, 0.7f}, {-0.57f, 0.57f, 0.57f}, {-0.7f, 0.7f, 0.0f}},
     8,
     0.5f},
};
} // namespace

void CKHkBoat::Ride(float a_fDt)
{
    // Must come before any step moves the boat: ProbeAndWalls sweeps from this point to the new
    // one and puts the boat back here when the way is blocked.
    m_vPrevPosition = m_vPosition;
    m_fDeltaTime = a_fDt;
    // Read once, before HeroContact, so a mode changed during the frame selects its branch on the
    // next one. Steps that call GetDriveMode themselves see the change at once.
    const std::uint32_t uMode = GetDriveMode();
    if (uMode == DriveIdle)
        HeroContact();
    switch (uMode)
    {
    case DriveSteered:
        SteeringStep();
        MoveSequence();
        break;
    case DriveCruising:
        CruiseStep();
        MoveSequence();
        break;
    case DriveWrecked:
        // A wreck uses WreckDrift in place of PathMove and leaves the corridor markers where they
        // are. CruiseStep still runs first because it supplies the falling speed that WreckDrift
        // integrates.
        CruiseStep();
        WreckDrift();
        ModelFrame();
        ProbeAndWalls();
        Animations();
        break;
    default:
        // A stranded boat is only probed, not moved. ProbeAndWalls clears the flag and sets it
        // again while nothing lies below, so movement resumes on the frame after ground or water
        // is found.
        if (m_u32RideFlags & FlagStranded)
        {
            ProbeAndWalls();
            Animations();
        }
        else
        {
            CruiseStep();
            MoveSequence();
            // PathMove stores the speed along the path in z, so this is the test that an idle boat
            // has coasted to a stop.
            if (m_vVelocity.z < 0.01f)
                EndRide();
        }
        break;
    }
    UpdateWakes();
    EngineSound();
}

void CKHkBoat::MoveSequence()
{
    // The order matters: PathMove gives the position and angles, ModelFrame turns them into the
    // matrix, ProbeAndWalls corrects the position and distance, and AdvanceMarkers then reads the
    // corrected distance.
    PathMove();
    ModelFrame();
    ProbeAndWalls();
    Animations();
    AdvanceMarkers();
}

void CKHkBoat::HeroContact()
{
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    if (!pHeroes)
        return;
    // The message gets the address of this pointer as its answer slot. It is preset to the boat,
    // which is not the deck ground, so an unanswered message counts as no contact.
    IKBaseClass* pGround = this;
    pHeroes->OnMessage(0x0B00, &pGround);
    if (!m_pDeckGround || pGround != m_pDeckGround)
    {
        m_u32RideFlags &= ~FlagPushed;
        return;
    }
    // The flag makes the push a single event per landing: it stays set while the heroes stand on
    // the deck and is cleared once they are on another ground.
    if (!(m_u32RideFlags & FlagPushed))
    {
        const KV3d& rHero = pHeroes->GetLeaderPosition();
        // The push grows with the leader's distance from the boat's point, so stepping on near an
        // edge rocks the hull more than stepping on in the middle. PathMove and HullSway use these
        // impulses later in the frame.
        m_vSwayImpulse.x += (rHero.x - m_vPosition.x) * m_fPushStrength;
        m_vSwayImpulse.z += (rHero.z - m_vPosition.z) * m_fPushStrength;
        m_vImpulse.y -= m_fPushLift;
        KMecaPlaySound(m_pSounds, 4, &m_vPosition, 1.0f);
    }
    m_u32RideFlags |= FlagPushed;
    // Sent on every frame of contact, not just the first; EndRide sends the same message with
    // null.
    pHeroes->OnMessage(0x4901, this);
}

void CKHkBoat::TurnHeading(float a_fTarget, float a_fRate)
{
    // Both headings must lie in 0 to 2 pi, since one added turn is the only wrap. Up to half a
    // turn means turning upwards, more means turning downwards. From 1.9 to 1.57 the difference
    // becomes 5.95, so the heading falls, and a step above 0.33 lands on the target.
    float d = a_fTarget - m_fHeading;
    if (d < 0.0f)
        d += RideTwoPi;
    const float fStep = a_fRate * m_fDeltaTime;
    if (d <= RideTwoPi * 0.5f)
    {
        if (fStep > d)
            m_fHeading = a_fTarget;
        else if ((m_fHeading += fStep) >= RideTwoPi)
            m_fHeading -= RideTwoPi;
    }
    else if (fStep > RideTwoPi - d)
        m_fHeading = a_fTarget;
    else if ((m_fHeading -= fStep) < 0.0f)
        m_fHeading += RideTwoPi;
}

void CKHkBoat::SteeringStep()
{
    const float dt = m_fDeltaTime;
    m_fSteerInput = RideAction(m_iInputGroup, 2) - RideAction(m_iInputGroup, 3);
    m_fThrottleInput = RideAction(m_iInputGroup, 0) - RideAction(m_iInputGroup, 1);
    // A pad's stick, scaled by the player's sensitivities, steers in place
    // of the actions.
    KPadStick oStick;
    if (RidePadStick(oStick))
    {
        m_fSteerInput = std::clamp(oStick.m_fX * 255.0f * oStick.m_fHorizontalSensitivity, -255.0f, 255.0f);
        m_fThrottleInput = std::clamp(oStick.m_fY * 255.0f * oStick.m_fVerticalSensitivity, -255.0f, 255.0f);
    }
    // The gear field has two bits and can hold 3, but the gear tables have three entries, so 3 is
    // read as the top gear.
    const std::uint32_t g = std::min<std::uint32_t>(GetGear(), 2);
    m_fTargetSpeed = m_afGearSpeed[g];
    m_fAcceleration = m_afGearAccel[g];
    const bool bAirborne = (m_u32RideFlags & FlagAirborne) != 0;
    if (!bAirborne)
    {
        // Dead zone below 50, light step from 50 to 200, full step beyond. A throttle of -120
        // fails the first test and takes the light brake. The step shifts the gear's target speed,
        // which the boat then reaches at the gear's acceleration. In the air the speed is left
        // alone.
        const float t = m_fThrottleInput;
        const auto& rThrottle = m_aGearThrottle[g];
        if (t < -200.0f)
            m_fTargetSpeed -= rThrottle[0];
        else if (t <= -50.0f)
            m_fTargetSpeed -= rThrottle[1];
        else if (t > 200.0f)
            m_fTargetSpeed += rThrottle[2];
        else if (t >= 50.0f)
            m_fTargetSpeed += rThrottle[3];
        RideApproach(m_fSpeed, m_fTargetSpeed, m_fAcceleration * dt);
    }
    // Without free steering the input is ignored in the air and until the landing delay has run
    // out. The target heading and turn rate keep their last values meanwhile, so a turn begun
    // before the jump carries on.
    if (m_bFreeSteer == 1 || (!bAirborne && m_fTimeSinceJump >= m_fLandingSteerDelay))
    {
        const float s = m_fSteerInput;
        if (std::fabs(s) < 50.0f)
        {
            m_fTargetHeading = StraightAhead;
            m_fTurnRate = m_fRecentreRate;
            m_u32RideFlags &= ~(FlagSteerNegative | FlagSteerPositive);
        }
        else
        {
            if (s < 0.0f)
            {
                m_u32RideFlags = (m_u32RideFlags & ~FlagSteerPositive) | FlagSteerNegative;
                m_fTargetHeading = StraightAhead - m_fMaxSteerAngle;
            }
            else
            {
                m_u32RideFlags = (m_u32RideFlags & ~FlagSteerNegative) | FlagSteerPositive;
                m_fTargetHeading = StraightAhead + m_fMaxSteerAngle;
            }
            // The deflection sets how fast the boat turns, not how far: half deflection reaches
            // the same largest angle at half the rate.
            m_fTurnRate = std::fabs(s) / 255.0f * m_fSteerRate;
        }
    }
    TurnHeading(m_fTargetHeading, m_fTurnRate);
    // Sideways in the corridor; outwards beyond the soft edge the speed
    // falls to 0 at the hard one, and past the hard one the boat is pulled
    // back.
    const float fDeviation = m_fHeading - StraightAhead;
    // The sideways speed is proportional to the turn away from straight ahead and reaches the full
    // lateral speed at the largest steering angle. A zero angle in the record gives no sideways
    // motion instead of a division by zero.
    float v = m_fMaxSteerAngle != 0.0f ? fDeviation / m_fMaxSteerAngle * m_fLateralSpeed : 0.0f;
    const float fOffset = std::fabs(m_fLateralOffset);
    if (fOffset > m_fSoftLateralOffset)
    {
        // Equal signs mean the boat is heading further out, and only then is it slowed; steering
        // back in keeps full speed. With a soft edge of 4 and a hard edge of 6, an offset of 5
        // halves the outward speed.
        if (fDeviation * m_fLateralOffset > 0.0f)
        {
            const float fWidth = m_fMaxLateralOffset - m_fSoftLateralOffset;
            v *= fWidth > 0.0f ? 1.0f - (fOffset - m_fSoftLateralOffset) / fWidth : 0.0f;
        }
        m_fLateralOffset += v * dt;
        if (std::fabs(m_fLateralOffset) > m_fMaxLateralOffset)
            RideApproach(m_fLateralOffset, 0.0f, m_fLateralSpeed * dt);
    }
    else
        m_fLateralOffset += v * dt;
    if (!bAirborne && RideAction(m_iInputGroup, 4) != 0.0f)
    {
        // Only the state is set here. PathMove runs later in the same frame and makes the first
        // airborne move from this velocity.
        m_u32RideFlags |= FlagAirborne;
        m_vVelocity.y = m_fJumpSpeed;
        // PathMove counts this up only while the boat is not airborne, so the steering delay
        // starts at the landing and not at the jump.
        m_fTimeSinceJump = 0.0f;
    }
}

void CKHkBoat::CruiseStep()
{
    const float dt = m_fDeltaTime;
    m_fSteerInput = 0.0f;
    const std::uint32_t uMode = GetDriveMode();
    const std::uint32_t g = std::min<std::uint32_t>(GetGear(), 2);
    TurnHeading(StraightAhead, m_fRecentreRate);
    if (uMode == DriveCruising)
    {
        // The speed moves towards the target stored earlier, and the gear's values are loaded
        // afterwards, so a gear change acts from the next frame.
        RideApproach(m_fSpeed, m_fTargetSpeed, m_fAcceleration * dt);
        m_fTargetSpeed = m_afGearSpeed[g];
        m_fAcceleration = m_afGearAccel[g];
    }
    else
    {
        m_fTargetSpeed = 0.0f;
        // A wreck slows at half the first gear's acceleration whatever gear it was in; an idle
        // boat uses its current gear.
        m_fAcceleration = uMode == DriveWrecked ? m_afGearAccel[0] * 0.5f : m_afGearAccel[g];
        RideApproach(m_fSpeed, 0.0f, m_fAcceleration * dt);
    }
    // A wreck keeps its lateral offset; the recentring below is for idle and cruising boats.
    if (uMode == DriveWrecked)
        return;
    if (std::fabs(m_fLateralOffset) > 0.1f)
        RideApproach(m_fLateralOffset, 0.0f, m_fLateralSpeed * dt);
    else
        m_fLateralOffset = 0.0f;
}

void CKHkBoat::PathMove()
{
    if (GetPathKind() == 0 || !m_pPath)
        return;
    const float dt = m_fDeltaTime;
    float fForce;
    // The vertical impulse is kept from frame to frame as momentum. Out of the water the full
    // weight pulls on it; in the water buoyancy pushes up in proportion to the immersion and the
    // damping opposes the current vertical speed. Both use the immersion and flag left by the
    // previous frame's probe.
    if (m_u32RideFlags & FlagOutOfWater)
        fForce = m_fMass * RideGravity;
    else
    {
        if (m_fImmersion > 0.05f)
            m_vImpulse.y += m_fBuoyancy * m_fImmersion * dt;
        fForce = m_vVelocity.y * m_fHeaveDamping;
    }
    m_vImpulse.y -= fForce * dt;
    // In a jump the velocity is integrated directly and the impulse is ignored; otherwise the
    // velocity is the impulse divided by the mass.
    const float fVertical =
        (m_u32RideFlags & FlagAirborne) ? m_vVelocity.y - RideAirGravity * dt : m_fInverseMass * m_vImpulse.y;
    m_vVelocity = {0.0f, fVertical, m_fSpeed};
    m_fPathDistance += m_fSpeed * dt;
    KV3d vPoint = m_vPosition;
    // Past its end the path starts again at 0 and the excess is dropped: with a length of 100, a
    // distance of 100.2 becomes 0, not 0.2.
    if (m_fPathDistance > GetPathLength())
    {
        m_fPathDistance = 0.0f;
        m_pPath->SetDistance(vPoint, 0.0f, &m_vPathTangent);
        m_vSwayPoint = m_vPosition;
        if (m_bMarkers == 1)
            PlaceMarkers(0.0f);
    }
    else
        m_pPath->MoveTo(vPoint, m_fPathDistance, &m_vPathTangent);
    // The path supplies only x and z; the height belongs to the float and jump motion. Since x and
    // z are replaced on every frame, the side offset added below does not accumulate.
    m_vPosition.x = vPoint.x;
    m_vPosition.z = vPoint.z;
    m_vPosition.y += fVertical * dt;
    m_vPosition = RideAdd(m_vPosition, RideScale(RideSide(m_vPathTangent), m_fLateralOffset));
    // The lowest height the boat may take: with water at 10 and a draught of 0.5 it is held at 9.5
    // or above.
    const float fFloat = m_fWaterHeight - m_fDraught;
    if (!(m_u32RideFlags & FlagAirborne))
    {
        if (m_fTimeSinceJump < m_fLandingSteerDelay)
            m_fTimeSinceJump += dt;
        if (m_vPosition.y < fFloat)
            m_vPosition.y = fFloat;
    }
    else if (m_vVelocity.y < 0.0f && m_vPosition.y < fFloat)
    {
        // Landing.
        m_vSwayPoint.x = m_vPosition.x;
        // A landing needs a falling boat, so a jump that starts at the float height is not ended
        // on its first frame. The sway point is moved onto the boat so that the sway starts from a
        // zero offset.
        m_vSwayPoint.z = m_vPosition.z;
        // The impulse went on gathering force during the jump although it was not used. Left in
        // place, it would become a sudden downward speed now that the velocity is taken from it
        // again.
        m_vImpulse.y = m_vVelocity.y = 0.0f;
        m_vPosition.y = fFloat;
        if (!(m_u32RideFlags & FlagOutOfWater))
            RideRestartFx(m_pLandingFx);
        m_u32RideFlags &= ~(FlagOutOfWater | FlagAirborne);
        m_fPitchKickRate = 10.0f;
        m_fPitchKick = m_fPitchKickTarget = 0.0f;
        // The kick replaces the sway impulse instead of adding to it. The airborne flag is already
        // cleared, so HullSway below picks it up in this same frame.
        if (m_fLandingKick != 0.0f)
            m_vSwayImpulse = {m_fLandingKick, 0.0f, m_fLandingKick};
        KMecaPlaySound(m_pSounds, 2, &m_vPosition, 0.7f);
    }
    if (m_u32RideFlags & FlagAirborne)
    {
        // The pitch kick of a jump.
        m_fRollOffset = 0.0f;
        // The kick builds quickly while the boat rises and fades slowly while it falls. It is a
        // length like the other pitch offsets, not an angle: ComputeAngles turns it into one, so a
        // kick of 2 on a hull length of 4 gives about 0.46 radians.
        if (m_vVelocity.y >= 0.0f)
        {
            m_fPitchKickRate = 20.0f;
            m_fPitchKickTarget = m_fJumpPitch;
        }
        else
        {
            m_fPitchKickRate = 3.0f;
            m_fPitchKickTarget = 0.0f;
        }
        RideApproach(m_fPitchKick, m_fPitchKickTarget, m_fPitchKickRate * dt);
        m_fPitchOffset = m_fPitchKick;
    }
    else
        HullSway();
    ComputeAngles();
}

void CKHkBoat::HullSway()
{
    const float dt = m_fDeltaTime;
    // The axes come from the matrix ModelFrame built on the previous frame, as this frame's matrix
    // needs the offsets computed here.
    const KV3d R = RideV(m_oModelMatrix.m_vRight);
    const KV3d A = RideV(m_oModelMatrix.m_vAt);
    const KV3d& v = m_vSwayVelocity;
    // Two damped springs share one horizontal impulse, roll along the right axis and pitch along
    // the at axis. The impulse carries over between frames, so the hull swings past the middle and
    // comes back before it settles.
    m_vSwayImpulse = RideAdd(m_vSwayImpulse, RideScale(R, -GfxDot3(R, v) * m_fRollDamping * dt));
    m_vSwayImpulse = RideAdd(m_vSwayImpulse, RideScale(R, -m_fRollSpring * m_fRollOffset * dt));
    m_vSwayImpulse = RideAdd(m_vSwayImpulse, RideScale(A, -GfxDot3(A, v) * m_fPitchDamping * dt));
    m_vSwayImpulse = RideAdd(m_vSwayImpulse, RideScale(A, -m_fPitchSpring * m_fPitchOffset * dt));
    m_vSwayVelocity = {m_vSwayImpulse.x * m_fInverseSwayMass, 0.0f, m_vSwayImpulse.z * m_fInverseSwayMass};
    m_vSwayPoint.x += m_vSwayVelocity.x * dt;
    m_vSwayPoint.z += m_vSwayVelocity.z * dt;
    m_vSwayPoint.y = m_vPosition.y;
    const KV3d R1 = RideFlat(R);
    const KV3d A1 = RideFlat(A);
    const KV3d d = {m_vSwayPoint.x - m_vPosition.x, m_vSwayPoint.y - m_vPosition.y, m_vSwayPoint.z - m_vPosition.z};
    // The offsets are the sway point's distance from the boat along the flattened axes. As the
    // boat moves, the point lags behind, which is what makes the hull lean.
    m_fRollOffset = GfxDot3(R1, d);
    m_fPitchOffset = GfxDot3(A1, d);
    const auto Rebuild = [&] {
        // The sway point must agree with the clamped offsets, or it would keep running away and
        // the hull would stay at its limit. When both limits are hit, the second rebuild also uses
        // the roll already clamped.
        m_vSwayPoint = RideAdd(m_vPosition, RideAdd(RideScale(A1, m_fPitchOffset), RideScale(R1, m_fRollOffset)));
    };
    if (std::fabs(m_fRollOffset) > std::fabs(m_fMaxRollOffset))
    {
        m_fRollOffset = std::copysign(std::fabs(m_fMaxRollOffset), m_fRollOffset);
        Rebuild();
    }
    if (std::fabs(m_fPitchOffset) > std::fabs(m_fMaxPitchOffset))
    {
        m_fPitchOffset = std::copysign(std::fabs(m_fMaxPitchOffset), m_fPitchOffset);
        Rebuild();
    }
}

void CKHkBoat::ComputeAngles()
{
    const auto Lever = [&](float a_fOffset) {
        // Treats the offset as the far side and the hull length as the near side of a right
        // triangle. A zero hull length gives a level hull.
        return m_fHullLength != 0.0f ? std::atan(a_fOffset / m_fHullLength) : 0.0f;
    };
    if (GetDriveMode() == DriveWrecked && m_fSpeed == 0.0f)
    {
        // The wreck tips up as it sinks.
        if (std::fabs(m_fPitch) < 1.5707964f)
            m_fPitch += RideTipRate * m_fDeltaTime;
    }
    else
        m_fPitch = Lever(m_fPitchOffset);
    // The sign is turned because a positive roll raises the right side, while a sway point to the
    // right should lower it.
    m_fRoll = -Lever(m_fRollOffset);
    const KV3d F = RideV(m_oModelMatrix.m_vAt);
    const KV3d& T = m_vPathTangent;
    // The horizontal cross product of the model's forward axis and the path tangent. It is
    // positive when the path bends towards +x, the direction in which a positive yaw turns, and
    // zero when the two line up.
    const float fCross = F.z * T.x - T.z * F.x;
    // On a four-point spline the yaw is corrected directly each frame, and a steering deviation
    // makes it settle at an angle to the tangent. Other curves pass the correction through a
    // rate-limited value first, so a sharp change of tangent does not snap the model round.
    if (GetPathKind() == 1)
        m_fYaw += fCross + (m_fHeading - StraightAhead);
    else
    {
        m_fTargetYaw = fCross + m_fYaw;
        RideApproach(m_fSmoothedYaw, m_fTargetYaw, m_fYawSmoothing * m_fDeltaTime);
        m_fYaw = m_fHeading - StraightAhead + m_fSmoothedYaw;
    }
}

float CKHkBoat::ModelLift() const
{
    const std::uint32_t uMode = GetDriveMode();
    return uMode == DriveSteered || uMode == DriveCruising ? std::fabs(m_fPitch) * m_fPitchLift : 0.0f;
}

void CKHkBoat::ModelFrame()
{
    // Rolled first, then pitched, then turned.
    GfxMatrix oYaw = {}, oPitch = {}, oRoll = {};
    // All three angles must already be this frame's; ComputeAngles sets them at the end of
    // PathMove and WreckDrift.
    RideYaw(oYaw, m_fYaw);
    const float cp = std::cos(m_fPitch), sp = std::sin(m_fPitch);
    oPitch.m_vRight = {1.0f, 0.0f, 0.0f};
    oPitch.m_vUp = {0.0f, cp, sp};
    oPitch.m_vAt = {0.0f, -sp, cp};
    const float cr = std::cos(m_fRoll), sr = std::sin(m_fRoll);
    oRoll.m_vRight = {cr, sr, 0.0f};
    oRoll.m_vUp = {-sr, cr, 0.0f};
    oRoll.m_vAt = {0.0f, 0.0f, 1.0f};
    GfxMatrix oModel = RideCompose(RideCompose(oRoll, oPitch), oYaw);
    oModel.m_vPos = {m_vPosition.x, m_vPosition.y + ModelLift(), m_vPosition.z};
    oModel.m_uFlags = 0;
    // Kept as well as sent to the node: HullSway and ComputeAngles read their axes from it on the
    // next frame, and Crash uses it when no node gives a world matrix.
    m_oModelMatrix = oModel;
    (void)RideDegrees;
    if (m_pHullNode)
        SetNodeMatrix(m_pHullNode, m_oModelMatrix);
}

void CKHkBoat::ProbeAndWalls()
{
    const float dt = m_fDeltaTime;
    const KV3d vOrigin = {m_vPosition.x, m_vPosition.y - m_fHullBottom, m_vPosition.z};
    // The boat's own deck is switched off so that neither the probe nor the sweep finds it. It is
    // switched on again at the end, whatever its state was before, so no path through this method
    // may return early.
    auto* pDeck = dynamic_cast<CGround*>(m_pDeckGround);
    if (pDeck)
        pDeck->SetActive(false);
    RideCollisionChanged();
    m_oProbe.m_fTolerance1 = m_fHullBottom;
    m_oProbe.m_fTolerance2 = m_fHullBottom + m_fHullLength;
    // Cleared before each probe and set again only for an idle boat with nothing below, so it
    // describes this frame alone.
    m_u32RideFlags &= ~FlagStranded;
    CKSrvCollision* pCollision = RideCollision();
    if (pCollision)
        pCollision->ProbeGround(m_oProbe, m_oProbeResult, vOrigin);
    else
        m_oProbeResult.m_iState = CSGroundContact::NoGround;
    const ICollisionMesh* pFound = m_oProbeResult.m_pMesh;
    // The result's mesh can still be an older one when no probe ran, so the state is tested first
    // and the mesh is read only for a real hit. Ground flag 0x2 marks water.
    if (m_oProbeResult.m_iState == CSGroundContact::NotProbed)
        m_iProbeKind = 3;
    else if (m_oProbeResult.m_iState == CSGroundContact::NoGround || !pFound)
        m_iProbeKind = 4;
    else
        m_iProbeKind = (pFound->m_uGroundFlags & 0x2) ? 0 : 1;
    switch (m_iProbeKind)
    {
    case 0:
        m_fWaterHeight = RideSurfaceHeight(pFound);
        // With water at 10, a boat at 9.6 is immersed by 0.4. At 10.3 the value is -0.3, so it
        // becomes 0 and the boat counts as out of the water.
        m_fImmersion = m_fWaterHeight - m_vPosition.y;
        if (m_fImmersion < 0.0f)
        {
            m_u32RideFlags |= FlagOutOfWater;
            m_fImmersion = 0.0f;
        }
        else
            m_u32RideFlags &= ~FlagOutOfWater;
        break;
    case 1:
    {
        // Solid ground carries the boat: its point is set one hull bottom above the contact, any
        // jump ends, and vertical speed and impulse are cleared so that the weight does not build
        // up while it rests.
        m_fWaterHeight = RideSurfaceHeight(pFound);
        // The contact point is in the mesh's own space when the mesh has a matrix, so it is
        // brought to world space before its height is used.
        const GfxMatrix* pToWorld = pFound->GetLocalToWorld();
        const float fContact =
            pToWorld ? KTransformPoint(m_oProbeResult.m_vPoint, *pToWorld).y : m_oProbeResult.m_vPoint.y;
        m_vPosition.y = fContact + m_fHullBottom;
        m_u32RideFlags = (m_u32RideFlags | FlagOutOfWater) & ~FlagAirborne;
        m_vSwayPoint.x = m_vPosition.x;
        m_vSwayPoint.z = m_vPosition.z;
        m_vImpulse.y = m_vVelocity.y = m_fImmersion = 0.0f;
        break;
    }
    case 4:
        m_u32RideFlags |= FlagOutOfWater;
        m_fImmersion = 0.0f;
        if (GetDriveMode() == DriveIdle)
            m_u32RideFlags |= FlagStranded;
        break;
    default:
        break;
    }
    int iCrashSide = 0;
    const std::uint32_t uMode = GetDriveMode();
    // Cruising and idle boats are not swept against walls.
    if ((uMode == DriveSteered || uMode == DriveWrecked) && pCollision)
    {
        // Both ends of the sweep lie one hull bottom below the boat's point, and the far end is
        // the position before the probe could change its height.
        const KV3d vFrom = {m_vPrevPosition.x, m_vPrevPosition.y - m_fHullBottom, m_vPrevPosition.z};
        const KSegment oMotion = {vFrom, {vOrigin.x - vFrom.x, vOrigin.y - vFrom.y, vOrigin.z - vFrom.z}};
        CSCylinderContact oContact;
        const int iResult = pCollision->MoveCylinder(m_fHullBottom + m_fHullLength, m_fHullLength, oMotion, oContact);
        if (iResult == CKCollisionQueries::MoveBlocked)
        {
            m_vPosition = m_vPrevPosition;
            // The distance gained this frame is taken back too, or the boat would jump ahead along
            // the path once the way is free.
            m_fPathDistance -= m_fSpeed * dt;
        }
        else if (iResult == CKCollisionQueries::MoveSlide || iResult == CKCollisionQueries::MoveOverlap)
        {
            const KV3d& c = oContact.m_vPush;
            const KV3d& T = m_vPathTangent;
            m_vPosition = RideAdd(m_vPosition, c);
            // PathMove rebuilds x and z from the distance and the lateral offset, so the push must
            // be stored in both or it would be lost next frame. With a tangent of (0, 0, 1), a
            // push of (-0.5, 0, 0.2) adds 0.2 to the distance and -0.5 to the offset, and is a
            // crash on side 1.
            m_fPathDistance += GfxDot3(c, T);
            const float fLateral = c.x * T.z - c.z * T.x;
            m_fLateralOffset += fLateral;
            // A boat falling outside the water is still pushed off the wall but does not crash.
            if (m_vVelocity.y >= 0.0f || !(m_u32RideFlags & FlagOutOfWater))
                iCrashSide = fLateral < 0.0f ? 1 : 2;
        }
    }
    // ModelFrame placed the node before the probe and the sweep moved the boat, so its position is
    // written again; the rotation is kept.
    if (m_pHullNode)
        SetNodeMatrixPosition(m_pHullNode, GfxVector3{m_vPosition.x,
                                                      m_vPosition.y + (uMode != DriveIdle ? std::fabs(m_fPitch) * m_fPitchLift : 0.0f),
                                                      m_vPosition.z});
    if (iCrashSide)
        Crash(iCrashSide);
    // Counts until it first exceeds the cooldown, which is exactly what Crash needs to act, and
    // then stands still.
    if (m_fCrashTimer <= m_fCrashCooldown)
        m_fCrashTimer += dt;
    if (pDeck)
        pDeck->SetActive(true);
    RideCollisionChanged();
}

void CKHkBoat::Crash(int a_iSide)
{
    // A hull scraping along a wall asks for a crash on every frame; the cooldown turns that into
    // separate hits.
    if (m_fCrashTimer <= m_fCrashCooldown)
        return;
    RideTellHeroes(0x490D, nullptr);
    auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
    // A hit costs 2 health. The health is an unsigned byte, so 2 or less goes to 0 instead of
    // wrapping round: 1 becomes 0, not 255.
    if (pManager && !pManager->GetGameFlag(CKTorvikGameManager::FlagUnlockAll))
        if (CKTorvikPlayer* pPlayer = pManager->GetCurrentPlayer())
            pPlayer->m_u8Health = std::uint8_t(pPlayer->m_u8Health > 2 ? pPlayer->m_u8Health - 2 : 0);
    if (IKInputBridge* pBridge = KGetLegacyGameLayer().m_pInputBridge)
        pBridge->QueueVibration(0, 0.1f, 1.0f);
    m_fCrashTimer = 0.0f;
    RideRestartFx(m_pSplashFx);
    if (CKSrvCamera* pCamera = KGetCameraService())
        pCamera->RequestShake(1.0f, 0.0f, 8, 0.2f, 6.0f);
    KMecaPlaySound(m_pSounds, 1, &m_vPosition, 0.66f);
    auto* pSpray = dynamic_cast<CParticlesNodeFx*>(m_pSprayEmitter);
    if (!pSpray)
        return;
    const KRideSpray& rSpray = RideSprays[a_iSide == 2 ? 1 : 0];
    // The spray follows the hull node's world matrix when there is one, then the boat's own node,
    // then the last model matrix.
    CSGLeaf* pFrameNode = m_pHullNode ? static_cast<CSGLeaf*>(m_pHullNode) : m_pNode;
    const GfxMatrix* pWorld = pFrameNode ? pFrameNode->GetWorldMatrix() : nullptr;
    const GfxMatrix& M = pWorld ? *pWorld : m_oModelMatrix;
    const auto ToWorld = [&](const KV3d& p, bool a_bPoint) {
        GfxVector3 v{p.x * M.m_vRight.x + p.y * M.m_vUp.x + p.z * M.m_vAt.x,
                     p.x * M.m_vRight.y + p.y * M.m_vUp.y + p.z * M.m_vAt.y,
                     p.x * M.m_vRight.z + p.y * M.m_vUp.z + p.z * M.m_vAt.z};
        // Only points take the translation; directions are just rotated.
        if (a_bPoint)
            v = {v.x + M.m_vPos.x, v.y + M.m_vPos.y, v.z + M.m_vPos.z};
        return v;
    };
    for (int iRep = 0; iRep < rSpray.m_iRepetitions; ++iRep)
    {
        KV3d vFirst{};
        for (int i = 0; i < 3; ++i)
        {
            KV3d p = rSpray.m_avPoints[i];
            p.x += RideSymmetric() * rSpray.m_fJitter;
            p.y += RideSymmetric() * rSpray.m_fJitter;
            p.z += RideSymmetric() * rSpray.m_fJitter;
            KV3d d = rSpray.m_avDirections[i];
            d.x += RideSymmetric() * 0.1f;
            d.y += RideSymmetric() * 0.1f;
            d.z += RideSymmetric() * 0.1f;
            // The size (10 +- 5) is drawn in its place in the order; the
            // emitter takes its own particle size.
            (void)(10.0f + RideSymmetric() * 5.0f);
            // The first point is kept with its jitter, so the extra upward burst after the loop
            // leaves from the same spot. Each repetition thus emits four times: 24 emissions for
            // side 1 and 32 for side 2.
            if (i == 0)
                vFirst = p;
            const GfxVector3 vDirection = ToWorld(d, false);
            pSpray->EmitAt(ToWorld(p, true), &vDirection);
        }
        const GfxVector3 vUp = ToWorld({0.0f, 1.0f, 0.0f}, false);
        pSpray->EmitAt(ToWorld(vFirst, true), &vUp);
    }
}

void CKHkBoat::WreckDrift()
{
    const float dt = m_fDeltaTime;
    // The times before and after the step are both kept so that the events below fire on the frame
    // that crosses them, whatever the frame length. The wreck time must be 0 when the wreck
    // begins, as nothing here resets it.
    const float t0 = m_fWreckTime;
    const float t1 = t0 + dt;
    m_fWreckTime = t1;
    m_fPathDistance += m_fSpeed * dt;
    if (m_u32RideFlags & FlagAirborne)
        m_vVelocity.y -= RideAirGravity * dt;
    if (m_pPath && GetPathKind() != 0)
    {
        KV3d vPoint = m_vPosition;
        if (m_fPathDistance > GetPathLength())
        {
            m_fPathDistance = 0.0f;
            m_pPath->SetDistance(vPoint, 0.0f, &m_vPathTangent);
            m_vSwayPoint = m_vPosition;
            PlaceMarkers(0.0f);
        }
        else
            m_pPath->MoveTo(vPoint, m_fPathDistance, &m_vPathTangent);
        m_vPosition.x = vPoint.x;
        m_vPosition.z = vPoint.z;
    }
    m_vPosition.y += m_vVelocity.y * dt;
    HullSway();
    ComputeAngles();
    // True once per quarter second: going from 0.24 to 0.26 moves the floor from 0 to 1 and
    // restarts the splash.
    if (std::floor(t1 / 0.25f) > std::floor(t0 / 0.25f))
        RideRestartFx(m_pSplashFx);
    if (t0 < 3.2f && t1 >= 3.2f)
    {
        // The timer is pushed past the cooldown so that this last crash is not refused. It is a
        // full crash on a random side, health loss included.
        m_fCrashTimer = m_fCrashCooldown + 0.1f;
        Crash((oRand() & 1) ? 2 : 1);
    }
    // Sent again on each further frame that the boat stays wrecked.
    if (t1 > 4.0f)
        if (IKGameManager* pManager = KMecaGameManager())
            pManager->OnMessage(0x5301, nullptr);
}

void CKHkBoat::EndRide()
{
    // Ride calls this on every frame an idle boat stands still; the flag makes the landing, the
    // messages and the end event happen once.
    if (m_u32RideFlags & FlagRideEnded)
        return;
    m_u32RideFlags |= FlagRideEnded;
    KSendHeroesToMarker(0x0C09, (m_u32RideFlags & FlagSecondExit) ? m_pExitMarkerB : m_pExitMarkerA);
    RideTellHeroes(0x490E, nullptr);
    // The message takes the address of this byte, so the value must stay valid for the length of
    // the call.
    std::uint8_t u8OnBoat = 0;
    RideTellHeroes(0x0B03, &u8OnBoat);
    // The null ends what HeroContact announces with the boat itself as the parameter.
    RideTellHeroes(0x4901, nullptr);
    KSetEventFlag(m_u16EndEvent);
}

void CKHkBoat::Animations()
{
    const std::uint32_t uFlags = m_u32RideFlags;
    const bool bNegative = (uFlags & FlagSteerNegative) != 0;
    const bool bPositive = (uFlags & FlagSteerPositive) != 0;
    if (auto* pHullAnims = dynamic_cast<CAnimationDictionary*>(m_pHullAnims); m_pHullNode && pHullAnims)
    {
        std::uint8_t u8Anim;
        // With a pilot, steering to the negative side plays 0 to 2 by gear, and anything else 3 to
        // 5: second gear, stored as 1, gives 1 or 4. Without one, 3 is idle and 4 is moving.
        if (m_bPiloted == 1)
        {
            const std::uint8_t g = std::uint8_t(std::min<std::uint32_t>(GetGear(), 2));
            u8Anim = bNegative ? g : std::uint8_t(g + 3);
        }
        else
            u8Anim = GetDriveMode() != DriveIdle ? 4 : 3;
        // Only a change starts a blend, as starting it every frame would hold the animation at its
        // beginning. The initial 255 matches no choice made here, so the first frame sets one; an
        // index beyond the table leaves the current animation running.
        if (u8Anim != m_u8HullAnim && u8Anim < pHullAnims->GetCount())
        {
            m_u8HullAnim = u8Anim;
            m_pHullNode->SetAnimationBlended(pHullAnims->GetPair(u8Anim), 1, 0.0f, 0.3f);
        }
        m_pHullNode->m_fAnimationTime += m_fDeltaTime;
    }
    if (auto* pCrewAnims = dynamic_cast<CAnimationDictionary*>(m_pCrewAnims); m_pCrewNode && pCrewAnims)
    {
        // Animation 0 is for negative steering, 1 for positive and 2 for straight ahead; -1 means
        // the right one is already playing.
        int iAnim = -1;
        if (bNegative && m_u8CrewAnim != 0)
            iAnim = 0;
        else if (!bNegative && bPositive && m_u8CrewAnim != 1)
            iAnim = 1;
        else if (!bNegative && !bPositive && m_u8CrewAnim != 2)
            iAnim = 2;
        if (iAnim >= 0 && iAnim < pCrewAnims->GetCount())
        {
            m_u8CrewAnim = std::uint8_t(iAnim);
            m_pCrewNode->SetAnimationBlended(pCrewAnims->GetPair(iAnim), 1, 0.0f, 0.3f);
        }
    }
    if (m_pCrewNode)
        m_pCrewNode->m_fAnimationTime += m_fDeltaTime;
    // The lean the heroes are told.
    const float s = m_fSteerInput;
    const std::uint32_t uLean = (uFlags & LeanMask) >> LeanShift;
    std::uint32_t uNew = uLean;
    // A lean starts above 50 and ends below 50, so an input of exactly 50 changes nothing. A stick
    // thrown from one side to the other goes straight from 1 to 2 without passing through 0.
    if (uLean == 0)
    {
        if (std::fabs(s) > 50.0f)
            uNew = s < 0.0f ? 2 : 1;
    }
    else if (std::fabs(s) < 50.0f)
        uNew = 0;
    else if (uLean == 1 && s < 0.0f)
        uNew = 2;
    else if (uLean == 2 && s > 0.0f)
        uNew = 1;
    if (uNew != uLean)
    {
        m_u32RideFlags = (m_u32RideFlags & ~LeanMask) | (uNew << LeanShift);
        // The heroes hear only of changes, and the lean travels in the pointer value itself, so
        // the receiver must not dereference it.
        RideTellHeroes(0x490B, reinterpret_cast<void*>(std::uintptr_t(uNew)));
    }
}

void CKHkBoat::PlaceMarkerPair(std::uint32_t a_uPair, float a_fDistance)
{
    // The curve is asked directly, so looking ahead does not go through the flagged path that the
    // boat itself is riding.
    IKPath* pCurve = m_pPath ? m_pPath->m_pPath : nullptr;
    // Pair 31 uses nodes 62 and 63, the last two; higher pairs are refused.
    if (!pCurve || a_uPair * 2 + 1 >= std::uint32_t(MaxMarkerNodes))
        return;
    KV3d P{}, T{};
    pCurve->GetPoint(P, a_fDistance, &T);
    const KV3d S = RideSide(T);
    const float fLength = std::sqrt(GfxDot3(T, T));
    const float c = fLength > 0.0f ? T.z / fLength : 1.0f;
    // Rounding can take the ratio just outside -1 to 1, where acos has no result, so the ends are
    // handled apart.
    float a = c < -1.0f ? 3.1415927f : (c > 1.0f ? 0.0f : std::acos(c));
    if (T.x > 0.0f)
        a = RideTwoPi - a;
    GfxMatrix oFrame = {};
    oFrame.m_vRight = {std::cos(a), 0.0f, -std::sin(a)};
    oFrame.m_vUp = {0.0f, 1.0f, 0.0f};
    oFrame.m_vAt = {std::sin(a), 0.0f, std::cos(a)};
    // The markers stand 3 units beyond the hard edge of the corridor, so a boat inside its limits
    // does not reach them.
    const float fReach = m_fMaxLateralOffset + 3.0f;
    for (int iSide = 0; iSide < 2; ++iSide)
    {
        CSGLeaf* pNode = m_apMarkerNodes[a_uPair * 2 + std::uint32_t(iSide)];
        if (!pNode)
            continue;
        const KV3d vAt = RideAdd(P, RideScale(S, iSide == 0 ? fReach : -fReach));
        oFrame.m_vPos = {vAt.x, m_fWaterHeight, vAt.z};
        SetNodeMatrix(pNode, oFrame);
    }
}

void CKHkBoat::PlaceMarkers(float a_fDistance)
{
    // Markers are used in pairs, one for each side, and an odd last one is left out. With 20
    // markers and a span of 100 there are 10 pairs, 10 apart.
    const std::uint32_t n = m_u32MarkerCount / 2;
    if (GetPathKind() == 0 || n == 0)
        return;
    m_fMarkerSpacing = m_fMarkerSpan / float(n);
    // When the whole row would not fit before the end of the path, the markers stay where they
    // are.
    if (!(GetPathLength() > a_fDistance + float(n) * m_fMarkerSpacing))
        return;
    for (std::uint32_t i = 0; i < n; ++i)
        PlaceMarkerPair(i, a_fDistance + float(i) * m_fMarkerSpacing);
    m_fNextMarkerDistance = m_fMarkerSpacing;
    m_u32NextMarkerPair = 0;
}

void CKHkBoat::AdvanceMarkers()
{
    const std::uint32_t n = m_u32MarkerCount / 2;
    if (GetPathKind() == 0 || n == 0)
        return;
    const float fAhead = float(n) * m_fMarkerSpacing;
    // A pair is moved only once the boat is more than three spacings past the stored distance, so
    // it does not vanish beside the boat. With a spacing of 10 and a stored distance of 10, that
    // is beyond 40. Near the end of the path nothing moves.
    if (!(GetPathLength() > m_fPathDistance + fAhead) || !(m_fPathDistance > 3.0f * m_fMarkerSpacing + m_fNextMarkerDistance))
        return;
    PlaceMarkerPair(m_u32NextMarkerPair, m_fNextMarkerDistance + fAhead);
    m_fNextMarkerDistance += m_fMarkerSpacing;
    // The pairs form a ring: the index always names the next one to be carried from behind the
    // boat to the front.
    if (++m_u32NextMarkerPair >= n)
        m_u32NextMarkerPair = 0;
}

void CKHkBoat::UpdateWakes()
{
    // A boat outside the current sector gives its wakes back to the shared pool and takes them
    // again when the sector matches.
    if (KWaterNodeSector(m_pNode) != KWaterCurrentSector())
    {
        ReturnWakes();
        return;
    }
    const ICollisionMesh* pGround = m_oProbeResult.m_pMesh;
    // Kind 4 is tested first because the stored mesh may be left over from an earlier probe. Over
    // solid ground the borrowed wakes are kept but not updated.
    if (m_iProbeKind == 4 || !pGround || !(pGround->m_uGroundFlags & 0x2))
        return;
    const std::uint32_t uMode = GetDriveMode();
    // Which wakes the mode keeps borrowed.
    bool abKeep[WakeCount] = {false, true, true, false};
    float fStrength = m_afWakeStrength[0];
    if (uMode == DriveSteered || uMode == DriveCruising)
    {
        abKeep[0] = abKeep[3] = true;
        fStrength = m_afWakeStrength[uMode];
    }
    else if (uMode == DriveWrecked)
    {
        abKeep[1] = m_fSpeed >= 0.8f;
        abKeep[2] = false;
        fStrength = m_afWakeStrength[3];
    }
    for (int i = 0; i < WakeCount; ++i)
    {
        if (!abKeep[i])
            CKHkWaterFx::ReturnWake(&m_apWakes[std::size_t(i)]);
        else if (!m_apWakes[std::size_t(i)] && m_pWakePool)
            m_pWakePool->BorrowWake(4.0f, &m_apWakes[std::size_t(i)], 3);
    }
    const GfxVector3 vForward = m_pNode ? m_pNode->GetAt() : GfxVector3{0.0f, 0.0f, 1.0f};
    const GfxMatrix* pToWorld = pGround->GetLocalToWorld();
    const KV3d vContact = pToWorld ? KTransformPoint(m_oProbeResult.m_vPoint, *pToWorld) : m_oProbeResult.m_vPoint;
    const float fSurface = RideSurfaceHeight(pGround);
    // Distances along the forward axis from the contact point: two wakes ahead of it and two
    // behind. The two behind get twice the strength.
    const float afAlong[WakeCount] = {1.5f, 0.5f, -0.5f, -1.5f};
    const std::uint8_t u8Kind = (m_u32RideFlags & FlagAirborne) ? 2 : 9;
    for (int i = 0; i < WakeCount && m_pWakePool; ++i)
        if (KSWaterWake* pWake = m_apWakes[std::size_t(i)])
        {
            const GfxVector3 vAt{vContact.x + vForward.x * afAlong[i], fSurface, vContact.z + vForward.z * afAlong[i]};
            m_pWakePool->UpdateWake(*pWake, vAt, vForward, GfxVector3{0.0f, 1.0f, 0.0f}, m_fSpeed,
                                    i >= 2 ? fStrength * 2.0f : fStrength, u8Kind);
        }
    // The wake effects run only for a boat that is moving and in the water.
    const bool bSprays = !(m_u32RideFlags & (FlagAirborne | FlagOutOfWater)) && m_fSpeed != 0.0f;
    for (INodeFx* pFx : {m_pWakeFxC, m_pWakeFxA, m_pWakeFxB})
        RideSwitchFx(pFx, bSprays);
}

void CKHkBoat::EngineSound()
{
    CSSoundObject* pEngine = m_pSounds ? m_pSounds->GetObject(0) : nullptr;
    CSSoundObject* pSecond = m_pSounds ? m_pSounds->GetObject(3) : nullptr;
    CKSoundManager* pManager = RideSoundManager();
    const std::uint32_t uMode = GetDriveMode();
    // The slowest and fastest steered speeds: first gear under full brake and top gear under full
    // throttle. The sound is scaled between them.
    const float lo = m_afGearSpeed[0] - m_aGearThrottle[0][0];
    const float hi = m_afGearSpeed[2] + m_aGearThrottle[2][2];
    const float fSpeed = std::fabs(m_fSpeed);
    if ((uMode == DriveSteered || uMode == DriveCruising) && fSpeed >= lo)
    {
        // With limits of 4 and 14, a speed of 9 gives 0.5, hence a pitch of 0.9 and a volume of
        // 0.55. Equal limits give 0 instead of a division by zero.
        const float a = hi != lo ? (fSpeed - lo) / (hi - lo) : 0.0f;
        const float fPitch = a * 0.8f + 0.5f;
        const float fVolume = std::min(1.0f, a * 0.9f + 0.1f);
        const bool bAirborne = (m_u32RideFlags & FlagAirborne) != 0;
        for (CSSoundObject* pSound : {pEngine, pSecond})
        {
            if (!pSound)
                continue;
            // The gain and the pitch follow every frame; a loop that does
            // not play starts at the pitch.
            pSound->m_fGain = fVolume;
            if (!pManager)
                continue;
            // In the air the engine alone sounds a fifth higher in pitch value, as if running free
            // of the water.
            const float fOwnPitch = pSound == pEngine && bAirborne ? fPitch * 1.2f : fPitch;
            const bool bPlaying = pSound->IsPlaying();
            pManager->SetPitch(pSound, fOwnPitch);
            if (!bPlaying)
                pManager->PlaySound(pSound, true, 0.0f, false, fOwnPitch);
        }
    }
    else if (pEngine && pEngine->IsPlaying() && pManager)
    {
        pManager->StopSound(pEngine);
        // The pitch goes back to 1 so that the stopped sound does not keep the last engine speed.
        pManager->SetPitch(pEngine, 1.0f);
    }
}
