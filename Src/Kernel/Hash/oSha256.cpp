/*
 * Computes the SHA-256 digest of a complete byte range in one call. oSha256 passes the whole
 * 64-byte blocks straight from the input to Sha256Transform, then one or two blocks from a local
 * buffer that holds the remaining bytes, the padding and the bit length. The running state is
 * local too, so nothing carries over from one call to the next.
 */
#include "Kernel/Hash/oSha256.h"

#include <cstring>

namespace
{
const uint32_t g_auSha256K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// a_iBits must be 1 to 31, as a shift by 32 is undefined.
inline uint32_t Rotr(uint32_t a_u, int a_iBits)
{
    return (a_u >> a_iBits) | (a_u << (32 - a_iBits));
}

void Sha256Transform(uint32_t a_auState[8], const uint8_t* a_pBlock)
{
    uint32_t auW[64];
    // Words are read high byte first, the reverse of MD5: 61 62 63 80 becomes 0x61626380.
    for (int i = 0; i < 16; ++i)
        auW[i] = uint32_t(a_pBlock[4 * i]) << 24 | uint32_t(a_pBlock[4 * i + 1]) << 16 |
                 uint32_t(a_pBlock[4 * i + 2]) << 8 | uint32_t(a_pBlock[4 * i + 3]);
    // Each further word depends on those 2, 7, 15 and 16 places back, so they must be filled in
    // rising order.
    for (int i = 16; i < 64; ++i)
    {
        const uint32_t s0 = Rotr(auW[i - 15], 7) ^ Rotr(auW[i - 15], 18) ^ (auW[i - 15] >> 3);
        const uint32_t s1 = Rotr(auW[i - 2], 17) ^ Rotr(auW[i - 2], 19) ^ (auW[i - 2] >> 10);
        auW[i] = auW[i - 16] + s0 + auW[i - 7] + s1;
    }
    uint32_t a = a_auState[0], b = a_auState[1], c = a_auState[2], d = a_auState[3];
    uint32_t e = a_auState[4], f = a_auState[5], g = a_auState[6], h = a_auState[7];
    for (int i = 0; i < 64; ++i)
    {
        const uint32_t S1 = Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25);
        const uint32_t ch = (e & f) ^ (~e & g);
        const uint32_t t1 = h + S1 + ch + g_auSha256K[i] + auW[i];
        const uint32_t S0 = Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22);
        const uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
        const uint32_t t2 = S0 + maj;
        // The values move down from h to a so that each takes its neighbour's old value. e needs d
        // before c overwrites it, and t1 and t2 were computed before anything moved.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    a_auState[0] += a;
    a_auState[1] += b;
    a_auState[2] += c;
    a_auState[3] += d;
    a_auState[4] += e;
    a_auState[5] += f;
    a_auState[6] += g;
    a_auState[7] += h;
}
} // namespace

void oSha256(const void* a_pBytes, size_t a_uLength, uint8_t a_au8Digest[32])
{
    uint32_t auState[8] = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                           0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};
    const uint8_t* pBytes = static_cast<const uint8_t*>(a_pBytes);
    // The bit length is kept in 64 bits, so inputs of any size hash correctly.
    const uint64_t u64Bits = uint64_t(a_uLength) * 8u;
    size_t uLeft = a_uLength;
    while (uLeft >= 64)
    {
        Sha256Transform(auState, pBytes);
        pBytes += 64;
        uLeft -= 64;
    }
    uint8_t au8Tail[128] = {};
    // An empty input may come with a null pointer, which memcpy must not be given even for 0
    // bytes.
    if (uLeft)
        std::memcpy(au8Tail, pBytes, uLeft);
    au8Tail[uLeft] = 0x80;
    // The 0x80 marker and the 8 length bytes need 9 places: 55 remaining bytes just fill one
    // block, while 56 need a second.
    const size_t uTailBlocks = (uLeft < 56) ? 1 : 2;
    // The length ends the last block, high byte first: 3 input bytes are 24 bits, so byte 63
    // becomes 0x18 and the seven before it stay 0.
    for (int i = 0; i < 8; ++i)
        au8Tail[uTailBlocks * 64 - 1 - i] = uint8_t(u64Bits >> (8 * i));
    for (size_t k = 0; k < uTailBlocks; ++k)
        Sha256Transform(auState, au8Tail + 64 * k);
    // Each state word is written high byte first, matching how the blocks are read.
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 4; ++k)
            a_au8Digest[4 * i + k] = uint8_t(auState[i] >> (24 - 8 * k));
}
