#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <string>
#include <vector>

// Object data (kind 0) of the legacy scene and service classes: scene
// leaves, branches, nodes and roots, geometries (plain, skinned, particle),
// the renderer's part of the graphics module's record, the life service and
// its bundles.

// A leaf's local matrix: right, flags word, up, pad, at, pad, position, pad
// as 16 words (identity by default, flags 0x20003).
struct oSLegacyMatrix
{
    float m_afRight[3] = {1.0f, 0.0f, 0.0f};
    std::uint32_t m_uFlags = 0x20003;
    float m_afUp[3] = {0.0f, 1.0f, 0.0f};
    float m_afAt[3] = {0.0f, 0.0f, 1.0f};
    float m_afPosition[3] = {0.0f, 0.0f, 0.0f};
};

struct oSLegacyLeafRecord
{
    oSLegacyMatrix m_oMatrix;
    std::uint32_t m_uParent = oLegacyNoRef;
    std::uint16_t m_uFlags = 0;
    std::uint8_t m_uBone = 255;
    std::uint32_t m_uNext = oLegacyNoRef;
};
// A leaf record at a position (the matrix otherwise the identity), under a
// parent, with its flags.
oSLegacyLeafRecord oLegacyLeafAt(float a_fX, float a_fY, float a_fZ, std::uint32_t a_uParent = oLegacyNoRef,
                                 std::uint16_t a_uFlags = 0);
// The 75-byte leaf record (11, 8 and the leaf part of every scene class).
std::vector<std::uint8_t> oLegacyLeafData(const oSLegacyLeafRecord& a_rLeaf);
// A branch or root node (11, 9 and 11, 1): the leaf record and the first
// child (79 bytes).
std::vector<std::uint8_t> oLegacyBranchData(const oSLegacyLeafRecord& a_rLeaf, std::uint32_t a_uFirstChild);
// A node (11, 3): the branch record, the first geometry, the name as a
// signed 16-bit length (the name's length unless given) and its characters.
std::vector<std::uint8_t> oLegacyNodeData(const oSLegacyLeafRecord& a_rLeaf, std::uint32_t a_uFirstChild,
                                          std::uint32_t a_uFirstGeometry, const std::string& a_sName,
                                          int a_iStoredLength = -0x10000);
// A sector root (11, 2): the node record and the companion reference.
std::vector<std::uint8_t> oLegacySectorRootData(const oSLegacyLeafRecord& a_rLeaf, std::uint32_t a_uFirstChild,
                                                std::uint32_t a_uFirstGeometry, const std::string& a_sName,
                                                std::uint32_t a_uCompanion);

// A geometry (10, 1-3): next, flags, the atomic chunks (one, none with flag
// bit 7, or with flag bit 13 a count word and one chunk per outfit), then
// the names, lengths as given unless stored lengths are given, and the
// stored value.
struct oSLegacyGeometryRecord
{
    std::uint32_t m_uNext = oLegacyNoRef;
    std::uint32_t m_uFlags = 0;
    std::vector<std::vector<std::uint8_t>> m_vAtomics; // whole 0x14 chunks
    std::int64_t m_iOutfitCount = -1;                  // the stored count (bit 13; the atomics' count unless set)
    std::string m_sName;
    std::string m_sSecondName;
    int m_iNameLength = -0x10000;       // a stored length other than the name's
    std::int32_t m_iStoredValue = -1;
    bool m_bWithNames = true;           // level files (kind 0)
    std::vector<std::uint8_t> m_vBlock; // particle block fields (flag bit 7)
};
std::vector<std::uint8_t> oLegacyGeometryData(const oSLegacyGeometryRecord& a_rGeometry);

// The fields of a particle block built at load (CParticleGeometry, flag
// bit 7): format, active count, capacity, sphere, then whatever bytes follow
// (arrays, values, texture reference).
std::vector<std::uint8_t> oLegacyParticleBlock(std::uint32_t a_uFormat, std::int32_t a_iActive, std::int32_t a_iCapacity,
                                               const float (&a_afSphere)[4], const std::vector<std::uint8_t>& a_rFields);

// The graphics module's record (0, 2): its renderer's part (scene root,
// ambient and directional colours, fog colour, fog start, render flags and
// one byte).
struct oSLegacyRendererRecord
{
    std::uint32_t m_uSceneRoot = oLegacyNoRef;
    float m_afAmbient[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_afDirectional[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::uint32_t m_uFogColour = 0xFF808080u;
    float m_fFogStart = 80.0f;
    std::uint32_t m_uRenderFlags = 0;
    std::uint8_t m_uLast = 0;
};
std::vector<std::uint8_t> oLegacyRendererData(const oSLegacyRendererRecord& a_rRenderer);

// The life service (1, 1): its first bundle.
std::vector<std::uint8_t> oLegacyLifeServiceData(std::uint32_t a_uFirstBundle);
// A bundle (12, 3): next bundle, priority, group life, first- and second-list
// heads.
std::vector<std::uint8_t> oLegacyBundleData(std::uint32_t a_uNext, std::uint8_t a_uPriority, std::uint32_t a_uGroupLife,
                                            std::uint32_t a_uFirstList, std::uint32_t a_uSecondList);
