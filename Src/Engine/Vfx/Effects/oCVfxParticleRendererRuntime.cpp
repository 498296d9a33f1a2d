/*
 * Registers the description of how particles are drawn as a concrete class.
 */
#include "Engine/Vfx/Effects/oCVfxParticleRendererRuntime.h"

oMETA_CLASS_DEFINE_CONCRETE(oCVfxParticleRendererRuntime, oCVfxParticleRendererRuntime::ClassId, oCNullClass,
                            oEMetaRoute::Static)
