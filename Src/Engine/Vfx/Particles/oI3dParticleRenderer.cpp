#include "Engine/Vfx/Particles/oI3dParticleRenderer.h"

oMETA_CLASS_DEFINE_ABSTRACT(oI3dParticleRendererSetting, oI3dParticleRendererSetting::ClassId, oIRsSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oI3dParticleRenderer, oI3dParticleRenderer::ClassId, oIRsRuntime, oEMetaRoute::Virtual)
