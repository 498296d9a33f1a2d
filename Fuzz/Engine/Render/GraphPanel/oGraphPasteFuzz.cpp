// Fuzzes the graph panel's paste: arbitrary clipboard text is read as a text
// object file and, when it holds a graph, its nodes and links move into the
// shown graph. What was pasted is drawn (its positions and sizes are any
// float), its shader code is written, then it is copied and pasted again and
// taken apart, so dangling plugs or links, loops and unchecked conversions
// show up under the sanitizers. The graph saved after a paste must load
// again.
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Diagnostics/oUserMessage.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oClipboard.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/World/GameObjects/oCGoGraph.h"
#include "Engine/Graphs/oC2dGraph.h"
#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oCNoteGraphNode.h"
#include "Engine/Graphs/oSShaderGenContext.h"
#include "Engine/Render/Gl/oCUiDrawer.h"
#include "Engine/Render/Gl/oI2dRenderModule.h"
#include "Engine/Render/GraphPanel/oC2dGraphPanel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// The base module's drawing: geometry worked out, nothing sent to a device.
class oCGraphPasteFuzzModule : public oI2dRenderModule
{
public:
    ~oCGraphPasteFuzzModule() override { ClearInstance(); }
};

oC2dGraph* GraphPasteFuzzSeedGraph()
{
    oC2dGraph* pGraph = oTCreateSerializable<oC2dGraph>();
    oI2dGraphPlug* pGraphIn = pGraph->AttachInputPlug(oTCreateSerializable<oC2dGraphPlugFloat>(), "GraphIn");
    oI2dGraphNode* pA = oTCreateSerializable<oCGoGraphNodeObject>();
    pA->AttachInputPlug(oTCreateSerializable<oC2dGraphPlugFloat>(), "In");
    pA->AttachOutputPlug(oTCreateSerializable<oC2dGraphPlugFloat>(), "Out");
    pGraph->AddNode(pA);
    oCNoteGraphNode* pNote = oTCreateSerializable<oCNoteGraphNode>();
    pNote->AttachInputPlug(oTCreateSerializable<oC2dGraphPlugFloat>(), "NoteIn");
    pNote->SetPosition(oCVec2(-50, -50));
    pNote->SetSize(oCVec2(400, 400));
    pGraph->AddNode(pNote);
    pGraph->AddConnector(pGraphIn, pA->GetInputPlugs()[0]);
    pGraph->AddConnector(pA->GetOutputPlugs()[0], pNote->GetInputPlugs()[0]);
    return pGraph;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    // The resource libraries as the program has them once it started: a
    // reference read resolves through its class's library.
    oSResourceManager::Get().Start();
    oSetMessageBoxesDisabled(true);
    if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
    {
        oC2dGraph* pGraph = GraphPasteFuzzSeedGraph();
        oCTVector<oISerializable*> vpObjects;
        vpObjects.Add(pGraph);
        oCString sText;
        if (SaveObjectVectorToText(vpObjects, sText))
            if (FILE* pFile = std::fopen((std::string(pFolder) + "/graph").c_str(), "wb"))
            {
                std::fwrite(sText.GetText(), 1, sText.Length(), pFile);
                std::fclose(pFile);
            }
        oDestroySerializable(pGraph);
        // The same graph with values no paste may take: a note far away or
        // at infinity, a plug name that writes code; and a note at the bound.
        const std::string sGraph(sText.GetText(), sText.Length());
        const struct
        {
            const char* m_pName;
            const char* m_pFrom;
            const char* m_pTo;
        } aHostile[] = {
            {"note_at_infinity", "f|(null)=-50\n", "f|(null)=inf\n"},
            {"note_at_1e30", "f|(null)=400\n", "f|(null)=1e30\n"},
            // Placeable, but the graph's rectangle fitted around it was not.
            {"note_at_the_bound", "f|(null)=-50\n", "f|(null)=-10000000\n"},
            {"plug_name_with_code", "s|(null)=NoteIn\n", "s|(null)=A);discard;//\n"},
            {"plug_without_name", "s|(null)=Out\n", "s|(null)=\n"},
        };
        for (const auto& rHostile : aHostile)
        {
            std::string sSeed = sGraph;
            const std::size_t uAt = sSeed.find(rHostile.m_pFrom);
            if (uAt == std::string::npos)
                continue;
            sSeed.replace(uAt, std::strlen(rHostile.m_pFrom), rHostile.m_pTo);
            if (FILE* pFile = std::fopen((std::string(pFolder) + "/" + rHostile.m_pName).c_str(), "wb"))
            {
                std::fwrite(sSeed.data(), 1, sSeed.size(), pFile);
                std::fclose(pFile);
            }
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize > (1u << 16))
        return 0;
    const std::string sText(reinterpret_cast<const char*>(a_pData), a_uSize);
    oC2dGraph* pGraph = GraphPasteFuzzSeedGraph();
    {
        oC2dGraphPanel oPanel;
        oPanel.SetGraph(pGraph);
        oSetClipboardText(sText.c_str());
        if (oPanel.PasteSelection())
        {
            // Everything pasted must hang together: every link joins plugs of
            // the graph's nodes, each plug owned by the node that lists it.
            for (const oC2dGraphConnector& rConnector : pGraph->GetConnectors())
                for (const oI2dGraphPlug* pPlug : {rConnector.m_pSource, rConnector.m_pTarget})
                {
                    if (!pPlug || !pPlug->m_pOwner)
                        continue;
                    const oCTVector<oI2dGraphPlug*>& rvpList =
                        pPlug->IsInput() ? pPlug->m_pOwner->GetInputPlugs() : pPlug->m_pOwner->GetOutputPlugs();
                    if (!rvpList.Find(const_cast<oI2dGraphPlug*>(pPlug)))
                        __builtin_trap();
                }
            // What came through holds to the load rules: placeable nodes,
            // plug names of the plug name rule.
            for (const oI2dGraphNode* pNode : pGraph->GetNodes())
            {
                if (!oI2dGraphNode::IsPlaceable(pNode->GetPosition()) || !oI2dGraphNode::IsPlaceable(pNode->GetSize()))
                    __builtin_trap();
                for (const oCTVector<oI2dGraphPlug*>* pvpList : {&pNode->GetInputPlugs(), &pNode->GetOutputPlugs()})
                    for (const oI2dGraphPlug* pPlug : *pvpList)
                        if (pPlug && !oI2dGraphPlug::IsValidName(pPlug->m_sName.GetText(), pPlug->m_sName.Length()))
                            __builtin_trap();
            }
            // The graph saved after the paste loads again, its own fitted
            // rectangle included.
            pGraph->FitToNodes();
            if (!oI2dGraphNode::IsPlaceable(pGraph->GetPosition()) || !oI2dGraphNode::IsPlaceable(pGraph->GetSize()))
                __builtin_trap();
            {
                oCString sSaved;
                oC2dGraph* pAgain = oTCreateSerializable<oC2dGraph>();
                if (SaveToText(pGraph, sSaved) && !LoadFromText(sSaved, pAgain))
                    __builtin_trap();
                oDestroySerializable(pAgain);
            }
            oCGraphPasteFuzzModule oModule;
            oCUiDrawer oDrawer(&oModule);
            oPanel.m_iWidth = 640;
            oPanel.m_iHeight = 480;
            oPanel.OnDraw(oDrawer);
            for (const oI2dGraphNode* pNode : pGraph->GetNodes())
                for (const oI2dGraphPlug* pPlug : pNode->GetInputPlugs())
                {
                    oCVec2 v2Position, v2Size;
                    oC2dGraphPanel::GetPlugRect(pPlug, v2Position, v2Size);
                }
            // Shader code of whatever was pasted: links that loop, plugs of
            // any type and nested graphs must all end.
            oSShaderGenContext oCode;
            oCode.m_uCastStyle = uint32_t(a_uSize % 3);
            oCode.m_bDeclareConnectedInputsOnly = (a_uSize & 4) != 0;
            if (a_uSize & 8)
                oCode.m_sForcedOutputs = oCString("Out,outClr,");
            pGraph->WriteShaderFunction(oCode);
            oPanel.CopySelection();
            oPanel.PasteSelection();
            oPanel.DeleteSelection();
        }
        oPanel.SetGraph(nullptr);
    }
    oDestroySerializable(pGraph);
    return 0;
}
