/*
 * Holds what a locator places from: a reference node, optional overrides by picked values, and a
 * local transform on top. The constructor and SetOwner give the pickers their defaults, owner and
 * accepted component type, and ResolveRefs and ReleaseRefs then run as a pair over the value
 * pickers and the local transform. Serialize writes the current layout and also reads older ones,
 * turning what they stored differently into local transform values once the fields are in.
 * CopyFrom makes a similar conversion from the older node-only settings.
 */
#include "Engine/Entities/oCEntity3dLocatorSettings.h"

#include "Kernel/Containers/oEnumSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaRegistry.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntity3dLocatorSettings, oCEntity3dLocatorSettings::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

namespace
{
// An entry's index is the enumerator's stored value: "World Decal Value" at index 2 names
// WorldDecalValue = 2. Reordering a table without its enum would mislabel values already saved.
const char* const s_apszPositionModes[] = {"None", "World Position Value", "World Decal Value"};
const char* const s_apszOrientationModes[] = {"None", "Locator Orientation", "World At Value"};
const char* const s_apszScaleModes[] = {"None", "Scale Value"};

void RegisterPositionModes(oIMetaClass* a_pClass)
{
    oRegisterMetaEnumNames(a_pClass, "oSEntityLocatorPositionOverride", "Entity Locator Position Override",
                           0x19D48E4C, s_apszPositionModes);
}

void RegisterOrientationModes(oIMetaClass* a_pClass)
{
    oRegisterMetaEnumNames(a_pClass, "oSEntityLocatorOrientationOverride",
                           "Entity Locator Orientation Override", 0xB5F501CB, s_apszOrientationModes);
}

void RegisterScaleModes(oIMetaClass* a_pClass)
{
    oRegisterMetaEnumNames(a_pClass, "oSEntityLocatorScaleOverride", "Entity Locator Scale Override",
                           0x37A838F9, s_apszScaleModes);
}
} // namespace

oMETA_ENUM_DEFINE(oSEntityLocatorPositionOverride, 0x19D48E4B, &RegisterPositionModes)
oMETA_ENUM_DEFINE(oSEntityLocatorOrientationOverride, 0xB5F501CA, &RegisterOrientationModes)
oMETA_ENUM_DEFINE(oSEntityLocatorScaleOverride, 0x37A838F8, &RegisterScaleModes)

void oCEntity3dLocatorSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Entity 3d Locator"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntity3dLocatorSettings::oCEntity3dLocatorSettings()
{
    m_oPositionValue.m_oDefaultValue.SetVec3(oCVec3(0.0f, 0.0f, 0.0f));
    m_oOrientationValue.m_oDefaultValue.SetVec3(oCVec3(0.0f, 0.0f, 1.0f));
    m_oScaleValue.m_oDefaultValue.SetFloat(1.0f);
    // Needed even without an owner, because this call also sets the component type of the node
    // pickers and makes them optional.
    SetOwner(nullptr);
}

bool oCEntity3dLocatorSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // When writing, the current minor version is used; when reading, the version the stream gives
    // for this class picks the branches below.
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!a_rSerializer.SerializeObject(&m_oPositionRef, nullptr))
        return false;
    bool bPositionIntoLocal = false;
    // Up to 1.2 the mode is read as a raw integer, since oSerializeEnum3 would fail the whole read
    // on the old value 3.
    if (!bWriting && uMinor <= 2)
    {
        std::int32_t iRaw = 0;
        if (!a_rSerializer.SerializeInt32(&iRaw, nullptr))
            return false;
        // Older files knew a fourth mode, an offset in the located frame:
        // it lives on in the local transform. Anything else out of range
        // (negative values included) reads as no override.
        bPositionIntoLocal = iRaw == 3;
        // A raw 2 stays WorldDecalValue, 3 becomes None plus the move made further down, and 7 or
        // -1 becomes None alone.
        m_ePositionMode = iRaw >= 0 && iRaw < 3 ? oSEntityLocatorPositionOverride(iRaw)
                                                : oSEntityLocatorPositionOverride::None;
    }
    else if (!oSerializeEnum3(a_rSerializer, m_ePositionMode))
        return false;
    if (!a_rSerializer.SerializeObject(&m_oPositionValue, nullptr) ||
        !oSerializeEnum3(a_rSerializer, m_eOrientationMode) ||
        !a_rSerializer.SerializeObject(&m_oOrientationRef, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oOrientationValue, nullptr) || !oSerializeBool(a_rSerializer, m_eScaleMode) ||
        !a_rSerializer.SerializeObject(&m_oScaleValue, nullptr))
        return false;
    // A 1.0 file holds no local transform. Its position and angles then come from the offset read
    // with the position reference above, and its scales keep the values they had.
    if (bWriting || uMinor >= 1)
    {
        if (!a_rSerializer.SerializeObject(&m_oLocalTransform, nullptr))
            return false;
    }
    else
        m_oLocalTransform.SetFromMatrix(m_oPositionRef.m_m4Offset);
    if (bWriting)
        return true;
    // This has to follow the reading of the local transform, which would otherwise overwrite the
    // sum. A default of (1, 2, 3) on a local position of (10, 0, 0) gives (11, 2, 3).
    if (bPositionIntoLocal)
    {
        const oCVec3& v3 = m_oPositionValue.m_oDefaultValue.AsVec3();
        m_oLocalTransform.AddPosition(v3.m_fX, v3.m_fY, v3.m_fZ);
    }
    // The factor is saved before the default is reset to 1, so that it counts once. A default of 2
    // over a local scale of 1 ends as a default of 1 and a local scale of 2.
    if (uMinor <= 4 && m_eScaleMode == oSEntityLocatorScaleOverride::ScaleValue)
    {
        const float fScale = m_oScaleValue.m_oDefaultValue.AsFloat();
        m_oScaleValue.m_oDefaultValue.SetFloat(1.0f);
        m_oLocalTransform.MultiplyScale(fScale, fScale, fScale);
    }
    return true;
}

void oCEntity3dLocatorSettings::SetOwner(oIEntityCpntSettings* a_pOwner)
{
    m_pOwner = a_pOwner;
    // Looked up on each call, so a later SetOwner finds the class even if it was not yet
    // registered when the settings were constructed.
    oIMetaClass* pNodeSettings = oFindMetaClassById(oCEntity3dNodeCpntLocatorSettings::NodeSettingsClassId);
    for (oCEntityCpntPicker* p : {&m_oPositionRef.m_oCpnt, &m_oOrientationRef.m_oCpnt})
    {
        p->m_pOwner = a_pOwner;
        p->m_pCpntType = pNodeSettings;
        p->m_bMandatory = false;
    }
    for (oCEntityCpntValuePicker* p : {&m_oPositionValue, &m_oOrientationValue, &m_oScaleValue})
        p->m_pOwner = a_pOwner;
    m_oLocalTransform.SetOwner(a_pOwner);
}

void oCEntity3dLocatorSettings::ResolveRefs()
{
    // The two node references are left out here; their pickers are looked up on an entity by
    // Resolve. A new value picker has to be added here, in ReleaseRefs and in SetOwner.
    m_oPositionValue.ResolveRefs();
    m_oOrientationValue.ResolveRefs();
    m_oScaleValue.ResolveRefs();
    m_oLocalTransform.ResolveRefs();
}

void oCEntity3dLocatorSettings::ReleaseRefs()
{
    m_oPositionValue.ReleaseRefs();
    m_oOrientationValue.ReleaseRefs();
    m_oScaleValue.ReleaseRefs();
    m_oLocalTransform.ReleaseRefs();
}

void oCEntity3dLocatorSettings::CopyFrom(const oCEntity3dNodeCpntLocatorSettings& a_rOld)
{
    m_oPositionRef.m_oCpnt.CopyFrom(a_rOld.m_oCpnt);
    m_oPositionRef.m_sName = a_rOld.m_sName;
    m_oPositionRef.m_m4Offset = a_rOld.m_m4Offset;
    // Only position and angles are taken from the offset. The modes, the picked values and the
    // local scales stay as they were.
    m_oLocalTransform.SetFromMatrix(a_rOld.m_m4Offset);
}
