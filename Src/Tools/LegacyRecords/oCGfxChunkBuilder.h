#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes the graphics library's chunk streams byte by byte, independently of
// the library's own writers, so tests and fuzz seeds can hold well-formed and
// damaged chunks alike: nested chunks whose lengths are patched when they
// end, forced types, lengths and stamps, and struct chunks shorter or longer
// than their record.
class oCGfxChunkBuilder
{
public:
    static constexpr std::uint32_t DefaultStamp = 0x1C020065; // version 0x37002, build 0x65

    // Opens a chunk; End patches its length to the bytes written since.
    oCGfxChunkBuilder& Begin(std::uint32_t a_uType, std::uint32_t a_uStamp = DefaultStamp);
    // Keeps the length written by End at a_uLength instead (a lying header).
    oCGfxChunkBuilder& ForceLength(std::uint32_t a_uLength);
    oCGfxChunkBuilder& End();
    // A bare 12-byte header.
    oCGfxChunkBuilder& Header(std::uint32_t a_uType, std::uint32_t a_uLength, std::uint32_t a_uStamp = DefaultStamp);

    oCGfxChunkBuilder& U32(std::uint32_t a_uValue);
    oCGfxChunkBuilder& I32(std::int32_t a_iValue);
    oCGfxChunkBuilder& F32(float a_fValue);
    oCGfxChunkBuilder& Raw(const void* a_pData, std::size_t a_uSize);
    oCGfxChunkBuilder& Zeros(std::size_t a_uCount);

    // A string chunk (type 2): characters, terminator, zero padding to 4.
    oCGfxChunkBuilder& String(const std::string& a_sText);
    // A wide string chunk (type 0x13): 16-bit units with a terminator, padded to 4.
    oCGfxChunkBuilder& WideString(const std::string& a_sText);
    // A struct chunk (type 1) holding a_uSize bytes of the record followed by
    // a_uExtra zero bytes; a_uSize below the record's size makes a short struct.
    oCGfxChunkBuilder& Struct(const void* a_pRecord, std::size_t a_uSize, std::size_t a_uExtra = 0);
    // An extension chunk (type 3) with one sub-chunk per (id, bytes).
    oCGfxChunkBuilder& Extension(const std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>>& a_vEntries = {});

    // One frame of a frame list: rows right, up, at, position; parent index.
    struct SFrame
    {
        float m_afRows[12];
        std::int32_t m_iParent;
        std::uint32_t m_uFlags;
    };
    // A frame-list chunk (0x0E) with an empty extension chunk per frame.
    oCGfxChunkBuilder& FrameList(const std::vector<SFrame>& a_vFrames);
    // A matrix chunk (0x0D) of rows right, up, at, position and flags.
    oCGfxChunkBuilder& Matrix(const float (&a_afRows)[12], std::uint32_t a_uFlags);

    const std::vector<std::uint8_t>& Bytes() const { return m_vBytes; }
    std::size_t Size() const { return m_vBytes.size(); }

private:
    struct SOpen
    {
        std::size_t m_uHeader;
        bool m_bForced;
    };
    std::vector<std::uint8_t> m_vBytes;
    std::vector<SOpen> m_vOpen;
};

// The two-frame skeleton of the model sample: a root at the origin and one
// child one unit up its Y axis.
std::vector<oCGfxChunkBuilder::SFrame> oGfxTwoFrameSkeleton();
