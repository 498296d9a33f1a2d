/*
 * Checks a particle tank, which holds particles in numbered slots, and the holder object that
 * wraps one tank. The tests drive adding, killing and updating, then read back slots, ids, bounds,
 * printed warnings and a process-wide particle count. Two storages are covered: compact, where
 * live particles fill the lowest slots, and hole storage, where a dead particle leaves a gap.
 * Writing a particle's fields directly does not refresh the bounds, so tests that check them call
 * Update, RecomputeBounds or SetParticleExtent first. Load tests use files made by a real save or
 * patched by hand, because a refused load must leave the tank unchanged.
 */
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Kernel/Diagnostics/oLiveCounts.h"
#include "Engine/Vfx/oCParticleTank.h"
#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>

namespace
{
// A particle at a position with a life, speed and id as a test spells them.
uint32_t AddAt(oCParticleTank& a_rTank, const oCVec3& a_v3Position, float a_fLife, const oCVec3& a_v3Speed = oCVec3())
{
    // The index is used without comparing it to NoParticle, so callers must leave room in the
    // tank. The id stays the one the tank gave.
    const uint32_t u = a_rTank.AddParticle();
    oSParticle& r = a_rTank.GetParticle(u);
    r.m_v3Position = a_v3Position;
    r.m_v3Speed = a_v3Speed;
    r.m_fLife = a_fLife;
    return u;
}

// Empty bounds are an inside-out box: the minimum is the largest float and the maximum the lowest,
// so the first point merged in replaces both.
void ExpectEmpty(const oCBox3& a_rBox)
{
    EXPECT_EQ(a_rBox.m_v3Min, oCVec3(FLT_MAX, FLT_MAX, FLT_MAX));
    EXPECT_EQ(a_rBox.m_v3Max, oCVec3(-FLT_MAX, -FLT_MAX, -FLT_MAX));
}

// The bytes of a tank's stored form in a binary object file, after its
// record header: the tank is the file's root.
std::vector<uint8_t> TankFile(uint32_t a_uReserve, uint32_t a_uCount, uint32_t a_uRecords, float a_fFirstX = 1.0f)
{
    // Saving an empty tank supplies a valid header, so only the fields after it have to be written
    // by hand.
    oCParticleTank oTemplate;
    std::vector<uint8_t> vFile = oSaveBinary(&oTemplate);
    // An empty tank's fields are the last 7 words before the end marker.
    const std::size_t uFields = vFile.size() - 4 - 7 * 4;
    // Cuts off the seven field words and the end marker but keeps the header; the hand-made fields
    // then start exactly at uFields.
    vFile.resize(uFields);
    oCBinaryFileBuilder oBody;
    // The fifth word is the compact flag, here 1. The count is written as given and need not match
    // the number of records that follow, which lets a caller build files that announce more than
    // they hold.
    oBody.Word(0).Word(0).Float(0.25f).Word(0).Word(1).Word(a_uReserve).Word(a_uCount);
    for (uint32_t u = 0; u < a_uRecords; ++u)
    {
        // A record is 25 four-byte words and one byte, so 101 bytes. Word 0 is the x position,
        // which callers can make non-finite.
        for (int i = 0; i < 25; ++i)
            oBody.Float(i == 0 ? a_fFirstX : (i == 20 ? 2.0f : 0.5f)); // word 20 is the life
        oBody.Byte(0);
    }
    oBody.End();
    vFile.insert(vFile.end(), oBody.Bytes().begin(), oBody.Bytes().end());
    return vFile;
}
} // namespace

namespace oParticleTankTest
{
// A file root that stores one holder, as the objects that save a holder do.
class oCHolderRoot : public oISerializable
{
    // The root borrows the holder and does not own it, so the holder must outlive it. A
    // default-built root has a null pointer that Serialize would dereference, so the tests build
    // theirs from a holder.
    oMETA_CLASS_DECLARE(oCHolderRoot);

public:
    oMETA_CLASS_VIRTUALS()
    oCHolderRoot() : m_pHolder(nullptr) {}
    explicit oCHolderRoot(oCPartHolder3dObject& a_rHolder) : m_pHolder(&a_rHolder) {}
    bool Serialize(oISerializer& a_rSerializer) override { return m_pHolder->Serialize(a_rSerializer); }
    oCPartHolder3dObject* m_pHolder;
};
} // namespace oParticleTankTest

oMETA_CLASS_DEFINE_CONCRETE(oParticleTankTest::oCHolderRoot, 0x7E5A2201, oISerializable, oEMetaRoute::Virtual)
using oParticleTankTest::oCHolderRoot;

// Follows one compact tank through reuse. KillParticle returns true only when the kill leaves the
// tank empty, so a refused index and a kill with survivors both return false; the live count tells
// them apart.
TEST(ParticleTank, SlotsAreReusedCompactlyAndKeepTheFieldsOfTheirLastParticle)
{
    oCParticleTank oTank;
    ExpectEmpty(oTank.GetBounds());
    // An extent of -1 means that none has been set yet.
    EXPECT_EQ(oTank.GetParticleExtent(), -1.0f);
    EXPECT_EQ(oTank.AddParticle(), 0u);
    EXPECT_EQ(oTank.AddParticle(), 1u);
    EXPECT_EQ(oTank.GetSlotCount(), 2u);
    oTank.GetParticle(0).m_v3Position = oCVec3(1, 0, 0);
    oTank.GetParticle(1).m_v3Position = oCVec3(2, 0, 0);
    oTank.GetParticle(1).m_fRandom = 0.75f;
    EXPECT_EQ(oTank.GetParticle(0).m_fLife, 1.0f);
    EXPECT_EQ(oTank.GetParticle(0).m_uId, 1u);
    EXPECT_EQ(oTank.GetParticle(1).m_uId, 2u);

    // The last live particle moves into the killed slot.
    EXPECT_FALSE(oTank.KillParticle(0));
    EXPECT_EQ(oTank.GetLiveCount(), 1u);
    EXPECT_EQ(oTank.GetParticle(0).m_v3Position, oCVec3(2, 0, 0));
    EXPECT_EQ(oTank.GetParticle(0).m_uId, 2u);
    // The vacated slot gets life 0 and id 0, but its other fields stay, which is why the next add
    // finds position (2, 0, 0) and random value 0.75 there.
    EXPECT_EQ(oTank.GetParticle(1).m_fLife, 0.0f);
    EXPECT_EQ(oTank.GetParticle(1).m_uId, 0u);

    // Slot 1 comes back without growing, with its old fields but a new life and id.
    EXPECT_EQ(oTank.AddParticle(), 1u);
    EXPECT_EQ(oTank.GetSlotCount(), 2u);
    EXPECT_EQ(oTank.GetParticle(1).m_v3Position, oCVec3(2, 0, 0));
    EXPECT_EQ(oTank.GetParticle(1).m_fRandom, 0.75f);
    EXPECT_EQ(oTank.GetParticle(1).m_fLife, 1.0f);
    EXPECT_EQ(oTank.GetParticle(1).m_uId, 3u);

    // An index at or past the live count is refused, the tank unchanged.
    EXPECT_FALSE(oTank.KillParticle(7));
    // Still two live: index 7 was ignored. Killing slot 1 then leaves one particle, and killing
    // slot 0 leaves none.
    EXPECT_EQ(oTank.GetLiveCount(), 2u);
    EXPECT_FALSE(oTank.KillParticle(1));
    EXPECT_TRUE(oTank.KillParticle(0));
    ExpectEmpty(oTank.GetBounds());

    // Clear frees the slots and keeps the id counter.
    oTank.AddParticle();
    oTank.Clear();
    EXPECT_EQ(oTank.GetSlotCount(), 0u);
    EXPECT_EQ(oTank.GetLiveCount(), 0u);
    // The counter holds the last id given. Ids 1 to 3 went out earlier and the add just before
    // Clear took 4.
    EXPECT_EQ(oTank.GetNextId(), 4u);
}

TEST(ParticleTank, IdentifiersWrapAfterOneHundredMillionAndOne)
{
    oCParticleTank oTank;
    // Adding raises the counter first and then uses it, so starting from 99999999 gives 100000000.
    oTank.m_uNextId = 99999999;
    EXPECT_EQ(oTank.GetParticle(oTank.AddParticle()).m_uId, 100000000u);
    EXPECT_EQ(oTank.GetParticle(oTank.AddParticle()).m_uId, 100000001u);
    // After 100000001 the count restarts at 1, not 0, since 0 is the id of a killed slot.
    EXPECT_EQ(oTank.GetParticle(oTank.AddParticle()).m_uId, 1u);
    EXPECT_EQ(oTank.GetParticle(oTank.AddParticle()).m_uId, 2u);
}

// A particle dies when its life is at most the time step plus 0.0001. With a step of 0.05 the
// limit is 0.0501, so a life of 0.0502 survives with about 0.0002 left.
TEST(ParticleTank, UpdateKillsAtTheMarginAndMovesTheSurvivors)
{
    struct oSCase
    {
        float m_fLife;
        float m_fDt;
        bool m_bDies;
    };
    const oSCase aCases[] = {
        {0.0001f, 0.0f, true},         // dt 0 still kills what has 0.0001 s or less
        {0.00005f, 0.0f, true},
        {0.0002f, 0.0f, false},
        {0.05f + 0.0001f, 0.05f, true}, // exactly dt + margin
        {0.0502f, 0.05f, false},
        {0.0f, 0.05f, true},
    };
    for (const oSCase& r : aCases)
    {
        oCParticleTank oTank;
        // With a zero extent, the bounds of a single survivor shrink to its position, so the
        // minimum can be compared with it directly.
        oTank.SetParticleExtent(0.0f);
        const uint32_t u = AddAt(oTank, oCVec3(1, 2, 3), r.m_fLife, oCVec3(10, 0, -10));
        oTank.GetParticle(u).m_fAngleSpeed = 2.0f;
        oTank.Update(r.m_fDt);
        EXPECT_EQ(oTank.GetLiveCount(), r.m_bDies ? 0u : 1u) << r.m_fLife << " " << r.m_fDt;
        if (r.m_bDies)
        {
            ExpectEmpty(oTank.GetBounds());
            continue;
        }
        const oSParticle& rP = oTank.GetParticle(0);
        EXPECT_FLOAT_EQ(rP.m_fLife, r.m_fLife - r.m_fDt);
        EXPECT_FLOAT_EQ(rP.m_fAngle, 2.0f * r.m_fDt);
        // Speed is applied over the whole step: at 10 units per second and a step of 0.05, x goes
        // from 1 to 1.5.
        EXPECT_FLOAT_EQ(rP.m_v3Position.m_fX, 1.0f + 10.0f * r.m_fDt);
        // Passes only if the bounds are rebuilt after the particles have moved, not from their old
        // positions.
        EXPECT_EQ(oTank.GetBounds().m_v3Min, rP.m_v3Position);
    }
}

TEST(ParticleTank, TwoOfThreeDyingAtOnceLeaveTheSurvivorFirstAndTheirIdsBehind)
{
    oCParticleTank oTank;
    oTank.SetParticleExtent(0.5f);
    AddAt(oTank, oCVec3(0, 0, 0), 0.01f);  // id 1, dies
    AddAt(oTank, oCVec3(5, 0, 0), 10.0f);  // id 2, lives
    AddAt(oTank, oCVec3(9, 0, 0), 0.01f);  // id 3, dies
    oTank.Update(0.1f);
    // Must hold before the slots are read: after compaction the survivor is expected in slot 0,
    // though it was added to slot 1.
    ASSERT_EQ(oTank.GetLiveCount(), 1u);
    EXPECT_EQ(oTank.GetParticle(0).m_uId, 2u);
    EXPECT_EQ(oTank.GetParticle(0).m_v3Position, oCVec3(5, 0, 0));
    EXPECT_EQ(oTank.GetParticle(1).m_fLife, 0.0f);
    EXPECT_EQ(oTank.GetParticle(2).m_fLife, 0.0f);
    // A death in Update keeps the particle's id in the dead slot, unlike KillParticle on a compact
    // tank, which sets it to 0. Which dead particle ends up in which slot depends on the order of
    // removal, so both orders are accepted.
    const uint32_t auDeadIds[] = {oTank.GetParticle(1).m_uId, oTank.GetParticle(2).m_uId};
    EXPECT_TRUE((auDeadIds[0] == 1u && auDeadIds[1] == 3u) || (auDeadIds[0] == 3u && auDeadIds[1] == 1u));
    // Bounds: the survivor's position widened by the extent.
    EXPECT_EQ(oTank.GetBounds().m_v3Min, oCVec3(4.5f, -0.5f, -0.5f));
    EXPECT_EQ(oTank.GetBounds().m_v3Max, oCVec3(5.5f, 0.5f, 0.5f));
}

TEST(ParticleTank, HoleStorageKeepsSlotsWhereTheyAre)
{
    oCParticleTank oTank;
    // The storage is chosen before the first add, so the whole test runs without any particle
    // being moved.
    oTank.m_iCompact = 0;
    AddAt(oTank, oCVec3(0, 0, 0), 0.01f);
    AddAt(oTank, oCVec3(1, 0, 0), 10.0f);
    AddAt(oTank, oCVec3(2, 0, 0), 10.0f);
    oTank.Update(0.1f);
    // Two are live, yet they sit in slots 1 and 2. In hole storage the live count is therefore no
    // limit for slot indices; a loop has to run over the slots and test each life.
    EXPECT_EQ(oTank.GetLiveCount(), 2u);
    EXPECT_EQ(oTank.GetParticle(0).m_fLife, 0.0f);
    EXPECT_EQ(oTank.GetParticle(0).m_uId, 1u); // a dead slot keeps its id in hole storage
    EXPECT_EQ(oTank.GetParticle(1).m_uId, 2u);
    // The first dead slot is taken again.
    EXPECT_EQ(oTank.AddParticle(), 0u);
    oTank.GetParticle(0).m_v3Position = oCVec3(-4, 0, 0);
    EXPECT_FALSE(oTank.KillParticle(1));
    EXPECT_EQ(oTank.GetParticle(2).m_uId, 3u);
    oTank.SetParticleExtent(0.0f);
    oTank.RecomputeBounds();
    // Slots 0 and 2 are live at x -4 and 2, with the killed slot 1 between them. The rebuild has
    // to skip the gap and still reach the last slot.
    EXPECT_EQ(oTank.GetBounds().m_v3Min, oCVec3(-4, 0, 0));
    EXPECT_EQ(oTank.GetBounds().m_v3Max, oCVec3(2, 0, 0));
}

// The extent is a margin added around particle positions. Raising it widens the present bounds by
// the difference, while lowering it changes nothing until a rebuild, so bounds can be larger than
// needed for a while.
TEST(ParticleTank, ExtentWidensPresentBoundsOnlyWhenItGrows)
{
    oCParticleTank oTank;
    AddAt(oTank, oCVec3(1, 1, 1), 5.0f);
    oTank.RecomputeBounds();
    // An extent never set shrinks rebuilt bounds by one unit.
    EXPECT_EQ(oTank.GetBounds().m_v3Min, oCVec3(2, 2, 2));
    // The box is inside out here: 1 - (-1) gives a minimum of 2 and 1 + (-1) a maximum of 0. Code
    // reading bounds before an extent is set must expect this.
    EXPECT_EQ(oTank.GetBounds().m_v3Max, oCVec3(0, 0, 0));
    oTank.SetParticleExtent(0.5f);
    // Going from -1 to 0.5 widens by 1.5: the minimum drops from 2 to 0.5 and the maximum rises
    // from 0 to 1.5.
    EXPECT_EQ(oTank.GetBounds().m_v3Min, oCVec3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(oTank.GetBounds().m_v3Max, oCVec3(1.5f, 1.5f, 1.5f));
    oTank.SetParticleExtent(0.1f); // smaller: waits for the next rebuild
    EXPECT_EQ(oTank.GetBounds().m_v3Min, oCVec3(0.5f, 0.5f, 0.5f));
    oTank.RecomputeBounds();
    EXPECT_FLOAT_EQ(oTank.GetBounds().m_v3Min.m_fX, 0.9f);

    // AddParticleAt grows the bounds by the half size alone.
    oCParticleTank oOther;
    // This tank's extent is still -1. If it were applied as well, the minimum would be -1 instead
    // of -2.
    oOther.AddParticleAt(oCVec3(0, 0, 0), 2.0f);
    EXPECT_EQ(oOther.GetBounds().m_v3Min, oCVec3(-2, -2, -2));
    EXPECT_EQ(oOther.GetParticle(0).m_v2Size, oCVec2(2, 2));
    // An empty tank's bounds stay empty whatever the extent.
    oCParticleTank oEmpty;
    oEmpty.SetParticleExtent(3.0f);
    oEmpty.RecomputeBounds();
    ExpectEmpty(oEmpty.GetBounds());
}

TEST(ParticleTank, HoldsAtMostAMillionParticlesAndSaysSoOnce)
{
    oCParticleTank oTank;
    for (uint32_t u = 0; u < oCParticleTank::MaxParticles; ++u)
        ASSERT_NE(oTank.AddParticle(), oCParticleTank::NoParticle) << u;
    // Capture starts only after the tank is full, so the output holds just what the two refused
    // adds print.
    testing::internal::CaptureStdout();
    EXPECT_EQ(oTank.AddParticle(), oCParticleTank::NoParticle);
    EXPECT_EQ(oTank.AddParticleAt(oCVec3(), 1.0f), oCParticleTank::NoParticle);
    const std::string sOut = testing::internal::GetCapturedStdout();
    EXPECT_EQ(oTank.GetLiveCount(), oCParticleTank::MaxParticles);
    EXPECT_EQ(oTank.GetSlotCount(), oCParticleTank::MaxParticles);
    std::size_t uWarnings = 0;
    for (std::size_t u = sOut.find("Particle tank"); u != std::string::npos; u = sOut.find("Particle tank", u + 1))
        ++uWarnings;
    // Two adds were refused but one warning is expected, so a full tank that is fed constantly
    // does not flood the output.
    EXPECT_EQ(uWarnings, 1u) << sOut;
    // A freed slot takes particles again.
    oTank.KillParticle(0);
    EXPECT_NE(oTank.AddParticle(), oCParticleTank::NoParticle);
}

TEST(ParticleTank, ALoweredLimitRefusesAddsPastItAndSaysItOnce)
{
    struct oSCase
    {
        uint32_t m_uAsked, m_uHeld;
    };
    // 0 and values past the cap read as the cap.
    for (const oSCase& r : {oSCase{1, 1}, oSCase{7, 7}, oSCase{4096, 4096}, oSCase{0, oCParticleTank::MaxParticles},
                            oSCase{oCParticleTank::MaxParticles + 1, oCParticleTank::MaxParticles},
                            oSCase{0xFFFFFFFFu, oCParticleTank::MaxParticles}})
    {
        oCParticleTank oTank;
        oTank.SetParticleLimit(r.m_uAsked);
        EXPECT_EQ(oTank.GetParticleLimit(), r.m_uHeld) << r.m_uAsked;
        // Limits above 4096 are checked by value only; filling a million slots for each of them
        // would repeat the previous test at great cost.
        if (r.m_uHeld > 4096)
            continue;
        for (uint32_t u = 0; u < r.m_uHeld; ++u)
            ASSERT_NE(oTank.AddParticle(), oCParticleTank::NoParticle) << r.m_uAsked << " at " << u;
        testing::internal::CaptureStdout();
        EXPECT_EQ(oTank.AddParticle(), oCParticleTank::NoParticle) << r.m_uAsked;
        EXPECT_EQ(oTank.AddParticleAt(oCVec3(), 1.0f), oCParticleTank::NoParticle) << r.m_uAsked;
        const std::string sOut = testing::internal::GetCapturedStdout();
        EXPECT_EQ(oTank.GetLiveCount(), r.m_uHeld);
        EXPECT_EQ(oTank.GetSlotCount(), r.m_uHeld);
        // First and last occurrence coincide when the text appears once, but also when it is
        // absent. The next check demands the message with the held number, which rules out
        // silence.
        EXPECT_EQ(sOut.find("Particle tank"), sOut.rfind("Particle tank")) << sOut;
        EXPECT_NE(sOut.find(std::to_string(r.m_uHeld) + " particles held"), std::string::npos) << sOut;
        // Freed, a slot takes a particle again; Clear keeps the limit.
        oTank.KillParticle(0);
        EXPECT_NE(oTank.AddParticle(), oCParticleTank::NoParticle);
        oTank.Clear();
        EXPECT_EQ(oTank.GetParticleLimit(), r.m_uHeld);
    }
}

TEST(ParticleTank, SavedParticlesComeBackWithTheirStoredFieldsOnly)
{
    // The same expectations run against the binary and the text form, so the text form too must
    // bring floats back exactly.
    for (const bool bBinary : {true, false})
    {
        oCParticleTank oTank;
        oTank.SetParticleExtent(0.25f);
        oTank.m_uStoredWordA = 7;
        oTank.m_iStoredWordB = -3;
        for (int i = 0; i < 3; ++i)
        {
            oSParticle& r = oTank.GetParticle(oTank.AddParticle());
            // Positions differ per particle, so records that are swapped or read out of step show
            // up.
            r.m_v3Position = oCVec3(float(i), 2.0f * i, -1.0f);
            r.m_v3Speed = oCVec3(0.5f, 0, 0);
            r.m_v3AxisY = oCVec3(0, 1, 0);
            r.m_v3AxisZ = oCVec3(0, 0, 1);
            r.m_oColor = oCColor(0.1f, 0.2f, 0.3f, 0.4f);
            r.m_v2Size = oCVec2(1.5f, 2.5f);
            r.m_v2SizeFactor = oCVec2(3, 3);
            r.m_v2Param = oCVec2(0.5f, -0.5f);
            r.m_v2UvOffset = oCVec2(0.25f, 0.25f);
            r.m_fLife = 2.0f + float(i);
            r.m_fLifeTime = 9.0f;
            // Only the middle particle has the flag, so a flag read from the wrong record is
            // noticed.
            r.m_bInfiniteLife = i == 1;
            r.m_fAngle = 0.3f;
            r.m_fAngleSpeed = -0.2f;
            r.m_fSubImage = FLT_MAX;
            r.m_fRandom = 0.6f;
        }
        oCParticleTank oLoaded;
        if (bBinary)
            ASSERT_TRUE(oLoadBinary(oSaveBinary(&oTank), &oLoaded));
        else
            ASSERT_TRUE(oLoadText(oSaveText(&oTank), &oLoaded));
        ASSERT_EQ(oLoaded.GetLiveCount(), 3u);
        ASSERT_EQ(oLoaded.GetSlotCount(), 3u);
        EXPECT_EQ(oLoaded.GetParticleExtent(), 0.25f);
        EXPECT_EQ(oLoaded.m_uStoredWordA, 7u);
        EXPECT_EQ(oLoaded.m_iStoredWordB, -3);
        for (uint32_t u = 0; u < 3; ++u)
        {
            const oSParticle& a = oTank.GetParticle(u);
            const oSParticle& b = oLoaded.GetParticle(u);
            EXPECT_EQ(b.m_v3Position, a.m_v3Position);
            EXPECT_EQ(b.m_v3Speed, a.m_v3Speed);
            EXPECT_EQ(b.m_v3AxisY, a.m_v3AxisY);
            EXPECT_EQ(b.m_v3AxisZ, a.m_v3AxisZ);
            EXPECT_EQ(b.m_oColor.m_fB, 0.3f);
            EXPECT_EQ(b.m_v2Size, a.m_v2Size);
            EXPECT_EQ(b.m_v2Param, a.m_v2Param);
            EXPECT_EQ(b.m_fLife, a.m_fLife);
            EXPECT_EQ(b.m_fLifeTime, 9.0f);
            EXPECT_EQ(b.m_bInfiniteLife, a.m_bInfiniteLife);
            EXPECT_EQ(b.m_fAngleSpeed, -0.2f);
            EXPECT_EQ(b.m_fSubImage, FLT_MAX);
            // Not stored.
            EXPECT_EQ(b.m_v2SizeFactor, oCVec2(1, 1));
            EXPECT_EQ(b.m_v2UvOffset, oCVec2(0, 0));
            EXPECT_EQ(b.m_fRandom, 0.0f);
            // Ids are not restored: loaded particles are live with id 0, so code must not take id
            // 0 as proof of a dead slot.
            EXPECT_EQ(b.m_uId, 0u);
        }
        // Loading rebuilds the bounds from the positions and the loaded extent. The particles span
        // (0, 0, -1) to (2, 4, -1), and 0.25 is added on each side.
        EXPECT_EQ(oLoaded.GetBounds().m_v3Min, oCVec3(-0.25f, -0.25f, -1.25f));
        EXPECT_EQ(oLoaded.GetBounds().m_v3Max, oCVec3(2.25f, 4.25f, -0.75f));
    }
}

TEST(ParticleTank, ReserveSlotsAreMarkedNeverFilled)
{
    oCParticleTank oTank;
    // Five slots are reserved but two records stored, so slots 2 to 4 exist without ever holding a
    // particle. They are marked with life -1, whereas a killed slot has life 0.
    ASSERT_TRUE(oLoadBinary(TankFile(5, 2, 2), &oTank));
    EXPECT_EQ(oTank.GetLiveCount(), 2u);
    ASSERT_EQ(oTank.GetSlotCount(), 5u);
    EXPECT_EQ(oTank.GetSlotReserve(), 5u);
    EXPECT_EQ(oTank.GetParticle(1).m_fLife, 2.0f);
    for (uint32_t u = 2; u < 5; ++u)
        EXPECT_EQ(oTank.GetParticle(u).m_fLife, -1.0f) << u;
    // The next particle takes the first never-filled slot.
    EXPECT_EQ(oTank.AddParticle(), 2u);

    // A reserve needs no bytes of its own: a saved tank with a large reserve
    // and one particle loads back from the short file it makes.
    oCParticleTank oReserved;
    // Half a million slots come from a file with a single 101-byte record. A check of the reserve
    // against the bytes left would wrongly refuse it; only the count can be checked that way.
    ASSERT_TRUE(oLoadBinary(TankFile(500000, 1, 1), &oReserved));
    EXPECT_EQ(oReserved.GetSlotCount(), 500000u);
    oCParticleTank oAgain;
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oReserved), &oAgain));
    EXPECT_EQ(oAgain.GetSlotCount(), 500000u);
    EXPECT_EQ(oAgain.GetLiveCount(), 1u);
}

TEST(ParticleTank, RefusedLoadsLeaveTheTankAsItWas)
{
    struct oSCase
    {
        const char* m_pName;
        std::vector<uint8_t> m_vFile;
    };
    std::vector<uint8_t> vCut = TankFile(0, 2, 2);
    // Removes the 4-byte end marker and 60 bytes of the second record, leaving 41 of its 101. The
    // first record is complete, so the failure comes after one particle has been read.
    vCut.resize(vCut.size() - 4 - 60); // the second record cut short
    // The count of 1000 would need 101000 bytes where two records supply 202. The other cases
    // break a limit, the record length or the rule that positions are finite.
    const oSCase aCases[] = {
        {"count past the cap", TankFile(0, oCParticleTank::MaxParticles + 1, 0)},
        {"count past the bytes left", TankFile(0, 1000, 2)},
        {"reserve past the cap", TankFile(0xFFFFFFFFu, 1, 1)},
        {"record cut short", vCut},
        {"non-finite position", TankFile(0, 1, 1, std::nanf(""))},
        {"infinite position", TankFile(0, 1, 1, INFINITY)},
    };
    for (const oSCase& r : aCases)
    {
        oCParticleTank oTank;
        // The particle at (4, 4, 4) matches nothing in the files, so even a partly applied load
        // would be seen.
        AddAt(oTank, oCVec3(4, 4, 4), 3.0f);
        oTank.SetParticleExtent(0.0f);
        oTank.RecomputeBounds();
        EXPECT_FALSE(oLoadBinary(r.m_vFile, &oTank)) << r.m_pName;
        EXPECT_EQ(oTank.GetLiveCount(), 1u) << r.m_pName;
        EXPECT_EQ(oTank.GetSlotCount(), 1u) << r.m_pName;
        EXPECT_EQ(oTank.GetParticle(0).m_v3Position, oCVec3(4, 4, 4)) << r.m_pName;
        EXPECT_EQ(oTank.GetParticleExtent(), 0.0f) << r.m_pName;
    }
}

TEST(ParticleTank, ReportsItsMemoryAndSlots)
{
    oCParticleTank oTank;
    for (int i = 0; i < 3; ++i)
        oTank.AddParticle();
    oCString sInfo;
    oTank.GetInfo(sInfo);
    EXPECT_STREQ(sInfo.GetText(), "3 parts");
    uint64_t uMain = 0, uVideo = 0;
    oTank.AddMemoryUsage(uMain, uVideo);
    // Only a lower bound, since the tank may count more than its particle array.
    EXPECT_GE(uMain, uint64_t(3) * sizeof(oSParticle));
    EXPECT_EQ(uVideo, 0u); // no device object
    // Sets the flag by hand to stand for a device object, which makes the video memory count:
    // three slots times the bytes per slot.
    oTank.m_uApiObjectCreated = 1;
    // Both totals go back to zero so that the second call is measured by itself.
    uMain = uVideo = 0;
    oTank.AddMemoryUsage(uMain, uVideo);
    EXPECT_EQ(uVideo, 3u * oCParticleTank::DeviceBytesPerSlot);
    // Cleared before the tank is destroyed, because no device object was really created.
    oTank.m_uApiObjectCreated = 0;
}

TEST(PartHolder, TwoHoldersNeverShareATankAndSaveTheirParticles)
{
    oCPartHolder3dObject oA;
    oCPartHolder3dObject oB;
    EXPECT_NE(&oA.GetTank(), &oB.GetTank());
    // A count of one means the holder is the tank's sole owner.
    EXPECT_EQ(oA.GetTank().GetRefCount(), 1);
    // With extent 0, the bounds rebuilt on loading are just the range of the positions. The half
    // size of 0.5 plays no part, giving (1, 2, 1) to (3, 2, 3) below.
    oA.GetTank().SetParticleExtent(0.0f);
    oA.AddParticleAt(oCVec3(1, 2, 3), 0.5f);
    oA.AddParticleAt(oCVec3(3, 2, 1), 0.5f);

    // Holder form: a word, an empty reference, the tank.
    oCHolderRoot oSaved(oA);
    const std::vector<uint8_t> vFile = oSaveBinary(&oSaved);
    oCPartHolder3dObject oLoaded;
    oCHolderRoot oLoadRoot(oLoaded);
    ASSERT_TRUE(oLoadBinary(vFile, &oLoadRoot));
    EXPECT_EQ(oLoaded.GetLiveCount(), 2u);
    EXPECT_EQ(oLoaded.GetParticle(1)->m_v3Position, oCVec3(3, 2, 1));
    // The holder's bounds are the tank's.
    EXPECT_EQ(oLoaded.GetLocalBounds().m_v3Min, oCVec3(1, 2, 1));
    EXPECT_EQ(oLoaded.GetLocalBounds().m_v3Max, oCVec3(3, 2, 3));
    EXPECT_TRUE(oLoaded.HasBounds());
    // Killing the last particles empties the holder's bounds too.
    EXPECT_FALSE(oLoaded.KillParticle(0));
    // Slot 0 again: the first kill moved the second particle there, and this one empties the tank,
    // hence true.
    EXPECT_TRUE(oLoaded.KillParticle(0));
    EXPECT_FALSE(oLoaded.HasBounds());
}

TEST(PartHolder, ATruncatedHolderFailsAndKeepsItsParticles)
{
    oCPartHolder3dObject oA;
    oA.AddParticleAt(oCVec3(1, 2, 3), 0.5f);
    oCHolderRoot oSaved(oA);
    std::vector<uint8_t> vFile = oSaveBinary(&oSaved);
    // Twelve bytes are more than the 4-byte end marker, so 8 bytes of stored data are lost too.
    vFile.resize(vFile.size() - 12);
    oCPartHolder3dObject oLoaded;
    oLoaded.AddParticleAt(oCVec3(9, 9, 9), 0.5f);
    oCHolderRoot oLoadRoot(oLoaded);
    EXPECT_FALSE(oLoadBinary(vFile, &oLoadRoot));
    ASSERT_EQ(oLoaded.GetLiveCount(), 1u);
    // The particle from before the load must still be there; the one at (1, 2, 3) from the cut
    // file must not show.
    EXPECT_EQ(oLoaded.GetParticle(0)->m_v3Position, oCVec3(9, 9, 9));
}

TEST(ParticleTank, AHoleStorageTankWithDeadRecordsSavesWhatItAnnounces)
{
    // Hole storage, two stored records of which the second is not live.
    std::vector<uint8_t> vFile = TankFile(0, 2, 2);
    // Steps back over the end marker, two 101-byte records and seven field words to find where the
    // fields start.
    const std::size_t uFields = vFile.size() - 4 - 2 * 101 - 7 * 4;
    const int32_t iHole = 0;
    std::memcpy(vFile.data() + uFields + 4 * 4, &iHole, 4); // the compact flag
    const float fDead = 0.0f;
    // Skips the seven fields (28 bytes), the first record (101) and twenty words (80), so the life
    // lies 209 bytes past uFields. memcpy is used because that offset need not be aligned for a
    // float.
    std::memcpy(vFile.data() + uFields + 7 * 4 + 101 + 20 * 4, &fDead, 4); // second record's life
    oCParticleTank oTank;
    ASSERT_TRUE(oLoadBinary(vFile, &oTank));
    EXPECT_FALSE(oTank.IsCompact());
    EXPECT_EQ(oTank.GetSlotCount(), 2u);
    // The load counts lives, not records: the second record fills a slot but is not live.
    EXPECT_EQ(oTank.GetLiveCount(), 1u);
    const std::vector<uint8_t> vFirst = oSaveBinary(&oTank);
    oCParticleTank oAgain;
    ASSERT_TRUE(oLoadBinary(vFirst, &oAgain));
    EXPECT_EQ(oAgain.GetLiveCount(), 1u);
    // Saving the reloaded tank gives the same bytes. Had the announced count and the records
    // written disagreed, the reload would have failed or the second save differed.
    EXPECT_EQ(oSaveBinary(&oAgain), vFirst);
}

// The process-wide particle count follows every way a tank's particles come
// and go (added, killed, dying in an update, cleared, read, the tank
// destroyed), in both storages, and is back where it started once the tanks
// are gone: a long run's figures rely on it.
TEST(ParticleTank, TheLiveCountFollowsEveryParticleThatComesAndGoes)
{
    // The counter is shared by the whole process, so the checks compare with this starting value
    // rather than with zero.
    const std::int64_t iStart = oLiveCountGet(oELiveCount::Particles);
    for (int iCompact : {1, 0})
    {
        SCOPED_TRACE(iCompact);
        {
            oCParticleTank oTank;
            oTank.m_iCompact = iCompact;
            AddAt(oTank, oCVec3(), 1.0f);
            AddAt(oTank, oCVec3(), 0.5f);
            const uint32_t uThird = AddAt(oTank, oCVec3(), 2.0f);
            EXPECT_EQ(oLiveCountGet(oELiveCount::Particles) - iStart, 3);
            oTank.KillParticle(uThird);
            EXPECT_EQ(oLiveCountGet(oELiveCount::Particles) - iStart, 2);
            // Of the lives 1.0 and 0.5, only the first outlasts a step of 0.75, so one particle
            // remains.
            oTank.Update(0.75f);
            EXPECT_EQ(oLiveCountGet(oELiveCount::Particles) - iStart, 1);
            AddAt(oTank, oCVec3(), 1.0f);
            oTank.Clear();
            EXPECT_EQ(oLiveCountGet(oELiveCount::Particles) - iStart, 0);
            // These two are left alive on purpose: the end of the scope destroys the tank, and its
            // destruction must take them off the count.
            AddAt(oTank, oCVec3(), 1.0f);
            AddAt(oTank, oCVec3(), 1.0f);
        }
        EXPECT_EQ(oLiveCountGet(oELiveCount::Particles), iStart);
    }
    {
        oCParticleTank oTank;
        oTank.m_iCompact = 1;
        AddAt(oTank, oCVec3(), 1.0f);
        // Loads the tank's own saved bytes over itself. The particle it held must be taken off the
        // count as the read one is added, so the difference is 1, not 2.
        ASSERT_TRUE(oLoadBinary(oSaveBinary(&oTank), &oTank));
        EXPECT_EQ(oLiveCountGet(oELiveCount::Particles) - iStart, 1);
    }
    EXPECT_EQ(oLiveCountGet(oELiveCount::Particles), iStart);
}
