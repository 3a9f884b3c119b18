#pragma once
// Encoding and decoding of flat JSON records described by a field table.
// Encoding keeps the table's key order. Decoding matches keys regardless of
// letter case, ignores keys the record lacks and leaves missing fields empty,
// zero or false.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "Error.hpp"

namespace certkeep {

using Json = nlohmann::ordered_json;

template <class R>
struct FieldRef {
    std::string_view key;
    std::variant<std::string R::*, std::int64_t R::*, bool R::*> member;
};

// Far above any real record (a list of flat records nests two levels): a
// deeper answer is malformed, so that a few megabytes of brackets cannot take
// hundreds of megabytes to decode.
inline constexpr int kMaxJsonDepth = 64;

namespace json_detail {

bool keysMatch(std::string_view a, std::string_view b);
std::string kindOf(const Json& value);
Error typeMismatch(std::string_view record, std::string_view key, const Json& value, std::string_view wanted);
// Parses text; the error carries the parser's message without its internal prefix.
Expected<Json> parse(std::string_view text);
std::string dump(const Json& value, int indent);

template <class R>
MaybeError assign(R& record, const FieldRef<R>& field, const Json& value) {
    if (value.is_null()) return std::nullopt;
    if (auto text = std::get_if<std::string R::*>(&field.member)) {
        if (!value.is_string()) return typeMismatch(R::kName, field.key, value, "string");
        record.*(*text) = value.template get<std::string>();
    } else if (auto number = std::get_if<std::int64_t R::*>(&field.member)) {
        if (value.is_number_integer() && !(value.is_number_unsigned() && value.template get<std::uint64_t>() >
                                                                             static_cast<std::uint64_t>(INT64_MAX))) {
            record.*(*number) = value.template get<std::int64_t>();
        } else {
            return typeMismatch(R::kName, field.key, value, "int64");
        }
    } else if (auto flag = std::get_if<bool R::*>(&field.member)) {
        if (!value.is_boolean()) return typeMismatch(R::kName, field.key, value, "bool");
        record.*(*flag) = value.template get<bool>();
    }
    return std::nullopt;
}

}  // namespace json_detail

template <class R>
Json toJson(const R& record) {
    Json object = Json::object();
    for (const auto& field : R::fields()) {
        std::visit([&](auto member) { object[std::string(field.key)] = record.*member; }, field.member);
    }
    return object;
}

// Compact encoding, keys in table order.
template <class R>
std::string encodeCompact(const R& record) {
    return json_detail::dump(toJson(record), -1);
}

template <class R>
Expected<R> decodeFromJson(const Json& value) {
    if (!value.is_object()) {
        return Error("json: cannot unmarshal " + json_detail::kindOf(value) + " into record " + std::string(R::kName));
    }
    R record{};
    MaybeError first;
    for (const auto& [key, item] : value.items()) {
        for (const auto& field : R::fields()) {
            if (!json_detail::keysMatch(key, field.key)) continue;
            auto failure = json_detail::assign(record, field, item);
            if (failure && !first) first = std::move(failure);
            break;
        }
    }
    if (first) return *first;
    return record;
}

template <class R>
Expected<R> decodeRecord(std::string_view text) {
    auto parsed = json_detail::parse(text);
    if (!parsed) return parsed.error();
    return decodeFromJson<R>(*parsed);
}

// A JSON array of records (null decodes as an empty list).
template <class R>
Expected<std::vector<R>> decodeRecordList(std::string_view text) {
    auto parsed = json_detail::parse(text);
    if (!parsed) return parsed.error();
    std::vector<R> records;
    if (parsed->is_null()) return records;
    if (!parsed->is_array()) {
        return Error("json: cannot unmarshal " + json_detail::kindOf(*parsed) + " into a list of " +
                     std::string(R::kName));
    }
    for (const auto& item : *parsed) {
        auto record = decodeFromJson<R>(item);
        if (!record) return record.error();
        records.push_back(std::move(*record));
    }
    return records;
}

}  // namespace certkeep
