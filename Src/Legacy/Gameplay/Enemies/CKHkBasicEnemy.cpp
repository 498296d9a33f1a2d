/*
 * Runs a squad soldier that holds the place its squad gives it, charges and strikes at the hero,
 * and sheds armour pieces when hit, plus a leader variant that acts out squad orders. ChooseState
 * turns the base class's choice and the low bits of the squad word into a state, and that state's
 * handler either steers or calls RunAttack. Handlers only write an animation request;
 * ApplyAnimRequest later turns it into playback, so the current animation can lag behind the
 * request. Soldiers share one attacker count in the enemy game layer, which TakeToken raises and
 * ReleaseToken lowers. The leader adds state 11 and its own order animations on top of the same
 * flow.
 */
#include "Legacy/Gameplay/Enemies/CKHkBasicEnemy.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Effects/INodeFx.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <cstring>

#include <cmath>

namespace
{
const CKTClassRegistration<CKHkBasicEnemy> s_oBasicEnemy(2, 93);
const CKTClassRegistration<CKHkBasicEnemyLeader> s_oBasicEnemyLeader(2, 148);

constexpr float BasicPi = 3.14159265f;
constexpr float BasicTwoPi = 6.28318531f;
constexpr float BasicBlend = 0.12f;

// Animations that are set at once instead of blended. ApplyAnimRequest tests both the one being
// left and the one being entered, so a single hit on either side rules out the blend.
bool BasicUnblended(std::uint8_t a_u)
{
    return a_u == 1 || a_u == 2 || a_u == 3 || a_u == 4 || a_u == 6 || a_u == 7 || a_u == 11 || a_u == 27;
}
} // namespace

// ------------------------------------------------------------ record

bool CKHkBasicEnemy::LoadBasicRecord(IKFile* a_pFile)
{
    {
        KRecordFields oFields(a_pFile);
        // The size is tested before anything is read. RecordSize is 52: 4 for the head piece, 12
        // for three body pieces, 16 for four effects, 12 for dictionary, sounds and volume, 8 for
        // two scales. The two attachment points come on top.
        if (!oFields.Holds(int(RecordSize + 2 * CSAttachPoint::RecordSize)))
            return false;
        bool bRead = oFields.KindRef(m_pHeadPiece, CSGLeaf::ClassWord);
        // The references are read in record order, and the short circuit stops reading at the
        // first one that fails. Reordering these reads would put the wrong object into a field.
        for (CSGLeaf*& p : m_apBodyPiece)
            bRead = bRead && oFields.KindRef(p, CSGLeaf::ClassWord);
        for (INodeFx*& p : m_apChargeFx)
            bRead = bRead && oFields.KindRef(p, INodeFx::ClassWord);
        if (!bRead || !oFields.KindRef(m_pAnimDict, CAnimationDictionary::ClassWord) ||
            !oFields.KindRef(m_pSoundList, CKSoundDictionaryID::ClassWord) ||
            !oFields.KindRef(m_pAttackVolume, IKBoundingVolume::ClassWord))
            return false;
    }
    // The chain of && fixes the reading order as head point, body point, head scale, body scale,
    // and ends at the first failure.
    return m_oHeadAttach.Read(a_pFile) && m_oBodyAttach.Read(a_pFile) && KReadValue(a_pFile, m_fHeadScale) &&
           KReadValue(a_pFile, m_fBodyScale);
}

int CKHkBasicEnemy::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkSquadSeizableEnemy::Load(a_pFile, a_iKind))
        return 0;
    // Only a level record carries the basic fields, so any other kind succeeds as soon as the base
    // class has loaded.
    return a_iKind != KSaveLevel || LoadBasicRecord(a_pFile) ? 1 : 0;
}

int CKHkBasicEnemy::OnMessage(int a_iMessage, void* a_pParameter)
{
    // The base class sees each message first. Of its answers only 2 is passed on at the end;
    // anything else becomes 0.
    const int iAnswer = IKHkSquadSeizableEnemy::OnMessage(a_iMessage, a_pParameter);
    const int iMessage = a_iMessage & 0xFFFF;
    if (iMessage == MessageKindQuery && a_pParameter)
    {
        // The caller's record may carry a third byte after the two answers.
        struct SQuery
        {
            std::uint8_t m_u8Class;
            std::uint32_t m_uKind;
            std::uint8_t m_u8Third;
        };
        if (static_cast<const SQuery*>(a_pParameter)->m_u8Third == 1)
            SetVolume(false);
    }
    if (iMessage == MessageHeadAttach)
    {
        if (!a_pParameter)
            return 2;
        *static_cast<CSAttachPoint**>(a_pParameter) = &m_oHeadAttach;
        return 0;
    }
    return iAnswer == 2 ? 2 : 0;
}

// ------------------------------------------------------------ life cycle

void CKHkBasicEnemy::Init(int a_iArgument)
{
    IKHkSquadSeizableEnemy::Init(a_iArgument);
    m_fAttackWait = 0.0f;
    m_fAttackClock = 0.0f;
    m_fAnimSpeed = 1.0f;
    m_v3HeadPieceVelocity = {};
    m_v3BodyPieceVelocity = {};
}

void CKHkBasicEnemy::Restart()
{
    IKHkSquadSeizableEnemy::Restart();
    m_uEnemyFlags &= ~(FlagMoveOrder | FlagMoveDone);
    UpdateArmour();
    for (INodeFx* p : m_apChargeFx)
        KMecaSwitchFx(p, false);
}

void CKHkBasicEnemy::ReadBackNode()
{
    IKHkSquadSeizableEnemy::ReadBackNode();
    PlayAnim(m_pAnimDict, 0, false, 0.0f);
    AttachPiece(m_pHeadPiece, m_oHeadAttach, m_fHeadScale);
    for (CSGLeaf* p : m_apBodyPiece)
        AttachPiece(p, m_oBodyAttach, m_fBodyScale);
}

void CKHkBasicEnemy::Deactivate()
{
    IKHkSquadSeizableEnemy::Deactivate();
    // The attacker count is shared, so a soldier that goes inactive while holding a token has to
    // give it back, or the others would keep one attacker fewer.
    ReleaseToken();
    KMecaShowNode(m_pNode, false);
    KMecaShowNode(m_pHeadPiece, false);
    for (CSGLeaf* p : m_apBodyPiece)
        KMecaShowNode(p, false);
}

void CKHkBasicEnemy::SetupStates()
{
    BuildBasicStateTable(nullptr);
}

void CKHkBasicEnemy::BuildBasicStateTable(const KStateEntry* a_pTwelfth)
{
    // The order here must match the state numbers: entries 0 to 2 are states 8, 9 and 10, and the
    // optional fourth becomes state 11. The count passed on leaves the empty fourth entry out when
    // there is none.
    KStateEntry aOwn[4] = {StateEntry<CKHkBasicEnemy, &CKHkBasicEnemy::OnAttackState>(),
                           StateEntry<CKHkBasicEnemy, &CKHkBasicEnemy::OnGuardState>(),
                           StateEntry<CKHkBasicEnemy, &CKHkBasicEnemy::OnKeepAwayState>()};
    if (a_pTwelfth)
        aOwn[3] = *a_pTwelfth;
    BuildSquadStateTable(aOwn, a_pTwelfth ? 4 : 3);
}

// ------------------------------------------------------------ state choice

std::uint8_t CKHkBasicEnemy::ChooseState()
{
    // The base class's states 1 to 4 and 6 stand as they are; squad orders can only replace the
    // rest.
    const std::uint8_t r = IKHkSquadSeizableEnemy::ChooseState();
    if ((r >= 1 && r <= 4) || r == 6)
        return r;
    std::uint8_t uAnswer = r;
    const bool bHit = (m_uEnemyFlags & FlagHit) != 0;
    if (r < 8)
    {
        if (m_uEnemyFlags & FlagMoveOrder)
        {
            // The answer is settled before the flags are cleared. With a move order and order bits
            // 4, the flags go and the keep-away state is returned; with order bits 1, this call
            // still returns 7, and the next one falls back to 0 unless the move is ordered again.
            // With order bits 0 the flags stay and 7 is kept.
            uAnswer = bHit ? 5 : 7;
            if (m_uSquadWord & 7u)
                m_uEnemyFlags &= ~(FlagMoveOrder | FlagMoveDone);
        }
        else
        {
            m_uEnemyFlags &= ~FlagMoveDone;
            uAnswer = bHit ? 5 : 0;
        }
    }
    // A dazed soldier stands in its daze whatever its guard order: only the
    // dazed state runs the daze out, and a soldier kept from it would stay
    // dazed (and drop nothing when beaten) until it is restarted.
    if (uAnswer == StateDazed)
        return StateDazed;
    switch (m_uSquadWord & 7u)
    {
    case 3:
        return StateGuardPlace;
    case 4:
        return StateKeepAway;
    case 5:
        return StateAttack;
    default:
        // The post guard; orders 1, 2, 6 and 7 guard as it does.
        return uAnswer == 7 ? 7 : 0;
    }
}

// ------------------------------------------------------------ terms

const CKBasicEnemyCpnt* CKHkBasicEnemy::GetBasicCpnt() const
{
    // Null when there is no component or it is of another type, so callers have to test the result
    // before reading any tuning value.
    return dynamic_cast<const CKBasicEnemyCpnt*>(m_pCpnt);
}

KV3d CKHkBasicEnemy::HeroPosition() const
{
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    // Without a hero group the origin stands in for the hero's position.
    return pHeroes ? pHeroes->GetLeaderPosition() : KV3d{};
}

bool CKHkBasicEnemy::Within(const KV3d& a_rA, const KV3d& a_rB, float a_fDistance)
{
    // Height is ignored, and the border counts as inside: an offset of 3 and 4 is within 5, since
    // 9 + 16 equals 25. The tests on each axis reject far points before the squares are taken.
    const float dx = a_rB.x - a_rA.x, dz = a_rB.z - a_rA.z;
    return std::fabs(dx) <= a_fDistance && std::fabs(dz) <= a_fDistance &&
           dx * dx + dz * dz <= a_fDistance * a_fDistance;
}

bool CKHkBasicEnemy::MayAttack() const
{
    // A holder is already part of the count, so it must pass before the limit is tested. With a
    // limit of 2 and two soldiers charging, both would otherwise be refused in the middle of their
    // charge.
    if (m_bAttackToken)
        return true;
    const KEnemyGameLayer& r = KGetEnemyGameLayer();
    if (r.m_i32Attackers < r.m_ai32AttackerLimit[KEnemyDifficultyIndex()])
        return true;
    return !KEnemyKindCounted(m_iEnemyIndex);
}

void CKHkBasicEnemy::TakeToken()
{
    // The flag makes repeated calls harmless: RunAttack calls this on each charging update, yet
    // the count rises once. A kind that is not counted never gets the flag, so ReleaseToken leaves
    // the count alone for it too.
    if (m_bAttackToken || !KEnemyKindCounted(m_iEnemyIndex))
        return;
    ++KGetEnemyGameLayer().m_i32Attackers;
    m_bAttackToken = 1;
}

void CKHkBasicEnemy::ReleaseToken()
{
    if (!m_bAttackToken)
        return;
    --KGetEnemyGameLayer().m_i32Attackers;
    m_bAttackToken = 0;
}

float CKHkBasicEnemy::AttackTime() const
{
    const CKBasicEnemyCpnt* pCpnt = GetBasicCpnt();
    const float fDivisor = KGetEnemyGameLayer().m_afAttackDivisor[KEnemyDifficultyIndex()];
    // A larger divisor shortens the charge: a time of 3 with a divisor of 2 gives 1.5. The answer
    // is 0 without a basic component or a positive divisor, and then the strike follows as soon as
    // the clock has moved.
    return pCpnt && fDivisor > 0.0f ? pCpnt->m_fAttackTime / fDivisor : 0.0f;
}

void CKHkBasicEnemy::Steer(const KV3d& a_rPlace, const KV3d& a_rFacing)
{
    if (!m_pCpnt)
        return;
    // Bits 3 and 4 of the squad word go along as a number from 0 to 3. The new request then
    // replaces any charge or strike, because LocomotionChoice never answers either of them, so
    // Attacking() becomes false.
    SteerToward(a_rPlace, a_rFacing, int((m_uSquadWord >> 3) & 3u));
    m_u8AnimRequest = LocomotionChoice();
}

// ------------------------------------------------------------ states

int CKHkBasicEnemy::OnState0(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        m_u8AnimRequest = 0;
        return 0;
    }
    if (a_iPhase == CKStateTable::PhaseLeave)
    {
        LeaveAttack();
        return 0;
    }
    const CKBasicEnemyCpnt* pCpnt = GetBasicCpnt();
    // The yaw from before this update is kept so that StrikeTiming can undo the turn RunAttack
    // makes once the strike's active part is over.
    m_fSavedYaw = m_fYaw;
    const KV3d vHero = HeroPosition();
    // Range, height, place and permission are needed only to begin. Once a charge or strike is
    // requested, Attacking() carries it through even if the hero steps out of range.
    if (pCpnt && ((Within(m_v3Position, vHero, pCpnt->m_fAttackRange) &&
                   std::fabs(vHero.y - m_v3Position.y) < 1.0f && AtPlace() && MayAttack()) ||
                  Attacking()))
        RunAttack();
    else
    {
        m_fAttackClock = 0.0f;
        Steer(m_oSquadSlot.m_v3Place,
              {m_oSquadSlot.m_v3Face.x, 0.0f, m_oSquadSlot.m_v3Face.z});
    }
    EndAttackUpdate();
    return 0;
}

int CKHkBasicEnemy::OnAttackState(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    if (a_iPhase == CKStateTable::PhaseLeave)
        LeaveAttack();
    if (a_iPhase != CKStateTable::PhaseUpdate)
        return StateAttack;
    const CKBasicEnemyCpnt* pCpnt = GetBasicCpnt();
    m_fSavedYaw = m_fYaw;
    m_fAttackWait += FrameDelta();
    // At its place the soldier has its pause filled at once, so the pause only delays attacks made
    // away from it. There, RunAttack sets the wait to 0 after a strike and it must build up again
    // frame by frame.
    if (pCpnt && AtPlace())
        m_fAttackWait = pCpnt->m_fAttackPause;
    const KV3d vHero = HeroPosition();
    if (pCpnt &&
        ((Within(m_v3Position, vHero, pCpnt->m_fAttackRange) && m_fAttackWait >= pCpnt->m_fAttackPause &&
          std::fabs(vHero.y - m_v3Position.y) < 1.0f && MayAttack()) ||
         Attacking()))
        RunAttack();
    else
    {
        m_fAttackClock = 0.0f;
        KV3d vFacing = {vHero.x - m_v3Position.x, 0.0f, vHero.z - m_v3Position.z};
        V3dNormalize(vFacing);
        Steer(m_oSquadSlot.m_v3Place, vFacing);
    }
    EndAttackUpdate();
    return StateAttack;
}

int CKHkBasicEnemy::OnGuardState(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    if (a_iPhase == CKStateTable::PhaseLeave)
    {
        SetVolume(false);
        ReleaseToken();
    }
    if (a_iPhase != CKStateTable::PhaseUpdate)
        return StateGuardPlace;
    const CKBasicEnemyCpnt* pCpnt = GetBasicCpnt();
    m_fSavedYaw = m_fYaw;
    const KV3d vHero = HeroPosition();
    const KV3d vFacing = {vHero.x - m_v3Position.x, 0.0f, vHero.z - m_v3Position.z};
    const KV3d& rPlace = m_oSquadSlot.m_v3Place;
    // The guard radius is measured from the place, not from the soldier, so it is the hero's
    // distance from the post that calls the soldier back. An attack under way is finished first.
    if (pCpnt && !Within(rPlace, vHero, pCpnt->m_fGuardRadius) && !Attacking())
    {
        m_fAttackClock = 0.0f;
        Steer(rPlace, vFacing);
    }
    else if (pCpnt && ((Within(m_v3Position, vHero, pCpnt->m_fAttackRange) && MayAttack()) || Attacking()))
        RunAttack();
    else
    {
        m_fAttackClock = 0.0f;
        KV3d vToHero = {vHero.x - rPlace.x, 0.0f, vHero.z - rPlace.z};
        const float fDistance = V3dNormalize(vToHero);
        // The soldier advances along the line from its place to the hero and stops at 0.9 of its
        // range. With the hero 6 away and a range of 2, the goal lies 4.2 from the place and 1.8
        // from the hero, inside range. If the hero is nearer to the place than 0.9 of the range,
        // the value is negative and the goal lies on the place's far side.
        const float fAt = fDistance - 0.9f * (pCpnt ? pCpnt->m_fAttackRange : 0.0f);
        Steer({rPlace.x + vToHero.x * fAt, rPlace.y, rPlace.z + vToHero.z * fAt}, vFacing);
    }
    EndAttackUpdate();
    return StateGuardPlace;
}

int CKHkBasicEnemy::OnKeepAwayState(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    if (a_iPhase != CKStateTable::PhaseUpdate)
        return StateKeepAway;
    const CKBasicEnemyCpnt* pCpnt = GetBasicCpnt();
    const float fRadius = pCpnt ? pCpnt->m_fKeepAwayRadius : 0.0f;
    const KV3d vHero = HeroPosition();
    if (!Within(m_v3Position, vHero, fRadius))
        Steer(m_oSquadSlot.m_v3Place,
              {m_oSquadSlot.m_v3Face.x, 0.0f, m_oSquadSlot.m_v3Face.z});
    else
    {
        // Backing off, the enemy keeps facing the hero.
        KV3d vAway = {m_v3Position.x - vHero.x, 0.0f, m_v3Position.z - vHero.z};
        V3dNormalize(vAway);
        // The goal is a tenth beyond the radius, 5.5 for a radius of 5, so the soldier does not
        // stop right on the border where the test above would flip back and forth.
        const KV3d vTarget = {vHero.x + vAway.x * 1.1f * fRadius, m_v3Position.y,
                              vHero.z + vAway.z * 1.1f * fRadius};
        Steer(vTarget, {-vAway.x, 0.0f, -vAway.z});
    }
    // Steer leaves the request untouched when there is no component; this call supplies an idle
    // animation in that case as well.
    m_u8AnimRequest = LocomotionChoice();
    SettlePosition();
    return StateKeepAway;
}

// ------------------------------------------------------------ the attack

void CKHkBasicEnemy::LeaveAttack()
{
    SetVolume(false);
    m_fAttackClock = 0.0f;
    ReleaseToken();
}

void CKHkBasicEnemy::EndAttackUpdate()
{
    // The volume may stay on only while a strike is requested. Charging, steering and the update
    // in which RunAttack returns to idle all switch it off here.
    if (m_u8AnimRequest == AnimStrike)
        StrikeTiming();
    else
        SetVolume(false);
    SettlePosition();
}

void CKHkBasicEnemy::RunAttack()
{
    const CKBasicEnemyCpnt* pCpnt = GetBasicCpnt();
    const float fDt = FrameDelta();
    std::memset(m_oAvoid.m_auOwnerWords, 0, sizeof(m_oAvoid.m_auOwnerWords));
    m_fAttackClock += fDt;
    const KV3d vHero = HeroPosition();
    const float fWanted = HeadingOfDirection({vHero.x - m_v3Position.x, 0.0f, vHero.z - m_v3Position.z});
    const float fStep = fDt * (pCpnt ? pCpnt->m_afMoveTuning[CSEnemyMove::WalkTurnSpeed] : 0.0f);
    const float fDiff = fWanted - m_fYaw;
    // A turn step larger than what is left would overshoot and swing back, so the yaw snaps to the
    // wanted heading instead.
    if (fStep > std::fabs(fDiff))
        m_fYaw = fWanted;
    else
    {
        // Picks the shorter way round. From yaw 0.2 to 6.0 the difference is 5.8, positive but
        // more than half a turn, so the sign is -1 and the yaw falls through 0, where the wrap
        // below adds a full turn.
        const float fSign = (fDiff > 0.0f) == (std::fabs(fDiff) < BasicPi) ? 1.0f : -1.0f;
        m_fYaw += fSign * fStep;
    }
    if (m_fYaw < 0.0f)
        m_fYaw += BasicTwoPi;
    else if (m_fYaw >= BasicTwoPi)
        m_fYaw -= BasicTwoPi;
    const float fT = AttackTime();
    // The clock is set back to 0 during a strike, so without the test for AnimStrike the next
    // update would fall back into charging.
    if (m_fAttackClock <= fT && m_u8AnimRequest != AnimStrike)
    {
        TakeToken();
        m_u8AnimRequest = AnimCharge;
        UpdateChargeDisplay();
        return;
    }
    // The token covers the charge alone. It is returned when the strike starts, so another soldier
    // may begin to charge while this one is still striking.
    ReleaseToken();
    const KEnemyGameLayer& rLayer = KGetEnemyGameLayer();
    if (m_pEntityCpnt && rLayer.m_pfnChargeLevel)
        rLayer.m_pfnChargeLevel(m_pEntityCpnt, 0);
    const bool bWasStriking = m_u8AnimRequest == AnimStrike;
    m_u8AnimRequest = AnimStrike;
    // The cue and both callbacks belong to the first update of a strike; later updates find the
    // request already set and skip them.
    if (!bWasStriking)
    {
        PlayCueG();
        SetVolume(true);
        if (m_pEntityCpnt && rLayer.m_pfnStrike)
            rLayer.m_pfnStrike(m_pEntityCpnt);
        if (m_pEntityCpnt && KGetLegacyGameLayer().m_pfnActivateEntityEffect)
            KGetLegacyGameLayer().m_pfnActivateEntityEffect(m_pEntityCpnt);
    }
    m_fAttackClock = 0.0f;
    // The current animation changes only in ApplyAnimRequest, so on the first strike update it is
    // still the previous one, whose end must not count as the end of the strike. Returning to idle
    // here makes Attacking() false.
    if (m_u8AnimCurrent == AnimStrike && AnimEndsThisFrame())
    {
        m_u8AnimRequest = AnimIdle;
        m_fAttackClock = 0.0f;
        m_fAttackWait = 0.0f;
    }
}

int CKHkBasicEnemy::ChargeLevel(float a_fClock) const
{
    // The levels change after each quarter of the attack time, with the border belonging to the
    // lower level. For a time of 2, a clock of 0.5 gives 1, 0.6 gives 2, 1.2 gives 3 and 1.6 gives
    // 4.
    const float fT = AttackTime();
    if (a_fClock > 0.75f * fT)
        return 4;
    if (a_fClock > 0.5f * fT)
        return 3;
    return a_fClock > 0.25f * fT ? 2 : 1;
}

void CKHkBasicEnemy::UpdateChargeDisplay()
{
    const int iLevel = ChargeLevel(m_fAttackClock);
    const KEnemyGameLayer& rLayer = KGetEnemyGameLayer();
    if (m_pEntityCpnt && rLayer.m_pfnChargeLevel)
        rLayer.m_pfnChargeLevel(m_pEntityCpnt, iLevel);
    // Levels 1 to 4 map to effects 0 to 3. Only the current level's effect is moved to the head
    // point, and its node must be reported as changed after its matrix is written.
    if (INodeFx* pFx = m_apChargeFx[iLevel - 1])
    {
        KV3d v;
        m_oHeadAttach.GetWorldPoint(v);
        if (GfxMatrix* pMatrix = KMecaNodeMatrix(pFx))
        {
            pMatrix->m_vPos = {v.x, v.y, v.z};
            KMecaNodeChanged(pFx);
        }
    }
}

void CKHkBasicEnemy::StrikeTiming()
{
    const CKBasicEnemyCpnt* pCpnt = GetBasicCpnt();
    if (!pCpnt)
        return;
    const float t = AnimTime();
    // The animation time one frame ago. Plain frame time is enough because ApplyAnimRequest plays
    // the strike at speed 1.
    const float p = t - FrameDelta();
    if (t >= pCpnt->m_fAttackEnd)
    {
        SetVolume(false);
        m_fYaw = m_fSavedYaw;
        return;
    }
    // Searching from the last hit time down finds the latest one reached, which relies on the
    // times being in ascending order. It fires only in the frame that crosses it: with times 0.2,
    // 0.5, 0.8 and 1.1, a step from 0.48 to 0.51 fires index 1 and reports hit 2, while a step
    // from 0.57 to 0.60 fires nothing. The fourth time switches the volume and plays the cue but
    // reports no hit.
    for (int i = 3; i >= 0; --i)
    {
        const float h = pCpnt->m_afHitTime[i];
        if (t < h)
            continue;
        if (p < h)
        {
            SetVolume(true);
            PlayCueG();
            const KEnemyGameLayer& rLayer = KGetEnemyGameLayer();
            if (i < 3 && m_pEntityCpnt && rLayer.m_pfnHitStarts)
                rLayer.m_pfnHitStarts(m_pEntityCpnt, i + 1);
        }
        return;
    }
}

// ------------------------------------------------------------ animations

void CKHkBasicEnemy::PlayAnim(CAnimationDictionary* a_pDict, std::uint8_t a_uIndex, bool a_bBlend,
                              float a_fStart)
{
    CAnimatedNode* pNode = AnimatedNode();
    if (!pNode || !a_pDict || a_uIndex >= a_pDict->GetCount())
        return;
    const CSAnimationPair oPair = a_pDict->GetPair(a_uIndex);
    if (a_bBlend)
        pNode->SetAnimationBlended(oPair, 2, a_fStart, BasicBlend);
    else
        pNode->SetAnimation(oPair, a_fStart);
}

std::uint8_t CKHkBasicEnemy::LocomotionChoice()
{
    // Tells ApplyAnimRequest to play at the component's move speed. That flag lasts for one
    // application, so it is set again with each choice.
    m_u32Flags |= HookFlagMoveSpeed;
    const bool bGuard = (m_uEnemyFlags & FlagStrikeWindow) != 0;
    const std::uint32_t uKind = m_pCpnt ? m_pCpnt->m_oMove.m_u32Mode : 0u;
    switch (uKind)
    {
    case 0:
        if (bGuard)
            return 28;
        if (m_u8AnimCurrent == AnimIdle && AnimEndsThisFrame())
            return (Random() * 100) / 32768 < 25 ? AnimIdleVariant : AnimIdle;
        if (m_u8AnimCurrent == AnimIdleVariant && AnimEndsThisFrame())
            return AnimIdle;
        return m_u8AnimCurrent == AnimIdle || m_u8AnimCurrent == AnimIdleVariant ? m_u8AnimCurrent : AnimIdle;
    case 1:
        return bGuard ? 30 : 37;
    case 2:
        return bGuard ? 31 : 38;
    case 3:
        return bGuard ? 30 : 40;
    case 4:
        return bGuard ? 29 : 36;
    case 5:
        // Modes 5 and 6 share their animations; mode 5 runs them with time going backwards.
        m_u32Flags |= HookFlagBackwards;
        return bGuard ? 32 : 39;
    case 6:
        return bGuard ? 32 : 39;
    default:
        return AnimIdleVariant;
    }
}

void CKHkBasicEnemy::ApplyAnimRequest()
{
    const std::uint8_t uState = GetState();
    // In state 6, and in state 7 once the move is done, the request is replaced here by a
    // locomotion animation.
    if ((uState == 7 && (m_uEnemyFlags & FlagMoveDone)) || uState == 6)
        m_u8AnimRequest = LocomotionChoice();
    if (m_u32Flags & HookFlagMoveSpeed)
        m_fAnimSpeed = m_pCpnt ? m_pCpnt->m_oMove.m_fSpeedFactor : 1.0f;
    else if (m_u8AnimRequest == AnimCharge)
    {
        const float fT = AttackTime();
        // Stretches the charge animation so that 0.9 of its time passes during the whole attack
        // time: an attack time of 1.8 plays it at half speed.
        m_fAnimSpeed = fT > 0.0f ? 0.9f / fT : 1.0f;
    }
    else
        m_fAnimSpeed = 1.0f;
    // An unchanged request only advances the running animation; setting it again would restart it
    // each frame.
    if (m_u8AnimRequest == m_u8AnimCurrent)
    {
        if (CAnimatedNode* pNode = AnimatedNode())
        {
            const float fStep = FrameDelta() * m_fAnimSpeed;
            pNode->m_fAnimationTime += (m_u32Flags & HookFlagBackwards) ? -fStep : fStep;
        }
    }
    else
    {
        if (m_u8AnimRequest == AnimStrike)
            SetVolume(true);
        const bool bBlend = !BasicUnblended(m_u8AnimCurrent) && !BasicUnblended(m_u8AnimRequest) &&
                            !(m_uEnemyFlags & (1u << 5));
        // Animations 33 to 42 begin at 0, while others take over the running time, so a blend into
        // 30 goes on from where the last one stood. Without a blend the start is 0 in either case.
        const float fStart =
            m_u8AnimRequest >= AnimWalkToPlace && m_u8AnimRequest <= AnimCharge ? 0.0f : AnimTime();
        PlayAnim(m_pAnimDict, m_u8AnimRequest, bBlend, bBlend ? fStart : 0.0f);
        m_u8AnimCurrent = m_u8AnimRequest;
    }
    m_u32Flags &= ~(HookFlagBackwards | HookFlagMoveSpeed);
}

// ------------------------------------------------------------ sounds

int CKHkBasicEnemy::Random()
{
    return int(oRand());
}

void CKHkBasicEnemy::PlaySound(std::uint32_t a_uIndex, float a_fFactor)
{
    if (!m_pSoundList || a_uIndex >= m_pSoundList->GetCount())
        return;
    KMecaPlaySound(m_pSoundList, a_uIndex, nullptr, a_fFactor);
}

void CKHkBasicEnemy::PlayCueA()
{
    // Scales the draw to sounds 0 to 4: a draw of 20000 gives 3.
    PlaySound(std::uint32_t(Random() * 5 / 32768), m_fVoice);
}

void CKHkBasicEnemy::PlayCueG()
{
    PlaySound(14 + std::uint32_t((Random() >> 14) & 1), m_fVoice);
}

// ------------------------------------------------------------ armour

int CKHkBasicEnemy::ArmourLevel() const
{
    const std::uint8_t uMax = m_pCpnt ? m_pCpnt->m_u8MaxHitPoints : 0;
    // A kind without hit points keeps its first piece.
    if (uMax == 0)
        return 0;
    const float q = float(m_u8HitPoints) / float(uMax);
    // A third piece adds a level. With 10 as the maximum, 8 points give level 0, 5 give 1 and 3
    // give 2; with two pieces, 6 points give 0 and 5 give 1.
    if (m_apBodyPiece[2])
        return q > 0.7f ? 0 : q > 0.4f ? 1 : 2;
    return q > 0.5f ? 0 : 1;
}

void CKHkBasicEnemy::UpdateArmour()
{
    // Fewer than two pieces leave nothing to swap. While the hit flag is set the pieces belong to
    // OnHit, and changing what is shown would disturb their flight.
    if (!m_apBodyPiece[0] || !m_apBodyPiece[1] || (m_uEnemyFlags & FlagHit))
        return;
    const int iLevel = ArmourLevel();
    for (int i = 0; i < 3; ++i)
        KMecaShowNode(m_apBodyPiece[i], i == iLevel);
}

void CKHkBasicEnemy::FlyPiece(CSGLeaf* a_pPiece, KV3d& a_rVelocity)
{
    GfxMatrix* pMatrix = KMecaNodeMatrix(a_pPiece);
    if (!pMatrix || (a_pPiece->m_uFlags & CSGLeaf::FlagHidden))
        return;
    const float fDt = FrameDelta();
    // Gravity changes the speed before the position is moved: a piece rising at 4 slows to about
    // 3.02 in a step of 0.1 and climbs about 0.3. Each call covers one frame. Once below the
    // soldier's own height the piece is hidden, which also ends its flight on the next call.
    a_rVelocity.y -= 9.81f * fDt;
    pMatrix->m_vPos.x += a_rVelocity.x * fDt;
    pMatrix->m_vPos.y += a_rVelocity.y * fDt;
    pMatrix->m_vPos.z += a_rVelocity.z * fDt;
    KMecaNodeChanged(a_pPiece);
    if (pMatrix->m_vPos.y < m_v3Position.y)
        KMecaShowNode(a_pPiece, false);
}

void CKHkBasicEnemy::OnHit()
{
    CSGBranch* pRoot = KMecaSceneRoot();
    const bool bHeadShown = m_pHeadPiece && !(m_pHeadPiece->m_uFlags & CSGLeaf::FlagHidden);
    // Hanging under the scene root marks a piece as already thrown off, so its starting speed is
    // set once, and later calls only carry the flight on.
    if (bHeadShown && pRoot && m_pHeadPiece->m_pParent != pRoot)
    {
        KMecaHangUnderRoot(m_pHeadPiece);
        m_v3HeadPieceVelocity = {0.0f, 4.0f, 0.0f};
    }
    CSGLeaf* pBody = nullptr;
    for (CSGLeaf* p : m_apBodyPiece)
        if (p && !(p->m_uFlags & CSGLeaf::FlagHidden))
            pBody = p;
    if (pBody && pRoot && pBody->m_pParent != pRoot)
    {
        KMecaHangUnderRoot(pBody);
        const GfxMatrix* pWorld = m_pNode ? m_pNode->GetWorldMatrix() : nullptr;
        // The body piece leaves along the soldier's right side with some lift. With right as (1,
        // 0, 0), which is also the fallback, its velocity is (4, 3, 0).
        const GfxVector3 vRight = pWorld ? pWorld->m_vRight : GfxVector3{1.0f, 0.0f, 0.0f};
        m_v3BodyPieceVelocity = {vRight.x * 4.0f, vRight.y * 4.0f + 3.0f, vRight.z * 4.0f};
    }
    if (m_pHeadPiece && pRoot && m_pHeadPiece->m_pParent == pRoot)
        FlyPiece(m_pHeadPiece, m_v3HeadPieceVelocity);
    for (CSGLeaf* p : m_apBodyPiece)
        if (p && pRoot && p->m_pParent == pRoot)
            FlyPiece(p, m_v3BodyPieceVelocity);
}

void CKHkBasicEnemy::AttachPiece(CSGLeaf* a_pPiece, const CSAttachPoint& a_rPoint, float a_fScale)
{
    if (!a_pPiece)
        return;
    a_rPoint.Attach(a_pPiece);
    if (GfxMatrix* pMatrix = KMecaNodeMatrix(a_pPiece))
    {
        for (GfxVector3* pRow : {&pMatrix->m_vRight, &pMatrix->m_vUp, &pMatrix->m_vAt})
            *pRow = {pRow->x * a_fScale, pRow->y * a_fScale, pRow->z * a_fScale};
        // The scaled axes may no longer have unit length, so the flags that vouch for a normal or
        // identity matrix have to go. The position is not scaled.
        pMatrix->m_uFlags &= ~(GfxMatrixNormal | GfxMatrixIdentity);
        KMecaNodeChanged(a_pPiece);
    }
}

void CKHkBasicEnemy::OnRecovered()
{
    // The first body piece is shown as a default, which remains if UpdateArmour returns early. The
    // pieces are hung back on their points before it picks the one that fits the hit points.
    KMecaShowNode(m_pHeadPiece, true);
    KMecaShowNode(m_apBodyPiece[0], true);
    KMecaShowNode(m_apBodyPiece[1], false);
    KMecaShowNode(m_apBodyPiece[2], false);
    AttachPiece(m_pHeadPiece, m_oHeadAttach, m_fHeadScale);
    for (CSGLeaf* p : m_apBodyPiece)
        AttachPiece(p, m_oBodyAttach, m_fBodyScale);
    UpdateArmour();
}

// ------------------------------------------------------------ collision

void CKHkBasicEnemy::SetVolume(bool a_bOn)
{
    KMecaSwitchVolume(m_pAttackVolume, a_bOn);
}

void CKHkBasicEnemy::DisableCollision()
{
    IKHkSquadSeizableEnemy::DisableCollision();
    SetVolume(false);
}

void CKHkBasicEnemy::PlaceCollision()
{
    IKHkSquadSeizableEnemy::PlaceCollision();
    const CKBasicEnemyCpnt* pCpnt = GetBasicCpnt();
    if (!pCpnt || !m_pAttackVolume || !m_pNode)
        return;
    CSAttachPoint oPoint;
    oPoint.m_pNode = m_pNode;
    const CAnimatedNode* pAnimated = AnimatedNode();
    // A bone index the animated node does not have, or a node that is not animated, falls back to
    // attaching the volume to the node itself.
    oPoint.m_u8Bone = pAnimated && pCpnt->m_u8HitBoxBone < pAnimated->GetBoneCount()
                          ? pCpnt->m_u8HitBoxBone
                          : CSAttachPoint::NodeItself;
    oPoint.m_v3Offset = pCpnt->m_v3HitBoxOffset;
    oPoint.Attach(m_pAttackVolume);
    if (auto* pBox = dynamic_cast<IKBoundingBox*>(m_pAttackVolume))
        SetVolumeExtents(pBox, pCpnt->m_v3HitBoxSize);
    else
        m_pAttackVolume->m_fRadius = V3dLength(pCpnt->m_v3HitBoxSize);
}

// ------------------------------------------------------------ the leader

int CKHkBasicEnemyLeader::Load(IKFile* a_pFile, int a_iKind)
{
    if (!CKHkBasicEnemy::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    KRecordFields oFields(a_pFile);
    // Two references of 4 bytes each follow the basic record, the animations before the sounds.
    return oFields.Holds(8) && oFields.KindRef(m_pOrderAnims, CAnimationDictionary::ClassWord) &&
                   oFields.KindRef(m_pOrderSounds, CKSoundDictionaryID::ClassWord)
               ? 1
               : 0;
}

void CKHkBasicEnemyLeader::Init(int a_iArgument)
{
    CKHkBasicEnemy::Init(a_iArgument);
    m_u8Order = NoOrder;
    m_u8OrderShown = NoOrder;
}

void CKHkBasicEnemyLeader::Restart()
{
    CKHkBasicEnemy::Restart();
    m_u8Order = NoOrder;
    m_u8OrderShown = NoOrder;
    // A flag left over from before the restart would send ChooseState into the order state with no
    // order to show.
    m_uEnemyFlags &= ~FlagOrder;
}

void CKHkBasicEnemyLeader::SetupStates()
{
    const KStateEntry oOrder = StateEntry<CKHkBasicEnemyLeader, &CKHkBasicEnemyLeader::OnOrderState>();
    BuildBasicStateTable(&oOrder);
}

std::uint8_t CKHkBasicEnemyLeader::ChooseState()
{
    const std::uint8_t uChoice = CKHkBasicEnemy::ChooseState();
    // An order can replace only state 0 and states 7 to 11; the base choices 1 to 6 come first.
    // When the order has just ended, one pass through state 0 is forced, even if the squad word
    // already asks for state 8, 9 or 10.
    if (uChoice == 0 || (uChoice >= 7 && uChoice <= 11))
    {
        if (m_uEnemyFlags & FlagOrder)
            return StateOrder;
        if (GetState() == StateOrder)
            return 0;
    }
    return uChoice;
}

int CKHkBasicEnemyLeader::OnMessage(int a_iMessage, void* a_pParameter)
{
    const int iAnswer = CKHkBasicEnemy::OnMessage(a_iMessage, a_pParameter);
    const int iMessage = a_iMessage & 0xFFFF;
    // This flag makes LocomotionChoice use its second set of animations, 28 to 32.
    if (iMessage == 0x4C1E)
        m_uEnemyFlags |= FlagStrikeWindow;
    if (iMessage >= 0x4D12 && iMessage <= 0x4D14)
    {
        const std::uint8_t uState = GetState();
        // In any other state the order is dropped rather than stored. Otherwise the message number
        // gives the order, 0x4D13 becoming 1, and its sound plays at once, before the state
        // changes.
        if (uState == 0 || (uState >= 7 && uState <= 11))
        {
            m_uEnemyFlags |= FlagOrder;
            m_u8Order = std::uint8_t(iMessage - 0x4D12);
            if (m_u8Order == 0)
                PlayOrderCueA();
            else if (m_u8Order == 1)
                PlayOrderCueB();
            else
                PlayOrderCueC();
        }
    }
    return iAnswer == 2 ? 2 : 0;
}

int CKHkBasicEnemyLeader::OnOrderState(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    // The order lasts as long as its animation. Clearing the flag lets ChooseState leave this
    // state, and clearing the order gives animation control back to the basic class.
    if (a_iPhase == CKStateTable::PhaseUpdate && AnimEndsThisFrame())
    {
        m_uEnemyFlags &= ~FlagOrder;
        m_u8Order = NoOrder;
        m_u8AnimRequest = 0;
    }
    return StateOrder;
}

void CKHkBasicEnemyLeader::ApplyAnimRequest()
{
    if (m_u8Order == NoOrder)
    {
        m_u8OrderShown = NoOrder;
        CKHkBasicEnemy::ApplyAnimRequest();
        return;
    }
    // An order already shown is only advanced, at plain frame time, so giving the same order again
    // does not restart its animation.
    if (m_u8OrderShown == m_u8Order)
    {
        if (CAnimatedNode* pNode = AnimatedNode())
            pNode->m_fAnimationTime += FrameDelta();
        return;
    }
    PlayAnim(m_pOrderAnims, m_u8Order, true, 0.0f);
    m_u8OrderShown = m_u8Order;
    // No request uses 255, so once the order is over the basic class sees a difference and starts
    // its own animation instead of advancing the order's.
    m_u8AnimCurrent = 255;
}

void CKHkBasicEnemyLeader::PlayOrderSound(std::uint32_t a_uIndex)
{
    if (!m_pOrderSounds || a_uIndex >= m_pOrderSounds->GetCount())
        return;
    KMecaPlaySound(m_pOrderSounds, a_uIndex, nullptr, m_fVoice);
}
