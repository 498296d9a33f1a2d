/*
 * Emits one shader statement that builds a three-component vector from separate floats, matched to
 * the components by input index.
 */
#include "Engine/Graphs/oCShaderGraphNodeXYZ_Float3.h"

#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oC2dGraphPlugFloat3.h"
#include "Engine/Graphs/oShaderNodeBody.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphNodeXYZ_Float3, oCShaderGraphNodeXYZ_Float3::ClassId,
                            oI2dShaderGraphNode, oEMetaRoute::Virtual)

    oCShaderGraphNodeXYZ_Float3::oCShaderGraphNodeXYZ_Float3()
{
    // Inputs and outputs are numbered in separate lists, so adding the output first still leaves X
    // at input 0.
    AddOutputPlug<oC2dGraphPlugFloat3>("Out");
    AddInputPlug<oC2dGraphPlugFloat>("X");
    AddInputPlug<oC2dGraphPlugFloat>("Y");
    AddInputPlug<oC2dGraphPlugFloat>("Z");
}

void oCShaderGraphNodeXYZ_Float3::WriteShaderBody(oSShaderGenContext& a_rContext)
{
    oAppendShaderNodeBody(
        *this, a_rContext, "%s = float3(%s, %s, %s);\n",
        {oShaderNodeOutput(0), oShaderNodeInput(0), oShaderNodeInput(1), oShaderNodeInput(2)});
}
