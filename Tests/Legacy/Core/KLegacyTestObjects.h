/*
 * Gives tests simple objects behind the legacy core's query, loading and saving interfaces, so
 * that a record can be read or written without a whole level. Reader and writer share one naming
 * scheme: the object at index i of m_vObjects is stored as the 32-bit word 0x100 + i. A test must
 * therefore fill both tables in the same order to get the same objects back. The tables hold plain
 * pointers and release nothing, so the objects must outlive their use here.
 */
#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLoadingInterfaces.h"

#include <tuple>
#include <vector>

// Small legacy objects shared by the legacy core tests.

// An object of a chosen class that records the queries it receives and
// answers them with itself (or refuses them).
class KTestQueryOwner : public IKBaseClass
{
public:
    KTestQueryOwner(int a_iCategory, int a_iClassId, bool a_bAnswer = true)
        : m_iCategory(a_iCategory), m_iClassId(a_iClassId), m_bAnswer(a_bAnswer)
    {
    }
    void Clear() override {}
    int GetClassCategory() const override { return m_iCategory; }
    int GetClassId() const override { return m_iClassId; }
    bool QueryObject(int a_iCategory, int a_iClassId, int a_iCount, void* a_pOut) override
    {
        // Recorded before the answer is given, so refused queries are in the list too.
        m_vQueries.emplace_back(a_iCategory, a_iClassId, a_iCount);
        if (m_bAnswer && a_pOut)
            *static_cast<IKBaseClass**>(a_pOut) = this;
        return m_bAnswer;
    }

    int m_iCategory;
    int m_iClassId;
    bool m_bAnswer;
    std::vector<std::tuple<int, int, int>> m_vQueries;
};

// Reference translators over a table of objects: an object is named by
// 0x100 + its index in the table.
class KTestReader : public IKLoadingInterfaces
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 7; }
    int ReadObjectRef(IKFile* a_pFile, IKBaseClass** a_ppObject) override
    {
        // Starts at 0 so that a read which delivers nothing leaves a word below 0x100, which
        // resolves to null.
        std::uint32_t uWord = 0;
        const int iRead = a_pFile->Read(&uWord, 4);
        // The lower bound is tested first because the subtraction is unsigned and would wrap. With
        // three objects, 0x102 gives index 2 and 0x103 gives null.
        if (a_ppObject)
            *a_ppObject = uWord >= 0x100 && uWord - 0x100 < m_vObjects.size() ? m_vObjects[uWord - 0x100] : nullptr;
        return iRead;
    }
    int ReadObjectRefs(IKFile* a_pFile, IKBaseClass** a_ppObjects, int a_iCount) override
    {
        int iTotal = 0;
        for (int i = 0; i < a_iCount; ++i)
            iTotal += ReadObjectRef(a_pFile, &a_ppObjects[i]);
        return iTotal;
    }
    int ReadNamedRef(IKFile* a_pFile, void** a_ppResource) override
    {
        (void)a_pFile;
        *a_ppResource = nullptr;
        // Takes no bytes from the file, matching WriteNamedRef, which writes none.
        return 0;
    }
    std::vector<IKBaseClass*> m_vObjects;
};

class KTestWriter : public IKSavingInterfaces
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 6; }
    void RegisterObject(IKBaseClass* a_pObject, IKBaseClass* a_pOwner) override
    {
        m_vRegistered.emplace_back(a_pObject, a_pOwner);
    }
    int WriteObjectRef(IKFile* a_pFile, IKBaseClass* a_pObject) override
    {
        // Stays in place for an object that is not in the table. The loop does not stop at a
        // match, so an object listed twice is named by its last index.
        std::uint32_t uWord = 0xFFFFFFFFu;
        for (std::size_t i = 0; i < m_vObjects.size(); ++i)
            if (m_vObjects[i] == a_pObject)
                uWord = std::uint32_t(0x100 + i);
        return a_pFile->Write(&uWord, 4);
    }
    int WriteNamedRef(IKFile* a_pFile, void* a_pResource) override
    {
        (void)a_pFile;
        (void)a_pResource;
        return 0;
    }
    std::vector<IKBaseClass*> m_vObjects;
    std::vector<std::pair<IKBaseClass*, IKBaseClass*>> m_vRegistered;
};
