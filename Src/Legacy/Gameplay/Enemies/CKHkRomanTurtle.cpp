/*
 * Runs an enemy formation of soldiers as one squad member that steers to its place, opens soldiers
 * by bit patterns, takes hits and breaks apart. IKHkRomanTurtle holds the behaviour;
 * CKHkPyramidalTurtle supplies nine soldiers, three layers of boxes and an outer sphere. Contact
 * messages record flags and pending damage, which UpdateStep later turns into state 0 (steering),
 * 2 (hit) or 1 (broken). In the same step the squad's order fills two soldier masks, which become
 * poses, soldier boxes and animations. Sounds are requested as bits in m_u8FormationFlags and
 * played near the step's end. Prepare hangs nodes and volumes under m_pNode, so they move with it.
 */
#include "Legacy/Gameplay/Enemies/CKHkRomanTurtle.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Bonuses/CKHkBasicBonus.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/IKProjectileType.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/Enemies/KEnemySupport.h"
#include "Legacy/Gameplay/Framework/IKBaseGroup.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSoundLoops.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Effects/INodeFx.h"
#include "Legacy/Scene/KNodeHelpers.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <cmath>

namespace
{
// Nothing here refers to this object by name: constructing it is what registers
// CKHkPyramidalTurtle, so it must stay although it looks idle.
const CKTClassRegistration<CKHkPyramidalTurtle> s_oPyramidalTurtle(2, 125);

// The contact handlers accept only volumes of kind VolumeKindHit that the turtle itself owns, so
// the kind given to a box in SetupVolumes decides whether touching it can cost hit points.
constexpr std::uint8_t VolumeKindWall = 1;
constexpr std::uint8_t VolumeKindSoldier = 2;
constexpr std::uint8_t VolumeKindHit = 3;
constexpr std::uint8_t VolumeKindSphere = 5;

struct STurtleLayer
{
    KV3d m_vPosition;
    KV3d m_vHalf;
};
// Ordered from the top layer down, in the space of the turtle's node. Taken as half sizes, the
// heights run from 2.2 to 4.0, from 1.1 to 2.9 and from -0.3 to 1.5, so neighbouring layers
// overlap and leave no gap between them.
constexpr STurtleLayer TurtleLayers[3] = {{{-0.1f, 3.1f, 0.0f}, {1.0f, 0.9f, 0.7f}},
                                          {{0.0f, 2.0f, 0.0f}, {1.8f, 0.9f, 1.6f}},
                                          {{0.0f, 0.6f, 0.05f}, {2.8f, 0.9f, 2.8f}}};

// The node of a volume placed in its owner's space (its matrix-clean bit
// cleared, its frame marked dirty).
void TurtlePlace(IKBoundingVolume* a_pVolume, const KV3d& a_rPosition)
{
    if (GfxMatrix* pMatrix = KMecaNodeMatrix(a_pVolume))
    {
        pMatrix->m_vPos = {a_rPosition.x, a_rPosition.y, a_rPosition.z};
        // Once a position is written the matrix is no longer an identity, so the bit that says so
        // has to go with it.
        pMatrix->m_uFlags &= ~GfxMatrixIdentity;
        KMecaNodeChanged(a_pVolume);
    }
}

// A box takes the half sizes as its extents. Another shape gets a radius reaching the corner such
// a box would have: half sizes 1.0, 0.9 and 0.7 give the root of 2.3, about 1.52.
void TurtleSize(IKBoundingVolume* a_pVolume, std::uint8_t a_u8Kind, const KV3d& a_rHalf,
                IKBaseClass* a_pOwner)
{
    a_pVolume->m_pOwner = a_pOwner;
    a_pVolume->m_uKindCode = a_u8Kind;
    if (auto* pBox = dynamic_cast<IKBoundingBox*>(a_pVolume))
        SetVolumeExtents(pBox, a_rHalf);
    else
        a_pVolume->m_fRadius = V3dLength(a_rHalf);
}

// Answers null when there is no game manager or it is of another type; TurtlePowerUp reads that as
// no power-up.
const CKTorvikPlayer* TurtlePlayer()
{
    auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
    return pManager ? pManager->GetCurrentPlayer() : nullptr;
}

// The player's power-up runs: attacks do the boosted damage and a break
// releases the gauge's bonus count.
bool TurtlePowerUp()
{
    const CKTorvikPlayer* pPlayer = TurtlePlayer();
    return pPlayer && pPlayer->m_fPowerUpTime > 0.0f;
}

bool TurtleVolumeOn(const IKBoundingVolume* a_pVolume)
{
    return a_pVolume && (a_pVolume->m_uVolumeFlags & IKBoundingVolume::FlagPairs) != 0;
}

CAnimatedNode* TurtleAnimated(CSGLeaf* a_pNode)
{
    return dynamic_cast<CAnimatedNode*>(a_pNode);
}

// Zero stands for no node, or a node that plays nothing. Callers divide by this value, so they
// test it against zero first.
float TurtleDuration(const CAnimatedNode* a_pNode)
{
    return a_pNode && a_pNode->m_pCurrent ? a_pNode->m_pCurrent->m_fDuration : 0.0f;
}

// Whether [a_fFrom, a_fFrom + a_fLength] holds a multiple of a_fPeriod
// shifted by a_fPhase (a quarter mark of an animation).
bool TurtleCrosses(float a_fFrom, float a_fLength, float a_fPeriod, float a_fPhase)
{
    // Written as negated comparisons so that a NaN is refused along with zero and negative values,
    // before the division below.
    if (!(a_fPeriod > 0.0f) || !(a_fLength > 0.0f))
        return false;
    const float fStart = a_fFrom - a_fPhase;
    // The first multiple at or after the start, with both ends of the span counting. For period 2,
    // phase 0.5, start 0.45 and length 0.1, the shifted start is -0.05, the first multiple is 0,
    // and 0 lies before 0.05: the mark is crossed.
    const float fFirst = std::ceil(fStart / a_fPeriod) * a_fPeriod;
    return fFirst <= fStart + a_fLength;
}
} // namespace

// ------------------------------------------------------------ the base

const CKRomanTurtleCpnt* IKHkRomanTurtle::GetTurtleCpnt() const
{
    // Null both without a component and with one of another type. Callers have to cope: without it
    // the soldier limit is 0, no bonuses are released and a hit does 1 damage.
    return dynamic_cast<const CKRomanTurtleCpnt*>(m_pCpnt);
}

// The node that animation and hiding should act on. The broken node's hidden flag alone decides,
// so the intact node is the answer even while both are hidden.
CSGLeaf* IKHkRomanTurtle::GetShownNode() const
{
    if (m_pBrokenNode && !(m_pBrokenNode->m_uFlags & CSGLeaf::FlagHidden))
        return m_pBrokenNode;
    return m_pIntactNode;
}

// The smallest of four limits: the component's count, the component's slots, this kind's slots and
// MaxSoldiers. A component asking for 12 on a kind with 9 slots gets 9. Loops over soldier nodes
// and the pattern masks depend on this to stay inside their arrays.
int IKHkRomanTurtle::GetSoldierLimit() const
{
    const CKRomanTurtleCpnt* pCpnt = GetTurtleCpnt();
    int iLimit = pCpnt ? int(pCpnt->m_u16TurtleF) : 0;
    if (pCpnt && iLimit > pCpnt->GetSoldierSlots())
        iLimit = pCpnt->GetSoldierSlots();
    if (iLimit > GetSoldierSlots())
        iLimit = GetSoldierSlots();
    return iLimit > MaxSoldiers ? MaxSoldiers : iLimit;
}

int IKHkRomanTurtle::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkSquadEnemy::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    // The size is checked before the first field is read, so a record that is too short is refused
    // without being partly consumed.
    KRecordFields oFields(a_pFile);
    if (!oFields.Holds(int(RecordSize)))
        return 0;
    // The calls follow the order of the fields in the record, so they can't be rearranged. The
    // first failure makes bRead false, and the short-circuit then skips the reads after it.
    bool bRead = oFields.KindRef(m_pFormationAnims, CAnimationDictionary::ClassWord) &&
                 oFields.KindRef(m_pSoldierAnimsA, CAnimationDictionary::ClassWord) &&
                 oFields.KindRef(m_pSoldierAnimsB, CAnimationDictionary::ClassWord) &&
                 oFields.KindRef(m_pSounds, CKSoundDictionaryID::ClassWord) &&
                 oFields.KindRef(m_pIntactNode, CSGLeaf::ClassWord) &&
                 oFields.KindRef(m_pBrokenNode, CSGLeaf::ClassWord) &&
                 oFields.KindRef(m_pFormationCollision, IKBoundingVolume::ClassWord);
    for (INodeFx*& p : m_apFx)
        bRead = bRead && oFields.KindRef(p, INodeFx::ClassWord);
    // One run of 27 floats holds nine points: the first four are hit effect points, the other five
    // break effect points. Break point 2 therefore comes from floats 18 to 20. After a failed read
    // the zeros are copied, but Load then answers 0.
    float afPoints[9 * 3] = {};
    bRead = bRead && oFields.Values(afPoints, 4, 27);
    for (int i = 0; i < 4; ++i)
        m_av3HitFxPoints[i] = {afPoints[3 * i], afPoints[3 * i + 1], afPoints[3 * i + 2]};
    for (int i = 0; i < 5; ++i)
        m_av3BreakFxPoints[i] = {afPoints[12 + 3 * i], afPoints[12 + 3 * i + 1], afPoints[12 + 3 * i + 2]};
    bRead = bRead && oFields.Values(&m_u16RaisedMask, 2, 1) && oFields.Values(&m_u16LoweredMask, 2, 1) &&
            oFields.Values(&m_u16ApproachEvent, 2, 1) && oFields.Values(&m_u16LeaveEvent, 2, 1);
    for (IKBaseClass*& p : m_apDebris)
        bRead = bRead && oFields.KindRef(p, IKSerializable::ClassWord);
    return bRead ? 1 : 0;
}

int IKHkRomanTurtle::Prepare(int a_iKind)
{
    if (!IKHkSquadEnemy::Prepare(a_iKind))
        return 0;
    // Demanded only for KSaveLevel, the one kind for which Load reads these references.
    if (a_iKind == KSaveLevel && (!KRequireRef(this, m_pIntactNode, "m_pIntactNode") ||
                                  !KRequireRef(this, m_pBrokenNode, "m_pBrokenNode")))
        return 0;
    HangUnderNode(m_pIntactNode);
    HangUnderNode(m_pBrokenNode);
    // The kind's own nodes come first, then its volumes are sized and positioned, and last they
    // are hung under the node. The positions are meant in the node's space.
    AttachNodes();
    SetupVolumes();
    AttachVolumes();
    for (std::uint32_t i = 0; i < SoundCount; ++i)
        KMecaBindSound(m_pSounds, m_pNode, i);
    return 1;
}

void IKHkRomanTurtle::Init(int a_iArgument)
{
    IKHkSquadEnemy::Init(a_iArgument);
    m_uEnemyFlags = 0;
    m_u16RaisedMask = 0;
    m_u16LoweredMask = 0;
    m_u8FormationFlags = FlagForceAnims;
    m_u8WantedAnim = 0;
    m_u8CurrentAnim = 2;
    m_u8ProgressFlags &= std::uint8_t(~(ProgressDamageApplied | ProgressHitEntered | ProgressOpenRequested |
                                        ProgressHeroNear));
}

// Puts the formation back into its unbroken look with full hit points, no remembered attackers and
// stopped timers. EnterFirstState comes last so that the first state starts from these values and
// not from those of the previous life.
void IKHkRomanTurtle::Restart()
{
    IKHkSquadEnemy::Restart();
    m_uEnemyFlags = FlagRestarted;
    m_u16RaisedMask = 0;
    m_u16LoweredMask = 0;
    m_u8FormationFlags = FlagForceAnims;
    // A formation put into play again breaks with its sounds again.
    m_u8ProgressFlags &= std::uint8_t(~(ProgressDamageApplied | ProgressHitEntered | ProgressOpenRequested |
                                        ProgressBreakSounds | ProgressHeroNear));
    m_u8PendingDamage = 0;
    m_apAttackers[0] = m_apAttackers[1] = nullptr;
    m_afAttackerTimers[0] = m_afAttackerTimers[1] = 0.0f;
    KMecaShowNode(m_pIntactNode, true);
    KMecaShowNode(m_pBrokenNode, false);
    EnableBodyVolumes();
    // Without a component the hit points keep the value they had.
    if (m_pCpnt)
        m_u8HitPoints = m_pCpnt->m_u8MaxHitPoints;
    m_u8WantedAnim = 0;
    m_u8CurrentAnim = 2;
    if (CAnimatedNode* pNode = TurtleAnimated(m_pIntactNode); pNode && m_pFormationAnims &&
                                                               m_pFormationAnims->GetCount() > 0)
        pNode->SetAnimation(m_pFormationAnims->GetPair(0), 0.0f);
    // BreakApart and Deactivate switch this volume off, so a new run has to switch it on again.
    KMecaSwitchVolume(m_pFormationCollision, true);
    m_fMarchTimer = 0.0f;
    SetHidden(false);
    m_fPatternTimer = 0.0f;
    m_fWarningTimer = 0.0f;
    EnterFirstState();
}

void IKHkRomanTurtle::ReadBackNode()
{
    IKHkSquadEnemy::ReadBackNode();
    if (const GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode))
        m_v3Position = {pMatrix->m_vPos.x, pMatrix->m_vPos.y, pMatrix->m_vPos.z};
    m_u16PatternIndex = 0;
}

void IKHkRomanTurtle::Deactivate()
{
    IKHkSquadEnemy::Deactivate();
    DisableBodyVolumes();
    DisableSoldierVolumes();
    KMecaSwitchVolume(m_pFormationCollision, false);
    // Sounds 3, 8, 9 and 10 are left out: BreakApart starts those, and they may ring on after the
    // formation is gone. SuspendSounds makes no such exception.
    for (std::uint32_t u : {0u, 1u, 2u, 4u, 5u, 6u, 7u})
        KMecaStopSound(m_pSounds, u);
    // The warning loop was just stopped. With the bit still set, RunShieldPattern would take it as
    // playing and not start it at the next warning.
    m_u8FormationFlags &= std::uint8_t(~RequestWarningPlaying);
    SetHidden(true);
}

void IKHkRomanTurtle::SuspendSounds()
{
    for (std::uint32_t i = 0; i < SoundCount; ++i)
        KMecaStopSound(m_pSounds, i);
    m_u8FormationFlags &= std::uint8_t(~RequestWarningPlaying);
}

int IKHkRomanTurtle::OnMessage(int a_iMessage, void* a_pParameter)
{
    IKHkSquadEnemy::OnMessage(a_iMessage, a_pParameter);
    // Only the low 16 bits name the message, so upper bits in the argument don't disturb the
    // comparison.
    const int iMessage = a_iMessage & 0xFFFF;
    if (iMessage == MessageFlagsQuery && a_pParameter)
        *static_cast<std::uint32_t*>(a_pParameter) = m_uEnemyFlags;
    else if (iMessage == MessageBreak)
    {
        if (KGetEnemyGameLayer().m_pfnEnemyBeaten)
            KGetEnemyGameLayer().m_pfnEnemyBeaten(m_iEnemyIndex);
        // Only marks the turtle. The next UpdateStep sees the flag through ChooseState and enters
        // state 1, where BreakApart does the work.
        m_uEnemyFlags |= FlagBroken;
    }
    return 0;
}

// Broken is tested before hit, so a turtle that is both goes to state 1 and stays there until the
// flag is cleared, as Init and Restart do.
std::uint8_t IKHkRomanTurtle::ChooseState()
{
    if (m_uEnemyFlags & FlagBroken)
        return 1;
    return (m_uEnemyFlags & FlagHit) ? 2 : 0;
}

void IKHkRomanTurtle::UpdateStep()
{
    m_fFrameTime = FrameDelta();
    m_v3PrevPosition = m_v3Position;
    m_bBlocked = 0;
    // The formation stands on the ground, not on its own body.
    const bool bCollision = TurtleVolumeOn(m_pFormationCollision);
    // Switched back on below only if it was on here, so a volume that BreakApart or Deactivate
    // switched off stays off.
    if (bCollision)
        KMecaSwitchVolume(m_pFormationCollision, false);
    SettlePosition();
    if (bCollision)
        KMecaSwitchVolume(m_pFormationCollision, true);
    // Breaking apart tells the squad, whose answer may destroy the turtle:
    // the step ends there.
    const oCLifeGuard oAlive(m_oAnchor);
    const std::uint8_t u8Wanted = ChooseState();
    // FlagReenter forces a state change even into the state already running. It is cleared below,
    // after the change, so that one request gives one re-entry.
    if ((m_uEnemyFlags & FlagReenter) || u8Wanted != m_oStates.m_uCurrent)
        ChangeState(u8Wanted);
    if (!oAlive.IsAlive())
        return;
    m_uEnemyFlags &= ~FlagReenter;
    if (m_oStates.m_uCurrent != CKStateTable::NoState)
    {
        // The handler's answer is the state to be in next. A different number is entered within
        // this same step, so a turtle whose hit points are found at 0 in state 2 breaks apart
        // without waiting for another step.
        const int iNext =
            m_oStates.Call(m_oStates.m_uCurrent, CKStateTable::PhaseUpdate, m_oStates.m_uCurrent);
        if (!oAlive.IsAlive())
            return;
        if (iNext != m_oStates.m_uCurrent)
            ChangeState(std::uint8_t(iNext));
        if (!oAlive.IsAlive())
            return;
    }
    SyncNode();
    // The order matters: the pattern fills the masks, the poses are read from the masks, and the
    // animations compare the new poses with the shown ones. A broken turtle skips all of this but
    // still plays the sounds already requested.
    if (!(m_uEnemyFlags & FlagBroken))
    {
        RunShieldPattern();
        CheckApproach();
        DriveFormationAnimation();
        UpdateSoldierPoses();
        UpdateSoldierAnims();
    }
    PlayRequestedSounds();
    // The timers only grow here and return to 0 on contact, so each one tells how long ago its
    // attacker last touched the turtle.
    for (float& f : m_afAttackerTimers)
        f += m_fFrameTime;
}

// Turns the component's move mode and the actual speed into an animation index plus two requests,
// a march step and reversed playback. A mode the switch doesn't know keeps the previous index.
void IKHkRomanTurtle::ChooseMarchAnimation()
{
    const std::uint32_t uMode = m_pCpnt ? m_pCpnt->m_oMove.m_u32Mode : CSEnemyMove::ModeIdle;
    const KV3d v = GetVelocity();
    // Below a speed of 1 the turtle counts as standing: any mode but idle then shows animation 1,
    // with no march step.
    const bool bMoving = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) >= 1.0f;
    bool bMarch = false;
    bool bBackwards = false;
    if (uMode == CSEnemyMove::ModeIdle)
        m_u8WantedAnim = 0;
    else if (!bMoving)
        m_u8WantedAnim = 1;
    else
        switch (uMode)
        {
        case CSEnemyMove::ModeForward:
            m_u8WantedAnim = 2;
            bMarch = true;
            break;
        case CSEnemyMove::ModeBackward:
            m_u8WantedAnim = 2;
            bMarch = bBackwards = true;
            break;
        case CSEnemyMove::ModeStraight:
            m_u8WantedAnim = 4;
            bMarch = true;
            break;
        case CSEnemyMove::ModeFacing:
            m_u8WantedAnim = 1;
            bMarch = true;
            break;
        case CSEnemyMove::ModeSideA:
            m_u8WantedAnim = 3;
            bMarch = bBackwards = true;
            break;
        case CSEnemyMove::ModeSideB:
            m_u8WantedAnim = 3;
            bMarch = true;
            break;
        default:
            break;
        }
    if (bMarch)
        m_u8FormationFlags |= RequestMarchStep;
    // Holds for one step only: DriveFormationAnimation clears it after use, so a backward or side
    // move has to ask again in each update.
    if (bBackwards)
        m_uEnemyFlags |= FlagReverse;
}

int IKHkRomanTurtle::OnState0(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    if (a_iPhase != CKStateTable::PhaseUpdate)
    {
        // Clearing this on entering and leaving matters to OnState2, which takes the damage on
        // entry only while the bit is clear.
        m_u8ProgressFlags &= std::uint8_t(~ProgressDamageApplied);
        return 0;
    }
    // The collision object's re-entry mark is not kept: the first update
    // only notes that it ran.
    m_u8ProgressFlags |= ProgressDamageApplied;
    // The squad word carries more than the order: its low three bits go to RunShieldPattern, and
    // the two above them are passed on here.
    SteerToward(m_oSquadSlot.m_v3Place, m_oSquadSlot.m_v3Face, int((m_uSquadWord >> 3) & 3u));
    ChooseMarchAnimation();
    return 0;
}

void IKHkRomanTurtle::TakeHitDamage()
{
    // Stops at 0 instead of wrapping around. With 1 hit point and 3 damage a plain 8-bit
    // subtraction would give 254, a nearly unbeatable turtle.
    m_u8HitPoints = m_u8PendingDamage >= m_u8HitPoints ? 0 : std::uint8_t(m_u8HitPoints - m_u8PendingDamage);
}

void IKHkRomanTurtle::FireHitEffect()
{
    auto* pFx = dynamic_cast<CParticlesNodeFx*>(m_apFx[0]);
    if (!pFx)
        return;
    const KV3d vAt = KMecaNodePosition(m_pNode);
    for (const KV3d& v : m_av3HitFxPoints)
        KMecaBurstAt(pFx, {vAt.x + v.x, vAt.y + v.y, vAt.z + v.z});
}

void IKHkRomanTurtle::CheckDamagedLook()
{
    const CKRomanTurtleCpnt* pCpnt = GetTurtleCpnt();
    // Whole-number division: with a maximum of 5 the limit is 2, so the look changes at 2 hit
    // points and not at 3. From then on GetShownNode answers the broken node, and the formation
    // animation moves over to it.
    if (pCpnt && m_u8HitPoints <= pCpnt->m_u8MaxHitPoints / 2)
    {
        KMecaShowNode(m_pIntactNode, false);
        KMecaShowNode(m_pBrokenNode, true);
    }
}

// Answers 2 to stay in the state and 1 to break apart. It doesn't end the hit itself:
// DriveFormationAnimation drops FlagHit when the animation has run out, and ChooseState then leads
// back to state 0.
int IKHkRomanTurtle::OnState2(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        m_u8ProgressFlags |= ProgressHitEntered;
        if (!(m_u8ProgressFlags & ProgressDamageApplied))
        {
            TakeHitDamage();
            m_u8WantedAnim = AnimationHit;
            m_u8FormationFlags |= RequestHitSound;
            FireHitEffect();
            CheckDamagedLook();
            m_u8ProgressFlags |= ProgressDamageApplied;
        }
        return 2;
    }
    if (a_iPhase == CKStateTable::PhaseLeave)
    {
        m_uEnemyFlags &= ~FlagHit;
        return 2;
    }
    // The entry mark is handed over once: the first update after entering keeps
    // ProgressDamageApplied set, and the second one finds no entry mark and clears it.
    m_u8ProgressFlags = std::uint8_t((m_u8ProgressFlags & ~ProgressDamageApplied) |
                                     ((m_u8ProgressFlags & ProgressHitEntered) ? ProgressDamageApplied : 0));
    m_u8ProgressFlags &= std::uint8_t(~ProgressHitEntered);
    // Tested before a second hit is taken below. A second hit that empties the hit points
    // therefore breaks the turtle at the next update, not in this one.
    if (m_u8HitPoints == 0)
    {
        if (KGetEnemyGameLayer().m_pfnEnemyBeaten)
            KGetEnemyGameLayer().m_pfnEnemyBeaten(m_iEnemyIndex);
        m_uEnemyFlags |= FlagBroken;
        return 1;
    }
    // Another hit landed while this one was still running. It costs hit points again and repeats
    // sound and effects, but the state isn't entered anew.
    if (m_uEnemyFlags & FlagHitAgain)
    {
        TakeHitDamage();
        m_u8FormationFlags |= RequestHitSound;
        FireHitEffect();
        CheckDamagedLook();
    }
    if (const CKRomanTurtleCpnt* pCpnt = GetTurtleCpnt(); pCpnt && pCpnt->MovesWhileHit())
        SteerToward(m_oSquadSlot.m_v3Place, m_oSquadSlot.m_v3Face, 1);
    return 2;
}

void IKHkRomanTurtle::ReleaseBonuses()
{
    const CKRomanTurtleCpnt* pCpnt = GetTurtleCpnt();
    if (!pCpnt)
        return;
    // The component holds two counts, m_u8TurtleE for a break during the player's power-up and
    // m_u8TurtleD otherwise.
    const int iCount = TurtlePowerUp() ? pCpnt->m_u8TurtleE : pCpnt->m_u8TurtleD;
    const float fSpread = pCpnt->GetBonusSpread();
    const float fLift = pCpnt->GetBonusLift();
    for (int i = 0; i < iCount; ++i)
    {
        const float r1 = float(oRand()) / 32767.0f;
        const float r2 = float(oRand()) / 32767.0f;
        const float r3 = float(oRand()) / 32767.0f;
        IKHook* pBonus = KMecaSpawnBonus(1, {m_v3Position.x, m_v3Position.y + 1.0f, m_v3Position.z});
        // The first bonus that can't be had ends the loop; the remaining ones aren't tried.
        if (!pBonus)
            break;
        // Sideways a draw of 0 gives the full spread to one side and 32767 the full spread to the
        // other. Upwards the speed lies between the lift and the lift plus 5.
        KMecaThrowBonus(pBonus, {(1.0f - 2.0f * r3) * fSpread, r2 * 5.0f + fLift, (1.0f - 2.0f * r1) * fSpread});
    }
}

void IKHkRomanTurtle::LaunchDebris()
{
    const KV3d vNode = KMecaNodePosition(m_pNode);
    const KV3d vFrom = {vNode.x, vNode.y + 0.5f, vNode.z};
    const struct
    {
        IKBaseClass* m_pKind;
        int m_iCount;
        float m_fRise;
    } aKinds[2] = {{m_apDebris[0], 3, 2.0f}, {m_apDebris[1], 6, 1.5f}};
    // Each kind is spread evenly round the vertical axis: 3 pieces fly 120 degrees apart, 6 pieces
    // 60. An empty slot, or an object that is no projectile type, is passed over.
    for (const auto& r : aKinds)
    {
        auto* pKind = dynamic_cast<IKProjectileType*>(r.m_pKind);
        if (!pKind)
            continue;
        for (int i = 0; i < r.m_iCount; ++i)
        {
            const float fAngle = 6.28318531f * float(i) / float(r.m_iCount);
            KV3d vDirection = {std::sin(fAngle), r.m_fRise, std::cos(fAngle)};
            // The rise is set against a sideways length of 1 and then normalized, so it fixes the
            // angle and DebrisSpeed the speed. A rise of 2 becomes about 0.89 up and 0.45
            // sideways, steeper than a rise of 1.5.
            V3dNormalize(vDirection);
            pKind->Launch(vFrom, vDirection, DebrisSpeed, this);
        }
    }
}

// Ends the formation in one go and answers false when the turtle may no longer exist, in which
// case the caller must not touch a member again. The squad is told late, after volumes and nodes
// are dealt with, because code after that message can't count on the turtle.
bool IKHkRomanTurtle::BreakApart()
{
    KMecaSwitchVolume(m_pFormationCollision, false);
    if (m_pCpnt)
    {
        if (m_pCpnt->m_u8DefeatShake)
        {
            if (auto* pCamera = KFindInPages<CKSrvCamera>(&CKYellowPages::GetCameraService))
                pCamera->RequestShake(m_pCpnt->m_fShakeAmplitude, m_pCpnt->m_fShakeValue2, m_pCpnt->m_u8ShakeMode,
                                      m_pCpnt->m_fShakeDuration, m_pCpnt->m_fShakeValue5);
        }
        KEnemyGameLayer& rLayer = KGetEnemyGameLayer();
        // The reward is added to each of the layer's totals, and only while scoring is active.
        if (rLayer.m_u8ScoreActive)
            for (std::int32_t& i : rLayer.m_ai32ScoreTotal)
                i += m_pCpnt->m_u8Reward;
    }
    ReleaseBonuses();
    if (!(m_u8ProgressFlags & ProgressBreakSounds))
        for (std::uint32_t u : {3u, 8u, 9u, 10u})
            KMecaPlaySound(m_pSounds, u, nullptr, 1.0f);
    // Remembered so that breaking a second time stays silent until Restart clears the mark.
    m_u8ProgressFlags |= ProgressBreakSounds;
    DisableBodyVolumes();
    DisableSoldierVolumes();
    const KV3d vAt = KMecaNodePosition(m_pNode);
    const auto Point = [&](int i)
    {
        const KV3d& v = m_av3BreakFxPoints[i];
        return KV3d{vAt.x + v.x, vAt.y + v.y, vAt.z + v.z};
    };
    // The first break point goes to effect 2 alone; the other four share effect 1. Effect 0 is the
    // one for hits.
    if (auto* pCentre = dynamic_cast<CParticlesNodeFx*>(m_apFx[2]))
        KMecaBurstAt(pCentre, Point(0));
    if (auto* pBreak = dynamic_cast<CParticlesNodeFx*>(m_apFx[1]))
        for (int i = 1; i < 5; ++i)
            KMecaBurstAt(pBreak, Point(i));
    KMecaShowNode(GetShownNode(), false);
    // Only the kind's own slots: a component may name more soldiers.
    if (CAnimatedNode* const* ppClones = GetSoldierNodes())
        for (int i = 0, n = GetSoldierLimit(); i < n; ++i)
            KMecaShowNode(ppClones[i], false);
    // The squad's answer may destroy the turtle: no debris then.
    if (!TellOther(m_pGroup, MessageMemberBeaten, nullptr))
        return false;
    LaunchDebris();
    return true;
}

int IKHkRomanTurtle::OnState1(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        if (!BreakApart())
            return 1;
    }
    else if (a_iPhase == CKStateTable::PhaseUpdate)
        m_u32Flags |= 1u;
    return 1;
}

// Carries out the squad's order for the shields. Orders 0 and 1 clear both masks, order 3 raises
// the whole formation, orders 2 and 4 leave the masks as they are, and order 5 runs the
// component's patterns in a cycle. The remaining values change nothing.
void IKHkRomanTurtle::RunShieldPattern()
{
    const CKRomanTurtleCpnt* pCpnt = GetTurtleCpnt();
    const int iLimit = GetSoldierLimit();
    // One bit per usable soldier: a limit of 9 gives 511, bits 0 to 8. A limit of 0 gives an empty
    // mask, and the orders then move nobody.
    const std::uint16_t uAll = std::uint16_t((1u << iLimit) - 1u);
    const std::uint32_t uOrder = m_uSquadWord & 7u;
    const auto ClearOrderBits = [&] { m_u8FormationFlags &= std::uint8_t(~(RequestClosedOrder | RequestImmediate)); };
    switch (uOrder)
    {
    case 0:
    case 1:
        ClearOrderBits();
        m_u16RaisedMask &= std::uint16_t(~uAll);
        m_u16LoweredMask &= std::uint16_t(~uAll);
        if (uOrder == 1)
            m_u8FormationFlags |= RequestClosedOrder;
        return;
    case 2:
    case 4:
        ClearOrderBits();
        return;
    case 3:
        ClearOrderBits();
        m_u16RaisedMask |= uAll;
        m_u16LoweredMask &= std::uint16_t(~uAll);
        return;
    case 5:
        break;
    default:
        return;
    }
    m_u8FormationFlags &= std::uint8_t(~RequestClosedOrder);
    const bool bImmediate = pCpnt && pCpnt->HasImmediatePatterns();
    m_u8FormationFlags = std::uint8_t(bImmediate ? m_u8FormationFlags | RequestImmediate
                                                 : m_u8FormationFlags & ~RequestImmediate);
    const std::uint32_t uCount = pCpnt ? pCpnt->m_u32PatternCount : 0u;
    // The pattern and its warning count down side by side, so the warning is part of the pattern's
    // time. With a duration of 3 and a warning of 1, the old raised mask stays for the first 1 and
    // the new one holds for about 2.
    if (m_fPatternTimer > 0.0f)
    {
        m_fPatternTimer -= m_fFrameTime;
        if (m_fWarningTimer > 0.0f)
        {
            m_fWarningTimer -= m_fFrameTime;
            if (!(m_u8FormationFlags & RequestWarningPlaying) && !bImmediate)
            {
                KMecaPlayLoop(m_pSounds, SoundWarning, nullptr, nullptr, 1.0f);
                m_u8FormationFlags |= RequestWarningPlaying;
            }
            return;
        }
        // Requested once per pattern, when its warning is over; the mark is cleared when the next
        // pattern is chosen. Immediate patterns stay silent, with neither this sound nor the
        // warning loop.
        if (!(m_u8ProgressFlags & ProgressOpenRequested) && !bImmediate)
        {
            m_u8FormationFlags |= RequestOpenSound;
            m_u8ProgressFlags |= ProgressOpenRequested;
        }
        if (m_u16PatternIndex >= uCount)
            m_u16PatternIndex = 0;
        const std::uint16_t uMask = pCpnt ? pCpnt->GetPattern(m_u16PatternIndex).m_u16Mask : 0;
        // Replaces the usable soldiers' bits and keeps those outside uAll. Clearing the lowered
        // mask next ends the warning pose, which would otherwise win over the raised one.
        m_u16RaisedMask = std::uint16_t((m_u16RaisedMask & ~uAll) | (uMask & uAll));
        m_u16LoweredMask = 0;
        if (m_u8FormationFlags & RequestWarningPlaying)
        {
            KMecaStopSound(m_pSounds, SoundWarning);
            m_u8FormationFlags &= std::uint8_t(~RequestWarningPlaying);
        }
        return;
    }
    ++m_u16PatternIndex;
    // With 3 patterns the index goes from 2 to 3 and back to 0. A count of 0 keeps it at 0.
    if (m_u16PatternIndex >= uCount)
        m_u16PatternIndex = 0;
    const CSTurtlePattern oStep = pCpnt ? pCpnt->GetPattern(m_u16PatternIndex) : CSTurtlePattern{};
    m_fPatternTimer = oStep.GetDuration();
    m_u8ProgressFlags &= std::uint8_t(~ProgressOpenRequested);
    // The soldiers who aren't raised yet but will be. With 011 raised and 110 coming, this is 100:
    // the third soldier is warned about, the second simply stays up, and the first stays up until
    // the warning ends.
    const std::uint16_t uWarned = std::uint16_t(~m_u16RaisedMask & oStep.m_u16Mask & uAll);
    m_u16LoweredMask |= uWarned;
    // A warning still running from the previous pattern keeps its remaining time. Without newly
    // raised soldiers no warning is started.
    if (uWarned && !(m_fWarningTimer > 0.0f))
        m_fWarningTimer = pCpnt ? pCpnt->GetWarningTime() : 0.0f;
}

void IKHkRomanTurtle::CheckApproach()
{
    const CKRomanTurtleCpnt* pCpnt = GetTurtleCpnt();
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    if (!pCpnt || !pHeroes)
        return;
    const KV3d vAt = KMecaNodePosition(m_pNode);
    const KV3d& rLeader = pHeroes->GetLeaderPosition();
    const KV3d d = {rLeader.x - vAt.x, rLeader.y - vAt.y, rLeader.z - vAt.z};
    // The distance includes height, and a leader exactly at the range counts as inside.
    const bool bInside = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) <= pCpnt->GetApproachRange();
    // ProgressHeroNear turns the distance into crossings: one event on coming in, one on going
    // out, none while the leader stays on the same side. There is no margin, so a leader hovering
    // at the edge sets both events in turn.
    if (bInside && !(m_u8ProgressFlags & ProgressHeroNear))
    {
        KSetEventFlag(m_u16ApproachEvent);
        m_u8ProgressFlags |= ProgressHeroNear;
    }
    else if (!bInside && (m_u8ProgressFlags & ProgressHeroNear))
    {
        KSetEventFlag(m_u16LeaveEvent);
        m_u8ProgressFlags &= std::uint8_t(~ProgressHeroNear);
    }
}

// Advances the shown node's animation, changes it when another is wanted, ends a hit and thins the
// march request down to the frames where a step should sound. It has to run before
// PlayRequestedSounds, which acts on what is left.
void IKHkRomanTurtle::DriveFormationAnimation()
{
    CAnimatedNode* pNode = TurtleAnimated(GetShownNode());
    const KV3d v = GetVelocity();
    const float fSpeed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    float fReference = 1.0f;
    float f = m_fFrameTime;
    if (m_u8CurrentAnim == 2 || m_u8CurrentAnim == 3)
        fReference = 2.5f;
    else if (m_u8CurrentAnim == 4)
        fReference = 5.0f;
    // Walking animations follow the ground speed so that the feet keep up. Animation 2 at speed 5
    // runs with 5 / 2.5, twice the frame time; the ones with reference 1 run in plain time.
    if (fReference != 1.0f)
        f = m_fFrameTime * fSpeed / fReference;
    const auto Pair = [&](std::uint8_t a_u8Index, CSAnimationPair& a_rPair)
    {
        if (!m_pFormationAnims || a_u8Index >= m_pFormationAnims->GetCount())
            return false;
        a_rPair = m_pFormationAnims->GetPair(a_u8Index);
        return true;
    };
    CSAnimationPair oPair;
    if (m_u8WantedAnim != m_u8CurrentAnim)
    {
        const bool bEntry = Pair(m_u8WantedAnim, oPair);
        if (pNode && bEntry)
        {
            const float fOld = TurtleDuration(pNode);
            const GfxAnimation* pNew = CAnimationDictionary::ChoosePairAnimation(oPair);
            float fStart = 0.0f;
            // Carries the relative position over: 0.5 into an animation of 2 becomes 1.0 in one of
            // 4, and the march doesn't jump. A hit starts at 0 to be seen from its beginning.
            if (fOld != 0.0f && pNew && !(m_uEnemyFlags & FlagHit))
                fStart = (pNode->m_fAnimationTime + f) / fOld * pNew->m_fDuration;
            pNode->SetAnimationBlended(oPair, 1, fStart, AnimationBlendTime);
        }
        // Taken over even when the list has no such entry or there is no node, so a missing
        // animation isn't looked up again in every step.
        m_u8CurrentAnim = m_u8WantedAnim;
    }
    else if (m_uEnemyFlags & FlagHitAgain)
    {
        // A second hit during the hit animation plays it from the start, which also prolongs the
        // hit state.
        if (pNode && Pair(m_u8WantedAnim, oPair))
            pNode->SetAnimation(oPair, 0.0f);
    }
    else
    {
        const float fDuration = TurtleDuration(pNode);
        const float fTime = pNode ? CAnimatedNode::WrapTime(pNode->m_fAnimationTime, pNode->m_pCurrent) : 0.0f;
        // A hit without an animation to play out ends at once.
        if ((m_uEnemyFlags & FlagHit) && (!(fDuration > 0.0f) || fDuration <= fTime + f))
        {
            m_uEnemyFlags &= ~(FlagHit | FlagHitAgain | FlagReverse);
            return;
        }
        if (pNode)
            pNode->m_fAnimationTime += (m_uEnemyFlags & FlagReverse) ? -f : f;
        // ChooseMarchAnimation asks in every marching step; here the request survives only when a
        // mark is crossed. The branch for a changed animation doesn't come here, so a step sounds
        // in the very frame of the change.
        if (m_u8FormationFlags & RequestMarchStep)
        {
            m_u8FormationFlags &= std::uint8_t(~RequestMarchStep);
            bool bStep = false;
            if (fDuration > 0.0f)
            {
                // Above the reference speed the whole-cycle step is timed by the clock and comes
                // once per fDuration, however fast the cycle is played. The quarter marks still
                // follow the scaled time: at a duration of 2 they lie at 0.5, 1.0 and 1.5.
                if (fSpeed > fReference && m_u8CurrentAnim != 1)
                {
                    m_fMarchTimer += m_fFrameTime;
                    if (m_fMarchTimer >= fDuration)
                    {
                        bStep = true;
                        m_fMarchTimer = 0.0f;
                    }
                }
                else
                    bStep = TurtleCrosses(fTime, f, fDuration, 0.0f);
                for (float fQuarter : {0.25f, 0.5f, 0.75f})
                    bStep = bStep || TurtleCrosses(fTime, f, fDuration, fQuarter * fDuration);
            }
            if (bStep)
                m_u8FormationFlags |= RequestMarchStep;
        }
    }
    m_uEnemyFlags &= ~(FlagHitAgain | FlagReverse);
}

void IKHkRomanTurtle::PlayRequestedSounds()
{
    // An opening sound that is still playing is left to finish, while a hit sound is started for
    // every request.
    if (m_u8FormationFlags & RequestOpenSound)
        if (!KMecaSoundPlaying(m_pSounds, SoundOpen))
            KMecaPlaySound(m_pSounds, SoundOpen, nullptr, 1.0f);
    if (m_u8FormationFlags & RequestHitSound)
        KMecaPlaySound(m_pSounds, SoundHit, nullptr, 1.0f);
    if (m_u8FormationFlags & RequestMarchStep)
    {
        // The march steps take turns: the one after the first still playing.
        std::uint32_t uNext = SoundMarch;
        if (KMecaSoundPlaying(m_pSounds, 0))
            uNext = 5;
        else if (KMecaSoundPlaying(m_pSounds, 5))
            uNext = 6;
        else if (KMecaSoundPlaying(m_pSounds, 6))
            uNext = 7;
        KMecaPlaySound(m_pSounds, uNext, nullptr, 1.0f);
    }
    // The requests are dropped whether or not a sound was started, so a skipped one isn't made up
    // for later.
    m_u8FormationFlags &= std::uint8_t(~(RequestMarchStep | RequestOpenSound | RequestHitSound));
}

void IKHkRomanTurtle::SetHidden(bool a_bHidden)
{
    KMecaShowNode(m_pIntactNode, !a_bHidden);
    // The broken node is hidden in both cases: showing the formation again brings back the intact
    // look, not the damaged one.
    KMecaShowNode(m_pBrokenNode, false);
}

// Answers true only for an attacker that isn't remembered. A contact lasting many frames therefore
// counts once, since each repeat sets the timer back to 0; the attacker counts again after staying
// away longer than AttackerMemory.
bool IKHkRomanTurtle::RememberAttacker(const IKBaseClass* a_pAttacker)
{
    for (int i = 0; i < 2; ++i)
        if (m_apAttackers[i] && m_afAttackerTimers[i] > AttackerMemory)
            m_apAttackers[i] = nullptr;
    for (int i = 0; i < 2; ++i)
        if (m_apAttackers[i] == a_pAttacker)
        {
            m_afAttackerTimers[i] = 0.0f;
            return false;
        }
    // An empty slot first, else the older one (the second on a tie).
    const int iSlot = !m_apAttackers[0]                               ? 0
                      : !m_apAttackers[1]                             ? 1
                      : m_afAttackerTimers[0] > m_afAttackerTimers[1] ? 0
                                                                      : 1;
    m_apAttackers[iSlot] = a_pAttacker;
    m_afAttackerTimers[iSlot] = 0.0f;
    return true;
}

void IKHkRomanTurtle::RegisterHit(std::uint8_t a_u8Damage)
{
    // Still in the hit state (its animation ended this frame, the state
    // machine leaves it at the next step): the hit counts as a second one,
    // or the state would carry on without taking its damage.
    if ((m_uEnemyFlags & FlagHit) || GetState() == 2)
        m_uEnemyFlags |= FlagHitAgain;
    m_uEnemyFlags |= FlagHit;
    // The latest damage replaces the pending one instead of adding to it. Of two hits before the
    // next step, both are taken, each with the second one's value.
    m_u8PendingDamage = a_u8Damage;
}

bool IKHkRomanTurtle::OnAttackContacts(const CSPairContactLink* a_pContacts)
{
    const CKRomanTurtleCpnt* pCpnt = GetTurtleCpnt();
    return KWalkContacts(a_pContacts, m_oAnchor,
                         [this, pCpnt](const CSPairContactLink& r)
                         {
                             const IKBoundingVolume* pOurs = nullptr;
                             const IKBoundingVolume* pOther = nullptr;
                             if (!KPairSides(r.m_pPair, this, pOurs, pOther))
                                 return true;
                             // Walls, soldiers and the outer sphere share this owner, so the kind
                             // has to be tested too. True only means that the walk goes on to the
                             // next contact.
                             if (pOurs->m_pOwner != this || pOurs->m_uKindCode != VolumeKindHit)
                                 return true;
                             // The component's value needs both a running power-up and a
                             // component; otherwise the hit does 1.
                             const std::uint8_t u8Damage = TurtlePowerUp() && pCpnt ? pCpnt->m_u8TurtleC : 1;
                             for (int i = 0; i < 2; ++i)
                                 if (m_apAttackers[i] && m_afAttackerTimers[i] > AttackerMemory)
                                     m_apAttackers[i] = nullptr;
                             // A whirling hero's hit always counts.
                             auto* pTrio = dynamic_cast<CKGrpTrio*>(KMecaHeroesGroup());
                             // This path skips the attacker memory and the message to the striker,
                             // so every such contact is registered.
                             if (pTrio && pTrio->IsLeaderMotion9or10())
                             {
                                 RegisterHit(u8Damage);
                                 return true;
                             }
                             if (!RememberAttacker(pOther))
                                 return true;
                             // The striker is told before the hit is registered, and false ends
                             // the walk with this hit uncounted.
                             if (!TellOther(pOther->m_pOwner, MessageStruckTurtle, this))
                                 return false;
                             RegisterHit(u8Damage);
                             return true;
                         });
}

void IKHkRomanTurtle::OnProjectileContacts(const CSProjectileContactLink* a_pContacts)
{
    const CKRomanTurtleCpnt* pCpnt = GetTurtleCpnt();
    std::uint32_t uCount = 0;
    // The count bounds the walk, so even a list linked in a circle comes to an end.
    for (const CSProjectileContactLink* p = a_pContacts; p && uCount < KMaxFrameworkList; p = p->m_pNext, ++uCount)
    {
        IKBoundingVolume* pProjectile = nullptr;
        IKBoundingVolume* pStruck = nullptr;
        if (!KMecaReportVolumes(*p, pProjectile, pStruck) || !pProjectile || !pStruck)
            continue;
        if (pStruck->m_pOwner != this || pStruck->m_uKindCode != VolumeKindHit)
            continue;
        // Only the special attacks' projectiles count.
        if (pProjectile->m_uKindCode != 7 && pProjectile->m_uKindCode != 8 &&
            !(pProjectile->m_uVolumeFlags & 0x10))
            continue;
        // What is remembered is the struck box and not the projectile. Two projectiles on the same
        // box in quick succession count as one hit.
        if (RememberAttacker(pStruck))
            RegisterHit(pCpnt ? pCpnt->m_u8TurtleB : 1);
    }
}

// The lowered bit is tested first, so a soldier with both bits set is in state 2. An index outside
// the formation answers 0.
std::uint8_t IKHkRomanTurtle::SoldierState(int a_iSoldier) const
{
    if (a_iSoldier < 0 || a_iSoldier >= MaxSoldiers)
        return 0;
    if (m_u16LoweredMask & (1u << a_iSoldier))
        return 2;
    return (m_u16RaisedMask & (1u << a_iSoldier)) ? 1 : 0;
}

// The previous state belongs to the caller and is updated here. While it matches, the animation
// just runs on; FlagForceAnims starts the chosen one from 0 even without a change.
void IKHkRomanTurtle::AnimateSoldier(CAnimatedNode* a_pClone, const CAnimationDictionary* a_pList,
                                     std::uint8_t a_u8State, std::uint8_t& a_ru8Previous) const
{
    const bool bRefresh = (m_u8FormationFlags & FlagForceAnims) != 0;
    if (a_u8State == a_ru8Previous && !bRefresh)
    {
        if (a_pClone)
            a_pClone->m_fAnimationTime += m_fFrameTime;
        return;
    }
    if (a_pClone && a_pList && a_u8State < a_pList->GetCount())
    {
        const CSAnimationPair oPair = a_pList->GetPair(a_u8State);
        const GfxAnimation* pNew = CAnimationDictionary::ChoosePairAnimation(oPair);
        const float fOld = TurtleDuration(a_pClone);
        float fStart = 0.0f;
        if (fOld != 0.0f && pNew && !bRefresh)
            fStart = (a_pClone->m_fAnimationTime + m_fFrameTime) / fOld * pNew->m_fDuration;
        // The pose the clone leaves melts into the new one over the
        // component's morph time when it has a skeleton to blend.
        const CKRomanTurtleCpnt* pCpnt = GetTurtleCpnt();
        const float fMorph = pCpnt ? pCpnt->GetMorphTime() : 0.0f;
        if (a_pClone->m_pHierarchy && a_pClone->m_pCurrent && fMorph > 0.0f)
            a_pClone->SetAnimationBlended(oPair, 1, fStart, fMorph);
        else
            a_pClone->SetAnimation(oPair, fStart);
    }
    a_ru8Previous = a_u8State;
}

void IKHkRomanTurtle::RestartSoldier(CAnimatedNode* a_pClone, const CAnimationDictionary* a_pList)
{
    KMecaShowNode(a_pClone, true);
    if (a_pClone && a_pList && a_pList->GetCount() > 0)
        a_pClone->SetAnimation(a_pList->GetPair(0), 0.0f);
}

// Makes the leaf a child of the turtle's node so that it moves along. Nothing happens when that
// node is no branch, or when the leaf is the node itself, which can't be its own child.
void IKHkRomanTurtle::HangUnderNode(CSGLeaf* a_pLeaf, float a_fDegrees)
{
    auto* pBranch = dynamic_cast<CSGBranch*>(m_pNode);
    if (!pBranch || !a_pLeaf || a_pLeaf == m_pNode)
        return;
    // Taken from its old parent first, so that the leaf never hangs in two places.
    if (a_pLeaf->m_pParent)
        a_pLeaf->m_pParent->RemoveChild(a_pLeaf);
    pBranch->AddChild(a_pLeaf);
    if (a_fDegrees != 0.0f)
        RotateNodeKeepPosition(a_pLeaf, a_fDegrees, {0.0f, 1.0f, 0.0f});
}

void IKHkRomanTurtle::PlaceVolume(IKBoundingVolume* a_pVolume, std::uint8_t a_u8Kind, const KV3d& a_rPosition,
                                  const KV3d& a_rExtents)
{
    if (!a_pVolume)
        return;
    TurtleSize(a_pVolume, a_u8Kind, a_rExtents, this);
    // TurtleSize gives a radius only to shapes that are no boxes; here a box gets one as well.
    a_pVolume->m_fRadius = V3dLength(a_rExtents);
    TurtlePlace(a_pVolume, a_rPosition);
}

void IKHkRomanTurtle::PlaceSphere(IKBoundingVolume* a_pSphere, float a_fRadius)
{
    if (!a_pSphere)
        return;
    a_pSphere->m_pOwner = this;
    a_pSphere->m_uKindCode = VolumeKindSphere;
    a_pSphere->m_fRadius = a_fRadius;
    KMecaNodeChanged(a_pSphere);
}

// ------------------------------------------------------------ pyramidal

int CKHkPyramidalTurtle::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkRomanTurtle::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    // The kind's own record follows the base's and has its own size check.
    KRecordFields oFields(a_pFile);
    if (!oFields.Holds(int(RecordSize)))
        return 0;
    bool bRead = true;
    // The order in the record is three hit boxes, three wall boxes, nine soldier boxes and then
    // the sphere.
    for (IKBoundingVolume** pp : {m_apLayerHitBoxes, m_apLayerWallBoxes})
        for (int i = 0; i < LayerCount; ++i)
            bRead = bRead && oFields.KindRef(pp[i], IKBoundingVolume::ClassWord);
    for (IKBoundingVolume*& p : m_apSoldierBoxes)
        bRead = bRead && oFields.KindRef(p, IKBoundingVolume::ClassWord);
    bRead = bRead && oFields.KindRef(m_pOuterSphere, IKBoundingVolume::ClassWord);
    float afCentres[27] = {}, afHalves[27] = {};
    bRead = bRead && oFields.Values(afCentres, 4, 27) && oFields.Values(afHalves, 4, 27);
    for (int i = 0; i < SoldierCount; ++i)
    {
        // The record keeps x, y and z together per soldier, the class keeps one array per axis.
        // Soldier 2 takes floats 6, 7 and 8.
        m_afSoldierX[i] = afCentres[3 * i];
        m_afSoldierY[i] = afCentres[3 * i + 1];
        m_afSoldierZ[i] = afCentres[3 * i + 2];
        m_afSoldierHalfX[i] = afHalves[3 * i];
        m_afSoldierHalfY[i] = afHalves[3 * i + 1];
        m_afSoldierHalfZ[i] = afHalves[3 * i + 2];
    }
    for (CAnimatedNode*& p : m_apSoldierNodes)
        bRead = bRead && oFields.KindRef(p, CAnimatedNode::ClassWord);
    bRead = bRead && oFields.KindRef(m_pLowerAnimSet, CAnimationDictionary::ClassWord);
    return bRead ? 1 : 0;
}

void CKHkPyramidalTurtle::AttachNodes()
{
    static constexpr float afTurn[SoldierCount] = {0.0f, 0.0f,   180.0f, -90.0f, 90.0f,
                                                   0.0f, 180.0f, -90.0f, 90.0f};
    // The angles turn the soldiers about the vertical axis, so that those of one layer face
    // different ways. Soldier 0 isn't hung here.
    for (int i = 1; i < SoldierCount; ++i)
        HangUnderNode(m_apSoldierNodes[i], afTurn[i]);
}

void CKHkPyramidalTurtle::SetupVolumes()
{
    for (int i = 0; i < LayerCount; ++i)
    {
        // A layer without a hit box is left out as a whole, its wall box included.
        if (!m_apLayerHitBoxes[i])
            continue;
        for (IKBoundingVolume* p : {m_apLayerHitBoxes[i], m_apLayerWallBoxes[i]})
            if (p)
            {
                // Both boxes of a layer share size and place and differ only in kind, so one
                // blocks and the other receives hits at the same spot.
                TurtleSize(p, p == m_apLayerHitBoxes[i] ? VolumeKindHit : VolumeKindWall,
                           TurtleLayers[i].m_vHalf, this);
                TurtlePlace(p, TurtleLayers[i].m_vPosition);
            }
    }
    for (int i = 0; i < SoldierCount; ++i)
        if (IKBoundingVolume* p = m_apSoldierBoxes[i])
        {
            TurtleSize(p, VolumeKindSoldier, {m_afSoldierHalfX[i], m_afSoldierHalfY[i], m_afSoldierHalfZ[i]},
                       this);
            TurtlePlace(p, {m_afSoldierX[i], m_afSoldierY[i], m_afSoldierZ[i]});
        }
    if (m_pOuterSphere)
    {
        m_pOuterSphere->m_pOwner = this;
        m_pOuterSphere->m_uKindCode = VolumeKindSphere;
        m_pOuterSphere->m_fRadius = 5.5f;
        TurtlePlace(m_pOuterSphere, {0.0f, 1.0f, 0.0f});
    }
}

void CKHkPyramidalTurtle::AttachVolumes()
{
    for (IKBoundingVolume** pp : {m_apLayerHitBoxes, m_apLayerWallBoxes})
        for (int i = 0; i < LayerCount; ++i)
            HangUnderNode(pp[i]);
    for (IKBoundingVolume* p : m_apSoldierBoxes)
        HangUnderNode(p);
    HangUnderNode(m_pOuterSphere);
}

void CKHkPyramidalTurtle::EnableSoldierBox(int a_iSoldier)
{
    if (a_iSoldier >= 0 && a_iSoldier < SoldierCount)
        KMecaSwitchVolume(m_apSoldierBoxes[a_iSoldier], true);
}

void CKHkPyramidalTurtle::DisableSoldierBox(int a_iSoldier)
{
    if (a_iSoldier >= 0 && a_iSoldier < SoldierCount)
        KMecaSwitchVolume(m_apSoldierBoxes[a_iSoldier], false);
}

void CKHkPyramidalTurtle::EnableSoldierBoxes()
{
    for (int i = 0; i < SoldierCount; ++i)
        EnableSoldierBox(i);
}

void CKHkPyramidalTurtle::DisableSoldierVolumes()
{
    for (int i = 0; i < SoldierCount; ++i)
        DisableSoldierBox(i);
}

void CKHkPyramidalTurtle::EnableBodyVolumes()
{
    KMecaSwitchVolume(m_pOuterSphere, true);
    for (int i = 0; i < LayerCount; ++i)
    {
        KMecaSwitchVolume(m_apLayerHitBoxes[i], true);
        KMecaSwitchVolume(m_apLayerWallBoxes[i], true);
    }
}

void CKHkPyramidalTurtle::DisableBodyVolumes()
{
    KMecaSwitchVolume(m_pOuterSphere, false);
    for (int i = 0; i < LayerCount; ++i)
    {
        KMecaSwitchVolume(m_apLayerHitBoxes[i], false);
        KMecaSwitchVolume(m_apLayerWallBoxes[i], false);
    }
}

// Turns the masks into poses and keeps the boxes in step: only a soldier in pose 1 has its box
// switched on. The lowered bit wins, so a soldier in the warning pose has no active box yet.
void CKHkPyramidalTurtle::UpdateSoldierPoses()
{
    for (int i = 0; i < SoldierCount; ++i)
    {
        std::uint8_t uPose = 0;
        if (m_u16LoweredMask & (1u << i))
            uPose = 2;
        else if (m_u16RaisedMask & (1u << i))
        {
            uPose = 1;
            EnableSoldierBox(i);
        }
        m_au8SoldierPose[i] = uPose;
        if (uPose != 1)
            DisableSoldierBox(i);
    }
}

void CKHkPyramidalTurtle::UpdateSoldierAnims()
{
    const float fDt = m_fFrameTime;
    const bool bForce = (m_u8FormationFlags & FlagForceAnims) != 0;
    for (int i = 0; i < SoldierCount; ++i)
    {
        CAnimatedNode* pNode = m_apSoldierNodes[i];
        // Soldier 0 has a list of its own, soldiers 1 to 4 share the second and 5 to 8 use the
        // lower one. The pose is the index into the list, so each needs entries 0 to 2 to show
        // them all.
        CAnimationDictionary* pSet = i == 0 ? m_pSoldierAnimsA : i <= 4 ? m_pSoldierAnimsB : m_pLowerAnimSet;
        const std::uint8_t uPose = m_au8SoldierPose[i];
        if (uPose == m_au8ShownPose[i] && !bForce)
        {
            if (pNode)
                pNode->m_fAnimationTime += fDt;
            continue;
        }
        if (pNode && pSet && uPose < pSet->GetCount())
        {
            const CSAnimationPair oPair = pSet->GetPair(uPose);
            const GfxAnimation* pNew = CAnimationDictionary::ChoosePairAnimation(oPair);
            float fStart = 0.0f;
            // Keeps the relative position: 1 into an animation of 2 starts one of 3 at 1.5. A
            // forced pass starts at 0.
            if (pNode->m_pCurrent && pNode->m_pCurrent->m_fDuration != 0.0f && pNew && !bForce)
                fStart = (pNode->m_fAnimationTime + fDt) / pNode->m_pCurrent->m_fDuration * pNew->m_fDuration;
            pNode->SetAnimation(oPair, fStart);
        }
        // Recorded even when no animation could be set, so the next step treats the pose as shown.
        m_au8ShownPose[i] = uPose;
    }
    // Cleared only after the loop, so that one request reaches all nine soldiers.
    m_u8FormationFlags &= std::uint8_t(~FlagForceAnims);
}

void CKHkPyramidalTurtle::SetHidden(bool a_bHidden)
{
    IKHkRomanTurtle::SetHidden(a_bHidden);
    for (CAnimatedNode* p : m_apSoldierNodes)
        KMecaShowNode(p, !a_bHidden);
}

void CKHkPyramidalTurtle::Restart()
{
    IKHkRomanTurtle::Restart();
    for (int i = 0; i < SoldierCount; ++i)
    {
        // Whatever these two hold, the next UpdateSoldierAnims sets the animations anew, because
        // the base Restart has set FlagForceAnims.
        m_au8SoldierPose[i] = 0;
        m_au8ShownPose[i] = 1;
        CAnimatedNode* pNode = m_apSoldierNodes[i];
        KMecaShowNode(pNode, true);
        CAnimationDictionary* pSet = i == 0 ? m_pSoldierAnimsA : m_pSoldierAnimsB;
        if (pNode && pSet && pSet->GetCount() > 0)
            pNode->SetAnimation(pSet->GetPair(0), 0.0f);
    }
}

void CKHkPyramidalTurtle::ReadBackNode()
{
    IKHkRomanTurtle::ReadBackNode();
    m_u16PatternIndex = 0;
    for (int i = 0; i < SoldierCount; ++i)
    {
        m_au8SoldierPose[i] = 0;
        m_au8ShownPose[i] = 1;
    }
}

int CKHkPyramidalTurtle::OnMessage(int a_iMessage, void* a_pParameter)
{
    const int iMessage = a_iMessage & 0xFFFF;
    // The base handles the message first, so flag queries and the break order work for this kind
    // too.
    const int iAnswer = IKHkRomanTurtle::OnMessage(a_iMessage, a_pParameter);
    if (iMessage == MessageKindQuery)
    {
        if (a_pParameter)
        {
            struct SAnswer
            {
                std::uint8_t m_u8Class;
                std::uint32_t m_uKind;
                std::uint32_t m_uThird;
            };
            // Only the third field is written; the struct is there to find its offset, so its
            // layout has to match what the asker passes.
            static_cast<SAnswer*>(a_pParameter)->m_uThird = 0;
        }
        return iAnswer;
    }
    if (iMessage == CKSrvCollision::MessagePairContacts)
        (void)OnAttackContacts(static_cast<const CSPairContactLink*>(a_pParameter)); // nothing of it after
    else if (iMessage == CKSrvCollision::MessageProjectileContacts)
        OnProjectileContacts(static_cast<const CSProjectileContactLink*>(a_pParameter));
    else if (iMessage == MessageVolumes && a_pParameter)
        *static_cast<IKBoundingVolume**>(a_pParameter) = m_pOuterSphere;
    return 0;
}
