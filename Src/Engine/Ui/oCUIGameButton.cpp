#include "Engine/Ui/oCUIGameButton.h"

#include "Kernel/Time/oSTime.h"
#include "Engine/Ui/oIUIGameButtonAction.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUISplitPicture.h"
#include "Engine/UiToolkit/oIUIDrawer.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"

oMETA_CLASS_DEFINE_CONCRETE(oCUIGameButton, oCUIGameButton::kuClassId, oCUIWindow, oEMetaRoute::Virtual)

namespace
{
oSUIGameButtonCalls s_oCalls;

oCColor ButtonTint(const oCColor& a_rColor, float a_fAlpha)
{
    return oCColor(a_rColor.m_fR, a_rColor.m_fG, a_rColor.m_fB, a_rColor.m_fA * a_fAlpha);
}
} // namespace

void oSetUIGameButtonCalls(const oSUIGameButtonCalls& a_rCalls)
{
    s_oCalls = a_rCalls;
}

const oSUIGameButtonCalls& oGetUIGameButtonCalls()
{
    return s_oCalls;
}

std::uint32_t oCUIGameButton::oSFrameAnim::GetFrame() const
{
    const double dFrames = double(m_fFramesPerSecond) * double(m_fTime);
    // Whole frames elapsed; a value beyond the range (or not a number) ends
    // on the last frame.
    std::uint64_t uElapsed = 0;
    if (dFrames >= 4294967295.0 || dFrames != dFrames)
        uElapsed = ~0u;
    else if (dFrames > 0.0)
        uElapsed = std::uint64_t(dFrames);
    const std::uint64_t uFrame = std::uint64_t(m_uFirstFrame) + uElapsed;
    return uFrame < m_uLastFrame ? std::uint32_t(uFrame) : m_uLastFrame;
}

oCUIGameButton::~oCUIGameButton()
{
    Detach();
    if (m_bUpdateRegistered && m_pDesktop)
        m_pDesktop->Unregister(oSCallback{this, &FrameUpdate});
}

// --- States -------------------------------------------------------------------------------

bool oCUIGameButton::Tell(oCTReentrantList<oSCallback>& a_rvListeners)
{
    oCLifeGuard oAlive(GetLifeAnchor());
    const bool bListAlive = a_rvListeners.ForEach(
        [&](const oSCallback& a_rListener)
        {
            a_rListener.Invoke(this);
            return oAlive.IsAlive();
        });
    return bListAlive && oAlive.IsAlive();
}

void oCUIGameButton::PlaySound(oCSoundDesc* a_pSound) const
{
    if (a_pSound && s_oCalls.m_pfnPlaySound)
        s_oCalls.m_pfnPlaySound(a_pSound, 1.0f);
}

bool oCUIGameButton::IsParentShown() const
{
    return !GetParent() || GetParent()->IsShownInTree();
}

void oCUIGameButton::SetState(std::uint32_t a_uState, bool a_bImmediate)
{
    if (a_uState >= StateCount)
        return;
    const bool bChanged = a_uState != m_uState;
    m_uState = a_uState;
    if (bChanged && !Tell(m_vStateChanged))
        return;
    const oCUIGameButtonStateAnim& rAnim = m_aoStateAnims[a_uState];
    if (!rAnim.m_sAnimName.IsEmpty() && s_oCalls.m_pfnFindAnim)
        if (const oIUIWindowAnimation* pAnim = s_oCalls.m_pfnFindAnim(rAnim.m_sAnimName))
            PlayAnimation(pAnim, false);
    void* pPicture = m_apStatePictures[a_uState];
    if (!pPicture || !rAnim.m_bFrameAnim)
    {
        m_oFrameAnim.m_bOn = false;
        return;
    }
    oSFrameAnim& rFrames = m_oFrameAnim;
    rFrames.m_bOn = true;
    rFrames.m_fTime = 0.0f;
    rFrames.m_pTexture = pPicture;
    // A grid of 0 columns or rows is one cell.
    rFrames.m_uColumns = rAnim.m_uColumns ? rAnim.m_uColumns : 1;
    rFrames.m_uRows = rAnim.m_uRows ? rAnim.m_uRows : 1;
    rFrames.m_uLoopStartFrame = rAnim.m_uLoopStartFrame;
    rFrames.m_fFramesPerSecond = rAnim.m_fFramesPerSecond;
    rFrames.m_uFirstFrame = 0;
    const std::uint64_t uCells = std::uint64_t(rFrames.m_uColumns) * rFrames.m_uRows;
    rFrames.m_uLastFrame = uCells > 0xFFFFFFFFull ? 0xFFFFFFFEu : std::uint32_t(uCells - 1);
    if (a_bImmediate && rFrames.m_fFramesPerSecond > 1e-7f)
        rFrames.m_fTime = float(rFrames.m_uLastFrame) / rFrames.m_fFramesPerSecond;
}

void oCUIGameButton::RequestState(std::uint32_t a_uState)
{
    if (a_uState >= StateCount)
        return;
    const std::uint32_t uOld = m_uState;
    if ((!IsEnabled() || !IsParentShown()) && !(m_uMode == Push && uOld == Active))
        return;
    if (a_uState == uOld)
        return;
    if (m_bArrowsOnly && a_uState == Pressed)
        return;
    if (m_bArrowsOnly && a_uState == Active)
    {
        PlaySound(m_pRefusalSound);
        return;
    }
    // Every listener and action may destroy the button: the change ends there.
    oCLifeGuard oAlive(GetLifeAnchor());
    SetState(a_uState, false);
    if (!oAlive.IsAlive() || (uOld == Active && !Tell(m_vDeactivated)))
        return;
    switch (a_uState)
    {
    case Active:
        PlaySound(m_pActivationSound);
        if (Tell(m_vActivated))
            (void)RunActions(Active); // nothing follows
        break;
    case Hovered:
        if (uOld != Active)
        {
            PlaySound(m_pHoverSound);
            if (!RunActions(Hovered))
                return;
        }
        (void)Tell(m_vHovered); // nothing follows
        break;
    case Standard:
        if (Tell(m_vStandard))
            (void)RunActions(Standard); // nothing follows
        break;
    case Pressed:
        if (Tell(m_vPressed))
            (void)RunActions(Pressed); // nothing follows
        break;
    default:
        break;
    }
}

void oCUIGameButton::Enable()
{
    if (m_uState != Disabled)
        return;
    oCLifeGuard oAlive(GetLifeAnchor());
    SetState(Standard, true);
    if (oAlive.IsAlive())
        (void)Tell(m_vEnabled); // nothing follows
}

void oCUIGameButton::Disable()
{
    if (m_uState == Disabled)
        return;
    oCLifeGuard oAlive(GetLifeAnchor());
    SetState(Disabled, false);
    if (oAlive.IsAlive())
        (void)Tell(m_vDisabled); // nothing follows
}

void oCUIGameButton::Validate()
{
    const std::uint32_t uState = m_uState;
    // The activation's listeners and actions may destroy the button.
    oCLifeGuard oAlive(GetLifeAnchor());
    if (uState == Standard || uState == Hovered || uState == Pressed)
    {
        RequestState(Active);
        if (!oAlive.IsAlive())
            return;
        if (m_uMode == Push && m_uState != Disabled)
        {
            RequestState(uState == Hovered ? Hovered : Standard);
            if (!oAlive.IsAlive())
                return;
        }
        m_oPress.Leave();
    }
    else if (uState == Active && m_uMode == Switch)
    {
        RequestState(Standard);
        if (!oAlive.IsAlive())
            return;
        m_oPress.Leave();
    }
    else
        PlaySound(m_pRefusalSound);
}

void oCUIGameButton::Hover(bool a_bHovered)
{
    if (a_bHovered)
    {
        if (m_uState == Standard)
            RequestState(Hovered);
    }
    else if (m_uState == Pressed || m_uState == Hovered)
    {
        m_bHoverLost = true;
        RequestState(Standard);
    }
}

void oCUIGameButton::Release()
{
    if (m_uState == Active && (m_uMode == Select || m_uMode == Switch))
        RequestState(Standard);
}

void oCUIGameButton::QuietUnhover()
{
    if (m_uState == Hovered)
        SetState(Standard, false);
}

void oCUIGameButton::QuietDeactivate()
{
    if (m_uState == Active)
        SetState(Standard, false);
}

bool oCUIGameButton::RunActions(std::uint32_t a_uState)
{
    // The actions are the style's (borrowed, never removed from a button): a
    // copy keeps the ones present when the run began; an action that
    // destroys the button ends the run.
    const oCTVector<oIUIGameButtonAction*> vpActions(m_vpActions);
    oCLifeGuard oAlive(GetLifeAnchor());
    for (oIUIGameButtonAction* pAction : vpActions)
        if (pAction && pAction->m_uTriggerState == a_uState)
        {
            pAction->Execute(*this);
            if (!oAlive.IsAlive())
                return false;
        }
    return true;
}

// --- Navigation ---------------------------------------------------------------------------

void oCUIGameButton::Attach()
{
    for (oCUIWindow* pWindow = GetParent(); pWindow; pWindow = pWindow->GetParent())
        if (auto* pHost = dynamic_cast<oINavigableListenerHost*>(pWindow))
        {
            pHost->AttachListener(this);
            m_pNavigable = pHost;
            if (pHost->IsZoneFocus() && m_uState == Standard)
                RequestState(Hovered);
            return;
        }
}

void oCUIGameButton::Detach()
{
    // The navigable clears the back-pointer when it goes first.
    if (m_pNavigableHost)
        m_pNavigableHost->DetachListener(this);
    m_pNavigable = nullptr;
}

void oCUIGameButton::SetNavigable(bool a_bNavigable)
{
    m_bRegisteredNavigable = a_bNavigable;
    Detach();
    if (a_bNavigable)
        Attach();
}

void oCUIGameButton::OnNavigableEnabled(bool a_bEnabled)
{
    if (a_bEnabled)
        Enable();
    else
        Disable();
}

void oCUIGameButton::OnNavigableFocused(bool a_bFocused, std::int32_t a_iReason)
{
    if (m_uState == Disabled)
        return;
    if (a_iReason != ReasonUser)
    {
        if (a_bFocused)
            SetState(Hovered, false);
        return;
    }
    Hover(a_bFocused);
}

void oCUIGameButton::OnNavigableValidated()
{
    if (IsVisible() && IsParentShown())
        Validate();
}

// --- Window -------------------------------------------------------------------------------

void oCUIGameButton::OnDesktopChanged(oCUIDesktop* a_pPrevious)
{
    oCUIWindow::OnDesktopChanged(a_pPrevious);
    const oSCallback oUpdate{this, &FrameUpdate};
    if (a_pPrevious && m_bUpdateRegistered)
        a_pPrevious->Unregister(oUpdate);
    m_bUpdateRegistered = false;
    if (m_pDesktop)
    {
        m_pDesktop->Register(oUpdate);
        m_bUpdateRegistered = true;
    }
}

intptr_t oCUIGameButton::FrameUpdate(void* a_pButton, void* a_pTime)
{
    if (a_pTime)
        static_cast<oCUIGameButton*>(a_pButton)->UpdateFrameAnim(static_cast<const oSTime*>(a_pTime)->m_fDelta);
    return 0;
}

void oCUIGameButton::UpdateFrameAnim(float a_fDelta)
{
    oSFrameAnim& rFrames = m_oFrameAnim;
    if (!rFrames.m_bOn)
        return;
    rFrames.m_fTime += a_fDelta;
    if (!(rFrames.m_fTime >= 0.0f))
        rFrames.m_fTime = 0.0f;
    const float fLength = float(rFrames.m_uLastFrame - rFrames.m_uFirstFrame + 1) / rFrames.m_fFramesPerSecond;
    if (rFrames.m_fTime > fLength)
        rFrames.m_fTime = float(rFrames.m_uLoopStartFrame + 1) / rFrames.m_fFramesPerSecond;
}

void oCUIGameButton::DispatchMouse(std::int32_t a_iX, std::int32_t a_iY, const oSUIMouseState& a_rMouse)
{
    const bool bWasHovered = IsHovered();
    oCUIWindowHold oHold(*this);
    oCUIWindow::DispatchMouse(a_iX, a_iY, a_rMouse);
    // A handler that closed or destroyed a window may have taken this one.
    if (!oHold.Stands())
        return;
    if (bWasHovered && m_uState == Standard && m_bHoverLost)
        return;
    if (m_pNavigable)
        return;
    m_bHoverLost = false;
    if (!bWasHovered && IsHovered())
    {
        m_oMouseEnter.Invoke(this);
        if (!oHold.Stands())
            return;
    }
    const bool bClick = m_oPress.Update(a_iX, a_iY, a_rMouse);
    const bool bHeld = a_rMouse.m_aButtons[oSUIMouseState::Left].m_bDown ||
                       (m_oPress.m_bRightEnabled && a_rMouse.m_aButtons[oSUIMouseState::Right].m_bDown);
    switch (m_uState)
    {
    case Standard:
    case Hovered:
    case Pressed:
        if (bClick)
        {
            // The activation's listeners and actions may destroy the button.
            oCLifeGuard oAlive(GetLifeAnchor());
            RequestState(Active);
            if (!oAlive.IsAlive())
                return;
            if (m_uMode == Push && m_uState != Disabled)
            {
                RequestState(Hovered);
                if (!oAlive.IsAlive())
                    return;
            }
            m_oPress.Leave();
        }
        else
            RequestState(bHeld && m_oPress.m_bPressedInside ? Pressed : Hovered);
        break;
    case Active:
        if (bClick && m_uMode == Switch)
        {
            oCLifeGuard oAlive(GetLifeAnchor());
            RequestState(Hovered);
            if (oAlive.IsAlive())
                m_oPress.Leave();
        }
        else if (bClick)
            PlaySound(m_pRefusalSound);
        break;
    default:
        if (bClick)
            PlaySound(m_pRefusalSound);
        break;
    }
}

void oCUIGameButton::OnMouseLeave()
{
    oCLifeGuard oAlive(GetLifeAnchor());
    oCUIWindow::OnMouseLeave();
    if (!oAlive.IsAlive() || m_pNavigable)
        return;
    m_oPress.Leave();
    if (m_uState == Pressed || m_uState == Hovered)
        RequestState(Standard);
}

void oCUIGameButton::OnSiblingsChanged()
{
    oCLifeGuard oAlive(GetLifeAnchor());
    oCUIWindow::OnSiblingsChanged();
    if (oAlive.IsAlive() && m_bRegisteredNavigable)
        SetNavigable(true);
}

namespace
{
// A stored border bounded to [0, a_iLimit] (a cut past the middle would
// turn the slices inside out).
std::int32_t Bound(std::int32_t a_iBorder, std::int32_t a_iLimit)
{
    const std::int32_t iLimit = a_iLimit > 0 ? a_iLimit : 0;
    return a_iBorder <= 0 ? 0 : a_iBorder > iLimit ? iLimit : a_iBorder;
}
} // namespace

bool oCUIGameButton::DrawSliced(oIUIDrawer& a_rDrawer, void* a_pPicture, std::int32_t a_iX, std::int32_t a_iY,
                                std::int32_t a_iWidth, std::int32_t a_iHeight, const oCColor& a_rTint) const
{
    if (m_aiScreenBorder[0] <= 0 && m_aiScreenBorder[1] <= 0)
        return false;
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    std::int32_t iTextureWidth = 0, iTextureHeight = 0;
    if (!rCalls.m_pfnGetTextureSize || !rCalls.m_pfnGetTextureSize(a_pPicture, iTextureWidth, iTextureHeight) ||
        iTextureWidth <= 0 || iTextureHeight <= 0)
        return false;
    // The cut keeps a middle texel or two (a slice of no texels would leave
    // its band undrawn); the rim may take the whole button, half a side.
    const std::int32_t iSliceX = Bound(m_aiSliceBorder[0], (iTextureWidth - 1) / 2);
    const std::int32_t iSliceY = Bound(m_aiSliceBorder[1], (iTextureHeight - 1) / 2);
    const std::int32_t aiInner[4] = {iSliceX, iSliceY, iTextureWidth - iSliceX, iTextureHeight - iSliceY};
    // One tile across and down: the inside of a button's picture is flat.
    oCUISplitPicture::DrawSlices(a_rDrawer, a_pPicture, iTextureWidth, iTextureHeight, aiInner,
                                 Bound(m_aiScreenBorder[0], a_iWidth / 2), Bound(m_aiScreenBorder[1], a_iHeight / 2), 1,
                                 1, a_iX, a_iY, a_iWidth, a_iHeight, a_rTint);
    return true;
}

void oCUIGameButton::Draw(oIUIDrawer& a_rDrawer)
{
    const std::uint32_t uState = m_uState < StateCount ? m_uState : Standard;
    const float fAlpha = GetEffectiveAlpha();
    const std::int32_t iX = a_rDrawer.m_aiClientOrigin[0], iY = a_rDrawer.m_aiClientOrigin[1];
    const std::int32_t iWidth = GetInnerWidth(), iHeight = GetInnerHeight();
    if (void* pPicture = m_apStatePictures[uState])
    {
        const oCColor oTint = ButtonTint(m_aoPictureColors[uState], fAlpha);
        if (m_oFrameAnim.m_bOn && m_oFrameAnim.m_pTexture == pPicture)
        {
            const std::uint32_t uFrame = m_oFrameAnim.GetFrame();
            const float fCellW = 1.0f / float(m_oFrameAnim.m_uColumns), fCellH = 1.0f / float(m_oFrameAnim.m_uRows);
            const float fU = float(uFrame % m_oFrameAnim.m_uColumns) * fCellW;
            const float fV = float(uFrame / m_oFrameAnim.m_uColumns) * fCellH;
            const float afCorners[8] = {fU, fV, fU + fCellW, fV, fU + fCellW, fV + fCellH, fU, fV + fCellH};
            a_rDrawer.DrawTextureCorners(pPicture, afCorners, iX, iY, iWidth, iHeight, oTint);
        }
        else if (!DrawSliced(a_rDrawer, pPicture, iX, iY, iWidth, iHeight, oTint))
            a_rDrawer.DrawTexture(pPicture, iX, iY, iWidth, iHeight, oTint);
        void* pOverlay = m_apOverlayPictures[uState];
        if (!pOverlay && (uState == Pressed || uState == Active))
            pOverlay = m_apOverlayPictures[Hovered];
        if (pOverlay)
        {
            const oCColor oOverlayTint = ButtonTint(m_aoOverlayColors[uState], fAlpha);
            if (m_oPictureArea.IsSet())
                a_rDrawer.DrawTexture(pOverlay, iX + m_oPictureArea.m_iX, iY + m_oPictureArea.m_iY,
                                      m_oPictureArea.m_iWidth, m_oPictureArea.m_iHeight, oOverlayTint);
            else
                a_rDrawer.DrawTexture(pOverlay, iX, iY, iWidth, iHeight, oOverlayTint);
        }
    }
    if (m_sText.IsEmpty())
        return;
    const oSUILabelTextCalls& rText = oGetUILabelTextCalls();
    const float fLineHeight = rText.m_pfnGetLineHeight ? rText.m_pfnGetLineHeight(GetFont()) : 0.0f;
    const float fScale = fLineHeight > 0.01f ? float(m_iFontSize) / fLineHeight : 1.0f;
    const oSArea oBox = m_oTextArea.IsSet() ? m_oTextArea : oSArea{0, 0, iWidth, iHeight};
    a_rDrawer.DrawTextInBox(m_sText.GetText(), iX + oBox.m_iX, iY + oBox.m_iY, oBox.m_iWidth, oBox.m_iHeight,
                            m_aiTextAlign[0], m_aiTextAlign[1], ButtonTint(m_aoTextColors[uState], fAlpha), GetFont(),
                            fScale, false, nullptr);
}
