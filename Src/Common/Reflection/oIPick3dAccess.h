#pragma once

#include "Common/Reflection/o3dAccessRecords.h"
#include "Common/Reflection/oIAccess.h"

class oCVec3;

// How a value is hit by the mouse in the 3D view. The two tests answer
// 0 (hit), 1 (miss) or 2 (nothing to pick: no box, an empty box, a box in a
// degenerate frame), so that the front end tells an unpickable value from a
// miss. The defaults test the box GetPickBox gives and allocate nothing.
class oIPick3dAccess : public oIAccess
{
    oMETA_CLASS_DECLARE(oIPick3dAccess);

public:
    enum : std::int32_t
    {
        Hit = 0,
        Miss = 1,
        NothingToPick = 2,
    };

    oMETA_CLASS_VIRTUALS()

    // The segment from start to end against the box; on a hit the fraction
    // along the segment of the first contact (0 at start).
    virtual std::int32_t PickSegment(const oS3dAccessTarget& a_rTarget, const oCVec3& a_v3Start,
                                     const oCVec3& a_v3End, float& a_rfFraction);
    // The box's eight corners projected into the view against the rectangle
    // (strictly inside): all of them with a_bWhole, else any one. A corner
    // behind the eye counts as outside.
    virtual std::int32_t PickRect(const oS3dAccessTarget& a_rTarget, const oSPickRect& a_rRect,
                                  const oSPickView& a_rView, bool a_bWhole);
    // Fills the box; whether there is one (the default tests judge by the
    // box values, not by this answer).
    virtual bool GetPickBox(const oS3dAccessTarget& a_rTarget, oSPickBox& a_rBox) = 0;
    virtual bool IsPickable(const oS3dAccessTarget& a_rTarget);
    virtual bool IsPickPriority();

    // The default tests on a given box, for accesses that pick a box of
    // their own.
    static std::int32_t PickSegmentInBox(const oSPickBox& a_rBox, const oCVec3& a_v3Start, const oCVec3& a_v3End,
                                         float& a_rfFraction);
    static std::int32_t PickRectInBox(const oSPickBox& a_rBox, const oSPickRect& a_rRect, const oSPickView& a_rView,
                                      bool a_bWhole);
};

// A pick access whose box comes from a function (null after construction:
// no box, nothing to pick).
class oCFuncPick3dAccess : public oIPick3dAccess
{
    oMETA_CLASS_DECLARE(oCFuncPick3dAccess);

public:
    using oFnGetPickBox = bool (*)(const oS3dAccessTarget& a_rTarget, oSPickBox& a_rBox);

    oMETA_CLASS_VIRTUALS()

    bool GetPickBox(const oS3dAccessTarget& a_rTarget, oSPickBox& a_rBox) override;

    oFnGetPickBox m_pfnGetPickBox = nullptr;
};
