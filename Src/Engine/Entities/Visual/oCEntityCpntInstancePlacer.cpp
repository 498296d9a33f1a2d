#include "Engine/Entities/Visual/oCEntityCpntInstancePlacer.h"

#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCMetaClassCategory.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntInstancePlacerSettings, oCEntityCpntInstancePlacerSettings::ClassId,
                            oIEntityCpntPlacerSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntInstancePlacer, oCEntityCpntInstancePlacer::ClassId,
                            oIEntityCpntGraphicObjectPlacer, oEMetaRoute::Virtual)

void oCEntityCpntInstancePlacerSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Instance Placer"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCEntityCpntInstancePlacerSettings::Serialize(oISerializer& a_rSerializer)
{
    const std::uint32_t uVersion =
        a_rSerializer.IsWriting() ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntPlacerSettings::Serialize(a_rSerializer) || !m_rInstanceGeometry.Serialize(a_rSerializer) ||
        !oTSerializeVector(a_rSerializer, m_vrPartMaterials, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fScale, nullptr) || !oSerializeVec3(a_rSerializer, m_v3Offset) ||
        !a_rSerializer.SerializeFloat(&m_qRotation.m_fX, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_qRotation.m_fY, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_qRotation.m_fZ, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_qRotation.m_fW, nullptr))
        return false;
    if (uVersion < 1)
        return true;
    return a_rSerializer.SerializeFloat(&m_fMaxDistance, nullptr) &&
           a_rSerializer.SerializeBool(&m_bUseMaxDistance, nullptr);
}

oIMetaClass* oCEntityCpntInstancePlacerSettings::GetCpntMetaClass() const
{
    return oCEntityCpntInstancePlacer::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntInstancePlacerSettings::CreateCpnt() const { return new oCEntityCpntInstancePlacer(this); }

void oCEntityCpntInstancePlacerSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntPlacerSettings::SetOwner(a_pOwner);
    if (!m_rInstanceGeometry.IsEmpty())
    {
        m_rInstanceGeometry.Resolve();
        if (const oCGeometry* pGeometry = m_rInstanceGeometry.GetResource(); pGeometry && pGeometry->m_bDefaultContent)
            m_rInstanceGeometry.ReleaseResource();
    }
    const oCGeometry* pGeometry = m_rInstanceGeometry.GetResource();
    if (pGeometry == nullptr)
        return;
    const std::uint32_t uParts = pGeometry->m_vpMeshes.Count();
    if (m_vrPartMaterials.Count() < uParts)
        m_vrPartMaterials.InsertDefault(m_vrPartMaterials.Count(), uParts - m_vrPartMaterials.Count());
    else if (m_vrPartMaterials.Count() > uParts)
        m_vrPartMaterials.Truncate(uParts);
    for (oCMaterialRef& r : m_vrPartMaterials)
        if (!r.IsEmpty())
            r.Resolve();
}

void oCEntityCpntInstancePlacerSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntPlacerSettings::ClearOwner(a_pOwner);
}

oCEntityCpntInstancePlacer::~oCEntityCpntInstancePlacer() { DestroyObject(); }

void oCEntityCpntInstancePlacer::DestroyObject()
{
    if (m_pObject)
    {
        if (oI3dGraphNode* pNode = m_pObject->GetNode())
            (void)pNode->DetachObject(m_pObject.get()); // a teardown goes on
        m_pObject.reset();
    }
    m_pOverrides.reset();
    m_uOverrides = 0;
}

void oCEntityCpntInstancePlacer::OnPlaced()
{
    const oCEntityCpntInstancePlacerSettings& rSettings = Settings();
    DestroyObject();
    if (!rSettings.m_rInstanceGeometry.IsEmpty() || rSettings.m_rInstanceGeometry.GetResource() != nullptr)
    {
        m_pObject = std::make_unique<oCGraphicInstance3dObject>();
        if (oCGeometry* pGeometry = rSettings.m_rInstanceGeometry.GetResource())
            m_pObject->SetGeometry(pGeometry);
        m_pObject->m_fInstanceMaxDistance = rSettings.m_bUseMaxDistance ? rSettings.m_fMaxDistance : 3.4028235e38f;
        oCMatrix4 m4Local;
        m4Local.SetRotationTranslation(rSettings.m_v3Offset, rSettings.m_qRotation);
        for (int i = 0; i < 3; ++i)
            m4Local.SetRow(i, m4Local.GetRow(i) * rSettings.m_fScale);
        m_pObject->m_m4InstanceLocal = m4Local;
        if (m_pEntity)
            if (!m_pEntity->GetNode().AttachObject(m_pObject.get()))
                return;
    }
    m_uOverrides = rSettings.m_vrPartMaterials.Count();
    m_pOverrides = m_uOverrides ? std::make_unique<oCMaterialOverride[]>(m_uOverrides) : nullptr;
    for (std::uint32_t i = 0; i < m_uOverrides; ++i)
    {
        const oCMaterialRef& r = rSettings.m_vrPartMaterials[i];
        m_pOverrides[i].SetMaterial(r.IsEmpty() ? nullptr : r.GetResource());
        if (m_pObject && i < oSMaterialOverrideTable::PartCount)
            m_pObject->m_oOverrides.m_apOverrides[i] = &m_pOverrides[i];
    }
}

void oCEntityCpntInstancePlacer::OnKindUpdate()
{
    if (!m_bChanged || !m_pObject)
        return;
    m_oSource.m_pInstances = reinterpret_cast<const oSGraphicInstanceRecord*>(m_vRecords.Data());
    m_pObject->m_pInstanceSource = &m_oSource;
    m_pObject->m_uInstanceCount = m_vRecords.Count();
    m_bChanged = false;
}

void oCEntityCpntInstancePlacer::_OnDespawn()
{
    DestroyObject();
    oIEntityCpntGraphicObjectPlacer::_OnDespawn();
}
