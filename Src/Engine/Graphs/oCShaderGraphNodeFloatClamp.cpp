/*
 * Limits a float to a range whose bounds are inputs themselves.
 */
#include "Engine/Graphs/oCShaderGraphNodeFloatClamp.h"

#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oShaderNodeBody.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphNodeFloatClamp, oCShaderGraphNodeFloatClamp::ClassId,
                            oCShaderGraphNodeFloatOp, oEMetaRoute::Virtual)

    oCShaderGraphNodeFloatClamp::oCShaderGraphNodeFloatClamp()
{
    // The bounds become inputs 1 and 2, after the base's A, matching the argument order of clamp.
    AddInputPlug<oC2dGraphPlugFloat>("inMin");
    AddInputPlug<oC2dGraphPlugFloat>("inMax");
}

void oCShaderGraphNodeFloatClamp::WriteShaderBody(oSShaderGenContext& a_rContext)
{
    // With bounds 0 and 1, an A of 1.5 gives 1 and -0.2 gives 0.
    oAppendShaderNodeBody(
        *this, a_rContext, "%s = clamp(%s, %s, %s);\n",
        {oShaderNodeOutput(0), oShaderNodeInput(0), oShaderNodeInput(1), oShaderNodeInput(2)});
}
