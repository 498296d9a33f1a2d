#pragma once

#include <cstdint>

class oISerializer;

// A growable vector of bits: bit i is bit (i mod 8) of byte i / 8, least
// significant first. The buffer comes from the aligned heap (alignment 1);
// it starts at 8 bytes, doubles when it must grow and is cut to
// max(8, need) when at most half of it is used. Bits exposed by growing the
// count read 0. Saved as the comment "oCBitsVector", "BitsCount" and
// "Bytes" ((count + 7) / 8 bytes).
class oCBitsVector
{
public:
    // Vectors loaded from files hold at most this many bits.
    static constexpr uint32_t MaxLoadedBits = 1u << 28;

    oCBitsVector() = default;
    oCBitsVector(const oCBitsVector& a_rOther) { *this = a_rOther; }
    oCBitsVector(oCBitsVector&& a_rOther) noexcept { *this = static_cast<oCBitsVector&&>(a_rOther); }
    ~oCBitsVector() { Release(); }
    // Takes the other's bits; with no bits there, frees this buffer.
    oCBitsVector& operator=(const oCBitsVector& a_rOther);
    // Takes the other's buffer; the other is left empty.
    oCBitsVector& operator=(oCBitsVector&& a_rOther) noexcept;

    uint32_t GetBitCount() const { return m_uCount; }
    uint32_t GetCapacity() const { return m_uCapacity; }
    const uint8_t* GetBytes() const { return m_pBuffer; }

    // At least a_uBytes of buffer (doubling, or max(8, request) when none).
    void Reserve(uint32_t a_uBytes);
    // 0 frees the buffer and clears the vector; otherwise cuts the buffer to
    // max(8, request) when half the capacity is at least that.
    void Shrink(uint32_t a_uBytes);
    // Sets the count to a_uCount bits, growing or shrinking the buffer.
    void SetBitCount(uint32_t a_uCount);

    // Appends a_uCount bits from the start of a_pSource.
    void AppendBits(const uint8_t* a_pSource, uint32_t a_uCount);
    // Up to 32 bits from a_uPosition in the low bits of the result (higher
    // bits 0). The range must lie within the count.
    uint32_t ReadBits(uint32_t a_uPosition, uint32_t a_uCount) const;
    // a_uCount bits from a_uPosition into a_pDest from its bit 0 on.
    void ReadBits(uint32_t a_uPosition, uint32_t a_uCount, uint8_t* a_pDest) const;
    // The last a_uCount (<= 32, <= count) bits.
    uint32_t ReadLastBits(uint32_t a_uCount) const { return ReadBits(m_uCount - a_uCount, a_uCount); }
    // Bit a_uIndex (< count) as 0 or 1.
    uint32_t TestBit(uint32_t a_uIndex) const { return (m_pBuffer[a_uIndex >> 3] >> (a_uIndex & 7)) & 1u; }

    // Saves or loads the count and the bytes. A load that fails, or whose
    // count exceeds MaxLoadedBits, leaves the vector unchanged.
    bool Serialize(oISerializer& a_rSerializer);

private:
    void Release();

    uint8_t* m_pBuffer = nullptr;
    uint32_t m_uCapacity = 0; // bytes
    uint32_t m_uCount = 0;    // bits
};
