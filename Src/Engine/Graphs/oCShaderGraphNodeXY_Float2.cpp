/*
 * Emits one shader statement that builds a two-component vector from separate floats, matched to
 * the components by input index.
 */
#include "Engine/Graphs/oCShaderGraphNodeXY_Float2.h"

#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oC2dGraphPlugFloat2.h"
#include "Engine/Graphs/oShaderNodeBody.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphNodeXY_Float2, oCShaderGraphNodeXY_Float2::ClassId,
                            oI2dShaderGraphNode, oEMetaRoute::Virtual)

    oCShaderGraphNodeXY_Float2::oCShaderGraphNodeXY_Float2()
{
    // X has to be added before Y: swapping the two calls would exchange the components of the
    // result.
    AddInputPlug<oC2dGraphPlugFloat>("X");
    AddInputPlug<oC2dGraphPlugFloat>("Y");
    AddOutputPlug<oC2dGraphPlugFloat2>("Out");
}

void oCShaderGraphNodeXY_Float2::WriteShaderBody(oSShaderGenContext& a_rContext)
{
    oAppendShaderNodeBody(*this, a_rContext, "%s = float2(%s, %s);\n",
                          {oShaderNodeOutput(0), oShaderNodeInput(0), oShaderNodeInput(1)});
}
