/*
 * Writes a float2 product using only the plugs its base class adds.
 */
#include "Engine/Graphs/oCShaderGraphNodeMultiplyFloat2.h"

#include "Engine/Graphs/oShaderNodeBody.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphNodeMultiplyFloat2, oCShaderGraphNodeMultiplyFloat2::ClassId,
                            oCShaderGraphNodeFloat2Op2, oEMetaRoute::Virtual)

    oCShaderGraphNodeMultiplyFloat2::oCShaderGraphNodeMultiplyFloat2()
{
}

void oCShaderGraphNodeMultiplyFloat2::WriteShaderBody(oSShaderGenContext& a_rContext)
{
    // The product is per component, not a dot product: (1,2) and (3,4) give (3,8).
    oAppendShaderNodeBody(*this, a_rContext, "%s = %s * %s;\n",
                          {oShaderNodeOutput(0), oShaderNodeInput(0), oShaderNodeInput(1)});
}
