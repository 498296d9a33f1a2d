#include "Engine/Game/oCModalSystemMessageGs.h"

oMETA_CLASS_DEFINE_CONCRETE(oCModalSystemMessageGs, 256487094, oIGameState, oEMetaRoute::Virtual)
