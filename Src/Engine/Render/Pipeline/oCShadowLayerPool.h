#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"

#include <cstdint>

class oC3dLightBase;
class oCCamera;
class oCGfxView;
class oCRenderPipeline;
class oCShadowRenderLayer;
struct oSForwardLight;

// What a shadow map is made for: the light's map size factor and the depth
// format (Depth for omni and spot lights, Depth16 for directional ones).
// A layer is handed out again only for an equal key.
struct oSShadowLayerKey
{
    std::uint32_t m_uSizeFactor = 1;
    // Count: no map made yet.
    oETextureFormat m_eDepthFormat = oETextureFormat::Count;

    bool operator==(const oSShadowLayerKey&) const = default;
};

// The shadow layers of one pipeline. View layers take a layer per shadowed
// light each frame and hand their whole list back when they are done; the
// pool keeps returned layers (with their maps) on its free list and makes
// new ones up to its maximum. A layer in a view layer's list belongs to the
// pool all the same: the pool deletes the free ones when it releases them
// and at its end.
//
// Main thread only.
class oCShadowLayerPool
{
public:
    static constexpr std::uint32_t kuMaxLayers = 16;

    oCShadowLayerPool() = default;
    oCShadowLayerPool(const oCShadowLayerPool&) = delete;
    oCShadowLayerPool& operator=(const oCShadowLayerPool&) = delete;
    // Deletes the free layers.
    ~oCShadowLayerPool();

    // A free layer of that key (moved to the front of the list), else a new
    // one while fewer than the maximum exist (its map made), else, when
    // free layers of other keys exist, those are released and the search
    // runs again; null when every layer is in use. The layer is told the
    // pool's value.
    oCShadowRenderLayer* Acquire(const oSShadowLayerKey& a_rKey, oCTNodeList<oCShadowRenderLayer, 0>& a_rList);
    // The whole list goes to the end of the free list (the list is left empty).
    void Return(oCTNodeList<oCShadowRenderLayer, 0>& a_rList);
    // Deletes every free layer; the created count drops by as many.
    void ReleaseFree();
    // When the render module's map size override differs from the one seen
    // last: the free layers are released when the one seen last was not 0,
    // and the new one remembered.
    void CheckSizeOverride();

    // Gives the light a shadow layer for this frame: the key from the light
    // (its map size factor) and the depth format, then Acquire. Without a
    // layer the record's shadow data and has-shadow-map byte are cleared.
    // With one: its depth map compares (filter Bilinear for a record with a
    // shadow filter, else Nearest), it takes the camera, the record, a new
    // culler of the pipeline and the shadow-materials flag, the record points
    // at its map and matrix, and it prepares at once.
    oCShadowRenderLayer* Assign(oCRenderPipeline& a_rPipeline, const oC3dLightBase& a_rLight, oSForwardLight& a_rRecord,
                                oCCamera* a_pCamera, oCGfxView& a_rView, oCTNodeList<oCShadowRenderLayer, 0>& a_rList,
                                bool a_bShadowMaterials, oETextureFormat a_eDepthFormat);

    std::uint32_t GetCreatedCount() const { return m_uCreated; }
    std::uint32_t GetFreeCount() const { return m_lFree.GetCount(); }
    const oCTNodeList<oCShadowRenderLayer, 0>& GetFreeList() const { return m_lFree; }

    // Handed to every layer given out (SetPoolValue).
    std::uint32_t m_uPoolValue = 0;
    std::uint32_t m_uMaxLayers = kuMaxLayers;
    // -1: new maps are sized from the light and the settings; otherwise
    // their size.
    std::int32_t m_iSizeOverride = -1;

private:
    oCShadowRenderLayer* TakeFree(const oSShadowLayerKey& a_rKey, oCTNodeList<oCShadowRenderLayer, 0>& a_rList);

    oCTNodeList<oCShadowRenderLayer, 0> m_lFree;
    std::uint32_t m_uCreated = 0;
    std::uint32_t m_uSeenModuleOverride = 0;
};
