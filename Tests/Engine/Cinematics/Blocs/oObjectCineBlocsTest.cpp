/*
 * Plays the look-at, bone attachment and show/hide blocs on small scenes and checks what they do
 * to the objects they point at. A test places named objects, gives a bloc their paths, registers
 * the cinematic and then calls Start, Update and Stop by hand with chosen times. Paths are set
 * before registration where the bloc resolves them there, as show/hide does. The data checks run
 * CheckData on a bloc and count the report's entries by text. The storage tests save a bloc to
 * bytes and load it back, for older versions after replacing parts of those bytes.
 */
#include "ObjectCineBlocTestScene.h"

#include "Engine/Cinematics/Blocs/oObjectCineBlocs.h"
#include "Engine/Render/Pipeline/oLightGameObjects.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <cmath>
#include <functional>
#include <utility>
#include <cstring>

using namespace oObjectCineBlocTest;
using oCameraCineBlocTest::ClassEntry;
using oCameraCineBlocTest::Splice;

namespace
{
// Counts the entries whose text contains the given string. An entry counts once however often the
// string occurs in it, and a report without entries gives 0.
std::uint32_t CountEntries(const oSCheckReport& a_rReport, const char* a_pszText)
{
    std::uint32_t u = 0;
    for (const oSCheckReport::oSEntry* pEntry : a_rReport.GetEntries())
        u += std::strstr(pEntry->m_sText.GetText(), a_pszText) != nullptr ? 1 : 0;
    return u;
}
} // namespace

TEST(oCObjectLookAtCineBloc, TurnsTheTargetTowardsAtFromTheFromPoint)
{
    oSObjectScene f;
    oCDynPosRotGo* pTarget = f.Placed("Target", oCVec3(0, 0, 0));
    f.Placed("From", oCVec3(0, 0, 4));
    f.Placed("Above", oCVec3(0, 10, 0));
    f.Placed("Below", oCVec3(0, -10, 0));
    f.Placed("East", oCVec3(3, 0, 0));
    f.Placed("Twin", oCVec3(0, 0, 4));
    auto* pBloc = f.Bloc<oCObjectLookAtCineBloc>();
    pBloc->m_pTarget.SetPath(oSStringRef("scene:Target"));
    f.m_oCinematic.RegisterAll();
    struct oSRow
    {
        const char* m_pszWhat;
        const char* m_pszFrom;
        const char* m_pszAt;
        // Two axes are compared because a forward direction alone leaves the roll about it open.
        oCVec3 m_v3Forward, m_v3Right;
    };
    // For the second row the direction is (3, 0, 0) - (0, 0, 4) = (3, 0, -4), of length 5, hence
    // (0.6, 0, -0.8). In the third row both points are (0, 0, 4), so there is no direction and
    // world +x is expected. Straight up and straight down run along the world's up axis, and there
    // the right axis is expected to be +x.
    const oSRow aRows[] = {
        {"from the target itself", "", "scene:East", oCVec3(1, 0, 0), oCVec3(0, 0, -1)},
        {"from another object", "scene:From", "scene:East", oCVec3(0.6f, 0, -0.8f), oCVec3(-0.8f, 0, -0.6f)},
        {"from and at at one place", "scene:From", "scene:Twin", oCVec3(1, 0, 0), oCVec3(0, 0, -1)},
        {"straight up", "", "scene:Above", oCVec3(0, 1, 0), oCVec3(1, 0, 0)},
        {"straight down", "", "scene:Below", oCVec3(0, -1, 0), oCVec3(1, 0, 0)},
    };
    for (const oSRow& r : aRows)
    {
        pBloc->m_pFrom.SetPath(oSStringRef(r.m_pszFrom));
        pBloc->m_pAt.SetPath(oSStringRef(r.m_pszAt));
        // Back to no rotation before each row, so that a row in which nothing turns cannot pass on
        // the result of the row before.
        pTarget->SetWorldRotation(oCQuaternion());
        // The turn is made by the start alone, as no update is called, and it is still there after
        // the stop.
        pBloc->Start(At(0.0f));
        pBloc->Stop(At(0.0f));
        const oCQuaternion q = pTarget->GetWorldRotation();
        // Dividing by the length of a zero direction would give values that are not finite. The
        // norm check then asks for a unit quaternion, without which the axes compared below would
        // be scaled.
        EXPECT_TRUE(std::isfinite(q.m_fX) && std::isfinite(q.m_fW)) << r.m_pszWhat;
        EXPECT_NEAR(q.SquaredNorm(), 1.0f, 1e-4f) << r.m_pszWhat;
        ExpectNear(q.GetAxisZ(), r.m_v3Forward);
        ExpectNear(q.GetAxisX(), r.m_v3Right);
        // The target turns on its spot, even when the direction is measured from another object.
        ExpectNear(pTarget->GetWorldPosition(), oCVec3(0, 0, 0));
    }
    // Without an at object nothing turns.
    pBloc->m_pAt.SetPath(oSStringRef("scene:Nowhere"));
    pTarget->SetWorldRotation(oCQuaternion());
    pBloc->Start(At(0.0f));
    EXPECT_EQ(pTarget->GetWorldRotation(), oCQuaternion());
}

// A target whose own rotation setter calls out (an entity spawner turns its
// entity) may be destroyed there: nothing more of it is touched.
TEST(oCObjectLookAtCineBloc, ATargetDestroyedByItsOwnSetterIsNotToldOfTheTurn)
{
    struct oCHookedGo : oCDummyGo
    {
        std::function<void()> m_fnHook;
        // The base setter runs first, so the rotation is already stored when the hook is called.
        void SetWorldRotation(const oCQuaternion& a_rqRotation) override
        {
            oCDummyGo::SetWorldRotation(a_rqRotation);
            if (m_fnHook)
                std::exchange(m_fnHook, nullptr)();
        }
    };
    struct oSTold
    {
        int m_iCount = 0;
        static void Changed(void* a_p, std::uint32_t) { ++static_cast<oSTold*>(a_p)->m_iCount; }
    };
    // The kept case shows that the listener is told once for a turn, without which a count of 0 in
    // the destroyed case would prove nothing.
    for (const bool bDestroys : {false, true})
    {
        SCOPED_TRACE(bDestroys ? "destroyed" : "kept");
        oSObjectScene f;
        // The test owns this object: fnDestroy takes it out of the level first and then deletes
        // it, either from the hook or at the end of the pass.
        auto* pTarget = new oCHookedGo;
        pTarget->SetName(oCString("Target"));
        f.m_pLevel->m_oLevel.AddObject(pTarget);
        f.Placed("East", oCVec3(3, 0, 0));
        auto* pBloc = f.Bloc<oCObjectLookAtCineBloc>();
        pBloc->m_pTarget.SetPath(oSStringRef("scene:Target"));
        pBloc->m_pAt.SetPath(oSStringRef("scene:East"));
        f.m_oCinematic.RegisterAll();
        oSTold oTold;
        const oSGoTransformListener oListener{&oTold, &oSTold::Changed};
        pTarget->SetTransformListener(oListener, oListener, true);
        // Taken while the target exists. Later questions go to the guard, because pTarget may
        // dangle once the bloc has started.
        const oCLifeGuard oTargetAlive(pTarget->GetObjectLife());
        const auto fnDestroy = [&f, pTarget] {
            f.m_pLevel->m_oLevel.RemoveObject(pTarget);
            delete pTarget;
        };
        if (bDestroys)
            pTarget->m_fnHook = fnDestroy;
        pBloc->Start(At(0.0f));
        EXPECT_EQ(oTold.m_iCount, bDestroys ? 0 : 1);
        EXPECT_EQ(oTargetAlive.IsAlive(), !bDestroys);
        // The stop must also cope with a target that went away during the start.
        pBloc->Stop(At(0.0f));
        if (oTargetAlive.IsAlive())
            fnDestroy();
    }
}

TEST(oCObjectLookAtCineBloc, TheCheckNamesAMissingTargetAndAFromEqualToAt)
{
    struct oSRow
    {
        const char* m_pszTarget;
        const char* m_pszFrom;
        const char* m_pszAt;
        std::uint32_t m_uNoTarget, m_uSame;
    };
    // An At equal to From is reported by comparing what the paths name. A From of "scene:" names
    // no object and stands for the target, so with At on the target the two are the same place.
    const oSRow aRows[] = {
        {"", "scene:A", "scene:B", 1, 0},         {"scene:", "scene:A", "scene:B", 1, 0},
        {"scene:T", "scene:A", "scene:A", 0, 1},  {"scene:T", "", "scene:T", 0, 1},
        {"scene:T", "scene:", "scene:T", 0, 1},   {"scene:T", "scene:A", "scene:B", 0, 0},
    };
    for (const oSRow& r : aRows)
    {
        oCObjectLookAtCineBloc oBloc;
        oBloc.m_pTarget.SetPath(oSStringRef(r.m_pszTarget));
        oBloc.m_pFrom.SetPath(oSStringRef(r.m_pszFrom));
        oBloc.m_pAt.SetPath(oSStringRef(r.m_pszAt));
        oSCheckReport oReport;
        // The bloc belongs to no cinematic and no scene objects exist here, so the result can rest
        // only on the paths.
        oBloc.CheckData(0, oReport, nullptr);
        EXPECT_EQ(CountEntries(oReport, "No target assigned"), r.m_uNoTarget) << r.m_pszTarget << r.m_pszFrom;
        EXPECT_EQ(CountEntries(oReport, "At is equal to From, no direction could be determined"), r.m_uSame)
            << r.m_pszTarget << " " << r.m_pszFrom << " " << r.m_pszAt;
    }
}

TEST(oCGoBoneAttachCineBloc, AnAttachmentWithoutBoneOrObjectDoesNothing)
{
    oSObjectScene f;
    oCDynPosRotGo* pAttached = f.Placed("Attached", oCVec3(1, 2, 3));
    f.Placed("Owner", oCVec3(0, 0, 0));
    auto* pBloc = f.Bloc<oCGoBoneAttachCineBloc>();
    pBloc->m_oAttach.m_oBone.m_pBoneOwner.SetPath(oSStringRef("scene:Owner"));
    pBloc->m_oAttach.m_oBone.m_sBoneName = "hand";
    pBloc->m_oAttach.m_pAttached.SetPath(oSStringRef("scene:Attached"));
    f.m_oCinematic.RegisterAll();
    f.m_oCinematic.PostGameRegisterAll();
    pBloc->Start(At(0.0f));
    EXPECT_FALSE(pBloc->IsActive()) << "the owner has no skeleton: no bone";
    // An update after a start that found no bone must leave the object where it was placed.
    pBloc->Update(At(0.5f));
    ExpectNear(pAttached->GetWorldPosition(), oCVec3(1, 2, 3));
    pBloc->Stop(At(1.0f));
    f.m_oCinematic.UnregisterAll();
    EXPECT_EQ(pBloc->m_oAttach.m_pAttached.GetTarget(), nullptr);
    // Without a resolved bone the index is -1.
    EXPECT_EQ(pBloc->m_oAttach.m_oBone.GetBoneIndex(), -1);

    // Its stored form is the attachment's, after the duration.
    pBloc->m_fDuration = 2.5f;
    const std::vector<uint8_t> vSaved = oSaveBinary(pBloc);
    oCGoBoneAttachCineBloc oBack;
    ASSERT_TRUE(oLoadBinary(vSaved, &oBack));
    EXPECT_EQ(oBack.m_fDuration, 2.5f);
    EXPECT_STREQ(oBack.m_oAttach.m_oBone.m_sBoneName.GetText(), "hand");
    EXPECT_STREQ(oBack.m_oAttach.m_pAttached.GetPath().GetText(), "scene:Attached");
    // Saving the loaded bloc again and comparing all bytes also covers the fields not checked one
    // by one above. The copy below is held to the same bytes.
    EXPECT_EQ(oSaveBinary(&oBack), vSaved);
    oCGoBoneAttachCineBloc oCopy(oBack);
    EXPECT_EQ(oSaveBinary(&oCopy), vSaved);
}

TEST(oCShowHideCineBloc, HidesOrShowsForTheSpanAndTheOppositeAfter)
{
    oSObjectScene f;
    oCDynPosRotGo* pCrate = f.Placed("Crate", oCVec3());
    auto* pBloc = f.Bloc<oCShowHideCineBloc>();
    pBloc->m_pGo.SetPath(oSStringRef("scene:Crate"));
    pBloc->m_bForceLightVisibility = true; // no light: only shown or hidden
    f.m_oCinematic.RegisterAll();
    ASSERT_EQ(pBloc->m_pGo.GetTarget(), pCrate) << "resolved at registration";
    // The object starts once visible and once hidden, with the same results expected. The stop
    // writes the opposite of m_bShow and does not bring back the earlier state.
    for (bool bBefore : {true, false})
    {
        pCrate->SetVisible(bBefore);
        pBloc->m_bShow = false;
        pBloc->Start(At(0.0f));
        EXPECT_FALSE(pCrate->IsVisible());
        pBloc->Update(At(0.5f));
        pBloc->Stop(At(1.0f));
        EXPECT_TRUE(pCrate->IsVisible()) << "shown at the end whatever it was";
        pBloc->m_bShow = true;
        pBloc->Start(At(0.0f));
        EXPECT_TRUE(pCrate->IsVisible());
        pBloc->Stop(At(1.0f));
        EXPECT_FALSE(pCrate->IsVisible());
    }
    // The flag is set to force lights, but the crate is none, so no light flag may have been
    // saved.
    EXPECT_EQ(pBloc->GetSavedLightFlag(), oCShowHideCineBloc::NothingSaved);
    f.m_oCinematic.UnregisterAll();
    EXPECT_EQ(pBloc->m_pGo.GetTarget(), nullptr);
    oSCheckReport oReport;
    pBloc->m_pGo.SetPath(oSStringRef("level:Ghost"));
    pBloc->CheckData(0, oReport, nullptr);
    EXPECT_EQ(CountEntries(oReport, "Unknown Go in show/hide"), 1u);
}

// The camera flag and the visibility are separate states of a light: the first is saved at the
// start and brought back at the stop, the second is set to the opposite of m_bShow.
TEST(oCShowHideCineBloc, AForcedLightStaysOnUnlessItRefusesCameras)
{
    oSObjectScene f;
    auto* pLight = f.Object<oCOmniLightGo>("Lamp");
    auto* pBloc = f.Bloc<oCShowHideCineBloc>();
    pBloc->m_pGo.SetPath(oSStringRef("scene:Lamp"));
    pBloc->m_bForceLightVisibility = true;
    f.m_oCinematic.RegisterAll();
    pLight->SetCameraEnabled(false);
    pBloc->Start(At(0.0f));
    EXPECT_TRUE(pLight->m_bCameraEnabled);
    // 0 is the saved flag of a light that was off, which is a different value from NothingSaved.
    EXPECT_EQ(pBloc->GetSavedLightFlag(), 0);
    pLight->SetCameraEnabled(false); // a camera switched it off meanwhile
    // Each update has to force the flag again, since forcing it only at the start would leave the
    // light dark after the switch above.
    pBloc->Update(At(0.5f));
    EXPECT_TRUE(pLight->m_bCameraEnabled);
    pBloc->Stop(At(1.0f));
    EXPECT_FALSE(pLight->m_bCameraEnabled) << "the saved flag comes back";
    // m_bShow still has its default, true, so the stop hides the light.
    EXPECT_FALSE(pLight->IsVisible());

    // A light that refuses camera switching keeps its flag; only its
    // visibility changes.
    pLight->m_bIgnoreCameraActivation = true;
    pBloc->m_bShow = false;
    pBloc->Start(At(0.0f));
    EXPECT_FALSE(pLight->m_bCameraEnabled);
    EXPECT_FALSE(pLight->IsVisible());
    pBloc->Update(At(0.5f));
    EXPECT_FALSE(pLight->m_bCameraEnabled);
    pBloc->Stop(At(1.0f));
    EXPECT_FALSE(pLight->m_bCameraEnabled);
    EXPECT_TRUE(pLight->IsVisible());
}

TEST(oCShowHideCineBloc, OldVersionsLoadWithTheirDefaults)
{
    oCShowHideCineBloc oSaved;
    oSaved.m_fDuration = 2.0f;
    oSaved.m_bShow = false;
    oSaved.m_bWarnIfNotFound = false;
    oSaved.m_bForceLightVisibility = true;
    const std::vector<uint8_t> vSaved = oSaveBinary(&oSaved);
    {
        oCShowHideCineBloc oBack;
        ASSERT_TRUE(oLoadBinary(vSaved, &oBack));
        EXPECT_FALSE(oBack.m_bShow);
        EXPECT_FALSE(oBack.m_bWarnIfNotFound);
        EXPECT_TRUE(oBack.m_bForceLightVisibility);
        EXPECT_EQ(oSaveBinary(&oBack), vSaved);
    }
    // The three flags as version 4 stores them: show, warn, force light visibility. With the end
    // mark behind them they form the run of bytes to be replaced.
    oCBinaryFileBuilder oFlags;
    oFlags.Byte(0).Byte(0).Byte(1).End();
    struct oSRow
    {
        std::uint32_t m_uMinor;
        std::vector<uint8_t> m_vFlags;
        bool m_bShow, m_bWarn, m_bForce;
    };
    // Version 0 stores no flag, version 1 only the warning, versions 2 and 3 the warning and the
    // forced light. The bytes {0, 1} therefore mean no warning and a forced light, and show takes
    // its default, true.
    const oSRow aRows[] = {
        {0, {}, true, true, false},
        {1, {0}, true, false, false},
        {2, {0, 1}, true, false, true},
        {3, {0, 1}, true, false, true},
    };
    for (const oSRow& r : aRows)
    {
        std::vector<uint8_t> v = vSaved;
        Splice(v, ClassEntry("oCShowHideCineBloc", oCShowHideCineBloc::ClassId, 4),
               ClassEntry("oCShowHideCineBloc", oCShowHideCineBloc::ClassId, r.m_uMinor));
        oCBinaryFileBuilder oOld;
        for (uint8_t u : r.m_vFlags)
            oOld.Byte(u);
        oOld.End();
        Splice(v, oFlags, oOld);
        oCShowHideCineBloc oBack;
        // Each member is set to the opposite of its default first, so a default found after
        // loading was written by the load and not left from the constructor.
        oBack.m_bShow = false;
        oBack.m_bWarnIfNotFound = false;
        oBack.m_bForceLightVisibility = true;
        ASSERT_TRUE(oLoadBinary(v, &oBack)) << r.m_uMinor;
        EXPECT_EQ(oBack.m_bShow, r.m_bShow) << r.m_uMinor;
        EXPECT_EQ(oBack.m_bWarnIfNotFound, r.m_bWarn) << r.m_uMinor;
        EXPECT_EQ(oBack.m_bForceLightVisibility, r.m_bForce) << r.m_uMinor;
        EXPECT_EQ(oBack.m_fDuration, 2.0f);
    }
}
