#pragma once

#include "Tools/LegacyRecords/oCGfxChunkBuilder.h"

#include <cstdint>
#include <vector>

// The graphics library's animation chunks (0x1B) and hierarchy frame data
// (extension 0x11E) written byte by byte, for tests, fuzz seeds and the
// sample resource root.

// A standard key as stored: time, rotation x, y, z, w, translation x, y, z,
// and the previous key's byte offset from key 0 (-1 for first keys).
struct oSGfxAnimKey
{
    float m_fTime = 0.0f;
    float m_afRotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float m_afTranslation[3] = {0.0f, 0.0f, 0.0f};
    std::int32_t m_iPrevOffset = -1;
};

// A compressed key as stored: time, the seven 16-bit values, the offset.
struct oSGfxAnimCompressedKey
{
    float m_fTime = 0.0f;
    std::uint16_t m_auValues[7] = {0, 0, 0, 0x7800, 0, 0, 0};
    std::int32_t m_iPrevOffset = -1;
};

// One node's keys as (time, rotation, translation), for the layout helper.
struct oSGfxNodeKey
{
    float m_fTime;
    float m_afRotation[4];
    float m_afTranslation[3];
};

// Puts per-node key lists into the library's key order (first keys, second
// keys, then each later key after the one it replaces, by that key's time)
// with previous-key offsets in units of a_iStoredKeySize bytes.
std::vector<oSGfxAnimKey> oGfxAnimKeyOrder(const std::vector<std::vector<oSGfxNodeKey>>& a_vNodes,
                                           std::int32_t a_iStoredKeySize = 36);

// An animation chunk of the standard scheme (type 1). Version 0x100 has no
// flags word; the declared length is the keys plus 24, as the library writes.
std::vector<std::uint8_t> oGfxAnimationChunk(const std::vector<oSGfxAnimKey>& a_vKeys, float a_fDuration,
                                             std::uint32_t a_uFlags = 0, std::uint32_t a_uVersion = 0x101,
                                             std::int32_t a_iType = 1);
// The compressed scheme (type 2): keys, then offset and scale (six floats).
std::vector<std::uint8_t> oGfxCompressedAnimationChunk(const std::vector<oSGfxAnimCompressedKey>& a_vKeys, float a_fDuration,
                                                       const float (&a_afOffsetScale)[6], std::uint32_t a_uFlags = 0);

// A two-node animation whose key 4 names node 0's first key although node 0
// has moved on to its second: advancing it could never place the key.
std::vector<std::uint8_t> oGfxBrokenChainAnimation();

// One hierarchy node as stored.
struct oSGfxHierarchyNodeRecord
{
    std::int32_t m_iNodeId;
    std::int32_t m_iNodeIndex;
    std::int32_t m_iFlags;
};
// The frame data of extension 0x11E: version 0x100, node id, count and, with
// nodes, flags, the stored maximum frame size and the node records.
std::vector<std::uint8_t> oGfxHierarchyFrameData(std::int32_t a_iNodeId, const std::vector<oSGfxHierarchyNodeRecord>& a_vNodes = {},
                                                 std::uint32_t a_uFlags = 0, std::int32_t a_iMaxFrameSize = 36);

// The sample skeleton with hierarchy data: the two frames of
// oGfxTwoFrameSkeleton, node ids 0 and 1, the root holding a two-node
// hierarchy (flags 0x3000: model and world matrices written).
std::vector<std::uint8_t> oGfxSampleSkeleton();

// The sample animations of that skeleton, one second long: bone 0 stays at
// the origin, bone 1 stays one unit up and turns about Z from 0 through 45
// (at 0.5 s) to 90 degrees. "LegacyGfx\Sample.anim" in the standard scheme,
// "LegacyGfx\SampleCompressed.anim" in the compressed one (offset 0, scale 1).
inline constexpr char oGfxSampleAnimationPath[] = "LegacyGfx\\Sample.anim";
inline constexpr char oGfxSampleCompressedAnimationPath[] = "LegacyGfx\\SampleCompressed.anim";
std::vector<std::uint8_t> oGfxSampleAnimation();
std::vector<std::uint8_t> oGfxSampleCompressedAnimation();
