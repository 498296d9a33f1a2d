/*
 * Writes the shader text of a post-effect pixel shader from a node graph. The constructor gives
 * the graph its standard plugs; WriteShaderFunction lets the base class emit the graph as a
 * function, then appends a main that feeds it. The two halves meet by name: the plug names are
 * repeated as local variables in the text of main, so renaming one means changing the table and
 * that text together.
 */
#include "Engine/Render/Pipeline/oCPostFxGraph.h"

#include "Engine/Graphs/oC2dGraphPlugColor.h"
#include "Engine/Graphs/oC2dGraphPlugFloat2.h"
#include "Engine/Graphs/oCShaderGraphPlugTexture.h"
#include "Engine/Graphs/oSShaderGenContext.h"

#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCPostFxGraph, oCPostFxGraph::ClassId, oC2dGraph, oEMetaRoute::Virtual)

namespace
{
// The constructor indexes this table by position, so the order here decides which plug type each
// name gets.
constexpr const char* s_apPostFxStandardInputs[] = {"inTexture", "inBlurTexture", "inZBuff", "inUVs", "inPixSize"};
} // namespace

oCPostFxGraph::oCPostFxGraph()
{
    m_sName = oCString("PostFx");
    AttachInputPlug(oTCreateSerializable<oCShaderGraphPlugTexture>(), s_apPostFxStandardInputs[0]);
    AttachInputPlug(oTCreateSerializable<oCShaderGraphPlugTexture>(), s_apPostFxStandardInputs[1]);
    AttachInputPlug(oTCreateSerializable<oCShaderGraphPlugTexture>(), s_apPostFxStandardInputs[2]);
    AttachInputPlug(oTCreateSerializable<oC2dGraphPlugFloat2>(), s_apPostFxStandardInputs[3]);
    auto* pPixelSize = oTCreateSerializable<oC2dGraphPlugFloat2>();
    pPixelSize->m_tDefaultValue = oCVec2(1.0f, 1.0f);
    AttachInputPlug(pPixelSize, s_apPostFxStandardInputs[4]);
    AttachOutputPlug(oTCreateSerializable<oC2dGraphPlugColor>(), "outClr");
}

// The match is exact and case-sensitive: "inuvs" counts as an added input and becomes a uniform.
bool oCPostFxGraph::IsStandardInput(const oCString& a_rsName)
{
    for (const char* pName : s_apPostFxStandardInputs)
        if (std::strcmp(a_rsName.GetText(), pName) == 0)
            return true;
    return false;
}

void oCPostFxGraph::WriteShaderFunction(oSShaderGenContext& a_rContext)
{
    // The base goes first so that the graph function is defined above the main that calls it.
    oC2dGraph::WriteShaderFunction(a_rContext);
    oCString sMain("\n\nvoid main(\n\t\tfloat4 inTexCoord:TEXCOORD0\n\t\t, out float4 outColor:COLOR\n"
                   "\t\t, uniform sampler2D oBackBuffer\n\t\t, uniform sampler2D oGlowBuffer\n"
                   "\t\t, uniform sampler2D oZBuffer\n\t\t, uniform float2 oPixelSize\n");
    for (const oI2dGraphPlug* pInput : m_vpPlugsIn)
    {
        // Standard inputs are declared as locals in the body of main below; a uniform of the same
        // name would clash with them.
        if (IsStandardInput(pInput->m_sName))
            continue;
        sMain.AppendCStr("\t, uniform ");
        sMain.AppendCStr(pInput->GetTypeName());
        sMain.AppendChar(' ');
        sMain.Append(pInput->m_sName);
        sMain.AppendChar('\n');
    }
    sMain.AppendCStr("\t)\n{\n"
                     "float2 inUVs = inTexCoord.xy;\nfloat2 inPixSize = oPixelSize;\nsampler2D inTexture = oBackBuffer;\n"
                     "sampler2D inBlurTexture = oGlowBuffer;\nsampler2D inZBuff = oZBuffer;\n");
    // With no added inputs the call's arguments read (inTexture, inBlurTexture, inZBuff, inUVs,
    // inPixSize, outColor).
    sMain.Append(a_rContext.GetUniqueName(this));
    sMain.AppendChar('(');
    for (std::uint32_t i = 0; i < m_vpPlugsIn.Count(); ++i)
    {
        if (i != 0)
            sMain.AppendCStr(", ");
        sMain.Append(m_vpPlugsIn[i]->m_sName);
    }
    sMain.AppendCStr(", outColor);\n}\n");
    a_rContext.m_sCode.Append(sMain);
}
