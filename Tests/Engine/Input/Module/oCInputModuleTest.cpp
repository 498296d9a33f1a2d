/*
 * Drives the program's input module one frame step at a time and checks the key table, pads, axis
 * readouts and actions after each step. Keys and mouse buttons enter as SDL events, pads through a
 * virtual device, while double clicks and wheel steps are queued directly. The platform then holds
 * the physical state, and Frame lets the module turn it into held, stroke and release states. Key
 * table, focus query, pad set and module are shared by the whole process, so a test has to undo
 * what it changes.
 */
#include "Engine/Input/Module/oCInputModule.h"

#include "Common/Files/oSIniFile.h"
#include "Engine/Application/oSystemServices.h"
#include "Engine/Input/oCWindowsPadDriver.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/Input/oSInputPadSet.h"
#include "Platform/Input/oPlatformInput.h"
#include "Platform/Input/oPlatformPads.h"

#include "../oVirtualPad.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Key codes of the module's table, not SDL scancodes: SDL_SCANCODE_A is 4 but shows up as key 1,
// and SDL_SCANCODE_S is 22 but shows up as 19.
constexpr uint32_t s_uInputModuleTestA = 1;
constexpr uint32_t s_uInputModuleTestS = 19;

// Drives the program's module through its frame step, with keys pushed as
// SDL events.
class oInputModuleTest : public ::testing::Test
{
protected:
    // The module instance outlives a test, so default settings are applied again here; otherwise
    // an IgnoreJoysticks value from an earlier test would still hold. Releasing the platform keys
    // keeps a key left down elsewhere from giving a stroke in the first frame.
    void SetUp() override
    {
        oInputResetKeys();
        m_pModule = oCInputModule::GetInstance();
        ASSERT_NE(m_pModule, nullptr);
        m_pModule->Start();
        m_pModule->ApplySettings(oSIniFile());
        oPlatformReleaseAllKeys();
    }
    void TearDown() override
    {
        // A test may end with the closed gate still installed, as the pad test does; null opens it
        // again for the tests that follow.
        oSetFocusQuery(nullptr);
        m_pModule->Shutdown();
        oInputResetKeys();
    }

    // SDL hands an event to its filter and watchers inside SDL_PushEvent, so the key has been
    // taken in when that call returns. The flush then empties the queue, and no later event loop
    // meets the same event a second time.
    static void PushKey(SDL_Scancode a_eScancode, bool a_bDown)
    {
        SDL_Event oEvent = {};
        oEvent.type = a_bDown ? SDL_KEYDOWN : SDL_KEYUP;
        oEvent.key.state = a_bDown ? SDL_PRESSED : SDL_RELEASED;
        oEvent.key.keysym.scancode = a_eScancode;
        SDL_PushEvent(&oEvent);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    static void PushButton(uint8_t a_uButton, bool a_bDown)
    {
        SDL_Event oEvent = {};
        oEvent.type = a_bDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        oEvent.button.button = a_uButton;
        oEvent.button.state = a_bDown ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&oEvent);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // One step of 0.1 s. Events pushed since the last call show up in the key table only after
    // this.
    void Frame()
    {
        m_oTime.m_fDelta = 0.1f;
        m_oTime.m_fTotal += 0.1f;
        m_pModule->Run(m_oTime);
    }

    // Borrowed from GetInstance, so the fixture starts it and shuts it down but doesn't delete it.
    oCInputModule* m_pModule = nullptr;
    oSTime m_oTime;
};

// Installed as the focus query to stand for a program without focus; a null query counts as an
// open gate.
bool InputModuleTestClosedGate()
{
    return false;
}
} // namespace

TEST_F(oInputModuleTest, KeySequencesGiveOneFrameEvents)
{
    // Bit flags: DownUp is Down | Up, so 3 passes both tests in the loop and pushes the down
    // first, then the up.
    enum EWhat : uint8_t
    {
        Down = 1,
        Up = 2,
        DownUp = 3, // down and up between two steps
        Hold = 0,
    };
    // One step: what happens before it, then what the table must show for the A key after it.
    struct oSFrame
    {
        uint8_t m_uEvents;
        bool m_bSuppressBefore; // the module's suppress-next-frame flag
        bool m_bGateOpen;
        bool m_bHeld, m_bStrokeEvent, m_bReleasedEvent;
    };
    struct oSCase
    {
        const char* m_pName;
        std::vector<oSFrame> m_vFrames;
    };
    // Strokes and releases come from comparing one step with the last, so a key that is down and
    // up again between two steps leaves no trace. In the suppressed case the release falls in a
    // suppressed step and its event is lost, not postponed. In the gate case A stays physically
    // down throughout: closing gives one release, and reopening gives a new stroke without a new
    // key press.
    const oSCase aCases[] = {
        {"down and up in one frame is never seen", {{DownUp, false, true, false, false, false}}},
        {"held across frames",
         {{Down, false, true, true, true, false},
          {Hold, false, true, true, false, false},
          {Up, false, true, false, false, true},
          {Hold, false, true, false, false, false}}},
        {"suppressed on the frame after a modal close",
         {{Down, false, true, true, true, false},
          {Hold, true, true, true, false, false},
          {Up, true, true, false, false, false}}},
        {"gate closed releases once and stays released",
         {{Down, false, true, true, true, false},
          {Hold, false, false, false, false, true},
          {Hold, false, false, false, false, false},
          {Hold, false, true, true, true, false}}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oInputResetKeys();
        oPlatformReleaseAllKeys();
        for (const oSFrame& rFrame : rCase.m_vFrames)
        {
            if (rFrame.m_uEvents & Down)
                PushKey(SDL_SCANCODE_A, true);
            if (rFrame.m_uEvents & Up)
                PushKey(SDL_SCANCODE_A, false);
            if (rFrame.m_bSuppressBefore)
                m_pModule->SuppressNextFrame();
            // Set anew for each frame, so a closed gate doesn't carry over into the next frame or
            // case.
            oSetFocusQuery(rFrame.m_bGateOpen ? nullptr : &InputModuleTestClosedGate);
            Frame();
            EXPECT_EQ(oGetInputKeyState(s_uInputModuleTestA).IsHeld(), rFrame.m_bHeld);
            EXPECT_EQ(oIsInputKeyEvent(s_uInputModuleTestA, oSInputKeyEventKind::JustStroke), rFrame.m_bStrokeEvent);
            EXPECT_EQ(oIsInputKeyEvent(s_uInputModuleTestA, oSInputKeyEventKind::JustReleased),
                      rFrame.m_bReleasedEvent);
            // The step uses the flag up, so one SuppressNextFrame call covers a single frame.
            EXPECT_FALSE(oIsInputSuppressNextFrame());
        }
        // The gate case ends with A still down; for the other cases this is a harmless second
        // release.
        PushKey(SDL_SCANCODE_A, false);
    }
}

TEST_F(oInputModuleTest, MouseButtonsDoubleClicksAndWheelLastOneStep)
{
    PushButton(SDL_BUTTON_RIGHT, true);
    oInputQueueDoubleClick(0);
    oInputSetWheelStep(-1);
    Frame();
    EXPECT_TRUE(oGetInputKeyState(oEInputKey_MouseRight).IsJustStroke());
    EXPECT_TRUE(oGetInputKeyState(oEInputKey_MouseLeftDouble).IsHeld());
    EXPECT_FALSE(oGetInputKeyState(oEInputKey_MouseRightDouble).IsHeld());
    EXPECT_TRUE(oGetInputKeyState(oEInputKey_MouseWheelDown).IsHeld());
    EXPECT_FALSE(oGetInputKeyState(oEInputKey_MouseWheelUp).IsHeld());
    // The step takes the wheel value and sets it back to 0, which is why the wheel key is released
    // in the next frame without any event.
    EXPECT_EQ(oGetInputWheelStep(), 0);
    Frame();
    EXPECT_TRUE(oGetInputKeyState(oEInputKey_MouseRight).IsHeld());
    EXPECT_TRUE(oGetInputKeyState(oEInputKey_MouseLeftDouble).IsJustReleased());
    EXPECT_TRUE(oGetInputKeyState(oEInputKey_MouseWheelDown).IsJustReleased());
    uint32_t uCode = 0;
    // The double click and wheel keys are just released here and no longer count as held, which
    // leaves the right button as the key reported.
    EXPECT_TRUE(oAnyInputKeyHeld(&uCode));
    EXPECT_EQ(uCode, uint32_t(oEInputKey_MouseRight));
    PushButton(SDL_BUTTON_RIGHT, false);
}

TEST_F(oInputModuleTest, FocusLossReleasesHeldKeysOnce)
{
    PushKey(SDL_SCANCODE_LSHIFT, true);
    Frame();
    EXPECT_TRUE(oGetInputKeyState(oEInputKey_Shift).IsHeld());
    EXPECT_EQ(oGetInputModifiers(), oSInputModifiers::Shift);
    SDL_Event oEvent = {};
    oEvent.type = SDL_WINDOWEVENT;
    oEvent.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key-up is pushed for Shift: the focus event alone must release it and clear the modifier.
    SDL_PushEvent(&oEvent);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Frame();
    EXPECT_TRUE(oGetInputKeyState(oEInputKey_Shift).IsJustReleased());
    EXPECT_EQ(oGetInputModifiers(), 0u);
    Frame();
    EXPECT_FALSE(oGetInputKeyState(oEInputKey_Shift).HasChanged());
}

TEST_F(oInputModuleTest, IgnoreJoysticksSettingAndAxisReadouts)
{
    struct oSCase
    {
        const char* m_pFile; // null: no settings file
        uint32_t m_uMaxPads;
    };
    // The last row leaves joysticks enabled, and the pad checks after the loop run under that
    // setting.
    const oSCase aCases[] = {
        {nullptr, 1},
        {"[Inputs]\nIgnoreJoysticks=1\n", 0},
        {"[Inputs]\nIgnoreJoysticks=0\n", 1},
        {"[Inputs]\nIgnoreJoysticks=yes\n", 1}, // not a decimal: false
        {"[Other]\nIgnoreJoysticks=1\n", 1},
    };
    const std::string sPath = ::testing::TempDir() + "InputModuleSettings.ini";
    oSInputPadSet& rPads = oSInputPadSet::Get();
    for (const oSCase& rCase : aCases)
    {
        oSIniFile oAccessor;
        if (rCase.m_pFile)
        {
            FILE* pFile = std::fopen(sPath.c_str(), "wb");
            ASSERT_NE(pFile, nullptr);
            std::fputs(rCase.m_pFile, pFile);
            std::fclose(pFile);
            oAccessor.Path = oSStringRef(sPath.c_str());
        }
        // One extra pad is requested for each row, so a maximum of 0 can come only from the
        // setting.
        rPads.SetExtraPadCount(1);
        m_pModule->ApplySettings(oAccessor);
        EXPECT_EQ(rPads.GetMaxPadCount(), rCase.m_uMaxPads) << (rCase.m_pFile ? rCase.m_pFile : "no file");
        rPads.ReleaseAll();
    }
    std::remove(sPath.c_str());

    ASSERT_TRUE(oPlatformPadsStart());
    oCWindowsPadDriver::OnDeviceChange();
    oSVirtualPad oPad;
    oPad.m_afLeftStick[0] = 0.6f;
    oPad.m_fRightTrigger = 0.75f;
    // Bit 9 is read back in two ways below: as key oInputFirstPadBlock + 9 in the table, and as
    // Start in the first pad's state.
    oPad.m_uButtons = 1u << 9;
    ASSERT_TRUE(oPad.Plug());
    rPads.SetExtraPadCount(1);
    oPad.Push(); // the triggers again, after SDL rested them at the open
    // The -5 lies outside the range of an axis, so a value that is still there shows an entry the
    // step didn't write, as with axis 16.
    oCInputModule::oSAxisReadout aReadouts[3] = {{oEInputPadAxis_LeftRight, -5.0f},
                                                 {oEInputPadAxis_Rt, -5.0f},
                                                 {16, -5.0f}};
    m_pModule->SetAxisReadouts(aReadouts, 3);
    Frame();
    // SDL carries axes as 16-bit integers, so 0.6 comes back rounded by up to about 0.00003; the
    // tolerance allows for that.
    EXPECT_NEAR(aReadouts[0].m_fValue, 0.6f, 1e-4f);
    EXPECT_NEAR(aReadouts[1].m_fValue, 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(aReadouts[2].m_fValue, -5.0f);
    EXPECT_TRUE(oGetInputKeyState(oInputFirstPadBlock + 9).IsJustStroke());
    // The gate closed: pads are released without the event, nothing polled
    // (the first pad's state still holds Start).
    oPad.m_uButtons = 0;
    oPad.Push();
    oSetFocusQuery(&InputModuleTestClosedGate);
    Frame();
    EXPECT_TRUE(rPads.GetFirstPadState().IsButtonDown(oEInputPadButton_Start));
    // Unlike the keyboard key in the gate case above, which reports JustReleased in the first
    // closed frame, a pad button goes up silently.
    EXPECT_FALSE(oGetInputKeyState(oInputFirstPadBlock + 9).IsHeld());
    EXPECT_FALSE(oGetInputKeyState(oInputFirstPadBlock + 9).IsJustReleased());
    // The module writes into aReadouts during its step, so the local array must be detached before
    // it goes out of scope.
    m_pModule->SetAxisReadouts(nullptr, 0);
    rPads.ReleaseAll();
    oCWindowsPadDriver::ReleaseCandidates();
}

TEST_F(oInputModuleTest, ActionsUpdateInTheStepWithTheFrameModifiers)
{
    oSInputAction oSave;
    // The flag set to true asks for Ctrl, and the right Ctrl key satisfies it. Modifiers must
    // match exactly, so adding Shift ends the action although S and Ctrl stay down.
    oSave.SetKey(0, static_cast<uint16_t>(s_uInputModuleTestS), false, true, false);
    oSave.ActivateOnTop();
    PushKey(SDL_SCANCODE_RCTRL, true);
    PushKey(SDL_SCANCODE_S, true);
    Frame();
    EXPECT_TRUE(oSave.IsJustStroke());
    PushKey(SDL_SCANCODE_LSHIFT, true);
    Frame();
    EXPECT_TRUE(oSave.IsJustReleased()); // Ctrl+Shift+S is not Ctrl+S
    // The mask acts on the active action at once, with no frame in between. All bits are set again
    // afterwards because the module is shared with other tests.
    m_pModule->SetModeMask(0);
    EXPECT_TRUE(oSave.m_bDisabledByMode);
    m_pModule->SetModeMask(0xFFFFFFFFu);
    oSave.Deactivate();
    for (SDL_Scancode eKey : {SDL_SCANCODE_RCTRL, SDL_SCANCODE_S, SDL_SCANCODE_LSHIFT})
        PushKey(eKey, false);
}
