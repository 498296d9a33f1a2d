/*
 * Turns a colour into pure black or white by comparing its length with a threshold input.
 */
#include "Engine/Graphs/oCShaderGraphNodeBlackWhite.h"

#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oShaderNodeBody.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphNodeBlackWhite, oCShaderGraphNodeBlackWhite::ClassId,
                            oCShaderGraphNodeColorOp, oEMetaRoute::Virtual)

    oCShaderGraphNodeBlackWhite::oCShaderGraphNodeBlackWhite()
{
    // Becomes input 1, after the base's A.
    AddInputPlug<oC2dGraphPlugFloat>("inBias");
}

void oCShaderGraphNodeBlackWhite::WriteShaderBody(oSShaderGenContext& a_rContext)
{
    // Alpha plays no part in the test. (0.6, 0.8, 0) has length 1, so a bias of 0.9 gives white
    // and a bias of 1 black.
    oAppendShaderNodeBody(*this, a_rContext,
                          "%s = length(%s.xyz)>(%s) ? float4(1,1,1,1) : float4(0,0,0,1);\n",
                          {oShaderNodeOutput(0), oShaderNodeInput(0), oShaderNodeInput(1)});
}
