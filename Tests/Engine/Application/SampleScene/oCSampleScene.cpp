#include "oCSampleScene.h"

#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Engine/Render/Gl/oGlEngine.h"
#include "Engine/Render/Pipeline/oCDefaultDeferredPBRRenderPipeline.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oLightGameObjects.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Scene/oC3dLights.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/World/Levels/oCGameLevel.h"

#include "Kernel/Time/oSTime.h"

#include <cmath>

namespace
{
// A sphere of the radius around the origin with outward normals, in the colour.
void oSampleSphere(oSTriangleMesh& a_rMesh, float a_fRadius, const oCColor& a_cColor)
{
    a_rMesh.AddSphere(a_fRadius, 32, 16);
    for (oSVertex& rVertex : a_rMesh.m_vVertices)
    {
        rVertex.m_v3Normal = rVertex.m_v3Position;
        rVertex.m_v3Normal.Normalize();
        rVertex.m_cColor = a_cColor;
    }
}

// The floor and the two boxes: corners and colour.
struct oSSampleBox
{
    oCVec3 m_v3Min;
    oCVec3 m_v3Max;
    oCColor m_cColor;
};
const oSSampleBox s_aSampleBoxes[] = {
    {oCVec3(-6.0f, -0.2f, -6.0f), oCVec3(6.0f, 0.0f, 6.0f), oCColor(0.55f, 0.55f, 0.5f, 1.0f)},
    {oCVec3(-2.6f, 0.0f, -0.6f), oCVec3(-1.2f, 1.4f, 0.8f), oCColor(0.85f, 0.3f, 0.2f, 1.0f)},
    {oCVec3(0.8f, 0.0f, -2.2f), oCVec3(2.6f, 1.8f, -0.4f), oCColor(0.25f, 0.45f, 0.85f, 1.0f)},
};
// The glowing box, drawn forward over the deferred image: brighter than
// white, so that bloom spreads it. Its node stands at the middle of its
// base, at oCSampleScene::kv3GlowRest until MoveGlow moves it.
const oSSampleBox s_oSampleEmissiveBox = {oCVec3(-0.4f, 0.0f, -0.4f), oCVec3(0.4f, 0.8f, 0.4f),
                                          oCColor(1.0f, 1.0f, 1.0f, 1.0f)};
const oCVec4 s_v4SampleEmission(6.0f, 3.2f, 1.2f, 1.0f);
} // namespace

// A run that ends without stopping rendering (a crash caught by the entry
// object) leaves the pipeline to the libraries' release at exit, which may
// come first: it is not touched here. Nothing renders any more, and a
// pipeline that outlives the scene never reads the graph or camera again.
oCSampleScene::~oCSampleScene()
{
    m_pPipeline = nullptr;
    // The flare stays as it is (its layers and the kernel's pools may be gone).
    m_bLeaveFlare = true;
    Release();
}

void oCSampleScene::OnRenderingStarted()
{
    oGlEngine* pEngine = dynamic_cast<oGlEngine*>(oGetEngine());
    oCGfxView* pView = pEngine != nullptr ? pEngine->GetMainView() : nullptr;
    if (pView == nullptr || !Build())
        return;
    // The main view draws through the stock deferred pipeline (which the
    // game layer's own pipeline replaces with the world); the game's least
    // pipeline goes with it.
    if (oCDefaultDeferredPBRRenderPipeline* pPipeline = MakePipeline(*pView))
    {
        pView->SetPipeline(pPipeline);
        m_pView = pView;
    }
    Attach(pView->GetPipeline());
}

oCDefaultDeferredPBRRenderPipeline* oCSampleScene::MakePipeline(const oCGfxView& a_rView)
{
    auto* pPipeline = new oCDefaultDeferredPBRRenderPipeline();
    pPipeline->BuildLayers(a_rView);
    // The flares are measured against the geometry depth and drawn over the
    // finished picture.
    oAddLensFlareLayers(*pPipeline, pPipeline->GetGeometryLayer());
    if (!pPipeline->BuildRenderOrder())
    {
        pPipeline->ClearLayers();
        delete pPipeline;
        return nullptr;
    }
    pPipeline->Init();
    return pPipeline;
}

void oCSampleScene::OnRenderingStopping()
{
    // The pipeline it gave the view goes while the render module and its
    // context are there (the view still holds the window's reference).
    oCRenderPipeline* pGiven = m_pView != nullptr ? m_pPipeline : nullptr;
    Release();
    if (pGiven != nullptr && m_pView->GetPipeline() == pGiven)
        m_pView->SetPipeline(nullptr);
    m_pView = nullptr;
}

oCGeometry* oCSampleScene::AddGeometry(const std::function<void(oSTriangleMesh&)>& a_rFill, oCMaterial* a_pMaterial)
{
    oCTResourcePtr<oCMeshBuffer> pBuffer = oNewDynamicResource(oCMeshBuffer::GetLibrary(), 1);
    oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
    oCTResourcePtr<oCGeometry> pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
    if (!pBuffer || !pMesh || !pGeometry)
        return nullptr;
    pBuffer->Lock();
    pBuffer->MarkDirty();
    oSTriangleMesh* pTarget = pBuffer->GetMesh();
    if (pTarget == nullptr)
    {
        pBuffer->Unlock();
        return nullptr;
    }
    pTarget->m_vVertices.Clear();
    pTarget->m_vTriangles.Clear();
    a_rFill(*pTarget);
    pBuffer->Unlock();
    pMesh->m_pMeshBuffer.Assign(pBuffer.Get());
    pMesh->m_pMaterial.Assign(a_pMaterial != nullptr ? a_pMaterial : m_pMaterial.Get());
    pGeometry->AddMesh(pMesh.Get());
    pGeometry->m_b3Bounds = pBuffer->m_b3Bounds;
    m_vpGeometries.Add(pGeometry);
    return pGeometry.Get();
}

oCBasic3dGraphNode* oCSampleScene::AddObject(oCGeometry* a_pGeometry)
{
    oCBasic3dGraphNode* pNode = new oCBasic3dGraphNode();
    // The scene's graph has no listeners and the object no hooks: neither
    // edit can refuse; a null answer would say the graph went.
    if (!m_pGraph->AddNode(pNode))
        return nullptr;
    oCGraphic3dObject* pObject = new oCGraphic3dObject();
    const oCLifeGuard oObject(pObject->GetLifeAnchor());
    if (!pNode->AttachObject(pObject))
    {
        // A refused object is still the caller's; one that went with its
        // node, or that a hook took, is not.
        if (oObject.IsAlive() && pObject->GetNode() == nullptr)
            delete pObject;
        return nullptr;
    }
    pObject->SetGeometry(a_pGeometry);
    return pNode;
}

bool oCSampleScene::Build()
{
    Release();
    m_pMaterial = oCreateDynamicMaterial();
    m_pEmissiveMaterial = oCreateDynamicMaterial();
    if (!m_pMaterial || !m_pEmissiveMaterial)
        return false;
    m_pMaterial->Lock();
    m_pMaterial->SetShaderName(oCString("DeferredGBuffer"));
    m_pMaterial->SetCullMode(oCULL_NONE);
    m_pMaterial->m_oParams.AddVec4Param(oCHashId("u_color"))->SetValue(oCVec4(1.0f, 1.0f, 1.0f, 1.0f));
    m_pMaterial->Unlock();
    m_pEmissiveMaterial->Lock();
    m_pEmissiveMaterial->SetShaderName(oCString("u_EmissiveColor"));
    m_pEmissiveMaterial->SetCullMode(oCULL_NONE);
    m_pEmissiveMaterial->m_eBlendMode = oBLEND_ADDITIVE;
    m_pEmissiveMaterial->m_bFog = false;
    m_pEmissiveMaterial->m_oParams.AddVec4Param(oCHashId("u_color"))->SetValue(s_v4SampleEmission);
    m_pEmissiveMaterial->Unlock();

    m_pGraph = new oCSceneGraph();
    for (const oSSampleBox& rBox : s_aSampleBoxes)
    {
        oCGeometry* pGeometry = AddGeometry(
            [&rBox](oSTriangleMesh& a_rMesh) { a_rMesh.AddFacetedBox(rBox.m_v3Min, rBox.m_v3Max, rBox.m_cColor, nullptr); });
        if (pGeometry == nullptr)
            return false;
        AddObject(pGeometry);
    }
    oCGeometry* pGlow = AddGeometry(
        [](oSTriangleMesh& a_rMesh)
        {
            a_rMesh.AddFacetedBox(s_oSampleEmissiveBox.m_v3Min, s_oSampleEmissiveBox.m_v3Max,
                                  s_oSampleEmissiveBox.m_cColor, nullptr);
        },
        m_pEmissiveMaterial.Get());
    if (pGlow == nullptr)
        return false;
    m_pGlowNode = AddObject(pGlow);
    m_pGlowNode->SetTranslation(kv3GlowRest);
    oCGeometry* pSphere =
        AddGeometry([](oSTriangleMesh& a_rMesh) { oSampleSphere(a_rMesh, 0.8f, oCColor(0.9f, 0.8f, 0.25f, 1.0f)); });
    if (pSphere == nullptr)
        return false;
    // The sphere's node stands where the sphere is.
    AddObject(pSphere)->SetTranslation(oCVec3(0.3f, 0.8f, 1.8f));

    // The four lights are light objects of a test level, set as a level
    // stores them: their components make the light nodes, which join the
    // graph (the level is in no game scene, whose root they would join).
    m_pLightLevel = new oCGameLevel();
    auto* pAmbient = oTCreateSerializable<oCAmbientLightGo>();
    pAmbient->SetName(oCString("Ambient"));
    // The deferred ambient light adds its diffuse intensity.
    pAmbient->m_oLight.m_fDiffuseIntensity = 0.25f;
    pAmbient->m_oLight.m_fAmbientIntensity = 0.25f;
    // The sun shines down its z axis, from the upper left behind the camera.
    auto* pSun = oTCreateSerializable<oCDirectionnalLightGo>();
    pSun->SetName(oCString("Sun"));
    pSun->m_oLight.m_cColor = oCColor(1.0f, 0.97f, 0.9f, 1.0f);
    pSun->m_oLight.m_fDiffuseIntensity = 0.7f;
    pSun->m_oLight.m_fShadowFar = 100.0f;
    oCQuaternion qSun;
    qSun.SetFromDirectionAndUp(oCVec3(0.45f, -1.0f, -0.35f), oCVec3(0.0f, 1.0f, 0.0f));
    pSun->SetRotation(qSun);
    // The omni light reaches from 0.5 to 7.
    auto* pOmni = oTCreateSerializable<oCOmniLightGo>();
    pOmni->SetName(oCString("Omni"));
    pOmni->m_oLight.m_cColor = oCColor(1.0f, 0.75f, 0.45f, 1.0f);
    pOmni->m_oLight.m_fRadius = 3.75f;
    pOmni->m_oLight.m_fFalloff = 3.25f;
    pOmni->SetPosition(oCVec3(-0.5f, 2.2f, 2.5f));
    // A spot light above and behind the red box, aimed down past its front
    // (from 0.5 to 14): the box's shadow falls on the floor in front of it.
    auto* pSpot = oTCreateSerializable<oCSpotLightGo>();
    pSpot->SetName(oCString("Spot"));
    pSpot->m_oLight.m_fDiffuseIntensity = 0.9f;
    pSpot->m_oLight.m_fDistance = 7.25f;
    pSpot->m_oLight.m_fDistanceFalloff = 6.75f;
    pSpot->m_oLight.m_fAngleMax = 0.6f;
    pSpot->m_oLight.m_bCastShadows = true;
    oCQuaternion qSpot;
    qSpot.SetFromDirectionAndUp(oCVec3(0.0f, -5.0f, 4.0f), oCVec3(0.0f, 1.0f, 0.0f));
    pSpot->SetRotation(qSpot);
    pSpot->SetPosition(oCVec3(-1.9f, 5.0f, -2.5f));
    for (oCBaseLightGo* pLight : {static_cast<oCBaseLightGo*>(pAmbient), static_cast<oCBaseLightGo*>(pSun),
                                  static_cast<oCBaseLightGo*>(pOmni), static_cast<oCBaseLightGo*>(pSpot)})
    {
        m_pLightLevel->AddObject(pLight);
        pLight->GetLightComponent().ShowLightNode();
        if (!m_pGraph->AddNode(pLight->GetLightComponent().GetLightNode()))
            return false; // the graph went
    }
    const oC3dOmniLight& rOmniNode = pOmni->m_oLight.GetNode();
    // The omni light's flare: a warm halo on the light and two elements on
    // the line through the screen centre, measured by a sphere of 0.15.
    m_pFlareGroup = new oCLensFlareSettingsGroup();
    m_pFlare = new oCLensFlareRuntimeHelper();
    auto* pHalo = oTCreateSerializable<oCHaloLensFlareSettings>();
    pHalo->m_fSize = 0.6f;
    pHalo->m_oColor = oCColor(1.0f, 0.8f, 0.55f, 0.9f);
    auto* pNear = oTCreateSerializable<oCAdvancedLensFlareSettings>();
    pNear->m_oParam.m_fDispersal = 0.4f;
    pNear->m_oParam.m_fScreenHalfHeight = 0.06f;
    pNear->m_oParam.m_cColor = oCColor(0.4f, 0.6f, 1.0f, 0.5f);
    auto* pFar = oTCreateSerializable<oCAdvancedLensFlareSettings>();
    pFar->m_oParam.m_fDispersal = -0.6f;
    pFar->m_oParam.m_fScreenHalfHeight = 0.1f;
    pFar->m_oParam.m_cColor = oCColor(0.5f, 1.0f, 0.6f, 0.35f);
    for (oILensFlareRsSettings* pElement : {static_cast<oILensFlareRsSettings*>(pHalo),
                                            static_cast<oILensFlareRsSettings*>(pNear),
                                            static_cast<oILensFlareRsSettings*>(pFar)})
    {
        pElement->GetTextureRef().Set(oSStringRef("samples"), oSStringRef("Lens1.png"));
        m_pFlareGroup->AddSettings(pElement);
    }
    m_pFlare->GetOwnSource().m_v3Position = rOmniNode.GetTranslation();
    m_pFlare->GetOwnSource().m_fIntensity = rOmniNode.m_fDiffuseIntensity;
    m_pFlare->UseOwnSource();
    m_pFlare->SetQueryRadius(0.15f);

    m_oCamera = oCCamera();
    m_oCamera.SetPositionTarget(oCVec3(0.0f, 4.5f, 9.0f), oCVec3(0.0f, 0.6f, 0.0f));
    m_oCamera.SetFieldOfView(50.0f);
    m_oCamera.SetNear(0.1f);
    m_oCamera.SetFar(100.0f);
    for (int i = 0; i < 4; ++i)
        m_oCamera.m_afCapture[i] = kafBackground[i];
    m_pGraph->RunOwned(oSTime());

    // The render settings: the far floor fades into the background, the
    // emissive box glows, the boxes darken the floor where they meet it,
    // the lit floor lights the boxes a little, and the far edge softens.
    m_oFog = oCDepthFogSettings();
    m_oFog.m_oValues.m_cColor = oCColor(kafBackground[0], kafBackground[1], kafBackground[2], 1.0f);
    m_oFog.m_oValues.m_fFirst = 10.0f;
    m_oFog.m_oValues.m_fSecond = 22.0f;
    m_oBloom = oCBloomRenderBlocSettings();
    m_oBloom.m_uKernelSize = 9;
    m_oBloom.m_fExtractThreshold = 1.5f;
    m_oBloom.m_fGlowMix = 1.0f;
    m_oOcclusion = oCSsaoRenderBlocSettings();
    m_oOcclusion.m_fRadius = 0.8f;
    m_oOcclusion.m_fPower = 3.0f;
    m_oOcclusion.m_fMix = 1.0f;
    m_oIndirectLight = oCSsgiRenderBlocSettings();
    m_oIndirectLight.m_fMix = 0.5f;
    m_oDepthOfField = oCDof2RenderBlocSettings();
    m_oDepthOfField.m_fFarSharp = 12.0f;
    m_oDepthOfField.m_fFarBlurry = 20.0f;
    m_oDepthOfField.m_fMaxBlurSize = 4.0f;
    m_vpSettings.Clear();
    for (oIRenderPipelineSettings* pRecord : {static_cast<oIRenderPipelineSettings*>(&m_oFog),
                                              static_cast<oIRenderPipelineSettings*>(&m_oBloom),
                                              static_cast<oIRenderPipelineSettings*>(&m_oOcclusion),
                                              static_cast<oIRenderPipelineSettings*>(&m_oIndirectLight),
                                              static_cast<oIRenderPipelineSettings*>(&m_oDepthOfField)})
    {
        pRecord->SetActive(true);
        m_vpSettings.Add(pRecord);
    }
    return true;
}

void oCSampleScene::MoveGlow(const oCVec3& a_v3Position)
{
    if (m_pGlowNode == nullptr)
        return;
    m_pGlowNode->SetTranslation(a_v3Position);
    m_pGraph->RunOwned(oSTime());
}

void oCSampleScene::Attach(oCRenderPipeline* a_pPipeline)
{
    if (a_pPipeline == nullptr || m_pGraph == nullptr)
        return;
    m_pPipeline = a_pPipeline;
    a_pPipeline->SetSceneGraph(m_pGraph);
    a_pPipeline->SetCamera(&m_oCamera);
    if (m_vUsers.IsEmpty())
        m_vUsers.Add(oCRenderPipelineSettingsUser());
    m_vUsers[0].m_pOwner = this;
    a_pPipeline->SetSettingsUsers(m_vUsers, true, 1.0f);
    // The flare joins the main pipeline's shared flare layers.
    if (m_pFlare != nullptr)
        m_pFlare->SetGroup(m_pFlareGroup);
}

void oCSampleScene::Release()
{
    // The flare leaves the layers before they or its settings go.
    if (!m_bLeaveFlare)
    {
        delete m_pFlare;
        m_pFlare = nullptr;
        delete m_pFlareGroup;
        m_pFlareGroup = nullptr;
    }
    if (m_pPipeline != nullptr)
    {
        m_pPipeline->DetachSettingsUsers(m_vUsers);
        m_pPipeline->SetSceneGraph(nullptr);
        m_pPipeline->SetCamera(nullptr);
        // Its parameters go while its layers are there; the view destroys it.
        m_pPipeline->Release();
        m_pPipeline = nullptr;
    }
    // The light nodes leave the graph with their objects.
    delete m_pLightLevel;
    m_pLightLevel = nullptr;
    m_pGlowNode = nullptr;
    delete m_pGraph;
    m_pGraph = nullptr;
    m_vpGeometries.Clear();
    m_pMaterial.Release();
    m_pEmissiveMaterial.Release();
}
