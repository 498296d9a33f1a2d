/*
 * Runs an enemy that heroes can strike, grab, carry, throw and whirl around, with squad variants
 * that also hold a post. Messages and contact reports mostly don't act at once: they set bits in
 * m_uEnemyFlags, a hit kind and the hook that struck. ChooseState then turns those bits into a
 * state, and the OnState handlers do the work of entering, updating and leaving it. Movement goes
 * through GroundStep, which keeps the enemy in its zone, on the path cells and on the ground,
 * while flights and the whirl write the node directly. A call that tells the squad something may
 * end with this enemy destroyed, so a false answer means returning without touching a member.
 */
#include "Legacy/Gameplay/Enemies/IKHkSeizableEnemy.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Bonuses/CKGrpBonus.h"
#include "Legacy/Gameplay/Bonuses/CKHkBasicBonus.h"
#include "Legacy/Gameplay/Characters/KCharacterHelpers.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/Framework/IKBaseGroup.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Effects/INodeFx.h"
#include "Legacy/Scene/Klusters/ICollisionMesh.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"

#include "Kernel/Math/oRandom.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Hangs a collision shape on a bone of the node (the node itself without a
// skeleton) at an offset.
void SeizableHangShape(CSGLeaf* a_pNode, IKBoundingVolume* a_pShape, std::uint8_t a_u8Bone,
                       const KV3d& a_rOffset)
{
    if (!a_pNode || !a_pShape)
        return;
    CSAttachPoint oPoint;
    oPoint.m_pNode = a_pNode;
    auto* pAnimated = dynamic_cast<CAnimatedNode*>(a_pNode);
    // An index past the skeleton, or a node without one, falls back to the node itself. With 20
    // bones, index 19 is used as it is and index 20 becomes NodeItself.
    oPoint.m_u8Bone =
        pAnimated && a_u8Bone < pAnimated->GetBoneCount() ? a_u8Bone : CSAttachPoint::NodeItself;
    oPoint.m_v3Offset = a_rOffset;
    oPoint.Attach(a_pShape);
}
} // namespace

IKHkSeizableEnemy::IKHkSeizableEnemy() = default;

IKHkSeizableEnemy::~IKHkSeizableEnemy()
{
    // The pool was given the address of m_pSlot, so the entry must go back before that member
    // disappears with the object.
    ReturnDisplaySlot();
}

// Gives the marker entry back to its pool. Calling it with no entry held does nothing, so it can
// be called from several shutdown paths.
void IKHkSeizableEnemy::ReturnDisplaySlot()
{
    // A pool that went away first has already taken its entries back and
    // cleared this pointer.
    if (!m_pSlot)
        return;
    // The pool is loaded as a plain serializable reference, so its real type is checked here
    // before it is used.
    if (auto* pPool = dynamic_cast<CSDisplaySlotPool*>(m_pSlotPool))
        pPool->Release(&m_pSlot);
    m_pSlot = nullptr;
}

// Keeps a marker above the enemy for as long as FlagStunned is set. It runs once per update: it
// borrows an entry on the first stunned update, moves it on the later ones and returns it when the
// stun is over.
void IKHkSeizableEnemy::UpdateDisplaySlot()
{
    if (!(m_uEnemyFlags & FlagStunned))
    {
        ReturnDisplaySlot();
        return;
    }
    auto* pPool = dynamic_cast<CSDisplaySlotPool*>(m_pSlotPool);
    if (!pPool)
        return;
    // An entry already held is kept. When the pool can't lend one, the marker is skipped for this
    // update and asked for again at the next.
    if (!m_pSlot && !pPool->Acquire(&m_pSlot))
        return;
    const GfxMatrix* pWorld = m_pNode ? m_pNode->GetWorldMatrix() : nullptr;
    if (!pWorld)
        return;
    // An identity matrix stands in for the bone when the node has no skeleton or the component is
    // of another kind; the marker then sits 0.4 above the node's origin.
    GfxMatrix oLocal{{1.0f, 0.0f, 0.0f}, GfxMatrixTypeMask, {0.0f, 1.0f, 0.0f}, 0,
                     {0.0f, 0.0f, 1.0f}, 0,                 {0.0f, 0.0f, 0.0f}, 0};
    const CKSeizableEnemyCpnt* pCpnt = GetSeizableCpnt();
    if (const auto* pAnimated = dynamic_cast<const CAnimatedNode*>(m_pNode); pAnimated && pCpnt)
        if (const GfxMatrix* pBone = pAnimated->GetBoneMatrix(pCpnt->m_aoShape[2].m_u8Bone))
            oLocal = *pBone;
    oLocal.m_vPos.y += 0.4f;
    // The raised position means the matrix is no longer an identity, so the flag that says so must
    // go before the multiply.
    oLocal.m_uFlags &= ~GfxMatrixIdentity;
    GfxMatrixMultiply(m_pSlot->m_pMatrix, &oLocal, pWorld);
}

// Reads the part of the level record that belongs to this class, in the order the fields are
// stored. A false answer makes Load fail.
bool IKHkSeizableEnemy::LoadSeizableRecord(IKFile* a_pFile)
{
    {
        // The inner block ends the field reader's life before the grab point reads on from the
        // same file. The size test covers both parts, so a record that is too short is refused
        // before a member is changed.
        KRecordFields oFields(a_pFile);
        if (!oFields.Holds(int(RecordSize + CSAttachPoint::RecordSize)))
            return false;
        IKBaseClass* apShapes[ShapeCount] = {};
        const std::type_info* apTypes[ShapeCount] = {};
        // The record holds a value for the marker entry, which has to be read to reach the field
        // behind it. It is thrown away, because an entry is borrowed from the pool during play.
        std::uint32_t uDroppedSlot = 0;
        if (!oFields.Values(&m_fSeizeTimer2, 4, 1) || !oFields.Values(&m_u8AnimCurrent, 1, 1) ||
            !oFields.Values(&m_u8AnimRequest, 1, 1) || !oFields.Values(&m_u8AnimNext, 1, 1) ||
            !oFields.Refs(apShapes, apTypes, ShapeCount))
            return false;
        if (!a_pFile->GetReader())
            for (IKBaseClass*& p : apShapes)
                p = nullptr;
        // The four shapes are first fetched as untyped references and then taken over one by one
        // as bounding volumes; one of the wrong kind fails the load.
        for (int i = 0; i < ShapeCount; ++i)
            if (!KTakeKindRef(apShapes[i], m_apCollision[i], IKBoundingVolume::ClassWord, apTypes[i]))
                return false;
        if (!oFields.KindRef(m_pFxNodeA, INodeFx::ClassWord) ||
            !oFields.KindRef(m_pFxNodeB, INodeFx::ClassWord) ||
            !oFields.KindRef(m_pFxNodeC, INodeFx::ClassWord) ||
            !oFields.KindRef(m_pSlotPool, IKSerializable::ClassWord) ||
            !oFields.Values(&uDroppedSlot, 4, 1) || !oFields.KindRef(m_pSlotOwner, IKSerializable::ClassWord))
            return false;
        m_pSlot = nullptr;
    }
    return m_oGrabPoint.Read(a_pFile);
}

int IKHkSeizableEnemy::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkEnemy::Load(a_pFile, a_iKind))
        return 0;
    m_uEnemyFlags |= FlagLoaded;
    // The condition groups as (other kind or record read) ? 1 : 0. A save kind other than
    // KSaveLevel succeeds with the base part alone.
    return a_iKind != KSaveLevel || LoadSeizableRecord(a_pFile) ? 1 : 0;
}

namespace
{
constexpr float SeizablePi = 3.14159265f;
constexpr float SeizableTwoPi = 6.28318531f;

// The 32-bit value a message's parameter points at (0 without one).
std::uint32_t SeizableValue(const void* a_pParameter)
{
    return a_pParameter ? *static_cast<const std::uint32_t*>(a_pParameter) : 0u;
}
} // namespace

// Gives null when the component is missing or of another kind. The callers therefore fall back to
// 0 for its tuning values, which turns the matching speed, time or height off.
const CKSeizableEnemyCpnt* IKHkSeizableEnemy::GetSeizableCpnt() const
{
    return dynamic_cast<const CKSeizableEnemyCpnt*>(m_pCpnt);
}

IKHook* IKHkSeizableEnemy::ActiveHero() const
{
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    return pHeroes ? pHeroes->GetLeader() : nullptr;
}

// Without a group of heroes the enemy's own position is returned, so distances come out as 0 and
// directions as zero vectors. A caller that tests nearness has to check for the group itself.
KV3d IKHkSeizableEnemy::ActiveHeroPosition() const
{
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    return pHeroes ? pHeroes->GetLeaderPosition() : m_v3Position;
}

// A false answer means this enemy may no longer exist. The caller has to return at once, without
// reading or writing a member.
bool IKHkSeizableEnemy::TellGroup(int a_iMessage)
{
    return TellOther(m_pGroup, a_iMessage, this);
}

// Asks a hook how strong its current strike is. The value starts at 0 and stays so when the hook
// doesn't fill it in; answers above 6 also count as 0, so callers see 0 to 6.
std::uint32_t IKHkSeizableEnemy::AskStrength(IKBaseClass* a_pHook) const
{
    if (!a_pHook)
        return 0;
    std::uint32_t uStrength = 0;
    a_pHook->OnMessage(MessageStrength, &uStrength);
    return uStrength <= 6 ? uStrength : 0u;
}

// Puts the enemy out of play or back into it. The callbacks run before the flag changes, and they
// run on each call with true, whether or not the flag was already set.
void IKHkSeizableEnemy::SetOutOfPlay(bool a_bOn)
{
    if (a_bOn && KGetEnemyGameLayer().m_pfnEnemyBeaten)
        KGetEnemyGameLayer().m_pfnEnemyBeaten(m_iEnemyIndex);
    if (a_bOn && m_pEntityCpnt && KGetEnemyGameLayer().m_pfnKnockedDown)
        KGetEnemyGameLayer().m_pfnKnockedDown(m_pEntityCpnt);
    m_uEnemyFlags = a_bOn ? (m_uEnemyFlags | FlagOutOfPlay) : (m_uEnemyFlags & ~FlagOutOfPlay);
}

// The base class goes first, and its answer stands unless it is 1. Only then is the message looked
// up here, where 0 means handled and 2 means that a needed parameter was missing.
int IKHkSeizableEnemy::OnMessage(int a_iMessage, void* a_pParameter)
{
    const int iAnswer = IKHkEnemy::OnMessage(a_iMessage, a_pParameter);
    if (iAnswer != 1)
        return iAnswer;
    // The message number is in the low 16 bits; whatever stands above them is ignored.
    const int iMessage = a_iMessage & 0xFFFF;
    const CKSeizableEnemyCpnt* pCpnt = GetSeizableCpnt();
    switch (iMessage)
    {
    case MessagePairContacts:
        OnPairContacts(a_pParameter);
        return 0;
    case CKSrvCollision::MessageProjectileContacts:
        OnProjectileContacts(a_pParameter);
        return 0;
    case 0x0302:
        // Hands out the address of the shape array itself, so the caller reads the enemy's own
        // pointers and not a copy.
        if (a_pParameter)
            *static_cast<IKBoundingVolume***>(a_pParameter) = m_apCollision;
        return 0;
    case 0x4C00:
        // Here the pointer itself is the value: null clears the mark and anything else sets it. It
        // is not followed.
        m_uEnemyFlags = a_pParameter ? (m_uEnemyFlags | FlagMark) : (m_uEnemyFlags & ~FlagMark);
        return 0;
    case 0x4C01:
        if (a_pParameter)
            *static_cast<std::uint32_t*>(a_pParameter) = m_uEnemyFlags;
        return 0;
    case 0x4C02:
        if (m_pCpnt)
        {
            // The flag has to be set for the defeated state to last, since ChooseState sends a
            // defeated enemy without it back to StateNormal.
            SetOutOfPlay(true);
            ChangeState(StateDefeated);
            ResetFlags();
        }
        return 0;
    case 0x4C03:
        if (a_pParameter)
        {
            // The cylinder's bounding radius (the heroes' grab reach).
            const IKBoundingVolume* pCylinder = m_apCollision[3];
            *static_cast<float*>(a_pParameter) = pCylinder ? pCylinder->m_fRadius : 0.0f;
        }
        return 0;
    case 0x4C04:
        if (a_pParameter)
            *static_cast<float*>(a_pParameter) = pCpnt ? pCpnt->m_fLiftHeight : 0.0f;
        return 0;
    case 0x4C05:
        m_uEnemyFlags |= FlagDazed;
        return 0;
    case MessageGrabPoint:
        if (!a_pParameter)
            return 2;
        *static_cast<CSAttachPoint**>(a_pParameter) = &m_oGrabPoint;
        return 0;
    case 0x4C0A:
        // A time of 0 or more replaces the component's stun time for the next stun. OnState2 uses
        // it once and puts it back to -1.
        if (a_pParameter)
            m_fSeizeTime = *static_cast<const float*>(a_pParameter);
        SetHitKind(HitLanding);
        // FlagStruck makes ChooseState pick the hit state, and the hit kind stored just before
        // tells EnterHit which reaction to play.
        m_uEnemyFlags |= FlagStruck | FlagStunned;
        return 0;
    case 0x4C0B:
        m_u8AnimRequest = 1;
        SetOutOfPlay(true);
        // The hero is stored before the state changes because the entry of the defeated state
        // takes the direction of the throw from this hook.
        m_pSlotOwner = ActiveHero();
        ChangeState(StateDefeated);
        m_uEnemyFlags |= FlagAirborne;
        m_u8HitPoints = 0;
        return 0;
    case 0x4C0C:
        // A grab is refused with 0 while the enemy is already seized. Otherwise it answers 1 and
        // the grab starts as a hit of its own kind.
        if (m_uEnemyFlags & FlagSeizeRequested)
        {
            if (a_pParameter)
                *static_cast<std::uint8_t*>(a_pParameter) = 0;
            return 0;
        }
        SetHitKind(HitGrab);
        m_uEnemyFlags |= FlagStruck;
        PlayCueD();
        if (a_pParameter)
            *static_cast<std::uint8_t*>(a_pParameter) = 1;
        return 0;
    case 0x4C0D:
        SetHitKind(HitWhirl);
        m_uEnemyFlags |= FlagStruck | FlagWhirling;
        m_v3WhirlCentre = a_pParameter ? *static_cast<const KV3d*>(a_pParameter) : m_v3Position;
        m_bSpinShrink = 0;
        m_fWhirlHeight = 0.0f;
        {
            // The orbit starts from where the enemy stands, so it doesn't jump. With the centre at
            // the origin and the enemy at x 3, z 4, the radius starts at 5 and the angle is the
            // heading of that offset.
            const KV3d vOut = {m_v3Position.x - m_v3WhirlCentre.x, 0.0f, m_v3Position.z - m_v3WhirlCentre.z};
            m_fSpinAngle = HeadingOfDirection(vOut);
            m_fWhirlRadius = std::sqrt(vOut.x * vOut.x + vOut.z * vOut.z);
        }
        return 0;
    case 0x4C0F:
        // A value other than 0 seizes the enemy; 0, or no parameter, lets it go.
        if (SeizableValue(a_pParameter) != 0)
        {
            if (!m_pCpnt)
                return 0;
            // A strike still waiting is dropped here. ChooseState tests FlagStruck before
            // FlagSeizeRequested and would otherwise pull the enemy out of the seized state into a
            // hit.
            m_uEnemyFlags = (m_uEnemyFlags & ~FlagStruck) | FlagSeizeRequested;
            m_pSlotOwner = ActiveHero();
            ChangeState(StateSeized);
        }
        else
        {
            m_uEnemyFlags = (m_uEnemyFlags & ~FlagSeizeRequested) | FlagReleaseRequested;
            ChangeState(StateReleased);
        }
        ResetFlags();
        return 0;
    case 0x4C10:
        // The carrier's pose numbers start at 0 and the enemy's carried poses at 8, so value 2
        // asks for pose 10. OnState3 picks the pose up while the enemy is carried.
        m_u8AnimCarried = std::uint8_t(SeizableValue(a_pParameter) + 8);
        return 0;
    case 0x4C11:
        if (SeizableValue(a_pParameter) == 0)
            PlayCueA();
        else if (SeizableValue(a_pParameter) == 1)
            PlayCueB();
        return 0;
    case 0x4C12:
        m_uEnemyFlags &= ~(FlagBusy | FlagStunned);
        return 0;
    case 0x4C1A:
        if (!a_pParameter)
            return 2;
        *static_cast<std::uint32_t*>(a_pParameter) = KSquadFormationNumber(m_pGroup);
        return 0;
    case 0x4C1B:
        if (a_pParameter)
            *static_cast<KV3d**>(a_pParameter) = &m_v3PathGoal;
        return 0;
    default:
        // Unlisted messages of the 0x4C group count as handled, the others as unknown: 0x4C07
        // answers 0 and 0x0501 answers 1.
        return (iMessage >> 8) == 0x4C ? 0 : 1;
    }
}

// Looks through this update's contact pairs for a punch zone that touches the enemy and turns a
// new one into a strike. It only records the strike; its effect comes when the hit state is
// entered. The count limit ends the walk even if the list were linked in a ring.
void IKHkSeizableEnemy::OnPairContacts(void* a_pContacts)
{
    std::uint32_t uCount = 0;
    for (auto* p = static_cast<CSPairContactLink*>(a_pContacts); p && uCount < KMaxFrameworkList;
         p = p->m_pNext, ++uCount)
    {
        const CSCollisionPair* pPair = p->m_pPair;
        if (!pPair || !pPair->m_pFirst || !pPair->m_pSecond)
            continue;
        // A pair has no fixed order, so the enemy's own volume may be the first or the second.
        const bool bFirstIsOurs = pPair->m_pFirst->m_pOwner == this;
        const IKBoundingVolume* pOther = bFirstIsOurs ? pPair->m_pSecond : pPair->m_pFirst;
        // What counts is a punch zone owned by a hook that is not an enemy, so enemies don't
        // strike one another.
        if ((!bFirstIsOurs && pPair->m_pSecond->m_pOwner != this) || pOther->m_uKindCode != PunchZoneKind ||
            !pOther->m_pOwner || !pOther->m_pOwner->IsKindOf(IKHook::ClassWord) ||
            pOther->m_pOwner->IsKindOf(IKHkEnemy::ClassWord))
            continue;
        // A zone that touches for several updates is one blow. UpdateStep moves the current
        // striker to m_pPrevStriker, so a fist in contact for updates 1 to 3 strikes in update 1
        // and is passed over in 2 and 3.
        const bool bGoesOn = pOther == m_pPrevStriker || pOther == m_pStriker;
        m_pStriker = pOther;
        if (bGoesOn || (m_uEnemyFlags & FlagOutOfPlay))
            continue;
        // The striker's strike: from the front or behind by where it stands.
        auto* pHitter = static_cast<IKHook*>(pOther->m_pOwner);
        m_pSlotOwner = pHitter;
        KV3d vTo = ActiveHeroPosition();
        if (const GfxMatrix* pAt = KMecaNodeMatrix(pHitter->m_pNode))
            vTo = {pAt->m_vPos.x, pAt->m_vPos.y, pAt->m_vPos.z};
        const KV3d vFacing = KDirectionOfHeading(m_fYaw);
        // The sign of this product tells the side. For an enemy facing along z, a striker 2 ahead
        // gives 2 and one 2 behind gives -2; exactly beside gives 0, which counts as the front.
        const float fDot = (vTo.x - m_v3Position.x) * vFacing.x + (vTo.z - m_v3Position.z) * vFacing.z;
        SetHitKind(fDot >= 0.0f ? HitFront : HitBehind);
        // A kind whose strikes daze is dazed by a blow that finds it out
        // of a reaction.
        const bool bDazes = m_pCpnt && (m_pCpnt->m_uKind & CpntStrikesDaze) && !(m_uEnemyFlags & FlagBusy);
        // Remembers that the daze comes from this very blow. If the blow also beats the enemy,
        // OnState1 takes the daze back so that the bonus still drops.
        if (bDazes && !(m_uEnemyFlags & FlagDazed))
            m_bDazeToCome = true;
        m_uEnemyFlags |= FlagStruck | (bDazes ? FlagDazed : 0u);
    }
}

// The answer to a strike that did no harm: the enemy slides back in pose 27, which OnState2 moves
// using m_fPushTime. A strike of strength 5 pushes it along instead, until UpdateStep finds the
// hero no longer at that strength.
void IKHkSeizableEnemy::BlockStrike(std::uint32_t a_uStrength)
{
    m_u8AnimRequest = 27;
    m_fPushTime = 0.0f;
    if (a_uStrength == 5)
    {
        const KV3d vHero = ActiveHeroPosition();
        // The direction runs from the hero to the enemy, so the enemy turns its back to him.
        // TurnToward goes at most one frame's step, so one call may not finish the turn.
        TurnToward({m_v3Position.x - vHero.x, 0.0f, m_v3Position.z - vHero.z}, true);
        m_uEnemyFlags |= FlagPushed;
    }
    if (!(m_uEnemyFlags & FlagDazed))
        PlayCueC();
    if (m_pSlotOwner)
        m_pSlotOwner->OnMessage(MessageStrikeBlocked, this);
}

// Decides whether a strike from the front is blocked or lands, and for one that lands takes hit
// points and picks the pose. Beating the enemy is left to OnState2, which looks at the hit points
// at its next update.
void IKHkSeizableEnemy::OnStrike()
{
    const CKSeizableEnemyCpnt* pCpnt = GetSeizableCpnt();
    const std::uint32_t uStrength = AskStrength(m_pSlotOwner);
    const std::uint32_t uBits = m_pCpnt ? m_pCpnt->m_uKind : 0u;
    const bool bDazed = (m_uEnemyFlags & FlagDazed) != 0;
    const KEnemyGameLayer& rLayer = KGetEnemyGameLayer();
    const bool bGuards = (uBits & CpntGuards) ||
                         (rLayer.m_pfnGuardsAtDifficulty && rLayer.m_pfnGuardsAtDifficulty(m_iEnemyIndex));
    bool bBlocked = false;
    // While one of the reaction poses 1 to 5 is playing the enemy can't guard, and the strike
    // isn't counted against its guard.
    if (bGuards && !(m_u8AnimCurrent >= 1 && m_u8AnimCurrent <= 5))
    {
        // The count stops at 255. Wrapping to 0 would give the enemy its first blocks back.
        if (m_u8SeizeCount < 255)
            ++m_u8SeizeCount;
        // Each counted strike restarts the time after which UpdateStep lets the guard lapse.
        m_fGuardTimer = 0.0f;
        const unsigned uGuard = pCpnt ? pCpnt->m_u8HitLimit : 0u;
        const unsigned uExtra = pCpnt ? pCpnt->m_u8HitExtra : 0u;
        if (!bDazed && uStrength != 3)
        {
            // With a limit of 2 and an extra of 1, strikes 1 and 2 are blocked and strike 3 lands.
            // From strike 4 on they are blocked only for a kind with CpntGuardAgain. Strength 3
            // doesn't get this far and lands.
            if (m_u8SeizeCount <= uGuard)
                bBlocked = true;
            else if (m_u8SeizeCount <= uGuard + uExtra)
                bBlocked = false;
            else
                bBlocked = (uBits & CpntGuardAgain) != 0;
        }
    }
    // A daze overrides the guard: of the strikes on a dazed enemy, only those of strength 5 are
    // blocked.
    if (bDazed)
        bBlocked = uStrength == 5;
    if (bBlocked)
    {
        m_uEnemyFlags |= FlagGuarding;
        BlockStrike(uStrength);
        return;
    }
    // The flag has to go when a strike lands, because OnState2 cuts the stun short for an enemy
    // that is guarding.
    m_uEnemyFlags &= ~FlagGuarding;
    // One point goes for a strike that lands, before the strength is looked at. With 1 point left,
    // strength 2 leaves 0 and beats the enemy, strength 4 puts it back to 1, and strength 3 takes
    // whatever is left.
    if (m_u8HitPoints > 0)
        --m_u8HitPoints;
    switch (uStrength)
    {
    case 3:
        m_u8HitPoints = 0;
        m_u8AnimRequest = 1;
        break;
    case 4:
        if (m_u8HitPoints == 0)
            m_u8HitPoints = 1;
        m_u8AnimRequest = 1;
        break;
    case 2:
        m_u8AnimRequest = 1;
        break;
    default:
        m_u8AnimRequest = 2;
        break;
    }
    PlayCueA();
    if (m_pSlotOwner)
        m_pSlotOwner->OnMessage(MessageStrikeLanded, nullptr);
}

// Carries out the hit recorded earlier, by its kind. False means the squad's answer may have
// destroyed the enemy; true also covers a strike that was absorbed.
bool IKHkSeizableEnemy::EnterHit()
{
    // FlagBusy keeps ChooseState in the hit state until the reaction clears it.
    m_uEnemyFlags = (m_uEnemyFlags & ~FlagStunned) | FlagBusy;
    // A strike that arrives while the last one is still marked belongs to the same reaction, so it
    // takes no points and isn't told to the squad.
    if (m_uEnemyFlags & FlagStruckAgain)
        return true;
    switch (GetHitKind())
    {
    case HitFront:
        OnStrike();
        break;
    case HitBehind:
    {
        // From behind there is no guard to test: strength 5 is still blocked, 3 takes all points,
        // and 4 takes one but leaves at least 1, so 3 points become 2 and 1 stays 1.
        const std::uint32_t uStrength = AskStrength(m_pSlotOwner);
        if (uStrength == 5)
        {
            m_uEnemyFlags |= FlagGuarding;
            BlockStrike(5);
            break;
        }
        if (uStrength == 3)
            m_u8HitPoints = 0;
        else if (uStrength == 4)
            m_u8HitPoints = m_u8HitPoints > 1 ? std::uint8_t(m_u8HitPoints - 1) : std::uint8_t(1);
        else if ((uStrength == 1 || uStrength == 2) && m_u8HitPoints > 0)
            --m_u8HitPoints;
        // Strengths 0 and 6 leave both the requested pose and the hit points as they were.
        if (uStrength >= 1 && uStrength <= 4)
        {
            m_u8AnimRequest = 3;
            PlayCueA();
        }
        break;
    }
    case HitLanding:
        m_u8AnimRequest = 5;
        // FlagStunned is set again because it was cleared at the top; it is what brings up the
        // marker.
        m_uEnemyFlags |= FlagBusy | FlagStunned;
        break;
    case HitStrikeBehind:
        m_u8AnimRequest = 3;
        break;
    case HitStrikeFront:
        m_u8AnimRequest = 2;
        break;
    case HitAirborne:
    {
        if (m_pSlotOwner)
            m_pSlotOwner->OnMessage(MessageStrikeLanded, nullptr);
        const std::uint32_t uStrength = AskStrength(m_pSlotOwner);
        // A hit in the air beats the enemy whatever points it had; the strength only decides the
        // bonus.
        m_u8HitPoints = 0;
        m_u8AnimRequest = 1;
        if (uStrength == 6)
        {
            // This flag also keeps OnState1 from dropping the usual bonus on top of the one
            // dropped here.
            m_uEnemyFlags |= FlagHelmetLost;
            if (KGetEnemyGameLayer().m_pfnAchievement)
                KGetEnemyGameLayer().m_pfnAchievement(26);
            DropBonus(6);
        }
        else if (uStrength == 4)
            DropBonus(7);
        break;
    }
    case HitLedge:
        m_u8AnimRequest = 6;
        break;
    case HitWhirl:
        m_u8AnimRequest = 6;
        break;
    case HitGrab:
        m_u8AnimRequest = 4;
        break;
    default:
        break;
    }
    UpdateArmour();
    // The squad is told last, after the enemy's own changes, since nothing may follow a false
    // answer.
    if (!TellGroup(MessageMemberHit))
        return false;
    OnHitEntered();
    return true;
}

// Picks the next state from the flags, in a fixed order of rank: defeated, struck, busy, then
// seized, released, dazed, guarding and normal. It isn't a pure question, since it also sets
// FlagReenter and clears FlagAirborne.
std::uint8_t IKHkSeizableEnemy::ChooseState()
{
    const std::uint8_t uState = GetState();
    const std::uint32_t uBits = m_pCpnt ? m_pCpnt->m_uKind : 0u;
    // Only a kind with CpntGuards gets the guarding state. One that guards through the difficulty
    // callback alone blocks strikes but goes back to normal.
    const bool bGuard = (m_uEnemyFlags & FlagGuarding) && (uBits & CpntGuards);
    if (uState == StateDefeated)
        return (m_uEnemyFlags & FlagOutOfPlay) ? StateDefeated : StateNormal;
    if (m_uEnemyFlags & FlagOutOfPlay)
        return StateDefeated;
    if (m_uEnemyFlags & FlagStruck)
    {
        // A strike during a reaction chooses the state the enemy is already in, so the flag asks
        // for its entry to run again.
        m_uEnemyFlags |= FlagReenter;
        return StateHit;
    }
    if (m_uEnemyFlags & FlagBusy)
        return uState;
    // A finished reaction leads to daze, guard or normal. A seize or release still asked for is
    // taken up at the next choice, when the state is no longer the hit.
    if (uState == StateHit)
    {
        if (m_uEnemyFlags & FlagDazed)
            return StateDazed;
        if (bGuard)
            return StateGuarding;
        m_uEnemyFlags &= ~FlagAirborne;
        return StateNormal;
    }
    if (m_uEnemyFlags & FlagSeizeRequested)
        return StateSeized;
    if (m_uEnemyFlags & FlagReleaseRequested)
        return StateReleased;
    if (m_uEnemyFlags & FlagDazed)
        return StateDazed;
    // The end of a daze passes through normal first; a guard that still holds is chosen the next
    // time.
    if (uState == StateDazed)
        return StateNormal;
    if (bGuard)
        return StateGuarding;
    if (uState == StateGuarding)
        return StateNormal;
    m_uEnemyFlags &= ~FlagAirborne;
    return StateNormal;
}

int IKHkSeizableEnemy::OnState0(int a_iPhase, int)
{
    if (a_iPhase == CKStateTable::PhaseEnter)
        m_u8AnimRequest = 0;
    else if (a_iPhase == CKStateTable::PhaseUpdate)
        GroundStep();
    return StateNormal;
}

// The defeated state. Its entry drops the bonus, sets the throw and tells the squad, its updates
// fly the enemy and then hide it, and leaving it makes the enemy ready for use again.
int IKHkSeizableEnemy::OnState1(int a_iPhase, int)
{
    const CKSeizableEnemyCpnt* pCpnt = GetSeizableCpnt();
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        // An enemy beaten during a fall from a ledge gets no bonus, throw or new pose here.
        if (m_uEnemyFlags & FlagLedgeFall)
            m_uEnemyFlags &= ~FlagLedgeFall;
        else
        {
            // A dazed enemy beaten drops nothing; the daze of the blow that
            // beat it never began (the reaction ends here, not in a daze),
            // or a kind whose blows daze would never drop a bonus to fists.
            if (m_bDazeToCome)
                m_uEnemyFlags &= ~FlagDazed;
            m_bDazeToCome = false;
            if (!(m_uEnemyFlags & (FlagHelmetLost | FlagDazed)))
            {
                if (m_u8Variant == 2)
                    DropBonus(5);
                // Variant 2 drops two bonuses, kinds 5 and 2; variant 3 drops one of kind 5 and
                // the others one of kind 1.
                DropBonus(m_u8Variant == 2 ? 2u : m_u8Variant == 3 ? 5u : 1u);
            }
            if (const GfxMatrix* pHitter = m_pSlotOwner && m_pSlotOwner->IsKindOf(IKHook::ClassWord)
                                               ? KMecaNodeMatrix(static_cast<IKHook*>(m_pSlotOwner)->m_pNode)
                                               : nullptr)
            {
                // The fixed height of 1 gives the throw its lift. An offset of x 3, z 4 normalises
                // to about (0.59, 0.20, 0.78), so a nearer striker throws the enemy more steeply;
                // from the very same spot it goes straight up.
                KV3d d = {m_v3Position.x - pHitter->m_vPos.x, 1.0f, m_v3Position.z - pHitter->m_vPos.z};
                V3dNormalize(d);
                const float fSpeed = pCpnt ? pCpnt->m_fPushSpeed : 0.0f;
                SetVelocity({d.x * fSpeed, d.y * fSpeed, d.z * fSpeed});
            }
            // Pose 3, the reaction to a blow from behind, has its own falling pose 7; the others
            // fall in pose 6.
            m_u8AnimRequest = m_u8AnimRequest == 3 ? 7 : 6;
        }
        DisableCollision();
        if (m_uEnemyFlags & FlagAirborne)
            PlayCueB();
        else
            PlayCueE();
        StartFxA();
        if (m_pCpnt && m_pCpnt->m_u8DefeatShake)
        {
            if (auto* pCamera = KFindInPages<CKSrvCamera>(&CKYellowPages::GetCameraService))
                pCamera->RequestShake(m_pCpnt->m_fShakeAmplitude, m_pCpnt->m_fShakeValue2,
                                      m_pCpnt->m_u8ShakeMode, m_pCpnt->m_fShakeDuration,
                                      m_pCpnt->m_fShakeValue5);
        }
        if (m_pCpnt)
        {
            KEnemyGameLayer& rLayer = KGetEnemyGameLayer();
            if (rLayer.m_u8ScoreActive)
                for (std::int32_t& i : rLayer.m_ai32ScoreTotal)
                    i += m_pCpnt->m_u8Reward;
        }
        // The first answer may destroy this enemy or let the squad go (its
        // release or its end): the second message goes only to the squad
        // that took the first, and nothing of a destroyed enemy is touched.
        if (IKBaseGroup* pGroup = m_pGroup)
        {
            // The guard watches the squad and is made before the first message, because that
            // message may destroy the squad as well.
            const oCLifeGuard oSquad(pGroup->m_oLife);
            if (!TellGroup(MessageMemberBeaten))
                return StateDefeated;
            if (oSquad.IsAlive() && !TellOther(pGroup, MessageMemberHit, this))
                return StateDefeated;
        }
        return StateDefeated;
    }
    if (a_iPhase == CKStateTable::PhaseLeave)
    {
        // Undoes what the defeat changed, so that a recycled enemy is in play, visible, solid and
        // at full hit points.
        m_uEnemyFlags &= ~(FlagOutOfPlay | FlagAirborne);
        m_u32Flags &= ~1u;
        KMecaShowNode(m_pNode, true);
        EnableCollision();
        if (m_pCpnt)
            m_u8HitPoints = m_pCpnt->m_u8MaxHitPoints;
        return StateDefeated;
    }
    // BallisticStep clears FlagAirborne as soon as the flight turns downward. A thrown enemy is
    // therefore hidden just past the top of its arc and not when it reaches the ground.
    if (m_uEnemyFlags & FlagAirborne)
        BallisticStep();
    else if (m_uEnemyFlags & FlagLedgeFall)
        BallisticStep(4.0f);
    else if (!(m_u32Flags & 1u))
    {
        // Down: the enemy leaves the scene and its owner may recycle it.
        KMecaShowNode(m_pNode, false);
        // The bit records that the enemy is already hidden, so this branch runs once per defeat.
        // Leaving the state clears it.
        m_u32Flags |= 1u;
        SetVelocity({});
    }
    return StateDefeated;
}

// The hit state. Its update deals with defeat, whirl, fall, push and slide in that order, each
// returning before the next; what remains is the stun, held until its time has run.
int IKHkSeizableEnemy::OnState2(int a_iPhase, int a_iArgument)
{
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        // The entry ends here either way: nothing of the enemy is touched
        // after EnterHit, which may answer that the squad destroyed it.
        (void)EnterHit();
        return StateHit;
    }
    if (a_iPhase == CKStateTable::PhaseLeave)
    {
        m_uEnemyFlags &= ~(FlagBusy | FlagStunned);
        m_fSeizeTimer2 = 0.0f;
        // "Struck again" marks the strike that entered this reaction; a
        // reaction over at its first update would otherwise leave it set,
        // and every later strike would be taken for that one. A re-entry
        // (a strike during the reaction) keeps it.
        if (a_iArgument != StateHit)
            m_uEnemyFlags &= ~FlagStruckAgain;
        return StateHit;
    }
    const CKSeizableEnemyCpnt* pCpnt = GetSeizableCpnt();
    const float fDt = FrameDelta();
    // Moves the fresh mark into the "struck again" mark, which lasts one update. A strike that
    // enters the state while it is set is absorbed by EnterHit.
    m_uEnemyFlags = (m_uEnemyFlags & ~(FlagStruckAgain | FlagStruck)) |
                    ((m_uEnemyFlags & FlagStruck) ? FlagStruckAgain : 0u);
    if (m_u8HitPoints == 0)
    {
        // Being airborne makes the defeated state fly the enemy. The ledge flag must go, or that
        // state's entry would skip the bonus and the throw.
        m_uEnemyFlags = (m_uEnemyFlags | FlagAirborne) & ~FlagLedgeFall;
        SetOutOfPlay(true);
        return StateDefeated;
    }
    bool bEnds = false;
    if (m_uEnemyFlags & FlagWhirling)
    {
        WhirlStep();
        return StateHit;
    }
    if (m_uEnemyFlags & FlagLedgeFall)
    {
        BallisticStep(4.0f);
        return StateHit;
    }
    if (m_uEnemyFlags & FlagPushed)
    {
        PushStep();
        return StateHit;
    }
    if (m_u8AnimRequest == 27)
    {
        const float fDuration = pCpnt ? pCpnt->m_fSlideTime : 0.0f;
        const float fSpeed = pCpnt ? pCpnt->m_fSlideSpeed : 0.0f;
        // The slide slows evenly to a stop. With a slide time of 0.4 and a speed of 4, it moves at
        // 4 at the start, 2 after 0.2 and 0 at the end. A time of 0 gives no movement.
        const float fShare = fDuration > 0.0f ? 1.0f - m_fPushTime / fDuration : 0.0f;
        const KV3d vBack = KDirectionOfHeading(m_fYaw);
        Translate(-vBack.x * fShare * fSpeed * fDt, 0.0f, -vBack.z * fShare * fSpeed * fDt);
        if (m_fPushTime < 0.75f * fDuration)
            PlaceFxB();
        m_fPushTime += fDt;
        if (!(m_fPushTime <= fDuration))
        {
            // Clearing FlagBusy lets ChooseState leave the hit state; FlagGuarding, set when the
            // strike was blocked, then decides where to.
            m_uEnemyFlags &= ~FlagBusy;
            SetVelocity({});
            return StateGuarding;
        }
        return StateHit;
    }
    // Grabbed (pose 4), a kind whose strikes daze is dazed.
    if (m_u8AnimRequest == 4 && m_pCpnt && (m_pCpnt->m_uKind & CpntStrikesDaze))
        m_uEnemyFlags |= FlagDazed;
    if (m_u8AnimRequest == 5 || m_u8AnimRequest == 1 || m_u8AnimRequest == 2 || m_u8AnimRequest == 3)
    {
        // The stun: the reaction's pose held until the stun time has run.
        m_uEnemyFlags |= FlagStunned;
        m_fSeizeTimer2 += fDt;
        // The component's stun time is scaled by the difficulty: 2 seconds with a factor of 1.5
        // holds the enemy for 3.
        const float fStun = (pCpnt ? pCpnt->m_fSeizeTuneB : 0.0f) *
                            KGetEnemyGameLayer().m_afStunFactor[KEnemyDifficultyIndex()];
        if (m_uEnemyFlags & FlagGuarding)
        {
            // A guarding enemy skips the stun: with no fixed time set, filling the timer ends the
            // reaction in this same update.
            m_fSeizeTimer2 = fStun;
            m_u8AnimRequest = 28;
        }
        // A negative m_fSeizeTime means the component's time applies. One set by message, say 1.5,
        // ends the stun after 1.5 seconds and is then reset, so it doesn't affect the next stun.
        if (m_fSeizeTime < 0.0f)
            bEnds = m_fSeizeTimer2 >= fStun;
        else if (m_fSeizeTimer2 >= m_fSeizeTime)
        {
            bEnds = true;
            m_fSeizeTime = -1.0f;
        }
    }
    else
        bEnds = true;
    // Poses without a stun, such as 4 and 6, end at their first update that gets this far.
    if (bEnds)
        m_uEnemyFlags &= ~(FlagBusy | FlagStunned);
    GroundStep();
    return StateHit;
}

int IKHkSeizableEnemy::OnState3(int a_iPhase, int)
{
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        // Collision is off while the enemy is carried, and on again when the state is left.
        m_uEnemyFlags &= ~FlagSeizedDone;
        DisableCollision();
    }
    else if (a_iPhase == CKStateTable::PhaseLeave)
    {
        m_uEnemyFlags &= ~(FlagSeizeRequested | FlagSeizedDone);
        // SyncNode leaves the node alone while the enemy is seized, so the node is what knows
        // where it was carried to. Without this read the enemy would jump back to where it was
        // grabbed.
        if (const GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode))
            m_v3Position = {pMatrix->m_vPos.x, pMatrix->m_vPos.y, pMatrix->m_vPos.z};
        EnableCollision();
    }
    else if (m_u8AnimCarried != m_u8AnimCurrent)
        m_u8AnimRequest = m_u8AnimCarried;
    return StateSeized;
}

// The released state: a flight along an arc toward the hero, a roll after the landing, then a stun
// that goes through the hit state.
int IKHkSeizableEnemy::OnState4(int a_iPhase, int)
{
    const CKSeizableEnemyCpnt* pCpnt = GetSeizableCpnt();
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        m_uEnemyFlags = (m_uEnemyFlags | FlagAirborne) & ~FlagLandingWarned;
        KMecaSwitchVolume(m_apCollision[3], false);
        m_v3ArcStart = m_v3Position;
        // The carried enemy's own position is out of date, so the flight starts from the node.
        if (const GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode))
            m_v3ArcStart = {pMatrix->m_vPos.x, pMatrix->m_vPos.y, pMatrix->m_vPos.z};
        const KV3d vHero = ActiveHeroPosition();
        const float fDistance = std::sqrt((vHero.x - m_v3ArcStart.x) * (vHero.x - m_v3ArcStart.x) +
                                          (vHero.y - m_v3ArcStart.y) * (vHero.y - m_v3ArcStart.y) +
                                          (vHero.z - m_v3ArcStart.z) * (vHero.z - m_v3ArcStart.z));
        const float fSpeed = pCpnt ? pCpnt->m_fTravelSpeed : 0.0f;
        // No speed, no flight: the arc lands at once.
        m_fArcDuration = fSpeed > 0.0f ? ((pCpnt ? pCpnt->m_fTravelExtra : 0.0f) + fDistance) / fSpeed : 0.0f;
        // A time that is negative or not a finite number would spoil the division in ArcStep; 0
        // makes it land at its first step.
        if (!std::isfinite(m_fArcDuration) || m_fArcDuration < 0.0f)
            m_fArcDuration = 0.0f;
        m_fArcElapsed = 0.0f;
        // The apex is measured from the hero's height, not from the height the flight starts at.
        m_fArcApex = (pCpnt ? pCpnt->m_fTravelHeight : 0.0f) + vHero.y;
        ReleasePathAgent();
        m_u16PathStatus = 1;
        m_u8AnimRequest = 10;
        return StateReleased;
    }
    if (a_iPhase == CKStateTable::PhaseLeave)
    {
        EnableCollision();
        m_uEnemyFlags &= ~FlagReleaseRequested;
        ReleasePathAgent();
        m_u16PathStatus = 1;
        return StateReleased;
    }
    if (m_uEnemyFlags & FlagAirborne)
    {
        const float fWarn = pCpnt ? pCpnt->m_fTravelWarn : 0.0f;
        // The hero is warned once, when less than the warning time is left. In a flight of 1
        // second with a warning of 0.3, that is just after 0.7 has passed.
        if (fWarn > m_fArcDuration - m_fArcElapsed && !(m_uEnemyFlags & FlagLandingWarned))
        {
            m_uEnemyFlags |= FlagLandingWarned;
            if (IKHook* pHero = ActiveHero())
                pHero->OnMessage(MessageLandingWarning, this);
        }
        ArcStep();
        return StateReleased;
    }
    // Landed: the roll, then the stun of a landing once it has ended (at
    // once without an animated node).
    m_u8AnimRequest = 11;
    const CAnimatedNode* pAnimated = AnimatedNode();
    // Pose 11 has only been requested and may not be playing yet. Until it is, the length passed
    // is 0 and RollStep merely keeps the enemy on the ground.
    const bool bRolling = pAnimated && m_u8AnimCurrent == 11;
    RollStep(bRolling && pAnimated->m_pCurrent ? pAnimated->m_pCurrent->m_fDuration : 0.0f);
    if (pAnimated && !(bRolling && AnimEndsThisFrame()))
        return StateReleased;
    // The landing is handed on as a strike: ChooseState goes to the hit state, where EnterHit
    // finds HitLanding and stuns the enemy.
    m_uEnemyFlags = (m_uEnemyFlags & ~FlagLandingWarned) | FlagStruck;
    SetHitKind(HitLanding);
    m_u8AnimRequest = 5;
    return StateReleased;
}

int IKHkSeizableEnemy::OnState5(int a_iPhase, int)
{
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        // The daze has truly begun now, so an enemy beaten from here on drops no bonus.
        m_bDazeToCome = false;
        m_u8AnimRequest = 25;
        SetVelocity({});
        return StateDazed;
    }
    if (a_iPhase != CKStateTable::PhaseUpdate)
        return StateDazed;
    SetVelocity({});
    // Pose 25 leads into pose 26, and the daze timer runs only while 26 is playing. The time spent
    // getting into the daze is not counted.
    if (m_u8AnimCurrent == 25)
        m_u8AnimRequest = 26;
    if (m_u8AnimCurrent == 26)
    {
        // The daze timer: past the component's daze time the daze ends; in
        // its last third the daze effect plays above the enemy.
        const CKSeizableEnemyCpnt* pCpnt = GetSeizableCpnt();
        const float fDuration = pCpnt ? pCpnt->m_fRecoverTime : 0.0f;
        if (m_fDazeTimer > fDuration)
        {
            // With the flag gone, ChooseState returns the enemy to normal. The timer goes back to
            // 0 for the next daze.
            m_uEnemyFlags &= ~FlagDazed;
            OnRecovered();
            m_fDazeTimer = 0.0f;
        }
        if (m_fDazeTimer > DazeFxShare * fDuration)
            EmitFxAt(m_pFxNodeC, {m_v3Position.x, m_v3Position.y + (pCpnt ? pCpnt->m_fFxNodeHeight : 0.0f),
                                  m_v3Position.z});
        m_fDazeTimer += FrameDelta();
    }
    GroundStep();
    return StateDazed;
}

int IKHkSeizableEnemy::OnState6(int a_iPhase, int)
{
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        m_u8AnimRequest = 28;
        m_uEnemyFlags |= FlagStandAndFace;
        return StateGuarding;
    }
    if (a_iPhase != CKStateTable::PhaseUpdate)
        return StateGuarding;
    const KV3d vHero = ActiveHeroPosition();
    // The goal is the enemy's own position, so it turns to the hero without walking.
    SteerToward(m_v3Position, {vHero.x - m_v3Position.x, 0.0f, vHero.z - m_v3Position.z}, 1);
    GroundStep();
    return StateGuarding;
}

// Moves the enemy unless it is pinned. GroundStep runs in both cases, because it is where a pin is
// lifted once the enemy stands on a walkable cell again.
void IKHkSeizableEnemy::Translate(float a_fDx, float a_fDy, float a_fDz)
{
    if (!(m_uEnemyFlags & FlagPinned))
    {
        m_v3Position.x += a_fDx;
        m_v3Position.y += a_fDy;
        m_v3Position.z += a_fDz;
    }
    GroundStep();
}

void IKHkSeizableEnemy::TurnToward(const KV3d& a_rDirection, bool a_bFace)
{
    // A direction without a horizontal part has no heading, so the yaw stays.
    if (a_rDirection.x == 0.0f && a_rDirection.z == 0.0f)
        return;
    const KV3d d =
        a_bFace ? KV3d{a_rDirection.x, 0.0f, a_rDirection.z} : KV3d{-a_rDirection.x, 0.0f, -a_rDirection.z};
    const float fWanted = HeadingOfDirection(d);
    // Both angles lie on a circle, so the difference is folded into half a turn either way. From
    // 6.0 to 0.2 the plain difference is -5.8, which becomes about 0.48: a short turn across zero.
    float fLeft = std::fmod(fWanted - m_fYaw, SeizableTwoPi);
    if (fLeft > SeizablePi)
        fLeft -= SeizableTwoPi;
    else if (fLeft < -SeizablePi)
        fLeft += SeizableTwoPi;
    const float fStep = SeizableTwoPi * FrameDelta();
    if (std::fabs(fLeft) <= fStep)
    {
        m_fYaw = fWanted;
        return;
    }
    // The yaw is kept from 0 up to, but not including, a full turn.
    float fYaw = m_fYaw + (fLeft < 0.0f ? -fStep : fStep);
    if (fYaw < 0.0f)
        fYaw += SeizableTwoPi;
    else if (fYaw >= SeizableTwoPi)
        fYaw -= SeizableTwoPi;
    m_fYaw = fYaw;
}

void IKHkSeizableEnemy::EmitFxAt(INodeFx* a_pFx, const KV3d& a_rAt)
{
    if (!a_pFx)
        return;
    // Nothing under a liquid surface that stands above the enemy.
    if (m_oGround.m_iState <= CSGroundContact::FarBelow && m_oGround.m_pMesh &&
        (m_oGround.m_pMesh->m_uGroundFlags & GroundLiquid) && KMecaContactPoint(m_oGround).y > m_v3Position.y)
        return;
    KMecaBurstAt(dynamic_cast<CParticlesNodeFx*>(a_pFx), a_rAt);
}

// Looks for a shot that touches the enemy and knocks it out of play. The loop stops once
// FlagOutOfPlay is set, so the first shot that counts decides the throw and later ones change
// nothing.
void IKHkSeizableEnemy::OnProjectileContacts(void* a_pContacts)
{
    const CKSeizableEnemyCpnt* pCpnt = GetSeizableCpnt();
    std::uint32_t uCount = 0;
    for (auto* p = static_cast<CSProjectileContactLink*>(a_pContacts);
         p && uCount < KMaxFrameworkList && !(m_uEnemyFlags & FlagOutOfPlay); p = p->m_pNext, ++uCount)
    {
        IKBoundingVolume* pShot = nullptr;
        IKBoundingVolume* pOurs = nullptr;
        if (!KMecaReportVolumes(*p, pShot, pOurs) || !pShot || pOurs->m_pOwner != this ||
            (pOurs->m_uKindCode != 3 && pOurs->m_uKindCode != 1) ||
            (pShot->m_uKindCode != 7 && pShot->m_uKindCode != 8 && !(pShot->m_uVolumeFlags & 0x10)))
            continue;
        // Knocked away from the shot, upward.
        const GfxMatrix* pAt = pShot->GetWorldMatrix();
        KV3d d = pAt ? KV3d{m_v3Position.x - pAt->m_vPos.x, 0.0f, m_v3Position.z - pAt->m_vPos.z} : KV3d{};
        // Normalising before the lift is added makes the angle the same at each distance: 0.33 up
        // for 1 along, about 18 degrees. The second pass brings the length back to 1 so that the
        // push speed holds.
        V3dNormalize(d);
        d.y = 0.33f;
        V3dNormalize(d);
        const float fSpeed = pCpnt ? pCpnt->m_fPushSpeed : 0.0f;
        SetVelocity({d.x * fSpeed, d.y * fSpeed, d.z * fSpeed});
        // Without a striker, the entry of the defeated state doesn't work out a throw of its own,
        // so the velocity set here survives.
        m_pSlotOwner = nullptr;
        m_uEnemyFlags |= FlagAirborne;
        SetOutOfPlay(true);
    }
}

void IKHkSeizableEnemy::StartFxA()
{
    EmitFxAt(m_pFxNodeA, m_v3Position);
}

void IKHkSeizableEnemy::PlaceFxB()
{
    EmitFxAt(m_pFxNodeB, m_v3Position);
}

// Ties the position to the path cells. Off the cells the enemy goes back to its previous position
// and is pinned; on a walkable cell the pin is lifted, except during a daze.
void IKHkSeizableEnemy::PinToPathCell()
{
    const auto* pPaths = KFindInPages<const CKSrvPathFinding>(&CKYellowPages::GetPathFindingService);
    if (!pPaths)
        return;
    // The search starts from the node found last time. A negative number means there is none and
    // is passed on as 0xFFFF.
    CSPFLocation oAt{m_v3Position,
                     m_i16PathRequest < 0 ? std::uint16_t(0xFFFF) : std::uint16_t(m_i16PathRequest)};
    if (!pPaths->FindCell(oAt))
    {
        m_uEnemyFlags |= FlagPinned;
        m_v3Position = m_v3PrevPosition;
        return;
    }
    // The place and node are kept on each success, also on a cell that isn't walkable. In that
    // case the pin stays as it was.
    m_v3PathGoal = m_v3Position;
    m_i16PathRequest = std::int16_t(oAt.m_uNode);
    if (!pPaths->IsOnWalkableCell(oAt, PathCellKind))
        return;
    // A dazed enemy stays where it stands.
    if (GetState() == StateDazed)
        m_uEnemyFlags |= FlagPinned;
    else
        m_uEnemyFlags &= ~FlagPinned;
}

// Keeps the enemy inside its squad's box. False tells GroundStep to stop, because the enemy was
// outside at both its present and its previous position and is now out of play.
bool IKHkSeizableEnemy::KeepInGroupZone()
{
    if (!m_pGroup || !m_pGroup->IsKindOf(CKGrpSquad::ClassWord))
        return true;
    const CSBox& rZone = static_cast<const CKGrpSquad*>(m_pGroup)->m_oZone2;
    const auto fnInside = [&rZone](const KV3d& a_r) {
        return rZone.m_v3Min.x <= a_r.x && a_r.x <= rZone.m_v3Max.x && rZone.m_v3Min.y <= a_r.y &&
               a_r.y <= rZone.m_v3Max.y && rZone.m_v3Min.z <= a_r.z && a_r.z <= rZone.m_v3Max.z;
    };
    // A box whose minimum lies above its maximum on one axis is empty and sets no limit. Without
    // this test no position would lie inside it and the enemy would be lost at once.
    const bool bEmpty =
        rZone.m_v3Min.x > rZone.m_v3Max.x || rZone.m_v3Min.y > rZone.m_v3Max.y || rZone.m_v3Min.z > rZone.m_v3Max.z;
    if (bEmpty || fnInside(m_v3Position))
        return true;
    if (fnInside(m_v3PrevPosition))
    {
        m_v3Position = m_v3PrevPosition;
        m_uEnemyFlags |= FlagPinned;
        return true;
    }
    if (!(m_uEnemyFlags & FlagOutOfPlay))
        SetOutOfPlay(true);
    return false;
}

// Settles a move that ended where there is no ground. The sweep is horizontal only, and the height
// stays that of the previous position.
void IKHkSeizableEnemy::SweepFromPrevious()
{
    // Without the collision service there is no world to move in: the
    // position stands.
    CKCollisionQueries* pQueries = KCharacterQueries();
    if (!pQueries)
        return;
    const KSegment oMotion = {
        m_v3PrevPosition, {m_v3Position.x - m_v3PrevPosition.x, 0.0f, m_v3Position.z - m_v3PrevPosition.z}};
    CSCylinderContact oContact;
    const int iMove = pQueries->MoveCylinder(SweepRadius, m_oProbe.m_fTolerance2, oMotion, oContact);
    // A free path is taken back too: this is called when the new position has no ground, so the
    // way being clear is no reason to stay there.
    if (iMove == CKCollisionQueries::MoveFree || iMove == CKCollisionQueries::MoveBlocked)
    {
        m_v3Position = m_v3PrevPosition;
        m_bBlocked = iMove == CKCollisionQueries::MoveBlocked ? 1 : m_bBlocked;
        return;
    }
    // Against an obstacle the enemy keeps its move and adds the push out of the contact, which
    // lets it slide along.
    m_v3Position = {m_v3Position.x + oContact.m_vPush.x, m_v3PrevPosition.y,
                    m_v3Position.z + oContact.m_vPush.z};
    m_bBlocked = 1;
}

bool IKHkSeizableEnemy::OnMovingGround() const
{
    return m_oGround.m_iState <= CSGroundContact::FarBelow && m_oGround.m_pMesh &&
           m_oGround.m_pMesh->IsKindOf(CDynamicGround::ClassWord);
}

// The anchor is renewed with each probe on a moving ground, so GroundStep later measures just the
// movement since then.
int IKHkSeizableEnemy::ProbeGround()
{
    const int iState = KProbeMecaGround(nullptr, m_oProbe, m_oGround, m_v3Position);
    if (OnMovingGround())
        m_v3GroundAnchor = KMecaContactPoint(m_oGround);
    return iState;
}

// Settles the enemy after a move. The order matters: first the ride on a moving ground, then zone
// and path cells, which may put the position back, and last the ground under the position that
// remains.
void IKHkSeizableEnemy::GroundStep()
{
    // A moving ground carries the enemy: its last contact, kept in the
    // ground's own frame, is where the ground has taken it since.
    if (OnMovingGround())
    {
        const KV3d vNow = KMecaContactPoint(m_oGround);
        // If the contact stood at x 10 and is now at 10.5, the enemy moves along by 0.5. This has
        // to come before the new probe, which overwrites the anchor.
        m_v3Position = {m_v3Position.x + vNow.x - m_v3GroundAnchor.x, m_v3Position.y + vNow.y - m_v3GroundAnchor.y,
                        m_v3Position.z + vNow.z - m_v3GroundAnchor.z};
    }
    if (!KeepInGroupZone())
        return;
    PinToPathCell();
    const int iState = ProbeGround();
    if (iState == CSGroundContact::NoGround)
    {
        SweepFromPrevious();
        return;
    }
    if (iState <= CSGroundContact::FarBelow && m_oGround.m_pMesh &&
        (m_oGround.m_pMesh->m_uGroundFlags & GroundPit) && !(m_uEnemyFlags & FlagOutOfPlay))
    {
        // A pit floor: the enemy is lost, and counted for the player.
        m_uEnemyFlags &= ~FlagAirborne;
        SetOutOfPlay(true);
        if (KGetEnemyGameLayer().m_pfnCountDefeats)
            KGetEnemyGameLayer().m_pfnCountDefeats(m_u8Variant == 2 ? 2 : m_u8Variant == 3 ? 5 : 1);
    }
    if (iState <= CSGroundContact::FarBelow)
    {
        const float fDrop = m_v3Position.y - KMecaContactPoint(m_oGround).y;
        // A drop of 1 or more from a surface is a fall, a smaller one a step down. At 0.4 above
        // the ground the enemy is set onto it; at 1.2 it keeps its height and falls through the
        // hit state.
        if (iState == CSGroundContact::OnSurface && fDrop >= 1.0f && !(m_uEnemyFlags & FlagLedgeFall))
        {
            // Off a ledge: the fall is a hit of its own.
            SetVelocity({});
            m_uEnemyFlags |= FlagStruck | FlagLedgeFall;
            SetHitKind(HitLedge);
            return;
        }
        m_v3Position.y = KMecaContactPoint(m_oGround).y;
    }
}

// One step of free flight, speed first and then position. With a gravity of 10, a scale of 4 and a
// frame of 0.02, the upward speed drops by 0.8.
void IKHkSeizableEnemy::BallisticStep(float a_fGravityScale)
{
    const CKSeizableEnemyCpnt* pCpnt = GetSeizableCpnt();
    const float fDt = FrameDelta();
    KV3d v = GetVelocity();
    v.y -= (pCpnt ? pCpnt->m_fGravity : 0.0f) * a_fGravityScale * fDt;
    m_v3Position.x += v.x * fDt;
    m_v3Position.y += v.y * fDt;
    m_v3Position.z += v.z * fDt;
    SetVelocity(v);
    if (v.y < 0.0f)
        m_uEnemyFlags &= ~FlagAirborne;
    // Only a fall from a ledge looks for the ground. A beaten enemy that was thrown flies on
    // without landing.
    if (m_uEnemyFlags & FlagLedgeFall)
    {
        if (ProbeGround() <= CSGroundContact::FarBelow &&
            KMecaContactPoint(m_oGround).y >= m_v3Position.y)
        {
            m_v3Position.y = KMecaContactPoint(m_oGround).y;
            m_uEnemyFlags &= ~FlagLedgeFall;
            // Pose 5 is one of those OnState2 holds for the stun, so the fall ends in one.
            m_u8AnimRequest = 5;
        }
    }
    // SyncNode does nothing while the enemy is airborne, so the node is moved here or it would
    // stand still during the flight.
    if (GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode))
    {
        pMatrix->m_vPos = {m_v3Position.x, m_v3Position.y, m_v3Position.z};
        KMecaNodeChanged(m_pNode);
    }
}

// One step of the released flight; true means it has landed. The target is worked out anew each
// time from where the hero is, while the duration and the apex stay as set at the start.
bool IKHkSeizableEnemy::ArcStep()
{
    const CKSeizableEnemyCpnt* pCpnt = GetSeizableCpnt();
    const KV3d vHero = ActiveHeroPosition();
    KV3d vLine = {vHero.x - m_v3ArcStart.x, 0.0f, vHero.z - m_v3ArcStart.z};
    V3dNormalize(vLine);
    const float fBeyond = pCpnt ? pCpnt->m_fTravelExtra : 0.0f;
    // The landing lies past the hero on the line from the start: from x 0, with the hero at 6 and
    // an extra of 2, it is at 8.
    const KV3d vTarget = {vHero.x + vLine.x * fBeyond, vHero.y, vHero.z + vLine.z * fBeyond};
    m_fArcElapsed += FrameDelta();
    // A duration of 0 lands here as well, which keeps it out of the division below.
    if (!(m_fArcDuration > 0.0f) || m_fArcElapsed >= m_fArcDuration)
    {
        m_v3Position = vTarget;
        GroundStep();
        m_u8AnimRequest = 11;
        DisableCollision();
        // Clearing the flag is what moves OnState4 on from the flight to the roll.
        m_uEnemyFlags &= ~FlagAirborne;
        ReleasePathAgent();
        return true;
    }
    const float t = m_fArcElapsed / m_fArcDuration;
    // A parabola through the start and target heights, at the apex at half
    // the duration.
    const float fBase = m_v3ArcStart.y + (vTarget.y - m_v3ArcStart.y) * t;
    // The factor 4t(1-t) is 1 at half time. Starting at 0 with the target at 2 and the apex at 5,
    // the rise is 4 and the height there is 1 + 4 = 5. An apex below the midpoint gives a straight
    // line.
    const float fRise = std::fmax(m_fArcApex - 0.5f * (m_v3ArcStart.y + vTarget.y), 0.0f);
    m_v3Position = {m_v3ArcStart.x + (vTarget.x - m_v3ArcStart.x) * t, fBase + 4.0f * fRise * t * (1.0f - t),
                    m_v3ArcStart.z + (vTarget.z - m_v3ArcStart.z) * t};
    if (GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode))
    {
        pMatrix->m_vPos = {m_v3Position.x, m_v3Position.y, m_v3Position.z};
        KMecaNodeChanged(m_pNode);
    }
    return false;
}

void IKHkSeizableEnemy::DropBonus(std::uint32_t a_uKind)
{
    auto* pBonuses = dynamic_cast<CKGrpBonus*>(KMecaBonusGroup());
    if (!pBonuses)
        return;
    const CKSeizableEnemyCpnt* pCpnt = GetSeizableCpnt();
    const KV3d vFrom = {m_v3Position.x, m_v3Position.y + (pCpnt ? pCpnt->m_fLiftHeight : 0.0f),
                        m_v3Position.z};
    const float r1 = float(oRand()) / 32767.0f;
    const float r2 = float(oRand()) / 32767.0f;
    const float r3 = float(oRand()) / 32767.0f;
    IKHkBonus* pBonus = pBonuses->SpawnFromPool(a_uKind, vFrom);
    // The bonus is thrown up with a speed of 2 to 4 and sideways with -1 to 1 on each axis. When
    // the pool gives none, the cast yields null and nothing is thrown.
    if (auto* pBasic = dynamic_cast<CKHkBasicBonus*>(pBonus))
        pBasic->ThrowTo({1.0f - 2.0f * r1, 2.0f + 2.0f * r2, 1.0f - 2.0f * r3});
}

bool IKHkSeizableEnemy::IsWhirlingHero(const IKBaseClass* a_pHook)
{
    const auto* pHero = dynamic_cast<const IKHkTrio*>(a_pHook);
    return pHero && (pHero->m_oFightStates.m_uCurrent == 9 || pHero->m_oFightStates.m_uCurrent == 10);
}

// Circles the enemy around the whirl's centre while it rises. It ends when the active hero is no
// longer in fight state 9 or 10, or when the enemy has passed the height limit.
void IKHkSeizableEnemy::WhirlStep()
{
    const CKSeizableEnemyCpnt* pCpnt = GetSeizableCpnt();
    const float fDt = FrameDelta();
    const float fLimit = pCpnt ? pCpnt->m_fSpinLoseHeight : 0.0f;
    if (!IsWhirlingHero(ActiveHero()) || m_fWhirlHeight > fLimit)
    {
        // Thrown out of the whirl: down and out of play.
        m_uEnemyFlags = (m_uEnemyFlags & ~FlagWhirling) | FlagAirborne;
        SetOutOfPlay(true);
        return;
    }
    const KV3d vCentre = m_v3WhirlCentre;
    float fCamera = 0.0f;
    if (const auto* pCamera = KFindInPages<const CKSrvCamera>(&CKYellowPages::GetCameraService))
    {
        const GfxVector3& e = pCamera->m_oLastOutput.m_vEye;
        fCamera = std::sqrt((e.x - vCentre.x) * (e.x - vCentre.x) + (e.z - vCentre.z) * (e.z - vCentre.z));
    }
    m_fSpinAngle = std::fmod(m_fSpinAngle + 4.5f * fDt, SeizableTwoPi);
    // The radius grows until it reaches 95% of the camera's distance from the centre, then shrinks
    // until about 35%. The switch to shrinking holds for the rest of the whirl, since only the
    // message that starts a whirl, or a restart, resets it.
    if (m_bSpinShrink == 0)
    {
        m_fWhirlRadius += 0.5f * fDt;
        if (m_fWhirlRadius > 0.95f * fCamera)
            m_bSpinShrink = 1;
    }
    else if (m_fWhirlRadius > 0.35f * fCamera)
        m_fWhirlRadius -= 0.5f * fDt;
    // It rises at 2 per second for the first third of the limit and at 1 after that. A limit of 3
    // is reached after 0.5 + 2 = 2.5 seconds.
    m_fWhirlHeight += (m_fWhirlHeight > fLimit / 3.0f ? 1.0f : 2.0f) * fDt;
    const KV3d vOut = KDirectionOfHeading(m_fSpinAngle);
    m_v3Position = {vCentre.x + vOut.x * m_fWhirlRadius, vCentre.y + m_fWhirlHeight,
                    vCentre.z + vOut.z * m_fWhirlRadius};
    // A quarter turn ahead of the angle on the circle makes the enemy face along its path.
    m_fYaw = std::fmod(m_fSpinAngle + 0.5f * SeizablePi, SeizableTwoPi);
    if (GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode))
    {
        pMatrix->m_vPos = {m_v3Position.x, m_v3Position.y, m_v3Position.z};
        KMecaNodeChanged(m_pNode);
    }
}

// Carries the enemy along with the hero who pushes it, in his direction and at his speed, as long
// as FlagPushed is set.
void IKHkSeizableEnemy::PushStep()
{
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    if (!pHeroes)
        return;
    const KV3d& rFacing = pHeroes->GetLeaderForward();
    const float fStep = pHeroes->GetLeaderSpeed() * FrameDelta();
    Translate(rFacing.x * fStep, 0.0f, rFacing.z * fStep);
}

CAnimatedNode* IKHkSeizableEnemy::AnimatedNode() const
{
    return dynamic_cast<CAnimatedNode*>(m_pNode);
}

float IKHkSeizableEnemy::AnimTime() const
{
    const CAnimatedNode* pNode = AnimatedNode();
    return pNode ? pNode->m_fAnimationTime : 0.0f;
}

// True as well when there is no node or no animation, so that a state waiting for the end doesn't
// wait for ever.
bool IKHkSeizableEnemy::AnimEndsThisFrame() const
{
    const CAnimatedNode* pNode = AnimatedNode();
    return !pNode || !pNode->m_pCurrent ||
           pNode->m_fAnimationTime + FrameDelta() >= pNode->m_pCurrent->m_fDuration;
}

void IKHkSeizableEnemy::RollStep(float a_fRollLength)
{
    if (m_oGround.m_iState <= CSGroundContact::FarBelow && m_oGround.m_pMesh &&
        (m_oGround.m_pMesh->m_uGroundFlags & GroundLiquid) && KMecaContactPoint(m_oGround).y > m_v3Position.y)
    {
        // Rolled into deep water.
        SetOutOfPlay(true);
        return;
    }
    const GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode);
    if (!pMatrix || !(a_fRollLength > 0.0f))
    {
        GroundStep();
        return;
    }
    // The roll covers 2 units over its whole animation, whatever that lasts. An animation of 0.5
    // seconds moves the enemy at 4 units per second.
    const float fStep = 2.0f / a_fRollLength * FrameDelta();
    const KV3d vAt = {pMatrix->m_vAt.x, pMatrix->m_vAt.y, pMatrix->m_vAt.z};
    // The step starts from the node's position and follows the node's own axis, so the yaw is
    // taken from that axis afterwards.
    m_v3Position = {pMatrix->m_vPos.x + vAt.x * fStep, pMatrix->m_vPos.y + vAt.y * fStep,
                    pMatrix->m_vPos.z + vAt.z * fStep};
    m_fYaw = HeadingOfDirection({vAt.x, 0.0f, vAt.z});
    GroundStep();
    // The released enemy's node is not synchronised: it follows here.
    if (GfxMatrix* pNode = KMecaNodeMatrix(m_pNode))
    {
        pNode->m_vPos = {m_v3Position.x, m_v3Position.y, m_v3Position.z};
        KMecaNodeChanged(m_pNode);
    }
}

// In these states the node is placed by the whirl, the flight, the roll or whoever carries the
// enemy. Copying the enemy's position onto it would undo that.
void IKHkSeizableEnemy::SyncNode()
{
    if (m_uEnemyFlags & (FlagWhirling | FlagReleaseRequested | FlagAirborne | FlagSeizeRequested))
        return;
    IKHkEnemy::SyncNode();
}

void IKHkSeizableEnemy::Init(int a_iArgument)
{
    IKHkEnemy::Init(a_iArgument);
    DisableCollision();
    m_uEnemyFlags |= FlagLoaded;
    // A negative time means no fixed stun has been asked for, so OnState2 uses the component's.
    m_fSeizeTime = -1.0f;
    m_uSeize0 = 0;
    m_uSeize2 = 0;
    m_u8SeizeCount = 0;
    m_uSeize3 = 0;
    for (std::uint32_t& u : m_auSeize1)
        u = 0;
    m_v3Seize = {};
    m_fArcDuration = m_fArcElapsed = m_fArcApex = 0.0f;
    m_fGuardTimer = m_fPushTime = 0.0f;
    m_pSlot = nullptr;
    m_pStriker = m_pPrevStriker = nullptr;
}

// Brings the enemy back for another life. Most flags are dropped, the shapes are placed before
// they are switched on, and the first state is entered last, so that its entry finds the counters
// and pointers already reset.
void IKHkSeizableEnemy::Restart()
{
    IKHkEnemy::Restart();
    m_fSeizeTime = -1.0f;
    m_uEnemyFlags = (m_uEnemyFlags & 0xFE00401Fu) | FlagRespawned;
    OnRecovered();
    PlaceCollision();
    EnableCollision();
    m_uEnemyFlags &= ~FlagStruck;
    const int iR = oRand();
    // The random part runs from -0.3 to 0.3 and its negative half is halved, so the result lies
    // between 0.85 and 1.3. A draw of 0 gives 1.3 and one of 32767 gives 0.85.
    float fX = 0.3f * (1.0f - 2.0f * float(iR) / 32767.0f);
    if (fX < 0.0f)
        fX *= 0.5f;
    m_fVoice = 1.0f + fX;
    KMecaSwitchFx(m_pFxNodeB, false);
    KMecaSwitchFx(m_pFxNodeC, false);
    // The marker goes back rather than being dropped: the pool would keep
    // the entry lent, its back link on this enemy.
    ReturnDisplaySlot();
    m_u8AnimCurrent = 0;
    m_u8AnimRequest = 0;
    m_u8SeizeCount = 0;
    m_bSpinShrink = 0;
    m_fDazeTimer = 0.0f;
    m_bDazeToCome = false;
    m_fStuckTime = 0.0f;
    m_pStriker = m_pPrevStriker = nullptr;
    EnterFirstState();
}

void IKHkSeizableEnemy::Deactivate()
{
    // Leaving the seized state first lets OnState3 read the carried position back from the node.
    // That also switches collision on, so DisableCollision has to come after it.
    if (GetState() == StateSeized)
        ChangeState(StateNormal);
    IKHkEnemy::Deactivate();
    DisableCollision();
    ReturnDisplaySlot();
}

void IKHkSeizableEnemy::ReadBackNode()
{
    IKHkEnemy::ReadBackNode();
    // An enemy that is still stunned borrows a marker again at its next update.
    ReturnDisplaySlot();
}

void IKHkSeizableEnemy::SetupStates()
{
    const KStateEntry aEntries[7] = {StateEntry<IKHkEnemy, &IKHkEnemy::OnState0>(),
                                     StateEntry<IKHkEnemy, &IKHkEnemy::OnState1>(),
                                     StateEntry<IKHkEnemy, &IKHkEnemy::OnState2>(),
                                     StateEntry<IKHkSeizableEnemy, &IKHkSeizableEnemy::OnState3>(),
                                     StateEntry<IKHkSeizableEnemy, &IKHkSeizableEnemy::OnState4>(),
                                     StateEntry<IKHkSeizableEnemy, &IKHkSeizableEnemy::OnState5>(),
                                     StateEntry<IKHkSeizableEnemy, &IKHkSeizableEnemy::OnState6>()};
    BuildStateTable(aEntries, 7);
    EnterFirstState();
}

// Wraps the base update, which chooses and runs the states, with the timers and effects of this
// class. The marker and the pose come last, so they follow what the states have just decided.
void IKHkSeizableEnemy::UpdateStep()
{
    // What touched the enemy since the last update becomes the previous striker, and the current
    // one is emptied for the next contacts. OnPairContacts needs both to tell a new blow from one
    // that goes on.
    m_pPrevStriker = m_pStriker;
    m_pStriker = nullptr;
    // The base update may destroy this enemy, so the guard is made before it and asked before a
    // member is touched again.
    const oCLifeGuard oAlive(m_oAnchor);
    IKHkEnemy::UpdateStep();
    if (!oAlive.IsAlive())
        return;
    if (m_uEnemyFlags & FlagDazed)
        OnHit();
    // The guard lapses when no strike came within the guard time.
    if (m_uEnemyFlags & FlagGuarding)
    {
        const CKSeizableEnemyCpnt* pCpnt = GetSeizableCpnt();
        m_fGuardTimer += FrameDelta();
        if (m_fGuardTimer > (pCpnt ? pCpnt->m_fStrikeWindow : 0.0f))
        {
            m_uEnemyFlags &= ~FlagGuarding;
            m_fGuardTimer = 0.0f;
            // With the count at 0 the guard is fresh again, and the next strike is the first one
            // counted.
            m_u8SeizeCount = 0;
        }
    }
    if ((m_uEnemyFlags & FlagPushed) && AskStrength(ActiveHero()) != 5)
        m_uEnemyFlags &= ~FlagPushed;
    // Dust behind an enemy faster than the run speed.
    if (m_pCpnt && !(m_uEnemyFlags & FlagWhirling))
    {
        const KV3d v = GetVelocity();
        const float fRun = m_pCpnt->m_afMoveTuning[CSEnemyMove::RunSpeed];
        if (std::sqrt(v.x * v.x + v.z * v.z) > fRun)
            PlaceFxB();
    }
    UpdateDisplaySlot();
    ApplyAnimRequest();
}

void IKHkSeizableEnemy::EnableCollision()
{
    for (int i = 0; i < ShapeCount; ++i)
    {
        // The switch goes to all the shapes, but the active flag is raised by hand only for the
        // first three. The fourth is the box that PlaceCollision sizes separately.
        KMecaSwitchVolume(m_apCollision[i], true);
        if (m_apCollision[i] && i < 3)
            m_apCollision[i]->m_uVolumeFlags |= IKBoundingVolume::FlagActive;
    }
}

void IKHkSeizableEnemy::DisableCollision()
{
    for (IKBoundingVolume* p : m_apCollision)
        KMecaSwitchVolume(p, false);
}

// Sizes the shapes from the component and hangs them on their bones. Restart calls it before
// switching collision on. With a component of another kind the shapes stay as loaded.
void IKHkSeizableEnemy::PlaceCollision()
{
    const auto* pCpnt = dynamic_cast<const CKSeizableEnemyCpnt*>(m_pCpnt);
    if (!pCpnt)
        return;
    for (int i = 0; i < 3; ++i)
        if (IKBoundingVolume* pShape = m_apCollision[i])
        {
            pShape->m_fRadius = pCpnt->m_aoShape[i].m_fRadius;
            SeizableHangShape(m_pNode, pShape, pCpnt->m_aoShape[i].m_u8Bone, pCpnt->m_aoShape[i].m_v3Offset);
        }
    if (IKBoundingVolume* pBox = m_apCollision[3])
    {
        const CSEnemyShapeBox& r = pCpnt->m_oShapeBox;
        // The radius reaches the corner of the box: sizes 0.3 and 0.4 give 0.5. It is also the
        // value that message 0x4C03 reports.
        pBox->m_fRadius = std::sqrt(r.m_fSizeA * r.m_fSizeA + r.m_fSizeB * r.m_fSizeB);
        SeizableHangShape(m_pNode, pBox, r.m_u8Bone, r.m_v3Offset);
    }
}

// Reads a squad slot and the word behind it; KWriteSquadSlot writes the same order, so the two
// must change together. The six floats, the three words and the last word make 40 bytes. The place
// and the facing are set only once everything has been read.
bool KReadSquadSlot(IKFile* a_pFile, CSSquadSlot& a_rSlot, std::uint32_t& a_ruSquadWord)
{
    KRecordFields oFields(a_pFile);
    float af[6] = {};
    if (!oFields.Holds(CSSquadSlot::RecordSize + 4) || !oFields.Values(af, 4, 6) ||
        !oFields.Values(a_rSlot.m_au32Words, 4, 3) || !oFields.Values(&a_ruSquadWord, 4, 1))
        return false;
    a_rSlot.m_v3Place = {af[0], af[1], af[2]};
    a_rSlot.m_v3Face = {af[3], af[4], af[5]};
    return true;
}

void KWriteSquadSlot(IKFile* a_pFile, const CSSquadSlot& a_rSlot, std::uint32_t a_uSquadWord)
{
    const float af[6] = {a_rSlot.m_v3Place.x, a_rSlot.m_v3Place.y, a_rSlot.m_v3Place.z,
                         a_rSlot.m_v3Face.x,  a_rSlot.m_v3Face.y,  a_rSlot.m_v3Face.z};
    a_pFile->WriteValues(af, 4, 6);
    a_pFile->WriteValues(a_rSlot.m_au32Words, 4, 3);
    a_pFile->WriteValues(&a_uSquadWord, 4, 1);
}

std::uint32_t KSquadFormationNumber(const IKBaseGroup* a_pGroup)
{
    const auto* pSquad = a_pGroup && a_pGroup->IsKindOf(CKGrpSquad::ClassWord) ? dynamic_cast<const CKGrpSquad*>(a_pGroup)
                                                                                 : nullptr;
    // The number is held in four bits, from bit 9 up, so it runs from 0 to 15: flags of 0x0600
    // give 3. Without a squad it is 0.
    return pSquad ? (std::uint32_t(pSquad->m_u16SquadFlags) >> 9) & 0xFu : 0u;
}

namespace
{
int SquadFormationAnswer(const IKBaseGroup* a_pGroup, void* a_pParameter)
{
    if (!a_pParameter)
        return 2;
    *static_cast<std::uint32_t*>(a_pParameter) = KSquadFormationNumber(a_pGroup);
    return 0;
}
} // namespace

// The base sees each message first, but the formation question is answered here whatever it said.
// For the rest, an unknown message (1) is reported as handled (0), and only a 2 is passed on.
int IKHkSquadEnemy::OnMessage(int a_iMessage, void* a_pParameter)
{
    const int iAnswer = IKHkEnemy::OnMessage(a_iMessage, a_pParameter);
    if ((a_iMessage & 0xFFFF) == MessageFormation)
        return SquadFormationAnswer(m_pGroup, a_pParameter);
    return iAnswer == 2 ? 2 : 0;
}

int IKHkSquadEnemy::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkEnemy::Load(a_pFile, a_iKind))
        return 0;
    return a_iKind != KSaveLevel || KReadSquadSlot(a_pFile, m_oSquadSlot, m_uSquadWord) ? 1 : 0;
}

// Hands out the address of the slot itself, so a change made through it moves this enemy's post.
void* IKHkSquadEnemy::GetRecord(std::uint32_t a_uWord)
{
    if (a_uWord == SquadSlotWord)
        return &m_oSquadSlot;
    return IKHkEnemy::GetRecord(a_uWord);
}

int IKHkSquadSeizableEnemy::OnMessage(int a_iMessage, void* a_pParameter)
{
    const int iAnswer = IKHkSeizableEnemy::OnMessage(a_iMessage, a_pParameter);
    if ((a_iMessage & 0xFFFF) == IKHkSquadEnemy::MessageFormation)
        return SquadFormationAnswer(m_pGroup, a_pParameter);
    return iAnswer == 2 ? 2 : 0;
}

int IKHkSquadSeizableEnemy::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkSeizableEnemy::Load(a_pFile, a_iKind))
        return 0;
    return a_iKind != KSaveLevel || KReadSquadSlot(a_pFile, m_oSquadSlot, m_uSquadWord) ? 1 : 0;
}

void* IKHkSquadSeizableEnemy::GetRecord(std::uint32_t a_uWord)
{
    if (a_uWord == SquadSlotWord)
        return &m_oSquadSlot;
    return IKHkSeizableEnemy::GetRecord(a_uWord);
}

void IKHkSquadSeizableEnemy::Restart()
{
    IKHkSeizableEnemy::Restart();
    // A move order from the former life would make ChooseState pick the holding state, so both
    // flags are cleared after the base has restarted.
    m_uEnemyFlags &= ~(FlagMoveOrder | FlagMoveDone);
}

void IKHkSquadSeizableEnemy::SetupStates()
{
    BuildSquadStateTable(nullptr, 0);
    EnterFirstState();
}

// Puts the shared states first and then those of a derived class, so the first of its own has the
// index SquadStateCount. Own states beyond MaxOwnStates are left out, which keeps the copy inside
// the array.
void IKHkSquadSeizableEnemy::BuildSquadStateTable(const KStateEntry* a_pOwn, std::uint8_t a_u8OwnCount)
{
    KStateEntry aEntries[SquadStateCount + MaxOwnStates] = {
        StateEntry<IKHkEnemy, &IKHkEnemy::OnState0>(),
        StateEntry<IKHkEnemy, &IKHkEnemy::OnState1>(),
        StateEntry<IKHkEnemy, &IKHkEnemy::OnState2>(),
        StateEntry<IKHkSeizableEnemy, &IKHkSeizableEnemy::OnState3>(),
        StateEntry<IKHkSeizableEnemy, &IKHkSeizableEnemy::OnState4>(),
        StateEntry<IKHkSeizableEnemy, &IKHkSeizableEnemy::OnState5>(),
        StateEntry<IKHkSeizableEnemy, &IKHkSeizableEnemy::OnState6>(),
        StateEntry<IKHkSquadSeizableEnemy, &IKHkSquadSeizableEnemy::OnState7>()};
    const std::uint8_t uOwn = std::min(a_u8OwnCount, MaxOwnStates);
    for (std::uint8_t u = 0; u < uOwn; ++u)
        aEntries[SquadStateCount + u] = a_pOwn[u];
    BuildStateTable(aEntries, std::uint8_t(SquadStateCount + uOwn));
}

void IKHkSquadSeizableEnemy::UpdateFx(int a_iSplash, int a_iTrail)
{
    // Holding means that the order has been given but the alert hasn't come yet. In that time, and
    // in the air, the enemy leaves no trail.
    const bool bHolding = (m_uEnemyFlags & (FlagMoveOrder | FlagMoveDone)) == FlagMoveOrder;
    IKHkSeizableEnemy::UpdateFx(a_iSplash, a_iTrail && !bHolding && !(m_uEnemyFlags & FlagAirborne) ? 1 : 0);
}

int IKHkSquadSeizableEnemy::OnState6(int a_iPhase, int)
{
    const bool bStand = m_pCpnt && (m_pCpnt->m_uKind & CpntKeepPost);
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        m_u8AnimRequest = 28;
        m_uEnemyFlags = bStand ? (m_uEnemyFlags | FlagStandAndFace) : (m_uEnemyFlags & ~FlagStandAndFace);
        return StateGuarding;
    }
    if (a_iPhase != CKStateTable::PhaseUpdate)
        return StateGuarding;
    const KV3d vHero = ActiveHeroPosition();
    const bool bFace = (m_uEnemyFlags & FlagStandAndFace) != 0;
    // A kind with CpntKeepPost stays where it stands and faces the hero. The others steer to their
    // place in the squad while facing him.
    SteerToward(bFace ? m_v3Position : m_oSquadSlot.m_v3Place,
                {vHero.x - m_v3Position.x, 0.0f, vHero.z - m_v3Position.z}, bFace ? 1 : 0);
    GroundStep();
    return StateGuarding;
}

// Refines the base's choice: only normal, dazed and holding are looked at again, so a hit, a grab
// or a defeat passes through unchanged. Under a move order the enemy holds instead of being
// normal, but a daze still comes first.
std::uint8_t IKHkSquadSeizableEnemy::ChooseState()
{
    const std::uint8_t uChoice = IKHkSeizableEnemy::ChooseState();
    if (uChoice != StateNormal && uChoice != StateDazed && uChoice != StateHolding)
        return uChoice;
    const bool bDazed = (m_uEnemyFlags & FlagDazed) != 0;
    if (m_uEnemyFlags & FlagMoveOrder)
        return bDazed ? StateDazed : StateHolding;
    m_uEnemyFlags &= ~FlagMoveDone;
    return bDazed ? StateDazed : StateNormal;
}

// The holding state has two parts, told apart by FlagMoveDone. The enemy first waits in pose 33
// until the hero comes near, then alerts the squad and goes to its post, where the order ends.
int IKHkSquadSeizableEnemy::OnState7(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        m_u8AnimRequest = 33;
        m_uEnemyFlags &= ~FlagMoveDone;
    }
    if (a_iPhase != CKStateTable::PhaseUpdate)
        return StateHolding;
    if (m_uEnemyFlags & FlagMoveDone)
    {
        // Back to the post.
        const KV3d vFacing = {m_oSquadSlot.m_v3Face.x, 0.0f, m_oSquadSlot.m_v3Face.z};
        SteerToward(m_oSquadSlot.m_v3Place, vFacing, 2);
        const float fDx = m_oSquadSlot.m_v3Place.x - m_v3Position.x;
        const float fDz = m_oSquadSlot.m_v3Place.z - m_v3Position.z;
        // The two tests per axis are a cheap first sieve before the circle of radius 0.2, whose
        // square is 0.04. At 0.15 off on both axes the sum is 0.045, so the enemy has not arrived
        // yet.
        if (std::fabs(fDx) <= 0.2f && std::fabs(fDz) <= 0.2f && fDx * fDx + fDz * fDz <= 0.04f)
        {
            if (!TellGroup(MessageAtPost))
                return StateHolding;
            // With the order gone, ChooseState lets the enemy return to normal.
            m_uEnemyFlags &= ~(FlagMoveOrder | FlagMoveDone);
        }
    }
    else
    {
        m_u8AnimRequest = 33;
        const auto* pCpnt = dynamic_cast<const CKSquadSeizableEnemyCpnt*>(m_pCpnt);
        const float fRadius = pCpnt ? pCpnt->m_fAlertRadius : 0.0f;
        const KV3d vHero = ActiveHeroPosition();
        const float fDx = vHero.x - m_v3Position.x, fDz = vHero.z - m_v3Position.z;
        // The group is checked because ActiveHeroPosition gives the enemy's own position without
        // one. The distance would then be 0 and the alert would go off with no hero there.
        if (KMecaHeroesGroup() && std::fabs(fDx) <= fRadius && std::fabs(fDz) <= fRadius &&
            fDx * fDx + fDz * fDz <= fRadius * fRadius)
        {
            if (!TellGroup(MessageAlert))
                return StateHolding;
            m_uEnemyFlags |= FlagMoveDone;
            PlayCueF();
        }
    }
    GroundStep();
    return StateHolding;
}
