/*
 * Shows one geometry many times through a single graphic object attached to the entity's node. The
 * settings read the stored values, and their SetOwner resolves the geometry and fits the material
 * list to its meshes. OnPlaced builds the object and its material overrides from them, and
 * OnKindUpdate hands it the instance records after a change. The object points into memory this
 * component owns, so DestroyObject takes it down before the overrides go.
 */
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
    // The order of these calls is the stored layout, base settings first, and the first failing
    // step ends the read. The rotation goes as four floats, x, y, z, w.
    if (!oIEntityCpntPlacerSettings::Serialize(a_rSerializer) || !m_rInstanceGeometry.Serialize(a_rSerializer) ||
        !oTSerializeVector(a_rSerializer, m_vrPartMaterials, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fScale, nullptr) || !oSerializeVec3(a_rSerializer, m_v3Offset) ||
        !a_rSerializer.SerializeFloat(&m_qRotation.m_fX, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_qRotation.m_fY, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_qRotation.m_fZ, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_qRotation.m_fW, nullptr))
        return false;
    // Version 0 ends here: the maximum distance and its flag keep the values they had.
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
        // Geometry marked as default content is let go of again. That is why the resource is asked
        // for anew below instead of reusing this pointer.
        if (const oCGeometry* pGeometry = m_rInstanceGeometry.GetResource(); pGeometry && pGeometry->m_bDefaultContent)
            m_rInstanceGeometry.ReleaseResource();
    }
    const oCGeometry* pGeometry = m_rInstanceGeometry.GetResource();
    // Without a geometry there is no part count, so the material list stays as it was read,
    // neither resized nor resolved here.
    if (pGeometry == nullptr)
        return;
    // One material per mesh, matched by index. With 3 meshes and 1 stored material, two empty ones
    // are added at index 1; with 5 stored, the last two are cut.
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
    // A listener told of the detach may delete the object: it is deleted
    // only while it stands.
    if (oCGraphicInstance3dObject* pObject = m_oObject.Get())
    {
        if (oI3dGraphNode* pNode = pObject->GetNode())
            (void)pNode->DetachObject(pObject); // a teardown goes on
        if (m_oObject.Get())
            delete pObject;
    }
    // The object goes before the overrides because its table holds addresses into m_pOverrides.
    m_oObject.Reset();
    m_pOverrides.reset();
    m_uOverrides = 0;
}

void oCEntityCpntInstancePlacer::OnPlaced()
{
    const oCEntityCpntInstancePlacerSettings& rSettings = Settings();
    // A repeated placing starts from nothing. It also leaves the overrides empty should the attach
    // below end the method early.
    DestroyObject();
    // A reference that names a geometry but has no resource still gets an object, only without
    // geometry set.
    if (!rSettings.m_rInstanceGeometry.IsEmpty() || rSettings.m_rInstanceGeometry.GetResource() != nullptr)
    {
        auto* const pObject = new oCGraphicInstance3dObject();
        // Held before the attach, so that a deletion during it shows as a null Get() afterwards.
        m_oObject.Set(pObject);
        if (oCGeometry* pGeometry = rSettings.m_rInstanceGeometry.GetResource())
            pObject->SetGeometry(pGeometry);
        // Without the limit the distance is the largest finite float, which leaves any finite
        // distance within it.
        pObject->m_fInstanceMaxDistance = rSettings.m_bUseMaxDistance ? rSettings.m_fMaxDistance : 3.4028235e38f;
        oCMatrix4 m4Local;
        m4Local.SetRotationTranslation(rSettings.m_v3Offset, rSettings.m_qRotation);
        // Only the three axis rows are scaled, not the translation: with scale 2 and offset (1, 0,
        // 0) the instance doubles in size and its offset stays 1.
        for (int i = 0; i < 3; ++i)
            m4Local.SetRow(i, m4Local.GetRow(i) * rSettings.m_fScale);
        pObject->m_m4InstanceLocal = m4Local;
        // A listener told of the attach may delete the object: the placing
        // stops then.
        if (m_pEntity)
            if (!m_pEntity->GetNode().AttachObject(pObject) || !m_oObject.Get())
                return;
    }
    m_uOverrides = rSettings.m_vrPartMaterials.Count();
    // Allocated once at full size, since the object keeps the address of each element: the array
    // must not be replaced while the object stands.
    m_pOverrides = m_uOverrides ? std::make_unique<oCMaterialOverride[]>(m_uOverrides) : nullptr;
    for (std::uint32_t i = 0; i < m_uOverrides; ++i)
    {
        const oCMaterialRef& r = rSettings.m_vrPartMaterials[i];
        // An empty reference gives a null material, and the entry still takes its place so that
        // indices keep matching the parts.
        m_pOverrides[i].SetMaterial(r.IsEmpty() ? nullptr : r.GetResource());
        oCGraphicInstance3dObject* const pObject = m_oObject.Get();
        if (pObject && i < oSMaterialOverrideTable::PartCount)
            pObject->m_oOverrides.m_apOverrides[i] = &m_pOverrides[i];
    }
}

void oCEntityCpntInstancePlacer::OnKindUpdate()
{
    oCGraphicInstance3dObject* const pObject = m_oObject.Get();
    // A change that comes while there is no object stays pending, as m_bChanged is cleared only
    // after the records were handed over.
    if (!m_bChanged || !pObject)
        return;
    // The records are passed as a bare pointer into m_vRecords, without a copy. Whatever changes
    // that vector must set m_bChanged, or the object keeps an old address and count. The cast also
    // needs the elements to have the layout of oSGraphicInstanceRecord.
    m_oSource.m_pInstances = reinterpret_cast<const oSGraphicInstanceRecord*>(m_vRecords.Data());
    pObject->m_pInstanceSource = &m_oSource;
    pObject->m_uInstanceCount = m_vRecords.Count();
    m_bChanged = false;
}

void oCEntityCpntInstancePlacer::_OnDespawn()
{
    DestroyObject();
    oIEntityCpntGraphicObjectPlacer::_OnDespawn();
}
