#pragma once

#include "Common/Reflection/oIMetaMember.h"

// Base of methods and free functions. Besides its name a call keeps a short
// name: the name without its editor or script prefix ("Sc_Show" gives
// "Show"), from which its label is derived.
class oIMetaCall : public oIMetaMember
{
public:
    oIMetaCall() : oIMetaMember(false, true) {}

    void Reset() override;
    // Stores the name and the short name.
    void SetName(const oSStringRef& a_rName) override;

    const oCTString<char>& GetShortName() const { return m_sShortName; }

protected:
    oCTString<char> m_sShortName;
};

// A call member bound to an object of the owning class.
class oIMetaMethod : public oIMetaCall
{
public:
    oEMetaItemKind GetKind() const override { return oEMetaItemKind::Method; }
};

// A call member that needs no object.
class oIMetaFunction : public oIMetaCall
{
public:
    oEMetaItemKind GetKind() const override { return oEMetaItemKind::Function; }
};
