/*
 * Keeps the process-wide cursor state and forwards changes to a replaceable table of backend
 * functions. Shape changes go through ApplyCursor, which records the handle in effect, and
 * visibility changes go through ShowSystemCursor, which drops repeated requests. A custom cursor
 * takes precedence: while one is set, standard shapes are refused, and clearing it brings back the
 * arrow. The hidden request sits above plain visibility and drives it. Nothing here takes a lock,
 * so calls must not overlap between threads.
 */
#include "Engine/Application/oCursor.h"

#include "Engine/Application/oSystemServices.h"
#include "Kernel/Diagnostics/oUserMessage.h"

namespace
{
// Indexed by oEStandardCursor, so the order must follow the enum: index 0 loads 32512, index 1
// loads 32649. A new shape needs its number at the same position.
constexpr uint32_t s_auStandardCursorIds[oEStandardCursor_Count] = {32512, 32649, 32646, 32644, 32645,
                                                                     32651, 32514, 32648, 32642, 32643};

struct oSCursorState
{
    // Starts as true, so a first request to show never reaches the backend while a first request
    // to hide does.
    bool m_bShown = true;
    // Separate from m_bShown: oShowCursor changes the visibility without touching this request.
    int32_t m_iHiddenRequest = 0;
    bool m_bTableLoaded = false;
    oHCursor m_ahStandard[oEStandardCursor_Count] = {};
    // Keeps the last standard index while a custom cursor is applied, so it does not tell which
    // cursor is in effect.
    int32_t m_iStandardIndex = oEStandardCursor_Count;
    oHCursor m_hCustom = nullptr;
    oHCursor m_hApplied = nullptr;
    // The headless backend's position and confinement.
    int32_t m_iX = 0;
    int32_t m_iY = 0;
    bool m_bConfined = false;
    int32_t m_aiClip[4] = {};
};

// The function-local static is built on first use, so the state is ready even for a call made
// during static initialisation.
oSCursorState& CursorState()
{
    static oSCursorState s_oState;
    return s_oState;
}

void HeadlessShow(bool)
{
}
void HeadlessApply(oHCursor)
{
}
oHCursor HeadlessLoadStandard(uint32_t a_uSystemId)
{
    // A distinct non-null token per shape; nothing is drawn.
    return reinterpret_cast<oHCursor>(static_cast<uintptr_t>(a_uSystemId));
}
oHCursor HeadlessLoadFile(const char*)
{
    return nullptr;
}
void HeadlessDestroy(oHCursor)
{
}
void HeadlessClip(bool a_bConfine, int32_t a_iLeft, int32_t a_iTop, int32_t a_iRight, int32_t a_iBottom)
{
    oSCursorState& rState = CursorState();
    rState.m_bConfined = a_bConfine;
    rState.m_aiClip[0] = a_iLeft;
    rState.m_aiClip[1] = a_iTop;
    rState.m_aiClip[2] = a_iRight;
    rState.m_aiClip[3] = a_iBottom;
}
bool HeadlessGetPos(int32_t* a_piX, int32_t* a_piY)
{
    if (a_piX)
        *a_piX = CursorState().m_iX;
    if (a_piY)
        *a_piY = CursorState().m_iY;
    return true;
}
void HeadlessSetPos(int32_t a_iX, int32_t a_iY)
{
    CursorState().m_iX = a_iX;
    CursorState().m_iY = a_iY;
}

constexpr oSCursorBackend s_oHeadlessCursorBackend = {&HeadlessShow,    &HeadlessApply, &HeadlessLoadStandard,
                                                     &HeadlessLoadFile, &HeadlessDestroy, &HeadlessClip,
                                                     &HeadlessGetPos,  &HeadlessSetPos};
// constinit sets the pointer before any dynamic initialisation runs, so early calls already find
// the headless backend.
constinit const oSCursorBackend* s_pCursorBackend = &s_oHeadlessCursorBackend;

void ApplyCursor(oHCursor a_hCursor)
{
    CursorState().m_hApplied = a_hCursor;
    s_pCursorBackend->m_pfnApply(a_hCursor);
}

// Applies the standard shape of the index (in range) and records it;
// returns the cursor in effect before.
oHCursor ApplyStandardCursor(int32_t a_iIndex)
{
    oSCursorState& rState = CursorState();
    // Loaded once per installed backend; a shape that came back null stays null until a backend is
    // installed again.
    if (!rState.m_bTableLoaded)
    {
        for (int32_t i = 0; i < oEStandardCursor_Count; ++i)
            rState.m_ahStandard[i] = s_pCursorBackend->m_pfnLoadStandard(s_auStandardCursorIds[i]);
        rState.m_bTableLoaded = true;
    }
    const oHCursor hPrevious = rState.m_hApplied;
    rState.m_iStandardIndex = a_iIndex;
    ApplyCursor(rState.m_ahStandard[a_iIndex]);
    return hPrevious;
}

void ShowSystemCursor(bool a_bShow)
{
    oSCursorState& rState = CursorState();
    if (rState.m_bShown == a_bShow)
        return;
    s_pCursorBackend->m_pfnShow(a_bShow);
    rState.m_bShown = a_bShow;
}
} // namespace

void oSetCursorBackend(const oSCursorBackend* a_pBackend)
{
    s_pCursorBackend = a_pBackend ? a_pBackend : &s_oHeadlessCursorBackend;
    // Only the standard table is dropped. The visibility, the custom cursor and the applied handle
    // stay as recorded and are not passed on to the new backend.
    CursorState().m_bTableLoaded = false;
}

void oShowCursor(bool a_bShow)
{
    ShowSystemCursor(a_bShow);
}

bool oIsCursorShown()
{
    return CursorState().m_bShown;
}

void oClipCursor(int32_t a_iLeft, int32_t a_iTop, int32_t a_iRight, int32_t a_iBottom)
{
    if (oIsUnattended())
        return;
    s_pCursorBackend->m_pfnClip(true, a_iLeft, a_iTop, a_iRight, a_iBottom);
}

void oReleaseCursorClip()
{
    // Does not depend on oIsUnattended, so an earlier confinement can be lifted in either case.
    s_pCursorBackend->m_pfnClip(false, 0, 0, 0, 0);
}

oHCursor oSetStandardCursor(int32_t a_iIndex)
{
    // A null result does not prove refusal: the first successful call also returns null, because
    // no cursor was applied before it.
    if (CursorState().m_hCustom || a_iIndex < 0 || a_iIndex >= oEStandardCursor_Count)
        return nullptr;
    return ApplyStandardCursor(a_iIndex);
}

int32_t oGetStandardCursor()
{
    return CursorState().m_iStandardIndex;
}

void oSetCustomCursor(oHCursor a_hCursor)
{
    oSCursorState& rState = CursorState();
    // Clearing when no custom cursor is set ends here too, so a standard shape chosen earlier is
    // not replaced by the arrow.
    if (a_hCursor == rState.m_hCustom)
        return;
    rState.m_hCustom = a_hCursor;
    if (a_hCursor)
        ApplyCursor(a_hCursor);
    else
        ApplyStandardCursor(oEStandardCursor_Arrow);
}

oHCursor oGetCustomCursor()
{
    return CursorState().m_hCustom;
}

void oDestroyCustomCursor(oHCursor a_hCursor)
{
    oSCursorState& rState = CursorState();
    if (a_hCursor && a_hCursor == rState.m_hCustom)
    {
        // m_hCustom is cleared and the arrow applied first, so the handle is no longer the
        // recorded cursor when the backend destroys it.
        rState.m_hCustom = nullptr;
        ApplyStandardCursor(oEStandardCursor_Arrow);
    }
    if (a_hCursor)
        s_pCursorBackend->m_pfnDestroy(a_hCursor);
}

oHCursor oLoadCursorFile(const char* a_pPath)
{
    return (a_pPath && *a_pPath) ? s_pCursorBackend->m_pfnLoadFile(a_pPath) : nullptr;
}

bool oGetCursorPos(int32_t* a_piX, int32_t* a_piY)
{
    return s_pCursorBackend->m_pfnGetPos(a_piX, a_piY);
}

void oSetCursorPos(int32_t a_iX, int32_t a_iY)
{
    s_pCursorBackend->m_pfnSetPos(a_iX, a_iY);
    oNotePointerWarp();
}

namespace
{
uint32_t s_uPointerWarps = 0;
}

void oNotePointerWarp()
{
    ++s_uPointerWarps; // wraps; only compared for a change
}

uint32_t oGetPointerWarpCount()
{
    return s_uPointerWarps;
}

int32_t oGetCursorHiddenRequest()
{
    return CursorState().m_iHiddenRequest;
}

void oSetCursorHiddenRequest(int32_t a_iRequest)
{
    // Recorded even when the visibility stays the same: going from mode 1 to 2 changes the
    // request, while ShowSystemCursor returns early because both modes hide.
    CursorState().m_iHiddenRequest = a_iRequest;
    ShowSystemCursor(a_iRequest == oECursorMode_Shown);
}

void oShowMessageWithCursor(const char* a_pText)
{
    if (oAreMessageBoxesDisabled())
        return;
    // With mode 2 the request goes 2, 0, 2 around the box. The visibility afterwards follows from
    // the mode, so one set through oShowCursor alone is not kept.
    const int32_t iCursorMode = oGetCursorHiddenRequest();
    oSetCursorHiddenRequest(oECursorMode_Shown);
    oShowUserMessage(a_pText ? a_pText : "", "Message", oEUserMessage_Information);
    oSetCursorHiddenRequest(iCursorMode);
}
