#include "Legacy/Scene/Effects/KFxServices.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"

// The effects' links to the services, filled before the game starts.
namespace
{
bool FxLinkCameraAxes(GfxVector3* a_pForward, GfxVector3* a_pUp)
{
    const CKSrvCamera* pCamera = KGetCameraService();
    if (!pCamera)
        return false;
    *a_pForward = pCamera->m_vViewForward;
    *a_pUp = pCamera->m_vViewUp;
    return true;
}

struct SFxServiceLinksInstaller
{
    SFxServiceLinksInstaller() { KGetFxServiceLinks().m_pfnCameraAxes = &FxLinkCameraAxes; }
};
const SFxServiceLinksInstaller s_oFxServiceLinksInstaller;
} // namespace
