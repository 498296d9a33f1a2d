#pragma once

#include "Legacy/Core/IKFile.h"

#include <cstdint>
#include <type_traits>

// Little-endian plain values of the sound records; false when the file
// ends first.
template<class T>
bool KSoundRead(IKFile* a_pFile, T& a_rValue)
{
    static_assert(std::is_trivially_copyable_v<T>, "plain values only");
    return a_pFile->ReadValues(&a_rValue, int(sizeof(T)), 1) == int(sizeof(T));
}

template<class T>
bool KSoundWrite(IKFile* a_pFile, const T& a_rValue)
{
    static_assert(std::is_trivially_copyable_v<T>, "plain values only");
    return a_pFile->WriteValues(&a_rValue, int(sizeof(T)), 1) == int(sizeof(T));
}

// Reads a name (a signed 16-bit length, then the characters) into a buffer
// of a_iCapacity bytes; a length of 0 or less gives an empty name. False
// when the file ends first or the name does not fit (a_iCapacity - 1
// characters at most).
bool KSoundReadName(IKFile* a_pFile, char* a_pBuffer, int a_iCapacity);
// Writes a name as KSoundReadName reads it.
bool KSoundWriteName(IKFile* a_pFile, const char* a_pName);

// Registers an object with the registry's saving manager.
void KSoundRegisterForSave(class IKBaseClass* a_pObject);
