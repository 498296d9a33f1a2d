/*
 * Lets a squad enemy ride a rocket: a lit torch in the heroes' hands or marked ground sets the
 * ride's phase, and from then on ChooseState answers the ride state unless the soldier is
 * defeated. RocketCheck runs before the base's step and handles lighting and lost targets, while
 * OnRideState moves the phase from launching to flying to over. Fly steers at the component's
 * fixed target or at the farthest squad member, and contacts of the rocket volume count hits and
 * pick the next target. With no target left, RiseStep climbs until the soldier goes out of play.
 * The phase is the shared switch: Translate, SyncNode and ApplyAnimRequest read it too.
 */
#include "Legacy/Gameplay/Enemies/CKHkRocketRoman.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Enemies/CKRocketRomanCpnt.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/Framework/IKBaseGroup.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Mechanisms/CKHkTorch.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KPairTests.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <cmath>

namespace
{
const CKTClassRegistration<CKHkRocketRoman> s_oRocketRoman(2, 164);

constexpr float RocketPi = 3.14159265f;
constexpr float RocketTwoPi = 6.28318531f;

// Null when there are no yellow pages, so the caller has to test the answer.
const CKSrvCollision* RocketCollision()
{
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    return pPages ? KCastRef<CKSrvCollision>(pPages->GetCollisionService()) : nullptr;
}

// A unit direction turned towards a unit target by at most a_fAngle radians
// (taking the target when nearer). Opposite directions turn about
// a_rFallback (its part across the direction); none left takes the target.
KV3d RotateTowards(const KV3d& a_rFrom, const KV3d& a_rTo, float a_fAngle, const KV3d& a_rFallback)
{
    // Rounding can push the product of two unit vectors just past 1, where acos gives NaN and the
    // test below would fail; hence the clamp.
    const float c = std::fmax(-1.0f, std::fmin(1.0f, a_rFrom.x * a_rTo.x + a_rFrom.y * a_rTo.y + a_rFrom.z * a_rTo.z));
    if (std::acos(c) <= a_fAngle)
        return a_rTo;
    KV3d vAxis = KMecaCross(a_rFrom, a_rTo);
    if (V3dNormalize(vAxis) <= 1e-6f)
    {
        // Removes the fallback's part along a_rFrom, so that the axis stands square to it as the
        // rotation below needs. A fallback that lies along a_rFrom leaves nothing, and the target
        // is taken in one step.
        const float d = a_rFallback.x * a_rFrom.x + a_rFallback.y * a_rFrom.y + a_rFallback.z * a_rFrom.z;
        vAxis = {a_rFallback.x - d * a_rFrom.x, a_rFallback.y - d * a_rFrom.y, a_rFallback.z - d * a_rFrom.z};
        if (V3dNormalize(vAxis) <= 1e-6f)
            return a_rTo;
    }
    // With the axis square to a_rFrom, the turn stays in the plane of a_rFrom and vSide. From +x
    // towards +z, vSide is +z, and an angle of 0.1 gives about (0.995, 0, 0.0998).
    const KV3d vSide = KMecaCross(vAxis, a_rFrom);
    const float fCos = std::cos(a_fAngle), fSin = std::sin(a_fAngle);
    KV3d v = {a_rFrom.x * fCos + vSide.x * fSin, a_rFrom.y * fCos + vSide.y * fSin, a_rFrom.z * fCos + vSide.z * fSin};
    V3dNormalize(v);
    return v;
}

// A unit direction moved towards a unit target by at most a_fStep along the
// chord between them (taking the target when nearer), then normalised; the
// exact opposite, whose chord passes through nothing, turns about a_rFallback.
KV3d TurnTowards(const KV3d& a_rFrom, const KV3d& a_rTo, float a_fStep, const KV3d& a_rFallback)
{
    const KV3d d = {a_rTo.x - a_rFrom.x, a_rTo.y - a_rFrom.y, a_rTo.z - a_rFrom.z};
    // The squared chord between two unit vectors: 0 when they are equal, 2 at a right angle, 4
    // when opposite.
    const float e = d.x * d.x + d.y * d.y + d.z * d.z;
    if (e <= 0.0f)
        return a_rFrom;
    if (a_fStep * a_fStep > e)
        return a_rTo;
    // Close to a squared chord of 4 the step would run through the origin and leave no direction
    // to normalise, so a_fStep is used as an angle in radians instead.
    if (e > 4.0f - 1e-6f)
        return RotateTowards(a_rFrom, a_rTo, a_fStep, a_rFallback);
    // The step is a length on the chord, not an angle. From +x to +z a step of 0.1 gives (0.929,
    // 0, 0.071) before normalising, a turn of about 0.076 radians.
    const float k = a_fStep / std::sqrt(e);
    KV3d v = {a_rFrom.x + d.x * k, a_rFrom.y + d.y * k, a_rFrom.z + d.z * k};
    V3dNormalize(v);
    return v;
}

// The heading of a direction's horizontal part; a_fKept for a vertical one.
float HorizontalHeading(const KV3d& a_rV, float a_fKept)
{
    // A vertical direction has no heading; keeping the old one stops the yaw from jumping when the
    // rocket points straight up or down.
    if (a_rV.x == 0.0f && a_rV.z == 0.0f)
        return a_fKept;
    return HeadingOfDirection({a_rV.x, 0.0f, a_rV.z});
}
} // namespace

// ------------------------------------------------------------ record

int CKHkRocketRoman::Load(IKFile* a_pFile, int a_iKind)
{
    if (!CKHkBasicEnemy::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    KRecordFields oFields(a_pFile);
    // The length is tested before anything is read, and the fields are read in record order. The
    // first one that fails ends the chain and fails the load.
    return oFields.Holds(int(RocketRecordSize)) && oFields.KindRef(m_pRideAnims, CAnimationDictionary::ClassWord) &&
                   oFields.KindRef(m_pRocketFx, INodeFx::ClassWord) &&
                   oFields.KindRef(m_pRocketVolume, IKBoundingVolume::ClassWord) &&
                   oFields.KindRef(m_pRocketSounds, CKSoundDictionaryID::ClassWord)
               ? 1
               : 0;
}

// Null when the component is missing or of another kind; the callers test for it and skip the work
// that needs its values.
const CKRocketRomanCpnt* CKHkRocketRoman::GetRocketCpnt() const
{
    return dynamic_cast<const CKRocketRomanCpnt*>(m_pCpnt);
}

// ------------------------------------------------------------ life cycle

void CKHkRocketRoman::ResetRide()
{
    // Shared by Init and Restart, so a soldier brought back in mid-flight starts unlit, with no
    // target, no hits and the rocket volume off.
    SetPhase(PhaseUnlit);
    KMecaSwitchVolume(m_pRocketVolume, false);
    m_pRocketTarget = nullptr;
    m_u8RocketHits = 0;
    m_bAimAtCpntTarget = 0;
    m_u8FlightStep = NoRideAnim;
    m_u8RideAnimCurrent = NoRideAnim;
    m_uLastRidePhase = PhaseUnlit;
}

void CKHkRocketRoman::Init(int a_iArgument)
{
    CKHkBasicEnemy::Init(a_iArgument);
    ResetRide();
    // Set at Init alone; Restart does not touch the effect. The effect may be missing.
    if (m_pRocketFx)
        m_pRocketFx->m_uFlags |= TrailFxFlag;
}

void CKHkRocketRoman::Restart()
{
    CKHkBasicEnemy::Restart();
    ResetRide();
}

void CKHkRocketRoman::ReadBackNode()
{
    // Goes straight to the squad class, unlike the other overrides here, which call
    // CKHkBasicEnemy; the head and body pieces are therefore attached below.
    IKHkSquadSeizableEnemy::ReadBackNode();
    PlayAnim(m_pRideAnims, RideAnimLaunch, false, 0.0f);
    AttachPiece(m_pHeadPiece, m_oHeadAttach, m_fHeadScale);
    for (CSGLeaf* p : m_apBodyPiece)
        AttachPiece(p, m_oBodyAttach, m_fBodyScale);
}

void CKHkRocketRoman::ResetAttackerCount()
{
    // The count lives in the game layer and not in the soldier, so clearing it here clears it for
    // everyone who reads it there.
    KGetEnemyGameLayer().m_i32Attackers = 0;
}

// ------------------------------------------------------------ states

void CKHkRocketRoman::SetupStates()
{
    const KStateEntry oRide = StateEntry<CKHkRocketRoman, &CKHkRocketRoman::OnRideState>();
    BuildBasicStateTable(&oRide);
}

std::uint8_t CKHkRocketRoman::ChooseState()
{
    // The base is asked even during a ride, because its choice of defeat must win over the ride.
    const std::uint8_t uChoice = CKHkBasicEnemy::ChooseState();
    if (GetPhase() == PhaseUnlit || uChoice == StateDefeated)
        return uChoice;
    // A strike asks the hit state to be entered anew; the ride is not.
    if (GetState() == StateRide)
        m_uEnemyFlags &= ~FlagReenter;
    return StateRide;
}

void CKHkRocketRoman::UpdateStep()
{
    const std::uint8_t uState = GetState();
    // A defeated or seized soldier can neither be lit nor change target. For the others the check
    // comes first, so a rocket lit in this frame is already in its new phase when the base's step
    // runs.
    if (uState != StateDefeated && uState != StateSeized)
        RocketCheck();
    CKHkBasicEnemy::UpdateStep();
}

// ------------------------------------------------------------ ignition and targets

void CKHkRocketRoman::RocketCheck()
{
    const CKRocketRomanCpnt* pCpnt = GetRocketCpnt();
    if (GetPhase() == PhaseUnlit)
    {
        // Lighting needs the component, a torch held by the heroes with a level above zero, and
        // the hero within the ignition distance.
        const CKHkTorch* pTorch = CKHkTorch::HeldByHeroes();
        if (!pCpnt || !pTorch || !(pTorch->m_u8Flags & CKHkTorch::LevelMask) ||
            !Within(m_v3Position, HeroPosition(), pCpnt->m_fIgnitionDistance))
            return;
        // With this flag the launch animation is skipped and the rocket flies at once; the ride's
        // entry clears the flag.
        if (m_uEnemyFlags & FlagLaunchAtOnce)
        {
            SetPhase(PhaseFlying);
            PlayLaunchCue();
        }
        else
        {
            SetPhase(PhaseLaunching);
            PlayIgniteCue();
        }
        return;
    }
    // The fixed target is reached by distance, not by contact. It counts as a hit like any other,
    // and the flight then passes to the squad.
    if (m_bAimAtCpntTarget && pCpnt && pCpnt->m_pFixedTarget &&
        Within(m_v3Position, KMecaNodePosition(pCpnt->m_pFixedTarget->m_pNode), ReachDistance))
    {
        // Held at 255: a wrap to 0 would put the count below the hop limit again and prolong the
        // flight.
        if (m_u8RocketHits < 255)
            ++m_u8RocketHits;
        m_bAimAtCpntTarget = 0;
        m_pRocketTarget = FarthestMember();
        PlayTargetCue();
    }
    // A target lost in flight is replaced. When nobody is left the pointer becomes null, and the
    // ride's next flying step ends the flight.
    if (m_pRocketTarget && (m_pRocketTarget->m_uEnemyFlags & FlagLost))
        m_pRocketTarget = FarthestMember();
}

// Picks the member at the greatest distance, leaving out this soldier, the present target, lost
// members and variant 5. As the present target is left out, a squad with a single other member
// gives null after that one is hit. Equal distances keep the earlier one in the list.
IKHkEnemy* CKHkRocketRoman::FarthestMember()
{
    if (!m_pGroup)
        return nullptr;
    IKHkEnemy* pBest = nullptr;
    // Starts below zero so that a member standing on the very same spot, at distance 0, can still
    // be chosen.
    float fBest = -1.0f;
    // Bounds the walk, so a list linked back on itself cannot hang the frame.
    std::uint32_t uGuard = 0;
    for (IKHook* p = m_pGroup->GetFirstHook(); p && uGuard < KMaxFrameworkList; p = p->m_pNextHook, ++uGuard)
    {
        auto* pMember = dynamic_cast<IKHkEnemy*>(p);
        if (!pMember || pMember == this || pMember == m_pRocketTarget || (pMember->m_uEnemyFlags & FlagLost) ||
            pMember->m_u8Variant == 5)
            continue;
        const KV3d d = {pMember->m_v3Position.x - m_v3Position.x, pMember->m_v3Position.y - m_v3Position.y,
                        pMember->m_v3Position.z - m_v3Position.z};
        const float f = d.x * d.x + d.y * d.y + d.z * d.z;
        if (f > fBest)
        {
            fBest = f;
            pBest = pMember;
        }
    }
    return pBest;
}

// ------------------------------------------------------------ the ride

int CKHkRocketRoman::OnRideState(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    const CKRocketRomanCpnt* pCpnt = GetRocketCpnt();
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        // The component's fixed target goes first; the farthest member is looked for only without
        // one.
        if (pCpnt && pCpnt->m_pFixedTarget)
            m_bAimAtCpntTarget = 1;
        else
            m_pRocketTarget = FarthestMember();
        // Everything is switched off first, then the first and last shapes are switched back on;
        // the other way round they would be lost again. The last one stays on only until the
        // flight begins.
        DisableCollision();
        if (m_apCollision[0])
        {
            KMecaSwitchVolume(m_apCollision[0], true);
            m_apCollision[0]->m_uVolumeFlags |= IKBoundingVolume::FlagActive;
        }
        KMecaSwitchVolume(m_apCollision[ShapeCount - 1], true);
        m_uEnemyFlags &= ~FlagLaunchAtOnce;
        // The climb limit in RiseStep is measured from the height of the squad place, not from
        // where the soldier stands when lit.
        m_fRocketBaseHeight = m_oSquadSlot.m_v3Place.y;
        // Makes the first flying step run its one-time part, also when the state is entered with
        // the phase already at flying.
        m_uLastRidePhase = PhaseUnlit;
        return StateRide;
    }
    if (a_iPhase == CKStateTable::PhaseLeave)
    {
        m_pRocketTarget = nullptr;
        KMecaSwitchVolume(m_pRocketVolume, false);
        SetVelocity({});
        return StateRide;
    }
    // Read once, so a phase set below is acted on in the next step. If launching ends now, the
    // last phase is stored as launching, and the next step sees flying for the first time and
    // swaps the volumes.
    const std::uint32_t uPhase = GetPhase();
    // The hop animation plays out before the flight animation comes back.
    if (RideAnimEnds(RideAnimHop))
        m_u8FlightStep = RideAnimFlight;
    switch (uPhase)
    {
    case PhaseLaunching:
        m_u8FlightStep = RideAnimLaunch;
        if (RideAnimEnds(RideAnimLaunch))
        {
            SetPhase(PhaseFlying);
            PlayLaunchCue();
        }
        break;
    case PhaseFlying:
        if (m_uLastRidePhase != PhaseFlying)
        {
            KMecaSwitchVolume(m_apCollision[ShapeCount - 1], false);
            KMecaSwitchVolume(m_pRocketVolume, true);
            PlayFlightCue();
        }
        // A hop in progress is left to play out; otherwise the flight animation is asked for.
        if (m_u8FlightStep != RideAnimHop)
            m_u8FlightStep = RideAnimFlight;
        if (m_pRocketTarget || (m_bAimAtCpntTarget && pCpnt && pCpnt->m_pFixedTarget))
            Fly();
        else
            SetPhase(PhaseOver);
        break;
    case PhaseOver:
        RiseStep();
        break;
    default:
        break;
    }
    m_uLastRidePhase = uPhase;
    return StateRide;
}

KV3d CKHkRocketRoman::FlightDirection() const
{
    KV3d v = GetVelocity();
    // At rest, as on the first flying step, there is no velocity to take a direction from, and the
    // flight starts level along the yaw.
    if (V3dNormalize(v) > 0.0f)
        return v;
    return KDirectionOfHeading(m_fYaw);
}

void CKHkRocketRoman::Fly()
{
    const CKRocketRomanCpnt* pCpnt = GetRocketCpnt();
    if (!pCpnt)
        return;
    // With neither target the soldier's own position is taken: the difference is then zero, the
    // steering is skipped and the flight goes straight on.
    const KV3d vAt = m_bAimAtCpntTarget && pCpnt->m_pFixedTarget ? KMecaNodePosition(pCpnt->m_pFixedTarget->m_pNode)
                     : m_pRocketTarget                          ? m_pRocketTarget->m_v3Position
                                                                : m_v3Position;
    KV3d vTo = {vAt.x - m_v3Position.x, vAt.y - m_v3Position.y, vAt.z - m_v3Position.z};
    KV3d vForward = FlightDirection();
    const float fDt = FrameDelta();
    if (V3dNormalize(vTo) > 0.0f)
    {
        // Brings the heading difference into 0 to pi. Headings of 3.0 and -3.0 differ by 6.0,
        // which becomes about 0.28, the short way round.
        float fDiff = std::fabs(HorizontalHeading(vTo, m_fYaw) - m_fYaw);
        fDiff = std::fmod(fDiff, RocketTwoPi);
        if (fDiff > RocketPi)
            fDiff = RocketTwoPi - fDiff;
        // Between a tenth of the turn rate for a target dead ahead and the full rate for one
        // behind; a quarter turn gives 0.55 of it. Height plays no part, so a target straight
        // above is turned to at the lowest rate.
        const float fTurn = (fDiff / RocketPi * 0.9f + 0.1f) * pCpnt->m_fRocketTurnRate;
        vForward = RotateTowards(vForward, vTo, fTurn * fDt, {0.0f, 1.0f, 0.0f});
    }
    m_fYaw = HorizontalHeading(vForward, m_fYaw);
    const float fSpeed = pCpnt->m_fRocketSpeed;
    SetVelocity({vForward.x * fSpeed, vForward.y * fSpeed, vForward.z * fSpeed});
    // The ride has to move the position itself, since Translate does nothing once the rocket is
    // lit.
    m_v3Position = {m_v3Position.x + vForward.x * fSpeed * fDt, m_v3Position.y + vForward.y * fSpeed * fDt,
                    m_v3Position.z + vForward.z * fSpeed * fDt};
}

void CKHkRocketRoman::RiseStep()
{
    const CKRocketRomanCpnt* pCpnt = GetRocketCpnt();
    if (!pCpnt)
        return;
    const float fDt = FrameDelta();
    const KV3d vUp = {0.0f, 1.0f, 0.0f};
    GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode);
    // The climb tilts the node's whole frame, which a yaw cannot hold, so the forward axis is read
    // from the matrix; without a matrix the flight direction stands in.
    KV3d vAxis = pMatrix ? KV3d{pMatrix->m_vAt.x, pMatrix->m_vAt.y, pMatrix->m_vAt.z} : FlightDirection();
    if (V3dNormalize(vAxis) <= 0.0f)
        vAxis = vUp;
    const KV3d vRightAxis = pMatrix ? KV3d{pMatrix->m_vRight.x, pMatrix->m_vRight.y, pMatrix->m_vRight.z}
                                    : KV3d{1.0f, 0.0f, 0.0f};
    // Turns upwards at a quarter of the rate. A rocket pointing straight down pitches about its
    // right axis.
    vAxis = TurnTowards(vAxis, vUp, pCpnt->m_fRocketTurnRate * 0.25f * fDt, vRightAxis);
    if (pMatrix)
    {
        // The frame is rebuilt from the new forward axis and its right axis,
        // unless the two have become nearly parallel.
        KV3d vNewUp = KMecaCross(vAxis, vRightAxis);
        if (V3dNormalize(vNewUp) > 1e-4f)
        {
            // Recomputed from the other two, so that all three axes are square to each other even
            // though the old right axis was not square to the new forward one.
            KV3d vNewRight = KMecaCross(vNewUp, vAxis);
            V3dNormalize(vNewRight);
            pMatrix->m_vRight = {vNewRight.x, vNewRight.y, vNewRight.z};
            pMatrix->m_vUp = {vNewUp.x, vNewUp.y, vNewUp.z};
            pMatrix->m_vAt = {vAxis.x, vAxis.y, vAxis.z};
            // The type bits must match the axes just written, which are unit length and square to
            // each other; the other flag bits are kept.
            pMatrix->m_uFlags = (pMatrix->m_uFlags & ~GfxMatrixTypeMask) | GfxMatrixOrthonormal;
        }
        else
            vAxis = {pMatrix->m_vAt.x, pMatrix->m_vAt.y, pMatrix->m_vAt.z};
    }
    const float fSpeed = pCpnt->m_fRocketSpeed;
    SetVelocity({vAxis.x * fSpeed, vAxis.y * fSpeed, vAxis.z * fSpeed});
    m_v3Position = {m_v3Position.x + vAxis.x * fSpeed * fDt, m_v3Position.y + vAxis.y * fSpeed * fDt,
                    m_v3Position.z + vAxis.z * fSpeed * fDt};
    if (pMatrix)
    {
        // SyncNode is idle in this phase, so the position is written to the node here and the node
        // is told of the change.
        pMatrix->m_vPos = {m_v3Position.x, m_v3Position.y, m_v3Position.z};
        KMecaNodeChanged(m_pNode);
    }
    // Both ends of the climb may hold on the same frame, and it goes on
    // until the soldier is taken out of play: it is beaten once.
    const bool bNoGround = ProbeGround() == CSGroundContact::NoGround;
    const bool bTooHigh = m_v3Position.y > m_fRocketBaseHeight + ClimbLimit;
    if ((bNoGround || bTooHigh) && !(m_uEnemyFlags & FlagOutOfPlay))
        SetOutOfPlay(true);
}

// ------------------------------------------------------------ motion and display

void CKHkRocketRoman::GroundStep()
{
    // Marked ground sends the soldier straight into flight, without the launching phase, its
    // animation or the launch cue, and the base's ground step is left out for that frame.
    if (ProbeGround() <= CSGroundContact::FarBelow && m_oGround.m_pMesh &&
        (m_oGround.m_pMesh->m_uGroundFlags & GroundLaunchMark))
    {
        SetPhase(PhaseFlying);
        return;
    }
    CKHkBasicEnemy::GroundStep();
}

void CKHkRocketRoman::Translate(float a_fDx, float a_fDy, float a_fDz)
{
    // From lighting onwards the base's displacement is ignored; Fly and RiseStep add their own.
    if (GetPhase() != PhaseUnlit)
        return;
    CKHkBasicEnemy::Translate(a_fDx, a_fDy, a_fDz);
}

void CKHkRocketRoman::SyncNode()
{
    // RiseStep writes the matrix itself in this phase, and its tilted frame must not be replaced
    // from position and yaw.
    if (GetPhase() == PhaseOver)
        return;
    CKHkBasicEnemy::SyncNode();
}

void CKHkRocketRoman::ApplyAnimRequest()
{
    // Without a ride animation the base's request is played. Forgetting the current index makes
    // the next ride animation start from its beginning, even if it is the same one.
    if (m_u8FlightStep == NoRideAnim)
    {
        m_u8RideAnimCurrent = NoRideAnim;
        CKHkBasicEnemy::ApplyAnimRequest();
    }
    else if (m_u8FlightStep == m_u8RideAnimCurrent)
    {
        // An unchanged index only moves the time on; playing it again would restart it at 0 in
        // every frame.
        if (CAnimatedNode* pNode = AnimatedNode())
            pNode->m_fAnimationTime += FrameDelta();
    }
    else
    {
        PlayAnim(m_pRideAnims, m_u8FlightStep, false, 0.0f);
        m_u8RideAnimCurrent = m_u8FlightStep;
        // The soldier's animation starts anew once the ride's ends.
        m_u8AnimCurrent = 255;
    }
    // The trail is fed on each call while the rocket is lit, in whichever branch the animation
    // went, and only if the effect is a particle one.
    if (GetPhase() != PhaseUnlit)
        if (auto* pTrail = dynamic_cast<CParticlesNodeFx*>(m_pRocketFx))
            pTrail->EmitAt({m_v3Position.x, m_v3Position.y, m_v3Position.z}, nullptr);
}

void CKHkRocketRoman::PlaceCollision()
{
    CKHkBasicEnemy::PlaceCollision();
    const CKRocketRomanCpnt* pCpnt = GetRocketCpnt();
    if (!pCpnt || !m_pRocketVolume || !m_pNode)
        return;
    const float a = pCpnt->m_fRocketExtentA, b = pCpnt->m_fRocketExtentB;
    // The radius of the sphere that encloses a cylinder of radius a and half height b: 3 and 4
    // give 5.
    m_pRocketVolume->m_fRadius = std::sqrt(a * a + b * b);
    if (auto* pCylinder = dynamic_cast<CKAACylinder*>(m_pRocketVolume))
    {
        pCylinder->m_fCylinderRadius = a;
        pCylinder->m_fHalfHeight = b;
    }
    CSAttachPoint oPoint;
    oPoint.m_pNode = m_pNode;
    const CAnimatedNode* pAnimated = AnimatedNode();
    // A bone number beyond the skeleton, or a node without animation, falls back to the node
    // itself.
    oPoint.m_u8Bone = pAnimated && pCpnt->m_u8RocketBone < pAnimated->GetBoneCount() ? pCpnt->m_u8RocketBone
                                                                                     : CSAttachPoint::NodeItself;
    oPoint.m_v3Offset = pCpnt->m_v3RocketOffset;
    oPoint.Attach(m_pRocketVolume);
}

void CKHkRocketRoman::PlayRocketSound(std::uint32_t a_uIndex)
{
    if (!m_pRocketSounds || a_uIndex >= m_pRocketSounds->GetCount())
        return;
    KMecaPlaySound(m_pRocketSounds, a_uIndex, nullptr, 1.0f);
}

// ------------------------------------------------------------ impacts

int CKHkRocketRoman::OnMessage(int a_iMessage, void* a_pParameter)
{
    // The base hears each message first and its answer is returned unchanged; the rocket only
    // listens in on pair contacts.
    const int iAnswer = CKHkBasicEnemy::OnMessage(a_iMessage, a_pParameter);
    if ((a_iMessage & 0xFFFF) == MessagePairContacts)
        OnRocketContacts(a_pParameter);
    return iAnswer;
}

void CKHkRocketRoman::OnRocketContacts(void* a_pContacts)
{
    const CKSrvCollision* pCollision = RocketCollision();
    const CKRocketRomanCpnt* pCpnt = GetRocketCpnt();
    if (!pCollision || !m_pRocketVolume)
        return;
    std::uint32_t uCount = 0;
    for (auto* p = static_cast<CSPairContactLink*>(a_pContacts); p && uCount < KMaxFrameworkList;
         p = p->m_pNext, ++uCount)
    {
        const CSCollisionPair* pPair = p->m_pPair;
        // The target is tested again for each link, because a hit further down can clear it in the
        // middle of the list.
        if (!m_pRocketTarget || !pPair || !pPair->m_pFirst || !pPair->m_pSecond ||
            pPair->m_uContact >= CKSrvCollision::ContactCount)
            continue;
        constexpr std::uint32_t uNeeded = CSPairContact::HasDepth | CSPairContact::HasNormal;
        if ((pCollision->GetContact(pPair->m_uContact).m_uFlags & uNeeded) != uNeeded)
            continue;
        // The soldier's volume may be on either side of the pair, so the two are sorted out before
        // they are compared.
        const bool bFirstIsOurs = pPair->m_pFirst->m_pOwner == this;
        const IKBoundingVolume* pOurs = bFirstIsOurs ? pPair->m_pFirst : pPair->m_pSecond;
        const IKBoundingVolume* pOther = bFirstIsOurs ? pPair->m_pSecond : pPair->m_pFirst;
        // Only the rocket volume touching a kind 1 volume of the present target counts. Once a hit
        // has changed the target, further contacts with the old one in this list are passed over.
        if (pOurs != m_pRocketVolume || pOther->m_uKindCode != 1 || pOther->m_pOwner != m_pRocketTarget)
            continue;
        PlayTargetCue();
        if (m_u8RocketHits < 255)
            ++m_u8RocketHits;
        // With a limit of 3, hits one and two each start a hop and choose another member, and the
        // third clears the target, on which the ride ends the flight. Reaching the fixed target
        // has already used up one hit.
        if (pCpnt && m_u8RocketHits < pCpnt->m_u8HopLimit)
        {
            m_u8FlightStep = RideAnimHop;
            m_pRocketTarget = FarthestMember();
        }
        else
            m_pRocketTarget = nullptr;
    }
}
