/*
 * Provides minimal attribute, property and method classes that can be registered and queried but
 * do no work when read, written or invoked. A separate user-data class logs its own reset and
 * destruction, so tests can check the order of those events.
 */
#pragma once

#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaAttribute.h"
#include "Common/Reflection/oIMetaCall.h"
#include "Common/Reflection/oIMetaItemUserData.h"
#include "Common/Reflection/oIMetaProperty.h"
#include "Common/Reflection/oMetaAlloc.h"

#include <string>
#include <vector>

// Small concrete members for tests: the member classes proper come with the
// member registration code.

class oCTestAttribute : public oIMetaAttribute
{
public:
    oCTestAttribute(oIMetaType* a_pType, std::uint32_t a_uOffset)
    {
        // Assigned in the body because inherited fields cannot appear in this constructor's
        // initialiser list.
        m_pValueType = a_pType;
        m_uOffset = a_uOffset;
    }
};

class oCTestProperty : public oIMetaProperty
{
public:
    // The flags decide only what the property reports; neither needs a real accessor behind it.
    oCTestProperty(bool a_bGetter, bool a_bSetter) : m_bGetter(a_bGetter), m_bSetter(a_bSetter) {}
    bool HasGetter() const override { return m_bGetter; }
    bool HasSetter() const override { return m_bSetter; }
    // Leaves the variant as it was, so a caller sees no value from here.
    void GetValue(void*, oCVariant&, std::int32_t, std::int32_t) override {}
    void SetValue(void*, const oCVariant&, std::int32_t, std::int32_t) override {}

    bool m_bGetter;
    bool m_bSetter;
};

class oCTestMethod : public oIMetaMethod
{
public:
    bool IsConst() const override { return false; }
    void Invoke(void*, const oCTVector<oCVariant>*, oCVariant*) override {}
};

// Records the order in which records are reset and destroyed.
class oCTestUserData : public oIMetaItemUserData
{
public:
    oCTestUserData(std::uint32_t a_uKind, std::vector<std::string>* a_pLog, const char* a_szName)
        : oIMetaItemUserData(a_uKind), m_pLog(a_pLog), m_sName(a_szName)
    {
    }
    // Writes through the borrowed pointer, so the log must outlive each record that uses it.
    ~oCTestUserData() override { m_pLog->push_back("delete " + m_sName); }
    void OnReset() override { m_pLog->push_back("reset " + m_sName); }

    std::vector<std::string>* m_pLog;
    std::string m_sName;
};

// Text of an engine string for comparisons.
template<class S>
std::string oTestText(const S& a_rString)
{
    return std::string(a_rString.GetText(), a_rString.Length());
}
