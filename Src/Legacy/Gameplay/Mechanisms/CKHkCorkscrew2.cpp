/*
 * Runs a screw platform that carries the heroes between two markers. Each frame Step first moves
 * the part towards its target height, then gives the current state one update, whose answer is the
 * next state. The states share the armed flag and the target height, which messages can also set,
 * and they steer the heroes by messages to their group. The state table must be built first, as a
 * level load does; until then only the height moves.
 */
#include "Legacy/Gameplay/Mechanisms/CKHkCorkscrew2.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KLevelMarkers.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Scene/Effects/CKQuadNodeFx.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Marker/CKSrvMarker.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

namespace
{
const CKTClassRegistration<CKHkCorkscrew2> s_oCorkscrew2Registration(2, 207);
// The word is the class id times 64 plus the category: 207 * 64 + 2 = 13250. A changed id or
// category stops the build here.
static_assert(CKHkCorkscrew2::ClassWord == 13250u);

int Screw2Waiting(void* a_pOwner, int a_iPhase, int a_iArgument)
{
    return static_cast<CKHkCorkscrew2*>(a_pOwner)->OnWaiting(a_iPhase, a_iArgument);
}
int Screw2Riding(void* a_pOwner, int a_iPhase, int a_iArgument)
{
    return static_cast<CKHkCorkscrew2*>(a_pOwner)->OnRiding(a_iPhase, a_iArgument);
}
int Screw2LeavingBottom(void* a_pOwner, int a_iPhase, int a_iArgument)
{
    return static_cast<CKHkCorkscrew2*>(a_pOwner)->OnLeavingBottom(a_iPhase, a_iArgument);
}
int Screw2LeavingTop(void* a_pOwner, int a_iPhase, int a_iArgument)
{
    return static_cast<CKHkCorkscrew2*>(a_pOwner)->OnLeavingTop(a_iPhase, a_iArgument);
}
// The position in the table is the state number, so the order must follow the State values of the
// class.
const KStateEntry s_aScrew2States[4] = {
    {&Screw2Waiting, 0}, {&Screw2Riding, 0}, {&Screw2LeavingBottom, 0}, {&Screw2LeavingTop, 0}};

KV3d Screw2MarkerPosition(const CSMarker* a_pMarker)
{
    return {a_pMarker->m_afPosition[0], a_pMarker->m_afPosition[1], a_pMarker->m_afPosition[2]};
}

// Without a heroes group the message is dropped.
void Screw2TellHeroes(int a_iMessage)
{
    if (IKGrpLeader* pHeroes = KMecaHeroesGroup())
        pHeroes->OnMessage(a_iMessage, nullptr);
}
} // namespace

CKHkCorkscrew2::CKHkCorkscrew2()
{
    // The handlers cast this pointer straight back from void, so it must point to the
    // CKHkCorkscrew2 itself.
    m_oStates.m_pOwner = this;
}

void CKHkCorkscrew2::Clear()
{
    m_oStates.m_pEntries = nullptr;
    m_oStates.m_uCount = 0;
    // With NoState, Step still moves the part but calls no handler, which it must not do now that
    // the table has no entries.
    m_oStates.m_uCurrent = CKStateTable::NoState;
}

void CKHkCorkscrew2::BuildStates()
{
    m_oStates.m_pOwner = this;
    m_oStates.m_pEntries = s_aScrew2States;
    m_oStates.m_uCount = 4;
    SetStateWithCallbacks(m_oStates, StateWaiting);
}

int CKHkCorkscrew2::OnMessage(int a_iMessage, void* a_pParameter)
{
    (void)a_pParameter;
    const int iMessage = a_iMessage & 0xFFFF;
    const std::uint8_t uState = GetState();
    // The state is tested first because TakeHeightMessage changes the target at once; while the
    // heroes are leaving, a height message changes nothing and gets 1.
    if ((uState == StateWaiting || uState == StateRiding) && TakeHeightMessage(iMessage))
        return 0;
    if (uState == StateWaiting && TakeEnableMessage(iMessage))
        return 0;
    return 1;
}

int CKHkCorkscrew2::DeclareSave(int a_iKind)
{
    return DeclareScrewSave(a_iKind);
}

int CKHkCorkscrew2::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind == KSaveCheckpoint)
        return LoadEnabledByte(a_pFile);
    if (a_iKind != KSaveLevel)
        return 1;
    std::int32_t aiMarkers[2] = {-1, -1};
    // The 56 bytes are two references and two indices of 4, two words of 2 and nine floats of 4
    // (16 + 4 + 36). The chain stops at the first failed read.
    bool bRead = KRecordHolds(a_pFile, RecordSize) && KReadKindRef(a_pFile, m_pGround, CDynamicGround::ClassWord)
                 && KReadKindRef(a_pFile, m_pSounds, CKSoundDictionaryID::ClassWord) && KReadValue(a_pFile, aiMarkers[0])
                 && KReadValue(a_pFile, aiMarkers[1]) && KReadValue(a_pFile, m_u16EventA)
                 && KReadValue(a_pFile, m_u16EventB);
    for (float* p : {&m_fMaxHeight, &m_fStep, &m_fRiseMinSpeed, &m_fLowerSpeed, &m_fTurnPerUnit, &m_fDetectRadius,
                     &m_fRideRadius, &m_fArrivalRadius, &m_fRiseGain})
        bRead = bRead && KReadValue(a_pFile, *p);
    // A failed read leaves the markers and the states as they were, though the fields read so far
    // keep their new values.
    if (!bRead)
        return 0;
    m_pMarkerBottom = KLevelMarkerAt(aiMarkers[0]);
    m_pMarkerTop = KLevelMarkerAt(aiMarkers[1]);
    TakeEnabledAtStart();
    BuildStates();
    return 1;
}

int CKHkCorkscrew2::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveCheckpoint)
        return SaveEnabledByte(a_pFile);
    if (a_iKind != KSaveLevel)
        return 1;
    KWriteObjectRef(a_pFile, m_pGround);
    KWriteObjectRef(a_pFile, m_pSounds);
    WriteScrewValue(a_pFile, KLevelMarkerIndex(m_pMarkerBottom));
    WriteScrewValue(a_pFile, KLevelMarkerIndex(m_pMarkerTop));
    WriteScrewValue(a_pFile, m_u16EventA);
    WriteScrewValue(a_pFile, m_u16EventB);
    // The order must stay that of the list in Load, since nothing in the record names a value.
    for (float f : {m_fMaxHeight, m_fStep, m_fRiseMinSpeed, m_fLowerSpeed, m_fTurnPerUnit, m_fDetectRadius,
                    m_fRideRadius, m_fArrivalRadius, m_fRiseGain})
        WriteScrewValue(a_pFile, f);
    return 1;
}

void CKHkCorkscrew2::Update(IKTime* a_pTime)
{
    Step(KFxTimeStep(a_pTime));
}

void CKHkCorkscrew2::Step(float a_fDt)
{
    // MoveTowardsTarget also answers true for a part already resting at the bottom; the test of
    // the target keeps the arrival sound from starting there every frame. The target 0 set here
    // makes the part sink from the next frame on.
    if (MoveTowardsTarget(a_fDt) && m_fTargetHeight != 0.0f)
    {
        ArrivalSound();
        m_fTargetHeight = 0.0f;
    }
    const std::uint8_t uState = GetState();
    if (uState == CKStateTable::NoState)
        return;
    // At most one change of state a frame: the new state gets its first update in the next Step.
    const int iNext = m_oStates.Call(uState, CKStateTable::PhaseUpdate, 0);
    if (iNext != uState)
        SetStateWithCallbacks(m_oStates, std::uint8_t(iNext));
}

int CKHkCorkscrew2::OnWaiting(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    if (a_iPhase != CKStateTable::PhaseUpdate)
        return 0;
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    if ((m_u32Flags & FlagEnabled) && m_fTargetHeight == 0.0f && pHeroes && pHeroes->GetLeader()
        && KWithinReach(PartPosition(), pHeroes->GetLeaderPosition(), m_fDetectRadius))
    {
        Screw2TellHeroes(0x4801);
        Screw2TellHeroes(0x4802);
        m_u32Flags |= FlagArmed;
    }
    // Reads the flag that may just have been set, so riding is entered in the same frame as the
    // approach.
    return (m_u32Flags & FlagArmed) ? StateRiding : StateWaiting;
}

int CKHkCorkscrew2::SendTo(const CSMarker* a_pMarker, int a_iState)
{
    // Cleared even when there is no marker; left set, it would make waiting lead straight back to
    // riding.
    m_u32Flags &= ~FlagArmed;
    if (!a_pMarker)
        return StateWaiting;
    KSendHeroesToMarker(0x4805, a_pMarker);
    return a_iState;
}

int CKHkCorkscrew2::OnRiding(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    if (a_iPhase != CKStateTable::PhaseUpdate)
        return 0;
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    const bool bAboard = pHeroes && pHeroes->GetLeader()
                         && KWithinReach(PartPosition(), pHeroes->GetLeaderPosition(), m_fRideRadius);
    // Tested before the target, so a leader who steps off goes to the bottom marker even when the
    // full height is asked for. No group or no leader counts as stepping off.
    if (!bAboard)
        return SendTo(m_pMarkerBottom, StateLeavingBottom);
    // Compares the target, not the height reached: Step has already put a reached target back to 0
    // when this runs.
    if (m_fTargetHeight != m_fMaxHeight)
        return StateRiding;
    return SendTo(m_pMarkerTop, StateLeavingTop);
}

int CKHkCorkscrew2::Leaving(int a_iPhase, const CSMarker* a_pMarker, int a_iState)
{
    if (a_iPhase != CKStateTable::PhaseUpdate)
        return 0;
    auto* pTrio = dynamic_cast<CKGrpTrio*>(KMecaHeroesGroup());
    if (!a_pMarker)
        return StateWaiting;
    // Without a trio there is no companion to measure, so the state repeats itself each frame, as
    // it does while the companion is still too far away.
    if (!pTrio || !KWithinReach(Screw2MarkerPosition(a_pMarker), pTrio->GetCompanionPosition(), m_fArrivalRadius))
        return a_iState;
    pTrio->OnMessage(0x4800, nullptr);
    return StateWaiting;
}

int CKHkCorkscrew2::OnLeavingBottom(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    return Leaving(a_iPhase, m_pMarkerBottom, StateLeavingBottom);
}

int CKHkCorkscrew2::OnLeavingTop(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    return Leaving(a_iPhase, m_pMarkerTop, StateLeavingTop);
}
