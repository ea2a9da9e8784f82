// One column of a style table: the member name used in the JSON files and the
// record field it fills. Each record type lists its columns once, in Fields(),
// and the table reader works from that list alone.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

namespace vestiqora {

// The value kinds the table files can hold.
template <class Value>
concept DBValue = std::same_as<Value, int32_t> || std::same_as<Value, float> ||
    std::same_as<Value, std::string> || std::same_as<Value, bool>;

template <class Record, DBValue Value>
struct DBField {
    std::string_view name;
    Value Record::*member;
};

template <class Record, class Value>
DBField(std::string_view, Value Record::*) -> DBField<Record, Value>;

// A record type that can be read from a style table.
template <class Record>
concept DBRecord = std::default_initializable<Record> && requires {
    std::tuple_size<decltype(Record::Fields())>::value;
};

}  // namespace vestiqora
