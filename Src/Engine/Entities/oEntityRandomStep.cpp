/*
 * Chooses the starting state of a random component and stores its seed after the base record.
 */
#include "Engine/Entities/oEntityRandomStep.h"

#include "Kernel/Serialize/oISerializer.h"

std::uint32_t oEntityRandomSpawnState(const std::uint32_t* a_puSavedSeed)
{
    // A saved seed of 0 still counts as saved, because the test is on the pointer. It gives state
    // 2531011.
    return oEntityRandomSeededState(a_puSavedSeed != nullptr ? *a_puSavedSeed : std::uint32_t(oRand()));
}

bool oSerializeEntityRandomSeed(oCEntityCpntPersistentData& a_rData, std::uint32_t& a_ruSeed,
                                oISerializer& a_rSerializer)
{
    // The qualified call bypasses virtual dispatch, so a derived record's own Serialize can use
    // this helper without calling itself again.
    return a_rData.oCEntityCpntPersistentData::Serialize(a_rSerializer) &&
           a_rSerializer.SerializeUInt32(&a_ruSeed, nullptr);
}
