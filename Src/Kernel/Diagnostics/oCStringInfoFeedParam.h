#pragma once

#include "Kernel/Diagnostics/oIInfoFeedParam.h"

// Writes entries straight into a text (not owned), one line each:
// " * name : 'value'" for quoted entries, " * name : value" for the others.
// Nothing is escaped.
class oCStringInfoFeedParam : public oIInfoFeedParam
{
public:
    explicit oCStringInfoFeedParam(oCString* a_psTarget) : m_psTarget(a_psTarget) {}
    oCStringInfoFeedParam(const oCStringInfoFeedParam& a_rOther) : oIInfoFeedParam(), m_psTarget(a_rOther.m_psTarget) {}

    void WriteQuoted(const oCString& a_sName, const oCString& a_sValue) override;
    void Write(const oCString& a_sName, const oCString& a_sValue) override;

private:
    oCString* m_psTarget;
};
