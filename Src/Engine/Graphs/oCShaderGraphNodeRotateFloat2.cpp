/*
 * Emits the shader statement that turns a 2D point about a centre, with the constructor appending
 * two inputs to the one from the base class and WriteShaderBody naming all three by index.
 */
#include "Engine/Graphs/oCShaderGraphNodeRotateFloat2.h"

#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oC2dGraphPlugFloat2.h"
#include "Engine/Graphs/oShaderNodeBody.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphNodeRotateFloat2, oCShaderGraphNodeRotateFloat2::ClassId,
                            oCShaderGraphNodeFloat2Op, oEMetaRoute::Virtual)

    oCShaderGraphNodeRotateFloat2::oCShaderGraphNodeRotateFloat2()
{
    // Point A of the base class holds index 0, so angle is 1 and center is 2.
    AddInputPlug<oC2dGraphPlugFloat>("angle");
    AddInputPlug<oC2dGraphPlugFloat2>("center");
}

void oCShaderGraphNodeRotateFloat2::WriteShaderBody(oSShaderGenContext& a_rContext)
{
    // With A (2, 1), center (1, 1) and an angle of pi/2, the offset (1, 0) turns into (0, 1) and
    // the result is (1, 2).
    oAppendShaderNodeBody(*this, a_rContext,
                          "%s = float2(%s.x + cos(%s) * (%s.x-%s.x) - sin(%s) * (%s.y-%s.y) , %s.y + sin(%s) "
                          "* (%s.x-%s.x) + cos(%s) * (%s.y-%s.y));\n",
                          {oShaderNodeOutput(0), oShaderNodeInput(2), oShaderNodeInput(1),
                           oShaderNodeInput(0), oShaderNodeInput(2), oShaderNodeInput(1), oShaderNodeInput(0),
                           oShaderNodeInput(2), oShaderNodeInput(2), oShaderNodeInput(1), oShaderNodeInput(0),
                           oShaderNodeInput(2), oShaderNodeInput(1), oShaderNodeInput(0),
                           oShaderNodeInput(2)});
}
