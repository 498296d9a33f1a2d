/*
 * Runs a trail particle renderer by hand on a small scene and checks the trail heads it gives to
 * particles, the ribbons behind them and the stored form of its settings. The fixture builds a
 * graph with one node and a particle holder on it; the tests edit particles in the holder's tank
 * and then call Frame or single steps of it. Render matches heads to particles, OnStep ages the
 * trails or frees them when the tank is empty, and OnStepDone hangs the trail object on the
 * holder's node. The settings test stands apart from the fixture: it puts files together field by
 * field to check both minor versions and the refusal of non-finite numbers.
 */
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Common/Files/oISerializable.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Engine/Entities/oCpntLayoutFile.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oIRenderCuller.h"
#include "Engine/Scene/oSDrawPrimitive.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Vfx/Particles/oC3dParticleEffect.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectSetting.h"
#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"
#include "Engine/Vfx/Trails/oC3dTrailParticleRenderer.h"
#include "Engine/Vfx/Trails/oCTrailGraphic3dObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace
{
// Accepts primitives and drops them, and answers null for camera, culler, lights and default
// material. Render thus runs without a real view, and the tests look at the heads and trails
// instead of at what is drawn.
struct oSTrailNoDrawHandler : oIDrawPrimitiveHandler
{
    bool HandlePrimitive(const oSDrawPrimitive&) override { return true; }
    bool InsertPrimitive(const oSDrawPrimitive&) override { return true; }
    bool ShareWithDependants(const oSDrawPrimitive&) override { return false; }
    oSForwardLightList* GetForwardLights() const override { return nullptr; }
    oCMaterial* GetDefaultMaterial() const override { return nullptr; }
    oCCamera* GetCamera() const override { return nullptr; }
    oIRenderCuller* GetCuller() const override { return nullptr; }
};

// Deleters for the fixture's owning pointers: settings and runtimes come from engine factories, so
// they go back through the matching engine functions and not through delete.
struct oSDestroyTrailRendererSetting
{
    void operator()(oISerializable* a_p) const { oDestroySerializable(a_p); }
};
struct oSDestroyTrailRenderer
{
    void operator()(oIRsRuntime* a_p) const { oDestroyRsRuntime(a_p); }
};

// The total equals the delta, so time does not add up over several calls: each frame looks like
// the first one.
oSTime RendererFrame(float a_fDt)
{
    oSTime o;
    o.m_fDelta = a_fDt;
    o.m_fTotal = a_fDt;
    return o;
}

// A holder on a node of a scheduled graph and trail renderers with a material.
class TrailParticleRenderer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oSResourceManager::Get().Start();
        m_pMaterial = oCreateDynamicMaterial();
        ASSERT_TRUE(m_pMaterial);
        // With a step host set, an object that schedules itself in this graph would show up in
        // m_oHost; the ageing test relies on that to prove the trail object does not.
        m_oGraph.SetStepHost(&m_oHost);
        m_pNode = new oCBasic3dGraphNode();
        ASSERT_TRUE(m_oGraph.AddNode(m_pNode));
        // The graph gets a raw pointer here. After RemoveNode the caller has to delete the node,
        // and its attached objects go with it, so m_pHolder is only good as long as this node
        // lives.
        m_pHolder = new oCPartHolder3dObject();
        ASSERT_NE(m_pNode->AttachObject(m_pHolder), nullptr);
    }
    // Makes a settings object and its runtime, both owned by the fixture; the returned pointer is
    // only borrowed. The material is set before CreateRuntime, and passing false leaves it out,
    // which makes Render refuse. A test may call this several times to have independent renderers
    // on one holder.
    oC3dTrailParticleRenderer* Renderer(bool a_bMaterial = true)
    {
        auto* pSetting = static_cast<oC3dTrailParticleRendererSettings*>(
            oCreateSerializable(oC3dTrailParticleRendererSettings::GetStaticMetaClass()));
        m_vSettings.emplace_back(pSetting);
        if (a_bMaterial)
            pSetting->m_rMaterial.HoldResource(m_pMaterial.Get());
        auto* p = static_cast<oC3dTrailParticleRenderer*>(pSetting->CreateRuntime());
        m_vRenderers.emplace_back(p);
        return p;
    }
    // Gives the live settings of a renderer. Tests change them after creation and before Render,
    // and the values take effect on the heads made from then on.
    static oC3dTrailParticleRendererSettings& SettingOf(oC3dTrailParticleRenderer* a_p)
    {
        return *static_cast<oC3dTrailParticleRendererSettings*>(a_p->GetSettings());
    }
    // Adds a particle and sets its frame, angle, factors and colour to neutral values, so a test
    // only has to change what it is about. Slots are handed out in order, which is why tests later
    // reach particles by index 0, 1 and so on. Tests that add more particles keep the id and not
    // the reference.
    oSParticle& Particle(const oCVec3& a_v3At, float a_fHalfSize = 0.5f)
    {
        const uint32_t u = m_pHolder->AddParticleAt(a_v3At, a_fHalfSize);
        oSParticle& r = m_pHolder->GetTank().GetParticle(u);
        r.m_v2SizeFactor = oCVec2(1, 1);
        r.m_v3AxisY = oCVec3(0, 1, 0);
        r.m_v3AxisZ = oCVec3(0, 0, 1);
        r.m_fAngle = 0.0f;
        r.m_oColor = oCColor(1, 1, 1, 1);
        return r;
    }
    // One step and one draw, as the effect and the parser run them.
    void Frame(oC3dTrailParticleRenderer* a_p, float a_fDt = 0.1f)
    {
        // The order matters: Render first brings the heads up to date with the particles, OnStep
        // then works on those heads and ages their trails, and OnStepDone makes sure the trail
        // object hangs on the holder's node.
        a_p->Render(m_oHandler, *m_pHolder);
        a_p->OnStep(m_pHolder->GetTank(), RendererFrame(a_fDt));
        a_p->OnStepDone(*m_pHolder);
    }

    // Members are destroyed in reverse order, so the renderers, with the trail objects they put on
    // the node, go while the graph and the scheduler still exist. Keep the scheduler and the graph
    // declared before them.
    oSScheduler m_oHost;
    oCSceneGraph m_oGraph;
    oCBasic3dGraphNode* m_pNode = nullptr;
    oCPartHolder3dObject* m_pHolder = nullptr;
    oCTResourcePtr<oCMaterial> m_pMaterial;
    oSTrailNoDrawHandler m_oHandler;
    std::vector<std::unique_ptr<oIRsRuntime, oSDestroyTrailRenderer>> m_vRenderers;
    std::vector<std::unique_ptr<oISerializable, oSDestroyTrailRendererSetting>> m_vSettings;
};
} // namespace

// Follows heads from birth to release. Four particles go in and three get heads; later the heads
// are matched by particle id, so a slot that changes its id counts as one particle leaving and
// another arriving.
TEST_F(TrailParticleRenderer, LiveSizedParticlesGetHeadsAndLoseThemWhenTheyDieShrinkOrLeave)
{
    oC3dTrailParticleRenderer* p = Renderer();
    SettingOf(p).m_fPersistence = 2.0f;
    SettingOf(p).m_fSegmentLengthMax = 0.25f;
    const uint32_t uA = Particle(oCVec3(0, 0, 0)).m_uId;
    const uint32_t uB = Particle(oCVec3(1, 0, 0)).m_uId;
    // Half size 0 from the start: the particle lives and takes slot 2, but gets no head.
    const uint32_t uNoSize = Particle(oCVec3(2, 0, 0), 0.0f).m_uId;
    oSParticle& rC = Particle(oCVec3(3, 0, 0));
    rC.m_oColor = oCColor(0.25f, 0.5f, 0.75f, 0.5f);
    const uint32_t uC = rC.m_uId;
    EXPECT_TRUE(p->Render(m_oHandler, *m_pHolder));
    EXPECT_EQ(p->GetTrailedCount(), 3u) << "the particle of size 0 has no head";
    EXPECT_EQ(p->FindEmitPoint(uNoSize), nullptr);
    oCTrailEmitPoint* pC = p->FindEmitPoint(uC);
    ASSERT_NE(pC, nullptr);
    EXPECT_EQ(pC->GetPosition(), oCVec3(3, 0, 0));
    // A new head has been placed only once, so its origin and its position are the same point.
    EXPECT_EQ(pC->m_v3Origin, oCVec3(3, 0, 0));
    EXPECT_EQ(pC->m_fSegmentLength, 0.25f);
    EXPECT_EQ(pC->GetLife(), 2.0f);
    EXPECT_EQ(pC->m_pTrail->m_fLifeTime, 2.0f);
    EXPECT_EQ(pC->m_pTrail->m_fDamping, 1.0f);
    EXPECT_EQ(pC->GetColour()[1], 0.5f);
    EXPECT_EQ(pC->GetColour()[3], 0.5f);
    // Called without OnStepDone: the emit point count on the trail object is already right after
    // the step alone.
    p->OnStep(m_pHolder->GetTank(), RendererFrame(0.1f));
    oCTrailGraphic3dObject& rObject = p->GetTrailObject();
    EXPECT_EQ(rObject.GetEmitPointCount(), 3u);

    // B loses its size: its trail fades in the pool. A's slot goes to a new
    // particle (A left the tank): A's trail is released and the new one gets
    // a head of its own.
    m_pHolder->GetTank().GetParticle(1).m_v2Size.m_fX = 0.0f;
    oSParticle& rA = m_pHolder->GetTank().GetParticle(0);
    // Only the id changes; position, size and life stay. The slot is still occupied, so a match by
    // slot would wrongly keep A's trail for the new particle.
    rA.m_uId = 1000;
    // Three heads become two: A and B are released, the particle with id 1000 gets one and C keeps
    // its own. The persistence of 2 seconds is far longer than the 0.1 second frame, so both
    // released trails are still in the pool afterwards.
    Frame(p);
    EXPECT_EQ(p->FindEmitPoint(uA), nullptr);
    EXPECT_EQ(p->FindEmitPoint(uB), nullptr);
    EXPECT_NE(p->FindEmitPoint(1000), nullptr);
    EXPECT_EQ(p->GetTrailedCount(), 2u);
    EXPECT_EQ(rObject.GetEmitPointCount(), 2u);
    EXPECT_EQ(rObject.GetTank().GetPoolCount(), 2u) << "A's and B's trails fade";

    // C dies: released too.
    m_pHolder->GetTank().GetParticle(3).m_fLife = 0.0f;
    // With C gone, the only head left is that of particle 1000.
    Frame(p);
    EXPECT_EQ(p->FindEmitPoint(uC), nullptr);
    EXPECT_EQ(p->GetTrailedCount(), 1u);
}

// Render returns false before it touches a head when there is no material. This is checked for a
// renderer that never had one and for one that loses it while a head exists.
TEST_F(TrailParticleRenderer, WithoutAMaterialNothingIsEmittedAndHeadsStayAsTheyAre)
{
    oC3dTrailParticleRenderer* p = Renderer(false);
    Particle(oCVec3());
    EXPECT_FALSE(p->Render(m_oHandler, *m_pHolder));
    EXPECT_EQ(p->GetTrailedCount(), 0u);
    oC3dTrailParticleRenderer* pWith = Renderer();
    const uint32_t uId = m_pHolder->GetTank().GetParticle(0).m_uId;
    ASSERT_TRUE(pWith->Render(m_oHandler, *m_pHolder));
    EXPECT_EQ(pWith->GetTrailObject().GetMaterial(), m_pMaterial.Get());
    // Gives back the hold taken in Renderer, then puts an empty reference in its place, so the
    // settings name no material at all.
    SettingOf(pWith).m_rMaterial.ReleaseResource();
    SettingOf(pWith).m_rMaterial = oCTResourceRef<oCMaterial>();
    // Both edits would show if Render went on: the new position would move the head to x = 5, and
    // the life of 0 would release it. The head must still be found, at the old place.
    m_pHolder->GetTank().GetParticle(0).m_v3Position = oCVec3(5, 0, 0);
    m_pHolder->GetTank().GetParticle(0).m_fLife = 0.0f;
    EXPECT_FALSE(pWith->Render(m_oHandler, *m_pHolder));
    ASSERT_NE(pWith->FindEmitPoint(uId), nullptr) << "not released";
    EXPECT_EQ(pWith->FindEmitPoint(uId)->GetPosition(), oCVec3()) << "not moved";
}

// The side vector is the settings' front, turned by the particle's angle, expressed in the
// particle's axes and scaled by half size times both factors. Each row changes one part of that
// chain.
TEST_F(TrailParticleRenderer, TheSideIsTheFrontTurnedByAngleAndFrameScaledByTheHalfSize)
{
    struct oSCase
    {
        const char* m_szWhat;
        oCVec3 m_v3Front;
        float m_fAngle;
        oCVec3 m_v3AxisY, m_v3AxisZ;
        // The length of the side is the product of the three: the particle's half size, its own x
        // size factor and the size factor of the settings. The second row gives 0.5 x 3 x 1 = 1.5.
        float m_fHalf, m_fFactor, m_fSizeFactor;
        oCVec3 m_v3Side;
    };
    const float fQuarter = float(M_PI) * 0.5f;
    // The front's y runs along AxisY and its z along AxisZ. With AxisY = (0, 0, 1) and AxisZ = (1,
    // 0, 0), front (0, 1, 0) becomes (0, 0, 1) and front (0, 0, 1) becomes (1, 0, 0). Zero axes
    // stand for the default frame, so the front comes out unchanged.
    const oSCase aCases[] = {
        {"half size 0.5, factor 2", oCVec3(0, 1, 0), 0.0f, oCVec3(0, 1, 0), oCVec3(0, 0, 1), 0.5f, 1.0f, 2.0f,
         oCVec3(0, 1, 0)},
        {"the frame's own factor", oCVec3(0, 1, 0), 0.0f, oCVec3(0, 1, 0), oCVec3(0, 0, 1), 0.5f, 3.0f, 1.0f,
         oCVec3(0, 1.5f, 0)},
        {"a quarter turn", oCVec3(1, 0, 0), fQuarter, oCVec3(0, 1, 0), oCVec3(0, 0, 1), 1.0f, 1.0f, 1.0f,
         oCVec3(0, 1, 0)},
        {"a frame facing +x", oCVec3(0, 1, 0), 0.0f, oCVec3(0, 0, 1), oCVec3(1, 0, 0), 1.0f, 1.0f, 1.0f,
         oCVec3(0, 0, 1)},
        {"no axes: the default frame", oCVec3(0, 1, 0), 0.0f, oCVec3(), oCVec3(), 1.0f, 1.0f, 1.0f, oCVec3(0, 1, 0)},
        {"front along z", oCVec3(0, 0, 1), 0.0f, oCVec3(0, 0, 1), oCVec3(1, 0, 0), 1.0f, 1.0f, 1.0f, oCVec3(1, 0, 0)},
    };
    for (const oSCase& r : aCases)
    {
        oC3dTrailParticleRenderer* p = Renderer();
        SettingOf(p).m_v3TrailFront = r.m_v3Front;
        SettingOf(p).m_fSizeFactor = r.m_fSizeFactor;
        // The holder is shared by all rows, so the particle of the row before has to go before a
        // new one is added.
        m_pHolder->GetTank().Clear();
        oSParticle& rParticle = Particle(oCVec3(), r.m_fHalf);
        rParticle.m_fAngle = r.m_fAngle;
        rParticle.m_v3AxisY = r.m_v3AxisY;
        rParticle.m_v3AxisZ = r.m_v3AxisZ;
        rParticle.m_v2SizeFactor = oCVec2(r.m_fFactor, 1.0f);
        ASSERT_TRUE(p->Render(m_oHandler, *m_pHolder));
        const oCTrailEmitPoint* pPoint = p->FindEmitPoint(rParticle.m_uId);
        ASSERT_NE(pPoint, nullptr);
        const oCVec3 v = pPoint->GetSide();
        // Compared with a tolerance because the cosine of a quarter turn in float is not exactly
        // 0.
        EXPECT_NEAR(v.m_fX, r.m_v3Side.m_fX, 1e-5f) << r.m_szWhat;
        EXPECT_NEAR(v.m_fY, r.m_v3Side.m_fY, 1e-5f) << r.m_szWhat;
        EXPECT_NEAR(v.m_fZ, r.m_v3Side.m_fZ, 1e-5f) << r.m_szWhat;
        p->Empty();
    }
}

// An empty tank is a special case: no trail is left to fade out. Live trails and those in the pool
// are freed in one step, the mesh is emptied and the trail object leaves its node.
TEST_F(TrailParticleRenderer, WhenTheLastParticleDiesEveryTrailGoesAtOnce)
{
    oC3dTrailParticleRenderer* p = Renderer();
    Particle(oCVec3());
    Particle(oCVec3(1, 0, 0));
    Frame(p);
    // The move gives the first trail some length, so there is a ribbon whose removal can be
    // checked later.
    m_pHolder->GetTank().GetParticle(0).m_v3Position = oCVec3(0, 3, 0);
    Frame(p);
    ASSERT_FALSE(p->GetTrailObject().IsMeshEmpty());
    m_pHolder->GetTank().GetParticle(1).m_v2Size.m_fX = 0.0f;
    Frame(p);
    oCTrailGraphic3dObject& rObject = p->GetTrailObject();
    EXPECT_EQ(rObject.GetTank().GetPoolCount(), 1u) << "one fading trail";
    EXPECT_EQ(rObject.GetNode(), m_pNode);
    m_pHolder->GetTank().Clear();
    // Render is not called in between, so the step itself has to notice that the tank is empty.
    p->OnStep(m_pHolder->GetTank(), RendererFrame(0.1f));
    EXPECT_EQ(rObject.GetTank().GetTrailCount(), 0u) << "the fading one too";
    EXPECT_TRUE(rObject.IsMeshEmpty()) << "no ribbon of the freed trails is left to draw";
    EXPECT_EQ(rObject.GetEmitPointCount(), 0u);
    EXPECT_EQ(p->GetTrailedCount(), 0u);
    EXPECT_EQ(rObject.GetNode(), nullptr);
    // The next step with particles hangs it on the holder's node again.
    EXPECT_TRUE(p->OnStepDone(*m_pHolder));
    EXPECT_FALSE(p->OnStepDone(*m_pHolder));
    EXPECT_EQ(rObject.GetNode(), m_pNode);
}

// Guards against ageing twice. If the trail object also had a step in the scheduler, each frame
// would take the delta off the nodes' lives two times and trails would be too short.
TEST_F(TrailParticleRenderer, TheTrailsAgeOnceAFrameByTheRendererAloneNotAlsoInTheTrailObjectsStep)
{
    oC3dTrailParticleRenderer* p = Renderer();
    // Long enough that the three steps of 0.1 second in this test kill no node, so index 0 means
    // the same node throughout.
    SettingOf(p).m_fPersistence = 5.0f;
    Particle(oCVec3());
    Frame(p);
    oCTrailGraphic3dObject& rObject = p->GetTrailObject();
    ASSERT_EQ(rObject.GetNode(), m_pNode);
    EXPECT_FALSE(rObject.IsScheduled());
    EXPECT_EQ(m_oHost.FindStep(oITrailGraphic3dObject::StepPriority, oCTrailGraphic3dObject::ClassId), nullptr);
    m_pHolder->GetTank().GetParticle(0).m_v3Position = oCVec3(2, 0, 0);
    Frame(p);
    const oSTrail& rTrail = *rObject.GetTank().GetTrail(0);
    ASSERT_GE(rTrail.m_vNodes.Count(), 1u);
    const float fLife = rTrail.m_vNodes[0].GetLife();
    // The scene's frame runs its steps: none of them ages this trail.
    EXPECT_TRUE(m_oHost.Run(RendererFrame(0.1f)));
    EXPECT_EQ(rTrail.m_vNodes[0].GetLife(), fLife);
    p->OnStep(m_pHolder->GetTank(), RendererFrame(0.1f));
    EXPECT_NEAR(rTrail.m_vNodes[0].GetLife(), fLife - 0.1f, 1e-5f);
}

TEST_F(TrailParticleRenderer, AParticleEffectWithATrailRendererStaysOnTheMainThreadAndADeactivationEmptiesIt)
{
    oC3dTrailParticleRenderer* p = Renderer();
    EXPECT_FALSE(p->IsParallelSafe());
    Particle(oCVec3());
    Frame(p);
    ASSERT_EQ(p->GetTrailedCount(), 1u);
    auto* pOff = static_cast<oC3dTrailParticleRendererSettings*>(
        oCreateSerializable(oC3dTrailParticleRendererSettings::GetStaticMetaClass()));
    m_vSettings.emplace_back(pOff);
    // Neither Render nor a step follows, so ApplySettings itself has to release the head, free the
    // trails and take the object off its node.
    pOff->m_bActive = false;
    p->ApplySettings(pOff);
    EXPECT_EQ(p->GetTrailedCount(), 0u);
    EXPECT_EQ(p->GetTrailObject().GetTank().GetTrailCount(), 0u);
    EXPECT_EQ(p->GetTrailObject().GetNode(), nullptr);
}

// The trail object hangs on a node that the renderer does not own. When that node is deleted, the
// renderer must drop its heads and be able to start again on another node.
TEST_F(TrailParticleRenderer, ANodeDeletedUnderTheTrailObjectLeavesNoDanglingObject)
{
    oC3dTrailParticleRenderer* p = Renderer();
    Particle(oCVec3());
    Frame(p);
    // Used only before the node is deleted. Afterwards the object is asked for again through the
    // renderer.
    oCTrailGraphic3dObject* pFirst = &p->GetTrailObject();
    ASSERT_EQ(pFirst->GetNode(), m_pNode);
    // The node goes with its objects (the holder too): a fresh holder follows.
    ASSERT_TRUE(m_oGraph.RemoveNode(m_pNode));
    delete m_pNode;
    // The fixture's own pointers are replaced too, because Particle and Frame go through
    // m_pHolder, and the old holder died with its node.
    m_pNode = new oCBasic3dGraphNode();
    ASSERT_TRUE(m_oGraph.AddNode(m_pNode));
    m_pHolder = new oCPartHolder3dObject();
    ASSERT_NE(m_pNode->AttachObject(m_pHolder), nullptr);
    // Already 0 before any new Render: the heads do not outlast the node's deletion.
    EXPECT_EQ(p->GetTrailedCount(), 0u);
    Particle(oCVec3());
    Frame(p);
    EXPECT_EQ(p->GetTrailedCount(), 1u);
    EXPECT_EQ(p->GetTrailObject().GetNode(), m_pNode);
}

namespace
{
// Records lines and triangle vertices for the test to measure and ignores strips and spheres.
// Vertices are copied, so they can be read after the call that passed them in.
class oCTrailRendererDrawer : public oIDebugDrawer
{
public:
    void DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor&, float) override
    {
        m_vLines.push_back({a_v3From, a_v3To});
    }
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override {}
    void DrawSphere(const oCVec3&, float, const oCColor&) override {}
    void DrawTriangleList(const oSVertex* a_pVertices, uint32_t a_uCount, bool, float) override
    {
        m_vTriangleVertices.insert(m_vTriangleVertices.end(), a_pVertices, a_pVertices + a_uCount);
    }
    std::vector<std::pair<oCVec3, oCVec3>> m_vLines;
    std::vector<oSVertex> m_vTriangleVertices;
};
} // namespace

TEST_F(TrailParticleRenderer, TheEditorDrawsTheRibbonsAndAMarkerPerHeadThroughTheNode)
{
    oC3dTrailParticleRenderer* p = Renderer();
    m_pNode->SetTranslation(oCVec3(0, 0, 10));
    // The world transform has to be up to date before drawing, or the shift by 10 along z would
    // not reach the lines and triangles.
    m_pNode->RecomputeNow(true);
    Particle(oCVec3(1, 0, 0));
    Frame(p);
    m_pHolder->GetTank().GetParticle(0).m_v3Position = oCVec3(3, 0, 0);
    Frame(p);
    ASSERT_FALSE(p->GetTrailObject().IsMeshEmpty());
    oCTrailRendererDrawer oDrawer;
    p->DebugDraw(oDrawer, 0, m_pNode);
    ASSERT_EQ(oDrawer.m_vLines.size(), 3u) << "one marker of three lines";
    // The marker's lines cross at the head, so the middle of one is the centre: the particle at
    // (3, 0, 0) plus the node's (0, 0, 10) gives (3, 0, 10).
    const oCVec3 v3Centre = (oDrawer.m_vLines[0].first + oDrawer.m_vLines[0].second) * 0.5f;
    EXPECT_EQ(v3Centre, oCVec3(3, 0, 10));
    EXPECT_NEAR((oDrawer.m_vLines[0].second - oDrawer.m_vLines[0].first).Length(), 0.1f, 1e-6f);
    ASSERT_FALSE(oDrawer.m_vTriangleVertices.empty());
    EXPECT_EQ(oDrawer.m_vTriangleVertices.size() % 3, 0u);
    // The particle moves along x and the side points along y, so the ribbon is flat at z = 0 in
    // the node's space and each vertex must land on z = 10.
    for (const oSVertex& r : oDrawer.m_vTriangleVertices)
        EXPECT_EQ(r.m_v3Position.m_fZ, 10.0f) << "through the node";
}

// --- settings

TEST(TrailParticleRendererSettings, StoredFormAtBothMinorsRefusesNoNumbersAndReflectsItsMembers)
{
    // Each value differs from its default, so a field left out of the stored form would show up
    // after reading.
    oC3dTrailParticleRendererSettings oSaved;
    oSaved.m_fSegmentLengthMax = 0.5f;
    oSaved.m_v3TrailFront = oCVec3(1, 0, 0);
    oSaved.m_fPersistence = 3.0f;
    oSaved.m_fSizeFactor = 2.0f;
    for (bool bText : {false, true})
    {
        oC3dTrailParticleRendererSettings oRead;
        ASSERT_TRUE(bText ? oLoadText(oSaveText(&oSaved), &oRead) : oLoadBinary(oSaveBinary(&oSaved), &oRead));
        EXPECT_EQ(oSaveText(&oRead), oSaveText(&oSaved));
        EXPECT_EQ(oRead.m_fSizeFactor, 2.0f);
    }
    // One hand-built file: the minor version written, the persistence, whether the size factor
    // follows it, and what the load should give. The factor is not looked at for files that must
    // be refused.
    struct oSCase
    {
        uint32_t m_uMinor;
        float m_fPersistence;
        bool m_bFactorStored;
        bool m_bLoads;
        float m_fFactor;
    };
    const oSCase aCases[] = {
        {1, 3.0f, true, true, 2.0f},
        {0, 3.0f, false, true, 1.0f}, // minor 0: the factor keeps its default
        {1, NAN, true, false, 0.0f},
        {0, INFINITY, false, false, 0.0f},
    };
    // The bytes of the (empty) material reference, between the base's
    // distance and the segment length of a current save.
    oC3dTrailParticleRendererSettings oCurrent;
    // Two marker values that float holds exactly. Their byte patterns can be searched for in the
    // save to find what lies between them.
    oCurrent.UiSetMaxDistance(12345.5f);
    oCurrent.m_fSegmentLengthMax = 54321.5f;
    const std::vector<uint8_t> vSaved = oSaveBinary(&oCurrent);
    std::size_t uFrom = 0, uTo = 0;
    const float fFrom = 12345.5f, fTo = 54321.5f;
    // Steps byte by byte, since the fields need not be aligned. uFrom ends up just past the first
    // marker and uTo at the start of the second; 0 means not found.
    for (std::size_t u = 0; u + 4 <= vSaved.size(); ++u)
    {
        if (std::memcmp(vSaved.data() + u, &fFrom, 4) == 0)
            uFrom = u + 4;
        if (std::memcmp(vSaved.data() + u, &fTo, 4) == 0)
            uTo = u;
    }
    ASSERT_TRUE(uFrom != 0 && uTo > uFrom);
    const std::vector<uint8_t> vRef(vSaved.begin() + std::ptrdiff_t(uFrom), vSaved.begin() + std::ptrdiff_t(uTo));
    for (const oSCase& r : aCases)
    {
        // A fresh file for each case, with the fields written in stored order: base fields,
        // material reference, segment length, the front's three numbers, persistence and, from
        // minor 1, the size factor.
        oCCpntLayoutFile oFile(oCurrent);
        ASSERT_TRUE(oFile.IsValid());
        oFile.Version(oC3dTrailParticleRendererSettings::ClassId, r.m_uMinor);
        // The renderer base (minor 2): active, culling, distance.
        oFile.Fields().Byte(1).Byte(0).Float(0.0f).Raw(vRef.data(), vRef.size());
        oFile.Fields().Float(0.5f).Float(1).Float(0).Float(0).Float(r.m_fPersistence);
        if (r.m_bFactorStored)
            oFile.Fields().Float(2.0f);
        oC3dTrailParticleRendererSettings oRead;
        EXPECT_EQ(oLoadBinary(oFile.Bytes(), &oRead), r.m_bLoads) << r.m_uMinor << " " << r.m_fPersistence;
        if (!r.m_bLoads)
            continue;
        EXPECT_EQ(oRead.m_fSegmentLengthMax, 0.5f);
        EXPECT_EQ(oRead.m_v3TrailFront, oCVec3(1, 0, 0));
        EXPECT_EQ(oRead.m_fPersistence, 3.0f);
        EXPECT_EQ(oRead.m_fSizeFactor, r.m_fFactor) << r.m_uMinor;
    }
    oIMetaClass* pClass = oC3dTrailParticleRendererSettings::GetStaticMetaClass();
    // The ids are pinned as plain numbers, because the file built above uses ClassId by name and
    // would not notice a changed value.
    EXPECT_EQ(pClass->GetId(), 133007409u);
    EXPECT_EQ(pClass->GetBase(), oI3dParticleRendererSetting::GetStaticMetaClass());
    EXPECT_EQ(oC3dTrailParticleRenderer::GetStaticMetaClass()->GetId(), 133007405u);
    EXPECT_EQ(oC3dTrailParticleRendererSettings().GetRuntimeMetaClass(), oC3dTrailParticleRenderer::GetStaticMetaClass());
    // The default size factor of 1 is also what a minor 0 file must end up with.
    const oC3dTrailParticleRendererSettings oDefault;
    EXPECT_EQ(oDefault.m_fSegmentLengthMax, 1.0f);
    EXPECT_EQ(oDefault.m_v3TrailFront, oCVec3(0, 1, 0));
    EXPECT_EQ(oDefault.m_fPersistence, 1.0f);
    EXPECT_EQ(oDefault.m_fSizeFactor, 1.0f);
}
