#include "Engine/Render/Gl/oI3dRenderModule.h"

#include "Engine/Render/Pipeline/oCLightList.h"
#include "Engine/Render/Pipeline/oSPassContext.h"
#include "Engine/Render/Pipeline/oSRenderItem.h"
#include "Engine/Render/Pipeline/oSRenderItemParams.h"
#include "Engine/Render/Pipeline/oSViewContext.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSetEx.h"
#include "Engine/Render/Resources/Shaders/oSRenderOptions.h"

#include <cmath>
#include <string_view>

oMETA_CLASS_DEFINE_ABSTRACT(oI3dRenderModule, 0x019E94E2, oIRenderModule, oEMetaRoute::Virtual)

namespace o3dRenderModuleImpl
{
bool g_bFogEnabled = true;
} // namespace o3dRenderModuleImpl

bool oIsFogEnabled()
{
    return o3dRenderModuleImpl::g_bFogEnabled;
}

void oSetFogEnabled(bool a_bEnabled)
{
    o3dRenderModuleImpl::g_bFogEnabled = a_bEnabled;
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
    m_pWorld = m_pNormalWorld = m_pModelViewProj = m_pViewProj = m_pGsViewProj = nullptr;
    m_pGsViewPos = m_pViewPos = nullptr;
    m_pFogNearInvRange = nullptr;
    m_pFogColor = nullptr;
    oIRenderModule::OnRenderingStopping();
}

void oI3dRenderModule::BeginMaterial(oCMaterial* a_pMaterial, oSPassContext* a_pContext)
{
    oIRenderModule::BeginMaterial(a_pMaterial, a_pContext);
    ApplyMaterialParams(a_pContext != nullptr ? a_pContext->m_pVariant : nullptr, a_pMaterial);
}

void oI3dRenderModule::ApplyMaterialParams(oCShaderVariant* a_pVariant, oCMaterial* a_pMaterial)
{
    if (a_pMaterial != nullptr && !a_pMaterial->m_oParams.IsEmpty())
        ApplyShaderParams(a_pVariant, &a_pMaterial->m_oParams, oSShaderParamsContext());
    oGetGlobalShaderParams().Apply(a_pVariant);
    if (oCShaderParamSetEx* pView = oGetPublishedPipelineParams())
        pView->Apply(a_pVariant);
}

void oI3dRenderModule::BeginObject(oCMaterial* a_pMaterial, oSRenderItem* a_pItem, oSViewContext* a_pView,
                                   oSPassContext* a_pContext)
{
    BeginObjectWithShader(a_pMaterial != nullptr ? a_pMaterial->GetShader() : nullptr, a_pMaterial, a_pItem, a_pView,
                          a_pContext);
}

void oI3dRenderModule::BeginObjectWithShader(const oCShader* a_pShader, oCMaterial* a_pMaterial, oSRenderItem* a_pItem,
                                             oSViewContext* a_pView, oSPassContext* a_pContext)
{
    if (a_pShader == nullptr || a_pItem == nullptr || a_pView == nullptr || m_pWorld == nullptr)
        return;
    oCShaderVariant* pVariant = a_pContext != nullptr ? a_pContext->m_pVariant : nullptr;
    const oSShaderParamsContext oUpload;

    const oCMatrix4& rm4World = a_pItem->m_m4World;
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
        oCMatrix4 m4Normal;
        m4Normal.SetNormalMatrix(rm4World);
        m_pNormalWorld->SetValue(m4Normal);
    }
    if (!m_oObjectParams.IsEmpty())
        ApplyShaderParams(pVariant, &m_oObjectParams, oUpload);

    if (a_pShader->GetPath().AsStdView().find("_GS") != std::string_view::npos)
    {
        m_pGsViewPos->SetValue(a_pView->m_v3CameraPosition);
        m_pGsViewProj->SetValue(rm4ViewProj);
        if (!m_oGeometryShaderParams.IsEmpty())
            ApplyShaderParams(pVariant, &m_oGeometryShaderParams, oUpload);
    }

    const bool bLit = a_pView->m_u8LightingWanted != 0;
    if (bLit)
    {
        const oCLightList* pLights = a_pItem->m_pLightList;
        const uint32_t uLights = pLights != nullptr ? pLights->GetCount() : 0;
        if (uLights <= kuMaxObjectLights)
        {
            m_oLightParams.Clear();
            if (pLights != nullptr)
                pLights->FillShaderParams(m_oLightParams, a_pMaterial);
            if (!m_oLightParams.IsEmpty())
                ApplyShaderParams(pVariant, &m_oLightParams, oUpload);
        }
        m_pViewPos->SetValue(a_pView->m_v3CameraPosition);
        if (oIsFogEnabled() && a_pView->m_u8FogEnabled != 0)
        {
            const float fRange = a_pView->m_fFogFar - a_pView->m_fFogNear;
            m_pFogNearInvRange->SetValue(oCVec2(a_pView->m_fFogNear, fRange != 0.0f ? 1.0f / fRange : 0.0f));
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

    if (a_pView->m_u8PerItemParamsWanted != 0 && a_pItem->m_pParams != nullptr)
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
