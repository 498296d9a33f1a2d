/*
 * Keeps a camera object's lens in step with its settings by copying them on every post-update
 * while active. Activation and deactivation only register and unregister that update, so the first
 * copy happens at the first post-update and not at activation. Changed settings therefore reach
 * the camera without any notification.
 */
#include "Engine/Entities/Action/oCEntityCpntCamera.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntCameraSettings, oCEntityCpntCameraSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntCamera, oCEntityCpntCamera::ClassId, oIEntityCpnt, oEMetaRoute::Virtual)

void oCEntityCpntCameraSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetCameraMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Camera"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCEntityCpntCameraSettings::Serialize(oISerializer& a_rSerializer)
{
    // The order of these calls is the stored layout. The chain stops at the first failure and
    // leaves later fields alone: if the far plane cannot be read, a new object's field of view is
    // still 59.
    return oIEntityCpntSettings::Serialize(a_rSerializer) && a_rSerializer.SerializeFloat(&m_fNearPlane, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fFarPlane, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fFieldOfView, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fAspectOverride, nullptr) &&
           a_rSerializer.SerializeBool(&m_bOrthographic, nullptr);
}

oIMetaClass* oCEntityCpntCameraSettings::GetCpntMetaClass() const { return oCEntityCpntCamera::GetStaticMetaClass(); }

oIEntityCpnt* oCEntityCpntCameraSettings::CreateCpnt() const { return new oCEntityCpntCamera(this); }

void oCEntityCpntCamera::RefreshLens()
{
    const oCEntityCpntCameraSettings& r = Settings();
    m_oCamera.SetNear(r.m_fNearPlane);
    m_oCamera.SetFar(r.m_fFarPlane);
    m_oCamera.SetFieldOfView(r.m_fFieldOfView);
    m_oCamera.m_fAspect = r.m_fAspectOverride;
    m_oCamera.m_bOrthographic = r.m_bOrthographic;
}

void oCEntityCpntCamera::_OnActivate() { _RegisterPostUpdate(PostPriority); }

void oCEntityCpntCamera::_OnDeactivate() { _UnregisterPostUpdate(); }

void oCEntityCpntCamera::OnPostUpdate(const oSTime&) { RefreshLens(); }
