#include "Engine/Graphs/oI2dShaderGraphNode.h"

oMETA_CLASS_DEFINE_ABSTRACT(oI2dShaderGraphNode, oI2dShaderGraphNode::ClassId, oI2dGraphNode, oEMetaRoute::Virtual)
