/*
 * Switches an effect on and off, by direct call or from its settings record, and gives the effects
 * lookups of profile limits and layer textures that accept a null section or layer. The switching
 * methods share two flags: whether the bloc is on and whether it follows settings. The on flag is
 * written before the virtual Enable or Disable runs, so an override already sees the new state.
 */
#include "Engine/Render/Pipeline/oIRenderPipelineBloc.h"

#include "Common/Files/oCApplicationSettings.h"
#include "Engine/Application/oCRenderApplicationSettingsSection.h"
#include "Engine/Render/Pipeline/oIRenderPipelineSettings.h"
#include "Engine/World/GameObjects/Periphery/oPlatformProfile.h"

void oIRenderPipelineBloc::SetEnabled(bool a_bEnabled)
{
    // A bloc starts switched on, so SetEnabled(true) on a new one does not call Enable. The follow
    // flag is left alone: while it is set, the next FollowActiveFlag may switch the bloc back.
    if (a_bEnabled == m_bEnabled)
        return;
    m_bEnabled = a_bEnabled;
    if (a_bEnabled)
        Enable();
    else
        Disable();
}

void oIRenderPipelineBloc::Toggle()
{
    if (!m_bFollowsSettings)
        return;
    m_bEnabled = !m_bEnabled;
    if (m_bEnabled)
        Enable();
    else
        Disable();
}

void oIRenderPipelineBloc::Activate()
{
    m_bFollowsSettings = true;
    if (!m_bEnabled)
    {
        m_bEnabled = true;
        Enable();
    }
}

// Clearing the follow flag makes Toggle and FollowActiveFlag do nothing until Activate sets it
// again; SetEnabled still works.
void oIRenderPipelineBloc::Deactivate()
{
    if (m_bEnabled)
    {
        m_bEnabled = false;
        Disable();
    }
    m_bFollowsSettings = false;
}

void oIRenderPipelineBloc::FollowActiveFlag(const oIRenderPipelineSettings& a_rSettings)
{
    if (a_rSettings.GetActive() == m_bEnabled || !m_bFollowsSettings)
        return;
    // The two values are known to differ here, so flipping takes over the record's value.
    m_bEnabled = !m_bEnabled;
    if (m_bEnabled)
        Enable();
    else
        Disable();
}

// --- shared by the blocs --------------------------------------------------------

oCRenderApplicationSettingsSection* oFindRenderSettingsSection()
{
    oIApplicationSettingsSection* pSection =
        oCApplicationSettings::GetInstance().GetSection(oCRenderApplicationSettingsSection::ClassId);
    // The checked cast gives null both for a missing section and for one of another class.
    return dynamic_cast<oCRenderApplicationSettingsSection*>(pSection);
}

namespace oRenderBlocImpl
{
// The current platform profile when the per-profile values hold one for it.
bool ProfileIndex(std::uint32_t& a_ruIndex)
{
    a_ruIndex = oGetCurrentPlatformProfile();
    return a_ruIndex < oPERFORMANCE_PROFILE_COUNT;
}
} // namespace oRenderBlocImpl

bool oGetSsaoProfileLimits(const oCRenderApplicationSettingsSection* a_pSection, float& a_rfRadiusMax,
                           std::int32_t& a_riKernelMax)
{
    std::uint32_t uProfile = 0;
    // The index goes into a local and the limits are written only on success, so on false the
    // caller's variables keep their values.
    if (a_pSection == nullptr || !oRenderBlocImpl::ProfileIndex(uProfile))
        return false;
    a_rfRadiusMax = a_pSection->m_oSSaoRadiusMax.m_atValues[uProfile];
    a_riKernelMax = a_pSection->m_oSSaoKernelSizeMax.m_atValues[uProfile];
    return true;
}

bool oGetBloomProfileLimit(const oCRenderApplicationSettingsSection* a_pSection, std::int32_t& a_riSizeMax)
{
    std::uint32_t uProfile = 0;
    if (a_pSection == nullptr || !oRenderBlocImpl::ProfileIndex(uProfile))
        return false;
    a_riSizeMax = a_pSection->m_oBloomSizeMax.m_atValues[uProfile];
    return true;
}

oCUInt2 oGetLayerTargetSize(const oIRenderLayer* a_pLayer)
{
    const oCRenderTarget* pTarget = a_pLayer != nullptr ? a_pLayer->GetRenderTarget() : nullptr;
    return pTarget != nullptr ? pTarget->GetSize() : oCUInt2();
}

oCTexture* oGetLayerColorTexture(const oIRenderLayer* a_pLayer, std::uint32_t a_uIndex)
{
    const oCRenderTarget* pTarget = a_pLayer != nullptr ? a_pLayer->GetRenderTarget() : nullptr;
    // The index is checked before the array is read: index 4 gives null, as does a layer without a
    // target.
    return pTarget != nullptr && a_uIndex < oCRenderTarget::MaxColors ? pTarget->m_rColor[a_uIndex].Get() : nullptr;
}

oCTexture* oGetLayerDepthTexture(const oIRenderLayer* a_pLayer)
{
    const oCRenderTarget* pTarget = a_pLayer != nullptr ? a_pLayer->GetRenderTarget() : nullptr;
    return pTarget != nullptr ? pTarget->GetDepthTexture() : nullptr;
}

void oSetLayersEnabled(oIRenderLayer* const* a_ppLayers, std::uint32_t a_uCount, bool a_bEnabled)
{
    // Null entries are skipped, so the array may hold layers that were not made.
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        if (a_ppLayers[i] != nullptr)
            a_ppLayers[i]->m_bEnabled = a_bEnabled;
}
