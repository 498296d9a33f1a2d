#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec4.h"
#include "Engine/Scene/oSDrawPrimitive.h"

#include <cstdint>

class oCMeshBuffer;
class oITank;
class oCShaderVariant;
class oCSkeleton;
struct oSForwardLight;
struct oSRenderItemParams;
struct oSRenderViewContext;
struct oSShaderVariantKey;

// One thing a render pass draws: a copy of the primitive it was made from,
// followed by what the pass fills (the shader variant it is filed under and
// the lights assigned to it), followed by what the render module draws of
// items made outside the passes (full-screen and textured quads, debug
// meshes, particle and trail tanks). The item points at arrays and records
// it does not own; they stay valid until the item is drawn.
//
// Instanced items: m_uInstanceCount instances, their world matrices at
// m_pTransform, colours and animated UVs at m_apInstanceData[0] and [1]
// (each may be null).
struct oSDrawItem : public oSDrawPrimitive
{
    // --- filled by the pass
    oCShaderVariant* m_pVariant = nullptr;
    // Scratch while the variant is chosen.
    oSShaderVariantKey* m_pKey = nullptr;
    const oSRenderViewContext* m_pViewContext = nullptr;
    const oSForwardLight* m_apLights[4] = {nullptr, nullptr, nullptr, nullptr};
    // See kuLightStateCountMask and the state bits (oSForwardLight.h).
    std::uint32_t m_uLightState = 0;

    // --- what the render module draws without a primitive's part
    // The mesh buffer drawn when the item names no part geometry.
    oCMeshBuffer* m_pMeshBuffer = nullptr;
    oITank* m_pTank = nullptr;
    // Tanks: how each quad is turned (0 faces the screen; 1 to 4 follow the
    // particle's axes).
    std::uint32_t m_uOrientationMode = 0;
    // The world matrix of an item without a transform pointer.
    oCMatrix4 m_m4World;
    // Skinning: bone i of the item is m_pm4Bones[i]; m_piBoneIndices[i] is
    // its bone in the skeleton (-1: none).
    std::uint32_t m_uBoneCount = 0;
    const std::int32_t* m_piBoneIndices = nullptr;
    const oCMatrix4* m_pm4Bones = nullptr;
    const oCSkeleton* m_pSkeleton = nullptr;
    // The item's own parameter sets (not owned).
    oSRenderItemParams* m_pParams = nullptr;

    oSDrawItem() = default;
    explicit oSDrawItem(const oSDrawPrimitive& a_rPrimitive) : oSDrawPrimitive(a_rPrimitive) {}

    // The part geometry's mesh buffer, else m_pMeshBuffer.
    oCMeshBuffer* GetMeshBuffer() const;
    // The matrix m_pTransform points at (not instanced), else m_m4World.
    const oCMatrix4& GetWorld() const
    {
        return m_pTransform != nullptr && m_uInstanceCount == 0 ? *static_cast<const oCMatrix4*>(m_pTransform)
                                                                : m_m4World;
    }
    const oCMatrix4* GetInstanceMatrices() const
    {
        return m_uInstanceCount != 0 ? static_cast<const oCMatrix4*>(m_pTransform) : nullptr;
    }
    const oCColor* GetInstanceColors() const { return static_cast<const oCColor*>(m_apInstanceData[0]); }
    const oCVec4* GetInstanceAnimUvs() const { return static_cast<const oCVec4*>(m_apInstanceData[1]); }
    std::uint32_t GetLightCount() const { return m_uLightState & 0x1FFFFFFFu; }
};
