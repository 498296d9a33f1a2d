// Fuzzes lens-flare settings and objects read from object files. The first
// byte picks the form (bit 0: binary, else text) and the root (bits 1-3: 0 a
// halo, 1 an advanced element, 2 a settings object, 3 a placed flare, 4 a
// light flare, 5 a flare component); bytes 1 to 12 are three floats for the
// light's position and the file follows. A root that loads is written out
// again and must read back. Elements make their runtime, which places its
// quad for a few sources and cameras; objects join a level beside a fixed
// settings object "Settings" and a light "Light", on a pipeline holding the
// lens and query layers (and a root layer), run frames in which every quad
// of the layers places itself and every query record is read, and are
// unloaded: then no quad, bucket or record may be left. The resource manager
// runs, so an element's material and texture references resolve while it is
// read.
#include "oPipelineFuzzFiles.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oCLensRenderLayer.h"
#include "Engine/Render/Pipeline/oCQueryRenderLayer.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oLensFlareObjects.h"
#include "Engine/Render/Pipeline/oLightGameObjects.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cstdlib>
#include <cstring>

namespace
{
void FlareFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

oIMetaClass* FlareFuzzRootClass(std::uint32_t a_uChoice)
{
    switch (a_uChoice)
    {
    case 0: return oCHaloLensFlareSettings::GetStaticMetaClass();
    case 1: return oCAdvancedLensFlareSettings::GetStaticMetaClass();
    case 2: return oCLensFlareSettingsGo::GetStaticMetaClass();
    case 3: return oCLensFlareSpawner::GetStaticMetaClass();
    case 4: return oCLightLensFlareGo::GetStaticMetaClass();
    default: return oCGoCptLensFlare::GetStaticMetaClass();
    }
}

// The cameras the quads are placed for: in front of the light, beside it and
// at the light.
void FlareFuzzCameras(const oCVec3& a_rv3Light, oCCamera (&a_rCameras)[3])
{
    a_rCameras[0].SetPositionTarget(a_rv3Light + oCVec3(0.0f, 0.0f, 10.0f), a_rv3Light);
    a_rCameras[1].SetPositionTarget(oCVec3(5.0f, 1.0f, -3.0f), oCVec3(0.0f, 0.0f, 0.0f));
    a_rCameras[2].SetPositionTarget(a_rv3Light, a_rv3Light);
}

// Every quad of the layer placed for each camera; the meshes stay quads.
void FlareFuzzPlace(oCLensRenderLayer& a_rLayer, const oCVec3& a_rv3Light)
{
    oCCamera aCameras[3];
    FlareFuzzCameras(a_rv3Light, aCameras);
    oSTriangleMesh oMesh;
    for (const oCCamera& rCamera : aCameras)
    {
        oCMatrix4 m4ViewProjection;
        rCamera.GetViewProjection(oCUInt2(640, 360), m4ViewProjection);
        for (oSLensRenderBucket* pBucket : a_rLayer.GetBuckets())
        {
            oMesh.Clear();
            for (oILensRenderQuad* pQuad : pBucket->m_lQuads)
                pQuad->AppendQuads(oMesh, m4ViewProjection, rCamera, 640.0f / 360.0f, nullptr, pBucket->m_u8Flag);
            FlareFuzzCheck(oMesh.GetNbVertices() == oMesh.GetNbTriangles() * 2);
        }
    }
}

// A fixed settings object holding one element of each kind.
oCLensFlareSettingsGo* FlareFuzzSettings()
{
    auto* pObject = oTCreateSerializable<oCLensFlareSettingsGo>();
    pObject->SetName(oCString("Settings"));
    pObject->m_oSettingsGroup.AddSettings(oTCreateSerializable<oCHaloLensFlareSettings>());
    pObject->m_oSettingsGroup.AddSettings(oTCreateSerializable<oCAdvancedLensFlareSettings>());
    return pObject;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    oSetMainThreadId(oGetCurrentThreadId());
    // The material and texture references of the elements resolve through
    // their libraries, as in the engine.
    oSResourceManager::Get().Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    constexpr std::size_t uHeader = 13;
    if (a_uSize < uHeader)
        return 0;
    const bool bBinary = (a_pData[0] & 1) != 0;
    const std::uint32_t uRoot = (a_pData[0] >> 1) & 7;
    float afLight[3];
    std::memcpy(afLight, a_pData + 1, sizeof afLight);
    const oCVec3 v3Light(afLight[0], afLight[1], afLight[2]);

    oISerializable* pRoot = oCreateSerializable(FlareFuzzRootClass(uRoot));
    FlareFuzzCheck(pRoot != nullptr);
    if (!oPipelineFuzzLoad(bBinary, a_pData + uHeader, a_uSize - uHeader, pRoot))
    {
        // A partly read root may point at objects the loader destroyed.
        oDestroySerializable(pRoot);
        return 0;
    }
    oPipelineFuzzRoundTrip(pRoot);

    oCRenderPipeline oPipeline;
    auto* pRootLayer = new oCDependantRenderLayer("Root");
    pRootLayer->m_bInUse = true;
    oPipeline.AddLayer(pRootLayer);
    auto* pLens = new oCLensRenderLayer();
    auto* pQueries = new oCQueryRenderLayer();
    oPipeline.AddLayer(pLens);
    oPipeline.AddLayer(pQueries);
    oSetLensFlarePipelineOverride(&oPipeline);

    if (auto* pElement = dynamic_cast<oILensFlareRsSettings*>(pRoot))
    {
        // A loaded element has resolved its references: each names a
        // resource, the library's default one when nothing can be loaded.
        FlareFuzzCheck(pElement->GetMaterialRef().IsEmpty() || pElement->GetMaterialRef().GetResource() != nullptr);
        FlareFuzzCheck(pElement->GetTextureRef().IsEmpty() || pElement->GetTextureRef().GetResource() != nullptr);
        oCLensFlareRuntimePool oPool;
        oPool.AddRuntime(pElement->CreateRuntime());
        oPool.SetLayer(pLens, 0);
        oSLensFlareQuery oQuery;
        oQuery.m_aSlots[1].m_uExpected = 7;
        oQuery.m_aSlots[1].m_oQuery.m_uState = oSOcclusionQuery::Ready;
        oQuery.m_aSlots[1].m_oQuery.m_uResult = 3;
        oPool.SetQuery(&oQuery);
        FlareFuzzPlace(*pLens, v3Light);
        oPool.SetQuery(nullptr);
        FlareFuzzPlace(*pLens, v3Light);
        oPool.Detach();
        if (!oPool.DestroyAll())
            __builtin_trap(); // no hook here destroys the pool
        oDestroySerializable(pRoot);
    }
    else if (auto* pComponent = dynamic_cast<oCGoCptLensFlare*>(pRoot))
    {
        oSCheckReport oReport;
        pComponent->CheckData(0, oReport);
        pComponent->SetLayer(pLens);
        FlareFuzzPlace(*pLens, v3Light);
        pComponent->Hide();
        oDestroySerializable(pRoot);
    }
    else
    {
        auto* pObject = static_cast<oCGameObject*>(pRoot);
        oCGameScene oScene;
        oSLoadedLevel* pLevel = oScene.GetLevelManager().CreateEmptyLevel();
        pLevel->m_oLevel.AddObject(FlareFuzzSettings());
        auto* pLight = oTCreateSerializable<oCOmniLightGo>();
        pLight->SetName(oCString("Light"));
        pLevel->m_oLevel.AddObject(pLight);
        pLevel->m_oLevel.AddObject(pObject);
        oScene.RunPostRegisterPass();
        oScene.Start();
        for (int i = 0; i < 3; ++i)
        {
            oScene.Frame(oSTime{0.1f, 0.1f * float(i + 1)});
            FlareFuzzPlace(*pLens, v3Light);
            if (oCLensRenderLayer* pShared = oCLightLensFlareGo::GetSharedLayer())
                FlareFuzzPlace(*pShared, v3Light);
            if (auto* pSpawner = dynamic_cast<oCLensFlareSpawner*>(pObject))
                pSpawner->SetVisible(i != 1);
        }
        oSCheckReport oReport;
        oScene.CheckData(0, oReport);
        oScene.Stop();
        (void)oScene.GetLevelManager().UnloadAll(); // a teardown goes on
        FlareFuzzCheck(oCLightLensFlareGo::GetSharedLayer() == nullptr);
        FlareFuzzCheck(oGetSharedLensLayerCount() == 0);
    }
    FlareFuzzCheck(pLens->GetBucketCount() == 0);
    FlareFuzzCheck(pQueries->GetQueries().IsEmpty());
    oSetLensFlarePipelineOverride(nullptr);
    oPipeline.ClearLayers();
    oCMaterial::GetLibrary().ReleaseAll();
    oCTexture::GetLibrary().ReleaseAll();
    oCTexture::GetLibrary().FreeReleaseQueue();
    return 0;
}
