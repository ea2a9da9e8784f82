/*
 * Holds the current outfit in memory, moves it to and from files, and fronts the account values
 * split between an account file and accountSave. Outfit calls go through Current, which gives null
 * until Load or MakeDefaultSaveContext has filled saveData, so loading comes first. On the account
 * side, FixStampItems turns a full stamp count into an obtained offer, PurchasedItem unlocks that
 * offer's package, and UnlockItem keeps out repeats. LoadAccount has to run before anything that
 * calls SaveAccount, because saving writes whatever memory holds, defaults included.
 */
#include "app/persistence/SaveData.h"

#include <algorithm>
#include <array>
#include <utility>

#include "app/capture/GifScreenShot.h"
#include "app/styledb/ItemTypes.h"
#include "app/styledb/StyleDB.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Logger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "platform/network/NetworkReachability.h"
#include "platform/storage/SaveGameSerializer.h"

namespace vestiqora {
namespace {

// The first-run outfit, applied in this order; the second "bg" wins.
constexpr std::array<std::pair<std::string_view, int32_t>, 18> kDefaultOutfit{{
    {"animation", 0},
    {"bg", 0},
    {"eyebrow", 7},
    {"animation", 0},
    {"mascara", 268},
    {"skin", 0},
    {"eyeshadow_color", 8},
    {"eyeshadow", 0},
    {"cheek", 2},
    {"cheek_color", 20},
    {"lens", 41},
    {"lips", 8},
    {"underwear", 49},
    {"eyeball", 0},
    {"facial", 0},
    {"tatoo", 6},
    {"bg", 4},
    {"skirts", 158},
}};

// Gives the first match in list order, or null both when there is no list and when nothing
// matches. The pointer leads into StyleDB's own list, so use it at once rather than keeping it.
const ShopItemDB* FindShopItem(auto matches) {
    const auto* list = StyleDB::ShopItemList();
    if (!list) return nullptr;
    auto it = std::ranges::find_if(*list, matches);
    return it == list->end() ? nullptr : &*it;
}

}  // namespace

SaveData* SaveData::instance = nullptr;

SaveData::SaveData(platform::SaveGameSerializer& serializer, platform::PreferenceStore& preferences,
                   platform::NetworkReachability& reachability)
    : serializer(serializer), reachability(reachability), accountSave(preferences) {
    instance = this;
}

SaveData::~SaveData() {
    // A newer SaveData may already have registered itself; destroying the older one must leave
    // that registration alone.
    if (instance == this) instance = nullptr;
}

SaveData* SaveData::Instance() { return instance; }

// ---- outfit positions ------------------------------------------------------

int32_t SaveData::ItemTypeToPos(std::string_view itemType) {
    // Exact, case-sensitive matches; nothing maps to Ear, 18 or 33 to 39.
    const ItemType* known = ItemTypes::Find(itemType);
    // A type that is known but has no equip position is treated like an unknown one.
    if (known && known->position != EquipPosition::None) return ToPos(known->position);
    engine::Logger::LogError("ItemType To Pos asked wrong type : " + std::string(itemType));
    return ToPos(EquipPosition::None);
}

SaveContext* SaveData::Current(std::string_view operation) {
    return const_cast<SaveContext*>(static_cast<const SaveData&>(*this).Current(operation));
}

// The operation name serves the log line alone, so that a call made too early can be traced to its
// caller.
const SaveContext* SaveData::Current(std::string_view operation) const {
    if (!saveData) {
        engine::Logger::LogError("SaveData - no outfit loaded yet : " + std::string(operation));
        return nullptr;
    }
    return &*saveData;
}

// The pointer leads into the current outfit, so do not hold it across Load, ReplaceOutfit or
// MakeDefaultSaveContext, which put another outfit there. It is null without an outfit or for a
// position outside the array.
ItemState* SaveData::GetItemState(int32_t pos) {
    auto* context = Current("GetItemState");
    return context ? context->GetItemState(pos) : nullptr;
}

// An unknown type arrives at the position overload as -1 and so ends as null.
ItemState* SaveData::GetItemState(std::string_view itemType) { return GetItemState(ItemTypeToPos(itemType)); }

// A position holds one item, so whatever was there is replaced without notice. The position's
// colours and pose are left as they were, and nothing reaches a file until Save.
void SaveData::SetEquipItem(int32_t itemID, std::string_view itemType) {
    if (auto* state = GetItemState(itemType)) {
        state->equipItemID = itemID;
        state->equipItemType = std::string(itemType);
    }
}

bool SaveData::IsEquipedItem(int32_t itemID, std::string_view itemType) {
    const auto* state = GetItemState(itemType);
    // Ids repeat between types, so both parts must match: in the default outfit, 8 is the id of
    // the "eyeshadow_color" item and of the "lips" item.
    return state && state->equipItemID == itemID && state->equipItemType == itemType;
}

bool SaveData::IsEquipedPos(int32_t pos) {
    const auto* state = GetItemState(pos);
    // Empty is -1 and not 0, since 0 is a real id, as the default "skin" shows.
    return state && state->equipItemID != -1;
}

void SaveData::RemoveEquipItem(int32_t pos) {
    if (auto* state = GetItemState(pos)) {
        // Id and type are reset together so that IsEquipedItem and IsEquipedPos agree about the
        // position; colours and pose stay.
        state->equipItemID = -1;
        state->equipItemType.clear();
    }
}

void SaveData::RemoveEquipItemAll() {
    // Walks all 40 slots, including those without a name, so no stored state keeps an item.
    for (int32_t pos = 0; pos < ToPos(EquipPosition::Count); ++pos) RemoveEquipItem(pos);
}

int32_t SaveData::HairPaletteIndex() const {
    const auto* context = Current("HairPaletteIndex");
    // Without an outfit the answer is 0, the same value a fresh outfit has; the log tells the two
    // apart.
    return context ? context->hairPaletteIndex : 0;
}

void SaveData::SetHairPaletteIndex(int32_t value) {
    // Without an outfit the value is dropped, not remembered for the next load.
    if (auto* context = Current("HairPaletteIndex")) context->hairPaletteIndex = value;
}

int32_t SaveData::BrowPaletteIndex() const {
    const auto* context = Current("BrowPaletteIndex");
    return context ? context->browPaletteIndex : 0;
}

void SaveData::SetBrowPaletteIndex(int32_t value) {
    if (auto* context = Current("BrowPaletteIndex")) context->browPaletteIndex = value;
}

// ---- outfit files ----------------------------------------------------------

bool SaveData::Save(std::string_view filePath, const std::optional<CameraPose>& cameraPose) {
    // Storing a made-up outfit here would replace the user's file before it
    // was ever read.
    auto* context = Current("Save " + std::string(filePath));
    if (!context) return false;
    // The pose goes into the outfit in memory and not just into the file. When none is passed, the
    // pose from the last save or load is written again.
    if (cameraPose) {
        context->cameraPosition = cameraPose->position;
        context->cameraRotation = cameraPose->rotation;
    }
    if (!serializer.StoreRecord(filePath, context->Encode())) {
        engine::Logger::LogError("SaveData - store failed, the old file is kept : " + std::string(filePath));
        return false;
    }
    return true;
}

// False means different things by name. For kSaveFileName the default outfit is now in memory and
// usable; for another file the current outfit is untouched, because saveData is replaced after a
// successful decode and not before.
bool SaveData::Load(std::string_view filePath) {
    auto loaded = serializer.LoadRecord(filePath);
    if (loaded.status == platform::LoadStatus::Ok) {
        if (auto context = SaveContext::Decode(loaded.bytes)) {
            saveData = std::move(*context);
            if (auto* camera = engine::Camera::Main(GetHost())) {
                auto& transform = camera->GetTransform();
                transform.SetPosition(saveData->cameraPosition);
                transform.SetRotation(saveData->cameraRotation);
            }
            return true;
        }
        KeepAside(filePath, "not an outfit record this version can read");
    } else if (loaded.status == platform::LoadStatus::Damaged) {
        KeepAside(filePath, loaded.problem);
    }

    // A file that is simply absent also arrives here, with nothing to keep aside.
    if (filePath != kSaveFileName) return false;
    engine::Logger::LogError("make default save file - bacause no save file ");
    MakeDefaultSaveContext();
    return false;
}

void SaveData::MakeDefaultSaveContext() {
    // Must come first: SetEquipItem goes through Current, which refuses while saveData is empty.
    // It also discards what the previous outfit held, so positions outside the default list start
    // empty.
    saveData.emplace();
    for (const auto& [type, id] : kDefaultOutfit) SetEquipItem(id, type);
}

void SaveData::KeepAside(std::string_view name, std::string_view problem) {
    const std::string what = std::string(name) + " (" + std::string(problem) + ")";
    if (auto aside = serializer.KeepAside(name))
        engine::Logger::LogError("SaveData - damaged file kept aside as " + *aside + " : " + what);
    else
        engine::Logger::LogError("SaveData - damaged file could not be kept aside : " + what);
}

// ---- save slots ------------------------------------------------------------

std::string SaveData::MakeSaveDataName(int32_t slotNumber) {
    // Slot 0 gives "SaveData_0.dat". Changing this pattern would orphan slots already on the
    // device, and MakeSaveImageName has to keep the same numbering.
    return "SaveData_" + std::to_string(slotNumber) + ".dat";
}

std::string SaveData::MakeSaveImageName(int32_t slotNumber) {
    return "SaveData_" + std::to_string(slotNumber) + ".png";
}

// Stores the current outfit in a slot, then its picture, then the account. saveCallback reports
// that the outfit was stored, not that the picture was: it also runs when the capture or the image
// store fails, but not after a wrong slot number or a failed Save.
void SaveData::SaveSlot(int32_t slotNumber, const std::optional<CameraPose>& cameraPose,
                        std::function<void()> saveCallback, std::function<void()> startScreenShot,
                        std::function<void()> endScreenShot) {
    // Each unit of UnlockedSaveSlot opens three slots: a value of 2 gives a limit of 6 and accepts
    // 0 to 5. LoadSlot and PeekSlot use the same bound.
    const int32_t limit = UnlockedSaveSlot() * 3;
    if (slotNumber < 0 || slotNumber >= limit) {
        engine::Logger::LogError("Try to save wrong slog number : " + std::to_string(slotNumber));
        return;
    }
    // The old outfit's picture goes first: a slot never shows another
    // outfit's thumbnail, even when the new one never arrives.
    serializer.Delete(MakeSaveImageName(slotNumber));
    if (!Save(MakeSaveDataName(slotNumber), cameraPose)) return;
    auto* capture = GetGameObject().GetComponent<GifScreenShot>();
    // The routine holds a handle instead of a bare this, so an image that arrives after this
    // object is gone is dropped, and saveCallback with it.
    engine::Handle<SaveData> self(this);
    auto store = [self, slotNumber, saveCallback = std::move(saveCallback)](engine::RgbImage image) {
        auto* data = self.Get();
        if (!data) return;
        if (!image.Empty()) {
            platform::ImageData rgba{image.width, image.height, {}};
            // Three bytes per pixel become four: 300 bytes of RGB need 400. The added alpha is
            // 255, fully opaque.
            rgba.rgba.reserve(image.rgb.size() / 3 * 4);
            for (std::size_t i = 0; i < image.rgb.size(); i += 3)
                rgba.rgba.insert(rgba.rgba.end(), {image.rgb[i], image.rgb[i + 1], image.rgb[i + 2], 255});
            if (!data->serializer.StoreImage(MakeSaveImageName(slotNumber), rgba))
                engine::Logger::LogError("SaveData - the thumbnail could not be stored : " +
                                         MakeSaveImageName(slotNumber));
        }
        if (saveCallback) saveCallback();
    };
    // store is not moved into the call because it is needed again if the capture declines. A false
    // return is taken to mean that store was not used, so that saveCallback runs once.
    if (!capture || !capture->SaveScreenShot(store, std::move(startScreenShot), std::move(endScreenShot)))
        store({});
    SaveAccount();
}

bool SaveData::LoadSlot(int32_t slotNumber, const std::function<void()>& loadCallback) {
    const int32_t limit = UnlockedSaveSlot() * 3;
    // The range is tested first, so a locked slot's file is not even opened. The message below
    // also covers a slot whose file is missing or unreadable.
    if (slotNumber < 0 || slotNumber >= limit || !Load(MakeSaveDataName(slotNumber))) {
        engine::Logger::LogError("Try to load wrong slot number : " + std::to_string(slotNumber));
        return false;
    }
    if (loadCallback) loadCallback();
    return true;
}

// Reads a slot without side effects on the current outfit or the camera, and leaves a damaged file
// in place, unlike Load. An absent file gives nullopt without an error, as an unused slot is
// normal.
std::optional<SaveContext> SaveData::PeekSlot(int32_t slotNumber) {
    if (slotNumber < 0 || slotNumber >= UnlockedSaveSlot() * 3) return std::nullopt;
    auto loaded = serializer.LoadRecord(MakeSaveDataName(slotNumber));
    if (loaded.status != platform::LoadStatus::Ok) {
        if (loaded.status == platform::LoadStatus::Damaged)
            engine::Logger::LogError("SaveData - slot " + std::to_string(slotNumber) +
                                     " cannot be read : " + loaded.problem);
        return std::nullopt;
    }
    auto context = SaveContext::Decode(loaded.bytes);
    if (!context)
        engine::Logger::LogError("SaveData - slot " + std::to_string(slotNumber) +
                                 " is not an outfit record this version can read");
    return context;
}

bool SaveData::ReplaceOutfit(SaveContext outfit) {
    SaveContext* current = Current("ReplaceOutfit");
    if (!current) return false;
    // The incoming pose is overwritten with the current one, so swapping outfits this way does not
    // disturb the view that the next Save without a pose would store.
    outfit.cameraPosition = current->cameraPosition;
    outfit.cameraRotation = current->cameraRotation;
    *current = std::move(outfit);
    return true;
}

// Looks at the outfit file alone: a slot without a picture still counts as saved, and the unlocked
// range is not consulted.
bool SaveData::IsSlotSaved(int32_t index) { return serializer.Exists(MakeSaveDataName(index)); }

void SaveData::RemoveSave(int32_t index) {
    if (!IsSlotSaved(index)) return;
    serializer.Delete(MakeSaveDataName(index));
    serializer.Delete(MakeSaveImageName(index));
}

// Null covers both a missing picture, which is quiet, and a damaged one, which is logged; callers
// need their own placeholder.
std::shared_ptr<engine::Texture> SaveData::SavedScreenShot(int32_t index) {
    auto loaded = serializer.LoadImage(MakeSaveImageName(index));
    if (loaded.status == platform::LoadStatus::Damaged)
        engine::Logger::LogError("SaveData - damaged thumbnail " + MakeSaveImageName(index) + " : " +
                                 loaded.problem);
    if (loaded.status != platform::LoadStatus::Ok) return nullptr;
    auto texture = std::make_shared<engine::Texture>(MakeSaveImageName(index), loaded.image.width,
                                                     loaded.image.height, std::move(loaded.image.rgba));
    // Without wrapping, filtering at the border does not blend in pixels from the opposite edge.
    texture->repeat = false;
    return texture;
}

// ---- account files ---------------------------------------------------------

void SaveData::LoadAccount() {
    engine::Logger::Log("SaveData - LoadAccount In");
    auto loaded = serializer.LoadRecord(kAccountFileName);
    // Stays empty when the file is absent, damaged or undecodable; all three end in defaults being
    // stored below. KeepAside runs before that store, since the store would otherwise replace the
    // only copy of the bytes.
    std::optional<AccountInfo> info;
    if (loaded.status == platform::LoadStatus::Ok) {
        info = AccountInfo::Decode(loaded.bytes);
        if (!info) KeepAside(kAccountFileName, "not an account record this version can read");
    } else if (loaded.status == platform::LoadStatus::Damaged) {
        KeepAside(kAccountFileName, loaded.problem);
    }
    if (info) {
        m_accountInfo = *info;
    } else {
        m_accountInfo = AccountInfo{};
        if (!serializer.StoreRecord(kAccountFileName, m_accountInfo.Encode()))
            engine::Logger::LogError("SaveData - store failed, the old file is kept : " +
                                     std::string(kAccountFileName));
    }
    // After the file, so that the preference store always wins for the
    // values it holds.
    accountSave.LoadAccount();
    engine::Logger::Log("SaveData - LoadAccount Out");
}

bool SaveData::SaveAccount() {
    // Both halves are written even when one fails: coins must not wait for
    // the account file.
    const bool fileStored = serializer.StoreRecord(kAccountFileName, m_accountInfo.Encode());
    if (!fileStored)
        engine::Logger::LogError("SaveData - store failed, the old file is kept : " +
                                 std::string(kAccountFileName));
    const bool preferencesStored = accountSave.SaveAccount();
    return fileStored && preferencesStored;
}

// ---- account values --------------------------------------------------------

int32_t SaveData::Coin() const { return accountSave.coin; }

// Memory changes first, so the listener already sees the new amount; the save comes after it. The
// whole account is written, including other values changed since the last save.
void SaveData::SetCoin(int32_t value) {
    accountSave.coin = value;
    if (onCoinChanged) onCoinChanged();
    SaveAccount();
}

const std::string& SaveData::UserID() const { return accountSave.userID; }
// Changes memory alone, unlike SetCoin; the id is stored by the next SaveAccount.
void SaveData::SetUserID(std::string value) { accountSave.userID = std::move(value); }
bool SaveData::IsHaveUserID() const { return !accountSave.userID.empty(); }
const std::string& SaveData::UserEmail() const { return accountSave.userEMail; }
void SaveData::SetUserEmail(std::string value) { accountSave.userEMail = std::move(value); }

bool SaveData::IsOfflineMode() const {
    // A user who is not signed in counts as offline even with a working connection.
    return reachability.InternetReachability() == platform::Reachability::NotReachable ||
           m_accountInfo.loginAccountType == 0;
}

// ---- stamps ----------------------------------------------------------------

void SaveData::IncreaseItemStampCount(int32_t index) {
    engine::Logger::Log("Increase Item Stamp : " + std::to_string(index));
    auto& stamps = Contents().itemStampCount;
    // Looking for an existing entry first keeps one entry per offer, which Decode insists on.
    // Neither the save nor the unlocking happens here; those are SaveAccount's and FixStampItems'
    // work.
    auto it = std::ranges::find(stamps, index, &std::pair<int32_t, int32_t>::first);
    if (it == stamps.end())
        stamps.emplace_back(index, 1);
    else
        ++it->second;
}

int32_t SaveData::GetItemStampCount(int32_t index) {
    engine::Logger::Log("Get Item Stamp : " + std::to_string(index));
    const auto& stamps = Contents().itemStampCount;
    auto it = std::ranges::find(stamps, index, &std::pair<int32_t, int32_t>::first);
    // An offer without stamps reads as 0 and gets no entry, so asking does not change what is
    // stored.
    return it == stamps.end() ? 0 : it->second;
}

bool SaveData::IsUnlockedItem(int32_t shopItemDBIndex) const {
    const auto& stamps = Contents().itemStampCount;
    auto it = std::ranges::find(stamps, shopItemDBIndex, &std::pair<int32_t, int32_t>::first);
    if (it == stamps.end()) return false;
    const auto* offer = FindShopItem([&](const ShopItemDB& item) { return item.index == shopItemDBIndex; });
    // With stamp_count 5, five stamps or more unlock the offer and four do not. An offer absent
    // from the shop list counts as locked, however many stamps it has.
    return offer && it->second >= offer->stamp_count;
}

// Appends to both lists without clearing them, so pass empty ones; equal positions belong
// together, the form SetItemStamps takes.
void SaveData::GetItemStamps(std::vector<int32_t>& stampIDOut, std::vector<int32_t>& stampCountOut) const {
    for (const auto& [offer, count] : Contents().itemStampCount) {
        stampIDOut.push_back(offer);
        stampCountOut.push_back(count);
    }
}

void SaveData::SetItemStamps(const std::vector<int32_t>& stampIDIn,
                             const std::vector<int32_t>& stampCountIn) {
    // A server copy with lists of different lengths is applied as far as
    // both go rather than read past the shorter one.
    if (stampIDIn.size() != stampCountIn.size())
        engine::Logger::LogWarning("SetItemStamps - " + std::to_string(stampIDIn.size()) + " offers but " +
                                   std::to_string(stampCountIn.size()) + " counts");
    auto& stamps = Contents().itemStampCount;
    // Incoming counts replace local ones instead of adding to them: 5 here and 3 incoming gives 3.
    // Offers not mentioned keep their count. Three offers with two counts apply the first two.
    for (std::size_t i = 0; i < std::min(stampIDIn.size(), stampCountIn.size()); ++i) {
        auto it = std::ranges::find(stamps, stampIDIn[i], &std::pair<int32_t, int32_t>::first);
        if (it == stamps.end())
            stamps.emplace_back(stampIDIn[i], stampCountIn[i]);
        else
            it->second = stampCountIn[i];
    }
}

void SaveData::FixStampItems() {
    const auto& stamps = Contents().itemStampCount;
    for (std::size_t i = 0; i < stamps.size(); ++i) {
        const auto offerIndex = stamps[i].first;
        // PurchasedItem and the save it triggers leave itemStampCount alone, so this loop can keep
        // its reference. Offers already obtained return early there, which makes repeated calls
        // harmless.
        if (!IsUnlockedItem(offerIndex)) continue;
        if (const auto* offer =
                FindShopItem([&](const ShopItemDB& item) { return item.index == offerIndex; }))
            PurchasedItem(offer->purchase_code, true);
    }
}

// ---- unlocked items and colours --------------------------------------------

void SaveData::UnlockItem(std::string_view type, int32_t index) {
    // A negative index marks an unused place in a package. The repeat check matters beyond
    // tidiness: Decode refuses a record with a doubled pair, which would cost the user all the
    // contents at the next load.
    if (index < 0 || IsItemPurchased(type, index)) return;
    Contents().unlockedItems.emplace_back(std::string(type), index);
}

void SaveData::GetEnableItems(std::vector<std::string>& itemType, std::vector<int32_t>& itemIndices) const {
    for (const auto& [type, index] : Contents().unlockedItems) {
        itemType.push_back(type);
        itemIndices.push_back(index);
    }
}

void SaveData::SetUnlockItems(const std::vector<std::string>& unlockKeys,
                              const std::vector<int32_t>& unlockValues) {
    if (unlockKeys.size() != unlockValues.size())
        engine::Logger::LogWarning("SetUnlockItems - " + std::to_string(unlockKeys.size()) + " types but " +
                                   std::to_string(unlockValues.size()) + " indices");
    // Adds to what is unlocked and locks nothing again; repeats and negative indices are skipped
    // by UnlockItem.
    for (std::size_t i = 0; i < std::min(unlockKeys.size(), unlockValues.size()); ++i)
        UnlockItem(unlockKeys[i], unlockValues[i]);
}

bool SaveData::IsItemPurchased(std::string_view itemType, int32_t itemIndex) const {
    // Searches the unlocked items, not the obtained shop codes, which are IsPurchasedItem's
    // concern.
    return std::ranges::any_of(Contents().unlockedItems, [&](const auto& item) {
        return item.second == itemIndex && item.first == itemType;
    });
}

void SaveData::UnlockCustomColor(int32_t colorButtonIndex) {
    // No repeat check is made, and Decode accepts repeated colours, so readers of this list must
    // tolerate them.
    Contents().customColor.push_back(colorButtonIndex);
}

const std::vector<int32_t>& SaveData::UnlockCustomColorIndices() const { return Contents().customColor; }

// ---- obtained offers -------------------------------------------------------

void SaveData::PurchasedItem(std::string_view shopItemCode, bool saveToo) {
    // purchasedItems starts empty at each run while unlockedPackages is stored, so this check
    // stops repeats within one run but not a package number added again in a later one.
    if (IsPurchasedItem(shopItemCode)) return;
    accountSave.purchasedItems.emplace_back(shopItemCode);
    const auto* offer =
        FindShopItem([&](const ShopItemDB& item) { return item.purchase_code == shopItemCode; });
    // An offer whose package_index is 0 or less brings no package; its code has still been
    // recorded as obtained.
    if (offer && offer->package_index > 0) {
        Contents().unlockedPackages.push_back(offer->package_index);
        if (const auto* packages = StyleDB::PackageList()) {
            auto it = std::ranges::find(*packages, offer->package_index, &Package::package_index);
            if (it != packages->end()) {
                UnlockItem(it->type1, it->index1);
                UnlockItem(it->type2, it->index2);
                UnlockItem(it->type3, it->index3);
                UnlockItem(it->type4, it->index4);
                UnlockItem(it->type5, it->index5);
                UnlockItem(it->type6, it->index6);
            }
        }
    }
    // Passing false lets a caller record several offers and save once at the end.
    if (saveToo) SaveAccount();
}

bool SaveData::IsPurchasedItem(std::string_view shopItemCode) const {
    return std::ranges::find(accountSave.purchasedItems, shopItemCode) != accountSave.purchasedItems.end();
}

std::vector<std::string> SaveData::PurchasedItems() const { return accountSave.purchasedItems; }

void SaveData::ClearPurchasedItems() {
    // Both lists go together so that obtaining the offers anew can rebuild them without doubled
    // packages. The unlocked items stay, and the stored copy changes at the next SaveAccount.
    accountSave.purchasedItems.clear();
    Contents().unlockedPackages.clear();
}

}  // namespace vestiqora
