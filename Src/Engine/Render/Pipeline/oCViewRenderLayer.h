#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Text/oCTString.h"
#include "Engine/Render/Pipeline/oIRenderLayer.h"

#include <cstdint>

class oCViewRenderLayer;

// One pass of a view's render layer: a name and the layer it draws for.
// The layer owns its passes and draws them in the order they were added.
class oCRenderPass
{
public:
    oCRenderPass(const char* a_pName, oCViewRenderLayer* a_pLayer);
    oCRenderPass(const oCRenderPass&) = delete;
    oCRenderPass& operator=(const oCRenderPass&) = delete;
    virtual ~oCRenderPass() = default;

    // Draws the pass into the view; nothing in the base.
    virtual void Render(oIRenderModule& a_rModule, oCGfxView& a_rView);

    const oCString& GetName() const { return m_sName; }
    oCViewRenderLayer* GetLayer() const { return m_pLayer; }

private:
    oCString m_sName;
    oCViewRenderLayer* m_pLayer;
};

// The pass of the immediate renderer's opaque debug geometry
// ("DebugDraw opaque").
class oCImRenderPassOpaque : public oCRenderPass
{
public:
    explicit oCImRenderPassOpaque(oCViewRenderLayer* a_pLayer);
};

// The scene layer of a view: its name, the 32-bit value the game forwards to
// it (oCRenderPipeline::SetSceneLayerValue) and its passes (owned).
class oCViewRenderLayer : public oIRenderLayer
{
public:
    explicit oCViewRenderLayer(const char* a_pName);
    ~oCViewRenderLayer() override;

    // Takes ownership; a null pass is ignored.
    void AddPass(oCRenderPass* a_pPass);
    uint32_t GetPassCount() const { return m_vpPasses.Count(); }
    oCRenderPass* GetPass(uint32_t a_uIndex) const { return m_vpPasses[a_uIndex]; }

    // Draws the passes in order.
    void Render(oIRenderModule& a_rModule, oCGfxView& a_rView) override;

    uint32_t m_uSceneValue = 0;

private:
    oCTVector<oCRenderPass*> m_vpPasses;
};
