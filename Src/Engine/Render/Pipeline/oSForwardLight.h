#pragma once

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>

class oC3dLightBase;
class oCTexture;
struct oSDrawItem;
struct oSShaderVariantKey;

// Whether the sphere reaches the box: the box's nearest point to the centre
// lies within the radius on every axis and in squared distance (a radius of
// the largest float reaches every box; a negative or NaN one none).
bool oSphereTouchesBox(const oCVec3& a_rCentre, float a_fRadius, const oCBox3& a_rBox);

// A light's identity for the records of a frame: its address as a number,
// which the records compare and never read through.
inline std::uintptr_t oLightIdentity(const oC3dLightBase& a_rLight)
{
    return reinterpret_cast<std::uintptr_t>(&a_rLight);
}

// What a shadow layer gives a light for the frame: its shadow map and the
// matrix from world space into the map.
struct oSForwardShadowData
{
    oCTexture* m_pShadowMap = nullptr;
    oCMatrix4 m_m4Shadow;
};

// One light as the scene passes draw it: a copy of what its shaders need,
// taken from the light when the view layer gathers it. Kinds: 0 omni; 1, 4
// or 5 spot (shadow mode 0, 1, other); 2 directional; 6 ambient.
struct oSForwardLight
{
    enum : std::uint32_t
    {
        KindOmni = 0,
        KindSpot = 1,
        KindDirectional = 2,
        KindSpotShadowMode1 = 4,
        KindSpotShadowModeOther = 5,
        KindAmbient = 6,
    };

    std::uint32_t m_uKind = KindOmni;
    oCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};
    // Diffuse and ambient intensities.
    float m_fIntensityA = 0.0f;
    float m_fIntensityB = 0.0f;
    float m_fSpecularPower = 1.0f;
    float m_fSpecularIntensity = 1.0f;
    bool m_bHasShadowMap = false;
    const oSForwardShadowData* m_pShadowData = nullptr;
    std::uint32_t m_uShadowFilter = 0;
    float m_fShadowBias = 1e-5f;
    oCVec3 m_v3Position;
    std::uint32_t m_uShadowDepthMode = 0;
    float m_fInnerRange = 4.0f;
    float m_fRange = 6.0f;
    oCVec3 m_v3Direction;
    oCVec3 m_v3Up;
    // A spot light's half angle (radians).
    float m_fConeAngle = 0.0f;
    bool m_bConeOverride = false;
    float m_fOverrideAngle = 0.0f;
    oCVec3 m_v3OverrideDirection;
    oCVec3 m_v3OverridePosition;
    float m_fBoxSize = 0.0f;
    float m_fBoxNear = 0.0f;
    float m_fBoxFar = 0.0f;
    // A directional light that acts only inside its world shadow box.
    bool m_bBounded = false;
    oCBox3 m_b3Box;
    // The light's identity (oLightIdentity): the deferred light-type
    // materials find a light's record of this frame by it. Only compared,
    // never read through, so a record outliving its light is harmless.
    std::uintptr_t m_uLightId = 0;

    // Overwrites the fields the light kind gives: colour, intensities,
    // speculars, shadow settings, the node's world position and, by kind,
    // ranges, direction, up, cone and box. A light of no known kind fills
    // only the common fields.
    void FillFrom(const oC3dLightBase& a_rLight);
    // Whether the light reaches the box: omni by its sphere, spot by the
    // sphere that bounds its cone, directional always unless bounded (then
    // by box overlap), ambient always.
    bool Touches(const oCBox3& a_rBox) const;
};

// The lights of one view for one frame: up to 128 records per kind (omni,
// spot, directional, ambient) and the number of lights culled this frame.
// Every record starts in its default state; only the first count records
// of an array are this frame's, the rest keep what they held.
struct oSForwardLightList
{
    static constexpr std::uint32_t kuCapacity = 128;
    enum : std::uint32_t
    {
        ArrayOmni = 0,
        ArraySpot = 1,
        ArrayDirectional = 2,
        ArrayAmbient = 3,
        ArrayCount = 4,
    };

    oSForwardLight m_aaLights[ArrayCount][kuCapacity];
    std::uint32_t m_auCounts[ArrayCount] = {0, 0, 0, 0};
    std::uint32_t m_uCulled = 0;
    // Set on a follower's list: it is a copy of its leader's.
    bool m_bCopy = false;

    // A copy of the record stored in the array (an array index past the
    // four counts as full), or null when the array holds 128 already.
    oSForwardLight* Add(std::uint32_t a_uArray, const oSForwardLight& a_rLight);
    std::uint32_t GetTotal() const { return m_auCounts[0] + m_auCounts[1] + m_auCounts[2] + m_auCounts[3]; }
    // The first directional record with a shadow map, or null.
    const oSForwardLight* FindShadowedDirectional() const;
    // The first of the array's used records whose light is the identity
    // (0 finds a used record whose light is unset), or null; an array
    // index past the four finds nothing.
    const oSForwardLight* Find(std::uint32_t a_uArray, std::uintptr_t a_uLightId) const;
    // Find in the spot array: what the spot-light materials look up.
    const oSForwardLight* FindSpotLight(std::uintptr_t a_uLightId) const { return Find(ArraySpot, a_uLightId); }
    // The five counters to 0 (records stay as they were).
    void ResetCounts();
    // The four counters, the culled count and the used records of each array.
    void CopyFrom(const oSForwardLightList& a_rSource);
};

// The program's own list, beside the views' lists: made at start-up, gone
// at exit. Main thread only, as the views' lists.
oSForwardLightList& oGetProgramForwardLights();

// Item light state: bits 0 to 28 the number of assigned lights, bit 29
// shadows wanted, bit 30 an assigned light has specular, bit 31 a spot or
// directional light was assigned.
constexpr std::uint32_t kuLightStateCountMask = 0x1FFFFFFFu;
constexpr std::uint32_t kuLightStateShadows = 1u << 29;
constexpr std::uint32_t kuLightStateSpecular = 1u << 30;
constexpr std::uint32_t kuLightStateDirected = 1u << 31;

// Picks the lights of the item's list that touch its world bounds, up to
// four, into its light slots and state, and writes the light fields of the
// key (shadows, kinds, speculars, count). The item's shadows-wanted bit is
// kept. Lights off: count field 7; an empty list with nothing culled: 6; a
// fifth touching light with the overflow switch on: 5 (assignment ends).
// The material's specular factor decides each slot's specular bit.
void oAssignForwardLights(oSDrawItem& a_rItem, const oSForwardLightList& a_rList, float a_fMaterialSpecular,
                          oSShaderVariantKey& a_rKey);
