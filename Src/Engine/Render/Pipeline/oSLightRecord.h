#pragma once

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCMatrix4.h"

#include <cstdint>

class oC3dLightBase;
class oCMaterial;
struct oSForwardLightList;

// One light as the deferred lights layer draws it, filled from the light
// for one frame. Kinds are the lights' own: 0 ambient, 1 directional, 2 spot,
// 3 omni. The material index (the light's first further byte) picks the
// light-type material of the kind; the sort key (its second further byte)
// orders directional lights; an attached material replaces the light-type
// material's own. The record is a copy: it holds every value of the light
// that the light-type materials and the layer read, so a record stays
// usable whatever becomes of its light.
struct oSLightRecord
{
    // The light's identity (its address, oLightIdentity), only compared with
    // the forward records' to find this frame's shadow map; 0 for none.
    std::uintptr_t m_uLightId = 0;
    oCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_bCastsShadows = false;
    // Rows 0 to 2 the light's axes (row 2 its z axis), row 3 its position.
    oCMatrix4 m_m4World;
    // The light's far override value: an omni light's radius, a bounded
    // directional light's depth.
    float m_fRange = 0.0f;
    float m_fDiffuseIntensity = 0.0f;
    std::int32_t m_iKind = 0;
    std::uint8_t m_u8MaterialIndex = 0;
    std::int8_t m_i8SortKey = 0;
    oCMaterial* m_pMaterialOverride = nullptr;
    // The forward lights of the view layer that assigned this frame's shadow
    // maps (null: none); the shadowed light-type materials read their maps
    // there.
    const oSForwardLightList* m_pShadowLights = nullptr;
    bool m_bBounded = false;
    bool m_bKeepShadowInputs = false;
    // A directional light's shadow box (local, as GetShadowBox gives it)
    // and its projection; the defaults are those the directional material
    // takes for a light of another kind.
    oCBox3 m_b3ShadowBox;
    float m_fShadowNear = 1.0f;
    float m_fShadowFar = 100.0f;
    float m_fShadowWidth = 100.0f;
    float m_fShadowHeight = 100.0f;
    // An omni light's flat radius and falloff control (defaults 0 and 2 for
    // other kinds).
    float m_fFlatRadius = 0.0f;
    float m_fFalloffControl = 2.0f;
    // A spot light's cone: half angle (radians) and length (defaults
    // 0.98174775 and 20 for other kinds).
    float m_fConeHalfAngle = 0.98174775f;
    float m_fConeLength = 20.0f;

    void FillFrom(const oC3dLightBase& a_rLight);
    oCVec3 GetPosition() const { return m_m4World.GetRow(3); }
    // The negated z axis, normalised when its squared length is above 3e-6.
    oCVec3 GetDirection() const;
};
