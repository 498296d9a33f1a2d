#pragma once

#include "Legacy/Cinematics/IKCinematicBloc.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <cstdint>

class CSGBranch;
class CSGLeaf;

// Hangs a prop on another node while it runs (8, 9; class words 584, 2056,
// 2124, 12): mode 1 attaches m_pNode to bone m_u32Bone of the actor's
// animated node (or of m_pParentNode without an actor), other modes as a
// plain child of the actor's node (or of m_pParentNode without an actor or
// with the use-parent switch). Its stop (or the scene's stop) detaches it
// again and, with the restore switch and a previous parent known, puts it
// back under the world root at its remembered place and matrix. It never
// ends by itself.
//
// Its own fields (kind 0, loaded and saved; 107 bytes): the node (a leaf),
// the previous parent and the parent node (branches), the mode (1 byte),
// the bone (32 bits), the attach and restore positions (three floats
// each), the restore and use-parent switches (1 byte each), the attach
// matrix (64 bytes).
class CKAttachObjectsCinematicBloc : public IKCinematicBloc
{
public:
    static constexpr int ClassId = 9;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(8, ClassId);
    static constexpr std::uint8_t ModeBone = 1;

    CKAttachObjectsCinematicBloc();

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKCinematicBloc::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // The common body, then the node's.
    int DeclareSave(int a_iKind) override;
    void Start() override;
    void End() override { (void)Finish(); }
    void Update(IKTime*) override { CheckZadudeCut(); }
    void Stop() override;
    void Rewind() override;

    CSGLeaf* m_pNode = nullptr;
    CSGBranch* m_pPreviousParent = nullptr;
    CSGBranch* m_pParentNode = nullptr;
    std::uint8_t m_u8Mode = 0;
    std::uint32_t m_u32Bone = 0;
    GfxVector3 m_vAttachPosition{0.0f, 0.0f, 0.0f};
    GfxVector3 m_vRestorePosition{0.0f, 0.0f, 0.0f};
    std::uint8_t m_u8Restore = 0;
    std::uint8_t m_u8UseParent = 0;
    GfxMatrix m_oAttachMatrix;
    // Runtime: the node's matrix at the start.
    GfxMatrix m_oSavedMatrix;

protected:
    int OwnRecordSize() const override { return 107; }
    bool ReadOwn(IKFile* a_pFile) override;
    void WriteOwn(IKFile* a_pFile) const override;
    void OnLoaded() override;

private:
    // The actor's node (null without an actor slot or hook).
    CSGLeaf* GetActorNode() const;
    // The branch a child attach uses.
    CSGBranch* GetChildParent() const;
    void Attach();
    void Detach();
    void Restore();
};
