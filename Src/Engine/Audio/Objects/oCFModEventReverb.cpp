/*
 * Registers and stores two reflected classes: a reverb preset that is a single string, and a game
 * call that embeds one such preset and serializes its inherited call data ahead of it.
 */
#include "Engine/Audio/Objects/oCFModEventReverb.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCFModEventReverbPreset, oCFModEventReverbPreset::ClassId, oISerializable,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCFModEventGlobalReverbCall, oCFModEventGlobalReverbCall::ClassId, oIGameCall,
                            oEMetaRoute::Virtual)

void oCFModEventReverbPreset::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Reverb preset"));
    a_pClass->SetVersion(1, 0);
}

bool oCFModEventReverbPreset::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeString(&m_sPreset, nullptr);
}

void oCFModEventGlobalReverbCall::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCFModEventGlobalReverbCall;
    a_pClass->SetLabel(oSStringRef("Apply FMod event reverb"));
    a_pClass->SetVersion(1, 0);
    oCreateMetaAttribute<oCFModEventReverbPreset, C>(8011, "m_oPreset", oMETA_OFFSETOF(C, m_oPreset));
}

bool oCFModEventGlobalReverbCall::Serialize(oISerializer& a_rSerializer)
{
    // The order is the stored layout, and && stops at the first failure: when the base part fails,
    // the preset is neither read nor written.
    return oIGameCall::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oPreset, nullptr);
}
