/*
 * Splits one colour input into four float outputs, one assignment for each.
 */
#include "Engine/Graphs/oCShaderGraphNodeColor_RGBA.h"

#include "Engine/Graphs/oC2dGraphPlugColor.h"
#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oShaderNodeBody.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphNodeColor_RGBA, oCShaderGraphNodeColor_RGBA::ClassId,
                            oI2dShaderGraphNode, oEMetaRoute::Virtual)

    oCShaderGraphNodeColor_RGBA::oCShaderGraphNodeColor_RGBA()
{
    AddInputPlug<oC2dGraphPlugColor>("Clr");
    // The order of these four calls sets output indices 0 to 3, which the body pairs with x, y, z
    // and w; swapping two would swap channels.
    AddOutputPlug<oC2dGraphPlugFloat>("R");
    AddOutputPlug<oC2dGraphPlugFloat>("G");
    AddOutputPlug<oC2dGraphPlugFloat>("B");
    AddOutputPlug<oC2dGraphPlugFloat>("A");
}

void oCShaderGraphNodeColor_RGBA::WriteShaderBody(oSShaderGenContext& a_rContext)
{
    // Each %s takes the next name in the list, so the single input is repeated for every
    // assignment.
    oAppendShaderNodeBody(*this, a_rContext, "%s = %s.x;\n%s = %s.y;\n%s = %s.z;\n%s = %s.w;\n",
                          {oShaderNodeOutput(0), oShaderNodeInput(0), oShaderNodeOutput(1),
                           oShaderNodeInput(0), oShaderNodeOutput(2), oShaderNodeInput(0),
                           oShaderNodeOutput(3), oShaderNodeInput(0)});
}
