// Writing the game's saves to memory and reading them back: the settings
// profile, the player profile and twenty save slots (each with its
// 184,320-byte legacy image) through the engine's binary object saver and
// loader, beside nlohmann::json building a document of the same values,
// encoding it as CBOR, decoding it and taking the values back into the same
// objects.
// pair: ProfileSavesObjectFiles | ProfileSavesJsonCbor | <= 1
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Game/FrontEnd/oCQ1GameSaveSlot.h"
#include "Game/FrontEnd/oCQ1PlayerProfile.h"
#include "Game/FrontEnd/oCQ1SettingsProfile.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
// Twenty slots at 184,320 image bytes each put 3,686,400 bytes of images through every pass of a
// benchmark, so the images outweigh the two profiles by far.
constexpr std::uint32_t SlotCount = 20;

// The data both benchmarks work on. Each builds its own copy outside the timed loop and fills it
// with the same values, so the two sides are compared on equal content.
struct oSBenchSaves
{
    oSBenchSaves()
    {
        // A function-local static runs the lambda once per process, however often a benchmark
        // builds its data. The hooks are sorted before they run, and both happen before the slots
        // are created below.
        static const bool s_bStarted = [] {
            oSortInitHooks();
            oRunInitHooks(true);
            return true;
        }();
        (void)s_bStarted;
        oSettings.m_uLanguage = 2;
        oSettings.m_sDisplayName.AssignCStr("DISPLAY1");
        oProfile.m_uLastSlot = 3;
        for (std::uint32_t i = 0; i < SlotCount; ++i)
        {
            // Each slot lives on the heap by itself, so growing the vector moves pointers and not
            // the large slots.
            avSlots.push_back(std::make_unique<oCQ1GameSaveSlot>());
            oCQ1GameSaveSlot& r = *avSlots.back();
            r.ResetSave();
            // Sets one byte in 64 and leaves the rest as ResetSave left it. The value wraps at
            // 256: slot 3 at offset 256 gets 259, stored as 3. The slot number in the sum makes
            // the images differ from slot to slot.
            for (std::uint32_t u = 0; u < oCQ1GameSaveSlot::ImageSize; u += 64)
                r.GetImage()[u] = std::uint8_t(u + i);
            // The remainders spread the values over the slots. Slot 13 gets 113.0 for chapter 1
            // and medal 1 on stele 1 of level 4.
            r.m_afChapterTimes[i % 6] = 100.0f + float(i);
            r.m_oSteles.SetMedal(i % 9, i % 3, i % 4);
        }
    }
    oCQ1SettingsProfile oSettings;
    oCQ1PlayerProfile oProfile;
    std::vector<std::unique_ptr<oCQ1GameSaveSlot>> avSlots;
};

// Saves the object and loads the bytes back into that same object. The buffer is shared between
// calls and emptied first, so the loader is given just what this save wrote. A failed save skips
// the load and gives false.
bool RoundTrip(oISerializable& a_rObject, oCTVector<std::uint8_t>& a_rvBytes)
{
    a_rvBytes.Clear();
    return SaveToBinaryBuffer(&a_rObject, a_rvBytes) && LoadFromBinaryBuffer(a_rvBytes, &a_rObject);
}

void ProfileSavesObjectFiles(benchmark::State& a_rState)
{
    oSBenchSaves oSaves;
    oCTVector<std::uint8_t> vBytes;
    for (auto _ : a_rState)
    {
        // The && chain stops at the first failure, so the saves after it are not tried in that
        // pass and the run is reported as an error.
        bool bOk = RoundTrip(oSaves.oSettings, vBytes) && RoundTrip(oSaves.oProfile, vBytes);
        for (auto& rpSlot : oSaves.avSlots)
            bOk = bOk && RoundTrip(*rpSlot, vBytes);
        if (!bOk)
            a_rState.SkipWithError("a save did not read back");
        benchmark::DoNotOptimize(vBytes.Count());
    }
}

using oJson = nlohmann::json;

// Every brace pair starts with a string, which makes nlohmann::json build an object and not an
// array. The keys are a contract with SettingsFromJson: reading a missing key from a const
// document is undefined, so a key is added or renamed in both functions together.
oJson SettingsJson(const oCQ1SettingsProfile& o)
{
    return oJson{{"windowed", o.m_bWindowed},   {"display", o.m_sDisplayName.GetText()},
                 {"width", o.m_uWidth},         {"height", o.m_uHeight},
                 {"vsync", o.m_bVSync},         {"quality", o.m_uGraphicQuality},
                 {"reservedVolume", o.m_fReservedVolume}, {"music", o.m_fMusicVolume},
                 {"speech", o.m_fSpeechVolume}, {"sfx", o.m_fSfxVolume},
                 {"reservedSwitch", o.m_bReservedSwitch}, {"reservedLanguage", o.m_uReservedLanguage},
                 {"shared", o.m_bSharedFlag},   {"gamma", o.m_fGamma},
                 {"bloom", o.m_bBloom},         {"ao", o.m_bAmbientOcclusion},
                 {"indirect", o.m_bIndirectLighting}, {"dof", o.m_bDepthOfField},
                 {"language", o.m_uLanguage},   {"output", o.m_iAudioOutput},
                 {"voice", o.m_uVoiceLanguage}, {"heroSteer", o.m_bHeroMouseSteer},
                 {"boatSteer", o.m_bBoatMouseSteer},
                 {"keys", std::vector<std::uint32_t>(o.m_vuKeyBindings.begin(), o.m_vuKeyBindings.end())},
                 {"music2", o.m_bRemasterMusic}, {"sfx2", o.m_bRemasterSfx},
                 {"anims", o.m_bRemasterAnims}, {"strips", o.m_bBlackStrips},
                 {"timer", o.m_bSpeedRunTimer}, {"autosave", o.m_bAutoSave},
                 {"vibration", o.m_fVibrationForce}, {"notice", o.m_bRemasterNotice},
                 {"invertX", o.m_bInvertCameraX}, {"invertY", o.m_bInvertCameraY},
                 {"transition", o.m_bTransitionSfx}};
}

// Each assignment converts implicitly to the type of the field and throws if the JSON value has an
// incompatible type. Floats travel as doubles inside the document, which hold every float value
// exactly, so nothing is lost on the way back.
void SettingsFromJson(const oJson& j, oCQ1SettingsProfile& o)
{
    o.m_bWindowed = j["windowed"];
    // get_ref borrows the string held by the document instead of copying it into a temporary
    // std::string first.
    o.m_sDisplayName.AssignCStr(j["display"].get_ref<const std::string&>().c_str());
    o.m_uWidth = j["width"];
    o.m_uHeight = j["height"];
    o.m_bVSync = j["vsync"];
    o.m_uGraphicQuality = j["quality"];
    o.m_fReservedVolume = j["reservedVolume"];
    o.m_fMusicVolume = j["music"];
    o.m_fSpeechVolume = j["speech"];
    o.m_fSfxVolume = j["sfx"];
    o.m_bReservedSwitch = j["reservedSwitch"];
    o.m_uReservedLanguage = j["reservedLanguage"];
    o.m_bSharedFlag = j["shared"];
    o.m_fGamma = j["gamma"];
    o.m_bBloom = j["bloom"];
    o.m_bAmbientOcclusion = j["ao"];
    o.m_bIndirectLighting = j["indirect"];
    o.m_bDepthOfField = j["dof"];
    o.m_uLanguage = j["language"];
    o.m_iAudioOutput = j["output"];
    o.m_uVoiceLanguage = j["voice"];
    o.m_bHeroMouseSteer = j["heroSteer"];
    o.m_bBoatMouseSteer = j["boatSteer"];
    // The same object is filled on every pass, so without emptying the list the bindings would
    // pile up behind the old ones.
    o.m_vuKeyBindings.Clear();
    for (const oJson& k : j["keys"])
        o.m_vuKeyBindings.Add(k.get<std::uint32_t>());
    o.m_bRemasterMusic = j["music2"];
    o.m_bRemasterSfx = j["sfx2"];
    o.m_bRemasterAnims = j["anims"];
    o.m_bBlackStrips = j["strips"];
    o.m_bSpeedRunTimer = j["timer"];
    o.m_bAutoSave = j["autosave"];
    o.m_fVibrationForce = j["vibration"];
    o.m_bRemasterNotice = j["notice"];
    o.m_bInvertCameraX = j["invertX"];
    o.m_bInvertCameraY = j["invertY"];
    o.m_bTransitionSfx = j["transition"];
}

// The array is positional: entry i belongs to value i of the progression, and ProfileFromJson
// relies on the same order.
oJson ProfileJson(oCQ1PlayerProfile& o)
{
    oJson vValues = oJson::array();
    oCQ1AchievementProgression& r = o.GetProgression();
    for (std::uint32_t i = 0; i < r.GetValueCount(); ++i)
    {
        const oIAchievedValue* p = r.GetValue(i);
        // A counter writes its count. For any other kind of value the cast gives null, and its
        // completion is written as 0 or 1 instead.
        const oCAchievedUInt* pUInt = dynamic_cast<const oCAchievedUInt*>(p);
        vValues.push_back(oJson{{"state", std::uint32_t(p->GetAchievementState().m_eState)},
                                {"asked", p->GetAchievementState().m_bUnlockRequested},
                                {"value", pUInt ? pUInt->GetCount() : std::uint32_t(p->IsComplete())}});
    }
    return oJson{{"extreme", o.m_bExtremeUnlocked}, {"last", o.m_uLastSlot}, {"values", vValues}};
}

void ProfileFromJson(const oJson& j, oCQ1PlayerProfile& o)
{
    o.m_bExtremeUnlocked = j["extreme"];
    o.m_uLastSlot = j["last"];
    oCQ1AchievementProgression& r = o.GetProgression();
    const oJson& vValues = j["values"];
    // Stops at the shorter of the two lists, so a document with fewer values leaves the remaining
    // ones as they were.
    for (std::uint32_t i = 0; i < r.GetValueCount() && i < vValues.size(); ++i)
    {
        oIAchievedValue* p = r.GetValue(i);
        p->GetAchievementState().m_eState = oEAchievementState(vValues[i]["state"].get<std::uint32_t>());
        p->GetAchievementState().m_bUnlockRequested = vValues[i]["asked"];
        // Only counters take their value back; for the other kinds the state and the request flag
        // are what is restored.
        if (oCAchievedUInt* pUInt = dynamic_cast<oCAchievedUInt*>(p))
            pUInt->Set(vValues[i]["value"].get<std::uint32_t>());
    }
}

// Medals are flattened level by level, so with three steles per level, stele 1 of level 4 lands at
// index 4 * 3 + 1 = 13.
oJson SlotJson(const oCQ1GameSaveSlot& o)
{
    std::vector<std::uint32_t> vMedals;
    for (std::uint32_t l = 0; l < oCQ1StelesProgression::LevelCount; ++l)
        for (std::uint32_t s = 0; s < oCQ1StelesProgression::StelesPerLevel; ++s)
            vMedals.push_back(o.m_oSteles.GetMedal(l, s));
    // oJson::binary makes CBOR write the image as one byte string. A plain vector of bytes would
    // become an array with a JSON number for each byte.
    return oJson{
        {"image", oJson::binary(std::vector<std::uint8_t>(o.GetImage(), o.GetImage() + oCQ1GameSaveSlot::ImageSize))},
        {"chapter", o.m_uChapter},
        {"difficulty", o.m_uDifficulty},
        {"steles", vMedals},
        {"lowest", o.m_uLowestDifficulty},
        {"pirates", std::vector<bool>(std::begin(o.m_abPiratesBeaten), std::end(o.m_abPiratesBeaten))},
        {"flags", std::vector<bool>(std::begin(o.m_abGameFlags), std::end(o.m_abGameFlags))},
        {"times", std::vector<float>(std::begin(o.m_afChapterTimes), std::end(o.m_afChapterTimes))},
        {"completion", o.m_fCompletion}};
}

// Gives false before the slot is touched when the image has the wrong size. The check also bounds
// the memcpy, which copies a full ImageSize from the document.
bool SlotFromJson(const oJson& j, oCQ1GameSaveSlot& o)
{
    const auto& rvImage = j["image"].get_binary();
    if (rvImage.size() != oCQ1GameSaveSlot::ImageSize)
        return false;
    std::memcpy(o.GetImage(), rvImage.data(), oCQ1GameSaveSlot::ImageSize);
    o.m_uChapter = j["chapter"];
    o.m_uDifficulty = j["difficulty"];
    const oJson& vMedals = j["steles"];
    // Undoes the flattening of SlotJson: index 13 gives level 13 / 3 = 4 and stele 13 % 3 = 1. The
    // literals 27 and 3 have to follow LevelCount and StelesPerLevel.
    for (std::uint32_t i = 0; i < vMedals.size() && i < 27; ++i)
        o.m_oSteles.SetMedal(i / 3, i % 3, vMedals[i].get<std::uint32_t>());
    o.m_uLowestDifficulty = j["lowest"];
    // One loop serves both arrays, so "pirates" and "times" each need at least ChapterCount
    // entries.
    for (std::uint32_t i = 0; i < oCQ1GameSaveSlot::ChapterCount; ++i)
    {
        o.m_abPiratesBeaten[i] = j["pirates"][i];
        o.m_afChapterTimes[i] = j["times"][i];
    }
    for (std::uint32_t i = 0; i < oCQ1GameSaveSlot::GameFlagCount; ++i)
        o.m_abGameFlags[i] = j["flags"][i];
    o.m_fCompletion = j["completion"];
    return true;
}

// Every step is timed: building the document, encoding, decoding and copying back. The decoded
// document is a temporary that lives until the reading function returns, so that function must not
// keep references into it.
void ProfileSavesJsonCbor(benchmark::State& a_rState)
{
    oSBenchSaves oSaves;
    std::vector<std::uint8_t> vBytes;
    for (auto _ : a_rState)
    {
        vBytes = oJson::to_cbor(SettingsJson(oSaves.oSettings));
        SettingsFromJson(oJson::from_cbor(vBytes), oSaves.oSettings);
        vBytes = oJson::to_cbor(ProfileJson(oSaves.oProfile));
        ProfileFromJson(oJson::from_cbor(vBytes), oSaves.oProfile);
        bool bOk = true;
        for (auto& rpSlot : oSaves.avSlots)
        {
            vBytes = oJson::to_cbor(SlotJson(*rpSlot));
            // The call stands left of the &&, so every slot is still read after one has failed and
            // the amount of work stays the same.
            bOk = SlotFromJson(oJson::from_cbor(vBytes), *rpSlot) && bOk;
        }
        if (!bOk)
            a_rState.SkipWithError("a slot did not read back");
        benchmark::DoNotOptimize(vBytes.size());
    }
}
} // namespace

// The function names become the names in the report, which the pair line at the top refers to. The
// unit changes how times are shown, not how they are measured.
BENCHMARK(ProfileSavesObjectFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(ProfileSavesJsonCbor)->Unit(benchmark::kMillisecond);
