/*
 * Saves a Gfx2dPlayer to a chunked stream and loads it back: user rectangle, labels, scene,
 * buttons, message lists, messages, then slots. The size function, the writer and the reader walk
 * the same layout, so a change to one field has to be made in all three. The total size is needed
 * before the first byte goes out, because it is stored in the chunk header. Messages may carry
 * extra bytes, which go through a shared hook table indexed by message type. Slots come last
 * because their frame infos refer to labels, buttons and message lists by index.
 */
#include "Legacy/Graphics/Toolkit2D/Gfx2dPlayer.h"

#include "Legacy/Graphics/Core/GfxArray.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dScene.h"

#include <cstring>

namespace
{
constexpr std::uint32_t Gfx2dPlayerStreamHint = GfxHintObject | Gfx2dChunkAnimation;

// The three default hooks stand for a message with no extra data: no bytes to add, and a read and
// a write that leave the stream alone. Read and write return the player because their callers take
// null as failure.
std::uint32_t Gfx2dDefaultSizeHook(const Gfx2dPlayer*, const Gfx2dMessage*)
{
    return 0;
}

const void* Gfx2dDefaultReadHook(Gfx2dPlayer* a_pPlayer, Gfx2dMessage*, GfxStream*)
{
    return a_pPlayer;
}

const void* Gfx2dDefaultWriteHook(const Gfx2dPlayer* a_pPlayer, const Gfx2dMessage*, GfxStream*)
{
    return a_pPlayer;
}

Gfx2dMessageHooks s_aGfx2dMessageHooks[Gfx2dMessageTypeCount] = {};
// The table starts out zero-filled. This initialiser runs at program start-up and puts the default
// hooks in, so the stream functions can call through an entry without testing it for null.
const bool s_bGfx2dHooksReady = (Gfx2dMessageHooksInit(s_aGfx2dMessageHooks), true);

std::int32_t Gfx2dArrayCount(const GfxArray* a_pArray)
{
    return a_pArray ? std::int32_t(GfxArrayGetCount(a_pArray)) : 0;
}

bool Gfx2dReadWord(GfxStream* a_pStream, std::uint32_t* a_puOut)
{
    return GfxStreamReadExact(a_pStream, a_puOut, 4);
}

// A count of items of at least a_uBytes each that the stream can hold.
bool Gfx2dReadCount(GfxStream* a_pStream, std::uint32_t a_uBytes, std::uint32_t* a_puOut)
{
    if (!Gfx2dReadWord(a_pStream, a_puOut))
        return false;
    // The product is taken in 64 bits so that it cannot wrap. With 100 bytes left and 16 bytes per
    // item, a count of 6 passes (96) and 7 fails (112). Checking before anything is appended
    // bounds the callers' loops and allocations by what the stream can supply, and the cap keeps
    // their 32-bit products such as 4 * n in range.
    if (*a_puOut > 0x7FFFFFF || std::uint64_t(*a_puOut) * a_uBytes > GfxStreamBytesLeft(a_pStream))
    {
        GfxErrorSetCode(E_GFX_READ);
        return false;
    }
    return true;
}

bool Gfx2dWriteWords(GfxStream* a_pStream, const void* a_pWords, std::uint32_t a_uBytes)
{
    return GfxStreamWriteWords(a_pStream, a_pWords, a_uBytes) != nullptr;
}

// The value -1 means none and passes only where a_bNoneAllowed is set. With a count of 0 no real
// index passes, so a reference into an empty section fails.
bool Gfx2dInRange(std::int32_t a_iValue, std::int32_t a_iCount, bool a_bNoneAllowed)
{
    return (a_bNoneAllowed && a_iValue == -1) || (a_iValue >= 0 && a_iValue < a_iCount);
}

// Has to agree with Gfx2dFrameInfoSetWrite: 4 bytes for the count, then for each info 16 bytes of
// fixed words and 4 per button. Two infos with 0 and 3 buttons give 4 + 16 + 28 = 48.
std::uint32_t Gfx2dFrameInfoSetSize(const Gfx2dFrameInfoSet* a_pSet)
{
    std::uint32_t u = 4;
    for (std::int32_t i = 0, n = Gfx2dFrameInfoSetGetCount(a_pSet); i < n; ++i)
        u += 16 + 4 * std::uint32_t(Gfx2dArrayCount(Gfx2dFrameInfoSetGet(a_pSet, i)->m_pButtons));
    return u;
}

bool Gfx2dFrameInfoSetWrite(const Gfx2dFrameInfoSet* a_pSet, GfxStream* a_pStream)
{
    const std::uint32_t n = std::uint32_t(Gfx2dFrameInfoSetGetCount(a_pSet));
    if (!Gfx2dWriteWords(a_pStream, &n, 4))
        return false;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        const Gfx2dFrameInfo* f = Gfx2dFrameInfoSetGet(a_pSet, std::int32_t(i));
        const std::int32_t b = Gfx2dArrayCount(f->m_pButtons);
        const std::int32_t ai[3] = {f->m_iLabel, f->m_iValue, b};
        // The button indices sit between their count and the message list, so a reader knows how
        // many to take before it reaches the last word.
        if (!Gfx2dWriteWords(a_pStream, ai, 12) || (b > 0 && !Gfx2dWriteWords(a_pStream, GfxArrayGetData(f->m_pButtons), 4 * std::uint32_t(b)))
            || !Gfx2dWriteWords(a_pStream, &f->m_iMessageList, 4))
            return false;
    }
    return true;
}

// Button indices are checked once the buttons are known (they come first).
bool Gfx2dFrameInfoSetRead(Gfx2dFrameInfoSet* a_pSet, GfxStream* a_pStream, const Gfx2dPlayer* a_pPlayer)
{
    std::uint32_t n = 0;
    if (!Gfx2dReadCount(a_pStream, 16, &n))
        return false;
    // These limits come from the player as loaded so far. Labels, buttons and message lists must
    // therefore be in place before a slot's frame infos are read.
    const std::int32_t iLabels = Gfx2dPlayerGetLabelCount(a_pPlayer), iLists = Gfx2dArrayCount(a_pPlayer->m_pLists),
                       iButtons = Gfx2dPlayerGetButtonCount(a_pPlayer);
    for (std::uint32_t i = 0; i < n; ++i)
    {
        Gfx2dFrameInfo oInfo{};
        if (!Gfx2dFrameInfoInit(&oInfo))
            return false;
        std::int32_t ai[3] = {0, 0, 0};
        // The sign test has to come before the size test: a button count of -1 would widen to a
        // huge unsigned value, and times 4 plus 4 that wraps to 0 and would pass. The extra 4
        // bytes are the message list index that follows the buttons.
        bool bOk = GfxStreamReadExact(a_pStream, ai, 12) && Gfx2dInRange(ai[0], iLabels, true) && ai[2] >= 0
                   && std::uint64_t(ai[2]) * 4 + 4 <= GfxStreamBytesLeft(a_pStream);
        oInfo.m_iLabel = ai[0];
        oInfo.m_iValue = ai[1];
        for (std::int32_t j = 0; bOk && j < ai[2]; ++j)
        {
            std::int32_t iButton = 0;
            bOk = GfxStreamReadExact(a_pStream, &iButton, 4) && Gfx2dInRange(iButton, iButtons, false)
                  && Gfx2dFrameInfoAddButton(iButton, &oInfo, nullptr);
        }
        bOk = bOk && GfxStreamReadExact(a_pStream, &oInfo.m_iMessageList, 4) && Gfx2dInRange(oInfo.m_iMessageList, iLists, true);
        // The set takes a copy of the info read.
        bOk = bOk && Gfx2dFrameInfoSetAdd(&oInfo, a_pSet, nullptr);
        // Reached on success and on failure, because the button array belongs to the local oInfo.
        // That is why the steps above collect their result in bOk instead of returning.
        Gfx2dFrameInfoDestroyContents(&oInfo);
        if (!bOk)
        {
            GfxErrorSetCode(E_GFX_READ);
            return false;
        }
    }
    return true;
}
} // namespace

// Saving and loading look hooks up in this table and no other, so a hook set on a different table
// has no effect on them.
Gfx2dMessageHooks* Gfx2dMessageGetHookTable()
{
    return s_aGfx2dMessageHooks;
}

// The table must have room for Gfx2dMessageTypeCount entries. Running this again on the shared
// table drops the hooks set so far.
Gfx2dMessageHooks* Gfx2dMessageHooksInit(Gfx2dMessageHooks* a_pTable)
{
    for (std::int32_t i = 0; i < Gfx2dMessageTypeCount; ++i)
        a_pTable[i] = {&Gfx2dDefaultSizeHook, &Gfx2dDefaultReadHook, &Gfx2dDefaultWriteHook};
    return a_pTable;
}

// A type out of range returns null and changes nothing; a null hook puts the default back. The
// size reported has to equal what the write hook of the same type puts out, since the chunk header
// is written from the sum before the hook runs.
Gfx2dMessageHooks* Gfx2dMessageSetSizeHook(std::int32_t a_iType, Gfx2dMessageHooks* a_pTable, Gfx2dMessageSizeHook a_pfnHook)
{
    if (a_iType < 0 || a_iType >= Gfx2dMessageTypeCount)
        return nullptr;
    a_pTable[a_iType].m_pfnSize = a_pfnHook ? a_pfnHook : &Gfx2dDefaultSizeHook;
    return a_pTable;
}

// The hook runs right after the message's 16 bytes are loaded. It must consume exactly what the
// write hook of that type produced, or the next message starts at the wrong byte. A null result
// fails the whole load.
Gfx2dMessageHooks* Gfx2dMessageSetReadHook(std::int32_t a_iType, Gfx2dMessageHooks* a_pTable, Gfx2dMessageReadHook a_pfnHook)
{
    if (a_iType < 0 || a_iType >= Gfx2dMessageTypeCount)
        return nullptr;
    a_pTable[a_iType].m_pfnRead = a_pfnHook ? a_pfnHook : &Gfx2dDefaultReadHook;
    return a_pTable;
}

// The hook runs right after the message's 16 bytes are written, and a null result stops the save.
Gfx2dMessageHooks* Gfx2dMessageSetWriteHook(std::int32_t a_iType, Gfx2dMessageHooks* a_pTable, Gfx2dMessageWriteHook a_pfnHook)
{
    if (a_iType < 0 || a_iType >= Gfx2dMessageTypeCount)
        return nullptr;
    a_pTable[a_iType].m_pfnWrite = a_pfnHook ? a_pfnHook : &Gfx2dDefaultWriteHook;
    return a_pTable;
}

// Gives the size of the chunk body without its own header, or 0 when the scene or an animation
// reports size 0 or the total passes 0xFFFFFFF0. The sum is kept in 64 bits so that the last test
// sees the true total. Although the player is const, sizing packs an open scene, which frees the
// child objects it was built from.
std::uint32_t Gfx2dPlayerStreamGetSize(const Gfx2dPlayer* a_pPlayer)
{
    const Gfx2dPlayer* p = a_pPlayer;
    std::uint64_t u = 4 + 16 + 4;
    for (std::int32_t i = 0, n = Gfx2dPlayerGetLabelCount(p); i < n; ++i)
    {
        const char* pName = Gfx2dPlayerGetLabelName(p, Gfx2dPlayerGetLabel(p, i));
        // The stored length includes the terminator. A label named "Go" takes 12 + 3 = 15 bytes;
        // one without a name stores length 0 and takes 12.
        u += 12 + (pName ? std::strlen(pName) + 1 : 0);
    }
    u += 4;
    if (p->m_pScene)
    {
        const std::uint32_t uScene = Gfx2dSceneStreamGetSize(p->m_pScene, nullptr);
        if (uScene == 0)
            return 0;
        // The 12 is the scene's chunk header, which uScene does not include.
        u += 12 + std::uint64_t(uScene);
    }
    const std::int32_t iButtons = Gfx2dPlayerGetButtonCount(p);
    // A button is 12 bytes of fields plus its m_aiLists array, so 140 holds as long as that array
    // takes 128 bytes. Changing Gfx2dButtonListCount means changing this number too.
    u += 12 + (iButtons > 0 ? 140 * std::uint64_t(iButtons) : 0);
    u += 4 + 4 * std::uint64_t(Gfx2dArrayCount(p->m_pLists));
    u += 4;
    for (std::int32_t i = 0, n = Gfx2dArrayCount(p->m_pMessages); i < n; ++i)
    {
        const auto* m = static_cast<const Gfx2dMessage*>(GfxArrayGetData(p->m_pMessages)) + i;
        const bool bKnown = m->m_iType >= 0 && m->m_iType < Gfx2dMessageTypeCount;
        u += 16 + (bKnown ? s_aGfx2dMessageHooks[m->m_iType].m_pfnSize(p, m) : 0);
    }
    u += 4;
    for (std::int32_t i = 0, n = Gfx2dPlayerGetSlotCount(p); i < n; ++i)
    {
        const Gfx2dSlot* s = Gfx2dPlayerGetSlot(p, i);
        const std::uint32_t uAnimation = Gfx2dAnimationStreamGetSize(&s->m_oAnimation);
        if (uAnimation == 0)
            return 0;
        // The 8 bytes are parent and object, and the 12 are the header of the animation chunk.
        u += Gfx2dFrameInfoSetSize(s->m_pFrameInfos) + 8 + 12 + uAnimation;
    }
    return u > 0xFFFFFFF0u ? 0 : std::uint32_t(u);
}

// Stops at the first failure and returns null. What was written up to then stays in the stream, so
// the caller has to treat that output as incomplete.
Gfx2dPlayer* Gfx2dPlayerStreamWrite(Gfx2dPlayer* a_pPlayer, GfxStream* a_pStream)
{
    Gfx2dPlayer* p = a_pPlayer;
    const std::uint32_t uSize = p ? Gfx2dPlayerStreamGetSize(p) : 0;
    if (uSize == 0 || !GfxStreamWriteChunkHeader(a_pStream, Gfx2dChunkPlayer, uSize, GfxLibraryVersion)
        || !Gfx2dWriteWords(a_pStream, &p->m_uReserved, 4) || !Gfx2dWriteWords(a_pStream, p->m_afUserRect, 16))
        return nullptr;
    // Labels.
    const std::uint32_t uLabels = std::uint32_t(Gfx2dPlayerGetLabelCount(p));
    if (!Gfx2dWriteWords(a_pStream, &uLabels, 4))
        return nullptr;
    for (std::uint32_t i = 0; i < uLabels; ++i)
    {
        const Gfx2dLabel* l = Gfx2dPlayerGetLabel(p, std::int32_t(i));
        const char* pName = Gfx2dPlayerGetLabelName(p, l);
        const std::uint32_t L = pName ? std::uint32_t(std::strlen(pName)) + 1 : 0;
        const std::int32_t ai[2] = {l->m_iKind, l->m_iValue};
        if (!Gfx2dWriteWords(a_pStream, &L, 4) || (L > 0 && !GfxStreamWrite(a_pStream, pName, L)) || !Gfx2dWriteWords(a_pStream, ai, 8))
            return nullptr;
    }
    // Scene.
    const std::uint32_t uScene = p->m_pScene ? Gfx2dSceneStreamGetSize(p->m_pScene, nullptr) : 0;
    // The size word doubles as a presence mark: 0 says that no scene chunk follows.
    if (!Gfx2dWriteWords(a_pStream, &uScene, 4) || (p->m_pScene && !Gfx2dSceneStreamWrite(p->m_pScene, a_pStream)))
        return nullptr;
    // Buttons.
    const std::uint32_t uButtons = std::uint32_t(Gfx2dPlayerGetButtonCount(p));
    // The third word tells the reader how many list entries follow the 12 bytes of each button.
    // With no buttons all three words are 0.
    const std::uint32_t auButtons[3] = {uButtons, uButtons > 0 ? 4u : 0u, uButtons > 0 ? std::uint32_t(Gfx2dButtonListCount) : 0u};
    if (!Gfx2dWriteWords(a_pStream, auButtons, 12))
        return nullptr;
    for (std::uint32_t i = 0; i < uButtons; ++i)
    {
        const Gfx2dButton* b = Gfx2dPlayerGetButton(p, std::int32_t(i));
        const std::int32_t ai[3] = {b->m_iId, b->m_iObject, std::int32_t(b->m_uFlags)};
        if (!Gfx2dWriteWords(a_pStream, ai, 12) || !Gfx2dWriteWords(a_pStream, b->m_aiLists, sizeof(b->m_aiLists)))
            return nullptr;
    }
    // Message lists and messages.
    const std::uint32_t uLists = std::uint32_t(Gfx2dArrayCount(p->m_pLists));
    if (!Gfx2dWriteWords(a_pStream, &uLists, 4) || (uLists > 0 && !Gfx2dWriteWords(a_pStream, GfxArrayGetData(p->m_pLists), 4 * uLists)))
        return nullptr;
    const std::uint32_t uMessages = std::uint32_t(Gfx2dArrayCount(p->m_pMessages));
    if (!Gfx2dWriteWords(a_pStream, &uMessages, 4))
        return nullptr;
    for (std::uint32_t i = 0; i < uMessages; ++i)
    {
        const auto* m = static_cast<const Gfx2dMessage*>(GfxArrayGetData(p->m_pMessages)) + i;
        if (!Gfx2dWriteWords(a_pStream, m, 16))
            return nullptr;
        if (m->m_iType >= 0 && m->m_iType < Gfx2dMessageTypeCount && !s_aGfx2dMessageHooks[m->m_iType].m_pfnWrite(p, m, a_pStream))
            return nullptr;
    }
    // Slots.
    const std::uint32_t uSlots = std::uint32_t(Gfx2dPlayerGetSlotCount(p));
    if (!Gfx2dWriteWords(a_pStream, &uSlots, 4))
        return nullptr;
    for (std::uint32_t i = 0; i < uSlots; ++i)
    {
        Gfx2dSlot* s = Gfx2dPlayerGetSlot(p, std::int32_t(i));
        const std::int32_t ai[2] = {s->m_iParent, s->m_iObject};
        if (!Gfx2dFrameInfoSetWrite(s->m_pFrameInfos, a_pStream) || !Gfx2dWriteWords(a_pStream, ai, 8)
            || !Gfx2dAnimationStreamWrite(&s->m_oAnimation, a_pStream))
            return nullptr;
    }
    return p;
}

// Puts a slot into its starting state: hides its scene unless the slot has neither parent nor
// object, resets the images of its buttons, then rewinds the animation and steps it by 1 on the
// slot's targets. The targets and frame infos have to be loaded first.
Gfx2dPlayer* Gfx2dPlayerPrepareSlot(Gfx2dPlayer* a_pPlayer, std::int32_t a_iSlot)
{
    Gfx2dSlot* s = Gfx2dPlayerGetSlot(a_pPlayer, a_iSlot);
    if (!s)
        return nullptr;
    Gfx2dScene* pScene = Gfx2dPlayerGetSlotScene(a_pPlayer, a_iSlot);
    if (!(s->m_iParent == -1 && s->m_iObject == -1) && pScene)
        Gfx2dObjectSetVisible(pScene, 0);
    // Frame info k belongs to keyframe k. A keyframe without one counts as having no buttons, and
    // an index that finds no button is passed over.
    for (std::int32_t k = 0, n = Gfx2dAnimationGetKeyframeCount(&s->m_oAnimation); k < n; ++k)
    {
        const Gfx2dFrameInfo* f = Gfx2dFrameInfoSetGet(s->m_pFrameInfos, k);
        for (std::int32_t j = 0, m = f ? Gfx2dArrayCount(f->m_pButtons) : 0; j < m; ++j)
            if (Gfx2dButton* b = Gfx2dPlayerGetButton(a_pPlayer, static_cast<const std::int32_t*>(GfxArrayGetData(f->m_pButtons))[j]))
                Gfx2dButtonResetImages(b, pScene);
    }
    Gfx2dAnimationRewind(&s->m_oAnimation, &s->m_oTargets);
    Gfx2dAnimationStep(&s->m_oAnimation, &s->m_oTargets, 1);
    return a_pPlayer;
}

namespace
{
// Returns false at the first bad read and leaves in p whatever was loaded by then. Sections are
// appended while the stream's indices count from 0, so p has to arrive with empty arrays. The
// player's chunk header must already have been consumed.
bool Gfx2dPlayerReadSections(Gfx2dPlayer* p, GfxStream* a_pStream)
{
    std::uint32_t uReserved = 0;
    if (!Gfx2dReadWord(a_pStream, &uReserved) || !GfxStreamReadExact(a_pStream, p->m_afUserRect, 16))
        return false;
    // Labels: each at least its length, kind and value.
    std::uint32_t n = 0;
    if (!Gfx2dReadCount(a_pStream, 12, &n))
        return false;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        auto* l = static_cast<Gfx2dLabel*>(GfxArrayAppend(p->m_pLabels, Gfx2dPlayerStreamHint));
        if (!l)
            return false;
        *l = {0, -1, 0, 0};
        std::uint32_t L = 0;
        if (!Gfx2dReadWord(a_pStream, &L))
            return false;
        if (L > 0)
        {
            // The name lies in the chunk; it is kept terminated whatever its bytes.
            if (L > 0x7FFFFFF || L > GfxStreamBytesLeft(a_pStream))
            {
                GfxErrorSetCode(E_GFX_READ);
                return false;
            }
            // The label keeps an offset into the shared name data, not a pointer. The data address
            // is asked for only after the room has been added.
            const std::int32_t iOffset = Gfx2dPlayerAddName(p->m_pNames, nullptr, std::int32_t(L));
            if (iOffset < 0)
                return false;
            char* pName = static_cast<char*>(GfxArrayGetData(p->m_pNames)) + iOffset;
            if (!GfxStreamReadExact(a_pStream, pName, L))
                return false;
            pName[L - 1] = 0;
            l->m_iName = iOffset;
        }
        std::int32_t ai[2] = {0, 0};
        if (!GfxStreamReadExact(a_pStream, ai, 8))
            return false;
        l->m_iKind = ai[0];
        l->m_iValue = ai[1];
    }
    // Scene.
    std::uint32_t uScene = 0;
    if (!Gfx2dReadWord(a_pStream, &uScene))
        return false;
    if (uScene > 0)
    {
        // The size word is not used as a length here; the scene chunk is looked up by its type.
        if (!GfxStreamFindChunk(a_pStream, Gfx2dChunkScene, nullptr, nullptr) || !(p->m_pScene = Gfx2dSceneStreamRead(a_pStream)))
            return false;
    }
    // Buttons.
    std::uint32_t auButtons[3] = {0, 0, 0};
    if (!GfxStreamReadExact(a_pStream, auButtons, 12))
        return false;
    const std::uint32_t L = auButtons[2];
    // L is checked before it sets the length of the read into ai, which has room for
    // Gfx2dButtonListCount list entries and no more.
    if (L > std::uint32_t(Gfx2dButtonListCount) || auButtons[0] > 0x7FFFFFF
        || std::uint64_t(auButtons[0]) * (12 + 4 * std::uint64_t(L)) > GfxStreamBytesLeft(a_pStream))
    {
        GfxErrorSetCode(E_GFX_READ);
        return false;
    }
    for (std::uint32_t i = 0; i < auButtons[0]; ++i)
    {
        std::int32_t ai[3 + Gfx2dButtonListCount];
        if (!GfxStreamReadExact(a_pStream, ai, 12 + 4 * L))
            return false;
        std::int32_t aiLists[Gfx2dButtonListCount];
        // A stream may hold fewer lists per button than the player has. With L = 2, entries 0 and
        // 1 come from ai[3] and ai[4], and the rest become -1, meaning no list.
        for (std::int32_t k = 0; k < Gfx2dButtonListCount; ++k)
            aiLists[k] = std::uint32_t(k) < L ? ai[3 + k] : -1;
        if (!Gfx2dPlayerAddButton(p, ai[0], ai[1], std::uint32_t(ai[2]), aiLists, nullptr))
            return false;
    }
    // Message lists (checked once the messages are read).
    if (!Gfx2dReadCount(a_pStream, 4, &n))
        return false;
    if (n > 0)
    {
        void* pLists = GfxArrayAppendN(p->m_pLists, n, Gfx2dPlayerStreamHint);
        if (!pLists || !GfxStreamReadExact(a_pStream, pLists, 4 * n))
            return false;
    }
    if (!Gfx2dReadCount(a_pStream, 16, &n))
        return false;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        auto* m = static_cast<Gfx2dMessage*>(GfxArrayAppend(p->m_pMessages, Gfx2dPlayerStreamHint));
        if (!m)
            return false;
        *m = {0, -1, 0, 0};
        // The order of these tests matters: the type is known only after the read, and it must be
        // in range before it indexes the hook table.
        if (!GfxStreamReadExact(a_pStream, m, 16) || m->m_iType < 0 || m->m_iType >= Gfx2dMessageTypeCount
            || !s_aGfx2dMessageHooks[m->m_iType].m_pfnRead(p, m, a_pStream))
            return false;
    }
    // Lists name messages and buttons name lists, but both were stored ahead of what they refer
    // to, so their indices can be checked only now. A button entry may be -1; a list entry must
    // name a message.
    const std::int32_t iMessages = Gfx2dArrayCount(p->m_pMessages), iLists = Gfx2dArrayCount(p->m_pLists);
    for (std::int32_t i = 0; i < iLists; ++i)
        if (!Gfx2dInRange(static_cast<const std::int32_t*>(GfxArrayGetData(p->m_pLists))[i], iMessages, false))
        {
            GfxErrorSetCode(E_GFX_RANGE);
            return false;
        }
    for (std::int32_t i = 0, nb = Gfx2dPlayerGetButtonCount(p); i < nb; ++i)
        for (std::int32_t iList : Gfx2dPlayerGetButton(p, i)->m_aiLists)
            if (!Gfx2dInRange(iList, iLists, true))
            {
                GfxErrorSetCode(E_GFX_RANGE);
                return false;
            }
    // Slots: each at least its frame-info count, parent, object and an
    // animation chunk's header and count.
    if (!Gfx2dReadCount(a_pStream, 4 + 8 + 16, &n))
        return false;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        auto* s = static_cast<Gfx2dSlot*>(GfxArrayAppend(p->m_pSlots, Gfx2dPlayerStreamHint));
        if (!s)
            return false;
        if (!Gfx2dSlotInit(s))
        {
            Gfx2dSlotDestroyContents(s);
            return false;
        }
        std::int32_t ai[2] = {0, 0};
        if (!Gfx2dFrameInfoSetRead(s->m_pFrameInfos, a_pStream, p) || !GfxStreamReadExact(a_pStream, ai, 8))
            return false;
        // A parent is an earlier slot; the root slot alone has none.
        if (!(i == 0 ? ai[0] == -1 : Gfx2dInRange(ai[0], std::int32_t(i), false)))
        {
            GfxErrorSetCode(E_GFX_RANGE);
            return false;
        }
        s->m_iParent = ai[0];
        s->m_iObject = ai[1];
        if (!GfxStreamReadChunkHeader(a_pStream, nullptr, nullptr, nullptr, nullptr))
            return false;
        Gfx2dTargetListClear(&s->m_oTargets);
        // The target list is built from the slot's scene first, because the animation reader is
        // given its count.
        if (!Gfx2dTargetListInit(&s->m_oTargets, Gfx2dPlayerGetSlotScene(p, std::int32_t(i)))
            || !Gfx2dAnimationStreamReadBody(&s->m_oAnimation, a_pStream, Gfx2dTargetListGetCount(&s->m_oTargets)))
            return false;
    }
    // Runs once all slots are loaded, in rising order, so a parent is prepared before the slots
    // that name it.
    for (std::int32_t i = 0, ns = Gfx2dPlayerGetSlotCount(p); i < ns; ++i)
        Gfx2dPlayerPrepareSlot(p, i);
    return true;
}
} // namespace

Gfx2dPlayer* Gfx2dPlayerStreamRead(Gfx2dPlayer* a_pPlayer, GfxStream* a_pStream)
{
    (void)s_bGfx2dHooksReady;
    // A player created here is destroyed again on failure. One passed in stays with the caller,
    // holding the sections read before the failure.
    Gfx2dPlayer* p = a_pPlayer ? a_pPlayer : Gfx2dPlayerCreate();
    if (!p)
        return nullptr;
    if (!Gfx2dPlayerReadSections(p, a_pStream))
    {
        if (!a_pPlayer)
            Gfx2dPlayerDestroy(p);
        return nullptr;
    }
    return p;
}
