#pragma once

#include "Kernel/Math/oCUInt2.h"
#include "Engine/Render/Resources/Textures/oCRenderTarget.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oIResource.h"

#include <cstdint>

class oCRenderPipeline;

// One place the engine renders into: the main window's client area or an
// off-screen view (a cube capture's). A resource of its own library; it binds
// the framebuffer object it draws into (its API handle, made and deleted by
// the render module), the render target that receives the image and the
// pipeline (owned) that produces it. Layers read its size.
//
// The main view draws into the window's default framebuffer: its handle is 0
// and marked as not owned, so releasing the view deletes nothing.
class oCGfxView : public oIResource
{
    oMETA_CLASS_DECLARE(oCGfxView);

public:
    static constexpr std::uint32_t ClassId = 0x000016B9;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGfxView() = default;
    // ClearLayers on the pipeline, then the pipeline is destroyed, then the
    // render target released.
    ~oCGfxView() override;

    static oCTLibrary<oCGfxView>& GetLibrary();

    // CreateApiObject; on success the view is created and its handle owned.
    bool Create();
    // The render module's framebuffer object for this view.
    bool CreateApiObject() override;
    // Asks the render module to delete the framebuffer object (kept when the
    // handle is not owned) and forgets the handle.
    bool ReleaseApiObject() override;
    // Clears the created mark and the two other state marks.
    void ResetContent() override;
    void Invalidate() override {}

    // A new render target from the library replaces the view's: the view's
    // size, marked as a view target, one RGBA8 colour texture.
    void CreateViewRenderTarget();

    // Replaces (and destroys, layers first) the pipeline.
    void SetPipeline(oCRenderPipeline* a_pPipeline);
    oCRenderPipeline* GetPipeline() const { return m_pPipeline; }
    oCRenderTarget* GetRenderTarget() const { return m_rRenderTarget.Get(); }
    oCUInt2 GetSize() const { return oCUInt2(m_uWidth, m_uHeight); }
    // Nothing when both sides are the stored ones; otherwise they are stored
    // and the render target, when there is one, is resized to them.
    void SetSize(const oCUInt2& a_rSize);
    void SetSize(std::uint32_t a_uWidth, std::uint32_t a_uHeight) { SetSize(oCUInt2(a_uWidth, a_uHeight)); }

    oCTResourcePtr<oCRenderTarget> m_rRenderTarget;
    std::uint32_t m_uWidth = 0;
    std::uint32_t m_uHeight = 0;
    // The handle names a framebuffer the view does not own.
    bool m_bApiHandleNotOwned = false;

private:
    oCRenderPipeline* m_pPipeline = nullptr;
};

// Makes a new view from the library with the game's least pipeline and
// stores one reference to it in a_rpView (an earlier view there is not
// released). A view whose last reference goes joins its library's release
// queue.
void oCreateGfxViewRef(oCGfxView*& a_rpView);
