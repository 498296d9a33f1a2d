/*
 * Gives the formatting interface its abstract meta class, based on oIAccess.
 */
#include "Common/Reflection/oIStringFormatAccess.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIStringFormatAccess, 56093, oIAccess, oEMetaRoute::Virtual)
