/*
 * Checks how a hero slides along a path: loading and saving the slide record, firing marks,
 * projecting the body on the path, and the frame step on slope, rails and in flight. The first
 * tests use a slide record alone. The later ones run in a fixture that builds the registry, the
 * clock and a tuned hero, then place that hero with Slide and advance it with Step, or call a
 * single method on it. Raised events and engine calls are read back from a shared call recorder,
 * which is drained on reading, so a check sees what happened since the last one. Globals changed
 * by the fixture are put back in TearDown.
 */
#include "KGroundTestLevel.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkGrumbo.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvik.h"
#include "Legacy/Gameplay/Heroes/CKTorvikSlideFP.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Services/Event/CKSrvEvent.h"
#include "Legacy/Services/PathFinding/IKPath.h"
#include "Tools/LegacyRecords/oLegacyHeroRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Held at namespace scope because the frame time hook is a plain function pointer, and a lambda
// can convert to one only when it captures nothing.
float s_fSlideTestStep = 0.02f;

// A polyline path over its control points, evaluated by distance.
class KSlideTestPath : public IKPath
{
public:
    explicit KSlideTestPath(std::vector<KV3d> a_vPoints) : m_vPoints(std::move(a_vPoints))
    {
        for (std::size_t i = 1; i < m_vPoints.size(); ++i)
            m_fLength += Distance(m_vPoints[i - 1], m_vPoints[i]);
    }
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 30; }
    int Load(IKFile*, int) override { return 1; }
    // Walks the segments, using up the distance as it goes, and interpolates in the one where it
    // runs out. With points at x = 0, 10 and 20, a distance of 15 leaves 5 after the first
    // segment, so t is 0.5 and x is 15. Distances below zero give the first point and those past
    // the end the last. With no points the result is a default KV3d.
    void ComputePoint(KV3d& a_rPoint, float a_fDistance, KV3d* a_pTangent) override
    {
        a_rPoint = m_vPoints.empty() ? KV3d{} : m_vPoints[0];
        float fLeft = std::max(a_fDistance, 0.0f);
        for (std::size_t i = 1; i < m_vPoints.size(); ++i)
        {
            const float f = Distance(m_vPoints[i - 1], m_vPoints[i]);
            const KV3d& a = m_vPoints[i - 1];
            const KV3d& b = m_vPoints[i];
            // Written for each segment walked, so the last one with a length decides. A
            // zero-length segment keeps the tangent found before it, and a path of fewer than two
            // points leaves the caller's value untouched.
            if (f > 0.0f && a_pTangent)
                *a_pTangent = {(b.x - a.x) / f, (b.y - a.y) / f, (b.z - a.z) / f};
            // The last segment takes whatever distance is left, so a value past the end, or one a
            // rounding error too long, still finishes here.
            if (fLeft <= f || i + 1 == m_vPoints.size())
            {
                // A zero-length segment would divide by zero, so it yields its start point
                // instead. The upper clamp holds a distance past the end on the last point.
                const float t = f > 0.0f ? std::min(fLeft / f, 1.0f) : 0.0f;
                a_rPoint = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
                return;
            }
            fLeft -= f;
        }
    }
    float GetLength() const override { return m_fLength; }
    const KV3d* GetControlPoints(std::uint32_t& a_ruCount) const override
    {
        a_ruCount = std::uint32_t(m_vPoints.size());
        // The pointer refers to the path's own storage and is good only while the path lives. For
        // an empty path the count is 0 and the pointer may be null.
        return m_vPoints.data();
    }

private:
    static float Distance(const KV3d& a, const KV3d& b)
    {
        return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
    }
    std::vector<KV3d> m_vPoints;
    float m_fLength = 0.0f;
};

// Empties the recorder and keeps the event raises in the order they were made. Calls of other
// kinds are dropped with them, so a test that needs those reads the recorder directly.
std::vector<std::string> TakeRaises()
{
    std::vector<std::string> vRaises;
    // Searching backwards from position 0 can match at the very start only, which makes this a
    // prefix test.
    for (std::string& r : KTakeRecordedCalls())
        if (r.rfind("Service5.Raise", 0) == 0)
            vRaises.push_back(r);
    return vRaises;
}

// The first hero sliding (control mode 7) over a flat ground at height 0
// over [-20, 20]^2 unless a test loads another, the event service and the
// game manager in the registry, legacy frames of s_fSlideTestStep seconds.
class IKHkTrioSlideTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oRestoreLegacyCore();
        KGetSceneGameLayer() = KSceneGameLayer{};
        // The global outlives a single test, so it is set again here before the clock first reads
        // it.
        s_fSlideTestStep = 0.02f;
        m_pfnOldFrameTime = KGetLegacyGameLayer().m_pfnFrameTime;
        // The lambda reads the global at each call, so a changed step takes effect from the next
        // frame on.
        KGetLegacyGameLayer().m_pfnFrameTime = [] { return s_fSlideTestStep; };
        m_oTime.Init(nullptr);
        m_oTime.Start();
        m_oTime.Update();
        CKYellowPages* pPages = oGetLegacyYellowPages();
        pPages->SetLevel(&m_oLevel);
        // A fatal failure here or below skips the test body, but TearDown still runs, with the
        // later pointers still null.
        ASSERT_EQ(1, m_oManager.Init());
        pPages->SetGameManager(&m_oManager);
        m_pEvents = dynamic_cast<CKSrvEvent*>(oGetLegacyFactory()->Create(1, CKSrvEvent::ClassId));
        ASSERT_NE(nullptr, m_pEvents);
        pPages->SetEventService(m_pEvents);
        m_pHero = dynamic_cast<CKHkTorvik*>(oGetLegacyFactory()->Create(2, CKHkTorvik::ClassId));
        ASSERT_NE(nullptr, m_pHero);
        m_pHero->m_pTime = &m_oTime;
        Tune(*m_pHero);
        KSetCallRecording(true);
        // Starts the test with an empty recorder, so nothing left from earlier shows up in its
        // first check.
        KTakeRecordedCalls();
    }
    void TearDown() override
    {
        KSetCallRecording(false);
        KTakeRecordedCalls();
        // The first hero is null when SetUp stopped early, and the second unless a test made one.
        for (IKHkTrio* pHero : {static_cast<IKHkTrio*>(m_pHero), m_pOther})
            if (pHero)
            {
                // The groups are locals of the test bodies and are gone by now. After a failed
                // assertion a hero may still point to one, so the link is cut before Clear runs.
                pHero->m_pGroup = nullptr;
                pHero->Clear();
                oGetLegacyFactory()->Destroy(pHero);
            }
        CKYellowPages* pPages = oGetLegacyYellowPages();
        // The registry lets go of the service before the factory destroys it, so it never holds a
        // dead pointer. The collision service below follows the same order.
        pPages->SetEventService(nullptr);
        oGetLegacyFactory()->Destroy(m_pEvents);
        pPages->SetGameManager(nullptr);
        pPages->SetCollisionService(nullptr);
        pPages->SetLevel(nullptr);
        if (m_pCollision)
            oGetLegacyFactory()->Destroy(m_pCollision);
        m_pGroundLoader.reset();
        m_oManager.Shutdown();
        KGetLegacyGameLayer().m_pfnFrameTime = m_pfnOldFrameTime;
    }

    // Gives the hero round numbers from which the tests derive their expected results. A change
    // here moves those results: the rail speed of 10, for one, is what the rail test expects after
    // its 50 frames.
    static void Tune(IKHkTrio& h)
    {
        // The mode sits above bit 0, so mode 7 is stored as 14. The rejoin test also sets bit 0,
        // which makes it 15.
        h.m_u8Control = 7u << 1;
        h.m_fStepHeight = 0.5f;
        h.m_fCollisionHeight = h.m_fFrameHeight = 2.0f;
        h.m_fCollisionRadius = 0.4f;
        h.m_fUpRate = h.m_fForwardRate = 100.0f;
        h.m_vFacing = {1.0f, 0.0f, 0.0f};
        float* s = h.m_afSlide;
        s[IKHkTrio::SlideGravity] = -20.0f;
        s[IKHkTrio::SlopeMaxNormalY] = 0.3f;
        s[IKHkTrio::BrakeAccel] = 10.0f;
        s[IKHkTrio::StickAccel] = 10.0f;
        s[IKHkTrio::AirControl] = 0.5f;
        s[IKHkTrio::SnapDistance] = 0.3f;
        s[IKHkTrio::Bounce] = 0.5f;
        s[IKHkTrio::SlideMaxSpeed] = 50.0f;
        s[IKHkTrio::StickMaxSpeed] = 40.0f;
        s[IKHkTrio::StopSpeed] = 0.5f;
        s[IKHkTrio::JumpSpeed] = 8.0f;
        s[IKHkTrio::GuidedSpeeds] = 10.0f;
        s[IKHkTrio::RailSpeeds] = 10.0f;
        s[IKHkTrio::RailSpring] = 5.0f;
        s[IKHkTrio::RailDamping] = 1.0f;
        h.m_oSteerDir.m_fSpeed = 100.0f;
    }

    // The slope is the drop in height for each unit of x: with 0.5 the ground lies at -2 where x
    // is 4. The collision service comes back through m_pCollision, and TearDown destroys it.
    void Ground(float a_fSlopeX = 0.0f)
    {
        KLoadTestGround(m_oLevel, &m_pCollision, m_pGroundLoader, -20.0f, -20.0f, 20.0f, 20.0f, 0.0f, false,
                        0, a_fSlopeX);
    }
    // The hero on the slide at a_rPos with a_rVel, on the ground.
    void Slide(const KV3d& a_rPos, const KV3d& a_rVel, bool a_bOnGround = true)
    {
        IKHkTrio& h = *m_pHero;
        // Must come first: it works out the body velocity from the walking speed, sets the least
        // path speed to 1 and clears the jump request. The values below would otherwise be
        // overwritten, and a test that wants a jump asks for it after calling Slide.
        h.BeginSlide();
        // The last good place starts at the same spot, so a test of the way back has to set its
        // own afterwards.
        h.m_vBodyPos = h.m_vLastGoodPos = h.m_vPosition = a_rPos;
        h.m_vBodyVel = a_rVel;
        h.m_bOnGround = a_bOnGround ? 1 : 0;
        h.m_fMinPathSpeed = 0.0f;
    }
    void Step(int a_iFrames = 1)
    {
        for (int i = 0; i < a_iFrames; ++i)
        {
            // The clock moves on before the hero does, so the slide step works with the time of
            // the new frame.
            m_oTime.Update();
            m_pHero->SlideStep();
        }
    }

    KLevelSectorTable m_oLevel;
    CKSrvCollision* m_pCollision = nullptr;
    std::unique_ptr<CKLoadingManager> m_pGroundLoader;
    CKTorvikGameManager m_oManager;
    CKSrvEvent* m_pEvents = nullptr;
    CKTime m_oTime;
    float (*m_pfnOldFrameTime)() = nullptr;
    CKHkTorvik* m_pHero = nullptr;
    // A test that creates a second hero stores it here at once, so that TearDown destroys it even
    // when the test stops halfway.
    IKHkTrio* m_pOther = nullptr;
};

float Length(const KV3d& a)
{
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}
} // namespace

TEST(CKTorvikSlideFPTest, TheLevelRecordLoadsAndSavesThePathTheTargetAndTheMarks)
{
    KSlideTestPath oPath({{0, 0, 0}, {10, 0, 0}});
    KSlideTestPath oTarget({{0, 0, 0}, {1, 0, 0}});
    KTestReader oReader;
    oReader.m_vObjects = {&oPath, &oTarget};
    oSLegacySlidePath oRecord;
    // The reader resolves 0x100 to the first object in its list and 0x101 to the second, which is
    // why the list order matters.
    oRecord.m_uPath = 0x100;
    oRecord.m_fLastParam = 1.5f;
    oRecord.m_uMessageTarget = 0x101;
    oRecord.m_vMarks = {{2.0f, 0x0011}, {5.0f, 0xFFFF}};
    const std::vector<std::uint8_t> vBytes = oLegacySlidePathData(oRecord);
    CKTorvikSlideFP oSlide;
    {
        KMemBytes oBytes(vBytes);
        oBytes.m_oFile.SetReader(&oReader);
        ASSERT_EQ(1, oSlide.Load(&oBytes.m_oFile, KSaveLevel));
    }
    EXPECT_EQ(&oPath, oSlide.m_pPath);
    EXPECT_EQ(&oTarget, oSlide.m_pMessageTarget);
    EXPECT_EQ(2u, oSlide.m_u32MarkCount);
    EXPECT_FLOAT_EQ(1.5f, oSlide.m_fLastParam);
    // The marks, pairs in the record, are split over two parallel arrays: index i in both belongs
    // to the same mark.
    EXPECT_EQ((std::vector<float>{2.0f, 5.0f}), oSlide.m_vfMarkParams);
    EXPECT_EQ((std::vector<std::uint16_t>{0x0011, 0xFFFF}), oSlide.m_vMarkEvents);
    KTestWriter oWriter;
    oWriter.m_vObjects = oReader.m_vObjects;
    KMemBytes oOut({});
    oOut.m_oFile.SetWriter(&oWriter);
    ASSERT_EQ(1, oSlide.Save(&oOut.m_oFile, KSaveLevel));
    // Saving must give back the very bytes that were loaded, so a field lost or reordered on
    // either side shows up here.
    EXPECT_EQ(vBytes, oOut.Used());
    // Other kinds hold nothing.
    for (int iKind = 1; iKind <= 6; ++iKind)
    {
        KMemBytes oEmpty({});
        EXPECT_EQ(1, oSlide.Save(&oEmpty.m_oFile, iKind));
        EXPECT_TRUE(oEmpty.Used().empty());
        EXPECT_EQ(1, oSlide.Load(&oEmpty.m_oFile, iKind));
    }
    // Loading the other kinds succeeded above without touching the marks already held.
    EXPECT_EQ(2u, oSlide.m_u32MarkCount);
}

TEST(CKTorvikSlideFPTest, ADamagedRecordFailsTheLoadWithNoMarkKept)
{
    KSlideTestPath oPath({{0, 0, 0}, {10, 0, 0}});
    // A valid object of the wrong type: the reference resolves, but what it leads to is no path.
    CKTorvikSlideFP oNotAPath;
    KTestReader oReader;
    oReader.m_vObjects = {&oPath, &oNotAPath};
    struct KCase
    {
        const char* m_pName;
        std::uint32_t m_uPath;
        std::uint32_t m_uCount;
        int m_iMarksWritten;
    };
    const KCase aCases[] = {
        {"the reference is not a path", 0x101, 1, 1},
        {"more marks than the record holds", 0x100, 3, 2},
        {"a count no record can hold", 0x100, 0xFFFFFFFFu, 0},
    };
    for (const KCase& c : aCases)
    {
        oSLegacySlidePath oRecord;
        oRecord.m_uPath = c.m_uPath;
        oRecord.m_vMarks.assign(std::size_t(c.m_iMarksWritten), {1.0f, 8});
        std::vector<std::uint8_t> vBytes = oLegacySlidePathData(oRecord);
        // The mark count lies at byte 4. Overwriting it makes the record claim a number that
        // differs from the marks it holds, such as 3 claimed with 2 written.
        std::memcpy(vBytes.data() + 4, &c.m_uCount, 4);
        CKTorvikSlideFP oSlide;
        KMemBytes oBytes(vBytes);
        oBytes.m_oFile.SetReader(&oReader);
        EXPECT_EQ(0, oSlide.Load(&oBytes.m_oFile, KSaveLevel)) << c.m_pName;
        // A failed load keeps nothing, not even marks that were read in full before the data ran
        // out.
        EXPECT_TRUE(oSlide.m_vfMarkParams.empty() && oSlide.m_vMarkEvents.empty()) << c.m_pName;
        EXPECT_EQ(0u, oSlide.m_u32MarkCount) << c.m_pName;
    }
}

TEST(CKTorvikSlideFPTest, MessagesGoToTheTargetWithThePathAsTheirParameter)
{
    struct KTarget : KSlideTestPath
    {
        KTarget() : KSlideTestPath({}) {}
        int OnMessage(int a_iMessage, void* a_pParameter) override
        {
            m_iMessage = a_iMessage;
            m_pParameter = a_pParameter;
            // Returns 0, so the caller can tell the target's answer from the 1 a slide gives when
            // it has no target.
            return 0;
        }
        int m_iMessage = 0;
        void* m_pParameter = nullptr;
    } oTarget;
    CKTorvikSlideFP oSlide;
    EXPECT_EQ(1, oSlide.OnMessage(0x1234, nullptr));
    oSlide.m_pMessageTarget = &oTarget;
    // Passed as the parameter to show that it does not arrive: the target gets the address of the
    // slide instead.
    int iValue = 0;
    EXPECT_EQ(0, oSlide.OnMessage(0x1234, &iValue));
    EXPECT_EQ(0x1234, oTarget.m_iMessage);
    EXPECT_EQ(&oSlide, oTarget.m_pParameter);
}

TEST_F(IKHkTrioSlideTest, EachMarkFiresOnceAForwardPass)
{
    KSlideTestPath oPath({{0, 0, 0}, {10, 0, 0}});
    CKTorvikSlideFP oSlide;
    oSlide.m_pPath = &oPath;
    oSlide.m_vfMarkParams = {0.0f, 2.0f, 5.0f};
    oSlide.m_vMarkEvents = {4, 8, 17};
    // One slide, frame after frame: the parameter of each frame and what
    // it raises.
    struct KFrame
    {
        float m_fParam;
        std::vector<std::string> m_vRaised;
    };
    const KFrame aFrames[] = {
        {0.0f, {"Service5.Raise(4)"}}, // the pass starts on a mark
        {0.0f, {}},                    // and stands on it
        {2.0f, {"Service5.Raise(8)"}}, // a mark exactly at the frame's parameter
        {2.0f, {}},                    // standing on it
        {3.0f, {}},                    // leaving it
        {4.9f, {}},
        {6.0f, {"Service5.Raise(17)"}}, // only what lies between
        {1.0f, {}},                     // going back
        {2.0f, {"Service5.Raise(8)"}},  // a new forward pass over it
        {2.0f, {}},
        {9.0f, {"Service5.Raise(17)"}},
        {2.0f, {}},                    // back onto a mark
        {2.5f, {"Service5.Raise(8)"}}, // and forward from it: passed anew
    };
    // Rewinding arms the mark at the starting parameter. That is why the first frame at 0 raises
    // event 4, while the second, with the same parameter, raises nothing.
    oSlide.RewindMarks(0.0f);
    int iFrame = 0;
    // The frames depend on their order, since each one compares its parameter with the one the
    // last frame left in the slide. From 4.9 to 6 only the mark at 5 is passed. The step from 2 to
    // 9 raises 17 alone, as the mark at 2 was raised on arrival. Reaching 2 from 9 goes backwards
    // and raises nothing, so moving on to 2.5 does raise it.
    for (const KFrame& c : aFrames)
    {
        KV3d vPos{};
        IKHkTrio::FireSlideMarks(&oSlide, vPos, c.m_fParam);
        EXPECT_EQ(c.m_vRaised, TakeRaises()) << "frame " << iFrame << " at " << c.m_fParam;
        EXPECT_FLOAT_EQ(c.m_fParam, oSlide.m_fLastParam);
        // The path runs along x from the origin, so the x of the returned point equals the
        // parameter.
        EXPECT_NEAR(c.m_fParam, vPos.x, 1e-5f);
        ++iFrame;
    }
    // A wide step passes every mark once, in order.
    oSlide.RewindMarks(0.0f);
    KV3d vPos{};
    IKHkTrio::FireSlideMarks(&oSlide, vPos, 9.0f);
    EXPECT_EQ((std::vector<std::string>{"Service5.Raise(4)", "Service5.Raise(8)", "Service5.Raise(17)"}), TakeRaises());
    IKHkTrio::FireSlideMarks(&oSlide, vPos, 9.0f);
    EXPECT_TRUE(TakeRaises().empty());
}

TEST_F(IKHkTrioSlideTest, ThePathParameterProjectsTheBodyNearItsNearestPoint)
{
    KSlideTestPath oPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    CKTorvikSlideFP oSlide;
    oSlide.m_pPath = &oPath;
    struct KCase
    {
        KV3d m_vBody;
        float m_fParam;
    };
    // The result is the distance along the path, measured from the nearest control point. At x = 8
    // that point is 10 and the body is behind it, so the first segment gives 8. At x = 15 the
    // points 10 and 20 tie, the first wins, and 10 + 5 gives 15. The value -1 means that there is
    // no parameter and is not a distance, as the body past the end shows.
    const KCase aCases[] = {
        {{-1, 0, 0}, -1.0f}, // before the first point
        {{0, 0, 0}, 0.0f},   // on it
        {{5, 0, 1}, 5.0f},   // equally near the first two: the first wins
        {{15, 0, 0}, 15.0f}, // ahead of a middle point
        {{8, 0, 0}, 8.0f},   // behind a middle point
        {{19, 0, 0}, 19.0f}, // before the last point
        {{21, 0, 0}, -1.0f}, // past it
    };
    IKHkTrio& h = *m_pHero;
    h.m_pSlidePath = nullptr;
    h.UpdatePathParam();
    EXPECT_EQ(-1.0f, h.m_fPathParam);
    h.m_pSlidePath = &oSlide;
    for (const KCase& c : aCases)
    {
        h.m_vBodyPos = c.m_vBody;
        h.UpdatePathParam();
        EXPECT_NEAR(c.m_fParam, h.m_fPathParam, 1e-4f) << c.m_vBody.x;
    }
}

// At a convex corner a body outside it, nearest to the corner point and
// behind the following segment, projects on the preceding segment: its
// parameter runs on past the corner.
TEST_F(IKHkTrioSlideTest, ABodyOutsideAConvexCornerProjectsOnThePrecedingSegment)
{
    KSlideTestPath oPath({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    CKTorvikSlideFP oSlide;
    oSlide.m_pPath = &oPath;
    struct KCase
    {
        KV3d m_vBody;
        float m_fParam;
    };
    // For the body at (11, 0, -1) the nearest point is the corner. The second segment runs towards
    // +z and the body lies behind it, so the first segment is used and gives 11, past its own
    // length of 10. The body at (11, 0, 1) is ahead on the second segment and also gets 11, as 10
    // + 1.
    const KCase aCases[] = {
        {{11, 0, -1}, 11.0f},
        {{12, 0, -0.5f}, 12.0f},
        {{9, 0, -1}, 9.0f},  // before the corner, on the first segment
        {{11, 0, 1}, 11.0f}, // ahead of it, on the second
        {{10, 0, 0}, 10.0f}, // on it
    };
    IKHkTrio& h = *m_pHero;
    h.m_pSlidePath = &oSlide;
    for (const KCase& c : aCases)
    {
        h.m_vBodyPos = c.m_vBody;
        h.UpdatePathParam();
        EXPECT_NEAR(c.m_fParam, h.m_fPathParam, 1e-4f) << c.m_vBody.x << ", " << c.m_vBody.z;
    }
    h.m_pSlidePath = nullptr;
}

TEST_F(IKHkTrioSlideTest, APathWithNothingToProjectOnGivesNoParameter)
{
    // No point, a single point, then a zero-length segment at the start and one at the end. The
    // last two could lead to a division by zero in the projection.
    const std::vector<std::vector<KV3d>> vPaths = {
        {},
        {{3, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}, {10, 0, 0}},
        {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}},
    };
    IKHkTrio& h = *m_pHero;
    for (const auto& rPoints : vPaths)
    {
        KSlideTestPath oPath(rPoints);
        CKTorvikSlideFP oSlide;
        oSlide.m_pPath = &oPath;
        h.m_pSlidePath = &oSlide;
        // The bodies stand half a unit to either side of 0 and of 10, where the doubled points
        // lie.
        for (const KV3d& rBody : {KV3d{-0.5f, 0, 0}, KV3d{0.5f, 0, 0}, KV3d{10.5f, 0, 0}, KV3d{9.5f, 0, 0}})
        {
            h.m_vBodyPos = rBody;
            h.UpdatePathParam();
            EXPECT_TRUE(h.m_fPathParam == -1.0f || (h.m_fPathParam >= 0.0f && std::isfinite(h.m_fPathParam)))
                << rPoints.size() << " points, body at " << rBody.x;
            // Fewer than two points make no segment, so here the looser check above is narrowed to
            // exactly -1.
            if (rPoints.size() < 2)
            {
                EXPECT_EQ(-1.0f, h.m_fPathParam);
            }
        }
    }
}

TEST_F(IKHkTrioSlideTest, TheSlopePullsTheBodyDownhill)
{
    Ground(0.5f);
    // The ground falls towards +x; the body starts at rest on it.
    Slide({0.0f, 0.01f, 0.0f}, {});
    // The unit normal of a slope of 0.5: (0.5, 1, 0) divided by its length, 1.118. Slide does not
    // set it, so it is given by hand for the first frame.
    m_pHero->m_vBodyGroundNormal = {0.4472136f, 0.8944272f, 0.0f};
    Step(20);
    const IKHkTrio& h = *m_pHero;
    // On a plain incline without friction the pull along x is 20 * 0.4472 * 0.8944 = 8, which
    // makes 3.2 after the 20 frames, or 0.4 seconds. The limit leaves room for losses.
    EXPECT_GT(h.m_vBodyVel.x, 1.0f);
    EXPECT_LT(h.m_vBodyPos.y, 0.0f);
    // The body must stay on the slope, whose height is -0.5 * x, and neither sink through it nor
    // lift off.
    EXPECT_NEAR(-0.5f * h.m_vBodyPos.x, h.m_vBodyPos.y, 0.1f);
    EXPECT_TRUE(h.m_bOnGround);
}

TEST_F(IKHkTrioSlideTest, AStickPulledBackBrakesWithoutTurningTheHero)
{
    Ground();
    Slide({0.0f, 0.01f, 0.0f}, {0.0f, 0.0f, 10.0f});
    IKHkTrio& h = *m_pHero;
    h.m_vSlideStick = {0.0f, 0.0f, -1.0f};
    h.m_fSlideStickLevel = 1.0f;
    Step(5);
    // Bit 26 of the move word reports braking and bit 25 acceleration. Pulling back may set only
    // the first, and the speed must drop without reversing.
    EXPECT_TRUE(h.m_u32Move & (1u << 26));
    EXPECT_FALSE(h.m_u32Move & (1u << 25));
    EXPECT_GT(h.m_vBodyVel.z, 0.0f);
    EXPECT_LT(h.m_vBodyVel.z, 10.0f);
    EXPECT_NEAR(0.0f, h.m_vBodyVel.x, 1e-4f);
    // Pushed along the motion it accelerates.
    h.m_vSlideStick = {0.0f, 0.0f, 1.0f};
    // The stick level and the speed carry over from the braking part, so the direction of the
    // stick is all that differs in this frame.
    const float fBefore = h.m_vBodyVel.z;
    Step();
    EXPECT_TRUE(h.m_u32Move & (1u << 25));
    EXPECT_GT(h.m_vBodyVel.z, fBefore);
}

TEST_F(IKHkTrioSlideTest, AnImpulseAboveOneTakesTheStickAndTheJumpUntilItDecays)
{
    Ground();
    struct KCase
    {
        KV3d m_vImpulse;
        bool m_bStickTaken;
    };
    // The length of the impulse decides, and it must be above 1. Exactly 1 leaves control with the
    // player, as does (0.5, 0, 0.5), whose length is about 0.71.
    const KCase aCases[] = {
        {{3.0f, 0.0f, 0.0f}, true},
        {{0.0f, 0.0f, 1.01f}, true},
        {{1.0f, 0.0f, 0.0f}, false},
        {{0.5f, 0.0f, 0.5f}, false},
    };
    for (const KCase& c : aCases)
    {
        Slide({0.0f, 0.01f, 0.0f}, {0.0f, 0.0f, 5.0f});
        IKHkTrio& h = *m_pHero;
        h.m_vBodyImpulse = c.m_vImpulse;
        h.m_vSlideStick = {1.0f, 0.0f, 0.0f};
        h.m_fSlideStickLevel = 1.0f;
        h.m_bJumpRequest = 1;
        // The hero is reused from case to case, so a flag left by the last one would pass for a
        // jump or a steer in this one.
        h.m_u32Move = h.m_u32Misc = 0;
        Step();
        const bool bJumped = (h.m_u32Misc & 2u) != 0;
        const bool bSteered = (h.m_u32Move & ((1u << 25) | (1u << 26))) != 0;
        EXPECT_EQ(!c.m_bStickTaken, bJumped) << c.m_vImpulse.x << " " << c.m_vImpulse.z;
        EXPECT_EQ(!c.m_bStickTaken, bSteered) << c.m_vImpulse.x << " " << c.m_vImpulse.z;
        if (c.m_bStickTaken)
        {
            // One frame takes a tenth off the impulse: 3 becomes 2.7.
            EXPECT_NEAR(0.9f * Length(c.m_vImpulse), Length(h.m_vBodyImpulse), 1e-5f);
        }
    }
}

TEST_F(IKHkTrioSlideTest, WithNoGroundWithin30TheHeroGoesBackToItsLastGoodPlaceTowardsThePath)
{
    Ground();
    KSlideTestPath oPath({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
    CKTorvikSlideFP oSlide;
    oSlide.m_pPath = &oPath;
    struct KCase
    {
        CKTorvikSlideFP* m_pPath;
        KV3d m_vBack;
    };
    const KCase aCases[] = {
        {&oSlide, {10.2f, 0.0f, 0.0f}}, // pulled by 0.2 towards the path's point at 100
        {nullptr, {10.0f, 0.0f, 0.0f}},
    };
    for (const KCase& c : aCases)
    {
        // x = 100 lies far outside the ground, which ends at 20, so there is nothing below the
        // body to land on.
        Slide({100.0f, 5.0f, 0.0f}, {}, false);
        IKHkTrio& h = *m_pHero;
        h.m_pSlidePath = c.m_pPath;
        // Set after Slide, which stores the starting place here.
        h.m_vLastGoodPos = {10.0f, 0.0f, 0.0f};
        Step();
        EXPECT_NEAR(c.m_vBack.x, h.m_vBodyPos.x, 1e-4f);
        EXPECT_NEAR(c.m_vBack.y, h.m_vBodyPos.y, 1e-4f);
        EXPECT_EQ(0.0f, Length(h.m_vBodyVel));
        EXPECT_FALSE(h.m_bOnGround);
        EXPECT_NE(0, h.GetAirState());
    }
}

TEST_F(IKHkTrioSlideTest, OnRailsTheHeroFollowsThePathWithoutCollision)
{
    // No ground at all: the rails do not need one.
    KSlideTestPath oPath({{0, 0, 0}, {100, 0, 0}});
    CKTorvikSlideFP oSlide;
    oSlide.m_pPath = &oPath;
    oSlide.m_vfMarkParams = {5.0f};
    oSlide.m_vMarkEvents = {24};
    Slide({0.0f, 1.0f, 0.0f}, {});
    IKHkTrio& h = *m_pHero;
    h.m_pSlidePath = &oSlide;
    h.m_ePathMode = 2;
    // 50 frames of 0.02 make one second, so at speed 10 the body ends near x = 10. It starts one
    // unit above the path and has to be drawn to within half a unit of it. The mark at 5 is passed
    // once on the way.
    Step(50);
    EXPECT_NEAR(10.0f, h.m_vBodyVel.x, 1e-3f);
    EXPECT_NEAR(10.0f, h.m_vBodyPos.x, 0.3f);
    EXPECT_LT(std::fabs(h.m_vBodyPos.y), 0.5f);
    EXPECT_EQ(2, h.m_ePathMode);
    EXPECT_EQ((std::vector<std::string>{"Service5.Raise(24)"}), TakeRaises());
}

TEST_F(IKHkTrioSlideTest, TheRejoinFlightLandsOnTheFrameItsTimeRunsOut)
{
    CKGrpTrio oGroup;
    auto* pLeader = dynamic_cast<CKHkGrumbo*>(oGetLegacyFactory()->Create(2, CKHkGrumbo::ClassId));
    ASSERT_NE(nullptr, pLeader);
    m_pOther = pLeader;
    oGroup.m_apHero[0] = m_pHero;
    oGroup.m_apHero[1] = pLeader;
    // Makes the second hero the leader, so the first one flies back to it, towards x = 3.
    oGroup.m_u8Leader = 1;
    m_pHero->m_pGroup = &oGroup;
    pLeader->m_vPosition = {3.0f, 0.0f, 0.0f};
    pLeader->m_fCollisionHeight = 0.0f;
    struct KCase
    {
        float m_fTimeLeft;
        bool m_bLands;
    };
    // The step of 0.02 is taken off first and the result then compared with zero. From 0.021 a
    // thousandth remains and the flight goes on, while 0.02 reaches zero and lands in the same
    // frame. A time already at or below zero lands at once.
    const KCase aCases[] = {
        {0.25f, false}, {0.021f, false}, {0.02f, true}, {0.0f, true}, {-0.1f, true},
    };
    for (const KCase& c : aCases)
    {
        IKHkTrio& h = *m_pHero;
        h.m_u8Control = (7u << 1) | 1u;
        h.m_uTrackFlags = 4u;
        h.m_bRejoinFlight = 1;
        h.m_fRejoinTime = c.m_fTimeLeft;
        h.m_vPosition = {0.0f, 0.0f, 0.0f};
        h.m_vBodyVel = {};
        Step();
        EXPECT_EQ(c.m_bLands, h.m_bRejoinFlight == 0) << c.m_fTimeLeft;
        if (c.m_bLands)
        {
            // Landing also resets the timer to 0.3 for the next flight.
            EXPECT_FLOAT_EQ(0.3f, h.m_fRejoinTime);
        }
        else
        {
            EXPECT_LT(h.m_vPosition.x, 3.0f) << c.m_fTimeLeft;
        }
    }
    m_pHero->m_pGroup = nullptr;
    pLeader->m_pGroup = nullptr;
}

TEST_F(IKHkTrioSlideTest, BumpingPushesBothHeroesApartAndDropsTheirSpeed)
{
    CKGrpTrio oGroup;
    auto* pOther = dynamic_cast<CKHkGrumbo*>(oGetLegacyFactory()->Create(2, CKHkGrumbo::ClassId));
    ASSERT_NE(nullptr, pOther);
    m_pOther = pOther;
    oGroup.m_apHero[0] = m_pHero;
    oGroup.m_apHero[1] = pOther;
    m_pHero->m_pGroup = &oGroup;
    IKHkTrio& h = *m_pHero;
    h.m_vBodyVel = {0.0f, 0.0f, 6.0f};
    h.m_fMinPathSpeed = 3.0f;
    pOther->m_vBodyPos = {1.0f, 0.0f, 0.0f};
    pOther->m_vBodyVel = {0.0f, 0.0f, 5.0f};
    pOther->m_fMinPathSpeed = 3.0f;
    // Without a node the side axis is (0, 0, -1), turned towards the other.
    pOther->m_vBodyPos = {1.0f, 0.0f, 1.0f};
    h.BumpHeroes({0.0f, 0.0f, 0.0f});
    const float e = 1.0f / std::sqrt(2.0f);
    // The direction to the other hero is (e, 0, e), with e about 0.707. The 5 matches the second
    // hero's speed, so the strength is about 7.07.
    const float fStrength = 2.0f * 5.0f * e;
    for (const IKHkTrio* pHero :
         {static_cast<const IKHkTrio*>(m_pHero), static_cast<const IKHkTrio*>(pOther)})
    {
        // The impulse is the direction plus the side axis (0, 0, 1), times the strength: about 5
        // in x and 12.07 in z. Both heroes are expected to get this same vector.
        EXPECT_NEAR(e * fStrength, pHero->m_vBodyImpulse.x, 1e-4f);
        EXPECT_NEAR((1.0f + e) * fStrength, pHero->m_vBodyImpulse.z, 1e-4f);
        EXPECT_EQ(0.0f, Length(pHero->m_vBodyVel));
        EXPECT_EQ(0.0f, pHero->m_fMinPathSpeed);
    }
    // While the second hero is still pushed nothing more happens.
    h.m_vBodyVel = {1.0f, 0.0f, 0.0f};
    h.BumpHeroes({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(1.0f, h.m_vBodyVel.x);
    m_pHero->m_pGroup = nullptr;
}

TEST_F(IKHkTrioSlideTest, BeginningAndEndingASlideHandTheSpeedBetweenWalkAndBody)
{
    IKHkTrio& h = *m_pHero;
    h.m_vFacing = {0.0f, 0.0f, 1.0f};
    h.m_fSpeed = 4.0f;
    h.m_fVerticalSpeed = 3.0f;
    h.m_bFrozen = h.m_bStopWhenSlow = h.m_bJumpRequest = 1;
    h.m_ePathMode = 2;
    h.BeginSlide();
    EXPECT_EQ(0, h.m_bFrozen + h.m_bStopWhenSlow + h.m_bJumpRequest + h.m_ePathMode);
    EXPECT_EQ(1.0f, h.m_fMinPathSpeed);
    EXPECT_NEAR(4.0f, h.m_vBodyVel.z, 1e-6f);
    // The vertical speed of 3 is left out while the hero stands on the ground. It stays in
    // m_fVerticalSpeed, so the second call, made in the air, can pick it up.
    EXPECT_EQ(0.0f, h.m_vBodyVel.y); // on the ground
    h.SetAirState(1);
    h.BeginSlide();
    EXPECT_EQ(3.0f, h.m_vBodyVel.y);

    KSlideTestPath oPath({{0, 0, 0}, {10, 0, 0}});
    CKTorvikSlideFP oSlide;
    h.m_pSlidePath = &oSlide;
    // The horizontal part has length 5, from 3 and 4, and becomes the walking speed. The -2 is
    // handed over separately as the vertical speed.
    h.m_vBodyVel = {3.0f, -2.0f, 4.0f};
    h.m_vFacing = {0.0f, 0.0f, 1.0f};
    h.EndSlide();
    EXPECT_NEAR(5.0f, h.m_fSpeed, 0.01f);
    EXPECT_EQ(-2.0f, h.m_fVerticalSpeed);
    EXPECT_EQ(nullptr, h.m_pSlidePath);
    // The heading matches the facing along +z, a quarter turn. The direction of the velocity would
    // have given about 0.93.
    EXPECT_NEAR(3.1415927f / 2.0f, h.m_fHeading, 1e-5f);
}

TEST_F(IKHkTrioSlideTest, TheDeathStateAsksTheEngineSideOnlyWhenItChanges)
{
    IKHkTrio& h = *m_pHero;
    int iDummy = 0;
    h.SetEngineCpnt(&iDummy);
    // Drops whatever setting the component recorded, so the final list holds only the calls made
    // by the state changes.
    KTakeRecordedCalls();
    h.SetDeathState(false);
    h.SetDeathState(true);
    h.SetDeathState(true);
    EXPECT_TRUE(h.m_u32Misc & 4u);
    // Fills the other three words too, to show that clearing covers them along with the death bit,
    // bit 2 of m_u32Misc.
    h.m_u32Air = h.m_u32Move = h.m_u32Fight = 7u;
    h.ClearStateWords();
    EXPECT_EQ(0u, h.m_u32Air | h.m_u32Move | h.m_u32Fight | h.m_u32Misc);
    h.ClearStateWords();
    // Five calls that could switch the state lead to two engine calls: asking for a state already
    // held, or clearing twice, adds nothing.
    EXPECT_EQ((std::vector<std::string>{"Bridge.HeroActivate", "Bridge.HeroDeactivate"}),
              KTakeRecordedCalls());
    // The component is a local of this test, so the hero must let go of it before TearDown clears
    // and destroys the hero.
    h.ClearEngineCpnt();
}
