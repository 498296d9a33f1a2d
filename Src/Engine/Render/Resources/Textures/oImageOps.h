#pragma once

#include <cstdint>

// Small operations on images of 32-bit pixels in memory, shared by texture
// building (fills, blits, pixel copies) and the tools that prepare textures
// for cooking (gamma conversion, border extension).
//
// A pixel is 4 bytes red, green, blue, alpha: as a little-endian u32 that is
// red | green << 8 | blue << 16 | alpha << 24. Rows are contiguous; the row
// stride is given in pixels. None of the rectangle operations checks bounds:
// callers keep rectangles inside both images.

struct oSImageView
{
    std::uint32_t* m_pPixels = nullptr;
    std::uint32_t m_uWidth = 0;
    std::uint32_t m_uHeight = 0;
};

struct oSImagePos
{
    std::uint32_t m_uX = 0;
    std::uint32_t m_uY = 0;
};

struct oSImageSize
{
    std::uint32_t m_uWidth = 0;
    std::uint32_t m_uHeight = 0;
};

enum class oEImageChannel : std::uint32_t
{
    Red = 0,
    Green = 1,
    Blue = 2,
    Alpha = 3,
};

// The two 256-entry gamma tables: linear to gamma floor(255 (i/255)^(1/2.2)),
// gamma to linear floor(255 (i/255)^2.2).
const std::uint8_t* oGetLinearToGammaTable();
const std::uint8_t* oGetGammaToLinearTable();

// Red, green and blue of every pixel through the table; alpha stays.
void oImageLinearToGamma(const oSImageView& a_rImage);
void oImageGammaToLinear(const oSImageView& a_rImage);

void oImageFillChannel(std::uint32_t* a_pPixels, std::uint32_t a_uCount, oEImageChannel a_eChannel, std::uint8_t a_u8Value);
// Red, green and blue from a_pu8Rgb[0..2]; alpha stays.
void oImageFillRgb(std::uint32_t* a_pPixels, std::uint32_t a_uCount, const std::uint8_t* a_pu8Rgb);
void oImageFillPixels(std::uint32_t* a_pPixels, std::uint32_t a_uCount, std::uint32_t a_uPixel);
void oImageFillRectChannel(std::uint32_t* a_pPixels, std::uint32_t a_uStride, oSImagePos a_oPos, oSImageSize a_oSize,
                           oEImageChannel a_eChannel, std::uint8_t a_u8Value);
void oImageFillRect(std::uint32_t* a_pPixels, std::uint32_t a_uStride, oSImagePos a_oPos, oSImageSize a_oSize,
                    std::uint32_t a_uPixel);
// Copies the rectangle at a_oSourcePos of the source to a_oDestPos of the
// destination, row by row.
void oImageCopyRect(std::uint32_t* a_pDest, std::uint32_t a_uDestStride, const std::uint32_t* a_pSource,
                    std::uint32_t a_uSourceStride, oSImagePos a_oSourcePos, oSImageSize a_oSize, oSImagePos a_oDestPos);
// Copies a tightly packed block (a_oSize) into the destination at a_oDestPos.
void oImageBlitRows(const std::uint32_t* a_pSource, std::uint32_t* a_pDest, std::uint32_t a_uDestStride,
                    oSImageSize a_oSize, oSImagePos a_oDestPos);

// The bilinear blend of four pixels (top-left, top-right, bottom-left,
// bottom-right) per channel: top = (1 - fx) tl + fx tr, bottom likewise,
// (1 - fy) top + fy bottom, truncated to a byte.
std::uint32_t oBlendPixelsBilinear(std::uint32_t a_uTopLeft, std::uint32_t a_uTopRight, std::uint32_t a_uBottomLeft,
                                   std::uint32_t a_uBottomRight, float a_fX, float a_fY);
// The bilinear sample of a 4-byte image (at least 1 x 1) at (u, v) in pixels.
// Coordinates outside the image clamp to its edge cells; a side of one pixel
// blends that pixel with itself.
std::uint32_t oSampleImageBilinear(const oSImageView& a_rImage, float a_fU, float a_fV);
// Resamples the source into the destination (both at least 1 x 1): an equal
// size copies, an
// exactly halved size averages 2 x 2 blocks (an odd last source column or row
// joins the last destination column or row), anything else takes one
// bilinear sample per destination pixel.
void oResampleImage(const oSImageView& a_rSource, const oSImageView& a_rDest);

// For tests: true makes oResampleImage take 16 bytes a step even where the
// processor has 32-byte vector instructions (the exact halves' averages, and
// the bilinear samples' byte / 255 as a float division), so that both forms
// can be checked on one machine.
void oImageForceSixteenByteSteps(bool a_bForce);

// Gamma probes of image files. Each opens the file, reads fixed blocks and
// closes it before returning; a_pbIsGamma22 (may be null) is written only
// when the file declares its gamma, true for 2.2.
// BMP: false when the file cannot be read or does not start with "BM"; true
// otherwise. Only the two header versions with gamma values (108 and 124
// bytes) are read, each whole; the flag is set when the three gamma values
// are equal.
bool oReadBmpGamma(const char* a_pPath, bool* a_pbIsGamma22);
// PNG: false on a bad signature or a failed read; a "gAMA" chunk sets the
// flag to (value == 45455), an "sRGB" chunk sets it; true otherwise.
bool oReadPngGamma(const char* a_pPath, bool* a_pbIsGamma22);
// TGA: false for a file shorter than 44 bytes, without the TGA 2.0 footer or
// with an extension area that cannot be read whole (495 bytes and the one
// after them); the gamma ratio of the extension area sets the flag.
bool oReadTgaGamma(const char* a_pPath, bool* a_pbIsGamma22);
// The gamma of a TGA 2.0 extension area (at least 482 bytes): numerator over
// denominator (u16 each at offset 478) in double precision; 1 when the
// denominator is 0.
float oTgaExtensionGamma(const std::uint8_t* a_pu8Area);

// What the image-file probe fills.
struct oSImageGammaRecord
{
    bool m_bGamma22 = false;
};
// Chooses the probe by the name's last four characters (".bmp", ".png",
// ".tga", any case) and passes the record's flag; always false.
bool oProbeImageFileGamma(const char* a_pPath, oSImageGammaRecord* a_pRecord);
