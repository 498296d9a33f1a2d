/*
 * Takes the graphics engine through its states, with init, open and start on the way up and stop,
 * close and term on the way down. The current instance is a static record until the open copies it
 * into a heap block with room for the data of the registered modules; the close copies it back.
 * Starting runs the open functions of the modules over that block, and stopping runs their close
 * functions. Device requests pass as numbered codes through GfxEngineControl, which the lifecycle
 * calls and the later queries share.
 */
#include "Legacy/Graphics/Core/GfxEngine.h"

#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxIm3D.h"
#include "Legacy/Graphics/Core/GfxPipeline.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Graphics/Core/GfxResArena.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Textures/GfxDevice.h"
#include "Legacy/Graphics/Textures/GfxImage.h"
#include "Legacy/Graphics/Textures/GfxRaster.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/World/GfxCamera.h"

#include "Kernel/Text/oPrintf.h"
#include "Kernel/Text/oWideChar.h"

#include <cstdio>
#include <cstring>
#include <limits>

// Null before the first init, open or term. From then on it points at the static record or,
// between open and close, at the heap copy.
GfxEngine* g_pGfxEngine = nullptr;
// The size starts with the engine record itself, so module data is laid out behind it.
GfxPluginRegistry g_oGfxEngineRegistry = GfxPluginRegistryOfSize(sizeof(GfxEngine));

namespace
{
GfxEngine s_oGfxStaticEngine{};
std::int32_t s_iGfxOpenCount = 0;
bool s_bGfxEngineStopping = false; // the modules are being closed
bool s_bGfxEngineStarting = false; // the modules are being opened

// --- String functions ("C" locale) --------------------------------------------

int GfxStrSprintf(char* a_pBuffer, const char* a_pFormat, ...)
{
    // Keeps the "C" locale in force until the return, so 1.5 is printed with a point whatever
    // locale the program uses.
    oCCLocaleScope oLocale;
    va_list Args;
    va_start(Args, a_pFormat);
    const int iResult = std::vsprintf(a_pBuffer, a_pFormat, Args);
    va_end(Args);
    return iResult;
}
int GfxStrVsprintf(char* a_pBuffer, const char* a_pFormat, va_list a_Args)
{
    oCCLocaleScope oLocale;
    return std::vsprintf(a_pBuffer, a_pFormat, a_Args);
}
char* GfxStrStrcpy(char* a_pDest, const char* a_pSource)
{
    return std::strcpy(a_pDest, a_pSource);
}
char* GfxStrStrncpy(char* a_pDest, const char* a_pSource, std::size_t a_uCount)
{
    return std::strncpy(a_pDest, a_pSource, a_uCount);
}
char* GfxStrStrcat(char* a_pDest, const char* a_pSource)
{
    return std::strcat(a_pDest, a_pSource);
}
char* GfxStrStrncat(char* a_pDest, const char* a_pSource, std::size_t a_uCount)
{
    return std::strncat(a_pDest, a_pSource, a_uCount);
}
char* GfxStrStrrchr(const char* a_pText, int a_iChar)
{
    return const_cast<char*>(std::strrchr(a_pText, a_iChar));
}
char* GfxStrStrchr(const char* a_pText, int a_iChar)
{
    return const_cast<char*>(std::strchr(a_pText, a_iChar));
}
char* GfxStrStrstr(const char* a_pText, const char* a_pFind)
{
    return const_cast<char*>(std::strstr(a_pText, a_pFind));
}
int GfxStrStrcmp(const char* a_pA, const char* a_pB)
{
    return oStrCmp(a_pA, a_pB);
}
int GfxStrStrncmp(const char* a_pA, const char* a_pB, std::size_t a_uCount)
{
    const std::size_t uMax = std::numeric_limits<std::uint32_t>::max();
    // oStrNCmp is given a 32-bit count, so a larger one is capped; a plain cast would turn
    // 0x100000001 into 1.
    return oStrNCmp(a_pA, a_pB, std::uint32_t(a_uCount < uMax ? a_uCount : uMax));
}
int GfxStrStricmp(const char* a_pA, const char* a_pB)
{
    return oStrICmp(a_pA, a_pB);
}
std::size_t GfxStrStrlen(const char* a_pText)
{
    return std::strlen(a_pText);
}
char* GfxStrStrupr(char* a_pText)
{
    for (char* p = a_pText; *p; ++p)
        *p = oToUpperChar(*p);
    return a_pText;
}
char* GfxStrStrlwr(char* a_pText)
{
    for (char* p = a_pText; *p; ++p)
        *p = oToLowerChar(*p);
    return a_pText;
}
char* GfxStrStrtok(char* a_pText, const char* a_pDelimiters)
{
    // Each thread has its own resume position, so threads do not disturb each other, but one
    // thread can split only one text at a time. A null text continues the last one.
    thread_local char* s_pGfxTokenRest = nullptr;
    return strtok_r(a_pText, a_pDelimiters, &s_pGfxTokenRest);
}
int GfxStrSscanf(const char* a_pText, const char* a_pFormat, ...)
{
    oCCLocaleScope oLocale;
    va_list Args;
    va_start(Args, a_pFormat);
    const int iResult = std::vsscanf(a_pText, a_pFormat, Args);
    va_end(Args);
    return iResult;
}

// The entries are matched to the members by position, so their order must follow the declaration
// of GfxStringFunctions.
constexpr GfxStringFunctions s_oGfxStringFunctions{
    &GfxStrSprintf, &GfxStrVsprintf, &GfxStrStrcpy, &GfxStrStrncpy, &GfxStrStrcat,  &GfxStrStrncat,
    &GfxStrStrrchr, &GfxStrStrchr,   &GfxStrStrstr, &GfxStrStrcmp,  &GfxStrStrncmp, &GfxStrStricmp,
    &GfxStrStrlen,  &GfxStrStrupr,   &GfxStrStrlwr, &GfxStrStrtok,  &GfxStrSscanf};

// --- Free lists: the plain pair --------------------------------------------------

void* GfxFreeListAllocPlain(GfxFreeList* a_pList, std::uint32_t a_uHint)
{
    return GfxMalloc(a_pList->m_uEntrySize, a_uHint);
}
GfxFreeList* GfxFreeListFreePlain(GfxFreeList* a_pList, void* a_pEntry)
{
    GfxFree(a_pEntry);
    return a_pList;
}

// --- Modules -------------------------------------------------------------------

// Module 0x40D keeps no data.
std::int32_t s_iGfxCountModuleOpens = 0;
void* GfxCountModuleOpen(void* a_pInstance, std::int32_t, std::int32_t)
{
    ++s_iGfxCountModuleOpens;
    return a_pInstance;
}
void* GfxCountModuleClose(void* a_pInstance, std::int32_t, std::int32_t)
{
    --s_iGfxCountModuleOpens;
    return a_pInstance;
}

// What one module hands to GfxEngineRegisterModule: its id, the bytes it needs in the engine
// block, and the functions run at start and stop.
struct SGfxCoreModule
{
    std::uint32_t m_uId;
    std::int32_t m_iSize;
    GfxPluginConstructFn m_pfnOpen;
    GfxPluginConstructFn m_pfnClose;
};

// Registration order: the order of the opens at start, the reverse of the
// closes at stop. Slots that hold pointers take their real size here.
const SGfxCoreModule s_aGfxCoreModules[] = {
    {0x40F, sizeof(GfxError), &GfxErrorModuleOpen, &GfxErrorModuleClose},
    {0x401, sizeof(GfxMathModule), &GfxMathModuleOpen, &GfxMathModuleClose},
    {0x40D, 0, &GfxCountModuleOpen, &GfxCountModuleClose},
    {0x402, sizeof(GfxMatrixModule), &GfxMatrixModuleOpen, &GfxMatrixModuleClose},
    {0x403, sizeof(GfxFrameModule), &GfxFrameModuleOpen, &GfxFrameModuleClose},
    {0x404, sizeof(GfxFreeList*), &GfxStreamModuleOpen, &GfxStreamModuleClose},
    {0x405, sizeof(GfxFreeList*), &GfxCameraModuleOpen, &GfxCameraModuleClose},
    {0x406, sizeof(GfxImageModule), &GfxImageModuleOpen, &GfxImageModuleClose},
    {0x407, sizeof(GfxRasterModule), &GfxRasterModuleOpen, &GfxRasterModuleClose},
    {0x408, sizeof(GfxTextureModule), &GfxTextureModuleOpen, &GfxTextureModuleClose},
    {0x409, sizeof(GfxPipelineModule), &GfxPipelineModuleOpen, &GfxPipelineModuleClose},
    {0x412, sizeof(GfxFreeList*), &GfxNamedSectionModuleOpen, &GfxNamedSectionModuleClose},
    {0x40A, sizeof(GfxIm3DModule), &GfxIm3DModuleOpen, &GfxIm3DModuleClose},
    {0x40B, sizeof(GfxResArena), &GfxResArenaModuleOpen, &GfxResArenaModuleClose},
};

// The control function of the current instance's device record, or the
// built-in device's before the record is filled.
int GfxEngineControl(int a_iCode, void* a_pOut, void* a_pIn, int a_iInteger)
{
    GfxDeviceControlFn pfnControl = g_pGfxEngine->m_oDevice.m_pfnControl;
    if (!pfnControl)
        pfnControl = GfxDeviceGet()->m_pfnControl;
    // With no control function at all the answer is 0, which callers treat as a refusal. The
    // current instance must not be null here.
    return pfnControl && pfnControl(a_iCode, a_pOut, a_pIn, a_iInteger);
}

void GfxEngineResetDirtyHead(GfxEngine* a_pEngine)
{
    // A list head linked to itself is an empty list. This has to follow each copy of the engine
    // record, because the copied links still point into the old record.
    a_pEngine->m_oDirtyFrames.m_pNext = &a_pEngine->m_oDirtyFrames;
    a_pEngine->m_oDirtyFrames.m_pPrev = &a_pEngine->m_oDirtyFrames;
}
} // namespace

int GfxEngineInit(const GfxMemoryFunctions* a_pMemory)
{
    // The state of whatever instance is current: an open engine must not lose
    // its dynamic instance to a second init.
    if (g_pGfxEngine && g_pGfxEngine->m_iState != GfxEngineStateNone)
        return 0;
    g_pGfxEngine = &s_oGfxStaticEngine;
    GfxEngine* pEngine = g_pGfxEngine;
    pEngine->m_pfnFreeListAlloc = &GfxFreeListAllocPlain;
    pEngine->m_pfnFreeListFree = &GfxFreeListFreePlain;
    GfxFreeListPreallocOff();
    pEngine->m_uResArenaSize = 0x800000;
    GfxEngineResetDirtyHead(pEngine);
    pEngine->m_oStrings = s_oGfxStringFunctions;
    // Memory opens before the registry, and a failure closes what was opened in reverse order. The
    // state is still GfxEngineStateNone then, so the init can be tried again.
    if (!GfxMemoryOpen(a_pMemory))
        return 0;
    if (!GfxRegistrySystemOpen())
    {
        GfxMemoryClose();
        return 0;
    }
    // Starts again from the bare engine size, so that an init after a term does not build on what
    // the registry held before.
    g_oGfxEngineRegistry = GfxPluginRegistryOfSize(sizeof(GfxEngine));
    for (const SGfxCoreModule& rModule : s_aGfxCoreModules)
    {
        if (GfxEngineRegisterModule(rModule.m_iSize, rModule.m_uId, rModule.m_pfnOpen, rModule.m_pfnClose) < 0)
        {
            GfxRegistrySystemClose();
            GfxMemoryClose();
            return 0;
        }
    }
    pEngine->m_iState = GfxEngineStateInitialised;
    return 1;
}

int GfxEngineOpen(void* a_pParameter)
{
    if (!g_pGfxEngine)
        g_pGfxEngine = &s_oGfxStaticEngine;
    if (g_pGfxEngine->m_iState != GfxEngineStateInitialised)
    {
        GfxErrorSetCode(E_GFX_BADENGINESTATE);
        return 0;
    }
    if (!a_pParameter)
    {
        GfxErrorSetCode(E_GFX_NULLP);
        return 0;
    }
    // The registry size counts the module data too, so modules have to be registered before this
    // point to have room in the block.
    auto* pDynamic = static_cast<GfxEngine*>(GfxMalloc(std::size_t(g_oGfxEngineRegistry.m_iSize), GfxHintGlobal));
    if (!pDynamic)
        return 0;
    // Only the engine record is copied below; the module data behind it starts as zeros.
    std::memset(static_cast<void*>(pDynamic), 0, std::size_t(g_oGfxEngineRegistry.m_iSize));
    std::memcpy(static_cast<void*>(pDynamic), &s_oGfxStaticEngine, sizeof(GfxEngine));
    GfxEngineResetDirtyHead(pDynamic);
    // Must come before the device calls, as GfxEngineControl reads the current instance.
    g_pGfxEngine = pDynamic;
    GfxDevice* pBuiltIn = GfxDeviceGet();
    // Code 4 offers the device record to be filled, with the memory functions as input. A refusal
    // is only recorded; GfxEngineControl then uses the built-in device as long as the record has
    // no control function.
    if (!pBuiltIn->m_pfnControl || !pBuiltIn->m_pfnControl(4, &pDynamic->m_oDevice, &pDynamic->m_oMemory, 0))
        GfxErrorSetCoreLocal(GfxErrDeviceRefused);
    if (!GfxEngineControl(0, nullptr, a_pParameter, 0))
    {
        GfxErrorSetCoreLocal(GfxErrDeviceRefused);
        // Undoes the open. The record goes back to the static instance before the block is freed,
        // and its state is still GfxEngineStateInitialised, so another open can follow.
        g_pGfxEngine = &s_oGfxStaticEngine;
        std::memcpy(static_cast<void*>(&s_oGfxStaticEngine), pDynamic, sizeof(GfxEngine));
        GfxEngineResetDirtyHead(&s_oGfxStaticEngine);
        GfxFree(pDynamic);
        return 0;
    }
    // A refusal to fill the standard functions is recorded as an error, yet the open succeeds.
    if (!GfxEngineControl(11, pDynamic->m_apfnStandard, nullptr, GfxStandardFunctionCount))
        GfxErrorSetCoreLocal(GfxErrDeviceRefused);
    ++s_iGfxOpenCount;
    pDynamic->m_iState = GfxEngineStateOpened;
    return 1;
}

int GfxEngineStart()
{
    // A module's open that starts the engine again or closes it (while the
    // modules are being opened, the engine is still opened) is refused: each
    // module opens once, over the engine record the start stands on.
    if (!g_pGfxEngine || g_pGfxEngine->m_iState != GfxEngineStateOpened || s_bGfxEngineStarting)
    {
        GfxErrorSetCode(E_GFX_BADENGINESTATE);
        return 0;
    }
    // Code 2 precedes the module opens; code 3 answers it, both when those opens fail and after a
    // stop.
    if (!GfxEngineControl(2, nullptr, nullptr, 0))
    {
        GfxErrorSetCoreLocal(GfxErrDeviceRefused);
        return 0;
    }
    // The state stays GfxEngineStateOpened during the module opens, so only this flag tells a
    // nested start or close from a valid one.
    s_bGfxEngineStarting = true;
    const bool bOpened = GfxRegistryConstruct(&g_oGfxEngineRegistry, g_pGfxEngine) != nullptr;
    s_bGfxEngineStarting = false;
    if (bOpened)
    {
        // A gamma of 0 or below in the device record counts as not given and becomes 1.
        GfxImageSetGamma(g_pGfxEngine->m_oDevice.m_fGamma > 0.0f ? g_pGfxEngine->m_oDevice.m_fGamma : 1.0f);
        GfxEngineControl(17, nullptr, nullptr, 0);
        g_pGfxEngine->m_iState = GfxEngineStateStarted;
        return 1;
    }
    // The state was not changed, so the engine stays opened and can be started again or closed.
    if (!GfxEngineControl(3, nullptr, nullptr, 0))
        GfxErrorSetCoreLocal(GfxErrDeviceRefused);
    return 0;
}

int GfxEngineStop()
{
    // A module's close that stops the engine again (while the modules are
    // being closed) is refused: each module closes once. So is a callback of
    // an extension chunk's walk: the stream module holds the stream walked.
    if (!g_pGfxEngine || g_pGfxEngine->m_iState != GfxEngineStateStarted || s_bGfxEngineStopping
        || GfxRegistryStreamWalkRunning())
    {
        GfxErrorSetCode(E_GFX_BADENGINESTATE);
        return 0;
    }
    // Sent while the modules still have their data; the answer is ignored.
    GfxEngineControl(18, nullptr, nullptr, 0);
    s_bGfxEngineStopping = true;
    GfxRegistryDestruct(&g_oGfxEngineRegistry, g_pGfxEngine);
    s_bGfxEngineStopping = false;
    // The modules are closed whatever the device answers: the engine must not
    // stay "started" without their data.
    g_pGfxEngine->m_iState = GfxEngineStateOpened;
    // A 0 returned from here still leaves the engine opened, so a close can follow.
    if (!GfxEngineControl(3, nullptr, nullptr, 0))
    {
        GfxErrorSetCoreLocal(GfxErrDeviceRefused);
        return 0;
    }
    return 1;
}

int GfxEngineClose()
{
    if (!g_pGfxEngine || g_pGfxEngine->m_iState != GfxEngineStateOpened || s_bGfxEngineStarting)
    {
        GfxErrorSetCode(E_GFX_BADENGINESTATE);
        return 0;
    }
    if (!GfxEngineControl(1, nullptr, nullptr, 0))
    {
        GfxErrorSetCoreLocal(GfxErrDeviceRefused);
        return 0;
    }
    GfxEngine* pDynamic = g_pGfxEngine;
    g_pGfxEngine = &s_oGfxStaticEngine;
    // Only the engine record survives; the module data behind it goes with the block. The copy
    // brings GfxEngineStateOpened along, so the state is set after it.
    std::memcpy(static_cast<void*>(&s_oGfxStaticEngine), pDynamic, sizeof(GfxEngine));
    GfxEngineResetDirtyHead(&s_oGfxStaticEngine);
    GfxFree(pDynamic);
    --s_iGfxOpenCount;
    s_oGfxStaticEngine.m_iState = GfxEngineStateInitialised;
    return 1;
}

int GfxEngineTerm()
{
    if (s_iGfxOpenCount != 0)
        return 0;
    if (!g_pGfxEngine)
        g_pGfxEngine = &s_oGfxStaticEngine;
    // Without an init there is nothing to close and the call just succeeds; a second term does the
    // same.
    if (g_pGfxEngine->m_iState != GfxEngineStateNone)
    {
        GfxRegistrySystemClose();
        GfxMemoryClose();
    }
    g_pGfxEngine->m_iState = GfxEngineStateNone;
    return 1;
}

std::int32_t GfxEngineRegisterModule(std::int32_t a_iSize, std::uint32_t a_uId, GfxPluginConstructFn a_pfnOpen,
                                     GfxPluginConstructFn a_pfnClose)
{
    return GfxRegistryRegisterExtension(&g_oGfxEngineRegistry, a_iSize, a_uId, a_pfnOpen, a_pfnClose, nullptr);
}

std::uint32_t GfxEngineGetVersion()
{
    return GfxLibraryVersion;
}

std::int32_t GfxEngineGetOpenCount()
{
    return s_iGfxOpenCount;
}

std::int32_t GfxEngineGetState()
{
    return g_pGfxEngine ? g_pGfxEngine->m_iState : GfxEngineStateNone;
}

std::int32_t GfxCountModuleGetOpenCount()
{
    return s_iGfxCountModuleOpens;
}

int GfxEngineDeviceControlDefaults(int a_iCode, GfxDeviceControlFn a_pfnControl, void* a_pOut, void* a_pIn,
                                   int a_iInteger)
{
    // The device given goes first; the answers below stand in only when it refuses or is null.
    if (a_pfnControl && a_pfnControl(a_iCode, a_pOut, a_pIn, a_iInteger))
        return 1;
    switch (a_iCode)
    {
    // The defaults describe a device with a single subsystem, number 0: a count of 1 here, its
    // name for code 14, a current index of 0 for code 15, and a selection that accepts 0 alone for
    // code 16.
    case 13:
        if (a_pOut)
            *static_cast<std::int32_t*>(a_pOut) = 1;
        return 1;
    case 14:
        if (a_iInteger != 0 || !a_pOut)
            return 0;
        std::memcpy(a_pOut, GfxOnlySubsystemName, sizeof(GfxOnlySubsystemName));
        return 1;
    case 15:
        if (a_pOut)
            *static_cast<std::int32_t*>(a_pOut) = 0;
        return 1;
    case 16: return a_iInteger == 0 ? 1 : 0;
    case 17:
    case 18: return 1;
    default: GfxErrorSetCoreLocal(GfxErrDeviceRefused); return 0;
    }
}

// --- Device queries -------------------------------------------------------------

namespace
{
// Asks the current device; false (error 24 recorded when a_bRecord) when it refuses.
bool GfxEngineAsk(int a_iCode, void* a_pOut, int a_iInteger, bool a_bRecord)
{
    if (g_pGfxEngine && GfxEngineControl(a_iCode, a_pOut, nullptr, a_iInteger))
        return true;
    if (a_bRecord)
        GfxErrorSetCoreLocal(GfxErrDeviceRefused);
    return false;
}

std::int32_t GfxEngineAskValue(int a_iCode)
{
    // A device that agrees without writing a value yields 0; a refusal gives -1.
    std::int32_t iValue = 0;
    return GfxEngineAsk(a_iCode, &iValue, 0, true) ? iValue : -1;
}
} // namespace

std::int32_t GfxEngineGetNumVideoModes()
{
    return GfxEngineAskValue(5);
}

GfxVideoModeInfo* GfxEngineGetVideoModeInfo(GfxVideoModeInfo* a_pOut, std::int32_t a_iMode)
{
    return a_pOut && GfxEngineAsk(6, a_pOut, a_iMode, true) ? a_pOut : nullptr;
}

int GfxEngineUseVideoMode()
{
    return GfxEngineAsk(7, nullptr, 0, true) ? 1 : 0;
}

int GfxEngineDeviceCommand8(std::int32_t a_iInteger)
{
    return GfxEngineAsk(8, nullptr, a_iInteger, true) ? 1 : 0;
}

std::int32_t GfxEngineGetCurrentVideoMode()
{
    return GfxEngineAskValue(10);
}

std::int32_t GfxEngineGetDeviceValue12()
{
    return GfxEngineAskValue(12);
}

std::int32_t GfxEngineGetNumSubsystems()
{
    // A refusal is not an error here: the count is then 1, matching the default for code 13.
    std::int32_t iCount = 1;
    return GfxEngineAsk(13, &iCount, 0, false) ? iCount : 1;
}

char* GfxEngineGetSubsystemInfo(char* a_pBuffer, std::int32_t a_iSubsystem)
{
    if (!a_pBuffer)
        return nullptr;
    if (GfxEngineAsk(14, a_pBuffer, a_iSubsystem, false))
        return a_pBuffer;
    // Subsystem 0 keeps its name even when the device refuses. For other numbers the error is
    // recorded here, since GfxEngineAsk was told not to.
    if (a_iSubsystem == 0)
    {
        g_pGfxEngine->m_oStrings.m_pfnStrcpy(a_pBuffer, GfxOnlySubsystemName);
        return a_pBuffer;
    }
    GfxErrorSetCoreLocal(GfxErrDeviceRefused);
    return nullptr;
}

std::int32_t GfxEngineGetCurrentSubsystem()
{
    std::int32_t iIndex = 0;
    return GfxEngineAsk(15, &iIndex, 0, false) ? iIndex : 0;
}

int GfxEngineSetSubsystem(std::int32_t a_iSubsystem)
{
    // Choosing subsystem 0 succeeds whatever the device answers, but the device is asked first so
    // that it can act on the choice.
    if (GfxEngineAsk(16, nullptr, a_iSubsystem, false) || a_iSubsystem == 0)
        return 1;
    GfxErrorSetCoreLocal(GfxErrDeviceRefused);
    return 0;
}

std::int32_t GfxEngineGetDeviceValue19()
{
    return GfxEngineAskValue(19);
}

void* GfxEngineGetReservedWord()
{
    return g_pGfxEngine ? g_pGfxEngine->m_pReservedWord : nullptr;
}

std::int32_t GfxEngineGetExtensionOffset(std::uint32_t a_uId)
{
    // A linear search: the first entry with the id wins, and -1 means that none has it.
    for (const GfxPluginEntry* pEntry = g_oGfxEngineRegistry.m_pFirst; pEntry; pEntry = pEntry->m_pNext)
        if (pEntry->m_uId == a_uId)
            return pEntry->m_iOffset;
    return -1;
}

void GfxSetRenderState(int a_iState, std::intptr_t a_iValue)
{
    // The value itself travels in the pointer argument, so an integer is cast and not pointed to.
    // Without an instance or a set function the call does nothing.
    if (g_pGfxEngine && g_pGfxEngine->m_oDevice.m_pfnRenderStateSet)
        g_pGfxEngine->m_oDevice.m_pfnRenderStateSet(nullptr, reinterpret_cast<void*>(a_iValue), a_iState);
}

std::intptr_t GfxGetRenderState(int a_iState)
{
    // Stays 0 when there is no instance or get function, which a caller cannot tell from a state
    // whose value is 0.
    std::intptr_t iValue = 0;
    if (g_pGfxEngine && g_pGfxEngine->m_oDevice.m_pfnRenderStateGet)
        g_pGfxEngine->m_oDevice.m_pfnRenderStateGet(&iValue, nullptr, a_iState);
    return iValue;
}
