/*
 * Checks two blocs that act on lights between their start and their stop: one hides the visible
 * lights of a scene and shows them again, the other forces a light's camera flag. The scene tests
 * build their objects and blocs first, then register the cinematic and call Start and Stop by
 * hand, so no playback timing is involved. The hostile controller lets a test change the scene
 * from inside the hiding itself, and the camera helper supplies a frame camera with its own say
 * over a light. The last test needs no scene: it works on saved bytes and on the data check's
 * report.
 */
#include "ObjectCineBlocTestScene.h"

#include "Kernel/Time/oSTime.h"
#include "Engine/Camera/Objects/oCCameraGameObject.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Camera/Objects/oCCameraStagingGO.h"
#include "Engine/Cinematics/Blocs/oLightCineBlocs.h"
#include "Engine/Render/Pipeline/oLightGameObjects.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <cstring>

using namespace oObjectCineBlocTest;

// A light controller whose first visibility call destroys one light of the
// scene and adds another: what the light override's walk meets when hiding
// a light calls out.
class oCHostileLightControllerGo : public oCGameObject, public oILightController
{
    oMETA_CLASS_DECLARE(oCHostileLightControllerGo);

public:
    oMETA_CLASS_VIRTUALS()
    void UpdateLight(oCBaseLightGo& a_rLight) override
    {
        ++m_uCalls;
        a_rLight.GetLightComponent().SetLightVisible(a_rLight.IsVisible());
        if (m_pfnOnce != nullptr)
        {
            // The hook is cleared before it runs, so a light update it sets off, or a later one
            // such as the showing at the stop, cannot run it a second time.
            auto pfn = m_pfnOnce;
            m_pfnOnce = nullptr;
            pfn(m_pUser);
        }
    }
    void OnLightStateLoaded(oCBaseLightGo&) override {}
    void RegisterLight(oCBaseLightGo&) override {}
    void UnregisterLight(oCBaseLightGo&) override {}

    // A plain function pointer: the test's lambda can capture nothing and gets its state through
    // m_pUser.
    void (*m_pfnOnce)(void*) = nullptr;
    void* m_pUser = nullptr;
    std::uint32_t m_uCalls = 0;
};
oMETA_CLASS_DEFINE_CONCRETE(oCHostileLightControllerGo, 0x7E236010, oCGameObject, oEMetaRoute::Virtual)

namespace
{
// The object scene with a camera context: a camera game object that a
// staging makes the frame camera once the scene has stepped twice.
struct oSLitScene : oSObjectScene
{
    oSLitScene() { m_oScene.AddContext(&m_oCameras); }
    // m_oCameras is a member of this struct and dies before the inherited m_oScene, so the scene
    // must let go of it here. The blocs are unregistered and the levels unloaded first, while the
    // context is still in place.
    ~oSLitScene()
    {
        m_oCinematic.UnregisterAll();
        m_oScene.Stop();
        EXPECT_TRUE(m_oScene.GetLevelManager().UnloadAll());
        m_oScene.RemoveContext(&m_oCameras);
    }
    oCOmniLightGo* Light(const char* a_pszName, bool a_bVisible = true)
    {
        auto* p = Object<oCOmniLightGo>(a_pszName);
        p->SetVisible(a_bVisible);
        return p;
    }
    // Creates the hero, the camera and the staging that names both by path, then starts the scene
    // and runs it until the camera is active. The light to switch off must already be in the
    // scene, since the camera acts on it when it is activated.
    oCCameraGameObject* ActiveCamera(const char* a_pszLightOff)
    {
        Placed("Hero", oCVec3(0, 1, 0));
        auto* pCamera = oTCreateSerializable<oCCameraGameObject>();
        pCamera->SetName(oCString("Cam"));
        // One slot is filled, so this camera lists a single light and has no say over the others.
        pCamera->m_apLightsOff[0].SetPath(oSStringRef(a_pszLightOff));
        m_pLevel->m_oLevel.AddObject(pCamera);
        auto* pStaging = oTCreateSerializable<oCCameraStagingGO>();
        pStaging->SetName(oCString("S"));
        pStaging->m_pCamera.SetPath(oSStringRef("scene:Cam"));
        pStaging->m_pActivator.SetPath(oSStringRef("scene:Hero"));
        m_pLevel->m_oLevel.AddObject(pStaging);
        m_oScene.Start();
        // Three steps of 0.1 s, one more than the two the staging needs; m_fTotal ends near 0.3.
        for (int i = 0; i < 3; ++i)
        {
            m_fTotal += 0.1f;
            m_oScene.Frame(oSTime{0.1f, m_fTotal});
        }
        return pCamera;
    }
    oCCameraSceneContext m_oCameras;
    float m_fTotal = 0.0f;
};
} // namespace

TEST(oCLightOverrideCineBloc, HidesTheVisibleLightsAndShowsTheSameOnesAgain)
{
    oSLitScene f;
    oCOmniLightGo* pA = f.Light("A");
    oCOmniLightGo* pOff = f.Light("Off", false);
    oCOmniLightGo* pB = f.Light("B");
    oCDynPosRotGo* pCrate = f.Placed("Crate", oCVec3());
    auto* pBloc = f.Bloc<oCLightOverrideCineBloc>();
    f.m_oCinematic.RegisterAll();
    pBloc->Start(At(0.0f));
    EXPECT_FALSE(pA->IsVisible());
    EXPECT_FALSE(pB->IsVisible());
    EXPECT_TRUE(pCrate->IsVisible()) << "only lights";
    const std::vector<oCBaseLightGo*> vHidden = pBloc->GetHiddenLights();
    // Off was already invisible and is not recorded, which is how the stop knows to leave it dark:
    // three lights, two entries.
    ASSERT_EQ(vHidden.size(), 2u);
    EXPECT_EQ(vHidden[0], pA) << "in the scene's order";
    EXPECT_EQ(vHidden[1], pB);
    pBloc->Stop(At(1.0f));
    EXPECT_TRUE(pA->IsVisible());
    EXPECT_TRUE(pB->IsVisible());
    EXPECT_FALSE(pOff->IsVisible()) << "an invisible light stays so";
    EXPECT_TRUE(pBloc->GetHiddenLights().empty());

    // Every light invisible: nothing hidden, nothing shown.
    pA->SetVisible(false);
    // The same bloc is started again, which also shows that the first stop left nothing behind in
    // it.
    pB->SetVisible(false);
    pBloc->Start(At(0.0f));
    EXPECT_TRUE(pBloc->GetHiddenLights().empty());
    pBloc->Stop(At(1.0f));
    EXPECT_FALSE(pA->IsVisible());
    EXPECT_FALSE(pB->IsVisible());
}

// A hidden light that goes while the bloc runs is dropped: the stop shows
// the others and touches no freed light.
TEST(oCLightOverrideCineBloc, ALightDestroyedDuringTheSpanIsDropped)
{
    oSLitScene f;
    oCOmniLightGo* pA = f.Light("A");
    oCOmniLightGo* pB = f.Light("B");
    oCOmniLightGo* pC = f.Light("C");
    auto* pBloc = f.Bloc<oCLightOverrideCineBloc>();
    f.m_oCinematic.RegisterAll();
    pBloc->Start(At(0.0f));
    ASSERT_EQ(pBloc->GetHiddenLights().size(), 3u);
    f.Destroy(pB);
    EXPECT_EQ(pBloc->GetHiddenLights().size(), 2u);
    // Copied while running, after B went, so it holds A and C. From here the two lists live apart:
    // the stop of pBloc empties its own, and the copy still drops A when A is destroyed, going
    // from 2 to 1.
    oCLightOverrideCineBloc oCopy(*pBloc);
    EXPECT_EQ(oCopy.GetHiddenLights().size(), 2u) << "a copy holds the same lights";
    pBloc->Stop(At(1.0f));
    EXPECT_TRUE(pA->IsVisible());
    EXPECT_TRUE(pC->IsVisible());
    f.Destroy(pA);
    EXPECT_EQ(oCopy.GetHiddenLights().size(), 1u);
    // The first stop already showed C; it is hidden again by hand so that the copy's stop has a
    // visible effect.
    pC->SetVisible(false);
    oCopy.Stop(At(1.0f));
    EXPECT_TRUE(pC->IsVisible());

    // Without a scene nothing happens.
    oCLightOverrideCineBloc oAlone;
    oAlone.Start(At(0.0f));
    EXPECT_TRUE(oAlone.GetHiddenLights().empty());
    oAlone.Stop(At(0.0f));
}

// Hiding a light calls out to its controller, which here destroys a light
// the walk has not reached yet and adds another: the destroyed one is passed
// over, the new one is not hidden, and the stop shows the rest.
TEST(oCLightOverrideCineBloc, AHandlerThatDestroysAndAddsLightsDuringTheWalk)
{
    // Bundles the scene with the two lights the hook works on, because the hook receives a single
    // pointer.
    struct oSHostile
    {
        oSLitScene m_oScene;
        oCOmniLightGo* m_pDoomed = nullptr;
        oCOmniLightGo* m_pNew = nullptr;
    } o;
    auto* pController = o.m_oScene.Object<oCHostileLightControllerGo>("Ctl");
    oCOmniLightGo* pFirst = o.m_oScene.Light("First");
    pFirst->m_pController.SetPath(oSStringRef("scene:Ctl"));
    // The controller path was set after the light had joined the level; taking it out and adding
    // it back makes the light pick the controller up. Doing this before the other lights exist
    // keeps First ahead of Doomed in the walk.
    o.m_oScene.m_pLevel->m_oLevel.RemoveObject(pFirst);
    o.m_oScene.m_pLevel->m_oLevel.AddObject(pFirst);
    ASSERT_EQ(pFirst->GetController(), pController);
    o.m_pDoomed = o.m_oScene.Light("Doomed");
    oCOmniLightGo* pLast = o.m_oScene.Light("Last");
    auto* pBloc = o.m_oScene.Bloc<oCLightOverrideCineBloc>();
    o.m_oScene.m_oCinematic.RegisterAll();
    // The hook is armed last: a light update during the setup above would otherwise use up its
    // single run.
    pController->m_pUser = &o;
    pController->m_pfnOnce = [](void* a_pUser) {
        auto* p = static_cast<oSHostile*>(a_pUser);
        p->m_oScene.Destroy(p->m_pDoomed);
        p->m_pDoomed = nullptr;
        p->m_pNew = p->m_oScene.Light("New");
    };
    // Setup may already have called the controller, so the count is compared with this value and
    // not with zero.
    const std::uint32_t uCallsBefore = pController->m_uCalls;
    pBloc->Start(At(0.0f));
    EXPECT_GT(pController->m_uCalls, uCallsBefore) << "hiding the first light called its controller";
    ASSERT_NE(o.m_pNew, nullptr);
    EXPECT_TRUE(o.m_pNew->IsVisible()) << "added during the walk: not hidden";
    const std::vector<oCBaseLightGo*> vHidden = pBloc->GetHiddenLights();
    ASSERT_EQ(vHidden.size(), 2u);
    EXPECT_EQ(vHidden[0], pFirst);
    EXPECT_EQ(vHidden[1], pLast);
    EXPECT_FALSE(pLast->IsVisible());
    pBloc->Stop(At(1.0f));
    EXPECT_TRUE(pFirst->IsVisible());
    EXPECT_TRUE(pLast->IsVisible());
}

TEST(oCCameraActiveLightCineBloc, ForcesTheFlagAndTheActiveCameraDecidesAgainAtTheStop)
{
    oSLitScene f;
    oCOmniLightGo* pListed = f.Light("Listed");
    oCOmniLightGo* pFree = f.Light("Free");
    oCCameraGameObject* pCamera = f.ActiveCamera("scene:Listed");
    // Without an active camera the checks on the listed light below would prove nothing.
    ASSERT_EQ(f.m_oCameras.GetPreviousCamera(), pCamera);
    EXPECT_FALSE(pListed->m_bCameraEnabled) << "the camera switched it off at its activation";
    auto* pOnFree = f.Bloc<oCCameraActiveLightCineBloc>();
    pOnFree->m_pLight.SetPath(oSStringRef("scene:Free"));
    pOnFree->m_bEnable = oCTriBool(oCTriBool::False);
    auto* pOnListed = f.Bloc<oCCameraActiveLightCineBloc>();
    pOnListed->m_pLight.SetPath(oSStringRef("scene:Listed"));
    pOnListed->m_bEnable = oCTriBool(oCTriBool::False);
    f.m_oCinematic.RegisterAll();

    pOnFree->Start(At(0.0f));
    EXPECT_FALSE(pFree->m_bCameraEnabled);
    pOnFree->Stop(At(1.0f));
    EXPECT_TRUE(pFree->m_bCameraEnabled) << "the saved flag; the camera does not list it";

    // Set to true by hand so that the saved flag and the camera's choice differ: a stop that
    // merely restored the saved flag would leave true, while the camera's list gives false.
    pListed->SetCameraEnabled(true);
    pOnListed->Start(At(0.0f));
    EXPECT_FALSE(pListed->m_bCameraEnabled);
    pOnListed->Stop(At(1.0f));
    EXPECT_FALSE(pListed->m_bCameraEnabled) << "the camera's choice wins for the lights it lists";

    // Default: nothing at the start or the stop, and no switching.
    pOnListed->m_bEnable = oCTriBool(oCTriBool::Default);
    // The camera still lists this light, so a flag that stays true shows that the stop did not ask
    // the camera either.
    pListed->SetCameraEnabled(true);
    pOnListed->Start(At(0.0f));
    pOnListed->Stop(At(1.0f));
    EXPECT_TRUE(pListed->m_bCameraEnabled);

    // A light that refuses camera switching is left alone by both.
    pOnListed->m_bEnable = oCTriBool(oCTriBool::True);
    // The flag is cleared before the refusal is switched on. The bloc now asks for True, so a
    // start that overlooked the refusal would show up as a true flag.
    pListed->SetCameraEnabled(false);
    pListed->m_bIgnoreCameraActivation = true;
    pOnListed->Start(At(0.0f));
    EXPECT_FALSE(pListed->m_bCameraEnabled);
    pOnListed->Stop(At(1.0f));
    EXPECT_FALSE(pListed->m_bCameraEnabled);

    oCString sLabel;
    pOnFree->AppendLabel(sLabel);
    EXPECT_STREQ(sLabel.GetText(), "scene:Free");
}

TEST(oCCameraActiveLightCineBloc, StoredFormAndItsCheck)
{
    oCCameraActiveLightCineBloc oSaved;
    oSaved.m_fDuration = 4.0f;
    oSaved.m_pLight.SetPath(oSStringRef("level:Lamp"));
    oSaved.m_bEnable = oCTriBool(oCTriBool::Default);
    const std::vector<uint8_t> vSaved = oSaveBinary(&oSaved);
    oCCameraActiveLightCineBloc oBack;
    ASSERT_TRUE(oLoadBinary(vSaved, &oBack));
    EXPECT_EQ(oBack.m_bEnable.m_iValue, oCTriBool::Default);
    EXPECT_EQ(oBack.m_fDuration, 4.0f);
    // Saving the loaded bloc again must give the same bytes, which covers the light's path too,
    // though it is not compared by itself.
    EXPECT_EQ(oSaveBinary(&oBack), vSaved);
    // A state past Default means nothing: refused, the bloc kept.
    std::vector<uint8_t> vBad = vSaved;
    oCBinaryFileBuilder oTwo, oThree;
    // Default is stored as the word 2 just before the end mark; matching both together picks out
    // that field, and 3 is the first value past it.
    oTwo.Word(2).End();
    oThree.Word(3).End();
    oCameraCineBlocTest::Splice(vBad, oTwo, oThree);
    oCCameraActiveLightCineBloc oTarget;
    EXPECT_FALSE(oLoadBinary(vBad, &oTarget));
    // True is what a new bloc holds, so the refused load did not write the field.
    EXPECT_EQ(oTarget.m_bEnable.m_iValue, oCTriBool::True);

    oSCheckReport oReport;
    oBack.CheckData(0, oReport, nullptr);
    // The report may hold other entries, so the whole list is searched for the one about the
    // light, whose path leads to no object here.
    bool bFound = false;
    for (const oSCheckReport::oSEntry* pEntry : oReport.GetEntries())
        bFound |= std::strstr(pEntry->m_sText.GetText(), "CameraActiveLightCineBloc : Light") != nullptr;
    EXPECT_TRUE(bFound);
}
