/*
 * Tests the bloc that plays an animation track on an object and the bloc that moves an object
 * between two markers. Most play tests follow one path: place objects in a scene, give the bloc
 * their paths, register the cinematic, then call Start, Update and Stop with chosen times and
 * compare the placement. Others call the time and duration functions directly, count what the
 * gizmo draws, or install an edit listener, which is one global slot that the test has to leave
 * empty. The storage tests turn saved bytes into older or invalid forms and load them.
 */
#include "ObjectCineBlocTestScene.h"
#include "../../World/GameObjects/HookedSetterGo.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oScalar.h"
#include "Engine/Cinematics/Blocs/oICineBlocEditListener.h"
#include "Engine/Cinematics/Blocs/oObjectTrackCineBlocs.h"
#include "Engine/World/GameObjects/oIGameObject.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <limits>

using namespace oObjectCineBlocTest;
using oCameraCineBlocTest::ClassEntry;
using oCameraCineBlocTest::Splice;

namespace
{
// Builds a track key from a position and a rotation; without a rotation argument the key holds the
// identity.
oSBoneTransform Key(const oCVec3& a_rv3Position, const oCQuaternion& a_rqRotation = oCQuaternion())
{
    oSBoneTransform o;
    o.m_v3Translation = a_rv3Position;
    o.m_qRotation = a_rqRotation;
    return o;
}

// Removes what follows the first run of a_rAfter up to the file's last end
// mark: the fields an older version did not store, embedded objects too.
void CutAfterToLastEnd(std::vector<uint8_t>& a_rvBytes, const oCBinaryFileBuilder& a_rAfter)
{
    // The first run is taken, so a_rAfter needs enough bytes to be found in the right place; the
    // caller passes a flag together with the speed. The asserts leave only this helper, with the
    // bytes unchanged.
    const auto it = std::search(a_rvBytes.begin(), a_rvBytes.end(), a_rAfter.Bytes().begin(), a_rAfter.Bytes().end());
    ASSERT_NE(it, a_rvBytes.end());
    const auto itFrom = it + std::ptrdiff_t(a_rAfter.Bytes().size());
    oCBinaryFileBuilder oEnd;
    oEnd.End();
    // Searches backwards from the end of the file but not before the cut. The erase stops in front
    // of the mark found, so the shortened file still ends with it.
    const auto itEnd =
        std::find_end(itFrom, a_rvBytes.end(), oEnd.Bytes().begin(), oEnd.Bytes().end());
    ASSERT_NE(itEnd, a_rvBytes.end());
    a_rvBytes.erase(itFrom, itEnd);
}

// Turns +z onto +x, which is why the tests expect a forward axis of (1, 0, 0) from objects placed
// with it.
oCQuaternion QuarterTurnAboutY()
{
    oCQuaternion q;
    q.SetFromAngleAxis(0.5f * oPI, oCVec3(0.0f, 1.0f, 0.0f));
    return q;
}

// Counts what a gizmo draws.
class oCCountingDrawer : public oIDebugDrawer
{
public:
    void DrawLine(const oCVec3&, const oCVec3&, const oCColor&, float) override { ++m_uLines; }
    void DrawLineStrip(const oCVec3* a_pv3Points, uint32_t a_uCount, const oCColor&, float) override
    {
        // Points add up over all strips drawn, so a path drawn in several pieces would still count
        // in full.
        m_uStripPoints += a_uCount;
        // With a count of 0 the unsigned index a_uCount - 1 would wrap round to a huge value.
        if (a_uCount != 0)
            m_v3Last = a_pv3Points[a_uCount - 1];
    }
    void DrawSphere(const oCVec3& a_v3Centre, float, const oCColor&) override
    {
        ++m_uSpheres;
        m_v3Sphere = a_v3Centre;
    }
    std::uint32_t m_uLines = 0;
    std::uint32_t m_uStripPoints = 0;
    std::uint32_t m_uSpheres = 0;
    oCVec3 m_v3Last;
    oCVec3 m_v3Sphere;
};
} // namespace

TEST(oCObjectTrackAnimCineBloc, TheTrackInUseGivesTheDuration)
{
    auto* pSingles = oTCreateSerializable<oCAnimation>();
    pSingles->m_uLoaded = 1;
    pSingles->AddTrack(oCString("a")).AddKey(0.0f, Key(oCVec3(1, 0, 0)));
    pSingles->AddTrack(oCString("b")).AddKey(0.0f, Key(oCVec3(2, 0, 0)));
    auto* pClip = oTCreateSerializable<oCAnimation>();
    pClip->m_uLoaded = 1;
    // A track that does not move comes first, so the bloc has to skip it and cannot simply take
    // track 0.
    pClip->AddTrack(oCString("single")).AddKey(0.0f, Key(oCVec3(9, 9, 9)));
    oCAnimationTrack& rMoving = pClip->AddTrack(oCString("moving"));
    rMoving.AddKey(0.0f, Key(oCVec3()));
    rMoving.AddKey(3.0f, Key(oCVec3(0, 0, 3)));
    pClip->m_fDuration = 3.0f;
    auto* pEmpty = oTCreateSerializable<oCAnimation>();
    pEmpty->m_uLoaded = 1;

    struct oSRow
    {
        const char* m_pszWhat;
        oCAnimation* m_pAnimation;
        // Any value but 0 makes the test call SetDuration(2), which gives the bloc's own track its
        // two keys.
        int m_iOwnKeys;
        float m_fSpeed;
        bool m_bOwnTrack, m_bNoTrack;
        float m_fDuration;
    };
    // The duration is the track's length divided by the speed: 2 s at 0.5 gives 4, and 2 s at -2
    // gives -1, the sign being kept. A speed closer to zero than 0.01 gives 0. The own track
    // without keys counts as 1 s. An animation without tracks falls back to the own track, but one
    // with only single-key tracks gives no track at all and a duration of 0.
    const oSRow aRows[] = {
        {"own track without keys", nullptr, 0, 1.0f, true, false, 1.0f},
        {"own track of 2 s", nullptr, 2, 1.0f, true, false, 2.0f},
        {"own track at half speed", nullptr, 2, 0.5f, true, false, 4.0f},
        {"own track backwards", nullptr, 2, -2.0f, true, false, -1.0f},
        {"speed below 0.01", nullptr, 2, 0.005f, true, false, 0.0f},
        {"speed just below -0.01", nullptr, 2, -0.0099f, true, false, 0.0f},
        {"an animation without tracks", pEmpty, 2, 1.0f, true, false, 2.0f},
        {"single-key tracks only", pSingles, 2, 1.0f, false, true, 0.0f},
        {"the first track that moves", pClip, 2, 1.0f, false, false, 3.0f},
    };
    for (const oSRow& r : aRows)
    {
        oCObjectTrackAnimCineBloc oBloc;
        if (r.m_pAnimation != nullptr)
            oBloc.m_rAnimation.HoldResource(r.m_pAnimation);
        if (r.m_iOwnKeys != 0)
            oBloc.SetDuration(2.0f);
        oBloc.m_fSpeed = r.m_fSpeed;
        EXPECT_EQ(oBloc.GetTrack() == &oBloc.m_oTrack, r.m_bOwnTrack) << r.m_pszWhat;
        EXPECT_EQ(oBloc.GetTrack() == nullptr, r.m_bNoTrack) << r.m_pszWhat;
        // Only the bloc's own track makes HasDuration true. A clip's track gives a length, 3 s in
        // the last row, and the answer is still false.
        EXPECT_EQ(oBloc.HasDuration(), r.m_bOwnTrack) << r.m_pszWhat;
        EXPECT_FLOAT_EQ(oBloc.GetDuration(), r.m_fDuration) << r.m_pszWhat;
        if (r.m_pAnimation == pClip)
            EXPECT_EQ(oBloc.GetTrack(), &pClip->m_vTracks[1]);
    }
    // The clips belong to no library here: freed by hand once let go.
    for (oCAnimation* p : {pSingles, pClip, pEmpty})
        oDestroySerializable(p);
}

TEST(oCObjectTrackAnimCineBloc, SetDurationMakesTwoIdentityKeysOrMovesTheLast)
{
    oCObjectTrackAnimCineBloc oBloc;
    oBloc.SetDuration(2.5f);
    ASSERT_EQ(oBloc.m_oTrack.GetKeyCount(), 2u);
    EXPECT_EQ(oBloc.m_oTrack.m_vfTimes[0], 0.0f);
    EXPECT_EQ(oBloc.m_oTrack.m_vfTimes[1], 2.5f);
    for (const oSBoneTransform& rKey : oBloc.m_oTrack.m_vKeys)
    {
        EXPECT_EQ(rKey.m_qRotation, oCQuaternion());
        EXPECT_EQ(rKey.m_v3Translation, oCVec3());
    }
    // Adds a key between the two, so that the next call can show which keys a new duration moves.
    oBloc.m_oTrack.SetKey(1.0f, Key(oCVec3(1, 1, 1)), 0.01f);
    // Only the last key moves, from 2.5 to 4. The one at 1 keeps its time and is not scaled along.
    oBloc.SetDuration(4.0f);
    ASSERT_EQ(oBloc.m_oTrack.GetKeyCount(), 3u);
    EXPECT_EQ(oBloc.m_oTrack.m_vfTimes[1], 1.0f);
    EXPECT_EQ(oBloc.m_oTrack.m_vfTimes[2], 4.0f);
    oCTVector<float> vTimes;
    oBloc.GetKeyTimes(vTimes);
    ASSERT_EQ(vTimes.Count(), 3u);
    EXPECT_EQ(vTimes[2], 4.0f);
    oCTVector<oCVec2> vCurve;
    oBloc.BuildTimelineCurve(vCurve);
    // One point for each key, with the key's time as x.
    ASSERT_EQ(vCurve.Count(), 3u);
    EXPECT_EQ(vCurve[1].m_fX, 1.0f);
    EXPECT_EQ(vCurve[1].m_fY, 1.0f);
    oBloc.SetEditTime(1.5f);
    EXPECT_EQ(oBloc.GetEditTime(), 1.5f);
}

namespace
{
// An editing tool's listener: counts its refreshes, clears its dirty flag
// and, when given a bloc, passes a time on to it as a tool's redraw would.
struct oSEditToolListener : oICineBlocEditListener
{
    void Refresh(std::int32_t a_iFlags) override
    {
        ++m_iRefreshes;
        m_iLastFlags = a_iFlags;
        // Keeps the flag's state on entry, because the next line clears it.
        m_bWasDirty = m_bDirty;
        m_bDirty = false;
        // Calls back into the bloc while it is still inside its own SetEditTime, which is how the
        // test reaches the nested case.
        if (m_pPassOnTo != nullptr)
            m_pPassOnTo->SetEditTime(2.0f);
    }
    int m_iRefreshes = 0;
    // Starts at a value the test does not expect, so the 0 seen later must have come from a call.
    std::int32_t m_iLastFlags = -1;
    bool m_bWasDirty = false;
    oCObjectTrackAnimCineBloc* m_pPassOnTo = nullptr;
};

// During its refresh: uninstalls itself, installs the next listener,
// destroys the bloc that told it and then itself.
struct oSEditToolSwapper : oICineBlocEditListener
{
    // The order matters: the counter and both pointers are members, so they are used before the
    // object deletes itself, and nothing follows the delete. The caller gets back into a bloc and
    // a listener that no longer exist.
    void Refresh(std::int32_t) override
    {
        ++*m_piRefreshes;
        Install(m_pNext);
        oDestroySerializable(m_pBloc);
        delete this;
    }
    // Points at a counter outside the object, so the count can still be read after the object is
    // gone.
    int* m_piRefreshes = nullptr;
    oICineBlocEditListener* m_pNext = nullptr;
    oCObjectTrackAnimCineBloc* m_pBloc = nullptr;
};
} // namespace

TEST(oCObjectTrackAnimCineBloc, AnEditTimeRefreshesTheInstalledListenerOnce)
{
    oCObjectTrackAnimCineBloc oBloc;
    // The installed listener is global. One left behind by another test would receive the edit
    // times below, so the test stops here in that case.
    ASSERT_EQ(oICineBlocEditListener::GetInstalled(), nullptr);
    oBloc.SetEditTime(0.5f);
    EXPECT_EQ(oBloc.GetEditTime(), 0.5f) << "stored without a listener";

    oSEditToolListener oTool;
    oICineBlocEditListener::Install(&oTool);
    oBloc.SetEditTime(1.5f);
    EXPECT_EQ(oTool.m_iRefreshes, 1);
    EXPECT_EQ(oTool.m_iLastFlags, 0);
    EXPECT_TRUE(oTool.m_bWasDirty) << "dirty before the refresh";
    EXPECT_FALSE(oTool.m_bDirty);

    // A refresh that hands the bloc a time again is not entered again: the
    // listener is only left dirty.
    oTool.m_pPassOnTo = &oBloc;
    // Setting 1.0 marks the listener dirty and refreshes it. The refresh clears the flag and
    // passes on 2.0, which is stored and marks the listener dirty again without a second refresh.
    // Hence one more refresh, a dirty listener and an edit time of 2.
    oBloc.SetEditTime(1.0f);
    EXPECT_EQ(oTool.m_iRefreshes, 2);
    EXPECT_TRUE(oTool.m_bDirty);
    EXPECT_EQ(oBloc.GetEditTime(), 2.0f);
    oTool.m_pPassOnTo = nullptr;

    // A listener that swaps itself for another and destroys the bloc and
    // itself during its refresh: nothing freed is touched, and the new one
    // is first told at the next edit time.
    int iSwapperRefreshes = 0;
    auto* pSwapper = new oSEditToolSwapper;
    pSwapper->m_piRefreshes = &iSwapperRefreshes;
    pSwapper->m_pNext = &oTool;
    pSwapper->m_pBloc = oTCreateSerializable<oCObjectTrackAnimCineBloc>();
    oICineBlocEditListener::Install(pSwapper);
    // Cleared by hand, as the nested call left it set. If it is still clear afterwards, the new
    // listener was not marked during the swap.
    oTool.m_bDirty = false;
    // After this call pSwapper and its bloc are both destroyed, so the checks below use only the
    // outside counter, the installed listener and oTool.
    pSwapper->m_pBloc->SetEditTime(3.0f);
    EXPECT_EQ(iSwapperRefreshes, 1);
    EXPECT_EQ(oICineBlocEditListener::GetInstalled(), &oTool);
    EXPECT_EQ(oTool.m_iRefreshes, 2);
    EXPECT_FALSE(oTool.m_bDirty);
    oBloc.SetEditTime(4.0f);
    EXPECT_EQ(oTool.m_iRefreshes, 3);

    // A destroyed listener is uninstalled.
    {
        // Takes the place of oTool, and its destructor empties the slot without putting oTool
        // back. That is why the last edit time leaves oTool's count at 3.
        oSEditToolListener oBriefTool;
        oICineBlocEditListener::Install(&oBriefTool);
    }
    EXPECT_EQ(oICineBlocEditListener::GetInstalled(), nullptr);
    oBloc.SetEditTime(5.0f);
    EXPECT_EQ(oTool.m_iRefreshes, 3);
}

// Times wrap by remainder: a far negative time costs one step, and a track
// of no length gives time 0 (it would never come up by adding its length).
TEST(oCObjectTrackAnimCineBloc, TrackTimesWrapByRemainderAndAZeroPeriodGivesZero)
{
    oCObjectTrackAnimCineBloc oBloc;
    oBloc.SetDuration(2.0f);
    oBloc.m_fSpeed = -1.0f;
    // The time is -0.5, and -0.5 + 2 = 1.5. Likewise 5.5 gives -5.5, which lies 0.5 above -6, a
    // multiple of the period.
    EXPECT_NEAR(oBloc.GetTrackTime(0.5f), 1.5f, 1e-6f);
    EXPECT_NEAR(oBloc.GetTrackTime(5.5f), 0.5f, 1e-5f);
    // Neighbouring floats near 1e9 are 64 apart, so adding 2 to -1e9 changes nothing, and a loop
    // that adds the period would never end.
    const float fFar = oBloc.GetTrackTime(1e9f);
    EXPECT_GE(fFar, 0.0f);
    EXPECT_LT(fFar, 2.0f);
    // Infinity has no remainder, so 0 is expected in place of a value that is not a number.
    EXPECT_EQ(oBloc.GetTrackTime(std::numeric_limits<float>::infinity()), 0.0f);
    oBloc.m_fSpeed = 1.0f;
    EXPECT_EQ(oBloc.GetTrackTime(0.75f), 0.75f) << "positive times are the track's to loop";

    oCObjectTrackAnimCineBloc oFlat;
    // Two keys at the same time give a track that has keys but no length, so there is no period to
    // divide by.
    oFlat.m_oTrack.AddKey(0.0f, Key(oCVec3(1, 0, 0)));
    oFlat.m_oTrack.AddKey(0.0f, Key(oCVec3(2, 0, 0)));
    oFlat.m_fSpeed = -1.0f;
    EXPECT_EQ(oFlat.GetTrackTime(3.0f), 0.0f);
    oCObjectTrackAnimCineBloc oNegative;
    oNegative.m_oTrack.AddKey(0.0f, Key(oCVec3(1, 0, 0)));
    // The last key lies before the first, which makes the length negative. It is treated like no
    // length.
    oNegative.m_oTrack.AddKey(-2.0f, Key(oCVec3(2, 0, 0)));
    oNegative.m_fSpeed = -1.0f;
    EXPECT_EQ(oNegative.GetTrackTime(3.0f), 0.0f);

    // With an animation the period is the animation's length.
    auto* pClip = oTCreateSerializable<oCAnimation>();
    pClip->m_uLoaded = 1;
    oCAnimationTrack& rTrack = pClip->AddTrack(oCString("t"));
    rTrack.AddKey(0.0f, Key(oCVec3()));
    rTrack.AddKey(1.0f, Key(oCVec3(1, 0, 0)));
    // Longer than the track, whose last key is at 1. A time of -1 then wraps to 3; with the
    // track's own length it would come to 0.
    pClip->m_fDuration = 4.0f;
    oCObjectTrackAnimCineBloc oClip;
    oClip.m_rAnimation.HoldResource(pClip);
    oClip.m_fSpeed = -1.0f;
    EXPECT_NEAR(oClip.GetTrackTime(1.0f), 3.0f, 1e-6f);
    // Let go before the clip is destroyed, because oClip lives until the end of the test and would
    // otherwise still hold a destroyed clip.
    oClip.m_rAnimation.ReleaseResource();
    oDestroySerializable(pClip);
}

TEST(oCObjectTrackAnimCineBloc, RelativeAndWorldPlaysMoveTheObjectAndLeaveItAtTheStop)
{
    oSObjectScene f;
    oCDynPosRotGo* pCrate = f.Placed("Crate", oCVec3(1, 2, 3), QuarterTurnAboutY());
    auto* pBloc = f.Bloc<oCObjectTrackAnimCineBloc>();
    pBloc->m_pTarget.SetPath(oSStringRef("scene:Crate"));
    pBloc->m_oTrack.AddKey(0.0f, Key(oCVec3()));
    pBloc->m_oTrack.AddKey(2.0f, Key(oCVec3(0, 0, 2)));
    f.m_oCinematic.RegisterAll();
    // Here the target is resolved when the bloc is registered, unlike in the move between markers.
    ASSERT_EQ(pBloc->m_pTarget.GetTarget(), pCrate);

    // Relative: the track's +z is the crate's own forward, +x in the world.
    pBloc->Start(At(0.0f));
    pBloc->Update(At(1.0f));
    // Half way along, the track gives (0, 0, 1). The crate's quarter turn makes that (1, 0, 0),
    // and added to (1, 2, 3) it gives (2, 2, 3).
    ExpectNear(pCrate->GetWorldPosition(), oCVec3(2, 2, 3));
    ExpectNear(pCrate->GetWorldRotation().GetAxisZ(), oCVec3(1, 0, 0));
    pBloc->Stop(At(1.0f));
    // The stop lets the target go but leaves the crate where the play had brought it.
    EXPECT_EQ(pBloc->m_pTarget.GetTarget(), nullptr);
    ExpectNear(pCrate->GetWorldPosition(), oCVec3(2, 2, 3));

    // Position relative only: the offset in world axes from the placed point.
    pBloc->m_bRelativeRotation = false;
    pBloc->Start(At(0.0f));
    pBloc->Update(At(2.0f));
    // (1, 2, 3) + (0, 0, 2). The base is the crate's first placement and not the (2, 2, 3) left by
    // the play before, so plays do not add up. The rotation is now the track's own, the identity.
    ExpectNear(pCrate->GetWorldPosition(), oCVec3(1, 2, 5));
    ExpectNear(pCrate->GetWorldRotation().GetAxisZ(), oCVec3(0, 0, 1));
    pBloc->Stop(At(2.0f));

    // World: the track's own values.
    pBloc->m_bRelativePosition = false;
    pBloc->Start(At(0.0f));
    pBloc->Update(At(0.5f));
    ExpectNear(pCrate->GetWorldPosition(), oCVec3(0, 0, 0.5f));
    pBloc->Stop(At(0.5f));

    // A track without keys stands on the start placement.
    pBloc->m_oTrack.ClearKeys();
    // The crate stands at (0, 0, 0.5) from the play before. With no keys and both flags relative,
    // it has to return to its first placement, rotation included.
    pBloc->m_bRelativePosition = pBloc->m_bRelativeRotation = true;
    pBloc->Start(At(0.0f));
    pBloc->Update(At(0.5f));
    ExpectNear(pCrate->GetWorldPosition(), oCVec3(1, 2, 3));
    ExpectNear(pCrate->GetWorldRotation().GetAxisZ(), oCVec3(1, 0, 0));
    pBloc->Stop(At(0.5f));
}

TEST(oCObjectTrackAnimCineBloc, TheGizmoPathIsBoundedAndFollowsThePlacement)
{
    oSObjectScene f;
    f.Placed("Crate", oCVec3(10, 0, 0));
    oCObjectTrackAnimCineBloc& rBloc = *f.Bloc<oCObjectTrackAnimCineBloc>();
    rBloc.m_pTarget.SetPath(oSStringRef("scene:Crate"));
    const oSDebugDrawContext oOptions;
    {
        oCCountingDrawer oDrawer;
        // The cinematic is not registered in this test, so the gizmo has to find the crate's
        // placement without a registered target.
        rBloc.DrawGizmo(oDrawer, oOptions, 0.0f);
        EXPECT_EQ(oDrawer.m_uStripPoints, 0u) << "fewer than two keys";
    }
    rBloc.m_oTrack.AddKey(0.0f, Key(oCVec3()));
    rBloc.m_oTrack.AddKey(0.9f, Key(oCVec3(0, 0, 0.9f)));
    {
        oCCountingDrawer oDrawer;
        rBloc.DrawGizmo(oDrawer, oOptions, 0.45f);
        EXPECT_EQ(oDrawer.m_uStripPoints, 4u) << "0, 0.3, 0.6 and the end";
        // The end of the path is the track's (0, 0, 0.9) moved by the crate's place at x = 10.
        ExpectNear(oDrawer.m_v3Last, oCVec3(10, 0, 0.9f));
        EXPECT_EQ(oDrawer.m_uSpheres, 1u);
        ExpectNear(oDrawer.m_v3Sphere, oCVec3(0, 0, 0.45f));
    }
    // A huge or non-finite last key time draws a bounded path.
    for (float fEnd : {1e30f, std::numeric_limits<float>::infinity()})
    {
        // Stepping by 0.3 up to such an end would draw an enormous number of points or never
        // finish.
        rBloc.m_oTrack.SetLastKeyTime(fEnd);
        oCCountingDrawer oDrawer;
        rBloc.DrawGizmo(oDrawer, oOptions, -1.0f);
        // One more than the maximum, since the end point is drawn in addition to the stepped ones.
        // The negative time passed above draws no sphere.
        EXPECT_LE(oDrawer.m_uStripPoints, oCObjectTrackAnimCineBloc::MaxGizmoPoints + 1) << fEnd;
        EXPECT_EQ(oDrawer.m_uSpheres, 0u);
    }
}

TEST(oCObjectTrackAnimCineBloc, OldVersionsShareOneRelativeFlagAndVersionZeroHasNoTrack)
{
    oCObjectTrackAnimCineBloc oSaved;
    // The two flags differ, so a load that mixed them up or read one for both would show.
    oSaved.m_bRelativePosition = false;
    oSaved.m_bRelativeRotation = true;
    oSaved.m_fSpeed = 2.0f;
    oSaved.SetDuration(3.0f);
    const std::vector<uint8_t> vSaved = oSaveBinary(&oSaved);
    {
        oCObjectTrackAnimCineBloc oBack;
        ASSERT_TRUE(oLoadBinary(vSaved, &oBack));
        EXPECT_FALSE(oBack.m_bRelativePosition);
        EXPECT_TRUE(oBack.m_bRelativeRotation);
        EXPECT_EQ(oBack.m_fSpeed, 2.0f);
        EXPECT_EQ(oBack.m_oTrack.GetKeyCount(), 2u);
        EXPECT_EQ(oSaveBinary(&oBack), vSaved);
    }
    oCBinaryFileBuilder oFlags, oOne, oSpeed;
    // The flags and the speed as version 2 stores them: position 0, rotation 1, then 2.0.
    // Including the speed makes the run long enough to be told from other bytes. The older form
    // has one flag in front of the speed.
    oFlags.Byte(0).Byte(1).Float(2.0f);
    oOne.Byte(1).Float(2.0f);
    std::vector<uint8_t> v1 = vSaved;
    Splice(v1, ClassEntry("oCObjectTrackAnimCineBloc", oCObjectTrackAnimCineBloc::ClassId, 2),
           ClassEntry("oCObjectTrackAnimCineBloc", oCObjectTrackAnimCineBloc::ClassId, 1));
    Splice(v1, oFlags, oOne);
    {
        oCObjectTrackAnimCineBloc oOld;
        ASSERT_TRUE(oLoadBinary(v1, &oOld));
        // The single stored flag is 1 and sets both members. The saved bloc had false here, so the
        // value comes from the shared flag.
        EXPECT_TRUE(oOld.m_bRelativePosition);
        EXPECT_TRUE(oOld.m_bRelativeRotation);
        EXPECT_EQ(oOld.m_oTrack.GetKeyCount(), 2u);
    }
    // Version 0: the same, and no track (the file ends after the speed).
    std::vector<uint8_t> v0 = v1;
    // Starts from the version 1 bytes, so the entry to replace carries a 1 and the single flag is
    // already in place.
    Splice(v0, ClassEntry("oCObjectTrackAnimCineBloc", oCObjectTrackAnimCineBloc::ClassId, 1),
           ClassEntry("oCObjectTrackAnimCineBloc", oCObjectTrackAnimCineBloc::ClassId, 0));
    CutAfterToLastEnd(v0, oOne);
    {
        oCObjectTrackAnimCineBloc oOld;
        // A key is put in beforehand to show that loading a file without a track empties the one
        // the bloc had.
        oOld.m_oTrack.AddKey(0.0f, Key(oCVec3()));
        ASSERT_TRUE(oLoadBinary(v0, &oOld));
        EXPECT_EQ(oOld.m_oTrack.GetKeyCount(), 0u);
        EXPECT_EQ(oOld.m_fSpeed, 2.0f);
    }
    // A speed that is no number is refused and the bloc kept.
    oCBinaryFileBuilder oNan;
    oNan.Byte(0).Byte(1).Float(std::numeric_limits<float>::quiet_NaN());
    std::vector<uint8_t> vNan = vSaved;
    Splice(vNan, oFlags, oNan);
    oCObjectTrackAnimCineBloc oTarget;
    EXPECT_FALSE(oLoadBinary(vNan, &oTarget));
    // Both values are the defaults of a new bloc, although the file holds a position flag of 0
    // ahead of the bad speed. A refused load leaves nothing half read in the bloc.
    EXPECT_EQ(oTarget.m_fSpeed, 1.0f);
    EXPECT_TRUE(oTarget.m_bRelativePosition);
}

// --- object move ---------------------------------------------------------------

TEST(oCCineBlocDummyAnim, MovesBetweenTheMarkersWithOffsetsAndEase)
{
    oSObjectScene f;
    oCDynPosRotGo* pMover = f.Placed("Mover", oCVec3(9, 9, 9));
    f.Placed("A", oCVec3(0, 0, 0));
    f.Placed("B", oCVec3(4, 0, 0), QuarterTurnAboutY());
    auto* pBloc = f.Bloc<oCCineBlocDummyAnim>();
    pBloc->m_pTarget.SetPath(oSStringRef("scene:Mover"));
    pBloc->m_pPoint1.SetPath(oSStringRef("scene:A"));
    pBloc->m_pPoint2.SetPath(oSStringRef("scene:B"));
    pBloc->m_fDuration = 2.0f;
    pBloc->m_v3WorldOffset = oCVec3(0, 1, 0);
    pBloc->m_v3LocalOffset = oCVec3(0, 0, 1);
    f.m_oCinematic.RegisterAll();
    EXPECT_EQ(pBloc->m_pTarget.GetTarget(), nullptr) << "registering resolves nothing";
    pBloc->Start(At(0.0f));
    ASSERT_TRUE(pBloc->IsActive());
    // Half of the duration is a progress of 0.5 with the linear and with the sine ease, so the
    // expected place does not depend on which is the default.
    pBloc->Update(At(1.0f));
    // Half way: (2, 1, 0), the local offset along the half-turned forward.
    const float s = std::sqrt(0.5f);
    ExpectNear(pMover->GetWorldPosition(), oCVec3(2 + s, 1, s));
    // A time past the duration of 2 is held at the end: marker B at (4, 0, 0), the world offset
    // (0, 1, 0), and the local offset turned onto +x, together (5, 1, 0).
    pBloc->Update(At(5.0f));
    ExpectNear(pMover->GetWorldPosition(), oCVec3(5, 1, 0));
    ExpectNear(pMover->GetWorldRotation().GetAxisZ(), oCVec3(1, 0, 0));
    pBloc->Stop(At(2.0f));
    EXPECT_EQ(pBloc->m_pTarget.GetTarget(), pMover) << "pointers stay resolved";

    struct oSRow
    {
        oSEase::EType m_eEase;
        float m_fDuration, m_fTime, m_fProgress;
    };
    // Progress is time over duration, held between 0 and 1 and then eased. For the sine ease at
    // 0.5 of 2 s that is 0.5 - 0.5 * cos(45 degrees), about 0.146. A duration of zero or less
    // counts as finished, even at time 0. The tiny duration gives a quotient of about 1e30, which
    // is cut to 1.
    const oSRow aRows[] = {
        {oSEase::Linear, 2.0f, 0.5f, 0.25f},      {oSEase::Linear, 2.0f, -1.0f, 0.0f},
        {oSEase::InOutSine, 2.0f, 1.0f, 0.5f},    {oSEase::InOutSine, 2.0f, 0.5f, 0.5f - 0.5f * s},
        {oSEase::Linear, 0.0f, 0.0f, 1.0f},       {oSEase::Linear, -1.0f, 0.5f, 1.0f},
        {oSEase::Linear, 1e-30f, 1.0f, 1.0f},
    };
    for (const oSRow& r : aRows)
    {
        pBloc->m_eEase = r.m_eEase;
        pBloc->m_fDuration = r.m_fDuration;
        EXPECT_NEAR(pBloc->GetProgress(r.m_fTime), r.m_fProgress, 1e-5f) << r.m_fDuration << " " << r.m_fTime;
    }
    // A move of no duration stands at its end.
    pBloc->m_fDuration = 0.0f;
    pBloc->m_v3LocalOffset = oCVec3();
    pBloc->Start(At(0.0f));
    pBloc->Update(At(0.0f));
    // The local offset was cleared, so what remains is marker B with the world offset.
    ExpectNear(pMover->GetWorldPosition(), oCVec3(4, 1, 0));
}

TEST(oCCineBlocDummyAnim, EqualPlacementsAreWrittenOnceAndMissingPointersAreReported)
{
    oSObjectScene f;
    oCDynPosRotGo* pMover = f.Placed("Mover", oCVec3(9, 9, 9));
    // Both markers share one placement, so each point of the move is the same and one write at the
    // first update is enough.
    f.Placed("A", oCVec3(1, 0, 0));
    f.Placed("B", oCVec3(1, 0, 0));
    auto* pBloc = f.Bloc<oCCineBlocDummyAnim>();
    pBloc->m_pTarget.SetPath(oSStringRef("scene:Mover"));
    pBloc->m_pPoint1.SetPath(oSStringRef("scene:A"));
    pBloc->m_pPoint2.SetPath(oSStringRef("scene:B"));
    f.m_oCinematic.RegisterAll();
    pBloc->Start(At(0.0f));
    pBloc->Update(At(0.0f));
    ExpectNear(pMover->GetWorldPosition(), oCVec3(1, 0, 0));
    // Later updates leave a placement that others changed.
    pMover->SetWorldPosition(oCVec3(7, 7, 7));
    pBloc->Update(At(1.0f));
    ExpectNear(pMover->GetWorldPosition(), oCVec3(7, 7, 7));
    pBloc->Stop(At(1.0f));

    // An unknown marker: nothing for the whole play, and the check says so.
    pBloc->m_pPoint1.SetPath(oSStringRef("level:A"));
    // One marker that cannot be found keeps the whole bloc inactive, although the target and the
    // first marker are there.
    pBloc->m_pPoint2.SetPath(oSStringRef("level:Nowhere"));
    pBloc->Start(At(0.0f));
    EXPECT_FALSE(pBloc->IsActive());
    pBloc->Update(At(1.0f));
    ExpectNear(pMover->GetWorldPosition(), oCVec3(7, 7, 7));
    pBloc->Stop(At(1.0f));
    pBloc->m_pTarget.SetPath(oSStringRef("level:Ghost"));
    oSCheckReport oReport;
    pBloc->CheckData(1, oReport, nullptr);
    EXPECT_EQ(oReport.GetEntries().Count(), 0u) << "only at level 0";
    pBloc->CheckData(0, oReport, nullptr);
    // Each flag collects over all entries, so neither the order of the entries nor other texts in
    // the report matter.
    bool bTarget = false, bP1 = false, bP2 = false;
    for (const oSCheckReport::oSEntry* pEntry : oReport.GetEntries())
    {
        const char* psz = pEntry->m_sText.GetText();
        bTarget |= std::strstr(psz, "CineBloc Obj Anim: Unknown animated object") != nullptr;
        bP1 |= std::strstr(psz, "CineBloc Obj Anim: Unknown P1") != nullptr;
        bP2 |= std::strstr(psz, "CineBloc Obj Anim: Unknown P2") != nullptr;
    }
    EXPECT_TRUE(bTarget);
    EXPECT_FALSE(bP1) << "A is there";
    EXPECT_TRUE(bP2);
}

// A moved object whose own setters call out (an entity spawner teleports its
// entity) may be destroyed there: the bloc's update ends, and nothing more of
// the object is touched. The track sets the position first, the dummy move
// the rotation first.
TEST(oCCineBlocDummyAnim, AnObjectsOwnSetterThatDestroysItEndsTheUpdateOfEitherMove)
{
    using oEStep = oEPlaceStep;
    using oCHookedGo = oTHookedSetterGo<oCDummyGo>;
    const struct
    {
        const char* m_pWhat;
        bool m_bTrack; // else the dummy move
        oEStep m_eAt;
        // A kept object is told twice, once for the position and once for the rotation. If it goes
        // away in the first setter nobody is told, and in the second only the first change has
        // been reported.
        int m_iTold; // the object's transform listeners told
    } aCases[] = {
        {"track, kept", true, oEStep::None, 2},
        {"track, destroyed at its position", true, oEStep::Position, 0},
        {"track, destroyed at its rotation", true, oEStep::Rotation, 1},
        {"dummy move, kept", false, oEStep::None, 2},
        {"dummy move, destroyed at its rotation", false, oEStep::Rotation, 0},
        {"dummy move, destroyed at its position", false, oEStep::Position, 1},
    };
    for (const auto& r : aCases)
    {
        SCOPED_TRACE(r.m_pWhat);
        oSObjectScene f;
        auto* pMoved = new oCHookedGo;
        pMoved->SetName(oCString("Moved"));
        f.m_pLevel->m_oLevel.AddObject(pMoved);
        f.Placed("A", oCVec3(1, 0, 0));
        f.Placed("B", oCVec3(3, 0, 0), QuarterTurnAboutY());
        // Start, Update and Stop are called through the common interface, so the same play code
        // serves both kinds of bloc.
        oICineBloc* pBloc = nullptr;
        if (r.m_bTrack)
        {
            auto* pTrack = f.Bloc<oCObjectTrackAnimCineBloc>();
            pTrack->m_pTarget.SetPath(oSStringRef("scene:Moved"));
            pTrack->m_oTrack.AddKey(0.0f, Key(oCVec3()));
            pTrack->m_oTrack.AddKey(2.0f, Key(oCVec3(0, 0, 2)));
            pBloc = pTrack;
        }
        else
        {
            auto* pDummy = f.Bloc<oCCineBlocDummyAnim>();
            pDummy->m_pTarget.SetPath(oSStringRef("scene:Moved"));
            pDummy->m_pPoint1.SetPath(oSStringRef("scene:A"));
            pDummy->m_pPoint2.SetPath(oSStringRef("scene:B"));
            pBloc = pDummy;
        }
        f.m_oCinematic.RegisterAll();
        oSToldCount oTold;
        const oSGoTransformListener oListener{&oTold, &oSToldCount::Told};
        pMoved->SetTransformListener(oListener, oListener, true);
        // Taken before the play, because pMoved may not be touched afterwards until the guard says
        // the object is still alive.
        const oCLifeGuard oMovedAlive(pMoved->GetObjectLife());
        // Selects the setter in which the hook runs. The hook itself is installed in each case,
        // and with None it does not destroy the object.
        pMoved->m_eAt = r.m_eAt;
        pMoved->m_fnHook = [&f, pMoved] {
            f.m_pLevel->m_oLevel.RemoveObject(pMoved);
            delete pMoved;
        };
        pBloc->Start(At(0.0f));
        pBloc->Update(At(1.0f));
        EXPECT_EQ(oTold.m_iCount, r.m_iTold);
        EXPECT_EQ(oMovedAlive.IsAlive(), r.m_eAt == oEStep::None);
        // Also called when the object is gone, so the stop must not reach for it.
        pBloc->Stop(At(1.0f));
        if (oMovedAlive.IsAlive())
        {
            // The hook deletes the object, so it is taken out before the test removes and deletes
            // the object itself.
            pMoved->m_fnHook = nullptr;
            f.m_pLevel->m_oLevel.RemoveObject(pMoved);
            delete pMoved;
        }
    }
}

TEST(oCCineBlocDummyAnim, OldVersionsMapTheSmoothingFlagAndOmitLaterFields)
{
    oCCineBlocDummyAnim oSaved;
    oSaved.m_fDuration = 3.0f;
    oSaved.m_eEase = oSEase::Linear;
    oSaved.m_v3WorldOffset = oCVec3(1, 2, 3);
    oSaved.m_v3LocalOffset = oCVec3(4, 5, 6);
    oSaved.m_qWorldRotationOffset = oCQuaternion(0, 1, 0, 0);
    const std::vector<uint8_t> vSaved = oSaveBinary(&oSaved);
    {
        oCCineBlocDummyAnim oBack;
        ASSERT_TRUE(oLoadBinary(vSaved, &oBack));
        EXPECT_EQ(oBack.m_v3LocalOffset, oCVec3(4, 5, 6));
        EXPECT_EQ(oBack.m_qWorldRotationOffset, oCQuaternion(0, 1, 0, 0));
        EXPECT_EQ(oSaveBinary(&oBack), vSaved);
    }
    oCBinaryFileBuilder oEase;
    // The ease is stored as a word, with the x of the world offset behind it. That 1.0 is part of
    // the run only to find the right place, since the ease alone could match other bytes.
    oEase.Word(std::uint32_t(oSEase::Linear)).Float(1.0f);
    for (bool bSmooth : {true, false})
    {
        std::vector<uint8_t> v = vSaved;
        Splice(v, ClassEntry("oCCineBlocDummyAnim", oCCineBlocDummyAnim::ClassId, 4),
               ClassEntry("oCCineBlocDummyAnim", oCCineBlocDummyAnim::ClassId, 3));
        oCBinaryFileBuilder oFlag;
        // Version 3 has a single byte where version 4 has the word. The 1.0 is put back unchanged,
        // so the offsets behind it stay readable.
        oFlag.Byte(bSmooth ? 1 : 0).Float(1.0f);
        Splice(v, oEase, oFlag);
        oCCineBlocDummyAnim oOld;
        ASSERT_TRUE(oLoadBinary(v, &oOld)) << bSmooth;
        EXPECT_EQ(oOld.m_eEase, bSmooth ? oSEase::InOutSine : oSEase::Linear);
        EXPECT_EQ(oOld.m_v3LocalOffset, oCVec3(4, 5, 6));
        EXPECT_EQ(oOld.m_qWorldRotationOffset, oCQuaternion(0, 1, 0, 0));
    }
    // Version 0: the flag and nothing after it.
    {
        std::vector<uint8_t> v = vSaved;
        Splice(v, ClassEntry("oCCineBlocDummyAnim", oCCineBlocDummyAnim::ClassId, 4),
               ClassEntry("oCCineBlocDummyAnim", oCCineBlocDummyAnim::ClassId, 0));
        oCBinaryFileBuilder oTail, oFlag;
        // All that version 4 stores from the ease on: both offsets and then the rotation 0, 1, 0,
        // 0. The whole run is replaced by the one flag byte.
        oTail.Word(std::uint32_t(oSEase::Linear)).Float(1).Float(2).Float(3).Float(4).Float(5).Float(6);
        oTail.Float(0).Float(1).Float(0).Float(0);
        oFlag.Byte(1);
        Splice(v, oTail, oFlag);
        oCCineBlocDummyAnim oOld;
        ASSERT_TRUE(oLoadBinary(v, &oOld));
        EXPECT_EQ(oOld.m_eEase, oSEase::InOutSine);
        // The offset and the rotation are missing from the file and keep their defaults, while the
        // flag is still read as the sine ease.
        EXPECT_EQ(oOld.m_v3WorldOffset, oCVec3());
        EXPECT_EQ(oOld.m_qWorldRotationOffset, oCQuaternion());
    }
    // An ease past the last kind is refused and the bloc kept.
    std::vector<uint8_t> vBad = vSaved;
    oCBinaryFileBuilder oFar;
    oFar.Word(31).Float(1.0f);
    Splice(vBad, oEase, oFar);
    oCCineBlocDummyAnim oTarget;
    EXPECT_FALSE(oLoadBinary(vBad, &oTarget));
    // The default duration, not the 3.0 held in the file, so the refused load changed nothing that
    // had been read before the ease.
    EXPECT_EQ(oTarget.m_fDuration, 5.0f);
}
