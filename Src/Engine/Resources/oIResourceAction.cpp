/*
 * Registers an abstract serializable class with the reflection system under its fixed ClassId.
 */
#include "Engine/Resources/oIResourceAction.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIResourceAction, oIResourceAction::ClassId, oISerializable, oEMetaRoute::Virtual)
