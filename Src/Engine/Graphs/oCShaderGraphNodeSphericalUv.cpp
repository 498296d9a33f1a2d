/*
 * Emits the shader statements that turn a world position and normal into 2D sphere-map coordinates
 * by way of a reflected view direction.
 */
#include "Engine/Graphs/oCShaderGraphNodeSphericalUv.h"

#include "Engine/Graphs/oC2dGraphPlugFloat2.h"
#include "Engine/Graphs/oC2dGraphPlugFloat3.h"
#include "Engine/Graphs/oShaderNodeBody.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphNodeSphericalUv, oCShaderGraphNodeSphericalUv::ClassId,
                            oI2dShaderGraphNode, oEMetaRoute::Virtual)

    oCShaderGraphNodeSphericalUv::oCShaderGraphNodeSphericalUv()
{
    AddInputPlug<oC2dGraphPlugFloat3>("WorldPos");
    AddInputPlug<oC2dGraphPlugFloat3>("WorldNormal");
    AddOutputPlug<oC2dGraphPlugFloat2>("R");
}

void oCShaderGraphNodeSphericalUv::WriteShaderBody(oSShaderGenContext& a_rContext)
{
    // The output is filled one component at a time, so its name must already be declared. A
    // reflection of (0, 0, 1) gives m = 4 and the centre (0.5, 0.5).
    oAppendShaderNodeBody(
        *this, a_rContext,
        "float3 u = normalize(viewPos - %s.xyz);float3 n = normalize( %s );\nfloat3 r = reflect( u, n "
        ");float m = 2.0 * sqrt( r.x*r.x + r.y*r.y + (r.z+1.0)*(r.z+1.0) );\n%s.x = r.x/m + 0.5;\n%s.y = "
        "r.y/m + 0.5;\n",
        {oShaderNodeInput(0), oShaderNodeInput(1), oShaderNodeOutput(0), oShaderNodeOutput(0)});
}
