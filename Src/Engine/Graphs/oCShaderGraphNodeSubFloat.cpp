/*
 * Emits the shader statement for a float subtraction; the constructor is empty because the plugs
 * come from the base class.
 */
#include "Engine/Graphs/oCShaderGraphNodeSubFloat.h"

#include "Engine/Graphs/oShaderNodeBody.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphNodeSubFloat, oCShaderGraphNodeSubFloat::ClassId,
                            oCShaderGraphNodeFloatOp2, oEMetaRoute::Virtual)

    oCShaderGraphNodeSubFloat::oCShaderGraphNodeSubFloat()
{
}

void oCShaderGraphNodeSubFloat::WriteShaderBody(oSShaderGenContext& a_rContext)
{
    // The input order matters: A = 2 and B = 5 give -3.
    oAppendShaderNodeBody(*this, a_rContext, "%s = %s - %s;\n",
                          {oShaderNodeOutput(0), oShaderNodeInput(0), oShaderNodeInput(1)});
}
