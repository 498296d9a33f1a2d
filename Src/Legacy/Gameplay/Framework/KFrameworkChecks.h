#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/KObjectRefs.h"

#include <cstdint>
#include <string>

// Checks the hook framework makes of what a level file linked: references a
// class uses without a test must name an object once the file is read
// (checked at Prepare), and the lists that data chains must end.

// The longest list of hooks, lives, bundles or sibling groups a level can
// chain (every object of a level at most once), and the deepest group tree.
constexpr std::uint32_t KMaxFrameworkList = 1u << 18;
constexpr int KMaxGroupDepth = 256;

// True when the field names an object; otherwise reports "<class word>
// #<index>: <field> names no object" (the index among the loaded level's
// objects of that class, -1 when it is not one of them) and answers false.
bool KReportMissingRef(const IKBaseClass* a_pOwner, const char* a_pFieldName);
inline bool KRequireRef(const IKBaseClass* a_pOwner, const void* a_pField, const char* a_pFieldName)
{
    return a_pField || KReportMissingRef(a_pOwner, a_pFieldName);
}
// The last report of a failed framework check on this thread (empty before
// the first).
const std::string& KFrameworkLastError();
void KFrameworkReport(const IKBaseClass* a_pOwner, const char* a_pWhat);

// Whether the list from a_pHead, chained by a_fnNext, ends within
// KMaxFrameworkList objects (a list that comes back on itself does not).
template<class T, class TNext>
bool KFrameworkListEnds(const T* a_pHead, TNext a_fnNext)
{
    // Two cursors: the fast one meets the slow one only on a loop.
    const T* pSlow = a_pHead;
    const T* pFast = a_pHead;
    for (std::uint32_t uCount = 0; pFast; ++uCount)
    {
        pFast = a_fnNext(pFast);
        if (!pFast)
            return true;
        pFast = a_fnNext(pFast);
        pSlow = a_fnNext(pSlow);
        if (pFast == pSlow || uCount > KMaxFrameworkList)
            return false;
    }
    return true;
}

// A reference read as part of a run (IKFile::ReadInts, ReadRefs with the
// object's class) taken into a field of one kind: false when it names an
// object of another kind.
template<class T>
bool KTakeKindRef(IKBaseClass* a_pObject, T*& a_rpField, std::uint32_t a_uKindWord,
                  const std::type_info* a_pType = nullptr)
{
    a_rpField = nullptr;
    if (!a_pObject)
        return true;
    a_rpField = KCastKindRef<T>(a_pObject, a_uKindWord, a_pType);
    return a_rpField != nullptr;
}
