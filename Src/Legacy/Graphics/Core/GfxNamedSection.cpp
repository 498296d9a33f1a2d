/*
 * Keeps named-section records in a module-owned free list and reads and writes the stream chunks
 * that mark where a section starts and ends. The module must be open before a section can be
 * created or read, while writing needs only a stream and a name. A start chunk carries one 32-bit
 * word and then the name as a string; an end chunk has no payload.
 */
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxStream.h"

#include <cstring>

namespace
{
GfxListModule s_oGfxSectionModule{sizeof(GfxNamedSection), 0x40412};

GfxFreeList* GfxSectionList()
{
    return GfxListModuleList(s_oGfxSectionModule);
}
} // namespace

GfxNamedSection* GfxNamedSectionCreate()
{
    // Null here means that the module is not open; no error code is set on this path.
    GfxFreeList* pList = GfxSectionList();
    if (!pList)
        return nullptr;
    auto* pSection = static_cast<GfxNamedSection*>(GfxFreeListAlloc(pList, 0x30412));
    // Only the first character is cleared, which is enough to make the name an empty string.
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
    // The terminator needs a place too, so the longest accepted name is one character below the
    // limit. A longer name is refused, not cut, and the buffer stays as it was.
    if (uLength >= GfxNamedSectionNameMax)
        return nullptr;
    std::memcpy(a_pBuffer, pName, uLength + 1);
    return a_pBuffer;
}

GfxNamedSection* GfxNamedSectionStreamRead(GfxStream* a_pStream)
{
    std::uint32_t uWord = 0;
    // The word's value is not used, but it must be consumed so that the stream stands at the
    // string.
    if (!GfxStreamReadExact(a_pStream, &uWord, sizeof(uWord)))
        return nullptr;
    GfxNamedSection* pSection = GfxNamedSectionCreate();
    if (!pSection)
        return nullptr;
    if (!GfxStreamReadString(a_pStream, pSection->m_acName, sizeof(pSection->m_acName)))
    {
        // Gives the record back, so a failed read leaks nothing; the stream is not rewound.
        GfxNamedSectionDestroy(pSection);
        return nullptr;
    }
    return pSection;
}

std::uint32_t GfxNamedSectionStreamGetSize(const char* a_pName)
{
    // The 4 is the word written by GfxNamedSectionStreamWriteStart; the rest covers the string.
    // This must match what is written there, since the chunk header announces it.
    return 4 + 12 + GfxStringChunkLength(a_pName);
}

const char* GfxNamedSectionStreamWriteStart(const char* a_pName, GfxStream* a_pStream)
{
    const std::uint32_t uOne = 1;
    // The first failed write stops the later ones, and what was already written stays in the
    // stream.
    if (!GfxStreamWriteChunkHeader(a_pStream, GfxChunkNamedSectionStart, GfxNamedSectionStreamGetSize(a_pName),
                                   GfxLibraryVersion)
        || !GfxStreamWriteWords(a_pStream, &uOne, sizeof(uOne)) || !GfxStreamWriteString(a_pStream, a_pName))
        return nullptr;
    // A null name comes back as an empty text, so that a null result means only a failed write.
    return a_pName ? a_pName : "";
}

GfxStream* GfxNamedSectionStreamWriteEnd(GfxStream* a_pStream)
{
    return GfxStreamWriteChunkHeader(a_pStream, GfxChunkNamedSectionEnd, 0, GfxLibraryVersion);
}

void* GfxNamedSectionModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    return GfxListModuleOpen(s_oGfxSectionModule, a_pInstance, a_iOffset);
}

void* GfxNamedSectionModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    return GfxListModuleClose(s_oGfxSectionModule, a_pInstance, a_iOffset);
}

void GfxNamedSectionSetFreeListParams(std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uPrealloc)
{
    // A list that is already open keeps its parameters; the new ones apply at the next open.
    GfxListModuleSetParams(s_oGfxSectionModule, a_uEntriesPerBlock, a_uPrealloc);
}
