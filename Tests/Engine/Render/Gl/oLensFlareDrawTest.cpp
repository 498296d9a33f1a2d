// Lens flares on the offscreen context: a view layer draws the scene into a
// 64 x 64 colour and depth target, the query layer measures the flare's
// light against that depth and the lens layer adds the flare over the
// colour; the pipeline runs whole frames, so each frame's flare reads the
// query of the frame before. The camera looks down -z from 10 at the light
// at the origin, which projects to the image's centre.
#include "oGlDrawTestSupport.h"
#include "oGlWindowTestSupport.h"

#include "Common/Files/oFilesTestFolder.h"
#include "Kernel/Threads/oThread.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Application/oCEngineSettings.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oGlEntryPoints.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCLensRenderLayer.h"
#include "Engine/Render/Pipeline/oCQueryRenderLayer.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oLensFlareRuntimePool.h"
#include "Engine/Render/Pipeline/oLensFlareSettings.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace
{
constexpr const char* kpLensDrawColor = "uniform vec4 u_color;\nout vec4 fragColor;\nvoid main() { fragColor = u_color; }\n";
constexpr const char* kpLensDrawQuad = "in vec4 v_color;\nout vec4 fragColor;\nvoid main() { fragColor = v_color; }\n";

class oCLensFlareDrawTest : public oCGlslWindowTest
{
protected:
    void SetUp() override
    {
        oCGlslWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* pName : {"Color", "Quad"})
            m_oFolder.Write(std::string(pName) + ".gl.vx", oReadDataShader("_default_vx.gl.vx"));
        m_oFolder.Write("Color.gl.px", kpLensDrawColor);
        m_oFolder.Write("Quad.gl.px", kpLensDrawQuad);
        m_pDefault = m_pModule->m_pDefaultMaterial;
        m_pModule->m_pDefaultMaterial = Material("Color", oCVec4(0, 0, 1, 1));

        m_oView.SetSize(64, 64);
        m_oCamera.SetPositionTarget(oCVec3(0, 0, 10), oCVec3(0, 0, 0));
        m_oCamera.SetFieldOfView(60.0f);
        m_oCamera.SetNear(0.5f);
        m_oCamera.SetFar(50.0f);
        m_pScene = new oCViewRenderLayer("scene");
        m_oPipeline.AddLayer(m_pScene);
        m_pScene->AddOpaquePass();
        m_pScene->CreateColorDepthRenderTarget(m_oView);
        m_pScene->m_bOwnClearColor = true;
        m_pScene->m_v4LayerClearColor = oCVec4(0, 0, 0, 1);
        m_pScene->SetCamera(&m_oCamera);
        m_pScene->SetSceneGraph(m_pGraph.get());
        m_pQueries = new oCQueryRenderLayer();
        m_oPipeline.AddLayer(m_pQueries);
        m_pQueries->ShareRenderTarget(*m_pScene);
        m_pQueries->SetCamera(&m_oCamera);
        m_pLens = new oCLensRenderLayer();
        m_oPipeline.AddLayer(m_pLens);
        m_pLens->ShareRenderTarget(*m_pScene);
        m_pLens->SetCamera(&m_oCamera);
        m_pLens->AddDependency(m_pScene);
        m_pLens->AddDependency(m_pQueries);
        m_pLens->m_bInUse = true;
        ASSERT_TRUE(m_oPipeline.BuildRenderOrder());
        oSetLensFlarePipelineOverride(&m_oPipeline);

        // One red halo of radius 2 at the light, faded by a query sphere of
        // radius 1.
        auto* pHalo = oTCreateSerializable<oCHaloLensFlareSettings>();
        pHalo->m_fSize = 2.0f;
        pHalo->m_oColor = oCColor(1, 0, 0, 1);
        pHalo->GetMaterialRef().Clear();
        pHalo->GetMaterialRef().HoldResource(Material("Quad", oCVec4(1, 1, 1, 1)));
        m_oGroup.AddSettings(pHalo);
        m_oHelper.UseOwnSource();
        m_oHelper.SetQueryRadius(1.0f);
        m_oHelper.SetLayer(m_pLens);
        m_oHelper.SetGroup(&m_oGroup);
    }
    void TearDown() override
    {
        m_oHelper.Shutdown();
        oSetLensFlarePipelineOverride(nullptr);
        m_oPipeline.ClearLayers();
        m_oPipeline.GetShadowPool().ReleaseFree();
        m_pGraph.reset();
        m_vpGeometries.clear();
        m_pModule->m_pDefaultMaterial = m_pDefault;
        m_vpMaterials.clear();
        m_oShaders.Release();
        oCGlslWindowTest::TearDown();
    }
    oCMaterial* Material(const char* a_pShader, const oCVec4& a_v4Color)
    {
        oCTResourcePtr<oCMaterial> pMaterial = oCreateDynamicMaterial();
        pMaterial->m_rShader.HoldResource(m_oShaders.Get(a_pShader));
        pMaterial->m_eCullMode = oCULL_NONE;
        pMaterial->m_bFog = false;
        pMaterial->m_oParams.AddVec4Param(oCHashId("u_color"))->SetValue(a_v4Color);
        m_vpMaterials.push_back(pMaterial);
        return pMaterial.Get();
    }
    // A blue wall across the view at z = 3, between the camera and the light.
    void Wall()
    {
        AddBox(oCVec3(-8, -8, 3), oCVec3(8, 8, 3.2f), oCColor(1, 1, 1, 1), Material("Color", oCVec4(0, 0, 1, 1)));
    }
    // One frame; the pixel's RGBA at (x, y) from the bottom left.
    std::vector<uint8_t> Frame()
    {
        m_pGraph->RunOwned(oSTime());
        m_oPipeline.Render(m_oView);
        return oReadPixelsBottomFirst(*m_pModule, m_pScene->GetRenderTarget()->m_rColor[0].Get(), 64, 64);
    }
    static const uint8_t* At(const std::vector<uint8_t>& a_rvPixels, int a_iX, int a_iY)
    {
        return &a_rvPixels[size_t(a_iY * 64 + a_iX) * 4];
    }

    oCRenderPipeline m_oPipeline;
    oCViewRenderLayer* m_pScene = nullptr;
    oCQueryRenderLayer* m_pQueries = nullptr;
    oCLensRenderLayer* m_pLens = nullptr;
    oCGfxView m_oView;
    oCCamera m_oCamera;
    oCMaterial* m_pDefault = nullptr;
    oCLensFlareSettingsGroup m_oGroup;
    oCLensFlareRuntimeHelper m_oHelper;
};
} // namespace

TEST_F(oCLensFlareDrawTest, AFlareAppearsAtTheLightAndAWallHidesItFromTheNextFrame)
{
    ASSERT_TRUE(oCEngineSettings::Get().GetValues().m_bLastFrameLensFlareQuery);
    ASSERT_TRUE(m_oHelper.IsAttached());
    // The first frame reads a slot never issued: no flare.
    std::vector<uint8_t> vPixels = Frame();
    EXPECT_LT(At(vPixels, 32, 32)[0], 10);
    // The second reads the first frame's query: the flare, red at the
    // light's projection, none in the corner.
    vPixels = Frame();
    EXPECT_GT(At(vPixels, 32, 32)[0], 200);
    EXPECT_GT(At(vPixels, 36, 32)[0], 200);
    EXPECT_LT(At(vPixels, 2, 2)[0], 10);
    const std::uint32_t uExpected = m_oHelper.GetQuery().m_aSlots[0].m_uExpected;
    EXPECT_GT(uExpected, 20u);
    // A wall: the frame that measures it still shows the flare of the frame
    // before (over the wall); the next one hides it.
    Wall();
    vPixels = Frame();
    EXPECT_GT(At(vPixels, 32, 32)[0], 200);
    EXPECT_GT(At(vPixels, 32, 32)[2], 200);
    vPixels = Frame();
    EXPECT_LT(At(vPixels, 32, 32)[0], 10);
    EXPECT_GT(At(vPixels, 32, 32)[2], 200);
}
