#include "Engine/Game/oCConsolesRootGs.h"

oMETA_CLASS_DEFINE_ABSTRACT(oCConsolesRootGs, 256742882, oIGameState, oEMetaRoute::Virtual)
