#include "Engine/Navigation/oIPathFindingWorld.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIPathFindingWorld, oIPathFindingWorld::ClassId, oCNullClass, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIPathFindingAstarWorld, oIPathFindingAstarWorld::ClassId, oIPathFindingWorld,
                            oEMetaRoute::Virtual)
