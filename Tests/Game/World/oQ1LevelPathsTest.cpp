#include "Game/World/oQ1LevelPaths.h"

#include "Game/World/oCQ1KGameLifeCycle.h"

#include <gtest/gtest.h>

#include <cstdint>

// Sector files of levels 0 to 8 name the level's folder; a sector past 99
// prints all its digits. Another level number gives an empty reference (a
// table lookup at -1 or 9 would read outside the nine folders).
TEST(oQ1LevelPaths, SectorFilesNameTheLevelsFolder)
{
    const struct
    {
        std::int32_t m_iLevel;
        std::int32_t m_iSector;
        const char* m_pPath;
    } aCases[] = {
        {1, 0, "01_Zadaz\\LVL01_SEC00.level.ot"},   {0, 3, "00_Intro\\LVL00_SEC03.level.ot"},
        {8, 12, "08_Epilogue\\LVL08_SEC12.level.ot"}, {1, 100, "01_Zadaz\\LVL01_SEC100.level.ot"},
        {7, 1, "07_Map\\LVL07_SEC01.level.ot"},       {-1, 0, nullptr},
        {9, 0, nullptr},                              {-2147483647 - 1, 0, nullptr},
        {2147483647, 5, nullptr},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_iLevel);
        const oCTResourceRef<oCGameStream> oRef = MakeSectorLevelPath(rCase.m_iLevel, rCase.m_iSector);
        if (!rCase.m_pPath)
        {
            EXPECT_TRUE(oRef.IsEmpty());
            EXPECT_TRUE(oRef.GetPath().IsEmpty());
            continue;
        }
        EXPECT_FALSE(oRef.IsEmpty());
        EXPECT_STREQ(oRef.GetCategory().GetText(), "Levels");
        EXPECT_STREQ(oRef.GetPath().GetText(), rCase.m_pPath);
    }
}

TEST(oQ1LevelPaths, LevelWideFilesNameTheLevelsFolder)
{
    const std::pair<std::int32_t, const char*> aCases[] = {
        {0, "00_Intro\\LVL00_All.level.ot"},       {1, "01_Zadaz\\LVL01_All.level.ot"},
        {3, "03_Greece\\LVL03_All.level.ot"},      {5, "05_Egypt\\LVL05_All.level.ot"},
        {8, "08_Epilogue\\LVL08_All.level.ot"},    {9, nullptr},
        {-1, nullptr},                             {0x7FFFFFFF, nullptr},
    };
    for (const auto& rCase : aCases)
    {
        const oCTResourceRef<oCGameStream> oRef = MakeLevelWidePath(rCase.first);
        if (!rCase.second)
        {
            EXPECT_TRUE(oRef.IsEmpty()) << rCase.first;
            continue;
        }
        EXPECT_STREQ(oRef.GetCategory().GetText(), "Levels");
        EXPECT_STREQ(oRef.GetPath().GetText(), rCase.second) << rCase.first;
    }
    // The form without a level takes the current legacy level.
    EXPECT_TRUE(MakeLevelWidePath() == MakeLevelWidePath(oCQ1KGameLifeCycle::GetLoadedLevel()));
}
