#pragma once

#include "Common/Reflection/o3dAccessRecords.h"
#include "Common/Reflection/oIAccess.h"

// Painting on a value in the 3D view (a brush over a surface). No class of
// the engine paints: the defaults do nothing, the two status queries report
// 2 (nothing to paint) and the brush range is empty. The words beyond the
// target are the painting front end's.
class oI3dPaintAccess : public oIAccess
{
    oMETA_CLASS_DECLARE(oI3dPaintAccess);

public:
    struct oSWordPair
    {
        std::uint32_t m_uFirst = 0;
        std::uint32_t m_uSecond = 0;
    };

    oMETA_CLASS_VIRTUALS()

    virtual void BeginPaint(const oS3dAccessTarget& a_rTarget);
    virtual void EndPaint(const oS3dAccessTarget& a_rTarget);
    virtual void PaintAt(const oS3dAccessTarget& a_rTarget, void* a_pStroke);
    virtual void DrawBrush(const oS3dAccessTarget& a_rTarget, void* a_pDrawer);
    virtual void GetPaintStatus(const oS3dAccessTarget& a_rTarget, std::uint32_t& a_ruStatus);
    virtual void GetEraseStatus(const oS3dAccessTarget& a_rTarget, std::uint32_t& a_ruStatus);
    virtual bool IsPainting(const oS3dAccessTarget& a_rTarget);
    virtual oSWordPair GetBrushRange(const oS3dAccessTarget& a_rTarget);
    virtual void SetBrush(const oS3dAccessTarget& a_rTarget, void* a_pBrush);
    virtual void OnPaintUndo(const oS3dAccessTarget& a_rTarget);
    virtual void OnPaintRedo(const oS3dAccessTarget& a_rTarget);
};
