#pragma once

#include "Legacy/Graphics/Toolkit2D/Gfx2dAnimation.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dKeyframe.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dObject.h"

#include <cstdint>

// The 2D animation player plays an animated picture: a root scene whose
// nested scenes are animated by slots. Slot 0 animates the root scene; every
// other slot animates a child scene of its parent slot's scene (parents are
// earlier slots). Playback is driven by messages (play, stop, keyframe
// jumps, message lists, pointer position and buttons) queued and handled in
// order; keyframes carry frame infos (label, value, buttons present, a
// message list run when the keyframe is reached), and a slot that reaches
// its last keyframe starts again with its descendants.
//
// Buttons are child scenes whose children 1 to 3 are their state images;
// the pointer button's transitions (old state, new state, inside) pick an
// entry of the transition table: images to show and transitions that run
// the button's message lists.
//
// Player chunk (0x1B1): reserved word, user rectangle, labels, the scene
// (its chunk size, then the scene chunk), buttons, message lists, messages,
// slots (frame-info set, parent, object index, animation chunk). Every
// count and index read is checked against the chunk and the arrays.

struct GfxArray;
struct GfxStream;
struct Gfx2dPlayer;

enum EGfx2dMessageType : std::int32_t
{
    Gfx2dMessageEnd = 0,
    Gfx2dMessagePlay = 1,
    Gfx2dMessageStop = 2,
    Gfx2dMessageNextKeyframe = 3,
    Gfx2dMessagePreviousKeyframe = 4,
    Gfx2dMessageGotoKeyframe = 5,
    Gfx2dMessageGotoLabel = 6,
    Gfx2dMessageRunList = 8,
    Gfx2dMessagePointerPosition = 10,
    Gfx2dMessagePointerButton = 11,
    Gfx2dMessageSelectSlot = 12,
    Gfx2dMessageButtonTransition = 13,
    Gfx2dMessageTypeCount = 17,
};

struct Gfx2dMessage
{
    std::int32_t m_iType;
    std::int32_t m_iTarget; // stored: a label index (its value is the slot), or negative for the current slot
    std::int32_t m_iParam1;
    std::int32_t m_iParam2;
};

struct Gfx2dLabel
{
    std::int32_t m_iKind; // 2: a keyframe label
    std::int32_t m_iName; // offset in the names, -1 for none
    std::int32_t m_iValue;
    std::int32_t m_iReserved;
};

struct Gfx2dFrameInfo
{
    std::int32_t m_iLabel;
    std::int32_t m_iValue;
    GfxArray* m_pButtons; // i32 indices of the player's buttons
    std::int32_t m_iMessageList;
};

struct Gfx2dFrameInfoSet
{
    GfxArray* m_pInfos; // Gfx2dFrameInfo, one per keyframe
    std::uint32_t m_uFlags;
};

inline constexpr std::int32_t Gfx2dButtonListCount = 32;
inline constexpr std::uint32_t Gfx2dButtonEnabled = 0x1;

struct Gfx2dButton
{
    std::int32_t m_iId;
    std::int32_t m_iObject; // the button scene among the slot scene's children
    std::uint32_t m_uFlags; // bit 0 enabled, bits 1-3 images, bits 4 up transitions
    std::uint32_t m_uState; // bit 0 pointer inside (the application's), bit 1 pointer button down
    std::int32_t m_aiLists[Gfx2dButtonListCount];
};

struct Gfx2dTransition
{
    std::uint32_t m_uTransitions;
    std::int32_t m_aiImages[3];
};

struct Gfx2dMessageQueue
{
    Gfx2dMessage* m_pBuffer;
    std::int32_t m_iRead;
    std::int32_t m_iCount;
    std::int32_t m_iCapacity;
};

inline constexpr std::uint32_t Gfx2dSlotStopped = 0x1;
inline constexpr std::uint32_t Gfx2dSlotEntered = 0x2;
inline constexpr std::uint32_t Gfx2dSlotActive = 0x4;

struct Gfx2dSlot
{
    std::uint32_t m_uFlags;
    Gfx2dAnimation m_oAnimation;
    Gfx2dTargetList m_oTargets;
    Gfx2dFrameInfoSet* m_pFrameInfos;
    std::int32_t m_iParent;
    std::int32_t m_iObject;
};

using Gfx2dMessageHandlerFn = const Gfx2dMessage* (*)(Gfx2dPlayer* a_pPlayer, const Gfx2dMessage* a_pMessage);
using Gfx2dSlotFn = Gfx2dPlayer* (*)(Gfx2dPlayer* a_pPlayer, std::int32_t a_iSlot, void* a_pData);
using Gfx2dSlotAnimationFn = Gfx2dPlayer* (*)(Gfx2dPlayer* a_pPlayer, Gfx2dAnimation* a_pAnimation, Gfx2dTargetList* a_pTargets,
                                              void* a_pData);

inline constexpr std::uint32_t Gfx2dPlayerExpanded = 0x1;
inline constexpr std::uint32_t Gfx2dPlayerProcessing = 0x2;

struct Gfx2dPlayer
{
    std::uint32_t m_uFlags;
    std::uint32_t m_uReserved;
    GfxArray* m_pSlots;    // Gfx2dSlot
    GfxArray* m_pLabels;   // Gfx2dLabel
    GfxArray* m_pButtons;  // Gfx2dButton
    GfxArray* m_pMessages; // Gfx2dMessage, every list back to back
    GfxArray* m_pLists;    // i32 start indices
    GfxArray* m_pNames;    // bytes, zero-terminated names
    Gfx2dMessageQueue* m_pQueue;
    Gfx2dScene* m_pScene;
    Gfx2dMessageHandlerFn m_pfnHandler;
    float m_fPointerX, m_fPointerY;
    std::int32_t m_iPointerButton;
    float m_fScaleY, m_fScaleX, m_fAspect;
    std::int32_t m_iCurrentSlot;
    float m_afUserRect[4];
    Gfx2dTransition m_aTransitions[16];
};

// Life cycle.
Gfx2dPlayer* Gfx2dPlayerCreate();
Gfx2dPlayer* Gfx2dPlayerInit(Gfx2dPlayer* a_pPlayer);
int Gfx2dPlayerDestroyContents(Gfx2dPlayer* a_pPlayer);
int Gfx2dPlayerDestroy(Gfx2dPlayer* a_pPlayer);
void Gfx2dPlayerSetQueueCapacity(std::int32_t a_iCapacity);

// Scene and drawing (the player owns its scene).
Gfx2dPlayer* Gfx2dPlayerSetScene(Gfx2dPlayer* a_pPlayer, Gfx2dScene* a_pScene);
Gfx2dScene* Gfx2dPlayerGetScene(const Gfx2dPlayer* a_pPlayer);
Gfx2dPlayer* Gfx2dPlayerDraw(Gfx2dPlayer* a_pPlayer);
Gfx2dPlayer* Gfx2dPlayerSetUserRect(Gfx2dPlayer* a_pPlayer, float a_fX, float a_fY, float a_fW, float a_fH);
const float* Gfx2dPlayerGetUserRect(const Gfx2dPlayer* a_pPlayer);

// Labels and names.
Gfx2dLabel* Gfx2dPlayerFindLabel(const Gfx2dPlayer* a_pPlayer, std::int32_t a_iKind, const char* a_pName, std::int32_t* a_piIndex);
Gfx2dPlayer* Gfx2dPlayerSetLabel(Gfx2dPlayer* a_pPlayer, std::int32_t a_iKind, const char* a_pName, std::int32_t a_iValue,
                                 std::int32_t* a_piIndex);
std::int32_t Gfx2dPlayerAddName(GfxArray* a_pNames, const char* a_pBytes, std::int32_t a_iLength);
Gfx2dLabel* Gfx2dPlayerGetLabel(const Gfx2dPlayer* a_pPlayer, std::int32_t a_iIndex);
const char* Gfx2dPlayerGetLabelName(const Gfx2dPlayer* a_pPlayer, const Gfx2dLabel* a_pLabel);
std::int32_t Gfx2dPlayerGetLabelCount(const Gfx2dPlayer* a_pPlayer);

// Standalone records.
Gfx2dLabel* Gfx2dLabelCreate();
Gfx2dLabel* Gfx2dLabelInit(Gfx2dLabel* a_pLabel);
int Gfx2dLabelDestroy(Gfx2dLabel* a_pLabel);
Gfx2dMessage* Gfx2dMessageCreate();
Gfx2dMessage* Gfx2dMessageInit(Gfx2dMessage* a_pMessage);
int Gfx2dMessageDestroy(Gfx2dMessage* a_pMessage);

// Messages and lists.
Gfx2dPlayer* Gfx2dPlayerAddMessageList(Gfx2dPlayer* a_pPlayer, const Gfx2dMessage* a_pMessages, std::int32_t a_iCount,
                                       std::int32_t* a_piIndex);
// Null for a list index outside the lists.
const Gfx2dMessage* Gfx2dPlayerGetMessageList(const Gfx2dPlayer* a_pPlayer, std::int32_t a_iList);
Gfx2dPlayer* Gfx2dPlayerRunMessageList(Gfx2dPlayer* a_pPlayer, std::int32_t a_iList);
Gfx2dPlayer* Gfx2dPlayerPostMessages(const Gfx2dMessage* a_pMessages, Gfx2dPlayer* a_pPlayer, std::int32_t a_iCount);
Gfx2dPlayer* Gfx2dPlayerProcessMessages(Gfx2dPlayer* a_pPlayer);
Gfx2dPlayer* Gfx2dPlayerSetMessageHandler(Gfx2dPlayer* a_pPlayer, Gfx2dMessageHandlerFn a_pfnHandler);
Gfx2dMessageHandlerFn Gfx2dPlayerGetMessageHandler(const Gfx2dPlayer* a_pPlayer);
const Gfx2dMessage* Gfx2dPlayerHandleMessage(Gfx2dPlayer* a_pPlayer, const Gfx2dMessage* a_pMessage);

// Queues.
Gfx2dMessageQueue* Gfx2dMessageQueueCreate();
Gfx2dMessageQueue* Gfx2dMessageQueueInit(Gfx2dMessageQueue* a_pQueue);
// Nothing is posted when the queue lacks room for all (or a label index is
// outside the labels).
Gfx2dMessageQueue* Gfx2dMessageQueuePost(Gfx2dMessageQueue* a_pQueue, const Gfx2dPlayer* a_pPlayer, const Gfx2dMessage* a_pMessages,
                                         std::int32_t a_iCount, std::int32_t a_iSlot);
const Gfx2dMessage* Gfx2dMessageQueueTake(Gfx2dMessageQueue* a_pQueue);
Gfx2dMessageQueue* Gfx2dMessageQueueDestroyContents(Gfx2dMessageQueue* a_pQueue);
int Gfx2dMessageQueueDestroy(Gfx2dMessageQueue* a_pQueue);

// Slots. A parent must be an earlier slot.
Gfx2dPlayer* Gfx2dPlayerAddSlot(Gfx2dPlayer* a_pPlayer, std::int32_t a_iParent, std::int32_t a_iObject, Gfx2dAnimation* a_pAnimation,
                                const Gfx2dFrameInfoSet* a_pFrameInfos, std::int32_t* a_piIndex);
std::int32_t Gfx2dPlayerGetSlotCount(const Gfx2dPlayer* a_pPlayer);
// Null for an index outside the slots.
Gfx2dSlot* Gfx2dPlayerGetSlot(const Gfx2dPlayer* a_pPlayer, std::int32_t a_iSlot);
Gfx2dAnimation* Gfx2dPlayerGetSlotAnimation(const Gfx2dPlayer* a_pPlayer, std::int32_t a_iSlot);
Gfx2dTargetList* Gfx2dPlayerGetSlotTargetList(const Gfx2dPlayer* a_pPlayer, std::int32_t a_iSlot);
Gfx2dFrameInfoSet* Gfx2dPlayerGetSlotFrameInfos(const Gfx2dPlayer* a_pPlayer, std::int32_t a_iSlot);
// The root scene for slots 0 and below; else the child scene at the slot's
// object index of its parent slot's scene, or null.
Gfx2dScene* Gfx2dPlayerGetSlotScene(const Gfx2dPlayer* a_pPlayer, std::int32_t a_iSlot);
Gfx2dSlot* Gfx2dSlotInit(Gfx2dSlot* a_pSlot);
Gfx2dSlot* Gfx2dSlotDestroyContents(Gfx2dSlot* a_pSlot);
Gfx2dPlayer* Gfx2dPlayerForAllSlots(Gfx2dPlayer* a_pPlayer, Gfx2dSlotFn a_pfnCallback, void* a_pData);
Gfx2dPlayer* Gfx2dPlayerForActiveSlots(Gfx2dPlayer* a_pPlayer, Gfx2dSlotFn a_pfnCallback, void* a_pData);
Gfx2dPlayer* Gfx2dPlayerForAllActiveAnimations(Gfx2dPlayer* a_pPlayer, Gfx2dSlotAnimationFn a_pfnCallback, void* a_pData);
Gfx2dPlayer* Gfx2dPlayerForAllSlotAnimations(Gfx2dPlayer* a_pPlayer, Gfx2dSlotAnimationFn a_pfnCallback, void* a_pData);
Gfx2dPlayer* Gfx2dPlayerSlotAdvance(Gfx2dPlayer* a_pPlayer, std::int32_t a_iSlot, float a_fDelta);
Gfx2dPlayer* Gfx2dPlayerSlotRestart(Gfx2dPlayer* a_pPlayer, std::int32_t a_iSlot, bool a_bForce);

// Playback.
Gfx2dPlayer* Gfx2dPlayerUpdate(Gfx2dPlayer* a_pPlayer, float a_fDelta);
Gfx2dPlayer* Gfx2dPlayerInterpolate(Gfx2dPlayer* a_pPlayer);
Gfx2dPlayer* Gfx2dPlayerCompact(Gfx2dPlayer* a_pPlayer);
Gfx2dPlayer* Gfx2dPlayerExpand(Gfx2dPlayer* a_pPlayer);

// Frame infos and their sets.
Gfx2dFrameInfo* Gfx2dFrameInfoCreate(const Gfx2dPlayer* a_pPlayer, const char* a_pLabel, std::int32_t a_iValue, std::int32_t a_iList);
int Gfx2dFrameInfoDestroy(Gfx2dFrameInfo* a_pInfo);
Gfx2dFrameInfo* Gfx2dFrameInfoInit(Gfx2dFrameInfo* a_pInfo);
Gfx2dFrameInfo* Gfx2dFrameInfoDestroyContents(Gfx2dFrameInfo* a_pInfo);
const Gfx2dFrameInfo* Gfx2dFrameInfoCopy(Gfx2dFrameInfo* a_pDest, const Gfx2dFrameInfo* a_pSource);
Gfx2dFrameInfo* Gfx2dFrameInfoAddButton(std::int32_t a_iButton, Gfx2dFrameInfo* a_pInfo, std::int32_t* a_piIndex);
Gfx2dFrameInfoSet* Gfx2dFrameInfoSetCreate();
Gfx2dFrameInfoSet* Gfx2dFrameInfoSetInit(Gfx2dFrameInfoSet* a_pSet);
int Gfx2dFrameInfoSetDestroy(Gfx2dFrameInfoSet* a_pSet);
Gfx2dFrameInfoSet* Gfx2dFrameInfoSetDestroyContents(Gfx2dFrameInfoSet* a_pSet);
Gfx2dFrameInfoSet* Gfx2dFrameInfoSetCopyFrom(Gfx2dFrameInfoSet* a_pDest, const Gfx2dFrameInfoSet* a_pSource);
Gfx2dFrameInfoSet* Gfx2dFrameInfoSetClone(const Gfx2dFrameInfoSet* a_pSource);
Gfx2dFrameInfoSet* Gfx2dFrameInfoSetAdd(const Gfx2dFrameInfo* a_pInfo, Gfx2dFrameInfoSet* a_pSet, std::int32_t* a_piIndex);
// Null for an index outside the set.
Gfx2dFrameInfo* Gfx2dFrameInfoSetGet(const Gfx2dFrameInfoSet* a_pSet, std::int32_t a_iIndex);
std::int32_t Gfx2dFrameInfoSetGetCount(const Gfx2dFrameInfoSet* a_pSet);

// Buttons.
Gfx2dTransition* Gfx2dPlayerInitTransitionTable(Gfx2dTransition* a_pTable);
Gfx2dPlayer* Gfx2dPlayerAddButton(Gfx2dPlayer* a_pPlayer, std::int32_t a_iId, std::int32_t a_iObject, std::uint32_t a_uFlags,
                                  const std::int32_t* a_piLists, std::int32_t* a_piIndex);
Gfx2dButton* Gfx2dPlayerGetButton(const Gfx2dPlayer* a_pPlayer, std::int32_t a_iIndex);
std::int32_t Gfx2dPlayerGetButtonCount(const Gfx2dPlayer* a_pPlayer);
Gfx2dButton* Gfx2dButtonCreate();
Gfx2dButton* Gfx2dButtonInit(Gfx2dButton* a_pButton);
int Gfx2dButtonDestroy(Gfx2dButton* a_pButton);
Gfx2dButton* Gfx2dButtonResetImages(Gfx2dButton* a_pButton, Gfx2dScene* a_pSlotScene);
// The message list a transition runs for a button's flags, or -1.
std::int32_t Gfx2dButtonTransitionList(const Gfx2dButton* a_pButton, std::uint32_t a_uTransitions);
const Gfx2dMessage* Gfx2dPlayerPointerButton(Gfx2dPlayer* a_pPlayer, const Gfx2dMessage* a_pMessage);
const Gfx2dMessage* Gfx2dPlayerButtonTransition(Gfx2dPlayer* a_pPlayer, const Gfx2dMessage* a_pMessage);

// Streams.
using Gfx2dMessageSizeHook = std::uint32_t (*)(const Gfx2dPlayer* a_pPlayer, const Gfx2dMessage* a_pMessage);
using Gfx2dMessageReadHook = const void* (*)(Gfx2dPlayer* a_pPlayer, Gfx2dMessage* a_pMessage, GfxStream* a_pStream);
using Gfx2dMessageWriteHook = const void* (*)(const Gfx2dPlayer* a_pPlayer, const Gfx2dMessage* a_pMessage, GfxStream* a_pStream);
struct Gfx2dMessageHooks
{
    Gfx2dMessageSizeHook m_pfnSize;
    Gfx2dMessageReadHook m_pfnRead;
    Gfx2dMessageWriteHook m_pfnWrite;
};
// The toolkit's table of hooks per message type.
Gfx2dMessageHooks* Gfx2dMessageGetHookTable();
Gfx2dMessageHooks* Gfx2dMessageHooksInit(Gfx2dMessageHooks* a_pTable);
Gfx2dMessageHooks* Gfx2dMessageSetSizeHook(std::int32_t a_iType, Gfx2dMessageHooks* a_pTable, Gfx2dMessageSizeHook a_pfnHook);
Gfx2dMessageHooks* Gfx2dMessageSetReadHook(std::int32_t a_iType, Gfx2dMessageHooks* a_pTable, Gfx2dMessageReadHook a_pfnHook);
Gfx2dMessageHooks* Gfx2dMessageSetWriteHook(std::int32_t a_iType, Gfx2dMessageHooks* a_pTable, Gfx2dMessageWriteHook a_pfnHook);

// Null on failure; a player made by the read is destroyed then.
Gfx2dPlayer* Gfx2dPlayerStreamRead(Gfx2dPlayer* a_pPlayer, GfxStream* a_pStream);
Gfx2dPlayer* Gfx2dPlayerStreamWrite(Gfx2dPlayer* a_pPlayer, GfxStream* a_pStream);
std::uint32_t Gfx2dPlayerStreamGetSize(const Gfx2dPlayer* a_pPlayer);
Gfx2dPlayer* Gfx2dPlayerPrepareSlot(Gfx2dPlayer* a_pPlayer, std::int32_t a_iSlot);
