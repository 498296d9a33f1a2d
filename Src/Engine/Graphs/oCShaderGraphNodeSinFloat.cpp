/*
 * Emits a float statement that scales a sine between two levels, using A from the base class and
 * three inputs added here.
 */
#include "Engine/Graphs/oCShaderGraphNodeSinFloat.h"

#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oShaderNodeBody.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphNodeSinFloat, oCShaderGraphNodeSinFloat::ClassId,
                            oCShaderGraphNodeFloatOp, oEMetaRoute::Virtual)

    oCShaderGraphNodeSinFloat::oCShaderGraphNodeSinFloat()
{
    AddInputPlug<oC2dGraphPlugFloat>("inFreq");
    AddInputPlug<oC2dGraphPlugFloat>("inMin");
    AddInputPlug<oC2dGraphPlugFloat>("inMax");
}

void oCShaderGraphNodeSinFloat::WriteShaderBody(oSShaderGenContext& a_rContext)
{
    // inMin is the result at sine 0 and inMax at sine 1: with 1 and 3, a sine of 0.5 gives 2.
    oAppendShaderNodeBody(*this, a_rContext, "%s = %s + (%s-%s) * sin(%s * %s);\n",
                          {oShaderNodeOutput(0), oShaderNodeInput(2), oShaderNodeInput(3),
                           oShaderNodeInput(2), oShaderNodeInput(0), oShaderNodeInput(1)});
}
