// Fuzzes the text bank reader: any bytes are read without fault, a bank it
// accepts names only sound files under its folder, and its written text
// reads back to the same text.
#include "Platform/Audio/oAudioBankFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    oSAudioBank oBank;
    std::string sError;
    if (oReadAudioBank(reinterpret_cast<const char*>(a_pData), a_uSize, oBank, sError) != oEAudioResult::Ok)
        return 0;
    for (const oSAudioBankEvent& rEvent : oBank.m_aEvents)
        for (const oSAudioBankSound& rSound : rEvent.m_aSounds)
            if (!oAudioBankFileNameIsSafe(rSound.m_sFile))
                std::abort();
    const std::string sText = oWriteAudioBank(oBank);
    oSAudioBank oAgain;
    if (oReadAudioBank(sText.data(), sText.size(), oAgain, sError) != oEAudioResult::Ok ||
        oWriteAudioBank(oAgain) != sText)
        std::abort();
    return 0;
}
