#pragma once

#include <string>

class IKFile;

// The memory-card manager interface, questioned by the save-card operation
// before and during a load or a save, and the maker of card files. The
// operations without a name here are queries whose meaning belongs to a
// platform with memory cards. Slot order is the legacy one.
class CIMCManager
{
public:
    virtual bool Query0(int a_iArgument) = 0;
    virtual bool IsCardMissing() = 0;
    virtual bool Query2() = 0;
    virtual bool IsCardUsable() = 0;
    virtual bool Query4() { return true; }
    // Right after the save-card operation opened the card file for writing.
    virtual bool MountCardFile(IKFile* a_pFile)
    {
        (void)a_pFile;
        return true;
    }
    // After a transfer, before the card file is closed.
    virtual bool CommitCardFile(IKFile* a_pFile)
    {
        (void)a_pFile;
        return true;
    }
    virtual void RefreshState() {}
    virtual int GetFreeSpace() = 0;
    virtual bool StartUp9() = 0;
    virtual bool StartUp10() = 0;
    virtual bool Release() = 0;
    virtual int Query12() = 0;
    virtual bool Query13() = 0;
    virtual bool Query14() = 0;
    virtual bool IsShortOfSpace(int a_iAmount) = 0;
    virtual bool Query16() = 0;
    virtual bool CreateSave() = 0;
    virtual bool RepairSave() = 0;
    // 0 no save, 1 a valid save, 2 a damaged save.
    virtual int GetSaveStatus() = 0;
    virtual bool Query20() = 0;
    virtual bool Query21() = 0;
    virtual ~CIMCManager() = default;
    virtual IKFile* OpenCardFile(const char* a_pName, int a_iMode, int a_iAccess, int a_iSize) = 0;
    virtual int CloseCardFile(IKFile* a_pFile) = 0;

    // The entry of storage kind 2: the card file of the manager's own name
    // (a_pName is not used). A file opened for writing (access 2) is first
    // filled with a_iSize zero bytes; when that fails it is closed and null
    // is answered.
    IKFile* OpenFile(const char* a_pName, int a_iMode, int a_iAccess, int a_iSize);
    // Writes a_iSize zero bytes from offset 0 (8,192 at a time, then the
    // largest power of two not above what remains) and seeks back to 0;
    // false at the first short write.
    static bool Preallocate(IKFile* a_pFile, int a_iSize);
    // Start-up: slot 10, then slot 9.
    bool StartUp()
    {
        const bool bFirst = StartUp10();
        return StartUp9() && bFirst;
    }

protected:
    std::string m_sCardName;
    int m_iReserved = 0;
};

// This platform's card manager: a usable card that is never missing, holds
// no save, has no free room and makes no card file.
class CMCManager : public CIMCManager
{
public:
    bool Query0(int a_iArgument) override
    {
        (void)a_iArgument;
        return true;
    }
    bool IsCardMissing() override { return false; }
    bool Query2() override { return false; }
    bool IsCardUsable() override { return true; }
    int GetFreeSpace() override { return 0; }
    bool StartUp9() override { return true; }
    bool StartUp10() override { return true; }
    bool Release() override { return true; }
    int Query12() override { return 1; }
    bool Query13() override { return true; }
    bool Query14() override { return true; }
    bool IsShortOfSpace(int a_iAmount) override { return a_iAmount >= GetFreeSpace(); }
    bool Query16() override { return true; }
    bool CreateSave() override { return true; }
    bool RepairSave() override { return true; }
    int GetSaveStatus() override { return 0; }
    bool Query20() override { return true; }
    bool Query21() override { return true; }
    IKFile* OpenCardFile(const char* a_pName, int a_iMode, int a_iAccess, int a_iSize) override
    {
        (void)a_pName;
        (void)a_iMode;
        (void)a_iAccess;
        (void)a_iSize;
        return nullptr;
    }
    int CloseCardFile(IKFile* a_pFile) override
    {
        (void)a_pFile;
        return 0;
    }
};
