#pragma once

#include "Legacy/Gameplay/Interface/CKHkInterfaceBase.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <cstdint>

class CAnimatedNode;
class CAnimationDictionary;
class CSGLeaf;

// The outfit screen (2, 141; screen 5): two heroes side by side, each with
// four outfits (animated models). Left and right switch the active hero,
// up and down cycle its outfit; outfits 1-3 are won by laurels of a
// chapter (first hero: chapters 1, 3, 5; second: 6, 4, 2), locked ones are
// drawn in the locked colour, and while both chosen outfits are won the
// prompt shows and validate stores them as the heroes' outfits (the game
// manager's hero outfit byte: bits 0-1 the first hero, 2-3 the second). A
// chapter's new-outfit flag (progress word bit 14 + n) pre-selects its
// newly won outfit on the next Enter and is consumed by it. The active
// hero's models grow to the active scale at the active place, the other's
// shrink to the inactive one; a turntable turns beneath them.
//
// Hook flags: bit 0 the active side, bits 4-5 the first hero's outfit, bits
// 6-7 the second's.
//
// The laurels needed for a chapter are a text variable: the table of the
// six variable ids is an optional extension of the record (six words after
// its end, read when the record holds them); without it outfits 1-3 stay
// locked.
//
// Level record (kind 0), after the base's: 16 references (the cloth node,
// the first hero's four models, the second's four, the two pose sets, a
// kept object, the two laurel texts, the prompt, the turntable); the active
// and inactive scale, scale and move speeds, the two text heights; the
// turntable height, turn speed (radians per second) and scale; the four
// places (first active, second active, first inactive, second inactive);
// the unlocked and locked colours; 32 kept bytes, three kept words, a kept
// word; then the optional six variable ids. Every Load sets the screen id
// to 5.
class CKHkInterfaceCloth : public CKHkInterfaceBase
{
public:
    static constexpr int ClassId = 141;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int HeroCount = 2;
    static constexpr int OutfitCount = 4;
    static constexpr int ChapterCount = 6;
    static constexpr std::uint32_t FlagSecondActive = 1u << 0;
    static constexpr float PoseBlendTime = 0.2f;
    static constexpr int PoseBlendMode = 2;
    static constexpr const char* OwnedVariable = "laurier_pays";
    static constexpr const char* NeededVariable = "max_laurier_pays";

    struct SHeroMotion
    {
        float m_fScale = 0.0f;
        float m_fTargetScale = 0.0f;
        float m_fScaleSpeed = 0.0f;
        GfxVector3 m_vPosition{};
        GfxVector3 m_vTargetPosition{};
        float m_fMoveSpeed = 0.0f;
    };

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKHkInterfaceBase::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // The base's; then, unless the kind is 4, 5 or 6, the eight models and
    // the two pose sets.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Hides the eight models. 1.
    int Prepare(int a_iKind) override;
    void Enter() override;
    void Leave() override;
    void UpdateScreen(IKTime* a_pTime) override;

    // The chapter (1-6) whose laurels win outfit k (1-3) of hero h; 0 for
    // outfit 0.
    static int OutfitChapter(int a_iHero, int a_iOutfit);
    // Outfit 0 always; others when the laurels owned for their chapter reach
    // the laurels needed (never without the table of needed laurels).
    bool IsUnlocked(int a_iHero, int a_iOutfit) const;
    int GetOutfit(int a_iHero) const { return int(m_u32Flags >> (4 + 2 * a_iHero) & 3u); }
    int GetActiveHero() const { return (m_u32Flags & FlagSecondActive) ? 1 : 0; }

    IKNode2d* m_pClothNode = nullptr;
    CAnimatedNode* m_apOutfits[HeroCount][OutfitCount] = {};
    CAnimationDictionary* m_apPoses[HeroCount] = {};
    IKSerializable* m_pClothKeptA = nullptr;
    IKNode2d* m_pLaurelsOwnedText = nullptr;
    IKNode2d* m_pLaurelsNeededText = nullptr;
    IKNode2d* m_pConfirmPrompt = nullptr;
    CSGLeaf* m_pTurntable = nullptr;
    float m_fActiveScale = 1.0f;
    float m_fInactiveScale = 1.0f;
    float m_fScaleSpeed = 0.0f;
    float m_fMoveSpeed = 0.0f;
    float m_fOwnedTextY = 0.0f;
    float m_fNeededTextY = 0.0f;
    float m_fTurntableHeight = 0.0f;
    float m_fTurnSpeed = 0.0f;
    float m_fTurntableScale = 1.0f;
    // First active, second active, first inactive, second inactive.
    GfxVector3 m_av3Places[4] = {};
    std::uint32_t m_u32UnlockedColor = 0;
    std::uint32_t m_u32LockedColor = 0;
    std::uint8_t m_au8ClothKept[32] = {};
    std::uint32_t m_au32ClothKept[4] = {};
    // The text variables of the laurels needed per chapter (the record's
    // extension).
    bool m_bHasLaurelTable = false;
    std::uint32_t m_au32NeededVarIds[ChapterCount] = {};

    SHeroMotion m_aMotion[HeroCount];
    float m_fTurnAngle = 0.0f;

private:
    const GfxVector3& Place(int a_iHero, bool a_bActive) const { return m_av3Places[(a_bActive ? 0 : 2) + a_iHero]; }
    void SetOutfit(int a_iHero, int a_iOutfit)
    {
        const int iShift = 4 + 2 * a_iHero;
        m_u32Flags = (m_u32Flags & ~(3u << iShift)) | (std::uint32_t(a_iOutfit & 3) << iShift);
    }
    void SetActiveHero(int a_iHero)
    {
        m_u32Flags = a_iHero ? m_u32Flags | FlagSecondActive : m_u32Flags & ~FlagSecondActive;
    }
    void ShowOnlyOutfit(int a_iHero);
    void PoseHero(int a_iHero, bool a_bBlended);
    void MoveHero(int a_iHero, float a_fDelta);
    void TurnTurntable(float a_fDelta);
    void UpdateLaurelTexts();
    void UpdateInput();
};

static_assert(CKHkInterfaceCloth::ClassWord == 9026u);
