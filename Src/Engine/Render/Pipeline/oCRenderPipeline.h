#pragma once

#include "Common/Kernel/Containers/oCTVector.h"

#include <cstdint>

class oCGfxView;
class oCShaderParamSetEx;
class oIRenderLayer;
class oIRenderModule;

// A view's render pipeline: its layers (owned) and the ordered list of the
// layers it draws, rebuilt by oRebuildPipelineLayerOrder whenever layers are
// added, enabled or disabled. The engine renders a view as BeginView,
// Render, EndView between the render module's BeginRender and EndRender,
// with the pipeline's settings parameters published as the current ones.
class oCRenderPipeline
{
public:
    oCRenderPipeline() = default;
    oCRenderPipeline(const oCRenderPipeline&) = delete;
    oCRenderPipeline& operator=(const oCRenderPipeline&) = delete;
    virtual ~oCRenderPipeline();

    // Takes ownership; the layer joins the active list at the next rebuild.
    void AddLayer(oIRenderLayer* a_pLayer);
    uint32_t GetLayerCount() const { return m_vpLayers.Count(); }
    oIRenderLayer* GetLayer(uint32_t a_uIndex) const { return m_vpLayers[a_uIndex]; }

    // The first layer of that name; null when none has it.
    oIRenderLayer* FindLayer(const char* a_pName) const;
    // Stores the value in the layer named "scene" (a view render layer) when
    // it differs from the value held; nothing without such a layer.
    void SetSceneLayerValue(uint32_t a_uValue);

    // Active list, head first (drawing order).
    uint32_t GetActiveCount() const { return m_uActiveCount; }
    oIRenderLayer* GetActiveHead() const { return m_pActiveHead; }
    oIRenderLayer* GetActiveTail() const { return m_pActiveTail; }
    // Unlinks every listed layer (its links are cleared).
    void ClearActiveList();
    void PushActiveFront(oIRenderLayer* a_pLayer);

    virtual void BeginView(oIRenderModule& a_rModule, oCGfxView& a_rView);
    // Draws the active layers, head first, into the view of BeginView.
    virtual void Render(oIRenderModule& a_rModule);
    virtual void EndView(oIRenderModule& a_rModule, oCGfxView& a_rView);

    // The parameters published while this pipeline renders (null: none).
    oCShaderParamSetEx* m_pSettingsParams = nullptr;

protected:
    oCGfxView* m_pCurrentView = nullptr;

private:
    oCTVector<oIRenderLayer*> m_vpLayers;
    uint32_t m_uActiveCount = 0;
    oIRenderLayer* m_pActiveHead = nullptr;
    oIRenderLayer* m_pActiveTail = nullptr;
};

// Rebuilds the pipeline's active list: every enabled layer writes its order
// values (all start at 0xFFFFFFFF), then layers are picked by descending
// value (unsigned; the lowest index among equals) and pushed on the list's
// head, so the list runs in ascending order. A picked layer is included when
// its value was written or it is enabled; enabled layers that wrote no value
// are picked first and so end last.
void oRebuildPipelineLayerOrder(oCRenderPipeline& a_rPipeline);
