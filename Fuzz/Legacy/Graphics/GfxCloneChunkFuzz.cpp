// Clone dictionary and clone set chunks of arbitrary bytes, read with the
// world library, material effects, hierarchies, skins and clone sets
// attached: byte 0 even reads a dictionary, odd a set over the sample
// dictionary (the rest is the chunk). A set that reads has its render lists
// built and its members prepared, given levels of detail and evaluated.
// What reads is written and read back three times: every write is as long
// as announced, and from the first read back on the writes are equal (the
// first write also holds the members' per-frame state, which is not read).
#include "GfxAnimFuzzStart.h"

#include "Legacy/Graphics/Extensions/GfxClone.h"
#include "Legacy/Graphics/Extensions/GfxMatFX.h"
#include "Legacy/Graphics/Extensions/GfxSkin.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"

#include "Tools/LegacyRecords/oGfxCloneRecords.h"

#include <cstring>

namespace
{
GfxCloneDictionary* s_pGfxCloneFuzzDictionary = nullptr;

bool GfxCloneFuzzStart()
{
    static int s_iWindow = 0;
    if (!(GfxEngineInit(nullptr) && GfxWorldLibraryAttach() && GfxMatFXAttach() && GfxHierarchyAttach() && GfxAnimModuleAttach()
          && GfxSkinAttach() && GfxCloneAttach() && GfxEngineOpen(&s_iWindow) && GfxEngineStart()))
        return false;
    GfxTexDictionary* pTextures = GfxTexDictionaryCreate();
    GfxTexDictionarySetCurrent(pTextures);
    for (const char* pName : {"red", "Checker"})
    {
        GfxTexture* pTexture = GfxTextureCreate(nullptr);
        GfxTextureSetName(pTexture, pName);
        GfxTexDictionaryAddTexture(pTextures, pTexture);
    }
    const std::vector<std::uint8_t> vSample = oGfxSampleClones();
    GfxStream* pStream = GfxFuzzOpenAnimation(vSample.data(), vSample.size());
    if (GfxStreamFindChunk(pStream, GfxChunkCloneDictionary, nullptr, nullptr))
        s_pGfxCloneFuzzDictionary = GfxCloneDictionaryStreamRead(pStream);
    GfxStreamClose(pStream, nullptr);
    return s_pGfxCloneFuzzDictionary != nullptr;
}

template <typename Object, typename Read, typename Write, typename Size, typename Destroy>
void GfxCloneFuzzRoundTrip(Object* a_pObject, std::uint32_t a_uType, Read a_fnRead, Write a_fnWrite, Size a_fnSize, Destroy a_fnDestroy)
{
    GfxStreamMemory aWritten[3] = {};
    for (GfxStreamMemory& rWritten : aWritten)
    {
        rWritten = GfxFuzzWritten([&](GfxStream* s) { return a_fnWrite(a_pObject, s) != nullptr; });
        if (rWritten.m_uLength != 12 + a_fnSize(a_pObject))
            __builtin_trap(); // the announced size is what is written
        a_fnDestroy(a_pObject);
        GfxStream* pBack = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &rWritten);
        a_pObject = GfxStreamFindChunk(pBack, a_uType, nullptr, nullptr) ? a_fnRead(pBack) : nullptr;
        GfxStreamClose(pBack, nullptr);
        if (!a_pObject)
            __builtin_trap(); // what was written reads back
    }
    if (aWritten[1].m_uLength != aWritten[2].m_uLength || std::memcmp(aWritten[1].m_pBuffer, aWritten[2].m_pBuffer, aWritten[1].m_uLength) != 0)
        __builtin_trap(); // and writes the same bytes
    for (GfxStreamMemory& rWritten : aWritten)
        GfxFree(rWritten.m_pBuffer);
    a_fnDestroy(a_pObject);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    static const bool s_bStarted = GfxCloneFuzzStart();
    if (!s_bStarted || a_uSize < 1)
        return 0;
    GfxStream* pStream = GfxFuzzOpenAnimation(a_pData + 1, a_uSize - 1);
    if ((a_pData[0] & 1) == 0)
    {
        GfxCloneDictionary* pDictionary =
            GfxStreamFindChunk(pStream, GfxChunkCloneDictionary, nullptr, nullptr) ? GfxCloneDictionaryStreamRead(pStream) : nullptr;
        if (pDictionary)
            GfxCloneFuzzRoundTrip(
                pDictionary, GfxChunkCloneDictionary, [](GfxStream* s) { return GfxCloneDictionaryStreamRead(s); },
                [](const GfxCloneDictionary* d, GfxStream* s) { return GfxCloneDictionaryStreamWrite(d, s); },
                [](const GfxCloneDictionary* d) { return GfxCloneDictionaryStreamSize(d); },
                [](GfxCloneDictionary* d) { GfxCloneDictionaryDestroy(d); });
    }
    else
    {
        GfxCloneSet* pSet = GfxStreamFindChunk(pStream, GfxChunkCloneSet, nullptr, nullptr)
                                ? GfxCloneSetStreamRead(pStream, s_pGfxCloneFuzzDictionary)
                                : nullptr;
        if (pSet)
        {
            GfxCloneSetAddFlags(pSet, 0x06);
            GfxCloneSetUpdate(pSet);
            GfxCloneSetPrepareMembers(pSet);
            GfxCloneSetUpdateLods(pSet);
            for (std::uint32_t m = 0; m < GfxCloneSetGetMemberCount(pSet); ++m)
                GfxCloneMemberEvaluate(GfxCloneSetGetMember(pSet, std::int32_t(m)));
            GfxCloneFuzzRoundTrip(
                pSet, GfxChunkCloneSet, [](GfxStream* s) { return GfxCloneSetStreamRead(s, s_pGfxCloneFuzzDictionary); },
                [](const GfxCloneSet* c, GfxStream* s) { return GfxCloneSetStreamWrite(c, s); },
                [](const GfxCloneSet* c) { return GfxCloneSetStreamSize(c); }, [](GfxCloneSet* c) { GfxCloneSetDestroy(c); });
        }
    }
    GfxStreamClose(pStream, nullptr);
    GfxErrorGet(nullptr);
    return 0;
}
