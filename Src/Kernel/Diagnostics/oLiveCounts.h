#pragma once

#include <cstdint>

// Process-wide counts of live objects of a few kinds, kept by the classes
// that own them (constructor and destructor, or where their count changes)
// and read by diagnostics: a long run's figures show what grows. Any thread
// may add; each count is one relaxed atomic, so a read is exact only when
// nothing changes it meanwhile. A count never goes below what its owners
// added: a class adds back exactly what it took.
// Particles are the records of every particle tank, the renderer's batch
// tanks (copies of the particles drawn) included.
enum class oELiveCount : std::uint32_t
{
    Entities,
    GameObjects,
    Particles,
    EffectCopies,
    GlTextures,
    GlBuffers,
    GlPrograms,
    Count
};

void oLiveCountAdd(oELiveCount a_eCount, std::int64_t a_iDelta);
std::int64_t oLiveCountGet(oELiveCount a_eCount);
// The count's name in figures ("entities", "game_objects", ...); "?" past
// the last.
const char* oLiveCountName(oELiveCount a_eCount);

// Follows a count kept in an owner's member across one operation: what the
// member changed by between construction and destruction is added to the
// live count. For members that several paths of one function change.
class oCLiveCountFollow
{
public:
    oCLiveCountFollow(oELiveCount a_eCount, const std::uint32_t& a_ruMember)
        : m_ruMember(a_ruMember), m_uBefore(a_ruMember), m_eCount(a_eCount)
    {
    }
    ~oCLiveCountFollow() { oLiveCountAdd(m_eCount, std::int64_t(m_ruMember) - std::int64_t(m_uBefore)); }
    oCLiveCountFollow(const oCLiveCountFollow&) = delete;
    oCLiveCountFollow& operator=(const oCLiveCountFollow&) = delete;

private:
    const std::uint32_t& m_ruMember;
    std::uint32_t m_uBefore;
    oELiveCount m_eCount;
};
