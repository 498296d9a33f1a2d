#pragma once

#include <cstdint>

class oISerializer;

// A flag set: one 32-bit word of independent flags, flag i being bit i.
// Every flag index is taken modulo 32 (index AND 31), so 35 names flag 3.
class _oCTBitField
{
public:
    constexpr _oCTBitField() = default;
    constexpr explicit _oCTBitField(uint32_t a_uValue) : m_uValue(a_uValue) {}

    uint32_t Set(uint32_t a_uIndex)
    {
        m_uValue |= Bit(a_uIndex);
        return a_uIndex;
    }
    uint32_t Clear(uint32_t a_uIndex)
    {
        m_uValue &= ~Bit(a_uIndex);
        return a_uIndex;
    }
    uint32_t SetFlag(uint32_t a_uIndex, bool a_bOn) { return a_bOn ? Set(a_uIndex) : Clear(a_uIndex); }
    bool IsSet(uint32_t a_uIndex) const { return (m_uValue & Bit(a_uIndex)) != 0; }
    // The fixed flags 1 (value 2) and 2 (value 4).
    void SetBit1(bool a_bOn) { SetFlag(1, a_bOn); }
    void SetBit2(bool a_bOn) { SetFlag(2, a_bOn); }

    uint32_t GetValue() const { return m_uValue; }
    void SetValue(uint32_t a_uValue) { m_uValue = a_uValue; }
    bool operator==(const _oCTBitField&) const = default;

    uint32_t m_uValue = 0;

private:
    static constexpr uint32_t Bit(uint32_t a_uIndex) { return 1u << (a_uIndex & 31u); }
};

// _oCTBitField::SetFlag on a plain word; returns the word's new value.
inline uint32_t oSetBitInWord(uint32_t a_uIndex, uint32_t* a_puWord, bool a_bOn)
{
    const uint32_t uBit = 1u << (a_uIndex & 31u);
    *a_puWord = a_bOn ? (*a_puWord | uBit) : (*a_puWord & ~uBit);
    return *a_puWord;
}

// Saves or loads one flag set: the comment "typeof(_oCTBitField)", then the
// value as an unsigned 32-bit integer under the empty key. A failed load
// leaves the value unchanged.
bool oSerializeBitField(oISerializer& a_rSerializer, _oCTBitField& a_rValue);
