/*
 * Writes three one-object level files into a temporary resource tree, then checks how a scene
 * switches its master level. SetMasterLevel only marks the switch as pending; the next Frame
 * carries it out, tells the level-set listener and leaves the new master last in the load order.
 */
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/Resources/ResourcesTestTree.h"
#include "Engine/Resources/oILibrary.h"
#include "LevelTestObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Static because the listener is a plain function registered with a null context, so it has
// nowhere else to record.
std::vector<std::string> s_vsMasterSignals;
void MasterTestSignal(void*, const oCResourceRef& a_rKey)
{
    s_vsMasterSignals.push_back(a_rKey.GetPath().GetText());
}
} // namespace

TEST(oCGameSceneMasterLevel, APendingMasterLevelReplacesTheLastExplicitLoad)
{
    oCResourcesTestTree oTree;
    oTree.MakeFolder("Levels");
    for (const char* pName : {"A.level.ot", "B.level.ot", "C.level.ot"})
    {
        oSLevelTestFile oFile;
        // Takes the first character only, so "A.level.ot" holds a single object named "A".
        oFile.m_vsObjects = {std::string(pName, 1)};
        ASSERT_TRUE(WriteLevelTestFile(oTree.m_oFolder.Engine(std::string("Levels/") + pName), oFile));
    }
    oTree.MountGlobal();
    oSResourceManager::Get().Start();
    {
        struct oSCase
        {
            const char* m_pName;
            std::vector<const char*> m_vpLoaded;
            const char* m_pMaster;
            std::vector<std::string> m_vsOrderAfter;
        };
        const oSCase aCases[] = {
            {"empty load order", {}, "A.level.ot", {"A.level.ot"}},
            {"replaces the last", {"A.level.ot", "B.level.ot"}, "C.level.ot", {"A.level.ot", "C.level.ot"}},
            {"already last", {"A.level.ot", "B.level.ot"}, "B.level.ot", {"A.level.ot", "B.level.ot"}},
        };
        for (const oSCase& rCase : aCases)
        {
            oCGameScene oScene;
            oScene.AddLevelSetListener(&MasterTestSignal, nullptr);
            for (const char* pPath : rCase.m_vpLoaded)
            {
                oSLoadedLevel* pRecord = nullptr;
                ASSERT_TRUE(oScene.GetLevelManager().LoadLevel(LevelTestKey(pPath), pRecord, true));
            }
            // The listener was already attached during the loads above, and the list outlives each
            // case; clearing it leaves just the switch's own signal to compare.
            s_vsMasterSignals.clear();
            oScene.SetMasterLevel(LevelTestKey(rCase.m_pMaster));
            EXPECT_TRUE(oScene.HasPendingMasterLevel());
            // The pending switch has to go through even in a paused frame.
            oScene.SetPaused(true);
            oScene.Frame(oSTime{0.1f, 0.1f});
            EXPECT_FALSE(oScene.HasPendingMasterLevel());
            EXPECT_EQ(s_vsMasterSignals, (std::vector<std::string>{rCase.m_pMaster})) << rCase.m_pName;
            std::vector<std::string> vsOrder;
            for (const oCResourceRef& rKey : oScene.GetLevelManager().GetLoadOrder())
                vsOrder.push_back(rKey.GetPath().GetText());
            EXPECT_EQ(vsOrder, rCase.m_vsOrderAfter) << rCase.m_pName;
            // With one object per level, this shows the replaced level's objects left too: A and B
            // with master C must give 2, not 3.
            EXPECT_EQ(oScene.GetObjects().Count(), rCase.m_vsOrderAfter.size()) << rCase.m_pName;
            EXPECT_TRUE(oScene.GetLevelManager().UnloadAll());
        }
    }
    oSResourceManager::Get().ReleaseEverything();
    oSArchiveManager::Get().Shutdown();
}
