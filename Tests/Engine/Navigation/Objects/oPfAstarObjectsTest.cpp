// The A* graph object, its graph and request components in a scene: the
// grid the object builds, moving it, and requests answered by the scene's
// A* context.

#include "Engine/Navigation/Objects/oCGoCptPfAstarGraph.h"
#include "Engine/Navigation/Objects/oCGoCptPfAstarRequest.h"
#include "Engine/Navigation/Objects/oCPfAstarGraphGO.h"

#include "Engine/Navigation/oCPathFindingAstarGraph.h"
#include "Engine/Render/Resources/Meshes/oCPosRotSolidGO.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Navigation/oCPathFindingAstarSceneContext.h"
#include "Engine/World/Scene/oCGameScene.h"

#include "Common/Files/ObjectFileTestHelpers.h"

#include "oNavObjectClassRows.h"

#include <gtest/gtest.h>

namespace
{
// Counts directed links: a pair of neighbours linked both ways adds two. The expected link totals
// in these tests are all given in this measure.
std::uint32_t CountLinks(const oCPathFindingAstarGraph& a_rGraph)
{
    std::uint32_t u = 0;
    for (const oCPathFindingAstarNode* p : a_rGraph.GetNodes())
        u += p->GetLinks().Count();
    return u;
}

// Changes nothing but the name, so path costs in these tests come from the base profile's own
// rules.
class oCWalkProfile : public oIPathFindingAstarProfile
{
public:
    // A request component finds its profile by this name, so it must match the m_sProfileName
    // given to the component.
    oCWalkProfile() { m_sName = oCString("Walk"); }
};

// A scene with an A* context and one level whose objects register as they
// are added.
struct oSAstarScene
{
    oCGameScene m_oScene;
    // Declared after the scene and so destroyed before it, which is why the destructor has to take
    // it out of the scene by hand.
    oCPathFindingAstarSceneContext m_oContext;
    oSLoadedLevel* m_pLevel = nullptr;

    // Pass false for tests that only build or store a grid: that works without an A* world.
    // Requests need the context.
    explicit oSAstarScene(bool a_bContext = true)
    {
        if (a_bContext)
            m_oScene.AddContext(&m_oContext);
        m_pLevel = m_oScene.GetLevelManager().CreateEmptyLevel();
    }
    ~oSAstarScene()
    {
        // Levels go first, while the context is still attached, so that objects unregister with
        // their world still there.
        EXPECT_TRUE(m_oScene.GetLevelManager().UnloadAll());
        m_oScene.RemoveContext(&m_oContext);
    }
    template <class T> T* Add(const oCVec3& a_v3Position = oCVec3(0, 0, 0))
    {
        // The position is set before AddObject because adding registers the object, and a graph
        // object lays its first grid around the place it has then.
        T* p = oTCreateSerializable<T>();
        p->SetPosition(a_v3Position);
        m_pLevel->m_oLevel.AddObject(p);
        return p;
    }
};
} // namespace

TEST(PfAstarObjects, ClassesAreRegisteredAsStored)
{
    // The last column is compared with the version shifted right by 16 bits, so 0 means that
    // nothing is set above the low 16 bits.
    oExpectNavObjectClasses({
        {oCPfAstarGraphGO::GetStaticMetaClass(), 0x174B, "Engine A* graph", 0},
        {oCGoCptPfAstarGraph::GetStaticMetaClass(), 0x0163A113, "Pathfinding A* graph component", 0},
        {oCGoCptPfAstarRequest::GetStaticMetaClass(), 0x0163A112, "Pathfinding A* request component", 0},
    });
}

TEST(PfAstarObjects, TheFirstRegistrationBuildsAGridAroundTheObject)
{
    oSAstarScene oScene(false);
    oCPfAstarGraphGO* pGo = oScene.Add<oCPfAstarGraphGO>(oCVec3(10.0f, 1.0f, 0.0f));
    // Held by reference through the whole test: moving and rebuilding must change this same graph,
    // not put another in its place.
    const oCPathFindingAstarGraph& rGraph = pGo->GetGraphComponent().GetGraph();
    ASSERT_EQ(pGo->m_uGridSize, 16u);
    EXPECT_EQ(rGraph.GetNodes().Count(), 256u);
    // Each of 16 rows has 15 neighbouring pairs, the same holds along the other axis, and each
    // pair is linked both ways: 960 links, none diagonal.
    EXPECT_EQ(CountLinks(rGraph), 2u * 2u * 16u * 15u);
    // 16 points leave 15 gaps of 2.5, a side of 37.5, so the grid reaches 18.75 either way from
    // the object.
    EXPECT_FLOAT_EQ(rGraph.GetBoundsMin().m_fX, 10.0f - 18.75f);
    EXPECT_FLOAT_EQ(rGraph.GetBoundsMax().m_fZ, 18.75f);
    // The grid is flat at the object's height, so both corners share one y.
    EXPECT_EQ(rGraph.GetBoundsMin().m_fY, 1.0f);
    EXPECT_EQ(rGraph.GetBoundsMax().m_fY, 1.0f);

    // Moved by (1, 0, 0): every node and both corners; the same place again
    // changes nothing.
    const float fFirstX = rGraph.GetNodes()[0]->GetPosition().m_fX;
    pGo->SetPosition(oCVec3(11.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(rGraph.GetNodes()[0]->GetPosition().m_fX, fFirstX + 1.0f);
    EXPECT_FLOAT_EQ(rGraph.GetBoundsMax().m_fX, 11.0f + 18.75f);
    pGo->SetPosition(oCVec3(11.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(rGraph.GetNodes()[0]->GetPosition().m_fX, fFirstX + 1.0f);
    oCBox3 oBounds;
    pGo->GetBounds(oBounds);
    EXPECT_FLOAT_EQ(oBounds.m_v3Min.m_fX, 11.0f - 18.75f);

    // "Create graph": size 3 around the object, the middle point inside a
    // crate's box left out, size 0 empty, a huge size held to the bound.
    struct
    {
        std::uint32_t m_uSize;
        bool m_bCrate;
        std::uint32_t m_uNodes;
        // Directed links, 4 * n * (n - 1) for a full grid: size 3 gives 24. Leaving out the middle
        // point takes its four neighbours' links in both directions, 24 - 8 = 16.
        std::uint32_t m_uLinks;
    } const aCases[] = {
        {3, false, 9, 24},
        {0, false, 0, 0},
        {1, false, 1, 0},
        {0xFFFFFFFFu, false, oCGoCptPfAstarGraph::MaxGridSize * oCGoCptPfAstarGraph::MaxGridSize,
         4 * oCGoCptPfAstarGraph::MaxGridSize * (oCGoCptPfAstarGraph::MaxGridSize - 1)},
        // From here on the crate stands on the centre.
        {3, true, 8, 16},
        {1, true, 0, 0},
    };
    oCPosRotSolidGO* pCrate = nullptr;
    for (const auto& c : aCases)
    {
        // The crate is added once and stays, so rows without it must come before those with it. It
        // stands at (11, 1, 0), where the graph object was moved to above.
        if (c.m_bCrate && pCrate == nullptr)
            pCrate = oScene.Add<oCPosRotSolidGO>(oCVec3(11.0f, 1.0f, 0.0f));
        pGo->m_uGridSize = c.m_uSize;
        pGo->_UiSetCreateGraph(true);
        EXPECT_EQ(rGraph.GetNodes().Count(), c.m_uNodes) << c.m_uSize;
        EXPECT_EQ(CountLinks(rGraph), c.m_uLinks) << c.m_uSize;
    }
    // Setting it true triggers a build and leaves no state behind, so it reads false again.
    EXPECT_FALSE(pGo->_UiGetCreateGraph());
}

TEST(PfAstarObjects, RequestsOfTheSceneAreAnsweredAndLeaveWhenUnregistered)
{
    oSAstarScene oScene;
    auto* pProfile = new oCWalkProfile();
    oScene.m_oContext.GetWorld().AddProfile(pProfile);
    oCPfAstarGraphGO* pGo = oScene.Add<oCPfAstarGraphGO>();
    const oCPathFindingAstarGraph& rGraph = pGo->GetGraphComponent().GetGraph();
    EXPECT_EQ(rGraph.GetWorld(), &oScene.m_oContext.GetWorld());

    // At z = 30 the walker is outside the grid, which ends at 18.75. Its place doesn't matter to
    // the route, as Start is given both ends.
    oCPosRotSolidGO* pWalker = oScene.Add<oCPosRotSolidGO>(oCVec3(0.0f, 0.0f, 30.0f));
    auto* pRequestCpt = new oCGoCptPfAstarRequest();
    pRequestCpt->m_sProfileName = oCString("Walk");
    // The component is added while the walker is out of the scene, so that the GameRegister below
    // registers both and looks up the profile by the name already set.
    pWalker->GameUnregister();
    pWalker->AddComponent(pRequestCpt, oCString("Path"));
    pWalker->GameRegister();
    ASSERT_EQ(pRequestCpt->GetRequest().GetProfile(), pProfile);

    // Start only queues the request; the search itself runs in the world's Update.
    pRequestCpt->Start(oCVec3(-18.0f, 0.0f, -18.0f), oCVec3(18.0f, 0.0f, 18.0f));
    EXPECT_EQ(pRequestCpt->GetRequest().GetState(), oCPathFindingAstarRequest::oEState::Queued);
    oScene.m_oContext.GetWorld().Update();
    ASSERT_EQ(pRequestCpt->GetRequest().GetState(), oCPathFindingAstarRequest::oEState::PathFound);
    const std::uint32_t uPath = pRequestCpt->GetRequest().GetPath().Count();
    // The ends snap to the corner nodes at -18.75 and 18.75. With no diagonals that takes 15 + 15
    // = 30 links, hence 31 nodes, at 2.5 each a cost of 75.
    EXPECT_EQ(uPath, 31u) << "15 steps in x and in z";
    EXPECT_FLOAT_EQ(pRequestCpt->GetRequest().GetCost(), 30.0f * 2.5f);
    // Waypoints: the start, the nodes, then the end.
    EXPECT_EQ(pRequestCpt->GetWaypointCount(), uPath + 2);
    // Following begins with the start point already behind and the first node ahead.
    EXPECT_EQ(pRequestCpt->GetPreviousWaypoint().m_fX, -18.0f);
    EXPECT_FLOAT_EQ(pRequestCpt->GetWaypoint().m_fX, -18.75f);
    // 31 steps move the current waypoint from index 1 to 32, the last of 33, leaving the final
    // node as the previous one.
    for (std::uint32_t i = 0; i < uPath; ++i)
        pRequestCpt->NextWaypoint();
    EXPECT_EQ(pRequestCpt->GetWaypoint().m_fX, 18.0f);
    EXPECT_FLOAT_EQ(pRequestCpt->GetPreviousWaypoint().m_fX, 18.75f);

    // Unregistered half way through a search: withdrawn first, so the world
    // lets go of it.
    pRequestCpt->Start(oCVec3(-18.0f, 0.0f, -18.0f), oCVec3(18.0f, 0.0f, 18.0f));
    // The argument 20 cuts the update short, so the request is still the active one when the
    // walker leaves.
    oScene.m_oContext.GetWorld().Update(20);
    EXPECT_EQ(oScene.m_oContext.GetWorld().GetActiveRequest(), &pRequestCpt->GetRequest());
    pWalker->GameUnregister();
    EXPECT_EQ(pRequestCpt->GetRequest().GetState(), oCPathFindingAstarRequest::oEState::Idle);
    EXPECT_EQ(oScene.m_oContext.GetWorld().GetActiveRequest(), nullptr);
    EXPECT_EQ(pRequestCpt->GetRequest().GetProfile(), nullptr);
    // The profile must let go of the request too, since the component holding it is deleted below.
    EXPECT_EQ(pProfile->GetRequestCount(), 0u);
    pWalker->RemoveComponent(pRequestCpt);
    // Once removed, the component belongs to the test again, which deletes it while the walker is
    // still unregistered.
    delete pRequestCpt;
    pWalker->GameRegister();
}

TEST(PfAstarObjects, AStoredGraphObjectKeepsItsGridAndBuildsNoOther)
{
    oSAstarScene oScene(false);
    oCPfAstarGraphGO* pGo = oScene.Add<oCPfAstarGraphGO>();
    pGo->m_uGridSize = 3;
    pGo->_UiSetCreateGraph(true);
    const std::string sText = oSaveText(pGo);
    auto* pBack = oTCreateSerializable<oCPfAstarGraphGO>();
    ASSERT_TRUE(oLoadTextBothForms(sText, pBack)) << sText;
    EXPECT_EQ(pBack->m_uGridSize, 3u);
    // Checked before the object joins a level: these nodes can only have come from the stored
    // text.
    EXPECT_EQ(pBack->GetGraphComponent().GetGraph().GetNodes().Count(), 9u);
    // Adding registers the object for the first time, the moment at which a new graph object would
    // build its grid.
    oScene.m_pLevel->m_oLevel.AddObject(pBack);
    EXPECT_EQ(pBack->GetGraphComponent().GetGraph().GetNodes().Count(), 9u);
    EXPECT_EQ(CountLinks(pBack->GetGraphComponent().GetGraph()), 24u);
}

