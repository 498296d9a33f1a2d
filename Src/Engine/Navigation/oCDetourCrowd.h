#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Math/oCVec3.h"

#include <recastnavigation/DetourCrowd.h>

#include <cstdint>

class oCDetourCrowd;
class oCDetourCrowdAgentSettings;
class oCDetourNavMesh;

// What a crowd asks of the path-finding world that made it (the world lives
// above this library): the scene's main single-tile mesh, or null.
class oIDetourCrowdHost
{
public:
    virtual ~oIDetourCrowdHost() = default;
    virtual oCDetourNavMesh* GetMainNavMesh() const = 0;
};

// One agent of a crowd as its user holds it: the crowd, the agent's index
// in DetourCrowd's table (-1 for none) and whether the last move request
// was forwarded (RequestMoveTarget alternates on it). Reset {null, -1,
// false}.
struct oSDetourCrowdAgentHandle
{
    oCDetourCrowd* m_pCrowd = nullptr;
    std::int32_t m_iAgent = -1;
    bool m_bMoveRequested = false;

    void Reset() { *this = oSDetourCrowdAgentHandle(); }
};

// DetourCrowd's crowd of up to 128 agents on the world's main mesh, made
// and destroyed by the path-finding world (CreateCrowd, DestroyCrowd);
// saved as a bare serialisable (nothing stored). Avoidance presets 0 to 3
// are the engine's (velocity bias 0.5; divisions, rings and depth 5/2/1,
// 5/2/2, 7/2/3, 7/3/3), 4 to 7 DetourCrowd's own. Main thread only.
class oCDetourCrowd : public oISerializable, public oCTNodeListNode<oCDetourCrowd, 0>
{
public:
    static constexpr std::int32_t MaxAgents = 128;
    // The temporary query of a move request (dtNavMeshQuery keeps 16-bit
    // node indices: 65535 is its largest pool).
    static constexpr std::int32_t MoveQueryNodes = 65535;

    explicit oCDetourCrowd(oIDetourCrowdHost* a_pWorld);
    oCDetourCrowd(const oCDetourCrowd&) = delete;
    oCDetourCrowd& operator=(const oCDetourCrowd&) = delete;
    ~oCDetourCrowd() override;

    // Settings kept (not owned), limit 128; without a main mesh the
    // DetourCrowd stays uninitialised (every AddAgent then fails). Answers
    // whether DetourCrowd was initialised.
    bool Init(const oCDetourCrowdAgentSettings* a_pSettings);
    // Settings null, limit 0 (before the world destroys the crowd).
    void Clear();
    // DetourCrowd's step over the frame's time; nothing while uninitialised.
    void Update(float a_fDeltaTime);

    // The agent made at the position with the settings' parameters (the
    // crowd's own with the second form; a collision range past the largest
    // stored one is given as that); the handle gets this crowd and the
    // index, -1 when DetourCrowd refuses (full, uninitialised, no
    // settings). The move-requested flag is left as it was.
    void AddAgent(oSDetourCrowdAgentHandle& a_rHandle, const oCDetourCrowdAgentSettings& a_rSettings,
                  const oCVec3& a_v3Position);
    void AddAgent(oSDetourCrowdAgentHandle& a_rHandle, const oCVec3& a_v3Position);
    // An index inside the table frees that entry; the handle becomes {null,
    // -1} (its move flag kept). Other indices are ignored.
    void RemoveAgent(oSDetourCrowdAgentHandle& a_rHandle);
    // DetourCrowd's record of the agent; null outside the table.
    const dtCrowdAgent* GetAgent(const oSDetourCrowdAgentHandle& a_rHandle);
    // The main mesh's nearest polygon to the target (half extents 5 m,
    // default filter). False, handle unchanged, without a main mesh or when
    // the query fails. Then: a set move flag is cleared and false answered;
    // otherwise DetourCrowd's request is made (also with no polygon found,
    // which DetourCrowd refuses) and its answer stored in the flag and
    // answered.
    bool RequestMoveTarget(oSDetourCrowdAgentHandle& a_rHandle, const oCVec3& a_v3Target);

    oIDetourCrowdHost* GetWorld() const { return m_pWorld; }
    const oCDetourCrowdAgentSettings* GetAgentSettings() const { return m_pSettings; }
    std::int32_t GetAgentLimit() const { return m_iAgentLimit; }
    dtCrowd& GetDetourCrowd() { return m_oCrowd; }
    bool IsInitialised() const { return m_oCrowd.getAgentCount() > 0; }

private:
    oIDetourCrowdHost* m_pWorld;
    const oCDetourCrowdAgentSettings* m_pSettings = nullptr;
    dtCrowd m_oCrowd;
    std::int32_t m_iAgentLimit = 0;
};
