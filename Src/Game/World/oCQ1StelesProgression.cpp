#include "Game/World/oCQ1StelesProgression.h"

#include "Common/Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQ1StelesProgression, oCQ1StelesProgression::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

void oCQ1StelesProgression::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel("Korvel1 Steles Progressions");
}

bool oCQ1StelesProgression::Serialize(oISerializer& a_rSerializer)
{
    for (std::uint32_t uLevel = 0; uLevel < LevelCount; ++uLevel)
        for (std::uint32_t uStele = 0; uStele < StelesPerLevel; ++uStele)
        {
            std::int32_t& riResult = m_aaiResults[uLevel][uStele];
            if (!a_rSerializer.SerializeInt32(&riResult, nullptr))
                return false;
            riResult = ValidRank(riResult);
        }
    return true;
}

void oCQ1StelesProgression::CopyResultsFrom(const oCQ1StelesProgression& a_rOther)
{
    for (std::uint32_t uLevel = 0; uLevel < LevelCount; ++uLevel)
        for (std::uint32_t uStele = 0; uStele < StelesPerLevel; ++uStele)
            m_aaiResults[uLevel][uStele] = a_rOther.m_aaiResults[uLevel][uStele];
}
