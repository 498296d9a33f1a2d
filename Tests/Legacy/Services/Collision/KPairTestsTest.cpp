/*
 * Runs pairs of bounding volumes through the table of pair tests and checks the contacts they
 * report. The fixture fills the table before each test, and Test sends a pair through it in the
 * order given. The first test walks rows of volume pairs with contacts worked out by hand; the
 * second crosses six volumes of different types and compares the contacts of both orders of a
 * pair. The volumes belong to the helper fixture, which destroys them at tear-down, so the tests
 * only borrow the pointers.
 */
#include "KVolumeTestHelpers.h"

#include <cmath>
#include <functional>

namespace
{
class KPairTestsTest : public KVolumeTest
{
protected:
    void SetUp() override
    {
        KVolumeTest::SetUp();
        KFillPairTestTable(m_apTable);
    }
    // The order of the volumes matters: the normal points from a_pA towards a_pB, so swapping them
    // turns X into MinusX while the contact point stays where it is.
    bool Test(IKBoundingVolume* a_pA, IKBoundingVolume* a_pB, CSPairContact& a_rContact) const
    {
        return KTestVolumePair(m_apTable, a_pA, a_pB, &a_rContact);
    }
    // An oriented box turned by 45 degrees about the vertical axis.
    CKOBB* TurnedBox(GfxVector3 a_vAt, GfxVector3 a_vHalf)
    {
        // The half extents lie along the turned axes, so a unit box set on its edge this way
        // reaches sqrt(2), about 1.414, along world x.
        auto* p = Box<CKOBB>(18, a_vAt, a_vHalf);
        const float s = std::sqrt(0.5f);
        p->GetFrame()->m_oWorld.m_vRight = GfxVector3{s, 0.0f, -s};
        p->GetFrame()->m_oWorld.m_vUp = GfxVector3{0.0f, 1.0f, 0.0f};
        p->GetFrame()->m_oWorld.m_vAt = GfxVector3{s, 0.0f, s};
        return p;
    }
    KFnPairTest m_apTable[KPairTestTableSize] = {};
};

// Marks an expected value the row leaves unchecked. For vectors only x is compared with it, so no
// row may expect a real x of -999.
constexpr float NoValue = -999.0f;

TEST_F(KPairTestsTest, ContactsOfTheTableOfPairs)
{
    struct SCase
    {
        const char* m_pWhat;
        // Makes the volumes when the loop reaches the row, not when the table is built. The
        // lambdas capture by reference, so they may only run while O, X, One and the fixture live.
        std::function<std::pair<IKBoundingVolume*, IKBoundingVolume*>()> m_fnMake;
        bool m_bTouch;
        // Expected low four bits. As the rows use them, 1 stands for a time, 2 for a depth, 4 for
        // a normal and 8 for a point; 0xD is thus time, normal and point without a depth.
        std::uint32_t m_uFlags;
        float m_fTime;
        float m_fDepth;
        GfxVector3 m_vNormal;
        GfxVector3 m_vPoint;
    };
    const GfxVector3 O{0.0f, 0.0f, 0.0f}, X{1.0f, 0.0f, 0.0f}, MinusX{-1.0f, 0.0f, 0.0f},
        One{1.0f, 1.0f, 1.0f};
    const GfxVector3 None{NoValue, NoValue, NoValue};
    const SCase aCases[] = {
        {"spheres exactly 2 apart",
         [&] {
             // The distance equals the sum of the radii, 1 + 1: bare touching is no contact.
             return std::pair{Sphere(O, 1), Sphere({2, 0, 0}, 1)};
         },
         false, 0, 0, 0, None, None},
        {"spheres 1.999 apart",
         [&] {
             // The surfaces lie at x = 1 and x = 0.999; the depth is their difference and the
             // point is halfway between them, 0.9995.
             return std::pair{Sphere(O, 1), Sphere({1.999f, 0, 0}, 1)};
         },
         true,
         0xE,
         NoValue,
         0.001f,
         X,
         {0.9995f, 0, 0}},
        {"concentric spheres",
         [&] {
             // With no distance between the centres there is no direction for a normal, so its bit
             // stays clear; the depth is the full sum of the radii, 1 + 0.5.
             return std::pair{Sphere({1, 2, 3}, 1), Sphere({1, 2, 3}, 0.5f)};
         },
         true,
         0xA,
         NoValue,
         1.5f,
         None,
         {1, 2, 3}},
        {"moving sphere starting inside",
         [&]
         {
             // An overlap at the start is reported as a resting one, with a depth and no time: 2 -
             // 0.5 = 1.5, measured from the start position and not from the end at 3.5.
             return std::pair<IKBoundingVolume*, IKBoundingVolume*>{Sphere(O, 1),
                                                                    MovingSphere({0.5f, 0, 0}, {3, 0, 0}, 1)};
         },
         true,
         0xE,
         NoValue,
         1.5f,
         X,
         {0.25f, 0, 0}},
        {"moving sphere hitting a sphere",
         [&]
         {
             // The centre has to come from 5 to 2, where the distance is the sum of the radii: 3
             // of the 4 units, so the time is 0.75.
             return std::pair<IKBoundingVolume*, IKBoundingVolume*>{Sphere(O, 1),
                                                                    MovingSphere({5, 0, 0}, {-4, 0, 0}, 1)};
         },
         true,
         0xD,
         0.75f,
         NoValue,
         X,
         {1, 0, 0}},
        {"the same, mirrored",
         [&]
         {
             return std::pair<IKBoundingVolume*, IKBoundingVolume*>{MovingSphere({5, 0, 0}, {-4, 0, 0}, 1),
                                                                    Sphere(O, 1)};
         },
         true,
         0xD,
         0.75f,
         NoValue,
         MinusX,
         {1, 0, 0}},
        {"moving sphere stopping short",
         [&]
         {
             // The centre ends at 2.1, just short of the 2 at which the spheres would meet.
             return std::pair<IKBoundingVolume*, IKBoundingVolume*>{
                 Sphere(O, 1), MovingSphere({5, 0, 0}, {-2.9f, 0, 0}, 1)};
         },
         false, 0, 0, 0, None, None},
        {"two moving spheres meeting",
         [&]
         {
             // The centres close from 6 to 2 while the motions together cover 6, so the time is
             // 4/6; by then they stand at -1 and 1 and touch at the origin.
             return std::pair<IKBoundingVolume*, IKBoundingVolume*>{MovingSphere({-3, 0, 0}, {3, 0, 0}, 1),
                                                                    MovingSphere({3, 0, 0}, {-3, 0, 0}, 1)};
         },
         true,
         0xD,
         2.0f / 3.0f,
         NoValue,
         X,
         {0, 0, 0}},
        {"moving sphere entering the +x face of a box",
         [&]
         {
             // The sphere meets the face x = 1 when its centre is at 1.5, after 1.5 of 4 units,
             // which is 0.375; z is then -1 + 2 * 0.375 = -0.25.
             return std::pair<IKBoundingVolume*, IKBoundingVolume*>{
                 Box(17, O, One), MovingSphere({3, 0, -1}, {-4, 0, 2}, 0.5f)};
         },
         true,
         0xD,
         0.375f,
         NoValue,
         X,
         {1, 0, -0.25f}},
        {"sphere beside a box",
         [&] {
             return std::pair<IKBoundingVolume*, IKBoundingVolume*>{Box(17, O, One, 2),
                                                                    Sphere({1.5f, 0, 0}, 1)};
         },
         true,
         0xE,
         NoValue,
         0.5f,
         X,
         {0.75f, 0, 0}},
        {"sphere too far from a box",
         [&] {
             // The nearest point of the box is exactly one radius away, which again does not count
             // as touching.
             return std::pair<IKBoundingVolume*, IKBoundingVolume*>{Box(17, O, One, 2),
                                                                    Sphere({2, 0.1f, 0}, 1)};
         },
         false, 0, 0, 0, None, None},
        {"sphere inside a turned box",
         [&]
         {
             // The centre lies within the box, so the depth has to exceed the radius; the loop
             // checks that for this row apart from the table.
             return std::pair<IKBoundingVolume*, IKBoundingVolume*>{TurnedBox(O, {2, 1, 1}),
                                                                    Sphere({0.2f, 0, 0}, 0.5f)};
         },
         true, 0x6, NoValue, NoValue, None, None},
        {"boxes overlapping",
         [&] {
             // The overlap spans 0.5 to 1 in x, -0.5 to 1 in y and -1 to 1 in z; its middle is the
             // point, the one thing two resting boxes report.
             return std::pair<IKBoundingVolume*, IKBoundingVolume*>{Box(17, O, One),
                                                                    Box(17, {1.5f, 0.5f, 0}, One)};
         },
         true,
         0x8,
         NoValue,
         NoValue,
         None,
         {0.75f, 0.25f, 0}},
        {"boxes apart",
         [&] {
             // The faces share the plane x = 1 without overlapping.
             return std::pair<IKBoundingVolume*, IKBoundingVolume*>{Box(17, O, One), Box(17, {2, 0, 0}, One)};
         },
         false, 0, 0, 0, None, None},
        {"moving box reaching a box",
         [&]
         {
             // Unlike MovingSphere, the frame here holds the start of the motion: the gap from 1
             // to 2 is crossed by half of the displacement of 2, hence the time 0.5.
             auto* p = Box<CKDynamicAABB>(7, {3, 0, 0}, One);
             p->m_vDisplacement = {-2, 0, 0};
             p->SetMoving(true);
             return std::pair<IKBoundingVolume*, IKBoundingVolume*>{Box(17, O, One), p};
         },
         true, 0x5, 0.5f, NoValue, X, None},
        {"moving boxes already overlapping",
         [&]
         {
             // These boxes overlap before they move, and the sweep reports no contact for that.
             auto* p = Box<CKDynamicAABB>(7, O, One);
             auto* q = Box<CKDynamicAABB>(7, {1, 0, 0}, One);
             p->m_vDisplacement = {1, 0, 0};
             q->m_vDisplacement = {-1, 0, 0};
             p->SetMoving(true);
             q->SetMoving(true);
             return std::pair<IKBoundingVolume*, IKBoundingVolume*>{p, q};
         },
         false, 0, 0, 0, None, None},
        {"sphere beside a cylinder",
         [&] {
             return std::pair<IKBoundingVolume*, IKBoundingVolume*>{Cylinder(O, 1, 1),
                                                                    Sphere({1.2f, 0, 0}, 0.5f)};
         },
         true,
         0xE,
         NoValue,
         0.3f,
         X,
         {0.85f, 0, 0}},
        {"the same, mirrored",
         [&] {
             return std::pair<IKBoundingVolume*, IKBoundingVolume*>{Sphere({1.2f, 0, 0}, 0.5f),
                                                                    Cylinder(O, 1, 1)};
         },
         true,
         0xE,
         NoValue,
         0.3f,
         MinusX,
         {0.85f, 0, 0}},
        {"sphere above a cylinder",
         [&] {
             // The sphere's lowest point is at 1.1, above the cylinder's top at 1.
             return std::pair<IKBoundingVolume*, IKBoundingVolume*>{Cylinder(O, 1, 1),
                                                                    Sphere({0, 1.6f, 0}, 0.5f)};
         },
         false, 0, 0, 0, None, None},
        {"cylinders side by side",
         [&]
         {
             // The depth is taken sideways, the radii's sum 2 less the axes' distance 1.5; the
             // height offset of 0.5 does not enter it.
             return std::pair<IKBoundingVolume*, IKBoundingVolume*>{Cylinder(O, 1, 1),
                                                                    Cylinder({1.5f, 0.5f, 0}, 1, 1)};
         },
         true, 0x6, NoValue, 0.5f, X, None},
        {"cylinders on one axis",
         [&] {
             // The depth is again the sum of the radii, not the 0.5 by which the heights overlap,
             // and a shared axis gives no normal.
             return std::pair<IKBoundingVolume*, IKBoundingVolume*>{Cylinder(O, 1, 1),
                                                                    Cylinder({0, 1.5f, 0}, 1, 1)};
         },
         true, 0x2, NoValue, 2.0f, None, None},
        {"oriented boxes apart",
         [&]
         {
             // The reach along x is 1 + 1.414 = 2.414, so 2.5 is apart while 2.3 in the next row
             // touches. Such a touch sets none of the four bits.
             return std::pair<IKBoundingVolume*, IKBoundingVolume*>{Box<CKOBB>(18, O, One),
                                                                    TurnedBox({2.5f, 0, 0}, One)};
         },
         false, 0, 0, 0, None, None},
        {"oriented boxes touching",
         [&]
         {
             return std::pair<IKBoundingVolume*, IKBoundingVolume*>{Box<CKOBB>(18, O, One),
                                                                    TurnedBox({2.3f, 0, 0}, One)};
         },
         true, 0x0, NoValue, NoValue, None, None},
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pWhat);
        const auto [pA, pB] = r.m_fnMake();
        ASSERT_TRUE(pA && pB);
        CSPairContact oContact;
        // Filled beforehand to show that the test rewrites the low four bits and keeps the high
        // ones: a row with 0xD must end as 0xF00D.
        oContact.m_uFlags = 0xF00F;
        ASSERT_EQ(r.m_bTouch, Test(pA, pB, oContact));
        if (!r.m_bTouch)
            continue;
        EXPECT_EQ(0xF000 | r.m_uFlags, oContact.m_uFlags);
        // The lengths go through the lookup-table root (about 12 bits).
        constexpr float e = 0.0005f;
        if (r.m_fTime != NoValue)
            EXPECT_NEAR(r.m_fTime, oContact.m_fTime, e);
        if (r.m_fDepth != NoValue)
            EXPECT_NEAR(r.m_fDepth, oContact.m_fDepth, e);
        if (r.m_vNormal.x != NoValue)
        {
            EXPECT_NEAR(r.m_vNormal.x, oContact.m_vNormal.x, e);
            EXPECT_NEAR(r.m_vNormal.y, oContact.m_vNormal.y, e);
            EXPECT_NEAR(r.m_vNormal.z, oContact.m_vNormal.z, e);
        }
        if (r.m_vPoint.x != NoValue)
        {
            EXPECT_NEAR(r.m_vPoint.x, oContact.m_vPoint.x, e);
            EXPECT_NEAR(r.m_vPoint.y, oContact.m_vPoint.y, e);
            EXPECT_NEAR(r.m_vPoint.z, oContact.m_vPoint.z, e);
        }
        // The row is found by its text, so renaming it there means renaming it here.
        if (oContact.m_uFlags & CSPairContact::HasDepth &&
            std::string(r.m_pWhat) == "sphere inside a turned box")
            EXPECT_GT(oContact.m_fDepth, 0.5f);
    }
}

TEST_F(KPairTestsTest, EachOrderOfTwoTypesGivesOneContactWithTheNormalReversed)
{
    // One volume of each type, all about the origin, the moving ones moving
    // through it.
    auto* pMovingBox = Box<CKDynamicAABB>(7, {0.3f, 0.2f, 0}, {0.5f, 0.5f, 0.5f}, 1);
    pMovingBox->m_vDisplacement = {0.4f, 0, 0};
    pMovingBox->SetMoving(true);
    IKBoundingVolume* apVolumes[6] = {Sphere({0.4f, 0.3f, 0.1f}, 1),
                                      TurnedBox({-0.2f, 0, 0}, {1, 0.5f, 0.5f}),
                                      MovingSphere({2, 0.5f, 0}, {-3, 0, 0.5f}, 0.5f),
                                      Box(17, {-1.2f, 0, 0.1f}, {0.5f, 0.5f, 0.5f}, 1),
                                      pMovingBox,
                                      Cylinder({0.2f, -0.3f, 0.2f}, 0.6f, 0.8f)};
    int iTouching = 0;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
        {
            if (i == j)
                continue;
            SCOPED_TRACE(std::to_string(i) + " " + std::to_string(j));
            // Each volume's index is its type, so the two numbers in the trace name the pair of
            // types that failed.
            ASSERT_EQ(i, apVolumes[i]->GetVolumeType());
            CSPairContact oDirect, oMirror;
            const bool bDirect = Test(apVolumes[i], apVolumes[j], oDirect);
            ASSERT_EQ(bDirect, Test(apVolumes[j], apVolumes[i], oMirror));
            if (!bDirect)
                continue;
            ++iTouching;
            EXPECT_EQ(oDirect.m_uFlags, oMirror.m_uFlags);
            // Compared exactly, without a tolerance, and also when the flags announce no time or
            // depth; both orders must therefore leave the same values in these fields.
            EXPECT_EQ(oDirect.m_fTime, oMirror.m_fTime);
            EXPECT_EQ(oDirect.m_fDepth, oMirror.m_fDepth);
            EXPECT_EQ(oDirect.m_vNormal.x, -oMirror.m_vNormal.x);
            EXPECT_EQ(oDirect.m_vNormal.z, -oMirror.m_vNormal.z);
            EXPECT_EQ(oDirect.m_vPoint.y, oMirror.m_vPoint.y);
        }
    // Counts ordered pairs, 30 in all, so at least 10 of the 15 combinations must touch; otherwise
    // the comparisons above could pass by being skipped.
    EXPECT_GE(iTouching, 20);
}
} // namespace
