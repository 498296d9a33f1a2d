#include "Game/World/oQ1LevelPaths.h"

#include "Game/World/oCQ1KGameLifeCycle.h"

#include <cstdio>

namespace
{
constexpr const char* s_apLevelFolders[] = {"Intro", "Zadaz", "Normandie", "Greece", "Helvetie",
                                            "Egypt", "Rome",  "Map",       "Epilogue"};
constexpr std::int32_t s_iLevelFolderCount = std::int32_t(sizeof(s_apLevelFolders) / sizeof(s_apLevelFolders[0]));

oCTResourceRef<oCGameStream> LevelsReference(const char* a_pPath)
{
    oCTResourceRef<oCGameStream> oRef;
    oRef.Set(oSStringRef("Levels"), oSStringRef(a_pPath));
    return oRef;
}
} // namespace

oCTResourceRef<oCGameStream> MakeSectorLevelPath(std::int32_t a_iLevel, std::int32_t a_iSector)
{
    if (a_iLevel < 0 || a_iLevel >= s_iLevelFolderCount)
        return oCTResourceRef<oCGameStream>();
    char acPath[80];
    std::snprintf(acPath, sizeof(acPath), "%02d_%s\\LVL%02d_SEC%02d.level.ot", int(a_iLevel),
                  s_apLevelFolders[a_iLevel], int(a_iLevel), int(a_iSector));
    return LevelsReference(acPath);
}

oCTResourceRef<oCGameStream> MakeLevelWidePath()
{
    return MakeLevelWidePath(oCQ1KGameLifeCycle::GetLoadedLevel());
}

oCTResourceRef<oCGameStream> MakeLevelWidePath(std::int32_t a_iLevel)
{
    if (a_iLevel < 0 || a_iLevel >= s_iLevelFolderCount)
        return oCTResourceRef<oCGameStream>();
    char acPath[64];
    std::snprintf(acPath, sizeof(acPath), "%02d_%s\\LVL%02d_All.level.ot", int(a_iLevel), s_apLevelFolders[a_iLevel],
                  int(a_iLevel));
    return LevelsReference(acPath);
}
