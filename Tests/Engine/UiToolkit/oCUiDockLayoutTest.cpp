/*
 * Checks that a dock layout comes back unchanged after it is saved and loaded, as text, as bytes
 * in memory and as a file on disk, and that tabs of version 1.0 still load. The tests build a
 * layout in memory, save it, load the result into a second layout and compare the two. Old files
 * are made by saving at the current version and then editing the saved text or bytes, so these
 * tests depend on the exact form in which the tab class and its strings are written. A change to
 * the tab's version or field order has to be followed here.
 */
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Files/oFilesTestFolder.h"
#include "Kernel/Text/oSStringRef.h"
#include "Engine/UiToolkit/oCUiDockLayout.h"
#include "oSampleDockLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// The sample writer's layout: two docks, the second floating at (40, 50)
// 800 x 600, and a tab with a saved state.
oCUiDockLayout TwoDocks()
{
    // The layout is returned by value, so a test may overwrite its own without changing what
    // another one compares with.
    oCUiDockLayout oLayout;
    oSampleFillDockLayout(oLayout);
    return oLayout;
}

// The counts are asserted before the loops because both layouts are indexed by the first one's
// count. A failed ASSERT returns only from this helper, so the calling test still runs on.
void ExpectSameLayout(const oCUiDockLayout& a_rA, const oCUiDockLayout& a_rB)
{
    ASSERT_EQ(a_rA.m_vDocks.Count(), a_rB.m_vDocks.Count());
    for (uint32_t i = 0; i < a_rA.m_vDocks.Count(); ++i)
    {
        const oCUiDockLayoutDock& rA = a_rA.m_vDocks[i];
        const oCUiDockLayoutDock& rB = a_rB.m_vDocks[i];
        EXPECT_STREQ(rA.m_sName.c_str(), rB.m_sName.c_str());
        EXPECT_EQ(rA.m_bFloating, rB.m_bFloating);
        EXPECT_EQ(rA.m_oRect.m_i2TopLeft.m_iX, rB.m_oRect.m_i2TopLeft.m_iX);
        EXPECT_EQ(rA.m_oRect.m_i2Size.m_iY, rB.m_oRect.m_i2Size.m_iY);
        ASSERT_EQ(rA.m_vTabs.Count(), rB.m_vTabs.Count());
        for (uint32_t t = 0; t < rA.m_vTabs.Count(); ++t)
        {
            EXPECT_STREQ(rA.m_vTabs[t].m_sKindName.c_str(), rB.m_vTabs[t].m_sKindName.c_str());
            EXPECT_STREQ(rA.m_vTabs[t].m_sWindowName.c_str(), rB.m_vTabs[t].m_sWindowName.c_str());
            EXPECT_STREQ(rA.m_vTabs[t].m_sState.c_str(), rB.m_vTabs[t].m_sState.c_str());
        }
    }
}

TEST(oCUiDockLayout, LayoutsRoundTripAsTextAndBinaryObjectFiles)
{
    oCUiDockLayout oLayout = TwoDocks();
    oCString sText;
    ASSERT_TRUE(SaveToText(&oLayout, sText));
    const std::string sFile = sText.c_str();
    // The tab's class name, identifier and version are pinned here; the version test below
    // searches for the same text to turn 1.1 into 1.0.
    EXPECT_NE(sFile.find("oCUiDockLayoutTab[95271265](1.1)"), std::string::npos) << sFile;
    EXPECT_NE(sFile.find("typeof(oCIntRect)"), std::string::npos);
    oCUiDockLayout oFromText;
    ASSERT_TRUE(LoadFromText(sText, &oFromText));
    ExpectSameLayout(oLayout, oFromText);
    oCTVector<uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oLayout, vBytes));
    oCUiDockLayout oFromBinary;
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oFromBinary));
    ExpectSameLayout(oLayout, oFromBinary);
    // An empty layout, and a dock with an empty name, also round-trip.
    oCUiDockLayout oEmpty;
    oEmpty.m_vDocks.Add(oCUiDockLayoutDock());
    ASSERT_TRUE(SaveToText(&oEmpty, sText));
    // The target starts with two docks on purpose. Loading has to replace them with the single
    // unnamed dock; appending would give three and fail the count check.
    oCUiDockLayout oEmptyBack = TwoDocks();
    ASSERT_TRUE(LoadFromText(sText, &oEmptyBack));
    ExpectSameLayout(oEmpty, oEmptyBack);
}

TEST(oCUiDockLayout, TabsOfVersionOneZeroLoadWithoutStates)
{
    // A file of tab version 1.0: the state strings left out.
    oCUiDockLayout oLayout = TwoDocks();
    // One marker text in the state of all tabs lets the lines that hold a state be found in the
    // saved text without knowing the rest of its form.
    for (oCUiDockLayoutDock& rDock : oLayout.m_vDocks)
        for (oCUiDockLayoutTab& rTab : rDock.m_vTabs)
            rTab.m_sState.AssignCStr("STATE-TO-DROP");
    oCString sText;
    ASSERT_TRUE(SaveToText(&oLayout, sText));
    std::string sFile = sText.c_str();
    const std::string sVersion = "oCUiDockLayoutTab[95271265](1.1)";
    const size_t uAt = sFile.find(sVersion);
    ASSERT_NE(uAt, std::string::npos);
    sFile.replace(uAt, sVersion.size(), "oCUiDockLayoutTab[95271265](1.0)");
    size_t uLine = 0;
    int iDropped = 0;
    // Searches from the start again after each removal. The loop ends because each pass erases the
    // line with the marker it has just found.
    while ((uLine = sFile.find("STATE-TO-DROP")) != std::string::npos)
    {
        // The line starts after the previous newline. With no newline before it, rfind gives npos,
        // and adding 1 wraps to 0, the start of the file.
        const size_t uStart = sFile.rfind('\n', uLine) + 1;
        const size_t uEnd = sFile.find('\n', uLine);
        // The extra 1 takes the newline too, so no blank line is left behind.
        sFile.erase(uStart, uEnd - uStart + 1);
        ++iDropped;
    }
    // Both markers come from the first dock, whose two tabs are checked below. Another number
    // would mean that a state was not written on a line of its own.
    ASSERT_EQ(iDropped, 2);
    oCUiDockLayout oBack;
    ASSERT_TRUE(LoadFromText(oCString(sFile.c_str()), &oBack)) << sFile;
    ASSERT_EQ(oBack.m_vDocks.Count(), 2u);
    ASSERT_EQ(oBack.m_vDocks[0].m_vTabs.Count(), 2u);
    EXPECT_STREQ(oBack.m_vDocks[0].m_vTabs[0].m_sKindName.c_str(), "Outliner");
    // A state that the file does not hold loads as an empty string, not as an error.
    EXPECT_STREQ(oBack.m_vDocks[0].m_vTabs[0].m_sState.c_str(), "");
    EXPECT_STREQ(oBack.m_vDocks[0].m_vTabs[1].m_sWindowName.c_str(), "Console");
    // Read as 1.1, the same file misses its state strings and fails.
    sFile.replace(sFile.find("(1.0)"), 5, "(1.1)");
    oCUiDockLayout oShort;
    EXPECT_FALSE(LoadFromText(oCString(sFile.c_str()), &oShort));
}
} // namespace

namespace
{
// A binary file of tab version 1.0: the tab class's minor number 0 in the
// class table and no state strings.
TEST(oCUiDockLayout, BinaryTabsOfVersionOneZeroLoadWithoutStates)
{
    oCUiDockLayout oLayout;
    oCUiDockLayoutDock oDock;
    oDock.m_sName.AssignCStr("Main");
    // Two different names, so that each tab's place in the bytes can be found by searching for its
    // window name. The states stay empty, which makes each of them a bare length field.
    for (const char* pName : {"FirstWnd", "SecondWnd"})
    {
        oCUiDockLayoutTab oTab;
        oTab.m_sKindName.AssignCStr("Kind");
        oTab.m_sWindowName.AssignCStr(pName);
        oDock.m_vTabs.Add(oTab);
    }
    oLayout.m_vDocks.Add(oDock);
    oCTVector<uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oLayout, vBytes));
    std::vector<uint8_t> vFile(vBytes.Data(), vBytes.Data() + vBytes.Count());
    // Gives the offset of the first match, or npos. The loop bound keeps memcmp inside the buffer,
    // and a text longer than the file gives no pass at all.
    const auto Find = [&vFile](const std::string& a_sText) {
        for (size_t i = 0; i + a_sText.size() <= vFile.size(); ++i)
            if (std::memcmp(vFile.data() + i, a_sText.data(), a_sText.size()) == 0)
                return i;
        return std::string::npos;
    };
    // The class entry: name, identifier, major 1, minor 1.
    const size_t uClass = Find("oCUiDockLayoutTab");
    ASSERT_NE(uClass, std::string::npos);
    // The name is followed directly by two 4-byte fields, the identifier and the major number, so
    // the minor number starts 8 bytes after the name's last character.
    const size_t uMinor = uClass + std::strlen("oCUiDockLayoutTab") + 8;
    uint32_t uStored = 0;
    std::memcpy(&uStored, vFile.data() + uMinor, 4);
    // Reading the old value first proves that the offset is right before the bytes are
    // overwritten.
    ASSERT_EQ(uStored, 1u);
    const uint32_t uZero = 0;
    std::memcpy(vFile.data() + uMinor, &uZero, 4);
    // Each empty state is a zero length after the window name.
    for (const char* pName : {"SecondWnd", "FirstWnd"})
    {
        // The offset is looked up anew for each name, since erasing bytes moves whatever lies
        // behind them.
        const size_t uName = Find(pName);
        ASSERT_NE(uName, std::string::npos);
        // No terminator is stored after the name, so the state's length begins right at its end.
        const size_t uState = uName + std::strlen(pName);
        std::memcpy(&uStored, vFile.data() + uState, 4);
        ASSERT_EQ(uStored, 0u);
        vFile.erase(vFile.begin() + std::ptrdiff_t(uState), vFile.begin() + std::ptrdiff_t(uState + 4));
    }
    oCTVector<uint8_t> vOld;
    for (uint8_t u : vFile)
        vOld.Add(u);
    oCUiDockLayout oBack;
    ASSERT_TRUE(LoadFromBinaryBuffer(vOld, &oBack));
    ASSERT_EQ(oBack.m_vDocks.Count(), 1u);
    ASSERT_EQ(oBack.m_vDocks[0].m_vTabs.Count(), 2u);
    // This name is right only if the loader took no bytes for the first tab's state; reading a
    // length there would shift everything after it.
    EXPECT_STREQ(oBack.m_vDocks[0].m_vTabs[1].m_sWindowName.c_str(), "SecondWnd");
    EXPECT_STREQ(oBack.m_vDocks[0].m_vTabs[1].m_sState.c_str(), "");
}
} // namespace

// The writer's fixture file reads back as the layout it was made from: two
// docks in order, the second floating with its rectangle, the first tab's
// state.
TEST(oCUiDockLayout, TheSampleLayoutFileReadsBackWhole)
{
    oCFilesTestFolder oFolder;
    ASSERT_TRUE(oSampleWriteDockLayout(oFolder.Engine()));
    oCUiDockLayout oBack;
    ASSERT_TRUE(LoadObjectFile(&oBack, oCString(oSStringRef(oFolder.Engine("Editor/Layouts/Sample.layout.ot"))), false));
    ASSERT_EQ(oBack.m_vDocks.Count(), 2u);
    EXPECT_FALSE(oBack.m_vDocks[0].m_bFloating);
    EXPECT_TRUE(oBack.m_vDocks[1].m_bFloating);
    // The width is checked by itself because ExpectSameLayout compares the rectangle's left edge
    // and height.
    EXPECT_EQ(oBack.m_vDocks[1].m_oRect.m_i2Size.m_iX, 800);
    ASSERT_EQ(oBack.m_vDocks[0].m_vTabs.Count(), 2u);
    EXPECT_STREQ(oBack.m_vDocks[0].m_vTabs[0].m_sState.c_str(), "//HALBERON oCTextSaver\n//V1.15\n");
    ExpectSameLayout(oBack, TwoDocks());
}
