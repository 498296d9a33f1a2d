/*
 * Defines the abstract meta class, based on oIAccess, that identifies this interface.
 */
#include "Common/Reflection/oISnap3dAccess.h"

oMETA_CLASS_DEFINE_ABSTRACT(oISnap3dAccess, 0x80859C, oIAccess, oEMetaRoute::Virtual)
