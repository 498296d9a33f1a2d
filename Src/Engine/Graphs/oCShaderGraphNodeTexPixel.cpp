/*
 * Emits a tex2D lookup that yields a colour from a texture input and a coordinate input.
 */
#include "Engine/Graphs/oCShaderGraphNodeTexPixel.h"

#include "Engine/Graphs/oC2dGraphPlugColor.h"
#include "Engine/Graphs/oC2dGraphPlugFloat2.h"
#include "Engine/Graphs/oCShaderGraphPlugTexture.h"
#include "Engine/Graphs/oShaderNodeBody.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphNodeTexPixel, oCShaderGraphNodeTexPixel::ClassId,
                            oI2dShaderGraphNode, oEMetaRoute::Virtual)

    oCShaderGraphNodeTexPixel::oCShaderGraphNodeTexPixel()
{
    // The sampler must stay input 0 and the coordinates input 1, since WriteShaderBody passes them
    // to tex2D by these positions.
    AddInputPlug<oCShaderGraphPlugTexture>("inTexture");
    AddInputPlug<oC2dGraphPlugFloat2>("inUVs");
    AddOutputPlug<oC2dGraphPlugColor>("outClr");
}

void oCShaderGraphNodeTexPixel::WriteShaderBody(oSShaderGenContext& a_rContext)
{
    oAppendShaderNodeBody(*this, a_rContext, "%s = tex2D(%s, %s);\n",
                          {oShaderNodeOutput(0), oShaderNodeInput(0), oShaderNodeInput(1)});
}
