#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

#include <array>
#include <string>

#include <cstdint>
#include <vector>

// Object data (kind 0) of the legacy effects: the effect service's pools
// (1, 14) and the effect objects on a node (category 12).

struct oSLegacyFxPoolRecord
{
    std::uint32_t m_uClassWord = 0;
    std::uint8_t m_uCount = 0;
    std::uint8_t m_uFirst = 0;
};

struct oSLegacyFxServiceRecord
{
    std::vector<oSLegacyFxPoolRecord> m_vPools;
    std::vector<std::uint32_t> m_vInstances;
};
std::vector<std::uint8_t> oLegacyFxServiceData(const oSLegacyFxServiceRecord& a_rService);

// An effect object's node reference.
std::vector<std::uint8_t> oLegacyNodeFxData(std::uint32_t a_uNode);

// A glow node (11, 11): the node record, then the glow's fields; normals
// are written when given (flag bit 7), the texture by name (none: empty).
struct oSLegacyGlowRecord
{
    oSLegacyLeafRecord m_oLeaf;
    std::uint32_t m_uFirstChild = oLegacyNoRef;
    std::uint32_t m_uGeometry = oLegacyNoRef;
    std::string m_sName;
    std::int64_t m_iStoredCount = -1; // the point count written, when not the points'
    float m_fSize = 1.0f;
    std::uint32_t m_uColour = 0xFFFFFFFFu; // RGBA bytes in memory order
    std::vector<std::array<float, 3>> m_vPoints;
    std::vector<std::array<float, 3>> m_vNormals;
    std::string m_sTexture;
    float m_fSizeJitterChance = 1.0f;
    float m_fSizeJitter = 0.0f;
    float m_fFlickerChance = 1.0f;
    std::uint8_t m_uFlickerBase = 0;
    std::uint8_t m_uFlickerRange = 0;
};
std::vector<std::uint8_t> oLegacyGlowData(const oSLegacyGlowRecord& a_rGlow);
