#pragma once

#include "Tools/LegacyRecords/oLegacySceneRecords.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Object data of the node effects that carry their own effect name: the
// particle emitter node (11, 19). Names are written with their length as
// given (no cut), so that tests can write names that are too long.

using oSLegacyFxVector = std::array<float, 3>;

struct oSLegacyParticlesRecord
{
    oSLegacyLeafRecord m_oLeaf;
    std::uint32_t m_uFirstChild = oLegacyNoRef;
    std::uint32_t m_uGeometry = oLegacyNoRef;
    std::string m_sNodeName;
    std::uint8_t m_uPointCount = 0;
    std::uint8_t m_uStoredByte = 0;
    std::uint32_t m_uStoredWord = 0;
    std::array<std::uint8_t, 4> m_auExcludedBones{255, 255, 255, 255};
    std::string m_sFxName;
    std::array<std::uint8_t, 120> m_auParameters{};
    std::string m_sSecondText;
    std::uint8_t m_uSecondByte = 0;
    std::uint32_t m_uFxNumber = 0;
    std::int32_t m_iKind = 0;
    // Kind 1: three words; kind 2: the first.
    std::array<std::uint32_t, 3> m_auKindValues{};
    // Kind 3: the point set's point count, whether directions are present,
    // and up to 64 points and directions (the rest written as zero).
    std::uint8_t m_uPointSetCount = 0;
    std::uint32_t m_uDirectionsPresent = 0;
    std::vector<oSLegacyFxVector> m_vLocalPoints;
    std::vector<oSLegacyFxVector> m_vLocalDirections;
    bool m_bBlock12 = false;
    bool m_bBlock13 = false;
    bool m_bBlock14 = false;
};
std::vector<std::uint8_t> oLegacyParticlesData(const oSLegacyParticlesRecord& a_rParticles);

// A ribbon trail (11, 27): the node record, then for level files the
// stored word, history length, vertices per strip, the strip count (the
// strips' unless given), the strips, the effect name, the linked object and
// a byte.
struct oSLegacyTrailStrip
{
    std::uint8_t m_uBoneA = 0;
    std::uint8_t m_uBoneB = 0;
    std::uint32_t m_uColour = 0xFFFFFFFFu; // RGBA bytes in memory order
};
struct oSLegacyTrailRecord
{
    oSLegacyLeafRecord m_oLeaf;
    std::uint32_t m_uFirstChild = oLegacyNoRef;
    std::uint32_t m_uGeometry = oLegacyNoRef;
    std::string m_sNodeName;
    std::uint32_t m_uStoredWord = 0;
    std::uint32_t m_uHistory = 4;
    std::uint32_t m_uVertices = 8;
    std::int64_t m_iStripCount = -1;
    std::vector<oSLegacyTrailStrip> m_vStrips;
    std::string m_sFxName;
    std::uint32_t m_uLinked = oLegacyNoRef;
    std::uint8_t m_uStoredByte = 0;
    bool m_bLevelData = true;
};
std::vector<std::uint8_t> oLegacyTrailData(const oSLegacyTrailRecord& a_rTrail);

// A fog box (11, 26): the node record, then for level files the box count
// (the matrices' unless given), the matrices (identity axes at the given
// positions), the texture by name, the distribution, blend, grid counts,
// sprites per box and sprite count (boxes times sprites unless given), a
// float, the half extents, the frame period, the texture rectangles (72
// written unless fewer are given with their count), columns and rows, the
// palette (8 entries written unless given), the sprite records (or for the
// circle the angles and angular speeds), the speeds, two words, rotation
// speed, intensities, sprite size, radius and the effect name.
struct oSLegacyFogSprite
{
    oSLegacyFxVector m_afTarget{};
    oSLegacyFxVector m_afPosition{};
    float m_fSpeed = 0.0f;
};
struct oSLegacyFogPaletteEntry
{
    float m_fDuration = 1.0f;
    float m_fJitter = 0.0f;
    std::uint32_t m_uColourA = 0xFFFFFFFFu;
    std::uint32_t m_uColourB = 0xFFFFFFFFu;
};
struct oSLegacyFogBoxRecord
{
    oSLegacyLeafRecord m_oLeaf;
    std::uint32_t m_uFirstChild = oLegacyNoRef;
    std::uint32_t m_uGeometry = oLegacyNoRef;
    std::string m_sNodeName;
    std::int64_t m_iBoxCount = -1;
    std::vector<oSLegacyFxVector> m_vBoxPositions;
    std::string m_sTexture;
    std::uint8_t m_uDistribution = 0;
    std::uint8_t m_uBlend = 2;
    std::array<std::uint8_t, 3> m_auGrid{};
    std::uint32_t m_uPerBox = 0;
    std::int64_t m_iSpriteCount = -1;
    float m_fStoredFloat = 0.0f;
    oSLegacyFxVector m_afExtent{1.0f, 1.0f, 1.0f};
    float m_fFramePeriod = 0.1f;
    std::int64_t m_iTexRectCount = 72;
    std::vector<std::array<float, 2>> m_vTexRects;
    std::uint8_t m_uColumns = 1;
    std::uint8_t m_uRows = 1;
    std::uint32_t m_uPaletteUsed = 1;
    std::int64_t m_iPaletteCount = 8;
    std::vector<oSLegacyFogPaletteEntry> m_vPalette;
    std::vector<oSLegacyFogSprite> m_vSprites; // written unless the circle
    std::vector<float> m_vAngles, m_vAngularSpeeds; // the circle's
    float m_fSpeedBase = 0.0f;
    float m_fSpeedJitter = 0.0f;
    std::uint32_t m_auStored[2] = {0, 0};
    float m_fRotationSpeed = 0.0f;
    float m_fMaxIntensity = 1.0f;
    float m_fTargetIntensity = 0.0f;
    float m_fIntensitySpeed = 0.0f;
    float m_fIntensity = 0.0f;
    float m_afSpriteSize[2] = {0.5f, 0.5f};
    float m_fRadius = 0.0f;
    std::string m_sFxName;
    bool m_bLevelData = true;
};
std::vector<std::uint8_t> oLegacyFogBoxData(const oSLegacyFogBoxRecord& a_rFogBox);

// An atomic chunk (0x14) with an embedded geometry of a_iVertices pre-lit
// vertices (white, at the origin) and no triangles, as trails write.
std::vector<std::uint8_t> oLegacyFxVertexAtomic(std::int32_t a_iVertices);

// A skeleton of a_iBones bones in a chain (a frame-list chunk as animated
// nodes store it): bone i one unit above bone i - 1, node ids 0 up, the root
// holding the hierarchy (bone matrices relative to the skeleton's frame).
std::vector<std::uint8_t> oLegacyFxChainSkeleton(std::int32_t a_iBones);

// An atomic chunk (0x14) with an empty geometry embedded carrying one
// emitter for particle nodes: standard emission with colour ranges, a tank
// link of a_iTank particles (none when 0) and a point list with room for
// a_iRoom points, a_vPoints in use (their directions straight up).
std::vector<std::uint8_t> oLegacyFxEmitterAtomic(std::int32_t a_iRoom, const std::vector<oSLegacyFxVector>& a_vPoints,
                                                 std::int32_t a_iTank = 16);
