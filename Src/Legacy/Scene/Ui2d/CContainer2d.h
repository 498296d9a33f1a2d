#pragma once

#include "Legacy/Scene/Ui2d/IKNode2d.h"

#include <cstdint>

class IKButton2d;

// A menu of the 2D layer (13, 19): a named node holding two lists, its
// buttons (kind-2 nodes) and its other nodes (titles, backgrounds,
// pictures), moving the selection along the buttons forwards and
// backwards, optionally wrapping round. It does not move its children:
// their positions are the screen's, or of whatever its caller translated to.
// The menus find a container by its name pointer (GetMenuKey).
//
// Record: the node part; the name (signed 16-bit length, negative for none,
// and the characters); the button list and the other list (references);
// wrap (1). Saving writes all but the node part.
class CContainer2d : public IKNode2d
{
public:
    static constexpr int ClassId = 19;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(13, ClassId);

    CContainer2d() = default;
    ~CContainer2d() override;
    CContainer2d(const CContainer2d&) = delete;
    CContainer2d& operator=(const CContainer2d&) = delete;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKNode2d::IsKindOf(a_uClassWord);
    }
    // The name freed, wrap cleared, the node fields cleared, out of its list.
    void Clear() override;
    int GetClassCategory() const override { return 13; }
    int GetClassId() const override { return ClassId; }
    // Kinds 4 to 6 do nothing; others register the container and pass the
    // kind to both lists. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // 0 when the record ends early.
    int Load(IKFile* a_pFile, int a_iKind) override;

    // Passed to the buttons, then to the other nodes.
    void Notify(int a_iCode, void* a_pParameter) override;
    // The union of the children's rectangles, started from (1, 1, 0, 0).
    void GetRect(KRect2d* a_pOut) override;
    void Scale(const float* a_pfFactors) override;
    // False while hidden; the other nodes, then the buttons. True when both
    // lists drew (a missing list counts as drawn). A node that destroys the
    // container ends the drawing: false.
    bool Render(IKTime* a_pTime) override;
    const void* GetMenuKey() const override { return m_pName; }

    // A copy of the name (null leaves the name).
    virtual void SetName(const char* a_pName);
    virtual bool SelectAt(std::uint32_t a_uIndex);
    // A kind-2 node joins the buttons and is selected; any other the other
    // nodes. The index in its list, or -1.
    virtual int AddNode(IKNode2d* a_pNode);
    virtual IKNode2d* RemoveNode(IKNode2d* a_pNode);
    virtual IKNode2d* RemoveButtonAt(std::uint32_t a_uIndex);
    virtual IKNode2d* RemoveOtherAt(std::uint32_t a_uIndex);
    virtual bool MoveButtonTowardsHead(IKNode2d* a_pNode);
    virtual bool MoveButtonTowardsTail(IKNode2d* a_pNode);
    virtual bool MoveOtherTowardsHead(IKNode2d* a_pNode);
    virtual bool MoveOtherTowardsTail(IKNode2d* a_pNode);
    virtual void EnableWrap() { m_uWrap = 1; }
    virtual void DisableWrap() { m_uWrap = 0; }
    // The selection walk: from the first selected button to the next (or
    // previous) visible one, past the end only with wrap. False, nothing
    // changed, without a selected button or another visible one to reach.
    virtual bool SelectPrevious();
    virtual bool SelectNext();
    // Hide or show the unlocked nodes of the lists named. True; HideAll and
    // ShowAll answer false when a node destroyed the container.
    virtual bool HideButtons();
    virtual bool HideOthers();
    virtual bool HideAll();
    virtual bool ShowButtons();
    virtual bool ShowOthers();
    virtual bool ShowAll();

    // The first button of the button list whose selected flag is set, with
    // its position in the list (from 0) in *a_piIndex when given; null and
    // -1 when no button is selected.
    IKButton2d* GetSelectedChild(int* a_piIndex = nullptr) const;

    const char* GetName() const { return m_pName; }
    bool IsWrapEnabled() const { return m_uWrap != 0; }
    // The first button, else the first other node, else null.
    IKNode2d* GetFirstNode() const;
    CScene2d* GetButtons() const { return m_pButtons; }
    CScene2d* GetOthers() const { return m_pOthers; }
    void SetLists(CScene2d* a_pButtons, CScene2d* a_pOthers)
    {
        m_pButtons = a_pButtons;
        m_pOthers = a_pOthers;
    }

private:
    void FreeName();
    bool Walk(bool a_bForwards);

    char* m_pName = nullptr;
    CScene2d* m_pButtons = nullptr;
    CScene2d* m_pOthers = nullptr;
    std::uint8_t m_uWrap = 0;
    oCLifeAnchor m_oLife; // the nodes' calls may destroy the container
};
