#include "Game/Main/oCSampleAnimaticArm.h"

#include "Engine/Resources/ResourcesTestTree.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oGraphAttachActTestKit.h"
#include "Engine/World/LevelTestObjects.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"
#include "Tools/SampleData/oSampleAnimatics.h"
#include "Tools/SampleData/oSampleStandardObjects.h"

#include <gtest/gtest.h>

#include <string>

// The arm stands in a started current game scene holding legacy level 1's
// whole level. A listener of the scene's graph told of the arm's object as
// the arm enters acts on the arm, the scene or the node: the arm stops
// where its build stands, touches nothing that went and is not built again;
// what stayed goes with the scene's stop.
TEST(oCSampleAnimaticArm, AGraphListenerEndingTheArmOrTheSceneAsItEntersStopsItsBuild)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bShown; // the arm stands after the frame
    };
    const oSCase aCases[] = {
        {"nothing", true},
        {"releases the arm", false},
        {"stops the scene", false},
        {"removes the node", true},
        {"deletes the object", true},
    };
    oCResourcesTestTree oTree;
    oTree.MakeFolder("Levels/01_Zadaz");
    oSLevelTestFile oFile;
    oFile.m_vsObjects = {"Floor"};
    ASSERT_TRUE(WriteLevelTestFile(oTree.m_oFolder.Engine("Levels/01_Zadaz/LVL01_All.level.ot"), oFile));
    oSResourceManager::Get().Start();
    ASSERT_TRUE(oSampleWriteStandardMeshes(oTree.Root()));
    ASSERT_TRUE(oSampleWriteArmAnimatics(oTree.Root()));
    oTree.MountGlobal();
    for (const oSCase& rCase : aCases)
    {
        const std::string sWhat = rCase.m_pName;
        SCOPED_TRACE(sWhat);
        oCQ1Game oGame;
        oCQ1GameScene oScene;
        oScene.Attach(&oGame);
        oScene.Start();
        oCQ1GameScene::SetCurrent(&oScene);
        oSLoadedLevel* pLoaded = nullptr;
        ASSERT_TRUE(oScene.GetLevelManager().LoadLevel(LevelTestKey("01_Zadaz\\LVL01_All.level.ot"), pLoaded, true));
        oCSampleAnimaticArm oArm;
        bool bActed = false;
        oSActAtAttach oListener;
        oListener.m_fnAct = [&](oI3dObject& a_rObject) {
            bActed = true;
            if (sWhat == "releases the arm")
                oArm.OnSceneStopping();
            else if (sWhat == "stops the scene")
                oScene.Stop();
            else if (sWhat == "removes the node")
                EXPECT_TRUE(a_rObject.GetNode()->RemoveFromParent());
            else if (sWhat == "deletes the object")
                delete &a_rObject;
        };
        oScene.GetSceneGraph().AddListener(&oListener, &oSActAtAttach::Hear);
        oArm.OnFrame(oSTime{0.1f, 0.1f});
        EXPECT_TRUE(bActed) << "the arm's object entered the graph";
        EXPECT_EQ(oArm.GetMesh() != nullptr, rCase.m_bShown);
        // Not built again after a build that stopped.
        oArm.OnFrame(oSTime{0.1f, 0.2f});
        EXPECT_EQ(oArm.GetMesh() != nullptr, rCase.m_bShown);
        if (rCase.m_bShown && sWhat != "deletes the object")
        {
            EXPECT_NE(oArm.GetMesh()->GetGraphicObject(), nullptr);
        }
        oScene.GetSceneGraph().RemoveListener(&oListener, &oSActAtAttach::Hear);
        if (oScene.IsStarted())
            oScene.Stop();
        EXPECT_EQ(oArm.GetMesh(), nullptr) << "the scene's stop releases it";
        oCQ1GameScene::SetCurrent(nullptr);
        EXPECT_TRUE(oScene.GetLevelManager().UnloadAll());
        oScene.Detach();
    }
    oSResourceManager::Get().ReleaseEverything();
    oSArchiveManager::Get().Shutdown();
}
