// The app's persistence object, a component on the context's object: the
// outfit being edited (SaveContext, "SaveData.dat" and the slot files) and
// the account (AccountInfo in "vestiqora.acc", AccountSave in the preference
// store). Every read and write of either goes through it.
//
// Sections: instance; outfit positions; outfit files; account files; account
// values; stamps; unlocked items and colours; obtained offers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/persistence/AccountInfo.h"
#include "app/persistence/AccountSave.h"
#include "app/persistence/CameraPose.h"
#include "app/persistence/EquipPosition.h"
#include "app/persistence/ItemState.h"
#include "app/persistence/SaveContext.h"
#include "engine/scene/Component.h"

namespace engine {
class Texture;
}  // namespace engine

namespace platform {
class NetworkReachability;
class PreferenceStore;
class SaveGameSerializer;
}  // namespace platform

namespace vestiqora {

class SaveData : public engine::Component {
public:
    using SaveContext = vestiqora::SaveContext;
    using AccountInfo = vestiqora::AccountInfo;

    static constexpr std::string_view kSaveFileName = "SaveData.dat";
    static constexpr std::string_view kAccountFileName = "vestiqora.acc";
    static constexpr int32_t MaxSaveSlotPage = 33;
    static constexpr int32_t MaxSlotCount = MaxSaveSlotPage * 3;

    SaveData(platform::SaveGameSerializer& serializer, platform::PreferenceStore& preferences,
             platform::NetworkReachability& reachability);
    ~SaveData() override;

    // The SaveData created last and not yet destroyed; nullptr when none.
    static SaveData* Instance();

    // Called by the Coin setter after the balance changed and before it is
    // saved; the context points it at its coin display.
    std::function<void()> onCoinChanged;

    // Outfit positions. A type or position that has no state logs and yields
    // nullptr, false or no change; so does any use before the first Load.
    static int32_t ItemTypeToPos(std::string_view itemType);
    void SetEquipItem(int32_t itemID, std::string_view itemType);
    bool IsEquipedItem(int32_t itemID, std::string_view itemType);
    ItemState* GetItemState(std::string_view itemType);
    ItemState* GetItemState(int32_t pos);
    bool IsEquipedPos(int32_t pos);
    void RemoveEquipItem(int32_t pos);
    void RemoveEquipItemAll();
    int32_t HairPaletteIndex() const;
    void SetHairPaletteIndex(int32_t value);
    int32_t BrowPaletteIndex() const;
    void SetBrowPaletteIndex(int32_t value);
    // The outfit being edited; nullptr before the first Load.
    const SaveContext* CurrentContext() const { return saveData ? &*saveData : nullptr; }

    // Outfit files. Save records the camera pose it is given (none, when the
    // scene has no main camera, keeps the pose recorded last) and stores the
    // outfit; false after logging when there is no outfit yet or the store
    // failed (the old file is intact).
    bool Save(std::string_view filePath, const std::optional<CameraPose>& cameraPose);
    // True when an outfit was stored under the name: it becomes current and
    // the main camera takes its pose. A damaged file is kept aside and read
    // as absent; an absent "SaveData.dat" gives the default outfit (not
    // written); any other absent name changes nothing.
    bool Load(std::string_view filePath);

    // Save slots 0 to 98: "SaveData_" + n + ".dat" with its ".png" thumbnail.
    // A slot counts as saved when its ".dat" exists. SaveSlot removes the
    // old thumbnail, stores the outfit, then captures the new thumbnail
    // between the two brackets and calls saveCallback once it is stored.
    // The outfit keeps cameraPose, as Save does.
    void SaveSlot(int32_t slotNumber, const std::optional<CameraPose>& cameraPose,
                  std::function<void()> saveCallback, std::function<void()> startScreenShot,
                  std::function<void()> endScreenShot);
    // loadCallback runs only when the slot's outfit was read and became
    // current; otherwise the current outfit is kept and false comes back.
    bool LoadSlot(int32_t slotNumber, const std::function<void()>& loadCallback);
    bool IsSlotSaved(int32_t index);
    void RemoveSave(int32_t index);
    // The slot's thumbnail; nullptr when none is stored or it cannot be read.
    std::shared_ptr<engine::Texture> SavedScreenShot(int32_t index);
    static std::string MakeSaveDataName(int32_t slotNumber);
    // A saved slot's outfit, read without making it current; nullopt when
    // the slot is free, out of range or cannot be read (logged, left as it is).
    std::optional<SaveContext> PeekSlot(int32_t slotNumber);
    // An outfit from outside (an import, checked before) becomes the
    // current one; the camera pose recorded last stays. Not stored: the
    // caller saves. False (logged) before the first Load.
    bool ReplaceOutfit(SaveContext outfit);
    static std::string MakeSaveImageName(int32_t slotNumber);

    // Account files.
    void LoadAccount();
    // Writes "vestiqora.acc" and the preferences; false after logging when
    // either failed (what failed keeps its old content).
    bool SaveAccount();

    // Account values.
    int32_t Coin() const;
    void SetCoin(int32_t value);
    int32_t UnlockedSaveSlot() const { return MaxSaveSlotPage; }
    void SetUnlockedSaveSlot(int32_t) {}
    const std::string& UserID() const;
    void SetUserID(std::string value);
    bool IsHaveUserID() const;
    const std::string& UserEmail() const;
    void SetUserEmail(std::string value);
    int32_t LoginAccountType() const { return m_accountInfo.loginAccountType; }
    void SetLoginAccountType(int32_t value) { m_accountInfo.loginAccountType = value; }
    bool IsFirstLogin() const { return m_accountInfo.IsFirstLogin; }
    void SetIsFirstLogin(bool value) { m_accountInfo.IsFirstLogin = value; }
    bool UserAgree() const { return m_accountInfo.IsUserAgreed; }
    void SetUserAgree(bool value) { m_accountInfo.IsUserAgreed = value; }
    bool IsBGMPlay() const { return m_accountInfo.BgmPlay; }
    void SetIsBGMPlay(bool value) { m_accountInfo.BgmPlay = value; }
    bool IsEffectPlay() const { return m_accountInfo.EffectPlay; }
    void SetIsEffectPlay(bool value) { m_accountInfo.EffectPlay = value; }
    AccountInfo::DateTime LastRewardTime() const { return m_accountInfo.lastDailyReward; }
    void SetLastRewardTime(AccountInfo::DateTime value) { m_accountInfo.lastDailyReward = value; }
    bool IsOfflineMode() const;

    // Stamps per shop offer.
    void IncreaseItemStampCount(int32_t index);
    int32_t GetItemStampCount(int32_t index);
    bool IsUnlockedItem(int32_t shopItemDBIndex) const;
    void GetItemStamps(std::vector<int32_t>& stampIDOut, std::vector<int32_t>& stampCountOut) const;
    void SetItemStamps(const std::vector<int32_t>& stampIDIn, const std::vector<int32_t>& stampCountIn);
    void FixStampItems();

    // Unlocked items and colour buttons.
    void UnlockItem(std::string_view type, int32_t index);
    void GetEnableItems(std::vector<std::string>& itemType, std::vector<int32_t>& itemIndices) const;
    void SetUnlockItems(const std::vector<std::string>& unlockKeys, const std::vector<int32_t>& unlockValues);
    bool IsItemPurchased(std::string_view itemType, int32_t itemIndex) const;
    void UnlockCustomColor(int32_t colorButtonIndex);
    const std::vector<int32_t>& UnlockCustomColorIndices() const;

    // Obtained shop offers.
    void PurchasedItem(std::string_view shopItemCode, bool saveToo);
    bool IsPurchasedItem(std::string_view shopItemCode) const;
    std::vector<std::string> PurchasedItems() const;
    void ClearPurchasedItems();

private:
    // The current outfit, or nullptr after logging what asked for it.
    SaveContext* Current(std::string_view operation);
    const SaveContext* Current(std::string_view operation) const;
    void MakeDefaultSaveContext();
    // Logs a damaged file and renames it so that no later store replaces it.
    void KeepAside(std::string_view name, std::string_view problem);
    AccountSaveUnlockedContents& Contents() { return accountSave.m_unlockedContents; }
    const AccountSaveUnlockedContents& Contents() const { return accountSave.m_unlockedContents; }

    platform::SaveGameSerializer& serializer;
    platform::NetworkReachability& reachability;
    std::optional<SaveContext> saveData;
    AccountInfo m_accountInfo;
    AccountSave accountSave;

    static SaveData* instance;
};

}  // namespace vestiqora
