/*
 * Points the camera service at this bloc's camera and times how long the bloc lasts. Start only
 * arms the state; the switch happens in the first Update that passes the cut check, and later
 * updates run the countdown when the bloc is timed. DeclareSave passes the save on to the camera
 * and the target node.
 */
#include "Legacy/Cinematics/CKManageCameraCinematicBloc.h"

#include "Legacy/Cinematics/CKCinematicSceneData.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Services/Camera/CKCamera.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
const CKTClassRegistration<CKManageCameraCinematicBloc> s_oCKManageCameraCinematicBlocRegistration(
    8, CKManageCameraCinematicBloc::ClassId);
} // namespace

bool CKManageCameraCinematicBloc::ReadOwn(IKFile* a_pFile)
{
    return KReadKindRef(a_pFile, m_pCamera, CKCamera::ClassWord) && KReadValue(a_pFile, m_fTransitionTime)
           && KReadValue(a_pFile, m_u8TransitionKind) && KReadObjectRef(a_pFile, m_pTargetNode)
           && KReadValue(a_pFile, m_fDuration);
}

int CKManageCameraCinematicBloc::DeclareSave(int a_iKind)
{
    IKCinematicBloc::DeclareSave(a_iKind);
    if (m_pCamera)
        m_pCamera->DeclareSave(a_iKind);
    if (m_pTargetNode)
        m_pTargetNode->DeclareSave(a_iKind);
    return 1;
}

void CKManageCameraCinematicBloc::Start()
{
    if (!StartActivation())
        return;
    m_u8Switched = 0;
    m_fCountdown = m_fDuration;
}

void CKManageCameraCinematicBloc::Update(IKTime* a_pTime)
{
    if (!CheckZadudeCut())
        return;
    if (!m_u8Switched)
    {
        auto* pService = KFindInPages<CKSrvCamera>(&CKYellowPages::GetCameraService);
        if (m_pCamera && pService)
        {
            m_pCamera->Rewind();
            pService->SwitchTo(m_pCamera, m_fTransitionTime, m_u8TransitionKind);
            // An actor without a hook yields a null node here; the target node is used only when
            // there is no actor at all.
            CSGLeaf* pActorNode = m_pActor && m_pActor->m_pHook ? m_pActor->m_pHook->m_pNode : nullptr;
            pService->FollowNode(m_fTransitionTime, m_pActor ? pActorNode : m_pTargetNode, false);
        }
        // Set even when the camera or the service was absent, so the switch is tried once per
        // start.
        m_u8Switched = 1;
        return;
    }
    if (!HasFlag(FlagTimed))
        return;
    // The test comes before the subtraction: with a duration of 0 the second update brings the
    // countdown below zero and the third one ends the bloc.
    if (m_fCountdown < 0.0f)
        End();
    else
        m_fCountdown -= KCinematicFrameStep(a_pTime);
}

void CKManageCameraCinematicBloc::Rewind()
{
    if (m_pCamera)
        m_pCamera->Rewind();
}
