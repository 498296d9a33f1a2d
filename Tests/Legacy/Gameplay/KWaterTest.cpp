// The water surface, the water fall and their lives: records, the sector
// mask, layer scrolling and flip-books, the angle-dependent alpha, the
// water grounds' height.
#include "KFrameworkTestHelpers.h"

#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Water/CKHkWater.h"
#include "Legacy/Gameplay/Water/KWaterShared.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Tools/LegacyRecords/oLegacyCollisionRecords.h"
#include "Tools/LegacyRecords/oLegacyWaterRecords.h"

#include <cmath>

namespace
{
// Builds a small level as record bytes, loads it through the framework, and then drives the two
// lives with fixed time steps, reading the results from texture matrices, node flags, a material's
// alpha and the ground's height. A test sets up its KWaterLevel first, because changes to that
// description no longer matter once LoadWater has turned it into objects; later changes go
// straight to the loaded objects. The water's life gets Start before its first Step, while the
// fall's life is stepped without one. Sector table and camera reach the stepped code through the
// yellow pages, which are shared by the whole process, so the fixture takes both out again after
// each test.
constexpr std::uint32_t WaterNode = oLegacyRef(11, 3, 0);
constexpr std::uint32_t WaterSurface = oLegacyRef(11, 3, 1);
constexpr std::uint32_t WaterGround = oLegacyRef(12, 18, 0);
constexpr std::uint32_t WaterRoot = oLegacyRef(11, 9, 0);

// A level of one water surface (2, 173) and its life (3, 115) on node 0,
// its surface node 1 at height 2 (both holding the sample atomic, whose
// first material takes the alpha), one water ground; and a water fall
// (2, 185) with its life (3, 125) on node 0 whose fall node is the branch
// above both nodes.
struct KWaterLevel
{
    // Layer B runs at twice layer A's speed and moves half as far on its second axis. These round
    // numbers are the base of the offsets the scrolling and flip-book tests expect, so a change
    // here shifts those results too.
    KWaterLevel()
    {
        m_oWater.m_oHook = {oLegacyNoRef, 0, oLegacyRef(3, 115), WaterNode};
        m_oWater.m_uSurfaceNode = WaterSurface;
        m_oWater.m_vGrounds = {WaterGround};
        m_oWater.m_uSectorMask = 1;
        m_oWater.m_fLayerASpeed = 1.0f;
        m_oWater.m_fLayerBSpeed = 2.0f;
        m_oWater.m_fLayerBRatio = 0.5f;
        m_oWater.m_fParam3 = 250.0f;
    }
    // The order of the entries matters: the damage test reaches into them by index, 0 for the
    // water and 2 for its life.
    std::vector<oSLegacyClassRecords> Classes() const
    {
        oSLegacyLeafRecord oNode = KSceneLeaf(WaterRoot, WaterSurface);
        oSLegacyLeafRecord oSurface = KSceneLeaf(WaterRoot);
        // This height of 2 is what the life holds as its base height after Start, and what the
        // ground's reference height becomes when the water is shown.
        oSurface.m_oMatrix.m_afPosition[1] = 2.0f;
        oSurface.m_oMatrix.m_uFlags = 3;
        return {{2, 173, 1, 1, 0, {oLegacyWaterData(m_oWater)}},
                {2, 185, 1, 1, 0, {oLegacyWaterFallData({oLegacyNoRef, m_uFallFlags, oLegacyRef(3, 125), WaterNode}, WaterRoot, 0.5f, 0.25f)}},
                {3, 115, 1, 1, 0, {oLegacyHookLifeData(oLegacyRef(2, 173), oLegacyNoRef, 0)}},
                {3, 125, 1, 1, 0, {oLegacyHookLifeData(oLegacyRef(2, 185), oLegacyNoRef, 0)}},
                {10, 2, 2, 2, 0, {KSceneGeometry("Water"), KSceneGeometry("Surface")}},
                {11, 3, 2, 2, 0,
                 {oLegacyNodeData(oNode, oLegacyNoRef, oLegacyRef(10, 2, 0), "WATER"),
                  oLegacyNodeData(oSurface, oLegacyNoRef, oLegacyRef(10, 2, 1), "SURFACE")}},
                {11, 9, 1, 2, 0, {oLegacyBranchData(KSceneLeaf(oLegacyNoRef), WaterNode)}},
                {12, 18, 1, 1, 0, {oLegacyGroundData(oLegacyFlatGround(-5.0f, -5.0f, 5.0f, 5.0f, 0.0f))}}};
    }
    oSLegacyWaterRecord m_oWater;
    // Hook flags of the fall. With 0 only the fall's layer A scrolls; with 1 layer B scrolls as
    // well.
    std::uint32_t m_uFallFlags = 0;
};

class KWaterTest : public KFrameworkTest
{
protected:
    // The yellow pages hold plain pointers to m_oSectors and m_oCamera, which are members of this
    // fixture and die with it. Without these two resets the next test would start with pointers to
    // destroyed objects.
    void TearDown() override
    {
        oGetLegacyYellowPages()->SetLevel(nullptr);
        oGetLegacyYellowPages()->SetCameraService(nullptr);
        KFrameworkTest::TearDown();
    }
    // Loads the level and looks up the five objects by class group and class number. It returns
    // false when the load does not answer 1 or an object is missing, so callers wrap it in
    // ASSERT_TRUE before using the pointers. It does not call Start.
    bool LoadWater(const KWaterLevel& a_rLevel)
    {
        const int iLoad = Load(a_rLevel.Classes());
        if (iLoad != 1)
        {
            ADD_FAILURE() << "load " << iLoad << ": " << KFrameworkLastError();
            return false;
        }
        m_pWater = Object<CKHkWater>(2, 173);
        m_pLife = Object<CKHkWaterLife>(3, 115);
        m_pFall = Object<CKHkWaterFall>(2, 185);
        m_pFallLife = Object<CKHkWaterFallLife>(3, 125);
        m_pGround = Object<CGround>(12, 18);
        return m_pWater && m_pLife && m_pFall && m_pFallLife && m_pGround;
    }
    // The view looks along the direction (a camera service with a view).
    void View(const GfxVector3& a_rDirection)
    {
        // A non-null view node is what makes the camera count as having a view; the alpha test
        // sets it to null for the opposite case. The node comes from the loaded water, so
        // LoadWater has to run first.
        m_oCamera.m_pViewNode = m_pWater->m_pSurfaceNode;
        m_oCamera.m_vViewDirection = a_rDirection;
        oGetLegacyYellowPages()->SetCameraService(&m_oCamera);
    }
    // A layer's texture offset is the translation of its matrix: x is U and y is V.
    static float U(const GfxMatrix* a_pMatrix) { return a_pMatrix->m_vPos.x; }
    static float V(const GfxMatrix* a_pMatrix) { return a_pMatrix->m_vPos.y; }
    std::uint8_t SurfaceAlpha() const { return KWaterFirstMaterial(m_pWater->m_pSurfaceNode)->m_oColour.m_uAlpha; }
    // The flag is read from the hook's own node, not from the surface node beside it.
    bool Hidden() const { return m_pWater->m_pNode->m_uFlags & CSGLeaf::FlagHidden; }

    CKHkWater* m_pWater = nullptr;
    CKHkWaterLife* m_pLife = nullptr;
    CKHkWaterFall* m_pFall = nullptr;
    CKHkWaterFallLife* m_pFallLife = nullptr;
    CGround* m_pGround = nullptr;
    // Both are handed out by address, and only by the tests that need them.
    CKSrvCamera m_oCamera;
    KLevelSectorTable m_oSectors;
};

TEST_F(KWaterTest, ClassWordsAndRecordsReadAsTheFileHoldsThem)
{
    KWaterLevel oLevel;
    // The values differ from one another within the scroll, alpha and grid fields, so two swapped
    // fields would show up in the checks below. Animator A is left as it is, to be found disabled
    // next to the enabled B.
    oLevel.m_oWater.m_uScrollDirection = 2;
    oLevel.m_oWater.m_uLayerAMode = 1;
    oLevel.m_oWater.m_uAlphaMin = 30;
    oLevel.m_oWater.m_uAlphaMax = 200;
    oLevel.m_oWater.m_uLayerACols = 4;
    oLevel.m_oWater.m_uLayerBRows = 3;
    oLevel.m_oWater.m_oAnimB = {0, WaterSurface, oLegacyNoRef, "", 0.5f, 7.0f};
    ASSERT_TRUE(LoadWater(oLevel));
    for (const auto& [pObject, vWords] :
         std::vector<std::pair<IKBaseClass*, std::vector<std::uint32_t>>>{{m_pWater, {11074, 2, 12}},
                                                                         {m_pLife, {7363, 3, 766, 1022, 12}},
                                                                         {m_pFall, {11842, 2, 12}},
                                                                         {m_pFallLife, {8003, 3, 766, 1022, 12}}})
        for (std::uint32_t uWord : vWords)
            EXPECT_TRUE(pObject->IsKindOf(uWord)) << pObject->GetClassWord() << " " << uWord;
    // The water and the fall share the words 2 and 12, so this checks that their own words still
    // tell them apart.
    EXPECT_FALSE(m_pWater->IsKindOf(CKHkWaterFall::ClassWord));
    EXPECT_EQ(59, m_pLife->GetGroupClassId());
    EXPECT_EQ(59, m_pFallLife->GetGroupClassId());
    EXPECT_EQ(Object<CNode>(11, 3, 1), m_pWater->m_pSurfaceNode);
    EXPECT_EQ(2, m_pWater->m_u8ScrollDirection);
    EXPECT_EQ(1, m_pWater->m_u8LayerAMode);
    EXPECT_EQ(30, m_pWater->m_u8AlphaMin);
    EXPECT_EQ(200, m_pWater->m_u8AlphaMax);
    EXPECT_EQ(4, m_pWater->m_u8LayerACols);
    EXPECT_EQ(3, m_pWater->m_u8LayerBRows);
    ASSERT_EQ(1u, m_pWater->m_u32WaterGroundCount);
    EXPECT_EQ(m_pGround, m_pWater->m_apWaterGrounds[0]);
    EXPECT_EQ(1u, m_pWater->m_u32SectorMask);
    EXPECT_FALSE(m_pWater->m_oTextureAnimA.IsEnabled());
    EXPECT_TRUE(m_pWater->m_oTextureAnimB.IsEnabled());
    EXPECT_EQ(m_pWater->m_pSurfaceNode, m_pWater->m_oTextureAnimB.m_pNode);
    EXPECT_FLOAT_EQ(0.5f, m_pWater->m_oTextureAnimB.m_fSpeed);
    EXPECT_FLOAT_EQ(7.0f, m_pWater->m_oTextureAnimB.m_fSecond);
    // The rate is expected as 0.25 where the level's m_fParam3 is 250, a thousandth of it.
    EXPECT_FLOAT_EQ(0.25f, m_pLife->m_fParamRate);
    EXPECT_EQ(Object<CSGLeaf>(11, 9), m_pFall->m_pFallNode);
    EXPECT_FLOAT_EQ(0.5f, m_pFall->m_fLayerASpeed);
    EXPECT_FLOAT_EQ(0.25f, m_pFall->m_fLayerBSpeed);
    // The water saves nothing; the fall its hook record and its three fields.
    EXPECT_TRUE(Saved(m_pWater).empty());
    // The expected bytes are built from the same values the level was built from, so a field lost
    // or reordered between load and save makes the two differ.
    EXPECT_EQ(oLegacyWaterFallData({oLegacyNoRef, 0, oLegacyRef(3, 125), WaterNode}, WaterRoot, 0.5f, 0.25f),
              Saved(m_pFall));
    EXPECT_TRUE(Saved(m_pLife).empty());
}

TEST_F(KWaterTest, DamagedRecordsFailTheLoad)
{
    struct SCase
    {
        const char* m_pWhat;
        void (*m_pfnDamage)(KWaterLevel&);
    };
    const SCase aCases[] = {
        {"ground count past the record", [](KWaterLevel&) {}},
        {"ground naming a node", [](KWaterLevel& r) { r.m_oWater.m_vGrounds = {WaterSurface}; }},
        {"surface naming a ground", [](KWaterLevel& r) { r.m_oWater.m_uSurfaceNode = WaterGround; }},
        {"animator node naming a ground",
         [](KWaterLevel& r) { r.m_oWater.m_oAnimA = {0, WaterGround, oLegacyNoRef, "", 0.0f, 0.0f}; }},
    };
    // Each case starts from a fresh level, so a failed load can only come from that case's own
    // damage.
    for (const SCase& rCase : aCases)
    {
        KWaterLevel oLevel;
        rCase.m_pfnDamage(oLevel);
        std::vector<oSLegacyClassRecords> vClasses = oLevel.Classes();
        // This case cannot be made through the level, whose writer takes the count from the
        // grounds it is given. The finished bytes are changed instead: the sum of the field sizes
        // is 76, the offset of the ground count.
        if (std::string(rCase.m_pWhat) == "ground count past the record")
            oLegacySetRecordWord(vClasses[0].m_vObjects[0], 16 + 8 + 16 + 4 + 4 + 8 + 1 + 12 + 7, 0x7FFFFFFFu);
        EXPECT_NE(1, Load(vClasses)) << rCase.m_pWhat;
    }
    // A ground count the record cannot hold claims no ground array.
    {
        // The record is loaded here without the level loader, so the object can still be examined
        // after the failure. The count claims 1,048,576 grounds; the array pointer has to stay
        // null, which means the count is refused before memory is taken for it.
        std::vector<std::uint8_t> vRecord = oLegacyWaterData(KWaterLevel().m_oWater);
        oLegacySetRecordWord(vRecord, 76, 0x00100000u);
        KMemBytes oBytes(vRecord);
        CKHkWater oWater;
        EXPECT_EQ(0, oWater.Load(&oBytes.m_oFile, KSaveLevel));
        EXPECT_EQ(nullptr, oWater.m_apWaterGrounds.get());
    }
    // A record cut anywhere fails.
    KWaterLevel oLevel;
    std::vector<oSLegacyClassRecords> vClasses = oLevel.Classes();
    const std::size_t uSize = vClasses[0].m_vObjects[0].size();
    // The cuts fall near the start, before the ground count at 76, and one byte short of the end.
    // Each works on a copy, because the uncut records are used again below.
    for (std::size_t uCut : {std::size_t(20), std::size_t(60), uSize - 1})
    {
        std::vector<oSLegacyClassRecords> vCut = vClasses;
        vCut[0].m_vObjects[0].resize(uCut);
        EXPECT_NE(1, Load(vCut)) << uCut;
    }
    // A water life whose hook is a water fall fails Prepare.
    vClasses[2].m_vObjects[0] = oLegacyHookLifeData(oLegacyRef(2, 185), oLegacyNoRef, 0);
    EXPECT_NE(1, Load(vClasses));
}

TEST_F(KWaterTest, TheSectorMaskHidesTheWaterAndStopsEverything)
{
    KWaterLevel oLevel;
    ASSERT_TRUE(LoadWater(oLevel));
    oGetLegacyYellowPages()->SetLevel(&m_oSectors);
    // Three sectors, none given a scene root yet. The last part of the test depends on that.
    m_oSectors.m_vSectors.resize(3);
    m_pLife->Start();
    EXPECT_FLOAT_EQ(2.0f, m_pLife->m_fBaseHeight);
    // A value the water would not produce itself, so a later 2 proves that a step wrote the height
    // and a later -7 that it did not.
    m_pGround->m_fReferenceHeight = -7.0f;
    struct SCase
    {
        std::uint32_t m_uMask;
        int m_iCurrent;
        bool m_bShown;
    };
    // Bit (current mod 32) of the mask; no current sector shows nothing.
    for (const SCase& r : {SCase{0, 0, false}, SCase{1, 0, true}, SCase{1, 1, false}, SCase{4, 2, true},
                           SCase{1u << 2, 34, true}, SCase{0xFFFFFFFFu, -2, false}})
    {
        // The case with sector 34 uses bit 34 mod 32 = 2 of the mask 1 << 2 and is shown, although
        // the table has only three sectors. Sector -2 stays hidden even with all bits set, so a
        // negative number is not folded into a bit.
        m_pWater->m_u32SectorMask = r.m_uMask;
        m_oSectors.m_iCurrent = r.m_iCurrent;
        // Flags, offset and ground height are put back before each step; otherwise a hidden flag
        // or a height of 2 from the case before could pass for this one's result.
        m_pWater->m_pNode->m_uFlags = 0;
        m_pWater->GetLayerAMatrix()->m_vPos.x = 0.0f;
        m_pGround->m_fReferenceHeight = -7.0f;
        m_pLife->Step(0.02f);
        EXPECT_EQ(!r.m_bShown, Hidden()) << r.m_uMask << " " << r.m_iCurrent;
        EXPECT_FLOAT_EQ(r.m_bShown ? 2.0f : -7.0f, m_pGround->m_fReferenceHeight) << r.m_uMask;
    }
    // Shown in sector 2 while the node hangs in sector 0's scene: the ground
    // follows, the layers stand still.
    m_pWater->m_u32SectorMask = 4;
    m_oSectors.m_iCurrent = 2;
    m_pLife->Step(0.02f);
    EXPECT_FLOAT_EQ(0.0f, U(m_pWater->GetLayerAMatrix()));
    // The node under sector 2's scene root animates.
    m_oSectors.m_vSectors[2].m_pSceneRoot = Object<CSGBranch>(11, 9);
    m_pLife->Step(0.02f);
    // Speed 1 x 0.02 x 0.1 = 0.002, negative because direction 0 moves layer A towards smaller U.
    EXPECT_FLOAT_EQ(-0.002f, U(m_pWater->GetLayerAMatrix()));
}

TEST_F(KWaterTest, LayersScrollByDirectionAndWrap)
{
    KWaterLevel oLevel;
    ASSERT_TRUE(LoadWater(oLevel));
    m_pLife->Start();
    // d = speed A x dt x 0.1 = 0.1 per step of 1; layer B moves by 2 d the
    // other way, its second coordinate half of that.
    struct SCase
    {
        std::uint8_t m_u8Direction;
        float m_afA[2], m_afB[2];
    };
    // Directions 0 and 1 run along U, 2 and 3 along V, each pair with opposite signs. Layer B's
    // main axis changes with them: in direction 2 it moves 0.2 along V and 0.2 x 0.5 = 0.1 along
    // U, both negative.
    const SCase aCases[] = {{0, {-0.1f, 0.0f}, {0.2f, 0.1f}},
                            {1, {0.1f, 0.0f}, {-0.2f, -0.1f}},
                            {2, {0.0f, 0.1f}, {-0.1f, -0.2f}},
                            {3, {0.0f, -0.1f}, {0.1f, 0.2f}}};
    for (const SCase& r : aCases)
    {
        m_pWater->m_u8ScrollDirection = r.m_u8Direction;
        // Starting from identity makes the offset after one step equal to the movement of that
        // step. It also sets the identity flag, which the step has to clear: a matrix that holds a
        // translation must not go on claiming to be the identity.
        GfxMatrixSetIdentity(m_pWater->GetLayerAMatrix());
        GfxMatrixSetIdentity(m_pWater->GetLayerBMatrix());
        m_pLife->Step(1.0f);
        EXPECT_NEAR(r.m_afA[0], U(m_pWater->GetLayerAMatrix()), 1e-6f) << int(r.m_u8Direction);
        EXPECT_NEAR(r.m_afA[1], V(m_pWater->GetLayerAMatrix()), 1e-6f) << int(r.m_u8Direction);
        EXPECT_NEAR(r.m_afB[0], U(m_pWater->GetLayerBMatrix()), 1e-6f) << int(r.m_u8Direction);
        EXPECT_NEAR(r.m_afB[1], V(m_pWater->GetLayerBMatrix()), 1e-6f) << int(r.m_u8Direction);
        EXPECT_FALSE(m_pWater->GetLayerAMatrix()->m_uFlags & GfxMatrixIdentity);
    }
    // Past -1 the offset comes back by one turn.
    m_pWater->m_u8ScrollDirection = 0;
    // -0.95 - 0.1 = -1.05, which comes back as -0.05.
    KWaterSetTranslation(*m_pWater->GetLayerAMatrix(), -0.95f, 0.0f);
    m_pLife->Step(1.0f);
    EXPECT_NEAR(-0.05f, U(m_pWater->GetLayerAMatrix()), 1e-6f);
    // A layer of another mode stands still.
    m_pWater->m_u8LayerAMode = 2;
    m_pLife->Step(1.0f);
    EXPECT_NEAR(-0.05f, U(m_pWater->GetLayerAMatrix()), 1e-6f);
}

TEST_F(KWaterTest, FlipBooksShareTheirCounters)
{
    KWaterLevel oLevel;
    // Only layer A is a flip-book at first, so it alone moves the counters. Its 2 x 2 grid makes
    // one column worth 0.5, layer B's four columns 0.25 each.
    oLevel.m_oWater.m_uLayerAMode = 1;
    oLevel.m_oWater.m_uLayerACols = 2;
    oLevel.m_oWater.m_uLayerARows = 2;
    oLevel.m_oWater.m_uLayerBCols = 4;
    oLevel.m_oWater.m_uLayerBRows = 1;
    ASSERT_TRUE(LoadWater(oLevel));
    m_pLife->Start();
    // Layer A alone: d = 1 x 0.2 x 0.1 = 0.02 a frame. The column moves on
    // once the timer has reached 0.01, the translation showing the counters
    // from before the move.
    m_pLife->Step(0.2f);
    // The first step only fills the timer, so three steps make two moves: column 0 to 1, then past
    // the last column back to 0 with the row going from 0 to 1.
    m_pLife->Step(0.2f);
    EXPECT_EQ(1, m_pLife->m_u8FlipCol);
    EXPECT_FLOAT_EQ(0.0f, U(m_pWater->GetLayerAMatrix()));
    m_pLife->Step(0.2f);
    EXPECT_EQ(0, m_pLife->m_u8FlipCol);
    EXPECT_EQ(1, m_pLife->m_u8FlipRow);
    EXPECT_FLOAT_EQ(0.5f, U(m_pWater->GetLayerAMatrix()));
    EXPECT_FLOAT_EQ(0.0f, V(m_pWater->GetLayerAMatrix()));
    // Both layers: the shared counters advance twice in a frame (layer B's
    // timer growth is 2 d, its grid 4 x 1).
    m_pWater->m_u8LayerBMode = 1;
    // With the timer set to exactly its limit, one step is enough. Layer A shows column 0 and
    // moves the counter to 1; layer B then finds the timer past the limit again, shows column 1 as
    // 1 / 4 = 0.25 and moves the counter to 2. Layer A therefore has to be handled before layer B.
    m_pLife->m_u8FlipCol = m_pLife->m_u8FlipRow = 0;
    m_pLife->m_fFlipTimer = 0.01f;
    m_pLife->Step(1.0f);
    EXPECT_EQ(2, m_pLife->m_u8FlipCol);
    EXPECT_EQ(0, m_pLife->m_u8FlipRow);
    EXPECT_FLOAT_EQ(0.0f, U(m_pWater->GetLayerAMatrix()));
    EXPECT_FLOAT_EQ(0.25f, U(m_pWater->GetLayerBMatrix()));
    EXPECT_FLOAT_EQ(0.0f, V(m_pWater->GetLayerBMatrix()));
    // A grid of no columns is one frame and gives no offset that is not a
    // number.
    m_pWater->m_u8LayerACols = 0;
    m_pLife->Step(1.0f);
    EXPECT_TRUE(std::isfinite(U(m_pWater->GetLayerAMatrix())));
}

TEST_F(KWaterTest, AlphaFollowsTheViewAngleWithinItsBounds)
{
    KWaterLevel oLevel;
    ASSERT_TRUE(LoadWater(oLevel));
    m_pLife->Start();
    // Gives a view of unit length, 45 degrees down.
    const float fGrazing = std::sqrt(0.5f);
    struct SCase
    {
        GfxVector3 m_vView;
        std::uint8_t m_u8Min, m_u8Max, m_u8Alpha;
    };
    // The unbounded values fit 255 - 155 x |y| of the view direction: straight down gives 100,
    // level 255, and 45 degrees 255 - 109.6 = 145.4, cut to 145. Looking straight up gives 100
    // too, so the sign of y does not count. The bounds apply afterwards: 100 is raised to a
    // minimum of 120, 255 lowered to a maximum of 180.
    for (const SCase& r : {SCase{{0.0f, -1.0f, 0.0f}, 0, 255, 100}, SCase{{1.0f, 0.0f, 0.0f}, 0, 255, 255},
                           SCase{{0.0f, -1.0f, 0.0f}, 120, 255, 120}, SCase{{1.0f, 0.0f, 0.0f}, 0, 180, 180},
                           SCase{{fGrazing, -fGrazing, 0.0f}, 0, 255, 145}, SCase{{0.0f, 1.0f, 0.0f}, 0, 255, 100}})
    {
        View(r.m_vView);
        m_pWater->m_u8AlphaMin = r.m_u8Min;
        m_pWater->m_u8AlphaMax = r.m_u8Max;
        m_pLife->Step(0.02f);
        EXPECT_EQ(r.m_u8Alpha, SurfaceAlpha()) << r.m_vView.x << " " << int(r.m_u8Min) << " " << int(r.m_u8Max);
    }
    // No fresnel, or no view: the alpha stays.
    View({1.0f, 0.0f, 0.0f});
    m_pWater->m_u8AlphaMin = 0;
    m_pWater->m_u8AlphaMax = 255;
    m_pWater->m_bNoFresnel = 1;
    m_pLife->Step(0.02f);
    EXPECT_EQ(100, SurfaceAlpha());
    m_pWater->m_bNoFresnel = 0;
    // The camera service stays registered; a missing view node alone is enough to leave the alpha
    // as it was.
    m_oCamera.m_pViewNode = nullptr;
    m_pLife->Step(0.02f);
    EXPECT_EQ(100, SurfaceAlpha());
}

TEST_F(KWaterTest, HeightFollowsTheBaseAndAnimatorsScroll)
{
    KWaterLevel oLevel;
    oLevel.m_oWater.m_uFollowHeight = 1;
    oLevel.m_oWater.m_oAnimA = {0, WaterSurface, oLegacyNoRef, "", 1.5f, 0.0f};
    ASSERT_TRUE(LoadWater(oLevel));
    m_pLife->Start();
    // The life already holds its base height of 2, so moving the node to 9 does not change it. The
    // step then sets y to 2 + 0.5 = 2.5 and leaves x as it was.
    SetNodeMatrixPosition(m_pWater->m_pSurfaceNode, GfxVector3{1.0f, 9.0f, 3.0f});
    m_pLife->m_fHeightOffset = 0.5f;
    m_pLife->Step(0.5f);
    const GfxVector3 vPosition = m_pWater->m_pSurfaceNode->GetFrame()->m_oModel.m_vPos;
    EXPECT_FLOAT_EQ(2.5f, vPosition.y);
    EXPECT_FLOAT_EQ(1.0f, vPosition.x);
    EXPECT_FLOAT_EQ(2.5f, m_pGround->m_fReferenceHeight);
    // v = 0.75, 1.5, then 2.25 - 2.
    EXPECT_FLOAT_EQ(0.75f, V(&m_pWater->m_oTextureAnimA.m_oMatrix));
    m_pLife->Step(0.5f);
    m_pLife->Step(0.5f);
    EXPECT_FLOAT_EQ(0.25f, V(&m_pWater->m_oTextureAnimA.m_oMatrix));
    // Without follow-height the node keeps its height.
    m_pWater->m_bFollowHeight = 0;
    SetNodeMatrixPosition(m_pWater->m_pSurfaceNode, GfxVector3{1.0f, 9.0f, 3.0f});
    m_pLife->Step(0.5f);
    EXPECT_FLOAT_EQ(9.0f, m_pWater->m_pSurfaceNode->GetFrame()->m_oModel.m_vPos.y);
    EXPECT_FLOAT_EQ(2.5f, m_pGround->m_fReferenceHeight);
}

TEST_F(KWaterTest, TheFallScrollsItsLayers)
{
    for (std::uint32_t uFlags : {0u, 1u})
    {
        KWaterLevel oLevel;
        oLevel.m_uFallFlags = uFlags;
        ASSERT_TRUE(LoadWater(oLevel));
        // A: 0.5 per second, B: 0.25 per second, wrapped into -1..1.
        for (int i = 0; i < 5; ++i)
            m_pFallLife->Step(0.5f);
        // Five steps of 0.5 at speed 0.5 add up to 1.25, which wraps to 0.25. Layer B reaches 5 x
        // 0.5 x 0.25 = 0.625 and needs no wrap, but it moves only with the hook flag set. Unlike
        // the water's layers, the fall's speeds are not scaled by 0.1.
        EXPECT_FLOAT_EQ(0.25f, V(m_pFall->GetLayerAMatrix())) << uFlags;
        EXPECT_FLOAT_EQ(0.0f, U(m_pFall->GetLayerAMatrix()));
        EXPECT_FLOAT_EQ(uFlags ? 0.625f : 0.0f, V(m_pFall->GetLayerBMatrix())) << uFlags;
    }
}

TEST_F(KWaterTest, LivesRegisterForTheSaveByKind)
{
    KWaterLevel oLevel;
    ASSERT_TRUE(LoadWater(oLevel));
    KFwRefWriter oWriter(m_pLoader.get());
    oGetLegacyYellowPages()->SetSavingManager(&oWriter);
    // Empties the list of recorded calls, so the comparison below sees only those made by
    // DeclareSave.
    KTakeRecordedCalls();
    for (int iKind : {0, 4})
    {
        EXPECT_EQ(1, m_pLife->DeclareSave(iKind));
        EXPECT_EQ(1, m_pFallLife->DeclareSave(iKind));
    }
    // Three entries for four calls, in call order: at kind 0 both lives register, at kind 4 only
    // the fall's. The water's life still answers 1 there, so a result of 1 does not mean that
    // something was registered.
    EXPECT_EQ((std::vector<std::string>{"Register(7363)", "Register(8003)", "Register(8003)"}), KTakeRecordedCalls());
}
} // namespace
