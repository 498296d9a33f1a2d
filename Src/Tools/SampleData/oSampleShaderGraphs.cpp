/*
 * Builds two shader graphs node by node, saves them as text and later turns the second one into a
 * pixel program. The graphs lean on each other by file identifier: GraphTint holds a node for
 * TintBlock, which holds a node for the inverse code node. The files of oSampleWriteShaderGraphs
 * must therefore be on disk before oSampleWriteGraphProgram loads the description and generates
 * code from it. Each graph is owned by the function that creates it and is destroyed there.
 */
#include "oSampleShaderGraphs.h"

#include "Common/Files/oCFileTextStream.h"
#include "Common/Files/oCTextSaver.h"
#include "Common/Files/oFileSystem.h"
#include "Common/Files/oWholeFile.h"
#include "Engine/Graphs/oC2dGraphPlugColor.h"
#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oIFile2dGraphNode.h"
#include "Engine/Graphs/oSShaderGenContext.h"
#include "Engine/Render/Resources/Shaders/oCPixelShaderFxGraph.h"
#include "Engine/Resources/oSArchiveManager.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace
{
// Creates the target's folder, then the file, then writes the graph; the first step that fails
// ends it with false. The graph stays the caller's to destroy.
bool oSampleSaveShaderGraph(oCPixelShaderFxGraph* a_pGraph, const std::string& a_sPath)
{
    // Keeps the closing backslash: "Root\\ShaderBlocks\\TintBlock.sb.ot" gives
    // "Root\\ShaderBlocks\\". Without a backslash, npos + 1 wraps to 0 and the folder is empty.
    const std::string sFolder = a_sPath.substr(0, a_sPath.find_last_of('\\') + 1);
    if (!oCreateFolderRecursive(oSStringRef(sFolder.c_str()), false))
        return false;
    oCFileTextStream oStream;
    if (!oStream.Create(a_sPath.c_str()))
        return false;
    oCTextSaver oSaver;
    // The header must stand before the graph in the stream; the && keeps that order and skips the
    // graph when the header fails.
    return oSaver.WriteHeader(oStream) && oSaver.Process(a_pGraph, "ShaderGraph");
}

// A file node of the identifier with the plugs its file declares (written
// here, not read: the sample root is being made).
oCFile2dGraphNode* oSampleFileNode(const char* a_pFileId, std::initializer_list<const char*> a_lInputs,
                                   std::initializer_list<const char*> a_lOutputs)
{
    oCFile2dGraphNode* pNode = oTCreateSerializable<oCFile2dGraphNode>();
    pNode->m_sFileId = oCString(a_pFileId);
    pNode->m_sName = oCString(a_pFileId);
    // The order of the names matters, since the callers pick plugs by index when they connect
    // them.
    for (const char* pName : a_lInputs)
        pNode->AddInputPlug<oC2dGraphPlugColor>(pName);
    for (const char* pName : a_lOutputs)
        pNode->AddOutputPlug<oC2dGraphPlugColor>(pName);
    return pNode;
}
} // namespace

bool oSampleWriteShaderGraphs(const std::string& a_sRoot)
{
    // The IN and OUT lines name the plugs, and {inColor} marks where the input's value goes. The
    // alpha is inverted too: (1, 0.5, 0.25, 1) becomes (0, 0.5, 0.75, 0).
    static const char s_acInverse[] = "// IN float4 inColor\n"
                                      "// OUT float4 outColor\n"
                                      "// DOC_LINK ShaderNodes/inverse\n"
                                      "// COMMENT Inverts a colour: one minus each component.\n"
                                      "outColor = float4(1.0, 1.0, 1.0, 1.0) - {inColor};\n";
    const std::string sNodes = a_sRoot + "ShaderNodes\\";
    if (!oCreateFolderRecursive(oSStringRef(sNodes.c_str()), false) ||
        !oWriteFileBytes((sNodes + "inverse.shnode").c_str(), s_acInverse, sizeof(s_acInverse) - 1))
        return false;

    oCPixelShaderFxGraph* pBlock = oTCreateSerializable<oCPixelShaderFxGraph>();
    auto* pTint = pBlock->AddInputPlug<oC2dGraphPlugColor>("u_Tint");
    pTint->m_tDefaultValue = oCColor(1.0f, 0.5f, 0.25f, 1.0f);
    pTint->m_sComment = oCString("Tint colour");
    oI2dGraphPlug* pColor = pBlock->AddInputPlug<oC2dGraphPlugColor>("inColor");
    oI2dGraphPlug* pDiffuse = pBlock->AddOutputPlug<oC2dGraphPlugColor>("outDiffuse");
    oCFile2dGraphNode* pInverse = oSampleFileNode("inverse", {"inColor"}, {"outColor"});
    pInverse->SetPosition(oCVec2(200.0f, 40.0f));
    pBlock->AddNode(pInverse);
    // A connector runs from source to target: the graph's own input feeds the node's input, and
    // the node's output feeds the graph's output.
    pBlock->AddConnector(pColor, pInverse->GetInputPlugs()[0]);
    pBlock->AddConnector(pInverse->GetOutputPlugs()[0], pDiffuse);
    pBlock->SetDocLink(oCString("ShaderBlocks/TintBlock"));
    pBlock->FitToNodes();
    // The result is kept so that the graph is destroyed whether or not the save worked.
    const bool bBlock = oSampleSaveShaderGraph(pBlock, a_sRoot + "ShaderBlocks\\TintBlock.sb.ot");
    oDestroySerializable(pBlock);
    if (!bBlock)
        return false;

    oCPixelShaderFxGraph* pDescription = oTCreateSerializable<oCPixelShaderFxGraph>();
    // pTint, pColor and pDiffuse still point into the destroyed block graph, so each is set anew
    // before it is used for this one.
    pTint = pDescription->AddInputPlug<oC2dGraphPlugColor>("u_Tint");
    pTint->m_tDefaultValue = oCColor(1.0f, 0.5f, 0.25f, 1.0f);
    pTint->m_sComment = oCString("Tint colour");
    auto* pStrength = pDescription->AddInputPlug<oC2dGraphPlugFloat>("u_Strength");
    pStrength->m_tDefaultValue = 0.75f;
    pStrength->m_sComment = oCString("Strength");
    pColor = pDescription->AddInputPlug<oC2dGraphPlugColor>("inColor");
    pDiffuse = pDescription->AddOutputPlug<oC2dGraphPlugColor>("outDiffuse");
    pDescription->AddOutputPlug<oC2dGraphPlugFloat>("outAlpha");
    // The identifier names the block saved above without its folder and ending. Input 0 is u_Tint
    // and input 1 is inColor, as the connectors below expect.
    oCFile2dGraphNode* pTintNode = oSampleFileNode("TintBlock", {"u_Tint", "inColor"}, {"outDiffuse"});
    pTintNode->SetPosition(oCVec2(220.0f, 60.0f));
    pDescription->AddNode(pTintNode);
    pDescription->AddConnector(pTint, pTintNode->GetInputPlugs()[0]);
    pDescription->AddConnector(pColor, pTintNode->GetInputPlugs()[1]);
    pDescription->AddConnector(pTintNode->GetOutputPlugs()[0], pDiffuse);
    pDescription->FitToNodes();
    const bool bDescription = oSampleSaveShaderGraph(pDescription, a_sRoot + "ShaderBlocks\\GraphTint.px.ot");
    oDestroySerializable(pDescription);
    return bDescription;
}

bool oSampleWriteGraphProgram(const std::string& a_sRoot)
{
    oSArchiveManager& rManager = oSArchiveManager::Get();
    // Holds just the archives created here, so that the clean-up leaves those the process already
    // had.
    oCTVector<oCArchive*> vMade;
    for (const auto& rArchive : {std::pair<const char*, const char*>{"shaders", "@shaders\\"},
                                 std::pair<const char*, const char*>{"ShaderBlocks", "ShaderBlocks\\"},
                                 std::pair<const char*, const char*>{"ShaderNodes", "ShaderNodes\\"}})
    {
        // An archive that already exists keeps its own folders, and the generation then reads
        // through those and not through a_sRoot.
        if (rManager.FindArchive(oSStringRef(rArchive.first), false) != nullptr)
            continue;
        oCArchive* pArchive = rManager.CreateArchive(oSStringRef(rArchive.first), false);
        pArchive->m_sFolderPath = oCString(oSStringRef((a_sRoot + rArchive.second).c_str()));
        pArchive->m_vsFolders.Add(pArchive->m_sFolderPath);
        vMade.Add(pArchive);
    }
    // Declared outside the block so that the text outlives the graph, which is destroyed before
    // the archives are removed.
    std::string sProgram;
    {
        oCPixelShaderFxGraph oGraph;
        if (oGraph.LoadFromFile(oCString(oSStringRef((a_sRoot + "ShaderBlocks\\GraphTint.px.ot").c_str()))))
        {
            oSShaderGenContext oContext;
            oContext.m_sTemplateName = oCString("GraphProgram.gl.pxt");
            oGraph.WriteShaderFunction(oContext);
            // Copies the code by its length, as the context that owns it ends with this block.
            sProgram.assign(oContext.m_sCode.GetText(), oContext.m_sCode.Length());
        }
    }
    for (oCArchive* pArchive : vMade)
        rManager.RemoveArchive(pArchive);
    // A failed load or an empty generation arrives here with no text, after the archives are
    // removed, and returns false without touching the file.
    return !sProgram.empty() &&
           oWriteFileBytes((a_sRoot + "ShaderBlocks\\GraphTint.gl.px").c_str(), sProgram.data(),
                           static_cast<std::uint32_t>(sProgram.size()));
}
