/*
 * Builds a message box from style bits and parameters, then keeps its answer state while a
 * presenter draws it. The constructor settles captions before buttons, and all buttons before the
 * default one is picked. Update feeds whole seconds to OnSecond, which drives the countdown and
 * the disabled time. Button presses, Escape and the time-out meet in EndWith, which stores the
 * result. Once m_bEnded is set, button presses, Escape and the check box change nothing more.
 */
#include "Engine/Application/CXDialogTemplate.h"

#include "Common/Files/oFileSystem.h"
#include "Engine/Application/oClipboard.h"
#include "Engine/Application/oProcessNames.h"
#include "Engine/Application/oSystemServices.h"

#include <cstring>

namespace
{
constexpr uint32_t s_uDialogMaxText = 65535;
constexpr int64_t s_i64DialogSecond = 1000000;

// A text argument: a pointer up to 0xFFFF names a string resource, and no
// string resources exist here, so it reads as the empty text.
oCString DialogText(const char* a_pText)
{
    // Null falls in this range too, so a null message reads as empty; the test must come before
    // strnlen follows the pointer.
    if (reinterpret_cast<uintptr_t>(a_pText) <= 0xFFFF)
        return oCString();
    const size_t uLength = strnlen(a_pText, s_uDialogMaxText);
    return oCString(oSStringRef(std::string_view(a_pText, uLength)));
}

oCString DialogCut(const char* a_pText, uint32_t a_uMax)
{
    return oCString(oSStringRef(std::string_view(a_pText, strnlen(a_pText, a_uMax))));
}
} // namespace

CXDialogTemplate::CXDialogTemplate(const char* a_pMessage, const char* a_pCaption, uint32_t a_uStyle,
                                   const CXMessageBoxParams& a_rParams, bool a_bSystemBox)
    : m_uStyle(a_uStyle), m_bSystemBox(a_bSystemBox)
{
    // A system box ignores a_rParams: m_oParams keeps its default values, and the mask strips the
    // style bits outside the four groups named here.
    if (!a_bSystemBox)
        m_oParams = a_rParams;
    else
        m_uStyle &= oXMB_ButtonSetMask | oXMB_IconMask | oXMB_DefaultButtonMask | oXMB_SystemModal;
    // Long times are replaced, not clamped: 999 stays 999, but 1000 becomes 10. Zero and negative
    // values pass and mean no timer in Start.
    if (m_oParams.m_iTimeoutSeconds >= 1000)
        m_oParams.m_iTimeoutSeconds = 10;
    if (m_oParams.m_iDisabledSeconds >= 1000)
        m_oParams.m_iDisabledSeconds = 10;

    m_sMessage = DialogText(a_pMessage);
    m_sCaption = a_pCaption ? DialogText(a_pCaption) : oCString("Error");
    m_sTitle = m_sCaption;

    for (uint32_t i = 0; i < oXCaption_Count; ++i)
    {
        // An empty own caption falls back to the built-in one, so a caller can replace single
        // captions. The table must be complete before the first AddButton, which takes its text
        // from it.
        const char* pOwn = m_oParams.m_aacOwnCaptions[i];
        const bool bOwn = m_oParams.m_bUseOwnCaptions && pOwn[0];
        m_asCaptions[i] = DialogCut(bOwn ? pOwn : oGetXMessageBoxBuiltInCaption(i), MaxCaptionLength);
    }
    // The report caption wins over the table entry even when m_bUseOwnCaptions is false.
    if (m_oParams.m_acReportCaption[0])
        m_asCaptions[oXCaption_Report] = DialogCut(m_oParams.m_acReportCaption, MaxCaptionLength);

    if (GetIcon() != 0)
        AddControl(CXDialogItem::oEKind::Icon, 1000, oCString());
    AddControl(CXDialogItem::oEKind::Static, 1001, m_sMessage);

    if (m_oParams.m_acCustomButtons[0])
    {
        // One button per caption, at most four; Escape and Close do nothing.
        const char* pText = m_oParams.m_acCustomButtons;
        for (uint32_t uId = oXID_Custom1; uId <= oXID_Custom4 && *pText; ++uId)
        {
            const char* pEnd = std::strchr(pText, '\n');
            const size_t uLength = pEnd ? size_t(pEnd - pText) : std::strlen(pText);
            // Only the kept part is shown, but the pointer moves on by the full uLength, so the
            // cut-off rest does not become another button. For A, newline, B it moves by 2, then
            // by 1 to the terminator, which ends the loop.
            const size_t uKept = uLength < MaxCaptionLength ? uLength : MaxCaptionLength;
            AddControl(CXDialogItem::oEKind::Button, uId, oCString(oSStringRef(std::string_view(pText, uKept))));
            pText += uLength + (pEnd ? 1 : 0);
        }
    }
    else
    {
        const bool bYesToAll = (m_uStyle & oXMB_YesToAll) != 0;
        const bool bNoToAll = (m_uStyle & oXMB_NoToAll) != 0;
        switch (m_uStyle & oXMB_ButtonSetMask)
        {
        case oXMB_Ok:
            AddButton(oXCaption_Ok, oXID_Ok);
            m_bEscapeAllowed = true;
            m_uEscapeResult = oXID_Ok;
            break;
        case oXMB_OkCancel:
            AddButton(oXCaption_Ok, oXID_Ok);
            AddButton(oXCaption_Cancel, oXID_Cancel);
            m_bEscapeAllowed = true;
            break;
        case oXMB_AbortRetryIgnore:
            AddButton(oXCaption_Abort, oXID_Abort);
            AddButton(oXCaption_Retry, oXID_Retry);
            AddButton(oXCaption_Ignore, oXID_Ignore);
            break;
        case oXMB_YesNoCancel:
        // Both sets share this code; only Cancel, and with it Escape, differs. The "to all"
        // buttons shift the default button numbers: with Yes To All present, number 1 means that
        // button and no longer No.
        case oXMB_YesNo:
            AddButton(oXCaption_Yes, oXID_Yes);
            if (bYesToAll)
                AddButton(oXCaption_YesToAll, oXID_YesToAll);
            AddButton(oXCaption_No, oXID_No);
            if (bNoToAll)
                AddButton(oXCaption_NoToAll, oXID_NoToAll);
            if ((m_uStyle & oXMB_ButtonSetMask) == oXMB_YesNoCancel)
            {
                AddButton(oXCaption_Cancel, oXID_Cancel);
                m_bEscapeAllowed = true;
            }
            break;
        case oXMB_RetryCancel:
            AddButton(oXCaption_Retry, oXID_Retry);
            AddButton(oXCaption_Cancel, oXID_Cancel);
            m_bEscapeAllowed = true;
            break;
        case oXMB_CancelTryContinue:
            AddButton(oXCaption_Cancel, oXID_Cancel);
            AddButton(oXCaption_TryAgain, oXID_TryAgain);
            AddButton(oXCaption_Continue, oXID_Continue);
            m_bEscapeAllowed = true;
            break;
        case oXMB_ContinueAbort:
            AddButton(oXCaption_Continue, oXID_Continue);
            AddButton(oXCaption_Abort, oXID_Abort);
            break;
        case oXMB_SkipSkipAllCancel:
            AddButton(oXCaption_Skip, oXID_Skip);
            AddButton(oXCaption_SkipAll, oXID_SkipAll);
            AddButton(oXCaption_Cancel, oXID_Cancel);
            m_bEscapeAllowed = true;
            break;
        case oXMB_IgnoreIgnoreAllCancel:
            AddButton(oXCaption_Ignore, oXID_Ignore);
            AddButton(oXCaption_IgnoreAll, oXID_IgnoreAll);
            AddButton(oXCaption_Cancel, oXID_Cancel);
            m_bEscapeAllowed = true;
            break;
        default:
            AddButton(oXCaption_Ok, oXID_Ok);
            break;
        }
        if (m_bEscapeAllowed && m_uEscapeResult == 0)
            m_uEscapeResult = oXID_Cancel;
    }
    if (m_uStyle & oXMB_Help)
        AddButton(oXCaption_Help, oXID_Help);
    if (m_oParams.m_pfnReport)
        AddButton(oXCaption_Report, oXID_Report);

    // The default button: its number from the style, the first when the
    // number exceeds the buttons.
    const oCTVector<const CXDialogItem*> vButtons = GetButtons();
    const uint32_t uNumber = (m_uStyle & oXMB_DefaultButtonMask) >> 8;
    // The number counts from zero: with just OK and Cancel, 1 gives Cancel, while 2 is not below
    // the count of 2 and falls back to OK.
    const uint32_t uIndex = (uNumber >= 1 && uNumber <= 5 && uNumber < vButtons.Count()) ? uNumber : 0;
    m_uDefaultId = vButtons.Count() ? vButtons[uIndex]->m_uId : 0;

    if (!m_bSystemBox)
    {
        // The first bit found wins, so a box has at most one check box. The caption index is
        // oXCaption_DontAskAgain + i, so this array and those three table entries must keep the
        // same order.
        static const uint32_t s_auDontBits[] = {oXMB_DontAskAgain, oXMB_DontTellAgain, oXMB_DontShowAgain};
        for (uint32_t i = 0; i < 3; ++i)
        {
            if (m_uStyle & s_auDontBits[i])
            {
                m_uDontBit = s_auDontBits[i];
                AddControl(CXDialogItem::oEKind::CheckBox, oXID_CheckBox, m_asCaptions[oXCaption_DontAskAgain + i]);
                break;
            }
        }
    }
}

uint32_t CXDialogTemplate::GetIcon() const
{
    const uint32_t uIcon = m_uStyle & oXMB_IconMask;
    if (uIcon == 0 || uIcon == oXMB_IconError || uIcon == oXMB_IconQuestion || uIcon == oXMB_IconWarning ||
        uIcon == oXMB_IconInformation)
        return uIcon;
    return oXMB_IconWarning;
}

void CXDialogTemplate::AddButton(uint32_t a_uCaption, uint32_t a_uId)
{
    AddControl(CXDialogItem::oEKind::Button, a_uId, m_asCaptions[a_uCaption]);
}

void CXDialogTemplate::AddControl(CXDialogItem::oEKind a_eKind, uint32_t a_uId, const oCString& a_rsText)
{
    if (m_vControls.Count() >= MaxControls)
        return;
    CXDialogItem oItem;
    oItem.m_eKind = a_eKind;
    oItem.m_uId = a_uId;
    oItem.m_sText = a_rsText;
    m_vControls.Add(oItem);
}

// The pointers lead into m_vControls, so do not hold them across an AddControl, which may move the
// elements.
oCTVector<const CXDialogItem*> CXDialogTemplate::GetButtons() const
{
    oCTVector<const CXDialogItem*> vOut;
    for (uint32_t i = 0; i < m_vControls.Count(); ++i)
        if (m_vControls[i].m_eKind == CXDialogItem::oEKind::Button)
            vOut.Add(&m_vControls[i]);
    return vOut;
}

const CXDialogItem* CXDialogTemplate::FindControl(uint32_t a_uId) const
{
    for (uint32_t i = 0; i < m_vControls.Count(); ++i)
        if (m_vControls[i].m_uId == a_uId)
            return &m_vControls[i];
    return nullptr;
}

CXDialogItem* CXDialogTemplate::FindControlWritable(uint32_t a_uId)
{
    return const_cast<CXDialogItem*>(FindControl(a_uId));
}

void CXDialogTemplate::SetButtonsEnabled(bool a_bEnabled)
{
    for (uint32_t i = 0; i < m_vControls.Count(); ++i)
        if (m_vControls[i].m_eKind == CXDialogItem::oEKind::Button && m_vControls[i].m_uId >= 1 &&
            m_vControls[i].m_uId <= oXID_Custom4)
            m_vControls[i].m_bEnabled = a_bEnabled;
}

void CXDialogTemplate::Start(int64_t a_i64Now)
{
    // Update calls Start itself when the presenter has not. A check mark set before this point is
    // cleared.
    m_bStarted = true;
    m_bChecked = false;
    m_i64LastSecond = a_i64Now;
    m_iCountdown = m_oParams.m_iTimeoutSeconds > 0 ? m_oParams.m_iTimeoutSeconds : 0;
    if (CXDialogItem* pDefault = FindControlWritable(m_uDefaultId); pDefault && m_iCountdown > 0)
    {
        // The plain caption is saved before the count is written over it, because each second
        // rebuilds the text from it: OK with 5 seconds reads "OK = 5".
        m_sDefaultCaption = pDefault->m_sText;
        pDefault->m_sText = oCString::Format("%s = %d", m_sDefaultCaption.GetText(), m_iCountdown);
    }
    m_iDisabled = m_oParams.m_iDisabledSeconds > 0 ? m_oParams.m_iDisabledSeconds : 0;
    if (m_iDisabled > 0)
    {
        SetButtonsEnabled(false);
        m_sTitle = oCString::Format("%s %d", m_sCaption.GetText(), m_iDisabled);
    }
}

void CXDialogTemplate::Update(int64_t a_i64Now)
{
    if (!m_bStarted)
        Start(a_i64Now);
    // The mark moves on by exactly one second and not to a_i64Now, so fractions are kept:
    // 2,500,000 microseconds after the mark, OnSecond runs twice and 500,000 count towards the
    // next call. The m_bEnded test stops the remaining ticks once a time-out has ended the box.
    while (!m_bEnded && a_i64Now - m_i64LastSecond >= s_i64DialogSecond)
    {
        m_i64LastSecond += s_i64DialogSecond;
        OnSecond();
    }
}

void CXDialogTemplate::OnSecond()
{
    if (m_iCountdown > 0)
    {
        --m_iCountdown;
        if (m_iCountdown == 0)
        {
            // EndWith is called directly and not through PressButton, so a time-out ends the box
            // even while its buttons are disabled. The caption is restored first, so the ended box
            // no longer shows a count.
            if (CXDialogItem* pDefault = FindControlWritable(m_uDefaultId))
                pDefault->m_sText = m_sDefaultCaption;
            EndWith(m_uDefaultId, oXID_TimedOut);
            return;
        }
        if (CXDialogItem* pDefault = FindControlWritable(m_uDefaultId))
            pDefault->m_sText = oCString::Format("%s = %d", m_sDefaultCaption.GetText(), m_iCountdown);
    }
    if (m_iDisabled > 0)
    {
        --m_iDisabled;
        if (m_iDisabled == 0)
        {
            SetButtonsEnabled(true);
            m_sTitle = m_sCaption;
        }
        else
            m_sTitle = oCString::Format("%s %d", m_sCaption.GetText(), m_iDisabled);
    }
}

void CXDialogTemplate::UserActivity()
{
    // Without a running countdown m_sDefaultCaption may never have been filled, and writing it
    // back would blank the default button.
    if (m_iCountdown <= 0)
        return;
    m_iCountdown = 0;
    if (CXDialogItem* pDefault = FindControlWritable(m_uDefaultId))
        pDefault->m_sText = m_sDefaultCaption;
}

void CXDialogTemplate::SetChecked(bool a_bChecked)
{
    if (!HasCheckBox() || m_bEnded)
        return;
    m_bChecked = a_bChecked;
    // Touching the check box stops the countdown, so a timed-out result never carries a "don't"
    // bit.
    UserActivity();
}

void CXDialogTemplate::EndWith(uint32_t a_uId, uint32_t a_uExtra)
{
    uint32_t uResult = a_uId;
    // The "don't" bit goes into both the result and the remembered answer, while a_uExtra reaches
    // only the result. Remembering needs a non-empty module key; without one the bit is still
    // returned.
    if (m_bChecked && m_uDontBit)
    {
        uResult |= m_uDontBit;
        if (m_oParams.m_pModuleKey && m_oParams.m_pModuleKey[0])
            oRememberXMessageBoxAnswer(m_oParams.m_acCompanyName, m_oParams.m_pModuleKey, m_oParams.m_iLine,
                                       int32_t(uResult));
    }
    m_iResult = int32_t(uResult | a_uExtra);
    m_bEnded = true;
}

void CXDialogTemplate::PressButton(uint32_t a_uId)
{
    if (m_bEnded)
        return;
    const CXDialogItem* pButton = FindControl(a_uId);
    if (!pButton || pButton->m_eKind != CXDialogItem::oEKind::Button || !pButton->m_bEnabled)
        return;
    // Help and Report stop the countdown here as well, although they leave the box open. A
    // disabled button has already returned above and leaves it running.
    UserActivity();
    if (a_uId == oXID_Help)
    {
        // The help file is named like the executable, with ".hlp".
        oCString sHelp;
        oAppendModuleBaseName(sHelp);
        sHelp.Append(".hlp");
        if (oFileExists(sHelp))
            oShellOpen(sHelp.GetText());
        return;
    }
    if (a_uId == oXID_Report)
    {
        // The constructor adds the Report button only when m_pfnReport is set, so the pointer is
        // not null here.
        m_oParams.m_pfnReport(m_sMessage.GetText(), m_oParams.m_uReportUserData);
        return;
    }
    EndWith(a_uId, 0);
}

void CXDialogTemplate::Escape()
{
    // The disabled time is tested here because Escape ends the box without looking at the state of
    // any button.
    if (m_bEnded || !m_bEscapeAllowed || m_iDisabled > 0)
        return;
    UserActivity();
    EndWith(m_uEscapeResult, 0);
}

oCString CXDialogTemplate::GetCopyText() const
{
    const char* pLine = "---------------------------\r\n";
    oCString sText;
    sText.Append(pLine);
    sText.Append(m_sCaption);
    sText.Append("\r\n");
    sText.Append(pLine);
    sText.Append(m_sMessage);
    sText.Append("\r\n");
    sText.Append(pLine);
    const oCTVector<const CXDialogItem*> vButtons = GetButtons();
    for (uint32_t i = 0; i < vButtons.Count(); ++i)
    {
        // While the countdown runs, the default button's text still holds its count and is copied
        // that way. In Windows captions '&' marks the shortcut letter, so it is dropped from plain
        // text.
        oCString sCaption = vButtons[i]->m_sText;
        sCaption.RemoveChar('&');
        sText.Append(sCaption);
        sText.Append("   ");
    }
    sText.Append("\r\n");
    sText.Append(pLine);
    return sText;
}

void CXDialogTemplate::CopyToClipboard() const
{
    oSetClipboardText(GetCopyText().GetText());
}
