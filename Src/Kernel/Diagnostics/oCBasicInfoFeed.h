#pragma once

#include "Kernel/Diagnostics/oIInfoFeed.h"

// A feed with fixed text: it reports one entry, "Value", with its value.
class oCBasicInfoFeed : public oIInfoFeed
{
public:
    oCBasicInfoFeed() = default;
    explicit oCBasicInfoFeed(const oCString& a_sName) : m_sName(a_sName) {}
    oCBasicInfoFeed(const oCString& a_sName, const oCString& a_sValue) : m_sName(a_sName), m_sValue(a_sValue) {}

    const oCString& GetName() const override { return m_sName; }
    void Report(oIInfoFeedParam& a_rParam) override;

    oCString m_sName;
    oCString m_sValue;
};
