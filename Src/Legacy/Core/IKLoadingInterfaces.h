#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/KRefTable.h"

#include <cstdint>

// The two sides of object references in legacy files: a file being read
// carries the loading manager's reading side, a file being written the
// saving manager's writing side (IKFile::ReadInt, WriteInt). Every operation
// answers the bytes it read or wrote.

class IKLoadingInterfaces : public IKBaseClass
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(KInterfaceCategory, 36);

    bool IsKindOf(std::uint32_t a_uClassWord) const override { return a_uClassWord == ClassWord; }
    // Reads one reference word and turns it into the object it names (null
    // for none).
    virtual int ReadObjectRef(IKFile* a_pFile, IKBaseClass** a_ppObject) = 0;
    virtual int ReadObjectRefs(IKFile* a_pFile, IKBaseClass** a_ppObjects, int a_iCount) = 0;
    // Reads a name and finds the graphics resource of that name.
    virtual int ReadNamedRef(IKFile* a_pFile, void** a_ppResource) = 0;

    // The loading manager, whose reference reads are final and resolve by
    // its reference table alone: files read its references through the
    // table without the virtual calls (IKFile::ReadInt). Null for other
    // readers.
    const KSRefTable* GetRefTable() const { return m_pRefTable; }

protected:
    const KSRefTable* m_pRefTable = nullptr;
};

class IKSavingInterfaces : public IKBaseClass
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(KInterfaceCategory, 37);

    bool IsKindOf(std::uint32_t a_uClassWord) const override { return a_uClassWord == ClassWord; }
    virtual void RegisterObject(IKBaseClass* a_pObject, IKBaseClass* a_pOwner) = 0;
    virtual void SetCurrentSector(int a_iSector) { (void)a_iSector; }
    virtual std::int8_t GetCurrentSector() const { return -1; }
    virtual bool IsRegistered(const IKBaseClass* a_pObject) const
    {
        (void)a_pObject;
        return false;
    }
    virtual int Reserved() { return 0; }
    virtual int GetState() const { return 1; }
    // Writes the reference word of an object (-1 for null).
    virtual int WriteObjectRef(IKFile* a_pFile, IKBaseClass* a_pObject) = 0;
    // The reference words of a_iCount objects, one by one through
    // WriteObjectRef.
    virtual int WriteObjectRefs(IKFile* a_pFile, IKBaseClass* const* a_ppObjects, int a_iCount)
    {
        int iTotal = 0;
        for (int i = 0; i < a_iCount && a_ppObjects; ++i)
            iTotal += WriteObjectRef(a_pFile, a_ppObjects[i]);
        return iTotal;
    }
    virtual int WriteNamedRef(IKFile* a_pFile, void* a_pResource) = 0;
    // True while the declarations only list who takes part in a save kind
    // (a saved list being checked before it is read): a DeclareSave then
    // registers as usual but changes nothing of its object.
    virtual bool IsListingOnly() const { return false; }
};
