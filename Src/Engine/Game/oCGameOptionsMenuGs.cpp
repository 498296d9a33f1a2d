#include "Engine/Game/oCGameOptionsMenuGs.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGameOptionsMenuGs, 244997077, oIGameState, oEMetaRoute::Virtual)
