// The shared in-memory storage fakes, seen through two thin layers that add
// what the persistence tests also need: a serializer that counts stores and
// can refuse to keep a file aside, and a preference store that records
// every accepted transaction.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/storage/StorageNames.h"
#include "support/FakeNetworkReachability.h"
#include "support/FakePreferenceStore.h"
#include "support/FakeSaveGameSerializer.h"
#include "support/TestBytes.h"

namespace persistencetest {

using testsupport::Bytes;

class TestSerializer final : public platform::SaveGameSerializer {
public:
    testsupport::FakeSaveGameSerializer disk;
    bool failKeepAside = false;
    int storeCalls = 0;

    // A file that passes the checksum but holds these bytes.
    void Put(std::string_view name, std::vector<std::byte> bytes) {
        disk.files[std::string(name)] = testsupport::FakeSaveGameSerializer::File{std::move(bytes)};
    }
    // A file whose checksum no longer matches its content.
    void Damage(std::string_view name, std::string_view content) {
        Put(name, Bytes(content));
        disk.MarkDamaged(name);
    }
    // The stored bytes, damaged or not; nullptr when there is no such record.
    const std::vector<std::byte>* Content(std::string_view name) const {
        auto it = disk.files.find(name);
        return it == disk.files.end() ? nullptr : std::get_if<std::vector<std::byte>>(&it->second.content);
    }
    // The name the first keep-aside of name gets.
    std::string AsideOf(std::string_view name, int attempt = 1) const {
        return platform::AsideName(name, disk.now, attempt);
    }

    bool StoreRecord(std::string_view name, std::span<const std::byte> bytes) override {
        ++storeCalls;
        return disk.StoreRecord(name, bytes);
    }
    platform::RecordLoad LoadRecord(std::string_view name) override { return disk.LoadRecord(name); }
    bool StoreImage(std::string_view name, const platform::ImageData& image) override {
        return disk.StoreImage(name, image);
    }
    platform::ImageLoad LoadImage(std::string_view name) override { return disk.LoadImage(name); }
    bool Exists(std::string_view name) override { return disk.Exists(name); }
    bool Delete(std::string_view name) override { return disk.Delete(name); }
    std::optional<std::string> KeepAside(std::string_view name) override {
        if (failKeepAside) return std::nullopt;
        return disk.KeepAside(name);
    }
};

class TestPreferences final : public platform::PreferenceStore {
public:
    using Entries = std::vector<std::pair<std::string, platform::PreferenceValue>>;

    testsupport::FakePreferenceStore db;
    std::vector<Entries> transactions;

    std::optional<platform::PreferenceValue> Get(std::string_view key) override { return db.Get(key); }
    bool Set(const Entries& entries) override {
        if (!db.Set(entries)) return false;
        transactions.push_back(entries);
        return true;
    }
    bool Delete(std::string_view key) override { return db.Delete(key); }
};

}  // namespace persistencetest
