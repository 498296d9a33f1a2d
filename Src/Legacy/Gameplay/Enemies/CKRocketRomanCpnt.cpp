/*
 * Loads the rocket Roman's tuning: the basic enemy's part first, then the rocket fields in the
 * exact order they are stored.
 */
#include "Legacy/Gameplay/Enemies/CKRocketRomanCpnt.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/IKHook.h"

namespace
{
const CKTClassRegistration<CKRocketRomanCpnt> s_oRocketRomanCpnt(6, 19);
} // namespace

int CKRocketRomanCpnt::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    if (!CKBasicEnemyCpnt::Load(a_pFile, a_iKind))
        return 0;
    KRecordFields oFields(a_pFile);
    // Checks the full length up front, so a short record fails before any rocket field changes.
    if (!oFields.Holds(int(RecordSize)))
        return 0;
    float afExtents[2] = {};
    float afOffset[3] = {};
    float afFlight[2] = {};
    // Some fields go straight into members, so a failure here, such as a wrong target kind, leaves
    // them already overwritten.
    if (!oFields.Values(afExtents, 4, 2) || !oFields.Values(afOffset, 4, 3) ||
        !oFields.Values(&m_u8RocketBone, 1, 1) || !oFields.Values(&m_fIgnitionDistance, 4, 1) ||
        !oFields.Values(&m_u8HopLimit, 1, 1) || !oFields.Values(afFlight, 4, 2) ||
        !oFields.KindRef(m_pFixedTarget, IKHook::ClassWord))
        return 0;
    m_fRocketExtentA = afExtents[0];
    m_fRocketExtentB = afExtents[1];
    m_v3RocketOffset = {afOffset[0], afOffset[1], afOffset[2]};
    m_fRocketSpeed = afFlight[0];
    m_fRocketTurnRate = afFlight[1];
    return 1;
}
