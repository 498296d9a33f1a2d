/*
 * Checks folder watching and single-file watching against real files in a test folder. Where
 * delays matter, a fake clock is moved by hand, so the tests do not sleep and the moment of a
 * report can be compared exactly. The folder set is a local object in each test, whereas the
 * watched file is reached through free functions that share one state, so its test initialises
 * that state first and clears it at the end.
 */
#include "Common/Files/oFileSystem.h"
#include "Common/Files/oSFolderWatchSet.h"
#include "Common/Files/oSWatchedFile.h"
#include "oFilesFakeClock.h"
#include "oFilesTestFolder.h"

#include <gtest/gtest.h>

TEST(oSFolderWatchSet, BurstOfChangesIsReportedOnceAfterTheDebounce)
{
    oCFilesTestFolder oDir;
    oDir.Write("Shaders/sub/a.glsl", "1");
    oCFilesFakeClock oClock;
    oSFolderWatchSet oSet;
    oSet.Debounce = 1;
    oSFolderWatch* pWatch = oSet.Add(oDir.Engine("Shaders\\").c_str());
    ASSERT_NE(pWatch->Handle, nullptr);
    // The same folder in other letter case must return the existing watch, not a second one.
    EXPECT_EQ(oSet.Add(oDir.Engine("SHADERS\\").c_str()), pWatch);
    EXPECT_FALSE(oSet.Poll());

    const int64_t iStart = oClock.m_iNow;
    oDir.Write("Shaders/sub/a.glsl", "2");
    // The change is pending but held back, because the debounce time has not passed.
    EXPECT_FALSE(oSet.Poll());
    oClock.AdvanceMilliseconds(100);
    oDir.Write("Shaders/b.glsl", "3");
    int iReports = 0;
    int64_t iReportedAt = 0;
    // Polls every 50 ms from start + 100 ms. The first poll is where the second change is seen,
    // and the sixth, at 100 + 5 * 50 = 350 ms, is the first with 250 ms of quiet behind it. The
    // clock counts microseconds, hence 350000. The remaining polls show that no second report
    // follows.
    for (int i = 0; i < 20; ++i)
    {
        if (oSet.Poll())
        {
            ++iReports;
            iReportedAt = oClock.m_iNow;
        }
        oClock.AdvanceMilliseconds(50);
    }
    EXPECT_EQ(iReports, 1);
    // 250 ms after the second change, seen at start + 100 ms.
    EXPECT_EQ(iReportedAt - iStart, 350000);
}

TEST(oSFolderWatchSet, WithoutDebounceEveryPollTellsAboutChanges)
{
    oCFilesTestFolder oDir;
    oDir.Write("w/x.txt", "1");
    oSFolderWatchSet oSet;
    oSet.Add(oDir.Engine("w\\").c_str());
    EXPECT_FALSE(oSet.Poll());
    oDir.Write("w/x.txt", "2");
    EXPECT_TRUE(oSet.Poll());
    // The poll before has used up the change, so it is not told twice.
    EXPECT_FALSE(oSet.Poll());
    // Removal ignores letter case too; the write that follows has no watch left to notice it.
    oSet.Remove(oDir.Engine("W\\").c_str());
    EXPECT_EQ(oSet.Watches.Count(), 0u);
    oDir.Write("w/x.txt", "3");
    EXPECT_FALSE(oSet.Poll());
}

TEST(oSFolderWatchSet, MissingFolderJoinsButNeverReports)
{
    oCFilesTestFolder oDir;
    oSFolderWatchSet oSet;
    oSFolderWatch* pWatch = oSet.Add(oDir.Engine("missing\\").c_str());
    EXPECT_EQ(oSet.Watches.Count(), 1u);
    // The watch counts as active although it has no handle, so callers cannot tell from Active
    // alone that the folder is really observed.
    EXPECT_EQ(pWatch->Active, 1);
    EXPECT_EQ(pWatch->Handle, nullptr);
    EXPECT_FALSE(oSet.Poll());
    oSet.Clear();
    EXPECT_EQ(oSet.Watches.Count(), 0u);
}

TEST(oSWatchedFile, ReportsAChangeOncePerCheckInterval)
{
    oCFilesTestFolder oDir;
    oDir.Write("EngineSettings.ini", "[Render]\n");
    oCFilesFakeClock oClock;
    oWatchedFileInit();
    EXPECT_EQ(oGetWatchedFile().CheckInterval, 1);
    oWatchedFileSet(oDir.Engine("EngineSettings.ini").c_str());
    EXPECT_TRUE(oWatchedFileChanged()); // first look: a time is seen
    EXPECT_FALSE(oWatchedFileChanged()); // within the interval
    oClock.AdvanceMilliseconds(2000);
    EXPECT_FALSE(oWatchedFileChanged()); // nothing changed

    const int32_t iSeen = oGetWatchedFile().LastTime;
    // Setting the time explicitly makes the change visible without waiting for the file system's
    // clock to move on.
    ASSERT_TRUE(oSetFileTime(oDir.Engine("EngineSettings.ini").c_str(), iSeen + 100));
    EXPECT_FALSE(oWatchedFileChanged()); // the interval has not passed since the last look
    oClock.AdvanceMilliseconds(2000);
    EXPECT_TRUE(oWatchedFileChanged());

    oWatchedFileSet(oDir.Engine("missing.ini").c_str());
    // Lets the interval pass, so that the false below comes from the missing file and not from a
    // check that was skipped.
    oClock.AdvanceMilliseconds(2000);
    EXPECT_FALSE(oWatchedFileChanged());
    oWatchedFileClear();
    EXPECT_TRUE(oGetWatchedFile().Path.IsEmpty());
}
