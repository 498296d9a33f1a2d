#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/World/GameObjects/Pointers/oIGoPtr.h"

// Vectors of pointers (oCTVector<oCTGoPtr<T>>) need no operations of their
// own for assignment and removal: the vector's Assign gives each common
// element the source's path through the pointers' assignment (ChangePath:
// a linked element relinks), appends unlinked copies of a longer source and
// destroys the surplus of a shorter one (each destructor tells its owner of
// a held target); RemoveAt destroys one element the same way.

// Keeps the first element of every path (same length and bytes) and
// destroys and removes the later ones, the others keeping their order.
template <class P, class A, int N> void oRemoveDuplicateGoPtrs(oCTVector<P, A, N>& a_rvPointers)
{
    // Removals only touch indices after uKeep, so every uKeep stays valid.
    for (std::uint32_t uKeep = a_rvPointers.Count(); uKeep-- > 0;)
        for (std::uint32_t j = a_rvPointers.Count(); j-- > uKeep + 1;)
            if (a_rvPointers[j] == a_rvPointers[uKeep])
                a_rvPointers.RemoveAt(j);
}
