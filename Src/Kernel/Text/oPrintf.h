#pragma once

#include <cstdarg>
#include <cstdint>

// printf-family formatting into bounded buffers, for narrow and 16-bit wide
// text.
//
// Conversions follow the C library here, with the text conversions of the
// engine's original run time, which every engine format is written for:
//   narrow format: %s narrow text, %S 16-bit text, %c narrow char, %C 16-bit char
//   wide format:   %s 16-bit text, %S narrow text, %c 16-bit char, %C narrow char
//   either:        %hs / %hc narrow, %ls / %lc / %ws / %wc 16-bit
// A null text prints "(null)". "%I64d" style sizes are read as "ll". "%n"
// consumes its pointer and stores nothing. "%l" is the platform's long
// (64-bit): pass 32-bit values with "%u" / "%d", or cast them to long.
// Numbers always use the "C" locale's decimal point.

// Makes the calling thread format and parse numbers in the "C" locale while
// it lives, whatever the process locale is.
class oCCLocaleScope
{
public:
    oCCLocaleScope();
    ~oCCLocaleScope();
    oCCLocaleScope(const oCCLocaleScope&) = delete;
    oCCLocaleScope& operator=(const oCCLocaleScope&) = delete;

private:
    void* m_pPrevious;
};

// C99 semantics: writes at most a_uSize - 1 characters and a terminator
// (nothing when a_uSize is 0) and returns the number of characters the whole
// text needs, or -1 on a malformed format that cannot be read on.
int oVFormatText(char* a_pBuffer, std::uint32_t a_uSize, const char* a_pFormat, va_list a_Args);
int oVFormatText(char16_t* a_pBuffer, std::uint32_t a_uSize, const char16_t* a_pFormat, va_list a_Args);
int oFormatText(char* a_pBuffer, std::uint32_t a_uSize, const char* a_pFormat, ...);
int oFormatText(char16_t* a_pBuffer, std::uint32_t a_uSize, const char16_t* a_pFormat, ...);

// Formats into a buffer of a_uSize characters. When the text does not fit
// with its terminator, it is cut and terminated at a_uSize - 1, *a_puLength
// (when not null) receives a_uSize - 1 and the result is true. Otherwise
// *a_puLength receives the length and the result is false.
bool oSnprintf(char* a_pBuffer, std::uint32_t a_uSize, std::uint32_t* a_puLength, const char* a_pFormat, ...);
bool oSnprintf(char16_t* a_pBuffer, std::uint32_t a_uSize, std::uint32_t* a_puLength, const char16_t* a_pFormat, ...);
bool oVsnprintf(char* a_pBuffer, std::uint32_t a_uSize, std::uint32_t* a_puLength, const char* a_pFormat, va_list a_Args);
bool oVsnprintf(char16_t* a_pBuffer, std::uint32_t a_uSize, std::uint32_t* a_puLength, const char16_t* a_pFormat,
                va_list a_Args);

// Formats into a buffer of a_uSize characters, always leaving it terminated.
// Result: the length when the text fits with room to spare; -1 when it does
// not fit (cut at a_uSize - 1); when it fills exactly a_uSize - 1 characters,
// the narrow form returns the length and the wide form 0. A size of 0 writes
// nothing and returns -1.
int oVsnprintfTerminated(char* a_pBuffer, std::uint32_t a_uSize, const char* a_pFormat, va_list a_Args);
int oVsnprintfTerminated(char16_t* a_pBuffer, std::uint32_t a_uSize, const char16_t* a_pFormat, va_list a_Args);
