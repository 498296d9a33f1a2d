#pragma once

#include "Common/Kernel/Math/oCColor.h"
#include "Common/Kernel/Math/oCMatrix4.h"
#include "Common/Kernel/Math/oCVec3.h"
#include "Common/Kernel/Math/oCVec4.h"

#include <cfloat>
#include <cstdint>

class oCMeshBuffer;
class oITank;
class oCMaterial;
class oCSkeleton;
class oCLightList;
struct oSRenderItemParams;

// One thing a render pass draws: a mesh buffer, or else a particle or trail
// tank, with the material of the pass and what the device module needs
// beside it. The item points at arrays it does not own; they stay valid
// until the item is drawn.
struct oSRenderItem
{
    oCMeshBuffer* m_pMeshBuffer = nullptr;
    oITank* m_pTank = nullptr;
    oCMaterial* m_pMaterial = nullptr;
    // Instancing: 0 draws once without per-instance streams; the device
    // module draws at most its own limit of instances.
    uint32_t m_uInstanceCount = 0;
    const oCMatrix4* m_pm4InstanceMatrices = nullptr; // m_uInstanceCount each, when given
    const oCColor* m_pcInstanceColors = nullptr;
    const oCVec4* m_pv4InstanceAnimUvs = nullptr;
    oCMatrix4 m_m4World;
    // Skinning: bone i of the item is m_pm4Bones[i]; m_piBoneIndices[i] is
    // its bone in the skeleton (-1: none).
    uint32_t m_uBoneCount = 0;
    const int32_t* m_piBoneIndices = nullptr;
    const oCMatrix4* m_pm4Bones = nullptr;
    const oCSkeleton* m_pSkeleton = nullptr;
    // Tanks: how each quad is turned (0 faces the screen; 1 to 4 follow the
    // particle's axes).
    uint32_t m_uOrientationMode = 0;
    // The lights that reach the item (lit views upload them with the item),
    // and the item's own parameter sets; neither is owned.
    const oCLightList* m_pLightList = nullptr;
    oSRenderItemParams* m_pParams = nullptr;
    float m_fSortKey = FLT_MAX;
};

// What a pass hands the device module with each item: the camera's world
// matrix (row vectors: right, up, third axis, position) and its position.
struct oSDrawContext
{
    oCMatrix4 m_m4Camera;
    oCVec3 m_v3CameraPosition;
};
