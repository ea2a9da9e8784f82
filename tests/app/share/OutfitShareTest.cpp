// Outfit cards and codes on the shipped tables: a full outfit goes out as a
// card and comes back whole, every refused import leaves the outfit as it
// was and says why, and items the account has not unlocked stay off.
#include <gtest/gtest.h>

#include <fstream>

#include "app/screens/ScreenFixture.h"
#include "app/share/OutfitCard.h"
#include "app/share/OutfitCode.h"
#include "app/share/OutfitImport.h"
#include "app/styledb/StringFormat.h"
#include "codec/Base32.h"
#include "codec/Crc32.h"
#include "platform/image/FastPngEncoder.h"
#include "platform/image/PngChunks.h"
#include "platform/image/PngCodec.h"
#include "platform/pasteboard/Pasteboard.h"
#include "support/TempDir.h"

namespace {

using testsupport::ScreenFixture;
using vestiqora::OutfitCard;
using vestiqora::OutfitCode;
using vestiqora::OutfitImport;
using vestiqora::SaveContext;
using vestiqora::StyleDB;

// The largest id of each type the shipped tables have (not the one-piece,
// which would take the shirt's place), and the last palettes.
SaveContext FullOutfit() {
    SaveContext outfit;
    for (std::string_view type : OutfitCode::kTypes) {
        if (type == "onepiece") continue;
        // Stays at -1 when the tables have no item of this type.
        int32_t best = -1;
        // Expressions and eyeballs have tables of their own, so they are searched by their
        // records' index instead of through GetItemDB.
        if (type == "facial") {
            for (const auto& r : *StyleDB::Expressions()) best = std::max(best, r.index);
        } else if (type == "eyeball") {
            for (const auto& r : *StyleDB::Eyeballs()) best = std::max(best, r.index);
        } else {
            // Ids are tried in rising order, so the last hit is the largest; ids from 1000 up
            // would be missed. The comparison with r->type drops a record that is found under the
            // id but belongs to another type.
            for (int32_t id = 0; id < 1000; ++id)
                if (const auto* r = StyleDB::GetItemDB(id, type); r && r->type == type) best = id;
        }
        if (best < 0) continue;  // a type the catalogue has no items of
        auto& state = outfit.itemStates[static_cast<std::size_t>(vestiqora::SaveData::ItemTypeToPos(type))];
        state.equipItemType = type;
        state.equipItemID = best;
    }
    // Hair and brows take opposite ends of the palette table, so with more than one palette a swap
    // of the two indices would show.
    outfit.hairPaletteIndex = StyleDB::Pallets()->back().index;
    outfit.browPaletteIndex = StyleDB::Pallets()->front().index;
    return outfit;
}

// Reduces an outfit to its worn items in position order. Positions with id -1 are skipped, so two
// outfits compare equal whatever type name an empty position carries. Palettes are not part of the
// result and need a check of their own.
std::vector<std::pair<std::string, int32_t>> Items(const SaveContext& outfit) {
    std::vector<std::pair<std::string, int32_t>> items;
    for (const auto& s : outfit.itemStates)
        if (s.equipItemID != -1) items.emplace_back(s.equipItemType, s.equipItemID);
    return items;
}

// Replaces the version in byte 0 and then recomputes the four checksum bytes, highest first.
// Without the new checksum the code would be refused as mistyped before its version mattered.
std::vector<std::byte> Resealed(std::vector<std::byte> bytes, std::byte version) {
    bytes.resize(bytes.size() - 4);
    bytes[0] = version;
    const auto crc = vestiqora::codec::Crc32(bytes);
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::byte>((crc >> shift) & 0xFFu));
    return bytes;
}

class OutfitShare : public ScreenFixture {
protected:
    void SetUp() override { EnterPlay(); }
    // Every package item, so that the full outfit is worn whole.
    void UnlockAll() {
        // All six pairs of a package are passed on as they stand, without filtering. The first is
        // written as std::pair because the list's element type is deduced from it; the bare braces
        // after it convert to that type.
        for (const auto& p : *StyleDB::PackageList())
            for (const auto& [type, index] : {std::pair{p.type1, p.index1},
                                              {p.type2, p.index2},
                                              {p.type3, p.index3},
                                              {p.type4, p.index4},
                                              {p.type5, p.index5},
                                              {p.type6, p.index6}})
                Save().UnlockItem(type, index);
    }
    std::string Code(const SaveContext& outfit) {
        std::string problem;
        auto text = OutfitCode::ToText(outfit, problem);
        // EXPECT and not ASSERT, since a failed ASSERT returns without a value and this function
        // must return a string. A failure is reported here and the caller goes on with an empty
        // code.
        EXPECT_TRUE(text) << problem;
        return text.value_or("");
    }
    std::string File(const std::string& name, const std::vector<std::byte>& bytes) {
        const auto path = files.Path() / name;
        // The stream is a temporary, so it is closed and its bytes are written out by the end of
        // the statement, before the path is used. Binary mode keeps bytes that look like line ends
        // unchanged. An existing file of the same name is replaced.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    // Alerts pile up over a test, so this is the newest one, or an empty string when none was
    // shown.
    std::string LastNotice() const {
        return fakes.alert.shows.empty() ? "" : fakes.alert.shows.back().message;
    }
    // Builds the expected notice from the string table itself, so rewording a string does not
    // break the tests; only its index and argument are checked.
    static std::string Text(int32_t index, const std::string& arg = "") {
        return vestiqora::FormatString(StyleDB::GetStringByIndex(index), {arg});
    }

    // Part of the fixture, which gtest builds anew for each test, so paths from File stay valid
    // until the test body ends.
    testsupport::TempDir files;
};

TEST_F(OutfitShare, AFullOutfitLeavesAsACardAndComesBackWhole) {
    // Has to come before the import: locked items would be left off and the comparison with the
    // full outfit would fail.
    UnlockAll();
    const SaveContext full = FullOutfit();
    ASSERT_TRUE(Context()->ImportOutfit(Code(full)));
    EXPECT_EQ(Items(*Save().CurrentContext()), Items(full));
    // Checked separately because Items leaves the palettes out.
    EXPECT_EQ(Save().HairPaletteIndex(), full.hairPaletteIndex);
    EXPECT_LT(Code(full).size(), 100u);
    // The slot number given here is the one ShareCard takes below.
    Save().SaveSlot(4, Context()->MainCameraPose(), {}, {}, {});
    host->RunFrame();

    ASSERT_TRUE(Context()->ShareCard(4));
    ASSERT_EQ(fakes.gallery.files.size(), 1u);
    // Both names refer into the fake gallery, and card is read again for the import further down,
    // so the gallery's files must stay as they are until then.
    const auto& [path, card] = *fakes.gallery.files.begin();
    EXPECT_TRUE(path.starts_with("gallery/Vestiqora/Card_")) << path;
    ASSERT_EQ(fakes.share.shared.size(), 1u);
    EXPECT_EQ(fakes.share.shared.back(), std::vector<std::string>{path});
    // The notice about the saved card also carries the outfit's code as text.
    EXPECT_EQ(LastNotice(), Text(vestiqora::GameContext::kCardSaved, Code(full)));
    std::string problem;
    const auto picture = platform::DecodePng(card, problem);
    ASSERT_TRUE(picture) << problem;
    EXPECT_EQ(picture->width, OutfitCard::kPictureWidth);
    // The band adds to the height only; the width stays that of the picture.
    EXPECT_EQ(picture->height, OutfitCard::kPictureHeight + OutfitCard::kBandHeight);

    // The outfit is changed first, so that the comparisons after the import cannot pass on what
    // was already worn.
    Context()->ResetModelItem();
    Save().SetEquipItem(0, "bg");
    ASSERT_TRUE(Context()->ImportOutfit(File("card.png", card)));
    EXPECT_EQ(Items(*Save().CurrentContext()), Items(full));
    EXPECT_EQ(Items(StoredOutfit().value()), Items(full)) << "the import is saved";
    EXPECT_NE(Model().GetCurrentItem(ToPos(vestiqora::EquipPosition::Hair)), nullptr) << "and worn";
    EXPECT_EQ(LastNotice(), Text(OutfitImport::kImported));
}

TEST_F(OutfitShare, EveryRefusedImportLeavesTheOutfitAndSaysWhy) {
    UnlockAll();
    // A copy, taken after unlocking, since the live outfit is compared with it after each case.
    const SaveContext before = *Save().CurrentContext();
    const auto storedBefore = StoredOutfit();
    SaveContext unknown = FullOutfit();
    // Position 0 is hair, as the expected notice "hair 999" shows. Packing does not look ids up in
    // the tables, so the code itself is valid and the refusal comes from the import.
    unknown.itemStates[0].equipItemID = 999;
    std::string problem;
    const auto bytes = *OutfitCode::Pack(FullOutfit(), problem);
    std::string typo = Code(FullOutfit());
    // Still a Base32 letter, so the text decodes and fails on its checksum.
    typo[5] = typo[5] == 'A' ? 'B' : 'A';
    // Four by four pixels of three bytes each make the 48 bytes.
    platform::RgbPixels pixels{4, 4, std::vector<std::uint8_t>(48, 200)};
    const auto plain = *platform::EncodePngFast(pixels, problem);
    // The chunk holds the packed bytes directly, not their Base32 text.
    auto card = *platform::InsertPngChunk(plain, OutfitImport::kCardChunk, bytes, problem);
    auto damagedCard = card;
    // A PNG opens with an 8-byte signature and a 25-byte header chunk, 33 in all. The next 8 bytes
    // are the outfit chunk's length and type, so this flips one bit in the third byte of its data
    // and leaves the checksums as they were. The sum relies on the outfit chunk coming right after
    // the header chunk.
    damagedCard[33 + 8 + 2] ^= std::byte{0x01};
    struct Case {
        const char* what;
        std::string source;
        std::string notice;
    };
    // The notices separate two kinds of failure: a file without an outfit, unreadable as a picture
    // or missing, gives kNoOutfit, while text that cannot be read as a code and a broken outfit
    // chunk give kDamaged.
    const Case cases[] = {
        {"an unknown item id", Code(unknown), Text(OutfitImport::kUnknownItems, "hair 999")},
        {"a wrong checksum", typo, Text(OutfitImport::kWrongChecksum)},
        {"a newer version", vestiqora::codec::EncodeBase32(Resealed(bytes, std::byte{9})),
         Text(OutfitImport::kNewerVersion)},
        {"a damaged chunk", File("damaged.png", damagedCard), Text(OutfitImport::kDamaged)},
        {"a picture without an outfit", File("plain.png", plain), Text(OutfitImport::kNoOutfit)},
        {"a file that is no picture", File("notes.txt", std::vector<std::byte>(10, std::byte{'a'})),
         Text(OutfitImport::kNoOutfit)},
        {"text that is no code", "hello, world", Text(OutfitImport::kDamaged)},
        {"a file that is not there", (files.Path() / "gone.png").string(), Text(OutfitImport::kNoOutfit)},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so every case has to log its own refusal.
        engine::LogCapture log;
        EXPECT_FALSE(Context()->ImportOutfit(c.source)) << c.what;
        EXPECT_TRUE(log.Contains("Import refused : ")) << c.what;
        EXPECT_EQ(LastNotice(), c.notice) << c.what;
        EXPECT_EQ(*Save().CurrentContext(), before) << c.what;
        // The stored outfit is compared as well as the live one, so a refused import that wrote to
        // storage would be caught.
        EXPECT_EQ(StoredOutfit(), storedBefore) << c.what;
    }
}

// What the user copied last, set by the test.
class CopiedText final : public platform::Pasteboard {
public:
    std::optional<std::string> Text() override { return text; }
    // Empty until the test sets it, which stands for nothing having been copied.
    std::optional<std::string> text;
};

TEST_F(OutfitShare, TheSlotScreenSharesASavedSlotAndImportsWhatWasCopied) {
    CopiedText copied;
    services.pasteboard = &copied;
    Context()->HandleUIMessage("SaveLoadButton");
    ASSERT_EQ(CurrentScreen(), "SaveMode");
    // The buttons count slots from 1, so ShareCard2 means the slot that SaveSlot below calls 1.
    Context()->HandleUIMessage("ShareCard2");
    EXPECT_TRUE(fakes.gallery.files.empty()) << "a free slot has no card";
    Save().SaveSlot(1, Context()->MainCameraPose(), {}, {}, {});
    host->RunFrame();
    Context()->HandleUIMessage("ShareCard2");
    ASSERT_EQ(fakes.gallery.files.size(), 1u);
    // Copied now, because the live outfit is changed before the import.
    const SaveContext saved = *Save().CurrentContext();

    Context()->HandleUIMessage("ImportOutfit");
    EXPECT_EQ(LastNotice(), Text(OutfitImport::kNoOutfit)) << "nothing copied";
    // Gives the import a background to put back; otherwise the comparison with the saved outfit
    // would prove nothing.
    Save().SetEquipItem(5, "bg");
    File("copied card.png", fakes.gallery.files.begin()->second);
    // The copied text is a file address: it has a scheme in front, the space written as %20 and a
    // line end behind. The import has to undo all three to find the file.
    copied.text = "file://" + (files.Path() / "copied%20card.png").string() + "\n";
    Context()->HandleUIMessage("ImportOutfit");
    EXPECT_EQ(LastNotice(), Text(OutfitImport::kImported));
    EXPECT_EQ(Items(*Save().CurrentContext()), Items(saved));
    EXPECT_EQ(CurrentScreen(), "SaveMode");
}

TEST_F(OutfitShare, ItemsTheAccountHasNotUnlockedAreLeftOffAndNamed) {
    using vestiqora::EquipPosition;
    // Starts from what is worn already, so only the two items set below can be refused.
    SaveContext outfit = *Save().CurrentContext();
    // Both come with content packages the account does not have.
    outfit.itemStates[ToPos(EquipPosition::Hat)] = {"hat", 102};
    outfit.itemStates[ToPos(EquipPosition::Background)] = {"bg", 3};
    // Locked items do not make the import fail. It returns true, puts on the rest and names what
    // it left off.
    ASSERT_TRUE(Context()->ImportOutfit(Code(outfit)));
    EXPECT_EQ(LastNotice(), Text(OutfitImport::kImportedWithLocked, "hat 102, bg 3"));
    // The position ends up empty, in the save data and on the model, instead of keeping an item
    // the account lacks.
    EXPECT_EQ(WornId(EquipPosition::Hat), -1);
    EXPECT_EQ(Model().GetCurrentItem(ToPos(EquipPosition::Hat)), nullptr);
    // An item the account does have comes through beside the refused ones.
    EXPECT_EQ(WornId(EquipPosition::Lips), outfit.itemStates[ToPos(EquipPosition::Lips)].equipItemID);

    // Only the hat is unlocked, so the same code now puts it on and the notice shrinks from two
    // names to the background alone.
    Save().UnlockItem("hat", 102);
    ASSERT_TRUE(Context()->ImportOutfit(Code(outfit)));
    EXPECT_EQ(LastNotice(), Text(OutfitImport::kImportedWithLocked, "bg 3"));
    EXPECT_EQ(WornId(EquipPosition::Hat), 102);
    EXPECT_NE(Model().GetCurrentItem(ToPos(EquipPosition::Hat)), nullptr);
}

}  // namespace
