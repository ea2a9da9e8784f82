// Fakes of the device's media services: a clock the test sets, a gallery in
// memory that can be told to fail, a share sheet that records what it was
// given, permissions whose requests the test answers, and a GIF encoder that
// keeps its frames and reports only when the test says so.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "platform/device/WallClock.h"
#include "platform/gallery/GalleryWriter.h"
#include "platform/gif/GifEncoder.h"
#include "platform/permissions/PermissionManager.h"
#include "platform/share/ShareSheet.h"

namespace testsupport {

// These fakes keep what they are given in public fields for the test to read. Gallery saves finish
// at once and return a path that no earlier save holds, while the share sheet gathers files until
// Share takes a copy of the list. Permission requests and GIF encodings stay open: they hold the
// caller's callbacks until the test calls Answer, or Progress, Saved or Failed. Each holds one set
// of callbacks, so a new Request or Begin replaces the previous one.
class FakeWallClock final : public platform::WallClock {
public:
    std::chrono::system_clock::time_point now{std::chrono::sys_days{std::chrono::year{2024} / 5 / 10}};
    std::chrono::system_clock::time_point Now() const override { return now; }
};

// The three maps share one set of paths. Every save checks fail first, so a failed one stores
// nothing and uses up no name.
class FakeGalleryWriter final : public platform::GalleryWriter {
public:
    std::optional<std::string> SaveImage(const platform::RgbPixels& image, std::string_view album,
                                         std::string_view fileName, platform::ImageFormat, int) override {
        if (fail) return std::nullopt;
        // The path ends in .png whatever format is asked for.
        const auto path = FreePath(album, fileName, ".png");
        images[path] = image;
        return path;
    }
    std::optional<std::string> SaveFile(std::span<const std::byte> bytes, std::string_view album,
                                        std::string_view fileName, std::string_view extension) override {
        if (fail) return std::nullopt;
        const auto path = FreePath(album, fileName, extension);
        files[path].assign(bytes.begin(), bytes.end());
        return path;
    }
    std::optional<std::string> CopyMedia(const std::filesystem::path& existing, std::string_view album,
                                         std::string_view fileName, std::string_view extension,
                                         bool) override {
        if (fail) return std::nullopt;
        const auto path = FreePath(album, fileName, extension);
        // Only the source path is kept. The file is not opened, so it need not exist.
        copies[path] = existing.string();
        return path;
    }

    bool fail = false;
    std::map<std::string, platform::RgbPixels> images;    // by path
    std::map<std::string, std::string> copies;            // path: source
    std::map<std::string, std::vector<std::byte>> files;  // by path

private:
    std::string FreePath(std::string_view album, std::string_view name, std::string_view extension) const {
        const std::string base = "gallery/" + std::string(album) + "/" + std::string(name);
        std::string path = base + std::string(extension);
        // A taken name gets a number from 2 up: saving "pic" with ".png" to album "A" three times
        // gives gallery/A/pic.png, gallery/A/pic 2.png and gallery/A/pic 3.png. The extension must
        // bring its own dot.
        for (int n = 2; images.contains(path) || copies.contains(path) || files.contains(path); ++n)
            path = base + " " + std::to_string(n) + std::string(extension);
        return path;
    }
};

class FakeShareSheet final : public platform::ShareSheet {
public:
    void Clear() override { files.clear(); }
    void SetTitle(std::string_view value) override { title = value; }
    void SetSubject(std::string_view value) override { subject = value; }
    void AddFile(std::string_view path, std::string_view) override { files.emplace_back(path); }
    // Takes a copy, so a later Clear does not alter what was shared. Without a Clear, the next
    // Share includes the same files again.
    void Share() override { shared.push_back(files); }

    std::string title, subject;
    std::vector<std::string> files;
    std::vector<std::vector<std::string>> shared;
};

class FakePermissionManager final : public platform::PermissionManager {
public:
    // One flag stands for all permissions; the name asked about is ignored.
    bool IsGranted(std::string_view) override { return granted; }
    void Request(std::string_view permission, Answers answers) override {
        requested.emplace_back(permission);
        pending = std::move(answers);
    }
    bool OpenAppSettings() override {
        ++settingsOpened;
        return settingsReachable;
    }
    // Answers the last request as the system would.
    void Answer(platform::PermissionState state) {
        // Moved out first, because the callback may call Request again, which assigns pending
        // while the old answers are still in use.
        auto answers = std::move(pending);
        // Updated before the callback runs, so a callback that asks IsGranted sees the new state.
        granted = state == platform::PermissionState::Granted;
        // Any state other than Granted and Denied goes to deniedForever.
        const auto& answer = state == platform::PermissionState::Granted  ? answers.granted
                             : state == platform::PermissionState::Denied ? answers.denied
                                                                          : answers.deniedForever;
        if (answer) answer();
    }

    bool granted = true;
    bool settingsReachable = true;
    int settingsOpened = 0;
    std::vector<std::string> requested;
    Answers pending;
};

class FakeGifEncoder final : public platform::GifEncoder {
public:
    // Starts afresh: the frames and flags of the previous encoding are dropped, and the first id
    // is 1.
    int Begin(const Settings& value, Callbacks value2) override {
        settings = value;
        callbacks = std::move(value2);
        frames.clear();
        finished = cancelled = false;
        return ++id;
    }
    void AddFrame(int, platform::RgbPixels frame) override { frames.push_back(std::move(frame)); }
    // Sets only the flag; the caller hears of the result when the test calls Saved or Failed.
    void Finish(int) override { finished = true; }
    void Cancel(int) override { cancelled = true; }

    // These three report under the latest id and call the callback unchecked, so a Begin that
    // supplied it must come first. Cancel keeps the callbacks, which lets a test send a report
    // after it.
    void Progress(float p) { callbacks.onProgress(id, p); }
    void Saved(const std::string& path) { callbacks.onSaved(id, path); }
    void Failed(const std::string& problem) { callbacks.onFailed(id, problem); }

    int id = 0;
    Settings settings;
    Callbacks callbacks;
    std::vector<platform::RgbPixels> frames;
    bool finished = false;
    bool cancelled = false;
};

}  // namespace testsupport
