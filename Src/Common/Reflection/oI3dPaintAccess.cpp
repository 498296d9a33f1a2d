/*
 * Supplies neutral defaults for painting in the 3D view, so a derived access overrides just the
 * calls it supports.
 */
#include "Common/Reflection/oI3dPaintAccess.h"

oMETA_CLASS_DEFINE_ABSTRACT(oI3dPaintAccess, 0x10723296, oIAccess, oEMetaRoute::Virtual)

void oI3dPaintAccess::BeginPaint(const oS3dAccessTarget&)
{
}

void oI3dPaintAccess::EndPaint(const oS3dAccessTarget&)
{
}

void oI3dPaintAccess::PaintAt(const oS3dAccessTarget&, void*)
{
}

void oI3dPaintAccess::DrawBrush(const oS3dAccessTarget&, void*)
{
}

void oI3dPaintAccess::GetPaintStatus(const oS3dAccessTarget&, std::uint32_t& a_ruStatus)
{
    // The out parameter is written even though nothing is painted, so the caller does not read a
    // stale status.
    a_ruStatus = 2;
}

void oI3dPaintAccess::GetEraseStatus(const oS3dAccessTarget&, std::uint32_t& a_ruStatus)
{
    a_ruStatus = 2;
}

bool oI3dPaintAccess::IsPainting(const oS3dAccessTarget&)
{
    return false;
}

oI3dPaintAccess::oSWordPair oI3dPaintAccess::GetBrushRange(const oS3dAccessTarget&)
{
    // Value initialisation gives both words their default of 0, which is the empty range.
    return {};
}

void oI3dPaintAccess::SetBrush(const oS3dAccessTarget&, void*)
{
}

void oI3dPaintAccess::OnPaintUndo(const oS3dAccessTarget&)
{
}

void oI3dPaintAccess::OnPaintRedo(const oS3dAccessTarget&)
{
}
