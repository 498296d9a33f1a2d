/*
 * Runs a cable car that a hero can also tow by a handle on a rope. A grab message makes SetTowing
 * store the leading hero as the puller and hang the handle on him. While the towing flag and the
 * puller are both set, the overridden motion steps turn his distance from the car into speed along
 * the cable and pendulum pull; otherwise the base class moves the car. After a move, OnMoved
 * either checks the rope's tension, which may end the tow, or lets the free handle hang from the
 * car, and then redraws the rope. The rest flags skip this work, so whatever disturbs the car has
 * to clear them.
 */
#include "Legacy/Gameplay/Heroes/CKHkTowedTelepher.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Enemies/KEnemySupport.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSoundLoops.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CGeometry.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Legacy/Services/PathFinding/IKPath.h"

#include <cmath>
#include <cstring>

namespace
{
const CKTClassRegistration<CKHkTowedTelepher> s_oTowedTelepherRegistration(2, CKHkTowedTelepher::ClassId);

// The handle's ground search: a ground up to 2 above the probe point still
// counts (a handle dragged up a step), any ground below it.
constexpr CSGroundThresholds TowedProbeWindow{1.0f, 2.0f, 0};

// The world position brought up to date ((0, 0, 0) for none).
KV3d TowedWorld(const CSGMovable* a_pNode)
{
    GfxFrame* pFrame = a_pNode ? a_pNode->GetFrame() : nullptr;
    const GfxMatrix* pWorld = pFrame ? GfxFrameGetWorldMatrix(pFrame) : nullptr;
    return pWorld ? KV3d{pWorld->m_vPos.x, pWorld->m_vPos.y, pWorld->m_vPos.z} : KV3d{};
}

// Reads the position in the frame of the node's parent, unlike TowedWorld. Two results can be
// compared only when both nodes hang in the same frame, as the car and the puller are taken to do
// below.
KV3d TowedLocal(CSGMovable* a_pNode)
{
    const GfxMatrix* pMatrix = KMecaNodeMatrix(a_pNode);
    return pMatrix ? KV3d{pMatrix->m_vPos.x, pMatrix->m_vPos.y, pMatrix->m_vPos.z} : KV3d{};
}

// An effect of another type counts as not running, so UpdateTension switches such an effect on
// again at each step under tension.
bool TowedFxRunning(INodeFx* a_pFx)
{
    const auto* pParticles = dynamic_cast<const CParticlesNodeFx*>(a_pFx);
    return pParticles && pParticles->IsActive();
}

CSGBranch* TowedBranchOf(IKHook* a_pHook)
{
    return a_pHook ? dynamic_cast<CSGBranch*>(a_pHook->m_pNode) : nullptr;
}

// Whether the leaf is the branch or one of its parents (hung under the
// branch it would make a loop); a chain deeper than a level holds counts.
bool TowedAbove(const CSGLeaf* a_pLeaf, const CSGBranch* a_pBranch)
{
    int iDepth = 0;
    // The walk starts at the branch itself, so a leaf tested against itself counts too. The depth
    // limit also ends the walk on a parent chain that loops, and the answer true then makes the
    // callers leave the leaf where it is.
    for (const CSGLeaf* p = a_pBranch; p; p = p->m_pParent)
        if (p == a_pLeaf || ++iDepth > CSGLeaf::MaxDepth)
            return true;
    return false;
}

// A leaf moved under a new parent with an identity frame; nothing when
// that would hang it under itself.
void TowedHangUnder(CSGLeaf* a_pLeaf, CSGBranch* a_pParent)
{
    if (!a_pLeaf || !a_pParent || TowedAbove(a_pLeaf, a_pParent))
        return;
    if (a_pLeaf->m_pParent)
        a_pLeaf->m_pParent->RemoveChild(a_pLeaf);
    // Without the identity frame the leaf would carry its offset from the old parent over to the
    // new one.
    if (GfxFrame* pFrame = a_pLeaf->GetFrame())
        GfxFrameSetIdentity(pFrame);
    a_pParent->AddChild(a_pLeaf);
}
} // namespace

CKHkTowedTelepher::~CKHkTowedTelepher()
{
    // In a destructor the virtual call resolves to this class's own Clear, which frees the rope
    // matrix.
    Clear();
}

void CKHkTowedTelepher::Clear()
{
    if (m_pRopeMatrix)
        GfxMatrixDestroy(m_pRopeMatrix);
    m_pRopeMatrix = nullptr;
}

// --- record ------------------------------------------------------------------------

int CKHkTowedTelepher::DeclareSave(int a_iKind)
{
    CKHkTelepher::DeclareSave(a_iKind);
    // A tow still running is ended before a level save, so the handle is back under the scene root
    // and the puller is forgotten.
    if (a_iKind == KSaveLevel && Has(FlagTowing))
        SetTowing(false);
    return 1;
}

int CKHkTowedTelepher::Save(IKFile* a_pFile, int a_iKind)
{
    if (!CKHkTelepher::Save(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    // The order from here on must stay the one Load reads: three references, nine floats, the
    // volume, sixteen matrix words, two event numbers.
    KWriteObjectRef(a_pFile, m_pHandleNode);
    KWriteObjectRef(a_pFile, m_pRopeNode);
    KWriteObjectRef(a_pFile, m_pTensionFx);
    const float afTuning[9] = {m_fHandleHeight, m_fTensionDistSq, m_fBreakDistSq, m_fHandleStiffness, m_fHandleDamping,
                               m_fPullSwing,    m_fPullGain,      m_fPullDamping, m_fRopeOffset};
    a_pFile->WriteValues(afTuning, 4, 9);
    KWriteObjectRef(a_pFile, m_pHandleVolume);
    // Without a rope matrix an identity is written in its place, so the record keeps its length.
    GfxMatrix oMatrix{};
    GfxMatrixSetIdentity(&oMatrix);
    if (m_pRopeMatrix)
    {
        // UpdateRope writes the matrix axis directly and clears flag bits, so the flags are
        // brought up to date before the copy.
        GfxMatrixUpdateFlags(m_pRopeMatrix);
        oMatrix = *m_pRopeMatrix;
    }
    std::uint32_t auWords[16];
    std::memcpy(auWords, &oMatrix, sizeof(auWords));
    a_pFile->WriteValues(auWords, 4, 16);
    a_pFile->WriteValues(&m_u16GrabEvent, 2, 1);
    a_pFile->WriteValues(&m_u16ReleaseEvent, 2, 1);
    return 1;
}

int CKHkTowedTelepher::Load(IKFile* a_pFile, int a_iKind)
{
    if (!CKHkTelepher::Load(a_pFile, a_iKind))
        return 0;
    // Every kind of load drops the puller without a message to him and resets the ground contact;
    // only the level kind goes on to the tow fields.
    m_pPuller = nullptr;
    ResetHandleProbe();
    if (a_iKind != KSaveLevel)
        return 1;
    float afTuning[9] = {};
    std::uint32_t auWords[16] = {};
    // The checks run in record order and stop at the first failure. References already read stay
    // in their members then, while the nine floats reach theirs only after the whole record has
    // been read.
    if (!KRecordHolds(a_pFile, TowRecordSize) || !KReadKindRef(a_pFile, m_pHandleNode, CSGLeaf::ClassWord)
        || !KReadKindRef(a_pFile, m_pRopeNode, CSGLeaf::ClassWord)
        || !KReadKindRef(a_pFile, m_pTensionFx, INodeFx::ClassWord) || a_pFile->ReadValues(afTuning, 4, 9) != 36
        || !KReadKindRef(a_pFile, m_pHandleVolume, IKBoundingVolume::ClassWord)
        || a_pFile->ReadValues(auWords, 4, 16) != 64 || !KReadValue(a_pFile, m_u16GrabEvent)
        || !KReadValue(a_pFile, m_u16ReleaseEvent))
        return 0;
    m_fHandleHeight = afTuning[0];
    m_fTensionDistSq = afTuning[1];
    m_fBreakDistSq = afTuning[2];
    m_fHandleStiffness = afTuning[3];
    m_fHandleDamping = afTuning[4];
    m_fPullSwing = afTuning[5];
    m_fPullGain = afTuning[6];
    m_fPullDamping = afTuning[7];
    m_fRopeOffset = afTuning[8];
    // Without the graphics library there is no rope matrix: the rope keeps
    // its drawn length.
    if (!m_pRopeMatrix)
        m_pRopeMatrix = GfxMatrixCreate();
    if (m_pRopeMatrix)
        std::memcpy(m_pRopeMatrix, auWords, sizeof(auWords));
    // Of the four references read here only the tension effect may be absent.
    return KRequireRef(this, m_pHandleNode, "m_pHandleNode") && KRequireRef(this, m_pRopeNode, "m_pRopeNode")
                   && KRequireRef(this, m_pHandleVolume, "m_pHandleVolume")
               ? 1
               : 0;
}

// Ties the geometries of the rope's child nodes to the rope matrix. A rope node that is not a
// CNode is left alone, and the load still goes on.
int CKHkTowedTelepher::Prepare(int)
{
    auto* pRope = dynamic_cast<CNode*>(m_pRopeNode);
    if (!pRope)
        return 1;
    // The guards here and on the geometry list bound the walk, so a list that loops back on itself
    // still ends.
    int iGuard = 0;
    for (CSGLeaf* pChild = pRope->m_pFirstChild; pChild && iGuard < CSGLeaf::MaxDepth; pChild = pChild->m_pNext, ++iGuard)
    {
        auto* pNode = dynamic_cast<CNode*>(pChild);
        if (!pNode)
            continue;
        int iGeometries = 0;
        for (CGeometry* pGeometry = pNode->m_pGeometries; pGeometry && iGeometries < CSGLeaf::MaxDepth;
             pGeometry = pGeometry->m_pNext, ++iGeometries)
        {
            CGeometry::SBoneBinding& rBinding = pGeometry->ProvideBoneBinding(RopeBindingKind);
            // The binding takes the pointer, not a copy, so the lengths UpdateRope writes later
            // reach the geometries without another pass here. The matrix therefore has to outlive
            // their use of it.
            rBinding.m_aEntries[0] = {m_pRopeMatrix, 0};
        }
        KMecaNodeChanged(pNode);
    }
    return 1;
}

// --- messages ----------------------------------------------------------------------

int CKHkTowedTelepher::OnMessage(int a_iMessage, void* a_pParameter)
{
    // The base class sees the message first, and a 0 from it means the message is used up. Below,
    // only the low 16 bits select the case.
    if (CKHkTelepher::OnMessage(a_iMessage, a_pParameter) == 0)
        return 0;
    switch (a_iMessage & 0xFFFF)
    {
    case MessageBoardTowed:
    {
        const auto* pRide = static_cast<const KHeroRideRecord*>(a_pParameter);
        // A null parameter still boards the car, but with no rider and the boarding flag off.
        SetCarrying(true);
        SetFlag(FlagBoarding, pRide && pRide->m_u8One != 0);
        m_pRider = pRide ? pRide->m_pHero : nullptr;
        SetFlag(FlagOffered, false);
        KSetEventFlag(m_u16BoardEvent);
        return 0;
    }
    case MessageGrab:
    {
        // The holding node comes as a scene object (the hero's hand).
        auto* pHolder = a_pParameter ? dynamic_cast<CSGBranch*>(static_cast<IKBaseClass*>(a_pParameter)) : nullptr;
        // With a null parameter, or one that is not a branch, SetTowing hangs the handle on the
        // leader's own node instead.
        SetTowing(true, pHolder);
        return 0;
    }
    case MessageLetGo: SetTowing(false); return 0;
    case 0x0300:
        if (Has(FlagCarrying))
            if (IKGrpLeader* pHeroes = KMecaHeroesGroup())
            {
                // The handle's position is refreshed first because the record carries a pointer to
                // this member. The record itself lives on the stack, so it is valid only during
                // the call.
                m_vHandleWorld = TowedWorld(m_pHandleNode);
                IKHkTrio::KTowing oTow;
                oTow.m_pHandlePos = &m_vHandleWorld;
                oTow.m_pCar = this;
                pHeroes->OnMessage(MessageOfferHandle, &oTow);
            }
        return 0;
    case 0x0301: return 0;
    default: return 1;
    }
}

// --- towing ------------------------------------------------------------------------

KV3d CKHkTowedTelepher::PullerPosition() const
{
    // Gives (0, 0, 0) without a puller, which looks like a real position, so test m_pPuller before
    // using it.
    return m_pPuller ? TowedLocal(m_pPuller->m_pNode) : KV3d{};
}

void CKHkTowedTelepher::HangHandleUnderRoot()
{
    if (!m_pHandleNode)
        return;
    CSGBranch* pRoot = KMecaSceneRoot();
    // Nothing to do when the handle already hangs there. The second test also stops the root from
    // being hung under its own descendant.
    if (pRoot && (m_pHandleNode->m_pParent == pRoot || TowedAbove(m_pHandleNode, pRoot)))
        return;
    // The world position has to be read before the handle leaves its parent. Under an unrotated
    // hand at (10, 2, 5), a handle at local (0, 0.5, 0) is put back at (10, 2.5, 5); its
    // orientation is reset.
    const KV3d vWorld = TowedWorld(m_pHandleNode);
    if (m_pHandleNode->m_pParent)
        m_pHandleNode->m_pParent->RemoveChild(m_pHandleNode);
    if (GfxFrame* pFrame = m_pHandleNode->GetFrame())
        GfxFrameSetIdentity(pFrame);
    SetNodeMatrixPosition(m_pHandleNode, GfxVector3{vWorld.x, vWorld.y, vWorld.z});
    if (pRoot)
        pRoot->AddChild(m_pHandleNode);
    m_pHandleNode->UpdateWorldMatrix();
}

// Starts or ends a tow. A grab without a leading hero changes nothing, and a release without a
// puller returns at once, so letting go twice does no work the second time.
void CKHkTowedTelepher::SetTowing(bool a_bGrab, CSGBranch* a_pHolder)
{
    if (a_bGrab)
    {
        IKGrpLeader* pHeroes = KMecaHeroesGroup();
        IKHook* pLeader = pHeroes ? pHeroes->GetLeader() : nullptr;
        if (!pLeader)
            return;
        // The puller is the leader at this moment, whichever node was passed as the holder.
        m_pPuller = pLeader;
        CSGBranch* pHolder = a_pHolder ? a_pHolder : TowedBranchOf(pLeader);
        TowedHangUnder(m_pHandleNode, pHolder);
        m_v3PullerPos = PullerPosition();
        m_fSpeed = m_fAppliedSpeed = 0.0f;
        SetFlag(FlagTowing, true);
        KMecaSwitchVolume(m_pHandleVolume, false);
        SetFlag(FlagAtRest, false);
        // This also clears the handle's own rest flag through the override. If it stayed set,
        // OnMoved would return early and neither tension nor rope would follow the puller.
        SetSwingAtRest(false);
        KSetEventFlag(m_u16GrabEvent);
        if (auto* pRope = dynamic_cast<CSGBranch*>(m_pRopeNode))
        {
            TowedHangUnder(m_pTensionFx, pRope);
            // UpdateRope stretches the rope's up axis to the rope's length, so 0.5 along it is the
            // middle: on a rope of length 4 the effect sits 2 away from the handle.
            SetNodeMatrixPosition(m_pTensionFx, GfxVector3{0.0f, 0.5f, 0.0f});
        }
        if (KMecaSoundPlaying(m_pSounds, SoundReleased))
            KMecaStopSound(m_pSounds, SoundReleased);
        return;
    }
    if (!m_pPuller)
        return;
    HangHandleUnderRoot();
    // Read only after the handle hangs under the root, since its local height there is the one
    // HangHandle works with.
    m_fHandleY = TowedLocal(m_pHandleNode).y;
    // The puller is forgotten before it hears of the release, so that its
    // answer (it leaves the pull and sends 0x512D back) finds no puller.
    IKHook* pPuller = m_pPuller;
    m_pPuller = nullptr;
    pPuller->OnMessage(MessageLetGo, nullptr);
    SetTowFlag(false);
    SetFlag(FlagAtRest, false);
    SetSwingAtRest(false);
    // The released car's pendulum gets half of the car's velocity along the cable: a tangent x of
    // 0.8 at speed 3 gives 0.8 * 0.5 * 3 = 1.2. Without a path the tangent stays zero and so does
    // the swing velocity.
    KV3d vTangent{0.0f, 0.0f, 0.0f};
    if (m_pPath && m_pPath->m_pPath)
    {
        KV3d vPoint{};
        m_pPath->m_pPath->ComputePoint(vPoint, m_fDistance, &vTangent);
    }
    m_v2SwingVelocity[0] = vTangent.x * 0.5f * m_fSpeed;
    m_v2SwingVelocity[1] = vTangent.z * 0.5f * m_fSpeed;
    KSetEventFlag(m_u16ReleaseEvent);
    if (!KMecaSoundPlaying(m_pSounds, SoundReleased))
    {
        const KV3d vAt = TowedLocal(m_pHandleNode);
        KMecaPlaySound(m_pSounds, SoundReleased, &vAt, 1.0f);
    }
    if (KMecaSoundPlaying(m_pSounds, SoundTension))
        KMecaStopSound(m_pSounds, SoundTension);
}

// Keeps the handle's volume live only while the car carries somebody and nobody tows it. The
// puller is not touched here.
void CKHkTowedTelepher::SetTowFlag(bool a_bOn)
{
    SetFlag(FlagTowing, a_bOn);
    if (!a_bOn)
    {
        KMecaSwitchFx(m_pTensionFx, false);
        if (Has(FlagCarrying))
        {
            KMecaSwitchVolume(m_pHandleVolume, true);
            return;
        }
    }
    KMecaSwitchVolume(m_pHandleVolume, false);
}

void CKHkTowedTelepher::SetCarrying(bool a_bOn)
{
    if (a_bOn)
        KMecaSwitchVolume(m_pHandleVolume, true);
    else
    {
        // The handle is let go first: letting go while still carrying
        // would make the volume live again for a car that carries nobody.
        SetTowing(false);
        KMecaSwitchVolume(m_pHandleVolume, false);
    }
    CKHkTelepher::SetCarrying(a_bOn);
}

void CKHkTowedTelepher::SetSwingAtRest(bool a_bOn)
{
    CKHkTelepher::SetSwingAtRest(a_bOn);
    // Waking the pendulum wakes the handle too. The reverse does not hold: a resting pendulum
    // leaves it to HangHandle to decide when the handle rests.
    if (!a_bOn)
        SetFlag(FlagHandleAtRest, false);
}

void CKHkTowedTelepher::ResetMotion()
{
    CKHkTelepher::ResetMotion();
    // Only the flag, the effect and the volume change; m_pPuller may stay set. That is why the
    // motion steps test both the flag and the puller, and OnStart and OnStop test the puller
    // alone.
    SetTowFlag(false);
}

void CKHkTowedTelepher::UpdateTension()
{
    const KV3d vCar = TowedLocal(m_pNode);
    const KV3d vPuller = PullerPosition();
    const float dx = vPuller.x - vCar.x;
    const float dz = vPuller.z - vCar.z;
    const float d2 = dx * dx + dz * dz;
    // Distances are horizontal and squared, so height plays no part. With a tension value of 9 and
    // a break value of 25, an offset of (2, 2) gives 8 and is slack, (3, 4) gives 25 and is taut
    // but holds, and (4, 4) gives 32 and breaks.
    if (d2 <= m_fTensionDistSq)
    {
        KMecaSwitchFx(m_pTensionFx, false);
        if (KMecaSoundPlaying(m_pSounds, SoundTension))
            KMecaStopSound(m_pSounds, SoundTension);
        return;
    }
    if (!TowedFxRunning(m_pTensionFx))
        KMecaSwitchFx(m_pTensionFx, true);
    if (!KMecaSoundPlaying(m_pSounds, SoundTension))
        KMecaPlayLoop(m_pSounds, SoundTension, nullptr, m_pNode, 1.0f);
    // The break test comes last because SetTowing stops the tension sound and effect; started
    // after it, they would go on without a tow.
    if (d2 > m_fBreakDistSq)
        SetTowing(false);
}

// --- motion ------------------------------------------------------------------------

void CKHkTowedTelepher::MoveAlongCable(const KV3d& a_rTangent, float a_fDt)
{
    if (!Has(FlagTowing) || !m_pPuller)
    {
        CKHkTelepher::MoveAlongCable(a_rTangent, a_fDt);
        return;
    }
    const KV3d vCar = TowedLocal(m_pNode);
    const KV3d vPuller = PullerPosition();
    const float h[2] = {vPuller.x - vCar.x, vPuller.z - vCar.z};
    float T[2] = {a_rTangent.x, a_rTangent.z};
    const float fFlat = std::sqrt(T[0] * T[0] + T[1] * T[1]);
    // The tangent is flattened to the ground plane and made unit length. On a vertical cable it
    // stays zero, so the puller has no effect and only the damping acts.
    if (fFlat > 0.0f)
    {
        T[0] /= fFlat;
        T[1] /= fFlat;
    }
    // The puller's offset along the cable drives the car, and speed damps it. With 3 along the
    // cable, gain 2, damping 0.5 and speed 1, F is 3 * 2 - 0.5 = 5.5; over 0.1 s the target speed
    // is 1.55. An acceleration of 2 limits the step to 0.2, so the car reaches 1.2. A puller
    // behind the car makes F negative.
    const float F = (T[0] * h[0] + T[1] * h[1]) * m_fPullGain - m_fPullDamping * m_fAppliedSpeed;
    m_fSpeed = m_fTargetSpeed = m_fAppliedSpeed + F * a_fDt;
    m_fAppliedSpeed = KMecaApproach(m_fAppliedSpeed, m_fTargetSpeed, m_fAcceleration * a_fDt);
    m_fSpeed = m_fAppliedSpeed;
    m_fPrevDistance = m_fDistance;
    m_fDistance += m_fSpeed * a_fDt;
    if (m_pPath)
    {
        KV3d vPoint{};
        m_pPath->MoveTo(vPoint, m_fDistance, nullptr);
        SetNodeMatrixPosition(m_pNode, GfxVector3{vPoint.x, vPoint.y, vPoint.z});
        // The pendulum point travels with the car.
        m_v2SwingPoint[0] += vPoint.x - vCar.x;
        m_v2SwingPoint[1] += vPoint.z - vCar.z;
    }
    // Both must be small: a slow car under a strong pull is just starting, and a fast one without
    // pull is still rolling.
    if (std::fabs(F) < 0.2f && std::fabs(m_fAppliedSpeed) < 0.01f)
        SetFlag(FlagAtRest, true);
    else
    {
        SetFlag(FlagAtRest, false);
        SetSwingAtRest(false);
    }
    ApplyEndStops();
    // Kept for OnRiderStepped, which wakes a resting car once the puller has left this position.
    m_v3PullerPos = vPuller;
}

void CKHkTowedTelepher::UpdateSwing(const KV3d& a_rTangent, float a_fDt)
{
    if (!Has(FlagTowing) || !m_pPuller)
    {
        CKHkTelepher::UpdateSwing(a_rTangent, a_fDt);
        return;
    }
    // A break distance of 0 gives no pull (nothing to divide by).
    float afPull[2] = {0.0f, 0.0f};
    const float fBreak = m_fBreakDistSq > 0.0f ? std::sqrt(m_fBreakDistSq) : 0.0f;
    if (fBreak > 0.0f)
    {
        const KV3d vCar = TowedLocal(m_pNode);
        const KV3d vPuller = PullerPosition();
        // Dividing by the break distance makes the pull reach m_fPullSwing just as the rope
        // breaks. With a squared break distance of 25, an offset of 3 gives 3 / 5 = 0.6 of it.
        afPull[0] = (vPuller.x - vCar.x) * m_fPullSwing / fBreak;
        afPull[1] = (vPuller.z - vCar.z) * m_fPullSwing / fBreak;
    }
    Swing(a_rTangent, a_fDt, afPull, false);
}

KV3d CKHkTowedTelepher::AttachPoint() const
{
    const GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode);
    if (!pMatrix)
        return {};
    // The offset follows the car's own up axis, so the point tilts with the pendulum.
    return {pMatrix->m_vPos.x + pMatrix->m_vUp.x * m_fRopeOffset, pMatrix->m_vPos.y + pMatrix->m_vUp.y * m_fRopeOffset,
            pMatrix->m_vPos.z + pMatrix->m_vUp.z * m_fRopeOffset};
}

void CKHkTowedTelepher::SetNodeOrientationFromForward(CSGMovable* a_pNode, const KV3d& a_rForward,
                                                      const KV3d& a_rReference)
{
    GfxMatrix* pMatrix = KMecaNodeMatrix(a_pNode);
    if (!pMatrix)
        return;
    const KV3d vCross = KMecaCross(a_rForward, a_rReference);
    // For unit vectors this is the squared sine of the angle between them, so within about 7.6
    // degrees of parallel the node keeps its old orientation instead of taking an ill-defined one.
    if (vCross.x * vCross.x + vCross.y * vCross.y + vCross.z * vCross.z < 0.0175f)
        return;
    const KV3d U = KMecaNormalised(vCross);
    // The forward vector is stored as given, so it must have unit length for the three axes to be
    // orthonormal.
    const KV3d R = KMecaCross(U, a_rForward);
    pMatrix->m_vRight = {R.x, R.y, R.z};
    pMatrix->m_vUp = {U.x, U.y, U.z};
    pMatrix->m_vAt = {a_rForward.x, a_rForward.y, a_rForward.z};
    pMatrix->m_uFlags = (pMatrix->m_uFlags & ~(1u << 17)) | 0x3u;
    KMecaNodeChanged(a_pNode);
}

void CKHkTowedTelepher::HangHandle(float a_fDt)
{
    GfxMatrix* pHandle = KMecaNodeMatrix(m_pHandleNode);
    if (!pHandle)
        return;
    const KV3d Q = AttachPoint();
    const KV3d H{pHandle->m_vPos.x, pHandle->m_vPos.y, pHandle->m_vPos.z};
    // A damped spring draws the handle under the attach point, in the horizontal plane only. At
    // stiffness 4, at rest and 0.5 to the side, the force is 2; a step of 0.1 s gives a velocity
    // of 0.2 and, as the new velocity is used at once, a move of 0.02.
    const float F[2] = {(Q.x - H.x) * m_fHandleStiffness - m_fHandleDamping * m_v2HandleVelocity[0],
                        (Q.z - H.z) * m_fHandleStiffness - m_fHandleDamping * m_v2HandleVelocity[1]};
    m_v2HandleVelocity[0] += F[0] * a_fDt;
    m_v2HandleVelocity[1] += F[1] * a_fDt;
    KV3d P{H.x + m_v2HandleVelocity[0] * a_fDt, H.y, H.z + m_v2HandleVelocity[1] * a_fDt};
    // Taken before the probe overwrites it, so that the step from ground to hole can be told from
    // a longer stay over the hole.
    const int iPrevious = m_oGroundProbe.m_iState;
    const int iState = KProbeMecaGround(m_pGround, TowedProbeWindow, m_oGroundProbe, P);
    // Over ground the handle may rest only once it stands at its height.
    bool bSettled = true;
    if (iState == CSGroundContact::NoGround)
    {
        // Over a hole: the handle keeps its height and stops drifting.
        if (iPrevious != CSGroundContact::NoGround)
            m_v2HandleVelocity[0] = m_v2HandleVelocity[1] = 0.0f;
    }
    else
    {
        // The ceiling for the handle, taken from the car's height without regard to its tilt.
        const float fTop = TowedLocal(m_pNode).y + m_fRopeOffset;
        float fTarget = m_fHandleY;
        if (iState != CSGroundContact::NotProbed)
        {
            const float y = KMecaContactPoint(m_oGroundProbe).y + m_fHandleHeight;
            // A drop of about 2 or more below the handle, or a ground above
            // the attach point, is not taken.
            if (!(y + 2.0f - 0.1f < H.y) && !(y >= fTop))
                m_fHandleY = fTarget = y;
        }
        // A target at or above the attach point is pulled to 0.1 below it at once, so the rope
        // keeps pointing up. Otherwise the height moves towards the target by at most one unit per
        // second.
        if (fTarget >= fTop)
            P.y = m_fHandleY = fTop - 0.1f;
        else
            P.y = KMecaApproach(H.y, fTarget, a_fDt);
        bSettled = P.y == m_fHandleY;
    }
    SetNodeMatrixPosition(m_pHandleNode, GfxVector3{P.x, P.y, P.z});
    const KV3d vToTop = KMecaNormalised({Q.x - P.x, Q.y - P.y, Q.z - P.z});
    // Turned only after the move, since the direction runs from the new position. The current
    // right axis as reference keeps the handle from twisting about the rope.
    SetNodeOrientationFromForward(m_pHandleNode, vToTop, {pHandle->m_vRight.x, pHandle->m_vRight.y, pHandle->m_vRight.z});
    const float fF2 = F[0] * F[0] + F[1] * F[1];
    const float fV2 = m_v2HandleVelocity[0] * m_v2HandleVelocity[0] + m_v2HandleVelocity[1] * m_v2HandleVelocity[1];
    // Rest needs a force below 0.2 and a speed below about 0.03 as well. Once set, the flag makes
    // OnMoved skip handle and rope until SetSwingAtRest(false) clears it; a car that carries
    // somebody never gets it here.
    SetFlag(FlagHandleAtRest,
            bSettled && Has(FlagSwingAtRest) && !Has(FlagCarrying) && fF2 < 0.04f && fV2 < 0.001f);
}

void CKHkTowedTelepher::UpdateRope()
{
    KV3d E = TowedLocal(m_pHandleNode);
    if (Has(FlagTowing) && m_pPuller)
    {
        const KV3d vHandle = TowedWorld(m_pHandleNode);
        const KV3d vPullerWorld = TowedWorld(m_pPuller->m_pNode);
        const KV3d vPuller = PullerPosition();
        // A held handle's own matrix is relative to the holder, so its world offset from the
        // puller is added to the puller's position in the car's frame. A puller at (2, 0, 5) with
        // the handle 0.5 aside and 1 up gives (2.5, 1, 5).
        E = {vPuller.x + vHandle.x - vPullerWorld.x, vPuller.y + vHandle.y - vPullerWorld.y,
             vPuller.z + vHandle.z - vPullerWorld.z};
    }
    m_vHandleWorld = E;
    const KV3d Q = AttachPoint();
    const KV3d R{Q.x - E.x, Q.y - E.y, Q.z - E.z};
    const float l = std::sqrt(R.x * R.x + R.y * R.y + R.z * R.z);
    if (GfxMatrix* pRope = KMecaNodeMatrix(m_pRopeNode))
    {
        pRope->m_vPos = {E.x, E.y, E.z};
        // With no length there is no direction, so the old orientation stays and nothing is
        // divided by zero.
        if (l > 0.0f)
        {
            const GfxVector3 vAt = pRope->m_vAt;
            SetNodeOrientation(m_pRopeNode, {R.x / l, R.y / l, R.z / l}, {vAt.x, vAt.y, vAt.z});
        }
        // The stretch has to follow the orientation call, which sets the axes anew. The flag bits
        // that SetNodeOrientationFromForward sets for unit axes are cleared below, as this axis
        // now has the rope's length.
        pRope->m_vUp = {pRope->m_vUp.x * l, pRope->m_vUp.y * l, pRope->m_vUp.z * l};
        pRope->m_uFlags &= ~(0x3u | (1u << 17));
        KMecaNodeChanged(m_pRopeNode);
    }
    if (m_pRopeMatrix)
    {
        // The geometries bound in Prepare receive the rope's length here: a length of 4 gives a
        // right axis of (4, 0, 0).
        m_pRopeMatrix->m_vRight = {l, 0.0f, 0.0f};
        m_pRopeMatrix->m_uFlags &= ~(0x3u | (1u << 17));
    }
}

void CKHkTowedTelepher::ResetHandleProbe()
{
    m_oGroundProbe.m_pMesh = nullptr;
    // Starting from no ground means that a first probe over a hole does not count as leaving the
    // ground.
    m_oGroundProbe.m_iState = CSGroundContact::NoGround;
    m_oGroundProbe.m_uProbeInterval = 0;
    m_oGroundProbe.m_uCountdown = 0;
    m_oGroundProbe.m_uSector = 0;
}

// --- frame steps -------------------------------------------------------------------

void CKHkTowedTelepher::OnRiderStepped()
{
    if (!Has(FlagTowing) || !m_pPuller)
        return;
    const KV3d v = PullerPosition();
    // An exact comparison, so the smallest step of the puller wakes the car.
    if (v.x != m_v3PullerPos.x || v.y != m_v3PullerPos.y || v.z != m_v3PullerPos.z)
    {
        SetFlag(FlagAtRest, false);
        SetSwingAtRest(false);
    }
}

void CKHkTowedTelepher::OnMoved(float a_fDt)
{
    if (Has(FlagHandleAtRest))
        return;
    if (Has(FlagTowing))
        UpdateTension();
    else
        HangHandle(a_fDt);
    // UpdateTension may just have ended the tow; UpdateRope tests the flag and the puller again
    // and then draws to the freed handle.
    UpdateRope();
}

void CKHkTowedTelepher::OfferBoarding()
{
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    const auto* pTrio = dynamic_cast<const CKGrpTrio*>(pHeroes);
    // The car is offered only while Torvik leads. A missing heroes' group fails the cast too, so
    // the pointer is not used below in that case.
    if (!pTrio || !pTrio->IsTorvikLeader())
        return;
    IKHkTrio::KCableCarLink oLink;
    oLink.m_u8Kind = 0xFF;
    oLink.m_pAttach = BoardingPoint();
    oLink.m_pCar = this;
    pHeroes->OnMessage(MessageOfferTowed, &oLink);
}

// --- life --------------------------------------------------------------------------

void CKHkTowedTelepher::OnStart()
{
    SetFlag(FlagHandleAtRest, true);
    CKHkTelepher::OnStart();
    // A puller left from before is released properly, which also hangs the handle under the root.
    // Either way the height below is read in the root's frame.
    if (m_pPuller)
        SetTowing(false);
    else
        HangHandleUnderRoot();
    m_v2HandleVelocity[0] = m_v2HandleVelocity[1] = 0.0f;
    m_fHandleY = TowedLocal(m_pHandleNode).y;
    ResetHandleProbe();
}

void CKHkTowedTelepher::OnStop()
{
    // The hero has to hear of the release, or he would go on pulling a stopped car.
    if (m_pPuller)
        SetTowing(false);
}

void CKHkTowedTelepher::Activate()
{
    CKHkTelepher::Activate();
    // Handle and rope have nodes of their own, and the free handle hangs under the scene root, so
    // they are shown here and hidden in Deactivate separately from the car.
    KMecaShowNode(m_pHandleNode, true);
    KMecaShowNode(m_pRopeNode, true);
    ResetHandleProbe();
}

void CKHkTowedTelepher::Deactivate()
{
    CKHkTelepher::Deactivate();
    KMecaShowNode(m_pHandleNode, false);
    KMecaShowNode(m_pRopeNode, false);
}
