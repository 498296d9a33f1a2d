/*
 * Describes three settings records twice over: RegisterMembers hands the reflection system an
 * identifier, name, offset and label for each member, and Serialize passes the same members to the
 * serializer in a fixed order. The two lists do not depend on each other, so a member added to a
 * class has to be entered in both. Both go through small shared helpers, one that creates a
 * labelled attribute and one that stores a colour as four floats. The arc record also answers to
 * two former class names when a file is loaded.
 */
#include "Engine/Render/Resources/Meshes/oProceduralMeshSettings.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCWidthColorMeshSettings, oCWidthColorMeshSettings::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCFlatCircleMeshSettings, oCFlatCircleMeshSettings::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCArcMeshWithBorderSettings, oCArcMeshWithBorderSettings::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

namespace oProceduralMeshSettingsGlue
{
// T is the member's type and C the class that holds it; the offset must be that of the same
// member. The attribute is returned so that a caller can go on to give it a unit, and callers
// without a unit ignore the result.
template <class T, class C>
oIMetaAttribute* Member(std::uint32_t a_uId, const char* a_pName, std::uint32_t a_uOffset, const char* a_pLabel)
{
    oIMetaAttribute* pAttribute = oCreateMetaAttribute<T, C>(a_uId, oSStringRef(a_pName), a_uOffset);
    pAttribute->SetLabel(a_pLabel);
    return pAttribute;
}

// Stores red, green, blue and alpha in that order. The && chain stops at the first failure: if
// blue fails, alpha is not visited and the result is false.
bool SerializeColor(oISerializer& a_rSerializer, oCColor& a_rColor)
{
    return a_rSerializer.SerializeFloat(&a_rColor.m_fR, nullptr) && a_rSerializer.SerializeFloat(&a_rColor.m_fG, nullptr) &&
           a_rSerializer.SerializeFloat(&a_rColor.m_fB, nullptr) && a_rSerializer.SerializeFloat(&a_rColor.m_fA, nullptr);
}
} // namespace oProceduralMeshSettingsGlue

void oCWidthColorMeshSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCWidthColorMeshSettings;
    using oProceduralMeshSettingsGlue::Member;
    a_pClass->SetLabel(oSStringRef("WidthColorMesh Settings"));
    a_pClass->SetVersion(1, 0);
    // The member identifiers do not overlap between the three classes here: the arc uses
    // 0x0E41D059 to 5E, the circle 63 to 67 and this class 6D and 6E. A new member needs a value
    // outside those in use.
    Member<float, C>(0x0E41D06D, "m_fWidth", oMETA_OFFSETOF(C, m_fWidth), "Width");
    Member<oCColor, C>(0x0E41D06E, "m_Color", oMETA_OFFSETOF(C, m_Color), "Color");
}

bool oCWidthColorMeshSettings::Serialize(oISerializer& a_rSerializer)
{
    // The call order is the stored layout, here five floats: the width, then the four colour
    // channels. Swapping calls would read existing data into the wrong members.
    return a_rSerializer.SerializeFloat(&m_fWidth, nullptr) &&
           oProceduralMeshSettingsGlue::SerializeColor(a_rSerializer, m_Color);
}

void oCFlatCircleMeshSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCFlatCircleMeshSettings;
    using oProceduralMeshSettingsGlue::Member;
    a_pClass->SetLabel(oSStringRef("FlatCircleMesh Settings"));
    a_pClass->SetVersion(1, 0);
    Member<float, C>(0x0E41D063, "m_fWidth", oMETA_OFFSETOF(C, m_fWidth), "Width");
    Member<std::uint32_t, C>(0x0E41D064, "m_uCircleDivCount", oMETA_OFFSETOF(C, m_uCircleDivCount), "Circle Div Count");
    Member<std::uint32_t, C>(0x0E41D065, "m_uMatCycleCount", oMETA_OFFSETOF(C, m_uMatCycleCount), "Mat Cycle Count");
    Member<oCColor, C>(0x0E41D066, "m_ColorInt", oMETA_OFFSETOF(C, m_ColorInt), "Color Int");
    Member<oCColor, C>(0x0E41D067, "m_ColorExt", oMETA_OFFSETOF(C, m_ColorExt), "Color Ext");
}

bool oCFlatCircleMeshSettings::Serialize(oISerializer& a_rSerializer)
{
    // Eleven values in all: one float, two counts and two colours of four floats. The two counts
    // have the same type, so exchanging their calls would still succeed and silently swap their
    // values.
    return a_rSerializer.SerializeFloat(&m_fWidth, nullptr) && a_rSerializer.SerializeUInt32(&m_uCircleDivCount, nullptr) &&
           a_rSerializer.SerializeUInt32(&m_uMatCycleCount, nullptr) &&
           oProceduralMeshSettingsGlue::SerializeColor(a_rSerializer, m_ColorInt) &&
           oProceduralMeshSettingsGlue::SerializeColor(a_rSerializer, m_ColorExt);
}

void oCArcMeshWithBorderSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCArcMeshWithBorderSettings;
    using oProceduralMeshSettingsGlue::Member;
    a_pClass->SetLabel(oSStringRef("ArcMeshWithBorder Settings"));
    a_pClass->SetVersion(1, 0);
    // One unit lookup serves both ratio fields below; the two widths are registered without a
    // unit.
    const oSUnit* pRatio = oSUnit::Find("Ratio", "x");
    Member<float, C>(0x0E41D059, "m_fArcWidth", oMETA_OFFSETOF(C, m_fArcWidth), "Arc Width");
    oSetMetaFieldUnit(Member<float, C>(0x0E41D05A, "m_fArcVLength", oMETA_OFFSETOF(C, m_fArcVLength), "Arc V Ration"), pRatio);
    Member<float, C>(0x0E41D05B, "m_fBorderWidth", oMETA_OFFSETOF(C, m_fBorderWidth), "Border Width");
    oSetMetaFieldUnit(Member<float, C>(0x0E41D05C, "m_fBorderULength", oMETA_OFFSETOF(C, m_fBorderULength), "Border U Ratio"),
                      pRatio);
    Member<std::uint32_t, C>(0x0E41D05D, "m_uCircleDivCount", oMETA_OFFSETOF(C, m_uCircleDivCount), "Circle Div Count");
    Member<oCColor, C>(0x0E41D05E, "m_Color", oMETA_OFFSETOF(C, m_Color), "Color");
}

bool oCArcMeshWithBorderSettings::Serialize(oISerializer& a_rSerializer)
{
    // Nine values: four floats, the division count, then the colour, in the same order as the
    // registration above.
    return a_rSerializer.SerializeFloat(&m_fArcWidth, nullptr) && a_rSerializer.SerializeFloat(&m_fArcVLength, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fBorderWidth, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fBorderULength, nullptr) &&
           a_rSerializer.SerializeUInt32(&m_uCircleDivCount, nullptr) &&
           oProceduralMeshSettingsGlue::SerializeColor(a_rSerializer, m_Color);
}

bool oCArcMeshWithBorderSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    // The base class gets the first try, and a match there ends the search before the aliases are
    // looked at.
    if (oISerializable::FixupClassName(a_rContext))
        return true;
    // The three t's in the first old name are part of the text being matched; correcting the
    // spelling would stop files that carry it from being recognised.
    return oSClassAlias{"oCSrArcMeshWithBorderSetttings", "oCArcMeshWithBorderSettings"}.Match(a_rContext) ||
           oSClassAlias{"oCSrArcMeshWithBorderSettings", "oCArcMeshWithBorderSettings"}.Match(a_rContext);
}
