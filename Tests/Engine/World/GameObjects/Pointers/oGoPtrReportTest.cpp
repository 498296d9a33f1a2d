/*
 * Checks the two messages a pointer can add to a check report: one for a path that is empty, not
 * found, or uses the scene although the level has an object of that name, and one for paths into
 * the scene. The pointers are never linked here, since the messages are made from the path, the
 * owner and the declared class. The class is shown by its label, or by its name when it has no
 * label.
 */
#include "GoPtrTestOwner.h"

#include "Common/Reflection/oCMetaClass.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

#include <gtest/gtest.h>

namespace oGoPtrReportTest
{
struct oSCase
{
    const char* m_pszPath;
    int m_iEmptySeverity; // -1: no message
    const char* m_pszEmptyText;
    int m_iSceneSeverity;
    const char* m_pszSceneText;
};
} // namespace oGoPtrReportTest

// The owner has "Door" in its level and in the scene, "Box" in the scene
// only; the level "Forest" is loaded and holds "Tree".
TEST(oIGoPtr, CheckMessagesByPath)
{
    oGoPtrTest::oCOwner oOwner;
    oOwner.Add("level", "Door");
    oOwner.Add("scene", "Door");
    oOwner.Add("scene", "Box");
    oOwner.Add("Forest", "Tree");
    oOwner.m_vsContexts = {"Forest"};
    // "scene:Door" gets the severity 0 message because the level has a "Door" too; "scene:Box" has
    // no such twin and passes. "Forest:Bush" is reported since "Forest" is among the contexts,
    // while "Desert" is not, so its path gets no verdict. A bare "Box" counts as found although it
    // is in the scene only, and is not reported as a scene path.
    const oGoPtrReportTest::oSCase aCases[] = {
        {"", 1, "Target: Pointer (Game object): '' is empty", -1, ""},
        {"level:", 1, "Target: Pointer (Game object): 'level:' is empty", -1, ""},
        {"scene:", 1, "Target: Pointer (Game object): 'scene:' is empty", 1,
         ": Pointer (Game object): scene: is defined in the Scene context"},
        {"level:Door", -1, "", -1, ""},
        {"level:Nothing", 1, "Target: Pointer (Game object): 'level:Nothing' not found", -1, ""},
        {"scene:Box", -1, "", 1, ": Pointer (Game object): scene:Box is defined in the Scene context"},
        {"scene:Door", 0, "Target: Pointer (Game object): 'scene:Door' is using scene instead of level", 1,
         ": Pointer (Game object): scene:Door is defined in the Scene context"},
        // A level that is not loaded cannot be examined.
        {"Desert:Dune", -1, "", -1, ""},
        {"Forest:Tree", -1, "", -1, ""},
        {"Forest:Bush", 1, "Target: Pointer (Game object): 'Forest:Bush' not found", -1, ""},
        {"Box", -1, "", -1, ""},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pszPath);
        oCTGoPtrImpl<oCGameObject> oPointer(&oOwner);
        oPointer.SetPath(oSStringRef(rCase.m_pszPath));
        oCGameObject oHolder;
        // A new report for each row, because the silent rows expect it to have no entries at all.
        oSCheckReport oReport;
        const auto* pEmpty = oPointer.ReportEmpty(oReport, oSStringRef("Target"), &oHolder);
        if (rCase.m_iEmptySeverity < 0)
        {
            EXPECT_EQ(pEmpty, nullptr);
            EXPECT_EQ(oReport.GetEntries().Count(), 0u);
        }
        else
        {
            ASSERT_NE(pEmpty, nullptr);
            // The table is signed to have room for -1, while the report holds the severity
            // unsigned.
            EXPECT_EQ(pEmpty->m_uSeverity, static_cast<std::uint32_t>(rCase.m_iEmptySeverity));
            EXPECT_EQ(oGoPtrTest::Text(pEmpty->m_sText), rCase.m_pszEmptyText);
            EXPECT_EQ(pEmpty->m_pObject, &oHolder);
        }
        // A second report keeps the scene message apart from the one above, as one path can cause
        // both.
        oSCheckReport oScene;
        const auto* pScene = oPointer.ReportSceneScope(oScene, &oHolder);
        if (rCase.m_iSceneSeverity < 0)
            EXPECT_EQ(pScene, nullptr);
        else
        {
            ASSERT_NE(pScene, nullptr);
            EXPECT_EQ(pScene->m_uSeverity, static_cast<std::uint32_t>(rCase.m_iSceneSeverity));
            EXPECT_EQ(oGoPtrTest::Text(pScene->m_sText), rCase.m_pszSceneText);
        }
    }
}

TEST(oIGoPtr, CheckMessagesShowTheClassNameWhenItHasNoLabel)
{
    oGoPtrTest::oCOwner oOwner;
    oCTGoPtrImpl<oCGameObject> oPointer(&oOwner);
    oCMetaClass oUnlabelled;
    oUnlabelled.SetName(oSStringRef("oCUnlabelledGo"));
    // Replaces the class that came with the pointer's type, whose label "Game object" would be
    // shown otherwise.
    oPointer.SetDeclaredClass(&oUnlabelled);
    oSCheckReport oReport;
    // The holder may be null; the text does not depend on it.
    oPointer.ReportEmpty(oReport, oSStringRef("Ctx"), nullptr);
    // Stops the test here when there is no entry, since the next line reads entry 0.
    ASSERT_EQ(oReport.GetEntries().Count(), 1u);
    EXPECT_EQ(oGoPtrTest::Text(oReport.GetEntries()[0]->m_sText),
              "Ctx: Pointer (oCUnlabelledGo): '' is empty");
}
