/*
 * Feeds hand-built SDL events to the event translator and checks the window events it appends for
 * each. The helpers fill a zeroed SDL event and collect one call's output in a fresh list, so a
 * test sees what that event alone produced. The translator itself keeps the last mouse position
 * per window, which is why the drop test shares one translator between its events. The last test
 * runs the whole path, from SDL's queue and a redraw request through the pump to a callback.
 */
#include "Platform/Window/oPlatformEvents.h"
#include "Platform/Window/oPlatformWindow.h"

#include "oOffscreenVideo.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
SDL_Event EventsTestWindow(uint8_t a_uKind, uint32_t a_uId, int32_t a_iData1 = 0, int32_t a_iData2 = 0)
{
    SDL_Event oEvent{};
    oEvent.type = SDL_WINDOWEVENT;
    oEvent.window.event = a_uKind;
    oEvent.window.windowID = a_uId;
    oEvent.window.data1 = a_iData1;
    oEvent.window.data2 = a_iData2;
    return oEvent;
}

SDL_Event EventsTestButton(bool a_bDown, uint8_t a_uButton, uint8_t a_uClicks, int32_t a_iX, int32_t a_iY)
{
    SDL_Event oEvent{};
    oEvent.type = a_bDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    oEvent.button.windowID = 3;
    oEvent.button.button = a_uButton;
    oEvent.button.clicks = a_uClicks;
    oEvent.button.x = a_iX;
    oEvent.button.y = a_iY;
    return oEvent;
}

// The zeroed event ends short text with a terminator. At the full field size no room is left for
// one, which is how the unterminated case is made.
SDL_Event EventsTestText(const char* a_pBytes, size_t a_uCount)
{
    SDL_Event oEvent{};
    oEvent.type = SDL_TEXTINPUT;
    oEvent.text.windowID = 2;
    std::memcpy(oEvent.text.text, a_pBytes, std::min(a_uCount, sizeof(oEvent.text.text)));
    return oEvent;
}

std::vector<oSWindowEvent> EventsTestRun(oCEventTranslator& a_rTranslator, const SDL_Event& a_rEvent)
{
    std::vector<oSWindowEvent> oOut;
    a_rTranslator.Translate(a_rEvent, oOut);
    return oOut;
}
} // namespace

TEST(EventTranslation, WindowEvents)
{
    oCEventTranslator oTranslator;
    struct Case
    {
        SDL_Event event;
        std::vector<oEWindowEventKind> kinds;
        int32_t x, y;
    };
    // SDL sends SIZE_CHANGED before each RESIZED, so reporting both would double the resize; only
    // the first yields an event. Negative sizes become 0. Gaining focus yields two events, and
    // their order is checked.
    const Case aCases[] = {
        {EventsTestWindow(SDL_WINDOWEVENT_SIZE_CHANGED, 1, 1280, 720), {oEWindowEventKind::Size}, 1280, 720},
        {EventsTestWindow(SDL_WINDOWEVENT_SIZE_CHANGED, 1, -5, INT32_MIN), {oEWindowEventKind::Size}, 0, 0},
        {EventsTestWindow(SDL_WINDOWEVENT_RESIZED, 1, 10, 10), {}, 0, 0},
        {EventsTestWindow(SDL_WINDOWEVENT_FOCUS_GAINED, 1),
         {oEWindowEventKind::Activated, oEWindowEventKind::FocusGained},
         0,
         0},
        {EventsTestWindow(SDL_WINDOWEVENT_FOCUS_LOST, 1), {oEWindowEventKind::Deactivated}, 0, 0},
        {EventsTestWindow(SDL_WINDOWEVENT_CLOSE, 1), {oEWindowEventKind::Close}, 0, 0},
        {EventsTestWindow(SDL_WINDOWEVENT_EXPOSED, 1), {oEWindowEventKind::Paint}, 0, 0},
        {EventsTestWindow(SDL_WINDOWEVENT_MOVED, 1, 5, 5), {}, 0, 0},
    };
    for (const Case& c : aCases)
    {
        const std::vector<oSWindowEvent> oOut = EventsTestRun(oTranslator, c.event);
        ASSERT_EQ(oOut.size(), c.kinds.size()) << int(c.event.window.event);
        for (size_t i = 0; i < oOut.size(); ++i)
        {
            EXPECT_EQ(oOut[i].m_eKind, c.kinds[i]);
            EXPECT_EQ(oOut[i].m_uWindowId, 1u);
        }
        // x and y are compared for Size alone; the zeros in the other rows are not checked.
        if (!oOut.empty() && oOut[0].m_eKind == oEWindowEventKind::Size)
        {
            EXPECT_EQ(oOut[0].m_iX, c.x);
            EXPECT_EQ(oOut[0].m_iY, c.y);
        }
    }
    SDL_Event oQuit{};
    oQuit.type = SDL_QUIT;
    const std::vector<oSWindowEvent> oOut = EventsTestRun(oTranslator, oQuit);
    ASSERT_EQ(oOut.size(), 1u);
    EXPECT_EQ(oOut[0].m_eKind, oEWindowEventKind::Quit);
}

TEST(EventTranslation, KeysCarryScancodeSymbolModifiersAndRepeat)
{
    oCEventTranslator oTranslator;
    SDL_Event oEvent{};
    oEvent.type = SDL_KEYDOWN;
    oEvent.key.windowID = 4;
    oEvent.key.keysym.scancode = SDL_SCANCODE_F4;
    oEvent.key.keysym.sym = SDLK_F4;
    oEvent.key.keysym.mod = KMOD_LALT;
    oEvent.key.repeat = 1;
    std::vector<oSWindowEvent> oOut = EventsTestRun(oTranslator, oEvent);
    ASSERT_EQ(oOut.size(), 1u);
    EXPECT_EQ(oOut[0].m_eKind, oEWindowEventKind::KeyDown);
    EXPECT_EQ(oOut[0].m_uCode, uint32_t(SDL_SCANCODE_F4));
    EXPECT_EQ(oOut[0].m_uKeySym, uint32_t(SDLK_F4));
    EXPECT_EQ(oOut[0].m_uModifiers, KMOD_LALT);
    EXPECT_TRUE(oOut[0].m_bRepeat);
    // The release reuses the event, so the repeat flag has to be cleared by hand; key code and
    // modifiers stay as they were.
    oEvent.type = SDL_KEYUP;
    oEvent.key.repeat = 0;
    oOut = EventsTestRun(oTranslator, oEvent);
    ASSERT_EQ(oOut.size(), 1u);
    EXPECT_EQ(oOut[0].m_eKind, oEWindowEventKind::KeyUp);
    EXPECT_FALSE(oOut[0].m_bRepeat);
}

TEST(EventTranslation, KeyCodesNoEnumeratorNamesAreReadAsNumbers)
{
    // The sanitizer build fails this test if the scancode is loaded as the
    // enumeration.
    oCEventTranslator oTranslator;
    SDL_Event oEvent{};
    oEvent.type = SDL_KEYDOWN;
    const uint32_t uOdd = 488447261;
    // The bytes are copied in because the value has no enumerator; the translator has to read them
    // back as a plain number too.
    std::memcpy(&oEvent.key.keysym.scancode, &uOdd, sizeof(uOdd));
    const std::vector<oSWindowEvent> oOut = EventsTestRun(oTranslator, oEvent);
    ASSERT_EQ(oOut.size(), 1u);
    EXPECT_EQ(oOut[0].m_uCode, uOdd);
}

TEST(EventTranslation, DoubleClicksOnlyOnTheSecondLeftOrRightClick)
{
    struct Case
    {
        uint8_t button;
        uint8_t clicks;
        bool down;
        std::vector<oEWindowEventKind> kinds;
        uint32_t code;
    };
    // SDL counts clicks in a row: the second press adds a DoubleClick after its MouseButtonDown,
    // the third is a plain press again, and the release of the second adds none. The codes differ
    // from SDL's button numbers: left, right and middle are 0, 1 and 2 where SDL has 1, 3 and 2,
    // and X2 is 4. Button 9 yields nothing.
    const Case aCases[] = {
        {SDL_BUTTON_LEFT, 1, true, {oEWindowEventKind::MouseButtonDown}, 0},
        {SDL_BUTTON_LEFT, 2, true, {oEWindowEventKind::MouseButtonDown, oEWindowEventKind::DoubleClick}, 0},
        {SDL_BUTTON_RIGHT, 2, true, {oEWindowEventKind::MouseButtonDown, oEWindowEventKind::DoubleClick}, 1},
        {SDL_BUTTON_LEFT, 3, true, {oEWindowEventKind::MouseButtonDown}, 0},
        {SDL_BUTTON_LEFT, 2, false, {oEWindowEventKind::MouseButtonUp}, 0},
        {SDL_BUTTON_MIDDLE, 2, true, {oEWindowEventKind::MouseButtonDown}, 2},
        {SDL_BUTTON_X2, 1, true, {oEWindowEventKind::MouseButtonDown}, 4},
        {9, 1, true, {}, 0},
    };
    for (const Case& c : aCases)
    {
        oCEventTranslator oTranslator;
        const std::vector<oSWindowEvent> oOut =
            EventsTestRun(oTranslator, EventsTestButton(c.down, c.button, c.clicks, 7, 8));
        ASSERT_EQ(oOut.size(), c.kinds.size()) << int(c.button) << " " << int(c.clicks);
        for (size_t i = 0; i < oOut.size(); ++i)
        {
            EXPECT_EQ(oOut[i].m_eKind, c.kinds[i]);
            EXPECT_EQ(oOut[i].m_uCode, c.code);
            EXPECT_EQ(oOut[i].m_iX, 7);
            EXPECT_EQ(oOut[i].m_iY, 8);
        }
    }
}

TEST(EventTranslation, WheelStepsAreOneUpOrOneDown)
{
    struct Case
    {
        int32_t y;
        uint32_t direction;
        int32_t step; // 0: no message
    };
    // Only the sign of y counts, so 5 still gives one step, and FLIPPED turns the sign round.
    // INT32_MIN can't be negated in 32 bits, so the flip must not be done by negating y as an
    // int32_t.
    const Case aCases[] = {{1, SDL_MOUSEWHEEL_NORMAL, 1},   {5, SDL_MOUSEWHEEL_NORMAL, 1},
                           {-3, SDL_MOUSEWHEEL_NORMAL, -1}, {1, SDL_MOUSEWHEEL_FLIPPED, -1},
                           {0, SDL_MOUSEWHEEL_NORMAL, 0},   {INT32_MIN, SDL_MOUSEWHEEL_FLIPPED, 1}};
    for (const Case& c : aCases)
    {
        oCEventTranslator oTranslator;
        SDL_Event oEvent{};
        oEvent.type = SDL_MOUSEWHEEL;
        oEvent.wheel.windowID = 1;
        // Sideways movement is set in each case and must not yield an event by itself, as the row
        // with y = 0 shows.
        oEvent.wheel.x = 4;
        oEvent.wheel.y = c.y;
        oEvent.wheel.direction = c.direction;
        const std::vector<oSWindowEvent> oOut = EventsTestRun(oTranslator, oEvent);
        if (c.step == 0)
        {
            EXPECT_TRUE(oOut.empty()) << c.y;
            continue;
        }
        ASSERT_EQ(oOut.size(), 1u) << c.y;
        EXPECT_EQ(oOut[0].m_eKind, oEWindowEventKind::Wheel);
        EXPECT_EQ(oOut[0].m_iWheel, c.step) << c.y;
    }
}

TEST(EventTranslation, TextBecomesUtf16CodeUnits)
{
    struct Case
    {
        std::string bytes;
        std::vector<uint16_t> units;
    };
    // Each UTF-16 unit is an event of its own. C3 A9 gives E9; F0 9F 98 80 is U+1F600, and the
    // F600 left after taking off 10000 (hex) splits into D83D and DE00. Reading goes on after a
    // bad sequence, hence the b and c. The literals are split before b, c and d because those
    // letters are hex digits and would join the escape.
    const Case aCases[] = {
        {"a", {u'a'}},
        {"\xC3\xA9t\xC3\xA9", {0xE9, u't', 0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},                  // above U+FFFF: a surrogate pair
        {"\xC0\xAF" "b", {u'b'}},                                 // overlong form skipped
        {"\xED\xA0\x80" "c", {u'c'}},                             // an encoded surrogate skipped
        {"\xF4\x90\x80\x80", {}},                                 // past U+10FFFF
        {"\x80\xBF" "d\xFF", {u'd'}},                             // stray continuation bytes and 0xFF
        {"\xE2\x82", {}},                                         // cut short at the end
        {std::string("x\0y", 3), {u'x'}},                         // stops at the terminator
    };
    for (const Case& c : aCases)
    {
        oCEventTranslator oTranslator;
        const std::vector<oSWindowEvent> oOut = EventsTestRun(oTranslator, EventsTestText(c.bytes.data(), c.bytes.size()));
        ASSERT_EQ(oOut.size(), c.units.size()) << c.bytes;
        for (size_t i = 0; i < oOut.size(); ++i)
        {
            EXPECT_EQ(oOut[i].m_eKind, oEWindowEventKind::Character);
            EXPECT_EQ(oOut[i].m_uCode, c.units[i]) << c.bytes << " at " << i;
            EXPECT_EQ(oOut[i].m_uWindowId, 2u);
        }
    }
}

TEST(EventTranslation, UnterminatedTextIsReadToTheEndOfItsFieldOnly)
{
    // 32 is the size of SDL's text field, so no terminator fits and reading must stop by count.
    char aFull[32];
    std::memset(aFull, 'z', sizeof(aFull));
    oCEventTranslator oTranslator;
    const std::vector<oSWindowEvent> oOut = EventsTestRun(oTranslator, EventsTestText(aFull, sizeof(aFull)));
    EXPECT_EQ(oOut.size(), 32u);
    // A three-byte character cut by the field's end is dropped.
    std::memcpy(aFull + 30, "\xE2\x82", 2);
    EXPECT_EQ(EventsTestRun(oTranslator, EventsTestText(aFull, sizeof(aFull))).size(), 30u);
}

TEST(EventTranslation, DropsAreReportedAtTheLastMousePosition)
{
    oCEventTranslator oTranslator;
    // SDL 2 drop events carry no position, so the translator has to remember the motion seen for
    // window 5.
    SDL_Event oMotion{};
    oMotion.type = SDL_MOUSEMOTION;
    oMotion.motion.windowID = 5;
    oMotion.motion.x = 40;
    oMotion.motion.y = 3; // near the top edge: the desktop hit test looks 20 pixels higher
    std::vector<oSWindowEvent> oOut = EventsTestRun(oTranslator, oMotion);
    ASSERT_EQ(oOut.size(), 1u);
    EXPECT_EQ(oOut[0].m_eKind, oEWindowEventKind::MouseMove);

    // A stack array works here because Translate doesn't free the path; freeing is the pump's
    // part.
    char aPath[] = "/tmp/level one.ot";
    SDL_Event oDrop{};
    oDrop.type = SDL_DROPFILE;
    oDrop.drop.windowID = 5;
    oDrop.drop.file = aPath;
    oOut = EventsTestRun(oTranslator, oDrop);
    ASSERT_EQ(oOut.size(), 1u);
    EXPECT_EQ(oOut[0].m_eKind, oEWindowEventKind::DropFile);
    EXPECT_EQ(oOut[0].m_sPath, aPath);
    EXPECT_EQ(oOut[0].m_iX, 40);
    EXPECT_EQ(oOut[0].m_iY, 3);

    // Another window has seen no mouse yet; empty and missing paths are no drop.
    oDrop.drop.windowID = 6;
    oOut = EventsTestRun(oTranslator, oDrop);
    ASSERT_EQ(oOut.size(), 1u);
    // Positions are kept per window: window 6 gets 0, not the 40 of window 5.
    EXPECT_EQ(oOut[0].m_iX, 0);
    char aEmpty[] = "";
    oDrop.drop.file = aEmpty;
    EXPECT_TRUE(EventsTestRun(oTranslator, oDrop).empty());
    oDrop.drop.file = nullptr;
    EXPECT_TRUE(EventsTestRun(oTranslator, oDrop).empty());
}

TEST(EventTranslation, DeviceArrivalsAndRemovals)
{
    struct Case
    {
        uint32_t type;
        uint32_t code;
    };
    const Case aCases[] = {{SDL_JOYDEVICEADDED, oEDeviceChange_Arrival},
                           {SDL_CONTROLLERDEVICEADDED, oEDeviceChange_Arrival},
                           {SDL_JOYDEVICEREMOVED, oEDeviceChange_RemoveComplete},
                           {SDL_CONTROLLERDEVICEREMOVED, oEDeviceChange_RemoveComplete}};
    for (const Case& c : aCases)
    {
        oCEventTranslator oTranslator;
        SDL_Event oEvent{};
        oEvent.type = c.type;
        // The joystick and controller members of the event union share one layout, so this sets
        // the id for the controller rows too. For arrivals SDL gives a device index here, for
        // removals an instance id; the translator passes either on unchanged.
        oEvent.jdevice.which = 3;
        const std::vector<oSWindowEvent> oOut = EventsTestRun(oTranslator, oEvent);
        ASSERT_EQ(oOut.size(), 1u);
        EXPECT_EQ(oOut[0].m_eKind, oEWindowEventKind::DeviceChange);
        EXPECT_EQ(oOut[0].m_uCode, c.code);
        EXPECT_EQ(oOut[0].m_iData, 3);
        EXPECT_EQ(oOut[0].m_uWindowId, 0u);
    }
}

TEST(EventTranslation, TheMouseListOfManyWindowsStaysBounded)
{
    oCEventTranslator oTranslator;
    // Each window's x equals its id, so a position read back shows whose it is.
    for (uint32_t i = 1; i <= 1000; ++i)
        oTranslator.SetMouse(i, int32_t(i), 0);
    int32_t iX = -1, iY = -1;
    oTranslator.GetMouse(1000, iX, iY);
    EXPECT_EQ(iX, 1000);
    // iX still holds 1000 here, so the 0 below proves that GetMouse writes its outputs for a
    // window it doesn't know. Window 1 had to make way for later ones, or the list would grow with
    // each new id.
    oTranslator.GetMouse(1, iX, iY);
    EXPECT_EQ(iX, 0); // forgotten
    oTranslator.Forget(1000);
    oTranslator.GetMouse(1000, iX, iY);
    EXPECT_EQ(iX, 0);
}

namespace
{
// push_back copies the event, so the list stays valid after the pump returns.
void EventsTestCollect(void* a_pUser, const oSWindowEvent& a_rEvent)
{
    static_cast<std::vector<oSWindowEvent>*>(a_pUser)->push_back(a_rEvent);
}
} // namespace

TEST(EventTranslation, ThePumpDeliversQueuedEventsAndRepaintRequests)
{
    ASSERT_TRUE(oStartOffscreenVideo());
    oCPlatformWindow oWindow;
    oSPlatformWindowDesc oDesc;
    oDesc.m_sTitle = "pump";
    oDesc.m_oPlacement.m_iWidth = 16;
    oDesc.m_oPlacement.m_iHeight = 16;
    oDesc.m_eShow = oEWindowShow::Hidden;
    ASSERT_TRUE(oWindow.Create(oDesc));
    oCEventTranslator oTranslator;
    std::vector<oSWindowEvent> oSeen;
    // Creating the window may queue events of its own; draining them first is what makes the exact
    // count of 2 below possible.
    oPlatformPumpEvents(oTranslator, &EventsTestCollect, &oSeen); // whatever creation queued
    oSeen.clear();

    oWindow.RequestRedraw();
    SDL_Event oDrop{};
    oDrop.type = SDL_DROPFILE;
    oDrop.drop.windowID = oWindow.GetId();
    // The path must come from SDL's allocator, since it is released after delivery; a stack array
    // as in the drop test would break there.
    oDrop.drop.file = SDL_strdup("dropped.txt"); // the pump frees it
    ASSERT_EQ(SDL_PushEvent(&oDrop), 1);
    oPlatformPumpEvents(oTranslator, &EventsTestCollect, &oSeen);
    ASSERT_EQ(oSeen.size(), 2u);
    // The redraw request comes out as a Paint event, ahead of the drop, and carries the window's
    // own id.
    EXPECT_EQ(oSeen[0].m_eKind, oEWindowEventKind::Paint);
    EXPECT_EQ(oSeen[0].m_uWindowId, oWindow.GetId());
    EXPECT_EQ(oSeen[1].m_eKind, oEWindowEventKind::DropFile);
    EXPECT_EQ(oSeen[1].m_sPath, "dropped.txt");
}
