#pragma once

// A read hook for the tests of table reads: called as each table is read, it
// keeps the first and changes it (or the table it is handed) as the next one
// is read. With SGfxReusedMemory a table it frees can be rebuilt in its
// storage.
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Extensions/GfxParticleTable.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>

// Memory whose block freed while s_bKeepFreed is set is handed out again
// to the next allocation of its size: a table freed by a hook can be rebuilt
// in its storage.
struct SGfxReusedMemory
{
    static inline GfxMemoryFunctions s_oPlain{};
    static inline std::unordered_map<void*, std::size_t> s_oSizes;
    static inline void* s_pKept = nullptr;
    static inline std::size_t s_uKept = 0;
    static inline bool s_bKeepFreed = false;

    static void* Alloc(std::size_t a_uSize, std::uint32_t a_uHint)
    {
        void* pMemory = nullptr;
        if (s_pKept && a_uSize == s_uKept)
            std::swap(pMemory, s_pKept);
        else
            pMemory = s_oPlain.m_pfnAlloc(a_uSize, a_uHint);
        if (pMemory)
            s_oSizes[pMemory] = a_uSize;
        return pMemory;
    }
    static void Free(void* a_pMemory)
    {
        const auto it = s_oSizes.find(a_pMemory);
        if (it == s_oSizes.end())
        {
            s_oPlain.m_pfnFree(a_pMemory);
            return;
        }
        const std::size_t uSize = it->second;
        s_oSizes.erase(it);
        if (s_bKeepFreed && !s_pKept)
        {
            s_pKept = a_pMemory;
            s_uKept = uSize;
            return;
        }
        s_oPlain.m_pfnFree(a_pMemory);
    }
    SGfxReusedMemory()
    {
        s_oPlain = *GfxMemoryGetFunctions();
        GfxMemoryGetFunctions()->m_pfnAlloc = &Alloc;
        GfxMemoryGetFunctions()->m_pfnFree = &Free;
    }
    ~SGfxReusedMemory()
    {
        s_oPlain.m_pfnFree(s_pKept);
        s_pKept = nullptr;
        s_bKeepFreed = false;
        // What is left was allocated the plain way and is freed so.
        *GfxMemoryGetFunctions() = s_oPlain;
        s_oSizes.clear();
    }
};

enum class EGfxTableHook
{
    Nothing,
    Rename,         // renames the library's first table
    AddSameKey,     // makes a live table of the first table's key
    Free,           // frees the first table
    FreeAndRebuild, // frees it and makes an equal one of its key in its storage
    FreeHanded,     // frees the table it is handed
};
inline EGfxTableHook s_eGfxTableHook = EGfxTableHook::Nothing;
inline GfxParticlePropertyTable* s_pGfxFirstRead = nullptr;
inline GfxParticlePropertyTable* s_pGfxRebuilt = nullptr;
inline void* s_pGfxFreedStorage = nullptr;

inline void GfxActOnTables(GfxParticlePropertyTable* a_pTable)
{
    if (!s_pGfxFirstRead)
    {
        s_pGfxFirstRead = a_pTable;
        return;
    }
    const std::int32_t aiIds[2] = {0, 1}, aiSizes[2] = {16, 12};
    const std::int32_t aiOtherIds[2] = {0, 5}, aiOtherSizes[2] = {16, 32};
    switch (s_eGfxTableHook)
    {
    case EGfxTableHook::Nothing: break;
    case EGfxTableHook::Rename: s_pGfxFirstRead->m_uKey = 0x601; break;
    case EGfxTableHook::AddSameKey: GfxPropertyTableCreate(2, aiOtherIds, aiOtherSizes)->m_uKey = 0x600; break;
    case EGfxTableHook::Free: GfxPropertyTableRelease(s_pGfxFirstRead); break;
    case EGfxTableHook::FreeAndRebuild:
        s_pGfxFreedStorage = s_pGfxFirstRead->m_pBlock;
        SGfxReusedMemory::s_bKeepFreed = true;
        GfxPropertyTableRelease(s_pGfxFirstRead);
        SGfxReusedMemory::s_bKeepFreed = false;
        s_pGfxRebuilt = GfxPropertyTableCreate(2, aiIds, aiSizes);
        s_pGfxRebuilt->m_uKey = 0x600;
        break;
    case EGfxTableHook::FreeHanded: GfxPropertyTableRelease(a_pTable); break;
    }
}
