#pragma once

#include <cstdint>

struct GfxCharset;

// The legacy engine's collector of diagnostic lines: lines separated by
// line feeds in a 4096-byte buffer. The game loop adds the renderer's
// statistics line each frame and at the end of the frame flushes it (draws
// the library's queued text) or resets it (CKGameLoop::WriteDebugText); the
// collected lines themselves are discarded, not drawn.
class CKDebugTextOut
{
public:
    static constexpr int BufferSize = 4096;
    static constexpr std::uint32_t Foreground = 0xFFFFFFFFu;
    static constexpr std::uint32_t Background = 0xC8646464u;

    // Opens the library's debug character sets (GfxCharset) and makes one,
    // white on translucent grey; without a device that can make its raster
    // there is none (HasCharset).
    CKDebugTextOut();
    CKDebugTextOut(const CKDebugTextOut&) = delete;
    CKDebugTextOut& operator=(const CKDebugTextOut&) = delete;
    virtual ~CKDebugTextOut();

    // Appends the line and a line feed; a line that would bring the length
    // past 4095 is dropped.
    void AddLine(const char* a_pText);
    // Draws the library's buffered text in one batch (GfxCharsetBufferFlush),
    // then Reset.
    void Flush();
    // The buffer becomes a single line feed (length 1).
    void Reset();

    const char* GetText() const { return m_aBuffer; }
    int GetLength() const { return m_iLength; }
    bool HasCharset() const { return m_pCharset != nullptr; }
    GfxCharset* GetCharset() const { return m_pCharset; }

private:
    GfxCharset* m_pCharset = nullptr;
    bool m_bOpened = false;
    int m_iLength = 0;
    char m_aBuffer[BufferSize] = {};
};

// The collector of the running legacy game, or null.
CKDebugTextOut* KGetDebugTextOut();
void KSetDebugTextOut(CKDebugTextOut* a_pOut);

