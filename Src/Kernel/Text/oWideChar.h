#pragma once

#include <cstdarg>
#include <cstdint>

// Character helpers for both text widths of the engine: 8-bit char and
// 16-bit char16_t (the engine's wide text; wchar_t is 32-bit here and is never
// used for engine text). The C run time has no 16-bit functions, so the few
// the kernel needs live here, with narrow overloads of the same names so that
// templates over the character type can call either.
//
// Case mapping and case-insensitive comparison follow the "C" locale: only
// 'A'-'Z' and 'a'-'z' map, every other character is its own case, whatever
// the process locale is.

inline char oToLowerChar(char a_c)
{
    return (a_c >= 'A' && a_c <= 'Z') ? char(a_c + ('a' - 'A')) : a_c;
}
inline char oToUpperChar(char a_c)
{
    return (a_c >= 'a' && a_c <= 'z') ? char(a_c - ('a' - 'A')) : a_c;
}
inline char16_t oToLowerChar(char16_t a_c)
{
    return (a_c >= u'A' && a_c <= u'Z') ? char16_t(a_c + (u'a' - u'A')) : a_c;
}
inline char16_t oToUpperChar(char16_t a_c)
{
    return (a_c >= u'a' && a_c <= u'z') ? char16_t(a_c - (u'a' - u'A')) : a_c;
}

// The character as an unsigned code, so that comparisons order bytes above
// 0x7F after ASCII on both widths.
inline std::uint32_t oCharCode(char a_c)
{
    return static_cast<unsigned char>(a_c);
}
inline std::uint32_t oCharCode(char16_t a_c)
{
    return a_c;
}

// Length of a zero-terminated 16-bit text, in characters.
std::uint32_t oWcsLen(const char16_t* a_pText);

// strcmp, strncmp and the case-insensitive comparisons for both widths.
// Results are the difference of the first differing characters taken as
// unsigned (after lower-case mapping for the NoCase forms), 0 when equal.
int oStrCmp(const char* a_pA, const char* a_pB);
int oStrCmp(const char16_t* a_pA, const char16_t* a_pB);
int oStrNCmp(const char* a_pA, const char* a_pB, std::uint32_t a_uCount);
int oStrNCmp(const char16_t* a_pA, const char16_t* a_pB, std::uint32_t a_uCount);
int oStrICmp(const char* a_pA, const char* a_pB);
int oStrICmp(const char16_t* a_pA, const char16_t* a_pB);
int oStrNICmp(const char* a_pA, const char* a_pB, std::uint32_t a_uCount);
int oStrNICmp(const char16_t* a_pA, const char16_t* a_pB, std::uint32_t a_uCount);

// strtol, strtoll, strtoull and strtof over 16-bit text, "C" locale. Only the
// leading ASCII characters take part; *a_ppEnd (when not null) receives the
// position after the last consumed character, or the text itself when nothing
// was consumed. errno is set as the narrow functions set it.
long oWcsToL(const char16_t* a_pText, const char16_t** a_ppEnd, int a_iBase);
long long oWcsToLL(const char16_t* a_pText, const char16_t** a_ppEnd, int a_iBase);
unsigned long long oWcsToULL(const char16_t* a_pText, const char16_t** a_ppEnd, int a_iBase);
float oWcsToF(const char16_t* a_pText, const char16_t** a_ppEnd);

// Copies a_uCount characters converting their width: narrow bytes become
// 16-bit characters of the same code (bytes above 0x7F are read as Latin-1),
// 16-bit characters keep their low byte.
void oWidenChars(char16_t* a_pDest, const char* a_pSource, std::uint32_t a_uCount);
void oNarrowChars(char* a_pDest, const char16_t* a_pSource, std::uint32_t a_uCount);
