#pragma once

#include "Common/Kernel/Memory/oCRefCountObject.h"

#include <cstdint>

class oCRenderPipeline;
class oCRenderTarget;

// A view that a pipeline renders into: its render target (null: the
// window's default frame buffer), its pipeline (owned) and its size in
// pixels. Views are shared by counted references; a view made by
// oCreateGfxViewRef is deleted when its last reference is dropped.
class oCGfxView : public oCRefCountObject
{
public:
    oCGfxView() = default;
    oCGfxView(const oCGfxView&) = delete;
    oCGfxView& operator=(const oCGfxView&) = delete;
    ~oCGfxView();

    // Replaces (and deletes) the pipeline.
    void SetPipeline(oCRenderPipeline* a_pPipeline);
    oCRenderPipeline* GetPipeline() const { return m_pPipeline; }

    oCRenderTarget* m_pRenderTarget = nullptr;
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;

private:
    oCRenderPipeline* m_pPipeline = nullptr;
};

// Makes a new, unnamed view with the least game pipeline and stores one
// reference to it in a_rpView (an earlier view there is not released).
void oCreateGfxViewRef(oCGfxView*& a_rpView);
