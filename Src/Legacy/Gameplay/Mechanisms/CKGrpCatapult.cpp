/*
 * Reads the catapult group's level record and answers the message that sends matching catapults
 * back to probing the ground.
 */
#include "Legacy/Gameplay/Mechanisms/CKGrpCatapult.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Services/KServiceRecord.h"

#include <cstdint>

namespace
{
const CKTClassRegistration<CKGrpCatapult> s_oCatapultGroupRegistration(4, CKGrpCatapult::ClassId);
} // namespace

int CKGrpCatapult::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    if (!IKGroup<CKHkCatapult>::Load(a_pFile, a_iKind))
        return 0;
    // The size check runs first, so a record cut short gives 0 without the reference being read.
    return KRecordHolds(a_pFile, 4) && KReadObjectRef(a_pFile, m_pCatapultRef) ? 1 : 0;
}

int CKGrpCatapult::OnMessage(int a_iMessage, void* a_pParameter)
{
    if ((a_iMessage & 0xFFFF) != MessageProbeAgain)
        return 1;
    // Just the low byte counts: a parameter of 0x0105 means sector 5.
    const auto uNumber = std::uint8_t(reinterpret_cast<std::uintptr_t>(a_pParameter) & 0xFFu);
    std::uint32_t uCount = 0;
    // The count bounds the walk even if the links form a loop; hooks that are not catapults are
    // passed over but still counted.
    for (IKHook* p = m_pFirstHook; p && uCount < KMaxFrameworkList; p = p->m_pNextHook, ++uCount)
        if (auto* pCatapult = KCastRef<CKHkCatapult>(p); pCatapult && pCatapult->m_u8Sector == uNumber)
            pCatapult->ClearGroundProbe();
    return 0;
}
