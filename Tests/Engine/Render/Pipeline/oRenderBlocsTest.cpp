/*
 * Builds the render blocs on a test view and pipeline and checks the layers they add, the inputs
 * and sizes of those layers, and the shader parameters that cameras and settings records write.
 * Most tests follow the life of a bloc: a source layer, Build, CreateParams, then SetCamera and
 * ApplySettings, and ReleaseParams at the end. Parameters are read back from the layers' own sets,
 * and drawing is observed through the step list of the test module. Kernel, weight and noise
 * calculations are static and are also called directly. The current platform profile is global
 * state, so tests that change it put the old one back.
 */
#include "Engine/Application/oCRenderApplicationSettingsSection.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oCDofRenderBlocs.h"
#include "Engine/Render/Pipeline/oCGlowRenderBlocs.h"
#include "Engine/Render/Pipeline/oCSsaoRenderBloc.h"
#include "Engine/Render/Pipeline/oCSsgiRenderBloc.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Resources/Shaders/oShaderGlobalRefs.h"
#include "Engine/World/GameObjects/Periphery/oPlatformProfile.h"

#include "oBlocTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

using oBlocTest::Param;
using oCRenderBlocsTest = oBlocTest::oCFixture;

namespace oRenderBlocsTest
{
// The centre weight of a normalised two-sided Gaussian of e taps.
inline float CentreWeight(std::uint32_t a_uTaps, double a_dSigma)
{
    // The centre tap counts once, with exp(0) = 1, and each outer tap twice for its two sides, so
    // the centre's share is 1 over the total. A single tap gives exactly 1.
    double dSum = 1.0;
    for (std::uint32_t i = 1; i < a_uTaps; ++i)
        dSum += 2.0 * std::exp(-double(i * i) / (2.0 * a_dSigma * a_dSigma));
    return float(1.0 / dSum);
}

// A bloc that counts its switches and follows ambient-occlusion records.
class oCCountingBloc : public oIRenderPipelineBloc
{
public:
    // The bloc adds no layers, so it has no output to name; only the switching logic of the base
    // class is of interest here.
    oCPostFxRenderLayer* GetOutputLayer() const override { return nullptr; }
    void ApplySettings(oIRenderPipelineSettings& a_rSettings) override
    {
        // The cast yields null for a record of another class, which then leaves the switch alone.
        if (dynamic_cast<oCSsaoRenderBlocSettings*>(&a_rSettings) != nullptr)
            FollowActiveFlag(a_rSettings);
    }
    // The base class calls these two on a change of state, so the counters reveal whether a
    // repeated request was filtered out.
    void Enable() override { ++m_uEnables; }
    void Disable() override { ++m_uDisables; }
    std::uint32_t m_uEnables = 0;
    std::uint32_t m_uDisables = 0;
};

// A missing parameter gives -12345, a value no test expects, so the comparison fails with a
// readable number and no null pointer is followed.
float FloatOf(oCShaderParamSet& a_rSet, const char* a_pName)
{
    auto* p = Param<oCFloatShaderParam>(a_rSet, a_pName);
    return p != nullptr ? p->m_tValue : -12345.0f;
}
std::int32_t IntOf(oCShaderParamSet& a_rSet, const char* a_pName)
{
    auto* p = Param<oCIntShaderParam>(a_rSet, a_pName);
    return p != nullptr ? p->m_tValue : -12345;
}
// The fallback of (-1, -1) marks a missing parameter, as no size, scale or near and far pair
// expected here is negative.
oCVec2 Vec2Of(oCShaderParamSet& a_rSet, const char* a_pName)
{
    auto* p = Param<oCVec2ShaderParam>(a_rSet, a_pName);
    return p != nullptr ? p->m_tValue : oCVec2(-1.0f, -1.0f);
}
} // namespace oRenderBlocsTest

using oRenderBlocsTest::FloatOf;
using oRenderBlocsTest::IntOf;
using oRenderBlocsTest::Vec2Of;

TEST(oIRenderPipelineBloc, SwitchesFollowTheActiveFlagOnlyWhileFollowingSettings)
{
    oRenderBlocsTest::oCCountingBloc oBloc;
    oCSsaoRenderBlocSettings oOff;
    oOff.SetActive(false);
    oCSsaoRenderBlocSettings oOn;
    oCBloomRenderBlocSettings oOtherClass;
    oOtherClass.SetActive(false);

    // A bloc starts enabled, and an inactive record of a class it does not follow must not change
    // that.
    oBloc.ApplySettings(oOtherClass);
    EXPECT_TRUE(oBloc.IsEnabled());
    // The same record is applied twice on purpose: only the first is a change, so Disable runs
    // once.
    oBloc.ApplySettings(oOff);
    oBloc.ApplySettings(oOff);
    EXPECT_FALSE(oBloc.IsEnabled());
    EXPECT_EQ(oBloc.m_uDisables, 1u);
    oBloc.SetEnabled(false); // no change, no call
    EXPECT_EQ(oBloc.m_uDisables, 1u);
    oBloc.Toggle();
    EXPECT_TRUE(oBloc.IsEnabled());
    EXPECT_EQ(oBloc.m_uEnables, 1u);

    // Deactivate switches the bloc off and also detaches it from records, so neither an active
    // record nor Toggle can bring it back until Activate undoes both. The final counts follow: one
    // Disable from the record and one from Deactivate, one Enable from Toggle and one from
    // Activate.
    oBloc.Deactivate();
    EXPECT_FALSE(oBloc.IsEnabled());
    EXPECT_FALSE(oBloc.FollowsSettings());
    oBloc.ApplySettings(oOn);
    oBloc.Toggle();
    EXPECT_FALSE(oBloc.IsEnabled());
    EXPECT_EQ(oBloc.m_uEnables, 1u);
    oBloc.Activate();
    EXPECT_TRUE(oBloc.IsEnabled());
    EXPECT_TRUE(oBloc.FollowsSettings());
    EXPECT_EQ(oBloc.m_uEnables, 2u);
    EXPECT_EQ(oBloc.m_uDisables, 2u);

    // The pipeline hands every blended record to its blocs in list order.
    oCRenderPipeline oPipeline;
    oPipeline.AddBloc(&oBloc);
    // A duplicate and a null are both dropped, which leaves one entry; a bloc listed twice would
    // receive each record twice.
    oPipeline.AddBloc(&oBloc);
    oPipeline.AddBloc(nullptr);
    EXPECT_EQ(oPipeline.GetBlocs().Count(), 1u);
    oPipeline.ApplySettings(oOff);
    EXPECT_FALSE(oBloc.IsEnabled());
    oPipeline.RemoveBloc(&oBloc);
    EXPECT_EQ(oPipeline.GetBlocs().Count(), 0u);
}

TEST_F(oCRenderBlocsTest, AmbientOcclusionBuildsItsLayersAndSeededKernelAndNoise)
{
    oCPostFxRenderLayer* pGeometry = AddSource("geometry", 1280, 720, 3);
    oSSsaoBuildDesc oDesc(oGetLayerDepthTexture(pGeometry));
    // The second input is colour texture 2 of the source, and the factor of 0.5 turns the 1280 x
    // 720 view into 640 x 360 targets.
    oDesc.m_bUseSecondInput = true;
    oDesc.m_pSecondInput.Assign(oGetLayerColorTexture(pGeometry, 2));
    oDesc.m_fSizeFactor = 0.5f;
    oCSsaoRenderBloc oBloc;
    // Without a settings section no profile limits apply, so the results do not depend on the
    // platform profile.
    oBloc.m_pRenderSection = nullptr;
    oBloc.Build(m_oView, m_oPipeline, pGeometry, oDesc);
    EXPECT_EQ(LayerNames(), (std::vector<std::string>{"geometry", "Ssao PostFx", "Ssao Blur PostFx"}));
    // With no copy layer requested the blur is the end of the chain and therefore the output.
    EXPECT_EQ(oBloc.GetOutputLayer(), oBloc.m_pBlurLayer);
    EXPECT_EQ(oGetLayerTargetSize(oBloc.m_pOcclusionLayer), oCUInt2(640, 360));
    EXPECT_EQ(ShaderOf(oBloc.m_pOcclusionLayer), "SsaoFx.px.ot");
    EXPECT_EQ(ShaderOf(oBloc.m_pBlurLayer), "SsaoBlurFx.px.ot");
    EXPECT_EQ(oBloc.m_pOcclusionLayer->ResolveInput(0), oGetLayerDepthTexture(pGeometry));
    EXPECT_EQ(oBloc.m_pOcclusionLayer->ResolveInput(1), oGetLayerColorTexture(pGeometry, 2));
    EXPECT_EQ(oBloc.m_pBlurLayer->ResolveInput(0), oBloc.m_pOcclusionLayer->GetOutputTexture());
    // White stands for no occlusion, so a blur layer that only clears darkens nothing.
    EXPECT_EQ(oBloc.m_pBlurLayer->m_cClearColor.m_fR, 1.0f);

    oBloc.CreateParams();
    oCShaderParamSet& rSet = oBloc.m_pOcclusionLayer->GetPixelParams();
    EXPECT_EQ(rSet.GetCount(), 11u);
    // The count before any record is 32; a record with default values would bring it to 16.
    EXPECT_EQ(IntOf(rSet, "iKernelCount"), 32);
    ASSERT_NE(oBloc.m_pKernel, nullptr);
    // Seed 0 at 30 degrees: the first two samples worked out from the generator.
    const oCVec3 av3Expected[2] = {{-0.0304080f, -0.0027641f, 0.0952245f}, {0.0210336f, 0.0416856f, 0.0894229f}};
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        // Sample 0 has a length of 0.1 and rises about 72 degrees above the surface, sample 1
        // about 62 degrees at a length near 0.101, both above the minimum angle of 30.
        EXPECT_NEAR(oBloc.m_pKernel->GetAt(i).m_fX, av3Expected[i].m_fX, 1e-5f);
        EXPECT_NEAR(oBloc.m_pKernel->GetAt(i).m_fY, av3Expected[i].m_fY, 1e-5f);
        EXPECT_NEAR(oBloc.m_pKernel->GetAt(i).m_fZ, av3Expected[i].m_fZ, 1e-5f);
    }
    // The first noise texel from the same generator: (-0.529, 0.296) normalised.
    ASSERT_NE(oBloc.m_pNoiseTexture.Get(), nullptr);
    const std::uint8_t* pTexel = oBloc.m_pNoiseTexture->m_pLockedData;
    ASSERT_NE(pTexel, nullptr);
    // Normalising (-0.529, 0.296) gives about (-0.873, 0.488). Mapped from -1..1 to 0..255 and cut
    // to whole numbers, that is 16 and 189. The third component is 0 and lands on 127, and alpha
    // is full.
    EXPECT_EQ(int(pTexel[0]), 16);
    EXPECT_EQ(int(pTexel[1]), 189);
    EXPECT_EQ(int(pTexel[2]), 127);
    EXPECT_EQ(int(pTexel[3]), 255);
    // The scale is the layer's own target size over 4, 640 / 4 and 360 / 4, and not the size of
    // the view.
    EXPECT_EQ(Vec2Of(rSet, "v2NoiseScale").m_fX, 160.0f);
    EXPECT_EQ(Vec2Of(rSet, "v2NoiseScale").m_fY, 90.0f);
    EXPECT_EQ(oBloc.m_pBlurLayer->GetPixelParams().GetCount(), 2u);

    // The camera: view matrix, near and far, tan(fov / 2), aspect.
    oCCamera oCamera;
    oCamera.SetFieldOfView(60.0f);
    oCamera.SetNear(0.5f);
    oCamera.SetFar(300.0f);
    oCamera.SetPositionTarget(oCVec3(0, 0, 5), oCVec3(0, 0, 0));
    oBloc.SetCamera(oCamera);
    // Half of 60 degrees is 30, whose tangent is 1 / sqrt(3). The aspect comes from the 640 x 360
    // target.
    EXPECT_NEAR(FloatOf(rSet, "fTanHalfFov"), 1.0f / std::sqrt(3.0f), 1e-5f);
    EXPECT_FLOAT_EQ(FloatOf(rSet, "fAspectRatio"), 640.0f / 360.0f);
    EXPECT_FLOAT_EQ(Vec2Of(oBloc.m_pBlurLayer->GetPixelParams(), "v2NearFar").m_fY, 300.0f);
    oCMatrix4 m4View;
    oCamera.GetWorldToViewMatrix(m4View);
    EXPECT_FLOAT_EQ(Param<oCMatrix4ShaderParam>(rSet, "mView")->m_tValue.m_afValues[14], m4View.m_afValues[14]);

    oBloc.ReleaseParams();
    // The set belongs to the layer and outlives the release; only its contents go, so the
    // reference taken earlier can still be read.
    EXPECT_TRUE(rSet.IsEmpty());
    EXPECT_TRUE(oBloc.m_pBlurLayer->GetPixelParams().IsEmpty());
    EXPECT_EQ(oBloc.m_pNoiseTexture.Get(), nullptr);
    // Writes through released holders do nothing.
    oBloc.SetCamera(oCamera);
    oBloc.ApplySettings(*std::make_unique<oCSsaoRenderBlocSettings>());
}

TEST_F(oCRenderBlocsTest, AmbientOcclusionRecordsAreLimitedByTheProfileAndSwitchTheBloc)
{
    oCPostFxRenderLayer* pGeometry = AddSource("geometry");
    oCSsaoRenderBloc oBloc;
    oCRenderApplicationSettingsSection oSection;
    oBloc.m_pRenderSection = &oSection;
    oSSsaoBuildDesc oDesc(oGetLayerDepthTexture(pGeometry));
    // The extra copy becomes the output, which matters at the end of this test: it goes on drawing
    // when the two layers before it are switched off.
    oDesc.m_bWithCopyLayer = true;
    oBloc.Build(m_oView, m_oPipeline, pGeometry, oDesc);
    EXPECT_EQ(oBloc.GetOutputLayer(), oBloc.m_pCopyLayer);
    EXPECT_EQ(ShaderOf(oBloc.m_pCopyLayer), "DirectCopy.px.ot");
    oBloc.CreateParams();
    oCShaderParamSet& rSet = oBloc.m_pOcclusionLayer->GetPixelParams();

    // The profile is shared by the whole process, so the old value is kept and put back once the
    // limits have been tested.
    const std::uint32_t uOldProfile = oGetCurrentPlatformProfile();
    oSetCurrentPlatformProfile(0);
    const struct
    {
        // With a section, the kernel stops at the profile's maximum and the radius at 1000.
        // Without one, the radius of 2000 passes through, but 40 samples are still cut to 32. A
        // maximum of -3 gives a count of 0 and not a negative one.
        std::uint32_t m_uKernel;
        std::int32_t m_iMax;
        float m_fRadius;
        bool m_bSection;
        std::int32_t m_iCount;
        float m_fUsedRadius;
    } aCases[] = {
        {40, 32, 2000.0f, true, 32, 1000.0f}, {40, 8, 5.0f, true, 8, 5.0f},  {40, 32, 2000.0f, false, 32, 2000.0f},
        {16, -3, 1.0f, true, 0, 1.0f},        {0, 32, 1.0f, true, 0, 1.0f},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_uKernel);
        oSection.m_oSSaoKernelSizeMax.SetAll(rCase.m_iMax);
        oBloc.m_pRenderSection = rCase.m_bSection ? &oSection : nullptr;
        oCSsaoRenderBlocSettings oRecord;
        oRecord.m_uKernelSize = rCase.m_uKernel;
        oRecord.m_fRadius = rCase.m_fRadius;
        oRecord.m_fBlurRadius = 7.0f;
        oBloc.ApplySettings(oRecord);
        EXPECT_EQ(IntOf(rSet, "iKernelCount"), rCase.m_iCount);
        EXPECT_FLOAT_EQ(FloatOf(rSet, "fRadius"), rCase.m_fUsedRadius);
        // Two sets carry an "fRadius". The occlusion layer's is the limited sampling radius, while
        // the blur layer's comes from m_fBlurRadius and reads 7 in each row.
        EXPECT_FLOAT_EQ(FloatOf(oBloc.m_pBlurLayer->GetPixelParams(), "fRadius"), 7.0f);
    }
    // A profile the per-profile values hold nothing for applies no limit.
    oSetCurrentPlatformProfile(20);
    oSection.m_oSSaoKernelSizeMax.SetAll(8);
    oBloc.m_pRenderSection = &oSection;
    oCSsaoRenderBlocSettings oWide;
    // 20 lies above the maximum of 8 just set, so it could not come through whole if a limit were
    // in force.
    oWide.m_uKernelSize = 20;
    oBloc.ApplySettings(oWide);
    EXPECT_EQ(IntOf(rSet, "iKernelCount"), 20);
    float fRadiusMax = 0.0f;
    std::int32_t iKernelMax = 0, iBloomMax = 0;
    // The false result tells a caller that there is no limit to apply, so the two outputs are not
    // to be used.
    EXPECT_FALSE(oGetSsaoProfileLimits(&oSection, fRadiusMax, iKernelMax));
    EXPECT_FALSE(oGetBloomProfileLimit(&oSection, iBloomMax));
    oSetCurrentPlatformProfile(uOldProfile);

    // Minimum angle 0: every sample at or above the surface, lengths 0.1 to about 1;
    // sample 3 goes in again turned down when its second component is positive.
    oCVec3 av3Kernel[32];
    // The result is the number of samples written, which has to be 32 before the array is read in
    // full.
    ASSERT_EQ(oCSsaoRenderBloc::ComputeKernel(0.0f, 7, 32, av3Kernel), 32u);
    for (const oCVec3& rSample : av3Kernel)
        EXPECT_GE(rSample.m_fZ, -1e-6f);
    EXPECT_NEAR(av3Kernel[0].Length(), 0.1f, 1e-5f);
    EXPECT_GT(av3Kernel[31].Length(), 0.9f);
    oBloc.m_pRenderSection = nullptr;
    oCSsaoRenderBlocSettings oSeeded;
    oSeeded.m_uKernelSeed = 7;
    oSeeded.m_fMinAngle = 0.0f;
    oSeeded.m_uKernelSize = 32;
    oBloc.ApplySettings(oSeeded);
    // The kernel held by the bloc is therefore not a plain copy of what ComputeKernel returns. If
    // the second component were 0.2, the bloc would hold -0.2; a negative one stays as it is.
    const float fY3 = av3Kernel[3].m_fY;
    EXPECT_FLOAT_EQ(oBloc.m_pKernel->GetAt(3).m_fY, fY3 > 0.0f ? -fY3 : fY3);

    // Active off disables the occlusion and blur layers, which clear to white;
    // the copy stays on and kernels stop changing.
    oCSsaoRenderBlocSettings oOff;
    oOff.SetActive(false);
    oOff.m_uKernelSize = 4;
    oBloc.ApplySettings(oOff);
    EXPECT_FALSE(oBloc.m_pOcclusionLayer->m_bEnabled);
    EXPECT_FALSE(oBloc.m_pBlurLayer->m_bEnabled);
    EXPECT_TRUE(oBloc.m_pCopyLayer->m_bEnabled);
    oBloc.ApplySettings(oOff);
    EXPECT_EQ(IntOf(rSet, "iKernelCount"), 4);
    // The record that switched the bloc off still wrote its kernel of 4. This one arrives when the
    // bloc is already off, so its 9 is not taken.
    oOff.m_uKernelSize = 9;
    oBloc.ApplySettings(oOff);
    EXPECT_EQ(IntOf(rSet, "iKernelCount"), 4);
    // Earlier steps are dropped so that the list holds this one Render call: begin, clear to
    // white, end, and no draw. The size is that of the view, because no size factor was set.
    m_oModule.m_vSteps.clear();
    oBloc.m_pOcclusionLayer->Render(m_oPipeline, m_oView);
    EXPECT_EQ(m_oModule.m_vSteps, (std::vector<std::string>{"Begin 1280x720", "Clear 100,100", "End"}));
    oBloc.ReleaseParams();
}

TEST_F(oCRenderBlocsTest, IndirectLightKernelBlurAndHistoryFollowTheRecord)
{
    oCPostFxRenderLayer* pLights = AddSource("lights");
    oSSsgiBuildDesc oDesc(oGetLayerDepthTexture(pLights));
    oDesc.m_fSizeFactor = 0.5f;
    oCSsgiRenderBloc oBloc;
    oBloc.Build(m_oView, m_oPipeline, pLights, oDesc);
    EXPECT_EQ(LayerNames(), (std::vector<std::string>{"lights", "Ssgi PostFx", "Ssgi TF PostFx", "Ssgi Horizontal Blur",
                                                      "Ssgi Vertical Blur", "Ssgi History"}));
    // Draw order: ray, temporal filter, history, horizontal, vertical.
    oBloc.GetOutputLayer()->m_bInUse = true;
    ASSERT_TRUE(m_oPipeline.BuildRenderOrder());
    std::vector<std::string> vOrder;
    for (oIRenderLayer* pLayer : m_oPipeline.GetRenderList())
        vOrder.push_back(pLayer->GetName().GetText());
    // Creation order and draw order differ: the history layer is added last but has to draw
    // directly after the temporal filter, ahead of both blurs.
    EXPECT_EQ(vOrder, (std::vector<std::string>{"lights", "Ssgi PostFx", "Ssgi TF PostFx", "Ssgi History",
                                                "Ssgi Horizontal Blur", "Ssgi Vertical Blur"}));
    // The vertical blur draws later in the frame than the temporal filter, so what the filter
    // reads here is the result of the frame before.
    EXPECT_EQ(oBloc.m_pTemporalLayer->ResolveInput(5), oBloc.m_pVerticalBlurLayer->GetOutputTexture());
    EXPECT_EQ(oBloc.m_pHorizontalBlurLayer->ResolveInput(0), oBloc.m_pTemporalLayer->GetOutputTexture());
    EXPECT_EQ(oBloc.m_pVerticalBlurLayer->GetOutputTexture()->m_eMinFilter, oETextureFilter::Nearest);
    // Every layer draws from the first frame on (none only clears); the
    // temporal filter's first draw leaves last frame's result and the
    // history out. Disabled layers clear to opaque black.
    for (const oCPostFxRenderLayer* pLayer : {static_cast<oCPostFxRenderLayer*>(oBloc.m_pRayLayer),
                                              static_cast<oCPostFxRenderLayer*>(oBloc.m_pTemporalLayer),
                                              oBloc.m_pHistoryLayer, oBloc.m_pHorizontalBlurLayer,
                                              oBloc.m_pVerticalBlurLayer})
        EXPECT_FALSE(pLayer->m_bClearOnce) << pLayer->GetName().GetText();
    EXPECT_TRUE(oBloc.m_pTemporalLayer->m_bHistoryStale);
    EXPECT_EQ(oBloc.m_pHistoryLayer->m_cClearColor.m_fA, 1.0f);
    EXPECT_EQ(oBloc.m_pHistoryLayer->m_cClearColor.m_fR, 0.0f);

    oBloc.CreateParams();
    oCShaderParamSet& rRay = oBloc.m_pRayLayer->GetPixelParams();
    oCShaderParamSet& rHorizontal = oBloc.m_pHorizontalBlurLayer->GetPixelParams();
    // Before the first record the ray layer uses 2 directions and the blur 6 taps. A record asking
    // for 6 taps ends up with 7, because record counts are made odd.
    EXPECT_EQ(IntOf(rRay, "iKernelCount"), 2);
    // The blue noise is 128 texels wide, so it repeats five times across the 640 pixel target.
    EXPECT_FLOAT_EQ(Vec2Of(rRay, "v2NoiseScale").m_fX, 640.0f / 128.0f);
    EXPECT_EQ(IntOf(rHorizontal, "uBlurKernelCount"), 6);
    // This is the plain Gaussian density for sigma 6, with 2 * 6 * 6 = 72 in both places. Weights
    // made from a record are divided by their sum instead.
    EXPECT_NEAR(oBloc.m_apBlurWeights[0]->GetAt(1), std::exp(-1.0f / 72.0f) / std::sqrt(72.0f * 3.14159265f), 1e-7f);

    // "fHistoryValid": 0 on the temporal filter's first draw and on the one
    // after a reset, 1 otherwise.
    auto* pHistoryValid = Param<oCFloatShaderParam>(oBloc.m_pTemporalLayer->GetPixelParams(), "fHistoryValid");
    ASSERT_NE(pHistoryValid, nullptr);
    for (const auto& rDraw : {std::pair<bool, float>{false, 0.0f}, {false, 1.0f}, {false, 1.0f}, {true, 0.0f},
                              {false, 1.0f}})
    {
        // Five draws run in a row and the fourth follows a reset, so the expected values are 0, 1,
        // 1, 0, 1. The flag counts draws, not calls to SetCamera, as no camera has been set yet.
        if (rDraw.first)
            oBloc.ResetTargets();
        m_oModule.m_vSteps.clear();
        oBloc.m_pTemporalLayer->Render(m_oPipeline, m_oView);
        // A clear to opaque black would show as "Clear 0,100". Its absence proves that the filter
        // renders even when it has no history to use.
        EXPECT_EQ(std::count(m_oModule.m_vSteps.begin(), m_oModule.m_vSteps.end(), "Clear 0,100"), 0);
        EXPECT_EQ(pHistoryValid->m_tValue, rDraw.second);
    }

    // The first camera: the previous inverse view-projection is the identity.
    oCCamera oCamera;
    oCamera.SetPositionTarget(oCVec3(1, 2, 3), oCVec3(0, 0, 0));
    oBloc.SetCamera(oCamera);
    auto* pPrevious = Param<oCMatrix4ShaderParam>(oBloc.m_pTemporalLayer->GetPixelParams(), "mPreviousInvViewProj");
    EXPECT_EQ(pPrevious->m_tValue.m_afValues[12], 0.0f);
    EXPECT_EQ(pPrevious->m_tValue.m_afValues[0], 1.0f);
    // The second call moves the first camera's inverse into the "previous" parameter. It is worked
    // out for 640 x 360, the bloc's reduced target, so the comparison below has to pass the same
    // size.
    oBloc.SetCamera(oCamera);
    // The temporal filter writes the view depth the blurs read: it takes the
    // camera's near and far too.
    EXPECT_EQ(Param<oCVec2ShaderParam>(oBloc.m_pTemporalLayer->GetPixelParams(), "v2NearFar")->m_tValue,
              oCVec2(oCamera.m_fNear, oCamera.m_fFar));
    oCMatrix4 m4Inverse;
    oCamera.GetInverseViewProjection(oCUInt2(640, 360), m4Inverse);
    EXPECT_FLOAT_EQ(pPrevious->m_tValue.m_afValues[5], m4Inverse.m_afValues[5]);

    // Kernel count 1: the single direction (0, 0.5, sqrt(3) / 2); 12 writes 8.
    oCSsgiRenderBlocSettings oRecord;
    oRecord.m_uKernelCount = 1;
    oBloc.ApplySettings(oRecord);
    // 6 taps become 7.
    EXPECT_TRUE(oBloc.m_bWeightsDirty);
    EXPECT_EQ(IntOf(rRay, "iKernelCount"), 1);
    // The direction has unit length, 0.25 + 0.75 = 1, and leans 30 degrees away from the z axis.
    EXPECT_NEAR(oBloc.m_pKernel->GetAt(0).m_fX, 0.0f, 1e-6f);
    EXPECT_NEAR(oBloc.m_pKernel->GetAt(0).m_fY, 0.5f, 1e-6f);
    EXPECT_NEAR(oBloc.m_pKernel->GetAt(0).m_fZ, std::sqrt(3.0f) / 2.0f, 1e-6f);
    oRecord.m_uKernelCount = 12;
    oBloc.ApplySettings(oRecord);
    EXPECT_EQ(IntOf(rRay, "iKernelCount"), 8);
    // The 7 weights are not made again for the same taps and sigma.
    EXPECT_EQ(IntOf(rHorizontal, "uBlurKernelCount"), 7);
    EXPECT_EQ(oBloc.m_apBlurWeights[1]->GetUsedCount(), 7u);
    EXPECT_FALSE(oBloc.m_bWeightsDirty);
    // A new noise seed refreshes the scale only; the blue noise stays.
    const oCTexture* pNoise = Param<oCTextureShaderParam>(rRay, "uTexBlueNoise")->m_tValue.Get();
    oRecord.m_uNoiseSeed = 5;
    oBloc.ApplySettings(oRecord);
    EXPECT_EQ(Param<oCTextureShaderParam>(rRay, "uTexBlueNoise")->m_tValue.Get(), pNoise);
    EXPECT_EQ(oBloc.m_uNoiseSeed, 5u);

    // Tap counts beyond the arrays stop at 15; a sigma of 0 gives one tap of
    // weight 1, and so does a single tap of any sigma.
    const struct
    {
        // The count of 4000000000 does not fit the signed shader parameter, so it has to be cut to
        // 15 before the conversion. The expected first weight is that of a two-sided kernel whose
        // sum is 1.
        std::uint32_t m_uTaps;
        float m_fSigma;
        std::uint32_t m_uCount;
        float m_fFirst;
    } aBlurs[] = {{40, 6.0f, 15, oRenderBlocsTest::CentreWeight(15, 6.0)},
                  {4000000000u, 2.0f, 15, oRenderBlocsTest::CentreWeight(15, 2.0)},
                  {6, 0.0f, 1, 1.0f},
                  {6, -2.0f, 1, 1.0f},
                  {0, 1.0f, 1, 1.0f}};
    for (const auto& rCase : aBlurs)
    {
        SCOPED_TRACE(rCase.m_uTaps);
        oRecord.m_uBlurTaps = rCase.m_uTaps;
        oRecord.m_fBlurSigma = rCase.m_fSigma;
        oBloc.ApplySettings(oRecord);
        EXPECT_EQ(IntOf(rHorizontal, "uBlurKernelCount"), std::int32_t(rCase.m_uCount));
        EXPECT_NEAR(oBloc.m_apBlurWeights[0]->GetAt(0), rCase.m_fFirst, 1e-6f);
        // The used part must stay within the 15 entries of the array for the huge counts too.
        EXPECT_LE(oBloc.m_apBlurWeights[0]->GetUsedCount(), 15u);
    }
    // Disabled: all five layers off.
    oRecord.SetActive(false);
    oBloc.ApplySettings(oRecord);
    EXPECT_FALSE(oBloc.m_pHistoryLayer->m_bEnabled);
    EXPECT_FALSE(oBloc.m_pRayLayer->m_bEnabled);
    oBloc.ReleaseParams();
    EXPECT_TRUE(rRay.IsEmpty());
    EXPECT_TRUE(rHorizontal.IsEmpty());
}

TEST_F(oCRenderBlocsTest, BloomLevelsFollowTheReferenceAndKernelsPairTheirTaps)
{
    // Level sizes.
    const struct
    {
        // Level 0 is half the reference and each further level halves again in whole numbers: 1080
        // gives 540, 270, 135, 67, 33, 16 and 8. A side below 4 ends the list, so 8 x 8 yields one
        // level and a height of 7, halved to 3, none. A view without width yields none either.
        oCUInt2 m_oReference;
        oCUInt2 m_oView;
        std::uint32_t m_uMax;
        std::vector<oCUInt2> m_vExpected;
    } aSizes[] = {
        {{1920, 1080}, {1280, 720}, 3, {{960, 540}, {480, 270}, {240, 135}}},
        {{8, 8}, {1280, 720}, 3, {{4, 4}}},
        {{1920, 7}, {1280, 720}, 3, {}},
        {{1920, 1080}, {0, 720}, 3, {}},
        {{1920, 1080}, {1280, 720}, 7, {{960, 540}, {480, 270}, {240, 135}, {120, 67}, {60, 33}, {30, 16}, {15, 8}}},
    };
    for (const auto& rCase : aSizes)
    {
        oCUInt2 aoSizes[oCGlowChainRenderBloc::MaxLevels];
        const std::uint32_t c = oCGlowChainRenderBloc::ComputeLevelSizes(rCase.m_oReference, rCase.m_oView,
                                                                          rCase.m_uMax, aoSizes);
        // Only the first c entries were written, so the comparison stops there.
        EXPECT_EQ(std::vector<oCUInt2>(aoSizes, aoSizes + c), rCase.m_vExpected) << rCase.m_oReference.m_uY;
    }

    // SetKernel (3): sigma 0.5, two merged taps of about 0.80 and 0.11.
    float afWeights[oCBloomRenderBloc::MaxMergedTaps], afOffsets[oCBloomRenderBloc::MaxMergedTaps];
    ASSERT_EQ(oCBloomRenderBloc::ComputeMergedTaps(3, afWeights, afOffsets), 2u);
    EXPECT_NEAR(afWeights[0], 0.798f, 0.001f);
    // Outer taps are merged in pairs and read with one filtered fetch. Taps 1 and 2 weigh about
    // 0.10798 and 0.00027; together that is 0.108, placed at their weighted mean, about 1.0025.
    // This is why the offset lies just above 1.
    EXPECT_NEAR(afWeights[1], 0.108f, 0.001f);
    EXPECT_FLOAT_EQ(afOffsets[0], 0.0f);
    EXPECT_GT(afOffsets[1], 1.0f);
    EXPECT_LT(afOffsets[1], 1.01f);
    // Size 0 counts as 1; sizes past the arrays stop at 128 merged taps.
    EXPECT_EQ(oCBloomRenderBloc::ComputeMergedTaps(0, afWeights, afOffsets), 1u);
    // An odd size n makes (n + 1) / 2 merged taps: 3 gives 2, 5 gives 3 and 255 exactly fills the
    // 128 entries.
    EXPECT_EQ(oCBloomRenderBloc::ComputeMergedTaps(255, afWeights, afOffsets), 128u);
    EXPECT_EQ(oCBloomRenderBloc::ComputeMergedTaps(4000000000u, afWeights, afOffsets), 128u);

    oCPostFxRenderLayer* pForward = AddSource("forward");
    oCBloomRenderBloc oBloc;
    oBloc.m_pRenderSection = nullptr;
    oBloc.m_bWithFinalCombine = true;
    oCPostFxRenderLayer* pOutput =
        oBloc.Build(m_oPipeline, pForward, oGetGlobalShaderRef(oEGlobalShader::BloomDirectCopy), m_oView);
    EXPECT_EQ(LayerNames(), (std::vector<std::string>{"forward", "Ib/NormalizeSize_0", "Ib/DownSample16_1",
                                                      "Ib/DownSample16_2", "glowHBlur0", "glowVBlur0", "glowHBlur1",
                                                      "glowVBlur1", "Ib/CombinePass16_1", "glowHBlur2", "glowVBlur2",
                                                      "Ib/CombinePass16_2", "Bloom/FinalCombine16"}));
    EXPECT_EQ(pOutput, Layer("Bloom/FinalCombine16"));
    EXPECT_EQ(ShaderOf(pOutput), "IbCombinePass16.px.ot");
    EXPECT_EQ(oBloc.m_apLevels[0]->GetOutputTexture()->m_eFormat, oETextureFormat::RGBA8);
    EXPECT_EQ(oBloc.m_apLevels[1]->GetOutputTexture()->m_eFormat, oETextureFormat::RGBA16F);
    // The combined image has the size of level 0 for a 1920 x 1080 reference, although the view is
    // 1280 x 720.
    EXPECT_EQ(oGetLayerTargetSize(Layer("Ib/CombinePass16_2")), oCUInt2(960, 540));
    EXPECT_EQ(oBloc.m_apHorizontalBlurs[2]->GetOutputTexture()->m_eWrap, oETextureWrap::ClampToBlack);
    EXPECT_EQ(oBloc.m_apHorizontalBlurs[0]->GetDependencyCount(), 2u);
    // This weight of 5.4 comes from the build; the first record replaces it with 1 further down.
    EXPECT_FLOAT_EQ(oBloc.m_apPassWeights[2]->m_tValue, 27.0f * 0.2f);

    // Until the first record: one merged tap on level 0, kernels 3 and 5 below.
    oBloc.CreateParams();
    EXPECT_EQ(IntOf(oBloc.m_apHorizontalBlurs[0]->GetPixelParams(), "uBlurKernelCount"), 1);
    EXPECT_EQ(IntOf(oBloc.m_apVerticalBlurs[1]->GetPixelParams(), "uBlurKernelCount"), 2);
    EXPECT_EQ(IntOf(oBloc.m_apVerticalBlurs[2]->GetPixelParams(), "uBlurKernelCount"), 3);
    oCCamera oCamera;
    oBloc.SetCamera(oCamera);
    // Level 2 also gets one over 960, the width of level 0, and not one over its own level width
    // of 240.
    EXPECT_FLOAT_EQ(Vec2Of(oBloc.m_apVerticalBlurs[2]->GetPixelParams(), "v2ScreenSizeInfo").m_fX, 1.0f / 960.0f);

    // Kernel 4 uses 5 taps (3 merged); with a profile maximum of 3, 3 taps.
    oCBloomRenderBlocSettings oRecord;
    oRecord.m_uKernelSize = 4;
    oRecord.m_fExtractThreshold = 0.7f;
    oBloc.ApplySettings(oRecord);
    EXPECT_EQ(IntOf(oBloc.m_apHorizontalBlurs[0]->GetPixelParams(), "uBlurKernelCount"), 3);
    EXPECT_FLOAT_EQ(oBloc.m_pThreshold->m_tValue, 0.7f);
    EXPECT_FLOAT_EQ(oBloc.m_apPassWeights[2]->m_tValue, 1.0f);
    oCRenderApplicationSettingsSection oSection;
    // SetAll is given 3, so a kernel of 4 is cut to 3 taps, which merge into 2.
    oSection.m_oBloomSizeMax.SetAll(3);
    oBloc.m_pRenderSection = &oSection;
    const std::uint32_t uOldProfile = oGetCurrentPlatformProfile();
    oSetCurrentPlatformProfile(0);
    oBloc.ApplySettings(oRecord);
    EXPECT_EQ(IntOf(oBloc.m_apHorizontalBlurs[0]->GetPixelParams(), "uBlurKernelCount"), 2);
    // A kernel of 0 makes one tap.
    oRecord.m_uKernelSize = 0;
    oBloc.ApplySettings(oRecord);
    EXPECT_EQ(IntOf(oBloc.m_apHorizontalBlurs[0]->GetPixelParams(), "uBlurKernelCount"), 1);
    oSetCurrentPlatformProfile(uOldProfile);
    // Kernel 5 is recomputed on every record (3 merged taps never equal 5).
    oBloc.m_pRenderSection = nullptr;
    oRecord.m_uKernelSize = 5;
    oBloc.ApplySettings(oRecord);
    oBloc.ApplySettings(oRecord);
    EXPECT_TRUE(oBloc.m_bWeightsDirty);
    // A huge kernel stays within the 128-entry arrays on every level.
    oRecord.m_uKernelSize = 1000;
    oBloc.ApplySettings(oRecord);
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(IntOf(oBloc.m_apVerticalBlurs[i]->GetPixelParams(), "uBlurKernelCount"), 128);

    // Disabled, the final combine keeps combining the scene with a black glow.
    oRecord.SetActive(false);
    oBloc.ApplySettings(oRecord);
    EXPECT_FALSE(oBloc.m_apLevels[0]->m_bEnabled);
    EXPECT_FALSE(Layer("Ib/CombinePass16_1")->m_bEnabled);
    // The final combine is the bloc's output and carries the scene, so it must go on drawing. The
    // switched-off blurs clear to black and add nothing to it.
    EXPECT_TRUE(pOutput->m_bEnabled);
    EXPECT_EQ(oBloc.m_apVerticalBlurs[0]->m_cClearColor.m_fR, 0.0f);
    oBloc.ReleaseParams();
    EXPECT_TRUE(oBloc.m_apHorizontalBlurs[1]->GetPixelParams().IsEmpty());
}

TEST_F(oCRenderBlocsTest, MultiLevelBlurWeightsFollowThePowerLaw)
{
    oCPostFxRenderLayer* pSource = AddSource("source");
    oCInfiniteBlurRenderBloc oBloc;
    oBloc.m_bWithFinalCombine = true;
    oBloc.BuildFromCopy(m_oPipeline, pSource, m_oView, oETextureFormat::RGBA16F);
    // Seven levels are what the 1920 x 1080 reference allows with a maximum of 7, ending at 15 x
    // 8.
    EXPECT_EQ(oBloc.m_uLevelCount, 7u);
    EXPECT_EQ(ShaderOf(oBloc.GetOutputLayer()), "IbFinalCombine16.px.ot");
    EXPECT_EQ(oBloc.GetOutputLayer()->GetName(), oCString("Ib/FinalCombine16"));
    EXPECT_EQ(ShaderOf(oBloc.m_apHorizontalBlurs[6]), "IbHorizontalBlurFx.px.ot");
    // The smallest level is the exception: its blur target does not clamp to black, while level 5
    // does.
    EXPECT_NE(oBloc.m_apHorizontalBlurs[6]->GetOutputTexture()->m_eWrap, oETextureWrap::ClampToBlack);
    EXPECT_EQ(oBloc.m_apHorizontalBlurs[5]->GetOutputTexture()->m_eWrap, oETextureWrap::ClampToBlack);
    // The shader of the output layer is swapped in place, so this works after the build.
    oBloc.SetAlphaCombine(true);
    EXPECT_EQ(ShaderOf(oBloc.GetOutputLayer()), "IbFinalCombine16Alpha.px.ot");

    oCInfiniteBlurRenderBlocSettings oRecord;
    oBloc.ApplySettings(oRecord);
    // Weights start at index 1 because they belong to the passes that join a level to the ones
    // before it; level 0 has none of its own.
    for (std::uint32_t i = 1; i < 7; ++i)
        EXPECT_FLOAT_EQ(oBloc.m_apPassWeights[i]->m_tValue, float(i + 3)) << i;
    EXPECT_FLOAT_EQ(oBloc.m_pThreshold->m_tValue, 10.0f);
    // A weight is an offset plus the level raised to a power. Here the offset is 0 and the power
    // 2, giving 4 for level 2 and 36 for level 6; the default record above has offset 3 and power
    // 1, giving 4 for level 1.
    oBloc.SetWeights(0.0f, 2.0f, 1.0f);
    for (std::uint32_t i = 1; i < 7; ++i)
        EXPECT_FLOAT_EQ(oBloc.m_apPassWeights[i]->m_tValue, float(i * i)) << i;
    // It never switches itself.
    oRecord.SetActive(false);
    oBloc.ApplySettings(oRecord);
    EXPECT_TRUE(oBloc.m_apLevels[0]->m_bEnabled);

    // One level: no pass weight to set.
    oCInfiniteBlurRenderBloc oSmall;
    // An 8 x 8 reference leaves the single 4 x 4 level of the size table, so no combining pass
    // exists and SetWeights has to pass over the empty entry.
    oSmall.m_uReferenceWidth = oSmall.m_uReferenceHeight = 8;
    oSmall.Build(m_oPipeline, pSource, oGetGlobalShaderRef(oEGlobalShader::IbDirectCopy), m_oView,
                 oETextureFormat::RGBA8);
    EXPECT_EQ(oSmall.m_uLevelCount, 1u);
    oSmall.SetWeights(3.0f, 1.0f, 1.0f);
    EXPECT_EQ(oSmall.m_apPassWeights[1], nullptr);
}

TEST_F(oCRenderBlocsTest, DepthOfFieldPlanesNormalisationsAndScales)
{
    oCPostFxRenderLayer* pForward = AddSource("forward");
    oCDof2RenderBloc oBloc;
    oBloc.Build(m_oView, m_oPipeline, pForward, oGetLayerDepthTexture(pForward));
    EXPECT_EQ(LayerNames(),
              (std::vector<std::string>{"forward", "Dof-InfoPass", "Dof-Depth", "Dof-MaskPass", "Dof Post Fx",
                                        "DoF composite"}));
    // The mask is a sixteenth of the view in each direction: 1280 / 16 and 720 / 16.
    EXPECT_EQ(oGetLayerTargetSize(oBloc.m_pMaskLayer), oCUInt2(80, 45));
    EXPECT_EQ(oBloc.m_pCompositeLayer->ResolveInput(0), oBloc.m_pBlurLayer->GetOutputTexture());
    EXPECT_EQ(oBloc.m_pCompositeLayer->ResolveInput(1), pForward->GetOutputTexture());
    EXPECT_EQ(oBloc.m_pInfoLayer->ResolveInput(8), oGetLayerDepthTexture(pForward));
    oBloc.CreateParams();
    oCShaderParamSet& rInfo = oBloc.m_pInfoLayer->GetPixelParams();
    // The twelve parameters are spread over three layers, so only the sum is pinned here.
    EXPECT_EQ(rInfo.GetCount() + oBloc.m_pMaskLayer->GetPixelParams().GetCount() +
                  oBloc.m_pBlurLayer->GetPixelParams().GetCount(),
              12u);
    oCCamera oCamera;
    oBloc.SetCamera(oCamera);
    EXPECT_FLOAT_EQ(Vec2Of(oBloc.m_pMaskLayer->GetPixelParams(), "v2ScreenSize").m_fX, 16.0f / 640.0f);

    const struct
    {
        // Each normalisation is one over the distance between its two planes. In the first row the
        // near planes are -10 and 0, giving 0.1, and the far ones 100 and 200, giving 0.01. A near
        // weight of 1 uses the record's own near planes, a weight of 0 the pair -10 and 0. Planes
        // that coincide give 0, which avoids a division by zero.
        float m_fWeight, m_fNearBlurry, m_fNearSharp, m_fFarSharp, m_fFarBlurry;
        float m_fBlurryZ, m_fSharpZ, m_fNearNormalize, m_fFarNormalize;
    } aCases[] = {
        {0.0f, 3.0f, 9.0f, 100.0f, 200.0f, -10.0f, 0.0f, 0.1f, 0.01f},
        {1.0f, 2.0f, 6.0f, 100.0f, 300.0f, 2.0f, 6.0f, 0.25f, 0.005f},
        {1.0f, 4.0f, 4.0f, 50.0f, 50.0f, 4.0f, 4.0f, 0.0f, 0.0f},
    };
    for (const auto& rCase : aCases)
    {
        oCDof2RenderBlocSettings oRecord;
        oRecord.m_fNearWeight = rCase.m_fWeight;
        oRecord.m_fNearBlurry = rCase.m_fNearBlurry;
        oRecord.m_fNearSharp = rCase.m_fNearSharp;
        oRecord.m_fFarSharp = rCase.m_fFarSharp;
        oRecord.m_fFarBlurry = rCase.m_fFarBlurry;
        oBloc.ApplySettings(oRecord);
        EXPECT_FLOAT_EQ(FloatOf(rInfo, "g_fNearBlurryPlaneZ"), rCase.m_fBlurryZ);
        EXPECT_FLOAT_EQ(FloatOf(rInfo, "g_fNearSharpPlaneZ"), rCase.m_fSharpZ);
        EXPECT_FLOAT_EQ(FloatOf(rInfo, "g_fNearNormalize"), rCase.m_fNearNormalize);
        EXPECT_FLOAT_EQ(FloatOf(rInfo, "g_fFarNormalize"), rCase.m_fFarNormalize);
    }
    oCDof2RenderBlocSettings oScaled;
    oScaled.m_fWorkingScale = 0.25f;
    oScaled.SetActive(false);
    oBloc.ApplySettings(oScaled);
    // The size is read after Prepare, when the new factor shows in the target: 1280 x 720 times
    // 0.25.
    oBloc.m_pBlurLayer->Prepare(m_oPipeline, m_oView);
    EXPECT_EQ(oGetLayerTargetSize(oBloc.m_pBlurLayer), oCUInt2(320, 180));
    EXPECT_FALSE(oBloc.m_pMaskLayer->m_bEnabled);
    // The composite reads the forward image as its second input, so it has to stay on for the
    // scene to reach the screen while the effect is off.
    EXPECT_TRUE(oBloc.m_pCompositeLayer->m_bEnabled);
    EXPECT_TRUE(oBloc.m_pDepthLayer->m_bEnabled);
    // The depth copy, which no shader reads, draws nothing; the composite
    // draws.
    m_oModule.m_vSteps.clear();
    oBloc.m_pDepthLayer->Render(m_oPipeline, m_oView);
    EXPECT_TRUE(m_oModule.m_vSteps.empty());
    EXPECT_EQ(oBloc.m_pCompositeLayer->ResolveInput(3), oBloc.m_pDepthLayer->GetOutputTexture());
    oBloc.m_pCompositeLayer->Render(m_oPipeline, m_oView);
    EXPECT_FALSE(m_oModule.m_vSteps.empty());
    EXPECT_FLOAT_EQ(oBloc.m_pInfoLayer->m_cClearColor.m_fR, 0.5f);
    EXPECT_FLOAT_EQ(oBloc.m_pInfoLayer->m_cClearColor.m_fA, 0.0f);
    oBloc.ReleaseParams();
    EXPECT_TRUE(rInfo.IsEmpty());

    // The older form: circle-of-confusion pixels rounded above one half.
    EXPECT_EQ(oCDofRenderBloc::ComputeMaxCocPixels(1080, 0.0025f), 3);
    // Traced: 1080 * 0.0025 = 2.7 rounds up to 3, and 1080 * 0.00125 = 1.35 goes down to 1. A
    // negative radius gives 0, and one too large for an int stops at the largest int.
    EXPECT_EQ(oCDofRenderBloc::ComputeMaxCocPixels(1080, 0.00125f), 1);
    EXPECT_EQ(oCDofRenderBloc::ComputeMaxCocPixels(1080, -1.0f), 0);
    EXPECT_EQ(oCDofRenderBloc::ComputeMaxCocPixels(1080, 1e30f), 2147483647);
    oCDofRenderBloc oOld;
    oOld.Build(m_oView, m_oPipeline, pForward, true, oETextureFormat::RGBA8);
    // The first blur writes two colour targets in one pass, and the composite takes the second
    // output of the second blur as its third input.
    EXPECT_EQ(oOld.m_pFirstBlurLayer->GetRenderTarget()->m_uColorCount, 2u);
    EXPECT_EQ(oOld.m_pCompositeLayer->ResolveInput(2), oOld.m_pSecondBlurLayer->GetOutputTexture(1));
    oOld.CreateParams();
    EXPECT_EQ(IntOf(oOld.m_pSecondBlurLayer->GetPixelParams(), "g_iMaxCoCRadiusPixels"), 1);
    oCDofRenderBlocSettings oOldRecord;
    // The radius is a share of the view's height: 720 * 0.0025 = 1.8, which rounds to 2, where a
    // height of 1080 gave 3.
    oOldRecord.m_fMaxCocRadius = 0.0025f;
    oOldRecord.SetActive(false);
    oOld.ApplySettings(oOldRecord);
    EXPECT_EQ(IntOf(oOld.m_pFirstBlurLayer->GetPixelParams(), "g_iMaxCoCRadiusPixels"), 2);
    EXPECT_FLOAT_EQ(FloatOf(oOld.m_pCocLayer->GetPixelParams(), "g_fFarNormalize"), 0.01f);
    // The record is inactive, yet the layer stays on: the older form takes values from a record
    // but does not follow its active flag.
    EXPECT_TRUE(oOld.m_pCocLayer->m_bEnabled);
    oOld.ReleaseParams();
}

TEST_F(oCRenderBlocsTest, DistortionRendersItsPassIntoAnOffsetBufferOnTheScenesDepth)
{
    oCPostFxRenderLayer* pScene = AddSource("scene");
    oCDistortRenderBloc oBloc;
    oBloc.Build(m_oView, m_oPipeline, pScene);
    // The checks below follow this pointer, so a missing view layer has to end the test.
    ASSERT_NE(oBloc.m_pViewLayer, nullptr);
    EXPECT_EQ(LayerNames(), (std::vector<std::string>{"scene", "Distortions", "Distort Post Fx"}));
    EXPECT_NE(oBloc.m_pViewLayer->FindPass(oSStringRef("Distortion")), nullptr);
    // The pipeline finds the pass under the layer's name, a dot and the pass's name, and must
    // return the same object as the layer itself.
    EXPECT_EQ(m_oPipeline.FindPass(oSStringRef("Distortions.Distortion")),
              oBloc.m_pViewLayer->FindPass(oSStringRef("Distortion")));
    // The layer borrows the scene's depth texture, so the distortion pass can be tested against
    // the scene already drawn.
    EXPECT_EQ(oGetLayerDepthTexture(oBloc.m_pViewLayer), oGetLayerDepthTexture(pScene));
    EXPECT_EQ(oGetLayerColorTexture(oBloc.m_pViewLayer)->m_eFormat, oETextureFormat::RGBA16F);
    EXPECT_TRUE(oBloc.m_pViewLayer->m_bSkipParse);
    EXPECT_FALSE(oBloc.m_pViewLayer->m_bCollectLights);
    EXPECT_EQ(oBloc.m_pPostLayer->ResolveInput(0), pScene->GetOutputTexture());
    EXPECT_EQ(oBloc.m_pPostLayer->ResolveInput(1), oGetLayerColorTexture(oBloc.m_pViewLayer));
    oBloc.CreateParams();
    oCCamera oCamera;
    oCamera.SetNear(2.0f);
    oBloc.SetCamera(oCamera);
    oCShaderParamSet& rSet = oBloc.m_pPostLayer->GetPixelParams();
    EXPECT_FLOAT_EQ(Vec2Of(rSet, "v2NearFar").m_fX, 2.0f);
    EXPECT_FLOAT_EQ(Vec2Of(rSet, "v2ScreenSize").m_fY, 1.0f / 720.0f);
    // The count is taken before the record so that the two can be compared. A distortion record
    // has no values beyond the base flags, and even an inactive one must leave the parameters and
    // the post layer as they are.
    const std::uint32_t uCount = rSet.GetCount();
    oCDistortRenderBlocSettings oRecord;
    oRecord.SetActive(false);
    oBloc.ApplySettings(oRecord);
    EXPECT_EQ(rSet.GetCount(), uCount);
    EXPECT_TRUE(oBloc.m_pPostLayer->m_bEnabled);
    oBloc.ReleaseParams();
    EXPECT_TRUE(rSet.IsEmpty());
}

namespace oRenderBlocsTest
{
// The variance of the means of 8 x 8 blocks of one channel: what is left of
// the coarse detail (white noise of 0..255 leaves about 85).
double BlockMeanVariance(const std::vector<std::uint8_t>& a_vRgba, std::uint32_t a_uChannel)
{
    // Blocks of 8 divide the 128 texels evenly, which gives 16 x 16 = 256 means and keeps the
    // inner loops inside the image.
    constexpr std::uint32_t n = oCSsgiRenderBloc::BlueNoiseSize;
    std::vector<double> vMeans;
    for (std::uint32_t by = 0; by < n; by += 8)
        for (std::uint32_t bx = 0; bx < n; bx += 8)
        {
            // For bytes spread evenly over 0..255 the variance is about 5461. The mean of 64
            // independent ones keeps a 64th of it, which is the 85 given above.
            double fSum = 0.0;
            for (std::uint32_t y = by; y < by + 8; ++y)
                for (std::uint32_t x = bx; x < bx + 8; ++x)
                    fSum += a_vRgba[4 * (y * n + x) + a_uChannel];
            vMeans.push_back(fSum / 64.0);
        }
    double fMean = 0.0, fVariance = 0.0;
    for (double f : vMeans)
        fMean += f / double(vMeans.size());
    for (double f : vMeans)
        fVariance += (f - fMean) * (f - fMean) / double(vMeans.size());
    return fVariance;
}
} // namespace oRenderBlocsTest

// The blur's weights for every sigma a record can hold: finite, the centre
// plus both sides of every other tap summing to 1; no spread (NaN, 0 and
// below, or so small that the Gaussian underflows) gives the centre alone; a
// sigma too wide to fall off over 15 taps gives the flat kernel.
TEST(oCSsgiRenderBlocWeights, EverySigmaGivesFiniteWeightsSummingToOne)
{
    // Centre means a single weight of 1, Flat means equal weights, and Gaussian means that the
    // first two weights stand in the ratio the sigma demands.
    enum class oEShape
    {
        Gaussian,
        Centre,
        Flat,
    };
    const struct
    {
        const char* m_pCase;
        // The rows straddle the point where outer taps vanish. At sigma 0.12 the first outer tap
        // is exp(-1 / 0.0288), about 8e-16, still above 0, so all 15 taps stay. At 1e-30 it
        // underflows to 0 and the kernel shrinks to one tap.
        std::uint32_t m_uTaps;
        float m_fSigma;
        std::uint32_t m_uCount;
        oEShape m_eShape;
    } aCases[] = {
        {"the default", 6, 6.0f, 7, oEShape::Gaussian},
        {"narrow", 15, 0.5f, 15, oEShape::Gaussian},
        {"narrowest with an outer tap", 15, 0.12f, 15, oEShape::Gaussian},
        {"underflowing", 15, 1e-30f, 1, oEShape::Centre},
        {"the smallest float", 15, 1.4e-45f, 1, oEShape::Centre},
        {"zero", 15, 0.0f, 1, oEShape::Centre},
        {"negative", 15, -3.0f, 1, oEShape::Centre},
        {"NaN", 15, std::nanf(""), 1, oEShape::Centre},
        {"huge", 15, 1e30f, 15, oEShape::Flat},
        {"the largest float", 15, 3.4028235e38f, 15, oEShape::Flat},
        {"infinite", 15, INFINITY, 15, oEShape::Flat},
        {"infinite, taps made odd", 4, INFINITY, 5, oEShape::Flat},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pCase);
        float afWeights[oCSsgiRenderBloc::MaxBlurTaps];
        const std::uint32_t e = oCSsgiRenderBloc::ComputeBlurWeights(rCase.m_uTaps, rCase.m_fSigma, afWeights);
        // The count limits the loops below, so a wrong one must end the test before the array is
        // read.
        ASSERT_EQ(e, rCase.m_uCount);
        double dSum = 0.0;
        for (std::uint32_t i = 0; i < e; ++i)
        {
            ASSERT_TRUE(std::isfinite(afWeights[i])) << i;
            EXPECT_GE(afWeights[i], 0.0f) << i;
            // Only one side of the kernel is stored, so each outer weight counts twice and the
            // centre once.
            dSum += i == 0 ? afWeights[i] : 2.0 * afWeights[i];
        }
        EXPECT_NEAR(dSum, 1.0, 1e-5);
        switch (rCase.m_eShape)
        {
        case oEShape::Centre: EXPECT_EQ(afWeights[0], 1.0f); break;
        case oEShape::Flat:
            // With e stored taps the full kernel has 2e - 1, so 15 taps give 1 / 29 each and 5
            // give 1 / 9.
            for (std::uint32_t i = 0; i < e; ++i)
                EXPECT_FLOAT_EQ(afWeights[i], 1.0f / float(2 * e - 1)) << i;
            break;
        case oEShape::Gaussian:
            EXPECT_GT(afWeights[1], 0.0f);
            // Taking the ratio cancels the normalising sum and leaves the Gaussian itself: at
            // sigma 6 it is exp(-1 / 72), about 0.986.
            EXPECT_NEAR(afWeights[1] / afWeights[0], std::exp(-1.0 / (2.0 * rCase.m_fSigma * rCase.m_fSigma)), 1e-5);
            break;
        }
    }
}

TEST(oCSsgiRenderBlocNoise, BlueNoiseHoldsEveryByteEquallyOftenAndOnlyFineDetail)
{
    constexpr std::uint32_t n = oCSsgiRenderBloc::BlueNoiseSize;
    ASSERT_EQ(n, 128u);
    // The first two buffers start with different fills, 0 and 1, so their equality also proves
    // that ComputeBlueNoise writes each byte.
    std::vector<std::uint8_t> vNoise(n * n * 4, 0), vAgain(n * n * 4, 1), vOther(n * n * 4, 0);
    oCSsgiRenderBloc::ComputeBlueNoise(0, vNoise.data());
    oCSsgiRenderBloc::ComputeBlueNoise(0, vAgain.data());
    oCSsgiRenderBloc::ComputeBlueNoise(1, vOther.data());
    EXPECT_EQ(vNoise, vAgain);
    EXPECT_NE(vNoise, vOther);

    // Ranked white noise of the same generator, for comparison.
    std::vector<std::uint8_t> vWhite(n * n * 4, 255);
    {
        oCBlocRandom oRandom(0);
        std::vector<std::pair<std::uint32_t, std::uint32_t>> vValues;
        for (std::uint32_t i = 0; i < n * n; ++i)
            vValues.emplace_back(oRandom.NextOutput(), i);
        // Sorting random values with their positions gives each texel a rank. The 16384 ranks
        // divided by 64 make the bytes 0 to 255, each used 64 times, so the white noise has the
        // same histogram as the blue one and differs only in arrangement. Equal values fall back
        // on the position, which keeps the result repeatable.
        std::sort(vValues.begin(), vValues.end());
        for (std::uint32_t uRank = 0; uRank < n * n; ++uRank)
            vWhite[4 * vValues[uRank].second] = std::uint8_t(uRank / 64);
    }
    const double fWhite = oRenderBlocsTest::BlockMeanVariance(vWhite, 0);
    // This guards the comparison itself: about 85 is expected, and a far smaller value would make
    // the limit of a quarter below meaningless.
    EXPECT_GT(fWhite, 40.0);

    double afMean[3] = {};
    for (std::uint32_t c = 0; c < 4; ++c)
    {
        std::uint32_t auCount[256] = {};
        for (std::uint32_t i = 0; i < n * n; ++i)
            ++auCount[vNoise[4 * i + c]];
        // In the three colour channels each value must appear 16384 / 256 = 64 times, while alpha
        // holds nothing but 255.
        for (std::uint32_t v = 0; v < 256; ++v)
            ASSERT_EQ(auCount[v], c < 3 ? 64u : (v == 255 ? n * n : 0u)) << "channel " << c << " value " << v;
        // Alpha is constant, so the noise statistics below do not apply to it.
        if (c == 3)
            break;
        for (std::uint32_t i = 0; i < n * n; ++i)
            afMean[c] += vNoise[4 * i + c] / double(n * n);
        // Coarse detail is mostly gone: blocks average out far closer than white noise's.
        const double fBlue = oRenderBlocsTest::BlockMeanVariance(vNoise, c);
        EXPECT_LT(fBlue, fWhite / 4.0) << "channel " << c;
        // Neighbours differ more than in white noise (about 85 apart on average).
        double fStep = 0.0;
        // The last column is compared with the first, as the noise has to carry on without a seam
        // where it repeats.
        for (std::uint32_t y = 0; y < n; ++y)
            for (std::uint32_t x = 0; x < n; ++x)
                fStep += std::abs(int(vNoise[4 * (y * n + x) + c]) - int(vNoise[4 * (y * n + (x + 1) % n) + c])) /
                         double(n * n);
        EXPECT_GT(fStep, 88.0) << "channel " << c;
    }
    // The three channels are unrelated noises.
    for (std::uint32_t c = 0; c < 3; ++c)
    {
        // The pairs are 0 and 1, 1 and 2, 2 and 0, so each combination is covered once.
        const std::uint32_t d = (c + 1) % 3;
        double fCovariance = 0.0, fVarianceC = 0.0, fVarianceD = 0.0;
        for (std::uint32_t i = 0; i < n * n; ++i)
        {
            const double a = vNoise[4 * i + c] - afMean[c], b = vNoise[4 * i + d] - afMean[d];
            fCovariance += a * b;
            fVarianceC += a * a;
            fVarianceD += b * b;
        }
        // This is the correlation coefficient. For 16384 independent samples it typically strays
        // from 0 by about 1 / 128, or 0.008, so 0.05 leaves ample room for chance. The even
        // histogram checked above keeps both variances above 0.
        EXPECT_LT(std::abs(fCovariance / std::sqrt(fVarianceC * fVarianceD)), 0.05) << c << " and " << d;
    }
}
