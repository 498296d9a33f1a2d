#pragma once

#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Gameplay/Framework/IKHookLife.h"

#include <cstdint>
#include <vector>

class CAnimationDictionary;
class CSGLeaf;

// The character viewer (2, 204; class words 13058, 2 and 12): it shows one
// character of its list at a time with its name in a 2D text, steps to the
// previous or next character (buttons 2 and 3 of the input map "Démo de
// personnages", the name's "é" the Windows-1252 byte 0xE9) and plays
// animation 0 while any of buttons 4-7 is held or animations 1-8 on
// buttons 8-15, going back to animation 9 (the default) when an animation
// ends with its button released.
//
// Level record (every kind) after the hook's: one reference kept, one run
// of four references (the name text, then three kept), the character count
// n and n characters: a signed 16-bit name length L, L bytes of name when
// L > 0, then four pairs (node, animation list), each may be none. A name
// longer than 31 bytes, a count the record cannot hold or a reference of
// another kind fails the record. Save writes the same (lengths unsigned).
class CKHkCharacterDemo : public IKHook
{
public:
    static constexpr int ClassId = 204;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(2, ClassId);
    static constexpr int NameCapacity = 32;
    static constexpr int Parts = 4;
    static constexpr std::uint32_t DefaultAnimation = 9;
    // The input map's name.
    static constexpr const char* InputMapName = "D\xE9mo de personnages";
    // The least bytes one character takes in a record.
    static constexpr int LeastEntrySize = 2 + Parts * 8;

    struct SCharacter
    {
        char m_szName[NameCapacity] = {};
        CSGLeaf* m_apNodes[Parts] = {};
        CAnimationDictionary* m_apAnimations[Parts] = {};
    };

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHook::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // Registers the hook for every kind, then reaches every character's
    // animation lists. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    void ResetViewer();
    void HideAll();
    void SetCharacterHidden(int a_iIndex, std::uint8_t a_uHidden);
    // Animation a of every part of the shown character (blended over 0.1 s
    // from the pose when the node keeps one), from its start.
    void SetCharacterAnimation(std::uint32_t a_uAnimation);
    // Both button words from the input map (none without the map).
    void ReadButtons();
    void SelectCharacter();
    void ChooseAnimation();
    void StepAnimations(float a_fStep);
    // One frame (the life's Update).
    void UpdateViewer(IKTime* a_pTime);

    std::uint16_t m_u16Buttons = 0;
    std::uint16_t m_u16AnimButtons = 0;
    IKBaseClass* m_pRef0 = nullptr;
    IKBaseClass* m_pNameText = nullptr;
    IKBaseClass* m_pRef2 = nullptr;
    IKBaseClass* m_pRef3 = nullptr;
    IKBaseClass* m_pRef4 = nullptr;
    std::uint8_t m_u8Current = 0;
    std::uint32_t m_u32Animation = DefaultAnimation;
    std::vector<SCharacter> m_vCharacters;

private:
    void ShowName();
    bool HasFirstNode(std::size_t a_uIndex) const;
};

// The viewer's life (3, 130): Start resets the viewer and switches input
// group 0 on, Restart resets it, Stop hides every character, Update runs a
// frame. Its lives belong to the storage group.
class CKHkCharacterDemoLife : public IKHookLife
{
public:
    static constexpr int ClassId = 130;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(3, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHookLife::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // Registers the life, then the hook.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override { return IKHookLife::Load(a_pFile, a_iKind); }
    void Start() override;
    void Restart() override;
    void Stop() override;
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime* a_pTime) override;
    int GetGroupClassId() const override { return 59; }

    CKHkCharacterDemo* Viewer() const;
};
