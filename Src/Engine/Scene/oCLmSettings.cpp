/*
 * Describes the bake settings to the reflection system as a flat table, tying an identifier and a
 * name to the type and offset of each registered field.
 */
#include "Engine/Scene/oCLmSettings.h"

#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCLmSettings, oCLmSettings::ClassId, oCNullClass, oEMetaRoute::Virtual)

void oCLmSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCLmSettings;
    a_pClass->SetVersion(1, 1);
    // The type argument must match the field's declaration, because the field is located by its
    // offset alone; a bool treated as a float would take in the bytes next to it.
    oCreateMetaAttribute<bool, C>(51039507, "m_bAmbientOc", oMETA_OFFSETOF(C, m_bAmbientOc));
    oCreateMetaAttribute<bool, C>(9373201, "m_bGlobalIllum", oMETA_OFFSETOF(C, m_bGlobalIllum));
    oCreateMetaAttribute<float, C>(9373202, "m_fGiEmissiveFactor", oMETA_OFFSETOF(C, m_fGiEmissiveFactor));
    oCreateMetaAttribute<float, C>(9373203, "m_fGiDistanceMax", oMETA_OFFSETOF(C, m_fGiDistanceMax));
    oCreateMetaAttribute<float, C>(9373204, "m_fLumelRatio", oMETA_OFFSETOF(C, m_fLumelRatio));
    oCreateMetaAttribute<std::uint32_t, C>(9373205, "m_uGiPassCount", oMETA_OFFSETOF(C, m_uGiPassCount));
    oCreateMetaAttribute<float, C>(51039486, "m_fAoDistanceMax", oMETA_OFFSETOF(C, m_fAoDistanceMax));
    oCreateMetaAttribute<float, C>(51042378, "m_fAoContrast", oMETA_OFFSETOF(C, m_fAoContrast));
    oCreateMetaAttribute<std::uint32_t, C>(51042379, "m_uAoRaysCount", oMETA_OFFSETOF(C, m_uAoRaysCount));
}
