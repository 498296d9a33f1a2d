// A view layer drawing a scene graph on the offscreen context: cubes through
// the parser and the three standard passes into the layer's 64 x 64 target,
// read back and compared per channel.
#include "oGlDrawTestSupport.h"
#include "oGlWindowTestSupport.h"

#include "Common/Files/oFilesTestFolder.h"
#include "Common/Files/oSArchiveEntry.h"
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oGlEntryPoints.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"
#include "Engine/Application/oCEngineSettings.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Scene/oC3dLights.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include "Kernel/Time/oSTime.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace
{
// u_color through the object's transform.
constexpr const char* kpViewDrawFlatVertex =
    "uniform mat4 modelViewProj;\nin vec3 position;\n"
    "void main() { gl_Position = modelViewProj * vec4(position, 1.0); }\n";
constexpr const char* kpViewDrawFlatFragment = "uniform vec4 u_color;\nout vec4 fragColor;\n"
                                               "void main() { fragColor = u_color; }\n";

// A window of 64 x 64 on the offscreen driver with the GLSL module started,
// shader sources in a temporary folder.
class oCViewLayerDrawTest : public oCGlslWindowTest
{
protected:
    void SetUp() override
    {
        oCGlslWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        m_oFolder.Write("FlatMvp.gl.px", kpViewDrawFlatFragment);
        m_oFolder.Write("FlatMvp.gl.vx", kpViewDrawFlatVertex);
        m_oFolder.Write("Lit.gl.px", oReadDataShader("Lit.gl.px"));
        m_oFolder.Write("Lit.gl.vx", oReadDataShader("Lit.gl.vx"));
        m_pLayer = new oCViewRenderLayer("scene");
        m_oPipeline.AddLayer(m_pLayer);
        m_pLayer->AddOpaquePass();
        m_pLayer->AddTransparentPass();
        m_pLayer->AddAdditivePass();
        m_oView.SetSize(64, 64);
        m_pLayer->CreateColorDepthRenderTarget(m_oView);
        m_oCamera.SetPositionTarget(oCVec3(0, 0, 6), oCVec3(0, 0, 0));
        m_oCamera.SetFieldOfView(40.0f);
        for (int i = 0; i < 3; ++i)
            m_oCamera.m_afCapture[i] = 0.5f;
        m_oCamera.m_afCapture[3] = 1.0f;
        m_pLayer->SetCamera(&m_oCamera);
        m_pLayer->SetSceneGraph(m_pGraph.get());
    }
    void TearDown() override
    {
        m_oPipeline.ClearLayers();
        m_pGraph.reset();
        m_vpGeometries.clear();
        m_vpMaterials.clear();
        // The variants' programs go back to the module while it exists.
        m_oShaders.Release();
        oCGlslWindowTest::TearDown();
    }
    oCShader* Shader(const std::string& a_sName) { return m_oShaders.Get(a_sName); }
    oCMaterial* Material(const std::string& a_sShader, uint32_t a_uType, const oCVec4& a_v4Color)
    {
        oCTResourcePtr<oCMaterial> pMaterial = oCreateDynamicMaterial();
        pMaterial->m_rShader.HoldResource(Shader(a_sShader));
        pMaterial->m_eBlendMode = a_uType;
        pMaterial->m_eCullMode = oCULL_NONE;
        pMaterial->m_bFog = false;
        pMaterial->m_oParams.AddVec4Param(oCHashId("u_color"))->SetValue(a_v4Color);
        m_vpMaterials.push_back(pMaterial);
        return pMaterial.Get();
    }
    // A cube of the size at the position, white, drawn with the material.
    void Cube(const oCVec3& a_v3Centre, float a_fSize, oCMaterial* a_pMaterial)
    {
        const float h = a_fSize * 0.5f;
        AddBox(oCVec3(-h, -h, -h), oCVec3(h, h, h), oCColor(1, 1, 1, 1), a_pMaterial, a_v3Centre);
    }
    oC3dOmniLight* Omni(const oCVec3& a_v3Position, const oCColor& a_cColor, float a_fRange)
    {
        auto* pLight = new oC3dOmniLight();
        pLight->SetTranslation(a_v3Position);
        pLight->m_cColor = a_cColor;
        pLight->m_fDiffuseIntensity = 1.0f;
        pLight->m_fAmbientIntensity = 0.0f;
        pLight->m_fDistMin = 0.0f;
        pLight->m_fDistMax = a_fRange;
        EXPECT_TRUE(m_pGraph->AddNode(pLight));
        return pLight;
    }
    // One frame of the layer; the target's pixels, bottom row first.
    std::vector<uint8_t> Frame()
    {
        m_pGraph->RunOwned(oSTime());
        m_pLayer->Prepare(m_oPipeline, m_oView);
        m_pLayer->Parse();
        m_pLayer->Render(m_oPipeline, m_oView);
        m_pLayer->Finish(m_oPipeline, m_oView);
        return oReadPixelsBottomFirst(*m_pModule, m_pLayer->GetRenderTarget()->m_rColor[0].Get(), 64, 64);
    }
    static void ExpectPixel(const std::vector<uint8_t>& a_rvPixels, int a_iX, int a_iY, int a_iR, int a_iG, int a_iB,
                            int a_iTolerance, const char* a_pWhat)
    {
        const uint8_t* p = &a_rvPixels[size_t(a_iY * 64 + a_iX) * 4];
        EXPECT_NEAR(p[0], a_iR, a_iTolerance) << a_pWhat << " red";
        EXPECT_NEAR(p[1], a_iG, a_iTolerance) << a_pWhat << " green";
        EXPECT_NEAR(p[2], a_iB, a_iTolerance) << a_pWhat << " blue";
    }

    oCRenderPipeline m_oPipeline;
    oCViewRenderLayer* m_pLayer = nullptr;
    oCGfxView m_oView;
    oCCamera m_oCamera;
};
} // namespace

TEST_F(oCViewLayerDrawTest, OpaqueTransparentAndAdditiveCubesBlendOverTheClearColour)
{
    Cube(oCVec3(-1.4f, 0, 0), 1.0f, Material("FlatMvp", 0, oCVec4(0, 0, 1, 1)));
    Cube(oCVec3(0, 0, 0), 1.0f, Material("FlatMvp", 2, oCVec4(1, 0, 0, 0.5f)));
    Cube(oCVec3(1.4f, 0, 0), 1.0f, Material("FlatMvp", 4, oCVec4(0, 1, 0, 0.5f)));
    const std::vector<uint8_t> vPixels = Frame();
    ExpectPixel(vPixels, 32, 60, 128, 128, 128, 2, "background");
    ExpectPixel(vPixels, 14, 32, 0, 0, 255, 2, "opaque cube");
    // Nothing is culled: the back face blends first, then the front face
    // over it (0.5 red over 0.5 red over grey).
    ExpectPixel(vPixels, 32, 32, 223, 32, 32, 3, "transparent cube: half red twice over grey");
    ExpectPixel(vPixels, 50, 32, 128, 255, 128, 3, "additive cube: half green added to grey, twice");
}

TEST_F(oCViewLayerDrawTest, ACubeLitByTwoOmniLightsTakesBothColours)
{
    Cube(oCVec3(0, 0, 0), 1.0f, Material("Lit", 0, oCVec4(1, 1, 1, 1)));
    Omni(oCVec3(-1, 0, 2), oCColor(1, 0, 0, 1), 6.0f);
    Omni(oCVec3(1, 0, 2), oCColor(0, 1, 0, 1), 6.0f);
    const std::vector<uint8_t> vPixels = Frame();
    // The front face's centre (0, 0, 0.5): each light 1.803 away, n . l =
    // 1.5 / 1.803 and a fade of (6 - 1.803) / 6.
    const float fDistance = std::sqrt(1.0f + 1.5f * 1.5f);
    const int iLit = int(std::lround(255.0f * (1.5f / fDistance) * (6.0f - fDistance) / 6.0f));
    ExpectPixel(vPixels, 32, 32, iLit, iLit, 0, 4, "front face");
    ExpectPixel(vPixels, 32, 62, 128, 128, 128, 2, "background");
    // Nearer the red light the red channel wins.
    const uint8_t* pLeft = &vPixels[size_t(32 * 64 + 27) * 4];
    EXPECT_GT(pLeft[0], pLeft[1]);
}

TEST_F(oCViewLayerDrawTest, AnUnlitLayerWithFogFadesTheLitShaderIntoTheFogColour)
{
    // Unlit, as the original look's scene layer: the vertex colours as they
    // are, faded from 5 to 15 by the distance from the camera into the
    // fog's red. The front faces' centres (-1, 0, 0.5) and (2, 0, -5.5).
    m_pLayer->m_bLightsEnabled = false;
    m_pLayer->m_bFogEnabled = true;
    m_pLayer->m_v4FogColor = oCVec4(1, 0, 0, 1);
    m_pLayer->m_fFogStart = 5.0f;
    m_pLayer->m_fFogEnd = 15.0f;
    for (const oCVec3& rCentre : {oCVec3(-1, 0, 0), oCVec3(2, 0, -6)})
    {
        oCMaterial* pMaterial = Material("Lit", 0, oCVec4(0, 0, 1, 1));
        pMaterial->m_bFog = true;
        Cube(rCentre, 1.0f, pMaterial);
    }
    const std::vector<uint8_t> vPixels = Frame();
    ExpectPixel(vPixels, 32, 62, 128, 128, 128, 2, "background");
    const auto Fogged = [](float a_fDistance) { return int(std::lround(255.0f * (a_fDistance - 5.0f) / 10.0f)); };
    const int iNear = Fogged(std::sqrt(1.0f + 5.5f * 5.5f)), iFar = Fogged(std::sqrt(4.0f + 11.5f * 11.5f));
    ExpectPixel(vPixels, 16, 32, iNear, 0, 255 - iNear, 6, "near cube: a little fogged");
    ExpectPixel(vPixels, 47, 32, iFar, 0, 255 - iFar, 6, "far cube: two thirds fogged");
}
