/*
 * Runs a pressable switch as a small state machine kept in the hook's flag bits. A contact on the
 * button wall or a command message moves it to pressing; UpdateBy then drives the node's animation
 * time forward, back again when the switch runs back, and raises the end event when the press
 * completes. A checkpoint load restores the state alone, so Activate has to follow to rebuild the
 * animation time, the done flag and the walls from it. While active the button wall hangs on the
 * node; Deactivate parks it under the scene root.
 */
#include "Legacy/Gameplay/Mechanisms/CKHkActivator.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Mechanisms/CKGrpMeca.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSwitchParts.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/KNodeHelpers.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <cmath>

namespace
{
const CKTClassRegistration<CKHkActivator> s_oActivatorRegistration(2, 52);

// The wall leaves its parent, whether a branch or a bone of an animated
// node.
void ActivatorDetach(CSGLeaf* a_pLeaf)
{
    if (a_pLeaf && a_pLeaf->m_pParent)
        a_pLeaf->m_pParent->RemoveChild(a_pLeaf);
}
} // namespace

// A switch without re-arm becomes done the moment its press ends, so it refuses another press
// while running back; with re-arm it accepts one on the way. Held is accepted whatever the done
// flag says.
bool CKHkActivator::CanBePressed() const
{
    const int iState = GetState();
    return iState == StateHeld || ((iState == StateIdle || iState == StateReleasing) && !IsDone());
}

// Without a dictionary or a chosen animation the duration is 0, which makes UpdateBy finish a
// press in its first update and raise the end event there.
float CKHkActivator::GetDuration() const
{
    const GfxAnimation* pAnimation = m_pAnim ? KChoosePairAnimation(m_pAnim->GetPair(0)) : nullptr;
    return pAnimation ? pAnimation->m_fDuration : 0.0f;
}

float CKHkActivator::GetTime() const
{
    const auto* pNode = dynamic_cast<const CAnimatedNode*>(m_pNode);
    return pNode ? pNode->m_fAnimationTime : m_fTime;
}

// Writes both clocks, because GetTime reads the node's own when the node is animated and m_fTime
// otherwise.
void CKHkActivator::SetTime(float a_fTime)
{
    m_fTime = a_fTime;
    if (auto* pNode = dynamic_cast<CAnimatedNode*>(m_pNode))
    {
        // The first pair is also the one GetDuration measures, so the time and the duration belong
        // to the same animation.
        if (m_pAnim && !pNode->m_pCurrent)
            pNode->SetAnimation(m_pAnim->GetPair(0), a_fTime);
        pNode->m_fAnimationTime = a_fTime;
    }
}

// The animation time is not reset: a press accepted halfway through running back goes forward from
// where it stands. The button wall is left alone; OnHit turns it off, so a press by message 0x0996
// leaves it as it was.
void CKHkActivator::Press()
{
    if (!CanBePressed())
        return;
    SetState(StatePressing);
    const KV3d vAt = KMecaNodePosition(m_pNode);
    KMecaPlaySound(m_pSounds, 0, &vAt, 1.0f);
    KSetEventFlag(m_u16PressEvent);
}

bool CKHkActivator::OnHit(IKBoundingVolume* a_pHitting)
{
    if (!a_pHitting || !(a_pHitting->m_uKindMask & KindPresses))
        return true;
    // Pressed first, so the switch is already pressing while the heroes handle 0x0907. After a
    // false answer the wall below must not be touched, as m_pButtonWall is a member of an object
    // that may be gone.
    Press();
    if (IKGrpLeader* pHeroes = KMecaHeroesGroup())
        if (IKHook* pLeader = pHeroes->GetLeader(); pLeader && a_pHitting->m_pOwner == pLeader)
            if (!TellOther(pHeroes, 0x0907, this))
                return false;
    KMecaSwitchVolume(m_pButtonWall, false);
    return true;
}

int CKHkActivator::OnMessage(int a_iMessage, void* a_pParameter)
{
    // The base class sees the message first; when it answers 0 the message is used up and the
    // switch must not act on it as well.
    if (IKHkMeca::OnMessage(a_iMessage, a_pParameter) == 0)
        return 0;
    switch (a_iMessage & 0xFFFF)
    {
    case CKSrvCollision::MessagePairContacts:
    {
        (void)KWalkContacts(static_cast<CSPairContactLink*>(a_pParameter), m_oAnchor,
                            [this](CSPairContactLink& r)
                            {
                                // Tested again for each contact, since an earlier one in the list
                                // may already have pressed the switch. The command messages below
                                // do not look at the selection.
                                if (IsSelected() || !CanBePressed())
                                    return false;
                                IKBoundingVolume* pFirst = r.m_pPair ? r.m_pPair->m_pFirst : nullptr;
                                IKBoundingVolume* pSecond = r.m_pPair ? r.m_pPair->m_pSecond : nullptr;
                                // The button wall can be either volume of the pair; the other one
                                // is then the hitter.
                                if (m_pButtonWall && pFirst == m_pButtonWall)
                                    return OnHit(pSecond);
                                if (m_pButtonWall && pSecond == m_pButtonWall)
                                    return OnHit(pFirst);
                                return true;
                            });
        return 0;
    }
    case CKSrvCollision::MessageProjectileContacts:
    {
        (void)KWalkContacts(static_cast<CSProjectileContactLink*>(a_pParameter), m_oAnchor,
                            [this](CSProjectileContactLink& r)
                            {
                                if (IsSelected() || !CanBePressed())
                                    return false;
                                IKBoundingVolume *pHitting = nullptr, *pWall = nullptr;
                                if (KMecaReportVolumes(r, pHitting, pWall) && pWall == m_pButtonWall)
                                    return OnHit(pHitting);
                                return true;
                            });
        return 0;
    }
    case 0x0996:
        Press();
        return 0;
    case 0x0997:
        // Ends a press early: the done flag stays as it was and the end event is not raised. Held
        // freezes the animation where it stopped, since UpdateBy leaves that state alone.
        if (GetState() == StatePressing)
            SetState((m_u32Flags & FlagRunBack) ? StateReleasing : StateHeld);
        return 0;
    case 0x0998:
        // Unlike Press, this works from any state and gives no sound and no press event; the end
        // event still comes when the animation has run out.
        SetState(StatePressing);
        KMecaSwitchVolume(m_pButtonWall, false);
        return 0;
    case 0x0999:
        // Runs back from the current animation time, whatever the state was; UpdateBy ends it idle
        // with re-arm and released without.
        SetState(StateReleasing);
        return 0;
    case 0x099A:
        KClearEventFlag(m_u16PressEvent);
        return 0;
    case 0x099B:
        KClearEventFlag(m_u16EndEvent);
        return 0;
    default:
        return 1;
    }
}

// A checkpoint stores just this object's state byte, so the animation and the sound list are
// declared for the level save alone.
int CKHkActivator::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel)
    {
        KRegisterForSave(this);
        if (m_pAnim)
            m_pAnim->DeclareSave(a_iKind);
        if (m_pSounds)
            m_pSounds->DeclareSave(a_iKind);
    }
    else if (a_iKind == KSaveCheckpoint)
        KRegisterForSave(this);
    return 1;
}

int CKHkActivator::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveCheckpoint)
    {
        KWriteSavedState(a_pFile, GetState());
        return 1;
    }
    if (a_iKind != KSaveLevel)
        return 1;
    // The order and widths written here must match the reads in Load.
    KWriteObjectRef(a_pFile, m_pAnim);
    KWriteObjectRef(a_pFile, m_pSounds);
    KWriteObjectRef(a_pFile, m_pButtonWall);
    KWriteObjectRef(a_pFile, m_pBaseWall);
    a_pFile->WriteValues(&m_fSize, 4, 1);
    a_pFile->WriteValues(&m_u16PressEvent, 2, 1);
    a_pFile->WriteValues(&m_u16EndEvent, 2, 1);
    return 1;
}

int CKHkActivator::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveCheckpoint)
    {
        std::uint8_t uState = 0;
        if (!KReadSavedState(a_pFile, this, StateCount, uState))
            return 0;
        SetState(uState);
        return 1;
    }
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    // 24 bytes: four references of 4, the size of 4 and two events of 2.
    if (!KRecordHolds(a_pFile, 24) || !KReadKindRef(a_pFile, m_pAnim, CAnimationDictionary::ClassWord)
        || !KReadKindRef(a_pFile, m_pSounds, CKSoundDictionaryID::ClassWord)
        || !KReadKindRef(a_pFile, m_pButtonWall, IKBoundingVolume::ClassWord)
        || !KReadKindRef(a_pFile, m_pBaseWall, IKBoundingVolume::ClassWord) || !KReadValue(a_pFile, m_fSize)
        || !KReadValue(a_pFile, m_u16PressEvent) || !KReadValue(a_pFile, m_u16EndEvent))
        return 0;
    // This record names no state. SetState touches the state bits only, so placement, run back and
    // re-arm stay as the base load left them.
    SetState(StateIdle);
    return 1;
}

int CKHkActivator::Prepare(int a_iKind)
{
    if (!IKHkMeca::Prepare(a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    // The sound list is not required, so a switch without one still passes.
    return KRequireRef(this, m_pAnim, "animation") && KRequireRef(this, m_pButtonWall, "button wall")
                   && KRequireRef(this, m_pBaseWall, "base wall")
               ? 1
               : 0;
}

void CKHkActivator::OnSelected()
{
    CKGrpMeca* pGroup = KMecaGroup();
    if (pGroup)
    {
        const KV3d vBase = KMecaNodePosition(m_pBaseWall);
        SetNodeUniformScale(pGroup->m_pMarkerNode, m_fSize);
        SetNodeMatrixPosition(pGroup->m_pMarkerNode, GfxVector3{vBase.x, vBase.y, vBase.z});
        switch (m_u32Flags & PlacementMask)
        {
        case 0:
        {
            const GfxMatrix* pWorld = m_pNode ? m_pNode->GetWorldMatrix() : nullptr;
            const GfxVector3 vUp = pWorld ? pWorld->m_vUp : GfxVector3{0.0f, 1.0f, 0.0f};
            const GfxVector3 vAt = pWorld ? pWorld->m_vAt : GfxVector3{0.0f, 0.0f, 1.0f};
            const float fLength = std::sqrt(vAt.x * vAt.x + vAt.y * vAt.y + vAt.z * vAt.z);
            // Dividing by the length keeps the distance free of the node's scale: with size 0.8
            // and a forward of length 2, fAhead is 1.5 / 2 = 0.75, which puts the marker 1.5 units
            // ahead. A zero forward gives no offset.
            const float fAhead = fLength > 0.0f ? (m_fSize + 0.7f) / fLength : 0.0f;
            pGroup->SetMarkerBranchPosition({vBase.x + vUp.x * 1.5f + vAt.x * fAhead, vBase.y + vUp.y * 1.5f + vAt.y * fAhead,
                                             vBase.z + vUp.z * 1.5f + vAt.z * fAhead});
            break;
        }
        case 1:
        case 2:
            pGroup->SetMarkerBranchPosition({vBase.x, vBase.y + m_fSize + 0.7f, vBase.z});
            break;
        // Placement 3 leaves the marker branch where it was, although the marker node has moved to
        // the base wall.
        default:
            break;
        }
    }
    // Set even when there is no mechanism group, since this bit is what makes the contact handling
    // ignore hits.
    m_u32Flags |= FlagSelected;
}

void CKHkActivator::Activate()
{
    KMecaShowNode(m_pNode, true);
    const float fDuration = GetDuration();
    switch (GetState())
    {
    case StateIdle:
        SetTime(0.0f);
        SetFlag(FlagDone, false);
        break;
    case StatePressed:
        SetTime(fDuration);
        SetFlag(FlagDone, false);
        break;
    case StateReleased:
        SetTime((m_u32Flags & FlagRunBack) ? 0.0f : fDuration);
        SetFlag(FlagDone, true);
        break;
    default:
        // Pressing, held and releasing carry no saved time, so they go on from the middle: a 2
        // second animation starts at 1.
        SetTime(fDuration * 0.5f);
        SetFlag(FlagDone, false);
        break;
    }
    m_u32Flags &= ~FlagSelected;
    KMecaSwitchVolume(m_pBaseWall, true);
    // In the other states the button wall is not switched on here; a re-arming switch gets it back
    // from UpdateBy on reaching idle.
    if (GetState() == StateIdle || GetState() == StateHeld)
        KMecaSwitchVolume(m_pButtonWall, true);
    if (m_pButtonWall)
    {
        // Detached and reset to identity before it is attached, so the wall takes its place from
        // the new parent and drops the position Deactivate wrote into it.
        ActivatorDetach(m_pButtonWall);
        if (GfxFrame* pFrame = m_pButtonWall->GetFrame())
            GfxFrameSetIdentity(pFrame);
        auto* pAnimated = dynamic_cast<CAnimatedNode*>(m_pNode);
        // A node that is not animated, or does not take the wall on that bone, gets it as a plain
        // child if it is a branch.
        if (!pAnimated || !pAnimated->AttachChildToBone(ButtonBone, m_pButtonWall))
            if (auto* pBranch = dynamic_cast<CSGBranch*>(m_pNode))
                pBranch->AddChild(m_pButtonWall);
    }
}

void CKHkActivator::Deactivate()
{
    if (m_pButtonWall)
    {
        // Under the scene root the wall no longer inherits the node's place, so the node's
        // position is written into the wall itself.
        const KV3d vAt = KMecaNodePosition(m_pNode);
        ActivatorDetach(m_pButtonWall);
        SetNodeMatrixPosition(m_pButtonWall, GfxVector3{vAt.x, vAt.y, vAt.z});
        if (CSGBranch* pRoot = KMecaSceneRoot())
            pRoot->AddChild(m_pButtonWall);
    }
    KMecaSwitchVolume(m_pButtonWall, false);
    KMecaSwitchVolume(m_pBaseWall, false);
}

void CKHkActivator::Update(IKTime* a_pTime)
{
    UpdateBy(KMecaFrameTime(a_pTime));
}

void CKHkActivator::UpdateBy(float a_fDt)
{
    const float fTime = GetTime();
    switch (GetState())
    {
    case StatePressing:
    {
        const float fDuration = GetDuration();
        // With a duration of 1.0, a time of 0.9 and a frame of 0.2, the sum 1.1 is not below 1.0,
        // so the time snaps to 1.0 and the press ends in this frame.
        if (fTime + a_fDt < fDuration)
        {
            SetTime(fTime + a_fDt);
            break;
        }
        SetTime(fDuration);
        SetState((m_u32Flags & FlagRunBack) ? StateReleasing : StatePressed);
        if (!(m_u32Flags & FlagReArm))
            SetFlag(FlagDone, true);
        // Marks the end of the forward run, so a switch that runs back raises it before it is at
        // rest again.
        KSetEventFlag(m_u16EndEvent);
        break;
    }
    case StateReleasing:
        if (fTime - a_fDt > 0.0f)
        {
            SetTime(fTime - a_fDt);
            break;
        }
        SetTime(0.0f);
        if (m_u32Flags & FlagReArm)
        {
            // The hit that pressed the switch turned its wall off; it has to come back on with the
            // idle state for the next hit to be noticed.
            SetState(StateIdle);
            KMecaSwitchVolume(m_pButtonWall, true);
        }
        else
            SetState(StateReleased);
        break;
    default:
        break;
    }
}
