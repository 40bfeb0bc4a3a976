#include "batch.h"

#include <fcntl.h>

#include <sys/stat.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <io.h>
#define QM_ISATTY _isatty
#define QM_FILENO _fileno
#define QM_READ _read
#define QM_CLOSE _close
#define QM_OPEN(path) _open(path, _O_RDONLY | _O_BINARY)
#else
#include <sys/ioctl.h>
#include <unistd.h>
#define QM_ISATTY ::isatty
#define QM_FILENO ::fileno
#define QM_READ ::read
#define QM_CLOSE ::close
#define QM_OPEN(path) ::open(path, O_RDONLY | O_CLOEXEC)
#endif

#include "bounds.h"
#include "exit_codes.h"
#include "messages.h"

namespace qm {

namespace {

// A text made safe as (part of) a file name.
std::string SafeName(const std::string &text) {
    std::string out;
    for (const char c : text.substr(0, 100)) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        out += plain ? c : '_';
    }
    if (out.empty() || out[0] == '.') out.insert(out.begin(), '_');
    return out;
}

// The pieces of an output pattern in order: a literal character (kind 0),
// or the field %n or %t (kind 'n' or 't'); %% is a literal percent sign.
template <class Piece>
void ForEachPiece(const std::string &pattern, Piece piece) {
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (pattern[i] == '%' && (next == 'n' || next == 't')) {
            piece(next, '\0');
            ++i;
        } else {
            piece('\0', pattern[i]);
            if (pattern[i] == '%' && next == '%') ++i;
        }
    }
}

std::string Expand(const std::string &pattern, size_t line, const std::string &text) {
    std::string out;
    ForEachPiece(pattern, [&](char field, char literal) {
        if (field == 'n')
            out += std::to_string(line);
        else if (field == 't')
            out += SafeName(text);
        else
            out += literal;
    });
    return out;
}

struct Fields {
    bool number = false, text = false;
};

Fields FieldsOf(const std::string &pattern) {
    Fields fields;
    ForEachPiece(pattern, [&](char field, char) {
        fields.number = fields.number || field == 'n';
        fields.text = fields.text || field == 't';
    });
    return fields;
}

struct Line {
    size_t number = 0;
    std::string text;  // at most kMaxLine bytes
    bool tooLong = false;
};

// A UTF-8 byte-order mark, which some editors put before the first line.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Without the blanks around it: spaces, tabs and the carriage return of a
// CRLF file.
void Trim(std::string &text) {
    const size_t last = text.find_last_not_of(" \t\r");
    text.erase(last == std::string::npos ? 0 : last + 1);
    text.erase(0, text.find_first_not_of(" \t\r"));
}

// A line's text as the batch takes it: without a byte-order mark before
// line 1 and without the blanks around it.
void Clean(size_t number, std::string &text) {
    if (number == 1 && text.compare(0, 3, kByteOrderMark) == 0) text.erase(0, 3);
    Trim(text);
}

// The lines of a file, read a buffer at a time, each kept up to kMaxLine
// bytes (and the blanks around them); blank lines are counted and skipped.
// A regular file's lines can be read again by number, from where every
// kStride-th line starts.
class LineReader {
public:
    enum class Got { kLine, kEnd, kStopped, kError };

    LineReader(int fd, const Stop &stop) : fd_(fd), stop_(stop), buffer_(1 << 16) {
#ifndef _WIN32
        struct stat status {};
        if (fstat(fd, &status) == 0 && (status.st_mode & S_IFMT) == S_IFREG)
            base_ = ::lseek(fd, 0, SEEK_CUR);
#endif
    }

    Got Next(Line &line) {
        for (;;) {
            line = Line{++number_, {}, false};
            if (base_ >= 0 && (number_ - 1) % kStride == 0)
                starts_.push_back(bytesRead_.load() - (end_ - at_));
            bool any = false;
            for (bool ended = false; !ended;) {
                if (at_ == end_) {
                    const Got got = Fill();
                    if (got == Got::kEnd && any) break;
                    if (got != Got::kLine) return got;
                }
                any = true;
                const char *start = buffer_.data() + at_;
                const auto *newline =
                    static_cast<const char *>(std::memchr(start, '\n', end_ - at_));
                const size_t length =
                    newline != nullptr ? static_cast<size_t>(newline - start) : end_ - at_;
                // One byte more than kept: a carriage return before the
                // newline does not count.
                const size_t room = kMaxLine + 1 - std::min(kMaxLine + 1, line.text.size());
                line.text.append(start, std::min(length, room));
                line.tooLong = line.tooLong || length > room;
                at_ += length;
                if (newline != nullptr) ++at_, ended = true;
            }
            Clean(line.number, line.text);
            if (line.text.size() > kMaxLine) line.tooLong = true;
            if (line.tooLong) line.text.clear();
            if (!line.text.empty() || line.tooLong) return Got::kLine;
        }
    }

    int Error() const { return error_; }
    unsigned long long BytesRead() const { return bytesRead_.load(); }

    // The text of a line read before, as Next gave it; false when the input
    // cannot be read again (a pipe) or the line is not there.
    bool Reread(size_t number, std::string &text) const {
#ifdef _WIN32
        (void)number, (void)text;
        return false;
#else
        const size_t stride = (number - 1) / kStride;
        if (base_ < 0 || number == 0 || number > number_ || stride >= starts_.size()) return false;
        off_t at = base_ + static_cast<off_t>(starts_[stride]);
        size_t newlines = (number - 1) % kStride;
        text.clear();
        std::vector<char> chunk(1 << 16);
        for (;;) {
            const ssize_t n = ::pread(fd_, chunk.data(), chunk.size(), at);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) break;
            at += n;
            const char *from = chunk.data();
            const char *end = chunk.data() + n;
            for (; newlines > 0 && from < end; --newlines) {
                const auto *newline = static_cast<const char *>(
                    std::memchr(from, '\n', static_cast<size_t>(end - from)));
                if (newline == nullptr) {
                    from = end;
                    break;
                }
                from = newline + 1;
            }
            if (newlines > 0) continue;
            const auto *newline =
                static_cast<const char *>(std::memchr(from, '\n', static_cast<size_t>(end - from)));
            text.append(from, newline != nullptr ? newline : end);
            // A line the batch took is no longer than kMaxLine and a
            // carriage return; the blanks beyond do not change it.
            if (newline != nullptr || text.size() > kMaxLine + 1) break;
        }
        Clean(number, text);
        return true;
#endif
    }

private:
    static constexpr size_t kStride = 1024;

    Got Fill() {
        for (;;) {
            if (!stop_.Readable(fd_)) return Got::kStopped;
            const auto n = QM_READ(fd_, buffer_.data(), static_cast<unsigned>(buffer_.size()));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error_ = errno;
                return Got::kError;
            }
            if (n == 0) return Got::kEnd;
            at_ = 0;
            end_ = static_cast<size_t>(n);
            bytesRead_ += static_cast<unsigned long long>(n);
            return Got::kLine;
        }
    }

    int fd_;
    const Stop &stop_;
    std::vector<char> buffer_;
    size_t at_ = 0, end_ = 0;
    size_t number_ = 0;
    int error_ = 0;
    std::atomic<unsigned long long> bytesRead_{0};
    off_t base_ = -1;                         // where a regular file's lines begin
    std::vector<unsigned long long> starts_;  // of lines 1, kStride + 1, ...
};

// The file names a pattern with %t has given, to refuse a second line the
// same name: a 64-bit hash of each name and its line, 16 bytes, in a table
// of at most kMaxNameSlots slots (128 MiB; 192 while the last doubling
// copies the one before), never the names themselves, which would take ten
// times that. A hash met again is told from a name met again by the
// caller, who reads the earlier line again.
class NameSet {
public:
    static constexpr size_t kMaxNameSlots = size_t{1} << 23;
    // Three quarters of the table: beyond that a probe grows long.
    static constexpr size_t kMaxNames = kMaxNameSlots / 4 * 3;

    enum class Added { kFresh, kTaken, kFull };

    // Adds the name of the line unless an earlier line has it (its number
    // in earlier); same(n) says whether line n's name is this one.
    template <class Same>
    Added Add(const std::string &name, size_t line, size_t &earlier, const Same &same) {
        const uint64_t hash = Hash(name);
        if (slots_.empty()) slots_.resize(size_t{1} << 12);
        for (size_t at = hash & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
            Slot &slot = slots_[at];
            if (slot.line == 0) break;
            if (slot.hash == hash && same(static_cast<size_t>(slot.line))) {
                earlier = static_cast<size_t>(slot.line);
                return Added::kTaken;
            }
        }
        if (used_ + 1 > slots_.size() / 4 * 3) {
            if (slots_.size() == kMaxNameSlots) return Added::kFull;
            Grow();
        }
        Place({hash, line});
        ++used_;
        return Added::kFresh;
    }

private:
    struct Slot {
        uint64_t hash = 0;
        uint64_t line = 0;  // 0: empty
    };

    // FNV-1a, its bits mixed by SplitMix64's finaliser for the table's index.
    static uint64_t Hash(const std::string &name) {
        uint64_t h = 14695981039346656037ull;
        for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
        h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
        return h ^ (h >> 31);
    }

    void Place(const Slot &slot) {
        size_t at = slot.hash & (slots_.size() - 1);
        while (slots_[at].line != 0) at = (at + 1) & (slots_.size() - 1);
        slots_[at] = slot;
    }

    void Grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        for (const Slot &slot : old) {
            if (slot.line != 0) Place(slot);
        }
    }

    std::vector<Slot> slots_;
    size_t used_ = 0;
};

// One line to draw into one file.
struct Work {
    size_t number = 0;
    std::string text, path;
};

// The lines between the reader and the drawing threads: at most a few per
// thread, whatever the input.
class WorkQueue {
public:
    explicit WorkQueue(size_t capacity) : capacity_(capacity) {}

    // Waits while the queue is full.
    void Push(Work work) {
        std::unique_lock<std::mutex> lock(mutex_);
        notFull_.wait(lock, [&] { return queue_.size() < capacity_ || closed_; });
        if (closed_) return;
        queue_.push_back(std::move(work));
        notEmpty_.notify_one();
    }

    // Waits for work; false once the queue is closed and empty.
    bool Pop(Work &work) {
        std::unique_lock<std::mutex> lock(mutex_);
        notEmpty_.wait(lock, [&] { return !queue_.empty() || closed_; });
        if (queue_.empty()) return false;
        work = std::move(queue_.front());
        queue_.pop_front();
        notFull_.notify_one();
        return true;
    }

    // No more work; what is waiting is drawn, or dropped when stopping.
    void Close(bool drop) {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        if (drop) queue_.clear();
        notEmpty_.notify_all();
        notFull_.notify_all();
    }

private:
    size_t capacity_;
    std::mutex mutex_;
    std::condition_variable notFull_, notEmpty_;
    std::deque<Work> queue_;
    bool closed_ = false;
};

// The width of the terminal on standard error: its window's, or else
// COLUMNS, or else 80.
int Columns(int fallback) {
#ifndef _WIN32
    winsize window{};
    if (::ioctl(QM_FILENO(stderr), TIOCGWINSZ, &window) == 0 && window.ws_col > 0)
        return window.ws_col;
#endif
    return fallback;
}

int ColumnsFromEnvironment() {
    const char *columns = std::getenv("COLUMNS");
    char *end = nullptr;
    const long n = columns != nullptr ? std::strtol(columns, &end, 10) : 0;
    return n > 0 && n <= 10000 && end != columns && *end == '\0' ? static_cast<int>(n) : 80;
}

// The outcome of each line on standard error, the worst exit code, and on
// a terminal a progress bar (over the bytes read when the input's size is
// known), redrawn at most ten times a second and once at the end, within
// the terminal's width. A report standard error does not take makes the
// batch a file error.
class Report {
public:
    Report(unsigned long long inputSize, const LineReader &reader)
        : inputSize_(inputSize),
          reader_(reader),
          shown_(QM_ISATTY(QM_FILENO(stderr)) != 0),
          columns_(shown_ ? ColumnsFromEnvironment() : 80),
          start_(std::chrono::steady_clock::now()) {}

    void Done(size_t number, const Result &result) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++done_;
        if (result.exitCode == 0) ++written_;
        // A full disk fails every line after it: said once, it stops the
        // batch, and the lines other threads had in hand say no more.
        const bool full = DiskFull(result.reason);
        if (result.exitCode != 0 && !(full && fullAt_ != 0)) {
            Clear();
            if (!Say("line " + std::to_string(number) + ": " + result.message)) Lost();
            worst_ = std::max(worst_, result.exitCode);
        }
        if (full && fullAt_ == 0) {
            fullAt_ = number;
            fullReason_ = result.reason;
        }
        Show(false);
    }

    // The line at which the disk was found full; 0 while it is not.
    size_t FullAt() {
        std::lock_guard<std::mutex> lock(mutex_);
        return fullAt_;
    }
    int FullReason() {
        std::lock_guard<std::mutex> lock(mutex_);
        return fullReason_;
    }
    size_t Written() {
        std::lock_guard<std::mutex> lock(mutex_);
        return written_;
    }

    void Fail(int code) {
        std::lock_guard<std::mutex> lock(mutex_);
        worst_ = std::max(worst_, code);
    }

    // Leaves the bar with the final figures.
    int Finish() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (shown_ && done_ > 0) {
            Show(true);
            Write("\n");
        }
        return worst_;
    }

private:
    static constexpr std::chrono::milliseconds kRedraw{100};

    void Show(bool now) {
        if (!shown_) return;
        const auto time = std::chrono::steady_clock::now();
        if (!now && drawnOnce_ && time - drawn_ < kRedraw) return;
        drawn_ = time;
        drawnOnce_ = true;
        // Short of the last column, where a terminal may wrap; the figures
        // that do not fit are left out from the last, then the bar.
        const auto room = static_cast<size_t>(std::max(1, Columns(columns_)) - 1);
        const double seconds = std::chrono::duration<double>(time - start_).count();
        const double rate = seconds > 0 ? static_cast<double>(done_) / seconds : 0;
        const double part = inputSize_ == 0
                                ? 0
                                : std::min(1.0, static_cast<double>(reader_.BytesRead()) /
                                                    static_cast<double>(inputSize_));
        const long left = part > 0 ? std::lround(seconds * (1 - part) / part) : 0;
        char figures[3][48];
        std::snprintf(figures[0], sizeof figures[0], "%zu drawn", done_);
        std::snprintf(figures[1], sizeof figures[1], "  %.0f/s", rate);
        std::snprintf(figures[2], sizeof figures[2], "  %ld:%02ld left", left / 60, left % 60);
        std::string line = figures[0];
        for (int i = 1; i < (inputSize_ == 0 ? 2 : 3); ++i) {
            if (line.size() + std::strlen(figures[i]) <= room) line += figures[i];
        }
        const size_t width = std::min<size_t>(30, room - std::min(room, line.size() + 3));
        if (inputSize_ != 0 && width >= 5) {
            const auto filled = static_cast<size_t>(static_cast<double>(width) * part);
            std::string bar(width + 3, ' ');
            bar.front() = '[';
            bar[width + 1] = ']';
            bar.replace(1, filled, filled, '#');
            line.insert(0, bar);
        }
        line.resize(std::min(line.size(), room));
        Write("\r" + line + "\033[K");
    }
    void Clear() {
        if (shown_ && drawnOnce_) Write("\r\033[K");
    }
    void Write(const std::string &bytes) {
        if (std::fwrite(bytes.data(), 1, bytes.size(), stderr) != bytes.size() ||
            std::fflush(stderr) != 0)
            Lost();
    }
    void Lost() { worst_ = std::max(worst_, kFileError); }

    unsigned long long inputSize_;
    const LineReader &reader_;
    bool shown_;
    int columns_;  // without a window size
    std::chrono::steady_clock::time_point start_, drawn_;
    bool drawnOnce_ = false;
    std::mutex mutex_;
    size_t done_ = 0;
    size_t written_ = 0;
    size_t fullAt_ = 0;
    int fullReason_ = 0;
    int worst_ = kDone;
};

// The drawing threads, joined on every way out.
class Workers {
public:
    Workers(WorkQueue &queue, Report &report, const DrawLine &draw)
        : queue_(queue), report_(report), draw_(draw) {}
    ~Workers() {
        queue_.Close(true);
        for (std::thread &t : threads_) t.join();
    }

    // Throws std::system_error when the system refuses a thread.
    void Start(int count) {
        for (int t = 0; t < count; ++t) threads_.emplace_back([this] { Run(); });
    }
    size_t Started() const { return threads_.size(); }

    void Finish(bool stopping) {
        queue_.Close(stopping);
        for (std::thread &t : threads_) t.join();
        threads_.clear();
    }

private:
    void Run() {
        for (Work work; queue_.Pop(work);) {
            try {
                report_.Done(work.number, draw_(work.text, work.path));
            } catch (...) {
                report_.Fail(kNoResources);
            }
        }
    }

    WorkQueue &queue_;
    Report &report_;
    const DrawLine &draw_;
    std::vector<std::thread> threads_;
};

struct Input {
    int fd = -1;
    bool owned = false;
    ~Input() {
        if (owned) QM_CLOSE(fd);
    }
};

unsigned long long RegularSize(int fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0 || (status.st_mode & S_IFMT) != S_IFREG) return 0;
    return static_cast<unsigned long long>(status.st_size);
}

}  // namespace

int Batch(const BatchJob &job, const DrawLine &draw, const Stop &stop) {
    Input input;
    if (job.input == "-") {
        input.fd = 0;
#ifdef _WIN32
        _setmode(0, _O_BINARY);
#endif
    } else {
        input.fd = QM_OPEN(job.input.c_str());
        input.owned = input.fd >= 0;
        if (input.fd < 0) {
            Say("cannot read " + job.input + ": " + std::strerror(errno));
            return kFileError;
        }
    }
    const Fields fields = FieldsOf(job.pattern);
    // Only a text can bring two lines to one name: the number alone never
    // does, and names from the text are remembered to refuse the second.
    NameSet names;

    LineReader reader(input.fd, stop);
    Report report(RegularSize(input.fd), reader);
    WorkQueue queue(static_cast<size_t>(job.jobs) * 2);
    Workers workers(queue, report, draw);
    if (job.jobs > 1) {
        try {
            workers.Start(job.jobs);
        } catch (const std::system_error &e) {
            Say("cannot start drawing thread " + std::to_string(workers.Started() + 1) + " of " +
                std::to_string(job.jobs) + ": " + e.what());
            return kNoResources;
        }
    }
    auto dispatch = [&](Work work) {
        if (job.jobs > 1)
            queue.Push(std::move(work));
        else
            report.Done(work.number, draw(work.text, work.path));
    };

    // A pattern without a field takes a single line: the line waits until
    // the input ends, or is refused with the whole batch at a second one.
    std::optional<Work> single;
    Line line;
    int signal = 0;
    for (;;) {
        if ((signal = stop.Signal()) != 0) break;
        if (report.FullAt() != 0) break;
        const LineReader::Got got = reader.Next(line);
        if (got == LineReader::Got::kStopped) {
            signal = stop.Signal();
            break;
        }
        if (got == LineReader::Got::kError) {
            Say("cannot read " + (job.input == "-" ? "standard input" : job.input) + ": " +
                std::strerror(reader.Error()));
            report.Fail(kFileError);
            break;
        }
        if (got == LineReader::Got::kEnd) break;
        if (!fields.number && !fields.text) {
            if (single) {
                workers.Finish(true);
                Say("line " + std::to_string(line.number) +
                    ": with -i, -o needs %n or %t so that each line gets its own file (%% is a "
                    "percent sign)");
                return kUsage;
            }
        }
        if (line.tooLong) {
            report.Done(line.number,
                        {kNotEncodable, "the line is longer than " + std::to_string(kMaxLine) +
                                            " bytes; a symbol takes at most 254"});
            continue;
        }
        if (const size_t nul = line.text.find('\0'); nul != std::string::npos) {
            report.Done(line.number, {kNotEncodable, "the line holds a NUL byte (byte " +
                                                         std::to_string(nul + 1) + ")"});
            continue;
        }
        Work work{line.number, line.text, Expand(job.pattern, line.number, line.text)};
        if (fields.text) {
            // A pipe cannot be read again: there a hash met again is a name
            // met again.
            const auto same = [&](size_t number) {
                std::string text;
                return !reader.Reread(number, text) ||
                       Expand(job.pattern, number, text) == work.path;
            };
            size_t earlier = 0;
            const NameSet::Added added = names.Add(work.path, line.number, earlier, same);
            if (added == NameSet::Added::kTaken) {
                report.Done(line.number, {kFileError, work.path + " is the file of line " +
                                                          std::to_string(earlier) +
                                                          " already; this line is not drawn"});
                continue;
            }
            if (added == NameSet::Added::kFull) {
                workers.Finish(false);
                const int worst = report.Finish();
                Say("line " + std::to_string(line.number) + ": a batch with %t keeps at most " +
                    std::to_string(NameSet::kMaxNames) +
                    " file names to tell that no two lines share one; the lines from here on are "
                    "not drawn (split the list, or give -o a pattern with %n and no %t)");
                return std::max(worst, int{kNoResources});
            }
        }
        if (!fields.number && !fields.text) {
            single = std::move(work);
            continue;
        }
        dispatch(std::move(work));
    }
    if (single && signal == 0) dispatch(std::move(*single));
    workers.Finish(signal != 0 || report.FullAt() != 0);
    const int worst = report.Finish();
    if (const size_t fullAt = report.FullAt(); fullAt != 0 && signal == 0) {
        std::fprintf(stderr,
                     "quillmark: stopped at line %zu (%s); %zu files were written, each "
                     "complete, the lines not yet drawn are left out\n",
                     fullAt, FileReasonText(report.FullReason()).c_str(), report.Written());
        return worst;
    }
    if (signal != 0) {
        Say(std::string("stopped by ") + Stop::Name(signal) +
            "; every file written is complete, the lines not yet drawn are left out");
        return kSignalBase + signal;
    }
    return worst;
}

}  // namespace qm
