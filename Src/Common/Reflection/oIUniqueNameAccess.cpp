/*
 * Defines the abstract meta class of this interface, derived from oIAccess.
 */
#include "Common/Reflection/oIUniqueNameAccess.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIUniqueNameAccess, 0x2837C2, oIAccess, oEMetaRoute::Virtual)
