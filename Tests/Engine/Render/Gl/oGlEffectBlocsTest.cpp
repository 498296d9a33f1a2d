// Effect blocs drawn on the offscreen context: a view layer draws a small
// scene into a G-buffer (lit colour, normals, depth) of 128 x 72, the blocs'
// layers run on it with the shaders of the data folder, and their outputs
// are read back.
#include "oGlWindowTestSupport.h"

#include "Common/Files/oFilesTestFolder.h"
#include "Common/Files/oResourceRoot.h"
#include "Common/Files/oSArchiveEntry.h"
#include "Common/Kernel/Threads/oThread.h"
#include "Common/Kernel/Time/oSTime.h"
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

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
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

std::string ReadData(const std::string& a_sName)
{
    std::ifstream oFile(std::string(KORVEL_DATA_DIR) + "@shaders/" + a_sName);
    std::stringstream oText;
    oText << oFile.rdbuf();
    return oText.str();
}

class oCFixture : public oCGlWindowTest
{
protected:
    void SetUp() override
    {
        oCGlWindowTest::SetUp();
        oSetMainThreadId(oGetCurrentThreadId());
        m_oWindow.Create(nullptr, kiWidth, kiHeight, false, nullptr, true, false);
        ASSERT_TRUE(m_oWindow.HasNativeWindow());
        m_oWindow.MakeCurrent();
        oSetCookedVariantsEnabled(false);
        m_pModule = std::make_unique<oCGlslRenderModule>();
        m_pModule->Start();
        m_pModule->GetProgramCache().SetOn(false);
        m_oFolder.Write("GBuffer.gl.px", kpGBufferFragment);
        m_oFolder.Write("GBuffer.gl.vx", kpGBufferVertex);
        m_pModule->OnRenderingStarted();
        oGetRenderBuiltins().m_bShadersArchiveMissing = false;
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
        m_oPipeline.ClearLayers();
        m_pGraph.reset();
        m_vpGeometries.clear();
        m_vpMaterials.clear();
        for (oCTResourcePtr<oCShader>& rpShader : m_vpShaders)
            rpShader->ReleaseVariants();
        m_vpShaders.clear();
        oCShaderVariant::GetLibrary().ReleaseAll();
        m_pModule->OnRenderingStopping();
        oglBindFramebuffer(GL_FRAMEBUFFER, 0);
        m_pModule.reset();
        oCGlWindowTest::TearDown();
    }
    // A shader of the folder; "<name>.gl.px" comes from the data folder
    // (with the shared vertex stage) unless the test wrote it.
    oCShader* Shader(const std::string& a_sName)
    {
        if (!m_oFolder.Exists(a_sName + ".gl.px"))
        {
            m_oFolder.Write(a_sName + ".gl.px", ReadData(a_sName + ".gl.px"));
            m_oFolder.Write(a_sName + ".gl.vx", ReadData("_default_vx.gl.vx"));
        }
        auto pEntry = std::make_unique<oSArchiveEntry>();
        pEntry->m_sName = oCString(oSStringRef(a_sName + ".px.ot"));
        pEntry->m_sSourcePath = oCString(oSStringRef(m_oFolder.Native(a_sName + ".px.ot")));
        oCTResourcePtr<oIResource> pHolder;
        oCShader::GetLibrary().CreateDynamic(pHolder);
        oCTResourcePtr<oCShader> pShader;
        pShader.Assign(static_cast<oCShader*>(pHolder.Get()));
        pShader->m_pEntry = pEntry.get();
        m_vpEntries.push_back(std::move(pEntry));
        m_vpShaders.push_back(pShader);
        return pShader.Get();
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
    void Box(const oCVec3& a_v3Min, const oCVec3& a_v3Max, const oCVec4& a_v4Color)
    {
        oCTResourcePtr<oCMaterial> pMaterial = oCreateDynamicMaterial();
        pMaterial->m_rShader.HoldResource(Shader("GBuffer"));
        pMaterial->m_eCullMode = oCULL_NONE;
        pMaterial->m_bFog = false;
        pMaterial->m_oParams.AddVec4Param(oCHashId("u_color"))->SetValue(a_v4Color);
        m_vpMaterials.push_back(pMaterial);
        oCTResourcePtr<oCMeshBuffer> pBuffer = oNewDynamicResource(oCMeshBuffer::GetLibrary(), 1);
        oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
        oCTResourcePtr<oCGeometry> pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
        ASSERT_TRUE(pBuffer && pMesh && pGeometry);
        pBuffer->Lock();
        pBuffer->MarkDirty();
        pBuffer->GetMesh()->AddFacetedBox(a_v3Min, a_v3Max, oCColor(1, 1, 1, 1), nullptr);
        pBuffer->Unlock();
        pMesh->m_pMeshBuffer.Assign(pBuffer.Get());
        pMesh->m_pMaterial.Assign(pMaterial.Get());
        pGeometry->AddMesh(pMesh.Get());
        pGeometry->m_b3Bounds = pBuffer->m_b3Bounds;
        auto* pNode = new oCBasic3dGraphNode();
        m_pGraph->AddNode(pNode);
        auto* pObject = new oCGraphic3dObject();
        pNode->AttachObject(pObject);
        pObject->SetGeometry(pGeometry.Get());
        m_vpGeometries.push_back(pGeometry);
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

    oCGlRenderWindow m_oWindow;
    oCFilesTestFolder m_oFolder;
    std::unique_ptr<oCGlslRenderModule> m_pModule;
    std::vector<std::unique_ptr<oSArchiveEntry>> m_vpEntries;
    oCRenderPipeline m_oPipeline;
    oCViewRenderLayer* m_pScene = nullptr;
    oCGfxView m_oView;
    oCCamera m_oCamera;
    std::unique_ptr<oCSceneGraph> m_pGraph = std::make_unique<oCSceneGraph>();
    std::vector<oCTResourcePtr<oCShader>> m_vpShaders;
    std::vector<oCTResourcePtr<oCMaterial>> m_vpMaterials;
    std::vector<oCTResourcePtr<oCGeometry>> m_vpGeometries;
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
