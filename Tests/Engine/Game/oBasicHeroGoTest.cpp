// The basic hero in a started scene on a fake clock: stick input relative to
// the world and to the view, the yaw's wrap, aim mode with its cameras,
// marker and detectors in reach, the control probe, AI moves, leaving the
// step at stop, and its stored form.

#include "../World/GameObjects/Calls/GameCallTestObjects.h"
#include "../World/GameObjects/HookedSetterGo.h"
#include "../World/GameObjects/States/GoStateTestObjects.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Game/Hero/oCBasicHeroGo.h"
#include "Engine/Camera/Objects/oCBasicCamGo.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Physics/oCBulletWorld.h"
#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Render/Resources/Meshes/oIMeshClipPlayer.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/World/GameObjects/Periphery/oCDummyGo.h"
#include "Engine/World/GameObjects/Standard/oCDetectorGo.h"
#include "Engine/World/Levels/oCGameLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace oBasicHeroGoTest
{
constexpr float Pi = 3.14159265358979f;

// The journal's invoked tags, without registrations and senders.
std::string Calls()
{
    std::string sOut;
    const std::string& rsJournal = GameCallJournal();
    std::size_t uAt = 0;
    while (uAt < rsJournal.size())
    {
        std::size_t uEnd = rsJournal.find(' ', uAt);
        if (uEnd == std::string::npos)
            uEnd = rsJournal.size();
        const std::string sWord = rsJournal.substr(uAt, uEnd - uAt);
        if (!sWord.empty() && sWord.rfind("reg:", 0) != 0 && sWord.rfind("unreg:", 0) != 0 &&
            sWord.rfind("treg:", 0) != 0 && sWord.rfind("eval", 0) != 0)
            sOut += sWord.substr(0, sWord.find('@')) + " ";
        uAt = uEnd + 1;
    }
    return sOut;
}

class oCBasicHeroFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oInputResetKeys();
        GameCallJournal().clear();
        m_oTest.m_oScene.AddContext(&m_oCameras);
        m_pLevel = m_oTest.NewLevel("L");
    }
    void TearDown() override
    {
        oInputResetKeys();
        EXPECT_TRUE(m_oTest.m_oScene.GetLevelManager().UnloadAll());
        m_oTest.m_oScene.RemoveContext(&m_oCameras);
    }

    template <class C> C* New(const char* a_pszName)
    {
        auto* pObject = static_cast<C*>(oCreateSerializable(C::GetStaticMetaClass()));
        pObject->SetName(oCString(a_pszName));
        return pObject;
    }
    // A hero at the origin facing +z, world-space stick, signals logging
    // their initials.
    oCBasicHeroGo* NewHero()
    {
        auto* pHero = New<oCBasicHeroGo>("Hero");
        pHero->m_bWorldSpaceStick = true;
        pHero->m_oTargetInReachSignal.AddCall(NewTestCall("In"));
        pHero->m_oTargetOutOfReachSignal.AddCall(NewTestCall("Out"));
        pHero->m_oActionSignal.AddCall(NewTestCall("Act"));
        pHero->m_oAimStartSignal.AddCall(NewTestCall("AimOn"));
        pHero->m_oAimEndSignal.AddCall(NewTestCall("AimOff"));
        pHero->m_oAiMoveDoneSignal.AddCall(NewTestCall("Done"));
        return pHero;
    }
    void Join(oCGameObject* a_pObject) { m_pLevel->m_oLevel.AddObject(a_pObject); }
    void Start() { m_oTest.m_oScene.Start(); }
    void Stick(oCBasicHeroGo* a_pHero, float a_fX, float a_fY)
    {
        a_pHero->m_oStick.m_oStickKeys.m_bOverride = true;
        a_pHero->m_oStick.m_oStickKeys.m_afOverride[0] = a_fX;
        a_pHero->m_oStick.m_oStickKeys.m_afOverride[1] = a_fY;
    }
    // A frame of a_fDelta seconds with the keys' frame flags cleared
    // first, then the calls it queued.
    std::string Frame(float a_fDelta = 0.1f)
    {
        GameCallJournal().clear();
        const float fTotal = m_oTest.m_oScene.GetGameTime().m_fTotal + a_fDelta;
        m_oTest.m_oScene.Frame(oSTime{a_fDelta, fTotal});
        m_oTest.m_oScene.GetGameCallStep().Run(m_oTest.m_oScene.GetGameTime());
        for (std::uint32_t uKey = 1; uKey < oInputKeyCount; ++uKey)
            oGetInputKeyState(uKey).Refresh(0.0f);
        return Calls();
    }
    static void Press(const char* a_pszKey) { oGetInputKeyState(oInputKeyByName(a_pszKey)).ForcePress(0.0f); }
    static void Release(const char* a_pszKey) { oGetInputKeyState(oInputKeyByName(a_pszKey)).ForceRelease(); }
    bool HasStep()
    {
        return m_oTest.m_oScene.GetMainScheduler().FindStep(oCBasicHeroGo::UpdatePriority,
                                                            oCBasicHeroGo::ClassId) != nullptr;
    }

    oCGoStateTestScene m_oTest;
    oCCameraSceneContext m_oCameras;
    oSLoadedLevel* m_pLevel = nullptr;
};

// World-space and view-relative sticks: the dead zone, walking, running
// past the threshold, and a direction behind the hero turning it in place.
TEST_F(oCBasicHeroFixture, StickMovesTurnsAndRunsByItsValue)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bWorld;
        float m_fX, m_fY;
        float m_fDistance; // travelled in 1 s (0.1 s frames)
        bool m_bTurned;
        oCBasicHeroGo::EAnim m_eAnim;
    };
    const oSCase aCases[] = {
        {"inside the dead zone", true, 0.3f, -0.4f, 0.0f, false, oCBasicHeroGo::AnimIdle},
        {"just outside it walks", true, 0.0f, -0.5f, 0.5f, false, oCBasicHeroGo::AnimWalk},
        {"past 0.6 it runs", true, 0.0f, -0.8f, 1.6f, false, oCBasicHeroGo::AnimRun},
        {"sideways turns", true, 0.9f, 0.0f, 0.0f, true, oCBasicHeroGo::AnimTurn},
        // The view looks along +z, as the hero faces: up on the stick is ahead.
        {"view ahead walks", false, 0.0f, -0.5f, 0.5f, false, oCBasicHeroGo::AnimWalk},
        // Pulled back: behind the hero, it turns in place at full speed.
        {"view behind turns in place", false, 0.0f, 0.9f, 0.0f, true, oCBasicHeroGo::AnimTurn},
    };
    m_oCameras.GetMain().SetPositionTarget(oCVec3(0.0f, 2.0f, -5.0f), oCVec3(0.0f, 2.0f, 0.0f));
    Start();
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCBasicHeroGo* pHero = NewHero();
        pHero->m_bWorldSpaceStick = rCase.m_bWorld;
        Join(pHero);
        ASSERT_TRUE(pHero->IsInStep());
        Stick(pHero, rCase.m_fX, rCase.m_fY);
        for (int i = 0; i < 10; ++i)
            Frame(0.1f);
        EXPECT_NEAR(pHero->GetWorldPosition().Length(), rCase.m_fDistance, 1e-4f);
        EXPECT_EQ(std::fabs(pHero->GetYaw()) > 0.01f, rCase.m_bTurned);
        EXPECT_EQ(pHero->GetAnimationChoice(), rCase.m_eAnim);
        if (rCase.m_eAnim == oCBasicHeroGo::AnimTurn && !rCase.m_bWorld)
            EXPECT_NEAR(std::fabs(pHero->GetYaw()), 0.5f * Pi, 1e-3f); // full speed, pi/2 per second
        m_pLevel->m_oLevel.RemoveObject(pHero);
        oDestroySerializable(pHero);
    }
}

// Turning past pi continues from -pi; values far outside or not finite
// come back into [-pi, pi) at once.
TEST(oBasicHeroYaw, WrapsIntoOneTurn)
{
    struct oSCase
    {
        float m_fIn;
        float m_fOut;
    };
    const float fInf = std::numeric_limits<float>::infinity();
    const oSCase aCases[] = {
        {0.5f, 0.5f},           {Pi + 0.25f, -Pi + 0.25f}, {-Pi - 0.25f, Pi - 0.25f},
        {7.0f * Pi, -Pi},       {-Pi, -Pi},                {std::nanf(""), 0.0f},
        {fInf, 0.0f},           {-fInf, 0.0f},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_fIn);
        const float fOut = oCBasicHeroGo::WrapYaw(rCase.m_fIn);
        EXPECT_NEAR(fOut, rCase.m_fOut, 1e-4f);
        EXPECT_GE(fOut, -Pi);
        EXPECT_LT(fOut, Pi);
    }
    // Huge values land inside the turn without stepping through it.
    const float fHuge = oCBasicHeroGo::WrapYaw(1e30f);
    EXPECT_GE(fHuge, -Pi);
    EXPECT_LT(fHuge, Pi);
}

TEST_F(oCBasicHeroFixture, TurningPastPiKeepsTheRotationSmooth)
{
    Start();
    oCBasicHeroGo* pHero = NewHero();
    Join(pHero);
    pHero->SetYaw(Pi - 0.2f);
    Stick(pHero, -1.0f, 0.0f); // turn := +1, pi/20 a frame
    Frame(0.1f);
    const oCQuaternion qBefore = pHero->GetWorldRotation();
    Frame(0.1f);
    EXPECT_NEAR(pHero->GetYaw(), -Pi + 0.114f, 1e-3f);
    // The same orientation as Pi + 0.107: the quaternion only changes sign.
    const oCQuaternion qAfter = pHero->GetWorldRotation();
    EXPECT_NEAR(std::fabs(qBefore.m_fX * qAfter.m_fX + qBefore.m_fY * qAfter.m_fY + qBefore.m_fZ * qAfter.m_fZ +
                          qBefore.m_fW * qAfter.m_fW),
                std::cos(0.157f * 0.5f), 1e-3f);
}

// Ctrl freezes the stick and shows the aim camera; release hands back; the
// start and end signals fire once each, and only with both cameras linked.
// The cameras switch only when both pointers hold basic follow cameras: an
// object of another class under a camera's name counts as no camera.
TEST_F(oCBasicHeroFixture, AimModeSwitchesCamerasAndSignalsOnce)
{
    enum class eCameras
    {
        Both,
        NoAimCamera,
        AimCameraOfAnotherClass,
    };
    for (const eCameras e : {eCameras::Both, eCameras::NoAimCamera, eCameras::AimCameraOfAnotherClass})
    {
        SCOPED_TRACE(int(e));
        const bool bCameras = e == eCameras::Both;
        auto* pCamera = New<oCBasicCamGo>("Cam");
        oCGameObject* pAimCamera = e == eCameras::AimCameraOfAnotherClass
                                       ? static_cast<oCGameObject*>(New<oCDummyGo>("AimCam"))
                                       : static_cast<oCGameObject*>(New<oCBasicCamGo>("AimCam"));
        Join(pCamera);
        Join(pAimCamera);
        oCBasicHeroGo* pHero = NewHero();
        pHero->m_pCamera.SetPath(oCString("level:Cam"));
        if (e != eCameras::NoAimCamera)
            pHero->m_pAimCamera.SetPath(oCString("level:AimCam"));
        Join(pHero);
        m_oTest.m_oScene.Start();
        EXPECT_EQ(pHero->m_pCamera.Get(), pCamera);
        EXPECT_EQ(pHero->m_pAimCamera.Get(), bCameras ? pAimCamera : nullptr);
        Stick(pHero, 0.0f, -1.0f);
        Press("Ctrl");
        EXPECT_EQ(Frame(), bCameras ? "AimOn " : "");
        EXPECT_EQ(Frame(), "");
        EXPECT_EQ(pHero->GetWorldPosition().Length(), 0.0f);
        EXPECT_EQ(pAimCamera->IsVisible(), true);
        EXPECT_EQ(pCamera->IsVisible(), !bCameras);
        Release("Ctrl");
        EXPECT_EQ(Frame(), bCameras ? "AimOff " : "");
        EXPECT_EQ(Frame(), "");
        EXPECT_GT(pHero->GetWorldPosition().Length(), 0.0f);
        EXPECT_TRUE(pCamera->IsVisible());
        EXPECT_EQ(pAimCamera->IsVisible(), !bCameras);
        m_oTest.m_oScene.Stop();
        for (oCGameObject* pObject : {static_cast<oCGameObject*>(pHero), static_cast<oCGameObject*>(pCamera),
                                      pAimCamera})
        {
            m_pLevel->m_oLevel.RemoveObject(pObject);
            oDestroySerializable(pObject);
        }
    }
}

// The view's line meets detectors in list order: the first met decides
// (within reach: in reach and Return fires its enter then the action;
// beyond: out of reach, the later ones unseen).
TEST_F(oCBasicHeroFixture, AimedDetectorsInReachTakeTheActionKey)
{
    struct oSCase
    {
        const char* m_pName;
        float m_fFirstZ;  // the first detector's distance along the view
        float m_fSecondZ; // a second one, nearer in the list after it
        bool m_bProbeTrue;
        const char* m_pAimFrame;
        const char* m_pActionFrame;
    };
    const oSCase aCases[] = {
        {"in reach", 5.0f, 0.0f, true, "In ", "Act E "},
        {"beyond reach ends the scan", 20.0f, 5.0f, true, "", ""},
        {"probe refuses the key", 5.0f, 0.0f, false, "In ", ""},
    };
    m_oCameras.GetMain().SetPositionTarget(oCVec3(0.0f, 1.0f, 0.0f), oCVec3(0.0f, 1.0f, 1.0f));
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCTVector<oCGameObject*> vpObjects;
        for (const float fZ : {rCase.m_fFirstZ, rCase.m_fSecondZ})
        {
            if (fZ == 0.0f)
                continue;
            auto* pDetector = New<oCDetectorGo>(fZ == rCase.m_fFirstZ ? "D1" : "D2");
            pDetector->SetPosition(oCVec3(0.0f, 1.0f, fZ));
            pDetector->m_oEnterSignal.AddCall(NewTestCall("E"));
            Join(pDetector);
            vpObjects.Add(pDetector);
        }
        oCBasicHeroGo* pHero = NewHero();
        if (!rCase.m_bProbeTrue)
            pHero->m_oControlProbe.SetTest(NewTestTest("p", 0));
        Join(pHero);
        vpObjects.Add(pHero);
        m_oTest.m_oScene.Start();
        Press("Ctrl");
        EXPECT_EQ(Frame(), rCase.m_pAimFrame);
        Press("Return");
        // Calls queued in one frame run newest first.
        EXPECT_EQ(Frame(), rCase.m_pActionFrame);
        Release("Ctrl");
        EXPECT_EQ(Frame(), std::string(rCase.m_pAimFrame).empty() ? "" : "Out ");
        EXPECT_FALSE(pHero->IsInReach());
        m_oTest.m_oScene.Stop();
        for (oCGameObject* pObject : vpObjects)
        {
            m_pLevel->m_oLevel.RemoveObject(pObject);
            oDestroySerializable(pObject);
        }
    }
}

// The aim marker is placed where the view's line meets the world, turned
// to the hero and shown. Its setters, its listeners or its showing may
// destroy it (it is placed no further and not shown; the hero goes on) or
// the hero (the hero's update ends there).
TEST_F(oCBasicHeroFixture, AnAimMarkerThatDestroysItselfOrTheHeroWhilePlacedEndsItsPlacement)
{
    enum class oEStep
    {
        None,
        PositionSetter,
        PositionNotice,
        RotationSetter,
        RotationNotice,
        Shown,
    };
    struct oCHookedGo : oTHookedSetterGo<oCDummyGo, oEStep, oEStep::PositionSetter, oEStep::RotationSetter>
    {
        int m_iTold = 0;
        void SetVisible(bool a_bVisible) override
        {
            oCDummyGo::SetVisible(a_bVisible);
            Hook(oEStep::Shown);
        }
        static void Changed(void* a_p, std::uint32_t a_uFlags)
        {
            auto* pThis = static_cast<oCHookedGo*>(a_p);
            ++pThis->m_iTold;
            pThis->Hook(a_uFlags == oCGameObject::PositionChanged ? oEStep::PositionNotice : oEStep::RotationNotice);
        }
    };
    const struct
    {
        const char* m_pWhat;
        oEStep m_eAt;
        bool m_bHeroGoes; // else the marker goes
        int m_iTold;      // the marker's transform notices
    } aCases[] = {
        {"kept", oEStep::None, false, 2},
        {"the marker at its position setter", oEStep::PositionSetter, false, 0},
        {"the marker at its position notice", oEStep::PositionNotice, false, 1},
        {"the marker at its rotation setter", oEStep::RotationSetter, false, 1},
        {"the hero at the marker's position setter", oEStep::PositionSetter, true, 0},
        {"the hero at the marker's position notice", oEStep::PositionNotice, true, 1},
        {"the hero at the marker's rotation setter", oEStep::RotationSetter, true, 1},
        {"the hero at the marker's rotation notice", oEStep::RotationNotice, true, 2},
        {"the hero when the marker is shown", oEStep::Shown, true, 2},
    };
    m_oCameras.GetMain().SetPositionTarget(oCVec3(0.0f, 1.0f, 0.0f), oCVec3(0.0f, 1.0f, 1.0f));
    oCBulletWorld oWorld;
    oIStaticBox* pBox = oWorld.CreateStaticBox(oPhysicFilterAll, oCVec3(0.5f, 0.5f, 0.5f), nullptr);
    pBox->SetPosition(oCVec3(0.0f, 1.0f, 5.0f));
    pBox->SetEnabled(true);
    m_oTest.m_oScene.m_pPhysicWorld = &oWorld;
    for (const auto& r : aCases)
    {
        SCOPED_TRACE(r.m_pWhat);
        auto* pMarker = new oCHookedGo;
        pMarker->SetName(oCString("Marker"));
        Join(pMarker);
        oCBasicHeroGo* pHero = NewHero();
        pHero->m_pAimMarker.SetPath(oCString("level:Marker"));
        Join(pHero);
        m_oTest.m_oScene.Start();
        const oSGoTransformListener oListener{pMarker, &oCHookedGo::Changed};
        pMarker->SetTransformListener(oListener, oListener, true);
        pMarker->SetVisible(false);
        const oCLifeGuard oMarkerAlive(pMarker->GetObjectLife()), oHeroAlive(pHero->GetObjectLife());
        pMarker->m_eAt = r.m_eAt;
        pMarker->m_fnHook = [this, pMarker, pHero, bHero = r.m_bHeroGoes] {
            oCGameObject* pGone = bHero ? static_cast<oCGameObject*>(pHero) : pMarker;
            m_pLevel->m_oLevel.RemoveObject(pGone);
            if (bHero)
                oDestroySerializable(pHero);
            else
                delete pMarker;
        };
        Press("Ctrl");
        Frame();
        EXPECT_EQ(oMarkerAlive.IsAlive(), r.m_bHeroGoes || r.m_eAt == oEStep::None);
        EXPECT_EQ(oHeroAlive.IsAlive(), !r.m_bHeroGoes);
        if (oMarkerAlive.IsAlive())
        {
            EXPECT_EQ(pMarker->m_iTold, r.m_iTold);
            EXPECT_NEAR(pMarker->GetWorldPosition().m_fZ, 4.5f, 1e-3f);
            EXPECT_EQ(pMarker->IsVisible(), !r.m_bHeroGoes || r.m_eAt == oEStep::Shown);
        }
        Release("Ctrl");
        if (oHeroAlive.IsAlive())
            Frame();
        m_oTest.m_oScene.Stop();
        for (oCGameObject* pObject : {static_cast<oCGameObject*>(pHero), static_cast<oCGameObject*>(pMarker)})
        {
            if (!(pObject == pHero ? oHeroAlive : oMarkerAlive).IsAlive())
                continue;
            m_pLevel->m_oLevel.RemoveObject(pObject);
            if (pObject == pHero)
                oDestroySerializable(pObject);
            else
                delete pMarker;
        }
    }
    m_oTest.m_oScene.m_pPhysicWorld = nullptr;
    oWorld.DestroyStaticBox(pBox);
}

// An AI move: far away it walks there (a hero without physics also
// climbing), then near it turns to the destination's facing and fires done
// once.
TEST_F(oCBasicHeroFixture, AiMoveArrivesAndTurnsToTheFacing)
{
    auto* pGoal = New<oCDummyGo>("Goal");
    pGoal->SetPosition(oCVec3(0.0f, 1.0f, 3.0f));
    const float fHalf = std::sqrt(0.5f);
    pGoal->SetRotation(oCQuaternion(0.0f, fHalf, 0.0f, fHalf)); // facing +x
    Join(pGoal);
    oCBasicHeroGo* pHero = NewHero();
    Join(pHero);
    // A detector around the hero's start sends it on its enter.
    auto* pTrigger = New<oCDetectorGo>("Trigger");
    pTrigger->m_bAutoDeactivate = true;
    pTrigger->m_vpTargets.AddPath(oSStringRef("level:Hero"));
    auto* pCall = NewGameCallObject<oCBasicHeroAiMoveCall>();
    pCall->m_pHero.SetPath(oCString("level:Hero"));
    pCall->m_pDestination.SetPath(oCString("level:Goal"));
    pTrigger->m_oEnterSignal.AddCall(pCall);
    Join(pTrigger);
    Start();
    Stick(pHero, 1.0f, 0.0f); // ignored while moving
    Frame(0.1f);
    EXPECT_TRUE(pCall->WasInvoked());
    ASSERT_TRUE(pHero->IsAiActive());
    std::string sCalls;
    int iFrames = 0;
    for (; iFrames < 100 && pHero->IsAiActive(); ++iFrames)
        sCalls += Frame(0.1f);
    EXPECT_EQ(sCalls, "Done ");
    EXPECT_LT((pHero->GetWorldPosition() - oCVec3(0.0f, 1.0f, 3.0f)).Length(), pHero->GetArrivalDistance());
    EXPECT_GT(pHero->GetWorldPosition().m_fY, 0.5f);
    EXPECT_NEAR(pHero->GetYaw(), 0.5f * Pi, 0.11f);
    EXPECT_EQ(Frame(0.1f), "");
}

TEST(oBasicHeroAiMoveCall, WithoutHeroNothingIsInvoked)
{
    oCBasicHeroAiMoveCall oCall;
    oCall.Invoke();
    EXPECT_FALSE(oCall.WasInvoked());
    oCString sLabel;
    oCall.m_pHero.SetPath(oCString("level:H"));
    oCall.m_pDestination.SetPath(oCString("level:D"));
    oCall.AppendLabel(sLabel);
    EXPECT_STREQ(sLabel.GetText(), "Ai Move level:H to level:D");
}

// A hero hidden after it started still leaves the step at stop: it must
// not stay scheduled once destroyed.
TEST_F(oCBasicHeroFixture, LeavesTheStepAtStopEvenWhenHidden)
{
    oCBasicHeroGo* pHero = NewHero();
    Join(pHero);
    Start();
    ASSERT_TRUE(HasStep());
    pHero->SetVisible(false);
    m_oTest.m_oScene.Stop();
    EXPECT_FALSE(pHero->IsInStep());
    EXPECT_FALSE(HasStep());
    m_pLevel->m_oLevel.RemoveObject(pHero);
    oDestroySerializable(pHero);
    Start();
    Frame();
}

// A hero set to move by physics in a scene without a physics world has no
// body to follow: it stays where it stands rather than at the origin.
TEST_F(oCBasicHeroFixture, PhysicsHeroWithoutWorldStaysPut)
{
    oCBasicHeroGo* pHero = NewHero();
    pHero->m_bUsePhysics = true;
    pHero->SetPosition(oCVec3(1.0f, 0.0f, 2.0f));
    Join(pHero);
    Start();
    Stick(pHero, 0.0f, -1.0f);
    Frame();
    EXPECT_EQ(pHero->GetWorldPosition(), oCVec3(1.0f, 0.0f, 2.0f));
    EXPECT_EQ(pHero->GetAnimationChoice(), oCBasicHeroGo::AnimRun);
}

namespace oBasicHeroGoTest
{
// What the hero asks of the animation library, written down: a player that
// logs each clip it is asked to play with the blend time, and clips found
// by their reference's path (any resource stands for a clip here).
struct oSPlay
{
    std::string m_sClip;
    float m_fBlend;
    bool m_bLoop;
};
class oCLoggingClipPlayer : public oIMeshClipPlayer
{
public:
    explicit oCLoggingClipPlayer(std::vector<oSPlay>& a_rvLog, const std::map<const oIResource*, std::string>& a_rNames)
        : m_rvLog(a_rvLog), m_rNames(a_rNames)
    {
    }
    void Play(oIResource* a_pClip, const oSMeshClipRequest& a_rRequest, float a_fBlendTime) override
    {
        const auto it = m_rNames.find(a_pClip);
        m_rvLog.push_back({it == m_rNames.end() ? "?" : it->second, a_fBlendTime, a_rRequest.m_bLoop});
        m_pCurrent = a_pClip;
    }
    void Stop() override { m_pCurrent = nullptr; }
    void Clear() override { m_pCurrent = nullptr; }
    void SetSpeed(float) override {}
    const oIResource* GetCurrentClip() const override { return m_pCurrent; }
    float GetCurrentTime() const override { return 0.0f; }
    float GetCurrentSpeed() const override { return 1.0f; }
    void Advance(const oSTime&, oCAnimGraphic3dObject&) override {}

private:
    std::vector<oSPlay>& m_rvLog;
    const std::map<const oIResource*, std::string>& m_rNames;
    const oIResource* m_pCurrent = nullptr;
};
class oCLoggingClipService : public oIMeshClipService
{
public:
    std::unique_ptr<oIMeshClipPlayer> MakePlayer(oCAnimGraphic3dObject&) override
    {
        return std::make_unique<oCLoggingClipPlayer>(m_vPlays, m_oNames);
    }
    oIMetaClass* GetClipClass() const override { return nullptr; }
    void FindClip(const oCResourceRef& a_rRef, oCTResourcePtr<oIResource>& a_rHolder) override
    {
        const std::string sPath = a_rRef.GetPath().GetText();
        for (const auto& [pClip, sName] : m_oNames)
            if (sName == sPath)
                a_rHolder.Assign(const_cast<oIResource*>(pClip));
    }
    bool HasLoadError(const oIResource&) const override { return false; }
    float GetDuration(const oIResource&) const override { return 1.0f; }

    std::vector<oSPlay> m_vPlays;
    std::map<const oIResource*, std::string> m_oNames;
};
} // namespace oBasicHeroGoTest

// With an animated body the hero plays its clips: idle at once at start,
// then each change of the chosen animation cross-fades over 0.25 s, looping;
// a choice whose clip is not loaded keeps the clip that plays.
TEST_F(oCBasicHeroFixture, AChangeOfAnimationCrossFadesToItsClip)
{
    using namespace oBasicHeroGoTest;
    oSResourceManager::Get().Start();
    oCLoggingClipService oService;
    oIMeshClipService* pPrevious = oGetMeshClipService();
    oSetMeshClipService(&oService);
    oCTResourcePtr<oCSkeleton> pSkeleton = oNewDynamicResource(oCSkeleton::GetLibrary(), 0);
    pSkeleton->AddBone(oCString("root"));
    pSkeleton->Rebuild();
    oCTResourcePtr<oCGeometry> pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
    pGeometry->m_pSkeleton.Assign(pSkeleton.Get());
    std::vector<oCTResourcePtr<oCSkeleton>> vClips;
    for (const char* pName : {"idle", "walk", "run"})
    {
        vClips.push_back(oNewDynamicResource(oCSkeleton::GetLibrary(), 0));
        oService.m_oNames[vClips.back().Get()] = pName;
    }
    {
        oCAnimGraphic3dObject oBody;
        oBody.SetGeometry(pGeometry.Get());
        oCBasicHeroGo* pHero = NewHero();
        pHero->m_oAnimatedBody.m_pObject = &oBody;
        pHero->m_rIdleAnim.Set(oSStringRef("MeshClips"), oSStringRef("idle"));
        pHero->m_rWalkAnim.Set(oSStringRef("MeshClips"), oSStringRef("walk"));
        pHero->m_rRunAnim.Set(oSStringRef("MeshClips"), oSStringRef("run"));
        pHero->m_rTurnAnim.Set(oSStringRef("MeshClips"), oSStringRef("turn")); // not loaded
        Join(pHero);
        Start();
        ASSERT_EQ(oService.m_vPlays.size(), 1u);
        EXPECT_EQ(oService.m_vPlays[0].m_sClip, "idle");
        EXPECT_EQ(oService.m_vPlays[0].m_fBlend, 0.0f) << "at once";
        struct oSStep
        {
            float m_fX, m_fY;
            const char* m_pcClip; // the last clip asked for
            std::size_t m_uPlays;
        };
        const oSStep aSteps[] = {
            {0.0f, 0.0f, "idle", 1},  {0.0f, -0.5f, "walk", 2}, {0.0f, -0.5f, "walk", 2},
            {0.0f, -0.9f, "run", 3},  {0.9f, 0.0f, "run", 3},   {0.0f, 0.0f, "idle", 4},
        };
        for (const oSStep& rStep : aSteps)
        {
            SCOPED_TRACE(rStep.m_pcClip);
            Stick(pHero, rStep.m_fX, rStep.m_fY);
            Frame(0.1f);
            ASSERT_EQ(oService.m_vPlays.size(), rStep.m_uPlays);
            EXPECT_EQ(oService.m_vPlays.back().m_sClip, rStep.m_pcClip);
            if (rStep.m_uPlays > 1)
                EXPECT_EQ(oService.m_vPlays.back().m_fBlend, oCBasicHeroGo::AnimBlendTime);
            EXPECT_TRUE(oService.m_vPlays.back().m_bLoop);
        }
        m_pLevel->m_oLevel.RemoveObject(pHero);
        oDestroySerializable(pHero);
        oBody.ClearGeometry();
    }
    vClips.clear();
    pGeometry.Release();
    pSkeleton.Release();
    oSetMeshClipService(pPrevious);
    oReleaseMeshResourceLibraries();
}

TEST(oBasicHeroStoredForm, ReadsBackWhatItWrites)
{
    for (const bool bBinary : {true, false})
    {
        SCOPED_TRACE(bBinary ? "binary" : "text");
        oCBasicHeroGo oSource;
        oSource.SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
        oSource.m_fWalkSpeed = 1.5f;
        oSource.m_fRunSpeed = 4.0f;
        oSource.m_fRunThreshold = 0.7f;
        oSource.m_v2StickSmoothing = oCVec2(2.0f, 3.0f);
        oSource.m_bUsePhysics = true;
        oSource.m_bWorldSpaceStick = true;
        oSource.m_bPlayerControlled = false;
        oSource.m_fActionReach = 6.0f;
        oSource.m_oStick.m_fDeadZone = 0.25f;
        oSource.m_oCharacter.m_fWidth = 0.6f;
        oSource.m_pAimMarker.SetPath(oCString("level:Marker"));
        oSource.m_oAiMoveDoneSignal.AddCall(NewTestCall("Done"));
        oSource.m_oJumpSignal.AddCall(NewTestCall("Jump"));
        oCBasicHeroGo oRead;
        if (bBinary)
        {
            oCTVector<uint8_t> vBytes;
            ASSERT_TRUE(SaveToBinaryBuffer(&oSource, vBytes));
            ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
        }
        else
        {
            oCString sText;
            ASSERT_TRUE(SaveToText(&oSource, sText));
            ASSERT_TRUE(LoadFromText(sText, &oRead)) << sText.GetText();
        }
        EXPECT_EQ(oRead.GetPosition(), oCVec3(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(oRead.m_fWalkSpeed, 1.5f);
        EXPECT_EQ(oRead.m_fRunSpeed, 4.0f);
        EXPECT_EQ(oRead.m_fRunThreshold, 0.7f);
        EXPECT_EQ(oRead.m_v2StickSmoothing.m_fY, 3.0f);
        EXPECT_TRUE(oRead.m_bUsePhysics);
        EXPECT_TRUE(oRead.m_bWorldSpaceStick);
        EXPECT_FALSE(oRead.m_bPlayerControlled);
        EXPECT_EQ(oRead.m_fActionReach, 6.0f);
        EXPECT_EQ(oRead.m_oStick.m_fDeadZone, 0.25f);
        EXPECT_EQ(oRead.m_oCharacter.m_fWidth, 0.6f);
        EXPECT_STREQ(oRead.m_pAimMarker.GetPath().GetText(), "level:Marker");
        EXPECT_EQ(oRead.m_oAiMoveDoneSignal.GetAttachedCalls().GetCount(), 1u);
        EXPECT_EQ(oRead.m_oJumpSignal.GetAttachedCalls().GetCount(), 1u);
    }
}

// Older files, cut from the current text form: each minor appends its
// fields, so a file of minor n is the current one up to the last field of
// minor n. What a minor has is read; what it lacks keeps its default.
TEST(oBasicHeroStoredForm, ReadsEveryOlderMinor)
{
    oCBasicHeroGo oSource;
    oSource.m_bWorldSpaceStick = true;
    oSource.m_fRunSpeed = 3.25f; // the line that ends minor 3
    oSource.m_bShowBody = false;
    oSource.m_v2StickSmoothing = oCVec2(4.5f, 5.5f);
    oSource.m_bPlayerControlled = false;
    oSource.m_pAimMarker.SetPath(oCString("level:M"));
    oSource.m_fActionReach = 6.75f;  // ends minor 8
    oSource.m_fRunThreshold = 0.625f; // ends minor 10
    oCString sText;
    ASSERT_TRUE(SaveToText(&oSource, sText));
    std::vector<std::string> vsLines;
    {
        std::string sLine;
        for (const char* p = sText.GetText(); *p; ++p)
            if (*p == '\n')
            {
                vsLines.push_back(sLine);
                sLine.clear();
            }
            else
                sLine += *p;
    }
    std::size_t uRunSpeed = 0;
    for (std::size_t i = 0; i < vsLines.size(); ++i)
        if (vsLines[i] == "f|(null)=3.25")
            uRunSpeed = i;
    ASSERT_NE(uRunSpeed, 0u) << sText.GetText();
    ASSERT_EQ(vsLines[uRunSpeed + 13], "f|(null)=6.75");
    ASSERT_EQ(vsLines[uRunSpeed + 30], "f|(null)=0.625");
    ASSERT_EQ(vsLines[uRunSpeed + 48], "}");
    // The last line of each minor, from the run speed's line.
    const int aiEnd[15] = {-6, -6, -5, 0, 3, 4, 10, 12, 13, 29, 30, 31, 35, 43, 47};
    for (std::uint32_t uMinor = 1; uMinor < 14; ++uMinor)
    {
        SCOPED_TRACE(uMinor);
        const std::size_t uEnd = uRunSpeed + aiEnd[uMinor];
        std::string sOld;
        for (std::size_t i = 0; i <= uEnd; ++i)
            sOld += vsLines[i] + "\n";
        sOld += "}\n";
        const std::string sVersion = "oCBasicHeroGo[41709178](1.14)";
        const std::size_t uAt = sOld.find(sVersion);
        ASSERT_NE(uAt, std::string::npos);
        sOld.replace(uAt, sVersion.size(), "oCBasicHeroGo[41709178](1." + std::to_string(uMinor) + ")");
        oCBasicHeroGo oRead;
        ASSERT_TRUE(LoadFromText(oCString(sOld.c_str()), &oRead)) << sOld;
        EXPECT_EQ(oRead.m_bWorldSpaceStick, uMinor >= 2);
        EXPECT_EQ(oRead.m_fRunSpeed, uMinor >= 3 ? 3.25f : 2.0f);
        EXPECT_EQ(oRead.m_bShowBody, uMinor < 4);
        EXPECT_EQ(oRead.m_v2StickSmoothing.m_fY, uMinor >= 4 ? 5.5f : 0.0f);
        EXPECT_EQ(oRead.m_bPlayerControlled, uMinor < 5);
        EXPECT_EQ(std::string(oRead.m_pAimMarker.GetPath().GetText()), uMinor >= 6 ? "level:M" : "");
        EXPECT_EQ(oRead.m_fActionReach, uMinor >= 8 ? 6.75f : 10.0f);
        EXPECT_EQ(oRead.m_fRunThreshold, uMinor >= 10 ? 0.625f : 0.6f);
    }
}
} // namespace oBasicHeroGoTest
