#pragma once

#include <cstdarg>
#include <cstdint>

#include "Kernel/Text/oSStringRef.h"

// Free companions of the descriptor queries in oSStringRef.h, for both
// widths.

// Tail view of a_Text from a_uPosition (at most the length): bit 31 set,
// bit 30 copied; the empty view at the length.
oSStringRef oStringRefFrom(const oSStringRef& a_Text, std::uint32_t a_uPosition);
oSWStringRef oStringRefFrom(const oSWStringRef& a_Text, std::uint32_t a_uPosition);

// First position in a_pText where a_pNeedle occurs ignoring case ("C"
// locale), or null; an empty needle is never found. The Counted form matches
// only the first a_uCount characters of the needle.
const char* oFindNoCase(const char* a_pText, const char* a_pNeedle);
const char16_t* oFindNoCase(const char16_t* a_pText, const char16_t* a_pNeedle);
const char* oFindNoCaseCounted(const char* a_pText, const char* a_pNeedle, std::uint32_t a_uCount);
const char16_t* oFindNoCaseCounted(const char16_t* a_pText, const char16_t* a_pNeedle, std::uint32_t a_uCount);

// When a_pText ends with a_pSuffix: the pointer to that tail; else null.
const char* oFindSuffixCStr(const char* a_pText, const char* a_pSuffix);
const char16_t* oFindSuffixCStr(const char16_t* a_pText, const char16_t* a_pSuffix);

// Length of a zero-terminated narrow text, reading 16 aligned bytes at a time
// (never across a page boundary).
std::uint32_t oStrLen(const char* a_pText);

// Comparers for oCTString::RemoveAll: the a_uCount characters at a_pAt equal
// the pattern's, exactly or ignoring case.
bool oTextEqualsCounted(const char* a_pAt, const char* a_pPattern, std::uint32_t a_uCount);
bool oTextEqualsCounted(const char16_t* a_pAt, const char16_t* a_pPattern, std::uint32_t a_uCount);
bool oTextEqualsCountedNoCase(const char* a_pAt, const char* a_pPattern, std::uint32_t a_uCount);
bool oTextEqualsCountedNoCase(const char16_t* a_pAt, const char16_t* a_pPattern, std::uint32_t a_uCount);

inline bool oIsPrintableChar(std::uint32_t a_uChar)
{
    return a_uChar >= 32 && a_uChar <= 126;
}
inline bool oIsDigitChar(std::uint32_t a_uChar)
{
    return a_uChar - '0' < 10u;
}
inline std::uint32_t oDigitValue(std::uint32_t a_uChar)
{
    return a_uChar - '0';
}

// Decimal 32-bit unsigned: fails (value 0) when nothing was consumed, on
// overflow, or when the number is negative or above 4294967295.
bool oParseUInt(const char* a_pText, std::uint32_t* a_puValue);
bool oParseUInt(const char16_t* a_pText, std::uint32_t* a_puValue);

// sscanf over a text; returns the number of fields converted (-1 when the
// text ended before the first). The wide forms read 16-bit text with a 16-bit
// format whose conversions are numeric only ("%d", "%x", "%hu", "%f", ...):
// text conversions ("%s", "%c", "%[") are refused and the result is 0.
int oScanString(const char* a_pText, const char* a_pFormat, ...);
int oScanString(const char16_t* a_pText, const char16_t* a_pFormat, ...);
int oScanStringV(const char* a_pText, const char* a_pFormat, va_list a_Args);
int oScanStringV(const char16_t* a_pText, const char16_t* a_pFormat, va_list a_Args);
// oScanString on a string's text.
template<typename T>
int oScanStringObject(const oSTStringRef<T>& a_Text, const T* a_pFormat, ...)
{
    va_list oArgs;
    va_start(oArgs, a_pFormat);
    const int iResult = oScanStringV(a_Text.GetText(), a_pFormat, oArgs);
    va_end(oArgs);
    return iResult;
}
