/*
 * Emits a depth-buffer lookup with the arithmetic that turns the sampled value into a distance,
 * all in one statement.
 */
#include "Engine/Graphs/oCShaderGraphNodeZTexPixel.h"

#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oC2dGraphPlugFloat2.h"
#include "Engine/Graphs/oCShaderGraphPlugTexture.h"
#include "Engine/Graphs/oShaderNodeBody.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphNodeZTexPixel, oCShaderGraphNodeZTexPixel::ClassId,
                            oI2dShaderGraphNode, oEMetaRoute::Virtual)

    oCShaderGraphNodeZTexPixel::oCShaderGraphNodeZTexPixel()
{
    AddInputPlug<oCShaderGraphPlugTexture>("inZBuff");
    AddInputPlug<oC2dGraphPlugFloat2>("inUVs");
    AddInputPlug<oC2dGraphPlugFloat2>("inUvOffset");
    AddOutputPlug<oC2dGraphPlugFloat>("outClr");
}

void oCShaderGraphNodeZTexPixel::WriteShaderBody(oSShaderGenContext& a_rContext)
{
    // The offset is added to the coordinates before the lookup, so both use the same units. A
    // sample of 1 makes the divisor 4999.9 - 5000.1 = -0.2, and -1000 / -0.2 gives 5000.
    oAppendShaderNodeBody(
        *this, a_rContext, "%s = (-2*5000*0.1 / (tex2D(%s, %s + %s).x * (5000-0.1) - (5000+0.1)));\n",
        {oShaderNodeOutput(0), oShaderNodeInput(0), oShaderNodeInput(1), oShaderNodeInput(2)});
}
