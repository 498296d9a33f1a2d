// Fuzzes the toolkit's resource look-ups, which take the "category/file"
// paths script windows give. The input is cut at each newline into up to 32
// look-ups; a look-up's first byte chooses a texture (0), a font (1) or a
// texture and its size (2), modulo 3, and the rest up to a zero byte is the
// path. Resources come from a root with a "Ui" and a "Fonts" archive holding
// an empty picture and a small text font. Every look-up is checked: a path
// without a category, without a file or past the length limit gives nothing,
// any other gives a resource, the same one again and with the other
// separator; a texture's size is never negative. After each input the
// look-ups are stopped, which lets their resources go, the unused resources
// are released and nothing of the input may stay loaded or queued.
#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Render/Gl/oFontUtilities.h"
#include "Engine/Render/Resources/Fonts/oCFont.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include "../../../Common/Files/oFuzzTempFolder.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{
constexpr size_t s_uLookUpsPerInput = 32;
constexpr size_t s_uPathLimit = 1024; // the look-ups' own limit

const char s_acFont[] = "info face=\"Seed\" size=16\ncommon lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n"
                        "page id=0 file=\"Seed_0.png\"\nchars count=1\n"
                        "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=2 xadvance=9 page=0\n";

// What the look-ups must answer for the path: a category and a file once
// either separator is a backslash, within the limit.
bool IsCategoryPath(const std::string& a_sPath)
{
    if (a_sPath.empty() || a_sPath.size() > s_uPathLimit)
        return false;
    const size_t uSlash = a_sPath.find_first_of("/\\");
    return uSlash != std::string::npos && uSlash != 0 && uSlash + 1 != a_sPath.size();
}

std::string OtherSeparator(std::string a_sPath)
{
    for (char& c : a_sPath)
        c = c == '/' ? '\\' : c == '\\' ? '/' : c;
    return a_sPath;
}

size_t HeldCount(const oILibrary& a_rLibrary)
{
    size_t uCount = 0;
    for (const oIResource* pResource : a_rLibrary.GetLoaded())
        uCount += pResource->GetRefCount() > 0 ? 1 : 0;
    return uCount + a_rLibrary.GetDynamic().GetCount() + a_rLibrary.GetReleaseQueue().GetCount();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    const std::string& sRoot = oFuzzResourceRoot();
    std::string sNative = sRoot;
    for (char& c : sNative)
        if (c == '\\')
            c = '/';
    std::filesystem::create_directories(sNative + "Ui");
    std::filesystem::create_directories(sNative + "Fonts");
    oFuzzWriteFile(sNative + "Ui/pic.png", "", 0);
    oFuzzWriteFile(sNative + "Fonts/small.fnt", s_acFont, sizeof(s_acFont) - 1);
    static const char* s_apArgs[] = {"fuzz", "-usenocache", "-UseNoCookEntries"};
    static oSCommandLine s_oArgs;
    s_oArgs.Set(3, s_apArgs);
    oSArchiveManager& rArchives = oSArchiveManager::Get();
    rArchives.InitWithFolders(oSStringRef(sRoot.c_str()), oSStringRef(sRoot.c_str()), oSStringRef(""), s_oArgs);
    rArchives.ChooseCookingMode(oSStringRef(), s_oArgs);
    rArchives.LoadArchives(oSStringRef(sRoot.c_str()));
    oSResourceManager::Get().Start();
    // The placeholders, made on first need, stay with their libraries.
    oCTexture::GetLibrary().GetDefaultResource();
    oCFont::GetLibrary().GetDefaultResource();
    return 0; // the start-up hooks installed the look-ups
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize > (1u << 16))
        return 0;
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    if (!rCalls.m_pfnFindTexture || !rCalls.m_pfnFindFont || !rCalls.m_pfnGetTextureSize)
        std::abort();
    oILibrary& rTextures = oCTexture::GetLibrary();
    oILibrary& rFonts = oCFont::GetLibrary();
    const size_t uTexturesBefore = HeldCount(rTextures);
    const size_t uFontsBefore = HeldCount(rFonts);

    const char* pText = reinterpret_cast<const char*>(a_pData);
    size_t uStart = 0;
    for (size_t uLookUp = 0; uLookUp < s_uLookUpsPerInput && uStart < a_uSize; ++uLookUp)
    {
        const char* pEnd = static_cast<const char*>(std::memchr(pText + uStart, '\n', a_uSize - uStart));
        const size_t uEnd = pEnd ? size_t(pEnd - pText) : a_uSize;
        const uint8_t uKind = a_pData[uStart] % 3;
        std::string sPath(pText + uStart + 1, uEnd > uStart ? uEnd - uStart - 1 : 0);
        sPath = sPath.substr(0, sPath.find('\0'));
        uStart = uEnd + 1;

        void* (*pfnFind)(const char*) = uKind == 1 ? rCalls.m_pfnFindFont : rCalls.m_pfnFindTexture;
        void* pFound = pfnFind(sPath.c_str());
        if ((pFound != nullptr) != IsCategoryPath(sPath))
            std::abort();
        if (pfnFind(sPath.c_str()) != pFound || pfnFind(OtherSeparator(sPath).c_str()) != pFound)
            std::abort();
        if (uKind == 2 && pFound)
        {
            int32_t iWidth = -1, iHeight = -1;
            if (rCalls.m_pfnGetTextureSize(pFound, iWidth, iHeight) && (iWidth < 0 || iHeight < 0))
                std::abort();
        }
    }

    // The stop lets go of everything held; nothing of the input stays.
    oUiWindowResourcesHook(false);
    oSResourceManager::Get().ReleaseAllUnused();
    if (HeldCount(rTextures) != uTexturesBefore || HeldCount(rFonts) != uFontsBefore)
        std::abort();
    oUiWindowResourcesHook(true);
    return 0;
}
