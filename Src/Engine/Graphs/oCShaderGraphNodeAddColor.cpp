/*
 * Adds a scaled second colour to the first, taking the two colour inputs and the output from its
 * base class.
 */
#include "Engine/Graphs/oCShaderGraphNodeAddColor.h"

#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oShaderNodeBody.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphNodeAddColor, oCShaderGraphNodeAddColor::ClassId,
                            oCShaderGraphNodeColorOp2, oEMetaRoute::Virtual)

    oCShaderGraphNodeAddColor::oCShaderGraphNodeAddColor()
{
    // The base constructor has already added A and B, so this is input 2.
    AddInputPlug<oC2dGraphPlugFloat>("amount");
}

void oCShaderGraphNodeAddColor::WriteShaderBody(oSShaderGenContext& a_rContext)
{
    // With A 0.2, B 0.5 and amount 0.5, a component becomes 0.45; nothing clamps the sum.
    oAppendShaderNodeBody(
        *this, a_rContext, "%s = %s + %s * %s;\n",
        {oShaderNodeOutput(0), oShaderNodeInput(0), oShaderNodeInput(1), oShaderNodeInput(2)});
}
