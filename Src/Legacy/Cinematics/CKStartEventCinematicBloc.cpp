#include "Legacy/Cinematics/CKStartEventCinematicBloc.h"

#include "Legacy/Cinematics/CKCinematicSceneData.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
const CKTClassRegistration<CKStartEventCinematicBloc> s_oCKStartEventCinematicBlocRegistration(8, CKStartEventCinematicBloc::ClassId);
} // namespace

bool CKStartEventCinematicBloc::ReadOwn(IKFile* a_pFile)
{
    return KReadValue(a_pFile, m_u16Event);
}

void CKStartEventCinematicBloc::WriteOwn(IKFile* a_pFile) const
{
    a_pFile->WriteValues(&m_u16Event, 2, 1);
}

void CKStartEventCinematicBloc::Update(IKTime* a_pTime)
{
    (void)a_pTime;
    if (!CheckZadudeCut())
        return;
    KSetEventFlag(m_u16Event);
    End();
}

int CKStartEventCinematicBloc::DeclareSave(int a_iKind)
{
    KRegisterForSave(this);
    if (m_pActor)
        m_pActor->DeclareSave(a_iKind);
    return 1;
}
