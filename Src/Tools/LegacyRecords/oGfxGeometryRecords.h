#pragma once

#include "Tools/LegacyRecords/oCGfxChunkBuilder.h"

#include <cstdint>
#include <string>
#include <vector>

// The graphics library's material, geometry, atomic, light, camera and model
// chunks written byte by byte, for tests, fuzz seeds and the sample resource
// root. Struct sizes can be forced shorter or longer than the record, and
// indices can point anywhere, so damaged chunks are written as easily as
// sound ones.

struct oSGfxMaterialRecord
{
    std::uint8_t m_auColour[4] = {255, 255, 255, 255};
    float m_afSurface[3] = {1.0f, 1.0f, 1.0f}; // ambient, specular, diffuse
    std::string m_sTexture;                    // empty: no texture chunk
    std::uint32_t m_uTextureWord = 0x11102;
    std::uint32_t m_uStructSize = 28; // bytes of the 28-byte record written (more: zero padding)
    std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> m_vExtensions;
};

// A material chunk (0x07).
void oGfxWriteMaterialChunk(oCGfxChunkBuilder& a_rOut, const oSGfxMaterialRecord& a_rMaterial);
// A material-list chunk (0x08): the indices as given, then one material chunk
// per record.
void oGfxWriteMaterialListChunk(oCGfxChunkBuilder& a_rOut, const std::vector<std::int32_t>& a_vIndices,
                                const std::vector<oSGfxMaterialRecord>& a_vMaterials);
