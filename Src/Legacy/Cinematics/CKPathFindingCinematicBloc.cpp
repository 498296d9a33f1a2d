/*
 * Walks an actor to a marker along waypoints from the path-finding service, or just waits and then
 * places it there. Start records the actor's pose and asks for an agent slot; Update retries while
 * no slot is held, then lets Move turn, step and ground the actor until it arrives, after which
 * FinalTurn can align it with the marker. When no path can be had, Arrive puts the actor on the
 * marker directly. The mode byte mixes loaded options with runtime bits, and a held slot is given
 * back in End.
 */
#include "Legacy/Cinematics/CKPathFindingCinematicBloc.h"

#include "Legacy/Cinematics/CKCinematicSceneData.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/KNodeHelpers.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Marker/CKSrvMarker.h"
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"

#include <cmath>

namespace
{
const CKTClassRegistration<CKPathFindingCinematicBloc>
    s_oCKPathFindingCinematicBlocRegistration(8, CKPathFindingCinematicBloc::ClassId);

constexpr float TwoPi = 6.2831853f;
constexpr float Pi = 3.14159265f;
constexpr float DegreesPerRadian = 57.29578f;

CKSrvPathFinding* PathService()
{
    return KFindInPages<CKSrvPathFinding>(&CKYellowPages::GetPathFindingService);
}

// Brings a heading into the range from 0 up to, but not including, a full turn; TurnToward relies
// on that range. A heading of -1 becomes about 5.283, and a value that isn't finite becomes 0.
float WrapHeading(float a_fHeading)
{
    if (!std::isfinite(a_fHeading))
        return 0.0f;
    float f = std::fmod(a_fHeading, TwoPi);
    if (f < 0.0f)
        f += TwoPi;
    // A tiny negative such as -1e-9 rounds to exactly TwoPi after the addition, and is returned as
    // 0.
    return f < TwoPi ? f : 0.0f;
}

float MarkerHeading(const CSMarker& a_rMarker)
{
    const KV3d vDirection = a_rMarker.GetDirection();
    return CKPathFindingCinematicBloc::HeadingOf(vDirection.x, vDirection.z);
}

KV3d MarkerPosition(const CSMarker& a_rMarker)
{
    return KV3d{a_rMarker.m_afPosition[0], a_rMarker.m_afPosition[1], a_rMarker.m_afPosition[2]};
}

GfxVector3 PathNormalised(const GfxVector3& a_rV)
{
    const float fLength = std::sqrt(a_rV.x * a_rV.x + a_rV.y * a_rV.y + a_rV.z * a_rV.z);
    // A zero vector is returned unchanged, which avoids a division by zero.
    return fLength > 0.0f ? GfxVector3{a_rV.x / fLength, a_rV.y / fLength, a_rV.z / fLength} : a_rV;
}
} // namespace

// Heading 0 faces +x and grows towards -z: (1, -1) gives a quarter of Pi, (-1, 0) gives Pi and (1,
// 1) gives 1.75 Pi. The zero vector falls in the x = 0 case and gives half of Pi.
float CKPathFindingCinematicBloc::HeadingOf(float a_fX, float a_fZ)
{
    // atan(-z / x), a half turn more when x < 0; x = 0 points down -z or
    // up +z by the sign of z (a quarter or three quarters of a turn).
    if (a_fX == 0.0f)
        return a_fZ > 0.0f ? 1.5f * Pi : 0.5f * Pi;
    float fHeading = std::atan(-a_fZ / a_fX);
    if (a_fX < 0.0f)
        fHeading += Pi;
    return WrapHeading(fHeading);
}

// Turns by at most one step the shorter way round; both headings must already be wrapped. From
// 0.05 to 6.2 with a step of 0.1 the gap is 6.15, more than Pi, so it turns down to -0.05, wrapped
// to about 6.233. The next call is within a step and returns the target itself, which FinalTurn's
// exact comparison needs.
float CKPathFindingCinematicBloc::TurnToward(float a_fCurrent, float a_fTarget, float a_fStep)
{
    float fGap = a_fTarget - a_fCurrent;
    if (fGap < 0.0f)
        fGap += TwoPi;
    float fHeading = a_fCurrent;
    if (fGap <= Pi)
        fHeading = fGap < a_fStep ? a_fTarget : a_fCurrent + a_fStep;
    else
        fHeading = TwoPi - fGap < a_fStep ? a_fTarget : a_fCurrent - a_fStep;
    return WrapHeading(fHeading);
}

bool CKPathFindingCinematicBloc::ReadOwn(IKFile* a_pFile)
{
    std::int32_t iMarker = -1;
    if (!KReadValue(a_pFile, iMarker) || !KReadValue(a_pFile, m_fWalkSpeed) ||
        !KReadValue(a_pFile, m_u32Animation) || !KReadValue(a_pFile, m_fArrivalRadius) ||
        !KReadValue(a_pFile, m_fWaitTime) || !KReadValue(a_pFile, m_u8Mode) ||
        !KReadValue(a_pFile, m_fTurnSpeed))
        return false;
    // The marker is stored as an index and resolved last, so a failed read leaves the old pointer
    // in place.
    m_pMarker = KCinematicMarkerAt(iMarker);
    return true;
}

void CKPathFindingCinematicBloc::WriteOwn(IKFile* a_pFile) const
{
    const std::int32_t iMarker = KCinematicMarkerIndex(m_pMarker);
    a_pFile->WriteValues(&iMarker, 4, 1);
    a_pFile->WriteValues(&m_fWalkSpeed, 4, 1);
    a_pFile->WriteValues(&m_u32Animation, 4, 1);
    // Written as a pair, but in the same order in which ReadOwn takes them one by one: radius,
    // then wait time.
    const float afTimes[2] = {m_fArrivalRadius, m_fWaitTime};
    a_pFile->WriteValues(afTimes, 4, 2);
    a_pFile->WriteValues(&m_u8Mode, 1, 1);
    a_pFile->WriteValues(&m_fTurnSpeed, 4, 1);
}

void CKPathFindingCinematicBloc::OnLoaded()
{
    m_oGroundThresholds = CSGroundThresholds{0.5f, 1.2f, 0};
    m_oGround = CSGroundContact();
    m_vPosition = m_vStart = m_vWaypoint = m_vPreviousWaypoint = m_vVelocity = KV3d{0.0f, 0.0f, 0.0f};
    m_u32AgentKind = 1;
    m_u8Agent = NoAgent;
    // Runtime bits share this byte with the loaded options, so it is changed by single bits and
    // not overwritten.
    m_u8Mode |= ModeRequested;
    m_fPathTarget = m_fPathHeading = m_fPathTurnSpeed = 0.0f;
    // -1 marks a wait that hasn't begun; Update replaces it with the clock time.
    m_fWaitStart = -1.0f;
    m_u32Status = 0;
    m_u8Retries = 0;
}

CSGLeaf* CKPathFindingCinematicBloc::GetNode() const
{
    return m_pActor && m_pActor->m_pHook ? m_pActor->m_pHook->m_pNode : nullptr;
}

CAnimatedNode* CKPathFindingCinematicBloc::GetAnimatedNode() const
{
    return dynamic_cast<CAnimatedNode*>(GetNode());
}

void CKPathFindingCinematicBloc::Start()
{
    if (!StartActivation())
        return;
    m_oGround = CSGroundContact();
    CSGLeaf* pNode = GetNode();
    // A bloc without a marker has nowhere to go (nor to be put): it ends.
    if (!pNode || !m_pMarker)
    {
        End();
        return;
    }
    // A waiting bloc needs no path and no slot; its actor stays put until Update's wait is over.
    if (m_u8Mode & ModeWaitOnly)
        return;
    const GfxFrame* pFrame = pNode->GetFrame();
    const GfxVector3 vAt = pFrame ? pFrame->m_oModel.m_vAt : GfxVector3{0.0f, 0.0f, 1.0f};
    const GfxVector3 vPos = pFrame ? pFrame->m_oModel.m_vPos : GfxVector3{0.0f, 0.0f, 0.0f};
    m_vStart = m_vWaypoint = m_vPosition = KV3d{vPos.x, vPos.y, vPos.z};
    m_u8Mode |= ModeRequested;
    m_u8Agent = NoAgent;
    m_u32Status = 0;
    m_vDestination = MarkerPosition(*m_pMarker);
    m_fPathTurnSpeed = m_fTurnSpeed;
    // Target and current heading start equal to the actor's facing, so it doesn't turn until a
    // waypoint sets a new target.
    m_fPathHeading = m_fPathTarget = HeadingOf(vAt.x, vAt.z);
    if (CAnimatedNode* pAnimated = GetAnimatedNode())
    {
        const auto* pSet = dynamic_cast<const CAnimationDictionary*>(m_pActor->m_pAnimationSet);
        // An animation number that doesn't fit an int, or a missing dictionary, gives an empty
        // pair.
        const CSAnimationPair oPair =
            pSet && m_u32Animation <= 0x7FFFFFFFu ? pSet->GetPair(int(m_u32Animation)) : CSAnimationPair();
        const bool bSame = pAnimated->m_oRequested.m_pFirst == oPair.m_pFirst &&
                           pAnimated->m_oRequested.m_pAlternative == oPair.m_pAlternative;
        // Blending is used only for a different pair and a blend time other than 0; otherwise the
        // animation is set directly.
        if (m_fBlendTime == 0.0f || bSame)
            pAnimated->SetAnimation(oPair, 0.0f);
        else
            pAnimated->SetAnimationBlended(oPair, 1, 0.0f, m_fBlendTime);
    }
    if (m_u8Mode & ModeFaceMarker)
    {
        m_fFinalHeading = MarkerHeading(*m_pMarker);
        // Makes FinalTurn take the facing afresh on this run instead of reusing the headings of an
        // earlier one.
        m_u8Mode &= std::uint8_t(~ModeTurnPrepared);
    }
    m_u8Mode &= std::uint8_t(~ModeArrived);
    // Kept so that Move can put the actor's original up axis back after each turn.
    m_vSavedUp = pFrame ? pFrame->m_oModel.m_vUp : GfxVector3{0.0f, 1.0f, 0.0f};
    // The result can be ignored: a failure clears ModeAgentHeld, and Update then retries.
    RequestPath();
}

bool CKPathFindingCinematicBloc::RequestPath()
{
    CKSrvPathFinding* pService = PathService();
    CSPFLocation oStart{m_vStart, CKSrvPathFinding::NoNode};
    CSPFLocation oGoal{m_vDestination, CKSrvPathFinding::NoNode};
    int iSlot = -1;
    if (pService)
    {
        pService->FindCell(oStart);
        pService->FindCell(oGoal);
        iSlot = pService->AllocAgent(oStart, oGoal, m_u32AgentKind);
    }
    // Also covers a missing service, since the slot then keeps its initial -1.
    if (iSlot < 0 || iSlot >= CKSrvPathFinding::MaxAgents)
    {
        m_u8Agent = NoAgent;
        m_u8Mode &= std::uint8_t(~ModeAgentHeld);
        // Refills the whole countdown, which is why Update saves its own count around a retry.
        m_u8Retries = RequestTries;
        return false;
    }
    m_u8Agent = std::uint8_t(iSlot);
    m_u8Mode |= ModeAgentHeld;
    FetchWaypoint();
    return true;
}

void CKPathFindingCinematicBloc::FetchWaypoint()
{
    CKSrvPathFinding* pService = PathService();
    std::uint16_t uNode = CKSrvPathFinding::NoNode;
    // Without a service or a slot the status becomes 1 and the waypoint keeps its value.
    m_u32Status =
        pService && m_u8Agent != NoAgent ? pService->GetNextWaypoint(m_u8Agent, &uNode, m_vWaypoint) : 1u;
}

void CKPathFindingCinematicBloc::End()
{
    if (m_u8Mode & ModeWaitOnly)
        m_fWaitStart = -1.0f;
    else if (m_pMarker && m_u8Agent != NoAgent)
    {
        // The slot goes back to the service before its number is forgotten; after that the bloc
        // couldn't name it any more.
        if (CKSrvPathFinding* pService = PathService())
            pService->ResetAgent(m_u8Agent);
        m_u8Agent = NoAgent;
    }
    (void)Finish();
}

void CKPathFindingCinematicBloc::Update(IKTime* a_pTime)
{
    if (!CheckZadudeCut())
        return;
    const float fStep = KCinematicFrameStep(a_pTime);
    if (m_u8Mode & ModeWaitOnly)
    {
        const float fNow = KCinematicClockTime(a_pTime);
        // The wait is counted from the first update, not from Start. Begun at 4.0 with a wait of
        // 1.5, it ends at the first update at or after 5.5; a wait of 0 ends in this same update.
        if (m_fWaitStart == -1.0f)
            m_fWaitStart = fNow;
        if (fNow >= m_fWaitStart + m_fWaitTime)
        {
            Arrive();
            WriteGroundContact();
            End();
        }
        return;
    }
    if (!(m_u8Mode & ModeAgentHeld))
    {
        // The tenth update without a slot (or one whose countdown never
        // ran) puts the actor on the marker.
        if (m_u8Retries <= 1)
        {
            m_u8Retries = 0;
            Arrive();
            WriteGroundContact();
            End();
            return;
        }
        // Computed before RequestPath, which resets the counter when it fails. With 5 left, a
        // failed retry would refill the count, so 4 is stored afterwards; otherwise the countdown
        // would never run out.
        const std::uint8_t uLeft = std::uint8_t(m_u8Retries - 1);
        const bool bHeld = RequestPath();
        // A retry keeps the countdown running (the start set it).
        m_u8Retries = uLeft;
        // A slot gained here is used at once: the walk begins in this same update.
        if (!bHeld)
            return;
    }
    // A request the service gave up on leads nowhere: the actor is put on
    // the marker as when no slot was ever free.
    if ((m_u32Status & CKSrvPathFinding::StatusFailed) && m_u8Agent != NoAgent)
    {
        Arrive();
        WriteGroundContact();
        End();
        return;
    }
    // True means that Move has already ended the bloc, so the animation time is no longer
    // advanced.
    if (Move(fStep))
    {
        WriteGroundContact();
        return;
    }
    if (CAnimatedNode* pAnimated = GetAnimatedNode())
        pAnimated->m_fAnimationTime += fStep;
    WriteGroundContact();
}

void CKPathFindingCinematicBloc::WriteGroundContact()
{
    KWriteActorGroundContact(m_pActor, (m_u8Mode & ModeGroundNormal) != 0, m_oGround, m_vGroundPosition);
}

// Returns true only when it has called End. Arrival is noted in one update and acted on in the
// next, where the optional final turn begins.
bool CKPathFindingCinematicBloc::Move(float a_fStep)
{
    if (m_u8Mode & ModeArrived)
    {
        if (!(m_u8Mode & ModeFaceMarker) || FinalTurn(a_fStep))
        {
            End();
            return true;
        }
        return false;
    }
    m_vDestination = m_pMarker ? MarkerPosition(*m_pMarker) : m_vDestination;
    // Until a waypoint is ready the service is asked again at each step; the actor meanwhile keeps
    // its last heading.
    if (!(m_u32Status & CKSrvPathFinding::StatusReady) || !(m_u8Mode & ModeRequested))
    {
        m_vPreviousWaypoint = m_vWaypoint;
        FetchWaypoint();
        m_u8Mode |= ModeRequested;
    }
    if (m_u32Status & CKSrvPathFinding::StatusReady)
    {
        // Levelled to the actor's height so that a waypoint above or below it affects neither the
        // heading nor the distance.
        m_vWaypoint.y = m_vPosition.y;
        const float fX = m_vWaypoint.x - m_vPosition.x;
        const float fZ = m_vWaypoint.z - m_vPosition.z;
        const float fLength = std::sqrt(fX * fX + fZ * fZ);
        // Standing exactly on the waypoint gives no direction, so the former target heading is
        // kept.
        if (fLength > 0.0f)
            m_fPathTarget = HeadingOf(fX / fLength, fZ / fLength);
        // The turn is capped by speed times step: a turn speed of 2 and a step of 0.05 allow 0.1
        // radians.
        m_fPathHeading = TurnToward(m_fPathHeading, m_fPathTarget, m_fPathTurnSpeed * a_fStep);
    }
    const KV3d vBefore = m_vPosition;
    CSGLeaf* pNode = GetNode();
    GfxFrame* pFrame = pNode ? pNode->GetFrame() : nullptr;
    // The node must be turned before its forward axis is read, as the velocity follows that axis.
    TurnNode(m_fPathHeading);
    const GfxVector3 vAt = pFrame ? pFrame->m_oModel.m_vAt : GfxVector3{0.0f, 0.0f, 1.0f};
    m_vVelocity = KV3d{vAt.x * m_fWalkSpeed, vAt.y * m_fWalkSpeed, vAt.z * m_fWalkSpeed};
    m_vPosition = KV3d{m_vPosition.x + m_vVelocity.x * a_fStep, m_vPosition.y + m_vVelocity.y * a_fStep,
                       m_vPosition.z + m_vVelocity.z * a_fStep};
    m_vGroundPosition = GfxVector3{m_vPosition.x, m_vPosition.y, m_vPosition.z};
    FollowGround();
    // The grounded point is taken back as the position, so the next step starts from the ground
    // and not from the free-moving estimate.
    m_vPosition = KV3d{m_vGroundPosition.x, m_vGroundPosition.y, m_vGroundPosition.z};
    SetNodeMatrixPosition(pNode, m_vGroundPosition);
    if (pFrame)
    {
        GfxMatrix& rModel = pFrame->m_oModel;
        rModel.m_vUp = m_vSavedUp;
        // Removes the part of the forward axis that lies along the saved up axis, keeping the two
        // perpendicular. With up (0, 1, 0), forward (0.6, 0.8, 0) has a dot of 0.8 and becomes (1,
        // 0, 0).
        const float fDot =
            rModel.m_vAt.x * m_vSavedUp.x + rModel.m_vAt.y * m_vSavedUp.y + rModel.m_vAt.z * m_vSavedUp.z;
        rModel.m_vAt = PathNormalised(GfxVector3{rModel.m_vAt.x - m_vSavedUp.x * fDot,
                                                 rModel.m_vAt.y - m_vSavedUp.y * fDot,
                                                 rModel.m_vAt.z - m_vSavedUp.z * fDot});
        rModel.m_uFlags &= ~GfxMatrixTypeMask;
        GfxFrameMarkDirty(pFrame);
    }
    // Measured from where the actor stood before this step.
    const float afGap[3] = {m_vWaypoint.x - vBefore.x, m_vWaypoint.y - vBefore.y, m_vWaypoint.z - vBefore.z};
    const float fDistance = std::sqrt(afGap[0] * afGap[0] + afGap[1] * afGap[1] + afGap[2] * afGap[2]);
    if (m_u32Status & CKSrvPathFinding::StatusArrived)
    {
        if (fDistance < m_fArrivalRadius)
            m_u8Mode |= ModeArrived;
    }
    else if (fDistance < m_fWalkSpeed * a_fStep)
    {
        // The waypoint was less than one step away, so the next is fetched now. At speed 3 and a
        // step of 0.05 that means closer than 0.15.
        m_vPreviousWaypoint = m_vWaypoint;
        FetchWaypoint();
    }
    return false;
}

bool CKPathFindingCinematicBloc::FinalTurn(float a_fStep)
{
    if (!m_pMarker)
        return true;
    // The start and target headings are taken once per turn; later calls only advance from them.
    if (!(m_u8Mode & ModeTurnPrepared))
    {
        CSGLeaf* pNode = GetNode();
        const GfxFrame* pFrame = pNode ? pNode->GetFrame() : nullptr;
        const GfxVector3 vAt = pFrame ? pFrame->m_oModel.m_vAt : GfxVector3{0.0f, 0.0f, 1.0f};
        m_fTurnSpeedNow = m_fTurnSpeed;
        m_fTurnHeading = HeadingOf(vAt.x, vAt.z);
        m_fTurnTarget = MarkerHeading(*m_pMarker);
        m_u8Mode |= ModeTurnPrepared;
    }
    m_fTurnHeading = TurnToward(m_fTurnHeading, m_fTurnTarget, m_fTurnSpeedNow * a_fStep);
    // Turned in the last frame too, so that the actor ends on the marker's
    // heading exactly.
    TurnNode(m_fTurnHeading);
    // Exact equality works because TurnToward returns the target value itself on its last step,
    // provided the marker's direction is still the one read at preparation.
    return m_fTurnHeading == MarkerHeading(*m_pMarker);
}

void CKPathFindingCinematicBloc::Arrive()
{
    CSGLeaf* pNode = GetNode();
    GfxFrame* pFrame = pNode ? pNode->GetFrame() : nullptr;
    // Without a marker or a frame the actor stays where it is; the callers end the bloc all the
    // same.
    if (!m_pMarker || !pFrame)
        return;
    m_vPosition = MarkerPosition(*m_pMarker);
    m_vGroundPosition = GfxVector3{m_vPosition.x, m_vPosition.y, m_vPosition.z};
    SetNodeMatrixPosition(pNode, m_vGroundPosition);
    // Without this mode bit the actor keeps the marker's exact height and isn't fitted to the
    // ground.
    if (m_u8Mode & ModeGroundNormal)
    {
        FollowGround();
        SetNodeMatrixPosition(pNode, m_vGroundPosition);
    }
    if (m_u8Mode & ModeFaceMarker)
    {
        const KV3d vDirection = m_pMarker->GetDirection();
        // The height component is dropped so that the actor stands upright. A forward axis of (0,
        // 0, 1) then gives a right axis of (1, 0, 0).
        const GfxVector3 vForward = PathNormalised(GfxVector3{vDirection.x, 0.0f, vDirection.z});
        GfxMatrix& rModel = pFrame->m_oModel;
        rModel.m_vAt = vForward;
        rModel.m_vUp = GfxVector3{0.0f, 1.0f, 0.0f};
        // up x forward with up (0, 1, 0).
        rModel.m_vRight = PathNormalised(GfxVector3{vForward.z, 0.0f, -vForward.x});
        rModel.m_uFlags &= ~GfxMatrixTypeMask;
        GfxFrameMarkDirty(pFrame);
    }
}

void CKPathFindingCinematicBloc::FollowGround()
{
    auto* pCollision = KFindInPages<CKSrvCollision>(&CKYellowPages::GetCollisionService);
    if (!pCollision)
        return;
    const KV3d vAt{m_vGroundPosition.x, m_vGroundPosition.y, m_vGroundPosition.z};
    // The contact kept in m_oGround is also what WriteGroundContact later hands to the actor.
    pCollision->ProbeGround(m_oGroundThresholds, m_oGround, vAt);
    // Dynamic ground counts as a contact but doesn't move the actor: the position is left as it
    // was.
    const bool bMoving = m_oGround.m_pMesh && m_oGround.m_pMesh->GetClassId() == CDynamicGround::ClassId;
    if (m_oGround.m_iState == CSGroundContact::NoGround || !m_oGround.m_pMesh || bMoving)
        return;
    m_vGroundPosition = GfxVector3{m_oGround.m_vPoint.x, m_oGround.m_vPoint.y, m_oGround.m_vPoint.z};
}

void CKPathFindingCinematicBloc::TurnNode(float a_fHeading) const
{
    // Shifts the heading by a quarter turn and converts it to degrees: heading 0, facing +x,
    // becomes 90, and 1.5 Pi, facing +z, becomes 360.
    OrientNodeTowards(GetNode(), (a_fHeading + 0.5f * Pi) * DegreesPerRadian, GfxVector3{0.0f, 1.0f, 0.0f});
}
