/*
 * Describes the camera, camera sector and camera service records as plain structs whose defaults
 * form a usable starting point. A caller changes the fields it needs and passes the struct to the
 * matching function to get its bytes. The service record holds a complete camera record as its
 * view, and references that are left alone stay at oLegacyNoRef.
 */
#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// A declaration is enough here, since the builder is used below just as a reference parameter.
class oCLegacyRecordBuilder;

// Object data (kind 0) of the legacy camera classes: the camera (7, 1), the
// camera sector (12, 8) and the camera service's level record (1, 3).

using oLegacyVec3 = std::array<float, 3>;

// By default the camera sits at the origin, looks along +z and has +y up, in both the initial and
// the second set of view values.
struct oSLegacyCameraRecord
{
    std::uint32_t m_uFlags = 0;
    std::uint8_t m_auProfiles[4] = {}; // eye spring, target spring, eye framing, target framing
    // Far stands before near, so positional initialisation must give them in that order.
    float m_fFar = 100.0f;
    float m_fNear = 0.1f;
    float m_fViewDistance = 100.0f;
    float m_fSpareDistance = 0.1f;
    float m_fMinClearance = 0.0f;
    float m_fInitialFov = 60.0f;
    oLegacyVec3 m_vInitialEye{};
    oLegacyVec3 m_vInitialTarget{0.0f, 0.0f, 1.0f};
    oLegacyVec3 m_vInitialUp{0.0f, 1.0f, 0.0f};
    float m_fFov = 60.0f;
    oLegacyVec3 m_vEye{};
    oLegacyVec3 m_vTarget{0.0f, 0.0f, 1.0f};
    oLegacyVec3 m_vUp{0.0f, 1.0f, 0.0f};
    std::uint32_t m_uNext = oLegacyNoRef;
};
// The camera's own record; the tracks append their fields after it.
void oAppendLegacyCameraRecord(oCLegacyRecordBuilder& a_rOut, const oSLegacyCameraRecord& a_rCamera);
std::vector<std::uint8_t> oLegacyCameraData(const oSLegacyCameraRecord& a_rCamera);

struct oSLegacyCameraSectorRecord
{
    // The default sets bit 0 alone; 0x05 would add disable-on-exit.
    std::uint8_t m_uFlags =
        0x01; // bit 0 initially enabled, bit 2 disable-on-exit, bit 4/5 keep at restart/start
    // The default box is 2 units wide on each axis, centred on the origin. The corners are written
    // as given and are not sorted.
    oLegacyVec3 m_vMin{-1.0f, -1.0f, -1.0f};
    oLegacyVec3 m_vMax{1.0f, 1.0f, 1.0f};
    std::uint32_t m_uCamera = oLegacyNoRef;
    float m_fDuration = 0.0f;
    std::uint8_t m_uCurve = 0;
    std::uint32_t m_uNext = oLegacyNoRef;
};
std::vector<std::uint8_t> oLegacyCameraSectorData(const oSLegacyCameraSectorRecord& a_rSector);

struct oSLegacyCameraServiceRecord
{
    std::uint32_t m_uFlags = 0;
    std::uint32_t m_uCameraList = oLegacyNoRef;
    std::uint32_t m_uSectorList = oLegacyNoRef;
    // Has no initialiser of its own; the constructor fills it.
    std::array<std::uint32_t, 20> m_auLevelCameras;
    oSLegacyCameraRecord m_oView;
    std::array<std::uint32_t, 20> m_auLevelNodes;
    std::array<oLegacyVec3, 13> m_avDamping{};
    std::array<oLegacyVec3, 13> m_avStiffness{};
    std::array<oLegacyVec3, 13> m_avFramingLower{};
    std::array<oLegacyVec3, 13> m_avFramingUpper{};
    std::array<float, 13> m_afFramingGain{};
    std::uint32_t m_uFrontVolume = oLegacyNoRef;
    std::uint32_t m_uEyeVolume = oLegacyNoRef;
    float m_fDistanceStiffness = 20.0f;
    float m_fDistanceDamping = 8.0f;
    float m_fProbeWidth = 0.3f;
    float m_fReferenceHeight = 1.5f;
    oLegacyVec3 m_vClearance{1.0f, 0.5f, 0.3f};
    float m_fLedgeStiffness = 10.0f;
    float m_fVerticalStiffness = 25.0f;
    float m_fVerticalDamping = 5.0f;

    // Because of this constructor the struct is no aggregate, so fields are set after
    // construction.
    oSLegacyCameraServiceRecord()
    {
        // A fill is needed because an initialiser of {oLegacyNoRef} would set the first element
        // and leave the other 19 at zero.
        m_auLevelCameras.fill(oLegacyNoRef);
        m_auLevelNodes.fill(oLegacyNoRef);
    }
};
// The service record.
std::vector<std::uint8_t> oLegacyCameraServiceData(const oSLegacyCameraServiceRecord& a_rService);
