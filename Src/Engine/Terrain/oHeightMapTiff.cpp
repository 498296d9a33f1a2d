/*
 * Writes an RGB TIFF in three runs: an 8-byte header, the pixel data, then the image directory
 * with its out-of-line values. The directory comes last, so its offsets are the data size D plus a
 * constant. Fixed parts are spelled as hexadecimal text and computed numbers go through the
 * big-endian append helpers; both collect in a byte vector before reaching the file.
 */
#include "Engine/Terrain/oHeightMapTiff.h"

#include <cstring>
#include <vector>

namespace
{
int TiffHexDigit(char a_c)
{
    if (a_c >= '0' && a_c <= '9')
        return a_c - '0';
    if (a_c >= 'a' && a_c <= 'f')
        return a_c - 'a' + 10;
    if (a_c >= 'A' && a_c <= 'F')
        return a_c - 'A' + 10;
    return -1;
}

bool TiffAppendHex(std::vector<std::uint8_t>& a_rv, const char* a_pText)
{
    const std::size_t uLength = std::strlen(a_pText);
    if (uLength % 2 != 0)
        return false;
    // Remembers the old end, so a bad digit halfway removes the bytes this call added and keeps
    // what was there before.
    const std::size_t uStart = a_rv.size();
    for (std::size_t i = 0; i < uLength; i += 2)
    {
        const int iHigh = TiffHexDigit(a_pText[i]), iLow = TiffHexDigit(a_pText[i + 1]);
        if (iHigh < 0 || iLow < 0)
        {
            a_rv.resize(uStart);
            return false;
        }
        a_rv.push_back(static_cast<std::uint8_t>(iHigh * 16 + iLow));
    }
    return true;
}

void TiffAppend16(std::vector<std::uint8_t>& a_rv, std::uint32_t a_u)
{
    // High byte first; the casts drop higher bits, so 0x1234 gives 12 34.
    a_rv.push_back(static_cast<std::uint8_t>(a_u >> 8));
    a_rv.push_back(static_cast<std::uint8_t>(a_u));
}

void TiffAppend32(std::vector<std::uint8_t>& a_rv, std::uint32_t a_u)
{
    TiffAppend16(a_rv, a_u >> 16);
    TiffAppend16(a_rv, a_u & 0xFFFF);
}

// Owns the open file: the destructor closes it on each early return.
struct oSTiffFile
{
    std::FILE* m_p = nullptr;
    ~oSTiffFile()
    {
        if (m_p)
            std::fclose(m_p);
    }
    bool Write(const void* a_pData, std::size_t a_uSize)
    {
        return a_uSize == 0 || std::fwrite(a_pData, 1, a_uSize, m_p) == a_uSize;
    }
    bool Close()
    {
        // Close reports a failure that the destructor would swallow, and clears the pointer so
        // that the file is not closed twice.
        const bool b = std::fclose(m_p) == 0;
        m_p = nullptr;
        return b;
    }
};
} // namespace

bool oWriteHexBytes(std::FILE* a_pFile, const char* a_pText)
{
    std::vector<std::uint8_t> v;
    if (!a_pFile || !a_pText || !TiffAppendHex(v, a_pText))
        return false;
    return v.empty() || std::fwrite(v.data(), 1, v.size(), a_pFile) == v.size();
}

bool oWriteHeightMapTiff(const char* a_pPath, std::uint32_t a_uWidth, std::uint32_t a_uHeight,
                         std::uint32_t a_uBitsPerSample, const void* a_pPixels)
{
    if (!a_pPath || !a_pPixels || a_uWidth == 0 || a_uHeight == 0 || a_uWidth > 0xFFFF || a_uHeight > 0xFFFF ||
        (a_uBitsPerSample != 8 && a_uBitsPerSample != 16))
        return false;
    // Computed in 64 bits, since 65535 x 65535 x 6 overflows 32. A 513 x 513 image at 16 bits has
    // 1579014 data bytes.
    const std::uint64_t uData = std::uint64_t(a_uWidth) * a_uHeight * 3u * (a_uBitsPerSample / 8u);
    // Every offset in the file is 32 bits.
    if (uData + 206u > 0xFFFFFFFFull)
        return false;
    const std::uint32_t D = static_cast<std::uint32_t>(uData);
    oSTiffFile oFile;
    // This truncates an existing file, so the argument checks come first: a refused call leaves
    // that file alone.
    oFile.m_p = std::fopen(a_pPath, "wb+");
    if (!oFile.m_p)
        return false;
    // Whole blocks go straight to the file: no second copy through stdio.
    std::setvbuf(oFile.m_p, nullptr, _IONBF, 0);

    std::vector<std::uint8_t> v;
    v.reserve(206);
    TiffAppendHex(v, "4d4d002a");
    // The directory follows the 8 header bytes and D data bytes.
    TiffAppend32(v, D + 8);
    if (!oFile.Write(v.data(), v.size()))
        return false;
    if (a_uBitsPerSample == 8)
    {
        if (!oFile.Write(a_pPixels, D))
            return false;
    }
    else
    {
        // Big-endian samples, a block at a time.
        const auto* pSamples = static_cast<const std::uint16_t*>(a_pPixels);
        const std::uint64_t uSamples = uData / 2;
        constexpr std::size_t kuBlock = 1u << 18;
        // At most 262144 samples, or 512 KiB, and less for a small image.
        std::vector<std::uint8_t> vBlock(std::size_t(uSamples < kuBlock ? uSamples : kuBlock) * 2);
        std::uint8_t* au8Block = vBlock.data();
        for (std::uint64_t i = 0; i < uSamples; i += kuBlock)
        {
            const std::size_t n = static_cast<std::size_t>(uSamples - i < kuBlock ? uSamples - i : kuBlock);
            for (std::size_t k = 0; k < n; ++k)
            {
                std::uint16_t u;
                std::memcpy(&u, pSamples + i + k, 2);
                // Shifting works on the value, so the output order does not depend on the
                // machine's.
                au8Block[2 * k] = static_cast<std::uint8_t>(u >> 8);
                au8Block[2 * k + 1] = static_cast<std::uint8_t>(u);
            }
            if (!oFile.Write(au8Block, n * 2))
                return false;
        }
    }
    // The tail is 198 bytes: a 2-byte entry count, 14 entries of 12 bytes, a 4-byte end mark and
    // four 6-byte value groups. With the 8-byte header that makes the 206 added to D.
    v.clear();
    TiffAppendHex(v, "000e");
    TiffAppendHex(v, "0100000300000001");
    TiffAppend16(v, a_uWidth);
    // A 16-bit value sits at the front of its 4-byte field; these zeros fill the rest.
    TiffAppendHex(v, "0000");
    TiffAppendHex(v, "0101000300000001");
    TiffAppend16(v, a_uHeight);
    TiffAppendHex(v, "0000");
    TiffAppendHex(v, "0102000300000003");
    // Three 16-bit values do not fit in an entry, so it holds their offset. The directory starts
    // at D + 8 and takes 2 + 168 + 4 = 174 bytes, which puts the first group at D + 182 and the
    // others 6 bytes apart.
    TiffAppend32(v, D + 182);
    TiffAppendHex(v, "010300030000000100010000");
    TiffAppendHex(v, "010600030000000100020000");
    TiffAppendHex(v, "011100040000000100000008");
    TiffAppendHex(v, "011200030000000100010000");
    TiffAppendHex(v, "011500030000000100030000");
    TiffAppendHex(v, "0116000300000001");
    TiffAppend16(v, a_uHeight);
    TiffAppendHex(v, "0000");
    TiffAppendHex(v, "0117000400000001");
    TiffAppend32(v, D);
    TiffAppendHex(v, "0118000300000003");
    TiffAppend32(v, D + 188);
    TiffAppendHex(v, "0119000300000003");
    TiffAppend32(v, D + 194);
    TiffAppendHex(v, "011c00030000000100010000");
    TiffAppendHex(v, "0153000300000003");
    TiffAppend32(v, D + 200);
    TiffAppendHex(v, "00000000");
    // The four value groups must follow in the order of the offsets above: D + 182, 188, 194, 200.
    TiffAppendHex(v, a_uBitsPerSample == 8 ? "000800080008" : "001000100010");
    TiffAppendHex(v, "000000000000");
    TiffAppendHex(v, a_uBitsPerSample == 8 ? "00ff00ff00ff" : "ffffffffffff");
    TiffAppendHex(v, "000100010001");
    return oFile.Write(v.data(), v.size()) && oFile.Close();
}
