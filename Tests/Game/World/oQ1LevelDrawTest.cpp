// The sample level 1 drawn as the main view is to draw it: the legacy
// game runs to sector 1 with the mirror and the remaster bridge in place,
// the synchronisation writes the legacy camera into the game camera, and
// the stock deferred pipeline draws the game scene's graph with that camera
// on SDL's offscreen driver, once in each look.
#include "../../Engine/Render/Gl/oGlDrawTestSupport.h"

#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oCDefaultDeferredPBRRenderPipeline.h"
#include "Engine/Render/Pipeline/oCDeferredPbrLightsRenderLayer.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCPostFxRenderLayer.h"
#include "Engine/Render/Pipeline/oLightTypeMaterials.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Engine/Scene/oC3dLights.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oCQ1GraphicSynchronisation.h"
#include "Game/World/oCQ1KGameLifeCycle.h"
#include "Game/World/oCQ1LeafAdditionnalData.h"
#include "Game/World/oCQ1LegacySceneMirror.h"
#include "Game/World/oQ1LookTransition.h"
#include "Game/World/oQ1RemasterAssetBridge.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/CKGameLoop.h"
#include "Legacy/Core/Game/KLegacyStart.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Tools/LegacyRecords/oLegacySampleTorvik.h"
#include "Tools/SampleData/oSampleRemasterMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

namespace oQ1LevelDrawTest
{
constexpr int kiWidth = 128;
constexpr int kiHeight = 72;

void WindowSize(int* a_piWidth, int* a_piHeight)
{
    *a_piWidth = kiWidth;
    *a_piHeight = kiHeight;
}

// The first node of that name under the branch (depth first, bounded).
CNode* FindLegacyNode(CSGLeaf* a_pLeaf, const char* a_pName, int a_iDepth = 0)
{
    if (!a_pLeaf || a_iDepth > 64)
        return nullptr;
    if (auto* pNode = dynamic_cast<CNode*>(a_pLeaf); pNode && std::strcmp(pNode->GetName(), a_pName) == 0)
        return pNode;
    if (auto* pBranch = dynamic_cast<CSGBranch*>(a_pLeaf))
        for (CSGLeaf* pChild = pBranch->m_pFirstChild; pChild; pChild = pChild->m_pNext)
            if (CNode* pFound = FindLegacyNode(pChild, a_pName, a_iDepth + 1))
                return pFound;
    return nullptr;
}

class oCFixture : public oCGlslWindowTest
{
protected:
    oCFixture() : oCGlslWindowTest(kiWidth, kiHeight) {}

    // The module's start resolves its built-in resources through the
    // resource libraries; they go once the module has stopped, then the
    // archives of the test's root.
    void SetUp() override
    {
        oSResourceManager::Get().Start();
        oCGlslWindowTest::SetUp();
    }
    void TearDown() override
    {
        oCGlslWindowTest::TearDown();
        oSResourceManager::Get().ReleaseEverything();
        oSArchiveManager::Get().Shutdown();
    }

    oCShader* DataShader(const std::string& a_sPath)
    {
        std::string sName = a_sPath.substr(0, a_sPath.find(".px.ot"));
        std::string sFile = sName;
        std::replace(sName.begin(), sName.end(), '\\', '_');
        std::replace(sFile.begin(), sFile.end(), '\\', '/');
        if (!m_oFolder.Exists(sName + ".gl.px"))
        {
            m_oFolder.Write(sName + ".gl.px", oReadDataShader(sFile + ".gl.px"));
            const std::string sVertex = oReadDataShader(sFile + ".gl.vx");
            m_oFolder.Write(sName + ".gl.vx",
                            sVertex.empty() ? oReadDataShader("_default_vx.gl.vx") : sVertex);
        }
        return m_oShaders.Get(sName);
    }
    void UseShader(oCMaterial* a_pMaterial)
    {
        if (a_pMaterial != nullptr && !a_pMaterial->m_rShader.GetPath().IsEmpty())
            a_pMaterial->m_rShader.HoldResource(DataShader(a_pMaterial->m_rShader.GetPath().GetText()));
    }
};
} // namespace oQ1LevelDrawTest

using oQ1LevelDraw = oQ1LevelDrawTest::oCFixture;
using oQ1LevelDrawTest::kiHeight;
using oQ1LevelDrawTest::kiWidth;

// The crate the legacy camera follows shows where the game camera sees its
// engine node, in the colour of the look shown: the pipeline draws the game
// scene's graph (the mirrored level) with the camera the synchronisation
// writes, and the look picks the crate's graphic object.
TEST_F(oQ1LevelDraw, TheMainPipelineDrawsTheMirroredCrateFromTheLegacyCameraInEachLook)
{
    // The sample legacy game and the sample "Meshes" archive in one root.
    KScratchFolder oRoot;
    for (const auto& rFile : oBuildLegacySampleTorvikGame())
    {
        std::string sPath = rFile.first;
        std::replace(sPath.begin(), sPath.end(), '\\', '/');
        std::filesystem::create_directories(std::filesystem::path(oRoot.File(sPath)).parent_path());
        oRoot.Write(sPath, std::string(rFile.second.begin(), rFile.second.end()));
    }
    std::string sRoot = oRoot.File("");
    std::replace(sRoot.begin(), sRoot.end(), '/', '\\');
    if (sRoot.back() != '\\')
        sRoot += '\\';
    ASSERT_TRUE(oSampleWriteRemasterMeshes(sRoot));
    const char* apArgs[] = {"Korvel", "-Level=1", "-usenocache"};
    oSCommandLine oLine;
    oLine.Set(3, apArgs);
    const oSCommandLine* pPreviousLine = oGetCommandLine();
    oSetCommandLine(&oLine);
    oSArchiveManager& rArchives = oSArchiveManager::Get();
    rArchives.InitWithFolders(oSStringRef(sRoot.c_str()), oSStringRef(sRoot.c_str()), oSStringRef(""), oLine);
    rArchives.ChooseCookingMode(oSStringRef(), oLine);
    rArchives.LoadArchives(oSStringRef(sRoot.c_str()));
    ASSERT_NE(rArchives.FindArchive(oSStringRef("Meshes"), true), nullptr);
    oInstallRemasterAssetBridge();
    oCQ1LegacySceneMirror& rMirror = oGetQ1LegacySceneMirror();
    rMirror.Install();
    KSceneGameLayer& rSceneLayer = KGetSceneGameLayer();
    auto* pfnPreviousSize = rSceneLayer.m_pfnMainWindowSize;
    rSceneLayer.m_pfnMainWindowSize = &oQ1LevelDrawTest::WindowSize;
    oSQ1LookTransition& rLook = oGetQ1LookTransition();
    const oSQ1LookTransition oPreviousLook = rLook;

    oCGfxView oView;
    oView.SetSize(kiWidth, kiHeight);
    oCDefaultDeferredPBRRenderPipeline oPipeline;
    oPipeline.BuildLayers(oView);
    ASSERT_TRUE(oPipeline.BuildRenderOrder());
    oPipeline.Init();
    for (std::uint32_t i = 0; i < oPipeline.GetLayerCount(); ++i)
        if (auto* pLayer = dynamic_cast<oCPostFxRenderLayer*>(oPipeline.GetLayer(i)))
            UseShader(pLayer->GetMaterial());
    for (std::uint32_t uKind = 0; uKind < oCDeferredPbrLightsRenderLayer::KindCount; ++uKind)
        UseShader(oPipeline.GetLightsLayer()->GetMaterials(uKind)[0]->GetMaterial());
    oCTResourcePtr<oCMaterial> pMaterial = oCreateDynamicMaterial();
    pMaterial->m_rShader.HoldResource(DataShader("DeferredGBuffer"));
    pMaterial->m_eCullMode = oCULL_NONE;
    pMaterial->m_oParams.AddVec4Param(oCHashId("u_color"))->SetValue(oCVec4(1, 1, 1, 1));

    auto* pScene = new oCQ1GameScene();
    oCCamera oCamera;
    std::vector<std::uint8_t> avFrames[2];
    oCVec3 v3Crate;
    {
        oCQ1GraphicSynchronisation oSync;
        oSync.SetCamera(&oCamera);
        oSync.MakeCurrent();
        oCQ1KGameLifeCycle oLife;
        oLife.SetQueries({[] { return true; }, [] { return false; }, [] { return false; }});
        oLife.SetGraphicSynchronisation(&oSync);
        // Nothing to draw with before the game scene is there.
        EXPECT_FALSE(oSync.DrawWith(oPipeline));
        ASSERT_TRUE(oLife.Start(pScene, oRoot.File("").c_str()));
        const oSTime oFrame{0.04f, 0.0f};
        for (int i = 0; i < 200 && oCQ1KGameLifeCycle::GetCurrentSector() != 1; ++i)
        {
            oLife.Tick(oFrame);
            KGetGameLoop()->GetLoadingManager()->JoinLoader();
            rMirror.Apply();
        }
        ASSERT_EQ(oCQ1KGameLifeCycle::GetCurrentSector(), 1);
        // The legacy camera settles behind the crate it follows.
        for (int i = 0; i < 50; ++i)
        {
            oLife.Tick(oFrame);
            rMirror.Apply();
        }
        CNode* pCrate = oQ1LevelDrawTest::FindLegacyNode(
            dynamic_cast<CSGLeaf*>(oGetLegacyYellowPages()->GetSceneRoot()), "CRATE");
        ASSERT_NE(pCrate, nullptr);
        auto* pData = dynamic_cast<oCQ1NodeAdditionnalData*>(oCQ1LegacySceneMirror::DataOf(pCrate));
        ASSERT_NE(pData, nullptr);
        ASSERT_EQ(pData->GetObjectCount(), 2u);
        // The sample meshes carry no material yet: both looks take the
        // geometry-buffer material, which draws their vertex colours.
        for (const oCTResourcePtr<oCGeometry>& rpGeometry : pData->m_vMeshes)
        {
            ASSERT_TRUE(rpGeometry);
            for (const oCTResourcePtr<oCMesh>& rpMesh : rpGeometry->m_vpMeshes)
                rpMesh->m_pMaterial.Assign(pMaterial.Get());
        }
        auto* pAmbient = new oC3dAmbientLight();
        pAmbient->m_fDiffuseIntensity = 1.0f;
        ASSERT_TRUE(pScene->GetSceneGraph().AddNode(pAmbient));

        ASSERT_TRUE(oSync.DrawWith(oPipeline));
        for (int iLook = 0; iLook < 2; ++iLook)
        {
            rLook.m_bOriginalLookAsked = iLook == 0;
            rLook.m_fProgress = float(iLook);
            // A few legacy frames: the pipeline's temporal filter settles.
            for (int i = 0; i < 6; ++i)
            {
                oLife.Tick(oFrame);
                KGetGameLoop()->GetLoadingManager()->JoinLoader();
                rMirror.Apply();
                pScene->GetSceneGraph().RunOwned(oSTime());
                oSync.DrawWith(oPipeline);
                oPipeline.Render(oView);
            }
            avFrames[iLook] =
                oReadPixelsBottomFirst(*m_pModule, oPipeline.GetOutputTexture().Get(), kiWidth, kiHeight);
        }
        v3Crate = pData->m_oNode.GetWorldTransform().GetTranslation();
        oLife.Stop();
        ASSERT_TRUE(pScene->GetSceneGraph().RemoveNode(pAmbient));
        delete pAmbient;
    }
    // The camera is the legacy camera's: it looks at the crate from behind
    // and above.
    oCMatrix4 m4ViewProj;
    oCamera.GetViewProjection(oCUInt2(kiWidth, kiHeight), m4ViewProj);
    const oCVec3 v3Ndc = m4ViewProj.TransformPointProjective(v3Crate);
    ASSERT_LT(std::abs(v3Ndc.m_fX), 0.9f);
    ASSERT_LT(std::abs(v3Ndc.m_fY), 0.9f);
    const int iX = int((v3Ndc.m_fX * 0.5f + 0.5f) * kiWidth);
    const int iY = int((v3Ndc.m_fY * 0.5f + 0.5f) * kiHeight);
    const std::size_t uAt = (std::size_t(iY) * kiWidth + std::size_t(iX)) * 4;
    const std::size_t uCorner = (std::size_t(kiHeight - 1) * kiWidth) * 4;
    int iLookDifference = 0;
    for (int c = 0; c < 3; ++c)
        iLookDifference += std::abs(int(avFrames[0][uAt + c]) - int(avFrames[1][uAt + c]));
    EXPECT_GT(iLookDifference, 30) << "crate at " << iX << "," << iY;
    // The crate is drawn over the background (the top-left corner) in each look.
    for (const std::vector<std::uint8_t>& rvFrame : avFrames)
    {
        int iOverBackground = 0;
        for (int c = 0; c < 3; ++c)
            iOverBackground += std::abs(int(rvFrame[uAt + c]) - int(rvFrame[uCorner + c]));
        EXPECT_GT(iOverBackground, 30) << "crate at " << iX << "," << iY;
    }

    oPipeline.Release();
    oPipeline.ClearLayers();
    delete pScene;
    pMaterial.Release();
    m_oShaders.Release();
    rLook = oPreviousLook;
    rSceneLayer.m_pfnMainWindowSize = pfnPreviousSize;
    rMirror.Uninstall();
    oUninstallRemasterAssetBridge();
    oRestoreLegacyCore();
    oSetCommandLine(pPreviousLine);
}
