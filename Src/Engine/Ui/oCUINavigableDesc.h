#pragma once

#include "Common/Kernel/Text/oCTString.h"

// The description of an element that pad navigation reaches: its name and
// the names of the elements pushing up, down, left or right leads to (empty:
// no neighbour that way).
class oCUINavigableDesc
{
public:
    oCString m_sName;
    oCString m_sUp;
    oCString m_sDown;
    oCString m_sLeft;
    oCString m_sRight;
};
