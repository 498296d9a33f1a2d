/*
 * Keeps one process-wide callback: installing another replaces it, and passing null turns the
 * notice off.
 */
#include "Common/Reflection/oEditedDataNotice.h"

namespace
{
oFnEditedDataChanged s_pfnEditedDataNotice = nullptr;
} // namespace

void oSetEditedDataNotice(oFnEditedDataChanged a_pfnNotice)
{
    s_pfnEditedDataNotice = a_pfnNotice;
}

void oNotifyEditedDataChanged()
{
    if (s_pfnEditedDataNotice != nullptr)
        s_pfnEditedDataNotice();
}
