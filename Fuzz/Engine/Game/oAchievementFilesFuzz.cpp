// Fuzzes what the profile and achievement code reads from disk: the user
// profiles (the local game information) and an achievement progression,
// each from a binary object file, a text object file or a save image. The
// first input byte chooses the object (bit 0) and the form (bits 1-2); the
// rest is the file. A progression is read filled and bound to a local
// achievements manager, as the game reads it. What loads must save and load
// back to the same bytes.
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Game/Achievements/oCLocalAchievementsManager.h"
#include "Engine/Game/Achievements/oCLocalGameInfo.h"
#include "Engine/Game/Achievements/oIAchievementProgression.h"
#include "Engine/Game/Saves/oSaveImage.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// The game's progression as the fuzzer knows it: a flag, a counter (target
// 5) and an amount (target 10); indexes beyond answer empty.
class oCFuzzProgression : public oIAchievementProgression
{
    oMETA_CLASS_DECLARE(oCFuzzProgression);

public:
    static constexpr std::uint32_t ClassId = 0x7E5AF401;
    oMETA_CLASS_VIRTUALS()

    void CreateValues() override
    {
        oSAchievementState oTemplate;
        CreateBool(oTemplate);
        CreateUInt(oTemplate, 5);
        CreateFloat(oTemplate, 10.0f);
    }
    std::uint32_t GetUIntTarget(std::uint32_t a_uIndex) const override { return a_uIndex == 1 ? 5 : 10; }
    float GetFloatTarget(std::uint32_t a_uIndex) const override { return float(GetUIntTarget(a_uIndex)); }
    oSStringRef GetValueName(std::uint32_t a_uIndex) const override
    {
        return a_uIndex == 0 ? oSStringRef("ACH_A") : a_uIndex == 1 ? oSStringRef("ACH_B") : oSStringRef("ACH_C");
    }
};
} // namespace

oMETA_CLASS_DEFINE_CONCRETE(oCFuzzProgression, oCFuzzProgression::ClassId, oIAchievementProgression,
                            oEMetaRoute::Virtual)

namespace
{
enum class oEAchievementFuzzForm
{
    Binary = 0,
    Text = 1,
    SaveImage = 2,
};

void AchievementFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

bool AchievementFuzzLoad(oEAchievementFuzzForm a_eForm, const uint8_t* a_pData, size_t a_uSize,
                         oISerializable* a_pObject)
{
    switch (a_eForm)
    {
    case oEAchievementFuzzForm::Binary:
    {
        oCTVector<uint8_t> vBytes;
        vBytes.Assign(a_pData, uint32_t(a_uSize));
        return LoadFromBinaryBuffer(vBytes, a_pObject);
    }
    case oEAchievementFuzzForm::Text:
        return LoadFromText(oCString(std::string(reinterpret_cast<const char*>(a_pData), a_uSize)), a_pObject);
    default:
    {
        oCMemoryBinaryStream oImage;
        if (a_uSize)
            oImage.Write(a_pData, uint32_t(a_uSize));
        oImage.Rewind();
        return oParseSaveImage(oImage, a_pObject, nullptr);
    }
    }
}

std::string AchievementFuzzSave(oEAchievementFuzzForm a_eForm, oISerializable* a_pObject)
{
    switch (a_eForm)
    {
    case oEAchievementFuzzForm::Binary:
    {
        oCTVector<uint8_t> vBytes;
        AchievementFuzzCheck(SaveToBinaryBuffer(a_pObject, vBytes));
        return std::string(reinterpret_cast<const char*>(vBytes.Data()), vBytes.Count());
    }
    case oEAchievementFuzzForm::Text:
    {
        oCString sText;
        AchievementFuzzCheck(SaveToText(a_pObject, sText));
        return std::string(sText.GetText(), sText.Length());
    }
    default:
    {
        oCMemoryBinaryStream oImage;
        AchievementFuzzCheck(oBuildSaveImage(a_pObject, oImage));
        return std::string(reinterpret_cast<const char*>(oImage.Bytes.Data()), oImage.Bytes.Count());
    }
    }
}

// Reads the file into a fresh object of the chosen kind; when it loads, the
// saved form must load back and save the same.
template<class T>
void AchievementFuzzRoundTrip(oEAchievementFuzzForm a_eForm, const uint8_t* a_pData, size_t a_uSize,
                              void (*a_pfnPrepare)(T&))
{
    T oRead;
    a_pfnPrepare(oRead);
    if (!AchievementFuzzLoad(a_eForm, a_pData, a_uSize, &oRead))
        return;
    const std::string sFirst = AchievementFuzzSave(a_eForm, &oRead);
    T oAgain;
    a_pfnPrepare(oAgain);
    AchievementFuzzCheck(
        AchievementFuzzLoad(a_eForm, reinterpret_cast<const uint8_t*>(sFirst.data()), sFirst.size(), &oAgain));
    AchievementFuzzCheck(AchievementFuzzSave(a_eForm, &oAgain) == sFirst);
}

void AchievementFuzzNoPreparation(oCLocalGameInfo&) {}

void AchievementFuzzBind(oCFuzzProgression& a_rProgression)
{
    a_rProgression.CreateValues();
    a_rProgression.Bind();
}

// Seeds: every form of a list of two profiles and of a bound progression.
void AchievementFuzzWriteSeeds(const char* a_pFolder)
{
    oCLocalGameInfo oInfo;
    oInfo.AddProfiles(2);
    oInfo.GetProfiles()[0].m_sIdentifier = oCUserProfile::MakeIdentifier();
    oInfo.GetProfiles()[0].m_sUserName = "player";
    oInfo.GetProfiles()[1].m_sText3 = "three";
    oInfo.GetProfiles()[1].m_iValue1 = 7;
    oCFuzzProgression oProgression;
    AchievementFuzzBind(oProgression);
    oProgression.SetBool(0);
    oProgression.AddUInt(1, 3);
    oProgression.SetFloat(2, 12.5f);
    const char* const apForms[] = {"binary", "text", "image"};
    for (uint8_t uForm = 0; uForm < 3; ++uForm)
        for (uint8_t uObject = 0; uObject < 2; ++uObject)
        {
            oISerializable* pObject = uObject ? static_cast<oISerializable*>(&oProgression) : &oInfo;
            const std::string sSaved =
                std::string(1, char(uForm << 1 | uObject)) + AchievementFuzzSave(oEAchievementFuzzForm(uForm), pObject);
            const std::string sPath = std::string(a_pFolder) + "/" + (uObject ? "progression_" : "profiles_") +
                                      apForms[uForm];
            if (FILE* pFile = std::fopen(sPath.c_str(), "wb"))
            {
                std::fwrite(sSaved.data(), 1, sSaved.size(), pFile);
                std::fclose(pFile);
            }
        }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    static oCLocalAchievementsManager s_oManager(true);
    if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
        AchievementFuzzWriteSeeds(pFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1 || a_uSize > (1u << 20))
        return 0;
    const uint8_t uMode = a_pData[0];
    const oEAchievementFuzzForm eForm = oEAchievementFuzzForm((uMode >> 1) % 3);
    if (uMode & 1)
        AchievementFuzzRoundTrip<oCFuzzProgression>(eForm, a_pData + 1, a_uSize - 1, &AchievementFuzzBind);
    else
        AchievementFuzzRoundTrip<oCLocalGameInfo>(eForm, a_pData + 1, a_uSize - 1, &AchievementFuzzNoPreparation);
    // Values unlocked by one input must not decide the next one.
    oIAchievementsManager::GetInstance()->ResetAll();
    return 0;
}
