/*
 * Plays keyframe animations: a registered scheme supplies the key and frame sizes and the
 * callbacks for one animation type, and an interpolator holds a frame per node that sits between
 * two keys of that node. Schemes must be registered before animations of their type can be created
 * or read, and an interpolator does nothing with time until an animation is set on it. Forward
 * steps consume keys in storage order through a cursor, m_pNextKey, while backward steps follow
 * each key's m_pPrev link and drop the cursor. The blend and add functions combine the resulting
 * frames of several interpolators.
 */
#include "Legacy/Graphics/Frames/GfxAnimation.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Extensions/GfxAnimCompressed.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// Filled from the front, with the count marking the used part. Animations keep pointers to these
// entries, so an entry must not move while animations use it.
GfxAnimScheme s_aGfxAnimSchemes[GfxAnimMaxSchemes];
std::int32_t s_iGfxAnimSchemeCount = 0;
GfxFreeList s_oGfxAnimPoolRecord;
GfxFreeList* s_pGfxAnimPool = nullptr;
std::uint32_t s_uGfxAnimBlocksPerPage = 128;
std::uint32_t s_uGfxAnimPagesPrealloc = 1;

// Key counts a reader accepts: stored offsets and sizes stay within 32 bits.
constexpr std::int32_t GfxAnimMaxKeys = 0x00FFFFFF;
// The newest version the reader accepts, and the first one whose chunk holds a flags word.
constexpr std::uint32_t GfxAnimChunkVersion = 0x101;

// The index may equal the key count, which gives the end pointer the forward walk compares with.
// Widening before multiplying keeps the offset out of 32-bit arithmetic.
unsigned char* GfxAnimKeyBytes(const GfxAnimation* a_pAnimation, std::int32_t a_iIndex)
{
    return static_cast<unsigned char*>(a_pAnimation->m_pKeys) + std::size_t(a_iIndex) * std::size_t(a_pAnimation->m_pScheme->m_iKeySize);
}

GfxAnimKeyHeader* GfxAnimKeyAt(const GfxAnimation* a_pAnimation, std::int32_t a_iIndex)
{
    return reinterpret_cast<GfxAnimKeyHeader*>(GfxAnimKeyBytes(a_pAnimation, a_iIndex));
}

// The division truncates, so a pointer into the middle of a key yields that key's index. A caller
// that needs an exact key must turn the index back into a pointer and compare, as
// GfxAnimationCheckKeys does.
std::int32_t GfxAnimKeyIndex(const GfxAnimation* a_pAnimation, const void* a_pKey)
{
    return std::int32_t((static_cast<const unsigned char*>(a_pKey) - static_cast<const unsigned char*>(a_pAnimation->m_pKeys))
                        / a_pAnimation->m_pScheme->m_iKeySize);
}

// Frames start directly behind the interpolator struct in the same block; adding 1 to the pointer
// steps over the whole struct.
unsigned char* GfxAnimFrames(const GfxAnimInterpolator* a_pInterpolator)
{
    return reinterpret_cast<unsigned char*>(const_cast<GfxAnimInterpolator*>(a_pInterpolator) + 1);
}

// The stride is the current m_iFrameSize, not the maximum. Setting an animation or another scheme
// can change it, and a node's frame then lies at another address.
GfxAnimFrameHeader* GfxAnimFrameAt(const GfxAnimInterpolator* a_pInterpolator, std::int32_t a_iNode)
{
    return reinterpret_cast<GfxAnimFrameHeader*>(GfxAnimFrames(a_pInterpolator)
                                                 + std::size_t(a_iNode) * std::size_t(a_pInterpolator->m_iFrameSize));
}

// Combining callbacks read and write frames of the output's size: the
// inputs' frames must be as large.
bool GfxAnimFramesFit(const GfxAnimInterpolator* a_pOut, const GfxAnimInterpolator* a_pIn1, const GfxAnimInterpolator* a_pIn2)
{
    return a_pIn1->m_iFrameSize >= a_pOut->m_iFrameSize && a_pIn2->m_iFrameSize >= a_pOut->m_iFrameSize;
}

// Looping takes a remainder by the duration, which has no meaning for zero, negative, infinite or
// NaN durations. NaN fails the first comparison.
bool GfxAnimDurationUsable(const GfxAnimation* a_pAnimation)
{
    return a_pAnimation->m_fDuration > 0.0f && std::isfinite(a_pAnimation->m_fDuration);
}

// Steps 2 to 4 of starting: every node between its first two keys at time 0.
void GfxAnimRestart(GfxAnimInterpolator* a_pInterpolator)
{
    // Relies on at least two keys per node being present, first keys of all nodes and then their
    // second keys. With 3 nodes, node 1 gets keys 1 and 4. The current time is left to the caller
    // to set.
    GfxAnimation* pAnimation = a_pInterpolator->m_pCurrentAnim;
    const std::int32_t iNodes = a_pInterpolator->m_iNumNodes;
    for (std::int32_t i = 0; i < iNodes; ++i)
    {
        GfxAnimFrameHeader* pFrame = GfxAnimFrameAt(a_pInterpolator, i);
        GfxAnimKeyHeader* pKey1 = GfxAnimKeyAt(pAnimation, i);
        GfxAnimKeyHeader* pKey2 = GfxAnimKeyAt(pAnimation, iNodes + i);
        a_pInterpolator->m_pfnInterpolate(pFrame, pKey1, pKey2, 0.0f, pAnimation->m_pCustom, i);
        pFrame->m_pKey1 = pKey1;
        pFrame->m_pKey2 = pKey2;
    }
    // The cursor goes to the first key no frame holds yet, key 6 for 3 nodes. If the animation has
    // just two keys per node this is already the end pointer.
    a_pInterpolator->m_pNextKey = GfxAnimKeyBytes(pAnimation, 2 * iNodes);
}

void GfxAnimInterpolateAll(GfxAnimInterpolator* a_pInterpolator)
{
    GfxAnimation* pAnimation = a_pInterpolator->m_pCurrentAnim;
    for (std::int32_t i = 0; i < a_pInterpolator->m_iNumNodes; ++i)
    {
        GfxAnimFrameHeader* pFrame = GfxAnimFrameAt(a_pInterpolator, i);
        a_pInterpolator->m_pfnInterpolate(pFrame, pFrame->m_pKey1, pFrame->m_pKey2, a_pInterpolator->m_fCurrentTime,
                                          pAnimation->m_pCustom, i);
    }
}

// A callback that returns zero is removed after its call. The slot is cleared after the call
// returns, so a callback that installs a successor in its own slot must return nonzero to keep it.
void GfxAnimFireCallbacks(GfxAnimInterpolator* a_pInterpolator, bool a_bFire, bool a_bLooped)
{
    if (a_bFire && a_pInterpolator->m_pfnAnimCallback
        && !a_pInterpolator->m_pfnAnimCallback(a_pInterpolator, a_pInterpolator->m_pAnimCallbackData))
        a_pInterpolator->m_pfnAnimCallback = nullptr;
    if (a_bLooped && a_pInterpolator->m_pfnLoopCallback
        && !a_pInterpolator->m_pfnLoopCallback(a_pInterpolator, a_pInterpolator->m_pLoopCallbackData))
        a_pInterpolator->m_pfnLoopCallback = nullptr;
}

// Whether a step of a_fDelta can be taken: an animation is playing, the step
// is finite and the duration can be looped. An animation whose duration
// cannot be looped is held at time 0.
bool GfxAnimReadyToStep(GfxAnimInterpolator* a_pInterpolator, float a_fDelta)
{
    const GfxAnimation* pAnimation = a_pInterpolator->m_pCurrentAnim;
    if (!pAnimation || !std::isfinite(a_fDelta))
        return false;
    if (GfxAnimDurationUsable(pAnimation))
        return true;
    // Right after an animation is set, the time is 0 and the cursor is not null, so repeated steps
    // skip the restart and leave the frames as they are.
    if (a_pInterpolator->m_fCurrentTime != 0.0f || !a_pInterpolator->m_pNextKey)
    {
        a_pInterpolator->m_fCurrentTime = 0.0f;
        GfxAnimRestart(a_pInterpolator);
    }
    return false;
}
} // namespace

// Converts a stored frame size to the size used in memory. The 12 bytes are 8 for the two pointers
// and up to 4 for rounding: a stored 100 becomes 112, unless the basic frame is larger.
std::int32_t GfxAnimFrameSizeFromStored(std::int32_t a_iStored)
{
    // Two key pointers grow by 4 bytes each and the frame rounds up to 8.
    const std::int32_t iGrown = a_iStored + 12;
    return iGrown > std::int32_t(sizeof(GfxAnimInterpFrame)) ? iGrown : std::int32_t(sizeof(GfxAnimInterpFrame));
}

// Reverses the 12 byte growth, so 112 goes back to 100. Sizes that were raised to the basic
// frame's size do not return to their first value.
std::int32_t GfxAnimFrameSizeToStored(std::int32_t a_iInMemory)
{
    return a_iInMemory > 12 ? a_iInMemory - 12 : 0;
}

// --- Module --------------------------------------------------------------------------

int GfxAnimModuleAttach()
{
    return GfxEngineRegisterModule(0, GfxAnimModuleId, &GfxAnimModuleOpen, &GfxAnimModuleClose) >= 0 ? 1 : 0;
}

void* GfxAnimModuleOpen(void* a_pInstance, std::int32_t, std::int32_t)
{
    // The page settings are read here, so GfxAnimSetFreeListParams affects the pool only when
    // called before the module opens. A null return reports the failure.
    s_pGfxAnimPool = GfxFreeListCreate(24, s_uGfxAnimBlocksPerPage, 4, s_uGfxAnimPagesPrealloc, &s_oGfxAnimPoolRecord,
                                       GfxHintGlobal | GfxAnimModuleId);
    return s_pGfxAnimPool ? a_pInstance : nullptr;
}

void* GfxAnimModuleClose(void* a_pInstance, std::int32_t, std::int32_t)
{
    // Emptying the table means that schemes have to be registered again after a reopen. New
    // registrations then reuse the same entries from the front.
    s_iGfxAnimSchemeCount = 0;
    GfxFreeListDestroy(s_pGfxAnimPool);
    s_pGfxAnimPool = nullptr;
    return a_pInstance;
}

void GfxAnimSetFreeListParams(std::uint32_t a_uBlocksPerPage, std::uint32_t a_uPagesToPrealloc)
{
    // Zero blocks per page falls back to 128, while zero pages to preallocate is taken as given.
    s_uGfxAnimBlocksPerPage = a_uBlocksPerPage ? a_uBlocksPerPage : 128;
    s_uGfxAnimPagesPrealloc = a_uPagesToPrealloc;
}

// --- Schemes ---------------------------------------------------------------------------

int GfxAnimRegisterScheme(const GfxAnimScheme* a_pScheme)
{
    // A null scheme, a full table and a type already present are refused, so the first
    // registration of a type wins. The struct is copied, and the caller's own may go away
    // afterwards.
    if (!a_pScheme || s_iGfxAnimSchemeCount >= GfxAnimMaxSchemes || GfxAnimFindScheme(a_pScheme->m_iType))
        return 0;
    s_aGfxAnimSchemes[s_iGfxAnimSchemeCount++] = *a_pScheme;
    return 1;
}

GfxAnimScheme* GfxAnimFindScheme(std::int32_t a_iType)
{
    for (std::int32_t i = 0; i < s_iGfxAnimSchemeCount; ++i)
        if (s_aGfxAnimSchemes[i].m_iType == a_iType)
            return &s_aGfxAnimSchemes[i];
    return nullptr;
}

// --- Animations ------------------------------------------------------------------------

GfxAnimation* GfxAnimationCreate(std::int32_t a_iType, std::int32_t a_iNumKeys, std::uint32_t a_uFlags, float a_fDuration)
{
    // The header, the keys and the scheme's custom data share one allocation in that order. With
    // 10 keys of 40 bytes the custom data starts 400 bytes after m_pKeys. The key contents and
    // their links are not filled in here.
    GfxAnimScheme* pScheme = GfxAnimFindScheme(a_iType);
    if (!pScheme || a_iNumKeys < 0 || a_iNumKeys > GfxAnimMaxKeys)
        return nullptr;
    const std::size_t uKeys = std::size_t(a_iNumKeys) * std::size_t(pScheme->m_iKeySize);
    auto* pAnimation = static_cast<GfxAnimation*>(
        GfxMalloc(sizeof(GfxAnimation) + uKeys + std::size_t(pScheme->m_iCustomSize), GfxHintObject | GfxChunkAnimation | 0x200000));
    if (!pAnimation)
        return nullptr;
    pAnimation->m_pScheme = pScheme;
    pAnimation->m_iNumKeys = a_iNumKeys;
    pAnimation->m_uFlags = a_uFlags;
    pAnimation->m_fDuration = a_fDuration;
    pAnimation->m_pKeys = pAnimation + 1;
    pAnimation->m_pCustom = pScheme->m_iCustomSize > 0 ? static_cast<unsigned char*>(pAnimation->m_pKeys) + uKeys : nullptr;
    return pAnimation;
}

// One call frees the keys and custom data too, as they lie in the same block. An interpolator
// still playing this animation holds pointers into it and must not be stepped afterwards.
int GfxAnimationDestroy(GfxAnimation* a_pAnimation)
{
    GfxFree(a_pAnimation);
    return 1;
}

void* GfxAnimationKey(const GfxAnimation* a_pAnimation, std::int32_t a_iIndex)
{
    return GfxAnimKeyBytes(a_pAnimation, a_iIndex);
}

// The count is derived from the links: second keys directly follow the first keys, so the first
// key that links back to key 0 has the node count as its index. With 3 nodes, that is key 3. The
// result is 0 when nothing links to key 0, as in an empty animation.
std::int32_t GfxAnimationGetNumNodes(const GfxAnimation* a_pAnimation)
{
    const GfxAnimKeyHeader* pFirst = GfxAnimKeyAt(a_pAnimation, 0);
    for (std::int32_t i = 0; i < a_pAnimation->m_iNumKeys; ++i)
        if (GfxAnimKeyAt(a_pAnimation, i)->m_pPrev == pFirst)
            return i;
    return 0;
}

// Verifies the layout that playing relies on: first keys, then second keys in the same node order,
// then later keys that each extend one node's chain. An empty animation passes, and one without a
// second key for each node fails.
int GfxAnimationCheckKeys(const GfxAnimation* a_pAnimation)
{
    const std::int32_t iKeys = a_pAnimation->m_iNumKeys;
    if (iKeys == 0)
        return 1;
    const std::int32_t iNodes = GfxAnimationGetNumNodes(a_pAnimation);
    if (iNodes == 0 || iKeys < 2 * iNodes)
        return 0;
    // The node of every key, and each node's newest key so far.
    std::vector<std::int32_t> vNodeOf(std::size_t(iKeys), -1);
    // Entries are still -1 while the second keys are being checked, which is why those keys are
    // tested by position. From key 2 * iNodes on, every entry holds a key.
    std::vector<std::int32_t> vNewest(std::size_t(iNodes), -1);
    for (std::int32_t i = 0; i < iNodes; ++i)
        vNodeOf[std::size_t(i)] = i;
    // Interpolation divides by the time between a key and the one it
    // replaces, and going back walks chains by time: times are finite and
    // never go back along a chain.
    for (std::int32_t k = 0; k < iKeys; ++k)
        if (!std::isfinite(GfxAnimKeyAt(a_pAnimation, k)->m_fTime))
            return 0;
    for (std::int32_t k = iNodes; k < iKeys; ++k)
    {
        const GfxAnimKeyHeader* pKey = GfxAnimKeyAt(a_pAnimation, k);
        const GfxAnimKeyHeader* pPrev = pKey->m_pPrev;
        // Addresses below the key array are refused before the index is computed, because
        // truncating division would turn a slightly negative offset into index 0.
        if (!pPrev || reinterpret_cast<std::uintptr_t>(pPrev) < reinterpret_cast<std::uintptr_t>(a_pAnimation->m_pKeys))
            return 0;
        const std::int32_t iPrev = GfxAnimKeyIndex(a_pAnimation, pPrev);
        // The link must point to an earlier key and exactly to its start. This also keeps iPrev
        // within the filled part of vNodeOf, which is read next.
        if (iPrev >= k || GfxAnimKeyAt(a_pAnimation, iPrev) != pPrev)
            return 0;
        const std::int32_t iNode = vNodeOf[std::size_t(iPrev)];
        // A later key must replace its node's newest key, so chains cannot fork. With 2 nodes, key
        // 4 may link to key 2; if key 5 links to key 2 as well, it fails because the newest key of
        // node 0 is now 4.
        if (k < 2 * iNodes ? iPrev != k - iNodes : vNewest[std::size_t(iNode)] != iPrev)
            return 0;
        // Equal times pass; only a step backwards is refused.
        if (pKey->m_fTime < pPrev->m_fTime)
            return 0;
        vNodeOf[std::size_t(k)] = iNode;
        vNewest[std::size_t(iNode)] = k;
    }
    return 1;
}

// Turns the previous-key indices, one per key in a_piPrevious, into pointers. An index that is
// negative or not earlier than its own key becomes null, which the check refuses for any key after
// the first keys. On failure the links stay as set, so the animation should not be played.
bool GfxAnimationLinkKeys(GfxAnimation* a_pAnimation, const std::int32_t* a_piPrevious)
{
    for (std::int32_t k = 0; k < a_pAnimation->m_iNumKeys; ++k)
    {
        const std::int32_t iPrev = a_piPrevious[k];
        GfxAnimKeyAt(a_pAnimation, k)->m_pPrev = iPrev >= 0 && iPrev < k ? GfxAnimKeyAt(a_pAnimation, iPrev) : nullptr;
    }
    if (!GfxAnimationCheckKeys(a_pAnimation))
    {
        GfxErrorSetCode(E_GFX_READ);
        return false;
    }
    // First keys have no previous key, whatever was stored for them.
    const std::int32_t iNodes = GfxAnimationGetNumNodes(a_pAnimation);
    // Going back in time ends at a null link, so each chain has to end at its node's first key.
    for (std::int32_t i = 0; i < iNodes; ++i)
        GfxAnimKeyAt(a_pAnimation, i)->m_pPrev = nullptr;
    return true;
}

// Of the 24 bytes, 20 are the five words written ahead of the scheme's data: version, type, key
// count, flags and duration.
std::uint32_t GfxAnimationStreamGetSize(const GfxAnimation* a_pAnimation)
{
    return std::uint32_t(a_pAnimation->m_pScheme->m_pfnStreamSize(a_pAnimation)) + 24;
}

const GfxAnimation* GfxAnimationStreamWrite(const GfxAnimation* a_pAnimation, GfxStream* a_pStream)
{
    // The declared length is 4 bytes more than the content: stored files have it so.
    const std::int32_t aiHeader[3] = {std::int32_t(GfxAnimChunkVersion), a_pAnimation->m_pScheme->m_iType,
                                      a_pAnimation->m_iNumKeys};
    // The conditions run left to right and are the file order itself. The first write that fails
    // stops the rest, leaving a partial chunk in the stream and a null result.
    if (!GfxStreamWriteChunkHeader(a_pStream, GfxChunkAnimation, GfxAnimationStreamGetSize(a_pAnimation), GfxLibraryVersion)
        || !GfxStreamWriteWords(a_pStream, aiHeader, sizeof(aiHeader))
        || !GfxStreamWriteWords(a_pStream, &a_pAnimation->m_uFlags, 4)
        || !GfxStreamWriteWords(a_pStream, &a_pAnimation->m_fDuration, 4)
        || !a_pAnimation->m_pScheme->m_pfnStreamWrite(a_pStream, a_pAnimation))
        return nullptr;
    return a_pAnimation;
}

// Expects the stream to stand just behind the chunk header, as GfxAnimationRead leaves it. The
// caller owns the animation that is returned.
GfxAnimation* GfxAnimationStreamRead(GfxStream* a_pStream)
{
    std::uint32_t uVersion = 0;
    if (!GfxStreamReadExact(a_pStream, &uVersion, 4))
        return nullptr;
    if (uVersion > GfxAnimChunkVersion)
        return nullptr;
    std::int32_t iType = 0;
    if (!GfxStreamReadExact(a_pStream, &iType, 4))
        return nullptr;
    GfxAnimScheme* pScheme = GfxAnimFindScheme(iType);
    if (!pScheme)
        return nullptr;
    std::int32_t iNumKeys = 0;
    std::uint32_t uFlags = 0;
    float fDuration = 0.0f;
    // Chunks older than version 0x101 have no flags word: the flags stay 0 and the word after the
    // key count is the duration.
    if (!GfxStreamReadExact(a_pStream, &iNumKeys, 4) || (uVersion >= GfxAnimChunkVersion && !GfxStreamReadExact(a_pStream, &uFlags, 4))
        || !GfxStreamReadExact(a_pStream, &fDuration, 4))
        return nullptr;
    // The keys must be in the stream before their memory is claimed.
    GfxAnimation oSized{pScheme, iNumKeys, uFlags, fDuration, nullptr, nullptr};
    // oSized has no keys and exists just to carry the key count to the scheme's size callback. The
    // range test comes first, so the callback does not see a negative or huge count.
    if (iNumKeys < 0 || iNumKeys > GfxAnimMaxKeys || std::uint64_t(pScheme->m_pfnStreamSize(&oSized)) > GfxStreamBytesLeft(a_pStream))
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    GfxAnimation* pAnimation = GfxAnimationCreate(iType, iNumKeys, uFlags, fDuration);
    if (!pAnimation)
        return nullptr;
    if (!pScheme->m_pfnStreamRead(a_pStream, pAnimation))
    {
        GfxAnimationDestroy(pAnimation);
        return nullptr;
    }
    return pAnimation;
}

int GfxAnimationWrite(const GfxAnimation* a_pAnimation, const char* a_pPath)
{
    GfxStream* pStream = GfxStreamOpen(GfxStreamTypeFileName, GfxStreamAccessWrite, a_pPath);
    if (!pStream)
        return 0;
    const bool bWritten = GfxAnimationStreamWrite(a_pAnimation, pStream) != nullptr;
    GfxStreamClose(pStream, nullptr);
    return bWritten ? 1 : 0;
}

GfxAnimation* GfxAnimationRead(const char* a_pPath)
{
    GfxStream* pStream = GfxStreamOpen(GfxStreamTypeFileName, GfxStreamAccessRead, a_pPath);
    if (!pStream)
        return nullptr;
    // The search for the chunk positions the stream for the reader. The stream is closed whether
    // or not an animation was found.
    GfxAnimation* pAnimation = GfxStreamFindChunk(pStream, GfxChunkAnimation, nullptr, nullptr) ? GfxAnimationStreamRead(pStream) : nullptr;
    GfxStreamClose(pStream, nullptr);
    return pAnimation;
}

// Rewrites every node's keys against its pose at a_fTime. A temporary interpolator works out the
// poses, then each chain is walked from its first key and every key is passed with the pose to the
// scheme's m_pfnMulRecip. A time of zero or less leaves the pose at time 0, and one past the
// duration wraps.
int GfxAnimationMakeDelta(GfxAnimation* a_pAnimation, std::int32_t a_iNumNodes, float a_fTime)
{
    GfxAnimScheme* pScheme = a_pAnimation->m_pScheme;
    GfxAnimInterpolator* pInterpolator = GfxAnimInterpolatorCreate(a_iNumNodes, pScheme->m_iFrameSize);
    if (!pInterpolator)
        return 0;
    // Failing here, for instance with fewer than two keys per node, leaves all keys unchanged.
    if (!GfxAnimInterpolatorSetCurrentAnim(pInterpolator, a_pAnimation))
    {
        GfxAnimInterpolatorDestroy(pInterpolator);
        return 0;
    }
    // The poses of all nodes are worked out before the first key is altered.
    GfxAnimInterpolatorAddTime(pInterpolator, a_fTime);
    const std::int32_t iKeys = a_pAnimation->m_iNumKeys;
    for (std::int32_t i = 0; i < a_iNumNodes; ++i)
    {
        const void* pFrame = GfxAnimFrameAt(pInterpolator, i);
        // Compressed keys take their start in their own layout.
        GfxAnimCompressedKey oEncoded{};
        const void* pStart = pFrame;
        if (pScheme->m_iType == GfxAnimCompressedType)
        {
            GfxAnimCompressedKeyFromFrame(&oEncoded, static_cast<const GfxAnimInterpFrame*>(pFrame), a_pAnimation->m_pCustom);
            pStart = &oEncoded;
        }
        std::int32_t iKey = i;
        while (iKey >= 0)
        {
            GfxAnimKeyHeader* pKey = GfxAnimKeyAt(a_pAnimation, iKey);
            pScheme->m_pfnMulRecip(pKey, pStart);
            // A key exactly at the duration ends its chain, which saves a search through the
            // remaining keys.
            if (pKey->m_fTime == a_pAnimation->m_fDuration)
                break;
            std::int32_t iNext = -1;
            // Links lead backwards only, so the next key is found by searching for the one that
            // names this key as its previous. A successor lies later in the array, so the search
            // starts behind the current key.
            for (std::int32_t k = iKey + 1; k < iKeys && iNext < 0; ++k)
                if (GfxAnimKeyAt(a_pAnimation, k)->m_pPrev == pKey)
                    iNext = k;
            iKey = iNext;
        }
    }
    GfxAnimInterpolatorDestroy(pInterpolator);
    return 1;
}

// --- Interpolators ---------------------------------------------------------------------

GfxAnimInterpolator* GfxAnimInterpolatorCreate(std::int32_t a_iNumNodes, std::int32_t a_iMaxFrameSize)
{
    // The limits keep the size in range: 0x100000 nodes of 0x10000 bytes come to 2^36 bytes, which
    // a 64-bit size_t holds.
    if (a_iNumNodes < 0 || a_iMaxFrameSize < 0 || a_iNumNodes > 0x100000 || a_iMaxFrameSize > 0x10000)
        return nullptr;
    // Frames hold pointers: they are laid out 8 bytes apart at least. The
    // maximum stays as given (it is stored with hierarchies).
    const std::int32_t iStride = (a_iMaxFrameSize + 7) & ~7;
    // A maximum of 20 gives a stride of 24, so 3 nodes take 72 bytes behind the struct.
    const std::size_t uBytes = sizeof(GfxAnimInterpolator) + std::size_t(a_iNumNodes) * std::size_t(iStride);
    auto* pInterpolator = static_cast<GfxAnimInterpolator*>(GfxMalloc(uBytes, GfxHintObject | GfxChunkAnimation));
    if (!pInterpolator)
        return nullptr;
    // Zeroing leaves no current animation, no callbacks and a null cursor. Time steps test for the
    // missing animation and return without touching the frames.
    std::memset(static_cast<void*>(pInterpolator), 0, uBytes);
    pInterpolator->m_fAnimCallbackTime = -1.0f;
    pInterpolator->m_iKeySize = -1;
    pInterpolator->m_iMaxFrameSize = a_iMaxFrameSize;
    pInterpolator->m_iFrameSize = iStride;
    pInterpolator->m_iNumNodes = a_iNumNodes;
    // A whole interpolator is its own parent; GfxAnimInterpolatorCreateSub replaces this value.
    pInterpolator->m_pParent = pInterpolator;
    return pInterpolator;
}

int GfxAnimInterpolatorDestroy(GfxAnimInterpolator* a_pInterpolator)
{
    GfxFree(a_pInterpolator);
    return 1;
}

// The sub-interpolator has frames of its own and shares none with the parent; a_iFirstNode merely
// records where its node 0 lies among the parent's nodes. A maximum frame size of -1 takes over
// the parent's.
GfxAnimInterpolator* GfxAnimInterpolatorCreateSub(GfxAnimInterpolator* a_pParent, std::int32_t a_iFirstNode,
                                                  std::int32_t a_iNumNodes, std::int32_t a_iMaxFrameSize)
{
    // Subtracting instead of adding avoids overflow. With 10 parent nodes and a first node of 7,
    // at most 3 nodes are accepted.
    if (a_iFirstNode < 0 || a_iNumNodes < 0 || a_iNumNodes > a_pParent->m_iNumNodes - a_iFirstNode)
        return nullptr;
    GfxAnimInterpolator* pSub =
        GfxAnimInterpolatorCreate(a_iNumNodes, a_iMaxFrameSize == -1 ? a_pParent->m_iMaxFrameSize : a_iMaxFrameSize);
    if (!pSub)
        return nullptr;
    pSub->m_iIsSub = 1;
    pSub->m_iFirstNode = a_iFirstNode;
    pSub->m_pParent = a_pParent;
    return pSub;
}

// Starts an animation from time 0. The interpolator's node count has to match the animation's,
// since the second key of node i is taken at m_iNumNodes + i. The animation is borrowed and must
// outlive its use here.
int GfxAnimInterpolatorSetCurrentAnim(GfxAnimInterpolator* a_pInterpolator, GfxAnimation* a_pAnimation)
{
    const GfxAnimScheme* pScheme = a_pAnimation->m_pScheme;
    // Both tests come before any change, so a refusal leaves the former animation playing.
    if (pScheme->m_iFrameSize > a_pInterpolator->m_iMaxFrameSize || a_pAnimation->m_iNumKeys < 2 * a_pInterpolator->m_iNumNodes)
        return 0;
    a_pInterpolator->m_pCurrentAnim = a_pAnimation;
    a_pInterpolator->m_fCurrentTime = 0.0f;
    a_pInterpolator->m_iFrameSize = pScheme->m_iFrameSize;
    a_pInterpolator->m_iKeySize = pScheme->m_iKeySize;
    a_pInterpolator->m_pfnApply = pScheme->m_pfnApply;
    a_pInterpolator->m_pfnBlend = pScheme->m_pfnBlend;
    a_pInterpolator->m_pfnInterpolate = pScheme->m_pfnInterpolate;
    a_pInterpolator->m_pfnAdd = pScheme->m_pfnAdd;
    // The restart uses the animation, frame size and interpolation callback set above, so it has
    // to come last.
    GfxAnimRestart(a_pInterpolator);
    return 1;
}

// Moves forward by giving each key that has become due to the node whose second key it follows,
// then interpolates all nodes at the new time. Steps that cannot be taken also return 1.
int GfxAnimInterpolatorAddTime(GfxAnimInterpolator* a_pInterpolator, float a_fDelta)
{
    GfxAnimation* pAnimation = a_pInterpolator->m_pCurrentAnim;
    // Written as a negated comparison so that NaN is refused along with zero and negative steps.
    if (!(a_fDelta > 0.0f) || !GfxAnimReadyToStep(a_pInterpolator, a_fDelta))
        return 1;
    const float fOld = a_pInterpolator->m_fCurrentTime;
    const float fCallback = a_pInterpolator->m_fAnimCallbackTime;
    const float fDuration = pAnimation->m_fDuration;
    // In doubles: a step near the largest float must not sum to infinity.
    const double dSum = double(fOld) + double(a_fDelta);
    // The callback time counts when it lies after the old time and up to the new one: going from
    // 0.9 to 1.1 fires a callback at 1.0, while starting at exactly 1.0 does not.
    bool bFire = fCallback > fOld && dSum >= double(fCallback);
    bool bLooped = false;
    float fTime = float(dSum);
    // Landing exactly on the duration is no loop; the animation rests at its end until the next
    // step.
    if (dSum > double(fDuration))
    {
        // Each lap would subtract the duration once; the first lap's time is
        // the largest any lap passes, the remainder the time it ends at.
        bLooped = true;
        bFire = bFire || dSum - double(fDuration) >= double(fCallback);
        const double dWrapped = std::fmod(dSum, double(fDuration));
        // With a duration of 2, a sum of 6.5 ends at 0.5. A sum of 4 leaves no remainder and ends
        // at 2, not 0, just as subtracting laps while above the duration would. The second test
        // guards against rounding up past the duration.
        fTime = dWrapped > 0.0 && float(dWrapped) <= fDuration ? float(dWrapped) : fDuration;
        GfxAnimRestart(a_pInterpolator);
    }
    a_pInterpolator->m_fCurrentTime = fTime;
    // A backward step leaves no cursor, so the keys are walked again from the start up to the new
    // time.
    if (!a_pInterpolator->m_pNextKey)
        GfxAnimRestart(a_pInterpolator);
    const std::int32_t iNodes = a_pInterpolator->m_iNumNodes;
    const unsigned char* pEnd = GfxAnimKeyBytes(pAnimation, pAnimation->m_iNumKeys);
    auto* pNext = static_cast<unsigned char*>(a_pInterpolator->m_pNextKey);
    // Starting at the last node makes node 0 the first one tried. When keys are stored in node
    // order, each lookup then succeeds at the first try.
    std::int32_t iNode = iNodes - 1;
    while (pNext < pEnd)
    {
        auto* pKey = reinterpret_cast<GfxAnimKeyHeader*>(pNext);
        const GfxAnimKeyHeader* pPrev = pKey->m_pPrev;
        // A key is due once the time reaches its previous key, as the node's interval then begins
        // there. For a node with keys at 0, 1 and 2, the key at 2 comes in at time 1. The walk
        // stops at the first key not yet due, so keys must be stored in order of their previous
        // key's time.
        if (!pPrev || pPrev->m_fTime > fTime)
            break;
        // Round robin from the node after the last one found; a key whose
        // previous key no node holds (an unchecked animation) ends the walk.
        std::int32_t iTries = 0;
        GfxAnimFrameHeader* pFrame = nullptr;
        while (iTries++ < iNodes)
        {
            iNode = iNode + 1 == iNodes ? 0 : iNode + 1;
            GfxAnimFrameHeader* pCandidate = GfxAnimFrameAt(a_pInterpolator, iNode);
            if (pCandidate->m_pKey2 == pPrev)
            {
                pFrame = pCandidate;
                break;
            }
        }
        if (!pFrame)
            break;
        pFrame->m_pKey1 = pFrame->m_pKey2;
        pFrame->m_pKey2 = pKey;
        pNext += a_pInterpolator->m_iKeySize;
    }
    // Cursor, time and frames are all up to date before the callbacks run, so a callback may read
    // frames or step the interpolator again.
    a_pInterpolator->m_pNextKey = pNext;
    GfxAnimInterpolateAll(a_pInterpolator);
    GfxAnimFireCallbacks(a_pInterpolator, bFire, bLooped);
    return 1;
}

// Moves back by following m_pPrev in each node, or, when passing time 0, by restarting and playing
// forward to the wrapped time. Expects a positive step, which GfxAnimInterpolatorSetCurrentTime
// passes.
int GfxAnimInterpolatorSubTime(GfxAnimInterpolator* a_pInterpolator, float a_fDelta)
{
    GfxAnimation* pAnimation = a_pInterpolator->m_pCurrentAnim;
    if (!GfxAnimReadyToStep(a_pInterpolator, a_fDelta))
        return 1;
    const float fOld = a_pInterpolator->m_fCurrentTime;
    const float fCallback = a_pInterpolator->m_fAnimCallbackTime;
    const double dDifference = double(fOld) - double(a_fDelta);
    // Mirrors the forward test: the callback time counts from the new time up to, but not
    // including, the old one.
    bool bFire = fOld > fCallback && double(fCallback) >= dDifference;
    bool bLooped = false;
    float fTime = float(dDifference);
    if (dDifference < 0.0)
    {
        const double dDuration = pAnimation->m_fDuration;
        // fmod keeps the sign of the dividend. With a duration of 2, a difference of -0.5 stays
        // -0.5 and becomes 1.5, and -4 gives zero and stays at the start.
        double dWrapped = std::fmod(dDifference, dDuration);
        if (dWrapped < 0.0)
            dWrapped += dDuration;
        fTime = float(dWrapped) <= pAnimation->m_fDuration ? float(dWrapped) : pAnimation->m_fDuration;
        a_pInterpolator->m_fCurrentTime = 0.0f;
        GfxAnimRestart(a_pInterpolator);
        // A wrapped time of 0 makes this return at once, which is fine because the restart has
        // already set the frames for time 0.
        GfxAnimInterpolatorAddTime(a_pInterpolator, fTime);
        // Going back from the end passes the times above the landing time: landing at 1.5 with a
        // callback at 1.8 fires it.
        bFire = bFire || fCallback > a_pInterpolator->m_fCurrentTime;
        bLooped = true;
    }
    else
    {
        for (std::int32_t i = 0; i < a_pInterpolator->m_iNumNodes; ++i)
        {
            GfxAnimFrameHeader* pFrame = GfxAnimFrameAt(a_pInterpolator, i);
            // With keys at 0, 1 and 2 and a move from 1.5 to 0.5, the pair (1, 2) becomes (0, 1).
            // A first key has no previous one and stops the walk.
            while (pFrame->m_pKey1->m_fTime > fTime && pFrame->m_pKey1->m_pPrev)
            {
                pFrame->m_pKey2 = pFrame->m_pKey1;
                pFrame->m_pKey1 = pFrame->m_pKey1->m_pPrev;
            }
        }
        a_pInterpolator->m_fCurrentTime = fTime;
        GfxAnimInterpolateAll(a_pInterpolator);
        // The frames now hold keys the cursor has already passed, so its position no longer fits
        // them. Null makes the next forward step rebuild from the start.
        a_pInterpolator->m_pNextKey = nullptr;
    }
    GfxAnimFireCallbacks(a_pInterpolator, bFire, bLooped);
    return 1;
}

// Moves by the difference, so callbacks on the way fire and times outside the duration wrap.
// Asking for the current time again changes nothing and does not interpolate.
int GfxAnimInterpolatorSetCurrentTime(GfxAnimInterpolator* a_pInterpolator, float a_fTime)
{
    const float fDelta = a_fTime - a_pInterpolator->m_fCurrentTime;
    return fDelta < 0.0f ? GfxAnimInterpolatorSubTime(a_pInterpolator, -fDelta) : GfxAnimInterpolatorAddTime(a_pInterpolator, fDelta);
}

GfxAnimInterpolator* GfxAnimInterpolatorSetAnimCallback(GfxAnimInterpolator* a_pInterpolator, GfxAnimCallbackFn a_pfnCallback,
                                                        float a_fTime, void* a_pData)
{
    a_pInterpolator->m_pfnAnimCallback = a_pfnCallback;
    a_pInterpolator->m_fAnimCallbackTime = a_fTime;
    a_pInterpolator->m_pAnimCallbackData = a_pData;
    return a_pInterpolator;
}

GfxAnimInterpolator* GfxAnimInterpolatorSetLoopCallback(GfxAnimInterpolator* a_pInterpolator, GfxAnimCallbackFn a_pfnCallback,
                                                        void* a_pData)
{
    a_pInterpolator->m_pfnLoopCallback = a_pfnCallback;
    a_pInterpolator->m_pLoopCallbackData = a_pData;
    return a_pInterpolator;
}

// Lets an interpolator without an animation serve as the output of the blend and add functions,
// which call the output's own callbacks. The current animation and key size are not touched.
int GfxAnimInterpolatorSetKeyFrameCallbacks(GfxAnimInterpolator* a_pInterpolator, std::int32_t a_iType)
{
    // The scheme's frames must fit, and the node frames take their size.
    const GfxAnimScheme* pScheme = GfxAnimFindScheme(a_iType);
    if (!pScheme || pScheme->m_iFrameSize > a_pInterpolator->m_iMaxFrameSize)
        return 0;
    a_pInterpolator->m_iFrameSize = pScheme->m_iFrameSize;
    a_pInterpolator->m_pfnApply = pScheme->m_pfnApply;
    a_pInterpolator->m_pfnBlend = pScheme->m_pfnBlend;
    a_pInterpolator->m_pfnInterpolate = pScheme->m_pfnInterpolate;
    a_pInterpolator->m_pfnAdd = pScheme->m_pfnAdd;
    return 1;
}

// Points into the interpolator's own block, so it is valid no longer than the interpolator and
// only while the frame size stays the same.
void* GfxAnimInterpolatorGetFrame(const GfxAnimInterpolator* a_pInterpolator, std::int32_t a_iNode)
{
    return GfxAnimFrameAt(a_pInterpolator, a_iNode);
}

// Copies frames along with the key pointers in them; the output's time, animation and callbacks
// stay its own.
int GfxAnimInterpolatorCopy(GfxAnimInterpolator* a_pOut, const GfxAnimInterpolator* a_pIn)
{
    // Frames of the input's size, as many nodes as both have room for.
    if (a_pIn->m_iFrameSize > a_pOut->m_iMaxFrameSize)
        return 0;
    const std::int32_t iNodes = a_pIn->m_iNumNodes < a_pOut->m_iNumNodes ? a_pIn->m_iNumNodes : a_pOut->m_iNumNodes;
    // Taking the input's frame size gives both sides the same stride, which allows a single block
    // copy. Output nodes beyond iNodes are not written but are addressed with the new stride too.
    a_pOut->m_iFrameSize = a_pIn->m_iFrameSize;
    std::memcpy(GfxAnimFrames(a_pOut), GfxAnimFrames(a_pIn), std::size_t(iNodes) * std::size_t(a_pIn->m_iFrameSize));
    return 1;
}

// Blends node by node with the output's callback. The inputs may have more nodes than the output;
// the surplus is ignored.
int GfxAnimInterpolatorBlend(GfxAnimInterpolator* a_pOut, GfxAnimInterpolator* a_pIn1, GfxAnimInterpolator* a_pIn2,
                             float a_fFactor)
{
    if (!GfxAnimFramesFit(a_pOut, a_pIn1, a_pIn2) || !a_pOut->m_pfnBlend || a_pIn1->m_iNumNodes < a_pOut->m_iNumNodes || a_pIn2->m_iNumNodes < a_pOut->m_iNumNodes)
        return 0;
    for (std::int32_t i = 0; i < a_pOut->m_iNumNodes; ++i)
        a_pOut->m_pfnBlend(GfxAnimFrameAt(a_pOut, i), GfxAnimFrameAt(a_pIn1, i), GfxAnimFrameAt(a_pIn2, i), a_fFactor);
    return 1;
}

int GfxAnimInterpolatorAddTogether(GfxAnimInterpolator* a_pOut, GfxAnimInterpolator* a_pIn1, GfxAnimInterpolator* a_pIn2)
{
    if (!GfxAnimFramesFit(a_pOut, a_pIn1, a_pIn2) || !a_pOut->m_pfnAdd || a_pIn1->m_iNumNodes < a_pOut->m_iNumNodes || a_pIn2->m_iNumNodes < a_pOut->m_iNumNodes)
        return 0;
    for (std::int32_t i = 0; i < a_pOut->m_iNumNodes; ++i)
        a_pOut->m_pfnAdd(GfxAnimFrameAt(a_pOut, i), GfxAnimFrameAt(a_pIn1, i), GfxAnimFrameAt(a_pIn2, i));
    return 1;
}

// Adds in2, a sub-range, to the matching nodes of in1, which is indexed as a whole. If in2 covers
// 3 nodes from node 4, a whole output receives nodes 4 to 6, and a sub output nodes 0 to 2. Other
// output nodes are left as they were.
int GfxAnimInterpolatorAddTogetherSub(GfxAnimInterpolator* a_pOut, GfxAnimInterpolator* a_pIn1, GfxAnimInterpolator* a_pIn2)
{
    if (!a_pOut->m_pfnAdd || !GfxAnimFramesFit(a_pOut, a_pIn1, a_pIn2))
        return 0;
    // A whole output takes the sub-range at in2's place; the loop stays
    // inside every side's nodes.
    const std::int32_t iOffset = a_pOut->m_iIsSub ? 0 : a_pIn2->m_iFirstNode;
    const std::int32_t iFirst = a_pIn2->m_iFirstNode;
    for (std::int32_t i = 0; i < a_pOut->m_iNumNodes - iOffset && i < a_pIn2->m_iNumNodes && iFirst + i < a_pIn1->m_iNumNodes; ++i)
        a_pOut->m_pfnAdd(GfxAnimFrameAt(a_pOut, i + iOffset), GfxAnimFrameAt(a_pIn1, iFirst + i), GfxAnimFrameAt(a_pIn2, i));
    return 1;
}

// Blends inputs that may cover different node ranges. A sub output gets just the nodes both inputs
// cover; a whole output is also filled by copying where the sub-range does not reach.
int GfxAnimInterpolatorBlendSub(GfxAnimInterpolator* a_pOut, GfxAnimInterpolator* a_pIn1, GfxAnimInterpolator* a_pIn2,
                                float a_fFactor)
{
    if (!a_pOut->m_pfnBlend || !GfxAnimFramesFit(a_pOut, a_pIn1, a_pIn2))
        return 0;
    const auto Blend = [&](std::int32_t a_iOut, std::int32_t a_i1, std::int32_t a_i2) {
        a_pOut->m_pfnBlend(GfxAnimFrameAt(a_pOut, a_iOut), GfxAnimFrameAt(a_pIn1, a_i1), GfxAnimFrameAt(a_pIn2, a_i2), a_fFactor);
    };
    // Clamps to the nodes of both sides, so a range reaching past either end is cut short and an
    // empty one copies nothing.
    const auto CopyRange = [&](const GfxAnimInterpolator* a_pFrom, std::int32_t a_iBegin, std::int32_t a_iEnd) {
        for (std::int32_t n = a_iBegin; n < a_iEnd && n < a_pFrom->m_iNumNodes && n < a_pOut->m_iNumNodes; ++n)
            std::memcpy(GfxAnimFrameAt(a_pOut, n), GfxAnimFrameAt(a_pFrom, n), std::size_t(a_pFrom->m_iFrameSize));
    };
    if (a_pOut->m_iIsSub)
    {
        for (std::int32_t i = 0; i < a_pOut->m_iNumNodes; ++i)
        {
            // n is the node number in the whole. With an output starting at node 4, a whole in1
            // and in2 starting at node 5, the first round has i1 = 4 and i2 = -1, so output node 0
            // keeps its contents.
            const std::int32_t n = a_pOut->m_iFirstNode + i;
            const std::int32_t i1 = n - a_pIn1->m_iFirstNode, i2 = n - a_pIn2->m_iFirstNode;
            if (i1 >= 0 && i1 < a_pIn1->m_iNumNodes && i2 >= 0 && i2 < a_pIn2->m_iNumNodes)
                Blend(i, i1, i2);
        }
        return 1;
    }
    // One input covers a sub-range of the other: the whole one's frames
    // outside that range are copied.
    const bool bSubFirst = a_pIn1->m_iIsSub != 0;
    // When neither input is a sub-range, in2 takes this role with first node 0, so its nodes are
    // blended and any further nodes of in1 are copied.
    GfxAnimInterpolator* pSub = bSubFirst ? a_pIn1 : a_pIn2;
    GfxAnimInterpolator* pWhole = bSubFirst ? a_pIn2 : a_pIn1;
    if (pWhole->m_iFrameSize > a_pOut->m_iMaxFrameSize)
        return 0;
    const std::int32_t iBegin = pSub->m_iFirstNode, iEnd = pSub->m_iFirstNode + pSub->m_iNumNodes;
    CopyRange(pWhole, 0, iBegin);
    // in1 stays the first operand whichever input is the sub-range, so the factor keeps its
    // direction.
    for (std::int32_t n = iBegin; n < iEnd && n < pWhole->m_iNumNodes && n < a_pOut->m_iNumNodes; ++n)
        bSubFirst ? Blend(n, n - iBegin, n) : Blend(n, n, n - iBegin);
    CopyRange(pWhole, iEnd, pWhole->m_iNumNodes);
    return 1;
}
