/*
 * Checks the free functions that scale, turn, aim and place a scene node, by reading the model
 * matrix of its frame after each call. Each test starts from a fresh leaf at (1, 2, 3), and the
 * checks keep returning to that position because the helpers rewrite the axes and must leave it
 * alone. The matrix type bits matter too: a scaled matrix must not be marked orthonormal, while an
 * aimed one must be.
 */
#include "KSceneTestHelpers.h"

#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/KNodeHelpers.h"

namespace
{
class KNodeHelpersTest : public KSceneTest
{
protected:
    void SetUp() override
    {
        KSceneTest::SetUp();
        m_pLeaf = dynamic_cast<CSGLeaf*>(oGetLegacyFactory()->Create(11, 8));
        ASSERT_NE(nullptr, m_pLeaf);
        ASSERT_NE(nullptr, m_pLeaf->GetFrame());
        // Three different, nonzero coordinates, so a cleared or swapped component shows up in the
        // position checks.
        SetNodePosition(m_pLeaf, 1.0f, 2.0f, 3.0f);
    }
    void TearDown() override
    {
        // The leaf owns a frame, so it is destroyed while the graphics library still runs.
        oGetLegacyFactory()->Destroy(m_pLeaf);
        KSceneTest::TearDown();
    }
    const GfxMatrix& Model() const { return m_pLeaf->GetFrame()->m_oModel; }
    static void ExpectRow(const GfxVector3& a_rRow, float a_fX, float a_fY, float a_fZ, const char* a_pWhat)
    {
        EXPECT_NEAR(a_fX, a_rRow.x, 1e-5f) << a_pWhat;
        EXPECT_NEAR(a_fY, a_rRow.y, 1e-5f) << a_pWhat;
        EXPECT_NEAR(a_fZ, a_rRow.z, 1e-5f) << a_pWhat;
    }
    CSGLeaf* m_pLeaf = nullptr;
};
} // namespace

TEST_F(KNodeHelpersTest, ScalesReplaceTheRotationAndKeepThePosition)
{
    ExpectRow(Model().m_vPos, 1.0f, 2.0f, 3.0f, "position");
    SetNodeScale(m_pLeaf, 2.0f, 3.0f, 4.0f);
    ExpectRow(Model().m_vRight, 2.0f, 0.0f, 0.0f, "right");
    ExpectRow(Model().m_vUp, 0.0f, 3.0f, 0.0f, "up");
    ExpectRow(Model().m_vAt, 0.0f, 0.0f, 4.0f, "at");
    ExpectRow(Model().m_vPos, 1.0f, 2.0f, 3.0f, "position");
    EXPECT_EQ(0u, Model().m_uFlags & GfxMatrixTypeMask);
    EXPECT_FALSE(m_pLeaf->IsHierarchyClean());
    // Scales are set, not multiplied: after 2, 3, 4 the right axis becomes 5 and not 10.
    SetNodeUniformScale(m_pLeaf, 5.0f);
    ExpectRow(Model().m_vRight, 5.0f, 0.0f, 0.0f, "right");
    ExpectRow(Model().m_vAt, 0.0f, 0.0f, 5.0f, "at");
    ExpectRow(Model().m_vPos, 1.0f, 2.0f, 3.0f, "position");
}

TEST_F(KNodeHelpersTest, FaceDirectionBuildsAnOrthonormalFrameUnlessTheAxesAreNearlyParallel)
{
    struct SCase
    {
        GfxVector3 m_vForward, m_vUp;
        bool m_bChanges;
        GfxVector3 m_vRight, m_vNewUp;
    };
    // The expected right axis is up x forward: for forward x and up y that is (0, 0, -1). The last
    // two vectors are not read when nothing is to change.
    const SCase aCases[] = {
        {{0, 0, 1}, {0, 1, 0}, true, {1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}, true, {0, 0, -1}, {0, 1, 0}},
        // |up x forward|^2 = 0.01 and 0: below the threshold.
        {{0.1f, 0, 0}, {0, 1, 0}, false, {}, {}},
        {{0, 1, 0}, {0, 1, 0}, false, {}, {}},
    };
    for (const SCase& rCase : aCases)
    {
        // Scaling by 7 wipes the axes and type bits of the case before, and leaves a value that
        // shows whether FaceDirection wrote anything.
        SetNodeScale(m_pLeaf, 7.0f, 7.0f, 7.0f);
        FaceDirection(m_pLeaf, rCase.m_vForward, rCase.m_vUp);
        if (!rCase.m_bChanges)
        {
            ExpectRow(Model().m_vRight, 7.0f, 0.0f, 0.0f, "unchanged right");
            EXPECT_EQ(0u, Model().m_uFlags & GfxMatrixTypeMask);
            continue;
        }
        ExpectRow(Model().m_vRight, rCase.m_vRight.x, rCase.m_vRight.y, rCase.m_vRight.z, "right");
        ExpectRow(Model().m_vUp, rCase.m_vNewUp.x, rCase.m_vNewUp.y, rCase.m_vNewUp.z, "up");
        ExpectRow(Model().m_vAt, rCase.m_vForward.x, rCase.m_vForward.y, rCase.m_vForward.z, "at");
        ExpectRow(Model().m_vPos, 1.0f, 2.0f, 3.0f, "position");
        EXPECT_EQ(GfxMatrixOrthonormal, Model().m_uFlags & GfxMatrixTypeMask);
    }
}

TEST_F(KNodeHelpersTest, TurnsKeepThePositionAndOrientingIsAbsolute)
{
    RotateNodeKeepPosition(m_pLeaf, 90.0f, GfxVector3{0.0f, 1.0f, 0.0f});
    ExpectRow(Model().m_vPos, 1.0f, 2.0f, 3.0f, "position");
    EXPECT_NEAR(0.0f, Model().m_vRight.x, 1e-5f);
    // Only the axis is pinned here, not the sense of the turn: the right axis ends along z, in
    // either direction.
    EXPECT_NEAR(1.0f, std::abs(Model().m_vRight.z), 1e-5f);
    // A second half turn added to the first would bring the right axis back to +x; the same result
    // twice, and after the quarter turn above, shows that the angle replaces the old rotation.
    for (int i = 0; i < 2; ++i)
    {
        OrientNodeTowards(m_pLeaf, 180.0f, GfxVector3{0.0f, 1.0f, 0.0f});
        ExpectRow(Model().m_vRight, -1.0f, 0.0f, 0.0f, "right");
        ExpectRow(Model().m_vAt, 0.0f, 0.0f, -1.0f, "at");
        ExpectRow(Model().m_vPos, 1.0f, 2.0f, 3.0f, "position");
    }
    // Null nodes and nodes that are not animated are left alone.
    SetNodePosition(nullptr, 1.0f, 1.0f, 1.0f);
    SetNodeScale(nullptr, 1.0f, 1.0f, 1.0f);
    FaceDirection(nullptr, GfxVector3{0, 0, 1}, GfxVector3{0, 1, 0});
    RotateNodeKeepPosition(nullptr, 1.0f, GfxVector3{0, 1, 0});
    SetNodeAnimTime(nullptr, 1.0f, nullptr);
    SetNodeAnimTime(m_pLeaf, 1.0f, nullptr);
    ExpectRow(Model().m_vPos, 1.0f, 2.0f, 3.0f, "position");
}
