#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The graphics library's skin entries (extension 0x116) written byte by
// byte, for tests, fuzz seeds and the sample resource root: the geometry's
// skin entry and the older form found on atomics. Counts are written as
// given, so entries that lie about their arrays are written as easily as
// sound ones.

// A bind matrix as held in memory: right, flags, up, pad, at, pad, position, pad.
using oGfxSkinMatrix = std::array<float, 16>;
oGfxSkinMatrix oGfxSkinTranslation(float a_fX, float a_fY, float a_fZ);

struct oSGfxSkinRecord
{
    std::uint8_t m_uNumBones = 0;
    std::uint8_t m_uWeightsPerVertex = 1;
    std::vector<std::uint8_t> m_vUsedBones;   // the header's used-bone count is their number
    std::vector<std::uint32_t> m_vBoneIndices; // one word per vertex
    std::vector<float> m_vWeights;            // four per vertex
    std::vector<oGfxSkinMatrix> m_vInverseMatrices;
    // Partition data: bone limit, mesh count, run count, then (mesh count > 0)
    // the tables as given.
    std::uint32_t m_auSplit[3] = {0, 0, 0};
    std::vector<std::uint8_t> m_vSplitTables;
};
// The bytes of a geometry's skin entry.
std::vector<std::uint8_t> oGfxSkinEntry(const oSGfxSkinRecord& a_rSkin);
// The bytes of the older atomic entry: bone count (32 bits), four unused
// bytes, the index words, the weights, then per bone twelve unused bytes and
// its inverse matrix.
std::vector<std::uint8_t> oGfxOlderSkinEntry(std::uint32_t a_uNumBones, const std::vector<std::uint32_t>& a_vBoneIndices,
                                             const std::vector<float>& a_vWeights,
                                             const std::vector<oGfxSkinMatrix>& a_vInverseMatrices);

// The skin of the sample two-quad geometry on the two-bone sample skeleton:
// the lower row (vertices 0 to 2, y = 0) follows bone 0, the upper row
// (vertices 3 to 5, y = 1) bone 1, whose bind position is one unit up.
oSGfxSkinRecord oGfxSampleSkin();
