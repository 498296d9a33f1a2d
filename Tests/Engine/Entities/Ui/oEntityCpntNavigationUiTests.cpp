/*
 * Runs the button, navigable zone and navigable listener components against a menu of widgets in a
 * spawned entity and checks what they send out. One fixture prepares the menu, a component of each
 * kind and the constants they switch; a test may still change the settings, then calls Spawn,
 * fetches the live components by name and drives either a component or its widget. Results come
 * back by three routes: values recorded from outputs, the active state of the target constants,
 * and counters or lists filled by callbacks. The settings test needs no entity: it saves settings
 * as text, cuts members off the end, rewrites the version in the header and loads the result.
 */
#include "oEntityUiTestKit.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Entities/Ui/oCEntityCpntButtonUi.h"
#include "Engine/Entities/Ui/oCEntityCpntNavigableListenerUi.h"
#include "Engine/Entities/Ui/oCEntityCpntNavigableZoneUi.h"
#include "Engine/Ui/Game/oCUIGameButtonDesc.h"
#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/Game/oCUINavigableDescs.h"
#include "Engine/Ui/Game/oCUINavigableListener.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"
#include "Engine/Ui/oCUIGameButton.h"

#include <string>
#include <vector>

using namespace oEntityUiTest;

namespace
{
// Every Bool an output sends, in order.
struct oSRecorder
{
    // Repeated values are kept, so the size counts the sends and back() is the latest one. A test
    // can thus tell a second send of the same value from silence.
    std::vector<bool> m_vValues;
    static void On(void* a_pThis, const oCEntityValueUnion& a_rValue)
    {
        static_cast<oSRecorder*>(a_pThis)->m_vValues.push_back(a_rValue.AsBool());
    }
    // The output is given this recorder's address, so the recorder must not move while the output
    // can still send. Listening starts empty: the button test attaches after Spawn and expects
    // exactly one value after its first step.
    void Listen(oIEntityCpnt* a_pCpnt, std::uint32_t a_uOutput)
    {
        a_pCpnt->GetOutput(a_uOutput)->Add(oSEntityCpntOutputReceiver{this, &On});
    }
};

// A menu "MENU" holding a game button "OK" and a zone "ZONE" with a column
// TOP, MID, BOTTOM linked by name; MID holds the listener window "EAR".
void MakeMenu(oC2dElementDesc& a_rRoot)
{
    a_rRoot.m_sName = oCString("MENU");
    a_rRoot.m_fWidth = 0.5f;
    a_rRoot.m_fHeight = 0.5f;
    // The button settings find this window by its name, so the string here and the one in
    // oSMenuEntity must agree.
    a_rRoot.AddNewChild(oCUIGameButtonDesc::GetStaticMetaClass())->m_sName = oCString("OK");
    oC2dElementDesc* pZone = a_rRoot.AddNewChild(oCUINavigableZoneDesc::GetStaticMetaClass());
    pZone->m_sName = oCString("ZONE");
    const char* apNames[] = {"TOP", "MID", "BOTTOM"};
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        // AddNewChild hands back the base description; the cast is right because the class asked
        // for is the same one, and it is needed to reach the up and down names.
        auto* pCell = static_cast<oCUINavigableDesc*>(pZone->AddNewChild(oCUINavigableDesc::GetStaticMetaClass()));
        pCell->m_sName = oCString(apNames[i]);
        pCell->m_fHeight = 0.3f;
        // The column does not wrap: TOP gets only a down name (MID), MID gets both, BOTTOM gets
        // only an up name (MID). The two guards also keep the index inside apNames, as i - 1 at 0
        // and i + 1 at 2 would fall outside it.
        if (i > 0)
            pCell->m_sUpName = oCString(apNames[i - 1]);
        if (i < 2)
            pCell->m_sDownName = oCString(apNames[i + 1]);
        // The listener window is a child of MID, which is why the listener component is expected
        // to report MID as its navigable.
        if (i == 1)
            pCell->AddNewChild(oCUINavigableListenerDesc::GetStaticMetaClass())->m_sName = oCString("EAR");
    }
}

// The menu in a game UI, the three kinds activated on start, and inactive
// constants to serve as their targets.
struct oSMenuEntity
{
    oSUiEntity o;
    // These pointers come from Add, so a test can change the settings between construction and
    // Spawn, as the text and colour test does.
    oCEntityCpntButtonUiSettings* m_pButton = nullptr;
    oCEntityCpntNavigableZoneUiSettings* m_pZone = nullptr;
    oCEntityCpntNavigableListenerUiSettings* m_pListener = nullptr;

    // Only prepares settings. Nothing is live until the test calls o.Spawn(), so Button(), Zone(),
    // Listener(), Cell() and IsOn() are for use after that.
    oSMenuEntity()
    {
        auto* pMenu = o.Add<oCEntityCpntGameUiSettings>("Menu");
        MakeMenu(pMenu->m_oDesc);
        pMenu->m_bActivatedOnStart = true;
        // Pick and IsOn refer to these by the same strings, so a name changed here has to change
        // there too. Each target has a constant of its own, so one switch cannot hide the result
        // of another.
        for (const char* pTarget : {"Clicked", "Hovered", "Pressed", "Enabled", "Active", "Disabled", "Focus",
                                    "EarEnabled", "EarHovered", "EarFocused", "EarValidated"})
            o.Add<oCEntityCpntConstantValueSettings>(pTarget);
        // Unlike the targets this constant carries a value: tests push false or true through it to
        // disable and enable the zone.
        o.AddConstant("ZoneOn", oCEntityValueUnion(true));
        m_pButton = o.Add<oCEntityCpntButtonUiSettings>("Button");
        // The listener settings also have a window name but leave it at its default here; the
        // tests still expect that component to find "EAR", the one listener window in the menu.
        m_pButton->m_sWindowName = oCString("OK");
        Pick(m_pButton->m_oClickedTarget, "Clicked");
        Pick(m_pButton->m_oHoveredTarget, "Hovered");
        Pick(m_pButton->m_oPressedTarget, "Pressed");
        Pick(m_pButton->m_oEnabledTarget, "Enabled");
        Pick(m_pButton->m_oActiveTarget, "Active");
        Pick(m_pButton->m_oDisabledTarget, "Disabled");
        m_pButton->m_bActivatedOnStart = true;
        m_pZone = o.Add<oCEntityCpntNavigableZoneUiSettings>("Zone");
        Pick(m_pZone->m_oFocusTarget, "Focus");
        m_pZone->m_oZoneEnabled = Picker("ZoneOn", oCEntityValueUnion(true));
        m_pZone->m_bActivatedOnStart = true;
        m_pListener = o.Add<oCEntityCpntNavigableListenerUiSettings>("Listener");
        Pick(m_pListener->m_oEnabledTarget, "EarEnabled");
        Pick(m_pListener->m_oHoveredTarget, "EarHovered");
        Pick(m_pListener->m_oFocusedTarget, "EarFocused");
        Pick(m_pListener->m_oValidatedTarget, "EarValidated");
        m_pListener->m_bActivatedOnStart = true;
    }
    // Looks the component up anew on each call and dereferences the result, so the name must exist
    // and the entity must still be spawned.
    bool IsOn(const char* a_pName) const { return o.Named<oIEntityCpnt>(a_pName)->IsActive(); }
    oCEntityCpntButtonUi* Button() const { return o.Named<oCEntityCpntButtonUi>("Button"); }
    oCEntityCpntNavigableZoneUi* Zone() const { return o.Named<oCEntityCpntNavigableZoneUi>("Zone"); }
    oCEntityCpntNavigableListenerUi* Listener() const { return o.Named<oCEntityCpntNavigableListenerUi>("Listener"); }
    // Searches down from the root window of the open menu, so it cannot be used once the menu's
    // windows are destroyed.
    oCUINavigable* Cell(const char* a_pName) const
    {
        return o.Named<oCEntityCpntGameUi>("Menu")->GetRootWindow()->FindTypedDescendant<oCUINavigable>(a_pName);
    }
};

intptr_t CountCall(void* a_pCount, void*)
{
    ++*static_cast<int*>(a_pCount);
    return 0;
}
} // namespace

// Each change of the button's state publishes all five outputs and
// switches the five targets (hovered, pressed, active, enabled, disabled);
// the outputs have their first values at resolve, before the targets exist.
TEST(oCEntityCpntButtonUi, OutputsAndTargetsFollowTheButtonsState)
{
    oSMenuEntity m;
    m.o.Spawn();
    oCEntityCpntButtonUi* pUi = m.Button();
    oCUIGameButton* pButton = pUi->GetButton();
    ASSERT_NE(pButton, nullptr);
    EXPECT_FALSE(m.IsOn("Enabled")) << "the targets do not receive the first state";
    // One index ties together the output, its target, its recorder and the column of m_abExpected:
    // 0 hovered, 1 pressed, 2 active, 3 enabled, 4 disabled. Reordering one list means reordering
    // them all.
    const std::uint32_t auOutputs[] = {oCEntityCpntButtonUi::HoveredOutputId, oCEntityCpntButtonUi::PressedOutputId,
                                       oCEntityCpntButtonUi::ActiveOutputId, oCEntityCpntButtonUi::EnabledOutputId,
                                       oCEntityCpntButtonUi::DisabledOutputId};
    const char* apTargets[] = {"Hovered", "Pressed", "Active", "Enabled", "Disabled"};
    oSRecorder aoRecorders[5];
    for (std::uint32_t i = 0; i < 5; ++i)
        aoRecorders[i].Listen(pUi, auOutputs[i]);
    std::vector<oCUIGameButton*> vpChanged;
    // The lambda captures nothing; the list it fills reaches it through the pointer given to
    // Connect.
    pUi->m_oStateChangedCallbacks.Connect(&vpChanged, [](void* p, oCUIGameButton* b) {
        static_cast<std::vector<oCUIGameButton*>*>(p)->push_back(b);
    });
    struct oSStep
    {
        int m_iAction; // a state for SetState; -1 Disable, -2 Enable
        bool m_abExpected[5];
    };
    // Hovered, pressed and active exclude one another, while enabled stays true beside them.
    // Hovered comes twice to show a flag can return after another took over. Disabling from Active
    // clears active as well, and enabling again brings back only the enabled flag, not the earlier
    // Active state.
    const oSStep aSteps[] = {
        {oCUIGameButton::Hovered, {true, false, false, true, false}},
        {oCUIGameButton::Pressed, {false, true, false, true, false}},
        {oCUIGameButton::Hovered, {true, false, false, true, false}},
        {oCUIGameButton::Active, {false, false, true, true, false}},
        {-1, {false, false, false, false, true}},
        {-2, {false, false, false, true, false}},
    };
    std::size_t uStep = 0;
    for (const oSStep& rStep : aSteps)
    {
        // Counted from one because it doubles as the expected number of values: after the third
        // step each recorder must hold three.
        ++uStep;
        if (rStep.m_iAction == -1)
            pUi->SetButtonEnabled(false);
        else if (rStep.m_iAction == -2)
            pUi->SetButtonEnabled(true);
        else
            pButton->SetState(std::uint32_t(rStep.m_iAction), true);
        for (std::uint32_t i = 0; i < 5; ++i)
        {
            // The count grows even for an output whose value did not change: enabled is true in
            // steps 1 and 2 and must be recorded twice. This is an ASSERT because back() on the
            // next line needs a vector that is not empty.
            ASSERT_EQ(aoRecorders[i].m_vValues.size(), uStep) << "step " << uStep << " output " << i;
            EXPECT_EQ(aoRecorders[i].m_vValues.back(), rStep.m_abExpected[i]) << "step " << uStep << " output " << i;
            EXPECT_EQ(m.IsOn(apTargets[i]), rStep.m_abExpected[i]) << "step " << uStep << " target " << i;
        }
        // Five outputs are sent per step, but the state callback comes only once.
        ASSERT_EQ(vpChanged.size(), uStep);
        EXPECT_EQ(vpChanged.back(), pButton);
    }
    EXPECT_FALSE(m.IsOn("Clicked")) << "a state set by the program is no click";
}

// A press while active clicks (the callbacks, then the clicked target); an
// inactive component does not press; an unresolved one hears nothing.
TEST(oCEntityCpntButtonUi, PressesClickAndUnresolvedComponentsHearNothing)
{
    oSMenuEntity m;
    m.o.Spawn();
    oCEntityCpntButtonUi* pUi = m.Button();
    oCUIGameButton* pButton = pUi->GetButton();
    ASSERT_NE(pButton, nullptr);
    int iClicks = 0;
    pUi->m_oClickedCallbacks.Connect(&iClicks, [](void* p, oCUIGameButton*) { ++*static_cast<int*>(p); });
    pUi->RequestDeactivate();
    pUi->PressButton();
    EXPECT_EQ(iClicks, 0);
    // The click callback was connected before the component was deactivated and must still work
    // after this, without being connected again.
    pUi->RequestActivate();
    pUi->PressButton();
    EXPECT_EQ(iClicks, 1);
    EXPECT_TRUE(m.IsOn("Clicked"));
    // The earlier click left this target on. Switching it off lets the IsOn check at the end show
    // that no later click reached it.
    m.o.Named<oIEntityCpnt>("Clicked")->RequestDeactivate();

    // The component lets go of the button, but the menu stays open, so the saved pButton can still
    // be driven directly below.
    pUi->UnresolveLinks();
    EXPECT_EQ(pUi->GetButton(), nullptr);
    // Attached after the links are dropped, so an empty recorder means that neither SetState nor
    // Validate on the widget reached the component.
    oSRecorder oActive;
    oActive.Listen(pUi, oCEntityCpntButtonUi::ActiveOutputId);
    pButton->SetState(oCUIGameButton::Standard, true);
    pButton->Validate();
    EXPECT_EQ(iClicks, 1);
    EXPECT_TRUE(oActive.m_vValues.empty());
    EXPECT_FALSE(m.IsOn("Clicked"));
    EXPECT_FALSE(m.IsOn("Active"));
}

// A clicked callback that despawns the entity (a button that closes its
// menu): the clicked target is not asked of the freed component.
TEST(oCEntityCpntButtonUi, AClickedCallbackThatDespawnsTheEntityEndsTheClick)
{
    oSMenuEntity m;
    m.o.Spawn();
    oCEntityCpntButtonUi* pUi = m.Button();
    ASSERT_NE(pUi->GetButton(), nullptr);
    // The fixture itself is the context, which lets the callback reach Despawn. It runs inside
    // PressButton, so the component is destroyed while its own method is still on the stack.
    pUi->m_oClickedCallbacks.Connect(&m, [](void* a_p, oCUIGameButton*) {
        static_cast<oSMenuEntity*>(a_p)->o.Despawn(); // the menu closes with it
    });
    pUi->PressButton();
    // pUi and the targets went with the entity, so IsOn cannot be used here. Beyond this check,
    // the test relies on PressButton having returned without using the freed component.
    EXPECT_EQ(m.o.m_pEntity, nullptr);
}

// A validated target whose activation despawns the entity (an entry that
// closes its menu): the validated callbacks are not called on the freed
// component.
TEST(oCEntityCpntNavigableListenerUi, AValidatedTargetThatDespawnsTheEntityEndsTheValidation)
{
    oSMenuEntity m;
    m.o.Spawn();
    oCEntityCpntNavigableListenerUi* pUi = m.Listener();
    ASSERT_NE(pUi->GetListenerWindow(), nullptr);
    int iValidated = 0;
    pUi->m_oValidatedCallbacks.Connect(&iValidated,
                                       [](void* p, oCUINavigableListener*) { ++*static_cast<int*>(p); });
    // The despawn hangs on the target, not on a validated callback, because validation switches
    // the target first and calls code second. The button's click goes the other way round:
    // callbacks first, then the target.
    m.o.Named<oIEntityCpnt>("EarValidated")->m_oActivatedCallbacks.Connect(&m, [](void* a_p, oIEntityCpnt&) {
        static_cast<oSMenuEntity*>(a_p)->o.Despawn(); // the menu closes with it
    });
    pUi->GetListenerWindow()->OnNavigableValidated();
    EXPECT_EQ(m.o.m_pEntity, nullptr);
    // The counter is a local of the test, so it can be read after the entity is gone; zero shows
    // that the callback step was skipped.
    EXPECT_EQ(iValidated, 0);
}

// With their switches the text and colour values drive the button while
// the component is active; without them the button keeps its own.
TEST(oCEntityCpntButtonUi, TextAndColourFollowTheirValuesWhileActive)
{
    // Each pass builds its own entity, because the switches are settings and have to be in place
    // before Spawn.
    for (bool bBind : {false, true})
    {
        oSMenuEntity m;
        m.o.AddConstant("Caption", oCEntityValueUnion(oSStringRef("Start")));
        m.o.AddConstant("Tint", oCEntityValueUnion(1.0f, 0.0f, 0.0f, 1.0f));
        m.m_pButton->m_bBindText = bBind;
        m.m_pButton->m_oText = Picker("Caption", oCEntityValueUnion(oSStringRef("")));
        m.m_pButton->m_bBindColor = bBind;
        // The picker's default is white and the constant is red, so a button that turns red got
        // its colour from the constant and not from the default.
        m.m_pButton->m_oColor = Picker("Tint", oCEntityValueUnion(1.0f, 1.0f, 1.0f, 1.0f));
        m.o.Spawn();
        oCUIGameButton* pButton = m.Button()->GetButton();
        ASSERT_NE(pButton, nullptr);
        EXPECT_STREQ(pButton->GetText().GetText(), bBind ? "Start" : "") << bBind;
        m.o.Push("Caption", oCEntityValueUnion(oSStringRef("Quit")));
        EXPECT_STREQ(pButton->GetText().GetText(), bBind ? "Quit" : "") << bBind;
        // Green is the channel that tells the two apart: the tint has 0, while white and the
        // unbound button have 1. Red is 1 in both the tint and the default and would prove
        // nothing.
        EXPECT_EQ(pButton->m_aoTextColors[oCUIGameButton::Hovered].m_fG, bBind ? 0.0f : 1.0f) << bBind;
        m.Button()->RequestDeactivate();
        // Pushed after deactivation, so it must not arrive. The button keeps the last text it was
        // given, "Quit", and does not go back to its own.
        m.o.Push("Caption", oCEntityValueUnion(oSStringRef("Later")));
        EXPECT_STREQ(pButton->GetText().GetText(), bBind ? "Quit" : "") << bBind;
    }
}

// The zone's outputs say where the focus can go; each focus change asks
// the focus target to activate and tells code; the enabled value disables
// the zone (its moves answer false).
TEST(oCEntityCpntNavigableZoneUi, PublishesTheMovesOfTheFocus)
{
    oSMenuEntity m;
    m.o.Spawn();
    oCEntityCpntNavigableZoneUi* pUi = m.Zone();
    ASSERT_NE(pUi->GetZone(), nullptr);
    oSRecorder aoMoves[4];
    // Adding i relies on the four move outputs having consecutive ids that begin with up; the
    // expected values below place down second.
    for (std::uint32_t i = 0; i < 4; ++i)
        aoMoves[i].Listen(pUi, oCEntityCpntNavigableZoneUi::CanMoveUpOutputId + i);
    std::vector<oCUINavigable*> vpFocused;
    pUi->m_oFocusChangedCallbacks.Connect(&vpFocused, [](void* p, oCUINavigable* n) {
        static_cast<std::vector<oCUINavigable*>*>(p)->push_back(n);
    });
    struct oSStep
    {
        const char* m_pFocus; // null: ResetFocus to the first
        bool m_abMoves[4];
    };
    // The rows follow the names set in MakeMenu: the first cell can only go down, MID both ways,
    // BOTTOM only up. The last two columns stay false because the cells are given no other links.
    const oSStep aSteps[] = {
        {nullptr, {false, true, false, false}},
        {"MID", {true, true, false, false}},
        {"BOTTOM", {true, false, false, false}},
    };
    for (const oSStep& rStep : aSteps)
    {
        // The previous step left this target on. Switching it off first means that the IsOn check
        // below proves this step's focus change switched it on.
        m.o.Named<oIEntityCpnt>("Focus")->RequestDeactivate();
        if (rStep.m_pFocus == nullptr)
            pUi->ResetFocus(true, nullptr);
        else
            ASSERT_TRUE(pUi->GetZone()->SetFocus(m.Cell(rStep.m_pFocus), 0));
        for (std::uint32_t i = 0; i < 4; ++i)
        {
            // Only the latest value matters here; unlike in the button test, the number of sends
            // per focus change is left open.
            ASSERT_FALSE(aoMoves[i].m_vValues.empty());
            EXPECT_EQ(aoMoves[i].m_vValues.back(), rStep.m_abMoves[i]) << (rStep.m_pFocus ? rStep.m_pFocus : "first");
        }
        EXPECT_TRUE(m.IsOn("Focus"));
        // A reset with no cell named is expected to land on TOP, the first cell added to the zone.
        EXPECT_EQ(vpFocused.back(), rStep.m_pFocus ? m.Cell(rStep.m_pFocus) : m.Cell("TOP"));
    }
    EXPECT_TRUE(pUi->GetZone()->IsClickToFocus());
    // The focus is on BOTTOM at this point, where moving up was possible, so the false answer can
    // only come from the zone being disabled. Once it is enabled again, up must be possible
    // without a new SetFocus.
    m.o.Push("ZoneOn", oCEntityValueUnion(false));
    EXPECT_FALSE(pUi->GetZone()->CanMoveUp());
    EXPECT_FALSE(pUi->GetZone()->IsActive());
    m.o.Push("ZoneOn", oCEntityValueUnion(true));
    EXPECT_TRUE(pUi->GetZone()->CanMoveUp());
}

// The listener window's notifications become outputs and target switches:
// focus and its loss (code hears only the gain), hover, validation and
// the navigable's enabled state.
TEST(oCEntityCpntNavigableListenerUi, FollowsItsNavigable)
{
    oSMenuEntity m;
    m.o.Spawn();
    oCEntityCpntNavigableListenerUi* pUi = m.Listener();
    ASSERT_NE(pUi->GetListenerWindow(), nullptr);
    oCUINavigable* pMid = m.Cell("MID");
    EXPECT_EQ(pUi->GetNavigable(), pMid);
    oSRecorder oEnabled, oDisabled, oHovered, oFocused;
    oEnabled.Listen(pUi, oCEntityCpntNavigableListenerUi::EnabledOutputId);
    oDisabled.Listen(pUi, oCEntityCpntNavigableListenerUi::DisabledOutputId);
    oHovered.Listen(pUi, oCEntityCpntNavigableListenerUi::HoveredOutputId);
    oFocused.Listen(pUi, oCEntityCpntNavigableListenerUi::FocusedOutputId);
    int iFocused = 0, iHovered = 0, iValidated = 0;
    pUi->m_oFocusedCallbacks.Connect(&iFocused, [](void* p, oCUINavigableListener*) { ++*static_cast<int*>(p); });
    pUi->m_oHoveredCallbacks.Connect(&iHovered, [](void* p, oCUINavigableListener*) { ++*static_cast<int*>(p); });
    pUi->m_oValidatedCallbacks.Connect(&iValidated,
                                       [](void* p, oCUINavigableListener*) { ++*static_cast<int*>(p); });
    oCUINavigableZone* pZone = m.Zone()->GetZone();
    pZone->ResolveLinks();
    ASSERT_TRUE(pZone->SetFocus(pMid, 1));
    // Comparing the whole vector also rules out a doubled send, which a look at back() would miss.
    EXPECT_EQ(oFocused.m_vValues, std::vector<bool>{true});
    EXPECT_TRUE(m.IsOn("EarFocused"));
    // MID loses the focus because another cell takes it. The output sends false and the target
    // goes off, but the focused counter must stay at 1.
    ASSERT_TRUE(pZone->SetFocus(m.Cell("TOP"), 0));
    EXPECT_EQ(oFocused.m_vValues, (std::vector<bool>{true, false}));
    EXPECT_FALSE(m.IsOn("EarFocused"));
    EXPECT_EQ(iFocused, 1) << "a loss is not told to code";

    // Hover follows the same pattern as focus: both edges go to the output, but the callback
    // counts only the entry, so two notifications give one call.
    pMid->NotifyHovered(true);
    pMid->NotifyHovered(false);
    EXPECT_EQ(oHovered.m_vValues, (std::vector<bool>{true, false}));
    EXPECT_FALSE(m.IsOn("EarHovered"));
    EXPECT_EQ(iHovered, 1);

    pUi->GetListenerWindow()->OnNavigableValidated();
    EXPECT_TRUE(m.IsOn("EarValidated"));
    EXPECT_EQ(iValidated, 1);

    // Enabled and disabled are two outputs of one state: a single change sends false on the first
    // and true on the second. Only the enabled side has its target checked, off here and on again
    // after the next call.
    pMid->SetEnabled(false);
    EXPECT_EQ(oEnabled.m_vValues, std::vector<bool>{false});
    EXPECT_EQ(oDisabled.m_vValues, std::vector<bool>{true});
    EXPECT_FALSE(m.IsOn("EarEnabled"));
    pMid->SetEnabled(true);
    EXPECT_EQ(oEnabled.m_vValues, (std::vector<bool>{false, true}));
    EXPECT_TRUE(m.IsOn("EarEnabled"));
}

// A closing tree: the three kinds let go of their widgets (and of the
// widgets' lists) before the windows go, so nothing is touched afterwards.
TEST(oCEntityCpntButtonUi, NavigationKindsDropTheWidgetsOfATreeThatCloses)
{
    oSMenuEntity m;
    m.o.Spawn();
    ASSERT_NE(m.Button()->GetButton(), nullptr);
    ASSERT_NE(m.Zone()->GetZone(), nullptr);
    ASSERT_NE(m.Listener()->GetListenerWindow(), nullptr);
    // Takes down the menu's windows while the entity and its components live on, so the components
    // can still be asked and must answer null.
    m.o.Named<oCEntityCpntGameUi>("Menu")->DestroyUi();
    EXPECT_EQ(m.Button()->GetButton(), nullptr);
    EXPECT_EQ(m.Zone()->GetZone(), nullptr);
    EXPECT_EQ(m.Listener()->GetListenerWindow(), nullptr);
    EXPECT_EQ(m.Listener()->GetNavigable(), nullptr);
    // From here on the calls reach components that have lost their widgets. There is no result to
    // compare: the test is that each call returns without using a window that is gone.
    m.Button()->SetButtonEnabled(false);
    m.Button()->PressButton();
    m.Zone()->ResetFocus(false, nullptr);
    // Also sends a value to the zone component through its enabled picker, a path that does not
    // start with a call on the component.
    m.o.Push("ZoneOn", oCEntityValueUnion(false));
    m.Button()->RequestDeactivate();
    m.Button()->RequestActivate();
    // Despawning now makes the components clean up a second time, after they have already dropped
    // their widgets.
    m.o.Despawn();
}

// The stored forms: each version reads the members it holds, the others
// keep their defaults (the zone is enabled before 1.5).
TEST(oCEntityCpntButtonUiSettings, OlderVersionsReadWithTheirDefaults)
{
    oCEntityCpntButtonUiSettings oSaved;
    // Both switches are expected back from every version below, so they belong to the members held
    // since 1.0.
    oSaved.m_bBindText = true;
    oSaved.m_bBindColor = true;
    const char* apNames[] = {"C", "H", "P", "E", "A", "D"};
    // The order here has to match the stored order, because the loop below drops pickers from the
    // end and compares them by index.
    oCEntityCpntPicker* apPickers[] = {&oSaved.m_oClickedTarget, &oSaved.m_oHoveredTarget, &oSaved.m_oPressedTarget,
                                       &oSaved.m_oEnabledTarget, &oSaved.m_oActiveTarget,  &oSaved.m_oDisabledTarget};
    for (std::uint32_t i = 0; i < 6; ++i)
        Pick(*apPickers[i], apNames[i]);
    const std::string sText = oSaveText(&oSaved);
    const std::string sHeader = "oCEntityCpntButtonUiSettings[299497933](1.3)";
    // Without this check a changed header would leave the replacement below with nothing to find,
    // and each pass would load the text as the current version.
    ASSERT_NE(sText.find(sHeader), std::string::npos) << sText;
    oSTextMembers oMembers(sText);
    const std::size_t uAll = oMembers.m_vMembers.size();
    // Pickers held per version: 0: one, 1: four, 2: five, 3: six.
    const std::uint32_t auHeld[] = {1, 4, 5, 6};
    for (std::uint32_t uVersion = 0; uVersion <= 3; ++uVersion)
    {
        // Parsed afresh on each pass, since the resize below discards members for good.
        oSTextMembers oCut(sText);
        // Relies on the six pickers being the last members of the text, one member each. Version 0
        // holds one, so 6 - 1 = 5 are cut; version 1 loses two, version 2 loses one and version 3
        // none.
        oCut.m_vMembers.resize(uAll - (6 - auHeld[uVersion]));
        std::string s = oCut.Join();
        s = oReplaceFirst(s, sHeader, "oCEntityCpntButtonUiSettings[299497933](1." + std::to_string(uVersion) + ")");
        oCEntityCpntButtonUiSettings oLoaded;
        ASSERT_TRUE(oLoadTextBothForms(s, &oLoaded)) << s;
        EXPECT_TRUE(oLoaded.m_bBindText);
        EXPECT_TRUE(oLoaded.m_bBindColor);
        oCEntityCpntPicker* apLoaded[] = {&oLoaded.m_oClickedTarget, &oLoaded.m_oHoveredTarget,
                                          &oLoaded.m_oPressedTarget, &oLoaded.m_oEnabledTarget,
                                          &oLoaded.m_oActiveTarget,  &oLoaded.m_oDisabledTarget};
        // Checks both directions. For version 1, pickers 0 to 3 must match the saved selections,
        // and 4 and 5 must differ from them because they were never read.
        for (std::uint32_t i = 0; i < 6; ++i)
            EXPECT_EQ(apLoaded[i]->m_sSelection.GetHash() == apPickers[i]->m_sSelection.GetHash(), i < auHeld[uVersion])
                << "version " << uVersion << " picker " << i;
    }

    oCEntityCpntNavigableZoneUiSettings oZone;
    Pick(oZone.m_oFocusTarget, "F");
    // Set to the opposite of the expected default, so that a value that was read (false) can be
    // told from one left alone (true).
    oZone.m_oZoneEnabled.m_oDefaultValue.SetBool(false);
    const std::string sZone = oSaveText(&oZone);
    const std::string sZoneHeader = "oCEntityCpntNavigableZoneUiSettings[309887363](1.5)";
    ASSERT_NE(sZone.find(sZoneHeader), std::string::npos) << sZone;
    for (std::uint32_t uVersion : {4u, 5u})
    {
        oSTextMembers oCut(sZone);
        // Works only while the enabled value is the last member stored; a member added after it
        // would be the one removed instead.
        if (uVersion == 4)
            oCut.m_vMembers.pop_back();
        std::string s = oReplaceFirst(oCut.Join(), sZoneHeader,
                                      "oCEntityCpntNavigableZoneUiSettings[309887363](1." + std::to_string(uVersion) +
                                          ")");
        oCEntityCpntNavigableZoneUiSettings oLoaded;
        ASSERT_TRUE(oLoadTextBothForms(s, &oLoaded)) << s;
        EXPECT_TRUE(oLoaded.m_oFocusTarget.m_sSelection.GetHash() == oZone.m_oFocusTarget.m_sSelection.GetHash());
        // At version 4 the member is missing and the default true must remain; at version 5 the
        // saved false must come through.
        EXPECT_EQ(oLoaded.m_oZoneEnabled.m_oDefaultValue.AsBool(), uVersion == 4) << uVersion;
    }

    // Only version 1.0 is covered for the listener, so nothing is cut and this is a plain save and
    // load.
    oCEntityCpntNavigableListenerUiSettings oListener;
    Pick(oListener.m_oValidatedTarget, "V");
    oListener.m_sWindowName = oCString("EAR");
    oCEntityCpntNavigableListenerUiSettings oListenerLoaded;
    const std::string sListener = oSaveText(&oListener);
    ASSERT_NE(sListener.find("oCEntityCpntNavigableListenerUiSettings[311178986](1.0)"), std::string::npos);
    ASSERT_TRUE(oLoadTextBothForms(sListener, &oListenerLoaded)) << sListener;
    EXPECT_STREQ(oListenerLoaded.m_sWindowName.GetText(), "EAR");
    EXPECT_TRUE(oListenerLoaded.m_oValidatedTarget.m_sSelection.GetHash() == oListener.m_oValidatedTarget.m_sSelection.GetHash());
    // The focused picker was never set, so finding the validated selection in it would mean that
    // the members were read in the wrong places.
    EXPECT_FALSE(oListenerLoaded.m_oFocusedTarget.m_sSelection.GetHash() == oListener.m_oValidatedTarget.m_sSelection.GetHash());
}
