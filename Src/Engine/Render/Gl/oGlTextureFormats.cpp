#include "Engine/Render/Gl/oGlTextureFormats.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

namespace oGlTextureFormatTables
{
using U = oEGlTextureUpload;
constexpr oSGlTextureFormat koNone = {0, 0, 0, 0, U::None};
// PVRTC, ETC1 and the 32-bit float depth of NVIDIA are not in every glext.h.
constexpr std::uint32_t kuEtc1 = 0x8D64;
constexpr std::uint32_t kuPvrtcRgb4 = 0x8C00, kuPvrtcRgb2 = 0x8C01, kuPvrtcRgba4 = 0x8C02, kuPvrtcRgba2 = 0x8C03;
constexpr std::uint32_t kuDepth32fNv = 0x8DAB;
constexpr std::uint32_t kuAstcFirst = 0x93B0, kuAstcSrgbFirst = 0x93D0;

constexpr oSGlTextureFormat MakeAstc(std::uint32_t a_uIndex)
{
    return {kuAstcFirst + a_uIndex, kuAstcSrgbFirst + a_uIndex, 0, 0, U::None};
}

// By format value (oETextureFormat); formats 9 to 30 only name the internal
// format of their stored levels.
constexpr oSGlTextureFormat kaFormats[] = {
    {GL_RGBA8, GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE, U::Pixels},                                        // 0
    {GL_RED, 0, GL_RED, GL_UNSIGNED_BYTE, U::Pixels},                                                         // 1
    {GL_DEPTH_COMPONENT32, 0, GL_DEPTH_COMPONENT, GL_FLOAT, U::Pixels},                                       // 2
    {0, 0, GL_DEPTH_COMPONENT, 0, U::DepthProbe},                                                             // 3
    {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT, 0, 0, U::Compressed},         // 4
    {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT, 0, 0, U::Compressed},         // 5
    koNone,                                                                                                   // 6 GNF
    {GL_RGBA16, 0, GL_RGBA, GL_UNSIGNED_BYTE, U::Storage},                                                    // 7
    {GL_RGBA16F, 0, GL_RGBA, GL_FLOAT, U::Storage},                                                           // 8
    {GL_RGB16F, 0, 0, 0, U::None},                                                                            // 9
    {kuEtc1, 0, 0, 0, U::None},                                                                               // 10
    {kuPvrtcRgba2, 0, 0, 0, U::None},                                                                         // 11
    {kuPvrtcRgb2, 0, 0, 0, U::None},                                                                          // 12
    {kuPvrtcRgba4, 0, 0, 0, U::None},                                                                         // 13
    {kuPvrtcRgb4, 0, 0, 0, U::None},                                                                          // 14
    koNone,                                                                                                   // 15
    koNone,                                                                                                   // 16
    MakeAstc(0), MakeAstc(1), MakeAstc(2), MakeAstc(3), MakeAstc(4), MakeAstc(5), MakeAstc(6),                // 17-23
    MakeAstc(7), MakeAstc(8), MakeAstc(9), MakeAstc(10), MakeAstc(11), MakeAstc(12), MakeAstc(13),            // 24-30
    {GL_RGBA12, 0, GL_RGBA, GL_UNSIGNED_BYTE, U::Storage},                                                    // 31
    {GL_DEPTH_COMPONENT16, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, U::Pixels},                              // 32
    koNone,                                                                                                   // 33
    koNone,                                                                                                   // 34
};
static_assert(sizeof(kaFormats) / sizeof(kaFormats[0]) == std::size_t(oETextureFormat::Count));
static_assert(kaFormats[std::size_t(oETextureFormat::ASTC_UNORM_12x12)].m_uInternal == 0x93BD);

constexpr oSGlDepthStorage kaDepthStorages[koGlDepthStorageCount] = {
    {GL_DEPTH_COMPONENT32, GL_UNSIGNED_INT},
    {GL_DEPTH_COMPONENT32F, GL_FLOAT},
    {kuDepth32fNv, GL_FLOAT},
    {GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT},
};
} // namespace oGlTextureFormatTables

const oSGlTextureFormat& oGetGlTextureFormat(oETextureFormat a_eFormat)
{
    using namespace oGlTextureFormatTables;
    const std::uint32_t uIndex = static_cast<std::uint32_t>(a_eFormat);
    return uIndex < std::uint32_t(oETextureFormat::Count) ? kaFormats[uIndex] : koNone;
}

std::uint32_t oGlTextureInternalFormat(oETextureFormat a_eFormat, bool a_bSrgb)
{
    const oSGlTextureFormat& rFormat = oGetGlTextureFormat(a_eFormat);
    return a_bSrgb && rFormat.m_uSrgbInternal != 0 ? rFormat.m_uSrgbInternal : rFormat.m_uInternal;
}

const oSGlDepthStorage& oGetGlDepthStorage(std::uint32_t a_uIndex)
{
    using namespace oGlTextureFormatTables;
    return kaDepthStorages[a_uIndex < koGlDepthStorageCount ? a_uIndex : koGlDepthStorageCount - 1];
}

bool oFitsGlUploadLimit(std::uint32_t a_uWidth, std::uint32_t a_uHeight, std::int32_t a_iLimit)
{
    return a_iLimit > 0 && a_uWidth <= std::uint32_t(a_iLimit) && a_uHeight <= std::uint32_t(a_iLimit);
}

std::uint64_t oGlLevelUploadBytes(oETextureFormat a_eFormat, std::uint32_t a_uWidth, std::uint32_t a_uHeight)
{
    const oEGlTextureUpload eUpload = oGetGlTextureFormat(a_eFormat).m_eUpload;
    if (eUpload != oEGlTextureUpload::Pixels && eUpload != oEGlTextureUpload::Compressed)
        return 0;
    return oTextureImageByteSize(a_eFormat, a_uWidth, a_uHeight);
}

std::uint32_t oGlWrapMode(oETextureWrap a_eWrap)
{
    switch (a_eWrap)
    {
    case oETextureWrap::ClampToEdge: return GL_CLAMP_TO_EDGE;
    case oETextureWrap::ClampToWhite:
    case oETextureWrap::ClampToBlack: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
    }
}

std::uint32_t oGlMinFilter(oETextureFilter a_eFilter)
{
    switch (a_eFilter)
    {
    case oETextureFilter::Trilinear: return GL_LINEAR_MIPMAP_LINEAR;
    case oETextureFilter::Bilinear: return GL_LINEAR;
    case oETextureFilter::Nearest: return GL_NEAREST;
    default: return 0;
    }
}

std::uint32_t oGlMagFilter(oETextureFilter a_eFilter)
{
    return a_eFilter == oETextureFilter::Trilinear ? GL_LINEAR : oGlMinFilter(a_eFilter);
}

std::uint8_t oGlDepthGrey(float a_fDepth)
{
    const double dValue = 1000.0 / (5000.1 - (2.0 * double(a_fDepth) - 1.0) * 4999.9) / 100.0 * 255.0;
    // Truncation toward zero of a value the int64 range holds; a depth of
    // exactly (5000.1 / 4999.9 + 1) / 2 divides by zero.
    if (!std::isfinite(dValue) || dValue >= 9.2e18 || dValue <= -9.2e18)
        return 0;
    return static_cast<std::uint8_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(dValue)) & 0xFF);
}

void oFlipRows32(std::uint8_t* a_pPixels, std::uint32_t a_uWidth, std::uint32_t a_uHeight)
{
    const std::size_t uRow = std::size_t(a_uWidth) * 4;
    for (std::uint32_t uTop = 0, uBottom = a_uHeight; uTop + 1 < uBottom; ++uTop)
    {
        --uBottom;
        std::uint8_t* pTop = a_pPixels + uRow * uTop;
        std::swap_ranges(pTop, pTop + uRow, a_pPixels + uRow * uBottom);
    }
}
