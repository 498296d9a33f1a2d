// The pixel program of a pixel graph: a shader template filled with the
// graph's functions, defines, parameter and texture declarations and the
// arguments of the call to the graph's function.
#include "Engine/Render/Resources/Shaders/oCPixelShaderFxGraph.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oWholeFile.h"
#include "Kernel/Diagnostics/oConsole.h"
#include "Engine/Graphs/oI2dGraphPlug.h"
#include "Engine/Graphs/oSShaderGenContext.h"

#include <cstring>
#include <string>
#include <string_view>

namespace
{
// The rest of the line after the first occurrence of the marker (up to "\n",
// "\r" or the end), and whether the marker occurs.
bool oTemplateMarkerLine(std::string_view a_Text, std::string_view a_Marker, std::string& a_rsLine)
{
    // Cleared before the search because the callers ignore the result and take an empty line to
    // mean that the marker is absent.
    a_rsLine.clear();
    const std::size_t uAt = a_Text.find(a_Marker);
    if (uAt == std::string_view::npos)
        return false;
    const std::size_t uStart = uAt + a_Marker.size();
    // Stopping at "\r" as well keeps it out of the last name when the template has Windows line
    // ends.
    std::size_t uEnd = a_Text.find_first_of("\r\n", uStart);
    if (uEnd == std::string_view::npos)
        uEnd = a_Text.size();
    a_rsLine.assign(a_Text.substr(uStart, uEnd - uStart));
    return true;
}

bool oTypeIsSampler(const char* a_pType)
{
    // Compares the first seven characters only, so sampler2D, sampler2DShadow and samplerCube all
    // match.
    return std::strncmp(a_pType, "sampler", 7) == 0;
}

void oReplaceAll(std::string& a_rsText, std::string_view a_Marker, const std::string& a_rsWith)
{
    std::size_t uAt = 0;
    while ((uAt = a_rsText.find(a_Marker, uAt)) != std::string::npos)
    {
        a_rsText.replace(uAt, a_Marker.size(), a_rsWith);
        // Steps over the inserted text, so a replacement that contains the marker isn't expanded
        // again and the loop ends.
        uAt += a_rsWith.size();
    }
}

std::string oPlugName(const oI2dGraphPlug* a_pPlug)
{
    return std::string(a_pPlug->m_sName.GetText(), a_pPlug->m_sName.Length());
}
} // namespace

void oCPixelShaderFxGraph::WriteShaderFunction(oSShaderGenContext& a_rContext)
{
    // The template prefix and name are read from the outermost context, so a nested context uses
    // the same template as its root.
    const oSShaderGenContext* pRoot = &a_rContext;
    while (pRoot->m_pParent)
        pRoot = pRoot->m_pParent;
    oCString sTemplatePath = pRoot->m_sTemplatePrefix;
    sTemplatePath.Append(pRoot->m_sTemplateName);
    oCString sFullPath;
    oCResourceRef(oSStringRef("shaders"), oSStringRef(sTemplatePath.GetText()), nullptr)
        .GetFullPath(sFullPath);
    oCString sTemplateText;
    if (sFullPath.IsEmpty() || !oFileExists(oSStringRef(sFullPath.GetText())) ||
        !oReadFileText(sFullPath.GetText(), sTemplateText))
    {
        // Said, so that a program that comes out empty has a reason.
        const std::string sLine = std::string("Warning: shader template \"") + sTemplatePath.GetText() +
                                  "\" not found; no program written\n";
        oConsolePrintColored(oCColor(1.0f, 1.0f, 0.0f, 1.0f), sLine.c_str());
        a_rContext.m_sCode = oCString();
        return;
    }
    const std::string sTemplate(sTemplateText.GetText(), sTemplateText.Length());

    std::string sForced;
    oTemplateMarkerLine(sTemplate, "//#FORCE_OUT_PARAMS=", sForced);
    // Each name is looked up together with its comma, so the last one needs a comma too:
    // "outDiffuse,outMrt1" becomes "outDiffuse,outMrt1,". Thanks to the comma, outMrt doesn't
    // match outMrt1.
    if (!sForced.empty() && sForced.back() != ',')
        sForced += ',';
    // An empty list, from a template without the marker line, lets every output through.
    auto IsForced = [&](const oI2dGraphPlug* a_pPlug)
    { return sForced.empty() || sForced.find(oPlugName(a_pPlug) + ",") != std::string::npos; };

    // The graph's own source is collected in a separate context, because it has to go inside the
    // template and not straight into the caller's text.
    oSShaderGenContext oChild(a_rContext);
    // The call arguments built further down name every input, connected or not, so this is cleared
    // to match.
    oChild.m_bDeclareConnectedInputsOnly = false;
    oChild.m_sForcedOutputs = oCString(sForced.c_str());
    // The qualified call runs the base class's writer; an unqualified one would come back to this
    // override.
    oC2dGraph::WriteShaderFunction(oChild);
    if (oChild.IsRefused())
    {
        a_rContext.m_sCode = oCString();
        return;
    }

    // Zero means that no version was recorded, and such a graph is written with the current one,
    // 4.
    const std::uint32_t uVersion = m_uGeneratorVersion != 0 ? m_uGeneratorVersion : CurrentGeneratorVersion;
    std::string sDefines = "#define GENERATOR_VERSION " + std::to_string(uVersion) + "\n";
    // Every input gets its defines, connected or not. A connected input tex of type sampler2D
    // gives IN_PARAM_tex, IN_PARAM_tex_TYPE_sampler2D and IN_PARAM_CONNECTED_tex; unconnected, it
    // lacks the last.
    for (const oI2dGraphPlug* pPlug : m_vpPlugsIn)
    {
        const std::string sName = oPlugName(pPlug);
        sDefines += "#define IN_PARAM_" + sName + "\n";
        sDefines += "#define IN_PARAM_" + sName + "_TYPE_" + pPlug->GetTypeName() + "\n";
        if (IsPlugConnected(pPlug))
            sDefines += "#define IN_PARAM_CONNECTED_" + sName + "\n";
    }
    for (const oI2dGraphPlug* pPlug : m_vpPlugsOut)
    {
        // An output left off the template's list gets no define at all, even when it is connected.
        if (!IsForced(pPlug))
            continue;
        const std::string sName = oPlugName(pPlug);
        sDefines += "#define OUT_PARAM_" + sName + "\n";
        sDefines += "#define OUT_PARAM_" + sName + "_TYPE_" + pPlug->GetTypeName() + "\n";
        if (IsPlugConnected(pPlug))
            sDefines += "#define OUT_PARAM_CONNECTED_" + sName + "\n";
    }

    std::string sProgram = sTemplate;
    // Without the marker the defines go in front of the whole template, so that its conditionals
    // still see them.
    if (sProgram.find("[[PREPROC_DEFINES]]") != std::string::npos)
        oReplaceAll(sProgram, "[[PREPROC_DEFINES]]", sDefines);
    else
        sProgram = sDefines + sProgram;
    oReplaceAll(sProgram, "[[GRAPH_SOURCE]]", std::string(oChild.m_sCode.GetText(), oChild.m_sCode.Length()));

    std::string sBuiltins;
    oTemplateMarkerLine(sProgram, "//#BUILTIN_IN_PARAMS=", sBuiltins);
    // IsBuiltin accepts a name only where a comma follows it, so the list must end in one; a
    // missing marker line leaves just ",", which holds no name.
    if (sBuiltins.empty() || sBuiltins.back() != ',')
        sBuiltins += ',';
    auto IsBuiltin = [&](const std::string& a_rsName)
    {
        const std::size_t uAt = sBuiltins.find(a_rsName);
        return uAt != std::string::npos && uAt + a_rsName.size() < sBuiltins.size() &&
               sBuiltins[uAt + a_rsName.size()] == ',';
    };

    // Only the wrapper depends on O_HLSL; the entries added between its two halves stay as plain
    // declarations when it isn't defined.
    static const char s_acBufferOpen[] = "#ifdef O_HLSL\ncbuffer ConstantBuffer_ParamsIn {\n#endif\n";
    std::string sFakeSamplers, sUniformInputs, sUniformVariables, sBuffer = s_acBufferOpen, sTextureObjects,
                                                                  sTextureDeclarations, sCallArguments;
    // The buffer text starts with its opening lines, so its length can't tell whether an entry was
    // added.
    bool bBufferEmpty = true;
    bool bFirstArgument = true;
    for (const oI2dGraphPlug* pPlug : m_vpPlugsIn)
    {
        const std::string sName = oPlugName(pPlug);
        const std::string sType = pPlug->GetTypeName();
        // A builtin input is left out of the declarations only; it still gets its place in the
        // call arguments below.
        if (!IsBuiltin(sName))
        {
            // Each entry begins with a comma, so the template's marker has to follow an existing
            // parameter.
            sUniformInputs += "\t, uniform " + sType + " " + sName + "\n";
            // Samplers can't be constant-buffer members, so they go to the texture declarations
            // instead.
            if (!oTypeIsSampler(sType.c_str()))
            {
                sUniformVariables += "CB_ENTRY " + sType + " " + sName + ";\n";
                sBuffer += "\t" + sType + " " + sName + ";\n";
                bBufferEmpty = false;
            }
            const char* pDeclare = sType == "sampler2D"         ? "O_DECLARE_TEX( "
                                   : sType == "sampler2DShadow" ? "O_DECLARE_TEX_SHADOW( "
                                   : sType == "samplerCube"     ? "O_DECLARE_TEX_CUBE( "
                                                                : nullptr;
            if (pDeclare)
            {
                sTextureDeclarations += pDeclare + sName + " )\n";
                sTextureObjects += "Texture2D " + sName + ";\n";
                // The shadow type needs a comparison sampler; the name is the input's with
                // "_sampler" added, as in tex_sampler.
                sTextureObjects +=
                    (sType == "sampler2DShadow" ? "SamplerComparisonState " : "SamplerState ") + sName +
                    "_sampler;\n";
                sFakeSamplers += "float " + sName + "_sampler;\n";
            }
        }
        // Arguments keep the order of the input plugs, because the call matches them by position.
        // A float input k followed by a sampler2D input tex gives "k, O_PARAM_TEX(tex)".
        if (!bFirstArgument)
            sCallArguments += ", ";
        bFirstArgument = false;
        if (!oTypeIsSampler(sType.c_str()))
            sCallArguments += sName;
        else if (sType == "sampler2D")
            sCallArguments += "O_PARAM_TEX(" + sName + ")";
        else if (sType == "sampler2DShadow")
            sCallArguments += "O_PARAM_TEX_SHADOW(" + sName + ")";
        else if (sType == "samplerCube")
            sCallArguments += "O_PARAM_TEX_CUBE(" + sName + ")";
    }
    sBuffer += "#ifdef O_HLSL\n}\n#endif\n";
    // With no entry the opening and closing lines are dropped too, so the program gets no empty
    // buffer.
    if (bBufferEmpty)
        sBuffer.clear();

    // A marker that the template lacks is simply not replaced, and the text gathered for it is
    // left out of the program.
    oReplaceAll(sProgram, "[[INIT_FAKE_SAMPLERS]]", sFakeSamplers);
    oReplaceAll(sProgram, "[[UNIFORM_PARAMS_IN]]", sUniformInputs);
    oReplaceAll(sProgram, "[[UNIFORM_VARIABLES]]", sUniformVariables);
    oReplaceAll(sProgram, "[[CBUFFER_PARAMS_IN]]", sBuffer);
    oReplaceAll(sProgram, "[[TEXTURES_HLSL_IN]]", sTextureObjects);
    oReplaceAll(sProgram, "[[TEXTURES_IN]]", sTextureDeclarations);
    oReplaceAll(sProgram, "[[UNIFORM_PARAMS_CALL]]", sCallArguments);
    // The name comes from the caller's context, not from the child used for the graph source.
    const oCString& rsUnique = a_rContext.GetUniqueName(this);
    oReplaceAll(sProgram, "[[MAIN_VX_SHADER_FX_NAME]]", std::string(rsUnique.GetText(), rsUnique.Length()));
    // Success appends to what the context already holds, while the failure paths above empty it.
    a_rContext.m_sCode.Append(oCString(sProgram.c_str()));
}
