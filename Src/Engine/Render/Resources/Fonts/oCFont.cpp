/*
 * Loads a bitmap font from BMFont text or a binary file, then answers glyph, width and height
 * queries and builds text meshes from it. Loading picks a localised sibling file when one exists,
 * fills m_oData, then loads the page texture that the data names. Text files also need their
 * texture coordinates computed from that page, so the page must come first. Glyphs sit in one
 * vector and a second vector maps character codes to positions in it, with -1 for none; the
 * lookups, measuring and mesh code all go through this pair. Both vectors must be changed
 * together.
 */
#include "Engine/Render/Resources/Fonts/oCFont.h"

#include "Engine/Render/Resources/Fonts/oCLocGroup.h"

#include "Common/Files/oCArchive.h"
#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oFileSystem.h"
#include "Common/Files/oOpenFileHandle.h"
#include "Common/Files/oSArchiveEntry.h"
#include "Kernel/Math/oFloatToInt.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Kernel/Text/oLanguage.h"
#include "Kernel/Text/oSUnicode.h"
#include "Kernel/Text/oUtf8.h"
#include "Engine/Resources/oResourceFileFilter.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

oMETA_CLASS_DEFINE_CONCRETE(oCFont, oCFont::ClassId, oIResource, oEMetaRoute::Virtual)

namespace
{
// Reads one line of at most a_uMax characters, cut at its first carriage
// return or line feed; the rest of a longer line is skipped. False at the end
// of the file when nothing was read.
bool oFontReadLine(FILE* a_pFile, std::string& a_rsLine, std::uint32_t a_uMax)
{
    // A blank line yields true with an empty string, so callers can tell it from the end of the
    // file. Characters after a carriage return are still consumed up to the line feed, which
    // leaves the next call at the start of a line: "ab\rcd\n" gives "ab".
    a_rsLine.clear();
    int c = std::fgetc(a_pFile);
    if (c == EOF)
        return false;
    bool bCut = false;
    while (c != EOF && c != '\n')
    {
        if (c == '\r')
            bCut = true;
        if (!bCut && a_rsLine.size() < a_uMax)
            a_rsLine.push_back(static_cast<char>(c));
        c = std::fgetc(a_pFile);
    }
    return true;
}

bool oFontStartsWith(const std::string& a_sLine, const char* a_pPrefix)
{
    // A line shorter than the prefix compares unequal, so no length check is needed.
    return a_sLine.compare(0, std::strlen(a_pPrefix), a_pPrefix) == 0;
}

} // namespace

// --- Glyph records and data -------------------------------------------------------

bool oSerializeFontGlyph(oISerializer& a_rSerializer, oSFontGlyph& a_rGlyph)
{
    // Each record starts with its own version word, written as 0 and not examined on reading. The
    // order of the calls below is the file layout for both directions, and the chain stops at the
    // first failure, which can leave the glyph partly filled.
    std::uint32_t uGlyphVersion = 0;
    oISerializer& s = a_rSerializer;
    return s.SerializeUInt32(&uGlyphVersion, nullptr) && s.SerializeFloat(&a_rGlyph.m_fX, nullptr) &&
           s.SerializeFloat(&a_rGlyph.m_fY, nullptr) && s.SerializeFloat(&a_rGlyph.m_fWidth, nullptr) &&
           s.SerializeFloat(&a_rGlyph.m_fHeight, nullptr) && s.SerializeFloat(&a_rGlyph.m_fXOffset, nullptr) &&
           s.SerializeFloat(&a_rGlyph.m_fYOffset, nullptr) && s.SerializeFloat(&a_rGlyph.m_fXAdvance, nullptr) &&
           s.SerializeUInt32(&a_rGlyph.m_uPage, nullptr) && s.SerializeFloat(&a_rGlyph.m_fU0, nullptr) &&
           s.SerializeFloat(&a_rGlyph.m_fV0, nullptr) && s.SerializeFloat(&a_rGlyph.m_fU1, nullptr) &&
           s.SerializeFloat(&a_rGlyph.m_fV1, nullptr);
}

// One routine both reads and writes, so the order of the calls is the binary format. Writing
// stores the current Version and every field; reading uses the stored version to decide which
// fields are there. A failed read leaves whatever was already taken in, with no rollback.
bool oSFontData::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    std::uint32_t uVersion = Version;
    if (!s.SerializeUInt32(&uVersion, nullptr) || !s.SerializeFloat(&m_fScale, nullptr) ||
        !s.SerializeUInt32(&m_uBase, nullptr) || !s.SerializeUInt32(&m_uLineHeight, nullptr) ||
        !s.SerializeUInt32(&m_uScaleW, nullptr) || !s.SerializeUInt32(&m_uScaleH, nullptr) ||
        !s.SerializeUInt32(&m_uPages, nullptr))
        return false;
    // Version 0 files hold two further words at this place. They have to be consumed even though
    // they have no fields of their own, or the glyph vector would be read from the wrong offset;
    // the last one read is what m_uPages keeps.
    if (!bWriting && uVersion == 0)
        if (!s.SerializeUInt32(&m_uPages, nullptr) || !s.SerializeUInt32(&m_uPages, nullptr))
            return false;
    if (!oTSerializeVector(s, m_vGlyphs, nullptr) || !oTSerializeVector(s, m_vGlyphIndex, nullptr))
        return false;
    if (!bWriting)
    {
        // Every entry names a glyph or none: lookups index the glyphs with it.
        if (m_vGlyphIndex.Count() > MaxCode + 1)
            return false;
        // With 10 glyphs, entries -1 and 0 to 9 pass, while 10 or -2 rejects the file.
        // FindGlyphExact relies on this, as it tests only for a negative entry before indexing.
        for (std::int32_t iEntry : m_vGlyphIndex)
            if (iEntry != -1 && (iEntry < 0 || static_cast<std::uint32_t>(iEntry) >= m_vGlyphs.Count()))
                return false;
    }
    // Files older than version 2 carry no extents, so they are derived from the glyphs, which is
    // why this step must follow the glyph vector.
    if (bWriting || uVersion >= 2)
    {
        if (!s.SerializeFloat(&m_fMaxBottom, nullptr) || !s.SerializeFloat(&m_fMinTop, nullptr))
            return false;
    }
    else
        ComputeExtents();
    // Before version 3 no page name was stored; m_sPageFile then keeps the value it had before the
    // read.
    if ((bWriting || uVersion >= 3) && !s.SerializeString(&m_sPageFile, nullptr))
        return false;
    return true;
}

// Finds the lowest bottom and highest top of the glyphs, with offsets growing downwards from the
// top of the line. A glyph at offset 3 with height 12 contributes a top of 3 and a bottom of 15.
// Without glyphs the two limits stay at their inverted start values, so the maximum is below the
// minimum.
void oSFontData::ComputeExtents()
{
    m_fMaxBottom = -FLT_MAX;
    m_fMinTop = FLT_MAX;
    for (const oSFontGlyph& rGlyph : m_vGlyphs)
    {
        if (rGlyph.m_fYOffset + rGlyph.m_fHeight > m_fMaxBottom)
            m_fMaxBottom = rGlyph.m_fYOffset + rGlyph.m_fHeight;
        if (rGlyph.m_fYOffset < m_fMinTop)
            m_fMinTop = rGlyph.m_fYOffset;
    }
}

// Empties both vectors together, so no index entry outlives its glyph. Line metrics, page size and
// page name are kept; ReadBmFontText overwrites them afterwards.
void oSFontData::ResetGlyphs()
{
    m_fMaxBottom = -FLT_MAX;
    m_fMinTop = FLT_MAX;
    m_vGlyphs.Clear();
    m_vGlyphIndex.Clear();
}

// --- Font ---------------------------------------------------------------------------

void oCFont::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Font"));
    oSetResourceFileFilter(a_pClass, oSStringRef("*.fnt;*.bft;*.bmf"));
}

oCFont::~oCFont()
{
    // The group was given this font's address as callback data, so the registration must end
    // before the font does. The group is looked up by name again because only its name is stored,
    // and it may no longer be found.
    if (!m_sLocGroup.IsEmpty())
        if (oCLocGroup* pGroup = oFindLocGroup(m_sLocGroup))
            pGroup->RemoveListener(this, &oCFont::OnLocGroupChanged);
    m_rPage.Release();
}

// Registered by LoadCooked and called with the font as untyped data. A font that belongs to no
// library is left as it is.
void oCFont::OnLocGroupChanged(void* a_pFont)
{
    oCFont* pFont = static_cast<oCFont*>(a_pFont);
    // The font's last use: a reload that freed it leaves nothing to touch.
    if (pFont->m_pLibrary)
        (void)pFont->m_pLibrary->Reload(pFont);
}

// Chooses the file to read. The extension decides the format: ".fnb" is binary, anything else is
// parsed as text. If the path belongs to a localisation group, the variant for the group's current
// language is preferred.
bool oCFont::LoadCooked(const oCString& a_sPath)
{
    const bool bBinary = a_sPath.EndsWith(oSStringRef(".fnb"));
    // The group is joined once. Later loads, including reloads after a language change, find the
    // name set and skip this, so the font is not registered twice.
    if (m_sLocGroup.IsEmpty())
    {
        const oCString sGroup = oGetLocGroupNameOfPath(a_sPath);
        if (oCLocGroup* pGroup = oFindLocGroup(sGroup))
        {
            m_sLocGroup = sGroup;
            pGroup->AddListener(this, &oCFont::OnLocGroupChanged);
        }
    }
    if (oCLocGroup* pGroup = m_sLocGroup.IsEmpty() ? nullptr : oFindLocGroup(m_sLocGroup))
    {
        // Replaces the extension with the language code and a localised one: for a code of "fr",
        // "menu.fnb" becomes "menu.fr.fnbl" and "menu.fnt" becomes "menu.fr.fntl".
        std::string sLocal(a_sPath.GetText(), a_sPath.Length());
        if (const std::size_t uDot = sLocal.rfind('.'); uDot != std::string::npos)
            sLocal.erase(uDot);
        sLocal += '.';
        const oSStringRef sCode = oGetLanguageCode(pGroup->GetLanguage());
        sLocal.append(sCode.GetText() ? sCode.GetText() : "", sCode.Length());
        sLocal += bBinary ? ".fnbl" : ".fntl";
        // Once the localised file exists its result is final; if it fails to parse, the plain file
        // is not tried. Only a missing one falls through to the path given.
        if (oFileExists(oSStringRef(sLocal)))
            return LoadFontData(oSStringRef(sLocal), bBinary);
    }
    return LoadFontData(a_sPath, bBinary);
}

// Reads the glyph data first, because the page's file name comes from it, then resolves and loads
// the page texture. The result reports the data and the page's path, not whether the texture
// itself loaded.
bool oCFont::LoadFontData(oSStringRef a_Path, bool a_bBinary)
{
    if (!(a_bBinary ? LoadBinary(a_Path) : ReadBmFontText(a_Path)))
        return false;
    oCResourceRef oPage(oCTexture::GetStaticMetaClass());
    const oCArchive* pArchive = m_pEntry ? m_pEntry->m_pArchive : nullptr;
    if (pArchive && pArchive->m_sName.Equals(oSStringRef(">DEFARCHIVE")))
    {
        // The built-in default font shows the system font's page.
        const oCResourceRef& rSystem = GetSystemFontRef();
        // Drops a four-character extension and appends the page suffix, so "sys.fnt" leads to
        // "sys_0.png". A path shorter than four characters is emptied instead of underflowing the
        // length.
        std::string sPath(rSystem.GetPath().GetText(), rSystem.GetPath().Length());
        sPath.erase(sPath.size() >= 4 ? sPath.size() - 4 : 0);
        oPage.Set(rSystem.GetCategory(), oSStringRef(sPath + "_0.png"));
    }
    else
    {
        std::string sFolder;
        if (m_pEntry)
        {
            // The page name is relative to the font, so the entry's folder is put in front with
            // its backslash kept: "fonts\menu.fnt" gives "fonts\". An entry without a folder gives
            // an empty prefix.
            sFolder.assign(m_pEntry->m_sName.GetText(), m_pEntry->m_sName.Length());
            const std::size_t uSlash = sFolder.rfind('\\');
            sFolder.erase(uSlash == std::string::npos ? 0 : uSlash + 1);
        }
        const std::string sFile(m_oData.m_sPageFile.GetText(), m_oData.m_sPageFile.Length());
        const std::string sPage = sFolder + sFile;
        // A page named by an absolute path, or leaving the font's category
        // folder (as written or through a link), is refused.
        const bool bAbsolute =
            !sFile.empty() && (sFile[0] == '\\' || sFile[0] == '/' || sFile.find(':') != std::string::npos);
        oPage.Set(pArchive ? oSStringRef(pArchive->m_sName) : oSStringRef(), oSStringRef(sPage));
        if (bAbsolute || !oPage.StaysUnderRoot())
            return false;
    }
    const std::uint32_t uFlags = PageFlags;
    oCTResourcePtr<oCTexture> pPage;
    oLoadTexture(pPage, oPage, &uFlags);
    m_rPage = pPage;
    // Binary files already store their texture coordinates. Text files give only pixel rectangles,
    // which can be converted now that the page's size is known.
    if (!a_bBinary)
        ComputeGlyphUvs();
    return true;
}

// Parses the text form in its fixed order: info line, common line, one page line, the character
// count, then one line for each character. Old glyphs are dropped before the file is opened, so a
// failure at any point leaves the font without its former glyphs.
bool oCFont::ReadBmFontText(oSStringRef a_Path)
{
    m_oData.ResetGlyphs();
    FILE* pFile = nullptr;
    if (!oOpenFileHandle(&pFile, std::string(a_Path.GetText(), a_Path.Length()).c_str(),
                         oSFileOpenMode(oEFileCreation::Existing, oEFileAccess::Read, true)))
        return false;
    // Closes the file on each of the early returns below.
    struct oSCloser
    {
        FILE* m_pFile;
        ~oSCloser() { std::fclose(m_pFile); }
    } oCloser{pFile};

    std::string sLine;
    if (!oFontReadLine(pFile, sLine, MaxLine))
        return false; // the "info" line, ignored
    int aiCommon[5] = {};
    // All five numbers must be matched or the font is rejected. A space in the format matches any
    // run of white space, so padded columns are accepted, but the order of the keys is fixed.
    if (!oFontReadLine(pFile, sLine, MaxLine) ||
        std::sscanf(sLine.c_str(), "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=%d", &aiCommon[0],
                    &aiCommon[1], &aiCommon[2], &aiCommon[3], &aiCommon[4]) != 5)
        return false;
    m_oData.m_uLineHeight = static_cast<std::uint32_t>(aiCommon[0]);
    m_oData.m_uBase = static_cast<std::uint32_t>(aiCommon[1]);
    m_oData.m_uScaleW = static_cast<std::uint32_t>(aiCommon[2]);
    m_oData.m_uScaleH = static_cast<std::uint32_t>(aiCommon[3]);
    m_oData.m_uPages = static_cast<std::uint32_t>(aiCommon[4]);

    std::uint32_t uPageLines = 0;
    bool bHaveLine = oFontReadLine(pFile, sLine, MaxLine);
    while (bHaveLine && oFontStartsWith(sLine, "page id="))
    {
        const std::size_t uFile = sLine.find("file=\"");
        if (uFile == std::string::npos)
            return false;
        // Skips the six characters of file=" and then removes the last character, so the quoted
        // name has to end the line.
        std::string sName = sLine.substr(uFile + 6);
        if (!sName.empty())
            sName.pop_back(); // the closing quote
        m_oData.m_sPageFile = oSStringRef(sName);
        ++uPageLines;
        bHaveLine = oFontReadLine(pFile, sLine, MaxLine);
    }
    // Exactly one page is supported, judged by the page lines found and not by the count in the
    // common line.
    if (uPageLines != 1)
        return false;
    int iCount = 0;
    if (!bHaveLine || std::sscanf(sLine.c_str(), "chars count=%d", &iCount) != 1 || iCount < 0)
        return false;

    // Glyphs grow line by line: the stated count only says how many lines
    // to read, so a large count in a short file claims nothing.
    m_oData.m_vGlyphIndex.SetCapacity(255);
    // Codes 0 to 254 start with an entry of -1, meaning no glyph. Higher codes extend the index as
    // they turn up: id 300 grows it to 301 entries.
    for (std::uint32_t i = 0; i < 255; ++i)
        m_oData.m_vGlyphIndex.Add(-1);
    for (int iGlyph = 0; iGlyph < iCount; ++iGlyph)
    {
        int a[9] = {};
        if (!oFontReadLine(pFile, sLine, MaxLine) ||
            std::sscanf(sLine.c_str(),
                        "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=%d", &a[0],
                        &a[1], &a[2], &a[3], &a[4], &a[5], &a[6], &a[7], &a[8]) != 9 ||
            a[0] < 0)
            return false;
        const std::uint32_t uId = static_cast<std::uint32_t>(a[0]);
        // Codes beyond 16 bits have no place in the index.
        if (uId > oSFontData::MaxCode)
            continue;
        while (m_oData.m_vGlyphIndex.Count() <= uId)
            m_oData.m_vGlyphIndex.Add(-1);
        // The entry is the position the glyph is about to take, so it is written before the Add
        // below. If an id occurs twice the later line wins; the earlier glyph stays in the vector,
        // unreachable by code but still counted in the extents.
        m_oData.m_vGlyphIndex[uId] = static_cast<std::int32_t>(m_oData.m_vGlyphs.Count());
        oSFontGlyph oGlyph;
        oGlyph.m_fX = static_cast<float>(static_cast<std::uint32_t>(a[1]));
        oGlyph.m_fY = static_cast<float>(static_cast<std::uint32_t>(a[2]));
        oGlyph.m_fWidth = static_cast<float>(static_cast<std::uint32_t>(a[3]));
        oGlyph.m_fHeight = static_cast<float>(static_cast<std::uint32_t>(a[4]));
        // Offsets stay signed, since a glyph may start left of the pen or above the line's top;
        // sizes and positions go through unsigned.
        oGlyph.m_fXOffset = static_cast<float>(a[5]);
        oGlyph.m_fYOffset = static_cast<float>(a[6]);
        oGlyph.m_fXAdvance = static_cast<float>(static_cast<std::uint32_t>(a[7]));
        oGlyph.m_uPage = static_cast<std::uint32_t>(a[8]);
        m_oData.m_vGlyphs.Add(oGlyph);
    }
    m_oData.ComputeExtents();
    m_oData.m_fScale = 1.0f;
    return true;
}

bool oCFont::LoadBinary(oSStringRef a_Path)
{
    oCBinaryLoader oLoader;
    if (!oLoader.OpenFile(std::string(a_Path.GetText(), a_Path.Length()).c_str()))
        return false;
    const bool bRead = m_oData.Serialize(oLoader);
    oLoader.CloseFile();
    return bRead;
}

bool oCFont::SaveBinary(oSStringRef a_Path)
{
    oCBinarySaver oSaver;
    if (!oSaver.OpenFile(std::string(a_Path.GetText(), a_Path.Length()).c_str()))
        return false;
    const bool bWritten = m_oData.Serialize(oSaver);
    oSaver.CloseFile();
    return bWritten;
}

// Turns pixel rectangles into 0 to 1 coordinates using the loaded texture's size, not the size
// stated in the font file. On a page 256 wide, a glyph at x 64 with width 32 gets U from 0.25 to
// 0.375.
void oCFont::ComputeGlyphUvs()
{
    const float fWidth = m_rPage ? m_rPage->m_fWidth : 0.0f;
    const float fHeight = m_rPage ? m_rPage->m_fHeight : 0.0f;
    // Without a page of known size there is nothing to divide by, and the coordinates keep their
    // previous values.
    if (fWidth <= 0.0f || fHeight <= 0.0f || !m_rPage || m_rPage->m_uWidth == oCTexture::NoSize)
        return;
    for (oSFontGlyph& rGlyph : m_oData.m_vGlyphs)
    {
        rGlyph.m_fU0 = rGlyph.m_fX / fWidth;
        rGlyph.m_fV0 = rGlyph.m_fY / fHeight;
        rGlyph.m_fU1 = (rGlyph.m_fX + rGlyph.m_fWidth) / fWidth;
        rGlyph.m_fV1 = (rGlyph.m_fY + rGlyph.m_fHeight) / fHeight;
    }
}

// After the base class has invalidated the resource, fills this font with the system font's data
// so that text can still be drawn. This happens only when source folders or cook entries are in
// use; if no system font file is found, the font stays as the base class left it.
void oCFont::Invalidate()
{
    oIResource::Invalidate();
    const oSArchiveManager& rManager = oSArchiveManager::Get();
    if (!rManager.m_bLoadSourceFolders && !rManager.m_bUseCookEntries)
        return;
    const oCResourceRef& rSystem = GetSystemFontRef();
    oCString sPath;
    rSystem.GetFullPath(sPath);
    if (sPath.IsEmpty() || !oFileExists(sPath))
    {
        sPath.Reset();
        oCArchive* pArchive = oSArchiveManager::Get().FindArchive(rSystem.GetCategory(), true);
        oSArchiveEntry* pEntry = pArchive ? pArchive->FindEntry(rSystem.GetPath()) : nullptr;
        if (!pEntry)
            return;
        // The first existing file wins, in this order. LoadCooked then reads a ".fnb" as binary
        // and the other two as text.
        for (const char* pExtension : {".gen", ".fnb", ".fnt"})
        {
            oCString sCooked;
            pEntry->GetCookedPath(GetStaticMetaClass(), oSStringRef(pExtension), oSStringRef("_Cooking"), sCooked);
            if (oFileExists(sCooked))
            {
                sPath = sCooked;
                break;
            }
        }
        if (sPath.IsEmpty())
            return;
    }
    LoadCooked(sPath);
}

// The font's own reference goes first, so it no longer counts when the library decides whether the
// texture can be removed.
void oCFont::ReleasePage()
{
    // A named page stays listed while unreferenced, and a dynamic one waits
    // in the release queue: both are still there to be removed.
    oCTexture* pPage = m_rPage.Get();
    m_rPage.Release();
    if (pPage && pPage->m_pLibrary)
        pPage->m_pLibrary->RemoveIfUnused(pPage);
}

void oCFont::ResetContent()
{
    m_oData.ResetGlyphs();
    ReleasePage();
    oIResource::ResetContent();
}

// Looks up the code itself, with no substitute, and returns null for a code past the index or
// without a glyph. The pointer leads into m_vGlyphs, so don't hold it across AddGlyph or
// ResetGlyphs.
const oSFontGlyph* oCFont::FindGlyphExact(std::uint32_t a_uCode) const
{
    if (a_uCode >= m_oData.m_vGlyphIndex.Count())
        return nullptr;
    const std::int32_t iEntry = m_oData.m_vGlyphIndex[a_uCode];
    return iEntry < 0 ? nullptr : &m_oData.m_vGlyphs[static_cast<std::uint32_t>(iEntry)];
}

// Tries the code, then each simpler character that oSUnicode offers for it, until one has a glyph.
// Code 0 gives null at once, even if the font has an entry for it.
const oSFontGlyph* oCFont::FindGlyph(std::uint32_t a_uCode) const
{
    // The fallback chain ends at 0; the bound guards against a loop in it.
    for (std::uint32_t uStep = 0; a_uCode != 0 && uStep < 16; ++uStep)
    {
        if (const oSFontGlyph* pGlyph = FindGlyphExact(a_uCode))
            return pGlyph;
        a_uCode = oSUnicode::FallbackSingleChar(a_uCode);
    }
    return nullptr;
}

const oSFontGlyph* oCFont::FindGlyphOr127(std::uint32_t a_uCode) const
{
    if (const oSFontGlyph* pGlyph = FindGlyphExact(a_uCode))
        return pGlyph;
    return m_oData.m_vGlyphIndex.Count() > 127 ? FindGlyphExact(127) : nullptr;
}

// The caller must know that the code has a glyph: the code has to lie within the index and its
// entry must not be -1, which would turn into position 4294967295.
const oSFontGlyph& oCFont::GetGlyphUnchecked(std::uint32_t a_uCode) const
{
    return m_oData.m_vGlyphs[static_cast<std::uint32_t>(m_oData.m_vGlyphIndex[a_uCode])];
}

// Appends a blank glyph and points the code at it; the caller fills it in. Adding a code twice
// redirects it to the new record and leaves the old one in the vector. Keep codes at or below
// MaxCode, since Serialize refuses a longer index on reading, and call ComputeExtents afterwards
// if the extents matter.
oSFontGlyph* oCFont::AddGlyph(std::uint32_t a_uCode)
{
    while (m_oData.m_vGlyphIndex.Count() <= a_uCode)
        m_oData.m_vGlyphIndex.Add(-1);
    m_oData.m_vGlyphIndex[a_uCode] = static_cast<std::int32_t>(m_oData.m_vGlyphs.Count());
    m_oData.m_vGlyphs.Add(oSFontGlyph());
    return &m_oData.m_vGlyphs[m_oData.m_vGlyphs.Count() - 1];
}

// Appends to both vectors in step, without clearing them, and lists a repeated character each time
// it occurs. Positions are indices of 16-bit units, so a surrogate pair is examined as two
// separate codes.
void oCFont::CollectMissingGlyphs(const char16_t* a_pText, oCTVector<std::uint32_t>& a_rvPositions,
                                  oCTVector<std::uint32_t>& a_rvCodes) const
{
    for (std::uint32_t i = 0; a_pText && a_pText[i]; ++i)
    {
        const std::uint32_t uCode = a_pText[i];
        if (uCode == 10)
            continue;
        // A glyph with no advance counts as missing here, the same test that HasGlyph makes.
        const oSFontGlyph* pGlyph = FindGlyphExact(uCode);
        if (!pGlyph || pGlyph->m_fXAdvance == 0.0f)
        {
            a_rvPositions.Add(i);
            a_rvCodes.Add(uCode);
        }
    }
}

void oCFont::CollectMissingGlyphs(const char* a_pText, oCTVector<std::uint32_t>& a_rvPositions,
                                  oCTVector<std::uint32_t>& a_rvCodes) const
{
    // The callback captures nothing, so its state travels through the untyped user pointer;
    // GetTextWidth and WriteTextMesh do the same.
    struct oSCollect
    {
        const oCFont* m_pFont;
        oCTVector<std::uint32_t>* m_pvPositions;
        oCTVector<std::uint32_t>* m_pvCodes;
        std::uint32_t m_uPosition;
    } oCollect{this, &a_rvPositions, &a_rvCodes, 0};
    if (!a_pText)
        return;
    oUtf8ForEachCodePointChecked(
        a_pText,
        [](std::uint32_t a_uCode, void* a_pUser) {
            oSCollect& r = *static_cast<oSCollect*>(a_pUser);
            // Control characters are skipped without advancing the position, so positions count
            // only code points from 32 up. With both letters missing, "A\nB" reports 0 and 1 here
            // but 0 and 2 in the 16-bit overload.
            if (a_uCode < 32)
                return;
            const oSFontGlyph* pGlyph = r.m_pFont->FindGlyphExact(a_uCode);
            if (!pGlyph || pGlyph->m_fXAdvance == 0.0f)
            {
                r.m_pvPositions->Add(r.m_uPosition);
                r.m_pvCodes->Add(a_uCode);
            }
            ++r.m_uPosition;
        },
        &oCollect);
}

namespace
{
template <class T>
std::uint32_t oFontLineCount(const T* a_pText)
{
    // Null or empty text counts as one line, and a trailing line feed opens another: "a\nb\n" is
    // three. Scanning bytes also works for UTF-8, where the value 10 never occurs inside a longer
    // sequence.
    std::uint32_t uLines = 1;
    for (std::uint32_t i = 0; a_pText && a_pText[i]; ++i)
        uLines += a_pText[i] == T(10) ? 1 : 0;
    return uLines;
}
} // namespace

float oCFont::GetTextHeight(const char16_t* a_pText) const
{
    return static_cast<float>(m_oData.m_uLineHeight) * static_cast<float>(oFontLineCount(a_pText));
}

float oCFont::GetTextHeight(const char* a_pText) const
{
    return static_cast<float>(m_oData.m_uLineHeight) * static_cast<float>(oFontLineCount(a_pText));
}

bool oSFontData::HasGlyph(std::uint32_t a_uCode) const
{
    if (a_uCode >= m_vGlyphIndex.Count())
        return false;
    const std::int32_t iEntry = m_vGlyphIndex[a_uCode];
    return iEntry >= 0 && static_cast<std::uint32_t>(iEntry) < m_vGlyphs.Count() &&
           m_vGlyphs[static_cast<std::uint32_t>(iEntry)].m_fXAdvance != 0.0f;
}

// Adds up the advances of the whole text, with no restart at a line feed, so it measures a single
// line. Scaling and truncation come after the sum: two advances of 10.6 at scale 1 give 21, not
// 20.
std::uint32_t oCFont::GetTextWidth(const char* a_pText, float a_fScale) const
{
    struct oSSum
    {
        const oCFont* m_pFont;
        float m_fWidth;
    } oSum{this, 0.0f};
    if (a_pText)
        oUtf8ForEachCodePointChecked(
            a_pText,
            [](std::uint32_t a_uCode, void* a_pUser) {
                oSSum& r = *static_cast<oSSum*>(a_pUser);
                r.m_fWidth += r.m_pFont->GetGlyphAdvance(a_uCode);
            },
            &oSum);
    return oTruncateToUInt32(oSum.m_fWidth * a_fScale);
}

// Replaces the mesh's content with one quad for each visible glyph and returns the number of
// quads. Units are unscaled font pixels with y upwards: the first line's top is at 0 and later
// lines go negative.
std::uint32_t oCFont::WriteTextMesh(const char* a_pText, const oCColor& a_rColor, oSTriangleMesh& a_rMesh) const
{
    a_rMesh.Clear();
    struct oSPen
    {
        const oCFont* m_pFont;
        const oCColor* m_pColor;
        oSTriangleMesh* m_pMesh;
        float m_fX;
        float m_fY;
        std::uint32_t m_uQuads;
    } oPen{this, &a_rColor, &a_rMesh, 0.0f, 0.0f, 0};
    if (a_pText)
        oUtf8ForEachCodePointChecked(
            a_pText,
            [](std::uint32_t a_uCode, void* a_pUser) {
                oSPen& r = *static_cast<oSPen*>(a_pUser);
                if (a_uCode == 10)
                {
                    r.m_fX = 0.0f;
                    r.m_fY -= static_cast<float>(r.m_pFont->GetLineHeight());
                    return;
                }
                const oSFontGlyph* pGlyph = r.m_pFont->FindGlyph(a_uCode);
                // A character without a glyph or fallback leaves no gap, which matches the zero
                // advance that GetGlyphAdvance gives it.
                if (!pGlyph)
                    return;
                // Glyphs without an area, such as a typical space, add no quad but still move the
                // pen below.
                if (pGlyph->m_fWidth > 0.0f && pGlyph->m_fHeight > 0.0f)
                {
                    // Font offsets run downwards while mesh y runs upwards, hence the
                    // subtractions. With the pen at (10, 0), offset (1, 3) and size 8 by 12, the
                    // quad spans x 11 to 19 and y -3 to -15.
                    const float fLeft = r.m_fX + pGlyph->m_fXOffset;
                    const float fRight = fLeft + pGlyph->m_fWidth;
                    const float fTop = r.m_fY - pGlyph->m_fYOffset;
                    const float fBottom = fTop - pGlyph->m_fHeight;
                    // The four arrays share one corner order: top left, top right, bottom right,
                    // bottom left. Change them together or the texture will be twisted on the
                    // quad.
                    const float afX[4] = {fLeft, fRight, fRight, fLeft};
                    const float afY[4] = {fTop, fTop, fBottom, fBottom};
                    const float afU[4] = {pGlyph->m_fU0, pGlyph->m_fU1, pGlyph->m_fU1, pGlyph->m_fU0};
                    const float afV[4] = {pGlyph->m_fV0, pGlyph->m_fV0, pGlyph->m_fV1, pGlyph->m_fV1};
                    oSVertex* pVertices = r.m_pMesh->AddQuadVertices();
                    for (std::uint32_t i = 0; i < 4; ++i)
                    {
                        pVertices[i].m_v3Position = oCVec3(afX[i], afY[i], 0.0f);
                        pVertices[i].m_v3Normal = oCVec3(0.0f, 0.0f, 1.0f);
                        pVertices[i].m_v2TexCoord = oCVec2(afU[i], afV[i]);
                        pVertices[i].m_cColor = *r.m_pColor;
                    }
                    ++r.m_uQuads;
                }
                r.m_fX += pGlyph->m_fXAdvance;
            },
            &oPen);
    return oPen.m_uQuads;
}

float oCFont::GetGlyphAdvance(std::uint32_t a_uCode) const
{
    const oSFontGlyph* pGlyph = FindGlyph(a_uCode);
    return pGlyph ? pGlyph->m_fXAdvance : 0.0f;
}

std::uint32_t oCFont::GetGlyphAdvanceInt(std::uint32_t a_uCode) const
{
    const float fAdvance = GetGlyphAdvance(a_uCode);
    // Converting a float outside the range of the integer type is undefined in C++, so negative,
    // NaN and too large values give 0. Floats just below 2^32 are 256 apart, which makes
    // 4294967040 the last one that would fit.
    return fAdvance > 0.0f && fAdvance < 4294967040.0f ? static_cast<std::uint32_t>(fAdvance) : 0;
}

std::uint32_t oCFont::GetScaledLineHeight(float a_fScale) const
{
    // The fraction is dropped, not rounded: a line height of 20 at scale 1.33 gives 26.
    const float f = static_cast<float>(m_oData.m_uLineHeight) * a_fScale;
    return f > 0.0f && f < 4294967040.0f ? static_cast<std::uint32_t>(f) : 0;
}
