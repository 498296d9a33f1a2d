/*
 * Registers the reflected properties of the settings base class and stores its two flags behind
 * minor-version gates, so that one Serialize both reads older records and writes current ones.
 */
#include "Engine/Render/Pipeline/oIRenderPipelineSettings.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIRenderPipelineSettings, oIRenderPipelineSettings::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

void oIRenderPipelineSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oIRenderPipelineSettings;
    a_pClass->SetLabel(oSStringRef("Render pipeline settings"));
    a_pClass->SetVersion(VersionMajor, VersionMinor);
    oCreateMetaProperty<C>(0x1157C938, oSStringRef("GetActive/SetActive"), &C::GetActive, &C::SetActive)
        ->SetLabel("Active");
    oCreateMetaProperty<C>(0x09E8A322, oSStringRef("GetOverrideDefaultValues/SetOverrideDefaultValues"),
                           &C::GetOverrideDefaultValues, &C::SetOverrideDefaultValues)
        ->SetLabel("Override default values");
}

bool oIRenderPipelineSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing takes the current minor, so both flags go out; reading takes the stored one. A 1.1
    // record passes the first gate and not the second: the override flag is read and m_bActive
    // keeps its value.
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (uMinor >= 1 && !a_rSerializer.SerializeBool(&m_bOverrideDefaultValues, nullptr))
        return false;
    if (uMinor >= 2 && !a_rSerializer.SerializeBool(&m_bActive, nullptr))
        return false;
    return true;
}
