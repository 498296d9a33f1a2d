/*
 * Creates, compares, parses, prints and serializes 128-bit GUIDs. GetWords and SetWords convert
 * between the mixed-size fields and four 32-bit words by way of a 16-byte little-endian layout;
 * the null test, equality, the saved form and the words text all rest on GetWords. The braces text
 * is read and written from the fields directly. Wide text is narrowed before parsing and widened
 * after formatting, so the text forms are defined once, in the narrow functions.
 */
#include "Kernel/Hash/oSGuid.h"

#include "Kernel/Serialize/oISerializer.h"

#include <cstdio>
#include <cstring>
#include <sys/random.h>

void oSGuid::Create()
{
    uint8_t auBytes[16];
    size_t uFilled = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted, so the loop continues until
    // all 16 are filled.
    while (uFilled < sizeof(auBytes))
    {
        const ssize_t iRead = getrandom(auBytes + uFilled, sizeof(auBytes) - uFilled, 0);
        if (iRead > 0)
            uFilled += static_cast<size_t>(iRead);
    }
    std::memcpy(&m_uData1, auBytes, 4);
    std::memcpy(&m_uData2, auBytes + 4, 2);
    std::memcpy(&m_uData3, auBytes + 6, 2);
    std::memcpy(m_auData4, auBytes + 8, 8);
    // The top four bits become the version, 4, and the other 12 stay random: 0xABCD turns into
    // 0x4BCD.
    m_uData3 = static_cast<uint16_t>((m_uData3 & 0x0FFF) | 0x4000);
    // The top two bits become binary 10, the standard variant, so this byte lies in 0x80 to 0xBF.
    m_auData4[0] = static_cast<uint8_t>((m_auData4[0] & 0x3F) | 0x80);
}

void oSGuid::GetWords(uint32_t a_auWords[4]) const
{
    // Bytes are laid out by shifts, low byte first, so the words do not depend on the machine.
    // {00112233-4455-6677-8899-aabbccddeeff} gives 0x00112233, 0x66774455, 0xbbaa9988 and
    // 0xffeeddcc: the second word holds m_uData3 above m_uData2.
    uint8_t auBytes[16];
    auBytes[0] = static_cast<uint8_t>(m_uData1);
    auBytes[1] = static_cast<uint8_t>(m_uData1 >> 8);
    auBytes[2] = static_cast<uint8_t>(m_uData1 >> 16);
    auBytes[3] = static_cast<uint8_t>(m_uData1 >> 24);
    auBytes[4] = static_cast<uint8_t>(m_uData2);
    auBytes[5] = static_cast<uint8_t>(m_uData2 >> 8);
    auBytes[6] = static_cast<uint8_t>(m_uData3);
    auBytes[7] = static_cast<uint8_t>(m_uData3 >> 8);
    std::memcpy(auBytes + 8, m_auData4, 8);
    for (int i = 0; i < 4; ++i)
        a_auWords[i] = static_cast<uint32_t>(auBytes[i * 4]) | static_cast<uint32_t>(auBytes[i * 4 + 1]) << 8 |
                       static_cast<uint32_t>(auBytes[i * 4 + 2]) << 16 | static_cast<uint32_t>(auBytes[i * 4 + 3]) << 24;
}

void oSGuid::SetWords(const uint32_t a_auWords[4])
{
    uint8_t auBytes[16];
    // Byte i comes from word i / 4, shifted by 8 bits per position: byte 6 is word 1 shifted right
    // by 16.
    for (int i = 0; i < 16; ++i)
        auBytes[i] = static_cast<uint8_t>(a_auWords[i / 4] >> (8 * (i % 4)));
    m_uData1 = uint32_t(auBytes[0]) | uint32_t(auBytes[1]) << 8 | uint32_t(auBytes[2]) << 16 | uint32_t(auBytes[3]) << 24;
    m_uData2 = static_cast<uint16_t>(auBytes[4] | auBytes[5] << 8);
    m_uData3 = static_cast<uint16_t>(auBytes[6] | auBytes[7] << 8);
    for (int i = 0; i < 8; ++i)
        m_auData4[i] = auBytes[8 + i];
}

bool oSerializeGuid(oISerializer& a_rSerializer, oSGuid& a_rGuid)
{
    static const char* const s_apGuidKeys[4] = {"m_u32Val1", "m_u32Val2", "m_u32Val3", "m_u32Val4"};
    // Filled from the GUID in both directions, so one loop serves saving and loading. Loaded
    // values stay in this copy until all four have arrived, which keeps a partly read GUID from
    // being seen.
    uint32_t auWords[4];
    a_rGuid.GetWords(auWords);
    for (int i = 0; i < 4; ++i)
        if (!a_rSerializer.SerializeUInt32(&auWords[i], s_apGuidKeys[i]))
            return false;
    if (!a_rSerializer.IsWriting())
        a_rGuid.SetWords(auWords);
    return true;
}

bool oSGuid::IsNull() const
{
    uint32_t auWords[4];
    GetWords(auWords);
    return (auWords[0] | auWords[1] | auWords[2] | auWords[3]) == 0;
}

bool oSGuid::operator==(const oSGuid& a_rOther) const
{
    uint32_t auMine[4];
    uint32_t auOther[4];
    GetWords(auMine);
    a_rOther.GetWords(auOther);
    return auMine[0] == auOther[0] && auMine[1] == auOther[1] && auMine[2] == auOther[2] && auMine[3] == auOther[3];
}

bool oSGuid::Parse(const char* a_pText)
{
    // The scan writes to locals whose types match the format: %hx needs an unsigned short and %hhx
    // an unsigned char. For an empty text sscanf returns EOF, which is negative, so none of the
    // copies below happen.
    unsigned int uData1 = 0;
    unsigned short uData2 = 0;
    unsigned short uData3 = 0;
    unsigned char auData4[8] = {};
    const int iRead = std::sscanf(a_pText, "{%08x-%04hx-%04hx-%02hhx%02hhx-%02hhx%02hhx%02hhx%02hhx%02hhx%02hhx}", &uData1,
                                  &uData2, &uData3, &auData4[0], &auData4[1], &auData4[2], &auData4[3], &auData4[4],
                                  &auData4[5], &auData4[6], &auData4[7]);
    // Fields are stored in order up to the first one that failed.
    if (iRead >= 1)
        m_uData1 = uData1;
    if (iRead >= 2)
        m_uData2 = uData2;
    if (iRead >= 3)
        m_uData3 = uData3;
    // Byte i is conversion 4 + i: a count of 6 means bytes 0 to 2 were read.
    for (int i = 0; i < 8 && iRead >= 4 + i; ++i)
        m_auData4[i] = auData4[i];
    return iRead == 11;
}

bool oSGuid::Parse(const char16_t* a_pText)
{
    // The braces form is ASCII: anything wider ends the narrow copy.
    char acNarrow[64];
    // Copies at most 63 characters, which leaves room for the terminator and exceeds the 38 of a
    // full braces form. A character outside ASCII cuts the text short, and fields after it count
    // as unread.
    size_t u = 0;
    for (; u + 1 < sizeof(acNarrow) && a_pText[u] != 0 && a_pText[u] < 0x80; ++u)
        acNarrow[u] = static_cast<char>(a_pText[u]);
    acNarrow[u] = 0;
    return Parse(acNarrow);
}

void oSGuid::ToText(char a_acText[BracesTextLength + 1], bool a_bWords) const
{
    // Both forms fit the same buffer: the words take 4 * 8 digits and 3 dashes, 35 in all, and the
    // braces form takes 32 digits, 4 dashes and 2 braces, 38 in all.
    if (a_bWords)
    {
        uint32_t auWords[4];
        GetWords(auWords);
        std::snprintf(a_acText, BracesTextLength + 1, "%08x-%08x-%08x-%08x", auWords[0], auWords[1], auWords[2],
                      auWords[3]);
        return;
    }
    std::snprintf(a_acText, BracesTextLength + 1, "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", m_uData1,
                  m_uData2, m_uData3, m_auData4[0], m_auData4[1], m_auData4[2], m_auData4[3], m_auData4[4],
                  m_auData4[5], m_auData4[6], m_auData4[7]);
}

namespace
{
template<typename T>
bool WantsWords(const oSTFormatSpec<T>& a_rSpec)
{
    // Emptiness is tested first because the first character is read directly. Only that character
    // counts, and a capital 'B' selects the braces form.
    return !a_rSpec.IsEmpty() && a_rSpec.GetText().m_pText[0] == T('b');
}
} // namespace

void oFormatGuid(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec& a_rSpec)
{
    char acText[oSGuid::BracesTextLength + 1];
    // The type is lost in the void pointer: a_pValue must point to an oSGuid.
    static_cast<const oSGuid*>(a_pValue)->ToText(acText, WantsWords(a_rSpec));
    a_rsOut.AppendCStr(acText);
}

void oFormatGuid(const void* a_pValue, oCWString& a_rsOut, const oSWFormatSpec& a_rSpec)
{
    char acText[oSGuid::BracesTextLength + 1];
    static_cast<const oSGuid*>(a_pValue)->ToText(acText, WantsWords(a_rSpec));
    // Both forms consist of ASCII characters alone, so the narrow text can be widened as it is
    // appended.
    a_rsOut.AppendWidened(oSStringRef(static_cast<const char*>(acText)));
}
