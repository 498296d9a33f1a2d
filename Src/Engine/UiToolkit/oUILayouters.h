#pragma once

#include "Engine/UiToolkit/oCUILayouterBoundChildren.h"
#include "Engine/UiToolkit/oCUILayouterHorzEqual.h"
#include "Engine/UiToolkit/oCUILayouterHorzFlow.h"
#include "Engine/UiToolkit/oCUILayouterHorzMini.h"
#include "Engine/UiToolkit/oCUILayouterNull.h"
#include "Engine/UiToolkit/oCUILayouterVertFlow.h"
#include "Engine/UiToolkit/oCUILayouterVertMini.h"

// The shared layouters: constant-initialised, so they exist before any
// window is built and stay until the process ends.
struct oSUILayouters
{
    oCUILayouterNull m_oNull;
    oCUILayouterBoundChildren m_oBoundChildren;
    oCUILayouterVertMini m_oVertMini;
    oCUILayouterHorzEqual m_oHorzEqual;
    oCUILayouterHorzFlow m_oHorzFlow;
    oCUILayouterVertFlow m_oVertFlow;
    // Horizontal mini with (right-aligned index, stretch index).
    oCUILayouterHorzMini m_oHorzMini{};                                          // (-1, none)
    oCUILayouterHorzMini m_oHorzMiniStretchLast{oCUILayouterHorzMini::kiNoRightAligned, -1};
    oCUILayouterHorzMini m_oHorzMiniStretchSecondLast{oCUILayouterHorzMini::kiNoRightAligned, -2};
    oCUILayouterHorzMini m_oHorzMiniStretch0{oCUILayouterHorzMini::kiNoRightAligned, 0};
    oCUILayouterHorzMini m_oHorzMiniStretch1{oCUILayouterHorzMini::kiNoRightAligned, 1};
    oCUILayouterHorzMini m_oHorzMiniStretch2{oCUILayouterHorzMini::kiNoRightAligned, 2};
    oCUILayouterHorzMini m_oHorzMiniStretch0Right1{1, 0};
};
const oSUILayouters& oGetUILayouters();
