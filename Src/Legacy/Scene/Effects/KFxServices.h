#pragma once

#include "Legacy/Graphics/Core/GfxMatrix.h"

class CKDynBSphereProjectile;
class CSSoundObject;

// What the effects reach of the legacy services, which sit above the scene:
// one call table that the services library fills when it starts (the scene
// never includes a service header). Every entry may be null; the calls then
// answer as a level without that service would.
struct KFxServiceLinks
{
    // The camera service's view forward and up axes (the basis of its last
    // output view). False without a camera service.
    bool (*m_pfnCameraAxes)(GfxVector3* a_pForward, GfxVector3* a_pUp) = nullptr;
    // The collision service's pool of projectile spheres: a free one (null
    // when all are in use or without a service), and its return.
    CKDynBSphereProjectile* (*m_pfnAllocateProjectileSphere)() = nullptr;
    void (*m_pfnReleaseProjectileSphere)(CKDynBSphereProjectile* a_pSphere) = nullptr;
    // The sound manager places the sound object at the position (no longer
    // following what it was attached to) and plays it once at full volume.
    void (*m_pfnPlaySoundAt)(CSSoundObject* a_pSound, const GfxVector3& a_rPosition) = nullptr;
};

KFxServiceLinks& KGetFxServiceLinks();

// The camera's view forward and up axes; (0, 0, 1) and (0, 1, 0) without a
// camera service.
void KFxCameraAxes(GfxVector3& a_rForward, GfxVector3& a_rUp);

// The calls (a null entry: no sphere, no sound).
CKDynBSphereProjectile* KFxAllocateProjectileSphere();
void KFxReleaseProjectileSphere(CKDynBSphereProjectile* a_pSphere);
void KFxPlaySoundAt(CSSoundObject* a_pSound, const GfxVector3& a_rPosition);
