/*
 * Switches an entity camera component on while one chosen camera is the frame camera, and off
 * otherwise. The settings half stores the camera pointer and the component picker and keeps the
 * pointer linked while it has an owner; the runtime half takes both targets from it in
 * _ResolveLinks. OnSwitch and _OnActivate both end in Follow, which compares cameras and makes the
 * request. The listener and the life guard are set up together in _OnActivate and dropped together
 * in StopListening.
 */
#include "Game/World/oCQ1EntityCpntStagedCamera.h"

#include "Common/Reflection/oCMetaClass.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Camera/Objects/oICameraInterfaceGo.h"
#include "Engine/Entities/Action/oEntityCameras.h"
#include "Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQ1EntityCpntStagedCameraSettings, oCQ1EntityCpntStagedCameraSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
    oMETA_CLASS_DEFINE_CONCRETE(oCQ1EntityCpntStagedCamera, oCQ1EntityCpntStagedCamera::ClassId, oIEntityCpnt,
                                oEMetaRoute::Virtual)

        void oCQ1EntityCpntStagedCameraSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Korvel1 Staged Camera"));
    a_pClass->SetVersion(1, 0);
}

oCQ1EntityCpntStagedCameraSettings::oCQ1EntityCpntStagedCameraSettings()
    : m_pCamera(static_cast<oIGoPtrOwner*>(this)), m_oCameraCpntPicker(this)
{
}

bool oCQ1EntityCpntStagedCameraSettings::Serialize(oISerializer& a_rSerializer)
{
    // The chain stops at the first part that fails, so a failed base part leaves the pointer and
    // the picker untouched.
    return oIEntityCpntSettings::Serialize(a_rSerializer) && m_pCamera.Serialize(a_rSerializer) &&
           a_rSerializer.SerializeObject(&m_oCameraCpntPicker, nullptr);
}

oIMetaClass* oCQ1EntityCpntStagedCameraSettings::GetCpntMetaClass() const
{
    return oCQ1EntityCpntStagedCamera::GetStaticMetaClass();
}

oIEntityCpnt* oCQ1EntityCpntStagedCameraSettings::CreateCpnt() const
{
    return new oCQ1EntityCpntStagedCamera(this);
}

void oCQ1EntityCpntStagedCameraSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    if (m_pCamera.IsSet() && !m_pCamera.IsLinked())
        m_pCamera.Link(oEGoPtrLinkReason::Link);
}

void oCQ1EntityCpntStagedCameraSettings::ResolveOwnerLinks(oCEntitySettings*)
{
    if (!m_pCamera.IsSet())
        return;
    // A pointer set after SetOwner ran is not linked yet and gets its first link here.
    if (m_pCamera.IsLinked())
        m_pCamera.Resolve();
    else
        m_pCamera.Link(oEGoPtrLinkReason::Link);
}

void oCQ1EntityCpntStagedCameraSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    if (m_pCamera.IsLinked())
        m_pCamera.Unlink();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

oCQ1EntityCpntStagedCamera::~oCQ1EntityCpntStagedCamera()
{
    StopListening();
}

oCCameraSceneContext* oCQ1EntityCpntStagedCamera::GetContext() const
{
    // The guard is asked first because m_pContext would dangle once the context is destroyed.
    return m_pContextGuard != nullptr && m_pContextGuard->IsAlive() ? m_pContext : nullptr;
}

void oCQ1EntityCpntStagedCamera::_ResolveLinks()
{
    oIEntityCpnt::_ResolveLinks();
    const oCQ1EntityCpntStagedCameraSettings& r = Settings();
    m_pCameraCpnt = r.m_oCameraCpntPicker.Resolve(m_pEntity);
    m_pCamera = r.m_pCamera.Get();
}

void oCQ1EntityCpntStagedCamera::_UnresolveLinks()
{
    m_pCamera = nullptr;
    m_pCameraCpnt = nullptr;
    oIEntityCpnt::_UnresolveLinks();
}

void oCQ1EntityCpntStagedCamera::StopListening()
{
    // The same object and function pair as in AddListener names the entry to remove. A context
    // that has gone comes back null and is not called.
    if (oCCameraSceneContext* pContext = GetContext())
        (void)pContext->RemoveListener(oCCameraSceneContext::oSListener{this, &OnSwitch});
    m_pContextGuard.reset();
    m_pContext = nullptr;
}

void oCQ1EntityCpntStagedCamera::Follow(oICameraInterfaceGo* a_pFrameCamera)
{
    if (m_pCameraCpnt == nullptr || m_pCamera == nullptr)
        return;
    // A request goes out only on a change: a switch to the camera while the component is already
    // active does nothing.
    const bool bShown = a_pFrameCamera == m_pCamera;
    if (bShown && !m_pCameraCpnt->IsActive())
        m_pCameraCpnt->RequestActivate();
    else if (!bShown && m_pCameraCpnt->IsActive())
        m_pCameraCpnt->RequestDeactivate();
}

void oCQ1EntityCpntStagedCamera::OnSwitch(void* a_pThis, oICameraInterfaceGo* a_pCamera)
{
    static_cast<oCQ1EntityCpntStagedCamera*>(a_pThis)->Follow(a_pCamera);
}

void oCQ1EntityCpntStagedCamera::_OnActivate()
{
    // Drops an earlier registration, so that a repeated activation cannot leave two listeners.
    StopListening();
    m_pContext = oFindEntityCameraContext(m_pEntity);
    if (m_pContext == nullptr)
        return;
    m_pContextGuard = std::make_unique<oCLifeGuard>(m_pContext->GetLifeAnchor());
    m_pContext->AddListener(oCCameraSceneContext::oSListener{this, &OnSwitch});
    // The listener hears only later switches, so the camera already in place is applied by hand.
    Follow(m_pContext->GetFrameCamera());
}

void oCQ1EntityCpntStagedCamera::_OnDeactivate()
{
    // Comes first, so that no switch can activate the component again after the request below.
    StopListening();
    if (m_pCameraCpnt != nullptr && m_pCameraCpnt->IsActive())
        m_pCameraCpnt->RequestDeactivate();
}
