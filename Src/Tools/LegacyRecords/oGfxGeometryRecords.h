#pragma once

#include "Tools/LegacyRecords/oCGfxChunkBuilder.h"

#include <cstdint>
#include <string>
#include <vector>

// The graphics library's material, geometry, atomic, light, camera and model
// chunks written byte by byte, for tests, fuzz seeds and the sample resource
// root. Struct sizes can be forced shorter or longer than the record, and
// indices can point anywhere, so damaged chunks are written as easily as
// sound ones.

struct oSGfxMaterialRecord
{
    std::uint8_t m_auColour[4] = {255, 255, 255, 255};
    float m_afSurface[3] = {1.0f, 1.0f, 1.0f}; // ambient, specular, diffuse
    std::string m_sTexture;                    // empty: no texture chunk
    std::uint32_t m_uTextureWord = 0x11102;
    std::uint32_t m_uStructSize = 28; // bytes of the 28-byte record written (more: zero padding)
    std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> m_vExtensions;
};

// A material chunk (0x07).
void oGfxWriteMaterialChunk(oCGfxChunkBuilder& a_rOut, const oSGfxMaterialRecord& a_rMaterial);
// A material-list chunk (0x08): the indices as given, then one material chunk
// per record.
void oGfxWriteMaterialListChunk(oCGfxChunkBuilder& a_rOut, const std::vector<std::int32_t>& a_vIndices,
                                const std::vector<oSGfxMaterialRecord>& a_vMaterials);

// A count taken from the record's arrays.
inline constexpr std::int32_t oGfxDerivedCount = -0x7FFFFFFF - 1;

struct oSGfxMorphTargetRecord
{
    float m_afSphere[4] = {0, 0, 0, 0};
    std::vector<float> m_vVertices; // 3 per vertex; empty: has-vertices 0
    std::vector<float> m_vNormals;  // 3 per vertex; empty: has-normals 0
    std::int32_t m_iHasVertices = -1; // -1: from the array; else written as given
    std::int32_t m_iHasNormals = -1;
};

struct oSGfxTriangleRecord
{
    std::uint16_t m_au[3];
    std::uint16_t m_uMaterial;
};

struct oSGfxGeometryRecord
{
    std::uint32_t m_uFormat = 0x02; // as written: set count in bits 16-23
    std::int32_t m_iVertexCount = 0;
    std::int32_t m_iTriangleCount = oGfxDerivedCount;    // the triangles' count unless set
    std::int32_t m_iMorphTargetCount = oGfxDerivedCount; // the targets' count unless set
    std::vector<std::uint8_t> m_vPreLit;   // 4 per vertex, written when the format has 0x08
    std::vector<std::vector<float>> m_vTexCoords; // per set, u and v per vertex
    std::vector<oSGfxTriangleRecord> m_vTriangles;
    std::vector<oSGfxMorphTargetRecord> m_vTargets;
    std::uint32_t m_uExtraStructBytes = 0;
    std::vector<std::int32_t> m_vMaterialIndices;
    std::vector<oSGfxMaterialRecord> m_vMaterials;
    std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> m_vExtensions;
};

// A geometry chunk (0x0F): struct, material list, extension chunk.
void oGfxWriteGeometryChunk(oCGfxChunkBuilder& a_rOut, const oSGfxGeometryRecord& a_rGeometry);

struct oSGfxMeshRecord
{
    std::uint32_t m_uMaterial;
    std::vector<std::uint32_t> m_vIndices;
    std::uint32_t m_uIndexCount = ~0u; // ~0: the indices' count
};
// The bytes of a mesh extension entry (0x50E): flags, mesh count and total
// (~0: the sums), then each mesh's count, material and (unless native) indices.
std::vector<std::uint8_t> oGfxMeshExtension(std::uint32_t a_uFlags, const std::vector<oSGfxMeshRecord>& a_vMeshes,
                                            bool a_bNative = false, std::uint32_t a_uMeshCount = ~0u,
                                            std::uint32_t a_uTotal = ~0u);

// The sample geometry: a strip of two quads side by side (six vertices on
// two rows, four triangles), white pre-lit colours, one texture-coordinate
// set and one material naming the texture "Checker".
oSGfxGeometryRecord oGfxSampleTwoQuads();

// A camera chunk (0x05): view window, view offset, near, far, fog, then the
// projection, in a struct of a_uStructSize bytes (cut or zero-padded).
void oGfxWriteCameraChunk(oCGfxChunkBuilder& a_rOut, const std::vector<float>& a_vSeven, std::int32_t a_iProjection,
                          std::uint32_t a_uStructSize = 32);

struct oSGfxLightRecord
{
    float m_fRadius = 0.0f;
    float m_afColour[3] = {1.0f, 1.0f, 1.0f};
    float m_fMinusCosCone = 0.0f;
    std::uint32_t m_uWord = 0x00010003; // bits 0-7 flags, 16-23 type
    std::uint32_t m_uStructSize = 24;
    std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> m_vExtensions;
};
// A light chunk (0x12).
void oGfxWriteLightChunk(oCGfxChunkBuilder& a_rOut, const oSGfxLightRecord& a_rLight);

struct oSGfxAtomicRecord
{
    std::int32_t m_iFrame = 0;
    std::int32_t m_iGeometry = 0;
    std::int32_t m_iFlags = 5;
    std::uint32_t m_uStructSize = 16;
    bool m_bEmbedGeometry = false; // the geometry chunk follows the struct
    oSGfxGeometryRecord m_oGeometry;
    std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> m_vExtensions;
};
// An atomic chunk (0x14).
void oGfxWriteAtomicChunk(oCGfxChunkBuilder& a_rOut, const oSGfxAtomicRecord& a_rAtomic);

struct oSGfxModelRecord
{
    std::vector<oCGfxChunkBuilder::SFrame> m_vFrames;
    std::vector<std::uint8_t> m_vFrameListChunk; // when given, written instead of the frames (frame data included)
    std::vector<oSGfxGeometryRecord> m_vGeometries;
    std::vector<oSGfxAtomicRecord> m_vAtomics;
    std::vector<std::pair<std::int32_t, oSGfxLightRecord>> m_vLights; // frame index, light
    std::vector<std::pair<std::int32_t, std::vector<float>>> m_vCameras; // frame index, seven camera values
    std::int32_t m_iAtomicCount = oGfxDerivedCount;
    std::int32_t m_iLightCount = oGfxDerivedCount;
    std::int32_t m_iCameraCount = oGfxDerivedCount;
};
// A model chunk (0x10): counts, frame list, geometry list, atomics, lights
// and cameras with their frame indices, extension chunk.
void oGfxWriteModelChunk(oCGfxChunkBuilder& a_rOut, const oSGfxModelRecord& a_rModel);

// The sample model "LegacyGfx\Sample.model": the two-frame skeleton with its
// hierarchy data (oGfxSampleSkeleton) and one atomic on the child frame
// holding the two-quad geometry with the sample skin; and the sample
// atomic "LegacyGfx\Sample.atomic", that atomic alone with its geometry
// embedded.
inline constexpr char oGfxSampleModelPath[] = "LegacyGfx\\Sample.model";
inline constexpr char oGfxSampleAtomicPath[] = "LegacyGfx\\Sample.atomic";
std::vector<std::uint8_t> oGfxSampleModel();
std::vector<std::uint8_t> oGfxSampleAtomic();
