/*
 * Adds to the group bloc two settings that stream blocs look up through their second object, and
 * keeps the group's own links from firing at a stop.
 */
#include "Legacy/Cinematics/CKStreamGroupBlocCinematicBloc.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
const CKTClassRegistration<CKStreamGroupBlocCinematicBloc> s_oCKStreamGroupBlocCinematicBlocRegistration(
    8, CKStreamGroupBlocCinematicBloc::ClassId);
} // namespace

bool CKStreamGroupBlocCinematicBloc::ReadOwn(IKFile* a_pFile)
{
    return CKGroupBlocCinematicBloc::ReadOwn(a_pFile) && KReadValue(a_pFile, m_fStopFadeTime)
           && KReadValue(a_pFile, m_fVolumeFactor);
}

void CKStreamGroupBlocCinematicBloc::WriteOwn(IKFile* a_pFile) const
{
    a_pFile->WriteValues(&m_fStopFadeTime, 4, 1);
    a_pFile->WriteValues(&m_fVolumeFactor, 4, 1);
}

void CKStreamGroupBlocCinematicBloc::Stop()
{
    // Cleared before the group's Stop runs, because FinishElement fires links only while this flag
    // is set.
    m_u32Flags &= ~FlagTriggersLinks;
    CKGroupBlocCinematicBloc::Stop();
}
