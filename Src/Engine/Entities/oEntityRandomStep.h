#pragma once

#include "Kernel/Math/oRandom.h"
#include "Engine/Entities/oCEntityCpntPersistentData.h"

#include <cstdint>

// The generator the random components draw from, one state per component:
// the engine generator's step on a state of its own, so that components do
// not disturb one another's sequences.

// A state seeded from a_uSeed: the seed stepped once.
inline std::uint32_t oEntityRandomSeededState(std::uint32_t a_uSeed)
{
    return a_uSeed * 214013u + 2531011u;
}

// Steps the state; the 15-bit sample (0 to 32767) of the new state.
inline std::int32_t oEntityRandomStep(std::uint32_t& a_ruState) { return oRandomDraw(a_ruState); }

// The state a spawned random component starts from: its saved seed when
// it has one (its persistent data is of the kind's own record class), else
// a draw of the engine generator.
std::uint32_t oEntityRandomSpawnState(const std::uint32_t* a_puSavedSeed);

// The saved seed of a component whose record is of class T (or derived),
// else null.
template <class T> const std::uint32_t* oEntityRandomSavedSeed(const oCEntityCpntPersistentData* a_pData)
{
    const T* p = dynamic_cast<const T*>(a_pData);
    return p != nullptr ? &p->m_uRandomSeed : nullptr;
}

// Stores a random component's saved state: the base record, then the seed.
bool oSerializeEntityRandomSeed(oCEntityCpntPersistentData& a_rData, std::uint32_t& a_ruSeed,
                                oISerializer& a_rSerializer);
