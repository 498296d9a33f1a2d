#include "Legacy/Core/KInputTestHelpers.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"

#include <gtest/gtest.h>

// The "Camera" map's actions as the tracks read them: the input's results
// at the map's positions, fed by the game layer's input bridge.
TEST(CKSrvCameraInput, CameraActionsAreTheInputsResultsOfTheCameraMap)
{
    KInputFixture oFixture;
    CKInput& rInput = oFixture.m_oInput;
    ASSERT_EQ(1, oFixture.Load(oLegacySampleInputConfig()));
    ASSERT_EQ(1, rInput.SetMappingEnabled(0, 1));
    CKSrvCamera oService;
    EXPECT_EQ(0, oService.GetCameraAction(0));
    EXPECT_EQ(nullptr, KFindCameraInput(nullptr));
    oService.SetCameraInput(KFindCameraInput(&rInput));
    ASSERT_NE(nullptr, oService.GetCameraInput());
    oFixture.m_oBridge.m_oValues = {{{1, 0}, 180}};
    oFixture.m_oBridge.m_oPressed = {{{1, 0}, true}};
    oFixture.Frame();
    EXPECT_EQ(rInput.GetResult(rInput.GetCell(1, 0)->m_vIndices[0]), oService.GetCameraAction(0));
    EXPECT_EQ(180, oService.GetCameraAction(0));
    // Positions past the map's read 0.
    EXPECT_EQ(0, oService.GetCameraAction(1));
    EXPECT_EQ(0, oService.GetCameraAction(-1));
}
