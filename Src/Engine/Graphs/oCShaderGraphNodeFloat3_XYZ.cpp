/*
 * Splits a float3 input into three float outputs, one assignment for each.
 */
#include "Engine/Graphs/oCShaderGraphNodeFloat3_XYZ.h"

#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oC2dGraphPlugFloat3.h"
#include "Engine/Graphs/oShaderNodeBody.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphNodeFloat3_XYZ, oCShaderGraphNodeFloat3_XYZ::ClassId,
                            oI2dShaderGraphNode, oEMetaRoute::Virtual)

    oCShaderGraphNodeFloat3_XYZ::oCShaderGraphNodeFloat3_XYZ()
{
    AddInputPlug<oC2dGraphPlugFloat3>("In");
    // The order of these calls makes X, Y and Z outputs 0, 1 and 2, as the body expects.
    AddOutputPlug<oC2dGraphPlugFloat>("X");
    AddOutputPlug<oC2dGraphPlugFloat>("Y");
    AddOutputPlug<oC2dGraphPlugFloat>("Z");
}

void oCShaderGraphNodeFloat3_XYZ::WriteShaderBody(oSShaderGenContext& a_rContext)
{
    // Six %s need six entries, alternating an output with the same input.
    oAppendShaderNodeBody(*this, a_rContext, "%s = %s.x;\n%s = %s.y;\n%s = %s.z;\n",
                          {oShaderNodeOutput(0), oShaderNodeInput(0), oShaderNodeOutput(1),
                           oShaderNodeInput(0), oShaderNodeOutput(2), oShaderNodeInput(0)});
}
