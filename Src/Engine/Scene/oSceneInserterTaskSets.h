#pragma once

#include "Engine/Scheduling/oITaskSet.h"

#include <cstdint>

class oI3dObject;
class oIDrawPrimitiveHandler;

// The two steps of a scene visit (oCSceneGraph::InsertVisibleObjects) as
// task sets. The visit runs them in line on the thread that renders the
// view; neither is safe to run on several threads at once (objects and
// handlers queue into one vector).

// One task: every object of the visit order, first to last, queues its
// primitives in the handler (InsertPrimitives). The objects lie apart in
// memory: the walk fetches the lines an object's insertion reads four
// objects ahead and its node's flags two ahead.
class oCObjectInserterTaskSet : public oITaskSet
{
public:
    oCObjectInserterTaskSet(oI3dObject* const* a_ppObjects, uint32_t a_uObjects, oIDrawPrimitiveHandler& a_rHandler);
    void Execute(uint32_t a_uBegin, uint32_t a_uEnd, int32_t a_iThreadIndex) override;

private:
    oI3dObject* const* m_ppObjects;
    uint32_t m_uObjects;
    oIDrawPrimitiveHandler& m_rHandler;
};

// Two tasks over the handler's queued primitives, each in queue order: task
// 0 shares every primitive with the shadow layers (ShareWithDependants),
// task 1 inserts every primitive into a pass (InsertPrimitive). Run task 0
// to its end before task 1, so that every shadow insertion of the frame
// comes before any pass insertion. Both read the queue by index: a handler
// may queue more while it works, and those are handled too.
class oCPrimimiveInserterTaskSet : public oITaskSet
{
public:
    static constexpr uint32_t TaskShare = 0;
    static constexpr uint32_t TaskInsert = 1;

    explicit oCPrimimiveInserterTaskSet(oIDrawPrimitiveHandler& a_rHandler);
    void Execute(uint32_t a_uBegin, uint32_t a_uEnd, int32_t a_iThreadIndex) override;

private:
    void ShareAll();
    void InsertAll();

    oIDrawPrimitiveHandler& m_rHandler;
};
