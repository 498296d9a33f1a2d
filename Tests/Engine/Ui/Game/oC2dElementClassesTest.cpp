/*
 * Drives the behaviour classes of 2D elements from outside, through their descriptions and
 * windows. A test builds a tree of named parts under a root whose m_uClassId chooses the
 * behaviour, calls CreateWindows, and only then can fetch the behaviour with ClassOf. Clicks go in
 * through ReportClick on the parts, and results are read from the behaviour, the part windows and
 * a counter bound as change handler. A tree that lacks a required part ends with a null element
 * class. The scrollable tests also need a Relayout before pixel sizes mean anything, and the last
 * one works on key, mouse and pad state shared by the whole process, which it resets around its
 * cases.
 */
#include "Engine/Ui/Game/oC2dElementClasses.h"
#include "Engine/Ui/Game/oC2dTextDescs.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/Input/oCWindowsPadDriver.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Input/oSInputPadSet.h"
#include "Engine/Input/oVirtualPad.h"
#include "Platform/Input/oPlatformPads.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The parent's AddNewChild makes the child, and the pointer returned is for use while the parent
// lives. Parts are looked up by name when the windows are created, so the name has to be set
// before that. Without a class the child is a plain element.
oC2dElementDesc* NewClassPart(oC2dElementDesc& a_rParent, const char* a_pName, oIMetaClass* a_pClass = nullptr)
{
    oC2dElementDesc* pChild = a_rParent.AddNewChild(a_pClass ? a_pClass : oC2dElementDesc::GetStaticMetaClass());
    pChild->m_sName = oCString(a_pName);
    return pChild;
}

// A root window of fixed size without insets, so fractions of the screen turn into whole pixels
// that a test can state: 400 / 720 of the height is 400 pixels.
struct oSClassScreen
{
    oSClassScreen()
    {
        m_oRoot.SetSize(1280, 720);
        m_oRoot.SetInsets(0, 0);
    }
    oCIntRect Rect() const { return oCIntRect(0, 0, 1280, 720); }
    oCUIWindow m_oRoot;
};

// Counts change notifications. The tests compare the running total, so a call that must stay
// silent shows as an unchanged number.
struct oSClassChanges
{
    int m_iCalls = 0;
    void On(void*) { ++m_iCalls; }
};

template <class T>
T* ClassOf(const oC2dElementDesc& a_rDesc)
{
    // Null stands both for an element without a behaviour and for one of another type.
    return dynamic_cast<T*>(a_rDesc.GetElementClass());
}

TEST(oC2dElementClasses, SliderTakesClicksAndStepsWithinZeroToOne)
{
    oSClassScreen oScreen;
    oC2dElementDesc oRoot;
    oRoot.m_uClassId = oC2dSliderClass::ClassId;
    oC2dElementDesc* pZone = NewClassPart(oRoot, "SL_MOUSE_ZONE");
    oC2dElementDesc* pBackground = NewClassPart(oRoot, "SL_CURSORBG");
    // The background starts at the left edge and takes the full width, so the horizontal fraction
    // of a click is the slider's value without any offset or scale.
    pBackground->m_fAnchorX = 0.0f;
    pBackground->m_fWidth = 1.0f;
    oC2dElementDesc* pCursor = NewClassPart(*pBackground, "SL_CURSOR");
    oC2dElementDesc* pMore = NewClassPart(oRoot, "SL_MORE");
    // "SL_LESS" is found anywhere below.
    oC2dElementDesc* pLess = NewClassPart(*NewClassPart(oRoot, "ARROWS"), "SL_LESS");
    oRoot.CreateWindows(&oScreen.m_oRoot);
    auto* pSlider = ClassOf<oC2dSliderClass>(oRoot);
    ASSERT_NE(pSlider, nullptr);
    EXPECT_EQ(pCursor->m_fAnchorX, 0.0f);
    // The zone serves the mouse only, so its window must not be a stop for pad navigation.
    EXPECT_EQ(pZone->GetWindow()->m_uFlags & oCUIWindow::FlagPadNavigable, 0u);
    oSClassChanges oChanges;
    // The handler is bound to the behaviour object, which exists only after CreateWindows.
    pSlider->SetChangeHandler(oSCallback::Bind<&oSClassChanges::On>(&oChanges));

    pZone->ReportClick(0.3f, 0.5f);
    EXPECT_FLOAT_EQ(pSlider->GetValue(), 0.3f);
    EXPECT_FLOAT_EQ(pCursor->m_fAnchorX, 0.3f);
    EXPECT_EQ(oChanges.m_iCalls, 1);
    // 0.95 + 0.1 stops at 1; a further step does nothing and tells nobody.
    pSlider->SetValue(0.95f);
    // Setting the value from code moves the slider without calling the handler; only clicks that
    // change the value count.
    EXPECT_EQ(oChanges.m_iCalls, 1);
    pMore->ReportClick(0.5f, 0.5f);
    EXPECT_EQ(pSlider->GetValue(), 1.0f);
    EXPECT_EQ(oChanges.m_iCalls, 2);
    pMore->ReportClick(0.5f, 0.5f);
    EXPECT_EQ(oChanges.m_iCalls, 2);
    pSlider->SetValue(0.0f);
    // At 0 a step down changes nothing, so the count stays, as it does at the upper end.
    pLess->ReportClick(0.5f, 0.5f);
    EXPECT_EQ(oChanges.m_iCalls, 2);
    // Clicks outside the background clamp.
    pZone->ReportClick(1.7f, 0.5f);
    EXPECT_EQ(pSlider->GetValue(), 1.0f);
    oRoot.DestroyWindows(false);

    // Without its cursor the slider refuses the element.
    oC2dElementDesc oBroken;
    oBroken.m_uClassId = oC2dSliderClass::ClassId;
    NewClassPart(oBroken, "SL_MOUSE_ZONE");
    NewClassPart(oBroken, "SL_CURSORBG");
    oBroken.CreateWindows(&oScreen.m_oRoot);
    EXPECT_EQ(oBroken.GetElementClass(), nullptr);
    oBroken.DestroyWindows(false);
}

TEST(oC2dElementClasses, CheckboxSwapsItsPartsOnClicksAndSetters)
{
    oSClassScreen oScreen;
    oC2dElementDesc oRoot;
    oRoot.m_uClassId = oC2dCheckboxClass::ClassId;
    oC2dElementDesc* pOn = NewClassPart(oRoot, "CHECKBOX_ON");
    NewClassPart(oRoot, "CHECKBOX_OFF");
    oRoot.CreateWindows(&oScreen.m_oRoot);
    auto* pBox = ClassOf<oC2dCheckboxClass>(oRoot);
    ASSERT_NE(pBox, nullptr);
    oSClassChanges oChanges;
    pBox->SetChangeHandler(oSCallback::Bind<&oSClassChanges::On>(&oChanges));
    // The setter changes the state silently, while the click below both toggles it and notifies.
    pBox->SetChecked(true);
    EXPECT_TRUE(pBox->IsChecked());
    EXPECT_EQ(oChanges.m_iCalls, 0);
    pOn->ReportClick(0.5f, 0.5f);
    EXPECT_FALSE(pBox->IsChecked());
    EXPECT_EQ(oChanges.m_iCalls, 1);
    oRoot.DestroyWindows(false);

    // One part missing: no behaviour.
    oC2dElementDesc oBroken;
    oBroken.m_uClassId = oC2dCheckboxClass::ClassId;
    NewClassPart(oBroken, "CHECKBOX_ON");
    oBroken.CreateWindows(&oScreen.m_oRoot);
    EXPECT_EQ(oBroken.GetElementClass(), nullptr);
    oBroken.DestroyWindows(false);
}

TEST(oC2dElementClasses, MultiChoiceWrapsAndIgnoresArrowsWithoutAChoice)
{
    oSClassScreen oScreen;
    oC2dElementDesc oRoot;
    oRoot.m_uClassId = oC2dMultiChoiceClass::ClassId;
    oC2dElementDesc* pPrev = NewClassPart(oRoot, "ENUM_PREV");
    oC2dElementDesc* pNext = NewClassPart(oRoot, "ENUM_NEXT");
    // The cast holds because the part is created from the label's own meta class.
    auto* pValue = static_cast<oC2dLabelDesc*>(NewClassPart(oRoot, "VALUE", oC2dLabelDesc::GetStaticMetaClass()));
    // The label's own text, shown again once the choices are cleared.
    pValue->m_sFixedText = oCString("?");
    oRoot.CreateWindows(&oScreen.m_oRoot);
    auto* pChoice = ClassOf<oC2dMultiChoiceClass>(oRoot);
    ASSERT_NE(pChoice, nullptr);
    oSClassChanges oChanges;
    pChoice->SetChangeHandler(oSCallback::Bind<&oSClassChanges::On>(&oChanges));
    for (const char* pcText : {"Low", "Mid", "High"})
        pChoice->AddChoice(oCString(pcText), 7);
    // No current choice yet: the arrows do nothing.
    pNext->ReportClick(0.5f, 0.5f);
    // -1 means that no choice is current; adding choices does not select one.
    EXPECT_EQ(pChoice->GetCurrentIndex(), -1);
    EXPECT_EQ(oChanges.m_iCalls, 0);
    pChoice->SetCurrentIndex(0);
    pPrev->ReportClick(0.5f, 0.5f);
    // One step back from index 0 wraps to the last of three, index 2, and the next step forward
    // wraps to 0 again.
    EXPECT_EQ(pChoice->GetCurrentIndex(), 2);
    EXPECT_STREQ(pValue->GetWindow()->GetText().GetText(), "High");
    EXPECT_EQ(oChanges.m_iCalls, 1);
    pNext->ReportClick(0.5f, 0.5f);
    EXPECT_EQ(pChoice->GetCurrentIndex(), 0);
    EXPECT_EQ(pChoice->FindChoice(oCString("Mid")), 1);
    // The search compares case, so "mid" does not find "Mid".
    EXPECT_EQ(pChoice->FindChoice(oCString("mid")), -1);
    // An index outside the choices is refused.
    pChoice->SetCurrentIndex(3);
    EXPECT_EQ(pChoice->GetCurrentIndex(), 0);
    // Index 0 is the current choice, so its new text must reach the label at once, without
    // selecting it again.
    pChoice->SetChoiceText(0, oCString("Lowest"));
    EXPECT_STREQ(pValue->GetWindow()->GetText().GetText(), "Lowest");
    pChoice->ClearChoices();
    EXPECT_STREQ(pValue->GetWindow()->GetText().GetText(), "?");
    EXPECT_STREQ(pChoice->GetCurrentText().GetText(), "");
    // One choice: both arrows do nothing.
    pChoice->AddChoice(oCString("Only"), 1);
    pChoice->SetCurrentIndex(0);
    pNext->ReportClick(0.5f, 0.5f);
    pPrev->ReportClick(0.5f, 0.5f);
    // The total of 2 comes from the two wrapping clicks above. Neither the setters, the clearing
    // nor the arrows with a single choice added to it.
    EXPECT_EQ(oChanges.m_iCalls, 2);
    oRoot.DestroyWindows(false);

    // "VALUE" must be a direct child.
    oC2dElementDesc oBroken;
    oBroken.m_uClassId = oC2dMultiChoiceClass::ClassId;
    NewClassPart(oBroken, "ENUM_PREV");
    NewClassPart(oBroken, "ENUM_NEXT");
    // Here "VALUE" sits one level down, inside "BOX", and is not found, unlike the slider's
    // "SL_LESS", which may lie deeper.
    NewClassPart(*NewClassPart(oBroken, "BOX"), "VALUE");
    oBroken.CreateWindows(&oScreen.m_oRoot);
    EXPECT_EQ(oBroken.GetElementClass(), nullptr);
    oBroken.DestroyWindows(false);
}

TEST(oC2dElementClasses, ScrollableRangesFromTheContentAndMovesByTheWheelAndArrows)
{
    oSClassScreen oScreen;
    oC2dElementDesc oRoot;
    oRoot.m_uClassId = oC2dScrollableClass::ClassId;
    oRoot.m_fHeight = 400.0f / 720.0f;
    oC2dElementDesc* pContent = NewClassPart(oRoot, "CONTENT");
    // The element is 400 pixels high, so the content is 1.5 * 400 = 600 and the range is 600 - 400
    // = 200.
    pContent->m_fHeight = 1.5f;
    oC2dElementDesc* pUp = NewClassPart(oRoot, "UP");
    oC2dElementDesc* pDown = NewClassPart(oRoot, "DOWN");
    NewClassPart(oRoot, "IF_SCROLL");
    oRoot.CreateWindows(&oScreen.m_oRoot);
    // The range is taken from laid-out pixel heights, so the layout has to run before GetMaximum
    // is read.
    oRoot.Relayout(oScreen.Rect());
    auto* pScroll = ClassOf<oC2dScrollableClass>(oRoot);
    ASSERT_NE(pScroll, nullptr);
    EXPECT_TRUE(oRoot.GetWindow()->m_uFlags & oCUIWindow::FlagClipChildren);
    EXPECT_EQ(pScroll->GetMaximum(), 200.0f);
    EXPECT_FALSE(pUp->GetWindow()->IsVisible());
    EXPECT_TRUE(pDown->GetWindow()->IsVisible());
    // One wheel-down report moves the target by 0.3 of the range.
    oSScrollFrameInput oWheel;
    oWheel.m_iWheel = -1;
    pScroll->Step(0.0f, oWheel);
    // 0.3 * 200 = 60. The wheel acts per report, not per second, so it moves the target even in a
    // step of zero seconds.
    EXPECT_FLOAT_EQ(pScroll->GetOffset(), 60.0f);
    // The shown offset follows (jumping within 2 pixels) and moves the content.
    for (int i = 0; i < 100; ++i)
        pScroll->Step(0.05f, oSScrollFrameInput());
    EXPECT_FLOAT_EQ(pScroll->GetSmoothedOffset(), 60.0f);
    // The content's window is shifted up by the smoothed offset, hence the negative position.
    EXPECT_EQ(pContent->GetWindow()->m_iY, -60);
    EXPECT_TRUE(pUp->GetWindow()->IsVisible());
    // Two presses of "DOWN" at 0.1 s move 150 pixels, clamped to the range.
    pDown->ReportClick(0.5f, 0.5f);
    pDown->ReportClick(0.5f, 0.5f);
    pScroll->Step(0.1f, oSScrollFrameInput());
    // Each press adds 750 * 0.1 = 75 pixels, so 60 + 150 = 210 is cut to the maximum of 200.
    EXPECT_FLOAT_EQ(pScroll->GetOffset(), 200.0f);
    EXPECT_FALSE(pDown->GetWindow()->IsVisible());
    // The offset is clamped at 0 too, and with false the smoothed offset takes the new value at
    // once, with no step in between.
    pScroll->SetOffset(-5.0f, false);
    EXPECT_EQ(pScroll->GetSmoothedOffset(), 0.0f);
    oRoot.DestroyWindows(false);

    // Content shorter than the element: nothing to scroll, no arrow.
    pContent->m_fHeight = 0.5f;
    oRoot.CreateWindows(&oScreen.m_oRoot);
    oRoot.Relayout(oScreen.Rect());
    // Creating the windows anew makes a new behaviour object, so the earlier pointer must not be
    // used any more.
    pScroll = ClassOf<oC2dScrollableClass>(oRoot);
    ASSERT_NE(pScroll, nullptr);
    // The content is 0.5 * 400 = 200 pixels in an element of 400. The difference of -200 gives a
    // range of 0, not a negative one, so the wheel step below has nothing to move.
    EXPECT_EQ(pScroll->GetMaximum(), 0.0f);
    EXPECT_FALSE(pUp->GetWindow()->IsVisible());
    EXPECT_FALSE(pDown->GetWindow()->IsVisible());
    pScroll->Step(0.1f, oWheel);
    EXPECT_EQ(pScroll->GetOffset(), 0.0f);
    oRoot.DestroyWindows(false);
}

// What moves a scrollable by itself, frame by frame: the input's mouse
// (a wheel report, a drag by the left button held since an earlier frame,
// the pointer's vertical move) through the default frame source, and the
// first pad's right stick, 750 pixels a second at full deflection.
TEST(oC2dElementClasses, ScrollablesReadTheMouseAndThePadsRightStick)
{
    struct oSCase
    {
        const char* m_pName;
        uint32_t m_uKey;     // held this frame (0: none)
        bool m_bHeldBefore;  // and in the frame before
        float m_fDy;
        oSScrollFrameInput m_oExpected;
    };
    // The expected values are wheel, dragging and pointer move, in that order. The move is cut to
    // whole pixels, 12.7 to 12, and is reported even without a drag. A move too large for an
    // integer, 1e30, counts as 0.
    const oSCase aCases[] = {
        {"nothing", 0, false, 0.0f, {0, false, 0}},
        {"wheel up", oEInputKey_MouseWheelUp, false, 0.0f, {1, false, 0}},
        {"wheel down", oEInputKey_MouseWheelDown, false, 0.0f, {-1, false, 0}},
        {"a drag", oEInputKey_MouseLeft, true, 12.7f, {0, true, 12}},
        {"the press itself is no drag", oEInputKey_MouseLeft, false, 5.0f, {0, false, 5}},
        {"a move out of range", 0, false, 1e30f, {0, false, 0}},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        // The key state is global, so a key held in one case would otherwise still be down in the
        // next.
        oInputResetKeys();
        if (r.m_uKey && r.m_bHeldBefore)
        {
            oInputSetKeyDown(r.m_uKey, true, 0.02f, 1.0f);
            // Refreshing after the press ages it by a frame. The second press below then finds the
            // button already held, which is what tells a drag from the press that starts it.
            oGetInputKeyState(r.m_uKey).Refresh(0.0f);
        }
        if (r.m_uKey)
            oInputSetKeyDown(r.m_uKey, true, 0.02f, 1.02f);
        oGetInputMouseForUpdate().m_afDelta[1] = r.m_fDy;
        oSScrollFrameInput oInput;
        oC2dScrollableClass::GetDefaultFrameInputSource()(oInput);
        EXPECT_EQ(oInput.m_iWheel, r.m_oExpected.m_iWheel);
        EXPECT_EQ(oInput.m_bDragging, r.m_oExpected.m_bDragging);
        EXPECT_EQ(oInput.m_iPointerDy, r.m_oExpected.m_iPointerDy);
    }
    oInputResetKeys();
    oGetInputMouseForUpdate().m_afDelta[1] = 0.0f;

    // The pad: the right stick pulled down half way scrolls down.
    oC2dScrollableClass oScroll;
    // Both start at 1 so that the zeros below prove that the call writes its outputs even with no
    // pad present.
    float fX = 1.0f, fY = 1.0f;
    oScroll.GetScrollInput(fX, fY);
    EXPECT_EQ(fX, 0.0f) << "no pad: no scroll";
    EXPECT_EQ(fY, 0.0f);
    ASSERT_TRUE(oPlatformPadsStart());
    oPlatformSetPadDeviceChange(&oCWindowsPadDriver::OnDeviceChange);
    oCWindowsPadDriver::OnDeviceChange();
    oSInputPadSet& rPads = oSInputPadSet::Get();
    // The pad set is a singleton, so its pads and slots are emptied first to let the virtual pad
    // become the first one.
    rPads.ReleaseAll();
    rPads.ClearSlots();
    {
        oSVirtualPad oPad;
        ASSERT_TRUE(oPad.Plug());
        rPads.SetExtraPadCount(1);
        oPad.m_afRightStick[1] = 0.5f;
        // The order matters: the stick value is set, pushed to the virtual device, and only then
        // polled into the pad set that GetScrollInput reads.
        oPad.Push();
        rPads.PollAll(true);
        oScroll.GetScrollInput(fX, fY);
        EXPECT_NEAR(fY, 0.5f, 0.01f);
        EXPECT_NEAR(fX, 0.0f, 0.01f);
        oPad.Unplug();
    }
    // The virtual pad is already unplugged and gone here. The shared pad set, the driver's
    // candidates and the device-change hook are then cleared, so that later tests do not meet
    // them.
    rPads.ReleaseAll();
    rPads.ClearSlots();
    oCWindowsPadDriver::ReleaseCandidates();
    oPlatformSetPadDeviceChange(nullptr);
}

} // namespace
