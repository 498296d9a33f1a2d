/*
 * Feeds hand-built primitives to the scene graph parser of a view layer and checks which render
 * passes and shadow layers receive them. The fixture puts two recording passes into one layer and
 * registers both with that layer's parser; a test then sets their flags, calls the parser and
 * reads the counters. A half-space culler and a camera at the origin make the outcome depend on
 * plain box coordinates. Counters are not reset between calls within a test, so later expectations
 * are running totals.
 */
#include "oCRecordingPassModule.h"

#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oCMaterialRenderPass.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCSceneGraphParser.h"
#include "Engine/Render/Pipeline/oCShadowRenderLayer.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Resources/Materials/oCMaterialOverride.h"
#include "Engine/Scene/oCSceneGraph.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace
{
// A pass that records what it is offered and given, and takes every
// primitive; exclusive or not as the test sets.
struct oSParserTestPass : oCRenderPass
{
    explicit oSParserTestPass(const char* a_pName) : oCRenderPass(a_pName) {}
    // Counts before answering, so a refusal still shows as an offer and a test can tell a pass
    // that refused from one that was not asked.
    bool Accept(const oSDrawPrimitive&) override
    {
        ++m_uOffered;
        return m_bAccept;
    }
    bool Insert(const oSDrawPrimitive&, std::uint32_t, oCMaterial*) override
    {
        ++m_uInserted;
        return true;
    }
    bool m_bAccept = true;
    unsigned m_uOffered = 0;
    unsigned m_uInserted = 0;
};

// A shadow layer that counts the casters the parser offers it.
struct oSShadowCollector : oCShadowRenderLayer
{
    // The comma operator counts the caster first and then yields true.
    bool AddShadowCaster(const oSDrawPrimitive&) override { return ++m_uHandled, true; }
    unsigned m_uHandled = 0;
};

// Culls whatever box lies wholly at negative x.
struct oSHalfSpaceCuller : oCFrustumRenderCuller
{
    // The comparison is strict: a box whose largest x is -2 is culled, one that ends exactly at 0
    // is kept.
    bool IsBoxCulled(const oCBox3& a_rBox) const override { return a_rBox.m_v3Max.m_fX < 0.0f; }
};

class oCParserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pLayer = new oCViewRenderLayer("scene");
        m_oPipeline.AddLayer(m_pLayer);
        m_pLayer->SetCuller(new oSHalfSpaceCuller);
        m_pFirst = new oSParserTestPass("First");
        m_pSecond = new oSParserTestPass("Second");
        // The order here is the order in which the parser offers a primitive; the test of the
        // exclusive pass relies on First being asked before Second.
        for (oSParserTestPass* pPass : {m_pFirst, m_pSecond})
        {
            m_pLayer->AddPass(pPass);
            m_pLayer->GetParser().AddPass(pPass, false);
        }
        // Looking down negative z from the origin puts boxes at z -6 to -5 in front of the eye,
        // and draw distances are then plain distances from the origin.
        m_oCamera.SetPositionTarget(oCVec3(0, 0, 0), oCVec3(0, 0, -1));
        m_pLayer->SetCamera(&m_oCamera);
        m_pMaterial = oCreateDynamicMaterial();
    }
    // The layer holds the address of m_oCamera, which is declared after the pipeline and so
    // destroyed before it. Clearing the layers here happens while the camera still exists.
    void TearDown() override { m_oPipeline.ClearLayers(); }
    oSDrawPrimitive Primitive(const oCBox3& a_rBox, float a_fMaxDistance = FLT_MAX)
    {
        // The primitive stores a pointer to its bounds, so the box is copied into the fixture to
        // outlive a temporary argument. Another call overwrites it, and primitives made earlier
        // then point at the new box.
        m_b3Box = a_rBox;
        oSDrawPrimitive oPrimitive;
        oPrimitive.m_pMaterial = m_pMaterial.Get();
        oPrimitive.m_pBounds = &m_b3Box;
        oPrimitive.m_fMaxDistance = a_fMaxDistance;
        return oPrimitive;
    }
    oCSceneGraphParser& Parser() { return m_pLayer->GetParser(); }

    // Declared first, so it is constructed before the pipeline and the material and destroyed
    // after them.
    oCRecordingPassModule m_oModule{nullptr};
    oCRenderPipeline m_oPipeline;
    oCViewRenderLayer* m_pLayer = nullptr;
    oSParserTestPass* m_pFirst = nullptr;
    oSParserTestPass* m_pSecond = nullptr;
    oCCamera m_oCamera;
    oCTResourcePtr<oCMaterial> m_pMaterial;
    oCBox3 m_b3Box;
};
} // namespace

TEST(oSceneGraphParser, TheDrawDistanceIsMeasuredToTheBoxsNearestPoint)
{
    const oCBox3 oBox(oCVec3(3, 4, 0), oCVec3(4, 5, 1));
    struct oSCase
    {
        oCVec3 m_v3Eye;
        float m_fDistance;
        bool m_bWithin;
    };
    // The first two rows bracket sqrt(9 + 16) = 5, and the limit itself counts as within. Inside
    // the box the distance is 0, which even a limit of 0 admits. In the last row the square of
    // 1e30 exceeds the float range, so the comparison has to survive an overflow.
    const oSCase aCases[] = {
        {oCVec3(0, 0, 0), 5.0f, true},          // nearest corner (3, 4, 0) exactly at 5
        {oCVec3(0, 0, 0), 4.999f, false},
        {oCVec3(3.5f, 4.5f, 0.5f), 0.0f, true}, // inside the box
        {oCVec3(-10, 4.5f, 0.5f), 13.0f, true},  // 13 along x to the box's face
        {oCVec3(-10, 4.5f, 0.5f), 12.99f, false},
        {oCVec3(1e30f, 0, 0), FLT_MAX, true},    // the default reaches everything
    };
    for (const oSCase& c : aCases)
        EXPECT_EQ(oCSceneGraphParser::IsWithinDrawDistance(c.m_v3Eye, oBox, c.m_fDistance), c.m_bWithin)
            << c.m_v3Eye.m_fX << " " << c.m_fDistance;
}

TEST_F(oCParserTest, PrimitivesGoToTheAcceptingPassesUpToTheFirstExclusiveOne)
{
    const oCBox3 oVisible(oCVec3(1, -1, -6), oCVec3(2, 1, -5));
    m_pFirst->m_bExclusive = true;
    EXPECT_TRUE(Parser().HandlePrimitive(Primitive(oVisible)));
    EXPECT_EQ(m_pFirst->m_uInserted, 1u);
    EXPECT_EQ(m_pSecond->m_uOffered, 0u) << "an exclusive pass ends the search";
    m_pFirst->m_bExclusive = false;
    EXPECT_TRUE(Parser().HandlePrimitive(Primitive(oVisible)));
    EXPECT_EQ(m_pFirst->m_uInserted, 2u);
    EXPECT_EQ(m_pSecond->m_uInserted, 1u) << "both non-exclusive passes take it";
    // Refused by the first, taken by the second.
    m_pFirst->m_bAccept = false;
    // The result is true as soon as one pass takes the primitive, whichever it is.
    EXPECT_TRUE(Parser().HandlePrimitive(Primitive(oVisible)));
    EXPECT_EQ(m_pSecond->m_uInserted, 2u);
    // Nobody accepts: dropped.
    m_pSecond->m_bAccept = false;
    EXPECT_FALSE(Parser().HandlePrimitive(Primitive(oVisible)));
}

TEST_F(oCParserTest, TheCullerAndTheDistanceRejectForTheView)
{
    const oCBox3 oCulled(oCVec3(-3, -1, -6), oCVec3(-2, 1, -5));
    EXPECT_FALSE(Parser().HandlePrimitive(Primitive(oCulled)));
    // The nearest point is (1, 0, -50), about 50.01 from the eye, so a limit of 40 rejects the box
    // and 60 admits it. Its x is positive, which keeps the culler out of the result.
    const oCBox3 oFar(oCVec3(1, -1, -60), oCVec3(2, 1, -50));
    EXPECT_FALSE(Parser().HandlePrimitive(Primitive(oFar, 40.0f)));
    EXPECT_TRUE(Parser().HandlePrimitive(Primitive(oFar, 60.0f)));
    EXPECT_EQ(m_pFirst->m_uInserted, 1u);
}

TEST_F(oCParserTest, ShadowCastersReachTheDependantsEvenWhenTheViewRejectsThem)
{
    oSShadowCollector oShadows, oSecond;
    oCTNodeList<oCShadowRenderLayer, 0> lShadows;
    oPushListNodeBack<0>(lShadows, static_cast<oCShadowRenderLayer*>(&oShadows));
    oPushListNodeBack<0>(lShadows, static_cast<oCShadowRenderLayer*>(&oSecond));
    Parser().m_plShadowLayers = &lShadows;
    oSDrawPrimitive oPrimitive = Primitive(oCBox3(oCVec3(-3, -1, -6), oCVec3(-2, 1, -5)));
    oPrimitive.m_bCastsShadows = true;
    // The return value speaks for the view alone: the box is culled there, yet the caster has
    // already been handed on.
    EXPECT_FALSE(Parser().HandlePrimitive(oPrimitive));
    EXPECT_EQ(oShadows.m_uHandled, 1u);
    EXPECT_TRUE(Parser().ShareWithDependants(oPrimitive));
    EXPECT_EQ(oShadows.m_uHandled, 2u);
    oPrimitive.m_bCastsShadows = false;
    EXPECT_FALSE(Parser().ShareWithDependants(oPrimitive));
    EXPECT_EQ(oShadows.m_uHandled, 2u);
    EXPECT_EQ(oSecond.m_uHandled, 2u);
    // The list and both shadow layers are locals while the parser lives on in the fixture, so its
    // pointer is reset and the nodes are unlinked before they go out of scope.
    Parser().m_plShadowLayers = nullptr;
    oUnlinkListNode<0>(lShadows, static_cast<oCShadowRenderLayer*>(&oShadows));
    oUnlinkListNode<0>(lShadows, static_cast<oCShadowRenderLayer*>(&oSecond));
}

TEST_F(oCParserTest, MaterialsNamingAPassGoThereAndAnUnknownNameIsDropped)
{
    const oCBox3 oVisible(oCVec3(1, -1, -6), oCVec3(2, 1, -5));
    // The name is the layer's name, a dot and the pass's name. It leads straight to that pass,
    // which is why First is not even offered the primitive.
    m_pMaterial->m_sRenderPass = oCString("scene.Second");
    EXPECT_TRUE(Parser().HandlePrimitive(Primitive(oVisible)));
    EXPECT_EQ(m_pSecond->m_uInserted, 1u);
    EXPECT_EQ(m_pFirst->m_uOffered, 0u);
    EXPECT_EQ(m_pMaterial->m_pRenderPass, m_pSecond) << "cached in the material";
    // An override's fixed pass wins.
    oCMaterialOverride oOverride;
    oOverride.m_pRenderPass = m_pFirst;
    oSDrawPrimitive oOverridden = Primitive(oVisible);
    oOverridden.m_pOverride = &oOverride;
    // The material still has Second cached from the step above, so First can receive this
    // primitive only through the override.
    EXPECT_TRUE(Parser().HandlePrimitive(oOverridden));
    EXPECT_EQ(m_pFirst->m_uInserted, 1u);
    // A pass the pipeline does not have, and no pass accepting: dropped.
    oCTResourcePtr<oCMaterial> pLost = oCreateDynamicMaterial();
    pLost->m_sRenderPass = oCString("scene.Missing");
    // With both passes refusing, an ordinary search cannot pick up the primitive whose named pass
    // was not found.
    m_pFirst->m_bAccept = m_pSecond->m_bAccept = false;
    oSDrawPrimitive oLost = Primitive(oVisible);
    oLost.m_pMaterial = pLost.Get();
    EXPECT_FALSE(Parser().HandlePrimitive(oLost));
    // A resolved pass of a disabled layer refuses a pass insertion.
    m_pLayer->m_bEnabled = false;
    EXPECT_FALSE(Parser().InsertPrimitive(Primitive(oVisible)));
}

TEST_F(oCParserTest, AVisitOfAnEmptyGraphRunsBothPhasesOverNothing)
{
    oCSceneGraph oGraph;
    oGraph.InsertVisibleObjects(Parser());
    EXPECT_EQ(Parser().m_vPrimitives.Count(), 0u);
    EXPECT_EQ(m_pFirst->m_uOffered, 0u);
}

TEST_F(oCParserTest, APassOfAnotherLayerClearsTheFilter)
{
    // Both passes from SetUp belong to the same layer, so the filter names it; one pass from
    // elsewhere makes a single-layer filter impossible.
    EXPECT_EQ(Parser().m_pLayerFilter, m_pLayer);
    oCViewRenderLayer oOther("other");
    oSParserTestPass* pForeign = new oSParserTestPass("Foreign");
    oOther.AddPass(pForeign);
    Parser().AddPass(pForeign, true);
    EXPECT_EQ(Parser().m_pLayerFilter, nullptr);
    // SetUp added its two passes with false, yet the one added with true stands first among the
    // material passes.
    EXPECT_EQ(Parser().GetMaterialPasses()[0], pForeign);
}
