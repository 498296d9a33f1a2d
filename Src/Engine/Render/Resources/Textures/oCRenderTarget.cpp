/*
 * Joins colour and depth textures of one size into a target that the render module turns into a
 * framebuffer. CreateApiObject goes to the module only if IsComplete accepts the attachments. A
 * size change passes from SetSize to the colour and depth textures and ends in Unlock, which
 * builds the framebuffer again if there was one. New attachments take the size held at that
 * moment, so the size is set before they are made.
 */
#include "Engine/Render/Resources/Textures/oCRenderTarget.h"

#include "Engine/Render/Module/oIRenderModule.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCRenderTarget, oCRenderTarget::ClassId, oIResource, oEMetaRoute::Virtual)

void oCRenderTarget::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("RenderTarget"));
    GetLibrary().m_au8OptionSwitches[0] = 1;
}

oCRenderTarget::~oCRenderTarget()
{
    m_rExtraRef.Release();
    for (oCTResourcePtr<oCTexture>& r : m_rExtra)
        r.Release();
    m_rDepth.Release();
    for (oCTResourcePtr<oCTexture>& r : m_rColor)
        r.Release();
}

// Unlike oCTexture::Unlock this looks at no dirty flags. m_bLocked drops only at the end, so it is
// still set while the module works.
void oCRenderTarget::Unlock()
{
    if (m_uApiObjectCreated == 1 && CreateApiObject())
        m_uApiObjectCreated = 1;
    m_bLocked = false;
}

bool oCRenderTarget::RestoreApiObject()
{
    return oILibrary::RestoreOnGpu(this);
}

bool oCRenderTarget::IsComplete() const
{
    bool bAny = false;
    // A size of 0 or NoSize fits nothing, even when texture and target agree on it.
    auto fnFits = [this](const oCTexture* a_pTexture) {
        return a_pTexture->m_uWidth == m_uWidth && a_pTexture->m_uHeight == m_uHeight && m_uWidth != 0 &&
               m_uHeight != 0 && m_uWidth != oCTexture::NoSize && m_uHeight != oCTexture::NoSize;
    };
    for (const oCTResourcePtr<oCTexture>& rColor : m_rColor)
    {
        if (!rColor)
            continue;
        if (!fnFits(rColor.Get()) || oIsDepthFormat(rColor->m_eFormat))
            return false;
        bAny = true;
    }
    // Depth counts only with both its mark and a texture: SetDepthTexture(nullptr) sets the mark
    // but leaves nothing to check.
    if (m_bHasDepth && m_rDepth)
    {
        if (!fnFits(m_rDepth.Get()) || !oIsDepthFormat(m_rDepth->m_eFormat))
            return false;
        bAny = true;
    }
    return bAny;
}

// CreateColorTexture and SetColorTexture do not raise m_uColorCount. While it is 0 and there is no
// depth, this succeeds without a framebuffer, even if a colour texture is held.
bool oCRenderTarget::CreateApiObject()
{
    // A target of depth alone (a shadow map) gets its framebuffer too.
    if (m_uColorCount == 0 && !(m_bHasDepth && m_rDepth))
        return true;
    if (!IsComplete())
        return false;
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    return pModule && pModule->CreateRenderTarget(this);
}

bool oCRenderTarget::ReleaseApiObject()
{
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    return pModule ? pModule->ReleaseRenderTarget(this) : true;
}

namespace oRenderTargetImpl
{
// The slot takes the texture only when it is fully set up. If the library gives none, the slot
// ends up empty.
void MakeAttachment(oCTResourcePtr<oCTexture>& a_rSlot, std::uint32_t a_uKind, oETextureFormat a_eFormat,
                                 std::uint32_t a_uWidth, std::uint32_t a_uHeight)
{
    oCTResourcePtr<oCTexture> pTexture;
    oLoadTexture(pTexture, oCResourceRef::GetDynamic(), nullptr);
    if (oCTexture* p = pTexture.Get())
    {
        // Lock comes first because it clears the dirty flags that the setters below raise for
        // Unlock.
        p->Lock();
        p->m_eRtKind = a_uKind;
        p->DisableMipmaps();
        p->SetFormat(a_eFormat);
        p->SetFilters(oETextureFilter::Trilinear, oETextureFilter::Trilinear);
        p->SetWrap(oETextureWrap::ClampToEdge);
        p->SetSize(a_uWidth, a_uHeight);
        p->Unlock();
    }
    a_rSlot = pTexture;
}
} // namespace oRenderTargetImpl

bool oCRenderTarget::CreateColorTexture(oETextureFormat a_eFormat, std::uint32_t a_uIndex)
{
    if (a_uIndex >= MaxColors)
        return false;
    oRenderTargetImpl::MakeAttachment(m_rColor[a_uIndex], oCTexture::KindColorTarget, a_eFormat, m_uWidth, m_uHeight);
    m_bColorMade = true;
    return true;
}

void oCRenderTarget::CreateDepthTexture(oETextureFormat a_eFormat)
{
    oRenderTargetImpl::MakeAttachment(m_rDepth, oCTexture::KindDepthTarget, a_eFormat, m_uWidth, m_uHeight);
    m_bHasDepth = true;
}

bool oCRenderTarget::SetColorTexture(oCTexture* a_pTexture, std::uint32_t a_uIndex)
{
    if (a_uIndex >= MaxColors)
        return false;
    m_rColor[a_uIndex].Assign(a_pTexture);
    m_bColorMade = true;
    return true;
}

void oCRenderTarget::SetDepthTexture(oCTexture* a_pTexture)
{
    m_rDepth.Assign(a_pTexture);
    m_bHasDepth = true;
}

void oCreateRuntimeRenderTarget(oCTResourcePtr<oCRenderTarget>& a_rOut)
{
    // The library hands out the base type; the cast holds because this library makes
    // oCRenderTarget objects.
    oCTResourcePtr<oIResource> pHolder;
    oCRenderTarget::GetLibrary().CreateDynamic(pHolder);
    a_rOut.Assign(static_cast<oCRenderTarget*>(pHolder.Get()));
}

namespace oRenderTargetImpl
{
// Gives one attachment the size under its own lock.
void ResizeAttachment(oCTexture* a_pTexture, std::uint32_t a_uWidth, std::uint32_t a_uHeight)
{
    if (a_pTexture == nullptr)
        return;
    a_pTexture->Lock();
    a_pTexture->SetSize(a_uWidth, a_uHeight);
    a_pTexture->Unlock();
}

std::uint64_t AttachmentBytes(const oCTexture* a_pTexture, std::uint64_t a_uPixels)
{
    if (a_pTexture == nullptr)
        return 0;
    // Multiplying by the bits before dividing by 8 keeps formats below one byte per pixel right:
    // 65536 pixels of 4 bits give 32768 bytes, where 4 / 8 first would give 0.
    const std::uint64_t uPixels = a_pTexture->m_bHasMipLevels ? a_uPixels + a_uPixels / 2 : a_uPixels;
    return uPixels * oGetTextureFormatInfo(a_pTexture->m_eFormat).m_uBits / 8;
}
} // namespace oRenderTargetImpl

void oCRenderTarget::StoreSize(const oCUInt2& a_rSize)
{
    m_uWidth = a_rSize.m_uX;
    m_uHeight = a_rSize.m_uY;
    m_bSizeChanged = true;
}

bool oCRenderTarget::SetSize(const oCUInt2& a_rSize)
{
    if (a_rSize.m_uX == m_uWidth && a_rSize.m_uY == m_uHeight)
        return false;
    // Unlock must come last: it runs IsComplete, which refuses the framebuffer while an attachment
    // still has the old size.
    Lock();
    StoreSize(a_rSize);
    for (oCTResourcePtr<oCTexture>& rColor : m_rColor)
        oRenderTargetImpl::ResizeAttachment(rColor.Get(), m_uWidth, m_uHeight);
    oRenderTargetImpl::ResizeAttachment(m_rDepth.Get(), m_uWidth, m_uHeight);
    Unlock();
    return true;
}

// Works in float and cuts the fraction. Side 1001 at scale 0.5 gives 500.5, so 500; with round-up
// 1 / 0.5 - 1 = 1 is added first and 1002 * 0.5 gives 501. Side 1000 with round-up becomes 1001 *
// 0.5 = 500.5 and stays 500.
std::uint32_t oScaleRenderTargetSide(std::uint32_t a_uSide, float a_fScale, bool a_bRoundUp)
{
    constexpr float fTop = 4294967040.0f; // the largest float below 2^32
    float fSide = float(a_uSide);
    if (a_bRoundUp)
    {
        // 1 / scale - 1 lies above -1, so its truncation is never negative;
        // a tiny scale makes it huge and it stops at the top.
        const float fExtra = std::trunc(1.0f / a_fScale - 1.0f);
        // The bound is tested before the conversion because a float outside the integer's range
        // has no defined result. The sum is made in 64 bits, so it cannot wrap before it is
        // capped.
        const std::uint64_t uExtra = fExtra >= fTop ? 0xFFFFFF00u : (fExtra > 0.0f ? std::uint64_t(fExtra) : 0u);
        const std::uint64_t uSum = std::uint64_t(a_uSide) + uExtra;
        fSide = float(uSum > 0xFFFFFFFFu ? 0xFFFFFFFFu : std::uint32_t(uSum));
    }
    const float fScaled = fSide * a_fScale;
    // A side that exists keeps at least one pixel: a small view's deepest
    // chain levels (a sixteenth of 8 pixels) would otherwise have none.
    if (a_uSide != 0 && fScaled > 0.0f && fScaled < 1.0f)
        return 1u;
    // The same rule for the result: a float of 2^32 or more must not reach the conversion.
    return fScaled >= fTop ? 0xFFFFFF00u : std::uint32_t(fScaled);
}

bool oCRenderTarget::SetScaledSize(float a_fScale, const oCUInt2& a_rReference, bool a_bRoundUp)
{
    // Written as a negated test so that a NaN, for which the comparison is false, is refused too.
    if (!(a_fScale > 0.0f))
        return false;
    return SetSize(oCUInt2(oScaleRenderTargetSide(a_rReference.m_uX, a_fScale, a_bRoundUp),
                           oScaleRenderTargetSide(a_rReference.m_uY, a_fScale, a_bRoundUp)));
}

void oCRenderTarget::SetNearestFilter()
{
    oCTexture* pColor = m_rColor[0].Get();
    if (pColor == nullptr)
        return;
    pColor->Lock();
    pColor->SetFilters(oETextureFilter::Nearest, oETextureFilter::Nearest);
    pColor->Unlock();
}

// A 1920 x 1080 target with one RGBA8 colour and a Depth16 texture, both without mip levels, gives
// 2073600 * 4 + 2073600 * 2 = 12441600 bytes.
std::uint64_t oCRenderTarget::GetMemorySize() const
{
    const std::uint64_t uPixels = std::uint64_t(m_uWidth) * m_uHeight;
    std::uint64_t uTotal = 0;
    for (const oCTResourcePtr<oCTexture>& rColor : m_rColor)
        uTotal += oRenderTargetImpl::AttachmentBytes(rColor.Get(), uPixels);
    return uTotal + oRenderTargetImpl::AttachmentBytes(m_rDepth.Get(), uPixels);
}
