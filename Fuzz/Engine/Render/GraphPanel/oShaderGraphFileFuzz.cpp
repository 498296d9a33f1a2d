// Fuzzes shader graph files: arbitrary text is a shader block (".sb.ot")
// read by the graph loader, its file nodes matched with their files after
// the load (the block may name itself). A graph read must hold only its own
// plugs, nodes and connectors; it is copied, the source freed, the copy
// saved, read again, made to write its code, asked for its dependencies and
// its material parameters, so shared or dangling objects, loops through
// files and unchecked values show up under the sanitizers.
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Diagnostics/oUserMessage.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Graphs/oC2dGraphPlugColor.h"
#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oC2dGraphPlugMatrix4.h"
#include "Engine/Graphs/oCNoteGraphNode.h"
#include "Engine/Graphs/oCShaderGraphPlugShadowTexture.h"
#include "Engine/Graphs/oIFile2dGraphNode.h"
#include "Engine/Graphs/oSShaderGenContext.h"
#include "Engine/Render/Resources/Materials/oCMaterialDef.h"
#include "Engine/Render/Resources/Shaders/oCPixelShaderFxGraph.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oSArchiveManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
std::string s_sShaderGraphFuzzFolder;

void ShaderGraphFuzzRemoveFolder()
{
    std::error_code oError;
    std::filesystem::remove_all(s_sShaderGraphFuzzFolder, oError);
}

bool ShaderGraphFuzzWrite(const std::string& a_sPath, const std::string& a_sText)
{
    FILE* pFile = std::fopen(a_sPath.c_str(), "wb");
    if (!pFile)
        return false;
    const bool bWritten = std::fwrite(a_sText.data(), 1, a_sText.size(), pFile) == a_sText.size();
    return std::fclose(pFile) == 0 && bWritten;
}

// A graph read holds to the load rules too: placeable nodes and plug names
// of the plug name rule, so no file changes the code it writes.
void ShaderGraphFuzzCheck(oC2dGraph& a_rGraph)
{
    if (!a_rGraph.HasConsistentOwnership())
        __builtin_trap();
    for (const oI2dGraphNode* pNode : a_rGraph.GetNodes())
    {
        if (pNode->GetParentGraph() != &a_rGraph || !oI2dGraphNode::IsPlaceable(pNode->GetPosition()) ||
            !oI2dGraphNode::IsPlaceable(pNode->GetSize()))
            __builtin_trap();
        for (const oCTVector<oI2dGraphPlug*>* pvpList : {&pNode->GetInputPlugs(), &pNode->GetOutputPlugs()})
            for (const oI2dGraphPlug* pPlug : *pvpList)
                if (pPlug && !oI2dGraphPlug::IsValidName(pPlug->m_sName.GetText(), pPlug->m_sName.Length()))
                    __builtin_trap();
    }
}

void ShaderGraphFuzzSeed(const std::string& a_sPath, oC2dGraph* a_pGraph)
{
    oCString sText;
    if (SaveToText(a_pGraph, sText))
        ShaderGraphFuzzWrite(a_sPath, std::string(sText.GetText(), sText.Length()));
    oDestroySerializable(a_pGraph);
}

void ShaderGraphFuzzWriteSeeds(const std::string& a_sFolder)
{
    // A block with every plug kind, a note, a code node and a file node of
    // the block itself.
    oCPixelShaderFxGraph* pGraph = oTCreateSerializable<oCPixelShaderFxGraph>();
    oI2dGraphPlug* pTint = pGraph->AddInputPlug<oC2dGraphPlugColor>("u_Tint");
    pGraph->AddInputPlug<oCShaderGraphPlugShadowTexture>("u_Shadow");
    pGraph->AddInputPlug<oC2dGraphPlugMatrix4>("u_Frame");
    oI2dGraphPlug* pOut = pGraph->AddOutputPlug<oC2dGraphPlugColor>("outDiffuse");
    pGraph->AddOutputPlug<oC2dGraphPlugFloat>("outAlpha");
    pGraph->m_vuValues.Add(3);
    oCNoteGraphNode* pNote = oTCreateSerializable<oCNoteGraphNode>();
    pGraph->AddNode(pNote);
    oCFile2dGraphNode* pCode = oTCreateSerializable<oCFile2dGraphNode>();
    pCode->m_sFileId = oCString("inverse");
    pCode->AddInputPlug<oC2dGraphPlugColor>("inColor");
    pCode->AddOutputPlug<oC2dGraphPlugColor>("outColor");
    pGraph->AddNode(pCode);
    oCFile2dGraphNode* pSelf = oTCreateSerializable<oCFile2dGraphNode>();
    pSelf->m_sFileId = oCString("fuzz");
    pSelf->AddInputPlug<oC2dGraphPlugColor>("u_Tint");
    pSelf->AddOutputPlug<oC2dGraphPlugColor>("gone");
    pGraph->AddNode(pSelf);
    pGraph->AddConnector(pTint, pCode->GetInputPlugs()[0]);
    pGraph->AddConnector(pCode->GetOutputPlugs()[0], pOut);
    pGraph->AddConnector(pTint, pSelf->GetInputPlugs()[0]);
    ShaderGraphFuzzSeed(a_sFolder + "/block_with_file_nodes", pGraph);

    oC2dGraph* pPlain = oTCreateSerializable<oC2dGraph>();
    pPlain->AddInputPlug<oC2dGraphPlugFloat>("inX");
    ShaderGraphFuzzSeed(a_sFolder + "/plain_graph", pPlain);

    // Plug names that would write code, and a note at infinity: refused.
    oC2dGraph* pHostile = oTCreateSerializable<oC2dGraph>();
    pHostile->AddInputPlug<oC2dGraphPlugFloat>("inX")->m_sName = oCString("A);discard;//");
    pHostile->AddOutputPlug<oC2dGraphPlugFloat>("outY")->m_sName = oCString("");
    oCNoteGraphNode* pFar = oTCreateSerializable<oCNoteGraphNode>();
    pFar->SetPosition(oCVec2(INFINITY, -1.0e30f));
    pHostile->AddNode(pFar);
    ShaderGraphFuzzSeed(a_sFolder + "/hostile_names_and_note", pHostile);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    oCrashHandlerHook(false);
    oSResourceManager::Get().Start();
    oSetMessageBoxesDisabled(true);
    std::string sTemplate = (std::filesystem::temp_directory_path() / "korvel-shgraph-fuzz-XXXXXX").string();
    if (!::mkdtemp(sTemplate.data()))
        std::abort();
    s_sShaderGraphFuzzFolder = sTemplate + "/";
    std::atexit(&ShaderGraphFuzzRemoveFolder);
    ShaderGraphFuzzWrite(s_sShaderGraphFuzzFolder + "inverse.shnode",
                         "// IN float4 inColor\n// OUT float4 outColor\noutColor = 1 - {inColor};\n");
    oSArchiveManager& rManager = oSArchiveManager::Get();
    for (const char* pArchive : {"ShaderBlocks", "ShaderNodes"})
        rManager.CreateArchive(oSStringRef(pArchive), false)
            ->m_vsFolders.Add(oCString(oSStringRef(s_sShaderGraphFuzzFolder.c_str())));
    if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
        ShaderGraphFuzzWriteSeeds(pFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize > (1u << 16))
        return 0;
    const std::string sPath = s_sShaderGraphFuzzFolder + "fuzz.sb.ot";
    if (!ShaderGraphFuzzWrite(sPath, std::string(reinterpret_cast<const char*>(a_pData), a_uSize)))
        return 0;
    const oCString sEnginePath(oSStringRef(sPath.c_str()));
    oCPixelShaderFxGraph* pGraph = oTCreateSerializable<oCPixelShaderFxGraph>();
    if (pGraph->LoadFromFile(sEnginePath))
    {
        ShaderGraphFuzzCheck(*pGraph);
        pGraph->OnPlugsChanged();
        pGraph->UsesColorInput();
        pGraph->UsesTangentInput();
        auto* pCopy = static_cast<oCPixelShaderFxGraph*>(oI2dGraphNode::CopyObject(pGraph));
        oDestroySerializable(pGraph);
        pGraph = pCopy;
        if (!pGraph)
            return 0;
        ShaderGraphFuzzCheck(*pGraph);
        oCString sText;
        if (SaveToText(pGraph, sText))
        {
            oCPixelShaderFxGraph* pAgain = oTCreateSerializable<oCPixelShaderFxGraph>();
            if (LoadFromText(sText, pAgain))
                ShaderGraphFuzzCheck(*pAgain);
            oDestroySerializable(pAgain);
        }
        {
            oSShaderGenContext oCode;
            oCode.m_uCastStyle = uint32_t(a_uSize % 3);
            oCode.m_bDeclareConnectedInputsOnly = (a_uSize & 4) != 0;
            // The fuzzer owns the graph: the walks never see it go.
            if (!pGraph->WalkNodesGuarded([&oCode](oI2dGraphNode* a_pNode) { a_pNode->PrepareShaderCode(oCode); }))
                __builtin_trap();
            pGraph->WriteShaderFunction(oCode);
            if (!pGraph->WalkNodesGuarded([&oCode](oI2dGraphNode* a_pNode) { a_pNode->FinishShaderCode(oCode); }))
                __builtin_trap();
        }
        oCTVector<oCResourceRef> vDependencies;
        pGraph->CollectDependencies(vDependencies);
    }
    oDestroySerializable(pGraph);
    // The block as a node, and its inputs as material parameters.
    {
        oCFile2dGraphNode oNode(oCString("fuzz"));
        oSShaderGenContext oCode;
        oNode.PrepareShaderCode(oCode);
        oNode.WriteShaderFunction(oCode);
        oNode.FinishShaderCode(oCode);
        oCTVector<oCResourceRef> vDependencies;
        oNode.CollectDependencies(vDependencies);
    }
    oCMaterialDef oDef;
    oDef.RebuildParamsFromGraphFile(sEnginePath, nullptr);
    return 0;
}
