#pragma once

#include <cstdint>

// Base64 with the standard alphabet and '=' padding, no line breaks; the text
// object file stores byte blocks this way.

// Number of characters that encoding a_uLength bytes writes: (length + 2) / 3 * 4.
uint32_t oBase64EncodedLength(uint32_t a_uLength);

// Writes oBase64EncodedLength(a_uLength) characters to a_pOut (no terminator)
// and stores that count in *a_pOutLength (when not null).
void oBase64Encode(const void* a_pData, uint32_t a_uLength, char* a_pOut, uint32_t* a_pOutLength);

// Number of bytes that decoding the text gives: length / 4 * 3, less one for
// each '=' among its last two characters, never below 0.
uint32_t oBase64DecodedLength(const char* a_pText, uint32_t a_uLength);

// Decodes complete groups of four characters into a_pOut, writing at most
// oBase64DecodedLength bytes, and stores that count in *a_pOutLength (when not
// null). The text is not validated: characters outside the alphabet count as
// 0 and a trailing incomplete group is ignored; nothing is read or written
// beyond the given lengths.
void oBase64Decode(const char* a_pText, uint32_t a_uLength, uint8_t* a_pOut, uint32_t* a_pOutLength);

// Whether the text is whole base64: a multiple of four characters, each of
// the alphabet, '=' only as the padding of the last group (one or two, at
// its end). The decoder takes anything; a reader that must refuse damaged
// text asks this first.
bool oBase64IsWholeText(const char* a_pText, uint32_t a_uLength);

// Builds the reverse table used by the decoder; the decoder calls it itself,
// and calling it again does nothing.
void oBase64BuildTable();
