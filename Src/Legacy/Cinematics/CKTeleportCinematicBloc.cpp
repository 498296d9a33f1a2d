/*
 * Counts a delay down over the updates, then moves the actor's node to the marker and ends. Start
 * arms the countdown, Update runs it and End sets it back to the full delay. A stop or a dialogue
 * cut goes straight to End, so a bloc stopped during its delay leaves the actor where it was.
 */
#include "Legacy/Cinematics/CKTeleportCinematicBloc.h"

#include "Legacy/Cinematics/CKCinematicSceneData.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
const CKTClassRegistration<CKTeleportCinematicBloc> s_oCKTeleportCinematicBlocRegistration(8, CKTeleportCinematicBloc::ClassId);
} // namespace

bool CKTeleportCinematicBloc::ReadOwn(IKFile* a_pFile)
{
    std::int32_t iMarker = -1;
    if (!KReadValue(a_pFile, m_fDelay) || !KReadValue(a_pFile, iMarker))
        return false;
    m_pMarker = KCinematicMarkerAt(iMarker);
    return true;
}

void CKTeleportCinematicBloc::WriteOwn(IKFile* a_pFile) const
{
    a_pFile->WriteValues(&m_fDelay, 4, 1);
    const std::int32_t iMarker = KCinematicMarkerIndex(m_pMarker);
    a_pFile->WriteValues(&iMarker, 4, 1);
}

void CKTeleportCinematicBloc::Start()
{
    if (!StartActivation())
        return;
    if (m_pMarker && m_pActor)
        m_fRemaining = m_fDelay;
    else
        End();
}

void CKTeleportCinematicBloc::End()
{
    if (!Finish())
        return;
    m_fRemaining = m_fDelay;
}

void CKTeleportCinematicBloc::Update(IKTime* a_pTime)
{
    if (!CheckZadudeCut())
        return;
    // With a delay of 1 and steps of 0.5, two updates count down and the third places the actor; a
    // delay of 0 places it at the first update.
    if (m_fRemaining > 0.0f)
    {
        m_fRemaining -= KCinematicFrameStep(a_pTime);
        return;
    }
    if (m_pMarker && m_pActor && m_pActor->m_pHook)
        KPlaceNodeOnMarker(m_pActor->m_pHook->m_pNode, *m_pMarker, HasFlag(FlagKindOption), false);
    End();
}
