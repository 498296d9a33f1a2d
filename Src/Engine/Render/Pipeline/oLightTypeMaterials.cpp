/*
 * Copies a scene light into a plain record and writes that record into the shader parameters that
 * draw the light in the deferred lights layer. A kind's SetupProgram runs the base's first, then
 * adds its own named parameters and names its shader. It has to run before ApplyLight, which
 * writes through the stored parameter pointers without testing them. SetViewParams fills the view
 * inputs that the kinds share, while ApplyLight fills those of one light. The generic omni kind
 * has a second material and parameter set, so that several lights can go out in one draw. The
 * shadow helpers at the top work from the same record and track whose shadow inputs are bound.
 */
#include "Engine/Render/Pipeline/oLightTypeMaterials.h"
#include "Engine/Render/Pipeline/oTDeferredPbrLightTypeMaterials.h"

#include "Kernel/Math/oCVec2.h"
#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Pipeline/oSForwardLight.h"
#include "Engine/Render/Pipeline/oSRenderSwitches.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Scene/oC3dLights.h"

#include <cmath>

// The third argument is the reflected parent, which need not be the direct C++ base.
// oIDefaultDeferredPBRLightTypeMaterial derives from oIDeferredPbrGBufferLightTypeMaterial, which
// has no meta class, so oILightTypeMaterial is named instead. In the same way the four default
// kinds skip their template base and name the family base.
oMETA_CLASS_DEFINE_ABSTRACT(oILightTypeMaterial, oILightTypeMaterial::ClassId, oCNullClass, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCGenPbrAmbLightTypeMaterial, oCGenPbrAmbLightTypeMaterial::ClassId, oILightTypeMaterial,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCGenPbrDirLightTypeMaterial, oCGenPbrDirLightTypeMaterial::ClassId, oILightTypeMaterial,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCGenPbrOmniLightTypeMaterial, oCGenPbrOmniLightTypeMaterial::ClassId,
                            oILightTypeMaterial, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCGenPbrSpotLightTypeMaterial, oCGenPbrSpotLightTypeMaterial::ClassId,
                            oILightTypeMaterial, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIDefaultDeferredPBRLightTypeMaterial, oIDefaultDeferredPBRLightTypeMaterial::ClassId,
                            oILightTypeMaterial, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCDefaultDeferredPBRAmbLightTypeMaterial, oCDefaultDeferredPBRAmbLightTypeMaterial::ClassId,
                            oIDefaultDeferredPBRLightTypeMaterial, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCDefaultDeferredPBRDirLightTypeMaterial, oCDefaultDeferredPBRDirLightTypeMaterial::ClassId,
                            oIDefaultDeferredPBRLightTypeMaterial, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCDefaultDeferredPBROmniLightTypeMaterial,
                            oCDefaultDeferredPBROmniLightTypeMaterial::ClassId, oIDefaultDeferredPBRLightTypeMaterial,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCDefaultDeferredPBRSpotLightTypeMaterial,
                            oCDefaultDeferredPBRSpotLightTypeMaterial::ClassId, oIDefaultDeferredPBRLightTypeMaterial,
                            oEMetaRoute::Virtual)

#define oLIGHT_TYPE_IDENTITY(CLASS)                                                                                    \
    oIMetaClass* CLASS::GetMetaClass() const { return GetStaticMetaClass(); }                                        \
    std::uint32_t CLASS::GetClassHash() const { return ClassId; }
oLIGHT_TYPE_IDENTITY(oILightTypeMaterial)
oLIGHT_TYPE_IDENTITY(oCGenPbrAmbLightTypeMaterial)
oLIGHT_TYPE_IDENTITY(oCGenPbrDirLightTypeMaterial)
oLIGHT_TYPE_IDENTITY(oCGenPbrOmniLightTypeMaterial)
oLIGHT_TYPE_IDENTITY(oCGenPbrSpotLightTypeMaterial)
oLIGHT_TYPE_IDENTITY(oIDefaultDeferredPBRLightTypeMaterial)
oLIGHT_TYPE_IDENTITY(oCDefaultDeferredPBRAmbLightTypeMaterial)
oLIGHT_TYPE_IDENTITY(oCDefaultDeferredPBRDirLightTypeMaterial)
oLIGHT_TYPE_IDENTITY(oCDefaultDeferredPBROmniLightTypeMaterial)
oLIGHT_TYPE_IDENTITY(oCDefaultDeferredPBRSpotLightTypeMaterial)
#undef oLIGHT_TYPE_IDENTITY

namespace oLightTypeImpl
{
// Repacks r, g, b, a as x, y, z, w. The light's intensity is not multiplied in: kinds that use it
// send it as a parameter of its own.
oCVec4 ColorOf(const oSLightRecord& a_rLight)
{
    return oCVec4(a_rLight.m_cColor.m_fR, a_rLight.m_cColor.m_fG, a_rLight.m_cColor.m_fB, a_rLight.m_cColor.m_fA);
}

// The look-at view of the light: from its position along its z axis, its y
// axis up.
oCMatrix4 LightView(const oSLightRecord& a_rLight)
{
    const oCVec3 v3Position = a_rLight.GetPosition();
    oCMatrix4 m4View;
    // The target is one step along row 2 of the world matrix: a light at (1, 2, 3) with row 2 (0,
    // 0, 1) looks at (1, 2, 4). GetDirection returns the opposite sense of the same axis, so the
    // two must not be swapped.
    m4View.SetLookAt(v3Position, v3Position + a_rLight.m_m4World.GetRow(2), a_rLight.m_m4World.GetRow(1));
    return m4View;
}

// This frame's forward record of the light in the array (the first whose
// node is the light), when it holds a shadow map.
const oSForwardLight* FindShadowRecord(const oSLightRecord& a_rLight, std::uint32_t a_uArray)
{
    const oSForwardLightList* pList = a_rLight.m_pShadowLights;
    // An identity of 0 means the light has none, so it is never looked up.
    if (pList == nullptr || a_rLight.m_uLightId == 0)
        return nullptr;
    const oSForwardLight* pRecord = pList->Find(a_uArray, a_rLight.m_uLightId);
    // A record that claims a map but has no shadow data counts as no record. ApplyShadow relies on
    // this when it reads m_pShadowData without a test.
    return pRecord != nullptr && pRecord->m_bHasShadowMap && pRecord->m_pShadowData != nullptr ? pRecord : nullptr;
}

// The shadow inputs of the spot and directional kinds: this frame's map,
// matrix and level 3 when the light asks for shadows and has a map; none
// (identity, the default texture, compute off) when it asks and has none or
// when it does not ask, unless a_bKeep leaves them as they are: only when
// the inputs bound are the light's own (a_ruInputsOf, the light that last
// wrote them, names it), never another light's.
void ApplyShadow(bool a_bCompute, const oSForwardLight* a_pRecord, bool a_bKeep, oCBoolShaderParam* a_pCompute,
                 oCMatrix4ShaderParam* a_pMatrix, oCTextureShaderParam* a_pMap, oCIntShaderParam* a_pLevel,
                 std::uintptr_t a_uLight, std::uintptr_t& a_ruInputsOf)
{
    // Must be worked out before the next line overwrites the stored identity. If light A writes,
    // then B, then A again, A finds B's identity here and may not keep the inputs; if A writes
    // twice running, it may. Identity 0 never counts as the owner.
    const bool bOwnInputs = a_uLight != 0 && a_ruInputsOf == a_uLight;
    a_ruInputsOf = a_uLight;
    if (a_bCompute && a_pRecord != nullptr)
    {
        a_pCompute->SetValue(true);
        a_pMatrix->SetValue(a_pRecord->m_pShadowData->m_m4Shadow);
        oCTResourcePtr<oCTexture> rMap;
        rMap.Assign(a_pRecord->m_pShadowData->m_pShadowMap);
        a_pMap->SetValue(rMap);
        // Written only together with a map. The paths below leave the level as it was, with the
        // compute switch off.
        a_pLevel->SetValue(3);
        return;
    }
    // Goes off even when the matrix and map are about to be kept, so keeping preserves the bound
    // inputs but not the shadow computation.
    a_pCompute->SetValue(false);
    // The keep flag counts only for a light that does not ask for shadows. One that asks and got
    // no record falls through to the reset, even if the inputs bound are its own.
    if (!a_bCompute && a_bKeep && bOwnInputs)
        return;
    a_pMatrix->SetValue(oCMatrix4());
    oCTResourcePtr<oCTexture> rDefault;
    // Without a render module rDefault stays empty, and the empty pointer is what the map
    // parameter receives.
    if (const oIRenderModule* pModule = oIRenderModule::GetInstance())
        rDefault.Assign(pModule->m_pDefaultTexture);
    a_pMap->SetValue(rDefault);
}
} // namespace oLightTypeImpl

// --- records ----------------------------------------------------------------------

void oSLightRecord::FillFrom(const oC3dLightBase& a_rLight)
{
    // The same identity is what FindShadowRecord searches the forward list for, so both sides have
    // to derive it alike.
    m_uLightId = oLightIdentity(a_rLight);
    m_cColor = a_rLight.m_cColor;
    m_bCastsShadows = a_rLight.m_bCastsShadows;
    m_m4World = a_rLight.GetWorldTransform();
    // This is the range the generic omni and spot kinds use. A spot light's own m_fRange goes to
    // m_fConeLength below, and the two can differ.
    m_fRange = a_rLight.m_fFarOverride;
    m_fDiffuseIntensity = a_rLight.m_fDiffuseIntensity;
    m_iKind = a_rLight.m_iKind;
    m_u8MaterialIndex = a_rLight.m_au8FurtherSettings[0];
    // The settings byte is read as signed, so that sort keys can be negative: 255 becomes -1 and
    // 200 becomes -56.
    m_i8SortKey = std::int8_t(a_rLight.m_au8FurtherSettings[1]);
    // The attached resource is a material override when the material library
    // made it.
    oCRefCountObject* pAttached = a_rLight.m_pAttachedResource;
    // The attached resource can be of another type, and comparing its owner with the material
    // library is what makes the static_cast below valid. Anything else leaves the override null.
    const oIRefCountOwner* pMaterials = &oCMaterial::GetLibrary();
    m_pMaterialOverride =
        pAttached != nullptr && pAttached->GetOwner() == pMaterials ? static_cast<oCMaterial*>(pAttached) : nullptr;
    // The kind's own values, the others at their defaults.
    const oSLightRecord oDefaults;
    m_bBounded = a_rLight.m_bBounded;
    m_bKeepShadowInputs = a_rLight.m_bKeepShadowInputs;
    // Every field that belongs to one kind is reset first, so a record filled again from a light
    // of another kind carries nothing over from the earlier one.
    m_b3ShadowBox = oDefaults.m_b3ShadowBox;
    m_fShadowNear = oDefaults.m_fShadowNear;
    m_fShadowFar = oDefaults.m_fShadowFar;
    m_fShadowWidth = oDefaults.m_fShadowWidth;
    m_fShadowHeight = oDefaults.m_fShadowHeight;
    m_fFlatRadius = oDefaults.m_fFlatRadius;
    m_fFalloffControl = oDefaults.m_fFalloffControl;
    m_fConeHalfAngle = oDefaults.m_fConeHalfAngle;
    m_fConeLength = oDefaults.m_fConeLength;
    // The casts are unchecked: m_iKind must agree with the light's real class. A new kind with
    // values of its own needs a case here, or its fields stay at the defaults.
    switch (a_rLight.m_iKind)
    {
    case oC3dLightBase::KindDirectional: {
        const auto& rSun = static_cast<const oC3dDirectionalLight&>(a_rLight);
        m_b3ShadowBox = rSun.GetShadowBox();
        m_fShadowNear = rSun.m_fShadowNear;
        m_fShadowFar = rSun.m_fShadowFar;
        m_fShadowWidth = rSun.m_fShadowWidth;
        m_fShadowHeight = rSun.m_fShadowHeight;
        break;
    }
    case oC3dLightBase::KindOmni: {
        const auto& rOmni = static_cast<const oC3dOmniLight&>(a_rLight);
        m_fFlatRadius = rOmni.m_fDistMin;
        m_fFalloffControl = rOmni.m_fFalloff;
        break;
    }
    case oC3dLightBase::KindSpot: {
        const auto& rSpot = static_cast<const oC3dSpotLight&>(a_rLight);
        m_fConeHalfAngle = rSpot.m_fHalfAngle;
        m_fConeLength = rSpot.m_fRange;
        break;
    }
    default: break;
    }
}

oCVec3 oSLightRecord::GetDirection() const
{
    // Points against the z axis, back towards where the light comes from. A row 2 of (0, 0, 2)
    // becomes (0, 0, -2), whose squared length 4 passes the test, and is returned as (0, 0, -1).
    // An axis of length 0.001 has squared length 1e-6, fails the test and is returned
    // unnormalised, which avoids dividing by a length near zero.
    oCVec3 v3Direction = m_m4World.GetRow(2) * -1.0f;
    if (v3Direction.SquaredLength() > 3e-6f)
        v3Direction.Normalize();
    return v3Direction;
}

// --- the base ---------------------------------------------------------------------

oILightTypeMaterial::~oILightTypeMaterial()
{
    m_oParams.Clear();
    m_rMaterial.Release();
    m_oBatchParams.Clear();
    m_rBatchMaterial.Release();
}

// Overrides call this before anything else: SetShader needs the material made here and does
// nothing, without an error, when there is none. It also puts the view parameters ahead of the
// kind's own in creation order.
void oILightTypeMaterial::SetupProgram()
{
    m_rMaterial = oCreateDynamicMaterial();
    m_pInvViewProj = AddMatrix("InvViewProj");
    m_pInvProj = AddMatrix("InvProj");
    m_pInvView = AddMatrix("InvView");
    m_pEyePos = AddVec3("EyePos");
}

void oILightTypeMaterial::SetViewParams(const oCMatrix4& a_rInvViewProj, const oCMatrix4& a_rView,
                                        const oCMatrix4& a_rInvView, const oCVec3& a_rEye)
{
    // The four pointers are set together in SetupProgram, so testing the first answers for all of
    // them. Before setup the call has no effect.
    if (m_pInvViewProj == nullptr)
        return;
    m_pInvViewProj->SetValue(a_rInvViewProj);
    m_pInvProj->SetValue(a_rView);
    m_pInvView->SetValue(a_rInvView);
    m_pEyePos->SetValue(a_rEye);
}

namespace oLightTypeImpl
{
// The shader by name on the material, fog off.
void NameShader(oCMaterial* a_pMaterial, const char* a_pShaderName)
{
    if (a_pMaterial == nullptr)
        return;
    // Both changes belong between Lock and Unlock; a return added in between would leave the
    // material locked.
    a_pMaterial->Lock();
    a_pMaterial->SetShaderName(oCString(a_pShaderName));
    a_pMaterial->m_bFog = false;
    a_pMaterial->Unlock();
}
} // namespace oLightTypeImpl

void oILightTypeMaterial::SetShader(const char* a_pShaderName)
{
    oLightTypeImpl::NameShader(m_rMaterial.Get(), a_pShaderName);
}

// Unlike SetShader this makes its own material, so calling it is what turns batching on for a
// kind. A kind that never calls it returns null from GetBatchMaterial, and its lights are drawn
// one at a time.
void oILightTypeMaterial::SetBatchShader(const char* a_pShaderName)
{
    m_rBatchMaterial = oCreateDynamicMaterial();
    oLightTypeImpl::NameShader(m_rBatchMaterial.Get(), a_pShaderName);
}

// This and the helpers below add to m_oParams only, under the hash of the name, and return the
// pointer that later writes go through. Batch parameters have to be added to m_oBatchParams
// directly.
oCMatrix4ShaderParam* oILightTypeMaterial::AddMatrix(const char* a_pName)
{
    return m_oParams.AddMatrix4Param(oCHashId(oSStringRef(a_pName)));
}
oCVec4ShaderParam* oILightTypeMaterial::AddVec4(const char* a_pName)
{
    return m_oParams.AddVec4Param(oCHashId(oSStringRef(a_pName)));
}
oCVec3ShaderParam* oILightTypeMaterial::AddVec3(const char* a_pName)
{
    return m_oParams.AddVec3Param(oCHashId(oSStringRef(a_pName)));
}
oCVec2ShaderParam* oILightTypeMaterial::AddVec2(const char* a_pName)
{
    return m_oParams.AddVec2Param(oCHashId(oSStringRef(a_pName)));
}
oCFloatShaderParam* oILightTypeMaterial::AddFloat(const char* a_pName)
{
    return m_oParams.AddFloatParam(oCHashId(oSStringRef(a_pName)));
}
oCIntShaderParam* oILightTypeMaterial::AddInt(const char* a_pName)
{
    return m_oParams.AddIntParam(oCHashId(oSStringRef(a_pName)));
}
oCBoolShaderParam* oILightTypeMaterial::AddBool(const char* a_pName)
{
    return m_oParams.AddBoolParam(oCHashId(oSStringRef(a_pName)));
}
oCTextureShaderParam* oILightTypeMaterial::AddTexture(const char* a_pName)
{
    return m_oParams.AddTextureParam(oCHashId(oSStringRef(a_pName)));
}

// --- generic kinds ----------------------------------------------------------------

void oCGenPbrAmbLightTypeMaterial::SetupProgram()
{
    oILightTypeMaterial::SetupProgram();
    m_pColor = AddVec4("u_lightColor");
    m_pIntensity = AddFloat("u_lightIntensity");
    // ApplyLight does not write the G-buffer textures. They have to be bound separately, through
    // these pointers or GetParams().
    m_apMrt[0] = AddTexture("u_MRT1");
    m_apMrt[1] = AddTexture("u_MRT2");
    m_apMrt[2] = AddTexture("u_MRT3");
    SetShader("DeferredPbrLightAmb");
}

void oCGenPbrAmbLightTypeMaterial::ApplyLight(const oSLightRecord& a_rLight)
{
    m_pColor->SetValue(oLightTypeImpl::ColorOf(a_rLight));
    m_pIntensity->SetValue(a_rLight.m_fDiffuseIntensity);
}

void oCGenPbrDirLightTypeMaterial::SetupProgram()
{
    oILightTypeMaterial::SetupProgram();
    m_pDirection = AddVec3("u_lightDirection");
    m_pColor = AddVec4("u_lightColor");
    m_pIntensity = AddFloat("u_lightIntensity");
    m_apMrt[0] = AddTexture("u_MRT1");
    m_apMrt[1] = AddTexture("u_MRT2");
    m_apMrt[2] = AddTexture("u_MRT3");
    m_pRawDepth = AddTexture("u_RawDepth");
    SetShader("DeferredPbrLightDir");
}

void oCGenPbrDirLightTypeMaterial::ApplyLight(const oSLightRecord& a_rLight)
{
    // The vector towards the light, not the way its rays travel.
    m_pDirection->SetValue(a_rLight.GetDirection());
    m_pColor->SetValue(oLightTypeImpl::ColorOf(a_rLight));
    m_pIntensity->SetValue(a_rLight.m_fDiffuseIntensity);
}

void oCGenPbrOmniLightTypeMaterial::SetupProgram()
{
    oILightTypeMaterial::SetupProgram();
    m_pPosition = AddVec3("u_lightPosition");
    m_pColor = AddVec4("u_lightColor");
    m_pIntensity = AddFloat("u_lightIntensity");
    m_pRadius = AddFloat("u_lightRadius");
    m_apMrt[0] = AddTexture("u_MRT1");
    m_apMrt[1] = AddTexture("u_MRT2");
    m_apMrt[2] = AddTexture("u_MRT3");
    m_pRawDepth = AddTexture("u_RawDepth");
    SetShader("DeferredPbrLightOmni");
    // Emptied first, so that running setup again does not add the batch parameters a second time.
    m_oBatchParams.Clear();
    // Both arrays hold BatchSize elements, the same limit ApplyLightBatch clamps to; the two have
    // to change together.
    m_pBatchLights = m_oBatchParams.AddVec4ArrayParam(oCHashId("u_batchLights"), BatchSize);
    m_pBatchColors = m_oBatchParams.AddVec4ArrayParam(oCHashId("u_batchColors"), BatchSize);
    m_pBatchCount = m_oBatchParams.AddIntParam(oCHashId("u_batchCount"));
    SetBatchShader("DeferredPbrLightOmniBatch");
}

void oCGenPbrOmniLightTypeMaterial::ApplyLightBatch(const oSLightRecord* const* a_ppLights, std::uint32_t a_uCount)
{
    // Last of the batch pointers to be set, so when it is present the arrays are too.
    if (m_pBatchCount == nullptr)
        return;
    // Lights past BatchSize are dropped, not carried over: of 20 lights the first 16 are written
    // and the other 4 are lost, so the caller has to split longer lists.
    const std::uint32_t uCount = a_uCount < BatchSize ? a_uCount : BatchSize;
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        const oSLightRecord& rLight = *a_ppLights[i];
        const oCVec3 v3Position = rLight.GetPosition();
        // The range travels in w. No intensity is sent, because the single-light path writes just
        // the range squared, which w already gives.
        m_pBatchLights->SetAt(i, oCVec4(v3Position.m_fX, v3Position.m_fY, v3Position.m_fZ, rLight.m_fRange));
        m_pBatchColors->SetAt(i, oLightTypeImpl::ColorOf(rLight));
    }
    // Elements from uCount on keep what an earlier batch wrote. After a batch of 16, a batch of 3
    // leaves old lights in elements 3 to 15, and this count alone tells them apart.
    m_pBatchCount->SetValue(std::int32_t(uCount));
}

void oCGenPbrOmniLightTypeMaterial::ApplyLight(const oSLightRecord& a_rLight)
{
    m_pPosition->SetValue(a_rLight.GetPosition());
    m_pColor->SetValue(oLightTypeImpl::ColorOf(a_rLight));
    m_pRadius->SetValue(a_rLight.m_fRange);
    // A range of 10 sends 100, and doubling the range sends four times as much. The record's
    // m_fDiffuseIntensity has no effect on this kind.
    m_pIntensity->SetValue(a_rLight.m_fRange * a_rLight.m_fRange);
}

void oCGenPbrSpotLightTypeMaterial::SetupProgram()
{
    oILightTypeMaterial::SetupProgram();
    m_apMrt[0] = AddTexture("u_MRT1");
    m_apMrt[1] = AddTexture("u_MRT2");
    m_apMrt[2] = AddTexture("u_MRT3");
    m_pRawDepth = AddTexture("u_RawDepth");
    m_pPosition = AddVec3("u_LightPosition");
    m_pDirection = AddVec3("u_LightDirection");
    m_pColor = AddVec4("u_LightColor");
    m_pIntensity = AddFloat("u_LightIntensity");
    m_pRadius = AddFloat("u_LightRadius");
    SetShader("DeferredPbrLightSpot");
}

void oCGenPbrSpotLightTypeMaterial::ApplyLight(const oSLightRecord& a_rLight)
{
    m_pPosition->SetValue(a_rLight.GetPosition());
    m_pColor->SetValue(oLightTypeImpl::ColorOf(a_rLight));
    // GetLitCone reports this same range as the cone's length. If only one of them changed, the
    // volume drawn would no longer match what the shader lights.
    m_pRadius->SetValue(a_rLight.m_fRange);
    m_pIntensity->SetValue(a_rLight.m_fDiffuseIntensity);
    m_pDirection->SetValue(a_rLight.GetDirection());
}

// The angle is a constant of the shader, about 0.795 radians or 45.6 degrees, and not the record's
// m_fConeHalfAngle. Since it comes from the smoothstep's lower edge, where the light has faded to
// 0, the volume cuts off no lit pixel.
bool oCGenPbrSpotLightTypeMaterial::GetLitCone(const oSLightRecord& a_rLight, float& a_rfHalfAngle,
                                               float& a_rfLength) const
{
    // smoothstep(0.70, 0.72, cos) is 0 from cos 0.70 outwards.
    a_rfHalfAngle = std::acos(0.70f);
    a_rfLength = a_rLight.m_fRange;
    return true;
}

// --- default deferred kinds -------------------------------------------------------

void oIDeferredPbrGBufferLightTypeMaterial::SetupProgram()
{
    // m_pShaderName is not applied at this level, so the overriding kind has to pass it to
    // SetShader after calling this.
    oILightTypeMaterial::SetupProgram();
    m_pAlbedo = AddTexture("MaterialAlbedo");
    m_pSpec = AddTexture("MaterialSpec");
    m_pNormals = AddTexture("MaterialNormals");
    m_pRawDepth = AddTexture("RawDepth");
}

// These match the extern template declarations in the header, which stop other files from
// instantiating the stock family themselves. Removing one would leave those files without the
// definitions at link time. The method bodies come from oTDeferredPbrLightTypeMaterials.h, and a
// family on another base needs instantiations of its own.
template class oCTDeferredPbrAmbLightTypeMaterial<oIDefaultDeferredPBRLightTypeMaterial>;
template class oCTDeferredPbrDirLightTypeMaterial<oIDefaultDeferredPBRLightTypeMaterial>;
template class oCTDeferredPbrOmniLightTypeMaterial<oIDefaultDeferredPBRLightTypeMaterial>;
template class oCTDeferredPbrSpotLightTypeMaterial<oIDefaultDeferredPBRLightTypeMaterial>;
