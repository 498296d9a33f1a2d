#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCUInt2.h"
#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/Render/Resources/Textures/oCRenderTarget.h"

#include <cstdint>

class oCGfxView;
class oCRenderPipeline;

// One stage of a render pipeline: it owns the render target it draws into,
// knows its pipeline, can be switched off, and is driven once per frame
// through Prepare, Parse, Render and Finish (each phase over the whole render
// list before the next, Render and Finish together per layer).
//
// The pipeline links the layers it draws through the node base (its render
// list). A layer whose in-use flag is set is a root of the render order: the
// pipeline orders from the in-use layers down their dependencies and disables
// the layers none of them reaches.
//
// Render targets made by the operations below come from the render-target
// library, are locked while they are built and are held counted; Prepare
// resizes the target with the view (scaled, or through the resize handler).
// Main thread only.
class oIRenderLayer : public oCTNodeListNode<oIRenderLayer, 0>
{
    oMETA_CLASS_DECLARE(oIRenderLayer);

public:
    static constexpr std::uint32_t ClassId = 0x048278CB;
    static constexpr const char* DefaultName = "UNNAMED Render Layer";

    // Told the view's size before a resized Prepare sets the target to it.
    using oFnResize = void (*)(void* a_pObject, const oCUInt2& a_rViewSize);

    explicit oIRenderLayer(const char* a_pName = DefaultName);
    oIRenderLayer(const oIRenderLayer&) = delete;
    oIRenderLayer& operator=(const oIRenderLayer&) = delete;

    virtual oIMetaClass* GetMetaClass() const;
    virtual std::uint32_t GetClassHash() const;
    // Releases the render target.
    virtual ~oIRenderLayer();

    // Lowers the order values (a_puOrders, parallel to the pipeline's
    // a_uCount layers) of what this layer reads; nothing here.
    virtual void ResolveOrder(oIRenderLayer* const* a_ppLayers, std::uint32_t a_uCount, std::uint32_t* a_puOrders);
    // The layers this one reads; null for a layer that reads none.
    virtual const oCTVector<oIRenderLayer*>* GetDependencyList() const { return nullptr; }
    virtual void SetPipeline(oCRenderPipeline* a_pPipeline);
    virtual void OnAdded() {}
    virtual void OnRemoved() {}
    // Resizes the render target: to the view's size when the resize handler
    // is set (after calling it), else to the view's size scaled when the
    // scale is above 0; nothing without a target.
    virtual void Prepare(oCRenderPipeline& a_rPipeline, oCGfxView& a_rView);
    virtual void Parse() {}
    virtual void Render(oCRenderPipeline& a_rPipeline, oCGfxView& a_rView) = 0;
    virtual void Finish(oCRenderPipeline& /*a_rPipeline*/, oCGfxView& /*a_rView*/) {}

    // --- render target. Each Create/Set/Share operation replaces the target
    // with a new one from the library (the previous one is dropped).
    // Given size: a_uCount colour textures of the format at 0..count-1 (at
    // most four) and, when asked, a depth texture of format Depth.
    void CreateRenderTarget(const oCUInt2& a_rSize, oETextureFormat a_eFormat, std::uint32_t a_uCount, bool a_bDepth);
    // The view's size (scaled when the scale is above 0), no depth.
    void CreateColorRenderTarget(const oCGfxView& a_rView, oETextureFormat a_eFormat, std::uint32_t a_uCount);
    // The view's size (scaled): one RGBA8 colour texture and a depth texture.
    void CreateColorDepthRenderTarget(const oCGfxView& a_rView);
    // The view's size (scaled): colours 0, 1, 2 of the three formats and a
    // depth texture.
    void CreateGBufferRenderTarget(const oCGfxView& a_rView, oETextureFormat a_eFormat0, oETextureFormat a_eFormat1,
                                   oETextureFormat a_eFormat2);
    // Sized as the colour texture (else the depth texture); uses the given
    // textures (counted) as colour 0 and depth; either may be null.
    void SetRenderTargetTextures(oCTexture* a_pColor, oCTexture* a_pDepth);
    // The other layer's target size, with its leading colour textures (index
    // 0 up to the first empty one) when its colours mark is set and its depth
    // texture when its depth mark is set, shared. Nothing when the other
    // layer has no target.
    void ShareRenderTarget(const oIRenderLayer& a_rOther);
    // Sized as the first texture; texture i as colour i for every non-null
    // one of the four, and the depth texture when not null.
    void SetRenderTargetTextureArray(oCTexture* const a_apColors[4], oCTexture* a_pDepth);
    // Keeps the target: under its lock colour 0 and depth become the given
    // textures (null empties the place). Nothing without a target.
    void ReplaceRenderTargetTextures(oCTexture* a_pColor, oCTexture* a_pDepth);

    oCRenderTarget* GetRenderTarget() const { return m_rRenderTarget.Get(); }
    // The view's size times the scale (each side truncated) when the scale
    // is above 0, else the view's size; never rounded up.
    oCUInt2 GetScaledSize(const oCGfxView& a_rView) const;
    // 0 without a target.
    std::uint32_t GetRenderTargetWidth() const;
    std::uint64_t GetRenderTargetMemorySize() const;

    void SetName(const char* a_pName) { m_sName = a_pName != nullptr ? a_pName : ""; }
    const oCString& GetName() const { return m_sName; }
    void SetSizeScale(float a_fScale) { m_fSizeScale = a_fScale; }
    oCRenderPipeline* GetPipeline() const { return m_pPipeline; }

    oCTResourcePtr<oCRenderTarget> m_rRenderTarget;
    float m_fSizeScale = 0.0f;
    bool m_bRoundUp = false;
    oCColor m_cClearColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_bClear = false;
    void* m_pResizeObject = nullptr;
    oFnResize m_pfnResize = nullptr;
    bool m_bInUse = false;
    bool m_bEnabled = true;
    std::int32_t m_iUserFlag = 0;
    // The layer's index in its pipeline's layers at the last order build:
    // the hint its own order resolution tries first.
    std::uint32_t m_uOrderIndex = 0xFFFFFFFFu;

protected:
    // The view's size, scaled when the scale is above 0.
    oCUInt2 GetTargetSizeFor(const oCGfxView& a_rView) const;
    // A new empty target of the size, locked; null when the library makes none.
    oCRenderTarget* BeginNewTarget(const oCUInt2& a_rSize);

    oCRenderPipeline* m_pPipeline = nullptr;
    oCString m_sName;
};

// The order resolution running on this thread: how deep its recursion is and
// whether it failed, and where. A dependency missing from the pipeline's
// layers fails it, and so does a recursion deeper than there are layers,
// which only a cycle makes; a failed resolution goes no deeper.
struct oSRenderOrderGuard
{
    std::uint32_t m_uDepth = 0;
    bool m_bFailed = false;
    bool m_bCycle = false;
    const oIRenderLayer* m_pFailedAt = nullptr;
};
inline thread_local oSRenderOrderGuard t_oRenderOrderGuard;

// The first index of the layer in the array, found by search; a_uCount when
// it is not there.
std::uint32_t oSearchRenderLayerIndex(oIRenderLayer* const* a_ppLayers, std::uint32_t a_uCount,
                                      const oIRenderLayer* a_pLayer);

// The layer's index in the array; a_uCount when it is not there. Only the
// address is compared, nothing is read through it: a dependency may name a
// layer that was removed from its pipeline and destroyed. The hint, an index
// where the caller found the layer before, is tried first and updated by a
// search that finds it elsewhere.
inline std::uint32_t oFindRenderLayerIndex(oIRenderLayer* const* a_ppLayers, std::uint32_t a_uCount,
                                           const oIRenderLayer* a_pLayer, std::uint32_t& a_ruHint)
{
    if (a_pLayer != nullptr && a_ruHint < a_uCount && a_ppLayers[a_ruHint] == a_pLayer)
        return a_ruHint;
    const std::uint32_t uIndex = oSearchRenderLayerIndex(a_ppLayers, a_uCount, a_pLayer);
    if (uIndex != a_uCount)
        a_ruHint = uIndex;
    return uIndex;
}

inline std::uint32_t oFindRenderLayerIndex(oIRenderLayer* const* a_ppLayers, std::uint32_t a_uCount,
                                           const oIRenderLayer* a_pLayer)
{
    return oSearchRenderLayerIndex(a_ppLayers, a_uCount, a_pLayer);
}

// A layer that reads the outputs of other layers of its pipeline (not owned).
// The order resolution puts every dependency before its reader: the reader's
// value v gives its n dependencies at most v - n + i - 1 (the first the
// smallest, the last two below v), then each dependency resolves in turn.
class oCDependantRenderLayer : public oIRenderLayer
{
    oMETA_CLASS_DECLARE(oCDependantRenderLayer);

public:
    static constexpr std::uint32_t ClassId = 0x0507F533;

    explicit oCDependantRenderLayer(const char* a_pName = DefaultName) : oIRenderLayer(a_pName) {}

    oIMetaClass* GetMetaClass() const override;
    std::uint32_t GetClassHash() const override;

    // Lowers the dependencies' values; a dependency is resolved again only
    // when this call left its value at the candidate (a value that stayed
    // lower was resolved when it was lowered), so shared dependencies cost no
    // repeated walks. A dependency missing from the array, or a recursion
    // deeper than the array is long (a cycle), fails the thread's order
    // guard and stops the walk; the pipeline then refuses the order.
    void ResolveOrder(oIRenderLayer* const* a_ppLayers, std::uint32_t a_uCount, std::uint32_t* a_puOrders) override;
    const oCTVector<oIRenderLayer*>* GetDependencyList() const override { return &m_vpDependencies; }
    void Render(oCRenderPipeline&, oCGfxView&) override {}

    std::uint32_t GetDependencyCount() const { return m_vpDependencies.Count(); }
    const oCTVector<oIRenderLayer*>& GetDependencies() const { return m_vpDependencies; }
    oIRenderLayer* GetDependency(std::uint32_t a_uIndex) const { return m_vpDependencies[a_uIndex]; }
    void SetDependency(std::uint32_t a_uIndex, oIRenderLayer* a_pLayer) { m_vpDependencies[a_uIndex] = a_pLayer; }
    void AddDependency(oIRenderLayer* a_pLayer) { m_vpDependencies.Add(a_pLayer); }
    // Count 0, buffer kept.
    void ClearDependencies();

private:
    oCTVector<oIRenderLayer*> m_vpDependencies;
    // Per dependency, its index in the layers at the last resolution: tried
    // first, checked by address (a stale one is only a missed guess).
    oCTVector<std::uint32_t> m_vuDependencyHints;
};
