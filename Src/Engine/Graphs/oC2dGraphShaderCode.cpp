// The shader code of a graph: the functions of its nodes and its own.
#include "Engine/Graphs/oC2dGraph.h"

#include "Engine/Graphs/oI2dGraphPlug.h"
#include "Engine/Graphs/oSShaderGenContext.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
// The node's index in the list, or the count when it is not there.
std::uint32_t oGraphNodeIndex(const oCTVector<oI2dGraphNode*>& a_rvpNodes, const oI2dGraphNode* a_pNode)
{
    std::uint32_t i = 0;
    while (i < a_rvpNodes.Count() && a_rvpNodes[i] != a_pNode)
        ++i;
    return i;
}

bool oGraphTypeIsSampler(const char* a_pType)
{
    return std::strncmp(a_pType, "sampler", 7) == 0;
}

// "(type)(" for style 1, "type(" for other non-zero styles.
void oGraphOpenCast(oCString& a_rsOut, std::uint32_t a_uStyle, const char* a_pType)
{
    if (a_uStyle == 1)
    {
        a_rsOut.AppendChar('(');
        a_rsOut.AppendCStr(a_pType);
        a_rsOut.AppendCStr(")(");
    }
    else
    {
        a_rsOut.AppendCStr(a_pType);
        a_rsOut.AppendChar('(');
    }
}
} // namespace

void oC2dGraph::MarkUpstreamNodes(const oI2dGraphPlug* a_pPlug, oCTVector<std::uint8_t>& a_rvFlags)
{
    // Walked with a stack of plugs: graphs from files may be deep.
    std::vector<const oI2dGraphPlug*> vpPending{a_pPlug};
    while (!vpPending.empty())
    {
        const oI2dGraphPlug* pPlug = vpPending.back();
        vpPending.pop_back();
        const oI2dGraphPlug* pSource = FindLinkSource(pPlug);
        if (!pSource)
            continue;
        const oI2dGraphNode* pOwner = pSource->m_pOwner;
        const std::uint32_t uIndex = oGraphNodeIndex(m_vpNodes, pOwner);
        if (pOwner == this || uIndex >= m_vpNodes.Count() || uIndex >= a_rvFlags.Count() || a_rvFlags[uIndex])
            continue;
        a_rvFlags[uIndex] = 1;
        const oCTVector<oI2dGraphPlug*>& rvpInputs = pOwner->GetInputPlugs();
        for (std::uint32_t i = rvpInputs.Count(); i-- > 0;)
            vpPending.push_back(rvpInputs[i]);
    }
}

void oC2dGraph::WriteShaderFunction(oSShaderGenContext& a_rContext)
{
    oCTVector<oI2dGraphNode*> vpEmitted;
    if (!a_rContext.m_sForcedOutputs.IsEmpty())
    {
        oCTVector<std::uint8_t> vFlags;
        for (std::uint32_t i = 0; i < m_vpNodes.Count(); ++i)
            vFlags.Add(0);
        const std::string sList(a_rContext.m_sForcedOutputs.GetText(), a_rContext.m_sForcedOutputs.Length());
        std::size_t uStart = 0;
        while (uStart <= sList.size())
        {
            std::size_t uEnd = sList.find(',', uStart);
            if (uEnd == std::string::npos)
                uEnd = sList.size();
            const std::string sName = sList.substr(uStart, uEnd - uStart);
            for (const oI2dGraphPlug* pOutput : m_vpPlugsOut)
                if (sName == pOutput->m_sName.GetText())
                {
                    MarkUpstreamNodes(pOutput, vFlags);
                    break;
                }
            uStart = uEnd + 1;
        }
        for (std::uint32_t i = 0; i < m_vpNodes.Count(); ++i)
            if (vFlags[i])
                vpEmitted.Add(m_vpNodes[i]);
    }
    else
        vpEmitted = m_vpNodes;

    const oCString sForced = a_rContext.m_sForcedOutputs;
    a_rContext.m_sForcedOutputs = oCString();
    for (oI2dGraphNode* pNode : vpEmitted)
        pNode->PrepareShaderCode(a_rContext);
    std::vector<std::string> vWritten;
    for (oI2dGraphNode* pNode : vpEmitted)
    {
        const std::string sName = a_rContext.GetUniqueName(pNode).GetText();
        bool bSeen = false;
        for (const std::string& rWritten : vWritten)
            bSeen = bSeen || rWritten == sName;
        if (bSeen)
            continue;
        vWritten.push_back(sName);
        pNode->WriteShaderFunction(a_rContext);
        a_rContext.m_sCode.AppendChar('\n');
    }
    a_rContext.m_sForcedOutputs = sForced;
    for (oI2dGraphNode* pNode : vpEmitted)
        pNode->FinishShaderCode(a_rContext);

    oC2dGraph* pOuter = a_rContext.m_pGraph;
    a_rContext.m_pGraph = this;
    oI2dShaderGraphNode::WriteShaderFunction(a_rContext);
    a_rContext.m_pGraph = pOuter;
}

void oC2dGraph::WriteShaderBody(oSShaderGenContext& a_rContext)
{
    const std::uint32_t uStyle = a_rContext.m_uCastStyle;
    // The inner node feeding a plug, or null (none, the graph itself, or a
    // node outside the list): the first connector to the plug decides. Made
    // once here, since the passes below ask for every input many times.
    std::unordered_map<const oI2dGraphNode*, std::uint32_t> mNodeIndex;
    for (std::uint32_t i = 0; i < m_vpNodes.Count(); ++i)
        mNodeIndex.emplace(m_vpNodes[i], i);
    std::unordered_map<const oI2dGraphPlug*, oI2dGraphNode*> mFeeders;
    for (const oC2dGraphConnector& rConnector : m_vConnectors)
    {
        oI2dGraphNode* pOwner = rConnector.m_pSource ? rConnector.m_pSource->m_pOwner : nullptr;
        if (pOwner == this || (pOwner && !mNodeIndex.count(pOwner)))
            pOwner = nullptr;
        mFeeders.emplace(rConnector.m_pTarget, pOwner);
    }
    auto Feeder = [&](const oI2dGraphPlug* a_pPlug) -> oI2dGraphNode* {
        const auto itFound = mFeeders.find(a_pPlug);
        return itFound == mFeeders.end() ? nullptr : itFound->second;
    };
    auto IndexOf = [&](const oI2dGraphNode* a_pNode) { return mNodeIndex.at(a_pNode); };

    // The call order starts from the selected outputs' feeders.
    std::vector<oI2dGraphNode*> vpOrder;
    for (const oI2dGraphPlug* pOutput : m_vpPlugsOut)
        if (a_rContext.IsOutputForced(pOutput->m_sName))
            if (oI2dGraphNode* pFeeder = Feeder(pOutput))
                if (std::find(vpOrder.begin(), vpOrder.end(), pFeeder) == vpOrder.end())
                    vpOrder.push_back(pFeeder);

    // Nodes feeding each other in a cycle have no order: refused before the
    // passes below, which would never end. The depth-first walk also gives
    // a feeders-first order, kept for the case the passes overrun.
    std::vector<oI2dGraphNode*> vpPostOrder;
    {
        std::vector<std::uint8_t> vState(m_vpNodes.Count(), 0); // 0 new, 1 walking, 2 placed
        struct oSStep
        {
            oI2dGraphNode* m_pNode;
            std::uint32_t m_uNextInput;
        };
        std::vector<oSStep> vStack;
        for (oI2dGraphNode* pSeed : vpOrder)
        {
            const std::uint32_t uSeed = IndexOf(pSeed);
            if (vState[uSeed] != 0)
                continue;
            vState[uSeed] = 1;
            vStack.push_back({pSeed, 0});
            while (!vStack.empty())
            {
                oSStep& rTop = vStack.back();
                const oCTVector<oI2dGraphPlug*>& rvpInputs = rTop.m_pNode->GetInputPlugs();
                if (rTop.m_uNextInput < rvpInputs.Count())
                {
                    oI2dGraphNode* pFeeder = Feeder(rvpInputs[rTop.m_uNextInput++]);
                    if (!pFeeder)
                        continue;
                    const std::uint32_t uIndex = IndexOf(pFeeder);
                    if (vState[uIndex] == 1)
                    {
                        const std::string sReason = std::string("the nodes of graph \"") + m_sName.GetText() +
                                                    "\" feed each other in a cycle";
                        a_rContext.Refuse(sReason.c_str());
                        return;
                    }
                    if (vState[uIndex] == 0)
                    {
                        vState[uIndex] = 1;
                        vStack.push_back({pFeeder, 0});
                    }
                    continue;
                }
                vState[IndexOf(rTop.m_pNode)] = 2;
                vpPostOrder.push_back(rTop.m_pNode);
                vStack.pop_back();
            }
        }
    }

    // Whole passes until one inserts nothing: a feeder not yet in the order
    // goes to its front; one found behind the node it feeds moves to the
    // node's place. The position is unsigned on purpose: stepped back from
    // 0 it compares above every position, so nothing moves until it steps
    // forward again. The passes always end on an acyclic graph; the budget
    // only keeps a pathological one from costing without bound, and then
    // the walk's order (also feeders first) is used.
    const std::uint64_t uBudget = 64u * (static_cast<std::uint64_t>(m_vpNodes.Count()) + 1u) *
                                      (static_cast<std::uint64_t>(m_vpNodes.Count()) + 1u) +
                                  1024u;
    std::uint64_t uSteps = 0;
    bool bInserted = true;
    while (bInserted && uSteps <= uBudget)
    {
        bInserted = false;
        std::size_t i = 0;
        while (i < vpOrder.size() && uSteps <= uBudget)
        {
            oI2dGraphNode* pNode = vpOrder[i];
            for (const oI2dGraphPlug* pInput : pNode->GetInputPlugs())
            {
                ++uSteps;
                oI2dGraphNode* pFeeder = Feeder(pInput);
                if (!pFeeder)
                    continue;
                const auto itFound = std::find(vpOrder.begin(), vpOrder.end(), pFeeder);
                if (itFound == vpOrder.end())
                {
                    vpOrder.insert(vpOrder.begin(), pFeeder);
                    ++i;
                    bInserted = true;
                    continue;
                }
                const std::size_t k = static_cast<std::size_t>(itFound - vpOrder.begin());
                if (k > i)
                {
                    vpOrder.erase(itFound);
                    vpOrder.insert(vpOrder.begin() + static_cast<std::ptrdiff_t>(i), pFeeder);
                    --i;
                }
            }
            ++i;
        }
    }
    if (uSteps > uBudget)
        vpOrder = vpPostOrder;

    oCString sBody;
    for (oI2dGraphNode* pNode : vpOrder)
    {
        const oCString sUnique = a_rContext.GetUniqueName(pNode);
        for (const oI2dGraphPlug* pOutput : pNode->GetOutputPlugs())
        {
            sBody.AppendCStr(pOutput->GetTypeName());
            sBody.AppendChar(' ');
            sBody.Append(sUnique);
            sBody.AppendChar('_');
            sBody.Append(pOutput->m_sName);
            sBody.AppendCStr(";\n");
        }
        sBody.Append(sUnique);
        sBody.AppendChar('(');
        bool bFirst = true;
        for (const oI2dGraphPlug* pInput : pNode->GetInputPlugs())
        {
            if (!bFirst)
                sBody.AppendCStr(", ");
            bFirst = false;
            const char* pType = pInput->GetTypeName();
            const oI2dGraphPlug* pSource = FindLinkSource(pInput);
            if (!pSource)
            {
                if (uStyle == 0)
                    sBody.Append(pInput->GetValueText());
                else
                {
                    oGraphOpenCast(sBody, uStyle, pType);
                    sBody.Append(pInput->GetValueText());
                    sBody.AppendChar(')');
                }
                continue;
            }
            bool bOpened = false;
            if (!oGraphTypeIsSampler(pType) && std::strcmp(pSource->GetTypeName(), pType) != 0 && uStyle != 0)
            {
                oGraphOpenCast(sBody, uStyle, pType);
                bOpened = true;
            }
            else if (const char* pMacro = oShaderSamplerMacro(pType, false))
            {
                sBody.AppendCStr(pMacro);
                bOpened = true;
            }
            if (pSource->m_pOwner != this)
            {
                sBody.Append(a_rContext.GetUniqueName(pSource->m_pOwner));
                sBody.AppendChar('_');
            }
            sBody.Append(pSource->m_sName);
            if (bOpened)
                sBody.AppendChar(')');
        }
        for (const oI2dGraphPlug* pOutput : pNode->GetOutputPlugs())
        {
            if (!bFirst)
                sBody.AppendCStr(", ");
            bFirst = false;
            sBody.Append(sUnique);
            sBody.AppendChar('_');
            sBody.Append(pOutput->m_sName);
        }
        sBody.AppendCStr(");\n\n");
    }

    for (const oI2dGraphPlug* pOutput : m_vpPlugsOut)
    {
        if (!a_rContext.IsOutputForced(pOutput->m_sName))
            continue;
        sBody.Append(pOutput->m_sName);
        sBody.AppendCStr(" = ");
        const oI2dGraphPlug* pSource = FindLinkSource(pOutput);
        if (!pSource)
        {
            sBody.Append(pOutput->GetValueText());
            sBody.AppendCStr(";\n");
            continue;
        }
        if (uStyle != 0)
            oGraphOpenCast(sBody, uStyle, pOutput->GetTypeName());
        // An output fed straight by one of the graph's inputs names the
        // input parameter itself.
        if (pSource->m_pOwner != this)
        {
            sBody.Append(a_rContext.GetUniqueName(pSource->m_pOwner));
            sBody.AppendChar('_');
        }
        sBody.Append(pSource->m_sName);
        if (uStyle != 0)
            sBody.AppendChar(')');
        sBody.AppendCStr(";\n");
    }
    a_rContext.m_sCode.Append(sBody);
}
