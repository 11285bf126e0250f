/*
 * Converts piece lists to and from JSON and checks the numbers and flags being read. A record's
 * VisitMembers calls these operators member by member. A missing key leaves the field alone, and a
 * bad value is recorded by Fail while the visit goes on.
 */
#include "persistence/RecordJson.h"

#include <limits>

namespace quobble::RecordJson::detail {
namespace {

// 3.0 is refused because it is parsed as floating point, and 2147483648 because it is one past the
// largest value.
bool IsInt32(const nlohmann::json& value) {
    if (!value.is_number_integer()) return false;
    const auto number = value.get<long long>();
    return number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max();
}

}  // namespace

void Writer::operator()(std::string_view name, const PieceList& pieces) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (PuzzlePieceIndex piece : pieces) list.push_back({piece.X(), piece.Y()});
    out_[std::string(name)] = std::move(list);
}

const nlohmann::json* Reader::Find(std::string_view name) const {
    const auto it = in_.find(std::string(name));
    return it == in_.end() ? nullptr : &*it;
}

// The visit continues after a failure, so later ones in this reader leave its first message in
// place.
bool Reader::Fail(std::string message) {
    if (!failed_) error_ = std::move(message);
    failed_ = true;
    return false;
}

void Reader::operator()(std::string_view name, int32_t& number) {
    const nlohmann::json* value = Find(name);
    if (!value) return;
    if (!IsInt32(*value)) {
        Fail("\"" + std::string(name) + "\" must be a 32-bit integer");
        return;
    }
    number = static_cast<int32_t>(value->get<long long>());
}

void Reader::operator()(std::string_view name, bool& flag) {
    const nlohmann::json* value = Find(name);
    if (!value) return;
    if (!value->is_boolean()) {
        Fail("\"" + std::string(name) + "\" must be true or false");
        return;
    }
    flag = value->get<bool>();
}

void Reader::operator()(std::string_view name, PieceList& pieces) {
    const nlohmann::json* value = Find(name);
    if (!value) return;
    const auto bad = [&] { Fail("\"" + std::string(name) + "\" must be a list of [X, Y] pairs of 32-bit integers"); };
    if (!value->is_array()) return bad();
    // Filled apart from the member: in [[3, 5], [1]] the second entry fails and pieces stays as it
    // was.
    PieceList read;
    for (const nlohmann::json& piece : *value) {
        if (!piece.is_array() || piece.size() != 2 || !IsInt32(piece[0]) || !IsInt32(piece[1])) return bad();
        read.emplace_back(piece[0].get<int>(), piece[1].get<int>());
    }
    pieces = std::move(read);
}

}  // namespace quobble::RecordJson::detail
