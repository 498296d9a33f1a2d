// Fuzzes bank set files: the input is read as a bank set in the resource
// root (beside a small valid bank and its tone, and a file outside the
// root), its lookups are asked, it is unloaded; then the cooker checks the
// same text against a cooked folder and cooks it there. A bank set never
// loads a bank from outside the root and the cooker never writes outside
// its target folder.
#include "Engine/Audio/oCFModEventCooker.h"
#include "Engine/Audio/oCFModEventProject.h"
#include "Common/Files/oSArchiveEntry.h"
#include "Platform/Audio/oAudioBankFile.h"
#include "Platform/Audio/oAudioDecoder.h"
#include "oFModAudioFuzz.h"

#include <filesystem>

namespace
{
void BankSetFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

std::string BankSetFuzzNative(const std::string& a_sName)
{
    std::string s = oFuzzResourceRoot() + a_sName;
    for (char& c : s)
        if (c == '\\')
            c = '/';
    return s;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oFModFuzzModule();
    std::filesystem::create_directories(BankSetFuzzNative("Audio/FR"));
    const std::vector<uint8_t> aTone = oEncodeWav16(oMakeTone(440.0f, 0.5f, 48000, 1, 480));
    oFuzzWriteFile(BankSetFuzzNative("Audio/tone.wav"), aTone.data(), aTone.size());
    oSAudioBank oBank;
    oSAudioBankEvent oEvent;
    oEvent.m_sPath = "event:/vo/Line_EN_";
    oEvent.m_oGuid.m_uData1 = 1;
    oEvent.m_aSounds.push_back({"tone.wav", 1.0f, false});
    oBank.m_aEvents.push_back(oEvent);
    const std::string sBank = oWriteAudioBank(oBank);
    oFuzzWriteFile(BankSetFuzzNative("Audio/Main.bank"), sBank.data(), sBank.size());
    oFuzzWriteFile(BankSetFuzzNative("Audio/FR/Voice.bank"), sBank.data(), sBank.size());
    oFuzzWriteFile(oFuzzFolder() + "Outside.bank", sBank.data(), sBank.size());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    oCFModModule& rModule = oFModFuzzModule();
    const std::string sSet = BankSetFuzzNative("Audio/Fuzz.bankset");
    oFuzzWriteFile(sSet, a_pData, a_uSize);
    oSArchiveEntry oEntry;
    oEntry.m_sSourcePath = sSet.c_str();
    oCFModEventProject* pSet = static_cast<oCFModEventProject*>(oGetFModEventProjectLibrary().AllocResource());
    pSet->m_pEntry = &oEntry;
    // No delegate here destroys the set.
    BankSetFuzzCheck(pSet->ReadFile(pSet->GetFilePath()) != oCFModEventProject::oERead::SetGone);
    for (uint32_t i = 0; i < pSet->GetBanks().Count(); ++i)
    {
        const std::string& rPath = pSet->GetBanks()[i]->GetPathText();
        BankSetFuzzCheck(rPath.find("Outside") == std::string::npos);
    }
    pSet->FindEvent("vo/Line_LOC_");
    pSet->FindEvent("event:/vo/Line_EN_");
    pSet->GetEventByIndex(0);
    BankSetFuzzCheck(pSet->Unload());
    int32_t iBanks = -1;
    rModule.GetStudioSystem()->GetBankCount(&iBanks);
    BankSetFuzzCheck(iBanks == 0);
    pSet->m_pEntry = nullptr;
    oGetFModEventProjectLibrary().FreeResource(pSet);

    // The cooker: checked, then cooked into "Cooked/Out/" only.
    std::filesystem::remove_all(BankSetFuzzNative("Cooked"));
    std::filesystem::create_directories(BankSetFuzzNative("Cooked/Out"));
    oCFModEventCooker oCooker;
    const oCTVector<oCString> vNone;
    const oCString sSource(sSet.c_str()), sTarget(BankSetFuzzNative("Cooked/Out/Fuzz.bankset").c_str());
    oCooker.IsRequestUpToDate(oSStringRef(sSource), oSStringRef(sTarget), vNone);
    oCooker.CookRequest(oSStringRef(sSource), oSStringRef(sTarget), vNone);
    for (const auto& rEntry : std::filesystem::directory_iterator(BankSetFuzzNative("Cooked")))
        BankSetFuzzCheck(rEntry.path().filename() == "Out");
    return 0;
}
