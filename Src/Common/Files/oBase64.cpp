/*
 * Converts bytes to base64 text and back, three bytes to four characters at a time. Encoding
 * indexes the alphabet directly, while decoding and the whole-text check share one reverse table,
 * built on first use. The length functions come first, since the caller supplies the output
 * buffers and the encoder takes no buffer size. Decoding reports no errors, so text that may be
 * damaged has to go through oBase64IsWholeText before it.
 */
#include "Common/Files/oBase64.h"

namespace
{
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// One entry for each byte value, so any character is a valid index once cast to unsigned char.
// Characters outside the alphabet keep 0, the same value as 'A'.
struct oSBase64Table
{
    uint8_t m_aValue[256] = {};
    oSBase64Table()
    {
        for (uint32_t i = 0; i < 64; ++i)
            m_aValue[static_cast<unsigned char>(kAlphabet[i])] = uint8_t(i);
    }
};

const oSBase64Table& Table()
{
    static const oSBase64Table s_oTable; // built once, thread-safe
    return s_oTable;
}
} // namespace

void oBase64BuildTable()
{
    Table();
}

uint32_t oBase64EncodedLength(uint32_t a_uLength)
{
    // The division comes before the multiplication: 5 bytes give 7 / 3 = 2 groups, 8 characters.
    return uint32_t((uint64_t(a_uLength) + 2) / 3 * 4);
}

void oBase64Encode(const void* a_pData, uint32_t a_uLength, char* a_pOut, uint32_t* a_pOutLength)
{
    const uint8_t* pIn = static_cast<const uint8_t*>(a_pData);
    uint32_t uOut = 0;
    for (uint32_t i = 0; i < a_uLength; i += 3)
    {
        uint32_t uLeft = a_uLength - i;
        // Bytes are packed from the top of a 24-bit group and missing ones stay 0. The single byte
        // 0x4D gives the indices 19 and 16, then two pads: "TQ==".
        uint32_t uBits = uint32_t(pIn[i]) << 16;
        if (uLeft > 1)
            uBits |= uint32_t(pIn[i + 1]) << 8;
        if (uLeft > 2)
            uBits |= pIn[i + 2];
        a_pOut[uOut++] = kAlphabet[(uBits >> 18) & 63];
        a_pOut[uOut++] = kAlphabet[(uBits >> 12) & 63];
        a_pOut[uOut++] = uLeft > 1 ? kAlphabet[(uBits >> 6) & 63] : '=';
        a_pOut[uOut++] = uLeft > 2 ? kAlphabet[uBits & 63] : '=';
    }
    if (a_pOutLength)
        *a_pOutLength = uOut;
}

uint32_t oBase64DecodedLength(const char* a_pText, uint32_t a_uLength)
{
    uint32_t uCount = a_uLength / 4 * 3;
    uint32_t uPadding = 0;
    if (a_uLength >= 1 && a_pText[a_uLength - 1] == '=')
        ++uPadding;
    if (a_uLength >= 2 && a_pText[a_uLength - 2] == '=')
        ++uPadding;
    // The comparison keeps the unsigned subtraction from wrapping: the lone text "=" has no whole
    // group but one pad, and gives 0.
    return uCount > uPadding ? uCount - uPadding : 0;
}

bool oBase64IsWholeText(const char* a_pText, uint32_t a_uLength)
{
    if (a_uLength % 4 != 0 || (a_uLength != 0 && a_pText == nullptr))
        return false;
    uint32_t uPadding = 0;
    if (a_uLength >= 1 && a_pText[a_uLength - 1] == '=')
        ++uPadding;
    // Counted only behind a final '='. In "AB=C" it is not padding, so the loop below meets it and
    // refuses the text.
    if (uPadding == 1 && a_uLength >= 2 && a_pText[a_uLength - 2] == '=')
        ++uPadding;
    // The table maps only 'A' to 0: any other character reading 0 is not of
    // the alphabet.
    const oSBase64Table& oTable = Table();
    for (uint32_t i = 0; i + uPadding < a_uLength; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(a_pText[i]);
        if (oTable.m_aValue[c] == 0 && c != 'A')
            return false;
    }
    return true;
}

void oBase64Decode(const char* a_pText, uint32_t a_uLength, uint8_t* a_pOut, uint32_t* a_pOutLength)
{
    const oSBase64Table& oTable = Table();
    const uint32_t uCount = oBase64DecodedLength(a_pText, a_uLength);
    uint32_t uOut = 0;
    for (uint32_t i = 0; i + 4 <= a_uLength && uOut < uCount; i += 4)
    {
        uint32_t uBits = 0;
        for (uint32_t j = 0; j < 4; ++j)
            uBits = (uBits << 6) | oTable.m_aValue[static_cast<unsigned char>(a_pText[i + j])];
        // The count check drops the filler bytes of a padded group: "TQ==" has a count of 1, so
        // only the top byte, 0x4D, is written.
        for (int iShift = 16; iShift >= 0 && uOut < uCount; iShift -= 8)
            a_pOut[uOut++] = uint8_t(uBits >> iShift);
    }
    if (a_pOutLength)
        *a_pOutLength = uCount;
}
