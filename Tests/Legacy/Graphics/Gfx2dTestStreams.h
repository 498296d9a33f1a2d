/*
 * Runs a caller's writer or reader against a stream in memory, so that tests can compare or change
 * the raw bytes.
 */
#pragma once

#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxStream.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

// The bytes a writer wrote into a memory stream (empty when it failed).
inline std::vector<std::uint8_t> Gfx2dTestWritten(const std::function<bool(GfxStream*)>& a_rWrite)
{
    GfxStream* pStream = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessWrite, nullptr);
    const bool bOk = a_rWrite(pStream);
    GfxStreamMemory oOut{nullptr, 0};
    GfxStreamClose(pStream, &oOut);
    // The bytes are copied before the buffer that the close handed over is freed.
    std::vector<std::uint8_t> vBytes(oOut.m_pBuffer, oOut.m_pBuffer + (bOk ? oOut.m_uLength : 0));
    GfxFree(oOut.m_pBuffer);
    return vBytes;
}

// What a reader makes of the bytes after the first a_uSkip.
template <typename Read>
auto Gfx2dTestRead(std::vector<std::uint8_t> a_vBytes, std::size_t a_uSkip, Read&& a_rRead)
{
    // a_uSkip must not exceed the size, or the unsigned subtraction wraps.
    GfxStreamMemory oMemory{a_vBytes.data() + a_uSkip, std::uint32_t(a_vBytes.size() - a_uSkip)};
    GfxStream* pStream = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oMemory);
    auto pResult = a_rRead(pStream);
    GfxStreamClose(pStream, nullptr);
    return pResult;
}

// Copying four bytes allows an unaligned offset; the caller keeps a_uOffset + 4 within the vector.
inline std::uint32_t Gfx2dTestWord(const std::vector<std::uint8_t>& a_rBytes, std::size_t a_uOffset)
{
    std::uint32_t u = 0;
    std::memcpy(&u, a_rBytes.data() + a_uOffset, 4);
    return u;
}
