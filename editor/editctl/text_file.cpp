// Loading and saving the text, and noticing a file changed behind its back.
// Files end their lines with LF, CR LF or a CR alone (line_end.h); in the
// text every line ends with CR.
#include "editor/editctl/text_editing.h"

#include "editor/editctl/text_document.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "editor/editctl/break_count.h"
#include "editor/editctl/byte_scan.h"
#include "editor/editctl/file_store.h"
#include "editor/editctl/line_end.h"

const char* const kChangedOnDiskText = "This file has been changed externaly!\n      Load again?";
const char* const kMovedOrDeletedText = "This file has been moved or deleted!\n     Save again under the known name?";
const char* const kControlBytesText =
    "This file holds bytes with the codes 0, 1 or 2, which the editor keeps for the end of its text, tab fill "
    "and soft line breaks and would not save again.\nThe file was not loaded.";

// Files whose first block holds no CR have LF-only line ends. A first
// block without any line end (its first line is longer) says nothing: the
// first line end after it decides, so that a long first line does not
// turn a file's CR LF or CR line ends into LFs at its next save.
static const size_t kLineEndProbe = 32777;

namespace {

enum class LineEndKind { None, Lf, Cr };

LineEndKind first_line_end(const uint8_t* data, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == kCarriageReturn)
            return LineEndKind::Cr;
        if (data[i] == kLineFeed)
            return LineEndKind::Lf;
    }
    return LineEndKind::None;
}

// The first block's answer; None while it holds no line end.
LineEndKind probe_line_ends(const uint8_t* data, size_t size)
{
    const size_t n = std::min(size, kLineEndProbe);
    if (std::memchr(data, kCarriageReturn, n))
        return LineEndKind::Cr;
    return std::memchr(data, kLineFeed, n) ? LineEndKind::Lf : LineEndKind::None;
}

} // namespace

bool HasLfOnlyLineEnds(const uint8_t* data, size_t size)
{
    if (!data || size == 0)
        return false;
    LineEndKind kind = probe_line_ends(data, size);
    if (kind == LineEndKind::None && size > kLineEndProbe)
        kind = first_line_end(data + kLineEndProbe, size - kLineEndProbe);
    return kind != LineEndKind::Cr;
}

bool FileHasLfOnlyLineEnds(const char* path)
{
    FILE* f = path && *path ? std::fopen(path, "rb") : nullptr;
    if (!f)
        return false;
    std::vector<uint8_t> block(kLineEndProbe);
    const size_t got = std::fread(block.data(), 1, block.size(), f);
    LineEndKind kind = probe_line_ends(block.data(), got);
    // Read on only as far as the first line end.
    for (size_t more = got; kind == LineEndKind::None && more > 0;) {
        more = std::fread(block.data(), 1, block.size(), f);
        kind = first_line_end(block.data(), more);
    }
    std::fclose(f);
    // An empty file has no style of its own, as HasLfOnlyLineEnds says.
    return got > 0 && kind != LineEndKind::Cr;
}

namespace {

// The place of the first byte below 14 in a word (every byte the loader
// treats apart is one), 8 when there is none.
inline size_t first_low_byte(uint64_t w)
{
    const uint64_t low = byte_scan::word_low_marks(w);
    return low ? static_cast<size_t>(__builtin_ctzll(low)) / 8 : 8;
}

// Turns file lines into the text model in a buffer of the store's kind:
// CR line ends, CRs inside a line dropped, tabs with their fill bytes,
// long lines cut into pieces joined by soft breaks (as appending the lines
// one by one would put them). The breaks are counted per chunk of the
// store on the way.
class CTextLoader {
public:
    CTextLoader(int tabWidth) : tw_(tabWidth)
    {
        for (int b = 0; b < 256; ++b) {
            stop_[b] = b == 0 || b == kFillByte || b == kSoftBreak || b == kTab || b == kCarriageReturn;
            kind_[b] = b == kCarriageReturn ? kDropped
                       : b == kTab      ? kTabByte
                       : b == kLineFeed ? kLineEnd
                       : stop_[b]       ? kReserved
                                        : kKept;
        }
    }
    ~CTextLoader() { CTextStore::FreeBytes(text_); }

    // Reads the whole file; false when it could not be read, memory ran
    // out (noMemory_) or it holds a byte 0, 1 or 2 (refused_).
    bool Run(file_store_reader& file, CColorEditHost& host);

    uint8_t* text_ = nullptr;
    uint32_t capacity_ = 0;
    size_t out_ = 0;
    uint32_t lines_ = 0;
    bool tabs_ = false;
    bool wrapped_ = false; // a line was cut into soft-broken pieces
    // The first line end of the file: a lone CR makes the file one with
    // CR line ends, which it is saved with again.
    enum { kNoEnd, kLineFeedEnd, kLoneCR } firstEnd_ = kNoEnd;
    bool refused_ = false;
    bool noMemory_ = false;
    std::vector<int> cr_, soft_;
    // Tab fill bytes and tabs of every piece of kChunkSize, counted as they
    // are written.
    std::vector<int> fill_, tab_;

private:
    bool Room(size_t more);
    bool Start(int64_t size, const uint8_t* first, size_t n);
    bool Piece(const uint8_t* p, size_t n, uint8_t prefix);
    bool Line(const uint8_t* p, size_t len);
    bool Feed(const uint8_t* p, size_t n, bool end, size_t& used);
    size_t ShortLines(const uint8_t* p, size_t pos, size_t n);
    bool longRun_ = false; // the pieces of a long line are being made
    // A tab at o with fill bytes behind it up to o + width.
    void CountTab(size_t o, size_t width)
    {
        const size_t C = CTextStore::kChunkSize;
        const size_t k = o / C, last = (o + width - 1) / C;
        if (fill_.size() <= last) {
            fill_.resize(last + 1, 0);
            tab_.resize(fill_.size(), 0);
        }
        ++tab_[k];
        if (k == last) {
            fill_[k] += static_cast<int>(width - 1);
            return;
        }
        for (size_t at = o + 1, end = o + width; at < end;) {
            size_t j = at / C;
            size_t take = std::min(end, (j + 1) * C) - at;
            fill_[j] += static_cast<int>(take);
            at += take;
        }
    }
    // Everything from o on was taken back: the counts of its pieces again.
    void UncountFrom(size_t o, size_t reach)
    {
        const size_t C = CTextStore::kChunkSize;
        size_t k = o / C;
        for (size_t j = k; j < fill_.size() && j <= reach / C; ++j)
            fill_[j] = tab_[j] = 0;
        if (k < fill_.size()) {
            fill_[k] = break_count::count_byte(text_ + k * C, static_cast<int>(o - k * C), kFillByte);
            tab_[k] = break_count::count_byte(text_ + k * C, static_cast<int>(o - k * C), kTab);
        }
    }
    void Break(uint8_t b)
    {
        size_t chunk = out_ / CTextStore::kChunkSize;
        std::vector<int>& count = b == kCarriageReturn ? cr_ : soft_;
        if (count.size() <= chunk)
            count.resize(chunk + 1, 0);
        ++count[chunk];
        text_[out_++] = b;
    }

    int tw_;
    bool stop_[256];
    // What the bytes are to ShortLines.
    enum Kind : uint8_t { kKept, kDropped, kTabByte, kLineEnd, kReserved };
    uint8_t kind_[256];
};

// Room for more bytes (and the zero behind them): a buffer grown by half,
// zero again behind the text.
bool CTextLoader::Room(size_t more)
{
    if (out_ + more < capacity_)
        return true;
    uint64_t want = (static_cast<uint64_t>(out_ + more) * 3 / 2 / kCapacityStep + 1) * kCapacityStep;
    if (want >= 0x7FFE0000u)
        return false;
    uint8_t* bigger = CTextStore::AllocZeroed(static_cast<uint32_t>(want));
    if (!bigger)
        return false;
    std::memcpy(bigger, text_, out_);
    CTextStore::FreeBytes(text_);
    text_ = bigger;
    capacity_ = static_cast<uint32_t>(want);
    return true;
}

bool CTextLoader::Piece(const uint8_t* p, size_t n, uint8_t prefix)
{
    // At most every byte a whole tab, the prefix, and a word written ahead.
    // Without that much room, each tab makes sure of its own.
    const bool tight = !Room(n * static_cast<size_t>(tw_) + 1 + 8);
    if (tight && !Room(n + 1 + 8)) {
        noMemory_ = true;
        return false;
    }
    if (lines_ != 0)
        Break(prefix);
    ++lines_;
    const size_t lineStart = out_;
    const bool pow2 = (tw_ & (tw_ - 1)) == 0;
    // In locals: the bytes written cannot be taken for the members.
    uint8_t* t = text_;
    size_t out = out_;
    size_t i = 0;
    while (i < n) {
        uint8_t b;
        if (i + 8 <= n) {
            // A word goes over whole; it counts up to its first low byte.
            uint64_t w = break_count::load8(p + i);
            std::memcpy(t + out, &w, 8);
            const size_t k = first_low_byte(w);
            if (k == 8) {
                i += 8;
                out += 8;
                continue;
            }
            i += k;
            out += k;
            b = p[i];
            if (!stop_[b]) {
                ++i;
                ++out; // a low byte kept as it is (form feed and the like)
                continue;
            }
        } else {
            b = p[i];
            if (!stop_[b]) {
                t[out++] = b;
                ++i;
                continue;
            }
        }
        ++i;
        if (b == kCarriageReturn)
            continue;
        if (b != kTab) {
            refused_ = true;
            out_ = out;
            return false;
        }
        tabs_ = true;
        const size_t col = out - lineStart;
        const size_t fill = static_cast<size_t>(tw_) - (pow2 ? col & static_cast<size_t>(tw_ - 1)
                                                              : col % static_cast<size_t>(tw_));
        if (tight) {
            out_ = out;
            if (!Room(fill + (n - i) + 1 + 8)) {
                noMemory_ = true;
                return false;
            }
            t = text_;
        }
        CountTab(out, fill);
        t[out++] = kTab;
        for (size_t f = 1; f < fill; ++f)
            t[out++] = kFillByte;
    }
    // Nothing written ahead stays behind the text.
    const uint64_t zero = 0;
    std::memcpy(t + out, &zero, 8);
    out_ = out;
    return true;
}

// A first guess of the room from the tabs of the first block.
bool CTextLoader::Start(int64_t size, const uint8_t* first, size_t n)
{
    size_t tabs = 0;
    for (size_t i = 0; i < n; ++i)
        tabs += first[i] == kTab;
    uint64_t total = static_cast<uint64_t>(std::max<int64_t>(size, static_cast<int64_t>(n)));
    uint64_t guess = total + (n ? total * tabs / n * static_cast<uint64_t>(tw_) : 0) + total / 16 + 2;
    guess = std::min<uint64_t>(guess, 0x7FF00000u);
    capacity_ = static_cast<uint32_t>((guess / kCapacityStep + 1) * kCapacityStep);
    text_ = CTextStore::AllocZeroed(capacity_);
    noMemory_ = !text_;
    // About as many bytes as the file holds will be written.
    CTextStore::Prefault(text_, static_cast<size_t>(std::min<uint64_t>(total, capacity_)));
    return text_ != nullptr;
}

// A whole line of the file (its line end removed): one piece, or the
// pieces of a long line, of which some may have been made already.
bool CTextLoader::Line(const uint8_t* p, size_t len)
{
    if (!longRun_ && len < static_cast<size_t>(kAppendLineLimit))
        return Piece(p, len, kCarriageReturn);
    for (size_t k = 0; k < len; k += kLongLineWrap) {
        if (!Piece(p + k, std::min(static_cast<size_t>(kLongLineWrap), len - k),
                   longRun_ ? kSoftBreak : kCarriageReturn))
            return false;
        longRun_ = true;
    }
    wrapped_ = true;
    longRun_ = false;
    return true;
}

// Takes the whole lines of p[pos, n) that are short (one piece each), in
// one pass over the bytes, a step of them at a time, as Piece would make
// them; returns where it stopped: at the start of the first line it leaves
// to the line by line way (unfinished in p, long, holding a byte 0, 1 or
// 2, or reaching too near the end of the buffer). p has a step of bytes
// readable behind n.
size_t CTextLoader::ShortLines(const uint8_t* p, size_t pos, size_t n)
{
    using byte_scan::kStep;
    const size_t limit = static_cast<size_t>(kAppendLineLimit);
    const size_t tw = static_cast<size_t>(tw_);
    const bool pow2 = (tw & (tw - 1)) == 0;
    // The most a step writes behind the place of its first byte: every
    // byte a whole tab, a line's break, and the bytes written ahead (in 64
    // bits: a tab may be wide).
    const uint64_t stepRoom = (kStep + 1) * static_cast<uint64_t>(tw) + 4 * kStep;
    if (cr_.size() <= capacity_ / CTextStore::kChunkSize)
        cr_.resize(capacity_ / CTextStore::kChunkSize + 1, 0);
    if (fill_.size() <= capacity_ / CTextStore::kChunkSize) {
        fill_.resize(capacity_ / CTextStore::kChunkSize + 1, 0);
        tab_.resize(fill_.size(), 0);
    }
    int* fills = fill_.data();
    int* tabCounts = tab_.data();
    static const uint8_t kTabFill[8] = {kTab, kFillByte, kFillByte, kFillByte,
                                        kFillByte, kFillByte, kFillByte, kFillByte};
    static const uint8_t kFill[8] = {kFillByte, kFillByte, kFillByte, kFillByte,
                                     kFillByte, kFillByte, kFillByte, kFillByte};
    uint8_t* t = text_;
    int* crs = cr_.data();

    // The line being made: where it starts in p, where its break and its
    // first byte went in the text, and whether it has a break.
    size_t lineIn = pos, lineOut = out_, lineStart = out_;
    bool broke = false;
    // The byte of p at q goes to the text at q + delta, a delta that moves
    // at every tab and CR; deltaMax is the largest it was in the line.
    ptrdiff_t delta = 0, deltaMax = 0;
    auto begin_line = [&](size_t o) {
        lineOut = o;
        broke = lines_ != 0;
        if (broke) {
            ++crs[o / CTextStore::kChunkSize];
            t[o++] = kCarriageReturn;
        }
        ++lines_;
        lineStart = o;
        delta = static_cast<ptrdiff_t>(o) - static_cast<ptrdiff_t>(lineIn);
        deltaMax = delta;
    };
    auto to = [&](size_t q) { return static_cast<size_t>(static_cast<ptrdiff_t>(q) + delta); };
    begin_line(out_);
    size_t i = pos;
    for (;;) {
        if (i + kStep > n || i - lineIn > limit + 1 || to(i) + stepRoom >= capacity_)
            goto leave; // unfinished here, a long line, or too near the end of the buffer
        byte_scan::copy_step(t + to(i), p + i);
        for (byte_scan::Marks m = byte_scan::low_marks(p + i); m; m &= m - 1) {
            const size_t q = i + byte_scan::first_mark(m);
            switch (kind_[p[q]]) {
            case kKept:
                continue;
            case kDropped:
                if (q + 1 >= n)
                    goto leave; // whether a line feed follows is not known yet
                if (line_end::length_at(p, q, n) == 1) {
                    // A CR alone ends a line, and stands for its break.
                    if (firstEnd_ == kNoEnd)
                        firstEnd_ = kLoneCR;
                    if (q - lineIn >= limit)
                        goto leave;
                    lineIn = q + 1;
                    begin_line(to(q));
                    continue;
                }
                --delta;
                break;
            case kTabByte: {
                const size_t o = to(q);
                const size_t col = o - lineStart;
                const size_t fill = tw - (pow2 ? col & (tw - 1) : col % tw);
                std::memcpy(t + o, kTabFill, 8);
                for (size_t f = 8; f < fill; f += 8)
                    std::memcpy(t + o + f, kFill, 8);
                {
                    // Mostly the tab and its fill lie in one piece.
                    const size_t k = o / CTextStore::kChunkSize;
                    if (k == (o + fill - 1) / CTextStore::kChunkSize) {
                        ++tabCounts[k];
                        fills[k] += static_cast<int>(fill - 1);
                    } else {
                        CountTab(o, fill);
                    }
                }
                tabs_ = true;
                delta += static_cast<ptrdiff_t>(fill) - 1;
                deltaMax = std::max(deltaMax, delta);
                break;
            }
            case kLineEnd: {
                if (firstEnd_ == kNoEnd)
                    firstEnd_ = kLineFeedEnd;
                size_t len = q - lineIn;
                if (len > 0 && p[q - 1] == kCarriageReturn)
                    --len;
                if (len >= limit)
                    goto leave;
                // The line is taken; its line end becomes the next one's break.
                lineIn = q + 1;
                begin_line(to(q));
                continue;
            }
            default:
                goto leave; // a byte 0, 1 or 2: refused line by line
            }
            // The rest of the step to its new place.
            byte_scan::copy_step(t + to(q + 1), p + q + 1);
        }
        i += kStep;
    }
leave:
    // The line is made again line by line: nothing of it stays.
    {
        --lines_;
        if (broke)
            --crs[lineOut / CTextStore::kChunkSize];
        // No step wrote at capacity_ or beyond.
        const size_t reach = std::min<size_t>(
            static_cast<size_t>(static_cast<ptrdiff_t>(i + kStep) + deltaMax) + 2 * kStep, capacity_);
        std::memset(t + lineOut, 0, reach - lineOut);
        if (tabs_)
            UncountFrom(lineOut, reach);
        out_ = lineOut;
        return lineIn;
    }
}

// Takes the whole lines of p[0, n), and the last one too at the end of the
// file; used tells how many bytes were taken (the rest comes again with
// the next block). Of a line longer than a display line, the pieces that
// are sure (more of the line follows) are taken at once.
bool CTextLoader::Feed(const uint8_t* p, size_t n, bool end, size_t& used)
{
    size_t pos = 0;
    for (;;) {
        if (!longRun_) {
            pos = ShortLines(p, pos, n);
            if (pos == n)
                break;
        }
        // The line ends at a line feed (with or without a CR before it) or
        // at a CR alone; a CR last in the block waits for the next byte.
        size_t stop = pos;
        while (stop < n && !line_end::is_end_byte(p[stop]))
            ++stop;
        size_t next = stop + 1;
        if (stop < n) {
            const size_t endLength = line_end::length_at(p, stop, n, !end);
            if (endLength == 0)
                stop = n; // not known yet
            else
                next = stop + endLength;
        }
        const bool found = stop < n;
        if (!found && !end)
            break;
        if (found && firstEnd_ == kNoEnd)
            firstEnd_ = p[stop] == kCarriageReturn && next == stop + 1 ? kLoneCR : kLineFeedEnd;
        size_t len = stop - pos;
        if ((found || len > 0 || longRun_) && !Line(p + pos, len))
            return false;
        pos = found ? next : n;
        if (pos == n)
            break;
    }
    // Within a line: with more than a display line and one byte more (no
    // line end among them, so the pieces stand), the line is a long one.
    if (longRun_ || n - pos > static_cast<size_t>(kAppendLineLimit)) {
        while (n - pos > static_cast<size_t>(kLongLineWrap) + 1) {
            if (!Piece(p + pos, kLongLineWrap, longRun_ ? kSoftBreak : kCarriageReturn))
                return false;
            longRun_ = true;
            wrapped_ = true;
            pos += kLongLineWrap;
        }
    }
    used = pos;
    return true;
}

bool CTextLoader::Run(file_store_reader& file, CColorEditHost& host)
{
    // Blocks of a megabyte into one buffer; the unfinished line of a block
    // moves to the buffer's start and the next block is read behind it.
    // The host hears of every block.
    const size_t kRead = 1 << 20;
    const size_t kCarry = 2 * static_cast<size_t>(kAppendLineLimit) + 16;
    // A step more, which ShortLines may read behind the bytes.
    uint8_t* block = static_cast<uint8_t*>(std::malloc(kRead + kCarry + byte_scan::kStep));
    if (!block) {
        noMemory_ = true;
        return false;
    }
    size_t carry = 0;
    int64_t done = 0;
    uint8_t last = 0;
    bool ok = true;
    for (;;) {
        size_t n = file_store_get(file, block + carry, kRead);
        if (file.failed) {
            ok = false;
            break;
        }
        if (n > 0)
            last = block[carry + n - 1];
        if (!text_ && (n > 0 || carry > 0) && !Start(file.size, block, carry + n)) {
            ok = false;
            break;
        }
        const bool end = n == 0;
        size_t used = 0;
        if (carry + n > 0 && !Feed(block, carry + n, end, used)) {
            ok = false;
            break;
        }
        done += static_cast<int64_t>(used);
        carry = carry + n - used;
        if (end)
            break;
        std::memmove(block, block + used, carry);
        // After every whole block: more of the file follows.
        if (n == kRead)
            host.LoadProgress(done, file.size, static_cast<int>(lines_));
    }
    std::free(block);
    if (!ok || !text_)
        return false;
    if ((last == kLineFeed || last == kCarriageReturn) && !Piece(nullptr, 0, kCarriageReturn))
        return false;
    cr_.resize(out_ / CTextStore::kChunkSize + 1, 0);
    soft_.resize(out_ / CTextStore::kChunkSize + 1, 0);
    fill_.resize(out_ / CTextStore::kChunkSize + 1, 0);
    tab_.resize(out_ / CTextStore::kChunkSize + 1, 0);
    return true;
}

// Blocks on their way to the file: the text is cut into pieces, each made
// into blocks by one of several makers, and a thread of its own puts the
// blocks into the file piece by piece in the text's order, while the
// makers go on with later pieces. A few blocks take turns; a maker waits
// for a free one when the disk falls behind, and the last free block is
// kept for the piece the file takes next, so that makers ahead of it
// cannot hold every block.
class CBlockPipe {
public:
    CBlockPipe(file_store_writer& writer, size_t bytes, int blocks, size_t pieces)
        : writer_(writer), pieces_(pieces), done_(pieces, 0)
    {
        // Every block is put once before it is free again: putting never
        // needs memory, on any thread.
        queue_.reserve(static_cast<size_t>(blocks));
        for (int i = 0; i < blocks; ++i) {
            if (uint8_t* b = static_cast<uint8_t*>(std::malloc(bytes)))
                free_.push_back(b);
        }
        if (free_.size() < static_cast<size_t>(blocks))
            return;
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
        }
    }
    ~CBlockPipe()
    {
        Stop();
        for (uint8_t* b : free_)
            std::free(b);
        for (const PutBlock& put : queue_)
            std::free(put.block);
    }
    CBlockPipe(const CBlockPipe&) = delete;
    CBlockPipe& operator=(const CBlockPipe&) = delete;

    bool Ready() const { return thread_.joinable(); }
    // A block free to be filled for the piece; null when a put failed
    // (nothing more is worth making).
    uint8_t* Fresh(size_t piece)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return failed_ || free_.size() > (piece == current_ ? 0u : 1u); });
        if (failed_)
            return nullptr;
        uint8_t* b = free_.back();
        free_.pop_back();
        return b;
    }
    // The first n bytes of a block from Fresh go to the file after those
    // put before for the piece; false when an earlier put failed.
    bool Put(size_t piece, uint8_t* block, size_t n)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(PutBlock{piece, block, n});
        changed_.notify_all();
        return !failed_;
    }
    // Every block of the piece is put.
    void Done(size_t piece)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done_[piece] = 1;
        changed_.notify_all();
    }
    bool Failed()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return failed_;
    }
    // Every piece is in the file (true), or a put failed; called once the
    // makers are done.
    bool Finish()
    {
        Stop();
        return !failed_ && current_ == pieces_;
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] {
                return stop_ || current_ == pieces_ || Next() != queue_.end() || done_[current_];
            });
            const auto next = Next();
            if (next != queue_.end()) {
                const PutBlock block = *next;
                queue_.erase(next);
                bool ok = !failed_;
                if (ok) {
                    lock.unlock();
                    ok = file_store_put(writer_, block.block, block.n);
                    lock.lock();
                }
                failed_ = failed_ || !ok;
                free_.push_back(block.block);
                changed_.notify_all();
            } else if (current_ < pieces_ && done_[current_]) {
                // The next piece's maker may take the last free block.
                ++current_;
                changed_.notify_all();
            } else {
                return;
            }
        }
    }
    void Stop()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
            changed_.notify_all();
        }
        if (thread_.joinable())
            thread_.join();
    }

    file_store_writer& writer_;
    const size_t pieces_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<uint8_t*> free_;
    struct PutBlock {
        size_t piece;
        uint8_t* block;
        size_t n;
    };
    // The earliest block put for the piece the file takes now.
    std::vector<PutBlock>::iterator Next()
    {
        return std::find_if(queue_.begin(), queue_.end(),
                            [this](const PutBlock& p) { return p.piece == current_; });
    }
    std::vector<PutBlock> queue_; // blocks put, each piece's in their order
    std::vector<char> done_;      // by piece, when all its blocks are put
    size_t current_ = 0;          // the piece the file takes now
    bool stop_ = false;
    bool failed_ = false;
};

// Turns a piece of the text model that starts a line into the bytes of
// the file, span by span, into a block that goes to the file whenever a
// megabyte is full: a CR becomes the file's line end (a soft break too
// when asked, else nothing), a tab with its fill one tab or blanks up to
// the next tab stop, a fill byte without its tab nothing; all other bytes
// go out as they are, a step of them at a time.
class CTextSaver {
public:
    // Each block has room for a full one and what a step may write behind
    // it: one more step, every byte of it a tab as blanks or a line end, or
    // with wide tabs one more byte, and the bytes written ahead.
    static size_t BlockBytes(int tabWidth)
    {
        const size_t tw = static_cast<size_t>(tabWidth);
        return kBlock + (tw > kWideTab ? tw : (byte_scan::kStep + 1) * (tw + 2)) + 64;
    }
    // The line end is CR LF, or one byte: lineEnd (LF or CR) when not 0.
    CTextSaver(CBlockPipe& pipe, size_t piece, int tabWidth, bool blanks, bool softToCR, uint8_t lineEnd)
        : tw_(static_cast<size_t>(tabWidth)), wide_(tw_ > kWideTab), blanks_(blanks), softToCR_(softToCR),
          lineEnd_(lineEnd), pipe_(pipe), piece_(piece)
    {
        for (int b = 0; b < 256; ++b)
            apart_[b] = b == kCarriageReturn || b == kSoftBreak || b == kFillByte || b == kTab;
        out_ = pipe_.Fresh(piece_);
    }

    bool Ready() const { return out_ != nullptr; }
    // The next n bytes of the piece; false when the file could not take
    // earlier ones.
    bool Span(const uint8_t* t, size_t n);
    // The rest of the block to the file, the piece done.
    bool Finish()
    {
        bool ok = out_ != nullptr && pipe_.Put(piece_, out_, used_);
        out_ = nullptr;
        pipe_.Done(piece_);
        return ok;
    }
    ~CTextSaver()
    {
        // Not handed to the pipe: the block is still this saver's.
        std::free(out_);
    }
    CTextSaver(const CTextSaver&) = delete;
    CTextSaver& operator=(const CTextSaver&) = delete;

private:
    static const size_t kBlock = 1 << 20;
    // Hands the first `used` bytes of the block to the file and takes a
    // fresh block (null when the file could not take an earlier one).
    uint8_t* Handoff(size_t used)
    {
        uint8_t* full = out_;
        out_ = nullptr;
        if (!pipe_.Put(piece_, full, used))
            return nullptr;
        out_ = pipe_.Fresh(piece_);
        return out_;
    }
    // Tabs wider than this go out byte by byte: a step of them as blanks
    // would want too much room behind the block.
    static const size_t kWideTab = 256;

    const size_t tw_;
    const bool wide_;
    const bool blanks_, softToCR_;
    const uint8_t lineEnd_;
    bool apart_[256];
    CBlockPipe& pipe_;
    const size_t piece_;
    uint8_t* out_ = nullptr; // the block being filled, the pipe's
    size_t used_ = 0;
    // Where the line being written starts in the block (before it after the
    // block went out), less the fill of the tabs written as one byte: the
    // column of a place is its distance from here.
    ptrdiff_t lineStart_ = 0;
};

bool CTextSaver::Span(const uint8_t* t, size_t n)
{
    using byte_scan::kStep;
    // In locals: the bytes written cannot be taken for them.
    uint8_t* out = out_;
    const size_t tw = tw_;
    const bool pow2 = (tw & (tw - 1)) == 0;
    ptrdiff_t lineStart = lineStart_;
    // The byte at t[q] goes out at q + delta (till the next byte treated apart).
    ptrdiff_t delta = static_cast<ptrdiff_t>(used_);
    auto to = [&](size_t q) { return static_cast<size_t>(static_cast<ptrdiff_t>(q) + delta); };
    // Writes the byte at t[q] that is treated apart and what belongs to it,
    // moves delta for the bytes behind and returns the place of the next.
    // Inlined at both places, delta and the rest stay in registers.
    auto apart = [&](size_t q) __attribute__((always_inline)) -> size_t {
        const size_t o = to(q);
        switch (t[q]) {
        case kSoftBreak:
            if (!softToCR_) {
                --delta; // layout only
                return q + 1;
            }
            [[fallthrough]];
        case kCarriageReturn:
            if (lineEnd_) {
                out[o] = lineEnd_;
            } else {
                out[o] = kCarriageReturn;
                out[o + 1] = kLineFeed;
                ++delta;
            }
            lineStart = static_cast<ptrdiff_t>(to(q + 1));
            return q + 1;
        case kTab: {
            static const uint8_t kBlanks[8] = {kBlank, kBlank, kBlank, kBlank, kBlank, kBlank, kBlank, kBlank};
            const size_t col = static_cast<size_t>(static_cast<ptrdiff_t>(o) - lineStart);
            const size_t fill = tw - (pow2 ? col & (tw - 1) : col % tw);
            if (blanks_) {
                for (size_t f = 0; f < fill; f += 8)
                    std::memcpy(out + o + f, kBlanks, 8);
                delta += static_cast<ptrdiff_t>(fill) - 1;
            } else {
                out[o] = kTab;
                lineStart -= static_cast<ptrdiff_t>(fill) - 1;
            }
            // The tab's fill, written as the tab.
            const size_t fillBytes = byte_scan::run_of(t + q + 1, n - q - 1, kFillByte);
            delta -= static_cast<ptrdiff_t>(fillBytes);
            return q + 1 + fillBytes;
        }
        default: // a fill byte without its tab
            --delta;
            return q + 1;
        }
    };
    size_t i = 0;
    while (i < n) {
        const size_t used = to(i);
        if (used >= kBlock) {
            // Beyond used lies only room the steps wrote into: the bytes
            // behind go to the fresh block.
            out = Handoff(used);
            if (!out)
                return false;
            delta -= static_cast<ptrdiff_t>(used);
            lineStart -= static_cast<ptrdiff_t>(used);
        }
        if (i + 2 * kStep > n || wide_) {
            // The last bytes of the span one by one: a step read from a
            // place in the last step would reach beyond it.
            if (apart_[t[i]]) {
                i = apart(i);
            } else {
                out[to(i)] = t[i];
                ++i;
            }
            continue;
        }
        // A step goes out whole; behind every byte treated apart in it, the
        // rest of the step is put to its new place.
        byte_scan::copy_step(out + to(i), t + i);
        size_t next = i + kStep;
        for (byte_scan::Marks m = byte_scan::low_marks(t + i); m;) {
            const size_t q = i + byte_scan::first_mark(m);
            if (!apart_[t[q]]) {
                m &= m - 1;
                continue;
            }
            const size_t taken = apart(q);
            if (taken >= next) {
                next = taken; // a tab's fill may reach into the next step
                break;
            }
            byte_scan::copy_step(out + to(taken), t + taken);
            m = byte_scan::marks_from(m, taken - i);
        }
        i = next;
    }
    used_ = to(n);
    lineStart_ = lineStart;
    return true;
}

// The text's bytes as the store holds them, gathered on the calling thread
// (the store's look-ups are not for several threads) and cut into pieces
// of about half a megabyte, each right after a CR, so that every piece
// starts a line and is made without what came before it; a line longer
// than a piece stays in one.
class CTextPieces {
public:
    struct Run {
        const uint8_t* t;
        size_t n;
    };
    void Add(const uint8_t* t, size_t n)
    {
        while (n > 0) {
            const size_t from = filled_ >= kPieceBytes ? 0 : kPieceBytes - filled_;
            const void* cr = from < n ? std::memchr(t + from, kCarriageReturn, n - from) : nullptr;
            if (!cr) {
                runs_.push_back(Run{t, n});
                filled_ += n;
                return;
            }
            const size_t k = static_cast<size_t>(static_cast<const uint8_t*>(cr) - t) + 1;
            runs_.push_back(Run{t, k});
            starts_.push_back(runs_.size());
            filled_ = 0;
            t += k;
            n -= k;
        }
    }
    size_t Count() const { return starts_.size(); }
    const Run* Begin(size_t piece) const { return runs_.data() + starts_[piece]; }
    const Run* End(size_t piece) const
    {
        return runs_.data() + (piece + 1 < starts_.size() ? starts_[piece + 1] : runs_.size());
    }

private:
    static const size_t kPieceBytes = 512 << 10;
    std::vector<Run> runs_;
    std::vector<size_t> starts_{0};
    size_t filled_ = 0;
};

enum class SaveMade { kDone, kWriteFailed, kNoMemory };

// Makes the file's bytes of the pieces on a few threads, the calling one
// among them, each taking the earliest piece not yet taken, while the
// pipe's thread writes them in the text's order.
SaveMade MakeFileBytes(file_store_writer& writer, const CTextPieces& pieces, int tabWidth, bool blanks,
                       bool softToCR, uint8_t lineEnd)
{
    const unsigned processors = std::thread::hardware_concurrency();
    const size_t makers = std::min<size_t>(pieces.Count(), processors > 2 ? std::min(processors - 1, 4u) : 1u);
    CBlockPipe pipe(writer, CTextSaver::BlockBytes(tabWidth), static_cast<int>(2 * makers + 1), pieces.Count());
    if (!pipe.Ready())
        return SaveMade::kNoMemory;
    std::atomic<size_t> next{0};
    auto make = [&] {
        for (size_t p; !pipe.Failed() && (p = next.fetch_add(1)) < pieces.Count();) {
            CTextSaver saver(pipe, p, tabWidth, blanks, softToCR, lineEnd);
            bool ok = saver.Ready();
            for (const CTextPieces::Run* r = pieces.Begin(p); ok && r != pieces.End(p); ++r)
                ok = saver.Span(r->t, r->n);
            if (!saver.Finish() || !ok)
                return;
        }
    };
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < makers; ++i) {
        try {
            helpers.emplace_back(make);
        } catch (const std::exception&) {
            break; // those that run make every piece
        }
    }
    make();
    for (std::thread& h : helpers)
        h.join();
    // Every block made is in the file (or the writing stopped) before the
    // temporary is committed or discarded.
    return pipe.Finish() ? SaveMade::kDone : SaveMade::kWriteFailed;
}

} // namespace

int CTextEditing::LoadFile(const char* name, bool readLineEnds)
{
    CTextState& s = *m_pState;
    if (name)
        m_pState->path = name;
    if (m_pState->path.empty())
        return 0;
    // The file's start tells its line ends, read before the text.
    const bool lfOnly = readLineEnds && FileHasLfOnlyLineEnds(m_pState->path.c_str());
    file_store_reader file;
    if (file_store_open(file, m_pState->path) != FILE_STORE_OK)
        return 0;

    // The new text is made beside the old one: a load that is refused or
    // runs out of memory leaves the old text in place.
    CTextLoader loader(TabWidth());
    if (!loader.Run(file, Host())) {
        if (loader.refused_)
            Host().ReportFileRefused(kControlBytesText, m_pState->path.c_str());
        else if (loader.noMemory_)
            Host().ReportOutOfMemory();
        if (loader.refused_ || loader.noMemory_ || file.failed)
            return 0;
    }
    if (loader.text_) {
        if (!s.store.Adopt(loader.text_, loader.capacity_, static_cast<int>(loader.out_), loader.cr_,
                           loader.soft_, loader.fill_, loader.tab_)) {
            Host().ReportOutOfMemory();
            return 0;
        }
        s.capacity = loader.capacity_;
        loader.text_ = nullptr; // the store's now
        Emptied();
        const bool userWrap = s.wrapWidth != 0 && !s.wrapForLength;
        if (!userWrap) {
            s.wrapWidth = 0;
            s.wrapForLength = 0;
        }
        if (loader.wrapped_ && !userWrap) {
            // Cut because of its length only: the pieces are one line in
            // the file and are saved as one.
            s.wrapWidth = kLongLineWrap;
            s.wrapForLength = 1;
        }
        s.crOnly = loader.firstEnd_ == CTextLoader::kLoneCR;
        if (readLineEnds)
            s.unixFormat = lfOnly ? 1 : 0;
        s.length = static_cast<int32_t>(loader.out_);
        s.lineCount = loader.lines_;
        ++s.version;
        if (userWrap) {
            // The text is wrapped as the user asked, for every later edit.
            RebuildText(TabWidth(), s.wrapWidth, s.wrapOnWords != 0, true);
            s.lineCount = 1 + static_cast<uint32_t>(CountBreaks(0, s.length));
        }
    } else {
        // An empty file.
        if (!s.HasBuffers() && !GrowTo(kCapacityStep)) {
            Host().ReportOutOfMemory();
            return 0;
        }
        ClearText();
        // Nothing of the previous file's form stays: its CR line ends and
        // a wrap made for its length are not this file's.
        s.crOnly = 0;
        if (s.wrapForLength) {
            s.wrapWidth = 0;
            s.wrapForLength = 0;
        }
    }
    s.selStart = s.selEnd = 0;
    file_store_status(m_pState->path, m_pState->fileStatus);
    if (m_pState->fileStatus.attribute & kAttrReadOnly)
        s.readOnly = 1;
    if (loader.tabs_)
        m_pState->expandTabs = 0; // tabs typed into this file stay tabs
    TellLoaded();
    return 1;
}

int CTextEditing::SaveFile(const char* name, bool tabsToBlanks, bool softBreaksToCR, bool lfOnly)
{
    CTextState& s = *m_pState;
    std::string path = (name && *name) ? std::string(name) : m_pState->path;
    if (path.empty())
        return 0;
    // Soft breaks the user saw are saved as line breaks when asked; those
    // of a line cut for its length never.
    const bool wrap = s.wrapWidth != 0 && !s.wrapForLength;
    // The soft breaks written are those a wrap of the whole text makes.
    if (wrap && softBreaksToCR)
        SettleAllLayout();
    const int tw = TabWidth();
    // Written in blocks of a megabyte through a temporary and a rename: on
    // failure the file on disk and the text in memory stay as they were.
    file_store_writer writer;
    file_store_result r = file_store_begin(writer, path);
    if (r != FILE_STORE_OK)
        return 0;
    // LF only is the document's flag, which the user can set: it wins over
    // the CR line ends the file came with.
    const uint8_t lineEnd = lfOnly ? kLineFeed : s.crOnly ? kCarriageReturn : 0;
    SaveMade made = SaveMade::kNoMemory;
    try {
        CTextPieces pieces;
        for (int at = 0; at < s.length;) {
            const uint8_t* t = nullptr;
            const int n = s.store.Span(at, &t, nullptr);
            pieces.Add(t, static_cast<size_t>(n));
            at += n;
        }
        made = MakeFileBytes(writer, pieces, tw, tabsToBlanks, wrap && softBreaksToCR, lineEnd);
    } catch (const std::bad_alloc&) {
    }
    if (made != SaveMade::kDone) {
        file_store_discard(writer);
        if (made == SaveMade::kNoMemory)
            Host().ReportOutOfMemory();
        return 0;
    }
    if (file_store_commit(writer) != FILE_STORE_OK)
        return 0;
    m_pState->path = path;
    // The soft breaks went to the file as line breaks: they are line
    // breaks in memory too, so that every line the editor counts is the
    // file's.
    if (wrap && softBreaksToCR)
        SoftBreaksToLineEnds();
    file_store_status(path, m_pState->fileStatus);
    // Wrap again before clearing the modified flag: the soft breaks are
    // layout, and the text just saved is not modified.
    if (s.wrapWidth)
        SetWordWrap(s.wrapWidth, s.wrapOnWords != 0);
    MarkTextSaved();
    m_pState->changedOnDisk = 0;
    return 1;
}

void CTextEditing::SoftBreaksToLineEnds()
{
    CTextState& s = *m_pState;
    if (!s.HasBuffers() || s.length == 0)
        return;
    const int softs = s.store.CountBreaks(0, s.length, true) - s.store.CountBreaks(0, s.length, false);
    if (softs <= 0)
        return;
    std::vector<int> at;
    std::vector<int32_t> plain;
    try {
        at.reserve(static_cast<size_t>(softs));
        plain.reserve(static_cast<size_t>(softs));
    } catch (const std::bad_alloc&) {
        Host().ReportOutOfMemory();
        return;
    }
    for (int i = 0; i < s.length;) {
        const uint8_t* t = nullptr;
        const int n = s.store.Span(i, &t, nullptr);
        for (const uint8_t* p = t; (p = static_cast<const uint8_t*>(std::memchr(p, kSoftBreak, static_cast<size_t>(t + n - p))));
             ++p)
            at.push_back(i + static_cast<int>(p - t));
        i += n;
    }
    // The k-th CR made stands behind the k made before it.
    for (size_t k = 0; k < at.size(); ++k)
        plain.push_back(s.store.Plain(at[k]) + static_cast<int32_t>(k));
    const auto marks = MarkOffsets(s);
    for (int i : at)
        s.store.SetAt(i, kCarriageReturn);
    SetMarksAtOffsets(s, marks);
    ++s.version;
    // One change: the plain range from the first soft break to the last
    // gained a CR at each, and what lies in front of it stays as it was for
    // everything that follows the text (its lexical classes, the function
    // list's parse).
    const int first = plain.front(), end = plain.back() + 1, made = static_cast<int>(plain.size());
    TellChange(first, end - first - made, end - first, made);
    if (CUndoList* list = s.undo) {
        CUndoRecord& r = list->TakeForRecording();
        JoinUndoStep(r);
        r.type = kUndoLineEndsMade;
        r.start = plain.front();
        r.end = plain.back() + 1;
        r.lineEnds = std::move(plain);
        r.wrapWidth = s.wrapWidth;
        r.wrapOnWords = s.wrapOnWords;
        r.tabWidth = s.tabWidth;
    }
    // The rows stay, the lines of the file are more.
    Host().TextChanged(-1);
}

bool CTextEditing::FileStatusCurrent() const
{
    CFileStatus now;
    return !m_pState->path.empty() && file_store_status(m_pState->path, now) &&
           now.lastWrite == m_pState->fileStatus.lastWrite;
}

void CTextEditing::RefreshFileStatus()
{
    if (!m_pState->path.empty())
        file_store_status(m_pState->path, m_pState->fileStatus);
}

int CTextEditing::CheckFileChanged()
{
    // One check at a time in the whole process: while one shows its
    // question, the activation of another control must not ask again.
    static bool s_checkRunning = false;
    if (s_checkRunning || m_pState->path.empty())
        return 0;
    s_checkRunning = true;
    int result = 0;
    CFileStatus now;
    bool exists = file_store_status(m_pState->path, now);
    if (exists && now.lastWrite != m_pState->fileStatus.lastWrite) {
        m_pState->fileStatus = now;
        m_pState->changedOnDisk = 1;
        result = Host().AskYesNo(kChangedOnDiskText, m_pState->path.c_str());
    } else if (!exists && m_pState->fileStatus.attribute != 0) {
        m_pState->fileStatus = now;
        m_pState->fileStatus.attribute = 0; // asked once, not at every activation
        if (Host().AskYesNo(kMovedOrDeletedText, m_pState->path.c_str()) == kAnswerYes) {
            SaveFile(m_pState->path.c_str(), m_pState->expandTabs != 0, Host().SaveLineWrapSetting() != 0,
                     m_pState->unixFormat != 0);
            m_pState->changedOnDisk = 0;
        } else if (m_pDoc) {
            // The text is on no disk now.
            m_pDoc->FileLost();
        }
    }
    s_checkRunning = false;
    return result;
}
