// A camera's light switch while the lights' controller takes lights out,
// destroys, adds or rebuilds them, or destroys the camera.

#include "Kernel/Memory/oMemoryManager.h"
#include "Engine/Camera/Objects/oCCameraGameObject.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Render/Pipeline/oLightGameObjects.h"
#include "Engine/World/GameObjects/States/GoStateTestObjects.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>

namespace oCameraLightSwitchTest
{
// The controller of the lights: logs each light it is told of (its name and
// whether the camera enabled it) and acts once, on the first light told.
class oCLoggingLightController : public oCGameObject, public oILightController
{
public:
    // Builds one entry per call, such as "A- " or "C+ ", so a whole switch reads as a single
    // string the test can compare, order included.
    void UpdateLight(oCBaseLightGo& a_rLight) override
    {
        m_sLog += a_rLight.GetName().GetText() + std::string(a_rLight.m_bCameraEnabled ? "+ " : "- ");
        if (m_fnOnce)
        {
            // The action is moved to a local and the member cleared before the call, so a light
            // told of during the action is logged without running it again. The explicit null is
            // needed because a moved-from std::function has an unspecified state.
            const std::function<void()> fnAct = std::move(m_fnOnce);
            m_fnOnce = nullptr;
            fnAct();
        }
    }
    void OnLightStateLoaded(oCBaseLightGo&) override {}
    void RegisterLight(oCBaseLightGo&) override {}
    void UnregisterLight(oCBaseLightGo&) override {}

    std::string m_sLog;
    std::function<void()> m_fnOnce;
};

class oCLightSwitchFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oTest.m_oScene.AddContext(&m_oCameras);
        m_pLevel = m_oTest.NewLevel("L");
        // Levels free their objects as the meta classes allocate them.
        void* pStorage = oAlignedMalloc(sizeof(oCLoggingLightController), alignof(oCLoggingLightController));
        m_pController = ::new (pStorage) oCLoggingLightController();
        m_pController->SetName(oCString("Ctl"));
        m_pLevel->m_oLevel.AddObject(m_pController);
    }
    void TearDown() override
    {
        // The context comes off the scene last but must do so here: m_oCameras is declared after
        // m_oTest, so it is destructed while the scene still exists.
        m_oTest.m_oScene.Stop();
        EXPECT_TRUE(m_oTest.m_oScene.GetLevelManager().UnloadAll());
        m_oTest.m_oScene.RemoveContext(&m_oCameras);
    }
    // Gives a light owned by the level. The name and controller path are set before AddObject, and
    // the test relies on GetController() finding the controller straight afterwards.
    oCOmniLightGo* Light(const char* a_pszName)
    {
        auto* p = static_cast<oCOmniLightGo*>(oCreateSerializable(oCOmniLightGo::GetStaticMetaClass()));
        p->SetName(oCString(a_pszName));
        p->m_pController.SetPath(oSStringRef("level:Ctl"));
        m_pLevel->m_oLevel.AddObject(p);
        return p;
    }
    // Takes the object out of the level before freeing it, so the level's later unload does not
    // meet it again.
    void Destroy(oCGameObject* a_pObject)
    {
        m_pLevel->m_oLevel.RemoveObject(a_pObject);
        oDestroySerializable(a_pObject);
    }

    oCGoStateTestScene m_oTest;
    oCCameraSceneContext m_oCameras;
    oSLoadedLevel* m_pLevel = nullptr;
    // Owned by the level, which frees it on unload; every case shares it.
    oCLoggingLightController* m_pController = nullptr;
};

// Both walks: every light of the scene off (by the scene's objects), or the
// listed ones off; then the listed one on (C).
TEST_F(oCLightSwitchFixture, ASwitchSurvivesControllersThatChangeTheLightsOrEndTheCamera)
{
    // What the controller does from inside the camera's switch, when it is told of the first
    // light.
    enum class EAct
    {
        Nothing,
        TakeOutB,
        DestroyB,
        AddD,
        RebuildBInPlace,
        DestroyCamera,
    };
    struct oSCase
    {
        const char* m_pName;
        EAct m_eAct;
        const char* m_pAllOff; // the log with every light switched off
        const char* m_pListed; // the log with the listed lights
    };
    // A light gone or taken out before its turn is not switched, nor one
    // added (also in a destroyed one's storage); a destroyed camera ends it.
    const oSCase aCases[] = {
        {"nothing", EAct::Nothing, "A- B- C- C+ ", "A- B- C+ "},
        {"A takes B out of the level", EAct::TakeOutB, "A- C- C+ ", "A- C+ "},
        {"A destroys B", EAct::DestroyB, "A- C- C+ ", "A- C+ "},
        {"A adds D", EAct::AddD, "A- B- C- C+ ", "A- B- C+ "},
        {"A rebuilds B in its storage", EAct::RebuildBInPlace, "A- C- C+ ", "A- C+ "},
        {"A destroys the camera", EAct::DestroyCamera, "A- ", "A- "},
    };
    // All runs share one level and reuse the same names, so each run must leave only the
    // controller behind for paths such as "level:B" to find its own lights.
    for (const bool bAllOff : {true, false})
        for (const oSCase& rCase : aCases)
        {
            const std::string sCase = std::string(rCase.m_pName) + (bAllOff ? " (every light)" : " (listed)");
            oCOmniLightGo* pA = Light("A");
            oCOmniLightGo* pB = Light("B");
            oCOmniLightGo* pC = Light("C");
            // Without its controller a light would log nothing, so a wrong path stops the test
            // here and not as a puzzling log mismatch.
            ASSERT_EQ(m_pController, pA->GetController()) << sCase;
            auto* pCamera = static_cast<oCCameraGameObject*>(oCreateSerializable(oCCameraGameObject::GetStaticMetaClass()));
            pCamera->SetName(oCString("Cam"));
            // With true, C is switched off with the rest and then on, giving "A- B- C- C+ "; with
            // false only A and B go off, giving "A- B- C+ ".
            pCamera->m_bSwitchAllLightsOff = bAllOff;
            pCamera->m_apLightsOff[0].SetPath(oSStringRef("level:A"));
            pCamera->m_apLightsOff[1].SetPath(oSStringRef("level:B"));
            pCamera->m_apLightsOn[0].SetPath(oSStringRef("level:C"));
            m_pLevel->m_oLevel.AddObject(pCamera);
            ASSERT_EQ(pB, pCamera->m_apLightsOff[1].GetTarget()) << sCase;

            oCOmniLightGo* pD = nullptr;
            oCGameObject* pTakenOut = nullptr;
            // Captures this run's locals by reference, so it can null pCamera and hand pD or
            // pTakenOut to the cleanup below.
            m_pController->m_fnOnce = [&]() {
                switch (rCase.m_eAct)
                {
                case EAct::Nothing:
                    break;
                case EAct::TakeOutB:
                    // B stays alive outside the level. With every light switched off, the log goes
                    // "A- ", B is passed over, then "C- C+ ".
                    m_pLevel->m_oLevel.RemoveObject(pB);
                    pTakenOut = pB;
                    break;
                case EAct::DestroyB:
                    Destroy(pB);
                    break;
                case EAct::AddD:
                    pD = Light("D");
                    break;
                case EAct::RebuildBInPlace:
                {
                    m_pLevel->m_oLevel.RemoveObject(pB);
                    // Ends B's life but keeps its memory, so D gets the very same address. A
                    // switch that told lights apart by pointer alone would take D for B and log
                    // "D- ".
                    std::destroy_at(pB);
                    pD = ::new (static_cast<void*>(pB)) oCOmniLightGo();
                    pD->SetName(oCString("D"));
                    pD->m_pController.SetPath(oSStringRef("level:Ctl"));
                    m_pLevel->m_oLevel.AddObject(pD);
                    break;
                }
                case EAct::DestroyCamera:
                    Destroy(pCamera);
                    // Nulled so that the cleanup does not destroy the camera twice.
                    pCamera = nullptr;
                    break;
                }
            };
            m_pController->m_sLog.clear();
            // The camera may be destroyed inside this call, so pCamera can be null from here on.
            pCamera->SwitchLights();
            EXPECT_EQ(bAllOff ? rCase.m_pAllOff : rCase.m_pListed, m_pController->m_sLog) << sCase;
            if (pD)
                EXPECT_TRUE(pD->m_bCameraEnabled) << sCase << ": one added waits";
            // Drops an action that never ran, as it refers to locals that end with this run.
            m_pController->m_fnOnce = nullptr;
            // B is left out because its fate depends on the case; pD and pCamera may be null.
            for (oCGameObject* pObject : {static_cast<oCGameObject*>(pA), static_cast<oCGameObject*>(pC),
                                          static_cast<oCGameObject*>(pD), static_cast<oCGameObject*>(pCamera)})
                if (pObject)
                    Destroy(pObject);
            // Only in these cases is B still a light in the level. After a rebuild pB points at
            // D's storage, already freed through pD.
            if (rCase.m_eAct == EAct::Nothing || rCase.m_eAct == EAct::AddD || rCase.m_eAct == EAct::DestroyCamera)
                Destroy(pB);
            // Already out of the level, so it only needs freeing.
            if (pTakenOut)
                oDestroySerializable(pTakenOut);
        }
}
} // namespace oCameraLightSwitchTest
