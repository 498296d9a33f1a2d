/*
 * Turns a trigger, by Start or by message, into a change of what the scene plays. Start guards
 * against re-entry and applies the once switch, Trigger picks the action from the event mode and
 * the scene's event-in-progress flag, and StartTarget launches the target. The resume element and
 * that flag live in the scene, so separate event blocs cooperate through them. Stops and starts
 * can destroy objects, hence the life guards that are tested after such calls.
 */
#include "Legacy/Cinematics/CKManageEventCinematicBloc.h"

#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Cinematics/KCinematicBlocPass.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Services/KServiceRecord.h"

#include <optional>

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
    // A trigger whose calls lead back to this bloc's start is refused.
    const KCinematicBlocPass oPass(m_oPassing, m_oLife);
    if (!oPass.Entered())
        return;
    // False from Trigger means this bloc is gone, so Start must leave without touching a member.
    if (!m_u8Triggered && !Trigger())
        return;
    // Trigger also returns true without a scene or with events blocked, so such a trigger uses up
    // the single shot too.
    if (m_u8Once == 1)
        m_u8Triggered = 1;
}

bool CKManageEventCinematicBloc::StartTarget()
{
    if (m_pTarget && !(m_pScene && m_pScene->IsInRunningList(m_pTarget)))
    {
        // The target's preload may destroy this bloc (the target, still
        // there, is started all the same), the target or the scene.
        const oCLifeGuard oAlive(m_oLife);
        // The pointer is copied to a local because m_pTarget can't be read once the preload has
        // destroyed this bloc.
        IKCinematicElement* pTarget = m_pTarget;
        const oCLifeGuard oTarget(pTarget->m_oLife);
        std::optional<oCLifeGuard> oScene;
        if (m_pScene)
            oScene.emplace(m_pScene->GetLife());
        pTarget->Preload();
        if (oTarget.IsAlive() && (!oScene || oScene->IsAlive()))
            pTarget->Start();
        return oAlive.IsAlive();
    }
    return true;
}

bool CKManageEventCinematicBloc::Trigger()
{
    CKCinematicScene* pScene = m_pScene;
    if (!pScene)
        return true;
    // Each stop and start below may destroy this bloc (false), the scene
    // (the trigger ends) or the elements named.
    const oCLifeGuard oAlive(m_oLife);
    const oCLifeGuard oScene(pScene->GetLife());
    // When this holds, the callers return oAlive.IsAlive(): false if the bloc died, true if only
    // the scene did.
    const auto Ends = [&] { return !oAlive.IsAlive() || !oScene.IsAlive(); };
    // A scene that wasn't running has no interruption to come back from, so a stale in-progress
    // flag is dropped and the first branch below is taken.
    if (!pScene->IsRunning())
        pScene->m_u16Flags = std::uint16_t((pScene->m_u16Flags | CKCinematicScene::FlagRunning)
                                           & ~CKCinematicScene::FlagEventInProgress);
    if (pScene->m_u16Flags & CKCinematicScene::FlagEventsBlocked)
        return true;
    const int iMode = EventMode(*this);
    const bool bTargetRuns = m_pTarget && pScene->IsInRunningList(m_pTarget);
    if (!(pScene->m_u16Flags & CKCinematicScene::FlagEventInProgress))
    {
        if (!bTargetRuns)
        {
            if (iMode == ModeInterrupt)
            {
                // The resume element must be taken before StopRunning changes the running list;
                // with nothing running it becomes null.
                IKCinematicElement* pHead = pScene->GetRunningHead();
                pScene->m_pResumeElement = pHead ? CKCinematicScene::ClimbGroups(pHead, false) : nullptr;
                // The target is stamped with the interrupt mode, which
                // CKManagerEventStopCinematicBloc looks for in its mode 0. Flags 0x35 become 0x25:
                // bits 4-5 are cleared, then 2 << 4 is set.
                if (m_pTarget)
                    m_pTarget->m_u32Flags = (m_pTarget->m_u32Flags & ~EventModeMask) | (std::uint32_t(ModeInterrupt) << EventModeShift);
            }
            // With no event in progress a resume stops nothing and just starts its target beside
            // what runs.
            if (iMode != ModeResume)
            {
                pScene->StopRunning(true);
                if (Ends())
                    return oAlive.IsAlive();
            }
        }
        if (!StartTarget() || Ends())
            return oAlive.IsAlive();
        if (iMode == ModeInterrupt)
            pScene->m_u16Flags |= CKCinematicScene::FlagEventInProgress;
        return true;
    }
    switch (iMode)
    {
    case ModeResume:
        // Cleared before the starts below, so an event bloc they trigger sees no interruption in
        // progress.
        pScene->m_u16Flags &= std::uint16_t(~CKCinematicScene::FlagEventInProgress);
        if (!bTargetRuns)
        {
            pScene->StopRunning(true);
            if (Ends())
                return oAlive.IsAlive();
        }
        if (!StartTarget() || Ends())
            return oAlive.IsAlive();
        if (IKCinematicElement* pResume = pScene->m_pResumeElement)
        {
            const oCLifeGuard oResume(pResume->m_oLife);
            pResume->Preload();
            if (Ends())
                return oAlive.IsAlive();
            if (oResume.IsAlive())
                pResume->Start();
        }
        break;
    case ModeReplace:
        if (!bTargetRuns)
        {
            pScene->StopRunning(true);
            if (Ends())
                return oAlive.IsAlive();
        }
        (void)StartTarget();
        break;
    // A later resume will call this bloc's Start, which triggers again unless the once switch has
    // latched.
    case ModeSetResumePoint: pScene->m_pResumeElement = this; break;
    default: break;
    }
    return oAlive.IsAlive();
}
