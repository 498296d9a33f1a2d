#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Object data (kind 0) of the legacy shadows: the shadow component (6, 18)
// and the shadow service (1, 12).

struct oSLegacyShadowCpntRecord
{
    float m_fWidth = 1.0f;
    float m_fLength = 1.0f;
    float m_fFadeHeight = 2.0f;
    float m_fMinimumScale = 0.5f;
    float m_fMaximumDistance = 40.0f;
    float m_fFadeDistance = 30.0f;
    std::uint32_t m_uColour = 0x80000000u; // byte 0 red ... byte 3 alpha
    float m_fColourRate = 1.0f;
    float m_fDirectionRate = 1.0f;
    std::uint8_t m_uPriorityList = 0;
    std::uint8_t m_uShape = 0;
    std::uint8_t m_uAlways = 0;
    std::uint8_t m_uSmoothDirection = 0;
};
std::vector<std::uint8_t> oLegacyShadowCpntData(const oSLegacyShadowCpntRecord& a_rCpnt);

// The service's record: spot count, request capacity, the shadow node and
// geometry (references), the texture by name (empty: none), the shapes (two
// texture-coordinate pairs each: u0, v0, u1, v1), two bytes and the camera
// bias. A shape count other than the shapes' is written when given.
struct oSLegacyShadowServiceRecord
{
    std::uint32_t m_uSpots = 2;
    std::uint32_t m_uRequests = 4;
    std::uint32_t m_uNode = oLegacyNoRef;
    std::uint32_t m_uGeometry = oLegacyNoRef;
    std::string m_sTexture;
    std::vector<std::array<float, 4>> m_vShapes = {{0.0f, 0.0f, 1.0f, 1.0f}};
    int m_iShapeCount = -1;
    std::uint8_t m_auBytes[2] = {};
    float m_fCameraBias = 0.1f;
};
std::vector<std::uint8_t> oLegacyShadowServiceData(const oSLegacyShadowServiceRecord& a_rService);

// The service's particle geometry (10, 1): a particle block without atomic
// (flag bit 7) holding matrices, texture rectangles and colours for the
// capacity given, all particles parked.
std::vector<std::uint8_t> oLegacyShadowGeometryData(std::int32_t a_iCapacity);
