#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Builds legacy records byte by byte: raw little-endian values without
// padding, strings as a 16-bit length and the bytes, and blocks led by the
// absolute offset of their end, patched when the block is closed. Used by
// the sample data writer and by tests (which may also write damaged records
// on purpose).
class oCLegacyRecordBuilder
{
public:
    oCLegacyRecordBuilder& U8(std::uint8_t a_u);
    oCLegacyRecordBuilder& U16(std::uint16_t a_u);
    oCLegacyRecordBuilder& U32(std::uint32_t a_u);
    oCLegacyRecordBuilder& I32(std::int32_t a_i) { return U32(std::uint32_t(a_i)); }
    oCLegacyRecordBuilder& F32(float a_f);
    oCLegacyRecordBuilder& Bytes(const void* a_pData, std::size_t a_uSize);
    oCLegacyRecordBuilder& Bytes(const std::vector<std::uint8_t>& a_rData) { return Bytes(a_rData.data(), a_rData.size()); }
    // A 16-bit length and the characters; null writes the length 0xFFFF.
    oCLegacyRecordBuilder& String(const char* a_pText);

    // Writes a 4-byte end-offset placeholder; answers its position.
    std::size_t Begin();
    // Patches the placeholder with the current size (the end of the block).
    void End(std::size_t a_uPlaceholder);
    void PatchU32(std::size_t a_uPosition, std::uint32_t a_uValue);

    std::size_t Size() const { return m_vBytes.size(); }
    const std::vector<std::uint8_t>& Data() const { return m_vBytes; }
    std::vector<std::uint8_t> Take() { return std::move(m_vBytes); }

private:
    std::vector<std::uint8_t> m_vBytes;
};
