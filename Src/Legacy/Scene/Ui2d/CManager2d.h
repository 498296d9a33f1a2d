#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Legacy/Core/IKBaseClass.h"

#include <cstdint>
#include <deque>
#include <vector>

class CScene2d;
class IKNode2d;
class IKTime;
struct Gfx2dFont;

// The menus of the legacy 2D layer (13, 17): the menu scene and the menus'
// message box. Drawn by the 2D manager's pass while active.
class CMenuManager : public IKSerializable
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(13, 17);

    CMenuManager() = default;
    // The 2D manager forgets menus that go.
    ~CMenuManager() override;
    CMenuManager(const CMenuManager&) = delete;
    CMenuManager& operator=(const CMenuManager&) = delete;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    // Clears the active flag.
    void Clear() override { m_uActive = 0; }
    int GetClassCategory() const override { return 13; }
    int GetClassId() const override { return 17; }
    // Kinds 4 to 6 do nothing; others register it, then the menu scene and
    // the message box with the kind.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // Menu scene, message box (references), active; 0 when cut.
    int Load(IKFile* a_pFile, int a_iKind) override;
    std::uint8_t GetStorageMode() const override { return KStorageSectorsFollow; }

    // While active: the menu scene's RenderNode2dList; false when inactive.
    virtual bool Render(IKTime* a_pTime);

    void Activate() { m_uActive = 1; }
    bool IsActive() const { return m_uActive != 0; }
    // The menu scene's nodes and the message box, with (code, null). A
    // node's notice may destroy nodes, the box or the menu scene (forgotten:
    // not told) or the menu manager: false then (touch nothing of it).
    [[nodiscard]] bool NotifyAll(int a_iCode);
    int AddNode(IKNode2d* a_pNode);
    IKNode2d* RemoveNode(IKNode2d* a_pNode);
    IKNode2d* RemoveNodeAt(std::uint32_t a_uIndex);
    // The first node of the menu scene whose first word after the node part
    // (a container's name pointer) equals a_pWord, or null.
    IKNode2d* FindMenu(const void* a_pWord) const;
    // The menu scene's node at an index (0 first): a screen's menu; null
    // for a negative index or one not below the count.
    IKNode2d* GetMenuByIndex(std::int32_t a_iIndex) const;

    CScene2d* GetMenuScene() const { return m_pMenuScene; }
    void SetMenuScene(CScene2d* a_pScene) { m_pMenuScene = a_pScene; }
    IKNode2d* GetMessageBox() const { return m_pMessageBox; }
    void SetMessageBox(IKNode2d* a_pBox) { m_pMessageBox = a_pBox; }

    // Ends with the menu manager: what stands on it across a call out holds
    // a guard on it.
    const oCLifeAnchor& GetLife() const { return m_oLife; }

private:
    CScene2d* m_pMenuScene = nullptr;
    IKNode2d* m_pMessageBox = nullptr;
    std::uint8_t m_uActive = 0;
    oCLifeAnchor m_oLife;
};

// The legacy 2D manager (13, 16), one instance kept in the registry: the ten
// fonts the texts draw with (read from the global localisation file), the
// two root scenes, the menu manager, the screen's aspect ratio and the 2D
// render pass (which nothing in the game calls: the player sees the game
// layer's own front end).
//
// The manager owns the fonts it reads: ClearFonts tells the nodes that each
// font goes (notification 1) and destroys it, so that replacing the fonts
// (a language change) loses none. The renderer clears them before it closes
// the 2D toolkit.
class CManager2d : public IKSerializable
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(13, 16);
    static constexpr int FontCount = 10;
    // The toolkit's font chunk type.
    static constexpr std::uint32_t FontChunk = 409;

    CManager2d() = default;
    ~CManager2d() override;
    CManager2d(const CManager2d&) = delete;
    CManager2d& operator=(const CManager2d&) = delete;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    // Clears the three pointers and the dirty mark.
    void Clear() override;
    int GetClassCategory() const override { return 13; }
    int GetClassId() const override { return 16; }
    // Kinds 0 to 3 register it; kind 0 then the two scenes and the menus.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    // Kind 1: the font count. Kind 3: that many {font index 0-9, font chunk}
    // (0 on an index above 9, a missing chunk or an unreadable font; the
    // fonts read before stay). Kind 0: menus, main scene, second scene.
    // Marks the viewport dirty after a successful load.
    int Load(IKFile* a_pFile, int a_iKind) override;
    std::uint8_t GetStorageMode() const override { return KStorageFoundByQuery; }

    // Calls ClearFonts.
    virtual void Shutdown();
    // Notifications 6 (fonts reloaded) then 3 to every node.
    virtual void OnFontsChanged();
    // Empties the ten slots (see the class comment).
    virtual void ClearFonts();

    // Clears the fonts, the font count and the three pointers and marks the
    // viewport dirty (the renderer opens the toolkit on the overlay camera).
    void Init();
    // Marks the viewport dirty and gives the toolkit the screen's overlay
    // camera; true when there is one and the toolkit took it.
    bool MarkViewportDirty();
    // While dirty and the screen has both rasters: aspect from the colour
    // raster, device rectangle (0, 0, aspect, 1), notification 0 to every
    // node; true then.
    bool UpdateViewport();
    // Every node of both scenes and of the menus, with (code, null). A
    // node's notice may destroy nodes, a scene, the menus or the box (each
    // forgotten as it goes: one not reached yet is not told) or the
    // manager: false then (touch nothing of it).
    [[nodiscard]] bool NotifyAll(int a_iCode);
    // One pass: viewport, render states, menus, main scene, second scene,
    // message box; true when all four drew. A drawing may destroy what
    // NotifyAll's notices may: false when the manager went.
    bool Render(IKTime* a_pTime);
    Gfx2dFont* GetFont(std::uint32_t a_uIndex) const { return a_uIndex < FontCount ? m_apFonts[a_uIndex] : nullptr; }
    // Gives a font to a slot (tools, tests): the manager destroys it as it
    // does those it reads, and the one the slot held. False for an index of
    // 10 or more.
    bool SetFont(std::uint32_t a_uIndex, Gfx2dFont* a_pFont);
    // (aspect x, y).
    void ToScreen(float* a_pfOut, const float* a_pfPoint) const
    {
        a_pfOut[0] = m_fAspect * a_pfPoint[0];
        a_pfOut[1] = a_pfPoint[1];
    }
    // Appends a node of kind 1 to the second scene; 0 without adding any
    // other.
    int AddToSecondScene(IKNode2d* a_pNode);
    IKNode2d* RemoveFromSecondSceneAt(std::uint32_t a_uIndex);
    // Writes the font's spacing metric; 1, or 0 for an empty slot or an
    // index of 10 or more.
    int SetFontMetric(std::uint32_t a_uIndex, float a_fValue);
    // Closes the 2D toolkit.
    void Close();
    // The scenes, the menu manager and the nodes (the message box) are level
    // objects the level's teardown destroys: as each goes, the registry's
    // manager (and its menu manager) stop naming it, so that no later
    // notification reaches it.
    void Forget(const IKBaseClass* a_pObject);
    static void ForgetInRegistry(const IKBaseClass* a_pObject);

    float GetAspect() const { return m_fAspect; }
    void SetAspect(float a_fAspect) { m_fAspect = a_fAspect; }
    std::uint32_t GetFontCount() const { return m_uFontCount; }
    CScene2d* GetMainScene() const { return m_pMainScene; }
    CScene2d* GetSecondScene() const { return m_pSecondScene; }
    CMenuManager* GetMenuManager() const { return m_pMenuManager; }
    void SetScenes(CScene2d* a_pMain, CScene2d* a_pSecond, CMenuManager* a_pMenus)
    {
        m_pMainScene = a_pMain;
        m_pSecondScene = a_pSecond;
        m_pMenuManager = a_pMenus;
    }
    bool IsViewportDirty() const { return m_uViewportDirty != 0; }
    // Whether it was marked; the mark is taken.
    bool TakeViewportDirty()
    {
        const bool bDirty = m_uViewportDirty != 0;
        m_uViewportDirty = 0;
        return bDirty;
    }

    // ------------------------------------------------------------ message box
    // The menus' message box shows the messages (hidden again by the update
    // that follows, or closed once shown a second) and the two-answer
    // questions, with the words of the localisation manager's texts; what was
    // asked is recorded. A question waits for the player's answer from the
    // input module's "MessageBox" actions (polled every 10 ms on the kernel
    // clock); scripted answers (tests) come first.
    struct oSMessage
    {
        int m_iTextId;
        int m_iArgument;
        float m_fScale;
    };
    // Shows a message of the localisation texts (the text identifier has bit
    // 30 set).
    void ShowMessage(int a_iTextId, int a_iArgument, float a_fScale);
    // Updates the message display.
    void UpdateMessages();
    // The check callback of a question: true closes the question (the
    // display answers 6, an interruption).
    using oFnCheck = bool (*)(void* a_pContext);
    struct oSQuestion
    {
        int m_iTextId;
        int m_iChoiceA;
        int m_iChoiceB;
        int m_iValue;
        bool m_bChecked; // asked with a check callback
    };
    // Asks a question of the localisation texts (bit 30 set) with two
    // choices; the check callback becomes the display's callback. The answer:
    // the value (6) when the callback asks to close, else the next scripted
    // answer, else the choice the player confirms (the first answer gives
    // choice A, the second choice B), checked again every 10 ms while the
    // player has not answered. Without a "MessageBox" action (or a box) there
    // is nobody to ask: 0.
    //
    // The check callback (and the test's entry source) may clear or replace
    // the check callback (the new one is called at the next poll), ask or show
    // again, or destroy the box (also when another is built in its storage:
    // the question is closed, the value) or the manager: QuestionManagerGone
    // then (touch nothing of the manager).
    static constexpr int QuestionManagerGone = -0x7FFFFFFF - 1;
    [[nodiscard]] int AskQuestion(int a_iTextId, int a_iChoiceA, int a_iChoiceB, int a_iValue, oFnCheck a_pfnCheck,
                                  void* a_pContext);
    // Clears (null) or sets the display's callback.
    void SetCheckCallback(oFnCheck a_pfnCheck, void* a_pContext)
    {
        m_pfnCheck = a_pfnCheck;
        m_pCheckContext = a_pContext;
    }
    oFnCheck GetCheckCallback() const { return m_pfnCheck; }
    void* GetCheckContext() const { return m_pCheckContext; }
    // Closes the message or question shown; a message stays on screen until
    // it was shown a second (the check callback polled meanwhile, as long as
    // there is one: a callback that clears itself lets the second run out).
    // The callback may destroy the box (the wait ends, it is not hidden) or
    // the manager: false then (touch nothing of the manager).
    [[nodiscard]] bool CloseMessage();
    void ScriptAnswers(std::deque<int> a_dAnswers) { m_dAnswers = std::move(a_dAnswers); }
    // Test hook: fills the five "MessageBox" entries' pressed states of one
    // poll of a question in place of the input module (null: the module).
    using oFnEntries = void (*)(void* a_pContext, bool* a_pbPressed);
    void SetEntrySource(oFnEntries a_pfnEntries, void* a_pContext)
    {
        m_pfnEntries = a_pfnEntries;
        m_pEntryContext = a_pContext;
    }
    const std::vector<oSQuestion>& GetQuestions() const { return m_vQuestions; }
    int GetCloseCount() const { return m_iCloses; }
    const std::vector<oSMessage>& GetShownMessages() const { return m_vShown; }
    int GetUpdateCount() const { return m_iUpdates; }

private:
    // Destroys the font of a slot.
    void DropFont(std::uint32_t a_uIndex);

    float m_fAspect = 0.0f;
    Gfx2dFont* m_apFonts[FontCount] = {};
    std::uint32_t m_uFontCount = 0;
    CScene2d* m_pMainScene = nullptr;
    CScene2d* m_pSecondScene = nullptr;
    CMenuManager* m_pMenuManager = nullptr;
    std::uint8_t m_uViewportDirty = 0;
    // Ends with the manager: its walks of the scenes stop when a node's call
    // destroyed it.
    oCLifeAnchor m_oLife;

    // What the message part was asked.
    std::vector<oSMessage> m_vShown;
    std::vector<oSQuestion> m_vQuestions;
    std::deque<int> m_dAnswers;
    oFnCheck m_pfnCheck = nullptr;
    void* m_pCheckContext = nullptr;
    oFnEntries m_pfnEntries = nullptr;
    void* m_pEntryContext = nullptr;
    int m_iUpdates = 0;
    int m_iCloses = 0;
};

// The registry's 2D manager, or null.
CManager2d* KGetManager2d();
