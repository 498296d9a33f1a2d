#pragma once

#include "Common/Reflection/oMetaClassGlue.h"

#include <cstdint>

class oIPathFindingRequest;

// The path-finding world of a scene as the reflection system and the
// objects that only need to find it see it: abstract, no members. The
// Detour world (oCDetourWorld) is its implementation.
class oIPathFindingWorld
{
    oMETA_CLASS_DECLARE(oIPathFindingWorld);

public:
    static constexpr std::uint32_t ClassId = 0x015FA333;

    oIPathFindingWorld() = default;
    oIPathFindingWorld(const oIPathFindingWorld&) = delete;
    oIPathFindingWorld& operator=(const oIPathFindingWorld&) = delete;
    virtual ~oIPathFindingWorld() = default;

    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassId() const { return ClassId; }
    // A new request, the caller's until it hands it back to DestroyRequest.
    virtual oIPathFindingRequest* CreateRequest() = 0;
    virtual void DestroyRequest(oIPathFindingRequest* a_pRequest) { (void)a_pRequest; }
};

// The A* grid worlds' kind of path-finding world: registered, abstract, no
// members of its own.
class oIPathFindingAstarWorld : public oIPathFindingWorld
{
    oMETA_CLASS_DECLARE(oIPathFindingAstarWorld);

public:
    static constexpr std::uint32_t ClassId = 0x015FA334;
    oMETA_CLASS_VIRTUALS()
};
