#include "Tools/SampleData/oSampleRemasterEntities.h"
#include "Tools/SampleData/oSampleActionEffects.h"
#include "Engine/Vfx/Effects/oCVFxSettingsGo.h"
#include "Game/World/oCQ1KGameLifeCycle.h"
#include "Game/World/oCQ1LegacySceneMirror.h"
#include "Game/World/oQ1RemasterAssetBridge.h"

#include "Common/Files/oCArchive.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/CKGameLoop.h"
#include "Legacy/Core/Game/KLegacyStart.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Gameplay/Framework/IKHookLife.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Tools/LegacyRecords/oLegacySampleHeroes.h"
#include "Tools/LegacyRecords/oLegacySampleLevel.h"
#include "Tools/LegacyRecords/oLegacySampleTorvik.h"
#include "Tools/SampleData/oSampleRemasterMeshes.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Game/World/oCQ1RootSettingsGo.h"
#include "Engine/Entities/oCEntitySettingsGoPtr.h"
#include "Engine/Entities/oCEntitySettingsGo.h"
#include "Engine/Entities/oCEntitySpawnerGo.h"
#include "Engine/Render/Pipeline/oCSpotLightShadowMaskGo.h"
#include "Engine/Render/Pipeline/oLightGameObjects.h"
#include "Engine/Render/Resources/Meshes/oCStaticMeshGO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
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
} // namespace

// The program's sample run of level 1 with the bridge and the mirror in
// place: the crate's legacy model resolves in both looks of the "Meshes"
// archive, and its legacy node's engine node holds one graphic object of
// each look, under the mirror's root.
TEST(oQ1SampleCrate, TheCratesEngineNodeHoldsAnOriginalAndARemasterObject)
{
    KScratchFolder oFolder;
    for (const auto& rFile : oBuildLegacySampleTorvikGame())
    {
        std::string sPath = rFile.first;
        for (char& c : sPath)
            if (c == '\\')
                c = '/';
        std::filesystem::create_directories(std::filesystem::path(oFolder.File(sPath)).parent_path());
        oFolder.Write(sPath, std::string(rFile.second.begin(), rFile.second.end()));
    }
    const char* apArgs[] = {"Korvel", "-Level=1"};
    oSCommandLine oLine;
    oLine.Set(2, apArgs);
    const oSCommandLine* pPreviousLine = oGetCommandLine();
    oSetCommandLine(&oLine);
    oSResourceManager::Get().Start();
    oCArchive* pMeshes = oSArchiveManager::Get().CreateArchive(oSStringRef("Meshes"), false);
    ASSERT_NE(pMeshes, nullptr);
    pMeshes->AddEntry(oSStringRef(), oSStringRef("Origin\\items\\caisse\\crate.fbx"));
    pMeshes->AddEntry(oSStringRef(), oSStringRef("Remaster\\items\\caisse\\crate.fbx"));
    const char* apHeroModels[3] = {"torvik\\torvik", "grumbo\\grumbo", "wuffel\\wuffel"};
    for (const char* pModel : apHeroModels)
        for (const char* pLook : {"Origin", "Remaster"})
            pMeshes->AddEntry(oSStringRef(),
                              oSStringRef((std::string(pLook) + "\\personnages\\trio\\" + pModel + ".fbx").c_str()));
    oInstallRemasterAssetBridge();
    oCQ1LegacySceneMirror& rMirror = oGetQ1LegacySceneMirror();
    rMirror.Install();
    {
        oCQ1KGameLifeCycle oLife;
        oLife.SetQueries({[] { return true; }, [] { return false; }, [] { return false; }});
        ASSERT_TRUE(oLife.Start(nullptr, oFolder.File("").c_str()));
        const oSTime oFrame{0.04f, 0.0f};
        for (int i = 0; i < 200 && oCQ1KGameLifeCycle::GetCurrentSector() != 1; ++i)
        {
            oLife.Tick(oFrame);
            KGetGameLoop()->GetLoadingManager()->JoinLoader();
            rMirror.Apply();
        }
        ASSERT_EQ(oCQ1KGameLifeCycle::GetCurrentSector(), 1);
        CNode* pCrate = FindLegacyNode(dynamic_cast<CSGLeaf*>(oGetLegacyYellowPages()->GetSceneRoot()), "CRATE");
        ASSERT_NE(pCrate, nullptr);
        auto* pData = dynamic_cast<oCQ1NodeAdditionnalData*>(oCQ1LegacySceneMirror::DataOf(pCrate));
        ASSERT_NE(pData, nullptr);
        ASSERT_EQ(pData->GetObjectCount(), 2u);
        EXPECT_EQ(pData->m_vLooks, (std::vector<int>{0, 1}));
        EXPECT_STREQ(pData->m_vMeshes[0]->Ui_GetName().GetText(), "Origin\\items\\caisse\\crate.fbx");
        EXPECT_STREQ(pData->m_vMeshes[1]->Ui_GetName().GetText(), "Remaster\\items\\caisse\\crate.fbx");
        EXPECT_EQ(pData->m_bRemasterMissing, 0);
        // Hung under the mirror's root, through its sector root's node.
        const oI3dGraphNode* pAncestor = pData->m_oNode.GetParent();
        for (int i = 0; i < 8 && pAncestor && pAncestor != &rMirror.GetRootNode(); ++i)
            pAncestor = pAncestor->GetParent();
        EXPECT_EQ(pAncestor, &rMirror.GetRootNode());
        // Each hero's animated clone resolves its model in both looks; once
        // its life has put its node in the scene, its engine node holds an
        // object of each look.
        CKLoadingManager* pLoader = KGetGameLoop()->GetLoadingManager();
        for (int i = 0; i < 3; ++i)
        {
            auto* pHero = dynamic_cast<IKHkTrio*>(pLoader->ResolveObjectRef(oLegacyRef(2, std::uint16_t(28 + i))));
            ASSERT_NE(pHero, nullptr) << i;
            auto* pNode = dynamic_cast<CAnimatedClone*>(pHero->m_pNode);
            ASSERT_NE(pNode, nullptr) << i;
            const std::string sModel = std::string("personnages\\trio\\") + apHeroModels[i] + ".fbx";
            const oSQ1LegacyMeshPair* pPair = rMirror.FindPair(oCQ1LegacySceneChanges::AnimatedClone, pNode);
            ASSERT_NE(pPair, nullptr) << i;
            ASSERT_TRUE(pPair->m_apLooks[0].Get() && pPair->m_apLooks[1].Get()) << i;
            EXPECT_STREQ(pPair->m_apLooks[0]->Ui_GetName().GetText(), ("Origin\\" + sModel).c_str());
            EXPECT_STREQ(pPair->m_apLooks[1]->Ui_GetName().GetText(), ("Remaster\\" + sModel).c_str());
            pHero->m_pLife->Start();
            rMirror.Apply();
            auto* pHeroData = dynamic_cast<oCQ1NodeAdditionnalData*>(oCQ1LegacySceneMirror::DataOf(pNode));
            ASSERT_NE(pHeroData, nullptr) << i;
            ASSERT_EQ(pHeroData->GetObjectCount(), 2u) << i;
            EXPECT_EQ(pHeroData->m_vLooks, (std::vector<int>{0, 1})) << i;
            EXPECT_EQ(pHeroData->m_vMeshes[0].Get(), pPair->m_apLooks[0].Get()) << i;
            EXPECT_EQ(pHeroData->m_vMeshes[1].Get(), pPair->m_apLooks[1].Get()) << i;
        }
        oLife.Stop();
    }
    rMirror.Uninstall();
    oUninstallRemasterAssetBridge();
    oRestoreLegacyCore();
    oSResourceManager::Get().ReleaseEverything();
    oSArchiveManager::Get().RemoveArchive(pMeshes);
    oSetCommandLine(pPreviousLine);
}

// The sample writer's "Meshes" entries, written into a scratch root and read
// back as the program reads them (cooked entries, no resource cache): each
// look of the crate loads its own geometry (the remaster one a bevelled box
// of more vertices in another colour), the remaster-only crab has no
// original, the banquet variant falls back to the hero's everyday model in
// the original look, the barrel has no remaster; the root settings level
// holds one root settings object. Each entry has its source beside its
// cooked file, so loading them warns of nothing.
TEST(oQ1SampleCrate, TheSampleMeshesResolveAndLoadInBothLooks)
{
    KScratchFolder oFolder;
    std::string sRoot = oFolder.File("");
    for (char& c : sRoot)
        if (c == '/')
            c = '\\';
    if (sRoot.back() != '\\')
        sRoot += '\\';
    oSResourceManager::Get().Start();
    ASSERT_TRUE(oSampleWriteRemasterMeshes(sRoot));
    const char* apArgs[] = {"Korvel", "-usenocache"};
    oSCommandLine oArgs;
    oArgs.Set(2, apArgs);
    oSArchiveManager& rArchives = oSArchiveManager::Get();
    rArchives.InitWithFolders(oSStringRef(sRoot.c_str()), oSStringRef(sRoot.c_str()), oSStringRef(""), oArgs);
    rArchives.ChooseCookingMode(oSStringRef(), oArgs);
    rArchives.LoadArchives(oSStringRef(sRoot.c_str()));
    ASSERT_NE(rArchives.FindArchive(oSStringRef("Meshes"), true), nullptr);
    oInstallRemasterAssetBridge();
    const oCQ1RemasterAssetBridge& rBridge = oGetRemasterAssetBridge();
    // The bones of the last geometry loaded (0: no skeleton).
    std::uint32_t uLoadedBones = 0;
    const auto Load = [&](const char* a_pLegacy, int a_iLook, std::uint32_t& a_ruVertices, oCColor& a_rColour) {
        const std::string sPath = rBridge.ResolvePath(a_pLegacy, a_iLook);
        a_ruVertices = 0;
        uLoadedBones = 0;
        if (sPath.empty())
            return sPath;
        oCTResourceRef<oCGeometry> oRef;
        oRef.Set(oSStringRef("Meshes"), oSStringRef(sPath.c_str()));
        oRef.Resolve();
        const oCGeometry* pGeometry = oRef.GetResource();
        if (pGeometry && pGeometry->m_pSkeleton)
            uLoadedBones = pGeometry->m_pSkeleton->GetBoneCount();
        if (pGeometry && pGeometry->m_vpMeshes.Count() == 1 && pGeometry->m_vpMeshes[0]->m_pMeshBuffer)
            if (oSTriangleMesh* pMesh = pGeometry->m_vpMeshes[0]->m_pMeshBuffer->GetMesh(); pMesh && pMesh->GetNbVertices())
            {
                a_ruVertices = pMesh->GetNbVertices();
                a_rColour = pMesh->m_vVertices[0].m_cColor;
            }
        return sPath;
    };
    testing::internal::CaptureStderr();
    std::uint32_t uOriginal = 0, uRemaster = 0;
    oCColor cOriginal, cRemaster;
    EXPECT_EQ(Load(oLegacySampleCrateModelPath, 0, uOriginal, cOriginal), "Origin\\items\\caisse\\crate.fbx");
    EXPECT_EQ(Load(oLegacySampleCrateModelPath, 1, uRemaster, cRemaster), "Remaster\\items\\caisse\\crate.fbx");
    EXPECT_EQ(uOriginal, 24u);
    EXPECT_EQ(uRemaster, 72u);
    EXPECT_NE(cOriginal.m_fG, cRemaster.m_fG);
    std::uint32_t uIgnored = 0;
    oCColor cIgnored;
    const char* pCrab = "data\\torvik\\_remaster\\item_ambiance_only_remaster\\crabe\\ia_crabe01.kif";
    EXPECT_EQ(Load(pCrab, 1, uIgnored, cIgnored),
              "Remaster\\_remaster\\item_ambiance_only_remaster\\crabe\\ia_crabe01.fbx");
    EXPECT_EQ(uIgnored, 24u);
    EXPECT_EQ(Load(pCrab, 0, uIgnored, cIgnored), "");
    const char* pBanquet = "data\\torvik\\personnages\\amis\\villageois banquet\\torvik.kif";
    EXPECT_EQ(Load(pBanquet, 1, uIgnored, cIgnored), "Remaster\\personnages\\amis\\villageois banquet\\torvik.fbx");
    EXPECT_EQ(Load(pBanquet, 0, uIgnored, cIgnored), "Origin\\personnages\\trio\\torvik\\torvik.fbx");
    EXPECT_EQ(uIgnored, 5 * 24u);
    // The heroes' models of LVL001, in both looks, told apart by colour:
    // the five boxes of their rigs, on the rigs' skeletons.
    const char* apHeroModels[3] = {"torvik\\torvik", "grumbo\\grumbo", "wuffel\\wuffel"};
    for (int i = 0; i < 3; ++i)
    {
        std::uint32_t uHeroOriginal = 0, uHeroRemaster = 0;
        oCColor cHeroOriginal, cHeroRemaster;
        const std::string sModel = std::string("personnages\\trio\\") + apHeroModels[i] + ".fbx";
        const std::uint32_t uRigBones = std::uint32_t(oLegacySampleHeroRig(i).m_vBones.size());
        EXPECT_EQ(Load(oLegacySampleHeroModelPaths[i], 0, uHeroOriginal, cHeroOriginal), "Origin\\" + sModel);
        EXPECT_EQ(uLoadedBones, uRigBones) << i;
        EXPECT_EQ(Load(oLegacySampleHeroModelPaths[i], 1, uHeroRemaster, cHeroRemaster), "Remaster\\" + sModel);
        EXPECT_EQ(uLoadedBones, uRigBones) << i;
        EXPECT_EQ(uHeroOriginal, 5 * 24u) << i;
        EXPECT_EQ(uHeroRemaster, 5 * 24u) << i;
        EXPECT_NE(cHeroOriginal.m_fB, cHeroRemaster.m_fB) << i;
    }
    // The ground and the sky's dome take their textures through the looks'
    // textured shaders; the dome is drawn unlit and unfogged, casting no
    // shadow, in the remaster look by its forward layer.
    struct oSTextured
    {
        const char* m_pEntry;
        const char* m_pShader;
        const char* m_pPass;
        bool m_bBackdrop;
    };
    const oSTextured aTextured[] = {
        {"Origin\\decors\\sol\\ground.fbx", "LitTextured.px.ot", "OpaqueOr", false},
        {"Remaster\\decors\\sol\\ground.fbx", "DeferredGBufferTextured.px.ot", "Opaque", false},
        {"Origin\\decors\\ciel\\sky.fbx", "LitTextured.px.ot", "OpaqueOr", true},
        {"Remaster\\decors\\ciel\\sky.fbx", "u_DiffuseVxColor.px.ot", "Remaster Forward.Opaque", true},
    };
    EXPECT_EQ(rBridge.ResolvePath(oLegacySampleGroundModelPath, 0), aTextured[0].m_pEntry);
    EXPECT_EQ(rBridge.ResolvePath(oLegacySampleGroundModelPath, 1), aTextured[1].m_pEntry);
    for (const oSTextured& rCase : aTextured)
    {
        oCTResourceRef<oCGeometry> oRef;
        oRef.Set(oSStringRef("Meshes"), oSStringRef(rCase.m_pEntry));
        oRef.Resolve();
        const oCGeometry* pGeometry = oRef.GetResource();
        ASSERT_TRUE(pGeometry && pGeometry->m_vpMeshes.Count() == 1) << rCase.m_pEntry;
        const oCMaterial* pMaterial = pGeometry->m_vpMeshes[0]->m_pMaterial.Get();
        ASSERT_NE(pMaterial, nullptr) << rCase.m_pEntry;
        EXPECT_STREQ(pMaterial->m_rShader.GetPath().GetText(), rCase.m_pShader) << rCase.m_pEntry;
        EXPECT_STREQ(pMaterial->m_sRenderPass.GetText(), rCase.m_pPass) << rCase.m_pEntry;
        oIShaderParam* pTexture = const_cast<oCMaterial*>(pMaterial)->m_oParams.FindParam(oCHashId("u_diffuse"));
        EXPECT_TRUE(pTexture && pTexture->GetClassId() == oCTextureShaderParam::ClassId) << rCase.m_pEntry;
        EXPECT_EQ(pMaterial->m_bFog, !rCase.m_bBackdrop) << rCase.m_pEntry;
        EXPECT_EQ(pMaterial->m_eCastShadows == oSHADOW_CAST_NEVER, rCase.m_bBackdrop) << rCase.m_pEntry;
        // The texture coordinates span the texture once per tile or once
        // around the dome.
        const oSTriangleMesh* pMesh = pGeometry->m_vpMeshes[0]->m_pMeshBuffer->GetMesh();
        ASSERT_NE(pMesh, nullptr);
        float fMaxU = 0.0f;
        for (std::uint32_t v = 0; v < pMesh->GetNbVertices(); ++v)
            fMaxU = std::max(fMaxU, pMesh->m_vVertices[v].m_v2TexCoord.m_fX);
        EXPECT_FLOAT_EQ(fMaxU, 1.0f) << rCase.m_pEntry;
    }
    const char* pBarrel = "data\\torvik\\items\\vieux\\tonneau.kif";
    EXPECT_EQ(Load(pBarrel, 0, uIgnored, cIgnored), "Origin\\items\\vieux\\tonneau.fbx");
    EXPECT_EQ(Load(pBarrel, 1, uIgnored, cIgnored), "");
    const std::string sWarnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(sWarnings.find("Warning"), std::string::npos) << sWarnings;
    // The source is an FBX document of the same mesh.
    std::string sSource;
    {
        std::string sPath = sRoot + "Meshes\\Origin\\items\\caisse\\crate.fbx";
        for (char& c : sPath)
            if (c == '\\')
                c = '/';
        std::ifstream oFile(sPath, std::ios::binary);
        sSource.assign(std::istreambuf_iterator<char>(oFile), std::istreambuf_iterator<char>());
    }
    EXPECT_EQ(sSource.rfind("; FBX 7.3.0 project file\n", 0), 0u);
    EXPECT_NE(sSource.find("Vertices: *72 {"), std::string::npos) << "24 vertices";
    EXPECT_NE(sSource.find("PolygonVertexIndex: *36 {"), std::string::npos) << "12 triangles";
    oCGameLevel oLevel;
    ASSERT_TRUE(oLevel.ReadLevelFromFile(oCString(oSStringRef(sRoot + "Levels\\Game\\Game_Root.level.ot")), nullptr, nullptr));
    // The root settings, the light template they name, the heroes'
    // template they name for the three heroes with the hero marker it moves,
    // the enemies' default template, the shadow spots' template and the
    // three effect descriptions the heroes' and enemies' Fx components play.
    ASSERT_EQ(oLevel.GetObjects().Count(), 9u);
    for (const char* pFx : {oSampleBlowSparksFx, oSampleDustFx, oSampleKnockDownFx})
        EXPECT_NE(dynamic_cast<oCVFxSettingsGo*>(oLevel.FindGoByName(oCString(pFx))), nullptr) << pFx;
    auto* pRootSettings = dynamic_cast<oCQ1RootSettingsGo*>(oLevel.GetObjects()[0]);
    ASSERT_NE(pRootSettings, nullptr);
    EXPECT_STREQ(pRootSettings->m_pLightSettings.GetPath().GetText(), oSampleRootLampTemplate);
    EXPECT_NE(oLevel.FindGoByName(oCString(oSampleRootLampTemplate)), nullptr);
    for (const oCTGoPtrImpl<oCGameObject>* pHero :
         {&pRootSettings->m_pHeroSettings1, &pRootSettings->m_pHeroSettings2, &pRootSettings->m_pDogSettings})
        EXPECT_STREQ(pHero->GetPath().GetText(), oSampleRootHeroTemplate);
    EXPECT_NE(oLevel.FindGoByName(oCString(oSampleRootHeroTemplate)), nullptr);
    EXPECT_NE(oLevel.FindGoByName(oCString("HeroMarker")), nullptr);
    EXPECT_STREQ(pRootSettings->m_pDefaultEnemySettings.GetPath().GetText(), oSampleRootEnemyTemplate);
    EXPECT_NE(dynamic_cast<oCEntitySettingsGo*>(oLevel.FindGoByName(oCString(oSampleRootEnemyTemplate))), nullptr);
    EXPECT_STREQ(pRootSettings->m_pShadowSpotSettings.GetPath().GetText(), oSampleRootShadowSpotTemplate);
    EXPECT_NE(dynamic_cast<oCEntitySettingsGo*>(oLevel.FindGoByName(oCString(oSampleRootShadowSpotTemplate))), nullptr);
    // The level manager reads each level with its identifier and links: the
    // files the writer makes for it must hold them.
    for (const char* pPath : {"Levels\\Game\\Game_Root.level.ot", "Levels\\01_Zadaz\\LVL01_All.level.ot",
                              "Levels\\01_Zadaz\\LVL01_SEC01.level.ot"})
    {
        oCGameLevel oManaged;
        oCGameLevelIdentifier oIdentifier;
        oCGameLevelLinks oLinks;
        EXPECT_TRUE(oManaged.ReadLevelFromFile(oCString(oSStringRef(sRoot + pPath)), &oIdentifier, &oLinks)) << pPath;
    }
    // The whole level of legacy level 1.
    {
        oCGameLevel oWhole;
        oCGameLevelIdentifier oIdentifier;
        oCGameLevelLinks oLinks;
        ASSERT_TRUE(oWhole.ReadLevelFromFile(oCString(oSStringRef(sRoot + "Levels\\01_Zadaz\\LVL01_All.level.ot")),
                                             &oIdentifier, &oLinks));
        // The lights, then the original look's sky dome, the spawner of the
        // remaster look's sky entity, the waving arm's spawner, then the
        // placed waving arm, the cube it carries and their bone attach, and
        // the cue arm's spawner, then the placed effects (each description
        // before its instance) and the beam's two posts, all read back.
        ASSERT_EQ(oWhole.GetObjects().Count(), 20u);
        const char* const apszEffects[] = {"TorchFx", "Torch",     "SparksFx", "Sparks", "BeamFx",
                                           "Beam",    "BeamPost1", "BeamPost2"};
        for (uint32_t i = 0; i < 8; ++i)
            EXPECT_STREQ(oWhole.GetObjects()[12 + i]->GetName().GetText(), apszEffects[i]);
        EXPECT_STREQ(oWhole.GetObjects()[7]->GetName().GetText(), "WaveArm");
        EXPECT_STREQ(oWhole.GetObjects()[8]->GetName().GetText(), "WaveMesh");
        EXPECT_STREQ(oWhole.GetObjects()[9]->GetName().GetText(), "ArmCube");
        EXPECT_STREQ(oWhole.GetObjects()[10]->GetName().GetText(), "CubeOnWrist");
        EXPECT_STREQ(oWhole.GetObjects()[11]->GetName().GetText(), "CueArm");
        const auto* pAmbient = dynamic_cast<const oCAmbientLightGo*>(oWhole.GetObjects()[0]);
        const auto* pSun = dynamic_cast<const oCDirectionnalLightGo*>(oWhole.GetObjects()[1]);
        const auto* pLamp = dynamic_cast<const oCOmniLightGo*>(oWhole.GetObjects()[2]);
        const auto* pSpot = dynamic_cast<const oCSpotLightGo*>(oWhole.GetObjects()[3]);
        const auto* pMask = dynamic_cast<const oCSpotLightShadowMaskGo*>(oWhole.GetObjects()[4]);
        ASSERT_TRUE(pAmbient && pSun && pLamp && pSpot && pMask);
        EXPECT_GT(pAmbient->m_oLight.m_fAmbientIntensity, 0.0f);
        EXPECT_TRUE(pSun->m_oLight.m_bCastShadows);
        EXPECT_FLOAT_EQ(pSun->m_oLight.m_fShadowSize, 12.0f);
        EXPECT_TRUE(oWhole.GetObjects()[1]->IsVisible());
        EXPECT_FLOAT_EQ(pLamp->m_oLight.m_fRadius, 2.0f);
        EXPECT_TRUE(pSpot->m_oLight.m_bCastShadows);
        // The mask narrows the spot's shadow from the start.
        EXPECT_STREQ(pMask->m_pLight.GetPath().GetText(), "Spot");
        EXPECT_TRUE(pMask->m_bActiveOnStart);
        const auto* pOriginalSky = dynamic_cast<const oCStaticMeshGO*>(oWhole.GetObjects()[5]);
        auto* pRemasterSky = dynamic_cast<oCEntitySpawnerGo*>(oWhole.GetObjects()[6]);
        ASSERT_TRUE(pOriginalSky && pRemasterSky);
        EXPECT_STREQ(pOriginalSky->GetGeometry().m_rGeometry.GetPath().GetText(), "Origin\\decors\\ciel\\sky.fbx");
        EXPECT_STREQ(pRemasterSky->GetName().GetText(), "RemasterSky");
        EXPECT_TRUE(pRemasterSky->m_bSpawnAtStart);
        // Its template's one model: the sky template of "FxLvl01".
        ASSERT_EQ(pRemasterSky->GetSettings().GetModels().Count(), 1u);
        EXPECT_STREQ(pRemasterSky->GetSettings().GetModels()[0]->GetPointer().GetPath().GetText(), "FxLvl01:SkyTemplate");
    }
    oUninstallRemasterAssetBridge();
    oSResourceManager::Get().ReleaseEverything();
    rArchives.Shutdown();
}
