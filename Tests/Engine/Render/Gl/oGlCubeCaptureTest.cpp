/*
 * Captures a cube map through a tiny pipeline and checks the bytes read back for the six faces.
 * The capture hands its camera to the pipeline, which passes it on to the one layer; the layer
 * clears its target to a colour derived from the viewing direction, and the pipeline offers that
 * target as its output. A wrong face order or direction therefore shows up as a wrong colour.
 */
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oGlEntryPoints.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oIRenderLayer.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"

#include "oGlWindowTestSupport.h"

#include <cstdlib>

namespace
{
// Clears its own target to the colour of the axis the camera looks along:
// +X red, -X cyan, +Y green, -Y magenta, +Z blue, -Z yellow.
class oCCubeCaptureTestLayer : public oIRenderLayer
{
public:
    oCCubeCaptureTestLayer() { m_bInUse = true; }
    void Render(oCRenderPipeline&, oCGfxView& a_rView) override
    {
        oIRenderModule* pModule = oIRenderModule::GetInstance();
        ASSERT_NE(pModule, nullptr);
        ASSERT_NE(m_pCamera, nullptr);
        const oCVec3 v3Axis = m_pCamera->m_v3Target - m_pCamera->m_v3Position;
        // A channel is full when its own axis is positive or either other axis is negative.
        // Looking along -X, (-1, 0, 0), red stays 0 while green and blue both see the -1 and
        // become 1: cyan.
        const auto fnChannel = [](float a_fAxis, float a_fOther1, float a_fOther2) {
            return a_fAxis > 0.5f || a_fOther1 < -0.5f || a_fOther2 < -0.5f ? 1.0f : 0.0f;
        };
        const oCColor cAxis(fnChannel(v3Axis.m_fX, v3Axis.m_fY, v3Axis.m_fZ),
                            fnChannel(v3Axis.m_fY, v3Axis.m_fX, v3Axis.m_fZ),
                            fnChannel(v3Axis.m_fZ, v3Axis.m_fX, v3Axis.m_fY), 1.0f);
        pModule->BeginLayerSized(this, oCInt2(int32_t(a_rView.m_uWidth), int32_t(a_rView.m_uHeight)));
        pModule->Clear(cAxis, true, false);
        pModule->BindRenderTarget(nullptr);
    }
    const oCCamera* m_pCamera = nullptr;
};

class oCCubeCaptureTestPipeline : public oCRenderPipeline
{
public:
    void SetCamera(oCCamera* a_pCamera) override { m_pLayer->m_pCamera = a_pCamera; }
    // Valid only after m_pLayer is set and its colour target has been created.
    const oCTResourcePtr<oCTexture>& GetOutputTexture() override { return m_pLayer->GetRenderTarget()->m_rColor[0]; }
    oCCubeCaptureTestLayer* m_pLayer = nullptr;
};
} // namespace

TEST_F(oCGlWindowTest, ACubeCaptureReadsBackTheColourEachFaceWasClearedTo)
{
    oCGlRenderWindow oWindow;
    oWindow.Create(nullptr, 32, 32, false, nullptr, true, false);
    ASSERT_TRUE(oWindow.HasNativeWindow());
    // OpenGL calls need a current context, so this comes before the module starts.
    oWindow.MakeCurrent();
    oCGlslRenderModule oModule;
    oModule.Start();
    {
        oCGfxView oView;
        oView.SetSize(8, 8);
        auto* pPipeline = new oCCubeCaptureTestPipeline;
        oView.SetPipeline(pPipeline);
        pPipeline->m_pLayer = new oCCubeCaptureTestLayer;
        pPipeline->AddLayer(pPipeline->m_pLayer);
        pPipeline->m_pLayer->CreateColorRenderTarget(oView, oETextureFormat::RGBA8, 1);
        ASSERT_NE(pPipeline->m_pLayer->GetRenderTarget()->m_uFramebuffer, 0u);
        ASSERT_TRUE(pPipeline->BuildRenderOrder());
        oSCubeCaptureCamera oCamera;
        oCamera.m_v3Position = oCVec3(1.0f, 2.0f, 3.0f);
        oSCubeCaptureFaces oFaces;
        pPipeline->CaptureCubeMap(oView, oCamera, "Probes", "Probe", &oFaces);
        const std::uint8_t aau8Expected[6][3] = {{255, 0, 0}, {0, 255, 255}, {0, 255, 0},
                                                 {255, 0, 255}, {0, 0, 255}, {255, 255, 0}};
        for (std::uint32_t uFace = 0; uFace < 6; ++uFace)
        {
            ASSERT_EQ(oFaces.m_avFaces[uFace].Count(), 8u * 8u * 4u) << uFace;
            // The first pixel, one inside (row 3, column 3, as 3 x 8 + 3 = 27) and the last of the
            // 64.
            for (std::uint32_t uPixel : {0u, 27u, 63u})
            {
                const std::uint8_t* p = oFaces.m_avFaces[uFace].Data() + uPixel * 4;
                for (std::uint32_t c = 0; c < 3; ++c)
                    EXPECT_NEAR(p[c], aau8Expected[uFace][c], 1) << "face " << uFace << " pixel " << uPixel;
                EXPECT_EQ(p[3], 255);
            }
        }
        EXPECT_EQ(pPipeline->GetFrameCount(), 6u);
        oView.SetPipeline(nullptr);
    }
    // The view is gone by now, but the module and the window still live, so the GL objects are
    // released while their context exists.
    oCRenderTarget::GetLibrary().ReleaseAll();
    oCTexture::GetLibrary().ReleaseAll();
}
