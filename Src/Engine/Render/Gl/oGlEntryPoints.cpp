/*
 * Resolves the OpenGL functions beyond 1.1 into process-wide pointers and answers questions about
 * extensions and errors. oLoadGlEntryPoints runs the oGL_ENTRY_POINTS list through
 * oGetGlProcAddress, which asks the replaceable loader for the plain name and then for suffixed
 * forms. The error functions share one stored code: oGetGlErrorOnce writes it, the others read,
 * describe or clear it without asking GL again. Loading needs a current context, and the pointers
 * stay null before it.
 */
#include "Engine/Render/Gl/oGlEntryPoints.h"

#include "Kernel/Diagnostics/oIInfoFeedParam.h"

#include <GL/glu.h>
#include <SDL2/SDL.h>

#include <cstring>

#define oGL_DEFINE_ENTRY_POINT(TYPE, NAME) TYPE o##NAME = nullptr;
oGL_ENTRY_POINTS(oGL_DEFINE_ENTRY_POINT)
#undef oGL_DEFINE_ENTRY_POINT

oFnSwapInterval oglSwapInterval = nullptr;

namespace oGlEntryPointState
{
void* SdlLoader(const char* a_szName)
{
    return SDL_GL_GetProcAddress(a_szName);
}

bool SdlSwapInterval(int a_iInterval)
{
    // SDL answers 0 for success, so the comparison turns that into true.
    return SDL_GL_SetSwapInterval(a_iInterval) == 0;
}

oFnGlProcLoader s_pfnLoader = &SdlLoader;
uint32_t s_uLastError = 0;
bool s_bAnisotropyKnown = false;
bool s_bAnisotropy = false;

const char* GlString(GLenum a_eName)
{
    return reinterpret_cast<const char*>(glGetString(a_eName));
}
} // namespace oGlEntryPointState

// A new loader affects later lookups only; pointers already loaded keep their values.
oFnGlProcLoader oSetGlProcLoader(oFnGlProcLoader a_pfnLoader)
{
    const oFnGlProcLoader pfnPrevious = oGlEntryPointState::s_pfnLoader;
    oGlEntryPointState::s_pfnLoader = a_pfnLoader;
    return pfnPrevious;
}

void oGetGlProcAddress(void*& a_rpOut, const char* a_szName)
{
    const oFnGlProcLoader pfnLoad = oGlEntryPointState::s_pfnLoader;
    a_rpOut = pfnLoad(a_szName);
    const size_t uLength = std::strlen(a_szName);
    // The 4 counts three suffix letters and the terminator: a 124-character name fills the 128
    // bytes exactly, one of 125 would overrun them.
    if (a_rpOut != nullptr || uLength + 4 > 128)
        return;
    char acName[128];
    std::memcpy(acName, a_szName, uLength);
    // Each pass overwrites the same four bytes, terminator included, so EXT replaces ARB. When
    // both fail, the last lookup leaves the output null.
    for (const char* szSuffix : {"ARB", "EXT"})
    {
        std::memcpy(acName + uLength, szSuffix, 4);
        a_rpOut = pfnLoad(acName);
        if (a_rpOut != nullptr)
            return;
    }
}

// Tests only for a current context; whether an interval was accepted shows in the result of
// SdlSwapInterval.
bool oHasWglSwapControl()
{
    return SDL_GL_GetCurrentContext() != nullptr;
}

void oLoadGlEntryPoints()
{
    if (oHasWglSwapControl())
        oglSwapInterval = &oGlEntryPointState::SdlSwapInterval;
    void* pFunction = nullptr;
#define oGL_LOAD_ENTRY_POINT(TYPE, NAME)                                                                               \
    oGetGlProcAddress(pFunction, #NAME);                                                                               \
    o##NAME = reinterpret_cast<TYPE>(pFunction);
    // One variable serves the whole list, since oGetGlProcAddress overwrites it on each call, with
    // null for a missing function.
    oGL_ENTRY_POINTS(oGL_LOAD_ENTRY_POINT)
#undef oGL_LOAD_ENTRY_POINT
}

bool oExtensionListHas(const char* a_szList, const char* a_szName)
{
    const size_t uLength = std::strlen(a_szName);
    if (a_szList == nullptr || uLength == 0)
        return false;
    // A partial match must not end the search: for "GL_ARB_sync" in "GL_ARB_sync2 GL_ARB_sync" the
    // first hit is followed by '2', and the scan goes on from the next character to the second.
    for (const char* szHit = std::strstr(a_szList, a_szName); szHit != nullptr;
         szHit = std::strstr(szHit + 1, a_szName))
    {
        // The comparison with the list's start comes first, so the character before the list is
        // never read.
        const bool bStarts = szHit == a_szList || szHit[-1] == ' ';
        const bool bEnds = szHit[uLength] == '\0' || szHit[uLength] == ' ';
        if (bStarts && bEnds)
            return true;
    }
    return false;
}

bool oHasGlExtension(const char* a_szName)
{
    if (SDL_GL_GetCurrentContext() == nullptr)
        return false;
    return oExtensionListHas(oGlEntryPointState::GlString(GL_EXTENSIONS), a_szName);
}

bool oHasAnisotropicFiltering()
{
    if (!oGlEntryPointState::s_bAnisotropyKnown)
    {
        const char* szList =
            SDL_GL_GetCurrentContext() != nullptr ? oGlEntryPointState::GlString(GL_EXTENSIONS) : nullptr;
        oGlEntryPointState::s_bAnisotropy =
            szList != nullptr && std::strstr(szList, "GL_EXT_texture_filter_anisotropic") != nullptr;
        // The first call settles the answer for the rest of the run, so it belongs after a context
        // is current.
        oGlEntryPointState::s_bAnisotropyKnown = true;
    }
    return oGlEntryPointState::s_bAnisotropy;
}

// Reading the error also resets it in GL, hence the stored copy. A later call that finds no error
// replaces an earlier code with 0.
uint32_t oGetGlErrorOnce()
{
    oGlEntryPointState::s_uLastError = glGetError();
    return oGlEntryPointState::s_uLastError;
}

uint32_t oGetLastGlError()
{
    return oGlEntryPointState::s_uLastError;
}

void oClearLastGlError()
{
    oGlEntryPointState::s_uLastError = 0;
}

// The stored code is left in place, so a second call appends the same description again until the
// code is cleared or replaced.
bool oCheckLastGlError(oCString& a_rsOut)
{
    if (oGlEntryPointState::s_uLastError == 0)
        return false;
    oDescribeGlError(oGlEntryPointState::s_uLastError, a_rsOut);
    return true;
}

void oDescribeGlError(uint32_t a_uCode, oCString& a_rsOut)
{
    struct oSErrorName
    {
        uint32_t m_uCode;
        const char* m_szName;
    };
    static const oSErrorName s_aNames[] = {
        {0x0500, "GL_INVALID_ENUM"},     {0x0501, "GL_INVALID_VALUE"},
        {0x0502, "GL_INVALID_OPERATION"}, {0x0503, "GL_STACK_OVERFLOW"},
        {0x0504, "GL_STACK_UNDERFLOW"},   {0x0505, "GL_OUT_OF_MEMORY"},
        {0x0506, "GL_INVALID_FRAMEBUFFER_OPERATION"}, {0x8031, "GL_TABLE_TOO_LARGE"},
        {100901, "GLU_INVALID_VALUE"},    {100902, "GLU_OUT_OF_MEMORY"},
        {100903, "GLU_INCOMPATIBLE_GL_VERSION"},
    };
    const char* szName = "<unknown error value>";
    for (const oSErrorName& rName : s_aNames)
        if (rName.m_uCode == a_uCode)
            szName = rName.m_szName;
    a_rsOut.Append(oCString(szName));
    a_rsOut.Append(oCString(" ("));
    a_rsOut.AppendUInt(a_uCode);
    a_rsOut.Append(oCString(") "));
    // GLU's text here is 8-bit already; it needs no context.
    const char* szText = reinterpret_cast<const char*>(gluErrorString(a_uCode));
    a_rsOut.Append(oCString(szText != nullptr ? szText : "<GLU provides no GL error text>"));
}

void oReportGlString(uint32_t a_uName, oIInfoFeedParam& a_rConsumer, const char* a_szKey)
{
    const char* szText = oGlEntryPointState::GlString(a_uName);
    a_rConsumer.Write(oCString(a_szKey), oCString(szText != nullptr ? szText : "NULL"));
}
