#include "Game/FrontEnd/oCQ1RunFigures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// The line tools read: every field by its name, in a fixed order.
TEST(oCQ1RunFigures, TheLineNamesEveryFigure)
{
    oSQ1RunFigures oFigures;
    oFigures.m_uMinute = 3;
    oFigures.m_uResidentKb = 123456;
    oFigures.m_uScriptBytes = 2000000;
    oFigures.m_uScriptLiveBytes = 150000;
    for (std::uint32_t u = 0; u < std::uint32_t(oELiveCount::Count); ++u)
        oFigures.m_aiCounts[u] = std::int64_t(u) * 10 + 1;
    oFigures.m_uOpenFiles = 31;
    oFigures.m_uThreads = 9;
    oFigures.m_dFrameMsMedian = 12.345;
    oFigures.m_dFrameMsP99 = std::nan("");
    EXPECT_EQ(oFormatQ1RunFigures(oFigures),
              "figures minute=3 rss_kb=123456 script_bytes=2000000 script_live_bytes=150000 entities=1 game_objects=11 "
              "particles=21 effect_copies=31 gl_textures=41 gl_buffers=51 gl_programs=61 open_files=31 threads=9 "
              "frame_ms_median=12.35 frame_ms_p99=0.00\n");
}

TEST(oCQ1RunFigures, FrameTimesGiveTheirMedianAndNinetyNinthPercentile)
{
    struct oSCase
    {
        std::vector<double> m_vMs;
        double m_dMedian;
        double m_dP99;
    };
    std::vector<double> vHundred;
    for (int i = 100; i >= 1; --i)
        vHundred.push_back(i);
    const oSCase aCases[] = {
        {{}, 0.0, 0.0},
        {{5.0}, 5.0, 5.0},
        {{3.0, 1.0, 2.0, 40.0}, 2.0, 40.0},
        {vHundred, 50.0, 99.0},
    };
    for (const oSCase& rCase : aCases)
    {
        std::vector<double> vMs = rCase.m_vMs;
        double dMedian = -1.0, dP99 = -1.0;
        oQ1FramePercentiles(vMs, dMedian, dP99);
        EXPECT_EQ(dMedian, rCase.m_dMedian);
        EXPECT_EQ(dP99, rCase.m_dP99);
    }
}

// A line each game minute passed (one for the last when a frame passes
// several), the frame times of that minute alone, times that are not
// finite left out, and each line in the file as soon as it is written.
TEST(oCQ1RunFigures, ALineIsWrittenForEachGameMinute)
{
    char acPath[] = "/tmp/oCQ1RunFiguresXXXXXX";
    const int iFd = mkstemp(acPath);
    ASSERT_GE(iFd, 0);
    close(iFd);
    oCQ1RunFigures oFigures;
    std::string sWhy;
    ASSERT_TRUE(oFigures.Open(acPath, sWhy)) << sWhy;
    EXPECT_FALSE(oFigures.OnFrame(0.0, 1000));
    EXPECT_FALSE(oFigures.OnFrame(59.9, 3000));
    EXPECT_TRUE(oFigures.OnFrame(60.0, 2000));
    EXPECT_FALSE(oFigures.OnFrame(std::nan(""), 9000000));
    EXPECT_FALSE(oFigures.OnFrame(-1.0, 9000000));
    EXPECT_FALSE(oFigures.OnFrame(61.0, 8000));
    EXPECT_TRUE(oFigures.OnFrame(185.0, 8000));
    EXPECT_EQ(oFigures.GetLinesWritten(), 2u);
    std::ifstream oFile(acPath);
    std::vector<std::string> vLines;
    for (std::string sLine; std::getline(oFile, sLine);)
        vLines.push_back(sLine);
    ASSERT_EQ(vLines.size(), 2u);
    EXPECT_EQ(vLines[0].rfind("figures minute=1 rss_kb=", 0), 0u) << vLines[0];
    EXPECT_NE(vLines[0].find(" frame_ms_median=2.00 frame_ms_p99=3.00"), std::string::npos) << vLines[0];
    EXPECT_EQ(vLines[1].rfind("figures minute=3 ", 0), 0u) << vLines[1];
    EXPECT_NE(vLines[1].find(" frame_ms_median=8.00 frame_ms_p99=8.00"), std::string::npos) << vLines[1];
    // The process's own figures: it holds memory, a thread and files.
    EXPECT_EQ(vLines[0].find(" rss_kb=0 "), std::string::npos);
    EXPECT_EQ(vLines[0].find(" threads=0 "), std::string::npos);
    oFigures.Close();
    std::remove(acPath);

    EXPECT_FALSE(oFigures.Open("/nonexistent-folder/figures.txt", sWhy));
    EXPECT_NE(sWhy.find("/nonexistent-folder/figures.txt cannot be written"), std::string::npos) << sWhy;
    EXPECT_FALSE(oFigures.IsOpen());
    EXPECT_FALSE(oFigures.OnFrame(240.0, 1000));
}
