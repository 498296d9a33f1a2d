#include "Common/Reflection/oIDraw3dAccess.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIDraw3dAccess, 0x002054ED, oIAccess, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oCFuncDraw3dAccess, 0x002054EE, oIDraw3dAccess, oEMetaRoute::Virtual)

std::int32_t oCFuncDraw3dAccess::Draw(const oS3dAccessTarget& a_rTarget, oIDebugDrawer& a_rDrawer,
                                      const oS3dDrawState& a_rState)
{
    return m_pfnDraw ? m_pfnDraw(a_rTarget, a_rDrawer, a_rState) : 0;
}
