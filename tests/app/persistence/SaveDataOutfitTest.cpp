// The outfit side of SaveData: equip positions, the current outfit file
// with its first-run default, the camera pose stored with it, and what
// happens to damaged files and failed stores.
#include <gtest/gtest.h>

#include <climits>
#include <glm/gtc/epsilon.hpp>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/persistence/PersistenceFixture.h"
#include "engine/runtime/Logger.h"

namespace {

using persistencetest::PersistenceFixture;
using vestiqora::EquipPosition;
using vestiqora::SaveContext;
using vestiqora::SaveData;
using vestiqora::ToPos;

using SaveDataOutfit = PersistenceFixture;

// Checks the outfit half of SaveData against an in-memory serializer whose files, store count and
// failures the tests can inspect or set. A test loads SaveData.dat first, which yields the stored
// outfit or a default one, then edits it by item type or position and saves it under a name.
// StartRun in the middle of a test stands for a restart, after which just the serializer's
// contents carry over. Much of SaveData's behaviour on bad input shows in its log lines, so the
// tests compare the log text as well as the outfit.
constexpr const char* kNoPosition = "GetItem State No Postion asked!";
// Has to match SaveData's log text letter for letter, spelling included. The line appears when
// SaveData.dat gives no outfit and must stay out of the log when a slot file does.
constexpr const char* kDefaultMade = "make default save file - bacause no save file ";

// The tolerance applies to each component: 1.4 and 1.40005 count as equal, 1.4 and 1.4002 do not.
// It leaves room for float rounding when a world pose passes through the parent's transform.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }
// q and -q are the same rotation.
bool SameRotation(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f; }

// (position, type, id) of every position the first-run outfit fills.
const std::map<int32_t, std::pair<std::string, int32_t>> kDefaultOutfit{
    {ToPos(EquipPosition::Animation), {"animation", 0}},
    {ToPos(EquipPosition::Background), {"bg", 4}},
    {ToPos(EquipPosition::Eyebrow), {"eyebrow", 7}},
    {ToPos(EquipPosition::Mascara), {"mascara", 268}},
    {ToPos(EquipPosition::Skin), {"skin", 0}},
    {ToPos(EquipPosition::EyeshadowColor), {"eyeshadow_color", 8}},
    {ToPos(EquipPosition::Eyeshadow), {"eyeshadow", 0}},
    {ToPos(EquipPosition::Cheek), {"cheek", 2}},
    {ToPos(EquipPosition::CheekColor), {"cheek_color", 20}},
    {ToPos(EquipPosition::Lens), {"lens", 41}},
    {ToPos(EquipPosition::Lips), {"lips", 8}},
    {ToPos(EquipPosition::UnderWear), {"underwear", 49}},
    {ToPos(EquipPosition::Eyeball), {"eyeball", 0}},
    {ToPos(EquipPosition::Facial), {"facial", 0}},
    {ToPos(EquipPosition::Tatoo), {"tatoo", 6}},
    {ToPos(EquipPosition::MiddleCloth), {"skirts", 158}},
};

// Walks the 40 positions rather than the 16 entries of the table, so an item in a position that
// should be empty fails too. A position missing from the table must hold an empty type and the id
// -1. The ASSERT leaves this helper alone; the calling test goes on.
void ExpectDefaultOutfit(SaveData& save) {
    for (int32_t pos = 0; pos < ToPos(EquipPosition::Count); ++pos) {
        const auto* state = save.GetItemState(pos);
        ASSERT_NE(state, nullptr) << pos;
        auto it = kDefaultOutfit.find(pos);
        const std::string type = it == kDefaultOutfit.end() ? "" : it->second.first;
        const int32_t id = it == kDefaultOutfit.end() ? -1 : it->second.second;
        EXPECT_EQ(state->equipItemType, type) << "position " << pos;
        EXPECT_EQ(state->equipItemID, id) << "position " << pos;
    }
}

TEST_F(SaveDataOutfit, FirstRunGivesExactlyTheDefaultOutfitAndWritesNothing) {
    const auto cameraBefore = camera->Position();
    engine::LogCapture log;

    EXPECT_FALSE(save->Load("SaveData.dat"));

    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, kDefaultMade));
    ExpectDefaultOutfit(*save);
    EXPECT_TRUE(save->IsEquipedPos(ToPos(EquipPosition::Background)));
    EXPECT_EQ(save->GetItemState(ToPos(EquipPosition::Background))->equipItemID, 4);
    EXPECT_FALSE(save->IsEquipedPos(ToPos(EquipPosition::Hair)));
    EXPECT_EQ(save->HairPaletteIndex(), 0);
    EXPECT_EQ(save->BrowPaletteIndex(), 0);
    EXPECT_EQ(save->CurrentContext()->cameraPosition, glm::vec3(0.0f));
    // Four zeros are not the identity rotation, which has w = 1. They mark a context without a
    // stored pose, and the next check shows that such a pose is not applied to the camera.
    EXPECT_EQ(save->CurrentContext()->cameraRotation, glm::quat(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(camera->Position(), cameraBefore);
    // The default outfit lives in memory until someone saves it.
    EXPECT_EQ(serializer.storeCalls, 0);
    EXPECT_TRUE(serializer.disk.files.empty());
}

TEST_F(SaveDataOutfit, SecondRunReadsBackTheOutfitPalettesAndCameraPose) {
    ASSERT_FALSE(save->Load("SaveData.dat"));
    save->SetEquipItem(12, "hair");
    save->SetEquipItem(203, "onepiece");
    // Empties a position the default outfit fills, so the second run also has to read back a
    // removal and not put the default 6 there again.
    save->RemoveEquipItem(ToPos(EquipPosition::Tatoo));
    save->SetHairPaletteIndex(3);
    save->SetBrowPaletteIndex(5);
    const glm::vec3 pose(0.5f, 1.4f, -2.5f);
    // A tilted axis gives the rotation several non-zero components, so a swapped or dropped one
    // would show.
    const glm::quat turn = glm::angleAxis(glm::radians(30.0f), glm::normalize(glm::vec3(0.2f, 1.0f, 0.1f)));
    ASSERT_TRUE(save->Save("SaveData.dat", vestiqora::CameraPose{pose, turn}));
    // Copied by value, so it can still be compared once the run it came from has ended.
    const SaveContext first = *save->CurrentContext();
    EXPECT_TRUE(Near(first.cameraPosition, pose));
    EXPECT_TRUE(SameRotation(first.cameraRotation, turn));

    StartRun();
    // Moves the camera off the saved pose, so that the checks at the end pass only if Load sets
    // it.
    camera->SetPosition({9.0f, 9.0f, 9.0f});
    // A different rig: the stored pose is a world pose, not the camera's local one.
    camera->GetGameObject().Parent()->GetTransform().SetLocalPosition({-3.0f, 0.0f, 7.0f});
    engine::LogCapture log;
    EXPECT_TRUE(save->Load("SaveData.dat"));

    EXPECT_FALSE(log.Contains(kDefaultMade));
    // Exact equality, unlike the camera checks below: the stored record must come back unchanged,
    // while the camera's world pose is recalculated through the moved parent.
    EXPECT_EQ(*save->CurrentContext(), first);
    EXPECT_EQ(save->GetItemState("hair")->equipItemID, 12);
    EXPECT_TRUE(save->IsEquipedItem(203, "onepiece"));
    EXPECT_FALSE(save->IsEquipedPos(ToPos(EquipPosition::Tatoo)));
    EXPECT_EQ(save->HairPaletteIndex(), 3);
    EXPECT_EQ(save->BrowPaletteIndex(), 5);
    EXPECT_TRUE(Near(camera->Position(), pose));
    EXPECT_TRUE(SameRotation(camera->Rotation(), turn));
}

TEST_F(SaveDataOutfit, SaveWithoutACameraPoseKeepsTheLastPose) {
    ASSERT_FALSE(save->Load("SaveData.dat"));
    // The pose given here stays in the context in memory, and the next save writes it again to a
    // different file although it gets no pose of its own.
    ASSERT_TRUE(save->Save("SaveData_0.dat", vestiqora::CameraPose{{1.0f, 1.0f, 1.0f}}));
    save->SetEquipItem(3, "hat");
    ASSERT_TRUE(save->Save("SaveData_1.dat", std::nullopt));

    // Decodes the stored bytes instead of asking SaveData, so the check covers the file and not
    // the outfit in memory.
    auto stored = SaveContext::Decode(*serializer.Content("SaveData_1.dat"));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(Near(stored->cameraPosition, {1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(stored->GetItemState(ToPos(EquipPosition::Hat))->equipItemID, 3);
}

TEST_F(SaveDataOutfit, MissingFileOtherThanTheCurrentOutfitChangesNothing) {
    engine::LogCapture log;
    EXPECT_FALSE(save->Load("SaveData_7.dat"));
    // A missing slot file does not lead to the default outfit, so before the first load there is
    // still no context at all.
    EXPECT_EQ(save->CurrentContext(), nullptr);

    ASSERT_FALSE(save->Load("SaveData.dat"));
    save->SetEquipItem(12, "hair");
    const SaveContext before = *save->CurrentContext();
    const auto cameraBefore = camera->Position();
    // The load of SaveData.dat above logged the default-outfit line; without the clear the last
    // check would find that one.
    log.Clear();
    EXPECT_FALSE(save->Load("SaveData_7.dat"));
    EXPECT_EQ(*save->CurrentContext(), before);
    EXPECT_EQ(camera->Position(), cameraBefore);
    EXPECT_FALSE(log.Contains(kDefaultMade));
}

TEST_F(SaveDataOutfit, ItemTypeToPosMapsEveryTypeOfTheTable) {
    // "shirts" and "onepiece" are the one pair that shares a position, so putting on either
    // replaces the other. The other types have a position to themselves.
    const std::vector<std::pair<const char*, EquipPosition>> table{
        {"hair", EquipPosition::Hair},
        {"hat", EquipPosition::Hat},
        {"shoes", EquipPosition::Shoe},
        {"socks", EquipPosition::LowerCloth},
        {"skirts", EquipPosition::MiddleCloth},
        {"shirts", EquipPosition::UpperCloth},
        {"onepiece", EquipPosition::UpperCloth},
        {"eyebrow", EquipPosition::Eyebrow},
        {"mascara", EquipPosition::Mascara},
        {"eyeshadow", EquipPosition::Eyeshadow},
        {"eyeshadow_color", EquipPosition::EyeshadowColor},
        {"cheek", EquipPosition::Cheek},
        {"lens", EquipPosition::Lens},
        {"lips", EquipPosition::Lips},
        {"tatoo", EquipPosition::Tatoo},
        {"glasses", EquipPosition::Glasses},
        {"earring", EquipPosition::Earring},
        {"necklace", EquipPosition::Necklace},
        {"left_bracelet", EquipPosition::BraceletLeft},
        {"right_bracelet", EquipPosition::BraceletRight},
        {"hand_prop", EquipPosition::Hand_Prop},
        {"bag", EquipPosition::Bag},
        {"wing", EquipPosition::Wing},
        {"etc", EquipPosition::Etc},
        {"facial", EquipPosition::Facial},
        {"animation", EquipPosition::Animation},
        {"underwear", EquipPosition::UnderWear},
        {"skin", EquipPosition::Skin},
        {"neck_kara", EquipPosition::NeckKara},
        {"eyeball", EquipPosition::Eyeball},
        {"cheek_color", EquipPosition::CheekColor},
        {"bg", EquipPosition::Background},
    };
    engine::LogCapture log;
    for (const auto& [type, position] : table)
        EXPECT_EQ(SaveData::ItemTypeToPos(type), ToPos(position)) << type;
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());

    // The values other Parts and stored files rely on.
    EXPECT_EQ(SaveData::ItemTypeToPos("onepiece"), 2);
    // Written as numbers on purpose: comparing against the enum alone would still pass if its
    // values were shifted, while positions in stored files would then mean other items.
    EXPECT_EQ(SaveData::ItemTypeToPos("shirts"), 2);
    EXPECT_EQ(SaveData::ItemTypeToPos("skirts"), 3);
    EXPECT_EQ(SaveData::ItemTypeToPos("bg"), 32);
    EXPECT_EQ(ToPos(EquipPosition::BraceletRight), 19);
    EXPECT_EQ(ToPos(EquipPosition::Count), 40);
}

TEST_F(SaveDataOutfit, ItemTypeToPosRefusesAnythingElseAndLogsIt) {
    // The lookup is exact: another case, a trailing space or newline, or "ear" as the start of
    // "earring" must not match.
    for (const char* type : {"sight", "", "Hair", "hair ", "ear", "onepiece\n"}) {
        engine::LogCapture log;
        EXPECT_EQ(SaveData::ItemTypeToPos(type), -1) << type;
        // Comparing the whole list also proves that a single error is logged. For the empty type
        // the line ends right after the colon and space.
        EXPECT_EQ(log.Texts(engine::LogLevel::Error),
                  std::vector<std::string>{std::string("ItemType To Pos asked wrong type : ") + type});
    }
}

TEST_F(SaveDataOutfit, PositionsOutsideTheStatesYieldNoStateAndLog) {
    ASSERT_FALSE(save->Load("SaveData.dat"));
    const SaveContext before = *save->CurrentContext();
    // Valid positions run from 0 to 39, so 40 is the first one past the end. The two extremes
    // would expose a range check that calculates with the position before comparing it.
    for (int32_t pos : {-1, 40, 41, -2, INT_MIN, INT_MAX}) {
        engine::LogCapture log;
        EXPECT_EQ(save->GetItemState(pos), nullptr) << pos;
        EXPECT_FALSE(save->IsEquipedPos(pos)) << pos;
        save->RemoveEquipItem(pos);
        // Three lines for three calls: the lookup, the equipped check and the removal each log
        // once.
        EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>(3, kNoPosition)) << pos;
    }
    EXPECT_EQ(*save->CurrentContext(), before);
    // Position 39 is reached by no item type and is empty in the default outfit, yet it has a
    // state. What counts is the range, not whether something is worn there.
    for (int32_t pos : {0, 18, 33, 39}) {
        engine::LogCapture log;
        EXPECT_NE(save->GetItemState(pos), nullptr) << pos;
        EXPECT_FALSE(log.Contains(kNoPosition)) << pos;
    }
}

TEST_F(SaveDataOutfit, UnknownTypeChangesNothingAndLogsBothLookups) {
    ASSERT_FALSE(save->Load("SaveData.dat"));
    const SaveContext before = *save->CurrentContext();
    engine::LogCapture log;
    save->SetEquipItem(5, "sight");
    // The unknown type becomes position -1, which the state lookup then refuses, hence two lines
    // in this order.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              (std::vector<std::string>{"ItemType To Pos asked wrong type : sight", kNoPosition}));
    EXPECT_EQ(*save->CurrentContext(), before);
    // An empty position also carries the id -1, so asking for -1 with an unknown type must not
    // pass as a match.
    EXPECT_FALSE(save->IsEquipedItem(-1, "sight"));
    EXPECT_EQ(save->GetItemState("sight"), nullptr);
}

TEST_F(SaveDataOutfit, IsEquipedItemNeedsTheIdAndTheSameTypeString) {
    ASSERT_FALSE(save->Load("SaveData.dat"));
    save->SetEquipItem(200, "onepiece");
    EXPECT_TRUE(save->IsEquipedItem(200, "onepiece"));
    EXPECT_FALSE(save->IsEquipedItem(200, "shirts"));  // same position, other type
    EXPECT_FALSE(save->IsEquipedItem(201, "onepiece"));

    // Both types map to position 2, so shirt 105 takes the place of one-piece 200, and the stored
    // type string changes with the id.
    save->SetEquipItem(105, "shirts");
    EXPECT_FALSE(save->IsEquipedItem(200, "onepiece"));
    EXPECT_TRUE(save->IsEquipedItem(105, "shirts"));
    EXPECT_EQ(save->GetItemState(ToPos(EquipPosition::UpperCloth))->equipItemType, "shirts");
}

TEST_F(SaveDataOutfit, RemoveEquipItemAllEmptiesEveryPositionButKeepsPalettes) {
    ASSERT_FALSE(save->Load("SaveData.dat"));
    save->SetEquipItem(12, "hair");
    save->SetHairPaletteIndex(2);
    save->GetItemState(ToPos(EquipPosition::Count) - 1)->equipItemID = 1;  // a position no type reaches
    save->RemoveEquipItemAll();
    for (int32_t pos = 0; pos < ToPos(EquipPosition::Count); ++pos) {
        // An empty position is the pair of id -1 and empty type; clearing one without the other
        // would leave a half-removed item.
        EXPECT_EQ(save->GetItemState(pos)->equipItemID, -1) << pos;
        EXPECT_EQ(save->GetItemState(pos)->equipItemType, "") << pos;
        EXPECT_FALSE(save->IsEquipedPos(pos)) << pos;
    }
    EXPECT_EQ(save->HairPaletteIndex(), 2);
}

TEST_F(SaveDataOutfit, NothingIsReadOrWrittenBeforeTheFirstLoad) {
    SaveContext earlier;
    earlier.itemStates[0] = {"hair", 12};
    // An outfit from an earlier run is waiting on disk. If Save went ahead before Load, it would
    // replace this file with an outfit that was never read.
    serializer.Put("SaveData.dat", earlier.Encode());
    const auto stored = *serializer.Content("SaveData.dat");
    engine::LogCapture log;
    EXPECT_FALSE(save->Save("SaveData.dat", std::nullopt));
    EXPECT_EQ(save->GetItemState(0), nullptr);
    // Without a loaded outfit the edit has nothing to work on; it must return quietly, and the
    // palette getter must answer 0.
    save->SetEquipItem(1, "hair");
    EXPECT_EQ(save->HairPaletteIndex(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SaveData - no outfit loaded yet : Save SaveData.dat"));
    EXPECT_EQ(serializer.storeCalls, 0);
    EXPECT_EQ(*serializer.Content("SaveData.dat"), stored);
}

// A current outfit file that cannot be used: checksum failure, or intact
// bytes that are not an outfit record this version reads.
class SaveDataDamagedOutfit : public PersistenceFixture, public ::testing::WithParamInterface<bool> {
protected:
    // With true the file fails its checksum. With false the serializer returns it as intact, and
    // it is the decoding of the outfit record that refuses it. The length 25 is given because the
    // text holds zero bytes, at which a plain C string would end after the first byte.
    void MakeDamaged(const std::string& name) {
        if (GetParam())
            serializer.Damage(name, "old outfit");
        else
            serializer.Put(
                name, persistencetest::Bytes(std::string_view("\x07\x00\x00\x00 from a newer version", 25)));
    }
};

TEST_P(SaveDataDamagedOutfit, CurrentOutfitIsKeptAsideAndTheDefaultUsed) {
    MakeDamaged("SaveData.dat");
    // Copied before the load, which moves the file, so that the kept one can be compared byte for
    // byte.
    const auto original = *serializer.Content("SaveData.dat");
    engine::LogCapture log;

    EXPECT_FALSE(save->Load("SaveData.dat"));

    const auto aside = serializer.AsideOf("SaveData.dat");
    // The message names the kept file, then the original, then opens a bracket for the reason. The
    // reason differs between the two kinds of damage, so the match ends at the bracket.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "SaveData - damaged file kept aside as " + aside + " : SaveData.dat ("));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, kDefaultMade));
    ExpectDefaultOutfit(*save);
    // The file is moved, not copied: its old name is free again for the next save.
    EXPECT_FALSE(serializer.disk.files.contains("SaveData.dat"));
    ASSERT_TRUE(serializer.Content(aside));
    EXPECT_EQ(*serializer.Content(aside), original);

    // The next save creates a new file beside the kept one.
    ASSERT_TRUE(save->Save("SaveData.dat", std::nullopt));
    EXPECT_TRUE(SaveContext::Decode(*serializer.Content("SaveData.dat")));
    EXPECT_EQ(*serializer.Content(aside), original);
}

TEST_P(SaveDataDamagedOutfit, DamagedSlotIsKeptAsideAndChangesNothing) {
    ASSERT_FALSE(save->Load("SaveData.dat"));
    save->SetEquipItem(12, "hair");
    const SaveContext before = *save->CurrentContext();
    MakeDamaged("SaveData_4.dat");
    engine::LogCapture log;

    EXPECT_FALSE(save->Load("SaveData_4.dat"));

    // A damaged slot is handled like a missing one as far as the outfit goes: the hair put on
    // above stays, and no default replaces it.
    EXPECT_EQ(*save->CurrentContext(), before);
    EXPECT_FALSE(log.Contains(kDefaultMade));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SaveData - damaged file kept aside as " +
                                                          serializer.AsideOf("SaveData_4.dat")));
    EXPECT_FALSE(serializer.Exists("SaveData_4.dat"));
}

TEST_P(SaveDataDamagedOutfit, KeepAsideThatFailsIsLoggedAndTheDefaultStillUsed) {
    MakeDamaged("SaveData.dat");
    // Even when the damaged file cannot be moved, Load has to log that and still end with a usable
    // outfit, or the app would start without one.
    serializer.failKeepAside = true;
    engine::LogCapture log;
    EXPECT_FALSE(save->Load("SaveData.dat"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "SaveData - damaged file could not be kept aside : SaveData.dat"));
    ExpectDefaultOutfit(*save);
}

// Bool() runs each of the tests above with false and with true; the lambda names the two runs
// Content and Checksum in the test report.
INSTANTIATE_TEST_SUITE_P(ChecksumOrContent, SaveDataDamagedOutfit, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Checksum" : "Content"; });

TEST_F(SaveDataOutfit, FailedStoreLogsAndLeavesThePreviousFile) {
    ASSERT_FALSE(save->Load("SaveData.dat"));
    save->SetEquipItem(12, "hair");
    ASSERT_TRUE(save->Save("SaveData.dat", std::nullopt));
    // Holds hair 12. The failed store below must leave these bytes, with no part of the outfit
    // that has hair 33.
    const auto previous = *serializer.Content("SaveData.dat");

    save->SetEquipItem(33, "hair");
    serializer.disk.failStores = true;
    engine::LogCapture log;
    EXPECT_FALSE(save->Save("SaveData.dat", std::nullopt));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "SaveData - store failed, the old file is kept : SaveData.dat"));
    EXPECT_EQ(*serializer.Content("SaveData.dat"), previous);

    // The outfit in memory is still the edited one; the next good store writes it.
    serializer.disk.failStores = false;
    ASSERT_TRUE(save->Save("SaveData.dat", std::nullopt));
    StartRun();
    ASSERT_TRUE(save->Load("SaveData.dat"));
    // Hair 33 can come only from the retry, since the file held 12 until then.
    EXPECT_TRUE(save->IsEquipedItem(33, "hair"));
}

}  // namespace
