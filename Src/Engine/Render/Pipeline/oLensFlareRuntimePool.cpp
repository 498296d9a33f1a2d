/*
 * Connects the runtimes of a settings group to a lens layer and feeds them the position, direction
 * and intensity of a flare. A pool adds its lens runtimes to the layer as quads and acts as their
 * source: it pulls values from a callback and, when a query is set, passes them through the query
 * reader. The helper wraps one pool, decides when it is attached and registers its query with the
 * query layer. It uses the layer it was given, or else one found in the pipeline, whose users are
 * counted at file level.
 */
#include "Engine/Render/Pipeline/oLensFlareRuntimePool.h"

#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Pipeline/oCLensRenderLayer.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oLensFlareSettings.h"
#include "Engine/Render/Pipeline/oMainRenderView.h"

oMETA_CLASS_DEFINE_CONCRETE(oCLensFlareRuntimeHelper, oCLensFlareRuntimeHelper::ClassId, oCNullClass, oEMetaRoute::None)

namespace oLensFlarePoolImpl
{
// Only a tally of users: the layer belongs to the pipeline, and nothing is destroyed when this
// reaches 0.
std::uint32_t s_uSharedLensCount = 0;
oCRenderPipeline* s_pPipelineOverride = nullptr;
} // namespace oLensFlarePoolImpl

// --- pool

oCLensFlareRuntimePool::~oCLensFlareRuntimePool()
{
    Detach();
    // The runtimes go while this pool's hooks still run.
    (void)DestroyAll(); // a teardown goes on
}

oILensFlareRsRuntime* oCLensFlareRuntimePool::AsLensRuntime(oIRsRuntime* a_pRuntime)
{
    // Gives null for a runtime of another kind. The callers skip those, so a pool may hold
    // runtimes that draw no lens quad.
    return dynamic_cast<oILensFlareRsRuntime*>(a_pRuntime);
}

void oCLensFlareRuntimePool::OnRuntimeAdded(oIRsRuntime* a_pRuntime)
{
    oILensFlareRsRuntime* pRuntime = AsLensRuntime(a_pRuntime);
    if (pRuntime == nullptr)
        return;
    pRuntime->SetSource(this);
    if (m_pLayer != nullptr)
        m_pLayer->AddQuad(pRuntime, 0);
}

void oCLensFlareRuntimePool::OnRuntimeRemoved(oIRsRuntime* a_pRuntime)
{
    oILensFlareRsRuntime* pRuntime = AsLensRuntime(a_pRuntime);
    if (pRuntime == nullptr)
        return;
    if (oCLensRenderLayer* pLayer = pRuntime->GetLayer())
        pLayer->RemoveQuad(pRuntime);
    pRuntime->SetSource(nullptr);
}

void oCLensFlareRuntimePool::FillSource(oSLensFlareSource& a_rSource)
{
    if (m_oCallback.IsSet() && m_oCallback.m_pfnFill != nullptr)
        m_oCallback.m_pfnFill(m_oCallback.m_pObject, a_rSource);
}

void oCLensFlareRuntimePool::ReadSource(oSLensFlareSource& a_rSource)
{
    // The callback goes first, because the query reader works on the values it fills in. Without a
    // query they go out as they are.
    FillSource(a_rSource);
    if (m_pQuery == nullptr)
        return;
    const oCRenderPipeline* pPipeline = m_pLayer != nullptr ? m_pLayer->GetPipeline() : nullptr;
    oReadLensFlareQuery(*m_pQuery, a_rSource, pPipeline != nullptr ? pPipeline->GetFrameCount() : 0u,
                        oIsLastFrameLensFlareQuery());
}

void oCLensFlareRuntimePool::SetLayer(oCLensRenderLayer* a_pLayer, std::uint8_t a_u8Flag)
{
    // Must come before the assignment: Detach sets m_pLayer to null and would wipe out the new
    // layer.
    if (m_pLayer != nullptr)
        Detach();
    m_pLayer = a_pLayer;
    if (a_pLayer == nullptr)
        return;
    for (oIRsRuntime* pRuntime : m_vpRuntimes)
        if (oILensFlareRsRuntime* pLens = AsLensRuntime(pRuntime))
            a_pLayer->AddQuad(pLens, a_u8Flag);
}

void oCLensFlareRuntimePool::Detach()
{
    // Each quad leaves the layer it is in: a layer destroyed meanwhile has
    // already taken its quads out.
    for (oIRsRuntime* pRuntime : m_vpRuntimes)
        if (oILensFlareRsRuntime* pLens = AsLensRuntime(pRuntime))
            if (oCLensRenderLayer* pLayer = pLens->GetLayer())
                pLayer->RemoveQuad(pLens);
    m_pLayer = nullptr;
}

// --- shared layers

void oSetLensFlarePipelineOverride(oCRenderPipeline* a_pPipeline)
{
    oLensFlarePoolImpl::s_pPipelineOverride = a_pPipeline;
}

oCRenderPipeline* oGetLensFlarePipeline()
{
    return oLensFlarePoolImpl::s_pPipelineOverride != nullptr ? oLensFlarePoolImpl::s_pPipelineOverride
                                                              : oGetMainRenderPipeline();
}

oCLensRenderLayer* oAcquireSharedLensLayer()
{
    oCRenderPipeline* pPipeline = oGetLensFlarePipeline();
    oCLensRenderLayer* pLayer =
        pPipeline != nullptr
            ? static_cast<oCLensRenderLayer*>(pPipeline->FindLayerByClass(oCLensRenderLayer::GetStaticMetaClass()))
            : nullptr;
    // Only a layer that was found is counted, so each result other than null needs one
    // oReleaseSharedLensLayer.
    if (pLayer != nullptr)
        ++oLensFlarePoolImpl::s_uSharedLensCount;
    return pLayer;
}

void oReleaseSharedLensLayer()
{
    // A surplus release is ignored; the unsigned count would otherwise wrap from 0 to 4294967295.
    if (oLensFlarePoolImpl::s_uSharedLensCount > 0)
        --oLensFlarePoolImpl::s_uSharedLensCount;
}

std::uint32_t oGetSharedLensLayerCount()
{
    return oLensFlarePoolImpl::s_uSharedLensCount;
}

oCLensRenderLayer* oAddLensFlareLayers(oCRenderPipeline& a_rPipeline, const oIRenderLayer* a_pDepthLayer)
{
    // Tested before anything is allocated, so a null depth layer leaves the pipeline as it was.
    if (a_pDepthLayer == nullptr)
        return nullptr;
    auto* pQueries = new oCQueryRenderLayer();
    pQueries->SetDepthSource(a_pDepthLayer);
    auto* pLens = new oCLensRenderLayer();
    // Neither new layer is in the pipeline yet. The loop therefore cannot make the lens layer
    // depend on itself, and the query layer needs its own AddDependency below.
    for (std::uint32_t i = 0; i < a_rPipeline.GetLayerCount(); ++i)
        if (a_rPipeline.GetLayer(i)->m_bInUse)
            pLens->AddDependency(a_rPipeline.GetLayer(i));
    pLens->AddDependency(pQueries);
    pLens->m_bInUse = true;
    a_rPipeline.AddLayer(pQueries);
    a_rPipeline.AddLayer(pLens);
    return pLens;
}

oCQueryRenderLayer* oFindSharedQueryLayer()
{
    oCRenderPipeline* pPipeline = oGetLensFlarePipeline();
    return pPipeline != nullptr ? static_cast<oCQueryRenderLayer*>(
                                      pPipeline->FindLayerByClass(oCQueryRenderLayer::GetStaticMetaClass()))
                                : nullptr;
}

// --- helper

void oCLensFlareRuntimeHelper::RegisterMembers(oCMetaClass*) {}

// The pool itself is not copied: the new one starts without runtimes or layer, and the copy shows
// its flare only once a Refresh attaches it. A callback set from outside still names the object
// that feeds the original.
oCLensFlareRuntimeHelper::oCLensFlareRuntimeHelper(const oCLensFlareRuntimeHelper& a_rOther)
    : m_bOwnSource(a_rOther.m_bOwnSource), m_oSource(a_rOther.m_oSource), m_pLayer(a_rOther.m_pLayer),
      m_oQuery(a_rOther.m_oQuery), m_bEnabled(a_rOther.m_bEnabled), m_bUseQuery(a_rOther.m_bUseQuery),
      m_fQueryRadius(a_rOther.m_fQueryRadius), m_pGroup(a_rOther.m_pGroup)
{
    // An own source reads this helper's copy, not the original's.
    if (m_bOwnSource)
        UseOwnSource();
    else
        m_oPool.SetSourceCallback(a_rOther.m_oPool.GetSourceCallback());
}

oCLensFlareRuntimeHelper::~oCLensFlareRuntimeHelper()
{
    Shutdown();
}

void oCLensFlareRuntimeHelper::Attach()
{
    if (m_pGroup != nullptr && !m_pGroup->UpdateRuntimePool(m_oPool))
        return;
    oCLensRenderLayer* pLayer = m_pLayer;
    if (pLayer == nullptr)
    {
        pLayer = oAcquireSharedLensLayer();
        // Remembers where the layer came from, as Detach may give back a count only for one that
        // was looked up, not for one set through SetLayer.
        m_bHoldsSharedLayer = pLayer != nullptr;
    }
    // Without a layer the helper stays detached: nothing is registered, so
    // the next attach does not list the record twice.
    if (pLayer == nullptr)
        return;
    m_oPool.SetLayer(pLayer, m_bUseQuery ? 1 : 0);
    if (m_bUseQuery)
    {
        m_oPool.SetQuery(&m_oQuery);
        m_oQuery.m_fRadius = m_fQueryRadius;
        // The query layer draws before the flare reads its source: the first
        // query measures the light where it is now, not the record's last
        // position (the origin for a new record).
        oSLensFlareSource oSource;
        m_oPool.FillSource(oSource);
        m_oQuery.m_v3Position = oSource.m_v3Position;
        // An intensity of 1 enables the query; at 0 it is registered all the same, but disabled.
        m_oQuery.m_bEnabled = oSource.m_fIntensity > 0.0f;
        if (oCQueryRenderLayer* pQueries = oFindSharedQueryLayer())
            pQueries->RegisterQuery(&m_oQuery);
    }
}

void oCLensFlareRuntimeHelper::Detach()
{
    m_oPool.Detach();
    if (m_bHoldsSharedLayer)
    {
        oReleaseSharedLensLayer();
        m_bHoldsSharedLayer = false;
    }
    // The flag must still have the value it had in Attach, or the query would stay registered with
    // the layer. That is why SetUseQuery changes it between Detach and Attach.
    if (m_bUseQuery)
    {
        m_oPool.SetQuery(nullptr);
        if (oCQueryRenderLayer* pQueries = oFindSharedQueryLayer())
            pQueries->UnregisterQuery(&m_oQuery);
    }
}

void oCLensFlareRuntimeHelper::Refresh()
{
    // Acts only when the wanted and the actual state differ, so repeated calls neither add quads
    // twice nor give a shared count back twice.
    if (IsActive() && !IsAttached())
        Attach();
    else if (!IsActive() && IsAttached())
        Detach();
}

void oCLensFlareRuntimeHelper::SetEnabled(bool a_bEnabled)
{
    m_bEnabled = a_bEnabled;
    Refresh();
}

void oCLensFlareRuntimeHelper::SetGroup(oIRsSettingsGroup* a_pGroup)
{
    if (a_pGroup != m_pGroup && IsAttached())
        Detach();
    m_pGroup = a_pGroup;
    Refresh();
}

void oCLensFlareRuntimeHelper::SetLayer(oCLensRenderLayer* a_pLayer)
{
    if (a_pLayer == m_pLayer)
        return;
    if (IsAttached())
        Detach();
    // Null does not mean that the flare has no layer: Attach then falls back to the shared lookup.
    m_pLayer = a_pLayer;
    if (IsActive())
        Attach();
}

void oCLensFlareRuntimeHelper::SetUseQuery(bool a_bUseQuery)
{
    if (a_bUseQuery == m_bUseQuery)
        return;
    if (IsAttached())
    {
        Detach();
        m_bUseQuery = a_bUseQuery;
        Attach();
    }
    else
        m_bUseQuery = a_bUseQuery;
}

void oCLensFlareRuntimeHelper::SetQueryRadius(float a_fRadius)
{
    if (a_fRadius == m_fQueryRadius)
        return;
    m_fQueryRadius = a_fRadius;
    // Written to the query as well, so an attached helper takes the new radius without being
    // attached again.
    m_oQuery.m_fRadius = a_fRadius;
}

void oCLensFlareRuntimeHelper::FillOwnSource(void* a_pObject, oSLensFlareSource& a_rSource)
{
    a_rSource = static_cast<oCLensFlareRuntimeHelper*>(a_pObject)->m_oSource;
}

void oCLensFlareRuntimeHelper::UseOwnSource()
{
    m_bOwnSource = true;
    m_oPool.SetSourceCallback({this, &FillOwnSource});
}

void oCLensFlareRuntimeHelper::Shutdown()
{
    // An own source points back into this helper and is cut off here. A callback set from outside
    // is kept, so a helper that is shut down when its object unregisters can be attached again
    // later.
    if (m_bOwnSource)
        m_oPool.SetSourceCallback({});
    if (IsAttached())
        Detach();
    if (oIRenderModule* pModule = oIRenderModule::GetInstance())
        m_oQuery.DiscardPending(*pModule);
    (void)m_oPool.DestroyAll(); // a teardown goes on
}
