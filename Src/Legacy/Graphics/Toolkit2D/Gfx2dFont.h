#pragma once

#include <cstddef>
#include <cstdint>

// Fonts of the 2D toolkit: bitmap fonts, whose glyphs are cells of up to four
// textures, and outline fonts, whose glyphs are paths stroked with a brush.
// Codes below 128 are found through the direct table, higher ones through
// the high table (first code, length). Strings are bytes ending with a zero
// code, or 16-bit codes (low byte first) ending with a zero pair when the
// font's flag bit 1 is set. Glyph geometry is in em units: a cell spans
// y = 0 to 1 and its advance is its width over its height.
//
// Font chunk (0x199): version word 0x01000001, kind, height, baseline,
// spacing, flags, high first code, glyph count, high table length, the high
// table and the direct table, then the glyphs (bitmap: coordinates, advance,
// slot, and the names of the textures; outline: tags around an optional path
// chunk).
//
// Fonts and registry entries come from the fonts module's pools, open while
// the 2D toolkit is. One thread at a time.
//
// Metrics files: "<font>.met" in the first folder of the fonts' search path
// (";"-separated folders, each ending with its separator; "fonts\" by
// default) that holds one. The first line (after an optional UTF-8 byte order
// mark) is "METRICS1": a texture line (name and optional mask name; one name
// takes "m<name>" as mask when such a file lies along the path), a baseline
// line in pixels and glyph lines "code left top right bottom" in texture
// pixels; "METRICS2": up to four blocks of a texture line, a baseline line
// and UTF-8 text giving the codes of the cells that marker pixels outline in
// the texture (the pixel at (0, 0) is the marker; the next marker down
// column 0 gives the band height; two adjacent markers end a band); or
// "METRICS3": a non-empty second line, then per glyph a line whose second
// character (UTF-8) is the code and its outline in the path text form, the
// advance being the first number of its last point command. Numbers are
// read in the "C" locale; names from the file are found only inside the
// search folders. Codes of 0x10000 or more, bad UTF-8, a missing texture or
// a grid without a second marker fail the read, as do more than 32768
// glyphs (the tables hold 16-bit indices).

struct Gfx2dBrush;
struct Gfx2dFont;
struct Gfx2dPath;
struct GfxArray;
struct GfxFsFile;
struct GfxStream;
struct GfxTexDictionary;
struct GfxTexture;

using Gfx2dFontReaderFn = Gfx2dFont* (*)(const char* a_pName);
using Gfx2dFontDrawFn = Gfx2dFont* (*)(Gfx2dFont* a_pFont, const void* a_pString, float a_fSize, float* a_pfPen,
                                       Gfx2dBrush* a_pBrush);

inline constexpr std::int32_t Gfx2dFontKindBitmap = 0;
inline constexpr std::int32_t Gfx2dFontKindOutline = 1;
inline constexpr std::uint32_t Gfx2dFontWideStrings = 0x2;
inline constexpr std::uint32_t Gfx2dChunkFont = 0x199;

struct Gfx2dGlyph
{
    float m_fAdvance;
    GfxTexture* m_pTexture;
    float m_fUL, m_fVT, m_fUR, m_fVB;
    Gfx2dPath* m_pOutline; // compact form, or null
    std::uint8_t m_uSlot;
    std::uint8_t m_auUnused[3];
};

struct Gfx2dFont
{
    std::int32_t m_iKind;
    float m_fHeight;
    float m_fBaseline;
    float m_fSpacing;
    std::uint32_t m_uFlags;
    GfxTexture* m_apTextures[4];
    std::int16_t m_aiDirect[128];
    std::int32_t m_iHighFirst;
    std::int32_t m_iHighLength;
    std::int16_t* m_piHigh;
    std::int32_t m_iGlyphCount;
    GfxArray* m_pGlyphs; // of Gfx2dGlyph
    Gfx2dFontDrawFn m_pfnDraw;
    std::uint32_t m_auUnused[2];
};

struct Gfx2dFontEntry
{
    char* m_pName;
    Gfx2dFont* m_pFont;
    Gfx2dFontEntry* m_pNext;
};

void Gfx2dFontsSetFontPool(std::uint32_t a_uBlocksPerGrowth, std::uint32_t a_uBlocksAtCreation);
void Gfx2dFontsSetEntryPool(std::uint32_t a_uBlocksPerGrowth, std::uint32_t a_uBlocksAtCreation);
int Gfx2dFontsOpen();
int Gfx2dFontsClose();
// The dictionary the font layer made for itself at open (destroyed by its
// close, never by its users).
bool Gfx2dFontsIsOwnTexDictionary(const GfxTexDictionary* a_pDictionary);
GfxTexDictionary* Gfx2dFontsGetTexDictionary();
GfxTexDictionary* Gfx2dFontsSetTexDictionary(GfxTexDictionary* a_pDictionary);
// The metrics half of the module (search path, code table, reader hook),
// opened and closed with it.
int Gfx2dFontMetricsOpen();
void Gfx2dFontMetricsClose();

// The font the reader hook makes for the name, or null.
Gfx2dFont* Gfx2dFontRead(const char* a_pName);
// The reader hook (a caller may install its own reader there).
Gfx2dFontReaderFn* Gfx2dFontGetReader();
// Sets the hook back to Gfx2dFontReadMetrics. 1.
int Gfx2dFontResetReader();
// The search path; null when its buffer cannot grow (or the module is closed).
const char* Gfx2dFontSetDefaultPath();
const char* Gfx2dFontSetPath(const char* a_pPath);
const char* Gfx2dFontGetPath();

// Metrics files (above). Read gives a new font, or null.
Gfx2dFont* Gfx2dFontReadMetrics(const char* a_pName);
// The first "<name>.met" that opens along the search path (mode "r"), its
// path copied into a_pPath; null when none does or the path does not fit.
GfxFsFile* Gfx2dFontOpenMetricsFile(const char* a_pName, char* a_pPath, std::size_t a_uCapacity);
// The rest of an open file after its version line, with a name buffer of 128
// bytes and a line buffer of 256; the font, or null.
Gfx2dFont* Gfx2dFontReadVersion1(Gfx2dFont* a_pFont, char* a_pName, GfxFsFile* a_pFile, char* a_pLine);
Gfx2dFont* Gfx2dFontReadVersion2(Gfx2dFont* a_pFont, char* a_pName, GfxFsFile* a_pFile, char* a_pLine);
Gfx2dFont* Gfx2dFontReadVersion3(Gfx2dFont* a_pFont, GfxFsFile* a_pFile, char* a_pLine);
// The high table from the codes collected while loading (then cleared).
Gfx2dFont* Gfx2dFontBuildCodeTable(Gfx2dFont* a_pFont);

Gfx2dFont* Gfx2dFontCreate();
int Gfx2dFontDestroy(Gfx2dFont* a_pFont);
Gfx2dFont* Gfx2dFontRegister(Gfx2dFont* a_pFont, const char* a_pName);
Gfx2dFont* Gfx2dFontUnregister(Gfx2dFont* a_pFont);
Gfx2dFont* Gfx2dFontFind(const char* a_pName);
Gfx2dFontEntry* Gfx2dFontFindEntry(const char* a_pName);
Gfx2dFontEntry* Gfx2dFontLookupEntry(const char* a_pName);
Gfx2dFontEntry* Gfx2dFontFindEntryByFont(const Gfx2dFont* a_pFont, Gfx2dFontEntry** a_ppPrevious);
std::int32_t Gfx2dFontGetKind(const Gfx2dFont* a_pFont);
std::int32_t Gfx2dFontGetGlyphCount(const Gfx2dFont* a_pFont);
Gfx2dFont* Gfx2dFontSetSpacing(Gfx2dFont* a_pFont, float a_fSpacing);
// The glyph of a code, or null (also for table entries outside the glyphs).
Gfx2dGlyph* Gfx2dFontGetGlyph(const Gfx2dFont* a_pFont, std::uint32_t a_uCode);
// Appends n zeroed glyphs; the first of them, or null.
Gfx2dGlyph* Gfx2dFontAddGlyphs(Gfx2dFont* a_pFont, std::uint32_t a_uCount);
// Codes with a glyph: 0..127 in order, then the high codes; their number
// (a_puOut may be null; else it holds the glyph count's worth).
std::int32_t Gfx2dFontGetCodes(const Gfx2dFont* a_pFont, std::uint32_t* a_puOut);
int Gfx2dFontCanDrawString(const Gfx2dFont* a_pFont, const void* a_pString);
Gfx2dFont* Gfx2dFontMeasure(Gfx2dFont* a_pFont, const void* a_pString, float* a_pfWidth, std::int32_t* a_piCount);
float Gfx2dFontGetPixelSize(const Gfx2dFont* a_pFont);
float Gfx2dFontConstant();
Gfx2dFont* Gfx2dFontDraw(Gfx2dFont* a_pFont, const void* a_pString, float a_fSize, float* a_pfPen, Gfx2dBrush* a_pBrush);
Gfx2dFont* Gfx2dFontDrawBitmap(Gfx2dFont* a_pFont, const void* a_pString, float a_fSize, float* a_pfPen, Gfx2dBrush* a_pBrush);
Gfx2dFont* Gfx2dFontDrawOutline(Gfx2dFont* a_pFont, const void* a_pString, float a_fSize, float* a_pfPen, Gfx2dBrush* a_pBrush);
// Word-wrapped text in a box {x, y, width, height}; alignment 0 left, 1
// centre, 2 right. Null when the text ran out of the box, and for a size of
// 0 or less.
Gfx2dFont* Gfx2dFontDrawInBox(Gfx2dFont* a_pFont, const void* a_pString, float a_fSize, const float* a_pfBox, std::int32_t a_iAlign,
                              Gfx2dBrush* a_pBrush);

// Chunk. Read stands after the chunk header; counts are checked against the
// bytes the stream holds, slots must be below 4, at most four texture names,
// table entries below the glyph count.
Gfx2dFont* Gfx2dFontStreamRead(GfxStream* a_pStream);
Gfx2dFont* Gfx2dFontStreamReadBitmapGlyphs(Gfx2dFont* a_pFont, GfxStream* a_pStream);
Gfx2dFont* Gfx2dFontStreamReadOutlineGlyphs(Gfx2dFont* a_pFont, GfxStream* a_pStream);
Gfx2dFont* Gfx2dFontStreamWrite(Gfx2dFont* a_pFont, GfxStream* a_pStream);
Gfx2dFont* Gfx2dFontStreamWriteBitmapGlyphs(Gfx2dFont* a_pFont, GfxStream* a_pStream);
Gfx2dFont* Gfx2dFontStreamWriteOutlineGlyphs(Gfx2dFont* a_pFont, GfxStream* a_pStream);
std::uint32_t Gfx2dFontStreamGetSize(const Gfx2dFont* a_pFont);
std::uint32_t Gfx2dFontBitmapGlyphsSize(const Gfx2dFont* a_pFont);
std::uint32_t Gfx2dFontOutlineGlyphsSize(const Gfx2dFont* a_pFont);
