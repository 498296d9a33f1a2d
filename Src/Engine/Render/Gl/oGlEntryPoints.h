#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

// Every OpenGL entry point the engine uses beyond OpenGL 1.1, in the order
// they are loaded. Each becomes a process-wide pointer named o + the GL name
// (oglBlendFunci for glBlendFunci), null until loaded and null when the
// driver offers none of the name, the name + "ARB" and the name + "EXT".
#define oGL_ENTRY_POINTS(X) \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv) \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog) \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv) \
    X(PFNGLSHADERSOURCEPROC, glShaderSource) \
    X(PFNGLCOMPILESHADERPROC, glCompileShader) \
    X(PFNGLDELETESHADERPROC, glDeleteShader) \
    X(PFNGLCREATESHADERPROC, glCreateShader) \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram) \
    X(PFNGLDETACHSHADERPROC, glDetachShader) \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog) \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation) \
    X(PFNGLUNIFORM1FPROC, glUniform1f) \
    X(PFNGLUNIFORM1IPROC, glUniform1i) \
    X(PFNGLUNIFORM1FVPROC, glUniform1fv) \
    X(PFNGLUNIFORM1IVPROC, glUniform1iv) \
    X(PFNGLUNIFORM2FVPROC, glUniform2fv) \
    X(PFNGLUNIFORM3FVPROC, glUniform3fv) \
    X(PFNGLUNIFORM4FVPROC, glUniform4fv) \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv) \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture) \
    X(PFNGLGETATTRIBLOCATIONPROC, glGetAttribLocation) \
    X(PFNGLUSEPROGRAMPROC, glUseProgram) \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram) \
    X(PFNGLATTACHSHADERPROC, glAttachShader) \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram) \
    X(PFNGLGETACTIVEUNIFORMPROC, glGetActiveUniform) \
    X(PFNGLQUERYCOUNTERPROC, glQueryCounter) \
    X(PFNGLGETQUERYOBJECTUI64VPROC, glGetQueryObjectui64v) \
    X(PFNGLGENQUERIESPROC, glGenQueries) \
    X(PFNGLDELETEQUERIESPROC, glDeleteQueries) \
    X(PFNGLISQUERYPROC, glIsQuery) \
    X(PFNGLBEGINQUERYPROC, glBeginQuery) \
    X(PFNGLENDQUERYPROC, glEndQuery) \
    X(PFNGLGETQUERYIVPROC, glGetQueryiv) \
    X(PFNGLGETQUERYOBJECTIVPROC, glGetQueryObjectiv) \
    X(PFNGLGETQUERYOBJECTUIVPROC, glGetQueryObjectuiv) \
    X(PFNGLBLENDEQUATIONPROC, glBlendEquation) \
    X(PFNGLBLENDEQUATIONIPROC, glBlendEquationi) \
    X(PFNGLBLENDFUNCIPROC, glBlendFunci) \
    X(PFNGLGENBUFFERSPROC, glGenBuffers) \
    X(PFNGLBUFFERDATAPROC, glBufferData) \
    X(PFNGLBINDBUFFERPROC, glBindBuffer) \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers) \
    X(PFNGLMAPBUFFERPROC, glMapBuffer) \
    X(PFNGLUNMAPBUFFERPROC, glUnmapBuffer) \
    X(PFNGLCOMPRESSEDTEXIMAGE2DPROC, glCompressedTexImage2D) \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray) \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray) \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer) \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData) \
    X(PFNGLDRAWBUFFERSPROC, glDrawBuffers) \
    X(PFNGLCLEARBUFFERFVPROC, glClearBufferfv) \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers) \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer) \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers) \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer) \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D) \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers) \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer) \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers) \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage) \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus) \
    X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap) \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays) \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray) \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays) \
    X(PFNGLISVERTEXARRAYPROC, glIsVertexArray) \
    X(PFNGLBINDFRAGDATALOCATIONPROC, glBindFragDataLocation) \
    X(PFNGLGETACTIVEUNIFORMSIVPROC, glGetActiveUniformsiv) \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, glDrawArraysInstanced) \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, glDrawElementsInstanced) \
    X(PFNGLCOPYBUFFERSUBDATAPROC, glCopyBufferSubData) \
    X(PFNGLDRAWELEMENTSBASEVERTEXPROC, glDrawElementsBaseVertex) \
    X(PFNGLDRAWELEMENTSINSTANCEDBASEVERTEXPROC, glDrawElementsInstancedBaseVertex) \
    X(PFNGLVERTEXATTRIBDIVISORPROC, glVertexAttribDivisor) \
    X(PFNGLGETPROGRAMBINARYPROC, glGetProgramBinary) \
    X(PFNGLPROGRAMBINARYPROC, glProgramBinary) \
    X(PFNGLPROGRAMPARAMETERIPROC, glProgramParameteri) \


#define oGL_DECLARE_ENTRY_POINT(TYPE, NAME) extern TYPE o##NAME;
oGL_ENTRY_POINTS(oGL_DECLARE_ENTRY_POINT)
#undef oGL_DECLARE_ENTRY_POINT

#include "Kernel/Text/oCTString.h"

#include <cstdint>

class oIInfoFeedParam;

// How entry points are looked up by name: SDL's lookup in the current
// context by default. Tests hand in a loader of their own; the previous one
// is returned.
using oFnGlProcLoader = void* (*)(const char* a_szName);
oFnGlProcLoader oSetGlProcLoader(oFnGlProcLoader a_pfnLoader);

// The function of that name, else of the name + "ARB", else of the name +
// "EXT" (null when none exists) into a_rpOut. A name too long for the
// suffixed forms (more than 124 characters) is only tried as it is.
void oGetGlProcAddress(void*& a_rpOut, const char* a_szName);

// Loads every entry point of oGL_ENTRY_POINTS, in that order, and the swap
// interval function when the context has swap control. Needs a current
// context; the caller runs it once, when the first window is made current.
// A missing entry point is left null without a message: the render module's
// start-up checks the GL version.
void oLoadGlEntryPoints();

// Sets the swap interval of the current context; null until
// oLoadGlEntryPoints found swap control.
using oFnSwapInterval = bool (*)(int a_iInterval);
extern oFnSwapInterval oglSwapInterval;
// Whether the current context can change its swap interval.
bool oHasWglSwapControl();

// Whether the context's extension list holds a_szName as a whole word
// (preceded by the start or a blank, followed by the end or a blank).
// False without a current context.
bool oHasGlExtension(const char* a_szName);
// The same test on a given list (null: false).
bool oExtensionListHas(const char* a_szList, const char* a_szName);
// Whether anisotropic filtering is offered; asked once, remembered after.
bool oHasAnisotropicFiltering();

// glGetError, kept as the last GL error and returned.
uint32_t oGetGlErrorOnce();
// The last GL error (0 when none).
uint32_t oGetLastGlError();
void oClearLastGlError();
// When the last GL error is not 0: appends its description and answers true.
bool oCheckLastGlError(oCString& a_rsOut);
// Appends "<name> (<code>) <GLU text>", the name "<unknown error value>" for
// a code without one and "<GLU provides no GL error text>" when GLU has none.
void oDescribeGlError(uint32_t a_uCode, oCString& a_rsOut);
// Hands glGetString(a_uName), or "NULL" when the driver gives none, to the
// consumer under the key.
void oReportGlString(uint32_t a_uName, oIInfoFeedParam& a_rConsumer, const char* a_szKey);
