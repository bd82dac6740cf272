// The SD-card target's input: the "DirSD" setting and the entries of the
// card's recorder folder, each a kind, a name and its content, as bytes the
// fuzzer can change and the seed maker can write.
//
//   dirSd length (1) | dirSd | { kind (1) | name length (1) | name |
//                                content length (2, LE) | content }...
//
// A kind is taken modulo four; lengths that run past the input are cut.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

enum class EntryKind : std::uint8_t {
    File = 0,   // content: the file's bytes
    Folder = 1, // content unused
    Link = 2,   // content: the name of another entry it points to
    Pipe = 3,   // a named pipe; content unused
};

struct CardEntry {
    EntryKind kind = EntryKind::File;
    std::string name;
    std::string content;
};

struct CardImage {
    std::string dirSd;
    std::vector<CardEntry> entries;
};

inline std::string EncodeCard(const CardImage& card) {
    std::string bytes;
    bytes += static_cast<char>(card.dirSd.size());
    bytes += card.dirSd.substr(0, 255);
    for (const CardEntry& entry : card.entries) {
        bytes += static_cast<char>(entry.kind);
        bytes += static_cast<char>(entry.name.size());
        bytes += entry.name.substr(0, 255);
        const std::string content = entry.content.substr(0, 0xFFFF);
        bytes += static_cast<char>(content.size() & 0xFF);
        bytes += static_cast<char>(content.size() >> 8);
        bytes += content;
    }
    return bytes;
}

inline CardImage DecodeCard(std::string_view bytes) {
    std::size_t at = 0;
    const auto take = [&](std::size_t n) {
        const std::string_view part = bytes.substr(std::min(at, bytes.size()), n);
        at += part.size();
        return std::string(part);
    };
    const auto byte = [&]() -> unsigned {
        return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : 0;
    };
    CardImage card;
    card.dirSd = take(byte());
    while (at < bytes.size()) {
        CardEntry entry;
        entry.kind = static_cast<EntryKind>(byte() % 4);
        entry.name = take(byte());
        const unsigned low = byte();
        entry.content = take(low | byte() << 8);
        card.entries.push_back(std::move(entry));
    }
    return card;
}

} // namespace fuzz
