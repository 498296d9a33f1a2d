#pragma once

#include "Common/Kernel/Text/oSStringRef.h"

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
