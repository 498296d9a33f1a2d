/*
 * Reads one ini entry per game start and answers scripts whether it holds the expected text. The
 * four stored strings are level data; GameStart turns the first three into m_sValue, and the
 * script methods compare that cached copy without touching the file again. A change to the file or
 * to the names therefore shows only after the next GameStart.
 */
#include "Engine/Editor/oCConfigFileEntryGo.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oResourceRoot.h"
#include "Common/Files/oSIniFile.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCConfigFileEntryGo, oCConfigFileEntryGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)

void oCConfigFileEntryGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCConfigFileEntryGo;
    a_pClass->SetLabel(oSStringRef("Config file entry"));
    a_pClass->SetVersion(1, 0);
    // Level scripts test the entry through its two methods.
    a_pClass->SetFlag(oEMetaItemFlag::ScriptExposed, true);
    oCreateMetaAttribute<oCString, C>(0x8658A84, "m_sFileName", oMETA_OFFSETOF(C, m_sFileName));
    oCreateMetaAttribute<oCString, C>(0x8658A85, "m_sSection", oMETA_OFFSETOF(C, m_sSection));
    oCreateMetaAttribute<oCString, C>(0x8658A86, "m_sEntry", oMETA_OFFSETOF(C, m_sEntry));
    oCreateMetaAttribute<oCString, C>(0x8658A87, "m_sExpectedValue", oMETA_OFFSETOF(C, m_sExpectedValue));
    // The value read is not registered; these methods expose just the outcome of the comparison.
    oCreateMetaMethod<const C, bool>(0x8658A88, "Sc_HasExpectedValue", &C::Sc_HasExpectedValue);
    oCreateMetaMethod<const C, bool>(0x8658A89, "Sc_HasNotExpectedValue", &C::Sc_HasNotExpectedValue);
}

bool oCConfigFileEntryGo::Serialize(oISerializer& a_rSerializer)
{
    // The order is the stored form, and the chain stops at the first field that fails.
    return oCGameObject::Serialize(a_rSerializer) && a_rSerializer.SerializeString(&m_sFileName, nullptr) &&
           a_rSerializer.SerializeString(&m_sSection, nullptr) && a_rSerializer.SerializeString(&m_sEntry, nullptr) &&
           a_rSerializer.SerializeString(&m_sExpectedValue, nullptr);
}

void oCConfigFileEntryGo::AppendLabel(oCTString<char>& a_rOut) const
{
    if (m_sSection.IsEmpty() || m_sEntry.IsEmpty())
    {
        oIImmaterialGo::AppendLabel(a_rOut);
        return;
    }
    a_rOut.Append(m_sSection);
    a_rOut.AppendCStr("-");
    a_rOut.Append(m_sEntry);
}

void oCConfigFileEntryGo::GameStart()
{
    oIImmaterialGo::GameStart();
    // Cleared before any early return, so a restart cannot keep the previous run's value.
    m_sValue = oCString();
    if (m_sFileName.IsEmpty() || m_sSection.IsEmpty() || m_sExpectedValue.IsEmpty())
        return;
    // The name comes from level data: it must stay under the root.
    oSIniFile oIni;
    // The join fills oIni.Path, which both the existence test and GetString depend on, so it has
    // to come first.
    if (!oJoinUnderRoot(oSStringRef(oGetResourceRootPath()), oSStringRef(m_sFileName), oIni.Path) ||
        !oFileExists(oSStringRef(oIni.Path)))
        return;
    oCString sRead;
    if (oIni.GetString(m_sSection.c_str(), m_sEntry.c_str(), sRead))
        m_sValue = sRead;
}

bool oCConfigFileEntryGo::Sc_HasExpectedValue() const
{
    // A failed read leaves an empty value, which differs from a non-empty expected one.
    return oSStringRef(m_sValue) == oSStringRef(m_sExpectedValue);
}

bool oCConfigFileEntryGo::Sc_HasNotExpectedValue() const
{
    return !Sc_HasExpectedValue();
}
