#pragma once

#include "Tools/LegacyRecords/oCGfxChunkBuilder.h"

#include <cstdint>
#include <string>
#include <vector>

// The graphics library's image and texture chunks written byte by byte, for
// tests, fuzz seeds and the sample resource root: image chunks (0x18) with
// any stride, texture chunks (0x06) and image-form texture dictionaries
// (0x23) in both layouts.

// One mip level: pixel rows (stride bytes each) and, for depths 4 and 8, the
// palette (4 << depth bytes).
struct oSGfxImageRecord
{
    std::int32_t m_iWidth = 0;
    std::int32_t m_iHeight = 0;
    std::int32_t m_iDepth = 32;
    std::int32_t m_iStride = 0;
    std::vector<std::uint8_t> m_vRows;
    std::vector<std::uint8_t> m_vPalette;
};

struct oSGfxTextureRecord
{
    std::string m_sName;
    std::string m_sMaskName;
    std::uint32_t m_uFilterAddressing = 0x11101; // mip levels not generated automatically
    std::vector<oSGfxImageRecord> m_vLevels;
};

// An image chunk (0x18) with its struct chunk, rows and palette.
void oGfxWriteImageChunk(oCGfxChunkBuilder& a_rOut, const oSGfxImageRecord& a_rImage);
// A texture chunk (0x06): struct {word}, name, mask name, empty extension.
void oGfxWriteTextureChunk(oCGfxChunkBuilder& a_rOut, std::uint32_t a_uWord, const std::string& a_sName,
                           const std::string& a_sMaskName);
// An image-form dictionary (0x23), device id 1: per texture the level count,
// the level images and the texture chunk.
std::vector<std::uint8_t> oGfxImageDictionary(const std::vector<oSGfxTextureRecord>& a_vTextures);
// The older layout (device id 0): per texture 32-byte name and mask name
// fields (copied as given, so a name of 32 characters has no terminator),
// the level count, an unused word and the level images.
std::vector<std::uint8_t> oGfxOldImageDictionary(const std::vector<oSGfxTextureRecord>& a_vTextures);

// A 32-bit level of a_iWidth x a_iHeight with rows of a_iStride bytes whose
// pixels are a_fnPixel(x, y) (RGBA as 0xAABBGGRR); padding bytes are 0xEE.
template <typename Fn>
oSGfxImageRecord oGfxMakeImage32(std::int32_t a_iWidth, std::int32_t a_iHeight, std::int32_t a_iStride, Fn a_fnPixel)
{
    oSGfxImageRecord oImage{a_iWidth, a_iHeight, 32, a_iStride, {}, {}};
    oImage.m_vRows.assign(std::size_t(a_iStride) * std::size_t(a_iHeight), 0xEE);
    for (std::int32_t y = 0; y < a_iHeight; ++y)
        for (std::int32_t x = 0; x < a_iWidth; ++x)
        {
            const std::uint32_t uPixel = a_fnPixel(x, y);
            for (int c = 0; c < 4; ++c)
                oImage.m_vRows[std::size_t(y) * std::size_t(a_iStride) + 4 * std::size_t(x) + c] =
                    std::uint8_t(uPixel >> (8 * c));
        }
    return oImage;
}

// The sample dictionary "LegacyGfx\Sample.textures": the 4 x 4 texture
// "Checker" of opaque black and white 2 x 2 squares (white at the top left)
// and the sample font's texture "SampleFont" (oGfxSampleFontImage), one
// level each, filter 2 (no mip levels).
inline constexpr char oGfxSampleTexturesPath[] = "LegacyGfx\\Sample.textures";
std::vector<std::uint8_t> oGfxSampleTextures();
