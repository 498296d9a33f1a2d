#include "Platform/Window/oPlatformClipboard.h"

#include <SDL2/SDL.h>

bool oPlatformClipboardAvailable()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

bool oPlatformClipboardHasText()
{
    return oPlatformClipboardAvailable() && SDL_HasClipboardText() == SDL_TRUE;
}

bool oPlatformGetClipboardText(void (*a_pfnSink)(const char* a_pText, void* a_pContext), void* a_pContext)
{
    if (!a_pfnSink || !oPlatformClipboardHasText())
        return false;
    char* pText = SDL_GetClipboardText();
    // SDL answers an empty string, never null, when it cannot read the text.
    const bool bRead = pText != nullptr && pText[0] != 0;
    if (bRead)
        a_pfnSink(pText, a_pContext);
    SDL_free(pText);
    return bRead;
}

bool oPlatformSetClipboardText(const char* a_pText)
{
    return a_pText && oPlatformClipboardAvailable() && SDL_SetClipboardText(a_pText) == 0;
}
