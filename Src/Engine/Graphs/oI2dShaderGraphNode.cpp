#include "Engine/Graphs/oI2dShaderGraphNode.h"

#include "Engine/Graphs/oC2dGraph.h"
#include "Engine/Graphs/oI2dGraphPlug.h"
#include "Engine/Graphs/oSShaderGenContext.h"

oMETA_CLASS_DEFINE_ABSTRACT(oI2dShaderGraphNode, oI2dShaderGraphNode::ClassId, oI2dGraphNode, oEMetaRoute::Virtual)

void oI2dShaderGraphNode::WriteShaderFunction(oSShaderGenContext& a_rContext)
{
    oCString& rsCode = a_rContext.m_sCode;
    const oC2dGraph* pGraph = a_rContext.m_pGraph;
    const bool bForcedOnly = pGraph && !a_rContext.m_sForcedOutputs.IsEmpty();
    rsCode.AppendCStr("void ");
    rsCode.Append(a_rContext.GetUniqueName(this));
    rsCode.AppendChar('(');
    bool bFirst = true;
    auto Separate = [&]() {
        if (!bFirst)
            rsCode.AppendCStr(", ");
        bFirst = false;
    };
    for (const oI2dGraphPlug* pPlug : m_vpPlugsIn)
    {
        if (a_rContext.m_bDeclareConnectedInputsOnly && pGraph && !pGraph->IsPlugConnected(pPlug))
            continue;
        Separate();
        const char* pType = pPlug->GetTypeName();
        if (const char* pMacro = oShaderSamplerMacro(pType, true))
        {
            rsCode.AppendCStr(pMacro);
            rsCode.Append(pPlug->m_sName);
            rsCode.AppendChar(')');
            continue;
        }
        rsCode.AppendCStr("in ");
        rsCode.AppendCStr(pType);
        rsCode.AppendChar(' ');
        rsCode.Append(pPlug->m_sName);
    }
    for (const oI2dGraphPlug* pPlug : m_vpPlugsOut)
    {
        if (bForcedOnly && !a_rContext.IsOutputForced(pPlug->m_sName))
            continue;
        Separate();
        rsCode.AppendCStr("out ");
        rsCode.AppendCStr(pPlug->GetTypeName());
        rsCode.AppendChar(' ');
        rsCode.Append(pPlug->m_sName);
    }
    rsCode.AppendCStr(")\n{\n");
    if (bForcedOnly)
        for (const oI2dGraphPlug* pPlug : m_vpPlugsOut)
            if (!a_rContext.IsOutputForced(pPlug->m_sName))
            {
                rsCode.AppendCStr(pPlug->GetTypeName());
                rsCode.AppendChar(' ');
                rsCode.Append(pPlug->m_sName);
                rsCode.AppendCStr("; // Stub (Not in forced outputs).\n");
            }
    WriteShaderBody(a_rContext);
    rsCode.AppendCStr("}\n");
}
