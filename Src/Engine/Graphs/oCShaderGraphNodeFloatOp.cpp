/*
 * Sets up the plugs shared by one-input float nodes.
 */
#include "Engine/Graphs/oCShaderGraphNodeFloatOp.h"

#include "Engine/Graphs/oC2dGraphPlugFloat.h"

oMETA_CLASS_DEFINE_ABSTRACT(oCShaderGraphNodeFloatOp, oCShaderGraphNodeFloatOp::ClassId, oI2dShaderGraphNode,
                            oEMetaRoute::Virtual)

    oCShaderGraphNodeFloatOp::oCShaderGraphNodeFloatOp()
{
    // Stays input 0; plugs added by derived constructors follow it.
    AddInputPlug<oC2dGraphPlugFloat>("A");
    AddOutputPlug<oC2dGraphPlugFloat>("R");
}
