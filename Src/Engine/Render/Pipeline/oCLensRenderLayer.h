#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Containers/oCTPooledNodeList.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Engine/Render/Pipeline/oIRenderLayer.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Resources/oCTResourcePtr.h"

#include <cstdint>

class oCCamera;
class oCLensRenderLayer;
class oCMaterial;
class oCMeshBuffer;
class oCTexture;
class oCTextureShaderParam;
class oILensRenderQuad;
struct oSTriangleMesh;

// One bucket of the lens layer: the quads drawn with one material, one
// texture and one owner flag, gathered every frame into one dynamic mesh and
// drawn with one call. The bucket holds a reference on its material, its
// texture and its mesh buffer and owns its parameter set, whose only entry
// is the "u_texture" parameter.
struct oSLensRenderBucket : public oCTNodeListNode<oSLensRenderBucket, 0>
{
    std::uint8_t m_u8Flag = 0;
    oCTResourcePtr<oCMaterial> m_rMaterial;
    oCTResourcePtr<oCTexture> m_rTexture;
    oCShaderParamSet m_oParams;
    oCTextureShaderParam* m_pTextureParam = nullptr;
    oCTNodeList<oILensRenderQuad, 0> m_lQuads;
    oCTResourcePtr<oCMeshBuffer> m_rMesh;

    // Releases the mesh buffer, the parameter set, the texture, then the
    // material.
    ~oSLensRenderBucket();
};

// A screen quad of the lens layer (in practice a lens-flare element's
// runtime): linked into the quad list of its bucket while it is in a layer.
// It holds a reference on its material and its texture, the bucket's keys.
class oILensRenderQuad : public oCTNodeListNode<oILensRenderQuad, 0>
{
public:
    oILensRenderQuad() = default;
    // The copy holds the same material and texture but is in no layer (a
    // quad is in exactly one bucket list).
    oILensRenderQuad(const oILensRenderQuad& a_rOther);
    oILensRenderQuad& operator=(const oILensRenderQuad&) = delete;
    // Leaves its layer when still in one, then releases the texture and the
    // material.
    virtual ~oILensRenderQuad();

    // Appends the quad's geometry to the bucket's mesh, in normalised device
    // coordinates: the view-projection of the layer's camera, the camera, the
    // view's width over its height, the layer's input texture (may be null)
    // and the bucket's flag. Nothing here.
    virtual void AppendQuads(oSTriangleMesh& /*a_rMesh*/, const oCMatrix4& /*a_rm4ViewProjection*/,
                             const oCCamera& /*a_rCamera*/, float /*a_fAspect*/, oCTexture* /*a_pInputTexture*/,
                             std::uint8_t /*a_u8Flag*/)
    {
    }

    // Each replaces the reference(s); a quad in a layer then moves to the
    // bucket of its new keys.
    void SetMaterialAndTexture(oCMaterial* a_pMaterial, oCTexture* a_pTexture);
    void SetMaterial(oCMaterial* a_pMaterial);
    void SetTexture(oCTexture* a_pTexture);

    oCMaterial* GetMaterial() const { return m_rMaterial.Get(); }
    oCTexture* GetTexture() const { return m_rTexture.Get(); }
    oCLensRenderLayer* GetLayer() const { return m_pLayer; }
    oSLensRenderBucket* GetBucket() const { return m_pBucket; }

private:
    friend class oCLensRenderLayer;
    oCLensRenderLayer* m_pLayer = nullptr;
    oSLensRenderBucket* m_pBucket = nullptr;
    oCTResourcePtr<oCMaterial> m_rMaterial;
    oCTResourcePtr<oCTexture> m_rTexture;
};

// The camera a flare layer without one of its own draws with: the first
// view layer's of the pipeline (the view the level is shown in); null when
// there is none.
oCCamera* oFindFlareCamera(const oCRenderPipeline& a_rPipeline);

// Draws the lens-flare elements of the view in screen space after the scene
// (class 75659930, "Lens render layer"): its quads are bucketed by
// (material, texture, flag), and every frame each bucket rebuilds its mesh
// from its quads and draws it once, additively, depth test off (the
// elements' hiding comes from the visibility queries alone). Nothing is
// drawn without a camera (its own, else the pipeline's view camera) or with
// an orthographic one. Buckets come from the
// process-wide node pool of their size. Main thread only.
class oCLensRenderLayer : public oCDependantRenderLayer
{
    oMETA_CLASS_DECLARE(oCLensRenderLayer);

public:
    static constexpr std::uint32_t ClassId = 75659930;
    static constexpr const char* LayerName = "Lens render layer";

    oCLensRenderLayer();
    // Takes every quad out of its bucket (the quads stay with their owners,
    // in no layer), destroys the buckets and gives their nodes back; then
    // releases the input texture.
    ~oCLensRenderLayer() override;

    oIMetaClass* GetMetaClass() const override;
    std::uint32_t GetClassHash() const override;
    void Render(oCRenderPipeline& a_rPipeline, oCGfxView& a_rView) override;

    // The bucket of the keys (pointers and flag compared; the first match
    // from the newest bucket), created when there is none.
    oSLensRenderBucket* FindOrCreateBucket(oCMaterial* a_pMaterial, oCTexture* a_pTexture, std::uint8_t a_u8Flag);
    // The first bucket of the material and texture whatever its flag; null
    // when none. Creates nothing.
    oSLensRenderBucket* FindBucket(oCMaterial* a_pMaterial, oCTexture* a_pTexture) const;
    // Links the quad (in no layer; a quad in another layer leaves it first)
    // at the newest end of the bucket of its own keys and the flag.
    void AddQuad(oILensRenderQuad* a_pQuad, std::uint8_t a_u8Flag);
    // Unlinks a quad of this layer, clearing its layer and bucket; a bucket
    // left empty is destroyed. A quad of another layer is left alone.
    void RemoveQuad(oILensRenderQuad* a_pQuad);
    // Moves a quad of this layer to the bucket of its current keys with its
    // bucket's flag; nothing when that is its bucket.
    void RefreshQuad(oILensRenderQuad* a_pQuad);

    // The texture every AppendQuads receives (counted).
    void SetInputTexture(oCTexture* a_pTexture);
    oCTexture* GetInputTexture() const { return m_rInputTexture.Get(); }

    void SetCamera(oCCamera* a_pCamera) { m_pCamera = a_pCamera; }
    oCCamera* GetCamera() const { return m_pCamera; }

    const oCTNodeList<oSLensRenderBucket, 0>& GetBuckets() const { return m_oBuckets.m_oList; }
    std::uint32_t GetBucketCount() const { return m_oBuckets.m_oList.GetCount(); }
    // Buckets drawn by the last Render, for tests and benchmarks.
    std::uint32_t GetDrawnBucketCount() const { return m_uDrawn; }

    // The variant key a bucket's program is taken with: the render options'
    // shadow quality with the unlit, untransformed bits, shifted by 4.
    static std::uint64_t BucketVariantKey();

private:
    // Unlinks the quad from its bucket (destroying an emptied bucket); the
    // quad's layer and bucket are left to the caller.
    void UnlinkFromBucket(oILensRenderQuad* a_pQuad);
    void DestroyBucket(oSLensRenderBucket* a_pBucket);
    void RenderBucket(oSLensRenderBucket& a_rBucket, const oCMatrix4& a_rm4ViewProjection, const oCCamera& a_rCamera,
                      float a_fAspect);

    oCTPooledNodeList<oSLensRenderBucket> m_oBuckets;
    oCCamera* m_pCamera = nullptr;
    oCTResourcePtr<oCTexture> m_rInputTexture;
    std::uint32_t m_uDrawn = 0;
};
