/*
 * Defines the abstract meta class that places this interface under oIAccess.
 */
#include "Common/Reflection/oIResourceAccess.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIResourceAccess, 9053, oIAccess, oEMetaRoute::Virtual)
