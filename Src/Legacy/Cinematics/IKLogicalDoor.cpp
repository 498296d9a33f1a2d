/*
 * Counts the inputs that reach a door and sets the count back to 0 when the door fires. Load takes
 * the rule and the link runs from a level record, the first Arrive puts the door in its scene's
 * running list, and Finish fires the links; clearing the count there lets the next arrival join
 * the list again.
 */
#include "Legacy/Cinematics/IKLogicalDoor.h"

#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Services/KServiceRecord.h"

int IKLogicalDoor::DeclareSave(int a_iKind)
{
    if (a_iKind < KSaveCheckpoint || a_iKind > KSaveOptions)
        KRegisterForSave(this);
    return 1;
}

int IKLogicalDoor::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    m_u32Arrivals = 0;
    m_u32RuntimeWord = 0;
    if (!KRecordHolds(a_pFile, BaseRecordSize))
        return 0;
    // Three 16-bit values must give 6 bytes; with the two 32-bit words and the two references they
    // make up the 22 bytes checked above.
    std::uint16_t au16Links[3] = {};
    const bool bOk = KReadValue(a_pFile, m_u32Required) && a_pFile->ReadValues(au16Links, 2, 3) == 6
                     && KReadValue(a_pFile, m_u32Flags) && KReadObjectRef(a_pFile, m_pSecondObject)
                     && KReadKindRef(a_pFile, m_pScene, CKCinematicScene::ClassWord);
    m_u16FirstOutput = au16Links[0];
    m_u16FirstStop = au16Links[1];
    m_u16LinkCount = au16Links[2];
    return bOk ? 1 : 0;
}

void IKLogicalDoor::Arrive()
{
    // Only the first arrival pushes the door, so it is not linked into the running list twice.
    if (m_u32Arrivals == 0)
    {
        if (m_pScene)
            m_pScene->PushRunning(this);
        m_u32Flags = (m_u32Flags & ~FlagDone) | FlagRunning;
    }
    // Counted without wrapping: a wrapped count would fire an AND door again.
    if (m_u32Arrivals != 0xFFFFFFFFu)
        ++m_u32Arrivals;
}

bool IKLogicalDoor::Finish()
{
    if (!FinishElement())
        return false;
    m_u32Arrivals = 0;
    return true;
}
