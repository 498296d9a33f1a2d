#pragma once

#include "Common/Reflection/oIMetaMember.h"

// A view under which a class offers adapters (the default aspect, editing
// aspects). Every class tree shares the default aspect of its root.
class oIMetaAspect : public oIMetaMember
{
public:
    oIMetaAspect() : oIMetaMember(true, false) {}

    oEMetaItemKind GetKind() const override { return oEMetaItemKind::Aspect; }
};

// The plain aspect; the default aspect of every root class is one of these
// with its default marker set.
class oCBasicMetaAspect : public oIMetaAspect
{
public:
    // A new aspect on the aligned heap.
    static oCBasicMetaAspect* Create();

    bool IsDefault() const { return m_bDefault != 0; }

    std::uint8_t m_bDefault = 0;
};
