#pragma once

#include <cstdint>

// Plugin registries: every object kind of the library can carry extension
// slots. An extension registers a slot of extra bytes with the kind's registry
// (while no engine instance is open) together with callbacks that construct,
// destroy and copy the slot and read and write it as a sub-chunk of the
// object's extension chunk (type 3). Objects are allocated with the
// registry's full size; registration order fixes offsets, constructor order
// and the order of sub-chunks.
//
// Slots take their size rounded up to 4; a slot whose size is a multiple of 8
// (it holds pointers) is also placed at an offset that is a multiple of 8.

class oCLifeAnchor;
struct GfxStream;
struct GfxPluginRegistry;

using GfxPluginConstructFn = void* (*)(void* a_pObject, std::int32_t a_iOffset, std::int32_t a_iSize);
using GfxPluginCopyFn = void* (*)(void* a_pDest, const void* a_pSource, std::int32_t a_iOffset, std::int32_t a_iSize);
using GfxPluginStreamFn = GfxStream* (*)(GfxStream* a_pStream, std::int32_t a_iLength, void* a_pObject,
                                         std::int32_t a_iOffset, std::int32_t a_iSize);
using GfxPluginStreamSizeFn = std::int32_t (*)(const void* a_pObject, std::int32_t a_iOffset, std::int32_t a_iSize);
using GfxPluginAlwaysFn = void* (*)(void* a_pObject, std::int32_t a_iOffset, std::int32_t a_iSize);
using GfxPluginRightsFn = int (*)(void* a_pObject, std::int32_t a_iOffset, std::int32_t a_iSize,
                                  std::uint32_t a_uExtraData);

struct GfxPluginEntry
{
    std::int32_t m_iOffset;
    std::int32_t m_iSize;
    std::uint32_t m_uId;
    GfxPluginStreamFn m_pfnRead;
    GfxPluginStreamFn m_pfnWrite;
    GfxPluginStreamSizeFn m_pfnStreamSize;
    GfxPluginAlwaysFn m_pfnAlways;
    GfxPluginRightsFn m_pfnRights;
    GfxPluginConstructFn m_pfnConstruct;
    GfxPluginConstructFn m_pfnDestruct;
    GfxPluginCopyFn m_pfnCopy;
    GfxPluginEntry* m_pNext;
    GfxPluginEntry* m_pPrev;
    GfxPluginRegistry* m_pRegistry;
};

struct GfxPluginRegistry
{
    std::int32_t m_iSize;     // base record plus every slot
    std::int32_t m_iBaseSize;
    std::int32_t m_iMaxSize;  // 0: none
    std::int32_t m_iMaxFixed; // 1 once a maximum was reserved
    GfxPluginEntry* m_pFirst;
    GfxPluginEntry* m_pLast;
};

// A registry of an object kind whose base record has that size.
constexpr GfxPluginRegistry GfxPluginRegistryOfSize(std::int32_t a_iBaseSize)
{
    return GfxPluginRegistry{a_iBaseSize, a_iBaseSize, 0, 0, nullptr, nullptr};
}

// The slot's offset, or -1: when the registry system is not open, when an
// engine instance is open (E_GFX_PLUGININIT), when the maximum size would be
// passed, or when no entry can be taken. The same id twice records
// E_GFX_PLUGININIT and returns the existing offset.
std::int32_t GfxRegistryRegisterExtension(GfxPluginRegistry* a_pRegistry, std::int32_t a_iSize, std::uint32_t a_uId,
                                          GfxPluginConstructFn a_pfnConstruct, GfxPluginConstructFn a_pfnDestruct,
                                          GfxPluginCopyFn a_pfnCopy);
// The entry's offset, or -1 when no entry has that id.
std::int32_t GfxRegistrySetStreamCallbacks(GfxPluginRegistry* a_pRegistry, std::uint32_t a_uId, GfxPluginStreamFn a_pfnRead,
                                           GfxPluginStreamFn a_pfnWrite, GfxPluginStreamSizeFn a_pfnSize);
std::int32_t GfxRegistrySetAlwaysCallback(GfxPluginRegistry* a_pRegistry, std::uint32_t a_uId, GfxPluginAlwaysFn a_pfnAlways);
std::int32_t GfxRegistrySetRightsCallback(GfxPluginRegistry* a_pRegistry, std::uint32_t a_uId, GfxPluginRightsFn a_pfnRights);
std::int32_t GfxRegistryGetOffset(const GfxPluginRegistry* a_pRegistry, std::uint32_t a_uId);

// Constructors in registration order, over the entries present at the start
// (one a constructor registers is not called); when one fails, the
// destructors of the entries before it run (nearest first) and the result
// is null. A constructor that closes the registry system (GfxEngineTerm) or,
// with the object's anchor given, ends the object: null, nothing more is
// called; the caller checks its own guard on the object before it frees it.
[[nodiscard]] GfxPluginRegistry* GfxRegistryConstruct(GfxPluginRegistry* a_pRegistry, void* a_pObject,
                                                      const oCLifeAnchor* a_pLife = nullptr);
// Destructors in reverse registration order. One run while no engine
// instance is open may register entries (not called by this destruction) or
// close the registry system (GfxEngineTerm): the entries left are not called.
// With the object's anchor given, one that ends the object (frees it) ends
// the walk: the caller checks its own guard before it touches the object.
GfxPluginRegistry* GfxRegistryDestruct(GfxPluginRegistry* a_pRegistry, void* a_pObject, const oCLifeAnchor* a_pLife = nullptr);
// Copies the slots in registration order, over the entries present at the
// start (one a callback registers is not called). A copy callback may
// destroy the destination or the source: with their anchors given (either
// may be null) the copy stops once one of them ended, and it stops at a
// callback that answers null or closes the registry system. Null then (the rest of the slots are not copied); the caller
// checks its own guard on the destination before it tears the copy down.
[[nodiscard]] GfxPluginRegistry* GfxRegistryCopy(GfxPluginRegistry* a_pRegistry, void* a_pDest, const void* a_pSource,
                                                 const oCLifeAnchor* a_pDestLife = nullptr, const oCLifeAnchor* a_pSourceLife = nullptr);

// The object's extension chunk: a header {3, payload, stamp}, then per entry
// whose size callback gives n > 0 a sub-chunk {id, n, stamp} with n bytes.
// Over the entries present at the start (one a callback registers is not
// called); a callback that closes the registry system (GfxEngineTerm) or,
// with the object's anchor given, ends the object ends the write: null.
[[nodiscard]] GfxPluginRegistry* GfxRegistryWriteChunk(GfxPluginRegistry* a_pRegistry, GfxStream* a_pStream, const void* a_pObject,
                                                       const oCLifeAnchor* a_pLife = nullptr);
// What GfxRegistryGetChunkSize answers when it has no size to give.
inline constexpr std::int32_t GfxRegistryChunkSizeFailed = -1;
// The payload the write gives, over the entries present at the start, or
// GfxRegistryChunkSizeFailed: a size callback closed the registry system or,
// with the object's anchor given, ended the object (the sum stops there and
// the caller touches nothing of the object), or the payload would not fit a
// chunk's 32-bit length (E_GFX_WRITE). Callers fail on it.
[[nodiscard]] std::int32_t GfxRegistryGetChunkSize(const GfxPluginRegistry* a_pRegistry, const void* a_pObject,
                                     const oCLifeAnchor* a_pLife = nullptr);
// A chunk's length of a fixed part and an extension chunk's payload (the
// size's answer above): 0, no length, when that answer is no size or the
// length would not fit 32 bits.
[[nodiscard]] constexpr std::uint32_t GfxChunkLengthWithExtensions(std::uint64_t a_uFixed, std::int32_t a_iExtensions)
{
    if (a_iExtensions < 0)
        return 0;
    const std::uint64_t uLength = a_uFixed + std::uint64_t(a_iExtensions);
    return uLength > UINT32_MAX ? 0 : std::uint32_t(uLength);
}
// Finds the next extension chunk and hands each sub-chunk to the entry of its
// id (others are skipped), then calls every always callback (of the entries
// present when they start). A sub-chunk longer than what is left of the
// chunk fails; each read callback ends at its sub-chunk's end (bytes it left
// are skipped; reading past it fails). A callback that closes the registry
// system or, with the object's anchor given, ends the object ends the read:
// null, nothing more is called; the caller checks its own guard on the
// object before it frees it.
[[nodiscard]] GfxPluginRegistry* GfxRegistryReadChunk(GfxPluginRegistry* a_pRegistry, GfxStream* a_pStream, void* a_pObject,
                                                      const oCLifeAnchor* a_pLife = nullptr);
// True while a read, write or size walk of an extension chunk runs: its
// callbacks may not stop the engine (GfxEngineStop refuses), whose stream
// module holds the stream; nor close the stream walked (GfxStreamClose
// refuses it while its walk runs).
[[nodiscard]] bool GfxRegistryStreamWalkRunning();
// Finds the next extension chunk and skips it whole; non-zero on success.
int GfxRegistrySkipChunk(GfxStream* a_pStream);
GfxPluginRegistry* GfxRegistryInvokeRights(GfxPluginRegistry* a_pRegistry, std::uint32_t a_uId, void* a_pObject,
                                           std::uint32_t a_uExtraData);
// Only while nothing is registered on the registry: sets the maximum size to
// base + extra bytes when none is set or the extra bytes are below it.
int GfxRegistryReserve(GfxPluginRegistry* a_pRegistry, std::int32_t a_iExtraBytes);

void GfxRegistrySystemSetFreeListParams(std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uPrealloc);
int GfxRegistrySystemOpen();
// Resets every registry that received registrations to its base size.
int GfxRegistrySystemClose();
