/*
 * Only registers the class; its constructor passes the node file's name.
 */
#include "Engine/Graphs/oCShaderGraphNodeInverse.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphNodeInverse, oCShaderGraphNodeInverse::ClassId, oIFile2dGraphNode,
                            oEMetaRoute::Virtual)
