#pragma once

#include "Legacy/Gameplay/Interface/CKHkInterfaceBase.h"

#include <cstdint>

// The pause (2, 131; screen 4), which the game manager opens when play is
// paused: a menu of five items (evolution, options, quit, restart,
// resume). Evolution and options open their screens; quit and restart ask
// a yes/no question first (only yes acts: back to the game, the level left
// or restarted); resume gives the game back. The selection starts on the
// resume item; bit 5 of the screen flags tells that it was placed there
// (every frame sets it, the items that open another screen clear it, so
// that coming back from them keeps their item selected).
//
// Level record (kind 0), after the base's: the evolution, options, quit,
// restart and resume items, then a further 2D node (references, category
// 13). Every Load sets the screen id to 4.
class CKHkInterfacePause : public CKHkInterfaceBase
{
public:
    static constexpr int ClassId = 131;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint32_t FlagResumePlaced = 1u << 5;
    // The start selector's values the two questions leave with: the front
    // end, the map.
    static constexpr std::uint8_t ExitToFrontEnd = 0;
    static constexpr std::uint8_t ExitRestart = 7;
    // The texts of the two questions: none of the game manager's records
    // names them, so they ask with no text.
    static constexpr std::int32_t QuitQuestionText = -1;
    static constexpr std::int32_t RestartQuestionText = -1;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKHkInterfaceBase::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // The base's; then, unless the kind is 4, 5 or 6, the five items.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Selects the resume item in the menu and sets bit 5. 1.
    int Prepare(int a_iKind) override;
    // With a menu: the interface map, the menus' input, the resume item
    // selected again when bit 5 is set, the restart item hidden while the
    // manager's bit 8 (the chapter select runs) is set, the menu shown.
    void Enter() override;
    void Leave() override;
    void UpdateScreen(IKTime* a_pTime) override;

    IKNode2d* m_pPauseExtra = nullptr;
    IKNode2d* m_pEvolutionItem = nullptr;
    IKNode2d* m_pOptionsItem = nullptr;
    IKNode2d* m_pQuitItem = nullptr;
    IKNode2d* m_pRestartItem = nullptr;
    IKNode2d* m_pResumeItem = nullptr;

private:
    void SelectResume();
    void Validate(CContainer2d* a_pMenu);
    void Resume();
    // Yes to the quit or the restart question: back to the game and the
    // level change the start selector names.
    void LeaveLevel(bool a_bRestart);
};

static_assert(CKHkInterfacePause::ClassWord == 8386u);
