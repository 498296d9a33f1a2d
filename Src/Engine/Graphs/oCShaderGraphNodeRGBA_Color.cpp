/*
 * Emits one shader statement that joins four float inputs into a colour; the constructor fixes the
 * plug order and WriteShaderBody addresses the plugs by that order.
 */
#include "Engine/Graphs/oCShaderGraphNodeRGBA_Color.h"

#include "Engine/Graphs/oC2dGraphPlugColor.h"
#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oShaderNodeBody.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphNodeRGBA_Color, oCShaderGraphNodeRGBA_Color::ClassId,
                            oI2dShaderGraphNode, oEMetaRoute::Virtual)

    oCShaderGraphNodeRGBA_Color::oCShaderGraphNodeRGBA_Color()
{
    // The order of these calls is the component order: input 0 becomes x and input 3 becomes w.
    AddInputPlug<oC2dGraphPlugFloat>("R");
    AddInputPlug<oC2dGraphPlugFloat>("G");
    AddInputPlug<oC2dGraphPlugFloat>("B");
    AddInputPlug<oC2dGraphPlugFloat>("A");
    AddOutputPlug<oC2dGraphPlugColor>("Clr");
}

void oCShaderGraphNodeRGBA_Color::WriteShaderBody(oSShaderGenContext& a_rContext)
{
    oAppendShaderNodeBody(*this, a_rContext, "%s = float4(%s, %s, %s, %s);\n",
                          {oShaderNodeOutput(0), oShaderNodeInput(0), oShaderNodeInput(1),
                           oShaderNodeInput(2), oShaderNodeInput(3)});
}
