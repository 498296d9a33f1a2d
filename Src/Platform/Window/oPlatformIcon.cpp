/*
 * Decodes the largest picture of an icon file into top-row-first RGBA pixels. oDecodeIcoImage
 * checks the file header, picks one directory entry and hands that entry's bytes to DecodePng or
 * DecodeDib, depending on whether they start with the PNG signature. The directory only guides the
 * choice: the decoders take the real width and height from the image data itself. No state is kept
 * between calls, and when the chosen image fails the smaller ones are not tried.
 */
#include "Platform/Window/oPlatformIcon.h"

#include <png.h>

#include <cstring>

namespace oPlatformIconDetail
{
// Checked before the pixel buffer is allocated, so an image takes at most 1024 * 1024 * 4 bytes (4
// MiB) of output.
constexpr uint32_t kuMaxSide = 1024;
constexpr size_t kuDirectoryEntrySize = 16;

// Values are put together byte by byte, low byte first, so they may lie at unaligned offsets; the
// bytes 0x28 0x00 give 40.
uint16_t Read16(const uint8_t* a_p)
{
    return uint16_t(a_p[0] | (a_p[1] << 8));
}

uint32_t Read32(const uint8_t* a_p)
{
    // Each byte is widened to unsigned before its shift: a byte of 128 or more shifted by 24 would
    // not fit a signed int.
    return uint32_t(a_p[0]) | uint32_t(a_p[1]) << 8 | uint32_t(a_p[2]) << 16 | uint32_t(a_p[3]) << 24;
}

struct Entry
{
    uint32_t m_uWidth;  // as the directory says (0 read as 256)
    uint32_t m_uHeight;
    uint32_t m_uBits;
    uint32_t m_uSize;
    uint32_t m_uOffset;
};

bool DecodePng(const uint8_t* a_pBytes, size_t a_uSize, oSIconImage& a_rOut)
{
    png_image oImage;
    // libpng wants the control structure zeroed and its version set before the first call.
    std::memset(&oImage, 0, sizeof(oImage));
    oImage.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&oImage, a_pBytes, a_uSize))
        return false;
    // The begin call has read the header only, so an oversized image is turned away before memory
    // is reserved for its pixels. From here on, a return without a finished read must free the
    // reader.
    if (oImage.width == 0 || oImage.height == 0 || oImage.width > kuMaxSide || oImage.height > kuMaxSide)
    {
        png_image_free(&oImage);
        return false;
    }
    // Set between begin and finish: it makes libpng convert palette, grey or 16-bit images to
    // 8-bit RGBA.
    oImage.format = PNG_FORMAT_RGBA;
    a_rOut.m_uWidth = oImage.width;
    a_rOut.m_uHeight = oImage.height;
    a_rOut.m_vRgba.assign(size_t(oImage.width) * oImage.height * 4u, 0);
    if (!png_image_finish_read(&oImage, nullptr, a_rOut.m_vRgba.data(), int32_t(oImage.width * 4u), nullptr))
    {
        png_image_free(&oImage);
        return false;
    }
    return true;
}

// A bitmap image: header, palette, colour rows and the 1-bit mask rows, both
// bottom row first, each row padded to 4 bytes.
bool DecodeDib(const uint8_t* a_pBytes, size_t a_uSize, oSIconImage& a_rOut)
{
    if (a_uSize < 40)
        return false;
    const uint32_t uHeaderSize = Read32(a_pBytes);
    const int32_t iWidth = int32_t(Read32(a_pBytes + 4));
    const int32_t iDoubleHeight = int32_t(Read32(a_pBytes + 8));
    const uint32_t uBits = Read16(a_pBytes + 14);
    const uint32_t uCompression = Read32(a_pBytes + 16);
    const uint32_t uColoursUsed = Read32(a_pBytes + 32);
    // The height counts the colour rows and the mask rows.
    if (uHeaderSize < 40 || uHeaderSize > a_uSize || iWidth <= 0 || iDoubleHeight <= 0 || (iDoubleHeight & 1) != 0)
        return false;
    const uint32_t uWidth = uint32_t(iWidth);
    const uint32_t uHeight = uint32_t(iDoubleHeight) / 2u;
    if (uWidth > kuMaxSide || uHeight > kuMaxSide)
        return false;
    // 0 is uncompressed; 3 means channel masks follow the header, accepted for 32 bits only.
    if (uCompression != 0 && !(uCompression == 3 && uBits == 32))
        return false;
    if (uBits != 1 && uBits != 4 && uBits != 8 && uBits != 24 && uBits != 32)
        return false;
    size_t uOffset = uHeaderSize;
    if (uCompression == 3)
        uOffset += 12; // the three channel masks; 32-bit icons hold BGRA whatever they say
    uint32_t uPaletteCount = 0;
    if (uBits <= 8)
    {
        // A colour count of 0 stands for the full table: 8 bits per pixel give 256 entries, or
        // 1024 bytes.
        uPaletteCount = uColoursUsed != 0 ? uColoursUsed : (1u << uBits);
        if (uPaletteCount > (1u << uBits))
            return false;
    }
    const uint8_t* pPalette = a_pBytes + uOffset;
    if (uOffset > a_uSize || size_t(uPaletteCount) * 4u > a_uSize - uOffset)
        return false;
    uOffset += size_t(uPaletteCount) * 4u;
    // Rows are rounded up to whole 32-bit words: 17 pixels of 24 bits are 408 bits, so 13 words or
    // 52 bytes, while the mask row of the same width takes 4 bytes.
    const size_t uStride = ((size_t(uWidth) * uBits + 31u) / 32u) * 4u;
    const size_t uMaskStride = ((size_t(uWidth) + 31u) / 32u) * 4u;
    if (uStride * uHeight > a_uSize - uOffset)
        return false;
    const uint8_t* pColour = a_pBytes + uOffset;
    uOffset += uStride * uHeight;
    // Some writers leave the mask out of 32-bit images.
    const bool bMask = uMaskStride * uHeight <= a_uSize - uOffset;
    // Only read when bMask holds; otherwise fewer bytes than a whole mask remain here.
    const uint8_t* pMask = a_pBytes + uOffset;

    a_rOut.m_uWidth = uWidth;
    a_rOut.m_uHeight = uHeight;
    a_rOut.m_vRgba.assign(size_t(uWidth) * uHeight * 4u, 0);
    bool bAnyAlpha = false;
    for (uint32_t y = 0; y < uHeight; ++y)
    {
        const uint8_t* pRow = pColour + size_t(uHeight - 1u - y) * uStride;
        uint8_t* pOut = a_rOut.m_vRgba.data() + size_t(y) * uWidth * 4u;
        for (uint32_t x = 0; x < uWidth; ++x, pOut += 4)
        {
            if (uBits >= 24)
            {
                const uint8_t* p = pRow + size_t(x) * (uBits / 8u);
                pOut[0] = p[2];
                pOut[1] = p[1];
                pOut[2] = p[0];
                pOut[3] = uBits == 32 ? p[3] : 255;
                // Some 32-bit images leave every alpha byte 0; remembering whether one was set
                // lets the mask decide for those.
                bAnyAlpha = bAnyAlpha || (uBits == 32 && p[3] != 0);
                continue;
            }
            const size_t uBit = size_t(x) * uBits;
            // The leftmost pixel sits in the highest bits. With 4 bits and x = 3, uBit is 12: byte
            // 1, shift 8 - 4 - 4 = 0, the low half of that byte.
            const uint32_t uIndex = (pRow[uBit / 8u] >> (8u - uBits - uBit % 8u)) & ((1u << uBits) - 1u);
            // An index beyond a shortened palette keeps the zeros from assign and becomes opaque
            // black.
            if (uIndex < uPaletteCount)
            {
                const uint8_t* p = pPalette + size_t(uIndex) * 4u;
                pOut[0] = p[2];
                pOut[1] = p[1];
                pOut[2] = p[0];
            }
            pOut[3] = 255;
        }
    }
    // The mask makes pixels transparent, unless a 32-bit image carries its
    // own alpha.
    if (bMask && !(uBits == 32 && bAnyAlpha))
        for (uint32_t y = 0; y < uHeight; ++y)
        {
            const uint8_t* pRow = pMask + size_t(uHeight - 1u - y) * uMaskStride;
            uint8_t* pOut = a_rOut.m_vRgba.data() + size_t(y) * uWidth * 4u;
            for (uint32_t x = 0; x < uWidth; ++x)
                pOut[size_t(x) * 4u + 3u] = (pRow[x / 8u] >> (7u - x % 8u)) & 1u ? 0 : 255;
        }
    return true;
}
} // namespace oPlatformIconDetail

bool oDecodeIcoImage(const uint8_t* a_pBytes, size_t a_uSize, oSIconImage& a_rOut)
{
    using namespace oPlatformIconDetail;
    a_rOut = oSIconImage();
    if (a_pBytes == nullptr || a_uSize < 6 || Read16(a_pBytes) != 0 || Read16(a_pBytes + 2) != 1)
        return false;
    const uint32_t uCount = Read16(a_pBytes + 4);
    if (uCount == 0 || size_t(uCount) * kuDirectoryEntrySize > a_uSize - 6)
        return false;
    const Entry* pBest = nullptr;
    Entry oBest{};
    for (uint32_t i = 0; i < uCount; ++i)
    {
        const uint8_t* p = a_pBytes + 6 + size_t(i) * kuDirectoryEntrySize;
        Entry oEntry{p[0] == 0 ? 256u : p[0], p[1] == 0 ? 256u : p[1], Read16(p + 6), Read32(p + 8), Read32(p + 12)};
        // An entry that points outside the file is skipped, not fatal. Subtracting the offset
        // after it was checked avoids a sum that could wrap.
        if (oEntry.m_uSize == 0 || oEntry.m_uOffset > a_uSize || oEntry.m_uSize > a_uSize - oEntry.m_uOffset)
            continue;
        const uint64_t uArea = uint64_t(oEntry.m_uWidth) * oEntry.m_uHeight;
        const uint64_t uBestArea = pBest != nullptr ? uint64_t(oBest.m_uWidth) * oBest.m_uHeight : 0;
        // Strict comparisons keep the first among equals. For 32x32 at 32 bits, 48x48 at 8 and
        // 48x48 at 32, the third wins.
        if (pBest == nullptr || uArea > uBestArea || (uArea == uBestArea && oEntry.m_uBits > oBest.m_uBits))
        {
            oBest = oEntry;
            pBest = &oBest;
        }
    }
    if (pBest == nullptr)
        return false;
    const uint8_t* pImage = a_pBytes + oBest.m_uOffset;
    static const uint8_t s_au8PngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const bool bPng = oBest.m_uSize >= 8 && std::memcmp(pImage, s_au8PngSignature, 8) == 0;
    const bool bOk = bPng ? DecodePng(pImage, oBest.m_uSize, a_rOut) : DecodeDib(pImage, oBest.m_uSize, a_rOut);
    // A decoder can fail after it has set the size and allocated pixels, so the output is emptied
    // again here.
    if (!bOk)
        a_rOut = oSIconImage();
    return bOk;
}
