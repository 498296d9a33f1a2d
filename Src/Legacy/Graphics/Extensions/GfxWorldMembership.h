#pragma once

#include <cstdint>

// Membership of models, atomics, lights and cameras in worlds, the walks
// over a world's sectors, lights and atomics (also limited to a camera's
// view), and the world library's three default pipelines (atomic, world
// sector, material), which the world-list module makes when it opens.
//
// Walks over a camera's view raise the world module's enumeration stamp, so
// an atomic or a model lying in several visible sectors is visited once per
// walk. Every walk holds the elements there at its start (GfxGuardedWalk), so
// a callback may remove or destroy the element it gets or others; elements
// added meanwhile wait for the next walk.

struct GfxAtomic;
struct GfxCamera;
struct GfxLight;
struct GfxModel;
struct GfxWorld;
struct GfxWorldSector;
struct ZoVararaze;

// Module-local code of the world library: the model is in no world.
inline constexpr std::uint32_t GfxErrModelInNoWorld = 4;
// Module-local code of the world library: the world is being destroyed.
inline constexpr std::uint32_t GfxErrWorldBeingDestroyed = 7;

// Adding to a world being destroyed (from a callback its destruction runs) is
// refused: the add answers null and the member stays where it is.

GfxWorld* GfxLightAddToWorld(GfxWorld* a_pWorld, GfxLight* a_pLight);
GfxWorld* GfxLightRemoveFromWorld(GfxWorld* a_pWorld, GfxLight* a_pLight);
GfxWorld* GfxLightGetWorld(const GfxLight* a_pLight);
// Null when the world or the atomic is being destroyed (refused, the atomic
// left as it is).
GfxWorld* GfxAtomicAddToWorld(GfxWorld* a_pWorld, GfxAtomic* a_pAtomic);
// Takes the atomic out of the world named only (one in another world is left
// as it is, also one its instance data's destroy callback moved there). Null
// when the atomic is gone (that callback destroyed it) or the world is (that
// callback destroyed it: the atomic is left where the callback put it).
[[nodiscard]] GfxWorld* GfxAtomicRemoveFromWorld(GfxWorld* a_pWorld, GfxAtomic* a_pAtomic);
GfxWorld* GfxAtomicGetWorld(const GfxAtomic* a_pAtomic);
// Null when the model is gone: it was in another world, and a destroy callback
// of its atomics' instance data destroyed it while it left that world. Null
// too when the world is being destroyed or the model is (refused, the model
// left as it is), and when such a callback destroyed either world (the model
// in no world).
// Such a callback that put the model into a world leaves it there: the add
// stops, and answers the world only when it is this one (one that put it in
// and took it out again leaves the add to go on).
[[nodiscard]] GfxWorld* GfxModelAddToWorld(GfxWorld* a_pWorld, GfxModel* a_pModel);
// Null (world library code 4) when the model is in no world, and null (no
// code) when it is gone: a destroy callback of its atomics' instance data
// destroyed it during its removal. Null (no code) too when such a callback
// destroyed the world: that destruction took the model's other members out.
// In no world from the start of its removal. Such a callback that put the
// model into a world again (this one or another) ends the removal: the model
// stays there with all its members (the atomic whose removal ran put back).
[[nodiscard]] GfxWorld* GfxModelRemoveFromWorld(GfxWorld* a_pWorld, GfxModel* a_pModel);
GfxWorld* GfxModelGetWorld(const GfxModel* a_pModel);
GfxWorld* GfxCameraAddToWorld(GfxWorld* a_pWorld, GfxCamera* a_pCamera);
GfxWorld* GfxCameraRemoveFromWorld(GfxWorld* a_pWorld, GfxCamera* a_pCamera);
GfxWorld* GfxCameraGetWorld(const GfxCamera* a_pCamera);

using GfxMemberSectorCallback = GfxWorldSector* (*)(GfxWorldSector* a_pSector, void* a_pData);
using GfxMemberLightCallback = GfxLight* (*)(GfxLight* a_pLight, void* a_pData);
using GfxMemberAtomicCallback = GfxAtomic* (*)(GfxAtomic* a_pAtomic, void* a_pData);

GfxLight* GfxLightForAllSectors(GfxLight* a_pLight, GfxMemberSectorCallback a_pfnCallback, void* a_pData);
GfxWorldSector* GfxWorldSectorForAllAffectingLights(GfxWorldSector* a_pSector, GfxMemberLightCallback a_pfnCallback, void* a_pData);
GfxWorldSector* GfxWorldSectorForAllAtomics(GfxWorldSector* a_pSector, GfxMemberAtomicCallback a_pfnCallback, void* a_pData);
GfxAtomic* GfxAtomicForAllWorldSectors(GfxAtomic* a_pAtomic, GfxMemberSectorCallback a_pfnCallback, void* a_pData);
GfxCamera* GfxCameraForAllAtomicsInView(GfxCamera* a_pCamera, GfxMemberAtomicCallback a_pfnCallback, void* a_pData);
// Calls each visible model's own callback (with a_pData) once per walk.
GfxCamera* GfxCameraForAllModelsInView(GfxCamera* a_pCamera, void* a_pData);
GfxCamera* GfxCameraRenderSectors(GfxCamera* a_pCamera);

// Default pipelines (kept in the pipeline module's slot).
enum EGfxWorldPipelineKind : std::int32_t
{
    GfxWorldPipelineAtomic = 0,
    GfxWorldPipelineSector = 1,
    GfxWorldPipelineMaterial = 2,
};
int GfxWorldPipelinesOpen();
void GfxWorldPipelinesClose();
ZoVararaze* GfxWorldGetCurrentPipeline(std::int32_t a_iKind);
ZoVararaze* GfxWorldGetDefaultPipeline(std::int32_t a_iKind);
ZoVararaze* GfxWorldResetAtomicPipeline();
ZoVararaze* GfxWorldResetSectorPipeline();
ZoVararaze* GfxWorldResetMaterialPipeline();
ZoVararaze* GfxWorldCreateAtomicPipeline();
ZoVararaze* GfxWorldCreateSectorPipeline();
ZoVararaze* GfxWorldCreateMaterialPipeline();
void GfxWorldDestroyAtomicPipeline();
void GfxWorldDestroySectorPipeline();
void GfxWorldDestroyMaterialPipeline();
