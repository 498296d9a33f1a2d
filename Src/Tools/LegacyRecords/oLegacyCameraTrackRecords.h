#pragma once

#include "Tools/LegacyRecords/oLegacyCameraRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// Object data (kind 0) of the legacy camera tracks: the camera record, then
// each track's fields.

// (7, 2): linked object, eye offset, target offset.
std::vector<std::uint8_t> oLegacyRigidTrackData(const oSLegacyCameraRecord& a_rCamera, std::uint32_t a_uLinked,
                                                const oLegacyVec3& a_rEyeOffset, const oLegacyVec3& a_rTargetOffset);
// (7, 4): path, position, speed, target height, mode.
std::vector<std::uint8_t> oLegacyPathTrackData(const oSLegacyCameraRecord& a_rCamera, std::uint32_t a_uPath,
                                               float a_fPosition, float a_fSpeed, float a_fTargetHeight,
                                               std::uint8_t a_uMode);
// (7, 6): target height, side offset, forward offset.
std::vector<std::uint8_t> oLegacyFixTrackData(const oSLegacyCameraRecord& a_rCamera, float a_fTargetHeight,
                                              float a_fSideOffset, float a_fForwardOffset);
// (7, 7): axis flags, target height, eye height, distance, axis node.
std::vector<std::uint8_t> oLegacyAxisTrackData(const oSLegacyCameraRecord& a_rCamera, std::uint8_t a_uAxisFlags,
                                               float a_fTargetHeight, float a_fEyeHeight, float a_fDistance,
                                               std::uint32_t a_uAxisNode);
// (7, 8): zoom-out height, zoom-in height, follow speed, move speed,
// slow-down percent, pitch.
std::vector<std::uint8_t> oLegacySpyTrackData(const oSLegacyCameraRecord& a_rCamera,
                                              const std::array<float, 6>& a_rValues);
// (7, 10): path, then target height, far band, near band, stiffness,
// damping, speed limit, then mode.
std::vector<std::uint8_t> oLegacyPassivePathTrackData(const oSLegacyCameraRecord& a_rCamera, std::uint32_t a_uPath,
                                                      const std::array<float, 6>& a_rValues, std::uint8_t a_uMode);

struct oSLegacyClassicTrackRecord
{
    std::uint32_t m_uFollowFlags = 0;
    oLegacyVec3 m_vPresetA{1.0f, 2.0f, 8.0f}; // target height, eye height, distance
    oLegacyVec3 m_vPresetB{1.0f, 1.0f, 3.0f};
    oLegacyVec3 m_vBase{1.0f, 1.5f, 5.0f};
    float m_fMaxTurnSpeed = 0.05f;
    float m_fPresetRate = 2.0f;
    std::array<float, 12> m_afTurnAndOffsets{}; // overwritten at start
    float m_fLagDistance = 0.0f;
    std::uint8_t m_uVariant = 0;
    float m_fMinDistance = 1.0f;
    float m_fRecentreDistance = 1.0f;
    float m_fRecentreHeight = 1.0f;
};
// (7, 3): the classic follow track.
std::vector<std::uint8_t> oLegacyClassicTrackData(const oSLegacyCameraRecord& a_rCamera,
                                                  const oSLegacyClassicTrackRecord& a_rTrack);
