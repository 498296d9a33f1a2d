/*
 * Fills the shader parameters that a draw needs and applies them to the variant of the current
 * pass. The parameter sets own their parameters, and the module keeps raw pointers to them from
 * OnRenderingStarted until OnRenderingStopping. BeginMaterial applies the material, global and
 * pipeline sets; BeginObject then writes the object's matrices, lights, camera and fog into the
 * module's sets and applies those, with the item's own sets last. These sets are shared by all
 * objects, so values must be applied before the next object overwrites them.
 */
#include "Engine/Render/Gl/oI3dRenderModule.h"

#include "Engine/Render/Pipeline/oSForwardLight.h"
#include "Engine/Render/Pipeline/oSRenderSwitches.h"
#include "Engine/Render/Pipeline/oSPassContext.h"
#include "Engine/Render/Pipeline/oSDrawItem.h"
#include "Engine/Render/Pipeline/oSRenderItemParams.h"
#include "Engine/Render/Pipeline/oSRenderViewContext.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSetEx.h"
#include "Engine/Render/Resources/Shaders/oSRenderOptions.h"
#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"

#include <cmath>
#include <string_view>

oMETA_CLASS_DEFINE_ABSTRACT(oI3dRenderModule, 0x019E94E2, oIRenderModule, oEMetaRoute::Virtual)

bool oIsFogEnabled()
{
    // The flag lives in the shared render switches rather than in the module, so it needs no
    // module instance and BeginObjectWithShader reads the current value for each object.
    return oGetRenderSwitches().m_bFog;
}

void oSetFogEnabled(bool a_bEnabled)
{
    oGetRenderSwitches().m_bFog = a_bEnabled;
}

oI3dRenderModule::oI3dRenderModule() = default;

// The sets destroy their parameters; the handles die with them.
oI3dRenderModule::~oI3dRenderModule() = default;

oIMetaClass* oI3dRenderModule::GetMetaClass() const
{
    return GetStaticMetaClass();
}

uint32_t oI3dRenderModule::GetClassHash() const
{
    return StaticClassId;
}

// The base class starts first and stops last. The light parameters are not created here but by
// FillLightParams when the first object with lights arrives.
void oI3dRenderModule::OnRenderingStarted()
{
    oIRenderModule::OnRenderingStarted();
    m_pWorld = m_oObjectParams.AddMatrix4Param(oCHashId("world"));
    m_pNormalWorld = m_oObjectParams.AddMatrix4Param(oCHashId("normalWorld"));
    m_pModelViewProj = m_oObjectParams.AddMatrix4Param(oCHashId("modelViewProj"));
    m_pViewProj = m_oObjectParams.AddMatrix4Param(oCHashId("viewProj"));
    m_pGsViewProj = m_oGeometryShaderParams.AddMatrix4Param(oCHashId("GsViewProj"));
    m_pGsViewPos = m_oGeometryShaderParams.AddVec3Param(oCHashId("GsViewPos"));
    m_pViewPos = m_oViewParams.AddVec3Param(oCHashId("viewPos"));
    m_pFogNearInvRange = m_oViewParams.AddVec2Param(oCHashId("f2FogNearInvRange"));
    m_pFogColor = m_oViewParams.AddVec4Param(oCHashId("f4FogColor"));
}

void oI3dRenderModule::OnRenderingStopping()
{
    m_oObjectParams.Clear();
    m_oViewParams.Clear();
    m_oGeometryShaderParams.Clear();
    m_oLightParams.Clear();
    // Clearing the sets leaves these pointers without a target, so they are reset along with them.
    // Two also act as flags: a null m_pWorld turns object calls into no-ops, and a null
    // m_pLightsPos makes FillLightParams create its parameters again after a restart.
    m_pWorld = m_pNormalWorld = m_pModelViewProj = m_pViewProj = m_pGsViewProj = nullptr;
    m_pGsViewPos = m_pViewPos = nullptr;
    m_pFogNearInvRange = nullptr;
    m_pFogColor = nullptr;
    m_pLightsPos = nullptr;
    m_pLightsColor = m_pLightsConfig = m_pLightsConfig2 = m_pLightsDir = m_pShadowMapSizes = nullptr;
    for (uint32_t i = 0; i < kuMaxObjectLights; ++i)
    {
        m_apShadowMatrices[i] = nullptr;
        m_apShadowTextures[i] = nullptr;
    }
    oIRenderModule::OnRenderingStopping();
}

void oI3dRenderModule::BeginMaterial(oCMaterial* a_pMaterial, oSPassContext* a_pContext)
{
    oIRenderModule::BeginMaterial(a_pMaterial, a_pContext);
    ApplyMaterialParams(a_pContext != nullptr ? a_pContext->m_pVariant : nullptr, a_pMaterial);
}

// The order is material, global, then the published pipeline set, so a parameter present in
// several of them is applied last from the pipeline set.
void oI3dRenderModule::ApplyMaterialParams(oCShaderVariant* a_pVariant, oCMaterial* a_pMaterial)
{
    if (a_pMaterial != nullptr && !a_pMaterial->m_oParams.IsEmpty())
        ApplyShaderParams(a_pVariant, &a_pMaterial->m_oParams, oSShaderParamsContext());
    oGetGlobalShaderParams().Apply(a_pVariant);
    if (oCShaderParamSetEx* pView = oGetPublishedPipelineParams())
        pView->Apply(a_pVariant);
}

void oI3dRenderModule::BeginObject(oCMaterial* a_pMaterial, oSDrawItem* a_pItem, const oSRenderViewContext* a_pView,
                                   oSPassContext* a_pContext)
{
    // A null material gives a null shader, and the call then does nothing. BeginObjectWithShader
    // serves draws whose shader is not the material's own; there the material may be null.
    BeginObjectWithShader(a_pMaterial != nullptr ? a_pMaterial->GetShader() : nullptr, a_pMaterial, a_pItem, a_pView,
                          a_pContext);
}

void oI3dRenderModule::BeginObjectWithShader(const oCShader* a_pShader, oCMaterial* a_pMaterial, oSDrawItem* a_pItem,
                                             const oSRenderViewContext* a_pView, oSPassContext* a_pContext)
{
    // m_pWorld is null before rendering starts and after it stops, and the other handles used
    // below are created and reset together with it.
    if (a_pShader == nullptr || a_pItem == nullptr || a_pView == nullptr || m_pWorld == nullptr)
        return;
    oCShaderVariant* pVariant = a_pContext != nullptr ? a_pContext->m_pVariant : nullptr;
    const oSShaderParamsContext oUpload;

    const oCMatrix4& rm4World = a_pItem->GetWorld();
    const oCMatrix4& rm4ViewProj = a_pView->m_m4ViewProj;
    m_pWorld->SetValue(rm4World);
    oCMatrix4 m4ModelViewProj;
    m4ModelViewProj.Multiply(rm4ViewProj, rm4World); // the world transform first
    m_pModelViewProj->SetValue(m4ModelViewProj);
    m_pViewProj->SetValue(rm4ViewProj);
    // The normal transform of a flattened object does not exist: the world
    // matrix stands in.
    if (std::fabs(rm4World.GetDeterminant3x3()) <= 1e-9f)
        m_pNormalWorld->SetValue(rm4World);
    else
    {
        // Reached when the determinant's magnitude is above 1e-9, so mirrored objects, whose
        // determinant is negative, get a normal matrix too. A uniform scale of 0.01 (determinant
        // 1e-6) lands here; a scale of 0.0005 (about 1.25e-10) counts as flattened.
        oCMatrix4 m4Normal;
        m4Normal.SetNormalMatrix(rm4World);
        m_pNormalWorld->SetValue(m4Normal);
    }
    if (!m_oObjectParams.IsEmpty())
        ApplyShaderParams(pVariant, &m_oObjectParams, oUpload);

    // Geometry shaders are recognised by "_GS" anywhere in the shader's path, with case respected.
    // A shader that needs these parameters but lacks the mark in its path does not get them.
    if (a_pShader->GetPath().AsStdView().find("_GS") != std::string_view::npos)
    {
        m_pGsViewPos->SetValue(a_pView->GetCameraPosition());
        m_pGsViewProj->SetValue(rm4ViewProj);
        if (!m_oGeometryShaderParams.IsEmpty())
            ApplyShaderParams(pVariant, &m_oGeometryShaderParams, oUpload);
    }

    const bool bLit = a_pView->m_bLightsEnabled;
    // An unlit view that fogs (the original look's scene layer) takes the
    // camera position and its fog too, without lights.
    const bool bFog = oIsFogEnabled() && a_pView->m_bFogEnabled;
    // FillLightParams is called only for a lit view. When it returns false the light set is not
    // applied, but the camera position below still is.
    if (bLit && FillLightParams(*a_pItem, a_pMaterial))
        ApplyShaderParams(pVariant, &m_oLightParams, oUpload);
    if (bLit || bFog)
    {
        m_pViewPos->SetValue(a_pView->GetCameraPosition());
        if (bFog)
        {
            const float fRange = a_pView->m_fFogEnd - a_pView->m_fFogStart;
            // Stores the fog start and the reciprocal of its range: a fog from 100 to 600 gives
            // (100, 0.002). Equal start and end would divide by zero, so the reciprocal becomes 0.
            m_pFogNearInvRange->SetValue(oCVec2(a_pView->m_fFogStart, fRange != 0.0f ? 1.0f / fRange : 0.0f));
            m_pFogColor->SetValue(a_pView->m_v4FogColor);
        }
        else
        {
            // Shaders keep their last or default fog.
            m_pFogNearInvRange->m_bValueSet = false;
            m_pFogColor->m_bValueSet = false;
        }
        if (!m_oViewParams.IsEmpty())
            ApplyShaderParams(pVariant, &m_oViewParams, oUpload);
    }

    // The item's own sets come after the module's, so they have the last word on parameters both
    // contain. The lighting set is applied only in a lit view, the other two in any view that
    // enables item parameters.
    if (a_pView->m_bPerItemParams && a_pItem->m_pParams != nullptr)
    {
        oSRenderItemParams& rParams = *a_pItem->m_pParams;
        if (!rParams.m_oObject.IsEmpty())
            ApplyShaderParams(pVariant, &rParams.m_oObject, oUpload);
        if (!rParams.m_oGeometryShader.IsEmpty())
            ApplyShaderParams(pVariant, &rParams.m_oGeometryShader, oUpload);
        if (bLit)
            ApplyShaderParams(pVariant, &rParams.m_oLighting, oUpload);
    }
}

// Writes the item's lights into parallel arrays where index i is the same light throughout. False
// means the set was left untouched and must not be applied: either there are no lights, or more
// than kuMaxObjectLights, in which case the whole list is refused rather than cut.
bool oI3dRenderModule::FillLightParams(const oSDrawItem& a_rItem, const oCMaterial* a_pMaterial)
{
    const uint32_t uLights = a_rItem.GetLightCount();
    if (uLights == 0 || uLights > kuMaxObjectLights)
        return false;
    // m_pLightsPos stands for the whole group, which is created together once and reused by later
    // objects.
    if (m_pLightsPos == nullptr)
    {
        m_pLightsPos = m_oLightParams.AddVec3ArrayParam(oCHashId("lightsPosArray"), kuMaxObjectLights);
        m_pLightsColor = m_oLightParams.AddVec4ArrayParam(oCHashId("lightsColorArray"), kuMaxObjectLights);
        m_pLightsConfig = m_oLightParams.AddVec4ArrayParam(oCHashId("lightsConfigArray"), kuMaxObjectLights);
        m_pLightsConfig2 = m_oLightParams.AddVec4ArrayParam(oCHashId("lightsConfig2Array"), kuMaxObjectLights);
        m_pLightsDir = m_oLightParams.AddVec4ArrayParam(oCHashId("lightsDirArray"), kuMaxObjectLights);
        m_pShadowMapSizes = m_oLightParams.AddVec4ArrayParam(oCHashId("shadowMapSizeArray"), kuMaxObjectLights);
        // Each light slot has its own named matrix and texture. Raising kuMaxObjectLights needs
        // more names here, since entries left out of the list would be null pointers.
        static const char* const s_apMatrixNames[kuMaxObjectLights] = {"shadowMatrix0", "shadowMatrix1", "shadowMatrix2",
                                                                       "shadowMatrix3"};
        static const char* const s_apTextureNames[kuMaxObjectLights] = {"shadowTexture0", "shadowTexture1",
                                                                        "shadowTexture2", "shadowTexture3"};
        for (uint32_t i = 0; i < kuMaxObjectLights; ++i)
        {
            m_apShadowMatrices[i] = m_oLightParams.AddMatrix4Param(oCHashId(s_apMatrixNames[i]));
            m_apShadowTextures[i] = m_oLightParams.AddTextureParam(oCHashId(s_apTextureNames[i]));
        }
    }
    const uint32_t uState = a_rItem.m_uLightState;
    const float fExponentFactor = a_pMaterial != nullptr ? a_pMaterial->m_fSpecExponentMul : 1.0f;
    const float fSpecularFactor = a_pMaterial != nullptr ? a_pMaterial->m_fSpecIntensityMul : 1.0f;
    // Every array carries one entry per assigned light; slots without data are zero.
    for (auto* pArray : {m_pLightsColor, m_pLightsConfig, m_pLightsConfig2, m_pLightsDir, m_pShadowMapSizes})
    {
        // The arrays shrink or grow to this item's light count and are zeroed, so nothing from the
        // previous object survives. The value flags stay off until the end, where only the arrays
        // in use are switched on.
        pArray->m_vValues.SetCount(uLights);
        for (oCVec4& rValue : pArray->m_vValues)
            rValue = oCVec4();
        pArray->m_bValueSet = false;
    }
    // The positions need no zeroing, because the loop below writes each entry, including those of
    // null lights.
    m_pLightsPos->m_vValues.SetCount(uLights);
    bool bShadowMaps = false;
    // Covers all slots, not just this item's lights: after an object with four shadowed lights,
    // one with two would otherwise keep the matrices and maps of slots 2 and 3.
    for (uint32_t i = 0; i < kuMaxObjectLights; ++i)
    {
        m_apShadowMatrices[i]->m_bValueSet = false;
        m_apShadowTextures[i]->m_bValueSet = false;
    }
    for (uint32_t i = 0; i < uLights; ++i)
    {
        const oSForwardLight* pLight = a_rItem.m_apLights[i];
        // A null light keeps its slot with zeros in every array, so the lights after it stay at
        // their own index.
        if (pLight == nullptr)
        {
            m_pLightsPos->m_vValues[i] = oCVec3();
            continue;
        }
        m_pLightsPos->m_vValues[i] = pLight->m_v3Position;
        const oCColor& c = pLight->m_cColor;
        m_pLightsColor->m_vValues[i] = oCVec4(c.m_fR, c.m_fG, c.m_fB, c.m_fA);
        // Keeps the outer range above the inner one: inner 5 and range 5 give 5.01.
        const float fRange = pLight->m_fRange > pLight->m_fInnerRange ? pLight->m_fRange : pLight->m_fInnerRange + 0.01f;
        // The components are inner range, outer range, intensity B, intensity A; note that B comes
        // before A.
        m_pLightsConfig->m_vValues[i] = oCVec4(pLight->m_fInnerRange, fRange, pLight->m_fIntensityB, pLight->m_fIntensityA);
        // The state bits belong to the item, not to a light, so they apply to all its lights
        // alike. The material factors scale power and intensity and are 1 without a material.
        if (uState & kuLightStateSpecular)
            m_pLightsConfig2->m_vValues[i] = oCVec4(pLight->m_fSpecularPower * fExponentFactor,
                                                    pLight->m_fSpecularIntensity * fSpecularFactor, 0.0f, 0.0f);
        // The fourth component is the cosine of the cone angle, which is in radians: an angle of
        // 1.0472 (60 degrees) is stored as about 0.5.
        if (uState & kuLightStateDirected)
            m_pLightsDir->m_vValues[i] = oCVec4(pLight->m_v3Direction.m_fX, pLight->m_v3Direction.m_fY,
                                                pLight->m_v3Direction.m_fZ, std::cos(pLight->m_fConeAngle));
        if ((uState & kuLightStateShadows) && pLight->m_bHasShadowMap && pLight->m_pShadowData != nullptr)
        {
            const oSForwardShadowData& rShadow = *pLight->m_pShadowData;
            m_apShadowMatrices[i]->SetValue(rShadow.m_m4Shadow);
            oCTResourcePtr<oCTexture> pMap;
            // The parameter takes a resource pointer, so the raw shadow map pointer is wrapped in
            // one first. It may be null; the size entry then stays zero.
            pMap.Assign(rShadow.m_pShadowMap);
            m_apShadowTextures[i]->SetValue(pMap);
            const oCTexture* pMapTexture = rShadow.m_pShadowMap;
            // Unset or zero sizes are skipped, which also keeps the reciprocals from dividing by
            // zero. A 1024 x 512 map gives (1024, 512, 0.0009765625, 0.001953125).
            if (pMapTexture != nullptr && pMapTexture->m_uWidth != 0 && pMapTexture->m_uWidth != oCTexture::NoSize &&
                pMapTexture->m_uHeight != 0 && pMapTexture->m_uHeight != oCTexture::NoSize)
                m_pShadowMapSizes->m_vValues[i] =
                    oCVec4(float(pMapTexture->m_uWidth), float(pMapTexture->m_uHeight), 1.0f / float(pMapTexture->m_uWidth),
                           1.0f / float(pMapTexture->m_uHeight));
            bShadowMaps = true;
        }
    }
    // Position, colour and range count as set for any accepted item. Specular and direction follow
    // the item's state bits, and the map sizes need at least one light with shadow data; lights
    // without it keep zero sizes in that array.
    m_pLightsPos->m_bValueSet = true;
    m_pLightsColor->m_bValueSet = true;
    m_pLightsConfig->m_bValueSet = true;
    m_pLightsConfig2->m_bValueSet = (uState & kuLightStateSpecular) != 0;
    m_pLightsDir->m_bValueSet = (uState & kuLightStateDirected) != 0;
    m_pShadowMapSizes->m_bValueSet = bShadowMaps;
    return true;
}
