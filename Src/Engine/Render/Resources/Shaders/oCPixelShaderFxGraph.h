#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Graphs/oC2dGraph.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>

class oCShader;
class oIShaderParam;

// The pixel program of a material drawn as a graph: its own inputs are the
// program's parameters (those named "u_..." become material parameters),
// its own outputs the program's results. Stored in shader descriptions
// (".px.ot") and shader blocks (".sb.ot") under the key "ShaderGraph".
class oCPixelShaderFxGraph : public oC2dGraph
{
    oMETA_CLASS_DECLARE(oCPixelShaderFxGraph);

public:
    static constexpr std::uint32_t ClassId = 5829;
    // The class version's minor number: the generator version a saved
    // graph records.
    static constexpr std::uint16_t CurrentGeneratorVersion = 4;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCPixelShaderFxGraph() = default;
    oCPixelShaderFxGraph(const oCPixelShaderFxGraph&) = default;

    // The graph part; the generator version (unsigned 32-bit, keyless) when
    // writing (it becomes the current version first) or when the file's
    // class version is 1.1 or later; the value list from 1.4 on (emptied for
    // older files).
    bool Serialize(oISerializer& a_rSerializer) override;
    // Puts the outputs of the canonical order (outDiffuse, outNormal,
    // outSpec, outEmissive, specExponent, outAlpha, outMrt1..4) in front, in
    // that order; the others follow.
    void OnPlugsChanged() override;
    // Appends the whole pixel program: the root context's template prefix
    // and name name a template in the "shaders" category, filled with the
    // graph's functions (outputs filtered by its "//#FORCE_OUT_PARAMS="
    // line), defines, uniform, constant-buffer and texture declarations
    // (inputs listed on its "//#BUILTIN_IN_PARAMS=" line excepted) and the
    // call arguments. A missing template (said as a warning) or a refused
    // graph empties the context's code text.
    void WriteShaderFunction(oSShaderGenContext& a_rContext) override;

    // Whether the input "inColor" ("inBinormal3", "inTangent3") exists and a
    // connector of the graph touches it.
    bool UsesColorInput() const { return UsesInput("inColor"); }
    bool UsesBinormalInput() const { return UsesInput("inBinormal3"); }
    bool UsesTangentInput() const { return UsesInput("inTangent3"); }
    static std::uint16_t GetCurrentGeneratorVersion() { return CurrentGeneratorVersion; }

    // 0: none recorded (older than the record); otherwise the version current
    // when the graph was last saved.
    std::uint16_t m_uGeneratorVersion = 0;
    // Kept, copied and stored; not interpreted here.
    oCTVector<std::uint32_t> m_vuValues;

private:
    bool UsesInput(const char* a_pName) const;
};

// The parameter of the shader's default variant whose name hashes as the
// name does, or null.
oIShaderParam* oFindShaderParamByName(const oCTResourceRef<oCShader>& a_rShader, const oCString& a_rsName);
