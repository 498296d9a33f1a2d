/*
 * Defines the class record that makes the leaf atom known to reflection.
 */
#include "Engine/World/GameObjects/oIGameLeaf.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIGameLeaf, oIGameLeaf::ClassId, oIGameAtom, oEMetaRoute::Virtual)
