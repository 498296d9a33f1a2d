#pragma once

#include "Kernel/Text/oFormat.h"

#include <cstdint>

// A 128-bit GUID in the Windows layout. Comparisons treat it as four 32-bit
// words. The null GUID is all zero.
struct oSGuid
{
    uint32_t m_uData1 = 0;
    uint16_t m_uData2 = 0;
    uint16_t m_uData3 = 0;
    uint8_t m_auData4[8] = {};

    // A new random GUID (version 4, from the system's random source).
    void Create();
    void Clear() { *this = oSGuid(); }
    bool IsNull() const;

    bool operator==(const oSGuid& a_rOther) const;
    bool operator!=(const oSGuid& a_rOther) const { return !(*this == a_rOther); }

    // The value as four little-endian 32-bit words.
    void GetWords(uint32_t a_auWords[4]) const;
    // The inverse of GetWords.
    void SetWords(const uint32_t a_auWords[4]);

    // Reads the braces form "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" (hex
    // digits of either case). True when all 11 fields were read; fields that
    // could not be read keep their values. The words form is not accepted.
    bool Parse(const char* a_pText);
    bool Parse(const char16_t* a_pText);

    static constexpr uint32_t BracesTextLength = 38;
    static constexpr uint32_t WordsTextLength = 35;
    // Writes the braces form (lowercase, 38 characters), or with a_bWords the
    // four words as "%08x" joined by "-" (35 characters), and a terminator.
    void ToText(char a_acText[BracesTextLength + 1], bool a_bWords = false) const;
};
static_assert(sizeof(oSGuid) == 16, "oSGuid is the 16-byte Windows layout");

class oISerializer;
// The saved form of a GUID: its four words (GetWords) as unsigned 32-bit
// values named "m_u32Val1" to "m_u32Val4". Stops with false at the first
// value that fails; a read changes the GUID only when all four were read.
bool oSerializeGuid(oISerializer& a_rSerializer, oSGuid& a_rGuid);

// Placeholder routine for GUID arguments: the braces form, or the words form
// when the format spec starts with 'b' ("{0:b}").
void oFormatGuid(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec& a_rSpec);
void oFormatGuid(const void* a_pValue, oCWString& a_rsOut, const oSWFormatSpec& a_rSpec);

template<>
struct oTFormatArg<oSGuid>
{
    static void Format(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec& a_rSpec)
    {
        oFormatGuid(a_pValue, a_rsOut, a_rSpec);
    }
    static void FormatW(const void* a_pValue, oCWString& a_rsOut, const oSWFormatSpec& a_rSpec)
    {
        oFormatGuid(a_pValue, a_rsOut, a_rSpec);
    }
};
