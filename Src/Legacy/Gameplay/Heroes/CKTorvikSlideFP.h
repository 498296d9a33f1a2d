#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/KMath.h"

#include <cstdint>
#include <vector>

class IKFile;
class IKPath;

// A slide path of the heroes (12, 58; class words 3724 and 12): the path a
// slide is guided along and its marks, each an event code raised once when
// a hero passes the mark going forward. An event code is an event id of the
// event service (flag index in bits 3-15, 0x1FFF none; bit in bits 0-2).
//
// Level record (kind 0 only; other kinds read and write nothing): the path
// (an object reference, a path or none), the mark count (u32), the last
// parameter (float), the message target (an object reference), then per
// mark its parameter (float) and event code (u16). A reference that is not
// a path, or a mark count the record cannot hold, fails the load with no
// mark kept.
class CKTorvikSlideFP : public IKSerializable
{
public:
    static constexpr int Category = 12;
    static constexpr int ClassId = 58;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int MarkRecordSize = 6;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    // Forgets the marks.
    void Clear() override;
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    // Passed on to the message target with this path as the parameter (1,
    // not handled, without one).
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    // Raises the event of every mark the body passes going forward from the
    // last parameter to a_fParam, keeps a_fParam as the last parameter and
    // evaluates the path there into a_rPosition (unchanged without a path).
    // A mark fires once a forward pass: a mark exactly at a frame's
    // parameter fires on that frame and not again on the next one, nor
    // while the body stays on it; going back fires nothing, and a body that
    // went back onto or behind a mark passes it anew. A pass starts at the
    // last parameter of a loaded record or of RewindMarks, whose marks fire
    // on the first forward call.
    void FireMarks(KV3d& a_rPosition, float a_fParam);
    // Starts a new pass at a_fParam (its marks not fired yet).
    void RewindMarks(float a_fParam)
    {
        m_fLastParam = a_fParam;
        m_bLastParamFired = false;
    }

    IKPath* m_pPath = nullptr;
    IKBaseClass* m_pMessageTarget = nullptr;
    std::uint32_t m_u32MarkCount = 0;
    float m_fLastParam = 0.0f;
    // The marks at m_fLastParam have fired in this pass (not stored).
    bool m_bLastParamFired = false;
    std::vector<float> m_vfMarkParams;
    std::vector<std::uint16_t> m_vMarkEvents;

private:
    bool LoadRecord(IKFile* a_pFile);
};
