/*
 * Keeps an entity at the position of the game camera while the component is active. Activation
 * registers it for the post and the last update, and both run the same placement, which reads the
 * camera, adds the configured offset and sets the entity's position.
 */
#include "Engine/Entities/Action/oCEntityCpntFollowCamera.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Entities/Action/oEntityCameras.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntFollowCameraSettings, oCEntityCpntFollowCameraSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntFollowCamera, oCEntityCpntFollowCamera::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntFollowCameraSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetMoveMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Follow Camera"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCEntityCpntFollowCameraSettings::Serialize(oISerializer& a_rSerializer)
{
    // The order of the calls is the stored layout, and the first failure stops the chain. The
    // first flag must stay in it even though the placement ignores it, or the values after it
    // would be read from the wrong place.
    return oIEntityCpntSettings::Serialize(a_rSerializer) &&
           a_rSerializer.SerializeBool(&m_bFollowCameraFlag, nullptr) &&
           a_rSerializer.SerializeBool(&m_bCameraSpaceOffset, nullptr) &&
           a_rSerializer.SerializeFloat(&m_v3Offset.m_fX, nullptr) &&
           a_rSerializer.SerializeFloat(&m_v3Offset.m_fY, nullptr) &&
           a_rSerializer.SerializeFloat(&m_v3Offset.m_fZ, nullptr);
}

oIMetaClass* oCEntityCpntFollowCameraSettings::GetCpntMetaClass() const
{
    return oCEntityCpntFollowCamera::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntFollowCameraSettings::CreateCpnt() const { return new oCEntityCpntFollowCamera(this); }

void oCEntityCpntFollowCamera::_OnActivate()
{
    _RegisterPostUpdate(PostPriority);
    _RegisterLastUpdate(LastPriority);
}

void oCEntityCpntFollowCamera::_OnDeactivate()
{
    // Both registrations have to be undone, or one phase would go on moving the entity after
    // deactivation.
    _UnregisterPostUpdate();
    _UnregisterLastUpdate();
}

void oCEntityCpntFollowCamera::OnPostUpdate(const oSTime&) { PlaceAtGameCamera(); }

void oCEntityCpntFollowCamera::OnLastUpdate(const oSTime&) { PlaceAtGameCamera(); }

// The position is worked out afresh from the camera each time, not added to the entity's own, so
// running twice in a frame does not double the offset. Only the position is set; the entity's
// orientation is left as it is.
void oCEntityCpntFollowCamera::PlaceAtGameCamera()
{
    const oCCamera* pGameCamera = oFindEntityGameCamera(m_pEntity);
    if (pGameCamera == nullptr || m_pEntity == nullptr || m_pSettings == nullptr)
        return;
    const oCCamera oCamera = *pGameCamera;
    const auto& r = *static_cast<const oCEntityCpntFollowCameraSettings*>(m_pSettings);
    // Without the camera-space flag the offset follows the world axes, whatever way the camera
    // looks. An eye at (10,2,0) with the offset (0,1,0) gives (10,3,0).
    oCVec3 v3Position = oCamera.m_v3Position + r.m_v3Offset;
    if (r.m_bCameraSpaceOffset)
    {
        oCMatrix4 m4;
        m4.SetIdentity();
        oCamera.GetPlacementMatrix(m4);
        // Rows 0 to 2 of the placement matrix serve as the camera's axes, each scaled by one part
        // of the offset. An offset of (0,0,5) puts the entity five units along row 2 from the eye,
        // so it swings around as the camera turns.
        v3Position = m4.GetTranslation() + m4.GetRow(0) * r.m_v3Offset.m_fX + m4.GetRow(1) * r.m_v3Offset.m_fY +
                     m4.GetRow(2) * r.m_v3Offset.m_fZ;
    }
    (void)m_pEntity->SetPosition(v3Position, ""); // the last step: nothing follows
}
