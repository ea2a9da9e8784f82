// Reads the text of one style table (a JSON array of objects) into records,
// by the column list each record type declares. Bad content never stops the
// app: a table that cannot be read comes back empty with one logged error, a
// value of the wrong JSON type leaves its field at the default with a warning.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/styledb/DBField.h"

namespace vestiqora {

class DBRecordReader {
public:
    // The records of a table; empty (and one error logged) when text is null,
    // is not JSON, or is not an array of objects. resource names the table in
    // log lines.
    template <DBRecord Record>
    static std::vector<Record> ReadTable(std::string_view resource, const std::string* text);

private:
    // Fills value from the member called name, matched exactly first and then
    // ignoring ASCII case; a missing member leaves value as it is.
    void Read(std::string_view name, int32_t& value) const;
    void Read(std::string_view name, float& value) const;
    void Read(std::string_view name, std::string& value) const;
    void Read(std::string_view name, bool& value) const;

    DBRecordReader(std::string_view resource, std::size_t position, const nlohmann::ordered_json& object)
        : resource(resource), position(position), object(object) {}

    // Calls each with a reader per object of the table, or logs why the table
    // is unusable and calls nothing.
    static void ForEachRecord(std::string_view resource, const std::string* text,
                              const std::function<void(const DBRecordReader&)>& each);

    const nlohmann::ordered_json* Find(std::string_view name, std::string_view& key) const;
    void WarnMismatch(std::string_view key, std::string_view expected, std::string_view found) const;

    std::string_view resource;
    std::size_t position;
    const nlohmann::ordered_json& object;
};

template <DBRecord Record>
std::vector<Record> DBRecordReader::ReadTable(std::string_view resource, const std::string* text) {
    std::vector<Record> records;
    ForEachRecord(resource, text, [&records](const DBRecordReader& reader) {
        Record& record = records.emplace_back();
        std::apply([&](const auto&... field) { (reader.Read(field.name, record.*field.member), ...); },
                   Record::Fields());
    });
    return records;
}

}  // namespace vestiqora
