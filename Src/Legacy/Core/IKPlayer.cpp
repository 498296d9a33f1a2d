/*
 * Keeps a player's progress through the saving manager: DeclareSave registers the record, and Save
 * and Load move five bytes, flags first and restore mark second. Both must keep the same order and
 * sizes, or the mark is read from the wrong byte.
 */
#include "Legacy/Core/IKPlayer.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLoadingInterfaces.h"

int IKPlayer::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel || a_iKind == KSaveCheckpoint || a_iKind == KSaveProgress || a_iKind == KSaveOptions)
        if (CKYellowPages* pPages = oGetLegacyYellowPages())
            if (IKSavingInterfaces* pSaving = pPages->GetSavingManager())
                pSaving->RegisterObject(this, this);
    // The result is 1 even when the pages or the saving manager are absent and nothing was
    // registered.
    return 1;
}

int IKPlayer::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveProgress && a_pFile)
    {
        a_pFile->WriteValues(&m_uProgressFlags, 4, 1);
        a_pFile->WriteValues(&m_uRestoreMark, 1, 1);
    }
    return 1;
}

int IKPlayer::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveProgress && a_pFile)
    {
        a_pFile->ReadValues(&m_uProgressFlags, 4, 1);
        a_pFile->ReadValues(&m_uRestoreMark, 1, 1);
    }
    return 1;
}
