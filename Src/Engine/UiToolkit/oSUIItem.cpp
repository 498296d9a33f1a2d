/*
 * Turns an icon path into a texture handle, or null when no lookup is installed.
 */
#include "Engine/UiToolkit/oSUIItem.h"

#include "Engine/UiToolkit/oCUIWindow.h"

void oSUIItem::SetIcon(const char* a_pPath)
{
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    m_pIcon = a_pPath && a_pPath[0] != 0 && rCalls.m_pfnFindTexture ? rCalls.m_pfnFindTexture(a_pPath) : nullptr;
}
