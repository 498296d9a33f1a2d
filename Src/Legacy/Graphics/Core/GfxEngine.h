#pragma once

#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxPluginRegistry.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>

// The graphics library's engine instance: all of the library's global state,
// a fixed part followed by the slots of the engine's modules. A static
// instance is current from program start until GfxEngineOpen and again after
// GfxEngineClose; while open, a dynamic instance sized by the engine registry
// (fixed part plus every module slot) is current.
//
// States: 0 not initialised -> 1 initialised (GfxEngineInit: memory, free
// lists, registries) -> 2 opened (GfxEngineOpen: dynamic instance, device
// open) -> 3 started (GfxEngineStart: every module opened in registration
// order). Stop, close and terminate walk back. Modules and extension slots are
// registered only while no instance is open.
//
// One thread at a time uses the library; the lifecycle takes no lock.

inline constexpr std::uint32_t GfxLibraryVersion = 0x37002;
inline constexpr std::uint32_t GfxLibraryBuild = 0x65;

// The device's control function: (code, out, in, integer) -> non-zero on success.
using GfxDeviceControlFn = int (*)(int a_iCode, void* a_pOut, void* a_pIn, int a_iInteger);
// Every entry of the standard function table: (out or object, object, integer).
using GfxStandardFn = int (*)(void* a_pOut, void* a_pObject, int a_iInteger);
inline constexpr int GfxStandardFunctionCount = 29;
// Render-state and immediate entries of the device record; their arguments
// are the business of the code that calls them.
using GfxDeviceEntryFn = int (*)(void* a_pA, void* a_pB, int a_iInteger);

struct GfxDevice
{
    float m_fGamma;
    GfxDeviceControlFn m_pfnControl;
    float m_fZBufferNear;
    float m_fZBufferFar;
    GfxDeviceEntryFn m_pfnRenderStateSet;
    GfxDeviceEntryFn m_pfnRenderStateGet;
    GfxDeviceEntryFn m_pfnIm2dLine;
    GfxDeviceEntryFn m_pfnIm2dTriangle;
    GfxDeviceEntryFn m_pfnIm2dPrimitive;
    GfxDeviceEntryFn m_pfnIm2dIndexedPrimitive;
    GfxDeviceEntryFn m_apfnIm3d[4];
};

// The engine's string functions ("C" locale).
struct GfxStringFunctions
{
    int (*m_pfnSprintf)(char* a_pBuffer, const char* a_pFormat, ...);
    int (*m_pfnVsprintf)(char* a_pBuffer, const char* a_pFormat, va_list a_Args);
    char* (*m_pfnStrcpy)(char* a_pDest, const char* a_pSource);
    char* (*m_pfnStrncpy)(char* a_pDest, const char* a_pSource, std::size_t a_uCount);
    char* (*m_pfnStrcat)(char* a_pDest, const char* a_pSource);
    char* (*m_pfnStrncat)(char* a_pDest, const char* a_pSource, std::size_t a_uCount);
    char* (*m_pfnStrrchr)(const char* a_pText, int a_iChar);
    char* (*m_pfnStrchr)(const char* a_pText, int a_iChar);
    char* (*m_pfnStrstr)(const char* a_pText, const char* a_pFind);
    int (*m_pfnStrcmp)(const char* a_pA, const char* a_pB);
    int (*m_pfnStrncmp)(const char* a_pA, const char* a_pB, std::size_t a_uCount);
    int (*m_pfnStricmp)(const char* a_pA, const char* a_pB);
    std::size_t (*m_pfnStrlen)(const char* a_pText);
    char* (*m_pfnStrupr)(char* a_pText);
    char* (*m_pfnStrlwr)(char* a_pText);
    char* (*m_pfnStrtok)(char* a_pText, const char* a_pDelimiters);
    int (*m_pfnSscanf)(const char* a_pText, const char* a_pFormat, ...);
};

struct GfxEngine
{
    void* m_pCurrentCamera; // the camera between its begin-update and end-update
    // The world library's words: the world of the camera being updated, the
    // render frame counter (16 bits used) and one word it does not use.
    void* m_pCurrentWorld;
    std::uintptr_t m_uRenderFrame;
    void* m_pWorldUnused;
    GfxDevice m_oDevice;
    GfxStandardFn m_apfnStandard[GfxStandardFunctionCount];
    GfxLink m_oDirtyFrames; // head of the circular dirty-frame list
    GfxStringFunctions m_oStrings;
    GfxMemoryFunctions m_oMemory;
    void* (*m_pfnFreeListAlloc)(GfxFreeList* a_pList, std::uint32_t a_uHint);
    GfxFreeList* (*m_pfnFreeListFree)(GfxFreeList* a_pList, void* a_pEntry);
    void* m_pReservedWord; // returned unchanged by GfxEngineGetReservedWord
    std::int32_t m_iState;
    std::uint32_t m_uResArenaSize;
    // module slots follow (8-aligned: sizeof is a multiple of 8)
};
static_assert(sizeof(GfxEngine) % 8 == 0);

enum EGfxEngineState : std::int32_t
{
    GfxEngineStateNone = 0,
    GfxEngineStateInitialised = 1,
    GfxEngineStateOpened = 2,
    GfxEngineStateStarted = 3,
};

// The current instance (never null once GfxEngineInit ran).
extern GfxEngine* g_pGfxEngine;
// The engine registry: its object is the instance, its entries the modules.
extern GfxPluginRegistry g_oGfxEngineRegistry;

// The slot of a module at a_iOffset in the current instance.
template <typename T>
T* GfxEngineSlot(std::int32_t a_iOffset)
{
    return reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(g_pGfxEngine) + a_iOffset);
}

// The common header of frames, cameras, lights, atomics, models and texture
// dictionaries.
struct GfxObject
{
    std::uint8_t m_uType; // 0 frame, 4 camera, 6 texture dictionary, ...
    std::uint8_t m_uSubType;
    std::uint8_t m_uFlags;
    std::uint8_t m_uPrivateFlags;
    GfxObject* m_pParent; // the parent frame (frames) or the frame (objects on a frame)
};

// Null selects the default memory functions. 1 on success; 0 when the engine
// is not in state 0 (nothing changes) or a core module cannot register.
int GfxEngineInit(const GfxMemoryFunctions* a_pMemory);
// a_pParameter: the device's open parameter (here the host's window handle).
int GfxEngineOpen(void* a_pParameter);
// A module's open that starts the engine again or closes it is refused (0).
int GfxEngineStart();
// Refused (0, E_GFX_BADENGINESTATE) from a module's close and while an
// extension chunk's stream walk runs (GfxRegistryStreamWalkRunning).
int GfxEngineStop();
int GfxEngineClose();
// 1 when terminated, 0 (nothing changes) while an opened instance exists.
int GfxEngineTerm();
// Registers an engine module (slot size, id, open, close); the slot offset or
// -1. Between GfxEngineInit and GfxEngineOpen only.
std::int32_t GfxEngineRegisterModule(std::int32_t a_iSize, std::uint32_t a_uId, GfxPluginConstructFn a_pfnOpen,
                                     GfxPluginConstructFn a_pfnClose);
// Sets one render state of the device (nothing without an engine); reads one
// (0 without).
void GfxSetRenderState(int a_iState, std::intptr_t a_iValue);
std::intptr_t GfxGetRenderState(int a_iState);
std::uint32_t GfxEngineGetVersion();
std::int32_t GfxEngineGetOpenCount();
std::int32_t GfxEngineGetState();

// Calls the device's control function; when it fails, answers the subsystem
// codes 13 to 18 itself (one subsystem, "Only rendering sub system", current
// 0) and records error 24 for any other code.
int GfxEngineDeviceControlDefaults(int a_iCode, GfxDeviceControlFn a_pfnControl, void* a_pOut, void* a_pIn,
                                   int a_iInteger);

// Device queries of the open engine (control codes 5 to 19). Failures record
// error 24 of the core unless the library answers the code itself.
struct GfxVideoModeInfo
{
    std::int32_t m_iWidth;
    std::int32_t m_iHeight;
    std::int32_t m_iDepth;
    std::uint32_t m_uFlags; // bit 0: one of the legacy engine's selectable screen modes
};
inline constexpr char GfxOnlySubsystemName[] = "Only rendering sub system";

std::int32_t GfxEngineGetNumVideoModes();
GfxVideoModeInfo* GfxEngineGetVideoModeInfo(GfxVideoModeInfo* a_pOut, std::int32_t a_iMode);
int GfxEngineUseVideoMode();
int GfxEngineDeviceCommand8(std::int32_t a_iInteger);
std::int32_t GfxEngineGetCurrentVideoMode();
std::int32_t GfxEngineGetDeviceValue12();
std::int32_t GfxEngineGetNumSubsystems();
// a_pBuffer holds at least sizeof(GfxOnlySubsystemName) characters.
char* GfxEngineGetSubsystemInfo(char* a_pBuffer, std::int32_t a_iSubsystem);
std::int32_t GfxEngineGetCurrentSubsystem();
int GfxEngineSetSubsystem(std::int32_t a_iSubsystem);
std::int32_t GfxEngineGetDeviceValue19();
void* GfxEngineGetReservedWord();
// The offset of the engine slot of the module with that id, or -1.
std::int32_t GfxEngineGetExtensionOffset(std::uint32_t a_uId);

// Module 0x40D: no data; its open and close only count.
std::int32_t GfxCountModuleGetOpenCount();
