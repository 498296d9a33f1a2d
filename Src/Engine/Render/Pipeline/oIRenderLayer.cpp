/*
 * Makes, resizes and shares the render targets of pipeline layers, and lowers order values so that
 * what a layer reads comes before it. Operations that give a layer a new target start with
 * BeginNewTarget, which returns it locked with its size stored; they then attach textures, set the
 * colour count and unlock it. Order resolution is a recursive walk over the pipeline's layer
 * array. Its depth and failure sit in a thread-local guard shared by the nested calls, so a failed
 * guard has to be reset before another walk.
 */
#include "Engine/Render/Pipeline/oIRenderLayer.h"

#include "Engine/Render/Pipeline/oCGfxView.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIRenderLayer, oIRenderLayer::ClassId, oCNullClass, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCDependantRenderLayer, oCDependantRenderLayer::ClassId, oIRenderLayer,
                            oEMetaRoute::Virtual)

oIRenderLayer::oIRenderLayer(const char* a_pName) : m_sName(a_pName != nullptr ? a_pName : "") {}

oIRenderLayer::~oIRenderLayer()
{
    m_rRenderTarget.Release();
}

oIMetaClass* oIRenderLayer::GetMetaClass() const
{
    return GetStaticMetaClass();
}

std::uint32_t oIRenderLayer::GetClassHash() const
{
    return ClassId;
}

void oIRenderLayer::ResolveOrder(oIRenderLayer* const*, std::uint32_t, std::uint32_t*) {}

void oIRenderLayer::SetPipeline(oCRenderPipeline* a_pPipeline)
{
    m_pPipeline = a_pPipeline;
}

void oIRenderLayer::Prepare(oCRenderPipeline&, oCGfxView& a_rView)
{
    oCRenderTarget* pTarget = m_rRenderTarget.Get();
    if (pTarget == nullptr)
        return;
    const oCUInt2 oViewSize = a_rView.GetSize();
    // Either resize member is enough to make the target follow the full view size, and the scale
    // is then ignored; an object without a function resizes with no call. With neither set and a
    // scale of 0, the target keeps its size.
    if (m_pResizeObject != nullptr || m_pfnResize != nullptr)
    {
        if (m_pfnResize != nullptr)
            m_pfnResize(m_pResizeObject, oViewSize);
        pTarget->SetSize(oViewSize);
    }
    else if (m_fSizeScale > 0.0f)
        pTarget->SetScaledSize(m_fSizeScale, oViewSize, m_bRoundUp);
}

oCUInt2 oIRenderLayer::GetTargetSizeFor(const oCGfxView& a_rView) const
{
    return GetScaledSize(a_rView);
}

oCUInt2 oIRenderLayer::GetScaledSize(const oCGfxView& a_rView) const
{
    const oCUInt2 oViewSize = a_rView.GetSize();
    if (!(m_fSizeScale > 0.0f))
        return oViewSize;
    // Rounding is off here whatever m_bRoundUp says, while Prepare passes that flag on: a 1281 by
    // 721 view at scale 0.5 gives 640 by 360 here, and Prepare may settle on another size.
    return oCUInt2(oScaleRenderTargetSide(oViewSize.m_uX, m_fSizeScale, false),
                   oScaleRenderTargetSide(oViewSize.m_uY, m_fSizeScale, false));
}

std::uint32_t oIRenderLayer::GetRenderTargetWidth() const
{
    return m_rRenderTarget ? m_rRenderTarget->m_uWidth : 0u;
}

std::uint64_t oIRenderLayer::GetRenderTargetMemorySize() const
{
    return m_rRenderTarget ? m_rRenderTarget->GetMemorySize() : 0u;
}

// Replaces the layer's target, so a caller must first read what it needs from the old one. When
// the library makes none, the layer is left without a target; otherwise the caller has to unlock
// the result after attaching its textures.
oCRenderTarget* oIRenderLayer::BeginNewTarget(const oCUInt2& a_rSize)
{
    oCTResourcePtr<oCRenderTarget> pNew;
    oCreateRuntimeRenderTarget(pNew);
    m_rRenderTarget = pNew;
    oCRenderTarget* pTarget = m_rRenderTarget.Get();
    if (pTarget == nullptr)
        return nullptr;
    pTarget->Lock();
    pTarget->StoreSize(a_rSize);
    return pTarget;
}

void oIRenderLayer::CreateRenderTarget(const oCUInt2& a_rSize, oETextureFormat a_eFormat, std::uint32_t a_uCount,
                                       bool a_bDepth)
{
    oCRenderTarget* pTarget = BeginNewTarget(a_rSize);
    if (pTarget == nullptr)
        return;
    // The clamp keeps the indices within the target's colour places: a count of 6 makes 4 textures
    // and stores 4.
    const std::uint32_t uCount = a_uCount < oCRenderTarget::MaxColors ? a_uCount : oCRenderTarget::MaxColors;
    for (std::uint32_t i = 0; i < uCount; ++i)
        pTarget->CreateColorTexture(a_eFormat, i);
    pTarget->m_uColorCount = std::uint8_t(uCount);
    if (a_bDepth)
        pTarget->CreateDepthTexture(oETextureFormat::Depth);
    pTarget->Unlock();
}

void oIRenderLayer::CreateColorRenderTarget(const oCGfxView& a_rView, oETextureFormat a_eFormat, std::uint32_t a_uCount)
{
    CreateRenderTarget(GetTargetSizeFor(a_rView), a_eFormat, a_uCount, false);
}

void oIRenderLayer::CreateColorDepthRenderTarget(const oCGfxView& a_rView)
{
    CreateRenderTarget(GetTargetSizeFor(a_rView), oETextureFormat::RGBA8, 1, true);
}

void oIRenderLayer::CreateGBufferRenderTarget(const oCGfxView& a_rView, oETextureFormat a_eFormat0,
                                              oETextureFormat a_eFormat1, oETextureFormat a_eFormat2)
{
    oCRenderTarget* pTarget = BeginNewTarget(GetTargetSizeFor(a_rView));
    if (pTarget == nullptr)
        return;
    pTarget->CreateColorTexture(a_eFormat0, 0);
    pTarget->CreateColorTexture(a_eFormat1, 1);
    pTarget->CreateColorTexture(a_eFormat2, 2);
    pTarget->m_uColorCount = 3;
    pTarget->CreateDepthTexture(oETextureFormat::Depth);
    pTarget->Unlock();
}

namespace oRenderLayerImpl
{
oCUInt2 TextureSize(const oCTexture* a_pTexture)
{
    if (a_pTexture == nullptr || a_pTexture->m_uWidth == oCTexture::NoSize || a_pTexture->m_uHeight == oCTexture::NoSize)
        return oCUInt2();
    return oCUInt2(a_pTexture->m_uWidth, a_pTexture->m_uHeight);
}
} // namespace oRenderLayerImpl

void oIRenderLayer::SetRenderTargetTextures(oCTexture* a_pColor, oCTexture* a_pDepth)
{
    const oCTexture* pSizer = a_pColor != nullptr ? a_pColor : a_pDepth;
    oCRenderTarget* pTarget = BeginNewTarget(oRenderLayerImpl::TextureSize(pSizer));
    if (pTarget == nullptr)
        return;
    pTarget->SetColorTexture(a_pColor, 0);
    pTarget->m_uColorCount = a_pColor != nullptr ? 1 : 0;
    pTarget->SetDepthTexture(a_pDepth);
    pTarget->Unlock();
}

void oIRenderLayer::ShareRenderTarget(const oIRenderLayer& a_rOther)
{
    const oCRenderTarget* pOther = a_rOther.m_rRenderTarget.Get();
    if (pOther == nullptr)
        return;
    // Hold the other target while this layer's is replaced (they may be one).
    oCTResourcePtr<oCRenderTarget> pKeep = a_rOther.m_rRenderTarget;
    oCRenderTarget* pTarget = BeginNewTarget(pOther->GetSize());
    if (pTarget == nullptr)
        return;
    std::uint32_t uShared = 0;
    // Stops at the first empty place, so textures at 0, 1 and 3 share only 0 and 1 and give a
    // count of 2. Without the colours mark the count stays 0.
    if (pOther->m_bColorMade)
        while (uShared < oCRenderTarget::MaxColors && pOther->m_rColor[uShared])
        {
            pTarget->SetColorTexture(pOther->m_rColor[uShared].Get(), uShared);
            ++uShared;
        }
    pTarget->m_uColorCount = std::uint8_t(uShared);
    if (pOther->m_bHasDepth && pOther->m_rDepth)
        pTarget->SetDepthTexture(pOther->m_rDepth.Get());
    pTarget->Unlock();
}

void oIRenderLayer::SetRenderTargetTextureArray(oCTexture* const a_apColors[4], oCTexture* a_pDepth)
{
    oCRenderTarget* pTarget = BeginNewTarget(oRenderLayerImpl::TextureSize(a_apColors[0]));
    if (pTarget == nullptr)
        return;
    std::uint32_t uCount = 0;
    // Gaps are kept, and the count is the highest used index plus one: textures at 0 and 2 give 3,
    // with place 1 empty.
    for (std::uint32_t i = 0; i < oCRenderTarget::MaxColors; ++i)
        if (a_apColors[i] != nullptr)
        {
            pTarget->SetColorTexture(a_apColors[i], i);
            uCount = i + 1;
        }
    pTarget->m_uColorCount = std::uint8_t(uCount);
    if (a_pDepth != nullptr)
        pTarget->SetDepthTexture(a_pDepth);
    pTarget->Unlock();
}

void oIRenderLayer::ReplaceRenderTargetTextures(oCTexture* a_pColor, oCTexture* a_pDepth)
{
    oCRenderTarget* pTarget = m_rRenderTarget.Get();
    if (pTarget == nullptr)
        return;
    pTarget->Lock();
    pTarget->SetColorTexture(a_pColor, 0);
    // The count can only rise from 0 to 1 here: a target with 3 colours keeps 3, and a null colour
    // leaves it unchanged.
    if (a_pColor != nullptr && pTarget->m_uColorCount == 0)
        pTarget->m_uColorCount = 1;
    pTarget->SetDepthTexture(a_pDepth);
    pTarget->Unlock();
}

std::uint32_t oSearchRenderLayerIndex(oIRenderLayer* const* a_ppLayers, std::uint32_t a_uCount,
                                      const oIRenderLayer* a_pLayer)
{
    if (a_pLayer == nullptr)
        return a_uCount;
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        if (a_ppLayers[i] == a_pLayer)
            return i;
    return a_uCount;
}

// --- dependant layer ------------------------------------------------------------------

oIMetaClass* oCDependantRenderLayer::GetMetaClass() const
{
    return GetStaticMetaClass();
}

std::uint32_t oCDependantRenderLayer::GetClassHash() const
{
    return ClassId;
}

// The hints stay: the next resolution refills them if the number of dependencies differs, and
// otherwise checks each by address.
void oCDependantRenderLayer::ClearDependencies()
{
    m_vpDependencies.SetCount(0);
}

void oCDependantRenderLayer::ResolveOrder(oIRenderLayer* const* a_ppLayers, std::uint32_t a_uCount,
                                          std::uint32_t* a_puOrders)
{
    oSRenderOrderGuard& rGuard = t_oRenderOrderGuard;
    const std::uint32_t uMe = oFindRenderLayerIndex(a_ppLayers, a_uCount, this, m_uOrderIndex);
    if (uMe == a_uCount || rGuard.m_bFailed)
        return;
    // A path that repeats no layer reaches at most depth a_uCount - 1, so with 3 layers a depth of
    // 3 means one was met twice.
    if (rGuard.m_uDepth >= a_uCount)
    {
        rGuard.m_bFailed = rGuard.m_bCycle = true;
        rGuard.m_pFailedAt = this;
        return;
    }
    const std::uint32_t uDependencies = m_vpDependencies.Count();
    if (m_vuDependencyHints.Count() != uDependencies)
    {
        // 0xFFFFFFFF is below no layer count, so each refilled hint misses and the lookup falls
        // back to the search.
        m_vuDependencyHints.SetCount(uDependencies);
        for (std::uint32_t& ruHint : m_vuDependencyHints)
            ruHint = 0xFFFFFFFFu;
    }
    std::uint32_t* puHints = m_vuDependencyHints.Data();
    for (std::uint32_t i = 0; i < uDependencies; ++i)
    {
        const std::uint32_t uDependency = oFindRenderLayerIndex(a_ppLayers, a_uCount, m_vpDependencies[i], puHints[i]);
        if (uDependency == a_uCount || uDependency == uMe)
        {
            // A layer reading itself is the shortest cycle; lowering its own
            // value would never recurse, so it is caught here.
            rGuard.m_bFailed = true;
            rGuard.m_bCycle = uDependency == uMe;
            rGuard.m_pFailedAt = this;
            return;
        }
        // Unsigned on purpose: the values count down from 0xFFFFFFFF.
        const std::uint32_t uCandidate = a_puOrders[uMe] - uDependencies + i - 1u;
        // Values are only ever lowered, which keeps a shared dependency before the readers already
        // handled. With a value of 100 and three dependencies the candidates are 96, 97 and 98.
        if (uCandidate < a_puOrders[uDependency])
            a_puOrders[uDependency] = uCandidate;
    }
    // Recursion waits until the values above are lowered, since one dependency may read another.
    // Say this layer has 100 and reads B and C, and B reads C: B gets 97 and C 98, then B's call
    // lowers C to 95 and resolves it, so C no longer matches 98 and is skipped here.
    for (std::uint32_t i = 0; i < uDependencies; ++i)
    {
        // The pointer is called through only after its address was found among the pipeline's
        // layers, because a dependency may name a destroyed layer.
        oIRenderLayer* pDependency = m_vpDependencies[i];
        // Every dependency was found above, at its hint.
        const std::uint32_t uDependency = puHints[i];
        const std::uint32_t uCandidate = a_puOrders[uMe] - uDependencies + i - 1u;
        if (a_puOrders[uDependency] == uCandidate)
        {
            ++rGuard.m_uDepth;
            pDependency->ResolveOrder(a_ppLayers, a_uCount, a_puOrders);
            // Undone before the failure check, so the depth returns to its starting value however
            // the walk ends.
            --rGuard.m_uDepth;
            if (rGuard.m_bFailed)
                return;
        }
    }
}
