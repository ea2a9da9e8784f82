// Loading content by name: caching and unloading, fonts, sprite atlases and
// object templates, and what unusable files give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/HostFixture.h"
#include "engine/runtime/Logger.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"

namespace {

using enginetest::HostFixture;
using enginetest::Probe;
using Entries = std::vector<std::string>;
using engine::LogLevel;

class ResourceStoreTest : public HostFixture {
protected:
    // Makes the shipped font folder available as "font", beside the files each test writes, so a
    // name such as font/NanumGothic leads to a real font.
    ResourceStoreTest() { content.Link("font", VQ_CONTENT_DIR "/font"); }
};

TEST_F(ResourceStoreTest, LoadTextReadsOnceAndReturnsTheCachedCopyAfterwards) {
    content.Write("Notes/hello.txt", "hello");
    auto first = store.LoadText("Notes/hello");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first, "hello");

    // The file is rewritten between the loads, so the old text coming back shows that the second
    // call answers from the cache and does not read the disk again.
    content.Write("Notes/hello.txt", "changed on disk");
    EXPECT_EQ(store.LoadText("Notes/hello"), first);
    EXPECT_EQ(*store.LoadText("Notes/hello"), "hello");
}

TEST_F(ResourceStoreTest, LoadTextPrefersJsonThenTxtThenTheBareName) {
    content.Write("a.json", "json");
    content.Write("a.txt", "txt");
    content.Write("b.txt", "txt");
    content.Write("c", "bare");
    // "a" has both files, so the JSON one has to win. "b" and "c" each have a single file, which
    // the lookup must reach after finding no match for the earlier forms.
    EXPECT_EQ(*store.LoadText("a"), "json");
    EXPECT_EQ(*store.LoadText("b"), "txt");
    EXPECT_EQ(*store.LoadText("c"), "bare");
}

TEST_F(ResourceStoreTest, MissingResourcesAreNull) {
    // The folder has exactly the name asked for below, so looking up the bare name finds something
    // on disk. A directory still has to count as missing rather than be read as a file.
    std::filesystem::create_directories(content.Path() / "Folder");
    EXPECT_EQ(store.LoadText("Nowhere/none"), nullptr);
    EXPECT_EQ(store.LoadText("Folder"), nullptr);
    EXPECT_EQ(store.Load<engine::Font>("font/none"), nullptr);
    EXPECT_EQ(store.LoadTemplate("Templates/none"), nullptr);
    EXPECT_EQ(store.Load<engine::SpriteAtlas>("UI/none"), nullptr);
}

TEST_F(ResourceStoreTest, LoadFontReadsAShippedFontOnceAndKeepsItCached) {
    auto font = store.Load<engine::Font>("font/NanumGothic");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Name(), "font/NanumGothic");
    // Comparing with the size on disk shows that the font holds the complete file, not just a
    // header.
    EXPECT_EQ(font->Data().size(), std::filesystem::file_size(VQ_CONTENT_DIR "/font/NanumGothic.ttf"));
    EXPECT_EQ(store.Load<engine::Font>("font/NanumGothic"), font);
    EXPECT_TRUE(store.IsCached(font));
}

TEST_F(ResourceStoreTest, FileThatIsNotAFontGivesNullAndAnErrorNamingIt) {
    content.Write("fakefont/Notes.ttf", "this is plain text, not a font");
    // Two bytes are fewer than the four-byte signature that opens a TrueType or OpenType file, so
    // this covers a file too short to be checked in the usual way.
    content.Write("fakefont/Tiny.otf", "ab");
    engine::LogCapture log;
    EXPECT_EQ(store.Load<engine::Font>("fakefont/Notes"), nullptr);
    EXPECT_EQ(store.Load<engine::Font>("fakefont/Tiny"), nullptr);
    // The whole list is compared, so each bad file must log exactly one error, in the order of the
    // loads, giving both the resource name and the full path.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (Entries{"Font fakefont/Notes: " + (content.Path() / "fakefont/Notes.ttf").string() +
                           " is not a TrueType or OpenType file",
                       "Font fakefont/Tiny: " + (content.Path() / "fakefont/Tiny.otf").string() +
                           " is not a TrueType or OpenType file"}));
}

TEST_F(ResourceStoreTest, UnloadDropsTheStoresCopyWhileHoldersKeepTheirs) {
    auto font = store.Load<engine::Font>("font/NanumGothic");
    ASSERT_NE(font, nullptr);
    // Taken before the unload, to show afterwards that the data of a font still held is untouched.
    const auto size = font->Data().size();

    store.Unload(font);
    EXPECT_FALSE(store.IsCached(font));
    EXPECT_EQ(font->Data().size(), size);
    // The local pointer is the one owner left, so the store has really let go of its reference and
    // not merely hidden the entry.
    EXPECT_EQ(font.use_count(), 1);

    auto reloaded = store.Load<engine::Font>("font/NanumGothic");
    ASSERT_NE(reloaded, nullptr);
    // The old font is still held here, so its address cannot have been reused. A different pointer
    // therefore means the file was loaded anew.
    EXPECT_NE(reloaded, font);
    EXPECT_TRUE(store.IsCached(reloaded));
    // Both fonts carry the same name, so IsCached has to go by the object itself and not by its
    // name.
    EXPECT_FALSE(store.IsCached(font));
}

TEST_F(ResourceStoreTest, SpriteAtlasGivesItsNamedRectangles) {
    content.Write(
        "UI/atlas.json",
        R"({"texture": "UI/atlasTexture", "sprites": {"Button": [0, 0, 64, 32], "Icon": [64, 0, 16, 16]}})");
    auto atlas = store.Load<engine::SpriteAtlas>("UI/atlas");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->Name(), "UI/atlas");
    // The texture is kept as a name. This test writes no such texture, and the atlas loads all the
    // same.
    EXPECT_EQ(atlas->TextureName(), "UI/atlasTexture");
    EXPECT_EQ(atlas->Count(), 2u);
    const auto* icon = atlas->GetSprite("Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->name, "Icon");
    // Putting the four fields in a vector checks them together and prints them all on failure. The
    // order matches the JSON: Icon is [64, 0, 16, 16], so x is 64 and width is 16.
    EXPECT_EQ((std::vector<int>{icon->x, icon->y, icon->width, icon->height}),
              (std::vector<int>{64, 0, 16, 16}));
    EXPECT_EQ(atlas->GetSprite("Missing"), nullptr);
    EXPECT_EQ(store.Load<engine::SpriteAtlas>("UI/atlas"), atlas);
}

TEST_F(ResourceStoreTest, UnusableSpriteAtlasGivesNullAndAnErrorNamingIt) {
    // The number cases fail at different stages. 1e400 is too large for a double, so the parser
    // itself refuses it; 1e300 fits a double but not an int, so it parses and is refused as a
    // rectangle. 4294967296 is 2 to the power 32, which would become 0 if it were cut down to 32
    // bits, so it must be refused and not wrapped.
    const struct {
        const char* name;
        const char* text;
        const char* error;  // after the atlas and its file
    } cases[] = {
        {"short", R"({"texture": "UI/t", "sprites": {"Short": [1, 2]}})",
         "sprite \"Short\" must be [x, y, width, height]"},
        {"garbled", R"({"texture": )",
         "parse error at line 1, column 13: syntax error while parsing value - "
         "unexpected end of input; expected '[', '{', or a literal"},
        {"overflow", R"({"texture": "UI/t", "sprites": {"A": [0, 0, 1e400, 1]}})",
         "number overflow parsing '1e400'"},
        {"beyondAnInt", R"({"texture": "UI/t", "sprites": {"A": [0, 0, 1e300, 1]}})",
         "sprite \"A\" must be [x, y, width, height]"},
        {"badBorder",
         R"({"texture": "UI/t", "sprites": {"A": [0, 0, 1, 1]}, "borders": {"A": [0, 0, 0, 4294967296]}})",
         "border of \"A\" must be [left, bottom, right, top]"},
        {"noTexture", R"({"sprites": {}})", "\"texture\" must be a string"},
        {"list", R"([])", "an atlas is a JSON object"},
    };
    for (const auto& c : cases) {
        // All cases fail on the same lines below, so the trace is what tells which one it was.
        SCOPED_TRACE(c.name);
        // Each case gets a resource name of its own, so no answer can come from an earlier case.
        const std::string name = std::string("UI/") + c.name;
        content.Write(name + ".json", c.text);
        // A new capture for each case keeps the errors of earlier ones out of the comparison.
        engine::LogCapture log;
        EXPECT_EQ(store.Load<engine::SpriteAtlas>(name), nullptr);
        EXPECT_EQ(log.Texts(LogLevel::Error),
                  (Entries{"Sprite atlas " + name + ": " + (content.Path() / (name + ".json")).string() +
                           ": " + c.error}));
    }
}

// The Image names a sprite in UI/atlas, so a test using this template has to write that atlas
// first. Glow is inactive and moved, to show that both settings reach the instances.
const char* kButtonTemplate =
    R"({"name": "Button", "components": [{"type": "Probe", "tag": "button", "value": 3},
    {"type": "Text", "text": "OK", "font": "font/NanumGothic", "fontSize": 20, "color": [1, 0, 0, 1]},
    {"type": "Image", "atlas": "UI/atlas", "sprite": "Frame"}],
  "children": [{"name": "Glow", "active": false, "position": [0, 1, 0]}]})";

TEST_F(ResourceStoreTest, TemplateIsBuiltOnceWithoutHooksAndInstancesAreIndependentCopies) {
    content.Write("UI/atlas.json", R"({"texture": "UI/t", "sprites": {"Frame": [0, 0, 8, 8]}})");
    content.Write("Templates/Button.json", kButtonTemplate);
    engine::LogCapture log;
    auto button = store.LoadTemplate("Templates/Button");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    EXPECT_EQ(store.LoadTemplate("Templates/Button"), button);
    // The template holds a Probe, which would write to the journal if any hook reached it. Running
    // frames shows that updates pass it by as well as Awake.
    host.RunFrames(2);
    EXPECT_TRUE(journal.Entries().empty());  // templates are never live
    EXPECT_EQ(button->GetScene(), nullptr);

    auto* text = button->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "OK");
    EXPECT_EQ(text->FontSize(), 20);
    EXPECT_EQ(text->Color(), glm::vec4(1, 0, 0, 1));
    // The same pointer as a direct load gives, so the text shares the store's cached font instead
    // of holding a second one.
    EXPECT_EQ(text->GetFont(), store.Load<engine::Font>("font/NanumGothic"));
    ASSERT_NE(button->GetComponent<engine::Image>()->GetSprite(), nullptr);

    auto* first = host.Instantiate(*button);
    auto* second = host.Instantiate(*button);
    ASSERT_NE(first, second);
    // No frame has run since the two calls, so the hooks are delivered inside Instantiate. Both
    // copies write "button" because the tag is copied from the template.
    EXPECT_EQ(journal.Take(),
              (Entries{"button.Awake", "button.OnEnable", "button.Awake", "button.OnEnable"}));
    EXPECT_EQ(first->GetComponent<engine::Text>()->GetText(), "OK");
    EXPECT_EQ(second->GetComponent<engine::Image>()->SpriteName(), "Frame");
    EXPECT_EQ(second->Find("Glow")->GetTransform().LocalPosition(), glm::vec3(0, 1, 0));
    EXPECT_FALSE(second->Find("Glow")->ActiveSelf());

    // One instance is changed, then the other instance and the template are checked, since a
    // shared component would show the change in either place.
    first->GetComponent<engine::Text>()->SetText("changed");
    first->GetComponent<Probe>()->value = 9;
    EXPECT_EQ(second->GetComponent<engine::Text>()->GetText(), "OK");
    EXPECT_EQ(button->GetComponent<engine::Text>()->GetText(), "OK");
    EXPECT_EQ(button->GetComponent<Probe>()->value, 3);

    const engine::Handle<engine::GameObject> secondHandle(second);
    // Destroy takes effect in the next frame. Removing one instance must leave the other instance
    // and the template whole, so that the template can be instantiated again.
    host.Destroy(first);
    host.RunFrame();
    EXPECT_TRUE(secondHandle);
    EXPECT_EQ(button->ChildCount(), 1u);
    EXPECT_NE(host.Instantiate(*store.LoadTemplate("Templates/Button")), nullptr);
}

TEST_F(ResourceStoreTest, UnusableTemplateGivesNullAndAnErrorNamingTheFile) {
    // This text breaks off after the colon and fails in the parser, while the list below is valid
    // JSON of the wrong shape. The two take different error paths.
    content.Write("Templates/Garbled.json", "{\"name\": ");
    content.Write("Templates/List.json", "[]");
    engine::LogCapture log;
    EXPECT_EQ(store.LoadTemplate("Templates/Garbled"), nullptr);
    EXPECT_EQ(store.LoadTemplate("Templates/List"), nullptr);
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    const auto garbled = (content.Path() / "Templates/Garbled.json").string();
    // rfind with position 0 can match only at the start, so this is a prefix check that gives 0 on
    // a match. The parser's own wording after the prefix is left open.
    EXPECT_EQ(errors[0].rfind(garbled + ": layout does not parse: ", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1],
              (content.Path() / "Templates/List.json").string() + ": a template is one object node");
}

TEST_F(ResourceStoreTest, TemplateReferencingAMissingFontLoadsWithAnErrorNamingTheFileAndObject) {
    content.Write("Templates/Label.json",
                  R"({"name": "Label", "components": [{"type": "Text", "font": "font/NoSuchFont"}]})");
    engine::LogCapture log;
    auto label = store.LoadTemplate("Templates/Label");
    // A missing font is reported but does not fail the template: the Text is built with a null
    // font, and the error gives its place as object name, then component type.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error), (Entries{(content.Path() / "Templates/Label.json").string() +
                                                   ": Label/Text: no font resource \"font/NoSuchFont\""}));
    EXPECT_EQ(label->GetComponent<engine::Text>()->GetFont(), nullptr);
}

}  // namespace
