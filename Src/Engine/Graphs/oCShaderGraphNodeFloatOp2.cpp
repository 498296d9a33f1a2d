/*
 * Sets up the plugs shared by two-input float nodes.
 */
#include "Engine/Graphs/oCShaderGraphNodeFloatOp2.h"

#include "Engine/Graphs/oC2dGraphPlugFloat.h"

oMETA_CLASS_DEFINE_ABSTRACT(oCShaderGraphNodeFloatOp2, oCShaderGraphNodeFloatOp2::ClassId,
                            oI2dShaderGraphNode, oEMetaRoute::Virtual)

    oCShaderGraphNodeFloatOp2::oCShaderGraphNodeFloatOp2()
{
    // A then B fixes inputs 0 and 1, the operand order derived bodies rely on.
    AddInputPlug<oC2dGraphPlugFloat>("A");
    AddInputPlug<oC2dGraphPlugFloat>("B");
    AddOutputPlug<oC2dGraphPlugFloat>("R");
}
