#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceBase.h"

#include <cstdint>

class CBillboardButton2d;
class CKTorvikGameManager;
class CKTorvikPlayer;
class IKNode2d;

// The front end's slot screen (2, 138; screen 2): the five save slots the
// game manager keeps as player records 1 to 5, with a summary of the
// selected one (chapter reached, levels done, money, the slot byte, played
// hours and minutes) in localisation variables. It hands the chosen slot to
// the game manager (m_i32ChosenSlot, game flag 16 while the choice is open)
// and records the screen to go to next; the manager loads or saves and
// switches screens. Load mode (the title shows the load title text) offers
// only the slots that hold a save; save mode offers every slot.
//
// Its state lives in the hook's flag word: bits 1-3 the selected slot, bits
// 13 + 2k and 14 + 2k slot k's highlight (0 idle, 1 pulsing, 2 just
// selected); the selected slot's button pulses between the colours it had on
// Enter.
//
// Level record (kind 0), after the base's: references to three kept nodes,
// the title text, the five slot buttons, the six summary nodes (the second
// is the summary text), a hidden node and two kept nodes, two hidden nodes;
// 12 raw bytes (a kept word, a kept offset, the pulse speed), 24 kept bytes,
// the load title text id and 12 kept bytes, the seven variable ids (28
// bytes); references to a kept element and the last summary node. A record
// cut short or a reference of the wrong kind fails the load.
class CKHkInterfaceLoadSave : public CKHkInterfaceBase
{
public:
    static constexpr int ClassId = 138;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint8_t ScreenId = 2;
    static constexpr int SlotCount = 5;
    static constexpr int DetailCount = 6;
    static constexpr int VariableCount = 7;
    static constexpr std::uint32_t EmptySlotColour = 0xFF808080u;
    static constexpr int ChapterCount = 6;

    // Summary variables (entries of m_au32TextVarIds).
    enum EVariable
    {
        VarLevel = 0,
        VarMoney = 1,
        VarSlotByte = 2,
        VarPassThrough = 3,
        VarHours = 5,
        VarMinutes = 6
    };

    struct KSlotSummary
    {
        std::uint32_t m_u32Chapter = 0;
        std::uint32_t m_u32LevelsDone = 0;
        std::uint32_t m_u32Money = 0;
        std::uint32_t m_u32SlotByte = 0;
        std::uint32_t m_u32PassThrough = 0;
        std::uint32_t m_u32Minutes = 0;
    };

    CKHkInterfaceLoadSave();

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKHkInterfaceBase::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    void Clear() override {}
    // Kinds 4-6 nothing; else the base's, then every node with the kind.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // 0 without a menu; else the menu hidden, 1.
    int Prepare(int a_iKind) override;

    void Enter() override;
    void Leave() override;
    void UpdateScreen(IKTime* a_pTime) override;

    // The selected slot (bits 1-3) and slot k's highlight state.
    int GetSelectedSlot() const { return int((m_u32Flags >> 1) & 7u); }
    int GetHighlight(int a_iSlot) const { return int((m_u32Flags >> (13 + 2 * a_iSlot)) & 3u); }
    // Whether the title shows the load title text.
    bool IsLoadMode() const;
    // Whether player record k + 1 holds a save.
    bool SlotHoldsSave(int a_iSlot) const;
    // The chapter reached (1-6, 1 when none) and the levels done of it.
    static std::uint32_t ChapterReached(std::uint32_t a_u32Progress);
    static std::uint32_t LevelsDone(std::uint32_t a_u32LevelBits, std::uint32_t a_u32Chapter);
    const KSlotSummary& GetSummary(int a_iSlot) const { return m_aSummaries[a_iSlot]; }

    IKNode2d* m_pExtraNodeA = nullptr;
    IKNode2d* m_pExtraNodeB = nullptr;
    IKNode2d* m_pExtraNodeC = nullptr;
    IKNode2d* m_pTitleText = nullptr;
    IKNode2d* m_pExtraNodeD = nullptr;
    CBillboardButton2d* m_apSlotButtons[SlotCount] = {};
    IKNode2d* m_apDetailNodes[DetailCount] = {};
    IKNode2d* m_pHiddenNodeA = nullptr;
    IKNode2d* m_pExtraNodeE = nullptr;
    IKNode2d* m_pExtraNodeF = nullptr;
    IKNode2d* m_pHiddenNodeB = nullptr;
    IKNode2d* m_pHiddenNodeC = nullptr;
    std::uint32_t m_u32KeptA = 0;
    float m_fKeptOffset = 0.0f;
    float m_fPulseSpeed = 0.0f;
    std::uint32_t m_au32KeptB[6] = {};
    std::uint32_t m_u32LoadTitleTextId = 0;
    std::uint32_t m_au32KeptC[3] = {};
    std::uint32_t m_au32TextVarIds[VariableCount] = {};
    KSlotSummary m_aSummaries[SlotCount];
    float m_afSlotY[SlotCount] = {};
    CKColourFader m_oFader;
    std::uint32_t m_u32PulseColorA = 0;
    std::uint32_t m_u32PulseColorB = 0;
    IKNode2d* m_pDetailNodeG = nullptr;
    // The last text id the title showed when the screen was entered (Enter
    // clears it).
    std::int32_t m_i32TitleTextOnEnter = -1;

private:
    void SetSelectedSlot(int a_iSlot) { m_u32Flags = (m_u32Flags & ~0xEu) | (std::uint32_t(a_iSlot & 7) << 1); }
    void SetHighlight(int a_iSlot, int a_iState);
    CKTorvikPlayer* SlotPlayer(int a_iSlot) const;
    // The six summary nodes and the last one.
    void ShowSummary(bool a_bShow);
    void RefreshSummary();
    // From the selected slot, the next (or previous) slot that holds a save,
    // once round; -1 when the walk comes back without one.
    int WalkToSave(int a_iStep) const;
    void SelectSlot(int a_iSlot);
    void RestartPulse();
    void StepHighlights(float a_fDt);
    // Game flag 16 and the chosen slot.
    void Publish(bool a_bOpen, std::int32_t a_i32Slot);
};
