#pragma once

#include "Legacy/Graphics/Core/GfxValueTypes.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"

#include <cstdint>

// Atomics place one geometry on one frame: the unit that is drawn and that
// the legacy scene graph holds. Models group atomics, lights and cameras on
// one frame hierarchy; they are what the legacy data stores for characters
// and props. An atomic's bounding sphere follows its interpolator between
// two morph targets, and its world sphere is recomputed when its frame moved.
//
// Members are linked at the head of their model's lists, so a model read
// with atomics A, B, C iterates (and is written again) as C, B, A.
//
// Atomics and models come from the atomics module (world library module
// 0x504). One thread at a time.

struct GfxCamera;
struct GfxLight;
struct GfxModel;
struct GfxResEntry;
struct GfxStream;
struct VoRovorive;
struct ZoVararaze;

struct GfxAtomicInterpolator
{
    std::int32_t m_iFlags; // 0x01 instance out of date, 0x02 sphere out of date
    std::int16_t m_iStart;
    std::int16_t m_iEnd;
    float m_fTime;
    float m_fRecipTime;
    float m_fPosition;
};

struct GfxAtomic;
using GfxAtomicRenderFn = GfxAtomic* (*)(GfxAtomic* a_pAtomic);

struct GfxAtomic
{
    GfxFramedObject m_oHead; // type 1
    GfxResEntry* m_pInstanceData;
    VoRovorive* m_pGeometry; // one reference held
    GfxSphere m_oBoundingSphere;
    GfxSphere m_oWorldSphere;
    GfxModel* m_pModel;
    GfxLink m_oModelLink;
    GfxAtomicRenderFn m_pfnRender;
    GfxAtomicInterpolator m_oInterpolator;
    std::uint16_t m_uRenderFrame;
    GfxLink m_oSectors;
    ZoVararaze* m_pPipeline;
    // Ends when the atomic leaves its model's list and when it is destroyed:
    // the model walks' entry anchor (GfxGuardedWalk.h).
    oCLifeAnchor m_oInModel;
    oCLifeAnchor m_oLife; // ends when the atomic is destroyed
    // extension slots of the atomic registry follow
};

inline constexpr std::uint8_t GfxObjectTypeAtomic = 1;
inline constexpr std::uint8_t GfxObjectTypeModel = 2;
inline constexpr std::uint8_t GfxAtomicDraw = 0x04;
inline constexpr std::uint8_t GfxAtomicPrivateWorldSphere = 0x01;
// An atomic's private flag from the end of its instance data's freeing to the
// end of its destruction: a second destruction does nothing and no geometry is
// set on it.
inline constexpr std::uint8_t GfxAtomicPrivateTornDown = 0x02;
// A model's private flag from the start of its destruction to its end: a
// second destruction does nothing, no world takes the model, and the model
// takes no atomic, light, camera or frame.
inline constexpr std::uint8_t GfxModelPrivateTornDown = 0x01;
inline constexpr std::int32_t GfxInterpolatorInstance = 0x01;
inline constexpr std::int32_t GfxInterpolatorSphere = 0x02;
inline constexpr std::uint32_t GfxChunkModel = 0x10;
inline constexpr std::uint32_t GfxChunkAtomic = 0x14;
inline constexpr std::uint32_t GfxChunkGeometryList = 0x1A;
inline constexpr std::uint32_t GfxModelLinkExtensionId = 0x10;
// Module-local code of the world library: a model clone met an atomic without a frame.
inline constexpr std::uint32_t GfxErrAtomicWithoutFrame = 5;

// The atomic's world sphere is out of date (the bounds epoch moves on).
inline void GfxAtomicMarkWorldSphere(GfxAtomic* a_pAtomic)
{
    a_pAtomic->m_oHead.m_oObject.m_uPrivateFlags |= GfxAtomicPrivateWorldSphere;
    GfxBoundsChanged();
}

using GfxModelCallbackFn = GfxModel* (*)(GfxModel* a_pModel);

struct GfxModel
{
    GfxObject m_oObject; // type 2; parent the root frame
    GfxLink m_oAtomics;
    GfxLink m_oLights;
    GfxLink m_oCameras;
    GfxLink m_oWorldLink; // null links while in no world
    GfxModelCallbackFn m_pfnCallback;
    oCLifeAnchor m_oLife; // ends when the model is destroyed
    // Ends when the model leaves its world's list (also to be linked again)
    // and when it is destroyed: the world's model walk's entry anchor.
    oCLifeAnchor m_oInWorld;
    // extension slots of the model registry follow
};

// The model link of a light or camera (extension 0x10).
struct GfxModelLink
{
    GfxModel* m_pModel;
    GfxLink m_oLink;
    oCLifeAnchor m_oInModel; // as GfxAtomic::m_oInModel
    // Set when the slot is destructed (its light or camera is being
    // destroyed): no model takes the member after that.
    bool m_bDestructed;
};

struct GfxGeometryList
{
    VoRovorive** m_ppGeometries;
    std::int32_t m_iCount;
};

// What an atomic writer needs: the stream and the lists indices refer to;
// a failed write clears m_iSuccess.
struct GfxAtomicWriteContext
{
    GfxStream* m_pStream;
    const GfxFrameList* m_pFrames;
    const GfxGeometryList* m_pGeometries;
    std::int32_t m_iSuccess;
};

extern GfxPluginRegistry g_oGfxAtomicRegistry;
extern GfxPluginRegistry g_oGfxModelRegistry;

GfxAtomic* GfxAtomicCreate();
// Frees the atomic (1); 0 for null or an atomic already being destroyed (a
// callback of its teardown: the destruction under way frees it once). Instance
// data a callback of the teardown gives the atomic is freed with it; what the
// callback of that free gives again stays in the arena with no owner.
int GfxAtomicDestroy(GfxAtomic* a_pAtomic);
GfxAtomic* GfxAtomicSetFrame(GfxAtomic* a_pAtomic, GfxFrame* a_pFrame);
GfxFrame* GfxAtomicGetFrame(const GfxAtomic* a_pAtomic);
// Null when the geometry can take no more references or the atomic is being
// destroyed (nothing changes), or when the old geometry's instance data
// callback destroyed the atomic. The
// atomic names the new geometry before the old one is dropped, so that
// callback sees it, and a geometry the callback sets stays set.
[[nodiscard]] GfxAtomic* GfxAtomicSetGeometry(GfxAtomic* a_pAtomic, VoRovorive* a_pGeometry);
GfxAtomic* GfxAtomicClone(GfxAtomic* a_pAtomic);
const GfxSphere* GfxAtomicGetWorldBoundingSphere(GfxAtomic* a_pAtomic);
void GfxInterpolateKeys(GfxAtomic* a_pAtomic);
// False when the atomic cannot be instanced, or when the destroy callback of
// its geometry's old instance data or its render callback destroyed it, or
// destroyed or replaced its geometry (then nothing more is done; a geometry
// that was drawn and still stands is instanced all the same).
[[nodiscard]] bool GfxAtomicPreInstance(GfxAtomic* a_pAtomic);
GfxAtomic* GfxAtomicStreamRead(GfxStream* a_pStream, const GfxFrameList* a_pFrames, const GfxGeometryList* a_pGeometries);
const GfxAtomic* GfxAtomicStreamWrite(const GfxAtomic* a_pAtomic, GfxAtomicWriteContext* a_pContext);
// The chunk's content size; 0, no size, when a size callback of an
// extension ended what is sized (nothing of it is touched after) or the size
// would not fit 32 bits: the write fails then.
[[nodiscard]] std::uint32_t GfxAtomicStreamGetSize(const GfxAtomic* a_pAtomic, bool a_bWithLists);
// An atomic chunk with its geometry embedded (the stream after the 0x14 header).
GfxAtomic* GfxAtomicStreamReadAlone(GfxStream* a_pStream);
const GfxAtomic* GfxAtomicStreamWriteAlone(const GfxAtomic* a_pAtomic, GfxStream* a_pStream);
std::int32_t GfxAtomicRegisterExtension(std::int32_t a_iSize, std::uint32_t a_uId, GfxPluginConstructFn a_pfnConstruct,
                                        GfxPluginConstructFn a_pfnDestruct, GfxPluginCopyFn a_pfnCopy);
std::int32_t GfxAtomicSetStreamCallbacks(std::uint32_t a_uId, GfxPluginStreamFn a_pfnRead, GfxPluginStreamFn a_pfnWrite,
                                         GfxPluginStreamSizeFn a_pfnSize);
std::int32_t GfxAtomicSetExtensionAlwaysCallback(std::uint32_t a_uId, GfxPluginAlwaysFn a_pfnAlways);
std::int32_t GfxAtomicSetExtensionRightsCallback(std::uint32_t a_uId, GfxPluginRightsFn a_pfnRights);
std::int32_t GfxAtomicGetExtensionOffset(std::uint32_t a_uId);

GfxModel* GfxModelCreate();
// 1 when the model is destroyed. 0 for null, and for a model already being
// destroyed (a callback of its teardown destroying it again): nothing is done,
// the destruction under way frees it. The model's atomics, then its lights,
// then its cameras go, each list's members as they are linked when it starts
// (a callback may take members out or destroy them: passed over); a member
// linked meanwhile, or one whose own destruction is under way (and destroys
// the model), is taken out of the model, not destroyed.
// 0 too, nothing done, while a frame of its hierarchy has its extensions
// released (a call from that frame's slot destructors): the model stays
// whole, for its holder to destroy after.
int GfxModelDestroy(GfxModel* a_pModel);
GfxModel* GfxModelClone(GfxModel* a_pModel);
GfxModel* GfxModelCreateBounds(const GfxVector3* a_pPosition, float a_fRadius);
GfxFrame* GfxModelGetFrame(const GfxModel* a_pModel);
// A model being destroyed (a callback of its teardown) is refused: null,
// nothing changed (the hierarchy it held is the one destroyed with it).
GfxModel* GfxModelSetFrame(GfxModel* a_pModel, GfxFrame* a_pFrame);
// Moves the atomic into the model (out of the one it was in). A model being
// destroyed (a callback of its teardown) is refused: null, nothing changed.
GfxModel* GfxModelAddAtomic(GfxModel* a_pModel, GfxAtomic* a_pAtomic);
GfxModel* GfxModelRemoveAtomic(GfxModel* a_pModel, GfxAtomic* a_pAtomic);
// As GfxModelAddAtomic, for a light (and GfxModelAddCamera for a camera): a
// model being destroyed takes none, whichever phase of its teardown calls,
// and no model takes a light or camera whose model link was destructed (a
// slot destructor's call, run after the link's, while it is destroyed).
GfxModel* GfxModelAddLight(GfxModel* a_pModel, GfxLight* a_pLight);
GfxModel* GfxModelRemoveLight(GfxModel* a_pModel, GfxLight* a_pLight);
GfxModel* GfxModelRemoveAndDestroyLight(GfxModel* a_pModel, GfxLight* a_pLight);
GfxModel* GfxModelAddCamera(GfxModel* a_pModel, GfxCamera* a_pCamera);
GfxModel* GfxModelRemoveCamera(GfxModel* a_pModel, GfxCamera* a_pCamera);
GfxModel* GfxModelRemoveAndDestroyCamera(GfxModel* a_pModel, GfxCamera* a_pCamera);
// The members in list order; the callback may do what a frame walk's may
// (see GfxFrameForAllChildren): remove, destroy or add members, walk again,
// destroy the model. A null result stops. Answer: the model, or null when a
// callback destroyed it.
[[nodiscard]] GfxModel* GfxModelForAllAtomics(GfxModel* a_pModel, GfxAtomic* (*a_pfnCallback)(GfxAtomic*, void*),
                                              void* a_pData);
[[nodiscard]] GfxModel* GfxModelForAllLights(GfxModel* a_pModel, GfxLight* (*a_pfnCallback)(GfxLight*, void*),
                                             void* a_pData);
[[nodiscard]] GfxModel* GfxModelForAllCameras(GfxModel* a_pModel, GfxCamera* (*a_pfnCallback)(GfxCamera*, void*),
                                              void* a_pData);
std::int32_t GfxModelCountAtomics(const GfxModel* a_pModel);
std::int32_t GfxModelCountLights(const GfxModel* a_pModel);
std::int32_t GfxModelCountCameras(const GfxModel* a_pModel);
GfxModel* GfxModelRender(GfxModel* a_pModel);
GfxModelCallbackFn GfxModelGetCallback(const GfxModel* a_pModel);
GfxModel* GfxModelResetCallback(GfxModel* a_pModel);
GfxModel* GfxLightGetModel(const GfxLight* a_pLight);
GfxModel* GfxCameraGetModel(const GfxCamera* a_pCamera);
// Reads a model chunk's content (the stream after the 0x10 header).
GfxModel* GfxModelStreamRead(GfxStream* a_pStream);
const GfxModel* GfxModelStreamWrite(const GfxModel* a_pModel, GfxStream* a_pStream);
// The chunk's content size; 0, no size, when a size callback of an
// extension ended what is sized (nothing of it is touched after) or the size
// would not fit 32 bits: the write fails then.
[[nodiscard]] std::uint32_t GfxModelStreamGetSize(const GfxModel* a_pModel);
std::int32_t GfxModelRegisterExtension(std::int32_t a_iSize, std::uint32_t a_uId, GfxPluginConstructFn a_pfnConstruct,
                                       GfxPluginConstructFn a_pfnDestruct, GfxPluginCopyFn a_pfnCopy);

// Null when an atomic of the model has no geometry or memory fails.
GfxGeometryList* GfxGeometryListBuild(GfxGeometryList* a_pList, const GfxModel* a_pModel);
// Reads a geometry-list chunk's content (the stream after the 0x1A header).
GfxGeometryList* GfxGeometryListStreamRead(GfxStream* a_pStream, GfxGeometryList* a_pList);
const GfxGeometryList* GfxGeometryListStreamWrite(const GfxGeometryList* a_pList, GfxStream* a_pStream);
// The chunk's content size; 0, no size, when a size callback of an
// extension ended what is sized (nothing of it is touched after) or the size
// would not fit 32 bits: the write fails then.
[[nodiscard]] std::uint32_t GfxGeometryListStreamGetSize(const GfxGeometryList* a_pList);
bool GfxGeometryListFind(const GfxGeometryList* a_pList, const VoRovorive* a_pGeometry, std::int32_t* a_piIndex);
void GfxGeometryListDestroy(GfxGeometryList* a_pList);

void* GfxAtomicModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxAtomicModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
// The atomics' pipeline extension, and the model link slots (0x10) of
// cameras and lights (while no engine is open).
int GfxAtomicAttachPipelineExtension();
int GfxModelAttachLinkSlots();
