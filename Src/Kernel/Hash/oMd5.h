#pragma once

#include "Kernel/Text/oCTString.h"

#include <cstddef>
#include <cstdint>

// MD5 digest as published (RFC 1321). Used for content fingerprints, never for
// security.
struct oSMd5Context
{
    uint32_t m_auState[4];   ///< A, B, C, D
    uint32_t m_auCount[2];   ///< bits hashed so far, low word first
    uint8_t m_au8Block[64];  ///< bytes of the block being filled
};

void oMd5Init(oSMd5Context& a_rContext);
void oMd5Update(oSMd5Context& a_rContext, const void* a_pBytes, size_t a_uLength);
// Pads, writes the 16-byte digest and leaves the context spent: call
// oMd5Init before using it again.
void oMd5Final(oSMd5Context& a_rContext, uint8_t a_au8Digest[16]);

// The digest of what the context has seen so far as 32 lowercase hex digits
// and a terminating zero, written to a buffer of at least 33 characters. The
// context itself is left as it was, so more bytes may follow. Returns the
// buffer, or null when given none.
char* oMd5HexDigest(const oSMd5Context& a_rContext, char* a_pBuffer);

// The 32 lowercase hex digits of the MD5 of a byte range, zero-terminated, in
// a buffer of at least 33 characters. Returns the buffer.
char* oMd5Hex(const void* a_pBytes, size_t a_uLength, char* a_pBuffer);

// The MD5 of a string's text as a new string of 32 lowercase hex digits.
oCString oMd5OfString(const oSStringRef& a_Text);
