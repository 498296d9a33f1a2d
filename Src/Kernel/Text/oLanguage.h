#pragma once

#include "Kernel/Text/oSStringRef.h"

#include <cstdint>

// Language indexes 0-28 name the engine's languages by code; kNoLanguage
// stands for none (a slot that does not exist).
constexpr uint32_t kLanguageCount = 29;
constexpr uint32_t kNoLanguage = 29;

enum : uint32_t
{
    oELanguage_EN = 0,
    oELanguage_FR = 1,
    oELanguage_DE = 2,
    oELanguage_ES = 3,
    oELanguage_IT = 4,
    oELanguage_PT = 5,
};

// Platforms 0-3 are desktops, 4-6 consoles, 7-8 mobiles.
constexpr uint32_t kPlatformCount = 9;

// Name tables; the index must be in range (no check).
oSStringRef oGetLanguageCode(uint32_t a_uLanguage);   // "EN" ... "C1"
oSStringRef oGetLanguageName(uint32_t a_uLanguage);   // "English" ... "Custom1"
// The store platform's name of a language ("english", "schinese"); empty
// where the store has none (Slovak and the two custom languages).
oSStringRef oGetLanguagePlatformName(uint32_t a_uLanguage);

// Conversions to a language index; kNoLanguage when nothing matches. Codes
// compare without case ("fr" is French); display and platform names exactly.
uint32_t oLanguageFromCode(oSStringRef a_Code);
uint32_t oLanguageFromName(oSStringRef a_Name);
uint32_t oLanguageFromPlatformName(oSStringRef a_Name);
// The language an operating-system language identifier selects: its low 10
// bits are the primary language, the rest the sub-language (1 picks Brazilian
// over Portuguese and Traditional over Simplified Chinese). English for a
// language the engine does not have.
uint32_t oLanguageFromOsLanguageId(uint32_t a_uLanguageId);

// Whether a two-letter country code (upper case) is one of the 55 countries
// of the Americas.
bool oIsAmericasCountry(oSStringRef a_Country);
// Seconds a text of that many bytes stays on screen: 1 + 0.1 per byte.
float oGetTextDisplayTime(uint32_t a_uByteLength);
oSStringRef oGetStoreName(uint32_t a_uStore);         // "Steam", "GOG", "AppStore"
oSStringRef oGetWinDistribName(uint32_t a_uDistrib);  // "Steam", "No_DRM", "GOG"
oSStringRef oGetConsoleRegionName(uint32_t a_uRegion); // "SCEE", "SCEA", "SCEJ"
oSStringRef oGetPlatformName(uint32_t a_uPlatform);   // "Win32" ... "Ios"
oSStringRef oGetLineEndingText(uint32_t a_uKind);     // "", "\r", "\r\n", "\n"

bool oIsDesktopPlatform(uint32_t a_uPlatform);
bool oIsConsolePlatform(uint32_t a_uPlatform);
bool oIsMobilePlatform(uint32_t a_uPlatform);

// True when the text contains, case-sensitively, "Win32", "Win64", "Mac",
// "Linux" or "Pc".
bool oTextNamesDesktopPlatform(const char* a_pcText);
