/*
 * Runs a stele's timed challenge, either collecting revealed bonuses or racing to an end point.
 * The state goes from idle through starting and countdown to running; StartChallenge opens it,
 * Update advances it, and FinishChallenge records the result, puts the level back and returns to
 * idle. Two process-wide pointers name the stele near the leader and the one whose challenge is
 * on, and the static bonus and freeze calls work on the latter. It must therefore be set before
 * bonuses are revealed. Switching off or stopping a stele aborts its challenge first.
 */
#include "Legacy/Gameplay/Heroes/CKHkParkourSteleTorvik.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Enemies/CKGrpEnemy.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpMecaCpntTorvik.h"
#include "Legacy/Gameplay/Heroes/CKGrpTorvikBonusPool.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Mechanisms/CKCrateCpnt.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Effects/INodeFx.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Services/Beacon/CKSrvBeacon.h"
#include "Legacy/Services/KServiceRecord.h"

#include <cmath>
#include <cstring>

namespace
{
const CKTClassRegistration<CKHkParkourSteleTorvik> s_oSteleRegistration(2, CKHkParkourSteleTorvik::ClassId);

constexpr std::uint16_t SteleSaveVersion = 1;

// Null when the manager is of another class; callers then leave the heroes and the squads alone.
CKTorvikGameManager* SteleManager()
{
    return dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
}

CKGrpTrio* SteleTrio()
{
    return dynamic_cast<CKGrpTrio*>(KMecaHeroesGroup());
}

KV3d SteleLeader()
{
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    return pHeroes ? pHeroes->GetLeaderPosition() : KV3d{};
}

// The level's record in file order, for Load and Save alike.
template<class TStele, class TValue, class TRef>
void SteleRecord(TStele& a_r, TValue a_fnValue, TRef a_fnRef)
{
    // Each field goes to the file as its own raw bytes, so its declared type fixes its width: a
    // 16-bit radius takes 2 bytes, an 8-bit mode takes 1. Changing a type or moving a line here
    // shifts everything after it in existing level records.
    a_fnValue(a_r.m_v3StartOffset);
    a_fnValue(a_r.m_fTimeLimit);
    a_fnValue(a_r.m_fBonusRadius);
    a_fnValue(a_r.m_u16AreaRadius);
    a_fnValue(a_r.m_v3EndOffset);
    a_fnValue(a_r.m_u8Mode);
    a_fnValue(a_r.m_u16EndEvent);
    a_fnValue(a_r.m_u16StartEvent);
    a_fnRef(a_r.m_pStartFx);
    a_fnRef(a_r.m_pEndFx);
    a_fnValue(a_r.m_bNeedsTorvik);
    a_fnValue(a_r.m_bNeedsGrumbo);
    a_fnValue(a_r.m_fBronzeTime);
    a_fnValue(a_r.m_fSilverTime);
    a_fnValue(a_r.m_fGoldTime);
    a_fnValue(a_r.m_u8SteleIndex);
}

// 0xFFF8 to 0xFFFF are skipped, while 0xFFF7 is still set.
void SteleSetEvent(std::uint16_t a_uEvent)
{
    // Ids whose upper 13 bits are all ones name no event.
    if ((a_uEvent & 0xFFF8u) != 0xFFF8u)
        KSetEventFlag(a_uEvent);
}
} // namespace

CKHkParkourSteleTorvik* CKHkParkourSteleTorvik::s_pNearbyStele = nullptr;
CKHkParkourSteleTorvik* CKHkParkourSteleTorvik::s_pActiveStele = nullptr;

CKHkParkourSteleTorvik::~CKHkParkourSteleTorvik()
{
    // Both pointers are cleared only if they name this stele, so destroying one does not disturb
    // another's challenge. Nothing is finished or announced here.
    ClearActiveStele(this);
    ClearNearbyStele(this);
}

void CKHkParkourSteleTorvik::Clear()
{
    ClearActiveStele(this);
    ClearNearbyStele(this);
}

// --- records -----------------------------------------------------------------

int CKHkParkourSteleTorvik::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel || (a_iKind >= KSaveCheckpoint && a_iKind <= KSaveOptions))
        KRegisterForSave(this);
    return 1;
}

int CKHkParkourSteleTorvik::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveLevel)
    {
        const std::uint16_t uVersion = 0;
        a_pFile->WriteValues(&uVersion, 2, 1);
        SteleRecord(
            *this, [a_pFile](auto& r) { a_pFile->WriteValues(&r, int(sizeof(r)), 1); },
            [a_pFile](auto& r) { KWriteObjectRef(a_pFile, r); });
        return 1;
    }
    if (a_iKind < KSaveCheckpoint || a_iKind > KSaveOptions)
        return 1;
    // Kinds in this range start with the version, but the checkpoint alone adds data: 2 bytes of
    // version, 4 of best time and 1 for the switch, 7 in all. Load must read the same layout.
    a_pFile->WriteValues(&SteleSaveVersion, 2, 1);
    if (a_iKind == KSaveCheckpoint)
    {
        a_pFile->WriteValues(&m_fBestTime, 4, 1);
        const std::uint8_t uOff = IsSwitchedOff() ? 1 : 0;
        a_pFile->WriteValues(&uOff, 1, 1);
        // Saving a checkpoint also passes on the medal, worked out afresh from the best time.
        KSteleMedal(KLegacyLevelIndex(), m_u8SteleIndex, GetMedal(this));
    }
    return 1;
}

int CKHkParkourSteleTorvik::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind == KSaveLevel)
    {
        std::uint16_t uVersion = 0;
        if (!KRecordHolds(a_pFile, RecordSize) || !KReadValue(a_pFile, uVersion))
            return 0;
        bool bRead = true;
        // After the first failed read the && skips the remaining ones, so nothing is read from a
        // wrong position. Fields read before the failure keep their new values.
        SteleRecord(
            *this, [&](auto& r) { bRead = bRead && KReadValue(a_pFile, r); },
            [&](auto& r) { bRead = bRead && KReadKindRef(a_pFile, r, INodeFx::ClassWord); });
        if (!bRead)
            return 0;
        // Comes after the record because SwitchOff uses the start effect that was just read.
        if (m_u32Flags & FlagStartsOff)
            SwitchOff();
        return 1;
    }
    if (a_iKind < KSaveCheckpoint || a_iKind > KSaveOptions)
        return 1;
    std::uint16_t uVersion = 0;
    if (!KReadValue(a_pFile, uVersion))
        return 0;
    if (a_iKind != KSaveCheckpoint)
        return 1;
    // Both values are read into locals first, so a record cut short leaves the stele as it was.
    float fBest = -1.0f;
    std::uint8_t uOff = 0;
    if (!KReadValue(a_pFile, fBest) || !KReadValue(a_pFile, uOff))
        return 0;
    // -1 stands for no time yet. Negative, infinite and NaN values all become -1, while 42.5 is
    // kept.
    m_fBestTime = std::isfinite(fBest) && fBest >= 0.0f ? fBest : -1.0f;
    // Goes through the switching methods instead of writing the flag, so the panel, the start
    // effect and a challenge in progress follow the loaded state.
    if (uOff == 0)
        SwitchOn();
    else
        SwitchOff();
    return 1;
}

int CKHkParkourSteleTorvik::Prepare(int a_iKind)
{
    (void)a_iKind;
    return 1;
}

// --- points, medals and the process-wide pointers ------------------------------

KV3d CKHkParkourSteleTorvik::GetStartPoint() const
{
    // The offset is added along the world axes; the node's rotation does not turn it.
    const KV3d v = KMecaNodePosition(m_pNode);
    return {v.x + m_v3StartOffset.x, v.y + m_v3StartOffset.y, v.z + m_v3StartOffset.z};
}

KV3d CKHkParkourSteleTorvik::GetEndPoint() const
{
    const KV3d v = KMecaNodePosition(m_pNode);
    return {v.x + m_v3EndOffset.x, v.y + m_v3EndOffset.y, v.z + m_v3EndOffset.z};
}

int CKHkParkourSteleTorvik::MedalOf(float a_fTime) const
{
    // The second test also catches NaN, which fails every comparison. The limits are tried from
    // gold down and each one is inclusive: with gold 30, silver 45 and bronze 60, a time of 45
    // gives 2 and 60.5 gives 0.
    if (a_fTime == -1.0f || !(a_fTime >= 0.0f))
        return 0;
    if (a_fTime <= m_fGoldTime)
        return 3;
    if (a_fTime <= m_fSilverTime)
        return 2;
    if (a_fTime <= m_fBronzeTime)
        return 1;
    return 0;
}

int CKHkParkourSteleTorvik::GetMedal(const CKHkParkourSteleTorvik* a_pStele)
{
    return a_pStele ? a_pStele->MedalOf(a_pStele->m_fBestTime) : 0;
}

void CKHkParkourSteleTorvik::AddBonusTotal()
{
    // The count stops at 255. One more would wrap the byte to 0, and RunChallenge would then find
    // enough bonuses taken.
    if (s_pActiveStele && s_pActiveStele->m_u8BonusTotal < 255)
        ++s_pActiveStele->m_u8BonusTotal;
}

void CKHkParkourSteleTorvik::AddBonusTaken()
{
    // Bonuses taken outside a collect challenge do not count.
    if (s_pActiveStele && s_pActiveStele->m_u8Mode == ModeCollect && s_pActiveStele->m_u8BonusTaken < 255)
        ++s_pActiveStele->m_u8BonusTaken;
}

void CKHkParkourSteleTorvik::AddFreezeTime(float a_fSeconds)
{
    if (!s_pActiveStele || s_pActiveStele->m_u8Mode != ModeTimeAttack || !std::isfinite(a_fSeconds))
        return;
    // Grants add up, and the granted value becomes the new sum left to run: with 2 seconds left, a
    // grant of 5 sets both to 7.
    s_pActiveStele->m_fFreeze += a_fSeconds;
    s_pActiveStele->m_fFreezeGranted = s_pActiveStele->m_fFreeze;
}

void CKHkParkourSteleTorvik::SetActiveStele(CKHkParkourSteleTorvik* a_pStele)
{
    // The previous challenge is aborted before the pointer moves on, because FinishChallenge
    // clears the pointer when it names that stele. Passing null just ends the current challenge;
    // passing the active stele again ends nothing.
    if (s_pActiveStele && s_pActiveStele != a_pStele)
        s_pActiveStele->FinishChallenge(ResultAborted, false);
    s_pActiveStele = a_pStele;
}

void CKHkParkourSteleTorvik::ClearActiveStele(const CKHkParkourSteleTorvik* a_pStele)
{
    if (s_pActiveStele == a_pStele)
        s_pActiveStele = nullptr;
}

void CKHkParkourSteleTorvik::ClearNearbyStele(const CKHkParkourSteleTorvik* a_pStele)
{
    if (s_pNearbyStele == a_pStele)
        s_pNearbyStele = nullptr;
}

// --- messages and switching ------------------------------------------------------

int CKHkParkourSteleTorvik::OnMessage(int a_iMessage, void* a_pParameter)
{
    (void)a_pParameter;
    // Only the low 16 bits choose the message, so 0x10005 is handled as 5.
    const int iMessage = a_iMessage & 0xFFFF;
    // Release and select are handled ahead of the switched-off test, since a stele that is off
    // must still hear the release that turns it on.
    if (iMessage == MessageRelease)
    {
        if (IsSwitchedOff())
            SwitchOn();
        return 0;
    }
    if (iMessage >= MessageSelectFirst && iMessage <= MessageSelectLast)
    {
        SwitchOff();
        return 0;
    }
    if (IsSwitchedOff())
        return 0;
    switch (iMessage)
    {
    case MessageStart: StartChallenge(); return 0;
    case MessageCountdown:
        // Accepted from the starting state alone, so a repeated message cannot send a running
        // challenge back to its countdown.
        if (m_iState == StateStarting)
            m_iState = StateCountdown;
        return 0;
    default: return 1;
    }
}

void CKHkParkourSteleTorvik::SwitchOn()
{
    m_u32Flags &= ~FlagSwitchedOff;
    KStelePanel(KLegacyLevelIndex(), m_u8SteleIndex, m_u8Mode == ModeTimeAttack);
    if (m_pStartFx)
        KMecaSwitchFx(m_pStartFx, true);
}

void CKHkParkourSteleTorvik::SwitchOff()
{
    // The challenge ends while the stele still counts as on. The idle test matters: finishing an
    // idle stele would send the end messages and the end event for a run that never took place.
    if (m_iState != StateIdle)
        FinishChallenge(ResultAborted, false);
    m_u32Flags |= FlagSwitchedOff;
    ClearNearbyStele(this);
    if (m_pStartFx)
        KMecaSwitchFx(m_pStartFx, false);
}

// --- life ------------------------------------------------------------------------

void CKHkParkourSteleTorvik::OnStart()
{
    // The challenge crates stay off and the end effect hidden until a time attack starts; the
    // start effect follows the switch.
    SwitchChallengeCrates(false);
    if (m_pEndFx)
        KMecaSwitchFx(m_pEndFx, false);
    if (m_pStartFx)
        KMecaSwitchFx(m_pStartFx, !IsSwitchedOff());
}

void CKHkParkourSteleTorvik::OnStop()
{
    if (m_iState != StateIdle)
        FinishChallenge(ResultAborted, false);
    ClearNearbyStele(this);
    // Puts the switch back to the level's setting: a stele that starts off is off again even if it
    // was released meanwhile, and any other is on again.
    m_u32Flags = (m_u32Flags & ~FlagSwitchedOff) | ((m_u32Flags & FlagStartsOff) ? FlagSwitchedOff : 0u);
}

void CKHkParkourSteleTorvik::CheckProximity()
{
    const KV3d vLeader = SteleLeader();
    const KV3d vStele = KMecaNodePosition(m_pNode);
    const float x = vLeader.x - vStele.x, y = vLeader.y - vStele.y, z = vLeader.z - vStele.z;
    // Squared distances are compared, so no root is needed. Height counts here, unlike in the area
    // test of a running challenge.
    if (x * x + y * y + z * z < ReachSquared)
        SetNearbyStele(this);
    else
        ClearNearbyStele(this);
    // Sent again in each frame the leader stays near, not just on arrival. A stele that is off
    // takes part in the distance test but is not announced.
    if (!IsSwitchedOff() && s_pNearbyStele == this)
        if (IKGrpLeader* pHeroes = KMecaHeroesGroup())
            pHeroes->OnMessage(MessageAnnounce, this);
}

void CKHkParkourSteleTorvik::Update(IKTime* a_pTime)
{
    if (m_bPaused)
        return;
    const float fDelta = KMecaFrameTime(a_pTime);
    CheckProximity();
    // The starting state has no branch: it waits for the countdown message. The frame that
    // completes the countdown only changes the state, so the time spent beyond the length is
    // dropped and the challenge clock starts from 0 in the next frame.
    if (m_iState == StateCountdown)
    {
        m_fCountdown += fDelta;
        if (m_fCountdown >= m_fCountdownLength)
            m_iState = StateRunning;
    }
    else if (m_iState == StateRunning)
        RunChallenge(fDelta);
}

// --- the challenge -----------------------------------------------------------------

void CKHkParkourSteleTorvik::RunChallenge(float a_fDelta)
{
    const bool bCollect = m_u8Mode == ModeCollect;
    // In a time attack the clock stands still while freeze time is left. The frame that uses it up
    // adds nothing either: with 0.01 left and a frame of 0.03, the freeze goes to 0 and the
    // elapsed time stays. Collect challenges ignore freezes.
    if (m_fFreeze <= 0.0f || bCollect)
        m_fElapsed += a_fDelta;
    else
    {
        m_fFreeze -= a_fDelta;
        if (m_fFreeze < 0.0f)
            m_fFreeze = m_fFreezeGranted = 0.0f;
    }
    const KV3d vLeader = SteleLeader();
    bool bJudged = false;
    if (bCollect)
    {
        // Tested before the time limit, so taking the last bonus in the frame that reaches the
        // limit is a success. If no bonus was revealed, both counts are 0 and the first running
        // frame succeeds.
        if (m_u8BonusTaken >= m_u8BonusTotal)
        {
            FinishChallenge(ResultSuccess, false);
            bJudged = true;
        }
        else if (m_fElapsed >= m_fTimeLimit)
        {
            FinishChallenge(ResultOutOfTime, false);
            bJudged = true;
        }
    }
    else
    {
        const KV3d vEnd = GetEndPoint();
        const float x = vLeader.x - vEnd.x, y = vLeader.y - vEnd.y, z = vLeader.z - vEnd.z;
        // Here too arrival is tested before the limit. This distance includes height.
        if (x * x + y * y + z * z < EndReachSquared)
        {
            FinishChallenge(ResultSuccess, false);
            bJudged = true;
        }
        else if (m_fElapsed >= TimeAttackLimit)
        {
            FinishChallenge(ResultOutOfTime, false);
            bJudged = true;
        }
    }
    // A challenge judged this frame is over: the area test does not end it a
    // second time.
    if (bJudged)
        return;
    // The area is a vertical cylinder around the start point: height is ignored, and standing
    // exactly on the edge is still inside. With a radius of 20, offsets of 12 and 16 give 144 +
    // 256 = 400, which is not greater than 400.
    const KV3d vStart = GetStartPoint();
    const float x = vLeader.x - vStart.x, z = vLeader.z - vStart.z;
    // Converted before squaring, because a large 16-bit radius squared as an int would overflow:
    // 65535 times itself is over four billion.
    const float fArea = float(m_u16AreaRadius);
    if (x * x + z * z > fArea * fArea)
        FinishChallenge(ResultLeftArea, false);
}

void CKHkParkourSteleTorvik::EndHud(int a_iResult) const
{
    KSteleEnd(m_u8Mode == ModeTimeAttack, a_iResult);
}

void CKHkParkourSteleTorvik::ResetRun()
{
    // The bonus counts and the note that the leader was switched are not part of this; they are
    // cleared where a challenge ends.
    m_iState = StateIdle;
    m_fElapsed = m_fCountdown = m_fFreeze = m_fFreezeGranted = 0.0f;
}

void CKHkParkourSteleTorvik::StartChallenge()
{
    // An idle stele only has to end another one's challenge. One that is already under way is
    // restarted: its run is wound down here without FinishChallenge, so no end event is set, the
    // best time stays and the leader is not handed back.
    if (m_iState == StateIdle)
    {
        if (s_pActiveStele && s_pActiveStele != this)
            s_pActiveStele->FinishChallenge(ResultAborted, false);
    }
    else
    {
        EndHud(ResultAborted);
        if (m_u8Mode == ModeTimeAttack && HasMechanismComponent())
            EndTimeAttack();
        else
        {
            WithholdBonusBeacons(CollectKindB);
            WithholdBonusBeacons(CollectKindA);
            m_u8BonusTotal = m_u8BonusTaken = 0;
        }
        ResetRun();
        if (s_pActiveStele && s_pActiveStele != this)
            s_pActiveStele->FinishChallenge(ResultAborted, false);
    }
    // Must come before StartCollect: AddBonusTotal counts on the active stele, so bonuses revealed
    // earlier would be missing from this stele's total.
    s_pActiveStele = this;
    if (m_u8Mode == ModeCollect)
        StartCollect();
    else
        StartTimeAttack();
    SteleSetEvent(m_u16StartEvent);
    if (CKGrpTrio* pTrio = SteleManager() ? SteleTrio() : nullptr)
    {
        // A leader is swapped only if the wrong one leads, and the swap is noted so that the
        // finish can undo it. A restart does not clear the note, so a swap made by the first start
        // is still undone at the end.
        if (m_bNeedsTorvik && !pTrio->IsTorvikLeader())
        {
            TellHeroes(0x48B7);
            m_bLeaderSwitched = 1;
        }
        else if (m_bNeedsGrumbo && pTrio->IsTorvikLeader())
        {
            TellHeroes(0x48B8);
            m_bLeaderSwitched = 1;
        }
        TellHeroes(0x4802);
    }
    // Set before the HUD is asked, because the countdown message is accepted only in this state.
    m_iState = StateStarting;
    // The HUD's start banner gives the countdown when it closes; without one
    // the countdown starts now.
    if (!KSteleStart(KLegacyLevelIndex(), m_u8SteleIndex, m_u8Mode == ModeTimeAttack))
        OnMessage(MessageCountdown, nullptr);
}

void CKHkParkourSteleTorvik::StartCollect()
{
    // Both kinds are revealed around the start point, not the stele's node, and together they make
    // up the total to collect.
    const KV3d vStart = GetStartPoint();
    RevealBonusBeacons(CollectKindA, vStart, m_fBonusRadius);
    RevealBonusBeacons(CollectKindB, vStart, m_fBonusRadius);
    KShowTutorial(1);
}

void CKHkParkourSteleTorvik::StartTimeAttack()
{
    SwitchChallengeCrates(true);
    KSetSquadsForChallenge(true);
    if (m_pEndFx)
    {
        const KV3d vEnd = GetEndPoint();
        // The effect is moved to the end point before it is switched on, so it does not show at
        // its old place.
        SetNodeMatrixPosition(m_pEndFx, GfxVector3{vEnd.x, vEnd.y, vEnd.z});
        KMecaSwitchFx(m_pEndFx, true);
    }
    KShowTutorial(2);
}

void CKHkParkourSteleTorvik::EndTimeAttack()
{
    // Undoes StartTimeAttack: crates off, end effect hidden, squads back. The beacon states are
    // also reset from their data.
    SwitchChallengeCrates(false);
    if (CKSrvBeacon* pBeacons = KGetBeaconService())
        pBeacons->ResetBeaconStatesFromData();
    if (m_pEndFx)
        KMecaSwitchFx(m_pEndFx, false);
    KSetSquadsForChallenge(false);
}

void CKHkParkourSteleTorvik::FinishChallenge(int a_iResult, bool a_bKeepLeader)
{
    if (a_iResult == ResultSuccess)
    {
        // The old best and its medal are kept before the new time can replace them.
        m_fPrevBest = m_fBestTime;
        m_iPrevMedal = MedalOf(m_fBestTime);
        // The first success sets the best time, and later ones only lower it: with a best of 50, a
        // run of 48 replaces it and a run of 55 does not. The medal is rated from the best time,
        // so a slower success does not lose it.
        if (m_fBestTime == -1.0f || m_fBestTime > m_fElapsed)
            m_fBestTime = m_fElapsed;
        m_fLastTime = m_fElapsed;
        m_iMedal = MedalOf(m_fBestTime);
        KSteleMedal(KLegacyLevelIndex(), m_u8SteleIndex, m_iMedal);
        // Needs a best time more than 5 seconds under the gold limit: with gold at 30, 24.9 counts
        // and 25 does not.
        if (m_u8Mode == ModeCollect && m_fBestTime < m_fGoldTime - 5.0f)
            KAchieveValue(GoldMarginAchievement);
    }
    EndHud(a_iResult);
    if (m_u8Mode == ModeTimeAttack && HasMechanismComponent())
        EndTimeAttack();
    else
    {
        // Hides both kinds again across the level, and the counts go back to 0 for the next start.
        WithholdBonusBeacons(CollectKindB);
        WithholdBonusBeacons(CollectKindA);
        m_u8BonusTotal = m_u8BonusTaken = 0;
    }
    // Keeping the leader leaves out more than the swap back: the 0x4803 message and the end event
    // are skipped as well.
    if (!a_bKeepLeader)
    {
        if (CKGrpTrio* pTrio = SteleManager() ? SteleTrio() : nullptr)
        {
            if (m_bLeaderSwitched)
            {
                // The message depends on who leads now, not on who led at the start, and the note
                // is cleared so the swap is undone once.
                TellHeroes(pTrio->IsTorvikLeader() ? 0x4801 : 0x4800);
                m_bLeaderSwitched = 0;
            }
            TellHeroes(0x4803);
        }
        SteleSetEvent(m_u16EndEvent);
    }
    // Has to follow the success part, which still reads the elapsed time that this sets to 0.
    ResetRun();
    ClearActiveStele(this);
}

void CKHkParkourSteleTorvik::TellHeroes(int a_iMessage)
{
    if (IKGrpLeader* pHeroes = KMecaHeroesGroup())
        pHeroes->OnMessage(a_iMessage, nullptr);
}

bool CKHkParkourSteleTorvik::HasMechanismComponent()
{
    return CKGrpMecaCpntTorvik::FromLevel() != nullptr;
}

void CKHkParkourSteleTorvik::SwitchChallengeCrates(bool a_bEnabled)
{
    CKGrpMecaCpntTorvik* pCpnt = CKGrpMecaCpntTorvik::FromLevel();
    if (!pCpnt)
        return;
    // Crate components below the first challenge one are not touched, and empty slots are passed
    // over. The flag means off, so enabling clears it and disabling sets it; the other flags stay.
    for (int i = FirstChallengeCrateCpnt; i < CKGrpMecaCpntTorvik::CrateCpntCount; ++i)
        if (CKCrateCpnt* pCrates = pCpnt->m_apCrateCpnts[i])
            pCrates->m_u16Flags = a_bEnabled ? std::uint16_t(pCrates->m_u16Flags & ~CKCrateCpnt::FlagCratesOff)
                                             : std::uint16_t(pCrates->m_u16Flags | CKCrateCpnt::FlagCratesOff);
}

// --- beacon walks ------------------------------------------------------------------

void CKHkParkourSteleTorvik::BonusBeaconWalk(std::uint8_t a_uKind, const KV3d& a_rPoint, float a_fRadius,
                                             bool a_bReveal)
{
    CKSrvBeacon* pBeacons = KGetBeaconService();
    if (!pBeacons)
        return;
    const GfxVector3 vPoint{a_rPoint.x, a_rPoint.y, a_rPoint.z};
    const float fRadius2 = a_fRadius * a_fRadius;
    // The beacons are asked for sorted from the point. The early break below depends on that
    // order.
    for (CSBeaconSet* pSet = pBeacons->FindBeacons(a_uKind, CKSrvBeacon::FlagSortMain, nullptr, &vPoint); pSet;
         pSet = pSet->m_pNext)
    {
        // A set without data, or whose records are smaller than a CSBeacon, is skipped, because
        // the copy below would read past its records.
        if (!pSet->m_pData || pSet->m_uBytesPerBeacon < sizeof(CSBeacon))
            continue;
        // At most 255 beacons of a set are visited, the same bound as the 8-bit bonus total.
        for (std::uint32_t i = 0; i < pSet->m_uCount && i < 255; ++i)
        {
            CSBeacon oBeacon;
            // Steps by the set's own record size, which may be larger than CSBeacon, and copies
            // the bytes out so the data needs no particular alignment.
            std::memcpy(&oBeacon, pSet->m_pData + std::size_t(i) * pSet->m_uBytesPerBeacon, sizeof(oBeacon));
            const float x = oBeacon.m_aiPosition[0] * CSBeacon::PositionUnit - a_rPoint.x;
            const float z = oBeacon.m_aiPosition[2] * CSBeacon::PositionUnit - a_rPoint.z;
            // The first beacon outside the radius ends this set, as the ones after it lie farther
            // away; the next set is still searched. Only x and z count, so a beacon high above the
            // point is within reach.
            if (x * x + z * z > fRadius2)
                break;
            const std::uint32_t uWord = CSBeaconSet::WordAt(pSet->FirstWord(), i);
            if (a_bReveal)
            {
                // Revealing clears bits 1 and 0 and adds the beacon to the active stele's total.
                // Withholding only sets bit 1 and leaves bit 0 and the total alone.
                pBeacons->SetBeaconBit(uWord, 1, 0);
                pBeacons->SetBeaconBit(uWord, 0, 0);
                AddBonusTotal();
            }
            else
                pBeacons->SetBeaconBit(uWord, 1, 1);
        }
    }
}

void CKHkParkourSteleTorvik::RevealBonusBeacons(std::uint8_t a_uKind, const KV3d& a_rPoint, float a_fRadius)
{
    BonusBeaconWalk(a_uKind, a_rPoint, a_fRadius, true);
}

void CKHkParkourSteleTorvik::WithholdBonusBeaconsNear(std::uint8_t a_uKind, const KV3d& a_rPoint, float a_fRadius)
{
    BonusBeaconWalk(a_uKind, a_rPoint, a_fRadius, false);
}

void CKHkParkourSteleTorvik::WithholdBonusBeacons(std::uint8_t a_uKind)
{
    // Takes no point or radius: it works on the whole kind, so it also covers bonuses revealed
    // around another point.
    KSetBonusBeaconBits(a_uKind, 1, 1, true);
}

// --- the squads ----------------------------------------------------------------------

void KSetSquadsForChallenge(bool a_bOn)
{
    CKTorvikGameManager* pManager = SteleManager();
    auto* pEnemies = pManager ? dynamic_cast<IKBaseGroup*>(pManager->GetLevelObject(0)) : nullptr;
    // The enemy group is a child of the level's root group.
    std::uint32_t uSteps = 0;
    // The step limit ends the search even if the list of groups loops back on itself.
    IKBaseGroup* pGroup = nullptr;
    for (IKBaseGroup* p = pEnemies ? pEnemies->m_pFirstChild : nullptr; p && uSteps < KMaxFrameworkList;
         p = p->m_pNextGroup, ++uSteps)
        if (p->IsKindOf(CKGrpEnemy::ClassWord))
        {
            pGroup = p;
            break;
        }
    if (pGroup)
        KSetSquadsForChallenge(*pGroup, a_bOn);
}

void KSetSquadsForChallenge(IKBaseGroup& a_rEnemyGroup, bool a_bOn)
{
    // A squad's restart or deactivation may release or destroy squads
    // (passed over, itself too: nothing more of it), add some (they wait)
    // or let the group go (the walk ends).
    (void)a_rEnemyGroup.WalkChildren([a_bOn](IKBaseGroup& a_rChild) {
        if (!a_rChild.IsKindOf(CKGrpSquad::ClassWord))
            return true;
        auto* pSquad = static_cast<CKGrpSquad*>(&a_rChild);
        // Pending is set when the wanted state differs from the start byte: switching on marks the
        // squads with a start byte of 0, switching off marks the others.
        pSquad->m_u8PendingStart = a_bOn != (pSquad->m_u8StartByte != 0) ? 1 : 0;
        // Squads with a start byte are restarted in both directions, and their two event flags are
        // cleared so they can be raised anew. If Restart answers false the squad must not be
        // touched again, so the walk goes on to the next child.
        if (pSquad->m_u8StartByte != 0)
        {
            if (!pSquad->Restart())
                return true;
            KClearEventFlag(pSquad->m_u16EventBit);
            KClearEventFlag(pSquad->m_u16SquadWord2);
        }
        if (pSquad->m_u8PendingStart)
            (void)pSquad->Deactivate(); // a squad that went is passed over
        return true;
    });
}
