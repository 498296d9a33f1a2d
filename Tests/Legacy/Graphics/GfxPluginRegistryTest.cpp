#include "Legacy/Graphics/Core/GfxPluginRegistry.h"

#include "GfxTestEngine.h"
#include "Tools/LegacyRecords/oCGfxChunkBuilder.h"

#include "Kernel/Memory/oCLifeGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>

#include <string>
#include <utility>
#include <vector>

namespace
{
std::vector<std::string> s_vGfxRegistryCalls;

template <int Index, bool Fails = false>
void* GfxTestConstruct(void* a_pObject, std::int32_t, std::int32_t)
{
    s_vGfxRegistryCalls.push_back("construct " + std::to_string(Index));
    return Fails ? nullptr : a_pObject;
}
template <int Index>
void* GfxTestDestruct(void* a_pObject, std::int32_t, std::int32_t)
{
    s_vGfxRegistryCalls.push_back("destruct " + std::to_string(Index));
    return a_pObject;
}

// Stream callbacks over a 4-byte slot: the size callback writes the slot's
// first word as the sub-chunk's length.
GfxStream* GfxSlotWrite(GfxStream* a_pStream, std::int32_t a_iLength, void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    std::vector<std::uint8_t> vBytes(std::size_t(a_iLength), 0xAB);
    (void)a_pObject;
    (void)a_iOffset;
    return GfxStreamWrite(a_pStream, vBytes.data(), std::uint32_t(a_iLength));
}
std::int32_t GfxSlotSize(const void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    std::int32_t iSize = 0;
    std::memcpy(&iSize, static_cast<const std::uint8_t*>(a_pObject) + a_iOffset, 4);
    return iSize;
}
// Reads as many bytes as the slot's first word says (whatever its sub-chunk holds).
GfxStream* GfxSlotRead(GfxStream* a_pStream, std::int32_t a_iLength, void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    auto* pSlot = static_cast<std::uint8_t*>(a_pObject) + a_iOffset;
    std::int32_t iWant = 0;
    std::memcpy(&iWant, pSlot, 4);
    s_vGfxRegistryCalls.push_back("read " + std::to_string(a_iLength));
    std::vector<std::uint8_t> vBytes(static_cast<std::size_t>(iWant));
    return GfxStreamReadExact(a_pStream, vBytes.data(), std::uint32_t(iWant)) ? a_pStream : nullptr;
}
template <int Index>
void* GfxTestAlways(void* a_pObject, std::int32_t, std::int32_t)
{
    s_vGfxRegistryCalls.push_back("always " + std::to_string(Index));
    return a_pObject;
}
} // namespace

TEST(GfxPluginRegistry, SlotsTakeTheirOffsetsInRegistrationOrder)
{
    // Declared before the engine: its terminate resets them.
    GfxPluginRegistry oRegistry = GfxPluginRegistryOfSize(100);
    GfxPluginRegistry oLimited = GfxPluginRegistryOfSize(16);
    GfxStartedEngine oEngine; // registration is refused while an instance is open
    GfxEngineStop();
    GfxEngineClose();
    GfxTakeError();
    EXPECT_EQ(100, GfxRegistryRegisterExtension(&oRegistry, 1, 0x10, nullptr, nullptr, nullptr));
    EXPECT_EQ(104, GfxRegistryRegisterExtension(&oRegistry, 4, 0x11, nullptr, nullptr, nullptr));
    EXPECT_EQ(108, GfxRegistryRegisterExtension(&oRegistry, 6, 0x12, nullptr, nullptr, nullptr));
    EXPECT_EQ(116, oRegistry.m_iSize);
    // A slot of pointers starts 8-aligned.
    EXPECT_EQ(116, GfxRegistryRegisterExtension(&oRegistry, 4, 0x13, nullptr, nullptr, nullptr));
    EXPECT_EQ(120, GfxRegistryRegisterExtension(&oRegistry, 8, 0x14, nullptr, nullptr, nullptr));
    EXPECT_EQ(E_GFX_NOERROR, GfxTakeError().m_uCode);
    EXPECT_EQ(104, GfxRegistryRegisterExtension(&oRegistry, 20, 0x11, nullptr, nullptr, nullptr));
    EXPECT_EQ(E_GFX_PLUGININIT, GfxTakeError().m_uCode);
    EXPECT_EQ(108, GfxRegistryGetOffset(&oRegistry, 0x12));
    EXPECT_EQ(-1, GfxRegistryGetOffset(&oRegistry, 0x99));
    EXPECT_EQ(-1, GfxRegistrySetStreamCallbacks(&oRegistry, 0x99, nullptr, nullptr, nullptr));

    EXPECT_EQ(1, GfxRegistryReserve(&oLimited, 8));
    EXPECT_EQ(16, GfxRegistryRegisterExtension(&oLimited, 4, 1, nullptr, nullptr, nullptr));
    EXPECT_EQ(-1, GfxRegistryRegisterExtension(&oLimited, 8, 2, nullptr, nullptr, nullptr));
    EXPECT_EQ(E_GFX_NOERROR, GfxTakeError().m_uCode);
    EXPECT_EQ(0, GfxRegistryReserve(&oLimited, 100)); // something is registered

    // After terminate and a new init, registries start again from their base.
    EXPECT_EQ(1, GfxEngineTerm());
    EXPECT_EQ(100, oRegistry.m_iSize);
    ASSERT_EQ(1, GfxEngineInit(nullptr));
    EXPECT_EQ(100, GfxRegistryRegisterExtension(&oRegistry, 4, 0x12, nullptr, nullptr, nullptr));
}

TEST(GfxPluginRegistry, AFailingConstructorUndoesTheEarlierSlots)
{
    GfxPluginRegistry oRegistry = GfxPluginRegistryOfSize(8);
    GfxStartedEngine oEngine;
    GfxEngineStop();
    GfxEngineClose();
    GfxRegistryRegisterExtension(&oRegistry, 4, 1, &GfxTestConstruct<1>, &GfxTestDestruct<1>, nullptr);
    GfxRegistryRegisterExtension(&oRegistry, 4, 2, &GfxTestConstruct<2>, &GfxTestDestruct<2>, nullptr);
    GfxRegistryRegisterExtension(&oRegistry, 4, 3, &GfxTestConstruct<3, true>, &GfxTestDestruct<3>, nullptr);
    GfxRegistryRegisterExtension(&oRegistry, 4, 4, &GfxTestConstruct<4>, &GfxTestDestruct<4>, nullptr);
    GfxRegistryRegisterExtension(&oRegistry, 4, 5, &GfxTestConstruct<5>, &GfxTestDestruct<5>, nullptr);
    std::uint8_t aObject[32] = {};
    s_vGfxRegistryCalls.clear();
    EXPECT_EQ(nullptr, GfxRegistryConstruct(&oRegistry, aObject));
    EXPECT_EQ((std::vector<std::string>{"construct 1", "construct 2", "construct 3", "destruct 2", "destruct 1"}),
              s_vGfxRegistryCalls);
    s_vGfxRegistryCalls.clear();
    GfxRegistryDestruct(&oRegistry, aObject);
    EXPECT_EQ((std::vector<std::string>{"destruct 5", "destruct 4", "destruct 3", "destruct 2", "destruct 1"}),
              s_vGfxRegistryCalls);
}

namespace
{
// What the destructor of the second of three entries does, once; it runs
// while no engine instance is open (an object destroyed after the engine
// closed), when the entries can change.
enum class EGfxDestructAct
{
    Nothing,
    RegistersAnother,   // entry 4
    DestructsAgain,     // the object's destruction, nested
    ClosesTheSystem,    // GfxEngineTerm: every entry freed
    ClosesAndReopens,   // then GfxEngineInit and entry 4 registered (it may take a freed entry's storage)
};
struct SGfxDestructProbe
{
    EGfxDestructAct m_eAct = EGfxDestructAct::Nothing;
    GfxPluginRegistry* m_pRegistry = nullptr;
    void* m_pObject = nullptr;
    bool m_bActed = false;
};
SGfxDestructProbe* s_pGfxDestructProbe = nullptr;

void* GfxActingDestruct(void* a_pObject, std::int32_t, std::int32_t)
{
    s_vGfxRegistryCalls.push_back("destruct 2");
    SGfxDestructProbe* p = s_pGfxDestructProbe;
    if (!p || std::exchange(p->m_bActed, true))
        return a_pObject;
    switch (p->m_eAct)
    {
    case EGfxDestructAct::Nothing:
        break;
    case EGfxDestructAct::RegistersAnother:
        EXPECT_LE(0, GfxRegistryRegisterExtension(p->m_pRegistry, 4, 4, nullptr, &GfxTestDestruct<4>, nullptr));
        break;
    case EGfxDestructAct::DestructsAgain:
        GfxRegistryDestruct(p->m_pRegistry, p->m_pObject);
        break;
    case EGfxDestructAct::ClosesTheSystem:
    case EGfxDestructAct::ClosesAndReopens:
        EXPECT_EQ(1, GfxEngineTerm());
        if (p->m_eAct == EGfxDestructAct::ClosesAndReopens)
        {
            EXPECT_EQ(1, GfxEngineInit(nullptr));
            EXPECT_LE(0, GfxRegistryRegisterExtension(p->m_pRegistry, 4, 4, nullptr, &GfxTestDestruct<4>, nullptr));
        }
        break;
    }
    return a_pObject;
}
} // namespace

// An object's destruction calls its registry's destructors last first while
// one of them changes the registry's entries: an entry it registers is not
// called by that destruction (the next calls it), a nested destruction walks
// the entries on its own, and closing the registry system (which frees every
// entry, also when it is opened again and an entry registered) ends the walk.
TEST(GfxPluginRegistry, DestructorsThatChangeTheEntriesLeaveTheWalkOnTrack)
{
    struct SCase
    {
        const char* m_pszName;
        EGfxDestructAct m_eAct;
        std::vector<std::string> m_vCalls;
        std::vector<std::string> m_vNext; // of a second destruction (none when the entries went)
    };
    const SCase aCases[] = {
        {"nothing", EGfxDestructAct::Nothing, {"destruct 3", "destruct 2", "destruct 1"},
         {"destruct 3", "destruct 2", "destruct 1"}},
        {"registers another", EGfxDestructAct::RegistersAnother, {"destruct 3", "destruct 2", "destruct 1"},
         {"destruct 4", "destruct 3", "destruct 2", "destruct 1"}},
        {"destructs again", EGfxDestructAct::DestructsAgain,
         {"destruct 3", "destruct 2", "destruct 3", "destruct 2", "destruct 1", "destruct 1"},
         {"destruct 3", "destruct 2", "destruct 1"}},
        {"closes the system", EGfxDestructAct::ClosesTheSystem, {"destruct 3", "destruct 2"}, {}},
        {"closes and opens it again", EGfxDestructAct::ClosesAndReopens, {"destruct 3", "destruct 2"}, {"destruct 4"}},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        // Declared before the engine: its terminate resets it.
        GfxPluginRegistry oRegistry = GfxPluginRegistryOfSize(8);
        GfxStartedEngine oEngine;
        ASSERT_TRUE(oEngine.Started());
        GfxEngineStop();
        GfxEngineClose();
        GfxRegistryRegisterExtension(&oRegistry, 4, 1, nullptr, &GfxTestDestruct<1>, nullptr);
        GfxRegistryRegisterExtension(&oRegistry, 4, 2, nullptr, &GfxActingDestruct, nullptr);
        GfxRegistryRegisterExtension(&oRegistry, 4, 3, nullptr, &GfxTestDestruct<3>, nullptr);
        std::uint8_t aObject[32] = {};
        SGfxDestructProbe oProbe;
        oProbe.m_eAct = c.m_eAct;
        oProbe.m_pRegistry = &oRegistry;
        oProbe.m_pObject = aObject;
        s_pGfxDestructProbe = &oProbe;
        s_vGfxRegistryCalls.clear();
        EXPECT_EQ(&oRegistry, GfxRegistryDestruct(&oRegistry, aObject));
        EXPECT_EQ(c.m_vCalls, s_vGfxRegistryCalls);
        s_vGfxRegistryCalls.clear();
        if (GfxEngineGetState() != GfxEngineStateNone)
        {
            EXPECT_EQ(&oRegistry, GfxRegistryDestruct(&oRegistry, aObject));
            EXPECT_EQ(c.m_vNext, s_vGfxRegistryCalls);
        }
        else
            EXPECT_EQ(nullptr, oRegistry.m_pLast); // reset with the system
        s_pGfxDestructProbe = nullptr;
    }
}

namespace
{
// Objects of a kind whose base record is a life anchor, on the heap (so a
// copy that reads one after it went is seen).
enum class EGfxCopyAct
{
    Nothing,
    Fail,          // the second copy answers null
    DestroySource, // it destroys the source
    DestroyDest,   // it destroys the copy
    RebuildSource, // it ends the source and builds another in its storage
};
EGfxCopyAct s_eGfxCopyAct = EGfxCopyAct::Nothing;
std::uint8_t* s_apGfxCopyObjects[2] = {}; // source, destination

std::uint8_t* GfxCopyObjectNew(std::int32_t a_iSize, std::uint8_t a_uFill)
{
    auto* pObject = static_cast<std::uint8_t*>(::operator new(std::size_t(a_iSize)));
    std::memset(pObject, a_uFill, std::size_t(a_iSize));
    new (pObject) oCLifeAnchor;
    return pObject;
}
void GfxCopyObjectDelete(std::uint8_t*& a_rpObject)
{
    if (!a_rpObject)
        return;
    reinterpret_cast<oCLifeAnchor*>(a_rpObject)->~oCLifeAnchor();
    ::operator delete(a_rpObject);
    a_rpObject = nullptr;
}

template <int Index>
void* GfxTestCopy(void* a_pDest, const void* a_pSource, std::int32_t a_iOffset, std::int32_t a_iSize)
{
    s_vGfxRegistryCalls.push_back("copy " + std::to_string(Index));
    std::memcpy(static_cast<std::uint8_t*>(a_pDest) + a_iOffset, static_cast<const std::uint8_t*>(a_pSource) + a_iOffset, std::size_t(a_iSize));
    if (Index != 2)
        return a_pDest;
    switch (s_eGfxCopyAct)
    {
    case EGfxCopyAct::Nothing: break;
    case EGfxCopyAct::Fail: return nullptr;
    case EGfxCopyAct::DestroySource: GfxCopyObjectDelete(s_apGfxCopyObjects[0]); break;
    case EGfxCopyAct::DestroyDest: GfxCopyObjectDelete(s_apGfxCopyObjects[1]); break;
    case EGfxCopyAct::RebuildSource:
    {
        auto* pAnchor = reinterpret_cast<oCLifeAnchor*>(s_apGfxCopyObjects[0]);
        pAnchor->~oCLifeAnchor();
        new (pAnchor) oCLifeAnchor;
        break;
    }
    }
    return a_pDest;
}
} // namespace

// The copy walks the slots in registration order; a callback that fails,
// or ends the source or the copy (or rebuilds the source in its storage),
// stops it there and the copy answers null.
TEST(GfxPluginRegistry, ACopyStopsWhenACallbackFailsOrEndsWhatItCopies)
{
    GfxPluginRegistry oRegistry = GfxPluginRegistryOfSize(std::int32_t(sizeof(oCLifeAnchor)));
    GfxStartedEngine oEngine;
    GfxEngineStop();
    GfxEngineClose();
    GfxRegistryRegisterExtension(&oRegistry, 4, 1, nullptr, nullptr, &GfxTestCopy<1>);
    GfxRegistryRegisterExtension(&oRegistry, 4, 2, nullptr, nullptr, &GfxTestCopy<2>);
    GfxRegistryRegisterExtension(&oRegistry, 4, 3, nullptr, nullptr, &GfxTestCopy<3>);
    struct SCase
    {
        const char* m_pszName;
        EGfxCopyAct m_eAct;
        bool m_bCopied;
        std::vector<std::string> m_vCalls;
    };
    const std::vector<std::string> vAll = {"copy 1", "copy 2", "copy 3"}, vTwo = {"copy 1", "copy 2"};
    const SCase aCases[] = {
        {"nothing", EGfxCopyAct::Nothing, true, vAll},
        {"fail", EGfxCopyAct::Fail, false, vTwo},
        {"destroy the source", EGfxCopyAct::DestroySource, false, vTwo},
        {"destroy the copy", EGfxCopyAct::DestroyDest, false, vTwo},
        {"rebuild the source in its storage", EGfxCopyAct::RebuildSource, false, vTwo},
    };
    for (const SCase& c : aCases)
    {
        s_eGfxCopyAct = c.m_eAct;
        s_apGfxCopyObjects[0] = GfxCopyObjectNew(oRegistry.m_iSize, 0x5A);
        s_apGfxCopyObjects[1] = GfxCopyObjectNew(oRegistry.m_iSize, 0);
        std::uint8_t* pDest = s_apGfxCopyObjects[1];
        s_vGfxRegistryCalls.clear();
        const GfxPluginRegistry* pCopied = GfxRegistryCopy(&oRegistry, pDest, s_apGfxCopyObjects[0],
                                                           reinterpret_cast<const oCLifeAnchor*>(pDest),
                                                           reinterpret_cast<const oCLifeAnchor*>(s_apGfxCopyObjects[0]));
        EXPECT_EQ(c.m_bCopied, pCopied == &oRegistry) << c.m_pszName;
        EXPECT_EQ(c.m_vCalls, s_vGfxRegistryCalls) << c.m_pszName;
        if (c.m_bCopied)
            EXPECT_EQ(0x5A, pDest[oRegistry.m_iSize - 1]) << c.m_pszName;
        GfxCopyObjectDelete(s_apGfxCopyObjects[0]);
        GfxCopyObjectDelete(s_apGfxCopyObjects[1]);
    }
    s_eGfxCopyAct = EGfxCopyAct::Nothing;
}

namespace
{
// A started engine with a registry of three 4-byte slots whose stream
// callbacks read and write as many bytes as each slot's word says.
class GfxExtensionChunkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(1, GfxEngineInit(nullptr));
        for (std::uint32_t uId : {0x116u, 0x11Eu, 0x120u})
        {
            GfxRegistryRegisterExtension(&m_oRegistry, 4, uId, nullptr, nullptr, nullptr);
            GfxRegistrySetStreamCallbacks(&m_oRegistry, uId, &GfxSlotRead, &GfxSlotWrite, &GfxSlotSize);
        }
        GfxRegistrySetAlwaysCallback(&m_oRegistry, 0x116, &GfxTestAlways<1>);
        GfxRegistrySetAlwaysCallback(&m_oRegistry, 0x120, &GfxTestAlways<3>);
        int iWindow = 0;
        ASSERT_EQ(1, GfxEngineOpen(&iWindow));
        ASSERT_EQ(1, GfxEngineStart());
        s_vGfxRegistryCalls.clear();
    }
    void TearDown() override
    {
        GfxEngineStop();
        GfxEngineClose();
        GfxEngineTerm();
        GfxTakeError();
    }
    void SetSlots(std::int32_t a_i0, std::int32_t a_i1, std::int32_t a_i2)
    {
        const std::int32_t ai[3] = {a_i0, a_i1, a_i2};
        std::memcpy(m_aObject + 8, ai, sizeof(ai));
    }

    GfxPluginRegistry m_oRegistry = GfxPluginRegistryOfSize(8);
    std::uint8_t m_aObject[20] = {};
};
} // namespace

TEST_F(GfxExtensionChunkTest, WritesOneSubChunkPerSlotWithData)
{
    SetSlots(0, 0, 0);
    GfxWriteStream oEmpty;
    ASSERT_NE(nullptr, GfxRegistryWriteChunk(&m_oRegistry, oEmpty.Get(), m_aObject));
    EXPECT_EQ(GfxWords({3, 0, 0x1C020065}), oEmpty.Take());

    SetSlots(2, 0, 4);
    EXPECT_EQ(14 + 16, GfxRegistryGetChunkSize(&m_oRegistry, m_aObject));
    GfxWriteStream oWrite;
    ASSERT_NE(nullptr, GfxRegistryWriteChunk(&m_oRegistry, oWrite.Get(), m_aObject));
    std::vector<std::uint8_t> vExpected = GfxWords({3, 30, 0x1C020065, 0x116, 2, 0x1C020065});
    vExpected.insert(vExpected.end(), {0xAB, 0xAB});
    const std::vector<std::uint8_t> vTail = GfxWords({0x120, 4, 0x1C020065, 0xABABABAB});
    vExpected.insert(vExpected.end(), vTail.begin(), vTail.end());
    EXPECT_EQ(vExpected, oWrite.Take());
}

// Sizes that together pass what a chunk's length holds give no size (and the
// write gives nothing), wherever the sum passes it; sizes that fit are summed.
TEST_F(GfxExtensionChunkTest, ASumOfSizesThatWouldNotFitGivesNoSize)
{
    struct SCase
    {
        const char* m_pszName;
        std::int32_t m_ai[3];
        std::int32_t m_iSize;
    };
    const SCase aCases[] = {
        {"the largest that fits", {INT32_MAX - 12, 0, 0}, INT32_MAX},
        {"one byte over, alone", {INT32_MAX - 11, 0, 0}, GfxRegistryChunkSizeFailed},
        {"two halves", {0x40000000, 0x40000000, 0}, GfxRegistryChunkSizeFailed},
        {"three that wrap", {0x7FFFFFF0, 0x7FFFFFF0, 0x7FFFFFF0}, GfxRegistryChunkSizeFailed},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        SetSlots(c.m_ai[0], c.m_ai[1], c.m_ai[2]);
        GfxTakeError();
        EXPECT_EQ(c.m_iSize, GfxRegistryGetChunkSize(&m_oRegistry, m_aObject));
        if (c.m_iSize == GfxRegistryChunkSizeFailed)
        {
            EXPECT_EQ(E_GFX_WRITE, GfxTakeError().m_uCode);
            GfxWriteStream oWrite;
            EXPECT_EQ(nullptr, GfxRegistryWriteChunk(&m_oRegistry, oWrite.Get(), m_aObject));
            EXPECT_TRUE(oWrite.Take().empty());
        }
    }
}

TEST_F(GfxExtensionChunkTest, ReadingSkipsUnknownIdsAndKeepsEachReaderInsideItsSubChunk)
{
    SetSlots(2, 0, 4);
    const struct
    {
        const char* m_pName;
        std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> m_vEntries;
        std::int32_t m_aiSlots[3];
        bool m_bRead;
        std::vector<std::string> m_vCalls;
    } aCases[] = {
        {"unknown id", {{0x999, {1, 2, 3}}, {0x116, {9, 9}}}, {2, 0, 0}, true, {"read 2", "always 1", "always 3"}},
        {"reader leaves bytes", {{0x116, {9, 9, 9, 9}}, {0x120, {7, 7}}}, {2, 0, 2}, true, {"read 4", "read 2", "always 1", "always 3"}},
        {"reader passes its end", {{0x116, {9, 9}}, {0x120, {7, 7, 7, 7}}}, {4, 0, 0}, false, {"read 2"}},
    };
    for (const auto& rCase : aCases)
    {
        SetSlots(rCase.m_aiSlots[0], rCase.m_aiSlots[1], rCase.m_aiSlots[2]);
        oCGfxChunkBuilder oBuilder;
        oBuilder.Extension(rCase.m_vEntries).String("after");
        GfxReadStream oStream(oBuilder.Bytes());
        s_vGfxRegistryCalls.clear();
        EXPECT_EQ(rCase.m_bRead, GfxRegistryReadChunk(&m_oRegistry, oStream.Get(), m_aObject) != nullptr) << rCase.m_pName;
        EXPECT_EQ(rCase.m_vCalls, s_vGfxRegistryCalls) << rCase.m_pName;
        if (rCase.m_bRead)
        {
            char acText[8];
            ASSERT_NE(nullptr, GfxStreamReadString(oStream.Get(), acText, sizeof(acText))) << rCase.m_pName;
            EXPECT_STREQ("after", acText);
        }
        GfxTakeError();
    }
}

TEST_F(GfxExtensionChunkTest, ASubChunkLongerThanItsChunkFails)
{
    SetSlots(0, 0, 0);
    oCGfxChunkBuilder oBuilder;
    oBuilder.Begin(3).Header(0x999, 40).Zeros(8).End().Zeros(40);
    GfxReadStream oStream(oBuilder.Bytes());
    EXPECT_EQ(nullptr, GfxRegistryReadChunk(&m_oRegistry, oStream.Get(), m_aObject));
    EXPECT_EQ(E_GFX_READ, GfxTakeError().m_uCode);
    EXPECT_EQ(24u, oStream.Position()); // nothing read past the chunk's header and sub-header

    oCGfxChunkBuilder oVersion;
    oVersion.Begin(3, 0x0310).End();
    GfxReadStream oOld(oVersion.Bytes());
    EXPECT_EQ(nullptr, GfxRegistryReadChunk(&m_oRegistry, oOld.Get(), m_aObject));
    EXPECT_EQ(E_GFX_BADVERSION, GfxTakeError().m_uCode);

    oCGfxChunkBuilder oSkip;
    oSkip.Extension({{0x1, {1, 2, 3, 4, 5}}, {0x2, {}}}).String("x");
    GfxReadStream oSkipped(oSkip.Bytes());
    EXPECT_NE(0, GfxRegistrySkipChunk(oSkipped.Get()));
    char acText[4];
    EXPECT_STREQ("x", GfxStreamReadString(oSkipped.Get(), acText, sizeof(acText)));
}

namespace
{
// What the second of three entries does to the object being built or torn
// down (on the heap, its life anchor first, so a slot written after it went
// is seen), once. The entries can change while no engine instance is open.
enum class EGfxSlotAct
{
    Nothing,
    Fails,            // the constructor answers null
    RegistersAnother, // entry 4, its slot past the object's storage
    DestroysIt,       // the object's destruction, then its storage freed
    RebuildsIt,       // the object ended and another built in its storage
    ClosesTheSystem,  // GfxEngineTerm: every entry freed
    ClosesAndReopens, // then GfxEngineInit and entry 4 registered
};
// The callback of the second entry that acts.
enum class EGfxSlotWhere
{
    Constructor,
    Destructor,
    Read,   // its sub-chunk's reader
    Always, // its always callback
    Size,   // its size callback (of the write)
    Write,  // its writer
    Copy,   // its copy callback (the probe's object is the source)
};
struct SGfxSlotProbe
{
    EGfxSlotAct m_eAct = EGfxSlotAct::Nothing;
    EGfxSlotWhere m_eWhere = EGfxSlotWhere::Constructor;
    GfxPluginRegistry* m_pRegistry = nullptr;
    std::uint8_t* m_pObject = nullptr;
    bool m_bActed = false;
};
SGfxSlotProbe* s_pGfxSlotProbe = nullptr;

void GfxSlotMark(void* a_pObject, std::int32_t a_iOffset, std::int32_t a_iSize, std::uint8_t a_uMark)
{
    std::memset(static_cast<std::uint8_t*>(a_pObject) + a_iOffset, a_uMark, std::size_t(a_iSize));
}

void GfxRegisterMarkingFourth(GfxPluginRegistry* a_pRegistry);

// Acts as the probe says; false when the callback fails.
bool GfxSlotAct(EGfxSlotWhere a_eWhere)
{
    SGfxSlotProbe* p = s_pGfxSlotProbe;
    if (!p || p->m_eWhere != a_eWhere || std::exchange(p->m_bActed, true))
        return true;
    const bool a_bInConstructor = a_eWhere != EGfxSlotWhere::Destructor;
    switch (p->m_eAct)
    {
    case EGfxSlotAct::Nothing: break;
    case EGfxSlotAct::Fails: return false;
    case EGfxSlotAct::RegistersAnother: GfxRegisterMarkingFourth(p->m_pRegistry); break;
    case EGfxSlotAct::DestroysIt:
        if (a_bInConstructor)
            GfxRegistryDestruct(p->m_pRegistry, p->m_pObject);
        GfxCopyObjectDelete(p->m_pObject);
        break;
    case EGfxSlotAct::RebuildsIt:
    {
        auto* pAnchor = reinterpret_cast<oCLifeAnchor*>(p->m_pObject);
        pAnchor->~oCLifeAnchor();
        new (pAnchor) oCLifeAnchor;
        break;
    }
    case EGfxSlotAct::ClosesTheSystem:
    case EGfxSlotAct::ClosesAndReopens:
        EXPECT_EQ(1, GfxEngineTerm());
        if (p->m_eAct == EGfxSlotAct::ClosesAndReopens)
        {
            EXPECT_EQ(1, GfxEngineInit(nullptr));
            GfxRegisterMarkingFourth(p->m_pRegistry);
        }
        break;
    }
    return true;
}

template <int Index>
void* GfxMarkingConstruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t a_iSize)
{
    s_vGfxRegistryCalls.push_back("construct " + std::to_string(Index));
    GfxSlotMark(a_pObject, a_iOffset, a_iSize, std::uint8_t(Index));
    return Index != 2 || GfxSlotAct(EGfxSlotWhere::Constructor) ? a_pObject : nullptr;
}
template <int Index>
void* GfxMarkingDestruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t a_iSize)
{
    s_vGfxRegistryCalls.push_back("destruct " + std::to_string(Index));
    GfxSlotMark(a_pObject, a_iOffset, a_iSize, 0);
    if (Index == 2)
        GfxSlotAct(EGfxSlotWhere::Destructor);
    return a_pObject;
}
// The stream and copy callbacks read or write their slot (so one run over
// freed storage, or past the object's, is seen); the second one acts.
template <int Index>
GfxStream* GfxMarkingRead(GfxStream* a_pStream, std::int32_t a_iLength, void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    s_vGfxRegistryCalls.push_back("read " + std::to_string(Index));
    if (!GfxStreamReadExact(a_pStream, static_cast<std::uint8_t*>(a_pObject) + a_iOffset, std::uint32_t(a_iLength)))
        return nullptr;
    return Index != 2 || GfxSlotAct(EGfxSlotWhere::Read) ? a_pStream : nullptr;
}
template <int Index>
void* GfxMarkingAlways(void* a_pObject, std::int32_t a_iOffset, std::int32_t a_iSize)
{
    s_vGfxRegistryCalls.push_back("always " + std::to_string(Index));
    GfxSlotMark(a_pObject, a_iOffset, a_iSize, std::uint8_t(Index));
    return Index != 2 || GfxSlotAct(EGfxSlotWhere::Always) ? a_pObject : nullptr;
}
template <int Index>
std::int32_t GfxMarkingSize(const void* a_pObject, std::int32_t a_iOffset, std::int32_t a_iSize)
{
    s_vGfxRegistryCalls.push_back("size " + std::to_string(Index));
    std::uint8_t uFirst = 0;
    std::memcpy(&uFirst, static_cast<const std::uint8_t*>(a_pObject) + a_iOffset, 1);
    if (Index == 2)
        GfxSlotAct(EGfxSlotWhere::Size);
    return a_iSize + 0 * uFirst;
}
template <int Index>
GfxStream* GfxMarkingWrite(GfxStream* a_pStream, std::int32_t a_iLength, void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    s_vGfxRegistryCalls.push_back("write " + std::to_string(Index));
    if (!GfxStreamWrite(a_pStream, static_cast<const std::uint8_t*>(a_pObject) + a_iOffset, std::uint32_t(a_iLength)))
        return nullptr;
    return Index != 2 || GfxSlotAct(EGfxSlotWhere::Write) ? a_pStream : nullptr;
}
template <int Index>
void* GfxMarkingCopy(void* a_pDest, const void* a_pSource, std::int32_t a_iOffset, std::int32_t a_iSize)
{
    s_vGfxRegistryCalls.push_back("copy " + std::to_string(Index));
    std::memcpy(static_cast<std::uint8_t*>(a_pDest) + a_iOffset, static_cast<const std::uint8_t*>(a_pSource) + a_iOffset, std::size_t(a_iSize));
    return Index != 2 || GfxSlotAct(EGfxSlotWhere::Copy) ? a_pDest : nullptr;
}
template <int Index>
void GfxRegisterMarking(GfxPluginRegistry* a_pRegistry)
{
    EXPECT_LE(0, GfxRegistryRegisterExtension(a_pRegistry, 4, Index, &GfxMarkingConstruct<Index>, &GfxMarkingDestruct<Index>,
                                              &GfxMarkingCopy<Index>));
    GfxRegistrySetStreamCallbacks(a_pRegistry, Index, &GfxMarkingRead<Index>, &GfxMarkingWrite<Index>, &GfxMarkingSize<Index>);
    GfxRegistrySetAlwaysCallback(a_pRegistry, Index, &GfxMarkingAlways<Index>);
}
// Entry 4, its slot past the storage of the objects made before it.
void GfxRegisterMarkingFourth(GfxPluginRegistry* a_pRegistry)
{
    GfxRegisterMarking<4>(a_pRegistry);
}

// A registry of three marking entries over an object that starts with its
// life anchor, set up while no engine instance is open; one per case.
class GfxSlotWalk
{
public:
    explicit GfxSlotWalk(EGfxSlotAct a_eAct, bool a_bInConstructor)
        : GfxSlotWalk(a_eAct, a_bInConstructor ? EGfxSlotWhere::Constructor : EGfxSlotWhere::Destructor)
    {
    }
    GfxSlotWalk(EGfxSlotAct a_eAct, EGfxSlotWhere a_eWhere)
    {
        EXPECT_TRUE(m_oEngine.Started());
        GfxEngineStop();
        GfxEngineClose();
        GfxRegisterMarking<1>(&m_oRegistry);
        GfxRegisterMarking<2>(&m_oRegistry);
        GfxRegisterMarking<3>(&m_oRegistry);
        m_oProbe.m_eAct = a_eAct;
        m_oProbe.m_eWhere = a_eWhere;
        m_oProbe.m_pRegistry = &m_oRegistry;
        m_oProbe.m_pObject = GfxCopyObjectNew(m_oRegistry.m_iSize, 0);
        s_pGfxSlotProbe = &m_oProbe;
        s_vGfxRegistryCalls.clear();
    }
    ~GfxSlotWalk()
    {
        s_pGfxSlotProbe = nullptr;
        GfxCopyObjectDelete(m_oProbe.m_pObject);
    }
    GfxSlotWalk(const GfxSlotWalk&) = delete;
    GfxSlotWalk& operator=(const GfxSlotWalk&) = delete;
    GfxPluginRegistry* Registry() { return &m_oRegistry; }
    void* Object() const { return m_oProbe.m_pObject; }
    const oCLifeAnchor* Anchor() const { return reinterpret_cast<const oCLifeAnchor*>(m_oProbe.m_pObject); }

private:
    // Declared before the engine: its terminate resets it.
    GfxPluginRegistry m_oRegistry = GfxPluginRegistryOfSize(std::int32_t(sizeof(oCLifeAnchor)));
    GfxStartedEngine m_oEngine;
    SGfxSlotProbe m_oProbe;
};
} // namespace

// The constructors walk the entries present at the start, first first: one
// a constructor registers waits (the object has no storage for its slot), a
// failure undoes the slots built, and a constructor that closes the registry
// system or ends the object (rebuilt in its storage too) ends the walk with
// null, nothing more called.
TEST(GfxPluginRegistry, ConstructorsThatChangeTheEntriesOrTheObjectEndTheWalk)
{
    struct SCase
    {
        const char* m_pszName;
        EGfxSlotAct m_eAct;
        bool m_bBuilt;
        std::vector<std::string> m_vCalls;
    };
    const std::vector<std::string> vTwo = {"construct 1", "construct 2"};
    const SCase aCases[] = {
        {"nothing", EGfxSlotAct::Nothing, true, {"construct 1", "construct 2", "construct 3"}},
        {"fails", EGfxSlotAct::Fails, false, {"construct 1", "construct 2", "destruct 1"}},
        {"registers another", EGfxSlotAct::RegistersAnother, true, {"construct 1", "construct 2", "construct 3"}},
        {"destroys it", EGfxSlotAct::DestroysIt, false,
         {"construct 1", "construct 2", "destruct 3", "destruct 2", "destruct 1"}},
        {"rebuilds it in its storage", EGfxSlotAct::RebuildsIt, false, vTwo},
        {"closes the system", EGfxSlotAct::ClosesTheSystem, false, vTwo},
        {"closes and opens it again", EGfxSlotAct::ClosesAndReopens, false, vTwo},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        GfxSlotWalk oWalk(c.m_eAct, true);
        EXPECT_EQ(c.m_bBuilt, GfxRegistryConstruct(oWalk.Registry(), oWalk.Object(), oWalk.Anchor()) == oWalk.Registry());
        EXPECT_EQ(c.m_vCalls, s_vGfxRegistryCalls);
    }
}

// A failing constructor's undo walks back over the slots built; a destructor
// of it that closes the registry system ends it.
TEST(GfxPluginRegistry, AnUndoThatClosesTheSystemOrFreesTheObjectEnds)
{
    struct SCase
    {
        const char* m_pszName;
        EGfxSlotAct m_eAct;
        std::vector<std::string> m_vCalls;
    };
    const SCase aCases[] = {
        {"nothing", EGfxSlotAct::Nothing, {"construct 1", "construct 2", "construct 3", "construct 5", "destruct 3", "destruct 2", "destruct 1"}},
        {"closes the system", EGfxSlotAct::ClosesTheSystem, {"construct 1", "construct 2", "construct 3", "construct 5", "destruct 3", "destruct 2"}},
        {"frees it", EGfxSlotAct::DestroysIt, {"construct 1", "construct 2", "construct 3", "construct 5", "destruct 3", "destruct 2"}},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        // A fourth entry's constructor fails; the second's destructor acts.
        GfxSlotWalk oWalk(c.m_eAct, false);
        GfxRegistryRegisterExtension(oWalk.Registry(), 0, 5, &GfxTestConstruct<5, true>, nullptr, nullptr);
        EXPECT_EQ(nullptr, GfxRegistryConstruct(oWalk.Registry(), oWalk.Object(), oWalk.Anchor()));
        EXPECT_EQ(c.m_vCalls, s_vGfxRegistryCalls);
    }
}

// With the object's anchor given, a destructor that frees the object (or
// ends it and builds another in its storage) ends the walk: the slots left
// are not torn down over freed storage.
TEST(GfxPluginRegistry, ADestructorThatFreesTheObjectEndsTheWalk)
{
    struct SCase
    {
        const char* m_pszName;
        EGfxSlotAct m_eAct;
        std::vector<std::string> m_vCalls;
    };
    const SCase aCases[] = {
        {"nothing", EGfxSlotAct::Nothing, {"destruct 3", "destruct 2", "destruct 1"}},
        {"frees it", EGfxSlotAct::DestroysIt, {"destruct 3", "destruct 2"}},
        {"rebuilds it in its storage", EGfxSlotAct::RebuildsIt, {"destruct 3", "destruct 2"}},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        GfxSlotWalk oWalk(c.m_eAct, false);
        EXPECT_EQ(oWalk.Registry(), GfxRegistryDestruct(oWalk.Registry(), oWalk.Object(), oWalk.Anchor()));
        EXPECT_EQ(c.m_vCalls, s_vGfxRegistryCalls);
    }
}

// The stream and copy walks go over the entries present at the start, first
// first: one a callback registers waits (the objects have no storage for its
// slot), and a callback that closes the registry system or ends the object
// (rebuilt in its storage too) ends the walk: null, nothing more called.
// Streams need a started engine, which refuses registrations and the
// system's close: the stream walks are run with the object's acts only.
TEST(GfxPluginRegistry, StreamAndCopyCallbacksThatChangeTheEntriesOrTheObjectEndTheWalk)
{
    struct SWhere
    {
        const char* m_pszName;
        EGfxSlotWhere m_eWhere;
        std::vector<std::string> m_vAll; // the calls when nothing changes
    };
    const SWhere aWheres[] = {
        {"read", EGfxSlotWhere::Read, {"read 1", "read 2", "read 3", "always 1", "always 2", "always 3"}},
        {"always", EGfxSlotWhere::Always, {"read 1", "read 2", "read 3", "always 1", "always 2", "always 3"}},
        {"size", EGfxSlotWhere::Size, {"size 1", "size 2", "size 3", "size 1", "write 1", "size 2", "write 2", "size 3", "write 3"}},
        {"write", EGfxSlotWhere::Write, {"size 1", "size 2", "size 3", "size 1", "write 1", "size 2", "write 2", "size 3", "write 3"}},
        {"copy", EGfxSlotWhere::Copy, {"copy 1", "copy 2", "copy 3"}},
    };
    struct SAct
    {
        const char* m_pszName;
        EGfxSlotAct m_eAct;
        bool m_bEnds;    // the walk ends after the acting call, null
        bool m_bEntries; // it changes the entries (no engine open)
    };
    const SAct aActs[] = {
        {"nothing", EGfxSlotAct::Nothing, false, false},
        {"registers another", EGfxSlotAct::RegistersAnother, false, true},
        {"destroys it", EGfxSlotAct::DestroysIt, true, false},
        {"rebuilds it in its storage", EGfxSlotAct::RebuildsIt, true, false},
        {"closes the system", EGfxSlotAct::ClosesTheSystem, true, true},
        {"closes and opens it again", EGfxSlotAct::ClosesAndReopens, true, true},
    };
    const std::uint32_t uStamp = 0x1C020065;
    const std::vector<std::uint8_t> vChunk =
        GfxWords({3, 48, uStamp, 1, 4, uStamp, 0x11111111, 2, 4, uStamp, 0x22222222, 3, 4, uStamp, 0x33333333});
    for (const SWhere& w : aWheres)
        for (const SAct& a : aActs)
        {
            const bool bStream = w.m_eWhere != EGfxSlotWhere::Copy;
            if (bStream && a.m_bEntries)
                continue;
            SCOPED_TRACE(std::string(w.m_pszName) + ": " + a.m_pszName);
            GfxSlotWalk oWalk(a.m_eAct, w.m_eWhere);
            int iWindow = 0;
            if (bStream)
            {
                ASSERT_EQ(1, GfxEngineOpen(&iWindow));
                ASSERT_EQ(1, GfxEngineStart());
            }
            GfxPluginRegistry* const pRegistry = oWalk.Registry();
            const auto* const pLife = oWalk.Anchor();
            std::vector<std::string> vCalls = w.m_vAll;
            if (a.m_bEnds)
            {
                // Up to the acting call, then the destruction that act ran.
                const std::string sActing = std::string(w.m_pszName) + " 2";
                vCalls.erase(std::find(vCalls.begin(), vCalls.end(), sActing) + 1, vCalls.end());
                if (a.m_eAct == EGfxSlotAct::DestroysIt)
                    vCalls.insert(vCalls.end(), {"destruct 3", "destruct 2", "destruct 1"});
            }
            bool bDone = false;
            switch (w.m_eWhere)
            {
            case EGfxSlotWhere::Read:
            case EGfxSlotWhere::Always:
            {
                GfxReadStream oRead(vChunk);
                bDone = GfxRegistryReadChunk(pRegistry, oRead.Get(), oWalk.Object(), pLife) == pRegistry;
                break;
            }
            case EGfxSlotWhere::Size:
            case EGfxSlotWhere::Write:
            {
                GfxWriteStream oWrite;
                bDone = GfxRegistryWriteChunk(pRegistry, oWrite.Get(), oWalk.Object(), pLife) == pRegistry;
                if (bDone)
                    EXPECT_EQ(vChunk.size(), oWrite.Take().size());
                break;
            }
            default:
            {
                std::uint8_t* pDest = GfxCopyObjectNew(std::int32_t(sizeof(oCLifeAnchor)) + 12, 0);
                bDone = GfxRegistryCopy(pRegistry, pDest, oWalk.Object(), reinterpret_cast<const oCLifeAnchor*>(pDest), pLife)
                     == pRegistry;
                GfxCopyObjectDelete(pDest);
                break;
            }
            }
            EXPECT_EQ(!a.m_bEnds, bDone);
            EXPECT_EQ(vCalls, s_vGfxRegistryCalls);
        }
}

// A size callback that ends the object (its anchor given) or closes the
// registry system gives no size, told apart from any sum: nothing more is
// called; otherwise the entries present at the start are summed.
TEST(GfxPluginRegistry, ASizeCallbackThatEndsTheObjectGivesNoSize)
{
    struct SCase
    {
        const char* m_pszName;
        EGfxSlotAct m_eAct;
        std::int32_t m_iSize;
        std::vector<std::string> m_vCalls;
    };
    const std::vector<std::string> vAll = {"size 1", "size 2", "size 3"};
    const SCase aCases[] = {
        {"nothing", EGfxSlotAct::Nothing, 3 * (4 + 12), vAll},
        {"registers another", EGfxSlotAct::RegistersAnother, 3 * (4 + 12), vAll},
        {"destroys it", EGfxSlotAct::DestroysIt, GfxRegistryChunkSizeFailed,
         {"size 1", "size 2", "destruct 3", "destruct 2", "destruct 1"}},
        {"rebuilds it in its storage", EGfxSlotAct::RebuildsIt, GfxRegistryChunkSizeFailed, {"size 1", "size 2"}},
        {"closes the system", EGfxSlotAct::ClosesTheSystem, GfxRegistryChunkSizeFailed, {"size 1", "size 2"}},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        GfxSlotWalk oWalk(c.m_eAct, EGfxSlotWhere::Size);
        EXPECT_EQ(c.m_iSize, GfxRegistryGetChunkSize(oWalk.Registry(), oWalk.Object(), oWalk.Anchor()));
        EXPECT_EQ(c.m_vCalls, s_vGfxRegistryCalls);
    }
}

namespace
{
// An extension whose read, size or write callback stops the engine (then
// closes and terminates it when that went), or closes the stream it is
// given, while the stream's walk runs.
constexpr std::uint32_t GfxStreamWalkId = 0x1F0;
GfxPluginRegistry s_oGfxStreamWalkRegistry = GfxPluginRegistryOfSize(8);
enum class EGfxStreamWalkAct
{
    StopsTheEngine,
    StopsClosesAndTerminates,
    ClosesTheStream,
};
struct SGfxStreamWalkProbe
{
    EGfxSlotWhere m_eWhere = EGfxSlotWhere::Read;
    EGfxStreamWalkAct m_eAct = EGfxStreamWalkAct::StopsTheEngine;
    GfxStream* m_pStream = nullptr;
    int m_iActs = 0;
    int m_iAnswer = -1;
    std::uint32_t m_uCode = 0;
};
SGfxStreamWalkProbe* s_pGfxStreamWalkProbe = nullptr;

void GfxStreamWalkAct(EGfxSlotWhere a_eWhere)
{
    SGfxStreamWalkProbe* p = s_pGfxStreamWalkProbe;
    if (!p || p->m_eWhere != a_eWhere || p->m_iActs)
        return;
    ++p->m_iActs;
    GfxTakeError();
    switch (p->m_eAct)
    {
    case EGfxStreamWalkAct::StopsTheEngine: p->m_iAnswer = GfxEngineStop(); break;
    case EGfxStreamWalkAct::StopsClosesAndTerminates:
        p->m_iAnswer = GfxEngineStop() && GfxEngineClose() && GfxEngineTerm() ? 1 : 0;
        break;
    case EGfxStreamWalkAct::ClosesTheStream: p->m_iAnswer = GfxStreamClose(p->m_pStream, nullptr); break;
    }
    p->m_uCode = GfxTakeError().m_uCode;
}
GfxStream* GfxStreamWalkRead(GfxStream* a_pStream, std::int32_t a_iLength, void*, std::int32_t, std::int32_t)
{
    if (!GfxStreamSkip(a_pStream, std::uint32_t(a_iLength)))
        return nullptr;
    GfxStreamWalkAct(EGfxSlotWhere::Read);
    return a_pStream;
}
std::int32_t GfxStreamWalkSize(const void*, std::int32_t, std::int32_t)
{
    GfxStreamWalkAct(EGfxSlotWhere::Size);
    return 4;
}
GfxStream* GfxStreamWalkWrite(GfxStream* a_pStream, std::int32_t, void*, std::int32_t, std::int32_t)
{
    const std::uint32_t uWord = 0x5A5A5A5A;
    if (!GfxStreamWrite(a_pStream, &uWord, 4))
        return nullptr;
    GfxStreamWalkAct(EGfxSlotWhere::Write);
    return a_pStream;
}
int GfxStreamWalkAttach()
{
    return GfxRegistryRegisterExtension(&s_oGfxStreamWalkRegistry, 4, GfxStreamWalkId, nullptr, nullptr, nullptr) >= 0
                   && GfxRegistrySetStreamCallbacks(&s_oGfxStreamWalkRegistry, GfxStreamWalkId, &GfxStreamWalkRead,
                                                    &GfxStreamWalkWrite, &GfxStreamWalkSize)
                          >= 0
               ? 1
               : 0;
}
} // namespace

// While a walk of an object's extension chunk runs, a callback can neither
// stop the engine (so neither close nor terminate it), whose stream module
// holds the stream, nor close the stream: each is refused with the
// library's error, and the walk ends as it would have.
TEST(GfxPluginRegistry, AStreamWalksCallbackCannotStopTheEngineNorCloseItsStream)
{
    struct SWhere
    {
        const char* m_pszName;
        EGfxSlotWhere m_eWhere;
    };
    const SWhere aWheres[] = {{"read", EGfxSlotWhere::Read}, {"size", EGfxSlotWhere::Size}, {"write", EGfxSlotWhere::Write}};
    struct SAct
    {
        const char* m_pszName;
        EGfxStreamWalkAct m_eAct;
        std::uint32_t m_uCode;
    };
    const SAct aActs[] = {
        {"stops the engine", EGfxStreamWalkAct::StopsTheEngine, E_GFX_BADENGINESTATE},
        {"stops, closes and terminates it", EGfxStreamWalkAct::StopsClosesAndTerminates, E_GFX_BADENGINESTATE},
        {"closes the stream", EGfxStreamWalkAct::ClosesTheStream, E_GFX_BADPARAM},
    };
    const std::uint32_t uStamp = 0x1C020065;
    const std::vector<std::uint8_t> vChunk = GfxWords({3, 16, uStamp, GfxStreamWalkId, 4, uStamp, 0x5A5A5A5A});
    for (const SWhere& w : aWheres)
        for (const SAct& a : aActs)
        {
            SCOPED_TRACE(std::string(w.m_pszName) + ": " + a.m_pszName);
            GfxStartedEngine oEngine(&GfxStreamWalkAttach);
            ASSERT_TRUE(oEngine.Started());
            std::uint8_t aObject[16] = {};
            SGfxStreamWalkProbe oProbe;
            oProbe.m_eWhere = w.m_eWhere;
            oProbe.m_eAct = a.m_eAct;
            s_pGfxStreamWalkProbe = &oProbe;
            bool bDone = false;
            if (w.m_eWhere == EGfxSlotWhere::Read)
            {
                GfxReadStream oRead(vChunk);
                oProbe.m_pStream = oRead.Get();
                bDone = GfxRegistryReadChunk(&s_oGfxStreamWalkRegistry, oRead.Get(), aObject) == &s_oGfxStreamWalkRegistry;
            }
            else
            {
                GfxWriteStream oWrite;
                oProbe.m_pStream = oWrite.Get();
                bDone = GfxRegistryWriteChunk(&s_oGfxStreamWalkRegistry, oWrite.Get(), aObject) == &s_oGfxStreamWalkRegistry;
                EXPECT_EQ(vChunk, oWrite.Take());
            }
            s_pGfxStreamWalkProbe = nullptr;
            EXPECT_TRUE(bDone);
            EXPECT_EQ(oProbe.m_iActs, 1);
            EXPECT_EQ(oProbe.m_iAnswer, 0);
            EXPECT_EQ(oProbe.m_uCode, a.m_uCode);
            EXPECT_EQ(GfxEngineGetState(), GfxEngineStateStarted);
        }
}
