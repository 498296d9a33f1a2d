#pragma once

#include "Engine/Render/Gl/oCTankQuadBuilder.h"
#include "Engine/Render/Gl/oSGlBuffer.h"

#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

class oCMeshBuffer;
struct oSSkinningWeights;

// The skin stream of a_uVertices vertices into a_pfOut (eight floats each:
// the four weights, then the four bone indices as floats) for a draw that
// uploads a_uBones matrices: an influence on a later bone is dropped
// (weight 0, bone 0) and the vertex's kept positive weights are scaled to
// the sum all its positive weights had; a vertex left with none keeps no
// weight. Answers the number of influences dropped.
uint32_t oGlBuildSkinStream(const oSSkinningWeights* a_pWeights, uint32_t a_uVertices, uint32_t a_uBones,
                            float* a_pfOut);

// The device object of a mesh buffer: its GL streams and the vertex arrays
// set up for it, one per (program, instanced) pair, sorted by key = program
// name x 2 + instanced. A vertex array remembers the buffer names it was set
// up with, so the cache is emptied whenever an upload gives a stream a new
// name. The streams keep no processor copy: the module builds each upload in
// bytes it shares between all mesh buffers.
struct oSGlMeshBuffers
{
    struct oSVertexArray
    {
        uint32_t m_uKey;
        uint32_t m_uName;
    };

    oCMeshBuffer* m_pOwner = nullptr; // the mesh buffer holding it
    // Moved into the module's mesh store (oSGlMeshStore): its own vertex and
    // index buffers and vertex arrays are gone, its vertices are the store's
    // from m_uStoreVertex on, its 16-bit indices (counted from its first
    // vertex) the store's from m_uStoreIndex on.
    bool m_bInStore = false;
    uint32_t m_uStoreVertex = 0;
    uint32_t m_uStoreVertexCount = 0;
    uint32_t m_uStoreIndex = 0;
    uint32_t m_uSlot = 0;             // its index in the making module's list
    uint32_t m_uIndexCount = 0; // indices last uploaded (triangles x 3, or one per point)
    bool m_bPoints = false;     // the mesh had no triangles: drawn as points
    // The vertex stream holds the mesh's own 48-byte vertices (oSVertex);
    // otherwise the 80-byte oSGlMeshVertex form (a mesh with optional layers).
    bool m_bPlainVertices = false;
    oSGlBuffer m_oVertices;
    oSGlBuffer m_oSkin;         // 32 bytes per vertex
    // Bones the skin stream names (the mesh's, at most the draw's 64);
    // whether the influences it dropped were reported.
    uint32_t m_uSkinBones = 0;
    bool m_bSkinReported = false;
    oSGlBuffer m_oIndices16;
    oSGlBuffer m_oIndices32;
    oSGlBuffer m_oBlind;        // 16 bytes per vertex
    oCTVector<oSVertexArray> m_vVertexArrays;

    // The 16-bit index buffer, or the 32-bit one when the 16-bit one has no name.
    oSGlBuffer& GetIndexBuffer() { return m_oIndices16.HasName() ? m_oIndices16 : m_oIndices32; }
    // Binds the vertex array of the key, made (and left to set up: true)
    // when the cache has none.
    bool BindVertexArray(uint32_t a_uKey);
    void DeleteVertexArrays(bool a_bForgetOnly);
};

// The module's shared store of small static meshes: one vertex buffer of
// plain 48-byte vertices (oSVertex) and one buffer of 16-bit indices, each
// mesh drawn from its ranges with a base vertex. Draws from the store share
// one vertex array per (program, instanced, vertex colours), so consecutive
// draws of different meshes change no vertex array state (drivers validate
// vertex arrays again whenever the array or its buffers change). Ranges are
// counted in vertices and in indices; freed ranges are reused first-fit and
// merged with their neighbours. The GL objects go when the last mesh leaves.
struct oSGlMeshStore
{
    struct oSRange
    {
        uint32_t m_uFirst;
        uint32_t m_uCount;
    };
    struct oSVertexArray
    {
        uint32_t m_uProgram;
        uint32_t m_uKey; // 1: instanced, 2: vertex colours
        uint32_t m_uName;
    };
    // Largest mesh taken, in vertices; larger ones keep their own buffers.
    static constexpr uint32_t kuMaxMeshVertices = 4096;

    oSGlBuffer m_oVertices;
    oSGlBuffer m_oIndices;
    uint32_t m_uVertexCapacity = 0;
    uint32_t m_uIndexCapacity = 0;
    uint32_t m_uVertexEnd = 0; // past the last vertex ever handed out
    uint32_t m_uIndexEnd = 0;
    uint32_t m_uMeshes = 0;
    bool m_bForgetOnly = false; // a mesh left with its context gone
    oCTVector<oSRange> m_vFreeVertices;
    oCTVector<oSRange> m_vFreeIndices;
    oCTVector<oSVertexArray> m_vVertexArrays;

    // Copies the record's own vertex and 16-bit index buffers into ranges
    // of the store (growing it as needed) and deletes them and the
    // record's vertex arrays; false (the record left as it was) when GL
    // lacks what the copy needs.
    bool Take(oSGlMeshBuffers& a_rRecord);
    // Gives the record's ranges back; the GL objects go with the last mesh
    // (only forgotten with a_bForgetOnly).
    void Release(oSGlMeshBuffers& a_rRecord, bool a_bForgetOnly);
    // Binds the store's vertex array for that program and key, made and set
    // up (true) when there is none yet.
    bool BindVertexArray(uint32_t a_uProgram, uint32_t a_uKey);
    void Delete(bool a_bForgetOnly);
};

// Bytes of one mesh vertex as fed to GL: position, normal, binormal,
// tangent, colour, UV, UV2.
struct oSGlMeshVertex
{
    float m_afPosition[3];
    float m_afNormal[3];
    float m_afBinormal[3];
    float m_afTangent[3];
    float m_afColor[4];
    float m_afUv[2];
    float m_afUv2[2];
};
static_assert(sizeof(oSGlMeshVertex) == 80, "mesh vertices are 80 bytes");

// The device object of a particle or trail tank: two halves drawn in turn,
// so the buffer being rebuilt is never the one the GPU may still read.
struct oSGlTankBuffers
{
    struct oSHalf
    {
        oSGlBuffer m_oVertices;
        oSGlBuffer m_oIndices16;
        oSGlBuffer m_oIndices32;
        uint32_t m_uQuads = 0; // quads of the last build
    };
    oSHalf m_aHalves[2];
    bool m_bDynamic = true;
    uint32_t m_uHalf = 0;
    bool m_bInUse = false;

    void Delete(bool a_bForgetOnly);
};
