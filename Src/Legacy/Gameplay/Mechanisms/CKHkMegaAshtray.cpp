/*
 * Drives an animated mechanism through four states: closed, opening, open and closing. Requests
 * reach Open or Close from a message or from the countdown, and both describe their transition to
 * Move, which picks the animation, its start time and the next state. UpdateBy then advances the
 * node's animation and hands over to Arrive at its end, the one place that blocks the path-finding
 * square. Activate has to run before that, because it stores the position Arrive marks.
 */
#include "Legacy/Gameplay/Mechanisms/CKHkMegaAshtray.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSwitchParts.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

namespace
{
// The 37 repeats ClassId by hand, so the two must change together; the header's static_assert
// checks ClassWord and would not notice a difference here.
const CKTClassRegistration<CKHkMegaAshtray> s_oMegaAshtrayRegistration(2, 37);

constexpr std::uint32_t AshtraySoundClosing = 0;
constexpr std::uint32_t AshtraySoundOpening = 1;
} // namespace

int CKHkMegaAshtray::DeclareSave(int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    KRegisterForSave(this);
    // Null members are skipped. The collision object is held as an IKBaseClass, so its cast is
    // checked at run time and also gives null when the object cannot be saved.
    for (IKSerializable* p : {static_cast<IKSerializable*>(m_pSounds), static_cast<IKSerializable*>(m_pAnims),
                              dynamic_cast<IKSerializable*>(m_pCollisionB)})
        if (p)
            p->DeclareSave(KSaveLevel);
    return 1;
}

int CKHkMegaAshtray::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    // This order is the record layout and Load reads it back in the same order; a new field needs
    // a change in both and in RecordSize.
    KWriteObjectRef(a_pFile, m_pAnims);
    KWriteObjectRef(a_pFile, m_pSounds);
    KWriteObjectRef(a_pFile, m_pCollisionA);
    KWriteObjectRef(a_pFile, m_pCollisionB);
    a_pFile->WriteValues(&m_fStayOpenTime, 4, 1);
    a_pFile->WriteValues(&m_fBlockHalfSize, 4, 1);
    return 1;
}

int CKHkMegaAshtray::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    // Reset ahead of the kind test, so a load of another kind also drops a running move or
    // countdown.
    m_u8AshtrayState = StateClosed;
    m_fCloseTimer = 0.0f;
    if (a_iKind != KSaveLevel)
        return 1;
    // The chain stops at the first read that fails, and the size is tested before anything is
    // read.
    return KRecordHolds(a_pFile, RecordSize) && KReadKindRef(a_pFile, m_pAnims, CAnimationDictionary::ClassWord)
                   && KReadKindRef(a_pFile, m_pSounds, CKSoundDictionaryID::ClassWord)
                   && KReadCollisionRef(a_pFile, m_pCollisionA) && KReadCollisionRef(a_pFile, m_pCollisionB)
                   && KReadValue(a_pFile, m_fStayOpenTime) && KReadValue(a_pFile, m_fBlockHalfSize)
               ? 1
               : 0;
}

int CKHkMegaAshtray::OnMessage(int a_iMessage, void* a_pParameter)
{
    (void)a_pParameter;
    // Only the low 16 bits select the message: 0x10901 opens just as 0x0901 does.
    switch (a_iMessage & 0xFFFF)
    {
    case MessageClose:
        Close();
        return 0;
    case MessageOpen:
        Open();
        return 0;
    default:
        return 1;
    }
}

float CKHkMegaAshtray::GetDuration() const
{
    const auto* pNode = dynamic_cast<const CAnimatedNode*>(m_pNode);
    return pNode && pNode->m_pCurrent ? pNode->m_pCurrent->m_fDuration : 0.0f;
}

float CKHkMegaAshtray::GetTime() const
{
    const auto* pNode = dynamic_cast<const CAnimatedNode*>(m_pNode);
    return pNode ? pNode->m_fAnimationTime : 0.0f;
}

float CKHkMegaAshtray::GetRemaining() const
{
    const float fDuration = GetDuration();
    // With a duration of 2 and a time of 0.5 this gives 0.75. Without a duration the result is 0,
    // which avoids the division and makes Move treat the animation as finished.
    return fDuration > 0.0f ? (fDuration - GetTime()) / fDuration : 0.0f;
}

float CKHkMegaAshtray::EntryDuration(int a_iEntry) const
{
    const GfxAnimation* pAnimation = m_pAnims ? KChoosePairAnimation(m_pAnims->GetPair(a_iEntry)) : nullptr;
    return pAnimation ? pAnimation->m_fDuration : 0.0f;
}

void CKHkMegaAshtray::Play(int a_iEntry, float a_fStart)
{
    if (auto* pNode = dynamic_cast<CAnimatedNode*>(m_pNode))
        pNode->SetAnimation(m_pAnims ? m_pAnims->GetPair(a_iEntry) : CSAnimationPair{}, a_fStart);
}

void CKHkMegaAshtray::SetCollisions(bool a_bOn)
{
    KMecaSetCollision(m_pCollisionA, a_bOn);
    KMecaSetCollision(m_pCollisionB, a_bOn);
}

void CKHkMegaAshtray::Arrive(std::uint8_t a_uState)
{
    // The collision objects come back only on reaching closed, so they stay off for the whole
    // closing move.
    m_u8AshtrayState = a_uState;
    if (a_uState == StateClosed)
        SetCollisions(true);
    KMecaMarkSquare(m_PathPoint.m_vPosition, m_fBlockHalfSize, a_uState == StateOpen);
}

void CKHkMegaAshtray::Close()
{
    // An opening that had reached its end closes at once. It may have been
    // the rest of an opening that interrupted a closing from open, with the
    // square still blocked: it is freed too.
    Move({StateOpening, StateOpen, AnimClosing, StateClosing, StateClosed, AshtraySoundClosing});
}

void CKHkMegaAshtray::Open()
{
    // A closing that had reached its end stands open at once; it may have
    // been the rest of a closing that interrupted an opening, which never
    // blocked the square: it is blocked now.
    Move({StateClosing, StateClosed, AnimOpening, StateOpening, StateOpen, AshtraySoundOpening});
    SetCollisions(false);
    // Set on every request, even when already open or opening, so the countdown restarts: with a
    // stay-open time of 5, a second request after 3 seconds closes it 8 seconds after the first.
    // It also runs during the opening move. A time of 0 never starts the countdown, as UpdateBy
    // tests for more than 0.
    m_fCloseTimer = m_fStayOpenTime;
}

void CKHkMegaAshtray::Move(const SMove& a_rMove)
{
    if (m_u8AshtrayState == a_rMove.m_uReversed)
    {
        const float f = GetRemaining();
        if (f > 0.0f)
        {
            Play(a_rMove.m_iAnim, (1.0f - f) * EntryDuration(a_rMove.m_iAnim));
            m_u8AshtrayState = a_rMove.m_uMoving;
        }
        else
        {
            // Nothing is left to reverse, so the new animation is put at its end and the arrival's
            // effects happen now instead of in a later UpdateBy.
            Play(a_rMove.m_iAnim, EntryDuration(a_rMove.m_iAnim));
            Arrive(a_rMove.m_uArrival);
        }
    }
    else if (m_u8AshtrayState == a_rMove.m_uAtRest)
    {
        // Only a start from rest plays the sound; turning back half-way is silent. A request for
        // the state already held or under way matches neither branch and changes nothing.
        Play(a_rMove.m_iAnim, 0.0f);
        m_u8AshtrayState = a_rMove.m_uMoving;
        const KV3d vAt = KMecaNodePosition(m_pNode);
        KMecaPlaySound(m_pSounds, a_rMove.m_uSound, &vAt, 1.0f);
    }
}

void CKHkMegaAshtray::Update(IKTime* a_pTime)
{
    UpdateBy(KMecaFrameTime(a_pTime));
}

void CKHkMegaAshtray::UpdateBy(float a_fDt)
{
    // Runs before the animation step, so a close that falls due takes its first step in the same
    // frame. A close by message leaves the countdown running; when it expires later, Close finds
    // nothing to do.
    if (m_fCloseTimer > 0.0f)
    {
        m_fCloseTimer -= a_fDt;
        if (m_fCloseTimer <= 0.0f)
        {
            m_fCloseTimer = 0.0f;
            Close();
        }
    }
    if (m_u8AshtrayState != StateOpening && m_u8AshtrayState != StateClosing)
        return;
    auto* pNode = dynamic_cast<CAnimatedNode*>(m_pNode);
    const float fDuration = GetDuration();
    const float fTime = pNode ? CAnimatedNode::WrapTime(pNode->m_fAnimationTime, pNode->m_pCurrent) : 0.0f;
    // At duration 1.0, time 0.95 and step 0.1 the sum 1.05 is past the end, so the time is pinned
    // to 1.0 and the move ends. Without an animated node or a duration the move ends on its first
    // update.
    if (pNode && fTime + a_fDt < fDuration)
    {
        pNode->m_fAnimationTime = fTime + a_fDt;
        return;
    }
    if (pNode)
        pNode->m_fAnimationTime = fDuration;
    Arrive(m_u8AshtrayState == StateClosing ? StateClosed : StateOpen);
}

void CKHkMegaAshtray::Activate()
{
    m_u8AshtrayState = StateClosed;
    m_fCloseTimer = 0.0f;
    // The first frame of the opening animation serves as the closed pose.
    Play(AnimOpening, 0.0f);
    SetCollisions(true);
    // Arrive reuses this stored position rather than asking the node again, so it must be set
    // before the cell search and the marking below.
    m_PathPoint.m_vPosition = KMecaNodePosition(m_pNode);
    if (auto* pPaths = KFindInPages<CKSrvPathFinding>(&CKYellowPages::GetPathFindingService))
        pPaths->FindCell(m_PathPoint);
    KMecaMarkSquare(m_PathPoint.m_vPosition, m_fBlockHalfSize, false);
}
