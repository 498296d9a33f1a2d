// The string readers of legacy files over arbitrary bytes, into buffers of
// sizes the first byte chooses.
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKFileMem.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// The first byte only steers the run. The remaining bytes become one memory file that the four
// string readers consume in turn, each starting where the last one stopped.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize < 1 || a_uSize > (1u << 20))
        return 0;
    // The low five bits give a size of 0 to 31, and the top three choose the first reader. With
    // 0xA5 the size is 5 and the rounds go to cases 1, 2, 3, 0.
    const int iSize = a_pData[0] & 31;
    CFileInMem oSource;
    if (!oSource.Init(int(a_uSize), 64))
        return 0;
    std::memcpy(oSource.m_pData, a_pData + 1, a_uSize - 1);
    oSource.m_iUsed = int(a_uSize - 1);
    CKFileMem oFile;
    oFile.Open(&oSource, 0, 0);

    // The non-zero fill lets the check in case 0 notice a first read that writes no terminator.
    std::vector<char> vText(std::size_t(iSize) + 1, 'x');
    std::vector<char16_t> vWide(std::size_t(iSize) + 1, u'x');
    for (int i = 0; i < 64 && !oFile.IsEof(); ++i)
    {
        const int iBefore = oFile.Tell();
        switch ((a_pData[0] >> 5) + i & 3)
        {
        case 0:
            oFile.ReadString(vText.data(), iSize);
            if (iSize > 0 && std::memchr(vText.data(), 0, std::size_t(iSize)) == nullptr)
                __builtin_trap(); // the text is terminated within the buffer
            break;
        case 1:
        {
            char* pText = nullptr;
            oFile.ReadStringAlloc(&pText);
            delete[] pText;
            break;
        }
        case 2: oFile.ReadWideString(vWide.data(), iSize); break;
        default:
        {
            char aLine[9];
            oFile.GetString(aLine, 1 + iSize % 8);
            break;
        }
        }
        // A round that consumes nothing ends the loop.
        if (oFile.Tell() == iBefore)
            break;
    }
    return 0;
}
