/*
 * Converts float arrays to packed integer codes and back, and moves such a block through a
 * serializer. Encoding and decoding choose first a code width, then a component count, and both
 * end in one template loop whose byte helpers fix the layout. Serializing checks the sizes, then
 * either encodes and writes, or reads, checks the length and decodes. The vector overloads view
 * their arrays as plain floats and supply one quantiser per axis, and the single-value helpers use
 * the same quantisers without a buffer.
 */
#include "Kernel/Math/oQuantizedBuffer.h"

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Serialize/oISerializer.h"

#include <cassert>

// The vector overloads cast their arrays to float*, so padding in either type would put every
// element after the first at the wrong float index.
static_assert(sizeof(oCVec2) == 2 * sizeof(float) && sizeof(oCVec3) == 3 * sizeof(float),
              "vector arrays are read as packed floats");

namespace oQuantizedBufferDetail
{
// Shifts rather than a memory copy give the same bytes on any host: with W = 2, code 0x1234 is
// stored as 34 12. Bytes above W are dropped, not clamped, so 0x105 at W = 1 stores 05.
template <uint32_t W>
inline void StoreCode(uint8_t* a_p, uint32_t a_uCode)
{
    a_p[0] = uint8_t(a_uCode);
    if constexpr (W >= 2)
        a_p[1] = uint8_t(a_uCode >> 8);
    // W must be 1, 2 or 4: the loops step by W, and a width of 3 would leave its third byte
    // unwritten here.
    if constexpr (W == 4)
    {
        a_p[2] = uint8_t(a_uCode >> 16);
        a_p[3] = uint8_t(a_uCode >> 24);
    }
}

// Mirrors StoreCode byte for byte, so a change to one needs the same change in the other. Upper
// bytes not stored come back as zero.
template <uint32_t W>
inline uint32_t LoadCode(const uint8_t* a_p)
{
    uint32_t u = a_p[0];
    if constexpr (W >= 2)
        u |= uint32_t(a_p[1]) << 8;
    // Each byte is widened before its shift; left as a promoted signed int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    if constexpr (W == 4)
        u |= uint32_t(a_p[2]) << 16 | uint32_t(a_p[3]) << 24;
    return u;
}

// K components known at compile time (0: the run-time count) so the common
// 2- and 3-component loops unroll.
template <uint32_t W, uint32_t K>
void Encode(const float* a_pf, uint32_t a_uCount, uint32_t a_uComponents, const oSLinearQuantizer* a_pQ, uint8_t* a_pOut)
{
    const uint32_t uK = K ? K : a_uComponents;
    // The output pointer moves W bytes per component, leaving no gaps. With three components and W
    // = 2, the y of element 1 is float 4 and its code starts at byte 8.
    for (uint32_t i = 0; i < a_uCount; ++i)
        for (uint32_t c = 0; c < uK; ++c, a_pOut += W)
            StoreCode<W>(a_pOut, a_pQ[c].Quantize(a_pf[i * uK + c]));
}

// Walks the input in the order Encode wrote it. Codes are loaded bytewise, so a_pIn needs no
// alignment.
template <uint32_t W, uint32_t K>
void Decode(const uint8_t* a_pIn, uint32_t a_uCount, uint32_t a_uComponents, const oSLinearQuantizer* a_pQ, float* a_pf)
{
    const uint32_t uK = K ? K : a_uComponents;
    for (uint32_t i = 0; i < a_uCount; ++i)
        for (uint32_t c = 0; c < uK; ++c, a_pIn += W)
            a_pf[i * uK + c] = a_pQ[c].Dequantize(LoadCode<W>(a_pIn));
}

// Turns the run-time component count into a template argument. Counts other than 2 and 3 take the
// K = 0 loop, which gives the same layout.
template <uint32_t W>
void EncodeWidth(const float* a_pf, uint32_t a_uCount, uint32_t a_uComponents, const oSLinearQuantizer* a_pQ,
                 uint8_t* a_pOut)
{
    if (a_uComponents == 3)
        Encode<W, 3>(a_pf, a_uCount, 3, a_pQ, a_pOut);
    else if (a_uComponents == 2)
        Encode<W, 2>(a_pf, a_uCount, 2, a_pQ, a_pOut);
    else
        Encode<W, 0>(a_pf, a_uCount, a_uComponents, a_pQ, a_pOut);
}

template <uint32_t W>
void DecodeWidth(const uint8_t* a_pIn, uint32_t a_uCount, uint32_t a_uComponents, const oSLinearQuantizer* a_pQ,
                 float* a_pf)
{
    if (a_uComponents == 3)
        Decode<W, 3>(a_pIn, a_uCount, 3, a_pQ, a_pf);
    else if (a_uComponents == 2)
        Decode<W, 2>(a_pIn, a_uCount, 2, a_pQ, a_pf);
    else
        Decode<W, 0>(a_pIn, a_uCount, a_uComponents, a_pQ, a_pf);
}
} // namespace oQuantizedBufferDetail

void oEncodeQuantized(const float* a_pfValues, uint32_t a_uCount, uint32_t a_uComponents,
                      const oSLinearQuantizer* a_pQuantizers, uint32_t a_uCodeBytes, uint8_t* a_pOut)
{
    assert(a_uCodeBytes == 1 || a_uCodeBytes == 2 || a_uCodeBytes == 4);
    switch (a_uCodeBytes)
    {
    case 1:
        oQuantizedBufferDetail::EncodeWidth<1>(a_pfValues, a_uCount, a_uComponents, a_pQuantizers, a_pOut);
        break;
    case 2:
        oQuantizedBufferDetail::EncodeWidth<2>(a_pfValues, a_uCount, a_uComponents, a_pQuantizers, a_pOut);
        break;
    case 4:
        oQuantizedBufferDetail::EncodeWidth<4>(a_pfValues, a_uCount, a_uComponents, a_pQuantizers, a_pOut);
        break;
    default:
        break;
    }
}

void oDecodeQuantized(const uint8_t* a_pIn, uint32_t a_uCount, uint32_t a_uComponents,
                      const oSLinearQuantizer* a_pQuantizers, uint32_t a_uCodeBytes, float* a_pfValues)
{
    assert(a_uCodeBytes == 1 || a_uCodeBytes == 2 || a_uCodeBytes == 4);
    switch (a_uCodeBytes)
    {
    case 1:
        oQuantizedBufferDetail::DecodeWidth<1>(a_pIn, a_uCount, a_uComponents, a_pQuantizers, a_pfValues);
        break;
    case 2:
        oQuantizedBufferDetail::DecodeWidth<2>(a_pIn, a_uCount, a_uComponents, a_pQuantizers, a_pfValues);
        break;
    case 4:
        oQuantizedBufferDetail::DecodeWidth<4>(a_pIn, a_uCount, a_uComponents, a_pQuantizers, a_pfValues);
        break;
    // With asserts compiled out, a bad width ends here and leaves a_pfValues as it was, with no
    // sign to the caller.
    default:
        break;
    }
}

bool oSerializeQuantizedBuffer(oISerializer& a_rSerializer, float* a_pfValues, uint32_t a_uCount,
                               uint32_t a_uComponents, const oSLinearQuantizer* a_pQuantizers, uint32_t a_uCodeBytes)
{
    // Tested here because the encode and decode calls return nothing and so could not report a bad
    // width. The component limit is narrower than theirs.
    if ((a_uCodeBytes != 1 && a_uCodeBytes != 2 && a_uCodeBytes != 4) || (a_uComponents != 2 && a_uComponents != 3))
        return false;
    const bool bWriting = a_rSerializer.IsWriting();
    // Multiplied in 64 bits: 0x40000000 elements of three 4-byte codes would wrap to 0 in 32 bits
    // and pass the size test. The 4 GiB limit also keeps the loops' 32-bit float index from
    // wrapping.
    const uint64_t uSize64 = uint64_t(a_uCount) * a_uComponents * a_uCodeBytes;
    // A reader claims no more than the input can still hold.
    if (uSize64 > 0xFFFFFFFFu || (!bWriting && uSize64 > a_rSerializer.GetBytesLeft()))
        return false;
    const uint32_t uSize = uint32_t(uSize64);
    oCTVector<uint8_t> vBlock;
    vBlock.Resize(uSize);
    if (bWriting)
        oEncodeQuantized(a_pfValues, a_uCount, a_uComponents, a_pQuantizers, a_uCodeBytes, vBlock.Data());
    // One call serves both directions: it sends the encoded bytes when writing and fills the block
    // when reading. A count of zero still gets here, with an empty block.
    if (!a_rSerializer.SerializeBytes(vBlock.Data(), uSize, "Buff"))
        return false;
    if (bWriting)
        return true;
    // A shorter stored block would leave codes of the fresh buffer undecoded:
    // only an exact block is taken.
    if (a_rSerializer.GetByteBlockRead() != uSize)
        return false;
    // First write to a_pfValues, after every test that can fail, so a failed load leaves the
    // caller's values alone.
    oDecodeQuantized(vBlock.Data(), a_uCount, a_uComponents, a_pQuantizers, a_uCodeBytes, a_pfValues);
    return true;
}

bool oSerializeQuantizedBuffer(oISerializer& a_rSerializer, oCVec2* a_pv2Values, uint32_t a_uCount,
                               const oSLinearQuantizer2& a_rQuantizer, uint32_t a_uCodeBytes)
{
    // Copied into an array because the loops pick the quantiser by component index; the order must
    // match the floats in memory.
    const oSLinearQuantizer aQuantizers[2] = {a_rQuantizer.m_oX, a_rQuantizer.m_oY};
    return oSerializeQuantizedBuffer(a_rSerializer, reinterpret_cast<float*>(a_pv2Values), a_uCount, 2, aQuantizers,
                                     a_uCodeBytes);
}

bool oSerializeQuantizedBuffer(oISerializer& a_rSerializer, oCVec3* a_pv3Values, uint32_t a_uCount,
                               const oSLinearQuantizer3& a_rQuantizer, uint32_t a_uCodeBytes)
{
    const oSLinearQuantizer aQuantizers[3] = {a_rQuantizer.m_oX, a_rQuantizer.m_oY, a_rQuantizer.m_oZ};
    return oSerializeQuantizedBuffer(a_rSerializer, reinterpret_cast<float*>(a_pv3Values), a_uCount, 3, aQuantizers,
                                     a_uCodeBytes);
}

// The cast keeps the low 16 bits, so the quantiser's last index must not pass 65535 if values are
// to read back: code 70000 would become 4464.
uint16_t oQuantizeFloat16(const oSLinearQuantizer& a_rQuantizer, float a_fValue)
{
    return uint16_t(a_rQuantizer.Quantize(a_fValue));
}

float oDequantizeFloat16(const oSLinearQuantizer& a_rQuantizer, uint16_t a_u16Code)
{
    return a_rQuantizer.Dequantize(a_u16Code);
}

// Reads back correctly only if each axis has a last index of at most 255, since higher bits are
// cut off.
void oQuantizeVec3(const oSLinearQuantizer3& a_rQuantizer, const oCVec3& a_v3Value, uint8_t a_au8Codes[3])
{
    a_au8Codes[0] = uint8_t(a_rQuantizer.m_oX.Quantize(a_v3Value.m_fX));
    a_au8Codes[1] = uint8_t(a_rQuantizer.m_oY.Quantize(a_v3Value.m_fY));
    a_au8Codes[2] = uint8_t(a_rQuantizer.m_oZ.Quantize(a_v3Value.m_fZ));
}

// Keeps the whole code, so no limit on the level count comes from the storage type.
void oQuantizeVec3(const oSLinearQuantizer3& a_rQuantizer, const oCVec3& a_v3Value, uint32_t a_auCodes[3])
{
    a_auCodes[0] = a_rQuantizer.m_oX.Quantize(a_v3Value.m_fX);
    a_auCodes[1] = a_rQuantizer.m_oY.Quantize(a_v3Value.m_fY);
    a_auCodes[2] = a_rQuantizer.m_oZ.Quantize(a_v3Value.m_fZ);
}

namespace oQuantizedBufferDetail
{
// Shared by the three widths; T follows from the caller's array type, and the cast drops the bits
// that do not fit T.
template <class T>
void QuantizeVec2(const oSLinearQuantizer2& a_rQuantizer, const oCVec2& a_v2Value, T a_aCodes[2])
{
    a_aCodes[0] = T(a_rQuantizer.m_oX.Quantize(a_v2Value.m_fX));
    a_aCodes[1] = T(a_rQuantizer.m_oY.Quantize(a_v2Value.m_fY));
}

// Needs the quantiser settings the codes were made with, as a code is only a level index.
template <class T>
oCVec2 DequantizeVec2(const oSLinearQuantizer2& a_rQuantizer, const T a_aCodes[2])
{
    return {a_rQuantizer.m_oX.Dequantize(a_aCodes[0]), a_rQuantizer.m_oY.Dequantize(a_aCodes[1])};
}
} // namespace oQuantizedBufferDetail

void oQuantizeVec2(const oSLinearQuantizer2& a_rQuantizer, const oCVec2& a_v2Value, uint8_t a_au8Codes[2])
{
    oQuantizedBufferDetail::QuantizeVec2(a_rQuantizer, a_v2Value, a_au8Codes);
}

void oQuantizeVec2(const oSLinearQuantizer2& a_rQuantizer, const oCVec2& a_v2Value, uint16_t a_au16Codes[2])
{
    oQuantizedBufferDetail::QuantizeVec2(a_rQuantizer, a_v2Value, a_au16Codes);
}

void oQuantizeVec2(const oSLinearQuantizer2& a_rQuantizer, const oCVec2& a_v2Value, uint32_t a_auCodes[2])
{
    oQuantizedBufferDetail::QuantizeVec2(a_rQuantizer, a_v2Value, a_auCodes);
}

// The element type of the array selects the overload, so codes of one width cannot be read as
// another without a cast.
oCVec2 oDequantizeVec2(const oSLinearQuantizer2& a_rQuantizer, const uint8_t a_au8Codes[2])
{
    return oQuantizedBufferDetail::DequantizeVec2(a_rQuantizer, a_au8Codes);
}

oCVec2 oDequantizeVec2(const oSLinearQuantizer2& a_rQuantizer, const uint16_t a_au16Codes[2])
{
    return oQuantizedBufferDetail::DequantizeVec2(a_rQuantizer, a_au16Codes);
}

oCVec2 oDequantizeVec2(const oSLinearQuantizer2& a_rQuantizer, const uint32_t a_auCodes[2])
{
    return oQuantizedBufferDetail::DequantizeVec2(a_rQuantizer, a_auCodes);
}
