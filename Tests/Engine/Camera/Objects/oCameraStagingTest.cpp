// Stagings in a started scene with the camera context: precedence through
// parents and priorities, the box test with its margin, switches that cut
// then blend, and the stored versions of stagings and basic cameras.

#include "Kernel/Memory/oMemoryManager.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Camera/Objects/oCCameraStagingGO.h"
#include "Engine/Camera/Objects/oCameraOrientation.h"
#include "Engine/Camera/Objects/oICameraInterfaceGo.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/World/GameObjects/States/GoStateTestObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <string>

namespace oCameraStagingTest
{
// A camera at its position looking 5 along +z, logging its activation.
class oCTestCameraGo : public oCBasicCameraGo
{
public:
    void ComputeCameraParams(oCCamera& a_rCamera) override
    {
        a_rCamera.SetPosition(m_v3Position);
        a_rCamera.SetTarget(m_v3Position + oCVec3(0.0f, 0.0f, 5.0f));
        a_rCamera.SetUp(oCVec3(0.0f, 1.0f, 0.0f));
        a_rCamera.SetFieldOfView(m_fFov);
    }
    void SetCameraActive(bool a_bActive) override
    {
        *m_psLog += GetName().GetText() + std::string(a_bActive ? "+ " : "- ");
    }
    std::string* m_psLog = nullptr;
    float m_fFov = 60.0f;
};

class oCStagingFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oTest.m_oScene.AddContext(&m_oCameras);
        m_pLevel = m_oTest.NewLevel("L");
    }
    void TearDown() override
    {
        m_oTest.m_oScene.Stop();
        EXPECT_TRUE(m_oTest.m_oScene.GetLevelManager().UnloadAll());
        m_oTest.m_oScene.RemoveContext(&m_oCameras);
    }
    oCTestCameraGo* Camera(const char* a_pszName, const oCVec3& a_v3Position)
    {
        // Levels free their objects as the meta classes allocate them.
        void* pStorage = oAlignedMalloc(sizeof(oCTestCameraGo), alignof(oCTestCameraGo));
        auto* p = ::new (pStorage) oCTestCameraGo();
        p->SetName(oCString(a_pszName));
        p->SetPosition(a_v3Position);
        p->m_psLog = &m_sLog;
        m_pLevel->m_oLevel.AddObject(p);
        return p;
    }
    oCCameraStagingGO* Staging(const char* a_pszName, const char* a_pszCamera, const char* a_pszParent,
                               std::int32_t a_iPriority)
    {
        auto* p =
            static_cast<oCCameraStagingGO*>(oCreateSerializable(oCCameraStagingGO::GetStaticMetaClass()));
        p->SetName(oCString(a_pszName));
        p->m_pCamera.SetPath(oSStringRef(a_pszCamera));
        p->m_pActivator.SetPath(oSStringRef("level:Hero"));
        if (a_pszParent != nullptr)
            p->m_pParent.SetPath(oSStringRef(a_pszParent));
        p->m_iPriority = a_iPriority;
        // Added with its paths set: the level registers it at once.
        m_pLevel->m_oLevel.AddObject(p);
        return p;
    }
    void Frame(float a_fDelta = 0.1f)
    {
        m_fTotal += a_fDelta;
        m_oTest.m_oScene.Frame(oSTime{a_fDelta, m_fTotal});
    }

    oCGoStateTestScene m_oTest;
    oCCameraSceneContext m_oCameras;
    oSLoadedLevel* m_pLevel = nullptr;
    std::string m_sLog;
    float m_fTotal = 0.0f;
};

// A staging never displaces one of its descendants; otherwise the higher
// priority wins and a tie does not displace; a cycle of 22 parents ends.
TEST_F(oCStagingFixture, PrecedenceFollowsParentsThenPriority)
{
    Camera("Cam", oCVec3());
    Camera("Hero", oCVec3());
    oCCameraStagingGO* pParent = Staging("P", "level:Cam", nullptr, 5);
    oCCameraStagingGO* pChild = Staging("C", "level:Cam", "level:P", 1);
    oCCameraStagingGO* pOther = Staging("O", "level:Cam", nullptr, 1);
    oCCameraStagingGO* pTop = Staging("Top", "level:Cam", nullptr, 100);
    oCCameraStagingGO* pHighChild = Staging("C2", "level:Cam", "level:P", 9);
    oCCameraStagingGO* pOther2 = Staging("O2", "level:Cam", nullptr, 1);
    // A cycle of 22: each the parent of the next, the first's parent the
    // last; priorities fall along it.
    oCCameraStagingGO* apCycle[22];
    for (int i = 0; i < 22; ++i)
    {
        const std::string sName = "Y" + std::to_string(i),
                          sParent = "level:Y" + std::to_string((i + 21) % 22);
        apCycle[i] = Staging(sName.c_str(), "level:Cam", sParent.c_str(), 21 - i);
    }
    apCycle[0]->m_pParent.Link(oEGoPtrLinkReason::Link);
    m_oTest.m_oScene.Start();
    ASSERT_EQ(pChild->GetParentStaging(), pParent);
    ASSERT_EQ(apCycle[0]->GetParentStaging(), apCycle[21]);
    struct oSCase
    {
        const char* m_pszWhat;
        const oCCameraStagingGO* m_pA;
        const oCCameraStagingGO* m_pB;
        bool m_bTakes;
    };
    const oSCase aCases[] = {
        {"the parent never displaces its child", pParent, pChild, false},
        {"a lower child does not displace its parent", pChild, pParent, false},
        {"a tie does not displace", pOther, pChild, false},
        {"higher priority displaces", pParent, pOther, true},
        {"an ancestor 21 links up does not displace", apCycle[0], apCycle[21], false},
        {"a child of higher priority displaces its parent", pHighChild, pParent, true},
        {"the walk of a cycle ends", pTop, apCycle[5], true},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pszWhat);
        EXPECT_EQ(oCCameraSceneContext::TakesPrecedence(rCase.m_pA, rCase.m_pB), rCase.m_bTakes);
    }
    // Ties keep the current one; after a removal the latest added wins.
    oCCameraSceneContext& r = m_oCameras;
    r.AddStaging(pOther);
    r.AddStaging(apCycle[1]);
    r.AddStaging(pChild);
    EXPECT_EQ(r.GetCurrentStaging(), apCycle[1]);
    r.RemoveStaging(apCycle[1]);
    EXPECT_EQ(r.GetCurrentStaging(), pChild);
    r.RemoveStaging(pChild);
    r.RemoveStaging(pOther);
    EXPECT_EQ(r.GetCurrentStaging(), nullptr);
}

// The activator must come within the box shrunk by the margin (faces
// included) to activate it and leave it grown by the margin to deactivate;
// a box with an axis of length 0 has no inside.
TEST_F(oCStagingFixture, TheBoxTestHasHysteresis)
{
    Camera("Cam", oCVec3());
    auto* pHero = Camera("Hero", oCVec3());
    oCCameraStagingGO* p = Staging("S", "level:Cam", nullptr, 0);
    p->m_v3BoxMin = oCVec3(-1.0f, -1.0f, -1.0f);
    p->m_v3BoxMax = oCVec3(1.0f, 1.0f, 1.0f);
    p->m_fMargin = 0.25f;
    m_oTest.m_oScene.Start();
    ASSERT_TRUE(p->IsUpdating());
    struct oSCase
    {
        const char* m_pszWhat;
        float m_fX;
        bool m_bActive;
    };
    const oSCase aCases[] = {
        {"outside", 3.0f, false},
        {"inside the box, not the shrunk one", 0.9f, false},
        {"on the shrunk face", 0.75f, true},
        {"out of the box, within the margin", 1.25f, true},
        {"past the margin", 1.3f, false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pszWhat);
        pHero->SetPosition(oCVec3(rCase.m_fX, 0.0f, 0.0f));
        p->_GameUpdate(oSTime{});
        EXPECT_EQ(p->IsActive(), rCase.m_bActive);
        EXPECT_EQ(m_oCameras.GetCurrentStaging() == p, rCase.m_bActive);
    }
    pHero->SetPosition(oCVec3(0.0f, 0.0f, 0.0f));
    p->_GameUpdate(oSTime{});
    ASSERT_TRUE(p->IsActive());
    oCMatrix4 m4Flat;
    m4Flat.SetRow(0, oCVec3(0.0f, 0.0f, 0.0f));
    p->m_m4Box = m4Flat;
    p->_GameUpdate(oSTime{});
    EXPECT_FALSE(p->IsActive());
    p->_GameUpdate(oSTime{});
    EXPECT_FALSE(p->IsActive());
    // Half extents of 0 give a box of half size 0.1 about the same centre.
    p->SetHalfExtents(oCVec3(0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(p->m_v3BoxMax.m_fX, 0.1f, 1e-6f);
    EXPECT_NEAR(p->m_v3BoxMin.m_fX, -0.1f, 1e-6f);
}

// The first switch is a cut; the next blends with the staging's time; the
// previous camera is told it is no longer active; losing the last staging
// leaves the main camera as it was.
TEST_F(oCStagingFixture, SwitchesCutFirstThenBlend)
{
    Camera("A", oCVec3(0.0f, 0.0f, 0.0f));
    Camera("B", oCVec3(10.0f, 0.0f, 0.0f));
    auto* pHero = Camera("Hero", oCVec3());
    oCCameraStagingGO* pOuter = Staging("Outer", "level:A", nullptr, 0);
    oCCameraStagingGO* pInner = Staging("Inner", "level:B", "level:Outer", 1);
    pInner->m_v3BoxMin = oCVec3(-1.0f, 4.0f, -1.0f);
    pInner->m_v3BoxMax = oCVec3(1.0f, 6.0f, 1.0f);
    pInner->m_fMargin = 0.0f;
    pInner->m_fBlendTime = 1.0f;
    pOuter->m_fBlendTime = 1.0f;
    std::string sSwitches;
    m_oCameras.AddListener({&sSwitches, [](void* a_p, oICameraInterfaceGo* a_pCamera) {
                                *static_cast<std::string*>(a_p) +=
                                    a_pCamera ? a_pCamera->GetName().GetText() : "none";
                            }});
    pHero->SetPosition(oCVec3(5.0f, 5.0f, 5.0f));
    m_oTest.m_oScene.Start();
    Frame();
    Frame();
    EXPECT_EQ(m_oCameras.GetCurrentStaging(), pOuter);
    EXPECT_EQ(sSwitches, "A");
    EXPECT_EQ(m_sLog, "A+ ");
    EXPECT_EQ(m_oCameras.GetBlendDuration(), 0.0f);
    EXPECT_EQ(m_oCameras.GetMain().m_v3Position, oCVec3(0.0f, 0.0f, 0.0f));
    pHero->SetPosition(oCVec3(0.0f, 5.0f, 0.0f));
    Frame(0.0f);
    Frame(0.0f);
    EXPECT_EQ(m_oCameras.GetCurrentStaging(), pInner);
    EXPECT_EQ(sSwitches, "AB");
    EXPECT_EQ(m_sLog, "A+ A- B+ ");
    EXPECT_EQ(m_oCameras.GetBlendDuration(), 1.0f);
    EXPECT_EQ(m_oCameras.GetBlendSource(), pOuter->GetCamera());
    // A zero delta leaves the blend where it is.
    EXPECT_EQ(m_oCameras.GetBlendElapsed(), 0.0f);
    Frame(0.5f);
    const float fX = m_oCameras.GetMain().m_v3Position.m_fX;
    EXPECT_NEAR(fX, 5.0f, 1e-4f); // (1 - cos(pi / 2)) / 2 of the way
    Frame(0.5f);
    EXPECT_NEAR(m_oCameras.GetMain().m_v3Position.m_fX, 10.0f, 1e-4f);
    EXPECT_EQ(m_oCameras.GetBlendDuration(), 0.0f);
    // Both stagings gone: no frame camera, the main camera stays.
    pInner->Sc_ForceDeactivated();
    pOuter->Sc_ForceDeactivated();
    Frame();
    EXPECT_EQ(m_oCameras.GetFrameCamera(), nullptr);
    EXPECT_EQ(sSwitches, "ABnone");
    EXPECT_NEAR(m_oCameras.GetMain().m_v3Position.m_fX, 10.0f, 1e-4f);
}

// A staging that leaves the scene while current is forgotten as current and
// as previous staging, so nothing keeps its address; a camera that leaves is
// forgotten as frame and previous camera.
TEST_F(oCStagingFixture, LeavingStagingsAndCamerasAreForgotten)
{
    oCTestCameraGo* pCamera = Camera("A", oCVec3());
    Camera("Hero", oCVec3(0.0f, 5.0f, 0.0f));
    oCCameraStagingGO* p = Staging("S", "level:A", nullptr, 0);
    m_oTest.m_oScene.Start();
    Frame();
    Frame();
    ASSERT_EQ(m_oCameras.GetCurrentStaging(), p);
    ASSERT_EQ(m_oCameras.GetPreviousStaging(), p);
    ASSERT_EQ(m_oCameras.GetPreviousCamera(), pCamera);
    m_pLevel->m_oLevel.RemoveObject(p);
    EXPECT_EQ(m_oCameras.GetCurrentStaging(), nullptr);
    EXPECT_EQ(m_oCameras.GetPreviousStaging(), nullptr);
    EXPECT_EQ(m_oCameras.GetStagingCount(), 0u);
    oDestroySerializable(p);
    m_pLevel->m_oLevel.RemoveObject(pCamera);
    EXPECT_EQ(m_oCameras.GetPreviousCamera(), nullptr);
    EXPECT_EQ(m_oCameras.GetFrameCamera(), nullptr);
    oDestroySerializable(pCamera);
    Frame();
    EXPECT_EQ(m_oCameras.GetFrameCamera(), nullptr);
}

// A switch while a blend runs starts again from the snapshot of the last
// output, its time shortened by how far the view already went (here the
// eye: half-way, so half the time; the cameras all look along +z), on the
// snapshot's curve; a snapshot that already is the new camera shortens the
// blend to nothing, and the camera shows at once.
TEST_F(oCStagingFixture, AnInterruptingBlendIsShortened)
{
    Camera("A", oCVec3(0.0f, 0.0f, 0.0f));
    Camera("B", oCVec3(10.0f, 0.0f, 0.0f));
    oCTestCameraGo* pHero = Camera("Hero", oCVec3(5.0f, 5.0f, 5.0f));
    oCCameraStagingGO* pOuter = Staging("Outer", "level:A", nullptr, 0);
    oCCameraStagingGO* pInner = Staging("Inner", "level:B", "level:Outer", 1);
    pInner->m_v3BoxMin = oCVec3(-1.0f, 4.0f, -1.0f);
    pInner->m_v3BoxMax = oCVec3(1.0f, 6.0f, 1.0f);
    pInner->m_fMargin = 0.0f;
    pInner->m_fBlendTime = 1.0f;
    pOuter->m_fBlendTime = 1.0f;
    m_oTest.m_oScene.Start();
    Frame();
    const oCVec3 v3In(0.0f, 5.0f, 0.0f), v3Out(5.0f, 5.0f, 5.0f);
    pHero->SetPosition(v3In);
    Frame(0.0f);
    Frame(0.5f);
    ASSERT_NEAR(m_oCameras.GetMain().m_v3Position.m_fX, 5.0f, 1e-4f);
    // Back to A half-way: from the snapshot (x 5), over 1 x 0.5 seconds.
    pHero->SetPosition(v3Out);
    Frame(0.0f);
    EXPECT_EQ(m_oCameras.GetFrameCamera(), pOuter->GetCamera());
    EXPECT_EQ(m_oCameras.GetBlendSource(), nullptr);
    EXPECT_NEAR(m_oCameras.GetBlendDuration(), 0.5f, 1e-5f);
    EXPECT_NEAR(m_oCameras.GetSnapshot().m_v3Position.m_fX, 5.0f, 1e-4f);
    EXPECT_NEAR(m_oCameras.GetMain().m_v3Position.m_fX, 5.0f, 1e-4f);
    // A quarter second: t = 0.5, a = 1 - sqrt(1 - sin(pi / 4)) = 0.4588.
    Frame(0.25f);
    EXPECT_NEAR(m_oCameras.GetMain().m_v3Position.m_fX, 5.0f * (1.0f - 0.45880f), 1e-3f);
    Frame(0.5f);
    EXPECT_NEAR(m_oCameras.GetMain().m_v3Position.m_fX, 0.0f, 1e-4f);
    EXPECT_EQ(m_oCameras.GetBlendDuration(), 0.0f);
    // Into B and straight out again before the blend moved: the snapshot is
    // A's view, which A shows at once.
    pHero->SetPosition(v3In);
    Frame(0.0f);
    ASSERT_EQ(m_oCameras.GetBlendDuration(), 1.0f);
    pHero->SetPosition(v3Out);
    Frame(0.0f);
    EXPECT_EQ(m_oCameras.GetFrameCamera(), pOuter->GetCamera());
    EXPECT_EQ(m_oCameras.GetBlendDuration(), 0.0f);
    EXPECT_EQ(m_oCameras.GetMain().m_v3Position, oCVec3(0.0f, 0.0f, 0.0f));
}

// Listeners told of a switch may remove themselves, add listeners and
// destroy the staging that caused the switch: the listener added is first
// told at the next switch, and the context forgets the staging it lost.
TEST_F(oCStagingFixture, SwitchListenersMayRemoveAddAndDestroy)
{
    Camera("A", oCVec3());
    Camera("Hero", oCVec3(0.0f, 5.0f, 0.0f));
    oCCameraStagingGO* p = Staging("S", "level:A", nullptr, 0);
    struct oSState
    {
        oCCameraSceneContext* m_pCameras;
        oSLoadedLevel* m_pLevel;
        oCCameraStagingGO* m_pStaging;
        std::string m_sLog;
        oCCameraSceneContext::oSListener m_oSelf, m_oLate;
    } oState{&m_oCameras, m_pLevel, p, "", {}, {}};
    oState.m_oLate = {&oState, [](void* a_p, oICameraInterfaceGo* a_pCamera)
                      { static_cast<oSState*>(a_p)->m_sLog += a_pCamera ? "late " : "late-none "; }};
    oState.m_oSelf = {&oState, [](void* a_p, oICameraInterfaceGo*)
                      {
                          auto* pState = static_cast<oSState*>(a_p);
                          pState->m_sLog += "self ";
                          oCCameraSceneContext& rCameras = *pState->m_pCameras;
                          EXPECT_TRUE(rCameras.RemoveListener(pState->m_oSelf));
                          rCameras.AddListener(pState->m_oLate);
                          pState->m_pLevel->m_oLevel.RemoveObject(pState->m_pStaging);
                          oDestroySerializable(pState->m_pStaging);
                          pState->m_pStaging = nullptr;
                      }};
    m_oCameras.AddListener(oState.m_oSelf);
    m_oTest.m_oScene.Start();
    Frame();
    EXPECT_EQ(oState.m_sLog, "self ");
    EXPECT_EQ(m_oCameras.GetCurrentStaging(), nullptr);
    EXPECT_EQ(m_oCameras.GetStagingCount(), 0u);
    // The camera it showed goes out at the next frame's switch.
    Frame();
    EXPECT_EQ(oState.m_sLog, "self late-none ");
    EXPECT_EQ(m_oCameras.GetFrameCamera(), nullptr);
}

// A pointer's path may name an object of another class: a staging whose
// camera or parent names a staging has no camera or no parent, and never
// runs without a camera.
TEST_F(oCStagingFixture, PathsToObjectsOfAnotherClassDoNotResolve)
{
    Camera("Hero", oCVec3(0.0f, 5.0f, 0.0f));
    Camera("A", oCVec3());
    oCCameraStagingGO* pOther = Staging("Other", "level:A", nullptr, 0);
    oCCameraStagingGO* pWrongCamera = Staging("S", "level:Other", nullptr, 0);
    oCCameraStagingGO* pWrongParent = Staging("T", "level:A", "level:Hero", 0);
    pWrongParent->m_pTransition.SetPath(oSStringRef("level:A"));
    m_oTest.m_oScene.Start();
    EXPECT_EQ(pWrongCamera->GetCamera(), nullptr);
    EXPECT_FALSE(pWrongCamera->IsUpdating());
    EXPECT_EQ(pWrongParent->GetParentStaging(), nullptr);
    EXPECT_EQ(pWrongParent->GetTransitionStaging(), nullptr);
    EXPECT_TRUE(pOther->IsUpdating());
    Frame();
    Frame();
    EXPECT_TRUE(oCCameraSceneContext::TakesPrecedence(pWrongParent, pOther) == false);
}

// A saved game keeps the detection flag, not the forced mode; loading it
// stops a staging whose detection it turns off.
TEST_F(oCStagingFixture, SavedStateKeepsDetectionOnly)
{
    Camera("A", oCVec3());
    Camera("Hero", oCVec3(0.0f, 5.0f, 0.0f));
    oCCameraStagingGO* p = Staging("S", "level:A", nullptr, 0);
    m_oTest.m_oScene.Start();
    ASSERT_TRUE(p->IsUpdating());
    EXPECT_EQ(p->GetSaveStateClass(), oCCameraStagingGoState::GetStaticMetaClass());
    oCCameraStagingGoState oState;
    p->Sc_DisableDetection();
    EXPECT_FALSE(p->IsUpdating());
    p->Sc_ForceActivated();
    EXPECT_TRUE(p->IsUpdating());
    p->SaveState(&oState);
    EXPECT_FALSE(oState.m_bDetectionEnabled);
    p->Sc_NoForcedActivation();
    p->Sc_EnableDetection();
    EXPECT_TRUE(p->IsUpdating());
    p->LoadState(&oState);
    EXPECT_FALSE(p->IsDetectionEnabled());
    EXPECT_EQ(p->GetForced(), oCCameraStagingGO::ForcedNone);
    EXPECT_FALSE(p->IsUpdating());
}

// q and -q are one rotation: the angle between them is 0, so a blend
// interrupted at its target is not lengthened by a sign flip.
TEST(oCameraOrientation, OppositeQuaternionsAreOneRotation)
{
    const oCQuaternion q(0.0f, 0.38268343f, 0.0f, 0.92387953f);
    const oCQuaternion qNegated(-q.m_fX, -q.m_fY, -q.m_fZ, -q.m_fW);
    EXPECT_NEAR(oCameraOrientationAngle(q, qNegated), 0.0f, 1e-3f);
    EXPECT_NEAR(oCameraOrientationAngle(oCQuaternion(0, 0, 0, 1), q), 3.14159265f / 4.0f, 1e-4f);
    oCCamera oCamera;
    oCamera.SetPositionTarget(oCVec3(0.0f, 0.0f, 0.0f), oCVec3(3.0f, 0.0f, 0.0f));
    oCamera.SetUp(oCVec3(0.0f, 1.0f, 0.0f));
    const oCVec3 v3Z = oCameraOrientation(oCamera).GetAxisZ();
    EXPECT_NEAR(v3Z.m_fX, 1.0f, 1e-5f);
}
} // namespace oCameraStagingTest
