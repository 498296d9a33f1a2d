#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/Ui/oIUIGameButtonAction.h"
#include "Engine/UiToolkit/oSUIMouseState.h"
#include "oUiRecordingDrawer.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

namespace
{
// Sounds are only handed to the installed player: three marks stand for
// the activation (A), refusal (R) and hover (H) sounds.
char s_acSoundMarks[3];
oCSoundDesc* SoundMark(int a_i)
{
    return reinterpret_cast<oCSoundDesc*>(&s_acSoundMarks[a_i]);
}

std::string* s_psLog = nullptr;

void RecordSound(oCSoundDesc* a_pSound, float a_fVolume)
{
    EXPECT_EQ(a_fVolume, 1.0f);
    if (s_psLog)
        *s_psLog += a_pSound == SoundMark(0) ? "A" : a_pSound == SoundMark(1) ? "R" : "H";
}

// An action that writes its trigger state.
class oCLogAction : public oIUIGameButtonAction
{
public:
    oIMetaClass* GetMetaClass() const override { return nullptr; }
    void Execute(oCUIGameButton&) override
    {
        if (s_psLog)
            *s_psLog += "x" + std::to_string(m_uTriggerState);
    }
};

// A button with the three sounds, an action per state and a log of every
// listener list: a(ctivated) d(eactivated) h(overed) s(tandard) p(ressed)
// e(nabled) o (disabled) c(hange of state).
struct oSButtonFixture
{
    oCUIGameButton m_oButton;
    std::string m_sLog;
    oCLogAction m_aoActions[oCUIGameButton::StateCount];

    void On(char a_c) { m_sLog += a_c; }
    void OnActivated(oCUIGameButton* a_pButton) { EXPECT_EQ(a_pButton, &m_oButton); On('a'); }
    void OnDeactivated(oCUIGameButton*) { On('d'); }
    void OnHovered(oCUIGameButton*) { On('h'); }
    void OnStandard(oCUIGameButton*) { On('s'); }
    void OnPressed(oCUIGameButton*) { On('p'); }
    void OnEnabled(oCUIGameButton*) { On('e'); }
    void OnDisabled(oCUIGameButton*) { On('o'); }
    void OnChanged(oCUIGameButton*) { On('c'); }

    explicit oSButtonFixture(std::uint32_t a_uMode)
    {
        s_psLog = &m_sLog;
        oSUIGameButtonCalls oCalls;
        oCalls.m_pfnPlaySound = &RecordSound;
        oSetUIGameButtonCalls(oCalls);
        m_oButton.m_uMode = a_uMode;
        m_oButton.m_pActivationSound = SoundMark(0);
        m_oButton.m_pRefusalSound = SoundMark(1);
        m_oButton.m_pHoverSound = SoundMark(2);
        for (std::uint32_t i = 0; i < oCUIGameButton::StateCount; ++i)
        {
            m_aoActions[i].m_uTriggerState = i;
            m_oButton.AddAction(&m_aoActions[i]);
        }
        m_oButton.AddActivatedListener(oSCallback::Bind<&oSButtonFixture::OnActivated>(this));
        m_oButton.AddDeactivatedListener(oSCallback::Bind<&oSButtonFixture::OnDeactivated>(this));
        m_oButton.AddHoveredListener(oSCallback::Bind<&oSButtonFixture::OnHovered>(this));
        m_oButton.AddStandardListener(oSCallback::Bind<&oSButtonFixture::OnStandard>(this));
        m_oButton.AddPressedListener(oSCallback::Bind<&oSButtonFixture::OnPressed>(this));
        m_oButton.AddEnabledListener(oSCallback::Bind<&oSButtonFixture::OnEnabled>(this));
        m_oButton.AddDisabledListener(oSCallback::Bind<&oSButtonFixture::OnDisabled>(this));
        m_oButton.AddStateChangeListener(oSCallback::Bind<&oSButtonFixture::OnChanged>(this));
    }
    ~oSButtonFixture()
    {
        s_psLog = nullptr;
        oSetUIGameButtonCalls(oSUIGameButtonCalls{});
    }
    std::string Take()
    {
        std::string s;
        s.swap(m_sLog);
        return s;
    }
};

typedef oCUIGameButton B;

// Each step: the start state (set quietly), what happens, the log and the
// state after it.
TEST(oCUIGameButton, TransitionsPlaySoundsTellListenersAndRunActionsInOrder)
{
    enum EEvent
    {
        Validate,
        RequestHovered,
        RequestPressed,
        RequestStandard,
        Release,
        Disable,
        Enable,
        ProgramFocus,
        UserFocus,
        UserUnfocus,
    };
    struct oSCase
    {
        const char* m_pcName;
        std::uint32_t m_uMode;
        std::uint32_t m_uStart;
        bool m_bArrowsOnly;
        EEvent m_eEvent;
        const char* m_pcLog;
        std::uint32_t m_uAfter;
    };
    const oSCase aCases[] = {
        // Push from Hovered: Active and back within the same press, without
        // the hover sound or the Hovered actions (it comes from Active).
        {"push from hovered", B::Push, B::Hovered, false, Validate, "cAax3cdh", B::Hovered},
        {"push from standard", B::Push, B::Standard, false, Validate, "cAax3cdsx0", B::Standard},
        // Select: a second press is refused and stays Active.
        {"select first", B::Select, B::Hovered, false, Validate, "cAax3", B::Active},
        {"select twice", B::Select, B::Active, false, Validate, "R", B::Active},
        {"switch leaves active", B::Switch, B::Active, false, Validate, "cdsx0", B::Standard},
        {"disabled refuses", B::Push, B::Disabled, false, Validate, "R", B::Disabled},
        {"hover sound", B::Push, B::Standard, false, RequestHovered, "cHx1h", B::Hovered},
        {"pressed", B::Push, B::Hovered, false, RequestPressed, "cpx2", B::Pressed},
        {"same state", B::Push, B::Hovered, false, RequestHovered, "", B::Hovered},
        // Arrows-only: never Pressed; Active plays the refusal sound (the
        // Push return to Hovered is then the same state: nothing more).
        {"arrows pressed", B::Push, B::Hovered, true, RequestPressed, "", B::Hovered},
        {"arrows press", B::Push, B::Hovered, true, Validate, "R", B::Hovered},
        {"release select", B::Select, B::Active, false, Release, "cdsx0", B::Standard},
        {"release push", B::Push, B::Active, false, Release, "", B::Active},
        {"disable", B::Push, B::Hovered, false, Disable, "co", B::Disabled},
        {"disable twice", B::Push, B::Disabled, false, Disable, "", B::Disabled},
        {"enable", B::Push, B::Disabled, false, Enable, "ce", B::Standard},
        {"enable enabled", B::Push, B::Standard, false, Enable, "", B::Standard},
        // A focus given by the program hovers quietly.
        {"program focus", B::Push, B::Standard, false, ProgramFocus, "c", B::Hovered},
        {"user focus", B::Push, B::Standard, false, UserFocus, "cHx1h", B::Hovered},
        {"user unfocus", B::Push, B::Pressed, false, UserUnfocus, "csx0", B::Standard},
        {"focus while disabled", B::Push, B::Disabled, false, UserFocus, "", B::Disabled},
    };
    for (const oSCase& rCase : aCases)
    {
        oSButtonFixture f(rCase.m_uMode);
        f.m_oButton.SetState(rCase.m_uStart, true);
        f.m_oButton.m_bArrowsOnly = rCase.m_bArrowsOnly;
        f.Take();
        switch (rCase.m_eEvent)
        {
        case Validate: f.m_oButton.Validate(); break;
        case RequestHovered: f.m_oButton.RequestState(B::Hovered); break;
        case RequestPressed: f.m_oButton.RequestState(B::Pressed); break;
        case RequestStandard: f.m_oButton.RequestState(B::Standard); break;
        case Release: f.m_oButton.Release(); break;
        case Disable: f.m_oButton.Disable(); break;
        case Enable: f.m_oButton.Enable(); break;
        case ProgramFocus: f.m_oButton.OnNavigableFocused(true, oINavigableListener::ReasonProgram); break;
        case UserFocus: f.m_oButton.OnNavigableFocused(true, oINavigableListener::ReasonUser); break;
        case UserUnfocus: f.m_oButton.OnNavigableFocused(false, oINavigableListener::ReasonUser); break;
        }
        EXPECT_EQ(f.Take(), rCase.m_pcLog) << rCase.m_pcName;
        EXPECT_EQ(f.m_oButton.GetState(), rCase.m_uAfter) << rCase.m_pcName;
    }
}

TEST(oCUIGameButton, RequestsWaitForAnEnabledButtonUnderAShownParent)
{
    oSButtonFixture f(B::Push);
    f.m_oButton.SetEnabled(false);
    f.m_oButton.RequestState(B::Hovered);
    EXPECT_EQ(f.m_oButton.GetState(), B::Standard);
    // A Push button that is Active may still leave it.
    f.m_oButton.SetState(B::Active, true);
    f.Take();
    f.m_oButton.RequestState(B::Standard);
    EXPECT_EQ(f.m_oButton.GetState(), B::Standard);
    EXPECT_EQ(f.Take(), "cdsx0");

    oCUIWindow oParent;
    oParent.SetVisible(false, true);
    oSButtonFixture g(B::Push);
    oParent.AddChild(&g.m_oButton);
    g.Take();
    g.m_oButton.RequestState(B::Hovered);
    EXPECT_EQ(g.m_oButton.GetState(), B::Standard);
    EXPECT_EQ(g.Take(), "");
    // Validation asks for a visible button under a shown parent.
    oParent.SetVisible(true, true);
    g.m_oButton.SetVisible(false, true);
    g.m_oButton.OnNavigableValidated();
    EXPECT_EQ(g.Take(), "");
    g.m_oButton.SetVisible(true, true);
    g.m_oButton.OnNavigableValidated();
    EXPECT_EQ(g.Take(), "cAax3cdsx0");
    oParent.RemoveChild(&g.m_oButton);
}

TEST(oCUIGameButton, ListenersMayChangeTheListsWhileTheyAreTold)
{
    struct oSChanger
    {
        oCUIGameButton* m_pButton = nullptr;
        std::string m_sLog;
        void OnA(oCUIGameButton*) { m_sLog += 'a'; }
        void OnB(oCUIGameButton*)
        {
            m_sLog += 'b';
            m_pButton->RemoveClickDelegate(oSCallback::Bind<&oSChanger::OnB>(this));
            m_pButton->AddClickDelegate(oSCallback::Bind<&oSChanger::OnA>(this));
        }
    };
    oCUIGameButton oButton;
    oSChanger oChanger;
    oChanger.m_pButton = &oButton;
    oButton.AddClickDelegate(oSCallback::Bind<&oSChanger::OnB>(&oChanger));
    oButton.AddClickDelegate(oSCallback::Bind<&oSChanger::OnA>(&oChanger));
    oButton.Validate();
    EXPECT_EQ(oChanger.m_sLog, "ba");
    oButton.Validate();
    EXPECT_EQ(oChanger.m_sLog, "baaa");
    EXPECT_FALSE(oButton.RemoveClickDelegate(oSCallback::Bind<&oSChanger::OnB>(&oChanger)));
}

TEST(oCUIGameButton, MouseClicksFollowTheModes)
{
    // The press tracker clicks on a release over the button after a press on it.
    oSUIMouseState oHover, oDown, oUp;
    oDown.m_aButtons[oSUIMouseState::Left].m_bDown = oDown.m_aButtons[oSUIMouseState::Left].m_bPressed = true;
    oUp.m_aButtons[oSUIMouseState::Left].m_bReleased = true;
    struct oSCase
    {
        std::uint32_t m_uMode;
        std::uint32_t m_uAfterFirst;
        std::uint32_t m_uAfterSecond;
        const char* m_pcSecond;
    };
    const oSCase aCases[] = {
        {B::Push, B::Hovered, B::Hovered, "cpx2cAax3cdh"},
        {B::Select, B::Active, B::Active, "R"},
        {B::Switch, B::Active, B::Hovered, "cdh"},
    };
    for (const oSCase& rCase : aCases)
    {
        oSButtonFixture f(rCase.m_uMode);
        f.m_oButton.SetSize(100, 40);
        f.m_oButton.DispatchMouse(10, 10, oHover);
        EXPECT_EQ(f.Take(), "cHx1h") << rCase.m_uMode;
        f.m_oButton.DispatchMouse(10, 10, oDown);
        f.m_oButton.DispatchMouse(10, 10, oUp);
        EXPECT_EQ(f.m_oButton.GetState(), rCase.m_uAfterFirst) << rCase.m_uMode;
        f.Take();
        f.m_oButton.DispatchMouse(10, 10, oDown);
        f.m_oButton.DispatchMouse(10, 10, oUp);
        EXPECT_EQ(f.m_oButton.GetState(), rCase.m_uAfterSecond) << rCase.m_uMode;
        EXPECT_EQ(f.Take(), rCase.m_pcSecond) << rCase.m_uMode;
        // Leaving returns a hovered button to Standard.
        f.m_oButton.OnMouseLeave();
        if (rCase.m_uAfterSecond == B::Hovered)
        {
            EXPECT_EQ(f.m_oButton.GetState(), B::Standard) << rCase.m_uMode;
        }
    }
}

TEST(oCUIGameButton, FrameAnimationOnATwoByTwoGridLoopsAfterTheLoopStart)
{
    oCUIGameButton oButton;
    void* pSheet = reinterpret_cast<void*>(std::uintptr_t(64));
    oButton.m_apStatePictures[B::Hovered] = pSheet;
    oCUIGameButtonStateAnim& rAnim = oButton.m_aoStateAnims[B::Hovered];
    rAnim.m_bFrameAnim = true;
    rAnim.m_uColumns = rAnim.m_uRows = 2;
    rAnim.m_uLoopStartFrame = 0;
    rAnim.m_fFramesPerSecond = 4.0f;
    oButton.SetState(B::Hovered, false);
    ASSERT_TRUE(oButton.GetFrameAnim().m_bOn);
    std::string sFrames;
    for (int i = 0; i < 10; ++i)
    {
        sFrames += std::to_string(oButton.GetFrameAnim().GetFrame());
        oButton.UpdateFrameAnim(0.26f);
    }
    EXPECT_EQ(sFrames, "0123123123");
    // Immediate starts on the last frame; a state without picture stops.
    oButton.SetState(B::Hovered, true);
    EXPECT_EQ(oButton.GetFrameAnim().GetFrame(), 3u);
    oButton.SetState(B::Standard, false);
    EXPECT_FALSE(oButton.GetFrameAnim().m_bOn);
    // A grid stored with 0 columns is one cell, a negative step stays at 0.
    rAnim.m_uColumns = 0;
    oButton.SetState(B::Hovered, false);
    EXPECT_EQ(oButton.GetFrameAnim().m_uLastFrame, 1u);
    oButton.UpdateFrameAnim(-5.0f);
    EXPECT_EQ(oButton.GetFrameAnim().m_fTime, 0.0f);
}

TEST(oCUIGameButton, DrawsThePictureTheOverlayAndTheTextOfItsState)
{
    oCUIGameButton oButton;
    oButton.SetSize(100, 40);
    oButton.SetText("Go");
    void* const pPicture = reinterpret_cast<void*>(std::uintptr_t(7));
    void* const pOverlay = reinterpret_cast<void*>(std::uintptr_t(9));
    oButton.m_apStatePictures[B::Active] = pPicture;
    oButton.m_apOverlayPictures[B::Hovered] = pOverlay;
    oButton.m_aoPictureColors[B::Active] = oCColor(1.0f, 0.0f, 0.0f, 0.5f);
    oButton.m_oPictureArea = {10, 5, 20, 30};
    oButton.SetState(B::Active, true);
    oCUiRecordingDrawer oDrawer;
    oButton.Draw(oDrawer);
    // Active without an overlay of its own takes the Hovered one, in the
    // picture area.
    ASSERT_EQ(oDrawer.m_vLog.size(), 3u);
    EXPECT_EQ(oDrawer.m_vLog[0].rfind("tex7 ", 0), 0u) << oDrawer.m_vLog[0];
    EXPECT_EQ(oDrawer.m_vLog[1].rfind("tex9 ", 0), 0u) << oDrawer.m_vLog[1];
    EXPECT_NE(oDrawer.m_vLog[1].find("10"), std::string::npos) << oDrawer.m_vLog[1];
    EXPECT_EQ(oDrawer.m_vLog[2].find("text"), 0u) << oDrawer.m_vLog[2];
    // Without a state picture: neither picture nor overlay, only the text.
    oDrawer.m_vLog.clear();
    oButton.SetState(B::Hovered, true);
    oButton.Draw(oDrawer);
    ASSERT_EQ(oDrawer.m_vLog.size(), 1u);
    EXPECT_EQ(oDrawer.m_vLog[0].find("text"), 0u) << oDrawer.m_vLog[0];
}

bool SixtyFourSquare(const void* a_pTexture, std::int32_t& a_riWidth, std::int32_t& a_riHeight)
{
    if (!a_pTexture)
        return false;
    a_riWidth = a_riHeight = 64;
    return true;
}

// With a screen border the state picture is a nine-slice frame: its
// corners keep their size on screen, its edges stretch along one axis and
// only its inside along both, so the rim of a wide button is as thin as a
// small one's. Out-of-range borders are bounded by half the picture and
// half the button; without a texture size the picture stretches as
// before.
TEST(oCUIGameButton, AScreenBorderDrawsTheStatePictureAsNineSlices)
{
    oSUIWindowResourceCalls oCalls;
    oCalls.m_pfnGetTextureSize = &SixtyFourSquare;
    const oSUIWindowResourceCalls oSaved = oGetUIWindowResourceCalls();
    oSetUIWindowResourceCalls(&oCalls);
    void* const pPicture = reinterpret_cast<void*>(std::uintptr_t(7));
    struct oSCase
    {
        std::int32_t m_aiSlice[2];
        std::int32_t m_aiScreen[2];
        std::vector<std::string> m_vExpected;
    };
    const char* const pcTint = "(100,100,100,100)";
    auto Quad = [&](const char* a_pRect, const char* a_pCorners)
    { return std::string("tex7 ") + a_pRect + " [" + a_pCorners + "] " + pcTint; };
    const oSCase aCases[] = {
        // 8 texels of 64 (0.125) cut; a 4-pixel rim on a 200 x 40 button.
        {{8, 8},
         {4, 4},
         {Quad("0,0 4x4", "0,0,0.13,0,0.13,0.13,0,0.13"), Quad("4,0 192x4", "0.13,0,0.88,0,0.88,0.13,0.13,0.13"),
          Quad("196,0 4x4", "0.88,0,1,0,1,0.13,0.88,0.13"), Quad("0,4 4x32", "0,0.13,0.13,0.13,0.13,0.88,0,0.88"),
          Quad("4,4 192x32", "0.13,0.13,0.88,0.13,0.88,0.88,0.13,0.88"),
          Quad("196,4 4x32", "0.88,0.13,1,0.13,1,0.88,0.88,0.88"), Quad("0,36 4x4", "0,0.88,0.13,0.88,0.13,1,0,1"),
          Quad("4,36 192x4", "0.13,0.88,0.88,0.88,0.88,1,0.13,1"), Quad("196,36 4x4", "0.88,0.88,1,0.88,1,1,0.88,1")}},
        // A cut past the middle leaves the picture's middle two texels, a
        // rim past half the button is half the button: two halves across,
        // nothing between them, and the middle row still drawn.
        {{40, 40},
         {500, 4},
         {Quad("0,0 100x4", "0,0,0.48,0,0.48,0.48,0,0.48"), Quad("100,0 100x4", "0.52,0,1,0,1,0.48,0.52,0.48"),
          Quad("0,4 100x32", "0,0.48,0.48,0.48,0.48,0.52,0,0.52"),
          Quad("100,4 100x32", "0.52,0.48,1,0.48,1,0.52,0.52,0.52"), Quad("0,36 100x4", "0,0.52,0.48,0.52,0.48,1,0,1"),
          Quad("100,36 100x4", "0.52,0.52,1,0.52,1,1,0.52,1")}},
        // No screen border (the style's border off): stretched whole.
        {{8, 8}, {0, 0}, {std::string("tex7 0,0 200x40 ") + pcTint}},
    };
    for (const oSCase& rCase : aCases)
    {
        oCUIGameButton oButton;
        oButton.SetSize(200, 40);
        // The picture covers the client area: no margins here.
        oButton.SetInsets(0, 0);
        oButton.m_apStatePictures[B::Standard] = pPicture;
        oButton.m_aiSliceBorder[0] = rCase.m_aiSlice[0];
        oButton.m_aiSliceBorder[1] = rCase.m_aiSlice[1];
        oButton.m_aiScreenBorder[0] = rCase.m_aiScreen[0];
        oButton.m_aiScreenBorder[1] = rCase.m_aiScreen[1];
        oCUiRecordingDrawer oDrawer;
        oButton.Draw(oDrawer);
        EXPECT_EQ(oDrawer.m_vLog, rCase.m_vExpected) << rCase.m_aiSlice[0] << " " << rCase.m_aiScreen[0];
    }
    // Without a size to cut by, the picture stretches.
    oCalls.m_pfnGetTextureSize = nullptr;
    oSetUIWindowResourceCalls(&oCalls);
    oCUIGameButton oButton;
    oButton.SetSize(200, 40);
    oButton.SetInsets(0, 0);
    oButton.m_apStatePictures[B::Standard] = pPicture;
    oButton.m_aiSliceBorder[0] = oButton.m_aiSliceBorder[1] = 8;
    oButton.m_aiScreenBorder[0] = oButton.m_aiScreenBorder[1] = 4;
    oCUiRecordingDrawer oDrawer;
    oButton.Draw(oDrawer);
    EXPECT_EQ(oDrawer.m_vLog, (std::vector<std::string>{std::string("tex7 0,0 200x40 ") + pcTint}));
    oSetUIWindowResourceCalls(&oSaved);
}

} // namespace

// A "Back" button: its click listener closes the menu that holds it. Nothing
// more is told or run on the freed button.
TEST(oCUIGameButtonHandlers, AClickListenerThatDeletesTheButtonEndsTheClick)
{
    struct oSMenu
    {
        oCUIWindow* m_pMenu = new oCUIWindow;
        int m_iLater = 0;
        void Close(oCUIGameButton*)
        {
            delete m_pMenu;
            m_pMenu = nullptr;
        }
        void Later(oCUIGameButton*) { ++m_iLater; }
    } oMenu;
    auto* pButton = oMenu.m_pMenu->CreateChild<oCUIGameButton>();
    pButton->AddActivatedListener(oSCallback::Bind<&oSMenu::Close>(&oMenu));
    pButton->AddActivatedListener(oSCallback::Bind<&oSMenu::Later>(&oMenu));
    pButton->AddStateChangeListener(oSCallback::Bind<&oSMenu::Later>(&oMenu));
    oCLifeGuard oAlive(pButton->GetLifeAnchor());
    oMenu.m_iLater = 0;
    pButton->Validate();
    EXPECT_FALSE(oAlive.IsAlive());
    EXPECT_EQ(oMenu.m_pMenu, nullptr);
    // The state change before the activation was told; nothing after it.
    EXPECT_EQ(oMenu.m_iLater, 1);
}

// The mouse-enter handler runs in the step that presses the button: what it
// does to other windows leaves the press (and the click after it) to the
// button; a handler that took the button away ends the step.
TEST(oCUIGameButtonHandlers, AMouseEnterHandlerEndsThePressOnlyWhenItTookTheButtonAway)
{
    struct oSMenu
    {
        oCUIWindow* m_pRoot = new oCUIWindow;
        oCUIWindow* m_pOther = nullptr;
        oCUIGameButton* m_pButton = nullptr;
        std::function<void(oSMenu&)> m_fnAct;
        int m_iActivations = 0;
        void Enter(oCUIGameButton*)
        {
            std::function<void(oSMenu&)> fnAct = std::move(m_fnAct);
            m_fnAct = nullptr;
            if (fnAct)
                fnAct(*this);
        }
        void Activated(oCUIGameButton*) { ++m_iActivations; }
    };
    struct oSCase
    {
        const char* m_pName;
        std::function<void(oSMenu&)> m_fnAct;
        int m_iActivations;
    };
    const oSCase aCases[] = {
        {"nothing", [](oSMenu&) {}, 1},
        {"destroys another window", [](oSMenu& m) { delete m.m_pOther; }, 1},
        {"adds a window", [](oSMenu& m) { m.m_pRoot->CreateChild<oCUIWindow>(); }, 1},
        {"destroys the button", [](oSMenu& m) { delete m.m_pButton; }, 0},
        {"takes the button out and destroys it",
         [](oSMenu& m)
         {
             m.m_pRoot->RemoveChild(m.m_pButton);
             delete m.m_pButton;
         },
         0},
        {"rebuilds the button in its storage",
         [](oSMenu& m)
         {
             m.m_pButton->~oCUIGameButton();
             m.m_pRoot->AddChild(new (m.m_pButton) oCUIGameButton);
         },
         0},
        {"destroys the root", [](oSMenu& m) { delete m.m_pRoot; }, 0},
    };
    oSUIMouseState oDown, oUp;
    oDown.m_aButtons[oSUIMouseState::Left].m_bDown = oDown.m_aButtons[oSUIMouseState::Left].m_bPressed = true;
    oUp.m_aButtons[oSUIMouseState::Left].m_bReleased = true;
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSMenu oMenu;
        oCLifeGuard oRootAlive(oMenu.m_pRoot->GetLifeAnchor());
        oMenu.m_pRoot->SetSize(400, 300);
        oMenu.m_pButton = oMenu.m_pRoot->CreateChild<oCUIGameButton>();
        oMenu.m_pButton->SetSize(100, 40);
        oMenu.m_pButton->AddActivatedListener(oSCallback::Bind<&oSMenu::Activated>(&oMenu));
        oMenu.m_pButton->SetMouseEnterDelegate(oSCallback::Bind<&oSMenu::Enter>(&oMenu));
        oMenu.m_pOther = oMenu.m_pRoot->CreateChild<oCUIWindow>();
        oMenu.m_pOther->SetPosition(300, 200);
        oMenu.m_pOther->SetSize(10, 10);
        oMenu.m_fnAct = rCase.m_fnAct;
        oMenu.m_pRoot->DispatchMouse(10, 10, oDown);
        if (oRootAlive.IsAlive())
            oMenu.m_pRoot->DispatchMouse(10, 10, oUp);
        EXPECT_EQ(oMenu.m_iActivations, rCase.m_iActivations);
        if (oRootAlive.IsAlive())
            delete oMenu.m_pRoot;
    }
}
