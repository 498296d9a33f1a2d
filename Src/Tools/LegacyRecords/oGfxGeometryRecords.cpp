/*
 * Turns plain records of materials, geometry, lights, cameras, atomics and whole models into
 * nested chunks, and builds a small two-quad sample from them. The writers append to the caller's
 * builder and call each other from the outside in: a model writes its geometries and atomics, a
 * geometry its material list, and a material its texture. Each Begin must be matched by an End,
 * since the nesting depends on it. Counts can be derived from the lists or given outright, and a
 * given count is written even when it disagrees with the data.
 */
#include "Tools/LegacyRecords/oGfxGeometryRecords.h"

#include "Tools/LegacyRecords/oGfxAnimRecords.h"
#include "Tools/LegacyRecords/oGfxSkinRecords.h"
#include "Tools/LegacyRecords/oGfxTextureRecords.h"

#include <algorithm>
#include <cstring>

void oGfxWriteMaterialChunk(oCGfxChunkBuilder& a_rOut, const oSGfxMaterialRecord& a_rMaterial)
{
    // Bytes 0 to 3 and 8 to 11 stay zero; the colour is at 4, the texture flag at 12 and three
    // surface floats at 16.
    std::uint8_t auStruct[28] = {};
    std::memcpy(auStruct + 4, a_rMaterial.m_auColour, 4);
    const std::uint32_t uTextured = a_rMaterial.m_sTexture.empty() ? 0 : 1;
    std::memcpy(auStruct + 12, &uTextured, 4);
    std::memcpy(auStruct + 16, a_rMaterial.m_afSurface, 12);
    a_rOut.Begin(0x07);
    // A struct size below 28 cuts the fields from the end, and a larger one asks for the
    // difference as extra bytes: 32 gives 28 and 4. The minimum also keeps the unsigned
    // subtraction from wrapping.
    const std::size_t uSize = std::min<std::size_t>(a_rMaterial.m_uStructSize, sizeof(auStruct));
    a_rOut.Struct(auStruct, uSize, a_rMaterial.m_uStructSize - uSize);
    // Follows the same test as the flag, so flag and texture chunk agree as long as the struct is
    // long enough to hold the flag.
    if (uTextured)
        oGfxWriteTextureChunk(a_rOut, a_rMaterial.m_uTextureWord, a_rMaterial.m_sTexture, "");
    a_rOut.Extension(a_rMaterial.m_vExtensions).End();
}

void oGfxWriteMaterialListChunk(oCGfxChunkBuilder& a_rOut, const std::vector<std::int32_t>& a_vIndices,
                                const std::vector<oSGfxMaterialRecord>& a_vMaterials)
{
    // The count is that of the indices, not of the materials that follow, so the two lists may
    // differ in length.
    a_rOut.Begin(0x08).Begin(0x01).I32(std::int32_t(a_vIndices.size()));
    for (std::int32_t iIndex : a_vIndices)
        a_rOut.I32(iIndex);
    a_rOut.End();
    for (const oSGfxMaterialRecord& rMaterial : a_vMaterials)
        oGfxWriteMaterialChunk(a_rOut, rMaterial);
    a_rOut.End();
}

void oGfxWriteGeometryChunk(oCGfxChunkBuilder& a_rOut, const oSGfxGeometryRecord& a_rGeometry)
{
    const auto& g = a_rGeometry;
    a_rOut.Begin(0x0F).Begin(0x01);
    // The vertex count has no derived form and is written as given, so it must be kept in step
    // with the colour, coordinate and position lists by hand.
    a_rOut.U32(g.m_uFormat)
        .I32(g.m_iTriangleCount != oGfxDerivedCount ? g.m_iTriangleCount : std::int32_t(g.m_vTriangles.size()))
        .I32(g.m_iVertexCount)
        .I32(g.m_iMorphTargetCount != oGfxDerivedCount ? g.m_iMorphTargetCount : std::int32_t(g.m_vTargets.size()));
    // Only the colours depend on the format word. Texture coordinates are written whenever there
    // are sets, so a sound record needs a format that declares them.
    if (g.m_uFormat & 0x08)
        a_rOut.Raw(g.m_vPreLit.data(), g.m_vPreLit.size());
    for (const std::vector<float>& vSet : g.m_vTexCoords)
        for (float f : vSet)
            a_rOut.F32(f);
    // Two vertex indices share the first word, and the third shares the second word with the
    // material: {1, 2, 5} with material 0 becomes 0x00010002, 0x00050000.
    for (const oSGfxTriangleRecord& t : g.m_vTriangles)
        a_rOut.U32((std::uint32_t(t.m_au[0]) << 16) | t.m_au[1]).U32((std::uint32_t(t.m_au[2]) << 16) | t.m_uMaterial);
    for (const oSGfxMorphTargetRecord& m : g.m_vTargets)
    {
        for (float f : m.m_afSphere)
            a_rOut.F32(f);
        // A negative flag is derived from the list; 0 or more is written as given. The lists are
        // written either way, so a flag of 0 can stand before real vertices.
        a_rOut.I32(m.m_iHasVertices >= 0 ? m.m_iHasVertices : (m.m_vVertices.empty() ? 0 : 1));
        a_rOut.I32(m.m_iHasNormals >= 0 ? m.m_iHasNormals : (m.m_vNormals.empty() ? 0 : 1));
        for (float f : m.m_vVertices)
            a_rOut.F32(f);
        for (float f : m.m_vNormals)
            a_rOut.F32(f);
    }
    // The extra zeros lie inside the struct, so they lengthen it without touching the material
    // list behind it.
    a_rOut.Zeros(g.m_uExtraStructBytes).End();
    oGfxWriteMaterialListChunk(a_rOut, g.m_vMaterialIndices, g.m_vMaterials);
    a_rOut.Extension(g.m_vExtensions).End();
}

std::vector<std::uint8_t> oGfxMeshExtension(std::uint32_t a_uFlags, const std::vector<oSGfxMeshRecord>& a_vMeshes, bool a_bNative,
                                            std::uint32_t a_uMeshCount, std::uint32_t a_uTotal)
{
    std::uint32_t uTotal = 0;
    // Sums the declared counts, not the list lengths: lists of 3 and 6 indices give 9, but 11 if
    // the first declares 5.
    for (const oSGfxMeshRecord& m : a_vMeshes)
        uTotal += m.m_uIndexCount != ~0u ? m.m_uIndexCount : std::uint32_t(m.m_vIndices.size());
    oCGfxChunkBuilder oOut;
    oOut.U32(a_uFlags).U32(a_uMeshCount != ~0u ? a_uMeshCount : std::uint32_t(a_vMeshes.size())).U32(a_uTotal != ~0u ? a_uTotal : uTotal);
    for (const oSGfxMeshRecord& m : a_vMeshes)
    {
        oOut.U32(m.m_uIndexCount != ~0u ? m.m_uIndexCount : std::uint32_t(m.m_vIndices.size())).U32(m.m_uMaterial);
        // Native data keeps each mesh's count and material but leaves out the indices, so those
        // two lists take 28 bytes instead of 64.
        if (!a_bNative)
            for (std::uint32_t u : m.m_vIndices)
                oOut.U32(u);
    }
    return oOut.Bytes();
}

oSGfxGeometryRecord oGfxSampleTwoQuads()
{
    oSGfxGeometryRecord g;
    g.m_uFormat = 0x0E | (1u << 16); // positions, one texture-coordinate set, pre-lit colours
    g.m_iVertexCount = 6;
    // Four bytes a vertex for six vertices.
    g.m_vPreLit.assign(24, 255);
    // Bottom row 0, 1, 2 and top row 3, 4, 5, one unit apart.
    g.m_vTexCoords = {{0.0f, 1.0f, 0.5f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.5f, 0.0f, 1.0f, 0.0f}};
    // Each quad is split along its diagonal from lower left to upper right, and the triangles run
    // counterclockwise seen from +Z. Vertices 1 and 4 are shared by both quads.
    g.m_vTriangles = {{{0, 1, 4}, 0}, {{0, 4, 3}, 0}, {{1, 2, 5}, 0}, {{1, 5, 4}, 0}};
    oSGfxMorphTargetRecord oTarget;
    oTarget.m_vVertices = {0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 1, 0, 1, 1, 0, 2, 1, 0};
    // Box midpoint (1, 0.5, 0); the corners lie sqrt(1.25) away.
    oTarget.m_afSphere[0] = 1.0f;
    oTarget.m_afSphere[1] = 0.5f;
    // Slightly above sqrt(1.25), about 1.1180, so that the corners lie inside the sphere.
    oTarget.m_afSphere[3] = 1.1191f;
    g.m_vTargets = {oTarget};
    // One index for the one material below; the triangles name it as material 0.
    g.m_vMaterialIndices = {-1};
    oSGfxMaterialRecord oMaterial;
    oMaterial.m_sTexture = "Checker";
    g.m_vMaterials = {oMaterial};
    return g;
}

void oGfxWriteCameraChunk(oCGfxChunkBuilder& a_rOut, const std::vector<float>& a_vSeven, std::int32_t a_iProjection,
                          std::uint32_t a_uStructSize)
{
    std::uint8_t auStruct[32] = {};
    // Missing values stay zero and values past the seventh are ignored. The projection has the
    // last four bytes, so a struct size below 32 cuts it first.
    for (std::size_t i = 0; i < 7 && i < a_vSeven.size(); ++i)
        std::memcpy(auStruct + 4 * i, &a_vSeven[i], 4);
    std::memcpy(auStruct + 28, &a_iProjection, 4);
    const std::size_t uSize = std::min<std::size_t>(a_uStructSize, sizeof(auStruct));
    a_rOut.Begin(0x05).Struct(auStruct, uSize, a_uStructSize - uSize).Extension().End();
}

void oGfxWriteLightChunk(oCGfxChunkBuilder& a_rOut, const oSGfxLightRecord& a_rLight)
{
    std::uint8_t auStruct[24] = {};
    std::memcpy(auStruct, &a_rLight.m_fRadius, 4);
    std::memcpy(auStruct + 4, a_rLight.m_afColour, 12);
    std::memcpy(auStruct + 16, &a_rLight.m_fMinusCosCone, 4);
    std::memcpy(auStruct + 20, &a_rLight.m_uWord, 4);
    // Cuts or extends as for materials; the fields end at byte 24, with the word at 20 the first
    // to go.
    const std::size_t uSize = std::min<std::size_t>(a_rLight.m_uStructSize, sizeof(auStruct));
    a_rOut.Begin(0x12).Struct(auStruct, uSize, a_rLight.m_uStructSize - uSize).Extension(a_rLight.m_vExtensions).End();
}

void oGfxWriteAtomicChunk(oCGfxChunkBuilder& a_rOut, const oSGfxAtomicRecord& a_rAtomic)
{
    const std::int32_t aiStruct[4] = {a_rAtomic.m_iFrame, a_rAtomic.m_iGeometry, a_rAtomic.m_iFlags, 0};
    const std::size_t uSize = std::min<std::size_t>(a_rAtomic.m_uStructSize, sizeof(aiStruct));
    a_rOut.Begin(0x14).Struct(aiStruct, uSize, a_rAtomic.m_uStructSize - uSize);
    // The geometry index in the struct is written even when the geometry is embedded. Inside a
    // model the flag stays off, as the geometries have a list of their own.
    if (a_rAtomic.m_bEmbedGeometry)
        oGfxWriteGeometryChunk(a_rOut, a_rAtomic.m_oGeometry);
    a_rOut.Extension(a_rAtomic.m_vExtensions).End();
}

void oGfxWriteModelChunk(oCGfxChunkBuilder& a_rOut, const oSGfxModelRecord& a_rModel)
{
    // Lets a caller give a count that differs from the list, while oGfxDerivedCount selects the
    // list's size.
    const auto Count = [](std::int32_t a_iGiven, std::size_t a_uSize) {
        return a_iGiven != oGfxDerivedCount ? a_iGiven : std::int32_t(a_uSize);
    };
    a_rOut.Begin(0x10).Begin(0x01);
    a_rOut.I32(Count(a_rModel.m_iAtomicCount, a_rModel.m_vAtomics.size()))
        .I32(Count(a_rModel.m_iLightCount, a_rModel.m_vLights.size()))
        .I32(Count(a_rModel.m_iCameraCount, a_rModel.m_vCameras.size()))
        .End();
    // A ready frame list chunk takes precedence over m_vFrames and is copied byte for byte, which
    // is how a skeleton with hierarchy data gets in.
    if (a_rModel.m_vFrameListChunk.empty())
        a_rOut.FrameList(a_rModel.m_vFrames);
    else
        a_rOut.Raw(a_rModel.m_vFrameListChunk.data(), a_rModel.m_vFrameListChunk.size());
    // This count cannot be overridden. The geometries come before the atomics, which refer to them
    // by index.
    a_rOut.Begin(0x1A).Begin(0x01).I32(std::int32_t(a_rModel.m_vGeometries.size())).End();
    for (const oSGfxGeometryRecord& rGeometry : a_rModel.m_vGeometries)
        oGfxWriteGeometryChunk(a_rOut, rGeometry);
    a_rOut.End();
    for (const oSGfxAtomicRecord& rAtomic : a_rModel.m_vAtomics)
        oGfxWriteAtomicChunk(a_rOut, rAtomic);
    for (const auto& [iFrame, rLight] : a_rModel.m_vLights)
    {
        // Lights and cameras do not hold their frame themselves, so a small struct with the frame
        // index goes directly before each one.
        a_rOut.Begin(0x01).I32(iFrame).End();
        oGfxWriteLightChunk(a_rOut, rLight);
    }
    for (const auto& [iFrame, vCamera] : a_rModel.m_vCameras)
    {
        a_rOut.Begin(0x01).I32(iFrame).End();
        oGfxWriteCameraChunk(a_rOut, vCamera, 1);
    }
    a_rOut.Extension().End();
}

std::vector<std::uint8_t> oGfxSampleModel()
{
    oSGfxModelRecord oModel;
    oModel.m_vFrames = oGfxTwoFrameSkeleton();
    oModel.m_vFrameListChunk = oGfxSampleSkeleton();
    oModel.m_vGeometries = {oGfxSampleTwoQuads()};
    // Set after the geometry is in the list, because the list holds its own copy.
    oModel.m_vGeometries[0].m_vExtensions = {{0x116, oGfxSkinEntry(oGfxSampleSkin())}};
    oSGfxAtomicRecord oAtomic;
    // The second of the skeleton's two frames, counted from 0.
    oAtomic.m_iFrame = 1;
    oModel.m_vAtomics = {oAtomic};
    oCGfxChunkBuilder oOut;
    oGfxWriteModelChunk(oOut, oModel);
    return oOut.Bytes();
}

std::vector<std::uint8_t> oGfxSampleAtomic()
{
    oSGfxAtomicRecord oAtomic;
    // There is no geometry list around a lone atomic, so it has to bring its geometry along.
    oAtomic.m_bEmbedGeometry = true;
    oAtomic.m_oGeometry = oGfxSampleTwoQuads();
    oCGfxChunkBuilder oOut;
    oGfxWriteAtomicChunk(oOut, oAtomic);
    return oOut.Bytes();
}
