/*
 * Serves built-in texts from a compile-time table kept in id order, and layers an installable
 * language source over it. FindText asks the installed source first and falls back to the table;
 * LoadText and LoadCountText turn a missing text into an empty string. The source pointer is a
 * single atomic read by any thread, replaced through SetTextSource.
 */
#include "platform/ResourceText.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <string_view>

namespace platform {

namespace {

struct ResourceEntry {
    unsigned id;
    std::string_view text;
};

constexpr ResourceEntry kResourceTexts[] = {
#include "resources/ResourceTexts.inc"
};

// Being constexpr, the check runs inside static_assert at compile time; the >= comparison also
// catches an id listed twice.
constexpr bool IsStrictlyAscending() {
    return std::adjacent_find(std::begin(kResourceTexts), std::end(kResourceTexts),
                              [](const ResourceEntry& a, const ResourceEntry& b) {
                                  return a.id >= b.id;
                              }) == std::end(kResourceTexts);
}

// The look-up is a binary search, so the table must stay in id order.
static_assert(IsStrictlyAscending(),
              "resources/ResourceTexts.inc must list each id once, in ascending order");

// Workers on other threads fetch texts while the interface thread may
// install a language.
std::atomic<const ITextSource*> g_pTextSource{nullptr};

} // namespace

std::optional<std::string> ResourceText(unsigned id) {
    // lower_bound yields the first entry whose id is not below the wanted one, so a hit must still
    // be checked for equality.
    const auto* found = std::lower_bound(
        std::begin(kResourceTexts), std::end(kResourceTexts), id,
        [](const ResourceEntry& entry, unsigned wanted) { return entry.id < wanted; });
    if (found == std::end(kResourceTexts) || found->id != id) {
        return std::nullopt;
    }
    return std::string(found->text);
}

std::vector<unsigned> ResourceTextIds() {
    std::vector<unsigned> ids;
    ids.reserve(std::size(kResourceTexts));
    for (const ResourceEntry& entry : kResourceTexts) {
        ids.push_back(entry.id);
    }
    return ids;
}

void SetTextSource(const ITextSource* source) {
    // The release store pairs with the acquire load in FindText, so a thread that sees the new
    // pointer also sees the source as it was built before being installed.
    g_pTextSource.store(source, std::memory_order_release);
}

std::optional<std::string> FindText(unsigned id) {
    // A source that has no text for this id falls through to the built-in table rather than giving
    // nothing.
    if (const ITextSource* source = g_pTextSource.load(std::memory_order_acquire)) {
        if (std::optional<std::string> text = source->Text(id)) {
            return text;
        }
    }
    return ResourceText(id);
}

std::string LoadText(unsigned id) {
    return FindText(id).value_or(std::string());
}

std::string LoadCountText(std::int64_t count, unsigned oneId, unsigned manyId) {
    // Only exactly 1 chooses oneId; 0 and negative counts take manyId.
    return LoadText(count == 1 ? oneId : manyId);
}

} // namespace platform
