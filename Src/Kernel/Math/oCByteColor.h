#pragma once

#include <cstdint>

class oCColor;
class oISerializer;

// Four-byte colour of textures, vertex data and the user interface: r, g, b,
// a in that order, which read as one little-endian word puts r in bits 0-7
// and a in bits 24-31. Byte and float channels correspond by v = b / 255 and
// b = trunc(v * 255) (truncation, not rounding).
class oCByteColor
{
public:
    uint8_t m_u8R = 0;
    uint8_t m_u8G = 0;
    uint8_t m_u8B = 0;
    uint8_t m_u8A = 0;

    constexpr oCByteColor() = default;
    constexpr oCByteColor(uint8_t a_u8R, uint8_t a_u8G, uint8_t a_u8B, uint8_t a_u8A)
        : m_u8R(a_u8R), m_u8G(a_u8G), m_u8B(a_u8B), m_u8A(a_u8A)
    {
    }

    // Each channel keeps the low byte of its integer.
    void Set(int32_t a_iR, int32_t a_iG, int32_t a_iB, int32_t a_iA);
    void SetPacked(uint32_t a_uPacked);
    void SetPacked(const uint32_t* a_puPacked);
    uint32_t GetPacked() const;
    void Copy(const oCByteColor& a_c);
    // Each channel trunc(c * 255), low eight bits kept; not clamped, so
    // callers clamp channels that may leave 0..1.
    void FromColor(const oCColor& a_c);
    // r, g, b through the 2.2 gamma encoding / decoding tables; a copied.
    void GammaEncode(const oCByteColor& a_c);
    void GammaDecode(const oCByteColor& a_c);
    // r, g, b become trunc((c / 255)^e * 255); a kept.
    void ApplyGamma(float a_fExponent);
    // Per channel bilinear blend on the float channels, truncated back.
    void Bilinear(const oCByteColor& a_c00, const oCByteColor& a_c10, const oCByteColor& a_c01,
                  const oCByteColor& a_c11, float a_fU, float a_fV);
    // Smallest / largest of the four bytes, alpha included.
    uint8_t MinChannel() const;
    uint8_t MaxChannel() const;
    // r, g, b become (18 r + 61 g + 6 b) / 85; a kept.
    void ToGrey();

    bool operator==(const oCByteColor&) const = default;
};

// The four bytes in order without keys; true only when all four succeed.
bool oSerializeByteColor(oISerializer& a_rSerializer, oCByteColor& a_rColor);

// The 2.2 gamma tables: encode floor(255 (i/255)^(1/2.2)), decode
// floor(255 (i/255)^2.2).
const uint8_t* oGetGammaEncodeTable();
const uint8_t* oGetGammaDecodeTable();
