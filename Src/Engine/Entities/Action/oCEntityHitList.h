#pragma once

#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

class oCEntity;

// The entities an attack has already hit (or spares), each followed to its
// despawn: a despawned entity leaves the list, so that another entity made
// later at the same address is not taken for it. Entities must despawn
// before they are destroyed (spawners do). Main thread only.
class oCEntityHitList
{
public:
    oCEntityHitList() = default;
    oCEntityHitList(const oCEntityHitList&) = delete;
    oCEntityHitList& operator=(const oCEntityHitList&) = delete;
    ~oCEntityHitList() { Clear(); }

    bool Contains(const oCEntity* a_pEntity) const;
    // False when it was there already.
    bool Add(oCEntity* a_pEntity);
    void Clear();
    // The entries of a_rOther replace these (a_rOther keeps its own).
    void CopyFrom(const oCEntityHitList& a_rOther);
    std::uint32_t Count() const { return m_vpEntities.Count(); }
    oCEntity* operator[](std::uint32_t a_uIndex) const { return m_vpEntities[a_uIndex]; }

private:
    static void OnDespawned(void* a_pThis, oCEntity& a_rEntity);

    oCTVector<oCEntity*> m_vpEntities;
};
