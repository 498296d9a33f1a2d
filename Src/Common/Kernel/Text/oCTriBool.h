#pragma once

#include "Common/Kernel/Text/oCTString.h"

#include <cstdint>

// A setting that is forced off, forced on or left to its default. The editor
// shows three exclusive boxes: checking any box selects its state, whatever
// value the box reports.
class oCTriBool
{
public:
    enum EValue : int32_t
    {
        False = 0,
        True = 1,
        Default = 2
    };

    int32_t m_iValue = Default;

    oCTriBool() = default;
    constexpr explicit oCTriBool(int32_t a_iValue) : m_iValue(a_iValue) {}

    bool UiGetIsFalse() const { return m_iValue == False; }
    bool UiGetIsTrue() const { return m_iValue == True; }
    bool UiGetIsDefault() const { return m_iValue == Default; }
    // The argument is ignored: each setter selects its own state.
    void UiSetIsFalse(bool) { m_iValue = False; }
    void UiSetIsTrue(bool) { m_iValue = True; }
    void UiSetIsDefault(bool) { m_iValue = Default; }

    // "[False]", "[True]", "[Default]", or "[n]" for any other value n.
    void AppendText(oCString& a_rsOut) const;
};
