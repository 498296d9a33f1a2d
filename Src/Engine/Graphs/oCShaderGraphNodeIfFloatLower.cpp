/*
 * Picks one of two float inputs by comparing A with a third.
 */
#include "Engine/Graphs/oCShaderGraphNodeIfFloatLower.h"

#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oShaderNodeBody.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphNodeIfFloatLower, oCShaderGraphNodeIfFloatLower::ClassId,
                            oCShaderGraphNodeFloatOp, oEMetaRoute::Virtual)

    oCShaderGraphNodeIfFloatLower::oCShaderGraphNodeIfFloatLower()
{
    // These become inputs 1, 2 and 3 after the base's A; the body depends on that order.
    AddInputPlug<oC2dGraphPlugFloat>("inTestVal");
    AddInputPlug<oC2dGraphPlugFloat>("inIfLower");
    AddInputPlug<oC2dGraphPlugFloat>("inIfUpper");
}

void oCShaderGraphNodeIfFloatLower::WriteShaderBody(oSShaderGenContext& a_rContext)
{
    // With A 1 and inTestVal 2 the result is inIfLower; with both 2 it is inIfUpper.
    oAppendShaderNodeBody(*this, a_rContext, "%s = (%s < %s) ? %s : %s;\n",
                          {oShaderNodeOutput(0), oShaderNodeInput(0), oShaderNodeInput(1),
                           oShaderNodeInput(2), oShaderNodeInput(3)});
}
