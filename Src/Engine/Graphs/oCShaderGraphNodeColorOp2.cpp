/*
 * Sets up the plugs shared by two-input colour nodes.
 */
#include "Engine/Graphs/oCShaderGraphNodeColorOp2.h"

#include "Engine/Graphs/oC2dGraphPlugColor.h"

oMETA_CLASS_DEFINE_ABSTRACT(oCShaderGraphNodeColorOp2, oCShaderGraphNodeColorOp2::ClassId,
                            oI2dShaderGraphNode, oEMetaRoute::Virtual)

    oCShaderGraphNodeColorOp2::oCShaderGraphNodeColorOp2()
{
    // A then B fixes inputs 0 and 1; derived constructors add from 2 on.
    AddInputPlug<oC2dGraphPlugColor>("A");
    AddInputPlug<oC2dGraphPlugColor>("B");
    AddOutputPlug<oC2dGraphPlugColor>("R");
}
