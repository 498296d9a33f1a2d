#pragma once

#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Services/KServiceRecord.h"

#include <cstdint>

class CContainer2d;
class IKButton2d;
class CKGrpFrontEnd;
class CKInputDico;
class CKTorvikGameManager;
class IKNode2d;
class IKText2d;

// The base of every screen of the legacy front end (2, 128; class words
// 8194, 2 and 12): main menu, load and save, options, pause, outfits,
// evolution, shop, gallery, in-game display, chapter select, opening. The
// screens are the hooks of the front-end group (CKGrpFrontEnd), which
// enters and leaves them; the game manager updates the current one each
// legacy frame. A screen draws by showing, hiding and filling nodes of the
// legacy 2D layer, most of them inside its menu: the m_i32MenuIndex-th menu
// of the menu manager (-1: the screen has no menu, and then its Enter and
// Leave do nothing).
//
// Level record (kind 0), after the hook's: the menu index (signed 32-bit),
// the front-end group (reference, category 4). Every Load then sets the
// return screen to 0. Save writes the same record for kind 0; other kinds
// nothing.
class CKHkInterfaceBase : public IKHook
{
public:
    static constexpr int ClassId = 128;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint32_t ReturnScreenMask = 0x0Fu;

    // The screen ids (m_u8ScreenId); 0 means no screen. Only 1 to 8 count
    // as a screen to return to.
    enum EScreen : std::uint8_t
    {
        ScreenNone = 0,
        ScreenMain = 1,
        ScreenLoadSave = 2,
        ScreenOption = 3,
        ScreenPause = 4,
        ScreenCloth = 5,
        ScreenEvolution = 6,
        ScreenShop = 7,
        ScreenGallery = 8,
        ScreenInGame = 9,
        ScreenDemo = 10,
        ScreenOpening = 11,
        FirstNonReturnScreen = 9
    };
    // The actions of the interface input map (entries of the map).
    enum EAction : int
    {
        ActionUp = 0,
        ActionDown = 1,
        ActionLeft = 2,
        ActionRight = 3,
        ActionValidate = 4,
        ActionBack = 5,
        ActionResume = 6,
        ActionUpAlt = 16,
        ActionDownAlt = 17,
        ActionLeftAlt = 18,
        ActionRightAlt = 19
    };
    // The input group whose second map (map 1) the screens read, and the
    // heroes' group whose first map the title prompt reads.
    static constexpr const char* InterfaceMapName = "Torvik Trio Interface";
    static constexpr const char* HeroMapName = "Torvik Trio";
    // Input action groups: gameplay and menus.
    static constexpr int GameplayGroup = 0;
    static constexpr int MenuGroup = 1;
    // The message box's answers to a question.
    static constexpr int AnswerYes = 5;
    static constexpr int AnswerNo = 6;
    static constexpr int AnswerTimedOut = 7;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHook::IsKindOf(a_uClassWord);
    }
    // Release: nothing.
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // Kinds 4, 5 and 6 do nothing; any other registers the hook with the
    // saving manager. Subclasses call it first. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // 1; 0 when the kind-0 record is cut short or holds a reference of
    // another kind.
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Screens need no scene node: 1 (subclasses add their own checks).
    int Prepare(int a_iKind) override
    {
        (void)a_iKind;
        return 1;
    }

    // The screen becomes current (the front-end group).
    virtual void Enter() {}
    // The level restarts (the game manager, on the current screen).
    virtual void ResetDisplay() {}
    // The screen stops being current (the front-end group).
    virtual void Leave() {}
    // Each legacy frame while current (the game manager's time record).
    virtual void UpdateScreen(IKTime* a_pTime) { (void)a_pTime; }
    // Bits 0-3 of m_u32ScreenFlags.
    virtual void SetReturnScreen(std::uint8_t a_uScreen);
    virtual std::uint8_t GetReturnScreen() const { return std::uint8_t(m_u32ScreenFlags & ReturnScreenMask); }
    // The front-end group's sound of that number; nothing without a group.
    virtual void PlayFrontEndSound(std::uint8_t a_uIndex);

    // ------------------------------------------------- what screens share
    // m_pInputMap := the second map of the input group "Torvik Trio
    // Interface" of the registry's input module, or null.
    void FetchInputMap();
    // Whether the key-state byte that entry k of the interface map binds is
    // not 0; false without a map.
    bool IsPressed(int a_iAction) const;
    // The map of an input group (FindActionByName) of the registry's input
    // module, or null; and the state byte entry k of a map binds (0 without
    // a map).
    static CKInputDico* FindInputMap(const char* a_pGroupName, int a_iMap);
    static std::uint8_t ActionState(const CKInputDico* a_pMap, int a_iAction);
    // The menu's selection moved by the up (0 or 16) or down (1 or 17)
    // action, with front-end sound 0; false when neither is pressed.
    bool StepMenu(CContainer2d* a_pMenu);
    // Menus: gameplay group off, menu group on; otherwise the reverse.
    static void SwitchInputGroups(bool a_bMenus);
    static void EnableInputGroup(int a_iGroup, bool a_bOn);

    // The screen's menu, or null (no menu, an index past the menu manager's
    // list, or a node there that is no menu).
    CContainer2d* GetMenu() const { return GetMenuAt(m_i32MenuIndex); }
    static CContainer2d* GetMenuAt(std::int32_t a_iIndex);
    void ShowMenu() const;
    void HideMenu() const;
    // Null-safe show, hide and shown test of a 2D node.
    static void ShowNode(IKNode2d* a_pNode);
    static void HideNode(IKNode2d* a_pNode);
    static bool IsShown(const IKNode2d* a_pNode);
    // Colours (32-bit, alpha in the top byte) of buttons and texts: the
    // selected colour of a text or picture button, the colour of a text
    // (a text node or a text button). Null-safe; 0 for what has none.
    static std::uint32_t GetSelectedColour(const IKButton2d* a_pButton);
    static void SetSelectedColour(IKButton2d* a_pButton, std::uint32_t a_uColour);
    static std::uint32_t GetTextColour(const IKNode2d* a_pNode);
    static void SetTextColour(IKNode2d* a_pNode, std::uint32_t a_uColour);
    // Text id -1 and no text (null-safe).
    static void ClearText(IKText2d* a_pText);
    // The text restarts: shown from its first line, scroll time 0
    // (null-safe).
    static void RestartText(IKText2d* a_pText);
    // The frame time in seconds of a legacy time record (0 for another).
    static float FrameDelta(IKTime* a_pTime);
    // Asks the menu manager's message box a yes/no question (button set 2,
    // default answer 6, no count-down, factor 1.0) and answers its answer:
    // 5 yes, 6 no, 7 timed out; 0 without a box.
    static int AskQuestion(std::int32_t a_iTextId);
    // The registry's game manager when it is this game's, or null.
    static CKTorvikGameManager* GetGameManager();
    // 0x4F00 (go to that screen) and 0x4F01 (back) to m_pFrontEnd.
    void SendGoTo(std::uint8_t a_uScreen) const;
    void SendBack() const;

    // Record helpers of the screens: a reference of the field's class (a
    // reference of another kind fails), a raw value, and their writing.
    template<class T>
    static bool ReadRef(IKFile* a_pFile, T*& a_rpField)
    {
        return KReadKindRef(a_pFile, a_rpField, T::ClassWord);
    }
    template<class T>
    static bool ReadRaw(IKFile* a_pFile, T& a_rValue)
    {
        return KReadValue(a_pFile, a_rValue);
    }
    static void WriteRef(IKFile* a_pFile, IKBaseClass* a_pObject) { KWriteObjectRef(a_pFile, a_pObject); }
    template<class T>
    static void WriteRaw(IKFile* a_pFile, const T& a_rValue)
    {
        a_pFile->WriteValues(&a_rValue, int(sizeof(T)), 1);
    }

    CKGrpFrontEnd* m_pFrontEnd = nullptr;
    CKInputDico* m_pInputMap = nullptr;
    std::uint32_t m_u32SubclassWord = 0;
    std::int32_t m_i32MenuIndex = -1;
    std::uint32_t m_u32ScreenFlags = 0;
    std::uint8_t m_u8ScreenId = ScreenNone;
    std::uint8_t m_u8NextScreen = ScreenNone;
};

static_assert(CKHkInterfaceBase::ClassWord == 8194u);
