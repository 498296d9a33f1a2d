#include "Tools/LegacyRecords/oLegacyHeroMecaRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyTelepherData(const oSLegacyTelepherRecord& a_rCar, int a_iKind)
{
    oCLegacyRecordBuilder o;
    if (a_iKind == 0)
        o.Bytes(oLegacyHookData(a_rCar.m_oHook)).Bytes(oLegacyHookData(a_rCar.m_oHook));
    o.U32(a_rCar.m_uPath).U32(a_rCar.m_uFloor).I32(a_rCar.m_iExitMarker);
    for (const float f : a_rCar.m_afTuning)
        o.F32(f);
    o.U32(a_rCar.m_uFlags).F32(a_rCar.m_fUpTurnSpeed).F32(a_rCar.m_fDirTurnSpeed).F32(a_rCar.m_fAcceleration);
    o.F32(a_rCar.m_fStartDistance);
    if (a_iKind == 0)
        o.U16(a_rCar.m_uBoardEvent);
    o.U32(a_rCar.m_uSounds);
    return o.Take();
}
