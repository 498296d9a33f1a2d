/*
 * Exercises atomics, geometries, models, lights, cameras, materials and frames through create,
 * set, read, write, clone and destroy calls on a started engine. The first half checks plain
 * behaviour: interpolated and world spheres, the order and sharing of a model's members, refused
 * input and exact bytes written. The second half registers extension slots whose copy, destruct,
 * read, write or size callbacks change or destroy objects while the engine is still working on
 * them. Those callbacks take their orders from file-level variables, so a test arms its probe just
 * before the call it measures and disarms it before tidying up. Slots have to be registered by the
 * attach function given to the engine at its start, and reference counts, call counts and the
 * answers of destroy calls show that nothing is freed twice or left behind.
 */
#include "GfxWorldTestEngine.h"

#include "Legacy/Graphics/Extensions/GfxWorldMembership.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxCamera.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxLight.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Graphics/World/GfxWorld.h"

#include "Tools/LegacyRecords/oGfxGeometryRecords.h"
#include "Tools/LegacyRecords/oGfxWorldRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A fresh fixture, and so a fresh engine, is built for each test. The engine is a member, so it
// outlives the test body: whatever a body creates has to be destroyed before the body ends. A
// fatal failure in SetUp keeps googletest from running the body at all, so bodies may rely on a
// started engine.
struct GfxAtomicTest : ::testing::Test
{
    GfxWorldEngine m_oEngine;
    void SetUp() override { ASSERT_TRUE(m_oEngine.Started()); }
};

// Null stands for two outcomes, no model chunk in the bytes and a model chunk that could not be
// read, which is why tests that expect a refusal look at the error code as well. The stream lives
// just for this call, while the model returned belongs to the caller.
GfxModel* AtomicTestReadModel(const std::vector<std::uint8_t>& a_vBytes)
{
    GfxReadStream oStream(a_vBytes);
    GfxModel* pModel = nullptr;
    if (GfxStreamFindChunk(oStream.Get(), GfxChunkModel, nullptr, nullptr))
        pModel = GfxModelStreamRead(oStream.Get());
    return pModel;
}

// Without a_pbOk a failed write is a test failure by itself; with it the outcome is stored there
// and the caller judges it. The bytes are returned in both cases, so after a failure they may be
// an incomplete chunk and should not be read as a model.
std::vector<std::uint8_t> AtomicTestWriteModel(const GfxModel* a_pModel, bool* a_pbOk = nullptr)
{
    GfxWriteStream oOut;
    const bool bOk = GfxModelStreamWrite(a_pModel, oOut.Get()) != nullptr;
    if (a_pbOk)
        *a_pbOk = bOk;
    else
        EXPECT_TRUE(bOk);
    return oOut.Take();
}

// Serves the walks over a model's atomics, so the vector ends up in list order. The cast is
// unchecked: a_pData has to be the address of a std::vector<GfxAtomic*>. Atomics are appended, so
// a vector used for two walks would hold both.
GfxAtomic* AtomicTestCollect(GfxAtomic* a_pAtomic, void* a_pData)
{
    static_cast<std::vector<GfxAtomic*>*>(a_pData)->push_back(a_pAtomic);
    return a_pAtomic;
}

// A geometry with two morph targets of the given spheres.
VoRovorive* AtomicTestTwoSpheres(const GfxSphere& a_rA, const GfxSphere& a_rB)
{
    VoRovorive* pGeometry = GfxGeometryCreate(0, 0, 0);
    // A geometry comes with one morph target already, so one addition makes indexes 0 and 1 valid.
    // The target array is looked up through the geometry after the addition, never through a
    // pointer taken before it.
    GfxGeometryAddMorphTarget(pGeometry);
    pGeometry->m_pMorphTargets[0].m_oSphere = a_rA;
    pGeometry->m_pMorphTargets[1].m_oSphere = a_rB;
    return pGeometry;
}
} // namespace

TEST_F(GfxAtomicTest, InterpolatedSpheres)
{
    VoRovorive* pGeometry = AtomicTestTwoSpheres({{0, 0, 0}, 1}, {{2, 4, 6}, 3});
    GfxAtomic* pAtomic = GfxAtomicCreate();
    ASSERT_TRUE(GfxAtomicSetGeometry(pAtomic, pGeometry));
    // Two references: one from the creation, held by the test, and one taken by the atomic.
    // Setting the same geometry again must not take a third, or the count would never come back to
    // 1 once the atomic is gone.
    EXPECT_EQ(pGeometry->m_iRefCount, 2);
    EXPECT_TRUE(GfxAtomicSetGeometry(pAtomic, pGeometry)); // the same geometry: nothing changes
    EXPECT_EQ(pGeometry->m_iRefCount, 2);
    struct SCase
    {
        std::int16_t m_iStart, m_iEnd;
        float m_fPosition;
        GfxSphere m_oExpected;
    };
    // With spheres of radius 1 at the origin and radius 3 at (2, 4, 6), position 0.25 gives y = 0
    // + 0.25 * 4 = 1 and radius = 1 + 0.25 * 2 = 1.5. Equal start and end give that target's own
    // sphere. There are two targets, so an end of 2 or a start of 5 is out of range, and the
    // sphere of target 0 is expected instead of a read past the array.
    const SCase aCases[] = {
        {0, 1, 0.5f, {{1, 2, 3}, 2}}, {0, 1, 0.25f, {{0.5f, 1, 1.5f}, 1.5f}}, {1, 1, 0.5f, {{2, 4, 6}, 3}},
        {0, 2, 0.5f, {{0, 0, 0}, 1}}, {5, 1, 0.5f, {{0, 0, 0}, 1}},
    };
    for (const SCase& rCase : aCases)
    {
        pAtomic->m_oInterpolator.m_iStart = rCase.m_iStart;
        pAtomic->m_oInterpolator.m_iEnd = rCase.m_iEnd;
        pAtomic->m_oInterpolator.m_fPosition = rCase.m_fPosition;
        pAtomic->m_oInterpolator.m_fRecipTime = 1.0f;
        // The flag asks for the sphere to be worked out again. It has to be raised in each round,
        // because the call under test clears it, as checked below.
        pAtomic->m_oInterpolator.m_iFlags = GfxInterpolatorSphere;
        // The private flags start at zero so that the world sphere bit seen afterwards can have
        // come from this round's call and not from an earlier one. That bit tells the world sphere
        // getter that its stored result no longer fits the new local sphere.
        pAtomic->m_oHead.m_oObject.m_uPrivateFlags = 0;
        GfxInterpolateKeys(pAtomic);
        const GfxSphere& r = pAtomic->m_oBoundingSphere;
        EXPECT_FLOAT_EQ(r.m_vCentre.y, rCase.m_oExpected.m_vCentre.y) << rCase.m_iStart << rCase.m_iEnd;
        EXPECT_FLOAT_EQ(r.m_fRadius, rCase.m_oExpected.m_fRadius) << rCase.m_iStart << rCase.m_iEnd;
        EXPECT_EQ(pAtomic->m_oInterpolator.m_iFlags & GfxInterpolatorSphere, 0);
        EXPECT_EQ(pAtomic->m_oHead.m_oObject.m_uPrivateFlags & GfxAtomicPrivateWorldSphere, GfxAtomicPrivateWorldSphere);
    }
    GfxAtomicDestroy(pAtomic);
    // Destroying the atomic gives back its reference and leaves the test's own, so the geometry is
    // still alive and has to be destroyed separately.
    EXPECT_EQ(pGeometry->m_iRefCount, 1);
    GfxGeometryDestroy(pGeometry);
}

TEST_F(GfxAtomicTest, WorldSpheresFollowTheFrame)
{
    VoRovorive* pGeometry = AtomicTestTwoSpheres({{1, 0, 0}, 2}, {{0, 0, 0}, 1});
    GfxAtomic* pAtomic = GfxAtomicCreate();
    ASSERT_EQ(GfxAtomicSetGeometry(pAtomic, pGeometry), pAtomic);
    // This drops the test's reference and not the geometry itself: the atomic still holds one, and
    // destroying the atomic later frees it. There is therefore no geometry to destroy at the end
    // of the test.
    GfxGeometryDestroy(pGeometry);
    GfxFrame* pFrame = GfxFrameCreate();
    GfxAtomicSetFrame(pAtomic, pFrame);
    // The local sphere has its centre at (1, 0, 0) and radius 2, so moving the frame by (0, 10, 0)
    // puts the world centre at (1, 10, 0) and leaves the radius alone.
    const GfxVector3 vMove{0, 10, 0};
    GfxFrameTranslate(pFrame, &vMove);
    const GfxSphere* pWorld = GfxAtomicGetWorldBoundingSphere(pAtomic);
    EXPECT_FLOAT_EQ(pWorld->m_vCentre.x, 1.0f);
    EXPECT_FLOAT_EQ(pWorld->m_vCentre.y, 10.0f);
    EXPECT_FLOAT_EQ(pWorld->m_fRadius, 2.0f);
    const GfxVector3 vScale{2, 2, 2};
    GfxFrameScale(pFrame, &vScale, 1);
    // The sphere is asked for again after the frame changed, since the getter is what brings it up
    // to date. A scale of 2 on each axis turns the radius of 2 into 4; the tolerance allows for
    // the square roots or products on the way from the matrix to a scale.
    pWorld = GfxAtomicGetWorldBoundingSphere(pAtomic);
    EXPECT_NEAR(pWorld->m_fRadius, 4.0f, 1e-3f);
    // The atomic goes before the frame it hangs on, so it can take itself off a frame that is
    // still alive.
    GfxAtomicDestroy(pAtomic);
    GfxFrameDestroy(pFrame);
}

TEST_F(GfxAtomicTest, ModelsShareGeometriesAndReadMembersInReverse)
{
    // Three atomics in stream order A, B, C sharing geometry 0, on frames 0, 1, 1.
    oSGfxModelRecord oRecord;
    oRecord.m_vFrames = oGfxTwoFrameSkeleton();
    oRecord.m_vGeometries = {oGfxSampleTwoQuads()};
    // The flags are 4, 5 and 6 for A, B and C and act as name tags: after the read they show which
    // atomic stands at which place in the list. The geometry index is left at the record's
    // default, which the checks below show to be 0 for all three.
    for (std::int32_t i = 0; i < 3; ++i)
    {
        oSGfxAtomicRecord oAtomic;
        oAtomic.m_iFrame = i == 0 ? 0 : 1;
        oAtomic.m_iFlags = 4 + i; // tells them apart
        oRecord.m_vAtomics.push_back(oAtomic);
    }
    oSGfxLightRecord oLight;
    oLight.m_afColour[1] = 0.5f;
    oRecord.m_vLights = {{1, oLight}};
    oRecord.m_vCameras = {{0, {1, 1, 0, 0, 0.1f, 100, 50}}};
    oCGfxChunkBuilder oOut;
    oGfxWriteModelChunk(oOut, oRecord);
    GfxModel* pModel = AtomicTestReadModel(oOut.Bytes());
    ASSERT_NE(pModel, nullptr);
    EXPECT_EQ(GfxModelCountAtomics(pModel), 3);
    EXPECT_EQ(GfxModelCountLights(pModel), 1);
    EXPECT_EQ(GfxModelCountCameras(pModel), 1);
    std::vector<GfxAtomic*> vAtomics;
    EXPECT_EQ(pModel, GfxModelForAllAtomics(pModel, &AtomicTestCollect, &vAtomics));
    ASSERT_EQ(vAtomics.size(), 3u);
    // Flags 6 come first, so C, the last atomic read, heads the list: adding an atomic to a model
    // prepends it. Anything that pairs atomics with their place in a file has to allow for this
    // reversal.
    EXPECT_EQ(vAtomics[0]->m_oHead.m_oObject.m_uFlags, 6);
    EXPECT_EQ(vAtomics[2]->m_oHead.m_oObject.m_uFlags, 4);
    EXPECT_EQ(vAtomics[0]->m_pGeometry, vAtomics[2]->m_pGeometry);
    // One reference for each of the three atomics and none besides. Whatever references the reader
    // held while it matched indexes to geometries have been given back, otherwise the geometry
    // would outlive the model.
    EXPECT_EQ(vAtomics[0]->m_pGeometry->m_iRefCount, 3);
    EXPECT_EQ(GfxAtomicGetFrame(vAtomics[2]), GfxModelGetFrame(pModel));
    EXPECT_EQ(vAtomics[0]->m_pModel, pModel);
    // Written again: a geometry list of one and the atomics as C, B, A with geometry index 0.
    const std::vector<std::uint8_t> vBytes = AtomicTestWriteModel(pModel);
    // The size call counts the chunk's body without its own header of three words, so 12 bytes are
    // added to compare it with the whole output.
    EXPECT_EQ(vBytes.size(), 12 + GfxModelStreamGetSize(pModel));
    GfxReadStream oIn(vBytes);
    ASSERT_TRUE(GfxStreamFindChunk(oIn.Get(), GfxChunkModel, nullptr, nullptr));
    // The searches run forward through one stream, so their order has to follow the order in the
    // file: the geometry list first, then the atomics. Looking for an atomic first would pass over
    // the list.
    ASSERT_TRUE(GfxStreamFindChunk(oIn.Get(), GfxChunkGeometryList, nullptr, nullptr));
    std::int32_t iCount = 0;
    ASSERT_TRUE(GfxStreamFindChunk(oIn.Get(), GfxChunkStruct, nullptr, nullptr));
    ASSERT_TRUE(GfxStreamReadExact(oIn.Get(), &iCount, 4));
    EXPECT_EQ(iCount, 1);
    // The writer goes through the list from its head, so the order in the file is 6, 5, 4, the
    // reverse of the order first read. Reading and writing once more would turn it round again.
    for (std::int32_t iFlags : {6, 5, 4})
    {
        ASSERT_TRUE(GfxStreamFindChunk(oIn.Get(), GfxChunkAtomic, nullptr, nullptr));
        std::int32_t aiStruct[4] = {};
        ASSERT_TRUE(GfxStreamFindChunk(oIn.Get(), GfxChunkStruct, nullptr, nullptr));
        ASSERT_TRUE(GfxStreamReadExact(oIn.Get(), aiStruct, 16));
        // The second word is the geometry index and the third the flags. Index 0 in each atomic,
        // with a list count of 1, shows that the shared geometry was written once and not three
        // times.
        EXPECT_EQ(aiStruct[1], 0);
        EXPECT_EQ(aiStruct[2], iFlags);
    }
    // The hand-made walk above looks at a few words; reading the bytes back as a model shows that
    // the rest of the chunk is in order too.
    GfxModel* pAgain = AtomicTestReadModel(vBytes);
    ASSERT_NE(pAgain, nullptr);
    GfxModelDestroy(pAgain);
    GfxModelDestroy(pModel);
}

TEST_F(GfxAtomicTest, SampleModelAndAtomicRead)
{
    GfxModel* pModel = AtomicTestReadModel(oGfxSampleModel());
    ASSERT_NE(pModel, nullptr);
    ASSERT_EQ(GfxModelCountAtomics(pModel), 1);
    std::vector<GfxAtomic*> vAtomics;
    EXPECT_EQ(pModel, GfxModelForAllAtomics(pModel, &AtomicTestCollect, &vAtomics));
    GfxFrame* pRoot = GfxModelGetFrame(pModel);
    ASSERT_NE(pRoot, nullptr);
    EXPECT_EQ(GfxAtomicGetFrame(vAtomics[0]), pRoot->m_pChild);
    EXPECT_EQ(vAtomics[0]->m_pGeometry->m_iVertexCount, 6);
    EXPECT_EQ(vAtomics[0]->m_pGeometry->m_iTriangleCount, 4);
    EXPECT_FLOAT_EQ(vAtomics[0]->m_oBoundingSphere.m_vCentre.y, 0.5f);
    // The clone is checked for what is copied and what is shared. It gets a frame hierarchy of its
    // own, and its atomic sits on the matching child of that hierarchy, but it names the very
    // geometry of the source, which therefore lives until both models are gone.
    GfxModel* pClone = GfxModelClone(pModel);
    ASSERT_NE(pClone, nullptr);
    std::vector<GfxAtomic*> vCloned;
    EXPECT_EQ(pClone, GfxModelForAllAtomics(pClone, &AtomicTestCollect, &vCloned));
    ASSERT_EQ(vCloned.size(), 1u);
    EXPECT_EQ(GfxAtomicGetFrame(vCloned[0]), GfxModelGetFrame(pClone)->m_pChild);
    EXPECT_EQ(vCloned[0]->m_pGeometry, vAtomics[0]->m_pGeometry);
    EXPECT_EQ(pRoot->m_pChild->m_pRoot, pRoot); // the source's links are restored
    // The clone goes first and the source after it, which works because neither owns the other's
    // frames and the shared geometry is held by a reference from each side.
    GfxModelDestroy(pClone);
    GfxModelDestroy(pModel);

    const std::vector<std::uint8_t> vAtomic = oGfxSampleAtomic();
    GfxReadStream oIn(vAtomic);
    ASSERT_TRUE(GfxStreamFindChunk(oIn.Get(), GfxChunkAtomic, nullptr, nullptr));
    GfxAtomic* pAtomic = GfxAtomicStreamReadAlone(oIn.Get());
    ASSERT_NE(pAtomic, nullptr);
    // An atomic read alone carries its geometry inside its own chunk, so the atomic holds the sole
    // reference. Destroying the atomic is enough to free both.
    EXPECT_EQ(pAtomic->m_pGeometry->m_iRefCount, 1);
    EXPECT_EQ(pAtomic->m_oHead.m_oObject.m_uFlags, 5);
    GfxWriteStream oOut;
    ASSERT_TRUE(GfxAtomicStreamWriteAlone(pAtomic, oOut.Get()));
    const std::vector<std::uint8_t> vWritten = oOut.Take();
    // As with models, the size answered leaves out the atomic chunk's own 12-byte header.
    EXPECT_EQ(vWritten.size(), 12 + GfxAtomicStreamGetSize(pAtomic, false));
    GfxAtomicDestroy(pAtomic);
}

TEST_F(GfxAtomicTest, MalformedAtomicsAndModelsAreRefused)
{
    // Longer structs are read up to the record and skipped.
    oSGfxAtomicRecord oLong;
    oLong.m_bEmbedGeometry = true;
    oLong.m_oGeometry = oGfxSampleTwoQuads();
    // The struct is declared longer than the record the reader knows. The reader has to take the
    // fields it knows and then step over the surplus, or the geometry chunk that follows would be
    // looked for in the middle of the struct.
    oLong.m_uStructSize = 28;
    oCGfxChunkBuilder oLongOut;
    oGfxWriteAtomicChunk(oLongOut, oLong);
    {
        GfxReadStream oIn(oLongOut.Bytes());
        ASSERT_TRUE(GfxStreamFindChunk(oIn.Get(), GfxChunkAtomic, nullptr, nullptr));
        GfxAtomic* pAtomic = GfxAtomicStreamReadAlone(oIn.Get());
        ASSERT_NE(pAtomic, nullptr);
        // A position at the very end shows that the surplus bytes were skipped once and that the
        // embedded geometry was read in full, with nothing left over.
        EXPECT_EQ(oIn.Position(), oLongOut.Size());
        GfxAtomicDestroy(pAtomic);
    }
    struct SCase
    {
        const char* m_pName;
        // Takes a sound record and spoils one thing in it. Lambdas without captures convert to
        // this plain function pointer, so what a case does has to come from its argument alone.
        void (*m_pfnDamage)(oSGfxModelRecord&);
    };
    // The sound record has two frames, one geometry and one atomic, so the smallest bad values are
    // frame index 2 and geometry index 1. Negative indexes are tried too, since a check against
    // the upper end alone would let them through. The count of 1000000 with a single atomic chunk
    // must end in a refusal, not in a wait for members that never come.
    const SCase aCases[] = {
        {"atomic frame index past the list", [](oSGfxModelRecord& m) { m.m_vAtomics[0].m_iFrame = 2; }},
        {"negative atomic frame index", [](oSGfxModelRecord& m) { m.m_vAtomics[0].m_iFrame = -1; }},
        {"atomic geometry index past the list", [](oSGfxModelRecord& m) { m.m_vAtomics[0].m_iGeometry = 1; }},
        {"light frame index past the list", [](oSGfxModelRecord& m) { m.m_vLights = {{7, oSGfxLightRecord{}}}; }},
        {"camera frame index past the list", [](oSGfxModelRecord& m) { m.m_vCameras = {{-3, {1, 1, 0, 0, 1, 2, 3}}}; }},
        {"more atomics than chunks", [](oSGfxModelRecord& m) { m.m_iAtomicCount = 1000000; }},
        {"a second root frame",
         [](oSGfxModelRecord& m) {
             // The copy of the root is appended and its parent set to -1, which marks a frame
             // without a parent. A model has a single root frame, so a list with two has no valid
             // hierarchy.
             m.m_vFrames.push_back(m.m_vFrames[0]);
             m.m_vFrames.back().m_iParent = -1;
         }},
    };
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSGfxModelRecord oRecord;
        oRecord.m_vFrames = oGfxTwoFrameSkeleton();
        oRecord.m_vGeometries = {oGfxSampleTwoQuads()};
        oRecord.m_vAtomics = {oSGfxAtomicRecord{}};
        rCase.m_pfnDamage(oRecord);
        oCGfxChunkBuilder oOut;
        oGfxWriteModelChunk(oOut, oRecord);
        // Takes away an error left by an earlier case, so that the one looked at after the read
        // was raised by this read.
        GfxTakeError();
        EXPECT_EQ(AtomicTestReadModel(oOut.Bytes()), nullptr);
        EXPECT_NE(GfxTakeError().m_uCode, E_GFX_NOERROR);
    }
    // Every truncation of the sample fails cleanly.
    const std::vector<std::uint8_t> vModel = oGfxSampleModel();
    // Cuts at 0, 5, 10 and so on leave whole prefixes of the sample, some ending between words and
    // some inside one. The full length is never reached because the loop stops below it, so a null
    // answer is right for each cut.
    for (std::size_t uCut = 0; uCut < vModel.size(); uCut += 5)
    {
        EXPECT_EQ(AtomicTestReadModel(std::vector<std::uint8_t>(vModel.begin(), vModel.begin() + std::ptrdiff_t(uCut))), nullptr);
        // The error of this cut is taken so that it does not stay behind for the next one or for
        // later code.
        GfxTakeError();
    }
}

TEST_F(GfxAtomicTest, WritesThatCannotBeMadeFailCleanly)
{
    // An atomic without a geometry.
    GfxModel* pModel = GfxModelCreate();
    GfxFrame* pRoot = GfxFrameCreate();
    GfxModelSetFrame(pModel, pRoot);
    GfxAtomic* pAtomic = GfxAtomicCreate();
    GfxAtomicSetFrame(pAtomic, pRoot);
    GfxModelAddAtomic(pModel, pAtomic);
    // Starts as true and is expected to be false, so the check can pass only if the helper really
    // stored the outcome.
    bool bOk = true;
    AtomicTestWriteModel(pModel, &bOk);
    EXPECT_FALSE(bOk);
    // A model that cannot be written is given size 0 rather than a length that no write would
    // match.
    EXPECT_EQ(GfxModelStreamGetSize(pModel), 0u);
    // A light on a frame outside the model's hierarchy.
    VoRovorive* pGeometry = GfxGeometryCreate(3, 1, 0x02);
    ASSERT_EQ(GfxAtomicSetGeometry(pAtomic, pGeometry), pAtomic);
    // The atomic has its own reference by now, so this drops the test's and the geometry lives on
    // with the atomic.
    GfxGeometryDestroy(pGeometry);
    // The same model now writes. This shows that the geometry was the one thing wanting before,
    // and that the failure below comes from the light and from nothing else.
    AtomicTestWriteModel(pModel, &bOk);
    EXPECT_TRUE(bOk);
    // Members are written with the index of their frame in the model's frame list. A frame outside
    // the hierarchy has no such index, so a light on it leaves the writer with nothing to store.
    GfxFrame* pElsewhere = GfxFrameCreate();
    GfxLight* pLight = GfxLightCreate(2);
    GfxLightSetFrame(pLight, pElsewhere);
    GfxModelAddLight(pModel, pLight);
    EXPECT_EQ(GfxLightGetModel(pLight), pModel);
    AtomicTestWriteModel(pModel, &bOk);
    EXPECT_FALSE(bOk);
    GfxModelDestroy(pModel);
    // The model destroyed its light and its own hierarchy, but this frame was never part of that
    // hierarchy and is still the test's to destroy.
    GfxFrameDestroy(pElsewhere);
    // Cloning a model whose atomic has no frame: module error 5, no clone.
    pModel = GfxModelCreate();
    GfxModelSetFrame(pModel, GfxFrameCreate());
    GfxModelAddAtomic(pModel, GfxAtomicCreate());
    // Clears older errors, so that the plugin id and code compared below belong to the clone that
    // fails.
    GfxTakeError();
    EXPECT_EQ(GfxModelClone(pModel), nullptr);
    const GfxError oError = GfxTakeError();
    EXPECT_EQ(oError.m_uPluginId, GfxWorldPluginId);
    EXPECT_EQ(oError.m_uCode, GfxErrAtomicWithoutFrame);
    GfxModelDestroy(pModel);
}

TEST_F(GfxAtomicTest, LightsConesColoursAndChunks)
{
    GfxLight* pLight = GfxLightCreate(2);
    ASSERT_NE(pLight, nullptr);
    EXPECT_EQ(pLight->m_uLightFrame, 0); // the render frame counter (1 once the world module opened) less 1
    EXPECT_EQ(pLight->m_oHead.m_oObject.m_uFlags, 3);
    struct SCase
    {
        float m_fAngle;
        bool m_bTaken;
        float m_fStored;
    };
    // The cone is stored as minus the cosine of its angle: 0 becomes -cos(0) = -1 and pi becomes
    // 1. The accepted range runs from 0 to pi with both ends included; 3.2 lies above it and -0.1
    // below, so both are refused with a null answer.
    for (const SCase& rCase : {SCase{0.0f, true, -1.0f}, SCase{3.1415927f, true, 1.0f}, SCase{3.2f, false, 0}, SCase{-0.1f, false, 0}})
    {
        // A value that none of the accepted angles of this table produces. Finding 0.25 afterwards
        // shows that a refused angle left the field as it was.
        pLight->m_fMinusCosCone = 0.25f;
        EXPECT_EQ(GfxLightSetConeAngle(pLight, rCase.m_fAngle) != nullptr, rCase.m_bTaken) << rCase.m_fAngle;
        EXPECT_FLOAT_EQ(pLight->m_fMinusCosCone, rCase.m_bTaken ? rCase.m_fStored : 0.25f) << rCase.m_fAngle;
    }
    GfxLightSetConeAngle(pLight, 1.0f);
    // The getter has to undo both the sign and the cosine, so the angle returns within a small
    // rounding error and not bit for bit.
    EXPECT_NEAR(GfxLightGetConeAngle(pLight), 1.0f, 1e-5f);
    pLight->m_fRadius = 5.0f;
    GfxWriteStream oOut;
    ASSERT_TRUE(GfxLightStreamWrite(pLight, oOut.Get()));
    const std::vector<std::uint8_t> vBytes = oOut.Take();
    // The length of 48 is made up of the struct's header and body, 12 + 24, and one empty chunk of
    // 12 bytes at the end. The struct holds the radius, three colour channels, the stored cone
    // value and one packed word: in 0x00020003 the upper half is the light's type 2 and the lower
    // half its flags 3.
    const std::vector<std::uint8_t> vExpected =
        GfxWords({0x12, 48, 0x1C020065, 1, 24, 0x1C020065, GfxFloatWord(5), GfxFloatWord(1), GfxFloatWord(1), GfxFloatWord(1),
                  GfxFloatWord(pLight->m_fMinusCosCone), 0x00020003, 3, 0, 0x1C020065});
    EXPECT_EQ(vBytes, vExpected);
    GfxLightDestroy(pLight);
    // Grey flags from the colour read; a 32-byte struct is read to 24 and skipped.
    struct SColour
    {
        float m_afColour[3];
        bool m_bGrey;
    };
    // Grey means that all three channels are equal. The second colour differs from the first in
    // green alone, so a test of just red against blue would give the wrong answer.
    for (const SColour& rColour : {SColour{{0.5f, 0.5f, 0.5f}, true}, SColour{{0.5f, 0.4f, 0.5f}, false}})
    {
        oSGfxLightRecord oRecord;
        std::copy(rColour.m_afColour, rColour.m_afColour + 3, oRecord.m_afColour);
        // The packed word again has the type in its upper half and the flags in its lower half,
        // here type 1 and flags 2, as compared after the read.
        oRecord.m_uWord = 0x00010002;
        oRecord.m_uStructSize = 32;
        oCGfxChunkBuilder oChunk;
        oGfxWriteLightChunk(oChunk, oRecord);
        GfxReadStream oIn(oChunk.Bytes());
        ASSERT_TRUE(GfxStreamFindChunk(oIn.Get(), GfxChunkLight, nullptr, nullptr));
        GfxLight* pRead = GfxLightStreamRead(oIn.Get());
        ASSERT_NE(pRead, nullptr);
        // The bit is derived from the colour while reading and is masked out here, because other
        // private flags may be set alongside it.
        EXPECT_EQ((pRead->m_oHead.m_oObject.m_uPrivateFlags & GfxLightPrivateGrey) != 0, rColour.m_bGrey);
        EXPECT_EQ(pRead->m_oHead.m_oObject.m_uSubType, 1);
        EXPECT_EQ(pRead->m_oHead.m_oObject.m_uFlags, 2);
        EXPECT_EQ(pRead->m_oColour.m_fAlpha, 1.0f);
        // The struct is 8 bytes longer than the 24 the reader uses. Ending exactly at the chunk's
        // end shows that these bytes were passed over before the next chunk was read.
        EXPECT_EQ(oIn.Position(), oChunk.Size());
        GfxLightDestroy(pRead);
    }
}

namespace
{
// What an atomic copy callback does when the atomic it copies is
// s_pGfxModelCloneAt.
enum class EGfxModelCloneAct
{
    Nothing,
    TakeOut,      // takes s_pGfxModelCloneOther out of the model
    Destroy,      // destroys s_pGfxModelCloneOther
    Rebuild,      // destroys it and adds a new atomic on its frame to the model
    Add,          // adds a new atomic on s_pGfxModelCloneFrame to the model
    DestroyModel, // destroys the source model
};
// Copy callbacks receive just the copy, the source and two numbers, so what to do and with which
// objects is handed over through these variables. The test sets them before each clone, and they
// are of use only while the model they name is alive.
EGfxModelCloneAct s_eGfxModelCloneAct = EGfxModelCloneAct::Nothing;
// Doubles as a trigger and a receipt: the callback compares its source with it and sets it to null
// when it acts, and the test reads the null as proof that the callback ran.
const void* s_pGfxModelCloneAt = nullptr;
GfxAtomic* s_pGfxModelCloneOther = nullptr;
GfxModel* s_pGfxModelCloneModel = nullptr;
GfxFrame* s_pGfxModelCloneFrame = nullptr;

// The new atomic belongs to the model it is added to, so the caller has nothing to free. It has no
// geometry, which a clone accepts; it does need a frame, because a clone of an atomic without one
// is refused.
GfxAtomic* GfxModelCloneNewAtomic()
{
    GfxAtomic* pAtomic = GfxAtomicCreate();
    GfxAtomicSetFrame(pAtomic, s_pGfxModelCloneFrame);
    GfxModelAddAtomic(s_pGfxModelCloneModel, pAtomic);
    return pAtomic;
}

// Runs for each atomic the clone copies but acts for one of them. It answers a_pDest whatever it
// did, so its return value gives the engine no hint that the source model has changed or gone.
void* GfxModelCloneActCopy(void* a_pDest, const void* a_pSource, std::int32_t, std::int32_t)
{
    if (a_pSource != s_pGfxModelCloneAt)
        return a_pDest;
    // Cleared before anything is done, so that the callback cannot act a second time however the
    // walk goes on. The pointer is compared as an address and never followed.
    s_pGfxModelCloneAt = nullptr;
    switch (s_eGfxModelCloneAct)
    {
    case EGfxModelCloneAct::Nothing: break;
    case EGfxModelCloneAct::TakeOut: GfxModelRemoveAtomic(s_pGfxModelCloneModel, s_pGfxModelCloneOther); break;
    case EGfxModelCloneAct::Destroy: GfxAtomicDestroy(s_pGfxModelCloneOther); break;
    case EGfxModelCloneAct::Rebuild:
        // The old atomic is destroyed before the new one is made, which gives the new one the
        // chance to land in the same storage. A walk that knew Y by its address alone could then
        // take the new atomic for Y.
        GfxAtomicDestroy(s_pGfxModelCloneOther);
        GfxModelCloneNewAtomic();
        break;
    case EGfxModelCloneAct::Add: GfxModelCloneNewAtomic(); break;
    case EGfxModelCloneAct::DestroyModel: GfxModelDestroy(s_pGfxModelCloneModel); break;
    }
    return a_pDest;
}
int GfxAttachModelCloneAct()
{
    // The slot is registered after the world library has attached. A negative answer to the
    // registration means failure, and the attach function reports 0 then, so the engine's start
    // fails instead of the test running without its callback.
    return GfxWorldLibraryAttach() && GfxAtomicRegisterExtension(4, 0xF2, nullptr, nullptr, &GfxModelCloneActCopy) >= 0 ? 1 : 0;
}
} // namespace

// The model's atomics X, Y, Z are cloned in list order; a callback acts on Y
// while X is copied. Y taken out, destroyed or rebuilt is passed over; an
// atomic added waits; the source model destroyed fails the clone.
TEST(GfxModelCloneWalk, AtomicCopyCallbacksThatChangeTheSourceModel)
{
    GfxStartedEngine oEngine(&GfxAttachModelCloneAct);
    ASSERT_TRUE(oEngine.Started());
    struct SCase
    {
        const char* m_pszName;
        EGfxModelCloneAct m_eAct;
        std::int32_t m_iCloned; // atomics of the clone; -1: no clone
    };
    // The source has three atomics. Without Y two are left to clone, so taking out, destroying and
    // rebuilding it all give 2: the rebuilt one counts as newly added. An atomic added during the
    // walk is not cloned, so that case stays at 3 and not 4.
    const SCase aCases[] = {
        {"nothing", EGfxModelCloneAct::Nothing, 3},   {"take out Y", EGfxModelCloneAct::TakeOut, 2},
        {"destroy Y", EGfxModelCloneAct::Destroy, 2}, {"rebuild Y", EGfxModelCloneAct::Rebuild, 2},
        {"add one", EGfxModelCloneAct::Add, 3},       {"destroy the model", EGfxModelCloneAct::DestroyModel, -1},
    };
    for (const SCase& c : aCases)
    {
        GfxModel* pModel = GfxModelCreate();
        GfxFrame* pRoot = GfxFrameCreate();
        GfxModelSetFrame(pModel, pRoot);
        GfxAtomic* apAtomics[3] = {};
        for (int i = 2; i >= 0; --i) // prepended: the list reads X, Y, Z
        {
            // Each atomic gets its own child frame, so Y can be destroyed or replaced without
            // disturbing the frames of X and Z.
            GfxFrame* pFrame = GfxFrameCreate();
            GfxFrameAddChild(pRoot, pFrame);
            apAtomics[i] = GfxAtomicCreate();
            GfxAtomicSetFrame(apAtomics[i], pFrame);
            GfxModelAddAtomic(pModel, apAtomics[i]);
        }
        s_eGfxModelCloneAct = c.m_eAct;
        s_pGfxModelCloneAt = apAtomics[0];
        s_pGfxModelCloneOther = apAtomics[1];
        s_pGfxModelCloneModel = pModel;
        // Y's frame is fetched before the clone starts, since by the time a new atomic needs it Y
        // may already have been destroyed.
        s_pGfxModelCloneFrame = GfxAtomicGetFrame(apAtomics[1]);
        GfxModel* pClone = GfxModelClone(pModel);
        EXPECT_EQ(nullptr, s_pGfxModelCloneAt) << c.m_pszName; // the callback acted
        EXPECT_EQ(c.m_iCloned, pClone ? GfxModelCountAtomics(pClone) : -1) << c.m_pszName;
        if (pClone)
        {
            std::vector<GfxAtomic*> vCloned;
            EXPECT_EQ(pClone, GfxModelForAllAtomics(pClone, &AtomicTestCollect, &vCloned));
            // No atomic of the clone may hang in the source's hierarchy, or it would lose its
            // frame when the source is destroyed. Comparing roots shows this for any depth.
            for (GfxAtomic* pAtomic : vCloned)
                EXPECT_EQ(GfxModelGetFrame(pClone), GfxFrameGetRoot(GfxAtomicGetFrame(pAtomic))) << c.m_pszName;
            GfxModelDestroy(pClone);
        }
        if (c.m_eAct == EGfxModelCloneAct::TakeOut)
            GfxAtomicDestroy(apAtomics[1]); // before the frame it hangs on
        // When the callback destroyed the source model, its frames and atomics went with it, so
        // neither may be looked at or destroyed again here.
        if (c.m_eAct != EGfxModelCloneAct::DestroyModel)
        {
            // The clone must leave the source's frames with their own root, also when the source
            // changed under it; a frame still pointing into the clone would dangle once the clone
            // is destroyed.
            EXPECT_EQ(pRoot, GfxFrameGetRoot(GfxAtomicGetFrame(apAtomics[0]))) << c.m_pszName;
            GfxModelDestroy(pModel);
        }
    }
    // The remaining variables still name destroyed objects, but the trigger pointer is null and
    // the act is back to nothing, so later copies in the same run do nothing.
    s_eGfxModelCloneAct = EGfxModelCloneAct::Nothing;
}

namespace
{
// Counts framed objects of any kind through their common base. a_pData has to point at a
// std::int32_t that the caller has set to zero.
GfxFramedObject* AtomicTestCountObjects(GfxFramedObject* a_pObject, void* a_pData)
{
    ++*static_cast<std::int32_t*>(a_pData);
    return a_pObject;
}
} // namespace

// A frame that goes takes the atomics, lights and cameras hanging on it off
// it: they are frameless, a new frame (the pool may build it in the freed
// one's storage) starts with none of them, and they can be set on it again
// or destroyed without touching the frame that went.
TEST_F(GfxAtomicTest, ObjectsOfAFrameThatGoesAreLeftFrameless)
{
    enum class EGoes
    {
        Destroy,          // GfxFrameDestroy of the frame
        DestroyHierarchy, // GfxFrameDestroyHierarchy of its root
    };
    // The two ways differ in what is left: destroying the one frame leaves its root alive, while
    // destroying the hierarchy takes the root as well. That is why the root is destroyed at the
    // end of the first round only.
    for (const EGoes eGoes : {EGoes::Destroy, EGoes::DestroyHierarchy})
    {
        const char* pszName = eGoes == EGoes::Destroy ? "destroy" : "destroy the hierarchy";
        GfxFrame* pRoot = GfxFrameCreate();
        GfxFrame* pFrame = GfxFrameCreate();
        GfxFrameAddChild(pRoot, pFrame);
        GfxAtomic* pAtomic = GfxAtomicCreate();
        GfxLight* pLight = GfxLightCreate(2);
        GfxCamera* pCamera = GfxCameraCreate();
        ASSERT_TRUE(pAtomic && pLight && pCamera);
        GfxAtomicSetFrame(pAtomic, pFrame);
        GfxLightSetFrame(pLight, pFrame);
        GfxCameraSetFrame(pCamera, pFrame);
        // The frame goes while three objects still hang on it. If one of them kept its pointer,
        // later calls on that object would work on freed storage, or on the new frame that took
        // its place.
        if (eGoes == EGoes::Destroy)
            GfxFrameDestroy(pFrame);
        else
            GfxFrameDestroyHierarchy(pRoot);
        EXPECT_EQ(nullptr, GfxAtomicGetFrame(pAtomic)) << pszName;
        EXPECT_EQ(nullptr, GfxLightGetFrame(pLight)) << pszName;
        EXPECT_EQ(nullptr, GfxCameraGetFrame(pCamera)) << pszName;
        // A new frame with an atomic of its own; the light moves onto it.
        GfxFrame* pNew = GfxFrameCreate();
        GfxAtomic* pOwn = GfxAtomicCreate();
        GfxAtomicSetFrame(pOwn, pNew);
        // This happens after the new frame has an object of its own. Had the atomic still been
        // linked to the old frame, and the new one been built in that storage, unlinking it here
        // would damage the new frame's list.
        GfxAtomicDestroy(pAtomic);
        GfxLightSetFrame(pLight, pNew);
        GfxCameraDestroy(pCamera);
        // Two objects are expected, the atomic made for the new frame and the light moved onto it.
        // The old atomic and the camera, both destroyed by now, must not appear in the list.
        std::int32_t iObjects = 0;
        EXPECT_EQ(pNew, GfxFrameForAllObjects(pNew, &AtomicTestCountObjects, &iObjects)) << pszName;
        EXPECT_EQ(2, iObjects) << pszName;
        EXPECT_EQ(pNew, GfxLightGetFrame(pLight)) << pszName;
        EXPECT_EQ(pNew, GfxAtomicGetFrame(pOwn)) << pszName;
        GfxLightDestroy(pLight);
        GfxAtomicDestroy(pOwn);
        GfxFrameDestroy(pNew);
        if (eGoes == EGoes::Destroy)
            GfxFrameDestroy(pRoot);
    }
}

namespace
{
// What a slot's copy callback does to a material or camera clone.
enum class EGfxObjectCloneAct
{
    Nothing,
    Add,     // makes another object of the kind
    TakeOut, // a material: drops a second reference to the source; a camera: takes the source off its frame
    DestroySource, // destroys the source
    RebuildSource, // destroys the source and makes another (in its storage when the pool gives it back)
    DestroyCopy,   // destroys the copy
    RebuildCopy,   // destroys the copy and makes another
};
// Lets one loop run the same cases for materials and cameras. The objects travel as void*, and
// each function casts back to its own type, so the functions of one entry must never be used on an
// object of another.
struct SGfxObjectCloneKind
{
    const char* m_pszName;
    void* (*m_pfnCreate)();
    void* (*m_pfnClone)(void* a_pObject);
    void (*m_pfnDestroy)(void* a_pObject);
    void (*m_pfnTakeOut)(void* a_pObject);
    void (*m_pfnBeforeTakeOut)(void* a_pObject); // null: nothing
    bool m_bFramed;                              // the clone is on the source's frame
};
EGfxObjectCloneAct s_eGfxObjectCloneAct = EGfxObjectCloneAct::Nothing;
// Points at the table entry in use. The table is local to the test, so the pointer is good just
// while the test's loop runs.
const SGfxObjectCloneKind* s_pGfxObjectCloneKind = nullptr;
// Set by the first copy callback after the test clears it. It limits the action to one per clone
// and shows the test that the callback was reached.
bool s_bGfxObjectCloneActed = false;
bool s_bGfxObjectCloneSameStorage = false; // a rebuilt object took the storage of the one destroyed
std::vector<void*> s_vGfxObjectCloneMade;  // objects the callback made
std::int32_t s_iGfxObjectCloneLive = 0;    // constructed minus destructed, of both kinds

// The copy callback for both kinds; what it does comes from the table entry and not from the type
// of its arguments. It returns a_pDest even when it has just destroyed that very object, so the
// clone has to find out by other means that source or copy is gone.
void* GfxObjectCloneActCopy(void* a_pDest, const void* a_pSource, std::int32_t, std::int32_t)
{
    if (s_bGfxObjectCloneActed)
        return a_pDest;
    // Raised before the action, so that nothing the action sets off can make the callback act
    // again.
    s_bGfxObjectCloneActed = true;
    const SGfxObjectCloneKind& k = *s_pGfxObjectCloneKind;
    // The source arrives as const, but the acts that take it out or destroy it need to change it.
    // The object was created as a normal one by the test, so casting the const away is allowed.
    void* pSource = const_cast<void*>(a_pSource);
    switch (s_eGfxObjectCloneAct)
    {
    case EGfxObjectCloneAct::Nothing:
        break;
    case EGfxObjectCloneAct::Add:
        s_vGfxObjectCloneMade.push_back(k.m_pfnCreate());
        break;
    case EGfxObjectCloneAct::TakeOut:
        k.m_pfnTakeOut(pSource);
        break;
    case EGfxObjectCloneAct::DestroySource:
        k.m_pfnDestroy(pSource);
        break;
    case EGfxObjectCloneAct::RebuildSource:
        k.m_pfnDestroy(pSource);
        s_vGfxObjectCloneMade.push_back(k.m_pfnCreate());
        // The old pointer is compared by address only, since the object behind it has been
        // destroyed. Equal addresses are the hard case: the engine then finds a live object where
        // the source was, and it is not the source.
        s_bGfxObjectCloneSameStorage = s_vGfxObjectCloneMade.back() == pSource;
        break;
    case EGfxObjectCloneAct::DestroyCopy:
        k.m_pfnDestroy(a_pDest);
        break;
    case EGfxObjectCloneAct::RebuildCopy:
        k.m_pfnDestroy(a_pDest);
        s_vGfxObjectCloneMade.push_back(k.m_pfnCreate());
        s_bGfxObjectCloneSameStorage = s_vGfxObjectCloneMade.back() == a_pDest;
        break;
    }
    return a_pDest;
}
// Paired with the destructor below for both kinds. The balance counts the objects whose slots were
// built and not yet taken down, including a copy that the engine makes and throws away itself,
// which the test never sees.
void* GfxObjectCloneConstruct(void* a_pObject, std::int32_t, std::int32_t)
{
    ++s_iGfxObjectCloneLive;
    return a_pObject;
}
void* GfxObjectCloneDestruct(void* a_pObject, std::int32_t, std::int32_t)
{
    --s_iGfxObjectCloneLive;
    return a_pObject;
}
// The engine's free lists: plain (each object its own allocation) or pooled
// (a destroyed object's storage is the next one made). The pooled pair is
// installed after the engine's init made entries the plain way: those are
// still given back that way.
bool s_bGfxObjectClonePooled = false;
// Tries the pool first and hands the entry to GfxFree when the pool does not know it. Both routes
// are needed after the switch of the hooks, because entries made earlier came from a different
// allocator than those made later.
GfxFreeList* GfxObjectCloneFreeEither(GfxFreeList* a_pList, void* a_pEntry)
{
    if (!GfxFreeListFreePooled(a_pList, a_pEntry))
        GfxFree(a_pEntry);
    return a_pList;
}
int GfxAttachObjectCloneAct()
{
    if (s_bGfxObjectClonePooled)
    {
        // The hooks are replaced before the world library attaches and the slots are registered.
        // The objects the test creates later are then served from the pool, which is what makes
        // reuse of their storage predictable.
        g_pGfxEngine->m_pfnFreeListAlloc = &GfxFreeListAllocPooled;
        g_pGfxEngine->m_pfnFreeListFree = &GfxObjectCloneFreeEither;
    }
    // The two kinds register the same id and the same three callbacks. Each has its own registry,
    // so the id does not clash.
    return GfxWorldLibraryAttach() &&
                   GfxMaterialRegisterExtension(4, 0xF3, &GfxObjectCloneConstruct, &GfxObjectCloneDestruct,
                                                &GfxObjectCloneActCopy) >= 0 &&
                   GfxCameraRegisterExtension(4, 0xF3, &GfxObjectCloneConstruct, &GfxObjectCloneDestruct,
                                              &GfxObjectCloneActCopy) >= 0
               ? 1
               : 0;
}

GfxFrame* s_pGfxObjectCloneFrame = nullptr;     // the cameras' frame
GfxTexture* s_pGfxObjectCloneTexture = nullptr; // the source material's texture
} // namespace

// A material or a camera is cloned while its one slot's copy callback acts.
// Made objects and a source reference dropped leave the clone alone; the
// source or the copy destroyed (also with another built in its storage)
// fails it: null, the copy destroyed once, the new objects untouched.
TEST(GfxObjectClone, CopyCallbacksThatDestroyTheSourceOrTheCopyFailTheClone)
{
    for (const bool bPooled : {false, true})
    {
        // Set before the engine is started, since the attach function reads it during the start.
        // Setting it later would leave the round running on the allocator of the round before.
        s_bGfxObjectClonePooled = bPooled;
        GfxStartedEngine oEngine(&GfxAttachObjectCloneAct);
        ASSERT_TRUE(oEngine.Started());
        s_pGfxObjectCloneFrame = GfxFrameCreate();
        s_pGfxObjectCloneTexture = GfxTextureCreate(nullptr);
        ASSERT_TRUE(s_pGfxObjectCloneFrame && s_pGfxObjectCloneTexture);
        // Creating a material gives it the shared texture, and creating a camera puts it on the
        // shared frame, so a clone that goes wrong shows up in the texture's count or in the frame
        // of the copy. Both create functions return the object itself through the answer of the
        // set call.
        const SGfxObjectCloneKind aKinds[] = {
            {"material",
             []() -> void*
             {
                 GfxMaterial* pMaterial = GfxMaterialCreate();
                 return GfxMaterialSetTexture(pMaterial, s_pGfxObjectCloneTexture);
             },
             [](void* a_p) -> void* { return GfxMaterialClone(static_cast<GfxMaterial*>(a_p)); },
             [](void* a_p) { GfxMaterialDestroy(static_cast<GfxMaterial*>(a_p)); },
             [](void* a_p) { GfxMaterialDestroy(static_cast<GfxMaterial*>(a_p)); },
             [](void* a_p) { GfxMaterialAddRef(static_cast<GfxMaterial*>(a_p)); }, // the reference dropped
             false},
            {"camera", []() -> void* { return GfxCameraSetFrame(GfxCameraCreate(), s_pGfxObjectCloneFrame); },
             [](void* a_p) -> void* { return GfxCameraClone(static_cast<GfxCamera*>(a_p)); },
             [](void* a_p) { GfxCameraDestroy(static_cast<GfxCamera*>(a_p)); },
             [](void* a_p) { GfxCameraSetFrame(static_cast<GfxCamera*>(a_p), nullptr); }, nullptr, true},
        };
        struct SCase
        {
            const char* m_pszName;
            EGfxObjectCloneAct m_eAct;
            bool m_bCloned;
        };
        // Failure is expected exactly where the source or the copy is destroyed. Making another
        // object or taking something out leaves both alive, so the clone goes through.
        const SCase aCases[] = {
            {"nothing", EGfxObjectCloneAct::Nothing, true},
            {"add one", EGfxObjectCloneAct::Add, true},
            {"take out", EGfxObjectCloneAct::TakeOut, true},
            {"destroy the source", EGfxObjectCloneAct::DestroySource, false},
            {"rebuild the source", EGfxObjectCloneAct::RebuildSource, false},
            {"destroy the copy", EGfxObjectCloneAct::DestroyCopy, false},
            {"rebuild the copy", EGfxObjectCloneAct::RebuildCopy, false},
        };
        for (const SGfxObjectCloneKind& k : aKinds)
            for (const SCase& c : aCases)
            {
                const std::string sName =
                    std::string(bPooled ? "pooled " : "") + k.m_pszName + ": " + c.m_pszName;
                void* pSource = k.m_pfnCreate();
                ASSERT_NE(nullptr, pSource) << sName;
                // For a material, taking out drops one of two references: the count goes from 1 to
                // 2 here, back to 1 in the callback, and to 0 when the test destroys the source.
                // Without this step the callback would drop the last one and the case would turn
                // into destroying the source.
                if (c.m_eAct == EGfxObjectCloneAct::TakeOut && k.m_pfnBeforeTakeOut)
                    k.m_pfnBeforeTakeOut(pSource);
                s_eGfxObjectCloneAct = c.m_eAct;
                s_pGfxObjectCloneKind = &k;
                s_bGfxObjectCloneActed = false;
                s_bGfxObjectCloneSameStorage = false;
                s_vGfxObjectCloneMade.clear();
                // When this answers null the copy is gone already, destroyed by the callback or by
                // the engine, so the test has nothing to free for it.
                void* pClone = k.m_pfnClone(pSource);
                EXPECT_TRUE(s_bGfxObjectCloneActed) << sName;
                EXPECT_EQ(c.m_bCloned, pClone != nullptr) << sName;
                const bool bRebuilt = c.m_eAct == EGfxObjectCloneAct::RebuildSource ||
                                      c.m_eAct == EGfxObjectCloneAct::RebuildCopy;
                if (bPooled && bRebuilt)
                    EXPECT_TRUE(s_bGfxObjectCloneSameStorage) << sName; // the case is what it says
                // Also holds in the case where the callback takes the source camera off its frame:
                // the clone is still expected on the frame the source had when the cloning began.
                if (pClone && k.m_bFramed)
                    EXPECT_EQ(s_pGfxObjectCloneFrame, GfxCameraGetFrame(static_cast<GfxCamera*>(pClone)))
                        << sName;
                if (pClone)
                    k.m_pfnDestroy(pClone);
                const bool bSourceGone = c.m_eAct == EGfxObjectCloneAct::DestroySource ||
                                         c.m_eAct == EGfxObjectCloneAct::RebuildSource;
                // In the cases that destroy the source the pointer is stale, and in the pooled
                // round it may even name the new object, which is destroyed through the list of
                // made objects. Destroying it here as well would free that object twice.
                if (!bSourceGone)
                    k.m_pfnDestroy(pSource);
                for (void* pMade : s_vGfxObjectCloneMade)
                    k.m_pfnDestroy(pMade);
                // Every object built was destroyed once; the texture is the test's alone again.
                EXPECT_EQ(0, s_iGfxObjectCloneLive) << sName;
                // The material source, its clone and the materials made each hold a reference
                // while they live. A count of 1 shows that all were given back, and not one too
                // many.
                EXPECT_EQ(1, s_pGfxObjectCloneTexture->m_iRefCount) << sName;
            }
        s_eGfxObjectCloneAct = EGfxObjectCloneAct::Nothing;
        s_vGfxObjectCloneMade.clear();
        // The texture and the frame are released while this round's engine is still running; the
        // engine object goes out of scope at the end of the loop body.
        GfxTextureRelease(s_pGfxObjectCloneTexture);
        GfxFrameDestroy(s_pGfxObjectCloneFrame);
    }
    // Puts the default back, so a later engine started with this attach function uses plain
    // allocations.
    s_bGfxObjectClonePooled = false;
}

namespace
{
// The phases of a model's destruction, each met by the destructor of an
// extension slot of what it destroys then: the model's own, its atomic's, its
// light's, its camera's, and those of the frames of its hierarchy.
enum class EModelPhase
{
    TheModel,
    ItsAtomics,
    ItsLights,
    ItsCameras,
    ItsFrames,
};
// What the destructor does to the dying model, or around it.
enum class EModelPhaseAct
{
    AddALoneLight,
    AddAnotherModelsLight,
    AddTheDyingLightAgain, // in the lights' phase
    AddALoneCamera,
    AddAnotherModelsCamera,
    AddTheDyingCameraAgain, // in the cameras' phase
    AddALoneAtomic,
    SetALoneFrame,
    LinkALoneFrameUnderItsRoot, // taken into the hierarchy before its frames' phase
    DestroyAnotherModel,
    DestroyAModelOnItsRoot,  // another model naming the dying one's root frame as its own
    DestroyAModelOnItsChild, // another model naming the root's child as its root
    DestroyTheWorld,
};

// Carries the orders for one destruction in and the answers out. The pointers are borrowed: the
// test creates the objects and works out afterwards which of them the destruction took along.
struct SModelPhaseProbe
{
    EModelPhase m_ePhase = EModelPhase::TheModel;
    EModelPhaseAct m_eAct = EModelPhaseAct::AddALoneLight;
    GfxModel* m_pModel = nullptr; // the dying one
    GfxAtomic* m_pItsAtomic = nullptr;
    GfxLight* m_pItsLight = nullptr;
    GfxCamera* m_pItsCamera = nullptr;
    GfxModel* m_pOther = nullptr;  // with a light, a camera, an atomic and a root frame of its own
    GfxModel* m_pSharer = nullptr; // on a frame of the dying model's hierarchy
    GfxLight* m_pOthersLight = nullptr;
    GfxCamera* m_pOthersCamera = nullptr;
    GfxWorld* m_pWorld = nullptr; // the dying model, its light and its camera are in it
    GfxLight* m_pLoneLight = nullptr;
    GfxCamera* m_pLoneCamera = nullptr;
    GfxAtomic* m_pLoneAtomic = nullptr;
    GfxFrame* m_pLoneFrame = nullptr;
    GfxFrame* m_pRoot = nullptr; // the dying model's
    GfxFrame* m_pLinkAnswer = nullptr;
    // Stops a second action, and proves the first. The proof matters because null is both the
    // starting value of m_pAnswer and the answer expected, so without this count a callback that
    // never ran would look like a refusal.
    int m_iActs = 0;
    GfxModel* m_pAnswer = nullptr; // an add's or a set's
    // Starts at -1, which neither a destroy that was carried out, 1, nor one that was refused, 0,
    // would leave.
    int m_iDestroyAnswer = -1;
};
// Null except around the one destroy call under test. The same slots also run when the test tidies
// up its other objects, and they do nothing then.
SModelPhaseProbe* g_pModelPhaseProbe = nullptr;

// Called by the slot destructors of all five kinds. It acts for the phase chosen in the probe and
// for the object that belongs to the dying model, and records the answer for the test to judge.
void ModelPhaseAct(EModelPhase a_ePhase, const void* a_pObject)
{
    SModelPhaseProbe* pProbe = g_pModelPhaseProbe;
    // The last condition also covers nesting. Destroying another model from here runs the same
    // slot destructors for that model, and these calls come back to this function while the first
    // is still under way.
    if (!pProbe || pProbe->m_ePhase != a_ePhase || pProbe->m_iActs)
        return;
    // Indexed by the phase, so the order has to follow EModelPhase. The null for the frames means
    // that any frame will do: the first frame destroyed triggers the action.
    const void* const apPhaseObjects[] = {pProbe->m_pModel, pProbe->m_pItsAtomic, pProbe->m_pItsLight,
                                          pProbe->m_pItsCamera, nullptr};
    const void* pPhaseObject = apPhaseObjects[int(a_ePhase)];
    if (pPhaseObject && pPhaseObject != a_pObject)
        return;
    // Counted before the action and not after it, otherwise the nested calls that the action
    // causes would act again, without end when a model is destroyed.
    ++pProbe->m_iActs;
    switch (pProbe->m_eAct)
    {
    case EModelPhaseAct::AddALoneLight:
        pProbe->m_pAnswer = GfxModelAddLight(pProbe->m_pModel, pProbe->m_pLoneLight);
        break;
    case EModelPhaseAct::AddAnotherModelsLight:
        pProbe->m_pAnswer = GfxModelAddLight(pProbe->m_pModel, pProbe->m_pOthersLight);
        break;
    case EModelPhaseAct::AddTheDyingLightAgain:
        pProbe->m_pAnswer = GfxModelAddLight(pProbe->m_pModel, pProbe->m_pItsLight);
        break;
    case EModelPhaseAct::AddALoneCamera:
        pProbe->m_pAnswer = GfxModelAddCamera(pProbe->m_pModel, pProbe->m_pLoneCamera);
        break;
    case EModelPhaseAct::AddAnotherModelsCamera:
        pProbe->m_pAnswer = GfxModelAddCamera(pProbe->m_pModel, pProbe->m_pOthersCamera);
        break;
    case EModelPhaseAct::AddTheDyingCameraAgain:
        pProbe->m_pAnswer = GfxModelAddCamera(pProbe->m_pModel, pProbe->m_pItsCamera);
        break;
    case EModelPhaseAct::AddALoneAtomic:
        pProbe->m_pAnswer = GfxModelAddAtomic(pProbe->m_pModel, pProbe->m_pLoneAtomic);
        break;
    case EModelPhaseAct::SetALoneFrame:
        pProbe->m_pAnswer = GfxModelSetFrame(pProbe->m_pModel, pProbe->m_pLoneFrame);
        break;
    case EModelPhaseAct::LinkALoneFrameUnderItsRoot:
        pProbe->m_pLinkAnswer = GfxFrameAddChild(pProbe->m_pRoot, pProbe->m_pLoneFrame);
        break;
    case EModelPhaseAct::DestroyAnotherModel:
        pProbe->m_iDestroyAnswer = GfxModelDestroy(pProbe->m_pOther);
        break;
    case EModelPhaseAct::DestroyAModelOnItsRoot:
    case EModelPhaseAct::DestroyAModelOnItsChild:
        pProbe->m_iDestroyAnswer = GfxModelDestroy(pProbe->m_pSharer);
        break;
    case EModelPhaseAct::DestroyTheWorld:
        pProbe->m_iDestroyAnswer = GfxWorldDestroy(pProbe->m_pWorld);
        break;
    }
}

// The registration takes plain function pointers and the callback is not told its phase. Making
// the phase a template argument gives each registry a function of its own that knows it.
template <EModelPhase t_ePhase> void* ModelPhaseDestruct(void* a_pObject, std::int32_t, std::int32_t)
{
    ModelPhaseAct(t_ePhase, a_pObject);
    return a_pObject;
}

constexpr std::uint32_t ModelPhaseSlotId = 0xF7;

// One id in five registries, one for each kind whose destruction is a phase. The world library is
// attached first, so these slots stand behind the library's own.
int GfxAttachModelPhaseSlots()
{
    return GfxWorldLibraryAttach() &&
                   GfxModelRegisterExtension(4, ModelPhaseSlotId, nullptr,
                                             &ModelPhaseDestruct<EModelPhase::TheModel>, nullptr) >= 0 &&
                   GfxAtomicRegisterExtension(4, ModelPhaseSlotId, nullptr,
                                              &ModelPhaseDestruct<EModelPhase::ItsAtomics>, nullptr) >= 0 &&
                   GfxLightRegisterExtension(4, ModelPhaseSlotId, nullptr,
                                             &ModelPhaseDestruct<EModelPhase::ItsLights>, nullptr) >= 0 &&
                   GfxCameraRegisterExtension(4, ModelPhaseSlotId, nullptr,
                                              &ModelPhaseDestruct<EModelPhase::ItsCameras>, nullptr) >= 0 &&
                   GfxFrameRegisterExtension(4, ModelPhaseSlotId, nullptr,
                                             &ModelPhaseDestruct<EModelPhase::ItsFrames>, nullptr) >= 0
               ? 1
               : 0;
}
} // namespace

// A callback of any phase of a model's destruction can add no light, camera
// or atomic to the dying model, nor set its frame: the call answers null and
// changes nothing, so what the caller holds is neither destroyed with the
// model nor left naming it. Another model or the world destroyed there goes
// on its own; the dying model's destruction ends as it would have.
TEST(GfxModelTeardown, ACallbackOfEachPhaseCannotGiveTheDyingModelMembersAndMayDestroyOthers)
{
    GfxStartedEngine oEngine(&GfxAttachModelPhaseSlots);
    ASSERT_TRUE(oEngine.Started());
    struct SPhase
    {
        const char* m_pName;
        EModelPhase m_ePhase;
    };
    const SPhase aPhases[] = {
        {"the model's slots", EModelPhase::TheModel}, {"its atomics", EModelPhase::ItsAtomics},
        {"its lights", EModelPhase::ItsLights},       {"its cameras", EModelPhase::ItsCameras},
        {"its frames", EModelPhase::ItsFrames},
    };
    struct SAct
    {
        const char* m_pName;
        EModelPhaseAct m_eAct;
    };
    const SAct aActs[] = {
        {"add a lone light", EModelPhaseAct::AddALoneLight},
        {"add another model's light", EModelPhaseAct::AddAnotherModelsLight},
        {"add the dying light again", EModelPhaseAct::AddTheDyingLightAgain},
        {"add a lone camera", EModelPhaseAct::AddALoneCamera},
        {"add another model's camera", EModelPhaseAct::AddAnotherModelsCamera},
        {"add the dying camera again", EModelPhaseAct::AddTheDyingCameraAgain},
        {"add a lone atomic", EModelPhaseAct::AddALoneAtomic},
        {"set a lone frame", EModelPhaseAct::SetALoneFrame},
        {"link a lone frame under its root", EModelPhaseAct::LinkALoneFrameUnderItsRoot},
        {"destroy another model", EModelPhaseAct::DestroyAnotherModel},
        {"destroy a model on its root frame", EModelPhaseAct::DestroyAModelOnItsRoot},
        {"destroy a model on its child frame", EModelPhaseAct::DestroyAModelOnItsChild},
        {"destroy the world", EModelPhaseAct::DestroyTheWorld},
    };
    // Five phases times thirteen actions are 65 pairs. The two actions that add a dying member
    // again run in one phase each, which drops eight pairs and leaves 57. A new world and new
    // objects are built for each pair, so no pair depends on the one before.
    for (const SPhase& rPhase : aPhases)
        for (const SAct& rAct : aActs)
        {
            // The dying light or camera is added again just from its own destructor, where it is
            // being destroyed and yet still readable. In other phases the call would test
            // something else, or use a member already freed.
            if ((rAct.m_eAct == EModelPhaseAct::AddTheDyingLightAgain &&
                 rPhase.m_ePhase != EModelPhase::ItsLights) ||
                (rAct.m_eAct == EModelPhaseAct::AddTheDyingCameraAgain &&
                 rPhase.m_ePhase != EModelPhase::ItsCameras))
                continue;
            SCOPED_TRACE(std::string(rPhase.m_pName) + ": " + rAct.m_pName);
            SModelPhaseProbe oProbe;
            oProbe.m_ePhase = rPhase.m_ePhase;
            oProbe.m_eAct = rAct.m_eAct;
            // The corner with the larger values comes first in this box type.
            const GfxBBox oBox{{30, 30, 30}, {-30, -30, -30}};
            oProbe.m_pWorld = GfxWorldCreate(&oBox);
            ASSERT_NE(oProbe.m_pWorld, nullptr);

            // The dying model: a root with a child, which carries its atomic,
            // light and camera.
            oProbe.m_pModel = GfxModelCreate();
            GfxFrame* const pRoot = GfxFrameCreate();
            GfxFrame* const pChild = GfxFrameCreate();
            oProbe.m_pItsAtomic = GfxAtomicCreate();
            oProbe.m_pItsLight = GfxLightCreate(1);
            oProbe.m_pItsCamera = GfxCameraCreate();
            ASSERT_TRUE(oProbe.m_pModel && pRoot && pChild && oProbe.m_pItsAtomic && oProbe.m_pItsLight &&
                        oProbe.m_pItsCamera);
            ASSERT_EQ(GfxFrameAddChild(pRoot, pChild), pRoot);
            ASSERT_EQ(GfxModelSetFrame(oProbe.m_pModel, pRoot), oProbe.m_pModel);
            oProbe.m_pRoot = pRoot;
            GfxAtomicSetFrame(oProbe.m_pItsAtomic, pChild);
            GfxLightSetFrame(oProbe.m_pItsLight, pChild);
            GfxCameraSetFrame(oProbe.m_pItsCamera, pChild);
            ASSERT_EQ(GfxModelAddAtomic(oProbe.m_pModel, oProbe.m_pItsAtomic), oProbe.m_pModel);
            ASSERT_EQ(GfxModelAddLight(oProbe.m_pModel, oProbe.m_pItsLight), oProbe.m_pModel);
            ASSERT_EQ(GfxModelAddCamera(oProbe.m_pModel, oProbe.m_pItsCamera), oProbe.m_pModel);
            // The model, its light and its camera are entered in the world by separate calls.
            // Destroying the model therefore has three lists of the world to clear, and each is
            // looked at after the destruction.
            ASSERT_EQ(GfxModelAddToWorld(oProbe.m_pWorld, oProbe.m_pModel), oProbe.m_pWorld);
            ASSERT_EQ(GfxLightAddToWorld(oProbe.m_pWorld, oProbe.m_pItsLight), oProbe.m_pWorld);
            ASSERT_EQ(GfxCameraAddToWorld(oProbe.m_pWorld, oProbe.m_pItsCamera), oProbe.m_pWorld);

            // Another model with members of its own, and lone members.
            oProbe.m_pOther = GfxModelCreate();
            GfxFrame* const pOthersRoot = GfxFrameCreate();
            GfxAtomic* const pOthersAtomic = GfxAtomicCreate();
            oProbe.m_pOthersLight = GfxLightCreate(1);
            oProbe.m_pOthersCamera = GfxCameraCreate();
            oProbe.m_pLoneLight = GfxLightCreate(1);
            oProbe.m_pLoneCamera = GfxCameraCreate();
            oProbe.m_pLoneAtomic = GfxAtomicCreate();
            oProbe.m_pLoneFrame = GfxFrameCreate();
            ASSERT_TRUE(oProbe.m_pOther && pOthersRoot && pOthersAtomic && oProbe.m_pOthersLight &&
                        oProbe.m_pOthersCamera && oProbe.m_pLoneLight && oProbe.m_pLoneCamera &&
                        oProbe.m_pLoneAtomic && oProbe.m_pLoneFrame);
            ASSERT_EQ(GfxModelSetFrame(oProbe.m_pOther, pOthersRoot), oProbe.m_pOther);
            ASSERT_EQ(GfxModelAddAtomic(oProbe.m_pOther, pOthersAtomic), oProbe.m_pOther);
            ASSERT_EQ(GfxModelAddLight(oProbe.m_pOther, oProbe.m_pOthersLight), oProbe.m_pOther);
            ASSERT_EQ(GfxModelAddCamera(oProbe.m_pOther, oProbe.m_pOthersCamera), oProbe.m_pOther);
            // The sharing model names a frame it does not own alone, the dying model's root or the
            // child that carries the members. Its destruction in the middle of the other must not
            // free frames that the outer one is still walking, nor leave the outer one to free
            // them again.
            if (rAct.m_eAct == EModelPhaseAct::DestroyAModelOnItsRoot ||
                rAct.m_eAct == EModelPhaseAct::DestroyAModelOnItsChild)
            {
                oProbe.m_pSharer = GfxModelCreate();
                ASSERT_NE(oProbe.m_pSharer, nullptr);
                GfxFrame* const pShared =
                    rAct.m_eAct == EModelPhaseAct::DestroyAModelOnItsRoot ? pRoot : pChild;
                ASSERT_EQ(GfxModelSetFrame(oProbe.m_pSharer, pShared), oProbe.m_pSharer);
            }
            GfxFrameSyncDirty();

            // Armed last, when the setup is complete, and disarmed right after the call. The probe
            // is a local object, so the pointer must not outlast this round of the loop.
            g_pModelPhaseProbe = &oProbe;
            EXPECT_EQ(GfxModelDestroy(oProbe.m_pModel), 1);
            g_pModelPhaseProbe = nullptr;
            EXPECT_EQ(oProbe.m_iActs, 1);
            const bool bOtherGone = rAct.m_eAct == EModelPhaseAct::DestroyAnotherModel;
            const bool bWorldGone = rAct.m_eAct == EModelPhaseAct::DestroyTheWorld;
            // A frame linked under the root before the frames' phase is
            // destroyed with the hierarchy; in that phase it is refused.
            const bool bLinked = rAct.m_eAct == EModelPhaseAct::LinkALoneFrameUnderItsRoot;
            // The link under the root is accepted in the first four phases, so the lone frame is
            // then part of the hierarchy and goes with it. From here on the test must not touch it
            // in those cases.
            const bool bLoneFrameGone = bLinked && rPhase.m_ePhase != EModelPhase::ItsFrames;
            // Three kinds of answer are told apart: the destroy calls answer 1, the link answers
            // the root or null depending on the phase, and adds and sets answer null.
            if (bOtherGone || bWorldGone || oProbe.m_pSharer)
                EXPECT_EQ(oProbe.m_iDestroyAnswer, 1);
            else if (bLinked)
                EXPECT_EQ(oProbe.m_pLinkAnswer, bLoneFrameGone ? pRoot : nullptr);
            else
                EXPECT_EQ(oProbe.m_pAnswer, nullptr);

            // What the test holds is where it was: the lone members in no
            // model, the other model's in it.
            if (!bOtherGone)
            {
                EXPECT_EQ(GfxLightGetModel(oProbe.m_pOthersLight), oProbe.m_pOther);
                EXPECT_EQ(GfxCameraGetModel(oProbe.m_pOthersCamera), oProbe.m_pOther);
                EXPECT_EQ(GfxModelCountLights(oProbe.m_pOther), 1);
                EXPECT_EQ(GfxModelCountCameras(oProbe.m_pOther), 1);
                EXPECT_EQ(GfxModelCountAtomics(oProbe.m_pOther), 1);
                EXPECT_EQ(GfxModelGetFrame(oProbe.m_pOther), pOthersRoot);
            }
            // A refused add must leave no trace on the member either. If the light still named the
            // dead model, destroying it below would try to take itself off freed storage.
            EXPECT_EQ(GfxLightGetModel(oProbe.m_pLoneLight), nullptr);
            EXPECT_EQ(GfxCameraGetModel(oProbe.m_pLoneCamera), nullptr);
            EXPECT_EQ(oProbe.m_pLoneAtomic->m_pModel, nullptr);
            if (!bLoneFrameGone)
            {
                // The frame is its own root and the only one in its hierarchy, so neither the
                // refused link nor the refused set left half a connection behind.
                EXPECT_EQ(GfxFrameGetRoot(oProbe.m_pLoneFrame), oProbe.m_pLoneFrame);
                EXPECT_EQ(GfxFrameCount(oProbe.m_pLoneFrame), 1);
            }
            if (!bWorldGone)
            {
                // The lists are rings that start and end in their head, so an empty one is a head
                // whose next link is its own address. The head is taken by reference because a
                // copy would have another address and never look empty.
                const auto Empty = [](const GfxLink& a_rHead) { return a_rHead.m_pNext == &a_rHead; };
                EXPECT_EQ(oProbe.m_pWorld->m_iModelCount, 0);
                EXPECT_TRUE(Empty(oProbe.m_pWorld->m_oModels));
                EXPECT_TRUE(Empty(oProbe.m_pWorld->m_oGlobalLights));
                EXPECT_TRUE(Empty(oProbe.m_pWorld->m_oCameras));
                EXPECT_EQ(GfxWorldDestroy(oProbe.m_pWorld), 1);
            }

            // Each is destroyed once more, by the test.
            if (!bOtherGone)
                EXPECT_EQ(GfxModelDestroy(oProbe.m_pOther), 1);
            // Each answer of 1 shows that the object was still alive and the test's own. One
            // destroyed with the dying model would be freed a second time here.
            EXPECT_EQ(GfxLightDestroy(oProbe.m_pLoneLight), 1);
            EXPECT_EQ(GfxCameraDestroy(oProbe.m_pLoneCamera), 1);
            EXPECT_EQ(GfxAtomicDestroy(oProbe.m_pLoneAtomic), 1);
            if (!bLoneFrameGone)
                EXPECT_EQ(GfxFrameDestroy(oProbe.m_pLoneFrame), 1);
            // Refused calls may leave an error behind; it is dropped so that the next pair starts
            // without one.
            GfxTakeError();
        }
}

namespace
{
// What a light or camera slot destructor registered before the model link
// slot (so run after the link's, which took the member off its model) does
// with the dying member or with the models.
enum class EGfxLateMemberAct
{
    AddToItsModel,
    AddToAnotherModel,
    AddAndTakeOut,     // added to the other model, then taken out of it
    AddALiveOne,       // a lone light or camera added to its model: taken
    DestroyItsModel,   // the model it was on destroyed
    DestroyAndRebuild, // the model destroyed and another built, the dying member added to it
};
// Describes one destruction to the slot destructor and takes its results back. The member is kept
// as void* with m_bLight telling its type, so the pointers and the flag have to be set together.
struct SGfxLateMember
{
    EGfxLateMemberAct m_eAct = EGfxLateMemberAct::AddToItsModel;
    void* m_pDying = nullptr; // the light or camera whose destructor acts
    bool m_bLight = true;
    GfxModel* m_pItsModel = nullptr;
    GfxModel* m_pOther = nullptr;
    void* m_pLone = nullptr;
    // A mark that is neither null nor a real model, so an add that never happened is not mistaken
    // for a refused one. It is only ever compared with null or replaced and must not be followed.
    GfxModel* m_pAddAnswer = reinterpret_cast<GfxModel*>(1);
    GfxModel* m_pBuilt = nullptr;
    int m_iCalls = 0;
};
SGfxLateMember* s_pGfxLateMember = nullptr;

// The one place where the flag decides on the type. a_bLight has to match what a_pMember really
// is, since nothing checks the cast. The answer is the model, or null when the add is refused.
GfxModel* GfxLateAdd(GfxModel* a_pModel, void* a_pMember, bool a_bLight)
{
    return a_bLight ? GfxModelAddLight(a_pModel, static_cast<GfxLight*>(a_pMember))
                    : GfxModelAddCamera(a_pModel, static_cast<GfxCamera*>(a_pMember));
}

void* GfxLateMemberDestruct(void* a_pObject, std::int32_t, std::int32_t)
{
    SGfxLateMember* p = s_pGfxLateMember;
    // Compares with the dying member, not just with the probe being set. Destroying its model from
    // here also destroys the second member of that model, which runs this same destructor and must
    // not act.
    if (!p || a_pObject != p->m_pDying)
        return a_pObject;
    ++p->m_iCalls;
    using A = EGfxLateMemberAct;
    switch (p->m_eAct)
    {
    case A::AddToItsModel:
        p->m_pAddAnswer = GfxLateAdd(p->m_pItsModel, a_pObject, p->m_bLight);
        break;
    case A::AddToAnotherModel:
        p->m_pAddAnswer = GfxLateAdd(p->m_pOther, a_pObject, p->m_bLight);
        break;
    case A::AddAndTakeOut:
        p->m_pAddAnswer = GfxLateAdd(p->m_pOther, a_pObject, p->m_bLight);
        // The take-out follows an add that is expected to be refused, so the member is not on this
        // model at all. The call has to cope with that and leave the other model's own member in
        // place.
        if (p->m_bLight)
            GfxModelRemoveLight(p->m_pOther, static_cast<GfxLight*>(a_pObject));
        else
            GfxModelRemoveCamera(p->m_pOther, static_cast<GfxCamera*>(a_pObject));
        break;
    case A::AddALiveOne:
        p->m_pAddAnswer = GfxLateAdd(p->m_pItsModel, p->m_pLone, p->m_bLight);
        break;
    case A::DestroyItsModel:
        // The dying member has already left this model, so the model's destruction takes the
        // remaining member and not the one whose destructor is running.
        GfxModelDestroy(p->m_pItsModel);
        p->m_pItsModel = nullptr;
        break;
    case A::DestroyAndRebuild:
        GfxModelDestroy(p->m_pItsModel);
        // Set to null so that the test neither counts nor destroys the model again.
        p->m_pItsModel = nullptr;
        // The new model may be built in the storage of the one just destroyed, so an add that went
        // by an old address could mistake it for the former model.
        p->m_pBuilt = GfxModelCreate();
        p->m_pAddAnswer = GfxLateAdd(p->m_pBuilt, a_pObject, p->m_bLight);
        break;
    }
    return a_pObject;
}
constexpr std::uint32_t LateMemberSlotId = 0xF9;
// The test's slots first, the world library's (the model link among them) after.
int GfxAttachLateMemberSlots()
{
    // The order is the point: the two slots come before the library's, and destructors run from
    // the last slot registered back to the first, so these run after the model link has let go.
    // The && chain stops at the first failure and gives the engine 0.
    return GfxLightRegisterExtension(4, LateMemberSlotId, nullptr, &GfxLateMemberDestruct, nullptr) >= 0 &&
           GfxCameraRegisterExtension(4, LateMemberSlotId, nullptr, &GfxLateMemberDestruct, nullptr) >= 0 &&
           GfxWorldLibraryAttach();
}
// Both kinds of count behind one call; a_pModel must be a live model.
std::int32_t GfxLateCount(const GfxModel* a_pModel, bool a_bLight)
{
    return a_bLight ? GfxModelCountLights(a_pModel) : GfxModelCountCameras(a_pModel);
}
} // namespace

// A light or camera being destroyed has left its model before the slot
// destructors registered ahead of the model link run: one of them cannot put
// it on a model again (null, nothing changed), so no model is left naming it
// once it is freed; they may still add a live one, or destroy and build models.
TEST(GfxModelMemberTeardown, ASlotDestructorRunAfterTheModelLinkCannotPutTheDyingMemberOnAModel)
{
    GfxStartedEngine oEngine(&GfxAttachLateMemberSlots);
    ASSERT_TRUE(oEngine.Started());
    using A = EGfxLateMemberAct;
    struct SCase
    {
        const char* m_pszName;
        A m_eAct;
        bool m_bAnswerNull;                 // the add's answer (for the acts that add)
        std::int32_t m_iItsModel, m_iOther; // the members the models hold after
    };
    // To begin with, the dying member and one more are on its model and one is on the other model.
    // The dying one leaves, so 1 and 1 remain when its adds are refused. Adding the lone member
    // makes 2, and -1 means that the model is gone and there is nothing to count.
    const SCase aCases[] = {
        {"add it to its model", A::AddToItsModel, true, 1, 1},
        {"add it to another model", A::AddToAnotherModel, true, 1, 1},
        {"add it to another model and take it out", A::AddAndTakeOut, true, 1, 1},
        {"add a lone one to its model", A::AddALiveOne, false, 2, 1},
        {"destroy its model", A::DestroyItsModel, false, -1, 1},
        {"destroy its model and add it to one built", A::DestroyAndRebuild, true, -1, 1},
    };
    for (const bool bLight : {true, false})
        for (const SCase& c : aCases)
        {
            SCOPED_TRACE(std::string(c.m_pszName) + (bLight ? ", light" : ", camera"));
            SGfxLateMember oLate;
            oLate.m_eAct = c.m_eAct;
            oLate.m_bLight = bLight;
            oLate.m_pItsModel = GfxModelCreate();
            oLate.m_pOther = GfxModelCreate();
            ASSERT_TRUE(oLate.m_pItsModel && oLate.m_pOther);
            // Each model holds a member of its own besides the dying one.
            void* apMembers[4] = {};
            // The four are used by position: 0 is the dying member, 1 stays on the same model, 2
            // is on the other model and 3 is the lone one that starts on no model.
            for (void*& pMember : apMembers)
            {
                pMember =
                    bLight ? static_cast<void*>(GfxLightCreate(2)) : static_cast<void*>(GfxCameraCreate());
                ASSERT_NE(nullptr, pMember);
            }
            void* const pDying = apMembers[0];
            oLate.m_pLone = apMembers[3];
            ASSERT_NE(nullptr, GfxLateAdd(oLate.m_pItsModel, pDying, bLight));
            ASSERT_NE(nullptr, GfxLateAdd(oLate.m_pItsModel, apMembers[1], bLight));
            ASSERT_NE(nullptr, GfxLateAdd(oLate.m_pOther, apMembers[2], bLight));
            oLate.m_pDying = pDying;

            // Armed after the adds of the setup, so that the probe sees the one destruction that
            // is being tested.
            s_pGfxLateMember = &oLate;
            EXPECT_EQ(1, bLight ? GfxLightDestroy(static_cast<GfxLight*>(pDying))
                                : GfxCameraDestroy(static_cast<GfxCamera*>(pDying)));
            s_pGfxLateMember = nullptr;
            EXPECT_EQ(1, oLate.m_iCalls);
            // The act that merely destroys the model adds nothing, so it has no answer to compare.
            // It would find the mark stored at the start.
            if (c.m_eAct != A::DestroyItsModel)
                EXPECT_EQ(c.m_bAnswerNull, oLate.m_pAddAnswer == nullptr);
            if (c.m_iItsModel >= 0)
                EXPECT_EQ(c.m_iItsModel, GfxLateCount(oLate.m_pItsModel, bLight));
            EXPECT_EQ(c.m_iOther, GfxLateCount(oLate.m_pOther, bLight));
            // The rebuilt model refused the dying member, so it is empty. A count of 1 would mean
            // that it holds a pointer to a member freed a moment later.
            if (oLate.m_pBuilt)
                EXPECT_EQ(0, GfxLateCount(oLate.m_pBuilt, bLight));
            // The models destroyed take their members with them: each once,
            // none freed before.
            if (c.m_eAct == A::AddALiveOne)
                EXPECT_EQ(oLate.m_pItsModel, bLight
                                                 ? GfxLightGetModel(static_cast<GfxLight*>(oLate.m_pLone))
                                                 : GfxCameraGetModel(static_cast<GfxCamera*>(oLate.m_pLone)));
            else if (bLight)
                EXPECT_EQ(1, GfxLightDestroy(static_cast<GfxLight*>(oLate.m_pLone)));
            else
                EXPECT_EQ(1, GfxCameraDestroy(static_cast<GfxCamera*>(oLate.m_pLone)));
            // Null when the destructor destroyed the model. In the case of the added live member
            // this call also destroys that member, which is why the test does not do so itself.
            if (oLate.m_pItsModel)
                EXPECT_EQ(1, GfxModelDestroy(oLate.m_pItsModel));
            EXPECT_EQ(1, GfxModelDestroy(oLate.m_pOther));
            if (oLate.m_pBuilt)
                EXPECT_EQ(1, GfxModelDestroy(oLate.m_pBuilt));
            GfxTakeError();
        }
}

namespace
{
// A frame slot destructor, registered after the world library's slots, that
// destroys the model the first time it runs for the frame whose extensions
// the test releases.
struct SGfxReleasedFrameModel
{
    GfxFrame* m_pReleased = nullptr;
    GfxModel* m_pModel = nullptr;
    int m_iCalls = 0;
    int m_iAnswer = -1;
};
// Null outside the one release, so destroying the frames later runs the destructor without
// touching the model.
SGfxReleasedFrameModel* s_pGfxReleasedFrameModel = nullptr;

// Counts each run for the chosen frame but acts on the first. Were the model's destruction to run
// this frame's destructors again from inside, the count would go past 1 and the test would see it.
void* GfxReleasedFrameDestruct(void* a_pObject, std::int32_t, std::int32_t)
{
    SGfxReleasedFrameModel* p = s_pGfxReleasedFrameModel;
    if (!p || a_pObject != p->m_pReleased || p->m_iCalls++ > 0)
        return a_pObject;
    // Runs in the middle of the frame's release. For a frame of the model's own hierarchy 0 is
    // expected, with nothing changed; for any other frame the model is destroyed right here.
    p->m_iAnswer = GfxModelDestroy(p->m_pModel);
    return a_pObject;
}
int GfxAttachReleasedFrameSlot()
{
    return GfxWorldLibraryAttach() &&
           GfxFrameRegisterExtension(4, 0xFB, nullptr, &GfxReleasedFrameDestruct, nullptr) >= 0;
}
} // namespace

// A model whose hierarchy holds a frame whose extensions are being released
// cannot destroy that hierarchy: it is not destroyed at all (0, nothing done),
// so that neither the model's frames nor its members are left with no owner.
// Its destruction after the release takes them all. A frame released outside
// its hierarchy does not keep it.
TEST(GfxModelTeardown, AModelIsNotDestroyedWhileAFrameOfItsHierarchyIsReleased)
{
    GfxStartedEngine oEngine(&GfxAttachReleasedFrameSlot);
    ASSERT_TRUE(oEngine.Started());
    struct SCase
    {
        const char* m_pszName;
        int m_iReleased; // 0 the root, 1 its child, 2 a lone frame
        int m_iAnswer;
    };
    // The child matters as much as the root: a frame being released anywhere in the hierarchy has
    // to stop the destruction. The third case shows that the check looks at the model's own frames
    // and not at whether some frame is being released.
    const SCase aCases[] = {
        {"its root released", 0, 0},
        {"a child of its root released", 1, 0},
        {"a frame outside its hierarchy released", 2, 1},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        // The first two frames form the model's hierarchy, and the third is never linked to
        // anything.
        GfxFrame* apFrames[3] = {GfxFrameCreate(), GfxFrameCreate(), GfxFrameCreate()};
        GfxModel* pModel = GfxModelCreate();
        GfxAtomic* pAtomic = GfxAtomicCreate();
        ASSERT_TRUE(apFrames[0] && apFrames[1] && apFrames[2] && pModel && pAtomic);
        ASSERT_NE(nullptr, GfxFrameAddChild(apFrames[0], apFrames[1]));
        ASSERT_NE(nullptr, GfxModelSetFrame(pModel, apFrames[0]));
        GfxAtomicSetFrame(pAtomic, apFrames[1]);
        GfxModelAddAtomic(pModel, pAtomic);

        SGfxReleasedFrameModel oAct;
        oAct.m_pReleased = apFrames[c.m_iReleased];
        oAct.m_pModel = pModel;
        s_pGfxReleasedFrameModel = &oAct;
        // Only the frame's extensions are released here; the frame itself stays. That is why the
        // frames can still be compared and destroyed further down.
        EXPECT_EQ(1, GfxFrameReleaseExtensions(apFrames[c.m_iReleased]));
        s_pGfxReleasedFrameModel = nullptr;
        EXPECT_EQ(1, oAct.m_iCalls);
        // Fatal on purpose: what follows either uses the model or treats it as gone, and the wrong
        // choice would use freed memory.
        ASSERT_EQ(c.m_iAnswer, oAct.m_iAnswer);
        if (c.m_iAnswer == 0)
        {
            // The model is whole: its frame, its atomic on the child.
            EXPECT_EQ(apFrames[0], GfxModelGetFrame(pModel));
            EXPECT_EQ(1, GfxModelCountAtomics(pModel));
            EXPECT_EQ(apFrames[1], GfxAtomicGetFrame(pAtomic));
            EXPECT_EQ(apFrames[0], GfxFrameGetRoot(apFrames[1]));
            EXPECT_EQ(1, GfxModelDestroy(pModel)); // the frames and the atomic with it
        }
        // The lone frame is left in each case. In the third its extensions have already been
        // released once, and destroying it still has to answer 1.
        EXPECT_EQ(1, GfxFrameDestroy(apFrames[2]));
        GfxTakeError();
    }
}

namespace
{
// An extension on atomics, geometries and materials whose read callback can
// destroy the object it reads into.
constexpr std::uint32_t GfxEndingReadId = 0xE5;
// Used as a template argument, so that each registry gets its own read and size callback, and at
// run time to choose the one kind that is to act.
enum class EGfxEndingKind
{
    Atomic,
    Geometry,
    Material,
    Frame,
    Light,
    Camera,
    Dictionary,
    Model,
    World,
};
bool s_bGfxEndingDestroys = false;
EGfxEndingKind s_eGfxEndingTarget = EGfxEndingKind::Atomic; // the kind whose read callback destroys
int s_iGfxEndingReads = 0;
int s_iGfxEndingAt = 1; // the read of the target kind that destroys

// Writes one word, to match the 4 bytes that the size callback answers. A length that differed
// from the bytes written would spoil the chunk for the read tests.
GfxStream* GfxEndingWrite(GfxStream* a_pStream, std::int32_t, void*, std::int32_t, std::int32_t)
{
    const std::uint32_t uWord = 0x5A5A5A5A;
    return GfxStreamWrite(a_pStream, &uWord, 4);
}

// The size callback can destroy the object it sizes instead (its call of the
// kind counted).
bool s_bGfxEndingSizeDestroys = false;
int s_iGfxEndingSizes = 0;
int s_iGfxEndingSizeDestroyed = 0;

// Declared ahead because the callback templates below call it before its definition.
void GfxEndingDestroy(EGfxEndingKind a_eKind, void* a_pObject);

template <EGfxEndingKind Kind>
std::int32_t GfxEndingSize(const void* a_pObject, std::int32_t, std::int32_t)
{
    // The counter is the last operand, so calls are counted just while the callback is armed and
    // the kind fits. With s_iGfxEndingAt at 2 the first call passes and the second one destroys.
    if (s_bGfxEndingSizeDestroys && Kind == s_eGfxEndingTarget && ++s_iGfxEndingSizes == s_iGfxEndingAt)
    {
        ++s_iGfxEndingSizeDestroyed;
        GfxEndingDestroy(Kind, const_cast<void*>(a_pObject));
    }
    // The answer is the same 4 whether or not the object is still there, so the writer learns
    // nothing from it and has to notice the loss itself.
    return 4;
}

template <EGfxEndingKind Kind>
GfxStream* GfxEndingRead(GfxStream* a_pStream, std::int32_t, void* a_pObject, std::int32_t, std::int32_t)
{
    // Counted also when nothing is to be destroyed, so the undisturbed run shows how many objects
    // of the kind the sample holds.
    if (Kind == s_eGfxEndingTarget)
        ++s_iGfxEndingReads;
    // The word is taken from the stream before anything is destroyed. The stream then stands where
    // a normal read would leave it, and the lost object is the one thing out of order.
    std::uint32_t uWord = 0;
    if (GfxStreamRead(a_pStream, &uWord, 4) != 4)
        return nullptr;
    if (s_bGfxEndingDestroys && Kind == s_eGfxEndingTarget && s_iGfxEndingReads == s_iGfxEndingAt)
        GfxEndingDestroy(Kind, a_pObject);
    return a_pStream; // the read itself went well
}

// The unchecked casts rely on the callback passing its own kind along with its object. For a frame
// just the frame itself is destroyed and not its hierarchy, so its children stay behind as roots.
void GfxEndingDestroy(EGfxEndingKind a_eKind, void* a_pObject)
{
    switch (a_eKind)
    {
    case EGfxEndingKind::Atomic: GfxAtomicDestroy(static_cast<GfxAtomic*>(a_pObject)); break;
    case EGfxEndingKind::Geometry: GfxGeometryDestroy(static_cast<VoRovorive*>(a_pObject)); break;
    case EGfxEndingKind::Material: GfxMaterialDestroy(static_cast<GfxMaterial*>(a_pObject)); break;
    case EGfxEndingKind::Frame: GfxFrameDestroy(static_cast<GfxFrame*>(a_pObject)); break;
    case EGfxEndingKind::Light: GfxLightDestroy(static_cast<GfxLight*>(a_pObject)); break;
    case EGfxEndingKind::Camera: GfxCameraDestroy(static_cast<GfxCamera*>(a_pObject)); break;
    case EGfxEndingKind::Dictionary: GfxTexDictionaryDestroy(static_cast<GfxTexDictionary*>(a_pObject)); break;
    case EGfxEndingKind::Model: GfxModelDestroy(static_cast<GfxModel*>(a_pObject)); break;
    case EGfxEndingKind::World: GfxWorldDestroy(static_cast<GfxWorld*>(a_pObject)); break;
    }
}

// For each of the nine kinds the slot is registered before its stream callbacks are set, since the
// callbacks are attached by the id of an existing slot. The chain stops at the first negative
// answer and reports 0, so a missing slot shows up as an engine that did not start.
int GfxEndingAttach()
{
    return GfxWorldLibraryAttach() && GfxAtomicRegisterExtension(4, GfxEndingReadId, nullptr, nullptr, nullptr) >= 0
           && GfxAtomicSetStreamCallbacks(GfxEndingReadId, &GfxEndingRead<EGfxEndingKind::Atomic>, &GfxEndingWrite, &GfxEndingSize<EGfxEndingKind::Atomic>) >= 0
           && GfxGeometryRegisterExtension(4, GfxEndingReadId, nullptr, nullptr, nullptr) >= 0
           && GfxGeometrySetStreamCallbacks(GfxEndingReadId, &GfxEndingRead<EGfxEndingKind::Geometry>, &GfxEndingWrite, &GfxEndingSize<EGfxEndingKind::Geometry>)
                  >= 0
           && GfxMaterialRegisterExtension(4, GfxEndingReadId, nullptr, nullptr, nullptr) >= 0
           && GfxMaterialSetStreamCallbacks(GfxEndingReadId, &GfxEndingRead<EGfxEndingKind::Material>, &GfxEndingWrite, &GfxEndingSize<EGfxEndingKind::Material>)
                  >= 0
           && GfxFrameRegisterExtension(4, GfxEndingReadId, nullptr, nullptr, nullptr) >= 0
           && GfxFrameSetStreamCallbacks(GfxEndingReadId, &GfxEndingRead<EGfxEndingKind::Frame>, &GfxEndingWrite, &GfxEndingSize<EGfxEndingKind::Frame>) >= 0
           && GfxLightRegisterExtension(4, GfxEndingReadId, nullptr, nullptr, nullptr) >= 0
           && GfxLightSetStreamCallbacks(GfxEndingReadId, &GfxEndingRead<EGfxEndingKind::Light>, &GfxEndingWrite, &GfxEndingSize<EGfxEndingKind::Light>) >= 0
           && GfxCameraRegisterExtension(4, GfxEndingReadId, nullptr, nullptr, nullptr) >= 0
           && GfxCameraSetExtensionStreamCallbacks(GfxEndingReadId, &GfxEndingRead<EGfxEndingKind::Camera>, &GfxEndingWrite,
                                                   &GfxEndingSize<EGfxEndingKind::Camera>)
                  >= 0
           && GfxTexDictionaryRegisterExtension(4, GfxEndingReadId, nullptr, nullptr, nullptr) >= 0
           && GfxTexDictionarySetExtensionStreamCallbacks(GfxEndingReadId, &GfxEndingRead<EGfxEndingKind::Dictionary>, &GfxEndingWrite,
                                                          &GfxEndingSize<EGfxEndingKind::Dictionary>)
                  >= 0
           && GfxModelRegisterExtension(4, GfxEndingReadId, nullptr, nullptr, nullptr) >= 0
           && GfxRegistrySetStreamCallbacks(&g_oGfxModelRegistry, GfxEndingReadId, &GfxEndingRead<EGfxEndingKind::Model>, &GfxEndingWrite,
                                            &GfxEndingSize<EGfxEndingKind::Model>)
                  >= 0
           && GfxWorldRegisterExtension(4, GfxEndingReadId, nullptr, nullptr, nullptr) >= 0
           && GfxWorldSetExtensionStreamCallbacks(GfxEndingReadId, &GfxEndingRead<EGfxEndingKind::World>, &GfxEndingWrite, &GfxEndingSize<EGfxEndingKind::World>)
                  >= 0;
}
} // namespace

// A read callback that destroys the object it reads into ends the read: the
// read answers null and touches nothing of the object after (ASan sees it).
TEST(GfxStreamReadEnding, AReadCallbackThatDestroysTheObjectEndsTheRead)
{
    GfxStartedEngine oEngine(&GfxEndingAttach);
    ASSERT_TRUE(oEngine.Started());
    // The samples are read and written with the callbacks harmless; they are armed per case
    // further down.
    s_bGfxEndingDestroys = false;
    const std::vector<std::uint8_t> vSample = oGfxSampleAtomic();
    GfxAtomic* pAtomic = nullptr;
    {
        GfxReadStream oIn(vSample);
        ASSERT_TRUE(GfxStreamFindChunk(oIn.Get(), GfxChunkAtomic, nullptr, nullptr));
        pAtomic = GfxAtomicStreamReadAlone(oIn.Get());
        ASSERT_NE(pAtomic, nullptr);
    }
    GfxMaterial* pMaterial = GfxMaterialCreate();
    ASSERT_NE(pMaterial, nullptr);
    // A root with two children.
    GfxFrame* pRoot = GfxFrameCreate();
    ASSERT_NE(pRoot, nullptr);
    for (int i = 0; i < 2; ++i)
        ASSERT_NE(nullptr, GfxFrameAddChild(pRoot, GfxFrameCreate()));
    std::vector<std::uint8_t> vFrames;
    {
        GfxFrameList oList{};
        ASSERT_NE(nullptr, GfxFrameListBuild(&oList, pRoot));
        GfxWriteStream oOut;
        EXPECT_NE(nullptr, GfxFrameListStreamWrite(&oList, oOut.Get()));
        vFrames = oOut.Take();
        // Frees the list and not the frames in it, so the hierarchy is destroyed separately
        // afterwards.
        GfxFrameListDeinit(&oList);
    }
    GfxFrameDestroyHierarchy(pRoot);
    GfxLight* pLight = GfxLightCreate(2);
    GfxCamera* pCamera = GfxCameraCreate();
    GfxTexDictionary* pDictionary = GfxTexDictionaryCreate();
    GfxModel* pModel = AtomicTestReadModel(oGfxSampleModel());
    GfxWorld* pWorld = nullptr;
    {
        const std::vector<std::uint8_t> vWorld = oGfxSampleWorld();
        GfxReadStream oIn(vWorld);
        // If the chunk is not found the pointer stays null, and the assertion that follows stops
        // the test before the table is built.
        if (GfxStreamFindChunk(oIn.Get(), GfxChunkWorld, nullptr, nullptr))
            pWorld = GfxWorldStreamRead(oIn.Get());
    }
    ASSERT_TRUE(pLight && pCamera && pDictionary && pModel && pWorld);
    // The read fills a list instead of returning an object, so this wraps it to give the same yes
    // or no as the other readers. The root is the first entry and has to be fetched while the list
    // still exists; destroying its hierarchy frees all frames read.
    const auto FrameListRead = [](GfxStream* a_pStream) {
        GfxFrameList oList{};
        if (!GfxFrameListStreamRead(a_pStream, &oList))
            return false;
        GfxFrameDestroyHierarchy(oList.m_ppFrames[0]);
        GfxFrameListDeinit(&oList);
        return true;
    };
    struct SCase
    {
        const char* m_pName;
        EGfxEndingKind m_eKind;
        int m_iAt;    // the read that destroys
        int m_iReads; // the reads of the kind when left alone
        std::uint32_t m_uChunk;
        std::vector<std::uint8_t> m_vBytes;
        bool (*m_pfnRead)(GfxStream*); // true when the read answered an object (then freed)
    };
    // Runs one writer on a new stream and hands back its bytes. The table below calls it while it
    // is being built, so the source objects are needed up to that point and no further.
    const auto Written = [](const auto& a_fnWrite) {
        GfxWriteStream oOut;
        EXPECT_TRUE(a_fnWrite(oOut.Get()));
        return oOut.Take();
    };
    // The two numbers are the read that destroys and the reads of the kind when left alone. The
    // frame list holds a root and two children, so 1 and 3 take the root at once, and 2 and 3 take
    // the first child after the root was read. The plus sign before FrameListRead turns the lambda
    // into the function pointer that the field needs.
    const SCase aCases[] = {
        {"atomic", EGfxEndingKind::Atomic, 1, 1, GfxChunkAtomic, Written([&](GfxStream* a_pStream) { return GfxAtomicStreamWriteAlone(pAtomic, a_pStream) != nullptr; }),
         [](GfxStream* a_pStream) {
             GfxAtomic* pRead = GfxAtomicStreamReadAlone(a_pStream);
             if (pRead)
                 GfxAtomicDestroy(pRead);
             return pRead != nullptr;
         }},
        {"geometry", EGfxEndingKind::Geometry, 1, 1, GfxChunkGeometry,
         Written([&](GfxStream* a_pStream) { return GfxGeometryStreamWrite(pAtomic->m_pGeometry, a_pStream) != nullptr; }),
         [](GfxStream* a_pStream) {
             VoRovorive* pRead = GfxGeometryStreamRead(a_pStream);
             if (pRead)
                 GfxGeometryDestroy(pRead);
             return pRead != nullptr;
         }},
        {"material", EGfxEndingKind::Material, 1, 1, GfxChunkMaterial,
         Written([&](GfxStream* a_pStream) { return GfxMaterialStreamWrite(pMaterial, a_pStream) != nullptr; }),
         [](GfxStream* a_pStream) {
             GfxMaterial* pRead = GfxMaterialStreamRead(a_pStream);
             if (pRead)
                 GfxMaterialDestroy(pRead);
             return pRead != nullptr;
         }},
        // The root goes (its children are left as roots) or a child goes.
        {"frame list's root", EGfxEndingKind::Frame, 1, 3, GfxChunkFrameList, vFrames, +FrameListRead},
        {"frame list's child", EGfxEndingKind::Frame, 2, 3, GfxChunkFrameList, vFrames, +FrameListRead},
        {"light", EGfxEndingKind::Light, 1, 1, GfxChunkLight,
         Written([&](GfxStream* a_pStream) { return GfxLightStreamWrite(pLight, a_pStream) != nullptr; }),
         [](GfxStream* a_pStream) {
             GfxLight* pRead = GfxLightStreamRead(a_pStream);
             if (pRead)
                 GfxLightDestroy(pRead);
             return pRead != nullptr;
         }},
        {"camera", EGfxEndingKind::Camera, 1, 1, GfxChunkCamera,
         Written([&](GfxStream* a_pStream) { return GfxCameraStreamWrite(pCamera, a_pStream) != nullptr; }),
         [](GfxStream* a_pStream) {
             GfxCamera* pRead = GfxCameraStreamRead(a_pStream);
             if (pRead)
                 GfxCameraDestroy(pRead);
             return pRead != nullptr;
         }},
        {"texture dictionary", EGfxEndingKind::Dictionary, 1, 1, GfxChunkTexDictionary,
         Written([&](GfxStream* a_pStream) { return GfxTexDictionaryStreamWrite(pDictionary, a_pStream) != nullptr; }),
         [](GfxStream* a_pStream) {
             GfxTexDictionary* pRead = GfxTexDictionaryStreamRead(a_pStream);
             if (pRead)
                 GfxTexDictionaryDestroy(pRead);
             return pRead != nullptr;
         }},
        {"model", EGfxEndingKind::Model, 1, 1, GfxChunkModel,
         Written([&](GfxStream* a_pStream) { return GfxModelStreamWrite(pModel, a_pStream) != nullptr; }),
         [](GfxStream* a_pStream) {
             GfxModel* pRead = GfxModelStreamRead(a_pStream);
             if (pRead)
                 GfxModelDestroy(pRead);
             return pRead != nullptr;
         }},
        {"world", EGfxEndingKind::World, 1, 1, GfxChunkWorld,
         Written([&](GfxStream* a_pStream) { return GfxWorldStreamWrite(pWorld, a_pStream) != nullptr; }),
         [](GfxStream* a_pStream) {
             GfxWorld* pRead = GfxWorldStreamRead(a_pStream);
             if (pRead)
                 GfxWorldDestroy(pRead);
             return pRead != nullptr;
         }},
    };
    // The table owns copies of all the bytes, so the source objects can go before the cases run.
    // This also happens while the callbacks are harmless.
    GfxWorldDestroy(pWorld);
    GfxModelDestroy(pModel);
    GfxLightDestroy(pLight);
    GfxCameraDestroy(pCamera);
    GfxTexDictionaryDestroy(pDictionary);
    GfxAtomicDestroy(pAtomic);
    GfxMaterialDestroy(pMaterial);
    // Each case runs first undisturbed and then with the object destroyed. The first run proves
    // that the bytes are good, so a null in the second can be put down to the callback.
    for (const SCase& rCase : aCases)
        for (const bool bDestroys : {false, true})
        {
            SCOPED_TRACE(std::string(rCase.m_pName) + (bDestroys ? " destroyed by its read callback" : " left alone"));
            s_bGfxEndingDestroys = bDestroys;
            s_eGfxEndingTarget = rCase.m_eKind;
            s_iGfxEndingAt = rCase.m_iAt;
            // Reset for each run, since the callback decides by comparing this count with
            // s_iGfxEndingAt.
            s_iGfxEndingReads = 0;
            GfxReadStream oIn(rCase.m_vBytes);
            ASSERT_TRUE(GfxStreamFindChunk(oIn.Get(), rCase.m_uChunk, nullptr, nullptr));
            EXPECT_EQ(!bDestroys, rCase.m_pfnRead(oIn.Get()));
            // A read that ended early must not have gone on to the next object: for the frame
            // list's child 2 reads are expected instead of 3.
            EXPECT_EQ(bDestroys ? rCase.m_iAt : rCase.m_iReads, s_iGfxEndingReads);
        }
    // The other variables keep their last values, which does no harm while this one is off.
    s_bGfxEndingDestroys = false;
}

// A size callback that destroys the object it sizes ends the write: the
// write answers null and touches nothing of the object after (ASan sees it);
// the object is destroyed once, by the callback.
TEST(GfxStreamSizeEnding, ASizeCallbackThatDestroysTheObjectEndsTheWrite)
{
    GfxStartedEngine oEngine(&GfxEndingAttach);
    ASSERT_TRUE(oEngine.Started());
    s_bGfxEndingDestroys = false;
    s_bGfxEndingSizeDestroys = false;
    const std::vector<std::uint8_t> vAtomic = oGfxSampleAtomic();
    // Gives a new atomic at each call, as the write under test destroys the one it is given. The
    // check inside is not a fatal one, because googletest's fatal assertions need a function that
    // returns void.
    const auto ReadAtomic = [&vAtomic] {
        GfxReadStream oIn(vAtomic);
        EXPECT_TRUE(GfxStreamFindChunk(oIn.Get(), GfxChunkAtomic, nullptr, nullptr));
        return GfxAtomicStreamReadAlone(oIn.Get());
    };
    std::vector<std::uint8_t> vGeometry;
    {
        // This atomic serves only to obtain the bytes of its geometry, from which the geometry
        // case reads a fresh object.
        GfxAtomic* pAtomic = ReadAtomic();
        ASSERT_NE(pAtomic, nullptr);
        GfxWriteStream oOut;
        ASSERT_NE(nullptr, GfxGeometryStreamWrite(pAtomic->m_pGeometry, oOut.Get()));
        vGeometry = oOut.Take();
        GfxAtomicDestroy(pAtomic);
    }
    struct SCase
    {
        const char* m_pName;
        EGfxEndingKind m_eKind;
        int m_iAt; // the size call of the kind that destroys
    };
    // The frame list stands here twice, for its root and for a child, as the first and the second
    // size call made for frames.
    const SCase aCases[] = {
        {"atomic", EGfxEndingKind::Atomic, 1},
        {"geometry", EGfxEndingKind::Geometry, 1},
        {"frame list's root", EGfxEndingKind::Frame, 1},
        {"frame list's child", EGfxEndingKind::Frame, 2},
        {"light", EGfxEndingKind::Light, 1},
        {"camera", EGfxEndingKind::Camera, 1},
        {"material", EGfxEndingKind::Material, 1},
        {"model", EGfxEndingKind::Model, 1},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        s_eGfxEndingTarget = c.m_eKind;
        s_iGfxEndingAt = c.m_iAt;
        s_iGfxEndingSizes = 0;
        s_iGfxEndingSizeDestroyed = 0;
        GfxWriteStream oOut;
        // Starts as true, so a branch that never reached its write would fail the check at the
        // end.
        bool bWritten = true;
        // The branches share one pattern: make the object, arm the callback, write. None of them
        // destroys its object afterwards, because the callback has done so; the frame branch alone
        // has other frames left to free.
        switch (c.m_eKind)
        {
        case EGfxEndingKind::Atomic:
        {
            GfxAtomic* pAtomic = ReadAtomic();
            ASSERT_NE(pAtomic, nullptr);
            // Armed only once the object is complete, directly before the write, so that the size
            // calls counted are those of this write.
            s_bGfxEndingSizeDestroys = true;
            bWritten = GfxAtomicStreamWriteAlone(pAtomic, oOut.Get()) != nullptr;
            break;
        }
        case EGfxEndingKind::Geometry:
        {
            GfxReadStream oIn(vGeometry);
            ASSERT_TRUE(GfxStreamFindChunk(oIn.Get(), GfxChunkGeometry, nullptr, nullptr));
            VoRovorive* pGeometry = GfxGeometryStreamRead(oIn.Get());
            ASSERT_NE(pGeometry, nullptr);
            s_bGfxEndingSizeDestroys = true;
            bWritten = GfxGeometryStreamWrite(pGeometry, oOut.Get()) != nullptr;
            break;
        }
        case EGfxEndingKind::Frame:
        {
            // A root with two children; the one destroyed leaves the others.
            GfxFrame* pRoot = GfxFrameCreate();
            ASSERT_NE(pRoot, nullptr);
            GfxFrame* apChildren[2] = {GfxFrameCreate(), GfxFrameCreate()};
            for (GfxFrame* pChild : apChildren)
                ASSERT_NE(nullptr, GfxFrameAddChild(pRoot, pChild));
            GfxFrameList oList{};
            ASSERT_NE(nullptr, GfxFrameListBuild(&oList, pRoot));
            s_bGfxEndingSizeDestroys = true;
            bWritten = GfxFrameListStreamWrite(&oList, oOut.Get()) != nullptr;
            // Disarmed at once, ahead of the cleaning up of the frames that are left.
            s_bGfxEndingSizeDestroys = false;
            // The list still holds the address of the frame destroyed, so it is released without
            // any of its entries being used.
            GfxFrameListDeinit(&oList);
            if (c.m_iAt == 1) // the root went: its children are roots
                for (GfxFrame* pChild : apChildren)
                    GfxFrameDestroyHierarchy(pChild);
            else
                GfxFrameDestroyHierarchy(pRoot);
            break;
        }
        case EGfxEndingKind::Light:
        {
            GfxLight* pLight = GfxLightCreate(2);
            ASSERT_NE(pLight, nullptr);
            s_bGfxEndingSizeDestroys = true;
            bWritten = GfxLightStreamWrite(pLight, oOut.Get()) != nullptr;
            break;
        }
        case EGfxEndingKind::Camera:
        {
            GfxCamera* pCamera = GfxCameraCreate();
            ASSERT_NE(pCamera, nullptr);
            s_bGfxEndingSizeDestroys = true;
            bWritten = GfxCameraStreamWrite(pCamera, oOut.Get()) != nullptr;
            break;
        }
        case EGfxEndingKind::Material:
        {
            GfxMaterial* pMaterial = GfxMaterialCreate();
            ASSERT_NE(pMaterial, nullptr);
            s_bGfxEndingSizeDestroys = true;
            bWritten = GfxMaterialStreamWrite(pMaterial, oOut.Get()) != nullptr;
            EXPECT_TRUE(oOut.Take().empty()); // nothing of the material was written
            break;
        }
        // Stands for the model, the one kind of the table without a branch of its own.
        default:
        {
            GfxModel* pModel = AtomicTestReadModel(oGfxSampleModel());
            ASSERT_NE(pModel, nullptr);
            s_bGfxEndingSizeDestroys = true;
            bWritten = GfxModelStreamWrite(pModel, oOut.Get()) != nullptr;
            break;
        }
        }
        s_bGfxEndingSizeDestroys = false;
        EXPECT_FALSE(bWritten);
        // One destruction, made by the callback. If the writer had gone on to size the same object
        // again, the count of calls would have moved past the chosen one and not struck twice, so
        // a second free would have to come from the writer itself.
        EXPECT_EQ(s_iGfxEndingSizeDestroyed, 1);
    }
}

namespace
{
// A model's lights sized and written while an extension callback of the
// first light changes the others: it acts once, at the first call of its
// phase.
enum class EGfxMemberWriteAct
{
    Nothing,
    RemovesTheNext,
    AddsOne,
    RebuildsTheNext, // destroys the next, creates another (it may take its storage) and adds it
    DestroysTheNext,
};
// The light slots' callbacks find their orders here. The probe is filled in completely before it
// is armed, because the first callback of the chosen phase acts at once.
struct SGfxMemberWriteProbe
{
    EGfxMemberWriteAct m_eAct = EGfxMemberWriteAct::Nothing;
    bool m_bInWrite = false; // acts in the write callback, else in the size callback
    bool m_bArmed = false;
    GfxModel* m_pModel = nullptr;
    std::vector<GfxLight*> m_vpLights; // list order at the start
    GfxLight* m_pRemoved = nullptr;    // the light taken out (the test destroys it)
};
SGfxMemberWriteProbe* g_pGfxMemberWriteProbe = nullptr;
constexpr std::uint32_t GfxMemberWriteId = 0xE6;

// Shared by the size and the write callback. It acts for whichever light comes first in the chosen
// phase and is not told which one that is; the light it changes is taken from the order collected
// before the write.
void GfxMemberWriteAct()
{
    SGfxMemberWriteProbe* p = g_pGfxMemberWriteProbe;
    // Reads the flag and clears it in one step, so the action happens once and the test can later
    // see from the cleared flag that it did.
    if (!p || !std::exchange(p->m_bArmed, false))
        return;
    // The second light in list order: the first one is being handled at this moment, and this one
    // is still waiting for its turn.
    GfxLight* pNext = p->m_vpLights[1];
    GfxFrame* pFrame = GfxModelGetFrame(p->m_pModel);
    // The new light is put on the model's root frame before it is added. On a frame outside the
    // hierarchy the write would fail for that reason and the case would prove nothing about the
    // count. The assertion inside leaves the lambda only.
    const auto AddNew = [&] {
        GfxLight* pNew = GfxLightCreate(2);
        ASSERT_NE(pNew, nullptr);
        GfxLightSetFrame(pNew, pFrame);
        GfxModelAddLight(p->m_pModel, pNew);
    };
    switch (p->m_eAct)
    {
    case EGfxMemberWriteAct::Nothing: break;
    case EGfxMemberWriteAct::RemovesTheNext:
        GfxModelRemoveLight(p->m_pModel, pNext);
        p->m_pRemoved = pNext;
        break;
    case EGfxMemberWriteAct::AddsOne: AddNew(); break;
    case EGfxMemberWriteAct::RebuildsTheNext:
        GfxLightDestroy(pNext);
        AddNew();
        break;
    case EGfxMemberWriteAct::DestroysTheNext: GfxLightDestroy(pNext); break;
    }
}

// Acts before it answers, so the change takes place while the sizes are still being added up. The
// answer stays 4 for each light.
std::int32_t GfxMemberWriteSize(const void*, std::int32_t, std::int32_t)
{
    if (g_pGfxMemberWriteProbe && !g_pGfxMemberWriteProbe->m_bInWrite)
        GfxMemberWriteAct();
    return 4;
}

// Acts before its word is written, with the sizes and counts already settled. Its own 4 bytes
// follow as announced, so any mismatch comes from the other lights.
GfxStream* GfxMemberWriteWrite(GfxStream* a_pStream, std::int32_t, void*, std::int32_t, std::int32_t)
{
    if (g_pGfxMemberWriteProbe && g_pGfxMemberWriteProbe->m_bInWrite)
        GfxMemberWriteAct();
    const std::uint32_t uWord = 0x5A5A5A5A;
    return GfxStreamWrite(a_pStream, &uWord, 4);
}

// Takes the word off the stream and answers null when fewer than 4 bytes are left, which lets the
// models written here be read back.
GfxStream* GfxMemberWriteRead(GfxStream* a_pStream, std::int32_t, void*, std::int32_t, std::int32_t)
{
    std::uint32_t uWord = 0;
    return GfxStreamRead(a_pStream, &uWord, 4) == 4 ? a_pStream : nullptr;
}

int GfxMemberWriteAttach()
{
    return GfxWorldLibraryAttach() && GfxLightRegisterExtension(4, GfxMemberWriteId, nullptr, nullptr, nullptr) >= 0
           && GfxLightSetStreamCallbacks(GfxMemberWriteId, &GfxMemberWriteRead, &GfxMemberWriteWrite, &GfxMemberWriteSize) >= 0;
}

// Keeps the lights in list order, which the callback needs to tell the first from the next. The
// cast expects a vector of GfxLight pointers.
GfxLight* GfxMemberWriteCollect(GfxLight* a_pLight, void* a_pData)
{
    static_cast<std::vector<GfxLight*>*>(a_pData)->push_back(a_pLight);
    return a_pLight;
}
} // namespace

// A callback of the model's write that changes the model's other members:
// the counts written are the members sized and the members written follow
// them, or the write fails. A member linked during the members' write waits
// for the next write; one that leaves before its turn, or any change between
// the sizing and the members' write, fails it.
TEST(GfxModelWriteMembers, ACallbackThatChangesTheOtherMembersNeverWritesCountsThatLie)
{
    GfxStartedEngine oEngine(&GfxMemberWriteAttach);
    ASSERT_TRUE(oEngine.Started());
    struct SCase
    {
        const char* m_pName;
        EGfxMemberWriteAct m_eAct;
        bool m_bInWrite;
        bool m_bWritten;
    };
    // Only two rows succeed: the one that changes nothing and the one that adds a light when the
    // counts are already out. Any change during the sizing fails the write, also one that leaves
    // the number of lights at three, as the rebuild does.
    const SCase aCases[] = {
        {"nothing", EGfxMemberWriteAct::Nothing, false, true},
        {"size: removes the next", EGfxMemberWriteAct::RemovesTheNext, false, false},
        {"size: adds one", EGfxMemberWriteAct::AddsOne, false, false},
        {"size: rebuilds the next", EGfxMemberWriteAct::RebuildsTheNext, false, false},
        {"size: destroys the next", EGfxMemberWriteAct::DestroysTheNext, false, false},
        {"write: removes the next", EGfxMemberWriteAct::RemovesTheNext, true, false},
        {"write: adds one", EGfxMemberWriteAct::AddsOne, true, true},
        {"write: rebuilds the next", EGfxMemberWriteAct::RebuildsTheNext, true, false},
        {"write: destroys the next", EGfxMemberWriteAct::DestroysTheNext, true, false},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        SGfxMemberWriteProbe oProbe;
        oProbe.m_eAct = c.m_eAct;
        oProbe.m_bInWrite = c.m_bInWrite;
        oProbe.m_pModel = AtomicTestReadModel(oGfxSampleModel());
        ASSERT_NE(oProbe.m_pModel, nullptr);
        for (int i = 0; i < 3; ++i)
        {
            GfxLight* pLight = GfxLightCreate(2);
            ASSERT_NE(pLight, nullptr);
            // The lights hang on the model's root, so each has a frame index that can be written.
            GfxLightSetFrame(pLight, GfxModelGetFrame(oProbe.m_pModel));
            GfxModelAddLight(oProbe.m_pModel, pLight);
        }
        ASSERT_EQ(oProbe.m_pModel, GfxModelForAllLights(oProbe.m_pModel, &GfxMemberWriteCollect, &oProbe.m_vpLights));
        // Exactly three shows that the sample model brings no lights of its own, so the lights
        // numbered 0 to 2 are those added above.
        ASSERT_EQ(oProbe.m_vpLights.size(), 3u);
        // Armed once the list has been collected, since the callback reads the second entry of
        // that list.
        oProbe.m_bArmed = true;
        g_pGfxMemberWriteProbe = &oProbe;
        GfxWriteStream oOut;
        const bool bWritten = GfxModelStreamWrite(oProbe.m_pModel, oOut.Get()) != nullptr;
        g_pGfxMemberWriteProbe = nullptr;
        EXPECT_FALSE(oProbe.m_bArmed);
        EXPECT_EQ(bWritten, c.m_bWritten);
        GfxTakeError();
        if (bWritten)
        {
            // What was written reads back whole: the lights it counts.
            GfxModel* pRead = AtomicTestReadModel(oOut.Take());
            EXPECT_NE(pRead, nullptr);
            // Three also for the row that adds a light during the write: the new one is in the
            // model but not in the bytes, so count and content agree.
            EXPECT_EQ(pRead ? GfxModelCountLights(pRead) : -1, 3);
            GfxModelDestroy(pRead);
        }
        // A written model still writes whole, with what it holds now.
        GfxWriteStream oAgain;
        // The probe is off, so nothing changes during this write. It shows that the failed attempt
        // left no mark on the model.
        EXPECT_NE(GfxModelStreamWrite(oProbe.m_pModel, oAgain.Get()), nullptr);
        GfxModel* pAgain = AtomicTestReadModel(oAgain.Take());
        EXPECT_NE(pAgain, nullptr);
        // Compared with the model's present count: after the row that adds a light in the write
        // this is 4, where the first output had 3.
        EXPECT_EQ(pAgain ? GfxModelCountLights(pAgain) : -1, GfxModelCountLights(oProbe.m_pModel));
        GfxModelDestroy(pAgain);
        GfxModelDestroy(oProbe.m_pModel);
        // A light taken out has no owner, so the model's destruction leaves it alone. Its frame
        // went with the model, which leaves it frameless, and it can still be destroyed.
        if (oProbe.m_pRemoved)
            GfxLightDestroy(oProbe.m_pRemoved);
    }
}

namespace
{
// A light taken out and a longer one put in while the frames are written,
// after the sizing and before the lights' write: the counts stay.
struct SGfxMemberSwapProbe
{
    GfxModel* m_pModel = nullptr;
    GfxLight* m_pOut = nullptr;
    GfxLight* m_pIn = nullptr;
    // Cleared by the first frame written, so the swap happens once although each frame runs the
    // same callback.
    bool m_bArmed = false;
};
SGfxMemberSwapProbe* g_pGfxMemberSwapProbe = nullptr;
constexpr std::uint32_t GfxMemberSwapLightId = 0xE9;
constexpr std::uint32_t GfxMemberSwapFrameId = 0xEA;

// The incoming light announces 8 bytes and any other light 4. The choice goes by the probe's
// pointer, so the probe has to stay set for as long as that light is written or sized.
std::int32_t GfxMemberSwapLightSize(const void* a_pObject, std::int32_t, std::int32_t)
{
    return g_pGfxMemberSwapProbe && a_pObject == g_pGfxMemberSwapProbe->m_pIn ? 8 : 4;
}

// Writes as many bytes as the size callback announced. The buffer holds two words, which is enough
// because 8 is the largest answer given.
GfxStream* GfxMemberSwapLightWrite(GfxStream* a_pStream, std::int32_t a_iLength, void*, std::int32_t, std::int32_t)
{
    const std::uint32_t auWords[2] = {0x5A5A5A5A, 0x5A5A5A5A};
    return GfxStreamWrite(a_pStream, auWords, std::uint32_t(a_iLength));
}

// Refuses more than 8 bytes before reading, as they would run over the two words of the buffer.
// The frames' slot uses this reader as well, with a length of 4.
GfxStream* GfxMemberSwapLightRead(GfxStream* a_pStream, std::int32_t a_iLength, void*, std::int32_t, std::int32_t)
{
    std::uint32_t auWords[2] = {};
    return a_iLength <= 8 && GfxStreamRead(a_pStream, auWords, std::uint32_t(a_iLength)) == std::uint32_t(a_iLength) ? a_pStream
                                                                                                                   : nullptr;
}

std::int32_t GfxMemberSwapFrameSize(const void*, std::int32_t, std::int32_t)
{
    return 4;
}

GfxStream* GfxMemberSwapFrameWrite(GfxStream* a_pStream, std::int32_t, void*, std::int32_t, std::int32_t)
{
    SGfxMemberSwapProbe* p = g_pGfxMemberSwapProbe;
    // Frames are written after the members have been sized and before the lights are written,
    // which is what makes this callback the place for the swap.
    if (p && std::exchange(p->m_bArmed, false))
    {
        GfxModelRemoveLight(p->m_pModel, p->m_pOut);
        // The frame is set before the light is added, so the newcomer is a member that could be
        // written and the write cannot fail for want of a frame.
        GfxLightSetFrame(p->m_pIn, GfxModelGetFrame(p->m_pModel));
        GfxModelAddLight(p->m_pModel, p->m_pIn);
    }
    const std::uint32_t uWord = 0x5A5A5A5A;
    return GfxStreamWrite(a_pStream, &uWord, 4);
}

// Lights and frames get slots under different ids. The light slot makes the lengths differ and the
// frame slot supplies the moment for the swap, so both are needed for the test.
int GfxMemberSwapAttach()
{
    return GfxWorldLibraryAttach() && GfxLightRegisterExtension(4, GfxMemberSwapLightId, nullptr, nullptr, nullptr) >= 0
           && GfxLightSetStreamCallbacks(GfxMemberSwapLightId, &GfxMemberSwapLightRead, &GfxMemberSwapLightWrite,
                                         &GfxMemberSwapLightSize)
                  >= 0
           && GfxFrameRegisterExtension(4, GfxMemberSwapFrameId, nullptr, nullptr, nullptr) >= 0
           && GfxFrameSetStreamCallbacks(GfxMemberSwapFrameId, &GfxMemberSwapLightRead, &GfxMemberSwapFrameWrite,
                                         &GfxMemberSwapFrameSize)
                  >= 0;
}
} // namespace

// A member taken out and a longer one put in between the sizing and the
// members' write keeps the counts but not the chunk's length: the write fails
// rather than answer a chunk whose length lies.
TEST(GfxModelWriteMembers, AMemberSwappedForALongerOneAfterTheSizingFailsTheWrite)
{
    GfxStartedEngine oEngine(&GfxMemberSwapAttach);
    ASSERT_TRUE(oEngine.Started());
    SGfxMemberSwapProbe oProbe;
    oProbe.m_pModel = AtomicTestReadModel(oGfxSampleModel());
    ASSERT_NE(oProbe.m_pModel, nullptr);
    // Both lights exist before the write, but only the first becomes a member. The callback then
    // has nothing to create and cannot fail halfway.
    oProbe.m_pOut = GfxLightCreate(2);
    oProbe.m_pIn = GfxLightCreate(2);
    ASSERT_NE(oProbe.m_pOut, nullptr);
    ASSERT_NE(oProbe.m_pIn, nullptr);
    GfxLightSetFrame(oProbe.m_pOut, GfxModelGetFrame(oProbe.m_pModel));
    GfxModelAddLight(oProbe.m_pModel, oProbe.m_pOut);
    oProbe.m_bArmed = true;
    // Stays set through the second write too. Without it the light now on the model would announce
    // 4 bytes instead of 8, and the second write would no longer cover the longer member.
    g_pGfxMemberSwapProbe = &oProbe;
    // Drops older errors, so that the code taken after the write is the one this write raised.
    GfxTakeError();
    GfxWriteStream oOut;
    const bool bWritten = GfxModelStreamWrite(oProbe.m_pModel, oOut.Get()) != nullptr;
    // Taken straight after the write, before another call can replace it.
    const std::uint32_t uError = GfxTakeError().m_uCode;
    EXPECT_FALSE(oProbe.m_bArmed);
    EXPECT_FALSE(bWritten);
    // One light was counted and one is there, but 4 bytes were sized for its slot and 8 would be
    // written, so the chunk would be 4 bytes longer than its header says. The failure is reported
    // as a write error.
    EXPECT_EQ(uError, std::uint32_t(E_GFX_WRITE));
    // The model as it now stands writes and reads back whole.
    GfxWriteStream oAgain;
    EXPECT_NE(GfxModelStreamWrite(oProbe.m_pModel, oAgain.Get()), nullptr);
    GfxModel* pAgain = AtomicTestReadModel(oAgain.Take());
    EXPECT_NE(pAgain, nullptr);
    // One light: the shorter one was taken out and the longer one put in, and this time it was
    // sized as well as written.
    EXPECT_EQ(pAgain ? GfxModelCountLights(pAgain) : -1, 1);
    // The probe is a local object, so the pointer is cleared before the lights and models are
    // taken down and before the object goes out of scope.
    g_pGfxMemberSwapProbe = nullptr;
    GfxModelDestroy(pAgain);
    GfxModelDestroy(oProbe.m_pModel);
    // Taken out of the model by the callback, so it did not go with the model. The other light did
    // and must not be destroyed here.
    GfxLightDestroy(oProbe.m_pOut);
}
