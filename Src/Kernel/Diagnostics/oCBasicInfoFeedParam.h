#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Diagnostics/oIInfoFeedParam.h"

// Collects entries as name/value pairs: quoted ones and plain ones apart.
class oCBasicInfoFeedParam : public oIInfoFeedParam
{
public:
    struct oSEntry
    {
        oCString m_sName;
        oCString m_sValue;
    };

    void WriteQuoted(const oCString& a_sName, const oCString& a_sValue) override;
    void Write(const oCString& a_sName, const oCString& a_sValue) override;

    oCTVector<oSEntry> m_aQuoted;
    oCTVector<oSEntry> m_aPlain;
};
