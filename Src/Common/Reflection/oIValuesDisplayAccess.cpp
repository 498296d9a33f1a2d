/*
 * Defines the abstract meta class, with oIAccess as its reflected base.
 */
#include "Common/Reflection/oIValuesDisplayAccess.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIValuesDisplayAccess, 57096, oIAccess, oEMetaRoute::Virtual)
