#include "KInputTestHelpers.h"

#include "Legacy/Core/KWin32InputDevices.h"
#include "Platform/Input/oPlatformInput.h"
#include "Platform/Input/oPlatformPads.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace
{
void Win32Push(const SDL_Event& a_rEvent)
{
    SDL_Event oEvent = a_rEvent;
    ASSERT_EQ(1, SDL_PushEvent(&oEvent));
}

void Win32Focus(bool a_bGained)
{
    SDL_Event oEvent{};
    oEvent.type = SDL_WINDOWEVENT;
    oEvent.window.event = a_bGained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    Win32Push(oEvent);
}

// The platform input started, the focus with the program, no event waiting.
struct KWin32Input
{
    KWin32Input()
    {
        EXPECT_TRUE(oPlatformInputStart());
        Win32Focus(true);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        oSPlatformMouseEvent aDrop[PlatformMouseBuffer];
        while (oPlatformReadMouseEvents(aDrop, PlatformMouseBuffer))
        {
        }
    }
    ~KWin32Input()
    {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        oPlatformInputStop();
    }
};
} // namespace

TEST(WIN32_CKKeyboard, KeyMessagesSetTheirEntries)
{
    KWin32Input oInput;
    WIN32_CKKeyboard oKeyboard;
    oKeyboard.Init(nullptr);
    ASSERT_EQ(1, oKeyboard.Create());
    EXPECT_EQ(1, oKeyboard.m_uCreated);
    const std::pair<int, int> aKeys[] = {{8, 13},   {27, 0},   {32, 56},  {49, 1},   {57, 9},   {48, 10}, {65, 29},
                                         {90, 43},  {96, 81},  {112, 58}, {121, 67}, {122, 84}, {125, 87}, {144, 68},
                                         {145, 69}, {146, -1}, {7, -1},   {95, -1},  {126, -1}};
    for (const auto& rKey : aKeys)
    {
        EXPECT_EQ(rKey.second, oKeyboard.OnKeyMessage(rKey.first, true)) << rKey.first;
        if (rKey.second >= 0)
        {
            EXPECT_EQ(255, oKeyboard.m_auStates[rKey.second]) << rKey.first;
            oKeyboard.OnKeyMessage(rKey.first, false);
            EXPECT_EQ(0, oKeyboard.m_auStates[rKey.second]) << rKey.first;
        }
    }

    // Modifiers: both sides from the key states.
    SDL_Event oKey{};
    oKey.type = SDL_KEYDOWN;
    oKey.key.keysym.scancode = SDL_SCANCODE_RSHIFT;
    Win32Push(oKey);
    oKey.key.keysym.scancode = SDL_SCANCODE_LCTRL;
    Win32Push(oKey);
    oKeyboard.OnKeyMessage(16, true);
    oKeyboard.OnKeyMessage(17, true);
    EXPECT_EQ(0, oKeyboard.m_auStates[41]);
    EXPECT_EQ(255, oKeyboard.m_auStates[53]);
    EXPECT_EQ(255, oKeyboard.m_auStates[28]);
    EXPECT_EQ(0, oKeyboard.m_auStates[106]);

    // Without the focus the states are cleared.
    oKeyboard.OnKeyMessage(65, true);
    oKeyboard.Update();
    EXPECT_EQ(255, oKeyboard.m_auStates[29]);
    Win32Focus(false);
    oKeyboard.Update();
    EXPECT_EQ(0, oKeyboard.m_auStates[29]);
    EXPECT_EQ(0, oKeyboard.m_auStates[53]);
}

TEST(WIN32_CKMouse, BufferedEventsFillTheEntriesSixteenAFrame)
{
    KWin32Input oInput;
    WIN32_CKMouse oMouse;
    oMouse.Init(nullptr);
    ASSERT_EQ(1, oMouse.Create());
    SDL_Event oMotion{};
    oMotion.type = SDL_MOUSEMOTION;
    oMotion.motion.xrel = 3;
    oMotion.motion.yrel = -2;
    for (int i = 0; i < 20; ++i)
        Win32Push(oMotion);
    // Only 16 waited; the 4 others were dropped.
    oMouse.Update();
    EXPECT_EQ(32, oMouse.m_auStates[0]);
    EXPECT_EQ(0, oMouse.m_auStates[1]);
    EXPECT_EQ(48, oMouse.m_auStates[2]);
    EXPECT_EQ(0, oMouse.m_auStates[3]);
    oMouse.Update();
    EXPECT_EQ(0, oMouse.m_auStates[0]);

    oMotion.motion.xrel = -1000;
    oMotion.motion.yrel = 300;
    Win32Push(oMotion);
    Win32Push(oMotion);
    SDL_Event oWheel{};
    oWheel.type = SDL_MOUSEWHEEL;
    oWheel.wheel.y = -2;
    Win32Push(oWheel);
    SDL_Event oPress{};
    oPress.type = SDL_MOUSEBUTTONDOWN;
    for (std::uint8_t uButton : {1, 3, 4})
    {
        oPress.button.button = uButton;
        Win32Push(oPress);
    }
    oMouse.Update();
    EXPECT_EQ(255, oMouse.m_auStates[3]);
    EXPECT_EQ(255, oMouse.m_auStates[1]);
    EXPECT_EQ(2, oMouse.m_auStates[4]);
    EXPECT_EQ(128, oMouse.m_auStates[7]);
    EXPECT_EQ(128, oMouse.m_auStates[6]);
    EXPECT_EQ(128, oMouse.m_auStates[9]);
    EXPECT_EQ(0, oMouse.m_auStates[8]);

    // Without the focus nothing is read: the events wait.
    Win32Push(oWheel);
    Win32Focus(false);
    oMouse.Update();
    EXPECT_EQ(0, oMouse.m_auStates[4]);
    Win32Focus(true);
    oMouse.Update();
    EXPECT_EQ(2, oMouse.m_auStates[4]);
}

TEST(WIN32_CKPad, TimedRequestsKeepTheLaterEndAndNeedVibrationAllowed)
{
    KInputFixture oFixture;
    ASSERT_EQ(1, oFixture.Load(oLegacySampleInputConfig()));
    oGetLegacyYellowPages()->SetInputModule(&oFixture.m_oInput);
    WIN32_CKPad oPad;
    oPad.Init(nullptr);
    // No game controller here.
    EXPECT_EQ(WIN32_CKPad::ErrNoDevice, oPad.Create(0, 0, 0, 0, 0));
    EXPECT_EQ(0, oPad.m_uCreated);
    oPlatformPadsStop();

    oFixture.AdvanceTo(10.0f);
    oPad.SetMotorTimed(1, 200, 1.0f);
    EXPECT_EQ(11.0f, oPad.m_aMotors[1].m_fEndTime);
    EXPECT_EQ(200u * 65535u / 255u, oPad.m_uMagnitude);
    oPad.SetMotorTimed(1, 50, 0.5f); // shorter: the later end stays
    EXPECT_EQ(11.0f, oPad.m_aMotors[1].m_fEndTime);
    EXPECT_EQ(200, oPad.m_auStrengths[1]);
    oPad.SetMotorTimed(1, 50, 2.0f);
    EXPECT_EQ(12.0f, oPad.m_aMotors[1].m_fEndTime);
    oPad.SetMotor(2, 255); // no such motor: ignored
    EXPECT_EQ(0, oPad.m_auStrengths[0]);
    EXPECT_EQ(200, oPad.m_auStrengths[1]);
    EXPECT_EQ(200u * 65535u / 255u, oPad.m_uMagnitude);
    oPad.StopMotor(1);
    EXPECT_EQ(0, oPad.m_aMotors[1].m_uTimed);
    EXPECT_EQ(0, oPad.m_uMagnitude);

    // Vibration not allowed: the strength is kept, the timed request dropped.
    oFixture.m_oInput.m_uVibrationAllowed = 0;
    oPad.SetMotorTimed(0, 90, 1.0f);
    EXPECT_EQ(90, oPad.m_auStrengths[0]);
    EXPECT_EQ(0, oPad.m_aMotors[0].m_uTimed);
    EXPECT_EQ(-1.0f, oPad.m_aMotors[0].m_fEndTime);
    EXPECT_EQ(0, oPad.m_uMagnitude);
    oGetLegacyYellowPages()->SetInputModule(nullptr);
}
