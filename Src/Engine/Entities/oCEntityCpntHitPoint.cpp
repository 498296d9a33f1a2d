#include "Engine/Entities/oCEntityCpntHitPoint.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntHitPointSettings, oCEntityCpntHitPointSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntHitPoint, oCEntityCpntHitPoint::ClassId, oIEntityCpnt, oEMetaRoute::Virtual)

void oCEntityCpntHitPointSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Hit Point"));
    a_pClass->SetVersion(1, 6);
}

oCEntityCpntHitPointSettings::oCEntityCpntHitPointSettings()
    : m_oActivateOnDamageCpnt(this), m_oActivateOnHealCpnt(this), m_oMaxHitPoint(this), m_oInitialHitPoint(this)
{
    m_oMaxHitPoint.m_oDefaultValue.SetFloat(100.0f);
    m_oInitialHitPoint.m_oDefaultValue.SetFloat(0.0f);
}

oIMetaClass* oCEntityCpntHitPointSettings::GetCpntMetaClass() const
{
    return oCEntityCpntHitPoint::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntHitPointSettings::CreateCpnt() const { return new oCEntityCpntHitPoint(this); }

void oCEntityCpntHitPointSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oMaxHitPoint.ResolveRefs();
    m_oInitialHitPoint.ResolveRefs();
}

void oCEntityCpntHitPointSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    m_oMaxHitPoint.ReleaseRefs();
    m_oInitialHitPoint.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntOutput* oCEntityCpntHitPoint::GetOutput(std::uint32_t a_uId)
{
    if (a_uId == DamagedOutputId)
        return &m_oDamagedOutput;
    if (a_uId == HealedOutputId)
        return &m_oHealedOutput;
    return oIEntityCpnt::GetOutput(a_uId);
}

void oCEntityCpntHitPoint::_ResolveLinks()
{
    const oCEntityCpntHitPointSettings& r = Settings();
    m_pDamageCpnt = r.m_oActivateOnDamageCpnt.Resolve(m_pEntity);
    m_pHealCpnt = r.m_oActivateOnHealCpnt.Resolve(m_pEntity);
    m_oMaxHitPoint.Bind(m_pEntity, r.m_oMaxHitPoint);
    m_oInitialHitPoint.Bind(m_pEntity, r.m_oInitialHitPoint);
}

void oCEntityCpntHitPoint::_UnresolveLinks()
{
    m_pDamageCpnt = m_pHealCpnt = nullptr;
    m_oMaxHitPoint.Unbind();
    m_oInitialHitPoint.Unbind();
}

void oCEntityCpntHitPoint::_OnActivate()
{
    SetMaxHitPoint(m_oMaxHitPoint.GetFloat());
    const float fInitial = m_oInitialHitPoint.GetFloat();
    SetHitPoint(fInitial > 0.0f ? fInitial : m_fMaxHitPoint);
}

void oCEntityCpntHitPoint::SetHitPoint(float a_fHitPoint)
{
    m_fHitPoint = a_fHitPoint > 0.0f ? std::min(a_fHitPoint, m_fMaxHitPoint) : 0.0f;
}

float oCEntityCpntHitPoint::Heal(float a_fAmount)
{
    if (!(a_fAmount > 0.0f))
        return 0.0f;
    const float fBefore = m_fHitPoint;
    SetHitPoint(m_fHitPoint + a_fAmount);
    m_oHealedOutput.PublishFloat(a_fAmount);
    oRequestEntityCpntActivate(m_pHealCpnt);
    return m_fHitPoint - fBefore;
}

float oCEntityCpntHitPoint::Damage(float a_fAmount)
{
    const float fBefore = m_fHitPoint;
    if (a_fAmount > 0.0f)
    {
        SetHitPoint(m_fHitPoint - a_fAmount);
        m_oDamagedOutput.PublishFloat(a_fAmount);
        oRequestEntityCpntActivate(m_pDamageCpnt);
    }
    return std::min(fBefore, a_fAmount);
}
