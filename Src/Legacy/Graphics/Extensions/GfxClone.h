#pragma once

#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Graphics/Core/GfxValueTypes.h"
#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdint>

// Clone dictionaries and clone sets (extension 0x124): crowds of similar
// characters drawn cheaply. A dictionary holds numbered elements, each up to
// seven private copies of the atomics of one piece (body, head, weapon...);
// a set holds members, each with its own animated frame hierarchy, a matrix
// palette and, per part, the index of the element it shows. Per material, a
// set can override textures and colours member by member. Dictionaries are
// chunk 0x22, sets chunk 0x1C (read after their dictionary).
//
// Element kinds classify elements for the render lists: 1 rigid pieces
// carried by one node of the member's hierarchy (each copied atomic has a
// frame of its own holding that node id), 2 skinned pieces (drawn with the
// member's palette), 4 the third class. Active counts per element are kept as
// members are activated and their parts change; every change invalidates the
// render list of the element's kind, rebuilt by GfxCloneSetUpdate.
//
// Read data is checked: part indices outside the dictionary read as -1,
// overrides naming a missing element, slot, material or member are dropped
// once their texture is read, and counts must fit the bytes the stream holds.

struct GfxAtomic;
struct GfxCamera;
struct GfxFrame;
struct GfxLight;
struct GfxMaterial;
struct GfxSkin;
struct GfxStream;
struct GfxTexture;
struct ZoVararaze;

inline constexpr std::uint32_t GfxCloneId = 0x124;
inline constexpr std::uint32_t GfxChunkCloneDictionary = 0x22;
inline constexpr std::uint32_t GfxChunkCloneSet = 0x1C;
inline constexpr std::int32_t GfxCloneSlots = 7;
inline constexpr std::uint32_t GfxCloneKindNode = 1;
inline constexpr std::uint32_t GfxCloneKindSkinned = 2;
inline constexpr std::uint32_t GfxCloneKindOther = 4;

// --- Dictionaries ---------------------------------------------------------------------------

struct GfxCloneElement
{
    GfxAtomic* m_apAtomics[GfxCloneSlots]; // owned copies
    std::uint32_t m_uKind;                 // 0: holds nothing
    std::int32_t m_iUserCount;             // member parts showing it
};

struct GfxCloneDictionary
{
    std::uint32_t m_uCount;
    GfxCloneElement* m_pElements;
    std::int32_t* m_piListPositions; // per element: its entry in its render list
    oCLifeAnchor m_oLife;             // ends when the dictionary is destroyed
    bool m_bTornDown;                 // its destruction has begun
};

GfxCloneDictionary* GfxCloneDictionaryCreate(std::uint32_t a_uCount);
// 0 for a dictionary whose destruction has begun (an atomic's destructor that
// destroys it again): the first destruction finishes it.
int GfxCloneDictionaryDestroy(GfxCloneDictionary* a_pDictionary);
GfxCloneDictionary* GfxCloneDictionaryClear(GfxCloneDictionary* a_pDictionary);
std::uint32_t GfxCloneDictionaryGetCount(const GfxCloneDictionary* a_pDictionary);
// Clears the slot; with a source, stores a copy of it (no render callback;
// slots 5 and 6 without pipeline; kind 1 on a frame of its own holding the
// source frame's node id) and sets the element's kind. Null when the slot or
// element does not exist, the dictionary is being destroyed or the copy fails.
GfxCloneDictionary* GfxCloneElementSetAtomic(GfxCloneDictionary* a_pDictionary, GfxAtomic* a_pSource, std::uint32_t a_uKind,
                                             std::int32_t a_iSlot, std::int32_t a_iElement);
GfxCloneDictionary* GfxCloneElementSetFirstAtomic(GfxAtomic* a_pSource, GfxCloneDictionary* a_pDictionary, std::uint32_t a_uKind,
                                                  std::int32_t a_iElement);
GfxAtomic* GfxCloneElementGetAtomic(const GfxCloneDictionary* a_pDictionary, std::int32_t a_iSlot, std::int32_t a_iElement);
GfxCloneElement* GfxCloneElementClearSlot(GfxCloneElement* a_pElement, std::int32_t a_iSlot);
GfxCloneElement* GfxCloneElementClear(GfxCloneElement* a_pElement);
std::int32_t GfxCloneElementCountAtomics(const GfxCloneElement* a_pElement);
// Moves the atomic onto the frame (head of its objects) without marking it dirty.
GfxAtomic* GfxCloneAtomicSetFrame(GfxAtomic* a_pAtomic, GfxFrame* a_pFrame);

// After the 0x22 header.
GfxCloneDictionary* GfxCloneDictionaryStreamRead(GfxStream* a_pStream);
const GfxCloneDictionary* GfxCloneDictionaryStreamWrite(const GfxCloneDictionary* a_pDictionary, GfxStream* a_pStream);
// The chunk's content size; 0, no size, when a size callback of an
// extension ended what is sized (nothing of it is touched after) or the size
// would not fit 32 bits: the write fails then.
[[nodiscard]] std::uint32_t GfxCloneDictionaryStreamSize(const GfxCloneDictionary* a_pDictionary);

// --- Sets ----------------------------------------------------------------------------------------

struct GfxCloneSet;
struct GfxCloneMember;

// Up to four lights with their frames and the frame whose up vector and
// position give the shadow plane (the scene graph's object; copied into members).
struct GfxCloneLightList
{
    GfxFrame* m_apLightFrames[4];
    GfxLight* m_apLights[4];
    GfxFrame* m_pShadowPlane;
    std::int32_t m_iCount;
};

using GfxCloneLodFn = std::int32_t (*)(GfxCloneSet* a_pSet, std::int32_t a_iMember, void* a_pData);
// 0 outside, 1 crossing, 2 inside.
using GfxCloneVisibilityFn = std::int32_t (*)(GfxCloneSet* a_pSet, std::int32_t a_iMember, GfxCamera* a_pCamera,
                                              const GfxSphere* a_pWorldSphere, void* a_pData);
using GfxCloneDrawFn = std::int32_t (*)(void* a_pContext, std::int32_t a_iMember, GfxAtomic* a_pAtomic, void* a_pData);

// Member flags.
inline constexpr std::uint32_t GfxCloneMemberActive = 0x01;
inline constexpr std::uint32_t GfxCloneMemberVisible = 0x02;
inline constexpr std::uint32_t GfxCloneMemberLit = 0x04;
inline constexpr std::uint32_t GfxCloneMemberClipped = 0x10;

struct GfxCloneMember
{
    // Render state (GfxCloneMemberEvaluate, GfxCloneSetPrepareMembers).
    GfxVector3 m_vPlaneNormal; // shadow plane in the member frame's space
    GfxVector3 m_vPlanePoint;
    GfxVector3 m_avProjections[4];
    GfxVector3 m_vWorldPlaneNormal;
    GfxVector3 m_vWorldPlanePoint;
    GfxVector3 m_avWorldProjections[4];
    GfxLight* m_apLights[4];
    std::int32_t m_iKeptLights;
    std::uint32_t m_uLightMask; // bit k: kept light k's shadow crosses a frustum plane
    std::int32_t m_iVisibility; // 0 not drawn, 1 drawn, 3 drawn with clipping
    GfxCloneLightList m_oLightList;
    GfxSphere m_oSphere; // in the member frame's space
    std::uint32_t m_uFlags;
    std::uint32_t m_uKinds; // kinds of the elements its parts show
    std::int32_t m_iLod;
    std::int32_t m_iLodEnable;
    GfxCloneSet* m_pSet;
    std::int32_t* m_piParts; // element index per part, -1 for none
    GfxFrame* m_pFrame;      // owned with its hierarchy
    void* m_pPaletteMemory;
    GfxMatrix* m_pPalette; // one matrix per node of the frame's hierarchy, 16-aligned
    std::int32_t m_iPaletteCount;
    GfxCloneDrawFn m_pfnBeforeDraw;
    GfxCloneDrawFn m_pfnAfterDraw;
    void* m_pDrawData;
    std::uint32_t m_uSceneWord;
};

struct GfxCloneListItem
{
    const GfxMatrix* m_pMatrix;
    GfxCloneMember* m_pMember;
};
struct GfxCloneListEntry
{
    std::int32_t m_iCapacity;
    std::int32_t m_iCount;
    GfxCloneElement* m_pElement;
    GfxCloneListItem* m_pItems;
};

// Set flags.
inline constexpr std::uint32_t GfxCloneSetRebuild = 0x06;
inline constexpr std::uint32_t GfxCloneSetKeepResult = 0x10;

struct GfxCloneSet
{
    GfxCloneSet* m_pNext;
    GfxCloneSet* m_pPrev;
    std::uint32_t m_uFlags;
    std::uint32_t m_uPartsPerMember;
    std::uint32_t m_uMemberCount;
    std::int32_t m_iListsReady;
    std::int32_t m_iListAValid;
    std::int32_t m_iListACount;
    GfxCloneListEntry* m_pListA;
    std::int32_t m_iListBValid;
    std::int32_t m_iListBCount;
    GfxCloneListEntry* m_pListB;
    GfxSkin* m_pListBSkin;
    std::int32_t m_iListCValid;
    GfxCamera* m_pCamera; // null: the engine's current camera
    float m_fLodDistance;
    float m_fLodScale; // 5 / distance
    GfxCloneLodFn m_pfnLod;
    void* m_pLodData;
    GfxCloneDictionary* m_pDictionary; // not owned
    void* m_pScratch;                   // active counts, then the list areas
    std::uint32_t m_uScratchElements;   // elements the scratch was sized for
    GfxCloneMember* m_pMembers;
    const GfxCloneLightList* m_pLightList;
    GfxCloneVisibilityFn m_pfnVisibility;
    void* m_pVisibilityData;
    void* m_apSceneWords[2];
    std::uint32_t m_uSceneCleared;
};

// Registers the global list, the material slot and the atomic rights
// callback; before the engine opens. 1 on success.
int GfxCloneAttach();
// The engine's clone sets: count, and the first (null when none).
std::int32_t GfxCloneSetGetCount();
GfxCloneSet* GfxCloneSetGetFirst();

GfxCloneSet* GfxCloneSetCreate(std::uint32_t a_uMemberCount, std::uint32_t a_uPartsPerMember);
int GfxCloneSetDestroy(GfxCloneSet* a_pSet);
GfxCloneSet* GfxCloneSetSetDictionary(GfxCloneSet* a_pSet, GfxCloneDictionary* a_pDictionary);
GfxCloneDictionary* GfxCloneSetGetDictionary(const GfxCloneSet* a_pSet);
std::uint32_t GfxCloneSetGetMemberCount(const GfxCloneSet* a_pSet);
std::uint32_t GfxCloneSetGetPartCount(const GfxCloneSet* a_pSet);
GfxCloneMember* GfxCloneSetGetMember(GfxCloneSet* a_pSet, std::int32_t a_iIndex);
GfxCloneSet* GfxCloneSetSetCamera(GfxCloneSet* a_pSet, GfxCamera* a_pCamera);
GfxCamera* GfxCloneSetGetCamera(const GfxCloneSet* a_pSet);
GfxCloneSet* GfxCloneSetSetLodDistance(GfxCloneSet* a_pSet, float a_fDistance);
float GfxCloneSetGetLodDistance(const GfxCloneSet* a_pSet);
GfxCloneSet* GfxCloneSetSetLodCallback(GfxCloneSet* a_pSet, GfxCloneLodFn a_pfnLod, void* a_pData);
const GfxCloneSet* GfxCloneSetGetLodCallback(const GfxCloneSet* a_pSet, GfxCloneLodFn* a_ppfnLod, void** a_ppData);
GfxCloneSet* GfxCloneSetSetVisibilityCallback(GfxCloneSet* a_pSet, GfxCloneVisibilityFn a_pfnVisibility, void* a_pData);
const GfxCloneSet* GfxCloneSetGetVisibilityCallback(const GfxCloneSet* a_pSet, GfxCloneVisibilityFn* a_ppfnVisibility,
                                                    void** a_ppData);
GfxCloneSet* GfxCloneSetSetSceneWords(GfxCloneSet* a_pSet, void* a_pFirst, void* a_pSecond);
const GfxCloneSet* GfxCloneSetGetSceneWords(const GfxCloneSet* a_pSet, void** a_ppFirst, void** a_ppSecond);
GfxCloneSet* GfxCloneSetSetLightList(GfxCloneSet* a_pSet, const GfxCloneLightList* a_pLights);
const GfxCloneLightList* GfxCloneSetGetLightList(const GfxCloneSet* a_pSet);
GfxCloneSet* GfxCloneSetAddFlags(GfxCloneSet* a_pSet, std::uint32_t a_uBits);

// The member's index in its set.
std::int32_t GfxCloneMemberGetIndex(const GfxCloneMember* a_pMember);
GfxCloneMember* GfxCloneMemberSetActive(GfxCloneMember* a_pMember, std::int32_t a_iActive);
GfxCloneMember* GfxCloneMemberUpdateCounts(GfxCloneMember* a_pMember, std::int32_t a_iAdd);
std::int32_t GfxCloneMemberIsActive(const GfxCloneMember* a_pMember);
std::int32_t GfxCloneMemberIsLit(const GfxCloneMember* a_pMember);
GfxCloneMember* GfxCloneMemberSetLit(GfxCloneMember* a_pMember);
// An index outside the dictionary (or any index without one) sets -1.
GfxCloneMember* GfxCloneMemberSetPart(GfxCloneMember* a_pMember, std::int32_t a_iPart, std::int32_t a_iElement);
GfxCloneMember* GfxCloneMemberSetPartElement(std::int32_t a_iPart, GfxCloneMember* a_pMember, std::int32_t a_iElement);
std::int32_t GfxCloneMemberGetPart(const GfxCloneMember* a_pMember, std::int32_t a_iPart);
GfxCloneMember* GfxCloneMemberSetFrame(GfxCloneMember* a_pMember, GfxFrame* a_pFrame);
GfxFrame* GfxCloneMemberGetFrame(const GfxCloneMember* a_pMember);
GfxCloneMember* GfxCloneMemberReset(GfxCloneMember* a_pMember);
GfxSphere* GfxCloneMemberGetSphere(GfxCloneMember* a_pMember);
GfxCloneMember* GfxCloneMemberSetLod(GfxCloneMember* a_pMember, std::int32_t a_iLod);
std::int32_t GfxCloneMemberGetLod(const GfxCloneMember* a_pMember);
GfxCloneMember* GfxCloneMemberSetLodEnable(GfxCloneMember* a_pMember, std::int32_t a_iEnable);
std::int32_t GfxCloneMemberGetLodEnable(const GfxCloneMember* a_pMember);
GfxCloneMember* GfxCloneMemberSetDrawCallbacks(GfxCloneMember* a_pMember, GfxCloneDrawFn a_pfnBefore, GfxCloneDrawFn a_pfnAfter,
                                               void* a_pData);
const GfxCloneMember* GfxCloneMemberGetDrawCallbacks(const GfxCloneMember* a_pMember, GfxCloneDrawFn* a_ppfnBefore,
                                                     GfxCloneDrawFn* a_ppfnAfter, void** a_ppData);
// The active count of a dictionary element (0 without a dictionary).
std::int32_t GfxCloneSetGetActiveCount(const GfxCloneSet* a_pSet, std::int32_t a_iElement);

// --- Material overrides -----------------------------------------------------------------------------

struct GfxCloneMaterialEntry
{
    GfxCloneSet* m_pSet;
    GfxTexture* m_pDefaultTexture; // one reference
    std::int32_t m_iTextureCount;  // members, doubled with the dual-texture effect
    GfxTexture** m_ppTextures;     // one reference each
    std::uint32_t* m_puColours;    // per member, 0xFFFFFFFF by default
};
struct GfxCloneMaterialData
{
    std::int32_t m_iCount;
    GfxCloneMaterialEntry* m_pEntries;
};

GfxCloneMaterialEntry* GfxCloneMaterialGetEntry(GfxMaterial* a_pMaterial, GfxCloneSet* a_pSet);
GfxMaterial* GfxCloneMaterialSetMemberTexture(GfxMaterial* a_pMaterial, GfxCloneMember* a_pMember, GfxTexture* a_pTexture);
GfxMaterial* GfxCloneMaterialSetMemberSecondTexture(GfxMaterial* a_pMaterial, GfxCloneMember* a_pMember, GfxTexture* a_pTexture);
GfxMaterial* GfxCloneMaterialSetMemberColor(GfxCloneMember* a_pMember, GfxMaterial* a_pMaterial, const GfxRGBA* a_pColour);
GfxMaterial* GfxCloneMaterialSetDefaultTexture(GfxCloneSet* a_pSet, GfxMaterial* a_pMaterial, GfxTexture* a_pTexture);
GfxTexture* GfxCloneMaterialGetMemberTexture(GfxMaterial* a_pMaterial, const GfxCloneMember* a_pMember);
GfxTexture* GfxCloneMaterialGetMemberSecondTexture(GfxMaterial* a_pMaterial, const GfxCloneMember* a_pMember);
const GfxRGBA* GfxCloneMaterialGetMemberColor(GfxMaterial* a_pMaterial, const GfxCloneMember* a_pMember);
GfxTexture* GfxCloneMaterialGetDefaultTexture(GfxMaterial* a_pMaterial, GfxCloneSet* a_pSet);
GfxTexture* GfxCloneEntryGetTexture(const GfxCloneMaterialEntry* a_pEntry, std::int32_t a_iIndex);
GfxCloneMaterialEntry* GfxCloneEntrySetTexture(GfxCloneMaterialEntry* a_pEntry, std::int32_t a_iIndex, GfxTexture* a_pTexture);
std::uint32_t GfxCloneEntryGetColor(const GfxCloneMaterialEntry* a_pEntry, std::int32_t a_iIndex);
GfxCloneMaterialEntry* GfxCloneEntrySetColor(GfxCloneMaterialEntry* a_pEntry, std::int32_t a_iIndex, std::uint32_t a_uColour);
// Material iteration callback: sets *a_pFlag and stops (null) at a material with active effects.
GfxMaterial* GfxCloneMaterialHasEffects(GfxMaterial* a_pMaterial, void* a_pFlag);
// The material's override data (null without any).
const GfxCloneMaterialData* GfxCloneMaterialGetData(const GfxMaterial* a_pMaterial);

// After the 0x1C header.
GfxCloneSet* GfxCloneSetStreamRead(GfxStream* a_pStream, GfxCloneDictionary* a_pDictionary);
const GfxCloneSet* GfxCloneSetStreamWrite(const GfxCloneSet* a_pSet, GfxStream* a_pStream);
// 0, no size, when a member model's size gives none or the size would not
// fit 32 bits: the write fails then.
[[nodiscard]] std::uint32_t GfxCloneSetStreamSize(const GfxCloneSet* a_pSet);

// --- Rendering support -------------------------------------------------------------------------------
// Render lists: list A holds, per element of kind 1 shown by active members,
// the matrix of the member's hierarchy node that carries it (the member
// frame's world matrix when the node is not in the hierarchy); list B, per
// element of kind 2, the member's palette; list C has only its valid flag.

// Rebuilds the invalid lists when flags bit 1 or 2 is set; clears the flags.
// The set, or null when nothing was asked and bit 4 was not set.
GfxCloneSet* GfxCloneSetUpdate(GfxCloneSet* a_pSet);
// Bits 1 / 2 / 4: lists A, B, C. Null when a rebuild failed.
GfxCloneSet* GfxCloneSetRebuildLists(GfxCloneSet* a_pSet, std::uint32_t a_uBits);
// Settles the members for drawing: an active member is marked drawn
// (GfxCloneMemberVisible) with visibility 3 when clipped, else 1; an inactive
// one loses the mark and gets visibility 0. A null set is accepted.
void GfxCloneListCommit(GfxCloneSet* a_pSet);
GfxCloneSet* GfxCloneSetSetListsValid(std::uint32_t a_uBits, GfxCloneSet* a_pSet, std::int32_t a_iValue);
GfxCloneSet* GfxCloneSetInvalidateLists(GfxCloneSet* a_pSet);
GfxCloneSet* GfxCloneSetInvalidateListA(GfxCloneSet* a_pSet);
GfxCloneSet* GfxCloneSetInvalidateListB(GfxCloneSet* a_pSet);
GfxCloneSet* GfxCloneSetInvalidateListC(GfxCloneSet* a_pSet);
GfxCloneSet* GfxCloneSetValidateListC(GfxCloneSet* a_pSet);
GfxCloneSet* GfxCloneSetPrepareMembers(GfxCloneSet* a_pSet);
GfxCloneSet* GfxCloneSetUpdateLods(GfxCloneSet* a_pSet);
// 0 (near) to 4 (far) from the depth along the camera's at vector.
std::int32_t GfxCloneSetDefaultLod(GfxCloneSet* a_pSet, std::int32_t a_iMember, void* a_pData);
// 0 outside or crossing the far or near plane, 1 crossing side planes only, 2 inside.
std::int32_t GfxCloneSetDefaultVisibility(GfxCloneSet* a_pSet, std::int32_t a_iMember, GfxCamera* a_pCamera,
                                          const GfxSphere* a_pWorldSphere, void* a_pData);
// Visibility class and planar shadows under the set's lights: the lights kept plus the class.
std::int32_t GfxCloneMemberEvaluate(GfxCloneMember* a_pMember);
// Brackets the drawing of the member's atomic with its callbacks and the pipeline switch.
GfxAtomic* GfxCloneMemberDrawAtomic(void* a_pContext, GfxAtomic* a_pAtomic, GfxCloneMember* a_pMember);
GfxAtomic* GfxCloneSwitchPipeline(GfxAtomic* a_pAtomic);
// The pipeline the last switch made current (null before any).
ZoVararaze* GfxCloneGetLastPipeline();

inline constexpr std::int32_t GfxClonePipelineRows = 10;
std::int32_t GfxClonePipelineTableAdd(std::uint32_t a_uValue, ZoVararaze* a_pPipeline, std::uint32_t a_uSecond);
void GfxClonePipelineTableRemove(std::int32_t a_iRow);
ZoVararaze* GfxClonePipelineTableGet(std::int32_t a_iRow);
// Replaces the atomic's pipeline (and each of its geometry's materials') by
// the array entry its plugin data indexes; entries past the count leave it.
GfxAtomic* GfxAtomicRemapPipelines(GfxAtomic* a_pAtomic, ZoVararaze* const* a_ppPipelines, std::int32_t a_iCount);
GfxMaterial* GfxMaterialRemapPipeline(GfxMaterial* a_pMaterial, ZoVararaze* const* a_ppPipelines, std::int32_t a_iCount);
GfxAtomic* GfxAtomicClearPipeline(GfxAtomic* a_pAtomic);

struct GfxClonePair
{
    std::int32_t m_iKey;
    void* m_pValue;
};
const GfxClonePair* GfxCloneFindPair(const GfxClonePair* a_pPairs, std::int32_t a_iCount, std::int32_t a_iKey);
