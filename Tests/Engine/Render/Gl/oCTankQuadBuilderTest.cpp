/*
 * Builds small particle tanks and checks the vertices, indices and rebuild decisions made for
 * them. Most tests fill a TankTestScene, set fields on its tank or draw item, call Build with a
 * view, and then recover each quad's centre and half axes from its corners with TankTestAxes. Tank
 * fields must be set after Add, which resets both counts, and before Build, which sizes the vertex
 * buffer from the quad count. The index test needs no scene and calls oWriteTankIndices directly.
 */
#include "Engine/Render/Gl/oCTankQuadBuilder.h"

#include "Engine/Render/Pipeline/oSDrawItem.h"
#include "Engine/Vfx/oCParticleTank.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace
{
// The view's axes are fixed to the world axes and only the camera position varies. They are not
// turned towards the particle, so a test can tell results taken from the axes from results taken
// from the direction to the camera.
oSTankView TankTestView(const oCVec3& a_v3Camera)
{
    oSTankView oView;
    oView.m_v3Right = oCVec3(1.0f, 0.0f, 0.0f);
    oView.m_v3Up = oCVec3(0.0f, 1.0f, 0.0f);
    oView.m_v3Forward = oCVec3(0.0f, 0.0f, 1.0f);
    oView.m_v3CameraPosition = a_v3Camera;
    return oView;
}

// A life of 1 makes the particle visible; the order test uses 0 for an invisible one. A sub-image
// of FLT_MAX selects the whole texture instead of an atlas frame. Fields not set here keep their
// defaults, and tests that set no size expect half axes of length 1.
oSParticle TankTestParticle(const oCVec3& a_v3Position)
{
    oSParticle oParticle;
    oParticle.m_v3Position = a_v3Position;
    oParticle.m_v3AxisY = oCVec3(0.0f, 1.0f, 0.0f);
    oParticle.m_v3AxisZ = oCVec3(0.0f, 0.0f, 1.0f);
    oParticle.m_fLife = 1.0f;
    oParticle.m_fSubImage = FLT_MAX;
    return oParticle;
}

oCVec3 TankTestCorner(const oSTankVertex& a_rVertex)
{
    return oCVec3(a_rVertex.m_afPosition[0], a_rVertex.m_afPosition[1], a_rVertex.m_afPosition[2]);
}

// Compares by component with a tolerance of 1e-5, which leaves room for rounding in the
// normalising and the sine and cosine. The label tells which vector failed.
void ExpectTankVec(const oCVec3& a_v3Actual, const oCVec3& a_v3Expected, const char* a_pWhat)
{
    EXPECT_NEAR(a_v3Actual.m_fX, a_v3Expected.m_fX, 1e-5f) << a_pWhat;
    EXPECT_NEAR(a_v3Actual.m_fY, a_v3Expected.m_fY, 1e-5f) << a_pWhat;
    EXPECT_NEAR(a_v3Actual.m_fZ, a_v3Expected.m_fZ, 1e-5f) << a_pWhat;
}

// The quad's half axes as built: corner 0 is C + A + B, 1 is C - A + B, 2 is C - A - B.
void TankTestAxes(const oSTankVertex* a_pQuad, oCVec3& a_rv3A, oCVec3& a_rv3B, oCVec3& a_rv3Centre)
{
    // Subtracting neighbouring corners cancels the centre: corner 0 - corner 1 = 2A and corner 1 -
    // corner 2 = 2B. Corners 0 and 2 are opposite, so their sum is 2C. Corner 3 is not used.
    a_rv3A = (TankTestCorner(a_pQuad[0]) - TankTestCorner(a_pQuad[1])) * 0.5f;
    a_rv3B = (TankTestCorner(a_pQuad[1]) - TankTestCorner(a_pQuad[2])) * 0.5f;
    a_rv3Centre = (TankTestCorner(a_pQuad[0]) + TankTestCorner(a_pQuad[2])) * 0.5f;
}

// The item points at the tank in the same object, so a copied scene would still draw the tank of
// the original. The tests make a fresh scene for each case instead.
struct TankTestScene
{
    oCParticleTank m_oTank;
    oSDrawItem m_oItem;
    oCTankQuadBuilder m_oBuilder;
    std::vector<oSTankVertex> m_vVertices;

    TankTestScene() { m_oItem.m_pTank = &m_oTank; }
    // Both counts follow the array after each call. A test that wants them to disagree with the
    // array has to set them after its last Add.
    void Add(const oSParticle& a_rParticle)
    {
        m_oTank.m_voParticles.Add(a_rParticle);
        m_oTank.m_uRecordCount = m_oTank.m_voParticles.Count();
        m_oTank.m_uQuadCount = m_oTank.m_uRecordCount;
    }
    // Returns the number of quads the builder reports. The vertices are replaced on each call, so
    // nothing from an earlier build can make a check pass.
    uint32_t Build(const oSTankView& a_rView)
    {
        // Four vertices for each quad plus one for the guard. The size comes from the quad count
        // and not from the number of particles, as the two differ in some tests.
        m_vVertices.assign(size_t(m_oTank.m_uQuadCount) * 4 + 1, oSTankVertex{});
        m_vVertices.back().m_afColor[0] = 123.0f; // a guard past the tank's vertices
        const uint32_t uBuilt = m_oBuilder.BuildTankQuads(m_oItem, m_vVertices.data(), nullptr, 2, a_rView, true);
        // The guard's value changes if the builder writes even one vertex too many.
        EXPECT_EQ(m_vVertices.back().m_afColor[0], 123.0f);
        return uBuilt;
    }
};
} // namespace

TEST(TankQuads, OrientationModesTurnTheQuadAxes)
{
    // Camera along +x from the particle: t = (1, 0, 0); first axis +y,
    // second axis +z; half size 2 x 3.
    struct Case
    {
        uint32_t mode;
        oCVec3 a, b, normal;
    };
    // The rows hold directions before scaling; the checks multiply a by 2 and b by 3. In mode 1, A
    // is the particle's second axis and B = t x A = (1, 0, 0) x (0, 0, 1) = (0, -1, 0). In mode 3
    // the quad lies in the particle's own two axes and the normal is A x B = (-1, 0, 0). Modes 2
    // and 4 give the same quad for this particle and camera.
    const Case aCases[] = {
        {0, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {1, {0, 0, 1}, {0, -1, 0}, {0, 0, 1}},
        {2, {0, 0, -1}, {0, 1, 0}, {0, 0, 1}},
        {3, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        {4, {0, 0, -1}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const Case& c : aCases)
    {
        TankTestScene oScene;
        oSParticle oParticle = TankTestParticle(oCVec3(0.0f, 0.0f, 0.0f));
        oParticle.m_v2Size = oCVec2(2.0f, 3.0f);
        oScene.Add(oParticle);
        oScene.m_oItem.m_uOrientationMode = c.mode;
        // Stops the test if no quad was built, since the vertices read below would then hold only
        // their initial values.
        ASSERT_EQ(oScene.Build(TankTestView(oCVec3(10.0f, 0.0f, 0.0f))), 1u);
        oCVec3 a, b, centre;
        TankTestAxes(oScene.m_vVertices.data(), a, b, centre);
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        ExpectTankVec(a, c.a * 2.0f, "A");
        ExpectTankVec(b, c.b * 3.0f, "B");
        ExpectTankVec(centre, oCVec3(), "centre");
        const float* n = oScene.m_vVertices[0].m_afNormal;
        ExpectTankVec(oCVec3(n[0], n[1], n[2]), c.normal, "normal");
        // The tangent keeps the length of A, here 2, so it is not a unit vector. It is read from
        // corner 3 and the normal from corner 0, so the checks touch different vertices of the
        // quad.
        const float* t = oScene.m_vVertices[3].m_afTangent;
        ExpectTankVec(oCVec3(t[0], t[1], t[2]), c.a * 2.0f, "tangent");
        // Expected to be 1 in all five modes, although B's y is -3 in mode 1 and 3 in the others,
        // so this component does not follow B.
        EXPECT_EQ(oScene.m_vVertices[2].m_afBinormal[1], 1.0f);
    }
}

// With the particle at the camera's position the direction between them has no length, and
// normalising it would divide by zero. The expected result uses (0, 0, 1) in its place.
TEST(TankQuads, ParticleOnTheCameraFacesAlongZ)
{
    TankTestScene oScene;
    oSParticle oParticle = TankTestParticle(oCVec3(1.0f, 2.0f, 3.0f));
    // Turned away from z on purpose: with the usual axis (0, 0, 1), A would be parallel to the
    // replacement direction and their cross product would be zero, leaving a quad without height.
    oParticle.m_v3AxisZ = oCVec3(1.0f, 0.0f, 0.0f);
    oScene.Add(oParticle);
    oScene.m_oItem.m_uOrientationMode = 1;
    oScene.Build(TankTestView(oCVec3(1.0f, 2.0f, 3.0f)));
    oCVec3 a, b, centre;
    TankTestAxes(oScene.m_vVertices.data(), a, b, centre);
    ExpectTankVec(a, oCVec3(1.0f, 0.0f, 0.0f), "A");
    ExpectTankVec(b, oCVec3(0.0f, 1.0f, 0.0f), "B = (0, 0, 1) x A");
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(std::isnan(oScene.m_vVertices[0].m_afPosition[i]));
}

TEST(TankQuads, RotationShiftOffsetAndCameraDistanceMoveTheQuad)
{
    TankTestScene oScene;
    oSParticle oParticle = TankTestParticle(oCVec3(0.0f, 0.0f, 0.0f));
    oParticle.m_fAngle = float(M_PI / 2.0);
    // The shift must use A as it was before the turn. With the turned A' = (0, -1, 0) the centre
    // would end at (1, 1, 4) instead of (3, 2, 4).
    oParticle.m_v2Param = oCVec2(0.5f, 0.0f);
    oParticle.m_v2SizeFactor = oCVec2(2.0f, 1.0f);
    oScene.Add(oParticle);
    oScene.m_oTank.m_v2ViewOffset = oCVec2(1.0f, 2.0f);
    oScene.m_oTank.m_fCameraDistance = 4.0f;
    oScene.Build(TankTestView(oCVec3(0.0f, 0.0f, 10.0f)));
    oCVec3 a, b, centre;
    TankTestAxes(oScene.m_vVertices.data(), a, b, centre);
    // Before the rotation A = (2, 0, 0), B = (0, 1, 0); a quarter turn gives
    // A' = -B and B' = A. The centre moves by R + 2U, 4 towards the camera
    // and 2 x 0.5 along the unrotated A.
    ExpectTankVec(a, oCVec3(0.0f, -1.0f, 0.0f), "A'");
    ExpectTankVec(b, oCVec3(2.0f, 0.0f, 0.0f), "B'");
    // The view offset gives (1, 2, 0), the camera distance gives (0, 0, 4) because the camera is
    // on +z, and the shift gives 2 x 0.5 x (2, 0, 0) = (2, 0, 0). Together they make (3, 2, 4).
    ExpectTankVec(centre, oCVec3(1.0f + 2.0f, 2.0f, 4.0f), "centre");
}

TEST(TankQuads, TextureCornersOffsetsAndAtlasFrames)
{
    struct Case
    {
        float frame;
        uint32_t columns, rows;
        float u0, v0, u2, v2; // corner 0 starts at (1, 0), corner 2 at (0, 1)
    };
    // Frame 5 in a 4 x 2 grid is column 5 mod 4 = 1 and row 5 / 4 = 1. Corner 0 becomes ((1 + 1) /
    // 4, (1 + 0) / 2) = (0.5, 0.5) and corner 2 becomes ((1 + 0) / 4, (1 + 1) / 2) = (0.25, 1).
    // Frame 5.7 drops its fraction and gives the same. In the grid counted as 1 x 1, frame 3 is
    // column 0, row 3, so v runs from 3 to 4.
    const Case aCases[] = {
        {FLT_MAX, 4, 2, 1.0f, 0.0f, 0.0f, 1.0f},
        {5.0f, 4, 2, 0.5f, 0.5f, 0.25f, 1.0f},
        {5.7f, 4, 2, 0.5f, 0.5f, 0.25f, 1.0f},
        {0.0f, 4, 2, 0.25f, 0.0f, 0.0f, 0.5f},
        // A grid of no columns or rows counts as 1 x 1 instead of dividing by 0.
        {3.0f, 0, 0, 1.0f, 3.0f, 0.0f, 4.0f},
        // A frame far beyond any integer stays a float.
        {3e38f, 4, 2, 1.0f / 4.0f * 1.0f, 3e38f / 4.0f / 2.0f, 0.0f, 3e38f / 4.0f / 2.0f},
    };
    for (const Case& c : aCases)
    {
        TankTestScene oScene;
        oSParticle oParticle = TankTestParticle(oCVec3());
        oParticle.m_fSubImage = c.frame;
        oScene.Add(oParticle);
        oScene.m_oTank.m_uAtlasColumns = c.columns;
        oScene.m_oTank.m_uAtlasRows = c.rows;
        oScene.Build(TankTestView(oCVec3(0.0f, 0.0f, 5.0f)));
        SCOPED_TRACE(testing::Message() << "frame " << c.frame);
        // Converting a float this large to an integer is undefined in C++. This case only asks for
        // a finite u and skips the comparison with the row's coordinates.
        if (c.frame == 3e38f)
        {
            EXPECT_TRUE(std::isfinite(oScene.m_vVertices[0].m_afUv[0]));
            continue;
        }
        EXPECT_FLOAT_EQ(oScene.m_vVertices[0].m_afUv[0], c.u0);
        EXPECT_FLOAT_EQ(oScene.m_vVertices[0].m_afUv[1], c.v0);
        EXPECT_FLOAT_EQ(oScene.m_vVertices[2].m_afUv[0], c.u2);
        EXPECT_FLOAT_EQ(oScene.m_vVertices[2].m_afUv[1], c.v2);
    }
    // The texture offset moves every corner before the atlas.
    TankTestScene oScene;
    // The sub-image is FLT_MAX here, so no atlas scaling hides the offset. Corner 1 starts at (0,
    // 0) and therefore shows the offset itself, (0.25, 0.5). The random value is expected
    // unchanged in the second texture coordinate.
    oSParticle oParticle = TankTestParticle(oCVec3());
    oParticle.m_v2UvOffset = oCVec2(0.25f, 0.5f);
    oParticle.m_fRandom = 0.75f;
    oScene.Add(oParticle);
    oScene.Build(TankTestView(oCVec3(0.0f, 0.0f, 5.0f)));
    EXPECT_FLOAT_EQ(oScene.m_vVertices[1].m_afUv[0], 0.25f);
    EXPECT_FLOAT_EQ(oScene.m_vVertices[1].m_afUv[1], 0.5f);
    EXPECT_FLOAT_EQ(oScene.m_vVertices[1].m_afUv2[0], 0.75f);
}

TEST(TankQuads, ChoiceAndOrderOfParticles)
{
    // x marks each particle; the camera sits at the origin.
    const float afX[] = {1.0f, 5.0f, 3.0f, 9.0f};
    // The last particle has no life left and is also the farthest, so a sort that forgot the
    // visibility test would put it first.
    const float afLife[] = {1.0f, 1.0f, 1.0f, 0.0f};
    struct Case
    {
        uint32_t sort;
        bool all;
        uint32_t quads;
        std::vector<float> drawn;
    };
    // The last row shows that records are chosen before they are sorted: the first two are at 1
    // and 5, drawn as 5, 1. Sorting all four first would give 9, 5.
    const Case aCases[] = {
        // Farthest first; the invisible farthest one is skipped.
        {2, false, 3, {5.0f, 3.0f, 1.0f}},
        {0, false, 3, {1.0f, 5.0f, 3.0f}},
        // All records: the first quad-count ones without the visibility test.
        {0, true, 4, {1.0f, 5.0f, 3.0f, 9.0f}},
        {2, true, 4, {9.0f, 5.0f, 3.0f, 1.0f}},
        {2, true, 2, {5.0f, 1.0f}},
    };
    for (const Case& c : aCases)
    {
        TankTestScene oScene;
        for (int i = 0; i < 4; ++i)
        {
            oSParticle oParticle = TankTestParticle(oCVec3(afX[i], 0.0f, 0.0f));
            oParticle.m_fLife = afLife[i];
            oScene.Add(oParticle);
        }
        oScene.m_oTank.m_uSortMode = c.sort;
        oScene.m_oTank.m_bAllRecords = c.all;
        // Set after the particles are added, because each Add puts the quad count back to the
        // array's size.
        oScene.m_oTank.m_uQuadCount = c.quads;
        EXPECT_EQ(oScene.Build(TankTestView(oCVec3())), uint32_t(c.drawn.size()));
        for (size_t q = 0; q < c.drawn.size(); ++q)
        {
            oCVec3 a, b, centre;
            // Quad q starts at vertex 4q. The reads stay inside the buffer because no row expects
            // more quads than its quad count.
            TankTestAxes(oScene.m_vVertices.data() + q * 4, a, b, centre);
            EXPECT_FLOAT_EQ(centre.m_fX, c.drawn[q]) << "sort " << c.sort << " quad " << q;
        }
    }
}

TEST(TankQuads, QuadsWithoutParticlesDrawNothingAndRecordsAreNeverReadPastTheArray)
{
    TankTestScene oScene;
    oScene.Add(TankTestParticle(oCVec3(1.0f, 0.0f, 0.0f)));
    // More quads than particles, and a record count beyond the array.
    oScene.m_oTank.m_uQuadCount = 3;
    // The array holds one particle, so a loop trusting this count would read 49 records past its
    // end. The builder is expected to stop at the array's size and report one quad.
    oScene.m_oTank.m_uRecordCount = 50;
    oScene.m_oTank.m_bAllRecords = true;
    EXPECT_EQ(oScene.Build(TankTestView(oCVec3())), 1u);
    // Vertices 4 to 11 belong to quads 1 and 2, which have no particle. With all corners at one
    // point they cover no area, so drawing the full quad count shows nothing for them.
    for (uint32_t v = 4; v < 12; ++v)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(oScene.m_vVertices[v].m_afPosition[i], 0.0f);
    // The sort storage must cover the 3 quads asked for, even though only one particle exists.
    EXPECT_GE(oScene.m_oBuilder.GetSortCapacity(), 3u);
}

TEST(TankQuads, IndicesOfSixteenAndThirtyTwoBits)
{
    uint16_t au16[12] = {};
    oWriteTankIndices(au16, 2, 2, true);
    // Each quad is two triangles sharing the diagonal from corner 0 to corner 2. The second quad
    // repeats the pattern with 4 added.
    const uint16_t au16Expected[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(au16[i], au16Expected[i]) << i;
    // The last quad of a 20,000-quad tank needs 32 bits.
    std::vector<uint32_t> vIndices(20000 * 6);
    // 16-bit indices reach vertex 65535, which is enough for 16384 quads. Quad 19999 starts at
    // vertex 4 x 19999 = 79996, so its last index is 79996 + 3 = 79999 and its second is 79997.
    oWriteTankIndices(vIndices.data(), 4, 20000, true);
    EXPECT_EQ(vIndices[19999 * 6 + 5], 79999u);
    EXPECT_EQ(vIndices[19999 * 6 + 1], 79997u);
    uint32_t au32[4] = {};
    oWriteTankIndices(au32, 4, 1, false);
    // With the last argument false the fourth index is 3, where the triangle pattern would have 0.
    // The array has room for four indices, one for each corner of the quad.
    EXPECT_EQ(au32[3], 3u);
}

TEST(TankQuads, RebuildTestFollowsChangesAndTheThreshold)
{
    struct Case
    {
        uint32_t mode;
        float threshold;
        oCVec3 upMove, forwardMove;
        bool changed, rebuild;
    };
    // Mode 0 rebuilds without any change, mode 1 only when the change counter moved, and mode 2
    // also when up or forward moved by more than the threshold: 0.05 is within 0.1 and 0.2 is
    // beyond it. With a threshold of 0 a move of 1e-6 counts but no move does not, so the
    // comparison is strict. That tiny move is added to a component that is 0, so rounding does not
    // swallow it.
    const Case aCases[] = {
        {0, 0.1f, {}, {}, false, true},
        {1, 0.1f, {0.0f, 0.0f, 1.0f}, {}, false, false},
        {1, 0.1f, {}, {}, true, true},
        {2, 0.1f, {0.05f, 0.0f, 0.0f}, {}, false, false},
        {2, 0.1f, {0.2f, 0.0f, 0.0f}, {}, false, true},
        {2, 0.1f, {}, {0.0f, 0.2f, 0.0f}, false, true},
        {2, 0.1f, {}, {}, true, true},
        {2, 0.0f, {1e-6f, 0.0f, 0.0f}, {}, false, true},
        {2, 0.0f, {}, {}, false, false},
    };
    for (const Case& c : aCases)
    {
        TankTestScene oScene;
        oScene.Add(TankTestParticle(oCVec3()));
        oScene.m_oTank.m_uRebuildMode = c.mode;
        oScene.m_oTank.m_fRebuildThreshold = c.threshold;
        oSTankView oView = TankTestView(oCVec3(0.0f, 0.0f, 5.0f));
        oScene.Build(oView); // stores the view's vectors
        if (c.changed)
            oScene.m_oTank.m_uChangeCounter += 1;
        oView.m_v3Up += c.upMove;
        oView.m_v3Forward += c.forwardMove;
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " threshold " << c.threshold);
        // The question has a side effect: it stores the new change counter in the tank. A second
        // call with the same view can therefore answer differently, so it must be asked once for
        // each decision.
        EXPECT_EQ(oCTankQuadBuilder::NeedsTankRebuild(oScene.m_oTank, oView), c.rebuild);
        if (c.changed)
        {
            // The new counter was recorded: the same view keeps the quads now.
            EXPECT_EQ(oScene.m_oTank.m_uBuiltChangeCounter, oScene.m_oTank.m_uChangeCounter);
            // Back to the view that Build stored, so that neither a moved view nor the counter
            // gives a reason to rebuild and only mode 0 would still ask for it.
            oView = TankTestView(oCVec3(0.0f, 0.0f, 5.0f));
            EXPECT_EQ(oCTankQuadBuilder::NeedsTankRebuild(oScene.m_oTank, oView), c.mode == 0);
        }
    }
}
