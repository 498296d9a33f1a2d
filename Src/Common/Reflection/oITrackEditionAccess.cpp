/*
 * Defines the abstract meta class for this interface, based on oIAccess.
 */
#include "Common/Reflection/oITrackEditionAccess.h"

oMETA_CLASS_DEFINE_ABSTRACT(oITrackEditionAccess, 0x06BC0A2E, oIAccess, oEMetaRoute::Virtual)
