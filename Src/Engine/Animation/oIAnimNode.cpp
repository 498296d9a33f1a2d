#include "Engine/Animation/oIAnimNode.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIAnimNode, oIAnimNode::ClassId, oCNullClass, oEMetaRoute::Virtual)
