#pragma once

#include <cstdint>

class oCShaderVariant;

// The GL side of one shader variant: its shaders, its linked program and the
// locations of the vertex and per-instance attributes the drawing code feeds.
// The render module allocates it zero-filled (attribute locations -1), hands
// it to the variant as its device program and frees it when the variant's
// program is released. A record loaded from the program-binary cache has no
// shader names. Once linked, the shaders stay alive but detached. The module
// lists the records it made (the variant holding each and its slot in the
// list) so that records of variants outliving it go with it.
struct oSGlslProgram
{
    static constexpr uint32_t kuVertexAttribCount = 10;
    static constexpr uint32_t kuInstanceAttribCount = 3;

    uint32_t m_uFragmentShader = 0;
    uint32_t m_uVertexShader = 0;
    // 0 when the shader has no geometry stage.
    uint32_t m_uGeometryShader = 0;
    // 0 while not linked.
    uint32_t m_uProgram = 0;
    // Set when linking failed.
    bool m_bFailed = false;
    // The variant holding the record and the record's slot in its module's
    // list (null and 0 while the module has not listed it).
    oCShaderVariant* m_pOwner = nullptr;
    uint32_t m_uSlot = 0;
    // Locations of the vertex attributes, in the order of GetVertexAttribName;
    // -1 when the program does not use one.
    int32_t m_aiAttribLocations[kuVertexAttribCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // Locations of "world", "instColor" and "instAnimUv"; -1 when absent.
    int32_t m_aiInstanceAttribLocations[kuInstanceAttribCount] = {-1, -1, -1};

    // Whether the record holds a program that may be made current.
    bool IsUsable() const { return m_uProgram != 0 && !m_bFailed; }

    // Looks up every attribute location of a usable program (needs the GL
    // context and the entry points); a record without one is left as it is.
    void ResolveAttribLocations();

    // "position", "normal", "inUVs", "inUV2s", "inTangent", "inBinormal",
    // "inColor", "inSkinWeights", "inSkinIndices", "inBlind0".
    static const char* GetVertexAttribName(uint32_t a_uIndex);
    // "world", "instColor", "instAnimUv".
    static const char* GetInstanceAttribName(uint32_t a_uIndex);
};
