#include "Game/World/oCCameraSceneContext.h"

oMETA_CLASS_DEFINE_CONCRETE(oCCameraSceneContext, oCCameraSceneContext::ClassId, oIGameSceneContext, oEMetaRoute::Virtual)
