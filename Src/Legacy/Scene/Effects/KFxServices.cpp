/*
 * Lets the effects call the camera, collision and sound services through one shared table, whose
 * entries are tested for null at every call, so filling or clearing an entry takes effect at the
 * next call.
 */
#include "Legacy/Scene/Effects/KFxServices.h"

KFxServiceLinks& KGetFxServiceLinks()
{
    static KFxServiceLinks s_oLinks;
    return s_oLinks;
}

void KFxCameraAxes(GfxVector3& a_rForward, GfxVector3& a_rUp)
{
    GfxVector3 vForward{0.0f, 0.0f, 1.0f};
    GfxVector3 vUp{0.0f, 1.0f, 0.0f};
    if (auto pfn = KGetFxServiceLinks().m_pfnCameraAxes)
        if (!pfn(&vForward, &vUp))
        {
            // The entry may have written to the locals before it answered false, so both defaults
            // are restored.
            vForward = GfxVector3{0.0f, 0.0f, 1.0f};
            vUp = GfxVector3{0.0f, 1.0f, 0.0f};
        }
    a_rForward = vForward;
    a_rUp = vUp;
}

CKDynBSphereProjectile* KFxAllocateProjectileSphere()
{
    auto pfn = KGetFxServiceLinks().m_pfnAllocateProjectileSphere;
    return pfn ? pfn() : nullptr;
}

void KFxReleaseProjectileSphere(CKDynBSphereProjectile* a_pSphere)
{
    if (auto pfn = KGetFxServiceLinks().m_pfnReleaseProjectileSphere)
        pfn(a_pSphere);
}

void KFxPlaySoundAt(CSSoundObject* a_pSound, const GfxVector3& a_rPosition)
{
    if (auto pfn = KGetFxServiceLinks().m_pfnPlaySoundAt; pfn && a_pSound)
        pfn(a_pSound, a_rPosition);
}
