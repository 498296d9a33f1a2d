/*
 * Filters candidates by the hit-point ratio of their entity, between two bounds that may come from
 * entity values. The settings store the bounds and create a filter bound to one entity; its
 * listeners then supply the current bounds each time Accept is called. Accept reads the settings
 * through a plain pointer, so they must outlive the binding.
 */
#include "Engine/Entities/Action/oCEntityGpnHitPointFilter.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Entities/Perception/oCEntityCpntGpn.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntHitPoint.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityGpnHitPointFilterSettings, oCEntityGpnHitPointFilterSettings::ClassId,
                            oIEntityGpnFilterSettings, oEMetaRoute::Virtual)

bool oEntityHitPointRatio(const oCEntity* a_pEntity, float& a_rfRatio)
{
    const oCEntityCpntHitPoint* p =
        a_pEntity != nullptr ? a_pEntity->FindCpnt<oCEntityCpntHitPoint>(0, true) : nullptr;
    if (p == nullptr)
        return false;
    a_rfRatio = p->GetHitPointRatio();
    return true;
}

void oCEntityGpnHitPointFilterSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Gpn Detector HitPoint Filter"));
    a_pClass->SetVersion(1, VersionMinor);
}

// With both bounds inclusive by default, ratios from 0 to 1 pass.
oCEntityGpnHitPointFilterSettings::oCEntityGpnHitPointFilterSettings()
{
    m_oMinRatio.m_oDefaultValue.SetFloat(0.0f);
    m_oMaxRatio.m_oDefaultValue.SetFloat(1.0f);
}

bool oCEntityGpnHitPointFilterSettings::Serialize(oISerializer& a_rSerializer)
{
    return oIEntityGpnFilterSettings::Serialize(a_rSerializer) && a_rSerializer.SerializeBool(&m_bIncludeMin, nullptr) &&
           a_rSerializer.SerializeBool(&m_bIncludeMax, nullptr) && a_rSerializer.SerializeObject(&m_oMinRatio, nullptr) &&
           a_rSerializer.SerializeObject(&m_oMaxRatio, nullptr);
}

bool oCEntityGpnHitPointFilterSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    return oSClassAlias{"oCGpnDetectorHitPointFilterSettings", "oCEntityGpnHitPointFilterSettings"}.Match(a_rContext) ||
           oIEntityGpnFilterSettings::FixupClassName(a_rContext);
}

// Tags both defaults as Float, which matches the GetFloat reads in Accept.
void oCEntityGpnHitPointFilterSettings::SetOwner(oIEntityCpntSettings* a_pOwner)
{
    oIEntityGpnFilterSettings::SetOwner(a_pOwner);
    for (oCEntityCpntValuePicker* p : {&m_oMinRatio, &m_oMaxRatio})
    {
        p->m_pOwner = a_pOwner;
        p->m_oDefaultValue.SetTag(oCEntityValueUnion::oEType::Float);
    }
}

void oCEntityGpnHitPointFilterSettings::ResolveRefs()
{
    oIEntityGpnFilterSettings::ResolveRefs();
    m_oMinRatio.ResolveRefs();
    m_oMaxRatio.ResolveRefs();
}

void oCEntityGpnHitPointFilterSettings::ReleaseRefs()
{
    oIEntityGpnFilterSettings::ReleaseRefs();
    m_oMinRatio.ReleaseRefs();
    m_oMaxRatio.ReleaseRefs();
}

oIEntityGpnFilter* oCEntityGpnHitPointFilterSettings::CreateFilter(oCEntity* a_pEntity) const
{
    auto* pFilter = new oCEntityGpnHitPointFilter();
    pFilter->Bind(a_pEntity, this);
    return pFilter;
}

// The settings must be of this filter's own settings class, as the cast does not check it.
void oCEntityGpnHitPointFilter::Bind(oCEntity* a_pEntity, const oIEntityGpnFilterSettings* a_pSettings)
{
    oIEntityGpnFilter::Bind(a_pEntity, a_pSettings);
    const auto& r = *static_cast<const oCEntityGpnHitPointFilterSettings*>(a_pSettings);
    m_oMinListener.Bind(a_pEntity, r.m_oMinRatio);
    m_oMaxListener.Bind(a_pEntity, r.m_oMaxRatio);
}

// The destructor calls this as well, so it can run a second time after an explicit unbind.
void oCEntityGpnHitPointFilter::Unbind()
{
    m_oMinListener.Unbind();
    m_oMaxListener.Unbind();
    oIEntityGpnFilter::Unbind();
}

bool oCEntityGpnHitPointFilter::Accept(oCEntityCpntGpn* a_pCandidate)
{
    // An unbound or disabled filter lets even a null candidate through; the null test comes after.
    if (m_pSettings == nullptr || !IsEnabled())
        return true;
    float fRatio = 0.0f;
    if (a_pCandidate == nullptr || !oEntityHitPointRatio(a_pCandidate->GetEntity(), fRatio))
        return false;
    const auto& r = *static_cast<const oCEntityGpnHitPointFilterSettings*>(m_pSettings);
    const float fMin = m_oMinListener.GetFloat();
    const float fMax = m_oMaxListener.GetFloat();
    // With bounds 0.25 and 0.5, the lower inclusive and the upper not, 0.25 passes and 0.5 is
    // refused. A lower bound above the upper one refuses every ratio.
    if (r.m_bIncludeMin ? fRatio < fMin : fRatio <= fMin)
        return false;
    if (r.m_bIncludeMax ? fRatio > fMax : fRatio >= fMax)
        return false;
    return true;
}
