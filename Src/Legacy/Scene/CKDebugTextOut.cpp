/*
 * Collects diagnostic lines in one fixed buffer and keeps the library's character set open for as
 * long as the collector lives. AddLine appends until the buffer is full, and Flush or Reset
 * empties it again. One file-level pointer, which the collector itself neither sets nor clears,
 * gives other code access to it.
 */
#include "Legacy/Scene/CKDebugTextOut.h"

#include "Legacy/Graphics/Core/GfxValueTypes.h"
#include "Legacy/Graphics/Textures/GfxCharset.h"

#include <cstring>

namespace
{
CKDebugTextOut* s_pDebugTextOut = nullptr;

// An ARGB word as the library's colour.
GfxRGBA DebugTextColour(std::uint32_t a_uArgb)
{
    return {std::uint8_t(a_uArgb >> 16), std::uint8_t(a_uArgb >> 8), std::uint8_t(a_uArgb), std::uint8_t(a_uArgb >> 24)};
}
} // namespace

CKDebugTextOut* KGetDebugTextOut()
{
    return s_pDebugTextOut;
}

void KSetDebugTextOut(CKDebugTextOut* a_pOut)
{
    s_pDebugTextOut = a_pOut;
}

CKDebugTextOut::CKDebugTextOut()
{
    m_bOpened = GfxCharsetOpen();
    if (m_bOpened)
    {
        const GfxRGBA oForeground = DebugTextColour(Foreground), oBackground = DebugTextColour(Background);
        m_pCharset = GfxCharsetCreate(&oForeground, &oBackground);
    }
}

CKDebugTextOut::~CKDebugTextOut()
{
    if (m_pCharset)
        GfxCharsetDestroy(m_pCharset);
    if (m_bOpened)
        GfxCharsetClose();
}

void CKDebugTextOut::AddLine(const char* a_pText)
{
    if (!a_pText)
        return;
    const std::size_t uLength = std::strlen(a_pText);
    // After Reset the length is 1, leaving room for 4093 characters: line feed at 4094, terminator
    // at 4095, the last byte.
    if (uLength + 1 > std::size_t(BufferSize - 1 - m_iLength))
        return;
    std::memcpy(m_aBuffer + m_iLength, a_pText, uLength);
    m_iLength += int(uLength);
    m_aBuffer[m_iLength++] = '\n';
    m_aBuffer[m_iLength] = '\0';
}

void CKDebugTextOut::Flush()
{
    GfxCharsetBufferFlush();
    Reset();
}

void CKDebugTextOut::Reset()
{
    m_aBuffer[0] = '\n';
    m_aBuffer[1] = '\0';
    m_iLength = 1;
}
