#pragma once

#include "Kernel/Containers/oSContainerElement.h"
#include "Engine/Animation/oCAnimatic.h"

#include <cstdint>

class oCAnimaticsGroup;

// One alternate of an animatics group (class 109162379, version 1.0,
// "Animatic"): an animatic with the probability files keep for it (only
// read to build the defaults of groups stored at 1.0) and the group whose
// list holds it (not stored). Stored form: the animatic's, then the
// probability.
class oCAlternateAnimatic : public oCAnimatic
{
    oMETA_CLASS_DECLARE(oCAlternateAnimatic);

public:
    static constexpr std::uint32_t ClassId = 109162379;
    // The reflected "Probability" (the group's default weight of this alternate).
    static constexpr std::uint32_t DefaultProbabilityMemberId = 0x0681A7B3;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCAlternateAnimatic() = default;
    // Copies what the animatic copies and the probability; the group stays
    // unset.
    oCAlternateAnimatic(const oCAlternateAnimatic& a_rOther);
    oCAlternateAnimatic& operator=(const oCAlternateAnimatic& a_rOther);

    bool Serialize(oISerializer& a_rSerializer) override;
    // "group(path)", or "(path)" without a group.
    void AppendLabel(oCTString<char>& a_rOut) const override;
    // "group:path", or "path" without a group.
    void AppendName(oCTString<char>& a_rOut) const override;

    // Gives the animatic another clip reference (folder, path and empty flag
    // copied); an animatic that held a clip is deactivated first and
    // activated again, whose result is returned (false otherwise, and when
    // the deactivation destroyed the animatic: nothing is changed then).
    bool ReplaceClipReference(const oCResourceRef& a_rReference);

    // The group's default probability of this alternate (1 when the group
    // does not list it) and its setter (nothing then).
    float _Ui_GetDefaultProbability() const;
    void _Ui_SetDefaultProbability(float a_fValue);

    float m_fAlternateProbability = 1.0f;
    oCAnimaticsGroup* m_pGroup = nullptr;
};

oCONTAINER_OBJECT_POINTER(oCAlternateAnimatic);
