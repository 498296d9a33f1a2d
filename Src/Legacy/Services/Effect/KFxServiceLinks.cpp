/*
 * Connects effect code to the camera, collision and sound services through a shared table of
 * function pointers. A static object fills the table during static initialisation, and each
 * function looks its service up when called, so the services need not exist at that time. When a
 * lookup finds nothing, the call does nothing or returns false or null.
 */
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Scene/Effects/KFxServices.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Sound/CKSoundManager.h"

// The effects' links to the services, filled before the game starts.
namespace
{
// On false both outputs keep their old values, so the caller must test the result before using
// them.
bool FxLinkCameraAxes(GfxVector3* a_pForward, GfxVector3* a_pUp)
{
    const CKSrvCamera* pCamera = KGetCameraService();
    if (!pCamera)
        return false;
    *a_pForward = pCamera->m_vViewForward;
    *a_pUp = pCamera->m_vViewUp;
    return true;
}

CKSrvCollision* FxLinkCollision()
{
    return KFindInPages<CKSrvCollision>(&CKYellowPages::GetCollisionService);
}

// Null when there is no collision service; a sphere obtained here goes back through
// FxLinkReleaseSphere.
CKDynBSphereProjectile* FxLinkAllocateSphere()
{
    CKSrvCollision* pCollision = FxLinkCollision();
    return pCollision ? pCollision->AllocateProjectileVolume() : nullptr;
}

void FxLinkReleaseSphere(CKDynBSphereProjectile* a_pSphere)
{
    if (CKSrvCollision* pCollision = FxLinkCollision())
        pCollision->ReleaseProjectileVolume(a_pSphere);
}

void FxLinkPlaySoundAt(CSSoundObject* a_pSound, const GfxVector3& a_rPosition)
{
    auto* pSounds = KFindInPages<CKSoundManager>(&CKYellowPages::GetSoundModule);
    if (!pSounds)
        return;
    const float afPosition[3] = {a_rPosition.x, a_rPosition.y, a_rPosition.z};
    // The position is set before playback starts, so the sound does not begin at its former place.
    pSounds->SetSoundObjectPosition(a_pSound, afPosition);
    pSounds->PlaySound(a_pSound, false, 0.0f, false, 1.0f);
}

struct SFxServiceLinksInstaller
{
    SFxServiceLinksInstaller()
    {
        KFxServiceLinks& rLinks = KGetFxServiceLinks();
        rLinks.m_pfnCameraAxes = &FxLinkCameraAxes;
        rLinks.m_pfnAllocateProjectileSphere = &FxLinkAllocateSphere;
        rLinks.m_pfnReleaseProjectileSphere = &FxLinkReleaseSphere;
        rLinks.m_pfnPlaySoundAt = &FxLinkPlaySoundAt;
    }
};
// Constructing this object is what fills the table; nothing else refers to it.
const SFxServiceLinksInstaller s_oFxServiceLinksInstaller;
} // namespace
