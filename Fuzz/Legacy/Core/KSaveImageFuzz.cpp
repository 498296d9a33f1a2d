// Save images of arbitrary bytes: the whole-image check, reads, seeks and a
// rewrite in place through the block layer.
#include "KLegacyFuzzCard.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    std::vector<std::uint8_t> vImage(a_pData, a_pData + a_uSize);
    {
        KFuzzCardFile oFile(vImage);
        if (oFile.Open("card", 0, 0))
        {
            const bool bValid = oFile.IsValid();
            std::uint8_t aBuffer[600];
            const int iRead = oFile.Read(aBuffer, int(sizeof aBuffer));
            if (bValid && oFile.GetSize() >= int(sizeof aBuffer) && iRead != int(sizeof aBuffer))
                __builtin_trap(); // a checked image reads back
            oFile.Seek(a_uSize > 0 ? a_pData[0] * 3 : 0, 0);
            oFile.Read(aBuffer, 17);
            oFile.Seek(-5, 1);
            oFile.Read(aBuffer, 300);
            char aText[8];
            oFile.GetString(aText, int(sizeof aText));
            oFile.Close();
        }
    }
    {
        KFuzzCardFile oFile(vImage);
        if (oFile.Open("card", 2, 0))
        {
            oFile.Seek(a_uSize > 1 ? a_pData[1] * 5 : 0, 0);
            oFile.Write(a_pData, int(a_uSize < 700 ? a_uSize : 700));
            oFile.Seek(0, 2);
            oFile.Write("tail", 4);
            oFile.Close();
        }
    }
    return 0;
}
