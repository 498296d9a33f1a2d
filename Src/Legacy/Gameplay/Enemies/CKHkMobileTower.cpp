/*
 * Runs a tower enemy that rolls with its squad, swings two arms at the active hero and is broken
 * down piece by piece. After the record is loaded, Prepare and Init set up the fixed parts,
 * Restart puts the run-time values back, and UpdateStep drives each frame. Contacts and orders
 * mostly just set bits in m_uEnemyFlags; ChooseState turns those bits into one of four states,
 * whose enter phase applies the damage once, guarded by FlagHandled. A finished arm swing raises
 * FlagRings and a broken piece or side raises FlagShock and FlagSpinning, which the steps of later
 * frames work off and clear. Direct strikes wear down the sides first and reach the body once both
 * have fallen, while heavy hits lower all three counters together.
 */
#include "Legacy/Gameplay/Enemies/CKHkMobileTower.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Enemies/CKMobileTowerCpnt.h"
#include "Legacy/Gameplay/Enemies/IKProjectileType.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Kernel/Math/oRandom.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSoundLoops.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/KNodeHelpers.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/CGeometry.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Effects/KFxGameLayer.h"
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Effects/INodeFx.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <algorithm>
#include <cmath>

namespace
{
const CKTClassRegistration<CKHkMobileTower> s_oMobileTower(2, 176);

// A point moved straight towards a target by at most a step.
KV3d TowerMoveTowards(const KV3d& a_rFrom, const KV3d& a_rTo, float a_fStep)
{
    const KV3d d{a_rTo.x - a_rFrom.x, a_rTo.y - a_rFrom.y, a_rTo.z - a_rFrom.z};
    const float fLength = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Within one step the target itself is returned, so the point lands exactly on it and does not
    // overshoot. The second test covers a zero distance with a negative step, which would
    // otherwise divide by zero below.
    if (fLength <= a_fStep || fLength <= 0.0f)
        return a_rTo;
    // From (0, 0, 0) towards (3, 0, 4) the length is 5; a step of 1 gives f = 0.2 and the point
    // (0.6, 0, 0.8).
    const float f = a_fStep / fLength;
    return {a_rFrom.x + d.x * f, a_rFrom.y + d.y * f, a_rFrom.z + d.z * f};
}

// The active hero's position (the origin without the heroes' group).
KV3d TowerHeroPosition()
{
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    return pHeroes ? pHeroes->GetLeaderPosition() : KV3d{};
}

// The opacity of every material of a node's geometries (a ring's look).
void TowerNodeAlpha(CSGLeaf* a_pLeaf, std::uint8_t a_uAlpha)
{
    // The cast also gives null for a null leaf, so callers may pass a ring that was not set.
    auto* pNode = dynamic_cast<CNode*>(a_pLeaf);
    if (!pNode)
        return;
    int iGeometries = 0;
    // The count bounds the walk, so a list that loops back on itself still ends.
    for (CGeometry* g = pNode->m_pGeometries; g && iGeometries < KMaxFrameworkList; g = g->m_pNext, ++iGeometries)
    {
        const GfxAtomic* pAtomic = g->GetAtomic();
        const VoRovorive* pShape = pAtomic ? pAtomic->m_pGeometry : nullptr;
        if (!pShape || !pShape->m_oMaterials.m_ppMaterials)
            continue;
        // The alpha is written into the material itself, so another geometry that uses the same
        // material object fades with it.
        for (std::int32_t i = 0; i < pShape->m_oMaterials.m_iCount; ++i)
            if (GfxMaterial* pMaterial = pShape->m_oMaterials.m_ppMaterials[i])
                pMaterial->m_oColour.m_uAlpha = a_uAlpha;
    }
    KFxSyncNodeMaterialColour(pNode);
}

// The hold bit of an effect's flag word.
void TowerHoldFx(INodeFx* a_pFx, bool a_bHeld)
{
    if (a_pFx)
        a_pFx->m_uFlags = a_bHeld ? std::uint16_t(a_pFx->m_uFlags | CKHkMobileTower::EffectHold)
                                  : std::uint16_t(a_pFx->m_uFlags & ~CKHkMobileTower::EffectHold);
}

// A node's world matrix (none without a frame).
const GfxMatrix* TowerWorld(const CSGLeaf* a_pLeaf)
{
    // The cast is there because the matrix getter takes a non-const frame. Null comes back for a
    // missing leaf or frame, so callers test the result.
    const GfxFrame* pFrame = a_pLeaf ? a_pLeaf->GetFrame() : nullptr;
    return pFrame ? GfxFrameGetWorldMatrix(const_cast<GfxFrame*>(pFrame)) : nullptr;
}

// Fills a fixed array from consecutive references and stops at the first that fails. The class
// word passed in says what is expected, which is how the same helper serves for leaves, effects
// and volumes.
template <class T, std::size_t N>
bool ReadLeaves(IKFile* a_pFile, std::array<T*, N>& a_rList, std::uint32_t a_uWord)
{
    for (T*& rp : a_rList)
        if (!KReadKindRef(a_pFile, rp, a_uWord))
            return false;
    return true;
}
} // namespace

// ------------------------------------------------------------ record

int CKHkMobileTower::Load(IKFile* a_pFile, int a_iKind)
{
    // IKHook's Load is called here, not the squad enemy's: in this record the tower's own
    // references come first, and the enemy part and the squad slot are read after them, at the
    // end.
    if (!IKHook::Load(a_pFile, a_iKind))
        return 0;
    // Cleared for every kind of load, before the kind is looked at. UpdateStep takes a non-zero
    // value as a sign that a shadow was placed and shifts its ground point.
    m_oShadow.m_uRegistered = 0;
    if (a_iKind != KSaveLevel)
        return 1;
    {
        // The size is checked before the first reference is read, so a record that is too short is
        // refused as a whole.
        KRecordFields oFields(a_pFile);
        if (!oFields.Holds(int(RecordSize)))
            return 0;
    }
    // Read into a scratch tower: a failed load leaves this one as it was.
    CKHkMobileTower o;
    const std::uint32_t uLeaf = CSGLeaf::ClassWord;
    const std::uint32_t uVolume = IKBoundingVolume::ClassWord;
    const std::uint32_t uParticles = CParticlesNodeFx::ClassWord;
    // The terms are evaluated left to right, so their order is the order of the record. Swapping
    // two of them would give each the other's reference, and the first failure stops the reading.
    bool bRead = KReadKindRef(a_pFile, o.m_pBody, uLeaf) && KReadKindRef(a_pFile, o.m_pLeftArm, uLeaf) &&
                 KReadKindRef(a_pFile, o.m_pRightArm, uLeaf) && KReadKindRef(a_pFile, o.m_pLeftArmEnd, uLeaf) &&
                 KReadKindRef(a_pFile, o.m_pRightArmEnd, uLeaf) && ReadLeaves(a_pFile, o.m_apLeftPieces, uLeaf) &&
                 ReadLeaves(a_pFile, o.m_apRightPieces, uLeaf) &&
                 ReadLeaves(a_pFile, o.m_apEffects, INodeFx::ClassWord) &&
                 KReadKindRef(a_pFile, o.m_pPassenger, IKHook::ClassWord) &&
                 KReadKindRef(a_pFile, o.m_pLeftRing, uLeaf) && KReadKindRef(a_pFile, o.m_pRightRing, uLeaf);
    // Testing bRead first keeps the stream from being read on after a failure; the loop over the
    // explosion words does the same.
    for (CSAttachPoint& rPoint : o.m_aAttachPoints)
        bRead = bRead && rPoint.Read(a_pFile);
    bRead = bRead && KReadKindRef(a_pFile, o.m_pBaseVolume, uVolume) &&
            KReadKindRef(a_pFile, o.m_pLeftArmVolume, uVolume) && KReadKindRef(a_pFile, o.m_pRightArmVolume, uVolume) &&
            KReadKindRef(a_pFile, o.m_pLeftSideVolume, uVolume) &&
            KReadKindRef(a_pFile, o.m_pRightSideVolume, uVolume) && KReadKindRef(a_pFile, o.m_pBodyVolume, uVolume) &&
            ReadLeaves(a_pFile, o.m_apWallVolumes, uVolume) && KReadKindRef(a_pFile, o.m_pShockVolume, uVolume) &&
            KReadKindRef(a_pFile, o.m_pExtraVolume, uVolume) &&
            KReadKindRef(a_pFile, o.m_pBodyDebris, IKProjectileType::ClassWord) &&
            KReadKindRef(a_pFile, o.m_pSideDebris, IKProjectileType::ClassWord) &&
            KReadKindRef(a_pFile, o.m_pTowerAnims, CAnimationDictionary::ClassWord) &&
            KReadKindRef(a_pFile, o.m_pBodyAnims, CAnimationDictionary::ClassWord) &&
            KReadKindRef(a_pFile, o.m_pSounds, CKSoundDictionaryID::ClassWord) &&
            KReadKindRef(a_pFile, o.m_pFireFx, uParticles) && KReadKindRef(a_pFile, o.m_pStruckArmFx, uParticles) &&
            KReadKindRef(a_pFile, o.m_pArmDustFx, uParticles) && KReadKindRef(a_pFile, o.m_pArmEndFx, uParticles);
    for (std::uint32_t& rWord : o.m_auExplosion)
        bRead = bRead && KReadValue(a_pFile, rWord);
    bRead = bRead && KReadObjectRef(a_pFile, o.m_pExplosionObject);
    // The enemy part and the squad slot go straight into this tower, and are reached only when
    // every read into the scratch tower has succeeded.
    if (!bRead || !LoadEnemyRecord(a_pFile) || !KReadSquadSlot(a_pFile, m_oSquadSlot, m_uSquadWord))
        return 0;
    // The fields are copied one by one because assigning the whole scratch tower would also
    // overwrite the enemy part and squad slot that were just read into this one.
    m_pBody = o.m_pBody;
    m_pLeftArm = o.m_pLeftArm;
    m_pRightArm = o.m_pRightArm;
    m_pLeftArmEnd = o.m_pLeftArmEnd;
    m_pRightArmEnd = o.m_pRightArmEnd;
    m_apLeftPieces = o.m_apLeftPieces;
    m_apRightPieces = o.m_apRightPieces;
    m_apEffects = o.m_apEffects;
    m_pPassenger = o.m_pPassenger;
    m_pLeftRing = o.m_pLeftRing;
    m_pRightRing = o.m_pRightRing;
    m_aAttachPoints = o.m_aAttachPoints;
    m_pBaseVolume = o.m_pBaseVolume;
    m_pLeftArmVolume = o.m_pLeftArmVolume;
    m_pRightArmVolume = o.m_pRightArmVolume;
    m_pLeftSideVolume = o.m_pLeftSideVolume;
    m_pRightSideVolume = o.m_pRightSideVolume;
    m_pBodyVolume = o.m_pBodyVolume;
    m_apWallVolumes = o.m_apWallVolumes;
    m_pShockVolume = o.m_pShockVolume;
    m_pExtraVolume = o.m_pExtraVolume;
    m_pBodyDebris = o.m_pBodyDebris;
    m_pSideDebris = o.m_pSideDebris;
    m_pTowerAnims = o.m_pTowerAnims;
    m_pBodyAnims = o.m_pBodyAnims;
    m_pSounds = o.m_pSounds;
    m_pFireFx = o.m_pFireFx;
    m_pStruckArmFx = o.m_pStruckArmFx;
    m_pArmDustFx = o.m_pArmDustFx;
    m_pArmEndFx = o.m_pArmEndFx;
    std::copy(std::begin(o.m_auExplosion), std::end(o.m_auExplosion), std::begin(m_auExplosion));
    m_pExplosionObject = o.m_pExplosionObject;
    // Builds the parameters that RequestExplosion later adjusts, so it has to come after the raw
    // words and the object have been copied.
    KMecaExplosionParams(m_oExplosion, m_auExplosion, m_pExplosionObject);
    return 1;
}

// ------------------------------------------------------------ messages

int CKHkMobileTower::OnMessage(int a_iMessage, void* a_pParameter)
{
    // The squad enemy sees each message first and its answer is kept in a local. It can therefore
    // still be returned after a contact walk during which the tower was destroyed.
    const int iAnswer = IKHkSquadEnemy::OnMessage(a_iMessage, a_pParameter);
    switch (a_iMessage & 0xFFFF)
    {
    case CKSrvCollision::MessagePairContacts:
        (void)OnTowerContacts(a_pParameter); // the answer only: nothing of the tower after
        return iAnswer;
    case CKSrvCollision::MessageProjectileContacts:
        (void)OnTowerSpecialContacts(a_pParameter);
        return iAnswer;
    // Replaces the base answer: the flag word is written through the parameter and 0 returned, or
    // 2 when there is nowhere to write it.
    case MessageFlags:
        if (!a_pParameter)
            return 2;
        *static_cast<std::uint32_t*>(a_pParameter) = m_uEnemyFlags;
        return 0;
    case MessageKillOrder:
        if (const CKMobileTowerCpnt* pCpnt = GetTowerCpnt())
        {
            const std::uint8_t u = pCpnt->m_u8KillThreshold;
            // The order counts if at least one counter is above the threshold, which then becomes
            // the floor of the heavy hit. With threshold 2 and counters 5, 0 and 0, the 5 may drop
            // to 2 but no lower. A threshold above 0 therefore cannot finish the tower, since
            // OnHeavyState asks for a floor of 0.
            if (u < m_u8HitPoints || u < m_u8LeftHits || u < m_u8RightHits)
                StartHeavyHit(u, 1.5f, 5.0f);
        }
        return iAnswer;
    default:
        return iAnswer;
    }
}

// Null when there is no component or it is of another class. The callers then use zeros for its
// values or skip their step.
const CKMobileTowerCpnt* CKHkMobileTower::GetTowerCpnt() const
{
    return dynamic_cast<const CKMobileTowerCpnt*>(m_pCpnt);
}

// ------------------------------------------------------------ life cycle

int CKHkMobileTower::Prepare(int a_iKind)
{
    if (!IKHkSquadEnemy::Prepare(a_iKind))
        return 0;
    AttachNodes();
    return 1;
}

// Piece 0 keeps its loaded angle, so three pieces loaded alike end up 120 degrees apart around x.
// The rotation adds to a node's present orientation, as SwingArms relies on, so this must run once
// per load and not on each restart.
void CKHkMobileTower::AttachNodes()
{
    const GfxVector3 vX{1.0f, 0.0f, 0.0f};
    for (const std::array<CSGLeaf*, 3>* p : {&m_apLeftPieces, &m_apRightPieces})
    {
        RotateNodeKeepPosition((*p)[1], -120.0f, vX);
        RotateNodeKeepPosition((*p)[2], 120.0f, vX);
    }
    // The left arm and its end are turned half round about z. Restart levels the arms with an
    // identity matrix and therefore has to repeat this turn.
    for (CSGLeaf* p : {m_pLeftArm, m_pLeftArmEnd})
        RotateNodeKeepPosition(p, 180.0f, GfxVector3{0.0f, 0.0f, 1.0f});
    // Sounds 3 to 6 (rolling, turning top, arms up, arms down) belong to the tower node, while 10,
    // the broken tower's loop, belongs to the body, which moves and turns separately.
    for (std::uint32_t u = 3; u <= 6; ++u)
        KMecaBindSound(m_pSounds, m_pNode, u);
    KMecaBindSound(m_pSounds, m_pBody, 10);
}

void CKHkMobileTower::Init(int a_iArgument)
{
    IKHkSquadEnemy::Init(a_iArgument);
    m_uEnemyFlags &= ~(FlagHandled | FlagLeftStruck | FlagShock);
    m_oAvoid.m_fRadius = 6.5f;
    // The ground is probed every 32 frames, from a random frame on.
    m_oGround.m_uProbeInterval = 32;
    // For draws from 0 to 32767 this gives 0 to 31: 16384 gives 16 and 32767 gives 31. The
    // countdown thus starts within one interval, and towers created together spread their probes
    // over different frames.
    m_oGround.m_uCountdown = std::uint8_t(std::int64_t(oRand()) * 32 / 32768);
    m_u8AnimIndex = AnimRolling;
    m_u8ShownAnimIndex = AnimRolling;
    // The particle effects emit afresh every frame: their point lists are
    // emptied each time.
    for (CParticlesNodeFx* p : {m_pFireFx, m_pStruckArmFx, m_pArmDustFx, m_pArmEndFx})
        if (p)
            p->m_uFlags |= CParticlesNodeFx::FlagClearPoints;
    m_v3PassengerCell = {};
    // -1 means that no path cell has been recorded for the passenger; OnState1 fills it in when
    // the tower has sunk.
    m_i16PassengerCell = -1;
    if (m_pPassenger)
        KMecaShowNode(m_pPassenger->m_pNode, false);
}

void CKHkMobileTower::ReadBackNode()
{
    IKHkSquadEnemy::ReadBackNode();
    // Tower and body have a dictionary each but share one animation index. The index is checked
    // against each dictionary's own count, since one may be shorter than the other.
    for (auto [pLeaf, pAnims] : {std::pair{m_pNode, m_pTowerAnims}, std::pair{m_pBody, m_pBodyAnims}})
        if (auto* pNode = dynamic_cast<CAnimatedNode*>(pLeaf); pNode && pAnims && m_u8AnimIndex < pAnims->GetCount())
            pNode->SetAnimation(pAnims->GetPair(m_u8AnimIndex), 0.0f);
    // The nodes stay hidden from here until Restart shows them.
    SetHidden(true);
}

// The body is a node of its own that is placed from the tower's position, lowered by the sink
// depth. At height 10 with a depth of 3 it stands at 7. Code that wants the unsunk height has to
// add m_fSinkDepth back, as OnState1 and UpdateStep do.
void CKHkMobileTower::SyncNode()
{
    IKHkSquadEnemy::SyncNode();
    if (GfxMatrix* pMatrix = KMecaNodeMatrix(m_pBody))
    {
        pMatrix->m_vPos = {m_v3Position.x, m_v3Position.y - m_fSinkDepth, m_v3Position.z};
        KMecaNodeChanged(m_pBody);
    }
}

void CKHkMobileTower::SuspendSounds()
{
    for (std::uint32_t u = 0; u < SoundCount; ++u)
        KMecaStopSound(m_pSounds, u);
}

// Showing also brings back pieces and arms that were broken off, so this suits a fresh start and
// not a tower in play.
void CKHkMobileTower::SetHidden(bool a_bHidden)
{
    for (CSGLeaf* p : {m_pNode, m_pBody, m_pLeftArm, m_pRightArm, m_pLeftArmEnd, m_pRightArmEnd})
        KMecaShowNode(p, !a_bHidden);
    for (CSGLeaf* p : m_apLeftPieces)
        KMecaShowNode(p, !a_bHidden);
    for (CSGLeaf* p : m_apRightPieces)
        KMecaShowNode(p, !a_bHidden);
    // The rings are hidden in both cases; StepRings shows them when an arm swing has ended.
    KMecaShowNode(m_pLeftRing, false);
    KMecaShowNode(m_pRightRing, false);
}

// Advances the two nodes together while the wanted animation is the one shown, and otherwise
// starts the wanted one from its beginning. FlagForce starts the same animation again, so a second
// strike during the struck animation replays it.
void CKHkMobileTower::StepAnimation(float a_fDelta)
{
    auto* pNode = dynamic_cast<CAnimatedNode*>(m_pNode);
    auto* pBody = dynamic_cast<CAnimatedNode*>(m_pBody);
    if (m_u8AnimIndex == m_u8ShownAnimIndex && !(m_uEnemyFlags & FlagForce))
    {
        const float fLength = pNode && pNode->m_pCurrent ? pNode->m_pCurrent->m_fDuration : 0.0f;
        // True when this step would pass the end of the animation. With a length of 1, a wrapped
        // time of 0.95 and a delta of 0.1, the sum 1.05 reaches the end.
        const bool bWraps = fLength > 0.0f
                         && CAnimatedNode::WrapTime(pNode->m_fAnimationTime, pNode->m_pCurrent) + a_fDelta >= fLength;
        // The end of the animation is what ends the struck state: with FlagStruck cleared,
        // ChooseState falls back to rolling unless a stronger flag is set.
        if (bWraps && (m_uEnemyFlags & FlagStruck))
        {
            m_uEnemyFlags &= ~FlagStruck;
            return;
        }
        for (CAnimatedNode* p : {pNode, pBody})
            if (p)
                p->m_fAnimationTime += a_fDelta;
        return;
    }
    for (auto [p, pAnims] : {std::pair{pNode, m_pTowerAnims}, std::pair{pBody, m_pBodyAnims}})
        if (p && pAnims && m_u8AnimIndex < pAnims->GetCount())
            p->SetAnimation(pAnims->GetPair(m_u8AnimIndex), 0.0f);
    m_u8ShownAnimIndex = m_u8AnimIndex;
}

// Puts the run-time state back to that of an unhurt tower: counters, angles, timers, volumes,
// effects, passenger and nodes. A new field that changes during play needs its starting value
// here, or it carries over into the next run.
void CKHkMobileTower::Restart()
{
    IKHkSquadEnemy::Restart();
    m_uEnemyFlags &= ~(FlagHandled | FlagLeftStruck | FlagShock | FlagSwinging | FlagRings | FlagHeavy | FlagSpinning);
    m_uEnemyFlags |= FlagRising | FlagFacingForward | FlagLeftRingTest | FlagRightRingTest;
    m_fSinkDepth = 0.0f;
    m_fShockRadius = m_fRingLength = 0.0f;
    const CKMobileTowerCpnt* pCpnt = GetTowerCpnt();
    const std::uint8_t uThreshold = pCpnt ? pCpnt->m_u8SideThreshold : 0;
    // Four thresholds make up a side: StrikeSide breaks a piece at three, two and one of them and
    // fells the side at 0. With a threshold of 3 that is 12 hits, with marks at 9, 6 and 3. The
    // product is stored in a byte, so thresholds up to 63 fit.
    m_u8LeftHits = std::uint8_t(4 * uThreshold);
    m_u8RightHits = m_u8LeftHits;
    m_fTurnRateCopy = pCpnt ? pCpnt->m_fTurnRate : 0.0f;
    m_v3LastForward = {0.0f, 0.0f, 1.0f};
    if (const GfxFrame* pFrame = m_pNode ? m_pNode->GetFrame() : nullptr)
        if (const GfxMatrix* pWorld = GfxFrameGetWorldMatrix(const_cast<GfxFrame*>(pFrame)))
            m_v3LastForward = {pWorld->m_vAt.x, pWorld->m_vAt.y, pWorld->m_vAt.z};
    // The top starts in line with the tower, and FlagFacingForward, set above, keeps it there
    // until it spins or tracks the hero.
    m_v3FacingFrom = m_v3FacingTo = m_v3LastForward;
    m_fArmSpeed = m_fArmTargetSpeed = m_fArmAngle = m_fArmTarget = m_fArmShownAngle = 0.0f;
    m_fArmHold = m_fVolleyPause = 0.0f;
    m_fArmAccel = pCpnt ? pCpnt->m_fArmAccel : 0.0f;
    m_u8VolleysLeft = pCpnt ? pCpnt->m_u8Volleys : 0;
    m_u8AnimIndex = AnimRolling;
    // Deliberately different from the wanted animation, so that the first StepAnimation takes its
    // starting branch and sets the rolling animation on both nodes.
    m_u8ShownAnimIndex = AnimBroken;
    m_fHeavyClock = m_fHitTimer = m_fSpinAngle = 0.0f;
    m_u8BreakCode = 0;
    m_abPieceBroken = {};
    m_bLeftFallen = m_bRightFallen = false;
    m_apRecentAttackers = {};
    for (IKBoundingVolume* p : {m_pBaseVolume, m_pLeftSideVolume, m_pRightSideVolume, m_pBodyVolume, m_pExtraVolume})
        KMecaSwitchVolume(p, true);
    for (IKBoundingVolume* p : m_apWallVolumes)
        KMecaSwitchVolume(p, true);
    // The arm volumes are switched on by SwingArms for the downstroke and the shock volume by
    // StepShock, so they start switched off.
    KMecaSwitchVolume(m_pLeftArmVolume, false);
    KMecaSwitchVolume(m_pRightArmVolume, false);
    KMecaSwitchVolume(m_pShockVolume, false);
    // The arms start level; the left ones face the other way.
    for (CSGLeaf* p : {m_pLeftArm, m_pRightArm, m_pLeftArmEnd, m_pRightArmEnd})
        if (GfxMatrix* pMatrix = KMecaNodeMatrix(p))
        {
            // Setting the identity also wipes the position, so it is saved and put back. The reset
            // removes the angle left by an earlier swing, which matches the arm angles set to 0
            // above.
            const GfxVector3 vAt = pMatrix->m_vPos;
            GfxMatrixSetIdentity(pMatrix);
            pMatrix->m_vPos = vAt;
            KMecaNodeChanged(p);
        }
    for (CSGLeaf* p : {m_pLeftArm, m_pLeftArmEnd})
        RotateNodeKeepPosition(p, 180.0f, GfxVector3{0.0f, 0.0f, 1.0f});
    // The effects are switched on but held; entering the rolling state releases them.
    for (INodeFx* p : m_apEffects)
    {
        KMecaSwitchFx(p, true);
        TowerHoldFx(p, true);
    }
    if (m_pPassenger)
    {
        // A riding passenger hangs at attachment point 0.
        const bool bRides = pCpnt && (pCpnt->m_u8TowerFlags & 1u);
        if (bRides)
            m_aAttachPoints[0].Attach(m_pPassenger->m_pNode);
        KMecaShowNode(m_pPassenger->m_pNode, bRides);
        m_pPassenger->OnMessage(bRides ? MessagePassengerRides : MessagePassengerAway, this);
    }
    SetHidden(false);
    for (std::uint32_t u = 0; u < SoundCount; ++u)
        KMecaStopSound(m_pSounds, u);
}

// Switches off what Restart or an attack may have left on: volumes, nodes, effects and sounds. The
// passenger is not touched.
void CKHkMobileTower::Deactivate()
{
    IKHkSquadEnemy::Deactivate();
    for (IKBoundingVolume* p : {m_pBaseVolume, m_pLeftSideVolume, m_pRightSideVolume, m_pBodyVolume, m_pExtraVolume,
                                m_pLeftArmVolume, m_pRightArmVolume, m_pShockVolume})
        KMecaSwitchVolume(p, false);
    for (IKBoundingVolume* p : m_apWallVolumes)
        KMecaSwitchVolume(p, false);
    SetHidden(true);
    for (INodeFx* p : m_apEffects)
        KMecaSwitchFx(p, false);
    for (std::uint32_t u = 0; u < SoundCount; ++u)
        KMecaStopSound(m_pSounds, u);
}

// ------------------------------------------------------------ states

void CKHkMobileTower::SetupStates()
{
    // A handler's place in this table is its state number, so the order has to match the state
    // constants that ChooseState returns.
    const KStateEntry aEntries[] = {StateEntry<CKHkMobileTower, &CKHkMobileTower::OnState0>(),
                                    StateEntry<CKHkMobileTower, &CKHkMobileTower::OnState1>(),
                                    StateEntry<CKHkMobileTower, &CKHkMobileTower::OnState2>(),
                                    StateEntry<CKHkMobileTower, &CKHkMobileTower::OnHeavyState>()};
    BuildStateTable(aEntries, 4);
    EnterFirstState();
}

// The first flag that is set wins: destroyed before heavy, heavy before struck. A tower struck
// during a heavy hit therefore stays in the heavy state until that has run out.
std::uint8_t CKHkMobileTower::ChooseState()
{
    std::uint8_t u = StateRolling;
    if (m_uEnemyFlags & FlagDestroyed)
        u = StateDestroyed;
    else if (m_uEnemyFlags & FlagHeavy)
        u = StateHeavy;
    else if (m_uEnemyFlags & FlagStruck)
        u = StateStruck;
    // Entering 1, 2 or 3 anew, or again by force, starts its entry afresh.
    if (u != StateRolling && (u != GetState() || (m_uEnemyFlags & FlagForce)))
        m_uEnemyFlags &= ~FlagHandled;
    return u;
}

int CKHkMobileTower::OnState0(int a_iPhase, int)
{
    // ChooseState does not clear FlagHandled for the rolling state, so the bit is still set when
    // the tower comes back from a hit. The effects are therefore released on the first entry after
    // Init or Restart and not after each hit.
    if (a_iPhase == CKStateTable::PhaseEnter && !(m_uEnemyFlags & FlagHandled))
        for (INodeFx* p : m_apEffects)
            TowerHoldFx(p, false);
    if (a_iPhase == CKStateTable::PhaseUpdate)
        m_u8AnimIndex = AnimRolling;
    return StateRolling;
}

// Entering sets the passenger down, throws the bonuses and tells the squad. The updates then wait
// until StepSink has lowered the body far enough and remove the tower, and leaving the state
// clears the flag bit set at that point.
int CKHkMobileTower::OnState1(int a_iPhase, int)
{
    const CKMobileTowerCpnt* pCpnt = GetTowerCpnt();
    const bool bRides = pCpnt && (pCpnt->m_u8TowerFlags & 1u) && m_pPassenger;
    if (a_iPhase == CKStateTable::PhaseEnter && !(m_uEnemyFlags & FlagHandled))
    {
        if (bRides)
        {
            // The passenger is set down where it stands, on the body's top.
            const KV3d vAt = KMecaNodePosition(m_pPassenger->m_pNode);
            const KV3d vTop = KMecaNodePosition(m_pBody);
            KMecaHangUnderRoot(m_pPassenger->m_pNode);
            if (GfxMatrix* pMatrix = KMecaNodeMatrix(m_pPassenger->m_pNode))
            {
                // Adding the sink depth undoes the lowering done in SyncNode. A body at 7 with a
                // depth of 3 gives 10, so the passenger does not start out inside the ground.
                pMatrix->m_vPos = {vAt.x, vTop.y + m_fSinkDepth, vAt.z};
                KMecaNodeChanged(m_pPassenger->m_pNode);
            }
            KMecaShowNode(m_pPassenger->m_pNode, true);
            // This lies within the passenger branch, so a tower without a riding passenger goes
            // down without a shake.
            if (m_pCpnt && m_pCpnt->m_u8DefeatShake)
            {
                if (auto* pCamera = KFindInPages<CKSrvCamera>(&CKYellowPages::GetCameraService))
                    pCamera->RequestShake(m_pCpnt->m_fShakeAmplitude, m_pCpnt->m_fShakeValue2, m_pCpnt->m_u8ShakeMode,
                                          m_pCpnt->m_fShakeDuration, m_pCpnt->m_fShakeValue5);
            }
        }
        for (INodeFx* p : m_apEffects)
            KMecaSwitchFx(p, false);
        const KV3d vUp{m_v3Position.x, m_v3Position.y + 1.5f, m_v3Position.z};
        // The component is tested in the loop condition, so without one no bonuses are thrown.
        for (int i = 0; pCpnt && i < pCpnt->m_u8DebrisCount; ++i)
            if (IKHook* pBonus = KMecaSpawnBonus(1, vUp))
            {
                const float r1 = float(oRand());
                const float r2 = float(oRand());
                const float r3 = float(oRand());
                // For draws from 0 to 32767, x and z run from 2 down to -2 and y from 2 to 4. Each
                // bonus thus goes up and off in a random direction.
                KMecaThrowBonus(pBonus, {2.0f * (1.0f - 2.0f * r1 / 32767.0f), 2.0f + 2.0f * r2 / 32767.0f,
                                         2.0f * (1.0f - 2.0f * r3 / 32767.0f)});
            }
        // The squad's answer may destroy the tower: nothing of it is
        // touched then.
        if (!TellOther(m_pSquad, MessageDestroyed, this))
            return StateDestroyed;
        m_u8AnimIndex = AnimBroken;
        // Set last, after the squad has been told, so that the entry runs once for each time the
        // state is entered.
        m_uEnemyFlags |= FlagHandled;
    }
    else if (a_iPhase == CKStateTable::PhaseUpdate && m_pBody && !(m_pBody->m_uFlags & CSGLeaf::FlagHidden)
             && m_fSinkDepth >= SinkGone)
    {
        // Sunk out of sight: the tower is gone, its passenger stays.
        for (IKBoundingVolume* p : {m_pBaseVolume, m_pLeftSideVolume, m_pRightSideVolume, m_pBodyVolume, m_pExtraVolume})
            KMecaSwitchVolume(p, false);
        for (IKBoundingVolume* p : m_apWallVolumes)
            KMecaSwitchVolume(p, false);
        m_u32Flags |= 1u;
        KMecaShowNode(m_pNode, false);
        KMecaShowNode(m_pBody, false);
        if (bRides)
        {
            // The passenger stays where it was set down: its path-finding
            // cells are blocked.
            KMecaShowNode(m_pPassenger->m_pNode, true);
            m_v3PassengerCell = KMecaNodePosition(m_pPassenger->m_pNode);
            auto* pPaths = KFindInPages<CKSrvPathFinding>(&CKYellowPages::GetPathFindingService);
            CSPFLocation oLocation;
            oLocation.m_vPosition = m_v3PassengerCell;
            m_i16PassengerCell = -1;
            // Both a found cell and an index within the service's node count are needed; otherwise
            // the recorded cell stays -1 and nothing is marked.
            if (pPaths && pPaths->FindCell(oLocation) && oLocation.m_uNode < pPaths->GetNodeCount())
            {
                m_i16PassengerCell = std::int16_t(oLocation.m_uNode);
                const KV3d& v = m_v3PassengerCell;
                // The box reaches 1 unit to each side in x and z and has no height: a passenger at
                // (5, 0, 5) marks from (4, 0, 4) to (6, 0, 6).
                pPaths->MarkBox(oLocation.m_uNode, {v.x - 1.0f, v.y, v.z - 1.0f}, {v.x + 1.0f, v.y, v.z + 1.0f}, true);
            }
        }
        for (std::uint32_t u = 0; u < SoundCount; ++u)
            KMecaStopSound(m_pSounds, u);
    }
    else if (a_iPhase == CKStateTable::PhaseLeave)
        m_u32Flags &= ~1u;
    return StateDestroyed;
}

// TakeHit picks the animation, applies the damage and sets FlagHandled itself. The updates have
// nothing to do, because StepAnimation ends the state when the struck animation is over.
int CKHkMobileTower::OnState2(int a_iPhase, int)
{
    if (a_iPhase == CKStateTable::PhaseEnter && !(m_uEnemyFlags & FlagHandled))
        TakeHit();
    return StateStruck;
}

// Entering applies the damage and tilts the body; the updates run the clock, and its end puts the
// body upright and decides whether the tower falls apart. Everything this needs was stored
// beforehand by StartHeavyHit.
int CKHkMobileTower::OnHeavyState(int a_iPhase, int)
{
    if (a_iPhase == CKStateTable::PhaseEnter && !(m_uEnemyFlags & FlagHandled))
    {
        m_u8AnimIndex = AnimBroken;
        m_fHeavyClock = 0.0f;
        ApplyHeavyDamage();
        m_uEnemyFlags |= FlagHandled;
        // The body leans away from the hero.
        const KV3d vHero = TowerHeroPosition();
        const KV3d vBody = KMecaNodePosition(m_pBody);
        KV3d v{vBody.x - vHero.x, 0.0f, vBody.z - vHero.z};
        // The upward part grows with the lean value, so a larger value tilts less. With the hero 3
        // units away at the same height, a lean of 5 gives (3, 15, 0), about 11 degrees off
        // upright, and a lean of 20 gives about 3 degrees.
        v.y = std::sqrt(v.x * v.x + (vBody.y - vHero.y) * (vBody.y - vHero.y) + v.z * v.z) * m_fHeavyLean;
        // Normalising a zero vector gives no positive length, so a hero exactly at the body's
        // position causes no tilt.
        if (GfxMatrix* pMatrix = KMecaNodeMatrix(m_pBody); pMatrix && V3dNormalize(v) > 0.0f)
        {
            // Only the up axis is replaced, so it is no longer square to the other two; the
            // matrix's flags are zeroed along with it.
            pMatrix->m_vUp = {v.x, v.y, v.z};
            pMatrix->m_uFlags = 0;
            KMecaNodeChanged(m_pBody);
        }
        return StateHeavy;
    }
    // Once the clock has reached the time, further updates stop here, so the ending below runs
    // once per heavy hit.
    if (a_iPhase != CKStateTable::PhaseUpdate || m_fHeavyClock >= m_fHeavyTime)
        return StateHeavy;
    m_fHeavyClock += FrameDelta();
    if (m_fHeavyClock < m_fHeavyTime)
        return StateHeavy;
    // Clearing the bit lets ChooseState leave this state; the body is set upright at the same
    // moment.
    m_uEnemyFlags &= ~FlagHeavy;
    if (GfxMatrix* pMatrix = KMecaNodeMatrix(m_pBody))
    {
        pMatrix->m_vUp = {0.0f, 1.0f, 0.0f};
        pMatrix->m_uFlags = 0;
        KMecaNodeChanged(m_pBody);
    }
    // Both conditions are needed: a floor of 0, which a kill order with a higher threshold does
    // not have, and no hit points left. The side counters are not asked, so the tower can fall
    // apart with arms still standing.
    if (m_u8HitFloor != 0 || m_u8HitPoints != 0)
        return StateHeavy;
    // Nothing left standing: the tower falls apart.
    for (CSGLeaf* p : {m_pLeftArm, m_pRightArm, m_pLeftArmEnd, m_pRightArmEnd, m_pLeftRing, m_pRightRing})
        KMecaShowNode(p, false);
    KMecaShowNode(m_pNode, false);
    if (m_pFireFx)
        KMecaBurstAt(m_pFireFx, KMecaNodePosition(m_pBody));
    if (m_pStruckArmFx)
        for (CSGLeaf* pArm : {m_pLeftArm, m_pRightArm})
            KMecaBurstAt(m_pStruckArmFx, KMecaNodePosition(pArm));
    for (INodeFx* p : m_apEffects)
        KMecaSwitchFx(p, false);
    for (bool bLeft : {true, false})
    {
        const KV3d vArm = KMecaNodePosition(bLeft ? m_pLeftArm : m_pRightArm);
        LaunchDebris(m_pSideDebris, bLeft, vArm, {30.0f, -30.0f});
        LaunchDebris(m_pBodyDebris, bLeft, vArm, {45.0f, -45.0f, -20.0f, 20.0f});
    }
    // Set directly, because FallSide has not run for a side that was still standing.
    m_bLeftFallen = m_bRightFallen = true;
    ReportDestroyed();
    return StateHeavy;
}

// ------------------------------------------------------------ hits

void CKHkMobileTower::StartHeavyHit(std::uint8_t a_u8Floor, float a_fTime, float a_fLean)
{
    // Only stores the order; the damage is done when OnHeavyState is entered. FlagForce makes that
    // entry run again even if a heavy hit is already under way, with the new floor, time and lean.
    m_uEnemyFlags |= FlagForce | FlagHeavy;
    m_u8HitFloor = a_u8Floor;
    m_fHeavyTime = a_fTime;
    m_fHeavyLean = a_fLean;
    // The timer does not count down during the heavy state, since UpdateStep skips that part, so
    // the tower stays in place for this long after the hit is over.
    m_fHitTimer = 1.0f;
}

// Lowers the three counters together without going below the floor, and leaves those already at or
// under it alone. With a floor of 2 and a damage of 5, a 9 becomes 4, a 6 becomes 2 and a 1 stays
// 1. The sum is done in int because a byte would wrap below 0.
void CKHkMobileTower::ApplyHeavyDamage()
{
    const CKMobileTowerCpnt* pCpnt = GetTowerCpnt();
    const int iDamage = pCpnt ? pCpnt->m_u8HeavyDamage : 0;
    for (std::uint8_t* p : {&m_u8LeftHits, &m_u8RightHits, &m_u8HitPoints})
        if (*p > m_u8HitFloor)
            *p = std::uint8_t(std::max(int(m_u8HitFloor), int(*p) - iDamage));
}

// Takes the damage off one side and then breaks at most one piece. With a threshold of 3 and
// single damage, 12 hits break pieces at 9, 6 and 3, and the side falls at 0. A side emptied at
// once by a heavy hit still loses its pieces one strike at a time before it falls.
CKHkMobileTower::EBreak CKHkMobileTower::StrikeSide(bool a_bLeft, std::uint8_t a_u8Damage)
{
    std::uint8_t& rHits = a_bLeft ? m_u8LeftHits : m_u8RightHits;
    bool& rFallen = a_bLeft ? m_bLeftFallen : m_bRightFallen;
    if (rFallen)
        return EBreak::None;
    rHits = std::uint8_t(std::max(0, int(rHits) - int(a_u8Damage)));
    const CKMobileTowerCpnt* pCpnt = GetTowerCpnt();
    const int iThreshold = pCpnt ? pCpnt->m_u8SideThreshold : 0;
    // The six broken marks are shared: 0 to 2 belong to the left side and 3 to 5 to the right.
    const std::size_t uFirst = a_bLeft ? 0 : 3;
    std::array<CSGLeaf*, 3>& rPieces = a_bLeft ? m_apLeftPieces : m_apRightPieces;
    // One piece per hit, the first one not yet broken whose mark is reached.
    for (std::size_t u = 0; u < 3; ++u)
    {
        if (m_abPieceBroken[uFirst + u])
            continue;
        // Tests the first unbroken piece against its mark. At 8 hits with a threshold of 3, piece
        // 0 is already gone and piece 1 waits for 6, so nothing breaks.
        if (int(rHits) > (3 - int(u)) * iThreshold)
            return EBreak::None;
        m_abPieceBroken[uFirst + u] = true;
        KMecaShowNode(rPieces[u], false);
        m_uEnemyFlags |= FlagShock | FlagSpinning;
        // The code sets how long the tower spins after the break: StepSpin runs it for 720 degrees
        // per unit.
        m_u8BreakCode = pCpnt ? pCpnt->m_au8PieceCodes[u] : 0;
        // An empty list of turns leaves the single upward launch that LaunchDebris makes anyway.
        LaunchDebris(m_pSideDebris, a_bLeft, KMecaNodePosition(a_bLeft ? m_pLeftArm : m_pRightArm), {});
        RequestExplosion(a_bLeft ? m_pLeftArm : m_pRightArm, 1.0f, 0.5f, 500.0f);
        KMecaPlaySound(m_pSounds, 9, nullptr, 1.0f);
        return EBreak::Piece;
    }
    if (rHits != 0)
        return EBreak::None;
    FallSide(a_bLeft);
    m_u8BreakCode = pCpnt ? pCpnt->m_u8SideCode : 0;
    return EBreak::Side;
}

// Takes one side out of play: its effect, arm, strike volume, hit volume and two of the walls.
// Walls 1 and 2 go with the left side and 3 and 4 with the right, while wall 0 stays on.
void CKHkMobileTower::FallSide(bool a_bLeft)
{
    (a_bLeft ? m_bLeftFallen : m_bRightFallen) = true;
    KMecaSwitchFx(m_apEffects[a_bLeft ? 2 : 3], false);
    KMecaShowNode(a_bLeft ? m_pLeftArm : m_pRightArm, false);
    KMecaShowNode(a_bLeft ? m_pLeftArmEnd : m_pRightArmEnd, false);
    KMecaSwitchVolume(a_bLeft ? m_pLeftArmVolume : m_pRightArmVolume, false);
    KMecaSwitchVolume(a_bLeft ? m_pLeftSideVolume : m_pRightSideVolume, false);
    KMecaSwitchVolume(m_apWallVolumes[a_bLeft ? 1 : 3], false);
    KMecaSwitchVolume(m_apWallVolumes[a_bLeft ? 2 : 4], false);
    // The rings are stopped for both sides, even if the other arm still stands.
    m_uEnemyFlags &= ~FlagRings;
    KMecaShowNode(m_pLeftRing, false);
    KMecaShowNode(m_pRightRing, false);
    m_uEnemyFlags |= FlagShock | FlagSpinning;
    KMecaPlaySound(m_pSounds, 9, nullptr, 1.0f);
    RequestExplosion(a_bLeft ? m_pLeftArm : m_pRightArm, 8.0f, 6.0f, 700.0f);
}

// Applies one accepted strike on entry to the struck state. The hit goes to the body when both
// sides are already down, and otherwise to the side recorded in FlagLeftStruck.
void CKHkMobileTower::TakeHit()
{
    m_u8AnimIndex = AnimStruck;
    auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
    if (pManager)
        pManager->CountComboHit();
    const CKTorvikPlayer* pPlayer = pManager ? pManager->GetCurrentPlayer() : nullptr;
    const CKMobileTowerCpnt* pCpnt = GetTowerCpnt();
    // A strike takes 1, or the component's strong damage while the player's power-up time is
    // running.
    const std::uint8_t uDamage =
        pPlayer && pPlayer->m_fPowerUpTime > 0.0f ? (pCpnt ? pCpnt->m_u8StrongDamage : 0) : std::uint8_t(1);
    if (BothSidesDown())
    {
        m_u8HitPoints = std::uint8_t(std::max(0, int(m_u8HitPoints) - int(uDamage)));
        KMecaPlaySound(m_pSounds, 1, nullptr, 1.0f);
        if (m_u8HitPoints == 0)
            ReportDestroyed();
    }
    else
    {
        const bool bLeft = (m_uEnemyFlags & FlagLeftStruck) != 0;
        StrikeSide(bLeft, uDamage);
        // Asked again because this very strike may have felled the last side. If so, the tower
        // changes over to its body stage: its node, arm and side volumes and the matching effects
        // go, and the body volume is on.
        if (BothSidesDown())
        {
            for (int i : {0, 2, 3})
                KMecaSwitchFx(m_apEffects[std::size_t(i)], false);
            KMecaShowNode(m_pNode, false);
            KMecaSwitchVolume(m_pBodyVolume, true);
            for (IKBoundingVolume* p : {m_pLeftArmVolume, m_pRightArmVolume, m_pLeftSideVolume, m_pRightSideVolume,
                                        m_apWallVolumes[1], m_apWallVolumes[2], m_apWallVolumes[3],
                                        m_apWallVolumes[4], m_pExtraVolume})
                KMecaSwitchVolume(p, false);
            // Sound 9 is left out because felling the side has just started it, and it would be
            // cut off here.
            for (std::uint32_t u : {5u, 6u, 7u, 8u, 3u, 4u, 2u, 10u})
                KMecaStopSound(m_pSounds, u);
        }
        if (m_pStruckArmFx)
            KMecaBurstAt(m_pStruckArmFx, KMecaNodePosition(bLeft ? m_pLeftArm : m_pRightArm));
        KMecaPlaySound(m_pSounds, 0, nullptr, 1.0f);
    }
    m_uEnemyFlags |= FlagHandled;
}

// Reached from the last ordinary strike and from the end of a heavy hit. The callback is optional
// and gets the enemy index; FlagDestroyed then makes ChooseState pick the destroyed state, where
// the squad is told.
void CKHkMobileTower::ReportDestroyed()
{
    if (KGetEnemyGameLayer().m_pfnEnemyBeaten)
        KGetEnemyGameLayer().m_pfnEnemyBeaten(m_iEnemyIndex);
    m_uEnemyFlags |= FlagDestroyed;
    DisableHitVolumes();
}

// Stops further hits from being taken, while the base volume stays on until OnState1 finds the
// wreck sunk.
void CKHkMobileTower::DisableHitVolumes()
{
    KMecaSwitchVolume(m_pLeftSideVolume, false);
    KMecaSwitchVolume(m_pRightSideVolume, false);
    KMecaSwitchVolume(m_pBodyVolume, false);
}

// The adjusted parameters are stored back into the member before its address is passed on, so the
// pointer stays valid after this call for as long as the tower lives. The next explosion
// overwrites the three values.
void CKHkMobileTower::RequestExplosion(CSGLeaf* a_pAt, float a_fA, float a_fB, float a_fC)
{
    CSExplosionFxParams oParams = m_oExplosion;
    oParams.m_fTargetSize = a_fA;
    oParams.m_fInitialShockHeight = a_fB;
    oParams.m_fFadeSpeed = a_fC;
    m_oExplosion = oParams;
    KMecaStartExplosion(&m_oExplosion, KMecaNodePosition(a_pAt), 64, 7, this);
}

// ------------------------------------------------------------ machinery

float CKHkMobileTower::StepToward(float a_fValue, float a_fTarget, float a_fStep)
{
    // Clamping to the target makes the value land on it exactly: from 0 to 10 in steps of 3 it
    // goes 3, 6, 9, 10. StepArm and SwingArms depend on this, as they compare angles with ==. The
    // step is expected not to be negative.
    if (a_fValue < a_fTarget)
        return std::min(a_fTarget, a_fValue + a_fStep);
    return std::max(a_fTarget, a_fValue - a_fStep);
}

// Moves the speed first and then the angle by the new speed. With an acceleration of 100, a delta
// of 0.1 and a target speed of 20, the angle moves 1 in the first step and 2 in the second. Once
// on the target, the speed just runs down to 0.
void CKHkMobileTower::StepArm(float a_fDelta)
{
    if (m_fArmAngle == m_fArmTarget)
    {
        m_fArmSpeed = std::max(0.0f, m_fArmSpeed - m_fArmAccel * a_fDelta);
        return;
    }
    m_fArmSpeed = StepToward(m_fArmSpeed, m_fArmTargetSpeed, m_fArmAccel * a_fDelta);
    m_fArmAngle = StepToward(m_fArmAngle, m_fArmTarget, m_fArmSpeed * a_fDelta);
}

// Runs one swing over many frames: up to the raise angle, down to the negative lower angle, held
// there, then back to 0. With 60, 30 and a hold of 1 the angle goes 0, 60, -30, waits 1, and
// returns to 0. It gives false during the hold, which UpdateStep uses to keep the tower in place.
bool CKHkMobileTower::SwingArms(float a_fRaise, float a_fLower, float a_fHold, float a_fDelta)
{
    const CKMobileTowerCpnt* pCpnt = GetTowerCpnt();
    const float fRaised = pCpnt ? pCpnt->m_fRaiseAngle : 0.0f;
    const float fLowered = -(pCpnt ? pCpnt->m_fLowerAngle : 0.0f);
    bool bFree = true;
    // A swing goes on while the squad mode is not 0 or the tower spins. Otherwise the branches
    // below bring the arms back to rest with FlagSwinging still set.
    if ((m_uEnemyFlags & FlagSwinging) && (SquadMode() != 0 || (m_uEnemyFlags & FlagSpinning)))
    {
        const bool bRising = (m_uEnemyFlags & FlagRising) != 0;
        m_fArmTargetSpeed = bRising ? a_fRaise : a_fLower;
        m_fArmTarget = bRising ? fRaised : fLowered;
        KMecaPlayLoop(m_pSounds, bRising ? 5 : 6, nullptr, this, 1.0f);
        StepArm(a_fDelta);
        if (m_fArmAngle == m_fArmTarget && bRising)
        {
            m_uEnemyFlags &= ~FlagRising;
            m_fArmSpeed = 0.0f;
            KMecaStopSound(m_pSounds, 5);
            // The arm volumes are on for the downstroke alone: on at the top, off again at the
            // bottom. A fallen side's volume stays off.
            KMecaSwitchVolume(m_pLeftArmVolume, SideStands(true));
            KMecaSwitchVolume(m_pRightArmVolume, SideStands(false));
        }
        else if (m_fArmAngle == m_fArmTarget)
        {
            KMecaStopSound(m_pSounds, 6);
            KMecaPlaySound(m_pSounds, 7, nullptr, 1.0f);
            // FlagRising is set again at the bottom because ReachTest and VolleyTest ask for it
            // before they start another swing. FlagRings starts the rings in the same frame.
            m_uEnemyFlags = (m_uEnemyFlags & ~FlagSwinging) | FlagRising | FlagRings;
            m_fArmHold = a_fHold;
            m_fArmSpeed = 0.0f;
            KMecaSwitchVolume(m_pLeftArmVolume, false);
            KMecaSwitchVolume(m_pRightArmVolume, false);
            for (bool bLeft : {true, false})
                if (m_pArmEndFx && SideStands(bLeft))
                    KMecaBurstAt(m_pArmEndFx, KMecaNodePosition(bLeft ? m_pLeftArmEnd : m_pRightArmEnd));
        }
    }
    else if (m_fArmAngle == 0.0f)
    {
        m_fArmSpeed = 0.0f;
        return true;
    }
    else if (m_fArmHold > 0.0f)
    {
        m_fArmHold -= a_fDelta;
        // The angle is pinned while the hold runs; the nodes already reached it in the frame that
        // ended the downstroke, so they are not turned.
        m_fArmAngle = fLowered;
        bFree = false;
    }
    else
    {
        m_fArmTarget = 0.0f;
        m_fArmTargetSpeed = a_fRaise;
        StepArm(a_fDelta);
    }
    if (bFree)
    {
        // The nodes are turned by the change since the last shown angle: from 60 to 55 is a turn
        // of -5. Changing the arm angle without keeping the shown angle in step would leave the
        // nodes askew.
        const float fTurn = m_fArmAngle - m_fArmShownAngle;
        if (fTurn != 0.0f)
        {
            const GfxVector3 vX{1.0f, 0.0f, 0.0f};
            if (SideStands(true))
            {
                RotateNodeKeepPosition(m_pLeftArm, fTurn, vX);
                RotateNodeKeepPosition(m_pLeftArmEnd, fTurn, vX);
            }
            if (SideStands(false))
            {
                RotateNodeKeepPosition(m_pRightArm, -fTurn, vX);
                RotateNodeKeepPosition(m_pRightArmEnd, fTurn, vX);
            }
        }
        m_fArmShownAngle = m_fArmAngle;
    }
    return bFree;
}

// Counts how far the tower has spun and ends the spin after 720 degrees per unit of the break
// code: code 1 at a rate of 360 lasts about 2 time units. Nothing is counted during an arm hold.
// The turning itself is done in TurnTop.
float CKHkMobileTower::StepSpin(float a_fDelta)
{
    const CKMobileTowerCpnt* pCpnt = GetTowerCpnt();
    const float fTurn = (pCpnt ? pCpnt->m_fSpinRate : 0.0f) * a_fDelta;
    if ((m_uEnemyFlags & FlagSpinning) && m_fArmHold <= 0.0f)
    {
        m_fSpinAngle += fTurn;
        if (m_fSpinAngle > float(m_u8BreakCode) * 720.0f)
        {
            m_fSpinAngle = 0.0f;
            m_uEnemyFlags &= ~FlagSpinning;
        }
    }
    return fTurn;
}

// Tells whether the body went deeper in this frame, which UpdateStep uses for dust and sound. A
// destroyed tower sinks at a steady rate until past SinkGone; one that has merely lost both sides
// settles to SinkSettled.
bool CKHkMobileTower::StepSink(float a_fDelta)
{
    if (m_uEnemyFlags & FlagDestroyed)
    {
        if (m_fSinkDepth > SinkGone)
            return false;
        m_fSinkDepth += SinkRate * a_fDelta;
        return true;
    }
    if (!BothSidesDown() || m_fSinkDepth > SinkSettled)
        return false;
    // The settling speeds up with its own depth. From 0 with a delta of 0.02 it goes to 0.1 and
    // then 0.204; without the constant the depth would stay at 0.
    m_fSinkDepth += 2.0f * m_fSinkDepth * a_fDelta + 0.1f;
    return true;
}

void CKHkMobileTower::UpdateStep()
{
    // Read once, before the base update, so that both halves of this method take the same path
    // even if the flag changes in between.
    const bool bHeavy = (m_uEnemyFlags & FlagHeavy) != 0;
    const float fDelta = FrameDelta();
    if (!bHeavy)
    {
        // The first two effects are off while the tower settles on the
        // ground, then as they were.
        bool abOn[2] = {};
        for (std::size_t u = 0; u < 2; ++u)
            if (auto* p = dynamic_cast<CParticlesNodeFx*>(m_apEffects[u]))
            {
                abOn[u] = p->IsActive();
                KMecaSwitchFx(p, false);
            }
        SettlePosition();
        for (std::size_t u = 0; u < 2; ++u)
            if (abOn[u])
                KMecaSwitchFx(m_apEffects[u], true);
        const bool bGrew = StepSink(fDelta);
        const KV3d vBody = KMecaNodePosition(m_pBody ? m_pBody : m_pNode);
        // With the sink depth added back the point stays at its height while the body goes down,
        // so dust and sound do not sink with it.
        const KV3d vFire{vBody.x, vBody.y + m_fSinkDepth, vBody.z};
        if (bGrew && m_pFireFx)
            KMecaBurstAt(m_pFireFx, {vFire.x, vFire.y + 0.5f, vFire.z});
        if (m_uEnemyFlags & FlagDestroyed)
        {
            if (bGrew && !KMecaSoundPlaying(m_pSounds, 2))
                KMecaPlayLoop(m_pSounds, 2, &vFire, nullptr, 1.0f);
            else if (!bGrew)
                KMecaStopSound(m_pSounds, 2);
        }
        else if (BothSidesDown() && !bGrew && !KMecaSoundPlaying(m_pSounds, 7))
            KMecaPlayLoop(m_pSounds, 7, &vFire, nullptr, 1.0f);
    }
    // The base update may end with this tower destroyed, for instance by the squad's answer. The
    // guard is asked before any member is touched again.
    const oCLifeGuard oAlive(m_oAnchor);
    IKHkSquadEnemy::UpdateStep();
    if (!oAlive.IsAlive())
        return;
    if (!bHeavy)
    {
        if (m_uEnemyFlags & FlagSpinning)
            StepSpin(fDelta);
        const CKMobileTowerCpnt* pCpnt = GetTowerCpnt();
        // Held arms and a running hit timer both keep the tower in place;
        // the timer counts down either way.
        const bool bSpin = (m_uEnemyFlags & FlagSpinning) != 0;
        const bool bBoth = SideStands(true) && SideStands(false);
        bool bFree = true;
        bool bMove = true;
        // Picks the arm behaviour. With both sides standing, the hero's nearness starts a swing;
        // with one left, volleys run at double speed and the tower stays put. In squad mode 2, or
        // while spinning with a side left, the arms swing without pause.
        if (pCpnt && SquadMode() != 2 && (!bSpin || BothSidesDown()))
        {
            if (bBoth)
            {
                ReachTest();
                bFree = SwingArms(pCpnt->m_fRaiseSpeed, pCpnt->m_fLowerSpeed, pCpnt->m_fLowerHold, fDelta);
            }
            else if (!BothSidesDown())
            {
                VolleyTest();
                bMove = false;
                bFree = SwingArms(2.0f * pCpnt->m_fRaiseSpeed, 2.0f * pCpnt->m_fLowerSpeed, 0.5f, fDelta);
            }
        }
        else if (pCpnt)
        {
            // A new swing is started as soon as the last has ended and its hold is over, without
            // looking at the hero's distance.
            if (!(m_uEnemyFlags & FlagSwinging) && (m_uEnemyFlags & FlagRising) && m_fArmHold <= 0.0f)
                m_uEnemyFlags |= FlagSwinging | FlagRising;
            bFree = SwingArms(40.0f, 2000.0f, 0.5f, fDelta);
        }
        // The top turns and the tower rolls only if the arms are not held, it is not down to one
        // side and no hit timer runs.
        if (pCpnt && bFree && bMove && m_fHitTimer <= 0.0f)
        {
            TurnTop(fDelta);
            // Spinning, or in squad mode 2, the tower stays where it is;
            // otherwise it rolls to its squad place, rumbling while it moves.
            if (SquadMode() == 2 || (m_uEnemyFlags & FlagSpinning))
                KMecaStopSound(m_pSounds, 3);
            else
            {
                // The last argument is bits 3 and 4 of the squad word: a word of 0x10 gives 2.
                SteerToward(m_oSquadSlot.m_v3Place, m_oSquadSlot.m_v3Face, int((m_uSquadWord >> 3) & 3u));
                if (m_pCpnt && m_pCpnt->m_oMove.m_u32Mode != 0)
                {
                    if (!KMecaSoundPlaying(m_pSounds, 3))
                        KMecaPlayLoop(m_pSounds, 3, nullptr, this, 1.0f);
                }
                else
                    KMecaStopSound(m_pSounds, 3);
            }
        }
        else
        {
            if (m_fHitTimer > 0.0f)
                m_fHitTimer -= fDelta;
            KMecaStopSound(m_pSounds, 3);
            KMecaStopSound(m_pSounds, 4);
        }
    }
    // Shock, rings and animation go on during a heavy hit too, since they lie outside the part
    // that it skips.
    if (m_uEnemyFlags & FlagShock)
        StepShock(fDelta);
    if (m_uEnemyFlags & FlagRings)
        StepRings(fDelta);
    StepAnimation(fDelta);
    // OnTowerContacts reads these clocks to decide when an attacker may count again.
    m_fAttackerTimeA += fDelta;
    m_fAttackerTimeB += fDelta;
    // Dust at each standing arm, half its width inwards.
    for (bool bLeft : {true, false})
        if (const GfxMatrix* pArm = m_pArmDustFx && SideStands(bLeft) ? TowerWorld(bLeft ? m_pLeftArm : m_pRightArm) : nullptr)
            KMecaBurstAt(m_pArmDustFx, {pArm->m_vPos.x - 0.5f * pArm->m_vRight.x, pArm->m_vPos.y - 0.5f * pArm->m_vRight.y,
                                        pArm->m_vPos.z - 0.5f * pArm->m_vRight.z});
    // The rings' hum at the standing arm end, the broken tower's creak.
    if (m_uEnemyFlags & FlagRings)
    {
        if (!KMecaSoundPlaying(m_pSounds, 8))
        {
            const KV3d vEnd = KMecaNodePosition(SideStands(true) ? m_pLeftArmEnd : m_pRightArmEnd);
            KMecaPlayLoop(m_pSounds, 8, &vEnd, nullptr, 1.0f);
        }
    }
    else
        KMecaStopSound(m_pSounds, 8);
    if (m_u8ShownAnimIndex == AnimBroken)
    {
        if (!KMecaSoundPlaying(m_pSounds, 10))
            KMecaPlayLoop(m_pSounds, 10, nullptr, m_pBody, 1.0f);
    }
    else
        KMecaStopSound(m_pSounds, 10);
    // Kept for the next frame, where TurnTop needs the tower's change of direction. It has to come
    // after TurnTop, or that change would be 0.
    if (const GfxFrame* pFrame = m_pNode ? m_pNode->GetFrame() : nullptr)
        if (const GfxMatrix* pWorld = GfxFrameGetWorldMatrix(const_cast<GfxFrame*>(pFrame)))
            m_v3LastForward = {pWorld->m_vAt.x, pWorld->m_vAt.y, pWorld->m_vAt.z};
    // The shadow placed this frame falls ahead of the tower.
    if (const GfxMatrix* pLocal = m_oShadow.m_uRegistered ? KMecaNodeMatrix(m_pNode) : nullptr)
    {
        m_oShadow.m_afGroundPoint[0] += 0.7f * pLocal->m_vAt.x;
        m_oShadow.m_afGroundPoint[1] += 0.7f * pLocal->m_vAt.y;
        m_oShadow.m_afGroundPoint[2] += 0.7f * pLocal->m_vAt.z;
    }
    // Cleared last, because ChooseState and StepAnimation both read it; it forces a restart for
    // one update and no longer.
    m_uEnemyFlags &= ~FlagForce;
}

// ------------------------------------------------------------ the top

void CKHkMobileTower::TurnTop(float a_fDelta)
{
    const CKMobileTowerCpnt* pCpnt = GetTowerCpnt();
    KV3d vNode{0.0f, 0.0f, 1.0f};
    if (const GfxFrame* pFrame = m_pNode ? m_pNode->GetFrame() : nullptr)
        if (const GfxMatrix* pWorld = GfxFrameGetWorldMatrix(const_cast<GfxFrame*>(pFrame)))
            vNode = {pWorld->m_vAt.x, pWorld->m_vAt.y, pWorld->m_vAt.z};
    const GfxMatrix* pBody = KMecaNodeMatrix(m_pBody);
    const KV3d vBody = pBody ? KV3d{pBody->m_vAt.x, pBody->m_vAt.y, pBody->m_vAt.z} : vNode;
    // One of four cases sets the facing: spinning, tracking the hero in squad mode 5, locked to
    // the tower's forward, or easing back to it. The first two clear FlagFacingForward, so that
    // the last can bring the top back afterwards.
    KV3d vFacing = m_v3FacingTo;
    if (SquadMode() == 2 || (m_uEnemyFlags & FlagSpinning))
    {
        const float e = (pCpnt ? pCpnt->m_fSpinRate : 0.0f) * a_fDelta * 0.017453292f;
        const float c = std::cos(e);
        const float s = std::sin(e);
        // Adds the heading to the same heading turned by e and normalises the sum, which points
        // midway between the two. For a level heading and e of 10 degrees the body thus turns by
        // 5.
        vFacing = {vBody.x + (vBody.x * c + vBody.z * s), vBody.y, vBody.z + (vBody.z * c - vBody.x * s)};
        V3dNormalize(vFacing);
        m_v3FacingFrom = vFacing;
        m_uEnemyFlags &= ~FlagFacingForward;
    }
    else if (SquadMode() == 5 && m_fTurnRateCopy != 0.0f)
    {
        // With both arms hidden or missing the top stops where it is, and its turning sound stops
        // with it.
        const bool bArmsHidden = (!m_pLeftArm || (m_pLeftArm->m_uFlags & CSGLeaf::FlagHidden))
                              && (!m_pRightArm || (m_pRightArm->m_uFlags & CSGLeaf::FlagHidden));
        if (bArmsHidden)
        {
            KMecaStopSound(m_pSounds, 4);
            return;
        }
        const KV3d vHero = TowerHeroPosition();
        KV3d vWanted{vHero.x - m_v3Position.x, 0.0f, vHero.z - m_v3Position.z};
        // A hero exactly above or below the tower gives no direction, so the present facing is
        // kept.
        if (V3dNormalize(vWanted) <= 0.0f)
            vWanted = vFacing;
        // The top turns with the tower, then towards the hero.
        vFacing = {vFacing.x + vNode.x - m_v3LastForward.x, vFacing.y + vNode.y - m_v3LastForward.y,
                   vFacing.z + vNode.z - m_v3LastForward.z};
        // The rate moves the tip of the facing vector in a straight line, so it is a length per
        // time unit and not an angle; normalising puts the tip back at length 1.
        vFacing = TowerMoveTowards(vFacing, vWanted, m_fTurnRateCopy * a_fDelta);
        V3dNormalize(vFacing);
        m_v3FacingFrom = vWanted;
        m_uEnemyFlags &= ~FlagFacingForward;
    }
    else if (m_uEnemyFlags & FlagFacingForward)
        vFacing = vNode;
    else
    {
        vFacing = TowerMoveTowards(vFacing, vNode, 0.4f * a_fDelta);
        V3dNormalize(vFacing);
        // Once each axis is within 0.1 of the tower's forward, the flag is set and the next update
        // locks the top to it. Without this margin the top would go on chasing a moving tower at
        // its slow return rate.
        if (std::fabs(vFacing.x - vNode.x) < 0.1f && std::fabs(vFacing.y - vNode.y) < 0.1f
            && std::fabs(vFacing.z - vNode.z) < 0.1f)
            m_uEnemyFlags |= FlagFacingForward;
    }
    m_v3FacingTo = vFacing;
    // The small margin keeps rounding differences from starting the turning sound on a top that
    // stands still.
    const bool bTurning = std::fabs(vFacing.x - vBody.x) > 1e-4f || std::fabs(vFacing.z - vBody.z) > 1e-4f;
    if (bTurning && !KMecaSoundPlaying(m_pSounds, 4))
        KMecaPlayLoop(m_pSounds, 4, nullptr, this, 1.0f);
    else if (!bTurning)
        KMecaStopSound(m_pSounds, 4);
    if (m_pBody)
        FaceDirection(m_pBody, GfxVector3{vFacing.x, vFacing.y, vFacing.z}, GfxVector3{0.0f, 1.0f, 0.0f});
}

// ------------------------------------------------------------ contacts

bool CKHkMobileTower::OnTowerContacts(void* a_pContacts)
{
    // In this walk, returning true goes on to the next contact and false ends it. No damage is
    // done here: an accepted strike sets flags and TakeHit does the rest.
    return KWalkContacts(
        static_cast<CSPairContactLink*>(a_pContacts), m_oAnchor,
        [this](CSPairContactLink& r)
        {
            const IKBoundingVolume* pOurs = nullptr;
            const IKBoundingVolume* pOther = nullptr;
            if (!KPairSides(r.m_pPair, this, pOurs, pOther))
                return true;
            if (pOurs->m_pOwner != this || pOurs->m_uKindCode != 3)
                return true;
            float* afTimes[2] = {&m_fAttackerTimeA, &m_fAttackerTimeB};
            // An attacker not seen for more than 0.05 is forgotten and may strike again. While its
            // contact is reported every frame its clock is set back to 0, so one long touch counts
            // as one hit.
            for (int i = 0; i < 2; ++i)
                if (m_apRecentAttackers[std::size_t(i)] && *afTimes[i] > 0.05f)
                    m_apRecentAttackers[std::size_t(i)] = nullptr;
            bool bKnown = false;
            for (int i = 0; i < 2 && !bKnown; ++i)
                if (m_apRecentAttackers[std::size_t(i)] == pOther)
                {
                    *afTimes[i] = 0.0f;
                    bKnown = true;
                }
            if (bKnown)
                return true;
            // A free slot is taken first, otherwise the one unseen for longer: with clocks of 0.03
            // and 0.01, slot 0 is replaced. The attacker is stored before the tests below, so it
            // is remembered even if the strike comes to nothing.
            const int iSlot = !m_apRecentAttackers[0]                   ? 0
                              : !m_apRecentAttackers[1]                 ? 1
                              : m_fAttackerTimeA > m_fAttackerTimeB     ? 0
                                                                        : 1;
            m_apRecentAttackers[std::size_t(iSlot)] = pOther;
            *afTimes[iSlot] = 0.0f;
            // The body cannot be struck while a side stands: the list ends here.
            if (pOurs == m_pBodyVolume && !BothSidesDown())
                return false;
            // The other owner's reaction may destroy this tower, so a false answer ends the walk
            // before any member is written.
            if (!TellOther(pOther->m_pOwner, MessageStruck, this))
                return false;
            // The right side and the body both clear the bit. The flags hold one strike, so two
            // accepted contacts before the next update lead to one TakeHit, on the side of the
            // later one.
            m_uEnemyFlags =
                pOurs == m_pLeftSideVolume ? m_uEnemyFlags | FlagLeftStruck : m_uEnemyFlags & ~FlagLeftStruck;
            m_uEnemyFlags |= FlagStruck | FlagForce;
            m_fHitTimer = 1.0f;
            return true;
        });
}

bool CKHkMobileTower::OnTowerSpecialContacts(void* a_pContacts)
{
    return KWalkContacts(static_cast<CSProjectileContactLink*>(a_pContacts), m_oAnchor,
                         [this](CSProjectileContactLink& r)
                         {
                             IKBoundingVolume* pSpecial = nullptr;
                             IKBoundingVolume* pStruck = nullptr;
                             if (!KMecaReportVolumes(r, pSpecial, pStruck) || !pSpecial)
                                 return true;
                             // The tower's own projectiles, such as its debris, do not harm it;
                             // meeting one ends the walk.
                             if (pSpecial->m_pOwner == this)
                                 return false;
                             // Kind 7 against a side or the body starts a short heavy hit with
                             // floor 0, the kind that can take the counters down to nothing and
                             // finish the tower.
                             if (pSpecial->m_uKindCode == 7 && (pStruck == m_pLeftSideVolume ||
                                                                pStruck == m_pRightSideVolume ||
                                                                pStruck == m_pBodyVolume))
                                 StartHeavyHit(0, 0.2f, 20.0f);
                             return true;
                         });
}

// ------------------------------------------------------------ attacks

KV3d CKHkMobileTower::SideAxis(bool a_bLeft) const
{
    // The x axis stands in when neither node has a frame. Otherwise the body's right axis is used,
    // so the direction follows the turning top, and the left side is its opposite.
    KV3d v{1.0f, 0.0f, 0.0f};
    const GfxFrame* pFrame = m_pBody ? m_pBody->GetFrame() : (m_pNode ? m_pNode->GetFrame() : nullptr);
    if (const GfxMatrix* pWorld = pFrame ? GfxFrameGetWorldMatrix(const_cast<GfxFrame*>(pFrame)) : nullptr)
        v = {pWorld->m_vRight.x, pWorld->m_vRight.y, pWorld->m_vRight.z};
    return a_bLeft ? KV3d{-v.x, -v.y, -v.z} : v;
}

void CKHkMobileTower::LaunchDebris(IKProjectileType* a_pKind, bool a_bLeft, const KV3d& a_rFrom,
                                   std::initializer_list<float> a_lTurns)
{
    if (!a_pKind)
        return;
    const KV3d vSide = SideAxis(a_bLeft);
    // Adding 1 to y tilts the side direction upwards: (1, 0, 0) becomes (0.707, 0.707, 0), or 45
    // degrees. This launch is made for any list of turns, and each turn adds a level one.
    KV3d vUp{vSide.x, vSide.y + 1.0f, vSide.z};
    V3dNormalize(vUp);
    a_pKind->Launch(a_rFrom, vUp, 5.0f, this);
    for (float fTurn : a_lTurns)
    {
        const float c = std::cos(fTurn);
        const float s = std::sin(fTurn);
        KV3d d{vSide.x * c - vSide.z * s, 0.0f, vSide.x * s + vSide.z * c};
        V3dNormalize(d);
        a_pKind->Launch(a_rFrom, d, 5.0f, this);
    }
}

// Starts a swing when the hero is within reach of the body or of either arm end. It does nothing
// until the last swing is over, FlagRising is set again and the hold has run out.
void CKHkMobileTower::ReachTest()
{
    const CKMobileTowerCpnt* pCpnt = GetTowerCpnt();
    if (!pCpnt || (m_uEnemyFlags & FlagSwinging) || !(m_uEnemyFlags & FlagRising) || m_fArmHold > 0.0f)
        return;
    const KV3d vHero = TowerHeroPosition();
    const bool bNear = V3dDistance(vHero, KMecaNodePosition(m_pBody ? m_pBody : m_pNode)) <= pCpnt->m_fBodyReach
                    || V3dDistance(vHero, KMecaNodePosition(m_pLeftArmEnd)) <= pCpnt->m_fArmEndReach
                    || V3dDistance(vHero, KMecaNodePosition(m_pRightArmEnd)) <= pCpnt->m_fArmEndReach;
    if (bNear)
        m_uEnemyFlags |= FlagSwinging | FlagRising;
}

// Starts swings for a tower with one arm left, whatever the hero's distance. With 3 volleys it
// makes three swings and then pauses. The pause is set as the third swing starts, but counts down
// only when the arms are ready again.
void CKHkMobileTower::VolleyTest()
{
    const CKMobileTowerCpnt* pCpnt = GetTowerCpnt();
    if (!pCpnt || (m_uEnemyFlags & FlagSwinging) || !(m_uEnemyFlags & FlagRising) || m_fArmHold > 0.0f)
        return;
    if (m_fVolleyPause > 0.0f)
    {
        m_fVolleyPause -= FrameDelta();
        m_u8AnimIndex = AnimBroken;
        return;
    }
    // The test keeps a count of 0 from wrapping to 255; a component with no volleys then gets a
    // pause after each swing.
    if (m_u8VolleysLeft > 0)
        --m_u8VolleysLeft;
    if (m_u8VolleysLeft == 0)
    {
        m_u8VolleysLeft = pCpnt->m_u8Volleys;
        m_fVolleyPause = pCpnt->m_fVolleyPause;
    }
    m_uEnemyFlags |= FlagSwinging | FlagRising;
}

// Works in two stages told apart by the volume's active flag. The first call places the sphere at
// the struck arm with a radius of 0.5 and switches it on; later calls grow it until it passes the
// limit. With a limit of 5 and a growth of 10 that takes about 0.45.
void CKHkMobileTower::StepShock(float a_fDelta)
{
    const CKMobileTowerCpnt* pCpnt = GetTowerCpnt();
    auto* pSphere = dynamic_cast<CKBoundingSphere*>(m_pShockVolume);
    const bool bOn = m_pShockVolume && (m_pShockVolume->m_uVolumeFlags & IKBoundingVolume::FlagActive);
    if (bOn)
    {
        m_fShockRadius += (pCpnt ? pCpnt->m_fShockGrowth : 0.0f) * a_fDelta;
        if (pSphere)
            pSphere->m_fRadius = m_fShockRadius;
        if (m_fShockRadius > (pCpnt ? pCpnt->m_fShockRadius : 0.0f))
        {
            KMecaSwitchVolume(m_pShockVolume, false);
            m_uEnemyFlags &= ~FlagShock;
        }
        return;
    }
    const bool bLeft = (m_uEnemyFlags & FlagLeftStruck) != 0;
    const KV3d vArm = KMecaNodePosition(bLeft ? m_pLeftArm : m_pRightArm);
    if (GfxMatrix* pMatrix = KMecaNodeMatrix(m_pShockVolume))
    {
        pMatrix->m_vPos = {vArm.x, vArm.y, vArm.z};
        KMecaNodeChanged(m_pShockVolume);
    }
    m_fShockRadius = 0.5f;
    if (pSphere)
        pSphere->m_fRadius = m_fShockRadius;
    if (m_pShockVolume)
        KMecaSwitchVolume(m_pShockVolume, true);
    else
        m_uEnemyFlags &= ~FlagShock;
    // The larger debris comes when the struck side has no hits left; a broken piece alone gives
    // the shock without it.
    if ((bLeft ? m_u8LeftHits : m_u8RightHits) == 0)
        LaunchDebris(m_pBodyDebris, bLeft, vArm, {50.0f, -50.0f, -20.0f, 20.0f});
}

// A ring attack has three stages: place and show the rings, widen them while testing the heroes,
// then hide them and clear FlagRings. Hidden rings with a length of 0 mark the start, so the end
// has to restore both.
void CKHkMobileTower::StepRings(float a_fDelta)
{
    const CKMobileTowerCpnt* pCpnt = GetTowerCpnt();
    const float fLongest = pCpnt ? pCpnt->m_fRingLength : 0.0f;
    const bool bHidden = (!m_pLeftRing || (m_pLeftRing->m_uFlags & CSGLeaf::FlagHidden))
                      && (!m_pRightRing || (m_pRightRing->m_uFlags & CSGLeaf::FlagHidden));
    if (bHidden && m_fRingLength <= 0.0f)
    {
        // The rings take x and z from the arm ends but their height from the body, so the arms'
        // angle does not raise or lower them.
        const float fHeight = KMecaNodePosition(m_pBody ? m_pBody : m_pNode).y + (pCpnt ? pCpnt->m_fRingHeight : 0.0f);
        for (bool bLeft : {true, false})
        {
            CSGLeaf* pRing = bLeft ? m_pLeftRing : m_pRightRing;
            if (!SideStands(bLeft))
                continue;
            const KV3d vEnd = KMecaNodePosition(bLeft ? m_pLeftArmEnd : m_pRightArmEnd);
            if (GfxMatrix* pMatrix = KMecaNodeMatrix(pRing))
            {
                pMatrix->m_vPos = {vEnd.x, fHeight, vEnd.z};
                KMecaNodeChanged(pRing);
            }
            SetNodeUniformScale(pRing, 0.5f);
            KMecaShowNode(pRing, true);
            TowerNodeAlpha(pRing, 255);
        }
        m_fRingLength = 0.5f;
        m_uEnemyFlags |= FlagLeftRingTest | FlagRightRingTest;
        // The shake lasts as long as the rings grow (none that cannot grow).
        const float fSpeed = pCpnt ? pCpnt->m_fRingSpeed : 0.0f;
        // A longest ring of 10 at a speed of 5 gives a shake of 2. The speed test also keeps the
        // division from meeting a 0.
        if (auto* pCamera = KFindInPages<CKSrvCamera>(&CKYellowPages::GetCameraService);
            pCamera && fSpeed > 0.0f)
            pCamera->RequestShake(1.5f, 0.05f, 2, fLongest / fSpeed, 5.0f);
        return;
    }
    if (m_fRingLength <= fLongest)
    {
        m_fRingLength += (pCpnt ? pCpnt->m_fRingSpeed : 0.0f) * a_fDelta;
        for (bool bLeft : {true, false})
        {
            // Each ring has its own test bit. It is cleared when the heroes' group answers 1, so a
            // ring that has hit is not tested again while it widens.
            const std::uint32_t uTest = bLeft ? FlagLeftRingTest : FlagRightRingTest;
            if (!SideStands(bLeft) || !(m_uEnemyFlags & uTest))
                continue;
            IKHkTrio::KAreaHit oArea;
            oArea.m_vPoint = KMecaNodePosition(bLeft ? m_pLeftRing : m_pRightRing);
            oArea.m_fRadius = m_fRingLength;
            oArea.m_pSource = this;
            if (IKGrpLeader* pHeroes = KMecaHeroesGroup())
                pHeroes->OnMessage(MessageRingTest, &oArea);
            if (oArea.m_u8Answer == 1)
                m_uEnemyFlags &= ~uTest;
        }
        // The rings widen (x and z) and fade out over their last 2 units.
        for (CSGLeaf* pRing : {m_pLeftRing, m_pRightRing})
        {
            if (!pRing || (pRing->m_uFlags & CSGLeaf::FlagHidden))
                continue;
            SetNodeScale(pRing, m_fRingLength, 0.5f, m_fRingLength);
            // With a longest ring of 10 the fade starts at 8 with 255, is at 127 at 9 and reaches
            // 0 at 10. The last step may pass the end, and the clamp keeps that from wrapping in
            // the byte.
            if (m_fRingLength >= fLongest - 2.0f)
                TowerNodeAlpha(pRing, std::uint8_t(std::clamp((fLongest - m_fRingLength) / 2.0f, 0.0f, 1.0f) * 255.0f));
        }
        auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
        if (pManager && pManager->GetGameFlag(CKTorvikGameManager::FlagVibration) && fLongest > 0.0f)
        {
            const bool bLeft = SideStands(true);
            const float d = V3dDistance(TowerHeroPosition(), KMecaNodePosition(bLeft ? m_pLeftArmEnd : m_pRightArmEnd));
            // The rumble weakens with the hero's distance and ends at 2.5 times the longest ring.
            // With 10 and a distance of 5 it is (25 - 5) / 25 = 0.8, which is sent as 204. It is
            // queued for a very short time and renewed each frame.
            const float fStrength = (2.5f * fLongest - d) / (2.5f * fLongest);
            if (fStrength >= 0.0f)
                QueuePadRumble(1, std::uint8_t(std::min(255.0f, fStrength * 255.0f)), 0.01f);
        }
        return;
    }
    KMecaShowNode(m_pLeftRing, false);
    KMecaShowNode(m_pRightRing, false);
    m_fRingLength = 0.0f;
    m_uEnemyFlags &= ~FlagRings;
}

// Turns the byte back into a fraction, 204 into 0.8, and passes the duration before the strength,
// the reverse of its own arguments. Without an input bridge nothing is queued; the answer is 1
// either way.
int CKHkMobileTower::QueuePadRumble(int a_iMotor, std::uint8_t a_u8Strength, float a_fDuration)
{
    if (IKInputBridge* pBridge = KGetLegacyGameLayer().m_pInputBridge)
        pBridge->QueueVibration(a_iMotor, a_fDuration, float(a_u8Strength) / 255.0f);
    return 1;
}
