#pragma once

#include <cstdint>

// The editing tool's side of the blocs that take its current time: the tool
// installs one listener; a bloc handed a new edit time marks it dirty and
// asks it to refresh, so that the tool redraws what that time shows.
//
// During Refresh the listener may install another listener (first told at
// the next edit time), uninstall or destroy itself, and destroy the bloc
// that told it: the teller touches nothing after the call. A bloc handed an
// edit time while a refresh runs (a listener that passes the time on to the
// blocs) only marks the listener dirty: refreshes do not nest.
//
// Not locked: editing runs on one thread.
class oICineBlocEditListener
{
public:
    oICineBlocEditListener() = default;
    oICineBlocEditListener(const oICineBlocEditListener&) = delete;
    oICineBlocEditListener& operator=(const oICineBlocEditListener&) = delete;
    // Uninstalls the listener when it is the installed one.
    virtual ~oICineBlocEditListener();

    // Called with 0 after the dirty flag was set; the listener clears the
    // flag when it has redrawn.
    virtual void Refresh(std::int32_t a_iFlags) = 0;

    // Null uninstalls.
    static void Install(oICineBlocEditListener* a_pListener);
    static oICineBlocEditListener* GetInstalled();
    // What a bloc does when its edit time changes: marks the installed
    // listener dirty and, unless a refresh runs, refreshes it.
    static void TellEditTimeChanged();

    bool m_bDirty = false;
};
