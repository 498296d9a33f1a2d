#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/IKFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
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
// their T part at one offset, so the last class met (per T, pointer type
// cast from and thread) and its answer are kept, and a record run of one
// class casts once. Null for null. T may be const when the pointer is.
template<class T, class TFrom>
T* KCastRef(TFrom* a_pObject)
{
    if (!a_pObject)
        return nullptr;
    thread_local const std::type_info* s_pType = nullptr;
    thread_local std::ptrdiff_t s_iOffset = 0;
    thread_local bool s_bIsT = false;
    const std::type_info* pType = &typeid(*a_pObject);
    const char* pFrom = reinterpret_cast<const char*>(a_pObject);
    if (pType != s_pType)
    {
        T* pCast = dynamic_cast<T*>(a_pObject);
        s_pType = pType;
        s_bIsT = pCast != nullptr;
        s_iOffset = pCast ? reinterpret_cast<const char*>(pCast) - pFrom : 0;
        return pCast;
    }
    return s_bIsT ? reinterpret_cast<T*>(const_cast<char*>(pFrom + s_iOffset)) : nullptr;
}

// A loaded object as a T when it is of a kind (class word), else null: as
// IsKindOf then KCastRef, the objects of one class answering both alike, so
// the last class and word met (per T and thread) and the answer are kept.
// a_pType, when given, is the object's class as the reference table knows it
// (IKFile::ReadRefs), which spares reading the object. Null for null.
template<class T>
struct KSKindCastMemo
{
    const std::type_info* m_pType = nullptr;
    std::uint32_t m_uWord = 0;
    std::ptrdiff_t m_iOffset = 0;
    bool m_bIsT = false;

    static KSKindCastMemo& Get()
    {
        thread_local KSKindCastMemo s_oMemo;
        return s_oMemo;
    }
};

template<class T>
__attribute__((noinline)) T* KCastKindRefNew(IKBaseClass* a_pObject, std::uint32_t a_uKindWord, const std::type_info* a_pType)
{
    KSKindCastMemo<T>& rMemo = KSKindCastMemo<T>::Get();
    T* pCast = a_pObject->IsKindOf(a_uKindWord) ? dynamic_cast<T*>(a_pObject) : nullptr;
    rMemo.m_pType = a_pType;
    rMemo.m_uWord = a_uKindWord;
    rMemo.m_bIsT = pCast != nullptr;
    rMemo.m_iOffset = pCast ? reinterpret_cast<char*>(pCast) - reinterpret_cast<char*>(a_pObject) : 0;
    return pCast;
}

template<class T>
T* KCastKindRef(IKBaseClass* a_pObject, std::uint32_t a_uKindWord, const std::type_info* a_pType = nullptr)
{
    if (!a_pObject)
        return nullptr;
    const std::type_info* pType = a_pType ? a_pType : &typeid(*a_pObject);
    const KSKindCastMemo<T>& rMemo = KSKindCastMemo<T>::Get();
    if (pType != rMemo.m_pType || a_uKindWord != rMemo.m_uWord) [[unlikely]]
        return KCastKindRefNew<T>(a_pObject, a_uKindWord, pType);
    return rMemo.m_bIsT ? reinterpret_cast<T*>(reinterpret_cast<char*>(a_pObject) + rMemo.m_iOffset) : nullptr;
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
    const std::type_info* pType = nullptr;
    a_rpObject = nullptr;
    if (a_pFile->ReadRefs(&pObject, &pType, 1) != 4)
        return false;
    if (!a_pFile->GetReader() || !pObject)
        return true;
    a_rpObject = KCastKindRef<T>(pObject, a_uKindWord, pType);
    return a_rpObject != nullptr;
}

// The fields of one object record read in order: references of one kind
// (as KReadKindRef), runs of references with their classes (as
// IKFile::ReadRefs) and plain values (as IKFile::ReadValues). Once Holds has
// found the record holding all of its fields, a memory file read through a
// reference table is read in place, each field without its own bounds check
// (the position moves as the fields are read); any other file reads field by
// field through the file.
class KRecordFields
{
public:
    explicit KRecordFields(IKFile* a_pFile) : m_pFile(a_pFile) {}
    KRecordFields(const KRecordFields&) = delete;
    KRecordFields& operator=(const KRecordFields&) = delete;
    ~KRecordFields()
    {
        if (m_pBytes)
            m_pFile->ConsumeMem(m_iRead);
    }

    // Whether the bytes up to the end of the record (the file's record end,
    // else its end) hold a_iBytes, the fields' size; true when they cannot be
    // told. The fields' readers are inlined into each record's Load: there
    // the cursor stays in registers, and a record of a few fields reads at
    // the speed of its loads.
    __attribute__((always_inline)) bool Holds(int a_iBytes)
    {
        if (m_pFile->ReadsInPlace())
        {
            if (const std::uint8_t* pBytes = m_pFile->PeekMemRecord(a_iBytes)) [[likely]]
            {
                m_pBytes = pBytes;
                m_iSize = a_iBytes;
                return true;
            }
        }
        const oSHeld oHeld = HoldsOther(m_pFile, a_iBytes);
        m_pBytes = oHeld.m_pBytes;
        m_iSize = oHeld.m_pBytes ? a_iBytes : 0;
        return oHeld.m_bHolds;
    }

    template<class T>
    __attribute__((always_inline)) bool KindRef(T*& a_rpObject, std::uint32_t a_uKindWord)
    {
        if (!InPlace(4)) [[unlikely]]
            return KindRefThroughFile(m_pFile, a_rpObject, a_uKindWord);
        const std::type_info* pType = nullptr;
        IKBaseClass* pObject = m_pFile->GetRefTable()->Resolve(Word(), pType);
        a_rpObject = pObject ? KCastKindRef<T>(pObject, a_uKindWord, pType) : nullptr;
        return !pObject || a_rpObject;
    }
    __attribute__((always_inline)) bool Refs(IKBaseClass** a_ppObjects, const std::type_info** a_ppTypes, int a_iCount)
    {
        if (!InPlace(std::int64_t(a_iCount) * 4)) [[unlikely]]
            return RefsThroughFile(m_pFile, a_ppObjects, a_ppTypes, a_iCount);
        for (int i = 0; i < a_iCount; ++i)
            a_ppObjects[i] = m_pFile->GetRefTable()->Resolve(Word(), a_ppTypes[i]);
        return a_iCount > 0;
    }
    __attribute__((always_inline)) bool Values(void* a_pValues, int a_iElementSize, int a_iCount)
    {
        const std::int64_t iBytes = std::int64_t(a_iElementSize) * a_iCount;
        if (a_iElementSize <= 0 || a_iCount <= 0 || !InPlace(iBytes)) [[unlikely]]
            return ValuesThroughFile(m_pFile, a_pValues, a_iElementSize, a_iCount);
        std::memcpy(a_pValues, m_pBytes + m_iRead, std::size_t(iBytes));
        m_iRead += int(iBytes);
        return true;
    }

private:
    // The slower paths below are static, so that the reader's cursor never
    // leaves the registers of the Load it is inlined into.
    struct oSHeld
    {
        const std::uint8_t* m_pBytes;
        bool m_bHolds;
    };
    // Holds when the record cannot be read in place at once: whether it
    // holds the fields, and the bytes to read them in place from (or null).
    static __attribute__((noinline)) oSHeld HoldsOther(IKFile* a_pFile, int a_iBytes)
    {
        const std::int64_t iLeft = a_pFile->ReadsInPlace() ? a_pFile->MemRecordBytesLeft() : a_pFile->RecordBytesLeft();
        if (iLeft >= 0 && iLeft < a_iBytes)
            return {nullptr, false};
        return {a_pFile->PeekMem(a_iBytes), true};
    }
    // The fields read through the file (InPlace has consumed what was read
    // in place).
    template<class T>
    static __attribute__((noinline)) bool KindRefThroughFile(IKFile* a_pFile, T*& a_rpObject, std::uint32_t a_uKindWord)
    {
        return KReadKindRef(a_pFile, a_rpObject, a_uKindWord);
    }
    static __attribute__((noinline)) bool RefsThroughFile(IKFile* a_pFile, IKBaseClass** a_ppObjects,
                                                          const std::type_info** a_ppTypes, int a_iCount)
    {
        return a_iCount > 0 && a_pFile->ReadRefs(a_ppObjects, a_ppTypes, a_iCount) == a_iCount * 4;
    }
    static __attribute__((noinline)) bool ValuesThroughFile(IKFile* a_pFile, void* a_pValues, int a_iElementSize,
                                                            int a_iCount)
    {
        const std::int64_t iBytes = std::int64_t(a_iElementSize) * a_iCount;
        return a_pFile->ReadValues(a_pValues, a_iElementSize, a_iCount) == iBytes && iBytes > 0;
    }

    // The next a_iBytes are read in place: the record was found holding
    // them. Otherwise (another file, or more than Holds was told), what is
    // read in place so far is consumed and the fields go through the file.
    __attribute__((always_inline)) bool InPlace(std::int64_t a_iBytes)
    {
        if (m_pBytes && a_iBytes <= m_iSize - m_iRead) [[likely]]
            return true;
        if (m_pBytes)
        {
            m_pFile->ConsumeMem(m_iRead);
            m_pBytes = nullptr;
        }
        return false;
    }
    __attribute__((always_inline)) std::uint32_t Word()
    {
        std::uint32_t uWord = 0;
        std::memcpy(&uWord, m_pBytes + m_iRead, 4);
        m_iRead += 4;
        return uWord;
    }

    IKFile* m_pFile;
    const std::uint8_t* m_pBytes = nullptr;
    int m_iSize = 0;
    int m_iRead = 0;
};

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
