/*
 * Turns stored grass settings into a live grass field that follows its entity. The settings object
 * reads and writes the stored form and creates the component, which keeps a pointer to it and
 * reads it again on each update, so edits reach the field without a respawn. Spawning creates the
 * field and hangs its node under the scene's root, and despawning releases it. Activation only
 * schedules the last update, where blade values, position, geometry and wind are passed on in that
 * order.
 */
#include "Engine/Entities/Action/oCEntityCpntGrassField.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Terrain/oCWeatherSceneContext.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntGrassFieldSettings, oCEntityCpntGrassFieldSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntGrassField, oCEntityCpntGrassField::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntGrassFieldSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Grass field"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCEntityCpntGrassFieldSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // A writer takes the current minor version, so the version tests below choose the newest
    // layout; a reader takes the number stored with the data.
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer) || !a_rSerializer.SerializeObject(&m_oGrass, nullptr) ||
        !m_rMaterial.Serialize(a_rSerializer) || !a_rSerializer.SerializeFloat(&m_fGrassHeight, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fWidthRatio, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fHeightNoiseRatio, nullptr) ||
        !a_rSerializer.SerializeBool(&m_bCameraOriented, nullptr))
        return false;
    // Files up to 1.2 hold a pointer here. It must be read even though it is thrown away, or every
    // later field would be read from the wrong place.
    if (!bWriting && uVersion <= 2)
    {
        oCTGoPtr<oCGameObject> oDropped;
        if (!oDropped.Serialize(a_rSerializer))
            return false;
    }
    if (!a_rSerializer.SerializeBool(&m_bFollowWind, nullptr))
        return false;
    if (bWriting || uVersion >= 1)
        return a_rSerializer.SerializeUInt32(&m_uQuadsPerBlade, nullptr);
    // A 1.0 file ends before this count, so the value is set outright: the object may already hold
    // another one from earlier use.
    m_uQuadsPerBlade = 1;
    return true;
}

oIMetaClass* oCEntityCpntGrassFieldSettings::GetCpntMetaClass() const
{
    return oCEntityCpntGrassField::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntGrassFieldSettings::CreateCpnt() const
{
    return new oCEntityCpntGrassField(this);
}

oCMatrix4 oCEntityCpntGrassField::TopViewProjection(const oCCamera& a_rCamera, std::uint32_t a_uWidth,
                                                   std::uint32_t a_uHeight)
{
    oCMatrix4 m4;
    a_rCamera.GetViewProjection(oCUInt2(a_uWidth, a_uHeight), m4);
    return m4;
}

void oCEntityCpntGrassField::_OnSpawn(oCEntity& a_rEntity)
{
    oIEntityCpnt::_OnSpawn(a_rEntity);
    oIGameScene* pScene = a_rEntity.m_pSceneContext ? a_rEntity.m_pSceneContext->GetScene() : nullptr;
    // The node attached below comes from the field, so the field is created first. Without a scene
    // context it is created with a null scene and stays unattached.
    m_oGrass.Create(pScene);
    if (oI3dGraphNode* pRoot = a_rEntity.m_pSceneContext ? a_rEntity.m_pSceneContext->GetRootNode() : nullptr)
        if (!pRoot->AddChild(m_oGrass.GetNode()))
            return;
}

void oCEntityCpntGrassField::_OnDespawn()
{
    // Undoes the spawn in reverse: the field goes first, then the base part.
    m_oGrass.Release();
    oIEntityCpnt::_OnDespawn();
}

void oCEntityCpntGrassField::_OnActivate()
{
    // The flag pairs each registration with one removal, so a repeated activation doesn't register
    // twice and a deactivation without registration does nothing.
    if (m_bScheduled)
        return;
    _RegisterLastUpdate(LastOrder);
    m_bScheduled = true;
}

void oCEntityCpntGrassField::_OnDeactivate()
{
    if (!m_bScheduled)
        return;
    _UnregisterLastUpdate();
    m_bScheduled = false;
}

void oCEntityCpntGrassField::OnLastUpdate(const oSTime&)
{
    const oCEntityCpntGrassFieldSettings& rSettings = Settings();
    // The settings go in before the dirty flags are tested, so a change made since the last frame
    // reaches the geometry in this same update.
    m_oGrass.SetMaterial(rSettings.m_rMaterial);
    m_oGrass.SetGrassHeight(rSettings.m_fGrassHeight);
    m_oGrass.SetWidthRatio(rSettings.m_fWidthRatio);
    m_oGrass.SetHeightNoiseRatio(rSettings.m_fHeightNoiseRatio);
    m_oGrass.SetQuadsPerBlade(rSettings.m_uQuadsPerBlade);
    m_oGrass.SetCameraOriented(rSettings.m_bCameraOriented);
    if (m_pEntity && m_oGrass.GetNode())
    {
        oCBasic3dGraphNode* pNode = m_oGrass.GetNode();
        // The translation is written only when it differs, which spares the node a needless move
        // while the entity stands still.
        if (!(pNode->GetTranslation() == m_pEntity->GetPosition()))
            pNode->SetTranslation(m_pEntity->GetPosition());
    }
    if (m_oGrass.ArePointsDirty())
        m_oGrass.RebuildPoints(rSettings.m_oGrass);
    if (m_oGrass.AreBoundsDirty())
        m_oGrass.UpdateBounds(rSettings.m_oGrass);

    const oCWeatherSceneContext* pWeather = oFindWeatherContext(m_oGrass.GetScene());
    if (pWeather && pWeather->m_bWindEnabled && rSettings.m_bFollowWind)
    {
        oCVec3 v3Direction = pWeather->m_v3WindDirection;
        const float fSquared = v3Direction.m_fX * v3Direction.m_fX + v3Direction.m_fY * v3Direction.m_fY +
                               v3Direction.m_fZ * v3Direction.m_fZ;
        // Scales the direction to length 1 so that strength comes from the wind force alone: (3,
        // 0, 4) has squared length 25, is multiplied by 0.2 and becomes (0.6, 0, 0.8). A nearly
        // zero vector is passed on as it is, since dividing by its length would blow it up.
        if (fSquared > 3e-6f)
        {
            const float fInverse = 1.0f / std::sqrt(fSquared);
            v3Direction = oCVec3(v3Direction.m_fX * fInverse, v3Direction.m_fY * fInverse, v3Direction.m_fZ * fInverse);
        }
        m_oGrass.SetWind(v3Direction, pWeather->m_fWindForce, pWeather->m_fWindFrequency);
    }
    else
        m_oGrass.SetWind(oCVec3(0.0f, 0.0f, 0.0f), 0.0f, 0.0f);
}
