/*
 * Writes a float sum using only the plugs its base class adds.
 */
#include "Engine/Graphs/oCShaderGraphNodeAddFloat.h"

#include "Engine/Graphs/oShaderNodeBody.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphNodeAddFloat, oCShaderGraphNodeAddFloat::ClassId,
                            oCShaderGraphNodeFloatOp2, oEMetaRoute::Virtual)

    oCShaderGraphNodeAddFloat::oCShaderGraphNodeAddFloat()
{
}

void oCShaderGraphNodeAddFloat::WriteShaderBody(oSShaderGenContext& a_rContext)
{
    // Input 0 is A and input 1 is B, the order of the base constructor.
    oAppendShaderNodeBody(*this, a_rContext, "%s = %s + %s;\n",
                          {oShaderNodeOutput(0), oShaderNodeInput(0), oShaderNodeInput(1)});
}
