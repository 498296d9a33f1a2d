/*
 * Moves an actor along a path by a travelled distance and rebuilds its node's axes from a smoothed
 * direction. Start places the distance at 0 and enters the walk state. Each Update then changes
 * the speed, advances the distance, optionally snaps the point to the ground, writes the position,
 * turns the node and finally runs the state table. The table calls back into OnState, which reads
 * the time through m_pTime, so Update must store that pointer first. Messages change the state,
 * the target speed or the acceleration between updates.
 */
#include "Legacy/Cinematics/CKFlaggedPathCinematicBloc.h"

#include "Legacy/Cinematics/CKCinematicSceneData.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/KNodeHelpers.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Legacy/Services/PathFinding/IKPath.h"

#include <cmath>

namespace
{
const CKTClassRegistration<CKFlaggedPathCinematicBloc> s_oCKFlaggedPathCinematicBlocRegistration(8, CKFlaggedPathCinematicBloc::ClassId);

// The order of the operands sets the sign: up (0, 1, 0) crossed with forward (0, 0, 1) gives right
// (1, 0, 0).
GfxVector3 FlaggedCross(const GfxVector3& a_rA, const GfxVector3& a_rB)
{
    return GfxVector3{a_rA.y * a_rB.z - a_rA.z * a_rB.y, a_rA.z * a_rB.x - a_rA.x * a_rB.z, a_rA.x * a_rB.y - a_rA.y * a_rB.x};
}

// Normalised; a zero vector stays as it is.
GfxVector3 FlaggedNormalised(const GfxVector3& a_rV)
{
    const float fLength = std::sqrt(GfxDot3(a_rV, a_rV));
    return fLength > 0.0f ? GfxVector3{a_rV.x / fLength, a_rV.y / fLength, a_rV.z / fLength} : a_rV;
}
} // namespace

// The table's callbacks receive only owner, phase and argument, so the state number is fixed at
// compile time, with one instance for each state.
template<std::uint8_t State>
int CKFlaggedPathCinematicBloc::StateCallback(void* a_pOwner, int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    return static_cast<CKFlaggedPathCinematicBloc*>(a_pOwner)->OnState(State, a_iPhase);
}

CKFlaggedPathCinematicBloc::CKFlaggedPathCinematicBloc()
{
    // One table serves all blocs, which is possible because the owner is passed at each call. The
    // entries are indexed by state, so their order must follow StateIdle 0, StateWalk 1, StateRun
    // 2.
    static const KStateEntry s_aStates[3] = {{&StateCallback<StateIdle>, 0}, {&StateCallback<StateWalk>, 0}, {&StateCallback<StateRun>, 0}};
    m_oStates.m_pOwner = this;
    m_oStates.m_pEntries = s_aStates;
    m_oStates.m_uCount = 3;
}

bool CKFlaggedPathCinematicBloc::ReadOwn(IKFile* a_pFile)
{
    // The reads follow the record's byte order and stop at the first failure. The sizes add up to
    // OwnRecordSize: 16 for four floats, 4 for the path, 12 for the animations, 1 for the switch,
    // 24 for the presets and 4 for the roll make 61. WriteOwn must keep the same order.
    return KReadValue(a_pFile, m_fRunSpeed) && KReadValue(a_pFile, m_fWalkSpeed) && KReadValue(a_pFile, m_fIdleTime)
           && KReadValue(a_pFile, m_fTurnRate) && KReadKindRef(a_pFile, m_pPath, CKFlaggedPath::ClassWord)
           && a_pFile->ReadValues(m_au32Animations, 4, 3) == 12 && KReadValue(a_pFile, m_u8Ground)
           && a_pFile->ReadValues(m_afSpeedPresets, 4, 3) == 12
           && a_pFile->ReadValues(m_afAccelerationPresets, 4, 3) == 12 && KReadValue(a_pFile, m_fExtraRoll);
}

void CKFlaggedPathCinematicBloc::WriteOwn(IKFile* a_pFile) const
{
    const float afTimes[4] = {m_fRunSpeed, m_fWalkSpeed, m_fIdleTime, m_fTurnRate};
    a_pFile->WriteValues(afTimes, 4, 4);
    KWriteObjectRef(a_pFile, m_pPath);
    a_pFile->WriteValues(m_au32Animations, 4, 3);
    a_pFile->WriteValues(&m_u8Ground, 1, 1);
    a_pFile->WriteValues(m_afSpeedPresets, 4, 3);
    a_pFile->WriteValues(m_afAccelerationPresets, 4, 3);
    a_pFile->WriteValues(&m_fExtraRoll, 4, 1);
}

void CKFlaggedPathCinematicBloc::OnLoaded()
{
    m_oGroundThresholds = CSGroundThresholds{0.5f, 1.2f, 0};
    m_oGround = CSGroundContact();
    m_fDistance = 0.0f;
    // The value -1 means that no idle start has been taken yet. Update replaces it once, and Start
    // does not reset it.
    m_fIdleStart = -1.0f;
    m_pTime = nullptr;
}

int CKFlaggedPathCinematicBloc::DeclareSave(int a_iKind)
{
    IKCinematicBloc::DeclareSave(a_iKind);
    if (m_pPath)
        m_pPath->DeclareSave(a_iKind);
    return 1;
}

int CKFlaggedPathCinematicBloc::OnMessage(int a_iMessage, void* a_pParameter)
{
    // The family sits above the low byte and the code in it. Message 0x503 is family 5, code 3,
    // and selects the run state; 0x506 has code 6 and takes speed preset 6 - 5 = 1.
    const int iCode = a_iMessage & 0xFF;
    if ((a_iMessage >> 8) != 5 || iCode < 2 || iCode > 10)
        return IKCinematicBloc::OnMessage(a_iMessage, a_pParameter);
    if (iCode <= 4)
        SetStateWithCallbacks(m_oStates, iCode == 2 ? StateWalk : iCode == 3 ? StateRun : StateIdle);
    else if (iCode <= 7)
        m_fTargetSpeed = m_afSpeedPresets[iCode - 5];
    else
        m_fAcceleration = m_afAccelerationPresets[iCode - 8];
    return 0;
}

CSGLeaf* CKFlaggedPathCinematicBloc::GetNode() const
{
    return m_pActor && m_pActor->m_pHook ? m_pActor->m_pHook->m_pNode : nullptr;
}

CAnimatedNode* CKFlaggedPathCinematicBloc::GetAnimatedNode() const
{
    // The cast gives null for a null node as well as for one that is not animated, so callers need
    // one test only.
    return dynamic_cast<CAnimatedNode*>(GetNode());
}

void CKFlaggedPathCinematicBloc::EnterState(std::uint8_t a_uState, float a_fSpeed)
{
    // Entering a state sets the speed at once, without a ramp, and discards a target or an
    // acceleration set by an earlier message. The acceleration starts out equal to the state's
    // speed.
    m_fTargetSpeed = m_fAcceleration = m_fSpeed = a_fSpeed;
    CAnimatedNode* pNode = GetAnimatedNode();
    if (!pNode)
        return;
    const auto* pSet = m_pActor ? dynamic_cast<const CAnimationDictionary*>(m_pActor->m_pAnimationSet) : nullptr;
    const std::uint32_t uIndex = m_au32Animations[a_uState];
    // An index above 0x7FFFFFFF would turn negative as an int, so it yields an empty pair, as does
    // an actor without an animation dictionary.
    const CSAnimationPair oPair = pSet && uIndex <= 0x7FFFFFFFu ? pSet->GetPair(int(uIndex)) : CSAnimationPair();
    // Blending is skipped when the node already has this very pair requested, or when the blend
    // time is 0.
    const bool bSame = pNode->m_oRequested.m_pFirst == oPair.m_pFirst && pNode->m_oRequested.m_pAlternative == oPair.m_pAlternative;
    if (m_fBlendTime == 0.0f || bSame)
        pNode->SetAnimation(oPair, 0.0f);
    else
        pNode->SetAnimationBlended(oPair, 1, 0.0f, m_fBlendTime);
}

int CKFlaggedPathCinematicBloc::OnState(std::uint8_t a_uState, int a_iPhase)
{
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        EnterState(a_uState, a_uState == StateIdle ? 0.0f : a_uState == StateWalk ? m_fWalkSpeed : m_fRunSpeed);
        return 0;
    }
    if (a_iPhase != CKStateTable::PhaseUpdate)
        return 0;
    if (a_uState != StateIdle)
        return a_uState;
    // The comparison is strict: with an idle start of 10 and an idle time of 2, the state is still
    // idle at 12 and walks at the first update past it. The returned number is the state to be in
    // next.
    return KCinematicClockTime(m_pTime) > m_fIdleStart + m_fIdleTime ? StateWalk : StateIdle;
}

void CKFlaggedPathCinematicBloc::Start()
{
    if (!StartActivation())
        return;
    m_oGround = CSGroundContact();
    CSGLeaf* pNode = GetNode();
    if (!m_pPath || !pNode)
    {
        // The activation has already begun here, so the bloc is ended and not just left.
        End();
        return;
    }
    m_fDistance = 0.0f;
    m_fTargetSpeed = m_fAcceleration = m_fSpeed = m_fWalkSpeed;
    m_pPath->SetDistance(m_vPathPosition, 0.0f, nullptr);
    // The smoothed direction begins at the way the node faces now, so that Face turns the actor
    // gradually from there to the path's direction.
    const GfxVector3 vAt = pNode->GetFrame() ? pNode->GetFrame()->m_oModel.m_vAt : GfxVector3{0.0f, 0.0f, 1.0f};
    m_vDirection = KV3d{vAt.x, vAt.y, vAt.z};
    SetStateWithCallbacks(m_oStates, StateWalk);
}

void CKFlaggedPathCinematicBloc::Update(IKTime* a_pTime)
{
    if (!CheckZadudeCut())
        return;
    m_pTime = a_pTime;
    const float fStep = KCinematicFrameStep(a_pTime);
    const IKPath* pPath = m_pPath ? m_pPath->m_pPath : nullptr;
    // The test comes before the move. With a length of 10, a distance of 9.9, speed 3 and a step
    // of 0.1, this update moves to 10.2 and the next one ends the bloc. A missing path counts as
    // length 0 and ends it too.
    if (!m_pPath || !(m_fDistance < (pPath ? pPath->GetLength() : 0.0f)))
    {
        End();
        return;
    }
    if (m_fSpeed != m_fTargetSpeed)
    {
        // The clamp to the target prevents overshooting: from speed 2 to target 5 with
        // acceleration 10 and a step of 0.1, the speed goes 3, 4, 5 and stays there.
        const float fChange = m_fAcceleration * fStep;
        m_fSpeed = m_fSpeed < m_fTargetSpeed ? std::fmin(m_fSpeed + fChange, m_fTargetSpeed)
                                             : std::fmax(m_fSpeed - fChange, m_fTargetSpeed);
    }
    // While idle nothing moves along the path, so the last target direction is kept and Face can
    // still finish its turn.
    KV3d vPathDirection = m_vTargetDirection;
    if (GetState() != StateIdle)
    {
        m_fDistance += fStep * m_fSpeed;
        m_pPath->MoveTo(m_vPathPosition, m_fDistance, &vPathDirection);
    }
    CSGLeaf* pNode = GetNode();
    // Restarted from the path point at each update, because FollowGround overwrites this member
    // with the ground point.
    m_vGroundPosition = GfxVector3{m_vPathPosition.x, m_vPathPosition.y, m_vPathPosition.z};
    if (m_u8Ground)
        FollowGround();
    SetNodeMatrixPosition(pNode, m_vGroundPosition);
    KWriteActorGroundContact(m_pActor, m_u8Ground != 0, m_oGround, m_vGroundPosition);
    m_vTargetDirection = vPathDirection;
    Face(fStep);
    // The idle start is taken before the idle state's own test: taken
    // after it (with -1 still in place) the idle would end at once.
    if (GetState() == StateIdle && m_fIdleStart == -1.0f)
        m_fIdleStart = KCinematicClockTime(a_pTime);
    m_oStates.Update();
    if (CAnimatedNode* pAnimated = GetAnimatedNode())
        pAnimated->m_fAnimationTime += fStep;
}

void CKFlaggedPathCinematicBloc::FollowGround()
{
    auto* pCollision = KFindInPages<CKSrvCollision>(&CKYellowPages::GetCollisionService);
    if (!pCollision)
        return;
    const KV3d vAt{m_vGroundPosition.x, m_vGroundPosition.y, m_vGroundPosition.z};
    pCollision->ProbeGround(m_oGroundThresholds, m_oGround, vAt);
    const bool bMoving = m_oGround.m_pMesh && m_oGround.m_pMesh->GetClassId() == CDynamicGround::ClassId;
    // Without ground, or on a CDynamicGround mesh, the path's own point stays in use. The contact
    // just probed remains in m_oGround, and Update still passes it on to the actor.
    if (m_oGround.m_iState == CSGroundContact::NoGround || !m_oGround.m_pMesh || bMoving)
        return;
    m_vGroundPosition = GfxVector3{m_oGround.m_vPoint.x, m_oGround.m_vPoint.y, m_oGround.m_vPoint.z};
}

void CKFlaggedPathCinematicBloc::Face(float a_fStep)
{
    // The smoothed direction moves toward the path's by at most the turn
    // rate per second (the straight distance between the two vectors).
    const float afGap[3] = {m_vTargetDirection.x - m_vDirection.x, m_vTargetDirection.y - m_vDirection.y,
                            m_vTargetDirection.z - m_vDirection.z};
    const float fGap = std::sqrt(afGap[0] * afGap[0] + afGap[1] * afGap[1] + afGap[2] * afGap[2]);
    // The largest change allowed in this step. With a turn rate of 2 and a step of 0.05 it is 0.1;
    // a gap of 0.5 is then closed by a share of 0.2.
    const float fReach = m_fTurnRate * a_fStep;
    if (fGap > 0.0f)
    {
        if (fGap <= fReach)
            m_vDirection = m_vTargetDirection;
        else
        {
            const float fShare = fReach / fGap;
            m_vDirection = KV3d{m_vDirection.x + afGap[0] * fShare, m_vDirection.y + afGap[1] * fShare,
                                m_vDirection.z + afGap[2] * fShare};
        }
    }
    // Moving along the straight line between two unit vectors shortens the result, so its length
    // is restored before the axes are built from it.
    V3dNormalize(m_vDirection);
    CSGLeaf* pNode = GetNode();
    GfxFrame* pFrame = pNode ? pNode->GetFrame() : nullptr;
    if (!pFrame)
        return;
    const GfxVector3 vD{m_vDirection.x, m_vDirection.y, m_vDirection.z};
    GfxMatrix& rModel = pFrame->m_oModel;
    if (HasFlag(FlagPitchWithPath))
    {
        const GfxVector3 vWorldUp{0.0f, 1.0f, 0.0f};
        const float fDot = GfxDot3(vWorldUp, vD);
        rModel.m_vAt = vD;
        // Removes from world up its part along vD, which leaves up perpendicular to the new
        // forward axis. For vD (0, 0.6, 0.8) that is (0, 0.64, -0.48), normalised to (0, 0.8,
        // -0.6).
        rModel.m_vUp = FlaggedNormalised(GfxVector3{vWorldUp.x - vD.x * fDot, vWorldUp.y - vD.y * fDot, vWorldUp.z - vD.z * fDot});
        rModel.m_vRight = FlaggedNormalised(FlaggedCross(vWorldUp, vD));
    }
    else
    {
        const GfxVector3 vUp = rModel.m_vUp;
        const float fDot = GfxDot3(vUp, vD);
        // Here the node's up axis is kept and the direction is flattened against it: with up (0,
        // 1, 0), the direction (0, 0.6, 0.8) becomes (0, 0, 1), so the actor turns without
        // pitching.
        rModel.m_vAt = FlaggedNormalised(GfxVector3{vD.x - vUp.x * fDot, vD.y - vUp.y * fDot, vD.z - vUp.z * fDot});
        rModel.m_vRight = FlaggedCross(vUp, rModel.m_vAt);
    }
    // The axes were written directly, so the type bits held for the old matrix are dropped and the
    // frame is marked dirty.
    rModel.m_uFlags &= ~GfxMatrixTypeMask;
    GfxFrameMarkDirty(pFrame);
    // The roll comes last because both branches above overwrite the model's axes.
    if (HasFlag(FlagExtraRoll) && m_fExtraRoll != 0.0f)
        OrientNodeTowards(pNode, m_fExtraRoll, vD);
}
