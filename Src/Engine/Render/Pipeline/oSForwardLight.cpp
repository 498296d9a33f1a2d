/*
 * Turns scene lights into plain records, keeps them in fixed arrays by kind and matches them to
 * draw items. FillFrom copies a light into a record, Add stores it, and oAssignForwardLights walks
 * the arrays for one item, puts up to four touching lights into its slots and writes the matching
 * light state and shader key. The slots point into the list itself, so its records must stay
 * unchanged until the items are drawn.
 */
#include "Engine/Render/Pipeline/oSForwardLight.h"

#include "Engine/Render/Pipeline/oSDrawItem.h"
#include "Engine/Render/Pipeline/oSRenderSwitches.h"
#include "Engine/Render/Resources/Shaders/oSShaderVariantKey.h"
#include "Engine/Scene/oC3dLights.h"

#include <cmath>

bool oSphereTouchesBox(const oCVec3& a_rCentre, float a_fRadius, const oCBox3& a_rBox)
{
    oCVec3 v3Nearest;
    for (int i = 0; i < 3; ++i)
    {
        const float fC = a_rCentre[i];
        // Clamping each coordinate gives the box's nearest point: on an axis from 0 to 3, a centre
        // at 5 gives 3 and one at 2 stays 2. A centre inside the box is its own nearest point, at
        // distance 0.
        v3Nearest[i] = fC < a_rBox.m_v3Min[i] ? a_rBox.m_v3Min[i] : (fC > a_rBox.m_v3Max[i] ? a_rBox.m_v3Max[i] : fC);
    }
    return oCVec3::IsWithinDistance(a_rCentre, v3Nearest, a_fRadius);
}

namespace oForwardLightImpl
{
// World rows can carry scale, and Touches multiplies the direction by a length, so the axis must
// be a unit vector.
oCVec3 UnitAxis(const oCMatrix4& a_rm4World, int a_iRow)
{
    oCVec3 v3Axis = a_rm4World.GetRow(a_iRow);
    v3Axis.Normalize();
    return v3Axis;
}

// The sphere reaches the box: the box's nearest point lies within the
// radius on every axis and in squared distance.
bool SphereTouchesBox(const oCVec3& a_rCentre, float a_fRadius, const oCBox3& a_rBox)
{
    oCVec3 v3Nearest;
    for (int i = 0; i < 3; ++i)
    {
        const float fC = a_rCentre[i];
        v3Nearest[i] = fC < a_rBox.m_v3Min[i] ? a_rBox.m_v3Min[i] : (fC > a_rBox.m_v3Max[i] ? a_rBox.m_v3Max[i] : fC);
    }
    return oCVec3::IsWithinDistance(a_rCentre, v3Nearest, a_fRadius);
}

bool BoxesOverlap(const oCBox3& a_rA, const oCBox3& a_rB)
{
    // A gap on one axis is enough to part the boxes. The comparisons are strict, so boxes that
    // share only a face, such as 0 to 1 and 1 to 2, overlap.
    for (int i = 0; i < 3; ++i)
        if (a_rA.m_v3Max[i] < a_rB.m_v3Min[i] || a_rB.m_v3Max[i] < a_rA.m_v3Min[i])
            return false;
    return true;
}
} // namespace oForwardLightImpl

void oSForwardLight::FillFrom(const oC3dLightBase& a_rLight)
{
    using namespace oForwardLightImpl;
    const oCMatrix4& rm4World = a_rLight.GetWorldTransform();
    m_cColor = a_rLight.m_cColor;
    m_fIntensityA = a_rLight.m_fDiffuseIntensity;
    m_fIntensityB = a_rLight.m_fAmbientIntensity;
    m_fSpecularPower = a_rLight.m_fSpecularPower;
    m_fSpecularIntensity = a_rLight.m_fSpecularIntensity;
    // Clears what a reused record held, so a shadow map has to be attached after the fill.
    m_bHasShadowMap = false;
    m_pShadowData = nullptr;
    m_uShadowFilter = 0;
    m_fShadowBias = a_rLight.m_afShadowParams[1];
    m_v3Position = rm4World.GetTranslation();
    const std::uint32_t uDepth = a_rLight.m_uShadowDepthSetting;
    // The switch is read at fill time: a setting of 2 takes the default mode of that moment, and a
    // later change does not reach this record.
    m_uShadowDepthMode = uDepth == 0 || uDepth == 1 ? uDepth : oGetRenderSwitches().m_uDefaultShadowDepthMode;
    m_uLightId = oLightIdentity(a_rLight);
    // The casts below are unchecked, so m_iKind must agree with the light's real class. Fields of
    // other kinds are not reset here.
    switch (a_rLight.m_iKind)
    {
    case oC3dLightBase::KindOmni: {
        const oC3dOmniLight& rOmni = static_cast<const oC3dOmniLight&>(a_rLight);
        m_uKind = KindOmni;
        m_fInnerRange = rOmni.m_fDistMin;
        m_fRange = rOmni.m_fDistMax;
        break;
    }
    case oC3dLightBase::KindSpot: {
        const oC3dSpotLight& rSpot = static_cast<const oC3dSpotLight&>(a_rLight);
        m_uKind = rSpot.m_uShadowMode == 0 ? KindSpot : (rSpot.m_uShadowMode == 1 ? KindSpotShadowMode1 : KindSpotShadowModeOther);
        m_fInnerRange = rSpot.m_fUnused;
        m_fRange = rSpot.m_fRange;
        m_v3Direction = UnitAxis(rm4World, 2);
        m_fConeAngle = rSpot.m_fHalfAngle;
        break;
    }
    case oC3dLightBase::KindDirectional: {
        const oC3dDirectionalLight& rDirectional = static_cast<const oC3dDirectionalLight&>(a_rLight);
        m_uKind = KindDirectional;
        m_uShadowFilter = a_rLight.m_uShadowFilter;
        m_v3Direction = UnitAxis(rm4World, 2);
        m_v3Up = UnitAxis(rm4World, 1);
        // One size serves both sides, so the larger is taken: 40 by 25 gives 40.
        m_fBoxSize = rDirectional.m_fShadowWidth > rDirectional.m_fShadowHeight ? rDirectional.m_fShadowWidth
                                                                                 : rDirectional.m_fShadowHeight;
        m_fBoxNear = rDirectional.m_fShadowNear;
        m_fBoxFar = rDirectional.m_fShadowFar;
        m_bBounded = a_rLight.m_bBounded;
        // The box is refreshed for bounded lights only; Touches tests the flag before it reads the
        // box.
        if (m_bBounded)
            m_b3Box.Transform(rDirectional.GetShadowBox(), rm4World);
        break;
    }
    case oC3dLightBase::KindAmbient:
        m_uKind = KindAmbient;
        break;
    default: break;
    }
}

bool oSForwardLight::Touches(const oCBox3& a_rBox) const
{
    using namespace oForwardLightImpl;
    switch (m_uKind)
    {
    case KindOmni: return oSphereTouchesBox(m_v3Position, m_fRange, a_rBox);
    case KindSpot:
    case KindSpotShadowMode1:
    case KindSpotShadowModeOther: {
        // The sphere through the apex and the rim of the cone's base.
        const float fCos = std::cos(m_fConeAngle);
        // With the range as the cone's length along its axis, a sphere through apex and rim has
        // radius range / (2 cos²), centred that far down the axis. At 60 degrees and range 10 this
        // is 10 / (2 * 0.25) = 20; the rim, 10 along and 17.32 out, is also 20 from the centre.
        // The threshold avoids dividing by a cosine near zero.
        const float fLength = fCos > 1e-6f ? m_fRange / (2.0f * fCos * fCos) : m_fRange;
        return oSphereTouchesBox(m_v3Position + m_v3Direction * fLength, fLength, a_rBox);
    }
    case KindDirectional: return !m_bBounded || BoxesOverlap(m_b3Box, a_rBox);
    case KindAmbient: return true;
    default: return false;
    }
}

oSForwardLight* oSForwardLightList::Add(std::uint32_t a_uArray, const oSForwardLight& a_rLight)
{
    // The index is tested first because it guards the read of the count. At count 127 the last
    // slot is filled and the count becomes 128; the next call returns null and changes nothing.
    if (a_uArray >= ArrayCount || m_auCounts[a_uArray] >= kuCapacity)
        return nullptr;
    oSForwardLight* pStored = &m_aaLights[a_uArray][m_auCounts[a_uArray]++];
    *pStored = a_rLight;
    return pStored;
}

const oSForwardLight* oSForwardLightList::FindShadowedDirectional() const
{
    for (std::uint32_t i = 0; i < m_auCounts[ArrayDirectional]; ++i)
        if (m_aaLights[ArrayDirectional][i].m_bHasShadowMap)
            return &m_aaLights[ArrayDirectional][i];
    return nullptr;
}

const oSForwardLight* oSForwardLightList::Find(std::uint32_t a_uArray, std::uintptr_t a_uLightId) const
{
    if (a_uArray >= ArrayCount)
        return nullptr;
    // The counts are public, so the clamp keeps the scan inside the array whatever was written to
    // them.
    const std::uint32_t uCount = m_auCounts[a_uArray] < kuCapacity ? m_auCounts[a_uArray] : kuCapacity;
    for (std::uint32_t i = 0; i < uCount; ++i)
        if (m_aaLights[a_uArray][i].m_uLightId == a_uLightId)
            return &m_aaLights[a_uArray][i];
    return nullptr;
}

namespace
{
// A namespace-scope object, not a function's static: it is made before
// main runs rather than on first use in some frame.
oSForwardLightList s_oProgramForwardLights;
} // namespace

oSForwardLightList& oGetProgramForwardLights()
{
    return s_oProgramForwardLights;
}

void oSForwardLightList::ResetCounts()
{
    // Addresses handed out earlier still point at the old records, until a later Add overwrites
    // them.
    for (std::uint32_t& ruCount : m_auCounts)
        ruCount = 0;
    m_uCulled = 0;
}

void oSForwardLightList::CopyFrom(const oSForwardLightList& a_rSource)
{
    for (std::uint32_t a = 0; a < ArrayCount; ++a)
    {
        // Only used records are copied, which keeps a sparse list cheap. m_bCopy is not carried
        // over; the destination keeps its own.
        m_auCounts[a] = a_rSource.m_auCounts[a] < kuCapacity ? a_rSource.m_auCounts[a] : kuCapacity;
        for (std::uint32_t i = 0; i < m_auCounts[a]; ++i)
            m_aaLights[a][i] = a_rSource.m_aaLights[a][i];
    }
    m_uCulled = a_rSource.m_uCulled;
}

void oAssignForwardLights(oSDrawItem& a_rItem, const oSForwardLightList& a_rList, float a_fMaterialSpecular,
                          oSShaderVariantKey& a_rKey)
{
    const oSRenderSwitches& rSwitches = oGetRenderSwitches();
    const std::uint32_t uShadowBit = a_rItem.m_uLightState & kuLightStateShadows;
    // Cleared before any return, so no slot keeps a light from an earlier assignment.
    for (const oSForwardLight*& rpSlot : a_rItem.m_apLights)
        rpSlot = nullptr;
    // On this path the count bits hold 6 or 7 although every slot is null, so they are not a slot
    // count here. An empty list with culled lights goes on to the loop and ends with count 0.
    if (rSwitches.m_bLightsOff || (a_rList.GetTotal() == 0 && a_rList.m_uCulled == 0))
    {
        const std::uint32_t uState = rSwitches.m_bLightsOff ? 7 : 6;
        a_rItem.m_uLightState = uShadowBit | uState;
        a_rKey.Set(oEShaderVariantField::LightCount, uState);
        return;
    }
    using F = oEShaderVariantField;
    // The key's light fields are set in a local word, written back once.
    std::uint64_t uKey = a_rKey.GetValue();
    std::uint32_t uState = uShadowBit;
    std::uint32_t uCount = 0;
    // Both the item and the global switch must want shadows; otherwise the key's shadow fields
    // keep their incoming values.
    const bool bShadows = uShadowBit != 0 && rSwitches.m_bShadows;
    // Array order is slot priority: omni, spot, directional, then ambient. Four touching omni
    // lights leave no slot for a directional one.
    for (std::uint32_t a = 0; a < oSForwardLightList::ArrayCount; ++a)
    {
        const std::uint32_t uUsed = a_rList.m_auCounts[a] < oSForwardLightList::kuCapacity ? a_rList.m_auCounts[a]
                                                                                             : oSForwardLightList::kuCapacity;
        for (std::uint32_t i = 0; i < uUsed; ++i)
        {
            const oSForwardLight& rLight = a_rList.m_aaLights[a][i];
            // An item without bounds is reached by the lights that reach everything.
            const bool bTouches = a_rItem.m_pBounds != nullptr
                                      ? rLight.Touches(*a_rItem.m_pBounds)
                                      : rLight.m_uKind == oSForwardLight::KindAmbient ||
                                            (rLight.m_uKind == oSForwardLight::KindDirectional && !rLight.m_bBounded);
            if (!bTouches)
                continue;
            // Reached only by a light that touches, so distant lights never count as the fifth. On
            // the early end the item's state still says 4, matching its filled slots, while the
            // key says 5.
            if (uCount == 4)
            {
                if (!rSwitches.m_bEndAtFifthLight)
                    continue;
                a_rItem.m_uLightState = uState | uCount;
                a_rKey.SetValue(oSShaderVariantKey::WithField(uKey, F::LightCount, 5));
                return;
            }
            if (bShadows)
                uKey = oSShaderVariantKey::WithField(uKey, oSShaderVariantKey::ShadowField(uCount), rLight.m_bHasShadowMap ? 1 : 0);
            uKey = oSShaderVariantKey::WithField(uKey, oSShaderVariantKey::LightTypeField(uCount), rLight.m_uKind & 7);
            const bool bSpecular = rLight.m_fSpecularIntensity * a_fMaterialSpecular > 0.0f;
            uKey = oSShaderVariantKey::WithField(uKey, oSShaderVariantKey::SpecularField(uCount), bSpecular ? 1 : 0);
            if (bSpecular)
                uState |= kuLightStateSpecular;
            // The remaining kinds, spot and directional, are those for which FillFrom sets a
            // direction.
            if (rLight.m_uKind != oSForwardLight::KindOmni && rLight.m_uKind != oSForwardLight::KindAmbient)
                uState |= kuLightStateDirected;
            a_rItem.m_apLights[uCount++] = &rLight;
        }
    }
    a_rItem.m_uLightState = uState | uCount;
    a_rKey.SetValue(oSShaderVariantKey::WithField(uKey, F::LightCount, uCount));
}
