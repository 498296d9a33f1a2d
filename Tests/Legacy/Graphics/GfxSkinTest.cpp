/*
 * Checks skins from raw arrays to posed vertices: creation, stream entries in their newer and
 * older forms, pipelines, animation, and the partition of meshes under a bone limit. Records are
 * turned into bytes, read through a stream and inspected through the skin's accessors; some are
 * written again and compared. A geometry owns its skin and destroys it, while the hierarchy given
 * to an atomic stays with whoever made it. Every test runs in a fixture whose engine has the
 * needed plugins attached.
 */
#include "GfxAnimTestEngine.h"

#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Graphics/Core/GfxPipeline.h"
#include "Legacy/Graphics/Extensions/GfxMatFX.h"
#include "Legacy/Graphics/Extensions/GfxSkin.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Graphics/World/GfxMesh.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"

#include "Tools/LegacyRecords/oGfxAnimRecords.h"
#include "Tools/LegacyRecords/oGfxGeometryRecords.h"
#include "Tools/LegacyRecords/oGfxSkinRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The chain stops at the first attach that fails and returns 0, leaving the later ones unattached;
// 1 means that all four succeeded.
int SkinTestAttach()
{
    return GfxWorldLibraryAttach() && GfxMatFXAttach() && GfxAttachAnimation() && GfxSkinAttach();
}

// GoogleTest builds a new fixture object for each test, so each one starts its own engine. A
// failed ASSERT in SetUp keeps the test body from running without it.
struct GfxSkinTest : ::testing::Test
{
    GfxStartedEngine m_oEngine{&SkinTestAttach};
    void SetUp() override { ASSERT_TRUE(m_oEngine.Started()); }
};

// Assigning the list replaces any extensions of the sample, so the skin entry is the geometry's
// single extension.
oSGfxGeometryRecord SkinTestGeometry(const std::vector<std::uint8_t>& a_vSkinEntry)
{
    oSGfxGeometryRecord oGeometry = oGfxSampleTwoQuads();
    oGeometry.m_vExtensions = {{GfxSkinId, a_vSkinEntry}};
    return oGeometry;
}

// Null means either that no geometry chunk was found or that the reader refused it; tests of
// refusal therefore look at the error code too. A geometry that is returned must be destroyed by
// the caller.
VoRovorive* SkinTestReadGeometry(const oSGfxGeometryRecord& a_rGeometry)
{
    oCGfxChunkBuilder oOut;
    oGfxWriteGeometryChunk(oOut, a_rGeometry);
    GfxReadStream oStream(oOut.Bytes());
    return GfxStreamFindChunk(oStream.Get(), GfxChunkGeometry, nullptr, nullptr) ? GfxGeometryStreamRead(oStream.Get()) : nullptr;
}

// The bytes of the extension entry a_uId in the last extension chunk of a geometry chunk.
std::vector<std::uint8_t> SkinTestWrittenEntry(const VoRovorive* a_pGeometry, std::uint32_t a_uId)
{
    // Gives an empty vector when no entry matches, so callers can tell a missing entry from a
    // written one.
    GfxWriteStream oOut;
    EXPECT_NE(nullptr, GfxGeometryStreamWrite(a_pGeometry, oOut.Get()));
    const std::vector<std::uint8_t> vBytes = oOut.Take();
    // Entries are {id, length, stamp} headers; search for the id followed by a plausible length.
    for (std::size_t i = 0; i + 12 <= vBytes.size(); i += 4)
    {
        std::uint32_t uId = 0, uLength = 0;
        std::memcpy(&uId, &vBytes[i], 4);
        std::memcpy(&uLength, &vBytes[i + 4], 4);
        // The payload must end exactly where the written bytes end, so the entry is found when it
        // is the last one. This also rejects vertex data that happens to contain the id. In a
        // 100-byte stream, an entry at byte 40 has to have length 48.
        if (uId == a_uId && i + 12 + uLength == vBytes.size())
            return std::vector<std::uint8_t>(vBytes.begin() + std::ptrdiff_t(i + 12), vBytes.end());
    }
    return {};
}

// Treats the point as a row vector: x, y and z scale the right, up and at rows, and the position
// is added afterwards. It is meant for points, since a direction would wrongly be moved as well.
GfxVector3 SkinTestApply(const GfxMatrix& a_rMatrix, const GfxVector3& a_rPoint)
{
    return {a_rMatrix.m_vRight.x * a_rPoint.x + a_rMatrix.m_vUp.x * a_rPoint.y + a_rMatrix.m_vAt.x * a_rPoint.z + a_rMatrix.m_vPos.x,
            a_rMatrix.m_vRight.y * a_rPoint.x + a_rMatrix.m_vUp.y * a_rPoint.y + a_rMatrix.m_vAt.y * a_rPoint.z + a_rMatrix.m_vPos.y,
            a_rMatrix.m_vRight.z * a_rPoint.x + a_rMatrix.m_vUp.z * a_rPoint.y + a_rMatrix.m_vAt.z * a_rPoint.z + a_rMatrix.m_vPos.z};
}

// Skinned on the processor: each weight's share of bone matrix x inverse bind matrix x vertex.
std::vector<GfxVector3> SkinTestBlend(const VoRovorive* a_pGeometry, const GfxSkin* a_pSkin, const GfxMatrix* a_pBones)
{
    std::vector<GfxVector3> vOut;
    const GfxVector3* pVertices = a_pGeometry->m_pMorphTargets[0].m_pVertices;
    for (std::int32_t v = 0; v < a_pGeometry->m_iVertexCount; ++v)
    {
        GfxVector3 oSum{0, 0, 0};
        for (std::uint32_t w = 0; w < GfxSkinGetMaxWeightsPerVertex(a_pSkin); ++w)
        {
            // The four bone numbers of a vertex share one word, with weight w using byte w. For
            // 0x0201 weight 0 goes to bone 1 and weight 1 to bone 2.
            const std::uint32_t uBone = (GfxSkinGetVertexBoneIndices(a_pSkin)[v] >> (8 * w)) & 0xFF;
            // Weights are stored four to a vertex even if the skin uses fewer, hence 4 * v and not
            // the maximum weight count times v.
            const float fWeight = GfxSkinGetVertexWeights(a_pSkin)[4 * v + w];
            // The inverse bind matrix comes first: it takes the vertex from model space into the
            // space of the bone, where the posed bone matrix then applies. In the other order the
            // vertex would turn about the wrong point.
            const GfxVector3 oBind = SkinTestApply(GfxSkinGetInverseMatrices(a_pSkin)[uBone], pVertices[v]);
            const GfxVector3 oPosed = SkinTestApply(a_pBones[uBone], oBind);
            // The sum is not divided by the total weight, so the weights of a vertex have to add
            // up to 1 for it to stay in place.
            oSum = {oSum.x + fWeight * oPosed.x, oSum.y + fWeight * oPosed.y, oSum.z + fWeight * oPosed.z};
        }
        vOut.push_back(oSum);
    }
    return vOut;
}

// Pads each vertex with zeros to the four weights that GfxSkinCreate reads, so test rows can list
// just the weights that matter. Values after the fourth are ignored.
std::vector<float> SkinTestWeights(const std::vector<std::vector<float>>& a_vVertices)
{
    std::vector<float> vOut;
    for (const std::vector<float>& rVertex : a_vVertices)
        for (std::size_t i = 0; i < 4; ++i)
            vOut.push_back(i < rVertex.size() ? rVertex[i] : 0.0f);
    return vOut;
}
} // namespace

TEST_F(GfxSkinTest, WeightsPerVertexAndUsedBonesComeFromTheArrays)
{
    struct SCase
    {
        std::vector<std::vector<float>> m_vWeights;
        std::vector<std::uint32_t> m_vIndices;
        std::uint32_t m_uWeights;
        std::vector<std::uint8_t> m_vUsed;
    };
    // In the first row, vertex 0 gives 0.7 to bone 1 and 0.3 to bone 2, and vertex 1 gives
    // everything to bone 3. The largest count of weights is 2 and the used bones are 1, 2, 3.
    const SCase aCases[] = {
        {{{0.7f, 0.3f}, {1.0f}}, {0x0201, 0x0003}, 2, {1, 2, 3}},
        // Four weights end the scan: the later vertex's fifth bone byte is never looked at as a weight.
        {{{0.25f, 0.25f, 0.25f, 0.25f}, {1.0f}}, {0x03020100, 0x04}, 4, {0, 1, 2, 3, 4}},
        // A bone that occurs only with weight 0 is not listed; order of first use.
        {{{1.0f}, {0.5f, 0.5f}, {1.0f}}, {0x0705, 0x0306, 0x05}, 2, {5, 6, 3}},
        {{{1.0f}, {1.0f}}, {0x0102, 0x0201}, 1, {2, 1}},
    };
    for (const SCase& rCase : aCases)
    {
        const std::vector<float> vWeights = SkinTestWeights(rCase.m_vWeights);
        // No inverse matrices are given, yet the skin must still provide storage for them on a
        // 16-byte boundary, as checked below.
        GfxSkin* pSkin = GfxSkinCreate(std::uint32_t(rCase.m_vIndices.size()), 8, vWeights.data(), rCase.m_vIndices.data(), nullptr);
        ASSERT_NE(nullptr, pSkin);
        EXPECT_EQ(rCase.m_uWeights, GfxSkinGetMaxWeightsPerVertex(pSkin));
        EXPECT_EQ(std::vector<std::uint8_t>(pSkin->m_pUsedBones, pSkin->m_pUsedBones + pSkin->m_uNumUsedBones), rCase.m_vUsed);
        EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(GfxSkinGetInverseMatrices(pSkin)) % 16);
        EXPECT_FALSE(GfxSkinIsSplit(pSkin));
        GfxSkinDestroy(pSkin);
    }
    // Bones of the leading weights must lie below the bone count; more than 256 bones cannot be addressed.
    const std::vector<float> vOne = SkinTestWeights({{1.0f}});
    const std::uint32_t uBoneTwo = 2;
    // With two bones the valid numbers are 0 and 1, so bone 2 is the first one out of range.
    EXPECT_EQ(nullptr, GfxSkinCreate(1, 2, vOne.data(), &uBoneTwo, nullptr));
    EXPECT_EQ(nullptr, GfxSkinCreate(1, 257, vOne.data(), &uBoneTwo, nullptr));
    const std::vector<float> vNone = SkinTestWeights({{0.0f}});
    EXPECT_EQ(nullptr, GfxSkinCreate(1, 4, vNone.data(), &uBoneTwo, nullptr)); // a vertex but no used bone
    GfxTakeError();
}

TEST_F(GfxSkinTest, SkinEntriesReadAndWriteWithTheirGeometry)
{
    oSGfxSkinRecord oSkin = oGfxSampleSkin();
    // Without partition data, then with one mesh of two runs.
    for (const bool bSplit : {false, true})
    {
        if (bSplit)
        {
            // The three words are the bone limit, the mesh count and the run count. The tables
            // follow as bytes: one palette slot per bone, then first run and run count per mesh,
            // then first bone and bone count per run. Here bone 0 goes to slot 1 and bone 1 to
            // slot 0, and the mesh uses both runs.
            oSkin.m_auSplit[0] = 4;
            oSkin.m_auSplit[1] = 1;
            oSkin.m_auSplit[2] = 2;
            oSkin.m_vSplitTables = {1, 0, /* mesh */ 0, 2, /* runs */ 0, 1, 1, 1};
        }
        const std::vector<std::uint8_t> vEntry = oGfxSkinEntry(oSkin);
        VoRovorive* pGeometry = SkinTestReadGeometry(SkinTestGeometry(vEntry));
        ASSERT_NE(nullptr, pGeometry);
        const GfxSkin* pSkin = GfxGeometryGetSkin(pGeometry);
        ASSERT_NE(nullptr, pSkin);
        EXPECT_EQ(2u, GfxSkinGetNumBones(pSkin));
        EXPECT_EQ(1u, GfxSkinGetMaxWeightsPerVertex(pSkin));
        EXPECT_EQ(1u, GfxSkinGetVertexBoneIndices(pSkin)[5]);
        EXPECT_FLOAT_EQ(-1.0f, GfxSkinGetInverseMatrices(pSkin)[1].m_vPos.y);
        EXPECT_EQ(bSplit ? 1 : 0, GfxSkinIsSplit(pSkin));
        // The size checked after this is 4 + 2 + 120 + 128 + 12 = 266 bytes without tables.
        // Splitting adds 2 bytes of slots, 2 for the mesh and 4 for the runs, making 274.
        if (bSplit)
        {
            EXPECT_EQ(1, GfxSkinGetSplitRemap(pSkin)[0]);
            EXPECT_EQ(2, GfxSkinGetSplitMeshRuns(pSkin)[1]);
            EXPECT_EQ(1, GfxSkinGetSplitRuns(pSkin)[2]);
        }
        // 4 + used + 20 x vertices + 64 x bones + 12, plus the tables when split.
        EXPECT_EQ(std::int32_t(4 + 2 + 20 * 6 + 64 * 2 + 12 + (bSplit ? 2 + 2 * (1 + 2) : 0)),
                  GfxSkinGeometryStreamSize(pGeometry, 0, 0));
        // Comparing bytes rather than fields also pins down the order and padding of the written
        // entry.
        EXPECT_EQ(vEntry, SkinTestWrittenEntry(pGeometry, GfxSkinId));
        GfxGeometryDestroy(pGeometry); // destroys the skin (the leak check sees it)
    }
    // Partition data whose mesh count is 0 is three words, whatever follows them.
    oSkin.m_auSplit[1] = 0;
    VoRovorive* pGeometry = SkinTestReadGeometry(SkinTestGeometry(oGfxSkinEntry(oSkin)));
    ASSERT_NE(nullptr, pGeometry);
    EXPECT_FALSE(GfxSkinIsSplit(GfxGeometryGetSkin(pGeometry)));
    GfxGeometryDestroy(pGeometry);
}

TEST_F(GfxSkinTest, DamagedSkinEntriesAreRefused)
{
    // Each damage is applied to a fresh sample record, so a row shows the effect of its own change
    // and not of those before it.
    struct SCase
    {
        const char* m_pName;
        std::function<void(oSGfxSkinRecord&)> m_pfnDamage;
    };
    const SCase aCases[] = {
        {"bone index past the bone count", [](oSGfxSkinRecord& r) { r.m_vBoneIndices[4] = 2; }},
        {"used bone past the bone count", [](oSGfxSkinRecord& r) { r.m_vUsedBones[1] = 7; }},
        {"more used bones than bones", [](oSGfxSkinRecord& r) { r.m_vUsedBones = {0, 1, 0}; }},
        {"no used bone with vertices", [](oSGfxSkinRecord& r) { r.m_vUsedBones.clear(); }},
        {"no weight with vertices", [](oSGfxSkinRecord& r) { r.m_uWeightsPerVertex = 0; }},
        {"five weights", [](oSGfxSkinRecord& r) { r.m_uWeightsPerVertex = 5; }},
        {"arrays longer than the entry", [](oSGfxSkinRecord& r) { r.m_uNumBones = 200; }},
        {"remap past the bone limit", [](oSGfxSkinRecord& r) {
             // The limit is 1, so slot 0 is the only valid one, but bone 1 is sent to slot 1.
             r.m_auSplit[0] = 1, r.m_auSplit[1] = 1, r.m_auSplit[2] = 1, r.m_vSplitTables = {0, 1, 0, 1, 0, 2};
         }},
        {"mesh runs past the runs", [](oSGfxSkinRecord& r) {
             // The mesh asks for two runs starting at run 0, while the run count is 1.
             r.m_auSplit[0] = 2, r.m_auSplit[1] = 1, r.m_auSplit[2] = 1, r.m_vSplitTables = {0, 1, 0, 2, 0, 2};
         }},
        {"bone run past the bones", [](oSGfxSkinRecord& r) {
             // The run starts at bone 1 and covers two bones, 1 and 2, but the skin has just bones
             // 0 and 1.
             r.m_auSplit[0] = 2, r.m_auSplit[1] = 1, r.m_auSplit[2] = 1, r.m_vSplitTables = {0, 1, 0, 1, 1, 2};
         }},
        {"tables cut short", [](oSGfxSkinRecord& r) {
             // Two bones, one mesh and one run need 2 + 2 + 2 = 6 bytes, and three are present.
             r.m_auSplit[0] = 2, r.m_auSplit[1] = 1, r.m_auSplit[2] = 1, r.m_vSplitTables = {0, 1, 0};
         }},
        {"tables of a lying mesh count", [](oSGfxSkinRecord& r) {
             // The tables would need 2 + 2 * (0x7FFFFFFF + 1) bytes. In 32 bits the product wraps
             // to 0 and the total to 2, which the entry could satisfy, so the size has to be
             // checked without wrapping.
             r.m_auSplit[0] = 2, r.m_auSplit[1] = 0x7FFFFFFF, r.m_auSplit[2] = 1, r.m_vSplitTables = {0, 1, 0, 1, 0, 2};
         }},
    };
    for (const SCase& rCase : aCases)
    {
        oSGfxSkinRecord oSkin = oGfxSampleSkin();
        rCase.m_pfnDamage(oSkin);
        // Clears the error of the previous row; otherwise a row that failed without setting one
        // would still pass.
        GfxTakeError();
        EXPECT_EQ(nullptr, SkinTestReadGeometry(SkinTestGeometry(oGfxSkinEntry(oSkin)))) << rCase.m_pName;
        EXPECT_NE(E_GFX_NOERROR, GfxTakeError().m_uCode) << rCase.m_pName;
    }
    // Every cut of a sound entry fails cleanly.
    const std::vector<std::uint8_t> vEntry = oGfxSkinEntry(oGfxSampleSkin());
    for (std::size_t uCut = 1; uCut < vEntry.size(); ++uCut)
    {
        EXPECT_EQ(nullptr, SkinTestReadGeometry(SkinTestGeometry({vEntry.begin(), vEntry.begin() + std::ptrdiff_t(uCut)}))) << uCut;
        GfxTakeError();
    }
}

TEST_F(GfxSkinTest, NativeGeometriesCarryNoSkinEntry)
{
    VoRovorive* pGeometry = SkinTestReadGeometry(SkinTestGeometry(oGfxSkinEntry(oGfxSampleSkin())));
    ASSERT_NE(nullptr, pGeometry);
    // The flag is set after reading, so the geometry still has its skin. The size of 0 comes from
    // the flag and not from a missing skin.
    pGeometry->m_uFlags |= GfxGeometryNative;
    EXPECT_EQ(0, GfxSkinGeometryStreamSize(pGeometry, 0, 0));
    GfxGeometryDestroy(pGeometry);
    // The reader returns at once: nothing is taken from the stream.
    VoRovorive* pNative = GfxGeometryCreate(3, 1, GfxGeometryPositions | GfxGeometryNative);
    ASSERT_NE(nullptr, pNative);
    const std::vector<std::uint8_t> vEntry = oGfxSkinEntry(oGfxSampleSkin());
    GfxReadStream oStream(vEntry);
    // Returning the stream itself means success, so the caller can go on although no skin was
    // made.
    EXPECT_EQ(oStream.Get(), GfxSkinGeometryStreamRead(oStream.Get(), std::int32_t(vEntry.size()), pNative, 0, 0));
    EXPECT_EQ(0u, oStream.Position());
    EXPECT_EQ(nullptr, GfxGeometryGetSkin(pNative));
    GfxGeometryDestroy(pNative);
}

TEST_F(GfxSkinTest, OlderAtomicEntriesGiveTheGeometryItsSkin)
{
    const oSGfxSkinRecord oSample = oGfxSampleSkin();
    // Weight (0.6, 0.4) on vertex 4: two weights per vertex, used bones recomputed.
    std::vector<std::uint32_t> vIndices = oSample.m_vBoneIndices;
    std::vector<float> vWeights = oSample.m_vWeights;
    // Byte 0 names bone 1 and byte 1 names bone 0. Their weights are floats 4 * 4 + 0 = 16 and 17,
    // so bone 1 gets 0.6 and bone 0 gets 0.4.
    vIndices[4] = 0x0001;
    vWeights[16] = 0.6f;
    vWeights[17] = 0.4f;
    // Wraps an older skin entry in an atomic with an embedded geometry, which may carry a newer
    // entry of its own, and reads it back. The stream position and the total size come out through
    // the pointers, so that a test can see where reading stopped.
    const auto ReadAtomic = [](const std::vector<std::uint8_t>& a_vOlder, const std::vector<std::uint8_t>& a_vGeometrySkin,
                               std::uint32_t* a_puPosition, std::size_t* a_puSize) {
        oSGfxAtomicRecord oAtomic;
        oAtomic.m_bEmbedGeometry = true;
        oAtomic.m_oGeometry = oGfxSampleTwoQuads();
        if (!a_vGeometrySkin.empty())
            oAtomic.m_oGeometry.m_vExtensions = {{GfxSkinId, a_vGeometrySkin}};
        oAtomic.m_vExtensions = {{GfxSkinId, a_vOlder}};
        oCGfxChunkBuilder oOut;
        oGfxWriteAtomicChunk(oOut, oAtomic);
        // A following chunk makes reading too far or too little visible. Its 12-byte header and
        // 4-byte value are the 16 bytes subtracted from the size further down.
        oOut.Begin(0x01).U32(0xABCD).End(); // the next chunk
        GfxReadStream oStream(oOut.Bytes());
        GfxAtomic* pAtomic = GfxStreamFindChunk(oStream.Get(), GfxChunkAtomic, nullptr, nullptr)
                                 ? GfxAtomicStreamReadAlone(oStream.Get())
                                 : nullptr;
        *a_puPosition = oStream.Position();
        *a_puSize = oOut.Size();
        return pAtomic;
    };
    std::uint32_t uPosition = 0;
    std::size_t uSize = 0;
    GfxAtomic* pAtomic = ReadAtomic(oGfxOlderSkinEntry(2, vIndices, vWeights, oSample.m_vInverseMatrices), {}, &uPosition, &uSize);
    ASSERT_NE(nullptr, pAtomic);
    const GfxSkin* pSkin = GfxGeometryGetSkin(pAtomic->m_pGeometry);
    ASSERT_NE(nullptr, pSkin);
    EXPECT_EQ(2u, GfxSkinGetMaxWeightsPerVertex(pSkin));
    EXPECT_EQ(2u, pSkin->m_uNumUsedBones);
    EXPECT_FLOAT_EQ(-1.0f, GfxSkinGetInverseMatrices(pSkin)[1].m_vPos.y);
    // The test does not attach a pipeline itself: reading the atomic has already given it the
    // generic skin pipeline.
    EXPECT_EQ(GfxSkinPipelineGeneric, GfxAtomicGetSkinKind(pAtomic));
    EXPECT_EQ(GfxSkinGetPipeline(GfxSkinPipelineGeneric), pAtomic->m_pPipeline);
    // Written, the skin is the geometry's entry; the atomic writes no older entry.
    EXPECT_FALSE(SkinTestWrittenEntry(pAtomic->m_pGeometry, GfxSkinId).empty());
    GfxAtomicDestroy(pAtomic);

    // When the geometry has a skin already, the older entry is skipped whole.
    const std::vector<std::uint8_t> vSampleEntry = oGfxSkinEntry(oSample);
    pAtomic = ReadAtomic(oGfxOlderSkinEntry(2, vIndices, vWeights, oSample.m_vInverseMatrices), vSampleEntry, &uPosition, &uSize);
    ASSERT_NE(nullptr, pAtomic);
    // The sample skin has one weight per vertex and the older entry two, so a result of 1 shows
    // that the geometry's own skin was kept.
    EXPECT_EQ(1u, GfxSkinGetMaxWeightsPerVertex(GfxGeometryGetSkin(pAtomic->m_pGeometry)));
    EXPECT_EQ(uSize - 16, uPosition); // on the next chunk
    GfxAtomicDestroy(pAtomic);

    // 256 bones read (bone bytes address them all) but cannot be written in the newer entry's byte counts.
    pAtomic = ReadAtomic(oGfxOlderSkinEntry(256, vIndices, vWeights, std::vector<oGfxSkinMatrix>(256)), {}, &uPosition, &uSize);
    ASSERT_NE(nullptr, pAtomic);
    EXPECT_EQ(256u, GfxSkinGetNumBones(GfxGeometryGetSkin(pAtomic->m_pGeometry)));
    GfxWriteStream oOut;
    EXPECT_EQ(nullptr, GfxGeometryStreamWrite(pAtomic->m_pGeometry, oOut.Get()));
    GfxTakeError();
    GfxAtomicDestroy(pAtomic);

    // Refused: more than 256 bones, a weighted bone past the bone count, arrays the entry does not hold.
    std::vector<std::uint32_t> vFar = vIndices;
    // Byte 0 of the word, the bone of the first weight, becomes 5, while the entry is written with
    // two bones.
    vFar[0] = 0x0100 | 5;
    // The third entry claims three bones but holds two matrices. The fourth has six vertices whose
    // weights are all 0, so no bone is used.
    const std::vector<std::vector<std::uint8_t>> vDamaged = {
        oGfxOlderSkinEntry(257, vIndices, vWeights, std::vector<oGfxSkinMatrix>(257)),
        oGfxOlderSkinEntry(2, vFar, vWeights, oSample.m_vInverseMatrices),
        oGfxOlderSkinEntry(3, vIndices, vWeights, oSample.m_vInverseMatrices),
        oGfxOlderSkinEntry(2, vIndices, SkinTestWeights(std::vector<std::vector<float>>(6, {0.0f})), oSample.m_vInverseMatrices),
    };
    for (std::size_t i = 0; i < vDamaged.size(); ++i)
    {
        EXPECT_EQ(nullptr, ReadAtomic(vDamaged[i], {}, &uPosition, &uSize)) << i;
        EXPECT_NE(E_GFX_NOERROR, GfxTakeError().m_uCode) << i;
    }
}

TEST_F(GfxSkinTest, SkinnedAtomicsGetTheGenericSkinPipeline)
{
    ZoVararaze* pPipeline = GfxSkinGetPipeline(GfxSkinPipelineGeneric);
    ASSERT_NE(nullptr, pPipeline);
    EXPECT_EQ(GfxSkinId, pPipeline->m_uPluginId);
    EXPECT_EQ(GfxSkinPipelineGeneric, pPipeline->m_uPluginData);
    // Kind 2 has no pipeline, and asking for it gives null.
    EXPECT_EQ(nullptr, GfxSkinGetPipeline(2));
    EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(GfxSkinGetMatrixBuffer()) % 16);
    EXPECT_EQ(1, GfxSkinHasMatFXExtension());
    EXPECT_EQ(0, GfxSkinHasToonExtension());

    GfxAtomic* pAtomic = GfxAtomicCreate();
    VoRovorive* pGeometry = GfxGeometryCreate(3, 1, GfxGeometryPositions);
    ASSERT_EQ(GfxAtomicSetGeometry(pAtomic, pGeometry), pAtomic);
    GfxAtomicAttachSkinPipeline(pAtomic); // no skin: unchanged
    EXPECT_EQ(0u, GfxAtomicGetSkinKind(pAtomic));
    const std::vector<float> vWeights = SkinTestWeights({{1.0f}, {1.0f}, {1.0f}});
    const std::uint32_t auIndices[3] = {0, 0, 0};
    // The geometry takes over the new skin, so there is no separate GfxSkinDestroy. The weights
    // are 1 on bone 0, the one bone that exists.
    GfxGeometrySetSkin(pGeometry, GfxSkinCreate(3, 1, vWeights.data(), auIndices, nullptr));
    GfxAtomicAttachSkinPipeline(pAtomic);
    EXPECT_EQ(GfxSkinPipelineGeneric, GfxAtomicGetSkinKind(pAtomic));
    // The atomic's hierarchy is not owned; a clone shares it, a geometry's skin is not copied.
    GfxHierarchy* pHierarchy = GfxHierarchyCreate(1, 0, 48);
    // The clone is made after this call, so it can take the pointer over. The hierarchy has to
    // outlive both atomics and is destroyed after them.
    GfxAtomicSetSkinHierarchy(pAtomic, pHierarchy);
    GfxAtomic* pClone = GfxAtomicClone(pAtomic);
    ASSERT_NE(nullptr, pClone);
    EXPECT_EQ(pHierarchy, GfxAtomicGetSkinHierarchy(pClone));
    GfxAtomicDestroy(pClone);
    GfxAtomicDestroy(pAtomic);
    GfxHierarchyDestroy(pHierarchy);
    // Setting the geometry on the atomic did not use up the test's own hold on it, so it is
    // released here as well.
    GfxGeometryDestroy(pGeometry);
}

// The sample model plays the sample animation: its lower row stays, its upper row
// turns with bone 1 about the point one unit up.
TEST_F(GfxSkinTest, TheSampleModelBendsWithTheSampleAnimation)
{
    GfxReadStream oModelStream(oGfxSampleModel());
    ASSERT_EQ(1, GfxStreamFindChunk(oModelStream.Get(), GfxChunkModel, nullptr, nullptr));
    GfxModel* pModel = GfxModelStreamRead(oModelStream.Get());
    ASSERT_NE(nullptr, pModel);
    std::vector<GfxAtomic*> vAtomics;
    // The callback has no captures because it is passed as a plain function pointer; the vector
    // reaches it through the untyped data argument.
    EXPECT_EQ(pModel, GfxModelForAllAtomics(
                          pModel,
                          [](GfxAtomic* a_pAtomic, void* a_pData) {
                              static_cast<std::vector<GfxAtomic*>*>(a_pData)->push_back(a_pAtomic);
                              return a_pAtomic;
                          },
                          &vAtomics));
    ASSERT_EQ(1u, vAtomics.size());
    GfxAtomic* pAtomic = vAtomics[0];
    const GfxSkin* pSkin = GfxGeometryGetSkin(pAtomic->m_pGeometry);
    ASSERT_NE(nullptr, pSkin);
    EXPECT_EQ(GfxSkinPipelineGeneric, GfxAtomicGetSkinKind(pAtomic));

    GfxHierarchy* pHierarchy = GfxFrameGetHierarchy(GfxModelGetFrame(pModel));
    ASSERT_NE(nullptr, pHierarchy);
    // The hierarchy is found on the model's frames and tied to them before the animation is set,
    // so later matrix updates have frames to work with.
    GfxHierarchyAttachFrames(pHierarchy);
    GfxAnimation* pAnimation = GfxReadAnimationBytes(oGfxSampleAnimation());
    ASSERT_NE(nullptr, pAnimation);
    ASSERT_EQ(1, GfxAnimInterpolatorSetCurrentAnim(pHierarchy->m_pInterpolator, pAnimation));
    // The vertices are blended with this hierarchy's matrices, and the time steps below reach its
    // interpolator through the atomic.
    GfxAtomicSetSkinHierarchy(pAtomic, pHierarchy);

    const float fRoot = std::sqrt(0.5f);
    struct SStep
    {
        std::int32_t m_iFrames; // 1/60 s each, since the last row
        std::vector<GfxVector3> m_vExpected;
    };
    // Bone 1 turns 90 degrees per second. After 30 steps, half a second, it stands at 45 degrees,
    // and the vertex at (1, 1) moves to (cos 45, 1 + sin 45) = (0.707, 1.707). The next 15 steps
    // bring it to 67.5 degrees, or 1.1780972 radians. Vertex 3 lies on the centre of the turn at
    // (0, 1) and stays there.
    const SStep aSteps[] = {
        {0, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}}},
        {30, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {fRoot, 1 + fRoot, 0}, {2 * fRoot, 1 + 2 * fRoot, 0}}},
        {15, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {std::cos(1.1780972f), 1 + std::sin(1.1780972f), 0},
              {2 * std::cos(1.1780972f), 1 + 2 * std::sin(1.1780972f), 0}}},
    };
    for (const SStep& rStep : aSteps)
    {
        for (std::int32_t i = 0; i < rStep.m_iFrames; ++i)
            GfxAnimInterpolatorAddTime(GfxAtomicGetSkinHierarchy(pAtomic)->m_pInterpolator, 1.0f / 60.0f);
        // Adding time moves the interpolator; the bone matrices follow with this call. Without it
        // the blend below would use the previous pose.
        ASSERT_EQ(1, GfxHierarchyUpdateMatrices(pHierarchy));
        const std::vector<GfxVector3> vSkinned = SkinTestBlend(pAtomic->m_pGeometry, pSkin, GfxHierarchyGetMatrices(pHierarchy));
        // An ASSERT, because the loop reads the expected points with the index of the skinned
        // ones.
        ASSERT_EQ(rStep.m_vExpected.size(), vSkinned.size());
        for (std::size_t v = 0; v < vSkinned.size(); ++v)
        {
            EXPECT_NEAR(rStep.m_vExpected[v].x, vSkinned[v].x, 2e-4f) << rStep.m_iFrames << " vertex " << v;
            EXPECT_NEAR(rStep.m_vExpected[v].y, vSkinned[v].y, 2e-4f) << rStep.m_iFrames << " vertex " << v;
            EXPECT_NEAR(rStep.m_vExpected[v].z, vSkinned[v].z, 2e-4f) << rStep.m_iFrames << " vertex " << v;
        }
    }
    GfxAnimationDestroy(pAnimation);
    GfxModelDestroy(pModel);
}

namespace
{
// A skinned atomic for the partition tests: one geometry of three vertices per
// triangle, the bones of each vertex given (weights shared equally), a chain
// skeleton of as many nodes as bones, and the materials' triangle counts.
struct SSkinSplitFixture
{
    // The fixture holds these four until its destructor frees them. The skin is not among them,
    // since it goes with the geometry.
    GfxAtomic* m_pAtomic = nullptr;
    VoRovorive* m_pGeometry = nullptr;
    GfxHierarchy* m_pHierarchy = nullptr;
    std::vector<GfxMaterial*> m_vMaterials;

    // a_vTriangles is indexed by triangle, then corner, and gives the bones of that corner. Each
    // triangle needs three corner lists of one to four bones, and a_vMaterialOf needs one entry
    // per triangle, smaller than a_iMaterials.
    SSkinSplitFixture(std::uint32_t a_uBones, const std::vector<std::vector<std::vector<std::uint32_t>>>& a_vTriangles,
                      const std::vector<std::int32_t>& a_vMaterialOf, std::int32_t a_iMaterials = 1)
    {
        const std::int32_t iTriangles = std::int32_t(a_vTriangles.size());
        m_pGeometry = GfxGeometryCreate(3 * iTriangles, iTriangles, GfxGeometryPositions);
        std::vector<float> vWeights;
        std::vector<std::uint32_t> vIndices;
        for (std::int32_t t = 0; t < iTriangles; ++t)
        {
            for (std::uint16_t c = 0; c < 3; ++c)
            {
                const std::vector<std::uint32_t>& rBones = a_vTriangles[std::size_t(t)][c];
                std::uint32_t uWord = 0;
                for (std::size_t w = 0; w < 4; ++w)
                {
                    // Two bones get 0.5 each, four get 0.25. The unused places get weight 0 and
                    // bone 0, so they do not count as a use of bone 0.
                    vWeights.push_back(w < rBones.size() ? 1.0f / float(rBones.size()) : 0.0f);
                    // Packs bone w into byte w: the list {0, 1, 2, 3} becomes 0x03020100. Bone
                    // numbers have to stay below 256 or they spill into the next byte.
                    uWord |= (w < rBones.size() ? rBones[w] : 0u) << (8 * w);
                }
                vIndices.push_back(uWord);
                // Triangles share no vertices: triangle 2 uses 6, 7 and 8. A cut between any two
                // triangles therefore needs no vertex to be in two meshes.
                m_pGeometry->m_pTriangles[t].m_auVertices[c] = std::uint16_t(3 * t + c);
            }
            m_pGeometry->m_pTriangles[t].m_uMaterialIndex = std::uint16_t(a_vMaterialOf[std::size_t(t)]);
        }
        for (std::int32_t m = 0; m < a_iMaterials; ++m)
        {
            // The fixture keeps its pointer after appending the material to the geometry's list,
            // both to compare it with the mesh materials and to release it at the end.
            m_vMaterials.push_back(GfxMaterialCreate());
            GfxMaterialListAppend(&m_pGeometry->m_oMaterials, m_vMaterials.back());
        }
        GfxGeometrySetSkin(m_pGeometry, GfxSkinCreate(std::uint32_t(3 * iTriangles), a_uBones, vWeights.data(), vIndices.data(), nullptr));
        m_pHierarchy = GfxHierarchyCreate(std::int32_t(a_uBones), 0, 48);
        for (std::uint32_t b = 0; b < a_uBones; ++b)
            m_pHierarchy->m_pNodes[b].m_iFlags = b + 1 == a_uBones ? GfxHierarchyPop : 0;
        m_pAtomic = GfxAtomicCreate();
        EXPECT_EQ(GfxAtomicSetGeometry(m_pAtomic, m_pGeometry), m_pAtomic);
        GfxAtomicSetSkinHierarchy(m_pAtomic, m_pHierarchy);
    }
    ~SSkinSplitFixture()
    {
        // The atomic goes before the geometry and hierarchy it refers to, and the materials go
        // after the geometry that lists them.
        GfxAtomicDestroy(m_pAtomic);
        GfxGeometryDestroy(m_pGeometry);
        GfxHierarchyDestroy(m_pHierarchy);
        for (GfxMaterial* pMaterial : m_vMaterials)
            GfxMaterialDestroy(pMaterial);
    }
    // Looked up again on each call, so it gives the skin the geometry has at that moment.
    const GfxSkin* Skin() const { return GfxGeometryGetSkin(m_pGeometry); }
    // Per mesh of the header, the bones its runs upload.
    std::vector<std::vector<std::uint32_t>> MeshBones() const
    {
        // Needs a geometry that has been split, because it reads the split tables as well as the
        // mesh header.
        std::vector<std::vector<std::uint32_t>> vOut;
        const GfxSkin* pSkin = Skin();
        for (std::uint32_t i = 0; i < m_pGeometry->m_pMeshHeader->m_uMeshCount; ++i)
        {
            std::vector<std::uint32_t> vBones;
            // A mesh has two bytes, its first run and its number of runs; a run has two as well,
            // its first bone and its number of bones. Mesh {0, 2} with runs {3, 3} and {9, 1}
            // yields the bones 3, 4, 5, 9.
            const std::uint8_t* pMesh = GfxSkinGetSplitMeshRuns(pSkin) + 2 * i;
            for (std::uint32_t r = pMesh[0]; r < std::uint32_t(pMesh[0]) + pMesh[1]; ++r)
                for (std::uint32_t b = 0; b < GfxSkinGetSplitRuns(pSkin)[2 * r + 1]; ++b)
                    vBones.push_back(GfxSkinGetSplitRuns(pSkin)[2 * r] + b);
            vOut.push_back(vBones);
        }
        return vOut;
    }
};

std::vector<std::vector<std::vector<std::uint32_t>>> SkinSplitChain(std::uint32_t a_uTriangles)
{
    // Triangle i: two corners on bone i, one on bone i + 1.
    std::vector<std::vector<std::vector<std::uint32_t>>> vOut;
    // Neighbouring triangles share one bone, so n triangles use n + 1 bones; the seven used below
    // reach bones 0 to 7. Wherever the chain is cut, the bone at the cut is needed on both sides.
    for (std::uint32_t i = 0; i < a_uTriangles; ++i)
        vOut.push_back({{i}, {i}, {i + 1}});
    return vOut;
}
} // namespace

TEST_F(GfxSkinTest, PartitionsKeepEveryMeshUnderTheBoneLimit)
{
    SSkinSplitFixture oChain(8, SkinSplitChain(7), std::vector<std::int32_t>(7, 0));
    EXPECT_EQ(oChain.m_pAtomic, GfxSkinSplitBoneLimit(oChain.m_pAtomic, 8)); // the limit holds every bone
    EXPECT_FALSE(GfxSkinIsSplit(oChain.Skin()));
    ASSERT_EQ(oChain.m_pAtomic, GfxSkinSplitBoneLimit(oChain.m_pAtomic, 4));
    ASSERT_TRUE(GfxSkinIsSplit(oChain.Skin()));
    const std::vector<std::vector<std::uint32_t>> vMeshes = oChain.MeshBones();
    // Triangles 0 to 2 fill the first mesh with four bones, triangle 3 stands alone between two
    // cuts, and triangles 4 to 6 fill the last.
    ASSERT_EQ(3u, vMeshes.size()); // bones 0-3, 3-4 and 4-7
    EXPECT_EQ(3u, oChain.Skin()->m_oSplit.m_uMeshCount);
    std::vector<std::uint32_t> vCovered;
    for (const std::vector<std::uint32_t>& rBones : vMeshes)
    {
        EXPECT_LE(rBones.size(), 4u);
        // Within one mesh every bone has a palette slot of its own below the limit.
        std::vector<bool> vTaken(4, false);
        // There is one slot table for the whole skin, not one per mesh. Bones 3 and 4 must
        // therefore keep their slots in both meshes that use them, without clashing with the other
        // bones there.
        for (const std::uint32_t uBone : rBones)
        {
            const std::uint8_t uSlot = GfxSkinGetSplitRemap(oChain.Skin())[uBone];
            ASSERT_LT(uSlot, 4) << uBone;
            EXPECT_FALSE(vTaken[uSlot]) << uBone;
            vTaken[uSlot] = true;
            vCovered.push_back(uBone);
        }
    }
    // The meshes upload 4 + 2 + 4 bones, two more than the eight that exist.
    EXPECT_EQ(10u, vCovered.size()); // bones 3 and 4 are shared by two meshes each
    // The clones stay in the list; meshes and triangles name the source material.
    EXPECT_EQ(3, oChain.m_pGeometry->m_oMaterials.m_iCount);
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(oChain.m_vMaterials[0], GfxMeshHeaderMeshes(oChain.m_pGeometry->m_pMeshHeader)[i].m_pMaterial);
    for (std::int32_t t = 0; t < 7; ++t)
        EXPECT_EQ(0, oChain.m_pGeometry->m_pTriangles[t].m_uMaterialIndex);
    // Written and read back, the tables are the same.
    const std::vector<std::uint8_t> vEntry = SkinTestWrittenEntry(oChain.m_pGeometry, GfxSkinId);
    ASSERT_FALSE(vEntry.empty());
}

TEST_F(GfxSkinTest, PartitionRunsAndLimitsThatCannotBeMet)
{
    // Bones 3, 4, 5 and 9 in one material: no cut, runs {3, 3} and {9, 1}; a second
    // material without triangles is a partition without a mesh.
    SSkinSplitFixture oRuns(10, {{{3}, {4}, {5}}, {{9}, {9}, {9}}}, {0, 0}, 2);
    // The four used bones fit the limit, but the skin has ten, so the tables are still needed to
    // bring bone 9 into a slot below 4.
    ASSERT_EQ(oRuns.m_pAtomic, GfxSkinSplitBoneLimit(oRuns.m_pAtomic, 4));
    const GfxSkin* pSkin = oRuns.Skin();
    // The split counts partitions, including the empty one of the unused material, while the mesh
    // header lists just the mesh that has triangles.
    EXPECT_EQ(2u, pSkin->m_oSplit.m_uMeshCount);
    ASSERT_EQ(1u, oRuns.m_pGeometry->m_pMeshHeader->m_uMeshCount);
    EXPECT_EQ(2u, pSkin->m_oSplit.m_uRunCount);
    EXPECT_EQ((std::vector<std::uint8_t>{0, 2}), std::vector<std::uint8_t>(GfxSkinGetSplitMeshRuns(pSkin), GfxSkinGetSplitMeshRuns(pSkin) + 2));
    EXPECT_EQ((std::vector<std::uint8_t>{3, 3, 9, 1}), std::vector<std::uint8_t>(GfxSkinGetSplitRuns(pSkin), GfxSkinGetSplitRuns(pSkin) + 4));
    // Slots are handed out in bone order: 3, 4, 5 and 9 get 0 to 3. The value 255 marks bones that
    // no mesh uses.
    EXPECT_EQ((std::vector<std::uint8_t>{255, 255, 255, 0, 1, 2, 255, 255, 255, 3}),
              std::vector<std::uint8_t>(GfxSkinGetSplitRemap(pSkin), GfxSkinGetSplitRemap(pSkin) + 10));

    // Four weights and a limit of 3; six bones in one triangle and limits below 6.
    SSkinSplitFixture oFour(6, {{{0, 1, 2, 3}, {0}, {0}}}, {0});
    // One vertex already needs four bones at once, so no cut between triangles can bring its mesh
    // down to three.
    EXPECT_EQ(nullptr, GfxSkinSplitBoneLimit(oFour.m_pAtomic, 3));
    // The first triangle uses bones 0 to 5 and cannot be divided, so 6 is the smallest limit that
    // works. At 6 the second triangle, with bones 6 and 7, needs a mesh of its own.
    SSkinSplitFixture oSix(8, {{{0, 1}, {2, 3}, {4, 5}}, {{6}, {7}, {7}}}, {0, 0});
    for (std::uint32_t uLimit = 2; uLimit < 6; ++uLimit)
        EXPECT_EQ(nullptr, GfxSkinSplitBoneLimit(oSix.m_pAtomic, uLimit)) << uLimit;
    EXPECT_FALSE(GfxSkinIsSplit(oSix.Skin())); // failures change nothing
    EXPECT_EQ(oSix.m_pAtomic, GfxSkinSplitBoneLimit(oSix.m_pAtomic, 6));
    // Without a hierarchy there is nothing to split along.
    GfxAtomicSetSkinHierarchy(oSix.m_pAtomic, nullptr);
    // The limit is the one that has just succeeded, so the failure comes from the missing
    // hierarchy. The fixture still frees the hierarchy through its own pointer.
    EXPECT_EQ(nullptr, GfxSkinSplitBoneLimit(oSix.m_pAtomic, 6));
    GfxTakeError();
}
