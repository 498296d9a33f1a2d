/*
 * Opens a card file through the derived manager's OpenCardFile and, for writing, fills it with
 * zeros before handing it over.
 */
#include "Legacy/Core/CMCManager.h"

#include "Legacy/Core/IKFile.h"

#include <cstdint>

IKFile* CIMCManager::OpenFile(const char* a_pName, int a_iMode, int a_iAccess, int a_iSize)
{
    (void)a_pName;
    IKFile* pFile = OpenCardFile(m_sCardName.c_str(), a_iMode, a_iAccess, a_iSize);
    if (pFile && a_iAccess == IKFile::AccessWrite && !Preallocate(pFile, a_iSize))
    {
        CloseCardFile(pFile);
        return nullptr;
    }
    return pFile;
}

bool CIMCManager::Preallocate(IKFile* a_pFile, int a_iSize)
{
    static const std::uint8_t s_aZeros[8192] = {};
    if (!a_pFile)
        return false;
    a_pFile->Seek(0, 0);
    int iLeft = a_iSize;
    // A size of zero or less writes nothing and succeeds.
    while (iLeft > 0)
    {
        // With 5000 left, the chunks are 4096, 512, 256, 128 and 8.
        int iChunk = 8192;
        while (iChunk > iLeft)
            iChunk >>= 1;
        if (a_pFile->Write(s_aZeros, iChunk) != iChunk)
            return false;
        iLeft -= iChunk;
    }
    a_pFile->Seek(0, 0);
    return true;
}
