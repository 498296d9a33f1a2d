/*
 * Multiplies an entity's scale by a picked factor while the component is active. Link resolution
 * stores the current scale as the base and binds the factor listener; activation and later factor
 * changes go through ApplyFactor, and deactivation restores the base. Resolution must therefore
 * come before activation.
 */
#include "Engine/Entities/oCEntityCpntEntityScaleModifier.h"

#include "Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntEntityScaleModifierSettings, oCEntityCpntEntityScaleModifierSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntEntityScaleModifier, oCEntityCpntEntityScaleModifier::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntEntityScaleModifierSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Entity Scale Modifier"));
    a_pClass->SetVersion(1, 0);
}

oCEntityCpntEntityScaleModifierSettings::oCEntityCpntEntityScaleModifierSettings() : m_oScaleFactorPicker(this)
{
    m_oScaleFactorPicker.m_oDefaultValue.SetFloat(1.0f);
}

bool oCEntityCpntEntityScaleModifierSettings::Serialize(oISerializer& a_rSerializer)
{
    return oIEntityCpntSettings::Serialize(a_rSerializer) &&
           a_rSerializer.SerializeObject(&m_oScaleFactorPicker, nullptr);
}

oIMetaClass* oCEntityCpntEntityScaleModifierSettings::GetCpntMetaClass() const
{
    return oCEntityCpntEntityScaleModifier::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntEntityScaleModifierSettings::CreateCpnt() const
{
    return new oCEntityCpntEntityScaleModifier(this);
}

void oCEntityCpntEntityScaleModifierSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    // The picker's references resolve after the base has the owner; ClearOwner reverses the order.
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oScaleFactorPicker.ResolveRefs();
}

void oCEntityCpntEntityScaleModifierSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    m_oScaleFactorPicker.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

void oCEntityCpntEntityScaleModifier::_ResolveLinks()
{
    // Taken before activation applies a factor, because this value is what deactivation writes
    // back.
    if (m_pEntity != nullptr)
        m_v3BaseScale = m_pEntity->GetScale();
    m_oFactor.Bind(m_pEntity, Settings().m_oScaleFactorPicker);
}

void oCEntityCpntEntityScaleModifier::_UnresolveLinks()
{
    m_oFactor.ClearHandler();
    m_oFactor.Unbind();
}

void oCEntityCpntEntityScaleModifier::_OnActivate()
{
    // The handler reports later changes; the factor already present is applied by the direct call.
    m_oFactor.SetHandler(this, &OnFactorChanged);
    ApplyFactor(m_oFactor.GetFloat());
}

void oCEntityCpntEntityScaleModifier::_OnDeactivate()
{
    m_oFactor.ClearHandler();
    if (m_pEntity != nullptr)
        (void)m_pEntity->SetScale(m_v3BaseScale); // the last step: nothing follows
}

void oCEntityCpntEntityScaleModifier::OnFactorChanged(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    static_cast<oCEntityCpntEntityScaleModifier*>(a_pThis)->ApplyFactor(a_rValue.AsFloat());
}

void oCEntityCpntEntityScaleModifier::ApplyFactor(float a_fFactor)
{
    // Scaling from the base keeps factors from piling up: with a base of 2, a factor of 1.5 gives
    // 3, and a change to 0.5 then gives 1, not 1.5.
    if (m_pEntity != nullptr)
        (void)m_pEntity->SetScale(m_v3BaseScale * a_fFactor); // the last step: nothing follows
}
