#pragma once

#include "Tools/LegacyRecords/oGfxGeometryRecords.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

#include <cstdint>
#include <string>
#include <vector>

// Object data of the effect objects that hold more than their node (the
// lightning bolt (12, 101), the explosion (12, 105)) and of the sky node
// (11, 25).

// The bolt's node, then with level data its animation dictionary.
std::vector<std::uint8_t> oLegacyLightningFxData(std::uint32_t a_uNode, std::uint32_t a_uAnimation,
                                                 bool a_bLevelData = true);
// The explosion's fireball node, then with level data its shock node and
// particle node.
std::vector<std::uint8_t> oLegacyExplosionFxData(std::uint32_t a_uFireball, std::uint32_t a_uShock,
                                                 std::uint32_t a_uParticles, bool a_bLevelData = true);

// A sky node (11, 25): the node record, then its fields.
struct oSLegacySkyRecord
{
    oSLegacyLeafRecord m_oLeaf;
    std::uint32_t m_uFirstChild = oLegacyNoRef;
    std::uint32_t m_uGeometry = oLegacyNoRef;
    std::string m_sName;
    float m_fDistanceFactor = 0.9f;
    float m_fDriftSpeed = 0.0f;
    float m_fLayerRatio = 1.0f;
    float m_fHorizonFactor = 0.0f;
    float m_fStoredValue = 0.0f;
    std::uint8_t m_auColour[4] = {255, 255, 255, 255}; // RGBA
    std::uint8_t m_uGridSize = 2;
};
std::vector<std::uint8_t> oLegacySkyData(const oSLegacySkyRecord& a_rSky);
// The sky's grid: n x n pre-lit vertices (rows of n, all at the origin)
// with two texture-coordinate sets, two triangles a cell, one untextured
// material.
oSGfxGeometryRecord oGfxSkyGridGeometry(int a_iSize);
// An atomic chunk (0x14) holding that grid.
std::vector<std::uint8_t> oGfxSkyGridAtomic(int a_iSize);
