// The position-network finder test: its stored settings, its spawned nodes,
// its queries and their drawing.

#include "Engine/Editor/oCGpnTestGo.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Common/Reflection/CopyRefusalTestHelpers.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{
oSTime RvoFrame(float a_fDelta)
{
    oSTime oTime;
    oTime.m_fDelta = a_fDelta;
    return oTime;
}

// A scene with one level; objects added to it register.
struct oSTestScene
{
    oCGameScene m_oScene;
    oSLoadedLevel* m_pLevel = nullptr;

    oSTestScene() { m_pLevel = m_oScene.GetLevelManager().CreateEmptyLevel(); }
    ~oSTestScene() { EXPECT_TRUE(m_oScene.GetLevelManager().UnloadAll()); }
    template <class T> T* Add(const oCVec3& a_v3Position = oCVec3(0, 0, 0))
    {
        T* p = oTCreateSerializable<T>();
        p->SetPosition(a_v3Position);
        m_pLevel->m_oLevel.AddObject(p);
        return p;
    }
};
} // namespace

TEST(oGpnFinderTest, TheFinderTestIsNeverCopied)
{
    oExpectCopyRefused<oCGpnTestGo>("position-network finder test");
}

// The finder test's settings start as given and read back in both forms.
TEST(oGpnFinderTest, TheFinderTestsSettingsReadBack)
{
    oCGpnTestGo oTest;
    EXPECT_EQ(oTest.m_uGpnCount, 5u);
    EXPECT_FLOAT_EQ(oTest.m_fConeAngle, 1.5707964f);
    oTest.m_iGpnTestId = 3;
    oTest.m_bIgnoreGpnRadius = true;
    oTest.m_fLineLength = 4.5f;
    for (const bool bBinary : {true, false})
    {
        oCGpnTestGo oBack;
        ASSERT_TRUE(bBinary ? oLoadBinary(oSaveBinary(&oTest), &oBack) : oLoadText(oSaveText(&oTest), &oBack));
        EXPECT_EQ(oBack.m_iGpnTestId, 3);
        EXPECT_TRUE(oBack.m_bIgnoreGpnRadius);
        EXPECT_EQ(oBack.m_fLineLength, 4.5f);
        EXPECT_EQ(oBack.m_uGpnCount, 5u);
        EXPECT_EQ(oBack.m_fAroundRadiusMax, 5.0f);
    }
}

namespace
{
// The finder test's drawing: circles (centre, radius, normal), strips and lines.
class oCGpnFinderTestDrawer : public oIDebugDrawer
{
public:
    struct oSCircle
    {
        oCVec3 m_v3Centre;
        float m_fRadius;
        oCVec3 m_v3Normal;
    };
    void DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor& a_cColor, float) override
    {
        m_vLines.push_back({a_v3From, a_v3To});
        m_vColours.push_back(a_cColor);
    }
    void DrawLineStrip(const oCVec3* a_pv3Points, uint32_t a_uCount, const oCColor& a_cColor, float) override
    {
        m_vStrips.push_back(std::vector<oCVec3>(a_pv3Points, a_pv3Points + a_uCount));
        m_vColours.push_back(a_cColor);
    }
    void DrawSphere(const oCVec3&, float, const oCColor&) override { ++m_uSpheres; }
    void DrawCircleAbout(const oCVec3& a_v3Centre, float a_fRadius, const oCVec3& a_v3Normal,
                         const oCColor& a_cColor) override
    {
        m_vCircles.push_back({a_v3Centre, a_fRadius, a_v3Normal});
        m_vColours.push_back(a_cColor);
    }
    std::vector<std::pair<oCVec3, oCVec3>> m_vLines;
    std::vector<std::vector<oCVec3>> m_vStrips;
    std::vector<oSCircle> m_vCircles;
    std::vector<oCColor> m_vColours;
    uint32_t m_uSpheres = 0;
};
} // namespace

// Start scatters the nodes within the spawn distance in the test's own tree;
// each test type runs its query from the object along its forward axis (3, 4
// and any other value find nothing); stop frees the nodes.
TEST(oGpnFinderTest, TheFinderTestSpawnsQueriesAndFreesItsNodes)
{
    oSTestScene o;
    const oCVec3 v3Centre(5.0f, 0.0f, -3.0f);
    oCGpnTestGo* pTest = o.Add<oCGpnTestGo>(v3Centre);
    EXPECT_TRUE(pTest->WantsGameUpdate());
    pTest->m_uGpnCount = 40;
    pTest->m_fGpnSpawnRadius = 6.0f;
    pTest->GameStart();
    ASSERT_EQ(pTest->GetSpawnedNodes().Count(), 40u);
    EXPECT_EQ(pTest->GetGpnRoot().m_uItemCount, 40u);
    for (const oSGpnNode* pNode : pTest->GetSpawnedNodes())
    {
        EXPECT_LE((pNode->m_v3Position - v3Centre).Length(), 6.0f + 1e-4f);
        EXPECT_EQ(pNode->m_v3Position.m_fY, 0.0f);
        EXPECT_TRUE(pNode->IsFiled());
        EXPECT_FLOAT_EQ(pNode->m_fRadius, 0.5f);
    }
    // What each query should find, counted by hand over the spawned nodes
    // with the radii ignored: around within [1, 5]; the cone of half angle
    // pi/4 about +Z within [1, 5]; the line of width 5 (half 2.5) along +Z
    // over length 10.
    pTest->m_bIgnoreGpnRadius = true;
    uint32_t uAround = 0, uCone = 0, uLine = 0;
    for (const oSGpnNode* pNode : pTest->GetSpawnedNodes())
    {
        const oCVec3 v3 = pNode->m_v3Position - v3Centre;
        const float fDistance = std::sqrt(v3.m_fX * v3.m_fX + v3.m_fZ * v3.m_fZ);
        uAround += fDistance >= 1.0f && fDistance <= 5.0f;
        uCone += fDistance >= 1.0f && fDistance <= 5.0f && v3.m_fZ >= std::fabs(v3.m_fX);
        uLine += v3.m_fZ >= 0.0f && v3.m_fZ <= 10.0f && std::fabs(v3.m_fX) <= 2.5f;
    }
    struct oSCase
    {
        int32_t m_iType;
        uint32_t m_uExpected;
    };
    const oSCase aCases[] = {{0, uAround}, {1, uCone}, {2, uLine}, {3, 0}, {4, 0}, {7, 0}, {-1, 0}};
    for (const oSCase& rCase : aCases)
    {
        pTest->m_iGpnTestId = rCase.m_iType;
        pTest->GameUpdate(RvoFrame(1.0f / 60.0f));
        // (Nodes exactly on an edge may go either way.)
        EXPECT_NEAR(double(pTest->GetFoundNodes().Count()), double(rCase.m_uExpected), rCase.m_uExpected / 10.0 + 1.0)
            << rCase.m_iType;
        if (rCase.m_uExpected == 0)
            EXPECT_TRUE(pTest->GetFoundNodes().IsEmpty()) << rCase.m_iType;
        oCGpnFinderTestDrawer oDrawer;
        pTest->DebugDraw(oDrawer, oSDebugDrawContext());
        if (rCase.m_iType >= 3 || rCase.m_iType < 0)
        {
            EXPECT_TRUE(oDrawer.m_vColours.empty()) << rCase.m_iType;
            continue;
        }
        for (const oCColor& c : oDrawer.m_vColours)
            EXPECT_TRUE(c.m_fR == 1.0f && c.m_fG == 0.0f && c.m_fB == 0.0f && c.m_fA == 1.0f);
        // One circle per found node after the shape.
        const std::size_t uShapeCircles = rCase.m_iType == 0 ? 2u : 0u;
        EXPECT_EQ(oDrawer.m_vCircles.size(), uShapeCircles + pTest->GetFoundNodes().Count()) << rCase.m_iType;
        if (rCase.m_iType == 1)
        {
            ASSERT_EQ(oDrawer.m_vStrips.size(), 2u);
            EXPECT_EQ(oDrawer.m_vStrips[1].size(), 17u);
            // The outer arc ends pi/4 to either side of +Z at distance 5.
            const oCVec3 v3First = oDrawer.m_vStrips[1].front() - v3Centre;
            EXPECT_NEAR(v3First.Length(), 5.0f, 1e-4f);
            EXPECT_NEAR(std::fabs(v3First.m_fX), 5.0f * 0.70710678f, 1e-4f);
        }
        if (rCase.m_iType == 2)
        {
            ASSERT_EQ(oDrawer.m_vLines.size(), 4u);
            EXPECT_NEAR((oDrawer.m_vLines[0].second - oDrawer.m_vLines[0].first).Length(), 5.0f, 1e-4f);
            EXPECT_NEAR(oDrawer.m_vLines[3].first.m_fZ - v3Centre.m_fZ, 10.0f, 1e-4f);
        }
    }
    pTest->GameStop();
    EXPECT_TRUE(pTest->GetSpawnedNodes().IsEmpty());
    EXPECT_TRUE(pTest->GetFoundNodes().IsEmpty());
    EXPECT_EQ(pTest->GetGpnRoot().m_uItemCount, 0u);
}

// A count of 0 leaves the tree empty: only the query's shape is drawn, and an
// inner radius of 0 draws no inner circle or arc.
TEST(oGpnFinderTest, TheFinderTestWithoutNodesDrawsOnlyItsShape)
{
    oSTestScene o;
    oCGpnTestGo* pTest = o.Add<oCGpnTestGo>(oCVec3(0.0f, 2.0f, 0.0f));
    pTest->m_uGpnCount = 0;
    pTest->m_fAroundRadiusMin = 0.0f;
    pTest->GameStart();
    EXPECT_EQ(pTest->GetGpnRoot().m_uItemCount, 0u);
    for (const int32_t iType : {0, 1})
    {
        pTest->m_iGpnTestId = iType;
        pTest->GameUpdate(RvoFrame(1.0f / 60.0f));
        EXPECT_TRUE(pTest->GetFoundNodes().IsEmpty());
        oCGpnFinderTestDrawer oDrawer;
        pTest->DebugDraw(oDrawer, oSDebugDrawContext());
        EXPECT_EQ(oDrawer.m_vCircles.size(), iType == 0 ? 1u : 0u);
        EXPECT_EQ(oDrawer.m_vStrips.size(), iType == 1 ? 1u : 0u);
        if (iType == 0)
        {
            EXPECT_EQ(oDrawer.m_vCircles[0].m_fRadius, 5.0f);
            EXPECT_EQ(oDrawer.m_vCircles[0].m_v3Normal.m_fY, 1.0f);
        }
    }
    pTest->GameStop();
}

// A stored count drives the allocation at start: one above the bound spawns
// the bound's number of nodes.
TEST(oGpnFinderTest, TheFinderTestsSpawnCountIsBounded)
{
    oSTestScene o;
    oCGpnTestGo* pTest = o.Add<oCGpnTestGo>(oCVec3());
    for (const uint32_t uStored : {oCGpnTestGo::MaxGpnCount, oCGpnTestGo::MaxGpnCount + 1, 0xFFFFFFFFu})
    {
        pTest->m_uGpnCount = uStored;
        pTest->GameStart();
        EXPECT_EQ(pTest->GetSpawnedNodes().Count(), oCGpnTestGo::MaxGpnCount) << uStored;
        pTest->GameStop();
    }
    // What a file holds is kept as read.
    pTest->m_uGpnCount = 0xFFFFFFFFu;
    oCGpnTestGo oBack;
    ASSERT_TRUE(oLoadBinary(oSaveBinary(pTest), &oBack));
    EXPECT_EQ(oBack.m_uGpnCount, 0xFFFFFFFFu);
}

// A drawer that stops the test at its first circle and destroys it at the
// second: the drawing goes on over what was found when it began.
TEST(oGpnFinderTest, TheFinderTestsDrawingSurvivesADrawerThatStopsAndDestroysIt)
{
    class oCStoppingDrawer : public oCGpnFinderTestDrawer
    {
    public:
        oCGpnTestGo* m_pTest = nullptr;
        void DrawCircleAbout(const oCVec3& a_v3Centre, float a_fRadius, const oCVec3& a_v3Normal,
                             const oCColor& a_cColor) override
        {
            oCGpnFinderTestDrawer::DrawCircleAbout(a_v3Centre, a_fRadius, a_v3Normal, a_cColor);
            if (m_vCircles.size() == 3 && m_pTest)
                m_pTest->GameStop();
            else if (m_vCircles.size() == 4 && m_pTest)
            {
                delete m_pTest;
                m_pTest = nullptr;
            }
        }
    };
    auto* pTest = new oCGpnTestGo();
    pTest->m_uGpnCount = 30;
    pTest->m_fGpnSpawnRadius = 4.0f;
    pTest->m_fAroundRadiusMin = 0.0f;
    pTest->m_fAroundRadiusMax = 100.0f;
    pTest->GameStart();
    pTest->GameUpdate(RvoFrame(1.0f / 60.0f));
    const std::size_t uFound = pTest->GetFoundNodes().Count();
    ASSERT_EQ(uFound, 30u);
    oCStoppingDrawer oDrawer;
    oDrawer.m_pTest = pTest;
    pTest->DebugDraw(oDrawer, oSDebugDrawContext());
    EXPECT_EQ(oDrawer.m_pTest, nullptr);
    // The shape's circle, then every find.
    EXPECT_EQ(oDrawer.m_vCircles.size(), 1u + uFound);
}

// With KORVEL_FINDER_SEEDS set to a folder, the finder fuzzer's seeds of the
// finder test are written there (first byte 0x20 text, 0xA0 binary): one of
// each query type with a few nodes.
TEST(oGpnFinderTest, FinderTestSeeds)
{
    const char* pDir = std::getenv("KORVEL_FINDER_SEEDS");
    if (pDir == nullptr)
        GTEST_SKIP() << "KORVEL_FINDER_SEEDS not set";
    for (const int32_t iType : {0, 1, 2})
    {
        oCGpnTestGo oTest;
        oTest.m_iGpnTestId = iType;
        oTest.m_uGpnCount = 12;
        oTest.m_fAroundRadiusMin = iType == 1 ? 0.0f : 1.0f;
        const std::string sBase = std::string(pDir) + "/gpn-finder-test-" + std::to_string(iType);
        std::ofstream(sBase + "-text", std::ios::binary) << char(0x20) << oSaveText(&oTest);
        const std::vector<uint8_t> vBytes = oSaveBinary(&oTest);
        std::ofstream oBinary(sBase + "-binary", std::ios::binary);
        oBinary << char(0xA0);
        oBinary.write(reinterpret_cast<const char*>(vBytes.data()), std::streamsize(vBytes.size()));
    }
}
