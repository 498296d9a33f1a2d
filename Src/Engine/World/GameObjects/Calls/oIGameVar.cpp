/*
 * Defines the abstract meta class of the game variables.
 */
#include "Engine/World/GameObjects/Calls/oIGameVar.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIGameVar, oIGameVar::ClassId, oISerializable, oEMetaRoute::Virtual)
