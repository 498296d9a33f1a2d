/*
 * Keeps one stream sounding between a start and a stop by asking the shared stream player for
 * fades on one slot. Preload has to run before Start, since it picks the slot that Start and Stop
 * then use. Update does not watch the stream's position; it only looks for a dialogue cut.
 */
#include "Legacy/Cinematics/CKStreamAloneCinematicBloc.h"

#include "Legacy/Cinematics/CKStreamCinematicBloc.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CSStreamPlayer.h"

namespace
{
const CKTClassRegistration<CKStreamAloneCinematicBloc> s_oCKStreamAloneCinematicBlocRegistration(
    8, CKStreamAloneCinematicBloc::ClassId);
} // namespace

bool CKStreamAloneCinematicBloc::ReadOwn(IKFile* a_pFile)
{
    // WriteOwn uses the same order, and OwnRecordSize counts the same four fields of 4 bytes; a
    // change to one needs the other two changed.
    return KReadValue(a_pFile, m_fFadeInTime) && KReadValue(a_pFile, m_fVolume) && KReadValue(a_pFile, m_u32Stream)
           && KReadValue(a_pFile, m_fFadeOutTime);
}

void CKStreamAloneCinematicBloc::WriteOwn(IKFile* a_pFile) const
{
    a_pFile->WriteValues(&m_fFadeInTime, 4, 1);
    a_pFile->WriteValues(&m_fVolume, 4, 1);
    a_pFile->WriteValues(&m_u32Stream, 4, 1);
    a_pFile->WriteValues(&m_fFadeOutTime, 4, 1);
}

void CKStreamAloneCinematicBloc::Preload()
{
    CSStreamPlayer* pPlayer = CKStreamCinematicBloc::GetPlayer();
    if (!pPlayer)
        return;
    pPlayer->ReleaseIdle();
    m_u8Channel = m_u32Stream < pPlayer->GetNames().size() ? std::uint8_t(pPlayer->AllocateSlot(m_u32Stream, 1)) : 255;
}

void CKStreamAloneCinematicBloc::Start()
{
    if (!StartActivation())
        return;
    CSStreamPlayer* pPlayer = CKStreamCinematicBloc::GetPlayer();
    if (pPlayer && m_u8Channel < CSStreamPlayer::SlotCount)
        pPlayer->FadeTo(m_fVolume, m_fFadeInTime, m_u8Channel);
}

void CKStreamAloneCinematicBloc::Stop()
{
    m_u32Flags = (m_u32Flags & ~FlagRunning) | FlagDone;
    // The fade is asked for before Finish, whose links may destroy this bloc.
    if (CSStreamPlayer* pPlayer = CKStreamCinematicBloc::GetPlayer())
        pPlayer->FadeOut(m_u8Channel, 0.0f, m_fFadeOutTime);
    (void)Finish();
}
