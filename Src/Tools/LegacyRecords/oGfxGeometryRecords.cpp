#include "Tools/LegacyRecords/oGfxGeometryRecords.h"

#include "Tools/LegacyRecords/oGfxTextureRecords.h"

#include <algorithm>
#include <cstring>

void oGfxWriteMaterialChunk(oCGfxChunkBuilder& a_rOut, const oSGfxMaterialRecord& a_rMaterial)
{
    std::uint8_t auStruct[28] = {};
    std::memcpy(auStruct + 4, a_rMaterial.m_auColour, 4);
    const std::uint32_t uTextured = a_rMaterial.m_sTexture.empty() ? 0 : 1;
    std::memcpy(auStruct + 12, &uTextured, 4);
    std::memcpy(auStruct + 16, a_rMaterial.m_afSurface, 12);
    a_rOut.Begin(0x07);
    const std::size_t uSize = std::min<std::size_t>(a_rMaterial.m_uStructSize, sizeof(auStruct));
    a_rOut.Struct(auStruct, uSize, a_rMaterial.m_uStructSize - uSize);
    if (uTextured)
        oGfxWriteTextureChunk(a_rOut, a_rMaterial.m_uTextureWord, a_rMaterial.m_sTexture, "");
    a_rOut.Extension(a_rMaterial.m_vExtensions).End();
}

void oGfxWriteMaterialListChunk(oCGfxChunkBuilder& a_rOut, const std::vector<std::int32_t>& a_vIndices,
                                const std::vector<oSGfxMaterialRecord>& a_vMaterials)
{
    a_rOut.Begin(0x08).Begin(0x01).I32(std::int32_t(a_vIndices.size()));
    for (std::int32_t iIndex : a_vIndices)
        a_rOut.I32(iIndex);
    a_rOut.End();
    for (const oSGfxMaterialRecord& rMaterial : a_vMaterials)
        oGfxWriteMaterialChunk(a_rOut, rMaterial);
    a_rOut.End();
}
