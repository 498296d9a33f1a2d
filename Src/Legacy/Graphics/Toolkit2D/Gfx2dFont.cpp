/*
 * Keeps a registry of named fonts, maps character codes to glyphs, and measures, draws, loads and
 * saves text in those fonts. Gfx2dFontsOpen must run before a font is created, because fonts and
 * registry entries come from the free lists it makes. A loaded font carries a draw function chosen
 * by its glyph kind: bitmap glyphs become textured quads gathered in the context's vertex batch,
 * outline glyphs are stroked as paths. Drawing, measuring and box layout share one glyph lookup
 * and work in em units, which the text size scales. Gfx2dFontsClose destroys the fonts still
 * registered, then the shared dictionary and pools.
 */
#include "Legacy/Graphics/Toolkit2D/Gfx2dFont.h"

#include "Legacy/Graphics/Core/GfxArray.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxIm3D.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dBrush.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dFill.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dPath.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dStroke.h"

#include <cmath>
#include <cstring>

namespace
{
// A non-null font list also marks the module as open: Gfx2dFontsOpen returns early on it and
// Gfx2dFontCreate refuses to work without it.
GfxFreeList* s_pGfx2dFonts = nullptr;
GfxFreeList* s_pGfx2dFontEntries = nullptr;
// Singly linked, newest entry first. An entry owns its copy of the name, and the fonts still
// listed here are destroyed by Gfx2dFontsClose.
Gfx2dFontEntry* s_pGfx2dFontRegistry = nullptr;
// The dictionary in use may be replaced by a caller's, while the own one below is remembered
// separately so that only it is destroyed at close.
GfxTexDictionary* s_pGfx2dFontDictionary = nullptr;
GfxTexDictionary* s_pGfx2dFontOwnDictionary = nullptr;
// In both pools the first number is the blocks added per growth, the second the blocks made at
// creation.
std::uint32_t s_auGfx2dFontPool[2] = {8, 1};
std::uint32_t s_auGfx2dFontEntryPool[2] = {16, 1};
std::uint16_t s_auGfx2dQuadIndices[64 * 6];

constexpr std::uint32_t Gfx2dFontHint = 0x199;
constexpr std::uint32_t Gfx2dFontVersion = 0x01000001;
// 16 bytes of texture coordinates, 4 of advance and 1 of texture slot make the 21 bytes of a
// stored bitmap glyph.
constexpr std::uint32_t Gfx2dFontBitmapGlyphBytes = 21;
// An outline glyph without a path is four words: 4 * 4 = 16 bytes. A path only adds to that, so
// this serves as the lower bound when a count is checked against the stream.
constexpr std::uint32_t Gfx2dFontOutlineGlyphMinBytes = 16;
// The batch is flushed once 6 * quads exceeds this. With 63 quads, 378 is not above the limit and
// a 64th still goes in; with 64, 384 is, so a batch never outgrows the 64 quads of the index
// table.
constexpr std::uint32_t Gfx2dFontQuadIndexLimit = 378;

Gfx2dGlyph* Gfx2dFontGlyphs(const Gfx2dFont* a_pFont)
{
    return a_pFont->m_pGlyphs ? static_cast<Gfx2dGlyph*>(a_pFont->m_pGlyphs->m_pData) : nullptr;
}

// Slots really held by the array, which can differ from m_iGlyphCount; Gfx2dFontGetGlyph checks
// against both.
std::uint32_t Gfx2dFontGlyphSlots(const Gfx2dFont* a_pFont)
{
    return a_pFont->m_pGlyphs ? a_pFont->m_pGlyphs->m_uCount : 0;
}

// The code at a_uIndex of a string of the font's width.
std::uint32_t Gfx2dFontCodeAt(const Gfx2dFont* a_pFont, const void* a_pString, std::size_t a_uIndex)
{
    // Reading unsigned bytes keeps narrow codes above 127 positive and lets a wide string start at
    // an odd address. Wide codes are low byte first: bytes 0x41, 0x01 give 0x0141.
    const auto* p = static_cast<const std::uint8_t*>(a_pString);
    if (a_pFont->m_uFlags & Gfx2dFontWideStrings)
        return std::uint32_t(p[2 * a_uIndex]) | std::uint32_t(p[2 * a_uIndex + 1]) << 8;
    return p[a_uIndex];
}

// Counts codes, not bytes, up to the zero code; a wide string ends at two zero bytes that form one
// code.
std::size_t Gfx2dFontLength(const Gfx2dFont* a_pFont, const void* a_pString)
{
    std::size_t n = 0;
    while (Gfx2dFontCodeAt(a_pFont, a_pString, n) != 0)
        ++n;
    return n;
}

// With ramps on, the colour at s is start + change * s per channel: a red start of 1 with a change
// of -0.5 gives 0.75 at s = 0.5. Red goes to the lowest byte and alpha to the highest. Without
// ramps the brush's plain colour is passed on and s has no effect.
std::uint32_t Gfx2dFontRampColour(const Gfx2dBrush* a_pBrush, const Gfx2dBrushRamp& a_rRamp, float s)
{
    if (!(a_pBrush->m_uFlags & Gfx2dBrushColourRamps))
    {
        std::uint32_t u = 0;
        std::memcpy(&u, &a_pBrush->m_oColour, 4);
        return u;
    }
    const GfxRGBAReal& a = a_rRamp.m_oStart.m_oColour;
    const GfxRGBAReal& c = a_rRamp.m_oChange.m_oColour;
    return std::uint32_t(Gfx2dBrushChannelByte(a.m_fRed + c.m_fRed * s))
           | std::uint32_t(Gfx2dBrushChannelByte(a.m_fGreen + c.m_fGreen * s)) << 8
           | std::uint32_t(Gfx2dBrushChannelByte(a.m_fBlue + c.m_fBlue * s)) << 16
           | std::uint32_t(Gfx2dBrushChannelByte(a.m_fAlpha + c.m_fAlpha * s)) << 24;
}

void Gfx2dFontVertex(GfxIm3DVertex& a_rOut, float x, float y, float z, std::uint32_t a_uColour, float u, float v)
{
    a_rOut.m_fX = x;
    a_rOut.m_fY = y;
    a_rOut.m_fZ = z;
    std::memcpy(&a_rOut.m_oColour, &a_uColour, 4);
    a_rOut.m_fU = u;
    a_rOut.m_fV = v;
}

void Gfx2dFontSubmit(const GfxIm3DVertex* a_pBatch, std::uint32_t a_uQuads, const GfxMatrix* a_pView)
{
    // Each quad is four vertices and six indices, so 2 quads submit 8 vertices and 12 indices. The
    // index table is shared by all batches, so quads must start at the front of a_pBatch.
    Gfx2dSubmitBatch(a_pBatch, 4 * a_uQuads, a_pView, 5, GfxPrimitiveTriList, s_auGfx2dQuadIndices, std::int32_t(6 * a_uQuads));
}

// Text placement: the pen's baseline at (x, y), em units scaled by size.
bool Gfx2dFontPlace(const Gfx2dFont* a_pFont, const float* a_pfPen, float a_fSize)
{
    // After a true result the caller owes one Gfx2dPop. The baseline shift comes after the scale
    // because it is in em units: with size 20, baseline 0.25 and pen y 100, glyph y 0 lands at 95
    // and glyph y 0.25 at 100.
    if (!Gfx2dPush())
        return false;
    Gfx2dTranslate(a_pfPen[0], a_pfPen[1]);
    Gfx2dScale(a_fSize, a_fSize);
    Gfx2dTranslate(0, -a_pFont->m_fBaseline);
    return true;
}

// Draws the first a_uCount codes of a string.
Gfx2dFont* Gfx2dFontDrawCodes(Gfx2dFont* a_pFont, const void* a_pString, std::size_t a_uCount, float a_fSize, float* a_pfPen,
                              Gfx2dBrush* a_pBrush)
{
    // Copy the codes (and a terminator) so the drawer sees a string of its own.
    const std::size_t uUnit = (a_pFont->m_uFlags & Gfx2dFontWideStrings) ? 2 : 1;
    // The count is in codes, so five codes of a wide font need (5 + 1) * 2 = 12 bytes.
    auto* pCopy = static_cast<std::uint8_t*>(GfxMalloc((a_uCount + 1) * uUnit, GfxHintFunction | Gfx2dFontHint));
    if (!pCopy)
        return nullptr;
    std::memcpy(pCopy, a_pString, a_uCount * uUnit);
    std::memset(pCopy + a_uCount * uUnit, 0, uUnit);
    Gfx2dFont* pResult = Gfx2dFontDraw(a_pFont, pCopy, a_fSize, a_pfPen, a_pBrush);
    GfxFree(pCopy);
    return pResult;
}

// The size is in bytes and need not be a multiple of four: the 21-byte glyph records come through
// here too. A short read sets the error code, so callers only pass the failure on.
bool Gfx2dFontReadWords(GfxStream* a_pStream, void* a_pOut, std::uint32_t a_uBytes)
{
    if (GfxStreamReadExact(a_pStream, a_pOut, a_uBytes))
        return true;
    GfxErrorSetCode(E_GFX_READ);
    return false;
}

// A table entry names no glyph (negative) or one below the glyph count.
bool Gfx2dFontEntryValid(std::int16_t a_iEntry, std::int32_t a_iGlyphs)
{
    // The upper bound matters only for entries of 0 and up: with 10 glyphs, -1 and 9 pass and 10
    // fails.
    return a_iEntry < 0 || a_iEntry < a_iGlyphs;
}
} // namespace

// Takes effect at the next Gfx2dFontsOpen, the only place the sizes are read; a list that already
// exists keeps its own.
void Gfx2dFontsSetFontPool(std::uint32_t a_uBlocksPerGrowth, std::uint32_t a_uBlocksAtCreation)
{
    s_auGfx2dFontPool[0] = a_uBlocksPerGrowth;
    s_auGfx2dFontPool[1] = a_uBlocksAtCreation;
}

void Gfx2dFontsSetEntryPool(std::uint32_t a_uBlocksPerGrowth, std::uint32_t a_uBlocksAtCreation)
{
    s_auGfx2dFontEntryPool[0] = a_uBlocksPerGrowth;
    s_auGfx2dFontEntryPool[1] = a_uBlocksAtCreation;
}

// Returns 0 when already open as well as on failure, but only a failure tears things down. The
// dictionary is made last and only if the earlier parts succeeded, so testing it alone covers them
// all.
int Gfx2dFontsOpen()
{
    if (s_pGfx2dFonts)
        return 0;
    s_pGfx2dFonts = GfxFreeListCreate(sizeof(Gfx2dFont), s_auGfx2dFontPool[0], 4, s_auGfx2dFontPool[1], nullptr,
                                      GfxHintGlobal | Gfx2dFontHint);
    s_pGfx2dFontEntries = GfxFreeListCreate(sizeof(Gfx2dFontEntry), s_auGfx2dFontEntryPool[0], 4, s_auGfx2dFontEntryPool[1], nullptr,
                                            GfxHintGlobal | Gfx2dFontHint);
    s_pGfx2dFontOwnDictionary =
        s_pGfx2dFonts && s_pGfx2dFontEntries && Gfx2dFontMetricsOpen() ? GfxTexDictionaryCreate() : nullptr;
    if (!s_pGfx2dFontOwnDictionary)
    {
        Gfx2dFontsClose();
        return 0;
    }
    s_pGfx2dFontDictionary = s_pGfx2dFontOwnDictionary;
    // Quad q uses vertices 4q to 4q + 3 as triangles (0, 1, 2) and (1, 3, 2), which turn the same
    // way and share the edge 1-2. Quad 1 gives 4, 5, 6, 5, 7, 6. Gfx2dFontDrawBitmap must write
    // its corners in the matching order.
    for (std::uint16_t q = 0; q < 64; ++q)
    {
        const std::uint16_t b = std::uint16_t(4 * q);
        const std::uint16_t au[6] = {b, std::uint16_t(b + 1), std::uint16_t(b + 2), std::uint16_t(b + 1), std::uint16_t(b + 3),
                                     std::uint16_t(b + 2)};
        std::memcpy(s_auGfx2dQuadIndices + 6 * q, au, sizeof(au));
    }
    s_pGfx2dFontRegistry = nullptr;
    return 1;
}

int Gfx2dFontsClose()
{
    // Fonts go first, since destroying them releases textures and returns blocks to the font list,
    // both of which are torn down further below. The head moves on before its entry is freed.
    while (Gfx2dFontEntry* e = s_pGfx2dFontRegistry)
    {
        s_pGfx2dFontRegistry = e->m_pNext;
        GfxFree(e->m_pName);
        Gfx2dFontDestroy(e->m_pFont);
        GfxFreeListFree(s_pGfx2dFontEntries, e);
    }
    // A dictionary installed through Gfx2dFontsSetTexDictionary stays with its caller; only the
    // module's own is destroyed.
    if (s_pGfx2dFontOwnDictionary)
        GfxTexDictionaryDestroy(s_pGfx2dFontOwnDictionary);
    s_pGfx2dFontOwnDictionary = s_pGfx2dFontDictionary = nullptr;
    Gfx2dFontMetricsClose();
    GfxFreeListDestroy(s_pGfx2dFonts);
    GfxFreeListDestroy(s_pGfx2dFontEntries);
    s_pGfx2dFonts = s_pGfx2dFontEntries = nullptr;
    return 1;
}

// The null test keeps a null argument from matching while the module is closed and its own
// dictionary is null too.
bool Gfx2dFontsIsOwnTexDictionary(const GfxTexDictionary* a_pDictionary)
{
    return a_pDictionary && a_pDictionary == s_pGfx2dFontOwnDictionary;
}

GfxTexDictionary* Gfx2dFontsGetTexDictionary()
{
    return s_pGfx2dFontDictionary;
}

// Returns the new dictionary, not the one it replaces. With null set, bitmap fonts load their
// textures under whichever dictionary is current at the time.
GfxTexDictionary* Gfx2dFontsSetTexDictionary(GfxTexDictionary* a_pDictionary)
{
    s_pGfx2dFontDictionary = a_pDictionary;
    return a_pDictionary;
}

Gfx2dFont* Gfx2dFontCreate()
{
    if (!s_pGfx2dFonts)
        return nullptr;
    auto* pFont = static_cast<Gfx2dFont*>(GfxFreeListAlloc(s_pGfx2dFonts, GfxHintObject | Gfx2dFontHint));
    if (!pFont)
        return nullptr;
    std::memset(pFont, 0, sizeof(*pFont));
    pFont->m_iKind = Gfx2dFontKindOutline;
    // Zero is a valid glyph index, so the cleared table has to be filled with -1 to mean that no
    // code has a glyph yet.
    for (std::int16_t& r : pFont->m_aiDirect)
        r = -1;
    // A failed array does not fail the call: the font comes back without glyph storage and with
    // the error code set, so callers that need glyphs test m_pGlyphs, as Gfx2dFontStreamRead does.
    pFont->m_pGlyphs = GfxArrayCreateEmpty(sizeof(Gfx2dGlyph), Gfx2dFontHint);
    if (!pFont->m_pGlyphs)
        GfxErrorSetCode(E_GFX_NOMEM);
    pFont->m_pfnDraw = &Gfx2dFontDrawBitmap;
    return pFont;
}

// Works on a half-loaded font, as Gfx2dFontStreamRead relies on. The registry is not touched here,
// so a registered font has to be unregistered first or its entry keeps pointing at it.
int Gfx2dFontDestroy(Gfx2dFont* a_pFont)
{
    if (!a_pFont)
        return 0;
    Gfx2dGlyph* pGlyphs = Gfx2dFontGlyphs(a_pFont);
    // Walks the array's slots rather than m_iGlyphCount, so outlines are released even when the
    // count was never set.
    for (std::uint32_t i = 0, n = Gfx2dFontGlyphSlots(a_pFont); i < n; ++i)
        Gfx2dPathDestroy(pGlyphs[i].m_pOutline);
    if (a_pFont->m_pGlyphs)
        GfxArrayDestroy(a_pFont->m_pGlyphs);
    GfxFree(a_pFont->m_piHigh);
    // The font holds the texture references. The m_pTexture pointers in the glyphs are plain
    // copies of these and are not released on their own.
    for (GfxTexture*& rpTexture : a_pFont->m_apTextures)
    {
        if (rpTexture)
            GfxTextureRelease(rpTexture);
        rpTexture = nullptr;
    }
    GfxFreeListFree(s_pGfx2dFonts, a_pFont);
    return 1;
}

// The name is copied, but the font is not: from here on Gfx2dFontsClose will destroy it unless it
// is unregistered. Names are not checked for duplicates; the newest entry goes in front and hides
// an older one of the same name.
Gfx2dFont* Gfx2dFontRegister(Gfx2dFont* a_pFont, const char* a_pName)
{
    if (!a_pFont || !a_pName || !s_pGfx2dFontEntries)
        return nullptr;
    auto* pEntry = static_cast<Gfx2dFontEntry*>(GfxFreeListAlloc(s_pGfx2dFontEntries, GfxHintObject | Gfx2dFontHint));
    if (!pEntry)
        return nullptr;
    const std::size_t n = std::strlen(a_pName);
    pEntry->m_pName = static_cast<char*>(GfxMalloc(n + 1, GfxHintObject | Gfx2dFontHint));
    if (!pEntry->m_pName)
    {
        GfxFreeListFree(s_pGfx2dFontEntries, pEntry);
        return nullptr;
    }
    std::memcpy(pEntry->m_pName, a_pName, n + 1);
    pEntry->m_pFont = a_pFont;
    pEntry->m_pNext = s_pGfx2dFontRegistry;
    s_pGfx2dFontRegistry = pEntry;
    return a_pFont;
}

// Removes the entry and leaves the font alive, so destroying it is the caller's business again.
// Returns null if the font is not registered.
Gfx2dFont* Gfx2dFontUnregister(Gfx2dFont* a_pFont)
{
    Gfx2dFontEntry* pPrevious = nullptr;
    Gfx2dFontEntry* pEntry = Gfx2dFontFindEntryByFont(a_pFont, &pPrevious);
    if (!pEntry)
        return nullptr;
    (pPrevious ? pPrevious->m_pNext : s_pGfx2dFontRegistry) = pEntry->m_pNext;
    GfxFree(pEntry->m_pName);
    GfxFreeListFree(s_pGfx2dFontEntries, pEntry);
    return a_pFont;
}

// Exact, case-sensitive match by a linear walk from the newest entry.
Gfx2dFontEntry* Gfx2dFontFindEntry(const char* a_pName)
{
    if (!a_pName)
        return nullptr;
    for (Gfx2dFontEntry* e = s_pGfx2dFontRegistry; e; e = e->m_pNext)
        if (std::strcmp(e->m_pName, a_pName) == 0)
            return e;
    return nullptr;
}

Gfx2dFontEntry* Gfx2dFontLookupEntry(const char* a_pName)
{
    return Gfx2dFontFindEntry(a_pName);
}

Gfx2dFont* Gfx2dFontFind(const char* a_pName)
{
    const Gfx2dFontEntry* e = Gfx2dFontFindEntry(a_pName);
    return e ? e->m_pFont : nullptr;
}

// On a match the previous entry is handed back for unlinking, null meaning the match is the head.
// Without a match *a_ppPrevious keeps the value it had.
Gfx2dFontEntry* Gfx2dFontFindEntryByFont(const Gfx2dFont* a_pFont, Gfx2dFontEntry** a_ppPrevious)
{
    Gfx2dFontEntry* pPrevious = nullptr;
    for (Gfx2dFontEntry* e = s_pGfx2dFontRegistry; e; pPrevious = e, e = e->m_pNext)
        if (e->m_pFont == a_pFont)
        {
            if (a_ppPrevious)
                *a_ppPrevious = pPrevious;
            return e;
        }
    return nullptr;
}

std::int32_t Gfx2dFontGetKind(const Gfx2dFont* a_pFont)
{
    return a_pFont ? a_pFont->m_iKind : -1;
}

std::int32_t Gfx2dFontGetGlyphCount(const Gfx2dFont* a_pFont)
{
    return a_pFont ? a_pFont->m_iGlyphCount : 0;
}

Gfx2dFont* Gfx2dFontSetSpacing(Gfx2dFont* a_pFont, float a_fSpacing)
{
    if (a_pFont)
        a_pFont->m_fSpacing = a_fSpacing;
    return a_pFont;
}

// Codes below 128 index the direct table; higher ones index the high table from m_iHighFirst. With
// a first code of 160 and a length of 96, code 200 reads entry 40 and code 256 has no glyph. Null
// means the code cannot be drawn.
Gfx2dGlyph* Gfx2dFontGetGlyph(const Gfx2dFont* a_pFont, std::uint32_t a_uCode)
{
    if (!a_pFont)
        return nullptr;
    std::int32_t iGlyph = -1;
    if (a_uCode < 128)
        iGlyph = a_pFont->m_aiDirect[a_uCode];
    else
    {
        // The 64-bit difference stays exact for any 32-bit code and first code, so a code below
        // the table comes out negative instead of wrapping into range.
        const std::int64_t i = std::int64_t(a_uCode) - a_pFont->m_iHighFirst;
        if (a_pFont->m_piHigh && i >= 0 && i < a_pFont->m_iHighLength)
            iGlyph = a_pFont->m_piHigh[i];
    }
    if (iGlyph < 0 || iGlyph >= a_pFont->m_iGlyphCount || std::uint32_t(iGlyph) >= Gfx2dFontGlyphSlots(a_pFont))
        return nullptr;
    return Gfx2dFontGlyphs(a_pFont) + iGlyph;
}

// Returns the first of the new glyphs but leaves m_iGlyphCount alone; until the caller raises it,
// Gfx2dFontGetGlyph does not hand them out.
Gfx2dGlyph* Gfx2dFontAddGlyphs(Gfx2dFont* a_pFont, std::uint32_t a_uCount)
{
    if (!a_pFont || !a_pFont->m_pGlyphs || a_uCount == 0)
        return nullptr;
    auto* pFirst = static_cast<Gfx2dGlyph*>(GfxArrayAppendN(a_pFont->m_pGlyphs, a_uCount, Gfx2dFontHint));
    // Cleared so that a load failing halfway leaves null outlines, not stray pointers, for
    // Gfx2dFontDestroy.
    if (pFirst)
        std::memset(pFirst, 0, std::size_t(a_uCount) * sizeof(Gfx2dGlyph));
    return pFirst;
}

// With a null a_puOut it only counts, so a caller can ask for the number first and then pass an
// array of that size.
std::int32_t Gfx2dFontGetCodes(const Gfx2dFont* a_pFont, std::uint32_t* a_puOut)
{
    std::int32_t n = 0;
    if (!a_pFont)
        return 0;
    for (std::uint32_t c = 0; c < 128; ++c)
        if (Gfx2dFontGetGlyph(a_pFont, c))
        {
            if (a_puOut)
                a_puOut[n] = c;
            ++n;
        }
    for (std::int32_t i = 0; i < a_pFont->m_iHighLength && a_pFont->m_piHigh; ++i)
    {
        const std::int64_t c = std::int64_t(a_pFont->m_iHighFirst) + i;
        // Codes below 128 are answered by the direct table and were listed above, so a high table
        // starting at, say, 120 has its first 8 entries passed over. The upper limit is the
        // largest code a wide string can hold.
        if (c >= 128 && c <= 0xFFFF && Gfx2dFontGetGlyph(a_pFont, std::uint32_t(c)))
        {
            if (a_puOut)
                a_puOut[n] = std::uint32_t(c);
            ++n;
        }
    }
    return n;
}

// An empty string can be drawn. The first code without a glyph ends the scan with 0, and that
// includes spaces and line feeds if the font has none for them.
int Gfx2dFontCanDrawString(const Gfx2dFont* a_pFont, const void* a_pString)
{
    if (!a_pFont || !a_pString)
        return 0;
    for (std::size_t i = 0;; ++i)
    {
        const std::uint32_t c = Gfx2dFontCodeAt(a_pFont, a_pString, i);
        if (c == 0)
            return 1;
        if (!Gfx2dFontGetGlyph(a_pFont, c))
            return 0;
    }
}

// The width is in em units and includes the spacing after the last glyph: three glyphs of advance
// 0.5 with spacing 0.1 give 1.8, which is 36 at size 20. Codes without a glyph add neither width
// nor count.
Gfx2dFont* Gfx2dFontMeasure(Gfx2dFont* a_pFont, const void* a_pString, float* a_pfWidth, std::int32_t* a_piCount)
{
    if (!a_pFont || !a_pString)
        return nullptr;
    float w = 0;
    std::int32_t n = 0;
    for (std::size_t i = 0;; ++i)
    {
        const std::uint32_t c = Gfx2dFontCodeAt(a_pFont, a_pString, i);
        if (c == 0)
            break;
        if (const Gfx2dGlyph* g = Gfx2dFontGetGlyph(a_pFont, c))
        {
            w += g->m_fAdvance + a_pFont->m_fSpacing;
            ++n;
        }
    }
    if (a_pfWidth)
        *a_pfWidth = w;
    if (a_piCount)
        *a_piCount = n;
    return a_pFont;
}

float Gfx2dFontGetPixelSize(const Gfx2dFont* a_pFont)
{
    GfxVector2 vY{};
    if (!a_pFont || !Gfx2dGetViewVectors(nullptr, &vY, nullptr))
        return 0;
    // The length of the view's y vector is used, so rotation does not change the result: a vector
    // of (3, 4) has length 5, and a font height of 1.2 gives 6.
    return a_pFont->m_fHeight * std::sqrt(vY.x * vY.x + vY.y * vY.y);
}

float Gfx2dFontConstant()
{
    return 10.0f;
}

// Checks the arguments once and hands over to the drawer set when the font was loaded, so callers
// need not know the glyph kind.
Gfx2dFont* Gfx2dFontDraw(Gfx2dFont* a_pFont, const void* a_pString, float a_fSize, float* a_pfPen, Gfx2dBrush* a_pBrush)
{
    if (!a_pFont || !a_pString || !a_pfPen || !a_pBrush || !a_pFont->m_pfnDraw)
        return nullptr;
    return a_pFont->m_pfnDraw(a_pFont, a_pString, a_fSize, a_pfPen, a_pBrush);
}

Gfx2dFont* Gfx2dFontDrawBitmap(Gfx2dFont* a_pFont, const void* a_pString, float a_fSize, float* a_pfPen, Gfx2dBrush* a_pBrush)
{
    auto* pBatch = static_cast<GfxIm3DVertex*>(Gfx2dGetContext()->m_pVertexBatch);
    // Gfx2dFontPlace stands last because it pushes the state: an earlier failed test returns with
    // nothing to pop.
    if (!a_pFont || !a_pString || !a_pfPen || !a_pBrush || !pBatch || !Gfx2dFontPlace(a_pFont, a_pfPen, a_fSize))
        return nullptr;
    const float z = Gfx2dGetLayerDepth();
    const GfxMatrix* pView = Gfx2dGetViewMatrix();
    const Gfx2dBrushRamp* r = a_pBrush->m_aRamps;
    const GfxTexture* pBatchTexture = nullptr;
    std::uint32_t uQuads = 0;
    float u = 0, a = 0;
    bool bFirst = true;
    for (std::size_t i = 0;; ++i)
    {
        const std::uint32_t c = Gfx2dFontCodeAt(a_pFont, a_pString, i);
        if (c == 0)
            break;
        const Gfx2dGlyph* g = Gfx2dFontGetGlyph(a_pFont, c);
        if (!g)
            continue;
        // bFirst forces the render states to be set for the first glyph even if it has no texture,
        // which would otherwise equal the initial null and leave an earlier raster in place.
        const bool bNewTexture = g->m_pTexture != pBatchTexture || bFirst;
        bFirst = false;
        // Quads in one batch share one raster, so the pending ones must go out before the texture
        // changes. A batch that is merely full is submitted too, but keeps its render states.
        if (bNewTexture || 6 * uQuads > Gfx2dFontQuadIndexLimit)
        {
            Gfx2dFontSubmit(pBatch, uQuads, pView);
            uQuads = 0;
            if (bNewTexture)
            {
                pBatchTexture = g->m_pTexture;
                Gfx2dSetRenderState(9, pBatchTexture ? std::intptr_t(pBatchTexture->m_uFilterAddressing & 0xFF) : 0);
                Gfx2dSetRenderState(1, reinterpret_cast<std::intptr_t>(pBatchTexture ? pBatchTexture->m_pRaster : nullptr));
            }
            if (a_pBrush->m_pTexture)
                a_pBrush->m_uFlags &= ~Gfx2dBrushTexCoordRamps;
        }
        // The ramp runs once over ten em units of text: a glyph starting at 2.5 with advance 0.5
        // spans s from 0.25 to 0.3. Neighbouring glyphs continue the ramp instead of restarting
        // it.
        const float s0 = a * 0.1f, s1 = (a + g->m_fAdvance) * 0.1f;
        GfxIm3DVertex* q = pBatch + 4 * uQuads;
        // Corner order is left y 0, left y 1, right y 0, right y 1, as the index table expects.
        // Ramp 1 colours the y 0 edge and ramp 0 the y 1 edge.
        Gfx2dFontVertex(q[0], u, 0, z, Gfx2dFontRampColour(a_pBrush, r[1], s0), g->m_fUL, g->m_fVB);
        Gfx2dFontVertex(q[1], u, 1, z, Gfx2dFontRampColour(a_pBrush, r[0], s0), g->m_fUL, g->m_fVT);
        Gfx2dFontVertex(q[2], u + g->m_fAdvance, 0, z, Gfx2dFontRampColour(a_pBrush, r[1], s1), g->m_fUR, g->m_fVB);
        Gfx2dFontVertex(q[3], u + g->m_fAdvance, 1, z, Gfx2dFontRampColour(a_pBrush, r[0], s1), g->m_fUR, g->m_fVT);
        ++uQuads;
        u += a_pFont->m_fSpacing + g->m_fAdvance;
        a += a_pFont->m_fSpacing + g->m_fAdvance;
    }
    Gfx2dFontSubmit(pBatch, uQuads, pView);
    Gfx2dPop();
    // The pen moves on in the caller's units, so a second string can follow directly. A run of 1.2
    // em at size 20 adds 24; only x changes.
    a_pfPen[0] += u * a_fSize;
    return a_pFont;
}

Gfx2dFont* Gfx2dFontDrawOutline(Gfx2dFont* a_pFont, const void* a_pString, float a_fSize, float* a_pfPen, Gfx2dBrush* a_pBrush)
{
    if (!a_pFont || !a_pString || !a_pfPen || !a_pBrush || !Gfx2dFontPlace(a_pFont, a_pfPen, a_fSize))
        return nullptr;
    for (std::size_t i = 0;; ++i)
    {
        const std::uint32_t c = Gfx2dFontCodeAt(a_pFont, a_pString, i);
        if (c == 0)
            break;
        const Gfx2dGlyph* g = Gfx2dFontGetGlyph(a_pFont, c);
        // A textured glyph is passed over without moving on, whereas one that merely lacks an
        // outline, such as a space, still advances below.
        if (!g || g->m_pTexture)
            continue;
        if (g->m_pOutline)
            Gfx2dPathStrokeImmediate(g->m_pOutline, a_pBrush);
        // The position is carried by the matrix inside the push, so Gfx2dPop undoes it and a_pfPen
        // keeps its value.
        Gfx2dTranslate(a_pFont->m_fSpacing + g->m_fAdvance, 0);
    }
    Gfx2dPop();
    return a_pFont;
}

// The box is x, y, width, height, with lines filled from the top down. Lines break at spaces and
// line feeds. The result is null once the next line would start below the box, even though the
// lines before it have been drawn.
Gfx2dFont* Gfx2dFontDrawInBox(Gfx2dFont* a_pFont, const void* a_pString, float a_fSize, const float* a_pfBox, std::int32_t a_iAlign,
                              Gfx2dBrush* a_pBrush)
{
    // A size of 0 or less would never move the pen down a line.
    if (!a_pFont || !a_pString || !a_pfBox || !(a_fSize > 0))
        return nullptr;
    // Widths are compared in em units, and f turns the leftover em into an offset. A width of 200
    // at size 20 gives W = 10; a line of 6 em leaves 4, so alignment 1 shifts it by 4 * 10 = 40
    // and alignment 2 by 4 * 20 = 80.
    const float W = a_pfBox[2] / a_fSize;
    const float f = a_iAlign == 1 ? a_fSize * 0.5f : a_iAlign == 2 ? a_fSize : 0.0f;
    // The first line sits one text size below the top edge. With y 0, height 50 and size 20 the
    // pens are at 30 and 10; the next, -10, is below the box and ends the text.
    float fPenY = a_pfBox[1] + a_pfBox[3] - a_fSize;
    const std::size_t uLength = Gfx2dFontLength(a_pFont, a_pString);
    const std::size_t uUnit = (a_pFont->m_uFlags & Gfx2dFontWideStrings) ? 2 : 1;
    const auto* pBytes = static_cast<const std::uint8_t*>(a_pString);
    std::size_t uStart = 0, uBreak = 0;
    float m = 0, w = 0;
    bool bAtWord = true;
    for (std::size_t p = 0; p < uLength;)
    {
        const std::uint32_t c = Gfx2dFontCodeAt(a_pFont, a_pString, p);
        if (bAtWord && c == 32)
        {
            bAtWord = false;
            // Remembers the latest place to break and the width up to it. The width is taken
            // before the space's own advance, so a trailing space does not upset the alignment.
            uBreak = p;
            m = w;
        }
        else
        {
            bAtWord = true;
            if (c == 10)
            {
                // The break falls after the line feed, so the next line does not meet it again and
                // break a second time.
                uBreak = p + 1;
                m = w;
            }
        }
        if (const Gfx2dGlyph* g = Gfx2dFontGetGlyph(a_pFont, c))
            w += g->m_fAdvance + a_pFont->m_fSpacing;
        if (w > W || c == 10)
        {
            float afPen[2] = {a_pfBox[0] + (W - m) * f, fPenY};
            const std::size_t uEnd = uBreak > uStart ? uBreak : uStart;
            Gfx2dFontDrawCodes(a_pFont, pBytes + uStart * uUnit, uEnd - uStart, a_fSize, afPen, a_pBrush);
            std::size_t q = uEnd;
            // Spaces at the break are swallowed so that the next line does not start indented.
            while (q < uLength && Gfx2dFontCodeAt(a_pFont, a_pString, q) == 32)
                ++q;
            uStart = uBreak = q;
            // Scanning goes back to the new line's start, because the word that overflowed was
            // already partly measured and must be counted again from width 0.
            p = q;
            w = 0;
            bAtWord = true;
            const float fNext = fPenY - a_fSize;
            // A pen that no longer moves down (a size lost against a far box,
            // or a size or box that is not finite) ends too.
            if (a_pfBox[1] > fNext || !(fNext < fPenY))
                return nullptr;
            fPenY = fNext;
            continue;
        }
        ++p;
    }
    // The last line has not overflowed, so its full width w takes the place of the width at a
    // break.
    float afPen[2] = {a_pfBox[0] + (W - w) * f, fPenY};
    Gfx2dFontDrawCodes(a_pFont, pBytes + uStart * uUnit, uLength - uStart, a_fSize, afPen, a_pBrush);
    return a_pFont;
}

// Expects the stream to stand just after the font chunk's header. The order is nine header words,
// high table, direct table, then glyphs. Any failure destroys the partly filled font and returns
// null.
Gfx2dFont* Gfx2dFontStreamRead(GfxStream* a_pStream)
{
    Gfx2dFont* pFont = Gfx2dFontCreate();
    if (!pFont)
        return nullptr;
    std::uint32_t auHeader[9];
    bool bOk = pFont->m_pGlyphs && Gfx2dFontReadWords(a_pStream, auHeader, sizeof(auHeader)) && auHeader[0] >= 0x01000000u;
    std::int32_t iCount = 0, iHighLength = 0;
    if (bOk)
    {
        pFont->m_iKind = std::int32_t(auHeader[1]);
        std::memcpy(&pFont->m_fHeight, &auHeader[2], 4);
        std::memcpy(&pFont->m_fBaseline, &auHeader[3], 4);
        std::memcpy(&pFont->m_fSpacing, &auHeader[4], 4);
        pFont->m_uFlags = auHeader[5];
        pFont->m_iHighFirst = std::int32_t(auHeader[6]);
        iCount = std::int32_t(auHeader[7]);
        iHighLength = std::int32_t(auHeader[8]);
        // Counts the rest of the chunk cannot hold are refused before memory is claimed.
        const std::uint64_t uLeft = GfxStreamBytesLeft(a_pStream);
        const std::uint64_t uPerGlyph = pFont->m_iKind == Gfx2dFontKindOutline ? Gfx2dFontOutlineGlyphMinBytes : Gfx2dFontBitmapGlyphBytes;
        // All sums are 64-bit so that large counts cannot wrap past the test. With 96 high entries
        // and 10 bitmap glyphs, 192 + 256 + 210 = 658 bytes must be left; 256 is the direct table
        // of 128 two-byte entries.
        const std::uint64_t uHigh = iHighLength > 0 ? 2ull * std::uint32_t(iHighLength) : 0;
        bOk = iCount >= 0 && uHigh + 256 + uPerGlyph * std::uint64_t(std::uint32_t(iCount)) <= uLeft;
        if (!bOk)
            GfxErrorSetCode(E_GFX_READ);
    }
    if (bOk && iHighLength > 0)
    {
        pFont->m_piHigh = static_cast<std::int16_t*>(GfxCalloc(std::size_t(iHighLength), 2, GfxHintObject | Gfx2dFontHint));
        bOk = pFont->m_piHigh && Gfx2dFontReadWords(a_pStream, pFont->m_piHigh, 2 * std::uint32_t(iHighLength));
        pFont->m_iHighLength = iHighLength;
    }
    bOk = bOk && Gfx2dFontReadWords(a_pStream, pFont->m_aiDirect, sizeof(pFont->m_aiDirect));
    // Both tables are checked against the glyph count once here, so a stored index beyond the
    // glyphs fails the load.
    for (std::int32_t i = 0; bOk && i < 128; ++i)
        bOk = Gfx2dFontEntryValid(pFont->m_aiDirect[i], iCount);
    for (std::int32_t i = 0; bOk && i < pFont->m_iHighLength; ++i)
        bOk = Gfx2dFontEntryValid(pFont->m_piHigh[i], iCount);
    // Gfx2dFontAddGlyphs returns null for a count of 0, so a font without glyphs has to bypass it
    // to load.
    if (bOk && iCount > 0)
        bOk = Gfx2dFontAddGlyphs(pFont, std::uint32_t(iCount)) != nullptr;
    if (bOk)
    {
        // The glyph readers below loop up to this count, so it is set only once that many glyphs
        // exist.
        pFont->m_iGlyphCount = iCount;
        bOk = pFont->m_iKind == Gfx2dFontKindOutline ? Gfx2dFontStreamReadOutlineGlyphs(pFont, a_pStream) != nullptr
                                                     : Gfx2dFontStreamReadBitmapGlyphs(pFont, a_pStream) != nullptr;
    }
    if (!bOk)
    {
        Gfx2dFontDestroy(pFont);
        return nullptr;
    }
    return pFont;
}

// A glyph is read as three words, the second being its advance. If the third is 5, a path chunk
// follows and one more word after it; a closing word ends the glyph in both cases. The layout must
// stay in step with Gfx2dFontStreamWriteOutlineGlyphs.
Gfx2dFont* Gfx2dFontStreamReadOutlineGlyphs(Gfx2dFont* a_pFont, GfxStream* a_pStream)
{
    Gfx2dGlyph* pGlyphs = Gfx2dFontGlyphs(a_pFont);
    for (std::int32_t i = 0; i < a_pFont->m_iGlyphCount; ++i)
    {
        std::uint32_t auWords[3];
        if (!Gfx2dFontReadWords(a_pStream, auWords, sizeof(auWords)))
            return nullptr;
        std::memcpy(&pGlyphs[i].m_fAdvance, &auWords[1], 4);
        if (auWords[2] == 5)
        {
            if (!GfxStreamFindChunk(a_pStream, Gfx2dChunkPath, nullptr, nullptr))
                return nullptr;
            pGlyphs[i].m_pOutline = Gfx2dPathStreamRead(a_pStream);
            if (!pGlyphs[i].m_pOutline || !Gfx2dFontReadWords(a_pStream, auWords, 4))
                return nullptr;
        }
        if (!Gfx2dFontReadWords(a_pStream, auWords, 4))
            return nullptr;
    }
    a_pFont->m_pfnDraw = &Gfx2dFontDrawOutline;
    return a_pFont;
}

Gfx2dFont* Gfx2dFontStreamReadBitmapGlyphs(Gfx2dFont* a_pFont, GfxStream* a_pStream)
{
    Gfx2dGlyph* pGlyphs = Gfx2dFontGlyphs(a_pFont);
    for (std::int32_t i = 0; i < a_pFont->m_iGlyphCount; ++i)
    {
        std::uint8_t au[Gfx2dFontBitmapGlyphBytes];
        if (!Gfx2dFontReadWords(a_pStream, au, sizeof(au)))
            return nullptr;
        // One copy fills four floats, so the glyph's texture coordinates must stay adjacent and in
        // the stored order.
        std::memcpy(&pGlyphs[i].m_fUL, au, 16);
        std::memcpy(&pGlyphs[i].m_fAdvance, au + 16, 4);
        pGlyphs[i].m_uSlot = au[20];
        // The slot later indexes the font's four textures, so 4 and above is refused here.
        if (au[20] >= 4)
        {
            GfxErrorSetCode(E_GFX_RANGE);
            return nullptr;
        }
    }
    std::uint32_t uTextures = 0;
    if (!Gfx2dFontReadWords(a_pStream, &uTextures, 4))
        return nullptr;
    if (uTextures > 4)
    {
        GfxErrorSetCode(E_GFX_RANGE);
        return nullptr;
    }
    // The current dictionary is global state: the fonts' one is installed only while the textures
    // are read, and the old one is put back before the result is tested, so a failed read restores
    // it too.
    GfxTexDictionary* pPrevious = GfxTexDictionaryGetCurrent();
    if (s_pGfx2dFontDictionary)
        GfxTexDictionarySetCurrent(s_pGfx2dFontDictionary);
    bool bOk = true;
    for (std::uint32_t t = 0; t < uTextures && bOk; ++t)
    {
        // One byte more than is read, so a name filling all 32 bytes is still terminated.
        char acName[33] = {};
        bOk = Gfx2dFontReadWords(a_pStream, acName, 32);
        // A texture that cannot be had does not fail the load: its place stays null, and the
        // glyphs using it are drawn without a raster.
        if (bOk)
            a_pFont->m_apTextures[t] = GfxTextureRead(acName, nullptr);
    }
    GfxTexDictionarySetCurrent(pPrevious);
    if (!bOk)
        return nullptr;
    // Done after the textures are loaded, since the glyph records come first in the stream and
    // hold only slot numbers.
    for (std::int32_t i = 0; i < a_pFont->m_iGlyphCount; ++i)
        pGlyphs[i].m_pTexture = a_pFont->m_apTextures[pGlyphs[i].m_uSlot];
    a_pFont->m_pfnDraw = &Gfx2dFontDrawBitmap;
    return a_pFont;
}

std::uint32_t Gfx2dFontBitmapGlyphsSize(const Gfx2dFont* a_pFont)
{
    std::uint32_t t = 0;
    for (const GfxTexture* p : a_pFont->m_apTextures)
        t += p ? 1 : 0;
    return Gfx2dFontBitmapGlyphBytes * std::uint32_t(a_pFont->m_iGlyphCount) + 4 + 32 * t;
}

std::uint32_t Gfx2dFontOutlineGlyphsSize(const Gfx2dFont* a_pFont)
{
    std::uint64_t u = 0;
    const Gfx2dGlyph* g = Gfx2dFontGlyphs(a_pFont);
    for (std::int32_t i = 0; i < a_pFont->m_iGlyphCount && g; ++i)
        u += Gfx2dFontOutlineGlyphMinBytes + (g[i].m_pOutline ? 4 + Gfx2dPathStreamGetSize(g[i].m_pOutline) : 0);
    return std::uint32_t(u);
}

// Must match what Gfx2dFontStreamWrite puts after the chunk header. The fixed part is 36 header
// bytes plus 256 of direct table, 292. A bitmap font with 96 high entries, 10 glyphs and one
// texture comes to 292 + 192 + (210 + 4 + 32) = 730.
std::uint32_t Gfx2dFontStreamGetSize(const Gfx2dFont* a_pFont)
{
    if (!a_pFont)
        return 0;
    const std::uint32_t uHigh = a_pFont->m_iHighLength > 0 ? 2 * std::uint32_t(a_pFont->m_iHighLength) : 0;
    return 292 + uHigh
           + (a_pFont->m_iKind == Gfx2dFontKindOutline ? Gfx2dFontOutlineGlyphsSize(a_pFont) : Gfx2dFontBitmapGlyphsSize(a_pFont));
}

Gfx2dFont* Gfx2dFontStreamWrite(Gfx2dFont* a_pFont, GfxStream* a_pStream)
{
    if (!a_pFont)
        return nullptr;
    std::uint32_t au[9] = {Gfx2dFontVersion, std::uint32_t(a_pFont->m_iKind), 0, 0, 0, a_pFont->m_uFlags,
                           std::uint32_t(a_pFont->m_iHighFirst), std::uint32_t(a_pFont->m_iGlyphCount),
                           std::uint32_t(a_pFont->m_iHighLength)};
    // The three floats go out as their bit patterns in the places left 0 above; a plain conversion
    // to an integer would drop the fraction.
    std::memcpy(&au[2], &a_pFont->m_fHeight, 4);
    std::memcpy(&au[3], &a_pFont->m_fBaseline, 4);
    std::memcpy(&au[4], &a_pFont->m_fSpacing, 4);
    if (!GfxStreamWriteChunkHeader(a_pStream, Gfx2dChunkFont, Gfx2dFontStreamGetSize(a_pFont), GfxLibraryVersion)
        || !GfxStreamWriteWords(a_pStream, au, sizeof(au)))
        return nullptr;
    if (a_pFont->m_iHighLength > 0 && !GfxStreamWrite(a_pStream, a_pFont->m_piHigh, 2 * std::uint32_t(a_pFont->m_iHighLength)))
        return nullptr;
    if (!GfxStreamWrite(a_pStream, a_pFont->m_aiDirect, sizeof(a_pFont->m_aiDirect)))
        return nullptr;
    return a_pFont->m_iKind == Gfx2dFontKindOutline ? Gfx2dFontStreamWriteOutlineGlyphs(a_pFont, a_pStream)
                                                    : Gfx2dFontStreamWriteBitmapGlyphs(a_pFont, a_pStream);
}

Gfx2dFont* Gfx2dFontStreamWriteOutlineGlyphs(Gfx2dFont* a_pFont, GfxStream* a_pStream)
{
    const Gfx2dGlyph* g = Gfx2dFontGlyphs(a_pFont);
    for (std::int32_t i = 0; i < a_pFont->m_iGlyphCount && g; ++i)
    {
        // Without an outline the words are 2, advance, 6, 3; with one they are 2, advance, 5, the
        // path, 6, 3. The reader takes the third word, 5 or 6, as the sign of whether a path
        // follows.
        std::uint32_t au[2] = {2, 0};
        std::memcpy(&au[1], &g[i].m_fAdvance, 4);
        const std::uint32_t uFive = 5, uSix = 6, uThree = 3;
        if (!GfxStreamWriteWords(a_pStream, au, 8))
            return nullptr;
        if (g[i].m_pOutline && (!GfxStreamWriteWords(a_pStream, &uFive, 4) || !Gfx2dPathStreamWrite(g[i].m_pOutline, a_pStream)))
            return nullptr;
        if (!GfxStreamWriteWords(a_pStream, &uSix, 4) || !GfxStreamWriteWords(a_pStream, &uThree, 4))
            return nullptr;
    }
    return a_pFont;
}

Gfx2dFont* Gfx2dFontStreamWriteBitmapGlyphs(Gfx2dFont* a_pFont, GfxStream* a_pStream)
{
    const Gfx2dGlyph* g = Gfx2dFontGlyphs(a_pFont);
    for (std::int32_t i = 0; i < a_pFont->m_iGlyphCount && g; ++i)
    {
        std::uint8_t au[Gfx2dFontBitmapGlyphBytes];
        std::memcpy(au, &g[i].m_fUL, 16);
        std::memcpy(au + 16, &g[i].m_fAdvance, 4);
        au[20] = g[i].m_uSlot;
        if (!GfxStreamWrite(a_pStream, au, sizeof(au)))
            return nullptr;
    }
    // The number of names goes ahead of them, since the reader uses it to know how many 32-byte
    // names to take.
    std::uint32_t t = 0;
    for (const GfxTexture* p : a_pFont->m_apTextures)
        t += p ? 1 : 0;
    if (!GfxStreamWriteWords(a_pStream, &t, 4))
        return nullptr;
    for (std::uint32_t k = 0, written = 0; k < 4 && written < t; ++k)
    {
        const GfxTexture* p = a_pFont->m_apTextures[k];
        if (!p)
            continue;
        char acName[32] = {};
        // At most 31 characters are copied into the cleared buffer, so the stored name always ends
        // in a zero and the bytes after it are zero as well.
        std::memcpy(acName, p->m_acName, strnlen(p->m_acName, 31));
        if (!GfxStreamWrite(a_pStream, acName, 32))
            return nullptr;
        ++written;
    }
    return a_pFont;
}
