#pragma once

#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/World/GfxCamera.h"

#include <cstdint>

// Atomics, lights, models and cameras in worlds. Each keeps its world in its
// slot 0x509, and the world library puts its own sync callback in front of
// the object's: after the saved callback ran, a moved atomic or local light
// is tied again to every world sector its bounds reach, and a camera
// collects the world sectors inside its frustum in render order. A camera in
// a world sets the engine's current world and advances the render frame
// counter at each update.

struct GfxAtomic;
struct GfxLight;
struct GfxModel;
struct GfxWorld;
struct GfxWorldSector;
struct GfxWorldTie;

using GfxObjectSyncFn = void* (*)(GfxFramedObject* a_pObject);

struct GfxAtomicWorldData
{
    GfxWorld* m_pWorld;
    GfxObjectSyncFn m_pfnSavedSync;
    GfxLink m_oWorldLink; // in m_pWorld's list of atomics; null links while in no world
};
struct GfxLightWorldData
{
    GfxWorld* m_pWorld;
    GfxObjectSyncFn m_pfnSavedSync;
};
struct GfxModelWorldData
{
    GfxWorld* m_pWorld;
    std::int32_t m_iStamp; // the enumeration stamp of the last walk that visited it
};
struct GfxCameraWorldData
{
    GfxWorldSector** m_ppSectors;
    std::int32_t m_iCapacity;
    std::int32_t m_iCount; // sectors found by the last collection
    GfxWorld* m_pWorld;
    GfxLink m_oWorldLink; // in m_pWorld's list of cameras; null links while in no world
    GfxCameraUpdateFn m_pfnSavedBeginUpdate;
    GfxCameraUpdateFn m_pfnSavedEndUpdate;
    GfxObjectSyncFn m_pfnSavedSync;
};

// The slots (valid once the world library is attached).
GfxAtomicWorldData* GfxAtomicGetWorldData(const GfxAtomic* a_pAtomic);
GfxLightWorldData* GfxLightGetWorldData(const GfxLight* a_pLight);
GfxModelWorldData* GfxModelGetWorldData(const GfxModel* a_pModel);
GfxCameraWorldData* GfxCameraGetWorldData(const GfxCamera* a_pCamera);

// Slot callbacks (registered by GfxWorldAttach).
void* GfxWorldAtomicDataConstruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxWorldAtomicDataDestruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxWorldAtomicDataCopy(void* a_pDest, const void* a_pSource, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxWorldLightDataConstruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxWorldLightDataDestruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxWorldLightDataCopy(void* a_pDest, const void* a_pSource, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxWorldModelDataConstruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxWorldModelDataDestruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxWorldModelDataCopy(void* a_pDest, const void* a_pSource, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxWorldCameraDataConstruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxWorldCameraDataDestruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxWorldCameraDataCopy(void* a_pDest, const void* a_pSource, std::int32_t a_iOffset, std::int32_t a_iSize);

// Atomics.
void* GfxWorldAtomicSync(GfxFramedObject* a_pObject);
void GfxWorldTieAtomic(GfxWorld* a_pWorld, GfxAtomic* a_pAtomic);
void GfxWorldUntieAtomic(GfxAtomic* a_pAtomic);
// Null when the world or the atomic is being destroyed (refused).
GfxAtomic* GfxWorldAddAtomic(GfxAtomic* a_pAtomic, GfxWorld* a_pWorld);
// Takes the atomic out when it is in a_pWorld: unties it, frees its instance
// data (whose resource entry's destroy callback may destroy the atomic, take
// it out, move it to another world or destroy a_pWorld), then takes it off
// the world's list. Answer: the atomic, or null when that callback destroyed
// it (then nothing of it is touched again). When the callback left it alive
// but no longer in a_pWorld (the world itself gone, or one built in its
// storage since), it is left where the callback put it.
[[nodiscard]] GfxAtomic* GfxWorldRemoveAtomic(GfxAtomic* a_pAtomic, GfxWorld* a_pWorld);

// Lights (a light whose subtype is 0x80 or more is local and tied to sectors).
void* GfxWorldLightSync(GfxFramedObject* a_pObject);
void GfxWorldTieLight(GfxWorld* a_pWorld, GfxLight* a_pLight);
void GfxWorldUntieLight(GfxLight* a_pLight);
GfxLight* GfxWorldAddLightCallback(GfxLight* a_pLight, GfxWorld* a_pWorld);
GfxLight* GfxWorldRemoveLight(GfxLight* a_pLight, GfxWorld* a_pWorld);
inline bool GfxLightIsLocal(std::uint8_t a_uSubType)
{
    return a_uSubType >= 0x80;
}

// Cameras.
GfxCamera* GfxWorldCameraBeginUpdate(GfxCamera* a_pCamera);
GfxCamera* GfxWorldCameraEndUpdate(GfxCamera* a_pCamera);
void* GfxWorldCameraSync(GfxFramedObject* a_pObject);
GfxCamera* GfxWorldAddCamera(GfxCamera* a_pCamera, GfxWorld* a_pWorld);
GfxCamera* GfxWorldRemoveCamera(GfxCamera* a_pCamera, GfxWorld* a_pWorld);
// Lists the world sectors inside the camera's frustum: front to back, or
// back to front for render order 2.
void GfxWorldCollectFrustumSectors(GfxWorld* a_pWorld, GfxCamera* a_pCamera);
int GfxCameraSectorListGrow(GfxCameraWorldData* a_pData);
void GfxCameraSectorListDeinit(GfxCameraWorldData* a_pData);

// Ties back to their pools.
int GfxWorldTieRemoveAtomic(GfxWorldTie* a_pTie);
int GfxWorldTieRemoveLight(GfxWorldTie* a_pTie);
// The atomic or camera of a link in a world's list of atomics or cameras.
GfxAtomic* GfxAtomicOfWorldLink(GfxLink* a_pLink);
GfxCamera* GfxCameraOfWorldLink(GfxLink* a_pLink);
// The tie of a link in a sector's list, and of a link in an object's list.
GfxWorldTie* GfxWorldTieOfSectorLink(GfxLink* a_pLink);
GfxWorldTie* GfxWorldTieOfObjectLink(GfxLink* a_pLink);
