// JSON text of the packet records, and the Base64 wire bodies around it.
// Encoding writes the members in the record's order, compact. Decoding reads
// through ParseJson (depth limit), ignores members the record lacks, keeps
// the default of members the text lacks (or holds as null) and refuses a
// member of the wrong type, naming it.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codec/Base64.h"
#include "codec/Json.h"

namespace vestiqora::codec {

template <class T>
concept PacketRecord = std::default_initializable<T> && requires(T& record) {
    T::Members(record, [](const char*, auto&) {});
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// text as a JSON string. Printable ASCII without quote or backslash (what
// keys, ids and codes are) is copied; anything else is escaped by the JSON
// library, which also replaces bytes that are not UTF-8.
inline void WriteString(std::string& out, std::string_view text) {
    for (const char c : text) {
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
            out += nlohmann::json(std::string(text))
                       .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            return;
        }
    }
    out += '"';
    out += text;
    out += '"';
}

// The value's compact JSON, written straight into out (a server writes one
// for every reply; building a document first cost several times more).
template <class T>
void WriteJson(std::string& out, const T& value) {
    if constexpr (PacketRecord<T>) {
        out += '{';
        bool first = true;
        T::Members(value, [&](const char* name, const auto& member) {
            if (!first) out += ',';
            first = false;
            WriteString(out, name);
            out += ':';
            WriteJson(out, member);
        });
        out += '}';
    } else if constexpr (IsVector<T>::value) {
        out += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i) out += ',';
            WriteJson(out, value[i]);
        }
        out += ']';
    } else if constexpr (std::same_as<T, std::string>) {
        WriteString(out, value);
    } else {
        static_assert(std::same_as<T, int32_t>);
        out += std::to_string(value);
    }
}

template <class T>
bool FromJson(const nlohmann::json& in, T& value, const std::string& path, std::string& error) {
    if (in.is_null()) return true;
    if constexpr (PacketRecord<T>) {
        if (!in.is_object()) {
            error = "'" + path + "' is not an object";
            return false;
        }
        bool ok = true;
        T::Members(value, [&](const char* name, auto& member) {
            if (!ok) return;
            const auto found = in.find(name);
            if (found == in.end()) return;
            ok = FromJson(*found, member, path.empty() ? name : path + "." + name, error);
        });
        return ok;
    } else if constexpr (IsVector<T>::value) {
        if (!in.is_array()) {
            error = "'" + path + "' is not a list";
            return false;
        }
        value.clear();
        value.reserve(in.size());
        for (const auto& element : in) {
            if (element.is_null()) {
                error = "'" + path + "' holds null";
                return false;
            }
            if (!FromJson(element, value.emplace_back(), path + "[]", error)) return false;
        }
        return true;
    } else if constexpr (std::same_as<T, std::string>) {
        if (!in.is_string()) {
            error = "'" + path + "' is not a string";
            return false;
        }
        value = in.get<std::string>();
        return true;
    } else {
        static_assert(std::same_as<T, int32_t>);
        const bool fits =
            (in.is_number_integer() && !in.is_number_unsigned() &&
             in.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
             in.get<int64_t>() <= std::numeric_limits<int32_t>::max()) ||
            (in.is_number_unsigned() && in.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max()));
        if (!fits) {
            error = "'" + path + "' is not a 32-bit integer";
            return false;
        }
        value = in.get<int32_t>();
        return true;
    }
}

}  // namespace detail

// The record's compact JSON text. Strings that are not UTF-8 have their bad
// bytes replaced (the text stays valid JSON).
template <PacketRecord R>
std::string EncodeRecord(const R& record) {
    std::string out;
    detail::WriteJson(out, record);
    return out;
}

// The record mapped from an already parsed document.
template <PacketRecord R>
std::optional<R> RecordFromJson(const nlohmann::json& doc, std::string& error) {
    if (!doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    R record;
    if (!detail::FromJson(doc, record, "", error)) return std::nullopt;
    return record;
}

template <PacketRecord R>
std::optional<R> DecodeRecord(std::string_view text, std::string& error) {
    const auto doc = ParseJson(text, error);
    if (!doc) return std::nullopt;
    return RecordFromJson<R>(*doc, error);
}

// A request or reply body: Base64 of the record's JSON text.
template <PacketRecord R>
std::string EncodeWireBody(const R& record) {
    return EncodeBase64(EncodeRecord(record));
}

template <PacketRecord R>
std::optional<R> DecodeWireBody(std::string_view body, std::string& error) {
    const auto text = DecodeBase64(body, error);
    if (!text) return std::nullopt;
    return DecodeRecord<R>(*text, error);
}

}  // namespace vestiqora::codec
