#pragma once

#include <cstdint>

// The product enumerations that settings and mastering store: target
// platforms and, per platform family, the distributors. Their names are the
// kernel's name tables (oLanguage.h), indexed by value.

// Platforms 0-3 are desktops, 4-6 consoles, 7-8 mobiles (oGetPlatformName).
struct oSPlatform
{
    enum EType : uint32_t
    {
        Win32 = 0,
        Win64,
        Mac,
        Linux,
        PS4,
        XOne,
        Switch,
        Android,
        Ios,
        Count
    };
};

// Distributors of the Windows build (oGetWinDistribName).
struct oSWinDistrib
{
    enum EType : uint32_t
    {
        Steam = 0,
        No_DRM,
        GOG,
        Count
    };
};

// Regions of the PS4 build (oGetConsoleRegionName).
struct oSPs4Distrib
{
    enum EType : uint32_t
    {
        SCEE = 0,
        SCEA,
        SCEJ,
        Count
    };
};

// Stores of the Mac build (oGetStoreName).
struct oSMacDistrib
{
    enum EType : uint32_t
    {
        Steam = 0,
        GOG,
        AppStore,
        Count
    };
};
