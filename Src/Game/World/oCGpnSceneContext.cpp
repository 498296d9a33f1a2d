#include "Game/World/oCGpnSceneContext.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGpnSceneContext, oCGpnSceneContext::ClassId, oIGameSceneContext, oEMetaRoute::Virtual)
