/*
 * Defines the interface's abstract meta class, with oIAccess as its base.
 */
#include "Common/Reflection/oISaveRestoreAccess.h"

oMETA_CLASS_DEFINE_ABSTRACT(oISaveRestoreAccess, 263940145, oIAccess, oEMetaRoute::Virtual)
