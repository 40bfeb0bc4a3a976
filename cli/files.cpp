// Output files are written beside their target under a fresh name and
// renamed over it once complete.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#define QM_PID _getpid
#define QM_OPEN_FLAGS (_O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY)
#define QM_WRITE _write
#define QM_CLOSE _close
#define QM_OPEN _open
#define QM_MODE (_S_IREAD | _S_IWRITE)
#else
#include <unistd.h>
#define QM_PID ::getpid
#define QM_OPEN_FLAGS (O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC)
#define QM_WRITE ::write
#define QM_CLOSE ::close
#define QM_OPEN ::open
#define QM_MODE 0666
#endif

#include "writers.h"

namespace qm {

namespace {

std::atomic<unsigned> temporaryCounter{0};

bool WriteAll(int fd, const std::string &bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const size_t chunk = std::min<size_t>(bytes.size() - done, 1u << 20);
        const auto n = QM_WRITE(fd, bytes.data() + done, static_cast<unsigned>(chunk));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool PutFile(const std::string &path, const std::string &bytes, std::string &message) {
    if (path == "-") {
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
            std::fflush(stdout) != 0) {
            message = "cannot write to standard output: " + std::string(std::strerror(errno));
            return false;
        }
        return true;
    }
    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // O_EXCL: the name is ours alone, whoever else writes in the directory.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on the
        // insert that "." + std::string inlines.
        std::string name = ".";
        name += target.filename().string();
        name += '.';
        name += std::to_string(static_cast<long>(QM_PID()));
        name += '.';
        name += std::to_string(temporaryCounter++);
        name += ".tmp";
        temporary = (directory / name).string();
        fd = QM_OPEN(temporary.c_str(), QM_OPEN_FLAGS, QM_MODE);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        message = "cannot create a file in " + directory.string() + ": " + std::strerror(errno);
        return false;
    }
    const bool written = WriteAll(fd, bytes);
    const int writeError = errno;
    const bool closed = QM_CLOSE(fd) == 0;
    if (!written || !closed) {
        std::remove(temporary.c_str());
        message = "cannot write " + path + ": " + std::strerror(written ? errno : writeError);
        return false;
    }
    std::error_code error;
    fs::rename(temporary, target, error);
    if (error) {
        std::remove(temporary.c_str());
        message = "cannot write " + path + ": " + error.message();
        return false;
    }
    return true;
}

}  // namespace qm
