#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Legacy/Core/IKBaseClass.h"

#include <cstdint>
#include <vector>

class CBillboard2d;
class CKCamera;
class CKCinematicSceneData;
class CKSoundDictionaryID;
class CKSrvCinematic;
class CKStartDoor;
class CSGLeaf;
class IKBaseGroup;
class IKCinematicElement;

// A cinematic scene of a level (12, 37; class words 2380, 12): a graph of
// elements (blocs and logical doors) listed in its link table, the actor
// slots and groups it takes over while it runs, its start door, its opening
// and closing transitions (letterbox bars and a full-screen fade), the
// event it raises when it ends, its sound list and the levels at whose
// start it plays by itself.
//
// Level record (kind 0), in order: the scene flags (16 bits), the actor
// count and actors (CKCinematicSceneData), the link count and link table
// (elements), the start door, the transition flags (1 byte), the fade
// colour (4 bytes r, g, b, a), the bar size, the opening and closing fade
// times, the opening and closing bar times, the end fade time (floats), the
// scene word (32 bits), the end event (16 bits), the group count and groups,
// the sound list (CKSoundDictionaryID), the level table (20 bytes). Counts
// the record cannot hold, a record cut short and references of another kind
// fail the load. Saved state (kind 4): the scene flags. Prepare (kind 0)
// fails a scene whose elements' runs reach past its link table, whose
// elements name another scene, or whose start door is not in its table.
class CKCinematicScene : public IKSerializable
{
public:
    static constexpr int ClassId = 37;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, ClassId);
    static constexpr int LevelCount = 20;
    // Scene flags.
    static constexpr std::uint16_t FlagRunning = 0x1;
    static constexpr std::uint16_t FlagPlaysOnce = 0x2;
    static constexpr std::uint16_t FlagPlayed = 0x4;
    static constexpr std::uint16_t FlagLevelCamera = 0x10;
    static constexpr std::uint16_t FlagBit5 = 0x20;
    // An event bloc interrupted what the scene played (bit 5).
    static constexpr std::uint16_t FlagEventInProgress = FlagBit5;
    static constexpr std::uint16_t FlagEmptied = 0x40;
    static constexpr std::uint16_t MaskControlMode = 0x180;
    static constexpr std::uint16_t ControlLight = 0x80;
    static constexpr std::uint16_t FlagGiveCameraBack = 0x400;
    static constexpr std::uint16_t FlagFadingBack = 0x800;
    static constexpr std::uint16_t FlagSkippable = 0x1000;
    static constexpr std::uint16_t FlagBit13 = 0x2000;
    // The event blocs' triggers do nothing (bit 13).
    static constexpr std::uint16_t FlagEventsBlocked = FlagBit13;
    static constexpr std::uint16_t FlagKeepMusic = 0x4000;
    static constexpr std::uint16_t FlagKeepBars = 0x8000;
    // What the game manager asks of the flags: a scene of the level's kind
    // (bit 8) plays while it runs; with bit 4 as well it is the level's
    // intro.
    static constexpr std::uint16_t KindLevel = 0x100;
    static constexpr std::uint16_t KindIntro = 0x10;
    // Transition flags.
    static constexpr std::uint8_t TransitionUsed = 0x1;
    static constexpr std::uint8_t TransitionOpening = 0x20;
    static constexpr std::uint8_t TransitionClosing = 0x40;
    static constexpr std::uint8_t TransitionEndFade = 0x80;
    static constexpr std::uint8_t TransitionsRunning = 0xE0;
    // End events from this one on name none.
    static constexpr std::uint16_t FirstNoEvent = 0xFFF8;

    ~CKCinematicScene() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    // Unlinks the running list and frees the three arrays.
    void Clear() override;
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return ClassId; }
    // Registers with the saving manager; kind 0 then resets every element,
    // actor slot, the start door and the sound list.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    int Prepare(int a_iKind) override;

    // The flow.
    // Starts the scene unless it runs; a plays-once scene that played only
    // has its elapsed word reset.
    void Play();
    // The start door preloaded, the music ducked unless the scene is light
    // or keeps the music.
    void PrepareStart();
    void TakeActors(bool a_bTake);
    void TakeGroups(bool a_bTake);
    // The frame of a running scene.
    void Update(IKTime* a_pTime);
    // Rewinds the running elements, gives the actors back and ends (at once
    // or through the closing transition).
    void Stop();
    // Ends a skipped scene through the end fade.
    void Skip();
    // Stop, then every transition dropped at once.
    void Abort();

    // The transitions.
    void BeginOpening();
    void BeginClosing();
    void StepTransition(IKTime* a_pTime);
    void BeginEndFade();
    void StepEndFade(IKTime* a_pTime);
    void CompleteEnd();

    // The running list (singly linked through the elements' next links).
    // Pushing an element already in the list does nothing (the list would
    // close on itself). Leaving the list ends the element's running place.
    // The scene's walks of the list (Update, the rewind of Stop) visit the
    // elements running when the walk began that are still in the list at
    // their turn: one stopped meanwhile is passed over, also when it was
    // pushed back (or another element built in its storage and pushed); one
    // pushed meanwhile waits for the next walk; a scene destroyed by an
    // element ends the walk.
    void PushRunning(IKCinematicElement* a_pElement);
    // Unlinks the element wherever it stands; its link is cleared.
    void RemoveCinematicBloc(IKCinematicElement* a_pElement);
    bool IsInRunningList(const IKCinematicElement* a_pElement) const;
    std::uint32_t CountRunning() const;
    // Every element unlinked, the list empty.
    void UnlinkRunning();
    // Stop on the head of the running list until the list is empty (with
    // a_bClimb, on the highest running group above the head instead). An
    // element whose Stop leaves it in the list is stopped once and then
    // unlinked, so the loop always ends; one started by a Stop is stopped in
    // its turn (also one built in a destroyed element's storage). A Stop
    // that destroys the scene ends the call.
    void StopRunning(bool a_bClimb);
    // From an element up through the groups that contain it (each
    // element's second object, when it is an element): with a_bActiveOnly
    // while the next group runs. A loop of group links ends at the first
    // element met again.
    static IKCinematicElement* ClimbGroups(IKCinematicElement* a_pElement, bool a_bActiveOnly);
    IKCinematicElement* GetRunningHead() const { return m_pRunning; }
    // The link pass: the span of one outside call (an update, a stop, a
    // message to one element) in which elements start and stop one another
    // through their links. Passes nest by depth; the outermost begin opens a
    // new pass. An element fires its links at most once per pass (see
    // IKCinematicElement::FinishElement), so the work of a call is linear in
    // the blocs and links however the links are wired, and the depth bounds
    // the recursion of elements that end as they start.
    void BeginLinkPass();
    void EndLinkPass();
    std::uint32_t GetLinkPass() const { return m_uLinkPass; }
    int GetLinkDepth() const { return m_iLinkDepth; }
    // Ends with the scene.
    const oCLifeAnchor& GetLife() const { return m_oLife; }
    // The pass held over a scope; a scene destroyed within it is not
    // touched at its end.
    class CLinkPassScope
    {
    public:
        explicit CLinkPassScope(CKCinematicScene& a_rScene) : m_rScene(a_rScene), m_oAlive(a_rScene.m_oLife)
        {
            m_rScene.BeginLinkPass();
        }
        ~CLinkPassScope()
        {
            if (m_oAlive.IsAlive())
                m_rScene.EndLinkPass();
        }
        CLinkPassScope(const CLinkPassScope&) = delete;
        CLinkPassScope& operator=(const CLinkPassScope&) = delete;

    private:
        CKCinematicScene& m_rScene;
        const oCLifeGuard m_oAlive;
    };

    // The element at a link-table index, null past the table.
    IKCinematicElement* GetLink(std::uint32_t a_uIndex) const
    {
        return a_uIndex < m_vLinks.size() ? m_vLinks[a_uIndex] : nullptr;
    }
    std::uint32_t GetLinkCount() const { return std::uint32_t(m_vLinks.size()); }
    bool HasElement(const IKCinematicElement* a_pElement) const;

    // The sound list's operations by index (nothing for an index past it).
    void PlaySceneSound(std::int32_t a_iIndex, bool a_bLoop, float a_fVolume);
    void StopSceneSound(std::int32_t a_iIndex);
    // True (over) for an index past the list.
    bool IsSceneSoundOver(std::int32_t a_iIndex);
    void AttachSceneSound(std::int32_t a_iIndex, CSGLeaf* a_pNode);

    // What the game asks.
    bool IsRunning() const { return (m_u16Flags & FlagRunning) != 0; }
    bool IsPlaying() const { return IsRunning() && (m_u16Flags & KindLevel) != 0; }
    bool IsIntro() const { return (m_u16Flags & (KindIntro | KindLevel)) == (KindIntro | KindLevel); }
    bool IsLight() const { return (m_u16Flags & MaskControlMode) == ControlLight; }
    // The game manager's names of Play and of the elapsed word's reset.
    void Start() { Play(); }
    void Restart() { m_u32Elapsed = 0; }

    std::vector<IKCinematicElement*> m_vLinks;
    IKCinematicElement* m_pRunning = nullptr;
    std::vector<CKCinematicSceneData*> m_vActors;
    std::vector<IKBaseGroup*> m_vGroups;
    std::uint16_t m_u16Flags = 0;
    std::uint32_t m_u32Elapsed = 0;
    CKStartDoor* m_pStartDoor = nullptr;
    std::uint32_t m_u32SceneWord = 0;
    std::uint8_t m_u8Transition = 0;
    std::uint8_t m_au8FadeColour[4] = {};
    float m_fBarSize = 0.0f;
    std::uint8_t m_u8FadeLevel = 255;
    float m_fTransitionSpeed = 0.0f;
    float m_fOpeningFadeTime = 0.0f;
    float m_fClosingFadeTime = 0.0f;
    float m_fBarOffset = 0.0f;
    float m_fOpeningBarTime = 0.0f;
    float m_fClosingBarTime = 0.0f;
    float m_fEndFadeTime = 0.0f;
    CSGLeaf* m_pSavedContext = nullptr;
    CKCamera* m_pSavedCamera = nullptr;
    std::uint16_t m_u16EndEvent = FirstNoEvent;
    CKSoundDictionaryID* m_pSoundList = nullptr;
    std::uint8_t m_au8Levels[LevelCount] = {};
    // The game manager's hidden mark (cleared before it starts its front-end
    // scene); the scene does not read it.
    std::uint8_t m_uHidden = 0;
    // Where a resume event bloc starts the scene again (runtime).
    IKCinematicElement* m_pResumeElement = nullptr;

private:
    // Runtime: the current link pass (0 is never one) and the nesting depth.
    std::uint32_t m_uLinkPass = 0;
    int m_iLinkDepth = 0;
    // Ends with the scene: the walks of the running list and the link passes
    // stop touching a scene that an element destroyed.
    oCLifeAnchor m_oLife;

    int OpeningKind() const { return (m_u8Transition >> 1) & 3; }
    int ClosingKind() const { return (m_u8Transition >> 3) & 3; }
    // The end of a scene after its closing, and without one.
    void EndAfterClosing(int a_iKind);
    void RaiseEndEvent() const;
    void ClearDoneBits();
    void RewindRunning();
    void GiveCameraBack(bool a_bKeep);
    void SaveCamera();
    void RestoreMusic() const;
    // The bars' placements, colours and the engine mirror.
    void PlaceBarsNear();
    void PlaceBarsFar(float a_fOffset);
    void ColourBars();
    void ColourFadeQuad();
    void MirrorColour() const;
    void MirrorSize() const;
    void MirrorPosition(float a_fCentre) const;
    void AttachFadeQuad() const;
    void DetachFadeQuad() const;
    std::uint8_t FadeStep(IKTime* a_pTime) const;
};

// Appends a node to the 2D manager's main list, unless it is in a list, and
// takes it out of its list.
class IKNode2d;
void KAttachTo2dRoot(IKNode2d* a_pNode);
void KDetachFrom2dRoot(IKNode2d* a_pNode);
