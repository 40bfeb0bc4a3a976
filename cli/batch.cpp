#include "batch.h"

#include <fcntl.h>

#include <sys/stat.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#ifdef _WIN32
#include <io.h>
#define QM_ISATTY _isatty
#define QM_FILENO _fileno
#define QM_READ _read
#define QM_CLOSE _close
#define QM_OPEN(path) _open(path, _O_RDONLY | _O_BINARY)
#else
#include <unistd.h>
#define QM_ISATTY ::isatty
#define QM_FILENO ::fileno
#define QM_READ ::read
#define QM_CLOSE ::close
#define QM_OPEN(path) ::open(path, O_RDONLY | O_CLOEXEC)
#endif

#include "bounds.h"
#include "exit_codes.h"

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

// The lines of a file, read a buffer at a time, each kept up to kMaxLine
// bytes (and the blanks around them); blank lines are counted and skipped.
class LineReader {
public:
    enum class Got { kLine, kEnd, kStopped, kError };

    LineReader(int fd, const Stop &stop) : fd_(fd), stop_(stop), buffer_(1 << 16) {}

    Got Next(Line &line) {
        for (;;) {
            line = Line{++number_, {}, false};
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
            if (line.number == 1 && line.text.compare(0, 3, kByteOrderMark) == 0)
                line.text.erase(0, 3);
            Trim(line.text);
            if (line.text.size() > kMaxLine) line.tooLong = true;
            if (line.tooLong) line.text.clear();
            if (!line.text.empty() || line.tooLong) return Got::kLine;
        }
    }

    int Error() const { return error_; }
    unsigned long long BytesRead() const { return bytesRead_.load(); }

private:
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

// The outcome of each line on standard error, the worst exit code, and on
// a terminal a progress bar (over the bytes read when the input's size is
// known).
class Report {
public:
    Report(unsigned long long inputSize, const LineReader &reader)
        : inputSize_(inputSize),
          reader_(reader),
          shown_(QM_ISATTY(QM_FILENO(stderr)) != 0),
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
            std::fprintf(stderr, "quillmark: line %zu: %s\n", number, result.message.c_str());
            worst_ = std::max(worst_, result.exitCode);
        }
        if (full && fullAt_ == 0) {
            fullAt_ = number;
            fullReason_ = result.reason;
        }
        Show();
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

    int Finish() {
        std::lock_guard<std::mutex> lock(mutex_);
        Clear();
        return worst_;
    }

private:
    void Show() {
        if (!shown_) return;
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        const double rate = seconds > 0 ? static_cast<double>(done_) / seconds : 0;
        if (inputSize_ == 0) {
            std::fprintf(stderr, "\r%zu drawn  %.0f/s\033[K", done_, rate);
        } else {
            const double part = std::min(
                1.0, static_cast<double>(reader_.BytesRead()) / static_cast<double>(inputSize_));
            const long left = part > 0 ? std::lround(seconds * (1 - part) / part) : 0;
            const int width = 30;
            const int filled = static_cast<int>(width * part);
            std::fprintf(stderr, "\r[%s%s] %zu drawn  %.0f/s  %ld:%02ld left\033[K",
                         std::string(static_cast<size_t>(filled), '#').c_str(),
                         std::string(static_cast<size_t>(width - filled), ' ').c_str(), done_, rate,
                         left / 60, left % 60);
        }
        std::fflush(stderr);
    }
    void Clear() {
        if (shown_) std::fputs("\r\033[K", stderr);
    }

    unsigned long long inputSize_;
    const LineReader &reader_;
    bool shown_;
    std::chrono::steady_clock::time_point start_;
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
            std::fprintf(stderr, "quillmark: cannot read %s: %s\n", job.input.c_str(),
                         std::strerror(errno));
            return kFileError;
        }
    }
    const Fields fields = FieldsOf(job.pattern);
    // Only a text can bring two lines to one name: the number alone never
    // does, and names from the text are remembered to refuse the second.
    std::unordered_map<std::string, size_t> names;

    LineReader reader(input.fd, stop);
    Report report(RegularSize(input.fd), reader);
    WorkQueue queue(static_cast<size_t>(job.jobs) * 2);
    Workers workers(queue, report, draw);
    if (job.jobs > 1) {
        try {
            workers.Start(job.jobs);
        } catch (const std::system_error &e) {
            std::fprintf(stderr, "quillmark: cannot start drawing thread %zu of %d: %s\n",
                         workers.Started() + 1, job.jobs, e.what());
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
            std::fprintf(stderr, "quillmark: cannot read %s: %s\n",
                         job.input == "-" ? "standard input" : job.input.c_str(),
                         std::strerror(reader.Error()));
            report.Fail(kFileError);
            break;
        }
        if (got == LineReader::Got::kEnd) break;
        if (!fields.number && !fields.text) {
            if (single) {
                workers.Finish(true);
                std::fprintf(stderr,
                             "quillmark: line %zu: with -i, -o needs %%n or %%t so that each "
                             "line gets its own file (%%%% is a percent sign)\n",
                             line.number);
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
            const auto [at, fresh] = names.emplace(work.path, line.number);
            if (!fresh) {
                report.Done(line.number, {kFileError, work.path + " is the file of line " +
                                                          std::to_string(at->second) +
                                                          " already; this line is not drawn"});
                continue;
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
        std::fprintf(stderr,
                     "quillmark: stopped by %s; every file written is complete, the lines "
                     "not yet drawn are left out\n",
                     Stop::Name(signal));
        return kSignalBase + signal;
    }
    return worst;
}

}  // namespace qm
