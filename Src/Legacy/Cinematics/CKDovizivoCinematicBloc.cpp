/*
 * Hands one numbered sequence to the sequence service and then polls for its end. Start asks the
 * service to play it, and Update looks the sequence up again by number on each call instead of
 * keeping a pointer. Stop and Rewind both silence whatever the service is currently playing. With
 * the number -1, none of these reaches the service.
 */
#include "Legacy/Cinematics/CKDovizivoCinematicBloc.h"

#include "Legacy/Cinematics/CKSrvDovizivo.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKZadude.h"

namespace
{
const CKTClassRegistration<CKDovizivoCinematicBloc> s_oCKDovizivoCinematicBlocRegistration(8, CKDovizivoCinematicBloc::ClassId);
} // namespace

bool CKDovizivoCinematicBloc::ReadOwn(IKFile* a_pFile)
{
    return KReadValue(a_pFile, m_i32Sequence);
}

void CKDovizivoCinematicBloc::WriteOwn(IKFile* a_pFile) const
{
    a_pFile->WriteValues(&m_i32Sequence, 4, 1);
}

void CKDovizivoCinematicBloc::Start()
{
    if (!StartActivation())
        return;
    if (m_i32Sequence != -1)
        if (CKSrvDovizivo* pService = KGetSequenceService())
            pService->Play(m_i32Sequence);
}

void CKDovizivoCinematicBloc::Update(IKTime* a_pTime)
{
    (void)a_pTime;
    if (!CheckZadudeCut() || m_i32Sequence == -1)
        return;
    const CKSrvDovizivo* pService = KGetSequenceService();
    // A missing service gives the same null as an unknown number, so both end the bloc instead of
    // leaving it waiting.
    const CKZadude* pSequence = pService ? pService->GetSequence(m_i32Sequence) : nullptr;
    if (!pSequence || pSequence->m_i32CurrentLine == -1)
        End();
}

void CKDovizivoCinematicBloc::Stop()
{
    // The flags change before the -1 test, so the early return also leaves the bloc stopped.
    m_u32Flags = (m_u32Flags & ~FlagRunning) | FlagDone;
    if (m_i32Sequence == -1)
        return;
    if (CKSrvDovizivo* pService = KGetSequenceService())
        pService->StopCurrent();
    End();
}

void CKDovizivoCinematicBloc::Rewind()
{
    if (m_i32Sequence != -1)
        if (CKSrvDovizivo* pService = KGetSequenceService())
            pService->StopCurrent();
}
