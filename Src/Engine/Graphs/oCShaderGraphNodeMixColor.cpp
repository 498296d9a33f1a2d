/*
 * Blends two colours linearly by a float input.
 */
#include "Engine/Graphs/oCShaderGraphNodeMixColor.h"

#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oShaderNodeBody.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphNodeMixColor, oCShaderGraphNodeMixColor::ClassId,
                            oCShaderGraphNodeColorOp2, oEMetaRoute::Virtual)

    oCShaderGraphNodeMixColor::oCShaderGraphNodeMixColor()
{
    // Becomes input 2, after the base's A and B, and so the last argument of lerp.
    AddInputPlug<oC2dGraphPlugFloat>("amount");
}

void oCShaderGraphNodeMixColor::WriteShaderBody(oSShaderGenContext& a_rContext)
{
    // A 0.2, B 0.6 and amount 0.25 give 0.3; alpha is blended as well.
    oAppendShaderNodeBody(
        *this, a_rContext, "%s = lerp(%s, %s, %s);\n",
        {oShaderNodeOutput(0), oShaderNodeInput(0), oShaderNodeInput(1), oShaderNodeInput(2)});
}
