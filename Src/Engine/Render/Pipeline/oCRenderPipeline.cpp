/*
 * Holds a pipeline's layers, works out which of them draw and in what order, and runs them over a
 * view. AddLayer only stores a layer; BuildRenderOrder must run afterwards to fill both the linked
 * render list and the array the frame walks. RenderFrame then takes that array through its phases,
 * checking between them that no layer has destroyed the pipeline. CaptureCubeMap reuses
 * RenderFrame for six camera directions, and the bloc functions pass evaluated settings on to the
 * effects.
 */
#include "Engine/Render/Pipeline/oCRenderPipeline.h"

#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Pipeline/oCDeferredPbrLightsRenderLayer.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderCullers.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oIRenderLayer.h"
#include "Engine/Render/Pipeline/oIRenderPipelineBloc.h"
#include "Engine/Render/Pipeline/oIRenderPipelineSettings.h"
#include "Common/Reflection/oCKindMetaClass.h"
#include "Engine/Render/Resources/Shaders/oSRenderOptions.h"

#include <algorithm>
#include <cstdio>

oCRenderPipeline::oCRenderPipeline() = default;

oCRenderPipeline::~oCRenderPipeline()
{
    // The derived part is already gone here, so a layer's OnRemoved that calls a virtual operation
    // of the pipeline reaches the base version. A derived class that needs its own must have
    // ClearLayers called earlier.
    ClearLayers();
    // Another pipeline may have published its parameters since, and those must stay. If ours are
    // still current, they are withdrawn before the member dies.
    if (oGetPublishedPipelineParams() == &m_oParameters)
        oPublishPipelineParams(nullptr);
}

void oCRenderPipeline::AddLayer(oIRenderLayer* a_pLayer)
{
    if (a_pLayer == nullptr)
        return;
    m_vpLayers.Add(a_pLayer);
    // The pipeline is set before OnAdded so that the layer can reach it from there, and the layer
    // is already in the array by then. The culler arrives last, so OnAdded cannot count on the one
    // created here.
    a_pLayer->SetPipeline(this);
    a_pLayer->OnAdded();
    if (auto* pView = dynamic_cast<oCViewRenderLayer*>(a_pLayer))
        pView->SetCuller(CreateViewCuller());
    else if (auto* pLights = dynamic_cast<oCDeferredPbrLightsRenderLayer*>(a_pLayer))
        pLights->SetLightCuller(CreateViewCuller());
}

oIRenderLayer* oCRenderPipeline::FindLayer(oSStringRef a_sName) const
{
    for (oIRenderLayer* pLayer : m_vpLayers)
        if (pLayer->GetName().Equals(a_sName))
            return pLayer;
    return nullptr;
}

oIRenderLayer* oCRenderPipeline::FindLayerByClass(const oIMetaClass* a_pClass) const
{
    for (oIRenderLayer* pLayer : m_vpLayers)
        if (pLayer->GetMetaClass() == a_pClass)
            return pLayer;
    return nullptr;
}

oCRenderPass* oCRenderPipeline::FindPass(oSStringRef a_sFullName) const
{
    const std::uint32_t uLength = a_sFullName.Length();
    const char* pText = a_sFullName.GetText();
    std::uint32_t uDot = 0;
    // Splits at the first dot. "scene.opaque" has its dot at 5, giving layer "scene" and a pass
    // name of 12 - 5 - 1 = 6 characters; "a.b.c" asks layer "a" for pass "b.c".
    while (uDot < uLength && pText[uDot] != '.')
        ++uDot;
    if (uDot == uLength)
    {
        for (oIRenderLayer* pLayer : m_vpLayers)
            if (auto* pView = dynamic_cast<oCViewRenderLayer*>(pLayer))
                if (oCRenderPass* pPass = pView->FindPass(a_sFullName))
                    return pPass;
        return nullptr;
    }
    if (uDot + 1 == uLength)
        return nullptr;
    const oSStringRef sLayer(pText, uDot, false, true);
    // Once a layer of that name exists its answer is final: a named pass registered under the same
    // full name is not consulted, even when the layer lacks the pass.
    if (oIRenderLayer* pLayer = FindLayer(sLayer))
    {
        auto* pView = dynamic_cast<oCViewRenderLayer*>(pLayer);
        if (pView == nullptr)
            return nullptr;
        return pView->FindPass(oSStringRef(pText + uDot + 1, uLength - uDot - 1, false, true));
    }
    for (const oSNamedPass& rEntry : m_vNamedPasses)
        if (rEntry.m_sName.Equals(a_sFullName))
            return rEntry.m_pPass;
    return nullptr;
}

void oCRenderPipeline::AddNamedPass(const char* a_pName, oCRenderPass* a_pPass)
{
    // Duplicates are not refused. FindPass returns the first match, so a later entry of the same
    // name stays hidden, and an entry without a dot in its name is not found at all.
    oSNamedPass oEntry;
    oEntry.m_sName = a_pName != nullptr ? a_pName : "";
    oEntry.m_pPass = a_pPass;
    m_vNamedPasses.Add(oEntry);
}

void oCRenderPipeline::RemoveLayer(oIRenderLayer* a_pLayer)
{
    std::uint32_t uIndex = 0;
    if (a_pLayer == nullptr || !m_vpLayers.Find(a_pLayer, &uIndex))
        return;
    a_pLayer->OnRemoved();
    a_pLayer->SetPipeline(nullptr);
    m_vpLayers.RemoveAt(uIndex);
    // A layer that no order build has listed is in neither structure. For a listed one, the list
    // and the draw array must change together, since frames walk the array and outside callers
    // read the list.
    if (a_pLayer->GetList() == &m_lRenderList)
    {
        oUnlinkListNode(m_lRenderList, a_pLayer);
        m_vpDrawOrder.Remove(a_pLayer);
    }
}

void oCRenderPipeline::ClearLayers()
{
    // The links live inside the layers, so the nodes are taken out before any layer is deleted;
    // otherwise the list would run through freed memory.
    while (!m_lRenderList.IsEmpty())
        oUnlinkListNode(m_lRenderList, m_lRenderList.GetFirst());
    m_vpDrawOrder.Clear();
    while (m_vpLayers.Count() > 0)
    {
        // The last layer is fetched anew on each turn and leaves the array before its delete, so a
        // lookup made from its destructor cannot find it.
        oIRenderLayer* pLayer = m_vpLayers[m_vpLayers.Count() - 1];
        pLayer->OnRemoved();
        pLayer->SetPipeline(nullptr);
        m_vpLayers.RemoveAt(m_vpLayers.Count() - 1);
        delete pLayer;
    }
}

bool oCRenderPipeline::BuildRenderOrder()
{
    const std::uint32_t uCount = m_vpLayers.Count();
    oIRenderLayer* const* ppLayers = m_vpLayers.Data();
    // Each layer's own hint; what the layers' dependencies are is looked up
    // by address only, as a dependency may have been destroyed.
    for (std::uint32_t i = 0; i < uCount; ++i)
        ppLayers[i]->m_uOrderIndex = i;
    // Every listed layer unlinked (its links cleared), next link read first.
    for (oIRenderLayer* pLayer = m_lRenderList.IsEmpty() ? oListEnd<oIRenderLayer>() : m_lRenderList.GetFirst();
         pLayer != oListEnd<oIRenderLayer>();)
    {
        oIRenderLayer* pNext = pLayer->m_pNext;
        pLayer->m_pNext = pLayer->m_pPrevious = nullptr;
        pLayer->m_pList = nullptr;
        pLayer = pNext;
    }
    m_lRenderList.Reset();
    m_vpDrawOrder.Clear();
    m_vuOrderScratch.SetCount(uCount);
    m_vuIndexScratch.SetCount(uCount);
    std::uint32_t* puOrders = m_vuOrderScratch.Data();
    // 0xFFFFFFFF marks a layer that has been given no order value; the final loop reads it back to
    // tell which layers were reached.
    for (std::uint32_t i = 0; i < uCount; ++i)
        puOrders[i] = 0xFFFFFFFFu;
    // The resolution walks only what the in-use layers reach; the guard
    // stops it at a dependency of no pipeline or at a cycle.
    oSRenderOrderGuard& rGuard = t_oRenderOrderGuard;
    // The guard lives outside this function and keeps its contents between builds, so a failure
    // left in it would stop the loop below before its first layer.
    rGuard = oSRenderOrderGuard();
    for (std::uint32_t i = 0; i < uCount && !rGuard.m_bFailed; ++i)
        if (ppLayers[i]->m_bInUse)
            ppLayers[i]->ResolveOrder(ppLayers, uCount, puOrders);
    if (rGuard.m_bFailed)
    {
        const char* pName = rGuard.m_pFailedAt != nullptr ? rGuard.m_pFailedAt->GetName().GetText() : "";
        if (rGuard.m_bCycle)
            std::fprintf(stderr, "Render order: the dependencies of layer \"%s\" form a cycle\n", pName);
        else
            std::fprintf(stderr, "Render order: layer \"%s\" depends on a layer that is not in its pipeline\n",
                         pName);
        rGuard = oSRenderOrderGuard();
        return false;
    }
    // The list runs by ascending value; among equal values the later layer
    // comes first (the layers are picked by descending value, the earlier on
    // ties, and each pick goes to the front of the list).
    std::uint32_t* puIndices = m_vuIndexScratch.Data();
    for (std::uint32_t i = 0; i < uCount; ++i)
        puIndices[i] = i;
    // Orders {2, 0, 2} give the sequence 1, 2, 0: index 1 has the lowest value, and of the two
    // equal ones the later index leads. Indices are distinct, so no two entries compare equal, and
    // insertion and std::sort produce the same sequence.
    const auto fnBefore = [puOrders](std::uint32_t a_uA, std::uint32_t a_uB) {
        return puOrders[a_uA] != puOrders[a_uB] ? puOrders[a_uA] < puOrders[a_uB] : a_uA > a_uB;
    };
    // Dependencies are mostly added before their readers and get the lower
    // values, so the indices start nearly in order: insertion suits pipelines
    // of usual size.
    if (uCount <= 64)
    {
        for (std::uint32_t i = 1; i < uCount; ++i)
        {
            const std::uint32_t uIndex = puIndices[i];
            std::uint32_t j = i;
            for (; j > 0 && fnBefore(uIndex, puIndices[j - 1]); --j)
                puIndices[j] = puIndices[j - 1];
            puIndices[j] = uIndex;
        }
    }
    else
        std::sort(puIndices, puIndices + uCount, fnBefore);
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        oIRenderLayer* pLayer = ppLayers[puIndices[i]];
        // Unnumbered layers sort to the end. One that is in use is still listed, by the second
        // half of the test; one that is not in use was reached by nobody and is disabled.
        if (puOrders[puIndices[i]] != 0xFFFFFFFFu || pLayer->m_bInUse)
        {
            pLayer->m_bEnabled = true;
            oPushListNodeBack(m_lRenderList, pLayer);
            m_vpDrawOrder.Add(pLayer);
        }
        else
            pLayer->m_bEnabled = false;
    }
    return true;
}

void oCRenderPipeline::Render(oCGfxView& a_rView)
{
    RenderFrame(a_rView);
}

void oCRenderPipeline::RenderFrame(oCGfxView& a_rView)
{
    // A minimised window: nothing to draw into, and nothing to size from.
    if (a_rView.m_uWidth == 0 || a_rView.m_uHeight == 0)
        return;
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    if (pModule != nullptr)
        pModule->BeginRender(&a_rView);
    m_pRenderingView = &a_rView;
    oPublishPipelineParams(&m_oParameters);
    EvaluateSettings();
    // The guard is a local, so it can still be asked after the pipeline is freed. From here on,
    // members may be touched only while it says alive.
    oCLifeGuard oAlive(m_oLife);
    // Each walk answers false when a layer destroyed the pipeline; the module
    // still ends its frame.
    bool bAlive = m_vpDrawOrder.ForEach([this, &a_rView](oIRenderLayer* a_pLayer) { a_pLayer->Prepare(*this, a_rView); }) &&
                  oAlive.IsAlive();
    // The order of the && terms matters: m_vpDrawOrder is a member, so it must not be read once
    // bAlive is false.
    bAlive = bAlive && m_vpDrawOrder.ForEach([](oIRenderLayer* a_pLayer) { a_pLayer->Parse(); }) && oAlive.IsAlive();
    if (bAlive)
        OnBeforeDraw();
    if (bAlive && oAlive.IsAlive())
    {
        // Counted before DrawKeptFrame, so a kept frame advances the count as well.
        ++m_uFrameCount;
        const bool bKept = DrawKeptFrame(a_rView);
        // Render and Finish alternate per layer: the first layer is finished before the second one
        // renders.
        bAlive = oAlive.IsAlive() && m_vpDrawOrder.ForEach([this, &a_rView, &oAlive, bKept](oIRenderLayer* a_pLayer) {
            if (!bKept)
            {
                a_pLayer->Render(*this, a_rView);
                // Stops the walk without calling Finish, because the layers may have been
                // destroyed along with the pipeline.
                if (!oAlive.IsAlive())
                    return false;
            }
            a_pLayer->Finish(*this, a_rView);
            return true;
        });
    }
    if (bAlive && oAlive.IsAlive())
    {
        m_oShadowPool.CheckSizeOverride();
        m_pRenderingView = nullptr;
    }
    // Uses just the local module pointer and the caller's view, so it works even when the pipeline
    // no longer exists.
    if (pModule != nullptr)
        pModule->EndRender(&a_rView);
}

void oCRenderPipeline::SetSceneLayerValue(std::uint32_t a_uValue)
{
    // dynamic_cast of null yields null, so the one test below covers both a missing layer and a
    // layer of another kind.
    auto* pScene = dynamic_cast<oCViewRenderLayer*>(FindLayer(oSStringRef("scene")));
    if (pScene != nullptr && pScene->m_uSceneValue != a_uValue)
        pScene->m_uSceneValue = a_uValue;
}

void oCRenderPipeline::SetSceneGraph(oCSceneGraph* a_pScene)
{
    auto* pScene = dynamic_cast<oCViewRenderLayer*>(FindLayer(oSStringRef("scene")));
    if (pScene != nullptr && pScene->GetSceneGraph() != a_pScene)
        pScene->SetSceneGraph(a_pScene);
    // Unlike the scene layer, the lights layers are handed the graph without a comparison, so
    // setting the same graph again still reaches them.
    for (oIRenderLayer* pLayer : m_vpLayers)
        if (auto* pLights = dynamic_cast<oCDeferredPbrLightsRenderLayer*>(pLayer))
            pLights->SetSceneGraph(a_pScene);
}

oIRenderCuller* oCRenderPipeline::CreateViewCuller()
{
    return new oCFrustumRenderCuller;
}

oIRenderCuller* oCRenderPipeline::CreateShadowCuller()
{
    return new oCFrustumRenderCuller;
}

const oCTResourcePtr<oCTexture>& oCRenderPipeline::GetOutputTexture()
{
    // A static holder, because the function returns a reference that must outlive the call.
    static const oCTResourcePtr<oCTexture> s_rNone;
    return s_rNone;
}

void oCRenderPipeline::CaptureCubeMap(oCGfxView& a_rView, const oSCubeCaptureCamera& a_rCamera, const char*,
                                      const char*, oSCubeCaptureFaces* a_pFaces)
{
    if (a_rView.m_uWidth == 0 || a_rView.m_uHeight == 0)
        return;
    // Widened before multiplying. A view of 32768 x 32768 needs 4294967296 bytes, one more than
    // 0xFFFFFFFF, and is refused below; in 32 bits the product would wrap to 0 and pass.
    const std::uint64_t uBytes = std::uint64_t(a_rView.m_uWidth) * a_rView.m_uHeight * 4u;
    if (uBytes > 0xFFFFFFFFu)
        return;
    oCCamera oCamera;
    oCamera.m_v3Position = a_rCamera.m_v3Position;
    oCamera.m_fNear = a_rCamera.m_fNear;
    oCamera.m_fFar = a_rCamera.m_fFar;
    oCamera.m_fFieldOfView = a_rCamera.m_fFieldOfView;
    static const oCVec3 s_av3Axes[6] = {{1.0f, 0.0f, 0.0f},  {-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f},
                                        {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f},  {0.0f, 0.0f, -1.0f}};
    // The up vector must not be parallel to the viewing axis, so the +Y and -Y faces use -X and +X
    // in place of +Y.
    static const oCVec3 s_av3Ups[6] = {{0.0f, 1.0f, 0.0f},  {0.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f},
                                       {1.0f, 0.0f, 0.0f},  {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    oSCubeCaptureFaces oFaces;
    for (std::uint32_t uFace = 0; uFace < 6; ++uFace)
    {
        const oCVec3 v3Target = a_rCamera.m_v3Position + s_av3Axes[uFace];
        oCamera.m_v3Target = v3Target;
        oCamera.m_v3Up = s_av3Ups[uFace];
        const float fDistance = oCVec3::Distance(a_rCamera.m_v3Position, v3Target);
        // The axes are unit vectors, so the distance is normally 1. Far from the origin, adding 1
        // can be lost to float rounding and leave 0, which this floor replaces.
        oCamera.m_fTargetDistance = fDistance > 1e-7f ? fDistance : 1e-7f;
        oCamera.m_bUseViewMatrix = false;
        SetCamera(&oCamera);
        RenderFrame(a_rView);
        // Copies the holder, so this face's texture stays referenced until its pixels are read.
        const oCTResourcePtr<oCTexture> rOutput = GetOutputTexture();
        oIRenderModule* pModule = oIRenderModule::GetInstance();
        oCTVector<std::uint8_t>& rvFace = oFaces.m_avFaces[uFace];
        rvFace.Resize(std::uint32_t(uBytes));
        if (pModule == nullptr || !rOutput ||
            !pModule->ReadTexturePixels(rOutput.Get(), rvFace.Data(), std::uint32_t(uBytes)))
            rvFace.Clear();
    }
    // The camera is a local of this function, so the layers must let go of it before it goes out
    // of scope.
    SetCamera(nullptr);
    // Results move out after all six faces are done. A capture refused at the top leaves the
    // caller's faces as they were; with a null pointer the faces are still rendered and the pixels
    // dropped.
    if (a_pFaces != nullptr)
        for (std::uint32_t uFace = 0; uFace < 6; ++uFace)
            a_pFaces->m_avFaces[uFace].MoveAssign(oFaces.m_avFaces[uFace]);
}

// --- effect blocs -----------------------------------------------------------------

void oCRenderPipeline::ApplySettings(oIRenderPipelineSettings& a_rSettings)
{
    for (oIRenderPipelineBloc* pBloc : m_vpBlocs)
        pBloc->ApplySettings(a_rSettings);
}

void oCRenderPipeline::CollectSettingsClasses(oCTVector<oIMetaClass*>& a_rvClasses)
{
    // The class tree below the record base, walked with a list of its own
    // (no recursion), each class once.
    oCTVector<oIMetaClass*> vpPending;
    vpPending.Add(oIRenderPipelineSettings::GetStaticMetaClass());
    // The list is both queue and record of visited classes. It grows during the walk, so the count
    // is read on each turn and entries are reached by index. If A and B derive from the base and C
    // from both, it becomes base, A, B, C, and the caller receives A, B, C.
    for (std::uint32_t i = 0; i < vpPending.Count(); ++i)
        for (oCKindMetaClass* pDerived : vpPending[i]->GetDerivedClasses())
        {
            oIMetaClass* pClass = pDerived;
            if (vpPending.Find(pClass))
                continue;
            vpPending.Add(pClass);
            a_rvClasses.Add(pClass);
        }
}

void oCRenderPipeline::AddBloc(oIRenderPipelineBloc* a_pBloc)
{
    // The check keeps a bloc from receiving the same settings twice in one evaluation. Blocs are
    // served in the order they were added.
    if (a_pBloc != nullptr && !m_vpBlocs.Find(a_pBloc))
        m_vpBlocs.Add(a_pBloc);
}

void oCRenderPipeline::RemoveBloc(oIRenderPipelineBloc* a_pBloc)
{
    m_vpBlocs.Remove(a_pBloc);
}
