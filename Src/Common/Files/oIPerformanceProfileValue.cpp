/*
 * Names the performance profiles and provides the fieldless base of the per-profile values,
 * including which stored class names it accepts.
 */
#include "Common/Files/oIPerformanceProfileValue.h"

#include "Common/Files/oSClassRenameContext.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIPerformanceProfileValue, oIPerformanceProfileValue::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

namespace
{
// The position is the profile index: entry 4 is "PS4 Classic". The spare entries make the table
// longer than oPERFORMANCE_PROFILE_COUNT.
const char* const s_apProfileLabels[] = {
    "PC Low",       "PC Medium",    "PC High",         "PC Custom",     "PS4 Classic", "PS4 Pro",
    "XOne Classic", "XOne Scorpio", "Switch Handheld", "Switch Docked", " - ",         " - ",
};
} // namespace

const char* oGetPerformanceProfileLabel(std::uint32_t a_uIndex)
{
    constexpr std::uint32_t uCount = sizeof(s_apProfileLabels) / sizeof(s_apProfileLabels[0]);
    return a_uIndex < uCount ? s_apProfileLabels[a_uIndex] : " - ";
}

void oIPerformanceProfileValue::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Performance profile value"));
    a_pClass->SetVersion(1, 1);
}

bool oIPerformanceProfileValue::Serialize(oISerializer&)
{
    return true;
}

bool oIPerformanceProfileValue::FixupClassName(oSClassRenameContext& a_rContext)
{
    // The default runs only when the first test refuses, so a stored "oIObject" 1.0 can still be
    // renamed.
    return a_rContext.AcceptStoredClass("oIApplicationSettingsSection") || oISerializable::FixupClassName(a_rContext);
}
