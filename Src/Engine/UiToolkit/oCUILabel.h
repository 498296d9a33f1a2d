#pragma once

#include "Engine/UiToolkit/oCUIWindow.h"

// A text label; FlagFramed draws the skin's background frame behind the text.
class oCUILabel : public oCUIWindow
{
public:
    enum : uint32_t
    {
        FlagFramed = 1u << 8,
    };

    void SetText(const char* a_pText) { m_sText.AssignCStr(a_pText ? a_pText : ""); }
    const oCString& GetText() const { return m_sText; }

private:
    oCString m_sText;
};
