/*
 * Turns a depth value into a distance with fixed near and far planes.
 */
#include "Engine/Graphs/oCShaderGraphNodeFloatZBuff.h"

#include "Engine/Graphs/oShaderNodeBody.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphNodeFloatZBuff, oCShaderGraphNodeFloatZBuff::ClassId,
                            oCShaderGraphNodeFloatOp, oEMetaRoute::Virtual)

    oCShaderGraphNodeFloatZBuff::oCShaderGraphNodeFloatZBuff()
{
}

void oCShaderGraphNodeFloatZBuff::WriteShaderBody(oSShaderGenContext& a_rContext)
{
    // The numerator is -1000: A = -1 gives 0.1, 0 about 0.2 and 1 gives 5000.
    oAppendShaderNodeBody(*this, a_rContext, "%s = (-2*5000*0.1 / (%s * (5000-0.1) - (5000+0.1)));\n",
                          {oShaderNodeOutput(0), oShaderNodeInput(0)});
}
