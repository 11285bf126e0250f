#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "persistence/RecordCodec.h"

// A record as one line of JSON whose keys are its member names, for people inspecting and
// repairing saves: numbers, booleans, objects for nested objects, lists of pieces as [[X, Y], ...].
namespace quobble::RecordJson {

template <RecordObject T>
std::string ToJson(const T& record);

// Sets the record from JSON over its defaults: a missing key keeps the default, an unknown key or
// a value of the wrong type is an error (and leaves the defaults).
template <RecordObject T>
bool FromJson(std::string_view text, T& record, std::string& error);

namespace detail {

class Writer {
public:
    explicit Writer(nlohmann::ordered_json& out) : out_(out) {}
    void operator()(std::string_view name, const int32_t& number) { out_[std::string(name)] = number; }
    void operator()(std::string_view name, const bool& flag) { out_[std::string(name)] = flag; }
    void operator()(std::string_view name, const PieceList& pieces);
    template <RecordObject T>
    void operator()(std::string_view name, const T& object) {
        nlohmann::ordered_json nested = nlohmann::ordered_json::object();
        Writer writer(nested);
        T::VisitMembers(object, writer);
        out_[std::string(name)] = std::move(nested);
    }

private:
    nlohmann::ordered_json& out_;
};

class Reader {
public:
    Reader(const nlohmann::json& in, std::string& error) : in_(in), error_(error) {}
    bool Failed() const { return failed_; }
    // Every key of the object must be a declared member.
    template <RecordObject T>
    bool Read(T& object) {
        T::VisitMembers(object, *this);
        if (failed_) return false;
        for (const auto& [key, value] : in_.items())
            if (!Declared<T>(key)) return Fail("unknown key \"" + key + "\"");
        return true;
    }

    void operator()(std::string_view name, int32_t& number);
    void operator()(std::string_view name, bool& flag);
    void operator()(std::string_view name, PieceList& pieces);
    template <RecordObject T>
    void operator()(std::string_view name, T& object) {
        const nlohmann::json* value = Find(name);
        if (!value) return;
        if (!value->is_object()) {
            Fail("\"" + std::string(name) + "\" must be an object");
            return;
        }
        Reader nested(*value, error_);
        if (!nested.Read(object)) failed_ = true;
    }

private:
    template <RecordObject T>
    static bool Declared(const std::string& key) {
        bool found = false;
        const T sample{};
        T::VisitMembers(sample, [&](std::string_view name, const auto&) { found = found || name == key; });
        return found;
    }
    const nlohmann::json* Find(std::string_view name) const;
    bool Fail(std::string message);

    const nlohmann::json& in_;
    std::string& error_;
    bool failed_ = false;
};

}  // namespace detail

template <RecordObject T>
std::string ToJson(const T& record) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    detail::Writer writer(out);
    T::VisitMembers(record, writer);
    return out.dump();
}

template <RecordObject T>
bool FromJson(std::string_view text, T& record, std::string& error) {
    RecordCodec::SetDefaults(record);
    const nlohmann::json in = nlohmann::json::parse(text, nullptr, false);
    if (in.is_discarded() || !in.is_object()) {
        error = "not a JSON object";
        return false;
    }
    if (detail::Reader(in, error).Read(record)) return true;
    RecordCodec::SetDefaults(record);
    return false;
}

}  // namespace quobble::RecordJson
