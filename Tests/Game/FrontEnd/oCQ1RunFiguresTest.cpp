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
    oFigures.m_uPasses = 2;
    oFigures.m_uPassFrames = 611;
    oFigures.m_dFrameMsMedian = 12.345;
    oFigures.m_dFrameMsP99 = std::nan("");
    EXPECT_EQ(oFormatQ1RunFigures(oFigures),
              "figures minute=3 rss_kb=123456 script_bytes=2000000 script_live_bytes=150000 entities=1 game_objects=11 "
              "particles=21 effect_copies=31 gl_textures=41 gl_buffers=51 gl_programs=61 open_files=31 threads=9 passes=2 "
              "pass_frames=611 frame_ms_median=12.35 frame_ms_p99=0.00\n");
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
    EXPECT_NE(vLines[0].find(" passes=0 pass_frames=0 frame_ms_median=2.00 frame_ms_p99=3.00"), std::string::npos) << vLines[0];
    EXPECT_EQ(vLines[1].rfind("figures minute=3 ", 0), 0u) << vLines[1];
    EXPECT_NE(vLines[1].find(" passes=0 pass_frames=0 frame_ms_median=8.00 frame_ms_p99=8.00"), std::string::npos) << vLines[1];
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

namespace
{
std::vector<std::string> FiguresFileLines(const char* a_pPath)
{
    std::ifstream oFile(a_pPath);
    std::vector<std::string> vLines;
    for (std::string sLine; std::getline(oFile, sLine);)
        vLines.push_back(sLine);
    return vLines;
}

// "minute=<m>", "entities=<n>", "passes=<p>" and "pass_frames=<f>" of a line,
// as one text.
std::string FiguresLinePoint(const std::string& a_rLine)
{
    std::istringstream oWords(a_rLine);
    std::string sPoint;
    for (std::string sWord; oWords >> sWord;)
        if (sWord.rfind("minute=", 0) == 0 || sWord.rfind("entities=", 0) == 0 || sWord.rfind("passes=", 0) == 0 ||
            sWord.rfind("pass_frames=", 0) == 0)
            sPoint += (sPoint.empty() ? "" : " ") + sWord;
    return sPoint;
}
} // namespace

// Sampled at pass starts: each minute's line is written when the minute
// passes, with what the last pass start before it held (here the entities,
// set before each event) and the frames of the pass that start ended, and
// the passes begun since the line before; a minute no pass began in
// repeats the last pass start's figures with no pass counted, and before
// the first pass the minute's own.
// Each event is a frame ('f') or a pass start ('p'), with the entities
// alive then.
TEST(oCQ1RunFigures, ALoopingRunSamplesAtPassStarts)
{
    struct oSEvent
    {
        char m_cKind;
        double m_dSeconds;
        std::int64_t m_iEntities;
        bool m_bWrites;
    };
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bAtPassStarts;
        std::vector<oSEvent> m_vEvents;
        std::vector<std::string> m_vPoints;
    };
    const oSCase aCases[] = {
        {"the last pass start before each minute", true,
         {{'f', 10, 0, false}, {'p', 0, 24, false}, {'f', 30, 0, false}, {'f', 59, 0, false}, {'p', 0, 25, false},
          {'f', 60, 0, true}, {'p', 0, 23, false}, {'f', 100, 0, false}, {'f', 125, 0, true}},
         {"minute=1 entities=25 passes=2 pass_frames=2", "minute=2 entities=23 passes=1 pass_frames=1"}},
        {"a minute without a pass, and before the first", true,
         {{'f', 60, 7, true}, {'p', 0, 24, false}, {'f', 120, 0, true}, {'f', 180, 0, true}, {'p', 0, 26, false},
          {'f', 240, 0, true}},
         {"minute=1 entities=7 passes=0 pass_frames=0", "minute=2 entities=24 passes=1 pass_frames=0",
          "minute=3 entities=24 passes=0 pass_frames=0", "minute=4 entities=26 passes=1 pass_frames=2"}},
        {"not looping: at each minute, the passes counted", false,
         {{'p', 0, 24, false}, {'f', 59, 5, false}, {'f', 60, 5, true}, {'p', 0, 24, false}, {'f', 125, 6, true}},
         {"minute=1 entities=5 passes=1 pass_frames=0", "minute=2 entities=6 passes=1 pass_frames=2"}},
    };
    const std::int64_t iEntitiesBefore = oLiveCountGet(oELiveCount::Entities);
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pWhat);
        char acPath[] = "/tmp/oCQ1RunFiguresXXXXXX";
        const int iFd = mkstemp(acPath);
        ASSERT_GE(iFd, 0);
        close(iFd);
        oCQ1RunFigures oFigures;
        std::string sWhy;
        ASSERT_TRUE(oFigures.Open(acPath, sWhy)) << sWhy;
        if (rCase.m_bAtPassStarts)
            oFigures.TakeAtPassStarts();
        EXPECT_EQ(oFigures.TakesAtPassStarts(), rCase.m_bAtPassStarts);
        for (const oSEvent& rEvent : rCase.m_vEvents)
        {
            oLiveCountAdd(oELiveCount::Entities, rEvent.m_iEntities - oLiveCountGet(oELiveCount::Entities));
            if (rEvent.m_cKind == 'p')
                oFigures.OnPassStart();
            else
                EXPECT_EQ(oFigures.OnFrame(rEvent.m_dSeconds, 1000), rEvent.m_bWrites) << "frame at " << rEvent.m_dSeconds;
        }
        oLiveCountAdd(oELiveCount::Entities, iEntitiesBefore - oLiveCountGet(oELiveCount::Entities));
        std::vector<std::string> vPoints;
        for (const std::string& rLine : FiguresFileLines(acPath))
            vPoints.push_back(FiguresLinePoint(rLine));
        EXPECT_EQ(vPoints, rCase.m_vPoints);
        // Opened again: sampled at each minute until told otherwise.
        ASSERT_TRUE(oFigures.Open(acPath, sWhy)) << sWhy;
        EXPECT_FALSE(oFigures.TakesAtPassStarts());
        oFigures.Close();
        std::remove(acPath);
    }
}
