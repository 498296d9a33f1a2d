/*
 * Checks a report that keeps entries of severity 0 to 2 and the helpers that name those
 * severities. AddEntry appends an entry and tells the listener; Summarize counts the accepted
 * entries for each severity, can gather sources and classes, and returns the highest severity
 * counted. The value 3, one past the last severity, stands for none throughout. The listener is a
 * plain pointer, so the tests that set one also clear it before it goes.
 */
#include "Engine/World/GameObjects/oSCheckReport.h"

#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace oSCheckReportTest
{
// Turns each callback into a line of text, so that a test can compare the whole order of events
// with one list.
struct oCLog : oSCheckReport::oIListener
{
    void OnEntryAdded(oSCheckReport::oSEntry& a_rEntry) override { m_vs.push_back("add " + Text(a_rEntry)); }
    void OnEntryRemoved(oSCheckReport::oSEntry& a_rEntry) override { m_vs.push_back("remove " + Text(a_rEntry)); }
    void OnCleared(oSCheckReport&) override { m_vs.push_back("clear"); }
    static std::string Text(const oSCheckReport::oSEntry& a_rEntry) { return a_rEntry.m_sText.GetText(); }
    std::vector<std::string> m_vs;
};

// Refuses each entry, which separates what Summarize filters from what it gathers regardless.
struct oCNone : oSCheckReport::oIFilter
{
    bool Accept(const oSCheckReport::oSEntry&) const override { return false; }
};
struct oCOnly : oSCheckReport::oIFilter
{
    explicit oCOnly(std::uint32_t a_uSeverity) : m_uSeverity(a_uSeverity) {}
    bool Accept(const oSCheckReport::oSEntry& a_rEntry) const override { return a_rEntry.m_uSeverity == m_uSeverity; }
    std::uint32_t m_uSeverity;
};
} // namespace oSCheckReportTest

using oSCheckReportTest::oCLog;

TEST(oSCheckReport, CountsAndSummariesFollowTheEntries)
{
    oSCheckReport oReport;
    // Started at 9 to show that Summarize resets the counts itself, even for an empty report.
    std::uint32_t auCounts[3] = {9, 9, 9};
    EXPECT_EQ(oReport.GetFirstSeverity(), 3u);
    EXPECT_EQ(oReport.Summarize(auCounts), 3u);
    EXPECT_EQ(auCounts[0] + auCounts[1] + auCounts[2], 0u);
    EXPECT_FALSE(oReport.HasEntriesFrom(0));

    oReport.AddWarning(oCString("w"));
    oReport.AddEntry(0, oCString("i"), 5, nullptr);
    // The lowest severity present, not that of the entry added first: the warning came before the
    // info, yet the answer is 0.
    EXPECT_EQ(oReport.GetFirstSeverity(), 0u);
    // The highest severity counted: with one info and one warning the counts are 1, 1, 0 and the
    // answer is 1.
    EXPECT_EQ(oReport.Summarize(auCounts), 1u);
    EXPECT_EQ(auCounts[0], 1u);
    EXPECT_EQ(auCounts[1], 1u);
    EXPECT_EQ(auCounts[2], 0u);
    // The question is whether an entry has this severity or a higher one. With a warning as the
    // worst, 1 is true and 2 is false; 3 is past the range and false.
    EXPECT_FALSE(oReport.HasEntriesFrom(2));
    EXPECT_TRUE(oReport.HasEntriesFrom(1));
    EXPECT_FALSE(oReport.HasEntriesFrom(3));
    // Entries stay in the order of adding, so the info is at index 1 although its severity is
    // lower.
    EXPECT_EQ(oReport.GetEntries()[1]->m_iValue, 5);
    EXPECT_EQ(oReport.GetEntries()[1]->m_pReport, &oReport);
    // An entry starts with a marker as its source, not with one the caller passed.
    EXPECT_EQ(oReport.GetEntries()[1]->m_pSource, oSCheckReport::oSEntry::NoSource);

    oReport.AddEntry(2, oCString("e"), 0, nullptr);
    EXPECT_EQ(oReport.Summarize(auCounts), 2u);
    const oSCheckReportTest::oCOnly oInfoOnly(0);
    // The error is filtered out of the result as well as out of the counts, so the highest is 0
    // and not 2.
    EXPECT_EQ(oReport.Summarize(auCounts, &oInfoOnly), 0u);
    EXPECT_EQ(auCounts[2], 0u);
    // All filters must accept; an empty list accepts everything.
    oSCheckReport::oCAllFilter oAll;
    EXPECT_EQ(oReport.Summarize(auCounts, &oAll), 2u);
    const oSCheckReportTest::oCOnly oErrorsOnly(2);
    // No entry can be both info and error, so with the two filters together nothing is counted and
    // the answer is 3, as for an empty report.
    oAll.m_vpFilters.Add(&oInfoOnly);
    oAll.m_vpFilters.Add(&oErrorsOnly);
    EXPECT_EQ(oReport.Summarize(auCounts, &oAll), 3u);
}

TEST(oSCheckReport, SummariesCollectSourcesAndClassesOfEveryEntry)
{
    oSCheckReport oReport;
    oIImmaterialGo oA, oB;
    oCGameObject oC;
    oReport.AddEntry(1, oCString("a"), 0, &oA);
    oReport.AddEntry(1, oCString("b"), 0, &oB);
    oReport.AddEntry(0, oCString("c"), 0, &oC);
    oReport.AddEntry(2, oCString("d"), 0, nullptr);
    static const char s_cSource = 0;
    oReport.GetEntries()[3]->m_pSource = &s_cSource;
    const oSCheckReportTest::oCNone oNone;
    std::uint32_t auCounts[3];
    oCTVector<const void*> vpSources;
    oCTVector<oIMetaClass*> vpClasses;
    // Sources and classes are gathered before the filter has its say: nothing is counted, yet both
    // lists are filled.
    EXPECT_EQ(oReport.Summarize(auCounts, &oNone, &vpSources, &vpClasses), 3u);
    EXPECT_EQ(auCounts[0] + auCounts[1] + auCounts[2], 0u);
    // Four entries give two sources, because the three left at the marker count once.
    ASSERT_EQ(vpSources.Count(), 2u);
    EXPECT_EQ(vpSources[0], oSCheckReport::oSEntry::NoSource);
    EXPECT_EQ(vpSources[1], &s_cSource);
    // oA and oB share a class, and the entry without an object adds none, so two classes remain,
    // in order of first appearance.
    ASSERT_EQ(vpClasses.Count(), 2u);
    EXPECT_EQ(vpClasses[0], oA.GetMetaClass());
    EXPECT_EQ(vpClasses[1], oC.GetMetaClass());
}

TEST(oSCheckReport, ListenersHearAddsRemovesAndOneClear)
{
    oSCheckReport oReport;
    oCLog oLog;
    oReport.m_pListener = &oLog;
    oSCheckReport::oSEntry& rA = oReport.AddEntry(1, oCString("a"), 0, nullptr);
    oReport.AddEntry(2, oCString("b"), 0, nullptr);
    oReport.AddEntry(2, oCString("c"), 0, nullptr);
    // rA was taken before two more entries were added, so a reference to an entry must survive the
    // growth of the list.
    oReport.RemoveEntry(&rA);
    EXPECT_EQ(oReport.GetCount(1), 0u);
    EXPECT_EQ(oReport.GetCount(2), 2u);
    ASSERT_EQ(oReport.GetEntries().Count(), 2u);
    oReport.Clear();
    // Clearing sends a single event; b and c get no removal of their own.
    EXPECT_EQ(oLog.m_vs, (std::vector<std::string>{"add a", "add b", "add c", "remove a", "clear"}));
    EXPECT_EQ(oReport.GetCount(2), 0u);
    EXPECT_TRUE(oReport.GetEntries().IsEmpty());
    // oLog is declared after the report and is destroyed before it, so the report must not keep
    // pointing to it.
    oReport.m_pListener = nullptr;
}

TEST(oSCheckReport, AnEntryOfAnotherReportIsNotRemoved)
{
    oSCheckReport oReport;
    oSCheckReport oOther;
    oCLog oLog;
    oReport.m_pListener = &oLog;
    oReport.AddEntry(1, oCString("mine"), 0, nullptr);
    oSCheckReport::oSEntry& rForeign = oOther.AddEntry(1, oCString("theirs"), 0, nullptr);
    // The entry belongs to oOther. Neither report may change, the listener must hear nothing, and
    // the entry must not be freed, which reading its text below confirms.
    oReport.RemoveEntry(&rForeign);
    oReport.RemoveEntry(nullptr);
    EXPECT_EQ(oReport.GetCount(1), 1u);
    EXPECT_EQ(oReport.GetEntries().Count(), 1u);
    EXPECT_EQ(oOther.GetEntries().Count(), 1u);
    EXPECT_STREQ(rForeign.m_sText.GetText(), "theirs");
    EXPECT_EQ(oLog.m_vs, (std::vector<std::string>{"add mine"}));
    oReport.m_pListener = nullptr;
}

TEST(oSCheckReport, SeverityNamesLevelsAndIcons)
{
    const struct
    {
        const char* m_pName;
        std::uint32_t m_uSeverity;
    } aNames[] = {{"Info", 0}, {"Warn", 1}, {"Error", 2}, {"error", 3}, {"Errors", 3}, {"Err", 3}, {"", 3}};
    // The whole name must match, including its case: "error", "Errors" and "Err" all give 3, as
    // does an empty name.
    for (const auto& rCase : aNames)
        EXPECT_EQ(oSeverityFromName(oSStringRef(rCase.m_pName)), rCase.m_uSeverity) << rCase.m_pName;
    const struct
    {
        std::uint32_t m_uSeverity;
        const char* m_pName;
        oSLogLevel::EType m_eLevel;
        const char* m_pIcon;
    } aSeverities[] = {
        {0, "Info", oSLogLevel::Info, "Editor\\Icon\\icon_info_32.png"},
        {1, "Warn", oSLogLevel::Warn, "Editor\\Icon\\icon_warn_32.png"},
        {2, "Error", oSLogLevel::Error, "Editor\\Icon\\icon_error_32.png"},
        {3, "", oSLogLevel::Count, ""},
        {0xFFFFFFFFu, "", oSLogLevel::Count, ""},
    };
    // The values 3 and 0xFFFFFFFF test the first and the last number out of range; both must give
    // empty texts and Count rather than read past a table.
    for (const auto& rCase : aSeverities)
    {
        EXPECT_STREQ(oGetSeverityName(rCase.m_uSeverity).GetText(), rCase.m_pName);
        EXPECT_EQ(oGetSeverityLogLevel(rCase.m_uSeverity), rCase.m_eLevel);
        EXPECT_STREQ(oGetSeverityIcon(rCase.m_uSeverity).GetText(), rCase.m_pIcon);
    }
}
