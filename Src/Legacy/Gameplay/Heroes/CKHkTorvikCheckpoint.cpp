/*
 * Drives the checkpoint stone: a frame moves it to its beacon, measures the leader's distance and
 * steps a table of three states (idle, activating, activated). Update handles placement, restart
 * state and the touch message before it picks a state and runs the table, while contact and
 * activation messages call SetState from outside that path. The low two flag bits hold both the
 * state and the animation entry, so SetState and PlayAnimation write the same bits and rely on
 * each other's order. Messages to the heroes and the storing of the restart state can destroy the
 * stone, so a life guard is asked before members are used again. Load has to build the table
 * first; until then the states do nothing.
 */
#include "Legacy/Gameplay/Heroes/CKHkTorvikCheckpoint.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTorvikCheckpoint.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSoundLoops.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Effects/INodeFx.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Beacon/CKSrvBeacon.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CKSoundManager.h"

#include <cmath>
#include <string>

namespace
{
const CKTClassRegistration<CKHkTorvikCheckpoint> s_oCheckpointRegistration(2, CKHkTorvikCheckpoint::ClassId);
const CKTClassRegistration<CKHkTorvikCheckpointLife> s_oCheckpointLifeRegistration(3,
                                                                                    CKHkTorvikCheckpointLife::ClassId);

constexpr std::uint32_t CheckpointSoundIdle = 0;
constexpr std::uint32_t CheckpointSoundActivation = 1;
constexpr std::uint32_t CheckpointSoundLoop = 3;
constexpr float CheckpointTouchZ = 0.3f;

// False for KSaveCheckpoint, KSaveOptions and what lies between them, true outside that range. The
// hook and its life share this test so that both register for the same kinds.
bool StoneKindSaved(int a_iKind)
{
    return a_iKind < KSaveCheckpoint || a_iKind > KSaveOptions;
}

// Null when there is no manager or it is of another class; the callers test for it and carry on
// without the manager's part.
CKTorvikGameManager* StoneManager()
{
    return dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
}

// The record's references and floats in file order, for Load and Save alike.
template<class THook, class TValue, class TRef>
void CheckpointRecord(THook& a_r, TValue a_fnValue, TRef a_fnRef)
{
    // The order of these rows is the file layout: swapping two would load existing records into
    // the wrong fields, and a new row must go with RecordSize, now 9 * 4 + 3 * 4 = 48 bytes. The
    // word 0 accepts a reference of any kind, while the other rows name the class word that Load
    // demands.
    a_fnRef(a_r.m_pAuxObject, 0u);
    a_fnRef(a_r.m_pAnimDict, CAnimationDictionary::ClassWord);
    a_fnRef(a_r.m_pSoundDict, CKSoundDictionaryID::ClassWord);
    a_fnRef(a_r.m_pTouchNode, CSGLeaf::ClassWord);
    a_fnRef(a_r.m_pCollisionObject, IKBoundingVolume::ClassWord);
    a_fnRef(a_r.m_pTouchVolume, IKBoundingVolume::ClassWord);
    a_fnRef(a_r.m_pFxA, INodeFx::ClassWord);
    a_fnRef(a_r.m_pFxB, INodeFx::ClassWord);
    a_fnRef(a_r.m_pCheckpointGroup, CKGrpTorvikCheckpoint::GroupWord);
    a_fnValue(a_r.m_fTouchRadius);
    a_fnValue(a_r.m_fExtra);
    a_fnValue(a_r.m_fTouchRadiusCopy);
}

} // namespace

bool CKHkTorvikCheckpoint::s_bCheckpointTouched = false;

CKHkTorvikCheckpoint::CKHkTorvikCheckpoint()
{
    m_oStates.m_pOwner = this;
}

CKHkTorvikCheckpoint::~CKHkTorvikCheckpoint() = default;

void CKHkTorvikCheckpoint::Clear()
{
    // SetState and RunStates both test the table's count, so with the count at 0 a late message or
    // frame leaves the freed table alone.
    m_oStates.Destroy();
    m_oStates.m_uCurrent = CKStateTable::NoState;
}

void CKHkTorvikCheckpoint::BuildStates()
{
    // The row order must follow StateIdle, StateActivating and StateActivated (0, 1, 2), because
    // SetState passes the state number straight in as the row index.
    const KStateEntry aEntries[StateCount] = {{&IdleState, 0}, {&ActivatingState, 0}, {&ActivatedState, 0}};
    m_oStates.Build(this, aEntries, StateCount);
}

int CKHkTorvikCheckpoint::DeclareSave(int a_iKind)
{
    // A kind that is not saved is a skip and not a failure, hence the 1.
    if (!StoneKindSaved(a_iKind))
        return 1;
    KRegisterForSave(this);
    if (m_pSoundDict)
        m_pSoundDict->DeclareSave(a_iKind);
    if (m_pAnimDict)
        m_pAnimDict->DeclareSave(a_iKind);
    return 1;
}

int CKHkTorvikCheckpoint::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    CheckpointRecord(
        *this, [a_pFile](float& r) { a_pFile->WriteValues(&r, 4, 1); },
        [a_pFile](auto& r, std::uint32_t) { KWriteObjectRef(a_pFile, r); });
    return 1;
}

int CKHkTorvikCheckpoint::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHook::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind == KSaveLevel)
    {
        // The length is tested before the first field is read, so a record that is cut short fails
        // here with the stone's references and floats unchanged.
        if (!KRecordHolds(a_pFile, RecordSize))
            return 0;
        bool bRead = true;
        CheckpointRecord(
            *this, [&](float& r) { bRead = bRead && KReadValue(a_pFile, r); },
            [&](auto& r, std::uint32_t a_uWord) {
                // Once one read fails, bRead stops the later ones: the remaining fields keep their
                // values and the file is not read further.
                bRead = bRead && (a_uWord != 0 ? KReadKindRef(a_pFile, r, a_uWord) : KReadObjectRef(a_pFile, r));
            });
        if (!bRead)
            return 0;
    }
    // Reached for the other kinds too, and last, so that a failed load leaves no newly built table
    // behind.
    BuildStates();
    return 1;
}

int CKHkTorvikCheckpoint::Prepare(int a_iKind)
{
    if (!IKHook::Prepare(a_iKind))
        return 0;
    // The touch volume takes the touch node's place under the stone.
    if (m_pTouchVolume && m_pTouchNode && m_pNode && m_pNode->IsBranch() && m_pTouchVolume->m_pParent != m_pNode)
    {
        // The parent test above makes this a one-time move: a second Prepare finds the volume
        // already under the node and leaves its position and the radius copy alone. IsBranch has
        // to be asked before the cast, since a plain leaf has no child list.
        HangUnder(static_cast<CSGBranch*>(static_cast<CSGLeaf*>(m_pNode)), m_pTouchVolume);
        SetNodeMatrixPosition(m_pTouchVolume, LocalPosition(m_pTouchNode));
        m_fTouchRadiusCopy = m_fTouchRadius;
    }
    return 1;
}

void CKHkTorvikCheckpoint::HangUnder(CSGBranch* a_pParent, CSGLeaf* a_pLeaf)
{
    // A leaf already under the parent is left as it is, so calling this again does not change the
    // order of the children.
    if (!a_pParent || !a_pLeaf || a_pLeaf->m_pParent == a_pParent)
        return;
    // The old parent lets go first; otherwise the leaf would stand in two child lists at once.
    if (a_pLeaf->m_pParent)
        a_pLeaf->m_pParent->RemoveChild(a_pLeaf);
    a_pParent->AddChild(a_pLeaf);
}

GfxVector3 CKHkTorvikCheckpoint::LocalPosition(const CSGLeaf* a_pLeaf)
{
    const GfxFrame* pFrame = a_pLeaf ? a_pLeaf->GetFrame() : nullptr;
    return pFrame ? pFrame->m_oModel.m_vPos : GfxVector3{};
}

void CKHkTorvikCheckpoint::AttachNodes(CSGLeaf* a_pParent)
{
    if (!a_pParent || !a_pParent->IsBranch())
        return;
    auto* pParent = static_cast<CSGBranch*>(a_pParent);
    HangUnder(pParent, m_pTouchNode);
    // Set even when the node already hung under this parent. Update later reads this z back as the
    // distance from the stone to its touch point.
    if (m_pTouchNode)
        SetNodeMatrixPosition(m_pTouchNode, GfxVector3{0.0f, 0.0f, CheckpointTouchZ});
    HangUnder(pParent, m_pCollisionObject);
    HangUnder(pParent, m_pTouchVolume);
    m_pParentNode = a_pParent;
}

KV3d CKHkTorvikCheckpoint::GetPosition() const
{
    const GfxVector3 v = LocalPosition(m_pNode);
    return {v.x, v.y, v.z};
}

void CKHkTorvikCheckpoint::MoveTo(const KV3d& a_rPoint)
{
    if (m_pNode)
        SetNodeMatrixPosition(m_pNode, GfxVector3{a_rPoint.x, a_rPoint.y, a_rPoint.z});
}

float CKHkTorvikCheckpoint::FrameStep() const
{
    // m_pTime is set at the start of Update, and the states ask for the step in their update phase
    // only, so a state entered from a message does not depend on it.
    return KMecaFrameTime(m_pTime);
}

bool CKHkTorvikCheckpoint::IsOnScreen() const
{
    // The node's stamp equals the scene's frame counter only if the node was stamped in the
    // current frame.
    return m_pNode && m_pNode->m_uStamp == KSceneFrameCounter();
}

void CKHkTorvikCheckpoint::PlaySound(std::uint32_t a_uEntry, bool a_bLoop)
{
    CSSoundObject* pSound = m_pSoundDict ? m_pSoundDict->GetObject(a_uEntry) : nullptr;
    // An entry that is still playing is not started again, so callers may repeat the request
    // without stacking the sound.
    if (!pSound || KMecaSoundPlaying(m_pSoundDict, a_uEntry))
        return;
    if (KIsCallRecording())
        KRecordCall("Sound(" + std::to_string(a_uEntry) + ")");
    if (auto* pManager = KFindInPages<CKSoundManager>(&CKYellowPages::GetSoundModule))
        pManager->PlaySound(pSound, a_bLoop, 0.0f, false, 1.0f);
}

void CKHkTorvikCheckpoint::PlayAnimation(int a_iEntry, float a_fStep)
{
    auto* pNode = dynamic_cast<CAnimatedNode*>(m_pNode);
    // The entry counts as running when the flag bits hold it and the node has a current animation.
    // In that case the time only advances, and a step of 0 changes nothing; otherwise the clip
    // starts from 0.
    if (GetState() == a_iEntry && pNode && pNode->m_pCurrent)
    {
        pNode->m_fAnimationTime += a_fStep;
        return;
    }
    // The bits are written even without a node or dictionary, so the state stays right for a stone
    // that cannot be animated.
    m_u32Flags = (m_u32Flags & ~3u) | (std::uint32_t(a_iEntry) & 3u);
    if (pNode && m_pAnimDict)
        pNode->SetAnimation(m_pAnimDict->GetPair(a_iEntry), 0.0f);
}

void CKHkTorvikCheckpoint::ShowEffects()
{
    const bool bOn = IsOnScreen();
    for (INodeFx* pFx : {m_pFxA, m_pFxB})
        KMecaSwitchFx(pFx, bOn);
}

// --- states ------------------------------------------------------------------

int CKHkTorvikCheckpoint::IdleState(void* a_pOwner, int a_iPhase, int)
{
    return static_cast<CKHkTorvikCheckpoint*>(a_pOwner)->OnIdle(a_iPhase);
}

int CKHkTorvikCheckpoint::ActivatingState(void* a_pOwner, int a_iPhase, int)
{
    return static_cast<CKHkTorvikCheckpoint*>(a_pOwner)->OnActivating(a_iPhase);
}

int CKHkTorvikCheckpoint::ActivatedState(void* a_pOwner, int a_iPhase, int)
{
    return static_cast<CKHkTorvikCheckpoint*>(a_pOwner)->OnActivated(a_iPhase);
}

int CKHkTorvikCheckpoint::OnIdle(int a_iPhase)
{
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        // Both volumes must be on for a strike to reach OnMessage as a contact. The other two
        // states leave them as they are.
        KMecaSwitchVolume(m_pCollisionObject, true);
        KMecaSwitchVolume(m_pTouchVolume, true);
        PlayAnimation(0, 0.0f);
        if (IsOnScreen())
            PlaySound(CheckpointSoundIdle, false);
        m_fIdleSoundTimer = 0.0f;
    }
    else if (a_iPhase == CKStateTable::PhaseUpdate)
    {
        m_fIdleSoundTimer += FrameStep();
        // Strictly greater, and the remainder is dropped: with steps of 0.5 s the timer reaches
        // 2.0 on the fourth frame without a sound and plays on the fifth, at 2.5. Off screen the
        // timer still restarts, so coming into view does not set the sound off at once.
        if (m_fIdleSoundTimer > IdleSoundPeriod)
        {
            m_fIdleSoundTimer = 0.0f;
            if (IsOnScreen())
                PlaySound(CheckpointSoundIdle, false);
        }
        ShowEffects();
        PlayAnimation(0, FrameStep());
    }
    return StateIdle;
}

int CKHkTorvikCheckpoint::OnActivating(int a_iPhase)
{
    CKTorvikGameManager* pManager = StoneManager();
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        PlayAnimation(1, 0.0f);
        if (IsOnScreen())
            PlaySound(CheckpointSoundActivation, false);
        // This bit stays set for the whole activation; CompleteActivation clears it as its last
        // step.
        if (pManager)
            pManager->m_u8StateFlags |= CKTorvikGameManager::StateBit6;
        return StateActivating;
    }
    if (a_iPhase == CKStateTable::PhaseUpdate)
    {
        auto* pNode = dynamic_cast<CAnimatedNode*>(m_pNode);
        const float fLength = pNode && pNode->m_pCurrent ? pNode->m_pCurrent->m_fDuration : 0.0f;
        // fmod by 0 gives NaN, so a missing node or clip yields time 0 and length 0. The test
        // below then holds at once and the activation completes on its first update instead of
        // hanging.
        const float fTime = pNode && fLength > 0.0f ? std::fmod(pNode->m_fAnimationTime, fLength) : 0.0f;
        // Looks one step ahead, because time past the end would wrap to near 0 and the clip would
        // seem to begin again. With a length of 2.0, a time of 1.98 and a step of 0.033, 2.013 >=
        // 2.0 completes now.
        if (fTime + FrameStep() >= fLength)
            CompleteActivation();
        else
            PlayAnimation(1, FrameStep());
    }
    // Read back from the bits, since CompleteActivation may just have moved them from 1 to 2;
    // returning StateActivating would name a state already left.
    return GetState();
}

int CKHkTorvikCheckpoint::OnActivated(int a_iPhase)
{
    if (a_iPhase == CKStateTable::PhaseEnter)
        PlayAnimation(2, 0.0f);
    else if (a_iPhase == CKStateTable::PhaseUpdate)
    {
        ShowEffects();
        PlayAnimation(2, FrameStep());
    }
    return StateActivated;
}

void CKHkTorvikCheckpoint::CompleteActivation()
{
    CKTorvikGameManager* pManager = StoneManager();
    CKTorvikPlayer* pPlayer = pManager ? pManager->GetCurrentPlayer() : nullptr;
    // The mark has to be set before the state settles: the next Update asks the manager whether
    // this checkpoint is reached, and would send the stone back to idle if it were not.
    if (pManager)
        pManager->SetCheckpointReached(pManager->GetLevelNumber(), m_u8CheckpointId);
    if (pPlayer)
    {
        pPlayer->m_iLastCheckpoint = m_u8CheckpointId;
        // A player exists only if the manager does, so the manager needs no test here. A play time
        // of 150 gives 2.5, floored to 2.
        const float fMinutes = std::floor(pManager->m_f32PlayTime / 60.0f);
        // Converting a float outside the integer's range is undefined, so negative, NaN and too
        // large values become 0. As a float the limit rounds up to 4294967296, and the strict
        // comparison keeps that value out too.
        pPlayer->m_uPlayMinutes = fMinutes > 0.0f && fMinutes < 4294967295.0f ? std::uint32_t(fMinutes) : 0u;
    }
    // Asked for after the reached mark, the last checkpoint and the minutes are written, so that a
    // save taken at once holds them.
    KRequestCheckpointSave();
    SetState(StateActivated);
    if (pManager)
    {
        // The chapter's values kept for a restart (chapters 1-6 only) and
        // the running level counters cleared.
        pManager->CopyChapterValues();
        pManager->m_au32LevelCounters[0] = pManager->m_au32LevelCounters[1] = 0;
        pManager->m_u8StateFlags &= std::uint8_t(~CKTorvikGameManager::StateBit6);
    }
}

void CKHkTorvikCheckpoint::SetState(int a_iState)
{
    // Matching bits alone are not enough to skip: after loading the bits may already read 0 while
    // no state has been entered, and the idle state must still be entered to switch its volumes
    // on.
    if (GetState() == a_iState && m_oStates.m_uCurrent != CKStateTable::NoState)
        return;
    if (a_iState < 0 || a_iState >= StateCount || m_oStates.m_uCount == 0)
        return;
    // The callbacks run while the bits still hold the old state. PlayAnimation therefore sees a
    // different entry and starts the new clip; with the bits written first it would only advance
    // the old one.
    SetStateWithCallbacks(m_oStates, std::uint8_t(a_iState));
    m_u32Flags = (m_u32Flags & ~3u) | std::uint32_t(a_iState);
}

void CKHkTorvikCheckpoint::RunStates()
{
    if (m_oStates.m_uCount == 0)
        return;
    if (m_oStates.m_uCurrent == CKStateTable::NoState)
    {
        // Two bits can hold 3, which is no state; 3 % 3 turns it into idle, and 0 to 2 stay as
        // they are. This frame only enters the state, and updates begin with the next.
        SetStateWithCallbacks(m_oStates, std::uint8_t(GetState() % StateCount));
        return;
    }
    m_oStates.Update();
}

// --- life and frame ----------------------------------------------------------

void CKHkTorvikCheckpoint::OnLifeStart()
{
    MoveTo({CKGrpTorvikCheckpoint::KFloatMax, CKGrpTorvikCheckpoint::KFloatMax, CKGrpTorvikCheckpoint::KFloatMax});
    // Set directly and not through PlayAnimation, which would merely advance the running clip if
    // the bits already held 0.
    if (auto* pNode = dynamic_cast<CAnimatedNode*>(m_pNode); pNode && m_pAnimDict)
        pNode->SetAnimation(m_pAnimDict->GetPair(0), 0.0f);
    if (IsOnScreen())
        PlaySound(CheckpointSoundLoop, true);
    m_u32Flags &= ~3u;
    // With no identifier Update does not choose a state, so the stone waits until a beacon has
    // given it one.
    m_u8CheckpointId = NoCheckpoint;
}

void CKHkTorvikCheckpoint::TakeCheckpointNumber(std::uint8_t a_uNumber)
{
    CKTorvikGameManager* pManager = StoneManager();
    CKTorvikPlayer* pPlayer = pManager ? pManager->GetCurrentPlayer() : nullptr;
    // Update comes here every frame while the leader stands in the zone; without this comparison
    // the event would be raised each time.
    if (!pPlayer || pPlayer->m_u8CheckpointNumber == a_uNumber)
        return;
    // Stored before the event, so that whoever handles it already finds the new number in the
    // player record.
    pPlayer->m_u8CheckpointNumber = a_uNumber;
    pManager->RaiseCheckpointEvent(a_uNumber);
}

void CKHkTorvikCheckpoint::Update(IKTime* a_pTime)
{
    // Must come before RunStates, whose update phases take their step from it.
    m_pTime = a_pTime;
    s_bCheckpointTouched = false;
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    const KV3d vLeader = pHeroes ? pHeroes->GetLeaderPosition() : KV3d{};
    CKSrvBeacon* pBeacons = KGetBeaconService();
    CSBeaconSet* pSet = pBeacons ? pBeacons->FindBeacons(StoneBeaconKind, 2, nullptr, nullptr) : nullptr;
    KV3d vStone;
    std::uint8_t u6 = 0, u7 = 0;
    if (pSet && KReadCheckpointBeacon(pSet, 0, vStone, u6, u7))
    {
        m_u8CheckpointId = u6;
        MoveTo(vStone);
        // Without a group the zone radius is 0, so the zone has no extent.
        const float fRadius = m_pCheckpointGroup ? m_pCheckpointGroup->m_fZoneRadius : 0.0f;
        if (pHeroes && CKGrpTorvikCheckpoint::Within(vStone, vLeader, fRadius))
        {
            if (m_pCheckpointGroup)
                m_pCheckpointGroup->m_vLastPosition = vStone;
            const GfxFrame* pFrame = m_pNode ? m_pNode->GetFrame() : nullptr;
            const GfxMatrix* pWorld = pFrame ? GfxFrameGetWorldMatrix(const_cast<GfxFrame*>(pFrame)) : nullptr;
            const float fForward = LocalPosition(m_pTouchNode).z;
            const KV3d vAt = pWorld ? KV3d{pWorld->m_vAt.x, pWorld->m_vAt.y, pWorld->m_vAt.z} : KV3d{0.0f, 0.0f, 1.0f};
            // The touch point lies ahead of the stone along its world forward axis. A stone at
            // (10, 0, 5) facing (1, 0, 0) with the touch node at z 0.3 has it at (10.3, 0, 5).
            // Without a world matrix the forward axis is (0, 0, 1).
            m_vTouchPoint = {vStone.x + vAt.x * fForward, vStone.y + vAt.y * fForward, vStone.z + vAt.z * fForward};
            // The margin widens the radius: a touch radius of 1.0 reaches 1.65.
            if (CKGrpTorvikCheckpoint::Within(m_vTouchPoint, vLeader, m_fTouchRadius + TouchMargin))
                s_bCheckpointTouched = true;
            TakeCheckpointNumber(u7);
            // The boats' message may destroy the stone or its group.
            const oCLifeGuard oSelf(m_oAnchor);
            // If the restart state fails or the stone is gone, the frame ends here, before another
            // member is read.
            if (m_pCheckpointGroup && (!m_pCheckpointGroup->StoreRestartState() || !oSelf.IsAlive()))
                return;
        }
    }
    if (s_bCheckpointTouched && pHeroes)
    {
        const oCLifeGuard oSelf(m_oAnchor);
        pHeroes->OnMessage(MessageTouched, nullptr);
        if (!oSelf.IsAlive())
            return;
    }
    // An activating stone is left alone: its checkpoint is not marked reached until the clip ends,
    // so this choice would throw it back to idle halfway.
    if (GetState() != StateActivating && m_u8CheckpointId != NoCheckpoint)
    {
        CKTorvikGameManager* pManager = StoneManager();
        SetState(pManager && pManager->IsCurrentCheckpointReached(m_u8CheckpointId) ? StateActivated : StateIdle);
    }
    RunStates();
}

int CKHkTorvikCheckpoint::OnMessage(int a_iMessage, void* a_pParameter)
{
    switch (a_iMessage & 0xFFFF)
    {
    case CKSrvCollision::MessagePairContacts:
    {
        IKGrpLeader* pHeroes = KMecaHeroesGroup();
        IKHook* pLeader = pHeroes ? pHeroes->GetLeader() : nullptr;
        // The answer is 1 whether or not the leader's answer destroyed the
        // checkpoint.
        (void)KWalkContacts(static_cast<CSPairContactLink*>(a_pParameter), m_oAnchor,
                            [this, pLeader](CSPairContactLink& r)
                            {
                                IKBoundingVolume* pFirst = r.m_pPair ? r.m_pPair->m_pFirst : nullptr;
                                IKBoundingVolume* pSecond = r.m_pPair ? r.m_pPair->m_pSecond : nullptr;
                                // The stone's volume can be on either side of the pair; the other
                                // side is the one to examine.
                                IKBoundingVolume* pOther = pFirst && pFirst->m_pOwner == this ? pSecond : pFirst;
                                // These contacts are passed over and the walk goes on: no other
                                // volume, both volumes the stone's own, a volume not of kind 2, or
                                // no leader to ask.
                                if (!pOther || pOther->m_pOwner == this || pOther->m_uKindCode != 2 || !pLeader)
                                    return true;
                                // Starts at 0 so that a leader who leaves the query unanswered
                                // does not count as striking.
                                std::uint32_t uPosture = 0;
                                if (!TellOther(pLeader, 0x4601, &uPosture))
                                    return false;
                                // Further contacts during the activation change nothing, because
                                // SetState finds the bits at 1 already.
                                if (uPosture == 1)
                                    SetState(StateActivating);
                                return true;
                            });
        return 1;
    }
    case CKSrvBeacon::MessageRestored:
    case CKSrvBeacon::MessageFirstLoad:
    {
        CKSrvBeacon* pBeacons = KGetBeaconService();
        CKTorvikGameManager* pManager = StoneManager();
        IKGrpLeader* pHeroes = KMecaHeroesGroup();
        // Used as the upper limit for a set's beacons: with a count of 6, a set of 7 is passed
        // over. Without a manager the limit is 0 and no set qualifies.
        const int iCount = pManager ? pManager->CheckpointCount() : 0;
        const KV3d vLeader = pHeroes ? pHeroes->GetLeaderPosition() : KV3d{};
        // The leader's touch and the restart state (the boats' message, the
        // restart beacons' query) may destroy the stone or its group, or
        // link the stone sets again (the restart kind sharing their slot):
        // the list ends then.
        CSBeaconSet* pFirst = pBeacons ? pBeacons->FindBeacons(StoneBeaconKind, 2, nullptr, nullptr) : nullptr;
        if (!KWalkBeaconSets(pFirst, m_oAnchor,
                             [&](CSBeaconSet& r)
                             {
                                 CSBeaconSet* pSet = &r;
                                 KV3d vStone;
                                 std::uint8_t u6 = 0, u7 = 0;
                                 if (pSet->m_uCount < 1 || pSet->m_uCount > std::uint32_t(iCount)
                                     || !KReadCheckpointBeacon(pSet, 0, vStone, u6, u7))
                                     return true;
                                 // Each accepted set overwrites the identifier and position, so
                                 // after a full walk the stone stands at the last one; the next
                                 // Update takes it to the first set again.
                                 m_u8CheckpointId = u6;
                                 MoveTo(vStone);
                                 const float x = vStone.x - vLeader.x, y = vStone.y - vLeader.y,
                                             z = vStone.z - vLeader.z;
                                 const float d = std::sqrt(x * x + y * y + z * z);
                                 if (!m_pCheckpointGroup || !(d < m_pCheckpointGroup->m_fZoneRadius))
                                     return true;
                                 // The group needs its own guard beside the stone's, because the
                                 // touch message can destroy either one and the group is used
                                 // again right after it.
                                 const oCLifeGuard oGroup(m_pCheckpointGroup->m_oLife);
                                 // Measured from the stone itself with a margin of 1.0, unlike
                                 // Update, which measures from the touch point with TouchMargin.
                                 if (d < m_fTouchRadius + 1.0f && pHeroes)
                                 {
                                     const oCLifeGuard oSelf(m_oAnchor);
                                     pHeroes->OnMessage(MessageTouched, nullptr);
                                     if (!oSelf.IsAlive() || !oGroup.IsAlive())
                                         return false;
                                 }
                                 m_pCheckpointGroup->m_vLastPosition = vStone;
                                 TakeCheckpointNumber(u7);
                                 return m_pCheckpointGroup->StoreRestartState();
                             }))
            return 0; // the stone went
        return 0;
    }
    case MessageActivate: SetState(StateActivating); return 1;
    default: return 1;
    }
}

// --- the life ----------------------------------------------------------------

CKHkTorvikCheckpoint* CKHkTorvikCheckpointLife::GetCheckpoint() const
{
    // Null for no hook or a hook of another class; Start and Update then do nothing.
    return dynamic_cast<CKHkTorvikCheckpoint*>(m_pHook);
}

int CKHkTorvikCheckpointLife::DeclareSave(int a_iKind)
{
    if (StoneKindSaved(a_iKind))
        KRegisterForSave(this);
    // Passed on for every kind, because the hook applies the same kind test itself.
    if (m_pHook)
        m_pHook->DeclareSave(a_iKind);
    return 1;
}

void CKHkTorvikCheckpointLife::Start()
{
    if (CKHkTorvikCheckpoint* p = GetCheckpoint())
        p->OnLifeStart();
}

void CKHkTorvikCheckpointLife::Update(IKTime* a_pTime)
{
    if (CKHkTorvikCheckpoint* p = GetCheckpoint())
        p->Update(a_pTime);
}
