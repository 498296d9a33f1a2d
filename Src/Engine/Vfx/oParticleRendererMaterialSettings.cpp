/*
 * Describes the trail settings to the reflection system and resolves the material whenever a
 * non-empty reference is assigned through the setter.
 */
#include "Engine/Vfx/oParticleRendererMaterialSettings.h"

#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailParticleRendererSettings, oC3dTrailParticleRendererSettings::ClassId,
                            oISerializable, oEMetaRoute::Virtual)

void oResolveMaterialRefUnlessEmpty(oCTResourceRef<oCMaterial>& a_rRef)
{
    if (!a_rRef.IsEmpty())
        a_rRef.Resolve();
}

void oC3dTrailParticleRendererSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dTrailParticleRendererSettings;
    a_pClass->SetLabel(oSStringRef("Trail Fx"));
    // The material is registered through its accessors, not by offset like the fields below,
    // because a plain write to m_rMaterial would skip the resolve.
    oCreateMetaProperty<C>(0, "Ui_GetMaterial/Ui_SetMaterial", &C::Ui_GetMaterial, &C::Ui_SetMaterial);
    oCreateMetaAttribute<float, C>(0, "m_fSegmentLengthMax", oMETA_OFFSETOF(C, m_fSegmentLengthMax));
    oCreateMetaAttribute<oCVec3, C>(0, "m_v3TrailFront", oMETA_OFFSETOF(C, m_v3TrailFront));
    oCreateMetaAttribute<float, C>(0, "m_fPersistence", oMETA_OFFSETOF(C, m_fPersistence));
    oCreateMetaAttribute<float, C>(0, "m_fSizeFactor", oMETA_OFFSETOF(C, m_fSizeFactor));
}

void oC3dTrailParticleRendererSettings::Ui_SetMaterial(const oCTResourceRef<oCMaterial>& a_rRef)
{
    // The copy comes first because the resolve works on the member; the caller's const reference
    // stays as it was.
    m_rMaterial = a_rRef;
    oResolveMaterialRefUnlessEmpty(m_rMaterial);
}
