// Fuzzes the two font file forms: the first byte chooses the BMFont text
// reader (even) or the binary font data (odd) for the rest. A font that
// loads has an index whose every entry is -1 or one of its glyphs; lookups,
// measures and missing-glyph scans then stay inside the tables.
#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Render/Resources/Fonts/oCFont.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1 || a_uSize > (1u << 18))
        return 0;
    oCFont oFont;
    bool bLoaded = false;
    if ((a_pData[0] & 1) == 0)
    {
        static const std::string s_sPath = "/tmp/korvel_font_fuzz_" + std::to_string(::getpid()) + ".fnt";
        FILE* pFile = std::fopen(s_sPath.c_str(), "wb");
        if (!pFile)
            return 0;
        std::fwrite(a_pData + 1, 1, a_uSize - 1, pFile);
        std::fclose(pFile);
        bLoaded = oFont.ReadBmFontText(oSStringRef(s_sPath));
        std::remove(s_sPath.c_str());
    }
    else
    {
        oCMemoryBinaryStream oStream;
        oStream.Bytes.InsertCopies(0, a_pData + 1, static_cast<std::uint32_t>(a_uSize - 1));
        oCBinaryLoader oLoader;
        bLoaded = oLoader.ReadHeader(oStream) && oFont.m_oData.Serialize(oLoader);
    }
    if (!bLoaded)
        return 0;
    const oSFontData& rData = oFont.m_oData;
    for (std::int32_t iEntry : rData.m_vGlyphIndex)
        if (iEntry != -1 && (iEntry < 0 || static_cast<std::uint32_t>(iEntry) >= rData.m_vGlyphs.Count()))
            std::abort();
    for (std::uint32_t uCode = 0; uCode < 0x500; uCode += 7)
    {
        oFont.FindGlyph(uCode);
        oFont.FindGlyphOr127(uCode);
    }
    oFont.GetTextWidth("Hello \xC3\xA9t\xC3\xA9 \xE2\x80\x99", 1.0f);
    oCTVector<std::uint32_t> vPositions, vCodes;
    oFont.CollectMissingGlyphs(u"Wide \u00E9\u2019\nline", vPositions, vCodes);
    return 0;
}
