#pragma once

#include "Engine/Render/Resources/Textures/oCTexture.h"

#include "Kernel/Math/oCUInt2.h"

#include <cstdint>

// An off-screen target: up to four colour attachments and one depth
// attachment, joined by the render module in one framebuffer. Users set the
// size and the colour count under Lock/Unlock and make or set the
// attachments; the framebuffer follows at the next activation (every Unlock
// of a target whose framebuffer exists makes it anew). Nothing is saved.
//
// Attachments always have the target's size: they take it when they are made
// and whenever SetSize changes it. The three change marks (size, colours,
// depth) are set by every operation that changes what they name; the render
// module reads them.
class oCRenderTarget : public oIResource
{
    oMETA_CLASS_DECLARE(oCRenderTarget);

public:
    static constexpr std::uint32_t ClassId = 42140684;
    static constexpr std::uint32_t MaxColors = 4;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCRenderTarget() = default;
    ~oCRenderTarget() override;

    static oCTLibrary<oCRenderTarget>& GetLibrary();

    // Makes the framebuffer again when it exists; unlocks.
    void Unlock() override;
    bool RestoreApiObject() override;
    // Nothing without colour count or depth attachment; otherwise refused (false) while the
    // attachments cannot make a complete framebuffer (none set, one without
    // the target's size, a colour attachment of a depth format, a depth
    // attachment of another format), else the render module's
    // CreateRenderTarget.
    bool CreateApiObject() override;
    bool ReleaseApiObject() override;
    void Invalidate() override {}
    void ResetContent() override {}

    // --- size
    // False and nothing touched (no lock) when the size is the one held.
    // Otherwise, under the target's lock: the size is stored (size mark set)
    // and every attachment, colours 0 to 3 then depth, is given it under its
    // own lock; true.
    bool SetSize(const oCUInt2& a_rSize);
    // Stores the size and sets the size mark: no lock, no attachment touched
    // (for a caller that holds the lock on a target without attachments).
    void StoreSize(const oCUInt2& a_rSize);
    // SetSize with the reference size times the scale, each side truncated;
    // with round-up, (1 / scale - 1) truncated is first added to each side so
    // that the scaled size rounds up. A scale that is not above 0 (or not a
    // number) changes nothing (false); sides that would pass the 32-bit range
    // stop at its top.
    bool SetScaledSize(float a_fScale, const oCUInt2& a_rReference, bool a_bRoundUp);
    oCUInt2 GetSize() const { return oCUInt2(m_uWidth, m_uHeight); }

    // --- attachments
    // A new dynamic texture as colour attachment a_uIndex (0..3) or as the
    // depth attachment, replacing the one held: kind 1 or 2, no mip levels,
    // trilinear filters, clamp to edge, the target's size, the format asked;
    // the colours or depth mark is set. The target is not locked here: its
    // caller locks it around the whole construction. False for an index
    // above 3.
    bool CreateColorTexture(oETextureFormat a_eFormat, std::uint32_t a_uIndex);
    void CreateDepthTexture(oETextureFormat a_eFormat);
    // Counted replacement of an attachment (null empties it); the colours or
    // depth mark is set and the framebuffer follows at the next activation.
    // No lock, no resize. False for an index above 3.
    bool SetColorTexture(oCTexture* a_pTexture, std::uint32_t a_uIndex);
    void SetDepthTexture(oCTexture* a_pTexture);
    oCTexture* GetDepthTexture() const { return m_rDepth.Get(); }
    // Colour attachment 0 samples its nearest texel; it must exist.
    void SetNearestFilter();
    // Whether the set attachments can make a complete framebuffer.
    bool IsComplete() const;

    // The bytes the attachments occupy: for each of them, width x height of
    // the target (one and a half times that with mip levels) x the bits per
    // pixel of its format / 8. Counted in 64 bits, so large targets do not
    // wrap.
    std::uint64_t GetMemorySize() const;

    std::uint8_t m_uColorCount = 0;
    // Change marks: a colour attachment was made or set (m_bColorMade), the
    // depth attachment was (m_bHasDepth; the module attaches depth only with
    // it), the size was stored (m_bSizeChanged).
    bool m_bColorMade = false;
    bool m_bHasDepth = false;
    bool m_bSizeChanged = false;
    // The target receives a view's final image.
    bool m_bViewTarget = false;
    std::uint32_t m_uFramebuffer = 0;
    std::uint32_t m_uWidth = 0;
    std::uint32_t m_uHeight = 0;
    oCTResourcePtr<oCTexture> m_rColor[MaxColors];
    oCTResourcePtr<oCTexture> m_rDepth;
    oCTResourcePtr<oCTexture> m_rExtra[MaxColors];
    oCTResourcePtr<oIResource> m_rExtraRef;
};

// A new dynamic render target from the library (default flags); a_rOut stays
// null when the library cannot make one.
void oCreateRuntimeRenderTarget(oCTResourcePtr<oCRenderTarget>& a_rOut);

// One side scaled as SetScaledSize does it (round-up included), kept within
// the 32-bit range, at least one pixel when the side is not 0; a_fScale must
// be above 0.
std::uint32_t oScaleRenderTargetSide(std::uint32_t a_uSide, float a_fScale, bool a_bRoundUp);
