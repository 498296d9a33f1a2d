#include "Engine/Vfx/Particles/oI3dParticleRenderer.h"

#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_ABSTRACT(oI3dParticleRendererSetting, oI3dParticleRendererSetting::ClassId, oIRsSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oI3dParticleRenderer, oI3dParticleRenderer::ClassId, oIRsRuntime, oEMetaRoute::Virtual)

void oI3dParticleRendererSetting::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oI3dParticleRendererSetting;
    oCreateMetaProperty<C>(0, oSStringRef("IsActive/UiSetActive"), &C::IsActive, &C::UiSetActive);
}
