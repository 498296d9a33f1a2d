#pragma once

// What the draw tests on the offscreen context share: the sample root's
// shader sources, shaders made from a test folder's sources, reading a
// target's texture back bottom row first, and a window with the GLSL module
// started on it, with a scene graph to fill with boxes.
#include "oGlWindowTestSupport.h"

#include "Common/Files/oFilesTestFolder.h"
#include "Common/Files/oSArchiveEntry.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Application/oCEngineSettings.h"
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oGlEntryPoints.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The source of "Data/@shaders/<name>".
inline std::string oReadDataShader(const std::string& a_sName)
{
    std::ifstream oFile(std::string(KORVEL_DATA_DIR) + "@shaders/" + a_sName);
    std::stringstream oText;
    oText << oFile.rdbuf();
    return oText.str();
}

// Dynamic shaders of the library whose entries name sources of the test
// folder ("<name>.gl.px" and "<name>.gl.vx"): no "shaders" archive is needed
// to compile them. Release gives their variants' programs back to the module
// (call it while the module exists).
class oCFolderShaders
{
public:
    explicit oCFolderShaders(oCFilesTestFolder& a_rFolder) : m_rFolder(a_rFolder) {}

    oCShader* Get(const std::string& a_sName)
    {
        auto pEntry = std::make_unique<oSArchiveEntry>();
        pEntry->m_sName = oCString(oSStringRef(a_sName + ".px.ot"));
        pEntry->m_sSourcePath = oCString(oSStringRef(m_rFolder.Native(a_sName + ".px.ot")));
        oCTResourcePtr<oIResource> pHolder;
        oCShader::GetLibrary().CreateDynamic(pHolder);
        oCTResourcePtr<oCShader> pShader;
        pShader.Assign(static_cast<oCShader*>(pHolder.Get()));
        pShader->m_pEntry = pEntry.get();
        m_vpEntries.push_back(std::move(pEntry));
        m_vpShaders.push_back(pShader);
        return pShader.Get();
    }
    void Release()
    {
        for (oCTResourcePtr<oCShader>& rpShader : m_vpShaders)
            rpShader->ReleaseVariants();
        m_vpShaders.clear();
        oCShaderVariant::GetLibrary().ReleaseAll();
    }

private:
    oCFilesTestFolder& m_rFolder;
    std::vector<std::unique_ptr<oSArchiveEntry>> m_vpEntries;
    std::vector<oCTResourcePtr<oCShader>> m_vpShaders;
};

// The texture's a_iWidth x a_iHeight RGBA pixels, bottom row first.
inline std::vector<uint8_t> oReadPixelsBottomFirst(oCGlslRenderModule& a_rModule, oCTexture* a_pTexture, int a_iWidth,
                                                   int a_iHeight)
{
    const size_t uRow = size_t(a_iWidth) * 4;
    std::vector<uint8_t> vTopFirst(uRow * size_t(a_iHeight)), vPixels(vTopFirst.size());
    EXPECT_TRUE(a_rModule.ReadTexturePixels(a_pTexture, vTopFirst.data(), uint32_t(vTopFirst.size())));
    for (int y = 0; y < a_iHeight; ++y)
        std::copy_n(&vTopFirst[size_t(a_iHeight - 1 - y) * uRow], uRow, &vPixels[size_t(y) * uRow]);
    return vPixels;
}

// Drawing tests on a window of the offscreen driver: the window of the size
// made current and the GLSL module started on it, cooked variants and the
// module's program cache off. Shader sources lie in a temporary folder and
// are found through each shader's entry: no "shaders" archive is needed to
// compile them. A test's TearDown lets its resources go (the graph, the
// geometries, the materials, the folder's shaders), then calls this one's,
// which ends the module's run.
class oCGlslWindowTest : public oCGlWindowTest
{
protected:
    explicit oCGlslWindowTest(int a_iWidth = 64, int a_iHeight = 64) : m_iWidth(a_iWidth), m_iHeight(a_iHeight) {}

    void SetUp() override
    {
        oCGlWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // Shader variants are compiled on the main thread: this one.
        oSetMainThreadId(oGetCurrentThreadId());
        m_oWindow.Create(nullptr, m_iWidth, m_iHeight, false, nullptr, true, false);
        ASSERT_TRUE(m_oWindow.HasNativeWindow());
        m_oWindow.MakeCurrent();
        oSetCookedVariantsEnabled(false);
        StartModule();
    }
    void TearDown() override
    {
        StopModule();
        oCGlWindowTest::TearDown();
    }
    // A new module started and its rendering begun.
    void StartModule()
    {
        m_pModule = std::make_unique<oCGlslRenderModule>();
        m_pModule->Start();
        m_pModule->GetProgramCache().SetOn(false);
        m_pModule->OnRenderingStarted();
        oGetRenderBuiltins().m_bShadersArchiveMissing = false;
    }
    // The module's rendering ended and the module gone (nothing when there
    // is none).
    void StopModule()
    {
        if (m_pModule == nullptr)
            return;
        m_pModule->OnRenderingStopping();
        oglBindFramebuffer(GL_FRAMEBUFFER, 0);
        m_pModule.reset();
    }

    // A faceted box between the corners, of the colour and drawn with the
    // material, on a new node of the graph at the position; the geometry is
    // kept in m_vpGeometries.
    void AddBox(const oCVec3& a_v3Min, const oCVec3& a_v3Max, const oCColor& a_cColor, oCMaterial* a_pMaterial,
                const oCVec3& a_v3At = oCVec3(0.0f, 0.0f, 0.0f))
    {
        oCTResourcePtr<oCMeshBuffer> pBuffer = oNewDynamicResource(oCMeshBuffer::GetLibrary(), 1);
        oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
        oCTResourcePtr<oCGeometry> pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
        ASSERT_TRUE(pBuffer && pMesh && pGeometry);
        pBuffer->Lock();
        pBuffer->MarkDirty();
        pBuffer->GetMesh()->AddFacetedBox(a_v3Min, a_v3Max, a_cColor, nullptr);
        pBuffer->Unlock();
        pMesh->m_pMeshBuffer.Assign(pBuffer.Get());
        pMesh->m_pMaterial.Assign(a_pMaterial);
        pGeometry->AddMesh(pMesh.Get());
        pGeometry->m_b3Bounds = pBuffer->m_b3Bounds;
        auto* pNode = new oCBasic3dGraphNode();
        pNode->SetTranslation(a_v3At);
        ASSERT_TRUE(m_pGraph->AddNode(pNode));
        auto* pObject = new oCGraphic3dObject();
        ASSERT_NE(pNode->AttachObject(pObject), nullptr);
        pObject->SetGeometry(pGeometry.Get());
        m_vpGeometries.push_back(pGeometry);
    }

    const int m_iWidth;
    const int m_iHeight;
    oCGlRenderWindow m_oWindow;
    oCFilesTestFolder m_oFolder;
    std::unique_ptr<oCGlslRenderModule> m_pModule;
    oCFolderShaders m_oShaders{m_oFolder};
    std::unique_ptr<oCSceneGraph> m_pGraph = std::make_unique<oCSceneGraph>();
    std::vector<oCTResourcePtr<oCMaterial>> m_vpMaterials;
    std::vector<oCTResourcePtr<oCGeometry>> m_vpGeometries;
};
