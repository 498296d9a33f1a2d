/*
 * Writes images and textures as nested chunks and collects them into dictionaries in the newer or
 * older layout. Both layouts share the image writer but differ in where names go: after the levels
 * in a texture chunk, or before them in fixed fields. Sizes are not checked against the pixel
 * data.
 */
#include "Tools/LegacyRecords/oGfxTextureRecords.h"

#include "Tools/LegacyRecords/oGfx2dRecords.h"

#include <algorithm>

void oGfxWriteImageChunk(oCGfxChunkBuilder& a_rOut, const oSGfxImageRecord& a_rImage)
{
    const std::int32_t aiHeader[4] = {a_rImage.m_iWidth, a_rImage.m_iHeight, a_rImage.m_iDepth, a_rImage.m_iStride};
    // The struct chunk holds only the four header words; rows and palette follow it as bare bytes
    // in the image chunk.
    a_rOut.Begin(0x18).Struct(aiHeader, sizeof(aiHeader)).Raw(a_rImage.m_vRows.data(), a_rImage.m_vRows.size());
    if (!a_rImage.m_vPalette.empty())
        a_rOut.Raw(a_rImage.m_vPalette.data(), a_rImage.m_vPalette.size());
    a_rOut.End();
}

void oGfxWriteTextureChunk(oCGfxChunkBuilder& a_rOut, std::uint32_t a_uWord, const std::string& a_sName,
                           const std::string& a_sMaskName)
{
    a_rOut.Begin(0x06).Struct(&a_uWord, 4).String(a_sName).String(a_sMaskName).Extension().End();
}

std::vector<std::uint8_t> oGfxImageDictionary(const std::vector<oSGfxTextureRecord>& a_vTextures)
{
    oCGfxChunkBuilder oOut;
    // Texture count in the low 16 bits, device id above: two textures give 0x00010002, and 65536
    // would wrap to a count of 0.
    oOut.Begin(0x23).U32(std::uint32_t(a_vTextures.size() & 0xFFFF) | (1u << 16));
    for (const oSGfxTextureRecord& rTexture : a_vTextures)
    {
        oOut.U32(std::uint32_t(rTexture.m_vLevels.size()));
        for (const oSGfxImageRecord& rLevel : rTexture.m_vLevels)
            oGfxWriteImageChunk(oOut, rLevel);
        oGfxWriteTextureChunk(oOut, rTexture.m_uFilterAddressing, rTexture.m_sName, rTexture.m_sMaskName);
    }
    oOut.End();
    return oOut.Bytes();
}

std::vector<std::uint8_t> oGfxOldImageDictionary(const std::vector<oSGfxTextureRecord>& a_vTextures)
{
    oCGfxChunkBuilder oOut;
    oOut.Begin(0x23).U32(std::uint32_t(a_vTextures.size() & 0xFFFF));
    for (const oSGfxTextureRecord& rTexture : a_vTextures)
    {
        for (const std::string* pName : {&rTexture.m_sName, &rTexture.m_sMaskName})
        {
            // Zero-filled first, so "Checker" is followed by 25 zero bytes; longer names are cut
            // at 32.
            std::uint8_t aField[32] = {};
            std::copy_n(pName->begin(), std::min<std::size_t>(pName->size(), 32), aField);
            oOut.Raw(aField, 32);
        }
        // This layout has no place for the filter and addressing word, so m_uFilterAddressing is
        // dropped.
        oOut.U32(std::uint32_t(rTexture.m_vLevels.size())).U32(0);
        for (const oSGfxImageRecord& rLevel : rTexture.m_vLevels)
            oGfxWriteImageChunk(oOut, rLevel);
    }
    oOut.End();
    return oOut.Bytes();
}

std::vector<std::uint8_t> oGfxSampleTextures()
{
    oSGfxTextureRecord oChecker;
    oChecker.m_sName = "Checker";
    oChecker.m_uFilterAddressing = 0x11102;
    oChecker.m_vLevels.push_back(oGfxMakeImage32(4, 4, 16, [](std::int32_t x, std::int32_t y) {
        // Halving the coordinates makes 2 x 2 squares: (2, 0) gives 1, black; (3, 3) gives 1 + 1 =
        // 2, white.
        return ((x / 2 + y / 2) % 2 == 0) ? 0xFFFFFFFFu : 0xFF000000u;
    }));
    oSGfxTextureRecord oFont;
    oFont.m_sName = oGfxSampleFontTexture;
    oFont.m_uFilterAddressing = 0x11102;
    oFont.m_vLevels.push_back(oGfxSampleFontImage());
    return oGfxImageDictionary({oChecker, oFont});
}
