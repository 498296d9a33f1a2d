#include "Engine/UiToolkit/oCUIPicture.h"

namespace
{
oFnUIPicturePainter s_pfnUIPicturePainter = nullptr;
} // namespace

oFnUIPicturePainter oSetUIPicturePainter(oFnUIPicturePainter a_pfnPainter)
{
    const oFnUIPicturePainter pfnPrevious = s_pfnUIPicturePainter;
    s_pfnUIPicturePainter = a_pfnPainter;
    return pfnPrevious;
}

void oCUIPicture::Draw(oIUIDrawer& a_rDrawer)
{
    if (s_pfnUIPicturePainter)
        s_pfnUIPicturePainter(*this, a_rDrawer);
}
