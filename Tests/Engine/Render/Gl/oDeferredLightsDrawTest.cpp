// The deferred lights on the offscreen context: a view layer draws a white
// floor (and a box) into a 64 x 64 geometry buffer (albedo, normal, a spare
// colour and depth), then the deferred lights layer adds its lights into its
// own target sharing that depth; colour 0 of the lights layer is read back.
// The camera looks straight down from 10 above the floor's centre, the
// image's right towards +x.
#include "oGlDrawTestSupport.h"
#include "oGlWindowTestSupport.h"

#include "Common/Files/oFilesTestFolder.h"
#include "Common/Files/oSArchiveEntry.h"
#include "Kernel/Threads/oThread.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Application/oCEngineSettings.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oGlEntryPoints.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "Engine/Render/Pipeline/oCDeferredPbrLightsRenderLayer.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCShadowRenderLayer.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oLightTypeMaterials.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"
#include "Engine/Scene/oC3dLights.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace
{
// The geometry buffer: albedo, the normal as xyz * 0.5 + 0.5, a spare target.
constexpr const char* kpDeferredDrawGBuffer =
    "uniform vec4 u_color;\nin vec3 v_normal;\nin vec4 v_color;\n"
    "layout(location = 0) out vec4 o_albedo;\nlayout(location = 1) out vec4 o_normal;\n"
    "layout(location = 2) out vec4 o_spare;\n"
    "void main() { o_albedo = v_color * u_color; o_normal = vec4(normalize(v_normal) * 0.5 + 0.5, 1.0);"
    " o_spare = vec4(0.0); }\n";

class oCDeferredLightsDrawTest : public oCGlslWindowTest
{
protected:
    void SetUp() override
    {
        oCGlslWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        m_oFolder.Write("GBuffer.gl.px", kpDeferredDrawGBuffer);
        m_oFolder.Write("GBuffer.gl.vx", oReadDataShader("Lit.gl.vx"));
        m_oFolder.Write("shadow.gl.px", oReadDataShader("shadow.gl.px"));
        m_oFolder.Write("_default_vx.gl.vx", oReadDataShader("_default_vx.gl.vx"));
        for (const char* pName :
             {"DeferredPbrLightOmni", "DeferredPbrLightOmniBatch", "DeferredPbrLightDir", "DeferredPbrLightAmb"})
        {
            m_oFolder.Write(std::string(pName) + ".gl.px", oReadDataShader(std::string(pName) + ".gl.px"));
            m_oFolder.Write(std::string(pName) + ".gl.vx", oReadDataShader("_default_vx.gl.vx"));
        }
        m_oFolder.Write("Spot.gl.px", oReadDataShader("DDPRP/Lights/DDPRP_PBR_SpotLight.gl.px"));
        m_oFolder.Write("Spot.gl.vx", oReadDataShader("_default_vx.gl.vx"));
        m_oFolder.Write("shadow.gl.vx", oReadDataShader("_default_vx.gl.vx"));
        BuildPipeline();
    }
    void TearDown() override
    {
        TakeDownRun();
        oCGlslWindowTest::TearDown();
    }
    // The view layer filling the geometry buffer, then the lights layer.
    void BuildPipeline()
    {
        m_oView.SetSize(64, 64);
        m_pScene = new oCViewRenderLayer("scene");
        m_oPipeline.AddLayer(m_pScene);
        m_pScene->AddOpaquePass();
        m_pScene->CreateGBufferRenderTarget(m_oView, oETextureFormat::RGBA8, oETextureFormat::RGBA8,
                                            oETextureFormat::RGBA8);
        // Looking straight down, the image's top towards -z.
        m_oCamera.SetPositionTarget(oCVec3(0, 10, 0), oCVec3(0, 0, 0));
        m_oCamera.m_v3Up = oCVec3(0, 0, -1);
        m_oCamera.SetFieldOfView(60.0f);
        m_oCamera.SetNear(0.5f);
        m_oCamera.SetFar(50.0f);
        m_pScene->SetCamera(&m_oCamera);
        m_pScene->SetSceneGraph(m_pGraph.get());

        m_pLights = new oCDeferredPbrLightsRenderLayer("Deferred Light Layer");
        m_oPipeline.AddLayer(m_pLights);
        oCRenderTarget* pGBuffer = m_pScene->GetRenderTarget();
        m_pLights->SetupRenderTarget(pGBuffer, pGBuffer->GetDepthTexture());
        m_pLights->SetCamera(&m_oCamera);
        m_pLights->SetSceneGraph(m_pGraph.get());
        for (std::uint32_t uKind = 0; uKind < 4; ++uKind)
            BindGeneric(*m_pLights->GetMaterials(uKind)[0]);
    }
    // Everything of the module's run taken down, the module last.
    void TakeDownRun()
    {
        m_oPipeline.ClearLayers();
        m_oPipeline.GetShadowPool().ReleaseFree();
        m_pGraph.reset();
        m_vpGeometries.clear();
        m_vpMaterials.clear();
        m_pModule->OnRenderingStopping();
        // No program of this module is left behind: not in the library's
        // shaders (the shadow layers' "shadow" outlives every run), not in
        // variants still held.
        std::uint32_t uWithProgram = 0;
        const oCTLibrary<oCShaderVariant>& rVariants = oCShaderVariant::GetLibrary();
        for (const oCResourceList* pList : {&rVariants.GetLoaded(), &rVariants.GetDynamic(), &rVariants.GetReleaseQueue()})
            for (oIResource* pVariant : *pList)
                uWithProgram += static_cast<oCShaderVariant*>(pVariant)->m_pDeviceProgram != nullptr ? 1u : 0u;
        EXPECT_EQ(uWithProgram, 0u);
        m_oShaders.Release();
        oglBindFramebuffer(GL_FRAMEBUFFER, 0);
        m_pModule.reset();
    }
    oCShader* Shader(const std::string& a_sName) { return m_oShaders.Get(a_sName); }
    oCTexture* GBuffer(std::uint32_t a_uIndex) const { return m_pScene->GetRenderTarget()->m_rColor[a_uIndex].Get(); }
    oCTexture* Depth() const { return m_pScene->GetRenderTarget()->GetDepthTexture(); }
    static void BindTexture(oILightTypeMaterial& a_rMaterial, const char* a_pName, oCTexture* a_pTexture)
    {
        if (oIShaderParam* pParam = a_rMaterial.GetParams().FindParam(oCHashId(oSStringRef(a_pName))))
        {
            oCTResourcePtr<oCTexture> rTexture;
            rTexture.Assign(a_pTexture);
            static_cast<oCTextureShaderParam*>(pParam)->SetValue(rTexture);
        }
    }
    // The generic material's shader from the test folder, its G-buffer bound.
    void BindGeneric(oILightTypeMaterial& a_rMaterial)
    {
        const std::string sShader = a_rMaterial.GetMaterial()->m_rShader.GetPath().GetText();
        const std::string sName = sShader.substr(0, sShader.find('.'));
        a_rMaterial.GetMaterial()->m_rShader.HoldResource(Shader(sName));
        BindTexture(a_rMaterial, "u_MRT1", GBuffer(0));
        BindTexture(a_rMaterial, "u_MRT2", GBuffer(1));
        BindTexture(a_rMaterial, "u_MRT3", GBuffer(2));
        BindTexture(a_rMaterial, "u_RawDepth", Depth());
        if (oCMaterial* pBatch = a_rMaterial.GetBatchMaterial())
            pBatch->m_rShader.HoldResource(Shader(sName + "Batch"));
    }
    // The stock spot material, its shader from the test folder, its G-buffer bound.
    void UseStockSpot()
    {
        auto* pSpot = new oCDefaultDeferredPBRSpotLightTypeMaterial();
        pSpot->SetupProgram();
        pSpot->GetMaterial()->m_rShader.HoldResource(Shader("Spot"));
        BindTexture(*pSpot, "MaterialAlbedo", GBuffer(0));
        BindTexture(*pSpot, "MaterialNormals", GBuffer(1));
        BindTexture(*pSpot, "RawDepth", Depth());
        m_pLights->SetDefaultMaterial(pSpot, oCDeferredPbrLightsRenderLayer::KindSpot);
    }
    oCMaterial* WhiteMaterial()
    {
        if (m_vpMaterials.empty())
        {
            oCTResourcePtr<oCMaterial> pMaterial = oCreateDynamicMaterial();
            pMaterial->m_rShader.HoldResource(Shader("GBuffer"));
            pMaterial->m_eCullMode = oCULL_NONE;
            pMaterial->m_bFog = false;
            pMaterial->m_oParams.AddVec4Param(oCHashId("u_color"))->SetValue(oCVec4(1, 1, 1, 1));
            m_vpMaterials.push_back(pMaterial);
        }
        return m_vpMaterials[0].Get();
    }
    void Box(const oCVec3& a_v3Min, const oCVec3& a_v3Max)
    {
        AddBox(a_v3Min, a_v3Max, oCColor(1, 1, 1, 1), WhiteMaterial());
    }
    void Floor() { Box(oCVec3(-6, -0.1f, -6), oCVec3(6, 0, 6)); }
    // The floor, a unit box at its centre and the stock spot light 4 to its
    // left and 6 up, aimed at the box, casting shadows.
    oC3dSpotLight* ShadowedSpotScene()
    {
        UseStockSpot();
        Floor();
        Box(oCVec3(-0.5f, 0, -0.5f), oCVec3(0.5f, 1, 0.5f));
        oC3dSpotLight* pSpot = Light<oC3dSpotLight>(oCVec3(-4, 6, 0));
        pSpot->m_uPipelineMask = 3;
        oCQuaternion qAim;
        qAim.SetFromDirectionAndUp(oCVec3(1, -1, 0), oCVec3(0, 1, 0));
        pSpot->SetRotation(qAim);
        pSpot->m_fRange = 30.0f;
        pSpot->m_fHalfAngle = 0.6f;
        pSpot->m_bCastsShadows = true;
        return pSpot;
    }
    template <class TLight>
    TLight* Light(const oCVec3& a_v3Position)
    {
        TLight* pLight = new TLight();
        pLight->SetTranslation(a_v3Position);
        pLight->m_fDiffuseIntensity = 1.0f;
        pLight->m_fAmbientIntensity = 0.0f;
        pLight->m_uPipelineMask = 2;
        EXPECT_TRUE(m_pGraph->AddNode(pLight));
        return pLight;
    }
    // One frame of the pipeline; the lights' colour 0, bottom row first.
    std::vector<uint8_t> Frame()
    {
        m_pGraph->RunOwned(oSTime());
        for (oIRenderLayer* pLayer : {static_cast<oIRenderLayer*>(m_pScene), static_cast<oIRenderLayer*>(m_pLights)})
            pLayer->Prepare(m_oPipeline, m_oView);
        m_pScene->Parse();
        for (oIRenderLayer* pLayer : {static_cast<oIRenderLayer*>(m_pScene), static_cast<oIRenderLayer*>(m_pLights)})
        {
            pLayer->Render(m_oPipeline, m_oView);
            pLayer->Finish(m_oPipeline, m_oView);
        }
        return oReadPixelsBottomFirst(*m_pModule, m_pLights->GetRenderTarget()->m_rColor[0].Get(), 64, 64);
    }
    // The red of the pixel where the floor point (x, 0, z) is seen.
    static int RedAt(const std::vector<uint8_t>& a_rvPixels, float a_fX, float a_fZ)
    {
        // 60 degrees from 10 above: the view's half height is 10 tan 30.
        const float fHalf = 10.0f * 0.57735f;
        const int iX = std::clamp(int(32.0f + a_fX / fHalf * 32.0f), 0, 63);
        const int iY = std::clamp(int(32.0f - a_fZ / fHalf * 32.0f), 0, 63);
        return a_rvPixels[size_t(iY * 64 + iX) * 4];
    }

    oCRenderPipeline m_oPipeline;
    oCViewRenderLayer* m_pScene = nullptr;
    oCDeferredPbrLightsRenderLayer* m_pLights = nullptr;
    oCGfxView m_oView;
    oCCamera m_oCamera;
};
} // namespace

TEST_F(oCDeferredLightsDrawTest, AnOmniLightLightsADiscOfTheFloor)
{
    Floor();
    oC3dOmniLight* pOmni = Light<oC3dOmniLight>(oCVec3(0, 1, 0));
    pOmni->m_fDistMax = 3.0f;
    pOmni->m_fFarOverride = 3.0f;
    const std::vector<uint8_t> vPixels = Frame();
    // Below the light: 1 away, facing it: (1 - 1/3) of full white.
    EXPECT_NEAR(RedAt(vPixels, 0, 0), 170, 6);
    EXPECT_GT(RedAt(vPixels, 1.5f, 0), 20);
    EXPECT_EQ(RedAt(vPixels, 4.0f, 0), 0) << "past the sphere";
    EXPECT_EQ(RedAt(vPixels, 0, -4.0f), 0);
    EXPECT_EQ(m_pLights->GetDrawCounts().m_uVolumes, 1u);
}

TEST_F(oCDeferredLightsDrawTest, ABoundedDirectionalLightLightsOnlyItsBox)
{
    Floor();
    oC3dDirectionalLight* pSun = Light<oC3dDirectionalLight>(oCVec3(3, 3, 0));
    oCQuaternion qDown;
    qDown.SetFromDirectionAndUp(oCVec3(0, -1, 0), oCVec3(0, 0, 1));
    pSun->SetRotation(qDown);
    pSun->m_bBounded = true;
    pSun->m_fShadowWidth = 2.0f;
    pSun->m_fShadowHeight = 2.0f;
    pSun->m_fShadowNear = 0.0f;
    pSun->m_fShadowFar = 5.0f;
    const std::vector<uint8_t> vPixels = Frame();
    EXPECT_GT(RedAt(vPixels, 3.0f, 0), 200) << "inside the box";
    EXPECT_EQ(RedAt(vPixels, -3.0f, 0), 0) << "outside it";
    EXPECT_EQ(RedAt(vPixels, 0, 0), 0);
    EXPECT_EQ(m_pLights->GetDrawCounts().m_uVolumes, 1u);
}

TEST_F(oCDeferredLightsDrawTest, AShadowedSpotLightLeavesABoxsShadowDark)
{
    oC3dSpotLight* pSpot = ShadowedSpotScene();
    Frame();
    ASSERT_EQ(m_oPipeline.GetShadowPool().GetCreatedCount(), 1u);
    // The layer's shadow material takes the test folder's shader.
    ASSERT_EQ(m_oPipeline.GetShadowPool().GetFreeCount(), 1u);
    m_oPipeline.GetShadowPool().GetFreeList().GetFirst()->GetShadowMaterial()->m_rShader.HoldResource(Shader("shadow"));
    const std::vector<uint8_t> vShadowed = Frame();
    pSpot->m_bCastsShadows = false;
    const std::vector<uint8_t> vPlain = Frame();
    // Beyond the box from the light: dark only with the shadow.
    EXPECT_GT(RedAt(vPlain, 1.0f, 0), 60);
    EXPECT_LT(RedAt(vShadowed, 1.0f, 0), 10);
    // Lit floor on the light's side is the same in both frames.
    EXPECT_GT(RedAt(vShadowed, -1.5f, 0), 60);
    EXPECT_NEAR(RedAt(vShadowed, -1.5f, 0), RedAt(vPlain, -1.5f, 0), 2);
}

// Volumes (spheres for omni lights, cones for spot lights) and batches of
// omni lights only spare the pixels a light cannot reach: the frame matches
// the one with every light drawn full screen. Omni lights of several sizes and heights, some past the
// floor's edge or the view's; spots of both materials, one shadowed.
TEST_F(oCDeferredLightsDrawTest, LightVolumesDrawWhatFullScreenLightsDraw)
{
    Floor();
    Box(oCVec3(-0.5f, 0, -0.5f), oCVec3(0.5f, 1, 0.5f));
    Box(oCVec3(2.0f, 0, 2.0f), oCVec3(3.0f, 2, 2.6f));
    const struct
    {
        float m_fX, m_fY, m_fZ, m_fRadius;
    } aOmnis[] = {{0, 1, 0, 3}, {-3, 0.5f, 2, 2}, {4, 2, -3, 4}, {6.5f, 1, 6.5f, 3}, {-2, 3, -4, 2.5f}, {1, 0.2f, 1.5f, 1}};
    for (const auto& rOmni : aOmnis)
    {
        oC3dOmniLight* pOmni = Light<oC3dOmniLight>(oCVec3(rOmni.m_fX, rOmni.m_fY, rOmni.m_fZ));
        pOmni->m_cColor = oCColor(0.3f, 0.25f, 0.2f, 1.0f);
        pOmni->m_fDistMax = rOmni.m_fRadius;
        pOmni->m_fFarOverride = rOmni.m_fRadius;
    }
    UseStockSpot();
    const struct
    {
        oCVec3 m_v3Position, m_v3Aim;
        float m_fRange, m_fHalfAngle;
        bool m_bShadow;
        std::uint8_t m_u8Material;
    } aSpots[] = {{oCVec3(-3, 4, 0), oCVec3(1, -1, 0), 7.0f, 0.5f, true, 0},
                  {oCVec3(3, 4, 3), oCVec3(0, -1, 0.2f), 6.0f, 0.3f, false, 0},
                  {oCVec3(0, 3, -3), oCVec3(0.3f, -1, 0.5f), 5.0f, 0.0f, false, 1}};
    // The generic spot material as the second of its list (material index 1).
    auto* pGeneric = new oCGenPbrSpotLightTypeMaterial();
    pGeneric->SetupProgram();
    m_oFolder.Write("DeferredPbrLightSpot.gl.px", oReadDataShader("DeferredPbrLightSpot.gl.px"));
    m_oFolder.Write("DeferredPbrLightSpot.gl.vx", oReadDataShader("_default_vx.gl.vx"));
    BindGeneric(*pGeneric);
    m_pLights->AddMaterial(pGeneric, oCDeferredPbrLightsRenderLayer::KindSpot);
    for (const auto& rSpot : aSpots)
    {
        oC3dSpotLight* pSpot = Light<oC3dSpotLight>(rSpot.m_v3Position);
        pSpot->m_uPipelineMask = 3;
        oCQuaternion qAim;
        qAim.SetFromDirectionAndUp(rSpot.m_v3Aim, oCVec3(0, 1, 0));
        pSpot->SetRotation(qAim);
        pSpot->m_cColor = oCColor(0.35f, 0.3f, 0.3f, 1.0f);
        pSpot->m_fRange = rSpot.m_fRange;
        pSpot->m_fFarOverride = rSpot.m_fRange;
        pSpot->m_fHalfAngle = rSpot.m_fHalfAngle;
        pSpot->m_bCastsShadows = rSpot.m_bShadow;
        pSpot->m_au8FurtherSettings[0] = rSpot.m_u8Material;
    }
    Frame();
    ASSERT_EQ(m_oPipeline.GetShadowPool().GetFreeCount(), 1u);
    m_oPipeline.GetShadowPool().GetFreeList().GetFirst()->GetShadowMaterial()->m_rShader.HoldResource(Shader("shadow"));
    // Omni lights in batches (tiles of 8 pixels: each light reaches some of
    // them), then (the batch shader taken away) as volumes.
    m_pLights->m_iBatchTile = 8;
    const std::vector<uint8_t> vBatched = Frame();
    EXPECT_GT(m_pLights->GetDrawCounts().m_uBatches, 20u);
    // The light shaders write colour 0 alone: colour 1 keeps its clear
    // value (not what the shaders left unwritten).
    const std::vector<uint8_t> vSecond =
        oReadPixelsBottomFirst(*m_pModule, m_pLights->GetRenderTarget()->m_rColor[1].Get(), 64, 64);
    int iOther = 0;
    for (size_t i = 0; i < vSecond.size(); i += 4)
        iOther += vSecond[i] == 0 && vSecond[i + 1] == 0 && vSecond[i + 2] == 0 && vSecond[i + 3] == 255 ? 0 : 1;
    EXPECT_EQ(iOther, 0);
    EXPECT_EQ(m_pLights->GetDrawCounts().m_uBatched, 6u);
    EXPECT_EQ(m_pLights->GetDrawCounts().m_uVolumes, 3u);
    oCMaterial* pBatch = m_pLights->GetMaterials(oCDeferredPbrLightsRenderLayer::KindOmni)[0]->GetBatchMaterial();
    ASSERT_NE(pBatch, nullptr);
    pBatch->m_rShader.HoldResource(nullptr);
    const std::vector<uint8_t> vVolumes = Frame();
    EXPECT_EQ(m_pLights->GetDrawCounts().m_uBatched, 0u);
    EXPECT_EQ(m_pLights->GetDrawCounts().m_uVolumes, 9u);
    m_pLights->m_bLightVolumes = false;
    const std::vector<uint8_t> vScreen = Frame();
    EXPECT_EQ(m_pLights->GetDrawCounts().m_uFullScreen, 9u);
    for (const std::vector<uint8_t>* pvFrame : {&vBatched, &vVolumes})
    {
        int iLit = 0, iWorst = 0;
        for (size_t i = 0; i < vScreen.size(); ++i)
        {
            if (i % 4 == 3)
                continue; // alpha counts the passes over a pixel
            iWorst = std::max(iWorst, std::abs(int((*pvFrame)[i]) - int(vScreen[i])));
            iLit += vScreen[i] > 0 ? 1 : 0;
        }
        EXPECT_GT(iLit, 64 * 64 * 3 / 2) << "most of the floor is lit";
        EXPECT_LE(iWorst, 1) << (pvFrame == &vBatched ? "batched" : "volumes");
    }
}

// The render module taken down and made again, three times, each run drawing
// a shadow-casting spot light: the shadow layers' shader (the library's,
// which outlives every run) compiles again in each run instead of handing
// out a variant freed with the previous one; the frames are the same.
TEST_F(oCDeferredLightsDrawTest, AModuleMadeAgainDrawsTheSameShadowedFrame)
{
    std::vector<uint8_t> vFirst;
    for (int iRun = 0; iRun < 3; ++iRun)
    {
        if (iRun > 0)
        {
            TakeDownRun();
            m_pGraph = std::make_unique<oCSceneGraph>();
            StartModule();
            BuildPipeline();
        }
        ShadowedSpotScene();
        Frame(); // the pool makes its layer, drawn with the library's shadow shader
        ASSERT_EQ(m_oPipeline.GetShadowPool().GetFreeCount(), 1u);
        m_oPipeline.GetShadowPool().GetFreeList().GetFirst()->GetShadowMaterial()->m_rShader.HoldResource(
            Shader("shadow"));
        const std::vector<uint8_t> vFrame = Frame();
        EXPECT_LT(RedAt(vFrame, 1.0f, 0), 10) << "run " << iRun << ": the box's shadow";
        EXPECT_GT(RedAt(vFrame, -1.5f, 0), 60) << "run " << iRun << ": lit floor";
        if (iRun == 0)
            vFirst = vFrame;
        else
            EXPECT_TRUE(vFrame == vFirst) << "run " << iRun;
    }
}
