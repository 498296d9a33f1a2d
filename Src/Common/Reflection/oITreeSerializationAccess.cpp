/*
 * Defines the abstract meta class directly on oCNullClass, without oIAccess between.
 */
#include "Common/Reflection/oITreeSerializationAccess.h"

oMETA_CLASS_DEFINE_ABSTRACT(oITreeSerializationAccess, 1856089, oCNullClass, oEMetaRoute::Virtual)
