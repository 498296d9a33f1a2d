/*
 * Splits a float2 input into two float outputs, one assignment for each.
 */
#include "Engine/Graphs/oCShaderGraphNodeFloat2_XY.h"

#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oC2dGraphPlugFloat2.h"
#include "Engine/Graphs/oShaderNodeBody.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphNodeFloat2_XY, oCShaderGraphNodeFloat2_XY::ClassId,
                            oI2dShaderGraphNode, oEMetaRoute::Virtual)

    oCShaderGraphNodeFloat2_XY::oCShaderGraphNodeFloat2_XY()
{
    AddInputPlug<oC2dGraphPlugFloat2>("In");
    // X must stay output 0 and Y output 1, since the body addresses them by index.
    AddOutputPlug<oC2dGraphPlugFloat>("X");
    AddOutputPlug<oC2dGraphPlugFloat>("Y");
}

void oCShaderGraphNodeFloat2_XY::WriteShaderBody(oSShaderGenContext& a_rContext)
{
    // The input is listed twice because each %s uses up one entry.
    oAppendShaderNodeBody(
        *this, a_rContext, "%s = %s.x;\n%s = %s.y;\n",
        {oShaderNodeOutput(0), oShaderNodeInput(0), oShaderNodeOutput(1), oShaderNodeInput(0)});
}
