/*
 * Saves a folder's record summaries to one file and restores them, so unchanged record files need
 * not be read again. SummaryCacheBytes writes, low byte first, a magic text, the folder, the entry
 * count and, for each file, its name, stamp, header bytes and compacted memo. It ends with a
 * 64-bit FNV-1a checksum of everything before it. ParseSummaryCache checks that checksum first,
 * then walks the same layout with a bounds-checked Reader; any mismatch leaves the summaries empty
 * for the folder. WriteSummaryCache makes the cache's folder and replaces the file atomically.
 */
#include "records/SummaryCache.h"

#include "platform/Files.h"
#include "records/RecordFormat.h"

#include <cstring>
#include <optional>

namespace records {

namespace {

constexpr std::string_view kCacheMagic = "RHYSUMS1";
// A cache of a million records is about 150 MB; anything larger is no
// cache of ours.
constexpr std::size_t kMaxCacheBytes = 256u * 1024 * 1024;
// Limits on the entry count and the folder's length, checked before either value is used.
constexpr std::uint32_t kMaxEntries = 2000000;
constexpr std::size_t kMaxName = 4096;

std::uint64_t Fnv1a(std::span<const std::uint8_t> bytes) {
    // 64-bit FNV-1a: start from the offset basis, then for each byte XOR it in and multiply by the
    // prime, wrapping modulo 2^64.
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::uint8_t b : bytes) {
        hash ^= b;
        hash *= 1099511628211ull;
    }
    return hash;
}

class Writer {
public:
    void Bytes(std::span<const std::uint8_t> bytes) { m_out.append(bytes.begin(), bytes.end()); }
    void Text(std::string_view text) { m_out.append(text); }
    template <typename T> void Number(T value) {
        // Low byte first: a uint16_t 0x1234 goes out as 0x34 then 0x12, and a negative int64 is
        // written as its two's complement.
        auto bits = static_cast<std::uint64_t>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i, bits >>= 8)
            m_out.push_back(static_cast<char>(bits & 0xFF));
    }
    std::string& Out() { return m_out; }

private:
    std::string m_out;
};

// Reads a cache's bytes front to back, never past their end.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    std::optional<std::span<const std::uint8_t>> Bytes(std::size_t n) {
        if (n > m_bytes.size())
            return std::nullopt;
        const auto part = m_bytes.first(n);
        m_bytes = m_bytes.subspan(n);
        return part;
    }
    template <typename T> std::optional<T> Number() {
        const auto part = Bytes(sizeof(T));
        if (!part)
            return std::nullopt;
        std::uint64_t bits = 0;
        // Rebuilds from the last byte down: for 0x34 0x12, bits become 0x12 and then 0x1234, the
        // inverse of Writer::Number.
        for (std::size_t i = sizeof(T); i-- > 0;)
            bits = (bits << 8) | (*part)[i];
        return static_cast<T>(bits);
    }
    std::optional<std::string> Text(std::size_t n) {
        const auto part = Bytes(n);
        if (!part)
            return std::nullopt;
        return std::string(part->begin(), part->end());
    }
    bool AtEnd() const { return m_bytes.empty(); }

private:
    std::span<const std::uint8_t> m_bytes;
};

// The memo block is 660 bytes of which a memo fills a few: only the codes
// and texts are kept.
void WriteMemo(Writer& out, std::span<const std::uint8_t> block) {
    for (std::size_t k = 0; k < kMemoItemCount; ++k) {
        const std::size_t at = MemoItemOffset(k);
        // A stored length beyond the item's text room is clamped so the copy never leaves the
        // item; ReadMemo refuses anything larger.
        const std::size_t length = std::min<std::size_t>(ReadLe16(block, at + 2), kMemoItemTextMax);
        out.Number(ReadLe16(block, at));
        out.Number(static_cast<std::uint8_t>(length));
        out.Bytes(block.subspan(at + kMemoItemTextOffset, length));
    }
    const std::size_t length =
        std::min<std::size_t>(ReadLe16(block, kOffMemoCommentLength), kMemoCommentMax);
    out.Number(static_cast<std::uint16_t>(length));
    out.Bytes(block.subspan(kOffMemoComment, length));
}

bool ReadMemo(Reader& in, std::array<std::uint8_t, kMemoBlockSize>& block) {
    // Zeroed first, so every byte not rebuilt from the cache, including text past each length, is
    // zero.
    block.fill(0);
    for (std::size_t k = 0; k < kMemoItemCount; ++k) {
        const std::size_t at = MemoItemOffset(k);
        const auto code = in.Number<std::uint16_t>();
        const auto length = in.Number<std::uint8_t>();
        if (!code || !length || *length > kMemoItemTextMax)
            return false;
        const auto text = in.Bytes(*length);
        if (!text)
            return false;
        WriteLe16(block, at, *code);
        WriteLe16(block, at + 2, *length);
        std::memcpy(block.data() + at + kMemoItemTextOffset, text->data(), text->size());
    }
    const auto length = in.Number<std::uint16_t>();
    if (!length || *length > kMemoCommentMax)
        return false;
    const auto comment = in.Bytes(*length);
    if (!comment)
        return false;
    WriteLe16(block, kOffMemoCommentLength, *length);
    std::memcpy(block.data() + kOffMemoComment, comment->data(), comment->size());
    return true;
}

} // namespace

std::string SummaryCacheBytes(const CFolderSummaries& summaries) {
    Writer out;
    out.Text(kCacheMagic);
    out.Number(static_cast<std::uint32_t>(summaries.Folder().size()));
    out.Text(summaries.Folder());
    out.Number(static_cast<std::uint32_t>(summaries.Entries().size()));
    for (const auto& [name, entry] : summaries.Entries()) {
        // Kept in a local so that the span passed to WriteMemo refers to live bytes.
        const std::string memo = entry.record->GetMemoBytes();
        out.Number(static_cast<std::uint16_t>(name.size()));
        out.Text(name);
        out.Number(entry.stamp.inode);
        out.Number(entry.stamp.size);
        out.Number(entry.stamp.modifiedNs);
        out.Number(entry.stamp.changedNs);
        out.Bytes(entry.record->GetHeaderBytes());
        WriteMemo(out, std::span(reinterpret_cast<const std::uint8_t*>(memo.data()), memo.size()));
    }
    const std::string& bytes = out.Out();
    // The argument is evaluated before the append, so the checksum covers exactly the bytes that
    // precede it.
    out.Number(Fnv1a(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())));
    return std::move(out.Out());
}

bool ParseSummaryCache(std::span<const std::uint8_t> bytes, const std::string& folder,
                       CFolderSummaries& summaries) {
    // Reset first, so every failure below leaves an empty set for this folder, with no entries
    // from an earlier parse or a partial read.
    summaries.Reset(folder);
    if (bytes.size() < kCacheMagic.size() + sizeof(std::uint64_t))
        return false;
    // The last eight bytes are the checksum, and it is checked before any field is trusted.
    const auto body = bytes.first(bytes.size() - sizeof(std::uint64_t));
    Reader check(bytes.subspan(body.size()));
    if (check.Number<std::uint64_t>() != Fnv1a(body))
        return false;
    Reader in(body);
    const auto magic = in.Text(kCacheMagic.size());
    const auto folderLength = in.Number<std::uint32_t>();
    // A cache of another folder is refused, because its names would be joined onto the wrong path.
    if (magic != kCacheMagic || !folderLength || *folderLength > kMaxName ||
        in.Text(*folderLength) != folder)
        return false;
    const auto count = in.Number<std::uint32_t>();
    // Only presence and the limit are tested; a count of zero is valid and yields an empty set.
    if (!count || *count > kMaxEntries)
        return false;
    std::array<std::uint8_t, kMemoBlockSize> memo;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto nameLength = in.Number<std::uint16_t>();
        const auto name = nameLength ? in.Text(*nameLength) : std::nullopt;
        const auto inode = in.Number<std::uint64_t>();
        const auto size = in.Number<std::uint64_t>();
        const auto modified = in.Number<std::int64_t>();
        const auto changed = in.Number<std::int64_t>();
        const auto header = in.Bytes(kHeaderSize);
        // The optionals test only that each field was present, so zero stamp values pass; a name
        // with a slash is refused so the joined path stays inside the folder.
        if (!name || name->empty() || name->find('/') != std::string::npos || !inode || !size ||
            !modified || !changed || !header || !ReadMemo(in, memo)) {
            summaries.Reset(folder);
            return false;
        }
        auto record = std::make_shared<CECGContentsData>();
        record->SetPath(platform::JoinPath(folder, *name));
        if (!record->RestoreSummary(*header, memo)) {
            summaries.Reset(folder);
            return false;
        }
        summaries.Put(*name, {FileStamp{*inode, *size, *modified, *changed}, std::move(record)});
    }
    // Bytes left over mean the count and the content disagree, so the whole cache is refused.
    if (!in.AtEnd()) {
        summaries.Reset(folder);
        return false;
    }
    // Put marked the set changed; clearing that here keeps a cache that was just read from being
    // written back unchanged.
    summaries.MarkSaved();
    return true;
}

bool ReadSummaryCache(const std::string& file, const std::string& folder,
                      CFolderSummaries& summaries) {
    const std::optional<std::string> bytes = platform::ReadWholeFile(file, kMaxCacheBytes);
    if (!bytes) {
        // A file with no readable bytes gives the same empty set for the folder as a damaged
        // cache.
        summaries.Reset(folder);
        return false;
    }
    return ParseSummaryCache(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()), folder,
        summaries);
}

bool WriteSummaryCache(const std::string& file, const CFolderSummaries& summaries) {
    const std::size_t slash = file.rfind('/');
    // A path with no folder part, or one directly under the root, is refused: "/a/b/sums" gives
    // the folder "/a/b", while "/sums" gives none.
    if (slash == std::string::npos || slash == 0)
        return false;
    const std::string folder = file.substr(0, slash);
    if (!platform::CreateFolderTree(folder))
        return false;
    // A run killed while it wrote the cache left its temporary file.
    platform::RemoveStaleTemporaryFiles(folder, ".cache");
    return platform::WriteFileAtomic(file, SummaryCacheBytes(summaries));
}

} // namespace records
