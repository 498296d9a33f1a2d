// Fuzzes the shader-node code files: arbitrary bytes are a ".shnode" file
// whose header declares plugs, a comment and a documentation link, and whose
// other lines are the node's function body. The declarations are read, the
// node writes its function (plug names replaced in the body), and a graph
// holding the node writes its code, so unchecked lines, names and long
// headers show up under the sanitizers.
#include "Kernel/Diagnostics/oUserMessage.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Graphs/oC2dGraph.h"
#include "Engine/Graphs/oIFile2dGraphNode.h"
#include "Engine/Graphs/oI2dGraphPlug.h"
#include "Engine/Graphs/oSShaderGenContext.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oSArchiveManager.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
std::string s_sShaderNodeFuzzFolder;

void ShaderNodeFuzzRemoveFolder()
{
    std::error_code oError;
    std::filesystem::remove_all(s_sShaderNodeFuzzFolder, oError);
}

bool ShaderNodeFuzzWrite(const std::string& a_sPath, const void* a_pData, size_t a_uSize)
{
    FILE* pFile = std::fopen(a_sPath.c_str(), "wb");
    if (!pFile)
        return false;
    const bool bWritten = std::fwrite(a_pData, 1, a_uSize, pFile) == a_uSize;
    return std::fclose(pFile) == 0 && bWritten;
}

// Every plug of the node lists the node as owner and its list's direction,
// and has a name the plug name rule takes (no declaration writes code).
void ShaderNodeFuzzCheck(const oI2dGraphNode& a_rNode)
{
    for (const oI2dGraphPlug* pPlug : a_rNode.GetInputPlugs())
        if (!pPlug || pPlug->m_pOwner != &a_rNode || !pPlug->IsInput() ||
            !oI2dGraphPlug::IsValidName(pPlug->m_sName.GetText(), pPlug->m_sName.Length()))
            __builtin_trap();
    for (const oI2dGraphPlug* pPlug : a_rNode.GetOutputPlugs())
        if (!pPlug || pPlug->m_pOwner != &a_rNode || !pPlug->IsOutput() ||
            !oI2dGraphPlug::IsValidName(pPlug->m_sName.GetText(), pPlug->m_sName.Length()))
            __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    oCrashHandlerHook(false);
    oSResourceManager::Get().Start();
    oSetMessageBoxesDisabled(true);
    std::string sTemplate = (std::filesystem::temp_directory_path() / "korvel-shnode-fuzz-XXXXXX").string();
    if (!::mkdtemp(sTemplate.data()))
        std::abort();
    s_sShaderNodeFuzzFolder = sTemplate + "/";
    std::atexit(&ShaderNodeFuzzRemoveFolder);
    oCArchive* pNodes = oSArchiveManager::Get().CreateArchive(oSStringRef("ShaderNodes"), false);
    pNodes->m_vsFolders.Add(oCString(oSStringRef(s_sShaderNodeFuzzFolder.c_str())));
    if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
    {
        static const char* const s_apSeeds[][2] = {
            {"typical", "// IN texture inTexture\n// IN float2 inUV\n// OUT float4 outColor\n// DOC_LINK doc://x\n"
                        "// COMMENT Samples and inverts\noutColor = 1 - {inTexture}({inUV});\n// later\n\n{outColor} *= 2;\n"},
            {"every_type", "// IN texture a\n// IN shadowTexture b\n// IN cubeMapTexture c\n// IN float d\n"
                           "// in FLOAT2 e\n// IN float3 f\n// OUT float4 g\n// OUT bool h\n// OUT int i\n"
                           "// OUT matrix4 j\nj = {a}{b}{c}{d}{e}{f}{g}{h}{i}{j};\n"},
            {"skipped", "// IN float\n// UP float x\n// IN half y\n// COMMENT a // COMMENT b\n//\n\n"},
            {"hostile_names", "// IN float A);discard;//\n// IN float inOk\n// OUT float4 out-Color\n"
                              "// OUT float x,y\n{inOk} = 1;\n"},
        };
        for (const auto& rSeed : s_apSeeds)
            ShaderNodeFuzzWrite(std::string(pFolder) + "/" + rSeed[0], rSeed[1], std::char_traits<char>::length(rSeed[1]));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize > (1u << 16))
        return 0;
    const std::string sPath = s_sShaderNodeFuzzFolder + "fuzz.shnode";
    if (!ShaderNodeFuzzWrite(sPath, a_pData, a_uSize))
        return 0;
    const oCString sEnginePath(oSStringRef(sPath.c_str()));
    {
        oCFile2dGraphNode oNode;
        oNode.LoadPlugDeclarations(sEnginePath);
        ShaderNodeFuzzCheck(oNode);
        oSShaderGenContext oContext;
        oNode.WriteCodeFileBody(sEnginePath, oContext);
    }
    // Through the identifier, inside a graph that writes its code.
    oC2dGraph* pGraph = oTCreateSerializable<oC2dGraph>();
    oCFile2dGraphNode* pNode = oTCreateSerializable<oCFile2dGraphNode>();
    pNode->SetFileId(oCString("fuzz"));
    ShaderNodeFuzzCheck(*pNode);
    pGraph->AddNode(pNode);
    if (!pNode->GetOutputPlugs().IsEmpty())
        pGraph->AttachOutputPlug(static_cast<oI2dGraphPlug*>(oI2dGraphNode::CopyObject(pNode->GetOutputPlugs()[0])),
                                 "outClr");
    if (!pNode->GetOutputPlugs().IsEmpty())
        pGraph->AddConnector(pNode->GetOutputPlugs()[0], pGraph->GetOutputPlugs()[0]);
    for (const oI2dGraphPlug* pPlug : pNode->GetInputPlugs())
        pPlug->GetValueText();
    oSShaderGenContext oCode;
    oCode.m_uCastStyle = uint32_t(a_uSize % 3);
    if (a_uSize & 4)
        oCode.m_sForcedOutputs = oCString("outClr,");
    pGraph->WriteShaderFunction(oCode);
    oDestroySerializable(pGraph);
    return 0;
}
