#include "Common/Reflection/oIConfirmDestroyAccess.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIConfirmDestroyAccess, 57191, oIAccess, oEMetaRoute::Virtual)
