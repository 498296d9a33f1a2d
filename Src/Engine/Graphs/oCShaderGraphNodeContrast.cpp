/*
 * Raises a colour to a power given by a float input.
 */
#include "Engine/Graphs/oCShaderGraphNodeContrast.h"

#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oShaderNodeBody.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphNodeContrast, oCShaderGraphNodeContrast::ClassId,
                            oCShaderGraphNodeColorOp, oEMetaRoute::Virtual)

    oCShaderGraphNodeContrast::oCShaderGraphNodeContrast()
{
    // Becomes input 1, the exponent, after the base's A.
    AddInputPlug<oC2dGraphPlugFloat>("inPower");
}

void oCShaderGraphNodeContrast::WriteShaderBody(oSShaderGenContext& a_rContext)
{
    // Alpha is raised too: with power 2, a component of 0.5 becomes 0.25.
    oAppendShaderNodeBody(*this, a_rContext, "%s = pow(%s, %s);\n",
                          {oShaderNodeOutput(0), oShaderNodeInput(0), oShaderNodeInput(1)});
}
