#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Text/oCTString.h"
#include "Engine/Render/Pipeline/oCRenderCullers.h"
#include "Engine/Render/Pipeline/oIRenderLayer.h"

#include <cstdint>

class oCViewRenderLayer;
class oIRenderModule;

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
// it (oCRenderPipeline::SetSceneLayerValue) and its passes (owned). It reads
// the layers it depends on like every dependant layer.
class oCViewRenderLayer : public oCDependantRenderLayer
{
    oMETA_CLASS_DECLARE(oCViewRenderLayer);

public:
    static constexpr std::uint32_t ClassId = 0x04827AAE;

    explicit oCViewRenderLayer(const char* a_pName = DefaultName);
    ~oCViewRenderLayer() override;

    oIMetaClass* GetMetaClass() const override;
    std::uint32_t GetClassHash() const override;

    // Takes ownership; a null pass is ignored.
    void AddPass(oCRenderPass* a_pPass);
    uint32_t GetPassCount() const { return m_vpPasses.Count(); }
    oCRenderPass* GetPass(uint32_t a_uIndex) const { return m_vpPasses[a_uIndex]; }
    // The first pass of that name (exact, case-sensitive); null when none.
    oCRenderPass* FindPass(oSStringRef a_sName) const;

    // The culler the layer's views are tested with: the one given (owned;
    // the pipeline gives its CreateViewCuller), or the layer's own frustum
    // culler when given null.
    void SetCuller(oIRenderCuller* a_pCuller);
    oIRenderCuller* GetCuller() const { return m_pCuller != nullptr ? m_pCuller : const_cast<oCFrustumRenderCuller*>(&m_oOwnCuller); }
    bool UsesOwnCuller() const { return m_pCuller == nullptr; }

    // Draws the passes in order through the render module (nothing without one).
    void Render(oCRenderPipeline& a_rPipeline, oCGfxView& a_rView) override;

    uint32_t m_uSceneValue = 0;

private:
    oCTVector<oCRenderPass*> m_vpPasses;
    oCFrustumRenderCuller m_oOwnCuller;
    oIRenderCuller* m_pCuller = nullptr;
};
