/*
 * Connects the fields of four game-object classes to their rows in the member tables. Each
 * function registers the class-level values first, which yields the class's row, and where there
 * are members passes that row on with a name and a field offset for each. The value type and the
 * offset are given here, the other settings by the table.
 */
#include "Engine/World/GameObjects/Bindings/oGameObjectMembers.h"

#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"
#include "Engine/World/GameObjects/Calls/oCSpatiatializedEventReceiverGo.h"
#include "Engine/World/GameObjects/Standard/oCBasicSignalGo.h"
#include "Engine/World/GameObjects/Standard/oCDetectorGo.h"
#include "Engine/World/GameObjects/Standard/oCTimerGo.h"

void oRegisterTimerGoMembers(oCMetaClass* a_pClass)
{
    using C = oCTimerGo;
    const oSGoClassRow* pRow = oRegisterGoClassIdentity(a_pClass);
    // The text selects the table row and the offset selects the field; both must name the same
    // member, as they are separate arguments.
    oAddGoTableAttribute<float, C>(pRow, "m_fLoopDuration", oMETA_OFFSETOF(C, m_fLoopDuration));
    oAddGoTableAttribute<unsigned int, C>(pRow, "m_uLoopsCount", oMETA_OFFSETOF(C, m_uLoopsCount));
    oAddGoTableAttribute<bool, C>(pRow, "m_bBeginOnGameStart", oMETA_OFFSETOF(C, m_bBeginOnGameStart));
    oAddGoTableAttribute<bool, C>(pRow, "m_bLog", oMETA_OFFSETOF(C, m_bLog));
    oAddGoTableAttribute<oCGameCallSignal, C>(pRow, "m_oOneLoopEndSignal", oMETA_OFFSETOF(C, m_oOneLoopEndSignal));
    oAddGoTableAttribute<oCGameCallSignal, C>(pRow, "m_oAllLoopsEndSignal", oMETA_OFFSETOF(C, m_oAllLoopsEndSignal));
}

void oRegisterBasicSignalGoMembers(oCMetaClass* a_pClass)
{
    using C = oCBasicSignalGo;
    const oSGoClassRow* pRow = oRegisterGoClassIdentity(a_pClass);
    oAddGoTableAttribute<bool, C>(pRow, "m_bActiveOnStart", oMETA_OFFSETOF(C, m_bActiveOnStart));
    oAddGoTableAttribute<bool, C>(pRow, "m_bTriggerSignalOnStart", oMETA_OFFSETOF(C, m_bTriggerSignalOnStart));
    oAddGoTableAttribute<bool, C>(pRow, "m_bTriggerOnFirstUpdate", oMETA_OFFSETOF(C, m_bTriggerOnFirstUpdate));
    oAddGoTableAttribute<bool, C>(pRow, "m_bTriggerEveryFrame", oMETA_OFFSETOF(C, m_bTriggerEveryFrame));
    oAddGoTableAttribute<oCGameCallSignal, C>(pRow, "m_oSignal", oMETA_OFFSETOF(C, m_oSignal));
}

void oRegisterDetectorGoMembers(oCMetaClass* a_pClass)
{
    // The detector's row lists no members, so the returned row is not kept.
    oRegisterGoClassIdentity(a_pClass);
}

void oRegisterSpatiatializedEventReceiverGoMembers(oCMetaClass* a_pClass)
{
    using C = oCSpatiatializedEventReceiverGo;
    // The calls follow the order of the EventReceiver rows; a member added to one belongs at the
    // same place in the other.
    const oSGoClassRow* pRow = oRegisterGoClassIdentity(a_pClass);
    oAddGoTableAttribute<oCString, C>(pRow, "m_sMessageFilter", oMETA_OFFSETOF(C, m_sMessageFilter));
    oAddGoTableAttribute<oCGameCallSignal, C>(pRow, "m_oSignal", oMETA_OFFSETOF(C, m_oSignal));
    oAddGoTableAttribute<float, C>(pRow, "m_fRadius", oMETA_OFFSETOF(C, m_fRadius));
}
