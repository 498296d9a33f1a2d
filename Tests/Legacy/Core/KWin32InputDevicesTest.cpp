/*
 * Drives the keyboard, mouse and pad devices with pushed SDL events and virtual controllers, then
 * reads their state tables. Keyboard and mouse tests run inside KWin32Input, which starts the
 * platform input with the focus held and its queues empty. The pad tests reach the time and the
 * vibration switch through an input module registered in the global yellow pages. What a test
 * registers or starts globally it takes back at its end, because the next test shares the same
 * process.
 */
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
    // SDL copies the event into its queue, so a local one will do. A failed assertion here leaves
    // this helper but not the calling test.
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
        // The focus comes before the flush, so that the focus event itself does not stay in the
        // queue.
        Win32Focus(true);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        oSPlatformMouseEvent aDrop[PlatformMouseBuffer];
        // The platform's mouse buffer is separate from the SDL queue, so it is read until it
        // returns 0.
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
    // Each pair is the code of a key message and the state entry it sets. -1 marks a code without
    // an entry, for which there is no state to look at.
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
    // Messages 16 and 17 do not tell left from right. The sides come from the SDL events pushed
    // here: right shift and left control set entries 53 and 28, while 41 and 106 stay 0.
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
    // With the focus held, Update keeps the key that a message has set. After the focus is lost it
    // clears that key and the modifiers.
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
    // Sixteen motions of (3, -2) add up to (48, -32). Each direction has an entry of its own that
    // holds a magnitude: 0 for negative y, 1 for positive y, 2 for positive x and 3 for negative
    // x.
    EXPECT_EQ(32, oMouse.m_auStates[0]);
    EXPECT_EQ(0, oMouse.m_auStates[1]);
    EXPECT_EQ(48, oMouse.m_auStates[2]);
    EXPECT_EQ(0, oMouse.m_auStates[3]);
    oMouse.Update();
    // The entries hold the movement of one Update, so they fall back to 0 when nothing new has
    // arrived.
    EXPECT_EQ(0, oMouse.m_auStates[0]);

    // Two of these add up to -2000 and 600, both past the byte range, so the entries must stop at
    // 255 instead of wrapping.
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
    // The wheel's -2 is stored as a magnitude too.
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
    // The wheel event from before the loss of focus is delivered by the first Update after the
    // focus returns.
    EXPECT_EQ(2, oMouse.m_auStates[4]);
}

TEST(WIN32_CKPad, TimedRequestsKeepTheLaterEndAndNeedVibrationAllowed)
{
    KInputFixture oFixture;
    ASSERT_EQ(1, oFixture.Load(oLegacySampleInputConfig()));
    // The yellow pages keep a plain pointer to the fixture's module, so it is taken out again
    // before the fixture goes.
    oGetLegacyYellowPages()->SetInputModule(&oFixture.m_oInput);
    WIN32_CKPad oPad;
    oPad.Init(nullptr);
    // No game controller here.
    EXPECT_EQ(WIN32_CKPad::ErrNoDevice, oPad.Create(0, 0, 0, 0, 0));
    // The pad has no device from here on, yet it still keeps its strengths, end times and
    // magnitude.
    EXPECT_EQ(0, oPad.m_uCreated);
    oPlatformPadsStop();

    oFixture.AdvanceTo(10.0f);
    oPad.SetMotorTimed(1, 200, 1.0f);
    EXPECT_EQ(11.0f, oPad.m_aMotors[1].m_fEndTime);
    // Strengths run from 0 to 255 and are scaled to 16 bits: 200 * 65535 / 255 = 51400.
    EXPECT_EQ(200u * 65535u / 255u, oPad.m_uMagnitude);
    oPad.SetMotorTimed(1, 50, 0.5f); // shorter: the later end stays
    EXPECT_EQ(11.0f, oPad.m_aMotors[1].m_fEndTime);
    EXPECT_EQ(200, oPad.m_auStrengths[1]);
    // The later end replaces the earlier one, but the stronger 200 stays in force over the new 50,
    // as the checks below show.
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
    // -1 is the end time of a motor without a timed request.
    EXPECT_EQ(-1.0f, oPad.m_aMotors[0].m_fEndTime);
    EXPECT_EQ(0, oPad.m_uMagnitude);
    oGetLegacyYellowPages()->SetInputModule(nullptr);
}

namespace
{
// A virtual game controller of the given vendor with 15 buttons, plugged in
// for one test; it records the rumble it was last sent.
struct KWin32VirtualPad
{
    explicit KWin32VirtualPad(std::uint16_t a_uVendor)
    {
        SDL_VirtualJoystickDesc oDesc;
        SDL_zero(oDesc);
        oDesc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        oDesc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        oDesc.naxes = 6;
        oDesc.nbuttons = 15;
        oDesc.vendor_id = a_uVendor;
        oDesc.product_id = 0x05C4;
        // One bit per button and per axis: 0x7FFF covers the 15 buttons and 0x3F the 6 axes.
        oDesc.button_mask = 0x7FFFu;
        oDesc.axis_mask = 0x3Fu;
        oDesc.name = "Korvel legacy test pad";
        // SDL hands this pointer back to the rumble callback, so the object must stay at its
        // address while it is plugged in.
        oDesc.userdata = this;
        oDesc.Rumble = [](void* a_pPad, Uint16 a_uLow, Uint16) {
            static_cast<KWin32VirtualPad*>(a_pPad)->m_uLow = a_uLow;
            return 0;
        };
        m_iIndex = SDL_JoystickAttachVirtualEx(&oDesc);
    }
    ~KWin32VirtualPad() { Unplug(); }
    void Unplug()
    {
        // The guard makes a second call harmless, since the destructor unplugs again after a test
        // has done so itself.
        if (m_iIndex >= 0)
            SDL_JoystickDetachVirtual(m_iIndex);
        m_iIndex = -1;
        SDL_JoystickUpdate();
    }
    int m_iIndex = -1;
    std::uint16_t m_uLow = 0;
};
} // namespace

TEST(WIN32_CKPad, ButtonsProductAndVendorComeFromTheCreatedDevice)
{
    ASSERT_TRUE(oPlatformPadsStart());
    struct KCase
    {
        std::uint16_t m_uVendor;
        int m_iPicked;
    };
    // PickForVendor has one choice for each of the first two vendors and gives its third to any
    // other vendor.
    const KCase aCases[] = {{0x045E, 10}, {0x054C, 20}, {0x2DC8, 30}};
    for (const KCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_uVendor);
        WIN32_CKPad oPad;
        oPad.Init(nullptr);
        // Not created yet: nothing to ask.
        EXPECT_EQ(0, oPad.GetButtonCount());
        EXPECT_EQ(0u, oPad.GetProductIdentifier());
        // Without a device the vendor is unknown, which selects the third choice.
        EXPECT_EQ(3, oPad.PickForVendor(1, 2, 3));

        KWin32VirtualPad oDevice(rCase.m_uVendor);
        ASSERT_GE(oDevice.m_iIndex, 0);
        // One case goes through CreateAgain, so that both ways of creating the device are covered.
        ASSERT_EQ(1, (rCase.m_uVendor == 0x054C ? oPad.CreateAgain(0, 0, 0, 0, 0) : oPad.Create(0, 0, 0, 0, 0)));
        EXPECT_EQ(1, oPad.m_uCreated);
        EXPECT_EQ(15, oPad.GetButtonCount());
        // The vendor is in the low 16 bits and the product in the high ones: 0x045E gives
        // 0x05C4045E.
        EXPECT_EQ(std::uint32_t(rCase.m_uVendor) | (0x05C4u << 16), oPad.GetProductIdentifier());
        EXPECT_EQ(rCase.m_iPicked, oPad.PickForVendor(10, 20, 30));

        oDevice.Unplug();
        // Once the device is unplugged, the pad answers as it did before it was created, even
        // without a Shutdown.
        EXPECT_EQ(0, oPad.GetButtonCount());
        EXPECT_EQ(0u, oPad.GetProductIdentifier());
        EXPECT_EQ(30, oPad.PickForVendor(10, 20, 30));
        oPad.Shutdown();
    }
    oPlatformPadsStop();
}

TEST(WIN32_CKPad, TheCreatedDeviceRumblesWithTheMotor)
{
    KInputFixture oFixture;
    ASSERT_EQ(1, oFixture.Load(oLegacySampleInputConfig()));
    oGetLegacyYellowPages()->SetInputModule(&oFixture.m_oInput);
    ASSERT_TRUE(oPlatformPadsStart());
    KWin32VirtualPad oDevice(0x045E);
    ASSERT_GE(oDevice.m_iIndex, 0);
    WIN32_CKPad oPad;
    oPad.Init(nullptr);
    ASSERT_EQ(1, oPad.Create(0, 0, 0, 0, 0));
    oPad.SetMotor(0, 255);
    // Full strength 255 becomes 65535, and it reaches the device within the SetMotor call.
    EXPECT_EQ(65535, oDevice.m_uLow);
    oPad.StopAllMotors();
    EXPECT_EQ(0, oDevice.m_uLow);
    // The pad lets go of the device before the device is unplugged and the platform pads are
    // stopped.
    oPad.Shutdown();
    oDevice.Unplug();
    oPlatformPadsStop();
    oGetLegacyYellowPages()->SetInputModule(nullptr);
}
