#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>

class oISerializer;

// A reference to a resource (a level file) with a unique identifier of four
// words. Links between levels and level identifiers are made of these. Two
// values name the same level when their references are equal (same empty
// flag, category and path byte for byte); the identifier takes no part in
// equality or order.
class oCResourceUniqueId
{
    oMETA_CLASS_DECLARE(oCResourceUniqueId);

public:
    static constexpr std::uint32_t ClassId = 105465753;

    oCResourceUniqueId() = default;
    explicit oCResourceUniqueId(const oCResourceRef& a_rRef) : m_oRef(a_rRef) {}

    // The word 1 (read and ignored), the reference ("m_oRef": category and
    // path; the empty flag recomputed), then the four words "m_u32Val1" to
    // "m_u32Val4". Any failing step fails the call.
    bool Serialize(oISerializer& a_rSerializer);

    bool IsIdZero() const { return m_au32Id[0] == 0 && m_au32Id[1] == 0 && m_au32Id[2] == 0 && m_au32Id[3] == 0; }

    oCResourceRef m_oRef;
    std::uint32_t m_au32Id[4] = {0, 0, 0, 0};
};

oCONTAINER_SELF(oCResourceUniqueId);

// Byte order of the categories, then of the paths (unsigned characters; the
// shorter text first when one is a prefix of the other): negative, 0 or
// positive.
int oCompareResourceUniqueIds(const oCResourceUniqueId& a_rA, const oCResourceUniqueId& a_rB);
// Sorts a list in that order.
void oSortResourceUniqueIds(oCTVector<oCResourceUniqueId>& a_rvList);
// Whether some element's reference equals a_rRef.
bool oContainsResourceRef(const oCTVector<oCResourceUniqueId>& a_rvList, const oCResourceRef& a_rRef);
