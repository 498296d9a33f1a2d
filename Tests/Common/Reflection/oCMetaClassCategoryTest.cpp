#include "TestMetaMembers.h"

#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCMetaClassCategory.h"

#include <gtest/gtest.h>

TEST(oCMetaClassCategory, ClassWithoutCategoryAnswersTheDefault)
{
    oCMetaClass oBase;
    oCMetaClass oDerived;
    oDerived.SetBase(&oBase);
    const oCMetaClassCategory& rCategory = oGetMetaClassCategory(&oDerived);
    EXPECT_EQ(oTestText(rCategory.m_sName), "Default");
    EXPECT_EQ(oTestText(rCategory.m_sIconPath), "Editor\\Icon\\16-file-archive.png");
}

TEST(oCMetaClassCategory, CategoryIsFoundThroughTheBases)
{
    oCMetaClass oBase;
    oCMetaClass oDerived;
    oDerived.SetBase(&oBase);
    oSetMetaClassCategory(&oBase, oGetAudioMetaClassCategory());
    EXPECT_EQ(oTestText(oGetMetaClassCategory(&oDerived).m_sName), "Audio");
    EXPECT_EQ(oTestText(oGetMetaClassCategory(&oDerived).m_sIconPath), "Editor\\Icon\\speaker-yellow.png");
    oSetMetaClassCategory(&oDerived, oGetRenderMetaClassCategory());
    EXPECT_EQ(oTestText(oGetMetaClassCategory(&oDerived).m_sName), "Render");
}

TEST(oCMetaClassCategory, TheCoreCategoriesHaveTheirIcons)
{
    const struct
    {
        const oCMetaClassCategory& m_rCategory;
        const char* m_szName;
        const char* m_szIcon;
    } aCases[] = {
        {oGetAudioMetaClassCategory(), "Audio", "Editor\\Icon\\speaker-yellow.png"},
        {oGetRenderMetaClassCategory(), "Render", "Editor\\Icon\\16-character.png"},
        {oGetLevelBuildingMetaClassCategory(), "Level building", "Editor\\Icon\\icon_level_16.png"},
        {oGetScriptStructureMetaClassCategory(), "Script & structure", "Editor\\Icon\\16-script.png"},
    };
    for (const auto& rCase : aCases)
    {
        EXPECT_EQ(oTestText(rCase.m_rCategory.m_sName), rCase.m_szName);
        EXPECT_EQ(oTestText(rCase.m_rCategory.m_sIconPath), rCase.m_szIcon);
    }
}

TEST(oCMetaClassCategory, ClassListGroupsByCategorySortedByName)
{
    oCMetaClass oAudioA, oRender, oAudioB, oPlain;
    oSetMetaClassCategory(&oAudioA, oGetAudioMetaClassCategory());
    oSetMetaClassCategory(&oRender, oGetRenderMetaClassCategory());
    oSetMetaClassCategory(&oAudioB, oGetAudioMetaClassCategory());
    oCTVector<oSMetaCategoryEntry> vList;
    oAddClassToCategoryList(vList, &oRender);
    oAddClassToCategoryList(vList, &oAudioA);
    oAddClassToCategoryList(vList, &oPlain);
    oAddClassToCategoryList(vList, &oAudioB);
    ASSERT_EQ(vList.Count(), 3u);
    EXPECT_EQ(oTestText(vList[0].m_oCategory.m_sName), "Audio");
    EXPECT_EQ(oTestText(vList[1].m_oCategory.m_sName), "Default");
    EXPECT_EQ(oTestText(vList[2].m_oCategory.m_sName), "Render");
    ASSERT_EQ(vList[0].m_vpClasses.Count(), 2u);
    EXPECT_EQ(vList[0].m_vpClasses[0], &oAudioA);
    EXPECT_EQ(vList[0].m_vpClasses[1], &oAudioB);
    EXPECT_EQ(vList[1].m_vpClasses[0], &oPlain);
    EXPECT_TRUE(oCategoryEntryEquals(vList[2], oGetRenderMetaClassCategory()));
    EXPECT_FALSE(oCategoryEntryEquals(vList[2], oGetAudioMetaClassCategory()));
}
