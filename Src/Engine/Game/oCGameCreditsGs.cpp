#include "Engine/Game/oCGameCreditsGs.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGameCreditsGs, 267377384, oIGameState, oEMetaRoute::Virtual)
