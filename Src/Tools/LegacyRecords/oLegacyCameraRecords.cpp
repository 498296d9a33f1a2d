/*
 * Writes the level data of cameras, camera sectors and the camera service. One routine appends the
 * camera fields to a builder that the caller owns, which lets the same layout stand alone, sit
 * inside the service record or begin a track record. The service writer also emits constant filler
 * that has no field in the record struct, and this holds the later fields at their positions.
 */
#include "Tools/LegacyRecords/oLegacyCameraRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

namespace
{
void CameraRecordVector(oCLegacyRecordBuilder& a_rOut, const oLegacyVec3& a_rV)
{
    a_rOut.F32(a_rV[0]).F32(a_rV[1]).F32(a_rV[2]);
}
} // namespace

void oAppendLegacyCameraRecord(oCLegacyRecordBuilder& a_rOut, const oSLegacyCameraRecord& a_rCamera)
{
    const oSLegacyCameraRecord& r = a_rCamera;
    // The four profile selectors go out as single bytes in array order, not as words.
    a_rOut.U32(r.m_uFlags).Bytes(r.m_auProfiles, 4);
    a_rOut.F32(r.m_fFar).F32(r.m_fNear).F32(r.m_fViewDistance).F32(r.m_fSpareDistance).F32(r.m_fMinClearance);
    a_rOut.F32(r.m_fInitialFov);
    CameraRecordVector(a_rOut, r.m_vInitialEye);
    CameraRecordVector(a_rOut, r.m_vInitialTarget);
    CameraRecordVector(a_rOut, r.m_vInitialUp);
    // A second set of view values follows the initial one; the two are independent and may differ.
    a_rOut.F32(r.m_fFov);
    CameraRecordVector(a_rOut, r.m_vEye);
    CameraRecordVector(a_rOut, r.m_vTarget);
    CameraRecordVector(a_rOut, r.m_vUp);
    a_rOut.U32(r.m_uNext);
}

std::vector<std::uint8_t> oLegacyCameraData(const oSLegacyCameraRecord& a_rCamera)
{
    oCLegacyRecordBuilder o;
    oAppendLegacyCameraRecord(o, a_rCamera);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyCameraSectorData(const oSLegacyCameraSectorRecord& a_rSector)
{
    oCLegacyRecordBuilder o;
    o.U8(a_rSector.m_uFlags);
    CameraRecordVector(o, a_rSector.m_vMin);
    CameraRecordVector(o, a_rSector.m_vMax);
    o.U32(a_rSector.m_uCamera).F32(a_rSector.m_fDuration).U8(a_rSector.m_uCurve).U32(a_rSector.m_uNext);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyCameraServiceData(const oSLegacyCameraServiceRecord& a_rService)
{
    const oSLegacyCameraServiceRecord& r = a_rService;
    oCLegacyRecordBuilder o;
    o.U32(r.m_uFlags).U32(r.m_uCameraList).U32(r.m_uSectorList);
    for (const std::uint32_t u : r.m_auLevelCameras)
        o.U32(u);
    // The whole view camera is embedded, m_uNext included, so a field added to the camera record
    // also moves everything below.
    oAppendLegacyCameraRecord(o, r.m_oView);
    for (const std::uint32_t u : r.m_auLevelNodes)
        o.U32(u);
    // Reserved: 3 floats, then 6 zeros and 1.0.
    for (int i = 0; i < 9; ++i)
        o.F32(0.0f);
    o.F32(1.0f);
    // The tables go out one after another, not interleaved by index: 4 tables of 13 vectors make
    // 156 floats.
    for (const std::array<oLegacyVec3, 13>* pTable :
         {&r.m_avDamping, &r.m_avStiffness, &r.m_avFramingLower, &r.m_avFramingUpper})
        for (const oLegacyVec3& v : *pTable)
            CameraRecordVector(o, v);
    // Thirteen zeros stand between the tables and the gains; dropping them would shift the rest of
    // the record.
    for (int i = 0; i < 13; ++i)
        o.F32(0.0f);
    for (const float f : r.m_afFramingGain)
        o.F32(f);
    o.U32(r.m_uFrontVolume).U32(r.m_uEyeVolume);
    // Four more zero words with no field of their own.
    for (int i = 0; i < 4; ++i)
        o.U32(0);
    o.F32(r.m_fDistanceStiffness).F32(r.m_fDistanceDamping).F32(r.m_fProbeWidth).F32(r.m_fReferenceHeight);
    CameraRecordVector(o, r.m_vClearance);
    o.F32(r.m_fLedgeStiffness).F32(r.m_fVerticalStiffness).F32(r.m_fVerticalDamping);
    return o.Take();
}
