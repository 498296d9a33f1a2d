/*
 * Copies a float input to the output, adding no plugs of its own.
 */
#include "Engine/Graphs/oCShaderGraphNodeFloatConstant.h"

#include "Engine/Graphs/oShaderNodeBody.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphNodeFloatConstant, oCShaderGraphNodeFloatConstant::ClassId,
                            oCShaderGraphNodeFloatOp, oEMetaRoute::Virtual)

    oCShaderGraphNodeFloatConstant::oCShaderGraphNodeFloatConstant()
{
}

void oCShaderGraphNodeFloatConstant::WriteShaderBody(oSShaderGenContext& a_rContext)
{
    // Input 0 and output 0 are the base's A and R, so the value comes from A.
    oAppendShaderNodeBody(*this, a_rContext, "%s = %s;", {oShaderNodeOutput(0), oShaderNodeInput(0)});
}
