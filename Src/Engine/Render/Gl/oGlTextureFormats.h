#pragma once

#include "Engine/Render/Resources/Textures/oCTexture.h"

#include <cstdint>

// How the OpenGL module sends each texture format to the driver. These are
// plain tables and size rules with no GL call, so they hold without a
// context; oIGlRenderModule's texture slots read them.

// What the level-0 upload of a format does.
enum class oEGlTextureUpload : std::uint8_t
{
    None,       // a GL name without storage (the format has no upload path)
    Pixels,     // glTexImage2D from the locked data (null pixels: storage only)
    Compressed, // glCompressedTexImage2D from the locked data, whole blocks
    Storage,    // glTexImage2D without pixels (render-target formats)
    DepthProbe, // storage of the first depth format the driver accepts
};

struct oSGlTextureFormat
{
    std::uint32_t m_uInternal;     // internal format; 0 for none
    std::uint32_t m_uSrgbInternal; // with the texture's sRGB flag; 0: the linear one
    std::uint32_t m_uFormat;       // pixel format and type of Pixels and Storage uploads
    std::uint32_t m_uType;
    oEGlTextureUpload m_eUpload;
};

// The format's row; indices outside the table give the row of a format
// without upload (None, internal format 0).
const oSGlTextureFormat& oGetGlTextureFormat(oETextureFormat a_eFormat);
// The internal format used for the texture's format and sRGB flag.
std::uint32_t oGlTextureInternalFormat(oETextureFormat a_eFormat, bool a_bSrgb);

// The depth storages tried, in order, for the "Depth" format: internal
// format and pixel type (the pixel format is GL_DEPTH_COMPONENT).
struct oSGlDepthStorage
{
    std::uint32_t m_uInternal;
    std::uint32_t m_uType;
};
constexpr std::uint32_t koGlDepthStorageCount = 4;
const oSGlDepthStorage& oGetGlDepthStorage(std::uint32_t a_uIndex);

// Whether a w x h image fits the driver's largest side. Compared before any
// size arithmetic, so sides up to 0xFFFFFFFF are safe; a limit of 0 or less
// (a module not started) admits nothing.
bool oFitsGlUploadLimit(std::uint32_t a_uWidth, std::uint32_t a_uHeight, std::int32_t a_iLimit);

// Bytes of the level-0 upload of a w x h image of that format, 64-bit:
// tightly packed rows (the module uploads with an unpack alignment of 1),
// whole 4 x 4 blocks for DXT (a 10 x 6 DXT1 image is 48 bytes). 0 for a
// format whose level 0 carries no pixels.
std::uint64_t oGlLevelUploadBytes(oETextureFormat a_eFormat, std::uint32_t a_uWidth, std::uint32_t a_uHeight);

// GL wrap mode of a texture wrap mode (repeat, clamp to edge, clamp to border
// for both border modes) and the border colour of mode 2 (white) and mode 3
// (transparent black).
std::uint32_t oGlWrapMode(oETextureWrap a_eWrap);
// GL filters of the texture's filter codes (1 trilinear, 2 linear, 3 nearest;
// 0 leaves the filter and gives 0). Magnification has no mip levels, so
// code 1 magnifies linearly.
std::uint32_t oGlMinFilter(oETextureFilter a_eFilter);
std::uint32_t oGlMagFilter(oETextureFilter a_eFilter);

// The grey level that shows a depth-buffer value d (0 near, 1 far): the eye
// distance for near plane 0.1 and far plane 5000, 100 units to full white,
// as 1000 / (5000.1 - (2d - 1) x 4999.9) / 100 x 255 truncated; the low byte
// of that integer (far depths wrap). Depths that are not numbers give 0.
std::uint8_t oGlDepthGrey(float a_fDepth);

// Reverses the order of the rows of a w x h image of 4-byte pixels in place.
void oFlipRows32(std::uint8_t* a_pPixels, std::uint32_t a_uWidth, std::uint32_t a_uHeight);
