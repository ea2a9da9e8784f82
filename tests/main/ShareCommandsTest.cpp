// The outfit on the command line and in session scripts: --export-glb and
// --import parse, export-glb writes a file our loader reads, import wears a
// code and a refused one stops nothing but is logged.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/core/GameContext.h"
#include "app/persistence/SaveData.h"
#include "app/styledb/StyleDB.h"
#include "engine/host/Host.h"
#include "main/Runner.h"
#include "main/SessionScript.h"
#include "support/IsolatedRunnerOptions.h"
#include "support/TempDir.h"

namespace {

using vestiqora::Runner;
using vestiqora::RunnerOptions;

// A full outfit without package items (as CI and examples/share.vqs use).
constexpr const char* kCode = "07PZZRFZPYEJKH5AFFS7S1MJMV89MBTVJQ6NX8ZYD6DH879HJ89AC4R0D6Q3N5G";

TEST(ShareOptions, ExportAndImportTakeTheirValues) {
    std::string error;
    const char* good[] = {"vestiqora", "--headless", "--export-glb", "out/girl.glb", "--import", kCode};
    // The count of 6 includes the program name.
    auto options = vestiqora::ParseRunnerOptions(6, good, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->exportGlb, std::filesystem::path("out/girl.glb"));
    EXPECT_EQ(options->importOutfit, std::string(kCode));
    // The option is the last word, so there is nothing left to take as its value.
    const char* missing[] = {"vestiqora", "--export-glb"};
    EXPECT_FALSE(vestiqora::ParseRunnerOptions(2, missing, error));
    EXPECT_EQ(error, "--export-glb needs a value");
}

class ShareCommands : public ::testing::Test {
protected:
    // The gallery is also moved into the temporary folder, so pictures the app saves there stay
    // inside the test's own data.
    ShareCommands() {
        vestiqora::StyleDB::UnloadDB();
        options = testsupport::IsolatedRunnerOptions(data);
        options.settings.emplace_back("gallery_dir", (data.Path() / "gallery").string());
    }
    ~ShareCommands() override { vestiqora::StyleDB::UnloadDB(); }

    // The caller owns the runner, so a test can look at the app's state after the script or play a
    // second script in the same app. Status 2 means that the text did not parse.
    std::pair<int, std::string> Play(Runner& runner, const std::string& text) {
        std::string error;
        auto script = vestiqora::SessionScript::FromText("share.vqs", text, error);
        if (!script) return {2, error};
        std::ostringstream err;
        const int status = script->Run(runner, err);
        return {status, err.str()};
    }

    testsupport::TempDir data;
    RunnerOptions options;
};

TEST_F(ShareCommands, ImportWearsACodeAndExportWritesTheDressedModel) {
    Runner runner(options);
    ASSERT_TRUE(runner.Start());
    // The test does not make the "out" folder, so the export has to.
    const auto file = data.Path() / "out" / "girl.glb";
    std::string typo = kCode;
    // Changes one letter, F to G, and keeps the length, so the code is refused for its checksum
    // and not for its form.
    typo[6] = 'G';
    // Each import opens an alert, which is answered before the next step. The refused code must
    // not end the script, since the export comes after it.
    auto [status, err] = Play(runner, "import " + std::string(kCode) +
                                          "\n"
                                          "expect-log Outfit imported\n"
                                          "alert OK\n"
                                          "frames 1\n"
                                          "import " +
                                          typo +
                                          "\n"
                                          "expect-log Import refused : checksum mismatch\n"
                                          "alert OK\n"
                                          "export-glb " +
                                          file.string() + "\nexpect-log Export 3D : " + file.string() + "\n");
    EXPECT_EQ(status, 0) << err;
    // Read after the refused import, so this also shows that the refusal did not take off the
    // outfit put on before it.
    const auto* outfit = runner.Context()->save->CurrentContext();
    ASSERT_TRUE(outfit);
    EXPECT_EQ(outfit->itemStates[0].equipItemType, "hair") << "the code's hair is worn";
    std::ifstream in(file, std::ios::binary);
    // Zeroed, so that a missing or short file compares unequal instead of leaving unset bytes. A
    // binary glTF file begins with these four letters, with no terminator, hence the explicit
    // length below.
    char magic[4] = {};
    in.read(magic, 4);
    EXPECT_EQ(std::string(magic, 4), "glTF");
}

TEST_F(ShareCommands, ScriptCommandsWithoutTheirArgumentStopTheScript) {
    Runner runner(options);
    ASSERT_TRUE(runner.Start());
    // Both scripts run in the same app, and each numbers its lines from 1. The failure of the
    // first does not keep the second from running.
    EXPECT_EQ(Play(runner, "export-glb\n").second, "share.vqs:1: export-glb needs a file name\n");
    EXPECT_EQ(Play(runner, "import\n").second, "share.vqs:1: import needs a card file or an outfit code\n");
}

}  // namespace
