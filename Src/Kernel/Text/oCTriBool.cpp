/*
 * Writes a tri-state as bracketed text; one template serves both the wide member and the narrow
 * placeholder routine, so the two widths give the same characters.
 */
#include "Kernel/Text/oCTriBool.h"

#include <cstdint>
#include <type_traits>

namespace
{
template<class S>
void oAppendTriBoolLiteral(S& a_rsOut, const char* a_szText)
{
    // The literals are narrow, so a wide output has to widen them.
    if constexpr (std::is_same_v<S, oCWString>)
        a_rsOut.AppendWidened(oSStringRef(a_szText));
    else
        a_rsOut.Append(oSStringRef(a_szText));
}

template<class S, class Spec>
void oAppendTriBoolText(std::int32_t a_iValue, S& a_rsOut, const Spec& a_rSpec)
{
    switch (a_iValue)
    {
    case oCTriBool::False: oAppendTriBoolLiteral(a_rsOut, "[False]"); return;
    case oCTriBool::True: oAppendTriBoolLiteral(a_rsOut, "[True]"); return;
    case oCTriBool::Default: oAppendTriBoolLiteral(a_rsOut, "[Default]"); return;
    default: break;
    }
    // A value outside the three states is shown as unsigned: -1 under an empty spec gives
    // "[4294967295]".
    const std::uint32_t uValue = static_cast<std::uint32_t>(a_iValue);
    a_rsOut.AppendChar('[');
    oFormatUnsigned(&uValue, a_rsOut, a_rSpec);
    a_rsOut.AppendChar(']');
}
} // namespace

void oCTriBool::AppendText(oCWString& a_rsOut, const oSWFormatSpec& a_rSpec) const
{
    oAppendTriBoolText(m_iValue, a_rsOut, a_rSpec);
}

void oTFormatArg<oCTriBool>::Format(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec& a_rSpec)
{
    oAppendTriBoolText(static_cast<const oCTriBool*>(a_pValue)->m_iValue, a_rsOut, a_rSpec);
}
