/*
 * Looks up a command line switch when the game starts and answers script questions from the
 * remembered text. GameStart puts either the text after the switch or the NotFound marker into
 * m_sFoundValue. The presence methods compare that text with the marker, the value methods with
 * m_sArgExpectedValue. Changing m_sArgName later therefore does not renew the look-up until the
 * next GameStart.
 */
#include "Engine/World/GameObjects/Periphery/oCCommandLineArgGo.h"

#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCCommandLineArgGo, oCCommandLineArgGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)

void oCCommandLineArgGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCCommandLineArgGo;
    a_pClass->SetLabel(oSStringRef("Command line argument"));
    a_pClass->SetVersion(1, 0);
    // Level scripts ask about the command line through its four methods.
    a_pClass->SetFlag(oEMetaItemFlag::ScriptExposed, true);
    oCreateMetaAttribute<oCString, C>(140872317, "m_sArgName", oMETA_OFFSETOF(C, m_sArgName));
    oCreateMetaAttribute<oCString, C>(140872318, "m_sArgExpectedValue", oMETA_OFFSETOF(C, m_sArgExpectedValue));
    oCreateMetaMethod<const C, bool>(140872319, "Sc_IsInCommandLine", &C::Sc_IsInCommandLine);
    oCreateMetaMethod<const C, bool>(140872322, "Sc_IsNotInCommandLine", &C::Sc_IsNotInCommandLine);
    oCreateMetaMethod<const C, bool>(140872320, "Sc_HasExpectedValue", &C::Sc_HasExpectedValue);
    oCreateMetaMethod<const C, bool>(140872321, "Sc_HasNotExpectedValue", &C::Sc_HasNotExpectedValue);
}

bool oCCommandLineArgGo::Serialize(oISerializer& a_rSerializer)
{
    return oCGameObject::Serialize(a_rSerializer) && a_rSerializer.SerializeString(&m_sArgName, nullptr) &&
           a_rSerializer.SerializeString(&m_sArgExpectedValue, nullptr);
}

void oCCommandLineArgGo::GetDisplayName(oCString& a_rOut) const
{
    // The equals sign is added even without an expected value, so "-dev" alone is shown as
    // "-dev=".
    if (!m_sArgName.IsEmpty())
    {
        a_rOut.Append(m_sArgName);
        a_rOut.Append(oSStringRef("="));
        if (!m_sArgExpectedValue.IsEmpty())
            a_rOut.Append(m_sArgExpectedValue);
        return;
    }
    if (!GetName().IsEmpty())
    {
        a_rOut.Append(GetName());
        return;
    }
    oIMetaClass* pClass = GetMetaClass();
    a_rOut.Append(pClass->GetLabel().IsEmpty() ? pClass->GetName() : pClass->GetLabel());
}

void oCCommandLineArgGo::GameStart()
{
    oCGameObject::GameStart();
    // An empty switch begins every argument: the executable path's text.
    const char* pValue = oGetCommandLineValue(m_sArgName.c_str());
    // Null means that no argument matched, while an empty text is a match with nothing after the
    // switch. For "-tam=" the argument "-tam=7" gives "7" and a bare "-tam=" gives the empty text.
    if (pValue)
        m_sFoundValue = oCString(pValue);
    else
        m_sFoundValue = oCString(NotFound);
}

bool oCCommandLineArgGo::Sc_IsInCommandLine() const
{
    return !Sc_IsNotInCommandLine();
}

bool oCCommandLineArgGo::Sc_IsNotInCommandLine() const
{
    return oSStringRef(m_sFoundValue) == oSStringRef(NotFound);
}

bool oCCommandLineArgGo::Sc_HasExpectedValue() const
{
    // Without the name test, an object with neither text set would match before its first start,
    // as empty equals empty. With "-dev" and no expected value, the argument "-dev" matches but
    // "-dev2" does not, because "2" was found.
    return !m_sArgName.IsEmpty() && oSStringRef(m_sFoundValue) == oSStringRef(m_sArgExpectedValue);
}

bool oCCommandLineArgGo::Sc_HasNotExpectedValue() const
{
    // This is also true when the switch is unset or was not found, so it does not prove that a
    // switch was given.
    return !Sc_HasExpectedValue();
}
