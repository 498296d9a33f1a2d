// Fuzzes pixel program generation: the input is a shader template, a line
// "#####", then the text of a shader description (".px.ot"). The graph read
// from the text writes its program with that template; nodes feeding each
// other in a cycle must be refused (the program text emptied), and every
// generation must end: the call-order passes are bounded.
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Files/oResourceRoot.h"
#include "Kernel/Diagnostics/oUserMessage.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Graphs/oC2dGraphPlugColor.h"
#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oC2dGraphPlugFloat2.h"
#include "Engine/Graphs/oCShaderGraphNodeAddFloat.h"
#include "Engine/Graphs/oCShaderGraphNodeFloatConstant.h"
#include "Engine/Graphs/oCShaderGraphNodeMultiplyColor.h"
#include "Engine/Graphs/oCShaderGraphNodeTexPixel.h"
#include "Engine/Graphs/oCShaderGraphPlugTexture.h"
#include "Engine/Graphs/oSShaderGenContext.h"
#include "Engine/Render/Resources/Shaders/oCPixelShaderFxGraph.h"
#include "Engine/Resources/oILibrary.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
// Turns one input into two files in a private temporary folder and generates a program from them.
// Start-up creates the folder and makes it the resource root, so the template written for an input
// is found by name when the graph generates. Each input overwrites the same two files and builds
// its own graph, destroyed before the call returns. The seed helpers run only at start-up and join
// their two parts with the separator that the input is later split on.
std::string s_sProgramFuzzFolder;
// Both newlines belong to the separator: an input that opens with "#####" and no newline before it
// does not match there.
const char s_acProgramFuzzSeparator[] = "\n#####\n";

void ProgramFuzzRemoveFolder()
{
    // The error_code overload reports a failure instead of throwing, which matters in an exit
    // handler; the result is dropped.
    std::error_code oError;
    std::filesystem::remove_all(s_sProgramFuzzFolder, oError);
}

bool ProgramFuzzWrite(const std::string& a_sPath, const std::string& a_sText)
{
    FILE* pFile = std::fopen(a_sPath.c_str(), "wb");
    if (!pFile)
        return false;
    const bool bWritten = std::fwrite(a_sText.data(), 1, a_sText.size(), pFile) == a_sText.size();
    // fclose comes first in the condition so that the file is closed even after a short write; it
    // also reports buffered bytes that could not be flushed. Empty text counts as success and
    // leaves an empty file.
    return std::fclose(pFile) == 0 && bWritten;
}

// outClr and inUVs are plug names the texture seed declares, so renaming them here means renaming
// them there.
const char s_acProgramFuzzTemplate[] =
    "//#FORCE_OUT_PARAMS=outClr\n//#BUILTIN_IN_PARAMS=inUVs\n[[PREPROC_DEFINES]]\n[[INIT_FAKE_SAMPLERS]]\n"
    "[[UNIFORM_PARAMS_IN]]\n[[UNIFORM_VARIABLES]]\n[[CBUFFER_PARAMS_IN]]\n[[TEXTURES_HLSL_IN]]\n[[TEXTURES_"
    "IN]]\n"
    "[[GRAPH_SOURCE]]\nvoid main() { [[MAIN_VX_SHADER_FX_NAME]]([[UNIFORM_PARAMS_CALL]]); }\n";

// Takes ownership of the graph and destroys it even when saving fails, in which case no seed is
// written.
void ProgramFuzzSeed(const std::string& a_sPath, oC2dGraph* a_pGraph)
{
    oCString sText;
    if (SaveToText(a_pGraph, sText))
        ProgramFuzzWrite(a_sPath, s_acProgramFuzzTemplate + std::string(s_acProgramFuzzSeparator) +
                                      std::string(sText.GetText(), sText.Length()));
    oDestroySerializable(a_pGraph);
}

void ProgramFuzzWriteSeeds(const std::string& a_sFolder)
{
    // A texture read and a macro node, in the template's forced output.
    oCPixelShaderFxGraph* pGraph = oTCreateSerializable<oCPixelShaderFxGraph>();
    oI2dGraphPlug* pUVs = pGraph->AddInputPlug<oC2dGraphPlugFloat2>("inUVs");
    oI2dGraphPlug* pTint = pGraph->AddInputPlug<oC2dGraphPlugColor>("u_Tint");
    oI2dGraphPlug* pTex = pGraph->AddInputPlug<oCShaderGraphPlugTexture>("u_Tex");
    oI2dGraphPlug* pClr = pGraph->AddOutputPlug<oC2dGraphPlugColor>("outClr");
    // Left unconnected, so the seed also has an output that no node feeds.
    pGraph->AddOutputPlug<oC2dGraphPlugFloat>("outAlpha");
    auto* pSample = oTCreateSerializable<oCShaderGraphNodeTexPixel>();
    pGraph->AddNode(pSample);
    auto* pMultiply = oTCreateSerializable<oCShaderGraphNodeMultiplyColor>();
    pGraph->AddNode(pMultiply);
    pGraph->AddConnector(pTex, pSample->GetInputPlugs()[0]);
    pGraph->AddConnector(pUVs, pSample->GetInputPlugs()[1]);
    pGraph->AddConnector(pSample->GetOutputPlugs()[0], pMultiply->GetInputPlugs()[0]);
    pGraph->AddConnector(pTint, pMultiply->GetInputPlugs()[1]);
    pGraph->AddConnector(pMultiply->GetOutputPlugs()[0], pClr);
    ProgramFuzzSeed(a_sFolder + "/texture_times_tint", pGraph);

    // Two nodes feeding each other.
    oCPixelShaderFxGraph* pCycle = oTCreateSerializable<oCPixelShaderFxGraph>();
    oI2dGraphPlug* pR = pCycle->AddOutputPlug<oC2dGraphPlugFloat>("outClr");
    auto* pP = oTCreateSerializable<oCShaderGraphNodeFloatConstant>();
    auto* pQ = oTCreateSerializable<oCShaderGraphNodeAddFloat>();
    pCycle->AddNode(pP);
    pCycle->AddNode(pQ);
    pCycle->AddConnector(pP->GetOutputPlugs()[0], pQ->GetInputPlugs()[0]);
    pCycle->AddConnector(pQ->GetOutputPlugs()[0], pP->GetInputPlugs()[0]);
    // Ties the cycle to the output: going back from outClr leads to pQ, then pP, then pQ again.
    pCycle->AddConnector(pQ->GetOutputPlugs()[0], pR);
    ProgramFuzzSeed(a_sFolder + "/nodes_in_a_cycle", pCycle);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    oCrashHandlerHook(false);
    oSResourceManager::Get().Start();
    oSetMessageBoxesDisabled(true);
    std::string sTemplate =
        (std::filesystem::temp_directory_path() / "korvel-shprogram-fuzz-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the writable buffer, and the slash
    // can only be added afterwards.
    if (!::mkdtemp(sTemplate.data()))
        std::abort();
    s_sProgramFuzzFolder = sTemplate + "/";
    // Registered once the folder name is set. Exit handlers do not run on abort or a trap, so a
    // crashing run leaves its folder behind.
    std::atexit(&ProgramFuzzRemoveFolder);
    // fopen creates no folders; without this one every template write would fail and each input
    // would be dropped.
    std::filesystem::create_directories(s_sProgramFuzzFolder + "shaders");
    // No "shaders" archive: templates are read from root + "shaders\\".
    oGetResourceRootPath() = oCString(oSStringRef(s_sProgramFuzzFolder.c_str()));
    if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
        ProgramFuzzWriteSeeds(pFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    // 65536 bytes are still accepted, 65537 are not.
    if (a_uSize > (1u << 16))
        return 0;
    const std::string sInput(reinterpret_cast<const char*>(a_pData), a_uSize);
    // The first match splits the input; any later separator stays in the graph text.
    const std::size_t uSplit = sInput.find(s_acProgramFuzzSeparator);
    if (uSplit == std::string::npos)
        return 0;
    const std::string sGraphPath = s_sProgramFuzzFolder + "fuzz.px.ot";
    // sizeof counts the terminating zero, hence the minus one: the separator is 7 characters, so
    // with uSplit 20 the graph text starts at 27.
    if (!ProgramFuzzWrite(s_sProgramFuzzFolder + "shaders/T.pxt", sInput.substr(0, uSplit)) ||
        !ProgramFuzzWrite(sGraphPath, sInput.substr(uSplit + sizeof(s_acProgramFuzzSeparator) - 1)))
        return 0;
    oCPixelShaderFxGraph* pGraph = oTCreateSerializable<oCPixelShaderFxGraph>();
    if (pGraph->LoadFromFile(oCString(oSStringRef(sGraphPath.c_str()))))
    {
        oSShaderGenContext oContext;
        oContext.m_sTemplateName = oCString("T.pxt");
        // Taken from the whole input's length, giving 0 to 2: 100 bytes select 1.
        oContext.m_uCastStyle = uint32_t(a_uSize % 3);
        // Starts non-empty so that a refusal has to clear it; with empty text the check below
        // could not fail.
        oContext.m_sCode = oCString("before");
        pGraph->WriteShaderFunction(oContext);
        // A refused generation leaves no text behind.
        if (oContext.IsRefused() && !oContext.m_sCode.IsEmpty())
            __builtin_trap();
    }
    // Reached whether or not the load succeeded, so a partly read graph is freed too.
    oDestroySerializable(pGraph);
    return 0;
}
