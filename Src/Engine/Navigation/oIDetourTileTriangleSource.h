#pragma once

#include "Kernel/Containers/oCTNodeList.h"

struct oSDetourTileBuildInput;
struct oSDetourTileSources;

// Something a scene's navigation context keeps in its list of extra tile
// sources (the height-map generators): the default builder asks every
// enabled one, in list order, for its triangles under a tile. A source
// remembers the list it is in and leaves it when it goes.
class oIDetourTileTriangleSource : public oCTNodeListNode<oIDetourTileTriangleSource, 0>
{
public:
    using oCList = oCTNodeList<oIDetourTileTriangleSource, 0>;

    oIDetourTileTriangleSource() = default;
    oIDetourTileTriangleSource(const oIDetourTileTriangleSource&) = delete;
    oIDetourTileTriangleSource& operator=(const oIDetourTileTriangleSource&) = delete;
    virtual ~oIDetourTileTriangleSource() { LeaveSourceList(); }

    virtual bool IsSourceEnabled() const = 0;
    virtual void AddTileTriangles(const oSDetourTileBuildInput& a_rInput, oSDetourTileSources& a_rSources) const = 0;

    // At the head of the list (out of any list it was in first).
    void JoinSourceList(oCList& a_rList)
    {
        LeaveSourceList();
        oPushListNodeFront(a_rList, static_cast<oIDetourTileTriangleSource*>(this));
    }
    void LeaveSourceList()
    {
        if (oCList* pList = GetList())
            oUnlinkListNode(*pList, static_cast<oIDetourTileTriangleSource*>(this));
        m_pList = nullptr;
    }
};
