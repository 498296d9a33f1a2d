#include "Legacy/Cinematics/CKManageEventCinematicBloc.h"

#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
const CKTClassRegistration<CKManageEventCinematicBloc> s_oCKManageEventCinematicBlocRegistration(
    8, CKManageEventCinematicBloc::ClassId);
} // namespace

bool CKManageEventCinematicBloc::ReadOwn(IKFile* a_pFile)
{
    return KReadValue(a_pFile, m_u8Once) && KReadKindRef(a_pFile, m_pTarget, IKCinematicElement::ClassWord);
}

void CKManageEventCinematicBloc::WriteOwn(IKFile* a_pFile) const
{
    a_pFile->WriteValues(&m_u8Once, 1, 1);
    KWriteObjectRef(a_pFile, m_pTarget);
}

int CKManageEventCinematicBloc::OnMessage(int a_iMessage, void* a_pParameter)
{
    (void)a_pParameter;
    if (a_iMessage != MessageTrigger)
        return 1;
    Start();
    return 0;
}

void CKManageEventCinematicBloc::Start()
{
    if (!m_u8Triggered)
        Trigger();
    if (m_u8Once == 1)
        m_u8Triggered = 1;
}

void CKManageEventCinematicBloc::StartTarget()
{
    if (m_pTarget && !(m_pScene && m_pScene->IsInRunningList(m_pTarget)))
    {
        m_pTarget->Preload();
        m_pTarget->Start();
    }
}

void CKManageEventCinematicBloc::Trigger()
{
    CKCinematicScene* pScene = m_pScene;
    if (!pScene)
        return;
    if (!pScene->IsRunning())
        pScene->m_u16Flags = std::uint16_t((pScene->m_u16Flags | CKCinematicScene::FlagRunning)
                                           & ~CKCinematicScene::FlagEventInProgress);
    if (pScene->m_u16Flags & CKCinematicScene::FlagEventsBlocked)
        return;
    const int iMode = EventMode(*this);
    const bool bTargetRuns = m_pTarget && pScene->IsInRunningList(m_pTarget);
    if (!(pScene->m_u16Flags & CKCinematicScene::FlagEventInProgress))
    {
        if (!bTargetRuns)
        {
            if (iMode == ModeInterrupt)
            {
                IKCinematicElement* pHead = pScene->GetRunningHead();
                pScene->m_pResumeElement = pHead ? CKCinematicScene::ClimbGroups(pHead, false) : nullptr;
                if (m_pTarget)
                    m_pTarget->m_u32Flags = (m_pTarget->m_u32Flags & ~EventModeMask) | (std::uint32_t(ModeInterrupt) << EventModeShift);
            }
            if (iMode != ModeResume)
                pScene->StopRunning(true);
        }
        StartTarget();
        if (iMode == ModeInterrupt)
            pScene->m_u16Flags |= CKCinematicScene::FlagEventInProgress;
        return;
    }
    switch (iMode)
    {
    case ModeResume:
        pScene->m_u16Flags &= std::uint16_t(~CKCinematicScene::FlagEventInProgress);
        if (!bTargetRuns)
            pScene->StopRunning(true);
        StartTarget();
        if (IKCinematicElement* pResume = pScene->m_pResumeElement)
        {
            pResume->Preload();
            pResume->Start();
        }
        break;
    case ModeReplace:
        if (!bTargetRuns)
            pScene->StopRunning(true);
        StartTarget();
        break;
    case ModeSetResumePoint: pScene->m_pResumeElement = this; break;
    default: break;
    }
}
