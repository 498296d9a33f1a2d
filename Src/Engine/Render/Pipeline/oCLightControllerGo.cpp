/*
 * Defines the reflection data of the light controller base as an abstract class under
 * oIImmaterialGo.
 */
#include "Engine/Render/Pipeline/oCLightControllerGo.h"

oMETA_CLASS_DEFINE_ABSTRACT(oCLightControllerGo, oCLightControllerGo::ClassId, oIImmaterialGo,
                            oEMetaRoute::Virtual)
