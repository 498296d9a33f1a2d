#include "Engine/Game/oIAutoPopGs.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIAutoPopGs, 138715761, oIGameState, oEMetaRoute::Virtual)
