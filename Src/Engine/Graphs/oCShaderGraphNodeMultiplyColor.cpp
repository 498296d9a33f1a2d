/*
 * Emits a colour product as a macro, overriding the whole function rather than its body.
 */
#include "Engine/Graphs/oCShaderGraphNodeMultiplyColor.h"

#include "Engine/Graphs/oSShaderGenContext.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderGraphNodeMultiplyColor, oCShaderGraphNodeMultiplyColor::ClassId,
                            oCShaderGraphNodeColorOp2, oEMetaRoute::Virtual)

    void oCShaderGraphNodeMultiplyColor::WriteShaderFunction(oSShaderGenContext& a_rContext)
{
    // The parameters follow the plug order, inputs then output. The final line break ends the
    // #define; without it, following code would join the macro.
    a_rContext.m_sCode.AppendCStr("#define ");
    a_rContext.m_sCode.Append(a_rContext.GetUniqueName(this));
    a_rContext.m_sCode.AppendCStr("(c1, c2, r) r = c1 * c2;\n");
}

void oCShaderGraphNodeMultiplyColor::WriteShaderBody(oSShaderGenContext&)
{
}
