/*
 * Exercises the world library by building world records in memory, turning them into chunk bytes,
 * and reading, walking, writing and destroying the result. The first tests share a fixture engine
 * and check layout, regions, refusals and stored extension data. The later ones start an engine
 * with an attach function that registers extensions whose callbacks interfere with a read, write
 * or destruction in progress. Those callbacks reach their test through a global probe pointer, set
 * before the library is called and cleared before the probe goes out of scope. Shrinking the
 * resource arena to 0 afterwards shows which instance data entries were still alive.
 */
#include "GfxWorldTestEngine.h"

#include "Legacy/Graphics/Core/GfxResArena.h"
#include "Legacy/Graphics/Extensions/GfxWorldMembership.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxWorld.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"
#include "Legacy/Graphics/World/GfxWorldObjects.h"

#include "Tools/LegacyRecords/oGfxWorldRecords.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Googletest builds a new fixture for each TEST_F, so each of these tests gets its own engine
// object. A failed ASSERT in SetUp keeps the test body from running, so the bodies can call the
// library without checking that it started.
struct GfxWorldTest : ::testing::Test
{
    GfxWorldEngine m_oEngine;
    void SetUp() override { ASSERT_TRUE(m_oEngine.Started()); }
};

std::vector<std::uint8_t> WorldTestBytes(const oSGfxWorldRecord& a_rWorld)
{
    oCGfxChunkBuilder oOut;
    oGfxWriteWorldChunk(oOut, a_rWorld);
    return oOut.Bytes();
}

// Null has two meanings here: no world chunk was found in the bytes, or the chunk was found and
// its read failed. A test that expects null therefore says more when it also checks the error left
// behind. The caller owns a world that is returned and has to destroy it.
GfxWorld* WorldTestRead(const std::vector<std::uint8_t>& a_vBytes)
{
    GfxReadStream oStream(a_vBytes);
    GfxWorld* pWorld = nullptr;
    if (GfxStreamFindChunk(oStream.Get(), GfxChunkWorld, nullptr, nullptr))
        pWorld = GfxWorldStreamRead(oStream.Get());
    return pWorld;
}

// The check is an EXPECT because the ASSERT macros return without a value and so cannot be used in
// a function that returns one. After a failed write the caller still gets whatever the stream
// holds, with the failure already recorded.
std::vector<std::uint8_t> WorldTestWrite(const GfxWorld* a_pWorld)
{
    GfxWriteStream oOut;
    EXPECT_TRUE(GfxWorldStreamWrite(a_pWorld, oOut.Get()));
    return oOut.Take();
}

// Gathers the world sectors in the order the library walks them. Tests rely on that order: with a
// plane sector at the root, element 0 is the left child and element 1 the right. The lambda
// captures nothing so that it converts to a plain function pointer, and the vector travels through
// the data argument instead.
std::vector<GfxWorldSector*> WorldTestSectors(GfxWorld* a_pWorld)
{
    std::vector<GfxWorldSector*> vSectors;
    GfxWorldForAllWorldSectors(
        a_pWorld,
        [](GfxWorldSector* a_pSector, void* a_pData) {
            static_cast<std::vector<GfxWorldSector*>*>(a_pData)->push_back(a_pSector);
            return a_pSector;
        },
        &vSectors);
    return vSectors;
}

// Reads four bytes in the host's byte order; memcpy keeps this legal at an offset that is not
// aligned. There is no range check, so a_uAt + 4 must not exceed the size of the vector.
std::uint32_t WorldTestWord(const std::vector<std::uint8_t>& a_vBytes, std::size_t a_uAt)
{
    std::uint32_t u = 0;
    std::memcpy(&u, a_vBytes.data() + a_uAt, 4);
    return u;
}

// Compares floats exactly, with no tolerance. That suits the boxes used here, whose whole-number
// corners have exact float values and are expected back unchanged; a box produced by rounding
// arithmetic would need a different check.
void WorldTestExpectBox(const GfxBBox& a_rBox, GfxVector3 a_vLower, GfxVector3 a_vUpper)
{
    EXPECT_EQ(a_rBox.m_vLower.x, a_vLower.x);
    EXPECT_EQ(a_rBox.m_vLower.y, a_vLower.y);
    EXPECT_EQ(a_rBox.m_vLower.z, a_vLower.z);
    EXPECT_EQ(a_rBox.m_vUpper.x, a_vUpper.x);
    EXPECT_EQ(a_rBox.m_vUpper.y, a_vUpper.y);
    EXPECT_EQ(a_rBox.m_vUpper.z, a_vUpper.z);
}
} // namespace

TEST_F(GfxWorldTest, TheSampleWorldReadsFindsItsSectorsAndWritesBackTheSame)
{
    GfxWorld* pWorld = WorldTestRead(oGfxSampleWorld());
    ASSERT_NE(pWorld, nullptr);
    EXPECT_EQ(pWorld->m_oObject.m_uType, GfxObjectTypeWorld);
    // Masking first means that other private flags may be set without failing the test. This flag
    // marks a world that was read, in contrast to a created one, whose private flags are expected
    // to be 0 further down.
    EXPECT_EQ(pWorld->m_oObject.m_uPrivateFlags & GfxWorldPrivateOneBlock, GfxWorldPrivateOneBlock);
    EXPECT_EQ(pWorld->m_iRenderOrder, 2);
    EXPECT_EQ(pWorld->m_oMaterials.m_iCount, 1);
    // A root type of 0 or more is a plane sector, since the type doubles as the split axis; a
    // world sector's type is GfxSectorWorld. The two sectors expected next are that plane's
    // children.
    ASSERT_GE(pWorld->m_pRoot->m_iType, 0);
    const std::vector<GfxWorldSector*> vSectors = WorldTestSectors(pWorld);
    ASSERT_EQ(vSectors.size(), 2u);
    for (GfxWorldSector* pSector : vSectors)
    {
        EXPECT_EQ(GfxWorldSectorGetWorld(pSector), pWorld); // by address range
        EXPECT_EQ(pSector->m_uTriangleCount, 1);
        ASSERT_NE(pSector->m_pMeshHeader, nullptr);
        EXPECT_EQ(pSector->m_pMeshHeader->m_uMeshCount, 1);
        EXPECT_EQ(pSector->m_pMeshHeader->m_uTotalIndexCount, 3u);
    }
    // The root splits on x at 0, so the left region ends where the right one begins: x runs from
    // -1 to 0 and then from 0 to 1, while y and z keep the extent of the world.
    WorldTestExpectBox(vSectors[0]->m_oRegion, {-1, 0, 0}, {0, 1, 0});
    WorldTestExpectBox(vSectors[1]->m_oRegion, {0, 0, 0}, {1, 1, 0});
    WorldTestExpectBox(vSectors[1]->m_oBox, {0, 0, 0}, {1, 1, 0});
    const std::vector<std::uint8_t> vFirst = WorldTestWrite(pWorld);
    // The reported size leaves out the world chunk's own header of 12 bytes, so the written stream
    // is 12 bytes longer than it. A size callback and a writer that disagree would show up here.
    EXPECT_EQ(vFirst.size(), 12 + GfxWorldStreamGetSize(pWorld));
    GfxWorldDestroy(pWorld);
    // Written, read and written again: the same bytes.
    GfxWorld* pAgain = WorldTestRead(vFirst);
    ASSERT_NE(pAgain, nullptr);
    // The reference is the first write, not the sample's own bytes. A writer may lay out its input
    // differently, but once written the form has to be stable through another read and write.
    EXPECT_EQ(WorldTestWrite(pAgain), vFirst);
    GfxWorldDestroy(pAgain);
}

// The same four 16-bit words, 2, 0, 1, 3, mean different things depending on the stamp. Up to
// 0x36001 the first word is the material and the other three are vertices, giving vertices 0, 1, 3
// and material 2. From 0x36002 the vertices come first, giving 2, 0, 1 and material 3. The middle
// two cases sit on either side of that change.
TEST_F(GfxWorldTest, TrianglesAreRearrangedUnderOlderStamps)
{
    struct SCase
    {
        std::uint32_t m_uVersion;
        std::uint16_t m_au[3];
        std::uint16_t m_uMaterial;
    };
    const SCase aCases[] = {{0x35000, {0, 1, 3}, 2}, {0x36001, {0, 1, 3}, 2}, {0x36002, {2, 0, 1}, 3}, {0x37002, {2, 0, 1}, 3}};
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_uVersion);
        oSGfxWorldRecord oRecord;
        // Four materials are needed because the newer layout yields material index 3, and a
        // material index past the list makes the read fail.
        oRecord.m_vMaterialIndices = {-1, -1, -1, -1};
        oRecord.m_vMaterials.resize(4);
        oSGfxWorldSectorRecord oSector;
        // Twelve floats make four vertices of three coordinates each. The older layout refers to
        // vertex 3, so three vertices would have the read refused for an index past the sector.
        oSector.m_vVertices.assign(12, 0.0f);
        oSector.m_vTriangles = {{2, 0, 1, 3}}; // bytes 02 00 00 00 01 00 03 00
        oSector.m_uStamp = GfxChunkMakeStamp(rCase.m_uVersion, 0x65);
        oRecord.m_oRoot = oGfxWorldSectorNode(oSector);
        GfxWorld* pWorld = WorldTestRead(WorldTestBytes(oRecord));
        ASSERT_NE(pWorld, nullptr);
        // The cast holds because the record's root is a world sector rather than a plane.
        // GfxSector is the common head of both kinds, and its type has to be known before casting
        // to either.
        const GfxTriangle& r = reinterpret_cast<GfxWorldSector*>(pWorld->m_pRoot)->m_pTriangles[0];
        EXPECT_EQ(r.m_auVertices[0], rCase.m_au[0]);
        EXPECT_EQ(r.m_auVertices[1], rCase.m_au[1]);
        EXPECT_EQ(r.m_auVertices[2], rCase.m_au[2]);
        EXPECT_EQ(r.m_uMaterialIndex, rCase.m_uMaterial);
        GfxWorldDestroy(pWorld);
    }
}

TEST_F(GfxWorldTest, PlaneSectorsAndTheirRegions)
{
    // Axis y, left value 5, right value 3, in a box from 0 to 10.
    oSGfxWorldRecord oRecord;
    for (float& f : oRecord.m_afBoxUpper)
        f = 10;
    // The arguments are the axis as a byte offset into a vector of three floats (4 is y), the
    // split value 4, the left value 5 and the right value 3. All three values differ so that a
    // mix-up between them changes the result.
    oRecord.m_oRoot = oGfxPlaneNode(4, 4.0f, 5.0f, 3.0f, oGfxWorldSectorNode({}), oGfxWorldSectorNode({}));
    GfxWorld* pWorld = WorldTestRead(WorldTestBytes(oRecord));
    ASSERT_NE(pWorld, nullptr);
    std::vector<GfxWorldSector*> vSectors = WorldTestSectors(pWorld);
    ASSERT_EQ(vSectors.size(), 2u);
    // The left region takes the left value as its upper y and the right region takes the right
    // value as its lower y. With 5 and 3 the two overlap between y 3 and y 5, which is allowed:
    // the regions need not meet in a single plane.
    WorldTestExpectBox(vSectors[0]->m_oRegion, {0, 0, 0}, {10, 5, 10});
    WorldTestExpectBox(vSectors[1]->m_oRegion, {0, 3, 0}, {10, 10, 10});
    GfxWorldDestroy(pWorld);

    // Without format bit 30 both sides take the split value.
    oRecord.m_uFormat = 0x02;
    pWorld = WorldTestRead(WorldTestBytes(oRecord));
    ASSERT_NE(pWorld, nullptr);
    const auto* pPlane = reinterpret_cast<const GfxPlaneSector*>(pWorld->m_pRoot);
    // The record still holds 5 and 3, so reading 4 on both sides shows that the stored values were
    // ignored in favour of the split value and not merely absent from the record.
    EXPECT_EQ(pPlane->m_fLeftValue, 4.0f);
    EXPECT_EQ(pPlane->m_fRightValue, 4.0f);
    GfxWorldDestroy(pWorld);
}

TEST_F(GfxWorldTest, ACreatedWorldHasOneSectorOverItsBox)
{
    const GfxBBox oBox{{100000, 100000, 100000}, {-100000, -100000, -100000}};
    GfxWorld* pWorld = GfxWorldCreate(&oBox);
    ASSERT_NE(pWorld, nullptr);
    EXPECT_EQ(pWorld->m_iRenderOrder, 2);
    // With no private flags the world lacks the one-block mark. Its sector is therefore not inside
    // the world's own storage, and finding the world from the sector cannot go by address range as
    // it does for a world that was read.
    EXPECT_EQ(pWorld->m_oObject.m_uPrivateFlags, 0);
    ASSERT_EQ(pWorld->m_pRoot->m_iType, GfxSectorWorld);
    auto* pSector = reinterpret_cast<GfxWorldSector*>(pWorld->m_pRoot);
    WorldTestExpectBox(pSector->m_oRegion, oBox.m_vLower, oBox.m_vUpper);
    WorldTestExpectBox(pSector->m_oBox, oBox.m_vLower, oBox.m_vUpper);
    EXPECT_TRUE(GfxMeshHeaderIsEmpty(pSector->m_pMeshHeader));
    EXPECT_EQ(GfxWorldSectorGetWorld(pSector), pWorld); // by a walk of its tree
    EXPECT_EQ(GfxWorldGetRenderFrame(), 1);
    // A root world sector writes +0 = 1 and no plane sector chunk.
    const std::vector<std::uint8_t> vBytes = WorldTestWrite(pWorld);
    // Offset 24 is just past two chunk headers of 12 bytes, the world's and that of the struct
    // inside it, so it is the first word of the struct. The format word follows 36 bytes later, at
    // 60.
    EXPECT_EQ(WorldTestWord(vBytes, 24), 1u);
    EXPECT_EQ(WorldTestWord(vBytes, 24 + 36) & GfxWorldSplitValues, GfxWorldSplitValues);
    GfxReadStream oStream(vBytes);
    EXPECT_FALSE(GfxStreamFindChunk(oStream.Get(), GfxChunkPlaneSector, nullptr, nullptr));
    // Instancing leaves a native world alone.
    pWorld->m_uFlags |= GfxGeometryNative;
    // The call answers 1 although it has nothing to do, and the instancing flag must not be left
    // set. The native flag was set only after vBytes was written, so the world read back from
    // those bytes below does not carry it.
    EXPECT_EQ(GfxWorldInstance(pWorld), 1);
    EXPECT_EQ(pWorld->m_uFlags & GfxWorldInstancing, 0u);
    GfxWorldDestroy(pWorld);
    // The sector's record went with its world, so the pointer no longer refers to a live sector.
    // The lookup is expected to answer null because no living world holds it.
    EXPECT_EQ(GfxWorldSectorGetWorld(pSector), nullptr);

    GfxWorld* pRead = WorldTestRead(vBytes);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->m_pRoot->m_iType, GfxSectorWorld);
    GfxWorldDestroy(pRead);
}

// Each case takes a fresh copy of the sample record, damages one thing and expects a null world
// together with a particular error code. Since a single field differs from a record that reads
// well, a refusal can be put down to that field.
TEST_F(GfxWorldTest, MalformedWorldsAreRefused)
{
    struct SCase
    {
        const char* m_pName;
        oSGfxWorldRecord m_oRecord;
        std::uint32_t m_uError;
    };
    const oSGfxWorldRecord oSample = oGfxSampleWorldRecord();
    std::vector<SCase> vCases;
    // The damage function is an auto parameter because each lambda passed has a type of its own.
    // It works on the record inside the new case, so the shared sample stays intact for the cases
    // that follow.
    const auto Add = [&](const char* a_pName, std::uint32_t a_uError, auto a_fnDamage) {
        SCase oCase{a_pName, oSample, a_uError};
        a_fnDamage(oCase.m_oRecord);
        vCases.push_back(oCase);
    };
    Add("reserved word positive", E_GFX_BADVERSION, [](oSGfxWorldRecord& r) { r.m_iReserved = 1; });
    // The sample has two world sectors under one plane sector and one triangle in each world
    // sector. Declaring 1, 0 and 1 for these counts is therefore one short each time, and the read
    // has to notice when the tree goes past what was declared.
    Add("more world sectors than declared", E_GFX_READ, [](oSGfxWorldRecord& r) { r.m_iWorldSectorCount = 1; });
    Add("more plane sectors than declared", E_GFX_READ, [](oSGfxWorldRecord& r) { r.m_iPlaneSectorCount = 0; });
    Add("more vertices than declared", E_GFX_READ, [](oSGfxWorldRecord& r) { r.m_iVertexCount = 5; });
    Add("more triangles than declared", E_GFX_READ, [](oSGfxWorldRecord& r) { r.m_iTriangleCount = 1; });
    // The largest positive 32-bit count. At 12 bytes a vertex the size would overflow 32 bits, so
    // the count has to be held against what the stream can contain before any size is derived from
    // it.
    Add("counts the stream cannot hold", E_GFX_READ, [](oSGfxWorldRecord& r) { r.m_iVertexCount = 0x7FFFFFFF; });
    Add("negative count", E_GFX_READ, [](oSGfxWorldRecord& r) { r.m_iPlaneSectorCount = -1; });
    // The second sector has three vertices, so 2 is the highest valid index and 3 is the first one
    // past the end. The next case does the same for materials: the list has one entry, only index
    // 0 is valid, and the triangle asks for 1.
    Add("vertex index past the sector", E_GFX_READ,
        [](oSGfxWorldRecord& r) { r.m_oRoot.m_vChildren[1].m_oSector.m_vTriangles[0] = {0, 1, 3, 0}; });
    Add("material index past the list", E_GFX_READ,
        [](oSGfxWorldRecord& r) { r.m_oRoot.m_vChildren[1].m_oSector.m_vTriangles[0] = {0, 1, 2, 1}; });
    // A sector's material indices count from its base. With a single material in the world's list,
    // a base of 1 already starts past the end, even for a triangle whose own index is 0.
    Add("window base past the list", E_GFX_READ, [](oSGfxWorldRecord& r) { r.m_oRoot.m_vChildren[0].m_oSector.m_iMaterialBase = 1; });
    // 0x10000 is 65536, one more than 16 bits can hold. Cut down to 16 bits it would become 0 and
    // look like an empty sector, so it has to be refused before it is narrowed.
    Add("sector counts past 16 bits", E_GFX_READ,
        [](oSGfxWorldRecord& r) { r.m_oRoot.m_vChildren[0].m_oSector.m_iVertexCount = 0x10000; });
    Add("arrays past the struct", E_GFX_READ,
        [](oSGfxWorldRecord& r) { r.m_oRoot.m_vChildren[0].m_oSector.m_iTriangleCount = 2; });
    // A vector has three floats, so the valid offsets are 0, 4 and 8. An offset of 12 would make
    // later code read a coordinate beyond the end of the vector.
    Add("split axis not a vector offset", E_GFX_READ, [](oSGfxWorldRecord& r) { r.m_oRoot.m_iType = 12; });
    Add("tree deeper than the walk stacks", E_GFX_READ, [](oSGfxWorldRecord& r) {
        r.m_oRoot = oGfxDeepTree(64);
        r.m_vMaterialIndices.clear();
        r.m_vMaterials.clear();
    });
    for (const SCase& rCase : vCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // Taking the error also clears it. Without this, an error left by an earlier case could be
        // mistaken for the one this read is expected to set.
        GfxTakeError();
        GfxWorld* pWorld = WorldTestRead(WorldTestBytes(rCase.m_oRecord));
        EXPECT_EQ(pWorld, nullptr);
        EXPECT_EQ(GfxTakeError().m_uCode, rCase.m_uError);
        // Reached only when a case has already failed by reading a world that should be refused.
        // Destroying it keeps that failure from spreading into the cases that follow.
        if (pWorld)
            GfxWorldDestroy(pWorld);
    }
    // The deepest tree the stacks hold reads, walks and writes.
    oSGfxWorldRecord oDeep;
    // One level less than the refused tree, so the two together pin the limit. Each plane sector
    // adds one leaf to the tree, which gives 63 plane sectors and 64 world sectors.
    oDeep.m_oRoot = oGfxDeepTree(63);
    GfxWorld* pWorld = WorldTestRead(WorldTestBytes(oDeep));
    ASSERT_NE(pWorld, nullptr);
    EXPECT_EQ(WorldTestSectors(pWorld).size(), 64u);
    const std::vector<std::uint8_t> vBytes = WorldTestWrite(pWorld);
    // Past the two headers of 24 bytes, the word at offset 24 of the struct is the number of plane
    // sectors. It shows that the writer counted the whole chain and did not stop early.
    EXPECT_EQ(WorldTestWord(vBytes, 24 + 24), 63u);
    GfxWorldDestroy(pWorld);
}

TEST_F(GfxWorldTest, MeshAndNativeDataExtensions)
{
    // Mesh data of 2 meshes and 30 indices takes 12 + 16 + 120 bytes; native, 28.
    std::vector<std::uint8_t> vHeader(sizeof(GfxMeshHeader) + 2 * sizeof(GfxMesh));
    auto* pHeader = reinterpret_cast<GfxMeshHeader*>(vHeader.data());
    pHeader->m_uMeshCount = 2;
    pHeader->m_uTotalIndexCount = 30;
    EXPECT_EQ(GfxMeshExtensionSize(pHeader, false), 148);
    EXPECT_EQ(GfxMeshExtensionSize(pHeader, true), 28);

    // Native data on a world sector and a geometry reads as nothing and is never written.
    oSGfxWorldRecord oRecord = oGfxSampleWorldRecord();
    oRecord.m_oRoot.m_vChildren[0].m_oSector.m_vExtensions.push_back({GfxNativeDataExtensionId, {1, 2, 3, 4}});
    GfxWorld* pWorld = WorldTestRead(WorldTestBytes(oRecord));
    ASSERT_NE(pWorld, nullptr);
    const std::vector<std::uint8_t> vWritten = WorldTestWrite(pWorld);
    GfxWorldDestroy(pWorld);
    GfxReadStream oWritten(vWritten);
    bool bSeen = false;
    // Looks at each aligned word of the output rather than parsing the chunks, so the id would be
    // found at any depth. It also means that no ordinary data word of the sample may happen to
    // equal the id, or this would report a chunk that is not there.
    for (std::size_t i = 0; i + 4 <= vWritten.size(); i += 4)
        bSeen = bSeen || WorldTestWord(vWritten, i) == GfxNativeDataExtensionId;
    EXPECT_FALSE(bSeen);

    oSGfxGeometryRecord oGeometry = oGfxSampleTwoQuads();
    oGeometry.m_vExtensions.push_back({GfxNativeDataExtensionId, {9, 9, 9, 9}});
    oCGfxChunkBuilder oOut;
    oGfxWriteGeometryChunk(oOut, oGeometry);
    GfxReadStream oStream(oOut.Bytes());
    ASSERT_TRUE(GfxStreamFindChunk(oStream.Get(), GfxChunkGeometry, nullptr, nullptr));
    VoRovorive* pGeometry = GfxGeometryStreamRead(oStream.Get());
    ASSERT_NE(pGeometry, nullptr);
    GfxGeometryDestroy(pGeometry);

    // A sector's stored mesh data replaces the built one; the world's material list names its materials.
    oRecord = oGfxSampleWorldRecord();
    // The stored mesh lists its indices as 2, 1, 0. A first index of 2 then points to the stored
    // data, and the material pointer shows that the stored material number was resolved through
    // the world's list.
    oRecord.m_oRoot.m_vChildren[1].m_oSector.m_vExtensions.push_back(
        {GfxMeshExtensionId, oGfxMeshExtension(0, {oSGfxMeshRecord{0, {2, 1, 0}}})});
    pWorld = WorldTestRead(WorldTestBytes(oRecord));
    ASSERT_NE(pWorld, nullptr);
    const GfxMeshHeader* pRead = WorldTestSectors(pWorld)[1]->m_pMeshHeader;
    ASSERT_EQ(pRead->m_uMeshCount, 1);
    EXPECT_EQ(GfxMeshHeaderMeshes(const_cast<GfxMeshHeader*>(pRead))[0].m_puIndices[0], 2);
    EXPECT_EQ(GfxMeshHeaderMeshes(const_cast<GfxMeshHeader*>(pRead))[0].m_pMaterial, pWorld->m_oMaterials.m_ppMaterials[0]);
    GfxWorldDestroy(pWorld);

    // A stored header of no meshes read when the serial numbers wrap to 0 has
    // every field 0 like the shared empty header, and is still freed (the
    // leak checker fails this test otherwise).
    while (GfxMeshNextSerialNumber() != 0xFFFF)
    {
    }
    // The loop above drew numbers until it got 0xFFFF, so the next one handed out wraps to 0. The
    // empty mesh data sits on the first sector because the header under test has to be the one
    // that receives that number.
    oRecord = oGfxSampleWorldRecord();
    oRecord.m_oRoot.m_vChildren[0].m_oSector.m_vExtensions.push_back({GfxMeshExtensionId, oGfxMeshExtension(0, {})});
    pWorld = WorldTestRead(WorldTestBytes(oRecord));
    ASSERT_NE(pWorld, nullptr);
    const GfxMeshHeader* pZero = WorldTestSectors(pWorld)[0]->m_pMeshHeader;
    // Compares addresses, not contents, since here the contents are the same as those of the
    // shared header. Code that recognised the shared header by its zero fields would take this
    // allocated one for it and leave it unfreed.
    EXPECT_NE(pZero, &g_oGfxEmptyMeshHeader);
    EXPECT_EQ(pZero->m_uSerialNumber, 0);
    GfxWorldDestroy(pWorld);
}

namespace
{
constexpr std::uint32_t ReadReleaseSectorId = 0xF6;
constexpr std::uint32_t ReadReleaseWorldId = 0xF7;

enum class EReadFailure
{
    TheWorldsSlots,  // the world's extension refuses it: every sector read is released
    ALaterSector,    // the second sector is malformed: the first one is released
    TheSectorsChunk, // the first sector's extension chunk does not read: it is released
};

enum class EReleaseAct
{
    DestroyTheWorld, // the world, found from the sector, is destroyed
    GiveAgain,       // the sector is given data again
    FreeTheOther,    // the other sector's data is freed
};

// Each sector read is given instance data by its construction; the first of
// those entries freed acts on the sector or its world.
struct SReadReleaseProbe
{
    EReadFailure m_eFailure = EReadFailure::TheWorldsSlots;
    EReleaseAct m_eAct = EReleaseAct::DestroyTheWorld;
    // In order of construction. An entry's user value is the index of its sector in this list,
    // which is how the destroy callback gets from an entry back to its sector.
    std::vector<GfxWorldSector*> m_vSectors;
    std::vector<GfxResEntry*> m_vEntries;
    // Counts the destroy callbacks and also serves as the guard that lets only the first of them
    // act.
    int m_iFrees = 0;
    int m_iGivenAgain = 0;
    int m_iGivenAgainFrees = 0;
};
// The callbacks are plain functions with no argument for test data, so they find their probe here.
// Null makes them harmless, which matters because the engine outlives each case's probe: a
// callback that ran between cases or at shutdown must not touch a probe that is gone.
SReadReleaseProbe* g_pReadReleaseProbe = nullptr;

void ReadReleaseGivenAgainFreed(GfxResEntry*)
{
    if (g_pReadReleaseProbe)
        ++g_pReadReleaseProbe->m_iGivenAgainFrees;
}

// The post-increment lets the first call through, since it sees 0, and sends later calls back
// after counting them. This stops the act from recursing: when freeing the other sector's data
// calls this function again, the count goes from 1 to 2 and nothing more happens.
void ReadReleaseFreed(GfxResEntry* a_pEntry)
{
    SReadReleaseProbe* pProbe = g_pReadReleaseProbe;
    if (!pProbe || pProbe->m_iFrees++)
        return;
    GfxWorldSector* const pSector = pProbe->m_vSectors[a_pEntry->m_uUserValue];
    switch (pProbe->m_eAct)
    {
    case EReleaseAct::DestroyTheWorld:
    {
        GfxWorld* const pWorld = GfxWorldSectorGetWorld(pSector);
        ASSERT_NE(pWorld, nullptr);
        // The refused destruction sets an error of its own. The read's error is taken out first
        // and put back afterwards, so that the failing read still reports why it failed and not
        // what happened inside this callback.
        const GfxError oRead = GfxTakeError(); // the read's own, kept for it
        EXPECT_EQ(GfxWorldDestroy(pWorld), 0); // refused: the read tears it down
        EXPECT_EQ(GfxTakeError().m_uCode, GfxErrWorldBeingDestroyed);
        if (oRead.m_uCode)
            GfxErrorSet(&oRead);
        break;
    }
    case EReleaseAct::GiveAgain:
        // The new entry uses a different destroy callback, so its release is counted apart from
        // the original entries and cannot set off the act again. The release of the sector has to
        // notice that its instance data was filled once more and free that too.
        EXPECT_NE(GfxResArenaAlloc(&pSector->m_pInstanceData, &pSector->m_oLife, 0, 16, &ReadReleaseGivenAgainFreed), nullptr);
        ++pProbe->m_iGivenAgain;
        break;
    case EReleaseAct::FreeTheOther:
        // Skips the sector whose entry is being freed and any sector with no data left. The entry
        // freed here belongs to a sector the failed read still has to release, and the release
        // must then find nothing to free.
        for (std::size_t i = 0; i < pProbe->m_vSectors.size(); ++i)
            if (pProbe->m_vSectors[i] != pSector && pProbe->m_vSectors[i]->m_pInstanceData)
                EXPECT_EQ(GfxResArenaFree(pProbe->m_vSectors[i]->m_pInstanceData), 1);
        break;
    }
}

// The user value is the list's size before the sector is added, so the first sector gets 0 and the
// second 1. Allocation and push_back have to stay in this order for the destroy callback's lookup
// to work.
void* ReadReleaseSectorConstruct(void* a_pObject, std::int32_t, std::int32_t)
{
    if (SReadReleaseProbe* pProbe = g_pReadReleaseProbe)
    {
        auto* pSector = static_cast<GfxWorldSector*>(a_pObject);
        GfxResEntry* const pEntry = GfxResArenaAlloc(&pSector->m_pInstanceData, &pSector->m_oLife,
                                                     std::uint32_t(pProbe->m_vSectors.size()), 16, &ReadReleaseFreed);
        EXPECT_NE(pEntry, nullptr);
        pProbe->m_vSectors.push_back(pSector);
        pProbe->m_vEntries.push_back(pEntry);
    }
    return a_pObject;
}

// Answering null is how a constructor refuses its object. The world's extension slots are
// constructed after the sectors have been read, so refusing here makes the read fail with both
// sectors complete.
void* ReadReleaseWorldConstruct(void* a_pObject, std::int32_t, std::int32_t)
{
    SReadReleaseProbe* pProbe = g_pReadReleaseProbe;
    return pProbe && pProbe->m_eFailure == EReadFailure::TheWorldsSlots ? nullptr : a_pObject;
}

// Null reports a failed chunk. On success the whole length must be consumed, because the next
// chunk is read from wherever this callback leaves the stream.
GfxStream* ReadReleaseSectorRead(GfxStream* a_pStream, std::int32_t a_iLength, void*, std::int32_t, std::int32_t)
{
    SReadReleaseProbe* pProbe = g_pReadReleaseProbe;
    if (pProbe && pProbe->m_eFailure == EReadFailure::TheSectorsChunk)
        return nullptr;
    return GfxStreamSkip(a_pStream, std::uint32_t(a_iLength)) ? a_pStream : nullptr;
}

// A constructor or destructor that accepts its object and does nothing. The other extension tests
// below use it too, wherever they care about only one end of an object's life.
void* ReadReleaseNothing(void* a_pObject, std::int32_t, std::int32_t)
{
    return a_pObject;
}

// The extension is registered before its stream callbacks are set, since those are attached by id.
// A negative answer from any step ends the chain and makes the attach answer 0, so the engine
// would not count as started.
int ReadReleaseAttach()
{
    return GfxWorldLibraryAttach()
                   && GfxWorldSectorRegisterExtension(4, ReadReleaseSectorId, &ReadReleaseSectorConstruct, &ReadReleaseNothing,
                                                      nullptr)
                          >= 0
                   && GfxWorldSectorSetExtensionStreamCallbacks(ReadReleaseSectorId, &ReadReleaseSectorRead, nullptr, nullptr)
                          >= 0
                   && GfxWorldRegisterExtension(4, ReadReleaseWorldId, &ReadReleaseWorldConstruct, &ReadReleaseNothing,
                                                nullptr)
                          >= 0
               ? 1
               : 0;
}
} // namespace

// A read that fails releases the sectors it read, whose instance data's
// destroy callbacks may reach the world through a sector: the world is torn
// down by the read, so destroying it there is refused (the read frees it
// once), data given again goes with the sector and data freed by another
// callback is not freed twice. Every entry given is freed once, and an
// eviction afterwards touches nothing of the freed block.
TEST(GfxWorldReadRelease, ACallbackOfAFailedReadsReleaseCannotDestroyTheWorld)
{
    GfxStartedEngine oEngine(&ReadReleaseAttach);
    ASSERT_TRUE(oEngine.Started());
    // Gives the arena 64 KiB for entries of 16 bytes each. With that much room an entry is not
    // pushed out to make space for another, so the frees counted come from the release under test.
    ASSERT_EQ(GfxResArenaSetSize(1 << 16), 1);
    struct SCase
    {
        const char* m_pName;
        EReadFailure m_eFailure;
        EReleaseAct m_eAct;
        std::size_t m_uSectors; // sectors constructed before the failure
    };
    const SCase aCases[] = {
        {"the world's slots fail, the world is destroyed", EReadFailure::TheWorldsSlots, EReleaseAct::DestroyTheWorld, 2},
        {"the world's slots fail, the sector is given data again", EReadFailure::TheWorldsSlots, EReleaseAct::GiveAgain, 2},
        {"the world's slots fail, the other sector's data is freed", EReadFailure::TheWorldsSlots, EReleaseAct::FreeTheOther, 2},
        {"a later sector fails, the world is destroyed", EReadFailure::ALaterSector, EReleaseAct::DestroyTheWorld, 1},
        {"a later sector fails, the sector is given data again", EReadFailure::ALaterSector, EReleaseAct::GiveAgain, 1},
        {"the sector's chunk fails, the world is destroyed", EReadFailure::TheSectorsChunk, EReleaseAct::DestroyTheWorld, 1},
        {"the sector's chunk fails, the sector is given data again", EReadFailure::TheSectorsChunk, EReleaseAct::GiveAgain, 1},
    };
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSGfxWorldRecord oRecord = oGfxSampleWorldRecord();
        // Vertex index 3 in a sector of three vertices. The second sector is refused before its
        // constructor runs, which is why these cases expect only one sector to have been
        // constructed.
        if (rCase.m_eFailure == EReadFailure::ALaterSector)
            oRecord.m_oRoot.m_vChildren[1].m_oSector.m_vTriangles[0] = {0, 1, 3, 0};
        // The chunk goes on the first sector, so its reader fails after that sector's constructor
        // has given it data but before the second sector is reached. One constructed sector is
        // again the expected count.
        if (rCase.m_eFailure == EReadFailure::TheSectorsChunk)
            oRecord.m_oRoot.m_vChildren[0].m_oSector.m_vExtensions.push_back({ReadReleaseSectorId, {1, 2, 3, 4}});
        SReadReleaseProbe oProbe;
        oProbe.m_eFailure = rCase.m_eFailure;
        oProbe.m_eAct = rCase.m_eAct;
        g_pReadReleaseProbe = &oProbe;
        GfxWorld* const pWorld = WorldTestRead(WorldTestBytes(oRecord));
        EXPECT_EQ(pWorld, nullptr);
        EXPECT_EQ(oProbe.m_vSectors.size(), rCase.m_uSectors);
        EXPECT_EQ(oProbe.m_iFrees, int(rCase.m_uSectors));
        // Data given again must have been freed by the time the read returns. In the cases with
        // another act both counts are 0, so the comparison holds for them as well.
        EXPECT_EQ(oProbe.m_iGivenAgainFrees, oProbe.m_iGivenAgain);
        // The counters are set back to 0 and the arena is shrunk to nothing, which evicts whatever
        // is left in it. A callback at this point would mean an entry had outlived its sector, so
        // both counters are expected to stay 0. The arena then gets its size back for the next
        // case.
        oProbe.m_iFrees = 0;
        oProbe.m_iGivenAgainFrees = 0;
        EXPECT_EQ(GfxResArenaSetSize(0), 1);
        EXPECT_EQ(oProbe.m_iFrees, 0);
        EXPECT_EQ(oProbe.m_iGivenAgainFrees, 0);
        EXPECT_EQ(GfxResArenaSetSize(1 << 16), 1);
        g_pReadReleaseProbe = nullptr;
        if (pWorld)
            GfxWorldDestroy(pWorld);
        GfxTakeError();
    }
}

namespace
{
constexpr std::uint32_t MemberSectorId = 0xFC;
constexpr std::uint32_t MemberWorldId = 0xFD;

// The first sector's construction puts an atomic into the world found from
// the sector; the read then fails.
struct SMemberProbe
{
    EReadFailure m_eFailure = EReadFailure::TheWorldsSlots;
    GfxAtomic* m_pAtomic = nullptr;
    GfxWorld* m_pWorld = nullptr;
};
SMemberProbe* g_pMemberProbe = nullptr;

// The world pointer doubles as the guard: it is set on the first call, so the second sector's
// construction adds nothing. The atomic has to exist before the read starts, because it is handed
// over from in here.
void* MemberSectorConstruct(void* a_pObject, std::int32_t, std::int32_t)
{
    SMemberProbe* pProbe = g_pMemberProbe;
    if (pProbe && !pProbe->m_pWorld)
    {
        pProbe->m_pWorld = GfxWorldSectorGetWorld(static_cast<GfxWorldSector*>(a_pObject));
        EXPECT_NE(pProbe->m_pWorld, nullptr);
        EXPECT_EQ(GfxWorldAddAtomic(pProbe->m_pAtomic, pProbe->m_pWorld), pProbe->m_pAtomic);
    }
    return a_pObject;
}

void* MemberWorldConstruct(void* a_pObject, std::int32_t, std::int32_t)
{
    SMemberProbe* pProbe = g_pMemberProbe;
    return pProbe && pProbe->m_eFailure == EReadFailure::TheWorldsSlots ? nullptr : a_pObject;
}

int MemberAttach()
{
    return GfxWorldLibraryAttach()
                   && GfxWorldSectorRegisterExtension(4, MemberSectorId, &MemberSectorConstruct, &ReadReleaseNothing, nullptr)
                          >= 0
                   && GfxWorldRegisterExtension(4, MemberWorldId, &MemberWorldConstruct, &ReadReleaseNothing, nullptr) >= 0
               ? 1
               : 0;
}
} // namespace

// A member a call out of a read gave the world leaves it when the read
// fails, before the world's block is freed: it names no world, and its
// destruction touches nothing of the freed block.
TEST(GfxWorldReadRelease, AMemberACallOutGaveTheWorldOfAFailedReadLeavesIt)
{
    GfxStartedEngine oEngine(&MemberAttach);
    ASSERT_TRUE(oEngine.Started());
    struct SCase
    {
        const char* m_pName;
        EReadFailure m_eFailure;
    };
    const SCase aCases[] = {
        {"the world's slots fail", EReadFailure::TheWorldsSlots},
        {"a later sector fails", EReadFailure::ALaterSector},
    };
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSGfxWorldRecord oRecord = oGfxSampleWorldRecord();
        if (rCase.m_eFailure == EReadFailure::ALaterSector)
            oRecord.m_oRoot.m_vChildren[1].m_oSector.m_vTriangles[0] = {0, 1, 3, 0};
        SMemberProbe oProbe;
        oProbe.m_eFailure = rCase.m_eFailure;
        oProbe.m_pAtomic = GfxAtomicCreate();
        ASSERT_NE(oProbe.m_pAtomic, nullptr);
        g_pMemberProbe = &oProbe;
        // The probe's world pointer dangles once this read has failed. The test only compares it
        // with null, to show that the constructor really found a world and added the atomic.
        EXPECT_EQ(WorldTestRead(WorldTestBytes(oRecord)), nullptr);
        g_pMemberProbe = nullptr;
        EXPECT_NE(oProbe.m_pWorld, nullptr);
        // If the atomic still named the world, the destruction on the next line would try to take
        // it out of a list in storage that has been freed. That is why this is checked before the
        // atomic is destroyed.
        EXPECT_EQ(GfxAtomicGetWorldData(oProbe.m_pAtomic)->m_pWorld, nullptr);
        EXPECT_EQ(GfxAtomicDestroy(oProbe.m_pAtomic), 1);
        GfxTakeError();
    }
}

namespace
{
constexpr std::uint32_t GiftSectorId = 0xF8;
constexpr std::uint32_t GiftWorldId = 0xF9;

enum class EGiftPath
{
    TheWorldIsDestroyed, // a world read whole, then destroyed
    TheReadFails,        // the world's slots refuse it: the read releases both sectors
};

enum class EGiftAct
{
    TheFreeGives,        // the destroy callback of the second sector's data gives the first sector data
    TheFreeGivesAndTakes, // the same, then frees what it gave
    TheDestructorGives,  // the second sector's extension destructor gives the first sector data
    TheFreeDestroys,     // the destroy callback destroys the world again: refused
};

// Two sectors, each given data by its construction; while the second is
// released, data is given to the first, released already.
struct SGiftProbe
{
    EGiftPath m_ePath = EGiftPath::TheWorldIsDestroyed;
    EGiftAct m_eAct = EGiftAct::TheFreeGives;
    // Keeps the callbacks passive except while a release is under way. The test sets it just
    // before it destroys the world; on the path where the read fails, the world's constructor sets
    // it, being the last point before the release begins.
    bool m_bReleasing = false;
    // Stays null when the read fails, since the caller never receives the world then. The destroy
    // callback has to look the world up from the sector in that case.
    GfxWorld* m_pWorld = nullptr; // the world read, while it is
    std::vector<GfxWorldSector*> m_vSectors;
    int m_iFrees = 0;
    int m_iGifts = 0;
    int m_iGiftFrees = 0;
};
SGiftProbe* g_pGiftProbe = nullptr;

void GiftFreed(GfxResEntry*)
{
    if (g_pGiftProbe)
        ++g_pGiftProbe->m_iGiftFrees;
}

// Works on the first sector after its own release. Its storage is still there because both sectors
// live in the world's block, which is freed last, but nothing will release the sector a second
// time. With a_bTakeItBack the gift is freed at once, and GiftFreed runs inside that call.
void GiftToTheFirst(SGiftProbe& a_rProbe, bool a_bTakeItBack)
{
    GfxWorldSector* const pFirst = a_rProbe.m_vSectors[0];
    GfxResEntry* const pGift = GfxResArenaAlloc(&pFirst->m_pInstanceData, &pFirst->m_oLife, 0, 16, &GiftFreed);
    ASSERT_NE(pGift, nullptr);
    ++a_rProbe.m_iGifts;
    if (a_bTakeItBack)
        EXPECT_EQ(GfxResArenaFree(pGift), 1);
}

void GiftSectorDataFreed(GfxResEntry* a_pEntry)
{
    SGiftProbe* pProbe = g_pGiftProbe;
    if (!pProbe)
        return;
    ++pProbe->m_iFrees;
    // The frees are counted before this test, so both sectors add to the total. Only user value 1,
    // the second sector's entry, leads to an act, because by then the first sector has been
    // released already. When the destructor is the one to give, this callback only counts.
    if (!pProbe->m_bReleasing || a_pEntry->m_uUserValue != 1 || pProbe->m_eAct == EGiftAct::TheDestructorGives)
        return;
    if (pProbe->m_eAct != EGiftAct::TheFreeDestroys)
    {
        GiftToTheFirst(*pProbe, pProbe->m_eAct == EGiftAct::TheFreeGivesAndTakes);
        return;
    }
    GfxWorld* const pWorld = pProbe->m_pWorld ? pProbe->m_pWorld : GfxWorldSectorGetWorld(pProbe->m_vSectors[1]);
    ASSERT_NE(pWorld, nullptr);
    // Sets aside the error already pending so that the refusal's code can be checked alone, then
    // puts it back. On the path where the read fails, the caller would otherwise lose the read's
    // own error.
    const GfxError oOwn = GfxTakeError();
    EXPECT_EQ(GfxWorldDestroy(pWorld), 0);
    EXPECT_EQ(GfxTakeError().m_uCode, GfxErrWorldBeingDestroyed);
    if (oOwn.m_uCode)
        GfxErrorSet(&oOwn);
}

void* GiftSectorConstruct(void* a_pObject, std::int32_t, std::int32_t)
{
    if (SGiftProbe* pProbe = g_pGiftProbe)
    {
        auto* pSector = static_cast<GfxWorldSector*>(a_pObject);
        EXPECT_NE(GfxResArenaAlloc(&pSector->m_pInstanceData, &pSector->m_oLife, std::uint32_t(pProbe->m_vSectors.size()),
                                   16, &GiftSectorDataFreed),
                  nullptr);
        pProbe->m_vSectors.push_back(pSector);
    }
    return a_pObject;
}

void* GiftSectorDestruct(void* a_pObject, std::int32_t, std::int32_t)
{
    // The size is tested before element 1 is used, so a release with fewer than two sectors cannot
    // index past the list. The address comparison picks the second sector, at a time when the
    // first has been released.
    SGiftProbe* pProbe = g_pGiftProbe;
    if (pProbe && pProbe->m_bReleasing && pProbe->m_eAct == EGiftAct::TheDestructorGives && pProbe->m_vSectors.size() == 2
        && a_pObject == pProbe->m_vSectors[1])
        GiftToTheFirst(*pProbe, false);
    return a_pObject;
}

// Starts the failure: it marks the release as begun and then refuses the world by answering null.
// The flag has to be set first, because the read releases both sectors as soon as this has
// returned.
void* GiftWorldConstruct(void* a_pObject, std::int32_t, std::int32_t)
{
    SGiftProbe* pProbe = g_pGiftProbe;
    if (pProbe && pProbe->m_ePath == EGiftPath::TheReadFails)
    {
        pProbe->m_bReleasing = true;
        return nullptr;
    }
    return a_pObject;
}

int GiftAttach()
{
    return GfxWorldLibraryAttach()
                   && GfxWorldSectorRegisterExtension(4, GiftSectorId, &GiftSectorConstruct, &GiftSectorDestruct, nullptr) >= 0
                   && GfxWorldRegisterExtension(4, GiftWorldId, &GiftWorldConstruct, &ReadReleaseNothing, nullptr) >= 0
               ? 1
               : 0;
}
} // namespace

// Data given to a sector already released, while another sector of the same
// world is released (by a destroy callback of that sector's data or by its
// extension's destructor), is left to the arena with no owner before the
// world's block is freed: its later eviction writes nothing there. A
// destruction of the world from there is refused.
TEST(GfxWorldSectorRelease, DataGivenToASectorReleasedAlreadyOutlivesTheBlockWithNoOwner)
{
    GfxStartedEngine oEngine(&GiftAttach);
    ASSERT_TRUE(oEngine.Started());
    ASSERT_EQ(GfxResArenaSetSize(1 << 16), 1);
    struct SCase
    {
        const char* m_pName;
        EGiftPath m_ePath;
        EGiftAct m_eAct;
        int m_iGifts;
        int m_iGiftFreesByTheRelease; // the rest is left to the eviction
    };
    const SCase aCases[] = {
        {"destroyed, the free gives", EGiftPath::TheWorldIsDestroyed, EGiftAct::TheFreeGives, 1, 0},
        {"destroyed, the free gives and takes back", EGiftPath::TheWorldIsDestroyed, EGiftAct::TheFreeGivesAndTakes, 1, 1},
        {"destroyed, the destructor gives", EGiftPath::TheWorldIsDestroyed, EGiftAct::TheDestructorGives, 1, 0},
        {"destroyed, the free destroys it again", EGiftPath::TheWorldIsDestroyed, EGiftAct::TheFreeDestroys, 0, 0},
        {"the read fails, the free gives", EGiftPath::TheReadFails, EGiftAct::TheFreeGives, 1, 0},
        {"the read fails, the free gives and takes back", EGiftPath::TheReadFails, EGiftAct::TheFreeGivesAndTakes, 1, 1},
        {"the read fails, the destructor gives", EGiftPath::TheReadFails, EGiftAct::TheDestructorGives, 1, 0},
        {"the read fails, the free destroys the world", EGiftPath::TheReadFails, EGiftAct::TheFreeDestroys, 0, 0},
    };
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        SGiftProbe oProbe;
        oProbe.m_ePath = rCase.m_ePath;
        oProbe.m_eAct = rCase.m_eAct;
        g_pGiftProbe = &oProbe;
        GfxWorld* const pWorld = WorldTestRead(WorldTestBytes(oGfxSampleWorldRecord()));
        // Holds on both paths, since both sectors are constructed before the world's extension
        // gets to refuse. On the failing path the pointers in the list are stale by now, and only
        // their number is looked at.
        ASSERT_EQ(oProbe.m_vSectors.size(), 2u);
        if (rCase.m_ePath == EGiftPath::TheWorldIsDestroyed)
        {
            ASSERT_NE(pWorld, nullptr);
            oProbe.m_bReleasing = true;
            oProbe.m_pWorld = pWorld;
            EXPECT_EQ(GfxWorldDestroy(pWorld), 1);
        }
        else
            EXPECT_EQ(pWorld, nullptr);
        // Take the case where the free gives: two sector entries are freed, one gift is made and
        // none is freed by the release. The gift is still in the arena at this point, without an
        // owner. When the gift is taken back at once, the gift count is 1 already.
        EXPECT_EQ(oProbe.m_iFrees, 2);
        EXPECT_EQ(oProbe.m_iGifts, rCase.m_iGifts);
        EXPECT_EQ(oProbe.m_iGiftFrees, rCase.m_iGiftFreesByTheRelease);
        oProbe.m_bReleasing = false;
        // Evicts the gifts that are left. After this each gift has been freed exactly once: the
        // count goes from 0 to 1 where the release left it behind, and stays at 1 where it had
        // been taken back. The sector entries must not be freed again, so their count stays 2.
        EXPECT_EQ(GfxResArenaSetSize(0), 1);
        EXPECT_EQ(oProbe.m_iFrees, 2);
        EXPECT_EQ(oProbe.m_iGiftFrees, rCase.m_iGifts);
        EXPECT_EQ(GfxResArenaSetSize(1 << 16), 1);
        g_pGiftProbe = nullptr;
        GfxTakeError();
    }
}

namespace
{
// The same ids as in the first group of read tests. They do not clash because each test starts an
// engine with its own attach function, and only that function's extensions are registered.
constexpr std::uint32_t KeptSectorId = 0xF6;
constexpr std::uint32_t KeptWorldId = 0xF7;

enum class EKeptAct
{
    Gives,         // the world's extension destructor gives the sector it kept data
    GivesAndTakes, // the same, then frees what it gave
    DestroysAgain, // it destroys the world again: refused
};

// A world created (its sector a record of its own) whose extension
// destructor acts on the sector its sector's constructor kept.
struct SKeptProbe
{
    EKeptAct m_eAct = EKeptAct::Gives;
    GfxWorld* m_pWorld = nullptr;
    GfxWorldSector* m_pSector = nullptr;
    // Set once the world has been created and checked. Before that the destructor below does
    // nothing, so a creation that failed and cleaned up after itself would not be counted.
    bool m_bDestroying = false;
    int m_iWorldDestructs = 0;
    int m_iGifts = 0;
    int m_iGiftFrees = 0;
};
SKeptProbe* g_pKeptProbe = nullptr;

void KeptGiftFreed(GfxResEntry*)
{
    if (g_pKeptProbe)
        ++g_pKeptProbe->m_iGiftFrees;
}

// Runs inside GfxWorldCreate, before the test has a world pointer to compare with. The sector is
// therefore only remembered here, and the test checks afterwards that it is the root of the world.
void* KeptSectorConstruct(void* a_pObject, std::int32_t, std::int32_t)
{
    if (g_pKeptProbe)
        g_pKeptProbe->m_pSector = static_cast<GfxWorldSector*>(a_pObject);
    return a_pObject;
}

// Called while the world is being destroyed, when the sector's record has not been freed yet. The
// gift is made through that record, so running the world's destructors after the sectors are freed
// would turn this into a write into freed storage.
void* KeptWorldDestruct(void* a_pObject, std::int32_t, std::int32_t)
{
    SKeptProbe* pProbe = g_pKeptProbe;
    if (!pProbe || !pProbe->m_bDestroying || a_pObject != pProbe->m_pWorld)
        return a_pObject;
    ++pProbe->m_iWorldDestructs;
    if (pProbe->m_eAct == EKeptAct::DestroysAgain)
    {
        EXPECT_EQ(GfxWorldDestroy(pProbe->m_pWorld), 0);
        EXPECT_EQ(GfxTakeError().m_uCode, GfxErrWorldBeingDestroyed);
        return a_pObject;
    }
    GfxWorldSector* const pSector = pProbe->m_pSector;
    GfxResEntry* const pGift = GfxResArenaAlloc(&pSector->m_pInstanceData, &pSector->m_oLife, 0, 16, &KeptGiftFreed);
    EXPECT_NE(pGift, nullptr);
    // A plain test instead of an ASSERT, because this function returns a pointer. It keeps a
    // failed allocation from being counted as a gift or passed on to be freed.
    if (!pGift)
        return a_pObject;
    ++pProbe->m_iGifts;
    if (pProbe->m_eAct == EKeptAct::GivesAndTakes)
        EXPECT_EQ(GfxResArenaFree(pGift), 1);
    return a_pObject;
}

int KeptAttach()
{
    return GfxWorldLibraryAttach()
                   && GfxWorldSectorRegisterExtension(4, KeptSectorId, &KeptSectorConstruct, &ReadReleaseNothing, nullptr) >= 0
                   && GfxWorldRegisterExtension(4, KeptWorldId, &ReadReleaseNothing, &KeptWorldDestruct, nullptr) >= 0
               ? 1
               : 0;
}
} // namespace

// A created world's extension destructors run while its sectors' records
// stand: data one gives a sector it kept is left to the arena with no owner
// before the record is freed, and its later eviction writes nothing there.
TEST(GfxWorldSectorRelease, ACreatedWorldsDestructorReachesItsSectorsRecord)
{
    GfxStartedEngine oEngine(&KeptAttach);
    ASSERT_TRUE(oEngine.Started());
    ASSERT_EQ(GfxResArenaSetSize(1 << 16), 1);
    struct SCase
    {
        const char* m_pName;
        EKeptAct m_eAct;
        int m_iGifts;
        int m_iGiftFreesByTheDestroy; // the rest is left to the eviction
    };
    const SCase aCases[] = {
        {"the destructor gives", EKeptAct::Gives, 1, 0},
        {"the destructor gives and takes back", EKeptAct::GivesAndTakes, 1, 1},
        {"the destructor destroys the world again", EKeptAct::DestroysAgain, 0, 0},
    };
    const GfxBBox oBox{{10, 10, 10}, {-10, -10, -10}};
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        SKeptProbe oProbe;
        oProbe.m_eAct = rCase.m_eAct;
        g_pKeptProbe = &oProbe;
        oProbe.m_pWorld = GfxWorldCreate(&oBox);
        ASSERT_NE(oProbe.m_pWorld, nullptr);
        // Confirms that the sector kept by the constructor is the one the world uses. Without this
        // the gift could go to some other record and the rest of the case would prove nothing.
        ASSERT_EQ(reinterpret_cast<GfxSector*>(oProbe.m_pSector), oProbe.m_pWorld->m_pRoot);
        oProbe.m_bDestroying = true;
        EXPECT_EQ(GfxWorldDestroy(oProbe.m_pWorld), 1);
        EXPECT_EQ(oProbe.m_iWorldDestructs, 1);
        EXPECT_EQ(oProbe.m_iGifts, rCase.m_iGifts);
        // A gift that was not taken back is still alive here although its sector is gone.
        // Shrinking the arena below then frees it and brings the count up to the number of gifts.
        EXPECT_EQ(oProbe.m_iGiftFrees, rCase.m_iGiftFreesByTheDestroy);
        oProbe.m_bDestroying = false;
        EXPECT_EQ(GfxResArenaSetSize(0), 1);
        EXPECT_EQ(oProbe.m_iGiftFrees, rCase.m_iGifts);
        EXPECT_EQ(GfxResArenaSetSize(1 << 16), 1);
        g_pKeptProbe = nullptr;
        GfxTakeError();
    }
}

namespace
{
constexpr std::uint32_t ReadGuardSectorId = 0xFA;
constexpr std::uint32_t ReadGuardWorldId = 0xFB;

enum class EReadCallOut
{
    TheFirstSectorsConstructor,
    TheSecondSectorsConstructor,
    TheSectorsChunkReader,
    TheSectorsRights,
    TheWorldsConstructor,
    TheWorldsChunkReader,
    TheWorldsRights,
};

// One call out of a read that would succeed destroys the world being read
// (found from the sector for a sector's), once or twice.
struct SReadGuardProbe
{
    EReadCallOut m_eCallOut = EReadCallOut::TheFirstSectorsConstructor;
    bool m_bTwice = false;
    int m_iDestroys = 0;
    // This and the next two are balances, not totals: construction adds 1 and destruction takes 1
    // away. At the end 0 means each was undone once, a positive value a leak and a negative one a
    // double release.
    int m_iSectorSlots = 0; // constructed, less destructed
    int m_iWorldSlots = 0;
    int m_iData = 0;        // sector data given, less freed
    std::vector<GfxWorldSector*> m_vSectors;
};
SReadGuardProbe* g_pReadGuardProbe = nullptr;

// Acts only for the call-out that the case names, and only once. The count goes up before the
// world is destroyed, so a callback reached from that call cannot start another destruction. A
// test can also set the count to 1 beforehand to keep this function quiet.
void ReadGuardDestroy(GfxWorld* a_pWorld, EReadCallOut a_eCallOut)
{
    SReadGuardProbe* pProbe = g_pReadGuardProbe;
    if (!pProbe || pProbe->m_eCallOut != a_eCallOut || pProbe->m_iDestroys)
        return;
    ASSERT_NE(a_pWorld, nullptr);
    ++pProbe->m_iDestroys;
    // Answers 1 because the request is accepted, though the read in progress still holds the world
    // and frees it when it stops. That is why the pointer can be used for a second call, which is
    // refused since the destruction is already under way.
    EXPECT_EQ(GfxWorldDestroy(a_pWorld), 1);
    if (pProbe->m_bTwice)
    {
        EXPECT_EQ(GfxWorldDestroy(a_pWorld), 0);
        EXPECT_EQ(GfxTakeError().m_uCode, GfxErrWorldBeingDestroyed);
    }
}

void ReadGuardDataFreed(GfxResEntry*)
{
    if (g_pReadGuardProbe)
        --g_pReadGuardProbe->m_iData;
}

// The slot and the data are counted before the world is destroyed, so that the release has
// something to balance. The size is looked at after push_back: 1 means this is the first sector,
// anything more is taken as the second.
void* ReadGuardSectorConstruct(void* a_pObject, std::int32_t, std::int32_t)
{
    SReadGuardProbe* pProbe = g_pReadGuardProbe;
    if (!pProbe)
        return a_pObject;
    auto* pSector = static_cast<GfxWorldSector*>(a_pObject);
    ++pProbe->m_iSectorSlots;
    EXPECT_NE(GfxResArenaAlloc(&pSector->m_pInstanceData, &pSector->m_oLife, 0, 16, &ReadGuardDataFreed), nullptr);
    ++pProbe->m_iData;
    pProbe->m_vSectors.push_back(pSector);
    ReadGuardDestroy(GfxWorldSectorGetWorld(pSector), pProbe->m_vSectors.size() == 1
                                                          ? EReadCallOut::TheFirstSectorsConstructor
                                                          : EReadCallOut::TheSecondSectorsConstructor);
    return a_pObject;
}

void* ReadGuardSectorDestruct(void* a_pObject, std::int32_t, std::int32_t)
{
    if (g_pReadGuardProbe)
        --g_pReadGuardProbe->m_iSectorSlots;
    return a_pObject;
}

GfxStream* ReadGuardSectorRead(GfxStream* a_pStream, std::int32_t a_iLength, void* a_pObject, std::int32_t, std::int32_t)
{
    // The chunk is consumed before the world is destroyed and the stream is returned as a success.
    // If the read stops after that, it is because of the destruction and not because this callback
    // reported a failure.
    if (!GfxStreamSkip(a_pStream, std::uint32_t(a_iLength)))
        return nullptr;
    ReadGuardDestroy(GfxWorldSectorGetWorld(static_cast<GfxWorldSector*>(a_pObject)), EReadCallOut::TheSectorsChunkReader);
    return a_pStream;
}

int ReadGuardSectorRights(void* a_pObject, std::int32_t, std::int32_t, std::uint32_t)
{
    ReadGuardDestroy(GfxWorldSectorGetWorld(static_cast<GfxWorldSector*>(a_pObject)), EReadCallOut::TheSectorsRights);
    return 1;
}

void* ReadGuardWorldConstruct(void* a_pObject, std::int32_t, std::int32_t)
{
    // The slot is counted before the destruction is requested. The destructor must then run for
    // this slot as well, although the constructor that filled it was the one that asked for the
    // end of the world.
    if (g_pReadGuardProbe)
        ++g_pReadGuardProbe->m_iWorldSlots;
    ReadGuardDestroy(static_cast<GfxWorld*>(a_pObject), EReadCallOut::TheWorldsConstructor);
    return a_pObject;
}

void* ReadGuardWorldDestruct(void* a_pObject, std::int32_t, std::int32_t)
{
    if (g_pReadGuardProbe)
        --g_pReadGuardProbe->m_iWorldSlots;
    return a_pObject;
}

GfxStream* ReadGuardWorldRead(GfxStream* a_pStream, std::int32_t a_iLength, void* a_pObject, std::int32_t, std::int32_t)
{
    if (!GfxStreamSkip(a_pStream, std::uint32_t(a_iLength)))
        return nullptr;
    ReadGuardDestroy(static_cast<GfxWorld*>(a_pObject), EReadCallOut::TheWorldsChunkReader);
    return a_pStream;
}

int ReadGuardWorldRights(void* a_pObject, std::int32_t, std::int32_t, std::uint32_t)
{
    ReadGuardDestroy(static_cast<GfxWorld*>(a_pObject), EReadCallOut::TheWorldsRights);
    return 1;
}

int ReadGuardAttach()
{
    return GfxWorldLibraryAttach()
                   && GfxWorldSectorRegisterExtension(4, ReadGuardSectorId, &ReadGuardSectorConstruct,
                                                      &ReadGuardSectorDestruct, nullptr)
                          >= 0
                   && GfxWorldSectorSetExtensionStreamCallbacks(ReadGuardSectorId, &ReadGuardSectorRead, nullptr, nullptr) >= 0
                   && GfxWorldSectorSetExtensionRightsCallback(ReadGuardSectorId, &ReadGuardSectorRights) >= 0
                   && GfxWorldRegisterExtension(4, ReadGuardWorldId, &ReadGuardWorldConstruct, &ReadGuardWorldDestruct,
                                                nullptr)
                          >= 0
                   && GfxWorldSetExtensionStreamCallbacks(ReadGuardWorldId, &ReadGuardWorldRead, nullptr, nullptr) >= 0
                   && GfxWorldSetExtensionRightsCallback(ReadGuardWorldId, &ReadGuardWorldRights) >= 0
               ? 1
               : 0;
}
} // namespace

// A call out of a read that would succeed (an extension's constructor, a
// chunk reader, a rights callback, of a sector or of the world) destroys the
// world: the destroy answers 1 (a second one is refused), the read stops and
// answers null, having released what it read and freed the world once, with
// nothing written into freed memory. Every slot constructed is destructed and
// every sector's data is freed. The read's failure says the world is being
// destroyed.
TEST(GfxWorldReadGuard, ACallOutOfTheReadThatDestroysTheWorldStopsIt)
{
    GfxStartedEngine oEngine(&ReadGuardAttach);
    ASSERT_TRUE(oEngine.Started());
    ASSERT_EQ(GfxResArenaSetSize(1 << 16), 1);
    // The id as four bytes, lowest first. The braces accept a 32-bit constant as a byte only
    // because its value fits; an id above 0xFF would not compile here and would have to be split
    // up.
    const std::vector<std::uint8_t> vRights = {ReadGuardWorldId, 0, 0, 0};
    struct SCase
    {
        const char* m_pName;
        EReadCallOut m_eCallOut;
        bool m_bTwice;
    };
    const SCase aCases[] = {
        {"the first sector's constructor", EReadCallOut::TheFirstSectorsConstructor, false},
        {"the second sector's constructor", EReadCallOut::TheSecondSectorsConstructor, false},
        {"the second sector's constructor, twice", EReadCallOut::TheSecondSectorsConstructor, true},
        {"the sector's chunk reader", EReadCallOut::TheSectorsChunkReader, false},
        {"the sector's rights callback", EReadCallOut::TheSectorsRights, false},
        {"the world's constructor", EReadCallOut::TheWorldsConstructor, false},
        {"the world's constructor, twice", EReadCallOut::TheWorldsConstructor, true},
        {"the world's chunk reader", EReadCallOut::TheWorldsChunkReader, false},
        {"the world's rights callback", EReadCallOut::TheWorldsRights, false},
    };
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSGfxWorldRecord oRecord = oGfxSampleWorldRecord();
        // A reference into the record, valid as long as the list of children is not changed. Both
        // extensions are appended through it.
        auto& rSectorExtensions = oRecord.m_oRoot.m_vChildren[0].m_oSector.m_vExtensions;
        // Every case carries the same four extensions, a data chunk and a rights chunk for the
        // sector and for the world. Each call-out is thus reached in an undisturbed read, and the
        // cases differ only in which of them destroys the world.
        rSectorExtensions.push_back({ReadGuardSectorId, {1, 2, 3, 4}});
        rSectorExtensions.push_back({GfxPipelineExtensionId, {ReadGuardSectorId, 0, 0, 0}});
        oRecord.m_vExtensions.push_back({ReadGuardWorldId, {1, 2, 3, 4}});
        oRecord.m_vExtensions.push_back({GfxPipelineExtensionId, vRights});
        SReadGuardProbe oProbe;
        oProbe.m_eCallOut = rCase.m_eCallOut;
        oProbe.m_bTwice = rCase.m_bTwice;
        g_pReadGuardProbe = &oProbe;
        GfxTakeError();
        GfxWorld* const pWorld = WorldTestRead(WorldTestBytes(oRecord));
        EXPECT_EQ(pWorld, nullptr);
        // Taken once into a local because taking it clears it, and two fields have to be compared.
        // A second call for the code would no longer see this error.
        const GfxError oError = GfxTakeError();
        EXPECT_EQ(oError.m_uPluginId, GfxWorldPluginId);
        EXPECT_EQ(oError.m_uCode, GfxErrWorldBeingDestroyed);
        EXPECT_EQ(oProbe.m_iDestroys, 1);
        EXPECT_EQ(oProbe.m_iSectorSlots, 0);
        EXPECT_EQ(oProbe.m_iWorldSlots, 0);
        EXPECT_EQ(oProbe.m_iData, 0);
        // Evicts anything still in the arena. The balance was 0 already, so an entry whose
        // callback ran a second time here would take it to -1.
        EXPECT_EQ(GfxResArenaSetSize(0), 1);
        EXPECT_EQ(oProbe.m_iData, 0);
        EXPECT_EQ(GfxResArenaSetSize(1 << 16), 1);
        g_pReadGuardProbe = nullptr;
        if (pWorld)
            GfxWorldDestroy(pWorld);
        GfxTakeError();
    }
    // Unprovoked, the same read succeeds.
    SReadGuardProbe oQuiet;
    oQuiet.m_iDestroys = 1; // no call out destroys
    g_pReadGuardProbe = &oQuiet;
    oSGfxWorldRecord oRecord = oGfxSampleWorldRecord();
    oRecord.m_vExtensions.push_back({ReadGuardWorldId, {1, 2, 3, 4}});
    GfxWorld* const pWorld = WorldTestRead(WorldTestBytes(oRecord));
    ASSERT_NE(pWorld, nullptr);
    EXPECT_EQ(GfxWorldDestroy(pWorld), 1);
    EXPECT_EQ(oQuiet.m_iSectorSlots, 0);
    EXPECT_EQ(oQuiet.m_iData, 0);
    g_pReadGuardProbe = nullptr;
}

namespace
{
constexpr std::uint32_t SectorChunkFirstId = 0xFC;
constexpr std::uint32_t SectorChunkSecondId = 0xFD;

enum class ESectorChunkAct
{
    TheFirstReader,
    TheFirstSize,
    TheFirstWriter,
    TheWorldsSize, // the world's own extension's size callback
};

// The first sector extension's reader, size or write callback, or the
// world's extension's size callback, destroys the world it is given (and, when asked, reads a new world from
// the same bytes, which may take the freed storage); the second extension's
// callbacks touch their slot, so one run on a freed sector is seen.
struct SSectorChunkProbe
{
    ESectorChunkAct m_eAct = ESectorChunkAct::TheFirstReader;
    // Reading a new world straight after the destruction may put it at the address of the old one.
    // A walk that recognised its world only by address would then carry on in the new one, which a
    // plain destruction would not reveal.
    bool m_bRebuild = false;
    const std::vector<std::uint8_t>* m_pBytes = nullptr;
    int m_iActs = 0;
    int m_iSecondCalls = 0; // after the act
    GfxWorld* m_pRebuilt = nullptr;
};
SSectorChunkProbe* g_pSectorChunkProbe = nullptr;

// The object is a world when the world's size callback calls and a sector otherwise, so the act
// decides how the pointer is read. The count is raised before the destruction and doubles as the
// guard against acting twice.
void SectorChunkAct(const void* a_pSector, ESectorChunkAct a_eAct)
{
    SSectorChunkProbe* pProbe = g_pSectorChunkProbe;
    if (!pProbe || pProbe->m_eAct != a_eAct || pProbe->m_iActs)
        return;
    ++pProbe->m_iActs;
    GfxWorld* pWorld = a_eAct == ESectorChunkAct::TheWorldsSize
                           ? static_cast<GfxWorld*>(const_cast<void*>(a_pSector))
                           : GfxWorldSectorGetWorld(static_cast<const GfxWorldSector*>(a_pSector));
    ASSERT_NE(pWorld, nullptr);
    EXPECT_EQ(GfxWorldDestroy(pWorld), 1);
    if (pProbe->m_bRebuild)
    {
        g_pSectorChunkProbe = nullptr; // the new world's read is left alone
        pProbe->m_pRebuilt = WorldTestRead(*pProbe->m_pBytes);
        // The probe is put back so that a call of the second extension after the act is still
        // counted. It was taken away for the new read, whose own calls to the second extension are
        // legitimate and must not be counted.
        g_pSectorChunkProbe = pProbe;
        EXPECT_NE(pProbe->m_pRebuilt, nullptr);
    }
}

// Does nothing until the act has happened, because before that the second extension is called in
// the ordinary way. Afterwards the call is counted and the slot is read through a volatile, so the
// access is not optimised away and a memory checker can see it.
void SectorChunkSecondTouches(const void* a_pObject, std::int32_t a_iOffset)
{
    if (!g_pSectorChunkProbe || !g_pSectorChunkProbe->m_iActs)
        return;
    ++g_pSectorChunkProbe->m_iSecondCalls;
    volatile std::uint8_t uSlot = static_cast<const std::uint8_t*>(a_pObject)[a_iOffset];
    (void)uSlot;
}

GfxStream* SectorChunkFirstRead(GfxStream* a_pStream, std::int32_t a_iLength, void* a_pObject, std::int32_t, std::int32_t)
{
    if (!GfxStreamSkip(a_pStream, std::uint32_t(a_iLength)))
        return nullptr;
    SectorChunkAct(a_pObject, ESectorChunkAct::TheFirstReader);
    return a_pStream;
}
// The slot is written out before the act, because it may lie in freed storage afterwards. The four
// bytes match what the size callback answers; the chunk's length is written from that answer, so
// the two have to agree.
GfxStream* SectorChunkFirstWrite(GfxStream* a_pStream, std::int32_t, void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    if (!GfxStreamWrite(a_pStream, static_cast<const std::uint8_t*>(a_pObject) + a_iOffset, 4))
        return nullptr;
    SectorChunkAct(a_pObject, ESectorChunkAct::TheFirstWriter);
    return a_pStream;
}
std::int32_t SectorChunkFirstSize(const void* a_pObject, std::int32_t, std::int32_t)
{
    SectorChunkAct(a_pObject, ESectorChunkAct::TheFirstSize);
    return 4;
}

GfxStream* SectorChunkSecondRead(GfxStream* a_pStream, std::int32_t a_iLength, void* a_pObject, std::int32_t a_iOffset,
                                 std::int32_t)
{
    SectorChunkSecondTouches(a_pObject, a_iOffset);
    return GfxStreamSkip(a_pStream, std::uint32_t(a_iLength)) ? a_pStream : nullptr;
}
GfxStream* SectorChunkSecondWrite(GfxStream* a_pStream, std::int32_t, void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    SectorChunkSecondTouches(a_pObject, a_iOffset);
    return GfxStreamWrite(a_pStream, static_cast<const std::uint8_t*>(a_pObject) + a_iOffset, 4) ? a_pStream : nullptr;
}
std::int32_t SectorChunkSecondSize(const void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    SectorChunkSecondTouches(a_pObject, a_iOffset);
    return 4;
}

// Answers 0 to match a writer that writes nothing. The callback is there only to be called while
// the sizes are summed, which happens before any of the world's data is complete in the stream.
std::int32_t SectorChunkWorldSize(const void* a_pObject, std::int32_t, std::int32_t)
{
    SectorChunkAct(a_pObject, ESectorChunkAct::TheWorldsSize);
    return 0;
}
GfxStream* SectorChunkWorldWrite(GfxStream* a_pStream, std::int32_t, void*, std::int32_t, std::int32_t)
{
    return a_pStream;
}

// Both ids are registered twice, once for sectors and once for worlds, as the two kinds keep
// separate lists. The world's second extension reuses the sector's second callbacks, which only
// touch their slot, so a walk that goes on over a destroyed world is seen as well.
int SectorChunkAttach()
{
    return GfxWorldLibraryAttach() && GfxWorldSectorRegisterExtension(4, SectorChunkFirstId, nullptr, nullptr, nullptr) >= 0
                   && GfxWorldSectorSetExtensionStreamCallbacks(SectorChunkFirstId, &SectorChunkFirstRead,
                                                                &SectorChunkFirstWrite, &SectorChunkFirstSize)
                          >= 0
                   && GfxWorldSectorRegisterExtension(4, SectorChunkSecondId, nullptr, nullptr, nullptr) >= 0
                   && GfxWorldSectorSetExtensionStreamCallbacks(SectorChunkSecondId, &SectorChunkSecondRead,
                                                                &SectorChunkSecondWrite, &SectorChunkSecondSize)
                          >= 0
                   && GfxWorldRegisterExtension(4, SectorChunkFirstId, nullptr, nullptr, nullptr) >= 0
                   && GfxWorldSetExtensionStreamCallbacks(SectorChunkFirstId, nullptr, &SectorChunkWorldWrite,
                                                          &SectorChunkWorldSize)
                          >= 0
                   && GfxWorldRegisterExtension(4, SectorChunkSecondId, nullptr, nullptr, nullptr) >= 0
                   && GfxWorldSetExtensionStreamCallbacks(SectorChunkSecondId, nullptr, &SectorChunkSecondWrite,
                                                          &SectorChunkSecondSize)
                          >= 0
               ? 1
               : 0;
}
} // namespace

// A sector's extension chunk is read and written, and the sizes of the
// world's and its sectors' chunks are summed, under the world's life: the
// first extension's reader, size or write callback destroys the world (and
// may read a new one into the freed storage). The second extension is not
// called after that, the read or write answers null and touches nothing of
// the world; a world read anew stays whole.
TEST(GfxWorldSectorChunk, ACallbackThatDestroysTheWorldEndsTheChunkWalk)
{
    GfxStartedEngine oEngine(&SectorChunkAttach);
    ASSERT_TRUE(oEngine.Started());
    oSGfxWorldRecord oRecord = oGfxSampleWorldRecord();
    auto& rSectorExtensions = oRecord.m_oRoot.m_vChildren[0].m_oSector.m_vExtensions;
    rSectorExtensions.push_back({SectorChunkFirstId, {1, 2, 3, 4}});
    rSectorExtensions.push_back({SectorChunkSecondId, {5, 6, 7, 8}});
    // Built once and used for each case. The probe keeps a pointer to it for the new read, so the
    // vector has to outlive the probes, which it does by standing outside the loop.
    const std::vector<std::uint8_t> vBytes = WorldTestBytes(oRecord);
    struct SCase
    {
        const char* m_pName;
        ESectorChunkAct m_eAct;
        bool m_bRebuild;
    };
    const SCase aCases[] = {
        {"the reader destroys", ESectorChunkAct::TheFirstReader, false},
        {"the reader destroys and reads anew", ESectorChunkAct::TheFirstReader, true},
        {"the size callback destroys", ESectorChunkAct::TheFirstSize, false},
        {"the size callback destroys and reads anew", ESectorChunkAct::TheFirstSize, true},
        {"the writer destroys", ESectorChunkAct::TheFirstWriter, false},
        {"the writer destroys and reads anew", ESectorChunkAct::TheFirstWriter, true},
        {"the world's size callback destroys", ESectorChunkAct::TheWorldsSize, false},
        {"the world's size callback destroys and reads anew", ESectorChunkAct::TheWorldsSize, true},
    };
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        SSectorChunkProbe oProbe;
        oProbe.m_eAct = rCase.m_eAct;
        oProbe.m_bRebuild = rCase.m_bRebuild;
        oProbe.m_pBytes = &vBytes;
        GfxTakeError();
        // For the reader the probe has to be in place before the read, as the read itself is what
        // gets interrupted. The other acts need a whole world first, so that one is read with no
        // probe set and the probe is installed just before the write.
        if (rCase.m_eAct == ESectorChunkAct::TheFirstReader)
        {
            g_pSectorChunkProbe = &oProbe;
            EXPECT_EQ(WorldTestRead(vBytes), nullptr);
            EXPECT_EQ(GfxTakeError().m_uCode, GfxErrWorldBeingDestroyed);
        }
        else
        {
            GfxWorld* const pWorld = WorldTestRead(vBytes);
            ASSERT_NE(pWorld, nullptr);
            g_pSectorChunkProbe = &oProbe;
            GfxWriteStream oOut;
            // The world is destroyed from inside this call, so pWorld dangles afterwards and is
            // not destroyed again here. Null is the only sign the caller gets from the write that
            // its world is gone.
            EXPECT_EQ(GfxWorldStreamWrite(pWorld, oOut.Get()), nullptr);
        }
        // Cleared before the new world is used below. Writing it calls the second extension's
        // callbacks as part of normal work, and they should find no probe to report to.
        g_pSectorChunkProbe = nullptr;
        EXPECT_EQ(oProbe.m_iActs, 1);
        EXPECT_EQ(oProbe.m_iSecondCalls, 0);
        if (oProbe.m_pRebuilt)
        {
            // The world read anew writes back whole.
            GfxWriteStream oOut;
            // Writing and measuring go through the tree and the extensions of the new world. If
            // the interrupted walk had written into storage that the new world took over, this is
            // where the damage would be expected to show, before the world is destroyed as the
            // last step.
            EXPECT_NE(GfxWorldStreamWrite(oProbe.m_pRebuilt, oOut.Get()), nullptr);
            EXPECT_EQ(oOut.Take().size(), 12 + GfxWorldStreamGetSize(oProbe.m_pRebuilt));
            EXPECT_EQ(GfxWorldDestroy(oProbe.m_pRebuilt), 1);
        }
    }
}
