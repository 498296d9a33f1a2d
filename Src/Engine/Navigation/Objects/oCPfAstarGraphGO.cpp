/*
 * Places a grid graph in a level as a game object, leaving the node work to its graph component.
 * The grid size doubles as the mark of a finished first build: 0 makes GameRegister build, and
 * since the size is stored with the graph, a loaded object keeps its nodes. Later the graph
 * follows SetPosition, and only the "Create graph" property builds it anew.
 */
#include "Engine/Navigation/Objects/oCPfAstarGraphGO.h"

#include "Engine/Navigation/oCPathFindingAstarGraph.h"

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCPfAstarGraphGO, oCPfAstarGraphGO::ClassId, oCGameObject, oEMetaRoute::Virtual)

void oCPfAstarGraphGO::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCPfAstarGraphGO;
    a_pClass->SetLabel(oSStringRef("Engine A* graph"));
    a_pClass->SetFlag(oEMetaItemFlag::Hidden, true);
    a_pClass->SetVersion(1, 0);
    oCreateMetaAttribute<float, C>(0x01354EAD, "m_fGridSpace", oMETA_OFFSETOF(C, m_fGridSpace))
        ->SetLabel(oSStringRef("Grid spacing"));
    oCreateMetaAttribute<std::uint32_t, C>(0x01354EAE, "m_uGridSize", oMETA_OFFSETOF(C, m_uGridSize))
        ->SetLabel(oSStringRef("Grid size"));
    oCreateMetaAttribute<bool, C>(0x01354EAF, "m_bCrosses", oMETA_OFFSETOF(C, m_bCrosses))
        ->SetLabel(oSStringRef("Grid crosses"));
    // Works as a button: the getter answers false, and writing either value runs the build.
    oCreateMetaProperty<C>(0x01354EB0, oSStringRef("_UiGetCreateGraph/_UiSetCreateGraph"), &C::_UiGetCreateGraph,
                           &C::_UiSetCreateGraph)
        ->SetLabel(oSStringRef("Create graph"));
}

oCPfAstarGraphGO::oCPfAstarGraphGO()
{
    // The component is a member, so the object's component list refers to it without owning its
    // memory.
    AddComponent(&m_oGraphCpt, oCString());
}

oCPfAstarGraphGO::~oCPfAstarGraphGO()
{
    // Members are destroyed before the base class, so the component must leave the list here,
    // while it still exists.
    RemoveComponent(&m_oGraphCpt);
}

bool oCPfAstarGraphGO::Serialize(oISerializer& a_rSerializer)
{
    // The order of these calls is the stored layout for both reading and writing; the first
    // failure stops the rest.
    return oCGameObject::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oGraphCpt, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fGridSpace, nullptr) &&
           a_rSerializer.SerializeUInt32(&m_uGridSize, nullptr) && a_rSerializer.SerializeBool(&m_bCrosses, nullptr);
}

void oCPfAstarGraphGO::GameRegister()
{
    oCGameObject::GameRegister();
    // A size set by hand before the first registration also skips this build.
    if (m_uGridSize != 0)
        return;
    m_uGridSize = DefaultGridSize;
    m_oGraphCpt.BuildGrid(this, m_v3Position, m_uGridSize, m_fGridSpace);
}

void oCPfAstarGraphGO::GetBounds(oCBox3& a_rOut) const
{
    const oCPathFindingAstarGraph& rGraph = m_oGraphCpt.GetGraph();
    // An empty graph has no extent to report, so the box shrinks to the object's position.
    if (rGraph.IsEmpty())
        a_rOut = oCBox3(m_v3Position, m_v3Position);
    else
        a_rOut = oCBox3(rGraph.GetBoundsMin(), rGraph.GetBoundsMax());
}

void oCPfAstarGraphGO::SetPosition(const oCVec3& a_rPosition)
{
    if (a_rPosition.m_fX == m_v3Position.m_fX && a_rPosition.m_fY == m_v3Position.m_fY &&
        a_rPosition.m_fZ == m_v3Position.m_fZ)
        return;
    // The offset needs the old position, so the graph moves before the new one is stored: from X
    // 10 to 12 it shifts by 2. Other objects' boxes are not tested again here; only a rebuild does
    // that.
    m_oGraphCpt.GetGraph().Translate(a_rPosition - m_v3Position);
    m_v3Position = a_rPosition;
}

void oCPfAstarGraphGO::_UiSetCreateGraph(bool)
{
    // The other objects' present bounds decide which points are left out. While the size is still
    // 0, this only clears the graph.
    m_oGraphCpt.BuildGrid(this, m_v3Position, m_uGridSize, m_fGridSpace);
}
