/*
 * Plays one animation on the node of the actor's hook and decides at each update whether it is
 * finished. Start picks the animation pair from the actor's set and hands it to the node; Update
 * then moves the node's clock by the frame step, so the animation's progress and the bloc's end
 * tests share that one clock, except in timed mode, which compares the cinematic clock with the
 * time of the first update. After the mode's work, Update settles the ground position and writes
 * the actor's contact record.
 */
#include "Legacy/Cinematics/CKPlayAnimCinematicBloc.h"

#include "Legacy/Cinematics/CKCinematicSceneData.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
const CKTClassRegistration<CKPlayAnimCinematicBloc> s_oCKPlayAnimCinematicBlocRegistration(8, CKPlayAnimCinematicBloc::ClassId);
} // namespace

int CKPlayAnimCinematicBloc::Load(IKFile* a_pFile, int a_iKind)
{
    // Unlike the other blocs, a load of another kind keeps the done bit (a
    // played-once bloc stays played through a checkpoint reload).
    return a_iKind == KSaveLevel ? IKCinematicBloc::Load(a_pFile, a_iKind) : 1;
}

bool CKPlayAnimCinematicBloc::ReadOwn(IKFile* a_pFile)
{
    // The order must match WriteOwn, and the sizes 4 + 4 + 4 + 1 + 4 + 4 must add up to the 21
    // bytes of OwnRecordSize. Reading stops at the first value that fails.
    return KReadValue(a_pFile, m_fDuration) && KReadValue(a_pFile, m_u32AnimationIndex)
           && KReadValue(a_pFile, m_fStartTime) && KReadValue(a_pFile, m_u8PlayMode)
           && KReadValue(a_pFile, m_fStartMark) && KReadValue(a_pFile, m_fEndMark);
}

void CKPlayAnimCinematicBloc::WriteOwn(IKFile* a_pFile) const
{
    a_pFile->WriteValues(&m_fDuration, 4, 1);
    a_pFile->WriteValues(&m_u32AnimationIndex, 4, 1);
    a_pFile->WriteValues(&m_fStartTime, 4, 1);
    a_pFile->WriteValues(&m_u8PlayMode, 1, 1);
    a_pFile->WriteValues(&m_fStartMark, 4, 1);
    a_pFile->WriteValues(&m_fEndMark, 4, 1);
}

void CKPlayAnimCinematicBloc::OnLoaded()
{
    m_oGroundThresholds = CSGroundThresholds{GroundProbeDistance, GroundDropDistance, 0};
    ResetGroundSearch();
}

void CKPlayAnimCinematicBloc::ResetGroundSearch()
{
    m_oGround = CSGroundContact();
}

CAnimatedNode* CKPlayAnimCinematicBloc::GetAnimatedNode() const
{
    return m_pActor && m_pActor->m_pHook ? dynamic_cast<CAnimatedNode*>(m_pActor->m_pHook->m_pNode) : nullptr;
}

void CKPlayAnimCinematicBloc::Start()
{
    // A played-once bloc that is done ends here, and the start work below
    // still follows (as for every actor bloc).
    if (!StartActivation())
        return;
    // -1 means that no start time is taken yet; the first Update replaces it with its clock, so
    // time between Start and that update does not count.
    m_fStartTime = -1.0f;
    ResetGroundSearch();
    if (!m_pActor || !m_pActor->m_pHook)
    {
        End();
        return;
    }
    CAnimatedNode* pNode = GetAnimatedNode();
    // The bloc stays running without an animated node. Update accepts the null node, but then only
    // the timed mode can still reach its end by itself.
    if (!pNode)
        return;
    // An index above 0x7FFFFFFF would turn negative in the cast to int, so it gets the default
    // pair, as does an actor whose set is not a dictionary.
    const auto* pSet = dynamic_cast<const CAnimationDictionary*>(m_pActor->m_pAnimationSet);
    const CSAnimationPair oPair = pSet && m_u32AnimationIndex <= 0x7FFFFFFFu
                                      ? pSet->GetPair(int(m_u32AnimationIndex))
                                      : CSAnimationPair();
    const float fStart = (m_u8PlayMode & PlayBetweenMarks) != 0 ? m_fStartMark : 0.0f;
    if (m_fBlendTime == 0.0f)
        pNode->SetAnimation(oPair, fStart);
    else
        pNode->SetAnimationBlended(oPair, 1, fStart, m_fBlendTime);
}

void CKPlayAnimCinematicBloc::End()
{
    if (!Finish())
        return;
    m_fStartTime = -1.0f;
}

void CKPlayAnimCinematicBloc::Advance(float a_fStep)
{
    if (CAnimatedNode* pNode = GetAnimatedNode())
        pNode->m_fAnimationTime += a_fStep;
}

void CKPlayAnimCinematicBloc::Update(IKTime* a_pTime)
{
    if (!CheckZadudeCut())
        return;
    const float fClock = KCinematicClockTime(a_pTime);
    const float fStep = KCinematicFrameStep(a_pTime);
    if (m_fStartTime == -1.0f)
        m_fStartTime = fClock;
    CAnimatedNode* pNode = GetAnimatedNode();
    // The marks bit is tested first and wins over the others: a mode of 0x5 plays between the
    // marks, not endlessly.
    if ((m_u8PlayMode & PlayBetweenMarks) != 0)
    {
        if (pNode && pNode->m_fWrappedTime > m_fEndMark)
            End();
        else
        {
            Advance(fStep);
            m_fLastUpdateTime = fClock;
        }
    }
    else if ((m_u8PlayMode & (PlayEndless | PlayOneCycle)) == 0)
    {
        // With a start at clock 10 and a duration of 2, the first update at clock 12 or later ends
        // the bloc, and that update no longer advances the animation.
        const bool bGoesOn = m_fStartTime + m_fDuration > fClock;
        if (bGoesOn)
            Advance(fStep);
        m_fLastUpdateTime = fClock;
        if (!bGoesOn)
            End();
    }
    else if ((m_u8PlayMode & PlayOneCycle) != 0)
    {
        // The end is foreseen one step ahead: at wrapped time 0.95 of a 1.0 second animation, a
        // step of 0.1 ends the bloc without advancing, so the clock does not wrap round to the
        // beginning.
        const GfxAnimation* pPlayed = pNode ? pNode->m_pCurrent : nullptr;
        if (pPlayed
            && CAnimatedNode::WrapTime(pNode->m_fAnimationTime, pPlayed) + fStep >= pPlayed->m_fDuration)
            End();
        else
            Advance(fStep);
    }
    else
    {
        Advance(fStep);
        m_fLastUpdateTime = fClock;
    }
    // The End calls above do not return from Update, so the ground work and the contact record are
    // still done on the last update.
    if ((m_u8PlayMode & PlayOnGround) != 0)
        FollowGround();
    else if (pNode)
        m_vGroundPosition = pNode->GetPosition();
    KWriteActorGroundContact(m_pActor, (m_u8PlayMode & PlayOnGround) != 0, m_oGround, m_vGroundPosition);
}

void CKPlayAnimCinematicBloc::FollowGround()
{
    CSGLeaf* pNode = m_pActor && m_pActor->m_pHook ? m_pActor->m_pHook->m_pNode : nullptr;
    if (!pNode)
        return;
    // The node's own position is the fallback for each early return below, so the contact record
    // gets a current position even when no ground is found.
    m_vGroundPosition = pNode->GetPosition();
    auto* pCollision = KFindInPages<CKSrvCollision>(&CKYellowPages::GetCollisionService);
    if (!pCollision)
        return;
    const KV3d vAt{m_vGroundPosition.x, m_vGroundPosition.y, m_vGroundPosition.z};
    pCollision->ProbeGround(m_oGroundThresholds, m_oGround, vAt);
    // On a moving ground the node is not snapped to the contact point, yet m_oGround keeps the
    // contact for the record written by Update.
    const bool bMoving = m_oGround.m_pMesh && m_oGround.m_pMesh->GetClassId() == CDynamicGround::ClassId;
    if (m_oGround.m_iState == CSGroundContact::NoGround || !m_oGround.m_pMesh || bMoving)
        return;
    m_vGroundPosition = GfxVector3{m_oGround.m_vPoint.x, m_oGround.m_vPoint.y, m_oGround.m_vPoint.z};
    SetNodeMatrixPosition(pNode, m_vGroundPosition);
}
