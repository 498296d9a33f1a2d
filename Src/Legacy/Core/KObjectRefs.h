#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/IKFile.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>

// Typed object references in records: the 32-bit reference word read into a
// field of one class, and written back.

// With the file's reader: the object the word names when it is of the
// field's class, else none; a file without a reader (nothing to resolve the
// word with) gives none. False when the file ends inside the word.
template<class T>
bool KReadObjectRef(IKFile* a_pFile, T*& a_rpObject)
{
    IKBaseClass* pObject = nullptr;
    if (a_pFile->ReadInt(&pObject) != 4)
        return false;
    a_rpObject = a_pFile->GetReader() ? dynamic_cast<T*>(pObject) : nullptr;
    return true;
}

// dynamic_cast<T*> remembered per class: the objects of one class hold
// their T part at one offset, so the last class met (per T and thread) and
// its answer are kept, and a record run of one class casts once. Null for
// null.
template<class T>
T* KCastRef(IKBaseClass* a_pObject)
{
    if (!a_pObject)
        return nullptr;
    thread_local const std::type_info* s_pType = nullptr;
    thread_local std::ptrdiff_t s_iOffset = 0;
    thread_local bool s_bIsT = false;
    const std::type_info* pType = &typeid(*a_pObject);
    if (pType != s_pType)
    {
        T* pCast = dynamic_cast<T*>(a_pObject);
        s_pType = pType;
        s_bIsT = pCast != nullptr;
        s_iOffset = pCast ? reinterpret_cast<char*>(pCast) - reinterpret_cast<char*>(a_pObject) : 0;
        return pCast;
    }
    return s_bIsT ? reinterpret_cast<T*>(reinterpret_cast<char*>(a_pObject) + s_iOffset) : nullptr;
}

// A loaded object as a T when it is of a kind (class word), else null: as
// IsKindOf then KCastRef, the objects of one class answering both alike, so
// the last class and word met (per T and thread) and the answer are kept.
// Null for null.
template<class T>
T* KCastKindRef(IKBaseClass* a_pObject, std::uint32_t a_uKindWord)
{
    if (!a_pObject)
        return nullptr;
    thread_local const std::type_info* s_pType = nullptr;
    thread_local std::uint32_t s_uWord = 0;
    thread_local std::ptrdiff_t s_iOffset = 0;
    thread_local bool s_bIsT = false;
    const std::type_info* pType = &typeid(*a_pObject);
    if (pType != s_pType || a_uKindWord != s_uWord)
    {
        T* pCast = a_pObject->IsKindOf(a_uKindWord) ? dynamic_cast<T*>(a_pObject) : nullptr;
        s_pType = pType;
        s_uWord = a_uKindWord;
        s_bIsT = pCast != nullptr;
        s_iOffset = pCast ? reinterpret_cast<char*>(pCast) - reinterpret_cast<char*>(a_pObject) : 0;
        return pCast;
    }
    return s_bIsT ? reinterpret_cast<T*>(reinterpret_cast<char*>(a_pObject) + s_iOffset) : nullptr;
}

// Whether a resolved reference may stand in a field that holds objects of
// one kind (class word): none always may.
inline bool KRefIsOfKind(const IKBaseClass* a_pObject, std::uint32_t a_uKindWord)
{
    return !a_pObject || a_pObject->IsKindOf(a_uKindWord);
}

// As KReadObjectRef for a field of objects of one kind (class word): false
// also when the word names an object of another kind (a life word naming a
// group), which a record must not hold; the field is then none.
template<class T>
bool KReadKindRef(IKFile* a_pFile, T*& a_rpObject, std::uint32_t a_uKindWord)
{
    IKBaseClass* pObject = nullptr;
    a_rpObject = nullptr;
    if (a_pFile->ReadInt(&pObject) != 4)
        return false;
    if (!a_pFile->GetReader() || !pObject)
        return true;
    a_rpObject = KCastKindRef<T>(pObject, a_uKindWord);
    return a_rpObject != nullptr;
}

// Through the file's writer; without one, none is written as -1.
inline void KWriteObjectRef(IKFile* a_pFile, IKBaseClass* a_pObject)
{
    if (!a_pObject && !a_pFile->GetWriter())
    {
        const std::uint32_t uNone = KNoObjectRef;
        a_pFile->WriteValues(&uNone, 4, 1);
        return;
    }
    a_pFile->WriteInt(a_pObject);
}
