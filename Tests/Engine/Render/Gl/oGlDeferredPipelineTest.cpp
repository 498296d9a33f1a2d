// The stock deferred pipeline on the offscreen context: a lit cube on a floor
// drawn at 128 x 72 through every layer with the data folder's shaders, its
// final image read back, without and with each render-settings record.
#include "oGlDrawTestSupport.h"
#include "oGlWindowTestSupport.h"

#include "Kernel/Threads/oThread.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oGlEntryPoints.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "Engine/Render/Pipeline/oCDefaultDeferredPBRRenderPipeline.h"
#include "Engine/Render/Pipeline/oCDeferredPbrLightsRenderLayer.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oLightTypeMaterials.h"
#include "Engine/Render/Pipeline/oRenderBlocSettings.h"
#include "Engine/Render/Pipeline/oRenderSettingsRecords.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Scene/oC3dLights.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace oGlDeferredPipelineTest
{
constexpr int kiWidth = 128;
constexpr int kiHeight = 72;

// The folder name of a shader path of the archive ("A\\B.px.ot" -> "A_B").
std::string FolderName(std::string a_sPath)
{
    const std::size_t uDot = a_sPath.find(".px.ot");
    if (uDot != std::string::npos)
        a_sPath.erase(uDot);
    std::replace(a_sPath.begin(), a_sPath.end(), '\\', '_');
    return a_sPath;
}

class oCFixture : public oCGlslWindowTest
{
protected:
    oCFixture() : oCGlslWindowTest(kiWidth, kiHeight) {}

    void SetUp() override
    {
        oCGlslWindowTest::SetUp();
        if (HasFatalFailure())
            return;

        m_oView.SetSize(kiWidth, kiHeight);
        m_pPipeline = std::make_unique<oCDefaultDeferredPBRRenderPipeline>();
        m_pPipeline->BuildLayers(m_oView);
        ASSERT_TRUE(m_pPipeline->BuildRenderOrder());
        m_pPipeline->Init();
        UseDataShaders();

        // A unit cube on a floor, under a sun from above and in front and
        // a dim ambient light.
        Box(oCVec3(-10, -0.1f, -10), oCVec3(10, 0, 10), oCColor(0.6f, 0.6f, 0.6f, 1));
        Box(oCVec3(-0.5f, 0, -0.5f), oCVec3(0.5f, 1, 0.5f), oCColor(0.8f, 0.3f, 0.2f, 1));
        auto* pAmbient = new oC3dAmbientLight();
        pAmbient->m_fDiffuseIntensity = 0.2f;
        ASSERT_TRUE(m_pGraph->AddNode(pAmbient));
        auto* pSun = new oC3dDirectionalLight();
        pSun->m_fDiffuseIntensity = 0.9f;
        oCQuaternion qSun;
        qSun.SetFromDirectionAndUp(oCVec3(0.3f, -1.0f, -0.6f), oCVec3(0, 1, 0));
        pSun->SetRotation(qSun);
        ASSERT_TRUE(m_pGraph->AddNode(pSun));

        m_oCamera.SetPositionTarget(oCVec3(0, 3, 6), oCVec3(0, 0.5f, 0));
        m_oCamera.SetFieldOfView(50.0f);
        m_oCamera.SetNear(0.5f);
        m_oCamera.SetFar(40.0f);
        m_oCamera.m_afCapture[0] = 0.0f;
        m_oCamera.m_afCapture[1] = 0.2f;
        m_oCamera.m_afCapture[2] = 0.4f;
        m_oCamera.m_afCapture[3] = 1.0f;
        m_pPipeline->SetSceneGraph(m_pGraph.get());
        m_pPipeline->SetCamera(&m_oCamera);
    }
    void TearDown() override
    {
        if (m_pPipeline)
        {
            m_pPipeline->Release();
            m_pPipeline->ClearLayers();
            m_pPipeline.reset();
        }
        m_pGraph.reset();
        m_vpGeometries.clear();
        m_vpMaterials.clear();
        m_oShaders.Release();
        oCGlslWindowTest::TearDown();
    }
    // The folder's copy of a data shader (its own vertex stage when it has
    // one, else the shared one).
    oCShader* DataShader(const std::string& a_sPath)
    {
        const std::string sName = FolderName(a_sPath);
        std::string sFile = a_sPath.substr(0, a_sPath.find(".px.ot"));
        std::replace(sFile.begin(), sFile.end(), '\\', '/');
        if (!m_oFolder.Exists(sName + ".gl.px"))
        {
            m_oFolder.Write(sName + ".gl.px", oReadDataShader(sFile + ".gl.px"));
            const std::string sVertex = oReadDataShader(sFile + ".gl.vx");
            m_oFolder.Write(sName + ".gl.vx", sVertex.empty() ? oReadDataShader("_default_vx.gl.vx") : sVertex);
        }
        return m_oShaders.Get(sName);
    }
    void UseShader(oCMaterial* a_pMaterial)
    {
        if (a_pMaterial != nullptr && !a_pMaterial->m_rShader.GetPath().IsEmpty())
            a_pMaterial->m_rShader.HoldResource(DataShader(a_pMaterial->m_rShader.GetPath().GetText()));
    }
    // Every post-effect layer and light-type material takes the data
    // folder's shader of the name it asks for.
    void UseDataShaders()
    {
        for (std::uint32_t i = 0; i < m_pPipeline->GetLayerCount(); ++i)
            if (auto* pLayer = dynamic_cast<oCPostFxRenderLayer*>(m_pPipeline->GetLayer(i)))
                UseShader(pLayer->GetMaterial());
        for (std::uint32_t uKind = 0; uKind < 4; ++uKind)
            UseShader(m_pPipeline->GetLightsLayer()->GetMaterials(uKind)[0]->GetMaterial());
    }
    void Box(const oCVec3& a_v3Min, const oCVec3& a_v3Max, const oCColor& a_cColor)
    {
        if (m_vpMaterials.empty())
        {
            oCTResourcePtr<oCMaterial> pMaterial = oCreateDynamicMaterial();
            pMaterial->m_rShader.HoldResource(DataShader("DeferredGBuffer"));
            pMaterial->m_eCullMode = oCULL_NONE;
            pMaterial->m_oParams.AddVec4Param(oCHashId("u_color"))->SetValue(oCVec4(1, 1, 1, 1));
            m_vpMaterials.push_back(pMaterial);
        }
        AddBox(a_v3Min, a_v3Max, a_cColor, m_vpMaterials[0].Get());
    }
    // The record reaches the pipeline as the settings stack would hand it.
    void Apply(oIRenderPipelineSettings& a_rRecord) { m_pPipeline->ApplySettings(a_rRecord); }
    // Three frames (the indirect light's temporal filter settles); the
    // final image, bottom row first.
    std::vector<std::uint8_t> Frame()
    {
        for (int i = 0; i < 3; ++i)
        {
            m_pGraph->RunOwned(oSTime());
            m_pPipeline->SetCamera(&m_oCamera);
            m_pPipeline->Render(m_oView);
        }
        return oReadPixelsBottomFirst(*m_pModule, m_pPipeline->GetOutputTexture().Get(), kiWidth, kiHeight);
    }
    // The pixel (x right, y up) where the world point is seen.
    oCInt2 PixelOf(const oCVec3& a_v3World) const
    {
        oCMatrix4 m4ViewProj;
        m_oCamera.GetViewProjection(oCUInt2(kiWidth, kiHeight), m4ViewProj);
        const oCVec3 v3Ndc = m4ViewProj.TransformPointProjective(a_v3World);
        return oCInt2(std::clamp(int((v3Ndc.m_fX * 0.5f + 0.5f) * kiWidth), 0, kiWidth - 1),
                      std::clamp(int((v3Ndc.m_fY * 0.5f + 0.5f) * kiHeight), 0, kiHeight - 1));
    }
    static int Channel(const std::vector<std::uint8_t>& a_rv, const oCInt2& a_rPixel, int a_iChannel)
    {
        return a_rv[std::size_t(a_rPixel.m_iY * kiWidth + a_rPixel.m_iX) * 4 + std::size_t(a_iChannel)];
    }
    static int Sum(const std::vector<std::uint8_t>& a_rv, const oCInt2& a_rPixel)
    {
        return Channel(a_rv, a_rPixel, 0) + Channel(a_rv, a_rPixel, 1) + Channel(a_rv, a_rPixel, 2);
    }

    std::unique_ptr<oCDefaultDeferredPBRRenderPipeline> m_pPipeline;
    oCGfxView m_oView;
    oCCamera m_oCamera;
};
} // namespace oGlDeferredPipelineTest

using oCGlDeferredPipelineTest = oGlDeferredPipelineTest::oCFixture;

TEST_F(oCGlDeferredPipelineTest, ALitCubeOnAFloorWithoutAndWithEachRecord)
{
    const std::vector<std::uint8_t> vBase = Frame();
    const oCInt2 oSky(oGlDeferredPipelineTest::kiWidth / 2, oGlDeferredPipelineTest::kiHeight - 2);
    const oCInt2 oTop = PixelOf(oCVec3(0, 1, 0));
    const oCInt2 oFront = PixelOf(oCVec3(0, 0.5f, 0.5f));
    const oCInt2 oOpenFloor = PixelOf(oCVec3(3, 0, 2));
    const oCInt2 oCrease = PixelOf(oCVec3(0, 0, 0.56f));
    const oCInt2 oFarFloor = PixelOf(oCVec3(0, 0, -8));
    // The clear colour (0, 0.2, 0.4) through the gamma 0.4545: (0, 123, 168).
    EXPECT_NEAR(Channel(vBase, oSky, 0), 0, 3);
    EXPECT_NEAR(Channel(vBase, oSky, 1), 123, 4);
    EXPECT_NEAR(Channel(vBase, oSky, 2), 168, 4);
    // Lit: the sun shines down on the top, less on the front; the cube is red.
    EXPECT_GT(Sum(vBase, oTop), Sum(vBase, oFront) + 30);
    EXPECT_GT(Channel(vBase, oFront, 0), Channel(vBase, oFront, 2) + 40);
    EXPECT_GT(Channel(vBase, oOpenFloor, 0), 120);

    // Ambient occlusion darkens the floor where it meets the cube, not the
    // open floor.
    oCSsaoRenderBlocSettings oOcclusion;
    oOcclusion.m_fRadius = 0.6f;
    oOcclusion.m_fPower = 3.0f;
    oOcclusion.m_fMix = 1.0f;
    Apply(oOcclusion);
    const std::vector<std::uint8_t> vOcclusion = Frame();
    EXPECT_LT(Sum(vOcclusion, oCrease), Sum(vBase, oCrease) - 15);
    EXPECT_NEAR(Sum(vOcclusion, oOpenFloor), Sum(vBase, oOpenFloor), 9);
    oOcclusion.m_fMix = 0.0f;
    Apply(oOcclusion);

    // Depth fog (red, from 7 to 12 away): the far floor turns red, the cube
    // (about 6 away) keeps its colour.
    oCDepthFogSettings oFog;
    oFog.m_oValues.m_cColor = oCColor(1, 0, 0, 1);
    oFog.m_oValues.m_fFirst = 7.0f;
    oFog.m_oValues.m_fSecond = 12.0f;
    Apply(oFog);
    const std::vector<std::uint8_t> vFog = Frame();
    EXPECT_GT(Channel(vFog, oFarFloor, 0), 245);
    EXPECT_LT(Channel(vFog, oFarFloor, 1), 20);
    EXPECT_NEAR(Sum(vFog, oFront), Sum(vBase, oFront), 6);
    // The same record switched off: no fog on the far floor.
    oFog.SetActive(false);
    Apply(oFog);
    const std::vector<std::uint8_t> vFogOff = Frame();
    EXPECT_NEAR(Sum(vFogOff, oFarFloor), Sum(vBase, oFarFloor), 6);
    oFog.SetActive(true);
    oFog.m_oValues.m_fFirst = oCDepthFogSettings::DefaultStart;
    oFog.m_oValues.m_fSecond = oCDepthFogSettings::DefaultEnd;
    Apply(oFog);

    // Bloom of the lit floor (above 0.3) brightens the sky just above it.
    oCBloomRenderBlocSettings oBloom;
    oBloom.m_uKernelSize = 9;
    oBloom.m_fExtractThreshold = 0.3f;
    oBloom.m_fGlowMix = 1.0f;
    Apply(oBloom);
    const std::vector<std::uint8_t> vBloom = Frame();
    const oCInt2 oHorizon = PixelOf(oCVec3(0, 0, -10));
    const oCInt2 oAboveHorizon(oHorizon.m_iX, std::min(oHorizon.m_iY + 2, oGlDeferredPipelineTest::kiHeight - 1));
    EXPECT_GT(Sum(vBloom, oAboveHorizon), Sum(vBase, oAboveHorizon) + 20);
    EXPECT_GE(Sum(vBloom, oOpenFloor), Sum(vBase, oOpenFloor));
    oBloom.m_fGlowMix = 0.0f;
    Apply(oBloom);

    // Indirect light at full mix adds light, never takes it away.
    oCSsgiRenderBlocSettings oIndirect;
    oIndirect.m_fMix = 1.0f;
    Apply(oIndirect);
    const std::vector<std::uint8_t> vIndirect = Frame();
    int iLower = 0;
    for (std::size_t i = 0; i < vBase.size(); i += 4)
        iLower = std::max(iLower, int(vBase[i]) - int(vIndirect[i]));
    EXPECT_LE(iLower, 3);
    oIndirect.m_fMix = 0.0f;
    Apply(oIndirect);

    // Depth of field (sharp to 5, blurry from 9): the far edge between floor
    // and sky softens, the cube stays sharp.
    oCDof2RenderBlocSettings oFocus;
    oFocus.m_fFarSharp = 5.0f;
    oFocus.m_fFarBlurry = 9.0f;
    oFocus.m_fMaxBlurSize = 6.0f;
    oFocus.m_fWorkingScale = 1.0f;
    Apply(oFocus);
    const std::vector<std::uint8_t> vFocus = Frame();
    const auto Steepest = [&](const std::vector<std::uint8_t>& a_rv)
    {
        int iStep = 0;
        for (int y = std::max(oHorizon.m_iY - 6, 1); y < std::min(oHorizon.m_iY + 6, oGlDeferredPipelineTest::kiHeight); ++y)
            iStep = std::max(iStep, std::abs(Sum(a_rv, oCInt2(oHorizon.m_iX, y)) - Sum(a_rv, oCInt2(oHorizon.m_iX, y - 1))));
        return iStep;
    };
    EXPECT_LT(Steepest(vFocus), Steepest(vBase) * 3 / 4);
    EXPECT_NEAR(Sum(vFocus, oFront), Sum(vBase, oFront), 12);
}
