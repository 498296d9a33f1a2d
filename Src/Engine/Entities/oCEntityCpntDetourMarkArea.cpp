#include "Engine/Entities/oCEntityCpntDetourMarkArea.h"

#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntDetourMarkAreaSettings, oCEntityCpntDetourMarkAreaSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntDetourMarkArea, oCEntityCpntDetourMarkArea::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntDetourMarkAreaSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetPathFindingMetaClassCategory());
    a_pClass->SetVersion(1, 5);
}

oCEntityCpntDetourMarkAreaSettings::oCEntityCpntDetourMarkAreaSettings() : m_oToggle(this)
{
    m_oToggle.m_oDefaultValue.SetBool(false);
}

oIMetaClass* oCEntityCpntDetourMarkAreaSettings::GetCpntMetaClass() const
{
    return oCEntityCpntDetourMarkArea::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntDetourMarkAreaSettings::CreateCpnt() const { return new oCEntityCpntDetourMarkArea(this); }

void oCEntityCpntDetourMarkAreaSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oToggle.ResolveRefs();
}

void oCEntityCpntDetourMarkAreaSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    m_oToggle.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntOutput* oCEntityCpntDetourMarkArea::GetOutput(std::uint32_t a_uId)
{
    return a_uId == StateOutputId ? &m_oStateOutput : oIEntityCpnt::GetOutput(a_uId);
}

void oCEntityCpntDetourMarkArea::_ResolveLinks() { m_oToggle.Bind(m_pEntity, Settings().m_oToggle); }

oCDetourSceneContext* oCEntityCpntDetourMarkArea::FindNavigationContext() const
{
    if (m_pEntity == nullptr || m_pEntity->m_pSceneContext == nullptr)
        return nullptr;
    oIGameScene* pScene = m_pEntity->m_pSceneContext->GetScene();
    if (pScene == nullptr)
        return nullptr;
    const _oCTKindOfTypeTester<oCDetourSceneContext, oIGameSceneContext> oTester;
    return static_cast<oCDetourSceneContext*>(pScene->FindContext(oTester));
}

void oCEntityCpntDetourMarkArea::Reload()
{
    const oCEntityCpntDetourMarkAreaSettings& r = Settings();
    m_u8ShapeKind = r.m_u8ShapeKind;
    m_u8Area = r.m_u8Area;
    m_u8BaseFlags = r.m_u8BaseFlags;
    std::copy(std::begin(r.m_au32Size), std::end(r.m_au32Size), std::begin(m_au32Size));
    if (m_pEntity != nullptr)
        m_m4Transform.Compose(m_pEntity->GetPosition(), m_pEntity->GetOrientation(), m_pEntity->GetScale());
    else
        m_m4Transform.SetIdentity();
}

void oCEntityCpntDetourMarkArea::Mark(std::uint8_t a_u8Flags, std::uint8_t a_u8Area)
{
    oSDetourMarkRequest oRequest;
    oRequest.m_u16Kind = oSDetourMarkRequest::KindMark;
    oRequest.m_u8ShapeKind = m_u8ShapeKind;
    oRequest.m_u8Flags = a_u8Flags;
    oRequest.m_u8Area = a_u8Area == LoadedArea ? m_u8Area : a_u8Area;
    oRequest.m_m4Transform = m_m4Transform;
    std::copy(std::begin(m_au32Size), std::end(m_au32Size), std::begin(oRequest.m_au32Size));
    if (oCDetourSceneContext* pNavigation = FindNavigationContext())
        pNavigation->SubmitMarkRequest(this, oRequest);
}

void oCEntityCpntDetourMarkArea::SetState(bool a_bState, bool a_bForced)
{
    if (a_bState == m_bState && !a_bForced)
        return;
    m_bState = a_bState;
    Mark(a_bState ? InverseFlags() : m_u8BaseFlags, std::uint8_t(m_u8Area & Settings().m_u8AreaMask));
    m_oStateOutput.PublishBool(a_bState);
}

void oCEntityCpntDetourMarkArea::Reset()
{
    Reload();
    m_bState = false;
    Mark(m_u8BaseFlags, LoadedArea);
}

void oCEntityCpntDetourMarkArea::_OnActivate()
{
    _RegisterPostUpdate(PostPriority);
    Reset();
    m_oStateOutput.PublishBool(false);
}
