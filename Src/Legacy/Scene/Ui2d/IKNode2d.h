#pragma once

#include "Legacy/Core/IKBaseClass.h"

#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Memory/oLifeGuardedWalk.h"

#include <cstdint>
#include <vector>

class CScene2d;
class IKTime;

// Whether the 2D toolkit is open: its fonts and brushes live in its pools.
bool KUi2dToolkitOpen();

// A rectangle of the 2D layer: left, bottom, right, top, in screen fractions.
struct KRect2d
{
    float m_fLeft = 0.0f;
    float m_fBottom = 0.0f;
    float m_fRight = 0.0f;
    float m_fTop = 0.0f;
};

// The rectangle of a box a_fWidth by a_fHeight placed at the point by its
// alignments: horizontal 0 starts at the point, 1 is centred on it, 2 ends
// at it; vertical 0 hangs below the point, 1 is centred on it, 2 stands on
// it. Another alignment leaves that side of zero size at the point.
KRect2d KAlignedRect2d(const float* a_pfPosition, float a_fWidth, float a_fHeight, std::uint8_t a_uHAlign,
                       std::uint8_t a_uVAlign);

// The base of every object of the legacy 2D layer (factory category 13):
// texts, billboards, buttons, containers and message boxes. Positions are
// fractions of the screen, (0.5, 0.5) its centre, y growing upwards; the 2D
// manager's aspect ratio turns an x into the toolkit's device space.
//
// A node lives in at most one CScene2d (its parent), linked through its own
// previous and next pointers, so lists never allocate. Nodes are owned by
// the level through the class factory; a list only links them.
class IKNode2d : public IKSerializable
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(13, 9);

    // Flag bits.
    static constexpr std::uint8_t FlagLocked = 0x01;
    static constexpr std::uint8_t FlagVisible = 0x02;
    // Buttons: selected; billboard lists: the item width follows the aspect.
    static constexpr std::uint8_t FlagSelected = 0x04;

    // Kinds: 1 the second scene takes it, 2 a button.
    static constexpr std::uint8_t KindSecondScene = 1;
    static constexpr std::uint8_t KindButton = 2;

    IKNode2d() = default;
    // The 2D manager forgets a node that goes (the menus' message box: see
    // CManager2d::Forget).
    ~IKNode2d() override;

    // Notification codes (Notify): the layout changed (0), a font went (1:
    // parameter word 0 the font index), a text went (2: word 0 the text id),
    // a localised text changed (3), font query (4: word 0 result flags, word
    // 1 the font index), overflow query (5: word 0 result flags, word 1 the
    // text id), the fonts were reloaded (6).
    enum ENotify : int
    {
        NotifyLayout = 0,
        NotifyFontRemoved = 1,
        NotifyTextRemoved = 2,
        NotifyTextChanged = 3,
        NotifyFontQuery = 4,
        NotifyOverflowQuery = 5,
        NotifyFontsReloaded = 6
    };

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    // Clears kind, flags, alignments, position and angle and leaves the
    // parent list.
    void Clear() override;
    // Kind 0 registers the node with the saving manager.
    int DeclareSave(int a_iKind) override;
    // Nodes save nothing of this part.
    int Save(IKFile* a_pFile, int a_iKind) override;
    // The node record; 0 when the file ends inside it.
    int Load(IKFile* a_pFile, int a_iKind) override;
    std::uint8_t GetStorageMode() const override { return KStorageSectorsShare; }

    virtual void SetParent(CScene2d* a_pParent) { m_pParent = a_pParent; }
    virtual void Notify(int a_iCode, void* a_pParameter)
    {
        (void)a_iCode;
        (void)a_pParameter;
    }
    virtual void Lock() { m_uFlags |= FlagLocked; }
    virtual void Unlock() { m_uFlags &= std::uint8_t(~FlagLocked); }
    virtual void Show() { m_uFlags |= FlagVisible; }
    virtual void Hide() { m_uFlags &= std::uint8_t(~FlagVisible); }
    virtual void SetPrevious(IKNode2d* a_pNode) { m_pPrevious = a_pNode; }
    virtual void SetNext(IKNode2d* a_pNode) { m_pNext = a_pNode; }
    virtual void SetPosition(const float* a_pfPoint)
    {
        m_fX = a_pfPoint[0];
        m_fY = a_pfPoint[1];
    }
    virtual void GetRect(KRect2d* a_pOut) = 0;
    // Multiplies the object's size by (x factor, y factor).
    virtual void Scale(const float* a_pfFactors) = 0;
    // Draws the node; true when it drew.
    virtual bool Render(IKTime* a_pTime) = 0;

    // The word the menus find a node by (CMenuManager::FindMenu): the first
    // field after the node part, a container's name; none here.
    virtual const void* GetMenuKey() const { return nullptr; }

    void GetPosition(float* a_pfX, float* a_pfY) const
    {
        *a_pfX = m_fX;
        *a_pfY = m_fY;
    }
    CScene2d* GetParent() const { return m_pParent; }
    bool IsLocked() const { return (m_uFlags & FlagLocked) != 0; }
    bool IsVisible() const { return (m_uFlags & FlagVisible) != 0; }
    // Moves the node to the end of its list, so that it is drawn last.
    void BringToFront();

    IKNode2d* GetPrevious() const { return m_pPrevious; }
    IKNode2d* GetNext() const { return m_pNext; }
    // Ends when the node is linked into a list or taken out of one, and with
    // the node: its place in its list, for the list's walks.
    const oCLifeAnchor& GetListedLife() const { return m_oListed; }
    void EndListed() { m_oListed.Invalidate(); }
    std::uint8_t GetKind() const { return m_uKind; }
    void SetKind(std::uint8_t a_uKind) { m_uKind = a_uKind; }
    std::uint8_t GetFlags() const { return m_uFlags; }
    void SetFlags(std::uint8_t a_uFlags) { m_uFlags = a_uFlags; }
    // 0 left (top), 1 centre, 2 right (bottom).
    std::uint8_t GetHorizontalAlign() const { return m_uHorizontalAlign; }
    std::uint8_t GetVerticalAlign() const { return m_uVerticalAlign; }
    void SetAlign(std::uint8_t a_uHorizontal, std::uint8_t a_uVertical)
    {
        m_uHorizontalAlign = a_uHorizontal;
        m_uVerticalAlign = a_uVertical;
    }
    float GetX() const { return m_fX; }
    float GetY() const { return m_fY; }
    float GetAngle() const { return m_fAngle; }
    void SetAngle(float a_fDegrees) { m_fAngle = a_fDegrees; }

protected:
    // Kind, flags, alignments, position and angle back to zero.
    void ClearNodeFields();

    std::uint8_t m_uKind = 0;
    std::uint8_t m_uFlags = 0;
    std::uint8_t m_uHorizontalAlign = 0;
    std::uint8_t m_uVerticalAlign = 0;
    CScene2d* m_pParent = nullptr;
    IKNode2d* m_pPrevious = nullptr;
    IKNode2d* m_pNext = nullptr;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fAngle = 0.0f;
    oCLifeAnchor m_oListed;
};

// A list of 2D nodes (13, 20): intrusive and doubly linked, in draw order.
// It does not own its nodes, except that PurgeNode2dList destroys the
// unlocked ones through the factory. Misuse (a node already in a list, a
// node of another list, an index past the end) is answered by the result
// (-1, null or false) and changes nothing.
class CScene2d : public IKSerializable
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(13, 20);

    CScene2d() = default;
    // The 2D manager forgets a list that goes (see CManager2d::Forget).
    ~CScene2d() override;
    CScene2d(const CScene2d&) = delete;
    CScene2d& operator=(const CScene2d&) = delete;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    // Forgets the nodes without touching them.
    void Clear() override;
    int GetClassCategory() const override { return 13; }
    int GetClassId() const override { return 20; }
    // Kinds 4 to 6 do nothing; others register the list and pass the kind
    // to every node in order.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // First and last node, count, enabled; 0 when the file ends inside the
    // record.
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Takes the stored chain as far as it holds together (see the source).
    int Prepare(int a_iKind) override;
    std::uint8_t GetStorageMode() const override { return KStorageSectorsFollow; }

    // The old count (the node's index), or -1.
    int AppendNode2d(IKNode2d* a_pNode);
    // The node becomes the a_uIndex-th (the count appends); the index or -1.
    int InsertNode2d(IKNode2d* a_pNode, std::uint32_t a_uIndex);
    IKNode2d* RemoveNode2d(IKNode2d* a_pNode);
    IKNode2d* RemoveNode2dAt(std::uint32_t a_uIndex);
    IKNode2d* GetNode2dAt(std::uint32_t a_uIndex) const;
    // Swaps the node with its next (previous) neighbour.
    bool MoveNode2dTowardsTail(IKNode2d* a_pNode);
    bool MoveNode2dTowardsHead(IKNode2d* a_pNode);
    std::uint32_t CountNode2dKind(std::uint8_t a_uKind) const;
    // The (n+1)-th node of the kind in list order, or null.
    IKNode2d* FindNode2dKind(std::uint32_t a_uN, std::uint8_t a_uKind) const;
    bool IsNode2dInList(const IKNode2d* a_pNode) const { return a_pNode && a_pNode->GetParent() == this; }
    // False when disabled; otherwise renders every node and answers true,
    // whatever the nodes answer. False too when a node's drawing cleared or
    // destroyed the list (see WalkNode2dList): touch nothing of it then.
    [[nodiscard]] bool RenderNode2dList(IKTime* a_pTime);
    // Show (hide) every node that is not locked. True, or false when a node
    // cleared or destroyed the list, as RenderNode2dList.
    [[nodiscard]] bool ShowNode2dList();
    [[nodiscard]] bool HideNode2dList();
    void NotifyNode2dList(int a_iCode, void* a_pParameter);
    // Calls a_fnVisit(IKNode2d&) for each node, in list order. A visit may
    // remove, destroy or add nodes (one not reached that left is passed over,
    // also when another was built in its storage; one added waits for the
    // next walk), walk again, or clear or destroy the list: the walk then
    // ends and answers false (touch nothing of the list).
    template <class F>
    [[nodiscard]] bool WalkNode2dList(F&& a_fnVisit);
    // Destroys every unlocked node through the factory, in list order; the
    // locked ones stay in order. A node's destruction may change the list as
    // a visit of WalkNode2dList may (a node added meanwhile stays); false
    // when it cleared or destroyed the list: touch nothing of it then.
    [[nodiscard]] bool PurgeNode2dList();

    bool IsEnabled() const { return m_uEnabled != 0; }
    void Enable() { m_uEnabled = 1; }
    void Disable() { m_uEnabled = 0; }

    IKNode2d* GetFirst() const { return m_pFirst; }
    IKNode2d* GetLast() const { return m_pLast; }
    std::uint32_t GetCount() const { return m_uCount; }

private:
    // Links a_pNode before a_pBefore (null: at the end).
    void LinkBefore(IKNode2d* a_pNode, IKNode2d* a_pBefore);
    void Unlink(IKNode2d* a_pNode);

    IKNode2d* m_pFirst = nullptr;
    IKNode2d* m_pLast = nullptr;
    std::uint32_t m_uCount = 0;
    std::uint8_t m_uEnabled = 0;
    oCLifeAnchor m_oMembers; // ends when the list forgets its nodes (Clear) or goes
};

template <class F>
bool CScene2d::WalkNode2dList(F&& a_fnVisit)
{
    std::vector<IKNode2d*> vpNodes;
    vpNodes.reserve(m_uCount);
    std::uint32_t uLeft = m_uCount;
    for (IKNode2d* p = m_pFirst; p && uLeft > 0; p = p->GetNext(), --uLeft)
        vpNodes.push_back(p);
    return oWalkLifeGuarded(
        vpNodes.data(), std::uint32_t(vpNodes.size()), m_oMembers,
        [](IKNode2d& a_rNode) -> const oCLifeAnchor& { return a_rNode.GetListedLife(); }, a_fnVisit);
}
