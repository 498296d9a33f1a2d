#pragma once

#include <cstdint>

// The graphics library's error record. Every failing operation records one
// {plugin id, code}; only the first error since the last GfxErrorGet is kept,
// later ones are dropped. Codes with bit 31 set are the core codes below
// (stored with plugin id 0); other codes belong to the module that records
// them, which stores its own id (the core's own module-local codes use
// GfxCorePluginId).
//
// The record lives in the slot of the error module (0x40F) while the engine
// is started; before the module opens and after it closes, errors go to a
// record of the library's own, so a failing open or start still reports.

struct GfxError
{
    std::uint32_t m_uPluginId = 0;
    std::uint32_t m_uCode = 0x80000000u;
};

inline constexpr std::uint32_t GfxCorePluginId = 0x1B7;

enum EGfxErrorCode : std::uint32_t
{
    E_GFX_NOERROR = 0x80000000u,
    E_GFX_BADENGINESTATE = 0x80000001u,
    E_GFX_BADOPEN = 0x80000002u,
    E_GFX_BADPARAM = 0x80000003u,
    E_GFX_BADVERSION = 0x80000004u,
    E_GFX_DEBUGSTACK = 0x80000005u,
    E_GFX_DEFAULTPIPELINECREATION = 0x80000006u,
    E_GFX_FRAMENOMATRIX = 0x80000007u,
    E_GFX_INVIMAGEDEPTH = 0x80000008u,
    E_GFX_INVIMAGEFORMAT = 0x80000009u,
    E_GFX_INVIMAGEMASK = 0x8000000Au,
    E_GFX_INVIMAGESIZE = 0x8000000Bu,
    E_GFX_INVRASTERDEPTH = 0x8000000Cu,
    E_GFX_INVRASTERFORMAT = 0x8000000Du,
    E_GFX_INVRASTERLOCKREQ = 0x8000000Eu,
    E_GFX_INVRASTERMIPLEVEL = 0x8000000Fu,
    E_GFX_INVRASTERSIZE = 0x80000010u,
    E_GFX_INVRASTERUNLOCKREQ = 0x80000011u,
    E_GFX_NOFRAME = 0x80000012u,
    E_GFX_NOMEM = 0x80000013u,
    E_GFX_NOMIPMAPGENERATIONCALLBACK = 0x80000014u,
    E_GFX_NOTSSEENABLEDCPU = 0x80000015u,
    E_GFX_NULLP = 0x80000016u,
    E_GFX_PLUGININIT = 0x80000017u,
    E_GFX_PLUGINNOTINIT = 0x80000018u,
    E_GFX_RANGE = 0x80000019u,
    E_GFX_READ = 0x8000001Au,
    E_GFX_REDUNDANT_FUNCTION = 0x8000001Bu,
    E_GFX_WRITE = 0x8000001Cu,
    E_GFX_MESHES_RANGES_OVERLAP = 0x8000001Du,
    E_GFX_STRING_TRUNCATION = 0x8000001Eu,
};

// Module-local codes of the core (plugin id GfxCorePluginId).
enum EGfxCoreErrorCode : std::uint32_t
{
    GfxErrStreamEnded = 5,       // a memory stream or file ended before the bytes asked for
    GfxErrArenaFull = 12,        // the resource arena cannot make room
    GfxErrBadAccessMode = 13,    // unknown stream access mode
    GfxErrBadStreamType = 14,    // unknown stream type
    GfxErrDeviceRefused = 24,    // the device refused a control code
    GfxErrZeroLengthVector = 25, // a zero-length vector was normalised
};

// Records the error when none is pending: a core code (bit 31) is stored with
// plugin id 0, another with the record's plugin id. Returns a_pError.
const GfxError* GfxErrorSet(const GfxError* a_pError);
// Shorthands: a core code, and a module-local code of the core.
void GfxErrorSetCode(std::uint32_t a_uCode);
void GfxErrorSetCoreLocal(std::uint32_t a_uCode);
// Copies the pending error out and resets the record to {0, E_GFX_NOERROR}.
GfxError* GfxErrorGet(GfxError* a_pOut);

// The error module (0x40F): open records the slot offset, counts the open and
// clears the record; close counts down.
void* GfxErrorModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxErrorModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
