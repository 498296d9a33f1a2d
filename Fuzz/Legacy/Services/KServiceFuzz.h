#pragma once

#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/KClassWord.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

// A memory file opened for reading over a copy of the fuzzer's bytes; false
// when the block cannot be made.
inline bool KServiceFuzzOpen(CFileInMem& a_rRecord, CKFileMem& a_rFile, const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (!a_rRecord.Init(int(a_uSize) + 1, 64))
        return false;
    if (a_uSize != 0)
        std::memcpy(a_rRecord.m_pData, a_pData, a_uSize);
    a_rRecord.m_iUsed = int(a_uSize);
    return a_rFile.Open(&a_rRecord, 0, 0);
}

// Saves the object for a kind into a memory file, runs the step between
// (a stop, say), and reads the saved bytes back with the same kind. The
// saved size goes to a_puBytes. False when the memory file cannot be made
// or either call answers other than 1.
template<class TBetween>
bool KServiceFuzzSaveAndLoad(IKSerializable& a_rObject, int a_iKind, TBetween&& a_rBetween,
                             std::size_t* a_puBytes = nullptr)
{
    CFileInMem oSaved;
    CKFileMem oSaveFile;
    if (!oSaved.Init(16, 64) || !oSaveFile.Open(&oSaved, 1, 0) || a_rObject.Save(&oSaveFile, a_iKind) != 1)
        return false;
    if (a_puBytes)
        *a_puBytes = std::size_t(oSaved.m_iUsed);
    a_rBetween();
    CFileInMem oBack;
    CKFileMem oBackFile;
    return KServiceFuzzOpen(oBack, oBackFile, oSaved.m_pData, std::size_t(oSaved.m_iUsed))
           && a_rObject.Load(&oBackFile, a_iKind) == 1;
}

// Reference words of a fuzzed record and the objects they name, both ways:
// a word not in the table reads as none, an object not in it (or none) is
// written as the no-object word.
class KServiceFuzzReferences : public IKLoadingInterfaces, public IKSavingInterfaces
{
public:
    std::vector<std::pair<std::uint32_t, IKBaseClass*>> m_vObjects;

    void Clear() override {}
    int GetClassCategory() const override { return 0; }
    int GetClassId() const override { return 0; }
    int ReadObjectRef(IKFile* a_pFile, IKBaseClass** a_ppObject) override
    {
        std::uint32_t u = 0;
        if (a_pFile->Read(&u, 4) != 4)
            return 0;
        *a_ppObject = nullptr;
        for (const auto& r : m_vObjects)
            if (r.first == u)
                *a_ppObject = r.second;
        return 4;
    }
    int ReadObjectRefs(IKFile* a_pFile, IKBaseClass** a_ppObjects, int a_iCount) override
    {
        int i = 0;
        for (; i < a_iCount && ReadObjectRef(a_pFile, a_ppObjects + i) == 4; ++i)
        {
        }
        return i * 4;
    }
    int ReadNamedRef(IKFile*, void**) override { return 0; }
    void RegisterObject(IKBaseClass*, IKBaseClass*) override {}
    int WriteObjectRef(IKFile* a_pFile, IKBaseClass* a_pObject) override
    {
        std::uint32_t u = KNoObjectRef;
        for (const auto& r : m_vObjects)
            if (a_pObject && r.second == a_pObject)
                u = r.first;
        return a_pFile->Write(&u, 4);
    }
    int WriteNamedRef(IKFile*, void*) override { return 0; }
};
