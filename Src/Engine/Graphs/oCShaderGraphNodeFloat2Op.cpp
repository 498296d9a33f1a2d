/*
 * Sets up the plugs shared by one-input float2 nodes.
 */
#include "Engine/Graphs/oCShaderGraphNodeFloat2Op.h"

#include "Engine/Graphs/oC2dGraphPlugFloat2.h"

oMETA_CLASS_DEFINE_ABSTRACT(oCShaderGraphNodeFloat2Op, oCShaderGraphNodeFloat2Op::ClassId,
                            oI2dShaderGraphNode, oEMetaRoute::Virtual)

    oCShaderGraphNodeFloat2Op::oCShaderGraphNodeFloat2Op()
{
    // Stays input 0; plugs added by derived constructors come after it.
    AddInputPlug<oC2dGraphPlugFloat2>("A");
    AddOutputPlug<oC2dGraphPlugFloat2>("R");
}
