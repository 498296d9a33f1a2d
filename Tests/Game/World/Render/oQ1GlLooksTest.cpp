// The game's pipeline on the offscreen context at 64 x 64 with the data
// folder's shaders: a lit cube on a floor in the remaster look, in the
// original look and halfway between them.
#include "../../../Engine/Render/Gl/oGlDrawTestSupport.h"

#include "Kernel/Time/oSTime.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oCDeferredPbrLightsRenderLayer.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCPostFxRenderLayer.h"
#include "Engine/Render/Pipeline/oCShadowLayerPool.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oC3dLights.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Game/World/Render/oCQ1RenderPipeline.h"

#include <algorithm>
#include <functional>
#include <string>

namespace oQ1GlLooksTest
{
constexpr int kiSize = 64;

// The folder name of a shader path of the archive ("A\\B.px.ot" -> "A_B").
std::string FolderName(std::string a_sPath)
{
    const std::size_t uDot = a_sPath.find(".px.ot");
    if (uDot != std::string::npos)
        a_sPath.erase(uDot);
    std::replace(a_sPath.begin(), a_sPath.end(), '\\', '_');
    return a_sPath;
}

// The cube and the floor twice, as the mirror gives them: the remaster
// look's through the geometry-buffer shader into "Opaque", the original's
// through the lit shader (drawn unlit there) into "OpaqueOr". A sun from
// above and in front, a dim ambient light.
class oCFixture : public oCGlslWindowTest
{
protected:
    oCFixture() : oCGlslWindowTest(kiSize, kiSize) {}

    // The module's start resolves its built-in resources through the
    // resource libraries; they go once the module has stopped.
    void SetUp() override
    {
        oSResourceManager::Get().Start();
        oCGlslWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        m_oView.SetSize(kiSize, kiSize);
        m_pPipeline = std::make_unique<oCQ1RenderPipeline>();
        m_pPipeline->Build(m_oView);
        ASSERT_TRUE(m_pPipeline->BuildRenderOrder());
        m_pPipeline->Init();
        for (std::uint32_t i = 0; i < m_pPipeline->GetLayerCount(); ++i)
            if (auto* pLayer = dynamic_cast<oCPostFxRenderLayer*>(m_pPipeline->GetLayer(i)))
                UseShader(pLayer->GetMaterial());
        oCDeferredPbrLightsRenderLayer* pLights = m_pPipeline->GetRemasterBloc().GetLightLayer();
        for (std::uint32_t uKind = 0; uKind < 4; ++uKind)
            UseShader(pLights->GetMaterials(uKind)[0]->GetMaterial());

        m_pRemaster = Material("DeferredGBuffer", "Opaque");
        m_pOriginal = Material("Lit", "OpaqueOr");
        for (oCMaterial* pMaterial : {m_pRemaster.Get(), m_pOriginal.Get()})
        {
            AddBox(oCVec3(-10, -0.1f, -10), oCVec3(10, 0, 10), oCColor(0.6f, 0.6f, 0.6f, 1), pMaterial);
            AddBox(oCVec3(-0.5f, 0, -0.5f), oCVec3(0.5f, 1, 0.5f), oCColor(0.8f, 0.3f, 0.2f, 1), pMaterial);
        }
        auto* pAmbient = new oC3dAmbientLight();
        pAmbient->m_fDiffuseIntensity = 0.2f;
        ASSERT_TRUE(m_pGraph->AddNode(pAmbient));
        auto* pSun = new oC3dDirectionalLight();
        pSun->m_fDiffuseIntensity = 0.9f;
        oCQuaternion qSun;
        qSun.SetFromDirectionAndUp(oCVec3(0.3f, -1.0f, -0.6f), oCVec3(0, 1, 0));
        pSun->SetRotation(qSun);
        ASSERT_TRUE(m_pGraph->AddNode(pSun));
        m_pSun = pSun;

        m_oCamera.SetPositionTarget(oCVec3(0, 3, 6), oCVec3(0, 0.5f, 0));
        m_oCamera.SetFieldOfView(50.0f);
        m_oCamera.SetNear(0.5f);
        m_oCamera.SetFar(40.0f);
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
        m_pRemaster.Release();
        m_pOriginal.Release();
        m_oShaders.Release();
        oCGlslWindowTest::TearDown();
        oSResourceManager::Get().ReleaseEverything();
    }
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
    oCTResourcePtr<oCMaterial> Material(const char* a_pShader, const char* a_pPass)
    {
        oCTResourcePtr<oCMaterial> pMaterial = oCreateDynamicMaterial();
        pMaterial->m_rShader.HoldResource(DataShader(a_pShader));
        pMaterial->m_eCullMode = oCULL_NONE;
        pMaterial->m_oParams.AddVec4Param(oCHashId("u_color"))->SetValue(oCVec4(1, 1, 1, 1));
        pMaterial->SetRenderPassName(oCString(oSStringRef(a_pPass)));
        return pMaterial;
    }
    // Three frames at the progress; the transition's image, bottom row first.
    std::vector<std::uint8_t> Frame(float a_fProgress)
    {
        for (int i = 0; i < 3; ++i)
        {
            m_pGraph->RunOwned(oSTime());
            m_pPipeline->SetTransitionProgress(a_fProgress);
            m_pPipeline->SetCamera(&m_oCamera);
            m_pPipeline->Render(m_oView);
        }
        return oReadPixelsBottomFirst(*m_pModule, m_pPipeline->GetOutputTexture().Get(), kiSize, kiSize);
    }
    oCInt2 PixelOf(const oCVec3& a_v3World) const
    {
        oCMatrix4 m4ViewProj;
        m_oCamera.GetViewProjection(oCUInt2(kiSize, kiSize), m4ViewProj);
        const oCVec3 v3Ndc = m4ViewProj.TransformPointProjective(a_v3World);
        return oCInt2(std::clamp(int((v3Ndc.m_fX * 0.5f + 0.5f) * kiSize), 0, kiSize - 1),
                      std::clamp(int((v3Ndc.m_fY * 0.5f + 0.5f) * kiSize), 0, kiSize - 1));
    }
    static int Channel(const std::vector<std::uint8_t>& a_rv, const oCInt2& a_rPixel, int a_iChannel)
    {
        return a_rv[std::size_t(a_rPixel.m_iY * kiSize + a_rPixel.m_iX) * 4 + std::size_t(a_iChannel)];
    }

    std::unique_ptr<oCQ1RenderPipeline> m_pPipeline;
    oC3dDirectionalLight* m_pSun = nullptr; // the graph's
    oCTResourcePtr<oCMaterial> m_pRemaster, m_pOriginal;
    oCGfxView m_oView;
    oCCamera m_oCamera;
};
} // namespace oQ1GlLooksTest

using oQ1GlLooks = oQ1GlLooksTest::oCFixture;

TEST_F(oQ1GlLooks, ALitCubeInEachLookAndHalfwayBetween)
{
    const oCInt2 oTop = PixelOf(oCVec3(0, 1, 0));
    const oCInt2 oFront = PixelOf(oCVec3(0, 0.5f, 0.5f));
    const oCInt2 oFloor = PixelOf(oCVec3(2, 0, 1.5f));
    const std::vector<std::uint8_t> vRemaster = Frame(1.0f);
    const std::vector<std::uint8_t> vOriginal = Frame(0.0f);
    EXPECT_EQ(m_pPipeline->GetLookState(), oCQ1RenderPipeline::LookOriginal);
    const std::vector<std::uint8_t> vHalf = Frame(0.5f);
    EXPECT_EQ(m_pPipeline->GetLookState(), oCQ1RenderPipeline::LookBoth);

    // The original look: the legacy colours unlit, as they are.
    EXPECT_NEAR(Channel(vOriginal, oFront, 0), 204, 3);
    EXPECT_NEAR(Channel(vOriginal, oFront, 1), 77, 3);
    EXPECT_NEAR(Channel(vOriginal, oFront, 2), 51, 3);
    EXPECT_NEAR(Channel(vOriginal, oTop, 0), 204, 3) << "no light shades it";
    // The remaster look: lit by the sun from above, the top brighter than
    // the front, the cube redder than the floor, both in the display curve.
    EXPECT_GT(Channel(vRemaster, oTop, 0), Channel(vRemaster, oFront, 0) + 10);
    EXPECT_GT(Channel(vRemaster, oTop, 0), Channel(vRemaster, oTop, 1) + 40);
    EXPECT_NEAR(Channel(vRemaster, oFloor, 0), Channel(vRemaster, oFloor, 1), 4) << "a grey floor";
    EXPECT_NE(Channel(vRemaster, oFront, 0), Channel(vOriginal, oFront, 0));
    // Halfway: each pixel the mean of both looks.
    for (const oCInt2& rPixel : {oTop, oFront, oFloor})
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(Channel(vHalf, rPixel, c), (Channel(vRemaster, rPixel, c) + Channel(vOriginal, rPixel, c)) / 2, 3)
                << rPixel.m_iX << "," << rPixel.m_iY << " channel " << c;
}

TEST_F(oQ1GlLooks, TheSunsShadowMapIsRenderedOnlyForTheLooksThatLightTheScene)
{
    m_pSun->m_bCastsShadows = true;
    const oCShadowLayerPool& rPool = m_pPipeline->GetShadowPool();
    struct oSCase
    {
        float m_fProgress;
        std::uint32_t m_uMaps;
    };
    // The original look alone reads no shadow map: none is made for it; the
    // remaster look, alone or in the blend, makes the sun's.
    for (const oSCase& rCase : {oSCase{0.0f, 0u}, oSCase{0.5f, 1u}, oSCase{0.0f, 1u}, oSCase{1.0f, 1u}})
    {
        Frame(rCase.m_fProgress);
        EXPECT_EQ(rPool.GetCreatedCount(), rCase.m_uMaps) << rCase.m_fProgress;
        EXPECT_EQ(rPool.GetFreeCount(), rCase.m_uMaps) << "every map is handed back after the frame";
    }
}

// Settled in a look, what reaches the view (here the window) is that look's
// image: in the original look the copy takes the scene's image straight, in
// the remaster look through the blend.
TEST_F(oQ1GlLooks, EachSettledLookReachesTheWindowAsItsOutput)
{
    using oQ1GlLooksTest::kiSize;
    for (const float fProgress : {0.0f, 1.0f, 0.0f})
    {
        const std::vector<std::uint8_t> vOutput = Frame(fProgress);
        oglBindFramebuffer(GL_FRAMEBUFFER, 0);
        std::vector<std::uint8_t> vWindow(std::size_t(kiSize) * kiSize * 4);
        glReadPixels(0, 0, kiSize, kiSize, GL_RGBA, GL_UNSIGNED_BYTE, vWindow.data());
        EXPECT_EQ(vWindow, vOutput) << fProgress;
    }
}

// A frame whose scene walk offers nothing (a menu over a level that shows
// nothing) is put into the window from the last such frame's output, without
// drawing the layers, only while nothing it is drawn from changed; the
// window then holds the very bytes a full draw gives. A frame with geometry
// is always drawn in full.
TEST_F(oQ1GlLooks, AnEmptyFrameIsKeptOnlyWhileWhatItIsDrawnFromIsUnchanged)
{
    using oQ1GlLooksTest::kiSize;
    const auto fnWindow = [] {
        oglBindFramebuffer(GL_FRAMEBUFFER, 0);
        std::vector<std::uint8_t> vWindow(std::size_t(kiSize) * kiSize * 4);
        glReadPixels(0, 0, kiSize, kiSize, GL_RGBA, GL_UNSIGNED_BYTE, vWindow.data());
        return vWindow;
    };
    const auto fnDraw = [&] {
        m_pPipeline->SetCamera(&m_oCamera);
        m_pPipeline->Render(m_oView);
        return fnWindow();
    };
    m_oCamera.m_afCapture[0] = 0.45f;
    m_oCamera.m_afCapture[1] = 0.62f;
    m_oCamera.m_afCapture[2] = 0.85f;
    m_oCamera.m_afCapture[3] = 1.0f;
    Frame(1.0f);
    const std::vector<std::uint8_t> vLevel = fnWindow();
    EXPECT_EQ(m_pPipeline->GetKeptFrameCount(), 0u) << "frames with geometry are drawn";

    oCSceneGraph oEmpty;
    m_pPipeline->SetSceneGraph(&oEmpty);
    const std::vector<std::uint8_t> vEmpty = fnDraw();
    EXPECT_EQ(m_pPipeline->GetKeptFrameCount(), 0u) << "the first empty frame is drawn in full";
    EXPECT_NE(vEmpty, vLevel);
    for (std::uint32_t u = 1; u <= 2; ++u)
    {
        EXPECT_EQ(fnDraw(), vEmpty);
        EXPECT_EQ(m_pPipeline->GetKeptFrameCount(), u);
    }

    // Each change is drawn in full at once, and so is the way back (what
    // was kept is the changed frame's).
    struct oSCase
    {
        const char* m_pWhat;
        std::function<void(bool)> m_fnChange;
    };
    oCQ1RemasterRenderBlock& rRemaster = m_pPipeline->GetRemasterBloc();
    const oSCase aCases[] = {
        {"clear colour", [&](bool a_bOn) { m_oCamera.m_afCapture[1] = a_bOn ? 0.2f : 0.62f; }},
        {"brightness", [&](bool a_bOn) { rRemaster.m_oGammaFactor.SetValue(a_bOn ? 1.5f : 1.0f); }},
        {"look", [&](bool a_bOn) { m_pPipeline->SetTransitionProgress(a_bOn ? 0.0f : 1.0f); }},
    };
    for (const oSCase& rCase : aCases)
    {
        const std::uint32_t uKept = m_pPipeline->GetKeptFrameCount();
        rCase.m_fnChange(true);
        const std::vector<std::uint8_t> vChanged = fnDraw();
        EXPECT_EQ(m_pPipeline->GetKeptFrameCount(), uKept) << rCase.m_pWhat;
        EXPECT_NE(vChanged, vEmpty) << rCase.m_pWhat;
        EXPECT_EQ(fnDraw(), vChanged) << rCase.m_pWhat;
        EXPECT_EQ(m_pPipeline->GetKeptFrameCount(), uKept + 1) << rCase.m_pWhat;
        rCase.m_fnChange(false);
        EXPECT_EQ(fnDraw(), vEmpty) << rCase.m_pWhat;
        EXPECT_EQ(m_pPipeline->GetKeptFrameCount(), uKept + 1) << rCase.m_pWhat;
    }

    // An evaluation of the settings may refill a record's texture in place
    // (the colour-grading blend): the frame after one is drawn in full.
    const std::uint32_t uBeforeEvaluation = m_pPipeline->GetKeptFrameCount();
    m_pPipeline->GetSettingsStack().MarkDirty();
    EXPECT_EQ(fnDraw(), vEmpty);
    EXPECT_EQ(m_pPipeline->GetKeptFrameCount(), uBeforeEvaluation);
    EXPECT_EQ(fnDraw(), vEmpty);
    EXPECT_EQ(m_pPipeline->GetKeptFrameCount(), uBeforeEvaluation + 1);

    // The level again: drawn in full, every frame.
    m_pPipeline->SetSceneGraph(m_pGraph.get());
    const std::uint32_t uKept = m_pPipeline->GetKeptFrameCount();
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(fnDraw(), vEmpty);
    EXPECT_EQ(m_pPipeline->GetKeptFrameCount(), uKept);
}
