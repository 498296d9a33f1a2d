#pragma once

#include "Engine/Graphs/oI2dGraphNode.h"

class oIReadTextStream;
class oI2dGraphPlug;

// The node base of shader graphs, between the generic node and the graph.
// It adds nothing of its own to a stored node.
class oI2dShaderGraphNode : public oI2dGraphNode
{
    oMETA_CLASS_DECLARE(oI2dShaderGraphNode);

public:
    static constexpr std::uint32_t ClassId = 0x6270DB0;

    oMETA_CLASS_VIRTUALS()

    // Files written before this class existed store its block under the name
    // "oI2dGraphNode": it is read as this class's, at version 1.0.
    bool FixupClassName(oSClassRenameContext& a_rContext) override;

    // "void <unique name>(" with one parameter per plug, inputs then outputs
    // in list order: "in <type> <name>", texture inputs as
    // O_PARAM_TEX_DECLARE(name) (shadow and cube textures with their own
    // macros), "out <type> <name>"; then ")\n{\n", the body and "}\n".
    // While a graph writes its own function (the context names it), the
    // connected-inputs-only option leaves out inputs no connector of the
    // graph touches, and a non-empty forced-output list keeps only the
    // listed outputs as parameters, declaring the others as local stubs.
    // Writes nothing and refuses the context when a plug of this node has
    // an empty name or one not made of 0-9, A-Z, a-z and '_'.
    void WriteShaderFunction(oSShaderGenContext& a_rContext) override;
    // Whether a plug of the node has a name generated code cannot take
    // (empty, or outside the plug name rule); such a node refuses the
    // context, naming the node.
    static bool RefusesPlugNames(const oI2dGraphNode& a_rNode, oSShaderGenContext& a_rContext);

    // A new plug of class P (default value of its class) appended to the
    // input (output) list under the name; the node owns it.
    template<class P>
    P* AddInputPlug(const char* a_pName)
    {
        return static_cast<P*>(AttachInputPlug(oTCreateSerializable<P>(), a_pName));
    }
    template<class P>
    P* AddOutputPlug(const char* a_pName)
    {
        return static_cast<P*>(AttachOutputPlug(oTCreateSerializable<P>(), a_pName));
    }
    // The first plug of the list whose name is exactly the text, or null.
    oI2dGraphPlug* FindInputPlug(const oCString& a_rsName) const;
    oI2dGraphPlug* FindOutputPlug(const oCString& a_rsName) const;

    // Replaces every plug by those a shader file declares. A graph file
    // (".px.ot", ".sb.ot") gives the graph's own plugs and documentation
    // link; false, and no plugs, when it cannot be read. A code file
    // (".shnode") is read up to its first line not starting with "//": a
    // line holding "COMMENT" becomes the header (without "// COMMENT "), one
    // starting with "// DOC_LINK " the documentation link, and
    // "// <IN|OUT> <type> <name>" adds a plug (direction and type without
    // regard to case; types texture, shadowTexture, cubeMapTexture, float,
    // float2, float3, float4, bool, int, matrix4); other lines are skipped.
    // False when the file cannot be opened or holds a line of more than
    // 1022 characters (the plugs declared before it stay).
    bool LoadPlugDeclarations(const oCString& a_rsPath);
    // The code-file reading of LoadPlugDeclarations, from an open stream.
    bool LoadPlugDeclarations(oIReadTextStream& a_rStream);
};

// The file defining the shader block or node of that name: in each folder
// of the archive "ShaderBlocks", the name with ".sb.ot", then with ".px.ot";
// then in each folder of "ShaderNodes", with ".shnode"; the first that exists,
// else empty. A name holding a separator or ".." (one that could leave the
// folders) finds nothing.
oCString oFindShaderNodeFile(const oCString& a_rsName);
// Whether the path names a graph file: longer than five characters and
// ending with ".px.ot" or ".sb.ot".
bool oIsShaderGraphFilePath(const oCString& a_rsPath);
