#include "Engine/Render/Resources/Textures/oImageOps.h"

#include "Common/Files/oOpenFileHandle.h"
#include "Kernel/Threads/oSInitHook.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
struct oSImageGammaTables
{
    std::uint8_t m_au8LinearToGamma[256];
    std::uint8_t m_au8GammaToLinear[256];

    oSImageGammaTables()
    {
        for (int i = 0; i < 256; ++i)
        {
            const double d = i / 255.0;
            m_au8LinearToGamma[i] = static_cast<std::uint8_t>(std::floor(255.0 * std::pow(d, 1.0 / 2.2)));
            m_au8GammaToLinear[i] = static_cast<std::uint8_t>(std::floor(255.0 * std::pow(d, 2.2)));
        }
        // The ends are exact whatever the rounding of pow.
        m_au8LinearToGamma[255] = m_au8GammaToLinear[255] = 255;
    }
};

const oSImageGammaTables& oImageOpsTables()
{
    static const oSImageGammaTables s_oTables;
    return s_oTables;
}

void oImageOpsApplyTable(const oSImageView& a_rImage, const std::uint8_t* a_pu8Table)
{
    const std::uint64_t uCount = std::uint64_t(a_rImage.m_uWidth) * a_rImage.m_uHeight;
    for (std::uint64_t i = 0; i < uCount; ++i)
    {
        const std::uint32_t p = a_rImage.m_pPixels[i];
        a_rImage.m_pPixels[i] = std::uint32_t(a_pu8Table[p & 0xFF]) | std::uint32_t(a_pu8Table[(p >> 8) & 0xFF]) << 8 |
                                std::uint32_t(a_pu8Table[(p >> 16) & 0xFF]) << 16 | (p & 0xFF000000u);
    }
}

std::uint32_t oImageOpsChannelMask(oEImageChannel a_eChannel)
{
    return 0xFFu << (8 * static_cast<std::uint32_t>(a_eChannel));
}

// The image operations keep no state; their hook exists for the start-up order only.
void oImageOpsHook(bool) {}
oSInitHook s_oImageOpsHook(&oImageOpsHook, 1000);

// An open read-only binary file, closed with the object.
struct oSImageProbeFile
{
    FILE* m_pFile = nullptr;
    explicit oSImageProbeFile(const char* a_pPath)
    {
        oOpenFileHandle(&m_pFile, a_pPath, oSFileOpenMode(oEFileCreation::Existing, oEFileAccess::Read, true));
    }
    ~oSImageProbeFile()
    {
        if (m_pFile)
            std::fclose(m_pFile);
    }
    oSImageProbeFile(const oSImageProbeFile&) = delete;
    oSImageProbeFile& operator=(const oSImageProbeFile&) = delete;

    // True only when the whole block was read.
    bool Read(void* a_pOut, std::size_t a_uSize) { return std::fread(a_pOut, 1, a_uSize, m_pFile) == a_uSize; }
    bool SeekTo(std::uint64_t a_uOffset)
    {
        return a_uOffset <= 0x7FFFFFFFu && std::fseek(m_pFile, static_cast<long>(a_uOffset), SEEK_SET) == 0;
    }
    std::uint64_t Size()
    {
        if (std::fseek(m_pFile, 0, SEEK_END) != 0)
            return 0;
        const long iSize = std::ftell(m_pFile);
        std::fseek(m_pFile, 0, SEEK_SET);
        return iSize < 0 ? 0 : static_cast<std::uint64_t>(iSize);
    }
};

std::uint32_t oImageOpsLe32(const std::uint8_t* a_p)
{
    return a_p[0] | a_p[1] << 8 | a_p[2] << 16 | std::uint32_t(a_p[3]) << 24;
}
std::uint32_t oImageOpsBe32(const std::uint8_t* a_p)
{
    return std::uint32_t(a_p[0]) << 24 | a_p[1] << 16 | a_p[2] << 8 | a_p[3];
}
} // namespace

const std::uint8_t* oGetLinearToGammaTable()
{
    return oImageOpsTables().m_au8LinearToGamma;
}

const std::uint8_t* oGetGammaToLinearTable()
{
    return oImageOpsTables().m_au8GammaToLinear;
}

void oImageLinearToGamma(const oSImageView& a_rImage)
{
    oImageOpsApplyTable(a_rImage, oGetLinearToGammaTable());
}

void oImageGammaToLinear(const oSImageView& a_rImage)
{
    oImageOpsApplyTable(a_rImage, oGetGammaToLinearTable());
}

void oImageFillChannel(std::uint32_t* a_pPixels, std::uint32_t a_uCount, oEImageChannel a_eChannel, std::uint8_t a_u8Value)
{
    const std::uint32_t uMask = oImageOpsChannelMask(a_eChannel);
    const std::uint32_t uValue = std::uint32_t(a_u8Value) << (8 * static_cast<std::uint32_t>(a_eChannel));
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        a_pPixels[i] = (a_pPixels[i] & ~uMask) | uValue;
}

void oImageFillRgb(std::uint32_t* a_pPixels, std::uint32_t a_uCount, const std::uint8_t* a_pu8Rgb)
{
    const std::uint32_t uRgb = a_pu8Rgb[0] | a_pu8Rgb[1] << 8 | a_pu8Rgb[2] << 16;
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        a_pPixels[i] = (a_pPixels[i] & 0xFF000000u) | uRgb;
}

void oImageFillPixels(std::uint32_t* a_pPixels, std::uint32_t a_uCount, std::uint32_t a_uPixel)
{
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        a_pPixels[i] = a_uPixel;
}

void oImageFillRectChannel(std::uint32_t* a_pPixels, std::uint32_t a_uStride, oSImagePos a_oPos, oSImageSize a_oSize,
                           oEImageChannel a_eChannel, std::uint8_t a_u8Value)
{
    for (std::uint32_t y = 0; y < a_oSize.m_uHeight; ++y)
        oImageFillChannel(a_pPixels + std::size_t(a_oPos.m_uY + y) * a_uStride + a_oPos.m_uX, a_oSize.m_uWidth, a_eChannel,
                          a_u8Value);
}

void oImageFillRect(std::uint32_t* a_pPixels, std::uint32_t a_uStride, oSImagePos a_oPos, oSImageSize a_oSize,
                    std::uint32_t a_uPixel)
{
    for (std::uint32_t y = 0; y < a_oSize.m_uHeight; ++y)
        oImageFillPixels(a_pPixels + std::size_t(a_oPos.m_uY + y) * a_uStride + a_oPos.m_uX, a_oSize.m_uWidth, a_uPixel);
}

void oImageCopyRect(std::uint32_t* a_pDest, std::uint32_t a_uDestStride, const std::uint32_t* a_pSource,
                    std::uint32_t a_uSourceStride, oSImagePos a_oSourcePos, oSImageSize a_oSize, oSImagePos a_oDestPos)
{
    for (std::uint32_t y = 0; y < a_oSize.m_uHeight; ++y)
        std::memmove(a_pDest + std::size_t(a_oDestPos.m_uY + y) * a_uDestStride + a_oDestPos.m_uX,
                     a_pSource + std::size_t(a_oSourcePos.m_uY + y) * a_uSourceStride + a_oSourcePos.m_uX,
                     std::size_t(a_oSize.m_uWidth) * 4);
}

void oImageBlitRows(const std::uint32_t* a_pSource, std::uint32_t* a_pDest, std::uint32_t a_uDestStride,
                    oSImageSize a_oSize, oSImagePos a_oDestPos)
{
    oImageCopyRect(a_pDest, a_uDestStride, a_pSource, a_oSize.m_uWidth, oSImagePos{}, a_oSize, a_oDestPos);
}

std::uint32_t oBlendPixelsBilinear(std::uint32_t a_uTopLeft, std::uint32_t a_uTopRight, std::uint32_t a_uBottomLeft,
                                   std::uint32_t a_uBottomRight, float a_fX, float a_fY)
{
    std::uint32_t uResult = 0;
    for (std::uint32_t c = 0; c < 32; c += 8)
    {
        const float f00 = ((a_uTopLeft >> c) & 0xFF) / 255.0f, f10 = ((a_uTopRight >> c) & 0xFF) / 255.0f;
        const float f01 = ((a_uBottomLeft >> c) & 0xFF) / 255.0f, f11 = ((a_uBottomRight >> c) & 0xFF) / 255.0f;
        const float fBlend = (f11 * a_fX + f01 * (1.0f - a_fX)) * a_fY + (f00 * (1.0f - a_fX) + f10 * a_fX) * (1.0f - a_fY);
        float fByte = fBlend * 255.0f;
        fByte = fByte < 0.0f ? 0.0f : (fByte > 255.0f ? 255.0f : fByte);
        uResult |= (static_cast<std::uint32_t>(fByte) & 0xFF) << c;
    }
    return uResult;
}

std::uint32_t oSampleImageBilinear(const oSImageView& a_rImage, float a_fU, float a_fV)
{
    // A side of one pixel has no second cell: its only pixel pairs with itself.
    auto fnAxis = [](float a_fCoord, std::uint32_t a_uSize, std::uint32_t& a_ruCell, float& a_rfFraction) {
        if (a_uSize < 2 || !(a_fCoord >= 0.0f))
        {
            a_ruCell = 0;
            a_rfFraction = 0.0f;
        }
        else if (a_fCoord >= static_cast<float>(a_uSize - 1))
        {
            a_ruCell = a_uSize - 2;
            a_rfFraction = 1.0f;
        }
        else
        {
            a_ruCell = static_cast<std::uint32_t>(a_fCoord);
            a_rfFraction = a_fCoord - static_cast<float>(a_ruCell);
        }
    };
    std::uint32_t uCellU = 0, uCellV = 0;
    float fU = 0.0f, fV = 0.0f;
    fnAxis(a_fU, a_rImage.m_uWidth, uCellU, fU);
    fnAxis(a_fV, a_rImage.m_uHeight, uCellV, fV);
    const std::uint32_t* pRow0 = a_rImage.m_pPixels + std::size_t(uCellV) * a_rImage.m_uWidth + uCellU;
    const std::uint32_t* pRow1 = a_rImage.m_uHeight > 1 ? pRow0 + a_rImage.m_uWidth : pRow0;
    const std::size_t uNext = a_rImage.m_uWidth > 1 ? 1 : 0;
    return oBlendPixelsBilinear(pRow0[0], pRow0[uNext], pRow1[0], pRow1[uNext], fU, fV);
}

void oResampleImage(const oSImageView& a_rSource, const oSImageView& a_rDest)
{
    const std::uint32_t uSw = a_rSource.m_uWidth, uSh = a_rSource.m_uHeight;
    const std::uint32_t uDw = a_rDest.m_uWidth, uDh = a_rDest.m_uHeight;
    if (uSw == uDw && uSh == uDh)
    {
        std::memmove(a_rDest.m_pPixels, a_rSource.m_pPixels, std::size_t(uSw) * uSh * 4);
        return;
    }
    if (uDw == uSw / 2 && uDh == uSh / 2 && uDw > 0 && uDh > 0)
    {
        for (std::uint32_t y = 0; y < uDh; ++y)
        {
            const std::uint32_t uRows = (y == uDh - 1 && (uSh & 1)) ? 3 : 2;
            for (std::uint32_t x = 0; x < uDw; ++x)
            {
                const std::uint32_t uCols = (x == uDw - 1 && (uSw & 1)) ? 3 : 2;
                std::uint32_t auSum[4] = {};
                for (std::uint32_t j = 0; j < uRows; ++j)
                    for (std::uint32_t i = 0; i < uCols; ++i)
                    {
                        const std::uint32_t p = a_rSource.m_pPixels[std::size_t(2 * y + j) * uSw + 2 * x + i];
                        for (std::uint32_t c = 0; c < 4; ++c)
                            auSum[c] += (p >> (8 * c)) & 0xFF;
                    }
                std::uint32_t uPixel = 0;
                for (std::uint32_t c = 0; c < 4; ++c)
                    uPixel |= (auSum[c] / (uRows * uCols)) << (8 * c);
                a_rDest.m_pPixels[std::size_t(y) * uDw + x] = uPixel;
            }
        }
        return;
    }
    const float fScaleU = static_cast<float>(uSw) / static_cast<float>(uDw);
    const float fScaleV = static_cast<float>(uSh) / static_cast<float>(uDh);
    for (std::uint32_t y = 0; y < uDh; ++y)
        for (std::uint32_t x = 0; x < uDw; ++x)
            a_rDest.m_pPixels[std::size_t(y) * uDw + x] =
                oSampleImageBilinear(a_rSource, static_cast<float>(x) * fScaleU, static_cast<float>(y) * fScaleV);
}

bool oReadBmpGamma(const char* a_pPath, bool* a_pbIsGamma22)
{
    oSImageProbeFile oFile(a_pPath);
    if (!oFile.m_pFile)
        return false;
    std::uint8_t au8Header[14];
    if (!oFile.Read(au8Header, sizeof(au8Header)) || au8Header[0] != 'B' || au8Header[1] != 'M')
        return false;
    std::uint8_t au8Size[4];
    if (!oFile.Read(au8Size, 4))
        return false;
    const std::uint32_t uHeaderSize = oImageOpsLe32(au8Size);
    if (uHeaderSize != 108 && uHeaderSize != 124)
        return true;
    // The rest of the information header (104 or 120 bytes); the gamma
    // values lie in the part both versions share.
    std::uint8_t au8Info[120];
    if (!oFile.Read(au8Info, uHeaderSize - 4))
        return false;
    // Gamma values at file offsets 110, 114 and 118, 16.16 fixed point. The
    // comparison allows the format's own resolution: 2.2 has no exact 16.16
    // form, so an exact float comparison would never hold.
    float afGamma[3];
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        const std::uint32_t uFixed = oImageOpsLe32(au8Info + 92 + 4 * i);
        afGamma[i] = static_cast<float>(uFixed >> 16) + static_cast<float>(uFixed & 0xFFFF) / 65536.0f;
    }
    if (afGamma[0] == afGamma[1] && afGamma[1] == afGamma[2] && a_pbIsGamma22)
        *a_pbIsGamma22 = std::fabs(afGamma[0] - 2.2f) <= 1.0f / 65536.0f;
    return true;
}

bool oReadPngGamma(const char* a_pPath, bool* a_pbIsGamma22)
{
    oSImageProbeFile oFile(a_pPath);
    if (!oFile.m_pFile)
        return false;
    static const std::uint8_t s_au8Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const std::uint64_t uSize = oFile.Size();
    std::uint8_t au8Signature[8];
    if (!oFile.Read(au8Signature, 8) || std::memcmp(au8Signature, s_au8Signature, 8) != 0)
        return false;
    // Every step moves at least 12 bytes on, so the walk ends with the file.
    for (std::uint64_t uOffset = 8; uOffset < uSize;)
    {
        std::uint8_t au8Chunk[8];
        if (!oFile.SeekTo(uOffset) || !oFile.Read(au8Chunk, 8))
            return false;
        const std::uint32_t uLength = oImageOpsBe32(au8Chunk);
        if (std::memcmp(au8Chunk + 4, "gAMA", 4) == 0)
        {
            std::uint8_t au8Value[4];
            if (!oFile.Read(au8Value, 4))
                return false;
            if (a_pbIsGamma22)
                *a_pbIsGamma22 = oImageOpsBe32(au8Value) == 45455;
            return true;
        }
        if (std::memcmp(au8Chunk + 4, "sRGB", 4) == 0)
        {
            if (a_pbIsGamma22)
                *a_pbIsGamma22 = true;
            return true;
        }
        uOffset += std::uint64_t(uLength) + 12;
    }
    return true;
}

bool oReadTgaGamma(const char* a_pPath, bool* a_pbIsGamma22)
{
    oSImageProbeFile oFile(a_pPath);
    if (!oFile.m_pFile)
        return false;
    const std::uint64_t uSize = oFile.Size();
    if (uSize < 44)
        return false;
    std::uint8_t au8Footer[26];
    if (!oFile.SeekTo(uSize - 26) || !oFile.Read(au8Footer, 26))
        return false;
    if (std::memcmp(au8Footer + 8, "TRUEVISION-XFILE.", 18) != 0)
        return false;
    const std::uint32_t uExtension = oImageOpsLe32(au8Footer);
    if (uExtension == 0)
        return true;
    std::uint8_t au8Area[496];
    if (!oFile.SeekTo(uExtension) || !oFile.Read(au8Area, sizeof(au8Area)))
        return false;
    if (a_pbIsGamma22)
        *a_pbIsGamma22 = oTgaExtensionGamma(au8Area) == 2.2f;
    return true;
}

float oTgaExtensionGamma(const std::uint8_t* a_pu8Area)
{
    const std::uint32_t uNumerator = a_pu8Area[478] | a_pu8Area[479] << 8;
    const std::uint32_t uDenominator = a_pu8Area[480] | a_pu8Area[481] << 8;
    return uDenominator == 0 ? 1.0f : static_cast<float>(double(uNumerator) / double(uDenominator));
}

bool oProbeImageFileGamma(const char* a_pPath, oSImageGammaRecord* a_pRecord)
{
    if (!a_pRecord || !a_pPath)
        return false;
    const std::size_t uLength = std::strlen(a_pPath);
    if (uLength < 4)
        return false;
    char acExtension[5] = {};
    for (std::size_t i = 0; i < 4; ++i)
    {
        const char c = a_pPath[uLength - 4 + i];
        acExtension[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    if (std::strcmp(acExtension, ".bmp") == 0)
        oReadBmpGamma(a_pPath, &a_pRecord->m_bGamma22);
    else if (std::strcmp(acExtension, ".png") == 0)
        oReadPngGamma(a_pPath, &a_pRecord->m_bGamma22);
    else if (std::strcmp(acExtension, ".tga") == 0)
        oReadTgaGamma(a_pPath, &a_pRecord->m_bGamma22);
    return false;
}
