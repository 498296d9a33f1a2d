/*
 * Defines the meta class of the member-notification interface, with oIAccess as base.
 */
#include "Common/Reflection/oIMemberNotificationAccess.h"

oMETA_CLASS_DEFINE_KIND(oIMemberNotificationAccess, 218289110, oIAccess, oEMetaRoute::Virtual)
