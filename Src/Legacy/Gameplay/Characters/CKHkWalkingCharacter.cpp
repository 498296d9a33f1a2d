/*
 * Drives a non-player walker along its path and carries its save records, its life and two hook
 * groups. The life forwards start, frame, stop and thaw to the hook, and the rest happens there.
 * Each frame keeps the old position, runs the state machine (which moves the distance, position
 * and direction), corrects the position on the ground if asked to, writes the node's matrix and
 * then brings the animation up to date. The state lives twice, in the state table and in flag bits
 * 0-1, so changes go through GoTo to keep the two together. Load must come before StartWalk, since
 * it fills the table and the tuning that the walk reads.
 */
#include "Legacy/Gameplay/Characters/CKHkWalkingCharacter.h"

#include "Legacy/Gameplay/Characters/KCharacterHelpers.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Effects/INodeFx.h"
#include "Legacy/Services/Collision/CKCollisionQueries.h"
#include "Legacy/Scene/Klusters/ICollisionMesh.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Legacy/Services/PathFinding/IKPath.h"
#include "Legacy/Services/Sound/CKSoundManager.h"

#include <cmath>

namespace
{
const CKTClassRegistration<CKHkWalkingCharacter> s_oWalkingCharacter(2, CKHkWalkingCharacter::ClassId);
const CKTClassRegistration<CKHkWalkingCharacterLife> s_oWalkingCharacterLife(3, CKHkWalkingCharacterLife::ClassId);
const CKTClassRegistration<CKGrpWalkingCharacter> s_oWalkingGroup(4, CKGrpWalkingCharacter::ClassId);
const CKTClassRegistration<CKGrpStorageStd> s_oStorageGroup(4, CKGrpStorageStd::ClassId);

// HeadingOf answers in degrees while the turn speed and RotateAboutVertical work in radians, so
// SetupTurn converts with this.
constexpr float WalkDegreesToRadians = 0.01745329f;

// One callback per state: the table tells a callback only its owner.
template<std::uint8_t TState>
int WalkState(void* a_pOwner, int a_iPhase, int a_iArgument)
{
    return static_cast<CKHkWalkingCharacter*>(a_pOwner)->OnState(TState, a_iPhase, a_iArgument);
}
// The index is the state number, so the order must stay idle, walk, turn, walk back; InitStates
// gives the same count of 4.
const KStateEntry s_aWalkStates[4] = {{&WalkState<0>, 0}, {&WalkState<1>, 0}, {&WalkState<2>, 0}, {&WalkState<3>, 0}};

CKSrvAvoidance* WalkAvoidance()
{
    return KFindInPages<CKSrvAvoidance>(&CKYellowPages::GetAvoidanceService);
}

CKSoundManager* WalkSounds()
{
    return KFindInPages<CKSoundManager>(&CKYellowPages::GetSoundModule);
}

CSSoundObject* WalkSoundObject(CKSoundDictionaryID* a_pList)
{
    // Only the first sound of the list is ever played by a walker.
    return a_pList ? a_pList->GetObject(0) : nullptr;
}
} // namespace

// The words are class id x 64 + group: 196 x 64 + 2 = 12546 and 126 x 64 + 3 = 8067. A changed id
// fails here at build time instead of in the records.
static_assert(CKHkWalkingCharacter::ClassWord == 12546u && CKHkWalkingCharacterLife::ClassWord == 8067u);
static_assert(CKGrpWalkingCharacter::ClassWord == 2884u && CKGrpStorageStd::ClassWord == 3780u);

CKHkWalkingCharacter::CKHkWalkingCharacter()
{
    m_oProbeParameters.m_uAllGrounds = 0;
}

CKHkWalkingCharacter::~CKHkWalkingCharacter()
{
    // The avoidance service was given the address of a member of this object, so the record must
    // be withdrawn before the memory goes.
    LeaveAvoidance();
}

void CKHkWalkingCharacter::Clear()
{
    LeaveAvoidance();
    m_oStates.m_pOwner = nullptr;
    m_oStates.m_pEntries = nullptr;
    m_oStates.m_uCount = 0;
    m_oStates.m_uCurrent = CKStateTable::NoState;
}

int CKHkWalkingCharacter::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveCheckpoint || a_iKind == KSaveProgress || a_iKind == KSaveOptions)
        return 1;
    KRegisterForSave(this);
    if (m_pAnimations)
        m_pAnimations->DeclareSave(a_iKind);
    if (m_pSound)
        m_pSound->DeclareSave(a_iKind);
    if (m_pPath)
        m_pPath->DeclareSave(a_iKind);
    if (m_pNodeFx)
        m_pNodeFx->DeclareSave(a_iKind);
    return 1;
}

int CKHkWalkingCharacter::Save(IKFile* a_pFile, int a_iKind)
{
    IKHook::Save(a_pFile, a_iKind);
    if (a_iKind != KSaveLevel)
        return 1;
    a_pFile->WriteValues(&m_u8BoneIndex, 1, 1);
    a_pFile->WriteValues(m_afTuning, 4, 8);
    a_pFile->WriteValues(&m_v3HomePosition, 4, 3);
    IKBaseClass* const apRun[4] = {m_pAnimations, m_pPath, m_pNodeFx, m_pSound};
    // Both branches write the references in the same order: animations, path, node effect, sound.
    // Load takes them by position, so a change here needs the same change there.
    if (a_pFile->GetWriter())
        a_pFile->WriteInts(apRun, 4);
    else
        for (IKBaseClass* pObject : apRun)
            KWriteObjectRef(a_pFile, pObject);
    a_pFile->WriteValues(m_oAvoidance.m_auOwnerWords, 4, 3);
    a_pFile->WriteValues(&m_oAvoidance.m_fRadius, 4, 1);
    const std::uint8_t auFlags[3] = {std::uint8_t(IsReturning()), std::uint8_t(IsRepeating()),
                                     std::uint8_t(IsGroundFollowing())};
    a_pFile->WriteValues(auFlags, 1, 3);
    return 1;
}

int CKHkWalkingCharacter::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHook::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    if (!KRecordHolds(a_pFile, RecordSize))
        return 0;
    IKBaseClass* apRun[4] = {};
    std::uint8_t auFlags[3] = {};
    // Each read is compared with its size in bytes, for example 8 floats of 4 bytes = 32. The
    // first short read ends the load with 0, and the fields read before it keep their new values.
    if (a_pFile->ReadValues(&m_u8BoneIndex, 1, 1) != 1 || a_pFile->ReadValues(m_afTuning, 4, 8) != 32
        || a_pFile->ReadValues(&m_v3HomePosition, 4, 3) != 12 || a_pFile->ReadInts(apRun, 4) != 16
        || a_pFile->ReadValues(m_oAvoidance.m_auOwnerWords, 4, 3) != 12
        || a_pFile->ReadValues(&m_oAvoidance.m_fRadius, 4, 1) != 4 || a_pFile->ReadValues(auFlags, 1, 3) != 3)
        return 0;
    // Without a reader the four words just read are not usable as object pointers, so they are
    // dropped and all four references count as none.
    if (!a_pFile->GetReader())
        apRun[0] = apRun[1] = apRun[2] = apRun[3] = nullptr;
    if (!KTakeKindRef(apRun[0], m_pAnimations, CAnimationDictionary::ClassWord)
        || !KTakeKindRef(apRun[1], m_pPath, CKFlaggedPath::ClassWord)
        || !KTakeKindRef(apRun[2], m_pNodeFx, INodeFx::ClassWord)
        || !KTakeKindRef(apRun[3], m_pSound, CKSoundDictionaryID::ClassWord))
        return 0;
    // The record has no node until StartWalk registers the walker and fills it in.
    m_oAvoidance.m_pNode = nullptr;
    // Any byte but 0 sets its flag.
    SetReturning(auFlags[0] != 0);
    SetRepeating(auFlags[1] != 0);
    SetGroundFollowing(auFlags[2] != 0);
    // Must follow the reading of the tuning block, because it copies the ground height out of it.
    InitStates();
    return 1;
}

float CKHkWalkingCharacter::GetPathLength() const
{
    // A missing path or a path without a curve has length 0, so a forward walk on it counts as
    // finished after its first step.
    const IKPath* pCurve = m_pPath ? m_pPath->m_pPath : nullptr;
    return pCurve ? pCurve->GetLength() : 0.0f;
}

float CKHkWalkingCharacter::FrameTime() const
{
    return KCharacterFrameTime(m_pTime);
}

void CKHkWalkingCharacter::InitStates()
{
    m_oStates.m_pOwner = this;
    m_oStates.m_pEntries = s_aWalkStates;
    m_oStates.m_uCount = 4;
    // With no state set, the first RunStateMachine chooses one itself unless StartWalk has already
    // entered one.
    m_oStates.m_uCurrent = CKStateTable::NoState;
    m_fGroundStep = GroundOffset();
}

void CKHkWalkingCharacter::SetPlaying(int a_iEntry)
{
    // Clears the two-bit field before setting it, so the old entry cannot mix with the new. Entry
    // 2 becomes 2 << 2 = 8; the mask keeps larger numbers out of the neighbouring fields.
    m_u32WalkFlags = (m_u32WalkFlags & ~(3u << PlayingShift)) | (std::uint32_t(a_iEntry & 3) << PlayingShift);
}

void CKHkWalkingCharacter::Request(int a_iEntry, float a_fBlend)
{
    // Only notes the wish. UpdateAnimation compares it with the playing entry later in the frame
    // and does the switch.
    m_u32WalkFlags = (m_u32WalkFlags & ~(3u << RequestedShift)) | (std::uint32_t(a_iEntry & 3) << RequestedShift);
    m_fBlendTime = a_fBlend;
}

void CKHkWalkingCharacter::TakeUpFromFrame()
{
    if (const GfxMatrix* pModel = KCharacterModel(m_pNode))
        m_v3Up = KCharacterKV(pModel->m_vUp);
}

void CKHkWalkingCharacter::EvaluatePath(float a_fDistance, bool a_bAdvance)
{
    if (!m_pPath)
        return;
    // Starts as the current direction and is taken over only when a curve exists, so a path
    // without one leaves the facing alone.
    KV3d vTangent = m_v3Direction;
    if (a_bAdvance)
        m_pPath->MoveTo(m_v3Position, a_fDistance, &vTangent);
    else
        m_pPath->SetDistance(m_v3Position, a_fDistance, &vTangent);
    if (m_pPath->m_pPath)
        m_v3Direction = vTangent;
}

int CKHkWalkingCharacter::OnState(std::uint8_t a_uState, int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    // The answer to a phase other than update is not a state choice: RunStateMachine reads the
    // next state from the update call alone.
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        m_u32StateTimer = 0;
        switch (a_uState)
        {
        case StateIdle: Request(AnimIdle, 0.0f); break;
        case StateWalk:
        // Both walks share one entry, so going from one to the other would not restart it. The 0.1
        // blends out of the turn; idle and turn ask for 0, which switches at once.
        case StateWalkBack: Request(AnimWalk, 0.1f); break;
        case StateTurn:
            Request(AnimTurn, 0.0f);
            // The headings must be ready on entry, since UpdateTurn compares them from its first
            // frame on.
            SetupTurn();
            break;
        default: break;
        }
        return 0;
    }
    if (a_iPhase != CKStateTable::PhaseUpdate)
        return 0;
    switch (a_uState)
    {
    case StateWalk:
        AdvanceForward();
        if (m_fDistance < GetPathLength())
            return StateWalk;
        // Turning back wins over repeating when both flags are set. The step may have overshot the
        // end, so the distance is pinned to the length; SetupTurn and UpdateTurn later read a
        // distance other than 0 as "at the far end".
        if (IsReturning())
        {
            m_fDistance = GetPathLength();
            return StateTurn;
        }
        if (IsRepeating())
        {
            // Leaves and enters the walk again; the distance stays.
            SetStateWithCallbacks(m_oStates, StateWalk);
            return StateWalk;
        }
        return StateIdle;
    case StateTurn: return UpdateTurn();
    case StateWalkBack:
        AdvanceBackward();
        if (m_fDistance > 0.0f)
            return StateWalkBack;
        // Exactly 0 is needed, as the turn tests the distance against 0 to know that it stands at
        // the start. The path is then placed there rather than advanced.
        m_fDistance = 0.0f;
        EvaluatePath(0.0f, false);
        TakeUpFromFrame();
        return StateTurn;
    default: return a_uState;
    }
}

void CKHkWalkingCharacter::GoTo(std::uint8_t a_uState)
{
    // The mirror is written before the callbacks run, so GetState already gives the new state
    // inside an enter callback.
    m_u32WalkFlags = (m_u32WalkFlags & ~StateMask) | (a_uState & StateMask);
    SetStateWithCallbacks(m_oStates, a_uState);
}

void CKHkWalkingCharacter::ChangeState(std::uint8_t a_uState)
{
    if ((m_u32WalkFlags & StateMask) == a_uState)
        return;
    GoTo(a_uState);
}

void CKHkWalkingCharacter::EnterDirectly(std::uint8_t a_uState)
{
    // Skips ChangeState's comparison on purpose of entry: after StopWalk the mirror reads idle
    // whatever the table holds, and a walker without a path would otherwise never enter idle at
    // its start.
    GoTo(a_uState);
}

void CKHkWalkingCharacter::RunStateMachine()
{
    const std::uint8_t uCurrent = m_oStates.m_uCurrent;
    if (uCurrent == CKStateTable::NoState || uCurrent >= m_oStates.m_uCount)
    {
        // Bits 0-1 may already say where the machine should be: the table
        // decides, so that a first frame never stays without a state.
        GoTo(m_pPath ? StateWalk : StateIdle);
        return;
    }
    // A state that answers itself stays without being entered again, and an answer beyond the
    // table's count is ignored.
    const std::uint8_t uNext = std::uint8_t(m_oStates.Call(uCurrent, CKStateTable::PhaseUpdate, 0));
    if (uNext != m_oStates.m_uCurrent && uNext < m_oStates.m_uCount)
        GoTo(uNext);
}

float CKHkWalkingCharacter::HeadingOf(KV3d& a_rDirection)
{
    // Normalises the caller's own vector, which is why SetupTurn passes copies.
    if (a_rDirection.x != 0.0f || a_rDirection.y != 0.0f || a_rDirection.z != 0.0f)
    {
        const float fLength =
            std::sqrt(a_rDirection.x * a_rDirection.x + a_rDirection.y * a_rDirection.y + a_rDirection.z * a_rDirection.z);
        if (fLength > 0.0f)
        {
            a_rDirection.x /= fLength;
            a_rDirection.y /= fLength;
            a_rDirection.z /= fLength;
        }
    }
    // atan(z / 0) is +-90 degrees; 0 / 0 (straight up or none) is taken as 0.
    const float fRatio = a_rDirection.x != 0.0f ? a_rDirection.z / a_rDirection.x
                         : a_rDirection.z > 0.0f ? INFINITY
                         : a_rDirection.z < 0.0f ? -INFINITY
                                                 : 0.0f;
    // With x = 1, z = 0 the ratio is 0, giving 90 + 180 = 270 degrees; with x = -1, z = 0 it gives
    // 90. Turning (0, 0, 1) by 270 degrees in RotateAboutVertical yields (-1, 0, 0), so for x
    // other than 0 the angle belongs to the reversed vector. SetupTurn counts on this.
    float fDegrees = 90.0f - std::atan(fRatio) * 57.29578f;
    if (a_rDirection.x > 0.0f)
        fDegrees += 180.0f;
    return fDegrees;
}

void CKHkWalkingCharacter::RotateAboutVertical(const KV3d& a_rSource, KV3d& a_rDestination, float a_fRadians)
{
    const float c = std::cos(a_fRadians), s = std::sin(a_fRadians);
    // The copy lets source and destination be the same vector, as x is overwritten before z is
    // computed. The destination's y is not touched; (0, 0, 1) turned by 90 degrees gives x = 1, z
    // = 0.
    const KV3d vSource = a_rSource;
    a_rDestination.x = vSource.x * c + vSource.z * s;
    a_rDestination.z = vSource.z * c - vSource.x * s;
}

void CKHkWalkingCharacter::SetupTurn()
{
    KV3d vD = m_v3Direction;
    KV3d vMinus{-vD.x, -vD.y, -vD.z};
    // At the start of the path the direction is the forward tangent, but the walker arrived facing
    // against it. HeadingOf answers for the reversed vector, so vD gives the present facing and
    // vMinus the wanted one.
    if (m_fDistance == 0.0f)
    {
        m_fHeading = HeadingOf(vD) * WalkDegreesToRadians;
        m_fTargetHeading = HeadingOf(vMinus) * WalkDegreesToRadians;
        // The direction is shown by ApplyPlacement in this same frame; reversing it keeps the
        // walker facing the way it came until the turn moves on.
        m_v3Direction = {-m_v3Direction.x, -m_v3Direction.y, -m_v3Direction.z};
    }
    else
    {
        // At the far end the walker already faces along the tangent, so the two headings swap
        // roles.
        m_fHeading = HeadingOf(vMinus) * WalkDegreesToRadians;
        m_fTargetHeading = HeadingOf(vD) * WalkDegreesToRadians;
    }
    m_fTurnRate = TurnSpeed();
}

std::uint8_t CKHkWalkingCharacter::UpdateTurn()
{
    if (m_fHeading != m_fTargetHeading)
    {
        // The turn ends only on exact equality, so this has to land on the target itself and not
        // merely near it. Headings equal from the beginning skip the turning altogether.
        m_fHeading = KCharacterTurn(m_fHeading, m_fTargetHeading, FrameTime() * m_fTurnRate);
        const KV3d vForward{0.0f, 0.0f, 1.0f};
        KV3d vShown{0.0f, 0.0f, 0.0f};
        RotateAboutVertical(vForward, vShown, m_fHeading);
        m_v3Direction = vShown;
        if (m_fHeading != m_fTargetHeading)
            return StateTurn;
    }
    std::uint8_t uNext;
    if (m_fDistance != 0.0f)
    {
        uNext = StateWalkBack;
        // The path is placed again at the end so that the direction becomes the exact tangent
        // instead of the last turned vector, which lies flat. The tangent points forward, hence
        // the reversal for walking back.
        m_fDistance = GetPathLength();
        EvaluatePath(m_fDistance, false);
        m_v3Direction = {-m_v3Direction.x, -m_v3Direction.y, -m_v3Direction.z};
    }
    else
    {
        uNext = StateWalk;
        EvaluatePath(0.0f, false);
    }
    TakeUpFromFrame();
    return uNext;
}

void CKHkWalkingCharacter::ApplySideStep(float a_fLength, const KV3d& a_rPush)
{
    if (a_fLength == 0.0f)
    {
        // A frame without a push forgets the chosen side, so the next push picks one afresh.
        m_u32WalkFlags &= ~(3u << SideShift);
        return;
    }
    const GfxMatrix* pModel = KCharacterModel(m_pNode);
    const KV3d vRight = pModel ? KCharacterKV(pModel->m_vRight) : KV3d{1.0f, 0.0f, 0.0f};
    // The side is chosen on the first pushed frame and then kept: 1 along the node's right, 2
    // against it. A push that swings round meanwhile cannot make the walker jump across its path.
    if (GetSide() == 0)
        m_u32WalkFlags |= (GfxDot3(vRight, a_rPush) >= 0.0f ? 1u : 2u) << SideShift;
    // With a largest step of 2 and a push of 0.5 the offset is 1. It is added to the position the
    // path has just given and leaves the distance alone, so it does not build up from frame to
    // frame.
    m_fSideOffset = SideStep() * a_fLength;
    const float fSign = GetSide() == 1 ? 1.0f : -1.0f;
    m_v3Position.x += vRight.x * m_fSideOffset * fSign;
    m_v3Position.y += vRight.y * m_fSideOffset * fSign;
    m_v3Position.z += vRight.z * m_fSideOffset * fSign;
}

void CKHkWalkingCharacter::StepSide(bool a_bBackward)
{
    const KV3d vPush = KCharacterKV(m_oAvoidance.m_vPush);
    // The negated test below also catches a NaN length. NaN is not equal to itself, so it becomes
    // 0 and no side step is made.
    float fLength = TableSqrt(GfxDot3(vPush, vPush));
    // A push longer than 1 gives the full side step, never more.
    if (!(fLength <= 1.0f))
        fLength = fLength == fLength ? 1.0f : 0.0f;
    // A speed of 2 and a frame time of 0.05 move the distance by 0.1. It may pass either end of
    // the path here; OnState pins it afterwards where the walker turns.
    const float fStep = FrameTime() * WalkSpeed();
    m_fDistance += a_bBackward ? -fStep : fStep;
    EvaluatePath(m_fDistance, true);
    if (a_bBackward)
        m_v3Direction = {-m_v3Direction.x, -m_v3Direction.y, -m_v3Direction.z};
    ApplySideStep(fLength, vPush);
}

void CKHkWalkingCharacter::AdvanceForward()
{
    StepSide(false);
}

void CKHkWalkingCharacter::AdvanceBackward()
{
    StepSide(true);
}

void CKHkWalkingCharacter::SnapToGround()
{
    CKCollisionQueries* pQueries = KCharacterQueries();
    if (!pQueries)
        return;
    // Probes at the position the state machine has just reached, side step included.
    pQueries->ProbeGround(m_oProbeParameters, m_oProbe, m_v3Position);
    switch (m_oProbe.m_iState)
    {
    case CSGroundContact::OnSurface:
    case CSGroundContact::Below:
    {
        m_v3Up = m_oProbe.m_vNormal;
        // The height comes from m_fGroundStep, which InitStates copied from the tuning; changing
        // the tuning later has no effect until that runs again. It is added before any transform,
        // so on a moving ground it counts along that ground's own y.
        KV3d vPoint{m_oProbe.m_vPoint.x, m_oProbe.m_vPoint.y + m_fGroundStep, m_oProbe.m_vPoint.z};
        // A moving ground's points are in its own frame.
        const GfxMatrix* pToWorld = m_oProbe.m_pMesh ? m_oProbe.m_pMesh->GetLocalToWorld() : nullptr;
        if (pToWorld && m_oProbe.m_pMesh->GetClassId() == CDynamicGround::ClassId)
            vPoint = KTransformPoint(vPoint, *pToWorld);
        m_v3Position = vPoint;
        SetOffGround(0);
        break;
    }
    // The move is refused and the walker stays where the frame began, though the distance along
    // the path has still advanced.
    case CSGroundContact::FarBelow: m_v3Position = m_v3PrevPosition; break;
    case CSGroundContact::NoGround:
        // The first frame without ground only sets the flag and keeps the path's height. From the
        // next one on the previous height is held while x and z go on, until a surface is found
        // again.
        if (IsOffGround())
            m_v3Position.y = m_v3PrevPosition.y;
        else
            SetOffGround(1);
        break;
    default: break;
    }
}

void CKHkWalkingCharacter::ApplyPlacement()
{
    GfxMatrix* pModel = KCharacterModel(m_pNode);
    if (!pModel)
        return;
    KV3d vUp = m_v3Up;
    KV3d vAt = m_v3Direction;
    // Takes the part along up out of the direction: up (0, 1, 0) and direction (0.6, 0.8, 0) give
    // 0.8, leaving (0.6, 0, 0), which is normalised to (1, 0, 0). This holds only for an up vector
    // of length 1.
    const float fAlong = GfxDot3(vUp, vAt);
    vAt = {vAt.x - vUp.x * fAlong, vAt.y - vUp.y * fAlong, vAt.z - vUp.z * fAlong};
    V3dNormalize(vAt);
    pModel->m_vPos = KCharacterGfx(m_v3Position);
    pModel->m_vUp = KCharacterGfx(vUp);
    pModel->m_vAt = KCharacterGfx(vAt);
    // Right is up x at: (0, 1, 0) and (0, 0, 1) give (1, 0, 0). ApplySideStep reads it back in the
    // next frame to tell the sides apart.
    pModel->m_vRight = {vUp.y * vAt.z - vUp.z * vAt.y, vUp.z * vAt.x - vUp.x * vAt.z, vUp.x * vAt.y - vUp.y * vAt.x};
    KCharacterMarkDirty(m_pNode);
}

void CKHkWalkingCharacter::UpdateAnimation()
{
    auto* pNode = dynamic_cast<CAnimatedNode*>(m_pNode);
    if (!pNode || !m_pAnimations)
        return;
    const int iRequested = GetRequestedAnimation();
    // Starts an animation only when the wish differs from what plays, so asking for the same entry
    // each frame does no harm. Otherwise the time moves on only while the node's stamp equals the
    // current frame counter.
    if (iRequested != GetPlayingAnimation())
    {
        const CSAnimationPair oPair = m_pAnimations->GetPair(iRequested);
        if (m_fBlendTime == 0.0f)
            pNode->SetAnimation(oPair, 0.0f);
        else
            pNode->SetAnimationBlended(oPair, 1, 0.0f, m_fBlendTime);
        SetPlaying(iRequested);
    }
    else if (pNode->m_uStamp == KSceneFrameCounter())
        pNode->m_fAnimationTime += FrameTime();
}

void CKHkWalkingCharacter::UpdateWalk(IKTime* a_pTime)
{
    // The order matters: FrameTime reads this time, and the previous position must be kept before
    // the state machine moves the walker, because SnapToGround may fall back on it.
    m_pTime = a_pTime;
    m_v3PrevPosition = m_v3Position;
    RunStateMachine();
    if (IsGroundFollowing())
        SnapToGround();
    ApplyPlacement();
    UpdateAnimation();
}

void CKHkWalkingCharacter::SetNodeEffectActive(bool a_bOn)
{
    // Effects other than particles are left as they are.
    if (auto* pParticles = dynamic_cast<CParticlesNodeFx*>(m_pNodeFx))
        pParticles->SetActive(a_bOn);
}

void CKHkWalkingCharacter::SyncFromNode()
{
    const GfxMatrix* pModel = KCharacterModel(m_pNode);
    if (!pModel)
        return;
    m_v3Position = m_v3PrevPosition = KCharacterKV(pModel->m_vPos);
    m_v3Up = KCharacterKV(pModel->m_vUp);
    m_v3Direction = KCharacterKV(pModel->m_vAt);
}

void CKHkWalkingCharacter::StartWalk()
{
    m_fDistance = 0.0f;
    const GfxMatrix* pModel = KCharacterModel(m_pNode);
    if (m_pPath)
    {
        KV3d vTangent = m_v3Direction;
        // The path's start replaces the home position that was loaded. Without a path the node's
        // own place becomes home, so StopWalk returns the walker to where it began in both cases.
        m_pPath->SetDistance(m_v3HomePosition, 0.0f, &vTangent);
        if (m_pPath->m_pPath)
            m_v3Direction = vTangent;
    }
    else if (pModel)
    {
        m_v3HomePosition = KCharacterKV(pModel->m_vPos);
        m_v3Direction = KCharacterKV(pModel->m_vAt);
    }
    m_v3Position = m_v3PrevPosition = m_v3HomePosition;
    TakeUpFromFrame();
    m_u32StateTimer = 0;
    m_pTime = nullptr;
    auto* pAnimated = dynamic_cast<CAnimatedNode*>(m_pNode);
    const int iEntry = m_pPath ? AnimWalk : AnimIdle;
    // Marks the entry as playing before EnterDirectly requests the same one, so the first
    // UpdateAnimation sees no difference and does not start it a second time.
    SetPlaying(iEntry);
    if (pAnimated && m_pAnimations)
        pAnimated->SetAnimation(m_pAnimations->GetPair(iEntry), 0.0f);
    EnterDirectly(m_pPath ? StateWalk : StateIdle);
    SetNodeEffectActive(true);
    SetOffGround(0);
    // The indices run crosswise: tuning 7 is the first tolerance and tuning 6 the second.
    m_oProbeParameters.m_fTolerance1 = m_afTuning[7];
    m_oProbeParameters.m_fTolerance2 = m_afTuning[6];
    m_oProbeParameters.m_uAllGrounds = 0;
    m_oProbe = CSGroundContact();
    m_oProbe.m_iState = CSGroundContact::NoGround;
    m_oProbe.m_uProbeInterval = 0;
    m_oProbe.m_uSector = 0;
    // The walker takes part in the level's avoidance from its start.
    if (!m_bAvoiding)
        if (CKSrvAvoidance* pAvoidance = WalkAvoidance(); pAvoidance && pAvoidance->GetAgentCount() < CKSrvAvoidance::MaxAgents)
        {
            // The node is set before the record is handed over. When the service is full the
            // walker walks unregistered, and the flag stays false so that a later start tries
            // again.
            m_oAvoidance.m_pNode = m_pNode;
            pAvoidance->Register(&m_oAvoidance);
            m_bAvoiding = true;
        }
    if (CSSoundObject* pSound = WalkSoundObject(m_pSound))
        if (CKSoundManager* pSounds = WalkSounds())
        {
            pSounds->AttachSoundObject(pSound, m_pNode);
            pSounds->PlaySound(pSound, true, 0.0f, false, 1.0f);
        }
}

void CKHkWalkingCharacter::StopWalk()
{
    SetNodeEffectActive(false);
    SetPlaying(AnimIdle);
    if (auto* pAnimated = dynamic_cast<CAnimatedNode*>(m_pNode); pAnimated && m_pAnimations)
        pAnimated->SetAnimation(m_pAnimations->GetPair(AnimIdle), 0.0f);
    // Only the mirror returns to idle. The table keeps its state and no leave callback runs here;
    // the next StartWalk enters its state anew.
    m_u32WalkFlags &= ~StateMask;
    if (GfxMatrix* pModel = KCharacterModel(m_pNode))
    {
        pModel->m_vPos = KCharacterGfx(m_v3HomePosition);
        // The matrix now holds a position, so it must not go on being marked as identity. Its
        // rotation stays as the walk left it.
        pModel->m_uFlags &= ~GfxMatrixIdentity;
        GfxFrameMarkDirty(m_pNode->GetFrame());
    }
    if (CSSoundObject* pSound = WalkSoundObject(m_pSound))
        if (CKSoundManager* pSounds = WalkSounds())
            pSounds->StopSound(pSound);
    m_fDistance = 0.0f;
    LeaveAvoidance();
}

void CKHkWalkingCharacter::LeaveAvoidance()
{
    // Clear, the destructor and StopWalk may all come here in turn; the flag makes every call
    // after the first do nothing.
    if (!m_bAvoiding)
        return;
    if (CKSrvAvoidance* pAvoidance = WalkAvoidance())
        pAvoidance->Unregister(&m_oAvoidance);
    m_oAvoidance.m_pNode = nullptr;
    m_bAvoiding = false;
}

void CKHkWalkingCharacter::AttachNodeEffect()
{
    // An effect that is the node itself cannot be hung below itself.
    if (!m_pNodeFx || !m_pNode || m_pNodeFx == static_cast<CSGLeaf*>(m_pNode))
        return;
    if (CSGBranch* pParent = m_pNodeFx->m_pParent)
        pParent->RemoveChild(m_pNodeFx);
    auto* pAnimated = dynamic_cast<CAnimatedNode*>(m_pNode);
    // A bone index past the last bone falls through to the plain child case. If the node is no
    // branch either, the effect stays detached, having already left its old parent.
    if (pAnimated && m_u8BoneIndex < pAnimated->GetBoneCount())
        pAnimated->AttachChildToBone(m_u8BoneIndex, m_pNodeFx);
    else if (auto* pBranch = dynamic_cast<CSGBranch*>(m_pNode))
        pBranch->AddChild(m_pNodeFx);
}

int CKHkWalkingCharacterLife::DeclareSave(int a_iKind)
{
    if (m_pHook)
        m_pHook->DeclareSave(a_iKind);
    if (a_iKind != KSaveCheckpoint && a_iKind != KSaveProgress && a_iKind != KSaveOptions)
        KRegisterForSave(this);
    return 1;
}

CKHkWalkingCharacter* CKHkWalkingCharacterLife::Character() const
{
    // The callers test the result, so a life without a walking hook passes its calls over
    // silently.
    return KCastRef<CKHkWalkingCharacter>(m_pHook);
}

void CKHkWalkingCharacterLife::Start()
{
    if (CKHkWalkingCharacter* pHook = Character())
        pHook->StartWalk();
}

void CKHkWalkingCharacterLife::Stop()
{
    if (CKHkWalkingCharacter* pHook = Character())
        pHook->StopWalk();
}

void CKHkWalkingCharacterLife::Update(IKTime* a_pTime)
{
    if (CKHkWalkingCharacter* pHook = Character())
        pHook->UpdateWalk(a_pTime);
}

void CKHkWalkingCharacterLife::OnThaw()
{
    // The node may stand elsewhere after a thaw; setting the previous position too keeps the
    // ground fallback from pulling the walker back.
    if (CKHkWalkingCharacter* pHook = Character())
        pHook->SyncFromNode();
}

int CKGrpWalkingCharacter::DeclareSave(int a_iKind)
{
    IKGroup<IKHook>::DeclareSave(a_iKind);
    if (a_iKind != KSaveCheckpoint && a_iKind != KSaveProgress && a_iKind != KSaveOptions)
        KRegisterForSave(this);
    return 1;
}

int CKGrpWalkingCharacter::Load(IKFile* a_pFile, int a_iKind)
{
    // Other kinds carry no group record, so nothing is read and success is reported.
    return a_iKind == KSaveLevel ? IKGroup<IKHook>::Load(a_pFile, a_iKind) : 1;
}

int CKGrpStorageStd::DeclareSave(int a_iKind)
{
    KRegisterForSave(this);
    return IKGroup<IKHook>::DeclareSave(a_iKind);
}

int CKGrpStorageStd::Load(IKFile* a_pFile, int a_iKind)
{
    return a_iKind == KSaveLevel ? IKGroup<IKHook>::Load(a_pFile, a_iKind) : 1;
}
