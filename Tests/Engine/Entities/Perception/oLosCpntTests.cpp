// The line-of-sight occluder and area components in a scene with entity,
// GPN and line-of-sight contexts; their stored forms at every version.

#include "oGpnQueryTestKit.h"
#include "oSampleSightTemplates.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Entities/Perception/oCEntityCpntLineOfSight.h"
#include "Engine/Entities/Perception/oCEntityCpntLosOccluder.h"
#include "Engine/Entities/oLocatorStoredForm.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oGraphAttachActTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

using namespace oGpnQueryKit;

namespace
{
// A turn about the y axis, as x, y, z, w with half the angle: a quarter turn gives about (0,
// 0.707, 0, 0.707).
oCQuaternion Yaw(float a_fAngle)
{
    return oCQuaternion(0.0f, std::sin(a_fAngle * 0.5f), 0.0f, std::cos(a_fAngle * 0.5f));
}

// The box of every segment of the shape: min x, min z, max x, max z.
std::vector<float> Bounds(const oSLosOccluderShape& a_rShape)
{
    // Starts inside out, so that the first point replaces all four values. A shape without edges
    // would return these extremes unchanged.
    std::vector<float> v{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (std::uint32_t i = 0; i < a_rShape.GetEdges().Count(); ++i)
    {
        const oSLosOccluderEdge& r = a_rShape.GetEdges()[i];
        // An edge is stored as a start and a vector, so t 0 and 1 give its two end points.
        for (float t : {0.0f, 1.0f})
        {
            const float x = r.m_fStartX + t * r.m_fVectorX, z = r.m_fStartZ + t * r.m_fVectorZ;
            v[0] = std::min(v[0], x);
            v[1] = std::min(v[1], z);
            v[2] = std::max(v[2], x);
            v[3] = std::max(v[3], z);
        }
    }
    return v;
}

// Gives the template an occluder that starts active. The returned settings may still be changed,
// but a change of shape needs RebuildEdgeMesh before the spawn, as the callers do.
oCEntityCpntLosOccluderSettings* AddOccluder(oSScene& a_rScene, const char* a_pTemplate)
{
    a_rScene.Template(a_pTemplate);
    auto* p = a_rScene.Add<oCEntityCpntLosOccluderSettings>(a_pTemplate, "Occluder");
    p->m_bActivatedOnStart = true;
    return p;
}

// Gives the template a sight area with a fixed radius. Callers set further switches on the result
// before they spawn.
oCEntityCpntLineOfSightSettings* AddArea(oSScene& a_rScene, const char* a_pTemplate, float a_fRadius)
{
    a_rScene.Template(a_pTemplate);
    auto* p = a_rScene.Add<oCEntityCpntLineOfSightSettings>(a_pTemplate, "Sight");
    p->m_oRadius.m_oDefaultValue.SetFloat(a_fRadius);
    p->m_bActivatedOnStart = true;
    return p;
}

std::string Points(const oCTVector<oCVec2>& a_rv)
{
    std::string s;
    char ac[64];
    for (std::uint32_t i = 0; i < a_rv.Count(); ++i)
    {
        // Adding 0.0 turns a negative zero into a positive one, so that equal areas give equal
        // text. Three decimals also hide rounding noise too small to matter when two areas are
        // compared.
        std::snprintf(ac, sizeof(ac), "(%.3f %.3f)", double(a_rv[i].m_fX) + 0.0, double(a_rv[i].m_fY) + 0.0);
        s += ac;
    }
    return s;
}
} // namespace

TEST(oCEntityCpntLosOccluder, TheShapeStandsAtTheLocatorTurnedToItsHeading)
{
    // A rectangle of width 2 and depth 1: its depth runs along the heading.
    struct oSCase
    {
        float m_fYaw;
        std::vector<float> m_vBounds;
    };
    const float fPi = 3.14159265f;
    // Around (3, 5) the unturned rectangle spans x 2 to 4 and z 4.5 to 5.5. A quarter turn either
    // way swaps the extents, giving x 2.5 to 3.5 and z 4 to 6, and a half turn gives the first box
    // again.
    for (const oSCase& r : {oSCase{0.0f, {2.0f, 4.5f, 4.0f, 5.5f}}, oSCase{fPi * 0.5f, {2.5f, 4.0f, 3.5f, 6.0f}},
                            oSCase{-fPi * 0.5f, {2.5f, 4.0f, 3.5f, 6.0f}}, oSCase{fPi, {2.0f, 4.5f, 4.0f, 5.5f}}})
    {
        oSScene oScene;
        auto* p = AddOccluder(oScene, "Wall");
        p->m_eShape = oELosOccluderShape::Rectangle;
        p->m_v2Size = oCVec2(2.0f, 1.0f);
        p->RebuildEdgeMesh();
        oCEntity* pEntity = oScene.SpawnAll("Wall", oCVec3(3.0f, 0.0f, 5.0f));
        // Turned after spawning: the occluder follows the orientation.
        EXPECT_TRUE(pEntity->SetOrientation(Yaw(r.m_fYaw)));
        const auto* pOccluder = oScene.Named<oCEntityCpntLosOccluder>("Wall", "Occluder");
        ASSERT_TRUE(pOccluder->IsActive());
        ASSERT_EQ(pOccluder->GetShape().GetEdges().Count(), 4u);
        // An active occluder files its edges in the tree of the scene's line-of-sight context,
        // which is where sight areas look for them.
        EXPECT_EQ(pOccluder->GetShape().GetTree(), &oScene.m_oLos.GetTree());
        const std::vector<float> v = Bounds(pOccluder->GetShape());
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(v[i], r.m_vBounds[i], 1e-4f) << r.m_fYaw << " " << i;
    }
    // The heading straight along +x takes the quarter turn as it is.
    float af[6];
    oCMatrix4 m4;
    // A forward row of (1, 0, 0) is a 90 degree heading, so the entries checked match its sine, 1,
    // and its cosine, 0.
    m4.SetRow(2, oCVec3(1.0f, 0.0f, 0.0f));
    oCEntityCpntLosOccluder::ShapeTransform(m4, af);
    EXPECT_FLOAT_EQ(af[2], 1.0f);
    EXPECT_NEAR(af[0], 0.0f, 1e-6f);
}

TEST(oCEntityCpntLosOccluder, MovesFollowTheEntityAndDeactivationLeavesTheTree)
{
    for (bool bDynamic : {false, true})
    {
        oSScene oScene;
        auto* p = AddOccluder(oScene, "Post");
        p->m_bDynamic = bDynamic;
        // A circle of four segments has corners on the axes, so its lowest x is the centre minus
        // 0.5: 9.5 once the entity stands at 10.
        p->m_fRadius = 0.5f;
        p->m_uSegments = 4;
        p->RebuildEdgeMesh();
        oCEntity* pEntity = oScene.SpawnAll("Post", oCVec3(0.0f, 0.0f, 0.0f));
        auto* pOccluder = oScene.Named<oCEntityCpntLosOccluder>("Post", "Occluder");
        // A static occluder follows within this call, whereas the dynamic one is looked at after a
        // frame has run.
        EXPECT_TRUE(pEntity->SetPosition(oCVec3(10.0f, 0.0f, 0.0f)));
        if (bDynamic)
            oScene.Frame(0.1f);
        EXPECT_NEAR(Bounds(pOccluder->GetShape())[0], 9.5f, 1e-4f) << bDynamic;
        EXPECT_EQ(oScene.m_oLos.GetTree().m_uItemCount, 4u) << bDynamic;
        // Deactivating takes the four edges out of the tree but leaves the shape's last
        // coordinates, so the bounds can still be read below and show 9.5 rather than 19.5.
        pOccluder->Deactivate();
        EXPECT_EQ(pOccluder->GetShape().GetTree(), nullptr);
        EXPECT_EQ(oScene.m_oLos.GetTree().m_uItemCount, 0u) << bDynamic;
        // Inactive, it no longer follows.
        EXPECT_TRUE(pEntity->SetPosition(oCVec3(20.0f, 0.0f, 0.0f)));
        oScene.Frame(0.1f);
        EXPECT_NEAR(Bounds(pOccluder->GetShape())[0], 9.5f, 1e-4f) << bDynamic;
    }
}

TEST(oCEntityCpntLosOccluderSettings, TheEdgeMeshFollowsTheShapeAndClampsTheCircle)
{
    struct oSCase
    {
        oELosOccluderShape m_eShape;
        std::uint32_t m_uSegments;
        std::uint32_t m_uPoints;
        std::uint32_t m_uEdges;
    };
    // Circles are held between 3 and 1024 segments, which also keeps a huge stored count from
    // building a huge mesh. A free shape needs two points for an edge; two points give a single
    // edge, and five close into a loop of five.
    for (const oSCase& r : {oSCase{oELosOccluderShape::Circle, 8, 0, 8}, oSCase{oELosOccluderShape::Circle, 0, 0, 3},
                            oSCase{oELosOccluderShape::Circle, 2, 0, 3},
                            oSCase{oELosOccluderShape::Circle, 0xFFFFFFFFu, 0, 1024},
                            oSCase{oELosOccluderShape::Rectangle, 8, 0, 4},
                            oSCase{oELosOccluderShape::FreeShape, 8, 0, 0},
                            oSCase{oELosOccluderShape::FreeShape, 8, 1, 0},
                            oSCase{oELosOccluderShape::FreeShape, 8, 2, 1},
                            oSCase{oELosOccluderShape::FreeShape, 8, 5, 5}})
    {
        oCEntityCpntLosOccluderSettings o;
        o.m_eShape = r.m_eShape;
        o.m_uSegments = r.m_uSegments;
        for (std::uint32_t i = 0; i < r.m_uPoints; ++i)
            o.m_vv2Points.Add(oCVec2(float(i), float(i * i)));
        o.RebuildEdgeMesh();
        EXPECT_EQ(o.GetEdgeMesh().m_vEdges.Count(), r.m_uEdges) << int(r.m_eShape) << " " << r.m_uSegments;
        // The clamp applies to the mesh alone: the setting keeps the number it was given, so
        // saving it does not alter the data.
        EXPECT_EQ(o.m_uSegments, r.m_uSegments);
        if (r.m_eShape == oELosOccluderShape::FreeShape && r.m_uEdges > 1)
        {
            // The closing edge of the loop runs from the last point back to point 0; with five
            // points that is 4 to 0.
            EXPECT_EQ(o.GetEdgeMesh().m_vEdges[r.m_uEdges - 1].m_uFirst, r.m_uPoints - 1);
            EXPECT_EQ(o.GetEdgeMesh().m_vEdges[r.m_uEdges - 1].m_uSecond, 0u);
        }
    }
}

TEST(oCEntityCpntLineOfSight, WithoutOccludersTheAreaIsTheSquareAndWithoutContextItIsEmpty)
{
    {
        oSScene oScene;
        AddArea(oScene, "Eye", 4.0f);
        oScene.SpawnAll("Eye", oCVec3(1.0f, 2.0f, 3.0f));
        auto* pArea = oScene.Named<oCEntityCpntLineOfSight>("Eye", "Sight");
        ASSERT_TRUE(pArea->IsActive());
        EXPECT_TRUE(pArea->AreTraversersAttached());
        // Points are relative to the viewer, so the entity's place (1, 2, 3) does not show in
        // them. They run by decreasing angle: 135, 45, -45 and -135 degrees.
        EXPECT_EQ(Points(pArea->GetAreaPoints()), "(-4.000 4.000)(4.000 4.000)(4.000 -4.000)(-4.000 -4.000)");
    }
    {
        // The argument leaves out the line-of-sight context. The component still becomes active,
        // but it has nothing to attach its traversers to and builds no points.
        oSScene oScene(false);
        AddArea(oScene, "Eye", 4.0f);
        oScene.SpawnAll("Eye", oCVec3(1.0f, 2.0f, 3.0f));
        auto* pArea = oScene.Named<oCEntityCpntLineOfSight>("Eye", "Sight");
        ASSERT_TRUE(pArea->IsActive());
        EXPECT_FALSE(pArea->AreTraversersAttached());
        EXPECT_EQ(pArea->GetAreaPoints().Count(), 0u);
    }
}

TEST(oCEntityCpntLineOfSight, AWallCastsItsShadowWhetherRaysMeetTheCollectedSegmentsOrTheTree)
{
    std::string sFirst;
    for (bool bInTree : {false, true})
    {
        // A fresh scene for each way of casting, so that the second area owes nothing to the
        // first.
        oSScene oScene;
        oScene.AddWall(-2.0f, 5.0f, 2.0f, 5.0f);
        auto* p = AddArea(oScene, "Eye", 10.0f);
        p->m_bCastInTree = bInTree;
        oScene.SpawnAll("Eye", oCVec3(0.0f, 0.0f, 0.0f));
        auto* pArea = oScene.Named<oCEntityCpntLineOfSight>("Eye", "Sight");
        const oCTVector<oCVec2>& rv = pArea->GetAreaPoints();
        // Both wall ends, the two points past them and the four corners.
        ASSERT_EQ(rv.Count(), 8u) << Points(rv);
        // The wall is collected in both modes; the switch decides what the rays are tested
        // against, not what is gathered.
        EXPECT_EQ(pArea->GetSegments().Count(), 1u);
        bool bLeft = false, bRight = false;
        for (std::uint32_t i = 0; i < rv.Count(); ++i)
        {
            // Exact comparison is intended: the rays aimed at the wall's ends must return those
            // ends themselves, not a nearby hit.
            bLeft = bLeft || (rv[i].m_fX == -2.0f && rv[i].m_fY == 5.0f);
            bRight = bRight || (rv[i].m_fX == 2.0f && rv[i].m_fY == 5.0f);
            // Nothing is seen behind the wall (inside its shadow).
            if (std::fabs(rv[i].m_fX) < 0.4f * rv[i].m_fY - 1e-3f)
                EXPECT_LE(rv[i].m_fY, 5.0f + 1e-3f) << Points(rv);
        }
        EXPECT_TRUE(bLeft && bRight) << Points(rv);
        // By decreasing angle.
        for (std::uint32_t i = 1; i < rv.Count(); ++i)
            EXPECT_GE(std::atan2(rv[i - 1].m_fY, rv[i - 1].m_fX), std::atan2(rv[i].m_fY, rv[i].m_fX));
        // The first pass keeps its text and the second is compared with it, so a difference
        // between the two ways of casting shows up as a difference of points.
        if (sFirst.empty())
            sFirst = Points(rv);
        else
            EXPECT_EQ(Points(rv), sFirst);
    }
}

TEST(oCEntityCpntLineOfSight, AmongManySegmentsBothWaysOfCastingFindTheSameArea)
{
    // 300 short segments around the viewpoint (some crossing each other,
    // some sharing end points), cast against the collected segments or
    // through the tree.
    std::string sFirst;
    for (bool bInTree : {false, true})
    {
        oSScene oScene;
        // Seeded inside the loop, so both passes build the same walls. Moving the seed out would
        // compare two different scenes.
        std::uint32_t uSeed = 5;
        const auto fnDraw = [&uSeed]() {
            // The product wraps at 32 bits, which is well defined for an unsigned type; bits 16 to
            // 30 are then scaled to 0 to 1. This gives the same sequence on every platform, unlike
            // a library distribution.
            uSeed = uSeed * 214013u + 2531011u;
            return float((uSeed >> 16) & 0x7FFFu) / 32767.0f;
        };
        for (int i = 0; i < 300; ++i)
        {
            // The draws are separate initialisers and so run in order. Placed together as
            // arguments of one call, their order would be unspecified and the layout could change
            // with the compiler.
            const float x = fnDraw() * 40.0f - 20.0f, z = fnDraw() * 40.0f - 20.0f;
            // Drops walls that start less than 2 units from the viewpoint, comparing squares (2 x
            // 2 = 4). The skip depends on the drawn values alone, so both passes skip the same
            // ones.
            if (x * x + z * z < 4.0f)
                continue;
            const float a = fnDraw() * 6.2831853f, l = 0.5f + fnDraw() * 3.0f;
            oScene.AddWall(x, z, x + l * std::cos(a), z + l * std::sin(a));
            // Now and then a second wall starts at the very same point, which gives two end points
            // at one angle and one distance.
            if (i % 50 == 0)
                oScene.AddWall(x, z, x + 1.0f, z);
        }
        auto* p = AddArea(oScene, "Eye", 15.0f);
        p->m_bCastInTree = bInTree;
        oScene.SpawnAll("Eye", oCVec3(0.0f, 0.0f, 0.0f));
        const std::string s = Points(oScene.Named<oCEntityCpntLineOfSight>("Eye", "Sight")->GetAreaPoints());
        // Keeps the comparison from passing on two nearly empty areas: a point takes some 15
        // characters, so this asks for more than sixty points.
        EXPECT_GT(s.size(), 1000u);
        if (sFirst.empty())
            sFirst = s;
        else
            EXPECT_EQ(s, sFirst);
    }
}

// Rays met against the collected segments stop at the first segment of
// their direction that cannot come nearer than their nearest hit: the area
// is the one the rays cast through the tree find. The scenes pile walls one
// behind the other along many directions, face the rays that run nearly
// along z (where the stop has the least to go on), stand far from the
// origin, and crowd 500 walls around the viewpoint.
TEST(oCEntityCpntLineOfSight, RaysStoppingAtTheNearestWallFindTheTreesArea)
{
    struct oSCase
    {
        const char* m_pName;
        float m_fX, m_fZ;
        int m_iLayout;
    };
    for (const oSCase& rCase : {oSCase{"walls behind walls", 0.0f, 0.0f, 0}, oSCase{"along z", 0.0f, 0.0f, 1},
                                oSCase{"far out along z", -3000.0f, 700.0f, 1}, oSCase{"crowd", 0.0f, 0.0f, 2},
                                oSCase{"crowd off the origin", 3.3f, -7.1f, 2}})
    {
        std::string sFirst;
        for (bool bInTree : {false, true})
        {
            oSScene oScene;
            const float x0 = rCase.m_fX, z0 = rCase.m_fZ;
            if (rCase.m_iLayout == 0)
                for (int k = 0; k < 24; ++k)
                {
                    // Steps of 0.2618 radians, or 15 degrees, take 24 directions once around; the
                    // 0.05 keeps them off the axes.
                    const float a = 0.2618f * float(k) + 0.05f, c = std::cos(a), n = std::sin(a);
                    // Five walls stand behind each other in every direction, 1.6 long and square
                    // to it. The nearest, at 3, should hide the middle of those behind, so a ray
                    // that stops too early or too late changes the area.
                    for (float d : {3.0f, 5.5f, 8.0f, 11.0f, 13.5f})
                        oScene.AddWall(x0 + d * c - 0.8f * n, z0 + d * n + 0.8f * c, x0 + d * c + 0.8f * n,
                                       z0 + d * n - 0.8f * c);
                }
            else if (rCase.m_iLayout == 1)
                for (float d : {4.0f, 6.0f, 8.0f, 10.0f, 12.0f, 14.0f})
                    for (float fSide : {1.0f, -1.0f})
                    {
                        // Across the z axis, just beside it, and slanted.
                        oScene.AddWall(x0 - 1.0f, z0 + fSide * d, x0 + 1.0f, z0 + fSide * d);
                        // Starts just right of the axis, by 0.04 at distance 4 and 0.14 at 14, so
                        // its end point calls for a ray almost along z.
                        oScene.AddWall(x0 + 0.01f * d, z0 + fSide * (d + 0.5f), x0 + 0.5f + 0.01f * d,
                                       z0 + fSide * (d + 0.5f));
                        // Slanted across the axis from 0.7 before to 0.9 past the distance, so it
                        // overlaps in depth with the walls beside it. The order of nearest points
                        // then differs from the order of hits.
                        oScene.AddWall(x0 - 0.3f, z0 + fSide * (d - 0.7f), x0 + 0.2f, z0 + fSide * (d + 0.9f));
                    }
            else
            {
                // 500 walls at random, crossing each other.
                std::uint32_t uSeed = 9;
                const auto fnDraw = [&uSeed]() {
                    uSeed = uSeed * 214013u + 2531011u;
                    return float((uSeed >> 16) & 0x7FFFu) / 32767.0f;
                };
                for (int i = 0; i < 500; ++i)
                {
                    const float x = fnDraw() * 30.0f - 15.0f, z = fnDraw() * 30.0f - 15.0f;
                    const float a = fnDraw() * 6.2831853f, l = 0.5f + fnDraw() * 3.0f;
                    // The layout is shifted by the viewpoint, so the case off the origin has the
                    // same walls around the eye but other rounding in the coordinates.
                    oScene.AddWall(x0 + x, z0 + z, x0 + x + l * std::cos(a), z0 + z + l * std::sin(a));
                }
            }
            auto* p = AddArea(oScene, "Eye", 15.0f);
            p->m_bCastInTree = bInTree;
            oScene.SpawnAll("Eye", oCVec3(x0, 0.0f, z0));
            auto* pArea = oScene.Named<oCEntityCpntLineOfSight>("Eye", "Sight");
            const std::string s = Points(pArea->GetAreaPoints());
            // More than the eight points that a single wall gives, so the two areas compared are
            // not trivial ones.
            EXPECT_GT(pArea->GetAreaPoints().Count(), 8u) << rCase.m_pName;
            if (sFirst.empty())
                sFirst = s;
            else
                EXPECT_EQ(s, sFirst) << rCase.m_pName;
        }
    }
}

TEST(oCEntityCpntLineOfSight, AnEndPointPastTheCornersStretchesItsRay)
{
    oSScene oScene;
    // The wall passes 0.5 in front of an eye whose square reaches 1, or about 1.41 at the corners.
    // Its ends are some 10 units out, far beyond both.
    oScene.AddWall(-10.0f, 0.5f, 10.0f, 0.5f);
    AddArea(oScene, "Eye", 1.0f);
    oScene.SpawnAll("Eye", oCVec3(0.0f, 0.0f, 0.0f));
    const oCTVector<oCVec2>& rv = oScene.Named<oCEntityCpntLineOfSight>("Eye", "Sight")->GetAreaPoints();
    bool bFar = false;
    // The ray towards an end point is as long as that end point needs, so (10, 0.5) appears in the
    // area although the radius is 1.
    for (std::uint32_t i = 0; i < rv.Count(); ++i)
        bFar = bFar || (std::fabs(rv[i].m_fX - 10.0f) < 1e-2f && std::fabs(rv[i].m_fY - 0.5f) < 1e-2f);
    EXPECT_TRUE(bFar) << Points(rv);
}

TEST(oCEntityCpntLineOfSight, OnlyTeleportsRebuildUnlessItRebuildsEveryFrame)
{
    for (bool bEachFrame : {false, true})
    {
        oSScene oScene;
        auto* p = AddArea(oScene, "Eye", 2.0f);
        p->m_bUpdateEachFrame = bEachFrame;
        oScene.AddWall(-1.0f, 1.0f, 1.0f, 1.0f);
        oCEntity* pEntity = oScene.SpawnAll("Eye", oCVec3(0.0f, 0.0f, 0.0f));
        auto* pArea = oScene.Named<oCEntityCpntLineOfSight>("Eye", "Sight");
        // The area with the wall in it, kept as the reference for the teleport back to the same
        // place.
        const std::string sBuilt = Points(pArea->GetAreaPoints());
        // At z -30 the wall is 31 units away, out of reach of the radius 2, so an area rebuilt
        // here is the bare square. One that was not rebuilt still shows the wall.
        EXPECT_TRUE(pEntity->SetPosition(oCVec3(0.0f, 0.0f, -30.0f)));
        oScene.Frame(0.1f);
        if (bEachFrame)
            EXPECT_EQ(Points(pArea->GetAreaPoints()), "(-2.000 2.000)(2.000 2.000)(2.000 -2.000)(-2.000 -2.000)");
        else
            EXPECT_EQ(Points(pArea->GetAreaPoints()), sBuilt);
        // The area's node moves together with the rebuild, so that the drawn mesh stays where its
        // points were computed.
        EXPECT_EQ(pArea->GetNode()->GetTranslation().m_fZ, bEachFrame ? -30.0f : 0.0f);
        EXPECT_TRUE(pEntity->Teleport(oCVec3(0.0f, 0.0f, 0.0f), oCQuaternion()));
        oScene.Frame(0.1f);
        EXPECT_EQ(Points(pArea->GetAreaPoints()), sBuilt) << bEachFrame;
        EXPECT_EQ(pArea->GetNode()->GetTranslation().m_fZ, 0.0f);
        // Once inactive, the area ignores even a teleport: its points stay those of the last
        // build.
        pArea->Deactivate();
        EXPECT_TRUE(pEntity->Teleport(oCVec3(0.0f, 0.0f, -30.0f), oCQuaternion()));
        oScene.Frame(0.1f);
        EXPECT_EQ(Points(pArea->GetAreaPoints()), sBuilt) << bEachFrame;
    }
}

TEST(oCEntityCpntLineOfSight, DebugDrawingShowsTheRangeSegmentsAndAreaPoints)
{
    oSScene oScene;
    oScene.AddWall(-2.0f, 5.0f, 2.0f, 5.0f);
    auto* p = AddArea(oScene, "Eye", 10.0f);
    oScene.SpawnAll("Eye", oCVec3(0.0f, 1.0f, 0.0f));
    auto* pArea = oScene.Named<oCEntityCpntLineOfSight>("Eye", "Sight");
    oCRecordingDrawer oDrawer;
    pArea->DebugDraw(oDrawer, false, false);
    EXPECT_TRUE(oDrawer.m_vShapes.empty());
    // Changed on the settings after the spawn, and the next draw obeys it, so the live component
    // reads this switch from its settings and not from a copy taken at the start.
    p->m_bDebugDraw = true;
    pArea->DebugDraw(oDrawer, false, false);
    // The circle, one segment start, then per point a marker and two lines.
    ASSERT_EQ(oDrawer.m_vShapes.size(), 2u + 3u * 8u);
    EXPECT_EQ(oDrawer.m_vShapes[0].m_sKind, "circle");
    EXPECT_EQ(oDrawer.m_vShapes[0].m_fSize, 10.0f);
    EXPECT_EQ(oDrawer.m_vShapes[1].m_fSize, 0.2f);
    EXPECT_EQ(oDrawer.m_vShapes[2].m_fSize, 0.1f);
    // Area points carry x and z alone; the marker takes its height from the entity, which stands
    // at y 1.
    EXPECT_EQ(oDrawer.m_vShapes[2].m_v3A.m_fY, 1.0f);
}

namespace
{
std::string OccluderText()
{
    // The values written here are matched literally by the text cuts below. Changing the two
    // points, the shape or the dynamic switch means changing those strings as well.
    oCEntityCpntLosOccluderSettings o;
    o.m_bDynamic = true;
    o.m_eShape = oELosOccluderShape::FreeShape;
    o.m_fRadius = 2.5f;
    o.m_uSegments = 12;
    o.m_v2Size = oCVec2(3.0f, 4.0f);
    o.m_vv2Points.Add(oCVec2(1.0f, 2.0f));
    o.m_vv2Points.Add(oCVec2(3.0f, 4.0f));
    o.m_oLocator.m_oPositionRef.m_sName = oCString("Node");
    return oSaveText(&o);
}

std::string Minor(const std::string& a_s, const char* a_pClass, std::uint32_t a_uFrom, std::uint32_t a_uTo)
{
    char acOld[128], acNew[128];
    // The search begins at the class's own entry, so the version replaced is the first one after
    // that name and not that of a class listed earlier. For example "](1.3)" becomes "](1.0)".
    std::snprintf(acOld, sizeof(acOld), "%s[", a_pClass);
    const std::size_t uAt = a_s.find(acOld);
    EXPECT_NE(uAt, std::string::npos);
    std::snprintf(acOld, sizeof(acOld), "](1.%u)", a_uFrom);
    std::snprintf(acNew, sizeof(acNew), "](1.%u)", a_uTo);
    std::string s = a_s;
    const std::size_t uVersion = s.find(acOld, uAt);
    EXPECT_NE(uVersion, std::string::npos) << acOld;
    // The expectations above record a failure but do not stop the function, and replacing at npos
    // would throw, so the text is then returned unchanged.
    if (uVersion != std::string::npos)
        s.replace(uVersion, std::strlen(acOld), acNew);
    return s;
}

// The occluder at minor 0 to 3: the class-table entry says so, and the
// members of later versions are cut from the saved text.
std::string OccluderTextAt(std::uint32_t a_uMinor)
{
    std::string s = OccluderText();
    if (a_uMinor == 3)
        return s;
    s = Minor(s, "oCEntityCpntLosOccluderSettings", 3, a_uMinor);
    // The point list came with minor 3, so older texts lose its length and the four floats of its
    // two points.
    s = oReplaceFirst(s, "u|Vector.Length=2\nf|(null)=1\nf|(null)=2\nf|(null)=3\nf|(null)=4\n", "");
    // The dynamic switch sits between a float and the shape kind. Including both neighbours in the
    // pattern picks out this boolean among the others in the text.
    if (a_uMinor == 0)
        s = oReplaceFirst(s, "f|(null)=1\nb|(null)=1\ni|(null)=2\n", "f|(null)=1\ni|(null)=2\n");
    // Before minor 2 the locator was stored in another form, which the helper writes in its place.
    if (a_uMinor < 2)
        s = oLocatorStoredForm::WithNodeLocator(s);
    return s;
}
} // namespace

TEST(oCEntityCpntLosOccluderSettings, EveryStoredVersionReadsAndAShapePastFreeShapeFails)
{
    for (std::uint32_t uMinor = 0; uMinor <= 3; ++uMinor)
    {
        const std::string s = OccluderTextAt(uMinor);
        oCEntityCpntLosOccluderSettings o;
        ASSERT_TRUE(oLoadTextBothForms(s, &o)) << uMinor << "\n" << s;
        // A member that the stored version lacks keeps its default, so the dynamic switch reads
        // false at minor 0 although the saved object had it on.
        EXPECT_EQ(o.m_bDynamic, uMinor >= 1) << uMinor;
        EXPECT_EQ(o.m_eShape, oELosOccluderShape::FreeShape);
        EXPECT_EQ(o.m_fRadius, 2.5f);
        EXPECT_EQ(o.m_uSegments, 12u);
        EXPECT_EQ(o.m_v2Size.m_fY, 4.0f);
        EXPECT_EQ(o.m_vv2Points.Count(), uMinor >= 3 ? 2u : 0u) << uMinor;
        // Loading rebuilds the edge mesh without a call from here: two points read give one edge,
        // and none read give none.
        EXPECT_EQ(o.GetEdgeMesh().m_vEdges.Count(), uMinor >= 3 ? 1u : 0u) << uMinor;
        EXPECT_STREQ(o.m_oLocator.m_oPositionRef.m_sName.GetText(), "Node") << uMinor;
    }
    // The stored shape kind: 2 is the last.
    const std::string s = OccluderText();
    // One past the last kind and one below the first: the load has to refuse both rather than keep
    // a shape no code handles.
    for (const char* pShape : {"b|(null)=1\ni|(null)=3\n", "b|(null)=1\ni|(null)=-1\n"})
    {
        oCEntityCpntLosOccluderSettings o;
        EXPECT_FALSE(oLoadText(oReplaceFirst(s, "b|(null)=1\ni|(null)=2\n", pShape), &o)) << pShape;
    }
}

namespace
{
std::string AreaText()
{
    // The checked members differ from their defaults, so the version test can tell a value that
    // was read from one that was left alone.
    oCEntityCpntLineOfSightSettings o;
    o.m_bCastInTree = true;
    o.m_fRayAngleOffset = 0.25f;
    o.m_bUpdateEachFrame = true;
    o.m_oRadius.m_oDefaultValue.SetFloat(7.0f);
    o.m_oLocator.m_oPositionRef.m_sName = oCString("Head");
    return oSaveText(&o);
}

// The area at minor 0 to 7, cut from the saved text: after the base part's
// last float, cast-in-tree, (up to 4 the dropped float), the angle,
// every-frame and the material's two texts; then the radius and the
// locator objects.
std::string AreaTextAt(std::uint32_t a_uMinor)
{
    std::string s = AreaText();
    if (a_uMinor == 7)
        return s;
    s = Minor(s, "oCEntityCpntLineOfSightSettings", 7, a_uMinor);
    // Minor 6 differs from 7 in the locator's stored form alone, so the member list below is not
    // touched.
    if (a_uMinor == 6)
        return oLocatorStoredForm::WithNodeLocator(s);
    const std::string sNow = "f|(null)=1\nb|(null)=1\nf|(null)=0.25\nb|(null)=1\ns|(null)=\ns|(null)=\n";
    // The old run of members is put together in stored order, since the reader goes by position
    // and not by name.
    std::string sOld = "f|(null)=1\n";
    if (a_uMinor >= 3)
        sOld += "b|(null)=1\n";
    // A float that later versions dropped. The odd value 99 would show up if the reader took it
    // for the ray angle, which should be 0.25 from minor 1 on.
    if (a_uMinor <= 4)
        sOld += "f|(null)=99\n";
    if (a_uMinor >= 1)
        sOld += "f|(null)=0.25\n";
    if (a_uMinor >= 4)
        sOld += "b|(null)=1\n";
    if (a_uMinor >= 2)
        sOld += "s|(null)=\ns|(null)=\n";
    const std::size_t uAt = s.find(sNow);
    EXPECT_NE(uAt, std::string::npos);
    s.replace(uAt, sNow.size(), sOld);
    // The radius object follows, then the locator object.
    const std::size_t uRadius = uAt + sOld.size();
    // Measured after the replacement, as the new run may be shorter or longer than the old one and
    // moves everything behind it.
    const std::size_t uLocator = oLocatorStoredForm::ObjectEnd(s, uRadius);
    const std::size_t uEnd = oLocatorStoredForm::ObjectEnd(s, uLocator);
    // The locator object is cut at all these versions, and below 5 the radius object too. At minor
    // 5 the text is kept up to the locator and resumes behind it; at minor 4 it is kept up to the
    // radius.
    return s.substr(0, a_uMinor >= 5 ? uLocator : uRadius) + s.substr(uEnd);
}
} // namespace

TEST(oCEntityCpntLineOfSightSettings, EveryStoredVersionReads)
{
    for (std::uint32_t uMinor = 0; uMinor <= 7; ++uMinor)
    {
        const std::string s = AreaTextAt(uMinor);
        oCEntityCpntLineOfSightSettings o;
        ASSERT_TRUE(oLoadTextBothForms(s, &o)) << uMinor << "\n" << s;
        EXPECT_EQ(o.m_bCastInTree, uMinor >= 3) << uMinor;
        // The expected values for older versions are the defaults: an angle of 1e-4, a radius of
        // 10, both switches off and an empty locator name.
        EXPECT_EQ(o.m_fRayAngleOffset, uMinor >= 1 ? 0.25f : 1e-4f) << uMinor;
        EXPECT_EQ(o.m_bUpdateEachFrame, uMinor >= 4) << uMinor;
        EXPECT_EQ(o.m_oRadius.m_oDefaultValue.AsFloat(), uMinor >= 5 ? 7.0f : 10.0f) << uMinor;
        EXPECT_STREQ(o.m_oLocator.m_oPositionRef.m_sName.GetText(), uMinor >= 6 ? "Head" : "") << uMinor;
    }
    // The binary form is checked by saving both objects as text, which compares the stored members
    // without listing them.
    oCEntityCpntLineOfSightSettings oIn, oOut;
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oIn), &oOut));
    EXPECT_EQ(oSaveText(&oOut), oSaveText(&oIn));
}

TEST(oCEntityCpntLineOfSight, TheSamplePillarHidesWhatIsBehindItFromTheSampleSightArea)
{
    oCEntitySettings oPillarOut, oSightOut;
    oSampleBuildPillarTemplate(oPillarOut);
    oSampleBuildSightAreaTemplate(oSightOut);
    oSScene oScene;
    for (const auto& [pName, pOut] : {std::pair{"Pillar", &oPillarOut}, std::pair{"Eye", &oSightOut}})
    {
        oCTemplateGo& rGo = oScene.Template(pName);
        // The sample settings pass through their saved text on the way into the scene's template,
        // so the test covers what a stored sample would load as, not just what the builder made.
        const std::string sText = oSaveText(pOut);
        ASSERT_TRUE(oLoadTextBothForms(sText, &rGo.GetSettings())) << sText;
        rGo.GetSettings().SetOwner(&rGo);
    }
    // Queued to be spawned along with the eye. The pillar stands 3 units straight ahead, on the z
    // axis.
    oScene.m_vToSpawn.emplace_back("Pillar", oCVec3(0.0f, 0.0f, 3.0f));
    oScene.SpawnAll("Eye", oCVec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(oScene.Named<oCEntityCpntLosOccluder>("Pillar", "Occluder")->GetShape().GetEdges().Count(), 12u);
    const oCTVector<oCVec2>& rv = oScene.Named<oCEntityCpntLineOfSight>("Eye", "Sight")->GetAreaPoints();
    // The corners, and around the pillar its 12 corners' rays.
    EXPECT_GT(rv.Count(), 4u);
    // Records that a point straight ahead was found at all; without it the loop could pass with
    // nothing checked.
    bool bBehind = false;
    for (std::uint32_t i = 0; i < rv.Count(); ++i)
        if (std::fabs(rv[i].m_fX) < 0.1f && rv[i].m_fY > 0.0f)
        {
            bBehind = true;
            // The pillar's centre is at 3, so a ray stopped by its near side ends before that.
            EXPECT_LT(rv[i].m_fY, 3.0f) << Points(rv);
        }
    EXPECT_TRUE(bBehind) << Points(rv);
}

TEST(oCEntityCpntLineOfSight, AGraphThatEndsFirstTakesTheAreasNodesAndTheAreaForgetsThem)
{
    // The area's node and its mesh hang in the scene's graph, which deletes
    // them when it ends: the area then neither uses nor deletes them again,
    // whether it is destroyed next or spawned again under another graph.
    for (const bool bSpawnAgain : {false, true})
    {
        const char* const pWhat = bSpawnAgain ? "spawned again" : "destroyed";
        // Allocated by hand because the test ends this graph in the middle of the scene's life.
        // The other graph is declared outside the inner block and so outlives the scene.
        auto* pGraph = new oCSceneGraph();
        oCSceneGraph oOther;
        {
            oSScene oScene;
            oScene.m_oEntities.SetRootNode(&pGraph->GetRoot());
            AddArea(oScene, "Eye", 4.0f);
            oCEntity* pEntity = oScene.SpawnAll("Eye", oCVec3(1.0f, 0.0f, 2.0f));
            auto* pArea = oScene.Named<oCEntityCpntLineOfSight>("Eye", "Sight");
            ASSERT_NE(pArea->GetNode(), nullptr) << pWhat;
            ASSERT_EQ(pArea->GetNode()->GetParent(), &pGraph->GetRoot()) << pWhat;
            ASSERT_NE(pArea->GetMesh().GetGraphicObject(), nullptr) << pWhat;
            // The entity's own node is a member of it, which no graph may
            // delete: it leaves first.
            ASSERT_TRUE(pEntity->GetNode().RemoveFromParent()) << pWhat;
            delete pGraph;
            // The root belonged to the deleted graph, so the entity world must let go of it before
            // anything is spawned again.
            oScene.m_oEntities.SetRootNode(nullptr);
            EXPECT_EQ(pArea->GetNode(), nullptr) << pWhat;
            EXPECT_EQ(pArea->GetMesh().GetNode(), nullptr) << pWhat;
            EXPECT_EQ(pArea->GetMesh().GetGraphicObject(), nullptr) << pWhat;
            // A teleport rebuilds the area and its mesh without a node.
            EXPECT_TRUE(pEntity->Teleport(oCVec3(2.0f, 0.0f, 2.0f), oCQuaternion()));
            // The area itself does not depend on the node: with no walls it is the plain square of
            // four corners.
            EXPECT_EQ(pArea->GetAreaPoints().Count(), 4u) << pWhat;
            if (bSpawnAgain)
            {
                // The second spawn has to create new nodes under the other graph's root, which
                // fails if the component still believes it has the old ones.
                pEntity->Despawn();
                oScene.m_oEntities.SetRootNode(&oOther.GetRoot());
                pEntity->Spawn(nullptr);
                pArea = oScene.Named<oCEntityCpntLineOfSight>("Eye", "Sight");
                ASSERT_NE(pArea->GetNode(), nullptr) << pWhat;
                EXPECT_EQ(pArea->GetNode()->GetParent(), &oOther.GetRoot()) << pWhat;
                ASSERT_NE(pArea->GetMesh().GetNode(), nullptr) << pWhat;
                EXPECT_EQ(pArea->GetMesh().GetNode()->GetParent(), pArea->GetNode()) << pWhat;
            }
        }
        // The scene has ended by now, so an empty root shows that the area removed the nodes it
        // had hung in a graph that is still alive.
        EXPECT_TRUE(oOther.GetRoot().GetChildren().IsEmpty()) << pWhat;
    }
}

TEST(oCEntityCpntLineOfSight, ASpawnWhoseMeshAListenerUndidStopsThere)
{
    // A listener told of the area mesh's object acts on the area's node, or
    // on the graph, while the spawn creates the mesh: when that says the mesh
    // went, the spawn touches nothing of it after (the node stays where the
    // listener left it); otherwise the node is placed at the entity.
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bNodeStands;
    };
    // The flag says whether the area should still have its node after the spawn. The first two
    // actions disturb the tree but leave the node alive; the other three end it.
    const oSCase aCases[] = {
        {"takes the area's node out of the tree", true},
        {"adds a node under the area's node", true},
        {"deletes the area's node", false},
        {"rebuilds the area's node in its storage", false},
        {"destroys the graph", false},
    };
    const oCVec3 v3At(1.0f, 0.0f, 2.0f);
    for (const oSCase& rCase : aCases)
    {
        const std::string sWhat = rCase.m_pWhat;
        auto* pGraph = new oCSceneGraph();
        oCBasic3dGraphNode* pRebuilt = nullptr;
        oSActAtAttach oListener;
        // Runs inside the spawn, when the mesh's object is attached. The object's node is the
        // mesh's node, and its parent is the area's own node.
        oListener.m_fnAct = [&](oI3dObject& a_rObject)
        {
            oI3dGraphNode* pAreaNode = a_rObject.GetNode()->GetParent();
            if (sWhat == "takes the area's node out of the tree")
                EXPECT_TRUE(pAreaNode->RemoveFromParent());
            else if (sWhat == "adds a node under the area's node")
                EXPECT_TRUE(pAreaNode->AddChild(new oCBasic3dGraphNode()));
            else if (sWhat == "deletes the area's node")
                delete pAreaNode;
            else if (sWhat == "rebuilds the area's node in its storage")
                pRebuilt = oRebuildNodeInItsStorage(pAreaNode);
            else
                oDeleteGraphWith(pGraph, pAreaNode);
        };
        pGraph->AddListener(&oListener, &oSActAtAttach::Hear);
        {
            oSScene oScene;
            oScene.m_oEntities.SetRootNode(&pGraph->GetRoot());
            AddArea(oScene, "Eye", 4.0f);
            oScene.SpawnAll("Eye", v3At);
            // The graph pointer is null if the listener destroyed the graph; the root the entity
            // world still holds is then gone and must be cleared.
            if (!pGraph)
                oScene.m_oEntities.SetRootNode(nullptr);
            auto* pArea = oScene.Named<oCEntityCpntLineOfSight>("Eye", "Sight");
            // The action is empty once it has run, so this shows that the listener was really
            // called and the case tested something.
            EXPECT_FALSE(oListener.m_fnAct) << sWhat;
            EXPECT_EQ(pArea->GetNode() != nullptr, rCase.m_bNodeStands) << sWhat;
            if (pRebuilt)
            {
                // The new node lies at the address of the deleted one, so comparing addresses
                // alone could mistake it for the area's. It must be neither adopted nor moved: its
                // translation stays zero instead of (1, 0, 2).
                EXPECT_NE(pArea->GetNode(), pRebuilt) << sWhat;
                EXPECT_TRUE(pRebuilt->GetTranslation().Equals(oCVec3())) << sWhat;
            }
            if (oCBasic3dGraphNode* pNode = pArea->GetNode())
                EXPECT_TRUE(pNode->GetTranslation().Equals(v3At)) << sWhat;
        }
        // Checked after the scene has ended, unless the graph went with the listener: the area
        // must leave nothing behind in the root.
        if (pGraph)
            EXPECT_TRUE(pGraph->GetRoot().GetChildren().IsEmpty()) << sWhat;
        // The rebuilt node was not taken over by the area, so the test frees it. In the other
        // cases the pointer is null and the delete does nothing.
        delete pRebuilt;
        delete pGraph;
    }
}
