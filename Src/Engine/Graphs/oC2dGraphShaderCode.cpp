// The shader code of a graph: the functions of its nodes and its own.
#include "Engine/Graphs/oC2dGraph.h"

#include "Engine/Graphs/oI2dGraphPlug.h"
#include "Engine/Graphs/oSShaderGenContext.h"
#include "Kernel/Containers/oCIndexHashSlots.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_set>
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

std::uint64_t oGraphAddressKey(const void* a_pAddress)
{
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(a_pAddress));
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

    // A node's code may change the graph (a file node's graph, a node of
    // the editor's): each emitted node is guarded before the first call, so
    // one destroyed or taken out of the graph meanwhile (or one built in a
    // destroyed one's storage) is passed over, one added waits for the next
    // generation, and the graph's end ends the function.
    oCLifeGuard oGraphAlive(GetLifeAnchor());
    oCLifeGuardArray oEmittedAlive(vpEmitted.Count());
    for (std::uint32_t i = 0; i < vpEmitted.Count(); ++i)
        if (vpEmitted[i])
            oEmittedAlive.Guard(i, vpEmitted[i]->GetLifeAnchor());
    const auto fnStands = [&](std::uint32_t a_uIndex)
    { return oEmittedAlive.IsAlive(a_uIndex) && vpEmitted[a_uIndex]->GetParentGraph() == this; };

    const oCString sForced = a_rContext.m_sForcedOutputs;
    a_rContext.m_sForcedOutputs = oCString();
    for (std::uint32_t i = 0; i < vpEmitted.Count(); ++i)
    {
        if (!fnStands(i))
            continue;
        vpEmitted[i]->PrepareShaderCode(a_rContext);
        if (!oGraphAlive.IsAlive())
        {
            a_rContext.m_sForcedOutputs = sForced;
            return;
        }
    }
    // Two nodes may still come to one name ("Node1" + "2x", "Node12" + "x"):
    // the function is written once.
    std::unordered_set<std::string> sWritten;
    for (std::uint32_t i = 0; i < vpEmitted.Count(); ++i)
    {
        if (!fnStands(i) || !sWritten.insert(a_rContext.GetUniqueName(vpEmitted[i]).GetText()).second)
            continue;
        vpEmitted[i]->WriteShaderFunction(a_rContext);
        if (!oGraphAlive.IsAlive())
        {
            a_rContext.m_sForcedOutputs = sForced;
            return;
        }
        a_rContext.m_sCode.AppendChar('\n');
    }
    a_rContext.m_sForcedOutputs = sForced;
    for (std::uint32_t i = 0; i < vpEmitted.Count(); ++i)
    {
        if (!fnStands(i))
            continue;
        vpEmitted[i]->FinishShaderCode(a_rContext);
        if (!oGraphAlive.IsAlive())
            return;
    }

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
    // Both are position tables over the lists themselves: with a key listed
    // twice the lowest position answers, as the first connector decides.
    oCIndexHashSlots oNodeSlots;
    auto NodeKeyAt = [&](std::uint32_t a_u) { return oGraphAddressKey(m_vpNodes[a_u]); };
    oNodeSlots.Build(m_vpNodes.Count(), NodeKeyAt);
    oCIndexHashSlots oTargetSlots;
    auto TargetKeyAt = [&](std::uint32_t a_u) { return oGraphAddressKey(m_vConnectors[a_u].m_pTarget); };
    oTargetSlots.Build(m_vConnectors.Count(), TargetKeyAt);
    auto Source = [&](const oI2dGraphPlug* a_pPlug) -> const oI2dGraphPlug* {
        const std::int32_t iAt = oTargetSlots.Find(oGraphAddressKey(a_pPlug), TargetKeyAt);
        return iAt < 0 ? nullptr : m_vConnectors[static_cast<std::uint32_t>(iAt)].m_pSource;
    };
    constexpr std::uint32_t kNoFeeder = ~0u;
    auto FeederIndex = [&](const oI2dGraphPlug* a_pPlug) -> std::uint32_t {
        const oI2dGraphPlug* pSource = Source(a_pPlug);
        const oI2dGraphNode* pOwner = pSource ? pSource->m_pOwner : nullptr;
        if (!pOwner || pOwner == this)
            return kNoFeeder;
        const std::int32_t iAt = oNodeSlots.Find(oGraphAddressKey(pOwner), NodeKeyAt);
        return iAt < 0 ? kNoFeeder : static_cast<std::uint32_t>(iAt);
    };
    // Every node's feeders, input by input, as indices into the node list
    // (the first index of a node listed twice): the passes below read them
    // many times each.
    std::vector<std::uint32_t> vFeederStart(m_vpNodes.Count() + 1, 0);
    std::vector<std::uint32_t> vFeeders;
    for (std::uint32_t i = 0; i < m_vpNodes.Count(); ++i)
    {
        vFeederStart[i] = static_cast<std::uint32_t>(vFeeders.size());
        if (oNodeSlots.Find(oGraphAddressKey(m_vpNodes[i]), NodeKeyAt) == static_cast<std::int32_t>(i))
            for (const oI2dGraphPlug* pInput : m_vpNodes[i]->GetInputPlugs())
                vFeeders.push_back(FeederIndex(pInput));
    }
    vFeederStart[m_vpNodes.Count()] = static_cast<std::uint32_t>(vFeeders.size());

    // The call order starts from the selected outputs' feeders (node
    // indices, each once).
    std::vector<std::uint32_t> vOrder;
    for (const oI2dGraphPlug* pOutput : m_vpPlugsOut)
        if (a_rContext.IsOutputForced(pOutput->m_sName))
        {
            const std::uint32_t uFeeder = FeederIndex(pOutput);
            if (uFeeder != kNoFeeder && std::find(vOrder.begin(), vOrder.end(), uFeeder) == vOrder.end())
                vOrder.push_back(uFeeder);
        }

    // Nodes feeding each other in a cycle have no order: refused before the
    // passes below, which would never end. The depth-first walk also gives
    // a feeders-first order, kept for the case the passes overrun.
    std::vector<std::uint32_t> vPostOrder;
    {
        std::vector<std::uint8_t> vState(m_vpNodes.Count(), 0); // 0 new, 1 walking, 2 placed
        struct oSStep
        {
            std::uint32_t m_uNode;
            std::uint32_t m_uNextInput;
        };
        std::vector<oSStep> vStack;
        for (const std::uint32_t uSeed : vOrder)
        {
            if (vState[uSeed] != 0)
                continue;
            vState[uSeed] = 1;
            vStack.push_back({uSeed, vFeederStart[uSeed]});
            while (!vStack.empty())
            {
                oSStep& rTop = vStack.back();
                if (rTop.m_uNextInput < vFeederStart[rTop.m_uNode + 1])
                {
                    const std::uint32_t uIndex = vFeeders[rTop.m_uNextInput++];
                    if (uIndex == kNoFeeder)
                        continue;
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
                        vStack.push_back({uIndex, vFeederStart[uIndex]});
                    }
                    continue;
                }
                vState[rTop.m_uNode] = 2;
                vPostOrder.push_back(rTop.m_uNode);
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
    // The order is a list through the node indices, closed by a head entry
    // at index Count(), with labels rising along it, so an insertion or a
    // move costs the same wherever it lands and "behind" is one comparison.
    // The position i of the passes is kept as the entry it names; the head
    // entry stands for the place before the first node (position 0 stepped
    // back), and for the end once the walk reaches it. A node never leaves
    // the order once in it.
    const std::uint64_t uBudget = 64u * (static_cast<std::uint64_t>(m_vpNodes.Count()) + 1u) *
                                      (static_cast<std::uint64_t>(m_vpNodes.Count()) + 1u) +
                                  1024u;
    std::uint64_t uSteps = 0;
    const std::uint32_t uHead = m_vpNodes.Count();
    constexpr std::int64_t kLabelGap = std::int64_t(1) << 20;
    std::vector<std::uint32_t> vNext(std::size_t(uHead) + 1, uHead), vPrev(std::size_t(uHead) + 1, uHead);
    std::vector<std::int64_t> vLabel(std::size_t(uHead) + 1, 0);
    std::vector<std::uint8_t> vInOrder(uHead, 0);
    auto Link = [&](std::uint32_t a_uNode, std::uint32_t a_uBefore) {
        const std::uint32_t uAfter = vPrev[a_uBefore];
        vPrev[a_uNode] = uAfter;
        vNext[a_uNode] = a_uBefore;
        vNext[uAfter] = a_uNode;
        vPrev[a_uBefore] = a_uNode;
    };
    auto Unlink = [&](std::uint32_t a_uNode) {
        vNext[vPrev[a_uNode]] = vNext[a_uNode];
        vPrev[vNext[a_uNode]] = vPrev[a_uNode];
    };
    auto Relabel = [&] {
        std::int64_t iLabel = 0;
        for (std::uint32_t u = vNext[uHead]; u != uHead; u = vNext[u], iLabel += kLabelGap)
            vLabel[u] = iLabel;
    };
    // Gives the node, just linked, a label between its neighbours'.
    auto LabelBetween = [&](std::uint32_t a_uNode) {
        const std::uint32_t uBefore = vPrev[a_uNode], uAfter = vNext[a_uNode];
        if (uBefore == uHead && uAfter == uHead)
            vLabel[a_uNode] = 0;
        else if (uBefore == uHead)
            vLabel[a_uNode] = vLabel[uAfter] - kLabelGap;
        else if (uAfter == uHead)
            vLabel[a_uNode] = vLabel[uBefore] + kLabelGap;
        else if (vLabel[uAfter] - vLabel[uBefore] >= 2)
            vLabel[a_uNode] = vLabel[uBefore] + (vLabel[uAfter] - vLabel[uBefore]) / 2;
        else
            Relabel();
    };
    for (const std::uint32_t uNode : vOrder)
    {
        Link(uNode, uHead);
        LabelBetween(uNode);
        vInOrder[uNode] = 1;
    }
    bool bInserted = true;
    while (bInserted && uSteps <= uBudget)
    {
        bInserted = false;
        std::uint32_t uAt = vNext[uHead];
        while (uAt != uHead && uSteps <= uBudget)
        {
            const std::uint32_t uNode = uAt;
            for (std::uint32_t uInput = vFeederStart[uNode]; uInput < vFeederStart[uNode + 1]; ++uInput)
            {
                ++uSteps;
                const std::uint32_t uFeeder = vFeeders[uInput];
                if (uFeeder == kNoFeeder)
                    continue;
                if (!vInOrder[uFeeder])
                {
                    // To the front; the position steps forward with the
                    // nodes, so it names the same node, or the new first
                    // one when it stood before the first.
                    const bool bBeforeFirst = uAt == uHead;
                    Link(uFeeder, vNext[uHead]);
                    LabelBetween(uFeeder);
                    vInOrder[uFeeder] = 1;
                    if (bBeforeFirst)
                        uAt = uFeeder;
                    bInserted = true;
                    continue;
                }
                if (uAt != uHead && vLabel[uFeeder] > vLabel[uAt])
                {
                    // The feeder takes the position's place; the position
                    // steps back to the node before it.
                    Unlink(uFeeder);
                    Link(uFeeder, uAt);
                    LabelBetween(uFeeder);
                    uAt = vPrev[uFeeder];
                }
            }
            uAt = vNext[uAt];
        }
    }
    std::vector<oI2dGraphNode*> vpOrder;
    if (uSteps > uBudget)
        for (const std::uint32_t uNode : vPostOrder)
            vpOrder.push_back(m_vpNodes[uNode]);
    else
        for (std::uint32_t u = vNext[uHead]; u != uHead; u = vNext[u])
            vpOrder.push_back(m_vpNodes[u]);

    // Plug names go into the body as they stand.
    if (RefusesPlugNames(*this, a_rContext))
        return;
    for (oI2dGraphNode* pNode : vpOrder)
        if (RefusesPlugNames(*pNode, a_rContext))
            return;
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
            const oI2dGraphPlug* pSource = Source(pInput);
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
        const oI2dGraphPlug* pSource = Source(pOutput);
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
