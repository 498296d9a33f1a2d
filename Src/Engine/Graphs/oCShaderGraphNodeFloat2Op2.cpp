/*
 * Sets up the plugs shared by two-input float2 nodes.
 */
#include "Engine/Graphs/oCShaderGraphNodeFloat2Op2.h"

#include "Engine/Graphs/oC2dGraphPlugFloat2.h"

oMETA_CLASS_DEFINE_ABSTRACT(oCShaderGraphNodeFloat2Op2, oCShaderGraphNodeFloat2Op2::ClassId,
                            oI2dShaderGraphNode, oEMetaRoute::Virtual)

    oCShaderGraphNodeFloat2Op2::oCShaderGraphNodeFloat2Op2()
{
    // A then B fixes inputs 0 and 1, the operand order derived bodies rely on.
    AddInputPlug<oC2dGraphPlugFloat2>("A");
    AddInputPlug<oC2dGraphPlugFloat2>("B");
    AddOutputPlug<oC2dGraphPlugFloat2>("R");
}
