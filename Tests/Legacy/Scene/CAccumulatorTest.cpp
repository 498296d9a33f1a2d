/*
 * Checks in which order the scene accumulators draw geometries and which render states they set
 * while doing so. The fixture swaps the device's state entries and the atomics' render callbacks
 * for recorders, which append to one shared list of strings. A test adds geometries, flushes an
 * accumulator and compares that list, so it has to be cleared before the part under test. The real
 * device entries are put back after each test.
 */
#include "KSceneTestHelpers.h"

#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Scene/Accumulators/CAccumulator.h"

#include <map>

namespace
{
std::vector<std::string> s_vAccumulatorCalls;
// Last value set per state. Reading a state that was not set yet gives 0, since operator[] creates
// the entry.
std::map<int, std::intptr_t> s_oAccumulatorStates;

int AccumulatorTestSet(void*, void* a_pValue, int a_iState)
{
    s_oAccumulatorStates[a_iState] = reinterpret_cast<std::intptr_t>(a_pValue);
    // The device passes small integers in the pointer argument, so they are logged as numbers:
    // state 6 set to 1 reads "6=1".
    s_vAccumulatorCalls.push_back(std::to_string(a_iState) + "=" + std::to_string(reinterpret_cast<std::intptr_t>(a_pValue)));
    return 1;
}
int AccumulatorTestGet(void* a_pOut, void*, int a_iState)
{
    *static_cast<std::intptr_t*>(a_pOut) = s_oAccumulatorStates[a_iState];
    return 1;
}
GfxAtomic* AccumulatorTestRender(GfxAtomic* a_pAtomic)
{
    s_vAccumulatorCalls.push_back("draw " + std::to_string(int(a_pAtomic->m_oWorldSphere.m_fRadius)));
    return a_pAtomic;
}

// Accumulators whose camera position and far distance the test gives.
struct SAccumulatorTestAlpha : CAlphaAccumulator
{
    // The accumulator keeps the pointers, so the caller's variables must outlive their use.
    // UpdateFactor comes last because the bucket factor depends on the far distance.
    void Place(const GfxVector3* a_pCamera, const float* a_pFar)
    {
        m_pCamera = a_pCamera;
        m_pFar = a_pFar;
        UpdateFactor();
    }
};
struct SAccumulatorTestFullAlpha : CFullAlphaAccumulator
{
    void Place(const GfxVector3* a_pCamera) { m_pCamera = a_pCamera; }
};

class CAccumulatorTest : public KSceneTest
{
protected:
    void SetUp() override
    {
        KSceneTest::SetUp();
        // The real entries are saved before the recorders replace them, or TearDown would have
        // nothing to restore.
        m_pfnSet = g_pGfxEngine->m_oDevice.m_pfnRenderStateSet;
        m_pfnGet = g_pGfxEngine->m_oDevice.m_pfnRenderStateGet;
        g_pGfxEngine->m_oDevice.m_pfnRenderStateSet = &AccumulatorTestSet;
        g_pGfxEngine->m_oDevice.m_pfnRenderStateGet = &AccumulatorTestGet;
        s_vAccumulatorCalls.clear();
        s_oAccumulatorStates.clear();
        // Eight geometries of the sample atomic; geometry i draws as "draw i".
        std::vector<std::vector<std::uint8_t>> vGeometries;
        for (int i = 0; i < 8; ++i)
            vGeometries.push_back(KSceneGeometry("G"));
        ASSERT_EQ(1, LoadLevel({{10, 2, 8, 2, 0, vGeometries}}));
        for (std::uint32_t i = 0; i < 8; ++i)
        {
            CGeometry* pGeometry = Object<CGeometry>(10, 2, i);
            ASSERT_NE(nullptr, pGeometry);
            ASSERT_NE(nullptr, pGeometry->GetAtomic());
            pGeometry->GetAtomic()->m_pfnRender = &AccumulatorTestRender;
            // The radius carries the geometry's index, which AccumulatorTestRender prints as its
            // number.
            pGeometry->GetAtomic()->m_oWorldSphere.m_fRadius = float(i);
            m_apGeometries[i] = pGeometry;
        }
    }
    void TearDown() override
    {
        // Restored before the base teardown, so that the teardown runs on the real device entries.
        g_pGfxEngine->m_oDevice.m_pfnRenderStateSet = m_pfnSet;
        g_pGfxEngine->m_oDevice.m_pfnRenderStateGet = m_pfnGet;
        KSceneTest::TearDown();
    }
    // Geometry i at distance a_fDistance along x, with a blend mode.
    CGeometry* At(int a_iIndex, float a_fDistance, int a_iBlend = 0)
    {
        CGeometry* p = m_apGeometries[a_iIndex];
        p->GetAtomic()->m_oWorldSphere.m_vCentre = {a_fDistance, 0.0f, 0.0f};
        // Bits 4 and 5 hold the blend mode and the other flags stay: mode 2 gives 0x20. A mode
        // above 3 would spill into the next bits.
        p->m_uFlags = (p->m_uFlags & ~0x30u) | std::uint32_t(a_iBlend) << 4;
        return p;
    }
    // Picks the draws out of the log and then empties it, state entries included, so the next call
    // sees just what came later.
    static std::vector<std::string> Draws()
    {
        std::vector<std::string> v;
        for (const std::string& r : s_vAccumulatorCalls)
            if (r.rfind("draw", 0) == 0)
                v.push_back(r);
        s_vAccumulatorCalls.clear();
        return v;
    }

    GfxDeviceEntryFn m_pfnSet = nullptr;
    GfxDeviceEntryFn m_pfnGet = nullptr;
    CGeometry* m_apGeometries[8] = {};
};
} // namespace

TEST_F(CAccumulatorTest, PlainListsDrawTheLastAddedFirst)
{
    CAccumulator oPlain;
    oPlain.Flush(); // empty: the states, no draw
    EXPECT_EQ((std::vector<std::string>{"6=1", "8=1", "7=2", "20=2", "10=5", "11=6"}), s_vAccumulatorCalls);
    s_vAccumulatorCalls.clear();
    for (int i : {1, 2, 3})
        oPlain.Add(At(i, 0.0f));
    oPlain.Flush();
    EXPECT_EQ((std::vector<std::string>{"draw 3", "draw 2", "draw 1"}), Draws());
    EXPECT_EQ(nullptr, oPlain.GetHead());
    oPlain.Add(At(4, 0.0f));
    // Clear must also unlink the geometry itself, which the null m_pDrawLink shows at the end.
    oPlain.Clear();
    oPlain.Flush();
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(nullptr, m_apGeometries[4]->m_pDrawLink);
}

TEST_F(CAccumulatorTest, TransparencyDrawsBackToFrontByBuckets)
{
    const GfxVector3 vCamera{0.0f, 0.0f, 0.0f};
    const float fFar = 10.0f; // factor 50 / 100
    SAccumulatorTestAlpha oAlpha;
    oAlpha.Place(&vCamera, &fFar);
    struct SCase
    {
        float m_fKey;
        int m_iBucket;
    };
    // Keys are squared distances times the factor, truncated: 98 x 0.5 = 49, while 97.9 x 0.5 =
    // 48.95 gives 48. The key 100 would give 50 and is held at the last bucket, 49.
    for (const SCase& rCase : std::vector<SCase>{{100.0f, 49}, {99.0f, 49}, {98.0f, 49}, {97.9f, 48}, {0.0f, 0}, {1e30f, 49}})
        EXPECT_EQ(rCase.m_iBucket, oAlpha.BucketOf(rCase.m_fKey)) << rCase.m_fKey;
    oAlpha.Add(At(0, 1.0f));  // bucket 0
    oAlpha.Add(At(1, 10.0f)); // the far distance: bucket 49
    oAlpha.Add(At(2, 5.0f));  // bucket 12
    oAlpha.Add(At(3, 20.0f)); // beyond: bucket 49, nearer the head
    // Equal keys: the later ones go right after the head.
    oAlpha.Add(At(4, 2.0f));
    // All three have key 4 and land in bucket 2. Geometry 4 stays head, 5 goes behind it, then 6
    // goes between them: 4, 6, 5.
    oAlpha.Add(At(5, 2.0f));
    oAlpha.Add(At(6, 2.0f));
    EXPECT_EQ(m_apGeometries[3], oAlpha.GetBucket(49));
    oAlpha.Flush();
    EXPECT_EQ((std::vector<std::string>{"draw 3", "draw 1", "draw 2", "draw 4", "draw 6", "draw 5", "draw 0"}), Draws());
    for (int b = 0; b < CAlphaAccumulator::Buckets; ++b)
        EXPECT_EQ(nullptr, oAlpha.GetBucket(b));

    // Full alpha: largest key first, the blend follows the blend mode.
    SAccumulatorTestFullAlpha oFull;
    oFull.Place(&vCamera);
    // The keys are 1, 9 and 4, so the order is 1, 2, 0. Geometry 0 has blend mode 2 and gets its
    // own blend states just before its draw.
    oFull.Add(At(0, 1.0f, 2));
    oFull.Add(At(1, 3.0f, 0));
    oFull.Add(At(2, 2.0f, 0));
    s_vAccumulatorCalls.clear();
    oFull.Flush();
    EXPECT_EQ((std::vector<std::string>{"6=1", "8=0", "7=2", "20=2", "10=5", "11=6", "draw 1", "draw 2", "10=5", "11=2",
                                        "draw 0"}),
              s_vAccumulatorCalls);
}

TEST_F(CAccumulatorTest, ParticlesDrawWithoutFogAndTheTableHoldsFourteen)
{
    // With fog on, state 14 is turned off before the draw and on again after it. With fog off
    // there is one write, after the draw. Either way the state ends as it began.
    for (std::intptr_t iFog : {1, 0})
    {
        s_oAccumulatorStates[CAccumulator::StateFog] = iFog;
        CParticleAccumulator oParticles;
        oParticles.Add(At(0, 0.0f));
        s_vAccumulatorCalls.clear();
        oParticles.Flush();
        const std::vector<std::string> vWith = {"6=1", "8=0", "7=1", "20=1", "14=0", "draw 0", "14=1"};
        const std::vector<std::string> vWithout = {"6=1", "8=0", "7=1", "20=1", "draw 0", "14=0"};
        EXPECT_EQ(iFog ? vWith : vWithout, s_vAccumulatorCalls) << iFog;
        EXPECT_EQ(iFog, s_oAccumulatorStates[CAccumulator::StateFog]);
    }
    CShadowAccumulator oShadow;
    s_vAccumulatorCalls.clear();
    oShadow.Flush();
    EXPECT_EQ((std::vector<std::string>{"6=1", "8=0", "7=2", "20=3", "10=5", "11=6"}), s_vAccumulatorCalls);

    CAccumulator* const* ppTable = KSceneAccumulatorTable();
    const auto Kind = [](CAccumulator* a_p) -> char {
        if (dynamic_cast<CAlphaAccumulator*>(a_p))
            return 'a';
        if (dynamic_cast<CFullAlphaAccumulator*>(a_p))
            return 'f';
        if (dynamic_cast<CParticleAccumulator*>(a_p))
            return 'p';
        if (dynamic_cast<CShadowAccumulator*>(a_p))
            return 's';
        if (dynamic_cast<CCloneAccumulator*>(a_p))
            return 'c';
        // Whatever matches none of the casts counts as 'b', a null entry included.
        return 'b';
    };
    std::string sKinds;
    for (int i = 0; i < KSceneAccumulatorCount; ++i)
        sKinds += Kind(ppTable[i]);
    // The letter's position is the table index, so this pins both the order and the count of 14.
    EXPECT_EQ("fbasacfpfpbbfp", sKinds);
}
