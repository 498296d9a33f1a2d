/*
 * Moves a block along a track when a hero pushes it, on a slope, in an automatic run or in a
 * tumble. Each Update first lets the automatic modes or the slope set m_fForce, then Move turns it
 * into a speed and a distance along the track, the ground may correct the pose, and the node and
 * its blocked path cells follow. The force is cleared at the end, so a push lasts one update.
 * m_fPosition runs one step ahead of m_fPrevPosition, the distance at which the block is shown.
 * Load and Save share one field list, and ApplyLevelValues rebuilds the running state from it.
 */
#include "Legacy/Gameplay/Mechanisms/IKHkPushPull.h"

#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Effects/INodeFx.h"
#include "Legacy/Scene/KNodeHelpers.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Legacy/Services/PathFinding/IKPath.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <cmath>
#include <cstdint>

namespace
{
constexpr KV3d PushPullVertical = {0.0f, 1.0f, 0.0f};

template<class T>
void PushPullWrite(IKFile* a_pFile, const T& a_rValue)
{
    a_pFile->WriteValues(&a_rValue, int(sizeof(T)), 1);
}

// The record's plain values and references in file order, for Load and
// Save alike: a_fnValue(field) and a_fnRef(field, kind word).
template<class TBlock, class TValue, class TRef, class TDesc>
void PushPullRecord(TBlock& a_r, TValue a_fnValue, TRef a_fnRef, TDesc a_fnDesc)
{
    // This order is the level record's layout. A field added, removed or moved here changes
    // reading and writing together, and RecordSize has to agree with it.
    a_fnValue(a_r.m_u16LevelFlags);
    for (KV3d* p : {&a_r.m_vTrackPoint, &a_r.m_vForward, &a_r.m_vUp, &a_r.m_vExtra})
        a_fnValue(*p);
    for (float* p : {&a_r.m_fForwardTurnSpeed, &a_r.m_fUpTurnSpeed, &a_r.m_fPushAccel, &a_r.m_fAutoAccel,
                     &a_r.m_fAutoSpeed, &a_r.m_fSlideForce, &a_r.m_fSlideMinAngle, &a_r.m_fSlideStopSpeed})
        a_fnValue(*p);
    a_fnRef(a_r.m_pPath, CKFlaggedPath::ClassWord);
    a_fnRef(a_r.m_pSpline, IKPath::ClassWord);
    for (float* p : {&a_r.m_fStartPosition, &a_r.m_fBoxHeight, &a_r.m_fBoxDepth, &a_r.m_fPushFactor, &a_r.m_fKeptA,
                     &a_r.m_fTumbleStartSpeed, &a_r.m_fTumbleAccel})
        a_fnValue(*p);
    a_fnRef(a_r.m_pWall, IKBoundingVolume::ClassWord);
    for (float* p : {&a_r.m_fKeptB, &a_r.m_fKeptC, &a_r.m_fKeptD})
        a_fnValue(*p);
    a_fnDesc(a_r.m_oFxDesc);
    a_fnRef(a_r.m_pDebris, CSGLeaf::ClassWord);
    a_fnRef(a_r.m_pDustFx, INodeFx::ClassWord);
    a_fnValue(a_r.m_fScrapeThreshold);
    a_fnRef(a_r.m_pScrapeSound, CKSoundDictionaryID::ClassWord);
    a_fnRef(a_r.m_pGround, CDynamicGround::ClassWord);
    for (std::uint16_t* p : {&a_r.m_u16GrabFrontEvent, &a_r.m_u16ReleaseFrontEvent, &a_r.m_u16GrabBackEvent,
                             &a_r.m_u16ReleaseBackEvent})
        a_fnValue(*p);
    a_fnValue(a_r.m_vBlockHalfSize);
    a_fnValue(a_r.m_fMarkerSize);
}

KV3d PushPullScaled(const KV3d& a_rV, float a_fScale)
{
    return {a_rV.x * a_fScale, a_rV.y * a_fScale, a_rV.z * a_fScale};
}

KV3d PushPullAdd(const KV3d& a_rA, const KV3d& a_rB)
{
    return {a_rA.x + a_rB.x, a_rA.y + a_rB.y, a_rA.z + a_rB.z};
}

// s = normalise(u x f with its y set to 0): the horizontal side of a frame.
KV3d PushPullSide(const KV3d& a_rUp, const KV3d& a_rForward)
{
    // With up (0, 1, 0) and forward (0, 0, 1) the side is (1, 0, 0).
    KV3d vSide = KMecaCross(a_rUp, a_rForward);
    vSide.y = 0.0f;
    return KMecaNormalised(vSide);
}

// The angle of a direction: the arc cosine of |z| in degrees, negated when
// it points down.
float PushPullDirectionAngle(const KV3d& a_rDirection)
{
    // The direction (0, 0.5, 0.866) gives about 30 degrees and (0, -0.5, 0.866) about -30. The
    // absolute value makes opposite z directions read alike.
    const float fAngle = KMecaAcosDegrees(std::fabs(a_rDirection.z));
    return a_rDirection.y < 0.0f ? -fAngle : fAngle;
}

void PushPullSetFlag(std::uint16_t& a_rFlags, std::uint16_t a_uFlag, bool a_bOn)
{
    a_rFlags = std::uint16_t(a_bOn ? (a_rFlags | a_uFlag) : (a_rFlags & ~a_uFlag));
}
} // namespace

int IKHkPushPull::OnMessage(int a_iMessage, void* a_pParameter)
{
    // An answer of 0 means the base took the message as a select or release, so it must not reach
    // the switch below.
    if (IKHkMeca::OnMessage(a_iMessage, a_pParameter) == 0)
        return 0;
    const int iMessage = a_iMessage & 0xFFFF;
    const auto Toggle = [this](std::uint16_t a_uFlag) { m_u16Flags ^= a_uFlag; };
    switch (iMessage)
    {
    case MessageHold:
    {
        // The side the hero stands on picks the event pair, for the grab and the release alike.
        const bool bBack = IsFromBack();
        // The parameter serves as a yes or no: non-null takes hold, null lets go.
        if (a_pParameter)
        {
            m_u16Flags |= FlagHeld;
            KSetEventFlag(bBack ? m_u16GrabBackEvent : m_u16GrabFrontEvent);
        }
        else
        {
            m_u16Flags &= std::uint16_t(~FlagHeld);
            KSetEventFlag(bBack ? m_u16ReleaseBackEvent : m_u16ReleaseFrontEvent);
        }
        // A push that came before the change of grip must not move the block after it.
        m_fForce = 0.0f;
        return 0;
    }
    case MessagePush:
        if (a_pParameter)
        {
            // The parameter points to a float. A push of 2 with factor 0.5 gives force 1 from the
            // front and -1 from the back, because positive always means towards the track's end.
            // The force is replaced, not summed, so the last push before an update counts.
            const float fForce = m_fPushFactor * *static_cast<const float*>(a_pParameter);
            m_fForce = IsFromBack() ? -fForce : fForce;
        }
        return 0;
    case 0x0996: m_u16Flags |= FlagForward; break;
    case 0x0997: m_u16Flags &= std::uint16_t(~FlagForward); break;
    case 0x0998: m_u16Flags |= FlagBackward; break;
    case 0x0999: m_u16Flags &= std::uint16_t(~FlagBackward); break;
    case 0x099A: m_u16Flags |= FlagSlides; break;
    case 0x099B: m_u16Flags &= std::uint16_t(~FlagSlides); break;
    case 0x099C:
    case 0x099D:
    case 0x099E:
    {
        // The three rules have meaning only with FlagOneWay: with it the message flips its rule,
        // without it the rule is cleared.
        const std::uint16_t uRule = iMessage == 0x099C ? FlagRuleAhead : (iMessage == 0x099D ? FlagRuleBack : FlagRuleFront);
        if (m_u16Flags & FlagOneWay)
            Toggle(uRule);
        else
            m_u16Flags &= std::uint16_t(~uRule);
        break;
    }
    case 0x099F: m_u16Flags |= FlagOneWay; break;
    // Leaving one-way mode drops its rules too, since Move tests them without looking at
    // FlagOneWay.
    case 0x09A0: m_u16Flags &= std::uint16_t(~(FlagOneWay | FlagRuleAhead | FlagRuleBack | FlagRuleFront)); break;
    // This and the next two only request a mode; RunAutomaticModes carries it out on later
    // updates. If several are set, the tumble goes first, then the start, then the end.
    case 0x09A2: m_u16Flags |= FlagToStart; break;
    case 0x09A3: m_u16Flags |= FlagToEnd; break;
    case 0x09A4: m_u16Flags |= FlagTumble; break;
    case 0x09A5: m_u8State ^= StateNoFront; break;
    case 0x09A6: m_u8State ^= StateNoBack; break;
    case 0x09A7:
    {
        // The jump bit stays up until a second message flips it back or Move uses it with the
        // block free.
        m_u8State ^= StateJump;
        const bool bJump = (m_u8State & StateJump) != 0;
        // On a free block FlagBlocked makes the next Move keep m_fPrevPosition. In the other cases
        // the heroes group is told 1 when the jump is switched on and 0 when it is switched off.
        if (bJump && !IsHeld())
            m_u16Flags |= FlagBlocked;
        else if (IKGrpLeader* pHeroes = KMecaHeroesGroup())
            pHeroes->OnMessage(MessageJumpNotice, reinterpret_cast<void*>(std::intptr_t(bJump ? 1 : 0)));
        break;
    }
    default: break;
    }
    // The mode messages also answer 1; apart from the base's messages, only hold and push answer
    // 0.
    return 1;
}

int IKHkPushPull::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel || (a_iKind >= KSaveCheckpoint && a_iKind <= KSaveOptions))
        KRegisterForSave(this);
    return 1;
}

int IKHkPushPull::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveCheckpoint)
    {
        // The bytes come from the running flags, which messages may have changed since the level
        // was loaded. Their order must match auBits in Load.
        const std::uint8_t auBytes[6] = {
            std::uint8_t((m_u16Flags & FlagSlides) != 0),   std::uint8_t((m_u16Flags & FlagForward) != 0),
            std::uint8_t((m_u16Flags & FlagBackward) != 0), std::uint8_t((m_u16Flags & FlagOneWay) != 0),
            std::uint8_t((m_u8State & StateNoFront) != 0),  std::uint8_t((m_u8State & StateNoBack) != 0)};
        a_pFile->WriteValues(auBytes, 1, 6);
        // The distance saved is the one the block is shown at, not the pending step ahead of it.
        PushPullWrite(a_pFile, m_fPrevPosition);
        return 1;
    }
    if (a_iKind != KSaveLevel)
        return 1;
    PushPullRecord(
        *this, [&](const auto& a_rValue) { PushPullWrite(a_pFile, a_rValue); },
        [&](auto* a_pObject, std::uint32_t) { KWriteObjectRef(a_pFile, a_pObject); },
        [&](const KSMecaFxDesc& a_rDesc) { KWriteMecaFxDesc(a_pFile, a_rDesc); });
    return 1;
}

int IKHkPushPull::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    // Once a read fails, the lambdas below skip every later field, which then keeps its earlier
    // value.
    bool bRead = true;
    if (a_iKind == KSaveLevel)
    {
        // The size is checked before the first field, so a short record leaves the block as it
        // was.
        if (!KRecordHolds(a_pFile, RecordSize))
            return 0;
        PushPullRecord(
            *this, [&](auto& a_rValue) { bRead = bRead && KReadValue(a_pFile, a_rValue); },
            [&](auto*& a_rpObject, std::uint32_t a_uWord) { bRead = bRead && KReadKindRef(a_pFile, a_rpObject, a_uWord); },
            [&](KSMecaFxDesc& a_rDesc) { bRead = bRead && KReadMecaFxDesc(a_pFile, a_rDesc); });
    }
    else if (a_iKind == KSaveCheckpoint)
    {
        // The checkpoint is read into locals first, so a failed read changes neither the level
        // flags nor the start distance.
        std::uint8_t auBytes[6] = {};
        float fDistance = 0.0f;
        bRead = KRecordHolds(a_pFile, SaveStateSize) && a_pFile->ReadValues(auBytes, 1, 6) == 6
                && KReadValue(a_pFile, fDistance);
        if (bRead)
        {
            constexpr std::uint16_t auBits[6] = {LevelSlides, LevelForward, LevelBackward,
                                                 LevelOneWay, LevelNoFront, LevelNoBack};
            // The saved modes replace the level's own, because ApplyLevelValues derives the
            // running flags from m_u16LevelFlags.
            for (int i = 0; i < 6; ++i)
                PushPullSetFlag(m_u16LevelFlags, auBits[i], auBytes[i] != 0);
            m_fStartPosition = fDistance;
        }
    }
    // This runs for every kind that gets here, even after a failed field, so the running state
    // always agrees with the level values.
    ApplyLevelValues();
    return bRead ? 1 : 0;
}

void IKHkPushPull::ApplyLevelValues()
{
    // The side the hero stands on survives, and the low four level bits carry over at the same
    // positions. Every other running flag is dropped, including a hold, a tumble or an automatic
    // run.
    m_u16Flags = std::uint16_t((m_u16Flags & FlagFromBack) | (m_u16LevelFlags & 0xF) | FlagAtRest);
    m_u8State = std::uint8_t((m_u8State & 0xC0) | StateLost);
    if (m_u16LevelFlags & LevelNoFront)
        m_u8State |= StateNoFront;
    if (m_u16LevelFlags & LevelNoBack)
        m_u8State |= StateNoBack;
    // Equal positions mean no step is pending, so Update leaves the block alone until a force
    // arrives.
    m_fPosition = m_fPrevPosition = m_fStartPosition;
    m_fForce = 0.0f;
    // Current and target start equal, so the block does not swing into its first pose.
    m_oForwardSmoother = {m_vForward, m_vForward, m_fForwardTurnSpeed};
    m_oUpSmoother = {m_vUp, m_vUp, m_fUpTurnSpeed};
    m_fSpeed = m_fForceCopy = m_fAccelNow = 0.0f;
    m_fTumbleSpeed = m_fTumbleAngularSpeed = 0.0f;
    m_oProbeInput = {m_fBoxHeight * 0.5f, m_fBoxHeight, 0};
    m_oProbe = {};
    m_oProbe.m_iState = CSGroundContact::NoGround;
}

void IKHkPushPull::OnNodeChanged(CSGLeaf* a_pNewNode)
{
    if (m_pDustFx)
    {
        // The effect leaves its old parent before joining the new node. If the new node is not a
        // branch, the effect stays without a parent.
        if (m_pDustFx->m_pParent)
            m_pDustFx->m_pParent->RemoveChild(m_pDustFx);
        if (auto* pBranch = dynamic_cast<CSGBranch*>(a_pNewNode))
            pBranch->AddChild(m_pDustFx);
    }
    KMecaBindSound(m_pScrapeSound, a_pNewNode);
}

float IKHkPushPull::TrackLength() const
{
    // Without a curve the length is 0, which leaves the block no distance to travel.
    return m_pSpline ? m_pSpline->GetLength() : 0.0f;
}

void IKHkPushPull::EvaluateTrack(float a_fDistance)
{
    // Both the point and the forward direction are overwritten, so a ground correction to the
    // point has to be made again after each call.
    if (m_pSpline)
        m_pSpline->ComputePoint(m_vTrackPoint, a_fDistance, &m_vForward);
}

void IKHkPushPull::ProbeGround()
{
    const int iState = KProbeMecaGround(m_pGround, m_oProbeInput, m_oProbe, m_vTrackPoint);
    // The comparison relies on the order of the contact states: those up to FarBelow are taken to
    // carry a usable contact.
    if (iState <= CSGroundContact::FarBelow)
    {
        // An upright block ignores the slope's normal but still takes the contact point.
        m_vUp = (m_u16LevelFlags & LevelKeepsUpright) ? PushPullVertical : m_oProbe.m_vNormal;
        m_vTrackPoint = KMecaContactPoint(m_oProbe);
    }
    else if (iState == CSGroundContact::NoGround)
    {
        // With no ground, the point stays where the curve put it.
        m_vUp = PushPullVertical;
        m_u8State |= StateLost;
    }
}

void IKHkPushPull::PlaceNode()
{
    m_oForwardSmoother.m_vTarget = m_vForward;
    m_oUpSmoother.m_vTarget = m_vUp;
    // The turn is spread over several updates only while a force acts. Callers that want the pose
    // at once clear m_fForce first, as OnStart does.
    if (m_fForce != 0.0f)
    {
        MovePointTowards(m_oForwardSmoother, m_fDeltaTime);
        MovePointTowards(m_oUpSmoother, m_fDeltaTime);
    }
    else
    {
        // At rest the block shows its track as it is; a later push turns it
        // on from there.
        m_oForwardSmoother.m_vCurrent = m_oForwardSmoother.m_vTarget;
        m_oUpSmoother.m_vCurrent = m_oUpSmoother.m_vTarget;
    }
    // Moving a vector towards another does not keep its length, and FaceDirection is given unit
    // axes.
    const KV3d vForward = KMecaNormalised(m_oForwardSmoother.m_vCurrent);
    const KV3d vUp = KMecaNormalised(m_oUpSmoother.m_vCurrent);
    FaceDirection(m_pNode, GfxVector3{vForward.x, vForward.y, vForward.z}, GfxVector3{vUp.x, vUp.y, vUp.z});
    // The track point lies at the block's base and the node at its centre. With height 2 and a
    // vertical up, the node sits 1 above the track.
    const KV3d v = PushPullAdd(m_vTrackPoint, PushPullScaled(vUp, m_fBoxHeight * 0.5f));
    SetNodeMatrixPosition(m_pNode, GfxVector3{v.x, v.y, v.z});
}

void IKHkPushPull::BlockCells(const KV3d& a_rAt)
{
    // With half size (1, 1, 1), a block at (5, 0, 5) marks the box from (4, -1, 4) to (6, 1, 6).
    const KV3d vMin = {a_rAt.x - m_vBlockHalfSize.x, a_rAt.y - m_vBlockHalfSize.y, a_rAt.z - m_vBlockHalfSize.z};
    const KV3d vMax = {a_rAt.x + m_vBlockHalfSize.x, a_rAt.y + m_vBlockHalfSize.y, a_rAt.z + m_vBlockHalfSize.z};
    // The centre is kept because FreeCells has to rebuild this same box, wherever the node stands
    // by then.
    m_vCellPosition = a_rAt;
    m_bCellBlocked = KMarkPathBox(a_rAt, vMin, vMax, true);
}

void IKHkPushPull::FreeCells()
{
    // If the marking did not succeed there is nothing to take back, and repeated calls do no harm.
    if (!m_bCellBlocked)
        return;
    const KV3d& v = m_vCellPosition;
    const KV3d& h = m_vBlockHalfSize;
    KMarkPathBox(v, {v.x - h.x, v.y - h.y, v.z - h.z}, {v.x + h.x, v.y + h.y, v.z + h.z}, false);
    m_bCellBlocked = false;
}

void IKHkPushPull::OnStart()
{
    if (m_pPath)
    {
        // The path's cursor starts where the block stands (a restored block
        // too), so that its first move raises only the stops it crosses.
        KV3d vScratch;
        m_pPath->SetDistance(vScratch, m_fPrevPosition, nullptr);
        EvaluateTrack(m_fPrevPosition);
    }
    else if (const GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode))
    {
        // Without a path the node's own matrix supplies the pose, so the block stays where the
        // scene placed it.
        m_vTrackPoint = {pMatrix->m_vPos.x, pMatrix->m_vPos.y, pMatrix->m_vPos.z};
        m_vForward = {pMatrix->m_vAt.x, pMatrix->m_vAt.y, pMatrix->m_vAt.z};
    }
    // The probe starts from m_vTrackPoint, so the point must be set first.
    if (m_u16LevelFlags & LevelFollowsGround)
        ProbeGround();
    // A zero force makes PlaceNode take the pose at once instead of turning towards it. The real
    // force is put back for the first update.
    const float fForce = m_fForce;
    m_fForce = 0.0f;
    PlaceNode();
    m_fForce = fForce;
    KMecaSwitchFx(m_pDustFx, false);
    m_u8State &= std::uint8_t(~StateMarker);
    KMecaSwitchVolume(m_pWall, !(m_u16LevelFlags & LevelWallOff));
    // This comes after PlaceNode, so the cells are marked at the final position.
    if (HasBlockBox())
        BlockCells(KMecaNodePosition(m_pNode));
}

void IKHkPushPull::OnSelected()
{
    KMecaPlaceMarker(m_pNode, m_fMarkerSize);
    m_u8State |= StateMarker;
}

void IKHkPushPull::OnDeselected()
{
    m_u8State &= std::uint8_t(~StateMarker);
}

void IKHkPushPull::Activate()
{
    KMecaShowNode(m_pNode, true);
    // The contact is reset below so that nothing found before the pause is carried on.
    if (m_pGround)
        m_pGround->SetActive(true);
    m_oProbe = {};
    m_oProbe.m_iState = CSGroundContact::NoGround;
}

void IKHkPushPull::Deactivate()
{
    // The block is only hidden: its place on the track and its blocked cells stay as they are.
    KMecaShowNode(m_pNode, false);
    m_u8State |= StateLost;
}

void IKHkPushPull::ForceRelease()
{
    if (!IsHeld())
        return;
    // FlagHeld falls last, so OnForcedRelease is entered with the block still held. The release
    // events that a hold message raises are not set here.
    m_fSpeed = 0.0f;
    OnForcedRelease();
    m_u16Flags &= std::uint16_t(~FlagHeld);
}

void IKHkPushPull::Update(IKTime* a_pTime)
{
    // The frame time is stored because Move, PlaceNode and the automatic modes all read it during
    // this update.
    m_fDeltaTime = KMecaFrameTime(a_pTime);
    // The curve evaluates the track: a block without both has no track.
    if (!m_pPath || !m_pSpline)
        return;
    // This runs before anything reads the force, since a mode may replace it or make the hero let
    // go.
    RunAutomaticModes();
    // The closed sides are tested on every update, so closing one also frees a block already held
    // from there.
    if ((m_u8State & StateNoFront) && !IsFromBack())
        ForceRelease();
    // The slope acts only on a free block with no automatic run and no jump waiting, and its force
    // would replace any other.
    if ((m_u8State & StateNoBack) && IsFromBack())
        ForceRelease();
    else if (!IsHeld() && (m_u16Flags & FlagSlides) && !(m_u16Flags & (FlagToStart | FlagToEnd))
             && !(m_u8State & StateJump))
        SlopeSlide();
    const float fLength = TrackLength();
    // This is taken after the automatic modes, which may have just started or ended the tumble,
    // and it holds for the rest of the update.
    const bool bTumbling = (m_u16Flags & FlagTumble) && !(m_u16Flags & FlagAtRest);
    // Nothing is pending and the force cannot move the block. On a track of length 10, a block at
    // 10 with force 1 stops here, while force -1 goes on.
    if (m_fPrevPosition == m_fPosition && !(m_fForce > 0.0f && m_fPrevPosition < fLength)
        && !(m_fForce < 0.0f && m_fPrevPosition > 0.0f))
    {
        m_fSpeed = 0.0f;
        m_fForce = 0.0f;
        return;
    }
    // Move sets the track point from the curve, so the ground probe has to follow it.
    Move();
    if (!bTumbling)
    {
        if (m_u16LevelFlags & LevelFollowsGround)
            ProbeGround();
        else
            m_vUp = PushPullVertical;
    }
    const bool bBox = HasBlockBox();
    // The old box is freed before the new one is marked. After a short step the two overlap, and
    // the other order would open cells the block still covers.
    if (bBox)
        FreeCells();
    if (bTumbling)
    {
        RotateNodeFrame(m_pNode, GfxVector3{1.0f, 0.0f, 0.0f}, m_fTumbleAngularSpeed * m_fDeltaTime);
        SetNodeMatrixPosition(m_pNode, GfxVector3{m_vTrackPoint.x, m_vTrackPoint.y, m_vTrackPoint.z});
    }
    else
        PlaceNode();
    if (bBox)
        BlockCells(KMecaNodePosition(m_pNode));
    // A hero who keeps pushing has to send the push again for every update.
    m_fForce = 0.0f;
}

void IKHkPushPull::RunAutomaticModes()
{
    const float fDt = m_fDeltaTime;
    // A requested tumble returns on every branch, so the runs to the start and the end wait until
    // it is over.
    if (m_u16Flags & FlagTumble)
    {
        // Held, the block (re)starts its tumble every update; the tumble
        // runs once the hero has let go.
        if (IsHeld())
        {
            StartTumble();
            return;
        }
        // A tumble that has not started waits for a hero.
        if (m_u16Flags & FlagAtRest)
            return;
        const float fDirection = m_fTumbleDirection;
        // The test is strict: going forward to 5, the tumble ends once the shown distance is past
        // 5, not at 5 itself.
        const bool bReached = fDirection > 0.0f ? m_fTumbleTarget < m_fPrevPosition : m_fPrevPosition < m_fTumbleTarget;
        if (bReached)
        {
            m_u16Flags = std::uint16_t((m_u16Flags & ~FlagTumble) | FlagAtRest);
            // Current and target both take the end pose, so PlaceNode does not turn the block away
            // from where the tumble left it.
            m_oForwardSmoother.m_vCurrent = m_oForwardSmoother.m_vTarget = m_vTumbleEndForward;
            m_oUpSmoother.m_vCurrent = m_oUpSmoother.m_vTarget = m_vTumbleEndUp;
            // The next push starts from rest.
            m_fSpeed = m_fForceCopy = 0.0f;
            return;
        }
        // With no force Move adds no step of its own; unless the block is blocked, it just carries
        // the new m_fPosition into m_fPrevPosition.
        m_fForce = 0.0f;
        // The speed grows before it is used: from 0 with acceleration 2 and a frame of 0.5, the
        // speed is 1 and the block advances 0.5.
        m_fTumbleSpeed += m_fTumbleAccel * fDt;
        m_fPosition += fDirection * m_fTumbleSpeed * fDt;
        return;
    }
    if (m_u16Flags & FlagToStart)
    {
        // The exact comparison works because Move clamps the distance to exactly 0.
        if (m_fPrevPosition != 0.0f)
        {
            ForceRelease();
            // Move reads the force as the speed to reach, so the sign alone chooses the way.
            m_fForce = -m_fAutoSpeed;
        }
        else
            m_u16Flags &= std::uint16_t(~FlagToStart);
        return;
    }
    if (m_u16Flags & FlagToEnd)
    {
        // Move clamps to this same length, so the run ends on equality here too.
        if (m_fPrevPosition != TrackLength())
        {
            ForceRelease();
            m_fForce = m_fAutoSpeed;
        }
        else
            m_u16Flags &= std::uint16_t(~FlagToEnd);
    }
}

void IKHkPushPull::StartTumble()
{
    // The path and the curve are used unchecked; Update has already returned if either is missing.
    const CKFlaggedPath& rPath = *m_pPath;
    const std::uint32_t uCount = rPath.GetFlagCount();
    // A stop has to be nearer than the whole track's length to count. Between two equally near
    // stops the first one wins.
    float fBest = TrackLength();
    std::uint32_t uNearest = 0;
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        const float fDistance = std::fabs(rPath.GetFlagDistance(i) - m_fPrevPosition);
        if (fDistance < fBest)
        {
            fBest = fDistance;
            uNearest = i;
        }
    }
    // The block tumbles the way it last moved: on when its speed is
    // positive, back otherwise.
    const bool bForward = m_fSpeed > 0.0f;
    // A block at the last stop moving on, or at the first moving back, has
    // no stop to tumble to: it stays at rest, still asked to tumble.
    if (uCount == 0 || (bForward && uNearest + 1 >= uCount) || (!bForward && uNearest == 0))
    {
        m_u16Flags |= FlagAtRest;
        return;
    }
    m_u16Flags &= std::uint16_t(~FlagAtRest);
    // With stops at 0, 5 and 10, a block at 5.2 has index 1 as its nearest, so it tumbles to 10
    // going forward and to 0 going back.
    m_fTumbleTarget = rPath.GetFlagDistance(bForward ? uNearest + 1 : uNearest - 1);
    m_fTumbleDirection = bForward ? 1.0f : -1.0f;
    KV3d vScratch;
    m_pPath->SetDistance(vScratch, m_fTumbleTarget, nullptr);

    KV3d vPoint;
    KV3d vDirection;
    m_pSpline->ComputePoint(vPoint, m_fTumbleTarget, &vDirection);
    KV3d vNormal = PushPullVertical;
    const int iState = KProbeMecaGround(m_pGround, m_oProbeInput, m_oProbe, vPoint);
    // Only these two states replace the point and the normal; otherwise the end pose stands on the
    // curve with a vertical up.
    if (iState == CSGroundContact::OnSurface || iState == CSGroundContact::Below)
    {
        vNormal = m_oProbe.m_vNormal;
        vPoint = KMecaContactPoint(m_oProbe);
    }
    // Building the side first and the forward from it gives three axes at right angles, even where
    // the curve is not square to the ground's normal.
    m_vTumbleEndSide = KMecaNormalised(KMecaCross(vNormal, vDirection));
    m_vTumbleEndUp = KMecaNormalised(vNormal);
    m_vTumbleEndForward = KMecaNormalised(KMecaCross(m_vTumbleEndSide, m_vTumbleEndUp));
    m_vTumbleEndPoint = PushPullAdd(vPoint, PushPullScaled(m_vTumbleEndUp, m_fBoxHeight * 0.5f));

    m_fTumbleSpeed = m_fTumbleStartSpeed;
    const KV3d vUp = m_oUpSmoother.m_vTarget;
    const KV3d vStartForward = KMecaNormalised(KMecaCross(PushPullSide(vUp, m_oForwardSmoother.m_vTarget), vUp));
    // The block makes one full turn plus the difference in slope: from 10 to 30 degrees it turns
    // 380.
    const float fTurn = PushPullDirectionAngle(m_vTumbleEndForward) - PushPullDirectionAngle(vStartForward) + 360.0f;
    const float fV0 = m_fTumbleStartSpeed;
    const float fRoot = 4.0f * m_fTumbleAccel * std::fabs(m_fTumbleTarget - m_fPrevPosition) + fV0 * fV0;
    // A zero acceleration would divide by zero and a negative fRoot has no square root; both give
    // a time of 0.
    const float fTime = m_fTumbleAccel != 0.0f && fRoot >= 0.0f ? (std::sqrt(fRoot) - fV0) * 0.5f / m_fTumbleAccel : 0.0f;
    // Without a travel time (no acceleration) the block slides over
    // without turning.
    m_fTumbleAngularSpeed = fTime > 0.0f && std::isfinite(fTime) ? fTurn / fTime : 0.0f;
}

void IKHkPushPull::SlopeSlide()
{
    const float fDt = m_fDeltaTime;
    // The limit scales with the frame: a stop speed of 2 at 0.02 clears speeds below 0.04.
    if (std::fabs(m_fSpeed) < m_fSlideStopSpeed * fDt)
        m_fSpeed = 0.0f;
    const KV3d f = m_oForwardSmoother.m_vTarget;
    const KV3d u = m_oUpSmoother.m_vTarget;
    // This is the tilt from vertical: an up of y 0.866 is about 30 degrees, enough for a minimum
    // of 20. Below the minimum the force is left as it was.
    if (KMecaAcosDegrees(std::fabs(u.y)) < m_fSlideMinAngle)
        return;
    const KV3d s = PushPullSide(u, f);
    const KV3d d = KMecaNormalised(KMecaCross(s, u));
    const KV3d n = KMecaNormalised(KMecaCross(d, s));
    // The steeper the forward direction, the stronger the pull: force 10, frame 0.02 and f.y 0.5
    // give 0.1, and a level track gives 0.
    const float fForce = m_fSlideForce * fDt * std::fabs(f.y);
    // The signs tell downhill from uphill. Forward (0, -0.5, 0.866) with up (0, 0.866, 0.5)
    // descends, both z are positive and the force is positive. On a climb up.z turns negative, so
    // the block slides back.
    const bool bSame = (n.z > 0.0f && d.z > 0.0f) || (n.z < 0.0f && d.z < 0.0f);
    m_fForce = bSame ? fForce : -fForce;
}

void IKHkPushPull::Move()
{
    const float fDt = m_fDeltaTime;
    if (m_fForce != 0.0f)
    {
        const float fAccel = (m_u16Flags & (FlagToStart | FlagToEnd)) ? m_fAutoAccel : m_fPushAccel;
        // From speed 0 towards force 1, acceleration 2 and a frame of 0.1 bring the speed to 0.2.
        // Without a force the block stops at once.
        m_fSpeed = KMecaApproach(m_fSpeed, m_fForce, fAccel * fDt);
        m_fForceCopy = m_fForce;
        m_fAccelNow = fAccel;
    }
    else
        m_fSpeed = 0.0f;

    // The limits below act on a copy, so m_fSpeed still tells StartTumble which way the block was
    // driven.
    float fSpeed = m_fSpeed;
    if (IsHeld())
    {
        // Ahead and back are seen from the hero: pushing from the back, ahead is a negative speed.
        // A free block skips these permissions.
        const bool bAhead = IsFromBack() ? fSpeed < 0.0f : fSpeed > 0.0f;
        const bool bBack = IsFromBack() ? fSpeed > 0.0f : fSpeed < 0.0f;
        if ((bAhead && !(m_u16Flags & FlagForward)) || (bBack && !(m_u16Flags & FlagBackward)))
            fSpeed = 0.0f;
    }

    // A blocked block drops its pending step and keeps its last direction, so the rule goes on
    // comparing with the way it was going when it was stopped.
    if (!(m_u16Flags & FlagBlocked))
    {
        m_fPrevPosition = m_fPosition;
        PushPullSetFlag(m_u16Flags, FlagWentForward, fSpeed > 0.0f);
    }
    const bool bWentForward = (m_u16Flags & FlagWentForward) != 0;
    // After a stop going forward, another forward speed keeps the block blocked, while a backward
    // one releases it from this rule.
    const bool bContinues = bWentForward ? fSpeed > 0.0f : fSpeed < 0.0f;
    const bool bBlocked = ((m_u16Flags & FlagRuleAhead) && bContinues)
                          || (IsHeld() && !IsFromBack() && (m_u16Flags & FlagRuleFront) && fSpeed < 0.0f)
                          || (IsHeld() && IsFromBack() && (m_u16Flags & FlagRuleBack) && fSpeed > 0.0f);
    PushPullSetFlag(m_u16Flags, FlagBlocked, bBlocked);

    const float fLength = TrackLength();
    // The speed is already a distance per update, so it is added without the frame time.
    float fStep = fSpeed > MaxForwardStep ? MaxForwardStep : fSpeed;
    float fPosition = m_fPrevPosition + fStep;
    if (fPosition < 0.0f || fPosition > fLength)
    {
        // At 9.8 on a track of 10, a step of 0.5 ends at 10. The zero step then tells Scrape that
        // the block is not sliding.
        fPosition = fPosition < 0.0f ? 0.0f : fLength;
        fStep = 0.0f;
    }
    m_fPosition = fPosition;

    KV3d vScratch;
    // A jump puts the path's cursor straight at the distance instead of moving it there. The bit
    // is cleared so that it happens once.
    if ((m_u8State & StateJump) && !IsHeld())
    {
        m_u8State &= std::uint8_t(~StateJump);
        m_pPath->SetDistance(vScratch, m_fPosition, nullptr);
    }
    else
        m_pPath->MoveTo(vScratch, m_fPosition, nullptr);

    // The pose is taken at the distance reached before this step, so a step that turns out blocked
    // is never shown.
    EvaluateTrack(m_fPrevPosition);
    Scrape(fStep);
}

void IKHkPushPull::Scrape(float a_fStep)
{
    // A blocked block may still have a step, but it does not move, so it raises no dust.
    const bool bMoving = (a_fStep > m_fScrapeThreshold || a_fStep < -m_fScrapeThreshold) && !(m_u16Flags & FlagBlocked);
    if (!bMoving)
    {
        KMecaSwitchFx(m_pDustFx, false);
        // StateScraping remembers whether the loop plays, so the sound is started and stopped once
        // per slide instead of on every update.
        if (m_u8State & StateScraping)
        {
            KMecaLoopSound(m_pScrapeSound, false);
            m_u8State &= std::uint8_t(~StateScraping);
        }
        return;
    }
    // The dust sits at the bottom of the trailing edge, in the node's own frame. With height 2 and
    // depth 4 it is at (0, -1, -2) going forward and (0, -1, 2) going back.
    const float fZ = (a_fStep > 0.0f ? -0.5f : 0.5f) * m_fBoxDepth;
    SetNodeMatrixPosition(m_pDustFx, GfxVector3{0.0f, -0.5f * m_fBoxHeight, fZ});
    KMecaSwitchFx(m_pDustFx, true);
    if (!(m_u8State & StateScraping))
    {
        KMecaLoopSound(m_pScrapeSound, true);
        m_u8State |= StateScraping;
    }
}
