#pragma once

#include "Kernel/Containers/oCTVector.h"

class oCUIWindow;

// Before windows are destroyed (dock tabs closing, a floating window going)
// each window concerned is asked, through the confirmation access of its
// class (searching the bases), whether it may go; a class without the access
// always agrees. The window is handed over as a reflection subject of its
// own class that does not own it.

// What ConfirmDestroyChildren reports: set at a refusal, otherwise left as
// the caller made it.
struct oSUIConfirmDestroyResult
{
    bool m_bRefused = false;
};

bool oUIConfirmDestroyWindow(oCUIWindow* a_pWindow);
// Each child in child order, up to the first refusal. A confirmation may
// destroy windows: a child destroyed or removed before its turn is not asked,
// nor is one added meanwhile; the walk ends when a_pWindow goes.
void oUIConfirmDestroyChildren(oCUIWindow* a_pWindow, oSUIConfirmDestroyResult& a_rResult);
// The children of each window of the list (not the windows themselves),
// false at the first refusal; a window of the list that a confirmation
// destroyed is passed over.
bool oUIConfirmDestroyWindows(const oCTVector<oCUIWindow*>& a_rvpWindows);
