#include "Engine/Game/oCGamePlayGs.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGamePlayGs, 266377384, oIGameState, oEMetaRoute::Virtual)
