/*
 * Builds a default ring of points at construction and stores the polyline behind the placed
 * object's part.
 */
#include "Engine/Editor/oCLine3dTestGo.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCLine3dTestGo, oCLine3dTestGo::ClassId, oCPosRotGo, oEMetaRoute::Virtual)

void oCLine3dTestGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("3D line test"));
    a_pClass->SetVersion(1, 0);
    // Test objects are not copyable.
    a_pClass->SetValueCallbacks(a_pClass->GetConstructCallback(), nullptr, a_pClass->GetDestroyCallback());
}

oCLine3dTestGo::oCLine3dTestGo()
{
    for (int k = 0; k < 10; ++k)
    {
        // A tenth of a full turn per point: k = 5 gives half a turn, about (0, 0, -1).
        const float fAngle = float(k) * 0.62831855f;
        m_oWorldLine.AddPoint(oCVec3(std::sin(fAngle), 0.0f, std::cos(fAngle)));
    }
    // Comes after the last point, so that the length covers them all.
    m_oWorldLine.UpdateLength();
}

bool oCLine3dTestGo::Serialize(oISerializer& a_rSerializer)
{
    return oCPosRotGo::Serialize(a_rSerializer) && m_oWorldLine.Serialize(a_rSerializer);
}
