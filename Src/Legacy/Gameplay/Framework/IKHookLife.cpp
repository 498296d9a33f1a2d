/*
 * Saves and loads the link record of a hook's life, and finds the life of a given hook by walking
 * a bundle's two lists. Save and Load must keep one field order: hook, next life, flag word.
 */
#include "Legacy/Gameplay/Framework/IKHookLife.h"

#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Services/CKBundle.h"
#include "Legacy/Services/KServiceRecord.h"

int IKHookLife::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    KWriteObjectRef(a_pFile, m_pHook);
    KWriteObjectRef(a_pFile, m_pNextLife);
    a_pFile->WriteValues(&m_u32Flags, 4, 1);
    return 1;
}

int IKHookLife::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    KRecordFields oFields(a_pFile);
    if (!oFields.Holds(RecordSize))
        return 0;
    // The chain of && reads the fields in record order and stops at the first reference of another
    // kind, leaving the later fields unread.
    return oFields.KindRef(m_pHook, IKHook::ClassWord) && oFields.KindRef(m_pNextLife, ClassWord)
                   && oFields.Values(&m_u32Flags, 4, 1)
               ? 1
               : 0;
}

IKHookLife* IKHookLife::FindInBundle(const CKBundle* a_pBundle, const IKHook* a_pHook)
{
    if (!a_pBundle || !a_pHook)
        return nullptr;
    for (IKLife* pHead : {a_pBundle->m_pFirstLife, a_pBundle->m_pFirstSleepingLife})
    {
        // The count starts again for the second list; it ends the walk when a chain loops back on
        // itself.
        std::uint32_t uCount = 0;
        for (IKLife* p = pHead; p && uCount < KMaxFrameworkList; p = p->m_pNextLife, ++uCount)
            if (IKHookLife* pLife = dynamic_cast<IKHookLife*>(p); pLife && pLife->m_pHook == a_pHook)
                return pLife;
    }
    return nullptr;
}
