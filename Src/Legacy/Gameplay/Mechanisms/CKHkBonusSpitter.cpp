/*
 * Spits bonuses out of a mouth node towards the leader, fed from two sources: a credit raised by
 * messages, and single kinds handed out from the group's queue. Enqueue puts kinds into a ring,
 * HandOutAt gives at most one per call to a suitable spitter as its pending kind, and that
 * spitter's UpdateAt turns the mouth, spawns the bonus and clears the pending kind. A pending kind
 * goes before credit and skips the wait. Both sides compare the last spit time with the group's
 * minimum interval, so they must be given the same clock.
 */
#include "Legacy/Gameplay/Mechanisms/CKHkBonusSpitter.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Bonuses/CKGrpBonus.h"
#include "Legacy/Gameplay/Bonuses/CKHkBasicBonus.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Mechanisms/CKGrpMeca.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/KNodeHelpers.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <cmath>

namespace
{
const CKTClassRegistration<CKHkBonusSpitter> s_oSpitterRegistration(2, 194);
const CKTClassRegistration<CKGrpBonusSpitter> s_oSpitterGroupRegistration(4, 76);

constexpr int SpitterCreditSteps[CKHkBonusSpitter::CreditSteps] = {1, 5, 10, 25, 50, 100, 250};
constexpr float SpitterFullTurn = 6.2831855f;

float SpitterTotal(IKTime* a_pTime)
{
    // A null time, or one that is not a CKTime, counts as time 0.
    const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
    return pTime ? pTime->GetTotal() : 0.0f;
}

// Within r by each axis, then by the squared distance (inclusive); the
// vertical axis only when a_bVertical.
bool SpitterWithin(const KV3d& a_rA, const KV3d& a_rB, float a_fRadius, bool a_bVertical)
{
    const float fX = a_rA.x - a_rB.x;
    const float fY = a_bVertical ? a_rA.y - a_rB.y : 0.0f;
    const float fZ = a_rA.z - a_rB.z;
    if (std::fabs(fX) > a_fRadius || std::fabs(fY) > a_fRadius || std::fabs(fZ) > a_fRadius)
        return false;
    // With radius 5, offsets of 3 and 4 give 25 and are inside; offsets of 4 and 4 pass the axis
    // tests but give 32 and are outside.
    return fX * fX + fY * fY + fZ * fZ <= a_fRadius * a_fRadius;
}

KV3d SpitterVector(const GfxVector3& a_rV)
{
    return {a_rV.x, a_rV.y, a_rV.z};
}
} // namespace

// The result may be null, and UpdateAt allows for it: the interval is then 0 and the spit has no
// sound or effect.
CKGrpBonusSpitter* KSpitterGroup()
{
    CKGrpMeca* pGroup = KMecaGroup();
    return pGroup ? KCastKindRef<CKGrpBonusSpitter>(pGroup->m_pSpitterGroup, CKGrpBonusSpitter::ClassWord) : nullptr;
}

// --- the spitter ---------------------------------------------------------------

int CKHkBonusSpitter::OnMessage(int a_iMessage, void* a_pParameter)
{
    if (IKHkMeca::OnMessage(a_iMessage, a_pParameter) == 0)
        return 0;
    const int iMessage = a_iMessage & 0xFFFF;
    // The offset from MessageAddCredit is the step: offset 3 adds 25.
    if (iMessage >= MessageAddCredit && iMessage < MessageAddCredit + CreditSteps)
    {
        AddCredit(iMessage - MessageAddCredit);
        return 0;
    }
    if (iMessage == MessageClearCredit)
    {
        SetCredit(0);
        return 0;
    }
    return 1;
}

void CKHkBonusSpitter::AddCredit(int a_iStep)
{
    if (a_iStep < 0 || a_iStep >= CreditSteps)
        return;
    int iCredit = GetCredit() + SpitterCreditSteps[a_iStep];
    // A file limit of 0 means no limit. Otherwise the credit is cut to what is left: 8 plus 25 is
    // 33, and with 20 left it becomes 20. With nothing left it becomes 0.
    if (GetFileLimit() != 0 && GetLimit() < iCredit)
        iCredit = GetLimit();
    SetCredit(iCredit > MaxCredit ? MaxCredit : iCredit);
}

int CKHkBonusSpitter::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel || a_iKind == KSaveCheckpoint)
        KRegisterForSave(this);
    return 1;
}

int CKHkBonusSpitter::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    KWriteObjectRef(a_pFile, m_pBody);
    KWriteObjectRef(a_pFile, m_pMouth);
    const float afFloats[3] = {m_fRadius, m_fSize, m_fSpitOffset};
    a_pFile->WriteValues(afFloats, 4, 3);
    a_pFile->WriteValues(&m_u32BonusKind, 4, 1);
    return 1;
}

int CKHkBonusSpitter::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    float afFloats[3] = {};
    // 24 bytes: two references, three floats and the bonus kind, 4 each. The floats pass through a
    // local array, so a short record leaves the radius, size and offset as they were.
    if (!KRecordHolds(a_pFile, 24) || !KReadKindRef(a_pFile, m_pBody, CSGLeaf::ClassWord)
        || !KReadKindRef(a_pFile, m_pMouth, CSGLeaf::ClassWord) || a_pFile->ReadValues(afFloats, 4, 3) != 12
        || !KReadValue(a_pFile, m_u32BonusKind))
        return 0;
    m_fRadius = afFloats[0];
    m_fSize = afFloats[1];
    m_fSpitOffset = afFloats[2];
    // The working limit starts at the file's figure and is counted down by UpdateAt; neither
    // OnRestart nor Activate refills it.
    SetLimit(GetFileLimit());
    return 1;
}

void CKHkBonusSpitter::OnStart()
{
    m_u32Flags &= ~FlagActive;
    // Scales the random number to a turn: 16384 gives about 3.14, half a turn. It is drawn at the
    // start and reused by each Activate.
    m_fYaw = float(oRand()) / 32767.0f * SpitterFullTurn;
}

void CKHkBonusSpitter::OnRestart()
{
    // -1 stands for no pending kind; values from 0 up are kinds to spit.
    m_i32PendingKind = -1;
    SetCredit(0);
}

void CKHkBonusSpitter::Activate()
{
    // A kind dropped here does not return to the queue, since HandOutAt has already taken it out.
    m_i32PendingKind = -1;
    SetCredit(0);
    KMecaSetNodeYaw(m_pMouth, m_fYaw);
    m_u32Flags &= ~FlagSelected;
    // Far enough back for the interval to be over at once: at total time 0, an interval of up to
    // 100 passes.
    m_fLastSpitTime = -100.0f;
    m_u32Flags |= FlagActive;
}

void CKHkBonusSpitter::Deactivate()
{
    // Takes the spitter out of HandOutAt's choice. Its credit and pending kind are not cleared
    // here but by the next Activate.
    m_u32Flags &= ~FlagActive;
}

void CKHkBonusSpitter::OnSelected()
{
    KMecaPlaceMarker(m_pNode, m_fSize);
    m_u32Flags |= FlagSelected;
}

void CKHkBonusSpitter::OnDeselected()
{
    m_u32Flags &= ~FlagSelected;
}

void CKHkBonusSpitter::Update(IKTime* a_pTime)
{
    UpdateAt(SpitterTotal(a_pTime));
}

void CKHkBonusSpitter::UpdateAt(float a_fTotal)
{
    // 1. Nothing while selected or with nothing to spit.
    if (IsSelected() || (m_i32PendingKind < 0 && GetCredit() == 0) || !m_pMouth)
        return;
    // 2. The leader within reach of the mouth, not straight above or below.
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    IKHook* pLeader = pHeroes ? pHeroes->GetLeader() : nullptr;
    if (!pLeader)
        return;
    const KV3d L = pHeroes->GetLeaderPosition();
    const KV3d M = KMecaNodePosition(m_pMouth);
    // Equal x and z would make fLength 0 and the division below invalid, so this exit has to stay
    // ahead of it.
    if (!SpitterWithin(L, M, m_fRadius, true) || (L.x == M.x && L.z == M.z))
        return;
    // 3. The horizontal direction to the leader.
    KV3d D = {L.x - M.x, 0.0f, L.z - M.z};
    const float fLength = std::sqrt(D.x * D.x + D.z * D.z);
    D = {D.x / fLength, 0.0f, D.z / fLength};
    // 4. Turning takes the frame, unless the leader is close or faced.
    const GfxMatrix* pWorld = m_pMouth->GetWorldMatrix();
    const KV3d vForward = pWorld ? SpitterVector(pWorld->m_vAt) : KV3d{0.0f, 0.0f, 1.0f};
    const KV3d vUp = pWorld ? SpitterVector(pWorld->m_vUp) : KV3d{0.0f, 1.0f, 0.0f};
    // Closeness is horizontal and uses the marker size as its radius. Returning after the turn
    // lets a later update read the turned matrix, so the bonus leaves along the new forward.
    if (!SpitterWithin(L, M, m_fSize, false) && vForward.x * D.x + vForward.y * D.y + vForward.z * D.z < FacingCosine)
    {
        FaceDirection(m_pMouth, GfxVector3{D.x, D.y, D.z}, GfxVector3{0.0f, 1.0f, 0.0f});
        return;
    }
    // 5. The kind: a pending one at once, the credit's after the interval.
    std::int32_t iKind = m_i32PendingKind;
    CKGrpBonusSpitter* pGroup = KSpitterGroup();
    if (iKind < 0)
    {
        const float fInterval = pGroup ? pGroup->m_fMinInterval : 0.0f;
        // With an interval of 0.5 and a last spit at 10.0, a total of 10.4 waits and 10.5 spits.
        if (!(fInterval + m_fLastSpitTime <= a_fTotal))
            return;
        iKind = std::int32_t(m_u32BonusKind);
    }
    // 6. Out of the mouth, forwards and upwards.
    const KV3d S = {M.x + vUp.x * m_fSpitOffset, M.y + vUp.y * m_fSpitOffset, M.z + vUp.z * m_fSpitOffset};
    // The upward speed is drawn apart from the mouth's tilt: a random 0 gives 5, 16384 about 10
    // and 32767 gives 15.
    const KV3d V = {vForward.x * 10.0f, 5.0f + float(oRand()) / 32767.0f * 10.0f, vForward.z * 10.0f};
    // 7. A bonus of the kind, flying to the leader; none free: nothing spent.
    CKGrpBonus* pBonuses = iKind >= 0 ? KGetBonusGroup() : nullptr;
    // A credit kind too large for a signed 32-bit value is negative by now, so no bonus group is
    // asked for it.
    IKHkBonus* pSpawned = pBonuses ? pBonuses->SpawnFromPool(std::uint32_t(iKind), S) : nullptr;
    // Leaving before the spit time is stamped means the next update tries again without waiting
    // out the interval.
    if (!pSpawned)
        return;
    // A spawned bonus of another class gets no target or velocity here, yet it still counts as
    // spat.
    if (auto* pBonus = dynamic_cast<CKHkBasicBonus*>(pSpawned))
    {
        pBonus->m_pTarget = pLeader;
        pBonus->m_vVelocity = V;
        pBonus->m_fAge = 0.0f;
    }
    // 8.
    m_fLastSpitTime = a_fTotal;
    if (pGroup)
        pGroup->PlaySpit(S, V);
    // 9. What was spat is spent.
    if (m_i32PendingKind >= 0)
    {
        // A pending kind costs neither credit nor limit.
        m_i32PendingKind = -1;
        return;
    }
    // The credit is not 0 here: without a pending kind, a credit of 0 has already returned at the
    // top.
    SetCredit(GetCredit() - 1);
    // Counts credited bonuses down: a file limit of 3 lets three out, after which AddCredit can
    // only give 0.
    if (GetFileLimit() != 0 && GetLimit() > 0)
        SetLimit(GetLimit() - 1);
}

// --- the group -----------------------------------------------------------------

void CKGrpBonusSpitter::Clear()
{
    ClearGroup();
    // With the list emptied no spitter can be the current one; the next hand-out then starts at
    // the first hook.
    m_pCurrent = nullptr;
}

int CKGrpBonusSpitter::DeclareSave(int a_iKind)
{
    // The base call runs for each kind, while the group itself, its sounds and its effect belong
    // to the level save.
    IKGroup<CKHkBonusSpitter>::DeclareSave(a_iKind);
    if (a_iKind != KSaveLevel)
        return 1;
    KRegisterForSave(this);
    if (m_pSounds)
        m_pSounds->DeclareSave(a_iKind);
    if (m_pSpitFx)
        m_pSpitFx->DeclareSave(a_iKind);
    return 1;
}

int CKGrpBonusSpitter::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    IKGroup<CKHkBonusSpitter>::Save(a_pFile, a_iKind);
    KWriteObjectRef(a_pFile, m_pSounds);
    KWriteObjectRef(a_pFile, m_pSpitFx);
    const float afFloats[2] = {m_fMinInterval, m_fGroupSpare};
    a_pFile->WriteValues(afFloats, 4, 2);
    return 1;
}

int CKGrpBonusSpitter::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    if (!IKGroup<CKHkBonusSpitter>::Load(a_pFile, a_iKind))
        return 0;
    float afFloats[2] = {};
    // 16 bytes: two references and two floats of 4 each.
    if (!KRecordHolds(a_pFile, 16) || !KReadKindRef(a_pFile, m_pSounds, CKSoundDictionaryID::ClassWord)
        || !KReadKindRef(a_pFile, m_pSpitFx, CParticlesNodeFx::ClassWord) || a_pFile->ReadValues(afFloats, 4, 2) != 8)
        return 0;
    m_fMinInterval = afFloats[0];
    m_fGroupSpare = afFloats[1];
    return 1;
}

void CKGrpBonusSpitter::PlaySpit(const KV3d& a_rPosition, const KV3d& a_rVelocity)
{
    KMecaPlaySound(m_pSounds, 0, &a_rPosition, 1.0f);
    if (m_pSpitFx)
    {
        const GfxVector3 vDirection{a_rVelocity.x, a_rVelocity.y, a_rVelocity.z};
        // The velocity is passed as the direction with its full length, not normalised.
        m_pSpitFx->EmitAt(GfxVector3{a_rPosition.x, a_rPosition.y, a_rPosition.z}, &vDirection);
    }
}

void CKGrpBonusSpitter::Enqueue(std::int32_t a_iKind)
{
    // With no spitter in the list nothing could take the kind, so it is dropped.
    if (!GetFirstHook())
        return;
    const int iHead = GetHead();
    int iCount = GetQueued();
    // Copies go in behind the last queued kind: head 3 with 2 queued writes slot (3 + 2) %
    // RingSize first. Copies beyond MaxQueued are dropped. MaxQueued must not exceed RingSize, or
    // a full queue would overwrite its own head.
    for (int i = GetCopies(); i > 0 && iCount < MaxQueued; --i, ++iCount)
        m_ai32QueuedKind[(iHead + iCount) % RingSize] = a_iKind;
    SetQueue(iHead, iCount);
}

void CKGrpBonusSpitter::ResetQueue(bool a_bForgetCurrent)
{
    // The queue shares the flags with other bits, so only its own are cleared; old kinds stay in
    // the ring but no longer count.
    m_u32Flags &= ~QueueMask;
    // Keeping the current spitter lets the next hand-out go on round the list instead of starting
    // over.
    if (a_bForgetCurrent)
        m_pCurrent = nullptr;
}

void CKGrpBonusSpitter::HandOut(IKTime* a_pTime)
{
    HandOutAt(SpitterTotal(a_pTime));
}

void CKGrpBonusSpitter::HandOutAt(float a_fTotal)
{
    if (GetQueued() == 0)
        return;
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    IKHook* pFirst = GetFirstHook();
    if (!pHeroes || !pFirst)
        return;
    const KV3d L = pHeroes->GetLeaderPosition();
    // The cycle starts after the current spitter when it is still one of
    // the list (a stale pointer starts it at the first).
    IKHook* pStart = pFirst;
    std::uint32_t uCount = 0;
    // The count ends the walk even if the links form a loop.
    for (IKHook* p = pFirst; p && uCount < KMaxFrameworkList; p = p->m_pNextHook, ++uCount)
        if (p == m_pCurrent)
        {
            // Hooks A, B and C with B current are tried as C, A, B, so one spitter is chosen twice
            // running only when no other suits.
            pStart = p->m_pNextHook ? p->m_pNextHook : pFirst;
            break;
        }
    IKHook* p = pStart;
    uCount = 0;
    do
    {
        auto* pSpitter = dynamic_cast<CKHkBonusSpitter*>(p);
        // A spitter with credit of its own is passed over. The distance is horizontal and from the
        // body node, while UpdateAt measures from the mouth on all three axes, so a chosen spitter
        // may hold its kind until the leader comes nearer.
        if (pSpitter && pSpitter->IsActive() && pSpitter->m_i32PendingKind < 0 && pSpitter->m_fLastSpitTime <= a_fTotal - m_fMinInterval
            && pSpitter->GetCredit() == 0 && !pSpitter->IsSelected()
            && SpitterWithin(KMecaNodePosition(pSpitter->m_pNode), L, pSpitter->m_fRadius, false))
        {
            // The head slot is read before SetQueue moves the head on. If no spitter suits, the
            // queue stays as it is for a later call.
            pSpitter->m_i32PendingKind = m_ai32QueuedKind[GetHead()];
            SetQueue((GetHead() + 1) % RingSize, GetQueued() - 1);
            m_pCurrent = pSpitter;
            return;
        }
        p = p->m_pNextHook ? p->m_pNextHook : pFirst;
    } while (p != pStart && ++uCount < KMaxFrameworkList);
}
