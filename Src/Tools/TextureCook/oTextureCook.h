#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"

#include <cstdint>
#include <string>
#include <vector>

// The texture cooker of this project: source images (PNG, JPEG) become
// cooked textures, engine binary object files holding one oCTexture with its
// pixels and stored mip levels, RGBA8 or compressed to DXT1/DXT5. It also
// bakes bitmap fonts (a BMFont text file and its page) from TrueType fonts.
// The engine never cooks: these are tools run before the game.

// A decoded image: tightly packed RGBA8 rows, top row first.
struct oSCookImage
{
    std::uint32_t m_uWidth = 0;
    std::uint32_t m_uHeight = 0;
    std::vector<std::uint8_t> m_vPixels;

    oSImageView AsImage()
    {
        return oSImageView{reinterpret_cast<std::uint32_t*>(m_vPixels.data()), m_uWidth, m_uHeight};
    }
};

// The most pixels a source image may have (8192 x 8192: 256 MiB as RGBA8).
// A header claiming more is refused before any pixel memory is taken.
constexpr std::uint64_t oCookMaxPixels = std::uint64_t(8192) * 8192;

// Decoders of the source forms. Each refuses (false, with a message) a
// malformed or cut stream (a JPEG whose data ends early included, rather
// than filling the rest), an image with a side of 0 or above the texture
// maximum and one of more than oCookMaxPixels pixels; nothing is read past
// the bytes given.
bool oDecodePng(const std::uint8_t* a_pData, std::size_t a_uSize, oSCookImage& a_rOut, std::string& a_rsError);
bool oDecodeJpeg(const std::uint8_t* a_pData, std::size_t a_uSize, oSCookImage& a_rOut, std::string& a_rsError);
// Chooses the decoder by the stream's signature.
bool oDecodeImage(const std::uint8_t* a_pData, std::size_t a_uSize, oSCookImage& a_rOut, std::string& a_rsError);

// Encodes RGBA8 (for the font pages and the tests).
bool oEncodePng(const oSCookImage& a_rImage, std::vector<std::uint8_t>& a_rvOut);

struct oSCookOptions
{
    oETextureFormat m_eFormat = oETextureFormat::RGBA8; // RGBA8, DXT1 or DXT5
    bool m_bMipmaps = true;
    bool m_bSrgb = false;
    // The cooking settings, first file that defines a key winning. The image
    // processors that key "ImageProcessors" of section m_sSettingsSection
    // names run on the decoded image, in order, before it is cooked.
    oCTVector<oCString> m_vsSettingsFiles;
    oCString m_sSettingsSection = oCString("Texture");
};

// The mip chain below an image: each level the 2 x 2 average of the one
// above (odd last columns and rows joining the last one, in levels one
// pixel high or wide too), down to 1 x 1.
std::vector<oSCookImage> oMakeMipChain(const oSCookImage& a_rImage);
// Pixels of one level in the format (RGBA8 as they are, DXT through squish).
std::vector<std::uint8_t> oEncodeLevel(const oSCookImage& a_rImage, oETextureFormat a_eFormat);
// Fills the texture: size, format, sRGB, level 0 and the stored levels.
bool oCookTexture(const oSCookImage& a_rImage, const oSCookOptions& a_rOptions, oCTexture& a_rTexture);
// Source file to cooked file (".Texture.gen" by convention). A cooked path
// naming the source file itself (by any spelling, case or link) is refused
// before anything is read or written; so are settings naming an unknown
// image processor and a processed image outside the accepted sizes. The
// processors' flags are added to *a_puProcessFlags (may be null).
bool oCookImageFile(const std::string& a_sSource, const std::string& a_sCooked, const oSCookOptions& a_rOptions,
                    std::string& a_rsError, std::uint32_t* a_puProcessFlags = nullptr);
// The image processors of the options' settings on a decoded image (see
// oRunNamedImageProcessors); false with a message when refused.
bool oProcessCookImage(oSCookImage& a_rImage, const oSCookOptions& a_rOptions, std::uint32_t* a_puProcessFlags,
                       std::string& a_rsError);

// A bitmap font baked from a TrueType font: the BMFont text and the page.
struct oSBakedFont
{
    std::string m_sFnt;
    oSCookImage m_oPage;
};
// Renders the codes [a_uFirst, a_uLast] at a_uPixelSize into a square page
// of a_uPageSide pixels (white glyphs, coverage in alpha) and writes the
// BMFont lines naming a_sPageFile. False when the font cannot be read or the
// glyphs do not fit.
bool oBakeBmFont(const std::string& a_sTtfPath, std::uint32_t a_uPixelSize, std::uint32_t a_uPageSide,
                 std::uint32_t a_uFirst, std::uint32_t a_uLast, const std::string& a_sPageFile, oSBakedFont& a_rOut,
                 std::string& a_rsError);
