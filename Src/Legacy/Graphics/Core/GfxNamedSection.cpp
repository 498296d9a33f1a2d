#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxStream.h"

#include <cstring>

namespace
{
std::int32_t s_iGfxSectionOffset = -1;
std::int32_t s_iGfxSectionOpenCount = 0;
std::uint32_t s_uGfxSectionsPerBlock = 16;
std::uint32_t s_uGfxSectionPrealloc = 1;
GfxFreeList s_oGfxSectionListRecord;

GfxFreeList* GfxSectionList()
{
    return s_iGfxSectionOpenCount > 0 ? *GfxEngineSlot<GfxFreeList*>(s_iGfxSectionOffset) : nullptr;
}
} // namespace

GfxNamedSection* GfxNamedSectionCreate()
{
    GfxFreeList* pList = GfxSectionList();
    if (!pList)
        return nullptr;
    auto* pSection = static_cast<GfxNamedSection*>(GfxFreeListAlloc(pList, 0x30412));
    if (pSection)
        pSection->m_acName[0] = 0;
    return pSection;
}

int GfxNamedSectionDestroy(GfxNamedSection* a_pSection)
{
    if (a_pSection && GfxSectionList())
        GfxFreeListFree(GfxSectionList(), a_pSection);
    return 1;
}

char* GfxNamedSectionSetName(char* a_pBuffer, const char* a_pName)
{
    const char* pName = a_pName ? a_pName : "";
    const std::size_t uLength = std::strlen(pName);
    if (uLength >= GfxNamedSectionNameMax)
        return nullptr;
    std::memcpy(a_pBuffer, pName, uLength + 1);
    return a_pBuffer;
}

GfxNamedSection* GfxNamedSectionStreamRead(GfxStream* a_pStream)
{
    std::uint32_t uWord = 0;
    if (!GfxStreamReadExact(a_pStream, &uWord, sizeof(uWord)))
        return nullptr;
    GfxNamedSection* pSection = GfxNamedSectionCreate();
    if (!pSection)
        return nullptr;
    if (!GfxStreamReadString(a_pStream, pSection->m_acName, sizeof(pSection->m_acName)))
    {
        GfxNamedSectionDestroy(pSection);
        return nullptr;
    }
    return pSection;
}

std::uint32_t GfxNamedSectionStreamGetSize(const char* a_pName)
{
    return 4 + 12 + GfxStringChunkLength(a_pName);
}

const char* GfxNamedSectionStreamWriteStart(const char* a_pName, GfxStream* a_pStream)
{
    const std::uint32_t uOne = 1;
    if (!GfxStreamWriteChunkHeader(a_pStream, GfxChunkNamedSectionStart, GfxNamedSectionStreamGetSize(a_pName),
                                   GfxLibraryVersion)
        || !GfxStreamWriteWords(a_pStream, &uOne, sizeof(uOne)) || !GfxStreamWriteString(a_pStream, a_pName))
        return nullptr;
    return a_pName ? a_pName : "";
}

GfxStream* GfxNamedSectionStreamWriteEnd(GfxStream* a_pStream)
{
    return GfxStreamWriteChunkHeader(a_pStream, GfxChunkNamedSectionEnd, 0, GfxLibraryVersion);
}

void* GfxNamedSectionModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    GfxFreeList* pList = GfxFreeListCreate(sizeof(GfxNamedSection), s_uGfxSectionsPerBlock, 0, s_uGfxSectionPrealloc,
                                           &s_oGfxSectionListRecord, 0x40412);
    if (!pList)
        return nullptr;
    s_iGfxSectionOffset = a_iOffset;
    *reinterpret_cast<GfxFreeList**>(static_cast<unsigned char*>(a_pInstance) + a_iOffset) = pList;
    ++s_iGfxSectionOpenCount;
    return a_pInstance;
}

void* GfxNamedSectionModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    auto** ppList = reinterpret_cast<GfxFreeList**>(static_cast<unsigned char*>(a_pInstance) + a_iOffset);
    GfxFreeListDestroy(*ppList);
    *ppList = nullptr;
    if (s_iGfxSectionOpenCount > 0)
        --s_iGfxSectionOpenCount;
    return a_pInstance;
}

void GfxNamedSectionSetFreeListParams(std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uPrealloc)
{
    s_uGfxSectionsPerBlock = a_uEntriesPerBlock ? a_uEntriesPerBlock : 16;
    s_uGfxSectionPrealloc = a_uPrealloc;
}
