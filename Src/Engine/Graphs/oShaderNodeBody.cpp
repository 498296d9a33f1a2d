#include "Engine/Graphs/oShaderNodeBody.h"

#include "Engine/Graphs/oI2dGraphNode.h"
#include "Engine/Graphs/oI2dGraphPlug.h"
#include "Engine/Graphs/oSShaderGenContext.h"

#include <string>

void oAppendShaderNodeBody(const oI2dGraphNode& a_rNode, oSShaderGenContext& a_rContext,
                           const char* a_pFormat, std::initializer_list<std::int32_t> a_lPlaces)
{
    std::string sText;
    const std::int32_t* pPlace = a_lPlaces.begin();
    for (const char* p = a_pFormat; *p; ++p)
    {
        if (p[0] != '%' || p[1] != 's')
        {
            sText += *p;
            continue;
        }
        ++p;
        if (pPlace == a_lPlaces.end())
            continue;
        const std::int32_t iPlace = *pPlace++;
        const bool bOutput = iPlace < 0;
        const std::uint32_t uIndex = static_cast<std::uint32_t>(bOutput ? ~iPlace : iPlace);
        const oCTVector<oI2dGraphPlug*>& rvpPlugs =
            bOutput ? a_rNode.GetOutputPlugs() : a_rNode.GetInputPlugs();
        if (uIndex < rvpPlugs.Count() && rvpPlugs[uIndex])
            sText.append(rvpPlugs[uIndex]->m_sName.GetText(), rvpPlugs[uIndex]->m_sName.Length());
    }
    a_rContext.m_sCode.AppendCStr(sText.c_str());
}
