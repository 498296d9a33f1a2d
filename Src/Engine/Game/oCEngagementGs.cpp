#include "Engine/Game/oCEngagementGs.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEngagementGs, 22183416, oIGameState, oEMetaRoute::Virtual)
