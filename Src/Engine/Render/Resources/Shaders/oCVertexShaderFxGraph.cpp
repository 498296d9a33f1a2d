/*
 * Registers the graph class with reflection, as derived from oC2dGraph.
 */
#include "Engine/Render/Resources/Shaders/oCVertexShaderFxGraph.h"

oMETA_CLASS_DEFINE_CONCRETE(oCVertexShaderFxGraph, oCVertexShaderFxGraph::ClassId, oC2dGraph, oEMetaRoute::Virtual)
