/*
 * Turns a request for a modal box into a CXDialogTemplate, lets a presenter run it and returns the
 * result left in the dialog. The shorter calls first check whether boxes are off, and only then
 * show the cursor and go on to XMessageBox with a button set, an icon and perhaps captions of
 * their own. Remembered answers are looked up before a dialog is built, and reading and storing
 * share the same key and name builders. A start-up hook routes the kernel's user messages here and
 * takes that back at stop.
 */
#include "Engine/Application/oXMessageBox.h"

#include "Kernel/Diagnostics/oUserMessage.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/CXDialogTemplate.h"
#include "Engine/Application/oCursor.h"
#include "Engine/Application/oIMessageBoxPresenter.h"
#include "Engine/Application/oProcessNames.h"
#include "Engine/Application/oRegistry.h"
#include "Engine/Application/oSystemServices.h"
#include "Platform/Window/oPlatformShellWindows.h"

#include <cstdio>
#include <cstring>

// The array has 65 elements for 64 characters and the terminator; an index modulo 64 never reaches
// the terminator. The order is part of the stored value names, so changing it would leave earlier
// answers unfound.
const char oXMessageBoxAlphabet[65] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

namespace
{
// Indexed by the oXCaption_ values, so the order must follow that enumeration. An entry left out
// at the end would be a null pointer, since the size is fixed by oXCaption_Count.
const char* const s_apXMessageBoxCaptions[oXCaption_Count] = {
    "&Abort", "Cancel",    "&Continue", "Don't ask me again", "Don't tell me again", "Don't show again", "&Help",
    "&Ignore", "I&gnore All", "&No",     "N&o to All",         "OK",                  "Re&port",          "&Retry",
    "&Skip",  "S&kip All", "&Try Again", "&Yes",              "Y&es to All",
};

uint32_t XMessageBoxIconOfKind(int32_t a_iKind)
{
    switch (a_iKind)
    {
    case 1:
        return oXMB_IconWarning;
    case 2:
        return oXMB_IconError;
    case 3:
        return oXMB_IconQuestion;
    default:
        return oXMB_IconInformation;
    }
}

// Shows the cursor for a question and afterwards gives it back the state
// the game asked for.
class oCXMessageBoxCursorScope
{
public:
    oCXMessageBoxCursorScope() { oShowCursor(true); }
    // The request is read here and not saved in the constructor, so a change made while the box
    // was up takes effect.
    ~oCXMessageBoxCursorScope() { oSetCursorHiddenRequest(oGetCursorHiddenRequest()); }
};
} // namespace

const char* oGetXMessageBoxBuiltInCaption(uint32_t a_uIndex)
{
    return a_uIndex < oXCaption_Count ? s_apXMessageBoxCaptions[a_uIndex] : "";
}

void CXMessageBoxParams::SetText(char (&a_rField)[TextSize], const char* a_pText)
{
    // At most 259 bytes are taken, leaving room for the terminator: a text of 300 bytes keeps its
    // first 259. Null counts as empty, and the length test below keeps a null pointer away from
    // memcpy.
    const size_t uLength = a_pText ? strnlen(a_pText, TextSize - 1) : 0;
    if (uLength)
        std::memcpy(a_rField, a_pText, uLength);
    a_rField[uLength] = 0;
}

bool oAreXMessageBoxesOff()
{
    return oIsUnattended() || oAreMessageBoxesDisabled();
}

namespace
{
// A box that is not shown still reaches the user: its caption and text go
// to standard error before the call returns.
void XMessageBoxNotShown(const char* a_pCaption, const char* a_pMessage)
{
    std::fprintf(stderr, "%s: %s\n", a_pCaption ? a_pCaption : "Error", a_pMessage ? a_pMessage : "");
    std::fflush(stderr);
}
} // namespace

int32_t XMessageBox(const char* a_pMessage, const char* a_pCaption, uint32_t a_uStyle,
                    const CXMessageBoxParams* a_pParams)
{
    // Built once, on the first call without parameters, and then shared read-only; the structure
    // is large, as its own captions alone take 19 x 260 = 4940 bytes.
    static const CXMessageBoxParams s_oDefaults;
    const CXMessageBoxParams& rParams = a_pParams ? *a_pParams : s_oDefaults;
    const bool bSystemBox = (a_uStyle & oXMB_SystemModal) && (a_uStyle & oXMB_IconError);
    // A remembered answer counts only for a box that offers a "don't" check box and has a module
    // key. A system box skips the lookup and is always run.
    if (!bSystemBox && (a_uStyle & oXMB_DontMask) && rParams.m_pModuleKey && rParams.m_pModuleKey[0])
    {
        const int32_t iRemembered = oReadXMessageBoxAnswer(rParams.m_acCompanyName, rParams.m_pModuleKey, rParams.m_iLine);
        // A missing or unreadable value reads as 0, which has no "don't" bit, so the box is shown.
        // A stored 16777222 (0x1000006, Yes with "don't ask again") is returned with its bit, so
        // callers must mask with 0xFFFF before comparing buttons.
        if (uint32_t(iRemembered) & oXMB_DontMask)
            return iRemembered;
    }
    CXDialogTemplate oDialog(a_pMessage, a_pCaption, a_uStyle, rParams, bSystemBox);
    // Tested after the lookup, so a remembered answer also wins in an unattended run. The kernel's
    // switch is not tested here, only in the callers that use oAreXMessageBoxesOff.
    if (oIsUnattended())
    {
        oCLogMessageBoxPresenter oUnattended(true);
        oUnattended.Run(oDialog);
    }
    else
        oGetMessageBoxPresenter().Run(oDialog);
    // Read straight after Run, so a presenter must not return before the dialog has its result.
    return oDialog.GetResult();
}

int32_t oMessageBox(const char* a_pCaption, const char* a_pMessage, int32_t a_iKind)
{
    if (oAreXMessageBoxesOff())
    {
        XMessageBoxNotShown(a_pCaption, a_pMessage);
        // 0 is none of the oXID_ identifiers, so a caller can tell a suppressed box from a pressed
        // button.
        return 0;
    }
    oCXMessageBoxCursorScope oCursor;
    // XMessageBox takes the message first and the caption second, the reverse of this function.
    return XMessageBox(a_pMessage, a_pCaption, oXMB_Ok | XMessageBoxIconOfKind(a_iKind));
}

namespace
{
int32_t XMessageBoxAskWithCaptions(const char* a_pMessage, const char* a_pCaption, uint32_t a_uSet,
                                   const char* a_pYes, const char* a_pNo, const char* a_pCancel, int32_t a_iKind)
{
    // Fields not set here stay empty and fall back to the built-in captions, as does a null text,
    // which SetText stores as empty. No module key is set, so these questions are never answered
    // from memory.
    CXMessageBoxParams oParams;
    oParams.m_bUseOwnCaptions = 1;
    CXMessageBoxParams::SetText(oParams.m_aacOwnCaptions[oXCaption_Yes], a_pYes);
    CXMessageBoxParams::SetText(oParams.m_aacOwnCaptions[oXCaption_No], a_pNo);
    CXMessageBoxParams::SetText(oParams.m_aacOwnCaptions[oXCaption_Cancel], a_pCancel);
    return XMessageBox(a_pMessage, a_pCaption, a_uSet | XMessageBoxIconOfKind(a_iKind), &oParams);
}
} // namespace

bool oAskYesNo(const char* a_pMessage, const char* a_pCaption, const char* a_pYes, const char* a_pNo,
               int32_t a_iKind)
{
    if (oAreXMessageBoxesOff())
    {
        XMessageBoxNotShown(a_pCaption, a_pMessage);
        return true;
    }
    oCXMessageBoxCursorScope oCursor;
    const int32_t iResult = XMessageBoxAskWithCaptions(a_pMessage, a_pCaption, oXMB_YesNo, a_pYes, a_pNo, nullptr, a_iKind);
    // The mask drops the "don't" and timed-out bits, so 0x1000006 still compares as 6, Yes.
    return iResult != -1 && (uint32_t(iResult) & 0xFFFF) == oXID_Yes;
}

int32_t oAskYesNoCancel(const char* a_pMessage, const char* a_pCaption, const char* a_pYes, const char* a_pNo,
                        const char* a_pCancel, int32_t a_iKind)
{
    if (oAreXMessageBoxesOff())
    {
        XMessageBoxNotShown(a_pCaption, a_pMessage);
        return 2;
    }
    oCXMessageBoxCursorScope oCursor;
    // The arrow for the question, unless the game set a cursor of its own.
    const int32_t iPreviousShape = oGetStandardCursor();
    // Kept in a variable so that the shape is put back below only if it was changed here, whatever
    // happens to the custom cursor meanwhile.
    const bool bArrow = oGetCustomCursor() == nullptr;
    if (bArrow)
        oSetStandardCursor(0);
    const int32_t iResult =
        XMessageBoxAskWithCaptions(a_pMessage, a_pCaption, oXMB_YesNoCancel, a_pYes, a_pNo, a_pCancel, a_iKind);
    // Runs before oCursor is destroyed, so the shape is back before the hidden request is applied
    // again.
    if (bArrow && iPreviousShape >= 0 && iPreviousShape < 10)
        oSetStandardCursor(iPreviousShape);
    // The codes returned are not button identifiers: Yes (6) becomes 2 and Cancel (2) becomes 1.
    // No answer (-1) is turned into 0 and ends as 3, the same as No.
    const uint32_t uButton = iResult == -1 ? 0 : uint32_t(iResult) & 0xFFFF;
    return uButton == oXID_Yes ? 2 : uButton == oXID_Cancel ? 1 : 3;
}

// --- Remembered answers -------------------------------------------------------

void oGetXMessageBoxRegistryKey(const char* a_pCompany, oCString& a_rsOut)
{
    a_rsOut = "Software\\";
    if (a_pCompany && a_pCompany[0])
    {
        a_rsOut.Append(a_pCompany);
        a_rsOut.AppendChar('\\');
    }
    oCString sExecutable;
    oGetExecutablePath(sExecutable);
    const char* pText = sExecutable.GetText();
    // Only the part after the last backslash is used, or the whole text without one. With company
    // "Studio" and "C:\Game\Run.exe" the key is "Software\Studio\Run.exe\XMessageBox", so a
    // renamed executable starts with no remembered answers.
    const char* pLast = std::strrchr(pText, '\\');
    a_rsOut.Append(pLast ? pLast + 1 : pText);
    a_rsOut.Append("\\XMessageBox");
}

void oGetXMessageBoxValueName(const char* a_pModuleKey, int32_t a_iLine, oCString& a_rsOut)
{
    a_rsOut = "";
    const size_t uLength = a_pModuleKey ? strnlen(a_pModuleKey, oXMessageBoxModuleKeyMax) : 0;
    for (size_t i = 0; i < uLength; ++i)
        a_rsOut.AppendChar(oXMessageBoxAlphabet[(5 * i + uint8_t(a_pModuleKey[i])) % 64]);
    a_rsOut.AppendFormat("%d", a_iLine);
}

void oFormatXMessageBoxAnswer(int32_t a_iResult, oCString& a_rsOut)
{
    a_rsOut = "";
    // Unsigned, so results with the top bit set are stored without a minus sign, which the parser
    // would refuse: -1 becomes "4294967295".
    a_rsOut.AppendFormat("%u", uint32_t(a_iResult));
}

bool oParseXMessageBoxAnswer(const char* a_pText, int32_t& a_riOut)
{
    if (!a_pText || !a_pText[0])
        return false;
    uint64_t u64Value = 0;
    size_t i = 0;
    for (; a_pText[i]; ++i)
    {
        // Stopping at ten digits keeps the 64-bit sum from overflowing, so the range test after
        // the loop is reliable: "4294967295" passes and reads back as -1, "4294967296" is refused.
        if (i >= 10 || a_pText[i] < '0' || a_pText[i] > '9')
            return false;
        u64Value = u64Value * 10 + uint64_t(a_pText[i] - '0');
    }
    if (u64Value > UINT32_MAX)
        return false;
    a_riOut = int32_t(uint32_t(u64Value));
    return true;
}

bool oRememberXMessageBoxAnswer(const char* a_pCompany, const char* a_pModuleKey, int32_t a_iLine, int32_t a_iResult)
{
    oCString sKey;
    oGetXMessageBoxRegistryKey(a_pCompany, sKey);
    oCString sName;
    oGetXMessageBoxValueName(a_pModuleKey, a_iLine, sName);
    oCString sValue;
    oFormatXMessageBoxAnswer(a_iResult, sValue);
    // Key, name and text come from the same helpers that oReadXMessageBoxAnswer relies on; a
    // change to one side alone would lose stored answers.
    return oWriteRegistryString(oERegistryRoot_CurrentUser, sKey.GetText(), sName.GetText(), sValue.GetText());
}

int32_t oReadXMessageBoxAnswer(const char* a_pCompany, const char* a_pModuleKey, int32_t a_iLine)
{
    oCString sKey;
    oGetXMessageBoxRegistryKey(a_pCompany, sKey);
    oCString sName;
    oGetXMessageBoxValueName(a_pModuleKey, a_iLine, sName);
    oCString sValue;
    int32_t iResult = 0;
    if (!oReadRegistryString(oERegistryRoot_CurrentUser, sKey.GetText(), sName.GetText(), sValue) ||
        !oParseXMessageBoxAnswer(sValue.GetText(), iResult))
        return 0;
    return iResult;
}

// --- The kernel's user messages -----------------------------------------------

int32_t oXMessageBoxUserMessage(const char* a_pText, const char* a_pCaption, uint32_t a_uKind)
{
    // Questions are kept apart because oMessageBox offers only an OK button. The button identifier
    // is returned here, not a true/false answer.
    if (a_uKind == oEUserMessage_Question)
    {
        if (oAreXMessageBoxesOff())
            return oXID_Yes;
        oCXMessageBoxCursorScope oCursor;
        return XMessageBox(a_pText, a_pCaption, oXMB_YesNo | oXMB_IconQuestion);
    }
    // Translates the kernel's kinds into the numbers of oMessageBox; a value that is neither
    // warning nor error becomes information.
    const int32_t iKind = a_uKind == oEUserMessage_Warning ? 1 : a_uKind == oEUserMessage_Error ? 2 : 0;
    return oMessageBox(a_pCaption, a_pText, iKind);
}

namespace
{
int32_t XMessageBoxKernelMessage(const char* a_pText, const char* a_pCaption, oEUserMessageKind a_eKind)
{
    return oXMessageBoxUserMessage(a_pText, a_pCaption, uint32_t(a_eKind));
}

// Constant-initialised, so no start-up code of this variable can run later and wipe a function the
// hook has already saved.
constinit oFnUserMessage s_pfnXMessageBoxPrevious = nullptr;
oCSystemMessageBoxPresenter s_oXMessageBoxSystemPresenter;
} // namespace

void oMessageBoxHook(bool a_bStart)
{
    if (a_bStart)
    {
        // Start and stop must alternate: a second start would save this file's own function as the
        // previous one, and stop would then reinstall it.
        s_pfnXMessageBoxPrevious = oSetUserMessageFunction(&XMessageBoxKernelMessage);
        // With a display, boxes are shown by the desktop unless a presenter
        // was installed before.
        oIMessageBoxPresenter* pPrevious = oSetMessageBoxPresenter(nullptr);
        // Setting null above was the way to learn the current presenter, so it has to be installed
        // again below even when nothing changes.
        if (!pPrevious && oPlatformHasDisplay())
            pPrevious = &s_oXMessageBoxSystemPresenter;
        oSetMessageBoxPresenter(pPrevious);
        return;
    }
    oSetUserMessageFunction(s_pfnXMessageBoxPrevious);
    s_pfnXMessageBoxPrevious = nullptr;
    oIMessageBoxPresenter* pPresenter = oSetMessageBoxPresenter(nullptr);
    // Only the presenter installed by this hook is dropped; one that somebody else set in the
    // meantime is put back.
    if (pPresenter != &s_oXMessageBoxSystemPresenter)
        oSetMessageBoxPresenter(pPresenter);
}

namespace
{
// Defined after the system presenter, so that object is already constructed when the hook is
// registered.
oSInitHook s_oMessageBoxHook(&oMessageBoxHook, oMessageBoxHookPriority);
} // namespace
