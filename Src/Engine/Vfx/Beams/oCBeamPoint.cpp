#include "Engine/Vfx/Beams/oCBeamPoint.h"

// clang-format off
//                    class        identifier            base         form                       route                label members  construct
oMETA_EXTERNAL_DEFINE(oCBeamPoint, oCBeamPoint::ClassId, oCNullClass, oEMetaClassForm::Concrete, oEMetaRoute::Static, "",   nullptr, nullptr)
// clang-format on

void oResizeBeamPoints(oSBeam& a_rBeam, std::uint32_t a_uCount)
{
    oCTVector<oCBeamPoint>& rv = a_rBeam.m_voPoints;
    const std::uint32_t uOld = rv.Count();
    // Exact fit whenever the count leaves the capacity; new points zeroed,
    // then given their defaults.
    rv.Resize(a_uCount);
    for (std::uint32_t u = uOld; u < a_uCount; ++u)
        rv[u] = oCBeamPoint();
}
