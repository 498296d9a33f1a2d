/*
 * Reads, writes and copies the settings shared by the traversers of one GPN component, and
 * converts older layouts while reading. Serialize takes the fields in one fixed order, with the
 * two newest pickers at the end. Where a file is too old to hold one of them, the picker is
 * rebuilt from a placeholder bool read earlier. SetOwner hands the owning component settings to
 * the filter and to each picker.
 */
#include "Engine/Entities/Perception/oCEntityGpnTraverserCommonSettings.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityGpnTraverserCommonSettings, oCEntityGpnTraverserCommonSettings::ClassId,
                            oISerializable, oEMetaRoute::Virtual)

void oResetToBoolPicker(oCEntityCpntValuePicker& a_rPicker, bool a_bDefault)
{
    // Name, output and default are all replaced, so nothing set earlier shows through. The
    // picker's owner is left as it was.
    a_rPicker.m_sCpntName = oCHashId();
    a_rPicker.m_iOutputId = oCEntityCpntValuePicker::NoOutput;
    a_rPicker.m_oDefaultValue = oCEntityValueUnion();
    a_rPicker.m_oDefaultValue.SetBool(a_bDefault);
}

void oCEntityGpnTraverserCommonSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGpnMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Gpn Traverser Common"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityGpnTraverserCommonSettings::oCEntityGpnTraverserCommonSettings()
{
    m_oLegacyLineOfSight.m_oDefaultValue.SetBool(false);
    m_oUseHeightRange.m_oDefaultValue.SetBool(false);
}

// Members are listed by hand, so a new one must be added here or copies will hold its default.
oCEntityGpnTraverserCommonSettings::oCEntityGpnTraverserCommonSettings(const oCEntityGpnTraverserCommonSettings& a_rOther)
    : oISerializable(), m_oGpnFilter(a_rOther.m_oGpnFilter), m_oLegacyOriginValue(a_rOther.m_oLegacyOriginValue),
      m_oLegacyOriginNode(a_rOther.m_oLegacyOriginNode), m_fMaxHeight(a_rOther.m_fMaxHeight),
      m_fMinHeight(a_rOther.m_fMinHeight), m_bIgnoreOwnEntity(a_rOther.m_bIgnoreOwnEntity),
      m_oLegacyLineOfSight(a_rOther.m_oLegacyLineOfSight), m_oUseHeightRange(a_rOther.m_oUseHeightRange)
{
}

bool oCEntityGpnTraverserCommonSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing takes the current version, so both newer pickers are always written.
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // Both stay false when writing; they carry a meaning only when read from an older file.
    bool bFirstPlaceholder = false, bSecondPlaceholder = false;
    // Reading stops at the first failure, and the members read before it keep their new values.
    if (!a_rSerializer.SerializeObject(&m_oGpnFilter, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oLegacyOriginValue, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oLegacyOriginNode, nullptr) ||
        !a_rSerializer.SerializeBool(&bFirstPlaceholder, nullptr) || !a_rSerializer.SerializeFloat(&m_fMaxHeight, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fMinHeight, nullptr) ||
        !a_rSerializer.SerializeBool(&bSecondPlaceholder, nullptr) ||
        !a_rSerializer.SerializeBool(&m_bIgnoreOwnEntity, nullptr))
        return false;
    // A 1.0 file with placeholders true and false gets a height-range default of true and a
    // line-of-sight default of false. A 1.1 file reads its line-of-sight picker here and uses only
    // the first placeholder.
    if (bWriting || uMinor >= 1)
    {
        if (!a_rSerializer.SerializeObject(&m_oLegacyLineOfSight, nullptr))
            return false;
    }
    else
        oResetToBoolPicker(m_oLegacyLineOfSight, bSecondPlaceholder);
    if (bWriting || uMinor >= 2)
        return a_rSerializer.SerializeObject(&m_oUseHeightRange, nullptr);
    // Reached only when reading a file older than 1.2, which ends before this picker.
    oResetToBoolPicker(m_oUseHeightRange, bFirstPlaceholder);
    return true;
}

bool oCEntityGpnTraverserCommonSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    return oSClassAlias{"oCGpnDetectorTraverserCommonSettings",
                        "oCEntityGpnTraverserCommonSettings"}.Match(a_rContext) ||
           oISerializable::FixupClassName(a_rContext);
}

void oCEntityGpnTraverserCommonSettings::SetOwner(oIEntityCpntSettings* a_pOwner)
{
    m_oGpnFilter.SetOwner(a_pOwner);
    for (oCEntityCpntValuePicker* p : {&m_oLegacyOriginValue, &m_oLegacyLineOfSight, &m_oUseHeightRange})
        p->m_pOwner = a_pOwner;
    // The node locator takes its owner through its inner component picker.
    m_oLegacyOriginNode.m_oCpnt.m_pOwner = a_pOwner;
}
