// Fuzzes the stored settings of particle renderers (billboard, light, mesh,
// sub-effects with nested effect settings) in a renderer group through the
// binary and text object-file loaders (the first byte picks the format). A
// file that loads must save, load back and save again to the same bytes;
// then every setting makes its renderer, which renders a holder of a few
// particles into a recording handler for three frames (a mesh renderer on a
// two-part geometry), steps, and puts its small effects into scene batches
// that a view resets and draws; the graph is parsed too, so sub-effects run
// their own renderers down the nesting.
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oSDrawPrimitive.h"
#include "Engine/Vfx/Particles/oC3dLightParticleRenderer.h"
#include "Engine/Vfx/Particles/oC3dSubParticleRenderer.h"
#include "Engine/Vfx/Particles/oI3dMeshParticleRenderer.h"
#include "Engine/Vfx/Trails/oC3dTrailParticleRenderer.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectSetting.h"
#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"
#include "Engine/Vfx/Particles/oI3dBillboardParticleRenderer.h"

#include "../../Common/Files/oObjectFileFuzz.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Resources/oILibrary.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace oParticleRendererFuzz
{
// Takes every primitive; checks what a billboard hands over.
struct oSRecordingHandler : oIDrawPrimitiveHandler
{
    bool HandlePrimitive(const oSDrawPrimitive& a_rPrimitive) override
    {
        // Billboards hand a tank, meshes a part; both a transform and bounds.
        if ((a_rPrimitive.m_pParticleData == nullptr) == (a_rPrimitive.m_pPartGeometry == nullptr) ||
            a_rPrimitive.m_pTransform == nullptr || a_rPrimitive.m_pBounds == nullptr || a_rPrimitive.m_uBatchValue > 4)
            __builtin_trap();
        ++m_uHanded;
        return true;
    }
    bool InsertPrimitive(const oSDrawPrimitive& a_rPrimitive) override { return HandlePrimitive(a_rPrimitive); }
    bool ShareWithDependants(const oSDrawPrimitive&) override { return false; }
    oSForwardLightList* GetForwardLights() const override { return nullptr; }
    oCMaterial* GetDefaultMaterial() const override { return nullptr; }
    oCCamera* GetCamera() const override { return nullptr; }
    oIRenderCuller* GetCuller() const override { return nullptr; }
    uint32_t m_uHanded = 0;
};
using namespace oObjectFileFuzz;


template <class T> T* New()
{
    return static_cast<T*>(oCreateSerializable(T::GetStaticMetaClass()));
}

// Loads, checks the round trip, and drives the renderers of one input.
void RunOne(const std::string& a_sInput, bool a_bText);

// The entry points' bodies stay in the namespace: a replay program compiles
// the folder's targets together, and another target's helpers of the same
// names would make them ambiguous at file scope.
int Initialize()
{
    oSortInitHooks();
    oRunInitHooks(true);
    oCrashHandlerHook(false);
    // The material library resolves the billboard's reference (to a material
    // without file), as in the engine.
    oSResourceManager::Get().Start();
    // Seeds: a group with a billboard (material path set, orient 3, culling
    // on) and a light renderer, in both formats, and the binary form at every
    // minor of each class.
    if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
    {
        oCParticleRenderersSettings oRoot;
        auto* pBillboard = New<oI3dBillboardParticleRendererSettings>();
        pBillboard->m_rMaterial.Set(oSStringRef("Materials"), oSStringRef("fuzz_particle.mat.ot"));
        pBillboard->m_eOrientType = 3;
        pBillboard->UiSetMaxDistanceEnabled(true);
        pBillboard->UiSetMaxDistance(25.0f);
        oRoot.AddSettings(pBillboard);
        auto* pLights = New<oC3dLightParticleRendererSettings>();
        pLights->m_iMaxLights = 3;
        pLights->m_fRadiusFactor = 2.0f;
        oRoot.AddSettings(pLights);
        auto* pMesh = New<oI3dMeshParticleRendererSettings>();
        pMesh->m_sColorParam = "u_vColor";
        pMesh->m_aeStateOverride[1] = 1;
        pMesh->m_v3RotationFactor = oCVec3(0.0f, 0.0f, 1.0f);
        oRoot.AddSettings(pMesh);
        // Sub-effects three deep, the last drawing billboards.
        auto* pSub = New<oC3dSubParticleRendererSettings>();
        pSub->m_bClearOnDeath = true;
        auto* pInner = New<oC3dSubParticleRendererSettings>();
        pSub->m_oSubEffect.m_oRenderers.AddSettings(pInner);
        pInner->m_oSubEffect.m_oRenderers.AddSettings(New<oI3dBillboardParticleRendererSettings>());
        oRoot.AddSettings(pSub);
        const std::string sBinary = Save(oRoot, false);
        WriteSeed(pFolder, "renderers_binary", std::string(1, '\0') + sBinary);
        WriteSeed(pFolder, "renderers_text", std::string(1, '\1') + Save(oRoot, true));
        for (uint32_t u = 0; u <= 2; ++u)
        {
            const std::string sMinor = std::to_string(u);
            WriteSeed(pFolder, "base_minor_" + sMinor,
                      std::string(1, '\0') + WithMinor(sBinary, "oI3dParticleRendererSetting", u));
            WriteSeed(pFolder, "billboard_minor_" + sMinor,
                      std::string(1, '\0') + WithMinor(sBinary, "oI3dBillboardParticleRendererSettings", u));
            WriteSeed(pFolder, "light_minor_" + sMinor,
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dLightParticleRendererSettings", u));
        }
        for (uint32_t u = 0; u <= oI3dMeshParticleRendererSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "mesh_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oI3dMeshParticleRendererSettings", u));
        for (uint32_t u = 0; u <= oC3dSubParticleRendererSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "sub_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dSubParticleRendererSettings", u));
        // A trail renderer in a group of its own.
        oCParticleRenderersSettings oTrails;
        auto* pTrail = New<oC3dTrailParticleRendererSettings>();
        pTrail->m_rMaterial.Set(oSStringRef("Materials"), oSStringRef("fuzz_particle.mat.ot"));
        pTrail->m_fSegmentLengthMax = 0.1f;
        oTrails.AddSettings(pTrail);
        const std::string sTrails = Save(oTrails, false);
        WriteSeed(pFolder, "trail_binary", std::string(1, '\0') + sTrails);
        WriteSeed(pFolder, "trail_minor_0",
                  std::string(1, '\0') + WithMinor(sTrails, "oC3dTrailParticleRendererSettings", 0));
    }
    return 0;
}

int TestOne(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize == 0 || a_uSize > (1u << 20))
        return 0;
    const bool bText = (a_pData[0] & 1) != 0;
    const std::string sInput(reinterpret_cast<const char*>(a_pData + 1), a_uSize - 1);
    RunOne(sInput, bText);
    // Materials the references resolved go with the settings.
    oCMaterial::GetLibrary().ReleaseAll();
    return 0;
}

void RunOne(const std::string& sInput, bool bText)
{
    oCParticleRenderersSettings oLoaded;
    if (!LoadBytes(sInput, bText, oLoaded))
        return;
    const std::string sFirst = Save(oLoaded, bText);
    {
        oCParticleRenderersSettings oAgain;
        if (!LoadBytes(sFirst, bText, oAgain) || Save(oAgain, bText) != sFirst)
            __builtin_trap();
    }
    if (oLoaded.GetCount() > 16)
        return;

    oSScheduler oHost;
    oCSceneGraph oGraph;
    oGraph.SetStepHost(&oHost);
    // A two-part geometry for the mesh renderers.
    oCTResourcePtr<oCGeometry> pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
    for (int i = 0; i < 2; ++i)
    {
        oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
        oCTResourcePtr<oCMeshBuffer> pBuffer = oNewDynamicResource(oCMeshBuffer::GetLibrary(), 0);
        if (pMesh && pBuffer && pGeometry)
        {
            pMesh->m_pMeshBuffer.Assign(pBuffer.Get());
            pGeometry->AddMesh(pMesh.Get());
        }
    }
    auto* pNode = new oCBasic3dGraphNode();
    auto* pHolder = new oCPartHolder3dObject();
    if (!oGraph.AddNode(pNode) || !pNode->AttachObject(pHolder))
        __builtin_trap(); // no handler here may refuse it
    for (int i = 0; i < 5; ++i)
    {
        const uint32_t u = pHolder->AddParticleAt(oCVec3(float(i), 0.0f, 1.0f), 0.25f);
        pHolder->GetParticle(u)->m_oColor = oCColor(1.0f, float(i) * 0.2f, 0.0f, 1.0f);
    }
    pHolder->RefreshBounds();
    pHolder->ComputeWorldBounds();
    oSRecordingHandler oHandler;
    for (oIRsSettings* pSettings : oLoaded.GetSettingsList())
    {
        auto* pSetting = static_cast<oI3dParticleRendererSetting*>(pSettings);
        if (!std::isfinite(pSetting->GetMaxParticleSize(1.0f)))
            __builtin_trap();
        auto* pRenderer = static_cast<oI3dParticleRenderer*>(pSetting->CreateRuntime());
        if (pRenderer == nullptr)
            continue;
        oC3dMeshParticleRendererGeomTraverser oTraverser(pGeometry.Get());
        oTraverser.Visit(pRenderer);
        for (int iFrame = 0; iFrame < 3; ++iFrame)
        {
            if (!oHost.Run(oSTime()))
                __builtin_trap();
            oGraph.RunOwned(oSTime());
            oGraph.ResetPrimitiveBatches();
            pRenderer->m_bMergeable = (iFrame & 1) != 0;
            if (pRenderer->IsActive())
            {
                pRenderer->OnStep(pHolder->GetTank(), oSTime());
                pRenderer->OnStepDone(*pHolder);
                pRenderer->Render(oHandler, *pHolder);
            }
            oGraph.InsertVisibleObjects(oHandler);
            oGraph.SubmitPrimitiveBatches(oHandler);
        }
        pRenderer->OnEffectStop(true);
        oDestroyRsRuntime(pRenderer);
        if (!oHost.Run(oSTime()))
            __builtin_trap();
    }
    oGraph.ClearPrimitiveBatches();
    if (!oGraph.GetRoot().DeleteAllChildren())
        __builtin_trap(); // no handler here may refuse it
    pGeometry.Release();
}
} // namespace oParticleRendererFuzz

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return oParticleRendererFuzz::Initialize();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    return oParticleRendererFuzz::TestOne(a_pData, a_uSize);
}
