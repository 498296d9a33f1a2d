#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/IKFile.h"

#include <cstdint>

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
