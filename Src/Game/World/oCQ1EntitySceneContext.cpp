#include "Game/World/oCQ1EntitySceneContext.h"

#include "Common/Reflection/oCMetaClass.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQ1EntitySceneContext, oCQ1EntitySceneContext::ClassId, oCEntitySceneContext,
                            oEMetaRoute::Virtual)
