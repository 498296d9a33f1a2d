#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <cstdint>

// Field-by-field reads and writes of the scene's records (little-endian, no
// padding). Each read answers false when the file held fewer bytes than the
// field; the field then keeps what it held.

// The 64-byte matrix: right, flags word, up, pad, at, pad, position, pad.
bool KSceneReadMatrix(IKFile* a_pFile, GfxMatrix& a_rMatrix);
void KSceneWriteMatrix(IKFile* a_pFile, const GfxMatrix& a_rMatrix);

template<class T>
bool KSceneReadValue(IKFile* a_pFile, T& a_rValue)
{
    T oValue{};
    if (a_pFile->ReadValues(&oValue, int(sizeof(T)), 1) != int(sizeof(T)))
        return false;
    a_rValue = oValue;
    return true;
}
template<class T>
void KSceneWriteValue(IKFile* a_pFile, const T& a_rValue)
{
    a_pFile->WriteValues(&a_rValue, int(sizeof(T)), 1);
}

// A 32-bit object reference into a typed field: with the file's reader the
// object it names when that object is of the field's class, else none; a
// file without a reader (nothing to resolve the word with) gives none.
template<class T>
bool KSceneReadRef(IKFile* a_pFile, T*& a_rpObject)
{
    IKBaseClass* pObject = nullptr;
    if (a_pFile->ReadInt(&pObject) != 4)
        return false;
    a_rpObject = a_pFile->GetReader() ? dynamic_cast<T*>(pObject) : nullptr;
    return true;
}
// Through the file's writer; without one, none is written as -1.
inline void KSceneWriteRef(IKFile* a_pFile, IKBaseClass* a_pObject)
{
    if (!a_pObject && !a_pFile->GetWriter())
    {
        const std::uint32_t uNone = KNoObjectRef;
        a_pFile->WriteValues(&uNone, 4, 1);
        return;
    }
    a_pFile->WriteInt(a_pObject);
}
