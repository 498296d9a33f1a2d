/*
 * Moves a platform between a low and a high height through four states: down, rising, up and
 * sinking. Update runs one state per call: boarding starts the rise, a spring pulls the height
 * towards a target that climbs as the linked squad loses members, and leaving starts a steady
 * descent. The height is kept in one member and Place copies it to the platform, the column and
 * the ground, so each change of height must end in Place. The transitions set level events and
 * sounds, and the sinking loop has to be stopped on each way out of that state.
 */
#include "Legacy/Gameplay/Mechanisms/CKHkLifter.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/Heroes/CKGrpMecaCpntTorvik.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Mechanisms/CKGrpMeca.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSoundLoops.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <cmath>

namespace
{
const CKTClassRegistration<CKHkLifter> s_oLifterRegistration(2, 47);

constexpr std::uint32_t LifterSoundUp = 0;
constexpr std::uint32_t LifterSoundSinking = 1;
constexpr std::uint32_t LifterSoundBoard = 2;
constexpr std::uint32_t LifterSoundArrived = 3;

CKGrpTrio* LifterTrio()
{
    return dynamic_cast<CKGrpTrio*>(KMecaHeroesGroup());
}

// The time a hero waits alone before the wait event (negative: no
// mechanism component to tell it).
float LifterWaitTime()
{
    CKGrpMeca* pGroup = KMecaGroup();
    // Only the component in slot 0 is looked at, and it must be of this type for a wait time to
    // exist.
    auto* pCpnt = pGroup ? dynamic_cast<CKGrpMecaCpntTorvik*>(pGroup->m_apCpnt[0]) : nullptr;
    return pCpnt ? pCpnt->m_fWaitTimeA : -1.0f;
}
} // namespace

// Advances the state in place and also returns the new value. Callers may compare that value
// exactly, because a settled spring is set to its target and then no longer moves.
float KSpringStep(float a_fDt, KSpringState& a_rState, float a_fK, float a_fC, float a_fSpeedTolerance,
                  float a_fValueTolerance)
{
    if (a_rState.m_fValue == a_rState.m_fTarget && a_rState.m_fSpeed == 0.0f)
        return a_rState.m_fValue;
    const float fAccel = a_fK * (a_rState.m_fTarget - a_rState.m_fValue) - a_fC * a_rState.m_fSpeed;
    a_rState.m_fSpeed += fAccel * a_fDt;
    // The new speed is used at once. From value 0 towards 2 with a_fK 10, a_fC 1 and a step of
    // 0.1, the speed becomes 2 and the value 0.2.
    a_rState.m_fValue += a_rState.m_fSpeed * a_fDt;
    // Slow and close must hold together, or a spring would stop while swinging through its target.
    if (std::fabs(a_rState.m_fSpeed) <= a_fSpeedTolerance
        && std::fabs(a_rState.m_fValue - a_rState.m_fTarget) <= a_fValueTolerance)
    {
        a_rState.m_fSpeed = 0.0f;
        a_rState.m_fValue = a_rState.m_fTarget;
    }
    return a_rState.m_fValue;
}

bool KBoxContains(const float (&a_rBox)[6], const KV3d& a_rPoint)
{
    // The first three floats are the upper x, y, z and the last three the lower ones; points on a
    // face count as inside.
    return a_rBox[3] <= a_rPoint.x && a_rPoint.x <= a_rBox[0] && a_rBox[5] <= a_rPoint.z && a_rPoint.z <= a_rBox[2]
           && a_rBox[4] <= a_rPoint.y && a_rPoint.y <= a_rBox[1];
}

int CKHkLifter::DeclareSave(int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    KRegisterForSave(this);
    if (m_pSounds)
        m_pSounds->DeclareSave(KSaveLevel);
    // The squad is declared too, since the record refers to it.
    if (m_pSquad)
        m_pSquad->DeclareSave(KSaveLevel);
    return 1;
}

int CKHkLifter::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    // Load expects this order: 6 references, 5 floats, the 6 floats of the zone, then 6 event
    // numbers of 2 bytes. The current height and state are not written.
    KWriteObjectRef(a_pFile, m_pSquad);
    KWriteObjectRef(a_pFile, m_pGround);
    KWriteObjectRef(a_pFile, m_pKept);
    KWriteObjectRef(a_pFile, m_pColumn);
    KWriteObjectRef(a_pFile, m_pPlatform);
    KWriteObjectRef(a_pFile, m_pSounds);
    const float afValues[5] = {m_fLowHeight, m_fHighHeight, m_fSpringK, m_fSpringDamping, m_fSinkSpeed};
    a_pFile->WriteValues(afValues, 4, 5);
    a_pFile->WriteValues(m_afZone, 4, 6);
    const std::uint16_t auEvents[6] = {m_u16DownEvent, m_u16UpEvent,   m_u16BoardEvent,
                                       m_u16LeaveEvent, m_u16WaitEvent, m_u16RestartEvent};
    a_pFile->WriteValues(auEvents, 2, 6);
    return 1;
}

int CKHkLifter::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    // m_pKept is the one reference read without a check of its kind.
    if (!KRecordHolds(a_pFile, RecordSize) || !KReadKindRef(a_pFile, m_pSquad, CKGrpSquad::ClassWord)
        || !KReadKindRef(a_pFile, m_pGround, CDynamicGround::ClassWord) || !KReadObjectRef(a_pFile, m_pKept)
        || !KReadKindRef(a_pFile, m_pColumn, CSGLeaf::ClassWord)
        || !KReadKindRef(a_pFile, m_pPlatform, CSGLeaf::ClassWord)
        || !KReadKindRef(a_pFile, m_pSounds, CKSoundDictionaryID::ClassWord))
        return 0;
    float afValues[5] = {};
    std::uint16_t auEvents[6] = {};
    // The zone is read straight into its member, while the other values wait in local arrays until
    // every read has succeeded.
    if (a_pFile->ReadValues(afValues, 4, 5) != 20 || a_pFile->ReadValues(m_afZone, 4, 6) != 24
        || a_pFile->ReadValues(auEvents, 2, 6) != 12)
        return 0;
    m_fLowHeight = afValues[0];
    m_fHighHeight = afValues[1];
    m_fSpringK = afValues[2];
    m_fSpringDamping = afValues[3];
    m_fSinkSpeed = afValues[4];
    m_u16DownEvent = auEvents[0];
    m_u16UpEvent = auEvents[1];
    m_u16BoardEvent = auEvents[2];
    m_u16LeaveEvent = auEvents[3];
    m_u16WaitEvent = auEvents[4];
    m_u16RestartEvent = auEvents[5];
    return 1;
}

float CKHkLifter::SquadTarget() const
{
    // A missing or inactive squad counts as no members, which frees the full height.
    const std::uint32_t uMembers = m_pSquad && m_pSquad->IsActive() ? m_pSquad->CountAlive(-1) : 0;
    if (uMembers == 0)
        return m_fHighHeight;
    const float fTotal = float(m_pSquad->CountTotal(-1));
    // With low 0, high 10 and 4 members in total, 4 alive give 10 - 4/5 * 10 = 2, 1 alive gives 8
    // and none gives 10. The added 1 keeps the platform above the low height while the whole squad
    // lives, and rules out a division by zero.
    return m_fHighHeight - float(uMembers) / (fTotal + 1.0f) * (m_fHighHeight - m_fLowHeight);
}

KV3d CKHkLifter::PlatformPosition() const
{
    return KMecaNodePosition(m_pPlatform);
}

void CKHkLifter::Place()
{
    if (GfxMatrix* pMatrix = KMecaNodeMatrix(m_pPlatform))
    {
        pMatrix->m_vPos.y = m_fHeight;
        // With a position set the matrix is no longer an identity, so the flag that says so is
        // dropped.
        pMatrix->m_uFlags &= ~GfxMatrixIdentity;
        KMecaNodeChanged(m_pPlatform);
    }
    if (GfxMatrix* pMatrix = KMecaNodeMatrix(m_pColumn))
    {
        // The height goes into the up row, not the position, so the column is stretched to reach
        // the platform instead of being moved.
        pMatrix->m_vUp.y = m_fHeight;
        pMatrix->m_uFlags &= ~GfxMatrixTypeMask;
        KMecaNodeChanged(m_pColumn);
    }
    if (m_pGround)
        m_pGround->Follow();
}

void CKHkLifter::Lower()
{
    // The target is reset as well, so the next rise sees a changed target and plays the rising
    // sound.
    m_fHeight = m_fTargetHeight = m_fLowHeight;
    m_fHeightSpeed = 0.0f;
    Place();
    SetState(StateDown);
}

bool CKHkLifter::OnBoard() const
{
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    if (!pHeroes || !m_pGround || pHeroes->GetLeaderGround() != m_pGround)
        return false;
    if (!(m_u32Flags & FlagBothHeroes))
        return true;
    const CKGrpTrio* pTrio = LifterTrio();
    // When both heroes are needed, the second must stand on this same ground.
    return pTrio && pTrio->GetCompanionGround() == m_pGround;
}

// A lift that needs both heroes keeps rising, and stays up, while either of
// them is still carried by it: it sinks only when neither is.
bool CKHkLifter::Carried() const
{
    const CKGrpTrio* pTrio = LifterTrio();
    if (!pTrio || !m_pGround)
        return false;
    // Asks for the ground that carries the hero, where OnBoard asks for the one he stands on;
    // boarding starts a rise and being carried keeps it going.
    if (pTrio->GetCarrierGround() == m_pGround)
        return true;
    return (m_u32Flags & FlagBothHeroes) && pTrio->GetCompanionCarrierGround() == m_pGround;
}

bool CKHkLifter::InZone() const
{
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    if (pHeroes && KBoxContains(m_afZone, pHeroes->GetLeaderPosition()))
        return true;
    const CKGrpTrio* pTrio = LifterTrio();
    // The second hero's position counts only on a lift that needs both.
    return (m_u32Flags & FlagBothHeroes) && pTrio && KBoxContains(m_afZone, pTrio->GetCompanionPosition());
}

void CKHkLifter::StartSinking()
{
    SetState(StateSinking);
    const KV3d v = PlatformPosition();
    // A loop: Update stops it on boarding again or on reaching the bottom, and Deactivate stops it
    // otherwise.
    KMecaPlayLoop(m_pSounds, LifterSoundSinking, &v, nullptr, 1.0f);
}

void CKHkLifter::Update(IKTime* a_pTime)
{
    const float fDt = KMecaFrameTime(a_pTime);
    switch (GetState())
    {
    case StateDown:
    {
        IKGrpLeader* pHeroes = KMecaHeroesGroup();
        if (!pHeroes || !m_pGround || pHeroes->GetLeaderGround() != m_pGround)
            return;
        // The leader is known to be on the ground here, so this fails only when the second hero is
        // required and absent.
        if (!OnBoard())
        {
            // The first hero waits alone for the second.
            const float fWait = LifterWaitTime();
            // A negative wait time never sets the event. Otherwise the timer restarts after it, so
            // the event comes again after each further full wait.
            if (fWait >= 0.0f && m_fWaitTimer >= fWait)
            {
                KSetEventFlag(m_u16WaitEvent);
                m_fWaitTimer = 0.0f;
            }
            else
                m_fWaitTimer += fDt;
            return;
        }
        m_fWaitTimer = 0.0f;
        SetState(StateRising);
        KSetEventFlag(m_u16BoardEvent);
        const KV3d v = PlatformPosition();
        KMecaPlaySound(m_pSounds, LifterSoundBoard, &v, 1.0f);
        return;
    }
    case StateRising:
    {
        // Leaving during the rise skips the leave event, which belongs to the up state alone.
        if (!Carried())
        {
            StartSinking();
            return;
        }
        const float fTarget = SquadTarget();
        // The target changes when the squad's count does, and the sound marks each new climb.
        if (fTarget != m_fTargetHeight)
        {
            m_fTargetHeight = fTarget;
            const KV3d v = PlatformPosition();
            KMecaPlaySound(m_pSounds, LifterSoundUp, &v, 1.0f);
        }
        KSpringState oSpring{m_fTargetHeight, m_fHeight, m_fHeightSpeed};
        const float fHeight = KSpringStep(fDt, oSpring, m_fSpringK, m_fSpringDamping, 0.005f, 0.01f);
        m_fHeightSpeed = oSpring.m_fSpeed;
        // An unchanged height means the spring has settled. At a target below the high height the
        // lift stays in this state and waits; at the high height it arrives, one update after the
        // last move.
        if (fHeight != m_fHeight)
        {
            m_fHeight = fHeight;
            Place();
        }
        else if (fHeight == m_fHighHeight)
        {
            SetState(StateUp);
            KSetEventFlag(m_u16UpEvent);
            const KV3d v = PlatformPosition();
            KMecaPlaySound(m_pSounds, LifterSoundArrived, &v, 1.0f);
        }
        return;
    }
    case StateUp:
        // With FlagLeaveZone set, a hero who has stepped off but is still inside the zone keeps
        // the lift up.
        if (Carried() || ((m_u32Flags & FlagLeaveZone) && InZone()))
            return;
        KSetEventFlag(m_u16LeaveEvent);
        StartSinking();
        return;
    default: // sinking
        // Boarding again resumes the rise from the current height, without the board event.
        if (OnBoard())
        {
            SetState(StateRising);
            const KV3d v = PlatformPosition();
            KMecaPlaySound(m_pSounds, LifterSoundUp, &v, 1.0f);
            KMecaStopSound(m_pSounds, LifterSoundSinking);
            return;
        }
        {
            const GfxMatrix* pMatrix = KMecaNodeMatrix(m_pPlatform);
            // Starts from the height the platform really has, or from the stored one without a
            // matrix. The descent is linear: a sink speed of 2 and a step of 0.1 lower it by 0.2.
            m_fHeight = (pMatrix ? pMatrix->m_vPos.y : m_fHeight) - m_fSinkSpeed * fDt;
        }
        // Leaves no speed over from the spring, so a later rise starts from rest.
        m_fHeightSpeed = 0.0f;
        if (m_fHeight <= m_fLowHeight)
        {
            // An overshoot is clamped before Place below shows the final height.
            m_fHeight = m_fLowHeight;
            SetState(StateDown);
            KSetEventFlag(m_u16DownEvent);
            KMecaStopSound(m_pSounds, LifterSoundSinking);
        }
        Place();
        return;
    }
}

void CKHkLifter::OnRestart()
{
    auto* pLife = dynamic_cast<CKHkMecaLife*>(m_pLife);
    // Does nothing unless the lift's life is of this kind and running.
    if (!pLife || !pLife->IsRunning())
        return;
    Lower();
    KSetEventFlag(m_u16RestartEvent);
}

void CKHkLifter::Activate()
{
    // Every activation starts from the bottom, wherever the lift was when it was deactivated.
    Lower();
    m_fWaitTimer = 0.0f;
}

void CKHkLifter::Deactivate()
{
    // The loop would otherwise go on, as only Update ends it in the other cases.
    KMecaStopSound(m_pSounds, LifterSoundSinking);
}
