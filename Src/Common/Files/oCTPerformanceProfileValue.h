#pragma once

#include "Common/Files/oIPerformanceProfileValue.h"
#include "Common/Files/oTSerializeArray.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <cstdint>
#include <cstdio>

// One value of T per performance profile (oIPerformanceProfileValue.h), 0
// by default. Stored as the engine's fixed array of ten elements. The
// reflected classes are oCFloatPerformanceProfileValue,
// oCIntPerformanceProfileValue and oCBoolPerformanceProfileValue.
template<class T>
class oCTPerformanceProfileValue : public oIPerformanceProfileValue
{
public:
    static constexpr std::uint32_t FirstMemberId = 328095207;

    bool Serialize(oISerializer& a_rSerializer) override
    {
        return oTSerializeArray(a_rSerializer, m_atValues, "m_atValues");
    }

    // Every profile's value set to a_tValue.
    void SetAll(const T& a_tValue)
    {
        for (T& rValue : m_atValues)
            rValue = a_tValue;
    }

    T m_atValues[oPERFORMANCE_PROFILE_COUNT] = {};

protected:
    // One member per profile: id FirstMemberId + i, name "m_atValues[i]",
    // labelled with the profile's label. C is the reflected class.
    template<class C>
    static void RegisterProfileMembers()
    {
        const std::uint32_t uOffset = oMETA_OFFSETOF(C, m_atValues);
        for (std::uint32_t i = 0; i < oPERFORMANCE_PROFILE_COUNT; ++i)
        {
            char acName[32];
            std::snprintf(acName, sizeof(acName), "m_atValues[%u]", i);
            oCreateMetaAttribute<T, C>(FirstMemberId + i, oSStringRef(acName),
                                       uOffset + i * static_cast<std::uint32_t>(sizeof(T)))
                ->SetLabel(oSStringRef(oGetPerformanceProfileLabel(i)));
        }
    }
};
