/*
 * Defines the abstract meta class behind the culler interface's reflection calls.
 */
#include "Engine/Scene/oIRenderCuller.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIRenderCuller, oIRenderCuller::ClassId, oCNullClass, oEMetaRoute::Virtual)
