// Font metrics files: text files "<font>.met" found along the fonts' search
// path, read line by line through the file-system manager. The first line
// names the version: "METRICS1" (glyph rectangles in texture pixels),
// "METRICS2" (glyph cells found by marker pixels in the texture) or
// "METRICS3" (outline glyphs in the path text form).

#include "Legacy/Graphics/Toolkit2D/Gfx2dFont.h"

#include "Legacy/Graphics/Core/GfxArray.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Textures/GfxFileSystem.h"
#include "Legacy/Graphics/Textures/GfxImage.h"
#include "Legacy/Graphics/Textures/GfxImageFile.h"
#include "Legacy/Graphics/Textures/GfxRaster.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dPath.h"

#include "Common/Files/oFileSystem.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// Equal to the font chunk's id, and or-ed into the hint of the allocations made here.
constexpr std::uint32_t Gfx2dMetricsHint = 0x199;
constexpr std::size_t Gfx2dMetricsLineSize = 256;
constexpr std::size_t Gfx2dMetricsNameSize = 128;
// Glyphs are added 256 at once before the first is filled, then 32 at a time. The array's own
// count therefore runs ahead of m_iGlyphCount, which counts only the registered ones.
constexpr std::uint32_t Gfx2dMetricsFirstGlyphs = 256;
constexpr std::uint32_t Gfx2dMetricsGlyphStep = 32;
constexpr std::uint32_t Gfx2dMetricsCodeStep = 32;
// The code tables hold 16-bit glyph indices.
constexpr std::int32_t Gfx2dMetricsMaxGlyphs = 0x8000;

// Owned by this module and null while it is closed; Gfx2dFontReadMetrics takes a null path as a
// reason to give no font.
char* s_pGfx2dFontPath = nullptr;
std::uint32_t s_uGfx2dFontPathCapacity = 0;
// Indexed by glyph, giving the code of a glyph whose code is 128 or more and -1 for the others. It
// is scratch space shared by successive loads, so one load must be finished and cleared before the
// next begins.
std::int32_t* s_piGfx2dFontCodes = nullptr;
std::uint32_t s_uGfx2dFontCodeCount = 0;
Gfx2dFontReaderFn s_pfnGfx2dFontReader = &Gfx2dFontReadMetrics;

// A name from data stays inside its folder: on the operating system's files
// it is resolved under the folder (links followed); on a file system of its
// own prefix it may not be absolute, name a drive or climb with "..".
bool Gfx2dMetricsResolve(const std::string& a_sFolder, const std::string& a_sName, std::string& a_rsOut)
{
    if (a_sName.empty() || GfxFsIsAbsolutePath(a_sName.c_str()))
        return false;
    const GfxFileSystem* pSystem = GfxFsFindForPath(a_sFolder.empty() ? "." : a_sFolder.c_str());
    const bool bPrefixed = pSystem && pSystem->m_pPrefix && *pSystem->m_pPrefix;
    // Without a prefix the name is resolved against the real folders; with one, only the text of
    // the name can be checked, which the rest of the function does.
    if (!bPrefixed)
    {
        oCString sResolved;
        if (!oResolvePathUnderRoot(oSStringRef(a_sFolder.empty() ? "." : a_sFolder.c_str()), oSStringRef(a_sName.c_str()),
                                   sResolved, false))
            return false;
        a_rsOut.assign(sResolved.GetText(), sResolved.Length());
        // Strictly below the limit, so that the ending zero still fits a buffer of GfxFsPathMax
        // bytes.
        return a_rsOut.size() < std::size_t(GfxFsPathMax);
    }
    if (a_sName.find(':') != std::string::npos)
        return false;
    std::size_t uStart = 0;
    // Compares whole components between separators of either kind: "a\..\b" is refused, while
    // "a..b" passes because ".." is only part of its component.
    for (;;)
    {
        const std::size_t uEnd = a_sName.find_first_of("\\/", uStart);
        if (a_sName.compare(uStart, uEnd == std::string::npos ? std::string::npos : uEnd - uStart, "..") == 0)
            return false;
        if (uEnd == std::string::npos)
            break;
        uStart = uEnd + 1;
    }
    // Plain joining with no separator put in, which is why the folders of the search path must end
    // with theirs.
    a_rsOut = a_sFolder + a_sName;
    return a_rsOut.size() < std::size_t(GfxFsPathMax);
}

// Calls a_fnTry with the resolved path of the name under each folder of the
// search path in order until it returns true.
template <typename Fn>
bool Gfx2dMetricsAlongPath(const std::string& a_sName, Fn a_fnTry)
{
    // The walk runs on a copy, so a path set anew during a try cannot pull the text from under it.
    const std::string sPath = s_pGfx2dFontPath ? s_pGfx2dFontPath : "";
    std::size_t uStart = 0;
    // The step is tried before the end is tested, so an empty path still gives one empty folder,
    // and so does the piece after a trailing ";". An empty folder stands for the current
    // directory.
    for (;;)
    {
        const std::size_t uEnd = sPath.find(';', uStart);
        const std::string sFolder = sPath.substr(uStart, uEnd == std::string::npos ? std::string::npos : uEnd - uStart);
        std::string sResolved;
        // A folder under which the name does not resolve is passed over like one without the file;
        // the later folders still get their turn.
        if (Gfx2dMetricsResolve(sFolder, a_sName, sResolved) && a_fnTry(sResolved))
            return true;
        if (uEnd == std::string::npos)
            return false;
        uStart = uEnd + 1;
    }
}

bool Gfx2dMetricsSpace(char c)
{
    // Spelled out instead of calling isspace, so the result depends neither on the locale nor on
    // the sign of char.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// One word of at most a_uSize - 1 bytes after blanks, as "%s" bounded by the
// buffer reads it (a longer word goes on in the next call); false when the
// line holds no further word.
bool Gfx2dMetricsWord(const char*& a_rp, char* a_pOut, std::size_t a_uSize)
{
    while (Gfx2dMetricsSpace(*a_rp))
        ++a_rp;
    std::size_t n = 0;
    while (*a_rp && !Gfx2dMetricsSpace(*a_rp) && n + 1 < a_uSize)
        a_pOut[n++] = *a_rp++;
    a_pOut[n] = '\0';
    return n > 0;
}

// An integer after blanks as "%d" (a_bAnyBase false) or "%i" reads it, in
// the "C" locale; values beyond +-2^62 are held at that bound.
bool Gfx2dMetricsInteger(const char*& a_rp, bool a_bAnyBase, std::int64_t& a_riOut)
{
    // Reads on a copy: the caller's pointer moves only on success, so after a failure it still
    // stands where it was.
    const char* p = a_rp;
    while (Gfx2dMetricsSpace(*p))
        ++p;
    bool bNegative = false;
    if (*p == '+' || *p == '-')
        bNegative = *p++ == '-';
    int iBase = 10;
    if (a_bAnyBase && *p == '0')
    {
        // A leading zero means octal unless "x" and a hex digit follow. With any base allowed,
        // "0x1F" gives 31 and "017" gives 15, while "0xg" gives 0 and stops at the "x".
        iBase = 8;
        if ((p[1] == 'x' || p[1] == 'X')
            && ((p[2] >= '0' && p[2] <= '9') || (p[2] >= 'a' && p[2] <= 'f') || (p[2] >= 'A' && p[2] <= 'F')))
        {
            iBase = 16;
            p += 2;
        }
    }
    constexpr std::int64_t iLimit = std::int64_t(1) << 62;
    std::int64_t v = 0;
    bool bDigits = false;
    for (;; ++p)
    {
        int d = -1;
        if (*p >= '0' && *p <= '9')
            d = *p - '0';
        else if (iBase == 16 && *p >= 'a' && *p <= 'f')
            d = *p - 'a' + 10;
        else if (iBase == 16 && *p >= 'A' && *p <= 'F')
            d = *p - 'A' + 10;
        if (d < 0 || d >= iBase)
            break;
        bDigits = true;
        // The bound is tested by division before multiplying, so v * iBase + d never passes 2^62
        // and cannot overflow. Once held at the bound, v stays there while the remaining digits
        // are still consumed, and negating it fits as well.
        v = v > (iLimit - d) / iBase ? iLimit : v * iBase + d;
    }
    if (!bDigits)
        return false;
    a_riOut = bNegative ? -v : v;
    a_rp = p;
    return true;
}

// The texture line: a name and an optional mask name.
bool Gfx2dMetricsNames(const char* a_pLine, char* a_pName, char* a_pMask)
{
    const char* p = a_pLine;
    a_pMask[0] = '\0';
    if (!Gfx2dMetricsWord(p, a_pName, Gfx2dMetricsNameSize))
        return false;
    // The result is not needed: without a second word the mask is left as an empty string, which
    // the callers take as no mask name.
    Gfx2dMetricsWord(p, a_pMask, Gfx2dMetricsNameSize);
    return true;
}

// Takes the result of a line read directly: a null line at the end of the file and a line without
// a leading number both give a baseline of 0.
std::int64_t Gfx2dMetricsBaseline(const char* a_pLine)
{
    std::int64_t i = 0;
    const char* p = a_pLine;
    return a_pLine && Gfx2dMetricsInteger(p, false, i) ? i : 0;
}

Gfx2dGlyph* Gfx2dMetricsGlyphs(Gfx2dFont* a_pFont)
{
    return static_cast<Gfx2dGlyph*>(a_pFont->m_pGlyphs->m_pData);
}

// The next glyph of a font being loaded (the array grows by 32 zeroed
// glyphs when full), or null: memory, or more glyphs than the tables name.
Gfx2dGlyph* Gfx2dMetricsNewGlyph(Gfx2dFont* a_pFont)
{
    // The count is not raised here but in Gfx2dMetricsRegister, so a glyph that is made but never
    // registered does not belong to the font, and the next call hands out the same cell. Each call
    // must be followed by its registration before another.
    const std::int32_t g = a_pFont->m_iGlyphCount;
    if (g >= Gfx2dMetricsMaxGlyphs)
    {
        GfxErrorSetCode(E_GFX_RANGE);
        return nullptr;
    }
    // With 256 glyphs added beforehand, the glyph with index 256 is the first to get here, and the
    // array then holds 288.
    if (std::uint32_t(g) >= a_pFont->m_pGlyphs->m_uCount && !Gfx2dFontAddGlyphs(a_pFont, Gfx2dMetricsGlyphStep))
        return nullptr;
    return Gfx2dMetricsGlyphs(a_pFont) + g;
}

// Registers the code of the glyph just made and counts it.
bool Gfx2dMetricsRegister(Gfx2dFont* a_pFont, std::uint32_t a_uCode)
{
    const std::int32_t g = a_pFont->m_iGlyphCount;
    // A code given twice ends up with its later glyph, here as in the high table; the earlier
    // glyph stays in the array but is no longer reached by that code.
    if (a_uCode < 128)
        a_pFont->m_aiDirect[a_uCode] = std::int16_t(g);
    else
    {
        // A single byte per character is not enough once a high code exists, so strings drawn with
        // this font are then read as 16-bit codes.
        a_pFont->m_uFlags |= Gfx2dFontWideStrings;
        if (std::uint32_t(g) >= s_uGfx2dFontCodeCount)
        {
            // Rounds up to a multiple of 32 that covers index g. Low codes do not grow the table,
            // so g can lie far past its end: a first high code at glyph 95 gives (95 / 32 + 1) *
            // 32 = 96 entries.
            const std::uint32_t uGrown = (std::uint32_t(g) / Gfx2dMetricsCodeStep + 1) * Gfx2dMetricsCodeStep;
            auto* pGrown = static_cast<std::int32_t*>(
                GfxRealloc(s_piGfx2dFontCodes, std::size_t(uGrown) * sizeof(std::int32_t), GfxHintGlobal | Gfx2dMetricsHint));
            if (!pGrown)
            {
                GfxErrorSetCode(E_GFX_NOMEM);
                return false;
            }
            // The entries of low-code glyphs skipped on the way must read as -1, or the table
            // builder would take garbage for codes.
            for (std::uint32_t i = s_uGfx2dFontCodeCount; i < uGrown; ++i)
                pGrown[i] = -1;
            s_piGfx2dFontCodes = pGrown;
            s_uGfx2dFontCodeCount = uGrown;
        }
        s_piGfx2dFontCodes[g] = std::int32_t(a_uCode);
    }
    ++a_pFont->m_iGlyphCount;
    return true;
}

// Resets the contents but keeps the memory for the next load; Gfx2dFontMetricsClose frees it.
void Gfx2dMetricsClearCodes()
{
    for (std::uint32_t i = 0; i < s_uGfx2dFontCodeCount; ++i)
        s_piGfx2dFontCodes[i] = -1;
}

// The texture of a texture line into slot a_iSlot (found in the current
// dictionary or read along the image path, set to the font search path).
GfxTexture* Gfx2dMetricsTexture(Gfx2dFont* a_pFont, std::int32_t a_iSlot, const char* a_pName, const char* a_pMask)
{
    // Set before each read, so that textures named in a metrics file are looked for in the fonts'
    // folders; nothing here sets the image path back.
    GfxImageSetPath(s_pGfx2dFontPath ? s_pGfx2dFontPath : "");
    GfxTexture* pTexture = GfxTextureRead(a_pName, *a_pMask ? a_pMask : nullptr);
    // A texture without a raster counts as missing, because the callers need its size or its
    // pixels; the reference just gained is given back.
    if (!pTexture || !pTexture->m_pRaster)
    {
        if (pTexture)
            GfxTextureRelease(pTexture);
        return nullptr;
    }
    // The font's slot owns one reference, so a former texture is released when another takes its
    // place.
    if (a_pFont->m_apTextures[a_iSlot])
        GfxTextureRelease(a_pFont->m_apTextures[a_iSlot]);
    a_pFont->m_apTextures[a_iSlot] = pTexture;
    return pTexture;
}

// The characters of a version 2 font: the bytes of the lines after the
// baseline line, line feeds left out, a line that filled the buffer going on
// in the next read.
struct Gfx2dMetricsText
{
    GfxFsFile* m_pFile;
    char* m_pLine;
    // Index in m_pLine of the next byte to hand out. The line must start empty for the first call
    // to fetch a new one.
    std::size_t m_uAt;
    bool m_bEnd;
};

// The next byte, or -1 at the end of the file.
int Gfx2dMetricsTextByte(Gfx2dMetricsText& a_rText)
{
    while (!a_rText.m_bEnd)
    {
        const char c = a_rText.m_pLine[a_rText.m_uAt];
        if (c != '\n' && c != '\0')
        {
            ++a_rText.m_uAt;
            // Converted through an unsigned byte, so that bytes from 0x80 up stay positive and
            // cannot be mistaken for the -1 of the end.
            return std::uint8_t(c);
        }
        // Reached at the end of a line as well as at the end of a full buffer; empty lines simply
        // go round the loop again and give no character.
        a_rText.m_uAt = 0;
        if (!GfxFsReadLine(a_rText.m_pLine, std::int32_t(Gfx2dMetricsLineSize), a_rText.m_pFile))
        {
            a_rText.m_pLine[0] = '\0';
            a_rText.m_bEnd = true;
        }
    }
    return -1;
}

// UTF-8 from a byte source: 1 with the code, 0 when the source is empty
// before a lead byte, -1 for a bad lead byte, a missing continuation byte
// or a code above 0xFFFF.
template <typename Fn>
int Gfx2dMetricsDecode(Fn a_fnByte, std::uint32_t& a_ruCode)
{
    const int iLead = a_fnByte();
    if (iLead < 0)
        return 0;
    int iMore = 0;
    std::uint32_t u = 0;
    if (iLead < 0x80)
        u = std::uint32_t(iLead);
    else if ((iLead & 0xE0) == 0xC0)
        iMore = 1, u = std::uint32_t(iLead & 0x1F);
    else if ((iLead & 0xF0) == 0xE0)
        iMore = 2, u = std::uint32_t(iLead & 0x0F);
    else if ((iLead & 0xF8) == 0xF0)
        iMore = 3, u = std::uint32_t(iLead & 0x07);
    else if ((iLead & 0xFC) == 0xF8)
        iMore = 4, u = std::uint32_t(iLead & 0x03);
    else if ((iLead & 0xFE) == 0xFC)
        iMore = 5, u = std::uint32_t(iLead & 0x01);
    else
        return -1;
    for (int i = 0; i < iMore; ++i)
    {
        const int b = a_fnByte();
        if (b < 0)
            return -1;
        // Each further byte adds its low six bits. For E2 82 AC the lead gives 0x2, then 0x2 << 6
        // | 0x02 = 0x82, then 0x82 << 6 | 0x2C = 0x20AC.
        u = u << 6 | std::uint32_t(b & 0x3F);
    }
    // The longest form yields 1 + 5 * 6 = 31 bits, so u cannot have overflowed before this test.
    if (u > 0xFFFF)
        return -1;
    a_ruCode = u;
    return 1;
}

// Version 2: the marker grid of one block's image; false on failure.
bool Gfx2dMetricsScanGrid(Gfx2dFont* a_pFont, const GfxImage* a_pImage, GfxTexture* a_pTexture, std::int32_t a_iSlot,
                          Gfx2dMetricsText& a_rText, std::int64_t a_iBaseline)
{
    const std::int32_t W = a_pImage->m_iWidth, H = a_pImage->m_iHeight;
    // Rows are found by the stride, which need not equal four times the width.
    auto fnPixel = [&](std::int32_t x, std::int32_t y) {
        return a_pImage->m_pPixels + std::size_t(y) * std::size_t(a_pImage->m_iStride) + 4 * std::size_t(x);
    };
    const std::uint8_t* pMarker = fnPixel(0, 0);
    std::int32_t k = 1;
    // Walks down column 0 to the next pixel equal to the marker in all four bytes. Its row k is
    // the distance from one band to the next.
    while (k < H && std::memcmp(fnPixel(0, k), pMarker, 4) != 0)
        ++k;
    if (k >= H)
    {
        GfxErrorSetCode(E_GFX_READ);
        return false;
    }
    // A band of k rows has the marker row and one more taken off for the cell height: with k = 34
    // a cell counts as 32 pixels high, the em of this font.
    const float fW = float(W), fH = float(H), fCell = float(k - 2);
    bool bText = true;
    for (std::int32_t y = 0; y < H && bText; y += k)
    {
        // Column of the marker that opens the current cell. Each band begins with one at column 0,
        // hence the scan from column 1.
        std::int32_t last = 0;
        for (std::int32_t x = 1; x < W; ++x)
        {
            if (std::memcmp(fnPixel(x, y), pMarker, 4) != 0)
                continue;
            // Must come before a character is taken from the text, since the closing pair is no
            // cell. Markers at columns 0, 20, 40 and 41 make two cells and use up two characters.
            if (x - last == 1)
                break;
            std::uint32_t uCode = 0;
            const int iDecoded = Gfx2dMetricsDecode([&] { return Gfx2dMetricsTextByte(a_rText); }, uCode);
            if (iDecoded < 0)
            {
                GfxErrorSetCode(E_GFX_READ);
                return false;
            }
            if (iDecoded == 0)
            {
                // The text ran out: the remaining cells give no glyph.
                bText = false;
                break;
            }
            Gfx2dGlyph* g = Gfx2dMetricsNewGlyph(a_pFont);
            if (!g)
                return false;
            // Markers at 0 and 20 with a cell height of 32 give an advance of (20 - 0 - 2) / 32 =
            // 0.5625. The corners below lie on the centres of the pixels just inside the markers:
            // 1.5 and 19.5 across, over the texture's width.
            g->m_fAdvance = float(x - last - 2) / fCell;
            g->m_fUL = (float(last) + 1.5f) / fW;
            g->m_fVT = (float(y) + 1.5f) / fH;
            g->m_fUR = (float(x) - 0.5f) / fW;
            g->m_fVB = (float(y) + float(k) - 0.5f) / fH;
            g->m_pTexture = a_pTexture;
            g->m_uSlot = std::uint8_t(a_iSlot);
            g->m_pOutline = nullptr;
            if (!Gfx2dMetricsRegister(a_pFont, uCode))
                return false;
            last = x;
        }
    }
    // These belong to the whole font, so with several blocks the values of the last one stay. The
    // baseline goes from pixels to em units: 8 pixels in a cell of 32 give 0.25.
    a_pFont->m_fHeight = fCell;
    a_pFont->m_fBaseline = float(a_iBaseline) / fCell;
    a_pFont->m_fSpacing = 0;
    return true;
}

// Makes the fonts' dictionary current while a reader runs.
struct Gfx2dMetricsDictionary
{
    // Initialised before the constructor's body runs, so it holds the dictionary that was current
    // before the switch.
    GfxTexDictionary* m_pPrevious = GfxTexDictionaryGetCurrent();
    Gfx2dMetricsDictionary()
    {
        if (Gfx2dFontsGetTexDictionary())
            GfxTexDictionarySetCurrent(Gfx2dFontsGetTexDictionary());
    }
    // Done in the destructor so that every return of a reader, failed or not, puts the caller's
    // dictionary back.
    ~Gfx2dMetricsDictionary() { GfxTexDictionarySetCurrent(m_pPrevious); }
};
} // namespace

int Gfx2dFontMetricsOpen()
{
    // A reader installed earlier does not outlive a new open.
    s_pfnGfx2dFontReader = &Gfx2dFontReadMetrics;
    Gfx2dMetricsClearCodes();
    return GfxTextBufferGrow(s_pGfx2dFontPath, s_uGfx2dFontPathCapacity, 81, GfxHintGlobal | Gfx2dMetricsHint) && Gfx2dFontSetDefaultPath()
               ? 1
               : 0;
}

void Gfx2dFontMetricsClose()
{
    GfxFree(s_piGfx2dFontCodes);
    s_piGfx2dFontCodes = nullptr;
    s_uGfx2dFontCodeCount = 0;
    GfxFree(s_pGfx2dFontPath);
    s_pGfx2dFontPath = nullptr;
    s_uGfx2dFontPathCapacity = 0;
}

const char* Gfx2dFontSetDefaultPath()
{
    return Gfx2dFontSetPath("fonts\\");
}

const char* Gfx2dFontSetPath(const char* a_pPath)
{
    return GfxTextBufferSet(s_pGfx2dFontPath, s_uGfx2dFontPathCapacity, a_pPath, GfxHintGlobal | Gfx2dMetricsHint) ? s_pGfx2dFontPath
                                                                                                                 : nullptr;
}

const char* Gfx2dFontGetPath()
{
    return s_pGfx2dFontPath;
}

Gfx2dFont* Gfx2dFontRead(const char* a_pName)
{
    // A null name never gets to the hook, so an installed reader need not test for it; with the
    // hook itself set to null no font can be read.
    return s_pfnGfx2dFontReader && a_pName ? s_pfnGfx2dFontReader(a_pName) : nullptr;
}

Gfx2dFontReaderFn* Gfx2dFontGetReader()
{
    // Gives the address of the hook, so a value written through it takes effect at the next
    // Gfx2dFontRead.
    return &s_pfnGfx2dFontReader;
}

int Gfx2dFontResetReader()
{
    s_pfnGfx2dFontReader = &Gfx2dFontReadMetrics;
    return 1;
}

GfxFsFile* Gfx2dFontOpenMetricsFile(const char* a_pName, char* a_pPath, std::size_t a_uCapacity)
{
    if (!a_pName || !a_pPath || a_uCapacity == 0)
        return nullptr;
    GfxFsFile* pFile = nullptr;
    Gfx2dMetricsAlongPath(std::string(a_pName) + ".met", [&](const std::string& a_sPath) {
        // A path too long for the caller's buffer counts as not found in this folder, and the
        // search goes on with the next.
        if (a_sPath.size() >= a_uCapacity)
            return false;
        pFile = GfxFsOpenMode(a_sPath.c_str(), "r");
        if (pFile)
            std::memcpy(a_pPath, a_sPath.c_str(), a_sPath.size() + 1);
        return pFile != nullptr;
    });
    return pFile;
}

Gfx2dFont* Gfx2dFontReadMetrics(const char* a_pName)
{
    if (!a_pName || !s_pGfx2dFontPath)
        return nullptr;
    Gfx2dFont* pFont = Gfx2dFontCreate();
    if (!pFont)
        return nullptr;
    char acPath[GfxFsPathMax];
    // When the font came without its glyph array the file is not even opened, and the common end
    // below destroys the font.
    GfxFsFile* pFile = pFont->m_pGlyphs ? Gfx2dFontOpenMetricsFile(a_pName, acPath, sizeof(acPath)) : nullptr;
    Gfx2dFont* pResult = nullptr;
    if (pFile)
    {
        char acLine[Gfx2dMetricsLineSize] = {};
        char acName[Gfx2dMetricsNameSize] = {};
        if (GfxFsReadLine(acLine, std::int32_t(sizeof(acLine)), pFile))
        {
            // The buffer was zeroed and is longer than three bytes, so comparing three is fine
            // even for a shorter line.
            const char* pVersion = std::memcmp(acLine, "\xEF\xBB\xBF", 3) == 0 ? acLine + 3 : acLine;
            // The line feed is part of the comparison: anything between the version name and the
            // end of the line makes the file unknown.
            if (std::strcmp(pVersion, "METRICS1\n") == 0)
                pResult = Gfx2dFontReadVersion1(pFont, acName, pFile, acLine);
            else if (std::strcmp(pVersion, "METRICS2\n") == 0)
                pResult = Gfx2dFontReadVersion2(pFont, acName, pFile, acLine);
            else if (std::strcmp(pVersion, "METRICS3\n") == 0)
                pResult = Gfx2dFontReadVersion3(pFont, pFile, acLine);
            else
                GfxErrorSetCode(E_GFX_READ);
        }
        GfxFsClose(pFile);
    }
    // The code table is left all -1 between loads, whatever happened.
    Gfx2dMetricsClearCodes();
    // The version readers return null without destroying the font, so this is the one place where
    // a failed one goes.
    if (!pResult)
        Gfx2dFontDestroy(pFont);
    return pResult;
}

Gfx2dFont* Gfx2dFontReadVersion1(Gfx2dFont* a_pFont, char* a_pName, GfxFsFile* a_pFile, char* a_pLine)
{
    if (!a_pFont || !a_pFont->m_pGlyphs || !a_pName || !a_pFile || !a_pLine)
        return nullptr;
    // One byte more than a name buffer: the "m" before a name of up to 127 bytes and the ending
    // zero need 129.
    char acMask[Gfx2dMetricsNameSize + 1] = {};
    // A file that ends here, or has a blank texture line, is not a failure: the font comes back as
    // it is, without glyphs.
    if (!GfxFsReadLine(a_pLine, std::int32_t(Gfx2dMetricsLineSize), a_pFile) || !Gfx2dMetricsNames(a_pLine, a_pName, acMask))
        return a_pFont;
    if (!acMask[0])
    {
        // One name: the mask is "m<name>" when such a file lies along the path.
        const std::string sMask = std::string("m") + a_pName;
        if (Gfx2dMetricsAlongPath(sMask, [](const std::string& a_sPath) { return GfxFsFileExists(a_sPath.c_str()) != 0; }))
            std::memcpy(acMask, sMask.c_str(), sMask.size() + 1);
    }
    Gfx2dMetricsDictionary oDictionary;
    GfxTexture* pTexture = Gfx2dMetricsTexture(a_pFont, 0, a_pName, acMask);
    if (!pTexture)
        return nullptr;
    const float fW = float(pTexture->m_pRaster->m_iWidth), fH = float(pTexture->m_pRaster->m_iHeight);
    const std::int64_t iBaseline =
        Gfx2dMetricsBaseline(GfxFsReadLine(a_pLine, std::int32_t(Gfx2dMetricsLineSize), a_pFile));
    if (!Gfx2dFontAddGlyphs(a_pFont, Gfx2dMetricsFirstGlyphs))
        return nullptr;
    double dHeight = 0;
    bool bAny = false;
    while (GfxFsReadLine(a_pLine, std::int32_t(Gfx2dMetricsLineSize), a_pFile))
    {
        std::int64_t ai[5];
        const char* p = a_pLine;
        int n = 0;
        // Bases are told by prefix, so a code can be written as 65 or 0x41, but 010 means 8.
        while (n < 5 && Gfx2dMetricsInteger(p, true, ai[n]))
            ++n;
        // Blank lines and lines with fewer than five numbers are passed over without an error;
        // whatever follows the fifth number is ignored.
        if (n < 5)
            continue;
        // Negative codes are out of range as well (they would index before the table).
        if (ai[0] < 0 || ai[0] >= 0x10000)
        {
            GfxErrorSetCode(E_GFX_RANGE);
            return nullptr;
        }
        Gfx2dGlyph* g = Gfx2dMetricsNewGlyph(a_pFont);
        if (!g)
            return nullptr;
        const double dLeft = double(ai[1]), dTop = double(ai[2]), dRight = double(ai[3]), dBottom = double(ai[4]);
        // Pixels become em units and texture coordinates. In a 256 by 256 texture the line "65 0 0
        // 16 32" gives an advance of 16 / 32 = 0.5, with 0.5 / 256 at the left and 16.5 / 256 at
        // the right.
        g->m_fAdvance = float((dRight - dLeft) / (dBottom - dTop));
        g->m_fUL = float((dLeft + 0.5) / fW);
        g->m_fVT = float((dTop + 0.5) / fH);
        g->m_fUR = float((dRight + 0.5) / fW);
        g->m_fVB = float((dBottom + 0.5) / fH);
        g->m_pTexture = pTexture;
        g->m_uSlot = 0;
        g->m_pOutline = nullptr;
        if (!Gfx2dMetricsRegister(a_pFont, std::uint32_t(ai[0])))
            return nullptr;
        // Each value is within 2^62 either way: their difference is taken where it cannot overflow.
        dHeight = dBottom - dTop;
        bAny = true;
    }
    Gfx2dFontBuildCodeTable(a_pFont);
    // The last glyph line sets the height of the whole font, and the baseline is divided by it.
    // Without glyph lines there is no height to divide by, and both fields keep their values from
    // creation.
    if (bAny)
    {
        a_pFont->m_fHeight = float(dHeight);
        a_pFont->m_fBaseline = float(double(iBaseline) / dHeight);
    }
    a_pFont->m_fSpacing = 0;
    a_pFont->m_iKind = Gfx2dFontKindBitmap;
    a_pFont->m_pfnDraw = &Gfx2dFontDrawBitmap;
    return a_pFont;
}

Gfx2dFont* Gfx2dFontReadVersion2(Gfx2dFont* a_pFont, char* a_pName, GfxFsFile* a_pFile, char* a_pLine)
{
    if (!a_pFont || !a_pFont->m_pGlyphs || !a_pName || !a_pFile || !a_pLine)
        return nullptr;
    // Set whatever the codes turn out to be, so strings for a version 2 font are 16-bit even when
    // its codes all lie below 128.
    a_pFont->m_uFlags |= Gfx2dFontWideStrings;
    a_pFont->m_iKind = Gfx2dFontKindBitmap;
    a_pFont->m_pfnDraw = &Gfx2dFontDrawBitmap;
    if (!Gfx2dFontAddGlyphs(a_pFont, Gfx2dMetricsFirstGlyphs))
        return nullptr;
    Gfx2dMetricsDictionary oDictionary;
    // Kept from block to block and made anew only when a texture has another size. The loop leaves
    // by break rather than return so that the image is destroyed below in each case.
    GfxImage* pImage = nullptr;
    bool bOk = true;
    for (std::int32_t i = 0; i < 4 && bOk; ++i)
    {
        char acMask[Gfx2dMetricsNameSize] = {};
        // The end of the file or a blank line ends the blocks without an error, and bOk stays
        // true.
        if (!GfxFsReadLine(a_pLine, std::int32_t(Gfx2dMetricsLineSize), a_pFile) || !Gfx2dMetricsNames(a_pLine, a_pName, acMask))
            break;
        GfxTexture* pTexture = Gfx2dMetricsTexture(a_pFont, i, a_pName, acMask);
        bOk = pTexture != nullptr;
        if (!bOk)
            break;
        const GfxRaster* pRaster = pTexture->m_pRaster;
        if (pImage && (pImage->m_iWidth != pRaster->m_iWidth || pImage->m_iHeight != pRaster->m_iHeight))
        {
            GfxImageDestroy(pImage);
            pImage = nullptr;
        }
        if (!pImage)
        {
            // 32 bits per pixel because the grid scan compares pixels as groups of four bytes.
            pImage = GfxImageCreate(pRaster->m_iWidth, pRaster->m_iHeight, 32);
            if (pImage && !GfxImageAllocatePixels(pImage))
            {
                GfxImageDestroy(pImage);
                pImage = nullptr;
            }
        }
        // The size is tested as well, since the grid scan reads the pixel at (0, 0)
        // unconditionally.
        bOk = pImage && pImage->m_iWidth > 0 && pImage->m_iHeight > 0
              && GfxImageSetFromRaster(pImage, const_cast<GfxRaster*>(pRaster)) != nullptr;
        if (!bOk)
            break;
        const std::int64_t iBaseline =
            Gfx2dMetricsBaseline(GfxFsReadLine(a_pLine, std::int32_t(Gfx2dMetricsLineSize), a_pFile));
        // Characters start with the next line read.
        a_pLine[0] = '\0';
        Gfx2dMetricsText oText{a_pFile, a_pLine, 0, false};
        bOk = Gfx2dMetricsScanGrid(a_pFont, pImage, pTexture, i, oText, iBaseline);
        // Characters left over on the current line are dropped, and the next line read is taken as
        // the next block's texture line.
        a_pLine[0] = '\0';
    }
    if (pImage)
        GfxImageDestroy(pImage);
    if (!bOk)
        return nullptr;
    Gfx2dFontBuildCodeTable(a_pFont);
    return a_pFont;
}

Gfx2dFont* Gfx2dFontReadVersion3(Gfx2dFont* a_pFont, GfxFsFile* a_pFile, char* a_pLine)
{
    if (!a_pFont || !a_pFont->m_pGlyphs || !a_pFile || !a_pLine)
        return nullptr;
    // An empty second line means a font without glyphs: the loop is skipped, but the fields below
    // are still set and the read succeeds.
    const bool bGlyphs = GfxFsReadLine(a_pLine, std::int32_t(Gfx2dMetricsLineSize), a_pFile) && a_pLine[0] != '\n'
                         && a_pLine[0] != '\0';
    if (bGlyphs && !Gfx2dFontAddGlyphs(a_pFont, Gfx2dMetricsFirstGlyphs))
        return nullptr;
    Gfx2dPathTextReader oReader{};
    // Lives outside the loop, so a glyph whose path has no numbered command takes over the advance
    // of the glyph before it, or 0 when it is the first.
    float fAdvance = 0;
    bool bOk = true;
    while (bGlyphs && bOk && GfxFsReadLine(a_pLine, std::int32_t(Gfx2dMetricsLineSize), a_pFile))
    {
        // The character line: its second character is the code.
        if (a_pLine[0] == '\0' || a_pLine[1] == '\0')
            continue;
        const char* p = a_pLine + 1;
        std::uint32_t uCode = 0;
        if (Gfx2dMetricsDecode([&] { return *p ? int(std::uint8_t(*p++)) : -1; }, uCode) != 1)
        {
            GfxErrorSetCode(E_GFX_READ);
            bOk = false;
            break;
        }
        // Then the path from "begin" to "end".
        oReader.m_uNumbered = 0;
        Gfx2dPath* pOutline = nullptr;
        bool bEnded = false;
        while (!bEnded && GfxFsReadLine(a_pLine, std::int32_t(Gfx2dMetricsLineSize), a_pFile))
            bEnded = Gfx2dPathTextReadLine(&oReader, a_pLine, &pOutline) != 0;
        // The file ended inside a path: this glyph is left out, and the ones before it still make
        // a font.
        if (!bEnded)
            break;
        if (oReader.m_uNumbered)
            fAdvance = oReader.m_fLastFirst;
        Gfx2dGlyph* g = Gfx2dMetricsNewGlyph(a_pFont);
        if (!g)
        {
            // No glyph holds the outline yet, so it has to be destroyed here.
            Gfx2dPathDestroy(pOutline);
            bOk = false;
            break;
        }
        g->m_fAdvance = fAdvance;
        g->m_pOutline = pOutline;
        g->m_pTexture = nullptr;
        bOk = Gfx2dMetricsRegister(a_pFont, uCode);
    }
    Gfx2dPathTextReaderEnd(&oReader);
    if (!bOk)
        return nullptr;
    Gfx2dFontBuildCodeTable(a_pFont);
    a_pFont->m_iKind = Gfx2dFontKindOutline;
    // Outline coordinates are already in em units, so the height is 1 and no scaling by pixels is
    // needed.
    a_pFont->m_fHeight = 1.0f;
    a_pFont->m_fBaseline = 0;
    a_pFont->m_fSpacing = 0;
    a_pFont->m_pfnDraw = &Gfx2dFontDrawOutline;
    return a_pFont;
}

Gfx2dFont* Gfx2dFontBuildCodeTable(Gfx2dFont* a_pFont)
{
    if (!a_pFont)
        return nullptr;
    // Start values beyond both ends of the code range: without any high code hi stays below lo and
    // no table is made.
    std::int32_t lo = 0x10000, hi = -1;
    // The two counts can differ either way: low-code glyphs at the end do not grow the code list,
    // and a list kept from a bigger font can be longer than this one's glyphs.
    const std::uint32_t n = std::min(std::uint32_t(std::max(a_pFont->m_iGlyphCount, 0)), s_uGfx2dFontCodeCount);
    for (std::uint32_t g = 0; g < n; ++g)
        if (s_piGfx2dFontCodes[g] > 0)
        {
            lo = std::min(lo, s_piGfx2dFontCodes[g]);
            hi = std::max(hi, s_piGfx2dFontCodes[g]);
        }
    if (hi >= lo)
    {
        // The table covers the whole span between the lowest and highest code, gaps included: 0xC4
        // and 0x20AC alone take 8364 - 196 + 1 = 8169 entries, of which all but two are -1.
        const std::int32_t iLength = hi - lo + 1;
        auto* piHigh = static_cast<std::int16_t*>(GfxMalloc(2 * std::size_t(iLength), GfxHintObject | Gfx2dMetricsHint));
        if (piHigh)
        {
            for (std::int32_t i = 0; i < iLength; ++i)
                piHigh[i] = -1;
            for (std::uint32_t g = 0; g < n; ++g)
                if (s_piGfx2dFontCodes[g] > 0)
                    piHigh[s_piGfx2dFontCodes[g] - lo] = std::int16_t(g);
            // The former table goes only once the new one is filled, so a failed allocation leaves
            // the font with the table it had.
            GfxFree(a_pFont->m_piHigh);
            a_pFont->m_piHigh = piHigh;
            a_pFont->m_iHighFirst = lo;
            a_pFont->m_iHighLength = iLength;
        }
        else
            GfxErrorSetCode(E_GFX_NOMEM);
    }
    Gfx2dMetricsClearCodes();
    return a_pFont;
}
