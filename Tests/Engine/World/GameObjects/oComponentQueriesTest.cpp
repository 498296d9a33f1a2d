#include "Common/Files/oObjectLoadSave.h"
#include "Engine/World/GameObjects/Standard/oGoCptAnimAndText.h"
#include "Engine/World/GameObjects/oCGameObject.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// An owner standing at a position of its own.
class oCPlacedTestGo : public oCGameObject
{
public:
    const oCVec3& GetPosition() const override { return m_v3Position; }
    oCVec3 m_v3Position{0.0f, 0.0f, 0.0f};
};
} // namespace

TEST(TextComponent, BoundsWithAndWithoutGeometryAndRebuildsOnChange)
{
    oCPlacedTestGo oOwner;
    oOwner.m_v3Position = oCVec3(1.0f, 2.0f, 3.0f);
    oCGoCpt3dText oText;
    oText.SetOwnerObject(&oOwner);
    oCBox3 oBounds;
    oText.GetLocalBounds(oBounds);
    EXPECT_EQ(oBounds.m_v3Min, oCVec3(0.75f, 1.75f, 2.75f));
    EXPECT_EQ(oBounds.m_v3Max, oCVec3(1.25f, 2.25f, 3.25f));

    // Before the start no one listens; without geometry a change builds nothing.
    oText.m_oText.SetText(oCString("before"));
    EXPECT_EQ(oText.m_uBuilds, 0u);
    oText.m_oText.m_pfnChanged = &oCGoCpt3dText::OnTextChanged;
    oText.m_oText.m_pObject = &oText;
    oText.m_oText.SetText(oCString("still none"));
    EXPECT_EQ(oText.m_uBuilds, 0u);
    EXPECT_FALSE(oText.HasTextGeometry());

    // Starting listens, then builds; a change rebuilds once.
    oText.GameStart();
    EXPECT_TRUE(oText.HasTextGeometry());
    EXPECT_EQ(oText.m_uBuilds, 1u);
    oText.m_b3TextBounds = oCBox3(oCVec3(-2.0f, 0.0f, 0.0f), oCVec3(2.0f, 0.5f, 0.1f));
    oText.GetLocalBounds(oBounds);
    EXPECT_EQ(oBounds.m_v3Min, oCVec3(-2.0f, 0.0f, 0.0f));
    oText.m_oText.SetText(oCString("after"));
    EXPECT_EQ(oText.m_uBuilds, 2u);
    EXPECT_TRUE(oText.HasTextGeometry());
    oText.GameStop();
    EXPECT_FALSE(oText.HasTextGeometry());
    oText.m_oText.SetText(oCString("stopped"));
    EXPECT_EQ(oText.m_uBuilds, 2u);
}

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
