#include "oCSampleLevelView.h"

#include "Common/Kernel/Math/oCQuaternion.h"
#include "Common/Kernel/Time/oSTime.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Gl/oGlEngine.h"
#include "Engine/Render/Pipeline/oCDefaultDeferredPBRRenderPipeline.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Scene/oC3dLights.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Game/World/oCQ1GraphicSynchronisation.h"

#include <cstdint>

namespace
{
// The ground's tiles: a checker of two earth tones, each tile tinted a
// little by a hash of its place so that no two neighbours share a colour.
oCColor SampleTileColour(int a_iX, int a_iZ)
{
    std::uint32_t uHash = std::uint32_t(a_iX * 73856093) ^ std::uint32_t(a_iZ * 19349663);
    uHash = (uHash ^ (uHash >> 13)) * 0x5BD1E995u;
    const float fTint = float((uHash >> 8) & 0xFF) / 255.0f * 0.12f - 0.06f;
    const bool bDark = ((a_iX + a_iZ) & 1) != 0;
    const oCColor cLight(0.52f, 0.47f, 0.33f, 1.0f), cDark(0.36f, 0.42f, 0.24f, 1.0f);
    const oCColor& rBase = bDark ? cDark : cLight;
    return oCColor(rBase.m_fR + fTint, rBase.m_fG + fTint, rBase.m_fB + 0.5f * fTint, 1.0f);
}
} // namespace

// A run that ends without stopping rendering leaves the pipeline to the
// libraries' release at exit: it is not touched here.
oCSampleLevelView::~oCSampleLevelView()
{
    m_pPipeline = nullptr;
    Release();
}

void oCSampleLevelView::OnRenderingStarted()
{
    oGlEngine* pEngine = dynamic_cast<oGlEngine*>(oGetEngine());
    oCGfxView* pView = pEngine != nullptr ? pEngine->GetMainView() : nullptr;
    oCQ1GraphicSynchronisation* pSync = oCQ1GraphicSynchronisation::GetCurrent();
    if (pView == nullptr || pSync == nullptr || !Build(*pSync))
        return;
    // The game's least pipeline goes with the stock one.
    if (oCDefaultDeferredPBRRenderPipeline* pPipeline = MakePipeline(*pView))
    {
        pView->SetPipeline(pPipeline);
        m_pView = pView;
    }
    Attach(pView->GetPipeline());
}

void oCSampleLevelView::OnRenderingStopping()
{
    oCRenderPipeline* pGiven = m_pView != nullptr ? m_pPipeline : nullptr;
    Release();
    if (pGiven != nullptr && m_pView->GetPipeline() == pGiven)
        m_pView->SetPipeline(nullptr);
    m_pView = nullptr;
}

oCDefaultDeferredPBRRenderPipeline* oCSampleLevelView::MakePipeline(const oCGfxView& a_rView)
{
    auto* pPipeline = new oCDefaultDeferredPBRRenderPipeline();
    pPipeline->BuildLayers(a_rView);
    if (!pPipeline->BuildRenderOrder())
    {
        pPipeline->ClearLayers();
        delete pPipeline;
        return nullptr;
    }
    pPipeline->Init();
    return pPipeline;
}

bool oCSampleLevelView::Build(oCQ1GraphicSynchronisation& a_rSync)
{
    Release();
    m_pMaterial = oCreateDynamicMaterial();
    oCTResourcePtr<oCMeshBuffer> pBuffer = oNewDynamicResource(oCMeshBuffer::GetLibrary(), 1);
    oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
    m_pGround = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
    if (!m_pMaterial || !pBuffer || !pMesh || !m_pGround)
    {
        Release();
        return false;
    }
    m_pMaterial->Lock();
    m_pMaterial->SetShaderName(oCString("DeferredGBuffer"));
    m_pMaterial->SetCullMode(oCULL_NONE);
    m_pMaterial->m_oParams.AddVec4Param(oCHashId("u_color"))->SetValue(oCVec4(1.0f, 1.0f, 1.0f, 1.0f));
    m_pMaterial->Unlock();
    pBuffer->Lock();
    pBuffer->MarkDirty();
    oSTriangleMesh* pTarget = pBuffer->GetMesh();
    if (pTarget == nullptr)
    {
        pBuffer->Unlock();
        Release();
        return false;
    }
    pTarget->m_vVertices.Clear();
    pTarget->m_vTriangles.Clear();
    // Tiles of 1 m, a little below the collision ground so that what stands
    // on it is not cut.
    for (int iZ = GroundNear; iZ < GroundFar; ++iZ)
        for (int iX = -GroundHalfWidth; iX < GroundHalfWidth; ++iX)
            pTarget->AddFacetedBox(oCVec3(float(iX), -0.2f, float(iZ)), oCVec3(float(iX + 1), -0.01f, float(iZ + 1)),
                                   SampleTileColour(iX, iZ), nullptr);
    pBuffer->Unlock();
    pMesh->m_pMeshBuffer.Assign(pBuffer.Get());
    pMesh->m_pMaterial.Assign(m_pMaterial.Get());
    m_pGround->AddMesh(pMesh.Get());
    m_pGround->m_b3Bounds = pBuffer->m_b3Bounds;

    auto* pGroundNode = new oCBasic3dGraphNode();
    m_oNode.AddChild(pGroundNode);
    auto* pObject = new oCGraphic3dObject();
    pGroundNode->AttachObject(pObject);
    pObject->SetGeometry(m_pGround.Get());

    auto* pAmbient = new oC3dAmbientLight();
    // The deferred ambient light adds its diffuse intensity.
    pAmbient->m_fDiffuseIntensity = 0.35f;
    pAmbient->m_fAmbientIntensity = 0.35f;
    m_oNode.AddChild(pAmbient);
    // The sun shines down its z axis from high on the camera's left.
    auto* pSun = new oC3dDirectionalLight();
    pSun->m_cColor = oCColor(1.0f, 0.96f, 0.88f, 1.0f);
    pSun->m_fDiffuseIntensity = 0.8f;
    pSun->m_fAmbientIntensity = 0.0f;
    oCQuaternion qSun;
    qSun.SetFromDirectionAndUp(oCVec3(0.5f, -1.0f, 0.4f), oCVec3(0.0f, 1.0f, 0.0f));
    pSun->SetRotation(qSun);
    m_oNode.AddChild(pSun);
    a_rSync.GetAnchorNode().AddChild(&m_oNode);
    if (oCCamera* pCamera = a_rSync.GetCamera())
        for (int i = 0; i < 4; ++i)
            pCamera->m_afCapture[i] = kafSky[i];

    // The far ground fades into the sky; creases darken where the level's
    // objects stand on it.
    m_oFog = oCDepthFogSettings();
    m_oFog.m_oValues.m_cColor = oCColor(kafSky[0], kafSky[1], kafSky[2], 1.0f);
    m_oFog.m_oValues.m_fFirst = 8.0f;
    m_oFog.m_oValues.m_fSecond = 40.0f;
    m_oOcclusion = oCSsaoRenderBlocSettings();
    m_oOcclusion.m_fRadius = 0.6f;
    m_oOcclusion.m_fPower = 2.0f;
    m_oOcclusion.m_fMix = 1.0f;
    m_vpSettings.Clear();
    for (oIRenderPipelineSettings* pRecord :
         {static_cast<oIRenderPipelineSettings*>(&m_oFog), static_cast<oIRenderPipelineSettings*>(&m_oOcclusion)})
    {
        pRecord->SetActive(true);
        m_vpSettings.Add(pRecord);
    }
    return true;
}

void oCSampleLevelView::Attach(oCRenderPipeline* a_pPipeline)
{
    if (a_pPipeline == nullptr || !m_pGround)
        return;
    m_pPipeline = a_pPipeline;
    if (m_vUsers.IsEmpty())
        m_vUsers.Add(oCRenderPipelineSettingsUser());
    m_vUsers[0].m_pOwner = this;
    a_pPipeline->SetSettingsUsers(m_vUsers, true, 1.0f);
}

void oCSampleLevelView::Release()
{
    if (m_pPipeline != nullptr)
    {
        m_pPipeline->DetachSettingsUsers(m_vUsers);
        m_pPipeline->SetSceneGraph(nullptr);
        m_pPipeline->SetCamera(nullptr);
        // Its parameters go while its layers are there; the view destroys it.
        m_pPipeline->Release();
        m_pPipeline = nullptr;
    }
    m_oNode.RemoveFromParent();
    m_oNode.DeleteAllChildren();
    m_pGround.Release();
    m_pMaterial.Release();
}
