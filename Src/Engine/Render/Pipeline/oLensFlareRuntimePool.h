#pragma once

#include "Engine/Render/Pipeline/oCQueryRenderLayer.h"
#include "Engine/Render/Pipeline/oRenderSettingsRuntimes.h"

#include <cstdint>

class oCLensRenderLayer;
class oCRenderPipeline;
class oILensFlareRsRuntime;

// The source callback of a flare: called with the record to fill.
struct oSLensFlareSourceCallback
{
    using oFnFill = void (*)(void* a_pObject, oSLensFlareSource& a_rSource);
    void* m_pObject = nullptr;
    oFnFill m_pfnFill = nullptr;

    bool IsSet() const { return m_pObject != nullptr || m_pfnFill != nullptr; }
};

// The runtimes of one flare's settings group: it puts their quads into a
// lens layer and is the one source of the light for all of them (the
// owner's callback, then the visibility query). Lens-flare runtimes only
// (other runtimes added are held but never placed). Main thread only; no
// lock.
class oCLensFlareRuntimePool : public oCTRsRuntimePool<oIRsRuntime>
{
public:
    oCLensFlareRuntimePool() = default;
    // Detaches, then destroys the runtimes (each leaving its source first).
    ~oCLensFlareRuntimePool() override;

    // Sets the runtime's source to this pool; when attached, links its quad
    // into the bucket of its material, texture and flag 0.
    void OnRuntimeAdded(oIRsRuntime* a_pRuntime) override;
    // Takes the runtime's quad out of the layer when attached; clears its
    // source.
    void OnRuntimeRemoved(oIRsRuntime* a_pRuntime) override;

    // Calls the callback with the record (when it is set), then reads the
    // query record (when one is set) for the frame of the layer's pipeline.
    void ReadSource(oSLensFlareSource& a_rSource);
    // The callback alone (when it is set).
    void FillSource(oSLensFlareSource& a_rSource);
    // Remembers the layer and links every runtime's quad into the bucket of
    // its material, texture and the flag (a pool attached elsewhere detaches
    // first). Null detaches.
    void SetLayer(oCLensRenderLayer* a_pLayer, std::uint8_t a_u8Flag);
    // Unlinks every runtime's quad (emptied buckets go), then clears the
    // layer.
    void Detach();

    bool IsAttached() const { return m_pLayer != nullptr; }
    oCLensRenderLayer* GetLayer() const { return m_pLayer; }
    void SetQuery(oSLensFlareQuery* a_pQuery) { m_pQuery = a_pQuery; }
    oSLensFlareQuery* GetQuery() const { return m_pQuery; }
    void SetSourceCallback(const oSLensFlareSourceCallback& a_rCallback) { m_oCallback = a_rCallback; }
    const oSLensFlareSourceCallback& GetSourceCallback() const { return m_oCallback; }

private:
    static oILensFlareRsRuntime* AsLensRuntime(oIRsRuntime* a_pRuntime);

    oSLensFlareQuery* m_pQuery = nullptr;
    oCLensRenderLayer* m_pLayer = nullptr;
    oSLensFlareSourceCallback m_oCallback;
};

// The shared layers of the engine's main pipeline (the first of their
// class) that runtime helpers use when they are given no layer of their
// own. Both are looked up at every request, so a layer the pipeline's owner
// replaced or destroyed is never used; the lens layer's count of holders
// rises only when a layer was found (a failed lookup is tried again at the
// next request). Main thread only.
oCLensRenderLayer* oAcquireSharedLensLayer();
void oReleaseSharedLensLayer();
std::uint32_t oGetSharedLensLayerCount();
oCQueryRenderLayer* oFindSharedQueryLayer();
// Gives a pipeline the shared layers of its flares, before its render order
// is built: a query layer drawing into the depth layer's target (its
// spheres tested against that layer's depth, the target followed when the
// depth layer replaces it) and a lens layer drawn over
// what the pipeline's in-use layers make (it reads them and the query layer)
// into the view's target, the new root of the render order. Both take the
// pipeline's view camera while they have none of their own. The lens layer
// is returned (null without a depth layer).
oCLensRenderLayer* oAddLensFlareLayers(oCRenderPipeline& a_rPipeline, const oIRenderLayer* a_pDepthLayer);

// The pipeline the shared layers are looked up in: the main view's by
// default; tests and tools may give another (null: the main view's again).
void oSetLensFlarePipelineOverride(oCRenderPipeline* a_pPipeline);
oCRenderPipeline* oGetLensFlarePipeline();

// What a flare owner needs around a pool (class 195928890, a reflected value
// class without members): the group to show, the layer (its own or the
// shared one), a query record with its radius, and the rule that keeps the
// pool attached exactly while the flare is enabled and has a group.
class oCLensFlareRuntimeHelper
{
    oMETA_CLASS_DECLARE(oCLensFlareRuntimeHelper);

public:
    static constexpr std::uint32_t ClassId = 195928890;
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCLensFlareRuntimeHelper() = default;
    // Copies the own-source byte, the source, the explicit layer, the
    // enabled and use-query bytes, the query radius and the group; the copy
    // has no runtimes and no layer yet (filled at its next attach), a fresh
    // query record, and its own source copy when the original used one.
    oCLensFlareRuntimeHelper(const oCLensFlareRuntimeHelper& a_rOther);
    oCLensFlareRuntimeHelper& operator=(const oCLensFlareRuntimeHelper&) = delete;
    // Shuts down when the owner did not.
    ~oCLensFlareRuntimeHelper();

    void Attach();
    void Detach();
    void SetEnabled(bool a_bEnabled);
    void SetGroup(oIRsSettingsGroup* a_pGroup);
    void SetLayer(oCLensRenderLayer* a_pLayer);
    void SetUseQuery(bool a_bUseQuery);
    void SetQueryRadius(float a_fRadius);
    bool IsActive() const { return m_bEnabled && m_pGroup != nullptr; }
    bool IsAttached() const { return m_oPool.IsAttached(); }
    // The pool's callback copies the helper's own source record.
    void UseOwnSource();
    // Clears an own-source callback, detaches, discards the pending queries
    // of the record and destroys the runtimes.
    void Shutdown();

    bool IsEnabled() const { return m_bEnabled; }
    bool GetUseQuery() const { return m_bUseQuery; }
    float GetQueryRadius() const { return m_fQueryRadius; }
    oIRsSettingsGroup* GetGroup() const { return m_pGroup; }
    oCLensRenderLayer* GetExplicitLayer() const { return m_pLayer; }
    oCLensFlareRuntimePool& GetPool() { return m_oPool; }
    oSLensFlareQuery& GetQuery() { return m_oQuery; }
    oSLensFlareSource& GetOwnSource() { return m_oSource; }

private:
    // Attach or detach as IsActive says.
    void Refresh();
    static void FillOwnSource(void* a_pObject, oSLensFlareSource& a_rSource);

    bool m_bOwnSource = false;
    oSLensFlareSource m_oSource;
    oCLensFlareRuntimePool m_oPool;
    oCLensRenderLayer* m_pLayer = nullptr;
    oSLensFlareQuery m_oQuery;
    bool m_bEnabled = true;
    bool m_bUseQuery = true;
    float m_fQueryRadius = 0.1f;
    oIRsSettingsGroup* m_pGroup = nullptr;
    // This attach took the shared lens layer (released at detach).
    bool m_bHoldsSharedLayer = false;
};
