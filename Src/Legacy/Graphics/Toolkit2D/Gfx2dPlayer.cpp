/*
 * Plays an animated 2D scene: a player holds slots, each with one animation bound to the root
 * scene or to a scene nested in it, and moves them through their keyframes. An update cuts its
 * time at the keyframe boundaries of one playing slot; at a boundary, queued messages are
 * processed and slots at their end restart. Entering a keyframe posts the message list of its
 * frame info, pointer buttons post lists too, and the handler then plays, stops or moves slots.
 * The walk over active slots records the current slot, from which posts without a target are
 * resolved. Slots, labels, names and messages live in growable arrays, so pointers into them hold
 * only until the next append.
 */
#include "Legacy/Graphics/Toolkit2D/Gfx2dPlayer.h"

#include "Legacy/Graphics/Core/GfxArray.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Textures/GfxRaster.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dAnimToolkit.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dScene.h"
#include "Legacy/Graphics/World/GfxCamera.h"

#include <cstring>
#include <vector>

namespace
{
constexpr std::uint32_t Gfx2dPlayerArrayHint = GfxHintObject | Gfx2dChunkAnimation;
constexpr std::uint32_t Gfx2dPlayerButtonHint = GfxHintObject | Gfx2dChunkPlayer;
// Shared by all players and read when a queue is initialised; a queue keeps the capacity it was
// made with.
std::int32_t s_iGfx2dQueueCapacity = 64;
// Boundaries one update may step through (a far too short keyframe spacing
// would otherwise spin).
constexpr std::int32_t Gfx2dPlayerMaxPasses = 4096;

// Every index that comes from data passes through here: a missing array, a negative index or one
// past the end gives null, so callers test the pointer instead of the range.
template <typename T>
T* Gfx2dAt(const GfxArray* a_pArray, std::int32_t a_iIndex)
{
    if (!a_pArray || a_iIndex < 0 || std::uint32_t(a_iIndex) >= GfxArrayGetCount(a_pArray))
        return nullptr;
    return static_cast<T*>(GfxArrayGetData(a_pArray)) + a_iIndex;
}

std::int32_t Gfx2dCount(const GfxArray* a_pArray)
{
    return a_pArray ? std::int32_t(GfxArrayGetCount(a_pArray)) : 0;
}

// Takes the pointer by reference and clears it, so destroying contents twice, or after a
// half-finished init, does no harm.
void Gfx2dDestroyArray(GfxArray*& a_rpArray)
{
    if (a_rpArray)
        GfxArrayDestroy(a_rpArray);
    a_rpArray = nullptr;
}

// Copied whole into a player's own table at init. A pointer button message picks the entry from
// the new button value, the old one and the button's state; the highest index is 1 + 4 + 10 = 15,
// so the table needs all 16 entries.
constexpr Gfx2dTransition s_aGfx2dDefaultTransitions[16] = {
    {0, {1, 0, 0}},     {0, {1, 0, 0}}, {0x10, {0, 0, 1}},  {0, {0, 1, 0}},    {0x400, {1, 0, 0}}, {0, {1, 0, 0}},
    {0, {0, 0, 1}},     {0xA00, {0, 1, 0}}, {0x20, {1, 0, 0}}, {0, {0, 0, 1}}, {0, {0, 0, 1}},     {0x40, {0, 1, 0}},
    {0, {1, 0, 0}},     {0x1100, {1, 0, 0}}, {0x80, {0, 0, 1}}, {0, {0, 1, 0}},
};

// The slot a message means: its target, when it names a slot.
Gfx2dSlot* Gfx2dMessageSlot(const Gfx2dPlayer* a_pPlayer, const Gfx2dMessage* a_pMessage)
{
    return Gfx2dPlayerGetSlot(a_pPlayer, a_pMessage->m_iTarget);
}

// Frame infos are matched to keyframes by index. Before the first keyframe m_iPrevious is -1, and
// the lookup gives null.
Gfx2dFrameInfo* Gfx2dCurrentFrameInfo(const Gfx2dSlot* a_pSlot)
{
    return Gfx2dFrameInfoSetGet(a_pSlot->m_pFrameInfos, a_pSlot->m_oAnimation.m_iPrevious);
}

// A null scene, an object of another kind or a child index out of range is ignored, so button code
// can pass on whatever the scene lookup gave.
void Gfx2dShowChild(Gfx2dScene* a_pScene, std::int32_t a_iChild, bool a_bShow)
{
    if (!a_pScene || a_pScene->m_uKind != Gfx2dKindScene || a_iChild < 0 || a_iChild >= Gfx2dSceneGetChildCount(a_pScene))
        return;
    Gfx2dObjectSetVisible(Gfx2dSceneGetChild(a_pScene, a_iChild), a_bShow ? 1 : 0);
}

// The child scene at an index of a scene, or null.
Gfx2dScene* Gfx2dChildScene(Gfx2dScene* a_pScene, std::int32_t a_iIndex)
{
    if (!a_pScene || a_pScene->m_uKind != Gfx2dKindScene || a_iIndex < 0 || a_iIndex >= Gfx2dSceneGetChildCount(a_pScene))
        return nullptr;
    Gfx2dObject* pChild = Gfx2dSceneGetChild(a_pScene, a_iIndex);
    return pChild && pChild->m_uKind == Gfx2dKindScene ? pChild : nullptr;
}

Gfx2dPlayer* Gfx2dAdvanceSlot(Gfx2dPlayer* a_pPlayer, std::int32_t a_iSlot, void* a_pData)
{
    // The walk hands its data through untyped; here it must point at the float time step.
    return Gfx2dPlayerSlotAdvance(a_pPlayer, a_iSlot, *static_cast<float*>(a_pData));
}

Gfx2dPlayer* Gfx2dRestartSlot(Gfx2dPlayer* a_pPlayer, std::int32_t a_iSlot, void*)
{
    return Gfx2dPlayerSlotRestart(a_pPlayer, a_iSlot, false);
}

Gfx2dPlayer* Gfx2dInterpolateSlot(Gfx2dPlayer* a_pPlayer, std::int32_t a_iSlot, void*)
{
    // The walk calls this only with indices it has just looked up, so the slot is there.
    Gfx2dSlot* s = Gfx2dPlayerGetSlot(a_pPlayer, a_iSlot);
    Gfx2dAnimationInterpolate(&s->m_oAnimation, &s->m_oTargets);
    return a_pPlayer;
}

// One step of an update: advance the active slots by dt; at a boundary
// process messages and restart finished slots.
Gfx2dPlayer* Gfx2dPlayerStep(Gfx2dPlayer* a_pPlayer, float a_fDelta, bool a_bBoundary)
{
    if (!Gfx2dPlayerForActiveSlots(a_pPlayer, &Gfx2dAdvanceSlot, &a_fDelta))
        return nullptr;
    if (a_bBoundary)
    {
        // Messages come first, so a stop posted on the last keyframe is seen by the restart test
        // and the slot stays there. The restart walk then looks at the active slots again, since
        // messages may have changed them.
        Gfx2dPlayerProcessMessages(a_pPlayer);
        Gfx2dPlayerForActiveSlots(a_pPlayer, &Gfx2dRestartSlot, nullptr);
    }
    return a_pPlayer;
}

// Rebuilds the slot's target list from the scene that its parent and object indices lead to. The
// slot must therefore already be in the array with both set, and the list must be bound again
// whenever the scene's storage changes form.
bool Gfx2dBindSlotTargets(Gfx2dPlayer* a_pPlayer, std::int32_t a_iSlot)
{
    Gfx2dSlot* s = Gfx2dPlayerGetSlot(a_pPlayer, a_iSlot);
    if (!s)
        return false;
    Gfx2dTargetListClear(&s->m_oTargets);
    return Gfx2dTargetListInit(&s->m_oTargets, Gfx2dPlayerGetSlotScene(a_pPlayer, a_iSlot)) != nullptr;
}
} // namespace

// Life cycle.

Gfx2dPlayer* Gfx2dPlayerCreate()
{
    auto* p = static_cast<Gfx2dPlayer*>(Gfx2dAnimAlloc(Gfx2dAnimListPlayers));
    if (!p)
        return nullptr;
    if (!Gfx2dPlayerInit(p))
    {
        // A failed init leaves null for what it could not create, and destroying the contents
        // passes over those, so one clean-up serves every point of failure.
        Gfx2dPlayerDestroyContents(p);
        Gfx2dAnimFree(Gfx2dAnimListPlayers, p);
        return nullptr;
    }
    return p;
}

Gfx2dPlayer* Gfx2dPlayerInit(Gfx2dPlayer* a_pPlayer)
{
    Gfx2dPlayer* p = a_pPlayer;
    // The zeroing matters beyond the defaults: destroying the contents after a failed init reads
    // all these pointers.
    std::memset(p, 0, sizeof(*p));
    p->m_pfnHandler = &Gfx2dPlayerHandleMessage;
    p->m_fPointerX = p->m_fPointerY = 4294967296.0f;
    // -1 means that no slot is being walked. Untargeted messages posted in that state get the
    // target -1, which the slot messages refuse.
    p->m_iCurrentSlot = -1;
    Gfx2dPlayerInitTransitionTable(p->m_aTransitions);
    p->m_pSlots = GfxArrayCreateEmpty(sizeof(Gfx2dSlot), Gfx2dPlayerArrayHint);
    p->m_pLabels = GfxArrayCreateEmpty(sizeof(Gfx2dLabel), Gfx2dPlayerArrayHint);
    p->m_pButtons = GfxArrayCreateEmpty(sizeof(Gfx2dButton), Gfx2dPlayerButtonHint);
    p->m_pLists = GfxArrayCreateEmpty(sizeof(std::int32_t), Gfx2dPlayerArrayHint);
    p->m_pMessages = GfxArrayCreateEmpty(sizeof(Gfx2dMessage), Gfx2dPlayerArrayHint);
    p->m_pNames = GfxArrayCreateEmpty(1, Gfx2dPlayerArrayHint);
    p->m_pQueue = Gfx2dMessageQueueCreate();
    if (!p->m_pSlots || !p->m_pLabels || !p->m_pButtons || !p->m_pLists || !p->m_pMessages || !p->m_pNames || !p->m_pQueue)
        return nullptr;
    return p;
}

int Gfx2dPlayerDestroyContents(Gfx2dPlayer* a_pPlayer)
{
    Gfx2dPlayer* p = a_pPlayer;
    if (!p)
        return 0;
    // The slots' own contents go before the array that holds them, and before the scene their
    // target lists were bound to.
    for (std::int32_t i = 0, n = Gfx2dCount(p->m_pSlots); i < n; ++i)
        Gfx2dSlotDestroyContents(Gfx2dAt<Gfx2dSlot>(p->m_pSlots, i));
    Gfx2dDestroyArray(p->m_pSlots);
    Gfx2dDestroyArray(p->m_pLabels);
    Gfx2dDestroyArray(p->m_pButtons);
    Gfx2dDestroyArray(p->m_pLists);
    Gfx2dDestroyArray(p->m_pMessages);
    Gfx2dDestroyArray(p->m_pNames);
    if (p->m_pScene)
        Gfx2dSceneDestroy(p->m_pScene);
    p->m_pScene = nullptr;
    Gfx2dMessageQueueDestroy(p->m_pQueue);
    p->m_pQueue = nullptr;
    return 1;
}

int Gfx2dPlayerDestroy(Gfx2dPlayer* a_pPlayer)
{
    if (!a_pPlayer)
        return 0;
    Gfx2dPlayerDestroyContents(a_pPlayer);
    Gfx2dAnimFree(Gfx2dAnimListPlayers, a_pPlayer);
    return 1;
}

void Gfx2dPlayerSetQueueCapacity(std::int32_t a_iCapacity)
{
    // Zero and negative capacities become 1, so a queue can hold at least one message. Queues that
    // exist already are not resized.
    s_iGfx2dQueueCapacity = a_iCapacity > 0 ? a_iCapacity : 1;
}

// Scene and drawing.

Gfx2dPlayer* Gfx2dPlayerSetScene(Gfx2dPlayer* a_pPlayer, Gfx2dScene* a_pScene)
{
    // Destroying the player destroys this scene. A scene set earlier is not destroyed here, and
    // slots already added keep the targets bound to it until they are bound again.
    a_pPlayer->m_pScene = a_pScene;
    return a_pPlayer;
}

Gfx2dScene* Gfx2dPlayerGetScene(const Gfx2dPlayer* a_pPlayer)
{
    return a_pPlayer->m_pScene;
}

Gfx2dPlayer* Gfx2dPlayerDraw(Gfx2dPlayer* a_pPlayer)
{
    if (!a_pPlayer)
        return nullptr;
    if (!a_pPlayer->m_pScene)
        return a_pPlayer;
    return Gfx2dSceneDrawRoot(a_pPlayer->m_pScene) ? a_pPlayer : nullptr;
}

Gfx2dPlayer* Gfx2dPlayerSetUserRect(Gfx2dPlayer* a_pPlayer, float a_fX, float a_fY, float a_fW, float a_fH)
{
    a_pPlayer->m_afUserRect[0] = a_fX;
    a_pPlayer->m_afUserRect[1] = a_fY;
    a_pPlayer->m_afUserRect[2] = a_fW;
    a_pPlayer->m_afUserRect[3] = a_fH;
    return a_pPlayer;
}

const float* Gfx2dPlayerGetUserRect(const Gfx2dPlayer* a_pPlayer)
{
    return a_pPlayer->m_afUserRect;
}

// Labels.

const char* Gfx2dPlayerGetLabelName(const Gfx2dPlayer* a_pPlayer, const Gfx2dLabel* a_pLabel)
{
    // A label holds an offset into the shared name bytes, not a pointer, because those bytes may
    // move when a name is added. The returned text is likewise good only until the next name.
    if (!a_pLabel || a_pLabel->m_iName < 0 || a_pLabel->m_iName >= Gfx2dCount(a_pPlayer->m_pNames))
        return nullptr;
    return static_cast<const char*>(GfxArrayGetData(a_pPlayer->m_pNames)) + a_pLabel->m_iName;
}

// Kind and name must both match, and the first match wins, so the same name may be used under
// different kinds. A null name matches nothing.
Gfx2dLabel* Gfx2dPlayerFindLabel(const Gfx2dPlayer* a_pPlayer, std::int32_t a_iKind, const char* a_pName, std::int32_t* a_piIndex)
{
    for (std::int32_t i = 0, n = Gfx2dCount(a_pPlayer->m_pLabels); i < n; ++i)
    {
        Gfx2dLabel* l = Gfx2dAt<Gfx2dLabel>(a_pPlayer->m_pLabels, i);
        const char* pName = Gfx2dPlayerGetLabelName(a_pPlayer, l);
        if (l->m_iKind == a_iKind && pName && a_pName && std::strcmp(pName, a_pName) == 0)
        {
            if (a_piIndex)
                *a_piIndex = i;
            return l;
        }
    }
    return nullptr;
}

// Returns the offset where the bytes start. With 3 bytes already stored, a new name gets offset 3.
// The length must include the terminating zero if the bytes are to be read as a name. Null bytes
// reserve zeroed room.
std::int32_t Gfx2dPlayerAddName(GfxArray* a_pNames, const char* a_pBytes, std::int32_t a_iLength)
{
    if (!a_pNames || a_iLength <= 0)
        return -1;
    const std::int32_t iOffset = Gfx2dCount(a_pNames);
    void* pBytes = GfxArrayAppendN(a_pNames, std::uint32_t(a_iLength), Gfx2dPlayerArrayHint);
    if (!pBytes)
        return -1;
    if (a_pBytes)
        std::memcpy(pBytes, a_pBytes, std::size_t(a_iLength));
    else
        std::memset(pBytes, 0, std::size_t(a_iLength));
    return iOffset;
}

Gfx2dPlayer* Gfx2dPlayerSetLabel(Gfx2dPlayer* a_pPlayer, std::int32_t a_iKind, const char* a_pName, std::int32_t a_iValue,
                                 std::int32_t* a_piIndex)
{
    std::int32_t iIndex = -1;
    // An existing label of this kind and name is given the new value and keeps its index, so
    // messages that refer to it by index stay valid. A null name is never found, so it appends a
    // label on each call.
    Gfx2dLabel* l = Gfx2dPlayerFindLabel(a_pPlayer, a_iKind, a_pName, &iIndex);
    if (!l)
    {
        l = static_cast<Gfx2dLabel*>(GfxArrayAppend(a_pPlayer->m_pLabels, Gfx2dPlayerArrayHint));
        if (!l)
            return nullptr;
        *l = {0, -1, 0, 0};
        iIndex = Gfx2dCount(a_pPlayer->m_pLabels) - 1;
        if (a_pName)
            l->m_iName = Gfx2dPlayerAddName(a_pPlayer->m_pNames, a_pName, std::int32_t(std::strlen(a_pName)) + 1);
    }
    l->m_iKind = a_iKind;
    l->m_iValue = a_iValue;
    if (a_piIndex)
        *a_piIndex = iIndex;
    return a_pPlayer;
}

Gfx2dLabel* Gfx2dPlayerGetLabel(const Gfx2dPlayer* a_pPlayer, std::int32_t a_iIndex)
{
    return Gfx2dAt<Gfx2dLabel>(a_pPlayer->m_pLabels, a_iIndex);
}

std::int32_t Gfx2dPlayerGetLabelCount(const Gfx2dPlayer* a_pPlayer)
{
    return Gfx2dCount(a_pPlayer->m_pLabels);
}

Gfx2dLabel* Gfx2dLabelCreate()
{
    return Gfx2dLabelInit(static_cast<Gfx2dLabel*>(Gfx2dAnimAlloc(Gfx2dAnimListLabels)));
}

Gfx2dLabel* Gfx2dLabelInit(Gfx2dLabel* a_pLabel)
{
    if (a_pLabel)
        *a_pLabel = {0, -1, 0, 0};
    return a_pLabel;
}

int Gfx2dLabelDestroy(Gfx2dLabel* a_pLabel)
{
    Gfx2dAnimFree(Gfx2dAnimListLabels, a_pLabel);
    return 1;
}

Gfx2dMessage* Gfx2dMessageCreate()
{
    return Gfx2dMessageInit(static_cast<Gfx2dMessage*>(Gfx2dAnimAlloc(Gfx2dAnimListMessages)));
}

Gfx2dMessage* Gfx2dMessageInit(Gfx2dMessage* a_pMessage)
{
    if (a_pMessage)
        *a_pMessage = {0, -1, 0, 0};
    return a_pMessage;
}

int Gfx2dMessageDestroy(Gfx2dMessage* a_pMessage)
{
    Gfx2dAnimFree(Gfx2dAnimListMessages, a_pMessage);
    return 1;
}

// Messages and lists.

Gfx2dPlayer* Gfx2dPlayerAddMessageList(Gfx2dPlayer* a_pPlayer, const Gfx2dMessage* a_pMessages, std::int32_t a_iCount,
                                       std::int32_t* a_piIndex)
{
    // An empty list is allowed and gets an index like any other; running it posts nothing.
    if (!a_pPlayer || a_iCount < 0 || (a_iCount > 0 && !a_pMessages))
        return nullptr;
    const std::int32_t iStart = Gfx2dCount(a_pPlayer->m_pMessages);
    // One entry more than the count is taken, for the terminator. With 5 messages stored, a list
    // of 3 fills entries 5 to 7, puts its terminator in 8 and records the start 5.
    auto* pNew = static_cast<Gfx2dMessage*>(GfxArrayAppendN(a_pPlayer->m_pMessages, std::uint32_t(a_iCount) + 1, Gfx2dPlayerArrayHint));
    auto* piList = pNew ? static_cast<std::int32_t*>(GfxArrayAppend(a_pPlayer->m_pLists, Gfx2dPlayerArrayHint)) : nullptr;
    if (!piList)
    {
        // Without a start entry nothing could reach the new messages, so they are taken off again
        // and both arrays are as before.
        if (pNew)
            GfxArrayShrinkBy(a_pPlayer->m_pMessages, std::uint32_t(a_iCount) + 1);
        return nullptr;
    }
    if (a_iCount > 0)
        std::memcpy(pNew, a_pMessages, sizeof(Gfx2dMessage) * std::size_t(a_iCount));
    pNew[a_iCount] = {0, -1, -1, -1};
    *piList = iStart;
    if (a_piIndex)
        *a_piIndex = Gfx2dCount(a_pPlayer->m_pLists) - 1;
    return a_pPlayer;
}

// A list is an index into the start offsets, which lead into the common message array. The pointer
// holds until the next list is added.
const Gfx2dMessage* Gfx2dPlayerGetMessageList(const Gfx2dPlayer* a_pPlayer, std::int32_t a_iList)
{
    const std::int32_t* piStart = Gfx2dAt<std::int32_t>(a_pPlayer->m_pLists, a_iList);
    return piStart ? Gfx2dAt<Gfx2dMessage>(a_pPlayer->m_pMessages, *piStart) : nullptr;
}

Gfx2dPlayer* Gfx2dPlayerRunMessageList(Gfx2dPlayer* a_pPlayer, std::int32_t a_iList)
{
    const Gfx2dMessage* pFirst = Gfx2dPlayerGetMessageList(a_pPlayer, a_iList);
    if (!pFirst)
        return nullptr;
    // The list ends at its terminator, or at the end of the messages.
    const Gfx2dMessage* pEnd = static_cast<const Gfx2dMessage*>(GfxArrayGetData(a_pPlayer->m_pMessages)) + Gfx2dCount(a_pPlayer->m_pMessages);
    std::int32_t n = 0;
    while (pFirst + n < pEnd && pFirst[n].m_iType != Gfx2dMessageEnd)
        ++n;
    if (n == 0)
        return a_pPlayer;
    // The messages may move while they are posted (a handler can add lists).
    const std::vector<Gfx2dMessage> vCopy(pFirst, pFirst + n);
    // Running a list only queues it: its effects come when messages are next processed, or later
    // in the pass that is already under way.
    return Gfx2dPlayerPostMessages(vCopy.data(), a_pPlayer, n);
}

Gfx2dPlayer* Gfx2dPlayerPostMessages(const Gfx2dMessage* a_pMessages, Gfx2dPlayer* a_pPlayer, std::int32_t a_iCount)
{
    // The current slot goes along as the starting point for messages without a target. The walk
    // over active slots and the button code set it before they post.
    return Gfx2dMessageQueuePost(a_pPlayer->m_pQueue, a_pPlayer, a_pMessages, a_iCount, a_pPlayer->m_iCurrentSlot) ? a_pPlayer : nullptr;
}

Gfx2dPlayer* Gfx2dPlayerProcessMessages(Gfx2dPlayer* a_pPlayer)
{
    Gfx2dPlayer* p = a_pPlayer;
    // A handler may cause processing again. The inner call returns at once, and the outer loop
    // takes what was posted meanwhile, so messages run in the order they were queued and without
    // nesting.
    if (!p || (p->m_uFlags & Gfx2dPlayerProcessing))
        return p;
    p->m_uFlags |= Gfx2dPlayerProcessing;
    // The pointer scales are worked out once for each pass. Without a camera, a frame buffer with
    // a size and a view window height they stay zero, and a pointer position message then gives
    // (0, 1).
    p->m_fScaleX = p->m_fScaleY = p->m_fAspect = 0;
    if (const GfxCamera* pCamera = Gfx2dGetCamera(); pCamera && pCamera->m_pFrameBuffer && pCamera->m_pFrameBuffer->m_iWidth > 0
                                                     && pCamera->m_pFrameBuffer->m_iHeight > 0 && pCamera->m_vViewWindow.y != 0)
    {
        p->m_fScaleX = 1.0f / float(pCamera->m_pFrameBuffer->m_iWidth);
        p->m_fScaleY = 1.0f / float(pCamera->m_pFrameBuffer->m_iHeight);
        p->m_fAspect = pCamera->m_vViewWindow.x / pCamera->m_vViewWindow.y;
    }
    while (const Gfx2dMessage* pTaken = Gfx2dMessageQueueTake(p->m_pQueue))
    {
        // Handlers may post into the buffer the message lies in.
        const Gfx2dMessage oMessage = *pTaken;
        // A handler reports success by returning the very message it was given. Anything else ends
        // the pass with null, and the messages behind it stay queued for the next one.
        if (!p->m_pfnHandler || p->m_pfnHandler(p, &oMessage) != &oMessage)
        {
            p->m_uFlags &= ~Gfx2dPlayerProcessing;
            return nullptr;
        }
    }
    p->m_uFlags &= ~Gfx2dPlayerProcessing;
    return p;
}

Gfx2dPlayer* Gfx2dPlayerSetMessageHandler(Gfx2dPlayer* a_pPlayer, Gfx2dMessageHandlerFn a_pfnHandler)
{
    a_pPlayer->m_pfnHandler = a_pfnHandler;
    return a_pPlayer;
}

Gfx2dMessageHandlerFn Gfx2dPlayerGetMessageHandler(const Gfx2dPlayer* a_pPlayer)
{
    return a_pPlayer->m_pfnHandler;
}

// Returns the message when it was dealt with and null when it failed, which stops the processing
// pass. A replacement handler has to keep to this.
const Gfx2dMessage* Gfx2dPlayerHandleMessage(Gfx2dPlayer* a_pPlayer, const Gfx2dMessage* a_pMessage)
{
    const Gfx2dMessage* m = a_pMessage;
    Gfx2dSlot* s = nullptr;
    switch (m->m_iType)
    {
    // Accepted without effect; they are listed so that they do not fall into the default case and
    // stop the pass.
    case 7:
    case 9:
        return m;
    case Gfx2dMessagePointerPosition:
        // Pixels become view units with y pointing up. On a 640 by 480 buffer with a 4:3 view
        // window, pixel (320, 120) gives x = 320 / 640 * 4 / 3 = 0.667 and y = 1 - 120 / 480 =
        // 0.75.
        a_pPlayer->m_fPointerX = float(m->m_iParam1) * a_pPlayer->m_fScaleX * a_pPlayer->m_fAspect;
        a_pPlayer->m_fPointerY = 1.0f - float(m->m_iParam2) * a_pPlayer->m_fScaleY;
        return m;
    case Gfx2dMessagePointerButton:
        return Gfx2dPlayerPointerButton(a_pPlayer, m);
    case Gfx2dMessageButtonTransition:
        return Gfx2dPlayerButtonTransition(a_pPlayer, m);
    case Gfx2dMessageRunList:
        return Gfx2dPlayerRunMessageList(a_pPlayer, m->m_iParam1) ? m : nullptr;
    case Gfx2dMessagePlay:
    case Gfx2dMessageStop:
    case Gfx2dMessageNextKeyframe:
    case Gfx2dMessagePreviousKeyframe:
    case Gfx2dMessageGotoKeyframe:
    case Gfx2dMessageGotoLabel:
        // These name a slot: one outside the slots fails the message.
        if (!(s = Gfx2dMessageSlot(a_pPlayer, m)))
            return nullptr;
        break;
    default:
        return nullptr;
    }
    Gfx2dAnimation* a = &s->m_oAnimation;
    Gfx2dTargetList* t = &s->m_oTargets;
    switch (m->m_iType)
    {
    case Gfx2dMessagePlay:
        s->m_uFlags &= ~Gfx2dSlotStopped;
        return m;
    case Gfx2dMessageStop:
        s->m_uFlags |= Gfx2dSlotStopped;
        return m;
    case Gfx2dMessageNextKeyframe:
        // On the last keyframe there is no next one, and the message counts as handled without a
        // move.
        if (a->m_iNext >= 0)
        {
            Gfx2dAnimationGotoKeyframe(a, t, a->m_iNext);
            // Each jump marks the slot as entered, so its next advance posts the message list of
            // the keyframe it landed on.
            s->m_uFlags |= Gfx2dSlotEntered;
        }
        return m;
    case Gfx2dMessagePreviousKeyframe:
        // Counts from the keyframe last passed, not from the play head: between keyframes 2 and 3
        // this goes to 1. On keyframe 0 nothing happens.
        if (a->m_iPrevious >= 1)
        {
            Gfx2dAnimationGotoKeyframe(a, t, a->m_iPrevious - 1);
            s->m_uFlags |= Gfx2dSlotEntered;
        }
        return m;
    case Gfx2dMessageGotoKeyframe:
        Gfx2dAnimationGotoKeyframe(a, t, m->m_iParam1);
        s->m_uFlags |= Gfx2dSlotEntered;
        return m;
    default: // go to label
    {
        // The message carries a label index, and the label's value is the keyframe to go to.
        const Gfx2dLabel* l = Gfx2dPlayerGetLabel(a_pPlayer, m->m_iParam1);
        if (!l)
            return nullptr;
        Gfx2dAnimationGotoKeyframe(a, t, l->m_iValue);
        s->m_uFlags |= Gfx2dSlotEntered;
        return m;
    }
    }
}

// Queues.

Gfx2dMessageQueue* Gfx2dMessageQueueCreate()
{
    auto* q = static_cast<Gfx2dMessageQueue*>(Gfx2dAnimAlloc(Gfx2dAnimListQueues));
    if (q && !Gfx2dMessageQueueInit(q))
    {
        // Init fails only when the buffer could not be allocated, so the queue's node is all there
        // is to give back.
        Gfx2dAnimFree(Gfx2dAnimListQueues, q);
        return nullptr;
    }
    return q;
}

Gfx2dMessageQueue* Gfx2dMessageQueueInit(Gfx2dMessageQueue* a_pQueue)
{
    a_pQueue->m_iRead = a_pQueue->m_iCount = 0;
    a_pQueue->m_iCapacity = s_iGfx2dQueueCapacity;
    a_pQueue->m_pBuffer =
        static_cast<Gfx2dMessage*>(GfxMalloc(sizeof(Gfx2dMessage) * std::size_t(a_pQueue->m_iCapacity), Gfx2dPlayerArrayHint));
    return a_pQueue->m_pBuffer ? a_pQueue : nullptr;
}

Gfx2dMessageQueue* Gfx2dMessageQueuePost(Gfx2dMessageQueue* a_pQueue, const Gfx2dPlayer* a_pPlayer, const Gfx2dMessage* a_pMessages,
                                         std::int32_t a_iCount, std::int32_t a_iSlot)
{
    // The buffer is no ring: room comes back only when the queue has been emptied. With capacity
    // 64, 60 posted and 50 taken, a post of 5 still fails. Slot selections count here too, though
    // they are not stored. The 64-bit sum keeps a large count from overflowing.
    if (!a_pQueue || a_iCount < 0 || std::int64_t(a_pQueue->m_iCount) + a_iCount > a_pQueue->m_iCapacity)
        return nullptr;
    // A label index outside the labels fails the post before anything is queued.
    auto LabelValue = [&](std::int32_t a_iLabel, std::int32_t* a_piOut) {
        const Gfx2dLabel* l = Gfx2dPlayerGetLabel(a_pPlayer, a_iLabel);
        if (l)
            *a_piOut = l->m_iValue;
        return l != nullptr;
    };
    std::int32_t iDummy = 0;
    // All labels are checked before the first message is stored, so a post goes in whole or not at
    // all, and the lookups in the second loop cannot fail.
    for (std::int32_t i = 0; i < a_iCount; ++i)
    {
        const Gfx2dMessage& m = a_pMessages[i];
        const std::int32_t iLabel = m.m_iType == Gfx2dMessageSelectSlot ? m.m_iParam2 : m.m_iTarget;
        const bool bNeedsLabel = m.m_iType == Gfx2dMessageSelectSlot ? m.m_iTarget >= 0 : m.m_iTarget >= 0;
        if (bNeedsLabel && !LabelValue(iLabel, &iDummy))
            return nullptr;
    }
    // The slot given to the messages that follow without a target. It begins as the slot of the
    // post and is changed by selections, which steer the post and never reach the queue.
    std::int32_t c = a_iSlot;
    for (std::int32_t i = 0; i < a_iCount; ++i)
    {
        const Gfx2dMessage& m = a_pMessages[i];
        if (m.m_iType == Gfx2dMessageSelectSlot)
        {
            // Selections start from the slot of the post, so they do not add up.
            std::int32_t v = m.m_iParam2;
            if (m.m_iTarget >= 0)
                LabelValue(m.m_iParam2, &v);
            // Zero moves relative to the posting slot, -1 takes the value as a slot index, and a
            // positive count first climbs that many parents. Posted from slot 2, whose parent is
            // 1, a count of 1 with value 3 selects slot 1 + 3 = 4. The result is not checked here;
            // the handler refuses a slot that does not exist.
            const std::int32_t n = m.m_iParam1;
            if (n == 0)
                c = a_iSlot + v;
            else if (n == -1)
                c = v;
            else if (n > 0)
            {
                std::int32_t iUp = a_iSlot;
                for (std::int32_t k = 0; k < n; ++k)
                {
                    // Climbing stops at a slot without a parent, so a count larger than the depth
                    // ends at the top slot.
                    const Gfx2dSlot* s = Gfx2dPlayerGetSlot(a_pPlayer, iUp);
                    if (!s || s->m_iParent < 0)
                        break;
                    iUp = s->m_iParent;
                }
                c = iUp + v;
            }
            else
                c = a_iSlot;
            continue;
        }
        Gfx2dMessage& rOut = a_pQueue->m_pBuffer[a_pQueue->m_iCount++];
        rOut = m;
        // A target of zero or more is a label index and is replaced by that label's value. After
        // the post, stored targets are slot indices and the handler needs no labels to read them.
        if (m.m_iTarget < 0)
            rOut.m_iTarget = c;
        else
            LabelValue(m.m_iTarget, &rOut.m_iTarget);
    }
    return a_pQueue;
}

const Gfx2dMessage* Gfx2dMessageQueueTake(Gfx2dMessageQueue* a_pQueue)
{
    if (!a_pQueue || a_pQueue->m_iRead >= a_pQueue->m_iCount)
        return nullptr;
    // The pointer leads into the buffer, and taking the last message rewinds the queue, so the
    // next post may overwrite it. Callers must copy the message before they run anything that
    // posts.
    const Gfx2dMessage* m = &a_pQueue->m_pBuffer[a_pQueue->m_iRead++];
    if (a_pQueue->m_iRead == a_pQueue->m_iCount)
        a_pQueue->m_iRead = a_pQueue->m_iCount = 0;
    return m;
}

Gfx2dMessageQueue* Gfx2dMessageQueueDestroyContents(Gfx2dMessageQueue* a_pQueue)
{
    GfxFree(a_pQueue->m_pBuffer);
    a_pQueue->m_pBuffer = nullptr;
    // With capacity 0 the queue refuses any further message instead of writing through the null
    // buffer.
    a_pQueue->m_iRead = a_pQueue->m_iCount = a_pQueue->m_iCapacity = 0;
    return a_pQueue;
}

int Gfx2dMessageQueueDestroy(Gfx2dMessageQueue* a_pQueue)
{
    if (!a_pQueue)
        return 0;
    Gfx2dMessageQueueDestroyContents(a_pQueue);
    Gfx2dAnimFree(Gfx2dAnimListQueues, a_pQueue);
    return 1;
}

// Slots.

Gfx2dSlot* Gfx2dSlotInit(Gfx2dSlot* a_pSlot)
{
    // Zeroing also empties the target list, which is cleared before it is first bound.
    std::memset(a_pSlot, 0, sizeof(*a_pSlot));
    // A new slot counts as just entered, so its first advance posts the list of its starting
    // keyframe.
    a_pSlot->m_uFlags = Gfx2dSlotEntered;
    a_pSlot->m_iParent = a_pSlot->m_iObject = -1;
    a_pSlot->m_oAnimation.m_iPrevious = a_pSlot->m_oAnimation.m_iNext = a_pSlot->m_oAnimation.m_iLast = -1;
    if (!Gfx2dAnimationInit(&a_pSlot->m_oAnimation, 0))
        return nullptr;
    a_pSlot->m_pFrameInfos = Gfx2dFrameInfoSetCreate();
    return a_pSlot->m_pFrameInfos ? a_pSlot : nullptr;
}

Gfx2dSlot* Gfx2dSlotDestroyContents(Gfx2dSlot* a_pSlot)
{
    Gfx2dAnimationDestroyContents(&a_pSlot->m_oAnimation);
    Gfx2dFrameInfoSetDestroy(a_pSlot->m_pFrameInfos);
    a_pSlot->m_pFrameInfos = nullptr;
    Gfx2dTargetListClear(&a_pSlot->m_oTargets);
    a_pSlot->m_uFlags = 0;
    a_pSlot->m_iParent = a_pSlot->m_iObject = -1;
    return a_pSlot;
}

Gfx2dPlayer* Gfx2dPlayerAddSlot(Gfx2dPlayer* a_pPlayer, std::int32_t a_iParent, std::int32_t a_iObject, Gfx2dAnimation* a_pAnimation,
                                const Gfx2dFrameInfoSet* a_pFrameInfos, std::int32_t* a_piIndex)
{
    const std::int32_t iIndex = Gfx2dCount(a_pPlayer->m_pSlots);
    // A parent must be an earlier slot (a cycle would make the scene lookup
    // go round for good).
    if (a_iParent < -1 || a_iParent >= iIndex)
        return nullptr;
    // The append may move the slots: slot pointers taken earlier must be fetched again by index.
    auto* s = static_cast<Gfx2dSlot*>(GfxArrayAppend(a_pPlayer->m_pSlots, Gfx2dPlayerArrayHint));
    if (!s)
        return nullptr;
    bool bOk = Gfx2dSlotInit(s) != nullptr;
    if (bOk)
    {
        // Parent and object come before the binding, which finds the slot's scene through them.
        // The targets come before the animation, whose copy is given their count.
        s->m_iParent = a_iParent;
        s->m_iObject = a_iObject;
        bOk = Gfx2dBindSlotTargets(a_pPlayer, iIndex)
              && (!a_pAnimation || Gfx2dAnimationCopy(&s->m_oAnimation, a_pAnimation, nullptr, Gfx2dTargetListGetCount(&s->m_oTargets)))
              && (!a_pFrameInfos || Gfx2dFrameInfoSetCopyFrom(s->m_pFrameInfos, a_pFrameInfos));
    }
    if (!bOk)
    {
        // Clears whatever part was set up and takes the slot off again, so a failed add leaves the
        // slot count as it was.
        Gfx2dSlotDestroyContents(s);
        GfxArrayShrinkBy(a_pPlayer->m_pSlots, 1);
        return nullptr;
    }
    if (a_piIndex)
        *a_piIndex = iIndex;
    return a_pPlayer;
}

std::int32_t Gfx2dPlayerGetSlotCount(const Gfx2dPlayer* a_pPlayer)
{
    return Gfx2dCount(a_pPlayer->m_pSlots);
}

Gfx2dSlot* Gfx2dPlayerGetSlot(const Gfx2dPlayer* a_pPlayer, std::int32_t a_iSlot)
{
    return Gfx2dAt<Gfx2dSlot>(a_pPlayer->m_pSlots, a_iSlot);
}

Gfx2dAnimation* Gfx2dPlayerGetSlotAnimation(const Gfx2dPlayer* a_pPlayer, std::int32_t a_iSlot)
{
    Gfx2dSlot* s = Gfx2dPlayerGetSlot(a_pPlayer, a_iSlot);
    return s ? &s->m_oAnimation : nullptr;
}

Gfx2dTargetList* Gfx2dPlayerGetSlotTargetList(const Gfx2dPlayer* a_pPlayer, std::int32_t a_iSlot)
{
    Gfx2dSlot* s = Gfx2dPlayerGetSlot(a_pPlayer, a_iSlot);
    return s ? &s->m_oTargets : nullptr;
}

Gfx2dFrameInfoSet* Gfx2dPlayerGetSlotFrameInfos(const Gfx2dPlayer* a_pPlayer, std::int32_t a_iSlot)
{
    Gfx2dSlot* s = Gfx2dPlayerGetSlot(a_pPlayer, a_iSlot);
    return s ? s->m_pFrameInfos : nullptr;
}

Gfx2dScene* Gfx2dPlayerGetSlotScene(const Gfx2dPlayer* a_pPlayer, std::int32_t a_iSlot)
{
    // Slot 0 stands for the player's root scene, whatever object index it has.
    if (a_iSlot <= 0)
        return a_pPlayer->m_pScene;
    // Up the parents (each an earlier slot) to the root, then down through
    // the object indices.
    std::vector<std::int32_t> viPath;
    for (std::int32_t i = a_iSlot; i > 0;)
    {
        const Gfx2dSlot* s = Gfx2dPlayerGetSlot(a_pPlayer, i);
        // Each step must lead to a smaller index, so the climb ends even if parent indices were
        // changed later.
        if (!s || s->m_iParent >= i)
            return nullptr;
        viPath.push_back(s->m_iObject);
        i = s->m_iParent;
    }
    Gfx2dScene* pScene = a_pPlayer->m_pScene;
    // The path was collected from the bottom up and is walked backwards. Slot 2 (object 4) under
    // slot 1 (object 3) gives {4, 3}: child 3 of the root, then its child 4. A child that is
    // missing or is no scene ends the search with null.
    for (auto it = viPath.rbegin(); it != viPath.rend() && pScene; ++it)
        pScene = Gfx2dChildScene(pScene, *it);
    return pScene;
}

// Visits hidden slots too and leaves the current slot alone, unlike the walk over active ones. A
// callback stops the walk by returning anything but the player.
Gfx2dPlayer* Gfx2dPlayerForAllSlots(Gfx2dPlayer* a_pPlayer, Gfx2dSlotFn a_pfnCallback, void* a_pData)
{
    for (std::int32_t i = 0, n = Gfx2dCount(a_pPlayer->m_pSlots); i < n; ++i)
        if (a_pfnCallback(a_pPlayer, i, a_pData) != a_pPlayer)
            return nullptr;
    return a_pPlayer;
}

Gfx2dPlayer* Gfx2dPlayerForActiveSlots(Gfx2dPlayer* a_pPlayer, Gfx2dSlotFn a_pfnCallback, void* a_pData)
{
    Gfx2dPlayer* pResult = a_pPlayer;
    // The count is read again each round, so slots that a callback adds are visited in the same
    // walk.
    for (std::int32_t i = 0; i < Gfx2dCount(a_pPlayer->m_pSlots) && pResult; ++i)
    {
        a_pPlayer->m_iCurrentSlot = i;
        Gfx2dSlot* s = Gfx2dPlayerGetSlot(a_pPlayer, i);
        const Gfx2dScene* pScene = Gfx2dPlayerGetSlotScene(a_pPlayer, i);
        // A slot is active while its own scene is found and visible. The flag is renewed only
        // here, so it tells the state at the last walk.
        if (pScene && Gfx2dObjectIsVisible(pScene))
        {
            s->m_uFlags |= Gfx2dSlotActive;
            if (a_pfnCallback(a_pPlayer, i, a_pData) != a_pPlayer)
                pResult = nullptr;
        }
        else
            s->m_uFlags &= ~Gfx2dSlotActive;
    }
    // Cleared after a failure as well, so a later post from outside a walk is not measured from an
    // old slot.
    a_pPlayer->m_iCurrentSlot = -1;
    return pResult;
}

namespace
{
// Carries the caller's callback and data through the single data pointer of a slot walk. It lives
// on the stack, since the walk is over before the function returns.
struct SGfx2dAnimationWalk
{
    Gfx2dSlotAnimationFn m_pfnCallback;
    void* m_pData;
};

Gfx2dPlayer* Gfx2dWalkAnimation(Gfx2dPlayer* a_pPlayer, std::int32_t a_iSlot, void* a_pData)
{
    auto* w = static_cast<SGfx2dAnimationWalk*>(a_pData);
    Gfx2dSlot* s = Gfx2dPlayerGetSlot(a_pPlayer, a_iSlot);
    return w->m_pfnCallback(a_pPlayer, &s->m_oAnimation, &s->m_oTargets, w->m_pData);
}
} // namespace

Gfx2dPlayer* Gfx2dPlayerForAllActiveAnimations(Gfx2dPlayer* a_pPlayer, Gfx2dSlotAnimationFn a_pfnCallback, void* a_pData)
{
    SGfx2dAnimationWalk oWalk{a_pfnCallback, a_pData};
    return Gfx2dPlayerForActiveSlots(a_pPlayer, &Gfx2dWalkAnimation, &oWalk);
}

Gfx2dPlayer* Gfx2dPlayerForAllSlotAnimations(Gfx2dPlayer* a_pPlayer, Gfx2dSlotAnimationFn a_pfnCallback, void* a_pData)
{
    SGfx2dAnimationWalk oWalk{a_pfnCallback, a_pData};
    return Gfx2dPlayerForAllSlots(a_pPlayer, &Gfx2dWalkAnimation, &oWalk);
}

Gfx2dPlayer* Gfx2dPlayerSlotAdvance(Gfx2dPlayer* a_pPlayer, std::int32_t a_iSlot, float a_fDelta)
{
    Gfx2dSlot* s = Gfx2dPlayerGetSlot(a_pPlayer, a_iSlot);
    if (!s)
        return nullptr;
    // The keyframe before this step, compared after the time has moved to tell whether a new one
    // was reached.
    const std::int32_t k = s->m_oAnimation.m_iPrevious;
    if (s->m_uFlags & Gfx2dSlotEntered)
    {
        // Cleared before the messages run, because one of them may jump and set it again for the
        // next advance.
        s->m_uFlags &= ~Gfx2dSlotEntered;
        if (const Gfx2dFrameInfo* f = Gfx2dFrameInfoSetGet(s->m_pFrameInfos, k); f && f->m_iMessageList >= 0)
            Gfx2dPlayerRunMessageList(a_pPlayer, f->m_iMessageList);
        // Processed before the play head moves, so a stop in the list of the entered keyframe
        // holds the slot on it.
        Gfx2dPlayerProcessMessages(a_pPlayer);
        // Processing may have added slots: the array can have moved.
        s = Gfx2dPlayerGetSlot(a_pPlayer, a_iSlot);
    }
    const Gfx2dScene* pScene = Gfx2dPlayerGetSlotScene(a_pPlayer, a_iSlot);
    if (pScene && Gfx2dObjectIsVisible(pScene) && !(s->m_uFlags & Gfx2dSlotStopped))
    {
        Gfx2dAnimation* a = &s->m_oAnimation;
        // The slot's speed scales the step: at speed 0.5, a step of 1 moves the play head by 0.5.
        Gfx2dAnimationSetTime(a, &s->m_oTargets, a->m_fTime + a->m_fSpeed * a_fDelta);
        // Only the keyframe the play head lands on posts its list; those passed over in one step
        // do not. The list stays queued here until messages are next processed.
        if (a->m_iPrevious != k)
            if (const Gfx2dFrameInfo* f = Gfx2dFrameInfoSetGet(s->m_pFrameInfos, a->m_iPrevious); f && f->m_iMessageList >= 0)
                Gfx2dPlayerRunMessageList(a_pPlayer, f->m_iMessageList);
    }
    return a_pPlayer;
}

Gfx2dPlayer* Gfx2dPlayerSlotRestart(Gfx2dPlayer* a_pPlayer, std::int32_t a_iSlot, bool a_bForce)
{
    Gfx2dSlot* s = Gfx2dPlayerGetSlot(a_pPlayer, a_iSlot);
    if (!s)
        return nullptr;
    if (!a_bForce)
    {
        const Gfx2dAnimationEntry* pLast = Gfx2dAnimationGetLastEntry(&s->m_oAnimation);
        // Without force, only a playing slot whose play head has reached its last keyframe goes
        // on; others are left unchanged and reported as success.
        if ((s->m_uFlags & Gfx2dSlotStopped) || !pLast || s->m_oAnimation.m_fTime < pLast->m_fTime)
            return a_pPlayer;
    }
    // The slot, then every later slot below it (parents come first, so one
    // pass in order finds them all).
    const std::int32_t n = Gfx2dCount(a_pPlayer->m_pSlots);
    std::vector<bool> vRestarted(std::size_t(n), false);
    for (std::int32_t i = a_iSlot; i < n; ++i)
    {
        Gfx2dSlot* c = Gfx2dPlayerGetSlot(a_pPlayer, i);
        // Takes a slot only if its parent was restarted in this pass. With parents {-1, 0, 1, 0},
        // restarting slot 1 takes slot 2 along and leaves slot 3, which hangs on slot 0.
        if (i != a_iSlot && (c->m_iParent < a_iSlot || c->m_iParent >= i || !vRestarted[std::size_t(c->m_iParent)]))
            continue;
        vRestarted[std::size_t(i)] = true;
        Gfx2dAnimationGotoKeyframe(&c->m_oAnimation, &c->m_oTargets, 0);
        c->m_uFlags |= Gfx2dSlotEntered;
        // Slots below start hidden, so they stay out of the active walk until something shows
        // their scene again. The restarted slot keeps its own visibility.
        if (i != a_iSlot)
            if (Gfx2dScene* pScene = Gfx2dPlayerGetSlotScene(a_pPlayer, i))
                Gfx2dObjectSetVisible(pScene, 0);
    }
    return a_pPlayer;
}

// Playback.

Gfx2dPlayer* Gfx2dPlayerUpdate(Gfx2dPlayer* a_pPlayer, float a_fDelta)
{
    Gfx2dPlayer* p = a_pPlayer;
    if (!p)
        return nullptr;
    // d is the time of the next boundary, f the spacing between boundaries and e the play head.
    // They come from the first slot that is not stopped and has keyframes to step by, and that
    // slot paces the others.
    float d = 0, f = 0, e = 0;
    bool bFound = false;
    for (std::int32_t i = 0, n = Gfx2dCount(p->m_pSlots); i < n && !bFound; ++i)
    {
        const Gfx2dSlot* s = Gfx2dPlayerGetSlot(p, i);
        const Gfx2dAnimation* a = &s->m_oAnimation;
        if (s->m_uFlags & Gfx2dSlotStopped)
            continue;
        if (a->m_iNext >= 0)
        {
            d = Gfx2dAnimationGetEntry(a, a->m_iNext)->m_fTime;
            f = d - (a->m_iPrevious >= 0 ? Gfx2dAnimationGetEntry(a, a->m_iPrevious)->m_fTime : 0.0f);
            e = a->m_fTime;
            bFound = true;
        }
        else if (a->m_iPrevious >= 1)
        {
            // Past the last keyframe the last spacing is used once more. With the last two
            // keyframes at 1 and 2 and the play head at 2, this gives d = 2, f = 1, e = 1, so the
            // next boundary lies a full step of 1 away.
            d = Gfx2dAnimationGetEntry(a, a->m_iPrevious)->m_fTime;
            f = d - Gfx2dAnimationGetEntry(a, a->m_iPrevious - 1)->m_fTime;
            e = a->m_fTime - f;
            bFound = true;
        }
    }
    // Keyframes out of order (or at one time) give no spacing to step by.
    if (!bFound || !(f > 0))
        return p;
    float dt = a_fDelta;
    // With spacing 1, the play head at 0.25 and a delta of 2, the steps are 0.75 and 1, both
    // ending on a boundary, then 0.25 without one. A remainder of 0.0001 or less is dropped, so
    // rounding leaves no tiny extra step.
    for (std::int32_t iPass = 0; dt > 0.0001f && iPass < Gfx2dPlayerMaxPasses; ++iPass)
    {
        // A step that reaches the boundary exactly ends on it: a slot whose
        // play head reaches its last keyframe restarts in this update.
        const float r = d - e;
        if (dt >= r)
        {
            if (!Gfx2dPlayerStep(p, r, true))
                return nullptr;
            dt -= r;
            // From here on boundaries are taken at an even spacing; the keyframe times are not
            // read again during this update.
            e = d;
            d += f;
        }
        else
        {
            if (!Gfx2dPlayerStep(p, dt, false))
                return nullptr;
            dt = 0;
        }
    }
    return p;
}

Gfx2dPlayer* Gfx2dPlayerInterpolate(Gfx2dPlayer* a_pPlayer)
{
    // Updating moves the play heads, and this call applies the animations to the bound targets, so
    // it belongs after the update and before drawing.
    return Gfx2dPlayerForActiveSlots(a_pPlayer, &Gfx2dInterpolateSlot, nullptr);
}

Gfx2dPlayer* Gfx2dPlayerCompact(Gfx2dPlayer* a_pPlayer)
{
    // The scene changes form first, then each slot is bound to it afresh, and only then is its
    // animation converted against those targets. If a slot fails, the ones before it stay
    // converted and the player's flag keeps its old value.
    if (a_pPlayer->m_pScene && !Gfx2dScenePack(a_pPlayer->m_pScene))
        return nullptr;
    for (std::int32_t i = 0, n = Gfx2dCount(a_pPlayer->m_pSlots); i < n; ++i)
    {
        Gfx2dSlot* s = Gfx2dPlayerGetSlot(a_pPlayer, i);
        if (!Gfx2dBindSlotTargets(a_pPlayer, i))
            return nullptr;
        Gfx2dAnimationCompactAll(&s->m_oAnimation, &s->m_oTargets);
        if (s->m_pFrameInfos)
            s->m_pFrameInfos->m_uFlags &= ~1u;
    }
    a_pPlayer->m_uFlags &= ~Gfx2dPlayerExpanded;
    return a_pPlayer;
}

Gfx2dPlayer* Gfx2dPlayerExpand(Gfx2dPlayer* a_pPlayer)
{
    // The counterpart of compacting, in the same order: scene, targets, animation, and the
    // player's flag only when every slot is through.
    if (a_pPlayer->m_pScene && !Gfx2dSceneUnpack(a_pPlayer->m_pScene))
        return nullptr;
    for (std::int32_t i = 0, n = Gfx2dCount(a_pPlayer->m_pSlots); i < n; ++i)
    {
        Gfx2dSlot* s = Gfx2dPlayerGetSlot(a_pPlayer, i);
        if (!Gfx2dBindSlotTargets(a_pPlayer, i))
            return nullptr;
        Gfx2dAnimationExpandAll(&s->m_oAnimation, &s->m_oTargets);
        if (s->m_pFrameInfos)
            s->m_pFrameInfos->m_uFlags |= 1u;
    }
    a_pPlayer->m_uFlags |= Gfx2dPlayerExpanded;
    return a_pPlayer;
}

// Frame infos.

Gfx2dFrameInfo* Gfx2dFrameInfoCreate(const Gfx2dPlayer* a_pPlayer, const char* a_pLabel, std::int32_t a_iValue, std::int32_t a_iList)
{
    std::int32_t iLabel = -1;
    // A label given by name must exist under kind 2, and it is looked up before anything is
    // allocated. Without a name the info keeps label -1.
    if (a_pLabel && !Gfx2dPlayerFindLabel(a_pPlayer, 2, a_pLabel, &iLabel))
        return nullptr;
    auto* pInfo = Gfx2dFrameInfoInit(static_cast<Gfx2dFrameInfo*>(Gfx2dAnimAlloc(Gfx2dAnimListFrameInfos)));
    if (!pInfo)
        return nullptr;
    pInfo->m_iLabel = iLabel;
    pInfo->m_iValue = a_iValue;
    pInfo->m_iMessageList = a_iList;
    return pInfo;
}

int Gfx2dFrameInfoDestroy(Gfx2dFrameInfo* a_pInfo)
{
    if (!a_pInfo)
        return 0;
    Gfx2dFrameInfoDestroyContents(a_pInfo);
    Gfx2dAnimFree(Gfx2dAnimListFrameInfos, a_pInfo);
    return 1;
}

Gfx2dFrameInfo* Gfx2dFrameInfoInit(Gfx2dFrameInfo* a_pInfo)
{
    if (!a_pInfo)
        return nullptr;
    *a_pInfo = {-1, -1, GfxArrayCreateEmpty(sizeof(std::int32_t), Gfx2dPlayerArrayHint), -1};
    // Each frame info owns its button list, so infos must be copied with the copy function; a
    // plain assignment would leave two owners of one array.
    return a_pInfo->m_pButtons ? a_pInfo : nullptr;
}

Gfx2dFrameInfo* Gfx2dFrameInfoDestroyContents(Gfx2dFrameInfo* a_pInfo)
{
    Gfx2dDestroyArray(a_pInfo->m_pButtons);
    a_pInfo->m_iLabel = a_pInfo->m_iValue = a_pInfo->m_iMessageList = -1;
    return a_pInfo;
}

const Gfx2dFrameInfo* Gfx2dFrameInfoCopy(Gfx2dFrameInfo* a_pDest, const Gfx2dFrameInfo* a_pSource)
{
    a_pDest->m_iLabel = a_pSource->m_iLabel;
    a_pDest->m_iValue = a_pSource->m_iValue;
    a_pDest->m_iMessageList = a_pSource->m_iMessageList;
    // Buttons are appended, so the destination should be freshly initialised or it keeps its old
    // ones in front. On failure it holds the ones copied so far.
    for (std::int32_t i = 0, n = Gfx2dCount(a_pSource->m_pButtons); i < n; ++i)
        if (!Gfx2dFrameInfoAddButton(*Gfx2dAt<std::int32_t>(a_pSource->m_pButtons, i), a_pDest, nullptr))
            return nullptr;
    return a_pSource;
}

Gfx2dFrameInfo* Gfx2dFrameInfoAddButton(std::int32_t a_iButton, Gfx2dFrameInfo* a_pInfo, std::int32_t* a_piIndex)
{
    auto* pi = static_cast<std::int32_t*>(GfxArrayAppend(a_pInfo->m_pButtons, Gfx2dPlayerArrayHint));
    if (!pi)
        return nullptr;
    *pi = a_iButton;
    if (a_piIndex)
        *a_piIndex = Gfx2dCount(a_pInfo->m_pButtons) - 1;
    return a_pInfo;
}

Gfx2dFrameInfoSet* Gfx2dFrameInfoSetCreate()
{
    auto* pSet = static_cast<Gfx2dFrameInfoSet*>(Gfx2dAnimAlloc(Gfx2dAnimListFrameInfoSets));
    if (pSet && !Gfx2dFrameInfoSetInit(pSet))
    {
        Gfx2dAnimFree(Gfx2dAnimListFrameInfoSets, pSet);
        return nullptr;
    }
    return pSet;
}

Gfx2dFrameInfoSet* Gfx2dFrameInfoSetInit(Gfx2dFrameInfoSet* a_pSet)
{
    // Bit 0 is set for the expanded form; compacting the player clears it and expanding sets it
    // again.
    a_pSet->m_uFlags = 1;
    a_pSet->m_pInfos = GfxArrayCreateEmpty(sizeof(Gfx2dFrameInfo), Gfx2dPlayerArrayHint);
    return a_pSet->m_pInfos ? a_pSet : nullptr;
}

int Gfx2dFrameInfoSetDestroy(Gfx2dFrameInfoSet* a_pSet)
{
    if (!a_pSet)
        return 0;
    Gfx2dFrameInfoSetDestroyContents(a_pSet);
    Gfx2dAnimFree(Gfx2dAnimListFrameInfoSets, a_pSet);
    return 1;
}

Gfx2dFrameInfoSet* Gfx2dFrameInfoSetDestroyContents(Gfx2dFrameInfoSet* a_pSet)
{
    // Each info's button list is freed before the array that holds the infos.
    for (std::int32_t i = 0, n = Gfx2dCount(a_pSet->m_pInfos); i < n; ++i)
        Gfx2dFrameInfoDestroyContents(Gfx2dAt<Gfx2dFrameInfo>(a_pSet->m_pInfos, i));
    Gfx2dDestroyArray(a_pSet->m_pInfos);
    a_pSet->m_uFlags = 0;
    return a_pSet;
}

Gfx2dFrameInfoSet* Gfx2dFrameInfoSetCopyFrom(Gfx2dFrameInfoSet* a_pDest, const Gfx2dFrameInfoSet* a_pSource)
{
    // Adds behind what the destination already holds, so only an empty set becomes an exact copy
    // with matching keyframe indices.
    for (std::int32_t i = 0, n = Gfx2dFrameInfoSetGetCount(a_pSource); i < n; ++i)
        if (!Gfx2dFrameInfoSetAdd(Gfx2dFrameInfoSetGet(a_pSource, i), a_pDest, nullptr))
            return nullptr;
    return a_pDest;
}

Gfx2dFrameInfoSet* Gfx2dFrameInfoSetClone(const Gfx2dFrameInfoSet* a_pSource)
{
    Gfx2dFrameInfoSet* pSet = Gfx2dFrameInfoSetCreate();
    if (pSet && !Gfx2dFrameInfoSetCopyFrom(pSet, a_pSource))
    {
        Gfx2dFrameInfoSetDestroy(pSet);
        return nullptr;
    }
    return pSet;
}

Gfx2dFrameInfoSet* Gfx2dFrameInfoSetAdd(const Gfx2dFrameInfo* a_pInfo, Gfx2dFrameInfoSet* a_pSet, std::int32_t* a_piIndex)
{
    auto* pInfo = static_cast<Gfx2dFrameInfo*>(GfxArrayAppend(a_pSet->m_pInfos, Gfx2dPlayerArrayHint));
    if (!pInfo)
        return nullptr;
    // The set stores a deep copy, so the caller keeps and later destroys its own info. On failure
    // the half-made entry is cleared and removed.
    if (!Gfx2dFrameInfoInit(pInfo) || !Gfx2dFrameInfoCopy(pInfo, a_pInfo))
    {
        if (pInfo->m_pButtons)
            Gfx2dFrameInfoDestroyContents(pInfo);
        GfxArrayShrinkBy(a_pSet->m_pInfos, 1);
        return nullptr;
    }
    if (a_piIndex)
        *a_piIndex = Gfx2dCount(a_pSet->m_pInfos) - 1;
    return a_pSet;
}

Gfx2dFrameInfo* Gfx2dFrameInfoSetGet(const Gfx2dFrameInfoSet* a_pSet, std::int32_t a_iIndex)
{
    return a_pSet ? Gfx2dAt<Gfx2dFrameInfo>(a_pSet->m_pInfos, a_iIndex) : nullptr;
}

std::int32_t Gfx2dFrameInfoSetGetCount(const Gfx2dFrameInfoSet* a_pSet)
{
    return a_pSet ? Gfx2dCount(a_pSet->m_pInfos) : 0;
}

// Buttons.

Gfx2dTransition* Gfx2dPlayerInitTransitionTable(Gfx2dTransition* a_pTable)
{
    // Every player gets its own table, so changing one player's entries does not affect the
    // others.
    std::memcpy(a_pTable, s_aGfx2dDefaultTransitions, sizeof(s_aGfx2dDefaultTransitions));
    return a_pTable;
}

Gfx2dPlayer* Gfx2dPlayerAddButton(Gfx2dPlayer* a_pPlayer, std::int32_t a_iId, std::int32_t a_iObject, std::uint32_t a_uFlags,
                                  const std::int32_t* a_piLists, std::int32_t* a_piIndex)
{
    auto* b = static_cast<Gfx2dButton*>(GfxArrayAppend(a_pPlayer->m_pButtons, Gfx2dPlayerButtonHint));
    if (!b)
        return nullptr;
    Gfx2dButtonInit(b);
    b->m_iId = a_iId;
    b->m_iObject = a_iObject;
    b->m_uFlags = a_uFlags;
    // The source must hold as many list indices as the button has entries; with null they stay at
    // -1, which means no list.
    if (a_piLists)
        std::memcpy(b->m_aiLists, a_piLists, sizeof(b->m_aiLists));
    if (a_piIndex)
        *a_piIndex = Gfx2dCount(a_pPlayer->m_pButtons) - 1;
    return a_pPlayer;
}

Gfx2dButton* Gfx2dPlayerGetButton(const Gfx2dPlayer* a_pPlayer, std::int32_t a_iIndex)
{
    return Gfx2dAt<Gfx2dButton>(a_pPlayer->m_pButtons, a_iIndex);
}

std::int32_t Gfx2dPlayerGetButtonCount(const Gfx2dPlayer* a_pPlayer)
{
    return Gfx2dCount(a_pPlayer->m_pButtons);
}

Gfx2dButton* Gfx2dButtonCreate()
{
    return Gfx2dButtonInit(static_cast<Gfx2dButton*>(Gfx2dAnimAlloc(Gfx2dAnimListButtons)));
}

Gfx2dButton* Gfx2dButtonInit(Gfx2dButton* a_pButton)
{
    if (!a_pButton)
        return nullptr;
    a_pButton->m_iId = a_pButton->m_iObject = -1;
    a_pButton->m_uFlags = a_pButton->m_uState = 0;
    for (std::int32_t& r : a_pButton->m_aiLists)
        r = -1;
    return a_pButton;
}

int Gfx2dButtonDestroy(Gfx2dButton* a_pButton)
{
    Gfx2dAnimFree(Gfx2dAnimListButtons, a_pButton);
    return 1;
}

// Puts an enabled button back to its first image: the image of flag 0x2 is shown and those of 0x4
// and 0x8 are hidden. Disabled buttons are left as they are.
Gfx2dButton* Gfx2dButtonResetImages(Gfx2dButton* a_pButton, Gfx2dScene* a_pSlotScene)
{
    if (!(a_pButton->m_uFlags & Gfx2dButtonEnabled))
        return a_pButton;
    Gfx2dScene* pScene = Gfx2dChildScene(a_pSlotScene, a_pButton->m_iObject);
    // Child 0 is not touched. The images follow it without gaps, so the flags decide the child
    // numbers: with 0x2 and 0x8 set they are children 1 and 2, with all three they are 1, 2 and 3.
    std::int32_t k = 1;
    if (a_pButton->m_uFlags & 0x2)
    {
        Gfx2dShowChild(pScene, 1, true);
        k = 2;
    }
    if (a_pButton->m_uFlags & 0x4)
        Gfx2dShowChild(pScene, k++, false);
    if (a_pButton->m_uFlags & 0x8)
        Gfx2dShowChild(pScene, k, false);
    return a_pButton;
}

std::int32_t Gfx2dButtonTransitionList(const Gfx2dButton* a_pButton, std::uint32_t a_uTransitions)
{
    // -1 means there is nothing to run, here because the button reacts to none of these
    // transitions.
    if (!(a_uTransitions & a_pButton->m_uFlags))
        return -1;
    std::uint32_t m = a_pButton->m_uFlags >> 4, t = a_uTransitions;
    std::int32_t i = -1;
    while (t != 0)
    {
        i += std::int32_t(m & 1);
        m >>= 1;
        t >>= 1;
    }
    return i >= 0 && i < Gfx2dButtonListCount ? a_pButton->m_aiLists[i] : -1;
}

// Goes through the buttons of each slot's current keyframe, picks a table entry for the change
// from the old to the new pointer button value, shows the images it names and posts the matching
// message list.
const Gfx2dMessage* Gfx2dPlayerPointerButton(Gfx2dPlayer* a_pPlayer, const Gfx2dMessage* a_pMessage)
{
    Gfx2dPlayer* p = a_pPlayer;
    const std::int32_t N = a_pMessage->m_iParam1, O = p->m_iPointerButton;
    // The handler can run inside a walk over the slots, so the current slot is put back at the
    // end.
    const std::int32_t iSaved = p->m_iCurrentSlot;
    for (std::int32_t i = 0; i < Gfx2dCount(p->m_pSlots); ++i)
    {
        // Lists posted below take this as their starting slot, so their untargeted messages reach
        // the slot whose button was hit.
        p->m_iCurrentSlot = i;
        const Gfx2dFrameInfo* f = Gfx2dCurrentFrameInfo(Gfx2dPlayerGetSlot(p, i));
        for (std::int32_t j = 0, n = f ? Gfx2dCount(f->m_pButtons) : 0; j < n; ++j)
        {
            Gfx2dButton* b = Gfx2dPlayerGetButton(p, *Gfx2dAt<std::int32_t>(f->m_pButtons, j));
            if (!b || !(b->m_uFlags & Gfx2dButtonEnabled))
                continue;
            // States are 0 or 1: the entry stays inside the table.
            const std::int32_t iEntry = (N != 0 ? 1 : 0) + 4 * (O != 0 ? 1 : 0) + 10 * std::int32_t(b->m_uState & 1);
            // Pressing (new 1, old 0) with state bit 0 clear gives entry 1, holding gives 1 + 4 =
            // 5, and releasing gives 4. A set state bit 0 moves these to 11, 15 and 14.
            const Gfx2dTransition& e = p->m_aTransitions[iEntry];
            Gfx2dScene* pScene = Gfx2dChildScene(Gfx2dPlayerGetSlotScene(p, i), b->m_iObject);
            std::int32_t k = 1;
            if (b->m_uFlags & 0x2)
            {
                Gfx2dShowChild(pScene, 1, e.m_aiImages[0] == 1);
                k = 2;
            }
            if (b->m_uFlags & 0x4)
                Gfx2dShowChild(pScene, k++, e.m_aiImages[1] == 1);
            if (b->m_uFlags & 0x8)
                Gfx2dShowChild(pScene, k, e.m_aiImages[2] == 1);
            const std::int32_t iList = Gfx2dButtonTransitionList(b, e.m_uTransitions);
            if (iList >= 0)
                Gfx2dPlayerRunMessageList(p, iList);
            if (N != 0)
                b->m_uState |= 0x2;
            else
                b->m_uState &= ~0x2u;
        }
    }
    // The old value is replaced only after the loops, because every button must be judged by the
    // same change.
    p->m_iPointerButton = N;
    p->m_iCurrentSlot = iSaved;
    return a_pMessage;
}

const Gfx2dMessage* Gfx2dPlayerButtonTransition(Gfx2dPlayer* a_pPlayer, const Gfx2dMessage* a_pMessage)
{
    if (a_pMessage->m_iParam1 < 0)
        return nullptr;
    // The target was turned into a slot index when the message was posted. A slot that does not
    // exist, or has no frame info, simply offers no buttons, and the message still counts as
    // handled.
    const Gfx2dSlot* s = Gfx2dMessageSlot(a_pPlayer, a_pMessage);
    const Gfx2dFrameInfo* f = s ? Gfx2dCurrentFrameInfo(s) : nullptr;
    for (std::int32_t j = 0, n = f ? Gfx2dCount(f->m_pButtons) : 0; j < n; ++j)
    {
        const Gfx2dButton* b = Gfx2dPlayerGetButton(a_pPlayer, *Gfx2dAt<std::int32_t>(f->m_pButtons, j));
        if (!b || b->m_iId != a_pMessage->m_iParam1)
            continue;
        const std::int32_t iList = Gfx2dButtonTransitionList(b, std::uint32_t(a_pMessage->m_iParam2));
        if (iList >= 0)
        {
            const std::int32_t iSaved = a_pPlayer->m_iCurrentSlot;
            // The list runs as if posted from the target slot, whichever slot the message came
            // from; the previous current slot is restored right after.
            a_pPlayer->m_iCurrentSlot = a_pMessage->m_iTarget;
            Gfx2dPlayerRunMessageList(a_pPlayer, iList);
            a_pPlayer->m_iCurrentSlot = iSaved;
        }
        // Only the first button with this id is considered, even if it had no list for the
        // transition.
        return a_pMessage;
    }
    return a_pMessage;
}
