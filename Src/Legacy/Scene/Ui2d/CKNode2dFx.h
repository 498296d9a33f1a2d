#pragma once

#include "Legacy/Scene/Effects/IKNodeFx.h"
#include "Legacy/Scene/Ui2d/KNode2dFxParams.h"

#include <cstdint>

class CBillboard2d;
class IKNode2d;

// An effect object that shows a 2D node (12, 86; abstract): the node joins
// the 2D manager's main scene while the effect shows and leaves it while it
// is paused or stopped. The level gives each effect its picture.
//
// Record: the node (an object reference).
class IKNode2dFx : public IKFx
{
public:
    static constexpr int ClassId = 86;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKFx::IsKindOf(a_uClassWord);
    }
    // Forgets the node.
    void Clear() override { m_pNode = nullptr; }
    // The node's for the same kind. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // 0 when the file ends inside the reference.
    int Load(IKFile* a_pFile, int a_iKind) override;

    // The node appended to (removed from) the main scene.
    void Show() override;
    void Hide() override;
    void Start() override;
    void Pause() override { Hide(); }
    void Resume() override { Show(); }
    void Stop() override;

    IKNode2d* GetNode() const { return m_pNode; }
    void SetNode(IKNode2d* a_pNode) { m_pNode = a_pNode; }

protected:
    // The node as the picture the flash and the filter drive, or null.
    CBillboard2d* Picture() const;

    IKNode2d* m_pNode = nullptr;
};

// A screen flash (12, 87): a picture in the middle of the screen that grows
// by the owner's growth (CSFlashFxParams) and, once wider than the owner's
// size, fades by the owner's fade; it stops on the update after its alpha
// reached 0, with a fresh brush in its colour.
class CKFlashNode2dFx : public IKNode2dFx
{
public:
    static constexpr int ClassId = 87;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKNode2dFx::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // Registers the flash whatever the kind, then passes the kind on.
    int DeclareSave(int a_iKind) override;
    void Start() override;
    void Update(IKTime* a_pTime) override;
    void Stop() override;

    const CSFlashFxParams* GetFlashParams() const { return static_cast<const CSFlashFxParams*>(m_pParams); }
    float GetWidth() const { return m_fWidth; }
    float GetHeight() const { return m_fHeight; }
    std::uint32_t GetAlphaLeft() const { return m_uAlphaLeft; }

private:
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    std::uint32_t m_uAlphaLeft = 0;
};

// A screen filter (12, 103): a veil over the whole screen whose colour moves
// from the owner's start colour to its target (CSFilterFxParams) at its
// speed. It does not stop by itself.
class CKFilterNode2dFx : public IKNode2dFx
{
public:
    static constexpr int ClassId = 103;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKNode2dFx::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int a_iKind) override;
    void Start() override;
    void Update(IKTime* a_pTime) override;
    void Stop() override;

    const CSFilterFxParams* GetFilterParams() const { return static_cast<const CSFilterFxParams*>(m_pParams); }
    const KColourFade& GetFade() const { return m_oFade; }

private:
    KColourFade m_oFade;
};
