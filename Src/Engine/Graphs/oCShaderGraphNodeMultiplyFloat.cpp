/*
 * Writes a float product using only the plugs its base class adds.
 */
#include "Engine/Graphs/oCShaderGraphNodeMultiplyFloat.h"

#include "Engine/Graphs/oShaderNodeBody.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphNodeMultiplyFloat, oCShaderGraphNodeMultiplyFloat::ClassId,
                            oCShaderGraphNodeFloatOp2, oEMetaRoute::Virtual)

    oCShaderGraphNodeMultiplyFloat::oCShaderGraphNodeMultiplyFloat()
{
}

void oCShaderGraphNodeMultiplyFloat::WriteShaderBody(oSShaderGenContext& a_rContext)
{
    // Inputs 0 and 1 are the base's A and B: 3 and 0.5 give 1.5.
    oAppendShaderNodeBody(*this, a_rContext, "%s = %s * %s;\n",
                          {oShaderNodeOutput(0), oShaderNodeInput(0), oShaderNodeInput(1)});
}
