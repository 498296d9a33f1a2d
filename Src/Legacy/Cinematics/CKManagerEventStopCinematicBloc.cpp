/*
 * Carries out a stop, block or unblock order on the scene when its message arrives. OnMessage
 * passes the order to Act, which works on the scene's running list, resume element and event
 * flags, the same state CKManageEventCinematicBloc reads and writes. Being in the running list has
 * no bearing on whether the order is obeyed.
 */
#include "Legacy/Cinematics/CKManagerEventStopCinematicBloc.h"

#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Cinematics/CKManageEventCinematicBloc.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
const CKTClassRegistration<CKManagerEventStopCinematicBloc> s_oCKManagerEventStopCinematicBlocRegistration(
    8, CKManagerEventStopCinematicBloc::ClassId);
} // namespace

bool CKManagerEventStopCinematicBloc::ReadOwn(IKFile* a_pFile)
{
    return KReadValue(a_pFile, m_u8Kept) && KReadValue(a_pFile, m_u8StopMode);
}

void CKManagerEventStopCinematicBloc::WriteOwn(IKFile* a_pFile) const
{
    a_pFile->WriteValues(&m_u8Kept, 1, 1);
    a_pFile->WriteValues(&m_u8StopMode, 1, 1);
}

int CKManagerEventStopCinematicBloc::OnMessage(int a_iMessage, void* a_pParameter)
{
    (void)a_pParameter;
    if (a_iMessage != MessageAct)
        return 1;
    Act();
    return 0;
}

void CKManagerEventStopCinematicBloc::Act()
{
    CKCinematicScene* pScene = m_pScene;
    if (!pScene)
        return;
    switch (m_u8StopMode)
    {
    case ModeStop:
        // One element whose group isn't in interrupt mode is enough to stop the whole list: with
        // modes 2, 2, 0 the third causes the stop. The loop breaks at once because the list it
        // walks has just been stopped.
        for (IKCinematicElement* p = pScene->GetRunningHead(); p; p = p->m_pNextElement)
            if (CKManageEventCinematicBloc::EventMode(*CKCinematicScene::ClimbGroups(p, false))
                != CKManageEventCinematicBloc::ModeInterrupt)
            {
                pScene->StopRunning(false);
                break;
            }
        // Forgotten even when the interrupting elements were left running.
        pScene->m_pResumeElement = nullptr;
        break;
    case ModeStopAndBlock:
        // With nothing running, the resume element is kept.
        if (pScene->GetRunningHead())
        {
            pScene->StopRunning(false);
            pScene->m_pResumeElement = nullptr;
        }
        pScene->m_u16Flags = std::uint16_t((pScene->m_u16Flags | CKCinematicScene::FlagEventsBlocked)
                                           & ~CKCinematicScene::FlagEventInProgress);
        break;
    case ModeUnblock:
        // The registry object that hears of the unblocking is not named for
        // this game: only the scene's block is lifted.
        pScene->m_u16Flags &= std::uint16_t(~CKCinematicScene::FlagEventsBlocked);
        break;
    default: break;
    }
}
