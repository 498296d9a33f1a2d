#pragma once

#include "Kernel/Text/oCTString.h"
#include "Kernel/Text/oFormat.h"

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

    // "[False]", "[True]", "[Default]", or for any other value "[", the
    // value as an unsigned 32-bit number under the caller's number format,
    // "]". The text form is wide.
    void AppendText(oCWString& a_rsOut, const oSWFormatSpec& a_rSpec = oGetDefaultFormatSpecW()) const;
};

// The tri-state as a placeholder argument: wide text only (see AppendText);
// a narrow target gets the same characters.
template<>
struct oTFormatArg<oCTriBool>
{
    static void Format(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec& a_rSpec);
    static void FormatW(const void* a_pValue, oCWString& a_rsOut, const oSWFormatSpec& a_rSpec)
    {
        static_cast<const oCTriBool*>(a_pValue)->AppendText(a_rsOut, a_rSpec);
    }
};
