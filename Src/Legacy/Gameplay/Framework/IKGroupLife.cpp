/*
 * Saves, loads and checks the link from a life to its group, for level saves only. Subclasses call
 * these base parts first and then handle their own fields.
 */
#include "Legacy/Gameplay/Framework/IKGroupLife.h"

#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/IKBaseGroup.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Services/KServiceRecord.h"

int IKGroupLife::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    KWriteObjectRef(a_pFile, m_pNextLife);
    KWriteObjectRef(a_pFile, m_pGroup);
    a_pFile->WriteValues(&m_u32Flags, 4, 1);
    return 1;
}

int IKGroupLife::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    if (!KRecordHolds(a_pFile, RecordSize))
        return 0;
    return KReadKindRef(a_pFile, m_pNextLife, ClassWord) && KReadKindRef(a_pFile, m_pGroup, IKBaseGroup::ClassWord)
                   && a_pFile->ReadValues(&m_u32Flags, 4, 1) == 4
               ? 1
               : 0;
}

int IKGroupLife::LoadOfGroup(IKFile* a_pFile, int a_iKind, std::uint32_t a_uGroupWord)
{
    // The qualified call runs the base part; a virtual call would come back to the subclass's Load
    // that called this.
    if (!IKGroupLife::Load(a_pFile, a_iKind))
        return 0;
    // A null group passes here and is refused later by Prepare.
    return a_iKind != KSaveLevel || !m_pGroup || m_pGroup->IsKindOf(a_uGroupWord) ? 1 : 0;
}

int IKGroupLife::Prepare(int a_iKind)
{
    return a_iKind != KSaveLevel || KRequireRef(this, m_pGroup, "m_pGroup") ? 1 : 0;
}
