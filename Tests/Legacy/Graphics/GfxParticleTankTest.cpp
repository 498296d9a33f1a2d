/*
 * Checks particle tanks: atomics that hold per-particle channels and turn them into quads of four
 * vertices when rendered. Apart from the format table, the tests start an engine, create a tank
 * and destroy it before the engine goes out of scope. Quad checks follow one path: lock a channel,
 * write through its pointer and stride, then let GfxTankTestRender set the count, unlock and
 * render. Results are read straight from the vertex, colour and texture coordinate arrays of the
 * tank's geometry. Expected corners are worked out by hand, so a change of corner order or basis
 * shows up here.
 */
#include "GfxParticleTestEngine.h"

#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Graphics/World/GfxMesh.h"

#include <cmath>

namespace
{
// The lock stays recorded on the tank until GfxParticleTankUnlock, so several channels can be
// fetched in a row and released together. A failed fetch marks the test as failed but does not
// stop it.
GfxTankChannel GfxTankTestChannel(GfxAtomic* a_pTank, std::uint32_t a_uChannel)
{
    GfxTankChannel oChannel{};
    EXPECT_EQ(1, GfxGetTypedArray(a_pTank, &oChannel, a_uChannel, GfxTankLock)) << a_uChannel;
    return oChannel;
}

// The stride counts bytes, so the data pointer is cast to unsigned char before the offset is
// added: with a stride of 12, index 2 lies 24 bytes in. This holds for separate and interleaved
// layouts alike. For channels of several floats, T is float and the caller indexes on from the
// returned element.
template <typename T>
T& GfxTankTestAt(const GfxTankChannel& a_rChannel, std::int32_t a_iIndex)
{
    return *reinterpret_cast<T*>(static_cast<unsigned char*>(a_rChannel.m_pData) + a_iIndex * a_rChannel.m_iStride);
}

// The tolerance absorbs float rounding, such as the cosine of a rounded quarter turn not being
// exactly 0.
void GfxTankExpectNear(const GfxVector3& a_rExpected, const GfxVector3& a_rActual, const char* a_pWhat)
{
    EXPECT_NEAR(a_rExpected.x, a_rActual.x, 1e-5f) << a_pWhat;
    EXPECT_NEAR(a_rExpected.y, a_rActual.y, 1e-5f) << a_pWhat;
    EXPECT_NEAR(a_rExpected.z, a_rActual.z, 1e-5f) << a_pWhat;
}

// Writes a count, unlocks and renders: the instancing runs.
void GfxTankTestRender(GfxAtomic* a_pTank, std::int32_t a_iCount)
{
    // The count is written straight into the record, so its change bit has to be raised by hand on
    // the next line.
    GfxParticleTankGet(a_pTank)->m_iCount = a_iCount;
    GfxParticleTankGet(a_pTank)->m_uChanged |= GfxTankChangedCount;
    // Unlocking moves the locked channel bits into m_uChanged. It has to come before the render,
    // which uses up those bits and leaves m_uChanged at 0.
    GfxParticleTankUnlock(a_pTank);
    GfxParticleTankRender(a_pTank);
}
} // namespace

TEST(GfxParticleTank, FormatsFromRequestedChannels)
{
    struct SCase
    {
        std::uint32_t m_uRequested;
        std::uint32_t m_uFormat;
    };
    // Position (0x01) is added when neither it nor a matrix is asked for, and 0x10000000 when no
    // layout bit is given. A matrix (0x08) takes the place of position, size (0x04), rotation
    // (0x20) and 0x8000, so 0x08 | 0x01 | 0x04 comes out as 0x10000008.
    const SCase aCases[] = {
        {0x03, 0x10000003},
        {0x08 | 0x01 | 0x04, 0x10000008},
        {0x02, 0x10000003},
        {0x08 | 0x20, 0x10000008},
        {0x20000001, 0x20000001},
        {0x10000000 | 0x20000000 | 0x01, 0x30000001},
        // Per-particle and whole-tank pairs keep the per-particle member.
        {0x20 | 0x20000, 0x10000021},
        {0x40 | 0x40000, 0x10000041},
        {0x80 | 0x80000, 0x10000081},
        {0x100 | 0x100000, 0x10000101},
        {0x08 | 0x8000, 0x10000008},
        {0x8000 | 0x2000 | 0x4000, 0x1000E001},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(c.m_uFormat, GfxParticleTankFormat(c.m_uRequested)) << std::hex << c.m_uRequested;
}

TEST(GfxParticleTank, CreationBuildsQuadGeometryAndChannels)
{
    GfxParticleEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    GfxAtomic* pTank = GfxParticleTankCreateFromChannels(0x03, 10, 7);
    ASSERT_NE(nullptr, pTank);
    EXPECT_EQ(1, GfxParticleTankExists(pTank));
    GfxParticleTank* pRecord = GfxParticleTankGet(pTank);
    EXPECT_EQ(10, pRecord->m_iCapacity);
    EXPECT_EQ(0, pRecord->m_iCount);
    EXPECT_EQ(7, pRecord->m_iUser);
    // A new tank counts as changed in full, although it holds no particles yet.
    EXPECT_EQ(0xFFFFFFFFu, pRecord->m_uChanged);
    const std::int32_t* piInfo = GfxParticleTankGetChannelInfo(pTank);
    // Entry 0 counts the channels, two for request 0x03, and entry 2 holds the resulting format.
    EXPECT_EQ(2, piInfo[0]);
    EXPECT_EQ(0, piInfo[1]);
    EXPECT_EQ(0x10000003, std::int32_t(piInfo[2]));
    EXPECT_EQ(1.0f, pRecord->m_afSize[0]);
    EXPECT_EQ(255, pRecord->m_oColour.m_uAlpha);
    EXPECT_EQ(1.0f, pRecord->m_afTexValues[3]);
    EXPECT_EQ(GfxMatrixTypeMask, pRecord->m_oMatrix.m_uFlags);

    const VoRovorive* pGeometry = pTank->m_pGeometry;
    ASSERT_NE(nullptr, pGeometry);
    // The geometry is built for the full capacity at creation, while the count is still 0: 10 x 4
    // = 40 vertices and 10 x 2 = 20 triangles.
    EXPECT_EQ(40, pGeometry->m_iVertexCount);
    EXPECT_EQ(20, pGeometry->m_iTriangleCount);
    EXPECT_NE(0u, pGeometry->m_uFlags & GfxGeometryPreLit);
    EXPECT_EQ(1.0f, pGeometry->m_pMorphTargets[0].m_oSphere.m_fRadius);
    // Index 2 * 3 + 1 = 7 is the second triangle of quad 3. That quad starts at vertex 12, so 15,
    // 14, 12 are its corners 3, 2 and 0.
    const GfxTriangle& rSecond = pGeometry->m_pTriangles[2 * 3 + 1];
    EXPECT_EQ(15, rSecond.m_auVertices[0]);
    EXPECT_EQ(14, rSecond.m_auVertices[1]);
    EXPECT_EQ(12, rSecond.m_auVertices[2]);
    EXPECT_EQ(1.0f, pGeometry->m_apTexCoords[0][4 * 2 + 2].m_fU);
    EXPECT_EQ(0.0f, pGeometry->m_apTexCoords[0][4 * 2 + 3].m_fV);
    ASSERT_EQ(1, pGeometry->m_oMaterials.m_iCount);
    EXPECT_EQ(0.3f, pGeometry->m_oMaterials.m_ppMaterials[0]->m_oSurface.m_fAmbient);
    EXPECT_EQ(nullptr, pGeometry->m_oMaterials.m_ppMaterials[0]->m_pTexture);

    // Separate arrays: each 16-aligned, with room for capacity + 4 entries.
    const GfxTankChannel oPositions = GfxTankTestChannel(pTank, GfxTankPosition);
    const GfxTankChannel oColours = GfxTankTestChannel(pTank, GfxTankColour);
    EXPECT_EQ(12, oPositions.m_iStride);
    EXPECT_EQ(4, oColours.m_iStride);
    EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(oPositions.m_pData) % 16);
    EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(oColours.m_pData) % 16);
    // Ten entries and four spare ones of 12 bytes make 168 bytes. The signed difference also
    // requires the positions to lie before the colours.
    EXPECT_GE(static_cast<unsigned char*>(oColours.m_pData) - static_cast<unsigned char*>(oPositions.m_pData), 14 * 12);
    GfxParticleTankDestroy(pTank);
}

TEST(GfxParticleTank, TypedArraysLockAndUnlock)
{
    GfxParticleEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    GfxAtomic* pTank = GfxParticleTankCreate(4, 0x20000007, 0);
    ASSERT_NE(nullptr, pTank);
    GfxParticleTank* pRecord = GfxParticleTankGet(pTank);
    // Creation leaves all change bits set; clearing them lets the check after the unlock see just
    // the bits that the unlock adds.
    pRecord->m_uChanged = 0;
    // Interleaved: one record of position, size, colour (12 + 8 + 4).
    GfxTankChannel oColour{};
    EXPECT_EQ(1, GfxGetTypedArray(pTank, &oColour, GfxTankColour, GfxTankLock));
    EXPECT_EQ(24, oColour.m_iStride);
    EXPECT_EQ(0x40000002u, pRecord->m_uLocked);
    GfxTankChannel oPosition{};
    // Without GfxTankLock the call still returns the pointer and stride but records no lock, so
    // this channel will not count as changed.
    EXPECT_EQ(1, GfxGetTypedArray(pTank, &oPosition, GfxTankPosition, 0));
    EXPECT_EQ(static_cast<unsigned char*>(oPosition.m_pData) + 20, oColour.m_pData);
    EXPECT_EQ(0x40000002u, pRecord->m_uLocked);
    GfxParticleTankUnlock(pTank);
    EXPECT_EQ(0u, pRecord->m_uLocked);
    EXPECT_EQ(0x40000002u, pRecord->m_uChanged);

    // Pointing the channel at itself with stride 5 makes both fields non-zero beforehand, so the
    // checks prove that a fetch of an absent channel clears them.
    GfxTankChannel oMissing{&oMissing, 5};
    EXPECT_EQ(0, GfxGetTypedArray(pTank, &oMissing, GfxTankMatrix, GfxTankLock));
    EXPECT_EQ(nullptr, oMissing.m_pData);
    EXPECT_EQ(0, oMissing.m_iStride);

    GfxAtomic* pPlain = GfxAtomicCreate();
    // For an atomic that is not a tank the fetch answers 1 yet writes nothing. A result of 1 alone
    // therefore does not show that the channel was filled.
    GfxTankChannel oUntouched{&oUntouched, 5};
    EXPECT_EQ(1, GfxGetTypedArray(pPlain, &oUntouched, GfxTankPosition, GfxTankLock));
    EXPECT_EQ(5, oUntouched.m_iStride);
    EXPECT_EQ(0, GfxParticleTankExists(pPlain));
    EXPECT_EQ(0, GfxParticleTankExists(nullptr));
    GfxAtomicDestroy(pPlain);
    GfxParticleTankDestroy(pTank);
}

TEST(GfxParticleTank, InstancingParksUnusedQuadsAndExpandsChannels)
{
    GfxParticleEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    GfxAtomic* pTank = GfxParticleTankCreateFromChannels(0x03 | 0x80, 10, 0);
    ASSERT_NE(nullptr, pTank);
    const GfxTankChannel oPositions = GfxTankTestChannel(pTank, GfxTankPosition);
    const GfxTankChannel oColours = GfxTankTestChannel(pTank, GfxTankColour);
    const GfxTankChannel oRects = GfxTankTestChannel(pTank, GfxTankTexRect);
    for (std::int32_t i = 0; i < 3; ++i)
    {
        GfxTankTestAt<GfxVector3>(oPositions, i) = GfxVector3{float(i), 2.0f, 3.0f};
        GfxTankTestAt<GfxRGBA>(oColours, i) = GfxRGBA{std::uint8_t(10 + i), 20, 30, 40};
        float* pfRect = &GfxTankTestAt<float>(oRects, i);
        pfRect[0] = 0.0f, pfRect[1] = 0.0f, pfRect[2] = 1.0f, pfRect[3] = 1.0f;
    }
    GfxTankTestRender(pTank, 3);
    EXPECT_EQ(0u, GfxParticleTankGet(pTank)->m_uChanged);
    const VoRovorive* pGeometry = pTank->m_pGeometry;
    const GfxVector3* pVertices = pGeometry->m_pMorphTargets[0].m_pVertices;
    // Three particles fill vertices 0 to 11. The geometry keeps its 40 vertices whatever the
    // count, so the 28 left over are moved to the parked height.
    for (std::int32_t v = 12; v < 40; ++v)
        EXPECT_EQ(GfxTankParked, pVertices[v].y) << v;
    // Without a camera the basis is right (-1, 0, 0), up (0, 1, 0); whole-tank size 1.
    GfxTankExpectNear({1.5f, 1.5f, 3.0f}, pVertices[4 + 0], "corner 0");
    // Particle 1 sits at (1, 2, 3). Corner 0 is P - R/2 - U/2 = (1.5, 1.5, 3), corner 1 adds R,
    // corner 2 adds U, and corner 3 takes R away again.
    GfxTankExpectNear({0.5f, 1.5f, 3.0f}, pVertices[4 + 1], "corner 1");
    GfxTankExpectNear({0.5f, 2.5f, 3.0f}, pVertices[4 + 2], "corner 2");
    GfxTankExpectNear({1.5f, 2.5f, 3.0f}, pVertices[4 + 3], "corner 3");
    // Particle 2 has red 10 + 2 = 12, repeated on its four vertices 8 to 11.
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(12, pGeometry->m_pPreLit[8 + c].m_uRed);
    // Rectangle (0, 0, 1, 1): corners (0, 1), (1, 1), (1, 0), (0, 0).
    const float afExpected[8] = {0, 1, 1, 1, 1, 0, 0, 0};
    for (int c = 0; c < 4; ++c)
    {
        EXPECT_EQ(afExpected[2 * c], pGeometry->m_apTexCoords[0][4 + c].m_fU) << c;
        EXPECT_EQ(afExpected[2 * c + 1], pGeometry->m_apTexCoords[0][4 + c].m_fV) << c;
    }
    // A render with nothing to draw leaves the vertices alone.
    GfxParticleTankGet(pTank)->m_iCount = 0;
    // With a count of 0 the render does not even park the old quads, so vertex 4 keeps its x of
    // 1.5.
    GfxParticleTankRender(pTank);
    EXPECT_EQ(1.5f, pVertices[4].x);
    GfxParticleTankDestroy(pTank);
}

TEST(GfxParticleTank, QuadShapesOfSizeRotationPivotAndMatrix)
{
    GfxParticleEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    // Per-particle size and rotation, shifted by the pivot.
    GfxAtomic* pTank = GfxParticleTankCreateFromChannels(0x01 | 0x04 | 0x20 | GfxTankPivot, 1, 0);
    ASSERT_NE(nullptr, pTank);
    // The pivot belongs to the whole tank, so it is set on the record and not through a channel.
    GfxParticleTankGet(pTank)->m_fPivotX = 1.0f;
    GfxTankTestAt<GfxVector3>(GfxTankTestChannel(pTank, GfxTankPosition), 0) = GfxVector3{0.0f, 0.0f, 0.0f};
    float* pfSize = &GfxTankTestAt<float>(GfxTankTestChannel(pTank, GfxTankSize), 0);
    // Width 2 and height 4 enter the corner sums as halves, 1 along R' and 2 along U'.
    pfSize[0] = 2.0f, pfSize[1] = 4.0f;
    GfxTankTestAt<float>(GfxTankTestChannel(pTank, GfxTankRotation), 0) = float(M_PI / 2);
    GfxTankTestRender(pTank, 1);
    // R (-1, 0, 0) and U (0, 1, 0) turned by 90 degrees: R' = -U = (0, -1, 0), U' = R = (-1, 0, 0).
    const GfxVector3* pVertices = pTank->m_pGeometry->m_pMorphTargets[0].m_pVertices;
    // P = pivot x R' = (0, -1, 0); corner 0 = P - 1 R' - 2 U'.
    GfxTankExpectNear({2.0f, 0.0f, 0.0f}, pVertices[0], "rotated corner 0");
    // Corner 2 is P + 1 R' + 2 U' = (0, -1, 0) + (0, -1, 0) + (-2, 0, 0) = (-2, -2, 0).
    GfxTankExpectNear({-2.0f, -2.0f, 0.0f}, pVertices[2], "rotated corner 2");
    GfxParticleTankDestroy(pTank);

    GfxAtomic* pMatrixTank = GfxParticleTankCreateFromChannels(0x08, 1, 0);
    ASSERT_NE(nullptr, pMatrixTank);
    GfxMatrix& rMatrix = GfxTankTestAt<GfxMatrix>(GfxTankTestChannel(pMatrixTank, GfxTankMatrix), 0);
    // The identity supplies the up axis (0, 1, 0); right and position are then replaced, which
    // doubles the width and moves the quad.
    GfxMatrixSetIdentity(&rMatrix);
    rMatrix.m_vRight = GfxVector3{2.0f, 0.0f, 0.0f};
    rMatrix.m_vPos = GfxVector3{10.0f, 0.0f, 0.0f};
    GfxTankTestRender(pMatrixTank, 1);
    const GfxVector3* pMatrixVertices = pMatrixTank->m_pGeometry->m_pMorphTargets[0].m_pVertices;
    // Corner 0 is position + right/2 - up/2 = (10 + 1, -0.5, 0), and corner 2 lies opposite.
    // Corner 0 is thus on the matrix's positive right side, whereas the camera basis puts it on
    // the negative side of its own right.
    GfxTankExpectNear({11.0f, -0.5f, 0.0f}, pMatrixVertices[0], "matrix corner 0");
    GfxTankExpectNear({9.0f, 0.5f, 0.0f}, pMatrixVertices[2], "matrix corner 2");
    GfxParticleTankDestroy(pMatrixTank);
}

TEST(GfxParticleTank, CapacitiesPastSixteenBitVerticesAreRefused)
{
    GfxParticleEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    // 16384 x 4 = 65536 vertices, one more than the limit of 65535; 16383 gives 65532 and is
    // accepted below.
    EXPECT_EQ(nullptr, GfxParticleTankCreate(16384, 0x10000001, 0));
    EXPECT_NE(0u, GfxTakeError().m_uCode);
    EXPECT_EQ(nullptr, GfxParticleTankCreate(-1, 0x10000001, 0));
    // Four times this capacity is 2^32, which wraps to 0 in 32 bits, so a limit check on the
    // wrapped product would let it through.
    EXPECT_EQ(nullptr, GfxParticleTankCreate(0x40000000, 0x20000001, 0));
    GfxTakeError();
    GfxAtomic* pLargest = GfxParticleTankCreate(16383, 0x10000001, 0);
    ASSERT_NE(nullptr, pLargest);
    EXPECT_EQ(65532, pLargest->m_pGeometry->m_iVertexCount);
    GfxParticleTankDestroy(pLargest);
    // A capacity of zero is valid and still gives a tank that has to be destroyed.
    GfxAtomic* pEmpty = GfxParticleTankCreate(0, 0x10000001, 0);
    ASSERT_NE(nullptr, pEmpty);
    GfxParticleTankDestroy(pEmpty);
}

TEST(GfxParticleTank, SetMaterialReplacesTheFirstMaterialOnEveryTriangle)
{
    GfxParticleEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    GfxAtomic* pTank = GfxParticleTankCreate(3, 0x10000001, 0);
    ASSERT_NE(nullptr, pTank);
    GfxMaterial* pMaterial = GfxMaterialCreate();
    ASSERT_NE(nullptr, pMaterial);
    EXPECT_EQ(pTank, GfxParticleTankSetMaterial(pTank, pMaterial));
    const VoRovorive* pGeometry = pTank->m_pGeometry;
    EXPECT_EQ(pMaterial, pGeometry->m_oMaterials.m_ppMaterials[0]);
    // One reference belongs to the creator and the other to the tank's geometry.
    EXPECT_EQ(2, pMaterial->m_iRefCount);
    for (std::int32_t t = 0; t < pGeometry->m_iTriangleCount; ++t)
        EXPECT_EQ(0, pGeometry->m_pTriangles[t].m_uMaterialIndex);
    ASSERT_NE(nullptr, pGeometry->m_pMeshHeader);
    // The mesh header holds material pointers of its own, so changing the material list alone
    // would leave the meshes with the old one.
    EXPECT_EQ(pMaterial, GfxMeshHeaderMeshes(pGeometry->m_pMeshHeader)[0].m_pMaterial);
    // This gives up the test's own reference; the geometry still holds the other until the tank
    // goes.
    GfxMaterialDestroy(pMaterial);
    GfxParticleTankDestroy(pTank);
}
