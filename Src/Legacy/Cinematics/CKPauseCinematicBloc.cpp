/*
 * Registers a bloc that holds for a duration: Start loads the countdown, Update runs it down by
 * frame steps, and End refills it.
 */
#include "Legacy/Cinematics/CKPauseCinematicBloc.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
const CKTClassRegistration<CKPauseCinematicBloc> s_oCKPauseCinematicBlocRegistration(8, CKPauseCinematicBloc::ClassId);
} // namespace

bool CKPauseCinematicBloc::ReadOwn(IKFile* a_pFile)
{
    return KReadValue(a_pFile, m_fDuration);
}

void CKPauseCinematicBloc::WriteOwn(IKFile* a_pFile) const
{
    a_pFile->WriteValues(&m_fDuration, 4, 1);
}

void CKPauseCinematicBloc::Start()
{
    if (!StartActivation())
        return;
    m_fRemaining = m_fDuration;
}

void CKPauseCinematicBloc::End()
{
    if (!Finish())
        return;
    m_fRemaining = m_fDuration;
}

void CKPauseCinematicBloc::Update(IKTime* a_pTime)
{
    if (!CheckZadudeCut())
        return;
    // The test precedes the decrease: with a duration of 1.0 and steps of 0.25, four updates count
    // down and the fifth ends.
    if (!(m_fRemaining > 0.0f))
        End();
    else
        m_fRemaining -= KCinematicFrameStep(a_pTime);
}
