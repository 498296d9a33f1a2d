// FontBaker: renders a BMFont text file and its page from a TrueType font.
// Usage: FontBaker <font.ttf> <pixel size> <page side> <out.fnt> <page name>
// The page is written as a PNG beside the .fnt under the page name (which
// must stay inside the .fnt's folder), and as a cooked texture
// (<page>.Texture.gen) when a fifth argument names that file.
#include "Tools/TextureCook/oFontPage.h"
#include "Tools/TextureCook/oTextureCook.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Resources/oCookedFileSeal.h"
#include "Common/Files/oWholeFile.h"
#include "Kernel/Threads/oSInitHook.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int a_iArgCount, char** a_ppArgs)
{
    if (a_iArgCount < 6)
    {
        std::fprintf(stderr, "usage: FontBaker <font.ttf> <pixel size> <page side> <out.fnt> <page name> [cooked page]\n");
        return 2;
    }
    oSortInitHooks();
    oRunInitHooks(true);
    const std::string sFnt = a_ppArgs[4];
    std::string sPagePath;
    if (!oBakedFontPagePath(sFnt, a_ppArgs[5], sPagePath))
    {
        std::fprintf(stderr, "FontBaker: the page name must stay inside the folder of the .fnt file\n");
        return 2;
    }
    oSBakedFont oFont;
    std::string sError;
    std::vector<std::uint8_t> vPng;
    bool bDone = oBakeBmFont(a_ppArgs[1], static_cast<std::uint32_t>(std::atoi(a_ppArgs[2])),
                             static_cast<std::uint32_t>(std::atoi(a_ppArgs[3])), 32, 255, a_ppArgs[5], oFont, sError) &&
                 oEncodePng(oFont.m_oPage, vPng) &&
                 oWriteFileBytes(sFnt.c_str(), oFont.m_sFnt.data(), static_cast<std::uint32_t>(oFont.m_sFnt.size())) &&
                 oWriteFileBytes(sPagePath.c_str(), vPng.data(), static_cast<std::uint32_t>(vPng.size()));
    if (bDone && a_iArgCount > 6)
    {
        oCTexture oPage;
        oSCookOptions oOptions;
        oOptions.m_bMipmaps = false;
        bDone = oCookTexture(oFont.m_oPage, oOptions, oPage) &&
                oSaveCookedObjectFile(&oPage, oCString(oSStringRef(a_ppArgs[6])));
    }
    oRunInitHooks(false);
    if (!bDone)
    {
        std::fprintf(stderr, "FontBaker: %s\n", sError.empty() ? "cannot write the output" : sError.c_str());
        return 1;
    }
    return 0;
}
