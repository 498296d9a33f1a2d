// The toolkit's reflection: the meta classes of the window (identifier 5771,
// label "Window", no persisted members, the ten script methods) and of every
// widget (the desktop, layout window, label, pictures, buttons, check box,
// scroll bar, panel and window, board and graph, edit, spinner, slider,
// menu and drop-down: their own identifiers, on their base's meta class,
// nothing registered of their own).

#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCTMetaItemUserData.h"
#include "Common/Reflection/oCTMetaMethod.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Common/Reflection/oMetaUserDataKinds.h"
#include "Engine/UiToolkit/oCUI2DBoard.h"
#include "Engine/UiToolkit/oCUIAnimPicture.h"
#include "Engine/UiToolkit/oCUIButton.h"
#include "Engine/UiToolkit/oCUICheckBox.h"
#include "Engine/UiToolkit/oCUIDropDown.h"
#include "Engine/UiToolkit/oCUIEdit.h"
#include "Engine/UiToolkit/oCUISpinner.h"
#include "Engine/UiToolkit/oCUIPictureButton.h"
#include "Engine/UiToolkit/oCUIScrollBar.h"
#include "Engine/UiToolkit/oCUIScrollPanel.h"
#include "Engine/UiToolkit/oCUIScrollWindow.h"
#include "Engine/UiToolkit/oCUISlider.h"
#include "Engine/UiToolkit/oCUISplitPicture.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUILayoutWindow.h"
#include "Engine/UiToolkit/oCUIMenu.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <initializer_list>

// Script calls enter through the Sc_ methods registered here, which turn plain paths, texts and
// integers into calls of the window's ordinary methods. Textures, fonts and the window manager are
// reached through tables of function pointers, fetched on each call, and an entry is tested before
// it is called. A missing entry therefore degrades the result instead of stopping the script: a
// picture gets no texture, or a window is closed directly instead of queued. RegisterMembers
// publishes the methods with labels and argument hints, and the helpers in the unnamed namespace
// serve both that registration and the calls themselves.
oMETA_CLASS_DEFINE_CONCRETE(oCUIWindow, oCUIWindow::kuClassId, oCNullClass, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCUIDesktop, oCUIDesktop::kuClassId, oCUIWindow, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCUILayoutWindow, oCUILayoutWindow::kuClassId, oCUIWindow, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCUILabel, oCUILabel::kuClassId, oCUIWindow, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCUIPicture, oCUIPicture::kuClassId, oCUIWindow, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCUIButton, oCUIButton::kuClassId, oCUIWindow, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCUIPictureButton, oCUIPictureButton::kuClassId, oCUIWindow, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCUIAnimPicture, oCUIAnimPicture::kuClassId, oCUIWindow, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCUISplitPicture, oCUISplitPicture::kuClassId, oCUIWindow, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCUICheckBox, oCUICheckBox::kuClassId, oCUILayoutWindow, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCUIScrollBar, oCUIScrollBar::kuClassId, oCUIWindow, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCUIScrollPanel, oCUIScrollPanel::kuClassId, oCUIWindow, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCUIScrollWindow, oCUIScrollWindow::kuClassId, oCUIWindow, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCUI2DBoard, oCUI2DBoard::kuClassId, oCUIWindow, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCUIGraph, oCUIGraph::kuClassId, oCUIPicture, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCUIEdit, oCUIEdit::kuClassId, oCUIWindow, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCUISpinner, oCUISpinner::kuClassId, oCUIEdit, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCUISlider, oCUISlider::kuClassId, oCUILayoutWindow, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCUIMenu, oCUIMenu::kuClassId, oCUIWindow, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCUIDropDown, oCUIDropDown::kuClassId, oCUIWindow, oEMetaRoute::Virtual)

namespace
{
// The value is held within 0 to 255: -5 gives 0, 128 stays 128 and 300 gives 255.
int UIWindowColorChannel(int a_iValue)
{
    return a_iValue < 0 ? 0 : a_iValue > 255 ? 255 : a_iValue;
}

// Labels of the method's arguments in order (null: none).
void UIWindowLabelArguments(oIMetaMethod* a_pMethod, std::initializer_list<const char*> a_lLabels)
{
    // The index advances for null labels too, so a null keeps its place: {nullptr, "Y"} labels
    // only the second argument.
    uint32_t uIndex = 0;
    for (const char* pLabel : a_lLabels)
    {
        // Labels beyond the method's last argument are dropped, and arguments beyond the last
        // label stay unlabelled.
        if (uIndex >= a_pMethod->GetArgumentCount())
            break;
        if (pLabel)
            a_pMethod->GetArgument(uIndex).SetLabel(oSStringRef(pLabel));
        ++uIndex;
    }
}

// Every argument of the method takes the range 0 to 255.
void UIWindowByteRangeArguments(oIMetaMethod* a_pMethod)
{
    for (uint32_t i = 0; i < a_pMethod->GetArgumentCount(); ++i)
    {
        // Both limits are stored as text, not as integers. They only describe the argument, so the
        // called method still has to clamp what it receives.
        oSetMetaUserData(&a_pMethod->GetArgument(i), oMetaUserDataKinds::ArgumentMinimum, oCTString<char>("0"));
        oSetMetaUserData(&a_pMethod->GetArgument(i), oMetaUserDataKinds::ArgumentMaximum, oCTString<char>("255"));
    }
}

// A window a script method created directly on a desktop (of the desktop's
// own class, not a derived one) joins the manager's list.
void UIWindowNoteScriptWindow(const oCUIWindow& a_rParent, oCUIWindow* a_pWindow)
{
    const oSUIWindowManagerCalls& rCalls = oGetUIWindowManagerCalls();
    // The class identifiers must be equal, so a window added to a label or a panel is not listed.
    // Without the callback the window still exists and is returned to the script, but no list is
    // told of it.
    if (a_rParent.GetClassId() == oCUIDesktop::kuClassId && rCalls.m_pfnAddScriptWindow)
        rCalls.m_pfnAddScriptWindow(a_pWindow);
}
} // namespace

// The template arguments of each oCreateMetaMethod call give the class, the return type and the
// argument types, followed in the call by a number, the script name, the member and one name per
// argument. When a signature changes, the types and the argument names have to change with it. The
// returned method is kept in a variable only where its arguments get labels or a range as well.
void oCUIWindow::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCUIWindow;
    a_pClass->SetLabel(oSStringRef("Window"));
    auto* pAddPicture =
        oCreateMetaMethod<C, oCTypedPtr, const char*>(44121572, "Sc_AddPicture", &C::Sc_AddPicture, "TexturePath");
    pAddPicture->SetLabel(oSStringRef("Add a picture"));
    // The helper matches labels by position, so their order must follow the argument order of the
    // method.
    UIWindowLabelArguments(pAddPicture, {"A texture resource path like 'ui/pic.png'"});
    oCreateMetaMethod<C, oCTypedPtr, const char*>(44144385, "Sc_AddLabel", &C::Sc_AddLabel, "Text")
        ->SetLabel(oSStringRef("Add a label"));
    auto* pSetFont = oCreateMetaMethod<C, void, const char*>(44143981, "Sc_SetFont", &C::Sc_SetFont, "FontPath");
    pSetFont->SetLabel(oSStringRef("Set window font"));
    UIWindowLabelArguments(pSetFont, {"A font resource path like 'ui/Arial.fnt'"});
    auto* pSetTitle = oCreateMetaMethod<C, void, const char*>(44143983, "Sc_SetTitle", &C::Sc_SetTitle, "Title");
    pSetTitle->SetLabel(oSStringRef("Set window title"));
    UIWindowLabelArguments(pSetTitle, {"New title"});
    auto* pSetPosition =
        oCreateMetaMethod<C, void, int, int>(44143985, "Sc_SetPosition", &C::Sc_SetPosition, "X", "Y");
    pSetPosition->SetLabel(oSStringRef("Set position"));
    UIWindowLabelArguments(pSetPosition, {"Horizontal position", "Vertical position"});
    oCreateMetaMethod<C, void, int, int>(44143986, "Sc_SetSize", &C::Sc_SetSize, "Width", "Height")
        ->SetLabel(oSStringRef("Set size"));
    // The two getters are registered on const C, unlike the other methods, which take a window
    // they may change.
    oCreateMetaMethod<const C, int>(44191059, "Sc_GetWidth", &C::Sc_GetWidth)->SetLabel(oSStringRef("Get width"));
    oCreateMetaMethod<const C, int>(44191060, "Sc_GetHeight", &C::Sc_GetHeight)->SetLabel(oSStringRef("Get height"));
    oCreateMetaMethod<C, void>(44191142, "Sc_Delete", &C::Sc_Delete)->SetLabel(oSStringRef("Delete this window"));
    auto* pSetTextColor = oCreateMetaMethod<C, void, int, int, int>(44144093, "Sc_SetTextColor", &C::Sc_SetTextColor,
                                                                    "Red", "Green", "Blue");
    pSetTextColor->SetLabel(oSStringRef("Set text color"));
    // The range goes to red, green and blue alike because the helper visits every argument. An
    // argument added later that is not a colour channel would get it too.
    UIWindowByteRangeArguments(pSetTextColor);
}

// A picture is added even when no texture can be looked up.
oCTypedPtr oCUIWindow::Sc_AddPicture(const char* a_pTexturePath)
{
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    // A null path never reaches the lookup; it gives a null texture, as a missing callback does.
    void* pTexture = rCalls.m_pfnFindTexture && a_pTexturePath ? rCalls.m_pfnFindTexture(a_pTexturePath) : nullptr;
    oCUIPicture* pPicture = AddPicture(pTexture);
    UIWindowNoteScriptWindow(*this, pPicture);
    // The meta class is asked of the created object, so the script receives it as its own class
    // and not merely as a window.
    return oCTypedPtr(pPicture, pPicture->GetMetaClass());
}

// The text is passed on as it came, and the new label takes the same route as a picture: noted
// with the manager if its parent is a desktop, then returned with its own meta class.
oCTypedPtr oCUIWindow::Sc_AddLabel(const char* a_pText)
{
    oCUILabel* pLabel = AddLabel(a_pText, false);
    UIWindowNoteScriptWindow(*this, pLabel);
    return oCTypedPtr(pLabel, pLabel->GetMetaClass());
}

void oCUIWindow::Sc_SetFont(const char* a_pFontPath)
{
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    // SetFont is called in every case: with a null path or no lookup callback it receives null, so
    // the call is not skipped and the previous font is not deliberately kept.
    SetFont(rCalls.m_pfnFindFont && a_pFontPath ? rCalls.m_pfnFindFont(a_pFontPath) : nullptr);
}

// With a manager the window is only queued, so the deletion is left to the queue. Without one it
// is closed within the script's own call.
void oCUIWindow::Sc_Delete()
{
    const oSUIWindowManagerCalls& rCalls = oGetUIWindowManagerCalls();
    if (rCalls.m_pfnQueueDelete)
        rCalls.m_pfnQueueDelete(this);
    else
        CloseAndDelete();
}

void oCUIWindow::Sc_SetTextColor(int a_iRed, int a_iGreen, int a_iBlue)
{
    // A value past 255 is clamped, not wrapped: 256 is full red, never none.
    constexpr float fScale = 1.0f / 255.0f;
    // Each channel is clamped first and then scaled to the range 0 to 1, with alpha fixed at 1.
    // For example (300, -20, 51) becomes about (1.0, 0.0, 0.2, 1.0).
    SetTextColor(oCColor(float(UIWindowColorChannel(a_iRed)) * fScale, float(UIWindowColorChannel(a_iGreen)) * fScale,
                         float(UIWindowColorChannel(a_iBlue)) * fScale, 1.0f));
}
