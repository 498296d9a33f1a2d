/*
 * Carries what the heroes have in common: their record, their links to group, entity and held
 * object, the reset at level start, and the running of four state tables (animation, fight,
 * special and tracker). A run takes a wanted state, switches when it differs from the current one,
 * calls the update and follows its answer. States and runners talk through bits in shared flag
 * words, some cleared before the table runs and some after, so the order of steps within a run
 * matters. The animation helpers start, advance and hold clips on the hero's node and report
 * through the same words.
 */
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"

#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/KTrioFields.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Scene/Shadows/CKShadowCpnt.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <cmath>
#include <cstring>

namespace
{
// The file order of the 21 slide values: the m_afSlide entry each goes to.
constexpr int s_aiTrioSlideOrder[21] = {0, 1, 2, 3, 4, 7, 9, 10, 11, 13, 14, 8, 5, 6, 15, 16, 17, 18, 19, 20, 21};

template<class T>
bool TrioTakeKind(IKBaseClass* a_pObject, T*& a_rpField, std::uint32_t a_uKindWord)
{
    return KTakeKindRef(a_pObject, a_rpField, a_uKindWord);
}

// The heading of a vector's horizontal part in [0, 2 pi) (0 for none).
float TrioHeadingOf(const KV3d& a_rVector)
{
    if (a_rVector.x == 0.0f && a_rVector.z == 0.0f)
        return 0.0f;
    // Measured from the x axis towards z: (0, 0, 1) gives about 1.571, while (0, 0, -1) gives
    // -1.571, which becomes 4.712 below.
    float fHeading = std::atan2(a_rVector.z, a_rVector.x);
    if (fHeading < 0.0f)
        fHeading += 6.2831855f;
    // A tiny negative angle plus the full turn can round to the full turn itself, which lies
    // outside the range.
    return fHeading >= 6.2831855f ? 0.0f : fHeading;
}

// A body collision object takes part in the collision pairs and tests
// (the walls and other kinds are the collision service's own).
void TrioEnableVolume(IKBaseClass* a_pVolume)
{
    KMecaSwitchVolume(dynamic_cast<IKBoundingVolume*>(a_pVolume), true);
}
} // namespace

IKHkTrio::IKHkTrio() = default;

void IKHkTrio::Clear()
{
    for (CKStateTable* pTable : {&m_oAnimStates, &m_oFightStates, &m_oSpecialStates, &m_oTrackerStates})
    {
        if (!pTable->m_uCount)
            continue;
        // The table is only detached from its entries; nothing is deleted here.
        pTable->m_pOwner = nullptr;
        pTable->m_pEntries = nullptr;
        pTable->m_uCount = 0;
        pTable->m_uCurrent = CKStateTable::NoState;
    }
    m_pAnimDescriptors = nullptr;
    ReleaseTrails();
    // A released hero leaves its group's hook list: the group outlives it
    // (a sector's hero goes with its sector) and walks that list.
    if (m_pGroup)
        m_pGroup->RemoveHook(this);
    m_pGroup = nullptr;
    // Its engine entity goes with it: the entity's hero component would
    // otherwise read the freed hero's node.
    if (m_pEntity)
    {
        KEntityUnlinkAndDelete(m_pEntity);
        // Cleared so that a second Clear does not delete it again and Prepare can spawn a new one.
        m_pEntity = nullptr;
    }
}

int IKHkTrio::DeclareSave(int a_iKind)
{
    KRegisterForSave(this);
    // These kinds write just the held object's reference, so the dictionaries and the shadow are
    // declared for the other kinds, whose record refers to them.
    if (a_iKind == KSaveCheckpoint || a_iKind == KSaveProgress || a_iKind == KSaveOptions)
        return 1;
    if (m_pAnimDict)
        m_pAnimDict->DeclareSave(a_iKind);
    if (m_pSoundDict)
        m_pSoundDict->DeclareSave(a_iKind);
    if (m_pShadow)
        m_pShadow->DeclareSave(a_iKind);
    return 1;
}

bool IKHkTrio::TransferRecord(IKFile* a_pFile, int a_iKind, bool a_bRead)
{
    // One list serves both directions and its order is the file layout. Adding or moving a line
    // shifts what follows, and the record sizes checked in Load must change with it.
    KTrioFields f(a_pFile, a_bRead);
    // These five members have their own pointer types, so their references pass through base-class
    // locals. On a read the members take them at the very end, with a kind check.
    IKBaseClass* pGroup = m_pGroup;
    IKBaseClass* pAnimDict = m_pAnimDict;
    IKBaseClass* pSoundDict = m_pSoundDict;
    IKBaseClass* pHandNode = m_pHandNode;
    IKBaseClass* pShadow = m_pShadow;
    f.Ref(pGroup);
    f.Value(m_bAbsent);
    f.Value(m_bKeepPlacement);
    f.Value(m_fIdleVariantDelay);
    f.Value(m_fIdleVariantChance);
    f.Value(m_u32Reserved1);
    f.Value(m_fBounceSpeed);
    f.Value(m_fBounceControl);
    f.Value(m_fJumpToPositionTime);
    f.Value(m_fJumpGraceTime);
    f.Value(m_fStepHeight);
    f.Value(m_fCollisionHeight);
    // References held as plain base pointers go straight into the member, with no kind check here;
    // the body volumes are cast when the level starts.
    f.Ref(m_pHeightNode);
    f.Value(m_fSwimDepth);
    f.Value(m_fBuoyancyDepth);
    f.Value(m_fWaterDrag);
    f.Value(m_fSwimAccel);
    f.Value(m_fSwimMaxSpeed);
    f.Value(m_fHeldWetDepth);
    f.Value(m_fFloatDepth);
    f.Value(m_fSwimAlignSpeed);
    f.Value(m_fSwimFastMaxSpeed);
    f.Value(m_fSwimFastAccel);
    f.Value(m_fSwimThrustRate);
    f.Ref(pAnimDict);
    f.Value(m_fRunAnimRateSpread);
    f.Values(m_afComboPushSpeed);
    f.Values(m_afComboPushDecay);
    f.Value(m_fComboAimRange);
    f.Value(m_fAirComboRange);
    f.Ref(m_pGrabBranch);
    f.Values(m_afPunchAnimRate);
    f.Value(m_u8VoiceChance);
    f.Value(m_fVoiceInterval);
    f.Value(m_fAttackerMemory);
    f.Value(m_fHazardPushDecay);
    f.Values(m_afHazardPushSpeed);
    f.Values(m_afHazardHopSpeed);
    f.Values(m_au8HazardDamage);
    f.Value(m_u32Reserved2);
    f.Ref(m_pBodyVolumeLow);
    f.Value(m_fCollisionRadius);
    f.Value(m_u32Reserved3);
    f.Ref(m_pBodyVolumeHigh);
    f.Ref(m_pBodyWall);
    f.Value(m_fWallFriction);
    f.Value(m_fCollisionBase);
    f.Ref(m_pFxNode);
    f.Ref(m_pFxSet);
    f.Ref(pSoundDict);
    f.Value(m_fLandSoundLevel);
    f.Value(m_fVoicePitchMin);
    f.Value(m_fVoicePitchRange);
    // The start places, one entry per level index, are in the level kind alone, which is why Load
    // expects two different sizes. InitAtLevelStart picks from them.
    if (a_iKind == KSaveLevel)
    {
        f.Vectors(m_avStartPos, StartPoints);
        f.Vectors(m_avStartDir, StartPoints);
        f.Values(m_au8StartTracker);
        f.Values(m_au8StartControl);
        f.Values(m_abStartKeepPlacement);
    }
    f.Value(m_fPunchBuffer);
    f.Value(m_fTargetAngle);
    f.Value(m_fTargetDistance);
    f.Value(m_fTargetMemory);
    f.Value(m_fSwingAnimSwitch);
    f.Value(m_u32Reserved4);
    f.Value(m_u32Reserved5);
    f.Value(m_fThrowHoldTime);
    f.Values(m_afSwingTime);
    f.Value(m_fSwingRadius);
    f.Values(m_afSwingAngle);
    f.Value(m_u32Reserved6);
    f.Value(m_fLeapSpeed);
    f.Value(m_fDiveSpeed);
    f.Value(m_fDiveGravity);
    f.Value(m_fLeapPunchWindow);
    f.Value(m_fHoldPhaseTime);
    f.Value(m_fFightDelay);
    f.Value(m_fFightLimitA);
    f.Value(m_fFightLimitB);
    f.Value(m_fHeroValueA);
    f.Value(m_u32Reserved7);
    f.Ref(pHandNode);
    f.Value(m_fBlockPushSpeed);
    f.Value(m_fBlockPushScale);
    f.Value(m_fApproachTime);
    f.Value(m_fApproachRange);
    f.Value(m_fApproachAngle);
    f.Value(m_fGroupValue);
    f.Value(m_fBumperAccel);
    f.Value(m_fBumperTurnRate);
    f.Value(m_fBumperSpeed);
    f.Value(m_bFollowByPath);
    f.Value(m_fFollowDistance);
    f.Value(m_fFollowDistanceFast);
    f.Value(m_fFollowSpacing);
    f.Value(m_fFollowSpeedFactor);
    f.Value(m_fFollowSpeedBias);
    f.Value(m_u32Reserved9);
    f.Value(m_u32Reserved10);
    f.Value(m_fFollowLimit);
    f.Value(m_fArriveRadius);
    f.Value(m_u32Reserved11);
    f.Value(m_fFollowTurnRate);
    f.Value(m_u32Reserved12);
    f.Value(m_u32Reserved13);
    f.Values(m_afFollowSpeeds);
    f.Value(m_fFollowRatio);
    f.Value(m_fFollowDistanceB);
    f.Value(m_fUnreachableTime);
    f.Value(m_fFollowAngle);
    f.Value(m_fNearLeaderDistance);
    f.Value(m_u8TrailLag);
    f.Value(m_bCheckLeaderReach);
    f.Value(m_fLeaderMoveWindow);
    f.Value(m_fTrackerDelayA);
    f.Value(m_u32Reserved14);
    f.Value(m_fTrackerDistanceA);
    f.Value(m_fTrackerValueA);
    f.Value(m_u8TrackerCount);
    f.Value(m_fTrackerDistanceB);
    f.Value(m_fTrackerDelayB);
    f.Value(m_fTrackerWeightA);
    f.Value(m_fTrackerWeightB);
    f.Value(m_fTrackerValueB);
    f.Value(m_fShareTargetDistance);
    f.Value(m_fGrabReach);
    f.Value(m_fTrackerValueC);
    f.Value(m_u8TrackerRatio);
    f.Values(m_aafSpeedByClass);
    f.Values(m_afAcceleration);
    f.Value(m_fSlopeLimit);
    f.Value(m_fSlopePercent);
    f.Value(m_fSlopeMinFactor);
    f.Value(m_fSlipLimit);
    f.Value(m_fSlipSpeed);
    f.Value(m_fSlipAccel);
    f.Value(m_fSlipStop);
    f.Value(m_fSlipDelay);
    f.Value(m_fSlipTurnRate);
    f.Values(m_afJumpSpeed);
    f.Value(m_fGravity);
    f.Value(m_fMaxFallSpeed);
    f.Value(m_fLandFlagTime);
    f.Values(m_aafTurnRate);
    f.Value(m_fLeanAngle);
    f.Value(m_fLeanRate);
    f.Value(m_fSlopeTilt);
    f.Value(m_fSlopeTiltRate);
    f.Value(m_u32Reserved15);
    // The file order differs from the array's: the sixth value goes to entry 7 and the twelfth to
    // entry 8. Entry 12 is not in the list, so a load leaves it as it was.
    for (int iEntry : s_aiTrioSlideOrder)
        f.Value(m_afSlide[iEntry]);
    f.WordAsFloat(m_fUpRate);
    f.WordAsFloat(m_fForwardRate);
    f.WordAsFloat(m_fReserved16);
    f.Ref(pShadow);
    f.Ref(m_pTrailSource);
    f.Value(m_fTrailWidth);
    // Plain values have already gone into the members by now, so after a failed read they may be
    // partly changed while the five typed links are still the old ones.
    if (!f.IsOk())
        return false;
    if (!a_bRead)
        return true;
    // The checks stop at the first reference that is refused, and the links after it keep their
    // earlier value.
    return TrioTakeKind(pGroup, m_pGroup, CKGrpTrio::ClassWord)
           && TrioTakeKind(pAnimDict, m_pAnimDict, CAnimationDictionary::ClassWord)
           && TrioTakeKind(pSoundDict, m_pSoundDict, CKSoundDictionaryID::ClassWord)
           && TrioTakeKind(pHandNode, m_pHandNode, CSGBranch::ClassWord)
           && TrioTakeKind(pShadow, m_pShadow, CKShadowCpnt::ClassWord);
}

int IKHkTrio::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveCheckpoint || a_iKind == KSaveProgress || a_iKind == KSaveOptions)
    {
        KWriteObjectRef(a_pFile, m_pHeld);
        return 1;
    }
    if (a_iKind > KSaveOptions)
        return 1;
    // Base, record, tail: Load takes them in the same order.
    IKHook::Save(a_pFile, a_iKind);
    TransferRecord(a_pFile, a_iKind, false);
    SaveTail(a_pFile);
    return 1;
}

int IKHkTrio::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveCheckpoint || a_iKind == KSaveProgress || a_iKind == KSaveOptions)
    {
        if (!KRecordHolds(a_pFile, 4))
            return 0;
        IKBaseClass* pHeld = nullptr;
        if (a_pFile->ReadInt(&pHeld) != 4)
            return 0;
        // Without a reader the value read is not used as an object; null goes to the kind check
        // instead.
        if (!a_pFile->GetReader())
            pHeld = nullptr;
        return KTakeKindRef(pHeld, m_pHeld, IKHook::ClassWord) ? 1 : 0;
    }
    if (a_iKind > KSaveOptions)
        return 1;
    if (!IKHook::Load(a_pFile, a_iKind))
        return 0;
    if (!KRecordHolds(a_pFile, a_iKind == KSaveLevel ? LevelRecordSize : SceneRecordSize))
        return 0;
    if (!TransferRecord(a_pFile, a_iKind, true))
        return 0;
    // The buoyancy divides by the float depth.
    if (!(m_fFloatDepth > 0.0f) || !std::isfinite(m_fFloatDepth))
        return 0;
    return LoadTail(a_pFile);
}

int IKHkTrio::Prepare(int a_iKind)
{
    if (a_iKind == KSaveLevel)
    {
        // A level begins with empty hands; the checkpoint kind's Load fills the link again.
        m_pHeld = nullptr;
        if (!IKHook::Prepare(a_iKind))
            return 0;
        // The hero's engine entity (its remaster component moves the hero
        // marker that checkpoint areas watch), when the game layer gives
        // the hero a template.
        if (!m_pEntity)
            SpawnEntity();
        return 1;
    }
    // Load restores the link alone. This step moves the held object's node under the hand, so that
    // it follows the hero.
    if (a_iKind == KSaveCheckpoint && m_pHeld && m_pHandNode)
    {
        CSGLeaf* pHeldNode = m_pHeld->m_pNode;
        // Skipped when the held object's node is the hand itself, which would otherwise become its
        // own child.
        if (pHeldNode && pHeldNode != m_pHandNode)
        {
            // Detached first, so that the node is not left in two child lists.
            if (pHeldNode->m_pParent)
                pHeldNode->m_pParent->RemoveChild(pHeldNode);
            m_pHandNode->AddChild(pHeldNode);
        }
    }
    return 1;
}

const void* IKHkTrio::GetEntitySettings()
{
    return KHeroEntitySettings(GetHeroIndex());
}

IKComponent* IKHkTrio::GetComponent(std::uint32_t a_uClassWord)
{
    return a_uClassWord == CKShadowCpnt::ClassWord ? m_pShadow : nullptr;
}

bool IKHkTrio::ReadTailRefs(IKFile* a_pFile, IKBaseClass** a_ppRefs, int a_iCount)
{
    for (int i = 0; i < a_iCount; ++i)
    {
        // The four bytes are read with or without a reader, so the fields after them stay in
        // place. Entries filled before a failure stay filled.
        IKBaseClass* pObject = nullptr;
        if (a_pFile->ReadInt(&pObject) != 4)
            return false;
        a_ppRefs[i] = a_pFile->GetReader() ? pObject : nullptr;
    }
    return true;
}

void IKHkTrio::WriteTailRefs(IKFile* a_pFile, IKBaseClass* const* a_ppRefs, int a_iCount)
{
    for (int i = 0; i < a_iCount; ++i)
        KWriteObjectRef(a_pFile, a_ppRefs[i]);
}

// ------------------------------------------------------------ level start

void IKHkTrio::InitAtLevelStart()
{
    int iLevel = KLegacyLevelIndex();
    // A level index outside the start tables, such as -1, uses entry 0.
    if (iLevel < 0 || iLevel >= StartPoints)
        iLevel = 0;
    // The low five bits come from the level's entry and the top three keep their value: 0xE2 with
    // a start value of 0x05 gives 0xE5.
    m_u8Control = std::uint8_t((m_u8Control & ~0x1Fu) | (m_au8StartControl[iLevel] & 0x1Fu));
    m_bKeepPlacement = m_abStartKeepPlacement[iLevel];
    m_u8TrackerRequest = m_au8StartTracker[iLevel];
    m_vPosition = m_avStartPos[iLevel];
    m_vFacing = m_vPrevFacing = m_avStartDir[iLevel];
    // Heading and target are equal, so the hero starts with no turn under way.
    m_fHeading = m_fTargetHeading = TrioHeadingOf(m_vFacing);
    m_fTurnRate = 0.0f;

    // Never is used rather than 0, since 0 would read as something that happened when the clock
    // started.
    m_fIdleClock = m_fFightEndTime = m_fTakeOffTime = m_fPunchPressTime = m_fVoiceClock = Never;
    m_afPathTimers[0] = m_afPathTimers[1] = Never;
    m_fPhaseStartTime = Never;
    m_fTargetSpeed = m_fAcceleration = m_fSpeed = m_fVerticalSpeed = 0.0f;
    m_vExternalStep = m_vFrameStep = m_vStick = KV3d{};
    // With no current state, the first real state wanted counts as a change and goes through the
    // callbacks.
    for (CKStateTable* pTable : {&m_oAnimStates, &m_oFightStates, &m_oSpecialStates, &m_oTrackerStates})
        pTable->m_uCurrent = CKStateTable::NoState;
    m_u32AnimIndex = 0;
    m_pTarget = m_pTargetCandidate = nullptr;
    for (int i = 0; i < 5; ++i)
    {
        m_apAttackers[i] = nullptr;
        m_afAttackerTimes[i] = Never;
    }
    for (KV3d& rSample : m_avLeaderTrail)
        rSample = KV3d{};
    m_u8LeaderTrailIndex = 0;
    m_u8PathAgent = 255;
    for (std::int16_t& rCell : m_ai16PathCells)
        rCell = -1;
    // Working copies: the record's own values stay as loaded, so changes made to the copies during
    // play are undone at the next level start.
    m_fGravityNow = m_fGravity;
    m_fLeanRateNow = m_fLeanRate;
    m_fTiltRateNow = m_fSlopeTiltRate;
    m_vSwimThrust = KV3d{};
    m_fSwimThrustRateNow = 0.02f;
    m_u32Air = m_u32Move = m_u32Fight = m_u32Misc = 0;
    m_u32Swim = 1u;
    // The fight table, once (the other tables are the hero start's).
    BuildFightStates();

    m_oShadowCpnt.m_afGroundPoint[0] = m_vPosition.x;
    m_oShadowCpnt.m_afGroundPoint[1] = m_vPosition.y;
    m_oShadowCpnt.m_afGroundPoint[2] = m_vPosition.z;
    m_oShadowCpnt.m_afGroundNormal[0] = 0.0f;
    m_oShadowCpnt.m_afGroundNormal[1] = 1.0f;
    m_oShadowCpnt.m_afGroundNormal[2] = 0.0f;
    m_oShadowCpnt.m_fHeight = m_fCollisionHeight;

    for (IKBaseClass* pVolume : {m_pBodyVolumeLow, m_pBodyVolumeHigh, m_pBodyWall})
        TrioEnableVolume(pVolume);
    if (m_pNode)
    {
        // The flag is written only when it disagrees with m_bAbsent. The bit operations widen to
        // int, hence the cast back to 16 bits.
        const bool bHidden = (m_pNode->m_uFlags & CSGLeaf::FlagHidden) != 0;
        if (bHidden != (m_bAbsent != 0))
            m_pNode->m_uFlags = std::uint16_t(m_bAbsent ? m_pNode->m_uFlags | CSGLeaf::FlagHidden
                                                        : m_pNode->m_uFlags & ~CSGLeaf::FlagHidden);
    }
}

// ------------------------------------------------------------ state tables

void IKHkTrio::RunStateTable(CKStateTable& a_rTable, std::uint8_t a_uWanted)
{
    // Two changes can happen in one run. With state 3 current, 5 wanted and an update that answers
    // 7, the table enters 5, updates it and then enters 7, whose first update waits for the next
    // run.
    if (a_uWanted != a_rTable.m_uCurrent)
        SetStateWithCallbacks(a_rTable, a_uWanted);
    const std::uint8_t uCurrent = a_rTable.m_uCurrent;
    if (uCurrent == CKStateTable::NoState)
        return;
    const std::uint8_t uAnswer = std::uint8_t(a_rTable.Call(uCurrent, CKStateTable::PhaseUpdate, uCurrent));
    if (uAnswer != uCurrent)
        SetStateWithCallbacks(a_rTable, uAnswer);
}

std::uint8_t IKHkTrio::ChooseAnimState()
{
    // Modes go in pairs: 0 and 1 are on foot, 8 and 9 swim. Mode 10 falls to the default, which
    // keeps the current state, so RunStateTable sees no change.
    switch (GetControlMode() / 2)
    {
    case 0:
        return ChooseAnimStateOnFoot();
    case 1:
        return ChooseAnimStateMode2();
    case 2:
        return ChooseAnimStateMode4();
    case 3:
        return ChooseAnimStateMode6();
    case 4:
        return ChooseAnimStateSwim();
    default:
        return m_oAnimStates.m_uCurrent;
    }
}

void IKHkTrio::RunAnimStates()
{
    // Cleared before the table runs; PlayAnim sets it, so afterwards the bit tells whether this
    // run started a clip.
    m_u32Misc &= ~(1u << 5);
    RunStateTable(m_oAnimStates, ChooseAnimState());
    bool bLeaderFights = false;
    // Bit 21 is written by the active hero's own RunFightStates, so the value seen here is from
    // that hero's latest fight run. A hero who is not a follower gets bit 13 cleared.
    if (IsFollower() && m_pGroup)
        if (const IKHkTrio* pLeader = dynamic_cast<const IKHkTrio*>(m_pGroup->GetActiveHero()))
            bLeaderFights = (pLeader->m_u32Air & (1u << 21)) != 0;
    m_u32Move = bLeaderFights ? m_u32Move | (1u << 13) : m_u32Move & ~(1u << 13);
}

void IKHkTrio::RunFightStates(std::uint8_t a_uWanted)
{
    // Taken before the table runs, so that the end of a fight shows as a difference between the
    // two phases.
    const int iPhaseBefore = GetFightPhase();
    // A press kept for the old state must not carry over to the next. It is dropped before the
    // change, so a press time set by the callbacks survives.
    if (a_uWanted != m_oFightStates.m_uCurrent)
        m_fPunchPressTime = Never;
    RunStateTable(m_oFightStates, a_uWanted);
    // With a memory of 2 seconds, a candidate noted at 10.0 is dropped from 12.0 on.
    if (m_pTargetCandidate && Now() - m_fTargetCandidateTime >= m_fTargetMemory)
        m_pTargetCandidate = nullptr;
    const int iPhase = GetFightPhase();
    m_u32Air = iPhase != 0 ? m_u32Air | (1u << 21) : m_u32Air & ~(1u << 21);
    if (iPhase == 0 && iPhaseBefore != 0 && GetAirState() == 0)
        m_fFightEndTime = Now();
    m_u32Misc &= ~(1u << 6);
    // HoldAnim sets this bit, so a hold lasts until the end of the next fight run.
    m_u32Move &= ~(1u << 14);
}

void IKHkTrio::RunSpecialStates(std::uint8_t a_uWanted)
{
    bool bAnswers = false;
    // The held object is asked only while a request bit is up. Both bits are cleared below, so one
    // request asks once.
    if ((m_u32Action & (1u << 8)) || (m_u32Input & (1u << 15)))
    {
        // The answer is a byte; the word leaves room for an answer written
        // wider.
        std::uint32_t uAnswer = 0;
        // An OnMessage answer of 0 means handled. Then just the low byte counts, so 0x100 would be
        // a no.
        if (m_pHeld && m_pHeld->OnMessage(0x512A, &uAnswer) == 0)
            bAnswers = (uAnswer & 0xFFu) != 0;
    }
    // Written before the table runs, so that the special states can test the reply in the same
    // run.
    m_u32Action = bAnswers ? m_u32Action | (1u << 24) : m_u32Action & ~(1u << 24);
    RunStateTable(m_oSpecialStates, a_uWanted);
    m_u32Input &= ~((1u << 14) | (1u << 15) | (1u << 18));
    // One-frame requests are cleared after the states have seen them; clearing them earlier would
    // lose them. Bit 24 is not in the list because it is worked out anew on each run.
    constexpr std::uint32_t uOneFrame = (1u << 0) | (1u << 3) | (1u << 5) | (1u << 8) | (1u << 10) | (1u << 12)
                                        | (1u << 14) | (1u << 15) | (1u << 16) | (1u << 17) | (1u << 25);
    m_u32Action &= ~uOneFrame;
}

void IKHkTrio::RunTrackerStates(std::uint8_t a_uWanted)
{
    // The change is made here and not left to RunStateTable, so its callbacks still see bit 5 of
    // the move word as it was, while the update starts with it cleared.
    if (a_uWanted != m_oTrackerStates.m_uCurrent)
        SetStateWithCallbacks(m_oTrackerStates, a_uWanted);
    m_u32Move &= ~(1u << 5);
    // Passing the current state makes the first test in RunStateTable false, so the state is not
    // entered twice.
    RunStateTable(m_oTrackerStates, m_oTrackerStates.m_uCurrent);
    m_uTrackFlags &= ~((1u << 8) | (1u << 9));
}

// ------------------------------------------------------------ animations

float IKHkTrio::Now() const
{
    // Without a CKTime the clock stands at 0, and FrameDelta answers 0 as well.
    const CKTime* pTime = dynamic_cast<const CKTime*>(m_pTime);
    return pTime ? pTime->GetTotal() : 0.0f;
}

float IKHkTrio::FrameDelta() const
{
    const CKTime* pTime = dynamic_cast<const CKTime*>(m_pTime);
    return pTime ? pTime->GetDelta() : 0.0f;
}

CAnimatedNode* IKHkTrio::GetAnimatedNode() const
{
    return dynamic_cast<CAnimatedNode*>(m_pNode);
}

void IKHkTrio::PlayAnim(float a_fStart, float a_fBlend, int a_iIndex)
{
    // A bad index or a missing dictionary leaves everything as it was, the flags included.
    if (!m_pAnimDict || a_iIndex < 0 || a_iIndex >= m_pAnimDict->GetCount())
        return;
    if (CAnimatedNode* pNode = GetAnimatedNode())
    {
        const CSAnimationPair oPair = m_pAnimDict->GetPair(a_iIndex);
        // Bit 9 asks for one hard cut in place of a blend; it is cleared below whichever way was
        // taken.
        if (a_fBlend == 0.0f || (m_u32Misc & (1u << 9)))
            pNode->SetAnimation(oPair, a_fStart);
        else
            pNode->SetAnimationBlended(oPair, 2, a_fStart, a_fBlend);
    }
    m_u32Misc &= ~(1u << 9);
    m_u32AnimIndex = std::uint32_t(a_iIndex);
    // Copies bits 8-10 into bits 11-13, which keeps the value in force when the clip began: a 5 in
    // the lower field puts a 5 in the upper.
    m_u32Air = (m_u32Air & ~(7u << 11)) | (((m_u32Air >> 8) & 7u) << 11);
    m_u32Misc |= 1u << 5;
}

float IKHkTrio::CurrentLength() const
{
    const CAnimatedNode* pNode = GetAnimatedNode();
    return pNode && pNode->m_pCurrent ? pNode->m_pCurrent->m_fDuration : 0.0f;
}

float IKHkTrio::CurrentTime() const
{
    const CAnimatedNode* pNode = GetAnimatedNode();
    return pNode ? pNode->m_fAnimationTime : 0.0f;
}

float IKHkTrio::PhaseStartTime(float a_fAdvance, int a_iIndex) const
{
    const float fLength = CurrentLength();
    // The negated test refuses a NaN length as well as 0, ahead of the division.
    if (!(fLength > 0.0f) || !m_pAnimDict)
        return 0.0f;
    const GfxAnimation* pNext = KChoosePairAnimation(m_pAnimDict->GetPair(a_iIndex));
    if (!pNext)
        return 0.0f;
    // Keeps the same share of the clip: 0.3 s plus 0.1 s into a 1 s clip gives 0.8 s in one of 2
    // s. The result is not wrapped, so it can pass the new clip's end.
    return (CurrentTime() + a_fAdvance) / fLength * pNext->m_fDuration;
}

bool IKHkTrio::ReachesEnd(float a_fAdvance) const
{
    // Without an animated node both time and length are 0, so an advance of 0 or more counts as
    // the end and a state waiting for it does not hang.
    return CurrentTime() + a_fAdvance >= CurrentLength();
}

bool IKHkTrio::AdvanceAnim(float a_fAdvance)
{
    // Judged before the time moves, as otherwise the advance would count twice. The time is not
    // limited: 0.9 plus 0.2 on a 1 s clip answers true and leaves 1.1.
    const bool bEnd = ReachesEnd(a_fAdvance);
    if (CAnimatedNode* pNode = GetAnimatedNode())
        pNode->m_fAnimationTime += a_fAdvance;
    return bEnd;
}

void IKHkTrio::HoldAnim()
{
    // Stops a hundredth of a second short of the end, so a smaller advance does not count as
    // reaching it.
    if (CAnimatedNode* pNode = GetAnimatedNode())
        pNode->m_fAnimationTime = CurrentLength() - 0.01f;
    m_u32Move |= 1u << 14;
}

float IKHkTrio::ClassSpeed(int a_iClass) const
{
    // Followers have a row of their own. The mask keeps the class in 0-7, so 8 reads as 0.
    return m_aafSpeedByClass[IsFollower() ? 1 : 0][a_iClass & 7];
}


void* IKHkTrio::GetEngineCounterpart()
{
    return KHeroCounterpart(this);
}

void IKHkTrio::SwitchSwimClip()
{
    // Bit 0 remembers that the slow clip, 87, was the last one chosen, so a clip starts on a
    // change and is not restarted on each call. A speed equal to the limit counts as slow: with a
    // limit of 2, a speed of 2.0 gives clip 87 and 2.1 gives clip 88.
    if (m_fSpeed > m_fSwimAlignSpeed && (m_uWaterFlags & 1u))
    {
        PlayAnim(0.0f, 0.12f, 88);
        m_uWaterFlags &= ~1u;
    }
    else if (m_fSwimAlignSpeed >= m_fSpeed && !(m_uWaterFlags & 1u))
    {
        PlayAnim(0.0f, 0.12f, 87);
        m_uWaterFlags |= 1u;
    }
}
