#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Render/Pipeline/oSRenderState.h"
#include "Engine/Render/Pipeline/oSRenderViewContext.h"
#include "Engine/Resources/oCTResourcePtr.h"
#include "Engine/Resources/oIResource.h"

#include <cstdint>

class oCImRenderer;
class oCMaterial;
class oCMaterialOverride;
class oCViewRenderLayer;
struct oSDrawPrimitive;

// A bucket of draw work inside a view or shadow layer. The layer's parser
// offers each visible primitive to the passes (Accept); a pass that takes it
// files a draw item (Insert); when the layer renders, each pass draws what it
// holds (RenderPass) and empties itself (ClearPass). The root only fixes the
// virtual destructor.
class oIRenderPass
{
public:
    oIRenderPass() = default;
    oIRenderPass(const oIRenderPass&) = delete;
    oIRenderPass& operator=(const oIRenderPass&) = delete;
    virtual ~oIRenderPass() = default;
};

// A named pass with its render state and the view context of its layer. The
// base takes no primitive and its draw only applies the render state.
class oCRenderPass : public oIRenderPass
{
public:
    explicit oCRenderPass(const char* a_pName);
    ~oCRenderPass() override = default;

    // Whether the pass takes the primitive; false here.
    virtual bool Accept(const oSDrawPrimitive& a_rPrimitive);
    // Files the primitive (variant index 0 scene, 1 shadow; the override
    // material replaces the primitive's when given). True when taken.
    virtual bool Insert(const oSDrawPrimitive& a_rPrimitive, std::uint32_t a_uVariantIndex, oCMaterial* a_pOverride) = 0;
    // Applies the render state through the render module (nothing without one).
    virtual void RenderPass();
    virtual void ClearPass() {}

    const oCString& GetName() const { return m_sName; }
    void SetName(const char* a_pName) { m_sName = a_pName != nullptr ? a_pName : ""; }
    oCViewRenderLayer* GetLayer() const { return m_pLayer; }
    void SetLayer(oCViewRenderLayer* a_pLayer) { m_pLayer = a_pLayer; }
    // Entry 0's blend mode (0 off, 1 alpha, 2 additive); entries 1 to 3 keep
    // the default.
    void SetBlendMode(std::uint32_t a_uMode);

    oSRenderViewContext m_oViewContext;
    oCViewRenderLayer* m_pLayer = nullptr;
    oSRenderState m_oRenderState;
    oCString m_sName;
    // A primitive this pass takes is offered to no further pass of the layer.
    bool m_bExclusive = true;
};

// The debug-draw pass: it takes nothing (what its immediate renderer holds is
// filled by the debug-drawing code). Hidden from pass lists ("~DebugDraw");
// drawn with depth test less, depth writes and a polygon offset of -1, -1.
// Owns the immediate renderer the render module made for it (none without
// a module).
class oCImRenderPassOpaque : public oCRenderPass
{
public:
    oCImRenderPassOpaque();
    ~oCImRenderPassOpaque() override;

    bool Insert(const oSDrawPrimitive&, std::uint32_t, oCMaterial*) override { return false; }

    oCTVector<void*> m_vpEntries;
    oCImRenderer* m_pImRenderer = nullptr;
};

// The pass of a post-effect layer ("PostFX"): it takes and draws nothing;
// its four counted references are released with it.
class oCPostFxRenderPass : public oCRenderPass
{
public:
    oCPostFxRenderPass();
    ~oCPostFxRenderPass() override;

    bool Insert(const oSDrawPrimitive&, std::uint32_t, oCMaterial*) override { return false; }
    void RenderPass() override {}

    oCTResourcePtr<oIResource> m_apReferences[4];
};
