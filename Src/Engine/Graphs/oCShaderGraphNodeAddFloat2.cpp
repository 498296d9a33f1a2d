/*
 * Writes a float2 sum using only the plugs its base class adds.
 */
#include "Engine/Graphs/oCShaderGraphNodeAddFloat2.h"

#include "Engine/Graphs/oShaderNodeBody.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphNodeAddFloat2, oCShaderGraphNodeAddFloat2::ClassId,
                            oCShaderGraphNodeFloat2Op2, oEMetaRoute::Virtual)

    oCShaderGraphNodeAddFloat2::oCShaderGraphNodeAddFloat2()
{
}

void oCShaderGraphNodeAddFloat2::WriteShaderBody(oSShaderGenContext& a_rContext)
{
    // The sum is per component: (1,2) and (3,4) give (4,6).
    oAppendShaderNodeBody(*this, a_rContext, "%s = %s + %s;\n",
                          {oShaderNodeOutput(0), oShaderNodeInput(0), oShaderNodeInput(1)});
}
