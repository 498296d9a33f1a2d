#pragma once

#include "Engine/Graphs/oI2dGraphNode.h"

// The node base of shader graphs, between the generic node and the graph.
// It adds nothing of its own to a stored node.
class oI2dShaderGraphNode : public oI2dGraphNode
{
    oMETA_CLASS_DECLARE(oI2dShaderGraphNode);

public:
    static constexpr std::uint32_t ClassId = 0x6270DB0;

    oMETA_CLASS_VIRTUALS()

    // "void <unique name>(" with one parameter per plug, inputs then outputs
    // in list order: "in <type> <name>", texture inputs as
    // O_PARAM_TEX_DECLARE(name) (shadow and cube textures with their own
    // macros), "out <type> <name>"; then ")\n{\n", the body and "}\n".
    // While a graph writes its own function (the context names it), the
    // connected-inputs-only option leaves out inputs no connector of the
    // graph touches, and a non-empty forced-output list keeps only the
    // listed outputs as parameters, declaring the others as local stubs.
    void WriteShaderFunction(oSShaderGenContext& a_rContext) override;
};
