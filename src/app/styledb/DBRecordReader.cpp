/*
 * Turns the JSON text of a table into one reader per object and copies single members of that
 * object into typed fields. ForEachRecord checks the shape of the whole table before its first
 * callback. Each Read overload then looks its member up with Find and either assigns a value of
 * the fitting JSON kind or reports through WarnMismatch. A reader holds only a view of the
 * resource name and a reference into the parsed document, so it must not outlive the callback that
 * receives it.
 */
#include "app/styledb/DBRecordReader.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "codec/Json.h"
#include "engine/runtime/Logger.h"

namespace vestiqora {
namespace {

// Members kept in file order, so that "the first member matching without
// regard to case" means first in the file, not first alphabetically.
using Json = nlohmann::ordered_json;

// Folds only A to Z, so the result does not depend on the locale and the bytes of non-ASCII text
// have to match exactly.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, {}, lower, lower);
}

// "an integer", "a string", ...: what the log line says was found.
std::string_view Describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a real number";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        default:
            return "an unsupported value";
    }
}

std::string Concat(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (auto part : parts) text += part;
    return text;
}

void TableError(std::string_view resource, std::string_view problem) {
    engine::Logger::LogError(Concat({resource, problem, "; the table is left empty"}));
}

}  // namespace

void DBRecordReader::ForEachRecord(std::string_view resource, const std::string* text,
                                   const std::function<void(const DBRecordReader&)>& each) {
    if (!text) {
        TableError(resource, ": resource not found");
        return;
    }
    std::string error;
    auto parsed = codec::ParseJson<Json>(*text, error);
    if (!parsed) {
        TableError(resource, Concat({": not valid JSON (", error, ")"}));
        return;
    }
    const Json& table = *parsed;
    if (!table.is_array()) {
        TableError(resource, Concat({": expected a JSON array of records, found ", Describe(table)}));
        return;
    }
    // A separate pass before the callbacks: for [{...}, 5] it logs one error naming [1] and no
    // record is delivered, where a single loop would already have handed over the first one.
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!table[i].is_object()) {
            TableError(resource,
                       Concat({"[", std::to_string(i), "]: expected an object, found ", Describe(table[i])}));
            return;
        }
    }
    for (std::size_t i = 0; i < table.size(); ++i) each(DBRecordReader(resource, i, table[i]));
}

// On a match, key receives the spelling used in the file, so that a warning names the member as it
// is written there. Without a match key is left alone.
const Json* DBRecordReader::Find(std::string_view name, std::string_view& key) const {
    // The exact spelling wins even over an earlier member: with "Index" before "index" in the
    // file, asking for "index" gives the second.
    if (auto exact = object.find(name); exact != object.end()) {
        key = name;
        return &exact.value();
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (EqualsIgnoringAsciiCase(it.key(), name)) {
            key = it.key();
            return &it.value();
        }
    }
    return nullptr;
}

void DBRecordReader::WarnMismatch(std::string_view key, std::string_view expected,
                                  std::string_view found) const {
    engine::Logger::LogWarning(Concat({resource, "[", std::to_string(position), "].", key, ": expected ",
                                       expected, ", found ", found, "; the field keeps its default"}));
}

void DBRecordReader::Read(std::string_view name, int32_t& value) const {
    std::string_view key;
    const Json* member = Find(name, key);
    if (!member) return;
    // A real number such as 3.0 is refused here instead of being converted. An integer that
    // NumberAs gives no value for falls through to the warning, which then says out of range.
    if (member->is_number_integer()) {
        if (auto number = codec::NumberAs<int32_t>(*member)) {
            value = *number;
            return;
        }
    }
    WarnMismatch(key, "an integer",
                 member->is_number_integer() ? "an integer out of range" : Describe(*member));
}

void DBRecordReader::Read(std::string_view name, float& value) const {
    std::string_view key;
    const Json* member = Find(name, key);
    if (!member) return;
    // No check of the JSON kind comes first, so an integer is not refused for its kind as a real
    // number is in the int32_t overload.
    if (auto number = codec::NumberAs<float>(*member)) {
        value = *number;
        return;
    }
    WarnMismatch(key, "a number", member->is_number() ? "a number out of range" : Describe(*member));
}

void DBRecordReader::Read(std::string_view name, std::string& value) const {
    std::string_view key;
    const Json* member = Find(name, key);
    if (!member) return;
    if (member->is_string()) {
        value = member->get_ref<const std::string&>();
        return;
    }
    WarnMismatch(key, "a string", Describe(*member));
}

void DBRecordReader::Read(std::string_view name, bool& value) const {
    std::string_view key;
    const Json* member = Find(name, key);
    if (!member) return;
    // Numbers and strings are not converted: 1 or "true" leaves the default and logs a warning.
    if (member->is_boolean()) {
        value = member->get<bool>();
        return;
    }
    WarnMismatch(key, "true or false", Describe(*member));
}

}  // namespace vestiqora
