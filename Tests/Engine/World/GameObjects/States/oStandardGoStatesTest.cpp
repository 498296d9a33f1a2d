/*
 * Checks that saved object states survive a text round trip, that older stored text still loads,
 * and that loading a state into a live timer, detector, signal or light changes both its fields
 * and its place in the scene's scheduler. The serialization tests work on bare state objects;
 * those for older versions save a current state, then edit the text back to the older layout
 * before loading it. The fixture tests add objects to a fresh level and call LoadState directly,
 * using FindStep to see whether an update step exists. The last test goes through a state buffer,
 * which pairs states with targets by index.
 */
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Render/Pipeline/oLightGameObjects.h"
#include "Engine/World/GameObjects/Standard/oCBasicSignalGo.h"
#include "Engine/World/GameObjects/Standard/oCDetectorGo.h"
#include "Engine/World/GameObjects/Standard/oCTimerGo.h"
#include "Engine/Scheduling/oCTArrayScheduleStep.h"
#include "Engine/World/GameObjects/States/oCGoStateBuffer.h"
#include "Engine/World/GameObjects/States/oStandardGoStates.h"
#include "GoStateTestObjects.h"

#include <gtest/gtest.h>

#include <string>

namespace oStandardGoStatesTest
{
// Every state class reads back what it wrote.
TEST(oStandardGoStates, StatesReadBackTheirValues)
{
    oCTimerGoState oTimer;
    oTimer.m_uRunLoopsLeft = 3;
    oTimer.m_uRunLoopDone = 2;
    // 1.5 and 0.25 are exact in binary, so the plain equality checks after the round trip need no
    // tolerance.
    oTimer.m_fRunLoopsDuration = 1.5f;
    oTimer.m_fCurrentLoopTimeLeft = 0.25f;
    oCGoStateDetectorGo oDetector;
    oDetector.m_bActive = true;
    oCGoStateBasicSignalGo oSignal;
    oSignal.m_bActive = true;
    oCGoStateBaseLight oLight;
    oLight.m_bVisible = true;
    // Opposite values for the two flags would expose a reader that swaps them.
    oLight.m_bCameraEnabled = false;

    // All four round trips share this string, so each load has to come right after the save of its
    // own class.
    oCString sText;
    oCTimerGoState oTimerRead;
    ASSERT_TRUE(SaveToText(&oTimer, sText));
    ASSERT_TRUE(LoadFromText(sText, &oTimerRead));
    EXPECT_EQ(oTimerRead.m_uRunLoopsLeft, 3u);
    EXPECT_EQ(oTimerRead.m_uRunLoopDone, 2u);
    EXPECT_EQ(oTimerRead.m_fRunLoopsDuration, 1.5f);
    EXPECT_EQ(oTimerRead.m_fCurrentLoopTimeLeft, 0.25f);
    oCGoStateDetectorGo oDetectorRead;
    ASSERT_TRUE(SaveToText(&oDetector, sText));
    ASSERT_TRUE(LoadFromText(sText, &oDetectorRead));
    EXPECT_TRUE(oDetectorRead.m_bActive);
    oCGoStateBasicSignalGo oSignalRead;
    ASSERT_TRUE(SaveToText(&oSignal, sText));
    ASSERT_TRUE(LoadFromText(sText, &oSignalRead));
    EXPECT_TRUE(oSignalRead.m_bActive);
    oCGoStateBaseLight oLightRead;
    ASSERT_TRUE(SaveToText(&oLight, sText));
    ASSERT_TRUE(LoadFromText(sText, &oLightRead));
    EXPECT_TRUE(oLightRead.m_bVisible);
    EXPECT_FALSE(oLightRead.m_bCameraEnabled);
}

// Data of class version 1.0 has no camera flag: it reads as true.
TEST(oStandardGoStates, OldLightStateReadsTheCameraFlagAsTrue)
{
    oCGoStateBaseLight oLight;
    oLight.m_bVisible = true;
    // The flag is saved as false so that its line ends in 0; the search for the last such line
    // below depends on that.
    oLight.m_bCameraEnabled = false;
    oCString sText;
    ASSERT_TRUE(SaveToText(&oLight, sText));
    std::string sOld(sText.GetText());
    const std::string sClass = "oCGoStateBaseLight[" + std::to_string(oCGoStateBaseLight::ClassId) + "](1.1)";
    const std::size_t uAt = sOld.find(sClass);
    ASSERT_NE(uAt, std::string::npos) << sOld;
    // The class text ends in "1)", so size() - 2 is the index of the minor digit: (1.1) becomes
    // (1.0) and the length stays the same.
    sOld.replace(uAt + sClass.size() - 2, 1, "0");
    const std::size_t uLast = sOld.rfind("\nb|(null)=0");
    ASSERT_NE(uLast, std::string::npos) << sOld;
    // The stored value has to go along with the version digit, or the text would claim 1.0 while
    // still carrying a 1.1 value.
    sOld.erase(uLast, std::string("\nb|(null)=0").size());
    oCGoStateBaseLight oRead;
    // Preset to false, so a true after loading can only have come from the load.
    oRead.m_bCameraEnabled = false;
    ASSERT_TRUE(LoadFromText(oCString(sOld.c_str()), &oRead)) << sOld;
    EXPECT_TRUE(oRead.m_bVisible);
    EXPECT_TRUE(oRead.m_bCameraEnabled);
}

// The static mesh state of every stored version: self-illumination from
// 1.1, the run-time placement from 1.2; what a version lacks keeps its
// default.
TEST(oStandardGoStates, StaticMeshStateReadsEveryVersion)
{
    oCGoStateStaticMesh oMesh;
    oMesh.m_bVisible = false;
    oMesh.m_bSelfIllumActivated = oCTriBool(oCTriBool::True);
    oMesh.m_bSaveRuntimePosition = true;
    oMesh.m_v3RuntimePosition = oCVec3(1.0f, 2.0f, 3.0f);
    oMesh.m_bSaveRuntimeOrientation = true;
    // A unit quaternion (0.36 + 0.64 = 1). 0.6 and 0.8 have no exact binary form, so the exact
    // comparisons below also need the text to keep enough digits to restore the same float.
    oMesh.m_qRuntimeOrientation = oCQuaternion(0.0f, 0.6f, 0.0f, 0.8f);
    oCString sText;
    ASSERT_TRUE(SaveToText(&oMesh, sText));
    const std::string sClass = "oCGoStateStaticMesh[" + std::to_string(oCGoStateStaticMesh::ClassId) + "](1.2)";
    struct oSCase
    {
        char m_cMinor;
        std::size_t m_uDropped; // trailing values the version lacks
    };
    // Version 1.1 lacks nine values: two placement flags, three position components and four
    // quaternion components. Version 1.0 also lacks the self-illumination value, which makes ten.
    for (const oSCase& rCase : {oSCase{'2', 0}, oSCase{'1', 9}, oSCase{'0', 10}})
    {
        SCOPED_TRACE(rCase.m_cMinor);
        std::string sFile(sText.GetText());
        const std::size_t uAt = sFile.find(sClass);
        ASSERT_NE(uAt, std::string::npos) << sFile;
        sFile[uAt + sClass.size() - 2] = rCase.m_cMinor;
        // Each pass cuts the last remaining value line, so values leave in reverse order of
        // writing. The cut runs from the newline before the value up to, but not including, the
        // next one, so any text after the values stays intact.
        for (std::size_t i = 0; i < rCase.m_uDropped; ++i)
        {
            const std::size_t uLast = sFile.rfind("|(null)=");
            const std::size_t uStart = sFile.rfind('\n', uLast);
            const std::size_t uEnd = sFile.find('\n', uLast);
            ASSERT_NE(uStart, std::string::npos) << sFile;
            sFile.erase(uStart, uEnd == std::string::npos ? std::string::npos : uEnd - uStart);
        }
        oCGoStateStaticMesh oRead;
        ASSERT_TRUE(LoadFromText(oCString(sFile.c_str()), &oRead)) << sFile;
        EXPECT_FALSE(oRead.m_bVisible);
        // The digits compare as characters: '2' and '1' expect the stored True, '0' expects
        // Default.
        EXPECT_EQ(oRead.m_bSelfIllumActivated.m_iValue, rCase.m_cMinor >= '1' ? oCTriBool::True : oCTriBool::Default);
        const bool bPlaced = rCase.m_cMinor == '2';
        EXPECT_EQ(oRead.m_bSaveRuntimePosition, bPlaced);
        EXPECT_EQ(oRead.m_v3RuntimePosition.m_fZ, bPlaced ? 3.0f : 0.0f);
        EXPECT_EQ(oRead.m_bSaveRuntimeOrientation, bPlaced);
        EXPECT_EQ(oRead.m_qRuntimeOrientation.m_fY, bPlaced ? 0.6f : 0.0f);
        // Without stored placement the rotation stays the identity, so W is 1 rather than 0.
        EXPECT_EQ(oRead.m_qRuntimeOrientation.m_fW, bPlaced ? 0.8f : 1.0f);
    }
}

// GoogleTest builds a new fixture for every test, so no scheduler step carries over from one test
// to the next.
class oCStandardGoFixture : public ::testing::Test
{
protected:
    void SetUp() override { m_pLevel = m_oTest.NewLevel("L"); }

    // Returns null while no timer is updating, which lets the tests use the step's existence as a
    // sign of registration. The const_cast is there because this method is const and the scheduler
    // is reached through a non-const scene.
    oIScheduleStep* TimerStep() const
    {
        return const_cast<oCGameScene&>(m_oTest.m_oScene).GetMainScheduler().FindStep(oCTimerGo::UpdatePriority,
                                                                                     oCTimerGo::ClassId);
    }

    oCGoStateTestScene m_oTest;
    oSLoadedLevel* m_pLevel = nullptr;
};

// A timer restored with time left runs (in its update step once); one
// restored idle is not in the step.
TEST_F(oCStandardGoFixture, TimerRestoresItsLoopsAndRunsOnlyWithTimeLeft)
{
    auto* pTimer = oCGoStateTestScene::Add<oCTimerGo>(m_pLevel, "Timer");
    oCTimerGoState oState;
    oState.m_uRunLoopsLeft = 4;
    // Loops left alone do not start the timer: with 4 loops but no time in the current one it
    // stays out of the step.
    oState.m_fCurrentLoopTimeLeft = 0.0f;
    pTimer->LoadState(&oState);
    EXPECT_EQ(pTimer->m_uRunLoopsLeft, 4u);
    EXPECT_FALSE(pTimer->IsUpdating());
    EXPECT_EQ(TimerStep(), nullptr);

    oState.m_fCurrentLoopTimeLeft = 0.5f;
    pTimer->LoadState(&oState);
    // The second load of the same state would show up as a count of 2 below if loading registered
    // a running timer again.
    pTimer->LoadState(&oState);
    EXPECT_TRUE(pTimer->IsUpdating());
    ASSERT_NE(TimerStep(), nullptr);
    using oCTimerStep = oCTArrayScheduleStep<oCTimerGo, &oCTimerGo::_GameUpdate>;
    // The cast relies on the step found under the timer's priority and class id being the array
    // step for _GameUpdate.
    EXPECT_EQ(static_cast<oCTimerStep*>(TimerStep())->m_vpItems.Count(), 1u);

    oCTimerGoState oSaved;
    pTimer->SaveState(&oSaved);
    EXPECT_EQ(oSaved.m_uRunLoopsLeft, 4u);
    EXPECT_EQ(oSaved.m_fCurrentLoopTimeLeft, 0.5f);
    // Removal from the level also takes the timer out of its step, and must come before the
    // destruction so that the step keeps no pointer to a dead object.
    m_pLevel->m_oLevel.RemoveObject(pTimer);
    EXPECT_EQ(TimerStep(), nullptr);
    oDestroySerializable(pTimer);
}

TEST_F(oCStandardGoFixture, DetectorChangesOnlyWhenTheSavedValueDiffers)
{
    auto* pDetector = oCGoStateTestScene::Add<oCDetectorGo>(m_pLevel, "Detector");
    oSScheduler& rScheduler = m_oTest.m_oScene.GetMainScheduler();
    // Starts from disabled, so loading an active state is a real change and has to create the
    // step.
    pDetector->Sc_DisableDetection();
    oCGoStateDetectorGo oState;
    oState.m_bActive = true;
    pDetector->LoadState(&oState);
    EXPECT_TRUE(pDetector->IsActive());
    EXPECT_NE(rScheduler.FindStep(oCDetectorGo::UpdatePriority, oCDetectorGo::ClassId), nullptr);
    // An equal value changes nothing.
    pDetector->LoadState(&oState);
    EXPECT_TRUE(pDetector->IsActive());
    oState.m_bActive = false;
    pDetector->LoadState(&oState);
    EXPECT_FALSE(pDetector->IsActive());
    EXPECT_EQ(rScheduler.FindStep(oCDetectorGo::UpdatePriority, oCDetectorGo::ClassId), nullptr);
    oCGoStateDetectorGo oSaved;
    // Preset to the opposite value, so the check fails if SaveState writes nothing.
    oSaved.m_bActive = true;
    pDetector->SaveState(&oSaved);
    EXPECT_FALSE(oSaved.m_bActive);
}

TEST_F(oCStandardGoFixture, InactiveSignalLeavesTheUpdateStep)
{
    auto* pSignal = oCGoStateTestScene::Add<oCBasicSignalGo>(m_pLevel, "Signal");
    pSignal->m_bTriggerEveryFrame = true;
    // With the every-frame flag set, starting the game puts the signal in the update step; the
    // loads below begin from that state.
    pSignal->GameStart();
    ASSERT_TRUE(pSignal->IsUpdating());
    oCGoStateBasicSignalGo oState;
    oState.m_bActive = true;
    pSignal->LoadState(&oState);
    EXPECT_TRUE(pSignal->m_bActive);
    EXPECT_TRUE(pSignal->IsUpdating());
    EXPECT_NE(m_oTest.m_oScene.GetMainScheduler().FindStep(0, oCBasicSignalGo::ClassId), nullptr);
    oState.m_bActive = false;
    pSignal->LoadState(&oState);
    EXPECT_FALSE(pSignal->m_bActive);
    EXPECT_FALSE(pSignal->IsUpdating());
    EXPECT_EQ(m_oTest.m_oScene.GetMainScheduler().FindStep(0, oCBasicSignalGo::ClassId), nullptr);
    // Enabling the signal afterwards does not put it back in the step that the inactive state took
    // it out of.
    pSignal->Sc_Enable();
    EXPECT_FALSE(pSignal->IsUpdating());
}

TEST_F(oCStandardGoFixture, LightRestoresVisibilityAndCameraFlagThenHidesItsNode)
{
    auto* pLight = oCGoStateTestScene::Add<oCOmniLightGo>(m_pLevel, "Light");
    // The node is shown first, so finding it disabled below is the effect of the load. Visibility
    // alone is not enough: with visible true and the camera flag false the node stays off.
    pLight->GetLightComponent().ShowLightNode();
    oCGoStateBaseLight oState;
    oState.m_bVisible = true;
    oState.m_bCameraEnabled = false;
    pLight->LoadState(&oState);
    EXPECT_TRUE(pLight->IsVisible());
    EXPECT_FALSE(pLight->m_bCameraEnabled);
    EXPECT_FALSE(pLight->m_oLight.GetNode().IsEnabled()) << "a light the camera switched off shows";
    // Setting visibility leaves the camera flag alone, so the saved state still has it false.
    pLight->SetVisible(true);
    oCGoStateBaseLight oSaved;
    pLight->SaveState(&oSaved);
    EXPECT_TRUE(oSaved.m_bVisible);
    EXPECT_FALSE(oSaved.m_bCameraEnabled);
}
// A stored buffer decides which state goes to which target: a state of
// another class than the target's own is skipped (reading it as the
// target's class would read past a smaller state), the rest still apply.
TEST_F(oCStandardGoFixture, BufferAppliesOnlyStatesOfTheTargetsClass)
{
    auto* pLight = oCGoStateTestScene::Add<oCOmniLightGo>(m_pLevel, "Light");
    pLight->SetCameraEnabled(false);
    auto* pTimer = oCGoStateTestScene::Add<oCTimerGo>(m_pLevel, "Timer");
    auto* pDetector = oCGoStateTestScene::Add<oCDetectorGo>(m_pLevel, "Detector");
    oCGoStateBuffer oBuffer;
    // The buffer owns its states: made as stored states are, through their
    // meta classes.
    oIGoState* pSignalState = oCreateGoState(oCGoStateBasicSignalGo::GetStaticMetaClass()); // smaller than a light's
    oIGoState* pLightState = oCreateGoState(oCGoStateBaseLight::GetStaticMetaClass());      // not a timer's
    auto* pDetectorState = static_cast<oCGoStateDetectorGo*>(oCreateGoState(oCGoStateDetectorGo::GetStaticMetaClass()));
    ASSERT_TRUE(pSignalState && pLightState && pDetectorState);
    pDetectorState->m_bActive = true;
    // The order of adding is the pairing: signal state to light, light state to timer, detector
    // state to detector. Only the third pair matches.
    oBuffer.m_vpGoStates.Add(pSignalState);
    oBuffer.m_vpGoStates.Add(pLightState);
    oBuffer.m_vpGoStates.Add(pDetectorState);
    oCTVector<oCGameObject*> vpTargets;
    vpTargets.Add(pLight);
    vpTargets.Add(pTimer);
    vpTargets.Add(pDetector);
    oBuffer.Apply(vpTargets);
    EXPECT_FALSE(pLight->m_bCameraEnabled) << "a signal's state reached the light";
    EXPECT_FALSE(pTimer->Sc_IsRunning());
    EXPECT_TRUE(pDetector->IsActive()) << "the matching state still applies";
    // A null state or a null target is refused with false. The detector state is still alive here
    // because the buffer that owns it is in scope.
    EXPECT_FALSE(oLoadGoStateChecked(pLight, nullptr));
    EXPECT_FALSE(oLoadGoStateChecked(nullptr, pDetectorState));
}
} // namespace oStandardGoStatesTest
