/*
 * Starts a sound through the scene and polls the scene until it is over. The scene does the
 * playing; the bloc keeps only the index and volume, and a looping bloc leaves Update early, so it
 * does not end there.
 */
#include "Legacy/Cinematics/CKPlaySoundCinematicBloc.h"

#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Cinematics/CKCinematicSceneData.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
const CKTClassRegistration<CKPlaySoundCinematicBloc> s_oCKPlaySoundCinematicBlocRegistration(8, CKPlaySoundCinematicBloc::ClassId);
} // namespace

bool CKPlaySoundCinematicBloc::ReadOwn(IKFile* a_pFile)
{
    return KReadValue(a_pFile, m_i32Sound) && KReadValue(a_pFile, m_u32SoundWord) && KReadValue(a_pFile, m_fVolume);
}

void CKPlaySoundCinematicBloc::WriteOwn(IKFile* a_pFile) const
{
    a_pFile->WriteValues(&m_i32Sound, 4, 1);
    a_pFile->WriteValues(&m_u32SoundWord, 4, 1);
    a_pFile->WriteValues(&m_fVolume, 4, 1);
}

void CKPlaySoundCinematicBloc::Start()
{
    if (!StartActivation())
        return;
    // Returning here leaves the bloc started but silent; without a scene, the next Update of a
    // bloc that does not loop ends it.
    if (m_i32Sound == -1 || !m_pScene)
        return;
    if (m_pActor && m_pActor->m_pHook)
        m_pScene->AttachSceneSound(m_i32Sound, m_pActor->m_pHook->m_pNode);
    m_pScene->PlaySceneSound(m_i32Sound, HasFlag(FlagKindOption), m_fVolume);
}

void CKPlaySoundCinematicBloc::Update(IKTime* a_pTime)
{
    (void)a_pTime;
    if (!CheckZadudeCut() || HasFlag(FlagKindOption))
        return;
    if (!m_pScene || m_pScene->IsSceneSoundOver(m_i32Sound))
        End();
}

void CKPlaySoundCinematicBloc::Stop()
{
    // The flags change before End, so Finish already finds the bloc done and not running.
    m_u32Flags = (m_u32Flags & ~FlagRunning) | FlagDone;
    if (m_i32Sound != -1 && m_pScene)
        m_pScene->StopSceneSound(m_i32Sound);
    End();
}

int CKPlaySoundCinematicBloc::DeclareSave(int a_iKind)
{
    // The kind is not tested for the bloc itself; it is only passed on to the actor.
    KRegisterForSave(this);
    if (m_pActor)
        m_pActor->DeclareSave(a_iKind);
    return 1;
}
