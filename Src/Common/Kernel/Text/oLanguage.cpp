/*
 * Holds fixed name tables for languages, stores, distributions, regions, platforms and line
 * endings, and sorts platforms into desktop, console and mobile by index range. The getters index
 * their table directly, so the caller must pass a number within it.
 */
#include "Common/Kernel/Text/oLanguage.h"

#include <cstring>

namespace
{
const oSStringRef s_asLanguageCodes[kLanguageCount] = {
    "EN", "FR", "DE", "ES", "IT", "PT", "NL", "NO", "SV", "FI", "PL", "CS", "SK", "EL", "RO",
    "BG", "HU", "UK", "RU", "JA", "ZH-S", "ZH-T", "KO", "PT-BR", "DA", "TH", "TR", "C0", "C1",
};
const oSStringRef s_asStoreNames[] = {"Steam", "GOG", "AppStore"};
const oSStringRef s_asWinDistribNames[] = {"Steam", "No_DRM", "GOG"};
const oSStringRef s_asConsoleRegionNames[] = {"SCEE", "SCEA", "SCEJ"};
// The order carries meaning: the tests below take 0 to 3 as desktop, 4 to 6 as console, 7 and 8 as
// mobile.
const oSStringRef s_asPlatformNames[kPlatformCount] = {"Win32", "Win64", "Mac",    "Linux", "PS4",
                                                       "XOne",  "Switch", "Android", "Ios"};
const oSStringRef s_asLineEndings[] = {"", "\r", "\r\n", "\n"};
} // namespace

oSStringRef oGetLanguageCode(uint32_t a_uLanguage)
{
    return s_asLanguageCodes[a_uLanguage];
}

oSStringRef oGetWinDistribName(uint32_t a_uDistrib)
{
    return s_asWinDistribNames[a_uDistrib];
}

oSStringRef oGetStoreName(uint32_t a_uStore)
{
    return s_asStoreNames[a_uStore];
}

oSStringRef oGetConsoleRegionName(uint32_t a_uRegion)
{
    return s_asConsoleRegionNames[a_uRegion];
}

oSStringRef oGetPlatformName(uint32_t a_uPlatform)
{
    return s_asPlatformNames[a_uPlatform];
}

oSStringRef oGetLineEndingText(uint32_t a_uKind)
{
    return s_asLineEndings[a_uKind];
}

bool oIsDesktopPlatform(uint32_t a_uPlatform)
{
    return a_uPlatform < 4;
}

bool oIsConsolePlatform(uint32_t a_uPlatform)
{
    // Unsigned wrap-around makes one comparison check both ends: 6 gives 2 and passes, 7 gives 3
    // and fails, and 2 wraps to a huge value and fails.
    return a_uPlatform - 4u < 3u;
}

bool oIsMobilePlatform(uint32_t a_uPlatform)
{
    return a_uPlatform - 7u < 2u;
}

bool oTextNamesDesktopPlatform(const char* a_pcText)
{
    if (!a_pcText)
        return false;
    // Searches for the first four platform names anywhere in the text, case-sensitively, so
    // "Win64_Release" matches and "win64" does not.
    for (uint32_t u = 0; u < 4; ++u)
    {
        if (std::strstr(a_pcText, s_asPlatformNames[u].GetText()))
            return true;
    }
    return std::strstr(a_pcText, "Pc") != nullptr;
}
