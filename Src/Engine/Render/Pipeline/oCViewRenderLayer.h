#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCUInt2.h"
#include "Kernel/Math/oCVec4.h"
#include "Kernel/Math/oSPlaneSet.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Render/Pipeline/oCMaterialRenderPass.h"
#include "Engine/Render/Pipeline/oCRenderCullers.h"
#include "Engine/Render/Pipeline/oCSceneGraphParser.h"
#include "Engine/Render/Pipeline/oCShadowLayerPool.h"
#include "Engine/Render/Pipeline/oIRenderLayer.h"
#include "Engine/Render/Pipeline/oSForwardLight.h"

#include <cstdint>

class oCCamera;
class oCMaterial;
class oCSceneGraph;
class oCShadowRenderLayer;

// The layer that draws a scene graph as one camera sees it. Each frame
// Prepare builds the view and projection, the frustum, the view context of
// its passes and the culler, and gathers the scene's lights into its forward
// light list; Parse lets the parser fill the passes with the visible
// primitives; Render clears the target and draws the passes in order, each
// emptied after it drew.
//
// The layer owns its passes (those its factories make and those added to
// it) and deletes them with itself.
//
// Main thread only.
class oCViewRenderLayer : public oCDependantRenderLayer
{
    oMETA_CLASS_DECLARE(oCViewRenderLayer);

public:
    static constexpr std::uint32_t ClassId = 0x04827AAE;

    explicit oCViewRenderLayer(const char* a_pName = DefaultName);
    // Deletes the culler when it is not the embedded one, and the passes;
    // shadow layers still in use go back to the pool.
    ~oCViewRenderLayer() override;

    oIMetaClass* GetMetaClass() const override;
    std::uint32_t GetClassHash() const override;

    // --- passes. Each factory appends a new pass to the passes and makes
    // this layer its owner; the auto-material ones also
    // join the material passes and the parser's list, so the parser offers
    // primitives in creation order.
    oCAutoMaterialRenderPass* AddAutoMaterialPass();
    // "Opaque" (types 0 and 1, depth writes, no blending, unsorted).
    oCAutoMaterialRenderPass* AddOpaquePass();
    // "Transparent" (type 2, no depth writes, alpha blending, far to near).
    oCAutoMaterialRenderPass* AddTransparentPass();
    // "Additive" (type 4, no depth writes, additive blending, unsorted).
    oCAutoMaterialRenderPass* AddAdditivePass();
    // The hidden debug-draw pass; it joins the passes only.
    oCImRenderPassOpaque* AddDebugDrawPass();
    // Appends a pass made elsewhere (the layer owns it from now on) and makes
    // this layer its owner; null is ignored.
    void AddPass(oCRenderPass* a_pPass);
    std::uint32_t GetPassCount() const { return m_vpPasses.Count(); }
    oCRenderPass* GetPass(std::uint32_t a_uIndex) const { return m_vpPasses[a_uIndex]; }
    // The first pass of that name (exact, case-sensitive); null when none.
    oCRenderPass* FindPass(oSStringRef a_sName) const;
    // Appends "<layer>.<pass>" for every pass whose name is not empty and
    // does not start with "~".
    void GetPassNames(oCTVector<oCString>& a_rvNames) const;

    // The culler of the layer and its parser: the one given (owned), or the
    // embedded frustum culler for null.
    void SetCuller(oIRenderCuller* a_pCuller);
    oIRenderCuller* GetCuller() const { return m_pCuller; }
    bool UsesOwnCuller() const { return m_pCuller == &m_oOwnCuller; }

    void SetSceneGraph(oCSceneGraph* a_pScene) { m_pScene = a_pScene; }
    oCSceneGraph* GetSceneGraph() const { return m_pScene; }
    // Also the parser's distance reference.
    void SetCamera(oCCamera* a_pCamera);
    oCCamera* GetCamera() const { return m_pCamera; }
    void SetCullingCamera(oCCamera* a_pCamera) { m_pCullingCamera = a_pCamera; }
    // Followers receive a copy of this layer's light list each frame.
    void AddFollower(oCViewRenderLayer* a_pFollower);

    // --- layer phases
    void SetPipeline(oCRenderPipeline* a_pPipeline) override;
    // Unless the no-shadow-pool flag is set: takes the pipeline's pool.
    void OnAdded() override;
    // The shadow layers in use go back to the pool, and the layer lets go
    // of the pool (it is the pipeline's, which may end before the layer).
    void OnRemoved() override;
    // The base sizing; then, enabled and with a scene: the light counts
    // reset (unless frozen), matrices, frustum, view context (copied into
    // every pass), the cullers set from the camera, the lights gathered
    // (when collected and not frozen) and copied to the followers.
    void Prepare(oCRenderPipeline& a_rPipeline, oCGfxView& a_rView) override;
    // Enabled, with a scene and parsing on: the scene's visible objects and
    // then its active batches go through the parser into the passes.
    void Parse() override;
    // The shadow layers in use draw their maps first. Without a camera a
    // disabled layer clears to black and an enabled one draws nothing;
    // otherwise the target is begun and cleared, the matrices handed over,
    // every pass drawn and emptied in order, and the shadow layers handed
    // back to the pool.
    void Render(oCRenderPipeline& a_rPipeline, oCGfxView& a_rView) override;
    // Every pass emptied, the shadow layers in use finished and handed back.
    void Finish(oCRenderPipeline& a_rPipeline, oCGfxView& a_rView) override;

    // Gathers the scene's lights into the forward light list (Prepare's
    // step, with the culler already set from the camera at a_rEye). Kept
    // omni, spot and directional lights that cast shadows get a shadow layer
    // of the pool while shadows are on (a_pView and a pool needed).
    void GatherLights(const oCVec3& a_rEye, oCGfxView* a_pView = nullptr);

    oCShadowLayerPool* GetShadowPool() const { return m_pShadowPool; }
    const oCTNodeList<oCShadowRenderLayer, 0>& GetShadowLayers() const { return m_lShadowLayers; }

    const oSForwardLightList& GetForwardLights() const { return m_oForwardLights; }
    const oCSceneGraphParser& GetParser() const { return m_oParser; }
    oCSceneGraphParser& GetParser() { return m_oParser; }
    // The primitives this frame's walk offered the layer's passes (0 when it
    // walked nothing: disabled, no scene, or a walk it shares).
    std::uint32_t GetPrimitivesOffered() const { return m_oParser.m_uOffered; }
    const oSRenderViewContext& GetViewContext() const { return m_oViewContext; }
    const oCTVector<oCRenderPass*>& GetPasses() const { return m_vpPasses; }
    const oCTVector<oCMaterialRenderPass*>& GetMaterialPasses() const { return m_vpMaterialPasses; }

    // Forwarded by the game (oCRenderPipeline::SetSceneLayerValue).
    std::uint32_t m_uSceneValue = 0;

    oSForwardLightList m_oForwardLights;
    bool m_bFinalizeDepth = false;
    bool m_bLightsEnabled = true;
    bool m_bCollectLights = true;
    bool m_bContextByte = true;
    bool m_bNoShadowPool = false;
    bool m_bSkipParse = false;
    bool m_bFreezeLights = false;
    bool m_bNoDepthClear = false;
    bool m_bNoColorClear = false;
    bool m_bOwnClearColor = false;
    oCVec4 m_v4LayerClearColor{1.0f, 1.0f, 1.0f, 1.0f};
    oCMatrix4 m_m4View;
    oCMatrix4 m_m4Projection;
    oSPlaneSet m_oFrustum;
    oCVec4 m_v4FogColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_fFogStart = 200.0f;
    float m_fFogEnd = 400.0f;
    bool m_bFogEnabled = false;
    float m_fNear = 0.0f;
    float m_fFar = 0.0f;
    // Both 0: the view's size.
    oCUInt2 m_oViewportSize{0, 0};
    bool m_bShadowMaterials = false;

private:
    // An auto-material pass of that name with depth test less, the depth
    // writes, entry 0's blend mode and the sort mode given.
    oCAutoMaterialRenderPass* AddStandardPass(const char* a_pName, bool a_bDepthWrite, std::uint32_t a_uBlendMode,
                                              std::uint32_t a_uSortMode);

    oCTVector<oCRenderPass*> m_vpPasses;
    oCTVector<oCMaterialRenderPass*> m_vpMaterialPasses;
    oCTVector<oCViewRenderLayer*> m_vpFollowers;
    oCSceneGraph* m_pScene = nullptr;
    oCCamera* m_pCamera = nullptr;
    oCCamera* m_pCullingCamera = nullptr;
    oIRenderCuller* m_pCuller;
    oCFrustumRenderCuller m_oOwnCuller;
    oCMaterial* m_pDefaultMaterial = nullptr;
    bool m_bDefaultMaterialCached = false;
    oSRenderViewContext m_oViewContext;
    oCSceneGraphParser m_oParser;
    oCShadowLayerPool* m_pShadowPool = nullptr;
    oCTNodeList<oCShadowRenderLayer, 0> m_lShadowLayers;
};
