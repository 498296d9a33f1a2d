#pragma once

#include "Common/Kernel/Math/oCMatrix4.h"
#include "Common/Kernel/Math/oCVec3.h"
#include "Common/Kernel/Math/oCVec4.h"

#include <cstdint>

// What a render pipeline hands the device module about the view a layer
// draws: its transforms, camera, fog, size and what its passes ask of the
// per-object parameters.
struct oSViewContext
{
    // Row vectors: world to clip space.
    oCMatrix4 m_m4ViewProj;
    oCVec3 m_v3CameraPosition;
    oCVec3 m_v3Right;
    oCVec3 m_v3Up;
    oCVec3 m_v3Third;
    float m_fFogNear = 0.0f;
    float m_fFogFar = 0.0f;
    uint8_t m_u8FogEnabled = 0;
    oCVec4 m_v4FogColor;
    // Items' own parameter sets are uploaded with each object.
    uint8_t m_u8PerItemParamsWanted = 0;
    // Lights, the camera position and fog are uploaded with each object.
    uint8_t m_u8LightingWanted = 0;
    // The view's size in pixels (the viewport of its layers).
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
};
