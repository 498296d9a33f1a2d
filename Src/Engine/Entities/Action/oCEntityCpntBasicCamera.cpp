/*
 * Gives an entity a camera that looks from one locator either at a second locator or at a point
 * straight ahead. The settings class loads and saves the values and keeps its two locators tied to
 * their owner; the runtime component binds its own locators to those settings. While active or
 * still blending out, the component recomputes the view in each post-update and writes it to
 * m_oModifier, which the entity camera helpers blend in and out. Links have to be resolved before
 * activation, since Compute reads the bound locators.
 */
#include "Engine/Entities/Action/oCEntityCpntBasicCamera.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Entities/Action/oEntityCameras.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Entities/oCEntity3dNodeCpntLocatorSettings.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntBasicCameraSettings, oCEntityCpntBasicCameraSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntBasicCamera, oCEntityCpntBasicCamera::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntBasicCameraSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetCameraMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Basic Camera"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntBasicCameraSettings::oCEntityCpntBasicCameraSettings()
{
    m_oEyeLocator.SetOwner(this);
    m_oTargetLocator.SetOwner(this);
}

bool oCEntityCpntBasicCameraSettings::Serialize(oISerializer& a_rSerializer)
{
    // Writing uses the newest layout, while reading follows the version stored in the file. The
    // order of the calls below is the file format and must not change for existing versions.
    const std::uint32_t uVersion =
        a_rSerializer.IsWriting() ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer) || !a_rSerializer.SerializeFloat(&m_fBlendInTime, nullptr))
        return false;
    // Files before version 2 have a single blend time, which then serves both directions.
    if (uVersion >= 2)
    {
        if (!a_rSerializer.SerializeFloat(&m_fBlendOutTime, nullptr))
            return false;
    }
    else
        m_fBlendOutTime = m_fBlendInTime;
    if (!a_rSerializer.SerializeFloat(&m_fFieldOfView, nullptr))
        return false;
    if (uVersion == 0)
    {
        // Version 0 ends with two locators that are read into temporaries and dropped, so that the
        // serializer moves past them. Look distance, eye locator and target settings keep the
        // values they had.
        oCEntity3dNodeCpntLocatorSettings aoDropped[2];
        return a_rSerializer.SerializeObject(&aoDropped[0], nullptr) &&
               a_rSerializer.SerializeObject(&aoDropped[1], nullptr);
    }
    if (!a_rSerializer.SerializeFloat(&m_fLookDistance, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oEyeLocator, nullptr))
        return false;
    // Version 1 ends after the eye locator; the target flag and locator follow from version 2 on.
    return uVersion < 2 || (a_rSerializer.SerializeBool(&m_bUseTargetLocator, nullptr) &&
                            a_rSerializer.SerializeObject(&m_oTargetLocator, nullptr));
}

oIMetaClass* oCEntityCpntBasicCameraSettings::GetCpntMetaClass() const
{
    return oCEntityCpntBasicCamera::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntBasicCameraSettings::CreateCpnt() const { return new oCEntityCpntBasicCamera(this); }

void oCEntityCpntBasicCameraSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    // The base gets its owner first; each locator is then tied to these settings before its
    // references are resolved.
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oEyeLocator.SetOwner(this);
    m_oEyeLocator.ResolveRefs();
    m_oTargetLocator.SetOwner(this);
    m_oTargetLocator.ResolveRefs();
}

void oCEntityCpntBasicCameraSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // The reverse of SetOwner: the locators let go of their references before the base clears the
    // owner.
    m_oEyeLocator.ReleaseRefs();
    m_oTargetLocator.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

void oCEntityCpntBasicCamera::_ResolveLinks()
{
    m_oLookup.Clear();
    m_oEyeLocator.Bind(m_pEntity, &Settings().m_oEyeLocator);
    m_oTargetLocator.Bind(m_pEntity, &Settings().m_oTargetLocator);
}

void oCEntityCpntBasicCamera::_UnresolveLinks()
{
    // Post-updates stop first, so that Compute is not called from one after the locators are
    // reset.
    _UnregisterPostUpdate();
    m_oEyeLocator.Reset();
    m_oTargetLocator.Reset();
    // Nothing of an unresolved camera stays in the view.
    oEntityCameraLeaveContext(m_oModifier);
}

void oCEntityCpntBasicCamera::Compute()
{
    if (oIGame* pGame = m_oLookup.Game(m_pEntity))
        pGame->GetGameCamera().SetNear(1.0f);
    const oCEntityCpntBasicCameraSettings& r = Settings();
    oCMatrix4 m4Eye;
    m_oEyeLocator.ApplyTransform(m4Eye, true);
    const oCVec3 v3Eye = m4Eye.GetTranslation();
    m_oModifier.m_v3Eye = v3Eye;
    // Without a target locator the target lies along the eye's Z axis: an eye at (0, 2, 0) facing
    // (0, 0, 1) with a look distance of 10 gives (0, 2, 10).
    if (r.m_bUseTargetLocator)
    {
        oCMatrix4 m4Target;
        m_oTargetLocator.ApplyTransform(m4Target, true);
        m_oModifier.m_v3Target = m4Target.GetTranslation();
    }
    else
        m_oModifier.m_v3Target = v3Eye + m4Eye.GetRow(2) * r.m_fLookDistance;
    // Up is the world's Y axis, so a roll of the eye locator does not tilt the view.
    m_oModifier.m_v3Up = oCVec3(0.0f, 1.0f, 0.0f);
    m_oModifier.m_fFieldOfView = m_oLookup.ViewFov(m_pEntity, r.m_fFieldOfView);
}

void oCEntityCpntBasicCamera::_OnActivate()
{
    oEntityCameraBlendIn(m_pEntity, m_oModifier, Settings().m_fBlendInTime);
    // Computed at once, so the modifier holds a current view before the first post-update.
    Compute();
    _RegisterPostUpdate(PostPriority);
}

void oCEntityCpntBasicCamera::_OnDeactivate()
{
    // The blend out starts where the blend in is and takes the blend-out
    // time.
    if (m_oModifier.m_fBlendTime != Settings().m_fBlendOutTime)
        m_oModifier.SetBlendTimeKeepingRatio(Settings().m_fBlendOutTime);
    // A true answer ends the updates now. Otherwise they go on, so the view keeps following the
    // locators during the blend out, and OnPostUpdate ends them later.
    if (oEntityCameraBlendOut(m_pEntity, m_oModifier))
        _UnregisterPostUpdate();
}

void oCEntityCpntBasicCamera::OnPostUpdate(const oSTime&)
{
    // Both conditions are needed: an inactive modifier with 0.3 still elapsed is blending out and
    // must be computed, while an active one at 0 has only begun to blend in.
    if (!m_oModifier.m_bActive && !(m_oModifier.m_fBlendElapsed > 0.0f))
    {
        _UnregisterPostUpdate();
        return;
    }
    Compute();
}
