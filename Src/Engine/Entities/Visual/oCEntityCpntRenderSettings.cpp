/*
 * Lets an entity blend the records of a linked render-settings object into the main render
 * pipeline with a changing weight. The settings hold the weight picker and the object pointer and
 * try to link the pointer when the owner is set and again in the late pass. The runtime component
 * binds the weight while its links are resolved, but joins the pipeline's stack and listens for
 * changes only while active. The stack user gets its records through GetSettingsList.
 */
#include "Engine/Entities/Visual/oCEntityCpntRenderSettings.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oMainRenderView.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntRenderSettingsSettings, oCEntityCpntRenderSettingsSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntRenderSettings, oCEntityCpntRenderSettings::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntRenderSettingsSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Render Settings"));
    a_pClass->SetVersion(1, 0);
}

oCEntityCpntRenderSettingsSettings::oCEntityCpntRenderSettingsSettings()
    : m_oWeightPicker(this), m_oRenderSettings(static_cast<oIGoPtrOwner*>(this))
{
    m_oWeightPicker.m_oDefaultValue.SetFloat(1.0f);
}

bool oCEntityCpntRenderSettingsSettings::Serialize(oISerializer& a_rSerializer)
{
    return oIEntityCpntSettings::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oWeightPicker, nullptr) &&
           a_rSerializer.SerializeBool(&m_bInvertWeight, nullptr) && m_oRenderSettings.Serialize(a_rSerializer);
}

oIMetaClass* oCEntityCpntRenderSettingsSettings::GetCpntMetaClass() const
{
    return oCEntityCpntRenderSettings::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntRenderSettingsSettings::CreateCpnt() const { return new oCEntityCpntRenderSettings(this); }

void oCEntityCpntRenderSettingsSettings::LinkWhenFound()
{
    // Does nothing when the path is empty or an object is already held, so it can be called from
    // both SetOwner and the late pass without linking twice.
    if (!m_oRenderSettings.GetPath().IsEmpty() && m_oRenderSettings.Get() == nullptr &&
        m_oRenderSettings.LookUp() != nullptr)
        m_oRenderSettings.Link(oEGoPtrLinkReason::Link);
}

void oCEntityCpntRenderSettingsSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oWeightPicker.m_pOwner = this;
    m_oWeightPicker.ResolveRefs();
    // The pointer needs its owner before LinkWhenFound may link it.
    m_oRenderSettings.SetOwner(static_cast<oIGoPtrOwner*>(this));
    LinkWhenFound();
}

void oCEntityCpntRenderSettingsSettings::LateResolveLinks()
{
    // An object linked earlier is only resolved; otherwise the lookup is tried again, since the
    // object may not have been found when the owner was set.
    if (m_oRenderSettings.Get() != nullptr)
        m_oRenderSettings.Resolve();
    else
        LinkWhenFound();
}

void oCEntityCpntRenderSettingsSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // Unlinking comes before the owner is cleared, the reverse of SetOwner.
    m_oRenderSettings.Unlink();
    m_oRenderSettings.SetOwner(nullptr);
    m_oWeightPicker.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

void oCEntityCpntRenderSettingsSettings::CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport,
                                                             oCGameObject* a_pObject) const
{
    oIEntityCpntSettings::CollectEditionNotes(a_uMode, a_rReport, a_pObject);
    if (a_uMode == 0 && m_oRenderSettings.Get() == nullptr)
        m_oRenderSettings.ReportEmpty(a_rReport, oSStringRef("Render Settings"), a_pObject);
}

bool oCEntityCpntRenderSettingsSettings::IsResolved() const
{
    return m_oRenderSettings.Get() != nullptr || !m_oRenderSettings.IsSet();
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntRenderSettings::oCEntityCpntRenderSettings(const oCEntityCpntRenderSettingsSettings* a_pSettings)
    : oIEntityCpnt(a_pSettings)
{
    m_oUser.m_pOwner = this;
}

oCEntityCpntRenderSettings::~oCEntityCpntRenderSettings()
{
    // The user leaves its stack with its own destructor; the listener must
    // leave its source here.
    if (oCRenderPipelineSettingsStack* pStack = m_oUser.GetStack())
        pStack->RemoveUser(&m_oUser);
    m_oWeight.Unbind();
}

const oCTVector<oIRenderPipelineSettings*>& oCEntityCpntRenderSettings::GetSettingsList() const
{
    // The function returns a reference, so the empty list must outlive the call.
    static const oCTVector<oIRenderPipelineSettings*> s_vNone;
    const oCRenderSettingsGo* pObject = Settings().m_oRenderSettings.Get();
    return pObject != nullptr ? pObject->GetSettingsList() : s_vNone;
}

float oCEntityCpntRenderSettings::GetEffectiveWeight() const
{
    float fWeight = m_oWeight.GetFloat();
    // A NaN counts as 0, like any weight that is not above it.
    if (!(fWeight > 0.0f))
        fWeight = 0.0f;
    else if (fWeight > 1.0f)
        fWeight = 1.0f;
    // Inversion follows the clamp, so the result stays in [0, 1]: a picked 1.4 becomes 1 and
    // inverts to 0, and a NaN becomes 0 and inverts to 1.
    return Settings().m_bInvertWeight ? 1.0f - fWeight : fWeight;
}

void oCEntityCpntRenderSettings::ApplyWeight() { m_oUser.SetWeight(GetEffectiveWeight()); }

void oCEntityCpntRenderSettings::OnWeightChanged(void* a_pThis, const oCEntityValueUnion&)
{
    static_cast<oCEntityCpntRenderSettings*>(a_pThis)->ApplyWeight();
}

void oCEntityCpntRenderSettings::_ResolveLinks()
{
    oIEntityCpnt::_ResolveLinks();
    m_oWeight.Bind(m_pEntity, Settings().m_oWeightPicker);
    m_oUser.m_pOwner = this;
    // Keeps the user at no weight until activation applies the real one.
    m_oUser.SetWeight(0.0f);
}

void oCEntityCpntRenderSettings::_UnresolveLinks()
{
    m_oWeight.Unbind();
    oIEntityCpnt::_UnresolveLinks();
}

void oCEntityCpntRenderSettings::_OnActivate()
{
    // Changes made while inactive reach no handler, so the present value is applied here before
    // later ones are followed. This happens even without a linked object.
    ApplyWeight();
    m_oWeight.SetHandler(this, &OnWeightChanged);
    const oCRenderSettingsGo* pObject = Settings().m_oRenderSettings.Get();
    if (pObject == nullptr)
        return;
    // The user takes the linked object's priority, not the 0 that this component's GetPriority
    // returns, and has it before joining the stack.
    m_oUser.m_iPriority = pObject->GetPriority();
    // A user already on a stack stays there, which keeps it from being attached twice.
    if (m_oUser.GetStack() != nullptr)
        return;
    if (oCRenderPipeline* pPipeline = oGetMainRenderPipeline())
        m_oUser.Attach(*pPipeline, true);
}

void oCEntityCpntRenderSettings::_OnDeactivate()
{
    if (oCRenderPipelineSettingsStack* pStack = m_oUser.GetStack())
        pStack->RemoveUser(&m_oUser);
    // The listener stays bound, so the next activation can read the current value from it.
    m_oWeight.ClearHandler();
}
