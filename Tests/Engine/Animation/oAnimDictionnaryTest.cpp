#include "Engine/Animation/oCGoCptAnimDic.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oIMetaClass.h"

#include <gtest/gtest.h>

#include <string>

TEST(AnimDictionaryComponent, AddsNamedEntriesAndKeepsThemThroughAFile)
{
    oCGoCptAnimDic oComponent;
    oComponent.AddEntry(oCString("Static"));
    oComponent.AddEntry(oCString("Run"));
    oComponent.AddEntry(oCString("Static")); // names need not be unique
    ASSERT_EQ(oComponent.m_oAnimDic.m_vEntries.Count(), 3u);
    const oCAnimDictionnaryEntry& rFirst = oComponent.m_oAnimDic.m_vEntries[0];
    EXPECT_STREQ(rFirst.m_sName.GetText(), "Static");
    EXPECT_TRUE(rFirst.m_sText.IsEmpty());
    EXPECT_TRUE(rFirst.m_rAnimation.IsEmpty());
    EXPECT_FALSE(rFirst.m_bReserved);
    EXPECT_STREQ(oComponent.m_oAnimDic.m_vEntries[1].m_sName.GetText(), "Run");

    oComponent.m_oAnimDic.m_vEntries[1].m_sText = oCString("loop");
    oComponent.m_oAnimDic.m_vEntries[1].m_rAnimation.Set(oSStringRef("Anims"), oSStringRef("Hero\\Run.anim"));
    oComponent.m_oAnimDic.m_vEntries[1].m_bReserved = true;
    oCString sText;
    ASSERT_TRUE(SaveToText(&oComponent, sText));
    oCGoCptAnimDic oRead;
    oRead.AddEntry(oCString("dropped on read"));
    ASSERT_TRUE(LoadFromText(sText, &oRead)) << sText.GetText();
    ASSERT_EQ(oRead.m_oAnimDic.m_vEntries.Count(), 3u) << "a read replaces the entries held";
    const oCAnimDictionnaryEntry& rRun = oRead.m_oAnimDic.m_vEntries[1];
    EXPECT_STREQ(rRun.m_sName.GetText(), "Run");
    EXPECT_STREQ(rRun.m_sText.GetText(), "loop");
    EXPECT_STREQ(rRun.m_rAnimation.GetPath().GetText(), "Hero\\Run.anim");
    EXPECT_FALSE(rRun.m_bReserved) << "the mark is never stored";
    const std::string s(sText.GetText());
    EXPECT_NE(s.find("oCGoCptAnimDic"), std::string::npos) << s;
}
