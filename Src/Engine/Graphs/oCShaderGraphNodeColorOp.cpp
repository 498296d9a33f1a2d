/*
 * Sets up the plugs shared by one-input colour nodes.
 */
#include "Engine/Graphs/oCShaderGraphNodeColorOp.h"

#include "Engine/Graphs/oC2dGraphPlugColor.h"

oMETA_CLASS_DEFINE_ABSTRACT(oCShaderGraphNodeColorOp, oCShaderGraphNodeColorOp::ClassId, oI2dShaderGraphNode,
                            oEMetaRoute::Virtual)

    oCShaderGraphNodeColorOp::oCShaderGraphNodeColorOp()
{
    // Stays input 0; plugs added by derived constructors follow it.
    AddInputPlug<oC2dGraphPlugColor>("A");
    AddOutputPlug<oC2dGraphPlugColor>("R");
}
