#include "Kernel/Text/oLanguage.h"

#include <cstring>

namespace
{
const oSStringRef s_asLanguageCodes[kLanguageCount] = {
    "EN", "FR", "DE", "ES", "IT", "PT", "NL", "NO", "SV", "FI", "PL", "CS", "SK", "EL", "RO",
    "BG", "HU", "UK", "RU", "JA", "ZH-S", "ZH-T", "KO", "PT-BR", "DA", "TH", "TR", "C0", "C1",
};
const oSStringRef s_asLanguageNames[kLanguageCount] = {
    "English",   "French",  "German",    "Spanish",   "Italian",  "Portuguese",         "Dutch",
    "Norwegian", "Swedish", "Finnish",   "Polish",    "Czech",    "Slovak",             "Greek",
    "Romanian",  "Bulgarian", "Hungarian", "Ukrainian", "Russian", "Japanese",          "Simplified Chinese",
    "Traditional Chinese", "Korean", "Brazilian", "Danish", "Thai", "Turkish", "Custom0", "Custom1",
};
const oSStringRef s_asLanguagePlatformNames[kLanguageCount] = {
    "english", "french",  "german",  "spanish", "italian",   "portuguese", "dutch",    "norwegian",
    "swedish", "finnish", "polish",  "czech",   "",          "greek",      "romanian", "bulgarian",
    "hungarian", "ukrainian", "russian", "japanese", "schinese", "tchinese", "koreana", "brazilian",
    "danish",  "thai",    "turkish", "",        "",
};
// Primary language identifiers of the operating system, by language index
// (0 where none selects it). Portuguese and Chinese share one primary
// language each; the sub-language tells them apart.
const uint8_t s_auLanguageOsIds[kLanguageCount] = {
    0x09, 0x0C, 0x07, 0x0A, 0x10, 0x16, 0x13, 0x14, 0x1D, 0x0B, 0x15, 0x05, 0x1B, 0x08, 0x18,
    0x02, 0x0E, 0x22, 0x19, 0x11, 0x04, 0x04, 0x12, 0x16, 0x06, 0x1E, 0x1F, 0x00, 0x00,
};
const char s_acAmericasCountries[] = "US CA AI AG AR AW BS BB BZ BM BO BQ BR VG KY CL CO CR CU CW DM DO EC SV FK GF "
                                     "GL GD GP GT GY HT HN JM MQ MX MS NI PA PY PE PR KN LC MF PM VC BL SX SR TT TC "
                                     "VI UY VE";

uint32_t LanguageFindExact(const oSStringRef* a_pNames, oSStringRef a_Name)
{
    if (a_Name.IsEmpty())
        return kNoLanguage;
    for (uint32_t u = 0; u < kLanguageCount; ++u)
        if (a_pNames[u].Equals(a_Name))
            return u;
    return kNoLanguage;
}

const oSStringRef s_asStoreNames[] = {"Steam", "GOG", "AppStore"};
const oSStringRef s_asWinDistribNames[] = {"Steam", "No_DRM", "GOG"};
const oSStringRef s_asConsoleRegionNames[] = {"SCEE", "SCEA", "SCEJ"};
const oSStringRef s_asPlatformNames[kPlatformCount] = {"Win32", "Win64", "Mac",    "Linux", "PS4",
                                                       "XOne",  "Switch", "Android", "Ios"};
const oSStringRef s_asLineEndings[] = {"", "\r", "\r\n", "\n"};
} // namespace

oSStringRef oGetLanguageCode(uint32_t a_uLanguage)
{
    return s_asLanguageCodes[a_uLanguage];
}

oSStringRef oGetLanguageName(uint32_t a_uLanguage)
{
    return s_asLanguageNames[a_uLanguage];
}

oSStringRef oGetLanguagePlatformName(uint32_t a_uLanguage)
{
    return s_asLanguagePlatformNames[a_uLanguage];
}

uint32_t oLanguageFromCode(oSStringRef a_Code)
{
    if (a_Code.IsEmpty())
        return kNoLanguage;
    for (uint32_t u = 0; u < kLanguageCount; ++u)
        if (s_asLanguageCodes[u].EqualsNoCase(a_Code))
            return u;
    return kNoLanguage;
}

uint32_t oLanguageFromName(oSStringRef a_Name)
{
    return LanguageFindExact(s_asLanguageNames, a_Name);
}

uint32_t oLanguageFromPlatformName(oSStringRef a_Name)
{
    return LanguageFindExact(s_asLanguagePlatformNames, a_Name);
}

uint32_t oLanguageFromOsLanguageId(uint32_t a_uLanguageId)
{
    const uint32_t uPrimary = a_uLanguageId & 0x3FFu;
    const uint32_t uSub = a_uLanguageId >> 10;
    if (uPrimary == 0x16)
        return uSub == 1 ? 23u : 5u;
    if (uPrimary == 0x04)
        return uSub == 1 ? 21u : 20u;
    for (uint32_t u = 0; u < kLanguageCount; ++u)
        if (s_auLanguageOsIds[u] != 0 && s_auLanguageOsIds[u] == uPrimary)
            return u;
    return oELanguage_EN;
}

bool oIsAmericasCountry(oSStringRef a_Country)
{
    if (a_Country.Length() != 2)
        return false;
    const char* pcText = a_Country.GetText();
    for (const char* pc = s_acAmericasCountries; *pc; pc += (pc[2] ? 3 : 2))
        if (pc[0] == pcText[0] && pc[1] == pcText[1])
            return true;
    return false;
}

float oGetTextDisplayTime(uint32_t a_uByteLength)
{
    return 1.0f + 0.1f * float(a_uByteLength);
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
    for (uint32_t u = 0; u < 4; ++u)
    {
        if (std::strstr(a_pcText, s_asPlatformNames[u].GetText()))
            return true;
    }
    return std::strstr(a_pcText, "Pc") != nullptr;
}
