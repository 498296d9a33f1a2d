/*
 * Runs perception traversers, a sight filter and a distance scorer on entities spawned into a
 * small scene, and checks which nodes they list and what they draw. In the traverser tests a case
 * first adds targets and fills in the guard's settings, then spawns the guard, whose live
 * component is built from those settings, and reads back the owners' names. That order matters,
 * and nothing is found until the component is activated. The scorer test skips the guard and
 * drives one score computer by hand. Loops over cases build a new scene per row, so no state
 * passes from one row to the next.
 */
#include "oGpnQueryTestKit.h"

#include "Engine/Entities/Perception/oCEntityGpnDistanceScoreComputer.h"
#include "Engine/Entities/Perception/oCEntityGpnLosFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace oGpnQueryKit;

namespace
{
// A watcher "Guard" whose traverser component "Traverser" holds what the
// test adds; the targets given are spawned before it.
struct oSGuard
{
    oSScene m_oScene;
    // Points at the settings held by the guard's template. The constructor sets it, tests write
    // through it before Spawn, and this struct does not delete it.
    oCEntityCpntGpnTraverserSettings* m_pSettings = nullptr;

    // The flag decides whether the scene offers a line-of-sight context. Without one, a sight
    // filter stays unattached and lets candidates through.
    explicit oSGuard(bool a_bLos = true) : m_oScene(a_bLos)
    {
        m_oScene.Template("Guard");
        m_pSettings = m_oScene.Add<oCEntityCpntGpnTraverserSettings>("Guard", "Traverser");
    }
    // Settings and targets have to be complete before this call. Passing false for a_bActivate
    // leaves the component spawned but idle, which is how the "never activated" case is made.
    oCEntityCpntGpnTraverser* Spawn(const oCVec3& a_v3Position = oCVec3(), bool a_bActivate = true)
    {
        m_oScene.SpawnAll("Guard", a_v3Position);
        auto* p = Traverser();
        if (a_bActivate)
            p->RequestActivate();
        return p;
    }
    oCEntityCpntGpnTraverser* Traverser() { return m_oScene.Named<oCEntityCpntGpnTraverser>("Guard", "Traverser"); }
    // Returns owner names in list order, with "-" standing for a node that belongs to no entity.
    // When a_pvpInto is given, the traversal adds to that list, so the names of nodes it already
    // held come back too.
    std::vector<std::string> Found(oCGpnNodeArray* a_pvpInto = nullptr)
    {
        oCGpnNodeArray v;
        oCGpnNodeArray& r = a_pvpInto ? *a_pvpInto : v;
        Traverser()->Traverse(r, nullptr);
        return Owners(m_oScene, r);
    }
};
} // namespace

TEST(oCEntityCpntGpnTraverser, EachNodeOnceInTheOrderTheTraversersFindItAndClosestTakesTheNearestNotYetListed)
{
    oSGuard o;
    o.m_oScene.AddTarget("Near", oCVec3(1.0f, 0.0f, 0.0f));
    o.m_oScene.AddTarget("Far", oCVec3(0.0f, 0.0f, 4.0f));
    o.m_oScene.AddTarget("Out", oCVec3(30.0f, 0.0f, 0.0f));
    // Two identical traversers reach the same nodes, so a missing duplicate check would show up as
    // a list longer than three.
    AddAround(*o.m_pSettings, 5.0f);
    AddAround(*o.m_pSettings, 5.0f);
    // Near, at distance 1, is the closest node overall but is already listed. The pick therefore
    // falls to Out at distance 30, which is inside this reach of 50 and outside the radius of 5.
    AddClosest(*o.m_pSettings, 50.0f);
    o.Spawn();
    ASSERT_EQ(o.Traverser()->GetTraverserCount(), 3u);
    // The two around traversers find Near and Far (each once); closest then
    // takes the nearest of what is left.
    const std::vector<std::string> vFound = o.Found();
    ASSERT_EQ(vFound.size(), 3u);
    // Either order of Near and Far is accepted, because the order in which one traverser visits
    // its nodes is not part of what is tested.
    EXPECT_EQ(std::vector<std::string>(vFound.begin(), vFound.begin() + 2) == (std::vector<std::string>{"Near", "Far"}) ||
                  std::vector<std::string>(vFound.begin(), vFound.begin() + 2) == (std::vector<std::string>{"Far", "Near"}),
              true);
    EXPECT_EQ(vFound[2], "Out");
    // What the caller's list held stays and is never listed twice.
    oCGpnNodeArray vList;
    // With Far listed beforehand, the around traversers can add just Near and the closest one then
    // adds Out, so here the complete order is fixed.
    vList.Add(&o.m_oScene.Node("Far")->GetNode());
    EXPECT_EQ(o.Found(&vList), (std::vector<std::string>{"Far", "Near", "Out"}));
}

TEST(oCEntityCpntGpnTraverser, TheOwnNodeIsRefusedUnlessAskedAndNodesOfNoEntitySkipTheFilters)
{
    for (bool bIgnoreOwn : {true, false})
    {
        oSGuard o;
        o.m_pSettings->m_oCommon.m_bIgnoreOwnEntity = bIgnoreOwn;
        // Gives the guard a node of its own, active from the start. Without it there would be no
        // own node to refuse or allow.
        o.m_oScene.Add<oCEntityCpntGpnSettings>("Guard", "Node")->m_bActivatedOnStart = true;
        AddAround(*o.m_pSettings, 5.0f);
        // A filter that refuses every entity node: a wall between the
        // guard's sight origin (moved away) and everything.
        auto* pLos = oTCreateSerializable<oCEntityGpnLosFilterSettings>();
        // The sight origin is pinned at z = -10 in world space and the wall runs along z = -5, so
        // the line to the guard's node at z = 0 has to cross it.
        pLos->m_oLocator.m_ePositionMode = oSEntityLocatorPositionOverride::WorldPositionValue;
        pLos->m_oLocator.m_oPositionValue.m_oDefaultValue.SetVec3(oCVec3(0.0f, 0.0f, -10.0f));
        o.m_pSettings->AddFilter(pLos);
        o.m_oScene.AddWall(-50.0f, -5.0f, 50.0f, -5.0f);
        o.Spawn();
        // Declared after o, so it is destroyed before the scene. That is why it is taken out of
        // the world by hand at the end of the loop body.
        oSGpnNode oLoose;
        oLoose.m_bHasPosition = true;
        oLoose.m_v3Position = oCVec3(2.0f, 0.0f, 0.0f);
        oLoose.UpdateBox();
        o.m_oScene.m_oGpn.AddNode(0, &oLoose);
        // The own node is refused first; with the switch off it meets the
        // wall like any entity node. The loose node never asks the filter.
        EXPECT_EQ(o.Found(), (std::vector<std::string>{"-"})) << bIgnoreOwn;
        // With the filter disabled, the own node passes when allowed.
        pLos->m_oEnabled.m_oDefaultValue.SetBool(false);
        // The filter was switched off in the settings after the spawn. The component is taken down
        // and brought up again in this order, deactivate, unlink, link, activate, before the next
        // traversal.
        o.Traverser()->RequestDeactivate();
        o.Traverser()->UnresolveLinks();
        o.Traverser()->ResolveLinks(&o.m_oScene.Entity("Guard"));
        o.Traverser()->RequestActivate();
        std::vector<std::string> vFound = o.Found();
        // Sorting removes the visiting order from the comparison; "-" sorts before "Guard".
        std::sort(vFound.begin(), vFound.end());
        EXPECT_EQ(vFound, bIgnoreOwn ? (std::vector<std::string>{"-"}) : (std::vector<std::string>{"-", "Guard"}));
        EXPECT_TRUE(oLoose.RemoveFromWorld());
    }
}

TEST(oCEntityCpntGpnTraverser, NothingIsFoundInactiveOrWithoutAWorldAndDisabledTraversersDoNotRun)
{
    // Each row after the first changes one condition of the working case, so an empty result can
    // be traced to that condition.
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bActivate;
        std::int32_t m_iGpnId;
        bool m_bEnabled;
        std::size_t m_uFound;
    } const aCases[] = {
        {"active", true, 0, true, 1},
        {"never activated", false, 0, true, 0},
        {"no world of that id", true, 7, true, 0},
        {"disabled traverser", true, 0, false, 0},
    };
    for (const oSCase& r : aCases)
    {
        oSGuard o;
        o.m_oScene.AddTarget("Near", oCVec3(1.0f, 0.0f, 0.0f));
        o.m_pSettings->m_oCommon.m_oGpnFilter.m_iGpnId = r.m_iGpnId;
        AddAround(*o.m_pSettings, 5.0f)->m_oEnabled.m_oDefaultValue.SetBool(r.m_bEnabled);
        o.Spawn(oCVec3(), r.m_bActivate);
        EXPECT_EQ(o.Found().size(), r.m_uFound) << r.m_pWhat;
        // Drawing does not depend on finding anything: an inactive component, or one without a
        // world, still draws its single shape. The colour follows the enabled switch alone.
        oCRecordingDrawer oDrawer;
        o.Traverser()->DebugDraw(oDrawer, true, false);
        ASSERT_EQ(oDrawer.m_vShapes.size(), 1u) << r.m_pWhat;
        const oCColor cExpected = r.m_bEnabled ? oCColor(0.0f, 0.0f, 1.0f, 1.0f) : oCColor(0.75f, 0.75f, 0.75f, 1.0f);
        // Red and blue are enough to tell the two colours apart: blue has 0 and 1, grey has 0.75
        // in both.
        EXPECT_EQ(oDrawer.m_vShapes[0].m_cColor.m_fR, cExpected.m_fR) << r.m_pWhat;
        EXPECT_EQ(oDrawer.m_vShapes[0].m_cColor.m_fB, cExpected.m_fB) << r.m_pWhat;
    }
}

TEST(oCEntityCpntGpnTraverser, TheOriginIsTheOnlyTraversersOrElseTheEntitysFrame)
{
    // With exactly one traverser its origin is unambiguous and is used. With none, or with two,
    // the entity's frame is the answer, even though both traversers here share the same position.
    for (std::uint32_t uTraversers : {0u, 1u, 2u})
    {
        oSGuard o;
        for (std::uint32_t i = 0; i < uTraversers; ++i)
        {
            auto* p = AddAround(*o.m_pSettings, 5.0f);
            p->m_oLocator.m_ePositionMode = oSEntityLocatorPositionOverride::WorldPositionValue;
            p->m_oLocator.m_oPositionValue.m_oDefaultValue.SetVec3(oCVec3(9.0f, 0.0f, 9.0f));
        }
        oCEntity* pGuard = o.m_oScene.SpawnAll("Guard", oCVec3(1.0f, 2.0f, 3.0f));
        oCQuaternion q;
        // Half the turn goes into the quaternion: sin 45° in y and cos 45° in w, both sqrt(0.5),
        // make 90° about y.
        q.m_fY = std::sqrt(0.5f);
        q.m_fW = std::sqrt(0.5f);
        EXPECT_TRUE(pGuard->SetOrientation(q));
        oCMatrix4 m4;
        o.Traverser()->GetOriginTransform(m4);
        if (uTraversers == 1)
            ExpectVec3(m4.GetTranslation(), oCVec3(9.0f, 0.0f, 9.0f), "the traverser's");
        else
        {
            ExpectVec3(m4.GetTranslation(), oCVec3(1.0f, 2.0f, 3.0f), "the entity's");
            // A quarter turn about y: the z axis faces +x.
            ExpectVec3(m4.GetRow(2), oCVec3(1.0f, 0.0f, 0.0f), "facing");
        }
    }
}

TEST(oCEntityGpnLosFilter, ACandidateBehindAWallEdgeIsRefusedOneJustShortIsNotAndHeightsNeverMatter)
{
    // The wall runs along z = 5 from x = -5 to x = 5 and the guard looks from the origin. For the
    // target at (8, 6) the sight line crosses z = 5 at x = 6.67, past the wall's end, so it is
    // seen. The target at the origin gives a sight line of no length, which counts as clear.
    struct oSCase
    {
        const char* m_pWhat;
        oCVec3 m_v3Target;
        bool m_bLos;
        bool m_bEnabled;
        bool m_bFound;
    } const aCases[] = {
        {"behind the wall", oCVec3(0.0f, 0.0f, 6.0f), true, true, false},
        {"high above the wall", oCVec3(0.0f, 50.0f, 6.0f), true, true, false},
        {"just short of the wall", oCVec3(0.0f, 0.0f, 4.99f), true, true, true},
        {"beside the wall", oCVec3(8.0f, 0.0f, 6.0f), true, true, true},
        {"at the origin", oCVec3(0.0f, 0.0f, 0.0f), true, true, true},
        {"no line-of-sight context", oCVec3(0.0f, 0.0f, 6.0f), false, true, true},
        // A disabled filter lets every candidate pass.
        {"filter disabled", oCVec3(0.0f, 0.0f, 6.0f), true, false, true},
    };
    for (const oSCase& r : aCases)
    {
        oSGuard o(r.m_bLos);
        o.m_oScene.AddTarget("Target", r.m_v3Target);
        // The reach of 60 covers even the target 50 up and 6 ahead, so a missing target is the
        // filter's doing and not the traverser's.
        AddAround(*o.m_pSettings, 60.0f);
        auto* pLos = oTCreateSerializable<oCEntityGpnLosFilterSettings>();
        pLos->m_oEnabled.m_oDefaultValue.SetBool(r.m_bEnabled);
        o.m_pSettings->AddFilter(pLos);
        if (r.m_bLos)
            o.m_oScene.AddWall(-5.0f, 5.0f, 5.0f, 5.0f);
        o.Spawn();
        // The cast holds because the sight filter is the one filter added, at index 0.
        auto* pFilter = static_cast<oCEntityGpnLosFilter*>(o.Traverser()->GetFilter(0));
        // Attachment follows the scene's context and not the enabled switch: the disabled filter
        // is attached as well.
        EXPECT_EQ(pFilter->IsAttached(), r.m_bLos) << r.m_pWhat;
        EXPECT_EQ(o.Found().size(), r.m_bFound ? 1u : 0u) << r.m_pWhat;
        oCRecordingDrawer oDrawer;
        o.Traverser()->DrawTraversers(oDrawer, oCColor(0.0f, 0.0f, 1.0f, 1.0f));
        // The filter's icon at its origin, in white.
        ASSERT_EQ(oDrawer.Kinds(), (std::vector<std::string>{"circle", "icon Editor\\Icon\\rss-target.png"}))
            << r.m_pWhat;
        EXPECT_EQ(oDrawer.m_vShapes[1].m_v3A, pFilter->GetOrigin()) << r.m_pWhat;
        // The draw call passes blue, whose green is 0, so a green of 1 shows that the icon does
        // not take the caller's colour.
        EXPECT_EQ(oDrawer.m_vShapes[1].m_cColor.m_fG, 1.0f) << r.m_pWhat;
        EXPECT_EQ(oDrawer.m_vShapes[1].m_cColor.m_fB, 1.0f) << r.m_pWhat;
    }
}

TEST(oCEntityGpnDistanceScoreComputer, ScoresGrowOrFallWithTheHorizontalDistanceBetweenItsTwoDistances)
{
    // The score runs linearly from 1 at m_fFull to 0 at m_fZero and is clamped outside. With 0 and
    // 10, distance 2.5 gives (10 - 2.5) / 10 = 0.75; swapped, it gives 2.5 / 10 = 0.25, the height
    // of 7 being ignored. Two equal distances leave no range to divide by and score 0.
    struct oSCase
    {
        float m_fFull, m_fZero;
        oCVec3 m_v3Target;
        float m_fScore;
    } const aCases[] = {
        {0.0f, 10.0f, oCVec3(2.5f, 0.0f, 0.0f), 0.75f},  {0.0f, 10.0f, oCVec3(0.0f, 0.0f, 12.0f), 0.0f},
        {10.0f, 0.0f, oCVec3(2.5f, 7.0f, 0.0f), 0.25f},  {10.0f, 0.0f, oCVec3(12.0f, 0.0f, 0.0f), 1.0f},
        {5.0f, 5.0f, oCVec3(2.0f, 0.0f, 0.0f), 0.0f},    {10.0f, 0.0f, oCVec3(0.0f, 0.0f, 0.0f), 0.0f},
    };
    for (const oSCase& r : aCases)
    {
        oSScene o;
        o.AddTarget("Target", r.m_v3Target);
        o.Template("Scorer");
        o.SpawnAll("Scorer");
        oCEntityGpnDistanceScoreComputerSettings oSettings;
        oSettings.m_oFullScoreDistance = FloatPicker(r.m_fFull);
        oSettings.m_oZeroScoreDistance = FloatPicker(r.m_fZero);
        // The caller owns the returned computer. Prepare comes before the first score, and Unbind
        // before the delete.
        oIEntityGpnScoreComputer* p = oSettings.CreateScoreComputer(&o.Entity("Scorer"));
        p->Prepare();
        EXPECT_NEAR(p->ComputeScore(o.Node("Target")), r.m_fScore, 1e-6f) << r.m_fFull << " " << r.m_fZero;
        // With the weight left at its default, the weighted score equals the plain one.
        EXPECT_NEAR(p->ComputeWeightedScore(o.Node("Target")), r.m_fScore, 1e-6f);
        p->Unbind();
        delete p;
    }
}

TEST(oCEntityGpnInBoxTraverser, FacingStraightUpFormsNoBoxAndKeepsThePreviousOne)
{
    oSGuard o;
    o.m_oScene.AddTarget("Ahead", oCVec3(0.0f, 0.0f, 0.3f));
    o.m_pSettings->AddTraverser(oTCreateSerializable<oCEntityGpnInBoxTraverserSettings>());
    o.Spawn();
    EXPECT_EQ(o.Found(), (std::vector<std::string>{"Ahead"}));
    // Held by reference so that later reads see the live box, while m4Before is a copy taken
    // before the guard turns.
    auto& rEngine = static_cast<oCGpnInExtentTraverser&>(o.Traverser()->GetTraverser(0)->GetEngineTraverser());
    const oCMatrix4 m4Before = rEngine.m_oExtent.m_m4Transform;
    ExpectVec3(m4Before.GetRow(0), oCVec3(1.0f, 0.0f, 0.0f), "right");
    ExpectVec3(m4Before.GetRow(1), oCVec3(0.0f, 1.0f, 0.0f), "up");
    // A quarter turn about x makes the entity look straight up: no query,
    // and the engine's box is left as it was.
    oCQuaternion q;
    q.m_fX = -std::sqrt(0.5f);
    q.m_fW = std::sqrt(0.5f);
    EXPECT_TRUE(o.m_oScene.Entity("Guard").SetOrientation(q));
    // Prepare reports that no box could be formed, and the traversal then skips this traverser, so
    // even the target found before is not listed.
    EXPECT_FALSE(o.Traverser()->GetTraverser(0)->Prepare());
    EXPECT_TRUE(o.Found().empty());
    for (int i = 0; i < 4; ++i)
        ExpectVec3(rEngine.m_oExtent.m_m4Transform.GetRow(i), m4Before.GetRow(i), "kept");
}

TEST(oIEntityGpnTraverser, EachKindDrawsItsShapeAndTheHeightRangeDrawsItAtBothEnds)
{
    struct oSCase
    {
        const char* m_pWhat;
        // The lambdas return different settings types; std::function converts each result to the
        // common base pointer.
        std::function<oIEntityGpnTraverserSettings*()> m_fnMake;
        bool m_bHeight;
        std::size_t m_uShapes;
        const char* m_pFirst;
        bool m_bFirstRed;
    };
    // A minimum radius of 0 makes a disc, drawn as one circle. Above 0 it is a ring of two
    // circles, the first of them red.
    auto Around = [](float a_fMin) {
        auto* p = oTCreateSerializable<oCEntityGpnAroundPositionTraverserSettings>();
        p->m_oMinRadius = FloatPicker(a_fMin);
        p->m_oMaxRadius = FloatPicker(5.0f);
        return p;
    };
    // A full turn is about 6.2832. An angle of 6.2821856, some 0.001 short of it, already draws as
    // one circle, while 6.28, some 0.003 short, draws as an arc of 18 lines.
    auto Cone = [](float a_fAngle) {
        auto* p = oTCreateSerializable<oCEntityGpnInConeTraverserSettings>();
        p->m_oMaxDistance = FloatPicker(5.0f);
        p->m_oAngle = FloatPicker(a_fAngle);
        return p;
    };
    // The weight decides whether the iso-score curve is drawn: 0 leaves the 18 lines of the
    // sector, 1 adds 32 more.
    auto Facing = [](float a_fDistanceWeight) {
        auto* p = oTCreateSerializable<oCEntityGpnBestFacingTraverserSettings>();
        p->m_oMaxDistance = FloatPicker(5.0f);
        p->m_oAngle = FloatPicker(1.0f);
        p->m_fDistanceWeight = a_fDistanceWeight;
        return p;
    };
    const oSCase aCases[] = {
        {"disc", [&] { return Around(0.0f); }, false, 1, "circle", false},
        {"ring", [&] { return Around(2.0f); }, false, 2, "circle", true},
        {"disc at both heights", [&] { return Around(0.0f); }, true, 2, "circle", false},
        {"full cone", [&] { return Cone(6.2821856f); }, false, 1, "circle", false},
        {"cone arc", [&] { return Cone(6.28f); }, false, 18, "line", false},
        {"facing without distance weight", [&] { return Facing(0.0f); }, false, 18, "line", false},
        {"facing with its iso-score curve", [&] { return Facing(1.0f); }, false, 18 + 32, "line", false},
        {"line",
         [] {
             auto* p = oTCreateSerializable<oCEntityGpnInLineTraverserSettings>();
             p->m_oWidth = FloatPicker(2.0f);
             p->m_oLength = FloatPicker(4.0f);
             return p;
         },
         false, 4, "line", false},
        {"box", [] { return oTCreateSerializable<oCEntityGpnInBoxTraverserSettings>(); }, false, 1, "box", false},
    };
    for (const oSCase& r : aCases)
    {
        oSGuard o;
        o.m_pSettings->AddTraverser(r.m_fnMake());
        o.m_pSettings->m_oCommon.m_oUseHeightRange.m_oDefaultValue.SetBool(r.m_bHeight);
        o.Spawn();
        oCRecordingDrawer oDrawer;
        o.Traverser()->DrawTraversers(oDrawer, oCColor(0.0f, 0.0f, 1.0f, 1.0f));
        // ASSERT leaves the test at a wrong count, which keeps the indexing below within the list.
        ASSERT_EQ(oDrawer.m_vShapes.size(), r.m_uShapes) << r.m_pWhat;
        EXPECT_EQ(oDrawer.m_vShapes[0].m_sKind, r.m_pFirst) << r.m_pWhat;
        EXPECT_EQ(oDrawer.m_vShapes[0].m_cColor.m_fR, r.m_bFirstRed ? 1.0f : 0.0f) << r.m_pWhat;
        if (r.m_bHeight)
        {
            // The guard stands at y = 0, so these are the ends of the default height range: 0.5
            // below it and 1.5 above.
            EXPECT_EQ(oDrawer.m_vShapes[0].m_v3A.m_fY, -0.5f) << r.m_pWhat;
            EXPECT_EQ(oDrawer.m_vShapes[1].m_v3A.m_fY, 1.5f) << r.m_pWhat;
        }
    }
}
