/*
 * Loads one ECG record file into a CECGContentsData, checks it and writes it back. Load opens only
 * regular files and reads them into a fixed buffer. A ByteReader then walks the header, the sample
 * area, the padding and the memo block in that order through SerializeRead, and DecodeArea checks
 * the mark and the checksum before DecodeHeader derives the fields. Faults come back as
 * RecordFault values: Load and LoadBytes log them through LoadFailed, while LoadSummary(bytes)
 * returns them. Summaries drop the packed samples. LoadSamples reads them again only when the file
 * still matches the kept header, and Save writes header, samples, padding and memo through
 * SerializeWrite.
 */
#include "records/ECGContentsData.h"

#include "platform/AppLog.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/ResourceText.h"
#include "platform/UniqueFd.h"
#include "platform/Utf8Text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace records {

// Hands out the bytes of a file read into memory, never past their end.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    // The next n bytes, or nullopt (consuming nothing) when fewer are left.
    std::optional<std::span<const std::uint8_t>> Read(std::size_t n) {
        // On a short read nothing is consumed, so Rest still returns what was left.
        if (n > m_bytes.size()) {
            return std::nullopt;
        }
        const auto part = m_bytes.first(n);
        m_bytes = m_bytes.subspan(n);
        return part;
    }
    std::span<const std::uint8_t> Rest() const { return m_bytes; }

private:
    std::span<const std::uint8_t> m_bytes;
};

namespace {

constexpr unsigned kUnknownTextId = 10018;
constexpr int kScaleNumerator = 9757;
constexpr int kScaleDenominator = 10000;
// Applied after scaling in GetSample, this keeps the low 11 bits, the 0-2047 range that Sample
// promises.
constexpr int kSampleValueMask = 0x7FF;

// Only regular files are opened: a FIFO or device named like a record must
// not block or feed the reader. On failure `fault` and `error` say why.
platform::CUniqueFd OpenRegularFile(const std::string& path, RecordFault& fault, int& error) {
    // O_NONBLOCK keeps the open from waiting on a FIFO, O_NOCTTY keeps a terminal from becoming
    // the controlling one, and O_CLOEXEC keeps the descriptor out of child processes.
    platform::CUniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat st {};
    if (!fd.IsValid() || ::fstat(fd.Get(), &st) != 0) {
        fault = RecordFault::kCannotOpen;
        error = errno;
        return platform::CUniqueFd();
    }
    if (!S_ISREG(st.st_mode)) {
        // error is left as the caller set it, so the log line has no system error text for this
        // fault.
        fault = RecordFault::kNotRegularFile;
        return platform::CUniqueFd();
    }
    return fd;
}

bool HasRecordExtension(std::string_view path) {
    // The match ignores case and needs no dot, so both "a.ECG" and "recg" count as record names.
    return platform::EndsWithNoCase(path, "ecg");
}

bool HoldsData(std::span<const std::uint8_t> bytes) {
    // An empty span holds no data.
    return std::any_of(bytes.begin(), bytes.end(),
                       [](std::uint8_t b) { return b != kPaddingByte; });
}

} // namespace

std::string_view RecordFaultText(RecordFault fault) {
    switch (fault) {
    case RecordFault::kNone:
        return "no fault";
    case RecordFault::kNotRecordName:
        return "not named as a record";
    case RecordFault::kCannotOpen:
        return "cannot be opened";
    case RecordFault::kNotRegularFile:
        return "not a regular file";
    case RecordFault::kCannotRead:
        return "cannot be read";
    case RecordFault::kShortHeader:
        return "shorter than a header";
    case RecordFault::kBadMagic:
        return "no record mark";
    case RecordFault::kTooManySamples:
        return "more samples than a recording holds";
    case RecordFault::kShortSamples:
        return "samples cut short";
    case RecordFault::kBadChecksum:
        return "bad sample checksum";
    case RecordFault::kBadPadding:
        return "bad padding after the samples";
    case RecordFault::kMarkedUnusable:
        return "marked unusable";
    }
    // Reached only for a value outside the enumerators, because the switch names every one of
    // them.
    return "unknown fault";
}

void CECGContentsData::SetPath(const std::string& path) {
    m_strPath = path;
    m_strFileName = platform::BaseName(path);
    m_strSortKey = m_strFileName;
    if (!m_strSortKey.empty() && m_strSortKey.front() == 'd') {
        // Only a lowercase 'd' is changed: "d12.ecg" gets the key "z12.ecg", while "D12.ecg" keeps
        // its own.
        m_strSortKey.front() = 'z';
    }
}

std::string CECGContentsData::GetFileName(int maxLength) const {
    const std::size_t length = platform::CharacterCount(m_strFileName);
    if (maxLength <= 0 || static_cast<std::size_t>(maxLength) >= length) {
        return m_strFileName;
    }
    // Cut at a character boundary so the shortened name stays valid UTF-8.
    const auto keep = static_cast<std::size_t>(std::max(maxLength - 3, 0));
    return std::string(platform::CutToCharacters(m_strFileName, keep)) + "...";
}

// The path, names, sort key, failure count, zoom, list state and sample holds are left alone, so
// they outlive a reload.
void CECGContentsData::Reset() {
    m_nSampleRate = kDefaultSampleRate;
    m_nKind = RecordKind::kEmpty;
    m_tRecorded = 0;
    m_nDeviceValue = 0;
    m_nFilter = 0;
    m_bUndated = 0;
    m_nHeartRate = 0;
    m_nFlags = 0;
    m_nAnalysisClass = 0;
    m_nViewStartMs = m_nViewEndMs = m_nRangeStartMs = m_nRangeEndMs = 0;
    m_bLoaded = 0;
    m_nSampleCount = 0;
    m_pSampleBytes.reset();
    m_bSamplesKept = false;
    m_header.fill(0);
    m_memo = Memo{};
    m_indicators = AnalysisIndicators{};
    m_bUnreadTail = false;
}

void CECGContentsData::Load() {
    // The count has already reached 2 after two logged failures.
    if (m_nLoadFailures > 1) {
        return;
    }
    // Nothing of an earlier load may survive a failed one.
    Reset();
    RecordFault fault = RecordFault::kNone;
    int error = 0;
    // The file is opened before the name is checked, so an unopenable file counts a failure even
    // when its name is no record's.
    const platform::CUniqueFd fd = OpenRegularFile(m_strPath, fault, error);
    if (!fd.IsValid()) {
        LoadFailed(fault, error);
        return;
    }
    if (!HasRecordExtension(m_strPath)) {
        // Not a record file: an empty record, and nothing to hold against it.
        m_bLoaded = 1;
        return;
    }
    // Bytes past kMaxRecordFileSize are never read, and they take no part in the decode.
    std::array<std::uint8_t, kMaxRecordFileSize> buf;
    const auto got = platform::ReadUpTo(fd.Get(), buf);
    if (!got) {
        LoadFailed(RecordFault::kCannotRead, errno);
        return;
    }
    LoadBytes(std::span<const std::uint8_t>(buf.data(), *got));
}

void CECGContentsData::LoadBytes(std::span<const std::uint8_t> bytes) {
    Reset();
    // This cap gives a direct caller the same limit as Load's buffer. A fault is logged without a
    // system error.
    if (const RecordFault damage =
            DecodeBytes(bytes.first(std::min(bytes.size(), kMaxRecordFileSize)), true);
        damage != RecordFault::kNone) {
        LoadFailed(damage);
    }
}

RecordFault CECGContentsData::DecodeBytes(std::span<const std::uint8_t> bytes, bool keepSamples) {
    ByteReader in(bytes);
    const RecordFault damage = SerializeRead(in, keepSamples);
    // This is set even when the decode failed after copying the samples, so a whole load that
    // stopped at the padding or the unusable mark keeps them for good.
    m_bSamplesKept = HasSamples();
    if (damage == RecordFault::kNone) {
        m_bLoaded = 1;
    }
    return damage;
}

void CECGContentsData::LoadSummary() {
    Load();
    // Load read the samples as kept. Clearing the flag lets DropSamples free them, unless a
    // CSampleHold still counts.
    m_bSamplesKept = false;
    DropSamples();
}

RecordFault CECGContentsData::LoadSummary(std::span<const std::uint8_t> bytes) {
    Reset();
    // A non-record name gives a loaded, empty record. It is reported but does not count as a
    // failure, and unlike Load this variant reads no matter how many failures there were.
    if (!HasRecordExtension(m_strPath)) {
        m_bLoaded = 1;
        return RecordFault::kNotRecordName;
    }
    // A view that holds the samples keeps them.
    const RecordFault damage = DecodeBytes(bytes.first(std::min(bytes.size(), kMaxRecordFileSize)),
                                           m_nSampleHolds > 0);
    if (damage != RecordFault::kNone) {
        ++m_nLoadFailures;
    }
    return damage;
}

bool CECGContentsData::WasValidFile() const {
    // m_bLoaded together with kFromFile means DecodeHeader ran, and it runs only after the mark
    // and the checksum passed. A record with bad padding therefore still counts here.
    return m_bLoaded && m_nKind == RecordKind::kFromFile &&
           ReadLe32(m_header, kOffUsableMarker) != kUnusableMarker;
}

bool CECGContentsData::LoadSamples() const {
    if (HasSamples()) {
        return true;
    }
    if (m_nKind != RecordKind::kFromFile || !m_bLoaded) {
        return false;
    }
    RecordFault fault = RecordFault::kNone;
    int error = 0;
    const platform::CUniqueFd fd = OpenRegularFile(m_strPath, fault, error);
    if (!fd.IsValid()) {
        return false;
    }
    // The buffer holds the largest possible header and sample area, so any stored count fits.
    std::array<std::uint8_t, kHeaderSize + SampleAreaSize(kMaxSamples)> buf;
    const auto got = platform::ReadUpTo(fd.Get(), buf);
    const std::size_t areaSize = SampleAreaSize(static_cast<std::uint32_t>(m_nSampleCount));
    // The file must still hold the recording that was loaded: the same
    // header (a memo save keeps it byte for byte) and intact samples.
    if (!got || *got < kHeaderSize + areaSize ||
        !std::equal(m_header.begin(), m_header.end(), buf.begin())) {
        return false;
    }
    const std::span<const std::uint8_t> area(buf.data() + kHeaderSize, areaSize);
    if (SampleChecksum(area) != ReadLe16(m_header, kOffChecksum)) {
        return false;
    }
    // The pointer is mutable, so this const method can fill the cache.
    m_pSampleBytes = std::make_unique_for_overwrite<std::uint8_t[]>(areaSize);
    std::copy(area.begin(), area.end(), m_pSampleBytes.get());
    return true;
}

void CECGContentsData::DropSamples() const {
    // The samples stay while a whole load keeps them or any hold is counted.
    if (!m_bSamplesKept && m_nSampleHolds == 0) {
        m_pSampleBytes.reset();
    }
}

void CECGContentsData::LoadFailed(RecordFault fault, int error) {
    // The count is raised before it is logged, so the second failure's line says 2, and Load reads
    // no more after that.
    ++m_nLoadFailures;
    std::string text = m_strPath + ": not loaded, " + std::string(RecordFaultText(fault));
    if (error != 0) {
        text += " (" + platform::ErrorText(error) + ")";
    }
    text += "; failed loads " + std::to_string(m_nLoadFailures);
    platform::LogAppEvent(platform::AppEvent::Record, text);
}

RecordFault CECGContentsData::SerializeRead(ByteReader& in, bool keepSamples) {
    // This is set before anything is read, so even a file shorter than a header ends as kFromFile.
    // m_bLoaded stays 0 until DecodeHeader runs.
    m_nKind = RecordKind::kFromFile;
    const auto header = in.Read(kHeaderSize);
    if (!header) {
        return RecordFault::kShortHeader;
    }
    std::copy(header->begin(), header->end(), m_header.begin());
    const std::uint32_t n = ReadLe32(m_header, kOffSampleCount);
    // The count is bounded before SampleAreaSize uses it, so the area read is never larger than a
    // recording can be.
    if (n > kMaxSamples) {
        return RecordFault::kTooManySamples;
    }
    const std::size_t areaSize = SampleAreaSize(n);
    const auto area = in.Read(areaSize);
    if (!area) {
        return RecordFault::kShortSamples;
    }
    if (const RecordFault damage = DecodeArea(*area); damage != RecordFault::kNone) {
        return damage;
    }
    // Samples are copied only after the checksum passed.
    if (keepSamples) {
        m_pSampleBytes = std::make_unique_for_overwrite<std::uint8_t[]>(areaSize);
        std::copy(area->begin(), area->end(), m_pSampleBytes.get());
    }

    // From here on a failure keeps the samples: the record stays viewable.
    const auto tail = in.Rest();
    const auto padding = in.Read(PaddingSize(n));
    if (!padding || HoldsData(*padding)) {
        // When the file ends right after the samples, the tail is empty and the flag stays false,
        // so Save may still write the full padding and memo.
        m_bUnreadTail = HoldsData(tail);
        return RecordFault::kBadPadding;
    }
    if (ReadLe32(m_header, kOffUsableMarker) == kUnusableMarker) {
        m_bUnreadTail = HoldsData(in.Rest());
        return RecordFault::kMarkedUnusable;
    }
    // A file that ends after the padding is no fault: the memo stays empty from Reset.
    if (const auto memo = in.Read(kMemoBlockSize)) {
        ReadMemo(*memo);
    }
    return RecordFault::kNone;
}

RecordFault CECGContentsData::DecodeArea(std::span<const std::uint8_t> area) {
    // The mark is checked only here, after the sample area was read. A file with a wrong mark and
    // too few samples is reported by Load as kShortSamples, and by CheckFile as kBadMagic.
    if (ReadLe32(m_header, kOffMagic) != kMagic) {
        return RecordFault::kBadMagic;
    }
    if (SampleChecksum(area) != ReadLe16(m_header, kOffChecksum)) {
        return RecordFault::kBadChecksum;
    }
    DecodeHeader();
    return RecordFault::kNone;
}

void CECGContentsData::DecodeHeader() {
    const std::uint32_t n = ReadLe32(m_header, kOffSampleCount);
    m_tRecorded = ReadLe32(m_header, kOffRecordedTime);
    m_nFlags = ReadLe32(m_header, kOffFlags);
    const std::uint16_t rate = ReadLe16(m_header, kOffSampleRate);
    // A rate of 0 falls back to the default, which also keeps the division below from dividing by
    // zero.
    m_nSampleRate = rate != 0 ? rate : kDefaultSampleRate;
    const unsigned kind = m_header[kOffKind] & 0x03;
    // Kind bits 0 and 3 mark the record undated; 1 and 2 mark it dated.
    m_bUndated = (kind == 0 || kind == 3) ? 1 : 0;
    m_nFilter = m_header[kOffFilter] & 0x03;
    m_nDeviceValue = m_header[kOffDeviceValue] & 0x3F;
    m_indicators = IndicatorsFromFlags(m_nFlags);
    m_nAnalysisClass = static_cast<std::uint16_t>(AnalysisClassOf(m_indicators));
    m_nHeartRate = ReadLe16(m_header, kOffHeartRate);
    m_nSampleCount = static_cast<int>(n);
    // Integer milliseconds, with the count bounded by kMaxSamples. Example: 7000 samples at 200
    // per second give 35000.
    const int durationMs = static_cast<int>(n * 1000 / static_cast<std::uint32_t>(m_nSampleRate));
    m_nViewStartMs = m_nRangeStartMs = 0;
    m_nViewEndMs = m_nRangeEndMs = durationMs;
    // Setting the flag here is what leaves a record loaded, with its samples viewable, when
    // SerializeRead later finds bad padding or the unusable mark.
    m_bLoaded = 1;
}

bool CECGContentsData::RestoreSummary(std::span<const std::uint8_t> header,
                                      std::span<const std::uint8_t> memo) {
    // Every test runs before Reset, so a false return leaves the record untouched. The checksum
    // cannot be tested without samples; LoadSamples tests it when it reads them.
    if (header.size() != kHeaderSize || memo.size() != kMemoBlockSize ||
        ReadLe32(header, kOffMagic) != kMagic || ReadLe32(header, kOffSampleCount) > kMaxSamples ||
        ReadLe32(header, kOffUsableMarker) == kUnusableMarker || !HasRecordExtension(m_strPath)) {
        return false;
    }
    Reset();
    m_nKind = RecordKind::kFromFile;
    std::copy(header.begin(), header.end(), m_header.begin());
    DecodeHeader();
    ReadMemo(memo);
    return true;
}

void CECGContentsData::ReadMemo(std::span<const std::uint8_t> block) {
    for (std::size_t k = 0; k < kMemoItemCount; ++k) {
        const std::size_t at = MemoItemOffset(k);
        // The length is clamped, so the text never runs past its item's space and a stored text
        // never exceeds kMemoItemTextMax bytes.
        const std::size_t length = std::min<std::size_t>(ReadLe16(block, at + 2), kMemoItemTextMax);
        const auto text = block.subspan(at + kMemoItemTextOffset, length);
        m_memo.items[k].nCode = ReadLe16(block, at);
        m_memo.items[k].strText.assign(text.begin(), text.end());
    }
    const std::size_t length =
        std::min<std::size_t>(ReadLe16(block, kOffMemoCommentLength), kMemoCommentMax);
    const auto comment = block.subspan(kOffMemoComment, length);
    m_memo.strComment.assign(comment.begin(), comment.end());
}

RecordFault CECGContentsData::CheckFile() const {
    // Nothing is counted or logged here, and neither padding nor memo is checked.
    if (!HasRecordExtension(m_strPath)) {
        return RecordFault::kNotRecordName;
    }
    RecordFault fault = RecordFault::kNone;
    int error = 0;
    const platform::CUniqueFd fd = OpenRegularFile(m_strPath, fault, error);
    if (!fd.IsValid()) {
        return fault;
    }
    std::array<std::uint8_t, kHeaderSize + SampleAreaSize(kMaxSamples)> buf;
    const auto got = platform::ReadUpTo(fd.Get(), buf);
    if (!got) {
        return RecordFault::kCannotRead;
    }
    if (*got < kHeaderSize) {
        return RecordFault::kShortHeader;
    }
    const std::span<const std::uint8_t> header(buf.data(), kHeaderSize);
    const std::uint32_t n = ReadLe32(header, kOffSampleCount);
    // The mark is checked before the count and the unusable mark, so a file with a wrong mark
    // always gives kBadMagic.
    if (ReadLe32(header, kOffMagic) != kMagic) {
        return RecordFault::kBadMagic;
    }
    if (n > kMaxSamples) {
        return RecordFault::kTooManySamples;
    }
    if (ReadLe32(header, kOffUsableMarker) == kUnusableMarker) {
        return RecordFault::kMarkedUnusable;
    }
    if (*got < kHeaderSize + SampleAreaSize(n)) {
        return RecordFault::kShortSamples;
    }
    const std::span<const std::uint8_t> area(buf.data() + kHeaderSize, SampleAreaSize(n));
    return SampleChecksum(area) == ReadLe16(header, kOffChecksum) ? RecordFault::kNone
                                                                  : RecordFault::kBadChecksum;
}

int CECGContentsData::Save() {
    // An unloaded record, or one without samples, writes nothing and still gives 1.
    if (!m_bLoaded || m_nSampleCount == 0) {
        return 1;
    }
    // A missing file passes this test; only an existing file that cannot be written gives 0.
    if (m_bUnreadTail || (platform::FileExists(m_strPath) && !platform::CanWrite(m_strPath))) {
        return 0;
    }
    // A summary writes back the samples the file holds, once it is sure
    // they are still the ones it loaded.
    const bool borrowed = !HasSamples();
    // This gives 0 when the file no longer holds the loaded header and intact samples.
    if (borrowed && !LoadSamples()) {
        return 0;
    }
    const bool saved = platform::WriteFileAtomic(m_strPath, SerializeWrite());
    if (borrowed) {
        // The samples were borrowed for the write only, and are freed again unless they are kept
        // or held.
        DropSamples();
    }
    return saved ? 1 : 0;
}

std::array<std::uint8_t, kMemoBlockSize> CECGContentsData::MemoBlock() const {
    // The block starts zero-filled, so unused text bytes stay 0. Each memcpy stays in bounds
    // because the ReadMemo clamps and the SetMemoText cut keep every text within its maximum.
    std::array<std::uint8_t, kMemoBlockSize> memo{};
    for (std::size_t k = 0; k < kMemoItemCount; ++k) {
        const std::size_t at = MemoItemOffset(k);
        const std::string& text = m_memo.items[k].strText;
        WriteLe16(memo, at, m_memo.items[k].nCode);
        WriteLe16(memo, at + 2, static_cast<std::uint16_t>(text.size()));
        std::memcpy(memo.data() + at + kMemoItemTextOffset, text.data(), text.size());
    }
    WriteLe16(memo, kOffMemoCommentLength, static_cast<std::uint16_t>(m_memo.strComment.size()));
    std::memcpy(memo.data() + kOffMemoComment, m_memo.strComment.data(), m_memo.strComment.size());
    return memo;
}

std::string CECGContentsData::GetMemoBytes() const {
    const auto memo = MemoBlock();
    return std::string(memo.begin(), memo.end());
}

std::string CECGContentsData::SerializeWrite() const {
    const auto n = static_cast<std::uint32_t>(m_nSampleCount);
    const std::size_t areaSize = SampleAreaSize(n);
    const auto memo = MemoBlock();
    std::string out;
    out.reserve(MemoBlockOffset(n) + kMemoBlockSize);
    out.append(m_header.begin(), m_header.end());
    // HasSamples must be true here; Save ensures it by reading them first.
    out.append(m_pSampleBytes.get(), m_pSampleBytes.get() + areaSize);
    out.append(PaddingSize(n), static_cast<char>(kPaddingByte));
    // The layout is header, samples, padding, memo, the same order SerializeRead reads.
    out.append(memo.begin(), memo.end());
    return out;
}

std::uint16_t CECGContentsData::GetRecordNumber() const {
    return ReadLe16(m_header, kOffRecordNumber);
}

CECGContentsData::Sample CECGContentsData::GetSample(int i) const {
    if (m_nKind != RecordKind::kFromFile || i < 0 || i >= m_nSampleCount || !HasSamples()) {
        return {-1, -1};
    }
    const std::span<const std::uint8_t> area(m_pSampleBytes.get(), SampleAreaSize(m_nSampleCount));
    const int raw = UnpackSample(area, static_cast<std::size_t>(i));
    // Example: a raw value of 1000 gives 1000 × 9757 / 10000 = 975 in integer arithmetic. The mask
    // then keeps the low 11 bits.
    return {i + 1, (raw * kScaleNumerator / kScaleDenominator) & kSampleValueMask};
}

std::string CECGContentsData::GetDurationText() const {
    const double seconds = static_cast<double>(m_nSampleCount) / m_nSampleRate;
    // With no samples the seconds are 0, and the text for "Unknown" is given; 1000 seconds or more
    // gives the same text. Below that, at most "999.9" fits the 16 characters.
    if (seconds > 0 && seconds < 1000) {
        // to_chars ignores the process locale: always a '.' decimal point.
        char text[16];
        const auto end =
            std::to_chars(std::begin(text), std::end(text), seconds, std::chars_format::fixed, 1);
        return std::string(text, end.ptr);
    }
    return platform::LoadText(kUnknownTextId);
}

bool CECGContentsData::GetIndicator(int i) const {
    // The numbers are 1-based, matching I1 to I5.
    switch (i) {
    case 1:
        return m_indicators.fastRate;
    case 2:
        return m_indicators.slowRate;
    case 3:
        return m_indicators.irregularBeats;
    case 4:
        return m_indicators.irregularWave;
    case 5:
        return m_indicators.notAnalysable;
    default:
        return false;
    }
}

std::string CECGContentsData::GetComment() const {
    // The memo keeps the file's UTF-16LE bytes; they are turned into UTF-8 only when read.
    return platform::Utf16LeToUtf8(m_memo.strComment);
}

std::string CECGContentsData::MemoText(MemoItem item) const {
    return platform::Utf16LeToUtf8(m_memo.items[item].strText);
}

void CECGContentsData::SetMemoText(MemoItem item, std::string_view text) {
    // A character whose surrogate pair would straddle the limit is left out whole.
    m_memo.items[item].strText =
        platform::Utf8ToUtf16Le(platform::CutToUtf16Units(text, kMemoItemTextMax / 2));
}

void CECGContentsData::SetImageSlot(int slot) {
    m_nImageSlot = slot;
    // The flag is set apart from the slot value, so a slot is known to be set whatever number it
    // holds; ForgetImageSlot puts it back to -1.
    m_bImageSlotSet = 1;
}

} // namespace records
