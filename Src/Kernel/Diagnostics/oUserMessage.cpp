/*
 * Sends user messages through a replaceable function, standard error by default, behind one switch
 * that silences them.
 */
#include "Kernel/Diagnostics/oUserMessage.h"

#include <cstdio>

namespace
{
int32_t PrintToStandardError(const char* a_pcText, const char* a_pcCaption, oEUserMessageKind)
{
    // Null pointers become empty strings, since "%s" must not be given null.
    std::fprintf(stderr, "%s: %s\n", a_pcCaption ? a_pcCaption : "", a_pcText ? a_pcText : "");
    std::fflush(stderr);
    return 0;
}

oFnUserMessage s_pfnShow = &PrintToStandardError;
bool s_bDisabled = false;
} // namespace

int32_t oShowUserMessage(const char* a_pcText, const char* a_pcCaption, oEUserMessageKind a_eKind)
{
    if (s_bDisabled)
        return 0;
    return s_pfnShow(a_pcText, a_pcCaption, a_eKind);
}

oFnUserMessage oSetUserMessageFunction(oFnUserMessage a_pfnShow)
{
    oFnUserMessage pfnPrevious = s_pfnShow;
    // Null restores the default, so s_pfnShow is never null and oShowUserMessage can call it
    // unchecked.
    s_pfnShow = a_pfnShow ? a_pfnShow : &PrintToStandardError;
    return pfnPrevious;
}

void oSetMessageBoxesDisabled(bool a_bDisabled)
{
    s_bDisabled = a_bDisabled;
}

bool oAreMessageBoxesDisabled()
{
    return s_bDisabled;
}
