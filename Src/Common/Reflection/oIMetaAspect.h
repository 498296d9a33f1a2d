#pragma once

#include "Common/Reflection/oIMetaMember.h"

#include <cstdint>

// A named view under which a class offers its fields and adapters: every
// field and adapter of a class belongs to exactly one aspect. Every class
// tree shares the default aspect of its root ("Default aspect", the only
// aspect whose default marker is set); further aspects group adapters that
// present a value another way (editor handles, graph nodes). Subjects carry
// an aspect, and adapters are looked up by interface and aspect.
class oIMetaAspect : public oIMetaMember
{
public:
    // An aspect is neither shown as a member nor published to scripts.
    oIMetaAspect() : oIMetaMember(false, false) {}

    oEMetaItemKind GetKind() const override { return oEMetaItemKind::Aspect; }
    // How many elements the aspect presents for a value; 1 here.
    virtual std::int32_t GetElementCount(std::int32_t a_iContext);
    // Acts on one element; does nothing here. The editor tools that call it
    // give the two words their meaning.
    virtual void HandleElement(void* a_pFirst, void* a_pSecond);
    // Whether the aspect handles the member with this identifier; false here.
    virtual bool HandlesMember(std::uint32_t a_uMemberId);

    // Set only on the aspect a root class creates for itself at start-up.
    bool IsDefault() const { return m_bDefault != 0; }

    std::uint8_t m_bDefault = 0;
};

// The plain aspect; the default aspect of every root class is one of these
// with its default marker set.
class oCBasicMetaAspect : public oIMetaAspect
{
public:
    // A new aspect on the aligned heap.
    static oCBasicMetaAspect* Create();
};
