#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

// The item record menu rows and tree-view items share: colours, the
// owner's identity of the item, its text and second text (a menu row's
// tooltip), an icon and the disabled and header marks.
struct oSUIItem
{
    // The icon the path names through the render side (an empty path or
    // none found: no icon).
    void SetIcon(const char* a_pPath);

    oCColor m_oBackColor{1.0f, 1.0f, 1.0f, 0.0f};
    // Alpha 0 (the unset value): the window's text colour.
    oCColor m_oTextColor{0.0f, 0.0f, 0.0f, 0.0f};
    oCColor m_oIconColor{1.0f, 1.0f, 1.0f, 1.0f};
    void* m_pUserData = nullptr; // not owned
    oCString m_sText;
    int32_t m_aiReserved0[2] = {};
    oCString m_sSecondText;
    int32_t m_aiReserved1[2] = {};
    // A texture handle of the render side, or null; not owned.
    void* m_pIcon = nullptr;
    int32_t m_iIconSize = 16;
    bool m_bDisabled = false;
    bool m_bHeader = false;
};
