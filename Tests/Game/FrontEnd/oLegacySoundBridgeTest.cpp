/*
 * Checks how legacy sound entries and sound objects are played as FMOD events. An entry's file
 * name becomes an event path and the entry is bound to that event, at once on the main thread or
 * through a queue when another thread asks. An object then starts instances of its entry's event,
 * which sit in a shared active list, or in a parked list while a loop is out of its zone. The
 * per-frame step, called directly or through the sound manager's update, moves them between the
 * lists by the listener's last position, so the tests place the listener before they call it.
 */
#include "Game/FrontEnd/oLegacySoundBridge.h"

#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Audio/oFModEventTestTree.h"
#include "Game/FrontEnd/oCQ1DifficultySelectMenuGs.h"
#include "Game/FrontEnd/oCQ1PlayGs.h"
#include "Game/FrontEnd/oLegacyMusicBridge.h"
#include "Game/World/oCQ1Game.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Tools/LegacyRecords/oLegacySampleLevel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace
{
// A started audio module with the game's main bank set ("Audio/Bank/
// Korvel1.bankset": a 3D "legacy/step" (id 10) with its 2D variant
// "legacy/step_2D" (id 13), a 2D "legacy/ui" (id 11), "remaster/
// render_switch" (id 12) and the six global parameters), the bridges
// installed and a legacy sound manager whose dictionary 0 holds a 3D entry
// "step" with ranges (30, 5) and a 2D entry "ui", bound as they would be
// when read.
struct oSLegacySoundScope
{
    // Declared first and so destroyed last: the manager and the dictionary below go while the
    // audio module still exists.
    oSFModEventTestTree m_oTree;
    // True when this scope created the core singletons and therefore has to destroy them; a core
    // that was there before is left alone.
    bool m_bMadeCore = false;
    CKSoundManager m_oManager;
    // The manager's dictionary list holds a plain pointer to this member, which the scope owns.
    CKSoundDictionary m_oDictionary;

    explicit oSLegacySoundScope(const char* a_pName) : m_oTree(a_pName)
    {
        m_oTree.WriteTone("Audio/Bank/tone.wav", 1000.0f);
        oSAudioBank oBank;
        oBank.m_aEvents.push_back(oTestBankEvent("legacy/step", 10, "tone.wav", true));
        oBank.m_aEvents.push_back(oTestBankEvent("legacy/ui", 11, "tone.wav", false));
        oBank.m_aEvents.push_back(oTestBankEvent("remaster/render_switch", 12, "tone.wav", false));
        oBank.m_aEvents.push_back(oTestBankEvent("legacy/step_2D", 13, "tone.wav", false));
        // The numbers are minimum, maximum and default. The default 0.5 shows in the parameter
        // test, where a look that was not sent yet still reads 0.5.
        for (const char* p : {"Time_Attack_Active", "Parkour_Active", "Timer_Parkour", "Timer_Parkour_Freeze",
                              "Musics_Remaster", "Sounds_Remaster"})
            oBank.m_aGlobalParameters.push_back({p, 0.0f, 1.0f, 0.5f, oEAudioParameterTarget::None});
        m_oTree.WriteBank("Audio/Bank/Korvel1.bank", oBank);
        m_oTree.WriteBankSet("Audio/Bank/Korvel1.bankset", {"B=Korvel1.bank"});
        m_oTree.Mount();
        oBindGlobalResourceRefs();
        m_bMadeCore = oGetLegacyYellowPages() == nullptr;
        if (m_bMadeCore)
            CreateCoreSingletons();
        m_oManager.Init(nullptr);
        // The yellow pages exist from here on in either case, found or just created, so the
        // pointer needs no check.
        oGetLegacyYellowPages()->SetSoundModule(&m_oManager);
        oInstallLegacySounds();
        m_oDictionary.Resize(2);
        // SetEntry binds straight away because the scope is built on the main thread, so the
        // mounted bank and the installed bridges have to come before it.
        SetEntry(0, "D:\\data\\audio\\legacy\\step.wav", 30.0f, 5.0f, CSSoundEntry::Flag3d);
        SetEntry(1, "D:\\data\\audio\\legacy\\ui.wav", 1.0f, 2.0f, 0);
        // As dictionary 0 it is reached by references whose top byte is 0: 0x00000000 is the 3D
        // step and 0x00000001 the 2D sound.
        m_oManager.m_vDictionaries.push_back(&m_oDictionary);
    }
    // The entries go first, while the bridges can still drop their bindings. The yellow pages lose
    // their pointer to the manager before the core may be destroyed, since a core that outlives
    // this scope would otherwise keep a dangling one.
    ~oSLegacySoundScope()
    {
        m_oDictionary.Clear();
        m_oManager.Shutdown();
        oUninstallLegacySounds();
        // The query is global and tests replace it, so it is reset here and does not reach the
        // next test.
        oSetSectorReadQuery(nullptr);
        oGetLegacyYellowPages()->SetSoundModule(nullptr);
        if (m_bMadeCore)
            DestroyCoreSingletons();
        oShutdownGlobalResourceRefs();
    }
    void SetEntry(uint32_t a_uIndex, const char* a_pName, float a_fRangeA, float a_fRangeB, uint8_t a_uFlags)
    {
        CSSoundEntry& r = *m_oDictionary.GetEntry(a_uIndex);
        std::memset(r.m_acName, 0, sizeof r.m_acName);
        // One byte less than the capacity is copied into a zeroed buffer, so a name that is too
        // long is cut and still ends in a zero.
        std::strncpy(r.m_acName, a_pName, CSSoundEntry::NameCapacity - 1);
        r.m_afRange[0] = a_fRangeA;
        r.m_afRange[1] = a_fRangeB;
        r.m_uFlags = a_uFlags;
        r.m_uSoundRef = a_uIndex;
        // Has to come last: the binding is chosen from the name and the 3D flag set above.
        oBindKSoundEvent(&r);
    }
    float Global(const char* a_pName) const
    {
        // Lies outside the parameters' range of 0 to 1, so a failed read cannot look like a real
        // value.
        float f = -1.0f;
        EXPECT_TRUE(m_oTree.m_pModule->GetGlobalParameter(a_pName, &f, nullptr)) << a_pName;
        return f;
    }
};

// Gives the holder behind one of the object's instances. The index must be below the object's
// instance count, and the reference is good as long as the object keeps that holder.
oSFModEventInstance& oVoice(const CSSoundObject& a_rObject, uint32_t a_uIndex)
{
    return *static_cast<oSFModEventInstance*>(a_rObject.GetInstance(a_uIndex));
}

// Moves the listener without turning it: it looks along +z with +y up and has no velocity.
void oListenAt(float a_fX, float a_fY = 0.0f, float a_fZ = 0.0f)
{
    const float afAt[3] = {0.0f, 0.0f, 1.0f}, afUp[3] = {0.0f, 1.0f, 0.0f}, afZero[3] = {};
    const float afPosition[3] = {a_fX, a_fY, a_fZ};
    oSetListener(afPosition, afAt, afUp, afZero);
}

// Keeps the two state bits, so that a comparison does not depend on the object's other flags.
std::uint32_t oBits(const CSSoundObject& a_rObject)
{
    return a_rObject.m_uFlags & (CSSoundObject::FlagPlaying | CSSoundObject::FlagSuspended);
}
} // namespace

TEST(LegacySoundBridge, FileNamesBecomeEventPaths)
{
    struct oSCase
    {
        const char* m_pName;
        const char* m_pPath;
    };
    // With more than three characters the last four go as the extension, whatever they are, so
    // "abcd" leaves nothing. The folder is searched before the name is put in lower case, which is
    // why "\AUDIO\" stays in the path.
    const oSCase aCases[] = {
        {"Sound\\audio\\SFX\\Hero\\Jump.wav", "sfx/hero/jump"},
        {"D:\\data\\audio\\legacy\\step.wav", "legacy/step"},
        // No "\audio\": the name keeps its beginning.
        {"Legacy\\Amb\\Wind.ogg", "legacy/amb/wind"},
        {"nofolder.wav", "nofolder"},
        // Three characters keep all three; four lose them as an extension.
        {"abc", "abc"},
        {"abcd", ""},
        {"", ""},
        // The folder is found as written only.
        {"x\\AUDIO\\y.wav", "x/audio/y"},
        // Only the first "\audio\" ends the prefix.
        {"a\\audio\\b\\audio\\c.wav", "b/audio/c"},
        // é, è and û fold (Latin-1), other bytes stay.
        {"Sound\\audio\\F\xE9" "e\xE8r\xFB\xEA.wav", "feeeru\xEA"},
        // The folding comes first: it may make the folder.
        {"a\\a\xFB" "dio\\b.wav", "b"},
    };
    for (const oSCase& r : aCases)
        EXPECT_EQ(oKSoundNameToEventPath(r.m_pName), r.m_pPath) << r.m_pName;
    // A null name gives the same empty path as an empty one.
    EXPECT_EQ(oKSoundNameToEventPath(nullptr), "");
}

TEST(LegacySoundBridge, EntriesBindToTheirEventsOrToNone)
{
    oSLegacySoundScope oScope("bind");
    struct oSCase
    {
        const char* m_pName;
        uint8_t m_uFlags;
        uint32_t m_uId; // 0: no binding
    };
    // The step event is 3D, so a 2D entry looks for "legacy/step_2D" and gets id 13 instead of 10.
    // A name below "\localisation\" gets no binding, nor does one whose event the bank lacks.
    const oSCase aCases[] = {
        {"D:\\data\\audio\\legacy\\step.wav", CSSoundEntry::Flag3d, 10},
        // A 2D entry of a 3D event takes the "_2D" variant.
        {"D:\\data\\audio\\legacy\\step.wav", 0, 13},
        // A 2D event stays itself, for a 3D entry too.
        {"D:\\data\\audio\\legacy\\ui.wav", CSSoundEntry::Flag3d, 11},
        {"D:\\data\\audio\\LEGACY\\UI.WAV", 0, 11},
        {"D:\\data\\audio\\localisation\\legacy\\ui.wav", 0, 0},
        {"D:\\data\\audio\\legacy\\missing.wav", 0, 0},
        {"", 0, 0},
    };
    for (const oSCase& r : aCases)
    {
        // The scope or the previous case may have bound this entry, so it is unbound first and a
        // case without an event cannot pass or fail on an old binding.
        oUnbindKSoundEvent(oScope.m_oDictionary.GetEntry(1));
        oScope.SetEntry(1, r.m_pName, 1.0f, 2.0f, r.m_uFlags);
        const CSSoundEntry* pEntry = oScope.m_oDictionary.GetEntry(1);
        oCFModEvent* pEvent = static_cast<oCFModEvent*>(pEntry->m_pBinding);
        // The entry's own pointer and the bridge's map have to agree, for entries without a
        // binding too.
        EXPECT_EQ(pEvent, oGetKSoundBinding(pEntry)) << r.m_pName;
        if (r.m_uId == 0)
            EXPECT_EQ(pEvent, nullptr) << r.m_pName;
        else if (pEvent == nullptr)
            ADD_FAILURE() << r.m_pName;
        else
            EXPECT_EQ(pEvent->GetId(), oTestEventId(r.m_uId)) << r.m_pName;
    }
    // Destroying the entries drops their bindings.
    EXPECT_GE(oGetKSoundBindingCount(), 1u);
    // The last case leaves entry 1 unbound, but entry 0 is still bound from the scope, so there is
    // a binding left for this to drop.
    oScope.m_oDictionary.Clear();
    EXPECT_EQ(oGetKSoundBindingCount(), 0u);
}

TEST(LegacySoundBridge, QueuedBindingsAreMadeTwentyAFrameNewestFirst)
{
    oSLegacySoundScope oScope("queued");
    CKSoundDictionary oSector;
    oSector.Resize(26);
    for (uint32_t i = 0; i < 26; ++i)
        std::strcpy(oSector.GetEntry(i)->m_acName, i == 25 ? "D:\\data\\audio\\localisation\\ui.wav"
                                                           : "D:\\data\\audio\\legacy\\ui.wav");
    // The loader thread asks for 25 bindings (one twice) and a localised one.
    std::thread oLoader(
        [&oSector]
        {
            // A request from a thread other than the main one is queued and not bound, as the null
            // binding checked after the join shows.
            for (uint32_t i = 0; i < 26; ++i)
                oBindKSoundEvent(oSector.GetEntry(i));
            oBindKSoundEvent(oSector.GetEntry(3));
        });
    oLoader.join();
    // 27 requests leave 25 in the queue: the localised entry is turned away at once, and entry 3,
    // asked for twice, takes one place.
    EXPECT_EQ(oGetQueuedKSoundBindingCount(), 25u);
    EXPECT_EQ(oSector.GetEntry(0)->m_pBinding, nullptr);
    // Nothing is bound while the loader reads a sector.
    oSetSectorReadQuery([] { return true; });
    // The pass takes nothing while the query says a sector is being read, and the queue keeps its
    // entries for a later pass.
    EXPECT_EQ(oProcessKSoundBindings(), 0u);
    oSetSectorReadQuery([] { return false; });
    EXPECT_EQ(oProcessKSoundBindings(), 20u);
    EXPECT_EQ(oGetQueuedKSoundBindingCount(), 5u);
    // Taken from the newest end, entries 24 down to 5 make up the twenty and 0 to 4 wait. Entry 3
    // is among those waiting, so asking for it again did not move it to the newest end.
    for (uint32_t i = 0; i < 25; ++i)
        EXPECT_EQ(oSector.GetEntry(i)->m_pBinding != nullptr, i >= 5) << i;
    EXPECT_EQ(oProcessKSoundBindings(), 5u);
    EXPECT_EQ(oGetQueuedKSoundBindingCount(), 0u);
    for (uint32_t i = 0; i < 25; ++i)
        EXPECT_NE(oSector.GetEntry(i)->m_pBinding, nullptr) << i;
    EXPECT_EQ(oSector.GetEntry(25)->m_pBinding, nullptr);
    EXPECT_EQ(oProcessKSoundBindings(), 0u);
}

TEST(LegacySoundBridge, AnEntryDestroyedWhileQueuedLeavesTheQueue)
{
    oSLegacySoundScope oScope("queued-destroyed");
    // The pass is free to run, so the 0 it returns at the end comes from an empty queue and not
    // from being held back.
    oSetSectorReadQuery([] { return false; });
    {
        // Lives in this inner block, so its entries are destroyed while they are still queued.
        CKSoundDictionary oSector;
        oSector.Resize(3);
        for (uint32_t i = 0; i < 3; ++i)
            std::strcpy(oSector.GetEntry(i)->m_acName, "D:\\data\\audio\\legacy\\ui.wav");
        std::thread oLoader(
            [&oSector]
            {
                for (uint32_t i = 0; i < 3; ++i)
                    oBindKSoundEvent(oSector.GetEntry(i));
            });
        oLoader.join();
        EXPECT_EQ(oGetQueuedKSoundBindingCount(), 3u);
    }
    // The queue would otherwise bind destroyed entries now.
    EXPECT_EQ(oGetQueuedKSoundBindingCount(), 0u);
    EXPECT_EQ(oProcessKSoundBindings(), 0u);
}

// The sector-read query is the pass's one call out, made on the main thread
// before it takes any entry: one that destroys queued entries, builds one in
// a destroyed one's storage or has another thread queue one leaves the pass
// binding only the entries queued when it takes them, none that went, and
// not the one built in a destroyed one's storage.
namespace
{
enum class oESectorQueryAct
{
    Nothing,
    RebuildOne,
    DestroyAll,
    QueueOne,
};
struct oSSectorQueryScene
{
    // What the query does at its next call. It is set after the entries are queued and falls back
    // to Nothing once used.
    oESectorQueryAct m_eAct = oESectorQueryAct::Nothing;
    // Held by pointer so that the query can destroy the whole dictionary in the middle of a pass.
    std::unique_ptr<CKSoundDictionary> m_pSector;
    // Holds the one entry that QueueOne asks for; it is apart from the sector, so its binding can
    // be checked on its own.
    CKSoundDictionary m_oLater;
};
// The query is a plain function without arguments, so it finds its scene through this pointer,
// which must be set before the query is installed.
oSSectorQueryScene* g_pSectorQueryScene = nullptr;

bool SectorQueryThatActs()
{
    oSSectorQueryScene& r = *g_pSectorQueryScene;
    const oESectorQueryAct eAct = r.m_eAct;
    // Cleared before acting, so a second call in the same test does nothing, and a destroyed
    // dictionary is not touched again.
    r.m_eAct = oESectorQueryAct::Nothing;
    switch (eAct)
    {
    case oESectorQueryAct::Nothing: break;
    case oESectorQueryAct::RebuildOne:
    {
        CSSoundEntry* pEntry = r.m_pSector->GetEntry(1);
        // The destructor takes the entry out of the queue. The new one at the same address has not
        // asked for a binding, so a pass that went by address alone would wrongly bind it.
        pEntry->~CSSoundEntry();
        new (pEntry) CSSoundEntry;
        std::strcpy(pEntry->m_acName, "D:\\data\\audio\\legacy\\ui.wav");
        break;
    }
    case oESectorQueryAct::DestroyAll: r.m_pSector.reset(); break;
    case oESectorQueryAct::QueueOne:
        // On the main thread this would bind at once, so a thread of its own makes the request.
        // The join puts the entry in the queue before the query returns.
        std::thread([&r] { oBindKSoundEvent(r.m_oLater.GetEntry(0)); }).join();
        break;
    }
    // The pass must go on after the act; true would end it before it took an entry.
    return false;
}
} // namespace

TEST(LegacySoundBridge, ASectorQueryThatDestroysRebuildsOrQueuesEntriesLeavesThePassSound)
{
    struct oSCase
    {
        const char* m_pWhat;
        oESectorQueryAct m_eAct;
        std::uint32_t m_uTaken;
        std::vector<bool> m_vbBound; // the sector's three entries, when they stand
        bool m_bLaterBound;
    };
    // Three entries are queued each time. Rebuilding one leaves 2 to take, destroying them leaves
    // 0, and one more from another thread makes 4. That the late entry counts shows that the pass
    // takes its entries after the query has returned.
    const oSCase aCases[] = {
        {"nothing", oESectorQueryAct::Nothing, 3u, {true, true, true}, false},
        {"rebuild an entry in place", oESectorQueryAct::RebuildOne, 2u, {true, false, true}, false},
        {"destroy every entry", oESectorQueryAct::DestroyAll, 0u, {}, false},
        {"another thread queues one", oESectorQueryAct::QueueOne, 4u, {true, true, true}, true},
    };
    for (const oSCase& c : aCases)
    {
        oSLegacySoundScope oScope("sector-query-acts");
        oSSectorQueryScene oScene;
        oScene.m_pSector = std::make_unique<CKSoundDictionary>();
        oScene.m_pSector->Resize(3);
        oScene.m_oLater.Resize(1);
        std::strcpy(oScene.m_oLater.GetEntry(0)->m_acName, "D:\\data\\audio\\legacy\\ui.wav");
        for (uint32_t i = 0; i < 3; ++i)
            std::strcpy(oScene.m_pSector->GetEntry(i)->m_acName, "D:\\data\\audio\\legacy\\ui.wav");
        std::thread(
            [&oScene]
            {
                for (uint32_t i = 0; i < 3; ++i)
                    oBindKSoundEvent(oScene.m_pSector->GetEntry(i));
            })
            .join();
        ASSERT_EQ(oGetQueuedKSoundBindingCount(), 3u) << c.m_pWhat;
        oScene.m_eAct = c.m_eAct;
        g_pSectorQueryScene = &oScene;
        oSetSectorReadQuery(&SectorQueryThatActs);
        EXPECT_EQ(oProcessKSoundBindings(), c.m_uTaken) << c.m_pWhat;
        // The acting query is replaced before its scene pointer is cleared, since a call in
        // between would follow a null pointer.
        oSetSectorReadQuery([] { return false; });
        g_pSectorQueryScene = nullptr;
        EXPECT_EQ(oGetQueuedKSoundBindingCount(), 0u) << c.m_pWhat;
        // Null once the query has destroyed the sector; there is then no entry left to look at.
        if (oScene.m_pSector)
            for (uint32_t i = 0; i < 3; ++i)
                EXPECT_EQ(oScene.m_pSector->GetEntry(i)->m_pBinding != nullptr, bool(c.m_vbBound[i]))
                    << c.m_pWhat << " " << i;
        EXPECT_EQ(oScene.m_oLater.GetEntry(0)->m_pBinding != nullptr, c.m_bLaterBound) << c.m_pWhat;
    }
}

// A loader thread reads dictionaries and throws them away again (as a sector
// read that fails does) while the main thread binds the queue: an entry the
// main thread is binding is not destroyed under it (its destruction waits
// for the pass), the bindings of destroyed entries leave the map from the
// loader thread and their events are released by the main thread's next
// pass, and nothing of the destroyed entries stays queued or bound.
TEST(LegacySoundBridge, ALoaderDestroyingEntriesWhileTheyAreBoundLeavesNoneBehind)
{
    oSLegacySoundScope oScope("loader-destroys");
    oSetSectorReadQuery([] { return false; });
    // The scope's own two entries are bound already, so the end is compared with this count and
    // not with 0.
    const std::size_t uBefore = oGetKSoundBindingCount();
    std::atomic<bool> bDone{false};
    std::thread oLoader(
        [&bDone]
        {
            for (int iRound = 0; iRound < 300; ++iRound)
            {
                auto pSector = std::make_unique<CKSoundDictionary>();
                pSector->Resize(8);
                for (uint32_t i = 0; i < 8; ++i)
                {
                    std::strcpy(pSector->GetEntry(i)->m_acName, "D:\\data\\audio\\legacy\\ui.wav");
                    oBindKSoundEvent(pSector->GetEntry(i));
                }
                // Gives the main thread a chance to take some entries, so that the destruction
                // below can fall before, during or after their binding.
                std::this_thread::yield();
                pSector.reset();
            }
            bDone.store(true);
        });
    std::uint32_t uBound = 0;
    for (;;)
    {
        // Read before the pass on purpose. When the flag is already set, no more entries can come,
        // so a pass that then takes nothing means the queue is empty. Read after the pass, it
        // could hide entries queued in between.
        const bool bLoaderDone = bDone.load();
        const std::uint32_t uTaken = oProcessKSoundBindings();
        uBound += uTaken;
        if (bLoaderDone && uTaken == 0)
            break;
    }
    oLoader.join();
    // One more pass on the main thread lets it release the events of entries that the loader
    // destroyed last.
    oProcessKSoundBindings();
    EXPECT_EQ(oGetQueuedKSoundBindingCount(), 0u);
    EXPECT_EQ(oGetKSoundBindingCount(), uBefore);
    // An upper limit of 2400 is all that can be asked: how many entries are bound before their
    // destruction depends on how the threads run.
    EXPECT_LE(uBound, 300u * 8u);
}

TEST(LegacySoundBridge, ZonesDecideWhetherAnObjectStaysAlive)
{
    oSLegacySoundScope oScope("zones");
    struct oSCase
    {
        const char* m_pWhat;
        uint8_t m_uFlags;
        float m_fListenerX;
        bool m_bAlive;
    };
    // The box cases loop and the 2D ones do not, which decides what happens outside: a loop is
    // parked and stays alive, a one-shot is dropped.
    const uint8_t uBox = CSSoundEntry::FlagBoxZone | CSSoundEntry::FlagLoop;
    // The object stands at x = 100 with the box from -10 to +10 around it;
    // the 2D range (the entry's second distance) is 5.
    const oSCase aCases[] = {
        {"box, inside", uBox, 105.0f, true},
        {"box, on its upper edge", uBox, 110.0f, true},
        {"box, on its lower edge", uBox, 90.0f, true},
        {"box, just out: looping, parked", uBox, 110.5f, true},
        {"2D range, inside", 0, 104.9f, true},
        {"2D range, on the range: out", 0, 105.0f, false},
        {"3D without box, far away", CSSoundEntry::Flag3d, -5000.0f, true},
    };
    for (const oSCase& r : aCases)
    {
        oScope.SetEntry(1, "D:\\data\\audio\\legacy\\ui.wav", 1.0f, 5.0f, r.m_uFlags);
        CSSoundObject oObject;
        oObject.m_uSoundRef = 0x00000001;
        oObject.m_afPosition[0] = 100.0f;
        // The first three numbers are the box's upper offsets from the object and the last three
        // its lower ones.
        for (int i = 0; i < 6; ++i)
            oObject.m_afZone[i] = i < 3 ? 10.0f : -10.0f;
        // At the object's own place, so that every case starts audible and the move that follows
        // is what decides.
        oListenAt(100.0f);
        oStartKSoundEvent(oObject, (r.m_uFlags & CSSoundEntry::FlagLoop) != 0, 1.0f, 0.0f);
        ASSERT_TRUE(oObject.IsPlaying()) << r.m_pWhat;
        oListenAt(r.m_fListenerX);
        oPlayKSound(oObject);
        EXPECT_EQ(oObject.IsPlaying(), r.m_bAlive) << r.m_pWhat;
        const bool bParked = (oObject.m_uFlags & CSSoundObject::FlagSuspended) != 0;
        EXPECT_EQ(oGetParkedKSoundInstances().Count(), bParked ? 1u : 0u) << r.m_pWhat;
        // An instance that is alive is in one list or the other and not in both; a dropped one is
        // in neither.
        EXPECT_EQ(oGetActiveKSoundInstances().Count(), r.m_bAlive && !bParked ? 1u : 0u) << r.m_pWhat;
        oStopKSound(oObject);
    }
    // A reference past the dictionaries leaves the object as it is.
    CSSoundObject oLost;
    oLost.m_uSoundRef = 0x05000000;
    // Both bits are set by hand, so a step that cleared either of them would be noticed.
    oLost.m_uFlags = CSSoundObject::FlagPlaying | CSSoundObject::FlagSuspended;
    oPlayKSound(oLost);
    EXPECT_EQ(oBits(oLost), CSSoundObject::FlagPlaying | CSSoundObject::FlagSuspended);
}

TEST(LegacySoundBridge, ALoopOutOfItsBoxIsParkedAndRestartsFromTheBeginning)
{
    oSLegacySoundScope oScope("park");
    // The same 3D entry, now with a box zone, since without one a 3D sound counts as inside at any
    // distance.
    oScope.SetEntry(0, "D:\\data\\audio\\legacy\\step.wav", 30.0f, 5.0f,
                    CSSoundEntry::Flag3d | CSSoundEntry::FlagBoxZone);
    CSSoundObject oObject;
    oObject.m_uSoundRef = 0x00000000;
    oObject.m_afPosition[0] = 100.0f;
    for (int i = 0; i < 6; ++i)
        oObject.m_afZone[i] = i < 3 ? 10.0f : -10.0f;
    oListenAt(95.0f);
    ASSERT_EQ(oScope.m_oManager.PlaySound(&oObject, true, 0.0f, false, 1.0f), 1);
    ASSERT_EQ(oObject.GetInstanceCount(), 1u);
    // The reference is kept through parking and restart: the holder stays the same one while the
    // instance inside it is replaced.
    oSFModEventInstance& rHolder = oVoice(oObject, 0);
    // Carries the timeline past 0.05, so that a position below 0.05 later can be told from a loop
    // that just went on.
    EXPECT_GT(oFModTestPeak(oScope.m_oTree.Run(8)), 0.01f);
    EXPECT_GT(rHolder.GetTimelinePosition(), 0.05f);
    // Out of the box: stopped, parked, still alive in the manager's list.
    oListenAt(0.0f);
    // The manager's update runs the per-frame step for the objects in its playing list, so no
    // direct call is needed here.
    oScope.m_oManager.UpdateMode(0, 0.02f);
    EXPECT_EQ(oBits(oObject), CSSoundObject::FlagPlaying | CSSoundObject::FlagSuspended);
    EXPECT_EQ(oGetActiveKSoundInstances().Count(), 0u);
    ASSERT_EQ(oGetParkedKSoundInstances().Count(), 1u);
    EXPECT_EQ(oGetParkedKSoundInstances()[0], &rHolder);
    EXPECT_EQ(oScope.m_oManager.GetPlayingList().size(), 1u);
    oScope.m_oTree.Run(8);
    EXPECT_FALSE(rHolder.IsPlaying());
    // Another update still outside the box must leave the loop parked and not take it for one that
    // has ended.
    oScope.m_oManager.UpdateMode(0, 0.02f);
    EXPECT_EQ(oScope.m_oManager.GetPlayingList().size(), 1u);
    // Back inside: a fresh instance from the start, at the object.
    oListenAt(105.0f);
    oScope.m_oManager.UpdateMode(0, 0.02f);
    EXPECT_EQ(oBits(oObject), CSSoundObject::FlagPlaying);
    EXPECT_TRUE(rHolder.IsPlaying());
    EXPECT_LT(rHolder.GetTimelinePosition(), 0.05f);
    EXPECT_EQ(oGetParkedKSoundInstances().Count(), 0u);
    EXPECT_EQ(oGetActiveKSoundInstances().Count(), 1u);
    oSAudio3dAttributes oAttributes;
    // A new instance does not know the object's place, so this checks that the position was given
    // to it again.
    rHolder.m_pInstance->Get3dAttributes(&oAttributes);
    EXPECT_EQ(oAttributes.m_vPosition.x, 100.0f);
    // The stop takes it off both lists; the next update drops the object.
    oStopKSound(oObject);
    // The stop clears the state bits at once but does not reach into the manager's list, where the
    // object stays until the update below.
    EXPECT_EQ(oBits(oObject), 0u);
    oScope.m_oManager.UpdateMode(0, 0.02f);
    EXPECT_TRUE(oScope.m_oManager.GetPlayingList().empty());
}

TEST(LegacySoundBridge, AStoppedLoopInItsZoneRestartsAndAOneShotIsDropped)
{
    oSLegacySoundScope oScope("restart");
    for (bool bLoop : {true, false})
    {
        CSSoundObject oObject;
        oObject.m_uSoundRef = 0x00000000; // 3D without a box: always inside
        oStartKSoundEvent(oObject, bLoop, 1.0f, 0.0f);
        oSFModEventInstance& rHolder = oVoice(oObject, 0);
        oScope.m_oTree.Run(4);
        // The instance ends while it is in the active list.
        rHolder.Stop(true);
        // The holder was stopped directly and not through the bridge, so the active list still has
        // it when the step finds it silent.
        oScope.m_oTree.Run(1);
        ASSERT_FALSE(rHolder.IsPlaying());
        oPlayKSound(oObject);
        // The loop is started again from the beginning; the one-shot has simply ended, so its
        // object stops counting as playing.
        EXPECT_EQ(oObject.IsPlaying(), bLoop) << bLoop;
        EXPECT_EQ(rHolder.IsPlaying(), bLoop) << bLoop;
        EXPECT_EQ(oGetActiveKSoundInstances().Count(), bLoop ? 1u : 0u) << bLoop;
        if (bLoop)
        {
            EXPECT_LT(rHolder.GetTimelinePosition(), 0.05f);
        }
        oStopKSound(oObject);
    }
    // A 2D one-shot that leaves its range is dropped, not parked, and the
    // manager forgets its object.
    CSSoundObject oShot;
    oShot.m_uSoundRef = 0x00000001; // 2D, range 2
    // Inside the 2D range of 2, so that the one-shot can start; 50 below is well out of it.
    oListenAt(1.0f);
    ASSERT_EQ(oScope.m_oManager.PlaySound(&oShot, false, 0.0f, false, 1.0f), 1);
    EXPECT_EQ(oScope.m_oManager.GetPlayingList().size(), 1u);
    oListenAt(50.0f);
    oScope.m_oManager.UpdateMode(0, 0.02f);
    EXPECT_EQ(oBits(oShot), 0u);
    EXPECT_TRUE(oScope.m_oManager.GetPlayingList().empty());
    EXPECT_EQ(oGetActiveKSoundInstances().Count(), 0u);
    EXPECT_EQ(oGetParkedKSoundInstances().Count(), 0u);
}

TEST(LegacySoundBridge, AnObjectDestroyedWithoutAStopLeavesBothLists)
{
    oSLegacySoundScope oScope("destroyed");
    {
        CSSoundObject oLoop, oParked;
        // Both objects share entry 0, and the order of the next steps uses that: the first starts
        // before the entry has a box, the second after.
        oLoop.m_uSoundRef = oParked.m_uSoundRef = 0x00000000;
        oStartKSoundEvent(oLoop, true, 1.0f, 0.0f);
        oScope.SetEntry(0, "D:\\data\\audio\\legacy\\step.wav", 30.0f, 5.0f,
                        CSSoundEntry::Flag3d | CSSoundEntry::FlagBoxZone);
        oListenAt(0.0f);
        oStartKSoundEvent(oParked, true, 1.0f, 0.0f);
        oListenAt(500.0f);
        // The step is run for the second object alone. The first one is not looked at again and
        // stays active, so there is one instance in each list.
        oPlayKSound(oParked);
        EXPECT_EQ(oGetActiveKSoundInstances().Count(), 1u);
        EXPECT_EQ(oGetParkedKSoundInstances().Count(), 1u);
    }
    // Their holders are freed: neither list may keep them.
    EXPECT_EQ(oGetActiveKSoundInstances().Count(), 0u);
    EXPECT_EQ(oGetParkedKSoundInstances().Count(), 0u);
    // Both calls walk the list of instances and would touch freed memory if a destroyed object's
    // holder had stayed in it.
    oPauseAllKSounds();
    oResumeAllKSounds();
}

TEST(LegacySoundBridge, PausingDropsWhatNoLongerPlaysAndResumesTheRest)
{
    oSLegacySoundScope oScope("pause");
    CSSoundObject oPlaying, oEnded;
    oPlaying.m_uSoundRef = oEnded.m_uSoundRef = 0x00000000;
    oStartKSoundEvent(oPlaying, true, 1.0f, 0.0f);
    oStartKSoundEvent(oEnded, true, 1.0f, 0.0f);
    oScope.m_oTree.Run(2);
    oVoice(oEnded, 0).Stop(true);
    oScope.m_oTree.Run(1);
    // Stopping the holder directly did not take it off the list, so the pause finds one instance
    // that plays and one that does not.
    ASSERT_EQ(oGetActiveKSoundInstances().Count(), 2u);
    oPauseAllKSounds();
    ASSERT_EQ(oGetActiveKSoundInstances().Count(), 1u);
    EXPECT_EQ(oGetActiveKSoundInstances()[0], &oVoice(oPlaying, 0));
    // Starts as false, so the check below cannot pass unless the pause state was really read.
    bool bPaused = false;
    oVoice(oPlaying, 0).m_pInstance->GetPaused(&bPaused);
    EXPECT_TRUE(bPaused);
    oScope.m_oTree.Run(2);
    EXPECT_LT(oFModTestPeak(oScope.m_oTree.Run(3)), 1e-6f);
    oResumeAllKSounds();
    oVoice(oPlaying, 0).m_pInstance->GetPaused(&bPaused);
    EXPECT_FALSE(bPaused);
    EXPECT_GT(oFModTestPeak(oScope.m_oTree.Run(3)), 0.05f);
    oStopKSound(oPlaying);
    oStopKSound(oEnded);
}

// The play state pauses the legacy sounds while a menu covers the game and
// resumes them when it closes; leaving the play state pauses them again.
TEST(LegacySoundBridge, AMenuAboveThePlayStateHoldsTheLegacySoundsUntilItCloses)
{
    oSLegacySoundScope oScope("play-state");
    CSSoundObject oSound;
    oSound.m_uSoundRef = 0x00000000;
    oStartKSoundEvent(oSound, true, 1.0f, 0.0f);
    oScope.m_oTree.Run(2);
    // Asks the instance afresh at every call, so the same check serves before, during and after
    // the menu.
    const auto bPaused = [&oSound]
    {
        bool b = false;
        oVoice(oSound, 0).m_pInstance->GetPaused(&b);
        return b;
    };
    ASSERT_EQ(oGetActiveKSoundInstances().Count(), 1u);
    oCQ1Game oGame;
    oSTime oTime;
    oCQ1PlayGs* pPlay = oMetaNew<oCQ1PlayGs>();
    ASSERT_TRUE(oGame.PushState(oTime, pPlay));
    // The play state on its own does not pause the sounds; a state pushed above it does.
    EXPECT_FALSE(bPaused());
    auto* pMenu = oMetaNew<oCQ1DifficultySelectMenuGs>();
    ASSERT_TRUE(oGame.PushState(oTime, pMenu));
    EXPECT_TRUE(bPaused());
    EXPECT_LT(oFModTestPeak(oScope.m_oTree.Run(3)), 1e-6f);
    // A request does not close the menu by itself. The updates that follow carry it out, and the
    // top state is checked before the sounds are.
    pMenu->RequestClose();
    for (int i = 0; i < 3; ++i)
        oGame.Update(oTime);
    ASSERT_EQ(oGame.GetTopState(), pPlay);
    EXPECT_FALSE(bPaused());
    EXPECT_GT(oFModTestPeak(oScope.m_oTree.Run(3)), 0.05f);
    oGame.PopAllStates(oTime);
    EXPECT_TRUE(bPaused());
    oStopKSound(oSound);
}

TEST(LegacySoundBridge, TheManagerPlaysThroughTheBridgeWithTheObjectsValue)
{
    oSLegacySoundScope oScope("manager");
    CSSoundObject oObject;
    oObject.m_uSoundRef = 0x00000000;
    oObject.m_afPosition[0] = 3.0f;
    // The object's value reaches the event as its pitch and not as its volume: 0.75 here is the
    // 0.75 read from GetPitch below.
    oObject.m_fVolume = 0.75f;
    ASSERT_EQ(oScope.m_oManager.PlaySound(&oObject, true, 0.0f, false, oObject.m_fVolume), 1);
    ASSERT_EQ(oObject.GetInstanceCount(), 1u);
    const oSFModEventInstance& rFirst = oVoice(oObject, 0);
    EXPECT_TRUE(rFirst.m_bManual);
    float fPitch = 0.0f;
    rFirst.m_pInstance->GetPitch(&fPitch);
    EXPECT_EQ(fPitch, 0.75f);
    // Ranges (30, 5): minimum 5, maximum 30.
    float fMin = 0.0f, fMax = 0.0f;
    rFirst.m_pInstance->GetProperty(kiAudioEventPropertyMinimumDistance, &fMin);
    rFirst.m_pInstance->GetProperty(kiAudioEventPropertyMaximumDistance, &fMax);
    EXPECT_EQ(fMin, 5.0f);
    EXPECT_EQ(fMax, 30.0f);
    oSAudio3dAttributes oAttributes;
    rFirst.m_pInstance->Get3dAttributes(&oAttributes);
    EXPECT_EQ(oAttributes.m_vPosition.x, 3.0f);
    // The entry was made with the 3D flag alone; playing it as a loop through the manager added
    // the loop flag to the entry itself.
    EXPECT_EQ(oScope.m_oDictionary.GetEntry(0)->m_uFlags, CSSoundEntry::Flag3d | CSSoundEntry::FlagLoop);
    EXPECT_GT(oFModTestPeak(oScope.m_oTree.Run(3)), 0.05f);
    // A second request while the first plays adds a holder; the manager's
    // pause of the game pauses both.
    oStartKSoundEvent(oObject, true, 0.75f, 1.0f);
    ASSERT_EQ(oObject.GetInstanceCount(), 2u);
    EXPECT_EQ(oGetActiveKSoundInstances().Count(), 2u);
    // Static, so that the lambda below can read it without a capture; one with a capture would not
    // convert to a plain function pointer.
    static bool s_bPaused = false;
    KGetSoundEnvironment().m_pfnGamePaused = [] { return s_bPaused; };
    s_bPaused = true;
    oScope.m_oManager.UpdateMode(0, 0.02f);
    EXPECT_LT(oFModTestPeak(oScope.m_oTree.Run(3)), 1e-6f);
    s_bPaused = false;
    oScope.m_oManager.UpdateMode(0, 0.02f);
    EXPECT_GT(oFModTestPeak(oScope.m_oTree.Run(3)), 0.05f);
    // The sound environment is global and outlives the test, so the hook is taken out again.
    KGetSoundEnvironment().m_pfnGamePaused = nullptr;
    // The manager's own stop removes the object from its playing list at once, with no update in
    // between as after oStopKSound.
    oScope.m_oManager.StopSound(&oObject);
    EXPECT_TRUE(oScope.m_oManager.GetPlayingList().empty());
    EXPECT_EQ(oGetActiveKSoundInstances().Count(), 0u);
    oScope.m_oTree.Run(6);
    EXPECT_LT(oFModTestPeak(oScope.m_oTree.Run(3)), 1e-6f);
    // A holder that no longer plays is reused.
    oStartKSoundEvent(oObject, false, 0.5f, 0.0f);
    // The count stays at 2, as a silent holder is used again instead of a third being added, and
    // just one of the two is active.
    EXPECT_EQ(oObject.GetInstanceCount(), 2u);
    EXPECT_EQ(oGetActiveKSoundInstances().Count(), 1u);
}

TEST(LegacySoundBridge, TheListenerReachesTheModuleWithItsAxesNormalised)
{
    oSLegacySoundScope oScope("listener");
    const float afPosition[3] = {1.0f, 2.0f, 3.0f}, afVelocity[3] = {0.5f, 0.0f, 0.0f};
    // Lengths 10 and 4, both of which have to arrive as 1; position and velocity go on unchanged.
    const float afForward[3] = {0.0f, 0.0f, 10.0f}, afUp[3] = {0.0f, 4.0f, 0.0f};
    oSetListener(afPosition, afForward, afUp, afVelocity);
    const oCFModModule& rModule = *oScope.m_oTree.m_pModule;
    EXPECT_EQ(rModule.GetListenerPosition().m_fY, 2.0f);
    EXPECT_FLOAT_EQ(rModule.GetListenerForward().m_fZ, 1.0f);
    EXPECT_FLOAT_EQ(rModule.GetListenerUp().m_fY, 1.0f);
    EXPECT_EQ(rModule.GetListenerVelocity().m_fX, 0.5f);
    EXPECT_EQ(oGetLegacyListenerPosition()[2], 3.0f);
    // Axes of a squared length of 3e-6 or less go on as they are.
    const float afTinyForward[3] = {0.0f, 0.0f, 1e-3f}, afTinyUp[3] = {0.0f, 1.7e-3f, 0.0f};
    // Squared, the lengths are 1e-6 and 2.89e-6, both within the limit, so the tiny axes arrive
    // undivided. This also keeps an axis of length 0 from being divided by 0.
    oSetListener(afPosition, afTinyForward, afTinyUp, afVelocity);
    EXPECT_EQ(rModule.GetListenerForward().m_fZ, 1e-3f);
    EXPECT_EQ(rModule.GetListenerUp().m_fY, 1.7e-3f);
}

TEST(LegacySoundBridge, GameParametersAndLookSwitchesReachFModStudio)
{
    oSLegacySoundScope oScope("parameters");
    const oEQ1GameParameter aeAll[] = {oEQ1GameParameter::TimeAttackActive, oEQ1GameParameter::ParkourActive,
                                       oEQ1GameParameter::TimerParkour, oEQ1GameParameter::TimerParkourFreeze};
    // The four parameters get 0.25, 0.5, 0.75 and 1.0, so a value sent to the wrong parameter
    // would show.
    float fValue = 0.25f;
    for (oEQ1GameParameter e : aeAll)
    {
        oSetGameParameter(e, fValue);
        EXPECT_EQ(oGetGameParameter(e), fValue) << oGetGameParameterName(e);
        EXPECT_FLOAT_EQ(oScope.Global(oGetGameParameterName(e)), fValue) << oGetGameParameterName(e);
        fValue += 0.25f;
    }
    EXPECT_STREQ(oGetGameParameterName(oEQ1GameParameter::TimerParkourFreeze), "Timer_Parkour_Freeze");
    // The looks keep their value; a switch sends 0 while it is on and the
    // kept value again once it is off.
    EXPECT_EQ(oGetMusicLook(), 1.0f);
    oSetMusicLookOff(true);
    EXPECT_EQ(oScope.Global("Musics_Remaster"), 0.0f);
    // While the switch is on, a new look is kept but 0 is what goes out; the kept 1 is sent when
    // the switch goes off.
    oSetMusicLook(1.0f);
    EXPECT_EQ(oScope.Global("Musics_Remaster"), 0.0f);
    // Still the bank's default, so the music switch has not touched the sound parameter.
    EXPECT_EQ(oScope.Global("Sounds_Remaster"), 0.5f);
    oSetSoundLook(1.0f);
    EXPECT_EQ(oScope.Global("Sounds_Remaster"), 1.0f);
    oSetMusicLookOff(false);
    EXPECT_EQ(oScope.Global("Musics_Remaster"), 1.0f);
    // With a kept look of 0, turning the switch on and off again must give 0 and not a fixed 1.
    oSetSoundLook(0.0f);
    oSetSoundLookOff(true);
    oSetSoundLookOff(false);
    EXPECT_EQ(oScope.Global("Sounds_Remaster"), 0.0f);
    EXPECT_EQ(oGetSoundLook(), 0.0f);
    EXPECT_NE(oGetMasterBus(), nullptr);
}

TEST(LegacySoundBridge, TheLookSwitchSoundFollowsTheTransitionSwitch)
{
    oSLegacySoundScope oScope("lookswitch");
    oSetTransitionSound(false);
    PlayLookSwitchSound();
    // With the transition sound off no instance is made, so the holder stays empty.
    EXPECT_EQ(oGetLookSwitchHolder().m_pInstance, nullptr);
    oSetTransitionSound(true);
    PlayLookSwitchSound();
    oSFModEventInstance& rHolder = oGetLookSwitchHolder();
    EXPECT_TRUE(rHolder.m_bManual);
    ASSERT_NE(rHolder.m_pInstance, nullptr);
    EXPECT_EQ(oGetLookSwitchEvent().GetId(), oTestEventId(12));
    oScope.m_oTree.Run(2);
    // Kept to show that the second switch starts a new instance instead of going on with the one
    // that is partly played.
    oCAudioEventInstance* pFirst = rHolder.m_pInstance;
    EXPECT_GT(rHolder.GetTimelinePosition(), 0.05f);
    PlayLookSwitchSound();
    ASSERT_NE(rHolder.m_pInstance, nullptr);
    EXPECT_NE(rHolder.m_pInstance, pFirst);
    // Exactly 0, because nothing has been rendered since the sound was started again.
    EXPECT_EQ(rHolder.GetTimelinePosition(), 0.0f);
    EXPECT_GT(oFModTestPeak(oScope.m_oTree.Run(2)), 0.05f);
}

TEST(LegacySoundBridge, TheSampleLevelsSoundsBindToTheShippedBank)
{
    oSFModEventTestTree oTree("shipped-legacy", 0);
    for (const char* p : {"Korvel1.bankset", "Sample.bank", "Voice_EN.bank", "Voice_FR.bank"})
    {
        // KORVEL_DATA_DIR is a string literal joined to the folder when compiling. A file that
        // cannot be opened gives an empty text here and shows as a failure in the checks below.
        std::ifstream oFile(std::string(KORVEL_DATA_DIR "Audio/Bank/") + p, std::ios::binary);
        oTree.WriteFile(std::string("Audio/Bank/") + p,
                        std::string(std::istreambuf_iterator<char>(oFile), std::istreambuf_iterator<char>()));
    }
    // The sound files are made here instead of being read from the data folder; three of them are
    // encoded as Ogg, matching their names.
    oTree.WriteTone("Audio/Bank/Tones/switch.wav", 1000.0f, 0.15f);
    const std::vector<uint8_t> aHum = oEncodeOgg(oMakeTone(110.0f, 0.3f, 48000, 1, 48000));
    oTree.WriteFile("Audio/Bank/Tones/hum.ogg", std::string(aHum.begin(), aHum.end()));
    oTree.WriteTone("Audio/Bank/Tones/voice_en.wav", 440.0f, 1.0f);
    oTree.WriteTone("Audio/Bank/Tones/voice_fr.wav", 660.0f, 1.0f);
    oTree.WriteTone("Audio/Bank/Tones/strike.wav", 2600.0f, 0.6f);
    oTree.WriteTone("Audio/Bank/Tones/pickup.wav", 1800.0f, 0.6f);
    const std::vector<uint8_t> aMusic = oEncodeOgg(oMakeTone(520.0f, 0.4f, 48000, 1, 48000));
    oTree.WriteFile("Audio/Bank/Tones/music.ogg", std::string(aMusic.begin(), aMusic.end()));
    const std::vector<uint8_t> aAmbience = oEncodeOgg(oMakeTone(370.0f, 0.3f, 48000, 1, 48000));
    oTree.WriteFile("Audio/Bank/Tones/ambience.ogg", std::string(aAmbience.begin(), aAmbience.end()));
    oTree.Mount();
    oBindGlobalResourceRefs();
    {
        // The entries live in this inner block, so they are gone before the global references are
        // shut down.
        CSSoundEntry aEntries[4];
        const uint8_t auFlags[4] = {CSSoundEntry::Flag3d | CSSoundEntry::FlagLoop, 0, CSSoundEntry::FlagLoop, 0};
        for (int i = 0; i < 4; ++i)
        {
            // The fourth entry takes the first one's name again but with no flags, which makes it
            // the 2D entry of a 3D event.
            std::strncpy(aEntries[i].m_acName, oLegacySampleSoundNames[i < 3 ? i : 0], CSSoundEntry::NameCapacity - 1);
            aEntries[i].m_uFlags = auFlags[i];
            oBindKSoundEvent(&aEntries[i]);
            // Ends the test on a missing binding, because the checks below follow these pointers
            // without a test for null.
            ASSERT_NE(aEntries[i].m_pBinding, nullptr) << i;
        }
        EXPECT_TRUE(static_cast<oCFModEvent*>(aEntries[0].m_pBinding)->Is3D());
        EXPECT_FALSE(static_cast<oCFModEvent*>(aEntries[2].m_pBinding)->Is3D());
        // The 2D entry of the 3D hum takes its "_2D" variant.
        oCString sName;
        static_cast<oCFModEvent*>(aEntries[3].m_pBinding)->GetName(sName);
        EXPECT_STREQ(sName.GetText(), "legacy/sample/hum3d_2D");
        for (CSSoundEntry& r : aEntries)
            oUnbindKSoundEvent(&r);
        // Used to ask the main bank set whether it has an event of a given name, without playing
        // anything; Load has to come before the questions and is paired with the Unload below.
        oCFModEvent oProbe;
        oProbe.SetProject(oCFModEventProject::GetMainBankSet());
        oProbe.Load();
        // Levels 0 to 8 are the whole music table, so a renamed event in the bank or in the table
        // fails here with its level number.
        for (int iLevel = 0; iLevel <= 8; ++iLevel)
            EXPECT_TRUE(oProbe.HasEvent(oLevelMusicEventPath(iLevel).c_str())) << iLevel;
        for (const char* p : {"voix/en/cine12", "voix/fr/cine12", "music/legacy_theme", "music/legacy_calm"})
            EXPECT_TRUE(oProbe.HasEvent(p)) << p;
        oProbe.Unload();
        // The same six names that the scope writes into its own bank, here looked up in the
        // shipped one.
        for (const char* p : {"Time_Attack_Active", "Parkour_Active", "Timer_Parkour", "Timer_Parkour_Freeze",
                              "Musics_Remaster", "Sounds_Remaster"})
        {
            float f = -1.0f;
            EXPECT_TRUE(oTree.m_pModule->GetGlobalParameter(p, &f, nullptr)) << p;
        }
        for (const char* p : {"vca:/SFX", "vca:/MUSIC", "vca:/VOICE"})
        {
            oCAudioVca* pVca = nullptr;
            EXPECT_EQ(oTree.m_pModule->GetStudioSystem()->GetVca(p, &pVca), oEAudioResult::Ok) << p;
        }
    }
    oShutdownGlobalResourceRefs();
}
