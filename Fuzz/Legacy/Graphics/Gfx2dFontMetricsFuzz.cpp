// A font metrics file of any version through the metrics reader. The input
// is the file "mem:fonts\Fuzz.met" of a memory file system (prefix "mem:",
// one slot) that also reports "mem:fonts\mInk" as existing; the fonts'
// dictionary holds the textures "Ink" (16 x 16, one colour) and "Grid" (a
// marker grid of bands 8 high), with pixels. A font read must name only its
// own glyphs and is then measured, drawn and laid out, and written as a
// chunk that reads back.
#include "Gfx2dFuzzStart.h"

#include "Legacy/Graphics/Textures/GfxDevice.h"
#include "Legacy/Graphics/Textures/GfxFileSystem.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dBrush.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dFont.h"

#include "Tools/LegacyRecords/oGfx2dRecords.h"
#include "Tools/LegacyRecords/oGfxTextureRecords.h"

#include <cstring>
#include <strings.h>

namespace
{
// Each input is served to the font reader as an in-memory file, and the resulting font is checked,
// rewritten and drawn. Setup runs once and registers the callbacks below. After that, each run
// only repoints s_pGfxMemData and s_uGfxMemSize before asking for the font, and the open, read,
// seek and end callbacks work from these globals. The bytes are borrowed from the fuzzer and never
// copied or freed here.
const std::uint8_t* s_pGfxMemData = nullptr;
std::size_t s_uGfxMemSize = 0;
GfxFsFile s_oGfxMemSlot;
GfxFileSystem s_oGfxMemSystem;
Gfx2dBrush* s_pGfx2dMetricsBrush = nullptr;

// Index 0 is the sole slot and other indices give null, so two files cannot be open independently:
// a second open would reset the first one's position.
GfxFsFile* GfxMemSlot(GfxFileSystem*, std::int32_t a_iIndex)
{
    return a_iIndex == 0 ? &s_oGfxMemSlot : nullptr;
}

int GfxMemOpen(GfxFileSystem*, GfxFsFile* a_pFile, const char* a_pPath, std::uint32_t)
{
    // The match ignores case. The second path that GfxMemExists reports is refused here, so it
    // exists but cannot be opened.
    if (strcasecmp(a_pPath, "mem:fonts\\Fuzz.met") != 0)
        return 0;
    a_pFile->m_uPosition = 0;
    a_pFile->m_uSize = s_uGfxMemSize;
    a_pFile->m_iState = GfxFsStateReady;
    return 1;
}

std::uint32_t GfxMemRead(GfxFsFile* a_pFile, void* a_pBuffer, std::uint32_t a_uBytes)
{
    // Open, read and seek all keep the position at or below the size, so this unsigned subtraction
    // cannot wrap. A read past the end is cut short: with 100 bytes, position 90 and 64 wanted, 10
    // are copied and returned.
    const std::uint64_t uLeft = s_uGfxMemSize - a_pFile->m_uPosition;
    const std::uint32_t n = std::uint32_t(uLeft < a_uBytes ? uLeft : a_uBytes);
    std::memcpy(a_pBuffer, s_pGfxMemData + a_pFile->m_uPosition, n);
    a_pFile->m_uPosition += n;
    return n;
}

std::int64_t GfxMemSeek(GfxFsFile* a_pFile, std::int64_t a_iOffset, int a_iWhence)
{
    // Whence 1 counts from the start, 2 from the current position and any other value from the
    // end. With 100 bytes, whence 2, position 90 and offset -20 give 70, while offset 11 gives
    // 101, which returns -1 and leaves the position alone.
    const std::int64_t iBase = a_iWhence == 1 ? 0 : a_iWhence == 2 ? std::int64_t(a_pFile->m_uPosition) : std::int64_t(s_uGfxMemSize);
    const std::int64_t i = iBase + a_iOffset;
    if (i < 0 || i > std::int64_t(s_uGfxMemSize))
        return -1;
    a_pFile->m_uPosition = std::uint64_t(i);
    return i;
}

int GfxMemExists(GfxFileSystem*, const char* a_pPath)
{
    return strcasecmp(a_pPath, "mem:fonts\\Fuzz.met") == 0 || strcasecmp(a_pPath, "mem:fonts\\mInk") == 0;
}

void GfxMemClose(GfxFsFile*) {}

int GfxMemAtEnd(GfxFsFile* a_pFile)
{
    return a_pFile->m_uPosition >= s_uGfxMemSize;
}

// Builds a one-texture dictionary in memory, reads it through the library's own reader and moves
// the texture into the fonts' dictionary.
bool GfxFuzzAddTexture(const oSGfxTextureRecord& a_rTexture)
{
    const std::vector<std::uint8_t> vBytes = oGfxImageDictionary({a_rTexture});
    GfxStream* pStream = GfxFuzzOpen2d(vBytes.data(), vBytes.size());
    GfxTexDictionary* pRead = pStream && GfxStreamFindChunk(pStream, GfxChunkImageDictionary, nullptr, nullptr)
                                  ? GfxTexDictionaryStreamReadImages(pStream)
                                  : nullptr;
    if (pStream)
        GfxStreamClose(pStream, nullptr);
    GfxTexture* pTexture = pRead ? GfxTexDictionaryFindTexture(pRead, a_rTexture.m_sName.c_str()) : nullptr;
    if (!pTexture)
        return false;
    // The texture must leave the dictionary it was read into before that one is destroyed below.
    GfxTextureRemoveFromDictionary(pTexture);
    GfxTexDictionaryAddTexture(Gfx2dFontsGetTexDictionary(), pTexture);
    GfxTexDictionaryDestroy(pRead);
    return true;
}

bool Gfx2dFuzzMetricsStart()
{
    GfxDeviceSetPixelMemory(true);
    if (!GfxFuzzStart2d() || !GfxFsManagerInit())
        return false;
    // The slot getter is set ahead of the setup call; the file callbacks follow it and are all in
    // place before registration.
    s_oGfxMemSystem.m_uCallerRecord = 1;
    s_oGfxMemSystem.m_pfnGetSlot = &GfxMemSlot;
    if (GfxFsSetup(&s_oGfxMemSystem, 1, "mem", "mem:") != 1)
        return false;
    s_oGfxMemSystem.m_pfnOpen = &GfxMemOpen;
    s_oGfxMemSystem.m_pfnClose = &GfxMemClose;
    s_oGfxMemSystem.m_pfnRead = &GfxMemRead;
    s_oGfxMemSystem.m_pfnSeek = &GfxMemSeek;
    s_oGfxMemSystem.m_pfnExists = &GfxMemExists;
    s_oGfxMemSystem.m_pfnAtEnd = &GfxMemAtEnd;
    if (!GfxFsRegister(&s_oGfxMemSystem) || !Gfx2dFontSetPath("mem:fonts\\"))
        return false;
    oSGfxTextureRecord oInk;
    oInk.m_sName = "Ink";
    oInk.m_vLevels.push_back(oGfxMakeImage32(16, 16, 64, [](std::int32_t, std::int32_t) { return 0xFFFFFFFFu; }));
    oSGfxTextureRecord oGrid;
    oGrid.m_sName = "Grid";
    oGrid.m_vLevels.push_back(oGfxMetricsGrid(64, 32, 8, {{6, 10, 4}, {3, 3}, {20}}, 0xFF0000FFu, 0, nullptr));
    s_pGfx2dMetricsBrush = Gfx2dBrushCreate();
    return s_pGfx2dMetricsBrush && GfxFuzzAddTexture(oInk) && GfxFuzzAddTexture(oGrid);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    // The static initialiser runs on the first input only, so later inputs share the textures,
    // brush and file system. A failed setup traps instead of letting runs pass without testing
    // anything.
    static const bool s_bStarted = Gfx2dFuzzMetricsStart();
    if (!s_bStarted)
        __builtin_trap();
    // Both must be set before the font read, since GfxMemOpen takes the file size from them.
    s_pGfxMemData = a_pData;
    s_uGfxMemSize = a_uSize;
    Gfx2dFont* pFont = Gfx2dFontRead("Fuzz");
    if (pFont)
    {
        // Every table entry names a glyph the font has.
        for (const std::int16_t i : pFont->m_aiDirect)
            if (i >= pFont->m_iGlyphCount)
                __builtin_trap();
        // As above, only the upper bound is checked, so negative entries pass. With 3 glyphs, 2
        // and -1 pass and 3 traps.
        for (std::int32_t k = 0; k < pFont->m_iHighLength; ++k)
            if (pFont->m_piHigh[k] >= pFont->m_iGlyphCount)
                __builtin_trap();
        GfxStreamMemory oWritten = GfxFuzzWritten([&](GfxStream* s) { return Gfx2dFontStreamWrite(pFont, s) != nullptr; });
        // The written chunk has a 12-byte header that the size function leaves out: a body of 100
        // bytes must give 112.
        if (oWritten.m_uLength != 12 + Gfx2dFontStreamGetSize(pFont))
            __builtin_trap();
        GfxStreamMemory oBody{oWritten.m_pBuffer + 12, oWritten.m_uLength - 12};
        GfxStream* pBack = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oBody);
        Gfx2dFont* pAgain = Gfx2dFontStreamRead(pBack);
        GfxStreamClose(pBack, nullptr);
        if (!pAgain || pAgain->m_iGlyphCount != pFont->m_iGlyphCount)
            __builtin_trap();
        // oBody points into this buffer, so it is freed only after the stream over it is closed.
        GfxFree(oWritten.m_pBuffer);
        Gfx2dFontDestroy(pAgain);
        GfxFuzzDrawFontCodes(pFont, s_pGfx2dMetricsBrush, a_uSize);
        Gfx2dFontDestroy(pFont);
    }
    GfxError oError;
    GfxErrorGet(&oError);
    return 0;
}
