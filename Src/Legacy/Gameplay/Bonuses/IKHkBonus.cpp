/*
 * Carries the pool's chain link through level records as one object reference after the hook's
 * part, and accepts only a link of the bonus kind; other kinds stop after the hook.
 */
#include "Legacy/Gameplay/Bonuses/IKHkBonus.h"

#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Services/KServiceRecord.h"

int IKHkBonus::Save(IKFile* a_pFile, int a_iKind)
{
    IKHook::Save(a_pFile, a_iKind);
    if (a_iKind == KSaveLevel)
        KWriteObjectRef(a_pFile, m_pNextPooled);
    return 1;
}

int IKHkBonus::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHook::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    return KRecordHolds(a_pFile, 4) && KReadKindRef(a_pFile, m_pNextPooled, ClassWord) ? 1 : 0;
}
