#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Render/Pipeline/oCMaterialRenderPass.h"
#include "Engine/Render/Pipeline/oCShadowLayerPool.h"
#include "Engine/Render/Pipeline/oIRenderLayer.h"
#include "Engine/Render/Pipeline/oSForwardLight.h"
#include "Engine/Resources/oCTResourcePtr.h"

#include <cstdint>

class oCCamera;
class oCMaterial;
class oIRenderCuller;
struct oSDrawPrimitive;

// The depth of one light's shadow casters, drawn into a square depth map
// right before the view layer that asked for it draws. The pool hands the
// layer to a view layer for a light (oCShadowLayerPool::Assign); Prepare
// computes the light's view and projection from the light's record (spot
// lights and omni lights with a cone override in perspective, directional
// lights orthographic), the parser offers it the view's shadow casters
// (AddShadowCaster), and Render draws them with the shadow material into
// the map. The lighting samples the map through the shadow matrix, which
// takes world positions to map coordinates and depth (bias x projection x
// view).
//
// The layer is not one of a pipeline's layers: the pool owns it and links it
// through its second node base, into the pool's free list or a view layer's
// list of layers in use. Main thread, but AddShadowCaster may be called
// wherever the parser runs (the pass puts off what it cannot insert there).
class oCShadowRenderLayer : public oIRenderLayer, public oCTNodeListNode<oCShadowRenderLayer, 0>
{
    oMETA_CLASS_DECLARE(oCShadowRenderLayer);

public:
    static constexpr std::uint32_t ClassId = 0x04827A9B;
    static constexpr const char* LayerName = "Shadow render layer";
    // Map sides stay within 1 to this.
    static constexpr std::uint32_t kuMaxMapSize = 8192;
    // The base map side when no "ShadowMapSize" was read.
    static constexpr std::uint32_t kuDefaultBaseSize = 512;

    oCShadowRenderLayer();
    // Deletes its culler; releases the shadow material and the map.
    ~oCShadowRenderLayer() override;

    oIMetaClass* GetMetaClass() const override;
    std::uint32_t GetClassHash() const override;

    // The light's matrices, by the record's kind: omni (0) only with the
    // record's cone override, then as a spot; spot (1, 4, 5) perspective;
    // directional (2) orthographic; others nothing. Without a record nothing.
    void Prepare(oCRenderPipeline& a_rPipeline, oCGfxView& a_rView) override;
    void Parse() override {}
    // With the global shadow switch on: the material's compare setting from
    // the depth mode, the cull mode from the front-face flag, then the
    // casters' depth into the map with the shadow switch off (restored
    // whatever happens).
    void Render(oCRenderPipeline& a_rPipeline, oCGfxView& a_rView) override;
    // The pass emptied.
    void Finish(oCRenderPipeline& a_rPipeline, oCGfxView& a_rView) override;
    // Told by the pool each time it hands the layer out; nothing here.
    virtual void SetPoolValue(std::uint32_t /*a_uValue*/) {}
    // A shadow caster of the view: filed in the pass (shadow variant) with
    // the shadow material, or with the shadow-materials flag and a material
    // whose shadow mode is not 0, that material's binary-shadow material.
    // False when the pass's culler culls it.
    virtual bool AddShadowCaster(const oSDrawPrimitive& a_rPrimitive);

    // Makes the map of the key: a side of a_uSize, or when 0 the render
    // module's map size override when set, else the light's factor times the
    // "ShadowMapSize" setting; the side is kept within 1 to the maximum map
    // size. A new shadow material ("shadow", compare setting 1) and a render
    // target with one depth texture of the key's format.
    void AllocateShadowMap(std::uint32_t a_uSize, const oSShadowLayerKey& a_rKey);
    // The side AllocateShadowMap uses for a_uSize 0.
    std::uint32_t ComputeMapSize(std::uint32_t a_uSizeFactor) const;
    // Takes ownership of the culler (the previous one is deleted); the pass
    // culls with it (null: the pass's own).
    void SetCuller(oIRenderCuller* a_pCuller);
    oIRenderCuller* GetCuller() const { return m_pCuller; }

    // A directional shadow fitted to the slice from a_fNear to a_fFar of
    // the camera's view: the slice's bounding sphere, its centre snapped to
    // map texels along the light's up and side axes, looked at along the
    // light's direction from (radius + 15) before the centre.
    void FitToCameraSlice(const oCGfxView& a_rView, const oCVec3& a_rDirection, oCMatrix4& a_rViewMatrix,
                          oCMatrix4& a_rProjection, float a_fNear, float a_fFar) const;
    // The side axis FitToCameraSlice uses: Z x direction, or Y x direction
    // when that is too short, normalised.
    static oCVec3 GetSliceSideAxis(const oCVec3& a_rDirection);

    oCTexture* GetShadowMap() const { return m_rShadowMap.Get(); }
    const oSForwardShadowData& GetShadowData() const { return m_oShadowData; }
    const oCMatrix4& GetShadowMatrix() const { return m_oShadowData.m_m4Shadow; }
    oCMaterial* GetShadowMaterial() const { return m_rShadowMaterial.Get(); }
    const oSShadowLayerKey& GetKey() const { return m_oKey; }
    oCShadowRenderPass& GetPass() { return m_oPass; }
    const oCShadowRenderPass& GetPass() const { return m_oPass; }

    oCCamera* m_pCamera = nullptr;
    oSForwardLight* m_pLight = nullptr;
    bool m_bShadowDepthMode = false;
    // Casters drawn with front faces culled (else back faces).
    bool m_bFrontFaceCulling = false;
    bool m_bShadowMaterials = false;
    std::uint32_t m_uMaxMapSize = kuMaxMapSize;

private:
    void PreparePerspective(const oSForwardLight& a_rLight);
    void PrepareOrthographic(const oSForwardLight& a_rLight);
    // Frustum, culler, shadow matrix, depth offset and the pass's context
    // from the light's view and projection.
    void FinishPrepare(const oSForwardLight& a_rLight, const oCMatrix4& a_rView, const oCMatrix4& a_rProjection,
                       float a_fNear, float a_fFar);

    oCTResourcePtr<oCTexture> m_rShadowMap;
    oSForwardShadowData m_oShadowData;
    oSShadowLayerKey m_oKey;
    oCTResourcePtr<oCMaterial> m_rShadowMaterial;
    oIRenderCuller* m_pCuller = nullptr;
    oCShadowRenderPass m_oPass;
};
