/*
 * Computes MD5 digests piece by piece or in one call, as bytes or hex text. A context goes through
 * oMd5Init, then oMd5Update as often as needed, then oMd5Final. oMd5Update gathers bytes into a
 * 64-byte block and gives each full block to Transform, which folds it into the state; oMd5Final
 * sends its padding and length down the same path. The hex functions end in oMd5HexDigest, which
 * finishes a copy of the context.
 */
#include "Kernel/Hash/oMd5.h"

#include <cstring>

namespace
{
// a_iBits must be 1 to 31, since 0 would shift by 32, which is undefined; the shift table holds 4
// to 23.
inline uint32_t Rotl(uint32_t a_u, int a_iBits)
{
    return (a_u << a_iBits) | (a_u >> (32 - a_iBits));
}

const uint32_t g_auK[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

const int g_aiShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                           5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                           4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                           6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

void Transform(uint32_t a_auState[4], const uint8_t* a_pBlock)
{
    uint32_t auM[16];
    // Words are assembled low byte first, whatever the machine's byte order or the block's
    // alignment: 61 62 63 80 becomes 0x80636261.
    for (int i = 0; i < 16; ++i)
        auM[i] = uint32_t(a_pBlock[4 * i]) | uint32_t(a_pBlock[4 * i + 1]) << 8 |
                 uint32_t(a_pBlock[4 * i + 2]) << 16 | uint32_t(a_pBlock[4 * i + 3]) << 24;
    uint32_t a = a_auState[0], b = a_auState[1], c = a_auState[2], d = a_auState[3];
    // Every group of 16 steps reads each message word once, in its own order: step 16 takes word
    // 1, step 17 word 6 (86 & 15), step 32 word 5 and step 48 word 0.
    for (int i = 0; i < 64; ++i)
    {
        uint32_t f;
        int g;
        if (i < 16)
        {
            f = (b & c) | (~b & d);
            g = i;
        }
        else if (i < 32)
        {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) & 15;
        }
        else if (i < 48)
        {
            f = b ^ c ^ d;
            g = (3 * i + 5) & 15;
        }
        else
        {
            f = c ^ (b | ~d);
            g = (7 * i) & 15;
        }
        // The old d is kept aside because a is still needed in the sum for b; likewise c must take
        // b before b changes.
        const uint32_t uTmp = d;
        d = c;
        c = b;
        b = b + Rotl(a + f + g_auK[i] + auM[g], g_aiShift[i]);
        a = uTmp;
    }
    // The block's result is added to the state it started from, which chains the blocks together.
    a_auState[0] += a;
    a_auState[1] += b;
    a_auState[2] += c;
    a_auState[3] += d;
}
} // namespace

void oMd5Init(oSMd5Context& a_rContext)
{
    a_rContext.m_auState[0] = 0x67452301u;
    a_rContext.m_auState[1] = 0xEFCDAB89u;
    a_rContext.m_auState[2] = 0x98BADCFEu;
    a_rContext.m_auState[3] = 0x10325476u;
    a_rContext.m_auCount[0] = a_rContext.m_auCount[1] = 0;
    std::memset(a_rContext.m_au8Block, 0, sizeof(a_rContext.m_au8Block));
}

void oMd5Update(oSMd5Context& a_rContext, const void* a_pBytes, size_t a_uLength)
{
    const uint8_t* pBytes = static_cast<const uint8_t*>(a_pBytes);
    // The fill position is not stored but derived from the bit count, so it must be read before
    // the count moves on: after 70 bytes, 560 >> 3 is 70 and 70 & 63 is 6.
    size_t uUsed = (a_rContext.m_auCount[0] >> 3) & 63u;
    // Adding in 64 bits carries from the low word into the high one.
    const uint64_t u64Bits = (uint64_t(a_rContext.m_auCount[1]) << 32 | a_rContext.m_auCount[0]) + uint64_t(a_uLength) * 8u;
    a_rContext.m_auCount[0] = uint32_t(u64Bits);
    a_rContext.m_auCount[1] = uint32_t(u64Bits >> 32);
    while (a_uLength > 0)
    {
        // Takes what fits in the block or what is left, whichever is less: 70 bytes into an empty
        // block go as 64 and 6. The last 6 wait in the block for the next call.
        const size_t uTake = (64 - uUsed < a_uLength) ? 64 - uUsed : a_uLength;
        std::memcpy(a_rContext.m_au8Block + uUsed, pBytes, uTake);
        uUsed += uTake;
        pBytes += uTake;
        a_uLength -= uTake;
        if (uUsed == 64)
        {
            Transform(a_rContext.m_auState, a_rContext.m_au8Block);
            uUsed = 0;
        }
    }
}

void oMd5Final(oSMd5Context& a_rContext, uint8_t a_au8Digest[16])
{
    // The length is saved first because the padding also goes through oMd5Update and raises the
    // count.
    uint8_t au8Length[8];
    for (int i = 0; i < 4; ++i)
    {
        au8Length[i] = uint8_t(a_rContext.m_auCount[0] >> (8 * i));
        au8Length[4 + i] = uint8_t(a_rContext.m_auCount[1] >> (8 * i));
    }
    const size_t uUsed = (a_rContext.m_auCount[0] >> 3) & 63u;
    // Brings the fill to 56 so that the 8 length bytes complete a block: 3 used bytes get 53,
    // while 56 used bytes get 64 and spill into another block. The result is 1 to 64, so the 0x80
    // marker is present and the padding array suffices.
    const size_t uPad = (uUsed < 56) ? 56 - uUsed : 120 - uUsed;
    static const uint8_t s_au8Padding[64] = {0x80};
    oMd5Update(a_rContext, s_au8Padding, uPad);
    oMd5Update(a_rContext, au8Length, 8);
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            a_au8Digest[4 * i + k] = uint8_t(a_rContext.m_auState[i] >> (8 * k));
}

char* oMd5HexDigest(const oSMd5Context& a_rContext, char* a_pBuffer)
{
    if (!a_pBuffer)
        return nullptr;
    // oMd5Final changes the context it is given, so it works on a copy.
    oSMd5Context oCopy = a_rContext;
    uint8_t au8Digest[16];
    oMd5Final(oCopy, au8Digest);
    static const char s_acDigits[] = "0123456789abcdef";
    for (int i = 0; i < 16; ++i)
    {
        a_pBuffer[2 * i] = s_acDigits[au8Digest[i] >> 4];
        a_pBuffer[2 * i + 1] = s_acDigits[au8Digest[i] & 15];
    }
    a_pBuffer[32] = 0;
    return a_pBuffer;
}

char* oMd5Hex(const void* a_pBytes, size_t a_uLength, char* a_pBuffer)
{
    oSMd5Context oContext;
    oMd5Init(oContext);
    oMd5Update(oContext, a_pBytes, a_uLength);
    // With a null buffer the bytes are still hashed, and null is returned.
    return oMd5HexDigest(oContext, a_pBuffer);
}

oCString oMd5OfString(const oSStringRef& a_Text)
{
    char acHex[33];
    return oCString(oMd5Hex(a_Text.GetText(), a_Text.Length(), acHex));
}
