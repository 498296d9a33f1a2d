#pragma once

#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <cstdint>

// Additional pixel and vector routines of the library's interface that
// nothing in this system calls: converters between images and the packed
// pixel words of common 16- and 32-bit surface formats, small image analyses,
// strided transform variants, the flag-combining matrix product and the
// image file of a view's raster.

struct GfxImage;
struct GfxCamera;

enum class EGfxPixelWord
{
    Rgb565,   // red 11-15, green 5-10, blue 0-4
    Argb1555, // alpha 15, red 10-14, green 5-9, blue 0-4
    Argb4444, // alpha 12-15, red 8-11, green 4-7, blue 0-3
    Rgb888,   // 0xFF << 24 | red << 16 | green << 8 | blue
    Argb8888, // alpha << 24 | red << 16 | green << 8 | blue
};

// One word per pixel of a 4-, 8- (through the palette) or 32-bit image; rows
// of the output advance by a_iStride bytes. 0 for other depths or a word
// size that does not fit the format (16 for the first three, 32 for the rest).
int GfxImageToPixels16(EGfxPixelWord a_eFormat, std::int32_t a_iStride, std::uint16_t* a_pOut, const GfxImage* a_pImage);
int GfxImageToPixels32(EGfxPixelWord a_eFormat, std::int32_t a_iStride, std::uint32_t* a_pOut, const GfxImage* a_pImage);
// The same for mip level n: (width >> n) x (height >> n) words, each the
// average of a 2^n x 2^n block. a_pOut holds 16-bit words for the first three
// formats, 32-bit words for the others.
int GfxImageToPixelsReduced(EGfxPixelWord a_eFormat, std::int32_t a_iLevel, std::int32_t a_iStride, void* a_pOut,
                            const GfxImage* a_pImage);
// The reverse, into a 32-bit image; 0 for another image depth.
int GfxPixelsToImage(EGfxPixelWord a_eFormat, std::int32_t a_iStride, const void* a_pWords, GfxImage* a_pImage);
std::uint32_t GfxPackPixel(EGfxPixelWord a_eFormat, const std::uint8_t* a_pColour);
void GfxUnpackPixel(EGfxPixelWord a_eFormat, std::uint32_t a_uWord, std::uint8_t* a_pColour);

// The palette entry nearest to a colour in 30, 59, 11, 50 weighted squared
// differences of red, green, blue and alpha; the first wins ties.
std::int32_t GfxPaletteNearestColor(const std::uint8_t* a_pColour, const std::uint8_t* a_pPalette, std::int32_t a_iCount,
                                    std::uint32_t* a_puDistance);
// 1 opaque, 2 only fully transparent or opaque pixels, 3 graded alpha.
std::int32_t GfxImageAlphaKind(const GfxImage* a_pImage);
// The average of the 2^n x 2^n block at (a_iX, a_iY) of a 4-, 8- or 32-bit image.
std::uint8_t* GfxImageBlockAverage(std::uint8_t* a_pOut, std::int32_t a_iX, std::int32_t a_iY, const GfxImage* a_pImage,
                                   std::int32_t a_iLevel);

// Transform variants: output elements 12 or 16 bytes apart.
GfxVector3* GfxVector3TransformPointsStrided(void* a_pOut, std::int32_t a_iOutStride, const GfxVector3* a_pIn,
                                             std::int32_t a_iCount, const GfxMatrix* a_pMatrix);
GfxVector3* GfxVector3TransformVectorsStrided(void* a_pOut, std::int32_t a_iOutStride, const GfxVector3* a_pIn,
                                              std::int32_t a_iCount, const GfxMatrix* a_pMatrix);
// The matrix product whose flags are the AND of both operands' flags.
GfxMatrix* GfxMatrixMultiplyVariants(GfxMatrix* a_pOut, const GfxMatrix* a_pA, const GfxMatrix* a_pB);
// The offset of the frame registry's extension slot with that id, or -1.
std::int32_t GfxFrameGetExtensionOffset(std::uint32_t a_uId);
// Writes the camera's frame-buffer raster as the image file "<base>.<ext>"
// (GfxImageWrite) when a_bActive; true when the file was written.
bool GfxRasterSaveImage(const GfxCamera* a_pView, bool a_bActive, const char* a_pBaseName, const char* a_pExtension);
