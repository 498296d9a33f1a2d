#include "Engine/Graphs/oSShaderGenContext.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Engine/Graphs/oC2dGraph.h"

#include <cstring>
#include <string>
#include <string_view>

oSShaderGenContext::oSShaderGenContext(oSShaderGenContext& a_rParent)
    : m_uCastStyle(a_rParent.m_uCastStyle), m_bDeclareConnectedInputsOnly(a_rParent.m_bDeclareConnectedInputsOnly),
      m_pParent(&a_rParent)
{
}

oSShaderGenContext::~oSShaderGenContext()
{
    for (oC2dGraph* pGraph : m_vpKeptGraphs)
        oDestroySerializable(pGraph);
}

void oSShaderGenContext::Refuse(const char* a_pReason)
{
    for (oSShaderGenContext* pContext = this; pContext; pContext = pContext->m_pParent)
        pContext->m_bRefused = true;
    const std::string sLine = std::string("Error: shader generation refused: ") + a_pReason + "\n";
    oConsolePrintColored(oCColor(1.0f, 0.3f, 0.3f, 1.0f), sLine.c_str());
}

void oSShaderGenContext::KeepGraph(oC2dGraph* a_pGraph)
{
    if (!a_pGraph)
        return;
    if (m_pParent)
        m_pParent->KeepGraph(a_pGraph);
    else
        m_vpKeptGraphs.Add(a_pGraph);
}

bool oSShaderGenContext::EnterGraphFile(const oCString& a_rsPath)
{
    if (m_pParent)
        return m_pParent->EnterGraphFile(a_rsPath);
    for (const oCString& rsPath : m_vsGraphFilesEntered)
        if (rsPath.Equals(a_rsPath))
            return false;
    m_vsGraphFilesEntered.Add(a_rsPath);
    return true;
}

void oSShaderGenContext::LeaveGraphFile(const oCString& a_rsPath)
{
    if (m_pParent)
    {
        m_pParent->LeaveGraphFile(a_rsPath);
        return;
    }
    for (std::uint32_t i = m_vsGraphFilesEntered.Count(); i-- > 0;)
        if (m_vsGraphFilesEntered[i].Equals(a_rsPath))
        {
            m_vsGraphFilesEntered.RemoveAt(i);
            return;
        }
}

const oCString& oSShaderGenContext::GetUniqueName(const oI2dGraphNode* a_pNode)
{
    if (m_pParent)
        return m_pParent->GetUniqueName(a_pNode);
    const auto itFound = m_mNameIndex.find(a_pNode);
    if (itFound != m_mNameIndex.end())
    {
        const oSName& rFound = m_vNames[itFound->second];
        if (!rFound.m_pNodeAlive || rFound.m_pNodeAlive->IsAlive())
            return rFound.m_sName;
        // The named node went; this one was built in its storage.
        m_mNameIndex.erase(itFound);
    }
    std::string sName = "Node" + std::to_string(m_vNames.Count() + 1);
    if (a_pNode)
        for (const char* p = a_pNode->m_sName.GetText(); *p; ++p)
            if ((*p >= '0' && *p <= '9') || (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'))
                sName += *p;
    m_mNameIndex.emplace(a_pNode, m_vNames.Count());
    m_vNames.Add(oSName{a_pNode, oCString(sName.c_str()),
                        a_pNode ? std::make_shared<oCLifeGuard>(a_pNode->GetLifeAnchor()) : nullptr});
    return m_vNames[m_vNames.Count() - 1].m_sName;
}

bool oSShaderGenContext::IsOutputForced(const oCString& a_rsName) const
{
    if (m_sForcedOutputs.IsEmpty())
        return true;
    const std::string sNeedle = std::string(a_rsName.GetText(), a_rsName.Length()) + ",";
    return std::string_view(m_sForcedOutputs.GetText(), m_sForcedOutputs.Length()).find(sNeedle) !=
           std::string_view::npos;
}

const char* oShaderSamplerMacro(const char* a_pType, bool a_bDeclaration)
{
    struct oSSamplerMacros
    {
        const char* m_pType;
        const char* m_pDeclare;
        const char* m_pPass;
    };
    static constexpr oSSamplerMacros s_aMacros[] = {
        {"sampler2D", "O_PARAM_TEX_DECLARE(", "O_PARAM_TEX("},
        {"sampler2DShadow", "O_PARAM_TEX_SHADOW_DECLARE(", "O_PARAM_TEX_SHADOW("},
        {"samplerCube", "O_PARAM_TEX_CUBE_DECLARE(", "O_PARAM_TEX_CUBE("},
    };
    for (const oSSamplerMacros& rMacros : s_aMacros)
        if (std::strcmp(a_pType, rMacros.m_pType) == 0)
            return a_bDeclaration ? rMacros.m_pDeclare : rMacros.m_pPass;
    return nullptr;
}
