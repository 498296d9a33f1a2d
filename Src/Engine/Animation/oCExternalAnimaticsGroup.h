#pragma once

#include "Engine/Animation/oCAnimaticsGroup.h"

#include <cstdint>

// A group that another object declares and registers in an animatics set
// at run time (class 220711507, version 1.0, "External Animatic group"):
// the set lists it under an id from -2 down while it is registered (-1
// otherwise) and never owns it. An object stored as "oCAnimaticsGroup" at
// 1.0 or 1.1 loads as this class where the reading member expects it.
class oCExternalAnimaticsGroup : public oCAnimaticsGroup
{
    oMETA_CLASS_DECLARE(oCExternalAnimaticsGroup);

public:
    static constexpr std::uint32_t ClassId = 220711507;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCExternalAnimaticsGroup() = default;
    // A copy is not registered.
    oCExternalAnimaticsGroup(const oCExternalAnimaticsGroup& a_rOther) : oCAnimaticsGroup(a_rOther) {}
    oCExternalAnimaticsGroup& operator=(const oCExternalAnimaticsGroup& a_rOther)
    {
        oCAnimaticsGroup::operator=(a_rOther);
        return *this;
    }
    // A group still registered leaves its set first.
    ~oCExternalAnimaticsGroup() override;

    bool FixupClassName(oSClassRenameContext& a_rContext) override;

    std::int32_t m_iExternalId = -1;
};
