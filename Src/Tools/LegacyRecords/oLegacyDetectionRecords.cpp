/*
 * Writes the detection service's record in one pass: ten 16-bit counts, then zones, detectors and
 * tracked references. The blocks carry no separators, so each must follow the order of its count.
 */
#include "Tools/LegacyRecords/oLegacyDetectionRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

std::vector<std::uint8_t> oLegacyDetectionServiceData(const oSLegacyDetectionRecord& a_rService)
{
    oCLegacyRecordBuilder o;
    for (const std::vector<oSLegacyDetector>& rList : a_rService.m_avLists)
        o.U16(std::uint16_t(rList.size()));
    // The tracked count is written twice, the second time for the previous positions, which are
    // not themselves written.
    o.U16(std::uint16_t(a_rService.m_vBoxes.size()))
        .U16(std::uint16_t(a_rService.m_vSpheres.size()))
        .U16(std::uint16_t(a_rService.m_vGates.size()))
        .U16(std::uint16_t(a_rService.m_vTracked.size()))
        .U16(std::uint16_t(a_rService.m_vTracked.size()));
    for (const oSLegacyDetectionBox& r : a_rService.m_vBoxes)
    {
        for (const float f : r.m_afMax)
            o.F32(f);
        for (const float f : r.m_afMin)
            o.F32(f);
    }
    for (const oSLegacyDetectionSphere& r : a_rService.m_vSpheres)
    {
        for (const float f : r.m_afCentre)
            o.F32(f);
        o.F32(r.m_fRadius).F32(r.m_fRadius * r.m_fRadius);
    }
    for (const oSLegacyDetectionGate& r : a_rService.m_vGates)
    {
        for (const float f : r.m_afCentre)
            o.F32(f);
        // The direction is a single byte with no padding, so a gate takes 21 bytes and later data
        // may be unaligned.
        o.F32(r.m_fHalfU).F32(r.m_fHalfV).U8(r.m_uDirection);
    }
    // With list sizes 2, 0, 1, 0, 0 the third detector belongs to the gate-cross list.
    for (const std::vector<oSLegacyDetector>& rList : a_rService.m_avLists)
        for (const oSLegacyDetector& r : rList)
            o.U16(r.m_uZone).U16(r.m_uTracked).U16(r.m_uFlags).U16(r.m_uEvent);
    for (const std::uint32_t u : a_rService.m_vTracked)
        o.U32(u);
    return o.Take();
}
