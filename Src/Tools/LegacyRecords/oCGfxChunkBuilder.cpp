/*
 * Appends everything to one byte vector, with a stack of the chunks still open, so nesting follows
 * the order of Begin and End calls. A chunk starts with 12 bytes: type, length and stamp. Begin
 * writes length 0, and End fills it in once the payload is known, unless ForceLength has set it.
 * The composite writers are built from these same calls and can be used inside an open chunk.
 */
#include "Tools/LegacyRecords/oCGfxChunkBuilder.h"

#include <cstring>

oCGfxChunkBuilder& oCGfxChunkBuilder::Begin(std::uint32_t a_uType, std::uint32_t a_uStamp)
{
    // An offset, not a pointer, since the vector may move as it grows.
    m_vOpen.push_back({m_vBytes.size(), false});
    return Header(a_uType, 0, a_uStamp);
}

oCGfxChunkBuilder& oCGfxChunkBuilder::ForceLength(std::uint32_t a_uLength)
{
    // Acts on the innermost open chunk, so it needs a Begin without its End.
    SOpen& rOpen = m_vOpen.back();
    std::memcpy(&m_vBytes[rOpen.m_uHeader + 4], &a_uLength, 4);
    rOpen.m_bForced = true;
    return *this;
}

oCGfxChunkBuilder& oCGfxChunkBuilder::End()
{
    const SOpen oOpen = m_vOpen.back();
    m_vOpen.pop_back();
    if (!oOpen.m_bForced)
    {
        // The chunk's own header is not counted: one U32 after a header at 0 gives 16 - 0 - 12 =
        // 4.
        const std::uint32_t uLength = std::uint32_t(m_vBytes.size() - oOpen.m_uHeader - 12);
        std::memcpy(&m_vBytes[oOpen.m_uHeader + 4], &uLength, 4);
    }
    return *this;
}

oCGfxChunkBuilder& oCGfxChunkBuilder::Header(std::uint32_t a_uType, std::uint32_t a_uLength, std::uint32_t a_uStamp)
{
    return U32(a_uType).U32(a_uLength).U32(a_uStamp);
}

oCGfxChunkBuilder& oCGfxChunkBuilder::U32(std::uint32_t a_uValue)
{
    // Copies the value in the host's byte order.
    return Raw(&a_uValue, 4);
}

oCGfxChunkBuilder& oCGfxChunkBuilder::I32(std::int32_t a_iValue)
{
    return Raw(&a_iValue, 4);
}

oCGfxChunkBuilder& oCGfxChunkBuilder::F32(float a_fValue)
{
    return Raw(&a_fValue, 4);
}

oCGfxChunkBuilder& oCGfxChunkBuilder::Raw(const void* a_pData, std::size_t a_uSize)
{
    const auto* pBytes = static_cast<const std::uint8_t*>(a_pData);
    m_vBytes.insert(m_vBytes.end(), pBytes, pBytes + a_uSize);
    return *this;
}

oCGfxChunkBuilder& oCGfxChunkBuilder::Zeros(std::size_t a_uCount)
{
    m_vBytes.insert(m_vBytes.end(), a_uCount, 0);
    return *this;
}

oCGfxChunkBuilder& oCGfxChunkBuilder::String(const std::string& a_sText)
{
    // Leaves room for at least one zero: 3 characters take 4 bytes, 4 take 8.
    const std::size_t uLength = (a_sText.size() + 4) & ~std::size_t(3);
    Header(2, std::uint32_t(uLength));
    Raw(a_sText.data(), a_sText.size());
    return Zeros(uLength - a_sText.size());
}

oCGfxChunkBuilder& oCGfxChunkBuilder::WideString(const std::string& a_sText)
{
    // Two characters need 6 bytes with the terminator, padded to 8.
    const std::size_t uBytes = ((a_sText.size() + 1) * 2 + 3) & ~std::size_t(3);
    Header(0x13, std::uint32_t(uBytes));
    for (char c : a_sText)
    {
        // Going through unsigned char keeps 0xE9 at 0x00E9, with no sign extension.
        const std::uint16_t uUnit = static_cast<unsigned char>(c);
        Raw(&uUnit, 2);
    }
    return Zeros(uBytes - a_sText.size() * 2);
}

oCGfxChunkBuilder& oCGfxChunkBuilder::Struct(const void* a_pRecord, std::size_t a_uSize, std::size_t a_uExtra)
{
    Header(1, std::uint32_t(a_uSize + a_uExtra));
    Raw(a_pRecord, a_uSize);
    return Zeros(a_uExtra);
}

oCGfxChunkBuilder& oCGfxChunkBuilder::Extension(const std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>>& a_vEntries)
{
    Begin(3);
    for (const auto& [uId, vBytes] : a_vEntries)
    {
        Header(uId, std::uint32_t(vBytes.size()));
        Raw(vBytes.data(), vBytes.size());
    }
    return End();
}

oCGfxChunkBuilder& oCGfxChunkBuilder::FrameList(const std::vector<SFrame>& a_vFrames)
{
    Begin(0x0E);
    Begin(1);
    // The struct holds 4 + 56 bytes per frame, so 116 for two.
    I32(std::int32_t(a_vFrames.size()));
    for (const SFrame& rFrame : a_vFrames)
    {
        for (float f : rFrame.m_afRows)
            F32(f);
        I32(rFrame.m_iParent);
        U32(rFrame.m_uFlags);
    }
    End();
    // These follow the struct but stay inside the list chunk.
    for (std::size_t i = 0; i < a_vFrames.size(); ++i)
        Extension();
    return End();
}

oCGfxChunkBuilder& oCGfxChunkBuilder::Matrix(const float (&a_afRows)[12], std::uint32_t a_uFlags)
{
    Begin(0x0D);
    Begin(1);
    for (float f : a_afRows)
        F32(f);
    U32(a_uFlags);
    End();
    return End();
}

std::vector<oCGfxChunkBuilder::SFrame> oGfxTwoFrameSkeleton()
{
    return {
        {{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, -1, 3},
        {{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0}, 0, 3},
    };
}
