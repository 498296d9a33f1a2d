/*
 * Runs an enemy that holds its squad place, fights a hero who comes near by backing off, taunting
 * and charging, and travels by leaping out of sight and dropping onto a target. A jump mode and a
 * state work together: handlers and movement helpers set the mode, and ChooseState turns it into
 * the next state, while SettlePosition switches state at once when the ground fails. The usual
 * round is follow, assault, leap, hidden, drop, landed and assault again. Handlers write
 * m_u8AnimRequest but step through their sequences by m_u8AnimCurrent, so ApplyAnimRequest must
 * run between steps or the sequences stall.
 */
#include "Legacy/Gameplay/Enemies/CKHkJumpingRoman.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/Enemies/CKJumpingRomanCpnt.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"
#include "Legacy/Services/Shadow/CKSrvShadow.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <cmath>

namespace
{
// Nothing refers to this object by name: its construction during static initialisation is its
// whole use, so it must stay even though it looks idle.
const CKTClassRegistration<CKHkJumpingRoman> s_oJumpingRoman(2, 75);

constexpr float JumpingPi = 3.14159265f;
constexpr float JumpingTwoPi = 6.28318531f;

const CKSrvPathFinding* JumpingPaths()
{
    // Can be null; the two callers answer differently then: SameCellAsPlace says no and
    // WalkableHere says yes.
    return KFindInPages<const CKSrvPathFinding>(&CKYellowPages::GetPathFindingService);
}

// The animations that never blend in.
bool JumpingUnblended(std::uint8_t a_u)
{
    // ApplyAnimRequest tests the requested animation here. Animation 11 is also barred there as
    // the one being left, so it neither blends in nor out.
    return a_u == 6 || a_u == 11 || a_u == 27 || a_u == 41 || (a_u >= 43 && a_u <= 48) || a_u == 50;
}

float JumpingLength(const KV3d& a_r)
{
    return std::sqrt(a_r.x * a_r.x + a_r.y * a_r.y + a_r.z * a_r.z);
}
} // namespace

// ------------------------------------------------------------ record

int CKHkJumpingRoman::Load(IKFile* a_pFile, int a_iKind)
{
    // The base part comes first in the stream, so its read must succeed before this class's fields
    // are reached.
    if (!IKHkSquadSeizableEnemy::Load(a_pFile, a_iKind))
        return 0;
    // Set for every kind, before the early return, so a load that is not a level load clears it
    // too.
    m_oProbe.m_uAllGrounds = 0;
    if (a_iKind != KSaveLevel)
        return 1;
    {
        KRecordFields oFields(a_pFile);
        // The length is tested before the first field is read, so a record cut short fails here
        // with this class's references untouched.
        if (!oFields.Holds(int(RecordSize)))
            return 0;
    }
    // The order of these reads is the record's layout. The chain stops at the first failure, and
    // the dictionary, sound and volume references must also be of the class named.
    if (!KReadObjectRef(a_pFile, m_pJumpRefA) || !KReadObjectRef(a_pFile, m_pJumpRefB) ||
        !m_oCarryPoint.Read(a_pFile) || !m_oSecondPoint.Read(a_pFile) ||
        !KReadKindRef(a_pFile, m_pAnims, CAnimationDictionary::ClassWord) ||
        !KReadKindRef(a_pFile, m_pSounds, CKSoundDictionaryID::ClassWord) ||
        !KReadKindRef(a_pFile, m_pStrikeVolume, IKBoundingVolume::ClassWord) ||
        !KReadValue(a_pFile, m_fProbeUpRest) || !KReadValue(a_pFile, m_fProbeDownRest) ||
        !KReadValue(a_pFile, m_uJumpSpareC) || !KReadValue(a_pFile, m_u32JumpWord))
        return 0;
    // Both rests take ProbeRest whatever the record held; the two reads above still matter because
    // they move the stream on. OnDropState adds each frame's fall to these values and puts them
    // back on leaving.
    m_fProbeUpRest = ProbeRest;
    m_fProbeDownRest = ProbeRest;
    return 1;
}

int CKHkJumpingRoman::OnMessage(int a_iMessage, void* a_pParameter)
{
    // The base sees every message first, the carry point request included; its answer is then
    // replaced for that one message.
    const int iAnswer = IKHkSquadSeizableEnemy::OnMessage(a_iMessage, a_pParameter);
    // Only the low 16 bits are compared, so a message with anything in its upper half still
    // matches.
    if ((a_iMessage & 0xFFFF) == MessageCarryPoint)
    {
        // The parameter is where the answer is written, so a null one gives 2 and writes nothing.
        // Otherwise the caller receives a pointer into this object, valid no longer than the
        // object itself.
        if (!a_pParameter)
            return 2;
        *static_cast<CSAttachPoint**>(a_pParameter) = &m_oCarryPoint;
        return 0;
    }
    return iAnswer;
}

// ------------------------------------------------------------ life cycle

void CKHkJumpingRoman::Init(int a_iArgument)
{
    IKHkSquadSeizableEnemy::Init(a_iArgument);
    m_uJumpSpareA = 0;
    m_uJumpSpareB = 0;
    m_uJumpSpareC = 0;
    m_fAnimRate = 1.0f;
    m_v3JumpSpare = {};
}

void CKHkJumpingRoman::Restart()
{
    IKHkSquadSeizableEnemy::Restart();
    // Dropped with the mode reset below, so that a move order from before the restart cannot steer
    // ChooseState afterwards.
    m_uEnemyFlags &= ~(FlagMoveOrder | FlagMoveDone);
    SetJumpMode(ModeFollow);
}

void CKHkJumpingRoman::ReadBackNode()
{
    IKHkSquadSeizableEnemy::ReadBackNode();
    // Restarts the current animation from time 0 without a blend. m_u8AnimCurrent does not change,
    // so ApplyAnimRequest goes on as if nothing had happened.
    PlayAnim(m_u8AnimCurrent, false, 0.0f);
}

void CKHkJumpingRoman::Deactivate()
{
    IKHkSquadSeizableEnemy::Deactivate();
    KMecaShowNode(m_pNode, false);
}

void CKHkJumpingRoman::SetupStates()
{
    // The index is the state number. Slots 0, 5, 6 and 7 share one handler, which is why OnState0
    // reports GetState() and not a constant. Slots 8 to 12 must keep the order of the StateLeap to
    // StateAssault constants that ChooseState returns.
    const KStateEntry aEntries[13] = {StateEntry<IKHkEnemy, &IKHkEnemy::OnState0>(),
                                      StateEntry<IKHkEnemy, &IKHkEnemy::OnState1>(),
                                      StateEntry<IKHkEnemy, &IKHkEnemy::OnState2>(),
                                      StateEntry<IKHkSeizableEnemy, &IKHkSeizableEnemy::OnState3>(),
                                      StateEntry<IKHkSeizableEnemy, &IKHkSeizableEnemy::OnState4>(),
                                      StateEntry<IKHkEnemy, &IKHkEnemy::OnState0>(),
                                      StateEntry<IKHkEnemy, &IKHkEnemy::OnState0>(),
                                      StateEntry<IKHkEnemy, &IKHkEnemy::OnState0>(),
                                      StateEntry<CKHkJumpingRoman, &CKHkJumpingRoman::OnLeapState>(),
                                      StateEntry<CKHkJumpingRoman, &CKHkJumpingRoman::OnHiddenState>(),
                                      StateEntry<CKHkJumpingRoman, &CKHkJumpingRoman::OnDropState>(),
                                      StateEntry<CKHkJumpingRoman, &CKHkJumpingRoman::OnLandedState>(),
                                      StateEntry<CKHkJumpingRoman, &CKHkJumpingRoman::OnAssaultState>()};
    BuildStateTable(aEntries, 13);
    EnterFirstState();
}

std::uint8_t CKHkJumpingRoman::ChooseState()
{
    // The base choice has priority: states 1 to 4 and 6 are returned before the jump mode is
    // looked at, so a hit or a seizure interrupts a leap or an assault.
    const std::uint8_t r = IKHkSquadSeizableEnemy::ChooseState();
    if ((r >= 1 && r <= 4) || r == 6)
        return r;
    std::uint8_t uCandidate = r;
    if (r == 0 || r == 5 || r == 7)
    {
        const bool bAssaulted = (m_uEnemyFlags & FlagAssaulted) != 0;
        if (m_uEnemyFlags & FlagMoveOrder)
            uCandidate = bAssaulted ? 5 : 7;
        else
        {
            // Without a move order the done mark is stale; left set, it would make
            // ApplyAnimRequest force locomotion animations in every state but 2.
            m_uEnemyFlags &= ~FlagMoveDone;
            uCandidate = bAssaulted ? 5 : 0;
        }
    }
    // The mode outranks the candidate worked out above. In ModeFollow the answer is 0 even under a
    // move order; the candidate counts only for a mode with no case here.
    switch (GetJumpMode())
    {
    case ModeFollow:
        return 0;
    case ModeLeap:
        return StateLeap;
    case ModeHidden:
        return StateHidden;
    case ModeDrop:
        return StateDrop;
    case ModeLanded:
        return StateLanded;
    case ModeAssaultFar:
    case ModeAssaultNear:
        return StateAssault;
    default:
        return uCandidate;
    }
}

// ------------------------------------------------------------ terms

const CKJumpingRomanCpnt* CKHkJumpingRoman::GetJumpingCpnt() const
{
    // Null when there is no component or it is of another class, so callers test it or fall back
    // to 0 for the term they need.
    return dynamic_cast<const CKJumpingRomanCpnt*>(m_pCpnt);
}

KV3d CKHkJumpingRoman::HeroPosition() const
{
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    // Without a heroes group the answer is the world origin, which callers cannot tell from a real
    // position.
    return pHeroes ? pHeroes->GetLeaderPosition() : KV3d{};
}

bool CKHkJumpingRoman::InZone(const KV3d& a_r) const
{
    // The zone belongs to the squad, so a member with no group, or with a group of another kind,
    // counts every point as outside. Points on the box faces are inside.
    if (!m_pGroup || !m_pGroup->IsKindOf(CKGrpSquad::ClassWord))
        return false;
    const CSBox& b = static_cast<const CKGrpSquad*>(m_pGroup)->m_oZone;
    return b.m_v3Min.x <= a_r.x && a_r.x <= b.m_v3Max.x && b.m_v3Min.y <= a_r.y && a_r.y <= b.m_v3Max.y &&
           b.m_v3Min.z <= a_r.z && a_r.z <= b.m_v3Max.z;
}

bool CKHkJumpingRoman::SameCellAsPlace() const
{
    const CKSrvPathFinding* pPaths = JumpingPaths();
    if (!pPaths)
        return false;
    CSPFLocation oHere{m_v3Position, 0xFFFF};
    CSPFLocation oPlace{m_oSquadSlot.m_v3Place, 0xFFFF};
    // Both lookups must succeed before the cells are compared; a point off the grid therefore
    // never counts as being in the same cell.
    return pPaths->FindCell(oHere) && pPaths->FindCell(oPlace) && oHere.m_uNode == oPlace.m_uNode;
}

bool CKHkJumpingRoman::WalkableHere() const
{
    const CKSrvPathFinding* pPaths = JumpingPaths();
    if (!pPaths)
        return true;
    CSPFLocation oHere{m_v3Position, 0xFFFF};
    // The cell has to be found first, because the walkable test reads the location that FindCell
    // filled in.
    return pPaths->FindCell(oHere) && pPaths->IsOnWalkableCell(oHere, PathCellKind);
}

void CKHkJumpingRoman::ForceState(std::uint8_t a_u8State)
{
    ChangeState(a_u8State);
}

int CKHkJumpingRoman::Random()
{
    return int(oRand());
}

// ------------------------------------------------------------ walls

void CKHkJumpingRoman::SettlePosition()
{
    // Called after the position has moved. On or below the surface the height is taken from the
    // contact; far below or without ground the frame's move is undone and a leap begins; other
    // answers leave the position alone.
    const int iState = KProbeMecaGround(nullptr, m_oProbe, m_oGround, m_v3Position);
    if (iState == CSGroundContact::OnSurface || iState == CSGroundContact::Below)
    {
        m_v3Position.y = KMecaContactPoint(m_oGround).y;
        return;
    }
    if (iState != CSGroundContact::FarBelow && iState != CSGroundContact::NoGround)
        return;
    // A wall or a drop ahead: back to where the frame started, and away.
    m_v3Position = m_v3PrevPosition;
    SetVelocity({});
    SetJumpMode(ModeLeap);
    m_u8AnimRequest = AnimLeapStart;
    // Setting the mode alone would wait for the next ChooseState. Forcing the state here is what
    // callers detect by comparing GetState() before and after, and they must then stop, or they
    // would overwrite the leap's animation request.
    ForceState(StateLeap);
}

// ------------------------------------------------------------ states

int CKHkJumpingRoman::OnState0(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    // Kept for two uses: as the return value, since several states share this handler, and to
    // notice a state change made by SettlePosition.
    const std::uint8_t uState = GetState();
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        m_u8AnimRequest = AnimLocomotion;
        if (m_oShadow.m_uRegistered)
        {
            auto* pNode = dynamic_cast<CNode*>(m_pNode);
            if (CKSrvShadow* pShadows = CKSrvShadow::GetInstance(); pShadows && pNode && m_pShadow)
                pShadows->RemoveShadow(pNode, m_pShadow);
            m_oShadow.m_uRegistered = 0;
        }
        return uState;
    }
    if (a_iPhase == CKStateTable::PhaseLeave)
    {
        SwitchStrikeVolume(false);
        return uState;
    }
    // Steers to the squad place and facing, with the height taken out of the facing. The last
    // argument is bits 3 and 4 of the squad word, so a word of 24 passes 3.
    SteerToward(m_oSquadSlot.m_v3Place, {m_oSquadSlot.m_v3Face.x, 0.0f, m_oSquadSlot.m_v3Face.z},
                int((m_uSquadWord >> 3) & 3u));
    SettlePosition();
    if (GetState() != uState)
        return GetState();
    m_u8AnimRequest = LocomotionAnim();
    const KV3d vHero = HeroPosition();
    if (InZone(vHero))
    {
        const CKJumpingRomanCpnt* pCpnt = GetJumpingCpnt();
        const float r = pCpnt ? pCpnt->m_fEngageRange : 0.0f;
        const KV3d d = {vHero.x - m_v3Position.x, vHero.y - m_v3Position.y, vHero.z - m_v3Position.z};
        // The axis tests reject most distant heroes cheaply, but the squared distance decides.
        // With a range of 5, an offset of (4, 0, 4) passes each axis and still fails, as 32
        // exceeds 25.
        if (pCpnt && std::fabs(d.x) <= r && std::fabs(d.y) <= r && std::fabs(d.z) <= r &&
            d.x * d.x + d.y * d.y + d.z * d.z <= r * r)
        {
            SetJumpMode(ModeAssaultNear);
            m_u8AnimRequest = AnimAssault;
        }
    }
    else if (!SameCellAsPlace())
        SetJumpMode(ModeLeap);
    return uState;
}

int CKHkJumpingRoman::OnState2(int a_iPhase, int a_iArgument)
{
    // Done in every phase, so a leap or assault interrupted by the hit is not resumed: once the
    // base stops choosing state 2, ChooseState finds ModeFollow.
    SetJumpMode(ModeFollow);
    return IKHkSquadSeizableEnemy::OnState2(a_iPhase, a_iArgument);
}

void CKHkJumpingRoman::StepAlong(const KV3d& a_rVelocity)
{
    const float fDt = FrameDelta();
    SetVelocity(a_rVelocity);
    // The avoidance push shifts the position on the ground plane only and is not stored in the
    // velocity, so a leap that follows inherits the run without the push.
    m_v3Position = {m_v3Position.x + a_rVelocity.x * fDt + m_oAvoid.m_vPush.x * fDt,
                    m_v3Position.y + a_rVelocity.y * fDt,
                    m_v3Position.z + a_rVelocity.z * fDt + m_oAvoid.m_vPush.z * fDt};
}

void CKHkJumpingRoman::BackAway()
{
    const CKJumpingRomanCpnt* pCpnt = GetJumpingCpnt();
    if (!pCpnt)
        return;
    const std::uint8_t uState = GetState();
    const KV3d vHero = HeroPosition();
    // Points from the hero to the Roman, the direction of the retreat. At zero distance it stays
    // zero, which avoids the division and leaves no run speed.
    KV3d u = {m_v3Position.x - vHero.x, m_v3Position.y - vHero.y, m_v3Position.z - vHero.z};
    const float L = JumpingLength(u);
    if (L > 0.0f)
        u = {u.x / L, u.y / L, u.z / L};
    // The heading turns to face the hero, by the shorter way.
    float fWanted = HeadingOfDirection(u) + JumpingPi;
    if (fWanted >= JumpingTwoPi)
        fWanted -= JumpingTwoPi;
    // Brought into the range from -pi to pi so the turn goes the short way. From yaw 0.2 to a
    // wanted 6.1 the difference is 5.9, which becomes about -0.38, so the yaw falls through zero
    // instead of rising almost a full turn.
    float fDiff = fWanted - m_fYaw;
    if (fDiff > JumpingPi)
        fDiff -= JumpingTwoPi;
    else if (fDiff < -JumpingPi)
        fDiff += JumpingTwoPi;
    const float fStep = pCpnt->m_afMoveTuning[CSEnemyMove::WalkTurnSpeed] * FrameDelta();
    // Limited to one frame's turn; the last step takes the exact difference, so the yaw does not
    // swing around its goal.
    m_fYaw += std::fabs(fDiff) <= fStep ? fDiff : (fDiff > 0.0f ? fStep : -fStep);
    m_fYaw = std::fmod(m_fYaw, JumpingTwoPi);
    if (m_fYaw < 0.0f)
        m_fYaw += JumpingTwoPi;
    const float fRun = pCpnt->m_afMoveTuning[CSEnemyMove::RunSpeed];
    StepAlong({u.x * fRun, u.y * fRun, u.z * fRun});
    SettlePosition();
    // SettlePosition has already started the leap; going on would replace its mode and animation.
    if (GetState() != uState)
        return;
    if (!WalkableHere())
    {
        SetVelocity({});
        SetJumpMode(ModeLeap);
        m_u8AnimRequest = AnimLeapStart;
        return;
    }
    // L was measured before this frame's step, so the retreat ends one frame after the range is
    // really reached.
    if (L < pCpnt->m_fRetreatRange)
    {
        m_u8AnimRequest = AnimBackAway;
        return;
    }
    SetVelocity({});
    SetJumpMode(ModeAssaultFar);
    m_u8AnimRequest = AnimTaunt;
}

void CKHkJumpingRoman::RunAtHero()
{
    const CKJumpingRomanCpnt* pCpnt = GetJumpingCpnt();
    if (!pCpnt)
        return;
    const std::uint8_t uState = GetState();
    const KV3d vHero = HeroPosition();
    KV3d u = {vHero.x - m_v3Position.x, vHero.y - m_v3Position.y, vHero.z - m_v3Position.z};
    const float L = JumpingLength(u);
    if (L > 0.0f)
    {
        u = {u.x / L, u.y / L, u.z / L};
        // The charge takes its heading at once, unlike the limited turn in BackAway. At zero
        // distance the old heading stays.
        m_fYaw = HeadingOfDirection(u);
    }
    const float fRun = pCpnt->m_afMoveTuning[CSEnemyMove::RunSpeed];
    StepAlong({u.x * fRun, u.y * fRun, u.z * fRun});
    SettlePosition();
    if (GetState() != uState)
        return;
    const bool bWalkable = WalkableHere();
    // Leaping from a blocked cell starts with no velocity, so the rise is straight up. When the
    // leap range is reached instead, the running velocity is kept and carries the Roman forward
    // through the leap.
    if (!bWalkable)
        SetVelocity({});
    if (!bWalkable || L <= pCpnt->m_fLeapRange)
    {
        SetJumpMode(ModeLeap);
        m_u8AnimRequest = AnimLeapStart;
        return;
    }
    m_u8AnimRequest = AnimRun;
}

int CKHkJumpingRoman::OnAssaultState(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        m_u8AnimRequest = AnimAssault;
        return StateAssault;
    }
    if (a_iPhase == CKStateTable::PhaseLeave)
    {
        // Makes ChooseState's candidate 5 instead of 0 or 7 until a drop ends and clears it.
        m_uEnemyFlags |= FlagAssaulted;
        return StateAssault;
    }
    // Driven by the animation now playing, not by the request: the opening one leads to the
    // retreat, the retreat to the taunt, the taunt to the charge, and RunAtHero ends the charge
    // with a leap.
    switch (m_u8AnimCurrent)
    {
    case AnimAssault:
        if (AnimEnds())
            m_u8AnimRequest = AnimBackAway;
        break;
    case AnimBackAway:
        BackAway();
        if (GetState() == StateAssault && GetJumpMode() == ModeAssaultFar)
            m_u8AnimRequest = AnimTaunt;
        break;
    case AnimTaunt:
        if (AnimEnds())
        {
            PlayStrikeCue();
            m_u8AnimRequest = AnimRun;
        }
        break;
    case AnimRun:
        RunAtHero();
        break;
    default:
        BackAway();
        break;
    }
    // A helper may have forced the leap; the zone test below would then put ModeFollow over
    // ModeLeap.
    if (GetState() != StateAssault)
        return GetState();
    // Comes after the helpers, so a hero who has left the zone overrides the mode they chose in
    // this step.
    if (!InZone(HeroPosition()))
        SetJumpMode(ModeFollow);
    PlaceShadow();
    return StateAssault;
}

int CKHkJumpingRoman::OnLeapState(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        // Stays set through the hidden and drop states and is cleared when the landed state is
        // left.
        m_uEnemyFlags |= FlagLeaping;
        PlayLeapCue();
        m_u8AnimRequest = AnimLeapStart;
        return StateLeap;
    }
    if (a_iPhase != CKStateTable::PhaseUpdate)
        return StateLeap;
    const CKJumpingRomanCpnt* pCpnt = GetJumpingCpnt();
    // The leap follows its velocity alone: no avoidance push.
    const float fDt = FrameDelta();
    const KV3d v = GetVelocity();
    if (m_u8AnimCurrent == AnimLeapStart)
    {
        m_v3Position = {m_v3Position.x + v.x * fDt, m_v3Position.y + v.y * fDt, m_v3Position.z + v.z * fDt};
        if (AnimEnds())
        {
            m_u8AnimRequest = AnimLeapRise;
            // Only the vertical part is replaced; the horizontal speed brought into the leap lasts
            // through the rise.
            SetVelocity({v.x, pCpnt ? pCpnt->m_fLeapSpeed : 0.0f, v.z});
        }
    }
    else if (m_u8AnimCurrent == AnimLeapRise)
    {
        m_v3Position = {m_v3Position.x + v.x * fDt, m_v3Position.y + v.y * fDt, m_v3Position.z + v.z * fDt};
        const int iGround = KProbeMecaGround(nullptr, m_oProbe, m_oGround, m_v3Position);
        // The rise ends when no ground is found or the height over the contact reaches the leap
        // height: with ground at 2 and a leap height of 10, the Roman hides from 12 upwards.
        if (iGround == CSGroundContact::NoGround ||
            (iGround <= CSGroundContact::FarBelow &&
             m_v3Position.y - KMecaContactPoint(m_oGround).y >= (pCpnt ? pCpnt->m_fLeapHeight : 0.0f)))
            SetJumpMode(ModeHidden);
    }
    PlaceShadow();
    return StateLeap;
}

int CKHkJumpingRoman::OnHiddenState(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        KMecaShowNode(m_pNode, false);
        m_fJumpTimer = 0.0f;
    }
    else if (a_iPhase == CKStateTable::PhaseLeave)
        KMecaShowNode(m_pNode, true);
    else
    {
        const CKJumpingRomanCpnt* pCpnt = GetJumpingCpnt();
        m_fJumpTimer += FrameDelta();
        // Without a component the wait is 0, so the drop follows on the first update. Leaving this
        // state shows the node again.
        if (m_fJumpTimer >= (pCpnt ? pCpnt->m_fHiddenTime : 0.0f))
            SetJumpMode(ModeDrop);
    }
    return StateHidden;
}

int CKHkJumpingRoman::OnDropState(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    const CKJumpingRomanCpnt* pCpnt = GetJumpingCpnt();
    const float fSpeed = pCpnt ? pCpnt->m_fLeapSpeed : 0.0f;
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        // The registration mark guards against adding the shadow twice; leaving the state takes it
        // out and clears the mark.
        if (m_pShadow && !m_oShadow.m_uRegistered)
        {
            auto* pNode = dynamic_cast<CNode*>(m_pNode);
            if (CKSrvShadow* pShadows = CKSrvShadow::GetInstance(); pShadows && pNode)
                pShadows->AddShadow(m_pShadow, pNode, &m_oShadow);
        }
        EnableCollision();
        SwitchStrikeVolume(true);
        // Collision volume 3 is off during the fall while the strike volume is on; the leave phase
        // reverses both. It must follow EnableCollision, which could otherwise switch the volume
        // on again.
        KMecaSwitchVolume(m_apCollision[3], false);
        SetVelocity({0.0f, -fSpeed, 0.0f});
        const KV3d vHero = HeroPosition();
        // The target is chosen once, on entry: the hero if inside the zone, else the squad place.
        // A hero who moves during the fall is not followed.
        const KV3d vTarget = InZone(vHero) ? vHero : m_oSquadSlot.m_v3Place;
        const float fScatter = pCpnt ? pCpnt->m_fLandScatter : 0.0f;
        // Maps a draw to a factor between 1 and -1: 0 gives 1 and 32767 gives -1. With a scatter
        // of 3 the landing point is shifted by up to 3 on each horizontal axis.
        const float s1 = 1.0f - 2.0f * float(Random()) / 32767.0f;
        const float s2 = 1.0f - 2.0f * float(Random()) / 32767.0f;
        const KV3d vOffset = {s1 * fScatter, pCpnt ? pCpnt->m_fLeapHeight : 0.0f, s2 * fScatter};
        m_v3Position = {vTarget.x + vOffset.x, vTarget.y + vOffset.y, vTarget.z + vOffset.z};
        // Faces from the scattered point back to the target. With no horizontal offset there is no
        // direction to take, so the yaw is kept.
        if (vOffset.x != 0.0f || vOffset.z != 0.0f)
            m_fYaw = HeadingOfDirection({-vOffset.x, 0.0f, -vOffset.z});
        ResetGroundRecord();
        m_u8AnimRequest = AnimDrop;
        PlayDropCue();
        return StateDrop;
    }
    if (a_iPhase == CKStateTable::PhaseLeave)
    {
        if (m_oShadow.m_uRegistered)
        {
            auto* pNode = dynamic_cast<CNode*>(m_pNode);
            if (CKSrvShadow* pShadows = CKSrvShadow::GetInstance(); pShadows && pNode && m_pShadow)
                pShadows->RemoveShadow(pNode, m_pShadow);
            m_oShadow.m_uRegistered = 0;
        }
        SwitchStrikeVolume(false);
        KMecaSwitchVolume(m_apCollision[3], true);
        // The update phase widens these every frame; without the reset the last fall's reach would
        // remain in later ground probes.
        m_oProbe.m_fTolerance1 = m_fProbeUpRest;
        m_oProbe.m_fTolerance2 = m_fProbeDownRest;
        m_uEnemyFlags &= ~FlagAssaulted;
        return StateDrop;
    }
    if (m_uEnemyFlags & FlagOutOfPlay)
        return StateDrop;
    const float fDt = FrameDelta();
    const float fFall = fSpeed * fDt;
    const KV3d vNew = {m_v3Position.x + m_oAvoid.m_vPush.x * fDt, m_v3Position.y - fFall,
                       m_v3Position.z + m_oAvoid.m_vPush.z * fDt};
    // The probe reach grows with the frame's fall so that a fast drop cannot step past the ground.
    // At speed 20 and a frame of 0.05 the fall is 1, which adds 1 to the first tolerance and 1.5
    // to the second.
    m_oProbe.m_fTolerance1 = m_fProbeUpRest + fFall;
    m_oProbe.m_fTolerance2 = 1.5f * fFall + m_fProbeDownRest;
    const int iGround = KProbeMecaGround(nullptr, m_oProbe, m_oGround, vNew);
    if (iGround == CSGroundContact::NoGround)
    {
        // Dropped over a hole.
        SetOutOfPlay(true);
        return StateDrop;
    }
    const float fGround = KMecaContactPoint(m_oGround).y;
    // Lands only once the new height is at or under the contact. The Roman is then set exactly on
    // the ground, not at the depth the step reached.
    if (iGround <= CSGroundContact::FarBelow && fGround >= vNew.y)
    {
        m_v3Position = {vNew.x, fGround, vNew.z};
        m_u8AnimRequest = AnimLanding;
        SetJumpMode(ModeLanded);
        return StateDrop;
    }
    m_v3Position = vNew;
    PlaceShadow();
    return StateDrop;
}

int CKHkJumpingRoman::OnLandedState(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        PlayLandCue();
        m_u8AnimRequest = AnimLanding;
        SetVelocity({});
        return StateLanded;
    }
    if (a_iPhase == CKStateTable::PhaseLeave)
    {
        m_uEnemyFlags &= ~FlagLeaping;
        // Replaces the assault mode set at the end of the landing when the hero is outside the
        // zone: follow if the squad place is in this cell, else leap again.
        if (!InZone(HeroPosition()))
            SetJumpMode(SameCellAsPlace() ? ModeFollow : ModeLeap);
        return StateLanded;
    }
    const CKJumpingRomanCpnt* pCpnt = GetJumpingCpnt();
    switch (m_u8AnimCurrent)
    {
    case AnimLanding:
        if (AnimEnds())
        {
            PlayLookCue();
            m_u8AnimRequest = AnimLookA;
            m_fJumpTimer = 0.0f;
        }
        break;
    case AnimLookA:
    case AnimLookB:
        m_fJumpTimer += FrameDelta();
        if (AnimEnds())
        {
            PlayLookCue();
            // The pause is tested only when a look ends, so it is a minimum. With a pause of 2
            // seconds and looks of 0.75, the third look ends it at 2.25.
            if (m_fJumpTimer >= (pCpnt ? pCpnt->m_fLandPause : 0.0f))
                m_u8AnimRequest = AnimLandEnd;
            else
                m_u8AnimRequest = (Random() & (1 << 14)) ? AnimLookA : AnimLookB;
        }
        break;
    case AnimLandEnd:
        if (AnimEnds())
        {
            const KV3d vHero = HeroPosition();
            const KV3d d = {vHero.x - m_v3Position.x, vHero.y - m_v3Position.y, vHero.z - m_v3Position.z};
            // The squared distance against the range, as the landing has it.
            const bool bFar = d.x * d.x + d.y * d.y + d.z * d.z >= (pCpnt ? pCpnt->m_fRetreatRange : 0.0f);
            m_u8AnimRequest = AnimAssault;
            SetJumpMode(bFar ? ModeAssaultFar : ModeAssaultNear);
        }
        break;
    default:
        break;
    }
    PlaceShadow();
    return StateLanded;
}

// ------------------------------------------------------------ animations

std::uint8_t CKHkJumpingRoman::LocomotionAnim()
{
    // The mark tells ApplyAnimRequest to scale playback by the movement's speed factor. It is
    // cleared there every time, so this has to be called again for each frame of locomotion.
    m_uEnemyFlags |= FlagLocomotion;
    switch (m_pCpnt ? m_pCpnt->m_oMove.m_u32Mode : 0u)
    {
    case 1:
        return 36;
    case 2:
        return 37;
    case 3:
        return 39;
    case 4:
        return 35;
    case 5:
        // Modes 5 and 6 share animation 38; this mark makes mode 5 play it in reverse.
        m_uEnemyFlags |= FlagBackwards;
        return 38;
    case 6:
        return 38;
    default:
        return AnimLocomotion;
    }
}

bool CKHkJumpingRoman::AnimEnds() const
{
    const CAnimatedNode* pNode = AnimatedNode();
    // A missing node or animation counts as ended, so sequences waiting on this move on instead of
    // hanging.
    return !pNode || !pNode->m_pCurrent || pNode->IsAnimationOver(FrameDelta());
}

void CKHkJumpingRoman::PlayAnim(std::uint8_t a_uIndex, bool a_bBlend, float a_fStart)
{
    CAnimatedNode* pNode = AnimatedNode();
    // An index beyond the dictionary is ignored and the node keeps the animation it has.
    if (!pNode || !m_pAnims || a_uIndex >= m_pAnims->GetCount())
        return;
    const CSAnimationPair oPair = m_pAnims->GetPair(a_uIndex);
    if (a_bBlend)
        pNode->SetAnimationBlended(oPair, 1, a_fStart, Blend);
    else
        pNode->SetAnimation(oPair, a_fStart);
}

void CKHkJumpingRoman::ApplyAnimRequest()
{
    const std::uint8_t uState = GetState();
    // Locomotion overrides whatever the state handler asked for: in state 6 regardless of flags,
    // and after a finished move in every state except 2.
    if (((m_uEnemyFlags & FlagMoveDone) && uState != 2) || uState == 6)
        m_u8AnimRequest = LocomotionAnim();
    if (!m_pAnims)
        return;
    m_fAnimRate = (m_uEnemyFlags & FlagLocomotion) && m_pCpnt ? m_pCpnt->m_oMove.m_fSpeedFactor : 1.0f;
    if (m_u8AnimRequest == m_u8AnimCurrent)
    {
        if (CAnimatedNode* pNode = AnimatedNode())
        {
            const float fStep = FrameDelta() * m_fAnimRate;
            // Time is advanced by hand while the animation is unchanged. With a frame of 0.04 and
            // a speed factor of 0.5 it moves by 0.02, or by -0.02 when reversed.
            pNode->m_fAnimationTime += (m_uEnemyFlags & FlagBackwards) ? -fStep : fStep;
        }
    }
    else
    {
        const bool bBlend = m_u8AnimCurrent != 11 && !JumpingUnblended(m_u8AnimRequest) &&
                            !(m_uEnemyFlags & FlagSeizeRequested);
        // AnimWalk takes over the running animation's time, so the cycle continues; the others
        // start from 0.
        const float fStart = m_u8AnimRequest == AnimWalk ? AnimTime() : 0.0f;
        PlayAnim(m_u8AnimRequest, bBlend, fStart);
        m_u8AnimCurrent = m_u8AnimRequest;
    }
    // Both marks last for one call only; left set, they would scale or reverse the next animation.
    m_uEnemyFlags &= ~(FlagBackwards | FlagLocomotion);
}

// ------------------------------------------------------------ sounds and volumes

void CKHkJumpingRoman::PlayAtNode(std::uint32_t a_uIndex)
{
    if (!m_pSounds || a_uIndex >= m_pSounds->GetCount())
        return;
    KMecaPlaySound(m_pSounds, a_uIndex, nullptr, 1.0f);
}

void CKHkJumpingRoman::SwitchStrikeVolume(bool a_bOn)
{
    KMecaSwitchVolume(m_pStrikeVolume, a_bOn);
}

void CKHkJumpingRoman::DisableCollision()
{
    IKHkSquadSeizableEnemy::DisableCollision();
    // The strike volume is loaded by this class's own record, so it is switched off here along
    // with the base's volumes.
    SwitchStrikeVolume(false);
}

void CKHkJumpingRoman::PlaceCollision()
{
    IKHkSquadSeizableEnemy::PlaceCollision();
    const CKJumpingRomanCpnt* pCpnt = GetJumpingCpnt();
    if (!pCpnt || !m_pStrikeVolume || !m_pNode)
        return;
    CSAttachPoint oPoint;
    oPoint.m_pNode = m_pNode;
    const CAnimatedNode* pAnimated = AnimatedNode();
    // A bone number outside the skeleton, or a node that is not animated, falls back to the node
    // itself: with 20 bones, 19 is the last one used as a bone. The test also comes before the
    // cast to 8 bits.
    oPoint.m_u8Bone = pAnimated && pCpnt->m_u32StrikeBone < std::uint32_t(pAnimated->GetBoneCount())
                          ? std::uint8_t(pCpnt->m_u32StrikeBone)
                          : CSAttachPoint::NodeItself;
    oPoint.m_v3Offset = pCpnt->m_v3StrikeOffset;
    oPoint.Attach(m_pStrikeVolume);
    // Written on each placement, so the component's radius replaces any other value the volume
    // held.
    m_pStrikeVolume->m_fRadius = pCpnt->m_fStrikeRadius;
}
