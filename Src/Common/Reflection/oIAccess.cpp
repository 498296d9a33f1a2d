#include "Common/Reflection/oIAccess.h"

oMETA_CLASS_DEFINE_CONCRETE(oIAccess, 1856083, oCNullClass, oEMetaRoute::Virtual)
