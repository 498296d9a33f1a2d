#pragma once

#include <cstdint>

// The mouse cursor: visibility, shapes, confinement and position, kept as
// process-wide state. What reaches the system goes through a backend that
// the window layer installs; until it does, the headless backend keeps the
// position and the confinement and shows nothing. The state rules below hold
// whatever the backend.

// A cursor handle (null: none).
typedef void* oHCursor;

struct oSCursorBackend
{
    void (*m_pfnShow)(bool a_bShow);
    void (*m_pfnApply)(oHCursor a_hCursor);
    // Standard cursor by system number (32512 arrow, ...); null when missing.
    oHCursor (*m_pfnLoadStandard)(uint32_t a_uSystemId);
    oHCursor (*m_pfnLoadFile)(const char* a_pPath);
    void (*m_pfnDestroy)(oHCursor a_hCursor);
    // a_bConfine false frees the cursor (the rectangle is then ignored).
    void (*m_pfnClip)(bool a_bConfine, int32_t a_iLeft, int32_t a_iTop, int32_t a_iRight, int32_t a_iBottom);
    bool (*m_pfnGetPos)(int32_t* a_piX, int32_t* a_piY);
    void (*m_pfnSetPos)(int32_t a_iX, int32_t a_iY);
};

// Installs a backend (null: the headless one). The standard cursor table is
// loaded again from the new backend on next use.
void oSetCursorBackend(const oSCursorBackend* a_pBackend);

// The standard shapes, in table order.
enum oEStandardCursor : int32_t
{
    oEStandardCursor_Arrow = 0,
    oEStandardCursor_Hand,
    oEStandardCursor_SizeAll,
    oEStandardCursor_SizeWestEast,
    oEStandardCursor_SizeNorthSouth,
    oEStandardCursor_Help,
    oEStandardCursor_Wait,
    oEStandardCursor_No,
    oEStandardCursor_SizeNorthWestSouthEast,
    oEStandardCursor_SizeNorthEastSouthWest,
    oEStandardCursor_Count, // also "none set"
};

// Calls the system only when the request differs from the last visibility
// passed to it, then records it.
void oShowCursor(bool a_bShow);
bool oIsCursorShown();
// Confines the cursor to the rectangle; nothing while unattended.
void oClipCursor(int32_t a_iLeft, int32_t a_iTop, int32_t a_iRight, int32_t a_iBottom);
void oReleaseCursorClip();
// While no custom cursor is set: applies the standard cursor of the index
// (loading the table on first use), records the index and returns the
// cursor in effect before. Otherwise, and for an index outside the table,
// changes nothing and returns none.
oHCursor oSetStandardCursor(int32_t a_iIndex);
int32_t oGetStandardCursor();
// When different from the current custom cursor: records and applies it;
// none returns to the arrow.
void oSetCustomCursor(oHCursor a_hCursor);
oHCursor oGetCustomCursor();
// When it is the current custom cursor: clears it and applies the arrow.
// Then destroys the cursor.
void oDestroyCustomCursor(oHCursor a_hCursor);
oHCursor oLoadCursorFile(const char* a_pPath);
bool oGetCursorPos(int32_t* a_piX, int32_t* a_piY);
// Also counts as a warp (oNotePointerWarp).
void oSetCursorPos(int32_t a_iX, int32_t a_iY);
// Every move of the pointer the program makes itself (a warp, by any
// route) is counted here, so that the user interface can tell the player's
// moves from the program's: a pointer found elsewhere after a warp was not
// moved by the player.
void oNotePointerWarp();
uint32_t oGetPointerWarpCount();
// The game's wish to hide the cursor: 0 shows it, any other value hides it
// (1 also keeps the mouse from the desktops, 2 re-centres it every frame).
// Setting it shows or hides the system cursor as oShowCursor does.
enum oECursorMode : int32_t
{
    oECursorMode_Shown = 0,
    oECursorMode_Hidden = 1,
    oECursorMode_Centred = 2,
};
int32_t oGetCursorHiddenRequest();
void oSetCursorHiddenRequest(int32_t a_iRequest);
// Unless message boxes are switched off, shows an information box captioned
// "Message" with the cursor shown for its duration, then gives the cursor its
// mode back. A null text shows an empty box.
void oShowMessageWithCursor(const char* a_pText);
