/*
 * Gives described UI elements their behaviour as slider, check box, multiple choice and scrolled
 * area. Attach looks up the named parts and gives them static click functions, which receive the
 * class as a void pointer, cast it back and act on it. In the first three a click takes effect at
 * once and then calls the change handler. The scrolled area only counts its arrow clicks; a frame
 * callback registered with the desktop moves a target offset, lets the shown offset follow and
 * places the content.
 */
#include "Engine/Ui/Game/oC2dElementClasses.h"

#include "Kernel/Time/oSTime.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Input/oSInputPadSet.h"
#include "Engine/Ui/Game/oC2dTextDescs.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oC2dSliderClass, oC2dSliderClass::ClassId, oI2dElementClass, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC2dCheckboxClass, oC2dCheckboxClass::ClassId, oI2dElementClass, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC2dMultiChoiceClass, oC2dMultiChoiceClass::ClassId, oI2dElementClass,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC2dScrollableClass, oC2dScrollableClass::ClassId, oI2dElementClass,
                            oEMetaRoute::Virtual)

void oC2dSliderClass::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("UiClass Slider"));
    a_pClass->SetVersion(1, 0);
}

void oC2dCheckboxClass::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("UiClass Checkbox"));
    a_pClass->SetVersion(1, 0);
}

void oC2dMultiChoiceClass::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("UiClass Multi Choice"));
    a_pClass->SetVersion(1, 0);
}

void oC2dScrollableClass::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("UiClass Scrollable"));
    a_pClass->SetVersion(1, 0);
}

namespace
{
// [0, 1]; not a number gives 0.
float ClampUnit(float a_f)
{
    return a_f > 0.0f ? (a_f < 1.0f ? a_f : 1.0f) : 0.0f;
}

// The object travels as a plain void pointer, so a_pfnCall must cast it back to the very type that
// was passed in, here the class whose Attach makes the call.
oSElementHandler Handler(void* a_pObject, void (*a_pfnCall)(void*, oC2dElementDesc*, float, float))
{
    oSElementHandler oHandler;
    oHandler.m_pObject = a_pObject;
    oHandler.m_pfnCall = a_pfnCall;
    return oHandler;
}

// The mouse as the input's key table and mouse state give it this frame:
// a wheel report, the left button held since an earlier frame, the
// pointer's vertical move in whole pixels.
void ScrollInputFromMouse(oSScrollFrameInput& a_rOut)
{
    // If both wheel keys report in one frame, up wins.
    if (oGetInputKeyState(oEInputKey_MouseWheelUp).IsJustStroke())
        a_rOut.m_iWheel = 1;
    else if (oGetInputKeyState(oEInputKey_MouseWheelDown).IsJustStroke())
        a_rOut.m_iWheel = -1;
    const oSInputKeyState& rLeft = oGetInputKeyState(oEInputKey_MouseLeft);
    // The frame of the press itself is left out, so the pointer's move in that frame does not
    // scroll.
    a_rOut.m_bDragging = rLeft.IsHeld() && !rLeft.IsJustStroke();
    const float fDy = oGetInputMouse().m_afDelta[1];
    // The range test comes before the cast because converting a float that does not fit an int32
    // is undefined. The cast drops the fraction: -3.7 becomes -3.
    a_rOut.m_iPointerDy = std::isfinite(fDy) && std::fabs(fDy) < 1e6f ? std::int32_t(fDy) : 0;
}

// One source shared by all scrollables; FrameUpdate reads it anew on each call.
void (*s_pfnScrollInput)(oSScrollFrameInput&) = &ScrollInputFromMouse;
} // namespace

// --- Slider ----------------------------------------------------------------------------

bool oC2dSliderClass::Attach(oC2dElementDesc* a_pDesc)
{
    // The cursor is sought below the background, so the background has to be found first. A
    // missing zone, background or cursor fails before a handler is attached; the two step arrows
    // are optional.
    m_pZone = a_pDesc->FindChild("SL_MOUSE_ZONE");
    m_pBackground = a_pDesc->FindChild("SL_CURSORBG");
    if (!m_pZone || !m_pBackground)
        return false;
    m_pCursor = m_pBackground->FindChild("SL_CURSOR");
    if (!m_pCursor)
        return false;
    // The zone's clicks set the value: pad navigation passes it by.
    if (oCUIWindow* pZoneWindow = m_pZone->GetWindow())
        pZoneWindow->m_uFlags &= ~oCUIWindow::FlagPadNavigable;
    // Shows a value that was set before the parts were known.
    Place();
    m_pZone->AttachHandler(Handler(this, &OnZoneClick), "", true);
    if (oC2dElementDesc* pLess = a_pDesc->FindByName("SL_LESS"))
        pLess->AttachHandler(Handler(this, &OnLessClick), "", true);
    if (oC2dElementDesc* pMore = a_pDesc->FindChild("SL_MORE"))
        pMore->AttachHandler(Handler(this, &OnMoreClick), "", true);
    return true;
}

// The value serves directly as the cursor's horizontal anchor. Before the cursor is found this
// does nothing, so SetValue may be called before Attach.
void oC2dSliderClass::Place()
{
    if (m_pCursor)
        m_pCursor->SetAnchorX(m_fValue);
}

void oC2dSliderClass::SetValue(float a_fValue)
{
    m_fValue = ClampUnit(a_fValue);
    Place();
}

void oC2dSliderClass::OnZoneClick(void* a_pClass, oC2dElementDesc*, float a_fX, float)
{
    auto* pSlider = static_cast<oC2dSliderClass*>(a_pClass);
    const oC2dElementDesc& rBackground = *pSlider->m_pBackground;
    // The click and the background's anchor must be in the same unit. With the anchor at 0.2, a
    // width of 0.5 and a click at 0.45 the value is 0.5; clicks beyond either end clamp to 0 or 1.
    pSlider->m_fValue = ClampUnit((a_fX - rBackground.m_fAnchorX) / rBackground.m_fWidth);
    pSlider->Place();
    pSlider->Changed();
}

void oC2dSliderClass::OnLessClick(void* a_pClass, oC2dElementDesc*, float, float)
{
    auto* pSlider = static_cast<oC2dSliderClass*>(a_pClass);
    // At the lower end a click changes nothing, so the change handler is not called. From 0.05 a
    // step of 0.1 still counts as a change and ends at 0.
    if (!(pSlider->m_fValue > 0.0f))
        return;
    pSlider->m_fValue = ClampUnit(pSlider->m_fValue - pSlider->m_fStep);
    pSlider->Place();
    pSlider->Changed();
}

void oC2dSliderClass::OnMoreClick(void* a_pClass, oC2dElementDesc*, float, float)
{
    auto* pSlider = static_cast<oC2dSliderClass*>(a_pClass);
    // The same at the upper end: 0.95 plus 0.1 ends at 1 and is reported, a further click is not.
    if (!(pSlider->m_fValue < 1.0f))
        return;
    pSlider->m_fValue = ClampUnit(pSlider->m_fValue + pSlider->m_fStep);
    pSlider->Place();
    pSlider->Changed();
}

// --- Check box -------------------------------------------------------------------------

bool oC2dCheckboxClass::Attach(oC2dElementDesc* a_pDesc)
{
    oC2dElementDesc* pOn = a_pDesc->FindChild("CHECKBOX_ON");
    oC2dElementDesc* pOff = a_pDesc->FindChild("CHECKBOX_OFF");
    if (!pOn || !pOff)
        return false;
    m_pOn = pOn->GetWindow();
    m_pOff = pOff->GetWindow();
    pOn->AttachHandler(Handler(this, &OnOnClick), "", true);
    pOff->AttachHandler(Handler(this, &OnOffClick), "", true);
    return true;
}

bool oC2dCheckboxClass::IsChecked() const
{
    // The windows' visibility is the only record of the state. Without an attached "CHECKBOX_ON"
    // window the answer is false.
    return m_pOn && m_pOn->IsVisible();
}

void oC2dCheckboxClass::SetChecked(bool a_bChecked)
{
    if (m_pOn)
        m_pOn->SetVisible(a_bChecked, true);
    if (m_pOff)
        m_pOff->SetVisible(!a_bChecked, true);
}

void oC2dCheckboxClass::Swap(oCUIWindow* a_pHide, oCUIWindow* a_pShow)
{
    if (a_pHide)
        a_pHide->SetVisible(false, false);
    if (a_pShow)
    {
        // The clicked part is being hidden, so the focus moves to its counterpart, where the next
        // click swaps back.
        a_pShow->SetVisible(true, false);
        oCUIWindow::SetFocus(a_pShow);
    }
    // Comes last, so the handler runs after both windows have been switched.
    m_oChange.Invoke(this);
}

void oC2dCheckboxClass::OnOnClick(void* a_pClass, oC2dElementDesc*, float, float)
{
    auto* pBox = static_cast<oC2dCheckboxClass*>(a_pClass);
    // A click on the "on" part unchecks the box, one on the "off" part checks it.
    pBox->Swap(pBox->m_pOn, pBox->m_pOff);
}

void oC2dCheckboxClass::OnOffClick(void* a_pClass, oC2dElementDesc*, float, float)
{
    auto* pBox = static_cast<oC2dCheckboxClass*>(a_pClass);
    pBox->Swap(pBox->m_pOff, pBox->m_pOn);
}

// --- Multiple choice -------------------------------------------------------------------

bool oC2dMultiChoiceClass::Attach(oC2dElementDesc* a_pDesc)
{
    oC2dElementDesc* pPrev = a_pDesc->FindChild("ENUM_PREV");
    oC2dElementDesc* pNext = a_pDesc->FindChild("ENUM_NEXT");
    m_pValue = a_pDesc->FindChild("VALUE");
    if (!m_pValue || !pPrev || !pNext)
        return false;
    m_pValueWindow = m_pValue->GetWindow();
    pPrev->AttachHandler(Handler(this, &OnPrevClick), "", true);
    pNext->AttachHandler(Handler(this, &OnNextClick), "", true);
    return true;
}

void oC2dMultiChoiceClass::AddChoice(const oCString& a_rsText, std::int32_t a_iValue)
{
    // Texts and values are parallel lists under one index, so they must grow and be emptied
    // together. Adding does not select: m_iIndex stays -1 until SetCurrentIndex.
    m_vsTexts.Add(a_rsText);
    m_viValues.Add(a_iValue);
}

void oC2dMultiChoiceClass::ClearChoices()
{
    m_vsTexts.Clear();
    m_viValues.Clear();
    m_iIndex = -1;
    // Detach clears only m_pValueWindow, so this test must stay ahead of the use of m_pValue.
    if (!m_pValueWindow)
        return;
    if (auto* pLabel = dynamic_cast<oC2dLabelDesc*>(m_pValue))
        m_pValueWindow->SetText(pLabel->GetText().GetText());
}

void oC2dMultiChoiceClass::ShowCurrent()
{
    // Without a current choice the label keeps the text it has.
    if (m_pValueWindow && m_iIndex >= 0 && std::uint32_t(m_iIndex) < m_vsTexts.Count())
        m_pValueWindow->SetText(m_vsTexts[std::uint32_t(m_iIndex)].GetText());
}

void oC2dMultiChoiceClass::SetChoiceText(std::int32_t a_iIndex, const oCString& a_rsText)
{
    if (a_iIndex < 0 || std::uint32_t(a_iIndex) >= m_vsTexts.Count())
        return;
    m_vsTexts[std::uint32_t(a_iIndex)] = a_rsText;
    if (a_iIndex == m_iIndex)
        ShowCurrent();
}

std::int32_t oC2dMultiChoiceClass::FindChoice(const oCString& a_rsText) const
{
    for (std::uint32_t i = 0; i < m_vsTexts.Count(); ++i)
        if (m_vsTexts[i].Equals(a_rsText))
            return std::int32_t(i);
    // SetCurrentIndex accepts this -1 too, so an unknown text passed straight on leaves no choice
    // current.
    return -1;
}

oCString oC2dMultiChoiceClass::GetCurrentText() const
{
    if (m_iIndex < 0 || std::uint32_t(m_iIndex) >= m_vsTexts.Count())
        return oCString();
    return m_vsTexts[std::uint32_t(m_iIndex)];
}

void oC2dMultiChoiceClass::SetCurrentIndex(std::int32_t a_iIndex)
{
    // The sign is tested before the cast, since -1 as an unsigned number would be beyond every
    // count.
    if (a_iIndex < -1 || (a_iIndex >= 0 && std::uint32_t(a_iIndex) >= m_vsTexts.Count()))
        return;
    m_iIndex = a_iIndex;
    ShowCurrent();
}

void oC2dMultiChoiceClass::Step(std::int32_t a_iBy)
{
    const std::int32_t iCount = std::int32_t(m_vsTexts.Count());
    if (m_iIndex == -1 || iCount < 2)
        return;
    // Adding the count keeps the left side from going negative, as % keeps the sign in C++. With
    // three choices, back from 0 is (0 - 1 + 3) % 3 = 2, and on from 2 is 6 % 3 = 0.
    m_iIndex = (m_iIndex + a_iBy + iCount) % iCount;
    ShowCurrent();
    m_oChange.Invoke(this);
}

void oC2dMultiChoiceClass::OnPrevClick(void* a_pClass, oC2dElementDesc*, float, float)
{
    static_cast<oC2dMultiChoiceClass*>(a_pClass)->Step(-1);
}

void oC2dMultiChoiceClass::OnNextClick(void* a_pClass, oC2dElementDesc*, float, float)
{
    static_cast<oC2dMultiChoiceClass*>(a_pClass)->Step(1);
}

// --- Scrollable ------------------------------------------------------------------------

void oC2dScrollableClass::SetFrameInputSource(void (*a_pfnSource)(oSScrollFrameInput&))
{
    s_pfnScrollInput = a_pfnSource;
}

void (*oC2dScrollableClass::GetDefaultFrameInputSource())(oSScrollFrameInput&)
{
    // Passing this to SetFrameInputSource brings the mouse back after another source was set.
    return &ScrollInputFromMouse;
}

oC2dScrollableClass::~oC2dScrollableClass()
{
    // The desktop's callback holds this object's plain address, so it must be withdrawn before the
    // object goes.
    Unregister();
}

void oC2dScrollableClass::Unregister()
{
    // The pair of object and function is the same as the one registered in Attach. Clearing
    // m_pDesktop afterwards makes a second call do nothing, as when the destructor follows Detach.
    if (m_pDesktop)
        m_pDesktop->Unregister(oSCallback{this, &FrameUpdate});
    m_pDesktop = nullptr;
}

bool oC2dScrollableClass::Attach(oC2dElementDesc* a_pDesc)
{
    oC2dElementDesc* pContent = a_pDesc->FindChild("CONTENT");
    oC2dElementDesc* pUp = a_pDesc->FindChild("UP");
    oC2dElementDesc* pDown = a_pDesc->FindChild("DOWN");
    oC2dElementDesc* pIndicator = a_pDesc->FindChild("IF_SCROLL");
    if (!pContent || !pUp || !pDown)
        return false;
    m_pContainer = a_pDesc->GetWindow();
    m_pContent = pContent->GetWindow();
    m_pUp = pUp->GetWindow();
    m_pDown = pDown->GetWindow();
    m_pIndicator = pIndicator ? pIndicator->GetWindow() : nullptr;
    // The arrows and the indicator start hidden at once; UpdateArrows later shows them where there
    // is something to scroll.
    for (oCUIWindow* pWindow : {m_pIndicator, m_pUp, m_pDown})
        if (pWindow)
        {
            pWindow->SetFadeDuration(0.5f);
            pWindow->SetVisible(false, true);
        }
    pUp->AttachHandler(Handler(this, &OnUpClick), "", true);
    pDown->AttachHandler(Handler(this, &OnDownClick), "", true);
    if (m_pContainer)
    {
        // The content is moved past the container's edges, so what lies outside must not be drawn.
        m_pContainer->m_uFlags |= oCUIWindow::FlagClipChildren;
        // Without a desktop no frame callback arrives, and the content moves only if Step is
        // called directly.
        if ((m_pDesktop = m_pContainer->GetDesktop()) != nullptr)
            m_pDesktop->Register(oSCallback{this, &FrameUpdate});
    }
    // With a maximum of 0 Step returns early, so scrolling starts only after Refresh has measured
    // the content.
    m_fOffset = m_fSmoothed = m_fMaximum = 0.0f;
    m_iPresses = 0;
    return true;
}

void oC2dScrollableClass::Detach()
{
    Unregister();
    m_pContainer = m_pContent = m_pUp = m_pDown = m_pIndicator = nullptr;
}

void oC2dScrollableClass::GetScrollInput(float& a_rfX, float& a_rfY) const
{
    // The first pad's right stick, through its dead zone (down scrolls
    // down).
    const oSInputPadStick& rStick = oSInputPadSet::Get().GetFirstPadState().m_oRightStick;
    // A NaN let through would reach the target offset, where the clamp in Step turns it into 0 and
    // throws the content back to the top.
    a_rfX = std::isfinite(rStick.m_fX) ? rStick.m_fX : 0.0f;
    a_rfY = std::isfinite(rStick.m_fY) ? rStick.m_fY : 0.0f;
}

float oC2dScrollableClass::GetContentHeight(const oCUIWindow& a_rContent) const
{
    // By default the window's present height, so Refresh has nothing to resize; an override can
    // supply another height.
    return float(a_rContent.m_iHeight);
}

void oC2dScrollableClass::Refresh()
{
    m_fOffset = m_fSmoothed = 0.0f;
    m_fMaximum = 0.0f;
    if (m_pContent && m_pContainer)
    {
        const float fHeight = GetContentHeight(*m_pContent);
        // NaN, negative and huge heights become 0 before the cast.
        const std::int32_t iHeight = fHeight > 0.0f && fHeight < 1.0e9f ? std::int32_t(fHeight) : 0;
        if (iHeight != m_pContent->m_iHeight)
            m_pContent->SetSize(m_pContent->m_iWidth, iHeight);
        // Content of 900 in a container of 600 can scroll by 300; content of 400 fits and gives 0.
        const float fMaximum = float(iHeight) - float(m_pContainer->m_iHeight);
        m_fMaximum = fMaximum > 0.0f ? fMaximum : 0.0f;
    }
    UpdateArrows();
}

void oC2dScrollableClass::SetOffset(float a_fOffset, bool a_bKeepSmoothing)
{
    // Only the numbers change here; the content's position and the arrows follow in Step. The
    // comparisons turn a NaN into 0.
    m_fOffset = a_fOffset > 0.0f ? (a_fOffset < m_fMaximum ? a_fOffset : m_fMaximum) : 0.0f;
    if (!a_bKeepSmoothing)
        m_fSmoothed = m_fOffset;
}

void oC2dScrollableClass::Step(float a_fDelta, const oSScrollFrameInput& a_rInput)
{
    if (!(m_fMaximum > 0.0f))
        return;
    // A wheel report moves the target by a share of the whole range, whatever the frame time: 90
    // pixels for a maximum of 300.
    if (a_rInput.m_iWheel > 0)
        m_fOffset -= 0.3f * m_fMaximum;
    else if (a_rInput.m_iWheel < 0)
        m_fOffset += 0.3f * m_fMaximum;
    float fX = 0.0f, fY = 0.0f;
    GetScrollInput(fX, fY);
    // An fY of 1 moves the target by 750 pixels a second, or 15 in a frame of 0.02 s. The presses
    // are cleared next so that they count in one frame only; an up and a down click cancel out.
    m_fOffset += fY * a_fDelta * 750.0f + float(m_iPresses) * a_fDelta * 750.0f;
    m_iPresses = 0;
    if (a_rInput.m_bDragging)
        m_fOffset -= float(a_rInput.m_iPointerDy);
    m_fOffset = m_fOffset > 0.0f ? (m_fOffset < m_fMaximum ? m_fOffset : m_fMaximum) : 0.0f;
    const float fRate = 5.0f * a_fDelta;
    // Covers a part of the remaining way each frame: at 0.02 s the rate is 0.1, so towards 100 it
    // goes from 0 to 10, then to 19.
    m_fSmoothed = (1.0f - fRate) * m_fSmoothed + fRate * m_fOffset;
    // Ends the approach, which would otherwise creep ever more slowly to the target. The negated
    // test also catches a NaN.
    if (!(std::fabs(m_fSmoothed - m_fOffset) >= 2.0f))
        m_fSmoothed = m_fOffset;
    if (m_pContent)
        m_pContent->SetPosition(m_pContent->m_iX, -std::int32_t(m_fSmoothed));
    UpdateArrows();
}

void oC2dScrollableClass::UpdateArrows()
{
    const bool bAny = m_fMaximum > 0.0f;
    if (m_pIndicator && m_pIndicator->IsVisible() != bAny)
        m_pIndicator->SetVisible(bAny, false);
    // The arrows go by the target, not the smoothed offset, so one can start to hide while the
    // content is still moving. Each window is touched only on a change, as Step comes here every
    // frame.
    const bool bUp = bAny && m_fOffset > 0.0f;
    if (m_pUp && m_pUp->IsVisible() != bUp)
        m_pUp->SetVisible(bUp, false);
    const bool bDown = bAny && m_fOffset < m_fMaximum;
    if (m_pDown && m_pDown->IsVisible() != bDown)
        m_pDown->SetVisible(bDown, false);
}

void oC2dScrollableClass::OnUpClick(void* a_pClass, oC2dElementDesc*, float, float)
{
    // Only counted here; the next Step that scrolls turns the sum into movement.
    --static_cast<oC2dScrollableClass*>(a_pClass)->m_iPresses;
}

void oC2dScrollableClass::OnDownClick(void* a_pClass, oC2dElementDesc*, float, float)
{
    ++static_cast<oC2dScrollableClass*>(a_pClass)->m_iPresses;
}

intptr_t oC2dScrollableClass::FrameUpdate(void* a_pClass, void* a_pTime)
{
    // Starts out neutral, so without a source the pad and the arrows still scroll.
    oSScrollFrameInput oInput;
    if (s_pfnScrollInput)
        s_pfnScrollInput(oInput);
    if (a_pTime)
        static_cast<oC2dScrollableClass*>(a_pClass)->Step(static_cast<const oSTime*>(a_pTime)->m_fDelta, oInput);
    return 0;
}
