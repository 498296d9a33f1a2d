/*
 * Emits the shader statement that scales a 2D point about a centre, using A from the base class
 * and two inputs added here.
 */
#include "Engine/Graphs/oCShaderGraphNodeZoomFloat2.h"

#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oC2dGraphPlugFloat2.h"
#include "Engine/Graphs/oShaderNodeBody.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphNodeZoomFloat2, oCShaderGraphNodeZoomFloat2::ClassId,
                            oCShaderGraphNodeFloat2Op, oEMetaRoute::Virtual)

    oCShaderGraphNodeZoomFloat2::oCShaderGraphNodeZoomFloat2()
{
    AddInputPlug<oC2dGraphPlugFloat>("factor");
    AddInputPlug<oC2dGraphPlugFloat2>("center");
}

void oCShaderGraphNodeZoomFloat2::WriteShaderBody(oSShaderGenContext& a_rContext)
{
    // For A.x = 3, center.x = 1 and factor 2, x becomes 1 + 2 * 2 = 5. A factor of 1 returns A,
    // and 0 returns the centre.
    oAppendShaderNodeBody(*this, a_rContext,
                          "%s = float2(%s.x + (%s.x-%s.x) * %s, %s.y + (%s.y-%s.y) * %s);\n",
                          {oShaderNodeOutput(0), oShaderNodeInput(2), oShaderNodeInput(0),
                           oShaderNodeInput(2), oShaderNodeInput(1), oShaderNodeInput(2), oShaderNodeInput(0),
                           oShaderNodeInput(2), oShaderNodeInput(1)});
}
