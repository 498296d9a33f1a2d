/*
 * Defines the abstract meta class directly on oCNullClass, not on oIAccess.
 */
#include "Common/Reflection/oITextSerializationAccess.h"

oMETA_CLASS_DEFINE_ABSTRACT(oITextSerializationAccess, 1856087, oCNullClass, oEMetaRoute::Virtual)
