#include "Engine/Game/oCGameMainMenuGs.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGameMainMenuGs, 267001384, oIWindowDescGs, oEMetaRoute::Virtual)
