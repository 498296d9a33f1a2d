#pragma once

#include "Legacy/Cinematics/CKStateTable.h"
#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"

#include <cstdint>

class CAnimationDictionary;
class CKCamera;
class CKSoundDictionaryID;
class CSGLeaf;
class IKBoundingVolume;
class IKNode2d;
class IKTime;

// The travelling merchant of a level (2, 172; class words 11010, 3458, 2
// and 12): a keeper (the hook's node) and a partner node standing at the
// first shop beacon (kind 16: three coordinates in tenths, then a data word
// whose bits 0-11 are the items sold there and bits 12-14 the facing). He
// offers himself (0x5122 to the heroes' group) while the leader stands
// nearer than the offer distance; the hero who takes the offer walks up and
// sends 0x5123, which opens the shop: the bars slide in, the shop camera
// takes over, the keeper greets, the menu lists the items, the player buys
// or leaves, the keeper says goodbye, and the shop closes (0x5124 to the
// heroes' group).
//
// Items: 0-2 health refills, 3-5 an extra heart (at most six) with some
// health, 6-11 one-time items kept in bits 0-5 of the player record's
// m_uProgressB. The front end's shop menu reads the item list, the cursor,
// the name texts and the prices, selects an entry (SelectItem) and posts a
// buy or a cancel request (s_bBuyRequest, s_bCancelRequest), which the shop
// clears when it uses it; the game layer hears of the menu opening and
// closing (KShopOpened, KShopClosed).
//
// Flag word (m_u32Flags): bits 0-2 the shop state, bits 3-5 the keeper's
// animation state (0-4), bit 6 the bars are sliding, bit 7 the action icon
// is shown. States: 0 idle, 1 opening, 2 greeting, 3 browsing, 4 goodbye,
// 5 closing.
//
// Level record (kind 0), after the hook's: the partner node, the keeper's
// and the partner's animations, the sounds, the item list, the four info
// panels, the two bars (references); bar height, slide time and offset,
// icon height, three reserved floats, offer distance; welcome and goodbye
// sequences, menu index; the owned, three poor, full-health and full-hearts
// answers; fourteen item texts; the price variable, three amount variables
// and six price variables; twelve prices; three amounts (bytes); the camera
// (reference); dialogue and opening camera offsets, camera blend; open and
// close sound times; the ground (reference); hero and partner points; item
// step, buy drop, scroll and buy speeds. A record cut short, a reference of
// another kind, a negative price or a menu index below -1 fails the load.
// Save kind 0 writes the same fields; the shop is not part of saves.
class CKHkTorvikShop : public IKHkMeca
{
public:
    static constexpr int ClassId = 172;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int RecordSize = 4 * 4 + 3 * 4 + 2 * 4 + 2 * 4 + 32 + 8 + 4 + 24 + 56 + 40 + 48 + 3 + 4 + 12 + 12
                                      + 4 + 8 + 4 + 24 + 16;
    static constexpr int StateIdle = 0;
    static constexpr int StateOpening = 1;
    static constexpr int StateGreeting = 2;
    static constexpr int StateBrowsing = 3;
    static constexpr int StateGoodbye = 4;
    static constexpr int StateClosing = 5;
    static constexpr int StateCount = 6;
    static constexpr int ItemCount = 12;
    static constexpr int ItemTextCount = 14;
    static constexpr int PanelCount = 4;
    static constexpr int PoorCount = 3;
    static constexpr std::uint8_t ShopBeaconKind = 16;
    static constexpr int MessageOffer = 0x5122;
    static constexpr int MessageOpen = 0x5123;
    static constexpr int MessageClosed = 0x5124;
    // The list's icons besides the items: the two ends and the bought mark.
    static constexpr std::int32_t IconFirst = 12;
    static constexpr std::int32_t IconLast = 13;
    static constexpr std::int32_t IconBought = 14;
    // The item list's pieces (a billboard list): three slots, two arrows.
    static constexpr std::uint32_t SlotPrevious = 0;
    static constexpr std::uint32_t SlotCurrent = 1;
    static constexpr std::uint32_t SlotNext = 2;
    static constexpr std::uint32_t ArrowUp = 3;
    static constexpr std::uint32_t ArrowDown = 4;
    // The progression entries: money spent in the shop, every one-time item.
    static constexpr int MoneySpentAchievement = 20;
    static constexpr int AllItemsAchievement = 12;
    static constexpr float MusicRestoreTime = 1.5f;
    static constexpr float PartnerBlend = 0.2f;

    // Flag bits (m_u32Flags).
    static constexpr std::uint32_t StateMask = 0x7u;
    static constexpr int AnimShift = 3;
    static constexpr std::uint32_t AnimMask = 0x7u << AnimShift;
    static constexpr std::uint32_t FlagBarsSliding = 1u << 6;
    static constexpr std::uint32_t FlagIconShown = 1u << 7;
    // Bits of m_u8ShopFlags.
    static constexpr std::uint8_t ShopOpenSoundPlayed = 1u << 0;
    static constexpr std::uint8_t ShopCloseSoundPlayed = 1u << 1;
    static constexpr std::uint8_t ShopScrolling = 1u << 3;
    static constexpr std::uint8_t ShopRemoving = 1u << 4;
    static constexpr std::uint8_t ShopSequenceDrives = 1u << 5;

    // The list widget's animation: towards the target at the speed; the
    // rest position is the widget's at the life's start.
    struct KListAnimation
    {
        float m_fTarget = 0.0f;
        float m_fSpeed = 0.0f;
        float m_fValue = 0.0f;
        float m_fRestX = 0.0f;
        float m_fRestY = 0.0f;
    };

    CKHkTorvikShop();
    ~CKHkTorvikShop() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    // Frees the state table: count 0, no state.
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    // The mechanism's messages first (0 when they handled it); 0x5123 opens
    // the shop (0); every other message 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kinds 4-6 nothing; the others register the shop and reset its sounds,
    // animations, bars, list and panels with the same kind. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Info panels 3 and 4 get opaque white text. 1.
    int Prepare(int a_iKind) override;

    void Update(IKTime* a_pTime) override;
    void OnStart() override;
    void OnStop() override;

    bool UsesActionIcon() const { return true; }
    // The action icon's bit (the mechanism group has no icon of its own
    // to place).
    void ShowActionIcon() { m_u32Flags |= FlagIconShown; }
    void HideActionIcon() { m_u32Flags &= ~FlagIconShown; }

    // Nothing when bits 0-2 already hold the state; else the current state
    // leaves, the new one is stored and enters.
    void SetShopState(int a_iState);
    int GetShopState() const { return int(m_u32Flags & StateMask); }
    int GetAnimState() const { return int((m_u32Flags & AnimMask) >> AnimShift); }
    // The front end's selection of an entry: nothing at or past the count.
    void SelectItem(int a_iIndex);
    // The item a list entry holds (-1 past the list).
    int GetItem(int a_iIndex) const
    {
        return a_iIndex >= 0 && a_iIndex < m_u8ItemCount ? m_ai8Items[a_iIndex] : -1;
    }
    // The price of an item id (0 past the table).
    std::int32_t GetPrice(int a_iItem) const { return a_iItem >= 0 && a_iItem < ItemCount ? m_aiPrices[a_iItem] : 0; }
    // Whether one-time item 6-11 is already bought (false for the others).
    static bool IsBought(int a_iItem);

    // The front end's requests (process-wide, main thread only).
    static bool s_bBuyRequest;
    static bool s_bCancelRequest;

    // The record.
    CSGLeaf* m_pPartnerNode = nullptr;
    CAnimationDictionary* m_pKeeperAnims = nullptr;
    CAnimationDictionary* m_pPartnerAnims = nullptr;
    CKSoundDictionaryID* m_pSounds = nullptr;
    IKNode2d* m_pItemList = nullptr;
    IKNode2d* m_apInfoPanels[PanelCount] = {};
    IKNode2d* m_pTopBar = nullptr;
    IKNode2d* m_pBottomBar = nullptr;
    float m_fBarHeight = 0.0f;
    float m_fBarSlideTime = 0.0f;
    float m_fBarOffset = 0.0f;
    float m_fIconHeight = 0.0f;
    float m_afReserved[3] = {};
    float m_fOfferDistance = 0.0f;
    std::int32_t m_iWelcomeSequence = -1;
    std::int32_t m_iGoodbyeSequence = -1;
    std::int32_t m_iMenuIndex = -1;
    std::int32_t m_iOwnedSequence = -1;
    std::int32_t m_aiPoorSequences[PoorCount] = {-1, -1, -1};
    std::int32_t m_iFullHealthSequence = -1;
    std::int32_t m_iFullHeartsSequence = -1;
    std::int32_t m_aiItemTexts[ItemTextCount] = {};
    std::int32_t m_iPriceVariable = -1;
    std::int32_t m_aiAmountVariables[3] = {-1, -1, -1};
    std::int32_t m_aiPriceVariables[6] = {-1, -1, -1, -1, -1, -1};
    std::int32_t m_aiPrices[ItemCount] = {};
    std::uint8_t m_au8Amounts[3] = {};
    CKCamera* m_pCamera = nullptr;
    KV3d m_v3DialogueCamera{};
    KV3d m_v3OpeningCamera{};
    float m_fCameraBlend = 0.0f;
    float m_fOpenSoundTime = 0.0f;
    float m_fCloseSoundTime = 0.0f;
    IKBoundingVolume* m_pGround = nullptr;
    KV3d m_v3HeroPoint{};
    KV3d m_v3PartnerPoint{};
    float m_fItemStep = 0.0f;
    float m_fBuyDrop = 0.0f;
    float m_fScrollSpeed = 0.0f;
    float m_fBuySpeed = 0.0f;

    // The run.
    CKCamera* m_pSavedCamera = nullptr;
    CSGLeaf* m_pSavedTarget = nullptr;
    GfxVector3 m_vSavedTargetSetting{};
    IKTime* m_pTime = nullptr;
    // A copy of the shop beacon's data word, taken at each placement (the
    // beacon's record goes with its sector).
    std::uint16_t m_u16BeaconData = 0;
    CKStateTable m_oStates;
    std::uint8_t m_u8ItemCount = 0;
    std::uint8_t m_u8Cursor = 0;
    std::int8_t m_ai8Items[ItemCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::uint8_t m_u8ShopFlags = 0;
    KListAnimation m_oList;
    // Whether the menu is open (the closed notice goes once per opening).
    bool m_bMenuOpen = false;

private:
    static int StateCallback(void* a_pOwner, int a_iPhase, int a_iArgument);
    int OnIdle(int a_iPhase);
    int OnOpening(int a_iPhase);
    int OnGreeting(int a_iPhase);
    int OnBrowsing(int a_iPhase);
    int OnGoodbye(int a_iPhase);
    int OnClosing(int a_iPhase);
    void BuildStates();
    void RunStates();
    float FrameStep() const;

    void PlaceAtBeacon();
    void OfferShop();
    void CameraTakeOver();
    // The shop camera's eye at the partner node's world position plus an
    // offset along the keeper node's right, up and forward axes.
    void PlaceCameraEye(const KV3d& a_rOffset);
    void SetCameraOffsetFlag(bool a_bOn);
    void SuspendGameplay(bool a_bOn);
    void SetManagerFlag(std::uint32_t a_uBit, bool a_bOn);

    // The animation state changed on both nodes (the keeper without blend,
    // the partner with one), or their times advanced when it is the same.
    void KeeperAnimation(float a_fStep, int a_iWanted);
    void SwitchAnimation(int a_iState);
    bool KeeperAnimationOver(float a_fStep) const;
    float KeeperAnimationTime() const;
    bool SequencePlays() const;
    bool CurrentStepSpeaks() const;
    void StopSequence();
    void PlaySequence(std::int32_t a_iSequence);
    // The refusal answer: played unless it is the current one, then the
    // panels hidden and the keeper listening.
    void Answer(std::int32_t a_iSequence);
    void PlayShopSound(std::uint32_t a_uEntry);

    void OpenMenu();
    void CloseMenu();
    void RefreshItem();
    void Browse();
    void Buy();
    void StartListAnimation(float a_fFrom, float a_fTo, float a_fSpeed, bool a_bHorizontal);
    void RemoveCurrentEntry();
    void ShowPanels(bool a_bShown);
    void SlideBars();
    void SetVariable(std::int32_t a_iVariable, std::int32_t a_iValue);
    bool Pressed(int a_iEntry) const;
    IKNode2d* FindMenu() const;
};

static_assert(CKHkTorvikShop::ClassWord == 11010u);
