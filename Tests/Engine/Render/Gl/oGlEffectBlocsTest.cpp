// Effect blocs drawn on the offscreen context: a view layer draws a small
// scene into a G-buffer (lit colour, normals, depth) of 128 x 72, the blocs'
// layers run on it with the shaders of the data folder, and their outputs
// are read back.
#include "oGlWindowTestSupport.h"

#include "Common/Files/oFilesTestFolder.h"
#include "Common/Files/oResourceRoot.h"
#include "Common/Files/oSArchiveEntry.h"
#include "Kernel/Threads/oThread.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Application/oCEngineSettings.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oGlEntryPoints.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "Engine/Render/Pipeline/oCDofRenderBlocs.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCGlowRenderBlocs.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCSsaoRenderBloc.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"
#include "Engine/Render/Resources/Shaders/oShaderGlobalRefs.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <GL/gl.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace oGlEffectBlocsTest
{
constexpr int kiWidth = 128;
constexpr int kiHeight = 72;

// The G-buffer of the scene: colour 0 the colour lit by a fixed sun,
// colour 2 the world normal (the camera looks along -z unturned, so world
// normals are view normals), stored as n * 0.5 + 0.5.
constexpr const char* kpGBufferVertex =
    "uniform mat4 modelViewProj;\nuniform mat4 normalWorld;\nin vec3 position;\nin vec3 normal;\n"
    "out vec3 v_normal;\nvoid main()\n{\n    v_normal = mat3(normalWorld) * normal;\n"
    "    gl_Position = modelViewProj * vec4(position, 1.0);\n}\n";
constexpr const char* kpGBufferFragment =
    "uniform vec4 u_color;\nin vec3 v_normal;\nlayout(location = 0) out vec4 c0;\n"
    "layout(location = 1) out vec4 c1;\nlayout(location = 2) out vec4 c2;\nvoid main()\n{\n"
    "    vec3 n = normalize(v_normal);\n    float l = 0.4 + 0.6 * max(dot(n, normalize(vec3(0.3, 1.0, 0.5))), 0.0);\n"
    "    c0 = vec4(u_color.rgb * l, 1.0);\n    c1 = vec4(0.0);\n    c2 = vec4(n * 0.5 + 0.5, 1.0);\n}\n";

// The plain forms of the data folder's shaders that take shortcuts (every
// kernel sample worked out in full, every box tap and merged blur tap read,
// the four down-sampling taps read apart): the shortcuts must read back as
// these do.
// Ambient occlusion: the projection and the linear depth worked out per sample.
constexpr const char* kpPlainSsao = R"(uniform sampler2D FxTexture0;
uniform sampler2D FxTexture1;
uniform sampler2D uTexNoise;
uniform vec3 av3Kernel[32];
uniform int iKernelCount;
uniform vec2 v2NearFar;
uniform vec2 v2NoiseScale;
uniform float fRadius;
uniform float fPower;
uniform float fTanHalfFov;
uniform float fAspectRatio;
uniform float fCullDist;
in vec2 v_uv;
out vec4 fragColor;

float ViewDepth(vec2 a_uv)
{
    float n = v2NearFar.x;
    float f = v2NearFar.y;
    float d = texture(FxTexture0, a_uv).r * 2.0 - 1.0;
    return 2.0 * n * f / (f + n - d * (f - n));
}

vec3 ViewPosition(vec2 a_uv, float a_fDepth)
{
    vec2 ndc = a_uv * 2.0 - 1.0;
    return vec3(ndc.x * fTanHalfFov * fAspectRatio * a_fDepth, ndc.y * fTanHalfFov * a_fDepth, -a_fDepth);
}

void main()
{
    float fDepth = ViewDepth(v_uv);
    if (fDepth > fCullDist || texture(FxTexture0, v_uv).r >= 1.0)
    {
        fragColor = vec4(1.0);
        return;
    }
    vec3 p = ViewPosition(v_uv, fDepth);
    vec3 n = normalize(texture(FxTexture1, v_uv).xyz * 2.0 - 1.0);
    vec3 r = texture(uTexNoise, v_uv * v2NoiseScale).xyz * 2.0 - 1.0;
    vec3 t = r - n * dot(r, n);
    t = dot(t, t) > 1e-6 ? normalize(t) : normalize(cross(n, vec3(0.0, 1.0, 0.1)));
    mat3 tbn = mat3(t, cross(n, t), n);
    float fOccluded = 0.0;
    int iCount = min(iKernelCount, 32);
    for (int i = 0; i < iCount; ++i)
    {
        vec3 s = p + tbn * av3Kernel[i] * fRadius;
        float fZ = max(-s.z, 1e-3);
        vec2 uv = vec2(s.x / (fZ * fTanHalfFov * fAspectRatio), s.y / (fZ * fTanHalfFov)) * 0.5 + 0.5;
        float fStored = ViewDepth(uv);
        float fRange = smoothstep(0.0, 1.0, fRadius / max(abs(fDepth - fStored), 1e-3));
        fOccluded += (fStored < fZ - 0.02 ? 1.0 : 0.0) * fRange;
    }
    float fAo = iCount > 0 ? 1.0 - fOccluded / float(iCount) : 1.0;
    fAo = pow(clamp(fAo, 0.0, 1.0), fPower);
    fragColor = vec4(fAo, fAo, fAo, 1.0);
}
)";
// The 4 x 4 box, sixteen bilinear reads.
constexpr const char* kpPlainSsaoBlur = R"(uniform sampler2D FxTexture0;
uniform vec2 ScreenSize;
uniform float fRadius;
in vec2 v_uv;
out vec4 fragColor;

void main()
{
    vec4 sum = vec4(0.0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            sum += texture(FxTexture0, v_uv + (vec2(x, y) - 1.5) * ScreenSize * max(fRadius, 0.0));
    fragColor = sum / 16.0;
}
)";
// Half-size down-sampling, four reads a quarter of a target texel off the centre.
constexpr const char* kpPlainDownSample = R"(uniform sampler2D FxTexture0;
uniform vec2 ScreenSize;
in vec2 v_uv;
out vec4 fragColor;

void main()
{
    vec2 d = ScreenSize * 0.25;
    fragColor = 0.25 * (texture(FxTexture0, v_uv + vec2(-d.x, -d.y)) + texture(FxTexture0, v_uv + vec2(d.x, -d.y)) +
                        texture(FxTexture0, v_uv + vec2(-d.x, d.y)) + texture(FxTexture0, v_uv + vec2(d.x, d.y)));
}
)";
// The blur along one axis reading every merged tap, however light.
constexpr const char* kpPlainBlur = R"(uniform sampler2D FxTexture0;
uniform vec2 ScreenSize;
uniform vec2 v2Direction;
uniform float avBlurWeights[128];
uniform float avBlurOffsets[128];
uniform int uBlurKernelCount;
in vec2 v_uv;
out vec4 fragColor;

void main()
{
    vec2 step = v2Direction * ScreenSize;
    vec4 sum = texture(FxTexture0, v_uv) * avBlurWeights[0];
    int iCount = min(uBlurKernelCount, 128);
    for (int i = 1; i < iCount; ++i)
    {
        vec2 o = step * avBlurOffsets[i];
        sum += (texture(FxTexture0, v_uv + o) + texture(FxTexture0, v_uv - o)) * avBlurWeights[i];
    }
    fragColor = sum;
}
)";

// The stock pipeline's occlusion in its plain form: the same on world
// normals turned into view space by "mView".
std::string PlainSsaoRawN()
{
    std::string sText = kpPlainSsao;
    const auto Replace = [&sText](const std::string& a_sFrom, const std::string& a_sTo)
    {
        const std::size_t uAt = sText.find(a_sFrom);
        EXPECT_NE(uAt, std::string::npos) << a_sFrom;
        if (uAt != std::string::npos)
            sText.replace(uAt, a_sFrom.size(), a_sTo);
    };
    Replace("uniform sampler2D uTexNoise;\n", "uniform sampler2D uTexNoise;\nuniform mat4 mView;\n");
    Replace("normalize(texture(FxTexture1, v_uv).xyz * 2.0 - 1.0)",
            "normalize(mat3(mView) * (texture(FxTexture1, v_uv).xyz * 2.0 - 1.0))");
    return sText;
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
        m_oFolder.Write("GBuffer.gl.px", kpGBufferFragment);
        m_oFolder.Write("GBuffer.gl.vx", kpGBufferVertex);
        m_oView.SetSize(kiWidth, kiHeight);
        m_pScene = new oCViewRenderLayer("scene");
        m_oPipeline.AddLayer(m_pScene);
        m_pScene->AddOpaquePass();
        m_pScene->CreateGBufferRenderTarget(m_oView, oETextureFormat::RGBA8, oETextureFormat::RGBA8,
                                            oETextureFormat::RGBA8);
        m_oCamera.SetPositionTarget(oCVec3(0, 0.5f, 5), oCVec3(0, 0.5f, 0));
        m_oCamera.SetFieldOfView(60.0f);
        m_oCamera.SetNear(0.5f);
        m_oCamera.SetFar(50.0f);
        for (int i = 0; i < 4; ++i)
            m_oCamera.m_afCapture[i] = 0.0f;
        m_oCamera.m_afCapture[3] = 1.0f;
        m_pScene->SetCamera(&m_oCamera);
        m_pScene->SetSceneGraph(m_pGraph.get());
    }
    void TearDown() override
    {
        // The driver frees a program's compiled forms once no queued drawing
        // holds them: nothing may be in flight when the programs go.
        glFinish();
        m_oPipeline.ClearLayers();
        m_pGraph.reset();
        m_vpGeometries.clear();
        m_vpMaterials.clear();
        m_oShaders.Release();
        // The blocs' materials resolved the global shader references: the
        // shaders they loaded go too, so no later test finds them.
        oCShader::GetLibrary().ReleaseAll();
        oCGlslWindowTest::TearDown();
    }
    // A shader of the folder; "<name>.gl.px" comes from the data folder
    // (with the shared vertex stage) unless the test wrote it.
    oCShader* Shader(const std::string& a_sName)
    {
        if (!m_oFolder.Exists(a_sName + ".gl.px"))
        {
            m_oFolder.Write(a_sName + ".gl.px", oReadDataShader(a_sName + ".gl.px"));
            m_oFolder.Write(a_sName + ".gl.vx", oReadDataShader("_default_vx.gl.vx"));
        }
        return m_oShaders.Get(a_sName);
    }
    // Every post-effect layer of the pipeline takes the folder's shader of
    // the name its material asks for.
    void UseDataShaders()
    {
        for (std::uint32_t i = 0; i < m_oPipeline.GetLayerCount(); ++i)
        {
            auto* pLayer = dynamic_cast<oCPostFxRenderLayer*>(m_oPipeline.GetLayer(i));
            oCMaterial* pMaterial = pLayer != nullptr ? pLayer->GetMaterial() : nullptr;
            if (pMaterial == nullptr)
                continue;
            std::string sPath = pMaterial->m_rShader.GetPath().GetText();
            sPath = sPath.substr(0, sPath.size() - std::string(".px.ot").size());
            pMaterial->m_rShader.HoldResource(Shader(sPath));
        }
    }
    // A shader whose pixel stage is the given text, written as "<name>.gl.px".
    oCShader* TextShader(const std::string& a_sName, const char* a_pPixel)
    {
        m_oFolder.Write(a_sName + ".gl.px", a_pPixel);
        m_oFolder.Write(a_sName + ".gl.vx", oReadDataShader("_default_vx.gl.vx"));
        return Shader(a_sName);
    }
    static void UseShader(oCPostFxRenderLayer* a_pLayer, oCShader* a_pShader)
    {
        a_pLayer->GetMaterial()->m_rShader.HoldResource(a_pShader);
    }
    // A texture's pixels as RGBA (rows as the module reads them).
    std::vector<std::uint8_t> Read(oCTexture* a_pTexture)
    {
        std::vector<std::uint8_t> vPixels(std::size_t(a_pTexture->GetWidth()) * std::size_t(a_pTexture->GetHeight()) * 4);
        EXPECT_TRUE(m_pModule->ReadTexturePixels(a_pTexture, vPixels.data(), std::uint32_t(vPixels.size())));
        return vPixels;
    }
    // The largest difference of a colour channel between two read-backs, and
    // how many channels differ by more than a step.
    static std::pair<int, int> Differences(const std::vector<std::uint8_t>& a_rvA, const std::vector<std::uint8_t>& a_rvB)
    {
        std::pair<int, int> oOut(a_rvA.size() == a_rvB.size() ? 0 : 256, 0);
        for (std::size_t i = 0; i < a_rvA.size() && i < a_rvB.size(); ++i)
        {
            if (i % 4 == 3)
                continue;
            const int iDiff = std::abs(int(a_rvA[i]) - int(a_rvB[i]));
            oOut.first = std::max(oOut.first, iDiff);
            oOut.second += iDiff > 1 ? 1 : 0;
        }
        return oOut;
    }
    void Box(const oCVec3& a_v3Min, const oCVec3& a_v3Max, const oCVec4& a_v4Color)
    {
        oCTResourcePtr<oCMaterial> pMaterial = oCreateDynamicMaterial();
        pMaterial->m_rShader.HoldResource(Shader("GBuffer"));
        pMaterial->m_eCullMode = oCULL_NONE;
        pMaterial->m_bFog = false;
        pMaterial->m_oParams.AddVec4Param(oCHashId("u_color"))->SetValue(a_v4Color);
        m_vpMaterials.push_back(pMaterial);
        AddBox(a_v3Min, a_v3Max, oCColor(1, 1, 1, 1), pMaterial.Get());
    }
    // The floor (top at y = -1) and a wall whose front is at z = -3: their
    // crease runs across the picture.
    void Crease()
    {
        Box(oCVec3(-8, -1.5f, -12), oCVec3(8, -1, 4), oCVec4(0.8f, 0.8f, 0.8f, 1));
        Box(oCVec3(-8, -1, -4), oCVec3(8, 6, -3), oCVec4(0.8f, 0.8f, 0.8f, 1));
    }
    // One frame; the texture's pixels as RGBA, bottom row first.
    std::vector<std::uint8_t> Frame(oCTexture* a_pTexture)
    {
        m_pGraph->RunOwned(oSTime());
        m_oPipeline.Render(m_oView);
        std::vector<std::uint8_t> vTopFirst(std::size_t(kiWidth * kiHeight * 4)), vPixels(vTopFirst.size());
        EXPECT_TRUE(m_pModule->ReadTexturePixels(a_pTexture, vTopFirst.data(), std::uint32_t(vTopFirst.size())));
        const std::size_t uRow = std::size_t(kiWidth) * 4;
        for (int y = 0; y < kiHeight; ++y)
            std::copy_n(&vTopFirst[std::size_t(kiHeight - 1 - y) * uRow], uRow, &vPixels[std::size_t(y) * uRow]);
        return vPixels;
    }
    // The red channel at a pixel.
    static int Red(const std::vector<std::uint8_t>& a_rvPixels, int a_iX, int a_iY)
    {
        return a_rvPixels[std::size_t(a_iY * kiWidth + a_iX) * 4];
    }

    oCRenderPipeline m_oPipeline;
    oCViewRenderLayer* m_pScene = nullptr;
    oCGfxView m_oView;
    oCCamera m_oCamera;
};
} // namespace oGlEffectBlocsTest

using oCGlEffectBlocsTest = oGlEffectBlocsTest::oCFixture;

TEST_F(oCGlEffectBlocsTest, AmbientOcclusionDarkensTheCreaseAndNothingWhenDisabled)
{
    Crease();
    oSSsaoBuildDesc oDesc(oGetLayerDepthTexture(m_pScene));
    oDesc.m_bUseSecondInput = true;
    oDesc.m_pSecondInput.Assign(oGetLayerColorTexture(m_pScene, 2));
    oDesc.m_bWithCopyLayer = true;
    oCSsaoRenderBloc oBloc;
    oBloc.m_pRenderSection = nullptr;
    oBloc.Build(m_oView, m_oPipeline, m_pScene, oDesc);
    oBloc.GetOutputLayer()->m_bInUse = true;
    ASSERT_TRUE(m_oPipeline.BuildRenderOrder());
    UseDataShaders();
    oBloc.CreateParams();
    oCSsaoRenderBlocSettings oRecord;
    oRecord.m_fRadius = 1.5f;
    oRecord.m_fPower = 2.0f;
    oRecord.m_uKernelSize = 32;
    oBloc.ApplySettings(oRecord);
    oBloc.SetCamera(m_oCamera);
    const std::vector<std::uint8_t> vAo = Frame(oBloc.GetOutputLayer()->GetOutputTexture());
    // The crease projects near row 27 (y = -1, z = -3 seen from y = 0.5, z = 5);
    // the open floor near the bottom and the wall's middle stay bright.
    int iDarkest = 255;
    for (int y = 18; y <= 36; ++y)
        iDarkest = std::min(iDarkest, Red(vAo, 64, y));
    const int iFloor = Red(vAo, 64, 6);
    const int iWall = Red(vAo, 64, 55);
    EXPECT_GT(iFloor, 200);
    EXPECT_GT(iWall, 200);
    EXPECT_LT(iDarkest, iFloor - 40);

    // Disabled: white everywhere, as if there were no occlusion.
    oRecord.SetActive(false);
    oBloc.ApplySettings(oRecord);
    const std::vector<std::uint8_t> vOff = Frame(oBloc.GetOutputLayer()->GetOutputTexture());
    for (int y = 0; y < oGlEffectBlocsTest::kiHeight; y += 7)
        EXPECT_GE(Red(vOff, 64, y), 254) << y;
    oBloc.ReleaseParams();
}

TEST_F(oCGlEffectBlocsTest, BloomSpreadsABrightSquarePastItsEdge)
{
    // A bright square straight ahead on black.
    Box(oCVec3(-0.4f, 0.1f, 0), oCVec3(0.4f, 0.9f, 0.1f), oCVec4(4, 4, 4, 1));
    oCBloomRenderBloc oBloc;
    oBloc.m_pRenderSection = nullptr;
    oBloc.m_uReferenceWidth = 2 * oGlEffectBlocsTest::kiWidth;
    oBloc.m_uReferenceHeight = 2 * oGlEffectBlocsTest::kiHeight;
    oCPostFxRenderLayer* pOutput =
        oBloc.Build(m_oPipeline, m_pScene, oGetGlobalShaderRef(oEGlobalShader::BloomDirectCopy), m_oView);
    ASSERT_NE(pOutput, nullptr);
    EXPECT_EQ(oBloc.m_uLevelCount, 3u);
    pOutput->m_bInUse = true;
    ASSERT_TRUE(m_oPipeline.BuildRenderOrder());
    UseDataShaders();
    oBloc.CreateParams();
    oCBloomRenderBlocSettings oRecord;
    oRecord.m_uKernelSize = 9;
    oBloc.ApplySettings(oRecord);
    oBloc.SetCamera(m_oCamera);
    const std::vector<std::uint8_t> vScene = Frame(oGetLayerColorTexture(m_pScene));
    const std::vector<std::uint8_t> vGlow = Frame(pOutput->GetOutputTexture());
    // The square covers the centre; a few pixels right of its edge the scene
    // is black but the glow is not; far away both are black.
    int iEdge = 64;
    while (iEdge < oGlEffectBlocsTest::kiWidth - 1 && Red(vScene, iEdge, 36) > 100)
        ++iEdge;
    ASSERT_LT(iEdge, 120);
    EXPECT_LT(Red(vScene, iEdge + 4, 36), 5);
    EXPECT_GT(Red(vGlow, iEdge + 4, 36), 20);
    EXPECT_GT(Red(vGlow, 64, 36), Red(vGlow, iEdge + 4, 36));
    EXPECT_LT(Red(vGlow, 2, 2), 5);

    // Disabled: a black glow.
    oRecord.SetActive(false);
    oBloc.ApplySettings(oRecord);
    const std::vector<std::uint8_t> vOff = Frame(pOutput->GetOutputTexture());
    EXPECT_LT(Red(vOff, 64, 36), 2);
    oBloc.ReleaseParams();
}

TEST_F(oCGlEffectBlocsTest, APlainCopyIsCopiedByTheModuleAsTheShaderWouldDrawIt)
{
    Crease();
    Box(oCVec3(-0.4f, 0.1f, 0), oCVec3(0.4f, 0.9f, 0.1f), oCVec4(0.9f, 0.2f, 0.1f, 1));
    // Two copies of the scene's colour: one the module copies, one drawn;
    // and a half-sized one, which the module cannot copy pixel for pixel.
    oCPostFxRenderLayer* apLayers[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        apLayers[i] = new oCPostFxRenderLayer(i == 0 ? "copied" : i == 1 ? "drawn" : "half");
        m_oPipeline.AddLayer(apLayers[i]);
        apLayers[i]->CreateScaledOutput(m_oView, i == 2 ? 0.5f : 1.0f, oGetGlobalShaderRef(oEGlobalShader::BloomDirectCopy));
        apLayers[i]->AddDependency(m_pScene);
        apLayers[i]->m_iCopyInput = i == 1 ? -1 : 0;
        apLayers[i]->m_bInUse = true;
    }
    ASSERT_TRUE(m_oPipeline.BuildRenderOrder());
    UseDataShaders();
    // The copied layer's shader would paint green: what it shows tells which
    // way it was made.
    UseShader(apLayers[0], TextShader("Green", "out vec4 fragColor;\nvoid main() { fragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n"));
    const std::vector<std::uint8_t> vScene = Frame(oGetLayerColorTexture(m_pScene));
    const std::vector<std::uint8_t> vCopied = Frame(apLayers[0]->GetOutputTexture());
    const std::vector<std::uint8_t> vDrawn = Frame(apLayers[1]->GetOutputTexture());
    EXPECT_GT(Red(vScene, 64, 36), 150) << "the red box is in the middle";
    EXPECT_EQ(Differences(vCopied, vScene), std::make_pair(0, 0));
    EXPECT_EQ(Differences(vCopied, vDrawn), std::make_pair(0, 0));
    // The half-sized layer is drawn by its shader: the box is there too.
    const std::vector<std::uint8_t> vHalf = Read(apLayers[2]->GetOutputTexture());
    const std::size_t uHalfWidth = std::size_t(apLayers[2]->GetOutputTexture()->GetWidth());
    EXPECT_GT(vHalf[(std::size_t(oGlEffectBlocsTest::kiHeight / 4) * uHalfWidth + std::size_t(oGlEffectBlocsTest::kiWidth / 4)) * 4], 150);
    EXPECT_FALSE(m_pModule->CopyIntoLayer(oGetLayerColorTexture(m_pScene),
                                          oCInt2(oGlEffectBlocsTest::kiWidth / 2, oGlEffectBlocsTest::kiHeight / 2)));
    EXPECT_FALSE(m_pModule->CopyIntoLayer(nullptr, oCInt2(oGlEffectBlocsTest::kiWidth, oGlEffectBlocsTest::kiHeight)));
}

TEST_F(oCGlEffectBlocsTest, DepthOfFieldSoftensAFarEdgeAndKeepsANearOne)
{
    // A near and a far white block on a dark wall: the far one's edge blurs.
    Box(oCVec3(-8, -6, -40), oCVec3(8, 8, -39), oCVec4(0.05f, 0.05f, 0.05f, 1));
    Box(oCVec3(-20, -1, -38), oCVec3(0, 12, -37), oCVec4(1, 1, 1, 1));
    Box(oCVec3(-0.8f, -0.5f, 1.0f), oCVec3(0.0f, 0.2f, 1.2f), oCVec4(1, 1, 1, 1));
    oCDof2RenderBloc oBloc;
    oBloc.Build(m_oView, m_oPipeline, m_pScene, oGetLayerDepthTexture(m_pScene));
    oBloc.GetOutputLayer()->m_bInUse = true;
    ASSERT_TRUE(m_oPipeline.BuildRenderOrder());
    UseDataShaders();
    oBloc.CreateParams();
    oCDof2RenderBlocSettings oRecord;
    oRecord.m_fFarSharp = 10.0f;
    oRecord.m_fFarBlurry = 20.0f;
    oRecord.m_fMaxBlurSize = 6.0f;
    oRecord.m_fWorkingScale = 1.0f;
    oBloc.ApplySettings(oRecord);
    oBloc.SetCamera(m_oCamera);
    const std::vector<std::uint8_t> vScene = Frame(oGetLayerColorTexture(m_pScene));
    const std::vector<std::uint8_t> vSoft = Frame(oBloc.GetOutputLayer()->GetOutputTexture());
    // Count the pixels of a row that are neither dark nor bright: across the
    // far block's edge the composite has more of them than the scene.
    const auto Between = [](const std::vector<std::uint8_t>& a_rv, int a_iY)
    {
        int iCount = 0;
        for (int x = 0; x < oGlEffectBlocsTest::kiWidth; ++x)
        {
            const int r = Red(a_rv, x, a_iY);
            iCount += r > 40 && r < 180 ? 1 : 0;
        }
        return iCount;
    };
    EXPECT_GE(Between(vSoft, 43), Between(vScene, 43) + 6);
    // The near block stays sharp: its pixels match the scene.
    int iNearDiff = 0, iNear = 0;
    for (int x = 0; x < oGlEffectBlocsTest::kiWidth; ++x)
        if (Red(vScene, x, 25) > 150)
        {
            ++iNear;
            iNearDiff = std::max(iNearDiff, std::abs(Red(vSoft, x, 25) - Red(vScene, x, 25)));
        }
    EXPECT_GT(iNear, 5);
    EXPECT_LE(iNearDiff, 12);

    // Disabled: the composite matches the scene.
    oRecord.SetActive(false);
    oBloc.ApplySettings(oRecord);
    const std::vector<std::uint8_t> vOff = Frame(oBloc.GetOutputLayer()->GetOutputTexture());
    int iDiff = 0;
    for (int y = 0; y < oGlEffectBlocsTest::kiHeight; y += 3)
        for (int x = 0; x < oGlEffectBlocsTest::kiWidth; x += 3)
            iDiff = std::max(iDiff, std::abs(Red(vOff, x, y) - Red(vScene, x, y)));
    EXPECT_LE(iDiff, 6);
    oBloc.ReleaseParams();
}

TEST_F(oCGlEffectBlocsTest, AmbientOcclusionShortcutsReadBackAsThePlainShaders)
{
    Crease();
    // The bloc's own occlusion shader and the stock pipeline's (world
    // normals turned by "mView"), each against its plain form.
    const struct
    {
        const char* pFast;
        std::string sPlain;
    } aCases[] = {{"SsaoFx.gl.px", oGlEffectBlocsTest::kpPlainSsao},
                  {"DDPRP/PostProcess/DDPRP_SsaoFx_RawN.gl.px", oGlEffectBlocsTest::PlainSsaoRawN()}};
    oCSsaoRenderBloc aoBlocs[2];
    for (oCSsaoRenderBloc& rBloc : aoBlocs)
    {
        oSSsaoBuildDesc oDesc(oGetLayerDepthTexture(m_pScene));
        oDesc.m_bUseSecondInput = true;
        oDesc.m_pSecondInput.Assign(oGetLayerColorTexture(m_pScene, 2));
        rBloc.m_pRenderSection = nullptr;
        rBloc.Build(m_oView, m_oPipeline, m_pScene, oDesc);
        rBloc.GetOutputLayer()->m_bInUse = true;
    }
    ASSERT_TRUE(m_oPipeline.BuildRenderOrder());
    UseDataShaders();
    oCSsaoRenderBlocSettings oRecord;
    oRecord.m_fRadius = 1.5f;
    oRecord.m_fPower = 2.0f;
    oRecord.m_uKernelSize = 24;
    for (oCSsaoRenderBloc& rBloc : aoBlocs)
    {
        rBloc.CreateParams();
        rBloc.ApplySettings(oRecord);
        rBloc.SetCamera(m_oCamera);
    }
    for (std::size_t c = 0; c < std::size(aCases); ++c)
    {
        SCOPED_TRACE(aCases[c].pFast);
        const std::string sCase = std::to_string(c);
        UseShader(aoBlocs[0].m_pOcclusionLayer,
                  TextShader("FastSsao" + sCase, oReadDataShader(aCases[c].pFast).c_str()));
        UseShader(aoBlocs[1].m_pOcclusionLayer, TextShader("PlainSsao" + sCase, aCases[c].sPlain.c_str()));
        UseShader(aoBlocs[1].m_pBlurLayer, TextShader("PlainSsaoBlurFx", oGlEffectBlocsTest::kpPlainSsaoBlur));
        Frame(oGetLayerColorTexture(m_pScene));
        const std::vector<std::uint8_t> vFast = Read(aoBlocs[0].m_pOcclusionLayer->GetOutputTexture());
        const std::vector<std::uint8_t> vFastBlur = Read(aoBlocs[0].m_pBlurLayer->GetOutputTexture());
        const std::vector<std::uint8_t> vPlain = Read(aoBlocs[1].m_pOcclusionLayer->GetOutputTexture());
        const std::vector<std::uint8_t> vPlainBlur = Read(aoBlocs[1].m_pBlurLayer->GetOutputTexture());
        // The occlusion has shades to lose (the crease), and keeps them.
        int iDarkest = 255;
        for (std::size_t i = 0; i < vPlainBlur.size(); i += 4)
            iDarkest = std::min(iDarkest, int(vPlainBlur[i]));
        EXPECT_LT(iDarkest, 200);
        // Rounding alone: the worked-out-once projection may move a sample
        // across a depth by a hair (one sample of 24 is 10 steps), nowhere
        // more, and on few pixels.
        const auto oOcclusion = Differences(vFast, vPlain);
        EXPECT_LE(oOcclusion.first, 11);
        EXPECT_LE(oOcclusion.second, int(vFast.size() / 100));
        const auto oBlur = Differences(vFastBlur, vPlainBlur);
        EXPECT_LE(oBlur.first, 3);
        EXPECT_LE(oBlur.second, int(vFast.size() / 100));
    }
    for (oCSsaoRenderBloc& rBloc : aoBlocs)
        rBloc.ReleaseParams();
}

TEST_F(oCGlEffectBlocsTest, BloomShortcutsReadBackAsThePlainShaders)
{
    // A bright square and a dimmer bar: the blur has edges and a falloff.
    Box(oCVec3(-0.4f, 0.1f, 0), oCVec3(0.4f, 0.9f, 0.1f), oCVec4(0.9f, 0.9f, 0.9f, 1));
    Box(oCVec3(1.0f, -1.0f, 0), oCVec3(1.3f, 1.5f, 0.1f), oCVec4(0.5f, 0.3f, 0.9f, 1));
    // The bloom's layers of a level, twice on the scene in one frame: the
    // data folder's shaders and the plain forms. The blurs take a kernel of
    // 27 taps (14 merged, the last ones far lighter than 1/128 of the
    // first), along each axis.
    float afWeights[oCBloomRenderBloc::MaxMergedTaps], afOffsets[oCBloomRenderBloc::MaxMergedTaps];
    const std::uint32_t uTaps = oCBloomRenderBloc::ComputeMergedTaps(27, afWeights, afOffsets);
    ASSERT_EQ(uTaps, 14u);
    oCShader* apShaders[2][2] = {
        {Shader("Directional_Gaussian_Blur"), TextShader("PlainBlur", oGlEffectBlocsTest::kpPlainBlur)},
        {Shader("16bBloomDownSample"), TextShader("PlainDownSample", oGlEffectBlocsTest::kpPlainDownSample)}};
    oCPostFxRenderLayer* apLayers[2][3] = {};
    for (std::uint32_t k = 0; k < 2; ++k)
    {
        for (std::uint32_t b = 0; b < 2; ++b)
        {
            oCPostFxRenderLayer* pBlur = nullptr;
            if (b == 0)
                pBlur = oAddPostFxLayer<oCHorizontalBlurPostFx>(m_oPipeline, "blur", oETextureFormat::RGBA16F);
            else
                pBlur = oAddPostFxLayer<oCVerticalBlurPostFx>(m_oPipeline, "blur", oETextureFormat::RGBA16F);
            pBlur->CreateOutput(oGetGlobalShaderRef(oEGlobalShader::BloomHBlur), oGlEffectBlocsTest::kiWidth,
                                oGlEffectBlocsTest::kiHeight);
            pBlur->AddDependency(m_pScene);
            UseShader(pBlur, apShaders[0][k]);
            oCShaderParamSet& rSet = pBlur->GetPixelParams();
            rSet.AddVec2Param(oCHashId("v2Direction"))->SetValue(b == 0 ? oCVec2(1, 0) : oCVec2(0, 1));
            rSet.AddIntParam(oCHashId("uBlurKernelCount"))->SetValue(std::int32_t(uTaps));
            oCFloatArrayShaderParam* pWeights = rSet.AddFloatArrayParam(oCHashId("avBlurWeights"), uTaps);
            oCFloatArrayShaderParam* pOffsets = rSet.AddFloatArrayParam(oCHashId("avBlurOffsets"), uTaps);
            for (std::uint32_t m = 0; m < uTaps; ++m)
            {
                pWeights->SetAt(m, afWeights[m]);
                pOffsets->SetAt(m, afOffsets[m]);
            }
            pBlur->m_bInUse = true;
            apLayers[k][b] = pBlur;
        }
        auto* pHalf = oAddPostFxLayer<oCHalfSize>(m_oPipeline, "half", oETextureFormat::RGBA16F);
        pHalf->CreateOutput(oGetGlobalShaderRef(oEGlobalShader::BloomDownSample), oGlEffectBlocsTest::kiWidth / 2,
                            oGlEffectBlocsTest::kiHeight / 2);
        pHalf->AddDependency(m_pScene);
        UseShader(pHalf, apShaders[1][k]);
        pHalf->m_bInUse = true;
        apLayers[k][2] = pHalf;
    }
    ASSERT_TRUE(m_oPipeline.BuildRenderOrder());
    // With this many programs drawn in one frame, now and then the driver
    // leaves memory it allocated for one of them unreachable at exit (an
    // allocation inside llvmpipe, in about one run of ten; not traced
    // further): the frame's allocations are kept out of the leak check.
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    Frame(oGetLayerColorTexture(m_pScene));
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const std::vector<std::uint8_t> vFast = Read(apLayers[0][i]->GetOutputTexture());
        const std::vector<std::uint8_t> vPlain = Read(apLayers[1][i]->GetOutputTexture());
        // The result has shades (not all black) and both agree.
        int iBrightest = 0, iShades = 0;
        for (std::size_t p = 0; p < vPlain.size(); p += 4)
        {
            iBrightest = std::max(iBrightest, int(vPlain[p]));
            iShades += vPlain[p] > 10 && vPlain[p] < 200 ? 1 : 0;
        }
        EXPECT_GT(iBrightest, 60);
        EXPECT_GT(iShades, 20);
        EXPECT_LE(Differences(vFast, vPlain).first, 1);
    }
}

TEST_F(oCGlEffectBlocsTest, EveryBlocShaderOfTheDataFolderCompiles)
{
    const oCPostFxRenderLayer oLayer("key");
    const oSShaderVariantKey oKey(oLayer.BuildVariantKey());
    for (const char* pName :
         {"DirectCopy", "SsaoFx", "SsaoBlurFx", "16bBloomDownSample", "Directional_Gaussian_Blur", "IbCombinePass16",
          "IbFinalCombine16", "IbFinalCombine16Alpha", "IbDownSample16", "IbHorizontalBlurFx", "IbVerticalBlurFx",
          "DoFInfo", "DoFMask", "DoFOnePass", "DoFCompo", "DepthToCoC", "DoFBlurPassHorizontal",
          "DoFBlurPassVertical", "DoFComposite", "DistortPass", "SsgiFx"})
    {
        SCOPED_TRACE(pName);
        bool bDeferred = false;
        oCShaderVariant* pVariant = Shader(pName)->GetVariant(oKey, &bDeferred);
        ASSERT_NE(pVariant, nullptr);
        EXPECT_FALSE(bDeferred);
        EXPECT_TRUE(pVariant->IsValid());
        EXPECT_NE(pVariant->m_pDeviceProgram, nullptr);
    }
}
