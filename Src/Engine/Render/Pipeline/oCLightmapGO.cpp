/*
 * Describes the light-map settings object to the reflection system and passes its bake values
 * through a serializer. RegisterMembers exposes the settings as one nested attribute plus a
 * callable method, while Serialize handles the values one by one, so a new setting has to be
 * considered in both places.
 */
#include "Engine/Render/Pipeline/oCLightmapGO.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCIconMetaItemUserDataApi.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCLightmapGO, oCLightmapGO::ClassId, oCGameObject, oEMetaRoute::Virtual)

void oCLightmapGO::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCLightmapGO;
    oSetMetaClassCategory(a_pClass, oGetRenderMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Lightmaps"));
    a_pClass->SetVersion(1, VersionMinor);
    oIIconMetaItemUserDataApi& rIcons = oGetIconMetaItemUserDataApi();
    rIcons.SetIcon(rIcons.CreateIcon(a_pClass), oSStringRef("Editor\\Icon\\16-character.png"));
    oCreateMetaAttribute<oCLmSettings, C>(2322, oSStringRef("m_oLightmapSettings"), oMETA_OFFSETOF(C, m_oLightmapSettings))
        ->SetLabel("Lightmap Settings");
    oCreateMetaMethod<C, void>(0x030BBC63, "ComputeLightmap", &C::ComputeLightmap)
        ->SetFlag(oEMetaItemFlag::UiVisible, true);
}

// The chain stops at the first call that fails and returns false, leaving the later values
// untouched. The order of the calls is the stored layout: two bools, three floats, an integer, two
// floats and an integer. Reordering or inserting one shifts all that follow it.
bool oCLightmapGO::Serialize(oISerializer& a_rSerializer)
{
    oCLmSettings& r = m_oLightmapSettings;
    return oCGameObject::Serialize(a_rSerializer) && a_rSerializer.SerializeBool(&r.m_bAmbientOc, nullptr) &&
           a_rSerializer.SerializeBool(&r.m_bGlobalIllum, nullptr) &&
           a_rSerializer.SerializeFloat(&r.m_fGiEmissiveFactor, nullptr) &&
           a_rSerializer.SerializeFloat(&r.m_fGiDistanceMax, nullptr) &&
           a_rSerializer.SerializeFloat(&r.m_fLumelRatio, nullptr) &&
           a_rSerializer.SerializeUInt32(&r.m_uGiPassCount, nullptr) &&
           a_rSerializer.SerializeFloat(&r.m_fAoDistanceMax, nullptr) &&
           a_rSerializer.SerializeFloat(&r.m_fAoContrast, nullptr) &&
           a_rSerializer.SerializeUInt32(&r.m_uAoRaysCount, nullptr);
}
