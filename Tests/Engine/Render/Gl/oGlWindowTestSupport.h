#pragma once

#include "Engine/Render/Gl/oCGlRenderWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Tests of the engine's windows: SDL's offscreen driver, no current window
// remembered from an earlier test (another fixture may have made its own
// context current meanwhile).
class oCGlWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_TRUE(oPlatformStartVideo());
        oCGlRenderWindow::ForgetCurrent();
    }
    void TearDown() override { oCGlRenderWindow::ForgetCurrent(); }
};
