/*
 * Replaces the game layer's sound callbacks with lambdas that log each call as a line of text, so
 * tests can drive a real sound manager and compare the log. The fixture installs them before it
 * initialises the manager and removes them after shutting it down. The lambdas capture nothing and
 * therefore work on static state, which is shared by all tests in the process and reset during
 * set-up. Two small reference classes map objects to table indices, so records can be loaded and
 * saved without a full loader.
 */
#pragma once

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Services/Sound/CKSoundManager.h"
#include "Tools/LegacyRecords/oLegacySoundRecords.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

using KSoundStrings = std::vector<std::string>;

// A routing that records what the sound module asks of the game layer:
// starts set the playing bit (as the game layer's do), an object keeps
// playing until its reference is in s_sFinished.
struct KSoundRecordingRouting
{
    static inline KSoundStrings s_vCalls;
    // Filled by a test with sound references; the next update of such an object ends its playing.
    static inline std::set<std::uint32_t> s_sFinished;

    // Upper case with no prefix or leading zeros: 0x01000000 becomes "1000000". Eight digits and
    // the terminator fit the buffer easily.
    static std::string Hex(std::uint32_t a_u)
    {
        char ac[16];
        std::snprintf(ac, sizeof ac, "%X", a_u);
        return ac;
    }
    // Keeps six significant digits and drops trailing zeros, so 2.0f reads "2" and 0.1f reads
    // "0.1". Values that differ beyond that look the same in the log.
    static std::string Number(float a_f)
    {
        char ac[32];
        std::snprintf(ac, sizeof ac, "%g", double(a_f));
        return ac;
    }

    // Call it before the code under test runs: it empties the log and the finished set, then
    // overwrites the callbacks in the one global game layer.
    static void Install()
    {
        s_vCalls.clear();
        s_sFinished.clear();
        KLegacyGameLayer& r = KGetLegacyGameLayer();
        r.m_pfnBindSoundEntry = [](CSSoundEntry* a_p)
        {
            s_vCalls.push_back(std::string("Bind ") + a_p->m_acName);
            // The entry's own address serves as a non-null mark; the unbind callback tests it to
            // tell bound entries from unbound ones.
            a_p->m_pBinding = a_p;
        };
        r.m_pfnUnbindSoundEntry = [](CSSoundEntry* a_p)
        {
            // Entries ask for it when they go; only bound ones are recorded.
            if (a_p->m_pBinding != nullptr)
                s_vCalls.push_back(std::string("Unbind ") + a_p->m_acName);
            // Cleared so that a second unbind of the same entry adds no line.
            a_p->m_pBinding = nullptr;
        };
        // Logs reference, loop flag, value and start: 0x01000000 looping with 0.5 and 0 gives
        // "Start 1000000 1 0.5 0".
        r.m_pfnStartSound = [](CSSoundObject* a_p, bool a_bLoop, float a_fValue, float a_fStart)
        {
            s_vCalls.push_back("Start " + Hex(a_p->m_uSoundRef) + " " + std::to_string(int(a_bLoop)) + " " +
                               Number(a_fValue) + " " + Number(a_fStart));
            a_p->m_uFlags |= CSSoundObject::FlagPlaying;
        };
        r.m_pfnUpdateSound = [](CSSoundObject* a_p)
        {
            // Logged before the finished check, so the update that ends a sound is in the log too.
            s_vCalls.push_back("Update " + Hex(a_p->m_uSoundRef));
            if (s_sFinished.count(a_p->m_uSoundRef) != 0)
                a_p->m_uFlags &= ~(CSSoundObject::FlagPlaying | CSSoundObject::FlagSuspended);
        };
        // Logs only; the playing flag stays as the caller left it.
        r.m_pfnStopSound = [](CSSoundObject* a_p) { s_vCalls.push_back("Stop " + Hex(a_p->m_uSoundRef)); };
        r.m_pfnPauseAllSounds = [] { s_vCalls.push_back("PauseAll"); };
        r.m_pfnUnpauseAllSounds = [] { s_vCalls.push_back("UnpauseAll"); };
        r.m_pfnStartSpeech = [](const void*, const char* a_pFile) { s_vCalls.push_back(std::string("Speak ") + a_pFile); };
        r.m_pfnStopSpeech = [](const void*) { s_vCalls.push_back("StopSpeech"); };
        r.m_pfnStartStream = [](int a_iSlot, const char* a_pName)
        { s_vCalls.push_back("StartStream " + std::to_string(a_iSlot) + " " + a_pName); };
        r.m_pfnStopStream = [](int a_iSlot, const char* a_pName)
        { s_vCalls.push_back("StopStream " + std::to_string(a_iSlot) + " " + a_pName); };
        r.m_pfnReleaseStream = [](int a_iSlot) { s_vCalls.push_back("ReleaseStream " + std::to_string(a_iSlot)); };
        // Only the position is logged; the other three vectors are ignored.
        r.m_pfnSetListener = [](const float* a_pPosition, const float*, const float*, const float*)
        {
            s_vCalls.push_back("Listener " + Number(a_pPosition[0]) + " " + Number(a_pPosition[1]) + " " +
                               Number(a_pPosition[2]));
        };
        // Left null instead of recorded, so volume changes add no lines to the lists that tests
        // compare whole.
        r.m_pfnSetStreamVolume = nullptr;
        r.m_pfnRampMusicVolume = nullptr;
    }
    // Puts back an empty layer, not the one that was there before Install. The log itself survives
    // until the next Install or Take.
    static void Uninstall() { KGetLegacyGameLayer() = KLegacyGameLayer{}; }
    // The calls since the last take whose text starts with a prefix.
    static KSoundStrings Take(const char* a_pPrefix = "")
    {
        // The prefix is plain text, so "Start" also matches "StartStream" lines, while "Start "
        // with its space does not.
        KSoundStrings v;
        for (const std::string& r : s_vCalls)
            if (r.rfind(a_pPrefix, 0) == 0)
                v.push_back(r);
        // Drops the lines that did not match as well: a second Take with another prefix right
        // after this one finds nothing.
        s_vCalls.clear();
        return v;
    }
};

// References of test records: word n names object n of a table the test
// fills; 0xFFFFFFFF names none. Writes the same words back.
class KSoundTestReferences : public IKLoadingInterfaces
{
public:
    // The pointers are borrowed; the test keeps the objects alive.
    std::vector<IKBaseClass*> m_vpObjects;

    void Clear() override {}
    int GetClassCategory() const override { return 0; }
    int GetClassId() const override { return 0; }
    // Returns the bytes used, 4, or 0 on a short read, in which case the caller's pointer is left
    // unwritten. A word beyond the table gives null and still counts as read.
    int ReadObjectRef(IKFile* a_pFile, IKBaseClass** a_ppObject) override
    {
        std::uint32_t u = 0;
        if (a_pFile->Read(&u, 4) != 4)
            return 0;
        *a_ppObject = u < m_vpObjects.size() ? m_vpObjects[u] : nullptr;
        return 4;
    }
    // Stops at the first short read and returns the bytes of the complete references: three wanted
    // from a file that ends after two gives 8, with the third pointer untouched.
    int ReadObjectRefs(IKFile* a_pFile, IKBaseClass** a_ppObjects, int a_iCount) override
    {
        int i = 0;
        for (; i < a_iCount; ++i)
            if (ReadObjectRef(a_pFile, a_ppObjects + i) != 4)
                break;
        return i * 4;
    }
    int ReadNamedRef(IKFile*, void**) override { return 0; }
};

// The counterpart for saving: with the same table as the reader, a word that named an object comes
// back unchanged. Null and unknown objects are written as 0xFFFFFFFF, so a word 7 read against a
// table of two does not come back as 7.
class KSoundTestWriter : public IKSavingInterfaces
{
public:
    std::vector<IKBaseClass*> m_vpObjects;

    void Clear() override {}
    int GetClassCategory() const override { return 0; }
    int GetClassId() const override { return 0; }
    void RegisterObject(IKBaseClass*, IKBaseClass*) override {}
    int WriteObjectRef(IKFile* a_pFile, IKBaseClass* a_pObject) override
    {
        std::uint32_t u = 0xFFFFFFFFu;
        // The loop runs to the end, so an object listed twice is written with its last index. A
        // null object never matches, even if the table holds a null.
        for (std::size_t i = 0; i < m_vpObjects.size(); ++i)
            if (a_pObject != nullptr && m_vpObjects[i] == a_pObject)
                u = std::uint32_t(i);
        return a_pFile->Write(&u, 4);
    }
    int WriteNamedRef(IKFile*, void*) override { return 0; }
};

// The recording routing installed, an initialised sound manager in the
// registry and a sector of the test's choosing.
class KSoundTest : public ::testing::Test
{
protected:
    // Static because the environment's captureless lambdas read them; a test can change them
    // between frames and the manager sees the new value at its next query.
    static inline int s_iSector = 0;
    static inline int s_iLoading = CKSoundManager::NotLoading;
    static inline bool s_bGamePaused = false;

    void SetUp() override
    {
        oRestoreLegacyCore();
        // Recorder and environment are in place before Init, so whatever the manager does there
        // already runs against them.
        KSoundRecordingRouting::Install();
        s_iSector = 0;
        s_iLoading = CKSoundManager::NotLoading;
        s_bGamePaused = false;
        KSoundEnvironment& r = KGetSoundEnvironment();
        r.m_pfnCurrentSector = [] { return s_iSector; };
        r.m_pfnLoadingSector = [] { return s_iLoading; };
        r.m_pfnGamePaused = [] { return s_bGamePaused; };
        m_oManager.Init(nullptr);
        oGetLegacyYellowPages()->SetSoundModule(&m_oManager);
    }
    void TearDown() override
    {
        // The registry holds a plain pointer to the fixture's member, so it is cleared before the
        // manager goes. Shutdown then runs with the recorder still installed.
        oGetLegacyYellowPages()->SetSoundModule(nullptr);
        m_oManager.Shutdown();
        KGetSoundEnvironment() = KSoundEnvironment{};
        KSoundRecordingRouting::Uninstall();
    }
    // Loads a record into an object; its answer.
    static int LoadRecord(IKSerializable& a_rObject, const std::vector<std::uint8_t>& a_vBytes,
                          IKLoadingInterfaces* a_pReader = nullptr)
    {
        // The bytes live in a local file object, to which the reader and the record's end are
        // given before Load runs. Without a reader argument the file gets a null one.
        KMemBytes oBytes(a_vBytes);
        oBytes.m_oFile.SetReader(a_pReader);
        oBytes.m_oFile.SetRecordEnd(std::int64_t(a_vBytes.size()));
        return a_rObject.Load(&oBytes.m_oFile, 0);
    }

    // Googletest builds a new fixture object for each test, so no manager state carries over.
    CKSoundManager m_oManager;
};
