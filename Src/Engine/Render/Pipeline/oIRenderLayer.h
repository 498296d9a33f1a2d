#pragma once

#include "Common/Kernel/Text/oCTString.h"

#include <cstdint>

class oCGfxView;
class oCRenderPipeline;
class oIRenderModule;

// One layer of a render pipeline. The pipeline keeps every layer in its
// layer array and the layers it draws, in drawing order, in its list of
// active layers; the enabled flag says whether the layer wants to draw, the
// included flag whether the last order rebuild put it in that list.
class oIRenderLayer
{
public:
    oIRenderLayer() = default;
    oIRenderLayer(const oIRenderLayer&) = delete;
    oIRenderLayer& operator=(const oIRenderLayer&) = delete;
    virtual ~oIRenderLayer() = default;

    // Writes order values for this layer and, when it needs to, for other
    // layers of the same pipeline (a_ppLayers and a_puOrder both have
    // a_uCount entries, by layer index). Values left at 0xFFFFFFFF mean "no
    // order asked". The base gives nothing.
    virtual void WriteOrderValues(oIRenderLayer* const* a_ppLayers, uint32_t* a_puOrder, uint32_t a_uCount);
    // Draws the layer into the view; nothing in the base.
    virtual void Render(oIRenderModule& a_rModule, oCGfxView& a_rView);

    // The layer's name ("scene" for a view's scene layer); empty by default.
    oCString m_sName;
    bool m_bEnabled = true;
    bool m_bIncluded = false;
    // Links of the pipeline's list of active layers (owner null: not listed).
    oCRenderPipeline* m_pListOwner = nullptr;
    oIRenderLayer* m_pNext = nullptr;
    oIRenderLayer* m_pPrevious = nullptr;
};
