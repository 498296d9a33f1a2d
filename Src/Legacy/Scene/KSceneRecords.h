#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <cstdint>
#include <string>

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

// References: the core's typed reads and writes.
template<class T>
bool KSceneReadRef(IKFile* a_pFile, T*& a_rpObject)
{
    return KReadObjectRef(a_pFile, a_rpObject);
}
inline void KSceneWriteRef(IKFile* a_pFile, IKBaseClass* a_pObject)
{
    KWriteObjectRef(a_pFile, a_pObject);
}

// A name field: a signed 16-bit length and that many characters; a length
// of 0 or below gives the empty name, and the name ends at its first zero
// (as in the text buffer the records were written from). False, with the
// name unchanged, when the length is a_iLimit or more or the file ends
// inside the field.
bool KSceneReadName(IKFile* a_pFile, int a_iLimit, std::string& a_rName);
