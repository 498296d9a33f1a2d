/*
 * Drives a flying squad enemy through seven states: wandering, defeated, hit, tumbling, hearth
 * run, attack run and climbing. The flags in m_uEnemyFlags are the shared state: contacts and
 * state handlers raise and drop them, and ChooseState turns them into one state by priority. The
 * moving states steer through Fly, which keeps m_v3Position within the squad's zone and hands the
 * heading to FaceAlong, while SyncNode copies the position to the node. UpdateStep stores the
 * frame time first, lets the base step run, then handles the torch, the animation and the flames.
 * The component supplies speeds and times, and most code copes with its absence by using zero.
 */
#include "Legacy/Gameplay/Enemies/CKHkJetPackRoman.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquadJetPack.h"
#include "Legacy/Gameplay/Enemies/CKJetPackRomanCpnt.h"
#include "Legacy/Gameplay/Enemies/IKProjectileType.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Mechanisms/CKHkHearth.h"
#include "Legacy/Gameplay/Mechanisms/CKHkTorch.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSoundLoops.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Effects/INodeFx.h"
#include "Legacy/Scene/Shadows/CKShadowCpnt.h"
#include "Legacy/Services/Shadow/CKSrvShadow.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Camera/CKCamera.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <algorithm>
#include <cmath>

namespace
{
const CKTClassRegistration<CKHkJetPackRoman> s_oJetPackRoman(2, 167);

// Radians per degree. FaceAlong uses it for the roll: 40 degrees become about 0.698.
constexpr float JetDegrees = 0.0174532925f;
// Animations of the list: flight, shot, tumble, hit, defeat, rising.
constexpr std::uint8_t JetAnimFlight = 0;
constexpr std::uint8_t JetAnimShot = 1;
constexpr std::uint8_t JetAnimTumble = 2;
constexpr std::uint8_t JetAnimHit = 3;
constexpr std::uint8_t JetAnimDefeat = 4;
constexpr std::uint8_t JetAnimRise = 5;
// Blend length used when the animation index changes. FlagUnblended bypasses it for one frame.
constexpr float JetBlend = 0.12f;

float JetLength(const KV3d& a_v)
{
    return std::sqrt(a_v.x * a_v.x + a_v.y * a_v.y + a_v.z * a_v.z);
}

KV3d JetSub(const KV3d& a_rA, const KV3d& a_rB)
{
    return {a_rA.x - a_rB.x, a_rA.y - a_rB.y, a_rA.z - a_rB.z};
}

// Normalised, or zero for a zero vector.
KV3d JetUnit(const KV3d& a_v)
{
    const float f = JetLength(a_v);
    // The zero result means "no direction". Callers test its length before steering by it, and a
    // division by zero here would spread NaN into the position and the node's matrix.
    return f > 0.0f ? KV3d{a_v.x / f, a_v.y / f, a_v.z / f} : KV3d{};
}

bool JetInsideBox(const CSBox& a_rBox, const KV3d& a_rAt)
{
    // Both ends count as inside, so a soldier exactly on a face of the zone still flies normally
    // and is not sent back to the centre.
    return a_rAt.x >= a_rBox.m_v3Min.x && a_rAt.x <= a_rBox.m_v3Max.x && a_rAt.y >= a_rBox.m_v3Min.y &&
           a_rAt.y <= a_rBox.m_v3Max.y && a_rAt.z >= a_rBox.m_v3Min.z && a_rAt.z <= a_rBox.m_v3Max.z;
}

// Within a sphere volume (its node's world position and its radius).
bool JetInsideSphere(const IKBoundingVolume* a_pSphere, const KV3d& a_rAt)
{
    // A missing volume contains nothing, so a soldier without a douse or hearth sphere simply
    // never puts anything out with it.
    if (!a_pSphere)
        return false;
    const KV3d d = JetSub(a_rAt, KMecaNodePosition(a_pSphere));
    // Squares are compared, which saves the root: at 1.5 units from a sphere of radius 2, 2.25 <=
    // 4 holds.
    return d.x * d.x + d.y * d.y + d.z * d.z <= a_pSphere->m_fRadius * a_pSphere->m_fRadius;
}

float JetRandomUnit()
{
    // Treats oRand as giving 0 to 32767, so the result runs from 0 to 1 with both ends possible.
    return float(oRand()) / 32767.0f;
}

template <class T, std::size_t N>
bool JetReadRefs(IKFile* a_pFile, std::array<T*, N>& a_rList, std::uint32_t a_uWord)
{
    // Stops at the first failed read. The remaining entries stay as they were, and the caller has
    // to give up the whole record.
    for (T*& rp : a_rList)
        if (!KReadKindRef(a_pFile, rp, a_uWord))
            return false;
    return true;
}
} // namespace

void V3dScaleToLength(KV3d& a_rV, float a_fLength)
{
    const float f = JetLength(a_rV);
    // A zero vector has no direction to keep, so it is left alone. Otherwise the direction stays:
    // (3, 0, 4) scaled to 10 becomes (6, 0, 8).
    if (f <= 0.0f)
        return;
    const float fScale = a_fLength / f;
    a_rV = {a_rV.x * fScale, a_rV.y * fScale, a_rV.z * fScale};
}

// ------------------------------------------------------------ record

int CKHkJetPackRoman::Load(IKFile* a_pFile, int a_iKind)
{
    // Kinds other than the level record are left wholly to the base class. The fields below exist
    // in the level record alone.
    if (a_iKind != KSaveLevel)
        return IKHkSquadEnemy::Load(a_pFile, a_iKind);
    // The level path calls IKHook directly and not the squad enemy's loader, because the enemy
    // record and the squad slot come after this class's own fields and are read further down.
    if (!IKHook::Load(a_pFile, a_iKind))
        return 0;
    // AddShadow does nothing while this mark is set, so a loaded soldier has to start
    // unregistered.
    m_oShadow.m_uRegistered = 0;
    {
        KRecordFields oFields(a_pFile);
        if (!oFields.Holds(int(RecordSize)))
            return 0;
    }
    // Read into a scratch Roman: a failed load leaves this one as it was.
    CKHkJetPackRoman o;
    const std::uint32_t uVolume = IKBoundingVolume::ClassWord;
    // The order of this chain is the order of the fields in the record. Moving one term would make
    // the later reads take the wrong words, and the chain stops at the first failure.
    const bool bRead = JetReadRefs(a_pFile, o.m_apJetVolumes, uVolume) &&
                       KReadKindRef(a_pFile, o.m_pDouseSphere, uVolume) &&
                       KReadKindRef(a_pFile, o.m_pHearthSphere, uVolume) &&
                       JetReadRefs(a_pFile, o.m_apJetFx, INodeFx::ClassWord) && o.m_oNozzlePoint.Read(a_pFile) &&
                       o.m_oLaunchPoint.Read(a_pFile) &&
                       KReadKindRef(a_pFile, o.m_pShotKind, IKProjectileType::ClassWord) &&
                       KReadKindRef(a_pFile, o.m_pAnims, CAnimationDictionary::ClassWord) &&
                       KReadKindRef(a_pFile, o.m_pJetSounds, CKSoundDictionaryID::ClassWord);
    if (!bRead)
        return 0;
    // The slot and its word go through locals for the same reason as the scratch Roman: a failed
    // read must not leave half a slot in the members.
    CSSquadSlot oSlot = m_oSquadSlot;
    std::uint32_t uSquadWord = m_uSquadWord;
    if (!LoadEnemyRecord(a_pFile) || !KReadSquadSlot(a_pFile, oSlot, uSquadWord))
        return 0;
    // Nothing can fail from here on, so the values read are now committed together.
    m_oSquadSlot = oSlot;
    m_uSquadWord = uSquadWord;
    m_apJetVolumes = o.m_apJetVolumes;
    m_pDouseSphere = o.m_pDouseSphere;
    m_pHearthSphere = o.m_pHearthSphere;
    m_apJetFx = o.m_apJetFx;
    m_oNozzlePoint = o.m_oNozzlePoint;
    m_oLaunchPoint = o.m_oLaunchPoint;
    m_pShotKind = o.m_pShotKind;
    m_pAnims = o.m_pAnims;
    m_pJetSounds = o.m_pJetSounds;
    return 1;
}

// ------------------------------------------------------------ messages

int CKHkJetPackRoman::OnMessage(int a_iMessage, void* a_pParameter)
{
    // The base class sees each message first. Its answer is kept in a local, so it can still be
    // returned after the soldier has been destroyed during a contact walk.
    const int iAnswer = IKHkSquadEnemy::OnMessage(a_iMessage, a_pParameter);
    // The message number is in the low 16 bits. The base class gets the full value.
    const int iMessage = a_iMessage & 0xFFFF;
    if (iMessage == CKSrvCollision::MessagePairContacts)
    {
        const CKJetPackRomanCpnt* pCpnt = GetJetCpnt();
        // Each body contact adds a push of half the flight speed. Pushes add up in m_v3Push until
        // Fly uses them and UpdateStep clears them: at a flight speed of 8, two contacts from the
        // same side give 8.
        const float fPush = pCpnt ? pCpnt->m_fFlightSpeed * 0.5f : 0.0f;
        const bool bStands = KWalkContacts(
            static_cast<CSPairContactLink*>(a_pParameter), m_oAnchor,
            [this, fPush](CSPairContactLink& r)
            {
                const IKBoundingVolume* pOurs = nullptr;
                const IKBoundingVolume* pOther = nullptr;
                // Returning true moves on to the next contact. Pairs that do not concern this
                // soldier are skipped in this way and do not end the walk.
                if (!KPairSides(r.m_pPair, this, pOurs, pOther))
                    return true;
                if (pOurs->m_pOwner != this)
                    return true;
                if (pOurs->m_uKindCode == 1)
                {
                    // Pushed away from what touched the body: a hero from where
                    // it stands, anything else from its volume.
                    KV3d vFrom = KMecaNodePosition(pOther);
                    auto* pHero = pOther->m_pOwner && pOther->m_pOwner->IsKindOf(HeroClassWord)
                                      ? dynamic_cast<IKHook*>(pOther->m_pOwner)
                                      : nullptr;
                    if (pHero)
                    {
                        vFrom = KMecaNodePosition(pHero->m_pNode);
                        // The fast-turn phase of an attack run, after aiming has ended. AttackRun
                        // and Fly treat it specially too, and a touch does not break off the run
                        // during it.
                        const bool bFastTurn = (m_uEnemyFlags & FlagAttackRun) && (m_uEnemyFlags & FlagFastTurn) &&
                                               !(m_uEnemyFlags & FlagAiming);
                        IKGrpLeader* pHeroes = KMecaHeroesGroup();
                        // Touching the leader of the heroes ends the attack run and sends the
                        // soldier back up. Another hero only causes the push.
                        if (!bFastTurn && pHeroes && pHeroes->GetLeader() == pHero)
                        {
                            m_uEnemyFlags = (m_uEnemyFlags & ~FlagAttackRun) | FlagClimb;
                            RemoveShadow();
                        }
                    }
                    // Points from the other object to the soldier. If both share the same position
                    // the unit vector is zero, and so is the push.
                    const KV3d d = JetUnit(JetSub(m_v3Position, vFrom));
                    m_v3Push = {m_v3Push.x + d.x * fPush, m_v3Push.y + d.y * fPush, m_v3Push.z + d.z * fPush};
                }
                else if (pOurs->m_uKindCode == 3)
                {
                    // Keeps a lasting touch from striking anew each frame. Every contact resets
                    // the timer and UpdateStep advances it, so at 60 frames a second it reads
                    // about 0.017 and the hitter is remembered. After a gap above 0.05 s the same
                    // volume counts as a new hit.
                    if (m_pLastHitter && m_fHitterTimer > 0.05f)
                        m_pLastHitter = nullptr;
                    m_fHitterTimer = 0.0f;
                    if (pOther == m_pLastHitter)
                        return true;
                    m_pLastHitter = pOther;
                    // The struck object's reaction may end this soldier. The walk then stops
                    // before any member is written.
                    if (!TellOther(pOther->m_pOwner, MessageStruck, this))
                        return false;
                    // FlagForce makes ChooseState run the entry of the hit state again even when
                    // the soldier is already in it, so a second hit during the first still costs a
                    // hit point.
                    m_uEnemyFlags |= FlagHit | FlagForce;
                }
                return true;
            });
        if (!bStands)
            return iAnswer;
    }
    else if (iMessage == CKSrvCollision::MessageProjectileContacts)
    {
        if (!KWalkContacts(static_cast<CSProjectileContactLink*>(a_pParameter), m_oAnchor,
                           [this](CSProjectileContactLink& r)
                           {
                               IKBoundingVolume* pProjectile = nullptr;
                               IKBoundingVolume* pStruck = nullptr;
                               // Contacts in which the projectile volume belongs to this soldier
                               // are left out. The others, including those whose volumes could not
                               // be told, go to the shot kind.
                               const bool bOwn = KMecaReportVolumes(r, pProjectile, pStruck) && pProjectile &&
                                                 pProjectile->m_pOwner == this;
                               if (!bOwn && m_pShotKind)
                                   m_pShotKind->OnContact(&r);
                               return true;
                           }))
            return iAnswer;
    }
    return iAnswer;
}

const CKJetPackRomanCpnt* CKHkJetPackRoman::GetJetCpnt() const
{
    // Null when there is no component or it is of another class, so callers have to check the
    // result.
    return dynamic_cast<const CKJetPackRomanCpnt*>(m_pCpnt);
}

const CKGrpSquad* CKHkJetPackRoman::GetFlightSquad() const
{
    // Null means there is no zone. Fly then accepts any position, and other code falls back to a
    // height of its own.
    return dynamic_cast<const CKGrpSquad*>(m_pGroup);
}

// ------------------------------------------------------------ life cycle

int CKHkJetPackRoman::Prepare(int a_iKind)
{
    const int iResult = IKHkSquadEnemy::Prepare(a_iKind);
    if (m_pJetSounds)
        for (std::uint32_t u = 0; u < SoundCount; ++u)
            KMecaBindSound(m_pJetSounds, m_pNode, u);
    return iResult;
}

void CKHkJetPackRoman::ReadBackNode()
{
    IKHkSquadEnemy::ReadBackNode();
    auto* pNode = dynamic_cast<CAnimatedNode*>(m_pNode);
    // The node gets the animation the index stands for, without a blend. The index is checked
    // against the dictionary first, since GetPair is meant for existing entries.
    if (pNode && m_pAnims && m_u8AnimCurrent < m_pAnims->GetCount())
        pNode->SetAnimation(m_pAnims->GetPair(m_u8AnimCurrent), 0.0f);
}

void CKHkJetPackRoman::SuspendSounds()
{
    for (std::uint32_t u = 0; u < SoundCount; ++u)
        KMecaStopSound(m_pJetSounds, u);
}

void CKHkJetPackRoman::Init(int a_iArgument)
{
    IKHkSquadEnemy::Init(a_iArgument);
    m_pSquadFx = nullptr;
    // With all the state flags down, ChooseState falls through to wandering. FlagUnblended is
    // raised next, so the first animation is set at once and not blended from an old one.
    m_uEnemyFlags &= ~(FlagDefeated | FlagHit | FlagTumble | FlagHearthRun | FlagAttackRun | FlagClimb |
                       FlagHandled | FlagShooting);
    m_uEnemyFlags |= FlagUnblended;
    m_fJetTimer = m_fAttackCooldown = m_fWanderTimer = 0.0f;
    m_v3Push = {};
    m_fHitterTimer = 0.0f;
    // Both facings start equal to the node's own, so the first FaceAlong has no leftover turn to
    // catch up with.
    m_v3Facing = m_v3SmoothFacing = ForwardAxis();
    m_fTurnRate = m_fLeanRate = 10.0f;
    for (INodeFx* p : m_apJetFx)
        if (auto* pParticles = dynamic_cast<CParticlesNodeFx*>(p))
            pParticles->m_uFlags |= CParticlesNodeFx::FlagClearPoints;
}

void CKHkJetPackRoman::Restart()
{
    IKHkSquadEnemy::Restart();
    // The same flags as in Init, except that FlagShooting is left as it is.
    m_uEnemyFlags &= ~(FlagDefeated | FlagHit | FlagTumble | FlagHearthRun | FlagAttackRun | FlagClimb | FlagHandled);
    m_uEnemyFlags |= FlagUnblended;
    const CKJetPackRomanCpnt* pCpnt = GetJetCpnt();
    // Replaces the rate of 10 from Init. A rate of zero, used without a component, freezes the
    // turn and the lean, because FaceAlong then moves by steps of zero.
    m_fTurnRate = m_fLeanRate = pCpnt ? pCpnt->m_fAttackTurnRate : 0.0f;
    VolumesOn();
    m_pSquadFx = nullptr;
    m_pJetTarget = nullptr;
    m_bTorchNear = false;
    ComputeCeiling();
    // Loop 1 accompanies the flight until Deactivate, SuspendSounds or the entry into defeat stops
    // it.
    KMecaPlayLoop(m_pJetSounds, 1, nullptr, m_pNode, 1.0f);
    // The shadow belongs to a shooting attack run, where AttackRun adds it. A restarted soldier
    // begins without it.
    RemoveShadow();
}

void CKHkJetPackRoman::Deactivate()
{
    IKHkSquadEnemy::Deactivate();
    VolumesOff();
    KMecaStopSound(m_pJetSounds, 1);
    KMecaShowNode(m_pNode, false);
}

void CKHkJetPackRoman::VolumesOn()
{
    for (IKBoundingVolume* p : m_apJetVolumes)
        KMecaSwitchVolume(p, true);
}

void CKHkJetPackRoman::VolumesOff()
{
    for (IKBoundingVolume* p : m_apJetVolumes)
        KMecaSwitchVolume(p, false);
}

void CKHkJetPackRoman::ComputeCeiling()
{
    const CKGrpSquad* pSquad = GetFlightSquad();
    const CKJetPackRomanCpnt* pCpnt = GetJetCpnt();
    if (!pSquad)
        return;
    const float fTop = pSquad->m_oZone.m_v3Max.y;
    const float fBottom = pSquad->m_oZone.m_v3Min.y;
    // Despite its name this is the lower edge of the band for wandering. With a zone from 0 to 20
    // and a fraction of 0.25 it is 20 - 20 * 0.25 = 15, so the soldier wanders between 15 and 20
    // and Climb brings it back above 15.
    m_fCeilingHeight = fTop - (fTop - fBottom) * (pCpnt ? pCpnt->m_fCeilingFraction : 0.0f);
}

void CKHkJetPackRoman::SyncNode()
{
    if (GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode))
    {
        // Only the position is written. The rotation is FaceAlong's work and must survive this
        // call.
        pMatrix->m_vPos = {m_v3Position.x, m_v3Position.y, m_v3Position.z};
        KMecaNodeChanged(m_pNode);
    }
}

KV3d CKHkJetPackRoman::ForwardAxis() const
{
    if (const GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode))
        return {pMatrix->m_vAt.x, pMatrix->m_vAt.y, pMatrix->m_vAt.z};
    // Without a matrix the heading comes from the yaw, level with the ground: yaw 0 gives (0, 0,
    // 1).
    return {std::sin(m_fYaw), 0.0f, std::cos(m_fYaw)};
}

void CKHkJetPackRoman::AddShadow()
{
    // Guards against registering the same shadow twice, since the attack run may ask for it more
    // than once.
    if (!m_pShadow || m_oShadow.m_uRegistered)
        return;
    auto* pNode = dynamic_cast<CNode*>(m_pNode);
    if (CKSrvShadow* pShadows = CKSrvShadow::GetInstance(); pShadows && pNode)
        pShadows->AddShadow(m_pShadow, pNode, &m_oShadow);
}

void CKHkJetPackRoman::RemoveShadow()
{
    if (m_pShadow && m_oShadow.m_uRegistered)
    {
        auto* pNode = dynamic_cast<CNode*>(m_pNode);
        if (CKSrvShadow* pShadows = CKSrvShadow::GetInstance(); pShadows && pNode)
            pShadows->RemoveShadow(pNode, m_pShadow);
        // Cleared even when the service or the node was not there, so a later AddShadow is not
        // blocked.
        m_oShadow.m_uRegistered = 0;
    }
}

// ------------------------------------------------------------ states

void CKHkJetPackRoman::SetupStates()
{
    // The position in this list is the state number, so the order has to match the State constants
    // that ChooseState and the handlers return.
    const KStateEntry aEntries[] = {StateEntry<CKHkJetPackRoman, &CKHkJetPackRoman::OnState0>(),
                                    StateEntry<CKHkJetPackRoman, &CKHkJetPackRoman::OnState1>(),
                                    StateEntry<CKHkJetPackRoman, &CKHkJetPackRoman::OnState2>(),
                                    StateEntry<CKHkJetPackRoman, &CKHkJetPackRoman::OnTumbleState>(),
                                    StateEntry<CKHkJetPackRoman, &CKHkJetPackRoman::OnHearthState>(),
                                    StateEntry<CKHkJetPackRoman, &CKHkJetPackRoman::OnAttackState>(),
                                    StateEntry<CKHkJetPackRoman, &CKHkJetPackRoman::OnClimbState>()};
    // The count has to follow the list above when a state is added or removed.
    BuildStateTable(aEntries, 7);
    EnterFirstState();
}

std::uint8_t CKHkJetPackRoman::ChooseState()
{
    const std::uint32_t u = m_uEnemyFlags;
    // The first raised flag wins, so lower ones can wait their turn. After a hit, FlagHit,
    // FlagTumble and FlagClimb are worked off in this order: the soldier shows the hit, tumbles,
    // then climbs, and wanders once none is left.
    const std::uint8_t uState = (u & FlagDefeated)    ? StateDefeated
                                : (u & FlagHit)       ? StateHit
                                : (u & FlagTumble)    ? StateTumble
                                : (u & FlagHearthRun) ? StateHearthRun
                                : (u & FlagAttackRun) ? StateAttackRun
                                : (u & FlagClimb)     ? StateClimb
                                                      : StateWander;
    const bool bCurrent = uState == GetState();
    // FlagHandled marks that the one-off work of these two entries is done. A last hit raises
    // FlagDefeated and FlagHandled together; the change of state clears the mark here, so the
    // defeat entry still pays its reward, once.
    if (uState == StateDefeated || uState == StateHit)
    {
        // Entered anew, or again by force: its entry runs afresh.
        if (!bCurrent || (u & FlagForce))
            m_uEnemyFlags &= ~FlagHandled;
    }
    else if (bCurrent)
        m_uEnemyFlags &= ~FlagHandled;
    return uState;
}

int CKHkJetPackRoman::OnState0(int a_iPhase, int)
{
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        // The effect is switched off before its pointer is dropped, as nothing here could reach it
        // afterwards.
        if (m_pSquadFx)
            KMecaSwitchFx(m_pSquadFx, false);
        m_pSquadFx = nullptr;
        m_pJetTarget = nullptr;
    }
    else if (a_iPhase == CKStateTable::PhaseUpdate)
    {
        m_u8AnimCurrent = JetAnimFlight;
        const CKJetPackRomanCpnt* pCpnt = GetJetCpnt();
        Wander(pCpnt ? pCpnt->m_fWanderSpeed : 0.0f, false);
    }
    return StateWander;
}

int CKHkJetPackRoman::OnState1(int a_iPhase, int)
{
    const CKJetPackRomanCpnt* pCpnt = GetJetCpnt();
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        for (INodeFx* p : m_apJetFx)
            KMecaSwitchFx(p, false);
        if (m_pSquadFx)
            KMecaSwitchFx(m_pSquadFx, false);
        // The effects above are switched off on any entry, but bonus, score and the message to the
        // squad must not be given twice for one defeat.
        if (m_uEnemyFlags & FlagHandled)
            return StateDefeated;
        const KV3d vUp{m_v3Position.x, m_v3Position.y + 1.5f, m_v3Position.z};
        if (IKHook* pBonus = KMecaSpawnBonus(1, vUp))
        {
            const float r1 = float(oRand());
            const float r2 = float(oRand());
            const float r3 = float(oRand());
            // The bonus flies off at random: sideways between -1 and 1 on x and z, upwards between
            // 2 and 4. A draw of 0 gives x = 1, a draw of 32767 gives x = -1.
            KMecaThrowBonus(pBonus, {1.0f - 2.0f * r1 / 32767.0f, 2.0f + 2.0f * r2 / 32767.0f,
                                     1.0f - 2.0f * r3 / 32767.0f});
        }
        if (pCpnt && pCpnt->m_u8DefeatShake)
        {
            if (auto* pCamera = KFindInPages<CKSrvCamera>(&CKYellowPages::GetCameraService))
                pCamera->RequestShake(pCpnt->m_fShakeAmplitude, pCpnt->m_fShakeValue2, pCpnt->m_u8ShakeMode,
                                      pCpnt->m_fShakeDuration, pCpnt->m_fShakeValue5);
        }
        KEnemyGameLayer& rLayer = KGetEnemyGameLayer();
        // The same reward is added to each of the totals, and only while scoring is active.
        if (pCpnt && rLayer.m_u8ScoreActive)
            for (std::int32_t& i : rLayer.m_ai32ScoreTotal)
                i += pCpnt->m_u8Reward;
        // The squad's answer may destroy the soldier: nothing of it is
        // touched then.
        if (!TellOther(m_pGroup, MessageBeaten, this))
            return StateDefeated;
        // Step 4 shows the defeat animation for 0.1 s. Step 5 then shows the rising one until the
        // soldier is gone.
        m_u8JetStep = 4;
        m_fJetTimer = 0.1f;
        m_u8AnimCurrent = JetAnimDefeat;
        // Upright, keeping the forward direction.
        if (GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode))
        {
            KV3d vAt = ForwardAxis();
            vAt.y = 0.0f;
            vAt = JetUnit(vAt);
            // A soldier facing straight up or down has no level direction. Its matrix is then left
            // unchanged.
            if (JetLength(vAt) > 0.0f)
            {
                // The position is kept aside and put back, so that building the new frame changes
                // the rotation alone.
                const GfxVector3 vPos = pMatrix->m_vPos;
                CSEnemyMove::FrameFromDirection(*pMatrix, vAt);
                pMatrix->m_vPos = vPos;
                KMecaNodeChanged(m_pNode);
            }
        }
        KMecaStopSound(m_pJetSounds, 1);
        m_uEnemyFlags |= FlagHandled;
    }
    else if (a_iPhase == CKStateTable::PhaseUpdate)
    {
        if (m_u8JetStep == 4)
        {
            m_fJetTimer -= m_fJetFrameTime;
            if (m_fJetTimer <= 0.0f)
                m_u8JetStep = 5;
        }
        m_u8AnimCurrent = m_u8JetStep == 4 ? JetAnimDefeat : JetAnimRise;
        // Without a squad the soldier's own height counts as the top, so it vanishes at once and
        // does not rise forever.
        const CKGrpSquad* pSquad = GetFlightSquad();
        const float fTop = pSquad ? pSquad->m_oZone.m_v3Max.y : m_v3Position.y;
        if (m_v3Position.y < fTop)
            m_v3Position.y += (pCpnt ? pCpnt->m_fRiseSpeed : 0.0f) * m_fJetFrameTime;
        else if (!(m_u32Flags & 1u) && !(m_pNode && (m_pNode->m_uFlags & CSGLeaf::FlagHidden)))
        {
            // Reached once the top of the zone is passed. Bit 0 of m_u32Flags records that the
            // soldier has been hidden, so this runs once, and leaving the state clears it.
            VolumesOff();
            m_u32Flags |= 1u;
            KMecaShowNode(m_pNode, false);
        }
    }
    else if (a_iPhase == CKStateTable::PhaseLeave)
        m_u32Flags &= ~1u;
    return StateDefeated;
}

int CKHkJetPackRoman::OnState2(int a_iPhase, int)
{
    // Read before the entry below may raise the flag. On leaving, it tells a beaten soldier from
    // one that goes on to tumble.
    const bool bDead = (m_uEnemyFlags & FlagDefeated) != 0;
    // FlagHandled keeps a single hit from being charged twice. The count is lowered only above
    // zero, because an unsigned byte would wrap from 0 to 255.
    if (a_iPhase == CKStateTable::PhaseEnter && !(m_uEnemyFlags & FlagHandled))
    {
        auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
        const CKTorvikPlayer* pPlayer = pManager ? pManager->GetCurrentPlayer() : nullptr;
        // A running power-up beats the soldier at the first hit.
        if (pPlayer && pPlayer->m_fPowerUpTime > 0.0f)
            m_u8HitPoints = 0;
        else if (m_u8HitPoints > 0)
            --m_u8HitPoints;
        if (pManager)
            pManager->CountComboHit();
        if (m_u8HitPoints > 0)
            KMecaPlaySound(m_pJetSounds, 0, nullptr, 1.0f);
        else
        {
            // The callback is optional and gets the enemy's index. It is called as soon as the
            // last point is lost, before the defeat state is entered.
            if (KGetEnemyGameLayer().m_pfnEnemyBeaten)
                KGetEnemyGameLayer().m_pfnEnemyBeaten(m_iEnemyIndex);
            m_uEnemyFlags |= FlagDefeated;
            // Picks one of three cries evenly: draws up to 10922 give 0, up to 21845 give 1, the
            // rest 2, hence sounds 4 to 6. The clamp protects the index if oRand ever leaves its
            // range.
            const int iCry = (oRand() * 3) >> 15;
            KMecaPlaySound(m_pJetSounds, std::uint32_t(4 + std::clamp(iCry, 0, 2)), nullptr, 1.0f);
        }
        // FlagClimb is raised now but waits behind the hit and the tumble. It also lets Fly take
        // the soldier below the wandering band while it tumbles.
        m_uEnemyFlags |= FlagClimb | FlagHandled | FlagUnblended;
        m_uEnemyFlags &= ~(FlagHearthRun | FlagAttackRun | FlagAiming);
        // A timer at zero makes Wander choose a new direction on the first tumbling frame, so the
        // old course is not kept.
        m_fWanderTimer = 0.0f;
    }
    else if (a_iPhase == CKStateTable::PhaseUpdate && !(m_uEnemyFlags & FlagDefeated))
    {
        m_u8JetStep = 3;
        // The end of this animation is what ends the state: UpdateAnimation drops FlagHit when it
        // has played out.
        m_u8AnimCurrent = JetAnimHit;
    }
    else if (a_iPhase == CKStateTable::PhaseLeave && !bDead)
        m_uEnemyFlags |= FlagTumble;
    return StateHit;
}

int CKHkJetPackRoman::OnTumbleState(int a_iPhase, int)
{
    const CKJetPackRomanCpnt* pCpnt = GetJetCpnt();
    if (a_iPhase == CKStateTable::PhaseEnter)
        m_fJetTimer = pCpnt ? pCpnt->m_fTumbleTime : 0.0f;
    else if (a_iPhase == CKStateTable::PhaseUpdate)
    {
        m_u8AnimCurrent = JetAnimTumble;
        if (!KMecaSoundPlaying(m_pJetSounds, 3))
            KMecaPlayLoop(m_pJetSounds, 3, nullptr, m_pNode, 1.0f);
        if (pCpnt && pCpnt->m_fTumbleSpeed != 0.0f)
            Wander(pCpnt->m_fTumbleSpeed, true);
        // Tested before the countdown, so the frame that finds the timer at zero still tumbles: 1
        // s at 0.25 s a frame gives five updates.
        if (m_fJetTimer <= 0.0f)
            m_uEnemyFlags &= ~FlagTumble;
        m_fJetTimer -= m_fJetFrameTime;
    }
    else if (a_iPhase == CKStateTable::PhaseLeave)
        KMecaStopSound(m_pJetSounds, 3);
    return StateTumble;
}

int CKHkJetPackRoman::OnHearthState(int a_iPhase, int)
{
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        // Hearth and attack runs share this sound. One still playing from an earlier run is not
        // started again.
        if (!KMecaSoundPlaying(m_pJetSounds, 2))
            KMecaPlaySound(m_pJetSounds, 2, nullptr, 1.0f);
        // HearthRun refills the timer while approaching. At zero, a soldier that is already at its
        // target climbs away without waiting.
        m_fJetTimer = 0.0f;
    }
    else if (a_iPhase == CKStateTable::PhaseUpdate)
    {
        m_u8AnimCurrent = JetAnimFlight;
        HearthRun();
    }
    return StateHearthRun;
}

int CKHkJetPackRoman::OnAttackState(int a_iPhase, int)
{
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        if (!KMecaSoundPlaying(m_pJetSounds, 2))
            KMecaPlaySound(m_pJetSounds, 2, nullptr, 1.0f);
    }
    else if (a_iPhase == CKStateTable::PhaseUpdate)
    {
        m_u8JetStep = 0;
        m_u8AnimCurrent = JetAnimFlight;
        AttackRun();
    }
    return StateAttackRun;
}

int CKHkJetPackRoman::OnClimbState(int a_iPhase, int)
{
    if (a_iPhase == CKStateTable::PhaseUpdate)
    {
        m_u8JetStep = 0;
        m_u8AnimCurrent = JetAnimFlight;
        Climb();
    }
    return StateClimb;
}

// ------------------------------------------------------------ flight

void CKHkJetPackRoman::Wander(float a_fSpeed, bool a_bTumble)
{
    const CKJetPackRomanCpnt* pCpnt = GetJetCpnt();
    // A direction lasts 1 to 2 seconds. Between choices a tumbling soldier whose course points
    // upwards has it mirrored downwards, since Fly may have replaced m_v3Wanted in the meantime.
    if (m_fWanderTimer <= 0.0f)
    {
        m_fWanderTimer = 1.0f + JetRandomUnit();
        KV3d d{};
        d.x = JetRandomUnit() - 0.5f;
        d.z = JetRandomUnit() - 0.5f;
        // The fall equals the level distance, which makes a dive of 45 degrees: x = 0.3 and z =
        // 0.4 give y = -0.5. Normal wandering only drifts a little up or down, scaled by the
        // ceiling fraction.
        if (a_bTumble)
            d.y = -std::sqrt(d.x * d.x + d.z * d.z);
        else
            d.y = (JetRandomUnit() - 0.5f) * (pCpnt ? pCpnt->m_fCeilingFraction : 0.0f);
        d = JetUnit(d);
        // A draw of exactly zero gives no direction. Wandering then keeps its old course and a
        // tumble goes forward.
        if (JetLength(d) > 0.0f)
            m_v3Wanted = d;
        else if (a_bTumble)
            m_v3Wanted = ForwardAxis();
    }
    else if (a_bTumble && m_v3Wanted.y > 0.0f)
        m_v3Wanted.y = -m_v3Wanted.y;
    m_fWanderTimer -= m_fJetFrameTime;
    // Fly receives m_v3Wanted by reference and also assigns it, so inside Fly the argument changes
    // together with the member.
    Fly(m_v3Wanted, a_fSpeed);
}

void CKHkJetPackRoman::Fly(const KV3d& a_rDirection, float a_fSpeed)
{
    const float dt = m_fJetFrameTime;
    const CKGrpSquad* pSquad = GetFlightSquad();
    KV3d vFace = a_rDirection;
    // Inside the zone the wish and the pushes count. Outside it, the other branch ignores both and
    // heads straight for the centre.
    if (!pSquad || JetInsideBox(pSquad->m_oZone, m_v3Position))
    {
        KV3d v{m_v3Push.x + a_rDirection.x * a_fSpeed, m_v3Push.y + a_rDirection.y * a_fSpeed,
               m_v3Push.z + a_rDirection.z * a_fSpeed};
        // The cap limits pushes and also corrects the wish itself, as m_v3Wanted holds a full
        // velocity after an accepted step. At speed 5 the next frame computes 5 * 5 = 25, which is
        // scaled back to 5.
        if (JetLength(v) > a_fSpeed)
            V3dScaleToLength(v, a_fSpeed);
        const KV3d vNew{m_v3Position.x + v.x * dt, m_v3Position.y + v.y * dt, m_v3Position.z + v.z * dt};
        const bool bRun = (m_uEnemyFlags & (FlagHearthRun | FlagAttackRun | FlagClimb)) != 0;
        // Runs and climbs may use the whole zone. Plain wandering must also stay at or above the
        // ceiling height, so it cannot sink down to the heroes.
        const bool bTaken = !pSquad || (JetInsideBox(pSquad->m_oZone, vNew) && (bRun || vNew.y >= m_fCeilingHeight));
        if (bTaken)
        {
            if (vNew.x == m_v3Position.x && vNew.y == m_v3Position.y && vNew.z == m_v3Position.z)
                m_u8AnimCurrent = JetAnimFlight;
            m_v3Position = vNew;
            m_v3Wanted = v;
        }
        else
        {
            // The step is refused and the soldier stays put this frame. Its next wish leads to the
            // middle of the upper band: with a ceiling height of 15 and a top of 20 that is a
            // height of 17.5.
            const CSBox& rBox = pSquad->m_oZone;
            const KV3d vCentre{(rBox.m_v3Min.x + rBox.m_v3Max.x) * 0.5f,
                               (m_fCeilingHeight + rBox.m_v3Max.y) * 0.5f,
                               (rBox.m_v3Min.z + rBox.m_v3Max.z) * 0.5f};
            m_v3Wanted = JetSub(vCentre, m_v3Position);
            // An attack run that meets the edge of the zone is over. Without this change it would
            // press against the edge until its time ran out.
            if (m_uEnemyFlags & FlagAttackRun)
            {
                m_uEnemyFlags = (m_uEnemyFlags & ~FlagAttackRun) | FlagClimb;
                RemoveShadow();
            }
        }
        const bool bFastTurn = (m_uEnemyFlags & FlagAttackRun) && (m_uEnemyFlags & FlagFastTurn) &&
                               !(m_uEnemyFlags & FlagAiming);
        // During the fast turn the soldier looks where it wants to go, undisturbed by pushes.
        // Otherwise it looks along its real velocity.
        vFace = bFastTurn ? a_rDirection : v;
    }
    else
    {
        const CSBox& rBox = pSquad->m_oZone;
        const KV3d vCentre{(rBox.m_v3Min.x + rBox.m_v3Max.x) * 0.5f, (rBox.m_v3Min.y + rBox.m_v3Max.y) * 0.5f,
                           (rBox.m_v3Min.z + rBox.m_v3Max.z) * 0.5f};
        // Keeping the inward direction in m_v3Wanted means that a wandering soldier goes on
        // inwards for a while after it is back inside.
        m_v3Wanted = JetUnit(JetSub(vCentre, m_v3Position));
        const float fStep = a_fSpeed * dt;
        m_v3Position = {m_v3Position.x + m_v3Wanted.x * fStep, m_v3Position.y + m_v3Wanted.y * fStep,
                        m_v3Position.z + m_v3Wanted.z * fStep};
        vFace = m_v3Wanted;
    }
    FaceAlong(vFace);
}

void CKHkJetPackRoman::FaceAlong(const KV3d& a_rVelocity)
{
    const float dt = m_fJetFrameTime;
    // Only the level part gives a heading. In a purely vertical flight the last one is kept.
    const KV3d vLevel = JetUnit({a_rVelocity.x, 0.0f, a_rVelocity.z});
    if (JetLength(vLevel) > 0.0f)
        m_v3Facing = vLevel;
    const KV3d vTo = JetSub(m_v3Facing, m_v3SmoothFacing);
    const float fGap = JetLength(vTo);
    // The smoothed facing moves towards the wanted one by a fixed step, with no overshoot: rate 10
    // at 0.02 s moves it by 0.2, and a smaller gap is closed exactly.
    const float fStep = m_fTurnRate * dt;
    if (fGap <= fStep)
        m_v3SmoothFacing = m_v3Facing;
    else
        m_v3SmoothFacing = {m_v3SmoothFacing.x + vTo.x / fGap * fStep, m_v3SmoothFacing.y + vTo.y / fGap * fStep,
                            m_v3SmoothFacing.z + vTo.z / fGap * fStep};
    KV3d vFacing = JetUnit(m_v3SmoothFacing);
    const KV3d vPrevious = ForwardAxis();
    // When turning right round, the smoothed facing passes straight through zero, where it has no
    // direction. The previous one serves for that frame.
    if (JetLength(vFacing) <= 0.0f)
        vFacing = vPrevious;
    m_fYaw = CSEnemyMove::HeadingOfDirection(vFacing);
    // Being part of a unit vector, the lean target lies between -1 and 1, which limits the roll
    // below to 40 degrees either way. It returns to zero when the soldier already faces its
    // heading.
    const KV3d vTurn = JetUnit(JetSub(m_v3Facing, vPrevious));
    m_fLeanTarget = vTurn.x;
    m_fLean = KMecaApproach(m_fLean, m_fLeanTarget, m_fLeanRate * dt);
    GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode);
    if (!pMatrix || JetLength(vFacing) <= 0.0f)
        return;
    const GfxVector3 vPos = pMatrix->m_vPos;
    CSEnemyMove::FrameFromDirection(*pMatrix, vFacing);
    // The roll about the forward axis: the right and up rows turned.
    const float fAngle = m_fLean * 40.0f * JetDegrees;
    const float c = std::cos(fAngle);
    const float s = std::sin(fAngle);
    // Both rows are copied first, because each new row mixes the two old ones. At full lean the
    // right row becomes 0.766 of itself plus 0.643 of the up row.
    const GfxVector3 vRight = pMatrix->m_vRight;
    const GfxVector3 vUp = pMatrix->m_vUp;
    pMatrix->m_vRight = {vRight.x * c + vUp.x * s, vRight.y * c + vUp.y * s, vRight.z * c + vUp.z * s};
    pMatrix->m_vUp = {vUp.x * c - vRight.x * s, vUp.y * c - vRight.y * s, vUp.z * c - vRight.z * s};
    pMatrix->m_vPos = vPos;
    KMecaNodeChanged(m_pNode);
}

void CKHkJetPackRoman::AttackRun()
{
    const CKJetPackRomanCpnt* pCpnt = GetJetCpnt();
    const CKGrpSquad* pSquad = GetFlightSquad();
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    if (!pCpnt)
        return;
    const float dt = m_fJetFrameTime;
    const float fBottom = pSquad ? pSquad->m_oZone.m_v3Min.y : 0.0f;
    const KV3d vHero = pHeroes ? pHeroes->GetLeaderPosition() : KV3d{};
    // The node's stamp matches the current frame. Aiming ends, and a hearth counts as reached,
    // only under this condition.
    const bool bDrawn = m_pNode && m_pNode->m_uStamp == KSceneFrameCounter();
    // The height comes from the bottom of the zone and not from the hero, so a jump does not lift
    // the target.
    KV3d vTarget{vHero.x, fBottom + pCpnt->m_fAttackHeight, vHero.z};
    if (m_uEnemyFlags & FlagAiming)
    {
        // The aim point: ahead of the hero as the camera sees it.
        KV3d vLead{};
        if (auto* pCamera = KFindInPages<CKSrvCamera>(&CKYellowPages::GetCameraService))
            if (const CKCamera* pView = pCamera->GetLevelCamera())
                vLead = JetUnit(JetSub(vHero, {pView->m_vEye.x, pView->m_vEye.y, pView->m_vEye.z}));
        // Only the level part of the unit vector is used. A camera 8 above and 6 behind the hero
        // gives (0, -0.8, 0.6), so a lead of 10 puts the point 6 beyond the hero. Without a camera
        // the lead is zero and the point lies over the hero.
        vTarget.x += vLead.x * pCpnt->m_fAttackLead;
        vTarget.z += vLead.z * pCpnt->m_fAttackLead;
        if (JetLength(JetSub(vTarget, m_v3Position)) < 1.0f && bDrawn)
        {
            m_uEnemyFlags &= ~FlagAiming;
            // The timer now measures the fast turn, and the cleared cooldown allows a shot as soon
            // as that turn is over. The soldier does not move on this frame.
            m_fJetTimer = pCpnt->m_fFastTurnTime;
            m_fAttackCooldown = 0.0f;
            if (m_uEnemyFlags & FlagShooting)
            {
                // The soldier comes down to shoot: its shadow shows.
                AddShadow();
                m_u8AnimCurrent = JetAnimShot;
            }
            return;
        }
    }
    else
    {
        if (m_uEnemyFlags & FlagShooting)
            m_u8AnimCurrent = JetAnimShot;
        // Second phase: the soldier turns back towards the hero at the higher rate. It flies on
        // but does not shoot, and the run cannot end here by distance or time.
        if ((m_uEnemyFlags & FlagFastTurn) && m_fJetTimer > 0.0f)
        {
            m_fJetTimer -= dt;
            m_fTurnRate = pCpnt->m_fFastTurnRate;
        }
        else
        {
            // The flag is still up on the first frame after the turn, so the run time is loaded
            // exactly once. Clearing the flag before this test would leave the timer at zero and
            // end the run at once.
            if (m_uEnemyFlags & FlagFastTurn)
                m_fJetTimer = pCpnt->m_fAttackRunTime;
            m_uEnemyFlags &= ~FlagFastTurn;
            m_fTurnRate = pCpnt->m_fAttackTurnRate;
            // The run ends within half a unit of its target or when its time is up, whichever
            // comes first.
            if (JetLength(JetSub(vTarget, m_v3Position)) < 0.5f || m_fJetTimer <= 0.0f)
            {
                m_uEnemyFlags = (m_uEnemyFlags & ~FlagAttackRun) | FlagClimb;
                RemoveShadow();
                return;
            }
            m_fJetTimer -= dt;
            const float fHeroDistance = JetLength(JetSub(vHero, m_v3Position));
            // A shot needs the order to shoot, a shot kind, a leader in range and a finished
            // cooldown. On the other frames of this phase the cooldown runs down.
            if ((m_uEnemyFlags & FlagShooting) && m_pShotKind && fHeroDistance < pCpnt->m_fShotRange &&
                m_fAttackCooldown <= 0.0f)
            {
                m_fAttackCooldown = pCpnt->m_fShotCooldown;
                KV3d vFrom{};
                m_oLaunchPoint.GetWorldPoint(vFrom);
                // A launch point without a node gives no usable position, so the shot starts from
                // the soldier itself.
                if (!m_oLaunchPoint.m_pNode)
                    vFrom = m_v3Position;
                m_pShotKind->Launch(vFrom, JetUnit(JetSub(vHero, vFrom)), pCpnt->m_fShotSpeed, this);
            }
            else
                m_fAttackCooldown -= dt;
        }
    }
    // Lit hearths of the squad under the run are put out.
    if (const auto* pJetSquad = dynamic_cast<const CKGrpSquadJetPack*>(pSquad))
        for (IKHook* pTarget : pJetSquad->m_apJetTargets)
            if (auto* pHearth = dynamic_cast<CKHkHearth*>(pTarget))
            {
                // The hearth is tested at the height at which the soldier passes over it, not at
                // its own. HearthRun uses the same height, so both judge a hearth alike.
                KV3d vAt = KMecaNodePosition(pHearth->m_pNode);
                vAt.y = fBottom + pCpnt->m_fHearthHeight;
                if (pHearth->IsLit() && JetInsideSphere(m_pHearthSphere, vAt))
                    pHearth->PutOut();
            }
    Fly(JetUnit(JetSub(vTarget, m_v3Position)), pCpnt->m_fFlightSpeed);
}

void CKHkJetPackRoman::HearthRun()
{
    const CKJetPackRomanCpnt* pCpnt = GetJetCpnt();
    // With no target or no component there is nothing to fly to. Changing to a climb keeps the
    // soldier from staying in this state.
    if (!m_pJetTarget || !pCpnt)
    {
        m_uEnemyFlags = (m_uEnemyFlags & ~FlagHearthRun) | FlagClimb;
        return;
    }
    const CKGrpSquad* pSquad = GetFlightSquad();
    const float fBottom = pSquad ? pSquad->m_oZone.m_v3Min.y : 0.0f;
    KV3d vTarget = KMecaNodePosition(m_pJetTarget->m_pNode);
    vTarget.y = fBottom + pCpnt->m_fHearthHeight;
    if (auto* pHearth = dynamic_cast<CKHkHearth*>(m_pJetTarget))
        if (pHearth->IsLit() && JetInsideSphere(m_pHearthSphere, vTarget))
            pHearth->PutOut();
    const bool bDrawn = m_pNode && m_pNode->m_uStamp == KSceneFrameCounter();
    if (JetLength(JetSub(vTarget, m_v3Position)) < 0.5f && bDrawn)
    {
        // Once there, the soldier hovers without flying until the wait has run down, then climbs.
        if (m_fJetTimer <= 0.0f)
            m_uEnemyFlags = (m_uEnemyFlags & ~FlagHearthRun) | FlagClimb;
        m_fJetTimer -= m_fJetFrameTime;
        return;
    }
    // Refilled on each frame of the approach, so the wait starts on arrival. Leaving the half-unit
    // range starts it over.
    m_fJetTimer = pCpnt->m_fHearthWait;
    Fly(JetUnit(JetSub(vTarget, m_v3Position)), pCpnt->m_fFlightSpeed);
}

void CKHkJetPackRoman::Climb()
{
    const CKJetPackRomanCpnt* pCpnt = GetJetCpnt();
    // Strictly above the ceiling height, a position from which Wander's steps can be accepted
    // again. FlagClimb has to stay up until then, or Fly would refuse each step below that height.
    if (m_v3Position.y > m_fCeilingHeight)
    {
        m_uEnemyFlags &= ~FlagClimb;
        return;
    }
    KV3d vForward = ForwardAxis();
    vForward.y = 0.0f;
    vForward = JetUnit(vForward);
    // Forward and up in equal parts give a climb of 45 degrees. With no level heading left, it
    // goes straight up.
    Fly(JetUnit({vForward.x, 1.0f, vForward.z}), pCpnt ? pCpnt->m_fFlightSpeed : 0.0f);
}

// ------------------------------------------------------------ the frame

void CKHkJetPackRoman::UpdateStep()
{
    // Has to come first: flight, timers and animation all read this value and not the frame time
    // itself.
    m_fJetFrameTime = FrameDelta();
    // The sector and the ground under the soldier: where its shadow and
    // the squad's trail lie.
    KProbeMecaGround(nullptr, m_oProbe, m_oGround, m_v3Position);
    // The base step may lead to the soldier's destruction, for example through the squad's answer
    // to a defeat. After that no member may be touched.
    const oCLifeGuard oAlive(m_oAnchor);
    IKHkSquadEnemy::UpdateStep();
    if (!oAlive.IsAlive())
        return;
    // A wandering soldier does not threaten the torch. All the other states do, as they can bring
    // it down to the heroes.
    if (GetState() != StateWander)
        CheckTorch();
    // Comes after the base step, so that it plays the animation chosen for this frame.
    UpdateAnimation();
    if (!(m_uEnemyFlags & FlagDefeated))
        FireFlames();
    // The pushes have been used by now. Those gathered from here on count for the next step.
    m_v3Push = {};
    m_fHitterTimer += m_fJetFrameTime;
    // Dropped last, because UpdateAnimation still needs it. The flag thus holds for a single
    // frame.
    m_uEnemyFlags &= ~FlagUnblended;
}

void CKHkJetPackRoman::CheckTorch()
{
    CKHkTorch* pTorch = CKHkTorch::HeldByHeroes();
    if (!pTorch)
    {
        m_bTorchNear = false;
        return;
    }
    const KV3d vTorch = KMecaNodePosition(pTorch->m_pNode);
    const KV3d d = JetSub(vTorch, m_v3Position);
    // The three axis tests are cheap and spare the root for a torch that is far away.
    const bool bNear = std::fabs(d.x) <= TorchRange && std::fabs(d.y) <= TorchRange && std::fabs(d.z) <= TorchRange &&
                       JetLength(d) <= TorchRange;
    if (!bNear)
    {
        m_bTorchNear = false;
        return;
    }
    // A torch coming into range gets a full second before the first loss, then loses flame once a
    // second. Leaving the range resets this.
    if (!m_bTorchNear)
    {
        m_bTorchNear = true;
        m_fDouseTimer = 1.0f;
    }
    m_fDouseTimer -= m_fJetFrameTime;
    if (m_fDouseTimer > 0.0f)
        return;
    m_fDouseTimer = 1.0f;
    const CKJetPackRomanCpnt* pCpnt = GetJetCpnt();
    const int iLevel = pTorch->GetFlameLevel();
    if (!pCpnt || iLevel < 1)
        return;
    int iAmount = 0;
    // The douse sphere is asked first, so a torch inside both spheres suffers the near amount and
    // not the sum of the two.
    if (JetInsideSphere(m_pDouseSphere, vTorch))
        iAmount = pCpnt->m_u8DouseNear;
    else if (JetInsideSphere(m_pHearthSphere, vTorch))
        iAmount = pCpnt->m_u8DouseFar;
    if (iAmount <= 0)
        return;
    // Taking 2 from a level of 3 leaves 1, and the next time 2 >= 1 puts the torch out. The level
    // therefore never drops to zero or below through SetFlameLevel.
    if (iAmount >= iLevel)
        pTorch->PutOut(0);
    else
        pTorch->SetFlameLevel(iLevel - iAmount);
}

void CKHkJetPackRoman::FireFlames()
{
    KV3d vNozzle = m_v3Position;
    if (m_oNozzlePoint.m_pNode)
        m_oNozzlePoint.GetWorldPoint(vNozzle);
    KV3d vDown{0.0f, -1.0f, 0.0f};
    // The flames leave against the node's own up axis and so tilt with the lean. Without a matrix
    // they point straight down.
    if (const GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode))
        vDown = {-pMatrix->m_vUp.x, -pMatrix->m_vUp.y, -pMatrix->m_vUp.z};
    // The cast also passes over empty entries and effects that are not particles.
    for (INodeFx* p : m_apJetFx)
        if (auto* pParticles = dynamic_cast<CParticlesNodeFx*>(p))
            KMecaBurstAt(pParticles, vNozzle, &vDown);
    if (auto* pTrail = dynamic_cast<CParticlesNodeFx*>(m_pSquadFx))
        KMecaBurstAt(pTrail, SquadFxPoint());
}

KV3d CKHkJetPackRoman::SquadFxPoint() const
{
    // The height of the trail is taken from the ground contact if there is one, else from the
    // bottom of the zone, else from the soldier itself.
    float fGround = m_v3Position.y;
    if (m_oGround.m_iState <= CSGroundContact::FarBelow && m_oGround.m_pMesh)
        fGround = KMecaContactPoint(m_oGround).y;
    else if (const CKGrpSquad* pSquad = GetFlightSquad())
        fGround = pSquad->m_oZone.m_v3Min.y;
    return {m_v3Position.x, fGround, m_v3Position.z};
}

void CKHkJetPackRoman::UpdateAnimation()
{
    auto* pNode = dynamic_cast<CAnimatedNode*>(m_pNode);
    // Covers a missing node, a missing dictionary and an index beyond its end. In those cases no
    // animation is set.
    const bool bHasAnim = pNode && m_pAnims && m_u8AnimCurrent < m_pAnims->GetCount();
    if (m_uEnemyFlags & FlagUnblended)
    {
        if (bHasAnim)
            pNode->SetAnimation(m_pAnims->GetPair(m_u8AnimCurrent), 0.0f);
    }
    else if (m_u8AnimCurrent == m_u8AnimPrevious)
    {
        if (pNode)
            pNode->m_fAnimationTime += m_fJetFrameTime;
        // The hit animation played out ends the hit.
        const bool bOver = !pNode || !pNode->m_pCurrent || pNode->IsAnimationOver(m_fJetFrameTime);
        // A node without an animation counts as played out, so the hit cannot last forever. On the
        // first frame of a hit FlagUnblended takes the other branch, so this test comes a frame
        // later at the earliest.
        if (m_u8AnimCurrent == JetAnimHit && bOver)
            m_uEnemyFlags &= ~FlagHit;
    }
    else if (bHasAnim)
        pNode->SetAnimationBlended(m_pAnims->GetPair(m_u8AnimCurrent), 1, 0.0f, JetBlend);
    // Stored even if nothing could be set, so the next frame compares with the index asked for
    // last.
    m_u8AnimPrevious = m_u8AnimCurrent;
}
