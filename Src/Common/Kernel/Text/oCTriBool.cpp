/*
 * Appends the state as bracketed text; a value outside the enum appears as its number, so 7 gives
 * "[7]".
 */
#include "Common/Kernel/Text/oCTriBool.h"

void oCTriBool::AppendText(oCString& a_rsOut) const
{
    switch (m_iValue)
    {
    case False: a_rsOut.Append(oSStringRef("[False]")); break;
    case True: a_rsOut.Append(oSStringRef("[True]")); break;
    case Default: a_rsOut.Append(oSStringRef("[Default]")); break;
    default: a_rsOut.AppendFormat("[%d]", m_iValue); break;
    }
}
