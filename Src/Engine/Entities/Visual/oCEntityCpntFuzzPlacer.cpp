/*
 * Stores the look of a grass field and keeps a live field in step with those settings, the placed
 * records and the scene's viewpoint. OnPlaced initialises the field, runs one full OnKindUpdate
 * and then hangs the field's node under the entity's node. Later OnKindUpdate calls compare
 * against values cached in the field, so unchanged parameters are not written again. _OnDespawn
 * takes the field apart before the base despawns.
 */
#include "Engine/Entities/Visual/oCEntityCpntFuzzPlacer.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Render/Resources/Shaders/oIShaderParam.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/World/Scene/oCGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntFuzzPlacerSettings, oCEntityCpntFuzzPlacerSettings::ClassId,
                            oIEntityCpntPlacerSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntFuzzPlacer, oCEntityCpntFuzzPlacer::ClassId, oIEntityCpntGraphicObjectPlacer,
                            oEMetaRoute::Virtual)

void oCEntityCpntFuzzPlacerSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Fuzz Placer"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCEntityCpntFuzzPlacerSettings::Serialize(oISerializer& a_rSerializer)
{
    // The chain stops at the first failed read, leaving the members after it untouched. The stored
    // order puts the camera flag before the quad count, unlike the member declarations, and has to
    // stay so for existing data to load.
    return oIEntityCpntPlacerSettings::Serialize(a_rSerializer) && m_rMaterial.Serialize(a_rSerializer) &&
           a_rSerializer.SerializeFloat(&m_fGrassHeight, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fGrassWidthRatio, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fGrassHeightNoiseRatio, nullptr) &&
           a_rSerializer.SerializeBool(&m_bGrassCameraOriented, nullptr) &&
           a_rSerializer.SerializeUInt32(&m_uGrassNbQuad, nullptr);
}

oIMetaClass* oCEntityCpntFuzzPlacerSettings::GetCpntMetaClass() const
{
    return oCEntityCpntFuzzPlacer::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntFuzzPlacerSettings::CreateCpnt() const { return new oCEntityCpntFuzzPlacer(this); }

void oCEntityCpntFuzzPlacer::OnPlaced()
{
    // Init comes first because the update works on the field's parameters and the attachment needs
    // its node.
    m_oField.Init();
    OnKindUpdate();
    // A node that already has a parent is left where it is, so a repeated placement does not
    // attach it twice.
    if (m_pEntity && m_oField.GetNode() && !m_oField.GetNode()->GetParent())
        if (!m_pEntity->GetNode().AddChild(m_oField.GetNode()))
            return;
}

void oCEntityCpntFuzzPlacer::OnKindUpdate()
{
    const oCEntityCpntFuzzPlacerSettings& rSettings = Settings();
    m_oField.SetMaterial(rSettings.m_rMaterial);
    // The cached value moves only together with the shader parameter. While the parameter is null
    // the difference remains, so a later update still writes it; caching first would lose the
    // change. The blocks below follow the same rule.
    if (rSettings.m_fGrassHeight != m_oField.m_fHeight && m_oField.m_pHeightParam)
    {
        m_oField.m_fHeight = rSettings.m_fGrassHeight;
        m_oField.m_pHeightParam->SetValue(m_oField.m_fHeight);
    }
    if (rSettings.m_fGrassWidthRatio != m_oField.m_fWidthRatio && m_oField.m_pWidthRatioParam)
    {
        m_oField.m_fWidthRatio = rSettings.m_fGrassWidthRatio;
        m_oField.m_pWidthRatioParam->SetValue(m_oField.m_fWidthRatio);
    }
    if (rSettings.m_fGrassHeightNoiseRatio != m_oField.m_fHeightNoiseRatio && m_oField.m_pHeightNoiseRatioParam)
    {
        m_oField.m_fHeightNoiseRatio = rSettings.m_fGrassHeightNoiseRatio;
        m_oField.m_pHeightNoiseRatioParam->SetValue(m_oField.m_fHeightNoiseRatio);
    }
    if (rSettings.m_uGrassNbQuad != m_oField.m_uNbQuad && m_oField.m_pNbQuadParam)
    {
        m_oField.m_uNbQuad = rSettings.m_uGrassNbQuad;
        m_oField.m_pNbQuadParam->SetValue(std::int32_t(m_oField.m_uNbQuad));
    }
    if (rSettings.m_bGrassCameraOriented != m_oField.m_bCameraOriented && m_oField.m_pCameraOrientedParam)
    {
        m_oField.m_bCameraOriented = rSettings.m_bGrassCameraOriented;
        m_oField.m_pCameraOrientedParam->SetValue(m_oField.m_bCameraOriented);
    }
    // Rebuilding is limited to updates where the records changed; clearing the flag afterwards
    // keeps the next update from repeating the work.
    if (m_bChanged)
    {
        m_oField.Rebuild(m_vRecords);
        m_bChanged = false;
    }
    // The scene is null without an entity or scene context, or when it is not an oCGameScene. The
    // viewpoint step is then skipped, which is why it comes last.
    const oCGameScene* pScene = m_pEntity && m_pEntity->m_pSceneContext
                                    ? dynamic_cast<const oCGameScene*>(m_pEntity->m_pSceneContext->GetScene())
                                    : nullptr;
    if (pScene == nullptr || m_oField.m_pCameraPositionParam == nullptr)
        return;
    const oCVec3& rv3Camera = pScene->GetViewpointPosition();
    const oCVec3& rv3Cached = m_oField.m_v3CameraPosition;
    // The comparison is exact, so even the smallest camera movement on one axis updates the
    // parameter.
    if (rv3Camera.m_fX != rv3Cached.m_fX || rv3Camera.m_fY != rv3Cached.m_fY || rv3Camera.m_fZ != rv3Cached.m_fZ)
    {
        m_oField.m_v3CameraPosition = rv3Camera;
        m_oField.m_pCameraPositionParam->SetValue(rv3Camera);
    }
}

void oCEntityCpntFuzzPlacer::_OnDespawn()
{
    // The node leaves its parent while the field still exists, before Release and Destroy take the
    // field down.
    if (oCBasic3dGraphNode* pNode = m_oField.GetNode())
        (void)pNode->RemoveFromParent(); // a teardown goes on
    m_oField.Release();
    m_oField.Destroy();
    oIEntityCpntGraphicObjectPlacer::_OnDespawn();
}
